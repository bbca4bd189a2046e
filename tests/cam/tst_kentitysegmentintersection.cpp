// The crossings of two editor segments: lines, arcs and circles, each with its point order,
// its clearing of the caller's list and its tolerances, and the free crossing of two circles.
#include <cam/kentitysegment.h>
#include "segmentmetatypes.h"
#include <support/logcapture.h>
#include <support/zeltestregistry.h>

#include <QtTest>
#include <cmath>

namespace
{

// The first pair becomes the segment's start, and start to end is the line's direction; that
// direction decides the order in which its crossings with a circle are expected.
KEntitySegment crossLine(double x1, double y1, double x2, double y2)
{
    KEntitySegment s;
    s.type = KEntitySegment::Line;
    s.setAB(x1, y1, x2, y2);
    return s;
}

// Only the type, center and radius are filled in; the start, end and direction stay as the
// constructor leaves them.
KEntitySegment crossCircle(double cx, double cy, double r)
{
    KEntitySegment s;
    s.type = KEntitySegment::Circle;
    s.center = KPoint(cx, cy);
    s.radius = r;
    return s;
}

// No radius is set, yet the rows expect points at the distance of the start from the center, so an
// arc's size has to come from its points. A direction of 1 runs counter-clockwise: from (5, 0) to
// (-5, 0) about the origin the sweep holds (3, 4) but not (3, -4).
KEntitySegment crossArc(KPoint start, KPoint end, KPoint center, double direction)
{
    KEntitySegment s;
    s.type = KEntitySegment::Arc;
    s.start = start;
    s.end = end;
    s.center = center;
    s.direction = direction;
    return s;
}

} // namespace


// QtTest runs each private slot as a test, and calls a slot ending in _data first to fill the rows
// for its namesake, so the two names must change together.
class TstKEntitySegmentIntersection : public QObject
{
    Q_OBJECT

private slots:
    void intersection_data();
    void intersection();
    void linesStoreTheirEquations();
    void lineCircleAppends();
    void beziersAreNotCrossed();
    void freeCircles_data();
    void freeCircles();
};

void TstKEntitySegmentIntersection::intersection_data()
{
    QTest::addColumn<KEntitySegment>("a");
    QTest::addColumn<KEntitySegment>("b");
    // The order within this vector matters, as the results are compared index by index.
    QTest::addColumn<QVector<KPoint>>("points");
    const KEntitySegment axis = crossLine(0, 0, 10, 0);
    QTest::newRow("crossing lines") << axis << crossLine(5, -5, 5, 5)
                                    << QVector<KPoint>{KPoint(5, 0)};
    QTest::newRow("parallel lines") << axis << crossLine(0, 1, 10, 1) << QVector<KPoint>{};
    QTest::newRow("the same line") << axis << crossLine(2, 0, 7, 0) << QVector<KPoint>{};
    // The endless lines would meet at (11, 0), 1 past the first segment's end at x = 10, so the
    // hit is dropped.
    QTest::newRow("crossing off the first line") << axis << crossLine(11, -5, 11, 5)
                                                 << QVector<KPoint>{};
    // The crossing lies 5e-9 past the end and is still taken. The expected point is the computed
    // crossing, not the end at x = 10, and the check's 1e-9 tolerance tells the two apart.
    QTest::newRow("crossing at an end, within 1e-8")
        << axis << crossLine(10 + 5e-9, -5, 10 + 5e-9, 5) << QVector<KPoint>{KPoint(10 + 5e-9, 0)};
    const KEntitySegment circle = crossCircle(0, 0, 5);
    const KEntitySegment through = crossLine(-10, 0, 10, 0);
    // On the circle enlarged by 1e-9, the point further along the line first.
    QTest::newRow("line and circle")
        << through << circle << QVector<KPoint>{KPoint(5 + 1e-9, 0), KPoint(-5 - 1e-9, 0)};
    QTest::newRow("line drawn the other way and circle")
        << crossLine(10, 0, -10, 0) << circle
        << QVector<KPoint>{KPoint(-5 - 1e-9, 0), KPoint(5 + 1e-9, 0)};
    // Swapping the operands leaves the order alone: the line's direction decides it, whichever
    // segment the call is made on.
    QTest::newRow("circle and line") << circle << through
                                     << QVector<KPoint>{KPoint(5 + 1e-9, 0), KPoint(-5 - 1e-9, 0)};
    // |h^2 - l R^2| = 4e-6 is no touch: s = 5e-6, the points 1e-4 either side.
    QTest::newRow("touching line: two points")
        << crossLine(-10, 5, 10, 5) << circle << QVector<KPoint>{KPoint(1e-4, 5), KPoint(-1e-4, 5)};
    QTest::newRow("line ending inside the circle")
        << crossLine(0, 0, 10, 0) << circle << QVector<KPoint>{KPoint(5 + 1e-9, 0)};
    QTest::newRow("line missing the circle") << crossLine(-10, 6, 10, 6) << circle
                                             << QVector<KPoint>{};
    // The centers are 8 apart with equal radii, so the chord stands at x = 4 and reaches sqrt(25 -
    // 16) = 3 to each side. Looking from the first center to the second, the point on the right
    // comes first.
    QTest::newRow("circles crossing") << circle << crossCircle(8, 0, 5)
                                      << QVector<KPoint>{KPoint(4, -3), KPoint(4, 3)};
    // Looking from (8, 0) towards the origin, the right-hand side is the upper one, so the same
    // two points come in the opposite order.
    QTest::newRow("circles crossing, the other first")
        << crossCircle(8, 0, 5) << circle << QVector<KPoint>{KPoint(4, 3), KPoint(4, -3)};
    QTest::newRow("circles touching") << circle << crossCircle(10, 0, 5)
                                      << QVector<KPoint>{KPoint(5, 0)};
    QTest::newRow("circles apart") << circle << crossCircle(10.1, 0, 5) << QVector<KPoint>{};
    // The distance of 2 is less than the radii's difference of 9, so the small circle lies wholly
    // inside. A test against the sum of the radii alone would miss this case.
    QTest::newRow("a circle inside another")
        << crossCircle(0, 0, 1) << crossCircle(2, 0, 10) << QVector<KPoint>{};
    QTest::newRow("concentric circles") << circle << crossCircle(0, 0, 5) << QVector<KPoint>{};
    // A quarter of the circle of radius 10 about (2, 0). The two rows below repeat the case of one
    // circle inside another with an arc, in both operand orders.
    const KEntitySegment onLarge = crossArc(KPoint(12, 0), KPoint(2, 10), KPoint(2, 0), 1);
    QTest::newRow("small circle and an arc on the large one")
        << crossCircle(0, 0, 1) << onLarge << QVector<KPoint>{};
    QTest::newRow("an arc on the large circle and the small one")
        << onLarge << crossCircle(0, 0, 1) << QVector<KPoint>{};
    const KEntitySegment quarter = crossArc(KPoint(5, 0), KPoint(0, 5), KPoint(0, 0), 1);
    // Its start lies on the crossing's direction; (-5, 0) lies outside the sweep.
    QTest::newRow("arc and line: only the arc's start")
        << quarter << through << QVector<KPoint>{KPoint(5 + 1e-9, 0)};
    QTest::newRow("line and arc: only the arc's start")
        << through << quarter << QVector<KPoint>{KPoint(5 + 1e-9, 0)};
    const KEntitySegment upper = crossArc(KPoint(5, 0), KPoint(-5, 0), KPoint(0, 0), 1);
    // The enlarged radius R = 5 + 1e-9 moves the crossing at x = 3: y = sqrt(R^2 - 9) grows by 5/4
    // of the enlargement. The mirrored point below the axis lies outside the upper sweep.
    QTest::newRow("half circle and a vertical line")
        << upper << crossLine(3, -10, 3, 10) << QVector<KPoint>{KPoint(3, 4 + 1e-9 * 5 / 4)};
    // The circle about (8, 0) crosses at (4, -3) and (4, 3); the upper half circle about the
    // origin holds only (4, 3).
    const KEntitySegment right = crossArc(KPoint(13, 0), KPoint(3, 0), KPoint(8, 0), 1);
    QTest::newRow("two arcs") << upper << right << QVector<KPoint>{KPoint(4, 3)};
    QTest::newRow("circle and arc") << crossCircle(8, 0, 5) << upper
                                    << QVector<KPoint>{KPoint(4, 3)};
    QTest::newRow("arc and circle") << upper << crossCircle(8, 0, 5)
                                    << QVector<KPoint>{KPoint(4, 3)};
    // The sweep test of isPointOnArc takes the arc's end.
    QTest::newRow("circle through an arc's end")
        << crossCircle(-10, 0, 5) << upper << QVector<KPoint>{KPoint(-5, 0)};
}

void TstKEntitySegmentIntersection::intersection()
{
    QFETCH(KEntitySegment, a);
    QFETCH(KEntitySegment, b);
    QFETCH(QVector<KPoint>, points);
    // The circle and arc routines clear the list first, and the lines empty it when they
    // find nothing; the line-circle and line-arc routines append to what the caller passes.
    const bool lineA = a.type == KEntitySegment::Line, lineB = b.type == KEntitySegment::Line;
    QVector<KPoint> out;
    // The planted point has to be gone afterwards, as both sizes below must equal the expected
    // one. Two lines that do cross, and a line with a curve, start from an empty list instead.
    if ((!lineA && !lineB) || (lineA && lineB && points.isEmpty()))
        out.append(KPoint(-99, -99));
    const int n = a.intersection(&b, &out);
    QCOMPARE(n, points.size());
    // A failed QCOMPARE leaves the function, so the loop below indexes out only when it is as long
    // as points.
    QCOMPARE(out.size(), points.size());
    for (int i = 0; i < points.size(); ++i)
        QVERIFY2(std::fabs(out[i].x - points[i].x) < 1e-9 && std::fabs(out[i].y - points[i].y) < 1e-9,
                 qPrintable(out[i].out()));
}

void TstKEntitySegmentIntersection::linesStoreTheirEquations()
{
    KEntitySegment a = crossLine(0, 1, 10, 1);
    KEntitySegment b = crossLine(5, -5, 5, 5);
    QVector<KPoint> out;
    QCOMPARE(a.intersectionLines(&b, &out), 1);
    // A = y1 - y2, B = x2 - x1, C = -A x1 - B y1.
    QCOMPARE(a.lineA, 0.0);
    QCOMPARE(a.lineB, 10.0);
    // The constant C is kept in direction, the field that gives an arc its sense of sweep. Here C
    // = -0 * 0 - 10 * 1 = -10, and for b it is 10 * 5 - 0 * (-5) = 50.
    QCOMPARE(a.direction, -10.0);
    QCOMPARE(b.lineA, -10.0);
    QCOMPARE(b.lineB, 0.0);
    QCOMPARE(b.direction, 50.0);
    KEntitySegment circle = crossCircle(0, 0, 5);
    KEntitySegment line = crossLine(-10, 2, 10, 2);
    // The object the call is made on is neither operand: the routine works on its two arguments
    // and stores the equation in the line it is given.
    KEntitySegment unused;
    out.clear();
    QCOMPARE(unused.intersectionLineCircle(&line, &circle, &out), 2);
    QCOMPARE(line.lineB, 20.0);
    QCOMPARE(line.direction, -40.0);
}

void TstKEntitySegmentIntersection::lineCircleAppends()
{
    KEntitySegment circle = crossCircle(0, 0, 5);
    KEntitySegment line = crossLine(-10, 0, 10, 0);
    QVector<KPoint> out{KPoint(7, 7)};
    // The return value is the length of the list, not the number of new points: one point was
    // there and two are added.
    QCOMPARE(line.intersection(&circle, &out), 3);
    QCOMPARE(out.size(), 3);
    QCOMPARE(out[0].x, 7.0);
    KEntitySegment arc = crossArc(KPoint(5, 0), KPoint(0, 5), KPoint(0, 0), 1);
    // The quarter arc holds (5, 0) but not (-5, 0), so one more point joins the three already in
    // the list.
    QCOMPARE(line.intersection(&arc, &out), 4);
    // A line of no length has no direction: nothing found.
    KEntitySegment dot = crossLine(1, 1, 1, 1);
    out.clear();
    QCOMPARE(dot.intersection(&circle, &out), 0);
    QCOMPARE(dot.intersection(&arc, &out), 0);
    QVERIFY(out.isEmpty());
}

void TstKEntitySegmentIntersection::beziersAreNotCrossed()
{
    KEntitySegment cubic;
    cubic.type = KEntitySegment::CubicBezier;
    // The ends lie 10 to either side of x = 0, so a count of 0 against the vertical line means the
    // pair was not tried, not that it lies apart.
    cubic.setAB(-10, 0, 10, 0);
    cubic.center = KPoint(-5, 10);
    cubic.knot2 = KPoint(5, -10);
    const QVector<KEntitySegment> others{crossLine(0, -10, 0, 10), crossCircle(0, 0, 5),
                                         crossArc(KPoint(5, 0), KPoint(0, 5), KPoint(0, 0), 1),
                                         cubic};
    // Each element is copied because the list is const, while intersection() gets a pointer
    // through which it may write, as it does for line equations.
    for (KEntitySegment other : others) {
        // A fresh capture for each pair keeps the count at 2, one message for each operand order.
        LogCapture capture;
        QVector<KPoint> out{KPoint(1, 2)};
        QCOMPARE(cubic.intersection(&other, &out), 0);
        QCOMPARE(other.intersection(&cubic, &out), 0);
        // An unsupported pair leaves the list as it was, neither cleared nor extended.
        QCOMPARE(out.size(), 1);
        QCOMPARE(out[0].y, 2.0);
        QCOMPARE(capture.count("Unknown TYpes to detect Intersetion:"), 2);
    }
}

void TstKEntitySegmentIntersection::freeCircles_data()
{
    QTest::addColumn<double>("x2");
    QTest::addColumn<double>("r2");
    QTest::addColumn<QVector<KPoint>>("points");
    // The first circle: radius 5 about (0, 0); the second about (x2, 0).
    QTest::newRow("crossing") << 8.0 << 5.0 << QVector<KPoint>{KPoint(4, -3), KPoint(4, 3)};
    QTest::newRow("touching outside") << 10.0 << 5.0 << QVector<KPoint>{KPoint(5, 0)};
    // The distance of 2 equals the difference 5 - 3: the smaller circle reaches 2 + 3 = 5 along x
    // and meets the larger from within, giving one point and not two equal ones.
    QTest::newRow("touching inside") << 2.0 << 3.0 << QVector<KPoint>{KPoint(5, 0)};
    QTest::newRow("apart") << 11.0 << 5.0 << QVector<KPoint>{};
    QTest::newRow("concentric") << 0.0 << 5.0 << QVector<KPoint>{};
}

void TstKEntitySegmentIntersection::freeCircles()
{
    QFETCH(double, x2);
    QFETCH(double, r2);
    QFETCH(QVector<KPoint>, points);
    // The stray point must vanish in every row, including those that find nothing.
    QVector<KPoint> out{KPoint(9, 9)};
    QCOMPARE(intersectionCircles(0, 0, 5, x2, 0, r2, &out), points.size());
    QCOMPARE(out.size(), points.size());
    for (int i = 0; i < points.size(); ++i)
        QVERIFY2(std::fabs(out[i].x - points[i].x) < 1e-9 && std::fabs(out[i].y - points[i].y) < 1e-9,
                 qPrintable(out[i].out()));
}

// The test class is defined in a .cpp file with Q_OBJECT, so the moc output has to be included at
// the end of the same file.
ZEL_TEST(TstKEntitySegmentIntersection)
#include "tst_kentitysegmentintersection.moc"
