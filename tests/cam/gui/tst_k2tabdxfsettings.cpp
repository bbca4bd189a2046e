// The drawing-import settings page on a real core object and the fixture profile: its controls,
// the read rules of the options item and of the import item's six attributes, a show that leaves
// the run-time settings alone, accept into the items and the run-time settings, accept while
// another page is shown, and the layer table read from and written back to the layer items.
#include "techrig.h"

#include <cam/gui/dxf_layer_show_t.h>
#include <cam/gui/k2tabdxfsettings.h>
#include <cam/gui/kdxftech.h>
#include <machine/dxf_config_t.h>
#include <screen/kombobox.h>
#include <screen/slabel.h>
#include <support/zeltestregistry.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QTabWidget>
#include <QtTest>

#include <functional>

namespace
{

// The two items that accept writes besides the layer items. Neither has to exist beforehand: with
// an empty profile, accept creates both.
const QString PageOptionsItem = QStringLiteral("cnc-controller-dxf-options");
const QString PageImportItem = QStringLiteral("cnc-interface-hpgl-import");

// The attributes are pasted into the XML as they stand, so the caller supplies the quotes. An
// empty array still gives an options item, one with only its name, which is a different case from
// a profile without the item.
QByteArray options(const QByteArray &attributes)
{
    return "<value name=\"cnc-controller-dxf-options\" " + attributes + ">0</value>";
}

// The index is padded to three digits, so 4 gives "cnc-hpgl-layers-cfg-004" and 199 stays "199".
QByteArray layerItem(int n, const QByteArray &attributes)
{
    return "<text-value name=\"cnc-hpgl-layers-cfg-" +
           QByteArray::number(n).rightJustified(3, '0') + "\" " + attributes + ">-</text-value>";
}

// The page's 17 switches in the order the options item stores them.
QList<QCheckBox *> switchBoxes(const K2TabDXFSettings &p)
{
    // The order matches the attribute list checked in withoutOptionsItem, from "dxf-layers" to
    // "dxf-router-v". The optimisation and hide boxes are left out because they start switched
    // off, while these start switched on.
    return {p.layersPriorityBox, p.knifeBox,         p.halfKnifeBox, p.creasingBox,
            p.vKnifeBox,         p.sKnifeBox,        p.kissKnifeBox, p.pocketBox,
            p.spindleMultiBox,   p.spindleSingleBox, p.penBox,       p.laserPointerBox,
            p.laserBox,          p.plasmaBox,        p.markingBox,   p.routerSBox,
            p.routerVBox};
}

// The run-time settings that the page writes, as one comparable text.
QString runTime(TestCore &c)
{
    QStringList s;
    // TechSwitches holds pointers to bool members of the core, so each flag is read through
    // c.*flag and added as 0 or 1.
    for (bool ZelCNC::*flag : TechSwitches)
        s << QString::number(c.*flag);
    // QString::number gives a double six significant digits, so a smaller difference between two
    // snapshots would not be noticed. A run-time setting that accept writes has to be listed here
    // to be covered by the before and after comparisons.
    s << QString::number(c.dxf_layers) << QString::number(c.hide_dxf_options)
      << QString::number(c.hpgl_scale) << QString::number(c.hpgl_offset_x)
      << QString::number(c.hpgl_offset_y) << c.dxf_header << c.dxf_footer
      << QString::number(c.dxf_tools) << QString::number(c.dxf_origin)
      << QString::number(c.merge_tolerance) << QString::number(c.dxf_tech_data.m_knife_up)
      << QString::number(c.dxf_tech_data.m_knife_down)
      << QString::number(dxf_config.spline_segment_length)
      << QString::number(dxf_config.ellipse_segments) << QString::number(dxf_config.spline_segments)
      << QString::number(dxf_config.ellipse_mode) << QString::number(dxf_config.contour_direction)
      << QString::number(dxf_config.path_optimisation);
    return s.join(' ');
}

// The page as a top-level window.
struct PageWindow {
    // The controls are built by the first show, and accept works only while the page is visible,
    // so a test needs a shown page before it touches either. The page takes no core as an
    // argument: create the TechRig first, which also makes the page go before the rig at the end
    // of the test.
    PageWindow()
    {
        page.resize(1200, 800);
        page.show();
    }
    K2TabDXFSettings page;
};

} // namespace

// Qt Test runs the private slots as test functions, apart from init and the slots ending in
// "_data", which prepare them. Each test builds its own rig from a profile text, shows the page,
// and then compares controls, stored attributes and run-time values around accept.
class TstK2TabDXFSettings : public QObject
{
    Q_OBJECT

private slots:
    // Called by Qt Test before every test function, and again before each data row.
    void init();
    void controls();
    void withoutOptionsItem();
    void showKeepsRunTime();
    void knifeUp();
    // Paired with splineSegments by name alone: Qt Test looks for the function's name with "_data"
    // added, so the two have to be renamed together.
    void splineSegments_data();
    void splineSegments();
    void splineSegmentSize();
    void mergeTolerance();
    void switchRules_data();
    void switchRules();
    void importAttributes();
    void acceptWhileHidden();
    void layerRow();
    void layerItemsRead();
    void layerToolOutsideRange();
};

void TstK2TabDXFSettings::init()
{
    // dxf_config is a global that outlives the rig, and the tests below change it, for example to
    // 77 ellipse segments. Without this reset the values of one test would reach the next. It runs
    // before the rig is built, so the profile load starts from the defaults.
    dxf_config = dxf_config_t();
}

void TstK2TabDXFSettings::controls()
{
    // The braces matter: with round ones this line would declare a function named rig instead of
    // building an object.
    TechRig rig{QByteArray()};
    K2TabDXFSettings page;
    // The order and the number of names both count. There are 20, which the technology combos in
    // layerRow and layerItemsRead rely on: 20 entries for a known technology, 21 when the stored
    // one is added.
    QCOMPARE(
        page.technologyNames,
        QStringList(
            {"Plasma M71/M74", "Plasma M3/M5", "Gas",        "Mill Cutting",   "Mill Engraving",
             "Mill Pocketing", "Knife",        "Half Knife", "Creasing Wheel", "Knife 180",
             "V-Knife",        "S-Knife",      "Kiss-Knife", "Router-S",       "Router-V",
             "Camera",         "Pen",          "Marker",     "Laser Pointer",  "Laser Cutting"}));
    // Nothing but the scroll area before the first show.
    QVERIFY(!page.dxfTech);
    page.resize(1000, 700);
    page.show();
    QVERIFY(page.dxfTech);
    QCOMPARE(page.dxfTech->size(), QSize(850, 300));
    QCOMPARE(page.clearLayersButton->size(), QSize(120, 32));
    QCOMPARE(page.clearLayersButton->text(), QString("ClearLayers"));
    // The scroll area has to fill the page after the show as well as after a later resize, hence
    // the second check at another size.
    QCOMPARE(page.scrollArea->geometry(), page.rect());
    page.resize(900, 640);
    QCOMPARE(page.scrollArea->geometry(), page.rect());
    // The minimums are also what the controls show when nothing is stored: 16, 8, 8 and 7 in
    // withoutOptionsItem.
    const std::pair<QSpinBox *, QPair<int, int>> ranges[] = {{page.ellipseSegmentsSpin, {16, 200}},
                                                             {page.splineSegmentsSpin, {8, 32}},
                                                             {page.knifeUpSpin, {8, 999}},
                                                             {page.knifeDownSpin, {7, 999}}};
    for (const auto &range : ranges) {
        QCOMPARE(range.first->minimum(), range.second.first);
        QCOMPARE(range.first->maximum(), range.second.second);
    }
    // Collects the entries in order, since settings are stored as an entry's index: "dxf-tools" 1
    // stands for "Colors" and "dxf-ellipse-mode" 0 for "lines".
    auto items = [](const KomboBox *box) {
        QStringList list;
        for (int i = 0; i < box->count(); ++i)
            list << box->itemText(i);
        return list;
    };
    QCOMPARE(items(page.toolsCombo), QStringList({"Layers", "Colors"}));
    QCOMPARE(items(page.ellipseModeCombo), QStringList({"lines", "arcs"}));
    QCOMPARE(items(page.contourDirectionCombo), QStringList({"Original", "CW", "CCW"}));
    QCOMPARE(items(page.originCombo), QStringList({"All Layers", "Selected Layers"}));
    QCOMPARE(page.headerEdit->width(), 300);
    QCOMPARE(page.toolsCombo->width(), 300);
    QCOMPARE(page.offsetXEdit->width(), 100);
    QCOMPARE(page.splineSizeEdit->width(), 100);
    QVERIFY(page.focusPolicy() == Qt::StrongFocus);
    // The button does nothing.
    page.clearLayersButton->click();

    // These defaults go straight into dxf_config and are not the first values of the controls:
    // here 32 ellipse segments and mode 1 (arcs), while an untouched page shows 16 and "lines".
    page.setDxfConfigDefault();
    QCOMPARE(dxf_config.ellipse_segments, 32);
    QCOMPARE(dxf_config.spline_segments, 32);
    QCOMPARE(dxf_config.ellipse_mode, 1);
    QCOMPARE(dxf_config.contour_direction, 0);
}

// Without an options item the controls start at their first values, switches on; the run-time
// settings stay as the profile load left them until accept, which writes every attribute in its
// order and takes the controls into the run-time settings.
void TstK2TabDXFSettings::withoutOptionsItem()
{
    TechRig rig{QByteArray()};
    TestCore &c = *rig.core;
    // Each of these four values differs from what the page will show: the knife box is on, the
    // tolerance becomes 0.005 and the segments are 16 and 8. A show that wrote them, or an accept
    // that left one out, would therefore be noticed.
    c.dxf_knife = false;
    c.merge_tolerance = 0.25;
    dxf_config.ellipse_segments = 77;
    dxf_config.spline_segments = 20;
    // Taken after the values above are set and before the page exists, so that any change made by
    // building or showing it appears in the comparison.
    const QString before = runTime(c);
    PageWindow window;
    K2TabDXFSettings &p = window.page;
    for (QCheckBox *box : switchBoxes(p))
        QVERIFY(box->isChecked());
    QVERIFY(!p.optimisationBox->isChecked());
    QVERIFY(!p.hideTabsBox->isChecked());
    QCOMPARE(p.ellipseSegmentsSpin->value(), 16);
    QCOMPARE(p.splineSegmentsSpin->value(), 8);
    QCOMPARE(p.ellipseModeCombo->currentText(), QString("lines"));
    QCOMPARE(p.contourDirectionCombo->currentText(), QString("Original"));
    QCOMPARE(p.knifeUpSpin->value(), 8);
    QCOMPARE(p.knifeDownSpin->value(), 7);
    QCOMPARE(runTime(c), before);
    // Showing the page must not create the item; only accept does.
    QVERIFY(!c.getItem(PageOptionsItem));

    p.accept();
    // The comparison is exact in names and order: "name", the 17 switches, then the other 11
    // settings. A new attribute has to be added here at the place where accept writes it.
    QCOMPARE(rig.attributeNames(PageOptionsItem), QStringList({"name",
                                                               "dxf-layers",
                                                               "dxf-knife",
                                                               "dxf-hknife",
                                                               "dxf-creasing",
                                                               "dxf-knife45",
                                                               "dxf-sknife",
                                                               "dxf-kissknife",
                                                               "dxf-pocket",
                                                               "dxf-spindle-multi",
                                                               "dxf-spindle-single",
                                                               "dxf-pen",
                                                               "dxf-laser-pointer",
                                                               "dxf-laser",
                                                               "dxf-plasma",
                                                               "dxf-marking",
                                                               "dxf-router-s",
                                                               "dxf-router-v",
                                                               "dxf-ellipse-mode",
                                                               "dxf-ellipse-segments",
                                                               "dxf-spline-segments",
                                                               "dxf-spline-segment-length",
                                                               "dxf-path-optimisation",
                                                               "dxf-contour-direction",
                                                               "dxf-origin",
                                                               "merge-tolerance",
                                                               "hide-dxf-options",
                                                               "M-knife-up",
                                                               "M-knife-down"}));
    QCOMPARE(c.getItem(PageOptionsItem)->Value, 0.0);
    // Switches are stored as "yes" or "no", combo boxes as the index of the entry and spin boxes
    // as their number.
    QCOMPARE(rig.attribute("dxf-knife", PageOptionsItem), QString("yes"));
    QCOMPARE(rig.attribute("dxf-path-optimisation", PageOptionsItem), QString("no"));
    QCOMPARE(rig.attribute("dxf-ellipse-mode", PageOptionsItem), QString("0"));
    QCOMPARE(rig.attribute("dxf-ellipse-segments", PageOptionsItem), QString("16"));
    QCOMPARE(rig.attribute("dxf-spline-segments", PageOptionsItem), QString("8"));
    QCOMPARE(rig.attribute("M-knife-down", PageOptionsItem), QString("7"));
    QVERIFY(c.dxf_knife);
    QCOMPARE(dxf_config.ellipse_segments, 16);
    QCOMPARE(dxf_config.spline_segments, 8);
    QCOMPARE(dxf_config.ellipse_mode, 0);
    // The same value that a cleared size field gives in splineSegmentSize; a stored text that is
    // no number leads to 0.001 instead.
    QCOMPARE(dxf_config.spline_segment_length, 0.01);
    // Accept replaces the 0.25 set above by the default and also puts that default into the field.
    QCOMPARE(c.merge_tolerance, 0.005);
    QCOMPARE(p.mergeToleranceEdit->text(), QString("0.005"));
    // Accept has to leave the registry marked as changed, as it has just added items.
    QVERIFY(c.registry().variablesChanged());
    // The page writes its six attributes of the shared item.
    QCOMPARE(rig.attributeNames(PageImportItem),
             QStringList({"name", "dxf-header", "dxf-footer", "offset-x", "offset-y", "scale",
                          "dxf-tools"}));
}

// A show, a later show and a hide leave the run-time settings and dxf_config as the profile load
// set them, though the page's read rules differ from the load's.
void TstK2TabDXFSettings::showKeepsRunTime()
{
    // "on" is the telling value: the profile load takes it as off, the page as on. The two segment
    // counts lie inside their spin boxes' ranges, so no clamping mixes into the result.
    TechRig rig(options("dxf-knife=\"on\" dxf-pen=\"no\" dxf-spline-segments=\"12\" "
                        "dxf-ellipse-segments=\"40\" dxf-origin=\"1\" merge-tolerance=\"0.02\" "
                        "hide-dxf-options=\"yes\"") +
                "<value name=\"cnc-interface-hpgl-import\" offset-x=\"4\" scale=\"2\" "
                "dxf-header=\"G21\">0</value>");
    TestCore &c = *rig.core;
    // The switches as the profile load reads them.
    c.dxf_options_init();
    const QString loaded = runTime(c);
    QVERIFY(!c.dxf_knife);
    {
        // The inner block ends the page's life before the reload further down, so that the final
        // comparison rests on the stored items alone.
        PageWindow window;
        K2TabDXFSettings &p = window.page;
        QVERIFY(p.knifeBox->isChecked());
        QVERIFY(!p.penBox->isChecked());
        QCOMPARE(p.originCombo->currentIndex(), 1);
        QCOMPARE(p.offsetXEdit->text(), QString("4"));
        // A second show reads the items again, and this must leave the run-time settings alone
        // just as the first one does.
        p.hide();
        p.show();
        QCOMPARE(runTime(c), loaded);
        p.accept();
        // Only here does the page's reading of "on" reach the core: the flag was false after the
        // load and is true after accept.
        QVERIFY(c.dxf_knife);
        QVERIFY(!c.dxf_pen);
        QCOMPARE(c.dxf_origin, 1);
        QCOMPARE(c.hpgl_offset_x, 4.0);
        QCOMPARE(c.hpgl_scale, 2.0);
        QCOMPARE(dxf_config.spline_segments, 12);
        QCOMPARE(dxf_config.ellipse_segments, 40);
    }
    // What the page wrote reads back the same at the next profile load.
    const QString accepted = runTime(c);
    // Accept stored "yes" for the knife in place of "on". The load and the page read "yes" alike,
    // so the reload gives the accepted state and the earlier disagreement is gone.
    c.dxfsettings_init();
    c.dxf_options_init();
    QCOMPARE(runTime(c), accepted);
}

void TstK2TabDXFSettings::knifeUp()
{
    // The stored 5 lies below the spin box's minimum of 8. The page shows 8, the core keeps 5
    // while the page is merely open, and accept then writes 8 to both the item and the core. A
    // layer's tool is treated differently, see layerToolOutsideRange.
    TechRig rig(options("M-knife-up=\"5\""));
    QCOMPARE(rig.core->dxf_tech_data.m_knife_up, 5);
    PageWindow window;
    QCOMPARE(window.page.knifeUpSpin->value(), 8);
    QCOMPARE(rig.core->dxf_tech_data.m_knife_up, 5);
    window.page.accept();
    QCOMPARE(rig.attribute("M-knife-up", PageOptionsItem), QString("8"));
    QCOMPARE(rig.core->dxf_tech_data.m_knife_up, 8);
}

void TstK2TabDXFSettings::splineSegments_data()
{
    // The column types have to be the very types named in QFETCH, or the fetch fails at run time.
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<int>("shown");
    // Values outside 8 to 32 end at the nearer limit: 4 becomes 8 and 40 becomes 32. Text that is
    // no number also ends at 8.
    QTest::newRow("fewer than eight") << QByteArray("4") << 8;
    QTest::newRow("in range") << QByteArray("20") << 20;
    QTest::newRow("above the range") << QByteArray("40") << 32;
    QTest::newRow("not a number") << QByteArray("many") << 8;
}

void TstK2TabDXFSettings::splineSegments()
{
    QFETCH(QByteArray, value);
    QFETCH(int, shown);
    TechRig rig(options("dxf-spline-segments=\"" + value + "\""));
    PageWindow window;
    QCOMPARE(window.page.splineSegmentsSpin->value(), shown);
    window.page.accept();
    // The shown value replaces the stored text even if the operator changed nothing: a profile
    // with "4" holds "8" after accept.
    QCOMPARE(rig.attribute("dxf-spline-segments", PageOptionsItem), QString::number(shown));
    QCOMPARE(dxf_config.spline_segments, shown);
}

void TstK2TabDXFSettings::splineSegmentSize()
{
    // A stored text that does not parse is replaced in the field by 0.001 at the show, so accept
    // finds a proper number and stores that.
    TechRig rig(options("dxf-spline-segment-length=\"abc\""));
    PageWindow window;
    K2TabDXFSettings &p = window.page;
    QCOMPARE(p.splineSizeEdit->text(), QString("0.001"));
    window.page.accept();
    QCOMPARE(dxf_config.spline_segment_length, 0.001);
    QCOMPARE(rig.attribute("dxf-spline-segment-length", PageOptionsItem), QString("0.001"));
    // The blanks around a typed number are dropped for the stored attribute as well as for the
    // run-time value.
    p.splineSizeEdit->setText(" 0.5 ");
    p.accept();
    QCOMPARE(dxf_config.spline_segment_length, 0.5);
    QCOMPARE(rig.attribute("dxf-spline-segment-length", PageOptionsItem), QString("0.5"));
    // An empty field is stored as an empty attribute, while the run-time length becomes 0.01 and
    // not the 0.001 used for unreadable stored text.
    p.splineSizeEdit->clear();
    p.accept();
    QCOMPARE(dxf_config.spline_segment_length, 0.01);
    QCOMPARE(rig.attribute("dxf-spline-segment-length", PageOptionsItem), QString());
}

void TstK2TabDXFSettings::mergeTolerance()
{
    // Unlike the segment size, an unreadable tolerance stays visible in the field as stored. The
    // profile load has already fallen back to 0.005 for the core.
    TechRig rig(options("merge-tolerance=\"abc\""));
    QCOMPARE(rig.core->merge_tolerance, 0.005);
    PageWindow window;
    K2TabDXFSettings &p = window.page;
    QCOMPARE(p.mergeToleranceEdit->text(), QString("abc"));
    // Moves the core away from 0.005, so that finding 0.005 after accept proves that accept set it
    // and not the load.
    rig.core->merge_tolerance = 0.3;
    p.accept();
    // The attribute receives the text the field held when accept began. The field is corrected to
    // 0.005 as well, but that correction does not reach the item in the same accept.
    QCOMPARE(rig.attribute("merge-tolerance", PageOptionsItem), QString("abc"));
    QCOMPARE(rig.core->merge_tolerance, 0.005);
    QCOMPARE(p.mergeToleranceEdit->text(), QString("0.005"));
    p.mergeToleranceEdit->setText("  0.02 ");
    p.accept();
    QCOMPARE(rig.attribute("merge-tolerance", PageOptionsItem), QString("0.02"));
    QCOMPARE(rig.core->merge_tolerance, 0.02);
}

using BoxOf = std::function<QCheckBox *(const K2TabDXFSettings &)>;
// Needed for BoxOf to serve as a data column. The macro has to stand outside any namespace and
// before the first addColumn or QFETCH that uses the type.
Q_DECLARE_METATYPE(BoxOf)

void TstK2TabDXFSettings::switchRules_data()
{
    QTest::addColumn<QByteArray>("attributes");
    QTest::addColumn<BoxOf>("box");
    QTest::addColumn<bool>("on");
    // The rows are built before any page exists, so they carry a function that picks the box later
    // instead of a pointer to it. The variables are declared as BoxOf because << takes the type of
    // its argument, and a bare lambda would not match the column.
    const BoxOf knife = [](const K2TabDXFSettings &p) { return p.knifeBox; };
    const BoxOf priority = [](const K2TabDXFSettings &p) { return p.layersPriorityBox; };
    const BoxOf optimisation = [](const K2TabDXFSettings &p) { return p.optimisationBox; };
    const BoxOf hide = [](const K2TabDXFSettings &p) { return p.hideTabsBox; };
    // The 17 switches count as on unless the text is "no", so "off", an empty text and a missing
    // attribute all give a checked box.
    QTest::newRow("switch yes") << QByteArray("dxf-knife=\"yes\"") << knife << true;
    QTest::newRow("switch other text") << QByteArray("dxf-knife=\"off\"") << knife << true;
    QTest::newRow("switch empty") << QByteArray("dxf-knife=\"\"") << knife << true;
    QTest::newRow("switch none") << QByteArray() << priority << true;
    QTest::newRow("switch no") << QByteArray("dxf-layers=\"no\"") << priority << false;
    // Optimisation and hiding follow the opposite rule: only the exact text "yes" switches them
    // on. "Yes", "1" and a missing attribute leave them off.
    QTest::newRow("optimisation yes")
        << QByteArray("dxf-path-optimisation=\"yes\"") << optimisation << true;
    QTest::newRow("optimisation Yes")
        << QByteArray("dxf-path-optimisation=\"Yes\"") << optimisation << false;
    QTest::newRow("optimisation none") << QByteArray() << optimisation << false;
    QTest::newRow("hide yes") << QByteArray("hide-dxf-options=\"yes\"") << hide << true;
    QTest::newRow("hide 1") << QByteArray("hide-dxf-options=\"1\"") << hide << false;
}

void TstK2TabDXFSettings::switchRules()
{
    QFETCH(QByteArray, attributes);
    QFETCH(BoxOf, box);
    QFETCH(bool, on);
    TechRig rig(options(attributes));
    PageWindow window;
    QCOMPARE(box(window.page)->isChecked(), on);
}

// The import item's attributes: shown when not empty; "dxf-tools" picks the combo entry, and
// accept writes the fields as typed and their collapsed or parsed values into the run-time
// settings.
void TstK2TabDXFSettings::importAttributes()
{
    // The header has surplus blanks, the footer is empty and "offset-y" is no number, so one
    // accept goes through collapsing, clearing and a failed parse.
    TechRig rig("<value name=\"cnc-interface-hpgl-import\" dxf-tools=\"1\" "
                "dxf-header=\"  G21   G90 \" dxf-footer=\"\" offset-x=\"2.5\" offset-y=\"y\" "
                "scale=\"1.5\">0</value>");
    TestCore &c = *rig.core;
    QCOMPARE(c.dxf_tools, 1);
    // Gives the footer a run-time value that the empty field must clear at accept; without it an
    // accept that skipped empty texts would go unnoticed.
    c.dxf_footer = "M30";
    PageWindow window;
    K2TabDXFSettings &p = window.page;
    QCOMPARE(p.toolsCombo->currentText(), QString("Colors"));
    QCOMPARE(p.headerEdit->text(), QString("  G21   G90 "));
    QCOMPARE(p.footerEdit->text(), QString());
    QCOMPARE(p.offsetYEdit->text(), QString("y"));
    // Set after the show, so the results below can come only from accept: offset y has to keep its
    // 7, while the scale goes from 1 to 1.5 and the tools from 0 to 1.
    c.hpgl_offset_y = 7;
    c.hpgl_scale = 1;
    c.dxf_tools = 0;
    p.accept();
    // The header is stored with all its blanks, whereas the run-time header has them collapsed to
    // "G21 G90".
    QCOMPARE(rig.attribute("dxf-header"), QString("  G21   G90 "));
    QCOMPARE(rig.attribute("offset-y"), QString("y"));
    QCOMPARE(rig.attribute("dxf-tools"), QString("1"));
    QCOMPARE(c.dxf_header, QString("G21 G90"));
    // An empty text field is a valid value and replaces "M30"; only a number that does not parse
    // keeps the old run-time value.
    QCOMPARE(c.dxf_footer, QString());
    QCOMPARE(c.hpgl_offset_x, 2.5);
    // A field that does not parse leaves its run-time value.
    QCOMPARE(c.hpgl_offset_y, 7.0);
    QCOMPARE(c.hpgl_scale, 1.5);
    QCOMPARE(c.dxf_tools, 1);
}

// With another page of the settings shown, accept writes nothing and changes nothing.
void TstK2TabDXFSettings::acceptWhileHidden()
{
    TechRig rig(layerItem(0, "label=\"a\" tool=\"1\" technology=\"Pen\""));
    TestCore &c = *rig.core;
    QTabWidget tabs;
    // The tab widget takes ownership of both pages through addTab, so neither is deleted here.
    auto *page = new K2TabDXFSettings;
    tabs.addTab(page, "DXF import settings");
    auto *other = new QWidget;
    tabs.addTab(other, "other");
    tabs.resize(1200, 800);
    // The first page added is the current one, so this shows the settings page and builds its
    // controls. The edits below would otherwise reach for controls that do not exist yet.
    tabs.show();
    QVERIFY(page->isVisible());
    tabs.setCurrentWidget(other);
    QVERIFY(!page->isVisible());
    // Edits one control of each kind while the page is hidden: a switch, a text field and a layer
    // row. The priority is changed in the core itself, so that an accept which rebuilt the table
    // from the items would lose the 4.
    page->knifeBox->setChecked(false);
    page->mergeToleranceEdit->setText("0.5");
    page->layerRows.at(0)->tool_spin->setValue(9);
    c.dxf_layer_table[0].priority = 4;
    const QString before = runTime(c);
    page->accept();
    QVERIFY(!c.getItem(PageOptionsItem));
    QVERIFY(!c.getItem(PageImportItem));
    QCOMPARE(runTime(c), before);
    QCOMPARE(c.dxf_layer_table.size(), 1);
    // The 9 in the row's spin box must reach neither the table nor the stored item; both still
    // hold 1.
    QCOMPARE(c.dxf_layer_table.at(0).tool, 1);
    QCOMPARE(c.dxf_layer_table.at(0).priority, 4);
    QCOMPARE(rig.attribute("tool", "cnc-hpgl-layers-cfg-000"), QString("1"));
}

// A stored layer gives a row whose technology, not among the page's names, is offered as an
// entry of its own; accept writes the item back with the edited tool and the record's other
// values.
void TstK2TabDXFSettings::layerRow()
{
    TechRig rig(layerItem(0, "label=\"0\" enable=\"1\" tool=\"2\" priority=\"3\" "
                             "technology=\"A) Plasma/Laser M71/M74\" k45-doublepass=\"0\" "
                             "k45-direction=\"+\""));
    TestCore &c = *rig.core;
    PageWindow window;
    K2TabDXFSettings &p = window.page;
    QCOMPARE(p.layerRows.size(), 1);
    // The row belongs to the page. After the second show below, the test takes the row from
    // layerRows again, because that show reads the items anew; a row pointer should not be kept
    // across a show.
    const dxf_layer_show_t *row = p.layerRows.at(0);
    QCOMPARE(row->name_label->text(), QString("0"));
    QCOMPARE(row->tool_spin->value(), 2);
    QCOMPARE(row->tool_spin->minimum(), 0);
    QCOMPARE(row->tool_spin->maximum(), 99);
    // The 20 names of the page plus the stored one, which would otherwise have no entry to select
    // and could not be written back.
    QCOMPARE(row->technology_combo->count(), 21);
    QCOMPARE(row->technology_combo->currentText(), QString("A) Plasma/Laser M71/M74"));
    QCOMPARE(row->technology_combo->width(), 200);
    QVERIFY(row->name_label->minimumWidth() >= 150);
    QCOMPARE(c.dxf_layer_table.size(), 1);
    QVERIFY(c.dxf_layer_table.at(0).enable);
    QCOMPARE(c.dxf_layer_table.at(0).priority, 3);
    // The "+" is read as true, and accept has to turn it back into "+" further down.
    QVERIFY(c.dxf_layer_table.at(0).k45_direction);

    row->tool_spin->setValue(6);
    p.accept();
    const QString item = "cnc-hpgl-layers-cfg-000";
    // The whole record is written, not just the edited tool, so enable, priority and both k45
    // values have to survive the trip through the page.
    QCOMPARE(rig.attributeNames(item),
             QStringList({"name", "label", "enable", "tool", "priority", "technology",
                          "k45-doublepass", "k45-direction"}));
    QCOMPARE(rig.attribute("label", item), QString("0"));
    QCOMPARE(rig.attribute("tool", item), QString("6"));
    QCOMPARE(rig.attribute("technology", item), QString("A) Plasma/Laser M71/M74"));
    QCOMPARE(rig.attribute("enable", item), QString("1"));
    QCOMPARE(rig.attribute("priority", item), QString("3"));
    QCOMPARE(rig.attribute("k45-direction", item), QString("+"));
    QCOMPARE(rig.attribute("k45-doublepass", item), QString("0"));

    // The next show reads the written item back.
    p.hide();
    p.show();
    // Still one row: the second show replaces the rows instead of adding to them.
    QCOMPARE(p.layerRows.size(), 1);
    QCOMPARE(p.layerRows.at(0)->tool_spin->value(), 6);
    p.layerRows.at(0)->technology_combo->setCurrentText("Knife");
    p.accept();
    QCOMPARE(rig.attribute("technology", item), QString("Knife"));
}

// Items of one name give one row, from the lower index; an item without a name or with a tool
// that is no whole number gives none, and items past 199 are never read. The unused items
// "cnc-controller-dxf-layers-000" to "-199" go at each rebuild.
void TstK2TabDXFSettings::layerItemsRead()
{
    // Of these seven layer items three give a row: 000 as "a", 004 as "c" and 199 as "z". Item 001
    // repeats a name, 002 has none, 003 has "x" as its tool and 200 lies past the last index read.
    TechRig rig(layerItem(0, "label=\"a\" tool=\"1\" technology=\"Pen\"") +
                layerItem(1, "label=\"a\" tool=\"7\" technology=\"Knife\"") +
                layerItem(2, "tool=\"3\" technology=\"Pen\"") +
                layerItem(3, "label=\"b\" tool=\"x\" technology=\"Pen\"") +
                layerItem(4, "label=\"c\" tool=\"4\"") +
                layerItem(199, "label=\"z\" tool=\"2\" technology=\"Gas\"") +
                layerItem(200, "label=\"beyond\" tool=\"1\" technology=\"Gas\"") +
                "<text-value name=\"cnc-controller-dxf-layers-000\">-</text-value>"
                "<text-value name=\"cnc-controller-dxf-layers-199\">-</text-value>"
                "<text-value name=\"cnc-controller-dxf-layers-200\">-</text-value>");
    TestCore &c = *rig.core;
    c.dxf_layer_table.clear();
    // A record that no item stores. The show must drop it, which is why the table holds exactly
    // three records afterwards.
    c.setDXFLayer("stale", 1, "Pen");
    PageWindow window;
    K2TabDXFSettings &p = window.page;
    QStringList labels;
    // qAsConst keeps the range-based loop from detaching a copy of the Qt container.
    for (const dxf_layer_show_t *row : qAsConst(p.layerRows))
        labels << row->name_label->text();
    QCOMPARE(labels, QStringList({"a", "c", "z"}));
    QCOMPARE(p.layerRows.at(0)->tool_spin->value(), 1);
    QCOMPARE(p.layerRows.at(0)->technology_combo->currentText(), QString("Pen"));
    QCOMPARE(p.layerRows.at(0)->technology_combo->count(), 20);
    // No technology stored: no entry is current, and none is kept.
    QCOMPARE(p.layerRows.at(1)->technology_combo->currentText(), QString());
    QCOMPARE(c.dxf_layer_table.size(), 3);
    QCOMPARE(c.dxf_layer_table.at(0).label, QString("a"));
    QVERIFY(!c.getItem("cnc-controller-dxf-layers-000"));
    QVERIFY(!c.getItem("cnc-controller-dxf-layers-199"));
    QVERIFY(c.getItem("cnc-controller-dxf-layers-200"));

    p.accept();
    // Accept numbers the records without gaps, so "c" moves from 004 to 001 and "z" from 199 to
    // 002. The items behind the last record are removed, and with them the unreadable layer "b" in
    // 003.
    QCOMPARE(rig.attribute("label", "cnc-hpgl-layers-cfg-001"), QString("c"));
    QCOMPARE(rig.attribute("label", "cnc-hpgl-layers-cfg-002"), QString("z"));
    QCOMPARE(rig.attribute("technology", "cnc-hpgl-layers-cfg-002"), QString("Gas"));
    QVERIFY(!c.getItem("cnc-hpgl-layers-cfg-003"));
    QVERIFY(!c.getItem("cnc-hpgl-layers-cfg-199"));
}

// A stored tool outside the spin box's range is shown clamped but written back as stored until
// the operator edits the row.
void TstK2TabDXFSettings::layerToolOutsideRange()
{
    TechRig rig(layerItem(0, "label=\"big\" tool=\"150\" technology=\"Router-S\""));
    PageWindow window;
    K2TabDXFSettings &p = window.page;
    // The spin box ends at 99, so the number on the page differs from the stored 150. An accept
    // without an edit must not turn this clamped number into the layer's tool.
    QCOMPARE(p.layerRows.at(0)->tool_spin->value(), 99);
    p.accept();
    QCOMPARE(rig.attribute("tool", "cnc-hpgl-layers-cfg-000"), QString("150"));
    QCOMPARE(rig.core->dxf_layer_table.at(0).tool, 150);
    // The new value has to differ from the shown 99, since a spin box signals nothing when its
    // value stays the same.
    p.layerRows.at(0)->tool_spin->setValue(5);
    p.accept();
    QCOMPARE(rig.attribute("tool", "cnc-hpgl-layers-cfg-000"), QString("5"));
}

// The generated moc code is included below because the Q_OBJECT class is declared in this source
// file and not in a header; it has to come after the class.
ZEL_TEST(TstK2TabDXFSettings)
#include "tst_k2tabdxfsettings.moc"
