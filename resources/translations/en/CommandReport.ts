<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>CommandReport</name>
    <message>
        <source>“%1”失败：驱动器拒绝了该命令</source>
        <translation>"%1" failed: the drive refused it</translation>
    </message>
    <message>
        <source>“%1”失败：驱动器没有应答，命令可能已经执行</source>
        <translation>"%1" failed: the drive did not answer; it may have carried it out</translation>
    </message>
    <message>
        <source>“%1”未发送：通讯正在被示波器使用</source>
        <translation>"%1" was not sent: the oscilloscope is using the link</translation>
    </message>
    <message>
        <source>“%1”未发送：驱动器没有应答之前的请求，或连接正在断开</source>
        <translation>"%1" was not sent: the drive did not answer the requests before it, or the link is closing</translation>
    </message>
    <message>
        <source>“%1”不适用于此驱动器，未发送</source>
        <translation>"%1" is not available for this drive; nothing was sent</translation>
    </message>
    <message>
        <source>“%1”未发送：未连接驱动器</source>
        <translation>"%1" was not sent: no drive is connected</translation>
    </message>
    <message>
        <source>未连接驱动器</source>
        <translation>No drive connected</translation>
    </message>
    <message>
        <source>通讯正在被示波器使用</source>
        <translation>The link is in use by the oscilloscope</translation>
    </message>
    <message>
        <source>文件未保存：%1</source>
        <translation>The file was not saved: %1</translation>
    </message>
    <message>
        <source>原因：%1</source>
        <translation>Reason: %1</translation>
    </message>
    <message>
        <source>原因不明</source>
        <translation>not known</translation>
    </message>
    <message>
        <source>原有的文件未改变</source>
        <translation>The earlier file is unchanged</translation>
    </message>
    <message>
        <source>“%1”未发送：停止命令优先发送</source>
        <translation>"%1" was not sent: a stop went first</translation>
    </message>
    <message>
        <source>%1 等 %2 项（全部见详细信息）</source>
        <translation>%1 and others: %2 in all (see the details)</translation>
    </message>
    <message>
        <source>%1 个尚未写入的设置值保留，未被读取值替换，%3时写入（%2）</source>
        <translation>%1 set value(s) not written yet were kept, not replaced by the values read; %3 writes them (%2)</translation>
    </message>
    <message>
        <source>%1 个尚未写入的设置值被读取值替换（%2）</source>
        <translation>%1 set value(s) not written yet were replaced by the values read (%2)</translation>
    </message>
    <message>
        <source>%1：%2</source>
        <translation>%1: %2</translation>
    </message>
</context>
</TS>
