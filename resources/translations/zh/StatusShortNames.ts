<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<!-- The status bar's short forms of the built-in catalogues' status names, keyed by the whole name in this language; a name without an entry is shown whole. No source file holds these texts: the translation update leaves this fragment as it is. -->
<context>
    <name>StatusShortNames</name>
    <message>
        <source>故障状态</source>
        <translation>故障</translation>
    </message>
    <message>
        <source>工作模式</source>
        <translation>模式</translation>
    </message>
    <message>
        <source>运行方向</source>
        <translation>方向</translation>
    </message>
    <message>
        <source>故障子码</source>
        <translation>子码</translation>
    </message>
</context>
</TS>
