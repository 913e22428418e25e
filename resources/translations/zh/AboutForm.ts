<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>AboutForm</name>
    <message>
        <source>Form</source>
        <translation>关于</translation>
    </message>
    <message>
        <source>公司名称：</source>
        <translation>公司：</translation>
    </message>
</context>
</TS>
