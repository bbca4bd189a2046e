#include "cavcrandom.h"
#include "cavcrandomstar.h"

#include <cavc/intersects.h>
#include <cavc/plinesegment.h>
#include <cavc/polylinegeometry.h>
#include <cavc/polylineintersects.h>
#include <cavc/polylineoffset.h>
#include <support/nearcompare.h>
#include <support/zeltestregistry.h>

#include <QtTest>
#include <algorithm>
#include <cmath>
#include <vector>

using cavc::PlineVertex;
using cavc::Polyline;
using cavc::Vector2;
using cavctest::cavcPolyline;

namespace
{

constexpr double OffsetPi = cavc::utils::pi;
const double OffsetQuarter = std::tan(OffsetPi / 8.0);

QString offsetPlineText(const Polyline &pline)
{
    QString text = QStringLiteral("closed %1:").arg(pline.closed);
    for (const PlineVertex &v : pline.vertexes())
        text += QStringLiteral(" (%1, %2, %3)")
                    .arg(v.x, 0, 'g', 12)
                    .arg(v.y, 0, 'g', 12)
                    .arg(v.bulge, 0, 'g', 12);
    return text;
}

bool offsetVertexesNear(const Polyline &pline, const std::vector<PlineVertex> &expected,
                        double tolerance)
{
    if (pline.size() != expected.size())
        return false;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        if (std::fabs(pline[i].x - expected[i].x) > tolerance ||
            std::fabs(pline[i].y - expected[i].y) > tolerance ||
            std::fabs(pline[i].bulge - expected[i].bulge) > 1e-9)
            return false;
    }
    return true;
}

Polyline asClosedLoop(Polyline loop)
{
    loop.closed = 1;
    return loop;
}

// A loop all of whose vertexes lie within 10^-6 of size of one another.
bool offsetIsPointLoop(const Polyline &loop, double size)
{
    const cavc::BoundingBox box = cavc::getExtents(loop);
    return box.maxX - box.minX <= 1e-6 * size && box.maxY - box.minY <= 1e-6 * size;
}

} // namespace

class TestCavcPolylineOffset : public QObject
{
    Q_OBJECT

private slots:
    void rawOffsetOfFigures();
    void rawOffsetCollapsedArc();
    void rawOffsetOpenEndsAndSpacing();
    void parallelOffsetOfFigures();
    void parallelOffsetAtCamScale();
    void figureEightOffsetsItsLargerLoop();
    void grownOutlineKeepsItsHole();
    void repeatedVertex();
    void denseContourKeepsOneLoop();
    void sliceTest_data();
    void sliceTest();
    void sliverSliceTest_data();
    void sliverSliceTest();
    void orderedIntersectsMatchPasses();
    void sliceWalksOnFromTheCrossing();
    void randomSimplePolygons_data();
    void randomSimplePolygons();
    void randomSliceTestForms();
    void convexGrowth();
};

void TestCavcPolylineOffset::rawOffsetOfFigures()
{
    using cavc::internal::createRawOffsetPline;
    for (const Polyline &tiny : {Polyline(), cavcPolyline({{1, 1, 0}}, true)}) {
        const Polyline raw = createRawOffsetPline(tiny, 1);
        QCOMPARE(raw.size(), std::size_t(0));
        QCOMPARE(raw.closed, 0);
    }
    const Polyline line = cavcPolyline({{0, 0, 0}, {10, 0, 0}}, false);
    QVERIFY(offsetVertexesNear(createRawOffsetPline(line, 1), {{0, 1, 0}, {10, 1, 0}}, 1e-12));
    QVERIFY(offsetVertexesNear(createRawOffsetPline(line, -1), {{0, -1, 0}, {10, -1, 0}}, 1e-12));

    const Polyline square = cavcPolyline({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}}, true);
    const Polyline inside = createRawOffsetPline(square, 1);
    QCOMPARE(inside.closed, 1);
    QVERIFY2(offsetVertexesNear(inside, {{1, 1, 0}, {9, 1, 0}, {9, 9, 0}, {1, 9, 0}}, 1e-12),
             qPrintable(offsetPlineText(inside)));
    // Outside, each corner is rounded by a quarter turn about it, counter-clockwise.
    const Polyline outside = createRawOffsetPline(square, -1);
    QVERIFY2(offsetVertexesNear(outside,
                                {{0, -1, 0},
                                 {10, -1, OffsetQuarter},
                                 {11, 0, 0},
                                 {11, 10, OffsetQuarter},
                                 {10, 11, 0},
                                 {0, 11, OffsetQuarter},
                                 {-1, 10, 0},
                                 {-1, 0, OffsetQuarter}},
                                1e-12),
             qPrintable(offsetPlineText(outside)));
    QCOMPARE(
        cavc::internal::bulgeForConnection(Vector2(10, 0), Vector2(10, -1), Vector2(11, 0), true),
        OffsetQuarter);
    QCOMPARE(
        cavc::internal::bulgeForConnection(Vector2(10, 0), Vector2(10, -1), Vector2(11, 0), false),
        -OffsetQuarter);
}

// A counter-clockwise half circle of radius 1 between two lines, offset by 1.5 to its inside:
// the arc collapses to the line between its moved ends, joined to both lines by arcs.
void TestCavcPolylineOffset::rawOffsetCollapsedArc()
{
    const Polyline pline = cavcPolyline({{-3, 0, 0}, {-1, 0, 1}, {1, 0, 0}, {3, 0, 0}}, false);
    const std::vector<cavc::internal::PlineOffsetSegment> segs =
        cavc::internal::createUntrimmedOffsetSegments(pline, 1.5);
    QCOMPARE(segs.size(), std::size_t(3));
    QVERIFY(segs[1].arcCollapsed);
    QCOMPARE(segs[1].startVertex, PlineVertex(0.5, 0, 0));
    QCOMPARE(segs[1].endVertex.pos(), Vector2(-0.5, 0));
    const Polyline raw = cavc::internal::createRawOffsetPline(pline, 1.5);
    QVERIFY2(offsetVertexesNear(raw,
                                {{-3, 1.5, 0},
                                 {-1, 1.5, -OffsetQuarter},
                                 {0.5, 0, 0},
                                 {-0.5, 0, -OffsetQuarter},
                                 {1, 1.5, 0},
                                 {3, 1.5, 0}},
                                1e-12),
             qPrintable(offsetPlineText(raw)));
    // Below its radius the arc stays an arc, of radius 0.5, and the turns into and out of it
    // to the outside are rounded by quarter circles of radius 0.5.
    const Polyline raw2 = cavc::internal::createRawOffsetPline(pline, 0.5);
    QVERIFY2(offsetVertexesNear(raw2,
                                {{-3, 0.5, 0},
                                 {-1, 0.5, -OffsetQuarter},
                                 {-0.5, 0, 1},
                                 {0.5, 0, -OffsetQuarter},
                                 {1, 0.5, 0},
                                 {3, 0.5, 0}},
                                1e-12),
             qPrintable(offsetPlineText(raw2)));
    ZEL_COMPARE_NEAR(cavc::getPathLength(raw2), 4 + OffsetPi);
}

// Random open polylines: the raw offset starts where the first offset segment starts, ends
// within 1e-5 of where the last one ends, and holds no two neighbours within 1e-5.
void TestCavcPolylineOffset::rawOffsetOpenEndsAndSpacing()
{
    for (const quint32 seed : cavctest::cavcSeeds()) {
        QRandomGenerator random(seed);
        for (int trial = 0; trial < 60; ++trial) {
            Polyline pline = cavctest::cavcRandomClosed(random, 2 + random.bounded(12), 10.0);
            pline.closed = trial % 2;
            const double offset = cavctest::cavcUniform(random, -3, 3);
            const auto segs = cavc::internal::createUntrimmedOffsetSegments(pline, offset);
            const Polyline raw = cavc::internal::createRawOffsetPline(pline, offset);
            const QString where =
                QStringLiteral("seed %1 trial %2: ").arg(seed).arg(trial) + offsetPlineText(raw);
            for (std::size_t i = 0; i < raw.size(); ++i) {
                QVERIFY2(std::isfinite(raw[i].x) && std::isfinite(raw[i].y) &&
                             std::isfinite(raw[i].bulge),
                         qPrintable(where));
                if (i + 1 < raw.size())
                    QVERIFY2(std::fabs(raw[i].x - raw[i + 1].x) >= 1e-5 ||
                                 std::fabs(raw[i].y - raw[i + 1].y) >= 1e-5,
                             qPrintable(where));
            }
            if (pline.closed || raw.size() == 0)
                continue;
            QCOMPARE(raw[0].pos(), segs.front().startVertex.pos());
            QVERIFY2(std::fabs(raw.lastVertex().x - segs.back().endVertex.x) < 1e-5 &&
                         std::fabs(raw.lastVertex().y - segs.back().endVertex.y) < 1e-5,
                     qPrintable(where));
        }
    }
}

void TestCavcPolylineOffset::parallelOffsetOfFigures()
{
    QVERIFY(cavc::parallelOffset(Polyline(), 1).empty());
    QVERIFY(cavc::parallelOffset(cavcPolyline({{1, 1, 0}}, true), 1).empty());

    const Polyline square = cavcPolyline({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}}, true);
    const std::vector<Polyline> inside = cavc::parallelOffset(square, 1);
    QCOMPARE(inside.size(), std::size_t(1));
    QCOMPARE(inside[0].closed, 0);
    QVERIFY2(offsetVertexesNear(inside[0], {{1, 1, 0}, {9, 1, 0}, {9, 9, 0}, {1, 9, 0}}, 1e-12),
             qPrintable(offsetPlineText(inside[0])));
    // At 6 the raw offset is the square (6,6), (4,6), (4,4), (6,4) turned inside out, 4 from the
    // input: nothing is kept, reversed or not.
    const Polyline raw6 = cavc::internal::createRawOffsetPline(square, 6);
    QVERIFY2(offsetVertexesNear(raw6, {{6, 6, 0}, {4, 6, 0}, {4, 4, 0}, {6, 4, 0}}, 1e-12),
             qPrintable(offsetPlineText(raw6)));
    QVERIFY(cavc::parallelOffset(square, 6).empty());

    // Circles of diameter 3 and 3.5 shrink to radius 0.5 and 0.75.
    const struct {
        double right;
        double innerRight;
    } circles[] = {{3, 2}, {3.5, 2.5}};
    for (const auto &c : circles) {
        const std::vector<Polyline> loops =
            cavc::parallelOffset(cavcPolyline({{0, 0, 1}, {c.right, 0, 1}}, true), 1);
        QCOMPARE(loops.size(), std::size_t(1));
        QCOMPARE(loops[0].closed, 0);
        QVERIFY2(offsetVertexesNear(loops[0], {{1, 0, 1}, {c.innerRight, 0, 1}}, 1e-12),
                 qPrintable(offsetPlineText(loops[0])));
    }

    // Clockwise, the square grows: four sides 1 outside, four quarter arcs about the corners.
    const Polyline clockwise = cavcPolyline({{0, 0, 0}, {0, 10, 0}, {10, 10, 0}, {10, 0, 0}}, true);
    const std::vector<Polyline> grown = cavc::parallelOffset(clockwise, 1);
    QCOMPARE(grown.size(), std::size_t(1));
    const Polyline &loop = grown[0];
    QCOMPARE(loop.closed, 0);
    QCOMPARE(loop.size(), std::size_t(8));
    int arcs = 0;
    for (const PlineVertex &v : loop.vertexes()) {
        if (v.bulgeIsZero())
            continue;
        ++arcs;
        ZEL_COMPARE_NEAR(v.bulge, -OffsetQuarter);
    }
    QCOMPARE(arcs, 4);
    ZEL_COMPARE_NEAR(cavc::getArea(asClosedLoop(loop)), -(140 + OffsetPi));
    ZEL_COMPARE_NEAR(cavc::getPathLength(asClosedLoop(loop)), 40 + 2 * OffsetPi);
    for (const PlineVertex &v : loop.vertexes())
        ZEL_COMPARE_NEAR(cavctest::cavcDistanceTo(clockwise, v.pos()), 1);

    // Open input that does not cross itself: nothing.
    QVERIFY(cavc::parallelOffset(cavcPolyline({{0, 0, 0}, {10, 0, 0}}, false), 1).empty());
}

// Side 2·10^5 at (3·10^7, 3·10^7), kerf 10^4: integer coordinates, exact products.
void TestCavcPolylineOffset::parallelOffsetAtCamScale()
{
    const double b = 3e7;
    const double s = 2e5;
    const Polyline clockwise =
        cavcPolyline({{b, b, 0}, {b, b + s, 0}, {b + s, b + s, 0}, {b + s, b, 0}}, true);
    const std::vector<Polyline> grown = cavc::parallelOffset(clockwise, 1e4);
    QCOMPARE(grown.size(), std::size_t(1));
    QCOMPARE(grown[0].size(), std::size_t(8));
    ZEL_COMPARE_NEAR_TOL(cavc::getArea(asClosedLoop(grown[0])), -(4.8e10 + OffsetPi * 1e8), 1e-9);
    const std::vector<Polyline> shrunk = cavc::parallelOffset(clockwise, -1e4);
    QCOMPARE(shrunk.size(), std::size_t(1));
    ZEL_COMPARE_NEAR_TOL(cavc::getArea(asClosedLoop(shrunk[0])), -(1.8e5 * 1.8e5), 1e-12);
}

// A figure eight is reduced to its loop with more vertexes; on equal counts to the loop
// holding vertex 0; only that loop is offset.
void TestCavcPolylineOffset::figureEightOffsetsItsLargerLoop()
{
    // The diagonals v0 → v1 and v4 → v5 cross at (0,0): a clockwise loop of four vertexes on
    // the right, a counter-clockwise one of two on the left.
    const Polyline eight =
        cavcPolyline({{-2, -1, 0}, {2, 1, 0}, {6, 1, 0}, {6, -1, 0}, {2, -1, 0}, {-2, 1, 0}}, true);
    const Polyline right =
        cavcPolyline({{0, 0, 0}, {2, 1, 0}, {6, 1, 0}, {6, -1, 0}, {2, -1, 0}}, true);
    for (const double d : {0.2, -0.2}) {
        const std::vector<Polyline> fromEight = cavc::parallelOffset(eight, d);
        const std::vector<Polyline> fromRight = cavc::parallelOffset(right, d);
        QCOMPARE(fromEight.size(), std::size_t(1));
        QCOMPARE(fromEight.size(), fromRight.size());
        QCOMPARE(fromEight[0].vertexes(), fromRight[0].vertexes());
    }
    QVERIFY(cavc::getArea(asClosedLoop(cavc::parallelOffset(eight, 0.2)[0])) <
            cavc::getArea(right));

    // Symmetric: the left loop holds vertex 0.
    const Polyline bowTie = cavcPolyline({{-2, -1, 0}, {2, 1, 0}, {2, -1, 0}, {-2, 1, 0}}, true);
    const Polyline left = cavcPolyline({{-2, -1, 0}, {0, 0, 0}, {-2, 1, 0}}, true);
    const std::vector<Polyline> fromBowTie = cavc::parallelOffset(bowTie, -0.1);
    const std::vector<Polyline> fromLeft = cavc::parallelOffset(left, -0.1);
    QCOMPARE(fromBowTie.size(), std::size_t(1));
    QCOMPARE(fromLeft.size(), std::size_t(1));
    QCOMPARE(fromBowTie[0].vertexes(), fromLeft[0].vertexes());
}

// A clockwise C: the square (0,0)–(10,10) round a 6 × 6 pocket (2,2)–(8,8), open to the top
// through a slot 1 wide from x = 4.5 to 5.5. Grown by 1 the slot closes (its walls lie less than
// 2 apart) and the pocket's points farther than 1 from its walls are a hole: the square
// (3,3)–(7,7) with a bump into the slot's foot under the arcs of radius 1 about its corners
// (4.5,8) and (5.5,8), which meet at (5, 8 − √0.75). The bump is
// 2·∫₀^½ (1 − √(1 − u²)) du = 1 − √3/4 − π/6; the outline grows to 100 + 40 + π less the same dip
// where the arcs about (4.5,10) and (5.5,10) meet over the slot's mouth.
void TestCavcPolylineOffset::grownOutlineKeepsItsHole()
{
    const Polyline c = cavcPolyline({{0, 0, 0},
                                     {0, 10, 0},
                                     {4.5, 10, 0},
                                     {4.5, 8, 0},
                                     {2, 8, 0},
                                     {2, 2, 0},
                                     {8, 2, 0},
                                     {8, 8, 0},
                                     {5.5, 8, 0},
                                     {5.5, 10, 0},
                                     {10, 10, 0},
                                     {10, 0, 0}},
                                    true);
    QCOMPARE(cavc::getArea(c), -62.0);
    const double dip = 1 - std::sqrt(3.0) / 4 - OffsetPi / 6;
    const std::vector<Polyline> loops = cavc::parallelOffset(c, 1);
    QCOMPARE(loops.size(), std::size_t(2));
    const Polyline &around = cavc::getArea(asClosedLoop(loops[0])) < 0 ? loops[0] : loops[1];
    const Polyline &hole = &around == &loops[0] ? loops[1] : loops[0];
    ZEL_COMPARE_NEAR(cavc::getArea(asClosedLoop(around)), -(140 + OffsetPi - dip));
    ZEL_COMPARE_NEAR(cavc::getArea(asClosedLoop(hole)), 16 + dip);
    QCOMPARE(cavc::getWindingNumber(asClosedLoop(around), Vector2(5, 5)), -1);
    QCOMPARE(cavc::getWindingNumber(asClosedLoop(hole), Vector2(5, 5)), 1);
    for (const Polyline *loop : {&around, &hole})
        for (const PlineVertex &v : loop->vertexes())
            QVERIFY2(cavctest::cavcDistanceTo(c, v.pos()) >= 1 - 1e-12, qPrintable(offsetPlineText(*loop)));
}

void TestCavcPolylineOffset::repeatedVertex()
{
    const Polyline square = cavcPolyline({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}}, true);
    const Polyline doubled =
        cavcPolyline({{0, 0, 0}, {10, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}}, true);
    for (const double d : {1.0, -1.0, 2.5}) {
        const std::vector<Polyline> plain = cavc::parallelOffset(square, d);
        const std::vector<Polyline> repeated = cavc::parallelOffset(doubled, d);
        QCOMPARE(repeated.size(), plain.size());
        for (std::size_t i = 0; i < plain.size(); ++i) {
            QVERIFY2(offsetVertexesNear(repeated[i], plain[i].vertexes(), 1e-12),
                     qPrintable(offsetPlineText(repeated[i])));
        }
    }
}

// A simple contour of 10,000 vertexes on a circle of radius 100, each moved by up to a tenth of
// its segment (0.063) and offset by 1 to its inside. The raw offset cut at its crossings gave
// small inverted loops whose vertexes lie within 0.1 % of the offset from the input (passing
// the fractions) and a second copy of the whole loop that passed the 0.85 of a slice of over
// 64 vertexes while coming 0.11 closer than the offset: the kerf path cut into the part.
void TestCavcPolylineOffset::denseContourKeepsOneLoop()
{
    QRandomGenerator random(10000);
    const int n = 10000;
    Polyline contour;
    contour.closed = 1;
    for (int i = 0; i < n; ++i) {
        const double a = 2 * OffsetPi * (i + 0.3 * cavctest::cavcUniform(random, -0.3, 0.3)) / n;
        const double r = 100 * (1 + 2 * cavctest::cavcUniform(random, -0.3, 0.3) / n);
        contour.addVertex(r * std::cos(a), r * std::sin(a), 0);
    }
    // One loop keeps the area; what else is kept are slivers of 3 vertexes at the offset,
    // the raw offset's small inverted loops (the slice test measures distance, not
    // orientation): left as they are, and bounded here so that a change shows.
    const std::vector<Polyline> loops = cavc::parallelOffset(contour, 1);
    std::size_t whole = 0;
    for (const Polyline &loop : loops) {
        for (std::size_t i = 0; i < loop.size(); ++i) {
            QVERIFY2(cavctest::cavcDistanceTo(contour, loop[i].pos()) >= 1 - 1e-4,
                     qPrintable(QString::number(i)));
            QVERIFY(cavctest::cavcDistanceTo(contour,
                                     cavc::segMidpoint(loop[i], loop[(i + 1) % loop.size()])) >=
                    1 - 1e-4);
        }
        const double area = cavc::getArea(asClosedLoop(loop));
        if (loop.size() > 3) {
            ++whole;
            ZEL_COMPARE_NEAR_TOL(area, OffsetPi * 99 * 99, 1e-3);
        } else {
            QVERIFY2(std::fabs(area) < 1e-6, qPrintable(QString::number(area)));
        }
    }
    QCOMPARE(whole, std::size_t(1));
    QVERIFY(loops.size() <= 20);
}

// A slice near the square (0,0)–(100,0)–(100,100)–(0,100) at an offset of 10: its vertexes on
// y = 50 but one at `nearest` above the bottom side. Just below and just above the fraction of
// the offset each band of vertex counts allows, short of and at the offset, and a negative
// offset that keeps all.
void TestCavcPolylineOffset::sliceTest_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<double>("nearest");
    QTest::addColumn<double>("offset");
    QTest::addColumn<bool>("keep");

    const struct {
        int count;
        double factor;
    } bands[] = {{3, 0.999}, {8, 0.999}, {9, 0.95}, {32, 0.95},
                 {33, 0.9},  {64, 0.9},  {65, 0.9}, {200, 0.9}};
    for (const auto &band : bands) {
        const double threshold = band.factor * 10;
        QTest::newRow(qPrintable(QStringLiteral("%1 below").arg(band.count)))
            << band.count << threshold * (1 - 1e-9) << 10.0 << false;
        // Past the fraction, but nearer than the offset less 1e-4: the loop would cut into the
        // part.
        QTest::newRow(qPrintable(QStringLiteral("%1 above").arg(band.count)))
            << band.count << threshold * (1 + 1e-9) << 10.0 << false;
        QTest::newRow(qPrintable(QStringLiteral("%1 just short of the offset").arg(band.count)))
            << band.count << 10 - 1.5e-4 << 10.0 << false;
        QTest::newRow(qPrintable(QStringLiteral("%1 at the offset").arg(band.count)))
            << band.count << 10.0 << 10.0 << true;
    }
    QTest::newRow("negative offset") << 5 << 0.5 << -10.0 << true;
    QTest::newRow("negative offset, on the input") << 5 << 0.0 << -10.0 << true;
    QTest::newRow("two vertexes") << 2 << 40.0 << 10.0 << false;
    QTest::newRow("two vertexes, negative") << 2 << 40.0 << -10.0 << false;
}

void TestCavcPolylineOffset::sliceTest()
{
    QFETCH(int, count);
    QFETCH(double, nearest);
    QFETCH(double, offset);
    QFETCH(bool, keep);
    const Polyline input = cavcPolyline({{0, 0, 0}, {100, 0, 0}, {100, 100, 0}, {0, 100, 0}}, true);
    cavc::internal::OpenPolylineSlice slice;
    for (int i = 0; i < count; ++i)
        slice.pline.addVertex(40 + 20.0 * i / count, 50, 0);
    slice.pline[count / 2].y = nearest;
    QCOMPARE(cavc::internal::check_slice(slice, input, offset), keep);
    QCOMPARE(cavc::internal::check_slice_allPairs(slice, input, offset), keep);
}

// A triangle `size` across above the bottom side of the square (0,0)–(100,0)–(100,100)–(0,100)
// at an offset of 10, its lowest vertexes `depth` below y = 10. Its points may lie 1e-4 nearer
// than the offset, but no more than a hundredth of its extent: a sliver a few 1e-5 across,
// wholly inside the offset, is no loop at the offset.
void TestCavcPolylineOffset::sliverSliceTest_data()
{
    QTest::addColumn<double>("size");
    QTest::addColumn<double>("depth");
    QTest::addColumn<bool>("keep");
    QTest::newRow("sliver 2e-5 across, 1e-5 inside") << 2e-5 << 1e-5 << false;
    QTest::newRow("sliver 2e-4 across, 4e-5 inside") << 2e-4 << 4e-5 << false;
    QTest::newRow("sliver 2e-5 across, at the offset") << 2e-5 << 0.0 << true;
    QTest::newRow("sliver 2e-5 across, 1e-7 inside") << 2e-5 << 1e-7 << true;
    QTest::newRow("triangle 1 across, 5e-5 inside") << 1.0 << 5e-5 << true;
    QTest::newRow("triangle 1 across, 2e-4 inside") << 1.0 << 2e-4 << false;
}

void TestCavcPolylineOffset::sliverSliceTest()
{
    QFETCH(double, size);
    QFETCH(double, depth);
    QFETCH(bool, keep);
    const Polyline input = cavcPolyline({{0, 0, 0}, {100, 0, 0}, {100, 100, 0}, {0, 100, 0}}, true);
    cavc::internal::OpenPolylineSlice slice;
    slice.pline.addVertex(50, 10 - depth, 0);
    slice.pline.addVertex(50 + size, 10 - depth, 0);
    slice.pline.addVertex(50 + size / 2, 10 + size, 0);
    QCOMPARE(cavc::internal::check_slice(slice, input, 10), keep);
    QCOMPARE(cavc::internal::check_slice_allPairs(slice, input, 10), keep);
}

// The stable sort orders intersections as the bubble passes do.
void TestCavcPolylineOffset::orderedIntersectsMatchPasses()
{
    for (const quint32 seed : cavctest::cavcSeeds()) {
        QRandomGenerator random(seed);
        for (int trial = 0; trial < 30; ++trial) {
            const Polyline pline = cavctest::cavcRandomClosed(random, 4 + random.bounded(30), 1.0);
            std::vector<cavc::PlineIntersect> crossings;
            cavc::allSelfIntersects(pline, crossings, cavc::createApproxSpatialIndex(pline));
            const auto sorted = cavc::internal::orderedIntersects(crossings, pline);
            const auto passes = cavc::internal::orderedIntersectsByPasses(crossings, pline);
            QCOMPARE(sorted.size(), passes.size());
            for (std::size_t i = 0; i < sorted.size(); ++i) {
                QVERIFY(sorted[i].segIndex1 <= sorted[i].segIndex2);
                QCOMPARE(sorted[i].segIndex1, passes[i].segIndex1);
                QCOMPARE(sorted[i].segIndex2, passes[i].segIndex2);
                QCOMPARE(sorted[i].point, passes[i].point);
            }
        }
    }
}

// The walk from vertex 0 of a ring of lines that crosses itself four times: segment 0,
// (10,0) → (0,0), crosses segment 2, (8,−3) → (8,5), at (8,0); segment 2 is also crossed by
// segment 4, (11,−2) → (6,−2), at (8,−2), nearer its start than (8,0). Across onto segment 2 at
// (8,0), the walk goes on upwards to (8,5), then along segment 3 to its crossing with the closing
// segment at (10,1/3), and closes along it to (10,0): it does not turn back down segment 2 to
// (8,−2).
void TestCavcPolylineOffset::sliceWalksOnFromTheCrossing()
{
    const Polyline ring = cavcPolyline({{10, 0, 0},
                                        {0, 0, 0},
                                        {8, -3, 0},
                                        {8, 5, 0},
                                        {11, -2, 0},
                                        {6, -2, 0},
                                        {6, -5, 0},
                                        {14, -5, 0},
                                        {14, 3, 0},
                                        {10, 3, 0}},
                                       true);
    std::vector<cavc::PlineIntersect> crossings;
    cavc::allSelfIntersects(ring, crossings, cavc::createApproxSpatialIndex(ring));
    const auto list = cavc::internal::orderedIntersects(crossings, ring);
    QCOMPARE(list.size(), std::size_t(4));
    const std::size_t pairs[4][2] = {{0, 2}, {1, 5}, {2, 4}, {3, 9}};
    for (std::size_t i = 0; i < 4; ++i) {
        QCOMPARE(list[i].segIndex1, pairs[i][0]);
        QCOMPARE(list[i].segIndex2, pairs[i][1]);
    }
    const cavc::internal::OpenPolylineSlice slice =
        cavc::internal::makeSlice(0, 0, list, ring, false);
    // Vertex 0 twice: once as the walk's start, once as the head of segment 0 up to (8,0).
    QVERIFY2(offsetVertexesNear(slice.pline,
                                {{10, 0, 0}, {10, 0, 0}, {8, 0, 0}, {8, 5, 0}, {10, 1.0 / 3, 0}},
                                1e-12),
             qPrintable(offsetPlineText(slice.pline)));
}

// The seeds below the CI ones each held a wrong result once: seed 20 (trial 15) a loop of three
// coincident vertexes near 3·10^7, seed 672 (trial 19) one 0.08 across there, seed 15 (trial 9)
// one at 10^4 times the size, seed 30 (trial 4) a loop from the reversed raw offset running
// clockwise inside a counter-clockwise input, seed 545 (trial 0) no loop at all, its one loop's
// closing arc having bulged 4.7e-4 towards the input, seeds 246 (trial 6) and 380 (trial 2) no
// loop near 3·10^7 (seed 246's loop has a vertex 1.1e-4 nearer than the offset). Seeds 48
// (trial 17), 142, 170 (trial 4), 219 (17), 663 (1), 767 (16), 881 (13) and 812 (8) kept a
// second loop of three vertexes 2e-5 to 3e-4 across, touching the first, where three offset
// segments nearly meet; its points lay 1e-5 to 8e-5 inside the offset, within the plain 1e-4;
// seed 822 (trial 4) kept only such a sliver, so that the reversed attempt that finds its loop
// never ran. Seeds 601 (trial 8) and 647 (4) at scale 1, 553 (3) and 980 (7) near 3·10^7 kept no
// loop: their loop's walk, across onto a segment crossed again nearer its start, turned back to
// that crossing and started its loop inside the offset. Seeds 134 (trial 13), 706 (4) and 787 (1)
// kept no loop, and seed 387 (5) moved a vertex by over 1e-6 of the size at 10^4 times it: a
// line's offset crossing the small offset circle of the arc it meets, two points 10^-3 apart,
// was taken for a tangent, whose one point missed the arc, and was joined across inside the
// offset. Seed 1835 (trial 21) moved a vertex by 1.6e-6 of the size at 10^4 times it: a line's
// offset crossing a nearly straight arc's, two points 10^-4 apart at scale 1, was a tangent
// there and two points at 10^4. Seed 2463 (trial 0) moved one by 4.7e-5: a line's offset was
// found to cross the small offset arc that follows it (radius 2·10^-4) 16° outside that arc. Seed 982 (trial 3) near 3·10^7 kept a loop 0.1 nearer than the offset: a star side's
// crossing with its neighbour arc at their shared vertex, computed from squares of the
// coordinates, missed the vertex by 0.35, and the star was taken for one crossing itself.
void TestCavcPolylineOffset::randomSimplePolygons_data()
{
    QTest::addColumn<quint32>("seed");
    for (const quint32 seed : cavctest::cavcSeeds())
        QTest::addRow("seed %u", seed) << seed;
    for (const quint32 seed : {20u, 15u, 30u, 545u, 672u, 246u, 380u, 48u, 142u, 170u, 219u, 663u,
                               767u, 881u, 812u, 822u, 601u, 647u, 553u, 980u, 134u, 706u,
                               787u, 387u, 201u, 982u, 308u, 1835u, 2463u})
        QTest::addRow("fixture seed %u", seed) << seed;
}

// Seeded simple polygons of lines and arcs, both orientations, at scale 1 and near 3·10^7.
void TestCavcPolylineOffset::randomSimplePolygons()
{
    QFETCH(quint32, seed);
    {
        QRandomGenerator random(seed);
        for (int trial = 0; trial < 24; ++trial) {
            const bool ccw = trial % 2 == 0;
            const bool cam = trial % 4 >= 2;
            const double size = cam ? 1e5 : 1.0;
            Polyline input = cavctest::cavcRandomStar(random, 5 + random.bounded(30), size, ccw);
            const Vector2 base = cam ? Vector2(3e7, 3e7) : Vector2(0, 0);
            // The distance of the star's centre from the outline: no more than the inradius.
            // A star whose vertexes all lie on one side of its centre does not hold it, and may
            // be thinner than the offset.
            const double inradius = cavctest::cavcDistanceTo(input, Vector2(0, 0));
            const bool holdsCentre = cavc::getWindingNumber(input, Vector2(0, 0)) != 0;
            cavc::translatePolyline(input, base);
            const double d = inradius * cavctest::cavcUniform(random, 0.01, 0.3);
            const QString where = QStringLiteral("seed %1 trial %2 offset %3: ")
                                      .arg(seed)
                                      .arg(trial)
                                      .arg(d, 0, 'g', 17) +
                                  offsetPlineText(input);

            // A nearly tangent join of the raw offset taken for a crossing cuts off no loop
            // that is a point (every vertex within 10^-6 of the size of one another).
            const std::vector<Polyline> loops = cavc::parallelOffset(input, d);
            for (const Polyline &loop : loops)
                QVERIFY2(!offsetIsPointLoop(loop, size),
                         qPrintable(QStringLiteral("point loop ") + offsetPlineText(loop) +
                                    QStringLiteral("; ") + where));
            QVERIFY2(!loops.empty() || !holdsCentre,
                     qPrintable(QStringLiteral("no loop; ") + where));
            const double inputArea = cavc::getArea(input);
            // The way round is the input's, not the one it was drawn: a star that does not hold
            // its centre may have a side arc that turns it round (seed 201, trial 12: drawn
            // counter-clockwise, clockwise with the arc of its closing side).
            const bool shrinks = inputArea > 0;
            int outer = 0;
            std::vector<std::size_t> holes;
            for (std::size_t k = 0; k < loops.size(); ++k) {
                const Polyline &loop = loops[k];
                const Polyline closedLoop = asClosedLoop(loop);
                QVERIFY2(loop.size() >= 3 && loop.closed == 0, qPrintable(where));
                for (const PlineVertex &v : loop.vertexes())
                    QVERIFY2(std::fabs(v.bulge) <= 1 + 1e-12 && std::isfinite(v.x) &&
                                 std::isfinite(v.y),
                             qPrintable(where));
                // A loop cut from vertex 0 may hold that vertex twice (where the raw offset's
                // first crossing lies on its first segment): not a crossing.
                const Polyline pruned = cavc::pruneSingularities(closedLoop, 1e-5);
                std::vector<cavc::PlineIntersect> found;
                cavc::allSelfIntersects(pruned, found, cavc::createApproxSpatialIndex(pruned));
                // Where a connection arc runs into the next segment, the two are tangent; the
                // computed touching point may lie farther than 1e-5 from the shared vertex (a
                // tangent crossing keeps only half the digits), and is then reported. Records
                // within 1e-4 (near 3·10^7: 1e-9 of the coordinates) of it are that.
                std::vector<cavc::PlineIntersect> crossings;
                for (const cavc::PlineIntersect &x : found) {
                    const std::size_t m = pruned.size();
                    const bool neighbours = (x.segIndex1 + 1) % m == x.segIndex2 ||
                                            (x.segIndex2 + 1) % m == x.segIndex1;
                    const std::size_t shared =
                        (x.segIndex1 + 1) % m == x.segIndex2 ? x.segIndex2 : x.segIndex1;
                    if (neighbours && std::sqrt(cavc::distSquared(x.point, pruned[shared].pos())) <
                                          (cam ? 1e-9 * 3e7 : 1e-4))
                        continue;
                    crossings.push_back(x);
                }
                QString crossingText;
                for (const cavc::PlineIntersect &x : crossings)
                    crossingText +=
                        QStringLiteral(" {%1, %2, (%3, %4)} from vertex %2 by %5")
                            .arg(x.segIndex1)
                            .arg(x.segIndex2)
                            .arg(x.point.x, 0, 'f', 6)
                            .arg(x.point.y, 0, 'f', 6)
                            .arg(std::sqrt(cavc::distSquared(x.point, pruned[x.segIndex2].pos())));
                QVERIFY2(crossings.empty(),
                         qPrintable(QStringLiteral("crosses itself at") + crossingText +
                                    QStringLiteral(" loop ") + offsetPlineText(loop) +
                                    QStringLiteral(" input ") + where));
                for (std::size_t other = k + 1; other < loops.size(); ++other) {
                    cavc::PlineIntersectsResult between;
                    cavc::findIntersects(closedLoop, asClosedLoop(loops[other]),
                                         cavc::createApproxSpatialIndex(closedLoop), between);
                    QVERIFY2(!between.hasIntersects(), qPrintable(where));
                }
                // The slice test as built: no vertex nearer than max(0.9, factor) × d.
                const double factor = loop.size() > 64    ? 0.85
                                      : loop.size() >= 33 ? 0.9
                                      : loop.size() >= 9  ? 0.95
                                                          : 0.999;
                const double least = std::max(0.9, factor) * d;
                // At least the offset less the point test's 1e-4, or, near 3·10^7, less what
                // the arcs' centres keep of the digits there (10^-9 of the coordinates).
                const double closeness = cam ? 1e-9 * 3e7 : 1e-4;
                for (std::size_t i = 0; i < loop.size(); ++i) {
                    const double atVertex = cavctest::cavcDistanceTo(input, loop[i].pos());
                    QVERIFY2(atVertex >= least * (1 - 1e-12),
                             qPrintable(where +
                                        QStringLiteral(" vertex %1 at %2").arg(i).arg(atVertex)));
                    const Vector2 mid = cavc::segMidpoint(loop[i], loop[(i + 1) % loop.size()]);
                    const double atMid = cavctest::cavcDistanceTo(input, mid);
                    QVERIFY2(
                        atMid >= d - closeness && atVertex >= d - closeness,
                        qPrintable(QStringLiteral("loop %1 of %2, %3 vertexes: vertex %4 at %5, "
                                                  "its segment's midpoint at %6; ")
                                       .arg(k)
                                       .arg(loops.size())
                                       .arg(loop.size())
                                       .arg(i)
                                       .arg(atVertex, 0, 'g', 12)
                                       .arg(atMid, 0, 'g', 12) +
                                   where));
                }
                // Shrinking inside a counter-clockwise input, growing around a clockwise one.
                const double loopArea = cavc::getArea(closedLoop);
                if (shrinks) {
                    // Inside, smaller and counter-clockwise as the input, also where it comes
                    // from the reversed raw offset (the second attempt).
                    QVERIFY2(loopArea > 0 && loopArea < inputArea,
                             qPrintable(QStringLiteral("loop %1 of %2: %3 vertexes, area %4; ")
                                            .arg(k)
                                            .arg(loops.size())
                                            .arg(loop.size())
                                            .arg(loopArea, 0, 'g', 12) +
                                        offsetPlineText(loop) + QStringLiteral("; ") + where));
                    QCOMPARE(cavc::getWindingNumber(input, loop[0].pos()), 1);
                } else if (loopArea < 0) {
                    // Clockwise as the input, larger, and around it.
                    ++outer;
                    QVERIFY2(loopArea < inputArea, qPrintable(where));
                    QVERIFY2(std::abs(cavc::getWindingNumber(closedLoop, input[0].pos())) == 1,
                             qPrintable(where));
                } else {
                    // A hole: where a pocket's mouth is narrower than 2d the grown outline closes
                    // over it, and what lies farther than d inside is left out (seed 308, trial
                    // 23). Outside the input, inside the loop around it.
                    holes.push_back(k);
                    QVERIFY2(cavc::getWindingNumber(input, loop[0].pos()) == 0, qPrintable(where));
                }
            }
            if (!shrinks) {
                QVERIFY2(outer == 1, qPrintable(QStringLiteral("%1 loops around the input; ")
                                                    .arg(outer) +
                                                where));
                for (const std::size_t hole : holes)
                    for (const Polyline &loop : loops)
                        if (cavc::getArea(asClosedLoop(loop)) < 0)
                            QVERIFY2(std::abs(cavc::getWindingNumber(asClosedLoop(loop),
                                                                     loops[hole][0].pos())) == 1,
                                     qPrintable(where));
            }

            // Moved and scaled inputs give moved and scaled loops (within 10^-6 of the size: the
            // nearly tangent joins keep only part of the digits); no point loops there either.
            if (!cam) {
                Polyline moved = input;
                cavc::translatePolyline(moved, Vector2(123.25, -77.5));
                const std::vector<Polyline> movedLoops = cavc::parallelOffset(moved, d);
                QVERIFY2(movedLoops.size() == loops.size(), qPrintable(where));
                Polyline scaled = input;
                cavc::scalePolyline(scaled, 1e4);
                const std::vector<Polyline> scaledLoops = cavc::parallelOffset(scaled, d * 1e4);
                for (const Polyline &loop : scaledLoops)
                    QVERIFY2(!offsetIsPointLoop(loop, 1e4),
                             qPrintable(QStringLiteral("point loop at 10^4 times the size ") +
                                        offsetPlineText(loop) + QStringLiteral("; ") + where));
                QVERIFY2(scaledLoops.size() == loops.size(),
                         qPrintable(where + QStringLiteral(" scaled: %1 loops, %2 at scale 1")
                                                .arg(scaledLoops.size())
                                                .arg(loops.size())));
                for (std::size_t k = 0; k < loops.size(); ++k) {
                    QVERIFY2(movedLoops[k].size() == loops[k].size(), qPrintable(where));
                    for (std::size_t i = 0; i < loops[k].size(); ++i)
                        QVERIFY2(std::fabs(movedLoops[k][i].x - 123.25 - loops[k][i].x) < 1e-6 &&
                                     std::fabs(movedLoops[k][i].y + 77.5 - loops[k][i].y) < 1e-6,
                                 qPrintable(where));
                    // The joins merge points within 1e-5 at either scale, a relative 10^-5 at
                    // scale 1 and 10^-9 at 10^4: a vertex merged at one may stay at the other.
                    // The loop then keeps its area.
                    if (scaledLoops[k].size() != loops[k].size()) {
                        ZEL_COMPARE_NEAR_TOL(cavc::getArea(asClosedLoop(scaledLoops[k])) / 1e8,
                                             cavc::getArea(asClosedLoop(loops[k])), 1e-6);
                        continue;
                    }
                    for (std::size_t i = 0; i < loops[k].size(); ++i) {
                        QVERIFY2(std::fabs(scaledLoops[k][i].x / 1e4 - loops[k][i].x) < 1e-6 &&
                                     std::fabs(scaledLoops[k][i].y / 1e4 - loops[k][i].y) < 1e-6,
                                 qPrintable(where));
                    }
                }
            }
        }
    }
}

// On seeded polygons the slice test through the input's index keeps what the comparison of
// every slice vertex with every input segment keeps, slice by slice of the raw offsets.
void TestCavcPolylineOffset::randomSliceTestForms()
{
    int slices = 0;
    int kept = 0;
    for (const quint32 seed : cavctest::cavcSeeds()) {
        QRandomGenerator random(seed);
        for (int trial = 0; trial < 20; ++trial) {
            const Polyline input =
                cavctest::cavcRandomStar(random, 5 + random.bounded(30), 1.0, trial % 2 == 0);
            const double inradius = cavctest::cavcDistanceTo(input, Vector2(0, 0));
            for (const double factor : {0.05, 0.3, 0.9, 1.5, -0.4}) {
                const double d = factor * inradius;
                const Polyline raw = cavc::internal::createRawOffsetPline(input, d);
                if (raw.size() < 2)
                    continue;
                std::vector<cavc::PlineIntersect> crossings;
                cavc::allSelfIntersects(raw, crossings, cavc::createApproxSpatialIndex(raw));
                if (crossings.empty())
                    continue;
                const auto list = cavc::internal::orderedIntersects(crossings, raw);
                std::vector<cavc::internal::OpenPolylineSlice> cut;
                cut.push_back(cavc::internal::makeSlice(0, 0, list, raw, false));
                for (std::uint32_t i = 0; i < list.size(); ++i)
                    cut.push_back(cavc::internal::makeSlice(std::uint32_t(list[i].segIndex1), i,
                                                            list, raw, true));
                for (const auto &slice : cut) {
                    const bool indexed = cavc::internal::check_slice(slice, input, d);
                    QVERIFY2(indexed == cavc::internal::check_slice_allPairs(slice, input, d),
                             qPrintable(QStringLiteral("seed %1 trial %2 factor %3")
                                            .arg(seed)
                                            .arg(trial)
                                            .arg(factor)));
                    ++slices;
                    kept += indexed ? 1 : 0;
                }
            }
        }
    }
    QVERIFY(slices > 100);
    QVERIFY(kept > 10 && kept < slices);
}

// A convex clockwise polygon whose arcs all bulge outward grows by the offset d to the area
// A + perimeter·d + πd² (the sides move out, the corners become sectors of radius d).
void TestCavcPolylineOffset::convexGrowth()
{
    int convexSeen = 0;
    for (const quint32 seed : cavctest::cavcSeeds()) {
        QRandomGenerator random(seed);
        for (int trial = 0; trial < 60; ++trial) {
            const bool cam = trial % 2 == 1;
            const double size = cam ? 1e5 : 1.0;
            const int n = 3 + random.bounded(6);
            std::vector<double> angles;
            for (int i = 0; i < n; ++i)
                angles.push_back(cavctest::cavcUniform(random, 0, 2 * OffsetPi));
            std::sort(angles.begin(), angles.end(), std::greater<double>());
            Polyline input;
            input.closed = 1;
            for (const double a : angles) {
                // Clockwise, outward is to the left of travel: a clockwise arc bulges there.
                const double bulge =
                    random.bounded(2) ? -cavctest::cavcUniform(random, 1e-3, 0.2) : 0.0;
                input.addVertex(size * std::cos(a), size * std::sin(a), bulge);
            }
            input = cavc::pruneSingularities(input, 1e-3 * size);
            if (input.size() < 3)
                continue;
            // Convex: at every vertex the way on turns clockwise (an outward arc turns the
            // tangent back by half its sweep at each end, which a close neighbour may undo).
            bool convex = true;
            for (std::size_t i = 0; i < input.size(); ++i) {
                const std::size_t before = (i + input.size() - 1) % input.size();
                const std::size_t after = (i + 1) % input.size();
                const Vector2 in = cavc::segTangentVector(input[before], input[i], input[i].pos());
                const Vector2 out = cavc::segTangentVector(input[i], input[after], input[i].pos());
                convex = convex && cavc::perpDot(in, out) < 0;
            }
            if (!convex)
                continue;
            ++convexSeen;
            if (cam)
                cavc::translatePolyline(input, Vector2(3e7, 3e7));
            const double area = cavc::getArea(input);
            if (area >= 0)
                continue; // the vertexes all on one side of the circle: not around it
            const double perimeter = cavc::getPathLength(input);
            const double d = size * cavctest::cavcUniform(random, 0.01, 0.2);
            const std::vector<Polyline> loops = cavc::parallelOffset(input, d);
            const QString where =
                QStringLiteral("seed %1 trial %2: ").arg(seed).arg(trial) + offsetPlineText(input);
            QVERIFY2(loops.size() == 1, qPrintable(where));
            const double expected = -(-area + perimeter * d + OffsetPi * d * d);
            const double grown = cavc::getArea(asClosedLoop(loops[0]));
            // Near 3·10^7 a relative 1e-8, as every seeded area check there: the area's products
            // of coordinates near 3·10^7 keep about 10^-9 of a small loop's area (seed 293,
            // trial 19: 1.8e-9, the loop itself right to 10^-12). At scale 1 the joins merge
            // offset ends within 1e-5, 10^4 times more of the part than at the CAM scale, and an
            // arc whose start is moved so keeps its bulge: a relative 1e-5 (seeds 247, 756 and
            // 809 at scale 1: 3e-8 to 4e-7). The same input at 10^4 times its size, at the
            // origin, keeps the relative 1e-9.
            QVERIFY2(std::fabs(grown - expected) <= (cam ? 1e-8 : 1e-5) * std::fabs(expected),
                     qPrintable(QStringLiteral("area %1, expected %2; ")
                                    .arg(grown, 0, 'g', 17)
                                    .arg(expected, 0, 'g', 17) +
                                where));
            if (!cam) {
                Polyline large = input;
                cavc::scalePolyline(large, 1e4);
                const std::vector<Polyline> largeLoops = cavc::parallelOffset(large, d * 1e4);
                QVERIFY2(largeLoops.size() == 1, qPrintable(where));
                const double largeArea = cavc::getArea(asClosedLoop(largeLoops[0]));
                QVERIFY2(std::fabs(largeArea - expected * 1e8) <= 1e-9 * std::fabs(expected * 1e8),
                         qPrintable(QStringLiteral("at 10^4 times the size, area %1, expected %2; ")
                                        .arg(largeArea, 0, 'g', 17)
                                        .arg(expected * 1e8, 0, 'g', 17) +
                                    where));
            }
        }
    }
    QVERIFY(convexSeen > 20);
}

ZEL_TEST(TestCavcPolylineOffset)
#include "tst_cavcpolylineoffset.moc"
