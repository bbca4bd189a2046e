// The coordinator of the motion core: what its creation posts, the link configuration in the
// master modes, the poll, the stop and the state it reports for the streaming device's events.
#include "linkrig.h"

#include <motion/ccompiler.h>
#include <motion/cmd2core_t.h>
#include <motion/cmoving.h>
#include <motion/cprivod.h>
#include <motion/cprivodsimulator.h>
#include <motion/crudp_master.h>
#include <motion/ctfifo.h>
#include <motion/work_mode_t.h>
#include <support/fakecorebase.h>
#include <support/logcapture.h>
#include <support/packedfield.h>
#include <support/zeltestregistry.h>

#include <QtTest>

// One record of FromCore: its code and, for core record 2, the flags and the state.
struct Posted {
    int num;
    int flags;
    int state;
    bool operator==(const Posted &o) const
    {
        return num == o.num && flags == o.flags && state == o.state;
    }
};

static char *toString(const Posted &p)
{
    return qstrdup(qPrintable(QStringLiteral("(%1 %2 %3)").arg(p.num).arg(p.flags).arg(p.state)));
}

// Takes every record off FromCore; the version of a record 18 goes to `version`.
static QList<Posted> takePosted(double *version = nullptr)
{
    QList<Posted> out;
    while (cmd2core_t *r = FromCore.takeFirst()) {
        Posted p{r->num, -1, -1};
        if (r->num == C_core_state) {
            p.flags = r->data[0] | r->data[1] << 8;
            p.state = r->data[2];
        }
        if (r->num == C_core_version && version)
            *version = r->value<double>(0);
        out << p;
        delete r;
    }
    return out;
}

static cmd2core_t *linkConfig(const QString &address, quint16 port, quint32 window)
{
    cmd2core_t *c = cmd2core_t::create(RecordCore, C_link_config, 212);
    c->linkConfig.setDefaults();
    work_mode_t::setText(c->linkConfig.ipAddress, address);
    c->linkConfig.udpPort = port;
    c->linkConfig.bufferSize = window;
    c->linkConfig.axisCount = 8;
    return c;
}

class TstCMoving : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void creationPostsStateVersionAndReady();
    void linkConfiguration_data();
    void linkConfiguration();
    void invalidModeBecomesUdp();
    void pollReadsOnlyWhatIsPending();
    void afterStopCommandsAreOnlyDeleted();
    void deviceEventsPostTheState();
    void fileModeAndIgnoredCommands();

private:
    FakeCoreBase m_core;
    std::unique_ptr<ScopedCoreObject> m_scope;
    work_mode_t m_savedMode;
    int m_live = 0;
    // The first local port of the link masters, free when the test began.
    quint16 m_masterPort = 0;
    // Boards nobody plays, on other loopback addresses: the ports of sockets that read
    // nothing, so that no other program gets the link's polls.
    QUdpSocket m_boards[2];
    quint16 m_boardPort = 0;
    quint16 m_otherBoardPort = 0;
};

void TstCMoving::init()
{
    m_scope = std::make_unique<ScopedCoreObject>(&m_core);
    m_savedMode = WorkMode;
    CPrivodSimulator::SimulatorPort = 0;
    m_masterPort = freeUdpPort(1, QHostAddress(QHostAddress::AnyIPv4));
    CRUDP_Master::MasterPort = m_masterPort;
    for (QUdpSocket &board : m_boards)
        QVERIFY(board.bind(QHostAddress(QHostAddress::LocalHost), 0));
    m_boardPort = m_boards[0].localPort();
    m_otherBoardPort = m_boards[1].localPort();
    FromCore.clear();
    ToCompiler.clear();
    m_live = cmd2core_t::liveCount();
}

void TstCMoving::cleanup()
{
    FromCore.clear();
    ToCompiler.clear();
    QCOMPARE(cmd2core_t::liveCount(), m_live);
    WorkMode = m_savedMode;
    CPrivodSimulator::SimulatorPort = CPrivodSimulator::DefaultPort;
    CRUDP_Master::MasterPort = 0;
    for (QUdpSocket &board : m_boards)
        board.close();
    m_scope.reset();
}

void TstCMoving::creationPostsStateVersionAndReady()
{
    CMoving moving(5);
    QCOMPARE(CoreVersion, 5.178);
    QCOMPARE(int(moving.coreState), int(CMoving::StateCreating));
    // Whatever was queued before is not the new core's.
    FromCore.append(cmd2core_t::newCoreVersion(1.0), false);
    WorkMode.bufferSize = 32768;
    WorkMode.stepPeriod = 0.001;
    LogCapture log;
    moving.CreateObjects();
    QVERIFY(moving.master && moving.privod && moving.compilerThread && moving.simulator);
    QCOMPARE(moving.privod->compiler, moving.compilerThread);
    QVERIFY(moving.simulator->isBound());
    QVERIFY(moving.simulator->localPort() != 0);
    QVERIFY(log.contains(QStringLiteral("process mode 1")));
    QCOMPARE(WorkMode.bufferSize, quint32(2048));
    QCOMPARE(WorkMode.stepPeriod, 0.000081);
    QCOMPARE(copyOf(WorkMode.udpPort), quint16(8420));
    // Nothing runs before the link configuration comes.
    QVERIFY(!moving.compilerThread->isRunning());
    QVERIFY(!moving.master->writer->isRunning());
    // The streaming device empties the block list as it is made, which posts the resume of
    // the interpreter; then the state 1, the version and the request for the configuration.
    double version = 0;
    QCOMPARE(takePosted(&version), (QList<Posted>{{C_resume, -1, -1},
                                                  {C_core_state, 0, 1},
                                                  {C_core_version, -1, -1},
                                                  {C_core_ready, -1, -1}}));
    QCOMPARE(version, 5.178);

    // Once only.
    CCommon_Master *master = moving.master;
    moving.CreateObjects();
    QVERIFY(log.contains(QStringLiteral("Objects already exist! ignore")));
    QCOMPARE(moving.master, master);
    QVERIFY(takePosted().isEmpty());
}

void TstCMoving::linkConfiguration_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("simulator");
    // The simulator is reached on the loopback address and its port whatever the record names.
    QTest::newRow("mode 0") << 0 << "127.0.0.1" << true;
    QTest::newRow("mode 5") << 5 << "127.0.0.1" << true;
    QTest::newRow("mode 6: the board of the record") << 6 << "127.0.0.2" << false;
}

void TstCMoving::linkConfiguration()
{
    QFETCH(int, mode);
    QFETCH(QString, address);
    QFETCH(bool, simulator);
    CMoving moving(mode);
    moving.CreateObjects();
    QCOMPARE(moving.simulator != nullptr, simulator);
    if (simulator)
        QVERIFY(moving.simulator->isBound());
    const int port = simulator ? moving.simulator->localPort() : m_boardPort;
    takePosted();
    moving.DoCmd(linkConfig(QStringLiteral("127.0.0.2"), m_boardPort, 32768));
    QCOMPARE(work_mode_t::text(WorkMode.ipAddress), address);
    QCOMPARE(int(WorkMode.udpPort), port);
    QCOMPARE(WorkMode.bufferSize, quint32(32768));
    QCOMPARE(moving.master->reader->boardAddress, QHostAddress(address));
    QCOMPARE(int(moving.master->reader->boardPort), port);
    // The first configuration starts the reader, the writer and the compiler.
    QVERIFY(moving.threadsStarted());
    QVERIFY(moving.master->writer->isRunning());
    QVERIFY(moving.compilerThread->isRunning());
    QTRY_VERIFY(moving.compilerThread->isReady());
    QUdpSocket *socket = moving.master->reader->socket;
    QVERIFY(socket);
    // The link to a board takes the next master port; the link to the built-in simulator a
    // port the system picks, so that a second program's link does not share it.
    const quint16 masterPortAfter = simulator ? m_masterPort : quint16(m_masterPort + 1);
    QCOMPARE(CRUDP_Master::MasterPort, masterPortAfter);
    if (simulator)
        QVERIFY(socket->localPort() != 0 && socket->localPort() != m_masterPort);
    else
        QCOMPARE(socket->localPort(), m_masterPort);

    // A second one only reconfigures: the same socket, no new bind, the threads as they were.
    moving.DoCmd(linkConfig(QStringLiteral("127.0.0.3"), m_otherBoardPort, 2048));
    QCOMPARE(WorkMode.bufferSize, quint32(2048));
    QCOMPARE(moving.master->reader->socket, socket);
    QCOMPARE(CRUDP_Master::MasterPort, masterPortAfter);
    QCOMPARE(int(moving.master->reader->boardPort), simulator ? port : int(m_otherBoardPort));
    QVERIFY(moving.compilerThread->isRunning());
    QVERIFY(takePosted().isEmpty());
}

void TstCMoving::invalidModeBecomesUdp()
{
    LogCapture log;
    CMoving moving(3);
    moving.CreateObjects();
    QVERIFY(log.contains(QStringLiteral("Invalid MasterMode(3)>>Set to UDP")));
    QCOMPARE(moving.masterMode, 6);
    QVERIFY(!moving.simulator);
    QVERIFY(moving.master && moving.master->reader && moving.master->writer);
}

void TstCMoving::pollReadsOnlyWhatIsPending()
{
    FakeBoard board;
    QVERIFY(board.isBound());
    CMoving moving(6);
    moving.CreateObjects();
    // Before the link is open there is nothing to read.
    moving.DoCmd(cmd2core_t::create(C_poll));
    moving.DoCmd(linkConfig(QStringLiteral("127.0.0.1"), board.port(), 2048));
    CRead_Master *reader = moving.master->reader;
    QVERIFY(reader->socket);
    // Nothing pending: the poll reads nothing.
    moving.DoCmd(cmd2core_t::create(C_poll));
    QVERIFY(!reader->dataReady());
    // A datagram the reader's own signal does not take: the poll does.
    reader->socket->blockSignals(true);
    QVERIFY(board.sendTo(QByteArray("\x01\x02\x03", 3), reader->socket->localPort()));
    QTRY_VERIFY(reader->dataReady());
    moving.DoCmd(cmd2core_t::create(C_poll));
    QVERIFY(!reader->dataReady());
    reader->socket->blockSignals(false);
}

void TstCMoving::afterStopCommandsAreOnlyDeleted()
{
    CMoving moving(0);
    moving.CreateObjects();
    moving.DoCmd(linkConfig(QStringLiteral("127.0.0.1"), 0, 2048));
    QTRY_VERIFY(moving.compilerThread->isReady());
    QPointer<CPrivodSimulator> simulator = moving.simulator;
    takePosted();
    moving.DoCmd(cmd2core_t::create(C_stop));
    QVERIFY(!moving.master && !moving.privod && !moving.compilerThread && !moving.simulator);
    QVERIFY(!simulator);
    QCOMPARE(takePosted(), (QList<Posted>{{C_core_state, 0, 0}}));
    QVERIFY(ToCompiler.isEmpty());

    for (quint16 num : {quint16(C_link_config), quint16(C_post_state), quint16(C_poll),
                        quint16(C_device_cmd), quint16(C_abort_stream), quint16(C_stop)}) {
        cmd2core_t *c = cmd2core_t::create(RecordCore, num, 212);
        moving.DoCmd(c);
    }
    QVERIFY(takePosted().isEmpty());
    QVERIFY(ToCompiler.isEmpty());
    QCOMPARE(cmd2core_t::liveCount(), m_live);
    // A stop of a core never configured: the compiler thread never ran.
    CMoving other(6);
    other.CreateObjects();
    other.Stop();
    QVERIFY(!other.compilerThread && !other.master);
}

void TstCMoving::deviceEventsPostTheState()
{
    CMoving moving(6);
    moving.CreateObjects();
    takePosted();
    // Down posts every time, up only when the state was not idle.
    moving.DeviceDownEventReal();
    moving.DeviceDownEventReal();
    QCOMPARE(takePosted(), (QList<Posted>{{C_core_state, 4, 1}, {C_core_state, 4, 1}}));
    moving.DeviceUpEvent();
    QCOMPARE(takePosted(), (QList<Posted>{{C_core_state, 0, 0}}));
    moving.DeviceUpEvent();
    QVERIFY(takePosted().isEmpty());
    QCOMPARE(int(moving.coreFlags), 0);

    moving.ControllerStarted();
    moving.ControllerStarted();
    QCOMPARE(takePosted(), (QList<Posted>{{C_core_state, 0, 4}}));
    moving.PrivodOff();
    moving.PrivodOff();
    QCOMPARE(takePosted(), (QList<Posted>{{C_core_state, 0, 0}}));
    // Reason 5 asks for the configuration again, others go idle.
    LogCapture log;
    moving.ProcessStop(5);
    moving.ProcessStop(5);
    moving.ProcessStop(14);
    moving.ProcessStop(14);
    QCOMPARE(takePosted(), (QList<Posted>{{C_core_state, 0, 1}, {C_core_state, 0, 0}}));
    QCOMPARE(log.count(QStringLiteral("ProcessStop ")), 4);
    moving.DoCmd(cmd2core_t::create(RecordCore, C_post_state, 4));
    QCOMPARE(takePosted(), (QList<Posted>{{C_core_state, 0, 0}}));
}

void TstCMoving::fileModeAndIgnoredCommands()
{
    CMoving moving(6);
    moving.CreateObjects();
    takePosted();
    const qint32 saved = FileMode;
    cmd2core_t *c = cmd2core_t::create(RecordCore, C_file_mode, 6);
    c->data[4] = 1;
    moving.DoCmd(c);
    QCOMPARE(FileMode, 1);
    FileMode = saved;
    LogCapture log;
    moving.DoCmd(cmd2core_t::create(RecordCore, C_setUserConfig, 4));
    moving.DoCmd(cmd2core_t::create(RecordCore, C_none_7779, 4));
    moving.DoCmd(cmd2core_t::create(RecordCore, C_none_8000, 4));
    moving.DoCmd(cmd2core_t::create(RecordCore, 0x1234, 4));
    QVERIFY(log.contains(QStringLiteral("ignore C_setUserConfig")));
    QVERIFY(log.contains(QStringLiteral("Invalid Core_Cmd 1234")));
    QCOMPARE(log.count(QStringLiteral("Invalid Core_Cmd")), 1);
    QVERIFY(takePosted().isEmpty());
    // The abort of the stream goes to the compiler's queue.
    moving.DoCmd(cmd2core_t::create(RecordCore, C_abort_stream, 6));
    cmd2core_t *abort = ToCompiler.takeFirst();
    QVERIFY(abort);
    QCOMPARE(int(abort->num), int(C_abort));
    delete abort;
}

ZEL_TEST(TstCMoving)
#include "tst_cmoving.moc"
