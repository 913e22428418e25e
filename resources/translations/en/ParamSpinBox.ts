<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>ParamSpinBox</name>
    <message>
        <source>未输入数值</source>
        <translation>No value entered</translation>
    </message>
    <message>
        <source>不是整数</source>
        <translation>Not a whole number</translation>
    </message>
    <message>
        <source>大于最大值 %1</source>
        <translation>Above the maximum %1</translation>
    </message>
    <message>
        <source>小于最小值 %1</source>
        <translation>Below the minimum %1</translation>
    </message>
</context>
</TS>
