// The tube CAD screen's job: the default tube through one update and written as a program
// file in the program folder (header, part program, footer), the print record's offset by the
// chuck's side and its values from the settings and the effective sizes, and the jobs it
// refuses: an empty end, a folder that is a file, a tube orientation other than 1 or 2, and a
// profile other than a round tube lying along Y.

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

#include <cmath>

class TstCad3dJob : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void firstShowUpdatesTheTube();
    void jobOfTheDefaultTube_data();
    void jobOfTheDefaultTube();
    void generateConfigTakesTheChuckSide_data();
    void generateConfigTakesTheChuckSide();
    void copyPrintDataTakesEffectiveSizes();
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

// The default project's round tube: D 4, wall 0.1, length 20, width and height 4.
void TstCad3dJob::jobOfTheDefaultTube_data()
{
    QTest::addColumn<int>("inch");
    QTest::addColumn<int>("orientation");
    QTest::addColumn<int>("chuck");
    QTest::addColumn<QString>("unit");
    QTest::addColumn<QString>("lift");
    QTest::newRow("inch, along X, chuck 1") << 1 << 1 << 1 << "G20" << "(Lift)G90 G0 Z2.5 B0";
    QTest::newRow("millimetres, along Y, chuck 2")
        << 0 << 2 << 2 << "G21" << "(Lift)G90 G0 Z2.5 A0";
}

void TstCad3dJob::jobOfTheDefaultTube()
{
    QFETCH(int, inch);
    QFETCH(int, orientation);
    QFETCH(int, chuck);
    QFETCH(QString, unit);
    QFETCH(QString, lift);
    FakeCoreBase core;
    core.inch = inch;
    ScopedCoreObject scoped(&core);
    cad3d_settings.tube_pipe_orientation = orientation;
    cad3d_settings.tube_chuck_position = chuck;
    cad3d_settings.pierce_height = 0.12;
    CAD3D cad(nullptr, nullptr);
    cad.programFolder = folder->path();
    cad.show();
    cad.updateTube();
    KPart3d *part = cad.widget3d->getTubePart();
    QVERIFY(!part->leftEnd()->segments.isEmpty());
    const QString path = cad.generateTubePlasma();
    QVERIFY(!path.isEmpty());
    const QString name = QFileInfo(path).fileName();
    QVERIFY2(QRegularExpression(QStringLiteral("^Tube-\\d{4}-\\d{4}-\\d{4}\\.nc$"))
                 .match(name)
                 .hasMatch(),
             qPrintable(name));
    QCOMPARE(QFileInfo(path).absolutePath(), QDir(folder->path()).absolutePath());
    QCOMPARE(programs(), QStringList{name});
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromLatin1(file.readAll());
    // Every line ends with CR LF.
    QVERIFY(text.endsWith(QStringLiteral("\r\n")));
    QVERIFY(!text.contains(QRegularExpression(QStringLiteral("[^\r]\n"))));
    const QStringList header = {QStringLiteral("(") + name + QStringLiteral(")"),
                                QStringLiteral("G90 G91.1 G40 G17"),
                                unit,
                                QStringLiteral("G10L80 P7449 Q100 (Set Tube Type)"),
                                QStringLiteral("G10L80 P7450 Q4000 (Set Tube Diameter)"),
                                QStringLiteral("G10L80 P7453 Q0 (Y-Tube Disable)"),
                                QStringLiteral("G10L80 P8080 Q4000 (Diameter)"),
                                QStringLiteral("G10L80 P8081 Q4000 (Profile SizeA)"),
                                QStringLiteral("G10L80 P8082 Q4000 (Profile SizeB)"),
                                QStringLiteral("G10L80 P8083 Q4000 (Profile Diagonal AB)"),
                                QStringLiteral("G10L80 P8086 Q60 (Set PLC Cut Height)"),
                                QStringLiteral("G10L80 P8087 Q120 (Set PLC Pierce Height)"),
                                lift,
                                QStringLiteral("M212 (  )")};
    QStringList lines = text.split(QStringLiteral("\r\n"));
    QCOMPARE(lines.takeLast(), QString());
    QCOMPARE(lines.mid(0, header.size()), header);
    QCOMPARE(lines.last(), QStringLiteral("M30(End Program)"));
    // Between them the part's own program, started with the rotation and tilt at 0 and the
    // part's positions counted from its left end (x 0 with the chuck on the right, minus the
    // largest X with the chuck on the left).
    QStringList body;
    double a = 0.0;
    double b = 0.0;
    part->generateGCode(body, a, b, chuck == 2 ? -part->maxX : 0.0);
    QVERIFY(body.size() > 5);
    QCOMPARE(lines.mid(header.size(), lines.size() - header.size() - 1).join(QStringLiteral("\r\n")) +
                 QStringLiteral("\r\n"),
             body.join(QString()));
}

void TstCad3dJob::generateConfigTakesTheChuckSide_data()
{
    QTest::addColumn<int>("chuck");
    QTest::addColumn<double>("xOffset");
    // The default tube's straight ends lie at X 0 and X 20.
    QTest::newRow("chuck 1: the left end") << 1 << 0.0;
    QTest::newRow("chuck 2: the right end") << 2 << 20.0;
    QTest::newRow("chuck 0: unchanged") << 0 << 7.5;
}

void TstCad3dJob::generateConfigTakesTheChuckSide()
{
    QFETCH(int, chuck);
    QFETCH(double, xOffset);
    CAD3D cad(nullptr, nullptr);
    cad.show();
    cad.updateTube();
    KPart3d *part = cad.widget3d->getTubePart();
    part->printData.xOffset = 7.5;
    cad3d_settings.tube_chuck_position = chuck;
    cad3d_settings.cutspeed = 40.0;
    cad.generateConfig();
    QVERIFY2(std::fabs(part->printData.xOffset - xOffset) < 1e-6,
             qPrintable(QString::number(part->printData.xOffset)));
    // The job values are those of the last generateConfig, not the settings of the moment.
    cad3d_settings.cutspeed = 5.0;
    cad.copyPrintData(part);
    QCOMPARE(part->printData.cutSpeed, 40.0);
}

void TstCad3dJob::copyPrintDataTakesEffectiveSizes()
{
    cad3d_settings_t values;
    values.cutspeed = 80.0;
    values.corner_speed = 30.0;
    values.lift_height = 0.5;
    values.lead_size = 0.3;
    values.cutheight = 0.06;
    values.pierce_height = 0.12;
    values.pierce_time = 0.7;
    values.extra_cut = 0.25;
    values.probing_offset = 0.4;
    values.extra_cut_creep_speed = 35.0;
    values.h_web_angle = 12.0;
    values.h_web_ramp_up = 0.02;
    KPart3d part;
    part.tubeType = 1;
    part.width = 3.0;
    part.height = 4.0;
    part.diameter = 9.0;
    part.cornerRadius = 0.2;
    part.thickness = 0.1;
    part.printData.xOffset = 1.5;
    part.printData.rampLength = 3.0;
    part.printData.process = 2;
    CAD3D::copyPrintData(&part, values);
    const part3d_print_data_t &d = part.printData;
    QCOMPARE(d.tubeType, 1);
    QCOMPARE(d.process, 0);
    QCOMPARE(d.cutSpeed, 80.0);
    QCOMPARE(d.cornerSpeed, 30.0);
    QCOMPARE(d.liftHeight, 0.5);
    QCOMPARE(d.sizeA, 3.0);
    QCOMPARE(d.sizeB, 4.0);
    QCOMPARE(d.diameter, 9.0);
    // Not round: the diagonal of 3 by 4.
    QCOMPARE(d.diagonal, 5.0);
    QCOMPARE(d.halfLeadSize, 0.15);
    QCOMPARE(d.leadSize, 0.3);
    QCOMPARE(d.cutHeight, 0.06);
    QCOMPARE(d.cutHeight2, 0.06);
    QCOMPARE(d.cornerRadius, 0.2);
    QCOMPARE(d.thickness, 0.1);
    QCOMPARE(d.pierceHeight, 0.12);
    QCOMPARE(d.pierceTime, 0.7);
    QCOMPARE(d.extraCut, 0.25);
    QCOMPARE(d.probingOffset, 0.4);
    QCOMPARE(d.creepFactor, 0.35);
    QCOMPARE(d.webAngle, 12.0);
    QCOMPARE(d.webRampUp, 0.02);
    QCOMPARE(d.xOffset, 1.5);
    QCOMPARE(d.rampLength, 3.0);

    // An imported model's sizes: 6 by 8, its web 0.5 thick, its corner radius the fillet.
    StepCfg.IsStep = 1;
    StepCfg.SizeA = 6.0;
    StepCfg.SizeB = 8.0;
    StepCfg.Diameter = 7.0;
    StepCfg.CornerRadius = 0.3;
    StepCfg.Thickness = 0.4;
    StepCfg.WebThickness = 0.5;
    StepCfg.FlangeThickness = 0.6;
    CAD3D::copyPrintData(&part, values);
    QCOMPARE(d.sizeA, 6.0);
    QCOMPARE(d.sizeB, 8.0);
    QCOMPARE(d.diameter, 7.0);
    QCOMPARE(d.diagonal, 10.0);
    QCOMPARE(d.cornerRadius, 0.3);
    QCOMPARE(d.thickness, 0.4);
    QCOMPARE(d.halfWebThickness, 0.25);
    QCOMPARE(d.flangeThickness, 0.6);
    QCOMPARE(d.filletRadius, 0.3);
    // A round tube's diagonal is its diameter.
    part.tubeType = 0;
    CAD3D::copyPrintData(&part, values);
    QCOMPARE(d.diagonal, 7.0);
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
