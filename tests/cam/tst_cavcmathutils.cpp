/*
 * Tests the cavc polyline functions in two ways: against figures whose measures are worked by
 * hand, and against fine polygons cut from random closed polylines. Slots ending in _data fill
 * tables, and Qt Test runs the slot of the same base name once per row, matching columns to QFETCH
 * by name and type. The helpers in the anonymous namespace build the hand-worked figures and give
 * a plain polygon answer for area, winding and distance, which the random test uses as its
 * reference. In a vertex {x, y, bulge} the bulge shapes the segment leaving that vertex, and its
 * sign gives the turn: positive is counter-clockwise. The test class holds no data, but the
 * logging rules that one slot changes are global to the process.
 */
#include "cavcrandom.h"

#include <cam/cavclogging.h>
#include <cavc/mathutils.h>
#include <cavc/plinesegment.h>
#include <cavc/polylinegeometry.h>
#include <support/nearcompare.h>
#include <support/zeltestregistry.h>

#include <QLoggingCategory>
#include <QtTest>
#include <cmath>
#include <limits>

using cavc::PlineVertex;
using cavc::Polyline;
using cavc::Vector2;
using cavctest::cavcPolyline;

namespace
{

constexpr double Pi = cavc::utils::pi;
// tan(π/8): the bulge of a quarter turn.
const double QuarterBulge = std::tan(Pi / 8.0);

// Both directions start at (0,0), so they trace the same outline with opposite signs of area. With
// closed false the edge back to (0,0) is missing, which leaves a path of length 3 that encloses
// nothing.
Polyline cavcUnitSquare(bool counterClockwise, bool closed = true)
{
    if (counterClockwise)
        return cavcPolyline({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, closed);
    return cavcPolyline({{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}}, closed);
}

// The circle of diameter 2 through (0,0) and (2,0), counter-clockwise.
Polyline cavcCircle()
{
    // A bulge is the tangent of a quarter of the sweep, so 1 = tan(π/4) is a half turn. The first
    // arc runs below the x axis through (1,−1), the second returns above it through (1,1).
    return cavcPolyline({{0, 0, 1}, {2, 0, 1}}, true);
}

// The lower half disc: the half circle (0,0) → (2,0) through (1,−1), then the diameter back.
Polyline cavcHalfDisc()
{
    // The 0 on the second vertex makes the closing segment straight; with a 1 there the figure
    // would be the full circle.
    return cavcPolyline({{0, 0, 1}, {2, 0, 0}}, true);
}

// The shoelace area of a polygon.
double cavcPolygonArea(const std::vector<Vector2> &points)
{
    // Gathers twice the signed area, positive for counter-clockwise polygons. The
    // counter-clockwise unit square adds 0, 1, 1 and 0, so the sum is 2 and the result 1.
    double sum = 0.0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const Vector2 &a = points[i];
        // The modulo joins the last point to the first, so the list must not repeat its first
        // point to be closed. An empty list never enters the loop and gives 0.
        const Vector2 &b = points[(i + 1) % points.size()];
        sum += a.x * b.y - a.y * b.x;
    }
    return sum / 2.0;
}

// The winding number of a polygon around q, by the crossings of the ray to the right of q.
int cavcPolygonWinding(const std::vector<Vector2> &points, Vector2 q)
{
    int count = 0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const Vector2 &a = points[i];
        const Vector2 &b = points[(i + 1) % points.size()];
        // Twice the signed area of the triangle a, b, q: positive when q lies to the left of the
        // direction a → b, negative to the right, zero on the line.
        const double side = (b.x - a.x) * (q.y - a.y) - (b.y - a.y) * (q.x - a.x);
        // The y range takes in its lower end and leaves out its upper one, so a ray through a
        // vertex shared by two rising edges counts once and horizontal edges do not count. For q =
        // (0.5,0.5) in the counter-clockwise unit square, the rising edge at x = 1 has side 0.5
        // and adds 1. The falling edge at x = 0 also has side 0.5, so it lies behind the ray and
        // adds nothing: the winding is 1.
        if (a.y <= q.y && q.y < b.y && side > 0)
            ++count;
        else if (b.y <= q.y && q.y < a.y && side < 0)
            --count;
    }
    return count;
}

// Goes through the edges one by one, the closing edge included, and keeps the smallest distance.
// It carries no sign, so it does not tell inside from outside.
double cavcDistanceToPolygon(const std::vector<Vector2> &points, Vector2 q)
{
    // Infinity loses to the first edge's distance; it is also what a polygon without points
    // returns.
    double best = std::numeric_limits<double>::infinity();
    for (std::size_t i = 0; i < points.size(); ++i) {
        const Vector2 c =
            cavc::closestPointOnLineSeg(points[i], points[(i + 1) % points.size()], q);
        best = std::min(best, std::sqrt(cavc::distSquared(c, q)));
    }
    return best;
}

} // namespace

// Qt Test finds the private slots through the meta-object and runs them as tests, except the _data
// ones, which it calls to fill the table of their partner. Renaming one of a pair without the
// other leaves the test without its rows.
class TestCavcMathUtils : public QObject
{
    Q_OBJECT

private slots:
    void measures_data();
    void measures();
    void windingNumber_data();
    void windingNumber();
    void angles();
    void segmentGeometry();
    void sweepOfASmallArc_data();
    void sweepOfASmallArc();
    void splitAtPoint_data();
    void splitAtPoint();
    void editsInPlace();
    void pruneAndMerge();
    void emptyAndShortPolylines();
    void preconditionsStayFinite();
    void randomAreaExtentsWinding();
};

// Area, length and extents of figures worked by hand, at the origin and moved to the CAM scale
// (× 10^4 about (3·10^7, 3·10^7)), where their products stay exact.
void TestCavcMathUtils::measures_data()
{
    // The names here must equal the variable names in the QFETCH lines of measures(), and the
    // types must match too, or the fetch fails at run time. The same holds for the other tables
    // below.
    QTest::addColumn<Polyline>("pline");
    QTest::addColumn<double>("area");
    QTest::addColumn<double>("pathLength");
    QTest::addColumn<double>("minX");
    QTest::addColumn<double>("minY");
    QTest::addColumn<double>("maxX");
    QTest::addColumn<double>("maxY");
    QTest::addColumn<double>("relativeTolerance");

    struct Figure {
        const char *name;
        Polyline pline;
        double area, length, minX, minY, maxX, maxY;
    };
    // Expected values in the order area, length, minX, minY, maxX, maxY. Area is signed by
    // direction and is 0 for an open polyline, while length is positive either way. In the half
    // disc the arc gives π and the diameter 2, and its box reaches down to y = −1, which no vertex
    // does: extents taken from the vertices alone would miss it.
    const Figure figures[] = {
        {"unit square ccw", cavcUnitSquare(true), 1, 4, 0, 0, 1, 1},
        {"unit square cw", cavcUnitSquare(false), -1, 4, 0, 0, 1, 1},
        {"open square", cavcUnitSquare(true, false), 0, 3, 0, 0, 1, 1},
        {"circle", cavcCircle(), Pi, 2 * Pi, 0, -1, 2, 1},
        {"half disc", cavcHalfDisc(), Pi / 2, Pi + 2, 0, -1, 2, 0},
        // A quarter circle of radius 1 about (0,0): (1,0) → (0,1), then the radii back.
        {"quarter disc", cavcPolyline({{0, 0, 0}, {1, 0, QuarterBulge}, {0, 1, 0}}, true), Pi / 4,
         Pi / 2 + 2, 0, 0, 1, 1},
        // The same quarter arc from (0,1) back to (1,0) clockwise: area of the disc's piece
        // negative.
        {"quarter disc cw", cavcPolyline({{0, 0, 0}, {0, 1, -QuarterBulge}, {1, 0, 0}}, true),
         -Pi / 4, Pi / 2 + 2, 0, 0, 1, 1},
    };
    // Two rows per figure: as worked, and scaled and moved.
    for (const Figure &f : figures) {
        QTest::newRow(f.name) << f.pline << f.area << f.length << f.minX << f.minY << f.maxX
                              << f.maxY << 1e-12;
        // The scale and translate functions change their argument, so they work on a copy and
        // leave the figure's own row as it is.
        Polyline moved = f.pline;
        // Scaling comes first, since it also multiplies positions: after the move it would carry
        // the offset from 3e7 to 3e11. The expected values follow the same order, with x becoming
        // 3e7 + 1e4·x, lengths growing by 1e4 and areas by its square, 1e8. The move changes
        // neither length nor area.
        cavc::scalePolyline(moved, 1e4);
        cavc::translatePolyline(moved, Vector2(3e7, 3e7));
        QTest::newRow(qPrintable(QStringLiteral("%1 at 3e7").arg(f.name)))
            << moved << f.area * 1e8 << f.length * 1e4 << 3e7 + 1e4 * f.minX << 3e7 + 1e4 * f.minY
            << 3e7 + 1e4 * f.maxX << 3e7 + 1e4 * f.maxY << 1e-12;
    }
}

void TestCavcMathUtils::measures()
{
    QFETCH(Polyline, pline);
    QFETCH(double, area);
    QFETCH(double, pathLength);
    QFETCH(double, minX);
    QFETCH(double, minY);
    QFETCH(double, maxX);
    QFETCH(double, maxY);
    QFETCH(double, relativeTolerance);

    ZEL_COMPARE_NEAR_TOL(cavc::getArea(pline), area, relativeTolerance);
    ZEL_COMPARE_NEAR_TOL(cavc::getPathLength(pline), pathLength, relativeTolerance);
    // The four sides are compared one by one, so a failure names the side that is off.
    const cavc::BoundingBox box = cavc::getExtents(pline);
    ZEL_COMPARE_NEAR_TOL(box.minX, minX, relativeTolerance);
    ZEL_COMPARE_NEAR_TOL(box.minY, minY, relativeTolerance);
    ZEL_COMPARE_NEAR_TOL(box.maxX, maxX, relativeTolerance);
    ZEL_COMPARE_NEAR_TOL(box.maxY, maxY, relativeTolerance);
}

void TestCavcMathUtils::windingNumber_data()
{
    QTest::addColumn<Polyline>("pline");
    QTest::addColumn<Vector2>("point");
    QTest::addColumn<int>("winding");

    // The helpers build counter-clockwise figures. Reversing happens in place, hence the named
    // copies for the clockwise rows.
    Polyline circleCw = cavcCircle();
    cavc::invertDirection(circleCw);
    Polyline halfDiscCw = cavcHalfDisc();
    cavc::invertDirection(halfDiscCw);

    QTest::newRow("inside ccw square") << cavcUnitSquare(true) << Vector2(0.5, 0.5) << 1;
    QTest::newRow("inside cw square") << cavcUnitSquare(false) << Vector2(0.5, 0.5) << -1;
    QTest::newRow("outside square") << cavcUnitSquare(true) << Vector2(2, 0.5) << 0;
    // A ray to the right from here meets both upright edges, one falling and one rising, so their
    // contributions have to cancel.
    QTest::newRow("left of square") << cavcUnitSquare(true) << Vector2(-1, 0.5) << 0;
    // The same point as in the first row: without the closing edge nothing is enclosed and the
    // winding is 0.
    QTest::newRow("open square") << cavcUnitSquare(true, false) << Vector2(0.5, 0.5) << 0;
    // On a downward edge the point counts, on an upward one it does not.
    QTest::newRow("left edge ccw") << cavcUnitSquare(true) << Vector2(0, 0.5) << 0;
    // Counter-clockwise, the left edge falls and counts −1 against the +1 of the rising right
    // edge, which makes 0. Clockwise, the left edge rises and counts nothing, so the −1 of the
    // falling right edge remains.
    QTest::newRow("left edge cw") << cavcUnitSquare(false) << Vector2(0, 0.5) << -1;
    // The circle's two chords lie on top of each other in opposite directions, so chords alone
    // would give 0 everywhere. The windings of 1 in these rows come from the area between chord
    // and arc.
    QTest::newRow("circle centre") << cavcCircle() << Vector2(1, 0) << 1;
    QTest::newRow("circle upper") << cavcCircle() << Vector2(1, 0.9) << 1;
    QTest::newRow("circle lower") << cavcCircle() << Vector2(1.5, -0.8) << 1;
    QTest::newRow("circle left inside") << cavcCircle() << Vector2(0.05, 0.1) << 1;
    // Inside the circle's bounding box but about 1.27 from its centre, so a test against the box
    // alone would get this wrong.
    QTest::newRow("circle corner outside") << cavcCircle() << Vector2(1.9, 0.9) << 0;
    QTest::newRow("circle above") << cavcCircle() << Vector2(1, 1.5) << 0;
    QTest::newRow("circle cw centre") << circleCw << Vector2(1, 0.5) << -1;
    QTest::newRow("circle cw outside") << circleCw << Vector2(-0.5, 0) << 0;
    QTest::newRow("half disc inside") << cavcHalfDisc() << Vector2(1, -0.5) << 1;
    // Inside the full circle that carries the arc, but on the far side of the diameter, where the
    // half disc has no area.
    QTest::newRow("half disc above chord") << cavcHalfDisc() << Vector2(1, 0.5) << 0;
    QTest::newRow("half disc below") << cavcHalfDisc() << Vector2(1, -1.5) << 0;
    QTest::newRow("half disc cw inside") << halfDiscCw << Vector2(0.3, -0.3) << -1;
    QTest::newRow("half disc cw beside") << halfDiscCw << Vector2(2.5, -0.5) << 0;
}

void TestCavcMathUtils::windingNumber()
{
    QFETCH(Polyline, pline);
    QFETCH(Vector2, point);
    QFETCH(int, winding);
    // Windings are integers and must match exactly, sign included.
    QCOMPARE(cavc::getWindingNumber(pline, point), winding);
}

void TestCavcMathUtils::angles()
{
    using namespace cavc::utils;
    // Angles are brought into the first positive turn: −π/2 gains 2π, and 5π loses two full turns.
    ZEL_COMPARE_NEAR(normalizeRadians(-Pi / 2), 3 * Pi / 2);
    ZEL_COMPARE_NEAR(normalizeRadians(5 * Pi), Pi);
    // A full turn stays 2π and does not wrap to 0, so both ends of the range can be returned.
    QCOMPARE(normalizeRadians(2 * Pi), 2 * Pi);
    // The difference is the shorter signed turn from the first angle to the second. From 0.1 to 2π
    // − 0.1 that is 0.2 backwards across zero, not 2π − 0.2 forwards.
    ZEL_COMPARE_NEAR(deltaAngle(0.1, 2 * Pi - 0.1), -0.2);
    ZEL_COMPARE_NEAR(deltaAngle(2 * Pi - 0.1, 0.1), 0.2);
    // At exactly half a turn both ways are equally short; the result is +π whichever angle comes
    // first.
    QCOMPARE(deltaAngle(0, Pi), Pi);
    QCOMPARE(deltaAngle(Pi, 0), Pi);
    // The arguments are the start angle, the signed sweep and the angle to test. The second is not
    // an end angle: from π/2 with a sweep of −π/2 the arc ends at 0, so π/4 is within it and −π/4
    // is not.
    QVERIFY(angleIsWithinSweep(0, Pi / 2, Pi / 4));
    QVERIFY(!angleIsWithinSweep(0, Pi / 2, Pi));
    QVERIFY(angleIsWithinSweep(Pi / 2, -Pi / 2, Pi / 4));
    QVERIFY(!angleIsWithinSweep(Pi / 2, -Pi / 2, -Pi / 4));
    // The limits are fuzzy: 0.5e-8 beyond an end still counts as inside, 2e-8 does not.
    QVERIFY(angleIsWithinSweep(0, Pi / 2, Pi / 2 + 0.5e-8));
    QVERIFY(fuzzyInRange(0, -0.5e-8, 1));
    QVERIFY(!fuzzyInRange(0, 1 + 2e-8, 1));
}

// One arc and one line, their measures worked from r = (b² + 1)·c/(4|b|), s = |b|·c/2.
void TestCavcMathUtils::segmentGeometry()
{
    // Chord 2 with bulge ±0.5: r = 1.25, s = 0.5, the centre 0.75 from the chord.
    const cavc::ArcCircle ccw = cavc::arcRadiusAndCenter({0, 0, 0.5}, {2, 0, 0});
    // With b = 0.5 and c = 2, r = 1.25·2/2 = 1.25 and s = 0.5, so the centre is r − s = 0.75 from
    // the chord. For a counter-clockwise arc of less than half a turn it lies to the left of the
    // direction of travel, here above the chord.
    ZEL_COMPARE_NEAR(ccw.radius, 1.25);
    ZEL_COMPARE_NEAR(ccw.center.x, 1);
    ZEL_COMPARE_NEAR(ccw.center.y, 0.75);
    // The opposite sign mirrors the arc in its chord: same radius, centre below.
    const cavc::ArcCircle cw = cavc::arcRadiusAndCenter({0, 0, -0.5}, {2, 0, 0});
    ZEL_COMPARE_NEAR(cw.center.y, -0.75);
    // Its midpoint is the sagitta below the chord; its length r·4·atan(0.5).
    const Vector2 mid = cavc::segMidpoint({0, 0, 0.5}, {2, 0, 0});
    ZEL_COMPARE_NEAR(mid.x, 1);
    ZEL_COMPARE_NEAR(mid.y, -0.5);
    // The sweep is 4·atan(|b|), about 1.855 radians, which gives a length of about 2.318. The
    // clockwise arc has to give the same positive length.
    ZEL_COMPARE_NEAR(cavc::segLength({0, 0, 0.5}, {2, 0, 0}), 1.25 * 4 * std::atan(0.5));
    ZEL_COMPARE_NEAR(cavc::segLength({0, 0, -0.5}, {2, 0, 0}), 1.25 * 4 * std::atan(0.5));

    // The counter-clockwise quarter of the unit circle, (1,0) → (0,1).
    const PlineVertex a{1, 0, QuarterBulge};
    // The bulge of the second vertex belongs to the segment after this one and has no part in the
    // geometry of a → b.
    const PlineVertex b{0, 1, 0};
    ZEL_COMPARE_NEAR(cavc::segLength(a, b), Pi / 2);
    const Vector2 quarterMid = cavc::segMidpoint(a, b);
    ZEL_COMPARE_NEAR(quarterMid.x, std::sqrt(0.5));
    ZEL_COMPARE_NEAR(quarterMid.y, std::sqrt(0.5));
    // The centre itself: the start point.
    QCOMPARE(cavc::closestPointOnSeg(a, b, Vector2(0, 0)), Vector2(1, 0));
    // The direction of (2,2) from the centre is 45°, inside the sweep, so the closest point is the
    // projection onto the circle along that radius.
    const Vector2 radial = cavc::closestPointOnSeg(a, b, Vector2(2, 2));
    ZEL_COMPARE_NEAR(radial.x, std::sqrt(0.5));
    ZEL_COMPARE_NEAR(radial.y, std::sqrt(0.5));
    // Seen from the centre this point is at about −27°, outside the sweep, so an end of the arc is
    // the answer: (1,0) at distance √2 rather than (0,1) at √8.
    QCOMPARE(cavc::closestPointOnSeg(a, b, Vector2(2, -1)), Vector2(1, 0));
    // Outside the sweep and as far from both ends: the end wins.
    QCOMPARE(cavc::closestPointOnSeg(a, b, Vector2(-1, -1)), Vector2(0, 1));
    // The tangent points along the travel of the segment: upwards at the start of the
    // counter-clockwise quarter, to the right at the start of the clockwise one.
    const Vector2 tangent = cavc::segTangentVector(a, b, Vector2(1, 0));
    ZEL_COMPARE_NEAR(tangent.x, 0);
    ZEL_COMPARE_NEAR(tangent.y, 1);
    const Vector2 tangentCw =
        cavc::segTangentVector({0, 1, -QuarterBulge}, {1, 0, 0}, Vector2(0, 1));
    ZEL_COMPARE_NEAR(tangentCw.x, 1);
    ZEL_COMPARE_NEAR(tangentCw.y, 0);

    // Lines.
    QCOMPARE(cavc::closestPointOnSeg({0, 0, 0}, {4, 0, 0}, Vector2(1, 3)), Vector2(1, 0));
    // The foot of the perpendicular would be at x = −1, before the start, and at x = 5 in the next
    // check, past the end; both are held to the segment's ends.
    QCOMPARE(cavc::closestPointOnSeg({0, 0, 0}, {4, 0, 0}, Vector2(-1, 3)), Vector2(0, 0));
    QCOMPARE(cavc::closestPointOnSeg({0, 0, 0}, {4, 0, 0}, Vector2(5, 3)), Vector2(4, 0));
    QCOMPARE(cavc::segLength({0, 0, 0}, {3, 4, 0}), 5.0);
    QCOMPARE(cavc::segMidpoint({0, 0, 0}, {3, 4, 0}), Vector2(1.5, 2));
    // For a line the tangent is end minus start, not scaled to length 1, and the point passed in
    // makes no difference: (1,1) is not even on the line.
    QCOMPARE(cavc::segTangentVector({0, 0, 0}, {3, 4, 0}, Vector2(1, 1)), Vector2(3, 4));
    // Coincident ends have no length whatever the bulge.
    QCOMPARE(cavc::segLength({5, 5, 0.5}, {5, 5, 0}), 0.0);
    // Ends 1e-9 apart count as coincident. The comparison with 0.0 leaves no room for a small
    // remainder, so the result must be zero itself.
    QCOMPARE(cavc::segLength({5, 5, 0}, {5, 5 + 1e-9, 0}), 0.0);
    QCOMPARE(cavc::segLength({5, 5, -1}, {5 + 1e-9, 5, 0}), 0.0);
}

void TestCavcMathUtils::splitAtPoint_data()
{
    QTest::addColumn<PlineVertex>("v1");
    QTest::addColumn<PlineVertex>("v2");
    QTest::addColumn<Vector2>("point");
    QTest::addColumn<PlineVertex>("head");
    QTest::addColumn<PlineVertex>("tail");

    const PlineVertex halfStart{0, 0, 1};
    // The 0.3 describes the segment after this one. It appears in none of the expected results, so
    // a split that copied it into the tail would fail.
    const PlineVertex halfEnd{2, 0, 0.3};
    // A split at an end leaves one part without length, and that part gets bulge 0 while the other
    // keeps the whole arc. At the start it is the head, at the end the tail.
    QTest::newRow("arc at start") << halfStart << halfEnd << Vector2(0, 0) << PlineVertex(0, 0, 0)
                                  << PlineVertex(0, 0, 1);
    QTest::newRow("arc at end") << halfStart << halfEnd << Vector2(2, 0) << halfStart
                                << PlineVertex(2, 0, 0);
    // The half circle halved: two quarter turns.
    QTest::newRow("arc in the middle")
        << halfStart << halfEnd << Vector2(1, -1) << PlineVertex(0, 0, QuarterBulge)
        << PlineVertex(1, -1, QuarterBulge);
    // From (1,0) clockwise the half circle passes through (0,−1). Both halves keep the negative
    // sign of the arc they came from.
    QTest::newRow("cw arc in the middle")
        << PlineVertex(1, 0, -1) << PlineVertex(-1, 0, 0) << Vector2(0, -1)
        << PlineVertex(1, 0, -QuarterBulge) << PlineVertex(0, -1, -QuarterBulge);
    QTest::newRow("line") << PlineVertex(0, 0, 0) << PlineVertex(4, 0, 0.5) << Vector2(1, 0)
                          << PlineVertex(0, 0, 0) << PlineVertex(1, 0, 0);
}

void TestCavcMathUtils::splitAtPoint()
{
    QFETCH(PlineVertex, v1);
    QFETCH(PlineVertex, v2);
    QFETCH(Vector2, point);
    QFETCH(PlineVertex, head);
    QFETCH(PlineVertex, tail);
    // The head is the start vertex with the bulge needed to reach the point; the tail starts at
    // the point with the bulge needed to reach v2.
    const cavc::SegSplit split = cavc::splitAtPoint(v1, v2, point);
    ZEL_COMPARE_NEAR(split.head.x, head.x);
    ZEL_COMPARE_NEAR(split.head.y, head.y);
    ZEL_COMPARE_NEAR(split.head.bulge, head.bulge);
    ZEL_COMPARE_NEAR(split.tail.x, tail.x);
    ZEL_COMPARE_NEAR(split.tail.y, tail.y);
    ZEL_COMPARE_NEAR(split.tail.bulge, tail.bulge);
}

void TestCavcMathUtils::editsInPlace()
{
    // Three different bulges, one of them negative, so a bulge that ends up on the wrong vertex or
    // keeps its sign is noticed.
    const Polyline original = cavcPolyline({{0, 0, 0.5}, {2, 0, 0}, {2, 2, -0.3}}, true);
    Polyline reversed = original;
    cavc::invertDirection(reversed);
    // The segments backwards: (2,2) → (2,0) is the line, (2,0) → (0,0) the first arc reversed,
    // the closing segment (0,0) → (2,2) the closing arc reversed.
    QCOMPARE(reversed.size(), std::size_t(3));
    // A bulge sits on the vertex its segment leaves. Reversed, the segment leaves from its other
    // end, so the bulge moves there and changes sign: the 0.5 of (0,0) → (2,0) becomes −0.5 on
    // (2,0).
    QCOMPARE(reversed[0], PlineVertex(2, 2, -0.0));
    QCOMPARE(reversed[1], PlineVertex(2, 0, -0.5));
    QCOMPARE(reversed[2], PlineVertex(0, 0, 0.3));
    QCOMPARE(reversed.closed, 1);
    ZEL_COMPARE_NEAR(cavc::getArea(reversed), -cavc::getArea(original));
    ZEL_COMPARE_NEAR(cavc::getPathLength(reversed), cavc::getPathLength(original));
    // Reversing twice must restore the vertices in their first order, starting vertex included.
    cavc::invertDirection(reversed);
    QCOMPARE(reversed.vertexes(), original.vertexes());

    // A lone vertex has no segment to turn round, so its bulge keeps its sign.
    Polyline single = cavcPolyline({{1, 2, 0.4}}, false);
    cavc::invertDirection(single);
    QCOMPARE(single[0], PlineVertex(1, 2, 0.4));

    Polyline moved = original;
    cavc::scalePolyline(moved, 3);
    cavc::translatePolyline(moved, Vector2(1, -1));
    // (2,2) scaled by 3 is (6,6), and moved by (1,−1) it is (7,5). The bulge is an angle measure,
    // so neither step changes it.
    QCOMPARE(moved[2], PlineVertex(7, 5, -0.3));
    // The area grows by the square of the scale, 3² = 9, and the move leaves it alone.
    ZEL_COMPARE_NEAR(cavc::getArea(moved), 9 * cavc::getArea(original));
}

void TestCavcMathUtils::pruneAndMerge()
{
    // Closed: the repeat of vertex 0 goes, the doubled vertex passes its bulge on.
    const Polyline closed =
        cavcPolyline({{0, 0, 0}, {1, 0, 0}, {1, 0 + 1e-6, 0.3}, {1, 1, 0}, {0, 1e-6, 0.2}}, true);
    // With a tolerance of 1e-5, vertices 1 and 2 are 1e-6 apart and become one: the position of
    // the first, the bulge 0.3 of the second, since that bulge shapes the segment that remains.
    // The last vertex lies 1e-6 from vertex 0 and is dropped together with its bulge 0.2, so five
    // vertices become three.
    const Polyline pruned = cavc::pruneSingularities(closed, 1e-5);
    QCOMPARE(pruned.closed, 1);
    QCOMPARE(pruned.size(), std::size_t(3));
    QCOMPARE(pruned[0], PlineVertex(0, 0, 0));
    QCOMPARE(pruned[1], PlineVertex(1, 0, 0.3));
    QCOMPARE(pruned[2], PlineVertex(1, 1, 0));
    // Open: the last vertex stays though it repeats vertex 0.
    Polyline open = closed;
    // An open polyline has no segment from its last vertex to its first, so these two are not
    // neighbours and are not merged.
    open.closed = 0;
    const Polyline prunedOpen = cavc::pruneSingularities(open, 1e-5);
    QCOMPARE(prunedOpen.closed, 0);
    QCOMPARE(prunedOpen.size(), std::size_t(4));
    QCOMPARE(prunedOpen[3], PlineVertex(0, 1e-6, 0.2));
    QCOMPARE(cavc::pruneSingularities(Polyline(), 1e-5).size(), std::size_t(0));

    Polyline built;
    // Into an empty polyline the vertex is added as it is.
    cavc::internal::addOrReplaceIfSamePos(built, {1, 1, 0.1}, 1e-5);
    // About 7e-6 away, within the tolerance: the size stays 1, the old position (1,1) is kept and
    // the bulge alone is replaced.
    cavc::internal::addOrReplaceIfSamePos(built, {1 + 5e-6, 1 - 5e-6, 0.7}, 1e-5);
    QCOMPARE(built.size(), std::size_t(1));
    QCOMPARE(built[0], PlineVertex(1, 1, 0.7));
    // Now 2e-5 away along x, beyond the tolerance, so the vertex is appended.
    cavc::internal::addOrReplaceIfSamePos(built, {1 + 2e-5, 1, 0}, 1e-5);
    QCOMPARE(built.size(), std::size_t(2));
}

void TestCavcMathUtils::emptyAndShortPolylines()
{
    constexpr double inf = std::numeric_limits<double>::infinity();
    // No vertices give an inverted box, with minimum above maximum, which a caller can tell from
    // the box of a single point.
    const cavc::BoundingBox empty = cavc::getExtents(Polyline());
    QCOMPARE(empty.minX, inf);
    QCOMPARE(empty.minY, inf);
    QCOMPARE(empty.maxX, -inf);
    QCOMPARE(empty.maxY, -inf);

    // Closed and with a bulge of 1, but one vertex makes no segment: the box shrinks to the point
    // and area and length are 0. The winding is 0 even at the vertex itself.
    const Polyline point = cavcPolyline({{3, 4, 1}}, true);
    const cavc::BoundingBox one = cavc::getExtents(point);
    QCOMPARE(one.minX, 3.0);
    QCOMPARE(one.maxY, 4.0);
    QCOMPARE(cavc::getArea(point), 0.0);
    QCOMPARE(cavc::getPathLength(point), 0.0);
    QCOMPARE(cavc::getWindingNumber(point, Vector2(3, 4)), 0);

    const Polyline line = cavcPolyline({{3, 4, 0}, {1, 7, 0}}, false);
    const cavc::BoundingBox box = cavc::getExtents(line);
    QCOMPARE(box.minX, 1.0);
    QCOMPARE(box.minY, 4.0);
    QCOMPARE(box.maxX, 3.0);
    QCOMPARE(box.maxY, 7.0);
    QCOMPARE(cavc::getArea(line), 0.0);
    // A closed two-vertex line runs there and back.
    Polyline thereAndBack = line;
    // Closing adds the segment (1,7) → (3,4) over the first one. The length doubles to 2·√(2² +
    // 3²), while the areas of the two directions cancel.
    thereAndBack.closed = 1;
    QCOMPARE(cavc::getArea(thereAndBack), 0.0);
    ZEL_COMPARE_NEAR(cavc::getPathLength(thereAndBack), 2 * std::sqrt(13.0));
}

// Zero vectors and arcs without a chord are the callers' faults: the debug line, and a finite
// result.
void TestCavcMathUtils::preconditionsStayFinite()
{
    // The debug lines are off by default, and an expected message that never arrives fails the
    // test, so the category must be switched on before the calls below.
    QLoggingCategory::setFilterRules(QStringLiteral("zel.cavc.debug=true"));
    // Has to stand before the call that writes the line, and the text must match exactly. One such
    // line covers one message, which is why it is repeated for the next case.
    QTest::ignoreMessage(QtDebugMsg, "NORMALIZE==ERROR 1e-08 0 0");
    Vector2 zero(0, 0);
    // The zero vector reports length 0 and stays as it is, where a division by its length would
    // have filled it with NaN.
    QCOMPARE(cavc::normalize(zero), 0.0);
    QCOMPARE(zero, Vector2(0, 0));

    QTest::ignoreMessage(QtDebugMsg, "NORMALIZE==ERROR 1e-08 0 0");
    // With both ends at (2,3) there is no chord to take a direction from. The result is a circle
    // of radius 0 at the shared point, and the same debug line appears.
    const cavc::ArcCircle arc = cavc::arcRadiusAndCenter({2, 3, 0.5}, {2, 3, 0});
    QCOMPARE(arc.radius, 0.0);
    QCOMPARE(arc.center, Vector2(2, 3));

    QTest::ignoreMessage(QtDebugMsg, "WRONG==BULGE:: 1 1 0");
    // The half circle from (0,0) to (2,0) about (1,0). The call writes its debug line and still
    // answers: (1,−1), the lowest point of the arc, is within the sweep.
    QVERIFY(cavc::pointWithinArcSweepAngle(Vector2(1, 0), Vector2(0, 0), Vector2(2, 0), 1.0,
                                           Vector2(1, -1)));
    // The rules apply to the whole process, so they are cleared here to keep later tests free of
    // debug output.
    QLoggingCategory::setFilterRules(QString());
    // Off by default: nothing written.
    QVERIFY(!lcCavc().isDebugEnabled());

    // Normalising works in place and returns the length from before: (3,4) gives 5 and becomes
    // (0.6,0.8).
    Vector2 unit(3, 4);
    QCOMPARE(cavc::normalize(unit), 5.0);
    ZEL_COMPARE_NEAR(unit.x, 0.6);
    ZEL_COMPARE_NEAR(unit.y, 0.8);
    // The perpendicular is a quarter turn counter-clockwise, at length 1: up becomes left. The
    // other turn would give (1,0).
    const Vector2 up = cavc::unitPerp(Vector2(0, 2));
    QCOMPARE(up, Vector2(-1, 0));
}

// The counter-clockwise quarter arc of radius r about (0,0) from (r,0) to (0,r), bulge tan(π/8):
// a point of its circle 10° before its start, or 10° past its end, is outside its sweep, one 45°
// along it inside, for a radius of 2·10^-4 as for 2 (the side tests' cross products there are
// 7e-9, below the threshold of 1e-8 that serves arcs of radius 1 and more).
void TestCavcMathUtils::sweepOfASmallArc_data()
{
    QTest::addColumn<double>("radius");
    QTest::addColumn<double>("degrees");
    QTest::addColumn<bool>("within");
    // The same four angles at both radii, because the expected answers do not depend on size. 100°
    // is 10° past the arc's end at 90°, and the start point itself counts as within the sweep.
    for (const double r : {2e-4, 2.0}) {
        QTest::addRow("radius %g, 10 degrees before", r) << r << -10.0 << false;
        QTest::addRow("radius %g, 45 degrees", r) << r << 45.0 << true;
        QTest::addRow("radius %g, 10 degrees past", r) << r << 100.0 << false;
        QTest::addRow("radius %g, at its start", r) << r << 0.0 << true;
    }
}

void TestCavcMathUtils::sweepOfASmallArc()
{
    QFETCH(double, radius);
    QFETCH(double, degrees);
    QFETCH(bool, within);
    const double a = degrees * cavc::utils::pi / 180;
    // The point lies on the arc's own circle, so the angle alone decides the answer.
    const Vector2 q(radius * std::cos(a), radius * std::sin(a));
    QCOMPARE(cavc::pointWithinArcSweepAngle(Vector2(0, 0), Vector2(radius, 0), Vector2(0, radius),
                                            std::tan(cavc::utils::pi / 8), q),
             within);
}

// Random closed polylines against their fine polygons: the area within 1e-6 relative, the box
// containing and touched by the samples, the winding number away from the boundary.
void TestCavcMathUtils::randomAreaExtentsWinding()
{
    // A generator per seed makes the run repeatable. The trials of a seed draw from it one after
    // another, so a failing trial can be reached again by running the earlier ones first.
    for (const quint32 seed : cavctest::cavcSeeds()) {
        QRandomGenerator random(seed);
        for (int trial = 0; trial < 40; ++trial) {
            // Even trials are of size 1, odd ones of size 1e4. The tolerances below scale with
            // size, or with its square for the area, so both are held to the same relative
            // accuracy.
            const double size = trial % 2 == 0 ? 1.0 : 1e4;
            // bounded(8) yields 0 to 7, so the count passed on runs from 3 to 10.
            const Polyline pline = cavctest::cavcRandomClosed(random, 3 + random.bounded(8), size);
            const QString where = QStringLiteral("seed %1 trial %2").arg(seed).arg(trial);
            const std::vector<Vector2> polygon = cavctest::cavcPolygonise(pline, 1000);

            // The chords' deficit falls as 1/N²: two fine polygons extrapolate it away.
            const double area = cavc::getArea(pline);
            // If the coarse polygon misses the true area A by e, the one with twice the divisions
            // misses it by about e/4. Then 4·(A − e/4) − (A − e) = 3A, and the division by 3
            // leaves A without the leading error.
            const double sampled = (4.0 * cavcPolygonArea(cavctest::cavcPolygonise(pline, 2000)) -
                                    cavcPolygonArea(polygon)) /
                                   3.0;
            // A self-crossing figure may enclose next to nothing: its size sets the floor.
            QVERIFY2(
                std::fabs(area - sampled) <=
                    1e-6 * std::max(std::fabs(sampled), 1e-2 * size * size),
                qPrintable(where + QStringLiteral(": area %1, polygon %2").arg(area).arg(sampled)));

            const cavc::BoundingBox box = cavc::getExtents(pline);
            // Start values far outside both sizes, so the first sample replaces them.
            double lo[2] = {1e300, 1e300};
            double hi[2] = {-1e300, -1e300};
            for (const Vector2 &p : polygon) {
                lo[0] = std::min(lo[0], p.x);
                lo[1] = std::min(lo[1], p.y);
                hi[0] = std::max(hi[0], p.x);
                hi[1] = std::max(hi[1], p.y);
            }
            // The samples lie within the box and reach it within a chord's sagitta.
            const double slack = 1e-9 * size;
            // Two tolerances, as the two checks differ: slack allows for rounding where a sample
            // touches the box, while reach allows for the extreme point of an arc falling between
            // two samples.
            const double reach = 2e-6 * size;
            QVERIFY2(box.minX <= lo[0] + slack && box.minY <= lo[1] + slack &&
                         box.maxX >= hi[0] - slack && box.maxY >= hi[1] - slack,
                     qPrintable(where + QStringLiteral(": samples outside the extents")));
            // The other direction of the check: without it a box that is far too large would pass.
            QVERIFY2(lo[0] - box.minX < reach && lo[1] - box.minY < reach &&
                         box.maxX - hi[0] < reach && box.maxY - hi[1] < reach,
                     qPrintable(where + QStringLiteral(": extents larger than the figure")));

            for (int probe = 0; probe < 50; ++probe) {
                // The probes come from a square that extends a fifth of the size beyond 0 and size
                // on every side, so points outside the figure are tried as well.
                const Vector2 q(cavctest::cavcUniform(random, -0.2 * size, 1.2 * size),
                                cavctest::cavcUniform(random, -0.2 * size, 1.2 * size));
                // Close to the boundary a point can lie between an arc and its chord, where
                // polyline and polygon rightly differ, so such probes are skipped.
                if (cavcDistanceToPolygon(polygon, q) < 1e-3 * size)
                    continue;
                // A self-crossing figure can have windings other than −1, 0 and 1, so the numbers
                // are compared, not just inside against outside. The message prints the point with
                // 17 digits, enough to restore the same doubles.
                QVERIFY2(cavc::getWindingNumber(pline, q) == cavcPolygonWinding(polygon, q),
                         qPrintable(where + QStringLiteral(": winding at (%1, %2): %3, polygon %4")
                                                .arg(q.x, 0, 'g', 17)
                                                .arg(q.y, 0, 'g', 17)
                                                .arg(cavc::getWindingNumber(pline, q))
                                                .arg(cavcPolygonWinding(polygon, q))));
            }
        }
    }
}

// The class with Q_OBJECT is declared in a .cpp file, so its generated moc code is included below,
// after the class definition it needs.
ZEL_TEST(TestCavcMathUtils)
#include "tst_cavcmathutils.moc"
