#include <machine/latin1literal.h>
#include <machine/machineshared.h>
#include <machine/xstandalone.h>
#include <machine/zelcnc.h>
#include <machine/zelsettingsreader.h>

#include <core/kxmlitem.h>

#include <QDebug>

// The readers of the operator input pages: the hand wheels wired to board inputs, the wired
// pendant, the wireless pendant's keys, the keyboard jog keys and the hardware keys.

// The direction codes of the jog hot keys: X-, X+, Y-, Y+, Z-, Z+.
enum : int {
    JogHotXMinus = 1,
    JogHotXPlus = 2,
    JogHotYMinus = 3,
    JogHotYPlus = 4,
    JogHotZMinus = 5,
    JogHotZPlus = 6,
};

// The hand wheel of item `item` (wheel w - 1); `single` tells whether it has no second input
// and `first` gives its first input number.
static ZelPendant readWheel(const KXmlItem *item, int index, bool &single, int &first)
{
    ZelPendant wheel;
    auto attribute = [item](const char *name) { return item->attribute(QLatin1String(name)); };

    first = 0;
    if (ZelSettingsReader::decimal(attribute("in1"), first))
        wheel.input_a = quint8(first);
    int second = 0;
    single = !ZelSettingsReader::decimal(attribute("in2"), second) || second < 0;
    wheel.input_b = single ? 255 : quint8(second);
    wheel.wheel_index = index;

    QString step = attribute("step");
    double x = 0;
    if (step.contains("soft"_l1) || step.isEmpty()) {
        step.remove(QStringLiteral("soft*"));
        wheel.soft_step = 1;
        wheel.counter_range = 65536;
        wheel.scale = ZelSettingsReader::real(step, x) ? x : 1.0;
    } else if (ZelSettingsReader::real(step, x)) {
        wheel.soft_step = 0;
        wheel.step = x;
        wheel.scale = 1.0;
    } else {
        wheel.soft_step = 1;
        wheel.counter_range = 65536;
        wheel.scale = 1.0;
    }

    struct AxisCode {
        const char *text;
        int selector;
        int code;
    };
    static const AxisCode axes[] = {
        {"x", 1, 0},       {"y", 2, 0},        {"z", 3, 0},
        {"a", 4, 0},       {"b", 5, 0},        {"c", 6, 0},
        {"u", 7, 0},       {"v", 8, 0},        {"w", 9, 0},
        {"plus0", 32, 0},  {"plus1", 33, 0},   {"soft", 100, 0},
        {"spindle", 101, 0}, {"spindle-speed", 102, 0x5051}, {"gp-encoder", 103, 0x5052},
        {"thc-z", 110, 0x5050},
    };
    wheel.variable = 0;
    const QString axis = attribute("axis");
    for (const AxisCode &a : axes) {
        if (axis == QLatin1String(a.text)) {
            wheel.setAxisType(a.selector);
            wheel.variable = a.code;
            break;
        }
    }
    return wheel;
}

void ZelCNC::tabmpgnputs_init()
{
    if (const KXmlItem *item = getItem(QStringLiteral("mpg-through-inputs"))) {
        markItemChanged(item);
        removeItem(QStringLiteral("mpg-through-inputs"));
    }
    updateWheels();
}

void ZelCNC::updateWheels()
{
    ZelSettingsReader reader(*this);
    mpg_wheels.clear();
    bool changed = false;
    for (int w = 1; w <= 8; ++w) {
        const KXmlItem *item =
            reader.item(ZelSettingsReader::indexed(QStringLiteral("mpg-through-inputs-%d"), w));
        if (!item)
            continue;
        bool single = false;
        int first = 0;
        ZelPendant wheel = readWheel(item, w - 1, single, first);
        if (!ZelSettingsReader::yesFlag(item->attribute(QStringLiteral("enabled"))))
            continue;
        wheel.counter_range = 65536;
        mpg_wheels.append(wheel);
        if (!single)
            continue;
        // A single input is an encoder channel of the board.
        qDebug() << "//QX7-QX10 Encoders" << first;
        if (first >= 0 && first < int(qx5_encoder_resolution.size())) {
            qx5_encoder_resolution[size_t(first)] = 7;
            changed = true;
        }
    }
    if (!changed)
        return;
    if (KXmlItem *config = reader.item(QStringLiteral("cnc-qx5-encoders-config"))) {
        QString text;
        for (int code : qx5_encoder_resolution)
            text += QString::number(code) + QLatin1Char(';');
        config->setAttribute(QStringLiteral("resolution"), text);
        markItemChanged(config);
    }
    sendQX5Encoders();
}

// The four parts of an MPG list of the wired pendant, or none when it does not have four.
static QStringList fourParts(const KXmlItem *item, const char *attribute, bool keepEmpty)
{
    const QString text = item->attribute(QLatin1String(attribute));
    QStringList parts = keepEmpty ? ZelSettingsReader::keepEmptyList(text)
                                  : ZelSettingsReader::skipEmptyList(text);
    if (parts.size() != 4)
        parts.clear();
    return parts;
}

void ZelCNC::tabhardpendant_init()
{
    hard_pendant_jog_minus.fill(-1);
    hard_pendant_jog_plus.fill(-1);
    hard_pendant_stop = hard_pendant_start = hard_pendant_emergency = -1;
    hard_pendant_eaxis_plus.fill(-1);
    hard_pendant_eaxis_minus.fill(-1);
    hard_pendant_mpg_enabled.fill(false);
    hard_pendant_mpg_addr.fill(15);
    hard_pendant_mpg_axis.fill(15);
    hard_pendant_mpg_step.fill(0.001);
    hard_pendant_mpg_mul.fill(1.0);

    ZelSettingsReader reader(*this);
    if (const KXmlItem *item = reader.item(QStringLiteral("cnc-hard-pendant-jog"))) {
        // A missing key reads as input 0.
        static const char letters[] = "xyzabcuv";
        for (size_t i = 0; i < 8; ++i) {
            const QByteArray plus = QByteArray(1, letters[i]) + "plus";
            const QByteArray minus = QByteArray(1, letters[i]) + "minus";
            hard_pendant_jog_plus[i] = decimalOr(item, plus.constData(), 0);
            hard_pendant_jog_minus[i] = decimalOr(item, minus.constData(), 0);
        }
        hard_pendant_eaxis_plus[0] = decimalOr(item, "eaxis0plus", 0);
        hard_pendant_eaxis_minus[0] = decimalOr(item, "eaxis0minus", 0);
    }
    if (const KXmlItem *item = reader.item(QStringLiteral("cnc-hard-pendant-buttons"))) {
        hard_pendant_start = decimalOr(item, "start", 0);
        hard_pendant_stop = decimalOr(item, "stop", 0);
        hard_pendant_emergency = decimalOr(item, "emergency", 0);
    }
    const KXmlItem *item = reader.item(QStringLiteral("cnc-hard-pendant-mpg"));
    if (!item)
        return;
    const QStringList enabled = fourParts(item, "enabled", false);
    for (int j = 0; j < 4; ++j)
        hard_pendant_mpg_enabled[size_t(j)] = !enabled.isEmpty() && enabled.at(j) == "1"_l1;
    // An address or axis that does not read disables its channel; a list of another length
    // disables them all.
    auto readChannels = [this](const QStringList &parts, std::array<int, 4> &target) {
        if (parts.isEmpty()) {
            hard_pendant_mpg_enabled.fill(false);
            return;
        }
        for (int j = 0; j < 4; ++j) {
            int n = 0;
            if (!ZelSettingsReader::decimal(parts.at(j), n))
                hard_pendant_mpg_enabled[size_t(j)] = false;
            target[size_t(j)] = n;
        }
    };
    readChannels(fourParts(item, "addr", false), hard_pendant_mpg_addr);
    readChannels(fourParts(item, "axis", false), hard_pendant_mpg_axis);
    auto readReals = [](const QStringList &parts, std::array<double, 4> &target) {
        for (int j = 0; j < parts.size(); ++j) {
            double x = 0;
            ZelSettingsReader::real(parts.at(j), x);
            target[size_t(j)] = x;
        }
    };
    readReals(fourParts(item, "step", true), hard_pendant_mpg_step);
    readReals(fourParts(item, "mul", true), hard_pendant_mpg_mul);
}

void ZelCNC::tabxhc_init()
{
    ZelSettingsReader reader(*this);
    xhc_buttons.clear();
    for (int k = 0; k < 64; ++k) {
        const KXmlItem *item =
            reader.item(ZelSettingsReader::indexed(QStringLiteral("xhc-pendant-key-%d"), k));
        if (!item)
            continue;
        const QString slot = item->attribute(QStringLiteral("slot"));
        // Entry 0 of the catalogue means that nothing is assigned.
        if (hotkey_slot_keys.indexOf(slot) <= 0)
            continue;
        xhc_buttons.push_back(
            makeXhcBinding(k, slot, item->attribute(QStringLiteral("parameter"))));
    }
    if (standAlone())
        standAlone()->menuActive = 0;
}

std::unique_ptr<xhc_button_cfg_t> ZelCNC::makeXhcBinding(int key, const QString &slot,
                                                         const QString &parameter)
{
    auto button = std::make_unique<xhc_button_cfg_t>();
    button->key_number = key;
    button->action_number = -1;
    button->slot_parameter = parameter;
    QString parsed;
    if (parseHotkeyAction(slot, button->action_number, parsed)) {
        if (!parsed.isEmpty())
            button->slot_parameter = parsed;
    } else {
        button->slot_text = slot;
    }
    return button;
}

void ZelCNC::tabhotkey_init()
{
    ZelSettingsReader reader(*this);
    // The arrow keys jog X and Y, Page Down and Page Up Z, unless the profile says otherwise.
    const KXmlItem *keys = reader.item(QStringLiteral("cnc-jog-hotkeys"));
    jog_key_left = keys ? decimalOr(keys, "left", JogHotXMinus) : JogHotXMinus;
    jog_key_right = keys ? decimalOr(keys, "right", JogHotXPlus) : JogHotXPlus;
    jog_key_up = keys ? decimalOr(keys, "up", JogHotYPlus) : JogHotYPlus;
    jog_key_down = keys ? decimalOr(keys, "down", JogHotYMinus) : JogHotYMinus;
    jog_key_pgup = keys ? decimalOr(keys, "pgup", JogHotZPlus) : JogHotZPlus;
    jog_key_pgdown = keys ? decimalOr(keys, "pgdown", JogHotZMinus) : JogHotZMinus;
    const KXmlItem *item = reader.item(QStringLiteral("cnc-ctrl-shift-jog-overspeed"));
    if (!item) {
        shift_jog_speed = ctrl_jog_speed = 100;
        shift_jog_enabled = ctrl_jog_enabled = false;
        return;
    }
    shift_jog_enabled = ZelSettingsReader::yesFlag(item->attribute(QStringLiteral("shift-en")));
    ctrl_jog_enabled = ZelSettingsReader::yesFlag(item->attribute(QStringLiteral("ctrl-en")));
    shift_jog_speed = decimalOr(item, "shift-speed", 100);
    ctrl_jog_speed = decimalOr(item, "ctrl-speed", 100);
}

void ZelCNC::tabhardkey_init()
{
    ZelSettingsReader reader(*this);
    if (const KXmlItem *item = reader.item(QStringLiteral("cnc-hardkey-cfg")))
        hardkey_first_press_filter = decimalOr(item, "first_press_filter", 0);
}

void ZelCNC::tabkeypanel_init()
{
    // The PC's serial port serves the key panel and the power-supply link on it: it opens at
    // the load, not only when the key panel's page is built.
    ZelSettingsReader reader(*this);
    if (const KXmlItem *item = reader.item(QStringLiteral("cnc-zelpanel-serial")))
        zelpanel_cfg.readSettings(*item);
    zelpanelReOpen();
}
