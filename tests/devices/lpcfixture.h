#pragma once

#include <devices/lpc/klpc.h>
#include <support/ispchippeer.h>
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

// An image's bytes as Intel HEX from address on: 32-byte data records, an extended linear
// address record before the first and at every 64 KiB boundary.
inline QByteArray hexImage(const QByteArray &bytes, quint32 address)
{
    QByteArray text;
    quint32 upper = 0xFFFFFFFFu;
    for (int at = 0; at < bytes.size(); at += 32) {
        const quint32 where = address + quint32(at);
        if (where >> 16 != upper) {
            upper = where >> 16;
            text += hexRecord(4, 0, hexBytes({int(upper >> 8), int(upper & 0xFF)}));
        }
        text += hexRecord(0, quint16(where & 0xFFFF), bytes.mid(at, 32));
    }
    return text + hexRecord(1, 0, QByteArray());
}

// An LPC4357 as the boot loader identifies it (second word 0): 8 sectors of 8 KiB and 7 of
// 64 KiB at 0x1A000000, 512 KiB of RAM at 0x10000000.
inline void lpc4357Chip(IspChipPeer &peer)
{
    peer.setPartId(0xA001C830u, 0);
    QVector<quint32> sectors(8, 8192);
    sectors += QVector<quint32>(7, 65536);
    peer.setMemory(0x1A000000u, sectors, 0x10000000u, 512 * 1024);
}
