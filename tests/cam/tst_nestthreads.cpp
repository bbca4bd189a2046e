// No-fit polygons on ten threads at once, each from its own copy of one shared list of parts
// whose holes are shared between the copies: every thread gets what one thread alone gets, and
// a copy moved on one thread leaves the others as they were. Run under the thread sanitizer.
#include "nestshapes.h"

#include <cam/nest/nestnfp.h>
#include <support/zeltestregistry.h>

#include <QtTest>

#include <atomic>
#include <thread>
#include <vector>

using namespace nestshapes;

namespace
{

struct Results
{
    QVector<QStringList> outer;
    QVector<QStringList> inner;
};

QStringList texts(const QVector<NPart> &nfp)
{
    QStringList all;
    for (const NPart &polygon : nfp) {
        all << text(polygon.points);
        for (const NPart &hole : polygon.children)
            all << QStringLiteral("hole ") + text(hole.points);
    }
    return all;
}

// Every ordered pair's outer no-fit polygon and every part's inner fit polygon in the last one,
// the sheet.
Results compute(const QVector<NPart> &parts)
{
    Results results;
    QVector<place_result_t> records;
    const NPart &sheet = parts.last();
    for (int i = 0; i + 1 < parts.size(); ++i) {
        for (int j = 0; j + 1 < parts.size(); ++j) {
            if (i != j)
                results.outer.append(texts(getOuterNfp(parts[i], parts[j], false, records)));
        }
        results.inner.append(texts(getInnerNfp(sheet, parts[i], records)));
    }
    return results;
}

} // namespace

class TstNestThreads : public QObject
{
    Q_OBJECT

private slots:
    void tenThreadsOnSharedCopies();
};

void TstNestThreads::tenThreadsOnSharedCopies()
{
    std::mt19937 random(7);
    NPart holed = partOf(rectangle(0, 0, 60 * Mm, 40 * Mm));
    holed.children.append(partOf(reversed(rectangle(20 * Mm, 10 * Mm, 20 * Mm, 20 * Mm))));
    holed.source = 1000;
    NPart star = partOf(starPolygon(random, 12, 0, 0, 4, 9));
    star.source = 1001;
    NPart convex = partOf(starPolygon(random, 8, 30, 30, 6, 6));
    convex.source = 1002;
    NPart sheet = partOf({{0, 0}, {0, 100 * Mm}, {200 * Mm, 100 * Mm}, {200 * Mm, 0}});
    sheet.children.append(partOf(rectangle(90 * Mm, 40 * Mm, 20 * Mm, 20 * Mm)));
    sheet.id = 5000000;
    const QVector<NPart> shared{holed, star, convex, sheet};
    const Results expected = compute(shared);
    QVERIFY(!expected.outer.isEmpty());
    for (const QStringList &one : expected.outer)
        QVERIFY(!one.isEmpty());

    std::atomic<int> wrong{0};
    std::atomic<int> moved{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 10; ++t) {
        threads.emplace_back([&shared, &expected, &wrong, &moved, t] {
            for (int round = 0; round < 2; ++round) {
                const QVector<NPart> copy = shared;
                const Results got = compute(copy);
                if (got.outer != expected.outer || got.inner != expected.inner)
                    ++wrong;
                // Moving its own copy detaches the shared holes from every other copy.
                QVector<NPart> mine = shared;
                mine[0].translate(t + 1, 0);
                if (mine[0].children[0].points.front().X == 20 * Mm + t + 1)
                    ++moved;
            }
        });
    }
    for (std::thread &thread : threads)
        thread.join();
    QCOMPARE(wrong.load(), 0);
    QCOMPARE(moved.load(), 20);
    QCOMPARE(text(shared[0].children[0].points),
             text(reversed(rectangle(20 * Mm, 10 * Mm, 20 * Mm, 20 * Mm))));
}

ZEL_TEST(TstNestThreads)
#include "tst_nestthreads.moc"
