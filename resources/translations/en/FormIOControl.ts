<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>FormIOControl</name>
    <message>
        <source>Form</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>DI配置</source>
        <translation>DI config</translation>
    </message>
    <message>
        <source>DO配置</source>
        <translation>DO config</translation>
    </message>
    <message>
        <source>读取</source>
        <translation>Read</translation>
    </message>
    <message>
        <source>DIDO配置</source>
        <translation>DIDO config</translation>
    </message>
    <message>
        <source>确认选择</source>
        <translation>confirming the choice</translation>
    </message>
</context>
</TS>
