<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>StatusView</name>
    <message>
        <source>过流</source>
        <translation>Over current</translation>
    </message>
    <message>
        <source>过压</source>
        <translation>Over voltage</translation>
    </message>
    <message>
        <source>欠压</source>
        <translation>Under voltage</translation>
    </message>
    <message>
        <source>编码器故障</source>
        <translation>Encoder fault</translation>
    </message>
    <message>
        <source>位置超差</source>
        <translation>Position deviation</translation>
    </message>
    <message>
        <source>EEPROM故障</source>
        <translation>EEPROM fault</translation>
    </message>
    <message>
        <source>温度保护</source>
        <translation>Temperature protect</translation>
    </message>
    <message>
        <source>刹车故障</source>
        <translation>Brake fault</translation>
    </message>
    <message>
        <source>Form</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>序号</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>名称</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>地址</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>状态值</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>说明</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>新建行</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>4</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>5</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>6</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>7</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>驱动器状态</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>拨码状态</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>给定位置</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>反馈位置</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>给定速度</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>反馈速度</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>母线电压</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>0x0010</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>0x0012</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>0x0013</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>0x0014</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>0x0015</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>0x0016</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>0x0017</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
