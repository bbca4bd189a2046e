<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>ProfileChooseDialog</name>
    <message>
        <source>Available profiles</source>
        <translation>Verfügbare Profile</translation>
    </message>
    <message>
        <source>Current profile</source>
        <translation>Aktuelles Profil</translation>
    </message>
    <message>
        <source>Do you want to set profile</source>
        <translation>Möchten Sie das Profil</translation>
    </message>
    <message>
        <source>as default</source>
        <translation>als Standard festlegen</translation>
    </message>
</context>
<context>
    <name>ZelCNC</name>
    <message>
        <source>Failed to load translator for language:</source>
        <translation>Die Übersetzung konnte nicht geladen werden für die Sprache:</translation>
    </message>
</context>
</TS>
