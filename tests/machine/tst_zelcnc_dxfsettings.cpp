/*
 * Feeds small XML value items to a ReaderCore, runs its readers and compares the fields they fill:
 * the globals dxf_config and CADdata, the core's own members and its xml_cfg. Most tests first put
 * a foreign value into a field, so that a reader which writes a default can be told from one which
 * leaves the field alone. A missing item, a missing attribute and a text that does not read can
 * each have a different result, and much of the data pins down which one applies. The seam tests
 * read the same results through ZelCNCBase. The layer tests go the other way too: they build the
 * layer table, save it as items and read a record back.
 */
#include "readerrig.h"

#include <machine/cad_settings_t.h>
#include <machine/dxf_config_t.h>
#include <support/zeltestregistry.h>

#include <QtTest>

#include <functional>

using SeamReader = std::function<double(const ZelCNCBase &)>;
// A test row carries a reader function as a column value, and addColumn() and QFETCH() pass values
// through Qt's meta-type system, which has to know the type.
Q_DECLARE_METATYPE(SeamReader)

// The drawing-import, CAD editor and nesting readers and the drawing-layer table.
class TstZelCNCDxfSettings : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void splineSegments_data();
    void splineSegments();
    void withoutOptionsItem();
    void importOptions();
    void knifeCodes();
    void cadSettings();
    void cadSettingsMissing();
    void hpglImport();
    void kerfSide_data();
    void kerfSide();
    void nesting();
    void startValuesWithoutItems();
    void camDefaults();
    void camSeam_data();
    void camSeam();
    void camSeamInternalMode();
    void nestingUpdate();
    void layerUpdate();
    void layerSave();
    void origin_data();
    void origin();
    void layerRead_data();
    void layerRead();
};

void TstZelCNCDxfSettings::init()
{
    // Both objects are globals that outlive the ReaderCore of a test, so values from one test
    // would leak into the next. Qt Test calls init() before each test function and again before
    // each data row, which means a row starts from the structs' own start values.
    dxf_config = dxf_config_t();
    CADdata = cad_settings_t();
}

void TstZelCNCDxfSettings::splineSegments_data()
{
    // The number has a lower bound: 5 and 7 come back as 8, while 12 passes unchanged. A text that
    // is not a number also ends at 8, not at the 16 which withoutOptionsItem() expects when the
    // whole item is absent.
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("segments");
    QTest::newRow("5") << "5" << 8;
    QTest::newRow("7") << "7" << 8;
    QTest::newRow("12") << "12" << 12;
    QTest::newRow("abc") << "abc" << 8;
}

void TstZelCNCDxfSettings::splineSegments()
{
    QFETCH(QString, text);
    QFETCH(int, segments);
    ReaderCore cnc;
    cnc.loadItems("<value name=\"cnc-controller-dxf-options\" dxf-spline-segments=\"" + text +
                  "\">0</value>");
    // 30 is the result of no row, so a reader that leaves the field untouched fails in all of
    // them.
    dxf_config.spline_segments = 30;
    cnc.dxf_options_init();
    QCOMPARE(dxf_config.spline_segments, segments);
}

void TstZelCNCDxfSettings::withoutOptionsItem()
{
    // With no item at all the fields split into two groups. The ellipse, contour and spline fields
    // go back to fixed values, while path_optimisation and merge_tolerance keep what they held,
    // here true and 0.5.
    ReaderCore cnc;
    dxf_config.ellipse_mode = 3;
    dxf_config.contour_direction = 2;
    dxf_config.ellipse_segments = 40;
    dxf_config.spline_segments = 40;
    dxf_config.spline_segment_length = 1;
    dxf_config.path_optimisation = true;
    cnc.merge_tolerance = 0.5;
    cnc.runReaders();
    QCOMPARE(dxf_config.ellipse_mode, 1);
    QCOMPARE(dxf_config.contour_direction, 0);
    QCOMPARE(dxf_config.ellipse_segments, 16);
    QCOMPARE(dxf_config.spline_segments, 16);
    QCOMPARE(dxf_config.spline_segment_length, 0.01);
    QVERIFY(dxf_config.path_optimisation);
    QCOMPARE(cnc.merge_tolerance, 0.5);
    // A missing item turns all of these options on, hide_dxf_options included. Once the item
    // exists, an option it does not name is off: importOptions() expects false for dxf_layers and
    // dxf_marking, which its item leaves out.
    const bool flags[] = {
        cnc.dxf_layers,        cnc.dxf_knife,          cnc.dxf_hknife,   cnc.dxf_creasing,
        cnc.dxf_pocket,        cnc.dxf_knife45,        cnc.dxf_sknife,   cnc.dxf_kissknife,
        cnc.dxf_spindle_multi, cnc.dxf_spindle_single, cnc.dxf_router_s, cnc.dxf_router_v,
        cnc.dxf_pen,           cnc.dxf_laser_pointer,  cnc.dxf_laser,    cnc.dxf_plasma,
        cnc.dxf_marking,       cnc.hide_dxf_options};
    for (bool flag : flags)
        QVERIFY(flag);
}

void TstZelCNCDxfSettings::importOptions()
{
    ReaderCore cnc;
    // Blanks around a number are accepted, as in " 0.02 ". A flag needs the exact text "yes":
    // dxf-plasma="Yes" reads as off.
    cnc.loadItems("<value name=\"cnc-controller-dxf-options\" merge-tolerance=\" 0.02 \" "
                  "dxf-knife=\"yes\" dxf-pen=\"yes\" dxf-plasma=\"Yes\" hide-dxf-options=\"no\" "
                  "dxf-spline-segment-length=\"x\" dxf-ellipse-segments=\"24\" "
                  "dxf-ellipse-mode=\"m\" dxf-contour-direction=\"2\" "
                  "dxf-path-optimisation=\"yes\">0</value>");
    // 3 differs from the 1 that a missing item gives, so the check below can tell a kept value
    // from a default.
    dxf_config.ellipse_mode = 3;
    cnc.runReaders();
    QCOMPARE(cnc.merge_tolerance, 0.02);
    QVERIFY(cnc.dxf_knife);
    QVERIFY(cnc.dxf_pen);
    QVERIFY(!cnc.dxf_plasma);
    QVERIFY(!cnc.dxf_layers);
    QVERIFY(!cnc.dxf_marking);
    QVERIFY(!cnc.hide_dxf_options);
    // The text "x" gives the default 0.01 here, unlike the unreadable ellipse mode, which stays as
    // it was. The fallback is a matter of the single option, not of the item.
    QCOMPARE(dxf_config.spline_segment_length, 0.01);
    QCOMPARE(dxf_config.ellipse_segments, 24);
    // An option that does not read keeps its value.
    QCOMPARE(dxf_config.ellipse_mode, 3);
    QCOMPARE(dxf_config.contour_direction, 2);
    // The item does not name dxf-spline-segments. That gives 8, the same as for an unreadable
    // text, and not the 16 of a missing item.
    QCOMPARE(dxf_config.spline_segments, 8);
    QVERIFY(dxf_config.path_optimisation);

    ReaderCore bad;
    // An unreadable merge-tolerance replaces the earlier 1 with 0.005, whereas a missing item
    // keeps the earlier value. dxfsettings_init() alone is enough to fill this field.
    bad.loadItems("<value name=\"cnc-controller-dxf-options\" merge-tolerance=\"m\">0</value>");
    bad.merge_tolerance = 1;
    bad.dxfsettings_init();
    QCOMPARE(bad.merge_tolerance, 0.005);
}

void TstZelCNCDxfSettings::knifeCodes()
{
    // An item without the two knife attributes gives the codes 8 for up and 7 for down; the second
    // core shows that stored codes take their place.
    ReaderCore cnc;
    cnc.loadItems("<value name=\"cnc-controller-dxf-options\">0</value>");
    cnc.dxf_options_init();
    QCOMPARE(cnc.dxf_tech_data.m_knife_up, 8);
    QCOMPARE(cnc.dxf_tech_data.m_knife_down, 7);

    ReaderCore codes;
    codes.loadItems("<value name=\"cnc-controller-dxf-options\" M-knife-up=\"18\" "
                    "M-knife-down=\"17\">0</value>");
    codes.dxf_options_init();
    QCOMPARE(codes.dxf_tech_data.m_knife_up, 18);
    QCOMPARE(codes.dxf_tech_data.m_knife_down, 17);
}

void TstZelCNCDxfSettings::cadSettings()
{
    ReaderCore cnc;
    cnc.loadItems("<value name=\"cnc-cad-settings1\" chamfer-size=\"0.5\" fillet1=\"f\" "
                  "split-count=\"4\" snap-grid=\"1\" image-sketch=\"1\" font-size=\"x\" "
                  "font-radius=\"12.5\" tangent-mode=\"t\" smooth-segment=\"0.3\">0</value>");
    // The four 9s must all be replaced, each by its field's own default: fillet1="f" gives 0.1,
    // font-size="x" gives 2, tangent-mode="t" gives 1, and snap-vertex, which the item does not
    // have, gives 0.
    CADdata.fillet1 = 9;
    CADdata.font_size = 9;
    CADdata.tangent_mode = 9;
    CADdata.snap_vertex = 9;
    // What the command bar hands the drawing area is not in the profile and stays.
    CADdata.select_mode = 11;
    CADdata.select_offset = 2.5;
    CADdata.font_name = QStringLiteral("DejaVuSans.ttf");
    cnc.dxf_options_init();
    QCOMPARE(CADdata.select_mode, 11);
    QCOMPARE(CADdata.select_offset, 2.5);
    QCOMPARE(CADdata.font_name, QStringLiteral("DejaVuSans.ttf"));
    QCOMPARE(CADdata.chamfer_size, 0.5);
    QCOMPARE(CADdata.fillet1, 0.1);
    QCOMPARE(CADdata.split_count, 4);
    QCOMPARE(CADdata.snap_grid, 1);
    QCOMPARE(CADdata.snap_vertex, 0);
    QCOMPARE(CADdata.image_sketch, 1);
    QCOMPARE(CADdata.font_size, 2.0);
    QCOMPARE(CADdata.font_radius, 12.5);
    QCOMPARE(CADdata.tangent_mode, 1);
    QCOMPARE(CADdata.smooth_segment, 0.3);
}

void TstZelCNCDxfSettings::cadSettingsMissing()
{
    ReaderCore cnc;
    // Without the "cnc-cad-settings1" item the three image switches are cleared, but a size such
    // as chamfer_size keeps its value. The fields are therefore not reset as a whole, and all of
    // them need a start value from elsewhere.
    CADdata.image_sketch = CADdata.image_inverse = CADdata.image_contour = 1;
    CADdata.chamfer_size = 3;
    cnc.dxf_options_init();
    QCOMPARE(CADdata.image_sketch, 0);
    QCOMPARE(CADdata.image_inverse, 0);
    QCOMPARE(CADdata.image_contour, 0);
    QCOMPARE(CADdata.chamfer_size, 3.0);
}

void TstZelCNCDxfSettings::hpglImport()
{
    ReaderCore cnc;
    // Old values show what the item replaces. The header is named and gives way; the footer is not
    // named and stays. The lead style is not named either, yet goes from 5 to 1.
    cnc.dxf_header = "old header";
    cnc.dxf_footer = "old footer";
    cnc.hpgl_scale = 2;
    cnc.hpgl_lead_style = 5;
    // The header's outer blanks go and each inner run of blanks and tabs becomes one space, giving
    // "G21 G90". Of the texts that do not read, dxf-tools="t" gives 0, lead_ratio="r" gives 1, and
    // scale="s" is expected to leave the 2 set above.
    cnc.loadItems("<value name=\"cnc-interface-hpgl-import\" dxf-header=\"  G21 \t G90 \" "
                  "dxf-tools=\"t\" offset-x=\"1.5\" scale=\"s\" kerf=\"0.2\" lead_ratio=\"r\" "
                  "overcut=\"3\" knife-2d=\"1\" router-2d=\"yes\" pen-2d=\"1\">0</value>");
    cnc.dxf_tools = 4;
    cnc.dxf_options_init();
    QCOMPARE(cnc.dxf_header, QString("G21 G90"));
    QCOMPARE(cnc.dxf_footer, QString("old footer"));
    QCOMPARE(cnc.dxf_tools, 0);
    QCOMPARE(cnc.hpgl_offset_x, 1.5);
    QCOMPARE(cnc.hpgl_offset_y, 0.0);
    QCOMPARE(cnc.hpgl_scale, 2.0);
    QCOMPARE(cnc.hpgl_kerf, 0.2);
    QCOMPARE(cnc.hpgl_lead_ratio, 1.0);
    QCOMPARE(cnc.hpgl_lead_style, 1);
    QCOMPARE(cnc.hpgl_overcut, 3);
    QCOMPARE(cnc.hpgl_overcut_size, 100);
    // These switches take "1" as on; router-2d="yes" counts as off. The dxf-knife family in the
    // options item is the other way round in that it takes "yes", so the two conventions must not
    // be mixed.
    QCOMPARE(cnc.dxf_tech_data.knife_no_tool_lift, 1);
    QCOMPARE(cnc.dxf_tech_data.router_no_tool_lift, 0);
    QCOMPARE(cnc.dxf_tech_data.pen_no_tool_lift, 1);
}

// The stored kerf side sets the side of new cut paths; a text that is no side keeps it.
void TstZelCNCDxfSettings::kerfSide_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("before");
    QTest::addColumn<int>("after");
    // In the first three rows the start value is chosen so that the row can fail: "1" has to
    // change 0, " 0 " with its blanks has to change 1, and "2" has to leave a 1 that a fallback to
    // 0 would lose.
    QTest::newRow("inside") << "1" << 0 << 1;
    QTest::newRow("outside") << " 0 " << 1 << 0;
    QTest::newRow("no side") << "2" << 1 << 1;
    QTest::newRow("empty") << "" << 0 << 0;
}

void TstZelCNCDxfSettings::kerfSide()
{
    QFETCH(QString, stored);
    QFETCH(int, before);
    QFETCH(int, after);
    ReaderCore cnc;
    // The side lives in numbered variable 8751, not in a member. It is set before the reader runs
    // because an invalid text must leave just this value.
    cnc.setGVariable(8751, before);
    cnc.loadItems(
        QStringLiteral("<value name=\"cnc-interface-hpgl-import\" kerf_side=\"%1\">0</value>")
            .arg(stored));
    cnc.dxf_options_init();
    QCOMPARE(cnc.getIVariable(8751), after);
    // internalMode() has to follow the same variable, so code that asks through either way sees
    // one side.
    QCOMPARE(cnc.internalMode(), after);
}

void TstZelCNCDxfSettings::nesting()
{
    ReaderCore cnc;
    cnc.xml_cfg.nest_sheet_x = 3000;
    // nesting_init() reads the cam settings as well as the nesting ones. There is no "cnc-cfg-cam"
    // item here, so this 5 has to give way to 0.15.
    cnc.xml_cfg.cam_contour_min_length = 5;
    cnc.loadItems("<value name=\"cnc-cfg-nesting\" sheet_y=\"y\" distance=\"4\">0</value>");
    cnc.nesting_init();
    // A missing attribute keeps the value, one that does not read gives the default.
    QCOMPARE(cnc.xml_cfg.nest_sheet_x, 3000.0);
    QCOMPARE(cnc.xml_cfg.nest_sheet_y, 50.0);
    QCOMPARE(cnc.xml_cfg.nest_distance, 4.0);
    QCOMPARE(cnc.xml_cfg.cam_contour_min_length, 0.15);
    QCOMPARE(cnc.xml_cfg.cam_contour_min_area, 0.008);
    // Without "cnc-cfg-cam" its start values.
    QCOMPARE(cnc.xml_cfg.cam_bridge_width, 0.2);
}

// A profile without "cnc-cfg-nesting" and "cnc-cfg-cam" (the factory profile) starts from the
// defaults, whatever an earlier profile left: sheet 100 x 50, distance 0.2, bridge 0.2, joint
// and tab 0.1.
void TstZelCNCDxfSettings::startValuesWithoutItems()
{
    ReaderCore cnc;
    // Each value is far from its default, so a field that is skipped shows up. In nesting() a
    // sheet width of 3000 survives because the item is there and merely lacks the attribute;
    // without the item the same 3000 becomes 100.
    cnc.xml_cfg.nest_sheet_x = 3000;
    cnc.xml_cfg.nest_sheet_y = 1500;
    cnc.xml_cfg.nest_distance = 5;
    cnc.xml_cfg.cam_bridge_width = 3;
    cnc.xml_cfg.cam_joint_length = 3;
    cnc.xml_cfg.cam_tab_width = 3;
    cnc.nesting_init();
    QCOMPARE(cnc.xml_cfg.nest_sheet_x, 100.0);
    QCOMPARE(cnc.xml_cfg.nest_sheet_y, 50.0);
    QCOMPARE(cnc.xml_cfg.nest_distance, 0.2);
    QCOMPARE(cnc.xml_cfg.cam_bridge_width, 0.2);
    QCOMPARE(cnc.xml_cfg.cam_joint_length, 0.1);
    QCOMPARE(cnc.xml_cfg.cam_tab_width, 0.1);

    // A new core object on no profile items at all reads the same through the seam.
    ReaderCore fresh;
    // No items are loaded and no fields preset, so the values read below come from the core's
    // start values and the readers alone.
    fresh.runReaders();
    const ZelCNCBase &seam = fresh;
    QCOMPARE(seam.nestingSheetWidth(), 100.0);
    QCOMPARE(seam.nestingSheetHeight(), 50.0);
    QCOMPARE(seam.nestingDistance(), 0.2);
}

void TstZelCNCDxfSettings::camDefaults()
{
    ReaderCore cnc;
    // For the contour limits an unreadable text and a missing attribute differ:
    // contour_min_length="m" gives 0.2, while the second core below, whose item lacks the
    // attribute, gets 0.15.
    cnc.loadItems("<value name=\"cnc-cfg-cam\" joint_length=\"0.4\" tab_width=\"w\" "
                  "contour_min_length=\"m\" contour_min_area=\"0.5\">0</value>");
    cnc.nesting_init();
    QCOMPARE(cnc.xml_cfg.cam_bridge_width, 0.2);
    QCOMPARE(cnc.xml_cfg.cam_joint_length, 0.4);
    QCOMPARE(cnc.xml_cfg.cam_tab_width, 0.1);
    QCOMPARE(cnc.xml_cfg.cam_contour_min_length, 0.2);
    QCOMPARE(cnc.xml_cfg.cam_contour_min_area, 0.5);

    // The item exists but names only the bridge width. Both contour limits then take the values
    // they also have without any item, 0.15 and 0.008.
    ReaderCore empty;
    empty.loadItems("<value name=\"cnc-cfg-cam\" bridge_width=\"1\">0</value>");
    empty.nesting_init();
    QCOMPARE(empty.xml_cfg.cam_bridge_width, 1.0);
    QCOMPARE(empty.xml_cfg.cam_contour_min_length, 0.15);
    QCOMPARE(empty.xml_cfg.cam_contour_min_area, 0.008);
}

void TstZelCNCDxfSettings::camSeam_data()
{
    // Each row pairs a piece of profile with the getter that should show its effect. All getters
    // share one column of type double, so those returning another type are wrapped in a double()
    // cast.
    QTest::addColumn<QString>("items");
    QTest::addColumn<SeamReader>("reader");
    QTest::addColumn<double>("expected");
    const SeamReader merge = [](const ZelCNCBase &c) { return c.mergeTolerance(); };
    const SeamReader minLength = [](const ZelCNCBase &c) { return c.contourMinLength(); };
    const SeamReader minArea = [](const ZelCNCBase &c) { return c.contourMinArea(); };
    // An empty text makes camSeam() skip loadItems(), so these rows run the readers on a core
    // without profile items.
    const QString none;
    QTest::newRow("merge-tolerance 0.01")
        << "<value name=\"cnc-controller-dxf-options\" merge-tolerance=\"0.01\">0</value>" << merge
        << 0.01;
    QTest::newRow("merge-tolerance abc")
        << "<value name=\"cnc-controller-dxf-options\" merge-tolerance=\"abc\">0</value>" << merge
        << 0.005;
    // The reader leaves merge_tolerance alone when the item is missing, as withoutOptionsItem()
    // shows, so this 0.005 is the start value of a new core.
    QTest::newRow("no merge-tolerance") << none << merge << 0.005;
    QTest::newRow("contour_min_length x")
        << "<value name=\"cnc-cfg-cam\" contour_min_length=\"x\">0</value>" << minLength << 0.2;
    QTest::newRow("contour_min_length 1")
        << "<value name=\"cnc-cfg-cam\" contour_min_length=\"1\">0</value>" << minLength << 1.0;
    QTest::newRow("no contour_min_length") << none << minLength << 0.15;
    // An unreadable area gives 0.001 and a missing one 0.008, the same split as for the contour
    // length above.
    QTest::newRow("contour_min_area x")
        << "<value name=\"cnc-cfg-cam\" contour_min_area=\"x\">0</value>" << minArea << 0.001;
    QTest::newRow("no contour_min_area") << none << minArea << 0.008;

    // One item serves all rows up to "dxf-tools". Each row looks at another attribute of it, so a
    // getter wired to the wrong field returns a number that does not match.
    const QString hpgl = "<value name=\"cnc-interface-hpgl-import\" kerf=\"0.3\" "
                         "lead_size=\"2.5\" lead_ratio=\"0.5\" lead_style=\"2\" "
                         "overcut=\"1\" overcut_size=\"50\" dxf-tools=\"1\">0</value>";
    // The lambda is wrapped in SeamReader because a data row stores the type it is handed, and a
    // bare lambda has its own type, which does not match the column.
    QTest::newRow("kerf") << hpgl << SeamReader([](const ZelCNCBase &c) { return c.importKerf(); })
                          << 0.3;
    QTest::newRow("lead_size") << hpgl
                               << SeamReader([](const ZelCNCBase &c) { return c.importLeadSize(); })
                               << 2.5;
    QTest::newRow("lead_ratio") << hpgl << SeamReader([](const ZelCNCBase &c) {
        return c.importLeadRatio();
    }) << 0.5;
    QTest::newRow("lead_style") << hpgl << SeamReader([](const ZelCNCBase &c) {
        return double(c.importLeadStyle());
    }) << 2.0;
    QTest::newRow("overcut") << hpgl << SeamReader([](const ZelCNCBase &c) {
        return double(c.importOvercut());
    }) << 1.0;
    QTest::newRow("overcut_size") << hpgl << SeamReader([](const ZelCNCBase &c) {
        return double(c.importOvercutSize());
    }) << 50.0;
    QTest::newRow("dxf-tools") << hpgl << SeamReader([](const ZelCNCBase &c) {
        return double(c.dxfTools());
    }) << 1.0;
    QTest::newRow("no lead_ratio")
        << none << SeamReader([](const ZelCNCBase &c) { return c.importLeadRatio(); }) << 1.0;
    QTest::newRow("no overcut_size")
        << none << SeamReader([](const ZelCNCBase &c) { return double(c.importOvercutSize()); })
        << 100.0;

    const QString nest = "<value name=\"cnc-cfg-nesting\" sheet_x=\"1500\" sheet_y=\"s\" "
                         "distance=\"0.5\">0</value>";
    QTest::newRow("sheet_x") << nest << SeamReader([](const ZelCNCBase &c) {
        return c.nestingSheetWidth();
    }) << 1500.0;
    QTest::newRow("sheet_y s") << nest << SeamReader([](const ZelCNCBase &c) {
        return c.nestingSheetHeight();
    }) << 50.0;
    QTest::newRow("distance") << nest
                              << SeamReader([](const ZelCNCBase &c) { return c.nestingDistance(); })
                              << 0.5;

    const QString dxf = "<value name=\"cnc-controller-dxf-options\" "
                        "dxf-spline-segment-length=\"0.2\" "
                        "dxf-path-optimisation=\"yes\">0</value>";
    QTest::newRow("dxf-spline-segment-length")
        << dxf << SeamReader([](const ZelCNCBase &c) { return c.splineSegmentLength(); }) << 0.2;
    QTest::newRow("dxf-path-optimisation")
        << dxf << SeamReader([](const ZelCNCBase &c) { return double(c.dxfPathOptimisation()); })
        << 1.0;
    QTest::newRow("no dxf-spline-segment-length")
        << none << SeamReader([](const ZelCNCBase &c) { return c.splineSegmentLength(); }) << 0.01;
    // Without the item the reader does not touch path_optimisation. The 0 holds only because
    // init() has put back a new dxf_config; a value left by an earlier row would show here.
    QTest::newRow("no dxf-path-optimisation")
        << none << SeamReader([](const ZelCNCBase &c) { return double(c.dxfPathOptimisation()); })
        << 0.0;
}

void TstZelCNCDxfSettings::camSeam()
{
    QFETCH(QString, items);
    QFETCH(SeamReader, reader);
    QFETCH(double, expected);
    ReaderCore cnc;
    if (!items.isEmpty())
        cnc.loadItems(items);
    cnc.runReaders();
    // The getters are called through the base class, so a row covers the whole way from profile
    // text to what users of ZelCNCBase see.
    const ZelCNCBase &seam = cnc;
    QCOMPARE(reader(seam), expected);
}

void TstZelCNCDxfSettings::camSeamInternalMode()
{
    ReaderCore cnc;
    // A setter of the base class is called further down, so this reference is not const as it is
    // in the other seam tests.
    ZelCNCBase &seam = cnc;
    QCOMPARE(seam.internalMode(), 0);
    // The variable is written on the core and read through the base class in two ways, which ties
    // internalMode() to variable 8751 in both directions, 0 to 1 and back.
    cnc.setGVariable(8751, 1);
    QCOMPARE(seam.internalMode(), 1);
    QCOMPARE(seam.getIVariable(8751), 1);
    cnc.setGVariable(8751, 0);
    QCOMPARE(seam.internalMode(), 0);

    // The new size lands in the xml_cfg fields that nesting_init() fills from the profile, so a
    // later nesting_init() can overwrite it unless nesting_update_cfg() has stored it.
    seam.setNestingSheetSize(40, 45.5);
    QCOMPARE(cnc.xml_cfg.nest_sheet_x.load(), 40.0);
    QCOMPARE(seam.nestingSheetHeight(), 45.5);
}

void TstZelCNCDxfSettings::nestingUpdate()
{
    // No "cnc-cfg-nesting" item exists at this point, so the update has to create it. Numbers are
    // stored in their short form: 2500 becomes "2500", without decimals.
    ReaderCore cnc;
    cnc.xml_cfg.nest_sheet_x = 1250.5;
    cnc.xml_cfg.nest_sheet_y = 2500;
    cnc.xml_cfg.nest_distance = 0.25;
    cnc.nesting_update_cfg();
    const KXmlItem *item = cnc.getItem("cnc-cfg-nesting");
    QVERIFY(item);
    QCOMPARE(item->attribute("sheet_x"), QString("1250.5"));
    QCOMPARE(item->attribute("sheet_y"), QString("2500"));
    QCOMPARE(item->attribute("distance"), QString("0.25"));
    // Writing the item must also mark the registry as changed.
    QVERIFY(cnc.registry().variablesChanged());

    // The reader takes back what was written.
    cnc.xml_cfg.nest_sheet_x = 0;
    cnc.nesting_init();
    QCOMPARE(cnc.xml_cfg.nest_sheet_x, 1250.5);
}

void TstZelCNCDxfSettings::layerUpdate()
{
    ReaderCore cnc;
    // The label is the key of the table. A new label appends a record that starts enabled, with
    // priority 0, both k45 switches off and no layer text.
    cnc.updateDXFLayer("cut", 2, "plasma");
    QCOMPARE(cnc.dxf_layer_table.size(), 1);
    // A reference into the table, used only until the table grows: appending may move the records.
    const dxf_layer_cfg_t &made = cnc.dxf_layer_table.at(0);
    QCOMPARE(made.label, QString("cut"));
    QCOMPARE(made.tool, 2);
    QCOMPARE(made.technology, QString("plasma"));
    QVERIFY(made.enable);
    QCOMPARE(made.priority, 0);
    QVERIFY(!made.k45_direction);
    QVERIFY(!made.k45_doublepass);
    QVERIFY(made.layer_text.isEmpty());

    // Values that are not arguments of updateDXFLayer(). The second call for "cut" has to change
    // tool and technology in place and leave priority 4 and the disabled state alone.
    cnc.dxf_layer_table[0].priority = 4;
    cnc.dxf_layer_table[0].enable = false;
    cnc.updateDXFLayer("cut", 3, "marking");
    QCOMPARE(cnc.dxf_layer_table.size(), 1);
    QCOMPARE(cnc.dxf_layer_table.at(0).tool, 3);
    QCOMPARE(cnc.dxf_layer_table.at(0).technology, QString("marking"));
    QCOMPARE(cnc.dxf_layer_table.at(0).priority, 4);
    QVERIFY(!cnc.dxf_layer_table.at(0).enable);

    dxf_layer_cfg_t &second = cnc.setDXFLayer("mark", 1, "pen");
    QCOMPARE(cnc.dxf_layer_table.size(), 2);
    // Comparing addresses proves that setDXFLayer() returns the record in the table itself, not a
    // copy, so a caller can go on to set further fields on it. layerSave() relies on this.
    QCOMPARE(&second, &cnc.dxf_layer_table[1]);
    QCOMPARE(&cnc.setDXFLayer("cut", 5, "knife"), &cnc.dxf_layer_table[0]);
    QCOMPARE(cnc.dxf_layer_table.at(0).tool, 5);
}

void TstZelCNCDxfSettings::layerSave()
{
    ReaderCore cnc;
    // Old items at both ends of the number range and in between. Saving three layers has to
    // overwrite 000, whose label is "old", and remove 005 and 199.
    cnc.loadItems("<text-value name=\"cnc-hpgl-layers-cfg-000\" label=\"old\">-</text-value>"
                  "<text-value name=\"cnc-hpgl-layers-cfg-005\">-</text-value>"
                  "<text-value name=\"cnc-hpgl-layers-cfg-199\">-</text-value>");
    cnc.setDXFLayer("a", 1, "plasma").k45_direction = true;
    cnc.setDXFLayer("b", 2, "knife").k45_doublepass = true;
    // This is the last record to be added, so the reference stays valid while the fields are set.
    // The two calls above use theirs at once for the same reason.
    dxf_layer_cfg_t &c = cnc.setDXFLayer("c", 3, "pen");
    c.enable = false;
    c.priority = 7;
    cnc.saveDXFLayers();
    QVERIFY(cnc.registry().variablesChanged());
    for (int n = 0; n < 200; ++n) {
        // Numbers are padded to three digits, so 7 gives "cnc-hpgl-layers-cfg-007". After saving,
        // exactly the first three of the 200 names may exist, which covers both the new items and
        // the removal of the old ones.
        const QString name = QStringLiteral("cnc-hpgl-layers-cfg-%1").arg(n, 3, 10, QChar('0'));
        QCOMPARE(cnc.getItem(name) != nullptr, n < 3);
    }
    const KXmlItem *a = cnc.getItem("cnc-hpgl-layers-cfg-000");
    QCOMPARE(a->TextValue, QString("-"));
    QCOMPARE(a->attribute("label"), QString("a"));
    QCOMPARE(a->attribute("enable"), QString("1"));
    QCOMPARE(a->attribute("tool"), QString("1"));
    QCOMPARE(a->attribute("priority"), QString("0"));
    QCOMPARE(a->attribute("technology"), QString("plasma"));
    QCOMPARE(a->attribute("k45-doublepass"), QString("0"));
    // The direction is stored as a sign, "+" for true and "-" for false, while the double pass is
    // stored as "1" or "0".
    QCOMPARE(a->attribute("k45-direction"), QString("+"));
    const KXmlItem *b = cnc.getItem("cnc-hpgl-layers-cfg-001");
    QCOMPARE(b->attribute("k45-doublepass"), QString("1"));
    QCOMPARE(b->attribute("k45-direction"), QString("-"));
    const KXmlItem *last = cnc.getItem("cnc-hpgl-layers-cfg-002");
    QCOMPARE(last->attribute("label"), QString("c"));
    QCOMPARE(last->attribute("enable"), QString("0"));
    QCOMPARE(last->attribute("priority"), QString("7"));

    // An empty table leaves no layer item.
    cnc.dxf_layer_table.clear();
    cnc.saveDXFLayers();
    QVERIFY(!cnc.getItem("cnc-hpgl-layers-cfg-000"));
}

void TstZelCNCDxfSettings::origin_data()
{
    QTest::addColumn<QString>("attribute");
    QTest::addColumn<int>("origin");
    QTest::newRow("selected layers") << "dxf-origin=\"1\"" << 1;
    QTest::newRow("all layers") << "dxf-origin=\"0\"" << 0;
    QTest::newRow("not a number") << "dxf-origin=\"sel\"" << 0;
    // An empty attribute text still leaves an options item, just one without "dxf-origin".
    QTest::newRow("none") << "" << 0;
}

// The program origin's source comes from "dxf-origin" by the settings page's rule: the value
// when a whole number, else 0.
void TstZelCNCDxfSettings::origin()
{
    QFETCH(QString, attribute);
    QFETCH(int, origin);
    ReaderCore cnc;
    cnc.loadItems("<value name=\"cnc-controller-dxf-options\" " + attribute + ">0</value>");
    // 5 is expected by no row, so both the missing attribute and the unreadable one must actively
    // write 0.
    cnc.dxf_origin = 5;
    cnc.dxf_options_init();
    QCOMPARE(cnc.dxf_origin, origin);
}

void TstZelCNCDxfSettings::layerRead_data()
{
    QTest::addColumn<QString>("attributes");
    QTest::addColumn<bool>("enable");
    QTest::addColumn<int>("tool");
    QTest::addColumn<bool>("toolIsInteger");
    QTest::addColumn<int>("priority");
    QTest::addColumn<bool>("doublePass");
    QTest::addColumn<bool>("direction");
    QTest::newRow("stored record")
        << "label=\"0\" enable=\"1\" tool=\"2\" priority=\"3\" "
           "technology=\"A) Plasma/Laser M71/M74\" k45-doublepass=\"1\" k45-direction=\"+\""
        << true << 2 << true << 3 << true << true;
    // Any whole number other than "1" can enable too, here -4. The switch texts are strict: "yes"
    // is no double pass, and the direction "1" is not "+", so both are false. The priority "p"
    // gives 0.
    QTest::newRow("enable any whole number")
        << "label=\"0\" enable=\"-4\" tool=\"150\" priority=\"p\" technology=\"A) Plasma/Laser "
           "M71/M74\" k45-doublepass=\"yes\" k45-direction=\"1\""
        << true << 150 << true << 0 << false << false;
    // A tool that does not read gives 0, which could also be a stored 0; toolIsInteger is what
    // tells the two apart. Priority and double pass are missing here and read as 0 and false.
    QTest::newRow("texts that do not read")
        << "label=\"0\" enable=\"on\" tool=\"t\" technology=\"A) Plasma/Laser M71/M74\" "
           "k45-direction=\"-\""
        << false << 0 << false << 0 << false << false;
}

// A layer item read back by the stored records' rules.
void TstZelCNCDxfSettings::layerRead()
{
    QFETCH(QString, attributes);
    ReaderCore cnc;
    cnc.loadItems("<text-value name=\"cnc-hpgl-layers-cfg-007\" " + attributes + ">-</text-value>");
    dxf_layer_cfg_t layer;
    // The only item is number 7. Asking for number 6 has to return false and not pick up the
    // nearest record.
    QVERIFY(!cnc.readDXFLayer(6, layer));
    bool toolIsInteger = false;
    QVERIFY(cnc.readDXFLayer(7, layer, &toolIsInteger));
    QCOMPARE(layer.label, QString("0"));
    QCOMPARE(layer.technology, QString("A) Plasma/Laser M71/M74"));
    // QTEST compares with the column of the given name in the current row, so these columns need
    // no QFETCH.
    QTEST(layer.enable, "enable");
    QTEST(layer.tool, "tool");
    QTEST(toolIsInteger, "toolIsInteger");
    QTEST(layer.priority, "priority");
    QTEST(layer.k45_doublepass, "doublePass");
    QTEST(layer.k45_direction, "direction");
    QCOMPARE(ZelCNC::dxfLayerItemName(7), QString("cnc-hpgl-layers-cfg-007"));
}

ZEL_TEST(TstZelCNCDxfSettings)
#include "tst_zelcnc_dxfsettings.moc"
