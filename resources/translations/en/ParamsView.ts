<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>ParamsView</name>
    <message>
        <source>Form</source>
        <translation>Parameters list</translation>
    </message>
    <message>
        <source>全选</source>
        <translation>Select all</translation>
    </message>
    <message>
        <source>全不选</source>
        <translation>Select none</translation>
    </message>
    <message>
        <source>下载</source>
        <translation>Download</translation>
    </message>
    <message>
        <source>上传</source>
        <translation>Upload</translation>
    </message>
    <message>
        <source>导入</source>
        <translation>Import</translation>
    </message>
    <message>
        <source>导出</source>
        <translation>Export</translation>
    </message>
    <message>
        <source>参数列表</source>
        <translation>Parameters list</translation>
    </message>
    <message>
        <source>页全选</source>
        <translation>Select all on page </translation>
    </message>
    <message>
        <source>页全不选</source>
        <translation>Unselect all on page </translation>
    </message>
    <message>
        <source>操作完成</source>
        <translation>Operation completed</translation>
    </message>
    <message>
        <source>操作未完成：%1 个参数通讯失败</source>
        <translation>Operation incomplete: %1 parameter(s) failed</translation>
    </message>
    <message>
        <source>Save File</source>
        <translation>Save File</translation>
    </message>
    <message>
        <source>Open File</source>
        <translation>Open File</translation>
    </message>
    <message>
        <source>CSV文件 (*.csv)</source>
        <translation>CSV file (*.csv)</translation>
    </message>
    <message>
        <source>可选项</source>
        <translation>Options</translation>
    </message>
    <message>
        <source>编号</source>
        <translation>serial number</translation>
    </message>
    <message>
        <source>参数名</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>当前值</source>
        <translation>Present value</translation>
    </message>
    <message>
        <source>设置值</source>
        <translation>Set Value</translation>
    </message>
    <message>
        <source>默认值</source>
        <translation>Default Value</translation>
    </message>
    <message>
        <source>最小值</source>
        <translation>Min Value</translation>
    </message>
    <message>
        <source>最大值</source>
        <translation>Max value</translation>
    </message>
    <message>
        <source>参数正在传输，请等待当前传输结束后再试</source>
        <translation>A parameter transfer is running; please try again when it has finished</translation>
    </message>
    <message>
        <source>导入完成：%1 行的数值未采用（不是十进制数或超出范围）：%2</source>
        <translation>Import done: the values of %1 line(s) were not taken (not a decimal number or out of range): %2</translation>
    </message>
    <message>
        <source>操作完成：写入 %1 个，未改变 %2 个，跳过 %3 个（未读取、只读或命令参数）</source>
        <translation>Done: %1 written, %2 unchanged, %3 skipped (not read, read-only or command)</translation>
    </message>
    <message>
        <source>操作未完成：写入 %1 个，%2 个通讯失败（%3），未改变 %4 个，跳过 %5 个（未读取、只读或命令参数）</source>
        <translation>Operation incomplete: %1 written, %2 failed (%3), %4 unchanged, %5 skipped (not read, read-only or command)</translation>
    </message>
    <message>
        <source>命令参数不导入：%1</source>
        <translation>Command parameters are not imported: %1</translation>
    </message>
    <message>
        <source>操作未完成：%1 个参数未读取，通讯正在被示波器使用</source>
        <translation>Operation incomplete: %1 parameter(s) not read, the link is in use by the oscilloscope</translation>
    </message>
    <message>
        <source>操作未完成：%1 个参数未读取，未连接驱动器</source>
        <translation>Operation incomplete: %1 parameter(s) not read, no drive connected</translation>
    </message>
    <message>
        <source>操作未完成：写入 %1 个，未改变 %2 个，跳过 %3 个（未读取、只读或命令参数）</source>
        <translation>Operation incomplete: %1 written, %2 unchanged, %3 skipped (not read, read-only or command)</translation>
    </message>
    <message>
        <source>%1 个参数未写入（%2）：通讯正在被示波器使用</source>
        <translation>%1 parameter(s) not written (%2): the link is in use by the oscilloscope</translation>
    </message>
    <message>
        <source>%1 个参数未写入（%2）：未连接驱动器</source>
        <translation>%1 parameter(s) not written (%2): no drive connected</translation>
    </message>
    <message>
        <source>导入的文件中没有可导入的参数</source>
        <translation>The file holds no parameter that can be imported</translation>
    </message>
    <message>
        <source>%1 行的数值未采用（不是十进制数或超出范围）：%2</source>
        <translation>The values of %1 line(s) were not taken (not a decimal number or out of range): %2</translation>
    </message>
    <message>
        <source>%1 个无效值未写入：%2</source>
        <translation>%1 invalid value(s) not written: %2</translation>
    </message>
    <message>
        <source>%1（%2）</source>
        <translation>%1 (%2)</translation>
    </message>
    <message>
        <source>未导出：选中的参数都没有值（未读取、读取失败或输入的不是有效值），没有写入文件</source>
        <translation>Not exported: none of the selected parameters holds a value (not read, read failed, or the input is no valid value); no file was written</translation>
    </message>
    <message>
        <source>未导出：没有选中的参数，没有写入文件</source>
        <translation>Not exported: no parameter is selected; no file was written</translation>
    </message>
    <message>
        <source>操作未完成：%1 个参数未读取，停止命令优先发送</source>
        <translation>Operation not completed: %1 parameters not read, a stop went first</translation>
    </message>
    <message>
        <source>%1 个参数未确认（%2）：驱动器没有应答，可能已经写入</source>
        <translation>%1 parameters unconfirmed (%2): the drive did not answer; it may have written them</translation>
    </message>
    <message>
        <source>%1 个参数未写入（%2）：驱动器已停止应答，未发送</source>
        <translation>%1 parameters not written (%2): the drive stopped answering; not sent</translation>
    </message>
    <message>
        <source>%1 个参数未写入（%2）：停止命令优先发送，未发送</source>
        <translation>%1 parameters not written (%2): a stop went first; not sent</translation>
    </message>
    <message>
        <source>%1 个参数跳过（%2）：下载期间其他页面已写入驱动器的值，旧的修改未写入</source>
        <translation>%1 parameters skipped (%2): another page wrote the drive&apos;s value during the download; the older edit was not written</translation>
    </message>
    <message>
        <source>%1 个输入的无效值保留，未被读取值替换，不会写入（%2）</source>
        <translation>%1 typed texts that are no valid value were kept, not replaced by the values read; they will not be written (%2)</translation>
    </message>
    <message>
        <source>被读取值替换的设置值</source>
        <translation>Set values replaced by the values read</translation>
    </message>
    <message>
        <source>保留的设置值（%1时写入）</source>
        <translation>Set values kept (%1 writes them)</translation>
    </message>
    <message>
        <source>保留的无效值（不会写入）</source>
        <translation>Typed texts kept that are no valid value (not written)</translation>
    </message>
    <message>
        <source>通讯失败的参数</source>
        <translation>Parameters whose communication failed</translation>
    </message>
    <message>
        <source>未确认的参数（驱动器没有应答，可能已经写入）</source>
        <translation>Parameters not confirmed (the drive did not answer; it may have written them)</translation>
    </message>
    <message>
        <source>未写入的参数（驱动器已停止应答）</source>
        <translation>Parameters not written (the drive had stopped answering)</translation>
    </message>
    <message>
        <source>未写入的参数（停止命令优先发送）</source>
        <translation>Parameters not written (a stop went first)</translation>
    </message>
    <message>
        <source>未写入的参数（通讯正在被示波器使用）</source>
        <translation>Parameters not written (the link is in use by the oscilloscope)</translation>
    </message>
    <message>
        <source>未写入的参数（未连接驱动器）</source>
        <translation>Parameters not written (no drive connected)</translation>
    </message>
    <message>
        <source>跳过的参数（下载期间其他页面已写入）</source>
        <translation>Parameters skipped (another page wrote them during the download)</translation>
    </message>
    <message>
        <source>未写入的无效值</source>
        <translation>Invalid values not written</translation>
    </message>
    <message>
        <source>导入完成：%1 行的数值未采用（只读参数）：%2</source>
        <translation>Import done: the values of %1 line(s) were not taken (read-only parameters): %2</translation>
    </message>
    <message>
        <source>%1 行的数值未采用（只读参数）：%2</source>
        <translation>The values of %1 line(s) were not taken (read-only parameters): %2</translation>
    </message>
    <message>
        <source>数值未采用的行（不是十进制数或超出范围）</source>
        <translation>Lines whose value was not taken (not a decimal number or out of range)</translation>
    </message>
    <message>
        <source>数值未采用的行（只读参数）</source>
        <translation>Lines whose value was not taken (read-only parameters)</translation>
    </message>
    <message>
        <source>不导入的命令参数</source>
        <translation>Command parameters not imported</translation>
    </message>
</context>
</TS>
