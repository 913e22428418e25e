<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>MainWindow_VQR</name>
    <message>
        <source>MainWindow</source>
        <translation>Driver Debuging Software</translation>
    </message>
    <message>
        <source>文件</source>
        <translation>File</translation>
    </message>
    <message>
        <source>工具</source>
        <translation>Tool</translation>
    </message>
    <message>
        <source>编辑</source>
        <translation>Edit</translation>
    </message>
    <message>
        <source>帮助</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>语言（language）</source>
        <translation>Language</translation>
    </message>
    <message>
        <source>Modbus监控</source>
        <translation>Modbus Monitor</translation>
    </message>
    <message>
        <source>测试工具</source>
        <translation>Test tool</translation>
    </message>
    <message>
        <source>中文</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>English</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>adfs</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>dfdf</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>关于</source>
        <translation>About</translation>
    </message>
    <message>
        <source>驱动器调试软件</source>
        <translation>Driver Debuging Software</translation>
    </message>
    <message>
        <source>连接</source>
        <translation>Connect</translation>
    </message>
    <message>
        <source>断开</source>
        <translation>Disconnect</translation>
    </message>
    <message>
        <source>清除位置</source>
        <translation>Clear position</translation>
    </message>
    <message>
        <source>清除报警</source>
        <translation>Clear alarm</translation>
    </message>
    <message>
        <source>读取掉电参数</source>
        <translation>Read all parameters</translation>
    </message>
    <message>
        <source>保存掉电参数</source>
        <translation>Save all parameters</translation>
    </message>
    <message>
        <source>恢复出厂设置</source>
        <translation>Restore factory settings</translation>
    </message>
    <message>
        <source>%1 未连接</source>
        <translation>%1 unconnect</translation>
    </message>
    <message>
        <source>通信状态：正常</source>
        <translation>Communication status: Normal</translation>
    </message>
    <message>
        <source>通信状态：异常</source>
        <translation>Communication status: abnormal</translation>
    </message>
    <message>
        <source>通信状态：未连接</source>
        <translation>Communication status: Not connected</translation>
    </message>
</context>
</TS>
