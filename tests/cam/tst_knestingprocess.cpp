// The nesting worker on threads of its own: each candidate's results stored before its busy
// flag clears, one placementDone() per candidate and one finished() per worker, and a stop
// request that ends the placement within a part. Run under the thread sanitizer.
#include "nestshapes.h"

#include <cam/nest/knestingprocess.h>
#include <support/fakecorebase.h>
#include <support/zeltestregistry.h>

#include <QSignalSpy>
#include <QThread>
#include <QtTest>

#include <atomic>
#include <cmath>
#include <memory>
#include <thread>

using namespace nestshapes;

namespace
{

// Receives the worker's signals in the test's thread, queued, for the spies.
class WorkerRelay : public QObject
{
    Q_OBJECT

public:
    explicit WorkerRelay(KNestingProcess *worker)
    {
        connect(worker, &KNestingProcess::placementDone, this, &WorkerRelay::placementDone,
                Qt::QueuedConnection);
        connect(worker, &KNestingProcess::finished, this, &WorkerRelay::finished,
                Qt::QueuedConnection);
    }

signals:
    void placementDone();
    void finished();
};

// A worker on its own thread, as the nesting driver runs it.
struct RunningWorker
{
    std::unique_ptr<KNestingProcess> worker;
    std::unique_ptr<QThread> thread;
    std::unique_ptr<WorkerRelay> relay;

    RunningWorker(const knest_config_t &config, int number)
        : worker(new KNestingProcess(config, number)), thread(new QThread),
          relay(new WorkerRelay(worker.get()))
    {
        worker->moveToThread(thread.get());
        QObject::connect(thread.get(), &QThread::started, worker.get(), &KNestingProcess::process);
        QObject::connect(worker.get(), &KNestingProcess::finished, thread.get(), &QThread::quit);
    }
    ~RunningWorker()
    {
        thread->quit();
        thread->wait();
    }
};

QVector<NPart> partsOf(int seed, int count)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> size(5.0, 30.0);
    QVector<NPart> parts;
    for (int i = 0; i < count; ++i) {
        NPart part = partOf(rectangle(0, 0, qint64(size(random) * Mm), qint64(size(random) * Mm)));
        part.id = 1000 + i;
        part.source = 1000 + i;
        parts.append(part);
    }
    return parts;
}

} // namespace

class TstKNestingProcess : public QObject
{
    Q_OBJECT

private slots:
    void twoWorkersStoreBeforeClearing();
    void stopEndsWithinOnePart();
};

void TstKNestingProcess::twoWorkersStoreBeforeClearing()
{
    FakeCoreBase core;
    core.nestSheetWidth = 100;
    core.nestSheetHeight = 50;
    ScopedCoreObject scoped(&core);

    QVector<nest_individual_t> population(10);
    for (int i = 0; i < population.size(); ++i) {
        population[i].index = i;
        population[i].placement = partsOf(i + 1, 6);
        population[i].fitness = -1;
        population[i].busy.store(true);
    }
    RunningWorker first(NestConfig, 0);
    RunningWorker second(NestConfig, 1);
    for (int i = 0; i < 5; ++i) {
        first.worker->add(&population[i]);
        second.worker->add(&population[5 + i]);
    }
    QSignalSpy doneFirst(first.relay.get(), &WorkerRelay::placementDone);
    QSignalSpy doneSecond(second.relay.get(), &WorkerRelay::placementDone);
    QSignalSpy finishedFirst(first.relay.get(), &WorkerRelay::finished);
    QSignalSpy finishedSecond(second.relay.get(), &WorkerRelay::finished);

    // A reader as the driver is: once it sees a flag clear, the results are there.
    std::atomic<bool> readerDone{false};
    QVector<double> seenFitness(10, -2);
    QVector<int> seenSheets(10, -1);
    std::thread reader([&] {
        QVector<bool> seen(10, false);
        int left = 10;
        while (left > 0) {
            for (int i = 0; i < 10; ++i) {
                if (!seen[i] && !population[i].busy.load(std::memory_order_acquire)) {
                    seen[i] = true;
                    seenFitness[i] = population[i].fitness;
                    seenSheets[i] = population[i].sheets.size();
                    --left;
                }
            }
            std::this_thread::yield();
        }
        readerDone = true;
    });

    first.thread->start();
    second.thread->start();
    QTRY_COMPARE_WITH_TIMEOUT(finishedFirst.count(), 1, 60000);
    QTRY_COMPARE_WITH_TIMEOUT(finishedSecond.count(), 1, 60000);
    reader.join();
    QVERIFY(readerDone.load());
    QCOMPARE(doneFirst.count(), 5);
    QCOMPARE(doneSecond.count(), 5);
    for (int i = 0; i < 10; ++i) {
        const QByteArray which = "individual " + QByteArray::number(i);
        QVERIFY2(!population[i].busy.load(), which.constData());
        QVERIFY2(population[i].fitness > 0 && std::isfinite(population[i].fitness), which.constData());
        QCOMPARE(seenFitness[i], population[i].fitness);
        QCOMPARE(seenSheets[i], 1);
        QCOMPARE(population[i].sheets.size(), 1);
        QCOMPARE(population[i].sheets[0].sheet_id, 5000000);
    }
    // Nothing more comes once both threads have ended.
    first.thread->wait();
    second.thread->wait();
    QCoreApplication::processEvents();
    QCOMPARE(finishedFirst.count(), 1);
    QCOMPARE(finishedSecond.count(), 1);
}

void TstKNestingProcess::stopEndsWithinOnePart()
{
    FakeCoreBase core;
    core.nestSheetWidth = 300;
    core.nestSheetHeight = 200;
    ScopedCoreObject scoped(&core);

    QVector<nest_individual_t> population(20);
    RunningWorker running(NestConfig, 0);
    for (int i = 0; i < population.size(); ++i) {
        population[i].index = i;
        population[i].placement = partsOf(100 + i, 25);
        population[i].busy.store(true);
        running.worker->add(&population[i]);
    }
    QSignalSpy done(running.relay.get(), &WorkerRelay::placementDone);
    QSignalSpy finished(running.relay.get(), &WorkerRelay::finished);
    running.thread->start();
    // Asked while it places the second candidate or a later one.
    QVERIFY(done.wait(60000));
    running.worker->requestStop();
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 60000);

    QVERIFY2(running.worker->placedAfterStop() <= 1,
             qPrintable(QString::number(running.worker->placedAfterStop())));
    QCOMPARE(done.count(), 20);
    // Read as the driver reads: each flag clear (acquire) before its results.
    for (const nest_individual_t &individual : population)
        QVERIFY(!individual.busy.load(std::memory_order_acquire));
    // The first was evaluated; those after the stop are not and rank behind it.
    QVERIFY(std::isfinite(population[0].fitness));
    QCOMPARE(population[0].unplacedArea, 0.0);
    int unevaluated = 0;
    for (const nest_individual_t &individual : population) {
        if (std::isinf(individual.fitness)) {
            QVERIFY(std::isinf(individual.unplacedArea));
            ++unevaluated;
        }
    }
    QVERIFY(unevaluated >= 1);
    QVERIFY(std::isinf(population.last().fitness));
}

ZEL_TEST(TstKNestingProcess)
#include "tst_knestingprocess.moc"
