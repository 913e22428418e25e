<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>CloseQuestion</name>
    <message>
        <source>关闭窗口</source>
        <translation>Close Window</translation>
    </message>
    <message>
        <source>窗口的任务已全部结束，可以关闭窗口。</source>
        <translation>Everything the window was doing has ended: the window can close.</translation>
    </message>
    <message>
        <source>以下任务仍在进行：
%1

立即退出会中断它们，驱动器可能只收到其中一部分写入；等待结束后关闭，任务结束后窗口自动关闭。</source>
        <translation>Still running:
%1

Quit now cuts them short, and the drive may get only part of their writes; wait and close, and the window closes by itself once they have ended.</translation>
    </message>
    <message>
        <source>等待结束后关闭</source>
        <translation>Wait and Close</translation>
    </message>
    <message>
        <source>立即退出</source>
        <translation>Quit Now</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
</context>
</TS>
