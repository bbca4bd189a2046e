#include "interpreterrig.h"

#include <machine/zelcnc.h>
#include <motion/csoftlimitschecker.h>
#include <support/zeltestregistry.h>

#include <QElapsedTimer>
#include <QSemaphore>
#include <QSignalSpy>
#include <QThread>
#include <QtTest>
#include <cmath>
#include <atomic>
#include <functional>
#include <memory>

namespace
{

// The core object as the checker sees it: G-variables under a lock (the pass writes them on
// its thread), the writes of 5714 in order, the one-shot skip flag and the model rendering.
class CheckerCore : public FakeCoreBase
{
public:
    double getFVariable(int n) override
    {
        QMutexLocker locker(&m_lock);
        return FakeCoreBase::getFVariable(n);
    }
    void setVariable(int index, double value) override
    {
        QMutexLocker locker(&m_lock);
        if (index == 5714)
            m_passFlags.append(value);
        FakeCoreBase::setVariable(index, value);
    }
    QList<double> passFlags()
    {
        QMutexLocker locker(&m_lock);
        return m_passFlags;
    }
    bool isModelRendering() const override { return rendering; }
    bool checkSoftLimits4long() const override { return checkLong; }
    bool softLimitCheckSkip() const override { return skip; }
    void setSoftLimitCheckSkip(bool on) override { skip = on; }

    std::atomic<bool> rendering{false};
    bool checkLong = true;
    bool skip = false;

private:
    QMutex m_lock;
    QList<double> m_passFlags;
};

// A job that the test declares ready or not, installed as the main job for the test's scope.
class CheckerJob : public ZelJob
{
public:
    CheckerJob() : ZelJob(nullptr, false), m_previous(KJob) { KJob = this; }
    ~CheckerJob() override { KJob = m_previous; }
    bool jReady() override { return ready && ZelJob::jReady(); }
    // A reader of record `holdAt` stops there until the test lets it go on.
    bool getCmd(QCmdRec *out, int n, int &number) override
    {
        if (n == holdAt) {
            reached.release();
            gate.acquire();
        }
        return ZelJob::getCmd(out, n, number);
    }
    std::atomic<bool> ready{true};
    std::atomic<int> holdAt{-1};
    QSemaphore reached;
    QSemaphore gate;

private:
    ZelJob *m_previous;
};

// Drains what the interpreter queued (no compiler takes it here), then gives `value`.
bool drained(bool value)
{
    takeQueued();
    return value;
}

QCmdRec *rapid(const ZelXPoint &from, const ZelXPoint &to, quint16 mask)
{
    return makeRecord(QCmdRec::CodeRapid, from, to, 1, mask);
}

} // namespace

class TstCSoftLimitsChecker : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void requestDuringAPassRestartsIt();
    void stopBeforeThePassRuns();
    void requestAfterAReloadingResetIsIgnored();
    void jobReplacedDuringAPass();
    void extentsTakeTheWorkOffset();
    void frozenExtents();
    void longJobsNotChecked();
    void followedPoint_data();
    void followedPoint();
    void moveTimes_data();
    void moveTimes();
    void remainingTime_data();
    void remainingTime();
    void progressOverAPass();
    void besideALoadingJobAndARunningInterpreter();
    void passesOneAfterAnother();

private:
    // The program of the extents tests: parsed by the job from these lines.
    void runPass(CSoftLimitsChecker &checker);

    CheckerCore *m_core = nullptr;
    ScopedCoreObject *m_scope = nullptr;
};

void TstCSoftLimitsChecker::init()
{
    m_core = new CheckerCore;
    m_core->setMetricModes();
    m_core->variables[5220] = 1;
    m_scope = new ScopedCoreObject(m_core);
}

void TstCSoftLimitsChecker::cleanup()
{
    delete m_scope;
    delete m_core;
}

void TstCSoftLimitsChecker::runPass(CSoftLimitsChecker &checker)
{
    QCOMPARE(checker.test(1), 1);
    QTRY_VERIFY(checker.checkDone);
    QVERIFY(checker.wait(5000));
}

void TstCSoftLimitsChecker::requestDuringAPassRestartsIt()
{
    CheckerJob job;
    QStringList lines{"G0 X1 Y2", "G1 X5"};
    job.loadStringList(lines);
    job.ready = false;
    m_core->variables[5714] = -1;
    CSoftLimitsChecker checker(nullptr);
    QSignalSpy finished(&checker, &CSoftLimitsChecker::SoftLimitsCheckerFinished);

    // The pass waits for the job.
    QCOMPARE(checker.test(1), 1);
    QTRY_COMPARE(m_core->passFlags(), (QList<double>{0}));
    QVERIFY(checker.isRunning());

    // A second request stops it; the restart follows once it has ended.
    QCOMPARE(checker.test(1), 0);
    QTRY_COMPARE(finished.count(), 1);
    QTRY_COMPARE(m_core->passFlags(), (QList<double>{0, 0}));
    QVERIFY(!checker.checkDone);
    QCOMPARE(m_core->getFVariable(5714), 0.0);

    job.ready = true;
    QTRY_VERIFY(checker.checkDone);
    QTRY_COMPARE(m_core->passFlags(), (QList<double>{0, 0, 1}));
    QCOMPARE(finished.count(), 1);
    QVERIFY(checker.wait(5000));
    QCOMPARE(m_core->getFVariable(7369), 1.0);
}

void TstCSoftLimitsChecker::stopBeforeThePassRuns()
{
    // A pass waits for a job that is not ready. A stop asked for at once, before the thread
    // has taken its first step (as the destructor asks right after a start), ends it.
    CheckerJob job;
    job.ready = false;
    for (int i = 0; i < 50; ++i) {
        CSoftLimitsChecker checker(nullptr);
        QCOMPARE(checker.test(1), 1);
        checker.Stop();
        const bool ended = checker.wait(5000);
        job.ready = !ended; // lets a pass that missed the stop end, so the checker can go
        QVERIFY2(ended, qPrintable(QStringLiteral("pass %1 missed the stop").arg(i)));
    }
}

void TstCSoftLimitsChecker::requestAfterAReloadingResetIsIgnored()
{
    CheckerJob job;
    QStringList lines{"G1 X5"};
    job.loadStringList(lines);
    CSoftLimitsChecker checker(nullptr);
    m_core->skip = true;
    QCOMPARE(checker.test(1), 0);
    QVERIFY(!m_core->skip);
    QVERIFY(!checker.isRunning());
    QVERIFY(m_core->passFlags().isEmpty());
    runPass(checker);
    QCOMPARE(m_core->passFlags(), (QList<double>{0, 1}));
}

void TstCSoftLimitsChecker::jobReplacedDuringAPass()
{
    CheckerJob job;
    QStringList lines{"G0 X0 Y0", "G1 X5", "G1 Y5", "G1 X0"};
    job.loadStringList(lines);
    job.holdAt = 2;
    CSoftLimitsChecker checker(nullptr);
    QCOMPARE(checker.test(1), 1);
    QVERIFY(job.reached.tryAcquire(1, 5000));
    {
        // Another job becomes the main job while the pass reads record 2.
        CheckerJob other;
        job.gate.release();
        QTRY_VERIFY(checker.isFinished());
    }
    QVERIFY(!checker.checkDone);
    QCOMPARE(m_core->passFlags(), (QList<double>{0}));
    QCOMPARE(m_core->getFVariable(7369), 0.0);
}

void TstCSoftLimitsChecker::extentsTakeTheWorkOffset()
{
    m_core->variables[5221] = 100; // work offset X of G54
    m_core->variables[5222] = -20; // and Y
    CheckerJob job;
    QStringList lines{"G0 X0 Y0", "G1 X-5 Y3", "G1 X12", "G1 Y-1", "M30"};
    job.loadStringList(lines);
    CSoftLimitsChecker checker(nullptr);
    runPass(checker);
    QCOMPARE(m_core->getFVariable(7330), 95.0);
    QCOMPARE(m_core->getFVariable(7331), -21.0);
    QCOMPARE(m_core->getFVariable(7333), 112.0);
    QCOMPARE(m_core->getFVariable(7334), -17.0);
    // The program extents stay in program coordinates.
    QCOMPARE(m_core->getFVariable(7420), -5.0);
    QCOMPARE(m_core->getFVariable(7400), 12.0);
}

void TstCSoftLimitsChecker::frozenExtents()
{
    CheckerJob job;
    QStringList lines{"G0 X0 Y0", "G10 L80 P5525 Q1", "G1 X-50 Y70", "G10 L80 P5525 Q0",
                      "G1 X20 Y5"};
    job.loadStringList(lines);
    CSoftLimitsChecker checker(nullptr);
    runPass(checker);
    QCOMPARE(m_core->getFVariable(7330), 0.0);
    QCOMPARE(m_core->getFVariable(7331), 0.0);
    QCOMPARE(m_core->getFVariable(7333), 20.0);
    QCOMPARE(m_core->getFVariable(7334), 5.0);
}

void TstCSoftLimitsChecker::longJobsNotChecked()
{
    m_core->checkLong = false;
    m_core->variables[7330] = 123;
    CheckerJob job;
    QStringList lines{"G1 X-5"};
    job.loadStringList(lines);
    CSoftLimitsChecker checker(nullptr);
    runPass(checker);
    QCOMPARE(m_core->getFVariable(7369), 1.0);
    QCOMPARE(m_core->getFVariable(7330), 123.0);
}

void TstCSoftLimitsChecker::followedPoint_data()
{
    QTest::addColumn<bool>("incremental");
    QTest::addColumn<bool>("g54");
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("y");
    // The machine stands at X10 Y20 (G-variables 5021, 5022).
    QTest::newRow("incremental first move: start plus increment") << true << false << 13.0 << 24.0;
    QTest::newRow("absolute first move") << false << false << 3.0 << 4.0;
    QTest::newRow("after G54 with X50: moved by the offset") << false << true << 53.0 << 4.0;
}

void TstCSoftLimitsChecker::followedPoint()
{
    QFETCH(bool, incremental);
    QFETCH(bool, g54);
    QFETCH(double, x);
    QFETCH(double, y);
    m_core->variables[5021] = 10;
    m_core->variables[5022] = 20;
    QVector<QCmdRec *> records;
    if (g54) {
        QCmdRec *offset = new QCmdRec(QCmdRec::CodeGCode);
        offset->techCode = 54;
        offset->center = ZelXPoint(50, 0, 0);
        records << offset;
    }
    QCmdRec *move = makeRecord(QCmdRec::CodeLine, ZelXPoint(0, 0, 0), ZelXPoint(3, 4, 0), 1, 0x3);
    move->state.absolute = incremental ? 0 : 1;
    move->center = ZelXPoint(3, 4, 0);
    records << move;
    CSoftLimitsChecker checker(nullptr);
    checker.fillProgramRect(&records);
    QCOMPARE(checker.checkPoint[0], x);
    QCOMPARE(checker.checkPoint[1], y);
    QCOMPARE(checker.extentMin[0], x);
    QCOMPARE(checker.extentMax[0], x + 0.000001);
    QVERIFY(!checker.axisTouched[2]);
    qDeleteAll(records);
}

void TstCSoftLimitsChecker::moveTimes_data()
{
    QTest::addColumn<double>("length");
    QTest::addColumn<double>("seconds");
    // Rapids at 3000 mm/min (50 mm/s), 100 mm/s2: a ramp takes 0.5 s and 12.5 mm.
    QTest::newRow("1 mm, no cruise: 2 sqrt(L / a)") << 1.0 << 2 * std::sqrt(1.0 / 100);
    QTest::newRow("20 mm, no cruise") << 20.0 << 2 * std::sqrt(20.0 / 100);
    QTest::newRow("100 mm: ramps and a cruise of 75 mm") << 100.0 << 0.5 + 75.0 / 50 + 0.5;
}

void TstCSoftLimitsChecker::moveTimes()
{
    QFETCH(double, length);
    QFETCH(double, seconds);
    m_core->setAcceleration(0, 100);
    m_core->variables[7041] = 6000; // above the 3000 mm/min maximum speed of X
    QVector<QCmdRec *> records{rapid(ZelXPoint(0, 0, 0), ZelXPoint(length, 0, 0), 0x1)};
    CSoftLimitsChecker checker(nullptr);
    checker.fillProgramRect(&records);
    QCOMPARE(checker.totalTime.load(), seconds);
    QCOMPARE(checker.lastSpeed, 0.0);
    qDeleteAll(records);
}

void TstCSoftLimitsChecker::remainingTime_data()
{
    QTest::addColumn<int>("lines");
    QTest::addColumn<int>("remaining");
    // At line 10, 400 s into a run whose table gives 200 s there, of 1000 s in all: the
    // observed ratio is 2, and the factor moves 1 % toward it past 2 % of the lines.
    QTest::newRow("line 10 of 1000: within the first 2 %") << 1000 << 800;
    QTest::newRow("line 10 of 500: at 2 %") << 500 << 800;
    QTest::newRow("line 10 of 499: past 2 %") << 499 << 808;
}

void TstCSoftLimitsChecker::remainingTime()
{
    QFETCH(int, lines);
    QFETCH(int, remaining);
    CSoftLimitsChecker checker(nullptr);
    QCOMPARE(checker.getTimeOf(1, 0), 0);
    checker.timeList = {{100, 5}, {200, 10}, {600, 20}};
    checker.totalTime = 1000;
    checker.lineCount = lines;
    QCOMPARE(checker.getTimeOf(10, 400), remaining);
    // The records up to the line are used up; between records the next one counts.
    QCOMPARE(checker.timeList.size(), 1);
    const double factor = remaining == 808 ? 1.01 : 1.0;
    QCOMPARE(checker.speedFactor.load(), factor);
    QCOMPARE(checker.getTimeOf(15, 500), int(std::lround((1000 - 600) * factor)));
    // Taken by the pass: the estimate from the total.
    checker.timeMutex.lock();
    QCOMPARE(checker.getTimeOf(15, 500), int(std::lround((1000 - 500) * factor)));
    checker.timeMutex.unlock();
}

void TstCSoftLimitsChecker::progressOverAPass()
{
    // Six lines: the comment and the empty line make no record; the checker counts records.
    CheckerJob job;
    QStringList lines{"(plate)", "G0 X0 Y0", "G1 X10", "G1 Y10", "M30", ""};
    job.loadStringList(lines);
    CSoftLimitsChecker checker(nullptr);
    runPass(checker);
    // G0, G1, G1, M30: 4 records over 6 lines.
    QCOMPARE(checker.progressCounter.load(), 4);
    QCOMPARE(checker.prgProgress(), 4.0 / 6.0);

    // Over a job of many blocks, sampled while the pass runs, it never falls back.
    QStringList many;
    for (int i = 0; i < 20000; ++i)
        many << QStringLiteral("G1 X%1 Y%2").arg(i % 100).arg(i / 100);
    job.loadStringList(many);
    const QList<double> onePass = m_core->passFlags();
    QCOMPARE(checker.test(1), 1);
    // The pass has begun once it has set its first flag again.
    QTRY_VERIFY(m_core->passFlags().size() > onePass.size());
    double last = 0.0;
    bool falls = false;
    QTRY_VERIFY_WITH_TIMEOUT(
        [&] {
            const double now = checker.prgProgress();
            falls = falls || now < last;
            last = now;
            return checker.checkDone.load();
        }(),
        60000);
    QVERIFY(checker.wait(5000));
    QVERIFY(!falls);
    QCOMPARE(checker.prgProgress(), 1.0);
    // It set and cleared the same flags as the first pass.
    QTRY_COMPARE(m_core->passFlags(), onePass + onePass);
}

// A pass asked for as soon as the one before has ended, again and again, as loads in quick
// succession ask for them: each request finds the thread ended and starts it once more. Without
// a main job each pass ends at once. A slot of `finished` holds every thread in its finish until
// the test's thread has seen the end; the flags between them are relaxed, so that only the
// checker's own steps order one pass after the other.
void TstCSoftLimitsChecker::passesOneAfterAnother()
{
    QVERIFY(!KJob);
    CSoftLimitsChecker checker(nullptr);
    std::atomic<int> ends{0};
    std::atomic<int> seen{0};
    // Spins: a poll with a pause would let every finish end unseen.
    const auto spinUntil = [](const std::function<bool()> &condition) {
        QElapsedTimer clock;
        clock.start();
        while (!condition()) {
            if (clock.elapsed() > 10000)
                return false;
            QThread::yieldCurrentThread();
        }
        return true;
    };
    connect(
        &checker, &QThread::finished, &checker,
        [&] {
            const int end = ends.fetch_add(1, std::memory_order_relaxed) + 1;
            spinUntil([&seen, end] { return seen.load(std::memory_order_relaxed) >= end; });
        },
        Qt::DirectConnection);
    const int rounds = 500;
    for (int round = 1; round <= rounds; ++round) {
        QCOMPARE(checker.test(1), 1);
        QVERIFY(spinUntil([&ends, round] { return ends.load(std::memory_order_relaxed) >= round; }));
        // The pass has returned: Qt tells the end already.
        QVERIFY(!checker.isRunning());
        seen.store(round, std::memory_order_relaxed);
    }
    QVERIFY(checker.wait(10000));
    // Every pass began (5714 set to 0) and, with no job to check, gave no results.
    QCOMPARE(m_core->passFlags(), QVector<double>(rounds, 0.0).toList());
    QVERIFY(!checker.checkDone);
    QCOMPARE(m_core->getFVariable(7369), 0.0);
}

void TstCSoftLimitsChecker::besideALoadingJobAndARunningInterpreter()
{
    // The rig's own core object and job: the interpreter runs the job while the checker
    // passes over it and the parse of its later blocks is done by whichever reads them.
    delete m_scope;
    m_scope = nullptr;
    InterpreterRig rig;
    QStringList lines;
    for (int i = 0; i < 12000; ++i)
        lines << QStringLiteral("G1 X%1 Y%2 F3000").arg(i % 50).arg(i / 50);
    rig.job.loadStringList(lines);
    CSoftLimitsChecker checker(nullptr);
    rig.interpreter->start();
    const int passes = 6;
    for (int pass = 0; pass < passes; ++pass) {
        if (pass == passes / 2) {
            // Run out; then the job changes, as a new load does, and the checks go on.
            QTRY_VERIFY_WITH_TIMEOUT(drained(rig.interpreter->isFinished()), 60000);
            rig.job.loadStringList(lines);
        }
        checker.test(1);
        if (pass % 2)
            checker.test(1); // a second request while the pass runs
        QTRY_VERIFY_WITH_TIMEOUT(drained(checker.checkDone.load()), 30000);
        QTRY_VERIFY_WITH_TIMEOUT(checker.isFinished(), 5000);
        QCOMPARE(rig.core.getFVariable(5714), 1.0);
        QCOMPARE(rig.core.getFVariable(7333), 49.0);
    }
    rig.interpreter->stopFlag = true;
    QTRY_VERIFY_WITH_TIMEOUT(drained(rig.interpreter->isFinished()), 60000);
}

ZEL_TEST(TstCSoftLimitsChecker)

// The core object's side: it makes the checker, reads its estimates and gives the knife and
// checker settings from its profile items.
class TstZelCNCChecker : public QObject
{
    Q_OBJECT

private slots:
    void estimatesComeFromTheChecker();
    void knifeSettingsFromTheItems();
    void liftHeights_data();
    void liftHeights();
    void checkOfLongJobs();
};

void TstZelCNCChecker::estimatesComeFromTheChecker()
{
    ZelCNC cnc;
    CSoftLimitsChecker *checker = cnc.softLimitsChecker();
    QVERIFY(checker);
    QCOMPARE(cnc.estimatedProgress(), 0.0);
    QCOMPARE(cnc.estimatedTime(), 0);
    checker->timeList = {{200, 10}, {300, 12}};
    checker->totalTime = 1000;
    checker->progressCounter = 3;
    checker->lineCount = 12;
    cnc.setVariable(6063, 10);
    // Started just now (0 s at line 10 of 12): the factor moves 1 % toward 0 / 200 s, so
    // (1000 - 200) x 0.99.
    cnc.devDrive()->refreshStartTime();
    QCOMPARE(cnc.estimatedTime(), 792);
    QCOMPARE(cnc.estimatedProgress(), 0.25);

    // The one-shot skip flag is the core object's.
    cnc.setSoftLimitCheckSkip(true);
    QCOMPARE(checker->test(1), 0);
    QVERIFY(!cnc.softLimitCheckSkip());
}

void TstZelCNCChecker::knifeSettingsFromTheItems()
{
    ZelCNC cnc;
    KnifeSettings none = cnc.knifeSettings();
    QCOMPARE(none.liftAngle, 0.0);
    QVERIFY(none.glass);
    QVERIFY(!none.liftByCommands);
    QCOMPARE(none.mKnifeUp, 8);
    QCOMPARE(none.mKnifeDown, 7);

    cnc.addItem(QStringLiteral("cnc-tangent-knife-min-angle"), 30.0);
    QCOMPARE(cnc.knifeSettings().inPlaceAngle, 30 * M_PI / 180);
    cnc.getItem(QStringLiteral("cnc-tangent-knife-min-angle"))
        ->setAttribute(QStringLiteral("min2"), QStringLiteral("10"));
    cnc.addItem(QStringLiteral("cnc-tangent-knife-z-programming"), 1.0);
    cnc.addItem(QStringLiteral("cnc-tangent-knife-enable"), 1.0)
        ->setAttribute(QStringLiteral("glass"), QStringLiteral("0"));
    cnc.addItem(QStringLiteral("cnc-interface-hpgl-import"), 0.0)
        ->setAttribute(QStringLiteral("knife-2d"), QStringLiteral("1"));
    KXmlItem *dxf = cnc.addItem(QStringLiteral("cnc-controller-dxf-options"), 0.0);
    dxf->setAttribute(QStringLiteral("M-knife-up"), QStringLiteral("18"));
    dxf->setAttribute(QStringLiteral("M-knife-down"), QStringLiteral("17"));
    cnc.setKnifeLiftFeeds(100, 110, 130);

    const KnifeSettings s = cnc.knifeSettings();
    QCOMPARE(s.liftAngle, 30 * M_PI / 180);
    QCOMPARE(s.inPlaceAngle, 10 * M_PI / 180);
    QVERIFY(s.relativeLift);
    QVERIFY(!s.glass);
    QVERIFY(s.liftByCommands);
    QCOMPARE(s.mKnifeUp, 18);
    QCOMPARE(s.mKnifeDown, 17);
    QCOMPARE(s.liftFeed10, 100.0);
    QCOMPARE(s.liftFeed11, 110.0);
    QCOMPARE(s.liftFeed13, 130.0);
}

void TstZelCNCChecker::liftHeights_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<double>("lift");
    // Each type's own G-variable holds its own number, so a swapped row shows; G7020 holds 9.5
    // and type 99 lifts 0 whatever it holds.
    QTest::newRow("3: G8662") << 3 << 8662.0;
    QTest::newRow("7: G8657") << 7 << 8657.0;
    QTest::newRow("10: G8650") << 10 << 8650.0;
    QTest::newRow("11: G8652") << 11 << 8652.0;
    QTest::newRow("12: G8653") << 12 << 8653.0;
    QTest::newRow("13: G8651") << 13 << 8651.0;
    QTest::newRow("14: G8656") << 14 << 8656.0;
    QTest::newRow("15: G8658") << 15 << 8658.0;
    QTest::newRow("16: G8655") << 16 << 8655.0;
    QTest::newRow("99: none") << 99 << 0.0;
    QTest::newRow("5: G7020") << 5 << 9.5;
    QTest::newRow("0: G7020") << 0 << 9.5;
}

void TstZelCNCChecker::liftHeights()
{
    QFETCH(int, type);
    QFETCH(double, lift);
    ZelCNC cnc;
    for (int n : {8650, 8651, 8652, 8653, 8655, 8656, 8657, 8658, 8662})
        cnc.setVariable(n, double(n));
    cnc.setVariable(7020, 9.5);
    QCOMPARE(cnc.tangentKnifeLift(type), lift);
    // The knife pass reads the lift on the job's thread: the same value there.
    double onThread = -1;
    std::unique_ptr<QThread> reader(
        QThread::create([&cnc, type, &onThread] { onThread = cnc.tangentKnifeLift(type); }));
    reader->start();
    QVERIFY(reader->wait(5000));
    QCOMPARE(onThread, lift);
}

void TstZelCNCChecker::checkOfLongJobs()
{
    ZelCNC cnc;
    QVERIFY(cnc.checkSoftLimits4long());
    cnc.addItem(QStringLiteral("cnc-check-soft-limits-4long"), 0.0);
    QVERIFY(!cnc.checkSoftLimits4long());
    cnc.setItem(QStringLiteral("cnc-check-soft-limits-4long"), 1.0);
    QVERIFY(cnc.checkSoftLimits4long());
    QVERIFY(!cnc.isModelRendering());
}

ZEL_TEST(TstZelCNCChecker)
#include "tst_csoftlimitschecker.moc"
