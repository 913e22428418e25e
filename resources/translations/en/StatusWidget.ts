<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>StatusWidget</name>
    <message>
        <source>Form</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>驱动器状态</source>
        <translation>Drive status</translation>
    </message>
    <message>
        <source>未到位</source>
        <translation>Not in position</translation>
    </message>
    <message>
        <source>释放</source>
        <translation>Released</translation>
    </message>
    <message>
        <source>未完成</source>
        <translation>Not done</translation>
    </message>
    <message>
        <source>报警</source>
        <translation>Alarm</translation>
    </message>
    <message>
        <source>回原点未完成</source>
        <translation>Homing not done</translation>
    </message>
    <message>
        <source>到位</source>
        <translation>In position</translation>
    </message>
    <message>
        <source>回原点完成</source>
        <translation>Homing done</translation>
    </message>
    <message>
        <source>静止</source>
        <translation>Standstill</translation>
    </message>
    <message>
        <source>运行中</source>
        <translation>Running</translation>
    </message>
    <message>
        <source>正常</source>
        <translation>Normal</translation>
    </message>
    <message>
        <source>使能</source>
        <translation>Enabled</translation>
    </message>
</context>
</TS>
