#pragma once

#include <devices/lpc/klpc.h>
#include <support/lpcscramble.h>

#include <QByteArray>

// The test key of the flasher tests; the program's own comes from its build.
constexpr quint32 LpcTestSeed = 0x5EED1234u;
constexpr quint32 LpcTestStep = 0x01020304u;

// One Intel HEX record with its checksum: the two's complement of the byte sum.
inline QByteArray hexRecord(int type, quint16 address, const QByteArray &data)
{
    QByteArray bytes;
    bytes += char(data.size());
    bytes += char(address >> 8);
    bytes += char(address & 0xFF);
    bytes += char(type);
    bytes += data;
    quint8 sum = 0;
    for (char b : bytes)
        sum = quint8(sum + quint8(b));
    bytes += char(quint8(0x100 - sum));
    return ":" + bytes.toHex().toUpper() + "\r\n";
}

inline QByteArray hexBytes(std::initializer_list<int> values)
{
    QByteArray out;
    for (int v : values)
        out += char(v);
    return out;
}

inline QByteArray scrambledForTest(const QByteArray &plain)
{
    KLPC::setScrambleKey(LpcTestSeed, LpcTestStep);
    return lpcScramble(plain, LpcTestSeed, LpcTestStep);
}

// A small image of a board's firmware: a base record, a vector table's first words, the end.
inline QByteArray validTestImage()
{
    return hexRecord(4, 0, hexBytes({0x1A, 0x00}))
        + hexRecord(0, 0x0000, hexBytes({0x00, 0x80, 0x00, 0x10, 0x91, 0x01, 0x00, 0x1A}))
        + hexRecord(1, 0, QByteArray());
}
