<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="pl_PL">
<context>
    <name>ProfileChooseDialog</name>
    <message>
        <source>Available profiles</source>
        <translation>Dostępne profile</translation>
    </message>
    <message>
        <source>Current profile</source>
        <translation>Bieżący profil</translation>
    </message>
    <message>
        <source>Do you want to set profile</source>
        <translation>Czy ustawić profil</translation>
    </message>
    <message>
        <source>as default</source>
        <translation>jako domyślny</translation>
    </message>
</context>
<context>
    <name>ZelCNC</name>
    <message>
        <source>Failed to load translator for language:</source>
        <translation>Nie udało się wczytać tłumaczenia dla języka:</translation>
    </message>
</context>
</TS>
