/*
 * Checks how a core object turns XML configuration items into settings. A test usually loads items
 * into a new core, sets some fields to telltale values, runs uisettings_init, tabscreen_init or
 * tab3dvisualisation_init, and compares the outcome. The telltale values show whether a reader
 * wrote a field, fell back to a default or left it alone. Results land in the core and also in
 * process-wide globals such as gp and pendant_widget_cfg, so init() resets those between tests.
 * Calls to the views go to a recorder swapped into the global neighbours, and default viewpoints
 * to a subclass of the core.
 */
#include "readerrig.h"

#include <machine/interface_state_t.h>
#include <machine/pendant_widget_cfg_t.h>
#include <machine/zelglobals.h>
#include <machine/zelguineighbours.h>
#include <machine/zelviewsbase.h>
#include <support/logcapture.h>
#include <support/zeltestregistry.h>

#include <QtTest>

namespace {

// The program views and the cursor as the interface readers call them, installed while it
// exists.
class ViewsRecorder : public ZelViewsBase
{
public:
    ViewsRecorder()
    {
        // Starts from a copy of the current neighbours and replaces only the views pointer, so the
        // other entries keep working. The setter returns the set it replaced, which the destructor
        // puts back; recorders must therefore end in the reverse order of their creation.
        ZelGuiNeighbours n = zelGuiNeighbours();
        n.views = this;
        m_previous = setZelGuiNeighbours(n);
    }
    ~ViewsRecorder() override { setZelGuiNeighbours(m_previous); }

    // Calls in the order they arrived, each as its name plus any argument, so one list comparison
    // checks order, count and values together.
    QStringList calls;
    void updateDisplay(KXmlItem *) override {}
    void render3d() override { calls << "render3d"; }
    void setLatheVisualisation(bool on) override
    {
        // A bool goes through the integer overload of arg, so the text ends in 1 or 0, as in
        // "setLatheVisualisation 1", and not in true or false.
        calls << QStringLiteral("setLatheVisualisation %1").arg(on);
    }
    void loadSTEPChuck(const QString &) override {}
    void setCursorHidden(bool hidden) override
    {
        calls << QStringLiteral("setCursorHidden %1").arg(hidden);
    }
    void resetRenderCounter() override { calls << "resetRenderCounter"; }
    bool hasModelView() const override { return true; }

private:
    ZelGuiNeighbours m_previous;
};

// The core object with the default viewpoint recorded.
class ViewpointCore : public ReaderCore
{
public:
    // Runs before the base destructors, so stopCoreThreads still gets a complete object whose
    // setDefaultViewpoint override is in place.
    ~ViewpointCore() override { stopCoreThreads(*this); }
    QStringList viewpoints;
    void setDefaultViewpoint(double a, double b, double c) override
    {
        // arg writes a double in its short form, so the angles 10, -20 and 30.5 become "10 -20
        // 30.5" with no trailing zeros.
        viewpoints << QStringLiteral("%1 %2 %3").arg(a).arg(b).arg(c);
    }
};

using Colour = std::array<float, 4>;

// Turns a raw array into a std::array, which compares element by element where raw arrays would
// decay to pointers. The parameter is a reference to exactly four floats, so an array of another
// length does not compile.
Colour colour(const float (&c)[4])
{
    return {{c[0], c[1], c[2], c[3]}};
}

} // namespace

// The interface, screen and 3D view readers.
class TstZelCNCUiSettings : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test finds these slots by name. It runs init() before each test function and again before
    // each data row, and a slot ending in _data supplies the rows for the function it is named
    // after.
    void init();
    void extCfgMissing();
    void extCfg();
    void tabSize_data();
    void tabSize();
    void tabs();
    void language_data();
    void language();
    void displayLinear_data();
    void displayLinear();
    void mdiWidget();
    void pendantView();
    void pendantStep_data();
    void pendantStep();
    void windowAndScreen();
    void cursor();
    void renderLimit_data();
    void renderLimit();
    void pathTuning_data();
    void pathTuning();
    void visualisation();
    void colours();
};

void TstZelCNCUiSettings::init()
{
    // These globals outlive a single core, so values left by one test would otherwise leak into
    // the next. is_xml_editable is not among them; tabs() sets it itself before relying on it.
    gp = interface_state_t();
    pendant_widget_cfg = pendant_widget_cfg_t();
    IsReloadStyle = false;
}

void TstZelCNCUiSettings::extCfgMissing()
{
    ReaderCore cnc;
    // Cleared first so that the 1s checked below can only come from the reader.
    cnc.show_systab = cnc.show_plctab = cnc.show_stattab = cnc.show_charttab = 0;
    // No items were loaded, so the reader has to create the item itself, with value 0, all four
    // sizes at 60 and the four tabs shown.
    cnc.uisettings_init();
    const KXmlItem *item = cnc.getItem("cnc-interface-ext-cfg");
    // QVERIFY leaves the test function on failure, which protects the dereferences of item that
    // follow.
    QVERIFY(item);
    QCOMPARE(item->Value, 0.0);
    for (const char *size : {"tabsize-x", "tabsize-y", "buttonsize-x", "buttonsize-y"})
        QCOMPARE(item->attribute(size), QString("60"));
    // Creating the item marks the registry as changed. Reading an item that is already there does
    // not, as extCfg() checks.
    QVERIFY(cnc.registry().variablesChanged());
    QCOMPARE(cnc.tab_width, 60);
    QCOMPARE(cnc.tab_height, 60);
    QCOMPARE(cnc.button_width, 60);
    QCOMPARE(cnc.button_height, 60);
    QCOMPARE(cnc.show_systab, 1);
    QCOMPARE(cnc.show_plctab, 1);
    QCOMPARE(cnc.show_stattab, 1);
    QCOMPARE(cnc.show_charttab, 1);

    for (const char *tab : {"systab", "plctab", "stattab", "charttab"})
        QCOMPARE(item->attribute(tab), QString("yes"));

    // The next load finds the item and reads the sizes and the shown tabs from it.
    cnc.show_systab = cnc.show_plctab = cnc.show_stattab = cnc.show_charttab = 0;
    cnc.uisettings_init();
    QCOMPARE(cnc.tab_width, 60);
    QCOMPARE(cnc.show_systab, 1);
    QCOMPARE(cnc.show_plctab, 1);
    QCOMPARE(cnc.show_stattab, 1);
    QCOMPARE(cnc.show_charttab, 1);
}

// An item that exists follows other rules than a missing one: a size that is absent or unreadable
// becomes 80, not 60, and a tab that is not named is hidden, not shown.
void TstZelCNCUiSettings::extCfg()
{
    ReaderCore cnc;
    cnc.loadItems("<value name=\"cnc-interface-ext-cfg\" tabsize-x=\"90\" tabsize-y=\"70\" "
                  "buttonsize-x=\"b\" support=\"yes\" tools-view-precision=\"p\" "
                  "tools-view-door=\"yes\" tools-view-lathe-shoulder=\"yes\" "
                  "tools-view-offsetc=\"Yes\" systab=\"yes\" charttab=\"no\">0</value>");
    // Differs from the expected 3, which shows that the unreadable "p" selects a default and does
    // not keep the earlier value.
    cnc.tools_view_precision = 5;
    cnc.uisettings_init();
    QCOMPARE(cnc.tab_width, 90);
    QCOMPARE(cnc.tab_height, 70);
    // buttonsize-x holds "b" and buttonsize-y is absent; both routes end at 80.
    QCOMPARE(cnc.button_width, 80);
    QCOMPARE(cnc.button_height, 80);
    QCOMPARE(cnc.tabs_config.tab_support, 1);
    QCOMPARE(cnc.tools_view_precision, 3);
    QCOMPARE(cnc.tools_view_door, 1);
    QCOMPARE(cnc.tools_view_lathe_shoulder, 1);
    // The attribute says "Yes" with a capital. The flags match "yes" exactly, so this one stays
    // off.
    QCOMPARE(cnc.tools_view_offsetc, 0);
    QCOMPARE(cnc.tools_view_diameter, 0);
    QCOMPARE(cnc.show_systab, 1);
    QCOMPARE(cnc.show_plctab, 0);
    QCOMPARE(cnc.show_stattab, 0);
    QCOMPARE(cnc.show_charttab, 0);
    QVERIFY(!cnc.registry().variablesChanged());
}

// Text that is not a number and empty text both give the fallback width of 80; only a readable
// number is used as it stands.
void TstZelCNCUiSettings::tabSize_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("width");
    QTest::newRow("abc") << "abc" << 80;
    QTest::newRow("empty") << "" << 80;
    QTest::newRow("120") << "120" << 120;
}

void TstZelCNCUiSettings::tabSize()
{
    QFETCH(QString, text);
    QFETCH(int, width);
    ReaderCore cnc;
    cnc.loadItems("<value name=\"cnc-interface-ext-cfg\" tabsize-x=\"" + text + "\">0</value>");
    cnc.uisettings_init();
    QCOMPARE(cnc.tab_width, width);
}

void TstZelCNCUiSettings::tabs()
{
    ReaderCore cnc;
    is_xml_editable = true;
    // A leftover colour, to show that a load without the tab item clears it to an empty string.
    cnc.tabs_config.tab_bg_color = "#123456";
    cnc.loadItems("<value name=\"tab-library\">2.5</value><value name=\"tab-flip\">1</value>"
                  "<value name=\"sensor-servo-alarm\" homing=\"1\">0</value>");
    cnc.uisettings_init();
    QVERIFY(!is_xml_editable);
    // Item values are rounded to the nearest whole number, so 2.5 becomes 3.
    QCOMPARE(cnc.tabs_config.tab_library, 3);
    QCOMPARE(cnc.tabs_config.tab_flip, 1);
    QCOMPARE(cnc.tabs_config.tab_bg_color, QString());
    // The homing flag takes "1" as on. The second core below starts with the flag at 1 and loads
    // "yes", which turns it off, so this attribute follows a different convention from the tab
    // flags.
    QCOMPARE(cnc.servo_alarm_homing, 1);

    // The tab item overwrites the numeric items.
    ReaderCore tabbed;
    tabbed.loadItems("<value name=\"tab-library\">1</value><value name=\"tab-editor\">1</value>"
                     "<value name=\"cnc-interface-tab-cfg\" reload-style=\"yes\" tools=\"yes\" "
                     "editor=\"Yes\" lefttab_stat=\"yes\" log=\"yes\" tabBgColor=\"#aabbcc\">"
                     "0</value><value name=\"sensor-servo-alarm\" homing=\"yes\">0</value>");
    tabbed.servo_alarm_homing = 1;
    tabbed.uisettings_init();
    QVERIFY(IsReloadStyle);
    // tab-library was loaded as 1, but the tab item has no such attribute, so the result is 0. The
    // editor tab ends at 0 as well, because "Yes" does not match "yes".
    QCOMPARE(tabbed.tabs_config.tab_library, 0);
    QCOMPARE(tabbed.tabs_config.tab_editor, 0);
    QCOMPARE(tabbed.tabs_config.tab_tools, 1);
    QCOMPARE(tabbed.tabs_config.lefttab_stat, 1);
    // The plain log attribute switches tab_log only; the left-hand flag stays 0.
    QCOMPARE(tabbed.tabs_config.lefttab_log, 0);
    QCOMPARE(tabbed.tabs_config.tab_log, 1);
    QCOMPARE(tabbed.tabs_config.tab_bg_color, QString("#aabbcc"));
    QCOMPARE(tabbed.servo_alarm_homing, 0);
}

// The text is trimmed, lowered and cut to two letters: "ENG" gives "en" and " De " gives "de".
// Empty text ends as "en", the value set before the load.
void TstZelCNCUiSettings::language_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("language");
    QTest::newRow("three letters") << "ENG" << "en";
    QTest::newRow("blanks and case") << " De " << "de";
    QTest::newRow("empty") << "" << "en";
}

void TstZelCNCUiSettings::language()
{
    QFETCH(QString, text);
    QFETCH(QString, language);
    ReaderCore cnc;
    cnc.loadItems("<text-value name=\"cnc-interface-language\">" + text + "</text-value>");
    cnc.xml_cfg.interface_language = "en";
    cnc.tabscreen_init();
    QCOMPARE(cnc.xml_cfg.interface_language, language);
}

void TstZelCNCUiSettings::displayLinear_data()
{
    QTest::addColumn<QString>("items");
    QTest::addColumn<double>("g8591");
    QTest::addColumn<int>("linear");
    // The variable is the inverse of the selector: selector 1 writes 0 and selector 0 writes 1.
    QTest::newRow("1") << "<value name=\"cnc-display-dimension-linear\">1</value>" << 0.0 << 1;
    QTest::newRow("0") << "<value name=\"cnc-display-dimension-linear\">0</value>" << 1.0 << 0;
    // Without the item the kept selector still sets the variable.
    QTest::newRow("missing") << "" << 0.0 << 1;
}

void TstZelCNCUiSettings::displayLinear()
{
    QFETCH(QString, items);
    QFETCH(double, g8591);
    QFETCH(int, linear);
    ReaderCore cnc;
    cnc.loadItems(items);
    cnc.display_dimension_linear = 1;
    // 7 is neither of the two possible results, so a reader that skipped the variable would be
    // noticed.
    cnc.setVariable(8591, 7);
    cnc.tabscreen_init();
    QCOMPARE(cnc.display_dimension_linear, linear);
    QCOMPARE(cnc.getFVariable(8591), g8591);
    // Through the seam, as the parser, the jogs and the CAM jobs ask it.
    QCOMPARE(static_cast<const ZelCNCBase &>(cnc).inchDisplay(), linear);
}

// Here an empty position and an unreadable width both keep the earlier 5, unlike the pendant
// sizes, where empty means the default. A flag that is absent is different again: close-on-enter
// is reset to false.
void TstZelCNCUiSettings::mdiWidget()
{
    ReaderCore cnc;
    cnc.mdi_pos_x = cnc.mdi_width = 5;
    cnc.mdi_close_on_enter = true;
    cnc.loadItems("<value name=\"mdi-widget-configuration\" pos-x=\"\" pos-y=\"20\" width=\"w\" "
                  "height=\"300\" center=\"yes\" virtual-keyboard=\"yes\">0</value>");
    cnc.tabscreen_init();
    QCOMPARE(cnc.mdi_pos_x, 5);
    QCOMPARE(cnc.mdi_pos_y, 20);
    QCOMPARE(cnc.mdi_width, 5);
    QCOMPARE(cnc.mdi_height, 300);
    QVERIFY(cnc.mdi_center);
    QVERIFY(cnc.mdi_virtual_keyboard);
    QVERIFY(!cnc.mdi_close_on_enter);
}

void TstZelCNCUiSettings::pendantView()
{
    ReaderCore cnc;
    pendant_widget_cfg.size_x = 1;
    pendant_widget_cfg.size_y = 2;
    cnc.loadItems("<value name=\"cnc-interface-pendant-view\" sizey=\"s\" inc-dec=\"1\" "
                  "axes=\"xyzc\" jog=\"xyab\">2.5</value>");
    cnc.tabscreen_init();
    QCOMPARE(cnc.pendant_view, 3);
    // An empty size stands for the default size, one that does not read keeps its value.
    QCOMPARE(pendant_widget_cfg.size_x, 310);
    QCOMPARE(pendant_widget_cfg.size_y, 2);
    QCOMPARE(pendant_widget_cfg.inc_dec, 1);
    // The three linear axes share one flag. "xyzc" sets it along with the flag for c, while the
    // jog text "xyab" has no z, so jog_xyz stays 0 although a and b are set.
    QCOMPARE(pendant_widget_cfg.axes_xyz, 1);
    QCOMPARE(pendant_widget_cfg.axes_a, 0);
    QCOMPARE(pendant_widget_cfg.axes_b, 0);
    QCOMPARE(pendant_widget_cfg.axes_c, 1);
    QCOMPARE(pendant_widget_cfg.jog_xyz, 0);
    QCOMPARE(pendant_widget_cfg.jog_a, 1);
    QCOMPARE(pendant_widget_cfg.jog_b, 1);
    QCOMPARE(pendant_widget_cfg.jog_c, 0);
}

void TstZelCNCUiSettings::pendantStep_data()
{
    QTest::addColumn<QString>("step");
    QTest::addColumn<int>("mask");
    // Each digit from 0 to 3 sets the bit of that number: "02" gives 1 + 4 = 5, and "3;1" gives 8
    // + 2 = 10 with the separator ignored. The digit 4 sets nothing.
    QTest::newRow("02") << "02" << 5;
    QTest::newRow("3;1") << "3;1" << 10;
    QTest::newRow("4") << "4" << 0;
}

void TstZelCNCUiSettings::pendantStep()
{
    QFETCH(QString, step);
    QFETCH(int, mask);
    ReaderCore cnc;
    cnc.loadItems("<value name=\"cnc-interface-pendant-view\" sizex=\"400\" step=\"" + step +
                  "\">0</value>");
    cnc.tabscreen_init();
    QCOMPARE(pendant_widget_cfg.step_mask, mask);
    QCOMPARE(pendant_widget_cfg.size_x, 400);
    QCOMPARE(pendant_widget_cfg.size_y, 520);
}

void TstZelCNCUiSettings::windowAndScreen()
{
    ReaderCore cnc;
    cnc.loadItems("<value name=\"cnc-window-show-maximized\" maximize=\"yes\">2</value>"
                  "<text-value name=\"cnc-interface-screen-geometry\" enabled=\"Yes\">"
                  "1280;800</text-value>"
                  "<text-value name=\"cnc-interface-screen-position\" enabled=\"yes\">"
                  "10;x</text-value>"
                  "<value name=\"cnc-interface-tabs-hide\">1</value>"
                  "<value name=\"cnc-interface-cfg\" lib-glview=\"yes\" select2d=\"yes\">0</value>"
                  "<value name=\"cnc-interface-2d-auto-scroll\">1.6</value>");
    cnc.xml_cfg.screen_x = 3;
    cnc.rotate2d = true;
    cnc.tabscreen_init();
    QCOMPARE(gp.fullScreenState, 1);
    QCOMPARE(gp.maximizedState, 1);
    // The size is stored even though the geometry does not count as enabled, so reading the
    // numbers and reading the flag are independent.
    QCOMPARE(cnc.xml_cfg.screen_width, 1280);
    QCOMPARE(cnc.xml_cfg.screen_height, 800);
    // This reader takes only "yes" as enabled.
    QVERIFY(!cnc.xml_cfg.screen_geometry_enabled);
    // "10;x" is taken as a pair or not at all: the unreadable second part also discards the 10,
    // and the earlier 3 remains. The enabled flag is still read.
    QCOMPARE(cnc.xml_cfg.screen_x, 3);
    QVERIFY(cnc.xml_cfg.screen_position_enabled);
    QCOMPARE(cnc.xml_cfg.tabs_hide, 1);
    QVERIFY(cnc.lib_glview);
    // Started as true; the loaded item has no attribute for it, so the load switches it off.
    QVERIFY(!cnc.rotate2d);
    QVERIFY(cnc.select2d);
    QVERIFY(!cnc.cad_enabled);
    QCOMPARE(cnc.auto_scroll_2d, 2);
}

void TstZelCNCUiSettings::cursor()
{
    // Declared before the cores and so destroyed after them, which keeps the recorder installed
    // for as long as they exist.
    ViewsRecorder views;
    ReaderCore hidden;
    hidden.loadItems("<value name=\"cnc-interface-cursor-hide\">1</value>");
    hidden.tabscreen_init();
    QCOMPARE(gp.cursorMode, 1);
    QCOMPARE(views.calls, QStringList{"setCursorHidden 1"});

    views.calls.clear();
    ReaderCore shown;
    shown.loadItems("<value name=\"cnc-interface-cursor-hide\">0</value>");
    shown.tabscreen_init();
    QCOMPARE(gp.cursorMode, 0);
    QCOMPARE(views.calls, QStringList{"setCursorHidden 0"});

    // Without the item the cursor is left alone.
    views.calls.clear();
    gp.cursorMode = 1;
    ReaderCore none;
    none.tabscreen_init();
    QCOMPARE(gp.cursorMode, 1);
    QVERIFY(views.calls.isEmpty());
}

// 20 is the lower bound as well as the fallback: 5 is raised to 20, 25 passes unchanged, and
// unreadable text or a missing item gives 20.
void TstZelCNCUiSettings::renderLimit_data()
{
    QTest::addColumn<QString>("items");
    QTest::addColumn<int>("limit");
    QTest::newRow("5") << "<value name=\"cnc-interface-3d-visualisation\" "
                          "render-time-limit=\"5\">0</value>"
                       << 20;
    QTest::newRow("25") << "<value name=\"cnc-interface-3d-visualisation\" "
                           "render-time-limit=\"25\">0</value>"
                        << 25;
    QTest::newRow("20") << "<value name=\"cnc-interface-3d-visualisation\" "
                           "render-time-limit=\"20\">0</value>"
                        << 20;
    QTest::newRow("not a number") << "<value name=\"cnc-interface-3d-visualisation\" "
                                     "render-time-limit=\"r\">0</value>"
                                  << 20;
    QTest::newRow("no item") << "" << 20;
}

void TstZelCNCUiSettings::renderLimit()
{
    QFETCH(QString, items);
    QFETCH(int, limit);
    ReaderCore cnc;
    cnc.loadItems(items);
    // Lies above the bound, so it would survive if the reader only raised small values and did not
    // write the default.
    cnc.render_time_limit = 99;
    cnc.tab3dvisualisation_init();
    QCOMPARE(cnc.render_time_limit, limit);
}

void TstZelCNCUiSettings::pathTuning_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<float>("tuning");
    // The value is held between 0.05 and 1, so 2 drops to 1 and 0 rises to 0.05. The f suffixes
    // are needed because a data value must have exactly the type of its column.
    QTest::newRow("2") << "2" << 1.0f;
    QTest::newRow("0") << "0" << 0.05f;
    QTest::newRow("0.5") << "0.5" << 0.5f;
}

void TstZelCNCUiSettings::pathTuning()
{
    QFETCH(QString, value);
    QFETCH(float, tuning);
    ReaderCore cnc;
    cnc.loadItems("<value name=\"cnc-interface-3d-path-tuning\">" + value + "</value>");
    cnc.tab3dvisualisation_init();
    QCOMPARE(cnc.view3dData.path_tuning, tuning);
}

void TstZelCNCUiSettings::visualisation()
{
    ViewsRecorder views;
    ViewpointCore cnc;
    cnc.loadItems("<value name=\"cnc-interface-3d-visualisation\" lathe=\"yes\" "
                  "disable-cursor=\"yes\" view1=\"10\" view2=\"-20\" view3=\"30.5\" "
                  "cursor-size-ratio=\"1.5\" zeros-size-ratio=\"z\">0</value>"
                  "<value name=\"cnc-interface-3d-show-dimension\">1</value>"
                  "<value name=\"cnc-interface-3d-show-extent\">0.6</value>"
                  "<value name=\"cnc-interface-touch-screen-config\" "
                  "sensitivity=\"0x10\">0</value>");
    // The item gives "z" for this ratio, which does not read, so the 2 has to survive the load.
    cnc.zeros_size_ratio = 2;
    cnc.disable_visualisation = true;
    cnc.tab3dvisualisation_init();
    // The lathe form reaches the 3D view when the core object's timer fires.
    QVERIFY(cnc.latheVisualisationTimer()->isActive());
    // Called directly in place of waiting for the timer, as the test runs no event loop here. That
    // is why the lathe call comes last in the recorded list.
    cnc.updateLatheVisualisation();
    QCOMPARE(views.calls, (QStringList{"resetRenderCounter", "render3d",
                                       "setLatheVisualisation 1"}));
    QCOMPARE(cnc.viewpoints, QStringList{"10 -20 30.5"});
    QVERIFY(!cnc.disable_visualisation);
    QVERIFY(cnc.disable_cursor);
    QCOMPARE(cnc.cursor_size_ratio, 1.5);
    QCOMPARE(cnc.zeros_size_ratio, 2.0);
    QCOMPARE(cnc.view3dData.show_dimension, 1);
    // Rounded from 0.6.
    QCOMPARE(cnc.view3dData.show_extent, 1);
    // The 0x prefix is honoured: "0x10" is read as hexadecimal and gives 16.
    QCOMPARE(cnc.touch_sensitivity, 16);

    // A viewpoint needs all three angles; without the item only the view is redrawn.
    views.calls.clear();
    ViewpointCore partial;
    partial.loadItems("<value name=\"cnc-interface-3d-visualisation\" view1=\"1\" view2=\"2\">"
                      "0</value>");
    partial.tab3dvisualisation_init();
    partial.updateLatheVisualisation();
    QVERIFY(partial.viewpoints.isEmpty());
    // A missing lathe attribute counts as off and is still passed on to the view, so an earlier
    // lathe form does not linger.
    QCOMPARE(views.calls.last(), QString("setLatheVisualisation 0"));
    views.calls.clear();
    ViewpointCore none;
    none.touch_sensitivity = 3;
    none.tab3dvisualisation_init();
    QCOMPARE(views.calls, (QStringList{"resetRenderCounter", "render3d"}));
    QCOMPARE(none.touch_sensitivity, 3);
}

void TstZelCNCUiSettings::colours()
{
    ReaderCore cnc;
    cnc.loadItems("<text-value name=\"cnc-interface-3d-color-current-pointer\">1;0;0.5"
                  "</text-value>"
                  "<text-value name=\"cnc-interface-3d-color-program-pointer\">1;x;;0.5"
                  "</text-value>"
                  "<text-value name=\"cnc-interface-3d-color-dimension\">0;0;1;1</text-value>");
    // The text items have filled the record as they were read (an unreadable part as 0); the
    // settings reader's own rules show from the values set here.
    const float start[4] = {0.1f, 0.2f, 0.3f, 0.4f};
    std::copy(start, start + 4, cnc.view3dData.current_pointer_color);
    std::copy(start, start + 4, cnc.view3dData.program_pointer_color);
    std::copy(start, start + 4, cnc.view3dData.dimension_color);
    cnc.tab3dvisualisation_init();
    // Three parts change nothing; a part that does not read keeps its component.
    QCOMPARE(colour(cnc.view3dData.current_pointer_color), (Colour{{0.1f, 0.2f, 0.3f, 0.4f}}));
    // An empty part still holds its place: in "1;x;;0.5" the 0.5 is the fourth component, not the
    // third. The comparison is exact, which works because the kept components are copies of the
    // same float literals.
    QCOMPARE(colour(cnc.view3dData.program_pointer_color), (Colour{{1, 0.2f, 0.3f, 0.5f}}));
    QCOMPARE(colour(cnc.view3dData.dimension_color), (Colour{{0, 0, 1, 1}}));
}

// The moc include below is needed because the Q_OBJECT class is defined in this source file and
// not in a header.
ZEL_TEST(TstZelCNCUiSettings)
#include "tst_zelcnc_uisettings.moc"
