<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<!-- The status bar's short forms of the built-in catalogues' status names, keyed by the whole name in this language; the whole name is shown where the bar holds every item whole, a name without an entry always. No source file holds these texts: the translation update leaves this fragment as it is. -->
<context>
    <name>StatusShortNames</name>
    <message>
        <source>Fault State</source>
        <translation>Fault</translation>
    </message>
    <message>
        <source>Command Position</source>
        <translation>Cmd Pos</translation>
    </message>
    <message>
        <source>Feedback Position</source>
        <translation>Fb Pos</translation>
    </message>
    <message>
        <source>Position Error</source>
        <translation>Pos Err</translation>
    </message>
    <message>
        <source>Command Speed</source>
        <translation>Cmd Spd</translation>
    </message>
    <message>
        <source>Feedback Speed</source>
        <translation>Fb Spd</translation>
    </message>
    <message>
        <source>Bus Voltage</source>
        <translation>Bus V</translation>
    </message>
    <message>
        <source>Node Number</source>
        <translation>Node</translation>
    </message>
    <message>
        <source>Working Mode</source>
        <translation>Mode</translation>
    </message>
    <message>
        <source>Run State</source>
        <translation>Run</translation>
    </message>
    <message>
        <source>Run Direction</source>
        <translation>Dir</translation>
    </message>
    <message>
        <source>Error Sub-code</source>
        <translation>Sub-code</translation>
    </message>
    <message>
        <source>Command position</source>
        <translation>Cmd pos</translation>
    </message>
    <message>
        <source>Feedback position</source>
        <translation>Fb pos</translation>
    </message>
    <message>
        <source>Position error</source>
        <translation>Pos err</translation>
    </message>
    <message>
        <source>Command speed</source>
        <translation>Cmd spd</translation>
    </message>
    <message>
        <source>Feedback speed</source>
        <translation>Fb spd</translation>
    </message>
    <message>
        <source>Bus voltage</source>
        <translation>Bus V</translation>
    </message>
</context>
</TS>
