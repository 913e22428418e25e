<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>AboutForm</name>
    <message>
        <source>Form</source>
        <translation>About</translation>
    </message>
    <message>
        <source>公司名称：</source>
        <translation>Company：</translation>
    </message>
    <message>
        <source>示例电机驱动有限公司</source>
        <translation>Example Motor Drives Co., Ltd.</translation>
    </message>
    <message>
        <source>地址：</source>
        <translation>Address：</translation>
    </message>
    <message>
        <source>示例省示例市示例路1号</source>
        <translation>No. 1 Example Road, Example City, Example Province</translation>
    </message>
    <message>
        <source>电话：</source>
        <translation>TEL：</translation>
    </message>
    <message>
        <source>000-00000000</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>网站：</source>
        <translation>Web：</translation>
    </message>
    <message>
        <source>邮箱：</source>
        <translation>E-mail：</translation>
    </message>
    <message>
        <source>support@example.com</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
