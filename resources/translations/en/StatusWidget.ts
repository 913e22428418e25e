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
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>未到位</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>释放</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>未完成</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>报警</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>回原点未完成</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
