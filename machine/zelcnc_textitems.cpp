// The text items: one chain of name tests, in a fixed order, decides what an item's text
// changes. The first test that matches decides; "cnc-profile" and a "cnc-svariable-" name
// without a number let the chain go on.
#include <machine/zelcnc.h>

#include <machine/latin1literal.h>

#include <core/kmessage.h>
#include <core/numeric.h>
#include <machine/zelglobals.h>
#include <machine/zelmotionevent.h>
#include <machine/zelsettingsreader.h>

#include <QCoreApplication>
#include <QDebug>
#include <QTimer>
#include <algorithm>
#include <cstring>

namespace {

bool yesFlag(const QString &text)
{
    return text == "yes"_l1;
}

// Bit 0 for "x" anywhere in the text to bit 8 for "w".
int axisLetterMask(const QString &text)
{
    static const char letters[] = "xyzabcuvw";
    int mask = 0;
    for (int bit = 0; bit < 9; ++bit) {
        if (text.contains(QLatin1Char(letters[bit])))
            mask |= 1 << bit;
    }
    return mask;
}

// The operator message and debug line of a text that does not have the parts its item needs.
void reportIncorrectFormat(const QString &name, const QString &text)
{
    const QString message =
        QStringLiteral("Incorrect format:") + "\""_l1 + name + "\""_l1 + " :"_l1 + text;
    qDebug().noquote() << message;
    kmessage(message, 1);
}

} // namespace

void ZelCNC::readCfgTextValue(KXmlItem *item, const QString &text)
{
    if (!item)
        return;
    const QString name = item->attribute(QStringLiteral("name"));
    if (name.isEmpty())
        return;

    if (name.startsWith("macro-config-"_l1) || name.startsWith("cnc-hpgl-layers-"_l1) ||
        name == "timeout-soft-oxy-start"_l1 || name == "cnc-stl-folder"_l1)
        return;
    // Read by the command server when it starts (serverItem). The flat list of the
    // configuration file keeps no texts of its own: the item keeps this one.
    if (name == "cnc-server-password"_l1 || name == "cnc-server-listen-address"_l1) {
        item->Tag = QStringLiteral("text-value");
        item->TextValue = text;
        return;
    }
    if (name.startsWith("cnc-interface-color-"_l1)) {
        readColorCode(EnumeratedColors, text);
        return;
    }
    if (name.startsWith("cnc-svariable-"_l1)) {
        bool ok = false;
        const int n = name.midRef(int(strlen("cnc-svariable-"))).toInt(&ok, 10);
        if (ok) {
            setSVariable(n, text);
            return;
        }
    }
    if (name.startsWith("cnc-interface-svg-color-"_l1)) {
        readColorCode(SVGColors, text);
        return;
    }
    // The same name is read again below, from the text in lower case.
    if (name == "cnc-profile"_l1)
        setCncProfile(text);
    if (name.startsWith("cnc-motor0"_l1) && name.contains("-pid-"_l1))
        return;
    if (name.startsWith("cnc-multihead-"_l1)) {
        const QString rest = name.mid(int(strlen("cnc-multihead-")));
        if (rest == "enabled"_l1)
            multihead_enabled = yesFlag(text);
        else if (rest.startsWith("unit-"_l1))
            readHeadUnit(item, name, rest.mid(int(strlen("unit-"))), text);
        return;
    }
    if (name.startsWith("cnc-multidev-"_l1)) {
        if (name.midRef(int(strlen("cnc-multidev-"))) == "enabled"_l1) {
            multidev_config.multidev_enabled = yesFlag(text);
            // The loader and the run start read the core object's copy.
            multidevEnabled = multidev_config.multidev_enabled;
        }
        return;
    }
    if (name.startsWith("multidev-pid-config-"_l1)) {
        readMultidevPidConfig(item, name.mid(int(strlen("multidev-pid-config-"))));
        return;
    }
    if (name == "cnc-controller-network-protocol"_l1) {
        const QString upper = text.toUpper();
        controllerProtocol = upper.startsWith("UDP"_l1) ? 2 : upper.startsWith("TCP"_l1) ? 1 : 0;
        return;
    }
    if (name == "cnc-camera-interface"_l1) {
        readCameraInterface(item, text);
        return;
    }
    if (name == "cnc-camera-init-line"_l1) {
        camera_settings.init_line = text;
        return;
    }
    if (name == "cnc-scan-filename"_l1) {
        scan_filename = text;
        if (scanFile.isOpen())
            scanFile.close();
        return;
    }
    if (name == "character-encoding"_l1) {
        textCodec = text;
        return;
    }
    if (name == "hot-design"_l1) {
        hot_design = text;
        return;
    }
    if (name == "filename-nc-operate"_l1) {
        setFilenameOperate(text);
        return;
    }
    if (name == "border-area-limit-jog-speed"_l1) {
        readBorderJog(item);
        return;
    }
    if (name == "cnc-language-single-s-code-accepted"_l1) {
        single_s_code_accepted = yesFlag(text);
        return;
    }
    if (name.startsWith("mpg-through-inputs-"_l1))
        return;
    if (name == "filename-nc-editor"_l1) {
        setFilenameEditor(text);
        return;
    }
    if (name == "filename-nc-library"_l1) {
        setFilenameLibrary(text);
        return;
    }
    if (name == "cnc-dimension-name"_l1) {
        setDimensionRatio(text);
        return;
    }
    if (name.contains("event-manager-motion"_l1)) {
        readEvent(name, text, 0);
        return;
    }
    if (name.contains("event-manager-lubricant"_l1)) {
        readEvent(name, text, 3);
        return;
    }
    if (name.contains("event-manager-emergency-stop"_l1)) {
        if (item->attribute(QStringLiteral("enabled")) != "no"_l1)
            parseSensorEmergency(text);
        return;
    }
    if (name.startsWith("pendant-joystick-"_l1)) {
        readJoystick(item, name, name.mid(int(strlen("pendant-joystick-"))), text);
        return;
    }
    if (name.startsWith("cnc-interface-"_l1) &&
        readInterfaceText(item, QString(name).remove("cnc-interface-"_l1), text))
        return;
    if (name.contains("event-manager-watching"_l1)) {
        readEvent(name, text, 2);
        return;
    }
    if (name == "cnc-profile"_l1) {
        static const struct {
            QLatin1String text;
            int type;
        } profiles[] = {{"mill"_l1, 0},
                        {"mill/router"_l1, 0},
                        {"lathe"_l1, 1},
                        {"cutting-table"_l1, 2},
                        {"laser-cutting-table"_l1, 4},
                        {"bevel-cutting-table"_l1, 3},
                        {"3d-cutting-table"_l1, 3}};
        const QString lower = text.toLower();
        for (const auto &profile : profiles) {
            if (lower == profile.text)
                xml_cfg.profile_type = profile.type;
        }
        return;
    }
    if (name.contains("cnc-dnc-folder"_l1)) {
        xml_cfg.dnc_folder = text;
        xml_cfg.network_folders =
            item->attribute(QStringLiteral("network")).split(QLatin1Char(';'), Qt::SkipEmptyParts);
        return;
    }
    if (name.contains("cnc-dnc-filter"_l1)) {
        xml_cfg.dnc_filter = text;
        return;
    }
    if (name == "cnc-controller-ip-address"_l1) {
        // An address given on the command line wins over the profile's.
        if (forced_lan_address.isEmpty())
            controllerAddress = text;
        return;
    }
    if (name == "cnc-controller-axes-configuration"_l1) {
        axes_configuration_mask = axisLetterMask(text);
        return;
    }
    if (name == "cnc-controller-back-to-path-axes"_l1) {
        setBackToPathAxes(axisLetterMask(text));
        return;
    }
    if (name == "cnc-controller-goto-path-axes"_l1) {
        setGotoPath(axisLetterMask(text), gotoPathMove());
        return;
    }
    if (name == "cnc-controller-soft-limit-axes"_l1) {
        soft_limit_axes_mask = axisLetterMask(text);
        return;
    }
    if (name == "controller-pulse-format"_l1) {
        pulse_format = text == "cw-ccw"_l1 ? 1 : 3;
        return;
    }
    // Numeric items, read by the numeric chain.
    if (name == "controller-outputs-xor-mask"_l1 || name.contains("controller-inputs-xor-mask"_l1) ||
        name.contains("controller-adc-inversion-mask"_l1) || name.contains("cnc-motor-smooth"_l1) ||
        name.contains("cnc-matrix-motor-"_l1))
        return;
    if (name.contains("cnc-log-message"_l1)) {
        bool ok = false;
        const int id = item->attribute(QStringLiteral("id")).toInt(&ok, 10);
        if (ok)
            plc_messages.append({id, text});
        return;
    }
    if (name.startsWith("cnc-motor-pid-"_l1))
        return;
    if (name.startsWith("cutchart-image-"_l1)) {
        cutchart_images.append(
            {text.split(QLatin1Char(';'), Qt::SkipEmptyParts), item->attribute(QStringLiteral("file"))});
        return;
    }
    qDebug() << "Unknown text cfg item:" << name;
}

// "code;colour": the entry of that code takes the colour, or a new entry is appended.
void ZelCNC::readColorCode(QList<CZelcolorCode> &table, const QString &text)
{
    const QStringList parts = text.split(QLatin1Char(';'));
    if (parts.size() != 2)
        return;
    for (CZelcolorCode &entry : table) {
        if (entry.code == parts.at(0)) {
            entry.color = parts.at(1);
            // A code a look-up met first is now the profile's own: the theme leaves it be.
            entry.defined = true;
            return;
        }
    }
    table.append({parts.at(0), parts.at(1)});
}

// "T<tool>;x;y": the X and Y offsets of a tool of a multi-head unit.
void ZelCNC::readHeadUnit(KXmlItem *item, const QString &name, const QString &rest,
                          const QString &text)
{
    // Units 1 to 8, as many as the multi-head page writes.
    int unit = 0;
    if (!readCStyleInt(rest, unit) || unit > 8)
        return;
    if (!yesFlag(item->attribute(QStringLiteral("enabled"))))
        return;
    const QStringList parts = text.simplified().split(QLatin1Char(';'));
    const QString message =
        QCoreApplication::translate("ZelCNC", "Xml error: wrong Tool number given") + ":"_l1 +
        name;

    // A missing part reads as a number that does not convert.
    bool toolOk = false;
    const int tool = QString(parts.value(0)).remove(QLatin1Char('T')).toInt(&toolOk, 10);
    // A negative number is refused like one above the table: it names no tool.
    if (!toolOk || tool < 0 || tool > 99) {
        qDebug().noquote() << "-xError:" << message;
        kmessage(message, 1);
        // The item may be the one a profile reader or an item change is working on: it goes
        // once that call has returned.
        QTimer::singleShot(0, this, [this, name] { removeItem(name); });
        return;
    }
    bool xOk = false;
    const double x = parts.value(1).toDouble(&xOk);
    if (!xOk) {
        qDebug().noquote() << "-xError:" << message;
        kmessage(message, 1);
        return;
    }
    bool yOk = false;
    const double y = parts.value(2).toDouble(&yOk);
    if (!yOk) {
        qDebug().noquote() << "-yError:" << message;
        kmessage(message, 1);
        return;
    }
    if (KTool *entry = toolEntry(tool)) {
        entry->xOffset = x;
        entry->setYOffset(y);
    }
}

// A PID channel configuration of the external units, its number N read in C style.
void ZelCNC::readMultidevPidConfig(KXmlItem *item, const QString &rest)
{
    int n = 0;
    if (!readCStyleInt(rest, n))
        return;
    auto attribute = [item](const char *attributeName, qint32 fallback) {
        int value = fallback;
        readCStyleInt(item->attribute(QLatin1String(attributeName)), value);
        return value;
    };
    auto entry = std::make_unique<multidev_pid_config_t>();
    autogas_pid_config_t &c = entry->config;
    // The key: N in the upper 32 bits, 0 in the lower.
    c.field1 = 0;
    c.field2 = n;
    c.field3 = n;
    c.K0 = attribute("K0", 0);
    c.Ktask = attribute("Ktask", 0);
    c.Kp = attribute("Kp", 1);
    c.Ki = attribute("Ki", 0);
    c.Kd = attribute("Kd", 0);
    c.Kh = attribute("Kh", 0);
    c.field10 = 0;
    c.ctlMin = attribute("ctlMin", 100);
    c.ctlMax = attribute("ctlMax", 3100);
    // The feedback ranges are read too: a restart must run the regulators on what was saved.
    c.field13 = attribute("sensMinSum", -3000);
    c.field14 = attribute("sensMaxSum", 3000);
    c.sensK0 = attribute("sensK0", 0);
    c.sensK1024 = attribute("sensK1024", 0);
    c.field17 = attribute("sensRangeMin", -1);
    c.field18 = attribute("sensRangeMax", 10000);
    entry->pidname = item->attribute(QStringLiteral("pidname"));
    multidev_pid_configs.push_back(std::move(entry));
}

void ZelCNC::readCameraInterface(KXmlItem *item, const QString &text)
{
    camera_settings_t &camera = camera_settings;
    camera.camera_kind = text.toUpper() == "NO CAMERA"_l1 ? 0 : 2;
    auto readReal = [item](const char *attributeName, double &target) {
        bool ok = false;
        const double value = item->attribute(QLatin1String(attributeName)).toDouble(&ok);
        if (ok)
            target = value;
    };
    auto readInt = [item](const char *attributeName, int &target) {
        bool ok = false;
        const int value = item->attribute(QLatin1String(attributeName)).toInt(&ok, 10);
        if (ok)
            target = value;
    };
    readReal("pixel2len-x", camera.pixel2len_x);
    readReal("pixel2len-y", camera.pixel2len_y);
    readReal("offset-x", camera.camera_offset_x);
    readReal("offset-y", camera.camera_offset_y);
    readReal("length-z", camera.camera_length_z);
    readInt("dot-size", camera.dot_size);
    readInt("usb-channel", camera.usb_channel);
    int tool = camera.camera_tool;
    readInt("tool", tool);
    camera.camera_tool = tool;
    readInt("gauss", camera.gauss);
}

void ZelCNC::readBorderJog(KXmlItem *item)
{
    if (!yesFlag(item->attribute(QStringLiteral("enabled")))) {
        std::fill(std::begin(border_jog_distance), std::end(border_jog_distance), 10.0);
        std::fill(std::begin(border_slow_down), std::end(border_slow_down), 1.0);
        border_jog_mask = 0;
        return;
    }
    border_jog_mask = 511;
    static const char letters[] = "xyzabc";
    for (int i = 0; i < 6; ++i) {
        bool ok = false;
        const QString letter = QLatin1String(&letters[i], 1);
        const double distance = item->attribute("border-"_l1 + letter).toDouble(&ok);
        if (ok)
            border_jog_distance[i] = distance;
        const double ratio = item->attribute("slow-down-"_l1 + letter).toDouble(&ok);
        if (ok)
            border_slow_down[i] = ratio * 0.01;
    }
    for (int i = 0; i < 8; ++i) {
        if (border_jog_distance[i] < 0.001 || border_slow_down[i] > 0.99)
            border_jog_mask &= ~(1 << i);
    }
}

// The timed and watched events of the board's PLC: kind 0 a motion timer ("n;t"), 3 the
// lubricant timer ("n;t;r"), 2 a watched input ("output;0;input;edge;slot", as the triggers page writes it). Times in seconds, 62.5 ticks
// a second. A part that is not a number counts as 0.
int ZelCNC::pumpWaitMultiple(double ratio)
{
    return ratio < 0.000001 ? 0 : std::clamp(iround((1.0 - ratio) / ratio), 0, 32000);
}

void ZelCNC::readEvent(const QString &name, const QString &text, int kind)
{
    zelcnc_event_t event;
    event.kind = quint8(kind);
    // The motion event reads as the stepper current page reads it.
    if (kind == 0) {
        QString code;
        QString delay;
        if (!ZelMotionEvent::split(text, code, delay)) {
            reportIncorrectFormat(name, text);
            return;
        }
        event.number = quint8(code.toInt());
        event.timing = quint32(ZelMotionEvent::ticks(delay.toDouble()));
        QMutexLocker lock(&plcEventsLock);
        plc_events.append(event);
        return;
    }
    const QStringList parts = text.split(QLatin1Char(';'));
    if (parts.size() != (kind == 3 ? 3 : 5)) {
        reportIncorrectFormat(name, text);
        return;
    }
    if (kind == 2) {
        static const QLatin1String family = "event-manager-watching-"_l1;
        const int at = name.indexOf(family);
        const QString watched = at < 0 ? QString() : name.mid(at + family.size());
        event.watch_code = watched == "2"_l1 ? 1 : watched == "3"_l1 ? 2 : watched == "4"_l1 ? 3 : 0;
        event.number = quint8(parts.at(0).toInt());
        event.watch_a = quint8(parts.at(2).toInt());
        event.watch_b = quint8(parts.at(3).toInt());
        event.watch_c = quint8(parts.at(4).toInt());
    } else {
        event.number = quint8(parts.at(0).toInt());
        quint32 timing = quint32(iround(parts.at(1).toDouble() * 62.5));
        if (kind == 3) {
            timing |= quint32(pumpWaitMultiple(parts.at(2).toDouble())) << 16;
        }
        event.timing = timing;
    }
    QMutexLocker lock(&plcEventsLock);
    plc_events.append(event);
}

void ZelCNC::readJoystick(KXmlItem *item, const QString &name, const QString &channel,
                          const QString &text)
{
    if (item->attribute(QStringLiteral("enabled")) == "no"_l1)
        return;
    static const char axes[] = "xyzabc";
    int index = -1;
    int type = 1;
    int axis = -1;
    if (channel.size() == 1 && channel.at(0).unicode() < 128 &&
        std::strchr(axes, channel.at(0).toLatin1())) {
        index = int(std::strchr(axes, channel.at(0).toLatin1()) - axes);
        axis = index;
    } else if (channel == "thc"_l1 || channel == "dev_thc"_l1) {
        index = JoystickThcChannel;
        type = channel == "thc"_l1 ? 2 : 3;
    } else {
        return;
    }
    adc_joystick_t &joystick = adc_joysticks[size_t(index)];
    joystick.type = type;
    joystick.axis = axis;
    joystick.ignore_max = item->attribute(QStringLiteral("IgnoreMax")) != "no"_l1;
    joystick.ignore_min = item->attribute(QStringLiteral("IgnoreMin")) != "no"_l1;
    bool ok = false;
    const int alarmMin = item->attribute(QStringLiteral("alarm-min")).toInt(&ok, 10);
    joystick.alarm_min = ok ? alarmMin : -1;
    bool alarmMaxOk = false;
    const int alarmMax = item->attribute(QStringLiteral("alarm-max")).toInt(&alarmMaxOk, 10);
    joystick.alarm_max = alarmMaxOk ? alarmMax : 4096;

    const QStringList parts = text.split(QLatin1Char(';'));
    if (parts.size() != 6) {
        qDebug() << "pendant-joystick:wrong parameters number:" << parts.size();
        if (!alarmMaxOk) {
            reportIncorrectFormat(name, text);
            joystick.type = 0;
        }
        return;
    }
    int *const values[] = {&joystick.p1, &joystick.p2, &joystick.p3, &joystick.p4, &joystick.p5};
    for (int i = 0; i < 5; ++i) {
        const int value = parts.at(i + 1).toInt(&ok, 10);
        if (!ok) {
            reportIncorrectFormat(name, text);
            joystick.type = 0;
            return;
        }
        *values[i] = value;
    }
    if (parts.at(0) != "adc-inputs"_l1) {
        reportIncorrectFormat(name, text);
        joystick.type = 0;
        return;
    }
    joystick.adc_inputs = 1;
}

bool ZelCNC::readInterfaceText(KXmlItem *item, const QString &rest, const QString &text)
{
    auto readPair = [item, &text](int &first, int &second, bool &enabled) {
        if (ZelSettingsReader::decimalPair(text, first, second))
            enabled = item->attribute(QStringLiteral("enabled")) != "no"_l1;
    };
    if (rest == "screen-position"_l1) {
        readPair(xml_cfg.screen_x, xml_cfg.screen_y, xml_cfg.screen_position_enabled);
    } else if (rest == "screen-geometry"_l1) {
        readPair(xml_cfg.screen_width, xml_cfg.screen_height, xml_cfg.screen_geometry_enabled);
    } else if (rest == "title-prefix"_l1) {
        title_prefix = text;
    } else if (rest == "configuration-password"_l1) {
        readPasswordForm(text);
    } else if (rest == "settings-nclist-font"_l1) {
        settings_nclist_font = text;
    } else if (rest == "settings-tree-font"_l1) {
        settings_tree_font = text;
    } else if (rest == "buttons-skin"_l1) {
        ButtonSkinBase = text;
    } else if (rest == "rendering-with-threads"_l1) {
    } else if (rest == "cutting-on-M-list"_l1) {
        createCuttingOnMList(text);
    } else if (rest == "cutting-off-M-list"_l1) {
        createCuttingOffMList(text);
    } else if (rest.startsWith("3d-"_l1)) {
        parseColorData(&view3dData, rest.mid(3), text);
    } else if (rest.startsWith("2d-"_l1)) {
        parseColorData(&view2dData, rest.mid(3), text);
    } else if (rest.startsWith("2dpreview-"_l1)) {
        parseColorData(&view2dPreviewData, rest.mid(int(strlen("2dpreview-"))), text);
    } else if (rest == "language"_l1) {
        language_name = text;
        installLanguage(text);
    } else {
        return false;
    }
    return true;
}

void ZelCNC::parseColorData(interface_3d_data_t *data, const QString &key, const QString &value)
{
    if (!data)
        return;
    if (!data->setField(key, value))
        qDebug() << "Unknown sub-field: cnc-interface-3d-color- ????" << key;
}
