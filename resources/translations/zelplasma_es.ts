<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es_ES">
<context>
    <name>ProfileChooseDialog</name>
    <message>
        <source>Available profiles</source>
        <translation>Perfiles disponibles</translation>
    </message>
    <message>
        <source>Current profile</source>
        <translation>Perfil actual</translation>
    </message>
    <message>
        <source>Do you want to set profile</source>
        <translation>¿Desea establecer el perfil</translation>
    </message>
    <message>
        <source>as default</source>
        <translation>como predeterminado</translation>
    </message>
</context>
<context>
    <name>ZelCNC</name>
    <message>
        <source>Failed to load translator for language:</source>
        <translation>No se pudo cargar la traducción del idioma:</translation>
    </message>
</context>
</TS>
