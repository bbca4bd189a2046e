// The core object's side of the link to the motion core: the link configuration it answers
// core record 8 with, device commands, the poll and no-traffic timers, and the board packets
// it hands to the position feedback.
#include <support/corethreads.h>

#include <machine/zelcnc.h>
#include <motion/ccommon_master.h>
#include <motion/ccompiler.h>
#include <motion/cmd2core_t.h>
#include <motion/cmd_struct.h>
#include <motion/cmoving.h>
#include <motion/cprivodrec.h>
#include <motion/cprivodsimulator.h>
#include <motion/cread_master.h>
#include <motion/crudp_master.h>
#include <motion/ctfifo.h>
#include <motion/cwrite_master.h>
#include <motion/devdrive.h>
#include <motion/work_mode_t.h>
#include <support/fakeboard.h>
#include <support/logcapture.h>
#include <support/zeltestregistry.h>

#include <QUdpSocket>
#include <QtTest>
#include <memory>
#include <vector>

using Packet = std::vector<unsigned char>;

static void putInt32(Packet &p, qint32 v)
{
    for (int i = 0; i < 4; ++i)
        p.push_back(static_cast<unsigned char>(quint32(v) >> (8 * i)));
}

// A board packet as the streaming device forwards it: address, letter, fill, read and work
// numbers, then `tail`, the sequence byte, two CRC bytes and two spare bytes.
static Packet boardPacket(char type, int read, int work, const Packet &tail, int sequence)
{
    Packet p{0x82, quint8(type), 100, 0};
    putInt32(p, read);
    putInt32(p, work);
    p.insert(p.end(), tail.begin(), tail.end());
    p.push_back(quint8(sequence));
    p.insert(p.end(), 4, 0);
    return p;
}

// A status packet: state, tick, no axes.
static Packet linkStatusPacket(int state, int tick, int sequence, char type = '6')
{
    Packet tail{quint8(state), quint8(tick), 0};
    if (type == '9')
        tail.insert(tail.end(), {0, 0, quint8(tick), 0});
    return boardPacket(type, 0, 0, tail, sequence);
}

// Board record 0x800B of `p`, handed to the core object as its drain does.
static void handLink(ZelCNC &cnc, const Packet &p)
{
    std::unique_ptr<cmd2core_t> r(cmd2core_t::newBoardPacket(p.data(), int(p.size())));
    QVERIFY(r);
    cnc.unknownData(r->data, r->length);
}

// The coordinator of a test, installed as `Moving` and stopped however the test ends.
struct ScopedMoving {
    explicit ScopedMoving(int mode) : moving(mode)
    {
        Moving = &moving;
        moving.CreateObjects();
    }
    ~ScopedMoving()
    {
        moving.Stop();
        Moving = nullptr;
        FromCore.clear();
    }
    // The payloads of the frames queued on the link master's writer (not started), oldest
    // first.
    QList<QByteArray> queued()
    {
        QList<QByteArray> out;
        while (cmd_struct *e = moving.master->writer->queue.takeFirst(cmd_struct::FrameSize)) {
            const int l = e->frame[2];
            out << QByteArray(reinterpret_cast<const char *>(e->frame + 3), l - 1);
            delete e;
        }
        return out;
    }
    CMoving moving;
};

class TstZelCNCLink : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void configurationAnswersTheCoordinator();
    void linkConfiguration_data();
    void linkConfiguration();
    void withoutCoordinatorNothingIsSent();
    void controllerAddressField_data();
    void controllerAddressField();
    void stepLimits_data();
    void stepLimits();
    void deviceCommand();
    void pollTimer();
    void noTrafficReopensTheLink();
    void packetsReachThePositionFeedback();
    void packetsLongerThanTheirRecordAreDropped_data();
    void packetsLongerThanTheirRecordAreDropped();

private:
    work_mode_t m_savedMode;
    // The board of the mode-6 tests: a socket of the test's own that reads nothing.
    QUdpSocket m_noBoard;
};

void TstZelCNCLink::init()
{
    m_savedMode = WorkMode;
    CPrivodSimulator::SimulatorPort = 0;
    CRUDP_Master::MasterPort = 0;
    QVERIFY(m_noBoard.bind(QHostAddress(QHostAddress::LocalHost), 0));
    FromCore.clear();
    ToCompiler.clear();
}

void TstZelCNCLink::cleanup()
{
    FromCore.clear();
    ToCompiler.clear();
    WorkMode = m_savedMode;
    CPrivodSimulator::SimulatorPort = CPrivodSimulator::DefaultPort;
    CRUDP_Master::MasterPort = 0;
    m_noBoard.close();
}

// The core object drains what the coordinator posts at its creation and answers record 8: the
// first link configuration starts the threads.
void TstZelCNCLink::configurationAnswersTheCoordinator()
{
    ZelCNC cnc;
    ScopedMoving scoped(5);
    QVERIFY(!scoped.moving.threadsStarted());
    cnc.checkFifo();
    QCOMPARE(cnc.coreState(), quint8(1));
    QCOMPARE(cnc.coreVersion(), 5.178);
    QVERIFY(scoped.moving.threadsStarted());
    QVERIFY(scoped.moving.master->writer->isRunning());
    QVERIFY(scoped.moving.compilerThread->isRunning());
    QCOMPARE(work_mode_t::text(WorkMode.ipAddress), QStringLiteral("127.0.0.1"));
    QVERIFY(scoped.moving.simulator->isBound());
    QCOMPARE(quint16(WorkMode.udpPort), scoped.moving.simulator->localPort());
}

void TstZelCNCLink::linkConfiguration_data()
{
    QTest::addColumn<double>("firmware");
    QTest::addColumn<bool>("doublePeriod");
    QTest::addColumn<bool>("endOfProgram");
    QTest::addColumn<int>("window");
    QTest::newRow("firmware 17: the setting") << 17.0 << false << false << 4096;
    QTest::newRow("firmware above 17: 32768") << 17.5 << true << true << 32768;
    QTest::newRow("firmware 17.005: 32768") << 17.005 << false << false << 32768;
}

void TstZelCNCLink::linkConfiguration()
{
    QFETCH(double, firmware);
    QFETCH(bool, doublePeriod);
    QFETCH(bool, endOfProgram);
    QFETCH(int, window);

    // The double step period is the board option "overspeed-2x".
    class Core : public ZelCNC
    {
    public:
        ~Core() override { stopCoreThreads(*this); }
        bool overspeed2x() const override { return doubled; }
        bool doubled = false;
    } cnc;
    cnc.doubled = doublePeriod;
    cnc.boardFirmwareVersion = firmware;
    cnc.controllerAddress = QStringLiteral("127.0.0.1");
    cnc.controllerPort = m_noBoard.localPort();
    cnc.cmd_fifo_size = 4096;
    cnc.stand_alone_support = endOfProgram;
    cnc.interpolation_period = 0.0001;
    for (int axis = 0; axis < 8; ++axis) {
        cnc.axisPulsesPerUnit[axis] = 100.0 * (axis + 1);
        cnc.accelerations[axis] = 50.0 * (axis + 1);
        cnc.accelerationFlags[axis] = true;
    }
    // Y has no acceleration of its own: X's stands in.
    cnc.accelerationFlags[1] = false;
    // u and v mapped as a2 and b2.
    cnc.axis_mapping[6] = 6;
    cnc.axis_mapping[7] = 7;

    ScopedMoving scoped(6);
    cnc.setCoreConfig();
    QCOMPARE(WorkMode.stepPeriod, doublePeriod ? 0.0002 : 0.0001);
    // Accelerations as the planner takes them: X, Y, Z in units/s^2, the rotary axes A to v
    // (mappings a1 to b2) from degrees to radians.
    for (int axis = 0; axis < 8; ++axis) {
        QCOMPARE(WorkMode.stepsPerUnit[axis], 100.0 * (axis + 1));
        const double own = axis == 1 ? 50.0 : 50.0 * (axis + 1);
        QCOMPARE(WorkMode.axisAccel[axis], axis < 3 ? own : own * M_PI / 180.0);
    }
    QCOMPARE(int(WorkMode.axisCount), 8);
    QCOMPARE(work_mode_t::text(WorkMode.serialDevice), QStringLiteral("/dev/ttyUSB0"));
    QCOMPARE(work_mode_t::text(WorkMode.ipAddress), QStringLiteral("127.0.0.1"));
    QCOMPARE(quint16(WorkMode.udpPort), m_noBoard.localPort());
    QCOMPARE(int(WorkMode.bufferSize), window);
    QCOMPARE(int(cnc.cmd_fifo_size), window);
    QCOMPARE(WorkMode.endOfProgramCmd, quint8(endOfProgram ? 1 : 0));
    QVERIFY(scoped.moving.threadsStarted());
}

void TstZelCNCLink::withoutCoordinatorNothingIsSent()
{
    const int live = cmd2core_t::liveCount();
    ZelCNC cnc;
    const work_mode_t before = WorkMode;
    cnc.setCoreConfig();
    unsigned char args[2] = {64, 0};
    cnc.send2device(2, 0, 0, args, 2);
    cnc.noTraffic();
    QCOMPARE(std::memcmp(&before, &WorkMode, sizeof WorkMode), 0);
    QCOMPARE(cmd2core_t::liveCount(), live);
}

void TstZelCNCLink::controllerAddressField_data()
{
    QTest::addColumn<int>("length");
    QTest::addColumn<bool>("kept");
    QTest::newRow("31 bytes") << 31 << true;
    QTest::newRow("32 bytes") << 32 << false;
    QTest::newRow("40 bytes") << 40 << false;
}

// The address field holds 32 bytes with the terminating zero: a longer text is refused whole.
void TstZelCNCLink::controllerAddressField()
{
    QFETCH(int, length);
    QFETCH(bool, kept);
    ZelCNC cnc;
    cnc.controllerAddress = QString(length, QLatin1Char('7'));
    LogCapture log;
    cnc.setCoreConfig();
    const work_mode_t &mode = cnc.linkConfigStaging();
    if (kept) {
        QCOMPARE(QByteArray(mode.ipAddress, length), QByteArray(length, '7'));
        QCOMPARE(mode.ipAddress[31], '\0');
    } else {
        QCOMPARE(QByteArray(mode.ipAddress, 32), QByteArray(32, '\0'));
        QVERIFY(log.contains("ZelCNC::setCoreConfig: controller address of"));
    }
    QCOMPARE(quint16(mode.udpPort), cnc.controllerPort);
}

void TstZelCNCLink::stepLimits_data()
{
    QTest::addColumn<int>("ecat");
    QTest::addColumn<unsigned>("a");
    QTest::addColumn<unsigned>("b");
    QTest::newRow("step generator") << 0 << 16u << 250u;
    QTest::newRow("EtherCAT") << 1 << 250u << 4090u;
}

void TstZelCNCLink::stepLimits()
{
    QFETCH(int, ecat);
    QFETCH(unsigned, a);
    QFETCH(unsigned, b);
    ZelCNC cnc;
    cnc.ecat_enabled = ecat;
    cnc.setCoreConfig();
    QCOMPARE(CPrivodRec::MaxADelta.load(), a);
    QCOMPARE(CPrivodRec::MaxBDelta.load(), b);
    cnc.ecat_enabled = 0;
    cnc.setCoreConfig();
}

void TstZelCNCLink::deviceCommand()
{
    ZelCNC cnc;
    ScopedMoving scoped(6);
    unsigned char args[2] = {0x40, 0};
    cnc.send2device(2, 0, 0, args, 2);
    unsigned char more[3] = {1, 2, 3};
    cnc.send2device(2, 0, 118, more, 3);
    cnc.send2device(2, 0, 47, nullptr, 0);
    // The command byte and its arguments; the unit and value bytes stay in the record.
    QCOMPARE(scoped.queued(),
             (QList<QByteArray>{QByteArray("\x00\x40\x00", 3), QByteArray("\x76\x01\x02\x03", 4),
                                QByteArray("\x2f", 1)}));
}

void TstZelCNCLink::pollTimer()
{
    ZelCNC cnc;
    // The constructor starts the 128 ms main-loop timer; the link is polled on it: a datagram the
    // reader's own signal does not take is read by the poll.
    ScopedMoving scoped(6);
    cnc.setCoreConfig();
    FakeBoard board;
    QVERIFY(board.isBound());
    CRead_Master *reader = scoped.moving.master->reader;
    reader->socket->blockSignals(true);
    QVERIFY(board.sendTo(QByteArray("\x01\x02", 2), reader->socket->localPort()));
    QTRY_VERIFY(!reader->dataReady() && reader->receiveBuffer[0] == 1 &&
                reader->receiveBuffer[1] == 2);
    reader->socket->blockSignals(false);
}

void TstZelCNCLink::noTrafficReopensTheLink()
{
    ZelCNC cnc;
    ScopedMoving scoped(6);
    CRead_Master *reader = scoped.moving.master->reader;
    QVERIFY(!reader->socket);
    // The constructor starts the watch; a packet restarts it.
    QVERIFY(cnc.noTrafficTimer()->isActive());
    QCOMPARE(cnc.noTrafficTimer()->interval(), 3000);
    cnc.noTrafficTimer()->stop();
    handLink(cnc, linkStatusPacket(8, 1, 0));
    QVERIFY(cnc.noTrafficTimer()->isActive());
    QCOMPARE(cnc.noTrafficTimer()->interval(), 3000);
    QVERIFY(!cnc.trafficLost());
    // The link falls silent (a short timer stands for the 3000 ms): it is reopened, which
    // binds the reader that was not open, and watched again for 3000 ms.
    cnc.restartNoTrafficTimer(20);
    QTRY_VERIFY(cnc.trafficLost());
    QVERIFY(reader->socket);
    QVERIFY(reader->isOpen);
    QCOMPARE(reader->socket->state(), QAbstractSocket::BoundState);
    QVERIFY(cnc.noTrafficTimer()->isActive());
    QCOMPARE(cnc.noTrafficTimer()->interval(), 3000);
    handLink(cnc, linkStatusPacket(8, 2, 1));
    QVERIFY(!cnc.trafficLost());
}

void TstZelCNCLink::packetsReachThePositionFeedback()
{
    ZelCNC cnc;
    DevDrive *drive = cnc.devDrive();
    handLink(cnc, linkStatusPacket(3, 1, 10));
    QCOMPARE(drive->code(), 3);
    QCOMPARE(cnc.getFVariable(1001), 1.0);
    handLink(cnc, linkStatusPacket(18, 5, 11, '9'));
    QCOMPARE(drive->code(), 18);
    QCOMPARE(cnc.getFVariable(1001), 2.0);
    // An acknowledge with the marker: the work number of bytes 12-15.
    Packet tail;
    putInt32(tail, 77);
    tail.push_back(0xA5);
    tail.push_back(0x5A);
    handLink(cnc, boardPacket('C', 5, 0, tail, 13));
    QCOMPARE(drive->workCmdNumber(), 77);
    QCOMPARE(drive->readCmdNumber(), 5);
    QCOMPARE(cnc.getFVariable(1006), 1.0);
    QCOMPARE(cnc.getFVariable(1001), 2.0);
    // Other letters are counted as packets only.
    handLink(cnc, boardPacket('E', 0, 0, {}, 14));
    QCOMPARE(cnc.boardPacketCount(), 4u);
    // Sequence 12 was skipped.
    QCOMPARE(cnc.sequenceGaps(), 1u);
    QCOMPARE(drive->code(), 18);
}

void TstZelCNCLink::packetsLongerThanTheirRecordAreDropped_data()
{
    QTest::addColumn<int>("lengthByte");
    QTest::addColumn<int>("recordLength");
    // The record of a 20-byte status packet is 25 long.
    QTest::newRow("length byte past the record") << 21 << 25;
    QTest::newRow("record shorter than its packet") << 20 << 24;
    QTest::newRow("no packet") << 0 << 5;
    QTest::newRow("no length byte") << 20 << 4;
}

void TstZelCNCLink::packetsLongerThanTheirRecordAreDropped()
{
    QFETCH(int, lengthByte);
    QFETCH(int, recordLength);
    ZelCNC cnc;
    // A dropped packet does not count as traffic.
    cnc.noTrafficTimer()->stop();
    const Packet p = linkStatusPacket(3, 1, 0);
    QCOMPARE(int(p.size()), 20);
    std::unique_ptr<cmd2core_t> r(cmd2core_t::newBoardPacket(p.data(), int(p.size())));
    r->data[0] = quint8(lengthByte);
    LogCapture log;
    cnc.unknownData(r->data, recordLength);
    QVERIFY(log.contains(QStringLiteral("ZelCNC::unknownData: packet of")));
    QCOMPARE(cnc.boardPacketCount(), 0u);
    QCOMPARE(cnc.devDrive()->code(), 8);
    QVERIFY(!cnc.noTrafficTimer()->isActive());
}

ZEL_TEST(TstZelCNCLink)
#include "tst_zelcnc_link.moc"
