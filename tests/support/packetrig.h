#pragma once

// Board packets as the core object's drain hands them on, for the tests of the packet routing
// and the main loop.
#include <machine/zelcnc.h>

#include <QByteArray>
#include <cstring>
#include <vector>

// A frame as the streaming device forwards it: address, letter, payload, sequence byte, two
// check bytes and two spare bytes.
inline QByteArray frame(char letter, const QByteArray &payload, int sequence = 0)
{
    QByteArray p;
    p += char(0x82);
    p += letter;
    p += payload;
    p += char(sequence);
    p += QByteArray(4, 0);
    return p;
}

// An 'H' packet of zeros as long as the record of firmware before 17.01 (80 bytes from the
// address byte): traffic that the status reader takes whole.
inline QByteArray statusRecordFrame(int sequence = 0)
{
    return frame('H', QByteArray(78, 0), sequence);
}

inline QByteArray le32(qint32 v)
{
    QByteArray b(4, 0);
    std::memcpy(b.data(), &v, 4);
    return b;
}

// A status packet with no axes: fill, read and work numbers, state, tick, axis mask.
inline QByteArray statusPacket(int state, int sequence = 0)
{
    return frame('6', QByteArray(2, 0) + le32(0) + le32(0) + char(state) + char(1) + char(0),
                 sequence);
}

// A version packet: two bytes, minor, major, then the 12-byte board name.
inline QByteArray versionPacket(int major, int minor, const QByteArray &name)
{
    QByteArray payload(2, 0);
    payload += char(minor);
    payload += char(major);
    payload += name.left(12).leftJustified(12, '\0');
    return frame('v', payload);
}

// Hands `p` as its board record, the record's data in a buffer of exactly its size.
inline void hand(ZelCNC &cnc, const QByteArray &p)
{
    std::vector<unsigned char> data(size_t(p.size()) + 1);
    data[0] = quint8(p.size());
    std::memcpy(data.data() + 1, p.constData(), size_t(p.size()));
    cnc.unknownData(data.data(), int(data.size()) + 4);
}
