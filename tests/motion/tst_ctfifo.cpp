// The record queue between threads: ownership of the records, the consumer's wait, the two
// global queues.
#include <motion/cmd2core_t.h>
#include <motion/ctfifo.h>
#include <support/zeltestregistry.h>

#include <QElapsedTimer>
#include <QThread>
#include <QtTest>
#include <atomic>
#include <memory>

// The compiler thread's loop: takes records until the program end, waiting 200 ms while the
// queue is empty; keeps the node numbers it saw and deletes every record it takes.
static void consumeUntilProgramEnd(CTFifo &queue, QVector<int> &numbers,
                                   std::atomic<bool> *waiting = nullptr)
{
    for (;;) {
        cmd2core_t *r = queue.takeFirst();
        if (!r) {
            if (waiting)
                waiting->store(true);
            queue.wait(200);
            continue;
        }
        const bool end = r->num == C_program_end;
        if (r->num == C_node)
            numbers << r->nodeHeader.nodeNumber;
        delete r;
        if (end)
            return;
    }
}

static cmd2core_t *node(int number)
{
    cmdNodeComplex_t n{};
    n.header.nodeCode = NodeLine;
    n.header.nodeNumber = number;
    return cmd2core_t::newMotionNode(n);
}

static cmd2core_t *programEnd()
{
    return cmd2core_t::create(RecordCompiler, C_program_end, 4);
}

class TstCTFifo : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void clearDeletesEveryRecord_data();
    void clearDeletesEveryRecord();
    void takenOldestFirst();
    void nullRecordIgnored();
    void producerAndConsumerThreads();
    void programEndWhileTheConsumerWaits_data();
    void programEndWhileTheConsumerWaits();
    void wakeBeforeTheWaitIsNotLost();
    void globalQueues();

private:
    int m_live = 0;
};

void TstCTFifo::init()
{
    m_live = cmd2core_t::liveCount();
}

void TstCTFifo::cleanup()
{
    QCOMPARE(cmd2core_t::liveCount(), m_live);
}

void TstCTFifo::clearDeletesEveryRecord_data()
{
    QTest::addColumn<int>("n");
    QTest::newRow("empty") << 0;
    QTest::newRow("one") << 1;
    QTest::newRow("many") << 300;
}

void TstCTFifo::clearDeletesEveryRecord()
{
    QFETCH(int, n);
    CTFifo queue;
    for (int i = 0; i < n; ++i)
        queue.append(i % 2 ? node(i) : cmd2core_t::newProgress(i, i, false), i % 3 == 0);
    QCOMPARE(queue.count(), n);
    QCOMPARE(cmd2core_t::liveCount(), m_live + n);
    QCOMPARE(queue.clear(), n);
    QVERIFY(queue.isEmpty());
    QCOMPARE(cmd2core_t::liveCount(), m_live);
    QCOMPARE(queue.clear(), 0);
}

void TstCTFifo::takenOldestFirst()
{
    CTFifo queue;
    QVERIFY(!queue.takeFirst());
    for (int i = 0; i < 3; ++i)
        queue.append(node(i), false);
    for (int i = 0; i < 3; ++i) {
        std::unique_ptr<cmd2core_t> r(queue.takeFirst());
        QCOMPARE(r->nodeHeader.nodeNumber, i);
        QCOMPARE(queue.count(), 2 - i);
    }
    QVERIFY(queue.isEmpty());
    QVERIFY(!queue.takeFirst());
}

void TstCTFifo::nullRecordIgnored()
{
    CTFifo queue;
    QTest::ignoreMessage(QtWarningMsg, "CTFifo: no record to append");
    queue.append(nullptr, true);
    QVERIFY(queue.isEmpty());
}

// Records made on one thread and deleted on another: each reaches the consumer once, in order,
// and the consumer's deletes are all there are.
void TstCTFifo::producerAndConsumerThreads()
{
    const int n = 5000;
    CTFifo queue;
    QVector<int> seen;
    std::unique_ptr<QThread> consumer(
        QThread::create([&] { consumeUntilProgramEnd(queue, seen); }));
    std::unique_ptr<QThread> producer(QThread::create([&] {
        for (int i = 0; i < n; ++i) {
            queue.append(node(i), true);
            if (i % 512 == 0)
                QThread::yieldCurrentThread();
        }
        queue.append(programEnd(), true);
    }));
    consumer->start();
    producer->start();
    QVERIFY(producer->wait(60000));
    QVERIFY(consumer->wait(60000));
    QCOMPARE(seen.size(), n);
    for (int i = 0; i < n; ++i)
        QCOMPARE(seen.at(i), i);
    QVERIFY(queue.isEmpty());
}

void TstCTFifo::programEndWhileTheConsumerWaits_data()
{
    QTest::addColumn<bool>("wake");
    QTest::newRow("woken") << true;
    // The 200 ms wait ends on its own and the consumer looks again.
    QTest::newRow("not woken") << false;
}

void TstCTFifo::programEndWhileTheConsumerWaits()
{
    QFETCH(bool, wake);
    CTFifo queue;
    QVector<int> seen;
    std::atomic<bool> waiting{false};
    std::unique_ptr<QThread> consumer(
        QThread::create([&] { consumeUntilProgramEnd(queue, seen, &waiting); }));
    consumer->start();
    QTRY_VERIFY(waiting.load());
    queue.append(programEnd(), wake);
    // A generous bound: the record is taken, not how fast.
    QVERIFY(consumer->wait(10000));
    QVERIFY(queue.isEmpty());
}

// A producer that appends and wakes between the consumer's empty test and its wait: the wait
// sees the record and returns at once instead of sleeping its timeout.
void TstCTFifo::wakeBeforeTheWaitIsNotLost()
{
    CTFifo queue;
    QVERIFY(queue.isEmpty());
    queue.append(programEnd(), true);
    QElapsedTimer clock;
    clock.start();
    QVERIFY(queue.wait(20000));
    QVERIFY2(clock.elapsed() < 10000, "the wait slept although a record was queued");
    queue.clear();
    // With nothing queued the wait ends with its timeout.
    QVERIFY(!queue.wait(1));
}

void TstCTFifo::globalQueues()
{
    ToCompiler.clear();
    FromCore.clear();
    QVERIFY(ToCompiler.isEmpty());
    QVERIFY(FromCore.isEmpty());
    ToCompiler.append(programEnd(), true);
    FromCore.append(cmd2core_t::newCoreState(0, 1), false);
    QCOMPARE(ToCompiler.count(), 1);
    QCOMPARE(FromCore.count(), 1);
    QCOMPARE(ToCompiler.clear(), 1);
    QCOMPARE(FromCore.clear(), 1);
}

ZEL_TEST(TstCTFifo)
#include "tst_ctfifo.moc"
