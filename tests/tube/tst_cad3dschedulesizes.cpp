// The profile picker's rectangular tube, channel, angle and W-beam panels (offscreen): the
// built-in channel and angle tables, the tube and W-shape tables of the fixtures
// "schedule-tubes.csv" and "schedule-wshapes.csv", the lookups of a size and thickness, the cut
// chart data of a wall (fixture "schedule-cutchart.json"), the restore on show, and stale
// settings and empty tables.

#include "support/schedulecutchartrig.h"

#include <process/gui/kcutchartview.h>
#include <screen/klistwidget.h>
#include <support/logcapture.h>
#include <support/messagecollector.h>
#include <support/zeltestregistry.h>
#include <tube/cad3dschedule.h>
#include <tube/cad3dscheduleangle.h>
#include <tube/cad3dschedulec.h>
#include <tube/cad3dscheduleh.h>
#include <tube/cad3dschedulerect.h>
#include <tube/model/aiscangle_t.h>
#include <tube/model/aiscchannel_t.h>
#include <tube/model/aisctube_t.h>
#include <tube/model/aiscw_t.h>
#include <tube/model/tubesizetables.h>

#include <QLabel>
#include <QListWidget>
#include <QSignalSpy>
#include <QtTest>

namespace
{

QStringList rows(const QListWidget *list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->item(i)->text();
    return texts;
}

} // namespace

class TstCad3dScheduleSizes : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void channelTable();
    void channelInInches();
    void angleTable();
    void angleSizeAndThickness();
    void angleRestored();
    void rectGauges();
    void rectInInches();
    void rectRestoredAndMissed();
    void beamList();
    void beamInInches();
    void staleSettings();
    void emptyTables();
    void channelSelected();
    void noTubeChosen();
    void programTables();

private:
    void loadFixtureTables();

    cad3d_settings_t savedSettings;
    QVector<AiscTube_t> savedTubes;
    QVector<AiscW_t> savedShapes;
    QVector<AiscAngle_t> savedAngles;
    QVector<AiscChannel_t> savedChannels;
};

void TstCad3dScheduleSizes::init()
{
    savedSettings = cad3d_settings;
    savedTubes = g_aisc_tubes;
    savedShapes = g_aisc_w_shapes;
    savedAngles = g_aisc_angles;
    savedChannels = g_aisc_channels;
    g_aisc_angles = aiscAngleTable();
    g_aisc_channels = aiscChannelTable();
    loadFixtureTables();
    cad3d_settings = cad3d_settings_t();
}

// The screen reads the program's own tables when it is made: a test that shows it and then
// picks from the fixtures reads them again.
void TstCad3dScheduleSizes::loadFixtureTables()
{
    QVERIFY(loadTubeSizes(QStringLiteral(ZEL_TEST_DATA "/schedule-tubes.csv")));
    QVERIFY(loadAiscWShapes(QStringLiteral(ZEL_TEST_DATA "/schedule-wshapes.csv")));
    QCOMPARE(g_aisc_tubes.size(), 7);
    QCOMPARE(g_aisc_w_shapes.size(), 5);
}

void TstCad3dScheduleSizes::cleanup()
{
    cad3d_settings = savedSettings;
    g_aisc_tubes = savedTubes;
    g_aisc_w_shapes = savedShapes;
    g_aisc_angles = savedAngles;
    g_aisc_channels = savedChannels;
}

void TstCad3dScheduleSizes::channelTable()
{
    QCOMPARE(g_aisc_channels.size(), 61);
    CAD3DScheduleC panel(nullptr, nullptr);
    QCOMPARE(panel.size_list->count(), 61);
    QCOMPARE(panel.size_list->item(0)->text(), QStringLiteral("C3x3.5"));
    QCOMPARE(panel.size_list->item(60)->text(), QStringLiteral("MC18x42.7"));
    int mc = 0;
    for (const AiscChannel_t &channel : qAsConst(g_aisc_channels)) {
        QCOMPARE(channel.is_mc, channel.name.startsWith(QLatin1String("MC")) ? 1 : 0);
        // The name carries the depth.
        const QString depth = channel.name.mid(channel.is_mc ? 2 : 1).section(QLatin1Char('x'), 0, 0);
        QCOMPARE(depth.toDouble(), channel.d);
        QVERIFY(channel.tw > 0 && channel.tw < channel.bf && channel.tf > 0);
        mc += channel.is_mc;
    }
    QCOMPARE(mc, 29);
    const AiscChannel_t &c10 = g_aisc_channels.at(23);
    QCOMPARE(c10.name, QStringLiteral("C10x20"));
    QCOMPARE(c10.bf, 2.744);
    QCOMPARE(c10.tw, 0.379);
    QCOMPARE(c10.tf, 0.595);
    QCOMPARE(c10.x, 0.75);
}

// On a machine in inches C10x20 looks up the web 0.379 in. as 9.6266 mm: nearer 3/8 in.
// (10 mm) than 5/16 in. (8 mm).
void TstCad3dScheduleSizes::channelInInches()
{
    ScheduleCutchartRig rig;
    QVERIFY(rig.showScreen());
    loadFixtureTables();
    QVERIFY(rig.loadCutchart());
    rig.core->display_dimension_linear = 1;
    rig.screen->cutchart_view->hide();
    CAD3DScheduleC panel(nullptr, rig.screen->cutchart_view);
    LogCapture log;
    panel.size_list->setCurrentRow(23);
    QCOMPARE(panel.chosen_row, 23);
    QCOMPARE(panel.cut_thickness, 0.379 * 25.4);
    QCOMPARE(panel.cutchart_thickness, QStringLiteral("3/8 in."));
    QCOMPARE(cad3d_settings.c_shape_cutchart_thickness, QStringLiteral("3/8 in."));
    QCOMPARE(panel.depth_label->text(), QStringLiteral("10"));
    QCOMPARE(panel.web_label->text(), QStringLiteral("0.379"));
    QCOMPARE(panel.cut_labels.height->text(), QStringLiteral("0.1254"));
    QCOMPARE(panel.cut_labels.speed->text(), QStringLiteral("40"));
    QCOMPARE(panel.cut_labels.current->text(), QStringLiteral("130"));
    QVERIFY(log.contains(QStringLiteral("CAD3DScheduleC::get_Thickness()")));
    QVERIFY(log.contains(QStringLiteral("get_CutchartData()Thickness")));
    QCOMPARE(panel.getSize(), 10.0);
    QCOMPARE(panel.getThickness(), 0.379);
}

// 157 rows: the 61 equal-leg ones first, thickest first within a size; the size list has 33
// names, equal legs from 2"x2" up, then unequal legs from 1"x0.625" up.
void TstCad3dScheduleSizes::angleTable()
{
    QCOMPARE(g_aisc_angles.size(), 157);
    int equal = 0;
    for (int i = 0; i < g_aisc_angles.size(); ++i) {
        const AiscAngle_t &angle = g_aisc_angles.at(i);
        const QString legs = QStringLiteral("%1\"x%2\"")
                                 .arg(QString::number(angle.leg_long), QString::number(angle.leg_short));
        QCOMPARE(angle.name, legs);
        QCOMPARE(angle.equal_legs, angle.leg_long == angle.leg_short ? 1 : 0);
        QVERIFY(equal == i || !angle.equal_legs);
        equal += angle.equal_legs;
        QCOMPARE(std::round(angle.thickness * 16), angle.thickness * 16);
        QVERIFY(std::fabs(angle.thickness_decimal - angle.thickness) <= 0.0005 + 1e-12);
        if (i > 0 && g_aisc_angles.at(i - 1).name == angle.name)
            QVERIFY(g_aisc_angles.at(i - 1).thickness > angle.thickness);
    }
    QCOMPARE(equal, 61);
    const AiscAngle_t &first = g_aisc_angles.first();
    QCOMPARE(first.name, QStringLiteral("12\"x12\""));
    QCOMPARE(first.thickness, 1.375);
    QCOMPARE(first.weight, 105.0);
    QCOMPARE(g_aisc_angles.last().name, QStringLiteral("1\"x0.625\""));
    QCOMPARE(g_aisc_angles.last().weight, 0.64);

    CAD3DScheduleAngle panel(nullptr, nullptr);
    QCOMPARE(panel.size_names.size(), 33);
    QCOMPARE(panel.size_names.first(), QStringLiteral("2\"x2\""));
    QCOMPARE(panel.size_names.at(9), QStringLiteral("12\"x12\""));
    QCOMPARE(panel.size_names.at(10), QStringLiteral("1\"x0.625\""));
    QCOMPARE(panel.size_names.last(), QStringLiteral("9\"x4\""));
    QCOMPARE(rows(panel.size_list), panel.size_names);
}

// 12"x12" then "1.38" finds row 0; a new size clears the thickness and keeps the labels.
void TstCad3dScheduleSizes::angleSizeAndThickness()
{
    Cad3dScreenRig rig;
    rig.core->display_dimension_linear = 0;
    CAD3DScheduleAngle panel(nullptr, nullptr);
    panel.size_list->setCurrentRow(9);
    QCOMPARE(rows(panel.thickness_list), (QStringList{"1", "1.13", "1.25", "1.38"}));
    QCOMPARE(panel.thickness_list->currentRow(), -1);
    QCOMPARE(panel.leg_label->text(), QString());
    QCOMPARE(panel.chosen_row, -1);
    panel.thickness_list->setCurrentRow(3);
    QCOMPARE(panel.chosen_row, 0);
    QCOMPARE(panel.getAngleIdx(), 0);
    QCOMPARE(panel.leg_label->text(), QStringLiteral("12"));
    QCOMPARE(panel.thickness_label->text(), QStringLiteral("1.38"));

    // 6"x4": eight thicknesses, thinnest first; the labels stay until one is chosen.
    const int six = panel.size_names.indexOf(QStringLiteral("6\"x4\""));
    panel.size_list->setCurrentRow(six);
    QCOMPARE(panel.thickness_values.size(), 8);
    QCOMPARE(panel.thickness_values.first(), 0.3125);
    QCOMPARE(panel.thickness_list->currentRow(), -1);
    QCOMPARE(panel.leg_label->text(), QStringLiteral("12"));
    QCOMPARE(panel.thickness_label->text(), QStringLiteral("1.38"));
    QCOMPARE(panel.getAngleIdx(), -1);
    QCOMPARE(panel.chosen_row, 0);
    panel.thickness_list->setCurrentRow(4);
    const AiscAngle_t &row = g_aisc_angles.at(panel.chosen_row);
    QCOMPARE(row.name, QStringLiteral("6\"x4\""));
    QCOMPARE(row.thickness, 0.5625);
    QCOMPARE(row.thickness_decimal, 0.563);
    QCOMPARE(row.weight, 18.1);
    QCOMPARE(panel.thickness_label->text(), QStringLiteral("0.563"));
}

void TstCad3dScheduleSizes::angleRestored()
{
    Cad3dScreenRig rig;
    rig.core->display_dimension_linear = 0;
    cad3d_settings.a_shape_size_idx = 1;
    cad3d_settings.a_shape_thickness = 1.25;
    CAD3DScheduleAngle panel(nullptr, nullptr);
    panel.show();
    QCOMPARE(panel.size_list->currentRow(), 9);
    QCOMPARE(panel.thickness_list->currentRow(), 2);
    QCOMPARE(panel.chosen_row, 1);
    QCOMPARE(panel.thickness_label->text(), QStringLiteral("1.25"));
}

// A new size offering the gauge chosen before keeps it, else takes its first wall; every
// choice goes into the settings.
void TstCad3dScheduleSizes::rectGauges()
{
    Cad3dScreenRig rig;
    rig.core->display_dimension_linear = 0;
    CAD3DScheduleRect panel(nullptr, nullptr);
    QCOMPARE(panel.size_names, (QStringList{"2\" x 2\"", "3\" x 2\"", "4\" x 2\""}));
    panel.size_list->setCurrentRow(0);
    QCOMPARE(rows(panel.thickness_list), (QStringList{"16 GA", "14 GA", "11 GA"}));
    QCOMPARE(panel.chosen_row, 0);
    panel.thickness_list->setCurrentRow(1);
    QCOMPARE(panel.chosen_row, 1);
    QCOMPARE(cad3d_settings.tube_shape_cutchart_thickness, QStringLiteral("14 GA"));
    QCOMPARE(cad3d_settings.rect_shape_size_idx, 1);
    QCOMPARE(cad3d_settings.rect_shape_thickness, 0.083);
    QCOMPARE(cad3d_settings.rect_shape_sizea, 2.0);
    QCOMPARE(cad3d_settings.profile_size_b, 2.0);
    QCOMPARE(panel.width_label->text(), QStringLiteral("2"));
    QCOMPARE(panel.wall_label->text(), QStringLiteral("0.083"));

    panel.size_list->setCurrentRow(1);
    QCOMPARE(panel.thickness_list->currentItem()->text(), QStringLiteral("14 GA"));
    QCOMPARE(panel.chosen_row, 4);
    QCOMPARE(cad3d_settings.rect_shape_sizea, 3.0);
    QCOMPARE(cad3d_settings.rect_shape_sizeb, 2.0);
    QCOMPARE(panel.size_list->item(1)->font().pointSize(), 20);
    QCOMPARE(panel.size_list->item(1)->font().weight(), 75);
    QCOMPARE(panel.size_list->item(0)->font().pointSize(), 16);
    QCOMPARE(panel.size_list->item(0)->font().weight(), 50);

    panel.size_list->setCurrentRow(2);
    QCOMPARE(panel.thickness_list->currentRow(), 0);
    QCOMPARE(panel.chosen_row, 5);
    QCOMPARE(cad3d_settings.tube_shape_cutchart_thickness, QStringLiteral("11 GA"));
    QCOMPARE(cad3d_settings.rect_shape_thickness, 0.12);
    QCOMPARE(cad3d_settings.rect_shape_size_idx, 5);
    QVERIFY(CAD3DScheduleRect::isThickness(313, 24));
    QVERIFY(CAD3DScheduleRect::isThickness(62, 11));
    QVERIFY(!CAD3DScheduleRect::isThickness(65, 11));
    QVERIFY(!CAD3DScheduleRect::isThickness(120, 612));
}

// In inches the label shows the cut chart's name for the wall (0.083 in. = 2.11 mm: 11 GA, the
// thinnest), while the settings keep the tube row's own gauge.
void TstCad3dScheduleSizes::rectInInches()
{
    ScheduleCutchartRig rig;
    QVERIFY(rig.showScreen());
    loadFixtureTables();
    QVERIFY(rig.loadCutchart());
    rig.core->display_dimension_linear = 1;
    rig.screen->cutchart_view->hide();
    cad3d_settings.tube_shape_cutchart_thickness = QStringLiteral("14 GA");
    CAD3DScheduleRect panel(nullptr, rig.screen->cutchart_view);
    panel.size_list->setCurrentRow(0);
    QCOMPARE(panel.chosen_row, 1);
    QCOMPARE(panel.cut_thickness, 0.083 * 25.4);
    QCOMPARE(panel.cutchart_thickness, QStringLiteral("11 GA"));
    QCOMPARE(panel.cut_labels.thickness->text(), QStringLiteral("11 GA"));
    QCOMPARE(panel.cut_labels.speed->text(), QStringLiteral("120"));
    QCOMPARE(panel.cut_labels.height->text(), QStringLiteral("0.06"));
    QCOMPARE(cad3d_settings.tube_shape_cutchart_thickness, QStringLiteral("14 GA"));
}

// Shown, the stored row comes back; a gauge the table lacks (-1) leaves labels, row and
// settings.
void TstCad3dScheduleSizes::rectRestoredAndMissed()
{
    Cad3dScreenRig rig;
    rig.core->display_dimension_linear = 0;
    cad3d_settings.rect_shape_size_idx = 4;
    cad3d_settings.tube_shape_cutchart_thickness = QStringLiteral("14 GA");
    CAD3DScheduleRect panel(nullptr, nullptr);
    LogCapture log;
    panel.show();
    QVERIFY(log.contains(QStringLiteral("TUBE==SHOW::NN")));
    QCOMPARE(panel.size_list->currentRow(), 1);
    QCOMPARE(panel.thickness_list->currentRow(), 1);
    QCOMPARE(panel.chosen_row, 4);

    const cad3d_settings_t before = cad3d_settings;
    panel.thickness_list->addItem(QStringLiteral("9 GA"));
    panel.thickness_list->setCurrentRow(2);
    QCOMPARE(panel.getTubeIdx(), -1);
    QCOMPARE(panel.chosen_row, 4);
    QCOMPARE(panel.wall_label->text(), QStringLiteral("0.083"));
    QCOMPARE(cad3d_settings.rect_shape_size_idx, before.rect_shape_size_idx);
    QCOMPARE(cad3d_settings.tube_shape_cutchart_thickness, QStringLiteral("14 GA"));
}

// Shapes under 21 in. deep, last table row first; a stored shape not listed (W44X335) selects
// list row 0.
void TstCad3dScheduleSizes::beamList()
{
    Cad3dScreenRig rig;
    rig.core->display_dimension_linear = 0;
    cad3d_settings.h_shape_size_idx = 0;
    CAD3DScheduleH panel(nullptr, nullptr);
    QCOMPARE(panel.size_names, (QStringList{"W8X31", "W10X12", "W14X61"}));
    LogCapture log;
    panel.show();
    QVERIFY(log.contains(QStringLiteral("H_SHAPE==SHOW::")));
    QCOMPARE(panel.size_list->currentRow(), 0);
    QCOMPARE(panel.chosen_row, 4);
    QCOMPARE(panel.getHIdx(), 4);
    QCOMPARE(panel.depth_label->text(), QStringLiteral("8"));
    QCOMPARE(panel.web_label->text(), QStringLiteral("0.285"));
    panel.size_list->setCurrentRow(2);
    QCOMPARE(panel.chosen_row, 2);
    QCOMPARE(panel.depth_label->text(), QStringLiteral("13.9"));
}

// W14X61's web, 0.375 in. = 9.525 mm: 3/8 in., its cut height with three digits.
void TstCad3dScheduleSizes::beamInInches()
{
    ScheduleCutchartRig rig;
    QVERIFY(rig.showScreen());
    loadFixtureTables();
    QVERIFY(rig.loadCutchart());
    rig.core->display_dimension_linear = 1;
    rig.screen->cutchart_view->hide();
    cad3d_settings.h_shape_size_idx = 2;
    CAD3DScheduleH panel(nullptr, rig.screen->cutchart_view);
    panel.show();
    QCOMPARE(panel.chosen_row, 2);
    QCOMPARE(panel.cutchart_thickness, QStringLiteral("3/8 in."));
    QCOMPARE(cad3d_settings.h_shape_cutchart_thickness, QStringLiteral("3/8 in."));
    QCOMPARE(panel.cut_labels.height->text(), QStringLiteral("0.125"));
    QCOMPARE(panel.cut_labels.speed->text(), QStringLiteral("40"));
}

// A settings file written with other tables: stored rows outside the tables choose nothing.
void TstCad3dScheduleSizes::staleSettings()
{
    Cad3dScreenRig rig;
    rig.core->display_dimension_linear = 0;
    cad3d_settings.rect_shape_size_idx = 99;
    cad3d_settings.c_shape_size_idx = 500;
    cad3d_settings.a_shape_size_idx = 1000;
    cad3d_settings.h_shape_size_idx = 300;
    CAD3DScheduleRect rect(nullptr, nullptr);
    CAD3DScheduleC channel(nullptr, nullptr);
    CAD3DScheduleAngle angle(nullptr, nullptr);
    CAD3DScheduleH beam(nullptr, nullptr);
    // A list taking the keyboard focus would choose its first row, as a click does.
    for (QListWidget *list : {static_cast<QListWidget *>(rect.size_list), channel.size_list,
                              angle.size_list, beam.size_list})
        list->setFocusPolicy(Qt::NoFocus);
    rect.show();
    channel.show();
    angle.show();
    beam.show();
    QCOMPARE(rect.chosen_row, -1);
    QCOMPARE(channel.chosen_row, -1);
    QCOMPARE(angle.chosen_row, -1);
    QCOMPARE(beam.chosen_row, -1);
    QCOMPARE(rect.size_list->currentRow(), -1);
    QCOMPARE(channel.size_list->currentRow(), -1);
    QCOMPARE(angle.size_list->currentRow(), -1);
    QCOMPARE(beam.size_list->currentRow(), -1);
    QCOMPARE(cad3d_settings.rect_shape_size_idx, 99);

    // The picker's channel selection then takes nothing.
    CAD3DSchedule picker(nullptr, nullptr, nullptr);
    QSignalSpy sizes(&picker, &CAD3DSchedule::updateSizeACH);
    picker.selectedCBeam();
    QCOMPARE(sizes.count(), 0);
}

// No tube or W-shape resource (and no channel or angle rows): the lists stay empty, the shows
// and lookups read no row.
void TstCad3dScheduleSizes::emptyTables()
{
    Cad3dScreenRig rig;
    rig.core->display_dimension_linear = 0;
    g_aisc_tubes.clear();
    g_aisc_w_shapes.clear();
    g_aisc_angles.clear();
    g_aisc_channels.clear();
    cad3d_settings.rect_shape_size_idx = 0;
    cad3d_settings.c_shape_size_idx = 0;
    cad3d_settings.a_shape_size_idx = 0;
    cad3d_settings.h_shape_size_idx = 0;
    CAD3DScheduleRect rect(nullptr, nullptr);
    CAD3DScheduleC channel(nullptr, nullptr);
    CAD3DScheduleAngle angle(nullptr, nullptr);
    CAD3DScheduleH beam(nullptr, nullptr);
    rect.show();
    channel.show();
    angle.show();
    beam.show();
    QCOMPARE(rect.size_list->count(), 0);
    QCOMPARE(rect.getTubeIdx(), -1);
    QCOMPARE(angle.getAngleIdx(), -1);
    QCOMPARE(beam.getHIdx(), 0);
    beam.hbeamChanged(0);
    channel.channelChanged(0);
    QCOMPARE(channel.getSize(), 0.0);
    QCOMPARE(channel.getThickness(), 0.0);
    QCOMPARE(rect.chosen_row, -1);
    QCOMPARE(channel.chosen_row, -1);
    QCOMPARE(angle.chosen_row, -1);
    QCOMPARE(beam.chosen_row, -1);
    QCOMPARE(beam.depth_label->text(), QString());

    // A tube table whose size has no wall listed yet: the lookup has no row 0 to read.
    QVERIFY(loadTubeSizes(QStringLiteral(ZEL_TEST_DATA "/schedule-tubes.csv")));
    CAD3DScheduleRect fresh(nullptr, nullptr);
    QCOMPARE(fresh.thickness_list->count(), 0);
    QCOMPARE(fresh.getTubeIdx(), -1);
    QCOMPARE(fresh.chosen_row, -1);
}

// C10x20 through the picker's channel selection: depth, flange width and flange thickness.
void TstCad3dScheduleSizes::channelSelected()
{
    Cad3dScreenRig rig;
    rig.core->display_dimension_linear = 0;
    CAD3DSchedule picker(nullptr, nullptr, nullptr);
    QSignalSpy sizes(&picker, &CAD3DSchedule::updateSizeACH);
    picker.c_panel->size_list->setCurrentRow(23);
    picker.selectedCBeam();
    QCOMPARE(sizes.count(), 1);
    QCOMPARE(sizes.at(0), (QVariantList{3, QVariant(10.0), QVariant(2.744), QVariant(0.595)}));
    QCOMPARE(cad3d_settings.c_shape_size_idx, 23);
}

// Select on the rectangular panel before any tube was chosen (fresh settings, an empty tube
// table): no tube of size 0 reaches the project.
void TstCad3dScheduleSizes::noTubeChosen()
{
    Cad3dScreenRig rig;
    g_aisc_tubes.clear();
    cad3d_settings.shape_type = 0;
    CAD3DSchedule picker(nullptr, nullptr, nullptr);
    QSignalSpy sizes(&picker, &CAD3DSchedule::updateSizeRect);
    picker.selectedTube();
    QCOMPARE(sizes.count(), 0);
    QCOMPARE(cad3d_settings.shape_type, 0);
    QCOMPARE(picker.profile_type, 1);

    cad3d_settings.rect_shape_sizea = 2.0;
    cad3d_settings.rect_shape_sizeb = 1.0;
    cad3d_settings.rect_shape_thickness = 0.12;
    picker.selectedTube();
    QCOMPARE(sizes.count(), 1);
    QCOMPARE(cad3d_settings.shape_type, 1);
    QCOMPARE(cad3d_settings.profile_size_a, 2.0);
}

// The screen reads the program's own tables: the W-beam picker lists W8X31 (8.00 in. deep and
// wide, web 0.285 in., flange 0.435 in.), the rectangular tube picker the nominal sizes, each
// with its walls.
void TstCad3dScheduleSizes::programTables()
{
    g_aisc_tubes.clear();
    g_aisc_w_shapes.clear();
    ScheduleCutchartRig rig;
    MessageCollector messages;
    QVERIFY(rig.showScreen());
    QVERIFY(messages.texts().filter("cannot be read").isEmpty());
    rig.core->display_dimension_linear = 0;

    CAD3DScheduleH beams(nullptr, nullptr);
    const int beam = beams.size_names.indexOf(QStringLiteral("W8X31"));
    QVERIFY(beam >= 0);
    beams.size_list->setCurrentRow(beam);
    QVERIFY(beams.chosen_row >= 0);
    const AiscW_t &shape = g_aisc_w_shapes.at(beams.chosen_row);
    QCOMPARE(shape.name, QStringLiteral("W8X31"));
    QVERIFY(qAbs(shape.d - 8.0) <= 0.01);
    QVERIFY(qAbs(shape.bf - 8.0) <= 0.01);
    QCOMPARE(shape.tw, 0.285);
    QCOMPARE(shape.tf, 0.435);
    QCOMPARE(beams.web_label->text(), QStringLiteral("0.285"));
    QCOMPARE(g_aisc_w_shapes.size(), 132);

    CAD3DScheduleRect tubes(nullptr, nullptr);
    QCOMPARE(tubes.size_names.value(0), QStringLiteral("1\" x 1\""));
    const int size = tubes.size_names.indexOf(QStringLiteral("4\" x 2\""));
    QVERIFY(size > 0);
    tubes.size_list->setCurrentRow(size);
    QCOMPARE(rows(tubes.thickness_list), (QStringList{"14 GA", "11 GA", "3/16 in.", "1/4 in."}));
    tubes.thickness_list->setCurrentRow(2);
    QCOMPARE(cad3d_settings.rect_shape_sizea, 4.0);
    QCOMPARE(cad3d_settings.rect_shape_sizeb, 2.0);
    QCOMPARE(cad3d_settings.rect_shape_thickness, 0.1875);
    QCOMPARE(tubes.width_label->text(), QStringLiteral("4"));
    QCOMPARE(g_aisc_tubes.size(), 60);
}

ZEL_TEST(TstCad3dScheduleSizes)
#include "tst_cad3dschedulesizes.moc"
