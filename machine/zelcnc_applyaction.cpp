// The string entry point of the actions and the text actions of the screen controls: an
// item's pre-parsed action number, the spacing of string actions through the action queue,
// and the actions that have no number of their own. GUI thread.
#include <machine/zelcnc.h>

#include <core/kxmlitem.h>
#include <machine/naction.h>
#include <machine/zeldialogsbase.h>
#include <machine/zelguineighbours.h>

#include <QDebug>
#include <QLatin1String>
#include <QStringList>

#include <limits>

#ifndef ZEL_PANEL_CODE_OFFSET
#error "ZEL_PANEL_CODE_OFFSET comes from the build settings"
#endif

namespace
{

// String actions run at least this far apart; one that comes sooner waits in the queue.
const qint64 ActionSpacingMs = 32;
const int GVariableCount = 16000;
// The code of "cnc-password-widget-" opens its panel when it is the other code plus this.
const qint64 PanelCodeOffset = ZEL_PANEL_CODE_OFFSET;

// `text` without every occurrence of `prefix`, as the action texts remove their prefixes.
QString without(const QString &text, const char *prefix)
{
    QString rest = text;
    rest.remove(QLatin1String(prefix));
    return rest;
}

bool startsWith(const QString &text, const char *prefix)
{
    return text.startsWith(QLatin1String(prefix));
}

bool readDecimal(const QString &text, int &value)
{
    bool ok = false;
    value = text.toInt(&ok, 10);
    return ok;
}

// An integer in C notation: decimal, "0x" hexadecimal or leading-"0" octal.
bool readCInteger(const QString &text, int &value)
{
    bool ok = false;
    value = text.toInt(&ok, 0);
    return ok;
}

} // namespace

void ZelCNC::applyAction(const QString &action, int number, KXmlItem *item, bool flag)
{
    if (item) {
        const int code = flag ? item->Action2Code : item->ActionCode;
        if (code > 0) {
            const QString parameter = flag ? item->Action2Data : item->ActionData;
            applyNAction(code, false, &parameter, false);
            return;
        }
    }
    const qint64 now = actionClock();
    if (m_lastActionMs >= 0 && now - m_lastActionMs < ActionSpacingMs) {
        queuedActions << action_item_t{action, number, item, flag};
        return;
    }
    m_lastActionMs = now;

    QString a = action;
    QString p;
    if (item && startsWith(item->attribute(QStringLiteral("name")), "cnc-hardkey-generated")) {
        // A hardware key carries its action in its own attributes: "action:parameter", or the
        // parameter in "data" ("data2" for the release).
        a = item->attribute(flag ? QStringLiteral("action2") : QStringLiteral("action"));
        const QStringList parts = a.split(QLatin1Char(':'), Qt::SkipEmptyParts);
        if (flag) {
            if (parts.size() >= 2)
                p = parts.at(1);
            if (p.isEmpty())
                p = item->attribute(QStringLiteral("data2"));
        } else {
            p = parts.size() < 2 ? item->attribute(QStringLiteral("data")) : parts.at(1);
        }
    }
    runStringAction(a, p, number, item, flag);
}

void ZelCNC::runStringAction(const QString &a, const QString &p, int value, KXmlItem *item,
                             bool flag)
{
    if (startsWith(a, "player-")) {
        applyPlayerText(without(a, "player-"));
        return;
    }
    if (startsWith(a, "mode-")) {
        applyJogModeText(without(a, "mode-"));
        return;
    }
    if (startsWith(a, "pendant-set-")) {
        applyPendantSetting(without(a, "pendant-set-"), p);
        return;
    }
    if (a == QLatin1String("advanced-config")) {
        openAdvancedConfig(false);
        return;
    }
    if (startsWith(a, "cnc-gvariable-inc-") || startsWith(a, "cnc-gvariable-dec-")) {
        applyGVariableStep(a, startsWith(a, "cnc-gvariable-inc-"));
        return;
    }
    if (isGVariableText(a)) {
        applyHotkeyVariable(a, value);
        return;
    }
    if (startsWith(a, "show-widget-")) {
        applyShowWidget(without(a, "show-widget-"));
        return;
    }
    if (startsWith(a, "jog-")) {
        applyJogText(without(a, "jog-"));
        return;
    }
    if (startsWith(a, "plc-run:") || startsWith(a, "direct-plc:")) {
        QString rest = without(without(a, "plc-run:"), "direct-plc:");
        if (rest.isEmpty())
            rest = p;
        const QStringList fields = rest.split(QLatin1Char('/'));
        if (fields.size() == 2)
            directPLC(fields.at(0), fields.at(1), true);
        else
            qDebug().noquote() << "Hotkey//plc-run//Unknown format:" << a << p;
        return;
    }
    if (startsWith(a, "soft-plc-run:")) {
        const QString rest = without(a, "soft-plc-run:");
        runSoftPLCText(rest.isEmpty() ? p : rest);
        return;
    }
    if (startsWith(a, "hw-direct-")) {
        // Recognised and without effect: the numbered actions drive the direct outputs.
        const QString r = without(a, "hw-direct-");
        if (startsWith(r, "binary-set:"))
            qDebug().noquote() << "binary-set" << p << without(r, "binary-set:");
        return;
    }
    if (startsWith(a, "multidev-plc-run:")) {
        multidevPLC(without(a, "multidev-plc-run:"));
        return;
    }
    if (startsWith(a, "direct-run:")) {
        QStringList lines = (p.isEmpty() ? without(a, "direct-run:") : p).split(QLatin1Char(';'));
        directRun(&lines);
        return;
    }
    if (applyScreenWordAction(a))
        return;
    if (startsWith(a, "zelwidget-"))
        applyZelWidget(without(a, "zelwidget-"), p);
    else
        qDebug().noquote() << "ApplyAction:: Unknown hot-key:" << a << item << value << flag;
}

bool ZelCNC::applyScreenWordAction(const QString &a)
{
    if (a == QLatin1String("mdi-play"))
        mdiPlay();
    else if (a == QLatin1String("mdi-open"))
        mdiPlay2();
    else if (a == QLatin1String("pendant-play"))
        showPendant();
    else if (a == QLatin1String("servo-pid-on"))
        slotServoON();
    else if (a == QLatin1String("servo-pid-off"))
        slotServoOFF();
    else if (startsWith(a, "toggle-button-"))
        applyToggleButton(without(a, "toggle-button-"));
    else
        return false;
    return true;
}

bool ZelCNC::isGVariableText(const QString &a)
{
    for (const char *prefix : {"cnc-gvariable-switch-", "cnc-gvariable-change-",
                               "cnc-gvariable-set-", "cnc-gvariable-vset-",
                               "cnc-gvariable-clear-", "cnc-gvariable-toggle-"}) {
        if (startsWith(a, prefix))
            return true;
    }
    return false;
}

void ZelCNC::applyPlayerText(const QString &r)
{
    if (r == QLatin1String("play"))
        playerPlay();
    else if (r == QLatin1String("reset-and-play"))
        playerResetAndPlay();
    else if (r == QLatin1String("play-back"))
        goProgram(2);
    else if (r == QLatin1String("simulate-forward"))
        playerSimulateForward();
    else if (r == QLatin1String("simulate-backward"))
        playerSimulateBackward();
    else if (r == QLatin1String("simulate-stop"))
        playerSimulateStop();
    else if (r == QLatin1String("nc-reset"))
        playerNcReset();
    else if (r == QLatin1String("nc-tie"))
        playerNcTie();
    else if (r == QLatin1String("back-to-path"))
        playerBackToPath();
    else if (r == QLatin1String("play-step"))
        goProgram(5);
    else if (r == QLatin1String("play-step-backward"))
        goProgram(9);
    else if (r == QLatin1String("pause") || r == QLatin1String("stop"))
        playerStop();
}

void ZelCNC::applyJogModeText(const QString &r)
{
    if (!startsWith(r, "jog-unlimited"))
        return;
    if (r.contains(QLatin1String("shift")))
        setJogModeUnlimitedShift();
    else if (r.contains(QLatin1String("ctrl")))
        setJogModeUnlimitedCtrl();
    else
        setJogModeUnlimited();
}

void ZelCNC::applyPendantSetting(const QString &r, const QString &p)
{
    qDebug().noquote() << "ApplyAction:  pendant-set:" << r << p;
    if (startsWith(r, "axis")) {
        const QStringList fields = p.split(QLatin1Char('/'));
        int wheel = 0;
        int axis = 0;
        if (fields.size() != 2 || !readDecimal(fields.at(0), wheel)
            || !readDecimal(fields.at(1), axis) || wheel < 0 || axis < 0 || axis > 0xFF)
            return;
        if (ZelPendant *pendant = pendantHard(unsigned(wheel)))
            pendant->setAxis(quint8(axis));
        return;
    }
    if (startsWith(r, "mul:")) {
        const QStringList fields = without(r, "mul:").split(QLatin1Char('/'));
        int n = 0;
        if (fields.size() != 2 || !readDecimal(fields.at(1), n))
            return;
        updateHardPendantStep(n == 0 ? 0.001 : n == 1 ? 0.01 : n == 2 ? 0.1 : 1.0);
        return;
    }
    if (r == QLatin1String("mul")) {
        if (ZelPendant *pendant = pendantHard(0)) {
            qDebug().noquote() << "Pendant-Loop";
            pendant->loopMul();
        }
        stepWirelessMultiplier();
    }
}

void ZelCNC::applyGVariableStep(const QString &a, bool increment)
{
    int step = 1;
    if (const KXmlItem *item = getItem(a)) {
        int own = 0;
        if (readDecimal(item->attribute(QStringLiteral("step")), own))
            step = own;
    }
    int n = 0;
    if (!readDecimal(without(a, increment ? "cnc-gvariable-inc-" : "cnc-gvariable-dec-"), n)
        || n < 0 || n >= GVariableCount)
        return;
    setGVariable(n, getFVariable(n) + (increment ? step : -step));
}

void ZelCNC::applyHotkeyVariable(const QString &a, int value)
{
    if (value < 0) {
        for (int i = 0; i < HotKeysList.size() && value < 0; ++i) {
            if (HotKeysList.at(i).Action == a)
                value = i;
        }
        if (value < 0)
            return;
    }
    if (startsWith(a, "cnc-gvariable-vset-")) {
        const QStringList fields = without(a, "cnc-gvariable-vset-").split(QLatin1Char('/'));
        int n = 0;
        bool number = false;
        const double x = fields.value(1).toDouble(&number);
        if (fields.size() == 2 && readDecimal(fields.at(0), n) && number)
            setGVariable(n, x);
        else
            qDebug().noquote() << "Error: Wrong format for cnc-gvariable-vset:" << a;
        return;
    }
    if (value >= HotKeysList.size() || !HotKeysList.at(value).values)
        return;
    SHotkeyItem &entry = HotKeysList[value];
    const QVector<double> &values = *entry.values;
    static const char *const Kinds[] = {"cnc-gvariable-switch-", "cnc-gvariable-change-",
                                        "cnc-gvariable-toggle-", "cnc-gvariable-set-",
                                        "cnc-gvariable-clear-"};
    const int kinds = int(sizeof(Kinds) / sizeof(Kinds[0]));
    int kind = 0;
    while (kind < kinds && !startsWith(a, Kinds[kind]))
        ++kind;
    if (kind == kinds)
        return;
    // The entry's variable, else the number after the kind word (0 when it is none).
    int v = entry.variable;
    if (v < 0 && !readDecimal(without(a, Kinds[kind]), v))
        v = 0;
    if (v < 0 || v >= GVariableCount)
        return;
    switch (kind) {
    case 0: // switch
        if (values.isEmpty())
            return;
        entry.index = entry.index + 1 >= values.size() || entry.index < 0 ? 0 : entry.index + 1;
        setVariable(v, values.at(entry.index));
        return;
    case 1: // change
        if (!values.isEmpty())
            setVariable(v, values.first());
        return;
    case 2: // toggle
        entry.index = (entry.index & 1) ? 0 : 1;
        setVariable(v, entry.index);
        return;
    case 3: // set
        setVariable(v, 1);
        return;
    default: // clear
        setVariable(v, 0);
        return;
    }
}

void ZelCNC::applyShowWidget(const QString &r)
{
    using Signal = void (ZelCNC::*)();
    static const struct {
        const char *name;
        Signal signal;
    } Pages[] = {
        {"diagnose", &ZelCNC::showDiag}, {"config", &ZelCNC::showCfg},
        {"edit", &ZelCNC::showEdit},     {"lib", &ZelCNC::showLib},
        {"tools", &ZelCNC::showTools},   {"log", &ZelCNC::showLog},
        {"report", &ZelCNC::showReport}, {"support", &ZelCNC::showSupport},
        {"work", &ZelCNC::showWork},     {"rotation-tab", &ZelCNC::showRotation},
    };
    for (const auto &page : Pages) {
        if (r == QLatin1String(page.name)) {
            emit(this->*page.signal)();
            return;
        }
    }
    if (startsWith(r, "user:")) {
        const QString name = without(r, "user:");
        qDebug().noquote() << "emit showUser(name);" << name;
        emit showUser(name);
    } else if (r == QLatin1String("centring")) {
        showCentringView();
    } else if (r == QLatin1String("rotation")) {
        showRotationView();
    }
}

void ZelCNC::applyJogText(const QString &r)
{
    const bool minus = r.contains(QLatin1String("0-minus"));
    if (minus || r.contains(QLatin1String("0-plus"))) {
        const QString rest = without(r, minus ? "0-minus" : "0-plus");
        if (minus)
            xminusJogStart();
        else
            xplusJogStart();
        if (rest.isEmpty())
            return;
        if (rest == QLatin1String("-1-plus"))
            yplusJogStart();
        else if (rest == QLatin1String("-1-minus"))
            yminusJogStart();
        else
            qDebug().noquote() << (minus ? "Error: Unknown Jog direction:"
                                         : "Error:Unknown Jog direction:")
                               << r;
        return;
    }
    using Jog = void (ZelCNC::*)();
    static const struct {
        const char *prefix;
        Jog plus;
        Jog minus;
        Jog stop;
    } Axes[] = {
        {"1-", &ZelCNC::yplusJogStart, &ZelCNC::yminusJogStart, &ZelCNC::yJogStop},
        {"2-", &ZelCNC::zplusJogStart, &ZelCNC::zminusJogStart, &ZelCNC::zJogStop},
        {"3-", &ZelCNC::aplusJogStart, &ZelCNC::aminusJogStart, &ZelCNC::aJogStop},
        {"4-", &ZelCNC::bplusJogStart, &ZelCNC::bminusJogStart, &ZelCNC::bJogStop},
        {"5-", &ZelCNC::cplusJogStart, &ZelCNC::cminusJogStart, &ZelCNC::cJogStop},
        {"6-", &ZelCNC::uplusJogStart, &ZelCNC::uminusJogStart, &ZelCNC::uJogStop},
        {"7-", &ZelCNC::vplusJogStart, &ZelCNC::vminusJogStart, &ZelCNC::vJogStop},
    };
    for (const auto &axis : Axes) {
        if (!startsWith(r, axis.prefix))
            continue;
        const QString what = without(r, axis.prefix);
        if (what == QLatin1String("plus"))
            (this->*axis.plus)();
        else if (what == QLatin1String("minus"))
            (this->*axis.minus)();
        else if (what == QLatin1String("stop"))
            (this->*axis.stop)();
        return;
    }
    if (r.contains(QLatin1String("stop"))) {
        if (r == QLatin1String("0-stop"))
            xJogStop();
        else
            applyNAction(NACTION_JOG_STOP, false, nullptr, false);
        return;
    }
    qDebug().noquote() << "Error: Unknown jog-action:" << r;
}

ZelCNC::ToggleButtonFunction ZelCNC::toggleButtonFunction(const QString &name)
{
    static const struct {
        const char *name;
        ToggleButtonFunction toggle;
    } Buttons[] = {
        {"coordinates", &ZelCNC::toggleButtonCoordinates},
        {"jog-enable", &ZelCNC::toggleButtonJogEnable},
        {"jog-mode", &ZelCNC::toggleButtonJogMode},
        {"soft-limits", &ZelCNC::toggleButtonSoftLimits},
        {"mist", &ZelCNC::toggleButtonMist},
        {"flood", &ZelCNC::toggleButtonFlood},
        {"spindle", &ZelCNC::toggleButtonSpindle},
        {"ccw-spindle", &ZelCNC::toggleButtonCCWSpindle},
    };
    for (const auto &button : Buttons) {
        if (name == QLatin1String(button.name))
            return button.toggle;
    }
    return nullptr;
}

void ZelCNC::applyToggleButton(const QString &r)
{
    const ToggleButtonFunction toggle = toggleButtonFunction(r);
    if (!toggle) {
        qDebug().noquote() << "Error: Unknown ToggleButton Action:" << r;
        return;
    }
    // A registered switch's own connection runs the function, so the screen and the machine
    // stay in step.
    if (!toggleRegisteredControl(r.toLatin1().constData()))
        (this->*toggle)();
}

void ZelCNC::applyZelWidget(const QString &r, const QString &p)
{
    void (ZelCNC::*change)(const QString &, QWidget *) = nullptr;
    if (startsWith(r, "show:"))
        change = &ZelCNC::showZelWidget;
    else if (startsWith(r, "hide:"))
        change = &ZelCNC::hideZelWidget;
    else if (startsWith(r, "toggle:"))
        change = &ZelCNC::toggleZelWidget;
    if (!change) {
        qDebug().noquote() << "Error: Unknown Hotkey Custom Widget action:" << r;
        return;
    }
    if (!p.isEmpty())
        (this->*change)(p, nullptr);
}

bool ZelCNC::applyTextAction(const QString &text)
{
    if (startsWith(text, "multidev-plc-run:")) {
        multidevPLC(without(text, "multidev-plc-run:"));
        return true;
    }
    if (startsWith(text, "direct-run:")) {
        QStringList lines = without(text, "direct-run:").split(QLatin1Char(';'));
        directRun(&lines);
        return true;
    }
    if (startsWith(text, "plc-run-") || startsWith(text, "plc-run:")) {
        const QStringList fields =
            without(without(text, "plc-run-"), "plc-run:").split(QLatin1Char('/'));
        int value = 0;
        if (fields.size() == 2 && readCInteger(fields.at(1), value))
            directPLC(fields.at(0), value, true);
        return true;
    }
    if (startsWith(text, "soft-plc-run:")) {
        const QStringList fields = without(text, "soft-plc-run:").split(QLatin1Char('/'));
        int value = 0;
        if (fields.size() == 2 && readCInteger(fields.at(1), value))
            softPLC_Param(fields.at(0), value);
        return true;
    }
    if (startsWith(text, "zeldev-var:") || startsWith(text, "device-variable:")) {
        // "device/variable/value", read as a device-variable button reads its target.
        const QStringList fields =
            without(without(text, "zeldev-var:"), "device-variable:").split(QLatin1Char('/'));
        if (fields.size() != 3)
            return false;
        bool variableRead = false;
        const ushort variable = fields.at(1).trimmed().toUShort(&variableRead, 0);
        int value = 0;
        if (!variableRead || !readCInteger(fields.at(2).trimmed(), value))
            return false;
        directZelDevVar(fields.at(0), variable, unsigned(value));
        return true;
    }
    if (startsWith(text, "cnc-password-widget-")) {
        applyPanelCode(without(text, "cnc-password-widget-"));
        return true;
    }
    return false;
}

void ZelCNC::applyPanelCode(const QString &rest)
{
    // Neither the codes nor the offset are written to any log.
    const QStringList fields = rest.split(QLatin1Char('/'));
    int panel = 0;
    if (fields.size() != 3 || !readDecimal(fields.at(0), panel))
        return;
    ZelDialogsBase *dialogs = zelGuiNeighbours().dialogs;
    if (!dialogs)
        return;
    bool readA = false;
    bool readB = false;
    const qint64 codeA = fields.at(1).toLongLong(&readA, 10);
    const qint64 codeB = fields.at(2).toLongLong(&readB, 10);
    const bool open = readA && readB
        && codeB <= std::numeric_limits<qint64>::max() - PanelCodeOffset
        && codeA == codeB + PanelCodeOffset;
    if (open)
        dialogs->showPanel(panel);
    else
        dialogs->hidePanel(panel);
}
