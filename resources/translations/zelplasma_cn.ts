<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>ProfileChooseDialog</name>
    <message>
        <source>Available profiles</source>
        <translation>可用配置文件</translation>
    </message>
    <message>
        <source>Current profile</source>
        <translation>当前配置文件</translation>
    </message>
    <message>
        <source>Do you want to set profile</source>
        <translation>是否将配置文件</translation>
    </message>
    <message>
        <source>as default</source>
        <translation>设为默认</translation>
    </message>
</context>
<context>
    <name>ZelCNC</name>
    <message>
        <source>Failed to load translator for language:</source>
        <translation>无法加载以下语言的翻译:</translation>
    </message>
</context>
</TS>
