// The clipping adapter: union, difference, offset and Minkowski sum with the loops oriented as
// nesting keeps them, its failure result, and the simplification within a tolerance.
#include "nestshapes.h"
#include "overlapcheck.h"

#include <cam/clipperadapter.h>
#include <cam/nest/nestgeometry.h>
#include <support/zeltestregistry.h>

#include <QtTest>

#include <algorithm>
#include <random>

using namespace nestshapes;

namespace
{





// The distance from p to the nearest edge of the closed path.
double edgeDistance(const Point64 &p, const Path64 &path)
{
    double best = std::numeric_limits<double>::infinity();
    const QPointF q(double(p.X), double(p.Y));
    for (size_t i = 0, j = path.size() - 1; i < path.size(); j = i++) {
        best = std::min(best, overlapcheck::pointSegmentDistance(
                                  q, QPointF(double(path[j].X), double(path[j].Y)),
                                  QPointF(double(path[i].X), double(path[i].Y))));
    }
    return best;
}

// The points of `part` come in `whole` in the same cyclic order.
bool isCyclicSubsequence(const Path64 &part, const Path64 &whole)
{
    if (part.empty())
        return true;
    const auto start = std::find(whole.begin(), whole.end(), part.front());
    if (start == whole.end())
        return false;
    size_t at = size_t(start - whole.begin());
    size_t matched = 0;
    for (size_t k = 0; k < whole.size() && matched < part.size(); ++k) {
        if (whole[(at + k) % whole.size()] == part[matched])
            ++matched;
    }
    return matched == part.size();
}

} // namespace


class TstClipperAdapter : public QObject
{
    Q_OBJECT

private slots:
    void unionOrientsLoops_data();
    void unionOrientsLoops();
    void differenceLeavesHole();
    void minkowskiSumOfSquares();
    void refusedCoordinatesFail();
    void simplifyTable_data();
    void simplifyTable();
    void simplifyKeepsEveryVertexWithinTolerance();
};

void TstClipperAdapter::unionOrientsLoops_data()
{
    QTest::addColumn<Paths64>("subjects");
    QTest::addColumn<QStringList>("loops");
    const Path64 square = rectangle(0, 0, 10, 10);
    QTest::newRow("counter-clockwise square") << Paths64{square}
                                              << QStringList{"0,0 10x10 area -100"};
    QTest::newRow("clockwise square") << Paths64{reversed(square)}
                                      << QStringList{"0,0 10x10 area -100"};
    // Two overlapping clockwise squares: one outline of 100 + 100 - 25.
    QTest::newRow("overlapping clockwise")
        << Paths64{reversed(square), reversed(rectangle(5, 5, 10, 10))}
        << QStringList{"0,0 15x15 area -175"};
    // The same, one each way: the non-zero rule leaves out the overlap, where they cancel.
    QTest::newRow("overlapping, opposite")
        << Paths64{reversed(square), rectangle(5, 5, 10, 10)}
        << QStringList{"0,0 10x10 area -75", "5,5 10x10 area -75"};
    // A frame of four clockwise bars around (10, 10) to (20, 20): the outline, then the hole,
    // which the library would give counter-clockwise from clockwise input.
    QTest::newRow("frame of bars")
        << Paths64{reversed(rectangle(0, 0, 30, 10)), reversed(rectangle(20, 0, 10, 30)),
                   reversed(rectangle(0, 20, 30, 10)), reversed(rectangle(0, 0, 10, 30))}
        << QStringList{"0,0 30x30 area -900", "10,10 10x10 area 100"};
    QTest::newRow("nothing") << Paths64() << QStringList();
    QTest::newRow("no area") << Paths64{{{0, 0}, {10, 0}, {20, 0}}} << QStringList();
}

void TstClipperAdapter::unionOrientsLoops()
{
    QFETCH(Paths64, subjects);
    QFETCH(QStringList, loops);
    Paths64 solution{{{1, 1}}};
    QVERIFY(clipperUnion(subjects, solution));
    // Separate outlines come in the library's order.
    QStringList got = summaries(solution);
    got.sort();
    loops.sort();
    QCOMPARE(got, loops);
}

void TstClipperAdapter::differenceLeavesHole()
{
    // A square of 10 less a clockwise square of 4 inside it, and less a bar across its top.
    Paths64 solution;
    QVERIFY(clipperDifference({rectangle(0, 0, 10, 10)},
                              {reversed(rectangle(3, 3, 4, 4)), rectangle(-5, 8, 20, 5)},
                              solution));
    QCOMPARE(summaries(solution), (QStringList{"0,0 10x8 area -80", "3,3 4x4 area 16"}));
    // Everything cut away: an empty solution, and still a success.
    QVERIFY(clipperDifference({rectangle(0, 0, 10, 10)}, {rectangle(-1, -1, 12, 12)}, solution));
    QVERIFY(solution.empty());
}

void TstClipperAdapter::minkowskiSumOfSquares()
{
    // The square of 10 swept by the square of 4 reflected, (-4, -4) to (0, 0): the edge
    // parallelograms cover (-4, -4) to (10, 10) but for (0, 0) to (6, 6), where the reflected
    // square's outline meets none of the square's.
    Path64 reflected = rectangle(-4, -4, 4, 4);
    for (const Path64 &pattern : {reflected, reversed(reflected)}) {
        Paths64 solution;
        QVERIFY(clipperMinkowskiSum(pattern, reversed(rectangle(0, 0, 10, 10)), solution));
        QCOMPARE(summaries(solution),
                 (QStringList{"-4,-4 14x14 area -196", "0,0 6x6 area 36"}));
    }
    Paths64 none{{{1, 1}}};
    QVERIFY(clipperMinkowskiSum(Path64(), rectangle(0, 0, 10, 10), none));
    QVERIFY(none.empty());
}

void TstClipperAdapter::refusedCoordinatesFail()
{
    // Beyond the library's range of about 4.6e18: each operation fails with nothing.
    const Path64 huge = rectangle(0, 0, qint64(5e18), 10);
    Paths64 solution{{{1, 1}}};
    QVERIFY(!clipperUnion({huge}, solution));
    QVERIFY(solution.empty());
    solution = {{{1, 1}}};
    QVERIFY(!clipperDifference({rectangle(0, 0, 10, 10)}, {huge}, solution));
    QVERIFY(solution.empty());
    solution = {{{1, 1}}};
    QVERIFY(!clipperMinkowskiSum(rectangle(0, 0, qint64(3e18), 10), {{qint64(3e18), 0}, {qint64(3e18), 5}, {qint64(3e18) - 5, 5}}, solution));
    QVERIFY(solution.empty());
    // 1e15, as far as nesting goes, is no trouble.
    QVERIFY(clipperUnion({rectangle(qint64(-1e15), qint64(-1e15), qint64(2e15), 10)}, solution));
    QCOMPARE(summaries(solution), QStringList{"-1000000000000000,-1000000000000000 "
                                              "2000000000000000x10 area -20000000000000000"});
}

void TstClipperAdapter::simplifyTable_data()
{
    QTest::addColumn<Path64>("path");
    QTest::addColumn<double>("epsilon");
    QTest::addColumn<Path64>("expected");
    // The middle points of a square's edges lie on them.
    QTest::newRow("collinear middles")
        << Path64{{0, 0}, {50, 0}, {100, 0}, {100, 50}, {100, 100}, {50, 100}, {0, 100}, {0, 50}}
        << 0.5 << Path64{{0, 0}, {100, 0}, {100, 100}, {0, 100}};
    // A dent of 3 in the bottom edge: it goes within 4, stays within 2.
    const Path64 dented{{0, 0}, {40, 0}, {50, 3}, {60, 0}, {100, 0}, {100, 100}, {0, 100}};
    QTest::newRow("dent within") << dented << 4.0 << Path64{{0, 0}, {100, 0}, {100, 100}, {0, 100}};
    QTest::newRow("dent beyond") << dented << 2.0 << dented;
    // Vertex 0 lies on the edge from the last vertex to vertex 1: it goes as well.
    QTest::newRow("first on an edge")
        << Path64{{50, 0}, {100, 0}, {100, 100}, {0, 100}, {0, 0}} << 0.5
        << Path64{{100, 0}, {100, 100}, {0, 100}, {0, 0}};
    // A sliver that would leave two points stays whole.
    const Path64 sliver{{0, 0}, {50, 1}, {100, 0}, {50, -1}};
    QTest::newRow("sliver") << sliver << 5.0 << sliver;
    QTest::newRow("no tolerance") << dented << 0.0 << dented;
    QTest::newRow("empty") << Path64() << 1.0 << Path64();
}

void TstClipperAdapter::simplifyTable()
{
    QFETCH(Path64, path);
    QFETCH(double, epsilon);
    QFETCH(Path64, expected);
    QCOMPARE(text(SimplifyPath(path, epsilon)), text(expected));
}

void TstClipperAdapter::simplifyKeepsEveryVertexWithinTolerance()
{
    // 200 outlines grown by the adapter's offset: squares, L-shapes and flattened discs of 36
    // to 360 points, simplified with tolerances from 1e-4 to 1 mm.
    for (int seed = 1; seed <= 200; ++seed) {
        std::mt19937 random(seed);
        std::uniform_real_distribution<double> size(5.0, 100.0);
        Path64 outline;
        switch (seed % 3) {
        case 0:
            outline = rectangle(0, 0, qint64(size(random) * Mm), qint64(size(random) * Mm));
            break;
        case 1: {
            const qint64 a = qint64(size(random) * Mm);
            const qint64 b = qint64(size(random) * Mm);
            outline = {{0, 0}, {a, 0}, {a, b / 2}, {a / 2, b / 2}, {a / 2, b}, {0, b}};
            break;
        }
        default: {
            const int points = std::uniform_int_distribution<int>(36, 360)(random);
            const double r = size(random);
            for (int i = 0; i < points; ++i) {
                const double angle = 2 * M_PI * i / points;
                outline.push_back({std::llround(r * std::cos(angle) * Mm),
                                   std::llround(r * std::sin(angle) * Mm)});
            }
        }
        }
        Paths64 grown;
        const double delta = std::uniform_real_distribution<double>(0.05, 5.0)(random) * Mm;
        QVERIFY(clipperOffset(outline, delta, grown));
        QVERIFY(!grown.empty());
        const double epsilon =
            std::pow(10.0, std::uniform_real_distribution<double>(-4.0, 0.0)(random)) * Mm;
        const Path64 &input = grown.front();
        const Path64 result = SimplifyPath(input, epsilon);
        const QByteArray where = QByteArray("seed ") + QByteArray::number(seed) + " epsilon "
            + QByteArray::number(epsilon) + " points " + QByteArray::number(int(input.size()));
        QVERIFY2(result.size() <= input.size(), where.constData());
        QVERIFY2(result.size() >= 3, where.constData());
        QVERIFY2(isCyclicSubsequence(result, input), where.constData());
        for (const Point64 &p : input) {
            const double d = edgeDistance(p, result);
            QVERIFY2(d <= epsilon, (where + " distance " + QByteArray::number(d)).constData());
        }
    }
}

ZEL_TEST(TstClipperAdapter)
#include "tst_clipperadapter.moc"
