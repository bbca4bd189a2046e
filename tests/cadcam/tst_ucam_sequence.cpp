// The CAM page's cutting sequence and plasma job on a real core object: the job written at
// once into the folder the profile gives, behind the busy gate, failing without harm; and a
// drawing opened as the whole project, its reader chosen by the file name, a refused drawing
// keeping the project.
#include "../machine/profilerig.h"
#include "../cam/partbuilders.h"

#include <cam/cdr/kcdr.h>
#include <cam/dxf/kdxf.h>
#include <cam/importlayers.h>
#include <cam/kcamproject.h>
#include <cam/kcontour.h>
#include <cam/kimportpart.h>
#include <cam/ksequencepart.h>
#include <cam/kundorecord.h>
#include <cadcam/ucam.h>
#include <machine/zelcnc.h>
#include <support/messagecollector.h>
#include <support/testfiles.h>
#include <support/zeltestregistry.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace
{

// A real core object with HOME and the working directory in a temporary folder, and the page
// on it; the page's project goes with it.
class PageScope
{
public:
    PageScope()
    {
        QDir(dir.path()).mkpath(QStringLiteral("home"));
        QDir(dir.path()).mkpath(QStringLiteral("work"));
        m_env.reset(new ScopedHomeAndWorkingDir(home(), work()));
        core = std::make_unique<ZelCNC>();
        page = std::make_unique<UCAM>(nullptr, nullptr);
    }
    ~PageScope()
    {
        KCamProject::clearBusy();
        page.reset();
        core.reset();
        m_env.reset();
    }
    PageScope(const PageScope &) = delete;
    PageScope &operator=(const PageScope &) = delete;

    QString home() const { return dir.path() + QStringLiteral("/home"); }
    QString work() const { return dir.path() + QStringLiteral("/work"); }

    // The square of side 100 from (x, y) as the project, its cut path at kerf 0, the sequence
    // made from it.
    void squareProject(double x = 0, double y = 0)
    {
        if (!UCAM::Parts)
            UCAM::Parts = new QVector<KImportPart *>;
        KImportPart *part = squareOf(x, y, 100, true);
        part->updatePaths(0.0, true);
        UCAM::Parts->append(part);
        page->generateSequenceList(&SequenceList);
    }

    QTemporaryDir dir;
    std::unique_ptr<ZelCNC> core;
    std::unique_ptr<UCAM> page;

private:
    std::unique_ptr<ScopedHomeAndWorkingDir> m_env;
};

QByteArray jobBytes(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray("no file ") + path.toUtf8();
    return file.readAll();
}

void writeBytes(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
}

QByteArray plateDrawing()
{
    QFile file(QDir::cleanPath(QStringLiteral(ZEL_TEST_DATA "/../../cam/data/dxf/plate.dxf")));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TstUCAMSequence : public QObject
{
    Q_OBJECT

private slots:
    void jobWritten();
    void jobWithoutParts();
    void jobWhileBusy();
    void jobFailsKeepingFolder();
    void jobOnFactoryProfile();
    void relinkAndExtents();
    void programOfNoFile();
    void programOpensPlate();
    void programChoosesByName();
    void programRefused_data();
    void programRefused();
    void programWhileBusy();
};

void TstUCAMSequence::jobWritten()
{
    // The profile's job folder "~/jobs" (made), its header, the added drawing's name.
    PageScope scope;
    scope.core->xml_cfg.lib_folder = QStringLiteral("~/jobs");
    scope.core->xml_cfg.dnc_folder = QStringLiteral("/nowhere");
    scope.core->dxf_header = QStringLiteral("M65;;G4 P1");
    scope.core->dxf_footer = QStringLiteral("M66");
    scope.squareProject(10, 5);
    scope.page->addedFiles = QStringList{QStringLiteral("bracket.dxf")};
    const QString path = scope.page->generatePlasmaProject();
    QCOMPARE(path, scope.home() + QStringLiteral("/jobs/bracket.nc"));
    QCOMPARE(scope.page->jobName, QStringLiteral("bracket"));
    QCOMPARE(scope.page->sequenceMin, QPointF(10, 5));
    QCOMPARE(scope.page->sequenceMax, QPointF(110, 105));
    QVERIFY(scope.page->programLines.isEmpty());
    const QByteArray job = jobBytes(path);
    QVERIFY2(job.startsWith("G90 G91.1 G40 G17\r\nG21\r\nM65\r\nG4 P1\r\n(Layer 0)\n"
                            "G90G0 X0 Y0\r\nM71\r\n"),
             job.constData());
    QVERIFY2(job.endsWith("M74\r\nM66\r\nM30(End Program)\r\n"), job.constData());
    // The sequence is not rebuilt by the write.
    QVERIFY(!ProjectChanged.load());
}

void TstUCAMSequence::jobWithoutParts()
{
    PageScope scope;
    scope.core->xml_cfg.lib_folder = scope.work() + QStringLiteral("/jobs");
    scope.page->jobName = QStringLiteral("before");
    QVERIFY(!UCAM::Parts);
    QCOMPARE(scope.page->generatePlasmaProject(), QString());
    QCOMPARE(scope.page->jobName, QStringLiteral("before"));
    QVERIFY(!QFileInfo::exists(scope.work() + QStringLiteral("/jobs")));
}

void TstUCAMSequence::jobWhileBusy()
{
    PageScope scope;
    scope.core->xml_cfg.lib_folder = scope.work() + QStringLiteral("/jobs");
    scope.squareProject();
    scope.page->addedFiles = QStringList{QStringLiteral("busy.dxf")};
    KCamProject::setBusy(QStringLiteral("a test"));
    LogCapture log;
    QCOMPARE(scope.page->generatePlasmaProject(), QString());
    QVERIFY(!QFileInfo::exists(scope.work() + QStringLiteral("/jobs")));
    QVERIFY(log.contains(QStringLiteral("UCAM::generatePlasmaProject()")));
    KCamProject::clearBusy();
    QCOMPARE(scope.page->generatePlasmaProject(), scope.work() + QStringLiteral("/jobs/busy.nc"));
}

void TstUCAMSequence::jobFailsKeepingFolder()
{
    // A folder stands where the job would go: it stays, the path is empty, the operator reads
    // why.
    PageScope scope;
    scope.core->xml_cfg.lib_folder = scope.work();
    const QString target = scope.work() + QStringLiteral("/bracket.nc");
    QVERIFY(QDir().mkpath(target));
    scope.squareProject();
    scope.page->addedFiles = QStringList{QStringLiteral("bracket.dxf")};
    MessageCollector messages;
    QCOMPARE(scope.page->generatePlasmaProject(), QString());
    QVERIFY(QFileInfo(target).isDir());
    QCOMPARE(messages.messages().size(), 1);
    QVERIFY2(messages.messages().first().text.startsWith(
                 QStringLiteral("The file %1 cannot be written: ").arg(target)),
             qPrintable(messages.messages().first().text));
    QCOMPARE(messages.messages().first().level, 1);
}

void TstUCAMSequence::jobOnFactoryProfile()
{
    // The factory profile's job folder ~/zelCNC/dnc, in the home tree: the job lands there
    // (made when missing), wherever the program was started.
    ProfileRig rig(
        QStringLiteral("default"),
        QDir::cleanPath(QStringLiteral(ZEL_TEST_DATA "/../../../resources/profiles/default")));
    QVERIFY(rig.files > 0);
    auto core = std::make_unique<TestCore>();
    core->loadXMLs();
    QCOMPARE(core->xml_cfg.lib_folder, QStringLiteral("~/zelCNC/dnc"));
    QCOMPARE(core->jobFolders().value(0), QStringLiteral("~/zelCNC/dnc"));
    {
        UCAM page(nullptr, nullptr);
        UCAM::Parts = new QVector<KImportPart *>;
        // On the profile's sheet of 1250 x 2500.
        KImportPart *part = squareOf(0, 0, 40, true);
        part->updatePaths(0.0, true);
        UCAM::Parts->append(part);
        page.generateSequenceList(&SequenceList);
        page.addedFiles = QStringList{QStringLiteral("plate.dxf")};
        const QString path = QDir::homePath() + QStringLiteral("/zelCNC/dnc/plate.nc");
        QCOMPARE(page.generatePlasmaProject(), path);
        const QByteArray job = jobBytes(path);
        QVERIFY2(job.contains("G1 X40 Y40 F[#7605]\r\n"), job.constData());
    }
    core.reset();
}

void TstUCAMSequence::relinkAndExtents()
{
    PageScope scope;
    scope.squareProject();
    KImportPart *part = UCAM::Parts->first();
    // The paths made anew (as a kerf change would): the sequence relinks to the new one.
    part->updatePaths(2.0, true);
    scope.page->updateSequence();
    QCOMPARE(SequenceList.size(), 1);
    QCOMPARE(SequenceList.first()->path, part->OutContours.first());
    scope.page->getSequenceRect();
    // The cut path's box: its straight edges hold its lowest and highest coordinates (the
    // rounded corners do not reach past them).
    QPointF lo(1e9, 1e9), hi(-1e9, -1e9);
    for (const cavc_vertex &v : part->OutContours.first()->vertices) {
        lo = QPointF(std::min(lo.x(), v.x), std::min(lo.y(), v.y));
        hi = QPointF(std::max(hi.x(), v.x), std::max(hi.y(), v.y));
    }
    QVERIFY(lo.x() < -0.5 && hi.x() > 100.5);
    QVERIFY2(std::fabs(scope.page->sequenceMin.x() - lo.x()) < 1e-6 &&
                 std::fabs(scope.page->sequenceMin.y() - lo.y()) < 1e-6,
             qPrintable(QStringLiteral("%1 %2")
                            .arg(scope.page->sequenceMin.x())
                            .arg(scope.page->sequenceMin.y())));
    QVERIFY(std::fabs(scope.page->sequenceMax.x() - hi.x()) < 1e-6);
    QVERIFY(std::fabs(scope.page->sequenceMax.y() - hi.y()) < 1e-6);
}

void TstUCAMSequence::programOfNoFile()
{
    PageScope scope;
    scope.squareProject();
    QVector<KImportPart *> *before = UCAM::Parts;
    KImportPart *part = before->first();
    MessageCollector messages;
    scope.page->showProgram(scope.work() + QStringLiteral("/missing.dxf"));
    scope.page->showProgram(scope.work());
    QCOMPARE(UCAM::Parts, before);
    QCOMPARE(UCAM::Parts->size(), 1);
    QCOMPARE(UCAM::Parts->first(), part);
    QCOMPARE(SequenceList.size(), 1);
    QCOMPARE(scope.page->drawingKind, 0);
    QVERIFY(scope.page->jobName.isEmpty());
    QVERIFY(messages.texts().isEmpty());
}

void TstUCAMSequence::programOpensPlate()
{
    // The plate drawing (100 x 50 with a hole of radius 10 at (50, 25)) inside a folder named
    // like a plotter file: read as DXF, it replaces the project, undo steps and all.
    PageScope scope;
    scope.squareProject(500, 500);
    UndoList.append(new KUndoRecord);
    UndoList.last()->appendPart(UCAM::Parts->first());
    const QString file = scope.work() + QStringLiteral("/x.plt/plate.dxf");
    writeBytes(file, plateDrawing());
    scope.page->showProgram(file);
    QCOMPARE(scope.page->drawingKind, 1);
    QCOMPARE(scope.page->jobName, file);
    QVERIFY(UCAM::Parts);
    QCOMPARE(UCAM::Parts->size(), 1);
    const KImportPart *plate = UCAM::Parts->first();
    QVERIFY(plate->children);
    QCOMPARE(plate->children->size(), 1);
    QVERIFY(std::fabs(scope.page->projectMin.x()) < 1e-6 &&
            std::fabs(scope.page->projectMin.y()) < 1e-6);
    QVERIFY(std::fabs(scope.page->projectMax.x() - 100) < 1e-6 &&
            std::fabs(scope.page->projectMax.y() - 50) < 1e-6);
    QCOMPARE(SequenceList.size(), 2);
    QCOMPARE(SequenceList.at(0)->part, plate->children->first());
    QCOMPARE(SequenceList.at(1)->part, plate);
    QVERIFY(UndoList.isEmpty());
    QVERIFY(!scope.page->layerNames.isEmpty());
    QCOMPARE(scope.page->layerNames, cdrLayers());
}

void TstUCAMSequence::programChoosesByName()
{
    // A plotter file named "a.plt.dxf" goes to the plotter reader.
    PageScope scope;
    const QString file = scope.work() + QStringLiteral("/a.plt.dxf");
    writeBytes(file, "IN;SP1;PU0,0;PD4000,0,4000,2000,0,2000,0,0;PU;SP0;");
    scope.page->showProgram(file);
    QCOMPARE(scope.page->drawingKind, 2);
    QVERIFY(scope.page->hpglReader);
    QVERIFY(!scope.page->dxfReader);
    QVERIFY(UCAM::Parts);
    QCOMPARE(UCAM::Parts->size(), 1);
    QCOMPARE(SequenceList.size(), 1);
}

void TstUCAMSequence::programRefused_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("kind");
    QTest::newRow("not a CorelDRAW drawing") << "b.CDR" << QByteArray("no drawing") << 3;
    QTest::newRow("not a DXF drawing") << "bad.dxf" << QByteArray("0\nSECTION\n2\nENTI") << 1;
}

void TstUCAMSequence::programRefused()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(int, kind);
    PageScope scope;
    scope.squareProject();
    QVector<KImportPart *> *before = UCAM::Parts;
    KImportPart *part = before->first();
    KSequencePart *entry = SequenceList.first();
    const QString file = scope.work() + QLatin1Char('/') + name;
    writeBytes(file, bytes);
    MessageCollector messages;
    scope.page->showProgram(file);
    QCOMPARE(scope.page->drawingKind, kind);
    QCOMPARE(UCAM::Parts, before);
    QCOMPARE(UCAM::Parts->size(), 1);
    QCOMPARE(UCAM::Parts->first(), part);
    QCOMPARE(SequenceList, QList<KSequencePart *>{entry});
    QCOMPARE(entry->part, part);
    const QString error =
        kind == 3 ? scope.page->cdrReader->lastError() : scope.page->dxfReader->lastError();
    QVERIFY(!error.isEmpty());
    QCOMPARE(messages.texts(),
             QStringList{QStringLiteral("Cannot import the drawing %1: %2.").arg(file, error)});
    QCOMPARE(messages.messages().first().level, 1);
}

void TstUCAMSequence::programWhileBusy()
{
    PageScope scope;
    scope.squareProject();
    QVector<KImportPart *> *before = UCAM::Parts;
    const QString file = scope.work() + QStringLiteral("/plate.dxf");
    writeBytes(file, plateDrawing());
    KCamProject::setBusy(QStringLiteral("a test"));
    scope.page->showProgram(file);
    QCOMPARE(UCAM::Parts, before);
    QCOMPARE(UCAM::Parts->size(), 1);
    QCOMPARE(scope.page->drawingKind, 0);
    KCamProject::clearBusy();
}

ZEL_TEST(TstUCAMSequence)

#include "tst_ucam_sequence.moc"
