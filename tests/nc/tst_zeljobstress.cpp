#include "jobrig.h"

#include <nc/kprgstate.h>
#include <support/testfiles.h>
#include <support/zeltestregistry.h>

#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>
#include <atomic>

namespace
{

// ZEL_JOB_STRESS_SCALE multiplies the rounds (default 1: a few seconds).
int stressScale()
{
    bool ok = false;
    const int scale = qEnvironmentVariableIntValue("ZEL_JOB_STRESS_SCALE", &ok);
    return ok && scale > 0 ? scale : 1;
}

// A reader of another thread: records by number and by line, counts and line lists, checking
// that every record it gets belongs to the line it says and that its snapshot is still there
// while the job clears and parses again.
class Reader
{
public:
    Reader(ZelJob &job, int seed) : m_job(job), m_random(quint32(seed)) {}

    void run()
    {
        while (!stop.load()) {
            QCmdRec rec;
            int number = -1;
            const int n = int(m_random.bounded(150000));
            if (m_job.getCmd(&rec, n, number)) {
                ++reads;
                if (number != n || rec.srcLine != n || rec.end.x != double(n))
                    ++wrong;
                if (!rec.state.prgState || rec.state.prgState->coordSystem != 1)
                    ++wrong;
            }
            if (m_job.getCmdByLine(&rec, 0, int(m_random.bounded(150000)), number, 1)) {
                ++reads;
                if (rec.end.x != double(rec.srcLine) || number < 0)
                    ++wrong;
            }
            if (m_job.jCountList() < 0)
                ++wrong;
            m_job.isJListEmpty();
            QStringList lines;
            m_job.getList(&lines, int(m_random.bounded(1000)), 20);
            if (lines.size() > 20)
                ++wrong;
        }
    }

    std::atomic<bool> stop{false};
    std::atomic<int> reads{0};
    std::atomic<int> wrong{0};

private:
    ZelJob &m_job;
    QRandomGenerator m_random;
};

} // namespace

// Readers on two threads while large jobs load and reload on the job thread.
class TstZelJobStress : public QObject
{
    Q_OBJECT

private slots:
    void readersDuringLoads();
};

void TstZelJobStress::readersDuringLoads()
{
    ScopedCoreObject noCore(nullptr); // a mill/router: large files load on the job thread
    QTemporaryDir dir;
    const int counts[2] = {130000, 140000};
    QString paths[2];
    for (int k = 0; k < 2; ++k) {
        paths[k] = dir.filePath(QStringLiteral("job%1.nc").arg(k));
        QVERIFY(writeTestFile(paths[k], recordLines(counts[k], 12)));
        QVERIFY(QFileInfo(paths[k]).size() > ZelJob::ThreadThreshold);
    }
    const QString small = dir.filePath(QStringLiteral("small.nc"));
    QVERIFY(writeTestFile(small, recordLines(300)));

    RecordingJob job;
    Reader first(job, 1);
    Reader second(job, 2);
    QThread *threads[2] = {QThread::create([&] { first.run(); }),
                           QThread::create([&] { second.run(); })};
    for (QThread *t : threads)
        t->start();
    // A failed check returns early: the readers stop before the job goes.
    struct StopReaders {
        Reader *readers[2];
        QThread **threads;
        ~StopReaders()
        {
            for (Reader *r : readers)
                r->stop = true;
            for (int i = 0; i < 2; ++i) {
                threads[i]->wait();
                delete threads[i];
            }
        }
    } stopReaders{{&first, &second}, threads};

    const int rounds = 6 * stressScale();
    for (int round = 0; round < rounds; ++round) {
        const int k = round % 2;
        job.loadFile(paths[k], false);
        int expected = counts[k];
        if (round % 3 == 1) {
            // A new request while the thread reads: it starts over with the other file. Time is
            // the variable here: the pause moves the request into the read, and whatever it
            // lands on, every check below waits for its condition.
            QTest::qWait(5);
            job.loadFile(paths[1 - k], false);
            expected = counts[1 - k];
        }
        if (round % 3 == 2) {
            // A synchronous load while the thread reads or is about to: its lines alone stay.
            // The pause, 0 or 5 ms, varies which of the two it meets.
            QTest::qWait(round % 2 == 0 ? 0 : 5);
            job.loadFileNow(small);
            QCOMPARE(job.jCountList(), 300);
            QTRY_VERIFY_WITH_TIMEOUT(job.jReady(), 60000);
            // The time is what is measured: 20 ms on, the stopped read has not come back.
            QTest::qWait(20);
            QTRY_VERIFY_WITH_TIMEOUT(job.jReady(), 60000);
            QCOMPARE(job.jCountList(), 300);
            QCmdRec rec;
            int number = -1;
            QTRY_VERIFY_WITH_TIMEOUT(job.getCmd(&rec, 299, number), 60000);
            QVERIFY(!job.getCmd(&rec, 300, number));
            continue;
        }
        QTRY_VERIFY_WITH_TIMEOUT(job.jReady(), 60000);
        QCOMPARE(job.jCountList(), expected);
        QCmdRec rec;
        int number = -1;
        // A reader may hand back before the record is parsed (a slow block); it comes.
        QTRY_VERIFY_WITH_TIMEOUT(job.getCmd(&rec, expected - 1, number), 60000);
        QCOMPARE(rec.srcLine, expected - 1);
        QVERIFY(!job.getCmd(&rec, expected, number));
        QVERIFY(job.parseComplete());
        QCOMPARE(job.jobRecords->size(), expected);
        if (round % 2 == 1) {
            // Synchronous loads and a reparse on the job thread, readers still running.
            job.loadFileNow(small);
            QCOMPARE(job.jCountList(), 300);
            job.reParseFile();
            QTRY_VERIFY_WITH_TIMEOUT(job.jReady(), 60000);
            QTRY_VERIFY_WITH_TIMEOUT(job.getCmd(&rec, 299, number), 60000);
        }
    }

    first.stop = true;
    second.stop = true;
    for (QThread *t : threads)
        QVERIFY(t->wait(60000));
    QCOMPARE(first.wrong.load() + second.wrong.load(), 0);
    QVERIFY(first.reads.load() + second.reads.load() > 0);
    QVERIFY(job.jExit());
}

ZEL_TEST(TstZelJobStress)
#include "tst_zeljobstress.moc"
