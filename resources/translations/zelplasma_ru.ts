<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU">
<context>
    <name>ProfileChooseDialog</name>
    <message>
        <source>Available profiles</source>
        <translation>Доступные профили</translation>
    </message>
    <message>
        <source>Current profile</source>
        <translation>Текущий профиль</translation>
    </message>
    <message>
        <source>Do you want to set profile</source>
        <translation>Вы хотите установить профиль</translation>
    </message>
    <message>
        <source>as default</source>
        <translation>по умолчанию</translation>
    </message>
</context>
<context>
    <name>ZelCNC</name>
    <message>
        <source>Failed to load translator for language:</source>
        <translation>Не удалось загрузить перевод для языка:</translation>
    </message>
</context>
</TS>
