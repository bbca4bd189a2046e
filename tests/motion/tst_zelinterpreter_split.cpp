#include <core/qcmdrec.h>
#include <core/zelcncbase.h>
#include <motion/cimagetolaserbase.h>
#include <motion/zelinterpreter.h>
#include <nc/zeljob.h>
#include <support/nearcompare.h>
#include <support/zeltestregistry.h>

#include "plannerrig.h"

#include <QRandomGenerator>
#include <QtTest>
#include <cmath>
#include <memory>

// The splitting of lines and arcs into acceleration, cruise and deceleration pieces, the
// backward re-planning and the raster form; and the planner as a whole on random programs.
class TstZelInterpreterSplit : public QObject
{
    Q_OBJECT

private slots:
    void splitModes_data();
    void splitModes();
    void longRestToRestLineHasThreePieces();
    void brakingWithinTheLine();
    void shortMoveIsNeverSplit_data();
    void shortMoveIsNeverSplit();
    void overspeedIsReplannedBackward();
    void backwardReplanningSubdividesLongPieces();
    void slowerRecordSlowsTheOneBeforeIt_data();
    void slowerRecordSlowsTheOneBeforeIt();
    void rasterLineAlongY();
    void cruiseShorterThanAPointGivesTwoPieces();
    void withoutAccelerationOnePieceAtTheFeed();
    void rotaryPieceCarriesItsAxisSpeeds();
    void nextRecordComesFromTheJob();
    void zeroLengthLineMakesNoPiece();
    void refusedArcEndsTheRun();
    void randomPrograms_data();
    void randomPrograms();
};

// One line along X of `length` at feed 100, started at `vStart` and planned to end at `vEnd`,
// split alone; the pieces are left in the rig's work list.
static int splitLine(PlannerRig &rig, double length, double vStart, double vEnd)
{
    ZelInterpreter &in = *rig.interpreter;
    QCmdRec *r = plannedMove(QCmdRec::CodeLine, ZelXPoint(0, 0, 0), ZelXPoint(length, 0, 0), 100);
    r->startSpeeds[0] = vStart;
    r->endSpeeds[0] = vEnd;
    in.workList.append(r);
    in.lastSplitSpeed = vStart;
    int index = 0;
    return in.SplitLine(index);
}

void TstZelInterpreterSplit::splitModes_data()
{
    QTest::addColumn<double>("accel");
    QTest::addColumn<double>("length");
    QTest::addColumn<double>("vStart");
    QTest::addColumn<double>("vEnd");
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("pieces");

    // Feed 100, a = 1000: each full ramp takes 0.1 s over 5.
    QTest::newRow("rest to rest, room to cruise") << 1000.0 << 100.0 << 0.0 << 0.0 << 7 << 3;
    // 6 is under the two ramps: peak sqrt(a L / 2)... both halves 3 long.
    QTest::newRow("rest to rest, triangle") << 1000.0 << 6.0 << 0.0 << 0.0 << 5 << 2;
    // a = 100 (ramps of 1 s over 50): 0 to 90 over 41 leaves a deceleration ramp of
    // 0.25 against 40.75 up: ratio above 50, acceleration only.
    QTest::newRow("ramp ratio over 50") << 100.0 << 41.0 << 0.0 << 90.0 << 1 << 1;
    QTest::newRow("ramp ratio under 0.02") << 100.0 << 41.0 << 90.0 << 0.0 << 4 << 1;
    // Accelerate 5 to the feed, then a cruise of 0.003 of 5.003: under 0.1 %, dropped.
    QTest::newRow("mode 3 loses a tiny cruise") << 1000.0 << 5.003 << 0.0 << 100.0 << 1 << 1;
    QTest::newRow("mode 6 loses a tiny cruise") << 1000.0 << 5.003 << 100.0 << 0.0 << 4 << 1;
    // Two ramps of 5 and a cruise of 0.003: mode 7 keeps it.
    QTest::newRow("mode 7 keeps a tiny cruise") << 1000.0 << 10.003 << 0.0 << 0.0 << 7 << 3;
    QTest::newRow("cruise only") << 1000.0 << 50.0 << 100.0 << 100.0 << 2 << 1;
    // Down from 100 to 99.9 takes 0.1 ms, under the 0.25 ms cycle: no deceleration piece.
    QTest::newRow("deceleration under a cycle") << 1000.0 << 100.0 << 0.0 << 99.9 << 3 << 2;
}

void TstZelInterpreterSplit::splitModes()
{
    QFETCH(double, accel);
    QFETCH(double, length);
    QFETCH(double, vStart);
    QFETCH(double, vEnd);
    QFETCH(int, mode);
    QFETCH(int, pieces);
    PlannerRig rig(accel);
    QCOMPARE(splitLine(rig, length, vStart, vEnd), mode);
    QCOMPARE(rig.interpreter->workList.size(), pieces);
    // Whatever the pieces, the record ends at the speed planned for its end (or below).
    QVERIFY(rig.interpreter->workList.last()->endSpeeds[0] <= vEnd + 1e-9);
    QVERIFY(rig.interpreter->lastSplitSpeed <= vEnd + 1e-9);
    rig.interpreter->clearWorkList();
}

void TstZelInterpreterSplit::longRestToRestLineHasThreePieces()
{
    PlannerRig rig;
    ZelInterpreter &in = *rig.interpreter;
    QCOMPARE(splitLine(rig, 100.0, 0.0, 0.0), 7);
    const QList<QCmdRec *> &w = in.workList;
    QCOMPARE(w.size(), 3);
    // Ramps of 100² / (2 · 1000) = 5 at each end.
    QVERIFY(std::fabs(w[0]->end.x - 5.0) < 1e-9);
    QVERIFY(std::fabs(w[1]->end.x - 95.0) < 1e-9);
    QCOMPARE(w[2]->end.x, 100.0);
    QCOMPARE(w[0]->startSpeeds[0], 0.0);
    QCOMPARE(w[0]->endSpeeds[0], 100.0);
    QCOMPARE(w[1]->startSpeeds[0], 100.0);
    QCOMPARE(w[1]->endSpeeds[0], 100.0);
    QCOMPARE(w[2]->endSpeeds[0], 0.0);
    QCOMPARE(in.lastSplitSpeed, 0.0);
    in.clearWorkList();
}

void TstZelInterpreterSplit::brakingWithinTheLine()
{
    // 0.12 long at feed 50, carried in at 10 and planned to end at 8, a = 100: from 10 the
    // braking to 8 takes (100 - 64) / 200 = 0.18, more than the line holds. It runs as one
    // braking piece from the speed it can still brake from, sqrt(64 + 2 x 100 x 0.12) = 9.38.
    PlannerRig rig(100.0);
    ZelInterpreter &in = *rig.interpreter;
    QCmdRec *r = plannedMove(QCmdRec::CodeLine, ZelXPoint(0, 0, 0), ZelXPoint(0.12, 0, 0), 50);
    r->startSpeeds[0] = 10;
    r->endSpeeds[0] = 8;
    in.workList.append(r);
    in.lastSplitSpeed = 10;
    int index = 0;
    QCOMPARE(in.SplitLine(index), 12);
    QCOMPARE(in.workList.size(), 1);
    ZEL_COMPARE_NEAR(in.workList[0]->startSpeeds[0], std::sqrt(88.0));
    ZEL_COMPARE_NEAR(in.workList[0]->endSpeeds[0], 8.0);
    in.clearWorkList();
}

void TstZelInterpreterSplit::shortMoveIsNeverSplit_data()
{
    QTest::addColumn<double>("vEnd");
    QTest::addColumn<double>("reached");

    // From 10 over 0.9: at most 0.09 s at the mean speed, so one rising piece instead of a
    // triangle.
    // Towards 50 the rise is held to the acceleration over the time the ramp would take at
    // the feed, 2 · 0.9 / (10 + 100): 10 + 40 / (40 · 110 / 1.8 / 1000) = 10 + 1800 / 110.
    QTest::newRow("end speed out of reach") << 50.0 << 10.0 + 1800.0 / 110.0;
    // Towards 10 it would peak at sqrt(1000), above the junction speed planned for the next
    // record: it holds 10.
    QTest::newRow("end speed below the peak") << 10.0 << 10.0;
}

void TstZelInterpreterSplit::shortMoveIsNeverSplit()
{
    QFETCH(double, vEnd);
    QFETCH(double, reached);
    PlannerRig rig;
    QCOMPARE(splitLine(rig, 0.9, 10.0, vEnd), 1);
    QCOMPARE(rig.interpreter->workList.size(), 1);
    QCOMPARE(rig.interpreter->workList[0]->startSpeeds[0], 10.0);
    QVERIFY(std::fabs(rig.interpreter->workList[0]->endSpeeds[0] - reached) < 1e-9);
    QVERIFY(std::fabs(rig.interpreter->lastSplitSpeed - reached) < 1e-9);
    rig.interpreter->clearWorkList();
}

// Queues a line along X from 0 to 100 at feed 100 whose junction with a second line from
// (100, 0) to `end` the look-ahead planned at 100; returns the second line.
static QCmdRec *queueJunctionAt100(ZelInterpreter &in, const ZelXPoint &end)
{
    QCmdRec *first = plannedMove(QCmdRec::CodeLine, ZelXPoint(0, 0, 0), ZelXPoint(100, 0, 0), 100);
    first->endSpeeds[0] = 100;
    QCmdRec *second = plannedMove(QCmdRec::CodeLine, ZelXPoint(100, 0, 0), end, 100);
    second->startSpeeds[0] = 100;
    in.workList << first << second;
    in.lastSplitSpeed = 0.0;
    return second;
}

void TstZelInterpreterSplit::overspeedIsReplannedBackward()
{
    PlannerRig rig;
    ZelInterpreter &in = *rig.interpreter;
    // A long line planned to end at the feed, then a line of 1 that must end at rest: from
    // 100 it would need 5000 units/s². It becomes one piece from sqrt(2 · 1000 · 1), and the
    // first line is re-planned to slow down to that speed.
    QCmdRec *second = queueJunctionAt100(in, ZelXPoint(101, 0, 0));
    int index = 0;
    QCOMPARE(in.splitAt(index), 3);
    ++index;
    QCOMPARE(in.splitAt(index), 12);
    const double joint = std::sqrt(2000.0);
    QCOMPARE(in.workList[index], second);
    QVERIFY(std::fabs(second->startSpeeds[0] - joint) < 1e-9);
    QCOMPARE(second->endSpeeds[0], 0.0);
    QCOMPARE(in.splitDirection, 1);
    // Every piece before it now fits the acceleration and ends where the next starts.
    for (int i = 0; i < index; ++i) {
        const QCmdRec *p = in.workList[i];
        const QCmdRec *q = in.workList[i + 1];
        QVERIFY2(std::fabs(p->endSpeeds[0] - q->startSpeeds[0]) < 1e-6,
                 qPrintable(QString::number(i)));
        QVERIFY(std::fabs(p->end.x - q->start.x) < 1e-9);
        const double l = p->end.x - p->start.x;
        QVERIFY(std::fabs(std::pow(p->endSpeeds[0], 2) - std::pow(p->startSpeeds[0], 2)) <=
                1.1 * 2 * 1000 * l + 1e-6);
    }
    in.clearWorkList();
}

void TstZelInterpreterSplit::slowerRecordSlowsTheOneBeforeIt_data()
{
    QTest::addColumn<double>("length");
    QTest::addColumn<bool>("cut");
    // At 50 a line of 100 lasts 2 s, one block. Lines of 1000 and 2000 cruise for some 20 s
    // and 40 s, past the longest block of 15 s: they are cut into two and three blocks placed
    // before the record, and the line before them still slows down, not only the blocks.
    QTest::newRow("one block") << 100.0 << false;
    QTest::newRow("two blocks") << 1000.0 << true;
    QTest::newRow("three blocks") << 2000.0 << true;
}

void TstZelInterpreterSplit::slowerRecordSlowsTheOneBeforeIt()
{
    QFETCH(double, length);
    QFETCH(bool, cut);
    PlannerRig rig;
    rig.core.maxSpeeds[1] = 50;
    ZelInterpreter &in = *rig.interpreter;
    // A line along X planned to hand 100 on to a line along Y whose axis allows only 50: the
    // second starts at 50 and the first slows down to it, with no jump at the junction.
    QCmdRec *second = queueJunctionAt100(in, ZelXPoint(100, length, 0));
    for (int index = 0; index < in.workList.size(); ++index)
        in.splitAt(index);
    QCOMPARE(in.splitDirection, 1);
    QVERIFY(std::fabs(second->startSpeeds[0] - 50.0) < 1e-9);
    const int at = in.workList.indexOf(second);
    QVERIFY(at > 0);
    QCOMPARE(in.workList[at - 1]->start.x == 100.0, cut);
    QCOMPARE(in.workList.last()->endSpeeds[0], 0.0);
    for (int i = 0; i + 1 < in.workList.size(); ++i) {
        const QCmdRec *p = in.workList[i];
        const QCmdRec *q = in.workList[i + 1];
        QVERIFY2(std::fabs(p->endSpeeds[0] - q->startSpeeds[0]) < 1e-6,
                 qPrintable(QStringLiteral("piece %1 ends at %2, the next starts at %3")
                                .arg(i)
                                .arg(p->endSpeeds[0])
                                .arg(q->startSpeeds[0])));
        QVERIFY(std::max(p->startSpeeds[0], p->endSpeeds[0]) <= 100 + 1e-9);
    }
    in.clearWorkList();
}

void TstZelInterpreterSplit::backwardReplanningSubdividesLongPieces()
{
    PlannerRig rig(0.01);
    ZelInterpreter &in = *rig.interpreter;
    // At 0.01 units/s² a line of 100 at feed 1 starts from rest with a ramp of 50 s, past
    // the longest piece of 15 s. A line of 1 after it must end at rest, which takes 50 from
    // speed 1: it starts at sqrt(2 · 0.01 · 1) = 0.141, and the long line is re-planned
    // backwards to slow down to that; its pieces stay under 15 s.
    QCmdRec *first = plannedMove(QCmdRec::CodeLine, ZelXPoint(0, 0, 0), ZelXPoint(100, 0, 0), 1);
    first->endSpeeds[0] = 1;
    QCmdRec *second = plannedMove(QCmdRec::CodeLine, ZelXPoint(100, 0, 0), ZelXPoint(101, 0, 0), 1);
    second->startSpeeds[0] = 1;
    in.workList << first << second;
    in.lastSplitSpeed = 0.0;
    int index = 0;
    in.splitAt(index);
    ++index;
    QCOMPARE(in.splitAt(index), 12);
    QCOMPARE(in.workList[index], second);
    const double longest = ZelInterpreter::longestPieceTime();
    for (int i = 0; i < in.workList.size(); ++i) {
        const QCmdRec *p = in.workList[i];
        const double l = p->end.x - p->start.x;
        QVERIFY2(l > 0.0, qPrintable(QString::number(i)));
        QVERIFY2(2 * l / (p->startSpeeds[0] + p->endSpeeds[0]) <= longest * (1 + 1e-6),
                 qPrintable(QString::number(i)));
        if (i > 0)
            QVERIFY(std::fabs(in.workList[i - 1]->end.x - p->start.x) < 1e-9);
    }
    QCOMPARE(in.workList.first()->start.x, 0.0);
    QCOMPARE(in.workList.last()->end.x, 101.0);
    in.clearWorkList();
}

// The image-to-laser object of a test: a fixed scan axis and run-up.
class TestImageToLaser : public CImageToLaserBase
{
public:
    TestImageToLaser(int mask, double runUp) : m_mask(mask), m_runUp(runUp) {}
    int scanAxisMask() const override { return m_mask; }
    double runUpDistance() const override { return m_runUp; }
    void CreatePWMData(double, double, int, int) override {}
    QList<CDataLine> &dataLines() override { return m_lines; }

private:
    int m_mask;
    double m_runUp;
    QList<CDataLine> m_lines;
};

void TstZelInterpreterSplit::rasterLineAlongY()
{
    PlannerRig rig;
    ZelInterpreter &in = *rig.interpreter;
    TestImageToLaser laser(2, 2.0);
    ImageToLaser = &laser;
    rig.core.variables[5701] = 5;
    in.rasterLineId = 0;
    for (int line = 0; line < 2; ++line) {
        QCmdRec *r =
            plannedMove(QCmdRec::CodeLine, ZelXPoint(line, 0, 0), ZelXPoint(line, 50, 0), 40, 2);
        in.workList.append(r);
        int index = in.workList.size() - 1;
        in.lastSplitSpeed = 0.0;
        QCOMPARE(in.SplitLine(index), 7);
        QCOMPARE(index, in.workList.size() - 1);
    }
    ImageToLaser = nullptr;
    const QList<QCmdRec *> &w = in.workList;
    QCOMPARE(w.size(), 6);
    for (int line = 0; line < 2; ++line) {
        const QCmdRec *up = w[3 * line], *fired = w[3 * line + 1], *out = w[3 * line + 2];
        QCOMPARE(up->end.y, 2.0);
        QCOMPARE(fired->start.y, 2.0);
        QCOMPARE(fired->end.y, 48.0);
        QCOMPARE(out->start.y, 48.0);
        QCOMPARE(out->end.y, 50.0);
        QCOMPARE(int(fired->param2), 20);
        QCOMPARE(fired->techValue, double(line));
        QVERIFY(up->param2 != 20 && out->param2 != 20);
        QCOMPARE(fired->startSpeeds[0], fired->endSpeeds[0]);
        QCOMPARE(out->endSpeeds[0], 0.0);
    }
    QCOMPARE(in.lastSplitSpeed, 0.0);
    in.clearWorkList();
}

void TstZelInterpreterSplit::cruiseShorterThanAPointGivesTwoPieces()
{
    PlannerRig rig;
    ZelInterpreter &in = *rig.interpreter;
    // A turns about X 1000 away: its tool tip travels 1000 per radian. 0.0100015 rad is a tip
    // path of 10.0015, ramps of 5 each at feed 100 and a = 1000, leaving a cruise of 0.0015
    // of path. On the axis that is 1.5e-6 rad, under the 0.0001 at which two piece ends count
    // as one point, so the cruise is left out and the two ramps meet.
    rig.core.axisTypes[3] = 3;
    rig.core.kinematics[3] = 1;
    QCmdRec *r =
        plannedMove(QCmdRec::CodeLine, ZelXPoint(0, 1000, 0), ZelXPoint(0, 1000, 0), 100, 0x8);
    r->end.a = 0.0100015;
    in.workList.append(r);
    in.lastSplitSpeed = 0.0;
    int index = 0;
    QCOMPARE(in.SplitLine(index), 5);
    QCOMPARE(in.workList.size(), 2);
    QCOMPARE(in.workList.last()->end.a, 0.0100015);
    QCOMPARE(in.workList.first()->end.a, in.workList.last()->start.a);
    in.clearWorkList();
}

void TstZelInterpreterSplit::withoutAccelerationOnePieceAtTheFeed()
{
    PlannerRig rig(0.0);
    ZelInterpreter &in = *rig.interpreter;
    // Nothing limits the speed changes: the record runs at its feed from end to end, and the
    // junction the look-ahead planned (a stop) is what the next record starts from.
    QCmdRec *r = plannedMove(QCmdRec::CodeLine, ZelXPoint(0, 0, 0), ZelXPoint(10, 0, 0), 100);
    in.workList.append(r);
    in.lastSplitSpeed = 0.0;
    int index = 0;
    QCOMPARE(in.SplitLine(index), 2);
    QCOMPARE(in.workList.size(), 1);
    QCOMPARE(r->startSpeeds[0], 100.0);
    QCOMPARE(r->endSpeeds[0], 100.0);
    QCOMPARE(in.lastSplitSpeed, 0.0);
    in.clearWorkList();
}

void TstZelInterpreterSplit::rotaryPieceCarriesItsAxisSpeeds()
{
    PlannerRig rig;
    ZelInterpreter &in = *rig.interpreter;
    QCmdRec *r = plannedMove(QCmdRec::CodeLine, ZelXPoint(0, 0, 0), ZelXPoint(0, 0, 0), 1, 0x38);
    r->state.flyCode = 64;
    in.workList.append(r);
    ZelXPoint from, to;
    to.a = 1.0;
    to.b = 2.0;
    to.c = 3.0;
    int index = 0;
    QCmdRec *piece = in.appendFromCmd(index, r, from, to, 0.1, 0.2, 0.3, 0.4, 0.5, 0.6);
    QCOMPARE(index, 1);
    QCOMPARE(in.workList.size(), 2);
    QCOMPARE(in.workList.at(1), piece);
    QCOMPARE(piece->end.c, 3.0);
    const double starts[3] = {piece->startSpeeds[3], piece->startSpeeds[4], piece->startSpeeds[5]};
    const double ends[3] = {piece->endSpeeds[3], piece->endSpeeds[4], piece->endSpeeds[5]};
    QCOMPARE(starts[0], 0.1);
    QCOMPARE(starts[2], 0.3);
    QCOMPARE(ends[1], 0.5);
    QCOMPARE(ends[2], 0.6);
    QCOMPARE(int(piece->state.flyCode), 0);
    QCOMPARE(int(r->state.flyCode), 64);
    in.clearWorkList();
}

void TstZelInterpreterSplit::nextRecordComesFromTheJob()
{
    PlannerRig rig;
    ZelInterpreter &in = *rig.interpreter;
    ZelJob job(nullptr, false);
    ZelJob *previous = KJob;
    KJob = &job;
    QStringList program = {"G90 G1 X1 F100", "G1 X2", "G1 X3"};
    job.loadStringList(program);
    int index = 0;
    QCOMPARE(in.getNextCmd(index, nullptr), 0);
    QCmdRec record(QCmdRec::CodeLine);
    QCOMPARE(in.getNextCmd(index, &record), 1);
    QCOMPARE(record.srcLine, 1);
    QCOMPARE(record.end.x, 2.0);
    KJob = previous;
}

void TstZelInterpreterSplit::zeroLengthLineMakesNoPiece()
{
    PlannerRig rig;
    ZelInterpreter &in = *rig.interpreter;
    in.workList.append(plannedMove(QCmdRec::CodeLine, ZelXPoint(1, 1, 1), ZelXPoint(1, 1, 1), 50));
    in.lastSplitSpeed = 7.0;
    int index = 0;
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^XYZ:Zero-Length:"));
    QCOMPARE(in.SplitLine(index), 0);
    QCOMPARE(in.workList.size(), 1);
    QCOMPARE(in.lastSplitSpeed, 7.0);
    in.clearWorkList();
}

void TstZelInterpreterSplit::refusedArcEndsTheRun()
{
    PlannerRig rig;
    ZelInterpreter &in = *rig.interpreter;
    // Start radius 1, end radius 5: the radius changes by more than the start radius.
    QCmdRec *arc = plannedArc(ZelXPoint(1, 0, 0), ZelXPoint(0, 5, 0), ZelXPoint(0, 0, 0), 1, 10);
    in.workList.append(arc);
    in.workList.append(plannedMove(QCmdRec::CodeLine, ZelXPoint(0, 5, 0), ZelXPoint(0, 9, 0), 10));
    in.lastSplitSpeed = 0.0;
    int index = 0;
    QCOMPARE(in.SplitLine(index), -7);
    QCOMPARE(in.workList.size(), 2);
    // Through the splitting loop: nothing more is encoded, no end record, the work list is
    // emptied and the core object stops the job.
    index = 0;
    QCOMPARE(in.pass2(index, -1), -1);
    QVERIFY(in.workList.isEmpty());
    QVERIFY(in.stopFlag);
    bool stopped = false;
    for (const FakeCoreBase::RunControlCall &call : rig.core.runControlCalls())
        if (call.name() == QLatin1String("stopProgram"))
            stopped = true;
    QVERIFY(stopped);
}

void TstZelInterpreterSplit::randomPrograms_data()
{
    QTest::addColumn<quint32>("seed");
    const quint32 base = qEnvironmentVariableIsSet("ZEL_PLANNER_SEED")
                             ? quint32(qEnvironmentVariableIntValue("ZEL_PLANNER_SEED"))
                             : QRandomGenerator::global()->generate();
    for (quint32 i = 0; i < 8; ++i)
        QTest::newRow(qPrintable(QStringLiteral("seed %1").arg(base + i))) << base + i;
    // Fixed seeds, so that every run covers them too.
    QTest::newRow("seed 1") << 1u;
    QTest::newRow("seed 12345") << 12345u;
    // A line re-planned backwards once lifted its cruise above its feed.
    QTest::newRow("seed 4521") << 4521u;
}

static bool finite(const QCmdRec *p)
{
    for (int i = 0; i < NUM_AXES_XPOINT; ++i)
        if (!std::isfinite(p->start.get(i)) || !std::isfinite(p->end.get(i)))
            return false;
    for (int i = 0; i < 8; ++i)
        if (!std::isfinite(p->startSpeeds[i]) || !std::isfinite(p->endSpeeds[i]))
            return false;
    return std::isfinite(p->center.x) && std::isfinite(p->center.y);
}

void TstZelInterpreterSplit::randomPrograms()
{
    QFETCH(quint32, seed);
    qInfo("random program seed %u", seed);
    QRandomGenerator random(seed);
    PlannerRig rig(200.0 + random.bounded(2000.0));
    rig.core.maxSpeeds[0] = 150;
    rig.core.maxSpeeds[1] = 120;
    ZelInterpreter &in = *rig.interpreter;

    // Contiguous XY lines and arcs of lengths from 0.01 to 200 and feeds from 1 to 300.
    std::vector<std::unique_ptr<QCmdRec>> program;
    ZelXPoint p(0, 0, 0);
    const int count = 40 + random.bounded(80);
    for (int i = 0; i < count; ++i) {
        const double feed = 1.0 + random.bounded(300.0);
        const double length = std::pow(10.0, -2.0 + random.bounded(4.3));
        if (random.bounded(3) == 0) {
            const double r = std::max(0.05, length / 2);
            const double toCenter = random.bounded(2 * M_PI);
            const ZelXPoint c(p.x + r * std::cos(toCenter), p.y + r * std::sin(toCenter), 0);
            const double endAngle = random.bounded(2 * M_PI);
            const ZelXPoint e(c.x + r * std::cos(endAngle), c.y + r * std::sin(endAngle), 0);
            program.emplace_back(plannedArc(p, e, c, random.bounded(2) ? 1 : -1, feed));
            p = e;
        } else {
            const double direction = random.bounded(2 * M_PI);
            const ZelXPoint e(p.x + length * std::cos(direction),
                              p.y + length * std::sin(direction), 0);
            program.emplace_back(plannedMove(QCmdRec::CodeLine, p, e, feed));
            p = e;
        }
    }

    // The pipeline of the job loop without the encoder: look-ahead into working copies, then
    // the splitting of each record with the backward re-planning.
    double speed = 0.0;
    QVector<QCmdRec *> copies;
    for (size_t i = 0; i < program.size(); ++i) {
        QCmdRec *rec = program[i].get();
        QCmdRec *next = i + 1 < program.size() ? program[i + 1].get() : nullptr;
        QCmdRec *copy = new QCmdRec(*rec);
        in.fillCurrentSpeed(rec, next, copy, speed);
        in.workList.append(copy);
        copies << copy;
    }
    in.lastSplitSpeed = 0.0;
    for (int index = 0; index < in.workList.size(); ++index)
        QVERIFY(in.splitAt(index) != -7);

    const QList<QCmdRec *> &w = in.workList;
    const double longest = ZelInterpreter::longestPieceTime();
    QVERIFY(longest > 14.99 && longest < 15.01);
    QVERIFY(!w.isEmpty());
    QVERIFY(std::fabs(w.first()->start.x) < 1e-9 && std::fabs(w.first()->start.y) < 1e-9);
    QVERIFY(std::fabs(w.last()->end.x - p.x) < 1e-9 && std::fabs(w.last()->end.y - p.y) < 1e-9);
    int record = 0;
    for (int i = 0; i < w.size(); ++i) {
        const QCmdRec *piece = w[i];
        const QString where =
            QStringLiteral("seed %1 piece %2 of %3").arg(seed).arg(i).arg(w.size());
        QVERIFY2(finite(piece), qPrintable(where));
        if (i + 1 < w.size()) {
            const QCmdRec *after = w[i + 1];
            QVERIFY2(std::fabs(piece->end.x - after->start.x) < 1e-9 &&
                         std::fabs(piece->end.y - after->start.y) < 1e-9,
                     qPrintable(where));
            // Between lines the speed runs on from piece to piece: no jump at a junction. (The
            // pieces of an arc take their speed limits from their own chords, so a piece of an
            // arc re-planned backwards can start below the end of the piece before it.)
            if (piece->code == QCmdRec::CodeLine && after->code == QCmdRec::CodeLine)
                QVERIFY2(std::fabs(piece->endSpeeds[0] - after->startSpeeds[0]) <= 1e-6,
                     qPrintable(where + QStringLiteral(" ends at %1, the next starts at %2")
                                            .arg(piece->endSpeeds[0])
                                            .arg(after->startSpeeds[0])));
        }
        // Each record's end point is the end of one of the pieces, in program order.
        while (record < int(program.size()) &&
               std::fabs(program[record]->end.x - piece->end.x) < 1e-9 &&
               std::fabs(program[record]->end.y - piece->end.y) < 1e-9)
            ++record;
        const double v0 = piece->startSpeeds[0], v1 = piece->endSpeeds[0];
        QVERIFY2(v0 >= 0.0 && v1 >= 0.0, qPrintable(where));
        const double feed = zelcnc->convertSpeed(0, piece->state.feed);
        if (piece->code == QCmdRec::CodeLine) {
            QVERIFY2(v0 <= feed * (1 + 1e-6) && v1 <= feed * (1 + 1e-6),
                     qPrintable(where + QStringLiteral(" v %1 to %2 at feed %3 over %4")
                                            .arg(v0)
                                            .arg(v1)
                                            .arg(feed)
                                            .arg(pathLength(piece))));
            const double len = pathLength(piece);
            const double dx = std::fabs(piece->end.x - piece->start.x) / len;
            const double dy = std::fabs(piece->end.y - piece->start.y) / len;
            QVERIFY2(std::max(v0, v1) * dx <= 150 * (1 + 1e-6), qPrintable(where));
            QVERIFY2(std::max(v0, v1) * dy <= 120 * (1 + 1e-6), qPrintable(where));
        }
        const double len = pathLength(piece);
        const double a = zelcnc->cmdAcceleration(const_cast<QCmdRec *>(piece));
        QVERIFY2(
            std::fabs(v1 * v1 - v0 * v0) <= 1.1 * 2 * a * len * (1 + 1e-6) + 1e-9,
            qPrintable(
                where +
                QStringLiteral(" v %1 to %2 over %3 at a %4").arg(v0).arg(v1).arg(len).arg(a)));
        if (v0 + v1 > 0.0)
            QVERIFY2(2 * len / (v0 + v1) <= longest * (1 + 1e-6), qPrintable(where));
    }
    QCOMPARE(record, int(program.size()));
    in.clearWorkList();
}

ZEL_TEST(TstZelInterpreterSplit)
#include "tst_zelinterpreter_split.moc"
