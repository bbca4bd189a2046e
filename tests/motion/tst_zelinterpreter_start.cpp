// The start stages of a run: where a stopped or placed job begins, whether the resume point
// lies on the toolpath, and the records that bring the machine back into the state of the
// start record (tool check, tool on, approach).
#include "resumerig.h"

#include <support/messagecollector.h>
#include <support/zeltestregistry.h>

#include <QtTest>
#include <cmath>

namespace
{

const int Mill = 0;
const int Lathe = 1;
const int CuttingTable = 2;

// The jobs of the stage 1 table. Line 0 is a rapid to the origin in each; the start record
// is record 1 on line 1.
QVector<QCmdRec *> stageJob(const QString &kind)
{
    QVector<QCmdRec *> job{
        makeRecord(QCmdRec::CodeRapid, ZelXPoint(0, 0, 5), ZelXPoint(0, 0, 0), 0)};
    if (kind == "lines" || kind == "single") {
        job << makeRecord(QCmdRec::CodeLine, ZelXPoint(0, 0, 0), ZelXPoint(10, 0, 0), 1);
        if (kind == "lines")
            job << makeRecord(QCmdRec::CodeLine, ZelXPoint(10, 0, 0), ZelXPoint(10, 10, 0), 2);
    } else if (kind == "arc") {
        job << makeArc(ZelXPoint(5, 0, 0), ZelXPoint(0, 5, 0), ZelXPoint(0, 0, 0), 1, 1)
            << makeRecord(QCmdRec::CodeLine, ZelXPoint(0, 5, 0), ZelXPoint(-5, 5, 0), 2);
    } else if (kind == "relative") {
        QCmdRec *line = makeRecord(QCmdRec::CodeLine, ZelXPoint(0, 0, 0), ZelXPoint(10, 0, 0), 1);
        line->state.absolute = 0;
        line->center = ZelXPoint(10, 0, 0);
        job << line;
    } else if (kind == "M0" || kind == "M1") {
        job << makeTechnology(kind == "M0" ? 2000 : 2001, 1)
            << makeRecord(QCmdRec::CodeLine, ZelXPoint(0, 0, 0), ZelXPoint(10, 0, 0), 2);
    }
    return job;
}

// A line from `start` to `end` that was cut with the tool on (process code 2003).
QCmdRec cuttingLine(const ZelXPoint &start, const ZelXPoint &end, int tool)
{
    QCmdRec *made = makeRecord(QCmdRec::CodeLine, start, end, 3);
    made->numNC = 3;
    made->state.processCode = 2003;
    made->state.tool = quint16(tool);
    QCmdRec line(made);
    delete made;
    return line;
}

// Stage 2 of a run resuming at `resume` on the line (20, 30, 5) to (40, 30, 5): the machine
// stands where the rig put it.
int approachLine(ResumeRig &rig, const ZelXPoint &resume)
{
    QCmdRec *made = makeRecord(QCmdRec::CodeLine, ZelXPoint(20, 30, 5), ZelXPoint(40, 30, 5), 3);
    QCmdRec cmd(made);
    delete made;
    // As a run begins: the last point is where the machine stands.
    rig.interpreter->iBegin();
    rig.interpreter->startOverride.reset(new ZelXPoint(resume));
    int index = 3;
    bool found = true;
    return rig.interpreter->iStage2(cmd, index, found);
}

QVector<int> codesOfList(const QList<QCmdRec *> &list)
{
    QVector<int> out;
    for (const QCmdRec *r : list)
        out << r->code;
    return out;
}

} // namespace

class TstZelInterpreterStart : public QObject
{
    Q_OBJECT

private slots:
    void init() { ToCompiler.clear(); }
    void cleanup() { ToCompiler.clear(); }
    void stageOneFindsTheStartRecord_data();
    void stageOneFindsTheStartRecord();
    void resumeToleranceFollowsTheSteps();
    void stageOneWithoutNcPointerStartsAtTheFirstRecord();
    void stageOneStartsAtTheFirstRecordAfterAStop();
    void stageTwoChecksTheTool_data();
    void stageTwoChecksTheTool();
    void stageTwoApproachesTheResumePoint_data();
    void stageTwoApproachesTheResumePoint();
    void liftedApproachGoesOverTheWork();
    void approachStartsAtTheMachinesAngle();
    void edgeStartSwitchesTheToolOn_data();
    void edgeStartSwitchesTheToolOn();
    void stageTwoWithoutRecordIsRefused();
    void runResumesInsideARecord();
    void failedStartQueuesOnlyTheProgramStart();
};

void TstZelInterpreterStart::stageOneFindsTheStartRecord_data()
{
    QTest::addColumn<int>("machine");
    QTest::addColumn<QString>("job");
    QTest::addColumn<ZelXPoint>("stop");
    QTest::addColumn<int>("result");
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("message");

    const QString none;
    QTest::newRow("within 0.001 of a line's end: the next record")
        << Mill << "lines" << ZelXPoint(9.9995, 0, 0) << 0 << 2 << 90 << none;
    QTest::newRow("inside a line: that line")
        << Mill << "lines" << ZelXPoint(5, 0, 0) << 0 << 1 << 90 << none;
    // 0.002 from the arc's end, 0.0004 rad before its end angle.
    QTest::newRow("within 0.005 of an arc's end: the arc as a line")
        << Mill << "arc" << onCircle(5, M_PI / 2 - 0.0004) << 0 << 1 << 90 << none;
    QTest::newRow("inside an arc: the arc")
        << Mill << "arc" << onCircle(5, M_PI / 4) << 0 << 1 << 91 << none;
    QTest::newRow("past an arc's end angle: off the toolpath")
        << Mill << "arc" << onCircle(5, 100 * M_PI / 180) << -5 << 0 << 0
        << "Error: Current point not found on the toolpath! Running aborted (5)";
    // Tolerance 0.01 + 2 * sqrt(2 * 0.002^2) = 0.0157 on a cutting table at 1000 steps per
    // unit; the box around the cut is half of it wide on each side.
    QTest::newRow("cutting table: 0.004 beside the cut is on the toolpath")
        << CuttingTable << "lines" << ZelXPoint(5, 0.004, 0) << 0 << 1 << 90 << none;
    QTest::newRow("cutting table: 0.008 beside starts around the toolpath")
        << CuttingTable << "lines" << ZelXPoint(5, 0.008, 0) << 0 << 1 << 90
        << "Current point was found around the toolpath(*)";
    // Six axes on a mill: 0.01 + 2 * sqrt(6 * 0.002^2) = 0.0198.
    QTest::newRow("mill: 0.009 beside is within its tolerance")
        << Mill << "lines" << ZelXPoint(5, 0.009, 0) << 0 << 1 << 90 << none;
    QTest::newRow("cutting table off the toolpath without a following record")
        << CuttingTable << "single" << ZelXPoint(5, 1, 0) << -3 << 0 << 0
        << "Error: Current point not found on the toolpath! Running aborted(2)";
    QTest::newRow("cutting table off the toolpath with a following record")
        << CuttingTable << "lines" << ZelXPoint(5, 1, 0) << 0 << 1 << 90
        << "Current point was found around the toolpath(*)";
    QTest::newRow("lathe off the toolpath aborts")
        << Lathe << "lines" << ZelXPoint(5, 1, 0) << -5 << 0 << 0
        << "Error: Current point not found on the toolpath! Running aborted (5)";
    QTest::newRow("a relative line always passes")
        << Mill << "relative" << ZelXPoint(50, 50, 0) << 0 << 1 << 90 << none;
    QTest::newRow("an M0 start line: the next line")
        << Mill << "M0" << ZelXPoint(5, 0, 0) << 0 << 2 << 90 << none;
    QTest::newRow("an M1 start line: the next line")
        << Mill << "M1" << ZelXPoint(5, 0, 0) << 0 << 2 << 90 << none;
}

void TstZelInterpreterStart::stageOneFindsTheStartRecord()
{
    QFETCH(int, machine);
    QFETCH(QString, job);
    QFETCH(ZelXPoint, stop);
    QFETCH(int, result);
    QFETCH(int, index);
    QFETCH(int, code);
    QFETCH(QString, message);

    ResumeRig rig(machine);
    rig.job.take(stageJob(job));
    rig.stopAt(1, 1, stop);
    MessageCollector messages;
    QCmdRec cmd;
    int at = -1;
    bool found = false;
    QCOMPARE(rig.interpreter->iStage1(cmd, at, found), result);
    QCOMPARE(messages.texts(), message.isEmpty() ? QStringList() : QStringList{message});
    for (const MessageCollector::Message &m : messages.messages())
        QCOMPARE(m.level, 1);
    // The resume point is the stop point, and the plane of the start record goes first.
    QVERIFY(rig.interpreter->startOverride);
    QCOMPARE(rig.interpreter->startOverride->x, stop.x);
    QCOMPARE(rig.interpreter->startOverride->y, stop.y);
    QCOMPARE(rig.interpreter->workList.size(), 1);
    const QCmdRec *plane = rig.interpreter->workList.first();
    QCOMPARE(plane->code, int(QCmdRec::CodeGCode));
    QCOMPARE(plane->techCode, 17.0);
    QCOMPARE(plane->numNC, -1);
    QVERIFY(ToCompiler.isEmpty());
    if (result != 0)
        return;
    QVERIFY(found);
    QCOMPARE(at, index);
    QCOMPARE(cmd.numNC, index);
    QCOMPARE(cmd.code, code);
}

void TstZelInterpreterStart::resumeToleranceFollowsTheSteps()
{
    ResumeRig table(CuttingTable);
    QVERIFY(std::fabs(table.interpreter->resumeTolerance() - 0.0156569) < 1e-6);
    ResumeRig lathe(Lathe, 500.0);
    // 0.01 + 2 * sqrt(3 * 0.004^2).
    QVERIFY(std::fabs(lathe.interpreter->resumeTolerance() - 0.0238564) < 1e-6);
    // An axis without steps per unit adds nothing, instead of making every point fit.
    ResumeRig unset(CuttingTable, 0.0);
    QCOMPARE(unset.interpreter->resumeTolerance(), 0.01);
}

void TstZelInterpreterStart::stageOneWithoutNcPointerStartsAtTheFirstRecord()
{
    ResumeRig rig;
    rig.job.take(stageJob("lines"));
    QCmdRec cmd;
    int at = -1;
    bool found = false;
    QCOMPARE(rig.interpreter->iStage1(cmd, at, found), 0);
    QVERIFY(found);
    QCOMPARE(at, 0);
    QVERIFY(!rig.interpreter->startOverride);
    QVERIFY(rig.interpreter->workList.isEmpty());
    // Backward there is no first record to start at.
    rig.interpreter->runDirection = -1;
    QCOMPARE(rig.interpreter->iStage1(cmd, at, found), 0);
    QVERIFY(!found);
}

void TstZelInterpreterStart::stageOneStartsAtTheFirstRecordAfterAStop()
{
    // The NC pointer on record 0: the machine's own position is the resume point and no
    // toolpath check is made.
    ResumeRig rig;
    rig.job.take(stageJob("lines"));
    rig.stopAt(0, 0, ZelXPoint(3, 4, 5));
    QCmdRec cmd;
    int at = -1;
    bool found = false;
    QCOMPARE(rig.interpreter->iStage1(cmd, at, found), 0);
    QVERIFY(found);
    QCOMPARE(at, 0);
    QCOMPARE(rig.interpreter->startOverride->x, 3.0);
    QCOMPARE(rig.interpreter->startOverride->z, 5.0);
    QCOMPARE(rig.interpreter->currentPoint.y, 4.0);
}

void TstZelInterpreterStart::stageTwoChecksTheTool_data()
{
    QTest::addColumn<int>("machine");
    QTest::addColumn<int>("tool");
    QTest::addColumn<int>("result");
    QTest::addColumn<QStringList>("messages");
    const QStringList wrong{"Error: Wrong Tool installed. Please change to #3"};
    QTest::newRow("lathe aborts") << Lathe << 3 << -5 << wrong;
    QTest::newRow("cutting table only warns") << CuttingTable << 3 << 0 << wrong;
    QTest::newRow("lathe T0101 is tool 1") << Lathe << 101 << 0 << QStringList();
    QTest::newRow("mill with the right tool") << Mill << 1 << 0 << QStringList();
}

void TstZelInterpreterStart::stageTwoChecksTheTool()
{
    QFETCH(int, machine);
    QFETCH(int, tool);
    QFETCH(int, result);
    QFETCH(QStringList, messages);
    ResumeRig rig(machine);
    rig.core.variables[5400] = 1;
    rig.stopAt(3, 3, ZelXPoint(2, 0, 0));
    QCmdRec cmd = cuttingLine(ZelXPoint(0, 0, 0), ZelXPoint(10, 0, 0), tool);
    rig.interpreter->startOverride.reset(new ZelXPoint(2, 0, 0));
    MessageCollector collected;
    int index = 3;
    bool found = true;
    QCOMPARE(rig.interpreter->iStage2(cmd, index, found), result);
    QCOMPARE(collected.texts(), messages);
    QVERIFY(ToCompiler.isEmpty());
    if (result != 0)
        return;
    // The tool was on: it goes on again at the resume point (a cutting table switches it on
    // after the approach, here at once as the machine is there).
    const QList<QCmdRec *> &list = rig.interpreter->workList;
    QCOMPARE(list.size(), 1);
    QCOMPARE(list.first()->code, int(QCmdRec::CodeTechnology));
    QCOMPARE(list.first()->techCode, 2003.0);
    QCOMPARE(list.first()->start.x, 2.0);
    QCOMPARE(list.first()->numNC, -1);
    QCOMPARE(list.first()->srcLine, -1);
}

void TstZelInterpreterStart::stageTwoApproachesTheResumePoint_data()
{
    QTest::addColumn<int>("machine");
    QTest::addColumn<int>("move");
    QTest::addColumn<QVector<int>>("codes");
    QTest::newRow("mill, straight: one rapid") << Mill << 0 << QVector<int>{89};
    QTest::newRow("mill, top: lift, travel, lower") << Mill << 1 << QVector<int>{89, 89, 89};
    QTest::newRow("mill, lift: lift, travel, lower") << Mill << 2 << QVector<int>{89, 89, 89};
    QTest::newRow("cutting table, straight: a feed move") << CuttingTable << 0 << QVector<int>{90};
}

void TstZelInterpreterStart::stageTwoApproachesTheResumePoint()
{
    QFETCH(int, machine);
    QFETCH(int, move);
    QFETCH(QVector<int>, codes);
    ResumeRig rig(machine);
    rig.core.gotoPath = 0x7;
    rig.core.gotoMove = move;
    rig.stopAt(3, 3, ZelXPoint(0, 0, 50));
    QCOMPARE(approachLine(rig, ZelXPoint(20, 30, 5)), 0);
    const QList<QCmdRec *> &list = rig.interpreter->workList;
    QCOMPARE(codesOfList(list), codes);
    // The approach ends at the resume point.
    QCOMPARE(list.last()->end.x, 20.0);
    QCOMPARE(list.last()->end.y, 30.0);
    QCOMPARE(list.last()->end.z, 5.0);
    QCOMPARE(list.first()->start.x, 0.0);
    QCOMPARE(list.first()->start.z, 50.0);
    if (codes.size() == 1)
        QCOMPARE(int(list.first()->axisMask), 0x7);
}

void TstZelInterpreterStart::liftedApproachGoesOverTheWork()
{
    ResumeRig rig(Mill);
    rig.core.gotoPath = 0x7;
    rig.core.gotoMove = 2;
    rig.core.variables[5433] = 100.0; // soft-limit maximum of Z
    rig.stopAt(3, 3, ZelXPoint(0, 0, 50));
    QCOMPARE(approachLine(rig, ZelXPoint(20, 30, 5)), 0);
    const QList<QCmdRec *> &list = rig.interpreter->workList;
    QCOMPARE(list.size(), 3);
    // Up to 0.5 below the soft-limit maximum, in machine coordinates.
    QCOMPARE(list[0]->start, ZelXPoint(0, 0, 50));
    QCOMPARE(list[0]->end, ZelXPoint(0, 0, 99.5));
    QCOMPARE(int(list[0]->axisMask), 0x4);
    QCOMPARE(int(list[0]->state.machineCoords), 1);
    // Across at that height.
    QCOMPARE(list[1]->start, ZelXPoint(0, 0, 99.5));
    QCOMPARE(list[1]->end, ZelXPoint(20, 30, 99.5));
    QCOMPARE(int(list[1]->axisMask), 0x3);
    QCOMPARE(int(list[1]->state.machineCoords), 0);
    // Down onto the resume point.
    QCOMPARE(list[2]->start, ZelXPoint(20, 30, 99.5));
    QCOMPARE(list[2]->end, ZelXPoint(20, 30, 5));
    QCOMPARE(int(list[2]->axisMask), 0x4);
    for (const QCmdRec *r : list) {
        QCOMPARE(r->techValue, 0.0);
        QCOMPARE(r->srcLine, -1);
        QCOMPARE(r->numNC, -1);
    }
    // An inch display keeps 0.02 below the limit.
    ResumeRig inch(Mill);
    inch.core.inch = 1;
    inch.core.gotoPath = 0x7;
    inch.core.gotoMove = 1;
    inch.core.variables[5433] = 4.0;
    inch.stopAt(3, 3, ZelXPoint(0, 0, 2));
    QCOMPARE(approachLine(inch, ZelXPoint(20, 30, 1)), 0);
    QCOMPARE(inch.interpreter->workList.size(), 3);
    QVERIFY(std::fabs(inch.interpreter->workList[0]->end.z - 3.98) < 1e-12);
}

void TstZelInterpreterStart::approachStartsAtTheMachinesAngle()
{
    // The position feedback keeps rotary axes in radians. A machine that stands at the resume
    // point, A at 1 rad, needs no approach; taking its A for degrees would make one.
    ResumeRig rig(Mill);
    rig.core.axisTypes[3] = 3; // a1
    rig.core.gotoPath = 0xf;
    ZelXPoint resume(20, 30, 5);
    resume.a = 1.0;
    rig.stopAt(3, 3, resume);
    QCOMPARE(approachLine(rig, resume), 0);
    QVERIFY(rig.interpreter->workList.isEmpty());
}

void TstZelInterpreterStart::edgeStartSwitchesTheToolOn_data()
{
    QTest::addColumn<bool>("edge");
    QTest::addColumn<double>("toolOnVariable");
    QTest::addColumn<bool>("toolOn");
    QTest::newRow("edge start with 8201 set") << true << 1.0 << true;
    QTest::newRow("edge start without 8201") << true << 0.0 << false;
    QTest::newRow("no edge start") << false << 1.0 << false;
}

void TstZelInterpreterStart::edgeStartSwitchesTheToolOn()
{
    QFETCH(bool, edge);
    QFETCH(double, toolOnVariable);
    QFETCH(bool, toolOn);
    ResumeRig rig(CuttingTable);
    rig.core.edge = edge;
    rig.core.variables[8201] = toolOnVariable;
    rig.stopAt(3, 3, ZelXPoint(2, 0, 0));
    // No tool-on command was recorded for the start record.
    QCmdRec cmd = cuttingLine(ZelXPoint(0, 0, 0), ZelXPoint(10, 0, 0), 0);
    cmd.state.processCode = 0;
    rig.interpreter->startOverride.reset(new ZelXPoint(2, 0, 0));
    int index = 3;
    bool found = true;
    QCOMPARE(rig.interpreter->iStage2(cmd, index, found), 0);
    const QList<QCmdRec *> &list = rig.interpreter->workList;
    QCOMPARE(list.size(), toolOn ? 1 : 0);
    if (!toolOn)
        return;
    QCOMPARE(list.first()->code, int(QCmdRec::CodeTechnology));
    QCOMPARE(list.first()->techCode, 2071.0);
    QCOMPARE(list.first()->start, ZelXPoint(2, 0, 0));
    QCOMPARE(list.first()->end, ZelXPoint(2, 0, 0));
}

void TstZelInterpreterStart::stageTwoWithoutRecordIsRefused()
{
    ResumeRig rig;
    QCmdRec cmd;
    int index = 0;
    bool found = false;
    QCOMPARE(rig.interpreter->iStage2(cmd, index, found), -3);
    QVERIFY(rig.interpreter->workList.isEmpty());
}

void TstZelInterpreterStart::runResumesInsideARecord()
{
    // Stopped inside line 1's rapid: the run goes on with that record from where the machine
    // stands and ends with the job.
    ResumeRig rig;
    rig.job.take({makeRecord(QCmdRec::CodeRapid, ZelXPoint(0, 0, 0), ZelXPoint(10, 0, 0), 0),
                  makeRecord(QCmdRec::CodeRapid, ZelXPoint(10, 0, 0), ZelXPoint(10, 10, 0), 1),
                  makeRecord(QCmdRec::CodeRapid, ZelXPoint(10, 10, 0), ZelXPoint(0, 10, 0), 2)});
    rig.stopAt(1, 1, ZelXPoint(10, 4, 0));
    rig.core.edge = true;
    rig.interpreter->start();
    QTRY_VERIFY(rig.interpreter->isFinished());
    QCOMPARE(rig.interpreter->iResult.load(), 0);
    const QVector<QueuedRecord> queued = takeQueued();
    QVector<int> rapids;
    for (const QueuedRecord &q : queued)
        if (q.num == C_node && q.nodeCode == 89)
            rapids << q.numNC;
    QCOMPARE(rapids, (QVector<int>{1, 2}));
    QCOMPARE(queued.first().num, int(C_program_start));
    QCOMPARE(queued.last().num, int(C_program_end));
    // The stages passed: the next start is a normal one.
    QVERIFY(!rig.core.edge);
    QVERIFY(!rig.interpreter->startOverride);
}

void TstZelInterpreterStart::failedStartQueuesOnlyTheProgramStart()
{
    // Off the toolpath on a mill: the run ends after stage 1 with the program start alone.
    ResumeRig rig;
    rig.job.take(stageJob("lines"));
    rig.stopAt(1, 1, ZelXPoint(5, 3, 0));
    MessageCollector messages;
    rig.interpreter->start();
    QTRY_VERIFY(rig.interpreter->isFinished());
    QCOMPARE(rig.interpreter->iResult.load(), -5);
    QCOMPARE(codesOf(takeQueued()), QVector<int>{1});
    auto quickStops = [&rig] {
        int n = 0;
        for (const FakeCoreBase::RunControlCall &call : rig.core.runControlCalls())
            n += call.name() == "quickStopProgram" ? 1 : 0;
        return n;
    };
    QTRY_COMPARE(quickStops(), 1);
    QVERIFY(messages.texts().contains(
        "Error: Current point not found on the toolpath! Running aborted (5)"));
}

ZEL_TEST(TstZelInterpreterStart)
#include "tst_zelinterpreter_start.moc"
