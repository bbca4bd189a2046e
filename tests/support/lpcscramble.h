#pragma once

#include <QByteArray>
#include <QtGlobal>

// Scrambles a firmware file's plain text as the firmware tool does: each 32-bit little-endian
// word k of the text (the last one cut short) XORed with seed + k * step. The same step undoes
// it, so a test builds its fixture from the plain records it reads.
inline QByteArray lpcScramble(const QByteArray &plain, quint32 seed, quint32 step)
{
    QByteArray out = plain;
    quint32 key = seed;
    for (int at = 0; at < out.size(); at += 4, key += step) {
        for (int i = 0; i < 4 && at + i < out.size(); ++i)
            out[at + i] = char(quint8(out[at + i]) ^ quint8(key >> (8 * i)));
    }
    return out;
}
