// The numeric items of the operator interface: tabs and their sizes, the skin and style of the
// screens, popup messages, pendant and touch-screen views, the 2D and 3D views, the display
// units, the handler lists, the soft-wiring connections, the bound value displays and the
// row-and-column nesting tool.
#include <machine/machineshared.h>
#include <machine/zelcnc.h>

#include <machine/interface_state_t.h>
#include <machine/latin1literal.h>
#include <machine/zelglobals.h>
#include <machine/zelguineighbours.h>
#include <machine/zelhelperfactories.h>
#include <machine/zelsettingsreader.h>
#include <machine/zelviewsbase.h>

#include <core/gui/czelcolorcode.h>
#include <core/kglobal.h>
#include <core/numeric.h>

#include <QDebug>
#include <algorithm>

// Applies the numeric interface items to the members of the machine object: interfaceItem tests
// the name from the top down and the first match decides. Names that begin with cnc-interface- and
// have no test of their own lose that prefix and go to interfaceFamilyItem, while items made of
// several attributes go to one helper each. The returned route is for readCfgValue: NotHandled can
// follow a change that was made, and only the family answers Unmatched. A name that matches no
// test here comes back as Handled, so a caller should pass only names that belong here.
ZelCNC::ItemRoute ZelCNC::interfaceItem(KXmlItem *item, const QString &name, double value)
{
    const int v = iround(value);
    if (name == "cnc-interface-show-popup-messages"_l1) {
        ShowPopupMessages = v != 0;
        qDebug().noquote() << "cnc-interface-show-popup-messages:::ShowPopupMessages=" +
                                  QString::number(int(ShowPopupMessages));
    } else if (name == "cnc-interface-ext-cfg"_l1) {
        interfaceExtCfg(item);
    } else if (name == "cnc-config-save-counter"_l1) {
        m_configSaveCounter.store(v);
        // NotHandled does not mean that nothing happened: the counter is stored, and readCfgValue
        // returns false for this name as well.
        return ItemRoute::NotHandled;
    } else if (name == "cnc-interface-cfg"_l1) {
        interfaceStyle(item);
        return ItemRoute::NotHandled;
    } else if (name == "cnc-handler-cfg"_l1) {
        handlerLists(item);
        return ItemRoute::NotHandled;
    } else if (name == "cnc-lathe-config"_l1) {
        lathe_x_diameter = yesAttribute(item, "x-diameter");
        ZelSettingsReader::decimal(item->attribute(QStringLiteral("t-format")), lathe_t_format);
    } else if (name.startsWith("cnc-connection-item-"_l1)) {
        connectionItem(item);
        return ItemRoute::NotHandled;
    } else if (name == "display-response-period"_l1) {
        // Has to be tested before the display- prefix below, which would cut the name to
        // "response-period" and parse that as a display ID.
        display_response_period = v;
    } else if (name.startsWith("display-"_l1)) {
        // The name is copied first because remove() changes the string it is called on.
        // "display-x" gives the ID "x".
        QString id = QString(name).remove("display-"_l1);
        parseDisplayItemID(id, item);
        return ItemRoute::NotHandled;
    } else if (name == "cnc-disable-keyboard"_l1) {
        xml_cfg.disable_keyboard = v != 0;
    } else if (name.startsWith("cnc-interface-"_l1)) {
        // The names with their own tests above share this prefix, so the family must come after
        // them. "cnc-interface-tab-log" is passed on as "tab-log".
        return interfaceFamilyItem(item, QString(name).remove("cnc-interface-"_l1), value);
    } else if (name == "cnc-mouse-pointer"_l1) {
        gp.cursorMode = v;
    } else if (name == "cnc-display-dimension-linear"_l1) {
        display_dimension_linear = v;
        // The variable holds the opposite of the member: 0 writes 1 and 1 writes 0. Only the
        // lowest bit is flipped, so a value of 2 would write 3.
        setGVariable(8591, v ^ 1);
        updateK4Display();
    } else if (name == "cnc-display-dimension-angular"_l1) {
        display_dimension_angular = v;
        updateK4Display();
    } else if (name == "row-n-column-nesting"_l1) {
        rowColumnNesting(item);
    }
    return ItemRoute::Handled;
}

// Takes the name without its cnc-interface- prefix. Unmatched lets readCfgValue go on with its
// later tests: "colors" is unknown here, and cnc-interface-colors is then found in the list of
// known names near the end of that chain.
ZelCNC::ItemRoute ZelCNC::interfaceFamilyItem(KXmlItem *item, const QString &rest, double value)
{
    const int v = iround(value);
    if (rest == "no-tabbar"_l1) {
        no_tabbar = v != 0;
    } else if (rest == "hpgl-import"_l1 || rest == "rotation-widget-cfg"_l1) {
        // Read by their screens.
    } else if (rest == "tab-icon-size"_l1) {
        tab_icon_size = v;
    } else if (rest == "pendant-view"_l1) {
        pendant_view = v;
    } else if (rest == "pendant-view-reinit"_l1) {
        pendant_view_reinit = v;
    } else if (rest == "tabs-hide"_l1) {
        xml_cfg.tabs_hide = v;
    } else if (rest == "touch-screen"_l1) {
        // The comparison is for the whole rest, so "touch-screen-config" does not land here; it
        // stays Unmatched and readCfgValue recognises it later.
        touch_screen = v;
    } else if (rest.startsWith("2d-auto-scroll"_l1)) {
        auto_scroll_2d = v;
    } else if (rest.startsWith("3d-"_l1)) {
        // An unknown 3d- key changes nothing but still ends as Handled, unlike an unknown tab. The
        // path tuning takes the unrounded value, so its fraction is kept.
        const QString key = QString(rest).remove("3d-"_l1);
        if (key == "show-extent"_l1)
            view3d_show_extent = v;
        else if (key == "show-dimension"_l1)
            view3d_show_dimension = v;
        else if (key == "path-tuning"_l1)
            view3d_path_tuning = float(value);
    } else if (rest == "tab-cfg"_l1) {
        // Tested before the tab- prefix, where "cfg" would be an unknown tab. This item writes the
        // same members as the single tab items, so whichever is applied last stands.
        tabs_config.tab_library = yesAttribute(item, "library");
        tabs_config.tab_tools = yesAttribute(item, "tools");
        tabs_config.tab_vars = yesAttribute(item, "vars");
        tabs_config.tab_flip = yesAttribute(item, "flip");
        tabs_config.tab_editor = yesAttribute(item, "editor");
        tabs_config.tab_cutcharts = yesAttribute(item, "cutcharts");
        tabs_config.tab_settings = yesAttribute(item, "settings");
        tabs_config.tab_diagnose = yesAttribute(item, "diagnose");
        tabs_config.tab_log = yesAttribute(item, "log");
    } else if (rest.startsWith("tab-"_l1)) {
        const QString tab = QString(rest).remove("tab-"_l1);
        // Read for each tab item but used by two: the report tab takes only the colour, the log
        // tab takes both the value and the colour.
        const QString colour = getCodeColor(item->attribute(QStringLiteral("bgColor")));
        if (tab == "library"_l1)
            tabs_config.tab_library = v;
        else if (tab == "flip"_l1)
            tabs_config.tab_flip = v;
        else if (tab == "editor"_l1)
            tabs_config.tab_editor = v;
        else if (tab == "cutcharts"_l1)
            tabs_config.tab_cutcharts = v;
        else if (tab == "settings"_l1)
            tabs_config.tab_settings = v;
        else if (tab == "diagnose"_l1)
            tabs_config.tab_diagnose = v;
        else if (tab == "report"_l1)
            tabs_config.report_bg_color = colour;
        else if (tab == "log"_l1) {
            tabs_config.tab_log = v;
            tabs_config.log_bg_color = colour;
        } else {
            return ItemRoute::Unmatched;
        }
    } else {
        return ItemRoute::Unmatched;
    }
    return ItemRoute::Handled;
}

void ZelCNC::interfaceExtCfg(KXmlItem *item)
{
    tab_size_x = ZelSettingsReader::decimalAttribute(item, "tabsize-x", 80);
    tab_size_y = ZelSettingsReader::decimalAttribute(item, "tabsize-y", 80);
    button_size_x = ZelSettingsReader::decimalAttribute(item, "buttonsize-x", 80);
    button_size_y = ZelSettingsReader::decimalAttribute(item, "buttonsize-y", 80);
    tools_view_precision = ZelSettingsReader::decimalAttribute(item, "tools-view-precision", 3);
    plc_tab_shown = yesAttribute(item, "plctab");
    sys_tab_shown = yesAttribute(item, "systab");
    stat_tab_shown = yesAttribute(item, "stattab");
    chart_tab_shown = yesAttribute(item, "charttab");
    // This flag is read from an attribute here; an item named cnc-interface-tab-support is handed
    // back by readCfgValue before it reaches the tab tests.
    tabs_config.tab_support = yesAttribute(item, "support");
}

// Sets the theme folder, the style file and the style flag together. The style "nar" brings its
// own fixed theme, so the theme attribute is not read on that road. Otherwise theme "A" with style
// "b" gives "A/" and "b.style".
void ZelCNC::interfaceStyle(KXmlItem *item)
{
    const QString style = item->attribute(QStringLiteral("style"));
    if (style == "nar"_l1) {
        nar_style_active = 1;
        HMITheme = QStringLiteral("Narcut/");
        kglobal.styleFile = QStringLiteral("nar.style");
        return;
    }
    HMITheme = item->attribute(QStringLiteral("theme")) + QLatin1Char('/');
    // An empty style must give an empty file name, not the bare ending ".style".
    kglobal.styleFile = style.isEmpty() ? QString() : style + QStringLiteral(".style");
    // Reset here so that changing from "nar" to another style does not leave the flag set.
    nar_style_active = 0;
}

void ZelCNC::handlerLists(KXmlItem *item)
{
    // Pairs each attribute with the member list it fills, so a further list needs only one more
    // entry.
    const struct {
        const char *attribute;
        QStringList *list;
    } lists[] = {{"start", &start_handlers}, {"stop", &stop_handlers}, {"init", &init_handlers}};
    for (const auto &entry : lists) {
        // Cleared before the attribute is read: an empty attribute leaves an empty list instead of
        // the handlers of an earlier configuration.
        entry.list->clear();
        const QString text = item->attribute(QLatin1String(entry.attribute));
        if (!text.isEmpty())
            *entry.list = ZelSettingsReader::skipEmptyList(text);
    }
}

void ZelCNC::connectionItem(KXmlItem *item)
{
    // Each call adds a connection; the settings page rebuilds the list as a whole.
    const auto &factory = zelHelperFactories().connectionItem;
    // The factory may be unset. That case and a factory that returns null both end in the branch
    // below, which logs the item's name and leaves the list as it was.
    ZelConnectionItemBase *connection = factory ? factory(this, item) : nullptr;
    if (!connection) {
        qDebug() << "ZelConnectionItem: no connection made for"
                 << item->attribute(QStringLiteral("name"));
        return;
    }
    // There is no test for duplicates: applying the same item twice adds two entries.
    connection_items.emplace_back(connection);
}

void ZelCNC::rowColumnNesting(KXmlItem *item)
{
    // Each setting is normalised in place: the attribute takes the value kept.
    const struct {
        const char *attribute;
        float *member;
    } distances[] = {{"distance-x", &row_col_distance_x}, {"distance-y", &row_col_distance_y}};
    for (const auto &distance : distances) {
        const QString attribute = QLatin1String(distance.attribute);
        double d = 0.0;
        if (ZelSettingsReader::real(item->attribute(attribute), d)) {
            // A negative distance becomes 0 both in the member and in the attribute written back.
            d = std::max(0.0, d);
            *distance.member = float(d);
        } else {
            d = 0.0;
        }
        item->setAttribute(attribute, ZelSettingsReader::truncated(d));
    }
    const struct {
        const char *attribute;
        int *member;
    } counts[] = {{"ncolumns", &row_col_columns}, {"nrows", &row_col_rows}};
    for (const auto &count : counts) {
        const QString attribute = QLatin1String(count.attribute);
        int n = 0;
        if (ZelSettingsReader::decimal(item->attribute(attribute), n)) {
            // Counts are kept within 0 to 100: 150 becomes 100 and -3 becomes 0, and the attribute
            // is rewritten to match.
            n = qBound(0, n, 100);
            *count.member = n;
        } else {
            n = 0;
        }
        item->setAttribute(attribute, n);
    }
    row_col_auto_refresh = yesAttribute(item, "auto-refresh");
}
