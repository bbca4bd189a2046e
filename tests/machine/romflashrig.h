#pragma once

// The PLC image's flash by hand: a PLC builder that answers as told, the single shots fired as
// their timeout would, the blocks sent, and the boards' checksum worked step by step (the
// CRC-16/XMODEM is BoardFrame::crc16's, bit by bit).
#include <support/devicerig.h>

#include <machine/kplcbuilderbase.h>
#include <support/boardframe.h>

#include <QByteArray>
#include <QFile>
#include <QMetaObject>
#include <QTimer>
#include <functional>

// Installed as PLCBuilder while it lives (made after the core object, whose constructor sets
// PLCBuilder): each build-all is counted, runs `build` (when set) and answers `succeeds`.
class FakePLCBuilder : public KPLCBuilderBase
{
public:
    FakePLCBuilder() : m_previous(PLCBuilder) { PLCBuilder = this; }
    ~FakePLCBuilder() override { PLCBuilder = m_previous; }
    bool buildHardPLCShadow() override
    {
        ++builds;
        if (build)
            build();
        return succeeds;
    }
    void updatePins() override {}

    bool succeeds = true;
    int builds = 0;
    std::function<void()> build;

private:
    KPLCBuilderBase *m_previous;
};

// An armed single shot made to time out now, through its own signal: false when it was not
// armed.
inline bool fireTimer(QTimer *timer)
{
    if (!timer->isActive())
        return false;
    timer->stop();
    return QMetaObject::invokeMethod(timer, "timeout");
}

// Device command 62 (the image's blocks and the end marker) as sector, byte count and bytes.
struct RomWrite {
    int sector = 0;
    int count = 0;
    QByteArray bytes;
    bool isEnd() const { return sector == 0xFFFF && count == 0 && bytes.isEmpty(); }
};

inline QList<RomWrite> romWrites(const QList<DeviceCommand> &commands)
{
    QList<RomWrite> out;
    for (const DeviceCommand &c : commands) {
        if (c.command != 62 || c.payload.size() < 4)
            continue;
        out << RomWrite{word(c.payload, 0), word(c.payload, 2), c.payload.mid(4)};
    }
    return out;
}

// The boards' own checksum, step by step as its description goes.
inline quint16 boardChecksum(const QByteArray &bytes)
{
    quint32 crc = 0;
    for (char c : bytes) {
        const quint32 a = quint8(c) ^ ((crc >> 8) & 0xFF);
        const quint32 b = (a ^ (a >> 4)) & 0xFF;
        crc = (((b >> 3) ^ (b << 4) ^ crc) << 8) | ((b << 5) ^ b);
    }
    return quint16(crc);
}

inline QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
