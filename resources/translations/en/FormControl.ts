<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>FormControl</name>
    <message>
        <source>读取失败：驱动器拒绝了读取请求</source>
        <translation>Read failed: the drive refused the request</translation>
    </message>
    <message>
        <source>读取失败：没有收到驱动器的应答</source>
        <translation>Read failed: no reply came from the drive</translation>
    </message>
    <message>
        <source>已写入 %1 项，未改变 %2 项</source>
        <translation>%1 written, %2 unchanged</translation>
    </message>
    <message>
        <source>跳过 %1 项（没有值）：%2</source>
        <translation>%1 skipped (no value): %2</translation>
    </message>
    <message>
        <source>失败 %1 项：</source>
        <translation>%1 failed:</translation>
    </message>
    <message>
        <source>未发送 %1 项：</source>
        <translation>%1 not sent:</translation>
    </message>
    <message>
        <source>、</source>
        <translation>, </translation>
    </message>
    <message>
        <source>读取</source>
        <translation>Read</translation>
    </message>
    <message>
        <source>无效值 %1 项（未写入）：%2</source>
        <translation>%1 invalid (not written): %2</translation>
    </message>
    <message>
        <source>保存</source>
        <translation>Save</translation>
    </message>
</context>
</TS>
