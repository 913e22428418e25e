<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>InputIOCustomWidget</name>
    <message>
        <source>Form</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>TextLabel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>极性</source>
        <translation>Polarity</translation>
    </message>
    <message>
        <source>写入%1</source>
        <translation>Write %1</translation>
    </message>
    <message>
        <source>页面显示驱动器现在的值</source>
        <translation>The page shows what the drive holds now</translation>
    </message>
    <message>
        <source>无法读取驱动器现在的值</source>
        <translation>What the drive holds now could not be read</translation>
    </message>
    <message>
        <source>“%1”未发送：无法读取驱动器现在的值</source>
        <translation>&quot;%1&quot; was not sent: what the drive holds now could not be read</translation>
    </message>
    <message>
        <source>未发送</source>
        <translation>Not sent</translation>
    </message>
</context>
</TS>
