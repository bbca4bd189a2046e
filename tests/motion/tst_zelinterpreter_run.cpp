// The interpreter thread: the job loop from the main job to ToCompiler, its start on the
// board's wait state, the wait for the parse, pause and stop, the simulation end, failed
// starts, short runs and the run control it hands to the GUI thread.
#include "interpreterrig.h"

#include <cmath>
#include <core/ksnapshot.h>
#include <nc/kprgstate.h>
#include <support/logcapture.h>
#include <support/messagecollector.h>
#include <support/packedfield.h>
#include <support/zeltestregistry.h>

#include <QThread>
#include <QtTest>

namespace
{

const int RunBoardWaits = 3;

// The records of a job of absolute moves from the machine's position at the origin.
QVector<QCmdRec *> squareJob()
{
    // Rapids and a named M code: each is encoded into one node whatever speeds the planning
    // gives (a line from rest to rest has no time and sends nothing).
    return {makeRecord(QCmdRec::CodeRapid, ZelXPoint(0, 0, 0), ZelXPoint(10, 0, 0), 1),
            makeTechnology(2031, 2),
            makeRecord(QCmdRec::CodeRapid, ZelXPoint(10, 0, 0), ZelXPoint(10, 10, 0), 3),
            makeRecord(QCmdRec::CodeRapid, ZelXPoint(10, 10, 0), ZelXPoint(0, 0, 0), 4)};
}

// The run control calls of `core` named in `names`, in order.
QVector<FakeCoreBase::RunControlCall> callsNamed(const FakeCoreBase &core, const QStringList &names)
{
    QVector<FakeCoreBase::RunControlCall> out;
    for (const FakeCoreBase::RunControlCall &call : core.runControlCalls())
        if (names.contains(call.name()))
            out << call;
    return out;
}

// Runs pass2 alone on the interpreter thread, over a work list of three lines, paused before
// it starts.
class SplittingLoop : public ZelInterpreter
{
protected:
    void run() override { result = pass2(pass2Index, -1); }

public:
    SplittingLoop()
    {
        for (int i = 0; i < 3; ++i)
            workList << makeRecord(QCmdRec::CodeRapid, ZelXPoint(i, 0, 0), ZelXPoint(i + 1, 0, 0),
                                   i);
        ipause();
    }

    std::atomic<int> result{99};
};

} // namespace

class TstZelInterpreterRun : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void jobRunFramesOneNodePerRecord();
    void parsedJobRunsInRecordOrder();
    void linesWithoutAccelerationsAreSent();
    void zeroLengthLinesRunWithoutMove();
    void startWaitsForTheParse_data();
    void startWaitsForTheParse();
    void stopWhileWaitingForTheJobEndsTheThread();
    void stopBeforeTheThreadRunsIsKept();
    void stopDuringPauseEndsTheSplittingLoop();
    void pausedRunThatIsStoppedQueuesNoEnd();
    void resumeAfterPauseEncodesTheList();
    void unknownCodesAreDropped_data();
    void unknownCodesAreDropped();
    void cuttingListCodesStopTheLookAhead_data();
    void cuttingListCodesStopTheLookAhead();
    void workListGrowsToThePassLimit();
    void simulationEndHandsRunControlToTheGuiThread();
    void failedStartHandsQuickStopToTheGuiThread();
    void startOnTheBoardWaitState();
    void exhaustedStartTimers();
    void emptyShortRunIsRefused();
    void pendingShortListIsReplaced();
    void shortRunRunsOnTheCallingThread();
    void stateLine();
    void listingMarksAGap();

private:
    int m_records = 0;
    int m_snapshots = 0;
};

void TstZelInterpreterRun::init()
{
    ToCompiler.clear();
    m_records = cmd2core_t::liveCount();
    m_snapshots = KSnapshot::liveCount();
}

void TstZelInterpreterRun::cleanup()
{
    ToCompiler.clear();
    QCOMPARE(cmd2core_t::liveCount(), m_records);
    QCOMPARE(KSnapshot::liveCount(), m_snapshots);
}

void TstZelInterpreterRun::jobRunFramesOneNodePerRecord()
{
    InterpreterRig rig;
    rig.job.take(squareJob());
    rig.interpreter->start();
    QTRY_VERIFY(rig.interpreter->isFinished());
    const QVector<QueuedRecord> queued = takeQueued();
    // Every junction is a stop, so each record is encoded as it comes; the work list is empty
    // at the end and no end node follows.
    QCOMPARE(codesOf(queued), (QVector<int>{1, 89, 200, 89, 89, 255}));
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(queued[i + 1].numNC, i);
        QCOMPARE(queued[i + 1].srcLine, i + 1);
        QCOMPARE(queued[i + 1].nodeNumber, i);
    }
    QCOMPARE(rig.interpreter->iResult.load(), 0);
    QCOMPARE(rig.drive.runKind.load(), 2);
    QVERIFY(rig.core.runBegun);
    QVERIFY(rig.interpreter->workList.isEmpty());
    QVERIFY(!rig.interpreter->stopFlag);
}

void TstZelInterpreterRun::parsedJobRunsInRecordOrder()
{
    InterpreterRig rig;
    // A machine with accelerations, so that the lines are planned into pieces that take time.
    for (int axis = 0; axis < 3; ++axis)
        rig.core.setAcceleration(axis, 500.0);
    QStringList program = {"G90 G1 X10 F1000", "G1 Y10", "G0 X0 Y0"};
    rig.job.loadStringList(program);
    rig.interpreter->start();
    QTRY_VERIFY(rig.interpreter->isFinished());
    const QVector<QueuedRecord> queued = takeQueued();
    const QVector<int> codes = codesOf(queued);
    // Each 10 mm line at 1000 mm/min (16.7 mm/s) between two stops ramps up over
    // 16.7^2 / (2 * 500) = 0.28 mm, cruises and ramps down: three pieces, in record order. The
    // rapid follows (after the modal node of its change of motion group), then the end.
    QVERIFY2(codes.size() >= 10, qPrintable(QString::number(codes.size())));
    QCOMPARE(codes.first(), 1);
    for (int i = 1; i <= 6; ++i) {
        QCOMPARE(codes.at(i), 90);
        QCOMPARE(queued[i].numNC, (i - 1) / 3);
        QCOMPARE(queued[i].srcLine, (i - 1) / 3);
    }
    QCOMPARE(codes.last(), 255);
    QCOMPARE(codes.at(codes.size() - 2), 89);
    QCOMPARE(queued[codes.size() - 2].numNC, 2);
    QCOMPARE(queued[codes.size() - 2].srcLine, 2);
}

void TstZelInterpreterRun::linesWithoutAccelerationsAreSent()
{
    InterpreterRig rig;
    // No acceleration is configured: the speed changes take no time, and each 10 mm line at
    // 600 mm/min (10 mm/s) runs at its feed from stop to stop, 1 s each.
    QStringList program = {"G90 G1 X10 F600", "G1 Y10", "M30"};
    rig.job.loadStringList(program);
    rig.interpreter->start();
    QTRY_VERIFY(rig.interpreter->isFinished());
    QVector<int> lines;
    QVector<double> times;
    while (cmd2core_t *r = ToCompiler.takeFirst()) {
        if (r->num == C_node && r->nodeHeader.nodeCode == 90) {
            lines << r->nodeHeader.srcLine;
            times << copyOf(r->nodeHeader.moveTime);
        }
        delete r;
    }
    QCOMPARE(lines, (QVector<int>{0, 1}));
    QCOMPARE(times.size(), 2);
    QVERIFY2(std::fabs(times[0] - 1.0) < 1e-6, qPrintable(QString::number(times[0])));
    QVERIFY2(std::fabs(times[1] - 1.0) < 1e-6, qPrintable(QString::number(times[1])));
}

void TstZelInterpreterRun::zeroLengthLinesRunWithoutMove()
{
    InterpreterRig rig;
    rig.drive.setWorkPosition(ZelXPoint(5, 5, 0));
    const ZelXPoint here(5, 5, 0);
    rig.job.take({makeRecord(QCmdRec::CodeLine, here, here, 1),
                  makeRecord(QCmdRec::CodeLine, here, here, 2),
                  makeRecord(QCmdRec::CodeLine, here, here, 3)});
    rig.interpreter->start();
    QTRY_VERIFY(rig.interpreter->isFinished());
    // The first record is taken in and becomes a dwell; the loop skips the others.
    const QVector<QueuedRecord> queued = takeQueued();
    QCOMPARE(codesOf(queued), (QVector<int>{1, 201, 255}));
    QCOMPARE(queued[1].numNC, 0);
}

void TstZelInterpreterRun::startWaitsForTheParse_data()
{
    QTest::addColumn<int>("records");
    QTest::addColumn<bool>("startsBeforeReady");
    QTest::newRow("4096 records wait for the parse") << 4096 << false;
    QTest::newRow("the 4097th record starts the run") << 4097 << true;
}

void TstZelInterpreterRun::startWaitsForTheParse()
{
    QFETCH(int, records);
    QFETCH(bool, startsBeforeReady);
    InterpreterRig rig;
    QVector<QCmdRec *> list;
    for (int i = 0; i < records - 1; ++i)
        list << makeTechnology(2031, i);
    rig.job.take(list);
    rig.job.ready = false;
    rig.interpreter->start();
    // The interpreter polls the unfinished job and sends nothing.
    QTRY_VERIFY(rig.job.polls >= 3);
    QVERIFY(ToCompiler.isEmpty());
    // The parser adds the last record.
    rig.job.appendLocked(makeTechnology(2031, records));
    if (!startsBeforeReady) {
        const int polls = rig.job.polls;
        QTRY_VERIFY(rig.job.polls >= polls + 2);
        QVERIFY(ToCompiler.isEmpty());
        rig.job.ready = true;
    }
    QTRY_VERIFY(!ToCompiler.isEmpty());
    rig.interpreter->stopFlag = true;
    QTRY_VERIFY(rig.interpreter->isFinished());
    const QVector<QueuedRecord> queued = takeQueued();
    QCOMPARE(queued.first().num, int(C_program_start));
}

void TstZelInterpreterRun::stopWhileWaitingForTheJobEndsTheThread()
{
    InterpreterRig rig;
    rig.job.ready = false;
    rig.interpreter->start();
    QTRY_VERIFY(rig.job.polls >= 2);
    rig.interpreter->stopFlag = true;
    QTRY_VERIFY(rig.interpreter->isFinished());
    QVERIFY(ToCompiler.isEmpty());
    QVERIFY(!rig.interpreter->stopFlag);
}

void TstZelInterpreterRun::stopBeforeTheThreadRunsIsKept()
{
    InterpreterRig rig;
    rig.job.ready = false;
    // The stop came after the start, before the thread ran its first line.
    rig.interpreter->stopFlag = true;
    rig.interpreter->start();
    QTRY_VERIFY(rig.interpreter->isFinished());
    QVERIFY(ToCompiler.isEmpty());
    QVERIFY(!rig.interpreter->stopFlag);
}

void TstZelInterpreterRun::stopDuringPauseEndsTheSplittingLoop()
{
    InterpreterRig rig;
    SplittingLoop loop;
    loop.start();
    loop.stopFlag = true;
    QTRY_VERIFY(loop.isFinished());
    QCOMPARE(loop.result.load(), -1);
    QVERIFY(ToCompiler.isEmpty());
    QCOMPARE(loop.workList.size(), 3);
}

void TstZelInterpreterRun::pausedRunThatIsStoppedQueuesNoEnd()
{
    InterpreterRig rig;
    rig.job.take(squareJob());
    rig.job.ready = false;
    rig.interpreter->start();
    QTRY_VERIFY(rig.job.polls >= 1);
    // The block list fills while the job is still parsed: the first record waits.
    rig.interpreter->ipause();
    rig.job.ready = true;
    QTRY_VERIFY(rig.job.fetched(1));
    rig.interpreter->stopFlag = true;
    QTRY_VERIFY(rig.interpreter->isFinished());
    QCOMPARE(codesOf(takeQueued()), QVector<int>{1});
    QVERIFY(!rig.job.fetched(2));
    QVERIFY(!rig.interpreter->pauseFlag);
}

void TstZelInterpreterRun::resumeAfterPauseEncodesTheList()
{
    InterpreterRig rig;
    SplittingLoop loop;
    loop.start();
    loop.pauseFlag = false;
    QTRY_VERIFY(loop.isFinished());
    QCOMPARE(loop.result.load(), 0);
    QCOMPARE(codesOf(takeQueued()), (QVector<int>{89, 89, 89}));
    QVERIFY(loop.workList.isEmpty());
}

void TstZelInterpreterRun::unknownCodesAreDropped_data()
{
    QTest::addColumn<int>("code");
    QTest::newRow("wait record 71") << 71;
    QTest::newRow("empty record 255") << 255;
}

void TstZelInterpreterRun::unknownCodesAreDropped()
{
    QFETCH(int, code);
    InterpreterRig rig;
    ZelInterpreter &interpreter = *rig.interpreter;
    interpreter.lastPoint = ZelXPoint(1, 2, 3);
    interpreter.workList << makeTechnology(2031, 0);
    std::unique_ptr<QCmdRec> record(makeRecord(code, ZelXPoint(1, 2, 3), ZelXPoint(7, 8, 9), 4));
    double lookAhead = 2.5;
    LogCapture log;
    interpreter.PerformSingleCmd(record.get(), nullptr, lookAhead);
    QVERIFY(log.contains(
        QStringLiteral("Inter_Program: Unknown code(%1) in line (Unsupported)").arg(code)));
    QCOMPARE(interpreter.lastPoint, ZelXPoint(1, 2, 3));
    QCOMPARE(lookAhead, 2.5);
    QCOMPARE(interpreter.workList.size(), 1);
    QVERIFY(ToCompiler.isEmpty());
}

// The cutting lists hold technology codes (2000 + the M number), as the list builders make
// them: a code on either list brings the look-ahead speed to 0 before the cut starts or ends.
void TstZelInterpreterRun::cuttingListCodesStopTheLookAhead_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QVector<int>>("onList");
    QTest::addColumn<QVector<int>>("offList");
    QTest::addColumn<double>("after");
    const QVector<int> none;
    QTest::newRow("M71 on the cutting-on list") << 2071 << QVector<int>{7, 53, 9, 2071} << none
                                                << 0.0;
    QTest::newRow("M72 on the cutting-off list")
        << 2072 << none << QVector<int>{2072, 8, 54} << 0.0;
    QTest::newRow("M71 on no list") << 2071 << QVector<int>{7, 53, 9} << QVector<int>{8, 54}
                                    << 1.5;
    QTest::newRow("M71 and the M number alone on the list")
        << 2071 << QVector<int>{71} << QVector<int>{71} << 1.5;
    QTest::newRow("M7, a fixed stop") << 2007 << none << none << 0.0;
}

void TstZelInterpreterRun::cuttingListCodesStopTheLookAhead()
{
    QFETCH(int, code);
    QFETCH(QVector<int>, onList);
    QFETCH(QVector<int>, offList);
    QFETCH(double, after);
    InterpreterRig rig;
    rig.core.cuttingOn = onList;
    rig.core.cuttingOff = offList;
    ZelInterpreter &interpreter = *rig.interpreter;
    std::unique_ptr<QCmdRec> record(makeTechnology(code, 0));
    double lookAhead = 1.5;
    interpreter.PerformSingleCmd(record.get(), nullptr, lookAhead);
    QCOMPARE(lookAhead, after);
}

void TstZelInterpreterRun::workListGrowsToThePassLimit()
{
    InterpreterRig rig;
    ZelInterpreter &interpreter = *rig.interpreter;
    interpreter.iBegin();
    // The compiler is behind: 128 records wait for it.
    for (int i = 0; i < 128; ++i)
        ToCompiler.append(cmd2core_t::create(RecordCompiler, C_node, 4), false);
    // M31 is no stop: the look-ahead speed goes on from record to record.
    double lookAhead = 1.0;
    for (int i = 0; i < 2048; ++i) {
        std::unique_ptr<QCmdRec> record(makeTechnology(2031, i));
        interpreter.PerformSingleCmd(record.get(), nullptr, lookAhead);
    }
    QCOMPARE(interpreter.workList.size(), 2048);
    QCOMPARE(ToCompiler.count(), 128);
    QCOMPARE(lookAhead, 1.0);
    // The 2049th record makes a pass over the first 1024 records; those are encoded and the
    // rest, not split yet, stay for the next pass.
    std::unique_ptr<QCmdRec> record(makeTechnology(2031, 2048));
    interpreter.PerformSingleCmd(record.get(), nullptr, lookAhead);
    QCOMPARE(interpreter.workList.size(), 2049 - 1024);
    QCOMPARE(interpreter.workList.first()->srcLine, 1024);
    QCOMPARE(ToCompiler.count(), 128 + 1024);
    QCOMPARE(interpreter.nodeCount, 1024);
}

void TstZelInterpreterRun::simulationEndHandsRunControlToTheGuiThread()
{
    InterpreterRig rig;
    rig.core.player = 7;
    rig.core.variables[8012] = 10;
    rig.core.variables[5528] = 2;
    rig.job.take(squareJob());
    rig.interpreter->start();
    QTRY_VERIFY(rig.interpreter->isFinished());
    const QStringList runControl = {"stopControl", "stopProgram", "setGVariable(5528)",
                                    "quickStopProgram"};
    QTRY_COMPARE(callsNamed(rig.core, runControl).size(), 3);
    const QVector<FakeCoreBase::RunControlCall> calls = callsNamed(rig.core, runControl);
    QCOMPARE(calls[0].name(), QStringLiteral("stopControl"));
    QCOMPARE(calls[1].name(), QStringLiteral("stopProgram"));
    QCOMPARE(calls[1].value, 37.0);
    QCOMPARE(calls[2].name(), QStringLiteral("setGVariable(5528)"));
    QCOMPARE(calls[2].value, 0.0);
    for (const FakeCoreBase::RunControlCall &call : calls)
        QCOMPARE(call.thread, QThread::currentThread());
    // 8012 is written without side effects, on the interpreter thread.
    QCOMPARE(rig.core.variables[8012], 0.0);
    QVERIFY(callsNamed(rig.core, {"setGVariable(8012)"}).isEmpty());
    QCOMPARE(rig.core.variables[5528], 0.0);
    // The first record ends the run: its node is dropped with the work list.
    QCOMPARE(codesOf(takeQueued()), (QVector<int>{1, 255}));
}

void TstZelInterpreterRun::failedStartHandsQuickStopToTheGuiThread()
{
    InterpreterRig rig;
    rig.core.ncPointer = 5;
    rig.core.ncPointerLine = 7;
    rig.job.take(squareJob());
    MessageCollector messages;
    LogCapture log;
    rig.interpreter->start();
    QTRY_VERIFY(rig.interpreter->isFinished());
    QCOMPARE(rig.interpreter->iResult.load(), -2);
    QTRY_COMPARE(callsNamed(rig.core, {"quickStopProgram"}).size(), 1);
    QCOMPARE(callsNamed(rig.core, {"quickStopProgram"}).first().thread, QThread::currentThread());
    QVERIFY(log.contains(QStringLiteral("Inter_Program:  i_Stage1 result(-2)")));
    QVERIFY(log.contains(QStringLiteral("IResult=")));
    QCOMPARE(messages.texts(), (QStringList{"(A4)Current Line (8) is not found in nc-code list.",
                                            "Try to select previous line or run from the begin."}));
    for (const MessageCollector::Message &m : messages.messages())
        QCOMPARE(m.level, 1);
    // Nothing beyond the program start reaches the compiler.
    QCOMPARE(codesOf(takeQueued()), QVector<int>{1});
}

void TstZelInterpreterRun::startOnTheBoardWaitState()
{
    InterpreterRig rig;
    rig.job.take(squareJob());
    ZelInterpreter &interpreter = *rig.interpreter;
    interpreter.runTries = 10;
    interpreter.shortTimer.start(1000);
    interpreter.startInterpreterDelayed();
    // The board does not wait yet: one try less, nothing started.
    QCOMPARE(interpreter.runTries, 9);
    QVERIFY(!interpreter.isRunning() && !interpreter.isFinished());
    QVERIFY(!interpreter.shortTimer.isActive());
    rig.drive.setBoardState(RunBoardWaits);
    interpreter.runTimer.start(1);
    QTRY_VERIFY(interpreter.isFinished());
    QVERIFY(!interpreter.runTimer.isActive());
    QCOMPARE(codesOf(takeQueued()), (QVector<int>{1, 89, 200, 89, 89, 255}));
}

void TstZelInterpreterRun::exhaustedStartTimers()
{
    InterpreterRig rig;
    ZelInterpreter &interpreter = *rig.interpreter;
    LogCapture log;
    interpreter.runTries = 1;
    interpreter.runTimer.start(1);
    QTRY_VERIFY(!interpreter.runTimer.isActive());
    QVERIFY(log.contains(QStringLiteral("(*1*)(--TryCountInterpreterStep<0)")));
    QCOMPARE(callsNamed(rig.core, {"setWorkStatus"}).size(), 1);
    QCOMPARE(callsNamed(rig.core, {"setWorkStatus"}).first().value, 0.0);
    QVERIFY(!interpreter.isRunning() && !interpreter.isFinished());

    auto *list = new QVector<QCmdRec *>{makeTechnology(2031, 0)};
    QCOMPARE(interpreter.InterShortProgram(list, true), 0);
    QVERIFY(interpreter.shortTimer.isActive());
    QCOMPARE(interpreter.shortTries, 80);
    interpreter.shortTries = 1;
    QTRY_VERIFY(!interpreter.shortTimer.isActive());
    QVERIFY(log.contains(QStringLiteral("(*2*)(--TryCountInterpreterStep<0)")));
    QCOMPARE(callsNamed(rig.core, {"setWorkStatus"}).size(), 2);
    QVERIFY(ToCompiler.isEmpty());
}

void TstZelInterpreterRun::emptyShortRunIsRefused()
{
    InterpreterRig rig;
    LogCapture log;
    QCOMPARE(rig.interpreter->InterShortProgram(nullptr, true), -4);
    QCOMPARE(rig.interpreter->InterShortProgram(new QVector<QCmdRec *>, true), -4);
    QCOMPARE(log.count(QStringLiteral("InterShortProgram_v2():Error:Program is empty!")), 2);
    QVERIFY(!rig.interpreter->shortTimer.isActive());
    QCOMPARE(rig.interpreter->shortProgram, nullptr);
    QCOMPARE(rig.drive.runKind.load(), 0);
    QVERIFY(ToCompiler.isEmpty());
}

void TstZelInterpreterRun::pendingShortListIsReplaced()
{
    InterpreterRig rig;
    // The records of a list hold a program state: it lives as long as they do.
    QCmdRec *first = makeTechnology(2031, 0);
    first->state.prgState = new KPrgState;
    const int held = KSnapshot::liveCount();
    QCOMPARE(rig.interpreter->InterShortProgram(new QVector<QCmdRec *>{first}, true), 0);
    // A second direct run before the board waits replaces the first list and frees it.
    QCOMPARE(
        rig.interpreter->InterShortProgram(new QVector<QCmdRec *>{makeTechnology(2031, 1)}, true),
        0);
    QCOMPARE(KSnapshot::liveCount(), held - 1);
    QCOMPARE(rig.interpreter->shortProgram->size(), 1);
    QCOMPARE(rig.interpreter->shortProgram->first()->srcLine, 1);
    rig.interpreter->shortTimer.stop();
}

void TstZelInterpreterRun::shortRunRunsOnTheCallingThread()
{
    InterpreterRig rig;
    rig.drive.setWorkPosition(ZelXPoint(1, 1, 0));
    rig.drive.setBoardState(RunBoardWaits);
    // A relative rapid of +5 in X: it runs from the machine's position.
    QCmdRec *relative = makeRecord(QCmdRec::CodeRapid, ZelXPoint(), ZelXPoint(), 0, 0x1);
    relative->state.absolute = 0;
    relative->center = ZelXPoint(5, 0, 0);
    auto *list = new QVector<QCmdRec *>{relative, makeTechnology(2031, 1)};
    QCOMPARE(rig.interpreter->InterShortProgram(list, true), 0);
    QCOMPARE(rig.drive.runKind.load(), 1);
    QVERIFY(rig.interpreter->directRunMode);
    QTRY_VERIFY(rig.interpreter->shortProgram == nullptr);
    const QVector<QueuedRecord> queued = takeQueued();
    // The short run always ends with the end node (technology 888) before the program end.
    QCOMPARE(codesOf(queued), (QVector<int>{1, 89, 200, 201, 255}));
    QCOMPARE(queued[3].techCode, 888);
    QCOMPARE(queued[3].srcLine, -999);
    QCOMPARE(rig.interpreter->lastPoint, ZelXPoint(6, 1, 0));
    QVERIFY(!rig.interpreter->isRunning() && !rig.interpreter->isFinished());
}

void TstZelInterpreterRun::stateLine()
{
    InterpreterRig rig;
    rig.interpreter->workList << makeTechnology(2031, 0);
    rig.interpreter->ipause();
    LogCapture log;
    QCOMPARE(rig.interpreter->getState(), 0);
    QVERIFY(log.contains(QStringLiteral("worklist.count()= 1 true false 0")));
}

void TstZelInterpreterRun::listingMarksAGap()
{
    InterpreterRig rig;
    QList<QCmdRec *> list = {
        makeRecord(QCmdRec::CodeLine, ZelXPoint(0, 0, 0), ZelXPoint(1, 0, 0), 0),
        makeRecord(QCmdRec::CodeLine, ZelXPoint(1, 0, 0), ZelXPoint(2, 0, 0), 1),
        makeRecord(QCmdRec::CodeLine, ZelXPoint(3, 0, 0), ZelXPoint(4, 0, 0), 2)};
    LogCapture log;
    rig.interpreter->printMProgram(list);
    QCOMPARE(log.count(QStringLiteral("--------------Error--------")), 1);
    QVERIFY(log.contains(QStringLiteral("!!!! (1)MProgram !!!!!!!")));
    QVERIFY(log.contains(QStringLiteral("<<<<<<<<<<<< End MProgram >>>>>>>>>>>>>")));
    rig.interpreter->printMProgram({});
    QVERIFY(log.contains(QStringLiteral("!!!! EmptyMProgram !!!!!!!")));
    qDeleteAll(list);
}

ZEL_TEST(TstZelInterpreterRun)
#include "tst_zelinterpreter_run.moc"
