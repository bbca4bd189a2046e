// The tube CAD screen's link to the cut charts and its size slots on the tube factory profile
// (offscreen): a cut chart record taken into the tube settings, the cut-chart thickness of a
// wall, and the sizes a picker hands on written into the project.

#include "support/cad3dscreenrig.h"

#include <machine/ccutprocessdata.h>
#include <process/gui/kcutchartview.h>
#include <screen/kxbutton.h>
#include <support/logcapture.h>
#include <support/zeltestregistry.h>
#include <tube/cad3dschedule.h>
#include <tube/model/cad3d_propertes_item_t.h>
#include <tube/usecutchart.h>

#include <QComboBox>
#include <QtTest>

namespace
{

// A loaded record of the process "Standard" on "Mild Steel"; `origin` keeps records of one
// mode apart.
CCutprocessData *cutRecord(const QString &thickness, const QString &current, const QString &speed,
                           const QString &height, const QString &kerf,
                           const QString &origin = QStringLiteral("A"))
{
    auto *record = new CCutprocessData;
    record->origin = origin;
    record->process = QStringLiteral("Standard");
    record->materialType = QStringLiteral("Mild Steel");
    record->materialThickness = thickness;
    record->processCurrent = current;
    record->cutSpeed = speed;
    record->cutHeight = height;
    record->kerf = kerf;
    record->pierceHeight = QStringLiteral("0.15");
    record->pierceTime = QStringLiteral("0.4");
    return record;
}

double rootValue(CAD3D &screen, int code)
{
    cad3d_propertes_item_t *item = screen.findRootItem(code);
    return item ? item->value : -1.0;
}

} // namespace

class TstCad3dCutchart : public QObject
{
    Q_OBJECT

private slots:
    void useCutchartValues_data();
    void useCutchartValues();
    void cutchartLookup();
    void gauge_data();
    void gauge();
    void rectangularSize();
    void profileSizes();
};

void TstCad3dCutchart::useCutchartValues_data()
{
    QTest::addColumn<QString>("height");
    QTest::addColumn<QString>("kerf");
    QTest::addColumn<int>("custom");
    QTest::addColumn<bool>("changed");
    QTest::addColumn<double>("kerfoffset");
    QTest::addColumn<double>("kerfOut");
    // Before: cut height 0.06, kerf 0.05 inside and outside.
    QTest::newRow("kerf 0") << "0.06"
                            << "0" << 0 << true << 0.0 << 0.0004;
    QTest::newRow("height within 0.001, kerf kept") << "0.0605"
                                                    << "0.05" << 0 << false << 0.05 << 0.05;
    QTest::newRow("height changed") << "0.08"
                                    << "0.05" << 0 << true << 0.05 << 0.05;
    QTest::newRow("not a number") << "high"
                                  << "wide" << 0 << true << 0.0 << 0.0004;
    QTest::newRow("custom mode") << "0.2"
                                 << "0" << 1 << false << 0.05 << 0.05;
}

void TstCad3dCutchart::useCutchartValues()
{
    QFETCH(QString, height);
    QFETCH(QString, kerf);
    QFETCH(int, custom);
    QFETCH(bool, changed);
    QFETCH(double, kerfoffset);
    QFETCH(double, kerfOut);
    const cad3d_settings_t saved = cad3d_settings;
    cad3d_settings.custom_mode = custom;
    cad3d_settings.cutheight = 0.06;
    cad3d_settings.kerfoffset = cad3d_settings.kerfoffset_out = 0.05;
    cad3d_settings.cutspeed = 50.0;
    cad3d_settings.current = 45;
    // Speed and current change in every row: they never set the result.
    std::unique_ptr<CCutprocessData> record(cutRecord("1/4 in.", "65.9", "120", height, kerf));
    QCOMPARE(useCutchart(record.get()), changed);
    QCOMPARE(cad3d_settings.kerfoffset, kerfoffset);
    QCOMPARE(cad3d_settings.kerfoffset_out, kerfOut);
    if (custom) {
        QCOMPARE(cad3d_settings.cutspeed, 50.0);
        QCOMPARE(cad3d_settings.current, 45);
        QCOMPARE(cad3d_settings.cutheight, 0.06);
    } else {
        QCOMPARE(cad3d_settings.cutspeed, 120.0);
        QCOMPARE(cad3d_settings.current, 65);
        QCOMPARE(cad3d_settings.pierce_height, 0.15);
        QCOMPARE(cad3d_settings.pierce_time, 0.4);
    }
    cad3d_settings = saved;
}

// The record of the chart thickness, process, material and current: the last of several, none
// in custom mode; the load button's lookup reads the view's thickness and goes through
// useCutchart.
void TstCad3dCutchart::cutchartLookup()
{
    Cad3dScreenRig rig;
    QVERIFY(rig.showScreen());
    ZelCNC &cnc = *rig.core;
    cnc.appendUniqueCustomMode(cutRecord("1/4 in.", "45", "80", "0.06", "0.05", "A"));
    cnc.appendUniqueCustomMode(cutRecord("1/4 in.", "45", "90", "0.07", "0", "B"));
    cnc.appendUniqueCustomMode(cutRecord("1/4 in.", "65", "70", "0.08", "0.06", "A"));
    cnc.setSVariable(7684, QStringLiteral("Standard"));
    cnc.setSVariable(7681, QStringLiteral("Mild Steel"));
    cnc.setSVariable(7675, QStringLiteral("45"));
    cad3d_settings.custom_mode = 0;
    cad3d_settings.chartthickness = QStringLiteral("1/4 in.");
    cad3d_settings.cutspeed = 1.0;
    rig.screen->cutchartChanged();
    QCOMPARE(cad3d_settings.cutspeed, 90.0);
    QCOMPARE(cad3d_settings.cutheight, 0.07);
    QCOMPARE(cad3d_settings.kerfoffset, 0.0);
    QCOMPARE(cad3d_settings.kerfoffset_out, 0.0004);
    QCOMPARE(cad3d_settings.current, 45);

    // No text current: the current variable.
    cnc.setSVariable(7675, QString());
    cnc.setGVariable(7675, 65);
    rig.screen->cutchartChanged();
    QCOMPARE(cad3d_settings.cutspeed, 70.0);
    QCOMPARE(cad3d_settings.current, 65);

    // Custom mode: nothing taken; no match: nothing either.
    cad3d_settings.custom_mode = 1;
    cad3d_settings.cutspeed = 1.0;
    rig.screen->cutchartChanged();
    QCOMPARE(cad3d_settings.cutspeed, 1.0);
    cad3d_settings.custom_mode = 0;
    cad3d_settings.chartthickness = QStringLiteral("3/8 in.");
    rig.screen->cutchartChanged();
    QCOMPARE(cad3d_settings.cutspeed, 1.0);

    // The load button: the thickness the view shows, then useCutchart, which declines in
    // custom mode.
    QComboBox *box = rig.screen->cutchart_view->thicknessBox;
    QVERIFY(box);
    box->clear();
    box->addItem(QStringLiteral("1/4 in."));
    cad3d_settings.custom_mode = 1;
    rig.screen->slotLoadCutchart();
    QCOMPARE(cad3d_settings.chartthickness, QStringLiteral("1/4 in."));
    QCOMPARE(cad3d_settings.cutspeed, 1.0);
    cad3d_settings.custom_mode = 0;
    const int updates = rig.screen->tube_updates;
    cad3d_settings.cutheight = 0.0;
    rig.screen->slotLoadCutchart();
    QCOMPARE(cad3d_settings.cutspeed, 70.0);
    QCOMPARE(cad3d_settings.cutheight, 0.08);
    QCOMPARE(rig.screen->tube_updates, updates + 1);
}

void TstCad3dCutchart::gauge_data()
{
    QTest::addColumn<double>("thickness");
    QTest::addColumn<QString>("gauge");
    // The charts hold 1/4, 5/16 and 3/8 in.: 6.0, 8.0 and 10.0 mm.
    QTest::newRow("below half-way") << 6.9 << "6.0";
    QTest::newRow("exactly half-way: the thinner") << 7.0 << "6.0";
    QTest::newRow("past half-way") << 7.2 << "8.0";
    QTest::newRow("below the first") << 5.0 << "6.0";
    QTest::newRow("the last exactly") << 10.0 << "10.0";
    QTest::newRow("above the last") << 10.5 << "";
}

void TstCad3dCutchart::gauge()
{
    QFETCH(double, thickness);
    QFETCH(QString, gauge);
    Cad3dScreenRig rig;
    ZelCNC &cnc = *rig.core;
    KCutchartView view(nullptr, nullptr);
    cnc.cutchartView = &view;
    cnc.display_dimension_linear = 0;
    cnc.setSVariable(7684, QStringLiteral("Standard"));
    cnc.setSVariable(7681, QStringLiteral("Mild Steel"));
    // No thickness in the charts: nothing.
    QCOMPARE(cnc.getCutchartGauge(thickness), QString());
    cnc.appendUniqueCustomMode(cutRecord("3/8 in.", "45", "80", "0.06", "0.05"));
    cnc.appendUniqueCustomMode(cutRecord("1/4 in.", "45", "80", "0.06", "0.05"));
    cnc.appendUniqueCustomMode(cutRecord("5/16 in.", "45", "80", "0.06", "0.05"));
    QCOMPARE(cnc.getCutchartGauge(thickness), gauge);
    cnc.cutchartView = nullptr;
}

// A 2 by 1 in. tube of a 0.12 in. wall; with the picker open its thickness goes to the machine
// and the picker closes.
void TstCad3dCutchart::rectangularSize()
{
    Cad3dScreenRig rig;
    QVERIFY(rig.showScreen());
    CAD3D &screen = *rig.screen;
    cad3d_settings.rect_shape_sizea = 2.0;
    cad3d_settings.rect_shape_sizeb = 1.0;
    cad3d_settings.rect_shape_thickness = 0.12;
    cad3d_settings.tube_shape_cutchart_thickness = QStringLiteral("11 GA");
    cad3d_settings.tube_cutchart_current.clear();
    rig.core->setSVariable(7675, QStringLiteral("45"));
    screen.setNesting(true);
    screen.openSchedule();
    QPointer<CAD3DSchedule> picker = screen.schedule_panel;
    QVERIFY(picker);
    emit picker->updateSizeRect();
    QCOMPARE(rootValue(screen, CAD3D::tube_type), 1.0);
    QCOMPARE(rootValue(screen, CAD3D::tube_width), 2.0);
    QCOMPARE(rootValue(screen, CAD3D::tube_height), 1.0);
    QCOMPARE(rootValue(screen, CAD3D::tube_thickness), 0.12);
    QCOMPARE(rootValue(screen, CAD3D::tube_corner_radius), 0.24);
    QVERIFY(!screen.nesting);
    QCOMPARE(rig.core->getSVariable(7675), QString());
    QCOMPARE(rig.core->getSVariable(7602), QStringLiteral("11 GA"));
    QVERIFY(!screen.schedule_panel);
    QCOMPARE(screen.schedule_button->value, 0.0);
    QTRY_VERIFY(!picker);
}

// Channels, angles and beams: an unknown kind changes nothing; a known one empties the text
// current and looks the record up again by the current variable (which the core object sets
// to 0 when the text is emptied).
void TstCad3dCutchart::profileSizes()
{
    Cad3dScreenRig rig;
    QVERIFY(rig.showScreen());
    CAD3D &screen = *rig.screen;
    ZelCNC &cnc = *rig.core;
    const double type = rootValue(screen, CAD3D::tube_type);
    const double width = rootValue(screen, CAD3D::tube_width);
    LogCapture log;
    screen.updateSizeACH(5, 3.0, 2.0, 0.25);
    QVERIFY(log.contains(QStringLiteral("CAD3D::updateSizeACH()::UNKNOWN_TYPE::")));
    QCOMPARE(rootValue(screen, CAD3D::tube_type), type);
    QCOMPARE(rootValue(screen, CAD3D::tube_width), width);

    cnc.appendUniqueCustomMode(cutRecord("1/4 in.", "45", "80", "0.06", "0.05"));
    cnc.appendUniqueCustomMode(cutRecord("1/4 in.", "0", "70", "0.08", "0.06"));
    cnc.setSVariable(7684, QStringLiteral("Standard"));
    cnc.setSVariable(7681, QStringLiteral("Mild Steel"));
    cad3d_settings.custom_mode = 0;
    cad3d_settings.chartthickness = QStringLiteral("1/4 in.");
    // A stale W-shape row is skipped.
    cad3d_settings.h_shape_size_idx = 5000;
    for (int kind : {4, 3, 6}) {
        cnc.setSVariable(7675, QStringLiteral("45"));
        cad3d_settings.cutspeed = 1.0;
        screen.updateSizeACH(kind, 3.0, 2.0, 0.25);
        QCOMPARE(cnc.getSVariable(7675), QString());
        QCOMPARE(cnc.getIVariable(7675), 0);
        QCOMPARE(cad3d_settings.cutspeed, 70.0);
        QCOMPARE(rootValue(screen, CAD3D::tube_type), double(kind));
        QCOMPARE(rootValue(screen, CAD3D::tube_width), 3.0);
        QCOMPARE(rootValue(screen, CAD3D::tube_height), 2.0);
        QCOMPARE(rootValue(screen, CAD3D::tube_thickness), 0.25);
    }
}

ZEL_TEST(TstCad3dCutchart)
#include "tst_cad3dcutchart.moc"
