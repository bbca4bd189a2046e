// The CAM segment and spline on the CAM engine's types: arcs flattened into integer paths,
// splines appended to contours, the nearest points of paths and contours, and the editor
// segment made from a CAM segment.
#include <cam/kcontour.h>
#include <cam/kentitysegment.h>
#include <cam/kimport2dpaths.h>
#include <nc/k3spline.h>
#include <nc/kimport2d.h>
#include <support/debugcollector.h>
#include <support/fakecorebase.h>
#include <support/zeltestregistry.h>

#include <QtTest>
#include <cmath>

namespace
{

constexpr double Pi = 3.14159265358979323846;

// Angles are in degrees. The centre is left as the constructor sets it, and the tests below
// measure these arcs from the origin.
KImport2D importArcOf(int kind, double r, double a0, double a1)
{
    KImport2D s(kind);
    s.start = X3Point(r * std::cos(a0 * Pi / 180), r * std::sin(a0 * Pi / 180), 0);
    s.end = X3Point(r * std::cos(a1 * Pi / 180), r * std::sin(a1 * Pi / 180), 0);
    s.rx = s.ry = r;
    return s;
}

// The lines are joined first, so the match covers everything collected so far. Two checks in a row
// in one test therefore see each other's output too.
bool logged(const char *part)
{
    return DebugCollector::lines().join('\n').contains(QLatin1String(part));
}

} // namespace

class TstKImport2DPaths : public QObject
{
    Q_OBJECT

private slots:
    void arcPointCount_data();
    void arcPointCount();
    void arcPointsTruncateTowardZero();
    void nearestPoints();
    void splineContour_data();
    void splineContour();
    void splineContourBackwards();
    void degenerateSplineContour();
    void entitySegmentKinds();
    void entitySegmentDistance_data();
    void entitySegmentDistance();
};

void TstKImport2DPaths::arcPointCount_data()
{
    QTest::addColumn<double>("radius");
    QTest::addColumn<double>("tolerance");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("points");
    // Quarter, r 100, tol 0.01: step 2 acos(0.9999) = 0.0282845; (pi / 2) / step = 55.5.
    QTest::newRow("quarter, r 100") << 100.0 << 0.01 << 3 << 56;
    // Clockwise from 0 to 90 degrees covers 270 degrees: 4.712389 / 0.0282845 = 166.6, and
    // int(166.6 + 1) = 167.
    QTest::newRow("quarter, r 100, clockwise the long way") << 100.0 << 0.01 << 2 << 167;
    // With the tolerance above the radius, 1 - 0.01 / 0.004 = -1.5 has no arc cosine, so the step
    // formula cannot be used and just the end point is expected.
    QTest::newRow("r 0.004: the end alone") << 0.004 << 0.01 << 3 << 1;
    // The limit of the formula: 1 - 0.01 / 0.005 = -1, so the step is 2 pi and int(0.25 + 1) = 1.
    QTest::newRow("r half the tolerance") << 0.005 << 0.01 << 3 << 1;
    QTest::newRow("r 0") << 0.0 << 0.01 << 3 << 1;
    // A tolerance of 0 would make the step 2 acos(1) = 0 and the division by it meaningless; the
    // end point stands alone here as well.
    QTest::newRow("tolerance 0") << 100.0 << 0.0 << 3 << 1;
    QTest::newRow("tolerance negative") << 100.0 << -1.0 << 3 << 1;
    QTest::newRow("a line") << 100.0 << 0.01 << 1 << 1;
}

void TstKImport2DPaths::arcPointCount()
{
    QFETCH(double, radius);
    QFETCH(double, tolerance);
    QFETCH(int, kind);
    QFETCH(int, points);
    const KImport2D arc = importArcOf(kind, radius, 0, 90);
    // The seed point shows that arc2path appends to the path instead of replacing it, and that it
    // does not add the arc's start. Hence points + 1 below.
    Path64 path{Point64(7, 7)};
    arc2path(arc, path, tolerance, 1e6, 1e6);
    QCOMPARE(int(path.size()), points + 1);
    QCOMPARE(path.front().X, ClipperLib::cInt(7));
    // The end scaled: (0, r) truncated.
    QCOMPARE(path.back().X, ClipperLib::cInt(arc.end.x * 1e6));
    QCOMPARE(path.back().Y, ClipperLib::cInt(radius * 1e6));
    // The seed and the end are skipped. Truncation moves a coordinate by less than one unit on
    // each axis, so the radius is off by less than about 1.42e-6, within the 2e-6 allowed.
    for (size_t i = 1; i + 1 < path.size(); ++i) {
        const double r = std::hypot(double(path[i].X), double(path[i].Y)) / 1e6;
        QVERIFY2(std::fabs(r - radius) < 2e-6, qPrintable(QString::number(r, 'g', 12)));
    }
}

void TstKImport2DPaths::arcPointsTruncateTowardZero()
{
    // Clockwise half circle from (1, 0) to (-1, 0) through (0, -1), tol 0.1: step
    // 2 acos(0.9) = 0.902, n = int(pi / 0.902 + 1) = 4: points at -45, -90 and -135 degrees.
    // Scaled by 10: (7.07, -7.07) gives (7, -7), (-7.07, -7.07) gives (-7, -7).
    const KImport2D arc = importArcOf(KImport2D::ArcClockwise, 1, 0, 180);
    Path64 path;
    arc2path(arc, path, 0.1, 10, 10);
    QCOMPARE(int(path.size()), 4);
    // Rounding down would turn -7.07 into -8, so the signs of the points below tell truncation
    // from flooring.
    QCOMPARE(path[0].X, ClipperLib::cInt(7));
    QCOMPARE(path[0].Y, ClipperLib::cInt(-7));
    // The cosine of -90 degrees comes out as a tiny number, not 0; truncation makes it 0 whatever
    // its sign.
    QCOMPARE(path[1].X, ClipperLib::cInt(0));
    QCOMPARE(path[1].Y, ClipperLib::cInt(-10));
    QCOMPARE(path[2].X, ClipperLib::cInt(-7));
    QCOMPARE(path[2].Y, ClipperLib::cInt(-7));
    QCOMPARE(path[3].X, ClipperLib::cInt(-10));
    QCOMPARE(path[3].Y, ClipperLib::cInt(0));
}

void TstKImport2DPaths::nearestPoints()
{
    Path64 path;
    // An empty path has no nearest point and answers 1e10, which a caller looking for a minimum
    // can compare like a real distance.
    QCOMPARE(path2point(path, 1, 2), 1e10);
    path = {Point64(30, 40), Point64(100, 0), Point64(-6, 8)};
    QCOMPARE(path2point(path, 0, 0), 10.0);

    // The cast gives the null pointer a type. A null contour and an empty one both answer 1e10.
    QCOMPARE(contour2point(static_cast<KContour *>(nullptr), 0, 0), 1e10);
    KContour contour(false);
    QCOMPARE(contour2point(&contour, 0, 0), 1e10);
    contour.appendVertex({3, 4, 0.5});
    contour.appendVertex({10, 0, 0});
    // Just the vertices are measured. The bulge 0.5 bends the piece towards the origin, to about
    // 4.2 at (3.64, 2.10), yet the answer is the 5 of vertex (3, 4).
    QCOMPARE(contour2point(&contour, 0, 0), 5.0);
    QCOMPARE(contour2point(&contour, 10, 1), 1.0);
}

void TstKImport2DPaths::splineContour_data()
{
    QTest::addColumn<double>("segment");
    QTest::addColumn<int>("vertices");
    // Four control points 10 apart: N = min(64, max(1, int(30 / segment + 1))).
    QTest::newRow("0.01") << 0.01 << 65;
    QTest::newRow("1e-9") << 1e-9 << 65;
    QTest::newRow("0") << 0.0 << 65;
    // int(30 / 10 + 1) = 4 pieces, so 5 vertices; this is the row that stays below the cap.
    QTest::newRow("10") << 10.0 << 5;
}

void TstKImport2DPaths::splineContour()
{
    QFETCH(double, segment);
    QFETCH(int, vertices);
    FakeCoreBase core;
    core.camSplineSegmentLength = segment;
    // The segment length is no parameter of splineToContour; it comes from the core object, which
    // must be in place before the call.
    ScopedCoreObject scope(&core);
    KImport2D curve;
    curve.initBezier3({0, 0}, {10, 0}, {20, 0}, {30, 0});
    KContour contour(false);
    DebugCollector log;
    splineToContour(*curve.spline, &contour, 64);
    QCOMPARE(contour.vertices.size(), vertices);
    const int pieces = vertices - 1;
    for (int j = 0; j < vertices; ++j) {
        // Evenly spaced control points on a line make x = 30 t, so equal steps of the parameter
        // give equal steps of x.
        QVERIFY(std::fabs(contour.vertices[j].x - 30.0 * j / pieces) < 1e-9);
        QCOMPARE(contour.vertices[j].bulge, 0.0);
    }
    QVERIFY(!logged("SPLINE==TO==CONTOUR==ERROR"));
}

void TstKImport2DPaths::splineContourBackwards()
{
    K3Spline s;
    s.initBezier3({0, 0}, {0, 10}, {10, 10}, {10, 0});
    KContour forward(false), backward(false);
    splineToContour(s, &forward, 64);
    // swap_flag reverses the order in which the points are appended; the control points stay as
    // they are.
    s.swap_flag = 1;
    splineToContour(s, &backward, 64);
    QCOMPARE(forward.vertices.size(), 65);
    QCOMPARE(backward.vertices.size(), 65);
    for (int k = 0; k < 65; ++k) {
        // QCOMPARE on doubles is relative, so a coordinate of 0 matches nothing but an exact 0.
        // Both runs must evaluate the curve at matching parameters.
        QCOMPARE(backward.vertices[k].x, forward.vertices[64 - k].x);
        QCOMPARE(backward.vertices[k].y, forward.vertices[64 - k].y);
    }
    // Appended to what the contour holds; the shared point merges.
    KContour chain(false);
    chain.appendVertex({-5, 0, 0});
    chain.appendVertex({10, 0, 0});
    splineToContour(s, &chain, 64);
    // The swapped curve starts at (10, 0), where the chain ends: 2 + 65 - 1 = 66. Its last vertex
    // is then the curve's own start, (0, 0).
    QCOMPARE(chain.vertices.size(), 66);
    QCOMPARE(chain.last()->x, 0.0);
}

void TstKImport2DPaths::degenerateSplineContour()
{
    K3Spline s;
    s.control_list = {{0, 0}, {10, 5}, {20, -5}, {30, 0}, {40, 0}};
    s.knots = {0, 1, 2, 3, 4};
    KContour contour(false);
    DebugCollector log;
    splineToContour(s, &contour, 64); // degree 0
    QVERIFY(logged("the control polygon stands for the curve"));
    // The five control points are taken over in order, so the result has 5 vertices and not the 65
    // of an evaluated curve.
    QCOMPARE(contour.vertices.size(), 5);
    QCOMPARE(contour.vertices[2].x, 20.0);
    QCOMPARE(contour.vertices[2].y, -5.0);

    K3Spline one;
    // A single control point gives no curve: the contour stays empty and the count goes to the
    // log.
    one.control_list = {{1, 1}};
    KContour empty(false);
    splineToContour(one, &empty, 64);
    QVERIFY(empty.vertices.isEmpty());
    QVERIFY(logged("SPLINE-ERROR:Not enough Control points: 1"));
    // Nothing is compared here; the call passes by returning with a null contour.
    splineToContour(s, nullptr, 64);
}

void TstKImport2DPaths::entitySegmentKinds()
{
    DebugCollector log;
    KImport2D curve(KImport2D::Spline);
    const KEntitySegment fromSpline(&curve);
    // One segment cannot hold a spline, so the constructor logs it and falls back to a line. An
    // unknown kind such as 7 below does the same under another message.
    QCOMPARE(fromSpline.type, int(KEntitySegment::Line));
    QVERIFY(logged("SPLINE supposed to be handled in parent constructor(EntityPolyline)"));
    KImport2D odd(7);
    const KEntitySegment fromOdd(&odd);
    QCOMPARE(fromOdd.type, int(KEntitySegment::Line));
    QCOMPARE(fromOdd.bulge, 0.0);
    QCOMPARE(fromOdd.direction, 0.0);
    QVERIFY(logged("KEntitySegment(KImport2D* k)::UNKNOWN ACTION:: 7"));

    const KImport2D cw = importArcOf(KImport2D::ArcClockwise, 5, 90, 0);
    const KEntitySegment arc(&cw);
    QCOMPARE(arc.type, int(KEntitySegment::Arc));
    QCOMPARE(arc.direction, -1.0);
    QCOMPARE(arc.radius, 5.0);
    // A bulge is the tangent of a quarter of the sweep, negative for clockwise: 90 degrees give
    // -tan(22.5 degrees) = -0.4142.
    QVERIFY(std::fabs(arc.bulge + std::tan(Pi / 8)) < 1e-12);
    KImport2D line;
    line.initLine(1, 2, 3, 4);
    const KEntitySegment straight(&line);
    QCOMPARE(straight.type, int(KEntitySegment::Line));
    QCOMPARE(straight.end.y, 4.0);
}

void TstKImport2DPaths::entitySegmentDistance_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("y");
    QTest::addColumn<double>("distance");
    // The arc of radius 10 from 0 to 90 degrees (clockwise: the long way round).
    QTest::newRow("ccw, outside within the sweep") << 3 << 30.0 << 40.0 << 40.0;
    QTest::newRow("ccw, centre") << 3 << 0.0 << 0.0 << 10.0;
    // (0, -5) lies at -90 degrees, outside the sweep, so the nearer end counts: (10, 0) at
    // sqrt(125) = 11.18, against 15 to (0, 10).
    QTest::newRow("ccw, off the sweep") << 3 << 0.0 << -5.0 << 5.0 * std::sqrt(5.0);
    QTest::newRow("cw, within its sweep") << 2 << 0.0 << -5.0 << 5.0;
    // (8, 6) is on the circle itself, but at 36.87 degrees, in the gap of the clockwise arc. The
    // end (10, 0) is nearest at 6.32; (0, 10) is 8.94 away.
    QTest::newRow("cw, off its sweep") << 2 << 8.0 << 6.0 << std::hypot(2.0, 6.0);
}

void TstKImport2DPaths::entitySegmentDistance()
{
    QFETCH(int, kind);
    QFETCH(double, x);
    QFETCH(double, y);
    QFETCH(double, distance);
    const KImport2D segment = importArcOf(kind, 10, 0, 90);
    const KEntitySegment editor(&segment);
    QVERIFY2(std::fabs(editor.distance2point(x, y) - distance) < 1e-9,
             qPrintable(QString::number(editor.distance2point(x, y))));
    // The CAM segment and the editor segment made from it must agree on the distance, so both are
    // held against the same number.
    QVERIFY(std::fabs(segment.distance2point(x, y) - distance) < 1e-9);
}

ZEL_TEST(TstKImport2DPaths)
#include "tst_kimport2dpaths.moc"
