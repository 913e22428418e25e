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
        <source>“%1”未发送：这些运动参数的修改还没有保存：%2</source>
        <translation>&quot;%1&quot; was not sent: the changes to these motion parameters are not saved yet: %2</translation>
    </message>
    <message>
        <source>“%1”未发送：驱动器中这些运动参数的值已经改变：%2</source>
        <translation>&quot;%1&quot; was not sent: the drive&apos;s values of these motion parameters have changed: %2</translation>
    </message>
    <message>
        <source>“%1”未发送：这些运动参数的输入不是有效值：%2</source>
        <translation>&quot;%1&quot; was not sent: the input of these motion parameters is no valid value: %2</translation>
    </message>
    <message>
        <source>“%1”未发送：这些运动参数没有值（未读取、读取失败、输入为空或驱动器的值无法显示）：%2</source>
        <translation>&quot;%1&quot; was not sent: these motion parameters hold no value (not read, read failed, input empty, or the drive&apos;s value cannot be shown): %2</translation>
    </message>
</context>
</TS>
