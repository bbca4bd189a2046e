<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="vi_VN">
<context>
    <name>ProfileChooseDialog</name>
    <message>
        <source>Available profiles</source>
        <translation>Hồ sơ có sẵn</translation>
    </message>
    <message>
        <source>Current profile</source>
        <translation>Hồ sơ hiện tại</translation>
    </message>
    <message>
        <source>Do you want to set profile</source>
        <translation>Bạn có muốn đặt hồ sơ</translation>
    </message>
    <message>
        <source>as default</source>
        <translation>làm mặc định</translation>
    </message>
</context>
<context>
    <name>ZelCNC</name>
    <message>
        <source>Failed to load translator for language:</source>
        <translation>Không tải được bản dịch cho ngôn ngữ:</translation>
    </message>
</context>
</TS>
