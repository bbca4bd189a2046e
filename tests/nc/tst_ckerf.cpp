#include "kerfrig.h"

#include <support/fakecorebase.h>
#include <support/messagecollector.h>
#include <support/zeltestregistry.h>

#include <QScopedPointer>
#include <QtTest>
#include <cmath>

namespace
{

const double Deg = M_PI / 180;

QString pointText(double x, double y, double z = 0.0)
{
    return KerfRun::point(ZelXPoint(x, y, z));
}

QString kerfLineText(double x1, double y1, double x2, double y2)
{
    return QStringLiteral("90 ") + pointText(x1, y1) + QLatin1Char('>') + pointText(x2, y2);
}

// A clockwise or counter-clockwise arc about (cx, cy).
QString arcText(double x1, double y1, double x2, double y2, double cx, double cy, int dir)
{
    return QStringLiteral("91 ") + pointText(x1, y1) + QLatin1Char('>') + pointText(x2, y2) +
           QStringLiteral(" c") + pointText(cx, cy) + QStringLiteral(" d") + QString::number(dir);
}

} // namespace

// The compensation of milling programs written as records: the corners between two lines,
// the pipeline with its held-back records, start and stop blocks, and its bad input.
class TstCKerf : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_core.reset(new FakeCoreBase);
        m_scoped.reset(new ScopedCoreObject(m_core.data()));
    }
    void cleanup()
    {
        m_scoped.reset();
        m_core.reset();
    }

    void lineToLineCorner_data();
    void lineToLineCorner();
    void cornerSetsMovingAxisBits();
    void zeroLengthLineTakesTheTangentJoint_data();
    void zeroLengthLineTakesTheTangentJoint();
    void arcCorner_data();
    void arcCorner();
    void shortLineAfterAnArcIsSwallowed();

    void withoutCompensationOutputEqualsInput();
    void g40WithoutCompensationPassesThrough();
    void approachByAlgorithm_data();
    void approachByAlgorithm();
    void recordBeforeG40SitsAtTheShiftedPoint();
    void cuttingOnAndTheApproach_data();
    void cuttingOnAndTheApproach();
    void recordBetweenTwoLinesSitsAtTheCorner();
    void insideArcTooSmallIsDropped_data();
    void insideArcTooSmallIsDropped();
    void negativeRadiusIsTheOtherSide_data();
    void negativeRadiusIsTheOtherSide();
    void g150SetsTheMachineRadiusOnTheMainJob_data();
    void g150SetsTheMachineRadiusOnTheMainJob();
    void programEndEndsTheBlock();
    void startWithoutInput();
    void currentRecordOfAnotherKindIsLogged();
    void startAgainBeginsANewProgram();
    void recordsHeldAtTheEndOfABlockGoOut();

private:
    // G41 at the origin, a line along +x to (10, 0), then a line to (x, y).
    static void corner(KerfProgram &p, double x, double y) { p.tech(41).line(10, 0).line(x, y); }

    QScopedPointer<FakeCoreBase> m_core;
    QScopedPointer<ScopedCoreObject> m_scoped;
};

void TstCKerf::lineToLineCorner_data()
{
    QTest::addColumn<double>("radius");
    QTest::addColumn<double>("roundAngle"); // "tool-radius-corner-round-angle", 0: not set
    QTest::addColumn<double>("nextX");
    QTest::addColumn<double>("nextY");
    QTest::addColumn<QStringList>("expected"); // the records after the G41

    QTest::newRow("inside: the offset lines cross")
        << 1.0 << 0.0 << 10.0 << 10.0
        << QStringList{kerfLineText(0, 0, 9, 1), kerfLineText(9, 1, 10, 10)};
    QTest::newRow("outside 90 degrees: extended")
        << 2.0 << 0.0 << 10.0 << -10.0
        << QStringList{kerfLineText(0, 0, 12, 2), kerfLineText(12, 2, 10, -10)};
    // Z = 260 degrees: d = (270 - 180) / 360 * 2 = 0.5, not below Lmin 0.3.
    QTest::newRow("outside 90 degrees, round angle 100: fillet")
        << 2.0 << 100.0 << 10.0 << -10.0
        << QStringList{kerfLineText(0, 0, 10, 2), arcText(10, 2, 12, 0, 10, 0, -1),
                       kerfLineText(12, 0, 10, -10)};
    // d = 0.25 is below Lmin 0.3.
    QTest::newRow("outside 90 degrees, round angle 100, r = 1: extended")
        << 1.0 << 100.0 << 10.0 << -10.0
        << QStringList{kerfLineText(0, 0, 11, 1), kerfLineText(11, 1, 10, -10)};
    // Offset directions 90 and -88 degrees differ by more than 0.98 pi: two arcs meeting at
    // P + (1, 0).
    const double nx = 10 + 10 * std::cos(-178 * Deg);
    const double ny = 10 * std::sin(-178 * Deg);
    const double bx = 10 + std::cos(-88 * Deg);
    const double by = std::sin(-88 * Deg);
    QTest::newRow("turn back to -178 degrees: two arcs")
        << 1.0 << 0.0 << nx << ny
        << QStringList{kerfLineText(0, 0, 10, 1), arcText(10, 1, 11, 0, 10, 0, -1),
                       arcText(11, 0, bx, by, 10, 0, -1), kerfLineText(bx, by, nx, ny)};
    // A turn of 150 degrees: the corner angle is 330 degrees, d = 150 / 360 * r.
    const double tx = 10 + 10 * std::cos(-150 * Deg);
    const double ty = 10 * std::sin(-150 * Deg);
    const double ex = 10 + 0.5 * (2 + std::sqrt(3.0)); // 0.5 cot 15 degrees beyond P
    QTest::newRow("150 degrees, r = 0.5: d = 0.208 extends")
        << 0.5 << 0.0 << tx << ty
        << QStringList{kerfLineText(0, 0, ex, 0.5), kerfLineText(ex, 0.5, tx, ty)};
    const double fx = 10 + std::cos(-60 * Deg);
    const double fy = std::sin(-60 * Deg);
    QTest::newRow("150 degrees, r = 1: d = 0.417 rounds")
        << 1.0 << 0.0 << tx << ty
        << QStringList{kerfLineText(0, 0, 10, 1), arcText(10, 1, fx, fy, 10, 0, -1),
                       kerfLineText(fx, fy, tx, ty)};
    QTest::newRow("collinear: tangent joint")
        << 1.0 << 0.0 << 20.0 << 0.0
        << QStringList{kerfLineText(0, 0, 10, 1), kerfLineText(10, 1, 20, 0)};
}

void TstCKerf::lineToLineCorner()
{
    QFETCH(double, radius);
    QFETCH(double, roundAngle);
    QFETCH(double, nextX);
    QFETCH(double, nextY);
    QFETCH(QStringList, expected);
    m_core->currentToolRadius = radius;
    if (roundAngle > 0)
        m_core->cornerRoundLimit = 2 * M_PI - roundAngle * Deg;
    KerfProgram program;
    corner(program, nextX, nextY);
    KerfRun run(program);
    QStringList out = run.run();
    QCOMPARE(out.takeFirst(), QStringLiteral("200 t41 @0,0,0"));
    QCOMPARE(out, expected);
}

void TstCKerf::cornerSetsMovingAxisBits()
{
    // The line along x ends 2 higher and the fillet leaves y: both move y. Records in machine
    // coordinates keep their bits.
    m_core->currentToolRadius = 2;
    m_core->cornerRoundLimit = 2 * M_PI - 100 * Deg;
    for (bool machineCoords : {false, true}) {
        KerfProgram program;
        corner(program, 10, -10);
        program.records[1]->state.machineCoords = machineCoords;
        KerfRun run(program);
        run.run();
        QCOMPARE(run.out.size(), 4);
        QCOMPARE(run.out[1]->axisMask, quint16(machineCoords ? 1 : 3));
        QCOMPARE(run.out[2]->code, qint32(QCmdRec::CodeArc));
        // The fillet takes the line's modal state, machine coordinates too.
        QCOMPARE(run.out[2]->axisMask, quint16(machineCoords ? 0 : 2));
    }
}

void TstCKerf::zeroLengthLineTakesTheTangentJoint_data()
{
    QTest::addColumn<double>("direction"); // of the next line, degrees
    // The corner angles are 225 and 135 degrees: with a current line of length 0 every corner
    // angle strictly between 90 and 270 degrees is a tangent joint.
    QTest::newRow("45") << 45.0;
    QTest::newRow("135") << 135.0;
}

void TstCKerf::zeroLengthLineTakesTheTangentJoint()
{
    QFETCH(double, direction);
    m_core->currentToolRadius = 1;
    const double a = direction * Deg;
    const double nx = 5 + 10 * std::cos(a);
    const double ny = 5 + 10 * std::sin(a);
    KerfProgram program(ZelXPoint(5, 5, 0));
    program.tech(41).line(5, 5).line(nx, ny);
    KerfRun run(program);
    // The longer next line gives the direction: the joint lies r to the left of it at P.
    const double qx = 5 + std::cos(a + M_PI / 2);
    const double qy = 5 + std::sin(a + M_PI / 2);
    QCOMPARE(run.run(), (QStringList{QStringLiteral("200 t41 @5,5,0"), kerfLineText(5, 5, qx, qy),
                                     kerfLineText(qx, qy, nx, ny)}));
}

void TstCKerf::arcCorner_data()
{
    QTest::addColumn<int>("program");
    QTest::addColumn<QStringList>("expected");
    const double root80 = std::sqrt(80.0);
    // A counter-clockwise quarter about the origin, tool inside (R' = 9), then a line back to
    // the centre: the offset line x = 1 meets the offset circle at (1, sqrt 80).
    QTest::newRow("arc to line: crossing")
        << 0
        << QStringList{QStringLiteral("200 t41 @10,0,0"), arcText(10, 0, 1, root80, 0, 0, 1),
                       kerfLineText(1, root80, 0, 0)};
    // A clockwise quarter, tool outside (R' = 11), then a line at 135 degrees: corner angle
    // 315 degrees, a fillet about (10, 0) from (11, 0) to (10, 0) + (cos 225, sin 225).
    const double fx = 10 + std::cos(225 * Deg);
    const double fy = std::sin(225 * Deg);
    QTest::newRow("arc to line: fillet")
        << 1
        << QStringList{QStringLiteral("200 t41 @0,10,0"), arcText(0, 10, 11, 0, 0, 0, -1),
                       arcText(11, 0, fx, fy, 10, 0, -1),
                       kerfLineText(fx, fy, 10 + 5 * std::cos(135 * Deg), 5 * std::sin(135 * Deg))};
    // Along +x, then a counter-clockwise arc about (20, 0) heading -y: the offset line y = 1
    // meets the offset circle of radius 9 at x = 20 - sqrt 80.
    QTest::newRow("line to arc: crossing")
        << 2
        << QStringList{QStringLiteral("200 t41 @0,0,0"), kerfLineText(0, 0, 20 - root80, 1),
                       arcText(20 - root80, 1, 20, -10, 20, 0, 1)};
    // Two concentric arcs: the tangent joint on the offset circle of radius 9.
    QTest::newRow("arc to arc: concentric")
        << 3
        << QStringList{QStringLiteral("200 t41 @10,0,0"), arcText(10, 0, 0, 9, 0, 0, 1),
                       arcText(0, 9, -10, 0, 0, 0, 1)};
    // Offset circles of radius 0.6 about the origin and 1.6 about (0, 3) do not meet: the
    // tangent joint on the second, (0, 3 - 1.6).
    QTest::newRow("arc to arc: circles apart")
        << 4
        << QStringList{QStringLiteral("200 t41 @1,0,0"), arcText(1, 0, 0, 1.4, 0, 0, 1),
                       arcText(0, 1.4, 2, 3, 0, 3, 1)};
}

void TstCKerf::arcCorner()
{
    QFETCH(int, program);
    QFETCH(QStringList, expected);
    m_core->currentToolRadius = program == 4 ? 0.4 : 1.0;
    KerfProgram p(program == 1   ? ZelXPoint(0, 10, 0)
                  : program == 2 ? ZelXPoint()
                  : program == 4 ? ZelXPoint(1, 0, 0)
                                 : ZelXPoint(10, 0, 0));
    p.tech(41);
    switch (program) {
    case 0:
        p.arc(ZelXPoint(0, 10, 0), ZelXPoint(), 1).line(0, 0);
        break;
    case 1:
        p.arc(ZelXPoint(10, 0, 0), ZelXPoint(), -1)
            .line(10 + 5 * std::cos(135 * Deg), 5 * std::sin(135 * Deg));
        break;
    case 2:
        p.line(10, 0).arc(ZelXPoint(20, -10, 0), ZelXPoint(20, 0, 0), 1);
        break;
    case 3:
        p.arc(ZelXPoint(0, 10, 0), ZelXPoint(), 1).arc(ZelXPoint(-10, 0, 0), ZelXPoint(), 1);
        break;
    default:
        p.arc(ZelXPoint(0, 1, 0), ZelXPoint(), 1).arc(ZelXPoint(2, 3, 0), ZelXPoint(0, 3, 0), 1);
        break;
    }
    KerfRun run(p);
    QCOMPARE(run.run(), expected);
}

void TstCKerf::shortLineAfterAnArcIsSwallowed()
{
    // A line of 0.3 continues the arc straight on (corner angle pi) and is shorter than
    // r / 2 = 0.5: the arc takes its end. The next line up meets the arc's offset circle,
    // sqrt(100.09) - 1 from the centre, at x = -0.3 - 1.
    MessageCollector messages;
    m_core->currentToolRadius = 1;
    KerfProgram p(ZelXPoint(10, 0, 0));
    p.tech(41).arc(ZelXPoint(0, 10, 0), ZelXPoint(), 1).line(-0.3, 10).line(-0.3, 20);
    KerfRun run(p);
    run.run();
    QCOMPARE(run.out.size(), 3);
    const QCmdRec *arc = run.out[1];
    const QCmdRec *up = run.out[2];
    QCOMPARE(up->srcLine, 3);
    QCOMPARE(KerfRun::point(up->start), KerfRun::point(arc->end));
    QVERIFY(std::fabs(arc->end.x + 1.3) < 1e-9);
    QVERIFY(std::fabs(std::hypot(arc->end.x, arc->end.y) - (std::sqrt(100.09) - 1)) < 1e-9);
    QVERIFY(arc->end.y > 0);
    QVERIFY(messages.messages().isEmpty());
}

void TstCKerf::withoutCompensationOutputEqualsInput()
{
    m_core->currentToolRadius = 1;
    KerfProgram program;
    program.rapid(ZelXPoint(5, 0, 0))
        .tech(2003)
        .line(10, 0)
        .arc(ZelXPoint(10, 10, 0), ZelXPoint(10, 5, 0), 1)
        .tech(90, 0, QCmdRec::CodeGCode)
        .line(0, 0)
        .tech(2030);
    KerfRun run(program);
    run.run();
    QCOMPARE(KerfRun::describe(run.out), KerfRun::describe(program.records));
    for (int i = 0; i < run.out.size(); ++i) {
        QCOMPARE(run.out[i]->numNC, i);
        QCOMPARE(run.out[i]->srcLine, program.records[i]->srcLine);
        QCOMPARE(run.out[i]->axisMask, program.records[i]->axisMask);
    }
}

void TstCKerf::g40WithoutCompensationPassesThrough()
{
    // Nothing to stop: no departure line, though the machine's tool has a radius.
    m_core->currentToolRadius = 1;
    m_core->trcAlgorithmValue = 0;
    KerfProgram program;
    program.rapid(ZelXPoint(5, 0, 0)).line(15, 0).tech(40).rapid(ZelXPoint(20, 20, 0));
    KerfRun run(program);
    QCOMPARE(run.run(), KerfRun::describe(program.records));
}

void TstCKerf::approachByAlgorithm_data()
{
    QTest::addColumn<int>("algorithm");
    QTest::addColumn<QStringList>("expected");
    const QString rapid = QStringLiteral("89 0,0,0>5,0,0");
    const QString g41 = QStringLiteral("200 t41 @5,0,0");
    QTest::newRow("0: approach from P to P shifted left")
        << 0
        << QStringList{rapid, g41, kerfLineText(5, 0, 5, 1), kerfLineText(5, 1, 14, 1),
                       kerfLineText(14, 1, 15, 10)};
    QTest::newRow("1: no approach")
        << 1 << QStringList{rapid, g41, kerfLineText(5, 0, 14, 1), kerfLineText(14, 1, 15, 10)};
}

void TstCKerf::approachByAlgorithm()
{
    QFETCH(int, algorithm);
    QFETCH(QStringList, expected);
    m_core->currentToolRadius = 1;
    m_core->trcAlgorithmValue = algorithm;
    KerfProgram program;
    program.rapid(ZelXPoint(5, 0, 0)).tech(41).line(15, 0).line(15, 10);
    KerfRun run(program);
    QCOMPARE(run.run(), expected);
    if (algorithm == 0) {
        // The approach moves y only.
        QCOMPARE(run.out[2]->axisMask, quint16(2));
    }
}

void TstCKerf::recordBeforeG40SitsAtTheShiftedPoint()
{
    m_core->currentToolRadius = 1;
    m_core->trcAlgorithmValue = 0;
    KerfProgram program;
    program.rapid(ZelXPoint(5, 0, 0))
        .tech(41)
        .line(15, 0)
        .tech(2005)
        .tech(40)
        .rapid(ZelXPoint(20, 20, 0));
    KerfRun run(program);
    QCOMPARE(run.run(),
             (QStringList{QStringLiteral("89 0,0,0>5,0,0"), QStringLiteral("200 t41 @5,0,0"),
                          kerfLineText(5, 0, 5, 1), kerfLineText(5, 1, 15, 1),
                          QStringLiteral("200 t2005 @15,1,0"), kerfLineText(15, 1, 15, 0),
                          QStringLiteral("200 t40 @15,0,0"), QStringLiteral("89 15,0,0>20,20,0")}));
    // The held-back record sits at the shifted point at both ends.
    QCOMPARE(KerfRun::point(run.out[4]->end), QStringLiteral("15,1,0"));
}

void TstCKerf::cuttingOnAndTheApproach_data()
{
    QTest::addColumn<bool>("beforeG41");
    QTest::addColumn<QStringList>("expected");
    const QString rapid = QStringLiteral("89 0,0,0>5,0,0");
    // Held back before the G41, it goes out in front of it: the approach is cut.
    QTest::newRow("cutting on before G41")
        << true
        << QStringList{rapid, QStringLiteral("200 t7 @5,0,0"), QStringLiteral("200 t41 @5,0,0"),
                       kerfLineText(5, 0, 5, 1), kerfLineText(5, 1, 15, 0)};
    // Put out at the end of a block behind the G41 (M71 on the cutting-on list): the approach
    // goes in front of it, and the G41 moves to the approach's end.
    QTest::newRow("cutting on after G41, end of a block")
        << false
        << QStringList{rapid, QStringLiteral("200 t41 @5,1,0"), kerfLineText(5, 0, 5, 1),
                       QStringLiteral("200 t2071 @5,0,0"), kerfLineText(5, 1, 15, 0)};
}

void TstCKerf::cuttingOnAndTheApproach()
{
    QFETCH(bool, beforeG41);
    QFETCH(QStringList, expected);
    m_core->currentToolRadius = 1;
    m_core->trcAlgorithmValue = 0;
    m_core->cuttingOn = {2071};
    KerfProgram program;
    program.rapid(ZelXPoint(5, 0, 0));
    if (beforeG41)
        program.tech(7).tech(41);
    else
        program.tech(41).tech(2071);
    KerfRun run(program);
    run.start();
    run.block();
    // The first move arrives with the next block.
    QCmdRec *line = new QCmdRec(QCmdRec::CodeLine);
    line->start = ZelXPoint(5, 0, 0);
    line->end = ZelXPoint(15, 0, 0);
    line->axisMask = 1;
    {
        QMutexLocker locker(&run.job().jobLock);
        run.job().jobRecords->append(line);
    }
    run.block();
    QCOMPARE(KerfRun::describe(run.out), expected);
}

void TstCKerf::recordBetweenTwoLinesSitsAtTheCorner()
{
    m_core->currentToolRadius = 1;
    KerfProgram program;
    program.tech(41).line(10, 0).tech(2007).line(10, 10);
    KerfRun run(program);
    QCOMPARE(run.run(),
             (QStringList{QStringLiteral("200 t41 @0,0,0"), kerfLineText(0, 0, 9, 1),
                          QStringLiteral("200 t2007 @9,1,0"), kerfLineText(9, 1, 10, 10)}));
}

void TstCKerf::insideArcTooSmallIsDropped_data()
{
    QTest::addColumn<double>("arcRadius");
    QTest::addColumn<bool>("dropped");
    QTest::newRow("R 2, tool 2: R' = 0") << 2.0 << true;
    QTest::newRow("R 2.1, tool 2: R' = 0.1") << 2.1 << false;
}

void TstCKerf::insideArcTooSmallIsDropped()
{
    QFETCH(double, arcRadius);
    QFETCH(bool, dropped);
    MessageCollector messages;
    m_core->currentToolRadius = 2;
    // A counter-clockwise half circle with the tool on its left: inside.
    KerfProgram program;
    program.tech(41)
        .line(10, 0)
        .arc(ZelXPoint(10, 2 * arcRadius, 0), ZelXPoint(10, arcRadius, 0), 1)
        .line(0, 2 * arcRadius);
    KerfRun run(program);
    run.run();
    int arcs = 0;
    for (const QCmdRec *r : qAsConst(run.out))
        if (r->code == QCmdRec::CodeArc && r->srcLine == 2)
            ++arcs;
    QCOMPARE(arcs, dropped ? 0 : 1);
    const QList<MessageCollector::Message> posted = messages.messages();
    QCOMPARE(posted.size(), dropped ? 1 : 0);
    if (dropped) {
        QCOMPARE(posted.first().text, QStringLiteral("Tool radius compensation error: R<0!!!"));
        QCOMPARE(posted.first().level, 1);
        // The line after the arc still follows.
        QCOMPARE(run.out.last()->srcLine, 3);
    }
    QVERIFY(KerfRun::allFinite(run.out));
}

void TstCKerf::negativeRadiusIsTheOtherSide_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<double>("radius");
    QTest::newRow("G42, r = 1") << 42 << 1.0;
    QTest::newRow("G41, r = -1") << 41 << -1.0;
}

void TstCKerf::negativeRadiusIsTheOtherSide()
{
    QFETCH(int, code);
    QFETCH(double, radius);
    m_core->currentToolRadius = radius;
    // Right of the path a left turn is an outside corner: the offset lines y = -1 and x = 11.
    KerfProgram program;
    program.tech(code).line(10, 0).line(10, 10);
    KerfRun run(program);
    QStringList out = run.run();
    out.removeFirst();
    QCOMPARE(out, (QStringList{kerfLineText(0, 0, 11, -1), kerfLineText(11, -1, 10, 10)}));
}

void TstCKerf::g150SetsTheMachineRadiusOnTheMainJob_data()
{
    QTest::addColumn<bool>("sideJob");
    QTest::newRow("main job") << false;
    QTest::newRow("preview") << true;
}

void TstCKerf::g150SetsTheMachineRadiusOnTheMainJob()
{
    QFETCH(bool, sideJob);
    KerfProgram program;
    program.rapid(ZelXPoint(1, 0, 0)).tech(150, 3).line(5, 0);
    KerfRun run(program, sideJob);
    run.run();
    QCOMPARE(m_core->setToolRadius0Calls, sideJob ? QVector<double>() : QVector<double>{3.0});
    QCOMPARE(run.out.size(), 3);
}

void TstCKerf::programEndEndsTheBlock()
{
    // Records the job holds after M30 are not read by that block; those held back before it
    // go out with it.
    KerfProgram program;
    program.rapid(ZelXPoint(5, 0, 0)).tech(2005).tech(2030).rapid(ZelXPoint(0, 0, 0));
    KerfRun run(program);
    QCOMPARE(run.run(),
             (QStringList{QStringLiteral("89 0,0,0>5,0,0"), QStringLiteral("200 t2005 @5,0,0"),
                          QStringLiteral("200 t2030 @5,0,0")}));
}

void TstCKerf::startWithoutInput()
{
    KerfProgram empty;
    KerfRun run(empty);
    run.out.append(new QCmdRec(QCmdRec::CodeLine));
    QVERIFY(!run.start());
    QCOMPARE(run.out.size(), 1);
    // Nothing is read after a failed start.
    run.block();
    QCOMPARE(run.out.size(), 1);
    QVERIFY(!run.kerf.makeStart(nullptr, nullptr, &run.job()));
    QCOMPARE(run.out.size(), 1);
}

void TstCKerf::currentRecordOfAnotherKindIsLogged()
{
    // A comment cannot have a corner: logged, the running point stays, the line follows it.
    KerfProgram p;
    p.tech(0).line(5, 0);
    p.records[0]->code = QCmdRec::CodeComment;
    KerfRun run(p);
    QTest::ignoreMessage(QtDebugMsg, "CKerf::make(): Unknown code: 97");
    run.run();
    QCOMPARE(run.out.size(), 2);
    QCOMPARE(KerfRun::describe(*run.out[1]), kerfLineText(0, 0, 5, 0));
}

void TstCKerf::startAgainBeginsANewProgram()
{
    // A second start empties the output and compensates from the first record again.
    m_core->currentToolRadius = 1;
    KerfProgram program;
    corner(program, 10, 10);
    KerfRun run(program);
    const QStringList first = run.run();
    QCOMPARE(run.run(), first);
    QCOMPARE(first.size(), 3);
}

void TstCKerf::recordsHeldAtTheEndOfABlockGoOut()
{
    // The job has nothing after the M code yet: it goes out at the running point, the start of
    // the current line, and the next block goes on from there.
    m_core->currentToolRadius = 1;
    KerfProgram program;
    program.tech(41).line(10, 0).tech(2007);
    KerfRun run(program);
    QCOMPARE(run.run(), (QStringList{QStringLiteral("200 t41 @0,0,0"), kerfLineText(0, 0, 10, 0),
                                     QStringLiteral("200 t2007 @0,0,0")}));
    run.block();
    QCOMPARE(run.out.size(), 3);
}

ZEL_TEST(TstCKerf)
#include "tst_ckerf.moc"
