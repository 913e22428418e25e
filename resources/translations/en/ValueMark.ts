<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>ValueMark</name>
    <message>
        <source>读取失败</source>
        <translation>Read failed</translation>
    </message>
    <message>
        <source>未连接驱动器</source>
        <translation>No drive connected</translation>
    </message>
    <message>
        <source>驱动器的值 %1 超出范围 %2..%3</source>
        <translation>The drive holds %1, outside %2..%3</translation>
    </message>
    <message>
        <source>驱动器的值 %1 不在列表中</source>
        <translation>The drive holds %1, which is not in the list</translation>
    </message>
    <message>
        <source>未发送</source>
        <translation>Not sent</translation>
    </message>
</context>
</TS>
