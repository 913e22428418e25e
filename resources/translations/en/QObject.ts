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
</context>
</TS>
