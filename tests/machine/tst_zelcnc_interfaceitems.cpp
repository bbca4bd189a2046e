/*
 * Checks what single named items do to the core object when they pass through readCfgValue with a
 * number and optional attributes. The apply helpers build the item, hand it over and return the
 * reader's answer; the tests then compare members, attributes written back or log lines. That
 * answer is not a sign of success, since several items take effect and still return false. Some
 * tests replace process-wide state, such as the helper factories, the theme, the style file or gp,
 * and put it back at their end so that later tests start from the usual values.
 */
#include "quietviews.h"

#include <core/kglobal.h>
#include <machine/interface_state_t.h>
#include <machine/zelcnc.h>
#include <machine/zelglobals.h>
#include <machine/zelguineighbours.h>
#include <machine/zelhelperfactories.h>
#include <machine/zelviewsbase.h>
#include <support/itemattributes.h>
#include <support/logcapture.h>
#include <support/zeltestregistry.h>

#include <QtTest>

// The numeric items of the interface, the screens and the displays, applied through
// readCfgValue; the connections made through an installed factory, the display binding through
// installed views.
class TstZelCNCInterfaceItems : public QObject
{
    Q_OBJECT

private slots:
    void popupMessagesFlag();
    void extCfg_data();
    void extCfg();
    void style_data();
    void style();
    void handlerLists();
    void latheConfig();
    void connectionItemsAccumulate();
    void connectionWithoutFactory();
    void displayBinding();
    void interfaceCases_data();
    void interfaceCases();
    void tabCfgFlags();
    void tabRests();
    void displayDimensions();
    void rowColumnNesting_data();
    void rowColumnNesting();
};

namespace
{

// Takes the caller's own item, for tests that read what the reader leaves in it, such as DisplayID
// or rewritten attributes, or that apply the same item twice.
bool apply(ZelCNC &cnc, KXmlItem &item, double value)
{
    return cnc.readCfgValue(&item, value);
}

// The item lives only for this call, so this form suits tests that look at the core object alone.
// Attributes are given as key=value texts, such as "theme=Dark", and follow the name.
bool apply(ZelCNC &cnc, const QString &name, double value, const QStringList &attributes = {})
{
    KXmlItem item;
    setItemAttributes(item, QStringList{QStringLiteral("name=") + name} + attributes);
    return cnc.readCfgValue(&item, value);
}

// A connection that counts itself while it lives.
class CountedConnection : public ZelConnectionItemBase
{
public:
    // The log is borrowed and written again in the destructor, so it has to outlive each
    // connection made with it.
    explicit CountedConnection(QStringList *log, const QString &name) : m_log(log), m_name(name)
    {
        *m_log << "made " + name;
    }
    ~CountedConnection() override { *m_log << "deleted " + m_name; }
    void update(double) override {}

private:
    QStringList *m_log;
    QString m_name;
};

} // namespace

void TstZelCNCInterfaceItems::popupMessagesFlag()
{
    ZelCNC cnc;
    LogCapture log;
    // The flag is set and the item still ends as an unknown name.
    QVERIFY(!apply(cnc, "cnc-interface-show-popup-messages", 1));
    QVERIFY(cnc.ShowPopupMessages);
    QVERIFY(log.lines().contains("cnc-interface-show-popup-messages:::ShowPopupMessages=1"));
    QVERIFY(log.contains("(**)unknown item name:"));
    // 0.4 turns the flag off, so the value is brought to a whole number first and not merely
    // tested for being non-zero.
    QVERIFY(!apply(cnc, "cnc-interface-show-popup-messages", 0.4));
    QVERIFY(!cnc.ShowPopupMessages);
    QVERIFY(log.lines().contains("cnc-interface-show-popup-messages:::ShowPopupMessages=0"));
}

void TstZelCNCInterfaceItems::extCfg_data()
{
    QTest::addColumn<QStringList>("attributes");
    // Tab x, y, button x, y, precision, PLC, system, statistics, chart tabs, support tab.
    QTest::addColumn<QVector<int>>("expected");
    // Without attributes: 80 by 80, 3 decimals, the four extra tabs hidden.
    QTest::newRow("no attributes")
        << QStringList{} << QVector<int>{80, 80, 80, 80, 3, 0, 0, 0, 0, 0};
    // Two attributes are there to be refused: the size "wide" does not read and gives the default
    // 80, and "Yes" leaves the system tab hidden because only "yes" shows a tab.
    QTest::newRow("all attributes") << QStringList{"tabsize-x=100",
                                                   "tabsize-y=wide",
                                                   "buttonsize-x=64",
                                                   "buttonsize-y=48",
                                                   "tools-view-precision=4",
                                                   "plctab=yes",
                                                   "systab=Yes",
                                                   "stattab=yes",
                                                   "charttab=no",
                                                   "support=yes"}
                                    << QVector<int>{100, 80, 64, 48, 4, 1, 0, 1, 0, 1};
}

void TstZelCNCInterfaceItems::extCfg()
{
    QFETCH(QStringList, attributes);
    QFETCH(QVector<int>, expected);
    ZelCNC cnc;
    // The sizes and the precision start away from their defaults, and the PLC and support tabs
    // start shown. The row without attributes therefore proves that a missing attribute resets its
    // member and does not keep it.
    cnc.tab_size_x = cnc.tab_size_y = cnc.button_size_x = cnc.button_size_y = 10;
    cnc.tools_view_precision = 1;
    cnc.tabs_config.tab_support = 1;
    QCOMPARE(cnc.plc_tab_shown, 1);
    // The value is not used.
    QVERIFY(apply(cnc, "cnc-interface-ext-cfg", 5, attributes));
    const QVector<int> got{cnc.tab_size_x,           cnc.tab_size_y,
                           cnc.button_size_x,        cnc.button_size_y,
                           cnc.tools_view_precision, cnc.plc_tab_shown,
                           cnc.sys_tab_shown,        cnc.stat_tab_shown,
                           cnc.chart_tab_shown,      cnc.tabs_config.tab_support};
    QCOMPARE(got, expected);
}

// The style "nar" overrides the theme, but only in lower case. Other styles get ".style" appended
// and themes get a slash, so a missing theme leaves just "/". A missing style gives an empty file
// name, not a bare ".style".
void TstZelCNCInterfaceItems::style_data()
{
    QTest::addColumn<QStringList>("attributes");
    QTest::addColumn<QString>("theme");
    QTest::addColumn<QString>("styleFile");
    QTest::addColumn<int>("nar");
    QTest::newRow("nar whatever the theme") << QStringList{"style=nar", "theme=Dark"} << "Narcut/"
                                            << "nar.style" << 1;
    QTest::newRow("empty style with a theme") << QStringList{"theme=Dark"} << "Dark/"
                                              << "" << 0;
    QTest::newRow("style without a theme") << QStringList{"style=big"} << "/"
                                           << "big.style" << 0;
    QTest::newRow("Nar is another style") << QStringList{"style=Nar", "theme=Blue"} << "Blue/"
                                          << "Nar.style" << 0;
}

void TstZelCNCInterfaceItems::style()
{
    QFETCH(QStringList, attributes);
    QFETCH(QString, theme);
    QFETCH(QString, styleFile);
    QFETCH(int, nar);
    ZelCNC cnc;
    // Starts at the opposite of the expected value, so the reader has to write the member in the
    // rows that expect 0 as well as in the one that expects 1.
    cnc.nar_style_active = 1 - nar;
    // Both are global and outlive this core object, so they are saved before the item changes them
    // and restored at the end.
    const QString keptStyle = kglobal.styleFile;
    const QString keptTheme = HMITheme;
    QVERIFY(!apply(cnc, "cnc-interface-cfg", 1, attributes));
    QCOMPARE(HMITheme, theme);
    QCOMPARE(kglobal.styleFile, styleFile);
    QCOMPARE(cnc.nar_style_active, nar);
    kglobal.styleFile = keptStyle;
    HMITheme = keptTheme;
}

void TstZelCNCInterfaceItems::handlerLists()
{
    ZelCNC cnc;
    cnc.stop_handlers = QStringList{"old"};
    cnc.init_handlers = QStringList{"old"};
    // Empty parts are dropped, so ";a;;b;" gives a and b. The missing stop attribute empties its
    // list, and init replaces "old" without appending to it.
    QVERIFY(!apply(cnc, "cnc-handler-cfg", 1, {"start=;a;;b;", "init=boot"}));
    QCOMPARE(cnc.start_handlers, (QStringList{"a", "b"}));
    QCOMPARE(cnc.stop_handlers, QStringList());
    QCOMPARE(cnc.init_handlers, QStringList{"boot"});
}

void TstZelCNCInterfaceItems::latheConfig()
{
    ZelCNC cnc;
    QVERIFY(apply(cnc, "cnc-lathe-config", 0, {"x-diameter=yes", "t-format=2"}));
    QVERIFY(cnc.lathe_x_diameter);
    QCOMPARE(cnc.lathe_t_format, 2);
    // A format that is not a number keeps the format; the flag wants "yes".
    QVERIFY(apply(cnc, "cnc-lathe-config", 0, {"x-diameter=Yes", "t-format=two"}));
    // The flag was set by the call above, so this shows that "Yes" clears it and does not just
    // fail to set it.
    QVERIFY(!cnc.lathe_x_diameter);
    QCOMPARE(cnc.lathe_t_format, 2);
}

void TstZelCNCInterfaceItems::connectionItemsAccumulate()
{
    // Declared outside the inner block because the connections write to it as they are deleted,
    // which happens when the core object ends.
    QStringList log;
    // Starts from a copy of the installed factories, so only the connection maker is replaced and
    // the others keep working.
    ZelHelperFactories factories = zelHelperFactories();
    factories.connectionItem = [&log](ZelCNC *, KXmlItem *item) -> ZelConnectionItemBase * {
        return new CountedConnection(&log, item->attribute("name"));
    };
    // Installing returns the set that was active before; it is kept because the new factory refers
    // to the local log and must not stay installed after this test.
    const ZelHelperFactories previous = setZelHelperFactories(factories);
    {
        // The inner block ends the core object before the deletions are counted below.
        ZelCNC cnc;
        KXmlItem item;
        setItemAttributes(item, {"name=cnc-connection-item-3"});
        // Each change adds one more connection; none is replaced.
        QVERIFY(!apply(cnc, item, 1));
        QVERIFY(!apply(cnc, item, 2));
        QCOMPARE(cnc.connection_items.size(), size_t(2));
        QCOMPARE(log, (QStringList{"made cnc-connection-item-3", "made cnc-connection-item-3"}));
    }
    // The core object owns them.
    QCOMPARE(log.count("deleted cnc-connection-item-3"), 2);
    setZelHelperFactories(previous);
}

void TstZelCNCInterfaceItems::connectionWithoutFactory()
{
    ZelHelperFactories factories = zelHelperFactories();
    // With no factory the item must add nothing to the list, not even a null entry, and must log
    // the item's name.
    factories.connectionItem = nullptr;
    const ZelHelperFactories previous = setZelHelperFactories(factories);
    ZelCNC cnc;
    LogCapture log;
    QVERIFY(!apply(cnc, "cnc-connection-item-1", 1));
    QVERIFY(cnc.connection_items.empty());
    QVERIFY(log.contains("ZelConnectionItem: no connection made for \"cnc-connection-item-1\""));
    setZelHelperFactories(previous);
}

void TstZelCNCInterfaceItems::displayBinding()
{
    ZelCNC cnc;
    KXmlItem position;
    setItemAttributes(position, {"name=display-work-pos-axis-2"});
    QVERIFY(!apply(cnc, position, 1));
    // The binding is stored in the item itself, so the item is kept here and not built by the
    // helper. The trailing axis number 2 shows up at the end of 40002, as the 7 does in 20007
    // below.
    QCOMPARE(position.DisplayID, 40002);
    // Every "display-" goes, not only the first.
    KXmlItem variable;
    // With both "display-" parts removed the name reads cnc-gvariable-7; removing only the first
    // would leave cnc-display-gvariable-7.
    setItemAttributes(variable, {"name=display-cnc-display-gvariable-7"});
    QVERIFY(!apply(cnc, variable, 1));
    QCOMPARE(variable.DisplayID, 20007);
    // The period is no binding.
    QVERIFY(apply(cnc, "display-response-period", 250.4));
    QCOMPARE(cnc.display_response_period, 250);
}

void TstZelCNCInterfaceItems::interfaceCases_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("member");
    QTest::addColumn<double>("expected");
    // The values show how each member stores its number. Flags such as no_tabbar turn 2 into 1,
    // the pendant view keeps 2 as it is, and the icon size rounds 47.5 up to 48.
    QTest::newRow("no tab bar") << "cnc-interface-no-tabbar" << 2.0 << "no_tabbar" << 1.0;
    QTest::newRow("tab icon size")
        << "cnc-interface-tab-icon-size" << 47.5 << "tab_icon_size" << 48.0;
    QTest::newRow("pendant view") << "cnc-interface-pendant-view" << 2.0 << "pendant_view" << 2.0;
    QTest::newRow("pendant view reinit")
        << "cnc-interface-pendant-view-reinit" << 3.0 << "pendant_view_reinit" << 3.0;
    QTest::newRow("tabs hide") << "cnc-interface-tabs-hide" << 5.0 << "tabs_hide" << 5.0;
    QTest::newRow("touch screen") << "cnc-interface-touch-screen" << 0.0 << "touch_screen" << 0.0;
    QTest::newRow("2d auto scroll")
        << "cnc-interface-2d-auto-scroll-on" << 1.0 << "auto_scroll_2d" << 1.0;
    QTest::newRow("3d show extent")
        << "cnc-interface-3d-show-extent" << 1.0 << "view3d_show_extent" << 1.0;
    QTest::newRow("3d show dimension")
        << "cnc-interface-3d-show-dimension" << 1.0 << "view3d_show_dimension" << 1.0;
    QTest::newRow("3d path tuning")
        << "cnc-interface-3d-path-tuning" << 0.25 << "view3d_path_tuning" << 0.25;
    // An unknown 3d key still returns true, but its 0.25 must not reach the path tuning, which
    // reads 1.0.
    QTest::newRow("3d other key") << "cnc-interface-3d-colour" << 0.25 << "view3d_path_tuning"
                                  << 1.0;
    QTest::newRow("disable keyboard") << "cnc-disable-keyboard" << 3.0 << "disable_keyboard" << 1.0;
    QTest::newRow("mouse pointer") << "cnc-mouse-pointer" << 2.0 << "gp" << 2.0;
}

void TstZelCNCInterfaceItems::interfaceCases()
{
    QFETCH(QString, name);
    QFETCH(double, value);
    QFETCH(QString, member);
    QFETCH(double, expected);
    ZelCNC cnc;
    // gp is global, so it is reset before the item is applied and again at the end; otherwise the
    // cursor mode of one row would carry over to the next.
    gp = interface_state_t();
    QVERIFY(apply(cnc, name, value));
    // The members are read after the item was applied and looked up by the row's text. A name that
    // is not in this table gives 0.0, so the member column has to match a key exactly, above all
    // in a row that expects 0.
    const QHash<QString, double> members{{"no_tabbar", cnc.no_tabbar},
                                         {"tab_icon_size", cnc.tab_icon_size},
                                         {"pendant_view", cnc.pendant_view},
                                         {"pendant_view_reinit", cnc.pendant_view_reinit},
                                         {"tabs_hide", cnc.xml_cfg.tabs_hide},
                                         {"touch_screen", cnc.touch_screen},
                                         {"auto_scroll_2d", cnc.auto_scroll_2d},
                                         {"view3d_show_extent", cnc.view3d_show_extent},
                                         {"view3d_show_dimension", cnc.view3d_show_dimension},
                                         {"view3d_path_tuning", cnc.view3d_path_tuning},
                                         {"disable_keyboard", cnc.xml_cfg.disable_keyboard},
                                         {"gp", gp.cursorMode}};
    QCOMPARE(members.value(member), expected);
    gp = interface_state_t();
}

void TstZelCNCInterfaceItems::tabCfgFlags()
{
    ZelCNC cnc;
    // Set beforehand because the item has no vars attribute: the expected 0 shows that a missing
    // attribute switches its tab off. "YES" counts as no, too.
    cnc.tabs_config.tab_vars = 1;
    QVERIFY(apply(cnc, "cnc-interface-tab-cfg", 0,
                  {"library=yes", "tools=yes", "flip=no", "editor=yes", "cutcharts=YES",
                   "settings=yes", "diagnose=yes", "log=yes"}));
    const tabs_config_t &t = cnc.tabs_config;
    QCOMPARE(t.tab_library, 1);
    QCOMPARE(t.tab_tools, 1);
    QCOMPARE(t.tab_vars, 0);
    QCOMPARE(t.tab_flip, 0);
    QCOMPARE(t.tab_editor, 1);
    QCOMPARE(t.tab_cutcharts, 0);
    QCOMPARE(t.tab_settings, 1);
    QCOMPARE(t.tab_diagnose, 1);
    QCOMPARE(t.tab_log, 1);
}

void TstZelCNCInterfaceItems::tabRests()
{
    ZelCNC cnc;
    QVERIFY(apply(cnc, "cnc-interface-tab-library", 1));
    QVERIFY(apply(cnc, "cnc-interface-tab-flip", 1));
    // The number is stored as given, so 2 stays 2 and is not reduced to a flag.
    QVERIFY(apply(cnc, "cnc-interface-tab-diagnose", 2));
    QCOMPARE(cnc.tabs_config.tab_library, 1);
    QCOMPARE(cnc.tabs_config.tab_flip, 1);
    QCOMPARE(cnc.tabs_config.tab_diagnose, 2);

    // "report" sets only its colour.
    const tabs_config_t before = cnc.tabs_config;
    QVERIFY(apply(cnc, "cnc-interface-tab-report", 0, {"bgColor=#ff0000"}));
    QCOMPARE(cnc.tabs_config.report_bg_color, QString("#ff0000"));
    QCOMPARE(cnc.tabs_config.tab_library, before.tab_library);
    QCOMPARE(cnc.tabs_config.tab_flip, before.tab_flip);
    QCOMPARE(cnc.tabs_config.tab_diagnose, before.tab_diagnose);
    QCOMPARE(cnc.tabs_config.tab_log, before.tab_log);
    QCOMPARE(cnc.tabs_config.log_bg_color, before.log_bg_color);

    // Unlike "report", the log item sets both its tab and its colour from one call.
    QVERIFY(apply(cnc, "cnc-interface-tab-log", 1, {"bgColor=#00ff00"}));
    QCOMPARE(cnc.tabs_config.tab_log, 1);
    QCOMPARE(cnc.tabs_config.log_bg_color, QString("#00ff00"));

    // Only the tab-cfg case knows the tools tab: this rest ends as an unknown name.
    LogCapture log;
    QVERIFY(!apply(cnc, "cnc-interface-tab-tools", 1));
    QCOMPARE(cnc.tabs_config.tab_tools, 0);
    QVERIFY(log.lines().contains("(**)unknown item name: \"cnc-interface-tab-tools\""));
}

void TstZelCNCInterfaceItems::displayDimensions()
{
    ZelCNC cnc;
    QVERIFY(apply(cnc, "cnc-display-dimension-linear", 1));
    QCOMPARE(cnc.display_dimension_linear, 1);
    // Variable 8591 is the inverse of the setting: linear 1 gives 0.0 and linear 0 gives 1.0. Both
    // directions are applied so that a start value cannot pass for a result.
    QCOMPARE(cnc.getFVariable(8591), 0.0);
    // Refers to the same object through its base class, so inchDisplay must follow the setting
    // after each change without being told.
    const ZelCNCBase &seam = cnc;
    QCOMPARE(seam.inchDisplay(), 1);
    QVERIFY(apply(cnc, "cnc-display-dimension-linear", 0));
    QCOMPARE(cnc.getFVariable(8591), 1.0);
    QCOMPARE(seam.inchDisplay(), 0);
    QVERIFY(apply(cnc, "cnc-display-dimension-angular", 2));
    QCOMPARE(cnc.display_dimension_angular, 2);
}

void TstZelCNCInterfaceItems::rowColumnNesting_data()
{
    QTest::addColumn<QStringList>("attributes");
    // Distances x and y, columns, rows and auto refresh after the item; before it they are
    // 4, 6, 9, 5 and 1.
    QTest::addColumn<QVector<double>>("members");
    // distance-x, distance-y, ncolumns and nrows as written back.
    QTest::addColumn<QStringList>("written");
    // A negative distance becomes 0 and 250 rows are limited to 100. The distance 12.7 is held as
    // a float, so the expected value is widened from 12.7f, which is not equal to the double 12.7.
    // The attribute written back is cut to "12" while the member keeps the fraction.
    QTest::newRow("limited") << QStringList{"distance-x=-3.5", "distance-y=12.7", "ncolumns=7",
                                            "nrows=250", "auto-refresh=yes"}
                             << QVector<double>{0.0, double(12.7f), 7, 100, 1}
                             << QStringList{"0", "12", "7", "100"};
    // Members and attributes part here. Unreadable or missing distances and rows leave the members
    // at 4, 6 and 5, yet "0" is written back for each. The negative column count becomes 0 in both
    // places, and a missing auto-refresh switches it off.
    QTest::newRow("unreadable") << QStringList{"distance-x=far", "ncolumns=-4", "nrows=many"}
                                << QVector<double>{4, 6, 0, 5, 0}
                                << QStringList{"0", "0", "0", "0"};
}

void TstZelCNCInterfaceItems::rowColumnNesting()
{
    QFETCH(QStringList, attributes);
    QFETCH(QVector<double>, members);
    QFETCH(QStringList, written);
    ZelCNC cnc;
    cnc.row_col_distance_x = 4.0f;
    cnc.row_col_distance_y = 6.0f;
    cnc.row_col_columns = 9;
    cnc.row_col_rows = 5;
    cnc.row_col_auto_refresh = 1;
    // The item is kept by the test because the reader writes the corrected values back into its
    // attributes.
    KXmlItem item;
    setItemAttributes(item, QStringList{"name=row-n-column-nesting"} + attributes);
    QVERIFY(apply(cnc, item, 0));
    // Braces do not allow an implicit conversion from int to double, hence the casts; the float
    // distances widen without loss.
    const QVector<double> got{cnc.row_col_distance_x, cnc.row_col_distance_y,
                              double(cnc.row_col_columns), double(cnc.row_col_rows),
                              double(cnc.row_col_auto_refresh)};
    QCOMPARE(got, members);
    const QStringList back{item.attribute("distance-x"), item.attribute("distance-y"),
                           item.attribute("ncolumns"), item.attribute("nrows")};
    QCOMPARE(back, written);
}

ZEL_TEST(TstZelCNCInterfaceItems)
#include "tst_zelcnc_interfaceitems.moc"
