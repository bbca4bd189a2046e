#pragma once

#include <motion/bigendian.h>

#include <QtGlobal>

// The little-endian integer fields of the technology payloads (the low 2, 3 or 4 bytes of a
// value) and their 48-bit fixed-point fields, which go most significant byte first.

inline void putField(quint8 *bytes, int width, qint64 value)
{
    for (int i = 0; i < width; ++i)
        bytes[i] = quint8(quint64(value) >> (8 * i));
}

inline void putField16(quint8 *bytes, qint64 value)
{
    putField(bytes, 2, value);
}
inline void putField24(quint8 *bytes, qint64 value)
{
    putField(bytes, 3, value);
}
inline void putField32(quint8 *bytes, qint64 value)
{
    putField(bytes, 4, value);
}
inline void putField48(quint8 *bytes, qint64 value)
{
    writeBigEndian(bytes, 6, quint64(value));
}
