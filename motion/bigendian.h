#pragma once

#include <QtGlobal>

// The few wide fields of the controller blocks that the board reads most significant byte first
// (the 48-bit and 40-bit velocity terms, the wide arc's angle terms). Everything else in the
// block bytes is little-endian and read straight from the packed layouts.

// The `width` bytes (1 to 8) at `bytes` as an unsigned number, most significant first.
inline quint64 readBigEndian(const quint8 *bytes, int width)
{
    quint64 value = 0;
    for (int i = 0; i < width; ++i)
        value = (value << 8) | bytes[i];
    return value;
}

// Writes the low `width` bytes of `value`, most significant first.
inline void writeBigEndian(quint8 *bytes, int width, quint64 value)
{
    for (int i = width - 1; i >= 0; --i) {
        bytes[i] = quint8(value);
        value >>= 8;
    }
}

// The low `bits` bits of `value` as a two's-complement number.
inline qint64 signExtend(quint64 value, int bits)
{
    const quint64 sign = quint64(1) << (bits - 1);
    value &= (sign << 1) - 1;
    return qint64(value ^ sign) - qint64(sign);
}
