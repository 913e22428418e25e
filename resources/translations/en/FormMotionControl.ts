<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>FormMotionControl</name>
    <message>
        <source>Form</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>读取</source>
        <translation>Read</translation>
    </message>
    <message>
        <source>保存</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>使能</source>
        <translation>Enable</translation>
    </message>
    <message>
        <source>释放</source>
        <translation>Release</translation>
    </message>
    <message>
        <source>相对位置</source>
        <translation>Relative move</translation>
    </message>
    <message>
        <source>绝对位置</source>
        <translation>Absolute move</translation>
    </message>
    <message>
        <source>速度触发</source>
        <translation>Speed move</translation>
    </message>
    <message>
        <source>停止</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>运动演示</source>
        <translation>Motion demo</translation>
    </message>
    <message>
        <source>“%1”未发送：这些运动参数没有写入驱动器：%2</source>
        <translation>"%1" was not sent: these motion parameters did not reach the drive: %2</translation>
    </message>
</context>
</TS>
