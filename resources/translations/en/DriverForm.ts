<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>DriverForm</name>
    <message>
        <source>Form</source>
        <translation>Drive Information</translation>
    </message>
    <message>
        <source>版本号</source>
        <translation>Version No</translation>
    </message>
    <message>
        <source>驱动器类型</source>
        <translation>Driver Type</translation>
    </message>
    <message>
        <source>驱动器型号</source>
        <translation>Driver No</translation>
    </message>
    <message>
        <source>硬件版本</source>
        <translation>Hardware Ver</translation>
    </message>
    <message>
        <source>软件版本</source>
        <translation>Software Ver</translation>
    </message>
    <message>
        <source>客制版本</source>
        <translation>Customized Ver</translation>
    </message>
    <message>
        <source>驱动器信息</source>
        <translation>Driver Information</translation>
    </message>
    <message>
        <source>步进驱动器</source>
        <translation>Stepper Drive</translation>
    </message>
    <message>
        <source>无刷驱动器</source>
        <translation>Brushless Drive</translation>
    </message>
    <message>
        <source>伺服驱动器</source>
        <translation>Servo Driver</translation>
    </message>
    <message>
        <source>未定义驱动器</source>
        <translation>Undefine Driver</translation>
    </message>
    <message>
        <source>未定义型号</source>
        <translation>Undefine Model</translation>
    </message>
</context>
</TS>
