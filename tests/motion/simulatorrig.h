#pragma once

// What the simulator tests share: hand-made controller blocks and host frames, the answers the
// simulator queued (checked and unframed), and a simulator with a host socket on 127.0.0.1.
#include "linkrig.h"

#include <core/crc.h>
#include <motion/cprivodsimulator.h>
#include <motion/linear_t.h>

#include <QByteArray>
#include <QUdpSocket>
#include <QtTest>
#include <memory>

// Block bytes as the block list holds them: byte 0 free, byte 1 the block's length, byte 2
// its type, bytes 3-6 its number.
inline QByteArray blockHeader(int type, int number, int length)
{
    QByteArray b(length, '\0');
    b[1] = char(length);
    b[2] = char(type);
    memcpy(b.data() + 3, &number, 4);
    return b;
}

inline void putUint16(QByteArray &b, int offset, int value)
{
    b[offset] = char(value & 0xFF);
    b[offset + 1] = char((value >> 8) & 0xFF);
}

// A line (type 18) of `nstep` steps moving the axes of `mask`, each with start velocity
// velocity[k] whole steps per step and no increment.
inline QByteArray lineBlock(int number, int nstep, unsigned char mask,
                            std::initializer_list<qint64> velocities, int type = 18)
{
    const int n = int(velocities.size());
    QByteArray b = blockHeader(type, number, 10 + 11 * n);
    putUint16(b, 7, nstep);
    b[9] = char(mask);
    int k = 0;
    for (qint64 v : velocities) {
        linear_t record{};
        record.setVelocity(v << 32);
        record.setIncrement(0);
        memcpy(b.data() + 10 + 11 * k, &record, sizeof record);
        ++k;
    }
    return b;
}

// A technology block (type 116, or 102 on the fly) with its code.
inline QByteArray techBlock(int number, int code, int type = 116)
{
    QByteArray b = blockHeader(type, number, 29);
    putUint16(b, 11, code);
    return b;
}

// A block as the host streams it: its payload (the block from its type byte on) in one frame.
inline QByteArray blockFrame(const QByteArray &block, int sequence = 1)
{
    return boardFrame(block.mid(2), sequence);
}

// A device command: the payload alone in one frame.
inline QByteArray commandFrame(const QByteArray &payload, int sequence = 1)
{
    return boardFrame(payload, sequence);
}

// A glue container carrying the blocks, each from its type byte on.
inline QByteArray glueFrame(const QList<QByteArray> &blocks, int sequence = 1)
{
    QByteArray payload = bytes({32, int(blocks.size())});
    for (const QByteArray &b : blocks)
        payload += b.mid(2);
    return boardFrame(payload, sequence);
}

inline qint32 int32At(const QByteArray &b, int offset)
{
    qint32 v = 0;
    memcpy(&v, b.constData() + offset, 4);
    return v;
}

inline int uint16At(const QByteArray &b, int offset)
{
    return quint8(b[offset]) | quint8(b[offset + 1]) << 8;
}

// One answer as the host's link reader sees it: a checked frame turned back into its record
// (byte 0 the address 2, byte 1 the type), or the two bytes of the short answer.
inline QByteArray unframe(const QByteArray &frame)
{
    if (frame.size() == 2)
        return frame;
    const unsigned char *f = reinterpret_cast<const unsigned char *>(frame.constData());
    const int n = frame.size() - 4;
    if (n < 1 || f[0] != (0xB0 | sindrome[f[1]]) || f[2] != n - 1)
        return QByteArray("bad frame");
    const unsigned short crc = crc16(f + 2, n);
    if ((f[n + 2] | f[n + 3] << 8) != crc)
        return QByteArray("bad crc");
    QByteArray record(1, char(f[1] & 0x7F));
    record += frame.mid(3, n - 1);
    return record;
}

// CPrivodSimulator::SimulatorPort set for a scope and put back after it, so that no test
// leaves it moved for the next one.
class ScopedSimulatorPort
{
public:
    explicit ScopedSimulatorPort(quint16 port) : m_saved(CPrivodSimulator::SimulatorPort)
    {
        CPrivodSimulator::SimulatorPort = port;
    }
    ~ScopedSimulatorPort() { CPrivodSimulator::SimulatorPort = m_saved; }
    ScopedSimulatorPort(const ScopedSimulatorPort &) = delete;
    ScopedSimulatorPort &operator=(const ScopedSimulatorPort &) = delete;

private:
    quint16 m_saved;
};

// A simulator and a host socket on 127.0.0.1, each on a port the system picks. The tests feed
// datagrams straight to ReceiveDatagram (as coming from the host socket) or send them over
// UDP, take the queued answers, and drive the ticks themselves unless a test keeps the 64 ms
// timer.
struct SimulatorRig {
    explicit SimulatorRig(int fileMode = 0)
    {
        sim = std::make_unique<CPrivodSimulator>(fileMode);
        hostBound = host.bind(QHostAddress(QHostAddress::LocalHost), 0);
        QObject::connect(&host, &QUdpSocket::readyRead, [this] {
            while (host.hasPendingDatagrams()) {
                QByteArray d(int(host.pendingDatagramSize()), '\0');
                host.readDatagram(d.data(), d.size());
                received.append(d);
            }
        });
    }

    // A datagram from the host, taken at once.
    void receive(const QByteArray &datagram)
    {
        sim->ReceiveDatagram(reinterpret_cast<const unsigned char *>(datagram.constData()),
                             datagram.size(), QHostAddress::LocalHost, host.localPort());
    }
    // The first datagram of a link (a poll) followed by the tick that leaves the reset mode:
    // the simulator is idle, its timer too slow to fire during a test.
    void startIdle()
    {
        sim->SetProcessingTime(3600 * 1000);
        receive(bytes({0xB3, 0x02}));
        sim->slotSendData();
    }
    // The queued answers, unframed, oldest first, without the sequence byte at the end of
    // every framed record, which goes to `sequences`; the queue is left empty.
    QList<QByteArray> answers()
    {
        QList<QByteArray> out;
        while (cmd_struct *e = sim->answerQueue.takeFirst(cmd_struct::FrameSize)) {
            QByteArray record =
                unframe(QByteArray(reinterpret_cast<const char *>(e->frame), e->size));
            if (e->size > 2) {
                sequences << int(quint8(record.back()));
                record.chop(1);
            }
            out << record;
            delete e;
        }
        return out;
    }
    // Streams the blocks, one frame each, and forgets their acknowledges.
    void stream(const QList<QByteArray> &blocks)
    {
        for (const QByteArray &b : blocks)
            receive(blockFrame(b));
        answers();
    }
    void start()
    {
        receive(commandFrame(bytes({4})));
        answers();
    }
    void udpSend(const QByteArray &datagram)
    {
        QCOMPARE(host.writeDatagram(datagram, QHostAddress::LocalHost, sim->localPort()),
                 qint64(datagram.size()));
    }

    ScopedSimulatorPort port{0};
    std::unique_ptr<CPrivodSimulator> sim;
    QUdpSocket host;
    bool hostBound = false;
    QList<QByteArray> received;
    QList<int> sequences;
};
