#include "profilerig.h"
#include "scopedjob.h"

#include <core/qcmdrec.h>
#include <measure/engine/zelsurfacecorrection.h>
#include <nc/kheightmap.h>
#include <support/testfiles.h>
#include <support/zeltestregistry.h>

#include <QDir>
#include <QtTest>
#include <memory>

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

private:
    QString jobs() const { return m_rig->workingDir() + QStringLiteral("/jobs"); }
    int probes() const
    {
        int n = 0;
        for (const QCmdRec *r : *KJob->records())
            n += r->code == QCmdRec::CodeTechnology && int(r->techCode) == 2180;
        return n;
    }

    std::unique_ptr<ProfileRig> m_rig;
    std::unique_ptr<TestCore> m_core;
    std::unique_ptr<ScopedJob> m_job;
    ZelSurfaceCorrection m_correction;
    const KSurfaceCorrection *m_previous = nullptr;
};

void TstZelCNCHeightMapDrivers::init()
{
    m_rig.reset(new ProfileRig);
    m_core.reset(new TestCore);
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
    // The core object first: its soft-limit checker, started by the drivers, reads the job.
    m_core.reset();
    m_job.reset();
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
    const QString target = jobs() + "/" + result;
    QVERIFY2(QFile::exists(target), qPrintable(QDir(jobs()).entryList().join(", ")));
    QCOMPARE(m_core->filenameOperate(), target);
    QCOMPARE(KJob->fileName, target);
    QCOMPARE(m_core->getFVariable(7369), 0.0);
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
    m_core->applyZPath();
    QVERIFY(!QFile::exists(jobs() + "/part.nc__heights__.nc"));
    QCOMPARE(m_core->filenameOperate(), jobs() + "/part.nc");
    QCOMPARE(KJob->fileName, jobs() + "/part.nc");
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
    QCOMPARE(m_core->filenameOperate(), jobs() + "/part.nc");
    QCOMPARE(KJob->fileName, jobs() + "/part.nc");
    QVERIFY(QFileInfo(jobs() + "/part.nc__heights__.nc").isDir());
    QVERIFY2(!m_rig->messages.texts()
                  .filter(QStringLiteral("No file %1 written: nothing loaded.")
                              .arg(jobs() + "/part.nc__heights__.nc"))
                  .isEmpty(),
             qPrintable(m_rig->messages.texts().join(" | ")));
}

ZEL_TEST(TstZelCNCHeightMapDrivers)
#include "tst_zelcnc_heightmapdrivers.moc"
