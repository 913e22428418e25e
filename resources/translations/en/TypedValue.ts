<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>TypedValue</name>
    <message>
        <source>不是整数</source>
        <translation>Not whole</translation>
    </message>
    <message>
        <source>超出范围</source>
        <translation>Out of range</translation>
    </message>
    <message>
        <source>“%1”不是整数，不会写入</source>
        <translation>"%1" is not a whole number: not written</translation>
    </message>
    <message>
        <source>“%1”超出范围 %2..%3，不会写入</source>
        <translation>"%1" is outside %2..%3: not written</translation>
    </message>
</context>
</TS>
