<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>MainWindow_Ex</name>
    <message>
        <source>%1 连接成功</source>
        <translation>%1 is connected</translation>
    </message>
    <message>
        <source>连接失败：未设置串口</source>
        <translation>Connection failed: no serial port is set</translation>
    </message>
    <message>
        <source>%1 驱动器无应答</source>
        <translation>%1 No answer from the drive</translation>
    </message>
    <message>
        <source>%1 串口已丢失</source>
        <translation>%1 Port lost</translation>
    </message>
    <message>
        <source>%1 连接失败：串口不存在</source>
        <translation>%1 Connection failed: the port does not exist</translation>
    </message>
    <message>
        <source>%1 连接失败：没有打开串口的权限</source>
        <translation>%1 Connection failed: no permission to open the port</translation>
    </message>
    <message>
        <source>%1 连接失败：串口已被占用</source>
        <translation>%1 Connection failed: the port is in use</translation>
    </message>
    <message>
        <source>%1 连接失败：串口无法打开（%2）</source>
        <translation>%1 Connection failed: the port cannot be opened (%2)</translation>
    </message>
    <message>
        <source>%1 连接失败：驱动器无应答（地址 %2，波特率 %3）</source>
        <translation>%1 Connection failed: no answer from the drive (address %2, %3 baud)</translation>
    </message>
    <message>
        <source>%1 连接失败：驱动器拒绝了读取请求（异常码 %2，地址 %3，波特率 %4）</source>
        <translation>%1 Connection failed: the drive refused the read request (exception code %2, address %3, %4 baud)</translation>
    </message>
    <message>
        <source>配置文件中的串口设置无效，已改用：波特率 %1，Modbus地址 %2</source>
        <translation>The serial settings in the configuration file were not valid and have been replaced: baud rate %1, slave id %2</translation>
    </message>
    <message>
        <source>参数文件中没有参数，未读取参数</source>
        <translation>The parameter file holds no parameters; none were read</translation>
    </message>
    <message>
        <source>%1 已断开</source>
        <translation>%1 is disconnected </translation>
    </message>
    <message>
        <source>读取掉电参数成功</source>
        <translation>Successfully read power-down parameters </translation>
    </message>
    <message>
        <source>保存掉电参数成功</source>
        <translation>Save power-off parameters successfully </translation>
    </message>
    <message>
        <source>恢复出厂设置成功</source>
        <translation>Restore factory settings successfully </translation>
    </message>
    <message>
        <source>About</source>
        <translation>About</translation>
    </message>
    <message>
        <source>保存掉电参数失败：%1 个参数写入失败（%2），未发送保存命令</source>
        <translation>Save power-off parameters failed: %1 parameter(s) not written (%2); the save command was not sent</translation>
    </message>
    <message>
        <source>保存掉电参数失败：参数没有全部写入，未发送保存命令</source>
        <translation>Save power-off parameters failed: not every parameter was written; the save command was not sent</translation>
    </message>
    <message>
        <source>保存掉电参数失败：%1 个无效值未写入（%2），未发送保存命令</source>
        <translation>Save power-off parameters failed: %1 invalid value(s) not written (%2); the save command was not sent</translation>
    </message>
    <message>
        <source>%1 连接已被断开命令中止</source>
        <translation>%1: the connect was ended by the disconnect</translation>
    </message>
    <message>
        <source>已中止正在进行的参数传输</source>
        <translation>The parameter transfer under way was ended.</translation>
    </message>
    <message>
        <source>已中止正在进行的采样</source>
        <translation>The capture under way was ended.</translation>
    </message>
    <message>
        <source>正在执行上一个命令，请等待其结束后再试</source>
        <translation>The previous command is still running. Try again when it has ended.</translation>
    </message>
    <message>
        <source>%1：等待驱动器完成时已断开连接</source>
        <translation>%1: disconnected while waiting for the drive to finish</translation>
    </message>
    <message>
        <source>%1：命令已发送，等待驱动器完成时停止命令优先发送，未确认驱动器已完成</source>
        <translation>%1: the command was sent; a stop went first while waiting for the drive to finish, so the drive may not have finished</translation>
    </message>
    <message>
        <source>参数未读取，请稍后上传</source>
        <translation>The parameters were not read; upload them later</translation>
    </message>
    <message>
        <source>%1：%2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>工具栏命令</source>
        <translation>Tool-bar command</translation>
    </message>
    <message>
        <source>参数传输</source>
        <translation>parameter transfer</translation>
    </message>
    <message>
        <source>与驱动器通信</source>
        <translation>talking to the drive</translation>
    </message>
</context>
</TS>
