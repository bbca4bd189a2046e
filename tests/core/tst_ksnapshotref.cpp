#include <core/ksnapshotref.h>
#include <support/zeltestregistry.h>

#include <QThread>
#include <QtTest>
#include <atomic>
#include <memory>
#include <vector>

namespace
{

struct Offsets : KSnapshot {
    explicit Offsets(double x_) : x(x_) {}
    double x;
};

using OffsetsRef = KSnapshotRef<Offsets>;

} // namespace

// Holders of a shared snapshot: the last one to let go frees it, on whichever thread that is.
class TstKSnapshotRef : public QObject
{
    Q_OBJECT

private slots:
    void lastHolderFreesTheSnapshot();
    void copyOfASnapshotHasHoldersOfItsOwn();
    void holdersOnSeveralThreads();
};

void TstKSnapshotRef::lastHolderFreesTheSnapshot()
{
    const int live = KSnapshot::liveCount();
    {
        OffsetsRef a(new Offsets(1.0));
        QCOMPARE(KSnapshot::liveCount(), live + 1);
        OffsetsRef b = a;
        a = nullptr;
        QVERIFY(!a);
        QCOMPARE(KSnapshot::liveCount(), live + 1);
        QCOMPARE(b->x, 1.0);

        OffsetsRef c(std::move(b));
        QVERIFY(!b);
        c = *&c;
        QCOMPARE(KSnapshot::liveCount(), live + 1);
        OffsetsRef d;
        d = c;
        QCOMPARE(static_cast<Offsets *>(d), c.get());

        // Taking another snapshot lets the old one go only with its last holder.
        c = new Offsets(2.0);
        QCOMPARE(KSnapshot::liveCount(), live + 2);
        d = std::move(c);
        QCOMPARE(KSnapshot::liveCount(), live + 1);
        QCOMPARE(d->x, 2.0);
        OffsetsRef e = d;
        d = e;
        QCOMPARE(KSnapshot::liveCount(), live + 1);
    }
    QCOMPARE(KSnapshot::liveCount(), live);
}

void TstKSnapshotRef::copyOfASnapshotHasHoldersOfItsOwn()
{
    const int live = KSnapshot::liveCount();
    OffsetsRef original(new Offsets(1.0));
    OffsetsRef copy(new Offsets(*original));
    *copy = *original; // assigning the state keeps the holders
    original = nullptr;
    QCOMPARE(KSnapshot::liveCount(), live + 1);
    QCOMPARE(copy->x, 1.0);
    copy = nullptr;
    QCOMPARE(KSnapshot::liveCount(), live);
}

// Copies made and dropped on four threads at once while the first holder lets go, the last
// one on a worker thread: the count loses no change, so the snapshot is neither freed early nor
// left behind.
void TstKSnapshotRef::holdersOnSeveralThreads()
{
    const int live = KSnapshot::liveCount();
    constexpr int Threads = 4;
    constexpr int Rounds = 200000;
    auto shared = std::make_unique<OffsetsRef>(new Offsets(5.0));
    std::atomic<int> started{0};
    std::atomic<int> wrong{0};
    std::vector<std::unique_ptr<QThread>> threads;
    for (int t = 0; t < Threads; ++t) {
        OffsetsRef mine = *shared;
        threads.emplace_back(QThread::create([mine, &started, &wrong]() mutable {
            // Let go on this thread, not when the thread object goes.
            const OffsetsRef own = std::move(mine);
            // All at once, or the first could be through before the last starts.
            ++started;
            while (started.load() < Threads)
                QThread::yieldCurrentThread();
            OffsetsRef kept[4];
            for (int i = 0; i < Rounds; ++i) {
                OffsetsRef copy = own;
                kept[i % 4] = copy;
                if (copy->x != 5.0)
                    ++wrong;
            }
        }));
        threads.back()->start();
    }
    QTRY_COMPARE(started.load(), Threads);
    shared.reset();
    for (auto &t : threads)
        QVERIFY(t->wait(60000));
    threads.clear();
    QCOMPARE(wrong.load(), 0);
    QCOMPARE(KSnapshot::liveCount(), live);
}

ZEL_TEST(TstKSnapshotRef)
#include "tst_ksnapshotref.moc"
