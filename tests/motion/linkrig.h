#pragma once

// What the link tests share: a recording device, a scripted board (a UDP socket of the test on
// the loopback address), local port bases probed free, hand-made frames, and a link master
// aimed at the scripted board.
#include <motion/ccommon_master.h>
#include <motion/cdevice.h>
#include <motion/cread_master.h>
#include <motion/crudp_master.h>
#include <motion/cwrite_master.h>
#include <motion/linkframe.h>
#include <motion/work_mode_t.h>

#include <QByteArray>
#include <QElapsedTimer>
#include <QList>
#include <QUdpSocket>
#include <QVector>
#include <QtTest>
#include <memory>
#include <vector>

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

// A board played by the test: a socket on `address`, any free port, keeping what it receives.
class ScriptedBoard
{
public:
    explicit ScriptedBoard(const QHostAddress &address = QHostAddress::LocalHost)
    {
        bound = socket.bind(address, 0);
        QObject::connect(&socket, &QUdpSocket::readyRead, [this] {
            while (socket.hasPendingDatagrams()) {
                QByteArray d(int(socket.pendingDatagramSize()), '\0');
                QHostAddress from;
                quint16 fromPort = 0;
                socket.readDatagram(d.data(), d.size(), &from, &fromPort);
                received.append(d);
                senderPorts.append(fromPort);
            }
        });
    }

    quint16 port() const { return socket.localPort(); }
    void send(const QByteArray &datagram, quint16 toPort)
    {
        QCOMPARE(socket.writeDatagram(datagram, QHostAddress::LocalHost, toPort),
                 qint64(datagram.size()));
    }

    QUdpSocket socket;
    bool bound = false;
    QList<QByteArray> received;
    QList<quint16> senderPorts;
};

// A first local port for `count` consecutive binds of the link masters, each of them free just
// now: the system picks a free port and the ones after it are tried. Parallel runs of the
// suites then take ports of their own.
inline quint16 freePortBase(int count)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::vector<std::unique_ptr<QUdpSocket>> probes;
        probes.push_back(std::make_unique<QUdpSocket>());
        if (!probes[0]->bind(QHostAddress(QHostAddress::AnyIPv4), 0))
            continue;
        const quint16 base = probes[0]->localPort();
        if (int(base) + count > 65535)
            continue;
        bool free = true;
        for (int i = 1; i < count && free; ++i) {
            probes.push_back(std::make_unique<QUdpSocket>());
            free = probes.back()->bind(QHostAddress(QHostAddress::AnyIPv4), quint16(base + i));
        }
        if (free)
            return base;
    }
    qWarning() << "no free local ports found";
    return 0;
}

// A long frame as a board sends it: address 0x82 (or `address`), the payload, the sequence
// number and the CRC.
inline QByteArray boardFrame(const QByteArray &payload, int sequence, unsigned char address = 0x82)
{
    QByteArray f(payload.size() + 6, '\0');
    unsigned char *p = reinterpret_cast<unsigned char *>(f.data());
    p[1] = address;
    p[2] = static_cast<unsigned char>(payload.size() + 1);
    memcpy(p + 3, payload.constData(), size_t(payload.size()));
    const bool restart = address & LinkRestartFlag;
    completeLinkFrame(p, payload.size() + 3, restart, sequence);
    return f;
}

inline QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray a;
    for (int v : values)
        a.append(char(v));
    return a;
}

// A link master in mode 0 with a recording device, aimed at a scripted board on 127.0.0.1,
// binding from a free port base. `startReader` runs the reader alone: the writer thread stays
// idle, so a test drives the writer's turns itself.
struct LinkRig {
    explicit LinkRig(int ports = 1) : master(0), device(&master)
    {
        CRUDP_Master::MasterPort = freePortBase(ports);
        firstPort = CRUDP_Master::MasterPort;
        work_mode_t mode{};
        mode.setDefaults();
        work_mode_t::setText(mode.ipAddress, QStringLiteral("127.0.0.1"));
        mode.udpPort = board.port();
        master.SetDevice(&device);
        master.SetConfig(&mode);
    }
    ~LinkRig() { master.stop(); }

    void startReader() { master.reader->StartProcess(); }
    // The writer's poll: its first complete datagram lets the reader dispatch.
    void poll() { master.writer->MakeShortPoll(LinkDeviceAddress); }
    quint16 localPort() const
    {
        return master.reader->socket ? master.reader->socket->localPort() : 0;
    }
    void boardSends(const QByteArray &datagram) { board.send(datagram, localPort()); }
    CRead_Master *reader() { return master.reader; }
    CWrite_Master *writer() { return master.writer; }

    ScriptedBoard board;
    CCommon_Master master;
    RecordingDevice device;
    quint16 firstPort = 0;
};
