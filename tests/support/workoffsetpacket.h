#pragma once

#include <QByteArray>
#include <QVector>

// The board's work-offset message, from the type letter on, laid out by hand (its own
// little-endian writer, sharing no code with the reader):
//   'W', n, n work offsets (steps, signed 32 bits), n tool offsets, then optionally the
//   marker 'U', the active coordinate system and the active tool.
struct WorkOffsetPacket {
    QVector<qint32> work;
    QVector<qint32> tool; // missing entries are 0
    bool marker = false;
    int system = 0;
    int toolNumber = 0;
    // The count byte; -1 takes the number of work offsets.
    int count = -1;

    static void put32(QByteArray &bytes, qint32 value)
    {
        const quint32 v = quint32(value);
        bytes += char(v & 0xFF);
        bytes += char((v >> 8) & 0xFF);
        bytes += char((v >> 16) & 0xFF);
        bytes += char((v >> 24) & 0xFF);
    }

    QByteArray packet() const
    {
        QByteArray bytes;
        bytes += 'W';
        bytes += char(count >= 0 ? count : work.size());
        for (qint32 w : work)
            put32(bytes, w);
        for (int i = 0; i < work.size(); ++i)
            put32(bytes, tool.value(i));
        if (marker) {
            bytes += 'U';
            bytes += char(system);
            bytes += char(toolNumber);
        }
        return bytes;
    }
};
