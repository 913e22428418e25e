<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>MainWindow_VQC</name>
    <message>
        <source>MainWindow</source>
        <translation>Driver Debuging Software</translation>
    </message>
    <message>
        <source>文件</source>
        <translation>File</translation>
    </message>
    <message>
        <source>工具</source>
        <translation>Tool</translation>
    </message>
    <message>
        <source>编辑</source>
        <translation>Edit</translation>
    </message>
    <message>
        <source>帮助</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>语言（language）</source>
        <translation>Language</translation>
    </message>
    <message>
        <source>Modbus监控</source>
        <translation>Modbus Monitor</translation>
    </message>
    <message>
        <source>测试工具</source>
        <translation>Test tool</translation>
    </message>
    <message>
        <source>中文</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>English</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>adfs</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>dfdf</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>关于</source>
        <translation>About</translation>
    </message>
</context>
</TS>
