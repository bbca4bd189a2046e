// The CAD editor's segment KEntitySegment: construction from a CAM segment, the bulge and its
// centre, sweeps, distances of every type, the equality and duplicate tests, the transforms,
// and its JSON record.
#include <cam/kentitysegment.h>
#include <cam/rotate_2d_t.h>
#include <nc/kimport2d.h>
#include "segmentmetatypes.h"
#include <support/logcapture.h>
#include <support/zeltestregistry.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>
#include <climits>
#include <cmath>

namespace
{

constexpr double SegPi = 3.14159265358979323846;

bool close(double a, double b, double tolerance = 1e-9)
{
    return std::fabs(a - b) <= tolerance;
}

KEntitySegment segmentOf(int type, KPoint start, KPoint end, KPoint center = KPoint(),
                         KPoint knot2 = KPoint(), double bulge = 0, double direction = 0)
{
    KEntitySegment s;
    s.type = type;
    s.start = start;
    s.end = end;
    s.center = center;
    s.knot2 = knot2;
    s.bulge = bulge;
    s.direction = direction;
    return s;
}

KEntitySegment lineOf(double x1, double y1, double x2, double y2)
{
    return segmentOf(KEntitySegment::Line, KPoint(x1, y1), KPoint(x2, y2));
}

KEntitySegment arcOf(KPoint start, KPoint end, double bulge)
{
    return segmentOf(KEntitySegment::Arc, start, end, KPoint(), KPoint(), bulge, bulge > 0 ? 1 : -1);
}

// The cubic from (10, 0) to (0, 0) over (7, 3) and (3, 3).
KEntitySegment cubicBack()
{
    return segmentOf(KEntitySegment::CubicBezier, KPoint(10, 0), KPoint(0, 0), KPoint(7, 3),
                     KPoint(3, 3));
}

// The arc record from (1, 0) to (0, 1) about (0, 0), "type" 1, "action" 1.
QJsonObject quarterRecord()
{
    return QJsonObject{{"start_x", 1}, {"start_y", 0}, {"end_x", 0},   {"end_y", 1},
                       {"center_x", 0}, {"center_y", 0}, {"type", 1}, {"action", 1}};
}

} // namespace


class TstKEntitySegment : public QObject
{
    Q_OBJECT

private slots:
    void defaultAndCopy();
    void fromImport_data();
    void fromImport();
    void adjustBulge_data();
    void adjustBulge();
    void adjustEnds();
    void fillBulge_data();
    void fillBulge();
    void sweeps_data();
    void sweeps();
    void pointQueries();
    void distance2point_data();
    void distance2point();
    void unknownTypeIsFarAway();
    void isEqual_data();
    void isEqual();
    void isEqualX_data();
    void isEqualX();
    void transforms();
    void rotations();
    void jsonSave();
    void jsonRoundTrip();
    void readFromJson_data();
    void readFromJson();
    void readFromJsonType_data();
    void readFromJsonType();
    void readFromJsonRadius();
};

void TstKEntitySegment::defaultAndCopy()
{
    const KEntitySegment empty;
    QCOMPARE(empty.type, int(KEntitySegment::Line));
    QVERIFY(empty.isEmpty());
    QCOMPARE(empty.distance2point(3, 4), 5.0);

    KEntitySegment s = segmentOf(4, KPoint(1, 2), KPoint(3, 4), KPoint(5, 6), KPoint(7, 8), 0.25, -1);
    s.lineA = 9;
    s.lineB = 10;
    s.radius = 11;
    for (double &w : s.weights)
        w = 1.0;
    const KEntitySegment copy(&s);
    QCOMPARE(copy.type, 4);
    QCOMPARE(copy.start.x, 1.0);
    QCOMPARE(copy.end.y, 4.0);
    QCOMPARE(copy.center.x, 5.0);
    QCOMPARE(copy.knot2.y, 8.0);
    QCOMPARE(copy.bulge, 0.25);
    QCOMPARE(copy.lineA, 9.0);
    QCOMPARE(copy.lineB, 10.0);
    QCOMPARE(copy.direction, -1.0);
    QCOMPARE(copy.radius, 11.0);
    for (double w : copy.weights)
        QCOMPARE(w, 0.0);

    KEntitySegment set;
    set.setAB(1, 2, 3, 4);
    QCOMPARE(set.start.y, 2.0);
    QCOMPARE(set.end.x, 3.0);
    QCOMPARE(set.center.x, 0.0);
}

void TstKEntitySegment::fromImport_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("type");
    QTest::addColumn<double>("bulge");
    QTest::addColumn<double>("direction");
    QTest::addColumn<QString>("log");
    // The quarter circle of radius 10 about (0, 0) from (10, 0) to (0, 10).
    QTest::newRow("line") << 1 << 0 << 0.0 << 0.0 << QString();
    QTest::newRow("clockwise arc: the long way, clamped")
        << 2 << 1 << -0.999999 << -1.0 << QString();
    QTest::newRow("counter-clockwise arc") << 3 << 1 << std::tan(SegPi / 8) << 1.0 << QString();
    QTest::newRow("spline") << 4 << 0 << 0.0 << 0.0
                            << "SPLINE supposed to be handled in parent constructor(EntityPolyline)";
    QTest::newRow("unknown kind") << 7 << 0 << 0.0 << 0.0
                                  << "KEntitySegment(KImport2D* k)::UNKNOWN ACTION:: 7";
}

void TstKEntitySegment::fromImport()
{
    QFETCH(int, kind);
    QFETCH(int, type);
    QFETCH(double, bulge);
    QFETCH(double, direction);
    QFETCH(QString, log);
    KImport2D k(kind);
    k.start = X3Point(10, 0, 0);
    k.end = X3Point(0, 10, 0);
    k.center = X3Point(0, 0, 0);
    k.rx = k.ry = 10;
    LogCapture capture;
    const KEntitySegment s(&k);
    QCOMPARE(s.type, type);
    QVERIFY2(close(s.bulge, bulge, 1e-12), qPrintable(QString::number(s.bulge, 'g', 17)));
    QCOMPARE(s.direction, direction);
    QCOMPARE(s.start.x, 10.0);
    QCOMPARE(s.end.y, 10.0);
    QCOMPARE(s.radius, 10.0);
    QCOMPARE(s.knot2.x, 0.0);
    QCOMPARE(s.lineA, 0.0);
    QCOMPARE(s.lineB, 0.0);
    if (!log.isEmpty())
        QVERIFY2(capture.contains(log), qPrintable(capture.lines().join('\n')));
    else
        QVERIFY(capture.lines().isEmpty());
}

void TstKEntitySegment::adjustBulge_data()
{
    QTest::addColumn<KEntitySegment>("segment");
    QTest::addColumn<double>("bulge");
    QTest::addColumn<int>("type");
    QTest::addColumn<double>("direction");
    QTest::addColumn<double>("cx");
    QTest::addColumn<double>("cy");
    const KEntitySegment arc = arcOf(KPoint(0, 0), KPoint(2, 0), 0.5);
    QTest::newRow("a tiny bulge makes a line") << arc << 5e-7 << 0 << 0.0 << 1.0 << 0.0;
    QTest::newRow("a tiny negative bulge too") << arc << -5e-7 << 0 << 0.0 << 1.0 << 0.0;
    const KEntitySegment line = lineOf(0, 0, 2, 0);
    // Half chord 1, sweep 4 atan(0.5): radius 1 / sin(2 atan 0.5) = 1.25, the centre left of
    // the chord at (1, 0.75).
    QTest::newRow("counter-clockwise") << line << 0.5 << 1 << 1.0 << 1.0 << 0.75;
    QTest::newRow("clockwise: the centre right of the chord")
        << line << -0.5 << 1 << -1.0 << 1.0 << -0.75;
    // A half circle: the centre on the chord.
    QTest::newRow("half circle") << line << 1.0 << 1 << 1.0 << 1.0 << 0.0;
}

void TstKEntitySegment::adjustBulge()
{
    QFETCH(KEntitySegment, segment);
    QFETCH(double, bulge);
    QFETCH(int, type);
    QFETCH(double, direction);
    QFETCH(double, cx);
    QFETCH(double, cy);
    segment.radius = 7;
    segment.adjustBulge(bulge);
    QCOMPARE(segment.bulge, bulge);
    QCOMPARE(segment.type, type);
    QCOMPARE(segment.direction, direction);
    QVERIFY2(close(segment.center.x, cx) && close(segment.center.y, cy),
             qPrintable(segment.center.out()));
    QCOMPARE(segment.radius, 7.0);
}

void TstKEntitySegment::adjustEnds()
{
    KEntitySegment line = lineOf(0, 0, 2, 0);
    line.adjustEnd(4, 2);
    QCOMPARE(line.center.x, 2.0);
    QCOMPARE(line.center.y, 1.0);
    line.adjustStart(2, 2);
    QCOMPARE(line.center.x, 3.0);
    QCOMPARE(line.center.y, 2.0);

    // The quarter arc's bulge: a chord (1, 0)-(0, 1) puts the centre on (0, 0); the chord
    // (1, 0)-(-1, 0) towards -X has it on its left, at (0, -1).
    KEntitySegment arc = arcOf(KPoint(5, 5), KPoint(0, 1), std::tan(SegPi / 8));
    arc.direction = -1;
    arc.adjustStart(1, 0);
    QVERIFY2(close(arc.center.x, 0) && close(arc.center.y, 0), qPrintable(arc.center.out()));
    QCOMPARE(arc.direction, 1.0);
    arc.adjustEnd(-1, 0);
    QVERIFY2(close(arc.center.x, 0) && close(arc.center.y, -1), qPrintable(arc.center.out()));

    KEntitySegment curve = segmentOf(4, KPoint(0, 0), KPoint(1, 0), KPoint(5, 5));
    curve.adjustEnd(3, 3);
    QCOMPARE(curve.center.x, 5.0);
    QCOMPARE(curve.end.x, 3.0);
}

void TstKEntitySegment::fillBulge_data()
{
    QTest::addColumn<double>("sx");
    QTest::addColumn<double>("sy");
    QTest::addColumn<double>("ex");
    QTest::addColumn<double>("ey");
    QTest::addColumn<double>("bulge");
    QTest::addColumn<int>("type");
    QTest::addColumn<double>("direction");
    // About (0, 0): the shorter arc, always as counter-clockwise.
    QTest::newRow("quarter, clockwise way") << 1.0 << 0.0 << 0.0 << -1.0 << 0.414214 << 1 << 1.0;
    QTest::newRow("quarter, counter-clockwise way")
        << 1.0 << 0.0 << 0.0 << 1.0 << 0.414214 << 1 << 1.0;
    QTest::newRow("half circle: clamped") << 1.0 << 0.0 << -1.0 << 0.0 << 0.999999 << 1 << 1.0;
    QTest::newRow("no sweep: a line") << 1.0 << 0.0 << 1.0 << 0.0 << 0.0 << 0 << -1.0;
}

void TstKEntitySegment::fillBulge()
{
    QFETCH(double, sx);
    QFETCH(double, sy);
    QFETCH(double, ex);
    QFETCH(double, ey);
    QFETCH(double, bulge);
    QFETCH(int, type);
    QFETCH(double, direction);
    KEntitySegment s = segmentOf(3, KPoint(sx, sy), KPoint(ex, ey), KPoint(0, 0));
    LogCapture capture;
    s.fillBulge();
    QVERIFY2(close(s.bulge, bulge, 1e-6), qPrintable(QString::number(s.bulge, 'g', 17)));
    QCOMPARE(s.type, type);
    QCOMPARE(s.direction, direction);
    QVERIFY(capture.contains("KEntitySegment::fillBulge()"));
}

void TstKEntitySegment::sweeps_data()
{
    QTest::addColumn<double>("direction");
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("y");
    QTest::addColumn<bool>("inside");
    QTest::addColumn<bool>("onArc");
    // The arc from (10, 0) to (0, 10) about (0, 0): a quarter counter-clockwise, three
    // quarters clockwise.
    QTest::newRow("ccw, its start") << 1.0 << 10.0 << 0.0 << true << true;
    QTest::newRow("ccw, its end") << 1.0 << 0.0 << 10.0 << true << true;
    QTest::newRow("ccw, the middle, far out") << 1.0 << 30.0 << 30.0 << true << true;
    QTest::newRow("ccw, below the start") << 1.0 << 10.0 << -0.01 << false << false;
    QTest::newRow("cw, its start") << -1.0 << 10.0 << 0.0 << false << false;
    QTest::newRow("cw, its end") << -1.0 << 0.0 << 10.0 << false << true;
    QTest::newRow("cw, a hair past the start") << -1.0 << 10.0 << -1e-6 << true << true;
    QTest::newRow("cw, the far side") << -1.0 << -5.0 << -5.0 << true << true;
    QTest::newRow("cw, the quarter it leaves out") << -1.0 << 5.0 << 5.0 << false << false;
}

void TstKEntitySegment::sweeps()
{
    QFETCH(double, direction);
    QFETCH(double, x);
    QFETCH(double, y);
    QFETCH(bool, inside);
    QFETCH(bool, onArc);
    const KEntitySegment arc = segmentOf(1, KPoint(10, 0), KPoint(0, 10), KPoint(0, 0), KPoint(),
                                         0, direction);
    QCOMPARE(arc.isPointInsideArc(x, y), inside);
    QCOMPARE(arc.isPointOnArc(KPoint(x, y)), onArc);
}

void TstKEntitySegment::pointQueries()
{
    KEntitySegment arc = segmentOf(1, KPoint(10, 0), KPoint(0, 10), KPoint(0, 0), KPoint(), 0, 1);
    QVERIFY(close(arc.getArcDeltaAngle(1), SegPi / 2));
    QVERIFY(close(arc.getArcDeltaAngle(-1), -3 * SegPi / 2));
    QCOMPARE(arc.direction, 1.0);
    // The shorter way from (0, 10) to (10, 0) is clockwise.
    KEntitySegment back = segmentOf(1, KPoint(0, 10), KPoint(10, 0), KPoint(0, 0), KPoint(), 0, 1);
    QVERIFY(close(back.getArcDeltaAngle(), SegPi / 2));
    QCOMPARE(back.direction, -1.0);
    QVERIFY(close(arc.getArcDeltaAngle(), SegPi / 2));
    QCOMPARE(arc.direction, 1.0);

    const KEntitySegment circle = segmentOf(2, KPoint(), KPoint(), KPoint(3, 3));
    QVERIFY(circle.isPointOnArc(KPoint(-100, 7)));
    const KEntitySegment line = lineOf(0, 0, 10, 5);
    QVERIFY(!line.isPointOnArc(KPoint(0, 0)));
    QVERIFY(!KEntitySegment().isPointOnArc(KPoint(0, 0)));

    QCOMPARE(line.isStart(1, -1), 2.0);
    QCOMPARE(line.isEnd(10, 5), 0.0);
    QCOMPARE(line.length(), std::hypot(10.0, 5.0));
    QVERIFY(line.pointOnTheEnd(10 + 4e-9, 5 + 4e-9));
    QVERIFY(!line.pointOnTheEnd(10 + 6e-9, 5 + 6e-9));
    QVERIFY(line.pointOnTheLine(10 + 1e-8, 0));
    QVERIFY(!line.pointOnTheLine(10 + 2e-8, 0));
    QVERIFY(line.isPointInsideLine(10 + 0.5e-9, 5));
    QVERIFY(!line.isPointInsideLine(10 + 1e-9, 5));
    QVERIFY(KEntitySegment::isPointInsideLine(KPoint(1, 1), KPoint(2, 2), KPoint(0, 0)));
    QVERIFY(!KEntitySegment::isPointInsideLine(KPoint(1, 3), KPoint(2, 2), KPoint(0, 0)));
    QVERIFY(lineOf(0, 0, 0.00005, 0.00004).isEmpty());
    QVERIFY(!lineOf(0, 0, 0.00005, 0.00005).isEmpty());
}

void TstKEntitySegment::distance2point_data()
{
    QTest::addColumn<KEntitySegment>("segment");
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("y");
    QTest::addColumn<double>("distance");
    const KEntitySegment line = lineOf(0, 0, 10, 0);
    QTest::newRow("line, over it") << line << 5.0 << 3.0 << 3.0;
    QTest::newRow("line, past its end") << line << 13.0 << 4.0 << 5.0;
    const KEntitySegment quarter = segmentOf(1, KPoint(10, 0), KPoint(0, 10), KPoint(0, 0),
                                             KPoint(), 0, 1);
    QTest::newRow("arc, radially") << quarter << 20.0 << 20.0 << 20 * std::sqrt(2.0) - 10;
    QTest::newRow("arc, inside the circle") << quarter << 3.0 << 4.0 << 5.0;
    QTest::newRow("arc, off its sweep") << quarter << 10.0 << -5.0 << 5.0;
    const KEntitySegment cw = segmentOf(1, KPoint(10, 0), KPoint(0, 10), KPoint(0, 0), KPoint(),
                                        0, -1);
    QTest::newRow("clockwise arc, its long side") << cw << -20.0 << 0.0 << 10.0;
    QTest::newRow("clockwise arc, the quarter it leaves out")
        << cw << 20.0 << 20.0 << std::hypot(10.0, 20.0);
    // A closed arc sweeps 0 counter-clockwise and -2 pi clockwise.
    const KEntitySegment closedCcw = segmentOf(1, KPoint(10, 0), KPoint(10, 0), KPoint(0, 0),
                                               KPoint(), 0, 1);
    KEntitySegment closedCw = closedCcw;
    closedCw.direction = -1;
    QTest::newRow("closed arc counter-clockwise: to its ends") << closedCcw << -20.0 << 0.0 << 30.0;
    QTest::newRow("closed arc clockwise: radially") << closedCw << -20.0 << 0.0 << 10.0;
    KEntitySegment circle = segmentOf(2, KPoint(), KPoint(), KPoint(1, 1));
    circle.radius = 5;
    QTest::newRow("circle, outside") << circle << 1.0 << 9.0 << 3.0;
    QTest::newRow("circle, its centre") << circle << 1.0 << 1.0 << 5.0;
    // Over (0, 0), (0, 10), (10, 10), (10, 0): the cubic at t = 1/2 is (5, 7.5); the
    // quadratic over (0, 0), (0, 10), (10, 0) at t = 1/2 is (2.5, 5).
    const KEntitySegment cubic = segmentOf(4, KPoint(0, 0), KPoint(10, 0), KPoint(0, 10),
                                           KPoint(10, 10));
    QTest::newRow("cubic, on its middle vertex") << cubic << 5.0 << 7.5 << 0.0;
    QTest::newRow("cubic, past its end") << cubic << 20.0 << 0.0 << 10.0;
    QTest::newRow("cubic, over its first chord's start") << cubic << -3.0 << 0.0 << 3.0;
    KEntitySegment quadratic = cubic;
    quadratic.type = 3;
    QTest::newRow("quadratic, on its middle vertex") << quadratic << 2.5 << 5.0 << 0.0;
    KEntitySegment five = cubic;
    five.type = 5;
    QTest::newRow("type 5, measured as a quadratic") << five << 2.5 << 5.0 << 0.0;
}

void TstKEntitySegment::distance2point()
{
    QFETCH(KEntitySegment, segment);
    QFETCH(double, x);
    QFETCH(double, y);
    QFETCH(double, distance);
    const double d = segment.distance2point(x, y);
    QVERIFY2(close(d, distance, 1e-9), qPrintable(QString::number(d, 'g', 17)));
}

void TstKEntitySegment::unknownTypeIsFarAway()
{
    LogCapture capture;
    KEntitySegment s = lineOf(0, 0, 10, 0);
    s.type = 9;
    QCOMPARE(s.distance2point(5, 0), 1e9);
    QVERIFY2(capture.contains("ERROR:distance2point(x,y)::UNKNOWN SEGMENT:: 9"),
             qPrintable(capture.lines().join('\n')));
    // The cubic over the quadratic's points is a different curve: not on its middle vertex.
    KEntitySegment cubic = segmentOf(4, KPoint(0, 0), KPoint(10, 0), KPoint(0, 10), KPoint(10, 10));
    QVERIFY(cubic.distance2point(2.5, 5.0) > 0.5);
}

void TstKEntitySegment::isEqual_data()
{
    QTest::addColumn<KEntitySegment>("a");
    QTest::addColumn<KEntitySegment>("b");
    QTest::addColumn<bool>("equal");
    const KPoint p(0, 0), q(10, 0);
    QTest::newRow("arcs, bulges 0.5 and 0.50009") << arcOf(p, q, 0.5) << arcOf(p, q, 0.50009) << true;
    QTest::newRow("arcs, bulges 0.5 and 0.5002") << arcOf(p, q, 0.5) << arcOf(p, q, 0.5002) << false;
    QTest::newRow("arc and its reverse") << arcOf(p, q, 0.5) << arcOf(q, p, -0.5) << true;
    QTest::newRow("arc and the reversed ends, same bulge")
        << arcOf(p, q, 0.5) << arcOf(q, p, 0.5) << false;
    QTest::newRow("line and its reverse") << lineOf(0, 0, 10, 0) << lineOf(10, 0, 0, 0) << true;
    QTest::newRow("line and a shorter one") << lineOf(0, 0, 10, 0) << lineOf(0, 0, 5, 0) << false;
    QTest::newRow("line and an arc on its ends") << lineOf(0, 0, 10, 0) << arcOf(p, q, 1e-7) << false;
    KEntitySegment c1 = segmentOf(2, KPoint(), KPoint(), KPoint(1, 1));
    c1.radius = 5;
    KEntitySegment c2 = segmentOf(2, KPoint(9, 9), KPoint(9, 9), KPoint(1.00005, 1));
    c2.radius = 5.00009;
    QTest::newRow("circles, same centre and radius") << c1 << c2 << true;
    KEntitySegment c3 = c2;
    c3.radius = 5.001;
    QTest::newRow("circles, radii 1e-3 apart") << c1 << c3 << false;
    const KEntitySegment cubic = cubicBack();
    KEntitySegment moved = cubic;
    moved.knot2.y = 4;
    QTest::newRow("cubic and its copy") << cubic << cubic << true;
    QTest::newRow("cubic and a copy with a control point moved") << cubic << moved << false;
}

void TstKEntitySegment::isEqual()
{
    QFETCH(KEntitySegment, a);
    QFETCH(KEntitySegment, b);
    QFETCH(bool, equal);
    QCOMPARE(a.isEqual(b), equal);
    QCOMPARE(b.isEqual(a), equal);
}

void TstKEntitySegment::isEqualX_data()
{
    QTest::addColumn<KEntitySegment>("a");
    QTest::addColumn<KEntitySegment>("b");
    QTest::addColumn<bool>("ab");
    QTest::addColumn<bool>("ba");
    const KPoint p(0, 0), q(10, 0);
    QTest::newRow("a line and the shorter one on it")
        << lineOf(0, 0, 10, 0) << lineOf(0, 0, 5, 0) << true << false;
    QTest::newRow("a line and the shorter reversed one on it")
        << lineOf(0, 0, 10, 0) << lineOf(5, 0, 0, 0) << true << false;
    QTest::newRow("a line and a piece in its middle")
        << lineOf(0, 0, 10, 0) << lineOf(2, 0, 7, 0) << true << false;
    QTest::newRow("a line and one off it") << lineOf(0, 0, 10, 0) << lineOf(0, 0, 5, 1) << false
                                           << false;
    QTest::newRow("a line and its reverse") << lineOf(0, 0, 10, 0) << lineOf(10, 0, 0, 0) << true
                                            << true;
    QTest::newRow("arcs, bulges 0.5 and 0.50009")
        << arcOf(p, q, 0.5) << arcOf(p, q, 0.50009) << true << true;
    QTest::newRow("arcs, bulges 0.5 and 0.5002")
        << arcOf(p, q, 0.5) << arcOf(p, q, 0.5002) << false << false;
    QTest::newRow("an arc and its reverse") << arcOf(p, q, 0.5) << arcOf(q, p, -0.5) << true << true;
    QTest::newRow("an arc and the other arc on its ends")
        << arcOf(p, q, 0.5) << arcOf(q, p, 0.5) << false << false;
    KEntitySegment c1 = segmentOf(2, KPoint(), KPoint(), KPoint(1, 1));
    c1.radius = 5;
    KEntitySegment c2 = c1;
    c2.radius = 5.00009;
    KEntitySegment c3 = c1;
    c3.center.x = 1.001;
    QTest::newRow("the same circle") << c1 << c2 << true << true;
    QTest::newRow("circles, centres apart") << c1 << c3 << false << false;
    QTest::newRow("a circle and a line") << c1 << lineOf(0, 0, 0, 0) << false << false;
    // A Bezier's bulge is 0 whatever its control points.
    const KEntitySegment cubic = cubicBack();
    QTest::newRow("a line and a reversed cubic on its ends")
        << lineOf(0, 0, 10, 0) << cubic << false << false;
    QTest::newRow("a line and a cubic on its ends")
        << lineOf(10, 0, 0, 0) << cubic << false << false;
    QTest::newRow("an arc and a cubic on its ends")
        << arcOf(p, q, 1e-5) << cubic << false << false;
    const KEntitySegment reverse = segmentOf(4, KPoint(0, 0), KPoint(10, 0), KPoint(3, 3),
                                             KPoint(7, 3));
    QTest::newRow("a cubic and its full reverse") << cubic << reverse << true << true;
    QTest::newRow("a cubic and itself") << cubic << cubic << true << true;
    KEntitySegment moved = cubic;
    moved.center.y = 3.5;
    QTest::newRow("a cubic and a copy with a control point moved")
        << cubic << moved << false << false;
    const KEntitySegment halfReversed = segmentOf(4, KPoint(0, 0), KPoint(10, 0), KPoint(7, 3),
                                                  KPoint(3, 3));
    QTest::newRow("a cubic and one with the ends reversed only")
        << cubic << halfReversed << false << false;
    KEntitySegment quadratic = cubic;
    quadratic.type = 3;
    QTest::newRow("a quadratic and a cubic of the same points")
        << quadratic << cubic << false << false;
    KEntitySegment quadraticBack = segmentOf(3, KPoint(0, 0), KPoint(10, 0), KPoint(7, 3),
                                             KPoint(-50, 50));
    QTest::newRow("a quadratic and its reverse, whatever knot2 holds")
        << quadratic << quadraticBack << true << true;
}

void TstKEntitySegment::isEqualX()
{
    QFETCH(KEntitySegment, a);
    QFETCH(KEntitySegment, b);
    QFETCH(bool, ab);
    QFETCH(bool, ba);
    QCOMPARE(a.isEqualX(b), ab);
    QCOMPARE(b.isEqualX(a), ba);
}

void TstKEntitySegment::transforms()
{
    KEntitySegment s = segmentOf(1, KPoint(2, 1), KPoint(3, 4), KPoint(-1, 0), KPoint(5, 5), 0.3, -1);
    s.radius = 5;
    s.lineA = 7;
    s.translate(1, -2);
    QCOMPARE(s.start.x, 3.0);
    QCOMPARE(s.start.y, -1.0);
    QCOMPARE(s.end.y, 2.0);
    QCOMPARE(s.center.x, 0.0);
    QCOMPARE(s.knot2.y, 3.0);
    QCOMPARE(s.lineA, 7.0);
    // About (1, 1) by 2.
    s.scale(1, 1, 2);
    QCOMPARE(s.start.x, 5.0);
    QCOMPARE(s.start.y, -3.0);
    QCOMPARE(s.end.x, 7.0);
    QCOMPARE(s.end.y, 3.0);
    QCOMPARE(s.center.x, -1.0);
    QCOMPARE(s.knot2.x, 11.0);
    QCOMPARE(s.knot2.y, 5.0);
    QCOMPARE(s.radius, 10.0);
    QCOMPARE(s.bulge, 0.3);
    QCOMPARE(s.direction, -1.0);

    // The equation of the line y = 1 drawn towards +X: 0 x + 10 y - 10 = 0.
    KEntitySegment above = lineOf(0, 1, 10, 1);
    above.makeLine();
    QCOMPARE(above.lineA, 0.0);
    QCOMPARE(above.lineB, 10.0);
    QCOMPARE(above.direction, -10.0);
}

void TstKEntitySegment::rotations()
{
    rotate_2d_t r;
    r.center = KPoint(1, 1);
    r.sin = 1;
    r.cos = 0;
    r.x = 3;
    r.y = 1;
    rotate2d(&r);
    QCOMPARE(r.x, 1.0);
    QCOMPARE(r.y, 3.0);

    // A quarter turn about (1, 1): (2, 1) to (1, 2), (3, 1) to (1, 3), (1, 0) to (2, 1).
    KEntitySegment s = segmentOf(0, KPoint(2, 1), KPoint(3, 1), KPoint(1, 0), KPoint(0, 1));
    s.lineA = 4;
    s.rotate(&r);
    QVERIFY(s.start.isEqualXY(1, 2));
    QVERIFY(s.end.isEqualXY(1, 3));
    QVERIFY(s.center.isEqualXY(2, 1));
    QVERIFY(s.knot2.isEqualXY(1, 0));
    QCOMPARE(r.x, s.knot2.x);
    QCOMPARE(r.y, s.knot2.y);
    QCOMPARE(s.lineA, 4.0);

    // The line x = 1 upwards: -1 x + 0 y + 1 = 0.
    KEntitySegment line = lineOf(2, 1, 3, 1);
    line.rotate(1, 1, SegPi / 2);
    QVERIFY(line.start.isEqualXY(1, 2));
    QVERIFY(line.end.isEqualXY(1, 3));
    QVERIFY(close(line.lineA, -1) && close(line.lineB, 0) && close(line.direction, 1));
    KEntitySegment arc = segmentOf(1, KPoint(2, 1), KPoint(1, 2), KPoint(1, 1), KPoint(), 0.4, 1);
    arc.rotate(1, 1, SegPi);
    QVERIFY(arc.start.isEqualXY(0, 1));
    QVERIFY(arc.center.isEqualXY(1, 1));
    QCOMPARE(arc.direction, 1.0);
    QCOMPARE(arc.lineA, 0.0);
}

void TstKEntitySegment::jsonSave()
{
    KEntitySegment above = lineOf(0, 1, 10, 1);
    above.makeLine();
    KEntitySegment below = lineOf(0, -1, 10, -1);
    below.makeLine();
    KEntitySegment arc = segmentOf(1, KPoint(1, 2), KPoint(3, 4), KPoint(5, 6), KPoint(7, 8), 0.25, 1);
    arc.radius = 2.5;
    QJsonArray list;
    above.jsonSave(list);
    below.jsonSave(list);
    arc.jsonSave(list);
    QCOMPARE(list.size(), 3);
    // C = -10 for the line above the axis, +10 below.
    QCOMPARE(list[0].toObject().value("action").toInt(), -1);
    QCOMPARE(list[1].toObject().value("action").toInt(), 1);
    const QJsonObject obj = list[2].toObject();
    QCOMPARE(obj.size(), 13);
    const QJsonObject expected{{"action", 1},    {"start_x", 1},  {"start_y", 2},  {"end_x", 3},
                               {"end_y", 4},     {"center_x", 5}, {"center_y", 6}, {"knot2_x", 7},
                               {"knot2_y", 8},   {"rx", 2.5},     {"ry", 2.5},     {"bulge", 0.25},
                               {"type", 1}};
    QCOMPARE(obj, expected);
    // Integers in the file.
    const QByteArray text = QJsonDocument(obj).toJson(QJsonDocument::Compact);
    QVERIFY2(text.contains("\"action\":1,") && text.contains("\"type\":1}"), text.constData());
}

void TstKEntitySegment::jsonRoundTrip()
{
    KEntitySegment arc = segmentOf(1, KPoint(1.5, -2), KPoint(3, 4.25), KPoint(5, 6), KPoint(7, 8),
                                   -0.75, -1);
    arc.radius = 2.5;
    QJsonArray list;
    arc.jsonSave(list);
    const QJsonDocument doc(list);
    const QJsonArray back = QJsonDocument::fromJson(doc.toJson()).array();
    KEntitySegment read;
    read.readFromJson(back[0].toObject());
    QCOMPARE(read.start.x, 1.5);
    QCOMPARE(read.end.y, 4.25);
    QCOMPARE(read.center.x, 5.0);
    QCOMPARE(read.knot2.y, 8.0);
    QCOMPARE(read.radius, 2.5);
    QCOMPARE(read.bulge, -0.75);
    QCOMPARE(read.direction, -1.0);
    QCOMPARE(read.type, 1);
}

void TstKEntitySegment::readFromJson_data()
{
    QTest::addColumn<QJsonObject>("record");
    QTest::addColumn<double>("bulge");
    QTest::addColumn<double>("direction");
    const QJsonObject arc = quarterRecord();
    const double quarter = std::tan(SegPi / 8);
    auto with = [](QJsonObject o, const char *key, const QJsonValue &v) {
        o.insert(key, v);
        return o;
    };
    QTest::newRow("bulge 1.5: recomputed") << with(arc, "bulge", 1.5) << quarter << 1.0;
    QTest::newRow("bulge -1.5: recomputed") << with(arc, "bulge", -1.5) << quarter << 1.0;
    QTest::newRow("bulge as a string: recomputed") << with(arc, "bulge", "0.5") << quarter << 1.0;
    QTest::newRow("no bulge: recomputed") << arc << quarter << 1.0;
    QTest::newRow("bulge 5e-7: recomputed") << with(arc, "bulge", 5e-7) << quarter << 1.0;
    QTest::newRow("bulge 0.005: recomputed") << with(arc, "bulge", 0.005) << quarter << 1.0;
    QTest::newRow("bulge 0.5: kept as stored") << with(arc, "bulge", 0.5) << 0.5 << 1.0;
    QTest::newRow("bulge 1: kept") << with(arc, "bulge", 1) << 1.0 << 1.0;
    // Clockwise the long way round: tan(-3 pi / 8).
    QTest::newRow("action -1: the clockwise sweep")
        << with(with(arc, "bulge", 1.5), "action", -1) << std::tan(-3 * SegPi / 8) << -1.0;
    QTest::newRow("action -0.5: counter-clockwise sweep")
        << with(arc, "action", -0.5) << quarter << -0.5;
    QTest::newRow("a line's bulge 1.5 becomes 0")
        << with(with(arc, "bulge", 1.5), "type", 0) << 0.0 << 1.0;
    QTest::newRow("a line keeps a small bulge")
        << with(with(arc, "bulge", 0.005), "type", 0) << 0.005 << 1.0;
    QTest::newRow("action as a string is skipped")
        << with(with(arc, "action", "-1"), "bulge", 2) << quarter << 0.0;
}

void TstKEntitySegment::readFromJson()
{
    QFETCH(QJsonObject, record);
    QFETCH(double, bulge);
    QFETCH(double, direction);
    KEntitySegment s;
    s.readFromJson(record);
    QVERIFY2(close(s.bulge, bulge, 1e-12), qPrintable(QString::number(s.bulge, 'g', 17)));
    QCOMPARE(s.direction, direction);
    QCOMPARE(s.start.x, 1.0);
    QCOMPARE(s.end.y, 1.0);
    QCOMPARE(s.center.x, 0.0);
}

void TstKEntitySegment::readFromJsonType_data()
{
    QTest::addColumn<QJsonValue>("value");
    QTest::addColumn<int>("type");
    QTest::newRow("2.5 rounds half away from zero") << QJsonValue(2.5) << 3;
    QTest::newRow("-0.5") << QJsonValue(-0.5) << -1;
    QTest::newRow("1e30 saturates") << QJsonValue(1e30) << INT_MAX;
    QTest::newRow("-1e30 saturates") << QJsonValue(-1e30) << INT_MIN;
    QTest::newRow("a string is skipped") << QJsonValue("2") << 0;
    QTest::newRow("null is skipped") << QJsonValue() << 0;
}

void TstKEntitySegment::readFromJsonType()
{
    QFETCH(QJsonValue, value);
    QFETCH(int, type);
    QJsonObject record{{"start_x", 0}, {"end_x", 10}, {"type", value}};
    KEntitySegment s;
    s.readFromJson(record);
    QCOMPARE(s.type, type);
    LogCapture capture;
    const double d = s.distance2point(5, 3);
    if (type < 0 || type > 5) {
        QCOMPARE(d, 1e9);
        QVERIFY(capture.contains("ERROR:distance2point(x,y)::UNKNOWN SEGMENT::"));
    } else {
        QVERIFY(d < 1e9);
    }
}

void TstKEntitySegment::readFromJsonRadius()
{
    KEntitySegment both;
    both.readFromJson(QJsonObject{{"rx", 3}, {"ry", 4}});
    QCOMPARE(both.radius, 4.0);
    KEntitySegment rx;
    rx.readFromJson(QJsonObject{{"rx", 3}, {"ry", "4"}});
    QCOMPARE(rx.radius, 3.0);

    // Missing and non-numeric keys leave the fresh segment's zeros.
    KEntitySegment sparse;
    sparse.readFromJson(QJsonObject{{"start_x", "1"}, {"end_y", 2}, {"knot2_x", true}});
    QCOMPARE(sparse.start.x, 0.0);
    QCOMPARE(sparse.end.y, 2.0);
    QCOMPARE(sparse.knot2.x, 0.0);
    QCOMPARE(sparse.type, 0);
    QCOMPARE(sparse.bulge, 0.0);
    QCOMPARE(sparse.direction, 0.0);
}

ZEL_TEST(TstKEntitySegment)
#include "tst_kentitysegment.moc"
