// The streaming device on its own: the window, the numbers of status and acknowledge packets,
// resending, alarms and stops, the end of a program, glue containers and GoProgram from
// another thread. The link master's writer is not started; the frames stay in its queue.
#include "streamingrig.h"

#include <motion/criticalcompilerstop.h>
#include <support/zeltestregistry.h>

#include <QtTest>
#include <thread>

using Rig = StreamingRig;

static QList<int> range(int first, int last)
{
    QList<int> out;
    for (int n = first; n <= last; ++n)
        out << n;
    return out;
}

static QList<int> repeated(int n, int value)
{
    return QVector<int>(n, value).toList();
}

class TstCPrivod : public QObject
{
    Q_OBJECT

private slots:
    void window_data();
    void window();
    void fillModuloWindow();
    void zeroSizeBlockNeverWaitedFor();
    void statusAndRepeatedAcknowledge_data();
    void statusAndRepeatedAcknowledge();
    void resendWhenBehind_data();
    void resendWhenBehind();
    void readZeroAborts_data();
    void readZeroAborts();
    void alarmStates_data();
    void alarmStates();
    void alarmPackets_data();
    void alarmPackets();
    void sequenceErrorResendsOnce();
    void sequenceErrorIgnoredWhileStopping_data();
    void sequenceErrorIgnoredWhileStopping();
    void endOfProgram_data();
    void endOfProgram();
    void holdBackWhileCompiling();
    void glueContainers_data();
    void glueContainers();
    void goProgramFromAnotherThread();
    void goProgramWhileStarted();
    void readyWhileIdle();
    void everyPacketReachesTheCore();
    void coordinatorEvents();
};

void TstCPrivod::window_data()
{
    QTest::addColumn<int>("fill");
    QTest::addColumn<QList<int>>("counts"); // block lengths; a payload is 2 bytes less
    QTest::addColumn<int>("expected");
    // 2048 free: payloads of 200 go while more than 130 stay free: 10 of them, 48 left.
    QTest::newRow("fill 0, payloads of 200") << 0 << repeated(12, 202) << 10;
    QTest::newRow("fill 2048 is an empty window") << 2048 << repeated(12, 202) << 10;
    // 8 x 238 leave 144 free, more than 130, but a payload of 238 is not shorter.
    QTest::newRow("a payload must be shorter than the free space") << 0 << repeated(12, 240) << 8;
    QTest::newRow("300 free: the first block waits") << 1748 << repeated(3, 102) << 0;
    QTest::newRow("fill taken modulo the window") << 2048 + 1748 << repeated(3, 102) << 0;
    // 301 free: the first goes (201 left), the second too (101 left).
    QTest::newRow("301 free: the first block goes") << 1747 << repeated(3, 102) << 2;
    // 302 free: a payload of 100 goes; the 202 left are not more than a payload of 202.
    QTest::newRow("a payload equal to the free space waits") << 1746 << QList<int>({102, 204})
                                                             << 1;
    // 368 free: 238 leave 130, which ends the call; 369 leave 131, which takes 100 more.
    QTest::newRow("130 left ends the call") << 1680 << QList<int>({240, 102, 102}) << 1;
    QTest::newRow("131 left takes the next") << 1679 << QList<int>({240, 102, 102}) << 2;
}

void TstCPrivod::window()
{
    QFETCH(int, fill);
    QFETCH(QList<int>, counts);
    QFETCH(int, expected);
    Rig rig;
    for (int count : counts)
        rig.addBlocks(1, count);
    rig.startStreaming(fill);
    const QList<QByteArray> sent = rig.sent();
    QCOMPARE(sent.first(), bytes({CPrivod::CmdClearProgram}));
    QCOMPARE(Rig::blockNumbers(sent), range(1, expected));
    // The blocks that fit went out, then the board was told to start.
    QCOMPARE(sent.last(), bytes({CPrivod::CmdStartMotion}));
    QCOMPARE(sent.size(), expected + 2);
    QCOMPARE(rig.device->lastSent, expected);
    QCOMPARE(sendn.load(), expected);
    QCOMPARE(rig.device->privodState, int(CPrivod::StateRunning));
    QCOMPARE(rig.device->resendQueue.count(), expected);
}

void TstCPrivod::fillModuloWindow()
{
    Rig rig;
    rig.device->lastPacketType = '6';
    rig.device->Check_RCmdWCmd(2048, 0, 0);
    QCOMPARE(rig.device->freeBytes, 2048);
    rig.device->Check_RCmdWCmd(2047, 0, 0);
    QCOMPARE(rig.device->freeBytes, 1);
    rig.device->Check_RCmdWCmd(4096 + 48, 0, 0);
    QCOMPARE(rig.device->freeBytes, 2000);
    WorkMode.bufferSize = 32768;
    rig.device->Check_RCmdWCmd(2048, 0, 0);
    QCOMPARE(rig.device->freeBytes, 30720);
    // A window that is not a power of two cannot be masked: the default one serves.
    WorkMode.bufferSize = 3000;
    rig.device->Check_RCmdWCmd(2048 + 100, 0, 0);
    QCOMPARE(rig.device->freeBytes, 1948);
}

// The link would refuse a block without a length while its number counted as sent, and the
// board, never receiving it, would be resent to for ever. The block list refuses it instead
// (and stops the run): the stream holds only blocks the board gets, numbered without a gap.
void TstCPrivod::zeroSizeBlockNeverWaitedFor()
{
    Rig rig;
    rig.addBlocks(1, 22);
    rig.addBlocks(1, 0);
    rig.addBlocks(1, 22);
    QCOMPARE(takeCriticalCompilerStop(), int(StopEmptyBlock));
    rig.startStreaming();
    QCOMPARE(Rig::blockNumbers(rig.sent()), QList<int>({1, 2}));
    QCOMPARE(rig.device->lastSent, 2);
    QCOMPARE(rig.device->freeBytes, 2048 - 40);
    // The board has received both: nothing is waited for, nothing resent.
    rig.dispatch(ackPacket(40, 2, 1));
    QCOMPARE(rig.device->readCmd, rig.device->lastSent);
    for (int call = 0; call < 150; ++call)
        rig.device->SendNextCadr();
    QVERIFY(Rig::blockNumbers(rig.sent()).isEmpty());
}

void TstCPrivod::statusAndRepeatedAcknowledge_data()
{
    QTest::addColumn<char>("type");
    QTest::newRow("'6' status") << '6';
    // The status with the counts of axes 8 and on is no acknowledge either.
    QTest::newRow("'9' status") << '9';
}

void TstCPrivod::statusAndRepeatedAcknowledge()
{
    QFETCH(char, type);
    Rig rig;
    rig.addBlocks(5, 22);
    rig.startStreaming();
    QCOMPARE(Rig::blockNumbers(rig.sent()), range(1, 5));
    drainFromCore();
    QCOMPARE(rig.device->resendQueue.count(), 5);

    // A status that reports blocks 1 and 2 received and block 1 running: progress of block 1
    // (numNC 101, line 11), but no copy is dropped and nothing is sent.
    rig.dispatch(statusPacket(40, 2, 1, 3, type));
    CoreRecords r = drainFromCore();
    QCOMPARE(r.packets, 1);
    QCOMPARE(r.progress, QList<QByteArray>({progress(101, 11, false)}));
    QCOMPARE(rig.device->resendQueue.count(), 5);
    QVERIFY(rig.sent().isEmpty());
    QCOMPARE(rig.device->readCmd, 2);
    QVERIFY(!rig.device->started);
    QVERIFY(rig.moving.events.isEmpty());

    // The acknowledge with the same numbers repeats them: no progress, no copy dropped.
    rig.dispatch(ackPacket(40, 2, 1));
    r = drainFromCore();
    QCOMPARE(r.packets, 1);
    QVERIFY(r.progress.isEmpty());
    QCOMPARE(rig.device->resendQueue.count(), 5);
    QVERIFY(rig.moving.events.isEmpty());

    // A new read number confirms blocks 3 and 4; block 2 runs, block 1 leaves the list.
    rig.dispatch(ackPacket(20, 4, 2));
    r = drainFromCore();
    QCOMPARE(r.progress, QList<QByteArray>({progress(102, 12, false)}));
    QCOMPARE(rig.device->resendQueue.count(), 1);
    QCOMPARE(ProgramList.numbers(), range(2, 5));
    QVERIFY(rig.device->started);
    QCOMPARE(rig.moving.events, QStringList({"ControllerStarted"}));
    // And it says so once only.
    rig.dispatch(ackPacket(0, 5, 3));
    QCOMPARE(rig.moving.events, QStringList({"ControllerStarted"}));
    QCOMPARE(rig.device->resendQueue.count(), 0);
}

void TstCPrivod::resendWhenBehind_data()
{
    QTest::addColumn<bool>("restored");
    QTest::addColumn<int>("calls");
    QTest::newRow("after the carrier came back: the third call") << true << 3;
    // The acknowledge's own call is the first.
    QTest::newRow("otherwise the 101st") << false << 100;
}

void TstCPrivod::resendWhenBehind()
{
    QFETCH(bool, restored);
    QFETCH(int, calls);
    Rig rig;
    rig.addBlocks(3, 22);
    rig.startStreaming();
    rig.sent();
    // The board has received block 1 of three.
    rig.dispatch(ackPacket(20, 1, 1));
    QVERIFY(rig.sent().isEmpty());
    if (restored)
        rig.device->CarrierRestrored();
    for (int call = 1; call < calls; ++call) {
        rig.device->SendNextCadr();
        QVERIFY2(rig.sent().isEmpty(), qPrintable(QString::number(call)));
    }
    rig.device->SendNextCadr();
    // Every unconfirmed block again, in order; the copies stay for another time.
    QCOMPARE(Rig::blockNumbers(rig.sent()), QList<int>({2, 3}));
    QCOMPARE(rig.device->resendQueue.count(), 2);
    QCOMPARE(rig.device->resendTicks, 0);
    // The core object counts each block sent again.
    QCOMPARE(rig.core.resentBlocks, 2);
}

void TstCPrivod::readZeroAborts_data()
{
    QTest::addColumn<bool>("firstStatus");
    QTest::addColumn<bool>("aborts");
    // The first status sets the previous numbers to (0, 0): the acknowledge of the clear
    // command with (0, 0) is then a repeat.
    QTest::newRow("clear acknowledged after the first status") << true << false;
    QTest::newRow("clear acknowledged before any status") << false << true;
}

void TstCPrivod::readZeroAborts()
{
    QFETCH(bool, firstStatus);
    QFETCH(bool, aborts);
    Rig rig;
    rig.moving.coreState = CMoving::StateRunning;
    rig.addBlocks(2, 22);
    if (firstStatus)
        rig.dispatch(statusPacket(0, 0, 0, 3));
    rig.device->GoProgram();
    rig.dispatch(ackPacket(0, 0, 0));
    QCOMPARE(ToCompiler.count(), aborts ? 1 : 0);
    if (aborts) {
        cmd2core_t *r = ToCompiler.takeFirst();
        QCOMPARE(int(r->num), 252);
        delete r;
        QCOMPARE(rig.device->privodState, int(CPrivod::StateIdle));
        QCOMPARE(rig.moving.events, QStringList({"PrivodOff"}));
    } else {
        QCOMPARE(rig.device->privodState, int(CPrivod::StateLoaded));
        QVERIFY(rig.moving.events.isEmpty());
    }
}

void TstCPrivod::alarmStates_data()
{
    QTest::addColumn<int>("code");
    QTest::newRow("state 5") << 5;
    QTest::newRow("state 8") << 8;
}

void TstCPrivod::alarmStates()
{
    QFETCH(int, code);
    Rig rig;
    rig.moving.coreState = CMoving::StateRunning;
    rig.addBlocks(3, 22);
    rig.startStreaming();
    rig.sent();
    rig.dispatch(statusPacket(20, 3, 1, code));
    QCOMPARE(rig.moving.events, QStringList({"ProcessStop(14)"}));
    QCOMPARE(rig.device->privodState, int(CPrivod::StateIdle));
    QCOMPARE(rig.device->resendQueue.count(), 0);
    QCOMPARE(rig.device->lastSent, 0);
    QCOMPARE(rig.device->readCmd, -1);
    QCOMPARE(sendn.load(), 0);
    QVERIFY(rig.sent().isEmpty());
    // Idle, a state 5 only says so again.
    rig.moving.coreState = CMoving::StateRunning;
    rig.dispatch(statusPacket(20, 3, 1, 5));
    QCOMPARE(rig.moving.events, QStringList({"ProcessStop(14)", "PrivodOff"}));
}

void TstCPrivod::alarmPackets_data()
{
    QTest::addColumn<char>("letter");
    QTest::addColumn<bool>("stops");
    QTest::newRow("'C' unknown command") << 'C' << true;
    QTest::newRow("unknown alarm letter") << 'Q' << true;
    QTest::newRow("'S' changes nothing") << 'S' << false;
}

void TstCPrivod::alarmPackets()
{
    QFETCH(char, letter);
    QFETCH(bool, stops);
    Rig rig;
    rig.addBlocks(2, 22);
    rig.startStreaming();
    rig.dispatch(alarmPacket(letter, 0x77));
    QCOMPARE(rig.moving.events, stops ? QStringList({"ProcessStop(14)"}) : QStringList());
    QCOMPARE(rig.device->privodState, int(stops ? CPrivod::StateIdle : CPrivod::StateRunning));
}

void TstCPrivod::sequenceErrorResendsOnce()
{
    Rig rig;
    rig.addBlocks(4, 22);
    rig.startStreaming();
    rig.sent();
    // The board missed what came after block 2: blocks 3 and 4 again.
    rig.dispatch(alarmPacket('N', 2));
    QCOMPARE(Rig::blockNumbers(rig.sent()), QList<int>({3, 4}));
    QCOMPARE(rig.device->lastSeqErrorBlock, 4u);
    // Reports of blocks up to the last one resent are not acted on again.
    rig.dispatch(alarmPacket('N', 2));
    rig.dispatch(alarmPacket('N', 4));
    QVERIFY(rig.sent().isEmpty());
    // Until the board is started again.
    rig.device->StartMoving();
    rig.sent();
    rig.dispatch(alarmPacket('N', 3));
    QCOMPARE(Rig::blockNumbers(rig.sent()), QList<int>({4}));
    QCOMPARE(rig.core.resentBlocks, 3);
}

void TstCPrivod::sequenceErrorIgnoredWhileStopping_data()
{
    QTest::addColumn<int>("runState");
    QTest::newRow("3") << 3;
    QTest::newRow("4") << 4;
    QTest::newRow("5") << 5;
}

void TstCPrivod::sequenceErrorIgnoredWhileStopping()
{
    QFETCH(int, runState);
    Rig rig;
    rig.core.runState = runState;
    rig.addBlocks(4, 22);
    rig.startStreaming();
    rig.sent();
    rig.dispatch(alarmPacket('N', 2));
    QVERIFY(rig.sent().isEmpty());
    QCOMPARE(rig.device->lastSeqErrorBlock, 0u);
}

void TstCPrivod::endOfProgram_data()
{
    QTest::addColumn<int>("flag");
    QTest::newRow("end-of-program flag set") << 1;
    QTest::newRow("flag clear") << 0;
}

void TstCPrivod::endOfProgram()
{
    QFETCH(int, flag);
    Rig rig;
    WorkMode.endOfProgramCmd = quint8(flag);
    rig.addBlocks(2, 22);
    rig.startStreaming();
    rig.sent();
    const QList<QByteArray> end = flag ? QList<QByteArray>({bytes({16})}) : QList<QByteArray>();
    // The board has both blocks: the program is all sent.
    rig.dispatch(ackPacket(40, 2, 1));
    QCOMPARE(rig.sent(), end);
    QCOMPARE(rig.device->privodState, int(CPrivod::StateAllSent));
    // Each further call says it again.
    rig.device->SendNextCadr();
    QCOMPARE(rig.sent(), end);
    rig.dispatch(statusPacket(40, 2, 1, 3));
    QCOMPARE(rig.sent(), end);
    QCOMPARE(rig.device->privodState, int(CPrivod::StateAllSent));
}

void TstCPrivod::holdBackWhileCompiling()
{
    Rig rig;
    WorkMode.endOfProgramCmd = 1;
    // 3 blocks of 100 steps; the compiler holds back 300 steps while it runs.
    rig.addBlocks(3, 22, 18, 100);
    ProgramList.compiling = true;
    ProgramList.holdBack = 300;
    rig.startStreaming();
    QCOMPARE(rig.sent(), QList<QByteArray>({bytes({15})}));
    QVERIFY(rig.device->sendTimer.isActive());
    QCOMPARE(rig.device->sendTimer.interval(), 20);
    // One more block lifts the buffer above the hold-back; the retry timer then sends.
    rig.addBlocks(1, 22, 18, 100);
    QList<QByteArray> sent;
    const auto sentBlocks = [&] {
        sent += rig.sent();
        return Rig::blockNumbers(sent);
    };
    QTRY_COMPARE(sentBlocks(), range(1, 4));
    QVERIFY(!rig.device->sendTimer.isActive());
    // All sent, but the program is still being compiled: no end of program yet.
    rig.dispatch(ackPacket(80, 4, 1));
    QVERIFY(rig.sent().isEmpty());
    QCOMPARE(rig.device->privodState, int(CPrivod::StateRunning));
    ProgramList.compiling = false;
    rig.device->SendNextCadr();
    QCOMPARE(rig.sent(), QList<QByteArray>({bytes({16})}));
}

void TstCPrivod::glueContainers_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("glued");
    QTest::newRow("line with a technology code (42)") << 42 << true;
    QTest::newRow("arc with a technology code (43)") << 43 << true;
    QTest::newRow("G technology (103)") << 103 << true;
    QTest::newRow("line (18)") << 18 << false;
    QTest::newRow("technology (116)") << 116 << false;
}

void TstCPrivod::glueContainers()
{
    QFETCH(int, type);
    QFETCH(bool, glued);
    Rig rig;
    rig.addBlocks(1, 40, type);
    unsigned char *buffer = nullptr;
    QVERIFY(ProgramList.GetSendCadrBuffer(1, &buffer));
    const QByteArray block(reinterpret_cast<const char *>(buffer) + 2, 38);
    rig.startStreaming();
    QList<QByteArray> sent = rig.sent();
    QCOMPARE(sent.size(), 3);
    // The container: code 32, one sub-block, the block from its type byte on.
    const QByteArray expected = glued ? bytes({32, 1}) + block : block;
    QCOMPARE(sent.at(1), expected);
    // The window counts the block's own payload.
    QCOMPARE(rig.device->freeBytes, 2048 - 38);
    // A resend sends the container again.
    QCOMPARE(rig.device->SendLastSended(0), 1u);
    QCOMPARE(rig.sent(), QList<QByteArray>({expected}));
}

void TstCPrivod::goProgramFromAnotherThread()
{
    Rig rig;
    rig.addBlocks(1, 22);
    rig.device->readCmd = 7;
    std::thread compiler([&rig] { rig.device->GoProgram(); });
    compiler.join();
    // It runs on the device's thread, in order with the packets.
    QCOMPARE(rig.device->privodState, int(CPrivod::StateIdle));
    QTRY_COMPARE(rig.device->privodState, int(CPrivod::StateLoaded));
    QCOMPARE(rig.device->readCmd, -1);
    QCOMPARE(rig.sent(), QList<QByteArray>({bytes({15})}));
    QCOMPARE(rig.device->goProgramCalls(), 1);
}

void TstCPrivod::goProgramWhileStarted()
{
    Rig rig;
    rig.device->started = true;
    rig.device->GoProgram();
    QVERIFY(rig.sent().isEmpty());
    QCOMPARE(rig.device->privodState, int(CPrivod::StateIdle));
}

void TstCPrivod::readyWhileIdle()
{
    Rig rig;
    // Ready with an empty block list is ignored; with blocks the device runs.
    rig.dispatch(statusPacket(0, 0, 0, 2));
    QCOMPARE(rig.device->privodState, int(CPrivod::StateIdle));
    rig.addBlocks(1, 22);
    rig.dispatch(statusPacket(0, 0, 0, 2));
    QCOMPARE(rig.device->privodState, int(CPrivod::StateRunning));
}

void TstCPrivod::everyPacketReachesTheCore()
{
    Rig rig;
    // A packet of another type, one cut short and one without a type: each goes to the core
    // object whole; nothing else happens.
    const QByteArray other = dispatched(QByteArray("H") + QByteArray(20, '\x01'));
    const QByteArray shortStatus = dispatched(QByteArray("6") + bytes({0, 0, 1}));
    const QByteArray noType = QByteArray(6, '\x82');
    rig.dispatch(other);
    rig.dispatch(shortStatus);
    rig.dispatch(noType);
    QList<QByteArray> got;
    while (cmd2core_t *r = FromCore.takeFirst()) {
        QCOMPARE(int(r->num), int(C_board_packet));
        got << QByteArray(reinterpret_cast<const char *>(r->data) + 1, r->data[0]);
        QCOMPARE(r->length, r->data[0] + 5);
        delete r;
    }
    QCOMPARE(got, QList<QByteArray>({other, shortStatus, noType}));
    QCOMPARE(rig.device->readCmd, -1);
    QVERIFY(rig.sent().isEmpty());
}

void TstCPrivod::coordinatorEvents()
{
    Rig rig;
    // The link's events go to the coordinator as they are.
    rig.device->DeviceDownEventReal();
    rig.device->DeviceUpEvent();
    QCOMPARE(rig.moving.events, QStringList({"DeviceDownEventReal", "DeviceUpEvent"}));
    rig.moving.events.clear();
    // A command timeout ends in idle; the coordinator hears of it only when it is not idle.
    rig.addBlocks(1, 22);
    rig.startStreaming();
    rig.device->commandTimer.start(1000);
    rig.device->ProcessTimeout();
    QVERIFY(!rig.device->commandTimer.isActive());
    QCOMPARE(rig.device->privodState, int(CPrivod::StateIdle));
    QVERIFY(rig.moving.events.isEmpty());
    rig.moving.coreState = CMoving::StateRunning;
    rig.device->ProcessTimeout();
    QCOMPARE(rig.moving.events, QStringList({"PrivodOff"}));
    QCOMPARE(int(rig.moving.coreState), int(CMoving::StateIdle));
}

ZEL_TEST(TstCPrivod)
#include "tst_cprivod.moc"
