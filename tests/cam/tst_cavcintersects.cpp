/*
 * Tests the cavc intersection functions from the bottom up: the quadratic solver, lines with
 * lines, lines with circles, circles with circles, and pairs of polyline segments that may be
 * straight or arcs. The tables hold cases worked out by hand and also fix the order in which two
 * points are reported. A nearly straight arc and coordinates near 3·10^7 probe the loss of digits.
 * The last test draws random pairs and checks properties instead of known answers: the points lie
 * on both segments, and swapping the segments finds the same points in whatever order.
 */
#include "cavcrandom.h"

#include <cavc/intersects.h>
#include <cavc/mathutils.h>
#include <cavc/plinesegment.h>
#include <support/nearcompare.h>
#include <support/zeltestregistry.h>

#include <QtTest>
#include <cmath>

using cavc::PlineVertex;
using cavc::SegPairIntrType;
using cavc::Vector2;

// The result kinds are table columns, which QTest stores as QVariant, so both enums have to be
// metatypes.
Q_DECLARE_METATYPE(cavc::SegPairIntrType)
Q_DECLARE_METATYPE(cavc::LineLineIntrType)

namespace
{

// A bulge is the tangent of a quarter of the arc's sweep, positive when counter-clockwise. A
// quarter turn sweeps π/2, so its bulge is tan(π/8) ≈ 0.41421; a half circle has bulge 1.
const double QuarterTurn = std::tan(cavc::utils::pi / 8.0);
// Two unit circles with centres 1 apart cross halfway between them, at x = 0.5, where y² = 1 −
// 0.25 = 0.75. This root, about 0.866025, is the height of the crossing.
const double Root3Half = std::sqrt(0.75);

// The tolerance applies to each axis separately, not to the distance. A NaN coordinate makes the
// comparison false, so such a point counts as not near.
bool cavcPointsNear(Vector2 a, Vector2 b, double tolerance)
{
    return std::fabs(a.x - b.x) <= tolerance && std::fabs(a.y - b.y) <= tolerance;
}

QString cavcPointText(Vector2 p)
{
    // 17 significant digits are enough to get the exact double back from the text.
    return QStringLiteral("(%1, %2)").arg(p.x, 0, 'g', 17).arg(p.y, 0, 'g', 17);
}

// The points a result reports, in its order.
std::vector<Vector2> cavcResultPoints(const cavc::SegPairIntrResult &r)
{
    // point2 is read only for the kinds that report two points. For an overlap these are the two
    // ends of the shared stretch.
    switch (r.intrType) {
    case SegPairIntrType::OnePoint:
        return {r.point1};
    case SegPairIntrType::TwoPoints:
    case SegPairIntrType::LinesOverlap:
    case SegPairIntrType::ArcsOverlap:
        return {r.point1, r.point2};
    // Tangent ends up here as well and would look like no result, which is why the random test
    // rejects that kind before it asks for the points.
    default:
        return {};
    }
}

QString cavcPairText(const PlineVertex &v1, const PlineVertex &v2, const PlineVertex &u1,
                     const PlineVertex &u2)
{
    // Vertices are printed with all their digits, so a failing random pair can be rebuilt from the
    // message alone.
    QString text;
    for (const PlineVertex &v : {v1, v2, u1, u2})
        text += QStringLiteral("{%1, %2, %3} ")
                    .arg(v.x, 0, 'g', 17)
                    .arg(v.y, 0, 'g', 17)
                    .arg(v.bulge, 0, 'g', 17);
    return text;
}

} // namespace

class TestCavcIntersects : public QObject
{
    Q_OBJECT

private slots:
    void quadraticSolutions();
    void lineLine_data();
    void lineLine();
    void segmentPairs_data();
    void segmentPairs();
    void lineCircle();
    void circleCircle();
    void nearlyStraightArcCrossing();
    void randomPairsLieOnBoth();
};

// Both equations have the discriminant 9 − 8 = 1, which is also its own root. The root of larger
// magnitude comes first: (3 + 1) / 2 = 2 and (−3 − 1) / 2 = −2, where the two terms have the same
// sign and do not cancel. The other root equals c / (a·first): 2 / 2 = 1 and 2 / −2 = −1. The
// two-point rows for a line and an arc depend on this order.
void TestCavcIntersects::quadraticSolutions()
{
    // x² − 3x + 2 = (x − 2)(x − 1); x² + 3x + 2 = (x + 2)(x + 1).
    const auto negative = cavc::utils::quadraticSolutions(1, -3, 2, 1);
    QCOMPARE(negative.first, 2.0);
    QCOMPARE(negative.second, 1.0);
    const auto positive = cavc::utils::quadraticSolutions(1, 3, 2, 1);
    QCOMPARE(positive.first, -2.0);
    QCOMPARE(positive.second, -1.0);
}

void TestCavcIntersects::lineLine_data()
{
    // Each row states two expected kinds, one for the plain line function and one for the same
    // lines passed as polyline segments. Where no point is expected, Vector2() merely fills the
    // cell and is not compared.
    QTest::addColumn<Vector2>("p0");
    QTest::addColumn<Vector2>("p1");
    QTest::addColumn<Vector2>("q0");
    QTest::addColumn<Vector2>("q1");
    QTest::addColumn<cavc::LineLineIntrType>("lineType");
    QTest::addColumn<SegPairIntrType>("pairType");
    QTest::addColumn<Vector2>("point1");
    QTest::addColumn<Vector2>("point2");

    using L = cavc::LineLineIntrType;
    using S = SegPairIntrType;
    QTest::newRow("cross") << Vector2(0, 0) << Vector2(2, 2) << Vector2(0, 2) << Vector2(2, 0)
                           << L::Crossing << S::OnePoint << Vector2(1, 1) << Vector2();
    // Ends belong to the segment: the crossing is at parameter 1 of the first line and 0.5 of the
    // second.
    QTest::newRow("cross at an end")
        << Vector2(0, 0) << Vector2(2, 0) << Vector2(2, -1) << Vector2(2, 1) << L::Crossing
        << S::OnePoint << Vector2(2, 0) << Vector2();
    // The infinite lines meet at (2.1, 0), parameter 1.05 of the first segment. The line function
    // still tells this apart from parallel lines, while for the segment pair it is no
    // intersection.
    QTest::newRow("0.1 beyond an end")
        << Vector2(0, 0) << Vector2(2, 0) << Vector2(2.1, -1) << Vector2(2.1, 1)
        << L::ExtendedCrossing << S::Disjoint << Vector2() << Vector2();
    // The shared stretch has length zero, so it counts as a single point and not as an overlap.
    QTest::newRow("collinear, one shared end")
        << Vector2(0, 0) << Vector2(1, 0) << Vector2(1, 0) << Vector2(2, 0) << L::Crossing
        << S::OnePoint << Vector2(1, 0) << Vector2();
    // The shared stretch runs along the second segment.
    QTest::newRow("overlap") << Vector2(0, 0) << Vector2(4, 0) << Vector2(6, 0) << Vector2(2, 0)
                             << L::Overlap << S::LinesOverlap << Vector2(4, 0) << Vector2(2, 0);
    // Both lines have no extent in x, so positions along them can only be measured in y. The
    // shared stretch is y = 1 to 3.
    QTest::newRow("vertical overlap")
        << Vector2(0, 0) << Vector2(0, 3) << Vector2(0, 1) << Vector2(0, 5) << L::Overlap
        << S::LinesOverlap << Vector2(0, 1) << Vector2(0, 3);
    // The whole first segment is shared. It covers parameters 1/3 to 2/3 of the second one.
    QTest::newRow("one inside the other")
        << Vector2(1, 1) << Vector2(2, 2) << Vector2(0, 0) << Vector2(3, 3) << L::Overlap
        << S::LinesOverlap << Vector2(1, 1) << Vector2(2, 2);
    // This row and the next are disjoint for different reasons: here the lines are 1 apart, there
    // they are the same line with a gap from x = 1 to 2.
    QTest::newRow("parallel") << Vector2(0, 0) << Vector2(1, 0) << Vector2(0, 1) << Vector2(1, 1)
                              << L::Disjoint << S::Disjoint << Vector2() << Vector2();
    QTest::newRow("collinear apart")
        << Vector2(0, 0) << Vector2(1, 0) << Vector2(2, 0) << Vector2(3, 0) << L::Disjoint
        << S::Disjoint << Vector2() << Vector2();
    // From here on at least one segment has length zero and so no direction. Its cross product
    // with the other is 0, as for parallel lines, and only the position decides between Crossing
    // and Disjoint.
    QTest::newRow("point on a segment")
        << Vector2(1, 0) << Vector2(1, 0) << Vector2(0, 0) << Vector2(2, 0) << L::Crossing
        << S::OnePoint << Vector2(1, 0) << Vector2();
    QTest::newRow("segment through a point")
        << Vector2(0, 0) << Vector2(0, 2) << Vector2(0, 1) << Vector2(0, 1) << L::Crossing
        << S::OnePoint << Vector2(0, 1) << Vector2();
    QTest::newRow("point beyond a segment")
        << Vector2(3, 0) << Vector2(3, 0) << Vector2(0, 0) << Vector2(2, 0) << L::Disjoint
        << S::Disjoint << Vector2() << Vector2();
    // With both segments reduced to points there is no line left to measure along; equal positions
    // count as a crossing.
    QTest::newRow("two equal points")
        << Vector2(5, 5) << Vector2(5, 5) << Vector2(5, 5) << Vector2(5, 5) << L::Crossing
        << S::OnePoint << Vector2(5, 5) << Vector2();
    QTest::newRow("two points apart")
        << Vector2(5, 5) << Vector2(5, 5) << Vector2(6, 5) << Vector2(6, 5) << L::Disjoint
        << S::Disjoint << Vector2() << Vector2();
}

void TestCavcIntersects::lineLine()
{
    QFETCH(Vector2, p0);
    QFETCH(Vector2, p1);
    QFETCH(Vector2, q0);
    QFETCH(Vector2, q1);
    QFETCH(cavc::LineLineIntrType, lineType);
    QFETCH(SegPairIntrType, pairType);
    QFETCH(Vector2, point1);
    QFETCH(Vector2, point2);

    const cavc::LineLineIntrResult line = cavc::intrLineSeg2LineSeg2(p0, p1, q0, q1);
    // The casts to int let QCOMPARE show the two kinds as numbers when they differ.
    QCOMPARE(int(line.intrType), int(lineType));
    // The line function's own point is compared for a crossing only. The ends of an overlap are
    // checked through the segment pair below.
    if (lineType == cavc::LineLineIntrType::Crossing)
        QVERIFY2(cavcPointsNear(line.point, point1, 1e-12), qPrintable(cavcPointText(line.point)));

    // A segment takes its shape from the bulge of its first vertex, so bulge 0 makes it straight.
    // The result should then agree with that of the line function.
    const cavc::SegPairIntrResult pair = cavc::intrPlineSegs(
        PlineVertex(p0, 0), PlineVertex(p1, 0), PlineVertex(q0, 0), PlineVertex(q1, 0));
    QCOMPARE(int(pair.intrType), int(pairType));
    // This relies on the order of the enum: Disjoint has to stay below OnePoint, and the kinds
    // with two points have to start at TwoPoints. A kind inserted elsewhere would change which
    // points are compared.
    if (pairType >= SegPairIntrType::OnePoint)
        QVERIFY2(cavcPointsNear(pair.point1, point1, 1e-12),
                 qPrintable(cavcPointText(pair.point1)));
    if (pairType >= SegPairIntrType::TwoPoints)
        QVERIFY2(cavcPointsNear(pair.point2, point2, 1e-12),
                 qPrintable(cavcPointText(pair.point2)));
}

// Lines against arcs and arcs against arcs, worked on the unit circle and its neighbours.
void TestCavcIntersects::segmentPairs_data()
{
    // The bulges of v1 and u1 shape the two segments. v2 and u2 serve as end points only, so a
    // bulge they carry belongs to a following segment.
    QTest::addColumn<PlineVertex>("v1");
    QTest::addColumn<PlineVertex>("v2");
    QTest::addColumn<PlineVertex>("u1");
    QTest::addColumn<PlineVertex>("u2");
    QTest::addColumn<SegPairIntrType>("type");
    QTest::addColumn<Vector2>("point1");
    QTest::addColumn<Vector2>("point2");

    using S = SegPairIntrType;
    // The half circle (0,0) → (2,0) about (1,0), through (1,−1).
    const PlineVertex h1{0, 0, 1};
    const PlineVertex h2{2, 0, 0};
    // The quarters of the unit circle about (0,0), counter-clockwise.
    const PlineVertex e{1, 0, QuarterTurn};
    // This vertex ends the first quarter and starts the second, for which its own bulge counts.
    const PlineVertex n{0, 1, QuarterTurn};
    const PlineVertex w{-1, 0, 0};
    // The negative bulge runs clockwise, from (−1, 0) up to (0, 1): the same quarter as n to w, in
    // the opposite direction.
    const PlineVertex wCw{-1, 0, -QuarterTurn};

    // The line is intersected first whatever the order: points in quadraticSolutions' order.
    QTest::newRow("line across half circle")
        << PlineVertex(0, 0, 0) << PlineVertex(2, 0, 0) << h1 << h2 << S::TwoPoints << Vector2(2, 0)
        << Vector2(0, 0);
    // Both crossings are the end points of the arc, so the test of whether a point lies within the
    // sweep has to include its ends.
    QTest::newRow("half circle across line")
        << h1 << h2 << PlineVertex(0, 0, 0) << PlineVertex(2, 0, 0) << S::TwoPoints << Vector2(2, 0)
        << Vector2(0, 0);
    // The line y = −1 is exactly one radius from the centre (1, 0) and touches the circle at its
    // lowest point, which the half circle includes.
    QTest::newRow("tangent within the sweep")
        << PlineVertex(0, -1, 0) << PlineVertex(2, -1, 0) << h1 << h2 << S::OnePoint
        << Vector2(1, -1) << Vector2();
    // The touching point would be (1, 1), on the upper half that this arc leaves out.
    QTest::newRow("tangent outside the sweep") << PlineVertex(0, 1, 0) << PlineVertex(2, 1, 0) << h1
                                               << h2 << S::Disjoint << Vector2() << Vector2();
    // The line meets the circle at (1,1) too, before its start.
    QTest::newRow("line ends inside") << PlineVertex(1, 0, 0) << PlineVertex(1, -3, 0) << h1 << h2
                                      << S::OnePoint << Vector2(1, -1) << Vector2();
    // The line would reach the arc at (1, −1), which is parameter 2, twice the segment's length.
    QTest::newRow("line short of the arc") << PlineVertex(1, 0, 0) << PlineVertex(1, -0.5, 0) << h1
                                           << h2 << S::Disjoint << Vector2() << Vector2();

    // Both arcs lie on one circle and share just the angle of 90 degrees. A shared sweep of zero
    // is reported as one point, as with collinear lines that share an end.
    QTest::newRow("arcs end to start")
        << e << n << n << w << S::OnePoint << Vector2(0, 1) << Vector2();
    QTest::newRow("arcs start to end")
        << n << w << e << n << S::OnePoint << Vector2(0, 1) << Vector2();
    // The upper half (1,0) → (−1,0) and the left half (0,1) → (0,−1) share a quarter.
    QTest::newRow("quarter overlap")
        << PlineVertex(1, 0, 1) << PlineVertex(-1, 0, 0) << PlineVertex(0, 1, 1)
        << PlineVertex(0, -1, 0) << S::ArcsOverlap << Vector2(0, 1) << Vector2(-1, 0);
    // Both arcs run counter-clockwise, so the shared quarter starts at (0, 1) whichever arc comes
    // first.
    QTest::newRow("quarter overlap swapped")
        << PlineVertex(0, 1, 1) << PlineVertex(0, -1, 0) << PlineVertex(1, 0, 1)
        << PlineVertex(-1, 0, 0) << S::ArcsOverlap << Vector2(0, 1) << Vector2(-1, 0);
    // The same overlap with the second half run clockwise: still in the first arc's direction.
    QTest::newRow("quarter overlap opposite")
        << PlineVertex(1, 0, 1) << PlineVertex(-1, 0, 0) << PlineVertex(0, -1, -1)
        << PlineVertex(0, 1, 0) << S::ArcsOverlap << Vector2(0, 1) << Vector2(-1, 0);
    // The inner arc covers 90 to 180 degrees of the outer arc's 0 to 180, and the two end at the
    // same point. The next row swaps the roles.
    QTest::newRow("arc within arc")
        << PlineVertex(1, 0, 1) << PlineVertex(-1, 0, 0) << n << PlineVertex(-1, 0, 0)
        << S::ArcsOverlap << Vector2(0, 1) << Vector2(-1, 0);
    QTest::newRow("arc around arc")
        << n << PlineVertex(-1, 0, 0) << PlineVertex(1, 0, 1) << PlineVertex(-1, 0, 0)
        << S::ArcsOverlap << Vector2(0, 1) << Vector2(-1, 0);
    // The first arc reaches (0, 1) from the right and the second from the left. They have only
    // this end in common, although they lie on one circle.
    QTest::newRow("opposite ways meeting at v2 = u2")
        << e << n << wCw << PlineVertex(0, 1, 0) << S::OnePoint << Vector2(0, 1) << Vector2();
    // The arcs cover 0 to 90 and 180 to 270 degrees, with a quarter turn between them on either
    // side.
    QTest::newRow("one circle, apart")
        << e << n << PlineVertex(-1, 0, QuarterTurn) << PlineVertex(0, -1, 0) << S::Disjoint
        << Vector2() << Vector2();
    // The centre is the same but the radii are 1 and 2, so no direction leads from one centre to
    // the other and no point is shared.
    QTest::newRow("concentric") << PlineVertex(1, 0, 1) << PlineVertex(-1, 0, 0)
                                << PlineVertex(2, 0, 1) << PlineVertex(-2, 0, 0) << S::Disjoint
                                << Vector2() << Vector2();
    // The upper unit half and the upper half about (1,0) meet at (1/2, √3/2) only.
    QTest::newRow("two circles, one point on both arcs")
        << PlineVertex(1, 0, 1) << PlineVertex(-1, 0, 0) << PlineVertex(2, 0, 1)
        << PlineVertex(0, 0, 0) << S::OnePoint << Vector2(0.5, Root3Half) << Vector2();
    // Full halves of both circles on the right and the left: both crossings.
    QTest::newRow("two circles, two points")
        << PlineVertex(0, -1, 1) << PlineVertex(0, 1, 0) << PlineVertex(1, 1, 1)
        << PlineVertex(1, -1, 0) << S::TwoPoints << Vector2(0.5, -Root3Half)
        << Vector2(0.5, Root3Half);
    // The right half of the unit circle touches the left half of the circle about (2, 0). For
    // segments this is OnePoint; the kind Tangent is expected only from the circle function.
    QTest::newRow("tangent circles")
        << PlineVertex(0, -1, 1) << PlineVertex(0, 1, 0) << PlineVertex(2, 1, 1)
        << PlineVertex(2, -1, 0) << S::OnePoint << Vector2(1, 0) << Vector2();
}

void TestCavcIntersects::segmentPairs()
{
    QFETCH(PlineVertex, v1);
    QFETCH(PlineVertex, v2);
    QFETCH(PlineVertex, u1);
    QFETCH(PlineVertex, u2);
    QFETCH(SegPairIntrType, type);
    QFETCH(Vector2, point1);
    QFETCH(Vector2, point2);

    const cavc::SegPairIntrResult r = cavc::intrPlineSegs(v1, v2, u1, u2);
    QCOMPARE(int(r.intrType), int(type));
    if (type >= SegPairIntrType::OnePoint)
        QVERIFY2(cavcPointsNear(r.point1, point1, 1e-12), qPrintable(cavcPointText(r.point1)));
    if (type >= SegPairIntrType::TwoPoints)
        QVERIFY2(cavcPointsNear(r.point2, point2, 1e-12), qPrintable(cavcPointText(r.point2)));
}

void TestCavcIntersects::lineCircle()
{
    // The line y = 0 from (−2,0) to (2,0) through the unit circle: t = 1/4 and 3/4.
    const cavc::LineCircleIntrResult two =
        cavc::intrLineSeg2Circle2(Vector2(-2, 0), Vector2(2, 0), 1, Vector2(0, 0));
    QCOMPARE(two.numIntersects, 2);
    // The test does not depend on which parameter comes first, hence the minimum and maximum here
    // and below.
    ZEL_COMPARE_NEAR(std::min(two.t0, two.t1), 0.25);
    ZEL_COMPARE_NEAR(std::max(two.t0, two.t1), 0.75);
    const cavc::LineCircleIntrResult tangent =
        cavc::intrLineSeg2Circle2(Vector2(-2, 1), Vector2(2, 1), 1, Vector2(0, 0));
    // The line y = 1 is exactly one radius away, so both solutions fall together in the middle of
    // the segment.
    QCOMPARE(tangent.numIntersects, 1);
    ZEL_COMPARE_NEAR(tangent.t0, 0.5);
    QCOMPARE(
        cavc::intrLineSeg2Circle2(Vector2(-2, 2), Vector2(2, 2), 1, Vector2(0, 0)).numIntersects,
        0);
    // The chord y = 0.99·r of a circle crosses it at x = ±√(1 − 0.99²)·r = ±0.141067·r, at
    // t = 0.5 ∓ 0.0705337 along the segment from x = −r to r: at r = 1 and at r = 0.01 alike,
    // though the discriminant at 0.01 (3.2e-9) is below the plain threshold of 1e-8.
    for (const double r : {1.0, 0.01}) {
        const cavc::LineCircleIntrResult chord =
            cavc::intrLineSeg2Circle2(Vector2(-r, 0.99 * r), Vector2(r, 0.99 * r), r, Vector2(0, 0));
        QCOMPARE(chord.numIntersects, 2);
        // The segment is 2r long, so the offset √(1 − 0.99²)·r becomes half that root as a
        // parameter. The radius cancels, and both sizes must give the same values.
        const double half = std::sqrt(1 - 0.99 * 0.99) / 2;
        ZEL_COMPARE_NEAR(std::min(chord.t0, chord.t1), 0.5 - half);
        ZEL_COMPARE_NEAR(std::max(chord.t0, chord.t1), 0.5 + half);
    }
    // A segment of length 1 whose line passes h = √(25 − 2·10^-9) from the centre of a circle of
    // radius 5 crosses it ±√(2·10^-9) = ±4.47214e-5 from its foot, at t = 0.5 ∓ 4.47214e-5: two
    // points at scale 1 (its discriminant, 8e-9, is below 1e-8) and at 10^4 times it alike.
    for (const double s : {1.0, 1e4}) {
        const double h = s * std::sqrt(25 - 2e-9);
        const cavc::LineCircleIntrResult near =
            cavc::intrLineSeg2Circle2(Vector2(-0.5 * s, h), Vector2(0.5 * s, h), 5 * s, Vector2(0, 0));
        QCOMPARE(near.numIntersects, 2);
        // This segment has length s, so the offset s·√(2·10^-9) is the parameter offset without
        // halving.
        const double half = std::sqrt(2e-9);
        // The allowed error of 1e-7 is some 450 times smaller than the offset of 4.47e-5.
        // Reporting one tangent point at t = 0.5 would therefore fail.
        QVERIFY(std::fabs(std::min(near.t0, near.t1) - (0.5 - half)) < 1e-7);
        QVERIFY(std::fabs(std::max(near.t0, near.t1) - (0.5 + half)) < 1e-7);
    }
    // Near 3·10^7 a line 0.01 inside a circle of radius 10^4 meets it at x = ±√(10^8 − (10^4 −
    // 0.01)²) = ±√(200 − 10^-4) = ±14.1421321 from the centre: found within 10^-4, the
    // coordinates' squares (10^15) cancelling no digits of it.
    const double base = 3e7;
    // Doubles near 3·10^7 are about 3.7e-9 apart, so the line's height is already rounded on
    // input. That alone can move the crossings by about 1e-6, well within the 1e-4 allowed.
    const cavc::LineCircleIntrResult far =
        cavc::intrLineSeg2Circle2(Vector2(base - 1e4, base + 1e4 - 0.01),
                                  Vector2(base + 1e4, base + 1e4 - 0.01), 1e4, Vector2(base, base));
    QCOMPARE(far.numIntersects, 2);
    const double reach = std::sqrt(200 - 1e-4);
    // This turns the parameter into a distance from the centre: the segment is 2·10^4 long and
    // starts 10^4 to the left. For example, t = 0.5 gives 0 and t = 0.500707 gives about 14.14.
    const double farFirst = 2e4 * std::min(far.t0, far.t1) - 1e4;
    const double farSecond = 2e4 * std::max(far.t0, far.t1) - 1e4;
    QVERIFY2(std::fabs(farFirst + reach) < 1e-4 && std::fabs(farSecond - reach) < 1e-4,
             qPrintable(QStringLiteral("%1 %2").arg(farFirst, 0, 'g', 12).arg(farSecond, 0, 'g', 12)));
    // A segment that is a point: on the circle or not.
    const cavc::LineCircleIntrResult onCircle =
        cavc::intrLineSeg2Circle2(Vector2(0, 1), Vector2(0, 1), 1, Vector2(0, 0));
    // A point on the circle counts as one intersection, with the parameter fixed at 0. The centre,
    // tried next, is a full radius away from the circle and gives none.
    QCOMPARE(onCircle.numIntersects, 1);
    QCOMPARE(onCircle.t0, 0.0);
    QCOMPARE(
        cavc::intrLineSeg2Circle2(Vector2(0, 0), Vector2(0, 0), 1, Vector2(0, 0)).numIntersects, 0);
}

void TestCavcIntersects::circleCircle()
{
    using C = cavc::CircleCircleIntrType;
    const cavc::CircleCircleIntrResult two =
        cavc::intrCircle2Circle2(1, Vector2(0, 0), 1, Vector2(1, 0));
    QCOMPARE(int(two.intrType), int(C::TwoPoints));
    // Seen from the first centre towards the second, the point on the right comes first and the
    // one on the left second, here below and then above the x axis.
    QVERIFY(cavcPointsNear(two.point1, Vector2(0.5, -Root3Half), 1e-15));
    QVERIFY(cavcPointsNear(two.point2, Vector2(0.5, Root3Half), 1e-15));
    const cavc::CircleCircleIntrResult outside =
        cavc::intrCircle2Circle2(1, Vector2(0, 0), 1, Vector2(2, 0));
    // The centre distance 2 equals the sum of the radii, so the circles touch from outside.
    QCOMPARE(int(outside.intrType), int(C::Tangent));
    QVERIFY(cavcPointsNear(outside.point1, Vector2(1, 0), 1e-15));
    const cavc::CircleCircleIntrResult inside =
        cavc::intrCircle2Circle2(2, Vector2(0, 0), 1, Vector2(1, 0));
    // The distance 1 equals the difference of the radii, 2 − 1. The touching point (2, 0) lies
    // beyond the smaller circle's centre, not between the centres.
    QCOMPARE(int(inside.intrType), int(C::Tangent));
    QVERIFY(cavcPointsNear(inside.point1, Vector2(2, 0), 1e-15));
    // The three disjoint cases are a distance of 3 above the sum of radii 2, a distance of 1 below
    // the difference 3 − 1 = 2, and a common centre with different radii.
    QCOMPARE(int(cavc::intrCircle2Circle2(1, Vector2(0, 0), 1, Vector2(3, 0)).intrType),
             int(C::Disjoint));
    QCOMPARE(int(cavc::intrCircle2Circle2(3, Vector2(0, 0), 1, Vector2(1, 0)).intrType),
             int(C::Disjoint));
    QCOMPARE(int(cavc::intrCircle2Circle2(1, Vector2(0, 0), 2, Vector2(0, 0)).intrType),
             int(C::Disjoint));
    // Equal circles share every point, so they have a kind of their own instead of a point to
    // report.
    QCOMPARE(int(cavc::intrCircle2Circle2(1, Vector2(4, 4), 1, Vector2(4, 4)).intrType),
             int(C::SameCircle));
}

// An arc of bulge 5.4·10^-5 has a radius some 4,300 times its chord: the crossing of its circle
// with a small one must not be worked out of the difference of the large radius' squares.
void TestCavcIntersects::nearlyStraightArcCrossing()
{
    // The chord is about 0.931 long, and radius = chord·(1 + b²) / (4b) gives about 4,311.
    // Squared, that is some 1.9·10^7, next to which the square of the small circle's radius would
    // lose many digits.
    const PlineVertex v1{0.88504089382226825, 0.31033900820381988, 5.3977880061673034e-05};
    const PlineVertex v2{0.0035563907176306975, 0.60934886638183539, 0};
    const PlineVertex u1{0.86616201684888894, 0.95687052536836015, 0.36832164946616364};
    const PlineVertex u2{0.08399143660972086, 0.47640813876343358, 0};
    // Each order of the segments is tried, so the large circle is once the first and once the
    // second.
    for (const bool swap : {false, true}) {
        const cavc::SegPairIntrResult r =
            swap ? cavc::intrPlineSegs(u1, u2, v1, v2) : cavc::intrPlineSegs(v1, v2, u1, u2);
        QCOMPARE(int(r.intrType), int(SegPairIntrType::OnePoint));
        const Vector2 p = r.point1;
        // The distances are squared, so 1e-18 allows 1e-9. The arc bows away from its chord by up
        // to bulge·chord / 2, about 2.5e-5, so treating it as a straight line would generally not
        // pass.
        QVERIFY(cavc::distSquared(p, cavc::closestPointOnSeg(v1, v2, p)) < 1e-18);
        QVERIFY2(cavc::distSquared(p, cavc::closestPointOnSeg(u1, u2, p)) < 1e-18,
                 qPrintable(cavcPointText(p)));
    }
}

// Random segment pairs, at scale 1 and near 3·10^7: every point found lies on both segments,
// and swapping the segments finds the same points.
void TestCavcIntersects::randomPairsLieOnBoth()
{
    struct Scale {
        double base;
        double size;
    };
    const Scale scales[] = {{0.0, 1.0}, {3e7, 1e5}};
    int found = 0;
    for (const quint32 seed : cavctest::cavcSeeds()) {
        // One generator serves both scales of a seed in turn. An added or removed draw therefore
        // changes all the pairs after it, and a trial can only be repeated by running from the
        // seed.
        QRandomGenerator random(seed);
        for (const Scale &scale : scales) {
            // The tolerance grows with the coordinates: 1e-9 at scale 1 and about 0.03 near
            // 3·10^7.
            const double tolerance = 1e-9 * std::max(1.0, scale.base + scale.size);
            // Arc bulges between −1 and 1 give sweeps of up to a half circle in either direction.
            // Bulge 0 gives a straight segment.
            const auto vertex = [&](bool arc) {
                return PlineVertex(scale.base + scale.size * random.generateDouble(),
                                   scale.base + scale.size * random.generateDouble(),
                                   arc ? cavctest::cavcUniform(random, -1.0, 1.0) : 0.0);
            };
            for (int trial = 0; trial < 4000; ++trial) {
                // Each segment is an arc about half the time, so lines with lines, lines with arcs
                // and arcs with arcs are all drawn.
                const PlineVertex v1 = vertex(random.bounded(2) == 1);
                const PlineVertex v2 = vertex(false);
                const PlineVertex u1 = vertex(random.bounded(2) == 1);
                const PlineVertex u2 = vertex(false);
                const QString where =
                    QStringLiteral("seed %1 trial %2 base %3").arg(seed).arg(trial).arg(scale.base);
                const cavc::SegPairIntrResult r = cavc::intrPlineSegs(v1, v2, u1, u2);
                // A touching pair has to be reported as OnePoint. Tangent would pass on no points
                // below and escape the checks.
                QVERIFY2(r.intrType != SegPairIntrType::Tangent, qPrintable(where));
                const std::vector<Vector2> points = cavcResultPoints(r);
                found += int(points.size());
                for (const Vector2 &p : points) {
                    // The distance to the nearest point of the segment is also large for a point
                    // on the right line or circle but beyond the ends, so this checks the extent
                    // as well as the shape.
                    const double onFirst =
                        std::sqrt(cavc::distSquared(p, cavc::closestPointOnSeg(v1, v2, p)));
                    const double onSecond =
                        std::sqrt(cavc::distSquared(p, cavc::closestPointOnSeg(u1, u2, p)));
                    QVERIFY2(onFirst <= tolerance && onSecond <= tolerance,
                             qPrintable(where + QStringLiteral(": %1 off by %2 and %3, kind %4: %5")
                                                    .arg(cavcPointText(p))
                                                    .arg(onFirst)
                                                    .arg(onSecond)
                                                    .arg(int(r.intrType))
                                                    .arg(cavcPairText(v1, v2, u1, u2))));
                }
                const std::vector<Vector2> swapped =
                    cavcResultPoints(cavc::intrPlineSegs(u1, u2, v1, v2));
                // Equal counts are needed besides the matching below, which looks up only the
                // points of the first order and would not notice an extra one in the other.
                QVERIFY2(swapped.size() == points.size(),
                         qPrintable(where + QStringLiteral(": swapped count")));
                for (const Vector2 &p : points) {
                    // The points are matched in any order, because the order may depend on which
                    // segment comes first: overlapping lines are reported along the second one.
                    bool matched = false;
                    for (const Vector2 &s : swapped)
                        matched = matched || cavcPointsNear(p, s, tolerance);
                    QVERIFY2(matched, qPrintable(where + QStringLiteral(": swapped misses ") +
                                                 cavcPointText(p)));
                }
            }
        }
    }
    // The draws do meet: the property was put to the test.
    QVERIFY(found > 1000);
}

ZEL_TEST(TestCavcIntersects)
#include "tst_cavcintersects.moc"
