<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>MainWindow_VQR</name>
    <message>
        <source>MainWindow</source>
        <translation>驱动器上位机调试软件</translation>
    </message>
</context>
</TS>
