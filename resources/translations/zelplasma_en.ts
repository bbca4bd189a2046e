<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>ProfileChooseDialog</name>
    <message>
        <source>Available profiles</source>
        <translation>Available profiles</translation>
    </message>
    <message>
        <source>Current profile</source>
        <translation>Current profile</translation>
    </message>
    <message>
        <source>Do you want to set profile</source>
        <translation>Do you want to set profile</translation>
    </message>
    <message>
        <source>as default</source>
        <translation>as default</translation>
    </message>
</context>
<context>
    <name>ZelCNC</name>
    <message>
        <source>Failed to load translator for language:</source>
        <translation>Failed to load translator for language:</translation>
    </message>
</context>
</TS>
