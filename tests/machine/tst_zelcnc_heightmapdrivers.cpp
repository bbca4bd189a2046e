#include "profilerig.h"
#include "quietdialogs.h"
#include "scopedjob.h"

#include <support/logcapture.h>

#include <core/qcmdrec.h>
#include <machine/zelguineighbours.h>
#include <measure/engine/zelsurfacecorrection.h>
#include <nc/kheightmap.h>
#include <support/testfiles.h>
#include <support/zeltestregistry.h>

#include <QDir>
#include <QTimer>
#include <QtTest>
#include <algorithm>
#include <memory>

// The core object with its returns of the job to its first line counted.
class DriverCore : public TestCore
{
public:
    // The soft-limit checker reaches the override below from its thread.
    ~DriverCore() override { stopHelperThreads(); }
    void resetProgramState(bool reload) override
    {
        ++resets;
        TestCore::resetProgramState(reload);
    }
    int resets = 0;
};

// The progress box recorded, its Cancel key pressed by the test.
class CancelDialogs : public ProgressDialogs
{
public:
    void openCancellableProgressBox(const QString &text, std::function<void()> cancelled) override
    {
        calls << QStringLiteral("open with cancel: ") + text;
        cancel = std::move(cancelled);
    }
    std::function<void()> cancel;
};

// The height map's drivers on the core object of the fixture profile, the surface correction
// installed: the probing jobs and the corrected jobs of the job in a temporary folder, written
// under the derived names and loaded as the job.
class TstZelCNCHeightMapDrivers : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void derivedNames_data();
    void derivedNames();
    void applyWithoutPointsKeepsTheBaseJob();
    void refusedWhileAJobRuns();
    void failedWriteLoadsNothing();
    void refusedAutomaticRunStaysDisarmed_data();
    void refusedAutomaticRunStaysDisarmed();
    void handlerWithoutAutomaticRun();
    void automaticRunProbesThenStartsTheCorrectedJob();
    void automaticRunWithoutPointsStartsNothing();
    void correctionMatchesTheDirectRoad_data();
    void correctionMatchesTheDirectRoad();
    void correctionKeepsWhatItBeganWith_data();
    void correctionKeepsWhatItBeganWith();
    void correctionLeavesTheWindowLive();
    void cancelledCorrectionLeavesTheJob();

private:
    // A millimetre job away from the origin: `rows` passes across a 300 x 200 plate at
    // X 20, Y 10, and four probed heights at its corners.
    void plateJob(int rows);
    QString jobs() const { return m_rig->workingDir() + QStringLiteral("/jobs"); }
    int probes() const
    {
        int n = 0;
        for (const QCmdRec *r : *KJob->records())
            n += r->code == QCmdRec::CodeTechnology && int(r->techCode) == 2180;
        return n;
    }

    std::unique_ptr<ProfileRig> m_rig;
    std::unique_ptr<DriverCore> m_core;
    std::unique_ptr<ScopedJob> m_job;
    ZelSurfaceCorrection m_correction;
    const KSurfaceCorrection *m_previous = nullptr;
};

void TstZelCNCHeightMapDrivers::init()
{
    m_rig.reset(new ProfileRig);
    m_core.reset(new DriverCore);
    m_core->loadXMLs();
    m_job.reset(new ScopedJob);
    m_previous = surfaceCorrection();
    setSurfaceCorrection(&m_correction);
    m_core->setVariable(8250, 2);
    m_core->setVariable(8251, 1);
    m_core->setVariable(8252, 1);
    const QByteArray job = "G0 X0 Y0\nG1 X3 Y0 F1000\nG1 X3 Y2\n";
    for (const char *name : {"part.nc", "a"})
        QVERIFY(writeTestFile(jobs() + "/" + name, job));
}

void TstZelCNCHeightMapDrivers::cleanup()
{
    setSurfaceCorrection(m_previous);
    // The soft-limit checker, started by the drivers, reads the job, and the job's thread reads
    // the core object while it parses the job loaded last: the checker stops, then the job,
    // then the core object goes.
    m_core->stopHelperThreads();
    m_job.reset();
    m_core.reset();
    m_rig.reset();
}

void TstZelCNCHeightMapDrivers::derivedNames_data()
{
    QTest::addColumn<QString>("slot");
    QTest::addColumn<QString>("loaded");
    QTest::addColumn<bool>("points");
    QTest::addColumn<QString>("result");
    QTest::newRow("grid probing") << "generateZMap"
                                  << "part.nc" << false << "part.nc__zmap__.nc";
    QTest::newRow("path probing") << "generateZPath"
                                  << "part.nc" << false << "part.nc__zpath__.nc";
    // The corrected job loaded: the base job is probed again.
    QTest::newRow("grid probing of the corrected job")
        << "generateZMap"
        << "part.nc__heights__.nc" << false << "part.nc__zmap__.nc";
    QTest::newRow("both suffixes go") << "generateZMap"
                                      << "a__zmap__.nc__zmap__.nc" << false << "a__zmap__.nc";
    QTest::newRow("grid correction of the probing job")
        << "applyZMap"
        << "part.nc__zmap__.nc" << true << "part.nc__heights__.nc";
    QTest::newRow("path correction of the probing job")
        << "applyZPath"
        << "part.nc__zpath__.nc" << true << "part.nc__heights__.nc";
    QTest::newRow("grid correction again")
        << "applyZMap"
        << "part.nc__heights__.nc" << true << "part.nc__heights__.nc";
}

void TstZelCNCHeightMapDrivers::derivedNames()
{
    QFETCH(QString, slot);
    QFETCH(QString, loaded);
    QFETCH(bool, points);
    QFETCH(QString, result);
    if (points) {
        m_core->heightMap()->points.append(new X3Point(0, 0, 0.5));
        m_core->heightMap()->points.append(new X3Point(10, 0, 0.5));
    }
    m_core->setFilenameOperate(jobs() + "/" + loaded);
    m_core->setGVariable(7369, 1);
    QVERIFY(QMetaObject::invokeMethod(m_core.get(), slot.toLatin1().constData()));
    // The soft-limit pass is taken back at the call; the check of the new job sets it later.
    QCOMPARE(m_core->getFVariable(7369), 0.0);
    QTRY_VERIFY(!m_core->surfaceApplyRunning());
    const QString target = jobs() + "/" + result;
    QVERIFY2(QFile::exists(target), qPrintable(QDir(jobs()).entryList().join(", ")));
    QCOMPARE(m_core->filenameOperate(), target);
    QCOMPARE(KJob->fileName, target);
    // The job thread reads the loaded file.
    QTRY_VERIFY(KJob->jReady());
    if (slot.startsWith("generate"))
        QVERIFY(probes() > 0);
    else
        QCOMPARE(probes(), 0);
}

void TstZelCNCHeightMapDrivers::applyWithoutPointsKeepsTheBaseJob()
{
    m_core->setFilenameOperate(jobs() + "/part.nc__zmap__.nc");
    m_core->applyZMap();
    QTRY_VERIFY(!m_core->surfaceApplyRunning());
    m_core->applyZPath();
    QTRY_VERIFY(!m_core->surfaceApplyRunning());
    QVERIFY(!QFile::exists(jobs() + "/part.nc__heights__.nc"));
    QCOMPARE(m_core->filenameOperate(), jobs() + "/part.nc");
    QCOMPARE(KJob->fileName, jobs() + "/part.nc");
    // The job's thread reads the base job again.
    QTRY_VERIFY(KJob->jReady());
    QCOMPARE(probes(), 0);
    QVERIFY(m_rig->messages.texts().filter("written").isEmpty());
}

void TstZelCNCHeightMapDrivers::refusedWhileAJobRuns()
{
    m_core->setFilenameOperate(jobs() + "/part.nc");
    m_core->setWorkStatus(1);
    m_core->generateZMap();
    m_core->generateZPath();
    m_core->setWorkStatus(0);
    QCOMPARE(QDir(jobs()).entryList(QDir::Files), QStringList({"a", "part.nc"}));
    QCOMPARE(m_core->filenameOperate(), jobs() + "/part.nc");
}

void TstZelCNCHeightMapDrivers::failedWriteLoadsNothing()
{
    // A folder where the corrected job would go: not written, a message, the base job stays.
    QVERIFY(QDir().mkpath(jobs() + "/part.nc__heights__.nc"));
    QVERIFY(writeTestFile(jobs() + "/part.nc__zmap__.nc", "G0 X1 Y1\nM180\n"));
    m_core->heightMap()->points.append(new X3Point(0, 0, 0.5));
    m_core->setFilenameOperate(jobs() + "/part.nc__zmap__.nc");
    m_core->applyZMap();
    QTRY_VERIFY(!m_core->surfaceApplyRunning());
    QCOMPARE(m_core->filenameOperate(), jobs() + "/part.nc");
    QCOMPARE(KJob->fileName, jobs() + "/part.nc");
    QVERIFY(QFileInfo(jobs() + "/part.nc__heights__.nc").isDir());
    QVERIFY2(!m_rig->messages.texts()
                  .filter(QStringLiteral("No file %1 written: nothing loaded.")
                              .arg(jobs() + "/part.nc__heights__.nc"))
                  .isEmpty(),
             qPrintable(m_rig->messages.texts().join(" | ")));
}

void TstZelCNCHeightMapDrivers::refusedAutomaticRunStaysDisarmed_data()
{
    QTest::addColumn<bool>("running");
    QTest::newRow("a job runs") << true;
    QTest::newRow("the probing job is not written") << false;
}

void TstZelCNCHeightMapDrivers::refusedAutomaticRunStaysDisarmed()
{
    QFETCH(bool, running);
    m_core->heightMap()->points.append(new X3Point(0, 0, 0.5));
    m_core->setFilenameOperate(jobs() + "/part.nc");
    if (!running)
        QVERIFY(QDir().mkpath(jobs() + "/part.nc__zpath__.nc"));
    const double plays = m_core->getFVariable(8010);
    LogCapture log;
    m_core->setWorkStatus(running ? 1 : 0);
    m_core->autoZPath();
    m_core->setWorkStatus(0);
    QVERIFY(!m_rig->messages.texts()
                 .filter("The automatic Z path correction did not start.")
                 .isEmpty());
    // The end of a probing run later: nothing is corrected, nothing starts.
    m_core->setGVariable(9394, 99);
    QTRY_VERIFY(!log.lines().filter("zPathHandler() 0").isEmpty());
    QVERIFY(!QFile::exists(jobs() + "/part.nc__heights__.nc"));
    QCOMPARE(m_core->getFVariable(8010), plays);
}

void TstZelCNCHeightMapDrivers::handlerWithoutAutomaticRun()
{
    m_core->heightMap()->points.append(new X3Point(0, 0, 0.5));
    m_core->setFilenameOperate(jobs() + "/part.nc__zpath__.nc");
    const double plays = m_core->getFVariable(8010);
    LogCapture log;
    m_core->zPathHandler();
    QVERIFY(!log.lines().filter("zPathHandler() 0").isEmpty());
    QVERIFY(!QFile::exists(jobs() + "/part.nc__heights__.nc"));
    QCOMPARE(m_core->filenameOperate(), jobs() + "/part.nc__zpath__.nc");
    QCOMPARE(m_core->getFVariable(8010), plays);
}

void TstZelCNCHeightMapDrivers::automaticRunProbesThenStartsTheCorrectedJob()
{
    m_core->setFilenameOperate(jobs() + "/part.nc");
    const double plays = m_core->getFVariable(8010);
    m_core->autoZPath();
    QCOMPARE(m_core->filenameOperate(), jobs() + "/part.nc__zpath__.nc");
    // The probing job is started (the play counter counts it), then probes come in.
    QTRY_COMPARE(m_core->getFVariable(8010), plays + 1);
    m_core->heightMap()->points.append(new X3Point(0, 0, 0.5));
    m_core->heightMap()->points.append(new X3Point(10, 0, 0.5));
    m_core->setGVariable(9394, 99);
    QTRY_COMPARE(m_core->filenameOperate(), jobs() + "/part.nc__heights__.nc");
    QVERIFY(QFile::exists(jobs() + "/part.nc__heights__.nc"));
    QTRY_COMPARE(m_core->getFVariable(8010), plays + 2);
    QCOMPARE(m_core->resets, 1);
    // Disarmed again: a second end of a run starts nothing more.
    LogCapture log;
    m_core->setGVariable(9394, 0);
    m_core->setGVariable(9394, 99);
    QTRY_VERIFY(!log.lines().filter("zPathHandler() 0").isEmpty());
    QCOMPARE(m_core->getFVariable(8010), plays + 2);
}

void TstZelCNCHeightMapDrivers::automaticRunWithoutPointsStartsNothing()
{
    m_core->setFilenameOperate(jobs() + "/part.nc");
    const double plays = m_core->getFVariable(8010);
    m_core->autoZPath();
    QTRY_COMPARE(m_core->getFVariable(8010), plays + 1);
    // The probing run ends without a probe: no corrected job, the probing job does not run
    // again.
    m_core->setGVariable(9394, 99);
    const QString refused =
        QStringLiteral("The Z path correction wrote no job: nothing is started.");
    QTRY_VERIFY(!m_rig->messages.texts().filter(refused).isEmpty());
    QVERIFY(!QFile::exists(jobs() + "/part.nc__heights__.nc"));
    QCOMPARE(m_core->filenameOperate(), jobs() + "/part.nc");
    QCOMPARE(m_core->resets, 0);
    QCOMPARE(m_core->getFVariable(8010), plays + 1);
}

void TstZelCNCHeightMapDrivers::plateJob(int rows)
{
    QByteArray job = "G90 G21\nG0 X20 Y10\n";
    for (int i = 0; i < rows; ++i)
        job += QStringLiteral("G1 X%1 Y%2 F2000\nG1 X%3 Y%2\n")
                   .arg(i % 2 ? 320 : 20)
                   .arg(10 + 200.0 * i / std::max(1, rows - 1), 0, 'f', 3)
                   .arg(i % 2 ? 20 : 320)
                   .toLatin1();
    QVERIFY(writeTestFile(jobs() + "/plate.nc", job));
    m_core->setVariable(8250, 25);
    m_core->heightMap()->points.append(new X3Point(20, 10, -0.4));
    m_core->heightMap()->points.append(new X3Point(320, 10, 0.6));
    m_core->heightMap()->points.append(new X3Point(20, 210, 1.2));
    m_core->heightMap()->points.append(new X3Point(320, 210, -1.5));
}

void TstZelCNCHeightMapDrivers::correctionMatchesTheDirectRoad_data()
{
    QTest::addColumn<QString>("slot");
    QTest::addColumn<bool>("path");
    QTest::newRow("grid") << "applyZMap" << false;
    QTest::newRow("path") << "applyZPath" << true;
}

void TstZelCNCHeightMapDrivers::correctionMatchesTheDirectRoad()
{
    // The worker's copy is the one the job itself writes when asked on this thread.
    QFETCH(QString, slot);
    QFETCH(bool, path);
    plateJob(40);
    const QString expected = jobs() + "/expected.nc";
    KJob->setStartPosition(m_core->position());
    KJob->loadFileNow(jobs() + "/plate.nc");
    QCOMPARE(path ? KJob->applyZpath(expected) : KJob->applyZmap(expected), 1);
    m_core->setFilenameOperate(jobs() + "/plate.nc");
    QVERIFY(QMetaObject::invokeMethod(m_core.get(), slot.toLatin1().constData()));
    QTRY_VERIFY(!m_core->surfaceApplyRunning());
    const QString target = jobs() + "/plate.nc__heights__.nc";
    QCOMPARE(m_core->filenameOperate(), target);
    QCOMPARE(KJob->fileName, target);
    QFile written(target), direct(expected);
    QVERIFY(written.open(QIODevice::ReadOnly));
    QVERIFY(direct.open(QIODevice::ReadOnly));
    const QByteArray text = written.readAll();
    QVERIFY(text.contains("Z"));
    QCOMPARE(text, direct.readAll());
    QVERIFY(!QFile::exists(target + ".part"));
}

void TstZelCNCHeightMapDrivers::correctionKeepsWhatItBeganWith_data()
{
    correctionMatchesTheDirectRoad_data();
}

void TstZelCNCHeightMapDrivers::correctionKeepsWhatItBeganWith()
{
    // The operator probes (the probing job is the job), applies, and the heights are probed
    // or read again while the copy is written: the copy is the one of the heights, segment
    // length and offset it began with (at the first corner -0.4, not 7).
    QFETCH(QString, slot);
    QFETCH(bool, path);
    plateJob(400);
    const QString expected = jobs() + "/expected.nc";
    KJob->setStartPosition(m_core->position());
    KJob->loadFileNow(jobs() + "/plate.nc");
    QCOMPARE(path ? KJob->applyZpath(expected) : KJob->applyZmap(expected), 1);
    const QString probing = jobs() + "/plate.nc__zmap__.nc";
    QVERIFY(writeTestFile(probing, "G0 X20 Y10\nM180\nG0 X320 Y10\nM180\n"));
    m_core->setFilenameOperate(probing);
    KJob->loadFileNow(probing);
    QVERIFY(QMetaObject::invokeMethod(m_core.get(), slot.toLatin1().constData()));
    QVERIFY(m_core->surfaceApplyRunning());
    m_core->heightMap()->clearPoints();
    m_core->heightMap()->points.append(new X3Point(20, 10, 7.0));
    m_core->heightMap()->points.append(new X3Point(320, 210, 7.0));
    m_core->setVariable(8250, 100);
    m_core->setVariable(8259, 3);
    QTRY_VERIFY_WITH_TIMEOUT(!m_core->surfaceApplyRunning(), 60000);
    const QString target = jobs() + "/plate.nc__heights__.nc";
    QCOMPARE(m_core->filenameOperate(), target);
    QFile written(target), direct(expected);
    QVERIFY(written.open(QIODevice::ReadOnly));
    QVERIFY(direct.open(QIODevice::ReadOnly));
    const QByteArray text = written.readAll();
    QVERIFY(text.contains(" Z-0.4 "));
    QCOMPARE(text, direct.readAll());
    QVERIFY(m_rig->messages.texts().filter("The height map was applied: " + target).size() == 1);
}

void TstZelCNCHeightMapDrivers::correctionLeavesTheWindowLive()
{
    plateJob(4000);
    m_core->setFilenameOperate(jobs() + "/plate.nc");
    m_core->applyZMap();
    // The call came back with the work still going: the window's events go on meanwhile.
    QVERIFY(m_core->surfaceApplyRunning());
    QCOMPARE(m_core->filenameOperate(), jobs() + "/plate.nc");
    // One at a time: a second one is refused and says why.
    m_core->applyZPath();
    QCOMPARE(m_rig->messages.texts().filter("The height map is still being applied").size(), 1);
    bool ticked = false;
    QTimer::singleShot(0, this, [&ticked] { ticked = true; });
    QTRY_VERIFY_WITH_TIMEOUT(!m_core->surfaceApplyRunning(), 60000);
    QVERIFY(ticked);
    QCOMPARE(m_core->filenameOperate(), jobs() + "/plate.nc__heights__.nc");
}

void TstZelCNCHeightMapDrivers::cancelledCorrectionLeavesTheJob()
{
    plateJob(4000);
    const QString before = jobs() + "/plate.nc__zmap__.nc";
    QVERIFY(writeTestFile(before, "G0 X20 Y10\nM180\n"));
    const QString target = jobs() + "/plate.nc__heights__.nc";
    QVERIFY(writeTestFile(target, "(an earlier correction)\n"));
    m_core->setFilenameOperate(before);
    KJob->loadFileNow(before);
    CancelDialogs dialogs;
    ZelGuiNeighbours neighbours;
    neighbours.dialogs = &dialogs;
    const ZelGuiNeighbours previous = setZelGuiNeighbours(neighbours);
    m_core->applyZMap();
    QVERIFY(m_core->surfaceApplyRunning());
    QCOMPARE(dialogs.calls.value(0), QStringLiteral("open with cancel: Applying the height map..."));
    QVERIFY(dialogs.cancel);
    // The operator's Cancel key: the box closes at once and says so.
    dialogs.cancel();
    QCOMPARE(dialogs.calls.last(), QStringLiteral("close"));
    QCOMPARE(m_rig->messages.texts().filter("The height map apply was cancelled: the job stays " +
                                            before + ".").size(),
             1);
    QTRY_VERIFY_WITH_TIMEOUT(!m_core->surfaceApplyRunning(), 60000);
    setZelGuiNeighbours(previous);
    QCOMPARE(dialogs.calls.filter("close").size(), 1);
    QCOMPARE(m_core->filenameOperate(), before);
    QCOMPARE(KJob->fileName, before);
    QFile earlier(target);
    QVERIFY(earlier.open(QIODevice::ReadOnly));
    QCOMPARE(earlier.readAll(), QByteArray("(an earlier correction)\n"));
    QVERIFY(!QFile::exists(target + ".part"));
    QVERIFY(m_rig->messages.texts().filter("written").isEmpty());
    QVERIFY(m_rig->messages.texts().filter("applied:").isEmpty());
}

ZEL_TEST(TstZelCNCHeightMapDrivers)
#include "tst_zelcnc_heightmapdrivers.moc"
