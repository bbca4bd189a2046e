#include <core/qcmdrec.h>
#include <core/recordpool.h>
#include <support/zeltestregistry.h>

#include <QThread>
#include <atomic>
#include <QtTest>
#include <cstdint>
#include <cstring>
#include <vector>

namespace
{

constexpr std::size_t BlockSize = 552;

void fill(void *block, int tag)
{
    std::memset(block, tag & 0xff, BlockSize);
}

bool holds(const void *block, int tag)
{
    const auto *p = static_cast<const unsigned char *>(block);
    for (std::size_t i = 0; i < BlockSize; ++i)
        if (p[i] != (tag & 0xff))
            return false;
    return true;
}

} // namespace

class TstRecordPool : public QObject
{
    Q_OBJECT

private slots:
    void blocksDoNotOverlapAcrossChunks();
    void freedBlocksAreReused();
    void lastReleaseKeepsOnlyTheFirstChunk();
    void threadsShareThePool();
    void recordsComeFromThePool();
};

void TstRecordPool::blocksDoNotOverlapAcrossChunks()
{
    RecordPool pool(BlockSize);
    std::vector<void *> blocks;
    // Several chunks' worth: the first chunk holds a few hundred blocks.
    for (int i = 0; i < 5000; ++i) {
        void *b = pool.allocate();
        QVERIFY(b);
        QCOMPARE(reinterpret_cast<std::uintptr_t>(b) % alignof(std::max_align_t), std::uintptr_t(0));
        fill(b, i);
        blocks.push_back(b);
    }
    QCOMPARE(pool.liveBlocks(), std::size_t(5000));
    for (int i = 0; i < 5000; ++i)
        QVERIFY2(holds(blocks[std::size_t(i)], i), qPrintable(QString::number(i)));
    for (void *b : blocks)
        pool.release(b);
    QCOMPARE(pool.liveBlocks(), std::size_t(0));
}

void TstRecordPool::freedBlocksAreReused()
{
    RecordPool pool(BlockSize);
    void *keep = pool.allocate();
    void *a = pool.allocate();
    if (pool.reservedBytes() == 0) {
        pool.release(a);
        pool.release(keep);
        QSKIP("the pool hands out heap blocks in a sanitizer build");
    }
    pool.release(a);
    QCOMPARE(pool.allocate(), a);
    pool.release(a);
    pool.release(keep);
    pool.release(nullptr); // nothing to do
    QCOMPARE(pool.liveBlocks(), std::size_t(0));
}

void TstRecordPool::lastReleaseKeepsOnlyTheFirstChunk()
{
    RecordPool pool(BlockSize);
    void *first = pool.allocate();
    const std::size_t firstChunk = pool.reservedBytes();
    if (firstChunk == 0) {
        pool.release(first);
        QSKIP("the pool hands out heap blocks in a sanitizer build");
    }
    std::vector<void *> blocks{first};
    while (pool.reservedBytes() < 8 * firstChunk)
        blocks.push_back(pool.allocate());
    for (void *b : blocks)
        pool.release(b);
    QCOMPARE(pool.reservedBytes(), firstChunk);
    // It starts over at the front of the first chunk.
    QCOMPARE(pool.allocate(), first);
    pool.release(first);
}

void TstRecordPool::threadsShareThePool()
{
    RecordPool pool(BlockSize);
    std::vector<QThread *> threads;
    std::atomic<int> faults{0};
    for (int t = 0; t < 4; ++t) {
        threads.push_back(QThread::create([&pool, &faults, t] {
            std::vector<void *> mine;
            for (int round = 0; round < 20; ++round) {
                for (int i = 0; i < 500; ++i) {
                    void *b = pool.allocate();
                    fill(b, t * 64 + round);
                    mine.push_back(b);
                }
                for (void *b : mine)
                    if (!holds(b, t * 64 + round))
                        ++faults;
                for (void *b : mine)
                    pool.release(b);
                mine.clear();
            }
        }));
        threads.back()->start();
    }
    for (QThread *thread : threads) {
        QVERIFY(thread->wait(60000));
        delete thread;
    }
    QCOMPARE(faults.load(), 0);
    QCOMPARE(pool.liveBlocks(), std::size_t(0));
}

void TstRecordPool::recordsComeFromThePool()
{
    // Made, copied and freed like any object: the pool is behind new and delete.
    std::vector<QCmdRec *> records;
    for (int i = 0; i < 2000; ++i) {
        auto *r = new QCmdRec(QCmdRec::CodeLine);
        r->numNC = i;
        records.push_back(r);
    }
    auto *copy = new QCmdRec(records[1234]);
    QCOMPARE(copy->numNC, 1234);
    QCOMPARE(copy->code, int(QCmdRec::CodeLine));
    for (int i = 0; i < 2000; ++i)
        QCOMPARE(records[std::size_t(i)]->numNC, i);
    for (QCmdRec *r : records)
        delete r;
    delete copy;
}

ZEL_TEST(TstRecordPool)
#include "tst_recordpool.moc"
