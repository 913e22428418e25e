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
        <translation>PT motion mode</translation>
    </message>
    <message>
        <source>0-插断功能 </source>
        <translation>0-Interrupt</translation>
    </message>
    <message>
        <source>1-重叠功能</source>
        <translation>1-Overlap</translation>
    </message>
    <message>
        <source>导入参数</source>
        <translation>Import parameters</translation>
    </message>
    <message>
        <source>导出参数</source>
        <translation>Export parameters</translation>
    </message>
    <message>
        <source>段编号</source>
        <translation>Segment</translation>
    </message>
    <message>
        <source>总脉冲数</source>
        <translation>Total pulses</translation>
    </message>
    <message>
        <source>运行速度</source>
        <translation>Running speed</translation>
    </message>
    <message>
        <source>加减速时间</source>
        <translation>Acc./dec. time</translation>
    </message>
    <message>
        <source>多段参数设置</source>
        <translation>Multi-segment parameters</translation>
    </message>
    <message>
        <source>Save File</source>
        <translation>Save File</translation>
    </message>
    <message>
        <source>CSV文件 (*.csv)</source>
        <translation>CSV file (*.csv)</translation>
    </message>
    <message>
        <source>Open File</source>
        <translation>Open File</translation>
    </message>
    <message>
        <source>下载完成：写入 %1 个，未改变 %2 个，跳过 %3 个（无值）</source>
        <translation>Download complete: %1 written, %2 unchanged, %3 skipped (no value)</translation>
    </message>
    <message>
        <source>下载未完成</source>
        <translation>Download incomplete</translation>
    </message>
    <message>
        <source>写入 %1 个，失败 %2 个，未改变 %3 个，跳过 %4 个（无值）</source>
        <translation>%1 written, %2 failed, %3 unchanged, %4 skipped (no value)</translation>
    </message>
    <message>
        <source>失败：%1</source>
        <translation>Failed: %1</translation>
    </message>
    <message>
        <source>导入完成：%1 个数值未采用（不是十进制整数或超出范围）：%2</source>
        <translation>Import done: %1 values not taken (not a decimal integer or out of range): %2</translation>
    </message>
    <message>
        <source>“%1”不是整数，不写入</source>
        <translation>&quot;%1&quot; is not a whole number; not written</translation>
    </message>
    <message>
        <source>“%1”超出范围 %2..%3，不写入</source>
        <translation>&quot;%1&quot; is outside %2..%3; not written</translation>
    </message>
    <message>
        <source>未发送</source>
        <translation>Not sent</translation>
    </message>
    <message>
        <source>部分写入：高16位已写入，低16位未写入（%1），驱动器中的值未知</source>
        <translation>Partly written: the high 16 bits were written, the low 16 bits were not (%1); the value in the drive is unknown</translation>
    </message>
    <message>
        <source>，无效值 %1 个</source>
        <translation>, %1 invalid</translation>
    </message>
    <message>
        <source>，未发送 %1 个</source>
        <translation>, %1 not sent</translation>
    </message>
    <message>
        <source>未发送：%1</source>
        <translation>Not sent: %1</translation>
    </message>
    <message>
        <source>部分写入（32位数值只有一半已写入或可能已写入，驱动器中的值未知；设置值保留，再次下载时整体写入）：%1</source>
        <translation>Partly written (only one half of the 32-bit value was written or may have been; the value in the drive is unknown; the value set stays and the next download writes it whole): %1</translation>
    </message>
    <message>
        <source>无效值（不是范围内的整数，未写入）：%1</source>
        <translation>Invalid (not a whole number within the range; not written): %1</translation>
    </message>
    <message>
        <source>导入未采用任何数值：文件中没有数值，表格未改变</source>
        <translation>Import took no values: the file holds none; the table is unchanged</translation>
    </message>
    <message>
        <source>未导出：表格中没有数值，没有写入文件</source>
        <translation>Not exported: the table holds no value; no file was written</translation>
    </message>
    <message>
        <source>部分写入：高16位未确认（%1），低16位未写入，驱动器中的值未知</source>
        <translation>Partly written: the high 16 bits were not confirmed (%1), the low 16 bits were not written; the value in the drive is unknown</translation>
    </message>
    <message>
        <source>部分写入：高16位已写入，低16位未确认（%1），驱动器中的值未知</source>
        <translation>Partly written: the high 16 bits were written, the low 16 bits were not confirmed (%1); the value in the drive is unknown</translation>
    </message>
    <message>
        <source>失败：</source>
        <translation>Failed:</translation>
    </message>
    <message>
        <source>未发送：</source>
        <translation>Not sent:</translation>
    </message>
    <message>
        <source>部分写入：</source>
        <translation>Partly written:</translation>
    </message>
    <message>
        <source>无效值：</source>
        <translation>Invalid:</translation>
    </message>
    <message>
        <source>未采用的数值：</source>
        <translation>Values not taken:</translation>
    </message>
</context>
</TS>
