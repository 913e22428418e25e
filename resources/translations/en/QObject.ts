<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>QObject</name>
    <message>
        <source>查询参数文件</source>
        <translation>Find parameter file</translation>
    </message>
    <message>
        <source>没有找到参数文件</source>
        <translation>No parameter file found</translation>
    </message>
    <message>
        <source>参数文件中没有参数：%1</source>
        <translation>The parameter file holds no parameters: %1</translation>
    </message>
    <message>
        <source>参数文件 %1 中有以下问题：</source>
        <translation>The parameter file %1 has these faults:</translation>
    </message>
    <message>
        <source>另有 %1 处问题未列出</source>
        <translation>%1 more faults not listed</translation>
    </message>
    <message>
        <source>第 %1 行只有 %2 个单元格（表头有 %3 个）</source>
        <translation>Line %1 has only %2 cells (the header has %3)</translation>
    </message>
    <message>
        <source>编号 %1 重复（第 %2 行），采用第 %3 行</source>
        <translation>Id %1 is repeated (lines %2); line %3 is used</translation>
    </message>
</context>
</TS>
