#pragma once

#include <QtGlobal>
#include <cstring>

// One entry of the controller simulator's program list: a block as the board keeps it. Byte 0
// is the frame's address byte, byte 1 the frame's length byte (or a sub-block's size), and
// from byte 2 on the block itself, type code first, so the block layouts (S_clinex_t, ...) lie
// over the bytes at their own offsets. The bytes beyond what was received are 0.
struct CPrivodCmd {
    static constexpr int Size = 256;

    unsigned char bytes[Size] = {};

    quint8 length() const { return bytes[1]; }
    quint8 type() const { return bytes[2]; }
    // The block number, bytes 3 to 6.
    qint32 number() const { return int32At(3); }
    void setNumber(qint32 n) { std::memcpy(bytes + 3, &n, sizeof n); }
    quint16 uint16At(int offset) const { return quint16(bytes[offset] | bytes[offset + 1] << 8); }
    qint32 int32At(int offset) const
    {
        qint32 v;
        std::memcpy(&v, bytes + offset, sizeof v);
        return v;
    }
    // The bytes as a block layout; every layout fits in Size.
    template <class T> T *as()
    {
        static_assert(sizeof(T) <= Size, "a block layout fits the entry");
        return reinterpret_cast<T *>(bytes);
    }
    template <class T> const T *as() const
    {
        static_assert(sizeof(T) <= Size, "a block layout fits the entry");
        return reinterpret_cast<const T *>(bytes);
    }
};

static_assert(sizeof(CPrivodCmd) == CPrivodCmd::Size, "a program entry is 256 bytes");
