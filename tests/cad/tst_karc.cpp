// The CAD editor's arc KArc and the free functions on arcs, lines and circles: sweeps, nearest
// points, distances, the circle through three points, the centre from a radius, the side of a
// line.
#include <cad/karc.h>
#include <cam/segmentmetatypes.h>
#include <support/logcapture.h>
#include <support/zeltestregistry.h>

#include <QtTest>
#include <cmath>

namespace
{

constexpr double ArcPi = 3.14159265358979323846;

// Each axis is checked on its own and the limit is inclusive, so the accepted region is a square
// around (x, y). A NaN coordinate fails both comparisons and so can never pass as near.
bool nearPoint(const KPoint &p, double x, double y, double tolerance = 1e-9)
{
    return std::fabs(p.x - x) <= tolerance && std::fabs(p.y - y) <= tolerance;
}

// The arc from (10, 0) to (0, 10) about (0, 0).
KArc quarterArc(int direction)
{
    const KPoint start(10, 0), end(0, 10), center(0, 0);
    // The three points die when this returns, while the tests go on reading arc.end and
    // arc.center. The fixture therefore relies on KArc keeping copies and not the addresses.
    return KArc(&start, &end, &center, direction);
}

} // namespace

// Qt runs each slot once per row of the slot with the same name plus _data, or once if there is
// none. The slots share no state: each builds its own arcs, output points and log capture. Several
// are named after the free function they test, so the call inside needs the leading ::, or the
// name would resolve to the slot itself.
class TstKArc : public QObject
{
    Q_OBJECT

private slots:
    void construction_data();
    void construction();
    void isPointInsideArc_data();
    void isPointInsideArc();
    void nearest2line_data();
    void nearest2line();
    void nearest2arc_data();
    void nearest2arc();
    void intersectionArcLine();
    void distance2arcLogs();
    void threePointCentre_data();
    void threePointCentre();
    void colinearIsLogged();
    void radiusCentre_data();
    void radiusCentre();
    void shortRadiusIsLogged();
    void getPointSide_data();
    void getPointSide();
};

// The sweep is signed. Both rows use the same end points: counter-clockwise gives pi/2, and
// clockwise gives pi/2 - 2 pi = -3 pi/2.
void TstKArc::construction_data()
{
    QTest::addColumn<int>("direction");
    QTest::addColumn<double>("sweep");
    QTest::newRow("counter-clockwise: a quarter") << 1 << ArcPi / 2;
    QTest::newRow("clockwise: three quarters") << -1 << -3 * ArcPi / 2;
}

void TstKArc::construction()
{
    QFETCH(int, direction);
    QFETCH(double, sweep);
    const KArc arc = quarterArc(direction);
    QVERIFY(std::fabs(arc.sweep - sweep) < 1e-12);
    // QCOMPARE on doubles is a relative comparison, so against 0.0 it leaves no slack. That works
    // here because the start lies exactly on the +X axis.
    QCOMPARE(arc.startAngle, 0.0);
    // The end angle stays pi/2 for both directions; the direction shows up in the sweep alone.
    QVERIFY(std::fabs(arc.endAngle - ArcPi / 2) < 1e-12);
    QCOMPARE(arc.radius, 10.0);
    QCOMPARE(arc.direction, direction);
    QCOMPARE(arc.end.y, 10.0);

    // The radius comes from the start alone; a closed arc sweeps 0 one way, -2 pi the other.
    const KPoint start(3, 4), end(0, 1), centre(0, 0);
    // The start is 5 from the centre and the end only 1, so a radius taken from the end, or
    // averaged, would fail here.
    const KArc odd(&start, &end, &centre, direction);
    QCOMPARE(odd.radius, 5.0);
    // Start and end angles coincide. A full turn can thus be had only clockwise, and the
    // counter-clockwise arc is empty.
    const KArc closed(&start, &start, &centre, direction);
    QCOMPARE(closed.sweep, direction > 0 ? 0.0 : -2 * ArcPi);
}

// The check is purely angular. Counter-clockwise the two end points belong to the arc, clockwise
// they do not, so for the same three points each position tried in both directions is inside
// exactly one of the two arcs.
void TstKArc::isPointInsideArc_data()
{
    QTest::addColumn<int>("direction");
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("y");
    QTest::addColumn<bool>("inside");
    QTest::newRow("ccw, its start") << 1 << 10.0 << 0.0 << true;
    QTest::newRow("ccw, its end") << 1 << 0.0 << 10.0 << true;
    QTest::newRow("ccw, the middle, any distance") << 1 << 0.1 << 0.1 << true;
    // At radius 10 this offset is an angle of only 1e-7 rad, so any slack at the ends has to be
    // smaller than that.
    QTest::newRow("ccw, a hair before its start") << 1 << 10.0 << -1e-6 << false;
    QTest::newRow("ccw, the opposite side") << 1 << -5.0 << -5.0 << false;
    QTest::newRow("cw, its start") << -1 << 10.0 << 0.0 << false;
    QTest::newRow("cw, its end") << -1 << 0.0 << 10.0 << false;
    QTest::newRow("cw, a hair inside its sweep") << -1 << 10.0 << -1e-6 << true;
    QTest::newRow("cw, the opposite side") << -1 << -5.0 << -5.0 << true;
    QTest::newRow("cw, the quarter it leaves out") << -1 << 5.0 << 5.0 << false;
}

void TstKArc::isPointInsideArc()
{
    QFETCH(int, direction);
    QFETCH(double, x);
    QFETCH(double, y);
    QFETCH(bool, inside);
    const KArc arc = quarterArc(direction);
    QCOMPARE(::isPointInsideArc(&arc, x, y), inside);
}

// The result is the foot of the perpendicular, clamped to the segment from a to b.
void TstKArc::nearest2line_data()
{
    QTest::addColumn<KPoint>("p");
    QTest::addColumn<KPoint>("a");
    QTest::addColumn<KPoint>("b");
    QTest::addColumn<KPoint>("nearest");
    const KPoint a(0, 0), b(10, 0);
    QTest::newRow("the foot") << KPoint(5, 1e-5) << a << b << KPoint(5, 0);
    QTest::newRow("past the end") << KPoint(11, 0) << a << b << KPoint(10, 0);
    QTest::newRow("before the start") << KPoint(-1, 0) << a << b << KPoint(0, 0);
    // The foot overshoots b by 5e-7 and is returned as it is, not pulled back to x = 10. A caller
    // can therefore get a point slightly beyond the segment.
    QTest::newRow("over the end, within 1e-6") << KPoint(10 + 5e-7, 3) << a << b
                                                << KPoint(10 + 5e-7, 0);
    QTest::newRow("sloped") << KPoint(0, 10) << KPoint(0, 0) << KPoint(10, 10) << KPoint(5, 5);
    QTest::newRow("vertical") << KPoint(3, 2) << KPoint(1, 0) << KPoint(1, 4) << KPoint(1, 2);
    // The foot on the endless line is (-2, -2), which lies before a, so the result is clamped to
    // a.
    QTest::newRow("off a sloped one, nearer a") << KPoint(-3, -1) << KPoint(0, 0) << KPoint(4, 4)
                                                << KPoint(0, 0);
}

void TstKArc::nearest2line()
{
    QFETCH(KPoint, p);
    QFETCH(KPoint, a);
    QFETCH(KPoint, b);
    QFETCH(KPoint, nearest);
    const KPoint n = ::nearest2line(p, a, b);
    QVERIFY2(nearPoint(n, nearest.x, nearest.y, 1e-12), qPrintable(n.out()));
}

void TstKArc::nearest2arc_data()
{
    QTest::addColumn<int>("direction");
    QTest::addColumn<KPoint>("p");
    QTest::addColumn<KPoint>("nearest");
    const double h = 10 / std::sqrt(2.0);
    QTest::newRow("radially from outside") << 1 << KPoint(20, 20) << KPoint(h, h);
    // (3, 4) is 5 from the centre, so it is scaled by 10 / 5 to reach the circle.
    QTest::newRow("radially from inside") << 1 << KPoint(3, 4) << KPoint(6, 8);
    QTest::newRow("off the sweep: the start") << 1 << KPoint(10, -5) << KPoint(10, 0);
    QTest::newRow("off the sweep: the end") << 1 << KPoint(-5, 10) << KPoint(0, 10);
    // Both ends are sqrt(250) away, about 15.81. The tie goes to the end, so turning the
    // comparison of the two distances round would break this row.
    QTest::newRow("as far from both: the end") << 1 << KPoint(-5, -5) << KPoint(0, 10);
    QTest::newRow("clockwise, its long side") << -1 << KPoint(-20, 0) << KPoint(-10, 0);
    // The angle lies outside the clockwise sweep, so the nearer end point counts: sqrt(32) to the
    // end against sqrt(72) to the start.
    QTest::newRow("clockwise, the quarter it leaves out: the end")
        << -1 << KPoint(4, 6) << KPoint(0, 10);
}

void TstKArc::nearest2arc()
{
    QFETCH(int, direction);
    QFETCH(KPoint, p);
    QFETCH(KPoint, nearest);
    const KArc arc = quarterArc(direction);
    const KPoint n = ::nearest2arc(p, &arc);
    QVERIFY2(nearPoint(n, nearest.x, nearest.y, 1e-9), qPrintable(n.out()));
}

void TstKArc::intersectionArcLine()
{
    const KArc arc = quarterArc(1);
    // The vector starts with two junk points, so the checks on out[0] and isEmpty() also prove
    // that old contents are dropped and not appended to.
    QVector<KPoint> out{KPoint(99, 99), KPoint(98, 98)};
    // The line y = 5 meets the circle at (+-8.66, 5): the one nearer to p2.
    const KPoint left(-20, 5), right(20, 5);
    // The return value is the number of points found. The crossing at (8.66, 5) is at 30 degrees,
    // inside the quarter.
    QCOMPARE(::intersectionArcLine(&arc, &left, &right, &out), 1);
    QVERIFY2(nearPoint(out[0], std::sqrt(75.0), 5), qPrintable(out[0].out()));
    // The other way the crossing nearer to p2 lies outside the sweep.
    QCOMPARE(::intersectionArcLine(&arc, &right, &left, &out), 0);
    QVERIFY(out.isEmpty());
    // The line y = 11 misses.
    const KPoint far1(-20, 11), far2(20, 11);
    QCOMPARE(::intersectionArcLine(&arc, &far1, &far2, &out), 0);
    // The line y = 10 touches at the end (0, 10): only within the box of p1 and p2.
    const KPoint t1(-5, 10), t2(5, 10), t3(1, 10);
    // The touching point has x = 0. It lies between -5 and 5, in either order of the points, but
    // not between 1 and 5, hence the 0 for t2 and t3.
    QCOMPARE(::intersectionArcLine(&arc, &t1, &t2, &out), 1);
    QVERIFY(nearPoint(out[0], 0, 10));
    QCOMPARE(::intersectionArcLine(&arc, &t2, &t1, &out), 1);
    QCOMPARE(::intersectionArcLine(&arc, &t2, &t3, &out), 0);
    // Two equal points make no line.
    QCOMPARE(::intersectionArcLine(&arc, &arc.center, &arc.center, &out), 0);
    // The centre has no radial direction to project along. Only x is checked, which rules out the
    // start at x = 10.
    QCOMPARE(::nearest2arc(arc.center, &arc).x, 0.0);
}

void TstKArc::distance2arcLogs()
{
    const KArc arc = quarterArc(1);
    // The capture has to exist before the first call, since the count below expects one line from
    // each of the three calls.
    LogCapture capture;
    QVERIFY(std::fabs(::distance2arc(20, 20, &arc) - (20 * std::sqrt(2.0) - 10)) < 1e-9);
    // The point is off the sweep, so this is the distance to the start (10, 0), not the distance
    // to the circle.
    QCOMPARE(::distance2arc(10, -5, &arc), 5.0);
    const KArc cw = quarterArc(-1);
    QCOMPARE(::distance2arc(-20, 0, &cw), 10.0);
    QCOMPARE(capture.count("distance2arc:"), 3);
    // This pins the text of the second call, with coordinates to three decimals.
    QVERIFY2(capture.contains("distance2arc: 0 (10.000,-5.000) START:: (10.000,0.000) END:: "
                              "(0.000,10.000)"),
             qPrintable(capture.lines().join('\n')));
}

// The centre is where the bisectors of the chords p1-p2 and p2-p3 meet. The rows pair vertical,
// horizontal and sloped chords because a slope or its reciprocal is not finite for the first two.
// A radius of -1 reports that there is no circle.
void TstKArc::threePointCentre_data()
{
    QTest::addColumn<KPoint>("p1");
    QTest::addColumn<KPoint>("p2");
    QTest::addColumn<KPoint>("p3");
    QTest::addColumn<double>("radius");
    QTest::addColumn<KPoint>("center");
    // This must equal the value that threePointCentre() puts into c before the call.
    const KPoint untouched(-7, -7);
    QTest::newRow("general chords") << KPoint(0, 0) << KPoint(1, 1) << KPoint(2, 0) << 1.0
                                    << KPoint(1, 0);
    QTest::newRow("general, off the origin") << KPoint(6, 2) << KPoint(3, 5) << KPoint(0, 2)
                                             << 3.0 << KPoint(3, 2);
    // The first bisector is y = 1 and the second y = 4 - x, so they meet at (3, 1), sqrt(10) from
    // each point.
    QTest::newRow("first chord vertical") << KPoint(0, 0) << KPoint(0, 2) << KPoint(2, 4)
                                          << std::sqrt(10.0) << KPoint(3, 1);
    QTest::newRow("first chord horizontal") << KPoint(0, 0) << KPoint(2, 0) << KPoint(3, 1)
                                            << std::sqrt(5.0) << KPoint(1, 2);
    QTest::newRow("second chord vertical") << KPoint(0, 0) << KPoint(2, 2) << KPoint(2, 0)
                                           << std::sqrt(2.0) << KPoint(1, 1);
    QTest::newRow("second chord horizontal") << KPoint(2, 2) << KPoint(0, 0) << KPoint(2, 0)
                                             << std::sqrt(2.0) << KPoint(1, 1);
    QTest::newRow("vertical then horizontal") << KPoint(0, 2) << KPoint(0, 0) << KPoint(2, 0)
                                              << std::sqrt(2.0) << KPoint(1, 1);
    QTest::newRow("horizontal then vertical") << KPoint(2, 0) << KPoint(0, 0) << KPoint(0, 2)
                                              << std::sqrt(2.0) << KPoint(1, 1);
    QTest::newRow("a sloped line: untouched") << KPoint(0, 0) << KPoint(1, 1) << KPoint(2, 2)
                                              << -1.0 << untouched;
    // Unlike the sloped line, this one does write the centre: here the midpoint of p2 and p3, in
    // the next row that of p1 and p2. Callers have to test the radius for -1 before they use the
    // point.
    QTest::newRow("a horizontal line") << KPoint(0, 0) << KPoint(1, 0) << KPoint(2, 0) << -1.0
                                       << KPoint(1.5, 0);
    QTest::newRow("a vertical line") << KPoint(0, 0) << KPoint(0, 1) << KPoint(0, 3) << -1.0
                                     << KPoint(0, 0.5);
    // With p1 equal to p2 no failure is reported. The result is the circle with p2-p3 as its
    // diameter: the midpoint (1, 3) and half of the length 4.
    QTest::newRow("p1 on p2, vertical second chord")
        << KPoint(1, 1) << KPoint(1, 1) << KPoint(1, 5) << 2.0 << KPoint(1, 3);
}

void TstKArc::threePointCentre()
{
    QFETCH(KPoint, p1);
    QFETCH(KPoint, p2);
    QFETCH(KPoint, p3);
    QFETCH(double, radius);
    QFETCH(KPoint, center);
    KPoint c(-7, -7);
    const double r = getArcCenterPoint(&p1, &p2, &p3, &c);
    // 17 significant digits identify a double exactly, so a failure shows the true value.
    QVERIFY2(std::fabs(r - radius) < 1e-9, qPrintable(QString::number(r, 'g', 17)));
    QVERIFY2(nearPoint(c, center.x, center.y), qPrintable(c.out()));
}

void TstKArc::colinearIsLogged()
{
    LogCapture capture;
    const KPoint p1(0, 0), p2(1, 1), p3(2, 2);
    KPoint c(4, 4);
    QCOMPARE(getArcCenterPoint(&p1, &p2, &p3, &c), -1.0);
    // The message carries its own line break, which is why the lines are joined with '|' in the
    // failure text.
    QVERIFY2(capture.contains("ERROR::The three pts are colinear\n"),
             qPrintable(capture.lines().join('|')));
}

// The centre sits beside the midpoint of the chord, to the left of start towards end for direction
// 1 and to the right for -1. The offset is sqrt(radius^2 - half^2), here sqrt(4 - 1).
void TstKArc::radiusCentre_data()
{
    QTest::addColumn<KPoint>("start");
    QTest::addColumn<KPoint>("end");
    QTest::addColumn<double>("radius");
    QTest::addColumn<int>("direction");
    QTest::addColumn<KPoint>("center");
    const double s3 = std::sqrt(3.0);
    QTest::newRow("left of the chord") << KPoint(0, 0) << KPoint(2, 0) << 2.0 << 1 << KPoint(1, s3);
    QTest::newRow("right of the chord") << KPoint(0, 0) << KPoint(2, 0) << 2.0 << -1
                                        << KPoint(1, -s3);
    QTest::newRow("left of a chord towards -Y") << KPoint(0, 0) << KPoint(0, -2) << 2.0 << 1
                                                << KPoint(s3, -1);
    QTest::newRow("half chord 1, radius 1 - 5e-5: the midpoint")
        << KPoint(0, 0) << KPoint(2, 0) << 1 - 5e-5 << 1 << KPoint(1, 0);
    // The shortfall is a hundred times that of the row above, yet only 5e-6 of the half chord. It
    // must still give the midpoint.
    QTest::newRow("half chord 1000, radius 5e-3 short: the midpoint")
        << KPoint(0, 0) << KPoint(2000, 0) << 1000 - 5e-3 << -1 << KPoint(1000, 0);
    QTest::newRow("the radius of the half chord") << KPoint(1, 1) << KPoint(1, 3) << 1.0 << 1
                                                  << KPoint(1, 2);
}

void TstKArc::radiusCentre()
{
    QFETCH(KPoint, start);
    QFETCH(KPoint, end);
    QFETCH(double, radius);
    QFETCH(int, direction);
    QFETCH(KPoint, center);
    // No result is read from this overload, so a centre still at (-7, -7) is how an unwritten
    // output shows up.
    KPoint c(-7, -7);
    getArcCenterPoint(start, end, &c, radius, direction);
    QVERIFY2(nearPoint(c, center.x, center.y, 1e-9), qPrintable(c.out()));
}

void TstKArc::shortRadiusIsLogged()
{
    LogCapture capture;
    KPoint c(-7, -7);
    // The half chord is 1 and the radius 0, which gives the 1=1-0 in the logged text.
    getArcCenterPoint(KPoint(0, 0), KPoint(2, 0), &c, 0.0, 1);
    QCOMPARE(c.x, -7.0);
    QCOMPARE(c.y, -7.0);
    QVERIFY2(capture.contains("getArcCenterPoint::deltaR=1=1-0 xxxxx 2 0"),
             qPrintable(capture.lines().join('\n')));
    // A radius one unit short of the half chord leaves it untouched too.
    getArcCenterPoint(KPoint(0, 0), KPoint(4, 0), &c, 1.0, -1);
    QCOMPARE(c.x, -7.0);
    QCOMPARE(capture.count("getArcCenterPoint::deltaR="), 2);
}

// Seen from a towards b, the right side is 1 and the left side -1, and 0 is never expected. The
// line is endless: several points lie well beyond a and b.
void TstKArc::getPointSide_data()
{
    QTest::addColumn<KPoint>("p");
    QTest::addColumn<KPoint>("a");
    QTest::addColumn<KPoint>("b");
    QTest::addColumn<int>("side");
    // A point on a horizontal line counts as lying below it, so its sign flips when a and b are
    // swapped.
    QTest::newRow("on a line towards +X") << KPoint(0.5, 0) << KPoint(0, 0) << KPoint(1, 0) << 1;
    QTest::newRow("on a line towards -X") << KPoint(0.5, 0) << KPoint(1, 0) << KPoint(0, 0) << -1;
    QTest::newRow("above a line towards +X") << KPoint(3, 1) << KPoint(0, 0) << KPoint(1, 0) << -1;
    QTest::newRow("below a line towards +X") << KPoint(3, -1) << KPoint(0, 0) << KPoint(1, 0) << 1;
    QTest::newRow("above a line towards -X") << KPoint(3, 1) << KPoint(1, 0) << KPoint(0, 0) << 1;
    QTest::newRow("left of a sloped line") << KPoint(0, 1) << KPoint(0, 0) << KPoint(1, 1) << -1;
    QTest::newRow("right of a line upwards") << KPoint(1, 5) << KPoint(0, 0) << KPoint(0, 1) << 1;
    QTest::newRow("left of a line upwards") << KPoint(-1, 5) << KPoint(0, 0) << KPoint(0, 1) << -1;
    // A point on a vertical line counts as lying on its +X side: 1 going upwards, -1 going
    // downwards.
    QTest::newRow("on a line upwards") << KPoint(0, 5) << KPoint(0, 0) << KPoint(0, 1) << 1;
    QTest::newRow("right of a line downwards") << KPoint(-1, 5) << KPoint(0, 1) << KPoint(0, 0)
                                               << 1;
    QTest::newRow("on a line downwards") << KPoint(0, 5) << KPoint(0, 1) << KPoint(0, 0) << -1;
}

void TstKArc::getPointSide()
{
    QFETCH(KPoint, p);
    QFETCH(KPoint, a);
    QFETCH(KPoint, b);
    QFETCH(int, side);
    QCOMPARE(::getPointSide(&p, &a, &b), side);
}

// The Q_OBJECT class is defined in this .cpp, so the moc output has to be included below, after
// the complete class.
ZEL_TEST(TstKArc)
#include "tst_karc.moc"
