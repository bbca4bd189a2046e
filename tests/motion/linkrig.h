#pragma once

// What the link tests share: a recording device, the fake board on the loopback address,
// hand-made frames, and a link master aimed at the fake board.
#include <motion/ccommon_master.h>
#include <motion/cdevice.h>
#include <motion/cread_master.h>
#include <motion/crudp_master.h>
#include <motion/cwrite_master.h>
#include <motion/linkframe.h>
#include <motion/work_mode_t.h>
#include <support/boardframe.h>
#include <support/bytes.h>
#include <support/fakeboard.h>
#include <support/freeport.h>

#include <QByteArray>
#include <QElapsedTimer>
#include <QList>
#include <QUdpSocket>
#include <QVector>
#include <QtTest>
#include <functional>

// Records what the reader hands a device: each packet (its `count` bytes) and each carrier
// event with the time it came, ms on its own clock.
class RecordingDevice : public CDevice
{
public:
    explicit RecordingDevice(CCommon_Master *master) : CDevice(master) { clock.start(); }

    void Dispatcher(unsigned char *packet, unsigned int count) override
    {
        packets.append(QByteArray(reinterpret_cast<const char *>(packet), int(count)));
    }
    void CarrierRestrored() override { record("restored"); }
    void DeviceUpEvent() override { record("up"); }
    void DeviceDownEventReal() override { record("down"); }

    int events(const QString &name) const { return eventNames.count(name); }

    QList<QByteArray> packets;
    QStringList eventNames;
    QVector<qint64> eventTimes;
    QElapsedTimer clock;

private:
    void record(const QString &name)
    {
        eventNames << name;
        eventTimes << clock.elapsed();
    }
};

// A long frame as a board sends it: address 0x82 (or `address`), the payload, the sequence
// number and the CRC, by the fake board's own codec.
inline QByteArray boardFrame(const QByteArray &payload, int sequence, unsigned char address = 0x82)
{
    BoardFrame f = BoardFrame::longFrame(payload, sequence, address & LinkRestartFlag);
    f.address = address & LinkAddressMask;
    return f.encoded();
}

// A link master in mode 0 with a recording device, aimed at the fake board on 127.0.0.1; its
// binds take ports the system picks. `startReader` runs the reader alone: the writer thread
// stays idle, so a test drives the writer's turns itself.
struct LinkRig {
    LinkRig() : master(0), device(&master)
    {
        CRUDP_Master::MasterPort = 0;
        work_mode_t mode{};
        mode.setDefaults();
        work_mode_t::setText(mode.ipAddress, QStringLiteral("127.0.0.1"));
        mode.udpPort = board.port();
        master.SetDevice(&device);
        master.SetConfig(&mode);
    }
    ~LinkRig() { master.stop(); }

    void startReader() { master.reader->StartProcess(); }
    // For a test of the port numbers: `open` binds the reader (start(), startReader()) with
    // MasterPort at the first of `count` free ports, kept in firstPort; a second run of ports
    // is tried when the first was taken before the bind.
    bool openFromFreePorts(int count, const std::function<void()> &open)
    {
        return bindOnFreePort(
            [&](quint16 base) {
                CRUDP_Master::MasterPort = base;
                firstPort = base;
                open();
                return master.reader->isOpen;
            },
            count, QHostAddress(QHostAddress::AnyIPv4));
    }
    // The writer's poll: its first complete datagram lets the reader dispatch.
    void poll() { master.writer->MakeShortPoll(LinkDeviceAddress); }
    quint16 localPort() const
    {
        return master.reader->socket ? master.reader->socket->localPort() : 0;
    }
    void boardSends(const QByteArray &datagram) { QVERIFY(board.sendTo(datagram, localPort())); }
    CRead_Master *reader() { return master.reader; }
    CWrite_Master *writer() { return master.writer; }

    FakeBoard board;
    CCommon_Master master;
    RecordingDevice device;
    // The first port of openFromFreePorts.
    quint16 firstPort = 0;
};
