// The core object's drain of FromCore and its timer events: the records of the motion core in
// queue order, and the critical compiler stop.
#include <support/devicerig.h>
#include <support/packetrig.h>

#include <machine/zelcnc.h>
#include <motion/cmd2core_t.h>
#include <motion/criticalcompilerstop.h>
#include <motion/ctfifo.h>
#include <support/logcapture.h>
#include <support/messagecollector.h>
#include <support/zeltestregistry.h>

#include <QCoreApplication>
#include <QThread>
#include <QTimerEvent>
#include <QtTest>
#include <memory>

// Queues records on the global FromCore, lets a ZelCNC drain them through checkFifo() or its timer
// events, and compares the variables, timers and log lines that result. Where a record must be
// ignored, a G-variable or a timer interval is first given a marker value that handling the record
// would overwrite. FromCore and the critical-stop code outlive a single test, so init() and
// cleanup() reset both around each one. A drained record must also be deleted, which cleanup()
// confirms against the count of live records.
class TstZelCNCFifo : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void emptyQueueChangesNothing();
    void recordsInQueueOrder();
    void progressConditions_data();
    void progressConditions();
    void unknownRecordsLoggedAndDeleted();
    void progressWhileNotConfiguredIsDropped();
    void progressInSkippedModeStopsTheLineTimer();
    void twoProgressRecordsStartTheLineTimerOnce();
    void coreStateStartsTheConfiguration();
    void linkBackStartsTheConfigurationUnlessPending();
    void silenceAndMasterRecords();
    void drainOnTheTimerWhileAnotherThreadQueues();
    void criticalStop_data();
    void criticalStop();
    void criticalStopOnAnyTimerEvent();
    void constructorClearsTheStop();
    void loaderAnswerRead();

private:
    // Live cmd2core_t records at the start of the test, taken after the queue was cleared; the
    // count must be back at this number at the end.
    int m_live = 0;
};

// The queue is cleared before counting: a leftover record included in m_live would be deleted
// later, and the comparison in cleanup() would then fail without any leak.
void TstZelCNCFifo::init()
{
    FromCore.clear();
    clearCriticalCompilerStop();
    m_live = cmd2core_t::liveCount();
}

// The queue is emptied first because a test may end with a record still in it, as
// criticalStopOnAnyTimerEvent() does. Anything above m_live after that was taken off the queue and
// not deleted.
void TstZelCNCFifo::cleanup()
{
    FromCore.clear();
    clearCriticalCompilerStop();
    QCOMPARE(cmd2core_t::liveCount(), m_live);
}

// Draining an empty queue must leave the values of a new object, among them -1 as the core version
// before any version record has arrived.
void TstZelCNCFifo::emptyQueueChangesNothing()
{
    ZelCNC cnc;
    cnc.checkFifo();
    QCOMPARE(cnc.coreVersion(), -1.0);
    QCOMPARE(cnc.coreState(), quint8(0));
    QCOMPARE(cnc.currentRecord(), 0);
    QCOMPARE(cnc.boardPacketCount(), 0u);
}

// Eleven records of mixed kinds go through one checkFifo() call. Only first-in, first-out handling
// gives the expected end: pause, resume, pause leaves the interpreter paused, and core state 1
// followed by 4 leaves 4.
void TstZelCNCFifo::recordsInQueueOrder()
{
    ZelCNC cnc;
    // Progress records are dropped while the object is not configured, so the flag has to be
    // cleared before the drain.
    cnc.setNotConfigured(false);
    // A status packet of zeros, as long as the record.
    const QByteArray frame = statusRecordFrame();
    const auto packet = reinterpret_cast<const quint8 *>(frame.constData());
    FromCore.append(cmd2core_t::newCoreState(CoreLinkDown, 1), false);
    FromCore.append(cmd2core_t::newCoreVersion(5.178), false);
    FromCore.append(cmd2core_t::newProgress(7, 70, false), false);
    FromCore.append(cmd2core_t::create(RecordCore, C_pause, 4), false);
    FromCore.append(cmd2core_t::newBoardPacket(packet, frame.size()), false);
    FromCore.append(cmd2core_t::create(RecordCore, C_resume, 4), false);
    FromCore.append(cmd2core_t::newCoreState(0, 4), false);
    FromCore.append(cmd2core_t::create(RecordCore, C_core_ready, 4), false);
    FromCore.append(cmd2core_t::newProgress(8, 80, false), false);
    FromCore.append(cmd2core_t::create(RecordCore, C_pause, 4), false);
    FromCore.append(cmd2core_t::newBoardPacket(packet, frame.size()), false);
    // Each append leaves exactly one record alive, so the fall back to m_live after the drain
    // shows that all eleven were deleted.
    QCOMPARE(cmd2core_t::liveCount(), m_live + 11);
    cnc.checkFifo();
    QVERIFY(FromCore.isEmpty());
    QCOMPARE(cmd2core_t::liveCount(), m_live);
    // The later of each pair wins.
    QCOMPARE(cnc.coreFlags(), quint16(0));
    QCOMPARE(cnc.coreState(), quint8(4));
    QCOMPARE(cnc.coreVersion(), 5.178);
    QCOMPARE(cnc.currentRecord(), 8);
    QCOMPARE(cnc.currentNCLine(), 80);
    // 6063 takes the NC line of the last progress record (80), not its record number (8).
    QCOMPARE(cnc.getFVariable(6063), 80.0);
    QVERIFY(cnc.interpreterPaused());
    QCOMPARE(cnc.boardPacketCount(), 2u);

    FromCore.append(cmd2core_t::newCoreState(CoreLinkDown, 1), false);
    FromCore.append(cmd2core_t::create(RecordCore, C_resume, 4), false);
    cnc.checkFifo();
    // CoreLinkDown is bit 2, hence flags of 4; the state passed beside it (1) is kept separately.
    QCOMPARE(cnc.coreFlags(), quint16(4));
    QCOMPARE(cnc.coreState(), quint8(1));
    QVERIFY(!cnc.interpreterPaused());
}

// Two conditions are varied: the record number, which must not be negative, and the player mode,
// where 3, 4, 5 and 9 refuse the record.
void TstZelCNCFifo::progressConditions_data()
{
    QTest::addColumn<int>("numNC");
    QTest::addColumn<int>("playerMode");
    QTest::addColumn<bool>("taken");
    // Record 0 is valid. currentRecord() would be 0 whether the record is taken or not, so in this
    // row 6063 alone tells the outcome.
    QTest::newRow("first record") << 0 << 0 << true;
    QTest::newRow("player mode 1") << 12 << 1 << true;
    QTest::newRow("player mode 6") << 12 << 6 << true;
    QTest::newRow("negative record") << -1 << 0 << false;
    QTest::newRow("player mode 3") << 12 << 3 << false;
    QTest::newRow("player mode 4") << 12 << 4 << false;
    QTest::newRow("player mode 5") << 12 << 5 << false;
    QTest::newRow("player mode 9") << 12 << 9 << false;
}

void TstZelCNCFifo::progressConditions()
{
    QFETCH(int, numNC);
    QFETCH(int, playerMode);
    QFETCH(bool, taken);
    ZelCNC cnc;
    cnc.setNotConfigured(false);
    cnc.setGVariable(6063, -5);
    cnc.setPlayerMode(playerMode);
    FromCore.append(cmd2core_t::newProgress(numNC, 345, true), false);
    cnc.checkFifo();
    QVERIFY(FromCore.isEmpty());
    QCOMPARE(cnc.getFVariable(6063), taken ? 345.0 : -5.0);
    QCOMPARE(cnc.currentRecord(), taken ? numNC : 0);
}

// A record of unknown type or code must still leave the queue and be deleted, with only a log line
// as its trace. The line's format depends on the type: the board code 0x0041 is printed as decimal
// 65, as hex and as the character A.
void TstZelCNCFifo::unknownRecordsLoggedAndDeleted()
{
    ZelCNC cnc;
    LogCapture log;
    FromCore.append(cmd2core_t::create(RecordCore, 0x1234, 4), false);
    FromCore.append(cmd2core_t::create(RecordBoard, 0x0041, 4), false);
    FromCore.append(cmd2core_t::create(0x8888, 0x0007, 4), false);
    // A node record on the wrong queue is an unknown record too.
    cmdNodeComplex_t node{};
    FromCore.append(cmd2core_t::newMotionNode(node), false);
    cnc.checkFifo();
    QVERIFY(FromCore.isEmpty());
    QVERIFY(log.contains("Other Core Cmd   \"4660\"/\"0x1234\"!?"));
    QVERIFY(log.contains("Other Privod Cmd: 65 0x0041 A"));
    QVERIFY(log.contains("Invalid cmd.type (0x8888) num (0x0007)"));
    QVERIFY(log.contains("Invalid cmd.type (0x9200) num (0x0010)"));
    QCOMPARE(cnc.coreVersion(), -1.0);
    QCOMPARE(cnc.boardPacketCount(), 0u);
}

// The streaming device and the block list queue from their own threads while the 50 ms tick
// drains on this one.
void TstZelCNCFifo::drainOnTheTimerWhileAnotherThreadQueues()
{
    ZelCNC cnc;
    cnc.setNotConfigured(false);
    cnc.initTimers();
    // The second call checks that setting up the timers again leaves the drain working.
    cnc.initTimers();
    const int n = 400;
    // The lambda can read n without a capture because n is a const int with a constant
    // initialiser; a value known only at run time would have to be captured.
    std::unique_ptr<QThread> producer(QThread::create([] {
        for (int i = 0; i < n; ++i) {
            FromCore.append(cmd2core_t::newProgress(i, 10 * i, false), false);
            if (i % 64 == 0)
                QThread::yieldCurrentThread();
        }
        // Queued last as an end marker: the queue keeps its order, so once version 5.178 has been
        // read, the 400 progress records ahead of it have been handled too.
        FromCore.append(cmd2core_t::newCoreVersion(5.178), false);
    }));
    producer->start();
    QVERIFY(producer->wait(30000));
    QTRY_COMPARE_WITH_TIMEOUT(cnc.coreVersion(), 5.178, 30000);
    QVERIFY(FromCore.isEmpty());
    QCOMPARE(cnc.currentRecord(), n - 1);
    QCOMPARE(cnc.getFVariable(6063), 10.0 * (n - 1));
    QCOMPARE(cmd2core_t::liveCount(), m_live);
}

void TstZelCNCFifo::criticalStop_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("message");
    QTest::newRow("arc with zero steps") << 1 << "(1)Critical compiler stop.";
    QTest::newRow("rapid without axes") << 6 << "(6)Critical compiler stop.";
    // 521 = 2 x 256 + 9: the axis sits above the low byte, which holds the code.
    QTest::newRow("rapid axis 2, code 9") << 521 << "(521)Critical compiler stop.";
}

// A timer event picks up the code, requests a stop with reason 23, shows one message with the code
// in brackets and sets the code back to 0.
void TstZelCNCFifo::criticalStop()
{
    QFETCH(int, code);
    QFETCH(QString, message);
    MessageCollector messages;
    ZelCNC cnc;
    cnc.initTimers();
    // This has to follow the construction of cnc, because the constructor clears the code.
    setCriticalCompilerStop(code);
    QTRY_COMPARE_WITH_TIMEOUT(cnc.stopRequests(), 1, 10000);
    QCOMPARE(cnc.lastStopReason(), 23);
    QCOMPARE(criticalCompilerStop(), 0);
    QCOMPARE(messages.texts(), QStringList{message});
    QCOMPARE(messages.messages().first().level, 1);
    // Later ticks find the flag clear: one failure stops once.
    FromCore.append(cmd2core_t::newCoreVersion(2.0), false);
    QTRY_COMPARE_WITH_TIMEOUT(cnc.coreVersion(), 2.0, 10000);
    // Queued only after version 2.0 was read, so it needs a later drain; by the time 3.0 is seen,
    // at least one more timer event has had the chance to stop again.
    FromCore.append(cmd2core_t::newCoreVersion(3.0), false);
    QTRY_COMPARE_WITH_TIMEOUT(cnc.coreVersion(), 3.0, 10000);
    QCOMPARE(cnc.stopRequests(), 1);
    QCOMPARE(messages.texts().size(), 1);
}

// initTimers() is not called, so no tick of the object's own drains the queue. sendEvent()
// delivers the event before it returns, so the results can be compared without waiting.
void TstZelCNCFifo::criticalStopOnAnyTimerEvent()
{
    MessageCollector messages;
    ZelCNC cnc;
    // A timer of another period: no drain, but the flag is checked.
    FromCore.append(cmd2core_t::newCoreVersion(4.0), false);
    setCriticalCompilerStop(3);
    QTimerEvent other(4711);
    QCoreApplication::sendEvent(&cnc, &other);
    QCOMPARE(cnc.stopRequests(), 1);
    QCOMPARE(cnc.lastStopReason(), 23);
    QCOMPARE(messages.texts(), QStringList{"(3)Critical compiler stop."});
    QCOMPARE(criticalCompilerStop(), 0);
    QCOMPARE(FromCore.count(), 1);
    QCOMPARE(cnc.coreVersion(), -1.0);
}

// A code left over from earlier must not stop a new object at its first timer event.
void TstZelCNCFifo::constructorClearsTheStop()
{
    setCriticalCompilerStop(4);
    ZelCNC cnc;
    QCOMPARE(criticalCompilerStop(), 0);
}

// Reading the announcement must set the model, repeat it in G-variable 9880 (0x700 = 1792) and
// leave the silence count at 0.
void TstZelCNCFifo::loaderAnswerRead()
{
    ZelCNC cnc;
    cnc.controllerAddress = QStringLiteral("127.0.0.19");
    ZelCNCBase *seam = &cnc;
    // The loader's header, then an announcement of model 0x700 with no identifiers.
    unsigned char datagram[32] = {};
    // The header bytes rise by 5 from 160 to 160 + 5 x 15 = 235, which still fits an unsigned
    // char.
    for (int k = 0; k < 16; ++k)
        datagram[k] = static_cast<unsigned char>(160 + 5 * k);
    datagram[16] = 0x33;
    datagram[17] = 0x07;
    seam->handlerZelLoader(datagram);
    QCOMPARE(cnc.loaderModel(), 0x700u);
    QCOMPARE(cnc.getFVariable(9880), 1792.0);
    QCOMPARE(cnc.loaderSilence(), 0);
}

// The record is consumed without effect: the variable and the current record stay as they were,
// and the line timer is not started.
void TstZelCNCFifo::progressWhileNotConfiguredIsDropped()
{
    ZelCNC cnc;
    cnc.setNotConfigured(true);
    cnc.setVariable(6063, -5);
    FromCore.append(cmd2core_t::newProgress(4, 40, false), false);
    cnc.checkFifo();
    QCOMPARE(cnc.getFVariable(6063), -5.0);
    QCOMPARE(cnc.currentRecord(), 0);
    QVERIFY(!cnc.dncLineTimer()->isActive());
}

// Player mode 9 and record number -1 both refuse the record but treat the line timer differently:
// the mode stops it, the negative number does not touch it.
void TstZelCNCFifo::progressInSkippedModeStopsTheLineTimer()
{
    ZelCNC cnc;
    cnc.setNotConfigured(false);
    cnc.setVariable(6063, -5);
    cnc.setPlayerMode(9);
    cnc.dncLineTimer()->start(5000);
    FromCore.append(cmd2core_t::newProgress(4, 40, false), false);
    cnc.checkFifo();
    QVERIFY(!cnc.dncLineTimer()->isActive());
    QCOMPARE(cnc.getFVariable(6063), -5.0);
    // Record -1 leaves a running timer as it is.
    cnc.setPlayerMode(0);
    cnc.dncLineTimer()->start(5000);
    FromCore.append(cmd2core_t::newProgress(-1, 41, false), false);
    cnc.checkFifo();
    QCOMPARE(cnc.getFVariable(6063), -5.0);
    // The drain starts this timer with 50 ms, so an interval still at 5000 shows that it was not
    // started again.
    QCOMPARE(cnc.dncLineTimer()->interval(), 5000);
}

// The first record accepted starts the line timer; the second finds it running and only updates
// the line and the record number.
void TstZelCNCFifo::twoProgressRecordsStartTheLineTimerOnce()
{
    ZelCNC cnc;
    cnc.setNotConfigured(false);
    FromCore.append(cmd2core_t::newProgress(4, 40, false), false);
    FromCore.append(cmd2core_t::newProgress(5, 52, false), false);
    cnc.checkFifo();
    QCOMPARE(cnc.getFVariable(6063), 52.0);
    QCOMPARE(cnc.currentRecord(), 5);
    QCOMPARE(cnc.currentNCLine(), 52);
    QVERIFY(cnc.dncLineTimer()->isActive());
    QCOMPARE(cnc.dncLineTimer()->interval(), 50);
    // A running timer is not restarted by the next record.
    cnc.dncLineTimer()->start(5000);
    FromCore.append(cmd2core_t::newProgress(6, 60, false), false);
    cnc.checkFifo();
    QCOMPARE(cnc.dncLineTimer()->interval(), 5000);
    QCOMPARE(cnc.getFVariable(6063), 60.0);
}

// A core state of 1 asks for the configuration to be pushed again, even when a push is already
// pending with a shorter time.
void TstZelCNCFifo::coreStateStartsTheConfiguration()
{
    ZelCNC cnc;
    // Each variable starts at the opposite of its expected value, so none can pass by being left
    // untouched.
    cnc.setVariable(7390, 1);
    for (int n = 7391; n <= 7399; ++n)
        cnc.setVariable(n, 0);
    // A running configuration timer starts again at 1000 ms.
    cnc.configureTimer()->start(300);
    FromCore.append(cmd2core_t::newCoreState(0, 1), false);
    cnc.checkFifo();
    QVERIFY(cnc.configureTimer()->isActive());
    QCOMPARE(cnc.configureTimer()->interval(), 1000);
    QCOMPARE(cnc.getFVariable(7390), 0.0);
    for (int n = 7391; n <= 7399; ++n)
        QCOMPARE(cnc.getFVariable(n), 1.0);
    QCOMPARE(cnc.coreState(), quint8(1));
}

// The state is 4 throughout, because state 1 would start the configuration by itself. What counts
// here is CoreLinkDown going from set to clear between two records.
void TstZelCNCFifo::linkBackStartsTheConfigurationUnlessPending()
{
    ZelCNC cnc;
    // Stopped by hand, so that an active timer further down can only come from the drained
    // records.
    cnc.configureTimer()->stop();
    // Bit 2 clear in both records: nothing.
    cnc.setVariable(7390, 1);
    FromCore.append(cmd2core_t::newCoreState(0, 4), false);
    FromCore.append(cmd2core_t::newCoreState(0, 4), false);
    cnc.checkFifo();
    QVERIFY(!cnc.configureTimer()->isActive());
    QCOMPARE(cnc.getFVariable(7390), 1.0);
    // Down, then back: the push follows in 1000 ms.
    FromCore.append(cmd2core_t::newCoreState(CoreLinkDown, 4), false);
    FromCore.append(cmd2core_t::newCoreState(0, 4), false);
    cnc.checkFifo();
    QVERIFY(cnc.configureTimer()->isActive());
    QCOMPARE(cnc.configureTimer()->interval(), 1000);
    QCOMPARE(cnc.getFVariable(7390), 0.0);
    QCOMPARE(cnc.getFVariable(7395), 1.0);
    // A pending push is left as it is.
    cnc.configureTimer()->start(300);
    // A new start would put 7390 back to 0 and the interval to 1000, so the values 1 and 300
    // together show that the pending push was left alone.
    cnc.setVariable(7390, 1);
    FromCore.append(cmd2core_t::newCoreState(CoreLinkDown, 4), false);
    FromCore.append(cmd2core_t::newCoreState(0, 4), false);
    cnc.checkFifo();
    QCOMPARE(cnc.configureTimer()->interval(), 300);
    QCOMPARE(cnc.getFVariable(7390), 1.0);
}

// Covers the traffic codes of the core and the master records of type 0x8008. Stopping
// noTrafficTimer before each drain makes its restart visible.
void TstZelCNCFifo::silenceAndMasterRecords()
{
    RecordingCore cnc;
    cnc.noTrafficTimer()->stop();
    // Discards what was recorded during construction, so that records() holds only what the drain
    // sends.
    cnc.clear();
    LogCapture log;
    // Traffic seen restarts the watch; accepted codes do nothing.
    FromCore.append(cmd2core_t::create(RecordCore, 0x8005, 4), false);
    FromCore.append(cmd2core_t::create(RecordCore, 518, 4), false);
    FromCore.append(cmd2core_t::create(RecordCore, 0x8006, 4), false);
    cnc.checkFifo();
    QVERIFY(cnc.noTrafficTimer()->isActive());
    QCOMPARE(cnc.noTrafficTimer()->interval(), 3000);
    QVERIFY(cnc.records().isEmpty());
    QVERIFY(!log.contains("Other Core Cmd"));
    // No board data: the link is reopened.
    cnc.noTrafficTimer()->stop();
    FromCore.append(cmd2core_t::create(RecordCore, 0x8004, 4), false);
    // Byte 0 is the slave's number and byte 1 how many answers it missed; the log pads the number
    // to two digits, so 3 appears as 03.
    cmd2core_t *slave = cmd2core_t::create(0x8008, 0x7773, 6);
    slave->data[0] = 3;
    slave->data[1] = 12;
    FromCore.append(slave, false);
    FromCore.append(cmd2core_t::create(0x8008, 0x7775, 4), false);
    FromCore.append(cmd2core_t::create(0x8008, 0x7779, 4), false);
    cnc.checkFifo();
    QVERIFY(log.contains("case C_NoDevicesData:"));
    QCOMPARE(cnc.records().size(), 1);
    QCOMPARE(cnc.records().at(0).code, 276);
    QVERIFY(cnc.trafficLost());
    QVERIFY(cnc.noTrafficTimer()->isActive());
    QCOMPARE(cnc.noTrafficTimer()->interval(), 3000);
    QVERIFY(log.contains("Slave 03 not answer 12 time(s)."));
    // 0x7773 and 0x7775 are known codes, so of the three master records only 0x7779 may produce
    // this line.
    QCOMPARE(log.count("Unknown MasterCmd"), 1);
    QVERIFY(log.contains("Unknown MasterCmd (0x7779)"));
}

ZEL_TEST(TstZelCNCFifo)
#include "tst_zelcnc_fifo.moc"
