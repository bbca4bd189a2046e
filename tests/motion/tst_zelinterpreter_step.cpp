// The single step: one source line of the job at a time, forward or backward, each sent as a
// complete program once the board waits.
#include "resumerig.h"

#include <core/ksnapshot.h>
#include <support/logcapture.h>
#include <support/messagecollector.h>
#include <support/zeltestregistry.h>

#include <QtTest>

namespace
{

const int StepBoardWaits = 3;

// Line 0 a rapid; line 1 a rapid, a technology command and a rapid up; line 2 a modal record
// alone; lines 3 and 4 rapids.
QVector<QCmdRec *> stepJob()
{
    QCmdRec *plane = new QCmdRec(QCmdRec::CodeGCode);
    plane->techCode = plane->techValue = 17;
    plane->srcLine = 2;
    plane->state.absolute = 1;
    return {makeRecord(QCmdRec::CodeRapid, ZelXPoint(0, 0, 0), ZelXPoint(10, 0, 0), 0),
            makeRecord(QCmdRec::CodeRapid, ZelXPoint(10, 0, 0), ZelXPoint(10, 10, 0), 1),
            makeTechnology(2031, 1),
            makeRecord(QCmdRec::CodeRapid, ZelXPoint(10, 10, 0), ZelXPoint(10, 10, 5), 1),
            plane,
            makeRecord(QCmdRec::CodeRapid, ZelXPoint(10, 10, 5), ZelXPoint(0, 10, 5), 3),
            makeRecord(QCmdRec::CodeRapid, ZelXPoint(0, 10, 5), ZelXPoint(0, 0, 5), 4)};
}

// The records of a run that reached the compiler: the frame codes and the NC numbers of the
// rapid and technology nodes.
QVector<int> numbersOf(const QVector<QueuedRecord> &queued, int nodeCode)
{
    QVector<int> out;
    for (const QueuedRecord &q : queued)
        if (q.num == C_node && q.nodeCode == nodeCode)
            out << q.numNC;
    return out;
}

} // namespace

class TstZelInterpreterStep : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void stepRunsTheNextSourceLine();
    void stepFinishesAMoveItStoppedIn();
    void stepBackFromTheFirstRecord();
    void stepWithoutRecordForTheLine();
    void stepWaitsForTheBoard();
    void stepIsGivenUpWhenTheBoardDoesNotWait();
    void stepIsRefusedWhileAJobRuns();
    void wrongToolEndsTheStep_data();
    void wrongToolEndsTheStep();

private:
    int m_records = 0;
    int m_snapshots = 0;
};

void TstZelInterpreterStep::init()
{
    ToCompiler.clear();
    m_records = cmd2core_t::liveCount();
    m_snapshots = KSnapshot::liveCount();
}

void TstZelInterpreterStep::cleanup()
{
    ToCompiler.clear();
    QCOMPARE(cmd2core_t::liveCount(), m_records);
    QCOMPARE(KSnapshot::liveCount(), m_snapshots);
}

void TstZelInterpreterStep::stepRunsTheNextSourceLine()
{
    // The last step ended on line 1 with the machine at its end: the next step takes line 2,
    // which holds only a modal record, together with line 3, the next one that moves.
    ResumeRig rig;
    rig.job.take(stepJob());
    rig.stopAt(3, 1, ZelXPoint(10, 10, 5));
    rig.interpreter->runDirection = 1;
    QCOMPARE(rig.interpreter->startInterpreterStep(), 0);
    const QVector<QueuedRecord> queued = takeQueued();
    const QVector<int> codes = codesOf(queued);
    QCOMPARE(codes.mid(0, 2), (QVector<int>{1, 1}));
    QCOMPARE(codes.last(), 255);
    QCOMPARE(numbersOf(queued, 89), QVector<int>{5});
    QVERIFY(numbersOf(queued, 200).isEmpty());
    // The NC pointer is left on the last record of the step, so that the next step goes on
    // after it.
    QCOMPARE(rig.core.currentNCRecord(), 5);
    QCOMPARE(rig.core.currentNCLine(), 3);
    QVERIFY(rig.core.jobStarted);
    QCOMPARE(rig.drive.runKind.load(), 1);
    QVERIFY(rig.interpreter->workList.isEmpty());

    // The next step is line 4 alone.
    rig.drive.setWorkPosition(ZelXPoint(0, 10, 5));
    QCOMPARE(rig.interpreter->startInterpreterStep(), 0);
    QCOMPARE(numbersOf(takeQueued(), 89), QVector<int>{6});
    QCOMPARE(rig.core.currentNCRecord(), 6);
    QCOMPARE(rig.core.currentNCLine(), 4);
}

void TstZelInterpreterStep::stepFinishesAMoveItStoppedIn()
{
    // Stopped 6 mm before the end of line 1's rapid: the step finishes it from where the
    // machine stands, then takes the rest of line 1.
    ResumeRig rig;
    rig.job.take(stepJob());
    rig.stopAt(1, 1, ZelXPoint(10, 4, 0));
    rig.interpreter->runDirection = 1;
    QCOMPARE(rig.interpreter->startInterpreterStep(), 0);
    const QVector<QueuedRecord> queued = takeQueued();
    QCOMPARE(numbersOf(queued, 89), (QVector<int>{1, 3}));
    QCOMPARE(numbersOf(queued, 200), QVector<int>{2});
    QCOMPARE(codesOf(queued).last(), 255);
    QCOMPARE(rig.core.currentNCRecord(), 3);
    QCOMPARE(rig.core.currentNCLine(), 1);
}

void TstZelInterpreterStep::stepBackFromTheFirstRecord()
{
    ResumeRig rig;
    rig.job.take(stepJob());
    rig.stopAt(0, 0, ZelXPoint(0, 0, 0));
    rig.drive.setBoardState(StepBoardWaits);
    LogCapture log;
    QCOMPARE(rig.interpreter->InterStepProgram(-1), 0);
    QCOMPARE(rig.interpreter->runDirection, -1);
    QTRY_VERIFY(log.contains(
        QStringLiteral("InterStepProgram: We are on start of the program. No backward running!")));
    QVERIFY(!rig.interpreter->stepTimer.isActive());
    // Nothing but the program-start record reaches the compiler.
    QCOMPARE(codesOf(takeQueued()), QVector<int>{1});
    QCOMPARE(rig.core.currentNCRecord(), 0);
}

void TstZelInterpreterStep::stepWithoutRecordForTheLine()
{
    ResumeRig rig;
    rig.core.ncPointerLine = 4;
    MessageCollector messages;
    QCOMPARE(rig.interpreter->InterStepProgram(1), -1);
    QCOMPARE(messages.texts(), (QStringList{"(A1)Current Line (5) is not found in nc-code list.",
                                            "Try to select previous line or run from the begin."}));
    QVERIFY(!rig.interpreter->stepTimer.isActive());
    QVERIFY(ToCompiler.isEmpty());
    // An empty job at the first record: the start stages find no record to run.
    rig.job.take({});
    rig.core.ncPointerLine = 0;
    messages.clear();
    QCOMPARE(rig.interpreter->InterStepProgram(1), -1);
    QVERIFY(messages.texts().isEmpty());
    rig.core.ncPointer = -1;
    QCOMPARE(rig.interpreter->startInterpreterStep(), -3);
    QCOMPARE(codesOf(takeQueued()), QVector<int>{1});
}

void TstZelInterpreterStep::stepWaitsForTheBoard()
{
    ResumeRig rig;
    rig.job.take(stepJob());
    rig.stopAt(3, 1, ZelXPoint(10, 10, 5));
    // The board still reports work and read numbers: it is asked to wait first.
    rig.drive.checkStopped(5, 0, 0);
    QCOMPARE(rig.interpreter->InterStepProgram(1), 0);
    QCOMPARE(rig.core.deviceCommands, (QVector<QByteArray>{QByteArray("\x02\x00\x00\x40\x00", 5)}));
    QCOMPARE(rig.interpreter->stepTimer.interval(), 50);
    QVERIFY(!rig.core.jobStarted);
    // Nothing is built until the board waits.
    QTRY_VERIFY(rig.interpreter->stepTries < 10);
    QVERIFY(ToCompiler.isEmpty());
    rig.drive.setBoardState(StepBoardWaits);
    QTRY_VERIFY(!rig.interpreter->stepTimer.isActive());
    QCOMPARE(numbersOf(takeQueued(), 89), QVector<int>{5});
    QVERIFY(rig.core.jobStarted);
}

void TstZelInterpreterStep::stepIsGivenUpWhenTheBoardDoesNotWait()
{
    ResumeRig rig;
    rig.job.take(stepJob());
    rig.stopAt(3, 1, ZelXPoint(10, 10, 5));
    LogCapture log;
    QCOMPARE(rig.interpreter->InterStepProgram(1), 0);
    QCOMPARE(rig.interpreter->stepTimer.interval(), 15);
    QVERIFY(rig.core.deviceCommands.isEmpty());
    // 21 timeouts of 15 ms.
    QTRY_VERIFY_WITH_TIMEOUT(!rig.interpreter->stepTimer.isActive(), 10000);
    QVERIFY(log.contains(QStringLiteral("(*0*)(--TryCountInterpreterStep<0)")));
    bool idle = false;
    for (const FakeCoreBase::RunControlCall &call : rig.core.runControlCalls())
        idle = idle || (call.name() == "setWorkStatus" && call.value == 0.0);
    QVERIFY(idle);
    QVERIFY(ToCompiler.isEmpty());
}

void TstZelInterpreterStep::stepIsRefusedWhileAJobRuns()
{
    ResumeRig rig;
    rig.job.take(stepJob());
    rig.job.ready = false;
    rig.core.ncPointerLine = 1;
    rig.interpreter->start();
    QTRY_VERIFY(rig.job.polls >= 1);
    MessageCollector messages;
    QCOMPARE(rig.interpreter->InterStepProgram(-1), -1);
    QCOMPARE(messages.texts(),
             QStringList{"Single step is not possible while the program is running."});
    QCOMPARE(messages.messages().first().level, 1);
    QVERIFY(!rig.interpreter->stepTimer.isActive());
    // The run keeps its direction.
    QCOMPARE(rig.interpreter->runDirection, 1);
    rig.interpreter->stopFlag = true;
    QTRY_VERIFY(rig.interpreter->isFinished());
}

void TstZelInterpreterStep::wrongToolEndsTheStep_data()
{
    QTest::addColumn<int>("machine");
    QTest::addColumn<int>("result");
    QTest::newRow("mill") << 0 << -5;
    QTest::newRow("cutting table") << 2 << 0;
}

void TstZelInterpreterStep::wrongToolEndsTheStep()
{
    QFETCH(int, machine);
    QFETCH(int, result);
    ResumeRig rig(machine);
    QVector<QCmdRec *> job = stepJob();
    for (QCmdRec *r : job)
        r->state.tool = 2;
    rig.job.take(job);
    rig.core.variables[5400] = 1;
    rig.stopAt(3, 1, ZelXPoint(10, 10, 5));
    MessageCollector messages;
    QCOMPARE(rig.interpreter->startInterpreterStep(), result);
    QCOMPARE(messages.texts(), QStringList{"Error: Wrong Tool installed. Please change to #2"});
    const QVector<int> codes = codesOf(takeQueued());
    if (result != 0) {
        // The step's records wait in the work list for the next step or run.
        QCOMPARE(codes, QVector<int>{1});
        QVERIFY(!rig.interpreter->workList.isEmpty());
    } else {
        QCOMPARE(codes.last(), 255);
    }
}

ZEL_TEST(TstZelInterpreterStep)
#include "tst_zelinterpreter_step.moc"
