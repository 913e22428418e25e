<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>FormHomingControl</name>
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
        <source>启动</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>停止</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>回零点</source>
        <translation>Homing</translation>
    </message>
    <message>
        <source>回零未启动：这些参数没有值（未读取、读取失败或驱动器的值无法显示）：%1</source>
        <translation>Homing not started: these parameters hold no value (not read, read failed, or the drive&apos;s value cannot be shown): %1</translation>
    </message>
    <message>
        <source>回零未启动：参数没有全部写入驱动器</source>
        <translation>Homing not started: not every parameter reached the drive</translation>
    </message>
    <message>
        <source>回零未启动：这些参数的输入不是有效值：%1</source>
        <translation>Homing not started: what was typed in these parameters is no valid value: %1</translation>
    </message>
    <message>
        <source>回零未启动：驱动器中这些参数的值已经改变：%1</source>
        <translation>Homing not started: the drive&apos;s values of these parameters have changed: %1</translation>
    </message>
</context>
</TS>
