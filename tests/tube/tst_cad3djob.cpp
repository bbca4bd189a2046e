// The tube CAD screen's job: the default tube through one update and written as a program
// file in the program folder (header, part program, footer), and the jobs it refuses: an empty
// end, a folder that is a file, a tube orientation other than 1 or 2, and a profile other than
// a round tube lying along Y.

#include <core/textformat.h>
#include <core/tubesettings.h>
#include <support/fakecorebase.h>
#include <support/logcapture.h>
#include <support/messagecollector.h>
#include <support/zeltestregistry.h>
#include <tube/cad3d.h>
#include <tube/model/kpart3d.h>
#include <tube/model/tubemodel.h>
#include <tube/widget3d.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

class TstCad3dJob : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void firstShowUpdatesTheTube();
    void inchJobOfTheDefaultTube();
    void emptyEndWritesNoJob();
    void unwritableFolderIsTold();
    void refusedOrientations_data();
    void refusedOrientations();

private:
    // The folder's program files.
    QStringList programs() const;

    cad3d_settings_t savedSettings;
    step_cfg_t savedStep;
    std::unique_ptr<QTemporaryDir> folder;
};

void TstCad3dJob::init()
{
    savedSettings = cad3d_settings;
    savedStep = StepCfg;
    cad3d_settings = cad3d_settings_t();
    cad3d_settings.cutheight = 0.06;
    cad3d_settings.lift_height = 0.5;
    cad3d_settings.cutspeed = 100.0;
    StepCfg = step_cfg_t();
    folder = std::make_unique<QTemporaryDir>();
    QVERIFY(folder->isValid());
}

void TstCad3dJob::cleanup()
{
    cad3d_settings = savedSettings;
    StepCfg = savedStep;
    folder.reset();
}

QStringList TstCad3dJob::programs() const
{
    return QDir(folder->path()).entryList({QStringLiteral("*.nc")}, QDir::Files);
}

// Offscreen there is no viewer, but the screen's first show still builds the tube and its cut
// contours.
void TstCad3dJob::firstShowUpdatesTheTube()
{
    TubeShape = TopoDS_Shape();
    CAD3D cad(nullptr, nullptr);
    cad.setFixedSize(400, 300);
    cad.show();
    KPart3d *part = cad.widget3d->getTubePart();
    QTRY_VERIFY(!part->leftEnd()->segments.isEmpty());
    QVERIFY(!TubeShape.IsNull());
    QVERIFY(!cad.widget3d->initialized);
    // The view's design rectangle (340, 40, 986, 688) scaled by 400 / 1366 and 300 / 768:
    // 99.56, 15.63, 288.73, 268.75.
    QCOMPARE(cad.widget3d->geometry(), QRect(100, 16, 289, 269));
}

void TstCad3dJob::inchJobOfTheDefaultTube()
{
    FakeCoreBase core;
    core.inch = 1;
    ScopedCoreObject scoped(&core);
    CAD3D cad(nullptr, nullptr);
    cad.programFolder = folder->path();
    cad.show();
    cad.updateTube();
    KPart3d *part = cad.widget3d->getTubePart();
    QVERIFY(!part->leftEnd()->segments.isEmpty());
    const QString path = cad.generateTubePlasma();
    QVERIFY(!path.isEmpty());
    const QString name = QFileInfo(path).fileName();
    QVERIFY2(QRegularExpression(QStringLiteral("^Tube-\\d{4}-\\d{4}-\\d{4}\\.nc$")).match(name).hasMatch(),
             qPrintable(name));
    QCOMPARE(QFileInfo(path).absolutePath(), QDir(folder->path()).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromLatin1(file.readAll());
    QVERIFY(text.endsWith(QStringLiteral("M30(End Program)\r\n")));
    const QStringList lines = text.split(QStringLiteral("\r\n"));
    QCOMPARE(lines.value(0), QStringLiteral("(") + name + QStringLiteral(")"));
    QCOMPARE(lines.value(1), QStringLiteral("G90 G91.1 G40 G17"));
    QCOMPARE(lines.value(2), QStringLiteral("G20"));
    QCOMPARE(lines.value(3), QStringLiteral("G10L80 P7449 Q100 (Set Tube Type)"));
    const double d = part->effectiveDiameter();
    QCOMPARE(lines.value(4), QStringLiteral("G10L80 P7450 Q%1 (Set Tube Diameter)").arg(qRound(d * 1000)));
    QCOMPARE(lines.value(5), QStringLiteral("G10L80 P7453 Q0 (Y-Tube Disable)"));
    QCOMPARE(lines.value(10), QStringLiteral("G10L80 P8086 Q60 (Set PLC Cut Height)"));
    QCOMPARE(lines.value(12),
             printCoordinateS(QStringLiteral("(Lift)G90 G0 Z"), d / 2 + 0.5) + QStringLiteral(" B0"));
    QCOMPARE(lines.value(13), QStringLiteral("M212 (  )"));
    // The part's own program follows: the torch is switched on somewhere after the header.
    QVERIFY(lines.size() > 20);
    QVERIFY(text.indexOf(QStringLiteral("M30")) > text.indexOf(QStringLiteral("M212")));
}

void TstCad3dJob::emptyEndWritesNoJob()
{
    CAD3D cad(nullptr, nullptr);
    cad.programFolder = folder->path();
    cad.show();
    cad.updateTube();
    cad.widget3d->getTubePart()->leftEnd()->segments.clear();
    LogCapture log;
    QVERIFY(cad.generateTubePlasma().isEmpty());
    QVERIFY(log.contains(QStringLiteral("Part==Left or Part==Right is Empty, no job generated")));
    QVERIFY(programs().isEmpty());
}

void TstCad3dJob::unwritableFolderIsTold()
{
    CAD3D cad(nullptr, nullptr);
    const QString file = folder->filePath(QStringLiteral("plain"));
    {
        QFile plain(file);
        QVERIFY(plain.open(QIODevice::WriteOnly));
        plain.write("x");
    }
    cad.programFolder = file;
    cad.show();
    cad.updateTube();
    LogCapture log;
    MessageCollector messages;
    QVERIFY(cad.generateTubePlasma().isEmpty());
    QVERIFY(log.contains(QStringLiteral("Error open for write file:")));
    QCOMPARE(messages.messages().size(), 1);
    QCOMPARE(messages.messages().first().level, 1);
    QVERIFY(programs().isEmpty());
}

void TstCad3dJob::refusedOrientations_data()
{
    QTest::addColumn<int>("orientation");
    QTest::addColumn<int>("kind");
    QTest::newRow("orientation 0") << 0 << 0;
    QTest::newRow("orientation 3") << 3 << 0;
    QTest::newRow("rectangular along Y") << 2 << 1;
    QTest::newRow("channel along Y") << 2 << 3;
}

void TstCad3dJob::refusedOrientations()
{
    QFETCH(int, orientation);
    QFETCH(int, kind);
    CAD3D cad(nullptr, nullptr);
    cad.programFolder = folder->path();
    cad.show();
    cad.updateTube();
    KPart3d *part = cad.widget3d->getTubePart();
    cad3d_settings.tube_pipe_orientation = orientation;
    part->tubeType = kind;
    LogCapture log;
    MessageCollector messages;
    QVERIFY(cad.generateTubePlasma().isEmpty());
    QVERIFY(programs().isEmpty());
    QCOMPARE(messages.messages().size(), 1);
    QCOMPARE(messages.messages().first().level, 1);
    QVERIFY(log.contains(QStringLiteral("no job generated")));
}

ZEL_TEST(TstCad3dJob)
#include "tst_cad3djob.moc"
