// The position feedback fed with board packets written here byte by byte: positions, speeds,
// the board state, the plus and focus axes and the stop and start watchdog of the run state.
#include <machine/zelcnc.h>
#include <motion/devdrive.h>
#include <motion/plotfreesize.h>
#include <motion/work_mode_t.h>
#include <motion/zel_xhc_t.h>
#include <support/coremetatypes.h>
#include <support/fakecorebase.h>
#include <support/logcapture.h>
#include <support/messagecollector.h>
#include <support/nearcompare.h>
#include <support/zeltestregistry.h>

#include <QSignalSpy>
#include <QThread>
#include <QtTest>
#include <atomic>
#include <vector>

// Builds board packets from plain values, hands them to a DevDrive and compares what reaches its
// getters, its signals and the fake core. A Status becomes bytes in status6 or status9 and goes
// through feed to positionData, while acknowledge packets go to cmdData; some tests call
// checkStopped directly to reach the watchdog without a packet. FakeCoreBase is the shared state:
// its variables supply steps and offsets and receive the results, and it records the run control
// calls. ScopedCoreObject has to install it before the drive is used. Successive status packets
// need a new tick, since a repeated one is ignored.
Q_DECLARE_METATYPE(ZelXPoint *)

using Packet = std::vector<unsigned char>;

// The frame's sequence byte, CRC and two spare bytes that follow every packet.
static const int Trailer = 5;

// Least significant byte first. The cast to unsigned makes the shifts of a negative value well
// defined: -2500 is 0xFFFFF63C and goes out as 3C F6 FF FF.
static void putInt32(Packet &p, qint32 v)
{
    for (int i = 0; i < 4; ++i)
        p.push_back(static_cast<unsigned char>(quint32(v) >> (8 * i)));
}

// Counts are packed: one for each set bit, lowest bit first, with no gap for a clear bit. Mask
// 0x05 with {7, 9} sends 7 for axis 0 and 9 for axis 2. A missing count goes out as 0 and a
// surplus one is left out, so mask and counts have to be set together.
static void putCounts(Packet &p, quint8 mask, const QVector<qint32> &counts)
{
    int next = 0;
    for (int bit = 0; bit < 8; ++bit)
        if (mask & (1 << bit))
            putInt32(p, counts.value(next++));
}

// The default state 2 with read and work at 0 and an empty mask describes a board that reports no
// axis. A test that feeds several packets has to change tick itself.
struct Status {
    quint16 fill = 100;
    qint32 read = 0;
    qint32 work = 0;
    quint8 state = 2;
    quint8 tick = 1;
    quint8 mask = 0;
    QVector<qint32> counts;
};

// A '6' packet as the link reader hands it on, with its trailer.
static Packet status6(const Status &s)
{
    // Offsets in the packet: fill at 2 (low byte first), read at 4, work at 8, state at 12, tick
    // at 13, mask at 14, counts from 15. Three counts make 27 bytes, 32 with the trailer.
    Packet p{0x02, '6', quint8(s.fill), quint8(s.fill >> 8)};
    putInt32(p, s.read);
    putInt32(p, s.work);
    p.push_back(s.state);
    p.push_back(s.tick);
    p.push_back(s.mask);
    putCounts(p, s.mask, s.counts);
    p.insert(p.end(), Trailer, 0);
    return p;
}

// A '9' packet: the '6' fields, then the 24-bit stamp (most significant byte first), the mask
// of axes 8..15 and their counts.
static Packet status9(const Status &s, quint32 stamp, quint8 mask2, const QVector<qint32> &counts2)
{
    Packet p = status6(s);
    // The trailer has to come off before the wide fields are appended, or its zeros would stand
    // where the stamp belongs; it goes back on at the end.
    p.resize(p.size() - Trailer);
    p[1] = '9';
    // The byte order is the opposite of the counts: 0x012345 goes out as 01 23 45. Bits above the
    // 24th are lost.
    p.push_back(quint8(stamp >> 16));
    p.push_back(quint8(stamp >> 8));
    p.push_back(quint8(stamp));
    p.push_back(mask2);
    putCounts(p, mask2, counts2);
    p.insert(p.end(), Trailer, 0);
    return p;
}

// The alternative work number sits at bytes 12 to 15 and the two marker bytes at 16 and 17, which
// makes 18 bytes and 23 with the trailer. The alternative is written with or without the marker,
// so a test can show that it is ignored without one.
static Packet acknowledge(quint16 fill, qint32 read, qint32 work, qint32 alternative, bool marker)
{
    Packet p{0x02, 'C', quint8(fill), quint8(fill >> 8)};
    putInt32(p, read);
    putInt32(p, work);
    putInt32(p, alternative);
    p.push_back(marker ? 0xA5 : 0);
    p.push_back(marker ? 0x5A : 0);
    p.insert(p.end(), Trailer, 0);
    return p;
}

// The length passed includes the trailer. The call decodes in the calling thread, so a test can
// compare results as soon as it returns.
static void feed(DevDrive &drive, const Packet &p)
{
    drive.positionData(p.data(), int(p.size()));
}

// A mill in G54 with X, Y and Z at 1000 steps per millimetre.
static void setUpMill(FakeCoreBase &core)
{
    // With 1000 steps a count of 5000 reads as 5 mm. Only the first three axes are set here; tests
    // that need more add their own steps.
    core.setMetricModes();
    for (int axis = 0; axis < 3; ++axis)
        core.variables[5530 + axis] = 1000;
}

// The run control calls by name and argument; a saved point shows its keep flag.
static QStringList calls(const FakeCoreBase &core)
{
    QStringList out;
    int saved = 0;
    for (const FakeCoreBase::RunControlCall &call : core.runControlCalls()) {
        // Entries with a number of 0 or more are left out, so an empty list says that no call
        // without a number was made, not that nothing was recorded.
        if (call.number >= 0)
            continue;
        QString text = call.call + ' ' + QString::number(call.value);
        // The saved points are kept in a list of their own, so the index moves on only at a
        // saveCurrentPoint call: the second such call pairs with the second point. A point that is
        // not there counts as not kept.
        if (call.call == QLatin1String("saveCurrentPoint"))
            text += core.savedPoints.value(saved++).second ? " keep" : "";
        out << text;
    }
    return out;
}

// QtTest runs each slot once for every row of the slot with the same name and _data, or once if
// there is none. Where a test uses a fake core, it declares the core, then its scope, then the
// drive; destruction runs the other way, so the drive goes while the core is still installed.
class TstDevDriveFeedback : public QObject
{
    Q_OBJECT

private slots:
    void countsBecomePositions();
    void aDisabledAxisKeepsOnlyItsSteps();
    void aRepeatedTickChangesNothing();
    void anEmptyMaskInStateThreeRestartsAndRunsTheWatchdog();
    void brokenCommandBufferStopsOnce();
    void startTimeout_data();
    void startTimeout();
    void startRequested_data();
    void startRequested();
    void runningJobEnds_data();
    void runningJobEnds();
    void idleBoardReadingCommandsIsStopped();
    void latheDiameter_data();
    void latheDiameter();
    void acknowledgeWorkNumber_data();
    void acknowledgeWorkNumber();
    void fullBufferIsNotPlotted();
    void plusAndFocusOfAnOlderBoard();
    void wideBoardAxesAndStamp();
    void shortPacketsAreDropped_data();
    void shortPacketsAreDropped();
    void positionSignalsOnChangeOrRefresh();
    void pendantDisplay();
    void workPositionIsCopiedWholeWhilePacketsArrive();
    void coreObjectAnswersTheMachinePosition();
};

void TstDevDriveFeedback::countsBecomePositions()
{
    FakeCoreBase core;
    setUpMill(core);
    core.variables[5221] = 10;  // G54 X
    core.variables[5402] = 0.5; // extra Y
    core.variables[5403] = -1;  // extra Z
    core.variables[8140] = 2;
    core.variables[8153] = 3;
    ScopedCoreObject scope(&core);
    DevDrive drive;
    Status s;
    s.tick = 1;
    s.mask = 0x07;
    s.counts = {5000, -2500, 1000};
    feed(drive, status6(s));
    // The machine position is the work position plus the offsets: X 5 + 10 = 15, Y -2.5 + 0.5 =
    // -2, Z 1 - 1 = 0.
    QCOMPARE(drive.machinePosition(), ZelXPoint(15, -2, 0));
    QCOMPARE(drive.workPosition(), ZelXPoint(5, -2.5, 1));
    QCOMPARE(core.variables[5041], 5.0);
    QCOMPARE(core.variables[5021], 15.0);
    QCOMPARE(core.variables[5042], -2.5);
    QCOMPARE(core.variables[5022], -2.0);
    QCOMPARE(core.variables[5043], 1.0);
    QCOMPARE(core.variables[5023], 0.0);
    // The Z derived values: t = 2 + 3.
    QCOMPARE(core.variables[8243], 5.0);
    QCOMPARE(core.variables[8223], 5.0);
    QCOMPARE(core.variables[8233], 6.0);
    // Steps with the offsets: 5000 + 10 mm, -2500 + 0.5 mm, 1000 - 1 mm.
    QCOMPARE(drive.machineSteps[0], 15000);
    QCOMPARE(drive.machineSteps[1], -2000);
    QCOMPARE(drive.machineSteps[2], 0);

    // One tick later X moved 0.1 mm: 0.1 x 60 / 0.06325 mm/min.
    s.tick = 2;
    s.counts = {5100, -2500, 1000};
    feed(drive, status6(s));
    ZEL_COMPARE_NEAR(drive.axisSpeed(0), 6.0 / 0.06325);
    // Only X moved, so the speed along the path equals the speed of that one axis.
    ZEL_COMPARE_NEAR(drive.pathSpeed(), 6.0 / 0.06325);
    ZEL_COMPARE_NEAR(core.variables[5110], 6.0 / 0.06325);
    QCOMPARE(drive.lastStamp(), 2);
    // Travel: the first jump of 15 mm counts, as it is below 40; then 0.1.
    ZEL_COMPARE_NEAR(core.variables[5081], 15.1);

    // A jump of 40 mm or more is no travel.
    s.tick = 3;
    // Machine X goes from 15.1 to 45.2 + 10 = 55.2, a step of 40.1, just over the limit.
    s.counts = {45200, -2500, 1000};
    feed(drive, status6(s));
    ZEL_COMPARE_NEAR(core.variables[5081], 15.1);
    // Each interval hands the work position to the report.
    QCOMPARE(core.reportPoints.size(), 3);
    // The report gets work X 45.2, not machine X 55.2.
    ZEL_COMPARE_NEAR(core.reportPoints.last().first, 45.2);
    ZEL_COMPARE_NEAR(core.reportPoints.last().second, -2.5);
}

void TstDevDriveFeedback::aDisabledAxisKeepsOnlyItsSteps()
{
    FakeCoreBase core;
    setUpMill(core);
    // Bits 0 and 2 enable X and Z and leave Y disabled.
    core.enabledMask = 0x05;
    core.variables[5222] = 1; // G54 Y
    // The two sevens are planted so that the zeros checked later prove a write, not merely an
    // untouched variable.
    core.variables[5022] = 7;
    core.variables[5042] = 7;
    ScopedCoreObject scope(&core);
    DevDrive drive;
    Status s;
    s.mask = 0x02;
    s.counts = {3000};
    feed(drive, status6(s));
    // The steps still follow the board and include the offset: 3000 + 1 mm x 1000 = 4000.
    QCOMPARE(drive.machineSteps[1], 4000);
    QCOMPARE(core.variables[5022], 0.0);
    QCOMPARE(core.variables[5042], 0.0);
    QCOMPARE(drive.machinePosition().y, 0.0);
}

void TstDevDriveFeedback::aRepeatedTickChangesNothing()
{
    FakeCoreBase core;
    setUpMill(core);
    core.runState = 2;
    ScopedCoreObject scope(&core);
    DevDrive drive;
    // The signal is overloaded, so QOverload has to pick one. The spy stores its argument in a
    // QVariant, which is why the pointer type is declared as a metatype at the top.
    QSignalSpy spy(&drive, QOverload<ZelXPoint *>::of(&DevDrive::positionChanged));
    Status s;
    s.tick = 10;
    s.state = 2;
    s.read = 4;
    s.work = 3;
    s.mask = 0x01;
    s.counts = {5000};
    feed(drive, status6(s));
    QCOMPARE(drive.code(), 2);
    QCOMPARE(spy.count(), 1);
    // QVector shares its data until one side writes, so this copy keeps the old values even if the
    // core changes its own.
    const QVector<double> variables = core.variables;
    const QStringList before = calls(core);

    // Same tick byte: another state, other numbers and counts, a stopping board.
    s.state = 3;
    // With run state 2, board state 3 and read number 0 the watchdog would end the job, so a
    // packet wrongly taken would show up in the call list as well.
    s.read = 0;
    s.work = 9;
    s.fill = 7;
    s.counts = {9000};
    feed(drive, status6(s));
    QCOMPARE(drive.code(), 2);
    QCOMPARE(drive.machinePosition().x, 5.0);
    QCOMPARE(drive.workCmdNumber(), 3);
    QCOMPARE(drive.readCmdNumber(), 4);
    QCOMPARE(drive.bufferFill(), 100);
    QCOMPARE(core.variables, variables);
    QCOMPARE(calls(core), before);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(core.masterData0, QVector<int>{2});
}

void TstDevDriveFeedback::anEmptyMaskInStateThreeRestartsAndRunsTheWatchdog()
{
    FakeCoreBase core;
    setUpMill(core);
    core.variables[8012] = 1;
    ScopedCoreObject scope(&core);
    DevDrive drive;
    Status s;
    s.state = 3;
    s.mask = 0;
    s.read = 7;
    s.work = 6;
    feed(drive, status6(s));
    // Idle with a read number: the watchdog stops the controller after the restart handler.
    QCOMPARE(calls(core), (QStringList{"handlerRestart 0", "stopControl 0"}));
    // The watchdog stop clears 8012, which was set to 1 for this check.
    QCOMPARE(core.variables[8012], 0.0);
    QCOMPARE(drive.code(), 3);
    QCOMPARE(core.variables[6060], 3.0);
    // 6060, 6061 and 6062 mirror the board state, the work number and the read number, here 3, 6
    // and 7.
    QCOMPARE(core.variables[6061], 6.0);
    QCOMPARE(core.variables[6062], 7.0);
    QCOMPARE(core.masterData0, QVector<int>{3});
}

void TstDevDriveFeedback::brokenCommandBufferStopsOnce()
{
    FakeCoreBase core;
    setUpMill(core);
    core.runState = 2;
    ScopedCoreObject scope(&core);
    MessageCollector messages;
    LogCapture log;
    DevDrive drive;
    Status s;
    s.state = 5;
    // A read number other than 0 keeps the watchdog from also ending the job in state 5, so the
    // one stop recorded comes from the broken buffer.
    s.read = 12;
    feed(drive, status6(s));
    const QString text = QStringLiteral("Program was stopped because of Broken Command Buffer!");
    QCOMPARE(messages.texts(), QStringList{text});
    QCOMPARE(messages.messages().first().level, 1);
    QVERIFY(log.contains(text));
    QCOMPARE(core.stopProgramCalls, QVector<int>{1});
    QCOMPARE(core.variables[6060], 5.0);
    // Still broken at the next packet: no second stop.
    s.tick = 2;
    // The new tick matters: with the old one the packet would be ignored and prove nothing about a
    // second stop.
    feed(drive, status6(s));
    QCOMPARE(core.stopProgramCalls, QVector<int>{1});
    QCOMPARE(messages.texts().size(), 1);
}

// Both rows wait equally long; only the interpreter state decides whether the timeout stops the
// program, with 27 as the argument.
void TstDevDriveFeedback::startTimeout_data()
{
    QTest::addColumn<int>("interpreterState");
    QTest::addColumn<QVector<int>>("stops");
    QTest::newRow("interpreter done") << 0 << QVector<int>{27};
    QTest::newRow("interpreter still busy") << 1 << QVector<int>{};
}

void TstDevDriveFeedback::startTimeout()
{
    QFETCH(int, interpreterState);
    QFETCH(QVector<int>, stops);
    FakeCoreBase core;
    setUpMill(core);
    core.runState = 1;
    // The limit is in tenths of a second: 30 is 3000 ms, which the clock moved back by 3001 ms
    // exceeds.
    core.startTimeoutTenths = 30;
    core.interpreterState = interpreterState;
    ScopedCoreObject scope(&core);
    DevDrive drive;
    // Run kind 2 with read and work both 0 changes no work status, so nothing but the timeout can
    // act here.
    drive.runKind = 2;
    Status s;
    s.state = 2;
    feed(drive, status6(s));
    // The limit has not passed at the first packet, so this shows that the wait itself causes the
    // later stop.
    QVERIFY(core.stopProgramCalls.isEmpty());
    // 3 s of waiting without the board reading a block, without waiting them here.
    drive.moveStartClockBack(3001);
    QVERIFY(drive.startElapsed() > 3000);
    s.tick = 2;
    feed(drive, status6(s));
    QCOMPARE(core.stopProgramCalls, stops);
    // Run state 1 does not restart the clock.
    QVERIFY(drive.startElapsed() > 3000);
}

// Run kind 1 counts as done when a work number arrives with read 0, and as running as soon as
// something is read. Run kind 2 needs both numbers above 0 before it counts as running.
void TstDevDriveFeedback::startRequested_data()
{
    QTest::addColumn<int>("runKind");
    QTest::addColumn<int>("read");
    QTest::addColumn<int>("work");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("short run executed and done") << 1 << 0 << 5 << QStringList{"setWorkStatus 0"};
    QTest::newRow("job: a work number only counts") << 2 << 0 << 5 << QStringList{};
    QTest::newRow("short run read") << 1 << 3 << 0 << QStringList{"setWorkStatus 2"};
    QTest::newRow("job read, nothing worked yet") << 2 << 3 << 0 << QStringList{};
    QTest::newRow("job read and working") << 2 << 3 << 2 << QStringList{"setWorkStatus 2"};
    QTest::newRow("nothing yet") << 2 << 0 << 0 << QStringList{};
}

void TstDevDriveFeedback::startRequested()
{
    QFETCH(int, runKind);
    QFETCH(int, read);
    QFETCH(int, work);
    QFETCH(QStringList, expected);
    FakeCoreBase core;
    core.runState = 1;
    ScopedCoreObject scope(&core);
    DevDrive drive;
    drive.runKind = runKind;
    // The work number comes first here, while the packets carry read first. Both are integers, so
    // swapped arguments would still compile.
    drive.checkStopped(work, read, 10);
    QCOMPARE(calls(core), expected);
    QCOMPARE(core.variables[6061], double(work));
    QCOMPARE(core.variables[6062], double(read));
}

// Run state 2 ends once the board is in state 3 or 5 and the read number is 0. Run states 3 and 5
// save the point with 2 instead of 1. Run state 4 saves nothing and finishes only with PLC process
// 0 or 54.
void TstDevDriveFeedback::runningJobEnds_data()
{
    QTest::addColumn<int>("runState");
    QTest::addColumn<int>("board");
    QTest::addColumn<int>("plc");
    QTest::addColumn<int>("read");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("job ends") << 2 << 3 << 0 << 0
                              << QStringList{"saveCurrentPoint 1", "stopProgram 28"};
    QTest::newRow("job ends on a broken buffer")
        << 2 << 5 << 0 << 0 << QStringList{"saveCurrentPoint 1", "stopProgram 28"};
    QTest::newRow("board still reading") << 2 << 3 << 0 << 4 << QStringList{};
    QTest::newRow("board still moving") << 2 << 18 << 0 << 0 << QStringList{};
    QTest::newRow("stopping, no PLC process")
        << 3 << 3 << 0 << 0 << QStringList{"saveCurrentPoint 2", "stopProgram 25"};
    // While PLC process 7 runs, the point is saved with its keep flag and the program is not
    // stopped yet, unlike the row above.
    QTest::newRow("stopping under a PLC process")
        << 5 << 3 << 7 << 0 << QStringList{"saveCurrentPoint 2 keep"};
    QTest::newRow("state 4, PLC process 54")
        << 4 << 3 << 54 << 0 << QStringList{"setWorkStatus 0", "stopProgram 26"};
    QTest::newRow("state 4, no PLC process")
        << 4 << 5 << 0 << 0 << QStringList{"setWorkStatus 0", "stopProgram 26"};
    QTest::newRow("state 4, another PLC process") << 4 << 3 << 7 << 0 << QStringList{};
    QTest::newRow("state 6") << 6 << 3 << 0 << 0 << QStringList{};
}

void TstDevDriveFeedback::runningJobEnds()
{
    QFETCH(int, runState);
    QFETCH(int, board);
    QFETCH(int, plc);
    QFETCH(int, read);
    QFETCH(QStringList, expected);
    FakeCoreBase core;
    core.runState = runState;
    core.plcProc = plc;
    ScopedCoreObject scope(&core);
    DevDrive drive;
    // checkStopped takes only the two numbers and the fill, so the board state has to be set
    // beforehand.
    drive.setBoardState(board);
    // Without a restart the clock would read at least 5000 at the end of the test.
    drive.moveStartClockBack(5000);
    drive.checkStopped(0, read, 10);
    QCOMPARE(calls(core), expected);
    // Running states restart the start clock.
    QVERIFY(drive.startElapsed() < 5000);
}

void TstDevDriveFeedback::idleBoardReadingCommandsIsStopped()
{
    FakeCoreBase core;
    core.variables[8012] = 1;
    ScopedCoreObject scope(&core);
    LogCapture log;
    DevDrive drive;
    drive.moveStartClockBack(5000);
    // A read number of 0 is normal when idle: nothing is called and 8012 stays 1, but the start
    // clock restarts.
    drive.checkStopped(0, 0, 10);
    QVERIFY(calls(core).isEmpty());
    QCOMPARE(core.variables[8012], 1.0);
    QVERIFY(drive.startElapsed() < 5000);
    // The board state is still the one a new drive starts with, so here the read number 9 alone
    // brings the stop.
    drive.checkStopped(0, 9, 10);
    QCOMPARE(calls(core), QStringList{"stopControl 0"});
    QCOMPARE(core.variables[8012], 0.0);
    QVERIFY(log.contains(QStringLiteral("UNEXPECTED===rcmd 9")));
}

// Diameter mode doubles the board's 10 mm to 20, but the offsets are added as they are: 20 + 1.5 +
// 0.25 + 0.5 = 22.25. In radius mode the sum is 10 + 2.25 = 12.25. A mill ignores both the flag
// and the tool's 0.5, which gives 11.75.
void TstDevDriveFeedback::latheDiameter_data()
{
    QTest::addColumn<int>("machine");
    QTest::addColumn<bool>("diameter");
    QTest::addColumn<double>("boardX");
    QTest::addColumn<double>("machineX");
    QTest::addColumn<double>("workX");
    QTest::addColumn<double>("radiusX");
    // Board X 10 mm; G54 X 1.5, extra X 0.25; the lathe tool adds 0.5.
    QTest::newRow("lathe in diameter mode") << 1 << true << 20.0 << 22.25 << 20.0 << 10.0;
    QTest::newRow("lathe in radius mode") << 1 << false << 10.0 << 12.25 << 10.0 << 10.0;
    QTest::newRow("mill with the diameter flag") << 0 << true << 10.0 << 11.75 << 10.0 << 10.0;
}

void TstDevDriveFeedback::latheDiameter()
{
    QFETCH(int, machine);
    QFETCH(bool, diameter);
    QFETCH(double, boardX);
    QFETCH(double, machineX);
    QFETCH(double, workX);
    QFETCH(double, radiusX);
    FakeCoreBase core;
    setUpMill(core);
    core.machine = machine;
    core.xDiameter = diameter;
    core.variables[5221] = 1.5;
    core.variables[5401] = 0.25;
    core.toolPlus[0] = 0.5;
    ScopedCoreObject scope(&core);
    DevDrive drive;
    Status s;
    s.mask = 0x01;
    s.counts = {10000};
    feed(drive, status6(s));
    ZEL_COMPARE_NEAR(core.variables[5041], boardX);
    ZEL_COMPARE_NEAR(drive.machinePosition().x, machineX);
    ZEL_COMPARE_NEAR(core.variables[5021], machineX);
    ZEL_COMPARE_NEAR(drive.workPosition().x, workX);
    // wposition2 always gives the radius here: the diameter of 20 is halved back to 10, and the
    // other rows stay at 10.
    ZEL_COMPARE_NEAR(drive.wposition2().x, radiusX);
    // The board moves X by 0.1 mm in one tick: the speed is the board's, in every mode.
    s.tick = 2;
    s.counts = {10100};
    feed(drive, status6(s));
    // In diameter mode X itself changes by 0.2, so a speed taken from the doubled position would
    // come out twice as high.
    ZEL_COMPARE_NEAR(drive.axisSpeed(0), 6.0 / 0.06325);
}

// Bytes 12 to 15 replace the work number only when the marker is present and the work number is 0;
// each of the other rows breaks one of the two conditions.
void TstDevDriveFeedback::acknowledgeWorkNumber_data()
{
    QTest::addColumn<int>("work");
    QTest::addColumn<bool>("marker");
    QTest::addColumn<int>("expected");
    QTest::newRow("marker and work 0: bytes 12-15") << 0 << true << 1234;
    QTest::newRow("no marker: work 0 stays") << 0 << false << 0;
    QTest::newRow("marker but a work number") << 77 << true << 77;
}

void TstDevDriveFeedback::acknowledgeWorkNumber()
{
    QFETCH(int, work);
    QFETCH(bool, marker);
    QFETCH(int, expected);
    FakeCoreBase core;
    // Run state 2 with read number 41 is a job still being read, so the watchdog has no reason to
    // end it.
    core.runState = 2;
    ScopedCoreObject scope(&core);
    DevDrive drive;
    const Packet p = acknowledge(300, 41, work, 1234, marker);
    drive.cmdData(p.data(), int(p.size()));
    QCOMPARE(drive.workCmdNumber(), expected);
    QCOMPARE(drive.readCmdNumber(), 41);
    QCOMPARE(core.variables[6061], double(expected));
    QCOMPARE(core.variables[6062], 41.0);
    // 300 is 0x012C and needs both fill bytes, so a reader that took only the low one would give
    // 44.
    QCOMPARE(drive.bufferFill(), 300);
}

// Installs a plot sink for its scope: a failed comparison must not leave one behind.
class ScopedPlotSink
{
public:
    // Setting a sink returns the one it replaces, so scopes can nest: the inner one puts the outer
    // one's sink back.
    explicit ScopedPlotSink(PlotFreeSizeSink sink) : m_previous(setPlotFreeSizeSink(sink)) {}
    ~ScopedPlotSink() { setPlotFreeSizeSink(m_previous); }

private:
    PlotFreeSizeSink m_previous;
};

void TstDevDriveFeedback::fullBufferIsNotPlotted()
{
    FakeCoreBase core;
    ScopedCoreObject scope(&core);
    QVector<int> plotted;
    DevDrive drive;
    // WorkMode is global, so the window size is kept here and put back after the plot checks for
    // the tests that follow.
    const quint32 savedWindow = WorkMode.bufferSize;
    WorkMode.bufferSize = 16384;
    {
        ScopedPlotSink sink([&plotted](int value) { plotted.append(value); });
        Packet p = acknowledge(8192, 1, 1, 0, false);
        // A fill of 8192 reaches bufferFill but not the plot, which is why the list further down
        // starts with the value for 8191.
        drive.cmdData(p.data(), int(p.size()));
        QCOMPARE(drive.bufferFill(), 8192);
        // The plot shows the space left in the window: 16384 - 8191, then an empty board.
        p = acknowledge(8191, 1, 1, 0, false);
        drive.cmdData(p.data(), int(p.size()));
        Status s;
        s.fill = 0;
        feed(drive, status6(s));
        QCOMPARE(plotted, (QVector<int>{8193, 16384}));
        // A 2048-byte window holding 300 bytes has 1748 left.
        WorkMode.bufferSize = 2048;
        drive.checkStopped(0, 0, 300);
        QCOMPARE(plotted.last(), 1748);
    }
    WorkMode.bufferSize = savedWindow;
    // Without a sink the fill goes nowhere.
    drive.checkStopped(0, 0, 5);
    // Still the three earlier values: 8193, 16384 and 1748.
    QCOMPARE(plotted.size(), 3);
}

// Up to firmware 17, bits 6 and 7 of the mask carry the plus and focus axes. Plus is 250 / 100 =
// 2.5, and 3.5 with its offset of 1; focus is -100 / 50 = -2, and -4 with its offset of -2.
void TstDevDriveFeedback::plusAndFocusOfAnOlderBoard()
{
    FakeCoreBase core;
    setUpMill(core);
    core.firmware = 17;
    core.plusPulses = 100;
    core.plusOffset = 1;
    core.focusPulses = 50;
    core.focusOffset = -2;
    core.variables[9832] = 0;
    core.variables[9833] = 3;
    ScopedCoreObject scope(&core);
    DevDrive drive;
    Status s;
    s.mask = 0xC0;
    s.counts = {250, -100};
    feed(drive, status6(s));
    QCOMPARE(core.variables[5036], 2.5);
    QCOMPARE(core.variables[5038], 3.5);
    // The window is compared with the value that includes the offset: 3.5 lies above 3, while 2.5
    // would lie inside.
    QCOMPARE(core.variables[9837], 1.0); // above the window 0..3
    QCOMPARE(core.variables[5037], -2.0);
    QCOMPARE(core.variables[5039], -4.0);
    // These steps are the bare counts, without the offsets that the X, Y and Z steps include.
    QCOMPARE(drive.machineSteps[14], 250);
    QCOMPARE(drive.machineSteps[15], -100);
    ZEL_COMPARE_NEAR(core.variables[8701], 2.5 * 60 / 0.06325);
    // 8702 and 8712 hold the direction of the last move: 1 up, -1 down, 0 for no move.
    QCOMPARE(core.variables[8702], 1.0);
    ZEL_COMPARE_NEAR(core.variables[8711], -2.0 * 60 / 0.06325);
    QCOMPARE(core.variables[8712], -1.0);
    // Axes 6 and 7 are no positions on such a board.
    QCOMPARE(drive.machinePosition().u, 0.0);
    QCOMPARE(core.variables[5047], 0.0);

    // Inside the window; the die board switches the flag off.
    s.tick = 2;
    s.counts = {150, -100};
    feed(drive, status6(s));
    // 150 / 100 + 1 = 2.5 lies inside the window. Plus went down from 2.5 to 1.5 and focus stood
    // still, which gives the directions below.
    QCOMPARE(core.variables[9837], 0.0);
    QCOMPARE(core.variables[8702], -1.0);
    QCOMPARE(core.variables[8712], 0.0);
    s.tick = 3;
    s.counts = {-150, -100};
    feed(drive, status6(s));
    // -150 / 100 + 1 = -0.5 lies below 0.
    QCOMPARE(core.variables[9837], -1.0);
    // The counts stay the same for the next packet, so only the die board can turn the flag from
    // -1 to 0.
    core.dieBoard = 1;
    s.tick = 4;
    feed(drive, status6(s));
    QCOMPARE(core.variables[9837], 0.0);
}

void TstDevDriveFeedback::wideBoardAxesAndStamp()
{
    FakeCoreBase core;
    setUpMill(core);
    core.firmware = 18;
    // Bits 0 to 5 only: axes 6, 7 and 8 start out not enabled.
    core.enabledMask = 0x3f;
    core.variables[5536] = 100; // axis 6, linear
    core.variables[5538] = 10;  // axis 8, linear
    core.variables[5227] = 1;   // G54 of axis 6
    core.variables[5407] = 0.5;
    core.variables[5409] = 2; // extra of axis 8
    ScopedCoreObject scope(&core);
    DevDrive drive;
    Status s;
    s.tick = 1;
    s.mask = 0xC0;
    s.counts = {250, 0};
    // Stamp 0x012345: its low 16 bits, 9029 counts of 10 us, are the interval.
    feed(drive, status9(s, 0x012345, 0xC1, {30, 500, -300}));
    // Axis 6 is 250 / 100 = 2.5 without offsets and 2.5 + 1 + 0.5 = 4 with them. In the second
    // mask 0xC1 sets bits 0, 6 and 7, so 30, 500 and -300 belong to axes 8, 14 and 15.
    QCOMPARE(core.variables[5047], 2.5);
    QCOMPARE(core.variables[5027], 4.0);
    QCOMPARE(drive.machinePosition().u, 4.0);
    // Bit 7 of the mask enables axis 7 on such a board.
    QCOMPARE(core.enabledMask, 0xbf);
    // Axis 8 is not enabled: no position; axes 14 and 15 are the plus and focus axes.
    QCOMPARE(core.variables[5029], 0.0);
    // An axis that is not enabled still gets its steps with the offset: 30 + 2 x 10 = 50.
    QCOMPARE(drive.machineSteps[8], 30 + 20);
    QCOMPARE(core.variables[5036], 5.0);
    QCOMPARE(core.variables[5037], -3.0);
    ZEL_COMPARE_NEAR(core.variables[8701], 5.0 * 60 / 0.09029);
    QCOMPARE(drive.lastStamp(), 0x012345);
    // The first packet counts as a move from 0 to 4.0, offsets included, over 0.09029 s.
    ZEL_COMPARE_NEAR(drive.axisSpeed(6), 4.0 * 60 / 0.09029);

    // Axis 8 enabled: it enters the point as w, which the position does not keep.
    core.enabledMask = 0x1ff;
    s.tick = 2;
    feed(drive, status9(s, 0x012345 + 1000, 0x01, {30}));
    // 30 / 10 = 3, and the extra offset of 2 makes 5 in the variable below.
    QCOMPARE(core.variables[5049], 3.0);
    QCOMPARE(core.variables[5029], 5.0);
    QCOMPARE(drive.machinePosition().w, 0.0);
    QCOMPARE(drive.lastStamp(), 0x012345 + 1000);

    // 65536 counts later the interval reads 0: positions change, speeds and stamp do not.
    const double speed = drive.axisSpeed(6);
    s.tick = 3;
    s.counts = {350, 0};
    feed(drive, status9(s, 0x012345 + 1000 + 0x10000, 0, {}));
    QCOMPARE(core.variables[5047], 3.5);
    QCOMPARE(drive.axisSpeed(6), speed);
    QCOMPARE(drive.lastStamp(), 0x012345 + 1000);
    // The same in state 3 advances the stamp.
    s.tick = 4;
    s.state = 3;
    feed(drive, status9(s, 0x012345 + 1000 + 0x20000, 0, {}));
    // The last stamp taken lies 0x20000 back, so the low 16 bits of the difference are 0 again;
    // only state 3 makes this packet differ from the one before.
    QCOMPARE(drive.lastStamp(), 0x012345 + 1000 + 0x20000);
}

// The cut is taken off the end of the whole packet, while the last bytes of what remains are still
// treated as the trailer. The '6' packet has 32 bytes: cut by 4 it keeps 28, and without a trailer
// of 5 that is 23 of the 27 it needs.
void TstDevDriveFeedback::shortPacketsAreDropped_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("cut");
    Status s;
    s.mask = 0x07;
    s.counts = {1000, 2000, 3000};
    auto bytes = [](const Packet &p) {
        // The length has to be given, because packets contain zero bytes that would end a plain C
        // string.
        return QByteArray(reinterpret_cast<const char *>(p.data()), int(p.size()));
    };
    QTest::newRow("'6' missing its third count") << bytes(status6(s)) << 4;
    QTest::newRow("'6' without its mask") << bytes(status6(s)) << 13;
    // This '9' packet has 44 bytes, 39 of them before the trailer. Cut by 12 it keeps 32, or 27
    // without the trailer, which ends just before the stamp.
    QTest::newRow("'9' missing its stamp") << bytes(status9(s, 0x10, 0x03, {1, 2})) << 12;
    // The status reader may take the sequence byte's place as a field's last byte (the
    // simulator's records end there), so the wide count is short by one byte only at 2.
    QTest::newRow("'9' missing a wide count") << bytes(status9(s, 0x10, 0x03, {1, 2})) << 2;
    QTest::newRow("'C' without its work number") << bytes(acknowledge(10, 1, 2, 0, false)) << 8;
}

void TstDevDriveFeedback::shortPacketsAreDropped()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, cut);
    FakeCoreBase core;
    setUpMill(core);
    core.runState = 2;
    ScopedCoreObject scope(&core);
    LogCapture log;
    DevDrive drive;
    // State 3 differs from the 2 in the status packets, so a partly read packet would change the
    // code. With run state 2 it is also the state in which read number 0 ends a job, so a watchdog
    // run would leave calls behind.
    drive.setBoardState(3);
    // The packet in a buffer of exactly its bytes, the trailer included.
    const int count = bytes.size() - cut;
    // Copying only the kept bytes means that a read past the end leaves the vector instead of
    // finding the cut bytes still in place.
    Packet exact(bytes.begin(), bytes.begin() + count);
    const QVector<double> variables = core.variables;
    if (exact[1] == 'C')
        drive.cmdData(exact.data(), count);
    else
        drive.positionData(exact.data(), count);
    QCOMPARE(core.variables, variables);
    QVERIFY(calls(core).isEmpty());
    QCOMPARE(drive.machinePosition(), ZelXPoint());
    QCOMPARE(drive.code(), 3);
    QVERIFY(log.contains(QStringLiteral("packet dropped")));
}

void TstDevDriveFeedback::positionSignalsOnChangeOrRefresh()
{
    FakeCoreBase core;
    setUpMill(core);
    core.runState = 2;
    ScopedCoreObject scope(&core);
    DevDrive drive;
    // Both overloads are watched, because one position change has to send both. The full one
    // carries the machine position, the board state and the run state.
    QSignalSpy full(&drive, QOverload<ZelXPoint, uint32_t, int>::of(&DevDrive::positionChanged));
    QSignalSpy pointer(&drive, QOverload<ZelXPoint *>::of(&DevDrive::positionChanged));
    Status s;
    s.state = 18;
    s.read = 5;
    s.mask = 0x02;
    s.counts = {3000};
    feed(drive, status6(s));
    QCOMPARE(full.count(), 1);
    QCOMPARE(full.first().at(0).value<ZelXPoint>(), ZelXPoint(0, 3, 0));
    QCOMPARE(full.first().at(1).value<uint32_t>(), 18u);
    QCOMPARE(full.first().at(2).toInt(), 2);
    // The pointer is followed after the signal has returned, so it has to refer to a point that
    // outlives the emission.
    QCOMPARE(pointer.first().at(0).value<ZelXPoint *>()->y, 3.0);
    QCOMPARE(core.positionSaveDelays, QVector<int>{2000});
    QCOMPARE(core.blockingChecks, 1);
    // State 18 keeps the link's no-traffic timer short.
    QCOMPARE(core.noTrafficRestarts, QVector<int>{300});

    s.tick = 2;
    s.state = 2;
    // The tick is new but the position is the same, so the packet is processed without a signal.
    // State 2 does not restart the no-traffic timer either.
    feed(drive, status6(s));
    QCOMPARE(full.count(), 1);
    QCOMPARE(core.noTrafficRestarts.size(), 1);

    // The request forces one signal without any movement and is cleared by the packet that answers
    // it. It also asks for another position save.
    drive.refreshRequested = true;
    s.tick = 3;
    feed(drive, status6(s));
    QCOMPARE(full.count(), 2);
    QCOMPARE(pointer.count(), 2);
    QVERIFY(!drive.refreshRequested);
    QCOMPARE(core.positionSaveDelays, (QVector<int>{2000, 2000}));
}

void TstDevDriveFeedback::pendantDisplay()
{
    FakeCoreBase core;
    setUpMill(core);
    core.variables[5221] = 1;
    core.variables[7073] = 42;
    core.feedOverrideValue = 80;
    core.spindleSetting = 12000;
    ScopedCoreObject scope(&core);
    DevDrive drive;
    // This enters the machine position directly, without a packet. Work X is the machine's 5 less
    // the G54 offset of 1; the fourth place is 0 in both arrays.
    drive.updatePosition(ZelXPoint(5, 6, 7));
    const double work[4] = {4, 6, 7, 0};
    const double machine[4] = {5, 6, 7, 0};
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(xhc.work_pos[i].load(), work[i]);
        QCOMPARE(xhc.machine_pos[i].load(), machine[i]);
    }
    QCOMPARE(xhc.feed_override.load(), 80.0);
    QCOMPARE(xhc.feed.load(), 0.0);
    QCOMPARE(xhc.spindle_override.load(), 42.0);
    QCOMPARE(xhc.spindle_speed.load(), 12000.0);
}

void TstDevDriveFeedback::workPositionIsCopiedWholeWhilePacketsArrive()
{
    // The interpreter thread reads while packets update the positions: every copy is one
    // decoded position, never a mix of two.
    FakeCoreBase core;
    setUpMill(core);
    // All eight axes need the same scale: equal counts then give equal coordinates, and any
    // difference means a mixed copy.
    for (int axis = 3; axis < 8; ++axis)
        core.variables[5530 + axis] = 1000;
    // With firmware 17, bits 6 and 7 would be the plus and focus axes, so u and its neighbour
    // would stay 0 and look like torn copies.
    core.firmware = 18;
    ScopedCoreObject scope(&core);
    DevDrive drive;
    std::atomic<bool> done{false};
    std::atomic<int> torn{0};
    std::atomic<int> reads{0};
    QThread *reader = QThread::create([&] {
        while (!done) {
            const ZelXPoint p = drive.wposition2();
            for (int i = 1; i < 8; ++i)
                if (p.get(i) != p.x)
                    ++torn;
            ++reads;
        }
    });
    reader->start();
    Status s;
    s.mask = 0xff;
    for (int n = 1; n <= 5000; ++n) {
        // The tick wraps from 255 to 0, but neighbouring packets still differ, so none is dropped
        // as a repeat.
        s.tick = quint8(n);
        s.counts = QVector<qint32>(8, n);
        feed(drive, status6(s));
    }
    // Without at least one read, a torn count of 0 would say nothing.
    QTRY_VERIFY(reads.load() > 0);
    done = true;
    // The lambda refers to the drive and the counters on this stack, so the thread has to finish
    // before the function goes on to its end.
    reader->wait();
    delete reader;
    QCOMPARE(torn.load(), 0);
    QCOMPARE(drive.machinePosition().x, 5.0);
}

void TstDevDriveFeedback::coreObjectAnswersTheMachinePosition()
{
    ZelCNC cnc;
    // Asking through the base class shows that other code, which knows only that interface, gets
    // the position held by the drive.
    ZelCNCBase *seam = &cnc;
    QCOMPARE(seam->machinePosition(), ZelXPoint());
    cnc.devDrive()->updatePosition(ZelXPoint(1, 2, 3));
    QCOMPARE(seam->machinePosition(), ZelXPoint(1, 2, 3));
}

// A Q_OBJECT class defined in a .cpp file needs its generated .moc included after the class, as
// done below.
ZEL_TEST(TstDevDriveFeedback)
#include "tst_devdrive_feedback.moc"
