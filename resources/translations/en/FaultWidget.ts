<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>FaultWidget</name>
    <message>
        <source>Form</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>状态监控及操作</source>
        <translation>Status monitoring and operation</translation>
    </message>
    <message>
        <source>过流</source>
        <translation>Over current</translation>
    </message>
    <message>
        <source>过压</source>
        <translation>Over voltage</translation>
    </message>
    <message>
        <source>欠压</source>
        <translation>Under voltage</translation>
    </message>
    <message>
        <source>编码器故障</source>
        <translation>Encoder fault</translation>
    </message>
    <message>
        <source>位置超差</source>
        <translation>Position deviation</translation>
    </message>
    <message>
        <source>EEPROM故障</source>
        <translation>EEPROM fault</translation>
    </message>
    <message>
        <source>温度保护</source>
        <translation>Temperature protect</translation>
    </message>
    <message>
        <source>电机缺相</source>
        <translation>Motor phase loss</translation>
    </message>
    <message>
        <source>报警清除</source>
        <translation>Clear alarm </translation>
    </message>
    <message>
        <source>霍尔故障</source>
        <translation>Hall sensor fault</translation>
    </message>
    <message>
        <source>超速</source>
        <translation>Overspeed</translation>
    </message>
</context>
</TS>
