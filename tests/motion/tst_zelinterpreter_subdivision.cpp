#include <core/qcmdrec.h>
#include <motion/zelinterpreter.h>
#include <support/zeltestregistry.h>

#include "plannerrig.h"

#include <QtTest>
#include <cmath>

// Pieces longer than the longest block time are cut into pieces of equal duration; arcs into
// pieces of about a quarter turn; and the cut of an arc at a fraction of its sweep.
class TstZelInterpreterSubdivision : public QObject
{
    Q_OBJECT

private slots:
    void lineDuration_data();
    void lineDuration();
    void rampIsCutAtEqualTimes();
    void arcSweep_data();
    void arcSweep();
    void rotaryMoveIsCutByItsLeadingAxis();
    void onlyTheFirstPieceKeepsTheFlyCode();
    void divideArcHalvesAHelix();
};

// One piece alone in the work list, subdivided; the cursor is returned in `index`.
static int subdivide(ZelInterpreter &in, QCmdRec *piece, int &index)
{
    in.workList.append(piece);
    index = 0;
    return in.SplitLongCmd(index, piece);
}

void TstZelInterpreterSubdivision::lineDuration_data()
{
    QTest::addColumn<double>("length");
    QTest::addColumn<int>("pieces");

    // At 1 unit/s with G = 15 s: 30 s gives int(30 / 15 + 1) = 3, exactly G gives 2.
    QTest::newRow("30 s") << 30.0 << 3;
    QTest::newRow("exactly G") << 15.0 << 2;
    QTest::newRow("under G") << 14.0 << 0;
}

void TstZelInterpreterSubdivision::lineDuration()
{
    QFETCH(double, length);
    QFETCH(int, pieces);
    PlannerRig rig;
    ZelInterpreter &in = *rig.interpreter;
    QCmdRec *line = plannedMove(QCmdRec::CodeLine, ZelXPoint(0, 0, 0), ZelXPoint(length, 0, 0), 1);
    line->startSpeeds[0] = line->endSpeeds[0] = 1.0;
    int index = 0;
    QCOMPARE(subdivide(in, line, index), pieces);
    const int made = qMax(1, pieces);
    QCOMPARE(in.workList.size(), made);
    QCOMPARE(index, made - 1);
    QCOMPARE(in.workList.last(), line);
    for (int i = 0; i < made; ++i) {
        QVERIFY(std::fabs(in.workList[i]->start.x - length * i / made) < 1e-9);
        QVERIFY(std::fabs(in.workList[i]->end.x - length * (i + 1) / made) < 1e-9);
    }
    in.clearWorkList();
}

void TstZelInterpreterSubdivision::rampIsCutAtEqualTimes()
{
    PlannerRig rig;
    ZelInterpreter &in = *rig.interpreter;
    // 0 to v = 1 in just under 3 G (44.9 s): three pieces of equal time cut at (1/3)² and
    // (2/3)² of the length, at speeds 1/3 and 2/3. (Exactly 3 G would give int(3 + 1) = 4.)
    const double length = 44.9 / 2;
    QCmdRec *ramp = plannedMove(QCmdRec::CodeLine, ZelXPoint(0, 0, 0), ZelXPoint(length, 0, 0), 1);
    ramp->startSpeeds[0] = 0.0;
    ramp->endSpeeds[0] = 1.0;
    int index = 0;
    QCOMPARE(subdivide(in, ramp, index), 3);
    const QList<QCmdRec *> &w = in.workList;
    QVERIFY(std::fabs(w[0]->end.x - length / 9) < 1e-9);
    QVERIFY(std::fabs(w[1]->end.x - length * 4 / 9) < 1e-9);
    QCOMPARE(w[0]->startSpeeds[0], 0.0);
    QVERIFY(std::fabs(w[0]->endSpeeds[0] - 1.0 / 3) < 1e-12);
    QVERIFY(std::fabs(w[1]->startSpeeds[0] - 1.0 / 3) < 1e-12);
    QVERIFY(std::fabs(w[1]->endSpeeds[0] - 2.0 / 3) < 1e-12);
    QVERIFY(std::fabs(w[2]->startSpeeds[0] - 2.0 / 3) < 1e-12);
    QCOMPARE(w[2]->endSpeeds[0], 1.0);
    in.clearWorkList();
}

void TstZelInterpreterSubdivision::arcSweep_data()
{
    QTest::addColumn<double>("sweep");
    QTest::addColumn<int>("pieces");

    QTest::newRow("half circle") << M_PI << 3;
    QTest::newRow("full circle") << 2 * M_PI << 5;
    QTest::newRow("60 degrees") << M_PI / 3 << 2;
    QTest::newRow("40 degrees") << 40 * M_PI / 180 << 0;
}

void TstZelInterpreterSubdivision::arcSweep()
{
    QFETCH(double, sweep);
    QFETCH(int, pieces);
    PlannerRig rig;
    ZelInterpreter &in = *rig.interpreter;
    const ZelXPoint start(10, 0, 0);
    const ZelXPoint end(10 * std::cos(sweep), 10 * std::sin(sweep), 0);
    QCmdRec *arc = plannedArc(start, sweep >= 2 * M_PI ? start : end, ZelXPoint(0, 0, 0), 1, 50);
    arc->startSpeeds[0] = arc->endSpeeds[0] = 50.0;
    int index = 0;
    QCOMPARE(subdivide(in, arc, index), pieces);
    const QList<QCmdRec *> &w = in.workList;
    const int made = qMax(1, pieces);
    QCOMPARE(w.size(), made);
    // Pieces of equal sweep on the circle, contiguous from the start to the end.
    for (int i = 0; i < made; ++i) {
        const double a = sweep * (i + 1) / made;
        QVERIFY(std::fabs(w[i]->end.x - 10 * std::cos(a)) < 1e-9);
        QVERIFY(std::fabs(w[i]->end.y - 10 * std::sin(a)) < 1e-9);
        if (i > 0)
            QCOMPARE(w[i]->start, w[i - 1]->end);
    }
    QCOMPARE(w.first()->start, start);
    in.clearWorkList();
}

void TstZelInterpreterSubdivision::rotaryMoveIsCutByItsLeadingAxis()
{
    PlannerRig rig;
    // A two-rotary head: a move of A and B alone has no tool-tip length, so A, the axis that
    // travels furthest, times it: 3 rad at 0.1 rad/s is 30 s, three pieces of 15 s.
    rig.core.axesConfig = 3;
    rig.core.axisTypes[3] = 3;
    rig.core.axisTypes[4] = 4;
    ZelInterpreter &in = *rig.interpreter;
    QCmdRec *move = plannedMove(QCmdRec::CodeLine, ZelXPoint(0, 0, 0), ZelXPoint(0, 0, 0), 1, 0x18);
    move->end.a = 3.0;
    move->end.b = -1.5;
    move->startSpeeds[3] = move->endSpeeds[3] = 0.1;
    QCOMPARE(rig.core.getCmdLength(move, 1), 0.0);
    int index = 0;
    QCOMPARE(subdivide(in, move, index), 3);
    QCOMPARE(in.workList.size(), 3);
    QCOMPARE(in.workList.last(), move);
    for (int i = 0; i < 3; ++i) {
        const QCmdRec *p = in.workList[i];
        QVERIFY(std::fabs(p->start.a - i) < 1e-9);
        QVERIFY(std::fabs(p->end.a - (i + 1)) < 1e-9);
        QVERIFY(std::fabs(p->end.b + 0.5 * (i + 1)) < 1e-9);
        // Each axis's speed in proportion to its own travel: B covers half of A's.
        QVERIFY(std::fabs(p->startSpeeds[3] - 0.1) < 1e-12);
        QVERIFY(std::fabs(p->endSpeeds[3] - 0.1) < 1e-12);
        QVERIFY(std::fabs(p->startSpeeds[4] - 0.05) < 1e-12);
        QVERIFY(std::fabs(p->endSpeeds[4] - 0.05) < 1e-12);
    }
    in.clearWorkList();
}

void TstZelInterpreterSubdivision::onlyTheFirstPieceKeepsTheFlyCode()
{
    PlannerRig rig;
    ZelInterpreter &in = *rig.interpreter;
    QCmdRec *line = plannedMove(QCmdRec::CodeLine, ZelXPoint(0, 0, 0), ZelXPoint(60, 0, 0), 1);
    line->startSpeeds[0] = line->endSpeeds[0] = 1.0;
    line->state.flyCode = 7;
    int index = 0;
    QCOMPARE(subdivide(in, line, index), 5);
    QCOMPARE(int(in.workList[0]->state.flyCode), 7);
    for (int i = 1; i < 5; ++i)
        QCOMPARE(int(in.workList[i]->state.flyCode), 0);
    in.clearWorkList();
}

void TstZelInterpreterSubdivision::divideArcHalvesAHelix()
{
    PlannerRig rig;
    // XZ plane: from (10, 0, 0) half a turn to (-10, 20, 0), Y rising 20 across the plane.
    QCmdRec arc(QCmdRec::CodeArc);
    arc.start = ZelXPoint(10, 0, 0);
    arc.end = ZelXPoint(-10, 20, 0);
    arc.center = ZelXPoint(0, 0, 0);
    arc.arcDir = 1;
    arc.axisMask = 0x7;
    arc.state.plane = 1;
    arc.state.feed = 30.0;
    QCmdRec second(arc);
    const double sweep = arc.getDeltaAn();
    rig.interpreter->divideArc(&arc, &second, 0.5);
    const ZelXPoint cut(10 * std::cos(sweep / 2), 10, 10 * std::sin(sweep / 2));
    for (int i = 0; i < 3; ++i) {
        QVERIFY(std::fabs(arc.end.get(i) - cut.get(i)) < 1e-9);
        QVERIFY(std::fabs(second.start.get(i) - cut.get(i)) < 1e-9);
    }
    QCOMPARE(second.end, ZelXPoint(-10, 20, 0));
    QCOMPARE(arc.start, ZelXPoint(10, 0, 0));
    QCOMPARE(arc.endSpeeds[0], 30.0);
    QCOMPARE(second.startSpeeds[0], 30.0);
    QVERIFY(std::fabs(std::fabs(arc.getDeltaAn()) - std::fabs(sweep) / 2) < 1e-9);
}

ZEL_TEST(TstZelInterpreterSubdivision)
#include "tst_zelinterpreter_subdivision.moc"
