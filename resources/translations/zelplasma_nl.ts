<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="nl_NL">
<context>
    <name>ProfileChooseDialog</name>
    <message>
        <source>Available profiles</source>
        <translation>Beschikbare profielen</translation>
    </message>
    <message>
        <source>Current profile</source>
        <translation>Huidig profiel</translation>
    </message>
    <message>
        <source>Do you want to set profile</source>
        <translation>Wilt u profiel</translation>
    </message>
    <message>
        <source>as default</source>
        <translation>als standaard instellen</translation>
    </message>
</context>
<context>
    <name>ZelCNC</name>
    <message>
        <source>Failed to load translator for language:</source>
        <translation>Kan de vertaling niet laden voor de taal:</translation>
    </message>
</context>
</TS>
