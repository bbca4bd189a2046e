#pragma once

// What the streaming tests share: blocks of any length for the block list, board packets as
// the link reader hands them on, and a streaming device on a link master whose writer is not
// started, so every frame the device sends stays in the writer's queue for the test to read.
#include "linkrig.h"

#include <motion/cmd2core_t.h>
#include <motion/cmoving.h>
#include <motion/cprivod.h>
#include <motion/cprivodrec.h>
#include <motion/cprogramlist.h>
#include <motion/ctfifo.h>
#include <motion/work_mode_t.h>
#include <support/fakecorebase.h>

#include <QByteArray>
#include <QList>
#include <QStringList>
#include <cstring>

// A block of `count` bytes as the block list holds it (byte 1 the count, byte 2 the type, the
// number at bytes 3-6 written on append), the payload after the number filled with 0x5A.
class SizedBlock : public CPrivodRec
{
public:
    SizedBlock(int count, int type, int steps = 100, int nc = 0, int line = 0)
    {
        std::memset(m_bytes, 0x5A, sizeof m_bytes);
        m_bytes[0] = 0;
        m_bytes[1] = static_cast<unsigned char>(count);
        m_bytes[2] = static_cast<unsigned char>(type);
        DriveCmd = static_cast<quint8>(type);
        nstep = steps;
        numNC = nc;
        srcLine = line;
    }
    unsigned char *GetBuffer() override { return m_bytes; }

private:
    unsigned char m_bytes[256];
};

inline QByteArray le32(qint32 v)
{
    QByteArray b(4, '\0');
    std::memcpy(b.data(), &v, 4);
    return b;
}

// A packet as dispatched: address 0x82, the payload, then the sequence byte, two CRC bytes and
// two spare bytes (count = L + 5).
inline QByteArray dispatched(const QByteArray &payload)
{
    return char(0x82) + payload + QByteArray(5, char(0xEE));
}

// A status without axes; a '9' one has its stamp 0 and no axis from 8 on.
inline QByteArray statusPacket(int fill, int read, int work, int state, char type = '6')
{
    const QByteArray extended = type == '9' ? QByteArray(4, '\0') : QByteArray();
    return dispatched(QByteArray(1, type) + bytes({fill & 0xFF, (fill >> 8) & 0xFF}) + le32(read) +
                      le32(work) + bytes({state, 0, 0}) + extended);
}

inline QByteArray ackPacket(int fill, int read, int work)
{
    return dispatched(QByteArray("C") + bytes({fill & 0xFF, (fill >> 8) & 0xFF}) + le32(read) +
                      le32(work));
}

inline QByteArray alarmPacket(char letter, qint32 value)
{
    return dispatched(QByteArray("T") + letter + le32(value));
}

// The coordinator as the streaming device sees it, configured and idle, with the events it
// hears kept in order, named as the operations are; ProcessStop with its reason in parentheses
// ("ProcessStop(14)").
class RecordingMoving : public CMoving
{
public:
    RecordingMoving() : CMoving(CMoving::ModeSimulator) { coreState = StateIdle; }

    void DeviceUpEvent() override
    {
        events << QStringLiteral("DeviceUpEvent");
        CMoving::DeviceUpEvent();
    }
    void DeviceDownEventReal() override
    {
        events << QStringLiteral("DeviceDownEventReal");
        CMoving::DeviceDownEventReal();
    }
    void ControllerStarted() override
    {
        events << QStringLiteral("ControllerStarted");
        CMoving::ControllerStarted();
    }
    void PrivodOff() override
    {
        events << QStringLiteral("PrivodOff");
        CMoving::PrivodOff();
    }
    void ProcessStop(int reason) override
    {
        events << QStringLiteral("ProcessStop(%1)").arg(reason);
        CMoving::ProcessStop(reason);
    }

    QStringList events;
};

// The records of code `num` in FromCore, taken off the queue with all the others.
struct CoreRecords {
    QList<QByteArray> progress; // data bytes 0-11 of each record 50
    int packets = 0;            // records 0x800B
    int others = 0;
};

inline CoreRecords drainFromCore()
{
    CoreRecords out;
    while (cmd2core_t *r = FromCore.takeFirst()) {
        if (r->num == C_progress)
            out.progress << QByteArray(reinterpret_cast<const char *>(r->data), 12);
        else if (r->num == C_board_packet)
            ++out.packets;
        else
            ++out.others;
        delete r;
    }
    return out;
}

inline QByteArray progress(qint32 numNC, qint32 srcLine, bool readZero)
{
    return le32(numNC) + le32(srcLine) + le32(readZero ? 1 : 0);
}

// The link configuration (window 2048, no end-of-program command), the block list and the
// queues of a test, cleared before and after it.
struct StreamingScope {
    StreamingScope() : savedMode(WorkMode)
    {
        WorkMode.setDefaults();
        clear();
    }
    ~StreamingScope()
    {
        clear();
        WorkMode = savedMode;
    }
    static void clear()
    {
        ProgramList.clearAll(false);
        ProgramList.compiling = false;
        ProgramList.holdBack = 0;
        sendn = 0;
        FromCore.clear();
        ToCompiler.clear();
    }

    work_mode_t savedMode;
};

// A device on an idle link master with the coordinator stand-in installed, the block list, the
// queues and the link configuration cleared (window 2048, no end-of-program command).
struct StreamingRig {
    using Scope = StreamingScope;

    StreamingRig() : master(0), scope(&core)
    {
        Moving = &moving;
        device = std::make_unique<CPrivod>(&master);
        FromCore.clear();
    }
    ~StreamingRig()
    {
        device.reset();
        Moving = nullptr;
    }

    // Appends `n` blocks of `count` bytes.
    void addBlocks(int n, int count, int type = 18, int steps = 100)
    {
        for (int i = 0; i < n; ++i)
            ProgramList.append(new SizedBlock(count, type, steps, 100 + ProgramList.nextNumber(),
                                              10 + ProgramList.nextNumber()));
    }
    void dispatch(const QByteArray &packet)
    {
        QByteArray copy = packet;
        device->Dispatcher(reinterpret_cast<unsigned char *>(copy.data()), unsigned(copy.size()));
    }
    // The payloads the device handed to the link since the last call, oldest first.
    QList<QByteArray> sent()
    {
        QList<QByteArray> out;
        while (cmd_struct *e = master.writer->queue.takeFirst(cmd_struct::FrameSize)) {
            const int l = e->frame[2];
            out << QByteArray(reinterpret_cast<const char *>(e->frame + 3), l - 1);
            delete e;
        }
        return out;
    }
    // The block numbers among `payloads` (those of blocks of type `type`).
    static QList<int> blockNumbers(const QList<QByteArray> &payloads, int type = 18)
    {
        QList<int> out;
        for (const QByteArray &p : payloads)
            if (p.size() >= 5 && quint8(p[0]) == type) {
                qint32 n;
                std::memcpy(&n, p.constData() + 1, 4);
                out << n;
            }
        return out;
    }
    // GoProgram, then the board's first status (fill 0, numbers 0, ready): the device sends
    // what the window takes and starts the board. The frames are left for the test.
    void startStreaming(int fill = 0)
    {
        device->GoProgram();
        dispatch(statusPacket(fill, 0, 0, 3));
    }

    StreamingScope streaming;
    CCommon_Master master;
    FakeCoreBase core;
    ScopedCoreObject scope;
    RecordingMoving moving;
    std::unique_ptr<CPrivod> device;
};
