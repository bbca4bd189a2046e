#include <cam/kcontour.h>
#include <support/zeltestregistry.h>

#include <QtTest>

#include <atomic>
#include <cmath>
#include <thread>

// One contour asked by two threads while a third moves it: every answer is one of a whole
// contour (the lock keeps the readers off half-moved vertices and a half-built cache). Run
// under the thread sanitizer as well.
class TstKContourThreads : public QObject
{
    Q_OBJECT

private slots:
    void readersBesideTranslate();
};

void TstKContourThreads::readersBesideTranslate()
{
    // The square (0, 0) to (10, 10), 1000 pieces to a side, so each rebuild takes a while.
    KContour contour(true);
    const int perSide = 1000;
    for (int i = 0; i < perSide; ++i)
        contour.appendVertex({10.0 * i / perSide, 0, 0});
    for (int i = 0; i < perSide; ++i)
        contour.appendVertex({10, 10.0 * i / perSide, 0});
    for (int i = 0; i < perSide; ++i)
        contour.appendVertex({10 - 10.0 * i / perSide, 10, 0});
    for (int i = 0; i < perSide; ++i)
        contour.appendVertex({0, 10 - 10.0 * i / perSide, 0});
    contour.remake_pline();

    // The writer moves it along X by 0.001 at a time, 400 times: (5, 5) stays inside, (50, 5)
    // outside, and the bottom edge stays 3 from (5, -3).
    const int moves = 400;
    std::atomic<bool> done{false};
    std::atomic<int> wrongInside{0};
    std::atomic<int> wrongDistance{0};
    std::atomic<int> insideCalls{0};
    std::atomic<int> distanceCalls{0};

    std::thread inside([&] {
        while (!done.load() || insideCalls.load() < 10) {
            if (!contour.isInside(5, 5) || contour.isInside(50, 5))
                ++wrongInside;
            ++insideCalls;
        }
    });
    std::thread distance([&] {
        while (!done.load() || distanceCalls.load() < 10) {
            if (std::fabs(contour.distance2point(5, -3) - 3) > 1e-9)
                ++wrongDistance;
            ++distanceCalls;
        }
    });
    std::thread writer([&] {
        for (int i = 0; i < moves; ++i)
            contour.translate(0.001, 0);
        done = true;
    });
    writer.join();
    inside.join();
    distance.join();

    QCOMPARE(wrongInside.load(), 0);
    QCOMPARE(wrongDistance.load(), 0);
    QVERIFY(insideCalls.load() >= 10);
    QVERIFY(distanceCalls.load() >= 10);
    QVERIFY(std::fabs(contour.vertices.first().x - 0.4) < 1e-9);
    QCOMPARE(contour.vertices.size(), 4 * perSide);
    QVERIFY(std::fabs(contour.getContourArea() - 100) < 1e-6);
}

ZEL_TEST(TstKContourThreads)
#include "tst_kcontourthreads.moc"
