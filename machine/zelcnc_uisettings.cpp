/*
 * Carries the interface settings of the profile into the fields the screens read. Each reader
 * looks up named items through a ZelSettingsReader and copies value and attributes into members of
 * the core, its configuration structs or `gp`. For most items absence leaves the fields as they
 * were, but an item that is present sets all its flags, and a flag it lacks reads as off.
 * uisettings_init() also creates one item when the profile has none, and tabscreen_init() passes
 * some results straight on to the displays and views.
 */
#include <machine/interface_state_t.h>
#include <machine/latin1literal.h>
#include <machine/machineshared.h>
#include <machine/pendant_widget_cfg_t.h>
#include <machine/tab3dvisualisation_init.h>
#include <machine/zelcnc.h>
#include <machine/zelglobals.h>
#include <machine/zelguineighbours.h>
#include <machine/zelsettingsreader.h>
#include <machine/zelviewsbase.h>

#include <core/kxmlitem.h>

#include <QDebug>

// The readers of the interface pages: the tabs and their sizes, the tool view, the screen
// (language, display units, MDI widget, on-screen pendant, window, cursor, 2D view) and the 3D
// program view.

void ZelCNC::uisettings_init()
{
    ZelSettingsReader reader(*this);
    is_xml_editable = false;

    // The single tab items come first, so the combined item below has the last word on the tabs
    // both name.
    reader.readRounded(QStringLiteral("tab-library"), tabs_config.tab_library);
    reader.readRounded(QStringLiteral("tab-flip"), tabs_config.tab_flip);
    reader.readRounded(QStringLiteral("tab-editor"), tabs_config.tab_editor);
    reader.readRounded(QStringLiteral("tab-cutcharts"), tabs_config.tab_cutcharts);
    reader.readRounded(QStringLiteral("tab-settings"), tabs_config.tab_settings);
    reader.readRounded(QStringLiteral("tab-diagnose"), tabs_config.tab_diagnose);

    if (const KXmlItem *item = reader.item(QStringLiteral("cnc-interface-tab-cfg"))) {
        IsReloadStyle = yesAttribute(item, "reload-style");
        // From here the item decides alone: one that holds only library="yes" turns the other tabs
        // off, even if their single items had shown them.
        tabs_config.tab_library = yesAttribute(item, "library");
        tabs_config.tab_tools = yesAttribute(item, "tools");
        tabs_config.tab_vars = yesAttribute(item, "vars");
        tabs_config.tab_flip = yesAttribute(item, "flip");
        tabs_config.tab_editor = yesAttribute(item, "editor");
        tabs_config.tab_cutcharts = yesAttribute(item, "cutcharts");
        tabs_config.tab_settings = yesAttribute(item, "settings");
        tabs_config.tab_diagnose = yesAttribute(item, "diagnose");
        tabs_config.lefttab_log = yesAttribute(item, "lefttab_log");
        tabs_config.lefttab_stat = yesAttribute(item, "lefttab_stat");
        tabs_config.tab_log = yesAttribute(item, "log");
        tabs_config.tab_bg_color = item->attribute(QStringLiteral("tabBgColor"));
    } else {
        // Only the colour is reset without the item; the tab flags keep what the single items
        // gave.
        tabs_config.tab_bg_color.clear();
    }

    if (const KXmlItem *item = reader.item(QStringLiteral("sensor-servo-alarm")))
        servo_alarm_homing =
            ZelSettingsReader::oneFlag(item->attribute(QStringLiteral("homing"))) ? 1 : 0;

    const KXmlItem *item = reader.item(QStringLiteral("cnc-interface-ext-cfg"));
    if (!item) {
        // A profile without the item gets it with smaller tabs and buttons, and with the
        // tabs it shows now written as shown: a flag left out reads as hidden, and the next
        // start would lose the system, PLC, statistics and chart tabs.
        if (KXmlItem *made = addItem(QStringLiteral("cnc-interface-ext-cfg"), 0)) {
            for (const char *size : {"tabsize-x", "tabsize-y", "buttonsize-x", "buttonsize-y"})
                made->setAttribute(QLatin1String(size), 60);
            for (const char *tab : {"systab", "plctab", "stattab", "charttab"})
                made->setAttribute(QLatin1String(tab), QStringLiteral("yes"));
            // The attributes were set on the item directly, so the change has to be announced
            // separately.
            markItemChanged(made);
        }
        // The same values as written above, so this start and the next one agree. The size is 60
        // here, while an existing item that lacks a size gets 80.
        tab_width = tab_height = button_width = button_height = 60;
        show_systab = show_plctab = show_stattab = show_charttab = 1;
        // The tool view columns, their precision and the support tab are not touched on this path
        // and keep their values.
        return;
    }
    tab_width = decimalOr(item, "tabsize-x", 80);
    tab_height = decimalOr(item, "tabsize-y", 80);
    button_width = decimalOr(item, "buttonsize-x", 80);
    button_height = decimalOr(item, "buttonsize-y", 80);
    tabs_config.tab_support = yesAttribute(item, "support");
    tools_view_precision = decimalOr(item, "tools-view-precision", 3);
    // Pairs an attribute name with the member it sets, so a new column of the tool view needs one
    // more row in the table and no further code. The members have to be of type int.
    struct Column {
        const char *attribute;
        int ZelCNC::*flag;
    };
    static const Column columns[] = {
        {"tools-view-door", &ZelCNC::tools_view_door},
        {"tools-view-shoulder", &ZelCNC::tools_view_shoulder},
        {"tools-view-diameter", &ZelCNC::tools_view_diameter},
        {"tools-view-corrx", &ZelCNC::tools_view_corrx},
        {"tools-view-offsetx", &ZelCNC::tools_view_offsetx},
        {"tools-view-offsety", &ZelCNC::tools_view_offsety},
        {"tools-view-offsetc", &ZelCNC::tools_view_offsetc},
        {"tools-view-offset-plus-x", &ZelCNC::tools_view_offset_plus_x},
        {"tools-view-offset-plus-y", &ZelCNC::tools_view_offset_plus_y},
        {"tools-view-offset-plus-z", &ZelCNC::tools_view_offset_plus_z},
        {"tools-view-tmeasure", &ZelCNC::tools_view_tmeasure},
        {"tools-view-t2measure", &ZelCNC::tools_view_t2measure},
        {"tools-view-smeasure", &ZelCNC::tools_view_smeasure},
        {"tools-view-lathe", &ZelCNC::tools_view_lathe},
        {"tools-view-lathe-shoulder", &ZelCNC::tools_view_lathe_shoulder},
    };
    // Every row is assigned on each read, so a column whose attribute was removed from the item is
    // switched off again.
    for (const Column &column : columns)
        this->*column.flag = yesAttribute(item, column.attribute);
    show_systab = yesAttribute(item, "systab");
    show_stattab = yesAttribute(item, "stattab");
    show_charttab = yesAttribute(item, "charttab");
    show_plctab = yesAttribute(item, "plctab");
}

// Reads the screen settings in the order of their items. It can run without any views: what
// concerns them is stored, and passed on only if they exist.
void ZelCNC::tabscreen_init()
{
    ZelSettingsReader reader(*this);

    if (const KXmlItem *item = reader.item(QStringLiteral("cnc-interface-language"))) {
        const QString language = item->TextValue.toLower().simplified();
        // Only a two-letter code is taken, after case and outer blanks are dealt with: " EN "
        // becomes "en", while "english" leaves the language as it was.
        if (language.size() == 2)
            xml_cfg.interface_language = language;
    }
    reader.readRounded(QStringLiteral("cnc-display-dimension-linear"), display_dimension_linear);
    // The variable holds the setting with its lowest bit turned over: 0 gives 1 and 1 gives 0.
    setGVariable(8591, display_dimension_linear ^ 1);
    reader.readRounded(QStringLiteral("cnc-display-dimension-angular"),
                       display_dimension_angular);
    // Called after both dimensions are read, so the display does not mix a new linear setting with
    // an old angular one.
    updateK4Display();

    if (const KXmlItem *item = reader.item(QStringLiteral("mdi-widget-configuration"))) {
        // An empty or unreadable number keeps its value.
        mdi_pos_x = decimalOr(item, "pos-x", mdi_pos_x);
        mdi_pos_y = decimalOr(item, "pos-y", mdi_pos_y);
        mdi_width = decimalOr(item, "width", mdi_width);
        mdi_height = decimalOr(item, "height", mdi_height);
        mdi_center = yesAttribute(item, "center");
        mdi_virtual_keyboard = yesAttribute(item, "virtual-keyboard");
        mdi_close_on_enter = yesAttribute(item, "close-on-enter");
    }
    if (const KXmlItem *item = reader.item(QStringLiteral("cnc-window-show-maximized"))) {
        // The item's value rules full screen and its attribute the maximized state; the two are
        // independent.
        gp.fullScreenState = item->Value != 0 ? 1 : 0;
        gp.maximizedState = yesAttribute(item, "maximize");
    }
    if (const KXmlItem *item = reader.item(QStringLiteral("cnc-interface-pendant-view"))) {
        pendant_view = ZelSettingsReader::rounded(item->Value);
        // An absent or empty size is replaced by the given text before it is parsed, which makes
        // the pendant 310 by 520 unless the profile says otherwise.
        auto size = [item](const char *name, const char *empty, int &target) {
            QString text = item->attribute(QLatin1String(name));
            if (text.isEmpty())
                text = QLatin1String(empty);
            ZelSettingsReader::decimal(text, target);
        };
        size("sizex", "310", pendant_widget_cfg.size_x);
        size("sizey", "520", pendant_widget_cfg.size_y);
        pendant_widget_cfg.inc_dec =
            ZelSettingsReader::oneFlag(item->attribute(QStringLiteral("inc-dec"))) ? 1 : 0;
        const QString axes = item->attribute(QStringLiteral("axes"));
        // X, Y and Z go together and are found only as the group "xyz", in lower case: "xyzc"
        // gives the group and C, while "xy" gives none of the three.
        pendant_widget_cfg.axes_xyz = axes.contains("xyz"_l1) ? 1 : 0;
        pendant_widget_cfg.axes_a = axes.contains(QLatin1Char('a')) ? 1 : 0;
        pendant_widget_cfg.axes_b = axes.contains(QLatin1Char('b')) ? 1 : 0;
        pendant_widget_cfg.axes_c = axes.contains(QLatin1Char('c')) ? 1 : 0;
        // Jog keys are chosen apart from the axes shown, by the same rules.
        const QString jog = item->attribute(QStringLiteral("jog"));
        pendant_widget_cfg.jog_xyz = jog.contains("xyz"_l1) ? 1 : 0;
        pendant_widget_cfg.jog_a = jog.contains(QLatin1Char('a')) ? 1 : 0;
        pendant_widget_cfg.jog_b = jog.contains(QLatin1Char('b')) ? 1 : 0;
        pendant_widget_cfg.jog_c = jog.contains(QLatin1Char('c')) ? 1 : 0;
        pendant_widget_cfg.step_mask = ZelSettingsReader::axisLetters(
            item->attribute(QStringLiteral("step")), QStringLiteral("0123"));
    }
    if (const KXmlItem *item = reader.item(QStringLiteral("cnc-interface-screen-geometry"))) {
        ZelSettingsReader::decimalPair(item->TextValue, xml_cfg.screen_width,
                                       xml_cfg.screen_height);
        // The size is read even when it is not enabled, so switching it on later needs no new
        // numbers; the position below works alike.
        xml_cfg.screen_geometry_enabled = yesAttribute(item, "enabled");
    }
    if (const KXmlItem *item = reader.item(QStringLiteral("cnc-interface-screen-position"))) {
        ZelSettingsReader::decimalPair(item->TextValue, xml_cfg.screen_x, xml_cfg.screen_y);
        xml_cfg.screen_position_enabled = yesAttribute(item, "enabled");
    }
    reader.readRounded(QStringLiteral("cnc-interface-tabs-hide"), xml_cfg.tabs_hide);
    if (const KXmlItem *item = reader.item(QStringLiteral("cnc-interface-cfg"))) {
        lib_glview = yesAttribute(item, "lib-glview");
        rotate2d = yesAttribute(item, "rotate2d");
        select2d = yesAttribute(item, "select2d");
        cad_enabled = yesAttribute(item, "cad-enabled");
    }
    if (const KXmlItem *item = reader.item(QStringLiteral("cnc-interface-cursor-hide"))) {
        const bool hidden = item->Value != 0;
        // The views may not exist yet; the mode is kept in `gp` in any case.
        if (ZelViewsBase *views = zelGuiNeighbours().views)
            views->setCursorHidden(hidden);
        gp.cursorMode = hidden ? 1 : 0;
    }
    reader.readRounded(QStringLiteral("cnc-interface-2d-auto-scroll"), auto_scroll_2d);
}

// One reader for the profile load and the 3D view settings page.
void ZelCNC::tab3dvisualisation_init()
{
    ::tab3dvisualisation_init(*this);
}

// Does nothing while there are no views, so it may be called at any time during the start.
void ZelCNC::render3d()
{
    if (ZelViewsBase *views = zelGuiNeighbours().views)
        views->render3d();
}
