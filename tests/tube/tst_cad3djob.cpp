// The tube CAD screen's job on a real core object of the tube factory profile, the clock fixed
// at 2026-12-15 09:13 and the library folder in the temporary home: the round and the
// rectangular tube written, loaded and their half sizes sent through the board's mailbox to the
// simulator; the profile's header and footer codes; the nested copies in list order and in
// reverse; the configuration push of every model update; the print values and the outer size
// of every profile; and the jobs it refuses: an empty end, a nesting run that placed no copy,
// a library folder that is a file, a tube orientation other than 1 or 2, and a profile other
// than a round tube lying along Y.

#include "../machine/jobrig.h"
#include "support/cad3dscreenrig.h"

#include <core/kxmlitem.h>
#include <core/tubesettings.h>
#include <support/logcapture.h>
#include <support/messagecollector.h>
#include <support/zeltestregistry.h>
#include <tube/cad3d.h>
#include <tube/klineedit.h>
#include <tube/knestingview.h>
#include <tube/model/cad3d_nesting_item_t.h>
#include <tube/model/cad3dparameter.h>
#include <tube/model/kontour3d.h>
#include <tube/model/kpart3d.h>
#include <tube/model/tubemodel.h>
#include <tube/view3d.h>
#include <tube/widget3d.h>

#include <QDir>
#include <QFile>
#include <QSpinBox>
#include <QtTest>

#include <array>
#include <cmath>
#include <memory>

namespace
{

const QString JobName = QStringLiteral("Tube-2026-1215-0913.nc");

// The tube CAD screen of the rig with the job's clock fixed, the library folder "~/lib/tubes"
// (not there yet) and the settings of the tests.
struct JobScreen : Cad3dScreenRig {
    bool show()
    {
        core->xml_cfg.lib_folder = QStringLiteral("~/lib/tubes");
        core->dxf_header.clear();
        core->dxf_footer.clear();
        cad3d_settings.tube_pipe_orientation = 1;
        cad3d_settings.tube_chuck_position = 1;
        if (!showScreen())
            return false;
        screen->clock = [] { return QDateTime(QDate(2026, 12, 15), QTime(9, 13)); };
        cad3d_settings.cutheight = 0.06;
        cad3d_settings.lift_height = 0.5;
        cad3d_settings.cutspeed = 100.0;
        cad3d_settings.pierce_height = 0.12;
        cad3d_settings.lead_size = 0.4;
        // The built-in new project's sizes, not the profile's: the jobs below are checked
        // against them.
        setRoot(CAD3D::tube_diameter, 4.0);
        setRoot(CAD3D::tube_thickness, 0.1);
        setRoot(Cad3dParameter::tube_length, 20.0);
        setRoot(CAD3D::tube_width, 4.0);
        setRoot(CAD3D::tube_height, 4.0);
        setRoot(CAD3D::tube_corner_radius, 0.2);
        screen->updateTube();
        return QTest::qWaitFor([this] { return !screen->update_timer.isActive(); }, 10000);
    }
    QString folder() const { return home() + QStringLiteral("/lib/tubes"); }
    QString jobPath() const { return folder() + QLatin1Char('/') + JobName; }
    QStringList programs() const
    {
        return QDir(folder()).entryList({QStringLiteral("*.nc")}, QDir::Files);
    }
    void setRoot(int code, double value)
    {
        cad3d_propertes_item_t *item = screen->findRootItem(code);
        QVERIFY(item);
        item->value = value;
    }
    // A rectangular tube of width and height (an update run at once).
    void makeRectangular(double width, double height)
    {
        setRoot(CAD3D::tube_type, 1);
        setRoot(CAD3D::tube_width, width);
        setRoot(CAD3D::tube_height, height);
        screen->updateTube();
    }
    KPart3d *part() { return screen->widget3d->getTubePart(); }
    KNestingView &nestingView() { return *screen->nesting_view; }
};

// The job file's lines without their CR LF; empty when it does not open.
QStringList jobLines(const QString &path, QString *text = nullptr)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QStringList();
    const QString all = QString::fromLatin1(file.readAll());
    if (text)
        *text = all;
    QStringList lines = all.split(QStringLiteral("\r\n"));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// The programs of the parts at their offsets, written as one job writes them.
QString partPrograms(const QVector<QPair<KPart3d *, double>> &copies)
{
    QStringList lines;
    double a = 0.0;
    double b = 0.0;
    for (const auto &copy : copies)
        copy.first->generateGCode(lines, a, b, copy.second);
    return lines.join(QString());
}

} // namespace

using Mailbox = QVector<std::array<quint16, 3>>;
Q_DECLARE_METATYPE(Mailbox)

class TstCad3dJob : public QObject
{
    Q_OBJECT

private slots:
    void firstShowUpdatesTheTube();
    void jobOnTheSimulator_data();
    void jobOnTheSimulator();
    void profileCodesAreLinesOfTheirOwn();
    void nestedCopies_data();
    void nestedCopies();
    void generateConfigPushesTheTube_data();
    void generateConfigPushesTheTube();
    void outerSizeOfEveryProfile_data();
    void outerSizeOfEveryProfile();
    void copyPrintDataTakesEffectiveSizes();
    void nothingToCutWritesNoJob_data();
    void nothingToCutWritesNoJob();
    void unwritableLibraryFolderIsTold();
    void refusedOrientations_data();
    void refusedOrientations();
    void factoryProfileStartsInMillimetres();
    void liftZeroIsRefused_data();
    void liftZeroIsRefused();
    void nextJobRunsAfterTheFirst_data();
    void nextJobRunsAfterTheFirst();
    void jobKeepsTheZWorkZero_data();
    void jobKeepsTheZWorkZero();
    void contoursKeepTheZWorkZero_data();
    void contoursKeepTheZWorkZero();
};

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

// The default project's round tube (D 4, wall 0.1, length 20) and a rectangular one of 3 by 4,
// both along X with the chuck on side 1, the lift 0.5, the cut height 0.06 and the pierce
// height 0.12.
void TstCad3dJob::jobOnTheSimulator_data()
{
    QTest::addColumn<double>("width"); // 0: the round tube
    QTest::addColumn<double>("height");
    QTest::addColumn<QStringList>("sizes");
    QTest::addColumn<QString>("lift");
    QTest::addColumn<Mailbox>("mailbox");
    QTest::newRow("round 4.0") << 0.0 << 0.0
                               << QStringList{"G10L80 P7449 Q100 (Set Tube Type)",
                                              "G10L80 P7450 Q4.000 (Set Tube Diameter)",
                                              "G10L80 P7453 Q0 (Y-Tube Disable)",
                                              "G10L80 P8080 Q4000 (Diameter)",
                                              "G10L80 P8081 Q4000 (Profile SizeA)",
                                              "G10L80 P8082 Q4000 (Profile SizeB)",
                                              "G10L80 P8083 Q4000 (Profile Diagonal AB)"}
                               // Half the diameter and the lift.
                               << "(Lift)G90 G0 Z2.5 B0"
                               << Mailbox{{{10071, 2000, 0}}, {{10072, 2000, 0}}};
    QTest::newRow("rectangular 3 x 4")
        << 3.0 << 4.0
        << QStringList{"G10L80 P7449 Q101 (Set Tube Type)",
                       "G10L80 P7450 Q5.000 (Set Tube Diameter)",
                       "G10L80 P7453 Q0 (Y-Tube Disable)",
                       "G10L80 P8080 Q5000 (Diameter)",
                       "G10L80 P8081 Q3000 (Profile SizeA)",
                       "G10L80 P8082 Q4000 (Profile SizeB)",
                       "G10L80 P8083 Q5000 (Profile Diagonal AB)"}
        // Half the diagonal 5 and the lift.
        << "(Lift)G90 G0 Z3 B0" << Mailbox{{{10071, 1500, 0}}, {{10072, 2000, 0}}};
}

void TstCad3dJob::jobOnTheSimulator()
{
    QFETCH(double, width);
    QFETCH(double, height);
    QFETCH(QStringList, sizes);
    QFETCH(QString, lift);
    QFETCH(Mailbox, mailbox);
    JobScreen rig;
    QVERIFY(rig.show());
    SimulatorCoordinator link(*rig.core, CMoving::ModeSimulator);
    QTRY_VERIFY_WITH_TIMEOUT(link.linkUp(), 20000);
    CPrivodSimulator *board = link.moving->simulator;
    QVERIFY(board);
    if (width > 0.0)
        rig.makeRectangular(width, height);
    rig.core->setVariable(10070, 7);
    // The records of the start reach the board before the count begins: the motion set-up
    // sent again a second after the profile's load set the accelerations, the tool's records
    // sent with the board's first work offsets, and the model's update.
    QTRY_VERIFY_WITH_TIMEOUT(
        rig.core->workOffsetsReceived && !rig.core->configure1Timer()->isActive(), 10000);
    QVERIFY(link.mailboxRecordArrives(10070, 7));
    board->mailboxWrites.clear();

    // The load key as the operator presses it.
    QTest::mouseClick(rig.screen->load_button, Qt::LeftButton);
    QVERIFY(QFile::exists(rig.path(QStringLiteral("cad3d-settings.dat"))));
    QCOMPARE(rig.programs(), QStringList{JobName});
    QString text;
    const QStringList lines = jobLines(rig.jobPath(), &text);
    QStringList header = {QStringLiteral("(") + rig.jobPath() + QStringLiteral(")"),
                          QStringLiteral("G90 G91.1 G40 G17"), QStringLiteral("G21")};
    header << sizes
           << QStringList{"G10L80 P8086 Q60 (Set PLC Cut Height)",
                          "G10L80 P8087 Q120 (Set PLC Pierce Height)", lift, "M212 (  )"};
    QCOMPARE(lines.mid(0, header.size()), header);
    QVERIFY(lines.size() > header.size() + 5);
    QCOMPARE(lines.last(), QStringLiteral("M30(End Program)"));
    // Every line ends with CR LF, and there is no other line break.
    QCOMPARE(text.count(QStringLiteral("\r\n")), lines.size());
    QCOMPARE(text.count(QLatin1Char('\n')), lines.size());
    QCOMPARE(text.count(QLatin1Char('\r')), lines.size());

    // The screen is gone, the job is loaded, the tube values are the core object's.
    QVERIFY(!rig.screen->isVisible());
    QCOMPARE(rig.core->filenameOperate(), rig.jobPath());
    QCOMPARE(rig.core->getFVariable(7449), width > 0.0 ? 101.0 : 100.0);
    QCOMPARE(rig.core->getFVariable(10071), double(mailbox[0][1]));
    QCOMPARE(rig.core->getFVariable(10072), double(mailbox[1][1]));
    QCOMPARE(int(rig.core->tubeTypeCode), width > 0.0 ? 101 : 100);
    // The board's mailbox: 10070 as it stands, then the half sizes in thousandths.
    const Mailbox expected = Mailbox{{{10070, 7, 0}}} + mailbox;
    QTRY_COMPARE_WITH_TIMEOUT(board->mailboxWrites.size(), 3, 10000);
    QCOMPARE(Mailbox(board->mailboxWrites.toVector()), expected);
    QCOMPARE(board->boardVariables[212], quint16(10072));
    QCOMPARE(board->boardVariables[213], mailbox[1][1]);
    QCOMPARE(board->boardVariables[214], quint16(0));
}

// The profile's header and footer codes, each piece a line, empty pieces dropped; a second job
// of the same minute (an inch machine's) replaces the first.
void TstCad3dJob::profileCodesAreLinesOfTheirOwn()
{
    JobScreen rig;
    QVERIFY(rig.show());
    rig.core->dxf_header = QStringLiteral("A;;B");
    rig.core->dxf_footer = QStringLiteral(";M5;");
    QCOMPARE(rig.screen->generateTubePlasma(), rig.jobPath());
    const QStringList first = jobLines(rig.jobPath());
    // The Z work zero is kept before the profile's header and put back before its footer.
    QCOMPARE(first.mid(13, 4), (QStringList{"M212 (  )", "#190=#[5203+20*#5220] (Keep Z Work Zero)",
                                            "A", "B"}));
    QCOMPARE(first.mid(first.size() - 3),
             (QStringList{"G10 L2 P#5220 Z#190 (Restore Z Work Zero)", "M5", "M30(End Program)"}));

    // A machine in inches writes G20.
    rig.core->dxf_header.clear();
    rig.core->display_dimension_linear = 1;
    QVERIFY(rig.showScreen());
    rig.screen->clock = [] { return QDateTime(QDate(2026, 12, 15), QTime(9, 13, 59)); };
    QTRY_VERIFY(!rig.screen->update_timer.isActive());
    QCOMPARE(rig.screen->generateTubePlasma(), rig.jobPath());
    QCOMPARE(rig.programs(), QStringList{JobName});
    const QStringList second = jobLines(rig.jobPath());
    QCOMPARE(second.size(), first.size() - 2);
    QCOMPARE(first.at(2), QStringLiteral("G21"));
    QCOMPARE(second.at(2), QStringLiteral("G20"));
    QCOMPARE(second.at(15), first.at(17));
}

// Two entries of two copies each, the default tube and a tube with three holes, laid out by
// the nesting panel's refresh: every copy's program at its place, in list order with the chuck
// on side 1 (offset - min), from the last copy to the first with the chuck on side 2
// (offset - max).
void TstCad3dJob::nestedCopies_data()
{
    QTest::addColumn<int>("chuck");
    QTest::newRow("chuck 1") << 1;
    QTest::newRow("chuck 2") << 2;
}

void TstCad3dJob::nestedCopies()
{
    QFETCH(int, chuck);
    JobScreen rig;
    QVERIFY(rig.show());
    cad3d_settings.tube_chuck_position = chuck;
    CAD3D &cad = *rig.screen;
    cad.openNesting();
    KNestingView &view = rig.nestingView();
    QTest::mouseClick(view.addButton, Qt::LeftButton);
    cad.jsonLoad(QStringLiteral(ZEL_TEST_DATA "/round-three-holes.pipe3d"));
    cad.updateTube();
    QCOMPARE(rig.part()->cutoutContours.size(), 3);
    QTest::mouseClick(view.addButton, Qt::LeftButton);
    QCOMPARE(NestingList.size(), 2);
    for (cad3d_nesting_item_t &entry : NestingList)
        entry.qtyBox->setValue(2);
    view.distanceEdit->setText(QStringLiteral("0.5"));
    QTest::mouseClick(view.refreshButton, Qt::LeftButton);
    QVERIFY(cad.widget3d->nestingMode);
    QCOMPARE(NestingList.at(1).offsets.size(), 2);

    LogCapture log;
    QCOMPARE(cad.generateTubePlasma(), rig.jobPath());
    QVERIFY(cad.nesting);
    const QStringList lines = jobLines(rig.jobPath());
    QCOMPARE(lines.last(), QStringLiteral("M30(End Program)"));
    const QString body =
        lines.mid(15, lines.size() - 17).join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");

    // The expected programs from the entries' parts as the job left them.
    QVector<QPair<KPart3d *, double>> inOrder;
    for (const cad3d_nesting_item_t &entry : qAsConst(NestingList))
        for (double offset : entry.offsets)
            inOrder << qMakePair(entry.part, offset - entry.part->minX);
    QVector<QPair<KPart3d *, double>> reversed;
    for (int i = NestingList.size() - 1; i >= 0; --i)
        for (int k = NestingList.at(i).offsets.size() - 1; k >= 0; --k)
            reversed << qMakePair(NestingList.at(i).part,
                                  NestingList.at(i).offsets.at(k) - NestingList.at(i).part->maxX);
    QCOMPARE(inOrder.size(), 4);
    const QString listOrder = partPrograms(inOrder);
    const QString reverseOrder = partPrograms(reversed);
    QVERIFY(listOrder != reverseOrder);
    QCOMPARE(body, chuck == 1 ? listOrder : reverseOrder);
    // Side 2 counts its copies in the log with their offsets.
    const QStringList copies = log.lines().filter(QStringLiteral("LEFT==Xoffset:"));
    QCOMPARE(copies.size(), chuck == 2 ? 4 : 0);
    if (chuck == 2)
        QVERIFY2(copies.first().contains(
                     QStringLiteral("1 LEFT==Xoffset: %1").arg(reversed.first().second)),
                 qPrintable(copies.first()));
}

// One model update: the profile item with the tube type of the update before, the core
// object's tube values, the G-variables, the part's offset along the tube by the chuck's side
// and the job 3D view's tube offset (the default tube's straight ends at X 0 and X 20).
void TstCad3dJob::generateConfigPushesTheTube_data()
{
    QTest::addColumn<int>("orientation");
    QTest::addColumn<int>("chuck");
    QTest::addColumn<double>("xOffset");
    QTest::addColumn<double>("viewX");
    QTest::addColumn<double>("viewY");
    QTest::newRow("axis 1, chuck 1: the left end") << 1 << 1 << 0.0 << 0.0 << 0.0;
    QTest::newRow("axis 1, chuck 2: the right end") << 1 << 2 << 20.0 << -20.0 << 0.0;
    QTest::newRow("axis 2, chuck 2: Y") << 2 << 2 << 20.0 << 0.0 << -20.0;
    QTest::newRow("chuck 0: the part unchanged, the view zero") << 1 << 0 << 7.5 << 0.0 << 0.0;
    QTest::newRow("axis 3: the view unchanged") << 3 << 1 << 0.0 << 9.0 << 9.0;
}

void TstCad3dJob::generateConfigPushesTheTube()
{
    QFETCH(int, orientation);
    QFETCH(int, chuck);
    QFETCH(double, xOffset);
    QFETCH(double, viewX);
    QFETCH(double, viewY);
    JobScreen rig;
    QVERIFY(rig.show());
    std::unique_ptr<View3D> jobView(new View3D(nullptr, nullptr));
    View3d = jobView.get();
    jobView->tubeOffset = ZelXPoint(9.0, 9.0, 9.0);
    CAD3D &cad = *rig.screen;
    KPart3d *part = rig.part();
    part->printData.xOffset = 7.5;
    cad3d_settings.tube_pipe_orientation = orientation;
    cad3d_settings.tube_chuck_position = chuck;
    cad3d_settings.cutspeed = 40.0;
    rig.core->tubeTypeCode = 105;
    cad.generateConfig();
    View3d = nullptr;

    KXmlItem *item = rig.core->getItem(QStringLiteral("cnc-cad3d-cad-settings2"));
    QVERIFY(item);
    QCOMPARE(item->attribute(QStringLiteral("tube-pipe-orientation")),
             QString::number(orientation));
    QCOMPARE(item->attribute(QStringLiteral("tube-chuck-position")), QString::number(chuck));
    // The type of the update before; the core object has this update's.
    QCOMPARE(item->attribute(QStringLiteral("tube-type")), QStringLiteral("105"));
    QCOMPARE(int(rig.core->tubeTypeCode), 100);
    QCOMPARE(int(rig.core->tubeRotationAxis), orientation);
    QCOMPARE(int(rig.core->tubeChuckPosition), chuck);
    QCOMPARE(rig.core->getFVariable(7449), 100.0);
    QCOMPARE(rig.core->getFVariable(7450), 4.0);
    QCOMPARE(rig.core->getFVariable(7453), 0.0);
    QCOMPARE(rig.core->getFVariable(8080), 4000.0);
    QCOMPARE(rig.core->getFVariable(8086), 60.0);
    QVERIFY2(std::fabs(part->printData.xOffset - xOffset) < 1e-6,
             qPrintable(QString::number(part->printData.xOffset)));
    QVERIFY2(
        std::fabs(jobView->tubeOffset.x - viewX) < 1e-6 &&
            std::fabs(jobView->tubeOffset.y - viewY) < 1e-6,
        qPrintable(QStringLiteral("%1 %2").arg(jobView->tubeOffset.x).arg(jobView->tubeOffset.y)));
    // The next update writes this one's type; the job values are those of the last update.
    cad.generateConfig();
    QCOMPARE(item->attribute(QStringLiteral("tube-type")), QStringLiteral("100"));
    cad3d_settings.cutspeed = 5.0;
    cad.copyPrintData(part);
    QCOMPARE(part->printData.cutSpeed, 40.0);

    // A rectangular tube of 3 by 4 gives the controller its larger side.
    cad3d_settings.tube_pipe_orientation = 1;
    rig.makeRectangular(3.0, 4.0);
    QCOMPARE(rig.core->getFVariable(7449), 101.0);
    QCOMPARE(rig.core->getFVariable(7450), 4.0);
    QCOMPARE(rig.core->getFVariable(8080), 4000.0);
}

// The outer size the job gives each profile of 3 by 4 (diameter 7), the size of an earlier job
// being 99: the diameter of the round tube, the section's diagonal of every other profile,
// the oval tube and the T beam included; an unknown profile keeps the earlier size.
void TstCad3dJob::outerSizeOfEveryProfile_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<double>("outer");
    QTest::newRow("round") << 0 << 7.0;
    QTest::newRow("rectangular") << 1 << 5.0;
    QTest::newRow("oval") << 2 << 5.0;
    QTest::newRow("channel") << 3 << 5.0;
    QTest::newRow("angle") << 4 << 5.0;
    QTest::newRow("T beam") << 5 << 5.0;
    QTest::newRow("I beam") << 6 << 5.0;
    QTest::newRow("unknown") << 9 << 99.0;
}

void TstCad3dJob::outerSizeOfEveryProfile()
{
    QFETCH(int, kind);
    QFETCH(double, outer);
    StepCfg = step_cfg_t();
    KPart3d part;
    part.tubeType = kind;
    part.width = 3.0;
    part.height = 4.0;
    part.diameter = 7.0;
    CAD3D::PrintValues values;
    values.outer_size = 99.0;
    cad3d_settings_t settings;
    settings.lift_height = 0.0;
    const int orientation = cad3d_settings.tube_pipe_orientation;
    cad3d_settings.tube_pipe_orientation = 1;
    LogCapture log;
    CAD3D::jobPrintValues(values, part, settings);
    QCOMPARE(values.outer_size, outer);
    QCOMPARE(log.contains(QStringLiteral("ERROR::Unknown_Tube_Type, Cannot set AB size::")),
             kind == 9);
    // The lift above it and the controller's lines follow it.
    const QStringList header = CAD3D::jobHeader(values, QStringLiteral("x"), false, QString());
    QCOMPARE(header.at(9),
             QStringLiteral("G10L80 P8083 Q%1 (Profile Diagonal AB)\r\n").arg(int(outer * 1000)));
    cad3d_settings.tube_pipe_orientation = orientation;
    QCOMPARE(header.at(12), QStringLiteral("(Lift)G90 G0 Z%1 B0\r\n").arg(outer / 2.0));
}

void TstCad3dJob::copyPrintDataTakesEffectiveSizes()
{
    const step_cfg_t savedStep = StepCfg;
    StepCfg = step_cfg_t();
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
    StepCfg = savedStep;
}

// Nothing to cut: no file, nothing set, sent or loaded, the screen stays.
void TstCad3dJob::nothingToCutWritesNoJob_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("logged");
    QTest::newRow("rectangular without a right end")
        << "right end"
        << "Part==Left or Part==Right is Empty, no job generated";
    QTest::newRow("round without a left end")
        << "left end"
        << "Part==Left or Part==Right is Empty, no job generated";
    QTest::newRow("nesting that placed no copy") << "nesting"
                                                 << "The nesting places no copy, no job generated";
}

void TstCad3dJob::nothingToCutWritesNoJob()
{
    QFETCH(QString, kind);
    QFETCH(QString, logged);
    JobScreen rig;
    QVERIFY(rig.show());
    CAD3D &cad = *rig.screen;
    if (kind == QLatin1String("right end")) {
        rig.makeRectangular(3.0, 4.0);
        rig.part()->rightEnd()->segments.clear();
    } else if (kind == QLatin1String("left end")) {
        rig.part()->leftEnd()->segments.clear();
    } else {
        // An entry added, the nesting mode on, but no layout run: no offsets.
        cad.openNesting();
        QTest::mouseClick(rig.nestingView().addButton, Qt::LeftButton);
        cad.widget3d->nestingMode = true;
    }
    const QString loaded = rig.core->filenameOperate();
    const double typeBefore = rig.core->getFVariable(7449);
    rig.core->setVariable(10071, -1);
    LogCapture log;
    MessageCollector messages;
    cad.loadCAD3DProject();
    QVERIFY(log.contains(logged));
    QVERIFY(rig.programs().isEmpty());
    QVERIFY(cad.isVisible());
    QCOMPARE(rig.core->filenameOperate(), loaded);
    QCOMPARE(rig.core->getFVariable(10071), -1.0);
    QCOMPARE(rig.core->getFVariable(7449), typeBefore);
    QVERIFY(messages.messages().isEmpty());
}

// A library folder that is a regular file: the operator is told with the path, the screen
// stays, nothing is sent or loaded.
void TstCad3dJob::unwritableLibraryFolderIsTold()
{
    JobScreen rig;
    QVERIFY(rig.show());
    const QString plain = rig.home() + QStringLiteral("/plain");
    QVERIFY(writeTestFile(plain, "x"));
    rig.core->xml_cfg.lib_folder = QStringLiteral("~/plain");
    const QString loaded = rig.core->filenameOperate();
    rig.core->setVariable(10071, -1);
    LogCapture log;
    MessageCollector messages;
    QTest::mouseClick(rig.screen->load_button, Qt::LeftButton);
    QVERIFY(log.contains(QStringLiteral("Error open for write file:")));
    QCOMPARE(messages.messages().size(), 1);
    QCOMPARE(messages.messages().first().level, 1);
    QVERIFY2(messages.messages().first().text.contains(plain + QLatin1Char('/') + JobName),
             qPrintable(messages.messages().first().text));
    QVERIFY(rig.screen->isVisible());
    QCOMPARE(rig.core->filenameOperate(), loaded);
    QCOMPARE(rig.core->getFVariable(10071), -1.0);
    QCOMPARE(readTestFile(plain), QByteArray("x"));
    QVERIFY(rig.screen->job_lines.isEmpty());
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

// Refused before anything is set or written: no line 13 without its axis word.
void TstCad3dJob::refusedOrientations()
{
    QFETCH(int, orientation);
    QFETCH(int, kind);
    JobScreen rig;
    QVERIFY(rig.show());
    CAD3D &cad = *rig.screen;
    cad3d_settings.tube_pipe_orientation = orientation;
    rig.part()->tubeType = kind;
    rig.core->tubeTypeCode = 100;
    const double typeBefore = rig.core->getFVariable(7449);
    LogCapture log;
    MessageCollector messages;
    QVERIFY(cad.generateTubePlasma().isEmpty());
    QVERIFY(rig.programs().isEmpty());
    QCOMPARE(messages.messages().size(), 1);
    QCOMPARE(messages.messages().first().level, 1);
    QVERIFY(log.contains(QStringLiteral("no job generated")));
    QVERIFY(cad.isVisible());
    QCOMPARE(int(rig.core->tubeTypeCode), 100);
    QCOMPARE(rig.core->getFVariable(7449), typeBefore);
}

// The tube factory profile is a millimetre machine: its first project (and every new one) is a
// round tube of 60 across, wall 2, 1000 long (80 x 40, corners of 4, as a rectangular tube), cut
// 1.5 and pierced 3 above the tube with a lift of 10 between cuts and leads of 4; the job says
// so in its header.
void TstCad3dJob::factoryProfileStartsInMillimetres()
{
    Cad3dScreenRig rig;
    QVERIFY(rig.showScreen());
    CAD3D &cad = *rig.screen;
    const auto root = [&cad](int code) {
        const cad3d_propertes_item_t *item = cad.findRootItem(code);
        return item ? item->value : -1.0;
    };
    for (int round = 0; round < 2; ++round) {
        if (round == 1)
            cad.newProject();
        QCOMPARE(root(CAD3D::tube_type), 0.0);
        QCOMPARE(root(CAD3D::tube_diameter), 60.0);
        QCOMPARE(root(CAD3D::tube_thickness), 2.0);
        QCOMPARE(root(Cad3dParameter::tube_length), 1000.0);
        QCOMPARE(root(CAD3D::tube_width), 80.0);
        QCOMPARE(root(CAD3D::tube_height), 40.0);
        QCOMPARE(root(CAD3D::tube_corner_radius), 4.0);
    }
    QCOMPARE(cad3d_settings.cutheight, 1.5);
    QCOMPARE(cad3d_settings.pierce_height, 3.0);
    QCOMPARE(cad3d_settings.lift_height, 10.0);
    QCOMPARE(cad3d_settings.lead_size, 4.0);
    QTRY_VERIFY_WITH_TIMEOUT(!cad.update_timer.isActive(), 10000);
    QTRY_VERIFY(!cad.widget3d->getTubePart()->leftEnd()->segments.isEmpty());
    QCOMPARE(cad.widget3d->getTubePart()->diameter, 60.0);

    cad.clock = [] { return QDateTime(QDate(2026, 12, 15), QTime(9, 13)); };
    rig.core->xml_cfg.lib_folder = QStringLiteral("~/lib/tubes");
    MessageCollector messages;
    QTest::mouseClick(cad.load_button, Qt::LeftButton);
    const QStringList lines =
        jobLines(rig.home() + QStringLiteral("/lib/tubes/") + JobName);
    QVERIFY2(lines.size() > 15, qPrintable(messages.texts().join(QLatin1Char('|'))));
    QCOMPARE(lines.at(2), QStringLiteral("G21"));
    QVERIFY(lines.contains(QStringLiteral("G10L80 P7450 Q60.000 (Set Tube Diameter)")));
    QVERIFY(lines.contains(QStringLiteral("G10L80 P8086 Q1500 (Set PLC Cut Height)")));
    QVERIFY(lines.contains(QStringLiteral("G10L80 P8087 Q3000 (Set PLC Pierce Height)")));
    // The lift above the axis: the radius 30 and the lift 10.
    QVERIFY(lines.contains(QStringLiteral("(Lift)G90 G0 Z40 B0")));
}

void TstCad3dJob::liftZeroIsRefused_data()
{
    QTest::addColumn<double>("width"); // 0: the round tube
    QTest::newRow("round tube") << 0.0;
    QTest::newRow("rectangular tube 80 x 40") << 80.0;
}

// Without a lift every rapid between cuts would run over the tube at its surface: the load key
// writes no job, says why at level 1, and the screen and the job loaded before stay.
void TstCad3dJob::liftZeroIsRefused()
{
    QFETCH(double, width);
    JobScreen rig;
    QVERIFY(rig.show());
    if (width > 0.0)
        rig.makeRectangular(width, 40.0);
    cad3d_settings.lift_height = 0.0;
    const QString loaded = rig.core->filenameOperate();
    MessageCollector messages;
    QTest::mouseClick(rig.screen->load_button, Qt::LeftButton);
    QVERIFY(rig.programs().isEmpty());
    QCOMPARE(messages.messages().size(), 1);
    QCOMPARE(messages.messages().first().level, 1);
    QVERIFY2(messages.texts().first().contains(QStringLiteral("lift height is 0")),
             qPrintable(messages.texts().first()));
    QVERIFY(rig.screen->isVisible());
    QCOMPARE(rig.core->filenameOperate(), loaded);
}

void TstCad3dJob::nextJobRunsAfterTheFirst_data()
{
    QTest::addColumn<bool>("stopped");
    QTest::addColumn<bool>("sameMinute");
    QTest::newRow("after M30, the next minute") << false << false;
    QTest::newRow("after M30, the same minute") << false << true;
    QTest::newRow("after a stop, the same minute") << true << true;
    QTest::newRow("after a stop, the next minute") << true << false;
}

// A tube job runs to its end (or is stopped in its middle), the operator opens the tube CAD
// screen again and presses the load key: the new job starts where the machine stands and runs
// to its end, without a toolpath refusal. Resuming the stopped job itself is still checked
// against its stop point.
void TstCad3dJob::nextJobRunsAfterTheFirst()
{
    QFETCH(bool, stopped);
    QFETCH(bool, sameMinute);
    // The machine's job, which the load key loads.
    ScopedMainJob mainJob;
    JobScreen rig;
    QVERIFY(rig.show());
    // A short tube cut fast, so that a run takes seconds.
    rig.setRoot(CAD3D::tube_diameter, 20.0);
    rig.setRoot(CAD3D::tube_thickness, 2.0);
    rig.setRoot(Cad3dParameter::tube_length, 60.0);
    rig.screen->updateTube();
    cad3d_settings.cutspeed = 3000.0;
    cad3d_settings.lead_size = 2.0;
    cad3d_settings.lift_height = 5.0;
    // The work zero of Z 50 below the home, as the operator sets it before a tube job (jog Z
    // down, Zero Z): the job's lift then lies inside the soft limits.
    rig.core->setVariable(5223, -50.0);
    // The part program sets Z on the tube's surface (G92), which moves the work zero of Z for
    // what follows; the working-area check of the next job is not what this test is about.
    rig.core->soft_limit_control = 0;
    SimulatorCoordinator link(*rig.core, CMoving::ModeSimulator);
    QTRY_VERIFY_WITH_TIMEOUT(link.linkUp(), 20000);
    TestCore &cnc = *rig.core;

    MessageCollector messages;
    QTest::mouseClick(rig.screen->load_button, Qt::LeftButton);
    QCOMPARE(cnc.filenameOperate(), rig.jobPath());
    QTRY_VERIFY_WITH_TIMEOUT(cnc.currentRecord() == 0 && KJob && KJob->jReady(), 10000);
    cnc.goProgram(0);
    QVERIFY2(cnc.startAccepted(), qPrintable(messages.texts().join(QLatin1Char('|'))));
    if (stopped) {
        QTRY_VERIFY_WITH_TIMEOUT(cnc.currentRecord() > 20, 60000);
        cnc.playerStop();
    }
    QTRY_COMPARE_WITH_TIMEOUT(cnc.workStatus(), 0, 120000);
    if (stopped) {
        // The stopped job itself, the machine moved off its stop point: refused, the message
        // naming the axes it compares.
        cnc.setVariable(5461, cnc.getFVariable(5461) + 15.0);
        messages.clear();
        cnc.goProgram(0);
        QVERIFY(!cnc.startAccepted());
        QVERIFY2(!messages.texts().isEmpty() &&
                     messages.texts().last().startsWith(
                         QStringLiteral("(1)Cannot run. Need to return to Toolpath")) &&
                     messages.texts().last().contains(QStringLiteral("X:")),
                 qPrintable(messages.texts().join(QLatin1Char('|'))));
        QCOMPARE(cnc.workStatus(), 0);
    }

    // The next job, as the operator makes it: the screen again, the load key.
    if (!sameMinute)
        rig.screen->clock = [] { return QDateTime(QDate(2026, 12, 15), QTime(9, 14)); };
    rig.screen->show();
    QTRY_VERIFY_WITH_TIMEOUT(!rig.screen->update_timer.isActive(), 10000);
    QTest::mouseClick(rig.screen->load_button, Qt::LeftButton);
    QVERIFY(!rig.screen->isVisible());
    QTRY_VERIFY_WITH_TIMEOUT(KJob && KJob->jReady() && cnc.currentRecord() == 0, 10000);
    messages.clear();
    cnc.goProgram(0);
    QVERIFY2(cnc.startAccepted(), qPrintable(messages.texts().join(QLatin1Char('|'))));
    QTRY_COMPARE_WITH_TIMEOUT(cnc.workStatus(), 0, 120000);
    for (const QString &text : messages.texts())
        QVERIFY2(!text.contains(QStringLiteral("Need to return to Toolpath")), qPrintable(text));
}

void TstCad3dJob::jobKeepsTheZWorkZero_data()
{
    QTest::addColumn<int>("system");
    QTest::addColumn<double>("zero"); // mm
    QTest::newRow("G54, Z zero 50 below the home") << 1 << -50.0;
    QTest::newRow("G54, Z zero 37.5 below the home") << 1 << -37.5;
}

// The round tube's contours set Z on the tube's surface (G92): after the job the active
// system's Z zero is again the operator's, so a second job runs inside the soft limits and
// leaves it as well.
void TstCad3dJob::jobKeepsTheZWorkZero()
{
    QFETCH(int, system);
    QFETCH(double, zero);
    const int zVariable = 5203 + 20 * system;
    ScopedMainJob mainJob;
    JobScreen rig;
    QVERIFY(rig.show());
    rig.setRoot(CAD3D::tube_diameter, 20.0);
    rig.setRoot(CAD3D::tube_thickness, 2.0);
    rig.setRoot(Cad3dParameter::tube_length, 60.0);
    rig.screen->updateTube();
    cad3d_settings.cutspeed = 3000.0;
    cad3d_settings.lead_size = 2.0;
    cad3d_settings.lift_height = 5.0;
    TestCore &cnc = *rig.core;
    cnc.setVariable(5220, system);
    cnc.setVariable(zVariable, zero);
    // The job's own moves are not what this test is about: the soft limits would stop them
    // where the simulator's table ends.
    cnc.soft_limit_control = 0;
    SimulatorCoordinator link(cnc, CMoving::ModeSimulator);
    QTRY_VERIFY_WITH_TIMEOUT(link.linkUp(), 20000);

    MessageCollector messages;
    for (int job = 0; job < 2; ++job) {
        if (job == 1) {
            rig.screen->clock = [] { return QDateTime(QDate(2026, 12, 15), QTime(9, 14)); };
            rig.screen->show();
            QTRY_VERIFY_WITH_TIMEOUT(!rig.screen->update_timer.isActive(), 10000);
        }
        QTest::mouseClick(rig.screen->load_button, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(KJob && KJob->jReady() && cnc.currentRecord() == 0, 10000);
        cnc.goProgram(0);
        QVERIFY2(cnc.startAccepted(), qPrintable(messages.texts().join(QLatin1Char('|'))));
        QTRY_COMPARE_WITH_TIMEOUT(cnc.workStatus(), 0, 120000);
        QTRY_VERIFY2_WITH_TIMEOUT(std::fabs(cnc.getFVariable(zVariable) - zero) < 0.001,
                                  qPrintable(QString::number(cnc.getFVariable(zVariable))),
                                  10000);
        QCOMPARE(int(cnc.getFVariable(5220)), system);
    }
    for (const QString &text : messages.texts())
        QVERIFY2(!text.contains(QStringLiteral("outside of working Area")), qPrintable(text));
}

void TstCad3dJob::contoursKeepTheZWorkZero_data()
{
    QTest::addColumn<int>("system");
    QTest::addColumn<double>("zero"); // mm
    QTest::newRow("G54, Z zero 50 below the home") << 1 << -50.0;
    QTest::newRow("G54, Z zero 37.5 below the home") << 1 << -37.5;
}

// A round tube of two end contours, Ø20 with lift 20 and cut height 1.5, run on the simulator
// with soft limits on. Each contour lifts first to the tube's top plus the lift (Z 10 + 20 =
// 30 over the zero) and declares the torch at the surface there (G92 Z at most 10 + 1.5): its
// cut runs up to 30 - 11.5 = 18.5 above that lift, so no move of the job passes 30 + 18.5 +
// 0.5 over the operator's zero. A second contour starting from the first one's moved zero
// would lift 18.5 higher again: the Z limit at zero + 50 stops it.
void TstCad3dJob::contoursKeepTheZWorkZero()
{
    QFETCH(int, system);
    QFETCH(double, zero);
    const int zVariable = 5203 + 20 * system;
    ScopedMainJob mainJob;
    JobScreen rig;
    QVERIFY(rig.show());
    rig.setRoot(CAD3D::tube_diameter, 20.0);
    rig.setRoot(CAD3D::tube_thickness, 2.0);
    rig.setRoot(Cad3dParameter::tube_length, 60.0);
    rig.screen->updateTube();
    cad3d_settings.cutspeed = 3000.0;
    cad3d_settings.lead_size = 2.0;
    cad3d_settings.lift_height = 20.0;
    cad3d_settings.cutheight = 1.5;
    TestCore &cnc = *rig.core;
    cnc.setVariable(5220, system);
    cnc.setVariable(zVariable, zero);
    SimulatorCoordinator link(cnc, CMoving::ModeSimulator);
    QTRY_VERIFY_WITH_TIMEOUT(link.linkUp(), 20000);
    CPrivodSimulator *board = link.moving->simulator;
    QVERIFY(board);
    // Only Z is bounded: the tube's X, Y and A run where the simulator's table has no limit.
    const double zLimit = zero + 50.0;
    cnc.soft_limit_control = 1;
    cnc.soft_limit_axes_mask = 0x4;
    cnc.setSoftLimit(1, 2, zLimit);
    cnc.configureSoftLimits();
    QTRY_VERIFY_WITH_TIMEOUT(board->softLimitSet[2][1], 10000);

    MessageCollector messages;
    QTest::mouseClick(rig.screen->load_button, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(KJob && KJob->jReady() && cnc.currentRecord() == 0, 10000);
    QFile job(rig.jobPath());
    QVERIFY(job.open(QIODevice::ReadOnly));
    const QString text = QString::fromLatin1(job.readAll());
    QCOMPARE(text.count(QStringLiteral("G92 Z")), 2);
    QCOMPARE(text.count(QStringLiteral("(Restore Z Work Zero)")), 3);

    cnc.goProgram(0);
    QVERIFY2(cnc.startAccepted(), qPrintable(messages.texts().join(QLatin1Char('|'))));
    // The highest machine Z over the run, read at every check of the wait.
    double highest = -1e9;
    QTRY_VERIFY_WITH_TIMEOUT(
        [&] {
            highest = std::max(highest, cnc.devDrive()->machinePosition().z);
            return cnc.workStatus() == 0;
        }(),
        120000);
    for (const QString &t : messages.texts()) {
        QVERIFY2(!t.contains(QStringLiteral("outside of working Area")), qPrintable(t));
        QVERIFY2(!t.contains(QStringLiteral("Soft Limits Stop")), qPrintable(t));
    }
    QVERIFY2(highest <= zero + 30.0 + 18.5 + 0.5, qPrintable(QString::number(highest)));
    QTRY_VERIFY2_WITH_TIMEOUT(std::fabs(cnc.getFVariable(zVariable) - zero) < 0.001,
                              qPrintable(QString::number(cnc.getFVariable(zVariable))), 10000);
}

ZEL_TEST(TstCad3dJob)
#include "tst_cad3djob.moc"
