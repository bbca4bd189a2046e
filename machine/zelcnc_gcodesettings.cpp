/*
 * Copies the items of the machine's settings into the fields and G-variables of the core object,
 * one method for each page, each with its own ZelSettingsReader. What a missing entry does differs
 * from setting to setting: some fields fall back to a fixed default, some keep the value they had,
 * and some flags are cleared. That choice matters when a page is read again over values already in
 * use, so check it before adding or moving a setting.
 */
#include <core/tubesettings.h>
#include <machine/machineshared.h>
#include <machine/zelcnc.h>
#include <machine/zelsettingsreader.h>

#include <core/kxmlitem.h>

#include <QDebug>

// The readers of the general machine pages: the G-code options and the interpreter's start-up
// modes, the preferences, and the start and stop settings.

// A yes-flag held in an int field.
static int yesNumber(const KXmlItem *item, const char *attribute)
{
    return ZelSettingsReader::yesFlag(item->attribute(QLatin1String(attribute))) ? 1 : 0;
}

// The last argument of realOr and decimalOr decides what a missing attribute does. A number, such
// as 19.95, puts the default back; the field itself, as for m50 or g59, keeps the current value.
static void readGcodesOptions(const KXmlItem *item, gcodes_option_t &options)
{
    options.camera_preprocessor = yesNumber(item, "camera-preprocessor");
    options.camera_preprocessor_z = realOr(item, "camera-preprocessor-z", 19.95);
    options.g76_fusion = yesNumber(item, "g76-fusion");
    options.auto_reload = yesNumber(item, "auto-reload");
    options.g18_g19_ignore = yesNumber(item, "g18-g19-ignore") != 0;
    options.g18_switch_g2_g3 = yesNumber(item, "g18-switch-g2-g3") != 0;
    options.g19_switch_g2_g3 = yesNumber(item, "g19-switch-g2-g3") != 0;
    options.g23_circle_distance = realOr(item, "g23-circle-distance", 0.00001);
    int n = 0;
    // Parsed into a local first, so g4_p changes only when the attribute holds a readable number.
    if (ZelSettingsReader::decimal(item->attribute(QStringLiteral("g4-p")), n))
        options.g4_p = n;
    options.g76_thread_pitch = realOr(item, "g76-thread-pitch", options.g76_thread_pitch);
    options.g83_slow_down_length =
        realOr(item, "g83-slow-down-length", options.g83_slow_down_length);
    options.m50 = decimalOr(item, "m50", options.m50);
    options.g59 = decimalOr(item, "g59", options.g59);
    options.m6 = decimalOr(item, "m6", options.m6);
    options.g96_cs_speed = decimalOr(item, "g96-cs-speed", options.g96_cs_speed);
    // Falls back to 0 and not to the current value, so removing the attribute also removes the
    // setting.
    options.tool_number_checkup_ignore = decimalOr(item, "tool-number-checkup", 0);
    qDebug() << "gcodes_option.tool_number_checkup_ignore=value;"
             << options.tool_number_checkup_ignore;
}

void ZelCNC::tabgcodes_init()
{
    ZelSettingsReader reader(*this);

    // Without the item only the circle distance is given its default; the other options keep what
    // they held.
    if (const KXmlItem *options = reader.item(QStringLiteral("cnc-controller-g-codes-options")))
        readGcodesOptions(options, gcodes_option);
    else
        gcodes_option.g23_circle_distance = 0.00001;

    const KXmlItem *single = reader.item(QStringLiteral("cnc-language-single-s-code-accepted"));
    // Accepted unless the item is there and says otherwise: a missing item counts as yes.
    single_s_code_accepted = !single || ZelSettingsReader::yesFlag(single->TextValue);

    int n = 0;
    // Zero selects G90, absolute distances, and any other number G91, incremental ones. Without
    // the item variable 4003 is not written.
    if (reader.readRounded(QStringLiteral("cnc-g-codes-interpreter-default-distance-mode"), n))
        setGVariable(4003, n != 0 ? 91 : 90);
    reader.readRounded(QStringLiteral("cnc-g-codes-interpreter-default-arc-mode"),
                       default_arc_mode);
    // Must follow the read above. It runs whether or not the item was found, so each call puts the
    // current arc mode back to the default.
    current_arc_mode = default_arc_mode;
    double v = 0;
    if (reader.readValue(QStringLiteral("cnc-g-codes-interpreter-feed-rate-unit"), v))
        setGVariable(7003, v);
    if (reader.readRounded(QStringLiteral("cnc-g-codes-interpreter-rotate-rate-unit"), n))
        setGVariable(7004, n);
    // A unit other than G20 or G21 is left to the effect of 4006, which takes the item's own.
    if (reader.readRounded(QStringLiteral("cnc-g-codes-interpreter-default-linear-unit"), n))
        setGVariable(4006, n == 0 ? 21.0 : n == 1 ? 20.0 : 0.1);
    reader.readRounded(QStringLiteral("cnc-g-codes-interpreter-default-angular-unit"),
                       angularUnit);
}

void ZelCNC::tabpreferences_init()
{
    ZelSettingsReader reader(*this);

    if (const KXmlItem *encoding = reader.item(QStringLiteral("character-encoding")))
        textCodec = encoding->TextValue;
    reader.readFlag(QStringLiteral("cnc-stop-step-jogging-on-release-event"),
                    stop_step_jogging_on_release);
    reader.readRounded(QStringLiteral("cnc-controller-reset-tool-nr-when-power-on"),
                       xml_cfg.reset_tool_nr_when_power_on);
    const KXmlItem *item =
        reader.item(QStringLiteral("cnc-controller-servo-fault-block-all-jogging"));
    // The null test comes first because the item may be missing. Assigning the whole expression
    // means a missing item clears the flag instead of keeping its old state; the two flags below
    // work the same way.
    xml_cfg.servo_fault_block_all_jogging = item && ZelSettingsReader::flag(item->Value);
    item = reader.item(QStringLiteral("cnc-controller-reload-while-reset"));
    xml_cfg.reload_while_reset = item && ZelSettingsReader::flagOne(item->Value);
    item = reader.item(QStringLiteral("cnc-controller-clear-rotation-on-refresh"));
    xml_cfg.clear_rotation_on_refresh = item && ZelSettingsReader::flagOne(item->Value);
    // The folder settings are replaced as a group: with the item present, an attribute it lacks
    // still overwrites its field, and without the item all of them stay as they were.
    if ((item = reader.item(QStringLiteral("cnc-dnc-folder")))) {
        xml_cfg.dnc_folder = item->TextValue;
        xml_cfg.network_folders =
            ZelSettingsReader::skipEmptyList(item->attribute(QStringLiteral("network")));
        xml_cfg.lib_folder = item->attribute(QStringLiteral("lib-folder"));
        xml_cfg.network_mirror = item->attribute(QStringLiteral("network-mirror"));
    }
    // The local keeps the configured interval untouched when the read does not succeed.
    double dwell = 0;
    if (reader.readValue(QStringLiteral("cnc-g04-dwell-interval"), dwell))
        xml_cfg.g04_dwell_interval = dwell;
    reader.readFlag(QStringLiteral("cnc-disable-keyboard"), xml_cfg.disable_keyboard);

    // The disk writer postpones saves while the machine runs when the SSD setting is on.
    if ((item = reader.item(QStringLiteral("cnc-controller-common-cfg")))) {
        ssdOptimization = ZelSettingsReader::yesFlag(item->attribute(QStringLiteral("ssd")));
        // The same two defaults stand in the else branch for a missing item, so change them in
        // both places.
        autorepeat_delay = decimalOr(item, "autorepeat-delay", 350);
        autorepeat_interval = decimalOr(item, "autorepeat-interval", 200);
    } else {
        autorepeat_delay = 350;
        autorepeat_interval = 200;
    }

    item = reader.item(QStringLiteral("cnc-cad3d-cad-settings2"));
    // Leaves the tube settings as they were when the item is missing. Whatever is added below this
    // return is skipped in that case too, so an unrelated preference belongs above it.
    if (!item)
        return;
    cad3d_settings.tube_pipe_orientation = decimalOr(item, "tube-pipe-orientation", 1);
    cad3d_settings.tube_chuck_position = decimalOr(item, "tube-chuck-position", 1);
    tubeTypeCode = decimalOr(item, "tube-type", 100);
    // Built after both fields are read, so that the pair holds the values just loaded.
    tube_defaults = {{cad3d_settings.tube_pipe_orientation, cad3d_settings.tube_chuck_position}};
}

void ZelCNC::tabstartstop_init()
{
    ZelSettingsReader reader(*this);

    // Results of the reads are not tested here: each target is passed straight to the reader, with
    // no default set in this method.
    reader.readValue(QStringLiteral("cnc-soft-stop-time"), soft_stop_time);
    reader.readValue(QStringLiteral("cnc-limits-stop-time"), limit_switch_stop_time);
    reader.readFlag(QStringLiteral("cnc-check-soft-limits-4long"), check_soft_limits_4long);
    reader.readRounded(QStringLiteral("cnc-controller-after-stop-handler"),
                       xml_cfg.after_stop_handler);
    const QString &letters = ZelSettingsReader::AxisLetters;
    // The setter is called only when the item exists, so a missing item leaves the earlier choice
    // of axes in force.
    if (const KXmlItem *back = reader.item(QStringLiteral("cnc-controller-back-to-path-axes")))
        setBackToPathAxes(ZelSettingsReader::axisLetters(back->TextValue, letters));
    if (const KXmlItem *go = reader.item(QStringLiteral("cnc-controller-goto-path-axes"))) {
        const QString move = go->attribute(QStringLiteral("move"));
        // The match is exact: "top" gives 1, "lift" gives 2, and anything else, a missing
        // attribute or "Top" included, gives 0.
        const int kind = move == QLatin1String("top") ? 1 : move == QLatin1String("lift") ? 2 : 0;
        setGotoPath(ZelSettingsReader::axisLetters(go->TextValue, letters), kind);
    }
    if (const KXmlItem *start = reader.item(QStringLiteral("cnc-controller-current-as-start"))) {
        // The number comes from the item's value and the reset flag from its attribute; both are
        // updated together or, without the item, not at all.
        current_as_start = ZelSettingsReader::rounded(start->Value);
        reset_on_reset =
            ZelSettingsReader::yesFlag(start->attribute(QStringLiteral("reset-on-reset")));
    }
}
