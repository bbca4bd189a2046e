// The tube CAD screen's profile picker on the tube factory profile (offscreen): the panel of
// the profile chosen last, the profile buttons, and a selection handed on to the screen.

#include "support/cad3dscreenrig.h"

#include <screen/kxbutton.h>
#include <support/logcapture.h>
#include <support/zeltestregistry.h>
#include <tube/cad3dschedule.h>
#include <tube/cad3dscheduleangle.h>
#include <tube/cad3dschedulec.h>
#include <tube/cad3dscheduleh.h>
#include <tube/cad3dschedulerect.h>
#include <tube/cad3dscheduleround.h>
#include <tube/model/aiscchannel_t.h>
#include <tube/model/aiscw_t.h>
#include <tube/model/cad3d_propertes_item_t.h>

#include <QSignalSpy>
#include <QtTest>

namespace
{

// The picker's panels that are visible, by object name.
QStringList visiblePanels(CAD3DSchedule &picker)
{
    QStringList names;
    const ZelItemsWidget *panels[] = {picker.h_panel,     picker.t_panel,     picker.c_panel,
                                      picker.angle_panel, picker.round_panel, picker.rect_panel,
                                      picker.oval_panel};
    for (const ZelItemsWidget *panel : panels)
        if (panel->isVisible())
            names << panel->name;
    return names;
}

} // namespace

class TstCad3dSchedule : public QObject
{
    Q_OBJECT

private slots:
    void savedProfile_data();
    void savedProfile();
    void profileButtons();
    void roundPipeInInches();
    void channelWithoutCutModes();
    void beamWithoutRow();
};

void TstCad3dSchedule::savedProfile_data()
{
    QTest::addColumn<int>("shape");
    QTest::addColumn<QStringList>("shown");
    QTest::newRow("round") << 0 << QStringList{"CAD3DScheduleRound"};
    QTest::newRow("rectangular") << 1 << QStringList{"CAD3DScheduleRect"};
    QTest::newRow("T: the empty panel") << 5 << QStringList{"CAD3DScheduleT"};
    QTest::newRow("7: the H-beam panel") << 7 << QStringList{"CAD3DScheduleH"};
    QTest::newRow("9: none") << 9 << QStringList();
}

void TstCad3dSchedule::savedProfile()
{
    QFETCH(int, shape);
    QFETCH(QStringList, shown);
    Cad3dScreenRig rig;
    QVERIFY(rig.showScreen());
    cad3d_settings.shape_type = shape;
    LogCapture log;
    rig.screen->openSchedule();
    CAD3DSchedule *picker = rig.screen->schedule_panel;
    QVERIFY(picker && picker->isVisible());
    QCOMPARE(visiblePanels(*picker), shown);
    QCOMPARE(log.contains(QStringLiteral("CAD3DSchedule::show_Event()::UNKNOWN_TYPE::")),
             shown.isEmpty());
}

// A button changes the panel shown, not the profile: reopened, the picker shows the panel of
// the profile chosen last.
void TstCad3dSchedule::profileButtons()
{
    Cad3dScreenRig rig;
    QVERIFY(rig.showScreen());
    CAD3D &screen = *rig.screen;
    cad3d_settings.shape_type = 1;
    screen.openSchedule();
    CAD3DSchedule *picker = screen.schedule_panel;
    QVERIFY(picker);
    QCOMPARE(picker->rect_button->value, 1.0);
    QCOMPARE(picker->round_button->value, 0.0);
    QTest::mouseClick(picker->t_button, Qt::LeftButton);
    QCOMPARE(visiblePanels(*picker), QStringList{"CAD3DScheduleT"});
    QCOMPARE(picker->profile_type, 1);
    QTest::mouseClick(picker->round_button, Qt::LeftButton);
    QCOMPARE(visiblePanels(*picker), QStringList{"CAD3DScheduleRound"});
    QCOMPARE(picker->round_button->value, 1.0);
    QCOMPARE(picker->rect_button->value, 0.0);
    QTest::mouseClick(picker->i_button, Qt::LeftButton);
    QCOMPARE(visiblePanels(*picker), QStringList{"CAD3DScheduleH"});

    // The schedule key closes it and opens it again.
    screen.openSchedule();
    QVERIFY(!screen.schedule_panel);
    screen.openSchedule();
    QVERIFY(screen.schedule_panel);
    QCOMPARE(visiblePanels(*screen.schedule_panel), QStringList{"CAD3DScheduleRect"});
}

// A 60.3 mm pipe on a machine in inches is handed on in inches; the screen takes it, its
// cut-chart thickness and the panel's choices, and closes the picker.
void TstCad3dSchedule::roundPipeInInches()
{
    Cad3dScreenRig rig;
    QVERIFY(rig.showScreen());
    CAD3D &screen = *rig.screen;
    rig.core->display_dimension_linear = 1;
    rig.core->setSVariable(7675, QStringLiteral("45"));
    cad3d_settings.tube_cutchart_current.clear();
    cad3d_settings.shape_type = 4;
    screen.openSchedule();
    QPointer<CAD3DSchedule> picker = screen.schedule_panel;
    QVERIFY(picker);
    picker->round_panel->outside_diameter = 60.3;
    picker->round_panel->wall = 3.91;
    picker->round_panel->cutchart_thickness = QStringLiteral("10 GA");
    picker->round_panel->schedule_id = 4;
    picker->round_panel->size_id = 11;
    QSignalSpy sizes(picker.data(), &CAD3DSchedule::updateSizeRound);
    picker->selectedRoundPipe();
    QCOMPARE(sizes.count(), 1);
    QCOMPARE(sizes.at(0).at(0).toDouble(), 60.3 / 25.4);
    QCOMPARE(sizes.at(0).at(1).toDouble(), 3.91 / 25.4);
    QCOMPARE(cad3d_settings.shape_type, 0);
    QCOMPARE(cad3d_settings.chartthickness, QStringLiteral("10 GA"));
    QCOMPARE(cad3d_settings.profile_size_a, 60.3 / 25.4);
    QCOMPARE(cad3d_settings.profile_size_b, 60.3 / 25.4);
    QCOMPARE(screen.findRootItem(CAD3D::tube_type)->value, 0.0);
    QCOMPARE(screen.findRootItem(CAD3D::tube_diameter)->value, 60.3 / 25.4);
    QCOMPARE(screen.findRootItem(CAD3D::tube_thickness)->value, 3.91 / 25.4);
    QCOMPARE(screen.round_schedule, 4);
    QCOMPARE(screen.round_nps, 11);
    // The round panel looked no current up: the machine's text current is emptied.
    QCOMPARE(rig.core->getSVariable(7675), QString());
    QCOMPARE(rig.core->getSVariable(7602), QStringLiteral("10 GA"));
    QVERIFY(!screen.schedule_panel);
    QTRY_VERIFY(!picker);
}

// No cut chart record for the channel's thickness: the size still goes into the settings and
// is announced.
void TstCad3dSchedule::channelWithoutCutModes()
{
    Cad3dScreenRig rig;
    const QVector<AiscChannel_t> saved = g_aisc_channels;
    AiscChannel_t channel;
    channel.name = QStringLiteral("C4x5.4");
    channel.d = 4.0;
    channel.bf = 1.584;
    channel.tw = 0.184;
    channel.tf = 0.35;
    g_aisc_channels = {channel};
    {
        CAD3DSchedule picker(nullptr, nullptr, nullptr);
        cad3d_settings.cutspeed = 12.0;
        cad3d_settings.c_shape_cutchart_thickness = QStringLiteral("3/16 in.");
        QSignalSpy sizes(&picker, &CAD3DSchedule::updateSizeACH);
        picker.selectedCBeam();
        QCOMPARE(sizes.count(), 0);
        QCOMPARE(picker.profile_type, 3);
        picker.c_panel->chosen_row = 0;
        picker.selectedCBeam();
        QCOMPARE(sizes.count(), 1);
        QCOMPARE(sizes.at(0), (QVariantList{3, QVariant(4.0), QVariant(1.584), QVariant(0.35)}));
        QCOMPARE(cad3d_settings.c_shape_size_idx, 0);
        QCOMPARE(cad3d_settings.profile_size_a, 4.0);
        QCOMPARE(cad3d_settings.profile_size_b, 1.584);
        QCOMPARE(cad3d_settings.chartthickness, QStringLiteral("3/16 in."));
        QCOMPARE(cad3d_settings.shape_type, 3);
        QCOMPARE(cad3d_settings.cutspeed, 12.0);
    }
    g_aisc_channels = saved;
}

// With no W-shape row to report, the selection takes nothing and announces nothing.
void TstCad3dSchedule::beamWithoutRow()
{
    Cad3dScreenRig rig;
    cad3d_settings.shape_type = 1;
    cad3d_settings.h_shape_size_idx = 2;
    CAD3DSchedule picker(nullptr, nullptr, nullptr);
    QSignalSpy sizes(&picker, &CAD3DSchedule::updateSizeACH);
    picker.h_panel->chosen_row = 0;
    const QVector<AiscW_t> saved = g_aisc_w_shapes;
    g_aisc_w_shapes.clear();
    picker.selectedHBeam();
    g_aisc_w_shapes = saved;
    QCOMPARE(sizes.count(), 0);
    QCOMPARE(picker.profile_type, 6);
    QCOMPARE(cad3d_settings.shape_type, 1);
    QCOMPARE(cad3d_settings.h_shape_size_idx, 2);
}

ZEL_TEST(TstCad3dSchedule)
#include "tst_cad3dschedule.moc"
