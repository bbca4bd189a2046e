// Spline points and the recovery of chains of short lines as arcs: the fitter CTraceChecker
// and the parser's flushes.
#include <core/qcmdrec.h>
#include <nc/cprogram.h>
#include <nc/ctracechecker.h>
#include <support/fakecorebase.h>
#include <support/zeltestregistry.h>

#include <QtTest>
#include <cmath>

namespace
{

constexpr double DegToRad = 3.14159265358979323846 / 180.0;

using Chain = QVector<ZelXNPoint>;

QString traceNum(double v)
{
    const QString t = QString::number(v, 'f', 4);
    return t == QLatin1String("-0.0000") ? QStringLiteral("0.0000") : t;
}

QString xy(double x, double y)
{
    return traceNum(x) + QLatin1Char(',') + traceNum(y);
}

// Point i of a chain on the circle of `radius` about the origin at `degrees`, line index i.
ZelXNPoint onCircle(double radius, double degrees, int line)
{
    return ZelXNPoint(radius * std::cos(degrees * DegToRad), radius * std::sin(degrees * DegToRad),
                      0.0, line);
}

Chain arcChain(double radius, double fromDeg, double toDeg, double stepDeg)
{
    Chain c;
    const int n = int(std::lround((toDeg - fromDeg) / stepDeg));
    for (int i = 0; i <= n; ++i)
        c.append(onCircle(radius, fromDeg + i * stepDeg, i + 1));
    return c;
}

QString circleXY(double radius, double degrees)
{
    return xy(radius * std::cos(degrees * DegToRad), radius * std::sin(degrees * DegToRad));
}

// "L a>b" for a line, "A2 a>b c=centre" or "A3 ..." for an arc; points in x,y; and the line
// number of the segment.
QString segmentText(const KImport2D &s)
{
    QString t = s.action == KImport2D::Line ? QStringLiteral("L") : QString("A%1").arg(s.action);
    t += QLatin1Char(' ') + xy(s.start.x, s.start.y) + QLatin1Char('>') + xy(s.end.x, s.end.y);
    if (s.action != KImport2D::Line)
        t += QStringLiteral(" c=") + xy(s.center.x, s.center.y);
    return t + QString(" #%1").arg(s.numline);
}

// A parser on a metric mill fake with its own record list and the given recovery settings.
struct TraceRig {
    explicit TraceRig(float tolerance = 0.0f, float maxLength = 0.0f) : scoped(&core)
    {
        core.setMetricModes();
        core.recoveryTolerance = tolerance;
        core.recoveryMaxLength = maxLength;
        parser.cprog = &records;
    }
    ~TraceRig() { qDeleteAll(records); }
    FakeCoreBase core;
    ScopedCoreObject scoped;
    CProgram parser{nullptr};
    QVector<QCmdRec *> records;
};

} // namespace

Q_DECLARE_METATYPE(Chain)

class TstCTraceChecker : public QObject
{
    Q_OBJECT

private slots:
    void simplify_data();
    void simplify();
    void splinePoints();
    void plainLinesWithoutTolerance();
    void threePointsStayLines();
    void collinearPointsBecomeOneLine();
    void pointsWithinTheStepLeaveNoRecord();
    void fittedArcRecord();
    void lineIndexesWhenFittingSavesLittle();
};

void TstCTraceChecker::simplify_data()
{
    QTest::addColumn<float>("tolerance");
    QTest::addColumn<float>("maxLength");
    QTest::addColumn<Chain>("points");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("three collinear points")
        << 0.1f << 10.0f << Chain{{0, 0, 0, 1}, {1, 0, 0, 2}, {2, 0, 0, 3}}
        << QStringList{"L 0.0000,0.0000>2.0000,0.0000 #3"};
    QTest::newRow("four collinear points")
        << 0.1f << 10.0f << Chain{{0, 0, 0, 1}, {1, 0, 0, 2}, {2, 0, 0, 3}, {3, 0, 0, 4}}
        << QStringList{"L 0.0000,0.0000>3.0000,0.0000 #4"};
    // 0.004 off the chord is within a tenth of the tolerance: thinned away.
    QTest::newRow("a point within the step of its chord")
        << 0.1f << 10.0f << Chain{{0, 0, 0, 1}, {1, 0.004, 0, 2}, {2, 0, 0, 3}, {3, 0, 0, 4}}
        << QStringList{"L 0.0000,0.0000>3.0000,0.0000 #4"};
    QTest::newRow("points within the step of the first")
        << 0.1f << 10.0f
        << Chain{{0, 0, 0, 1}, {0.003, 0, 0, 2}, {0.006, 0, 0, 3}, {0.009, 0, 0, 4}}
        << QStringList{};
    // A right-angle corner: the corner stays, so do both legs.
    QTest::newRow("corner")
        << 0.1f << 10.0f << Chain{{0, 0, 0, 1}, {1, 0, 0, 2}, {2, 0, 0, 3}, {2, 1, 0, 4}, {2, 2, 0, 5}}
        << QStringList{"L 0.0000,0.0000>2.0000,0.0000 #3", "L 2.0000,0.0000>2.0000,1.0000 #4",
                       "L 2.0000,1.0000>2.0000,2.0000 #5"};
    // Radius 10, 10 degree steps: chord 1.74, sagitta 0.038 within the tolerance 0.05.
    QTest::newRow("counter-clockwise arc")
        << 0.05f << 5.0f << arcChain(10, 10, 60, 10)
        << QStringList{"A3 " + circleXY(10, 10) + ">" + circleXY(10, 60) + " c=0.0000,0.0000 #6"};
    Chain reversed = arcChain(10, 10, 60, 10);
    std::reverse(reversed.begin(), reversed.end());
    QTest::newRow("clockwise arc")
        << 0.05f << 5.0f << reversed
        << QStringList{"A2 " + circleXY(10, 60) + ">" + circleXY(10, 10) + " c=0.0000,0.0000 #1"};
    // Seen from the centre, angle 0 lies between -10 and 0 degrees: the window -20, -10, 0
    // fails, so does -10, 0, 10; the run is split there.
    QTest::newRow("an arc does not cross angle 0")
        << 0.05f << 5.0f << arcChain(10, -30, 30, 10)
        << QStringList{"A3 " + circleXY(10, -30) + ">" + circleXY(10, -10) + " c=0.0000,0.0000 #3",
                       "L " + circleXY(10, -10) + ">" + circleXY(10, 0) + " #4",
                       "A3 " + circleXY(10, 0) + ">" + circleXY(10, 30) + " c=0.0000,0.0000 #7"};
    // 60 degree steps turn more than pi/8 per window: lines (the sagitta is far over the
    // tolerance as well).
    QTest::newRow("steps over pi/8")
        << 0.05f << 50.0f << arcChain(10, 0, 120, 60)
        << QStringList{"L " + circleXY(10, 0) + ">" + circleXY(10, 60) + " #2",
                       "L " + circleXY(10, 60) + ">" + circleXY(10, 120) + " #3"};
    QTest::newRow("no arcs without a longest line")
        << 0.05f << 0.0f << arcChain(10, 10, 40, 10)
        << QStringList{"L " + circleXY(10, 10) + ">" + circleXY(10, 20) + " #2",
                       "L " + circleXY(10, 20) + ">" + circleXY(10, 30) + " #3",
                       "L " + circleXY(10, 30) + ">" + circleXY(10, 40) + " #4"};
    // A chord of 1.74 is longer than 1.5.
    QTest::newRow("lines longer than the longest line")
        << 0.05f << 1.5f << arcChain(10, 10, 30, 10)
        << QStringList{"L " + circleXY(10, 10) + ">" + circleXY(10, 20) + " #2",
                       "L " + circleXY(10, 20) + ">" + circleXY(10, 30) + " #3"};
    // Chords of 3 on radius 900 and 1100 (the heights over the chords, 0.005 and 0.004, keep
    // every point): the larger circle is over the radius limit of 1000.
    const double step900 = 3.0 / 900.0 / DegToRad;
    const double step1100 = 3.0 / 1100.0 / DegToRad;
    QTest::newRow("radius 900 is an arc")
        << 0.01f << 10.0f << arcChain(900, 10, 10 + 4 * step900, step900)
        << QStringList{"A3 " + circleXY(900, 10) + ">" + circleXY(900, 10 + 4 * step900) +
                       " c=0.0000,0.0000 #5"};
    QTest::newRow("radius 1100 stays lines")
        << 0.01f << 10.0f << arcChain(1100, 10, 10 + 3 * step1100, step1100)
        << QStringList{"L " + circleXY(1100, 10) + ">" + circleXY(1100, 10 + step1100) + " #2",
                       "L " + circleXY(1100, 10 + step1100) + ">" +
                           circleXY(1100, 10 + 2 * step1100) + " #3",
                       "L " + circleXY(1100, 10 + 2 * step1100) + ">" +
                           circleXY(1100, 10 + 3 * step1100) + " #4"};
    // z of the arc points spans 0.3: not flat, lines.
    Chain rising = arcChain(10, 10, 40, 10);
    for (int i = 0; i < rising.size(); ++i)
        rising[i].z = 0.1 * i;
    QTest::newRow("a chain that is not flat")
        << 0.05f << 5.0f << rising
        << QStringList{"L " + circleXY(10, 10) + ">" + circleXY(10, 20) + " #2",
                       "L " + circleXY(10, 20) + ">" + circleXY(10, 30) + " #3",
                       "L " + circleXY(10, 30) + ">" + circleXY(10, 40) + " #4"};
}

void TstCTraceChecker::simplify()
{
    QFETCH(float, tolerance);
    QFETCH(float, maxLength);
    QFETCH(Chain, points);
    QFETCH(QStringList, expected);
    CTraceChecker checker(tolerance, maxLength);
    checker.points = points;
    QStringList got;
    for (const KImport2D &s : checker.SimplifyLineArc())
        got << segmentText(s);
    QCOMPARE(got, expected);
    int arcs = 0;
    for (const QString &s : expected)
        arcs += s.startsWith('A') ? 1 : 0;
    QCOMPARE(checker.arcCount, arcs);
}

void TstCTraceChecker::splinePoints()
{
    TraceRig rig;
    rig.parser.lineIndex = 7;
    // The machine stands at A 1.5 and W 2: the lines leave those axes where they are.
    rig.parser.currentPoint = ZelXPoint(2, 0, 0);
    rig.parser.currentPoint.a = 1.5;
    rig.parser.currentPoint.w = 2.0;

    rig.parser.splinePoints = {ZelXPoint(0, 0, 0)};
    rig.parser.parseNurbs();
    QVERIFY(rig.records.isEmpty());

    ZelXPoint far(2, 0, 3);
    far.a = 9.0; // only x, y and z of the points count
    rig.parser.splinePoints = {ZelXPoint(0, 0, 0), ZelXPoint(1, 1, 0), far};
    rig.parser.parseNurbs();
    QCOMPARE(rig.records.size(), 2);
    QCOMPARE(rig.parser.splinePoints.size(), 3);
    const QCmdRec *second = rig.records[1];
    QCOMPARE(second->code, int(QCmdRec::CodeLine));
    QCOMPARE(second->srcLine, 7);
    ZelXPoint start(1, 1, 0);
    start.a = 1.5;
    start.w = 2.0;
    QCOMPARE(second->start, start);
    ZelXPoint end(2, 0, 3);
    end.a = 1.5;
    end.w = 2.0;
    QCOMPARE(second->end, end);
    QCOMPARE(rig.records[0]->start.a, 1.5);
}

void TstCTraceChecker::plainLinesWithoutTolerance()
{
    TraceRig rig(0.0f, 10.0f);
    rig.parser.parseLine = 4;
    rig.parser.currentPoint.u = 0.25;
    rig.parser.l2NurbsPoints = {{0, 0, 0, 1}, {1, 0, 0, 2}, {2, 0, 0, 3}, {3, 0, 0, 4}, {4, 1, 0, 5}};
    QCOMPARE(rig.parser.parseL2Nurbs(), 0);
    QCOMPARE(rig.records.size(), 4);
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(rig.records[i]->code, int(QCmdRec::CodeLine));
        QCOMPARE(rig.records[i]->srcLine, 4);
        QCOMPARE(rig.records[i]->start.x, double(i));
    }
    ZelXPoint last(4, 1, 0);
    last.u = 0.25;
    QCOMPARE(rig.records[3]->end, last);
    QVERIFY(rig.parser.l2NurbsPoints.isEmpty());
    QCOMPARE(rig.parser.recoveryPointCount, 0);
    QCOMPARE(rig.parser.recoverySegmentCount, 0);

    rig.parser.l2NurbsPoints = {{0, 0, 0, 1}};
    QCOMPARE(rig.parser.parseL2Nurbs(), 0);
    QCOMPARE(rig.records.size(), 4);
    QVERIFY(rig.parser.l2NurbsPoints.isEmpty());
}

void TstCTraceChecker::threePointsStayLines()
{
    TraceRig rig(0.1f, 10.0f);
    rig.parser.l2NurbsPoints = {{0, 0, 0, 1}, {1, 0, 0, 2}, {2, 0, 0, 3}};
    QCOMPARE(rig.parser.parseL2Nurbs(), 0);
    QCOMPARE(rig.records.size(), 2);
    QCOMPARE(rig.parser.recoveryPointCount, 0);
}

void TstCTraceChecker::collinearPointsBecomeOneLine()
{
    TraceRig rig(0.1f, 10.0f);
    rig.parser.parseLine = 12;
    rig.parser.unitFactor = 2.0; // the fitted path is in program units
    rig.parser.currentPoint.b = 0.5;
    rig.parser.recoveryPointCount = 1;
    rig.parser.l2NurbsPoints = {{0, 0, 0, 1}, {1, 0, 0, 2}, {2, 0, 0, 3}, {3, 0, 0, 4}};
    QCOMPARE(rig.parser.parseL2Nurbs(), 3);
    QCOMPARE(rig.records.size(), 1);
    const QCmdRec *r = rig.records[0];
    QCOMPARE(r->code, int(QCmdRec::CodeLine));
    QCOMPARE(r->srcLine, 12);
    QCOMPARE(int(r->axisMask), 7);
    QCOMPARE(r->start.x, 0.0);
    QCOMPARE(r->end.x, 6.0);
    QCOMPARE(r->start.b, 0.5);
    QCOMPARE(r->end.b, 0.5);
    QCOMPARE(rig.parser.recoveryPointCount, 5);
    QCOMPARE(rig.parser.recoverySegmentCount, 1);
    QVERIFY(rig.parser.l2NurbsPoints.isEmpty());
}

void TstCTraceChecker::pointsWithinTheStepLeaveNoRecord()
{
    TraceRig rig(0.1f, 10.0f);
    rig.parser.l2NurbsPoints = {
        {0, 0, 0, 1}, {0.002, 0, 0, 2}, {0.004, 0, 0, 3}, {0.006, 0, 0, 4}, {0.008, 0, 0, 5}};
    QCOMPARE(rig.parser.parseL2Nurbs(), 5);
    QVERIFY(rig.records.isEmpty());
    QCOMPARE(rig.parser.recoveryPointCount, 5);
    QCOMPARE(rig.parser.recoverySegmentCount, 0);
}

void TstCTraceChecker::fittedArcRecord()
{
    TraceRig rig(0.05f, 5.0f);
    rig.parser.parseLine = 30;
    rig.parser.currentPoint.c = -1.0;
    rig.parser.l2NurbsPoints = arcChain(10, 10, 60, 10).toList();
    QCOMPARE(rig.parser.parseL2Nurbs(), 5);
    QCOMPARE(rig.records.size(), 1);
    const QCmdRec *r = rig.records[0];
    QCOMPARE(r->code, int(QCmdRec::CodeArc));
    QCOMPARE(r->arcDir, 1);
    QCOMPARE(r->srcLine, 30);
    QCOMPARE(xy(r->start.x, r->start.y), circleXY(10, 10));
    QCOMPARE(xy(r->end.x, r->end.y), circleXY(10, 60));
    QCOMPARE(xy(r->center.x, r->center.y), QString("0.0000,0.0000"));
    QCOMPARE(r->start.c, -1.0);
    QCOMPARE(r->end.c, -1.0);
    QCOMPARE(rig.parser.recoveryPointCount, 6);
    QCOMPARE(rig.parser.recoverySegmentCount, 1);
}

void TstCTraceChecker::lineIndexesWhenFittingSavesLittle()
{
    // Without a longest line nothing is fitted: five points give four segments, one saved,
    // and the points are cut as lines that keep their own line indexes.
    TraceRig rig(0.05f);
    rig.parser.parseLine = 99;
    rig.parser.l2NurbsPoints = arcChain(10, 10, 50, 10).toList();
    QCOMPARE(rig.parser.parseL2Nurbs(), 1);
    QCOMPARE(rig.records.size(), 4);
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(rig.records[i]->srcLine, i + 1);
        QCOMPARE(int(rig.records[i]->axisMask), 7);
    }
    QCOMPARE(rig.parser.recoveryPointCount, 5);
    QCOMPARE(rig.parser.recoverySegmentCount, 4);
}

ZEL_TEST(TstCTraceChecker)
#include "tst_ctracechecker.moc"
