#include "cavcrandom.h"
#include "cavcrandomstar.h"

#include <cavc/plinesegment.h>
#include <cavc/polylinegeometry.h>
#include <cavc/polylineintersects.h>
#include <cavc/polylineoffset.h>
#include <support/nearcompare.h>
#include <support/zeltestregistry.h>

#include <QRegularExpression>
#include <QtTest>
#include <algorithm>
#include <cmath>
#include <vector>

using cavc::PlineVertex;
using cavc::Polyline;
using cavc::Vector2;
using cavc::internal::OpenPolylineSlice;
using cavctest::cavcPolyline;

using SliceList = std::vector<OpenPolylineSlice>;
using PlineList = std::vector<Polyline>;
Q_DECLARE_METATYPE(SliceList)

namespace
{

const double SlicingQuarter = std::tan(cavc::utils::pi / 8.0);

QString slicingText(const Polyline &pline)
{
    QString text = QStringLiteral("closed %1:").arg(pline.closed);
    for (const PlineVertex &v : pline.vertexes())
        text += QStringLiteral(" (%1, %2, %3)")
                    .arg(v.x, 0, 'g', 12)
                    .arg(v.y, 0, 'g', 12)
                    .arg(v.bulge, 0, 'g', 12);
    return text;
}

QString slicesText(const SliceList &slices)
{
    QString text;
    for (const OpenPolylineSlice &s : slices)
        text += QStringLiteral("[%1] %2; ").arg(s.startIndex).arg(slicingText(s.pline));
    return text;
}

bool sameVertexes(const Polyline &pline, const std::vector<PlineVertex> &expected,
                  double tolerance = 1e-12)
{
    if (pline.size() != expected.size())
        return false;
    for (std::size_t i = 0; i < expected.size(); ++i)
        if (std::fabs(pline[i].x - expected[i].x) > tolerance ||
            std::fabs(pline[i].y - expected[i].y) > tolerance ||
            std::fabs(pline[i].bulge - expected[i].bulge) > 1e-12)
            return false;
    return true;
}

OpenPolylineSlice makeSlice(std::size_t startIndex, std::initializer_list<PlineVertex> vertexes)
{
    OpenPolylineSlice slice;
    slice.startIndex = startIndex;
    slice.pline = cavcPolyline(vertexes, false);
    return slice;
}

// The loop's vertexes equal to the other's, starting anywhere.
bool sameLoop(const Polyline &loop, const Polyline &other)
{
    const std::size_t n = loop.size();
    if (n != other.size())
        return false;
    for (std::size_t shift = 0; shift < n; ++shift) {
        bool same = true;
        for (std::size_t i = 0; same && i < n; ++i)
            same = loop[(i + shift) % n] == other[i];
        if (same)
            return true;
    }
    return n == 0;
}

// The least distance from p to a segment of the open polyline.
double distanceToOpen(const Polyline &pline, Vector2 p)
{
    double best = 1e300;
    for (std::size_t i = 0; i + 1 < pline.size(); ++i) {
        const Vector2 c = cavc::closestPointOnSeg(pline[i], pline[i + 1], p);
        best = std::min(best, std::sqrt(cavc::distSquared(c, p)));
    }
    return best;
}

// The first vertex and segment midpoint of the polyline (the closing segment when closed)
// nearer to the input than least, described; empty when there is none.
QString tooClose(const Polyline &loop, const Polyline &input, double least)
{
    const std::size_t n = loop.size();
    const std::size_t segments = loop.isPolylineClosed() ? n : n - 1;
    const auto distance = [&](Vector2 p) {
        return input.isPolylineClosed() ? cavctest::cavcDistanceTo(input, p)
                                        : distanceToOpen(input, p);
    };
    for (std::size_t i = 0; i < n; ++i) {
        const double atVertex = distance(loop[i].pos());
        if (atVertex < least)
            return QStringLiteral("vertex %1 at %2").arg(i).arg(atVertex, 0, 'g', 12);
        if (i >= segments)
            continue;
        const double atMid = distance(cavc::segMidpoint(loop[i], loop[(i + 1) % n]));
        if (atMid < least)
            return QStringLiteral("midpoint of segment %1 at %2").arg(i).arg(atMid, 0, 'g', 12);
    }
    return QString();
}

const Polyline &slicingSquare()
{
    static const Polyline square =
        cavcPolyline({{0, 0, 0}, {100, 0, 0}, {100, 100, 0}, {0, 100, 0}}, true);
    return square;
}

} // namespace

class TestCavcOffsetSlicing : public QObject
{
    Q_OBJECT

private slots:
    void oneVertexRawOffset();
    void counterClockwiseSquare();
    void clockwiseSquareGrows_data();
    void clockwiseSquareGrows();
    void openPolylines();
    void noCutPoint();
    void circleHits_data();
    void circleHits();
    void cutPointsOnOneSegment();
    void shortClosedWalk();
    void openInputToClosedSlicing();
    void openInputWithClosedRawOffset();
    void stitch_data();
    void stitch();
    void seededPolygons_data();
    void seededPolygons();
};

void TestCavcOffsetSlicing::oneVertexRawOffset()
{
    const Polyline point = cavcPolyline({{50, 50, 0}}, true);
    QVERIFY(cavc::internal::slicesFromRawOffset(slicingSquare(), point, 1).empty());
    QVERIFY(
        cavc::internal::dualSliceAtIntersectsForOffset(slicingSquare(), point, point, 1).empty());
    const Polyline line = cavcPolyline({{0, 0, 0}, {10, 0, 0}}, false);
    const Polyline openPoint = cavcPolyline({{0, 1, 0}}, false);
    QVERIFY(cavc::internal::dualSliceAtIntersectsForOffset(line, openPoint, openPoint, 1).empty());
    QVERIFY(cavc::internal::stitchOffsetSlicesTogether({}, true, 4, 1e-5).empty());
}

// Inside the counter-clockwise square at 1 the raw offset does not cross itself: the whole of
// it run once around, then closed by the stitch. At 6 it is the square (6,6), (4,6), (4,4),
// (6,4) turned inside out, whose vertex 0 lies 4 from the input.
void TestCavcOffsetSlicing::counterClockwiseSquare()
{
    const Polyline square = cavcPolyline({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}}, true);
    const Polyline raw = cavc::internal::createRawOffsetPline(square, 1);
    const SliceList slices = cavc::internal::slicesFromRawOffset(square, raw, 1);
    QCOMPARE(slices.size(), std::size_t(1));
    QCOMPARE(slices[0].startIndex, std::size_t(18446744073709551615ull));
    QCOMPARE(slices[0].pline.closed, 0);
    QVERIFY2(sameVertexes(slices[0].pline, {{1, 1, 0}, {9, 1, 0}, {9, 9, 0}, {1, 9, 0}, {1, 1, 0}}),
             qPrintable(slicesText(slices)));

    const PlineList loops = cavc::internal::stitchOffsetSlicesTogether(slices, true, 4, 1e-5);
    QCOMPARE(loops.size(), std::size_t(1));
    QCOMPARE(loops[0].closed, 1);
    QVERIFY2(sameVertexes(loops[0], {{1, 1, 0}, {9, 1, 0}, {9, 9, 0}, {1, 9, 0}}),
             qPrintable(slicingText(loops[0])));
    ZEL_COMPARE_NEAR(cavc::getArea(loops[0]), 64);

    const Polyline raw6 = cavc::internal::createRawOffsetPline(square, 6);
    QVERIFY(cavc::internal::slicesFromRawOffset(square, raw6, 6).empty());
    QVERIFY(cavc::internal::dualSliceAtIntersectsForOffset(
                square, raw6, cavc::internal::createRawOffsetPline(square, -6), 6)
                .empty());
}

// The clockwise square grows: four sides moved out by d and four quarter circles of radius d
// about the corners, area −(s² + 4·s·d + π·d²).
void TestCavcOffsetSlicing::clockwiseSquareGrows_data()
{
    QTest::addColumn<double>("base");
    QTest::addColumn<double>("side");
    QTest::addColumn<double>("offset");
    QTest::addColumn<double>("tolerance");
    QTest::newRow("side 10 at 1") << 0.0 << 10.0 << 1.0 << 1e-12;
    QTest::newRow("CAM scale") << 3e7 << 2e5 << 1e4 << 1e-9;
}

void TestCavcOffsetSlicing::clockwiseSquareGrows()
{
    QFETCH(double, base);
    QFETCH(double, side);
    QFETCH(double, offset);
    QFETCH(double, tolerance);
    const double b = base;
    const double s = side;
    const Polyline clockwise =
        cavcPolyline({{b, b, 0}, {b, b + s, 0}, {b + s, b + s, 0}, {b + s, b, 0}}, true);
    const Polyline raw = cavc::internal::createRawOffsetPline(clockwise, offset);
    const SliceList slices = cavc::internal::slicesFromRawOffset(clockwise, raw, offset);
    QCOMPARE(slices.size(), std::size_t(1));
    QCOMPARE(slices[0].pline.size(), std::size_t(9));
    const PlineList loops =
        cavc::internal::stitchOffsetSlicesTogether(slices, true, raw.size(), 1e-5);
    QCOMPARE(loops.size(), std::size_t(1));
    const Polyline &loop = loops[0];
    QCOMPARE(loop.closed, 1);
    QCOMPARE(loop.size(), std::size_t(8));
    int arcs = 0;
    for (const PlineVertex &v : loop.vertexes()) {
        if (v.bulgeIsZero())
            continue;
        ++arcs;
        ZEL_COMPARE_NEAR(v.bulge, -SlicingQuarter);
    }
    QCOMPARE(arcs, 4);
    const double d = offset;
    ZEL_COMPARE_NEAR_TOL(cavc::getArea(loop), -(s * s + 4 * s * d + cavc::utils::pi * d * d),
                         tolerance);
}

// The open L (0,0), (10,0), (10,10) at 1: the raw offset (0,1), (9,1), (9,10) touches the end
// circle about (10,10) at its last vertex (t = 1 on segment 1, taken) and the one about (0,0)
// at its first (t = 0, not taken). The dual at −1 lies 2 away. The leading slice runs to the
// one cut point; the walk from there is the last vertex alone and is not kept.
void TestCavcOffsetSlicing::openPolylines()
{
    const Polyline ell = cavcPolyline({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}}, false);
    const Polyline raw = cavc::internal::createRawOffsetPline(ell, 1);
    QVERIFY2(sameVertexes(raw, {{0, 1, 0}, {9, 1, 0}, {9, 10, 0}}), qPrintable(slicingText(raw)));
    const Polyline dual = cavc::internal::createRawOffsetPline(ell, -1);
    std::vector<cavc::internal::OffsetCircleHit> hits;
    const cavc::StaticSpatialIndex rawIndex = cavc::createApproxSpatialIndex(raw);
    cavc::internal::offsetCircleIntersectsWithPline(raw, 1, Vector2(0, 0), rawIndex, hits);
    QVERIFY(hits.empty());
    cavc::internal::offsetCircleIntersectsWithPline(raw, 1, Vector2(10, 10), rawIndex, hits);
    QCOMPARE(hits.size(), std::size_t(1));
    QCOMPARE(hits[0].first, std::size_t(1));
    QCOMPARE(hits[0].second, Vector2(9, 10));

    const SliceList slices = cavc::internal::dualSliceAtIntersectsForOffset(ell, raw, dual, 1);
    QVERIFY2(slices.size() == 1, qPrintable(slicesText(slices)));
    QCOMPARE(slices[0].startIndex, std::size_t(0));
    QVERIFY2(sameVertexes(slices[0].pline, {{0, 1, 0}, {9, 1, 0}, {9, 10, 0}}),
             qPrintable(slicesText(slices)));
    const PlineList stitched = cavc::internal::stitchOffsetSlicesTogether(slices, false, 2, 1e-5);
    QCOMPARE(stitched.size(), std::size_t(1));
    QCOMPARE(stitched[0].closed, 0);
    QVERIFY(sameVertexes(stitched[0], {{0, 1, 0}, {9, 1, 0}, {9, 10, 0}}));

    // The line (0,0) → (10,0): its raw offset (0,1) → (10,1) meets the circle about (10,0) at
    // t = 1 and the one about (0,0) at t = 0; the lookup holds {0: (10,1)}.
    const Polyline line = cavcPolyline({{0, 0, 0}, {10, 0, 0}}, false);
    const Polyline lineRaw = cavc::internal::createRawOffsetPline(line, 1);
    hits.clear();
    const cavc::StaticSpatialIndex lineIndex = cavc::createApproxSpatialIndex(lineRaw);
    cavc::internal::offsetCircleIntersectsWithPline(lineRaw, 1, Vector2(0, 0), lineIndex, hits);
    cavc::internal::offsetCircleIntersectsWithPline(lineRaw, 1, Vector2(10, 0), lineIndex, hits);
    QCOMPARE(hits.size(), std::size_t(1));
    QCOMPARE(hits[0].first, std::size_t(0));
    QCOMPARE(hits[0].second, Vector2(10, 1));
    const SliceList lineSlices = cavc::internal::dualSliceAtIntersectsForOffset(
        line, lineRaw, cavc::internal::createRawOffsetPline(line, -1), 1);
    QVERIFY2(lineSlices.size() == 1, qPrintable(slicesText(lineSlices)));
    QCOMPARE(lineSlices[0].startIndex, std::size_t(0));
    QVERIFY2(sameVertexes(lineSlices[0].pline, {{0, 1, 0}, {10, 1, 0}}),
             qPrintable(slicesText(lineSlices)));
}

// Without any cut point the slice is the raw offset: for a closed input run once around (vertex
// 0 repeated with bulge 0), for an open one unchanged.
void TestCavcOffsetSlicing::noCutPoint()
{
    const Polyline square = cavcPolyline({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}}, true);
    const Polyline raw = cavc::internal::createRawOffsetPline(square, 1);
    const SliceList closedSlices = cavc::internal::dualSliceAtIntersectsForOffset(
        square, raw, cavc::internal::createRawOffsetPline(square, -1), 1);
    QVERIFY2(closedSlices.size() == 1, qPrintable(slicesText(closedSlices)));
    QCOMPARE(closedSlices[0].startIndex, cavc::internal::WholeRawOffsetSlice);
    QCOMPARE(closedSlices[0].pline.closed, 0);
    QVERIFY(sameVertexes(closedSlices[0].pline,
                         {{1, 1, 0}, {9, 1, 0}, {9, 9, 0}, {1, 9, 0}, {1, 1, 0}}));

    // A hand-made raw offset of the line (0,0) → (10,0) that stops 1 short of either end
    // circle: it touches their tangent lines at t = −1/8 and 9/8.
    const Polyline line = cavcPolyline({{0, 0, 0}, {10, 0, 0}}, false);
    const Polyline shortRaw = cavcPolyline({{1, 1, 0}, {9, 1, 0}}, false);
    const SliceList openSlices = cavc::internal::dualSliceAtIntersectsForOffset(
        line, shortRaw, cavc::internal::createRawOffsetPline(line, -1), 1);
    QVERIFY2(openSlices.size() == 1, qPrintable(slicesText(openSlices)));
    QCOMPARE(openSlices[0].startIndex, cavc::internal::WholeRawOffsetSlice);
    QVERIFY2(sameVertexes(openSlices[0].pline, {{1, 1, 0}, {9, 1, 0}}),
             qPrintable(slicesText(openSlices)));
    // Nearer than the offset to the input: nothing.
    const Polyline nearRaw = cavcPolyline({{1, 0.5, 0}, {9, 0.5, 0}}, false);
    QVERIFY(cavc::internal::dualSliceAtIntersectsForOffset(line, nearRaw, Polyline(), 1).empty());
}

// Hits of the circle of radius |offset| about a centre with the segments of a polyline read as
// open: expected points in the order found, within 1e-12.
void TestCavcOffsetSlicing::circleHits_data()
{
    QTest::addColumn<Polyline>("pline");
    QTest::addColumn<double>("offset");
    QTest::addColumn<Vector2>("center");
    QTest::addColumn<QVector<int>>("segments");
    QTest::addColumn<QVector<Vector2>>("points");

    const Polyline line = cavcPolyline({{0, 0, 0}, {10, 0, 0}}, false);
    // About (−1,0) the line meets the circle at x = 0 (t = 0) and x = −2 (t = −0.2).
    QTest::newRow("line, t = 0") << line << 1.0 << Vector2(-1, 0) << QVector<int>()
                                 << QVector<Vector2>();
    // About (11,0): x = 10 (t = 1) and x = 12 (t = 1.2); a negative offset has the same radius.
    QTest::newRow("line, t = 1") << line << -1.0 << Vector2(11, 0) << QVector<int>{0}
                                 << QVector<Vector2>{Vector2(10, 0)};
    QTest::newRow("line, beside") << line << 1.0 << Vector2(5, 1.5) << QVector<int>()
                                  << QVector<Vector2>();
    // The circle of radius 5 about (13,4) passes through the shared vertex (10,0): y = 0 meets
    // it at x = 10 (t = 1 of segment 0) and x = 16, x = 10 at y = 0 (t = 0 of segment 1, left
    // to segment 0) and y = 8.
    const Polyline ell = cavcPolyline({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}}, false);
    QTest::newRow("shared vertex") << ell << 5.0 << Vector2(13, 4) << QVector<int>{0, 1}
                                   << QVector<Vector2>{Vector2(10, 0), Vector2(10, 8)};
    // The half circle (0,0) → (2,0) of bulge 1 runs below its centre (1,0). The unit circle
    // about (0,−1) meets its circle at (0,0), the arc's start (not taken), and (1,−1); the one
    // about (2,−1) at (2,0), the arc's end (taken), and (1,−1).
    const Polyline arc = cavcPolyline({{0, 0, 1}, {2, 0, 0}}, false);
    QTest::newRow("arc start") << arc << 1.0 << Vector2(0, -1) << QVector<int>{0}
                               << QVector<Vector2>{Vector2(1, -1)};
    QTest::newRow("arc end") << arc << 1.0 << Vector2(2, -1) << QVector<int>{0, 0}
                             << QVector<Vector2>{Vector2(2, 0), Vector2(1, -1)};
    // The circle about (1,1) meets the arc's circle at (0,0) and (2,0) only: the start is not
    // taken, the end is.
    QTest::newRow("arc, above") << arc << std::sqrt(2.0) << Vector2(1, 1) << QVector<int>{0}
                                << QVector<Vector2>{Vector2(2, 0)};
    // A closed square read as open: the closing side (0,10) → (0,0), which the circle about
    // (0,5) crosses, is not read.
    const Polyline square = cavcPolyline({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}}, true);
    QTest::newRow("closing segment")
        << square << 1.0 << Vector2(0, 5) << QVector<int>() << QVector<Vector2>();
}

void TestCavcOffsetSlicing::circleHits()
{
    QFETCH(Polyline, pline);
    QFETCH(double, offset);
    QFETCH(Vector2, center);
    QFETCH(QVector<int>, segments);
    QFETCH(QVector<Vector2>, points);
    std::vector<cavc::internal::OffsetCircleHit> hits;
    hits.emplace_back(7, Vector2(-5, -5)); // appended to, never cleared
    cavc::internal::offsetCircleIntersectsWithPline(pline, offset, center,
                                                    cavc::createApproxSpatialIndex(pline), hits);
    QCOMPARE(hits.front().first, std::size_t(7));
    QCOMPARE(hits.size(), std::size_t(points.size() + 1));
    // The two points of one segment in either order.
    std::vector<cavc::internal::OffsetCircleHit> found(hits.begin() + 1, hits.end());
    for (int k = 0; k < points.size(); ++k) {
        const auto match =
            std::find_if(found.begin(), found.end(), [&](const cavc::internal::OffsetCircleHit &h) {
                return h.first == std::size_t(segments[k]) &&
                       std::fabs(h.second.x - points[k].x) < 1e-12 &&
                       std::fabs(h.second.y - points[k].y) < 1e-12;
            });
        QVERIFY2(match != found.end(), qPrintable(QStringLiteral("(%1, %2) on segment %3")
                                                      .arg(points[k].x)
                                                      .arg(points[k].y)
                                                      .arg(segments[k])));
        found.erase(match);
    }
}

// A hand-made raw offset, the square (10,10), (20,10), (20,20), (10,20), far inside the input
// square of side 100 at an offset of 1; a dual polyline zigzags across its segment 0.
void TestCavcOffsetSlicing::cutPointsOnOneSegment()
{
    const Polyline raw = cavcPolyline({{10, 10, 0}, {20, 10, 0}, {20, 20, 0}, {10, 20, 0}}, true);
    // Crossings at x = 12.5, 13.5 and 14.5: two interior pieces, then the walk from the third
    // once around to the nearest one, the first.
    const Polyline zigzag = cavcPolyline({{12, 5, 0}, {13, 15, 0}, {14, 5, 0}, {15, 15, 0}}, false);
    const SliceList three =
        cavc::internal::dualSliceAtIntersectsForOffset(slicingSquare(), raw, zigzag, 1);
    const QString text = slicesText(three);
    QVERIFY2(three.size() == 3, qPrintable(text));
    for (const OpenPolylineSlice &s : three)
        QCOMPARE(s.startIndex, std::size_t(0));
    QVERIFY2(sameVertexes(three[0].pline, {{12.5, 10, 0}, {13.5, 10, 0}}), qPrintable(text));
    QVERIFY2(sameVertexes(three[1].pline, {{13.5, 10, 0}, {14.5, 10, 0}}), qPrintable(text));
    QVERIFY2(
        sameVertexes(
            three[2].pline,
            {{14.5, 10, 0}, {20, 10, 0}, {20, 20, 0}, {10, 20, 0}, {10, 10, 0}, {12.5, 10, 0}}),
        qPrintable(text));
    // Stitched, they are the square again, closed, with the cut points on its first side.
    const PlineList loops = cavc::internal::stitchOffsetSlicesTogether(three, true, 4, 1e-5);
    QCOMPARE(loops.size(), std::size_t(1));
    QCOMPARE(loops[0].closed, 1);
    QVERIFY2(sameVertexes(loops[0], {{12.5, 10, 0},
                                     {13.5, 10, 0},
                                     {14.5, 10, 0},
                                     {20, 10, 0},
                                     {20, 20, 0},
                                     {10, 20, 0},
                                     {10, 10, 0}}),
             qPrintable(slicingText(loops[0])));
    ZEL_COMPARE_NEAR(cavc::getArea(loops[0]), 100);

    // Crossings at 12.5, 13.5 and 12.5 again: the two equal points give no piece of no length.
    const Polyline cross =
        cavcPolyline({{11.5, 5, 0}, {13.5, 15, 0}, {13.5, 5, 0}, {11.5, 15, 0}}, false);
    const SliceList equal =
        cavc::internal::dualSliceAtIntersectsForOffset(slicingSquare(), raw, cross, 1);
    QVERIFY2(equal.size() == 2, qPrintable(slicesText(equal)));
    QVERIFY2(sameVertexes(equal[0].pline, {{12.5, 10, 0}, {13.5, 10, 0}}),
             qPrintable(slicesText(equal)));
    QCOMPARE(equal[1].pline[0].pos(), Vector2(13.5, 10));
    QCOMPARE(equal[1].pline.lastVertex().pos(), Vector2(12.5, 10));

    // One crossing: the walk comes back to its own segment and ends at that same point.
    const Polyline once = cavcPolyline({{15, 5, 0}, {15, 15, 0}}, false);
    const SliceList around =
        cavc::internal::dualSliceAtIntersectsForOffset(slicingSquare(), raw, once, 1);
    QVERIFY2(around.size() == 1, qPrintable(slicesText(around)));
    QVERIFY(sameVertexes(
        around[0].pline,
        {{15, 10, 0}, {20, 10, 0}, {20, 20, 0}, {10, 20, 0}, {10, 10, 0}, {15, 10, 0}}));

    // An input that the raw offset's side (20,10) → (20,20) crosses at y = 15, its vertexes and
    // cut points all 5 or more from it: the walk is dropped at the crossing, the pieces stay.
    const Polyline spike = cavcPolyline({{18, 15, 0}, {30, 14.9, 0}, {30, 15.1, 0}}, true);
    const SliceList crossed = cavc::internal::dualSliceAtIntersectsForOffset(spike, raw, zigzag, 1);
    QVERIFY2(crossed.size() == 2, qPrintable(slicesText(crossed)));
    QVERIFY(sameVertexes(crossed[0].pline, three[0].pline.vertexes()));
    QVERIFY(sameVertexes(crossed[1].pline, three[1].pline.vertexes()));

    // A piece that comes within the offset of the input is not kept: the input's side y = 100
    // moved down to y = 10.5 passes 0.5 above segment 0, so every piece and walk there fails.
    const Polyline low = cavcPolyline({{0, 0, 0}, {100, 0, 0}, {100, 10.5, 0}, {0, 10.5, 0}}, true);
    QVERIFY(cavc::internal::dualSliceAtIntersectsForOffset(low, raw, zigzag, 1).empty());
}

// A raw offset with a loop 0.0068 long cut off where segment 2 crosses segment 0 at (20,10):
// slicesFromRawOffset drops the walk round the small loop, the dual form keeps it.
void TestCavcOffsetSlicing::shortClosedWalk()
{
    const Polyline raw =
        cavcPolyline({{10, 10, 0}, {20.002, 10, 0}, {20, 10.002, 0}, {20, 5, 0}, {10, 5, 0}}, true);
    std::vector<cavc::PlineIntersect> crossings;
    cavc::allSelfIntersects(raw, crossings, cavc::createApproxSpatialIndex(raw));
    QCOMPARE(crossings.size(), std::size_t(1));

    const std::vector<PlineVertex> big = {
        {20, 10, 0}, {20, 5, 0}, {10, 5, 0}, {10, 10, 0}, {20, 10, 0}};
    const std::vector<PlineVertex> small = {
        {20, 10, 0}, {20.002, 10, 0}, {20, 10.002, 0}, {20, 10, 0}};
    const SliceList closedForm = cavc::internal::slicesFromRawOffset(slicingSquare(), raw, 1);
    QVERIFY2(closedForm.size() == 1, qPrintable(slicesText(closedForm)));
    QCOMPARE(closedForm[0].startIndex, std::size_t(2));
    QVERIFY2(sameVertexes(closedForm[0].pline, big), qPrintable(slicesText(closedForm)));

    const SliceList dualForm =
        cavc::internal::dualSliceAtIntersectsForOffset(slicingSquare(), raw, Polyline(), 1);
    QVERIFY2(dualForm.size() == 2, qPrintable(slicesText(dualForm)));
    QCOMPARE(dualForm[0].startIndex, std::size_t(0));
    QVERIFY2(sameVertexes(dualForm[0].pline, small), qPrintable(slicesText(dualForm)));
    QCOMPARE(dualForm[1].startIndex, std::size_t(2));
    QVERIFY2(sameVertexes(dualForm[1].pline, big), qPrintable(slicesText(dualForm)));

    // At ten times the size the small loop is 0.068 long and kept.
    Polyline larger = raw;
    cavc::scalePolyline(larger, 10);
    Polyline largerInput = slicingSquare();
    cavc::scalePolyline(largerInput, 10);
    QCOMPARE(cavc::internal::slicesFromRawOffset(largerInput, larger, 1).size(), std::size_t(2));
}

// An open input is a caller's fault for slicesFromRawOffset: a debug line with file and line,
// and no slice.
void TestCavcOffsetSlicing::openInputToClosedSlicing()
{
    const Polyline line = cavcPolyline({{0, 0, 0}, {10, 0, 0}}, false);
    const Polyline raw = cavc::internal::createRawOffsetPline(line, 1);
    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression(QStringLiteral(
                             "cavc_polylineoffset\\.cpp:\\d+: use dual slice at intersects for "
                             "open polylines$")));
    QVERIFY(cavc::internal::slicesFromRawOffset(line, raw, 1).empty());
}

// Outside the callers' preconditions: an open input with a closed raw offset, whose only cut
// point lies on the closing segment 3. The scan for the leading slice finds no cut point on
// the segments 0 to 2 and stops at the raw offset's last vertex with the check's debug line,
// reading nothing past it; the walk from the cut point is kept.
void TestCavcOffsetSlicing::openInputWithClosedRawOffset()
{
    const Polyline line = cavcPolyline({{0, 0, 0}, {100, 0, 0}}, false);
    const Polyline raw = cavcPolyline({{10, 10, 0}, {20, 10, 0}, {20, 20, 0}, {10, 20, 0}}, true);
    const Polyline dual = cavcPolyline({{5, 15, 0}, {15, 15, 0}}, false);
    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression(QStringLiteral(
                             "cavc_polylineoffset\\.cpp:\\d+: Bug detected, should never loop "
                             "this many times!$")));
    const SliceList slices = cavc::internal::dualSliceAtIntersectsForOffset(line, raw, dual, 1);
    QVERIFY2(slices.size() == 1, qPrintable(slicesText(slices)));
    QCOMPARE(slices[0].startIndex, std::size_t(3));
    QVERIFY2(sameVertexes(
                 slices[0].pline,
                 {{10, 15, 0}, {10, 10, 0}, {20, 10, 0}, {20, 20, 0}, {10, 20, 0}, {10, 15, 0}}),
             qPrintable(slicesText(slices)));
}

void TestCavcOffsetSlicing::stitch_data()
{
    QTest::addColumn<SliceList>("slices");
    QTest::addColumn<bool>("closedResult");
    QTest::addColumn<quint64>("maxSegmentIndex");
    QTest::addColumn<double>("joinTolerance");
    QTest::addColumn<PlineList>("expected");

    QTest::newRow("empty") << SliceList() << true << quint64(4) << 1e-5 << PlineList();
    QTest::newRow("one slice, open ends")
        << SliceList{makeSlice(0, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}})} << true << quint64(4) << 1e-5
        << PlineList{cavcPolyline({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, false)};
    // A lone slice closes within the join tolerance.
    QTest::newRow("one slice, ends within the tolerance")
        << SliceList{makeSlice(0, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0.3}, {0.05, 0.05, 0}})} << true
        << quint64(4) << 0.1 << PlineList{cavcPolyline({{0, 0, 0}, {1, 0, 0}, {1, 1, 0.3}}, true)};
    QTest::newRow("one slice, not closed")
        << SliceList{makeSlice(0, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 0, 0}})} << false
        << quint64(4) << 1e-5
        << PlineList{cavcPolyline({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 0, 0}}, false)};
    // B starts 1.5 tolerances from A's end in x and y: the joint is B's first vertex with its
    // bulge; A's end vertex (bulge 0.7) gives way, the vertex before it keeps its bulge.
    QTest::newRow("joined within twice the tolerance")
        << SliceList{makeSlice(0, {{0, 0, 0.2}, {5, 0, 0.7}}),
                     makeSlice(1, {{5.15, 0.15, 0.4}, {5, 5, 0}})}
        << false << quint64(4) << 0.1
        << PlineList{cavcPolyline({{0, 0, 0.2}, {5.15, 0.15, 0.4}, {5, 5, 0}}, false)};
    QTest::newRow("2.5 tolerances apart")
        << SliceList{makeSlice(0, {{0, 0, 0}, {5, 0, 0}}), makeSlice(1, {{5.25, 0, 0}, {5, 5, 0}})}
        << false << quint64(4) << 0.1
        << PlineList{cavcPolyline({{0, 0, 0}, {5, 0, 0}}, false),
                     cavcPolyline({{5.25, 0, 0}, {5, 5, 0}}, false)};
    const SliceList triangle{makeSlice(0, {{0, 0, 0}, {5, 0, 0}}),
                             makeSlice(1, {{5, 0, 0}, {5, 5, 0}}),
                             makeSlice(2, {{5, 5, 0}, {0, 0, 0}})};
    QTest::newRow("back at its start, closed")
        << triangle << true << quint64(3) << 1e-5
        << PlineList{cavcPolyline({{0, 0, 0}, {5, 0, 0}, {5, 5, 0}}, true)};
    QTest::newRow("back at its start, left open")
        << triangle << false << quint64(3) << 1e-5
        << PlineList{cavcPolyline({{0, 0, 0}, {5, 0, 0}, {5, 5, 0}, {0, 0, 0}}, false)};
    // Slices 1 and 2 both start at (5,0) with index 1; slice 1 would close the chain, slice 2
    // does not and is taken.
    QTest::newRow("tie-break") << SliceList{makeSlice(0, {{0, 0, 0}, {5, 0, 0}}),
                                            makeSlice(1, {{5, 0, 0}, {5, 5, 0}, {0, 0, 0}}),
                                            makeSlice(1, {{5, 0, 0}, {8, 3, 0}})}
                               << true << quint64(3) << 1e-5
                               << PlineList{cavcPolyline({{0, 0, 0}, {5, 0, 0}, {8, 3, 0}}, false),
                                            cavcPolyline({{5, 0, 0}, {5, 5, 0}, {0, 0, 0}}, false)};
    // From index 3 of 5, index 4 lies 1 on and index 1 lies 3 on, counted round past 5.
    QTest::newRow("nearest index, counted round")
        << SliceList{makeSlice(3, {{0, 0, 0}, {5, 0, 0}}), makeSlice(1, {{5, 0, 0}, {6, 1, 0}}),
                     makeSlice(4, {{5, 0, 0}, {7, 2, 0}})}
        << true << quint64(5) << 1e-5
        << PlineList{cavcPolyline({{0, 0, 0}, {5, 0, 0}, {7, 2, 0}}, false),
                     cavcPolyline({{5, 0, 0}, {6, 1, 0}}, false)};
    // From index 3 of 5, index 2 lies 4 on, index 0 lies 2 on.
    QTest::newRow("nearest index, behind")
        << SliceList{makeSlice(3, {{0, 0, 0}, {5, 0, 0}}), makeSlice(2, {{5, 0, 0}, {6, 1, 0}}),
                     makeSlice(0, {{5, 0, 0}, {7, 2, 0}})}
        << true << quint64(5) << 1e-5
        << PlineList{cavcPolyline({{0, 0, 0}, {5, 0, 0}, {7, 2, 0}}, false),
                     cavcPolyline({{5, 0, 0}, {6, 1, 0}}, false)};
    QTest::newRow("one-vertex chain dropped")
        << SliceList{makeSlice(0, {{0, 0, 0}}), makeSlice(1, {{10, 10, 0}, {20, 10, 0}})} << true
        << quint64(4) << 1e-5 << PlineList{cavcPolyline({{10, 10, 0}, {20, 10, 0}}, false)};
}

void TestCavcOffsetSlicing::stitch()
{
    QFETCH(SliceList, slices);
    QFETCH(bool, closedResult);
    QFETCH(quint64, maxSegmentIndex);
    QFETCH(double, joinTolerance);
    QFETCH(PlineList, expected);
    const PlineList result = cavc::internal::stitchOffsetSlicesTogether(
        slices, closedResult, std::size_t(maxSegmentIndex), joinTolerance);
    QString text;
    for (const Polyline &p : result)
        text += slicingText(p) + QStringLiteral("; ");
    QVERIFY2(result.size() == expected.size(), qPrintable(text));
    for (std::size_t i = 0; i < expected.size(); ++i) {
        QVERIFY2(result[i].closed == expected[i].closed, qPrintable(text));
        QVERIFY2(result[i].vertexes() == expected[i].vertexes(), qPrintable(text));
    }
}

void TestCavcOffsetSlicing::seededPolygons_data()
{
    QTest::addColumn<quint32>("seed");
    for (const quint32 seed : cavctest::cavcSeeds())
        QTest::addRow("seed %u", seed) << seed;
}

// Seeded simple polygons of lines and arcs, both orientations, at scale 1 and near 3·10^7,
// offset inward by 0.01 to 0.3 of the inradius: raw offset, slicing, stitch. Where the raw
// offset (and the input) does not cross itself the loops are parallelOffset's; elsewhere every
// loop's vertexes and segment midpoints lie the offset (less the point test's 1e-4) from the input,
// and so do those of the dual form, and of the input opened at vertex 0 with the dual raw offset at
// −d (which may keep nothing: near 3·10^7 a nearly tangent join of the raw offset can lie more than
// 1e-4 nearer than d).
void TestCavcOffsetSlicing::seededPolygons()
{
    QFETCH(quint32, seed);
    QRandomGenerator random(seed);
    int plain = 0;
    int crossing = 0;
    for (int trial = 0; trial < 40; ++trial) {
        const bool ccw = trial % 2 == 0;
        const bool cam = trial % 4 >= 2;
        const double size = cam ? 1e5 : 1.0;
        Polyline input = cavctest::cavcRandomStar(random, 5 + random.bounded(30), size, ccw);
        const double inradius = cavctest::cavcDistanceTo(input, Vector2(0, 0));
        cavc::translatePolyline(input, cam ? Vector2(3e7, 3e7) : Vector2(0, 0));
        const double d = inradius * cavctest::cavcUniform(random, 0.01, 0.3);
        // Where the star's centre lies next to its outline the offset comes down to the point
        // test's 1e-4 and the segment intersections' tolerances: passed over.
        if (d < 1e-3 * size)
            continue;
        const QString where =
            QStringLiteral("seed %1 trial %2 offset %3: ").arg(seed).arg(trial).arg(d, 0, 'g', 17) +
            slicingText(input);
        // Near 3·10^7 the arcs' centres keep 10^-9 of the coordinates.
        const double least = d - (cam ? 1e-9 * 3e7 : 1e-4);

        const Polyline raw = cavc::internal::createRawOffsetPline(input, d);
        std::vector<cavc::PlineIntersect> crossings;
        cavc::allSelfIntersects(raw, crossings, cavc::createApproxSpatialIndex(raw));
        const SliceList slices = cavc::internal::slicesFromRawOffset(input, raw, d);
        const PlineList loops =
            cavc::internal::stitchOffsetSlicesTogether(slices, true, raw.size(), 1e-5);
        const PlineList reference = cavc::parallelOffset(input, d);
        // Moved near 3·10^7 some inputs meet themselves by rounding where two segments join,
        // and parallelOffset offsets them cut at those points.
        std::vector<cavc::PlineIntersect> inputCrossings;
        cavc::allSelfIntersects(input, inputCrossings, cavc::createApproxSpatialIndex(input));
        if (crossings.empty() && inputCrossings.empty()) {
            ++plain;
            // One loop, or none where vertex 0 of the raw offset fails the point test (a star
            // whose vertexes all lie on one side of its centre may be thinner than 2d).
            QVERIFY2(loops.size() == reference.size() && loops.size() <= 1,
                     qPrintable(QStringLiteral("%1 loops, parallelOffset %2; ")
                                    .arg(loops.size())
                                    .arg(reference.size()) +
                                where));
            if (loops.size() == 1) {
                Polyline closedReference = reference[0];
                closedReference.closed = 1;
                QCOMPARE(loops[0].closed, 1);
                QVERIFY2(sameLoop(loops[0], closedReference),
                         qPrintable(slicingText(loops[0]) + QStringLiteral(" against ") +
                                    slicingText(closedReference) + QStringLiteral("; ") + where));
                ZEL_COMPARE_NEAR_TOL(cavc::getArea(loops[0]), cavc::getArea(closedReference),
                                     cam ? 1e-8 : 1e-12);
            }
        } else {
            ++crossing;
            for (const Polyline &loop : loops) {
                QVERIFY2(loop.size() >= 2, qPrintable(where));
                const QString close = tooClose(loop, input, least);
                QVERIFY2(close.isEmpty(),
                         qPrintable(close + QStringLiteral(" in ") + slicingText(loop) +
                                    QStringLiteral("; ") + where));
            }
            for (const Polyline &loop : reference) {
                Polyline closedLoop = loop;
                closedLoop.closed = 1;
                const QString close = tooClose(closedLoop, input, least);
                QVERIFY2(close.isEmpty(),
                         qPrintable(QStringLiteral("parallelOffset: ") + close + where));
            }
        }
        for (const Polyline &loop : loops)
            for (const PlineVertex &v : loop.vertexes())
                QVERIFY2(std::isfinite(v.x) && std::isfinite(v.y) &&
                             std::fabs(v.bulge) <= 1 + 1e-12,
                         qPrintable(where));

        // The dual form, closed and opened at vertex 0.
        const Polyline dual = cavc::internal::createRawOffsetPline(input, -d);
        const PlineList dualLoops = cavc::internal::stitchOffsetSlicesTogether(
            cavc::internal::dualSliceAtIntersectsForOffset(input, raw, dual, d), true, raw.size(),
            1e-5);
        for (const Polyline &loop : dualLoops) {
            const QString close = tooClose(loop, input, least);
            QVERIFY2(close.isEmpty(), qPrintable(QStringLiteral("dual form: ") + close + where));
        }
        Polyline open = input;
        open.closed = 0;
        const Polyline openRaw = cavc::internal::createRawOffsetPline(open, d);
        const Polyline openDual = cavc::internal::createRawOffsetPline(open, -d);
        const PlineList openLoops = cavc::internal::stitchOffsetSlicesTogether(
            cavc::internal::dualSliceAtIntersectsForOffset(open, openRaw, openDual, d), false,
            openRaw.size(), 1e-5);
        for (const Polyline &path : openLoops) {
            const QString close = tooClose(path, open, least);
            QVERIFY2(close.isEmpty(),
                     qPrintable(QStringLiteral("open: ") + close + QStringLiteral(" in ") +
                                slicingText(path) + QStringLiteral("; ") + where));
        }
    }
    QVERIFY(plain > 0);
    QVERIFY(crossing > 0);
}

ZEL_TEST(TestCavcOffsetSlicing)
#include "tst_cavcoffsetslicing.moc"
