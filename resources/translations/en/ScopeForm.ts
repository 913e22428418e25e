<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>ScopeForm</name>
    <message>
        <source>Form</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>还原</source>
        <translation>Restore</translation>
    </message>
    <message>
        <source>通道一</source>
        <translation>Channel 1</translation>
    </message>
    <message>
        <source>选择通道</source>
        <translation>Select channel</translation>
    </message>
    <message>
        <source>通道颜色</source>
        <translation>Channel colour</translation>
    </message>
    <message>
        <source>通道二</source>
        <translation>Channel 2</translation>
    </message>
    <message>
        <source>单次采样</source>
        <translation>Single capture</translation>
    </message>
    <message>
        <source>采样间隔</source>
        <translation>Sample interval</translation>
    </message>
    <message>
        <source>开始</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>连续采样</source>
        <translation>Continuous capture</translation>
    </message>
    <message>
        <source>采样个数</source>
        <translation>Sample count</translation>
    </message>
    <message>
        <source>示波器</source>
        <translation>Oscilloscope</translation>
    </message>
    <message>
        <source>正在采样，请等本次采样结束后再开始</source>
        <translation>A capture is running. Start again when it has ended.</translation>
    </message>
    <message>
        <source>采样失败，未收到驱动器的完整数据</source>
        <translation>Capture failed: the drive&apos;s data did not arrive complete.</translation>
    </message>
    <message>
        <source>采样已中止：请求无法发送（串口已关闭或通讯中断）</source>
        <translation>Capture ended: a request could not be sent (the port is closed or the link is down).</translation>
    </message>
    <message>
        <source>采样已中止：已断开连接</source>
        <translation>Capture ended: disconnected.</translation>
    </message>
    <message>
        <source>采样已中止：已重新连接驱动器</source>
        <translation>Capture ended: a drive was connected anew.</translation>
    </message>
</context>
</TS>
