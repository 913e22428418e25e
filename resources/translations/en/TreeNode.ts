<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>TreeNode</name>
    <message>
        <source>Form</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>G00 基础参数</source>
        <translation>G00 basic parameters</translation>
    </message>
    <message>
        <source>G01 功能参数</source>
        <translation>G01 function parameter</translation>
    </message>
    <message>
        <source>G02 输入输出配置</source>
        <translation>G02 input and output configuration</translation>
    </message>
    <message>
        <source>G03 滤波参数</source>
        <translation>G03 filter parameters</translation>
    </message>
    <message>
        <source>G04 电流参数</source>
        <translation>G04 current parameters</translation>
    </message>
    <message>
        <source>G06 位置环</source>
        <translation>G06 position loop</translation>
    </message>
    <message>
        <source>G07 速度环</source>
        <translation>G07 speed loop</translation>
    </message>
    <message>
        <source>G08 电流环</source>
        <translation>G08 current loop</translation>
    </message>
    <message>
        <source>G09 JOG模式</source>
        <translation>G09 JOG mode</translation>
    </message>
</context>
</TS>
