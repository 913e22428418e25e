<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>Device_WHD</name>
    <message>
        <source>通讯配置</source>
        <translation>Communication config</translation>
    </message>
    <message>
        <source>驱动器信息</source>
        <translation>Driver Information</translation>
    </message>
</context>
</TS>
