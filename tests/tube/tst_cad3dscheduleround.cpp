// The profile picker's round pipe panel (offscreen): the schedules each size offers, the pipe
// table's rows, the lookup of a pair and its cut chart values on a machine in inches (the cut
// chart fixture "schedule-cutchart.json"), the restore on show, and a selection reaching the
// tube CAD screen.

#include "support/schedulecutchartrig.h"

#include <process/gui/kcutchartview.h>
#include <screen/ksvgbutton.h>
#include <screen/kxbutton.h>
#include <support/logcapture.h>
#include <support/zeltestregistry.h>
#include <tube/cad3dschedule.h>
#include <tube/cad3dscheduleround.h>
#include <tube/model/cad3d_propertes_item_t.h>
#include <tube/model/pipeschedule.h>

#include <QLabel>
#include <QtTest>

namespace
{

// The schedules whose buttons are not hidden.
QList<int> shownSchedules(const CAD3DScheduleRound &panel)
{
    QList<int> shown;
    // Button i stands for entry i + 1 of pipe_schedules, because ids start at 1 and entry 0 has no
    // button: button 4 is id 5, schedule 40. isHidden() is asked rather than isVisible(), since
    // most tests never show the panel, and a child of an unshown parent is not visible even when
    // nothing has hidden it.
    for (int i = 0; i < 11; ++i)
        if (!panel.schedule_buttons[i]->isHidden())
            shown << CAD3DScheduleRound::pipe_schedules[i + 1];
    return shown;
}

// The ids of the size buttons that are on.
QList<int> sizesOn(const CAD3DScheduleRound &panel)
{
    QList<int> on;
    // Ids run from 1 to 31 and button i carries id i + 1, so the result can be compared directly
    // with sizeId(). A button's value is a double, hence the threshold halfway between off and on.
    for (int i = 0; i < 31; ++i)
        if (panel.size_buttons[i]->value > 0.5)
            on << i + 1;
    return on;
}

// Turns a size code into its position in pipe_sizes, which is the id that slotSize() takes. The
// two differ: code 2 is id 4. A code not in the table gives -1, so callers must pass a listed one.
int sizeId(int nps)
{
    for (int i = 0; i < 32; ++i)
        if (CAD3DScheduleRound::pipe_sizes[i] == nps)
            return i;
    return -1;
}

// The counterpart of sizeId() for slotSchedule(): schedule 40 gives 5, and an unlisted schedule
// gives -1.
int scheduleId(int schedule)
{
    for (int i = 0; i < 12; ++i)
        if (CAD3DScheduleRound::pipe_schedules[i] == schedule)
            return i;
    return -1;
}

} // namespace

// Tests the panel from the inside out: first the static pipe table, then a panel without parent or
// cut chart view driven through slotSize() and slotSchedule(), then one with a loaded cut chart,
// and last the whole path from mouse clicks to the CAD screen. cad3d_settings is global, so a test
// that depends on its values sets them before the panel reads them.
class TstCad3dScheduleRound : public QObject
{
    Q_OBJECT

private slots:
    void pipeTable_data();
    void pipeTable();
    void tableOrder();
    void schedulesOfSize_data();
    void schedulesOfSize();
    void pairShown();
    void scheduleWithoutSize();
    void millimetreMachine();
    void inchMachine();
    void restoreOnShow_data();
    void restoreOnShow();
    void selectReachesScreen();
};

// Sample rows with the dimensions in millimetres. The size is a code, not a number of inches:
// fractional sizes run their digits together, so 114 is 1 1/4 and 312 is 3 1/2.
void TstCad3dScheduleRound::pipeTable_data()
{
    QTest::addColumn<int>("nps");
    QTest::addColumn<int>("schedule");
    QTest::addColumn<double>("diameter");
    QTest::addColumn<double>("wall");
    QTest::newRow("NPS 1 schedule 40") << 1 << 40 << 33.4 << 3.38;
    QTest::newRow("NPS 1 schedule 5S") << 1 << 5 << 33.4 << 1.65;
    QTest::newRow("NPS 1 1/4 schedule 80") << 114 << 80 << 42.2 << 4.85;
    QTest::newRow("NPS 2 schedule 40") << 2 << 40 << 60.3 << 3.91;
    QTest::newRow("NPS 3 1/2 schedule 80") << 312 << 80 << 101.6 << 8.08;
    QTest::newRow("NPS 8 schedule 20") << 8 << 20 << 219.1 << 6.35;
    QTest::newRow("NPS 14 schedule 10") << 14 << 10 << 355.6 << 6.35;
    QTest::newRow("NPS 22 schedule 5S") << 22 << 5 << 559.0 << 4.78;
    QTest::newRow("NPS 22 schedule 160") << 22 << 160 << 559.0 << 53.98;
    QTest::newRow("NPS 24 schedule 160") << 24 << 160 << 610.0 << 59.54;
    QTest::newRow("NPS 36 schedule 40") << 36 << 40 << 914.0 << 19.05;
}

void TstCad3dScheduleRound::pipeTable()
{
    QFETCH(int, nps);
    QFETCH(int, schedule);
    QFETCH(double, diameter);
    QFETCH(double, wall);
    int found = 0;
    // The whole table is scanned instead of stopping at the first match, so that a pair entered
    // twice is counted twice.
    for (int i = 0; i < PipeScheduleRows; ++i) {
        const PipeScheduleRow &row = PipeSchedule[i];
        if (row.nps != nps || row.schedule != schedule)
            continue;
        ++found;
        QCOMPARE(row.outside_diameter, diameter);
        QCOMPARE(row.wall, wall);
    }
    // Zero means the pair is missing and more than one means a duplicate; either way a lookup by
    // size and schedule would no longer have one clear answer.
    QCOMPARE(found, 1);
}

// Ascending size, then ascending schedule; one diameter per size; walls grow with the schedule
// (a typing slip in a wall shows here).
void TstCad3dScheduleRound::tableOrder()
{
    QVERIFY(PipeScheduleRows > 0);
    for (int i = 1; i < PipeScheduleRows; ++i) {
        const PipeScheduleRow &before = PipeSchedule[i - 1];
        const PipeScheduleRow &row = PipeSchedule[i];
        // Sizes are compared by their position in pipe_sizes, not by code, because codes do not
        // grow with the size: 114 (1 1/4) is a larger number than 2 but a smaller pipe.
        const int a = sizeId(before.nps);
        const int b = sizeId(row.nps);
        // a > 0 rules out both an unlisted size (-1) and entry 0, which belongs to no button. With
        // b >= a the same then holds for the current row.
        QVERIFY2(a > 0 && b >= a, qPrintable(QString::number(i)));
        if (a == b) {
            // Strictly greater, so a repeated schedule within one size fails here too.
            QVERIFY2(row.schedule > before.schedule, qPrintable(QString::number(i)));
            QCOMPARE(row.outside_diameter, before.outside_diameter);
            QVERIFY2(row.wall > before.wall, qPrintable(QString::number(i)));
        } else {
            QVERIFY2(row.outside_diameter > before.outside_diameter, qPrintable(QString::number(i)));
        }
        // A row whose schedule has no id could never be reached from a button.
        QVERIFY(scheduleId(row.schedule) > 0);
    }
}

void TstCad3dScheduleRound::schedulesOfSize_data()
{
    QTest::addColumn<int>("nps");
    QTest::addColumn<QList<int>>("shown");
    QTest::newRow("NPS 1") << 1 << QList<int>{5, 10, 30, 40, 80, 160};
    QTest::newRow("NPS 3 1/2") << 312 << QList<int>{5, 10, 30, 40, 80};
    QTest::newRow("NPS 8: all") << 8 << QList<int>{5, 10, 20, 30, 40, 60, 80, 100, 120, 140, 160};
    QTest::newRow("NPS 22: no 40") << 22 << QList<int>{5, 10, 20, 30, 60, 80, 100, 120, 140, 160};
    QTest::newRow("NPS 26") << 26 << QList<int>{10, 20};
    // These sizes have buttons but no schedule to offer, so choosing one must hide every schedule
    // button while the size itself stays chosen.
    for (int nps : {38, 40, 42, 44, 46, 48})
        QTest::newRow(qPrintable(QStringLiteral("NPS %1: none").arg(nps))) << nps << QList<int>();
}

void TstCad3dScheduleRound::schedulesOfSize()
{
    QFETCH(int, nps);
    QFETCH(QList<int>, shown);
    // Neither a rig nor a cut chart view is needed here: which schedules a size offers depends on
    // the pipe table alone.
    CAD3DScheduleRound panel(nullptr, nullptr);
    panel.slotSize(sizeId(nps));
    QCOMPARE(panel.nps_code, nps);
    QCOMPARE(panel.size_id, sizeId(nps));
    QCOMPARE(shownSchedules(panel), shown);
    // Exactly one size is on, the one just chosen.
    QCOMPARE(sizesOn(panel), QList<int>{sizeId(nps)});
}

// NPS 1 with schedule 40: 33.4 mm and 3.38 mm shown in inches with three digits.
void TstCad3dScheduleRound::pairShown()
{
    Cad3dScreenRig rig;
    rig.core->display_dimension_linear = 0;
    CAD3DScheduleRound panel(nullptr, nullptr);
    // The size has to come before the schedule; scheduleWithoutSize() covers the other order.
    panel.slotSize(sizeId(1));
    panel.slotSchedule(scheduleId(40));
    QCOMPARE(panel.schedule, 40);
    QCOMPARE(panel.schedule_id, 5);
    QCOMPARE(panel.outside_diameter, 33.4);
    QCOMPARE(panel.wall, 3.38);
    // The labels are in inches although the machine is set to millimetres: 33.4 / 25.4 = 1.315
    // shows as 1.31 and 3.38 / 25.4 = 0.1331 as 0.133. The fields outside_diameter and wall stay
    // in millimetres.
    QCOMPARE(panel.diameter_label->text(), QStringLiteral("1.31"));
    QCOMPARE(panel.wall_label->text(), QStringLiteral("0.133"));
    QCOMPARE(panel.schedule_buttons[4]->value, 1.0);
    // The factory profile's colours: the values stand cyan on their black field.
    const QPalette shown = panel.diameter_label->palette();
    QCOMPARE(shown.color(QPalette::Window), QColor(Qt::black));
    QCOMPARE(shown.color(QPalette::WindowText), QColor(Qt::cyan));

    // Schedule 20, which NPS 1 lacks: the size goes, with the labels and every schedule.
    panel.slotSchedule(scheduleId(20));
    // A pair without a table row leaves the panel as if no size had been chosen, so the user has
    // to start again with a size.
    QCOMPARE(panel.nps_code, 0);
    QCOMPARE(panel.size_id, 0);
    QCOMPARE(panel.diameter_label->text(), QString());
    QCOMPARE(panel.wall_label->text(), QString());
    QCOMPARE(shownSchedules(panel), QList<int>());
    QCOMPARE(sizesOn(panel), QList<int>());
}

void TstCad3dScheduleRound::scheduleWithoutSize()
{
    CAD3DScheduleRound panel(nullptr, nullptr);
    LogCapture log;
    panel.slotSchedule(scheduleId(40));
    QVERIFY(log.contains(QStringLiteral("Select Pipe Size first.")));
    // The refused press leaves no trace: id and schedule stay 0 and the button does not remain on,
    // so the panel never shows a schedule that has no size.
    QCOMPARE(panel.schedule_id, 0);
    QCOMPARE(panel.schedule, 0);
    QVERIFY(panel.schedule_buttons[4]->value < 0.5);
    QCOMPARE(panel.wall, 0.0);
}

// In millimetres nothing is looked up: the cut labels and the settings' pair stay.
void TstCad3dScheduleRound::millimetreMachine()
{
    ScheduleCutchartRig rig;
    QVERIFY(rig.showScreen());
    QVERIFY(rig.loadCutchart());
    rig.core->display_dimension_linear = 0;
    rig.screen->cutchart_view->hide();
    // Values that NPS 1 schedule 40 would not produce, so that any write by the panel shows up in
    // the comparisons below.
    cad3d_settings.round_shape_size = 6;
    cad3d_settings.round_shape_sch = 80;
    cad3d_settings.pipe_shape_cutchart_thickness = QStringLiteral("1/4 in.");
    CAD3DScheduleRound panel(nullptr, rig.screen->cutchart_view);
    panel.cut_labels.speed->setText(QStringLiteral("before"));
    panel.slotSize(sizeId(1));
    panel.slotSchedule(scheduleId(40));
    // The pipe's own dimensions still appear; only the cut chart part is left out on a millimetre
    // machine.
    QCOMPARE(panel.wall_label->text(), QStringLiteral("0.133"));
    QCOMPARE(panel.cut_labels.speed->text(), QStringLiteral("before"));
    QCOMPARE(panel.cut_labels.thickness->text(), QString());
    QCOMPARE(panel.cutchart_thickness, QString());
    QCOMPARE(cad3d_settings.round_shape_size, 6);
    QCOMPARE(cad3d_settings.round_shape_sch, 80);
    QCOMPARE(cad3d_settings.pipe_shape_cutchart_thickness, QStringLiteral("1/4 in."));
}

// In inches the wall's cut chart thickness (3.38 mm: nearer 10 GA, 3.5 mm, than 11 GA) and its
// record are shown and kept; without a view the labels keep their texts, and so do the
// settings.
void TstCad3dScheduleRound::inchMachine()
{
    ScheduleCutchartRig rig;
    QVERIFY(rig.showScreen());
    QVERIFY(rig.loadCutchart());
    rig.core->display_dimension_linear = 1;
    rig.screen->cutchart_view->hide();
    CAD3DScheduleRound panel(nullptr, rig.screen->cutchart_view);
    panel.slotSize(sizeId(1));
    panel.slotSchedule(scheduleId(40));
    QCOMPARE(panel.cutchart_thickness, QStringLiteral("10 GA"));
    QCOMPARE(panel.cut_labels.height->text(), QStringLiteral("0.0625"));
    QCOMPARE(panel.cut_labels.speed->text(), QStringLiteral("95"));
    QCOMPARE(panel.cut_labels.thickness->text(), QStringLiteral("10 GA"));
    QCOMPARE(panel.cut_labels.current->text(), QStringLiteral("45"));
    // The settings keep the size code and the schedule number, not the button ids: for this pair 1
    // and 40, where the schedule's id is 5.
    QCOMPARE(cad3d_settings.tube_cutchart_current, QStringLiteral("45"));
    QCOMPARE(cad3d_settings.round_shape_sch, 40);
    QCOMPARE(cad3d_settings.round_shape_size, 1);
    QCOMPARE(cad3d_settings.pipe_shape_cutchart_thickness, QStringLiteral("10 GA"));

    // NPS 16 schedule 30, a 9.53 mm wall: 3/8 in. at 130 A.
    panel.slotSize(sizeId(16));
    panel.slotSchedule(scheduleId(30));
    QCOMPARE(panel.cut_labels.thickness->text(), QStringLiteral("3/8 in."));
    QCOMPARE(panel.cut_labels.height->text(), QStringLiteral("0.1254"));
    QCOMPARE(panel.cut_labels.speed->text(), QStringLiteral("40"));
    QCOMPARE(cad3d_settings.tube_cutchart_current, QStringLiteral("130"));
    QCOMPARE(cad3d_settings.round_shape_size, 16);

    CAD3DScheduleRound bare(nullptr, nullptr);
    // Marker texts show where the settings get their values. Without a view nothing overwrites
    // these labels, and the current and thickness stored below are the label texts, "65" and
    // "old", even though cutchart_thickness itself becomes "10 GA".
    bare.cut_labels.current->setText(QStringLiteral("65"));
    bare.cut_labels.thickness->setText(QStringLiteral("old"));
    bare.slotSize(sizeId(2));
    bare.slotSchedule(scheduleId(80));
    // 5.54 mm: nearer 10 GA (3.5 mm) than 5/16 in. (8.0 mm).
    QCOMPARE(bare.cutchart_thickness, QStringLiteral("10 GA"));
    QCOMPARE(bare.cut_labels.current->text(), QStringLiteral("65"));
    QCOMPARE(cad3d_settings.tube_cutchart_current, QStringLiteral("65"));
    QCOMPARE(cad3d_settings.pipe_shape_cutchart_thickness, QStringLiteral("old"));
    QCOMPARE(cad3d_settings.round_shape_size, 2);
    QCOMPARE(cad3d_settings.round_shape_sch, 80);
}

// Size and schedule are the stored settings, nps is the size the panel ends up with (0 for none),
// and warned tells whether the message about a missing size is logged. Only a stored schedule
// without a size logs it.
void TstCad3dScheduleRound::restoreOnShow_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("schedule");
    QTest::addColumn<int>("nps");
    QTest::addColumn<QString>("wall");
    QTest::addColumn<bool>("warned");
    QTest::newRow("no size") << 0 << 40 << 0 << QString() << true;
    QTest::newRow("a size, schedule 0: cleared again") << 2 << 0 << 0 << QString() << false;
    QTest::newRow("NPS 2 schedule 40") << 2 << 40 << 2 << QStringLiteral("0.154") << false;
    QTest::newRow("values in neither table: nothing") << 7 << 45 << 0 << QString() << false;
}

void TstCad3dScheduleRound::restoreOnShow()
{
    QFETCH(int, size);
    QFETCH(int, schedule);
    QFETCH(int, nps);
    QFETCH(QString, wall);
    QFETCH(bool, warned);
    Cad3dScreenRig rig;
    rig.core->display_dimension_linear = 0;
    cad3d_settings.round_shape_size = size;
    cad3d_settings.round_shape_sch = schedule;
    CAD3DScheduleRound panel(nullptr, nullptr);
    // The capture starts before show(), because the restore runs, and may log, during that call.
    LogCapture log;
    panel.show();
    QCOMPARE(panel.nps_code, nps);
    QCOMPARE(sizesOn(panel), nps ? QList<int>{sizeId(nps)} : QList<int>());
    QCOMPARE(panel.wall_label->text(), wall);
    QCOMPARE(log.contains(QStringLiteral("Select Pipe Size first.")), warned);
    // The size was restored first, which offers its schedules; after the clearing they must all be
    // hidden again.
    if (size == 2 && schedule == 0)
        QCOMPARE(shownSchedules(panel), QList<int>());
}

// NPS 2, schedule 40 and select, clicked on the screen's picker (a machine in millimetres):
// the project's tube takes 60.3 mm and 3.91 mm, and the screen keeps the button ids.
void TstCad3dScheduleRound::selectReachesScreen()
{
    Cad3dScreenRig rig;
    QVERIFY(rig.showScreen());
    rig.core->display_dimension_linear = 0;
    CAD3D &screen = *rig.screen;
    cad3d_settings.shape_type = 0;
    screen.openSchedule();
    // A QPointer, because the picker is destroyed while the test still refers to it; it turns null
    // when that happens.
    QPointer<CAD3DSchedule> picker = screen.schedule_panel;
    QVERIFY(picker);
    CAD3DScheduleRound *panel = picker->round_panel;
    QTRY_VERIFY(panel->isVisible());
    // Button 3 is id 4, NPS 2, and button 4 below is id 5, schedule 40. The same ids come back as
    // round_nps and round_schedule after the selection.
    QTest::mouseClick(panel->size_buttons[3], Qt::LeftButton);
    QCOMPARE(panel->nps_code, 2);
    QTest::mouseClick(panel->schedule_buttons[4], Qt::LeftButton);
    QCOMPARE(panel->schedule, 40);
    QSignalSpy sizes(picker.data(), &CAD3DSchedule::updateSizeRound);
    // A press without a release is enough to select, and the picker closes in response, so the
    // panel is not touched after this line.
    QTest::mousePress(panel->select_button, Qt::LeftButton);
    QCOMPARE(sizes.count(), 1);
    QCOMPARE(screen.findRootItem(CAD3D::tube_type)->value, 0.0);
    // On a millimetre machine the dimensions arrive unconverted; on one in inches they would be
    // divided by 25.4.
    QCOMPARE(screen.findRootItem(CAD3D::tube_diameter)->value, 60.3);
    QCOMPARE(screen.findRootItem(CAD3D::tube_thickness)->value, 3.91);
    QCOMPARE(screen.round_nps, 4);
    QCOMPARE(screen.round_schedule, 5);
    // The screen lets go of the picker at once, but the object itself goes later through the event
    // loop, hence the waiting check that follows.
    QVERIFY(!screen.schedule_panel);
    QTRY_VERIFY(!picker);

    // Reopened, the screen presses the same buttons again.
    LogCapture log;
    screen.openSchedule();
    QVERIFY(screen.schedule_panel);
    // This message comes from a schedule being chosen while no size is set, so it shows that a
    // schedule was applied during reopening.
    QVERIFY(log.contains(QStringLiteral("Select Pipe Size first.")));
}

ZEL_TEST(TstCad3dScheduleRound)
#include "tst_cad3dscheduleround.moc"
