/*
 * Checks a packed box index against answers worked out independently: a level-by-level Hilbert
 * walk, hand-computed tables and a brute-force overlap scan. Most tests build a vector of boxes,
 * pass it through indexOfBoxes, query the result and compare item numbers, which are positions in
 * that vector. Where the order of hits is not part of the expectation, they are sorted before the
 * comparison. The random tests draw from a generator seeded from a shared list, so a failing seed
 * can be replayed.
 */
#include "cavcrandom.h"

#include <cavc/staticspatialindex.h>
#include <support/zeltestregistry.h>

#include <QtTest>
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

using cavc::StaticSpatialIndex;

namespace
{

struct IndexBox {
    double minX, minY, maxX, maxY;
};

// The Hilbert value by walking the levels one at a time, the quadrant of each seen through the
// turns of the levels above: the plain reference for the index's loop-free form.
std::uint32_t hilbertByLevels(std::uint32_t x, std::uint32_t y)
{
    std::uint32_t d = 0;
    for (std::uint32_t s = 1u << 15; s > 0; s >>= 1) {
        const std::uint32_t rx = (x & s) ? 1 : 0;
        const std::uint32_t ry = (y & s) ? 1 : 0;
        // The largest term is 3 · 2^30, and four-way digits at sixteen levels fill exactly 32
        // bits, so the sum cannot wrap.
        d += s * s * ((3 * rx) ^ ry);
        if (ry == 0) {
            if (rx == 1) {
                // Subtracting from 0xFFFF flips all sixteen bits, including those of levels
                // already handled; that is harmless because later levels read only lower bits.
                x = 0xFFFFu - x;
                y = 0xFFFFu - y;
            }
            std::swap(x, y);
        }
    }
    return d;
}

// The constructor is given the exact number of boxes that will be added, and finish must come
// after the last add and before any query.
StaticSpatialIndex indexOfBoxes(const std::vector<IndexBox> &boxes)
{
    StaticSpatialIndex index(boxes.size());
    for (const IndexBox &b : boxes)
        index.add(b.minX, b.minY, b.maxX, b.maxY);
    index.finish();
    return index;
}

std::vector<std::size_t> queryAll(const StaticSpatialIndex &index, const IndexBox &q)
{
    std::vector<std::size_t> found;
    index.query(q.minX, q.minY, q.maxX, q.maxY, found);
    return found;
}

// Box corners start within size of base, and widths and heights stay below 5 % of size, so a box
// may reach slightly past base + size. The generator is shared with the caller: changing the
// number or order of draws here also changes the queries that follow for the same seed.
std::vector<IndexBox> randomBoxes(QRandomGenerator &random, int count, double base, double size)
{
    std::vector<IndexBox> boxes;
    for (int i = 0; i < count; ++i) {
        const double x = base + size * random.generateDouble();
        const double y = base + size * random.generateDouble();
        const double w = size * 0.05 * random.generateDouble();
        const double h = size * 0.05 * random.generateDouble();
        boxes.push_back({x, y, x + w, y + h});
    }
    return boxes;
}

} // namespace

// Qt Test runs each private slot as a test, and a slot ending in _data supplies the rows for the
// slot of the same name without that ending, so the pairs must be renamed together.
class TestCavcSpatialIndex : public QObject
{
    Q_OBJECT

private slots:
    void levels_data();
    void levels();
    void hilbertValues_data();
    void hilbertValues();
    void hilbertCurveIsContinuous();
    void smallIndexesKeepTheirOrder();
    void randomQueriesMatchBruteForce_data();
    void randomQueriesMatchBruteForce();
    void edgesOutsideAndLines();
    void visitorEndsTheWalk();
    void segmentBoxes();
};

void TestCavcSpatialIndex::levels_data()
{
    QTest::addColumn<int>("items");
    // Level bounds are running ends in the coordinate array, four numbers to a box, with up to 16
    // boxes under one parent. For 17 items: 17 · 4 = 68, two parents bring it to 76, the root to
    // 80, and 80 / 4 = 20 nodes.
    QTest::addColumn<QList<int>>("levelBounds");
    QTest::addColumn<int>("numNodes");

    // Even a single item gets a separate root above it, hence two nodes.
    QTest::newRow("1") << 1 << QList<int>{4, 8} << 2;
    QTest::newRow("16") << 16 << QList<int>{64, 68} << 17;
    QTest::newRow("17") << 17 << QList<int>{68, 76, 80} << 20;
    QTest::newRow("100") << 100 << QList<int>{400, 428, 432} << 108;
    // 257 items: 17 nodes, then 2, then the root.
    QTest::newRow("257") << 257 << QList<int>{1028, 1096, 1104, 1108} << 277;
}

void TestCavcSpatialIndex::levels()
{
    QFETCH(int, items);
    QFETCH(QList<int>, levelBounds);
    QFETCH(int, numNodes);
    StaticSpatialIndex index(items);
    for (int i = 0; i < items; ++i)
        index.add(i, 0, i + 1, 1);
    QVERIFY(!index.isFinished());
    index.finish();
    QVERIFY(index.isFinished());
    // A mismatch here leaves the test function, so the loop below does not read bounds of levels
    // that don't exist.
    QCOMPARE(int(index.levelCount()), levelBounds.size());
    for (int k = 0; k < levelBounds.size(); ++k)
        QCOMPARE(int(index.levelBounds()[k]), levelBounds[k]);
    QCOMPARE(int(index.numNodes()), numNodes);
    // The root holds the extent.
    const double *root = index.boxes() + 4 * (index.numNodes() - 1);
    QCOMPARE(root[0], 0.0);
    QCOMPARE(root[2], double(items));
    QCOMPARE(index.minX(), 0.0);
    QCOMPARE(index.maxX(), double(items));
}

void TestCavcSpatialIndex::hilbertValues_data()
{
    QTest::addColumn<uint>("x");
    QTest::addColumn<uint>("y");
    QTest::addColumn<uint>("value");
    // The first sixteen rows follow the curve through the 4 × 4 corner block. The later ones reach
    // the grid's far corners, where every level gives the same digit: (65535, 0) is digit 3
    // sixteen times, the largest 32-bit value.
    const struct {
        uint x, y, value;
    } cells[] = {{0, 0, 0},
                 {1, 0, 1},
                 {1, 1, 2},
                 {0, 1, 3},
                 {0, 2, 4},
                 {0, 3, 5},
                 {1, 3, 6},
                 {1, 2, 7},
                 {2, 2, 8},
                 {2, 3, 9},
                 {3, 3, 10},
                 {3, 2, 11},
                 {3, 1, 12},
                 {2, 1, 13},
                 {2, 0, 14},
                 {3, 0, 15},
                 {0, 65535, 1431655765u},
                 {65535, 65535, 2863311530u},
                 {65535, 0, 4294967295u},
                 {255, 0, 65535}};
    for (const auto &c : cells)
        QTest::newRow(qPrintable(QStringLiteral("(%1, %2)").arg(c.x).arg(c.y)))
            << c.x << c.y << c.value;
}

void TestCavcSpatialIndex::hilbertValues()
{
    QFETCH(uint, x);
    QFETCH(uint, y);
    QFETCH(uint, value);
    QCOMPARE(uint(StaticSpatialIndex::hilbertXYToIndex(x, y)), value);
    QCOMPARE(uint(hilbertByLevels(x, y)), value);
}

// The lower-left 256 × 256 block takes the values 0 … 65535, consecutive values in
// neighbouring cells; seeded cells all over the grid agree with the walk by levels.
void TestCavcSpatialIndex::hilbertCurveIsContinuous()
{
    // Inverse of the mapping: x is stored at 2v and y at 2v + 1, with −1 marking a value not yet
    // taken.
    std::vector<int> cellOf(65536 * 2, -1);
    for (std::uint32_t x = 0; x < 256; ++x) {
        for (std::uint32_t y = 0; y < 256; ++y) {
            const std::uint32_t v = StaticSpatialIndex::hilbertXYToIndex(x, y);
            // Must precede the lookup, since a larger value would index past the end of cellOf.
            QVERIFY2(v < 65536, qPrintable(QStringLiteral("(%1, %2) → %3").arg(x).arg(y).arg(v)));
            // Catches two cells sharing a value. As 65536 cells get distinct values below 65536,
            // every slot is filled when the loops end, and the next loop meets no −1.
            QCOMPARE(cellOf[2 * v], -1);
            cellOf[2 * v] = int(x);
            cellOf[2 * v + 1] = int(y);
        }
    }
    for (int v = 1; v < 65536; ++v) {
        // The sum of the x and y distances; 1 means the two cells share an edge, while a diagonal
        // step would give 2.
        const int step = std::abs(cellOf[2 * v] - cellOf[2 * v - 2]) +
                         std::abs(cellOf[2 * v + 1] - cellOf[2 * v - 1]);
        QVERIFY2(step == 1, qPrintable(QStringLiteral("values %1 and %2 apart").arg(v - 1).arg(v)));
    }
    for (const quint32 seed : cavctest::cavcSeeds()) {
        QRandomGenerator random(seed);
        for (int i = 0; i < 20000; ++i) {
            const std::uint32_t x = random.bounded(65536);
            const std::uint32_t y = random.bounded(65536);
            QVERIFY2(StaticSpatialIndex::hilbertXYToIndex(x, y) == hilbertByLevels(x, y),
                     qPrintable(QStringLiteral("seed %1: (%2, %3)").arg(seed).arg(x).arg(y)));
        }
    }
}

void TestCavcSpatialIndex::smallIndexesKeepTheirOrder()
{
    // Sixteen boxes scattered against the Hilbert order: a query over everything returns them as
    // added.
    std::vector<IndexBox> boxes;
    for (int i = 0; i < 16; ++i) {
        // 7 and 11 are both coprime to 16, so the x values are all different and so are the y
        // values: box 1 sits at (7, 11), box 2 at (14, 6).
        const double x = (i * 7) % 16;
        const double y = (i * 11) % 16;
        boxes.push_back({x, y, x + 0.5, y + 0.5});
    }
    const StaticSpatialIndex sixteen = indexOfBoxes(boxes);
    std::vector<std::size_t> expected(16);
    for (std::size_t i = 0; i < 16; ++i)
        expected[i] = i;
    QCOMPARE(queryAll(sixteen, {-1, -1, 100, 100}), expected);
    for (std::size_t i = 0; i < 16; ++i)
        QCOMPARE(sixteen.indices()[i], i);

    // One more: sorted, every index once.
    boxes.push_back({3.2, 9.7, 3.4, 9.9});
    const StaticSpatialIndex seventeen = indexOfBoxes(boxes);
    std::vector<std::size_t> found = queryAll(seventeen, {-1, -1, 100, 100});
    // With seventeen items the order of hits is no longer the order of adding, so only the set is
    // compared.
    std::sort(found.begin(), found.end());
    expected.push_back(16);
    QCOMPARE(found, expected);

    const StaticSpatialIndex one = indexOfBoxes({{2, 2, 3, 3}});
    QCOMPARE(queryAll(one, {2.5, 2.5, 2.6, 2.6}), std::vector<std::size_t>{0});
    QCOMPARE(queryAll(one, {3.5, 2.5, 4, 2.6}), std::vector<std::size_t>{});
}

void TestCavcSpatialIndex::randomQueriesMatchBruteForce_data()
{
    QTest::addColumn<int>("items");
    QTest::addColumn<double>("base");
    for (const int items : {1, 16, 17, 1000, 100000}) {
        QTest::newRow(qPrintable(QStringLiteral("%1 at 1").arg(items))) << items << 0.0;
        QTest::newRow(qPrintable(QStringLiteral("%1 at 3e7").arg(items))) << items << 3e7;
    }
}

void TestCavcSpatialIndex::randomQueriesMatchBruteForce()
{
    QFETCH(int, items);
    QFETCH(double, base);
    // The exact comparison is fine because base comes straight from the row's literal. The far
    // rows use coordinates around 3e7, where doubles are much coarser than near zero.
    const double size = base == 0.0 ? 1.0 : 1e6;
    for (const quint32 seed : cavctest::cavcSeeds()) {
        QRandomGenerator random(seed);
        const std::vector<IndexBox> boxes = randomBoxes(random, items, base, size);
        const StaticSpatialIndex index = indexOfBoxes(boxes);
        std::vector<std::size_t> found;
        std::vector<std::size_t> stack;
        // The brute-force scan visits every box for each query: 40 queries over 100000 boxes are
        // already 4 million overlap tests per seed.
        const int queries = items >= 100000 ? 40 : 200;
        for (int q = 0; q < queries; ++q) {
            // Starting as low as −0.1 puts some queries partly or wholly outside the boxes, so
            // empty results are covered too.
            const double x = base + size * cavctest::cavcUniform(random, -0.1, 1.0);
            const double y = base + size * cavctest::cavcUniform(random, -0.1, 1.0);
            // Every fourth query may span up to 30 % of the area and gather many hits; the others
            // stay below 2 %.
            const double extent = size * (q % 4 == 0 ? 0.3 : 0.02) * random.generateDouble();
            const IndexBox query{x, y, x + extent, y + extent};
            // Needed because query appends to the vector; without it, hits of earlier queries
            // would pile up.
            found.clear();
            index.query(query.minX, query.minY, query.maxX, query.maxY, found, stack);
            std::sort(found.begin(), found.end());
            std::vector<std::size_t> expected;
            for (std::size_t i = 0; i < boxes.size(); ++i) {
                const IndexBox &b = boxes[i];
                // Closed intervals: boxes that merely share an edge or a corner count as
                // overlapping, and the index has to agree.
                if (b.minX <= query.maxX && b.minY <= query.maxY && query.minX <= b.maxX &&
                    query.minY <= b.maxY)
                    expected.push_back(i);
            }
            QVERIFY2(found == expected,
                     qPrintable(QStringLiteral("seed %1 query %2: %3 found, %4 expected")
                                    .arg(seed)
                                    .arg(q)
                                    .arg(found.size())
                                    .arg(expected.size())));
        }
    }
}

void TestCavcSpatialIndex::edgesOutsideAndLines()
{
    std::vector<IndexBox> grid;
    // Unit squares, eight to a row and five rows: box 39 covers x 7 to 8 and y 4 to 5.
    for (int i = 0; i < 40; ++i)
        grid.push_back({double(i % 8), double(i / 8), double(i % 8) + 1, double(i / 8) + 1});
    const StaticSpatialIndex index = indexOfBoxes(grid);
    // Touching box 0 along its right edge (and box 1 along its left one).
    std::vector<std::size_t> touching = queryAll(index, {1, 0.2, 1, 0.8});
    std::sort(touching.begin(), touching.end());
    QCOMPARE(touching, (std::vector<std::size_t>{0, 1}));
    // Touching only at box 39's upper right corner.
    QCOMPARE(queryAll(index, {8, 5, 9, 6}), std::vector<std::size_t>{39});
    QCOMPARE(queryAll(index, {8.01, 0, 9, 6}), std::vector<std::size_t>{});
    QCOMPARE(queryAll(index, {-3, -3, -0.5, 10}), std::vector<std::size_t>{});

    // All boxes on one vertical line: every X cell is 0 and the index still answers.
    std::vector<IndexBox> line;
    for (int i = 0; i < 100; ++i)
        line.push_back({5, double(i), 5, double(i) + 0.5});
    const StaticSpatialIndex vertical = indexOfBoxes(line);
    // Box 10 ends at 10.5 and box 13 starts at 13, so both ends are partial overlaps; box 9 ends
    // at 9.5 and stays out.
    std::vector<std::size_t> between = queryAll(vertical, {4, 10.2, 6, 13.1});
    std::sort(between.begin(), between.end());
    QCOMPARE(between, (std::vector<std::size_t>{10, 11, 12, 13}));
    QCOMPARE(queryAll(vertical, {5.1, 0, 6, 100}), std::vector<std::size_t>{});
    std::vector<std::size_t> all = queryAll(vertical, {0, -1, 10, 200});
    QCOMPARE(int(all.size()), 100);

    // Equal boxes, a point each: every one found.
    std::vector<IndexBox> same(50, IndexBox{1, 1, 1, 1});
    QCOMPARE(int(queryAll(indexOfBoxes(same), {1, 1, 1, 1}).size()), 50);
}

void TestCavcSpatialIndex::visitorEndsTheWalk()
{
    std::vector<IndexBox> boxes;
    for (int i = 0; i < 300; ++i)
        boxes.push_back({double(i), 0, double(i) + 1, 1});
    const StaticSpatialIndex index = indexOfBoxes(boxes);
    int calls = 0;
    // The visitor returns true to go on and false to stop. All 300 boxes overlap this query, so
    // exactly three calls show that the third one's false ended the walk at once.
    index.visitQuery(-1, -1, 400, 2, [&](std::size_t) { return ++calls < 3; });
    QCOMPARE(calls, 3);
    // Leftover entries in a caller's stack must not influence the walk; the same stack, as the
    // stopped walk left it, then serves the query further down.
    std::vector<std::size_t> stack{7, 7, 7};
    calls = 0;
    index.visitQuery(
        -1, -1, 400, 2, [&](std::size_t) { return ++calls < 3; }, stack);
    QCOMPARE(calls, 3);
    // Results are appended, never cleared.
    std::vector<std::size_t> results{999};
    index.query(10.5, 0.5, 10.6, 0.6, results, stack);
    QCOMPARE(results, (std::vector<std::size_t>{999, 10}));
}

void TestCavcSpatialIndex::segmentBoxes()
{
    // A bulge of 1 is a half circle, here of radius 1 over a chord of length 2. Positive bulges
    // run counterclockwise, so going left to right the arc dips to y = −1.
    const cavc::BoundingBox down = cavc::createFastApproxBoundingBox({0, 0, 1}, {2, 0, 0});
    QCOMPARE(down.minX, 0.0);
    QCOMPARE(down.minY, -1.0);
    QCOMPARE(down.maxX, 2.0);
    QCOMPARE(down.maxY, 0.0);
    const cavc::BoundingBox up = cavc::createFastApproxBoundingBox({0, 0, -1}, {2, 0, 0});
    QCOMPARE(up.minY, 0.0);
    QCOMPARE(up.maxY, 1.0);
    // The bulge belongs to the segment's first vertex. It is 0 here, so the 0.5 on the second
    // vertex must not widen the box.
    const cavc::BoundingBox line = cavc::createFastApproxBoundingBox({3, 1, 0}, {-1, 4, 0.5});
    QCOMPARE(line.minX, -1.0);
    QCOMPARE(line.minY, 1.0);
    QCOMPARE(line.maxX, 3.0);
    QCOMPARE(line.maxY, 4.0);

    cavc::Polyline pline = cavctest::cavcPolyline(
        {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}, {-5, 5, 0.5}}, false);
    // Five vertices make four segments while the polyline is open; closing it adds the one from
    // the last vertex back to the first.
    QCOMPARE(cavc::createApproxSpatialIndex(pline).numItems(), std::size_t(4));
    pline.closed = 1;
    const StaticSpatialIndex closed = cavc::createApproxSpatialIndex(pline);
    QCOMPARE(closed.numItems(), std::size_t(5));
    // Item 4 is the closing arc from (−5,5) to (0,0), bulging to the lower left.
    std::vector<std::size_t> nearOrigin = queryAll(closed, {-6, -2, -4, -1});
    QCOMPARE(nearOrigin, std::vector<std::size_t>{4});
}

// The moc include that follows is needed because a Q_OBJECT class is defined in this source file,
// and it has to come after the class definition.
ZEL_TEST(TestCavcSpatialIndex)
#include "tst_cavcspatialindex.moc"
