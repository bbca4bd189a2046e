// The CAM segment record KImport2D: construction and copies, arcs from bulges and radii, sweeps
// and bulges, the transforms that turn an arc, equality, overlays, bounds and the crossing of a
// line with an arc.
#include <core/cavc_vertex.h>
#include <nc/k3spline.h>
#include <nc/kimport2d.h>
#include <nc/zelxnpoint.h>
#include <support/debugcollector.h>
#include <support/zeltestregistry.h>

#include <QPointF>
#include <QRectF>
#include <QtTest>
#include <cmath>

namespace
{

constexpr double Pi = 3.14159265358979323846;

// The arc of radius r about (cx, cy) from angle a0 to a1 (degrees), of the given kind.
KImport2D arcOf(int kind, double cx, double cy, double r, double a0, double a1)
{
    KImport2D s(kind);
    s.center = X3Point(cx, cy, 0);
    s.start = X3Point(cx + r * std::cos(a0 * Pi / 180), cy + r * std::sin(a0 * Pi / 180), 0);
    s.end = X3Point(cx + r * std::cos(a1 * Pi / 180), cy + r * std::sin(a1 * Pi / 180), 0);
    s.rx = s.ry = r;
    return s;
}

KImport2D lineOf(double x1, double y1, double x2, double y2)
{
    KImport2D s;
    s.initLine(x1, y1, x2, y2);
    return s;
}

bool nearValue(double a, double b, double tolerance = 1e-9)
{
    return std::fabs(a - b) <= tolerance;
}

} // namespace

Q_DECLARE_METATYPE(KImport2D)

class TstKImport2D : public QObject
{
    Q_OBJECT

private slots:
    void constructors();
    void radiusRepair_data();
    void radiusRepair();
    void valueCopiesKeepRadiiAndSpline();
    void fullCircle();
    void bulge_data();
    void bulge();
    void initBulge_data();
    void initBulge();
    void fillArcCenter_data();
    void fillArcCenter();
    void scaleTurnsArcs_data();
    void scaleTurnsArcs();
    void transforms();
    void duplicatesAndEquality_data();
    void duplicatesAndEquality();
    void lineOverlay_data();
    void lineOverlay();
    void arcsOverlay_data();
    void arcsOverlay();
    void bounds_data();
    void bounds();
    void bulgeRect();
    void distance2point_data();
    void distance2point();
    void intersectionArcLine();
    void contourStarts();
    void print();
};

void TstKImport2D::constructors()
{
    const KImport2D none;
    QCOMPARE(none.action, -1);
    QCOMPARE(none.numline, -1);
    QVERIFY(!none.spline);
    QCOMPARE(none.rx, 0.0);
    QCOMPARE(none.mode, 0);

    const KImport2D kind(KImport2D::ArcCounterClockwise);
    QCOMPARE(kind.action, 3);
    QCOMPARE(kind.numline, -1);

    const X3Point a(5, 0, 1), b(0, 5, 2), c(0, 0, 3);
    const KImport2D points(KImport2D::ArcCounterClockwise, &a, &b, &c);
    QCOMPARE(points.numline, -1);
    QCOMPARE(points.rx, 5.0);
    QCOMPARE(points.ry, 5.0);
    QCOMPARE(points.end.z, 2.0);
    const KImport2D noCentre(KImport2D::Line, &a, &b, static_cast<const X3Point *>(nullptr));
    QCOMPARE(noCentre.center.x, 0.0);
    QCOMPARE(noCentre.rx, 0.0); // lines take no radius

    const ZelXNPoint p(1, 2, 3, 7), q(4, 6, 3, 42), pc(1, 6, 3, 9);
    const KImport2D program(KImport2D::ArcClockwise, &p, &q, &pc);
    QCOMPARE(program.numline, 42);
    QCOMPARE(program.rx, 4.0);
    QCOMPARE(program.end.y, 6.0);
    X3Point copied;
    init_point(copied, &q);
    QCOMPARE(copied.x, 4.0);
    QCOMPARE(copied.z, 3.0);
}

void TstKImport2D::radiusRepair_data()
{
    QTest::addColumn<double>("centreX");
    QTest::addColumn<double>("radius");
    QTest::addColumn<double>("made");
    QTest::addColumn<double>("copied");
    // start (5, 0): a centre at the start makes radius 0, and its copy stays 0
    QTest::newRow("centre at the start") << 5.0 << -1.0 << 0.0 << 0.0;
    QTest::newRow("radius 0, centre 5 away") << 0.0 << 0.0 << 0.0 << 5.0;
    QTest::newRow("radius kept") << 0.0 << 7.0 << 7.0 << 7.0;
}

void TstKImport2D::radiusRepair()
{
    QFETCH(double, centreX);
    QFETCH(double, radius);
    QFETCH(double, made);
    QFETCH(double, copied);
    const X3Point a(5, 0, 0), b(-5, 0, 0), c(centreX, 0, 0);
    KImport2D arc(KImport2D::ArcClockwise, &a, &b, &c);
    if (radius >= 0)
        arc.rx = arc.ry = radius;
    arc.setMode(6);
    QCOMPARE(arc.rx, made);
    const KImport2D copy(&arc);
    QCOMPARE(copy.rx, copied);
    QCOMPARE(copy.ry, copied);
    QCOMPARE(copy.getMode(), 0);
    const KImport2D exact(arc); // the C++ copy keeps every field as it is
    QCOMPARE(exact.rx, made);
    QCOMPARE(exact.getMode(), 6);
}

void TstKImport2D::valueCopiesKeepRadiiAndSpline()
{
    QVector<KImport2D> list;
    list.append(arcOf(KImport2D::ArcClockwise, 0, 0, 5, 90, 0));
    KImport2D curve;
    curve.initBezier3({0, 0}, {1, 2}, {3, 2}, {4, 0});
    curve.spline->weights = {1, 1, 1, 1};
    list.append(curve);
    QVERIFY(list[1].spline && list[1].spline != curve.spline);

    QVector<KImport2D> copy = list;
    for (int i = 0; i < 200; ++i) // grown past its first blocks: moved and copied on the way
        copy.append(copy[i % 2]);
    copy[0] = copy[1];             // assignment over an arc
    copy[1] = copy[3];             // and over a spline
    list.clear();
    curve = KImport2D();

    for (int i = 0; i < copy.size(); ++i) {
        const KImport2D &s = copy[i];
        if (i % 2 == 0 && i > 0) {
            QCOMPARE(s.action, 2);
            QCOMPARE(s.rx, 5.0);
            QCOMPARE(s.ry, 5.0);
            QVERIFY(!s.spline);
        } else {
            QCOMPARE(s.action, 4);
            QVERIFY(s.spline);
            QCOMPARE(s.spline->control_list.size(), 4);
            QCOMPARE(s.spline->control_list[1].y, 2.0);
            QCOMPARE(s.spline->weights.size(), 4);
            for (int j = 0; j < i; ++j)
                QVERIFY(copy[j].spline != s.spline);
        }
    }
    const KImport2D pointerCopy(&copy[1]);
    QVERIFY(pointerCopy.spline && pointerCopy.spline != copy[1].spline);
    QCOMPARE(pointerCopy.spline->control_list[3].x, 4.0);
}

void TstKImport2D::fullCircle()
{
    KImport2D cw = arcOf(KImport2D::ArcClockwise, 0, 0, 10, 0, 0);
    QVERIFY(cw.noMove());
    QVERIFY(nearValue(cw.getArcDeltaAngle(), -2 * Pi));
    KImport2D ccw = arcOf(KImport2D::ArcCounterClockwise, 0, 0, 10, 0, 0);
    QVERIFY(ccw.noMove());
    QCOMPARE(ccw.getArcDeltaAngle(), 0.0);
    KImport2D spline(KImport2D::Spline);
    QVERIFY(spline.noMove()); // no curve
    spline.initBezier3({0, 0}, {1, 1}, {2, 1}, {0, 0});
    QVERIFY(!spline.noMove());
}

void TstKImport2D::bulge_data()
{
    QTest::addColumn<KImport2D>("arc");
    QTest::addColumn<double>("bulge");
    QTest::newRow("half, counter-clockwise")
        << arcOf(KImport2D::ArcCounterClockwise, 0, 0, 10, 0, 180) << 0.999999;
    QTest::newRow("half, clockwise") << arcOf(KImport2D::ArcClockwise, 0, 0, 10, 0, 180)
                                     << -0.999999;
    QTest::newRow("three quarters") << arcOf(KImport2D::ArcCounterClockwise, 0, 0, 10, 0, 270)
                                    << 0.999999;
    // tan(pi / 8)
    QTest::newRow("quarter") << arcOf(KImport2D::ArcCounterClockwise, 0, 0, 10, 0, 90)
                             << 0.41421356237309503;
    QTest::newRow("line") << lineOf(0, 0, 5, 5) << 0.0;
}

void TstKImport2D::bulge()
{
    QFETCH(KImport2D, arc);
    QFETCH(double, bulge);
    QVERIFY2(nearValue(arc.getBulge(), bulge, 1e-12), qPrintable(QString::number(arc.getBulge(), 'g', 17)));
}

void TstKImport2D::initBulge_data()
{
    QTest::addColumn<double>("bulge");
    QTest::addColumn<int>("kind");
    QTest::addColumn<double>("cx");
    QTest::addColumn<double>("cy");
    QTest::addColumn<double>("radius");
    // From (0, 0) to (2, 0): a half circle about the chord's midpoint either way.
    QTest::newRow("bulge 1") << 1.0 << 3 << 1.0 << 0.0 << 1.0;
    QTest::newRow("bulge -1") << -1.0 << 2 << 1.0 << 0.0 << 1.0;
    // A counter-clockwise quarter: sweep pi / 2, R = 1 / sin(pi / 4), the centre above the
    // chord by sqrt(R^2 - 1) = 1.
    QTest::newRow("quarter") << std::tan(Pi / 8) << 3 << 1.0 << 1.0 << std::sqrt(2.0);
    // Three quarters clockwise: the centre beyond the chord, below it.
    QTest::newRow("three quarters, clockwise") << -std::tan(3 * Pi / 8) << 2 << 1.0 << 1.0
                                               << std::sqrt(2.0);
    // Straight: a line, not an arc of infinite radius.
    QTest::newRow("bulge 0") << 0.0 << 1 << 0.0 << 0.0 << 0.0;
}

void TstKImport2D::initBulge()
{
    QFETCH(double, bulge);
    QFETCH(int, kind);
    QFETCH(double, cx);
    QFETCH(double, cy);
    QFETCH(double, radius);
    KImport2D s;
    s.initBulge(0, 0, 2, 0, bulge);
    QCOMPARE(s.action, kind);
    QVERIFY2(nearValue(s.center.x, cx, 1e-12) && nearValue(s.center.y, cy, 1e-12),
             qPrintable(QString("%1 %2").arg(s.center.x).arg(s.center.y)));
    QVERIFY(nearValue(s.rx, radius, 1e-12));
    QCOMPARE(s.ry, s.rx);
    QCOMPARE(s.end.x, 2.0);
    if (kind != 1)
        QVERIFY(nearValue(std::tan(s.getArcDeltaAngle() / 4), bulge, 1e-12));
}

void TstKImport2D::fillArcCenter_data()
{
    QTest::addColumn<double>("ex");
    QTest::addColumn<double>("radius");
    QTest::addColumn<int>("largeArc");
    QTest::addColumn<int>("sweep");
    QTest::addColumn<double>("cx");
    QTest::addColumn<double>("cy");
    QTest::addColumn<int>("kind");
    // From (0, 0) to (6, 0) with radius 5: h = 4 off the midpoint (3, 0).
    QTest::newRow("flags 0 0") << 6.0 << 5.0 << 0 << 0 << 3.0 << 4.0 << 3;
    QTest::newRow("large arc") << 6.0 << 5.0 << 1 << 0 << 3.0 << -4.0 << 3;
    QTest::newRow("sweep") << 6.0 << 5.0 << 0 << 1 << 3.0 << -4.0 << 2;
    QTest::newRow("both") << 6.0 << 5.0 << 1 << 1 << 3.0 << 4.0 << 2;
    QTest::newRow("radius half the chord") << 6.0 << 3.0 << 0 << 0 << 3.0 << 0.0 << 3;
    // A radius below half the chord reaches no centre: the midpoint, never NaN.
    QTest::newRow("radius too short") << 6.0 << 2.0 << 0 << 0 << 3.0 << 0.0 << 3;
    QTest::newRow("no chord") << 0.0 << 5.0 << 0 << 1 << 0.0 << 0.0 << 2;
}

void TstKImport2D::fillArcCenter()
{
    QFETCH(double, ex);
    QFETCH(double, radius);
    QFETCH(int, largeArc);
    QFETCH(int, sweep);
    QFETCH(double, cx);
    QFETCH(double, cy);
    QFETCH(int, kind);
    KImport2D s(KImport2D::Line);
    s.end = X3Point(ex, 0, 0);
    s.large_arc = largeArc;
    s.sweep = sweep;
    s.rx = 1.5;
    DebugCollector log;
    QVERIFY(s.fillArcCenter(radius));
    QVERIFY2(nearValue(s.center.x, cx, 1e-12) && nearValue(s.center.y, cy, 1e-12),
             qPrintable(QString("%1 %2").arg(s.center.x).arg(s.center.y)));
    QCOMPARE(s.action, kind);
    QCOMPARE(s.rx, 1.5);
    QVERIFY(log.lines().join('\n').contains("FILL_ARC---"));
}

void TstKImport2D::scaleTurnsArcs_data()
{
    QTest::addColumn<double>("sx");
    QTest::addColumn<double>("sy");
    QTest::addColumn<int>("kind");
    QTest::addColumn<double>("rx");
    QTest::addColumn<double>("ry");
    QTest::newRow("mirror in x") << -1.0 << 1.0 << 3 << 5.0 << 5.0;
    QTest::newRow("mirror in y") << 1.0 << -2.0 << 3 << 5.0 << 10.0;
    QTest::newRow("both") << -1.0 << -1.0 << 2 << 5.0 << 5.0;
    QTest::newRow("larger") << 2.0 << 2.0 << 2 << 10.0 << 10.0;
}

void TstKImport2D::scaleTurnsArcs()
{
    QFETCH(double, sx);
    QFETCH(double, sy);
    QFETCH(int, kind);
    QFETCH(double, rx);
    QFETCH(double, ry);
    KImport2D arc = arcOf(KImport2D::ArcClockwise, 1, 1, 5, 90, 0);
    const double sweep = arc.getArcDeltaAngle();
    arc.scale(sx, sy);
    QCOMPARE(arc.action, kind);
    // Radii are lengths: a mirror keeps them positive.
    QCOMPARE(arc.rx, rx);
    QCOMPARE(arc.ry, ry);
    QCOMPARE(arc.center.x, sx);
    QCOMPARE(arc.center.y, sy);
    if (std::fabs(sx) == std::fabs(sy))
        QVERIFY(nearValue(std::fabs(arc.getArcDeltaAngle()), std::fabs(sweep)));
}

void TstKImport2D::transforms()
{
    KImport2D line = lineOf(1, 0, 2, 0);
    line.p1 = X3Point(3, 0, 0);
    line.start.z = 4;
    line.rotate(Pi / 2);
    QVERIFY(nearValue(line.start.x, 0) && nearValue(line.start.y, 1) && nearValue(line.end.y, 2));
    QVERIFY(nearValue(line.p1.y, 3));
    QCOMPARE(line.start.z, 4.0);
    line.rotate(5e-7); // too small to turn
    QVERIFY(nearValue(line.start.x, 0));
    line.rotate(-Pi / 2, 0, 1); // back about (0, 1): the start stays, the end goes to (1, 1)
    QVERIFY(nearValue(line.start.x, 0) && nearValue(line.start.y, 1));
    QVERIFY(nearValue(line.end.x, 1) && nearValue(line.end.y, 1));

    KImport2D arc = arcOf(KImport2D::ArcCounterClockwise, 0, 0, 10, 0, 90);
    arc.mirrorX();
    QCOMPARE(arc.action, 2);
    QCOMPARE(arc.end.y, 10.0);
    arc.mirrorY();
    QCOMPARE(arc.action, 3);
    // The start (-10, 0) turns to (10, 0), mirrors to (-10, 0) and moves to (-5, 6).
    arc.rotate_scale_shift(5, 6, -1, 1, Pi);
    QCOMPARE(arc.action, 2);
    QVERIFY(nearValue(arc.start.x, -5) && nearValue(arc.start.y, 6));
    QVERIFY(nearValue(arc.center.x, 5) && nearValue(arc.center.y, 6));
    QCOMPARE(arc.rx, 10.0);
    arc.translate(-5, -6);
    QVERIFY(nearValue(arc.start.x, -10) && nearValue(arc.center.x, 0));
    arc.swap();
    QCOMPARE(arc.action, 3);
    QVERIFY(nearValue(arc.end.x, -10) && nearValue(arc.end.y, 0));

    KImport2D shortArc = arcOf(KImport2D::ArcClockwise, 0, 0, 10, 0.02, 0);
    shortArc.simplifyShort();
    QCOMPARE(shortArc.action, 1);
    KImport2D longArc = arcOf(KImport2D::ArcClockwise, 0, 0, 10, 0.1, 0);
    longArc.simplifyShort();
    QCOMPARE(longArc.action, 2);

    KImport2D curve;
    curve.initBezier3({0, 0}, {1, 1}, {2, 1}, {3, 0});
    curve.translate(1, 2);
    curve.scale(2, 1);
    QCOMPARE(curve.spline->control_list[1].x, 4.0);
    QCOMPARE(curve.spline->control_list[1].y, 3.0);
    curve.rotate(Pi); // the spline object stays as it is
    QCOMPARE(curve.spline->control_list[1].x, 4.0);
    curve.swap();
    QCOMPARE(curve.spline->control_list[0].x, 8.0);
    QCOMPARE(curve.action, 4);
}

void TstKImport2D::duplicatesAndEquality_data()
{
    QTest::addColumn<KImport2D>("a");
    QTest::addColumn<KImport2D>("b");
    QTest::addColumn<bool>("duplicate");
    QTest::addColumn<bool>("equal");
    const KImport2D line = lineOf(0, 0, 10, 0);
    const KImport2D arc = arcOf(KImport2D::ArcCounterClockwise, 0, 0, 10, 0, 90);
    KImport2D reversedArc = arc;
    reversedArc.swap();
    KImport2D endsExchanged = arc; // the same kind, the ends exchanged
    std::swap(endsExchanged.start, endsExchanged.end);
    KImport2D curve;
    curve.initBezier3({0, 0}, {1, 1}, {2, 1}, {3, 0});
    KImport2D otherCurve = curve;
    otherCurve.spline->control_list[1].x += 1e-5;
    KImport2D bare(KImport2D::Spline);
    bare.end = curve.end;

    QTest::newRow("line, itself") << line << line << true << true;
    QTest::newRow("line, reversed") << line << lineOf(10, 0, 0, 0) << true << true;
    QTest::newRow("line, part of it") << line << lineOf(2, 0, 5, 0) << true << false;
    QTest::newRow("arc, itself") << arc << arc << false << true;
    QTest::newRow("arc, reversed") << arc << reversedArc << false << false;
    QTest::newRow("arc, ends exchanged") << arc << endsExchanged << false << false;
    QTest::newRow("arc, other centre")
        << arc << arcOf(KImport2D::ArcCounterClockwise, 1, 0, 10, 0, 90) << false << false;
    QTest::newRow("arc and line") << arc << line << false << false;
    QTest::newRow("splines, same") << curve << KImport2D(curve) << true << true;
    QTest::newRow("splines, control point moved") << curve << otherCurve << true << false;
    QTest::newRow("spline without curve") << curve << bare << true << false;
}

void TstKImport2D::duplicatesAndEquality()
{
    QFETCH(KImport2D, a);
    QFETCH(KImport2D, b);
    QFETCH(bool, duplicate);
    QFETCH(bool, equal);
    // The tolerance plays no part for arcs and splines.
    QCOMPARE(a.isDuplicate(&b, 1e-3), duplicate);
    QCOMPARE(a.isDuplicate(&b, 1e6), duplicate);
    QCOMPARE(a.isEqual(&b), equal);
}

void TstKImport2D::lineOverlay_data()
{
    QTest::addColumn<KImport2D>("a");
    QTest::addColumn<KImport2D>("b");
    QTest::addColumn<int>("result");
    QTest::addColumn<QPointF>("aStart");
    QTest::addColumn<QPointF>("aEnd");
    QTest::newRow("a on b") << lineOf(0, 0, 10, 0) << lineOf(-5, 0, 20, 0) << 1 << QPointF(0, 0)
                            << QPointF(10, 0);
    QTest::newRow("b on a") << lineOf(0, 0, 10, 0) << lineOf(2, 0, 8, 0) << 2 << QPointF(0, 0)
                            << QPointF(10, 0);
    QTest::newRow("b beyond a's end") << lineOf(0, 0, 10, 0) << lineOf(5, 0, 20, 0) << 0
                                      << QPointF(0, 0) << QPointF(5, 0);
    QTest::newRow("b before a's start, reversed") << lineOf(0, 0, 10, 0) << lineOf(5, 0, -20, 0)
                                                  << 0 << QPointF(5, 0) << QPointF(10, 0);
    QTest::newRow("apart") << lineOf(0, 0, 10, 0) << lineOf(11, 0, 20, 0) << 0 << QPointF(0, 0)
                           << QPointF(10, 0);
    QTest::newRow("a line and an arc")
        << lineOf(0, 0, 10, 0) << arcOf(KImport2D::ArcClockwise, 0, 0, 10, 90, 0) << 0
        << QPointF(0, 0) << QPointF(10, 0);
}

void TstKImport2D::lineOverlay()
{
    QFETCH(KImport2D, a);
    QFETCH(KImport2D, b);
    QFETCH(int, result);
    QFETCH(QPointF, aStart);
    QFETCH(QPointF, aEnd);
    QCOMPARE(checkOverlay(&a, &b), result);
    QCOMPARE(QPointF(a.start.x, a.start.y), aStart);
    QCOMPARE(QPointF(a.end.x, a.end.y), aEnd);
}

void TstKImport2D::arcsOverlay_data()
{
    QTest::addColumn<KImport2D>("a");
    QTest::addColumn<KImport2D>("b");
    QTest::addColumn<int>("result");
    QTest::addColumn<double>("aStartAngle");
    QTest::addColumn<double>("aEndAngle");
    const int ccw = KImport2D::ArcCounterClockwise;
    KImport2D reversed = arcOf(ccw, 0, 0, 10, 0, 90);
    reversed.swap();
    QTest::newRow("other centres") << arcOf(ccw, 0, 0, 10, 0, 90) << arcOf(ccw, 1, 0, 10, 0, 90)
                                   << 0 << 0.0 << 90.0;
    QTest::newRow("other radii") << arcOf(ccw, 0, 0, 10, 0, 90) << arcOf(ccw, 0, 0, 9, 0, 90)
                                 << 0 << 0.0 << 90.0;
    QTest::newRow("a reversed b") << arcOf(ccw, 0, 0, 10, 0, 90) << reversed << 0 << 0.0 << 90.0;
    QTest::newRow("a on b") << arcOf(ccw, 0, 0, 10, 20, 60) << arcOf(ccw, 0, 0, 10, 0, 90) << 1
                            << 20.0 << 60.0;
    QTest::newRow("b on a") << arcOf(ccw, 0, 0, 10, 0, 90) << arcOf(ccw, 0, 0, 10, 20, 60) << 2
                            << 0.0 << 90.0;
    // Apart on one circle: neither lies on the other.
    QTest::newRow("apart") << arcOf(ccw, 0, 0, 10, 0, 90) << arcOf(ccw, 0, 0, 10, 120, 200) << 0
                           << 0.0 << 90.0;
    // a runs into b: a's end goes back to b's start.
    QTest::newRow("a into b") << arcOf(ccw, 0, 0, 10, 0, 90) << arcOf(ccw, 0, 0, 10, 45, 135)
                              << 0 << 0.0 << 45.0;
    // b runs into a: a's start goes on to b's end.
    QTest::newRow("b into a") << arcOf(ccw, 0, 0, 10, 45, 135) << arcOf(ccw, 0, 0, 10, 0, 90)
                              << 0 << 90.0 << 135.0;
}

void TstKImport2D::arcsOverlay()
{
    QFETCH(KImport2D, a);
    QFETCH(KImport2D, b);
    QFETCH(int, result);
    QFETCH(double, aStartAngle);
    QFETCH(double, aEndAngle);
    DebugCollector log;
    QCOMPARE(checkOverlay(&a, &b), result);
    const double s = std::atan2(a.start.y, a.start.x) * 180 / Pi;
    const double e = std::atan2(a.end.y, a.end.x) * 180 / Pi;
    QVERIFY2(nearValue(s, aStartAngle, 1e-9) && nearValue(e, aEndAngle, 1e-9),
             qPrintable(QString("%1 %2").arg(s).arg(e)));
}

void TstKImport2D::bounds_data()
{
    QTest::addColumn<KImport2D>("arc");
    QTest::addColumn<QRectF>("box");
    const double c20 = 10 * std::cos(20 * Pi / 180), s20 = 10 * std::sin(20 * Pi / 180);
    const double r45 = 10 * std::sqrt(0.5);
    QTest::newRow("20 to 70 degrees")
        << arcOf(KImport2D::ArcCounterClockwise, 0, 0, 10, 20, 70)
        << QRectF(QPointF(s20, s20), QPointF(c20, c20));
    QTest::newRow("half, counter-clockwise")
        << arcOf(KImport2D::ArcCounterClockwise, 0, 0, 10, 0, 180)
        << QRectF(QPointF(-10, 0), QPointF(10, 10));
    QTest::newRow("half, clockwise") << arcOf(KImport2D::ArcClockwise, 0, 0, 10, 0, 180)
                                     << QRectF(QPointF(-10, -10), QPointF(10, 0));
    QTest::newRow("45 to -45, clockwise")
        << arcOf(KImport2D::ArcClockwise, 0, 0, 10, 45, -45)
        << QRectF(QPointF(r45, -r45), QPointF(10, r45));
    QTest::newRow("45 to -45, counter-clockwise")
        << arcOf(KImport2D::ArcCounterClockwise, 5, 5, 10, 45, -45)
        << QRectF(QPointF(-5, -5), QPointF(5 + r45, 15));
    QTest::newRow("full circle, clockwise") << arcOf(KImport2D::ArcClockwise, 0, 0, 10, 30, 30)
                                            << QRectF(QPointF(-10, -10), QPointF(10, 10));
    QTest::newRow("line") << lineOf(3, 4, -1, 2) << QRectF(QPointF(-1, 2), QPointF(3, 4));
}

void TstKImport2D::bounds()
{
    QFETCH(KImport2D, arc);
    QFETCH(QRectF, box);
    QPointF min(arc.start.x, arc.start.y);
    QPointF max = min;
    arc.updateBound(&min, &max);
    auto same = [](const QPointF &a, const QPointF &b) {
        return nearValue(a.x(), b.x(), 1e-9) && nearValue(a.y(), b.y(), 1e-9);
    };
    QVERIFY2(same(min, box.topLeft()) && same(max, box.bottomRight()),
             qPrintable(QString("(%1, %2)-(%3, %4)").arg(min.x()).arg(min.y()).arg(max.x()).arg(max.y())));
    QRectF r(QPointF(arc.start.x, arc.start.y), QSizeF(0, 0));
    arc.updateRect(&r);
    QVERIFY(same(r.topLeft(), box.topLeft()) && same(r.bottomRight(), box.bottomRight()));
}

void TstKImport2D::bulgeRect()
{
    // The half circle from (0, 0) to (2, 0) with bulge 1 passes below the chord, through (1, -1).
    const cavc_vertex from{0, 0, 1}, to{2, 0, 0};
    auto box = CheckBulgeRect(&from, &to);
    QVERIFY(nearValue(box.first.x, 0) && nearValue(box.first.y, -1));
    QVERIFY(nearValue(box.second.x, 2) && nearValue(box.second.y, 0));
    QCOMPARE(box.first.z, 0.0);
    const cavc_vertex over{0, 0, -1};
    box = CheckBulgeRect(&over, &to);
    QVERIFY(nearValue(box.first.y, 0) && nearValue(box.second.y, 1));
    const cavc_vertex straight{0, 0, 0};
    box = CheckBulgeRect(&straight, &to);
    QVERIFY(nearValue(box.first.y, 0) && nearValue(box.second.y, 0) && nearValue(box.second.x, 2));
}

void TstKImport2D::distance2point_data()
{
    QTest::addColumn<KImport2D>("segment");
    QTest::addColumn<QPointF>("point");
    QTest::addColumn<double>("distance");
    const KImport2D quarter = arcOf(KImport2D::ArcCounterClockwise, 0, 0, 10, 0, 90);
    QTest::newRow("line, beside") << lineOf(0, 0, 10, 0) << QPointF(4, 3) << 3.0;
    QTest::newRow("line, beyond the end") << lineOf(0, 0, 10, 0) << QPointF(13, 4) << 5.0;
    QTest::newRow("arc, outside") << quarter << QPointF(20, 20) << 20 * std::sqrt(2.0) - 10;
    QTest::newRow("arc, inside") << quarter << QPointF(3, 4) << 5.0;
    // Below the arc's sweep: the nearer end, (10, 0).
    QTest::newRow("arc, off the sweep") << quarter << QPointF(10, -5) << 5.0;
    QTest::newRow("clockwise arc, within its sweep")
        << arcOf(KImport2D::ArcClockwise, 0, 0, 10, 0, 90) << QPointF(0, -20) << 10.0;
}

void TstKImport2D::distance2point()
{
    QFETCH(KImport2D, segment);
    QFETCH(QPointF, point);
    QFETCH(double, distance);
    QVERIFY(nearValue(segment.distance2point(point.x(), point.y()), distance, 1e-9));
}

void TstKImport2D::intersectionArcLine()
{
    const KImport2D quarter = arcOf(KImport2D::ArcCounterClockwise, 0, 0, 10, 0, 90);
    QVector<KPoint> out{KPoint(1, 1)};
    QCOMPARE(quarter.intersectionArcLine(KPoint(20, 0), KPoint(20, 10), &out), 0);
    QVERIFY(out.isEmpty());

    const double r45 = 10 * std::sqrt(0.5);
    QCOMPARE(quarter.intersectionArcLine(KPoint(0, 0), KPoint(20, 20), &out), 1);
    QVERIFY(nearValue(out[0].x, r45) && nearValue(out[0].y, r45));
    // Taken towards b the crossing is (-7.07, -7.07), not on the arc: none.
    QCOMPARE(quarter.intersectionArcLine(KPoint(20, 20), KPoint(-20, -20), &out), 0);
    QVERIFY(out.isEmpty());
    // The line y = 10 touches the circle at (0, 10), the arc's end.
    QCOMPARE(quarter.intersectionArcLine(KPoint(-5, 10), KPoint(5, 10), &out), 1);
    QVERIFY(nearValue(out[0].x, 0) && nearValue(out[0].y, 10));
    // A line of one point crosses nothing.
    QCOMPARE(quarter.intersectionArcLine(KPoint(3, 3), KPoint(3, 3), &out), 0);
}

void TstKImport2D::contourStarts()
{
    QVector<KImport2D *> list;
    QCOMPARE(contour2point(&list, 1, 1), 1e10);
    KImport2D a = lineOf(3, 4, 100, 100), b = lineOf(10, 10, 0, 0);
    list << &a << &b;
    QCOMPARE(contour2point(&list, 0, 0), 5.0); // ends do not count
}

void TstKImport2D::print()
{
    DebugCollector log;
    KImport2D line = lineOf(0, 0, 1, 2);
    line.Print();
    KImport2D arc = arcOf(KImport2D::ArcCounterClockwise, 0, 0, 1, 0, 90);
    arc.end = X3Point(0, 1, 0);
    arc.Print();
    KImport2D curve;
    curve.initBezier3({0, 0}, {1, 1}, {2, 1}, {3, 0});
    curve.Print();
    QCOMPARE(log.lines(),
             QStringList({"G1 X1.000000 Y2.000000 Z0.000000",
                          "G3 X0.000000 Y1.000000 Z0.000000 I0.000000 J0.000000 K0.000000",
                          "(SPLINE IS NOT SUPPORTED YET TO PRINT G4) G1 X3.000000 Y0.000000 "
                          "Z0.000000)"}));
}

ZEL_TEST(TstKImport2D)
#include "tst_kimport2d.moc"
