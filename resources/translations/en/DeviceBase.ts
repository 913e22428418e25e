<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>DeviceBase</name>
    <message>
        <source>通讯配置</source>
        <translation>Communication config</translation>
    </message>
    <message>
        <source>驱动器信息</source>
        <translation>Driver Information</translation>
    </message>
    <message>
        <source>参数列表</source>
        <translation>Parameters list</translation>
    </message>
    <message>
        <source>运动演示</source>
        <translation>Motion demo</translation>
    </message>
    <message>
        <source>回原点</source>
        <translation>Homing</translation>
    </message>
    <message>
        <source>DIDO配置</source>
        <translation>DIDO config</translation>
    </message>
    <message>
        <source>多段参数</source>
        <translation>Multi-segment parameters</translation>
    </message>
    <message>
        <source>给定位置</source>
        <translation>Command position</translation>
    </message>
    <message>
        <source>反馈位置</source>
        <translation>Feedback position</translation>
    </message>
    <message>
        <source>位置误差</source>
        <translation>Position error</translation>
    </message>
    <message>
        <source>位置偏差</source>
        <translation>Position error</translation>
    </message>
    <message>
        <source>故障状态</source>
        <translation>Fault state</translation>
    </message>
    <message>
        <source>给定速度</source>
        <translation>Command speed</translation>
    </message>
    <message>
        <source>反馈速度</source>
        <translation>Feedback speed</translation>
    </message>
    <message>
        <source>母线电压</source>
        <translation>Bus voltage</translation>
    </message>
    <message>
        <source>运行电流</source>
        <translation>Running current</translation>
    </message>
    <message>
        <source>当前角度</source>
        <translation>Current angle</translation>
    </message>
</context>
</TS>
