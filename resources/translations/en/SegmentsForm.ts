<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>SegmentsForm</name>
    <message>
        <source>Form</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>上传</source>
        <translation>Upload</translation>
    </message>
    <message>
        <source>下载</source>
        <translation>Download</translation>
    </message>
    <message>
        <source>PT运动模式</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>0-插断功能 </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1-重叠功能</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>导入参数</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>导出参数</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>新建行</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>段编号</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>总脉冲数</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>运行速度</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>加减速时间</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>多段参数设置</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save File</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CSV文件 (*.csv)</source>
        <translation>CSV file (*.csv)</translation>
    </message>
    <message>
        <source>Open File</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
