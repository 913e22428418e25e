<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>SerialSetting</name>
    <message>
        <source>Form</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>串口号</source>
        <translation>Serial port</translation>
    </message>
    <message>
        <source>刷新</source>
        <translation>Refresh</translation>
    </message>
    <message>
        <source>波特率</source>
        <translation>Baud rate</translation>
    </message>
    <message>
        <source>数据位</source>
        <translation>Data bit</translation>
    </message>
    <message>
        <source>停止位</source>
        <translation>Stop bit</translation>
    </message>
    <message>
        <source>检验位</source>
        <translation>Check bit</translation>
    </message>
    <message>
        <source>无校验</source>
        <translation>None</translation>
    </message>
    <message>
        <source>奇检验</source>
        <translation>Odd</translation>
    </message>
    <message>
        <source>偶检验</source>
        <translation>Even</translation>
    </message>
    <message>
        <source>Modbus地址</source>
        <translation>Slave Id</translation>
    </message>
    <message>
        <source>超时时间</source>
        <translation>Timeout</translation>
    </message>
    <message>
        <source>尝试次数</source>
        <translation>Number of attempts</translation>
    </message>
    <message>
        <source>应用</source>
        <translation>Apply</translation>
    </message>
    <message>
        <source>注：串口参数重新连接时生效</source>
        <translation>Note: The serial port parameters take effect when reconnected</translation>
    </message>
    <message>
        <source>通讯配置</source>
        <translation>Communication config</translation>
    </message>
    <message>
        <source>串口设置未能保存，页面显示的是已保存的设置</source>
        <translation>The serial settings could not be stored; the page shows the stored settings</translation>
    </message>
</context>
</TS>
