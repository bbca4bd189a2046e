<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ko_KR">
<context>
    <name>ProfileChooseDialog</name>
    <message>
        <source>Available profiles</source>
        <translation>사용 가능한 프로필</translation>
    </message>
    <message>
        <source>Current profile</source>
        <translation>현재 프로필</translation>
    </message>
    <message>
        <source>Do you want to set profile</source>
        <translation>프로필</translation>
    </message>
    <message>
        <source>as default</source>
        <translation>을(를) 기본값으로 설정하시겠습니까</translation>
    </message>
</context>
<context>
    <name>ZelCNC</name>
    <message>
        <source>Failed to load translator for language:</source>
        <translation>언어 번역을 불러오지 못했습니다:</translation>
    </message>
</context>
</TS>
