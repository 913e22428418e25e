<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>TableWidgetEx</name>
    <message>
        <source>可选项</source>
        <translation>Options</translation>
    </message>
    <message>
        <source>编号</source>
        <translation>serial number</translation>
    </message>
    <message>
        <source>参数名</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>当前值</source>
        <translation>Present value</translation>
    </message>
    <message>
        <source>设置值</source>
        <translation>Set Value</translation>
    </message>
    <message>
        <source>默认值</source>
        <translation>Default Value</translation>
    </message>
    <message>
        <source>最小值</source>
        <translation>Min Value</translation>
    </message>
    <message>
        <source>最大值</source>
        <translation>Max value</translation>
    </message>
    <message>
        <source>读取失败</source>
        <translation>Read failed</translation>
    </message>
</context>
</TS>
