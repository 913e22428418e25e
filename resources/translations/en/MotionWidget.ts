<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>MotionWidget</name>
    <message>
        <source>Form</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>JOG模式</source>
        <translation>JOG Mode</translation>
    </message>
    <message>
        <source>正方向位置运行</source>
        <translation>Forward position</translation>
    </message>
    <message>
        <source>反方向位置运行</source>
        <translation>Backward position</translation>
    </message>
    <message>
        <source>正方向速度运行</source>
        <translation>Forward continuous</translation>
    </message>
    <message>
        <source>反方向速度运</source>
        <translation>Backward continuous</translation>
    </message>
    <message>
        <source>往复运行</source>
        <translation>Ping-pong position</translation>
    </message>
    <message>
        <source>停止</source>
        <translation>Stop</translation>
    </message>
</context>
</TS>
