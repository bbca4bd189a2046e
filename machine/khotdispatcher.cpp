#include <machine/khotdispatcher.h>

#include <core/kxmlitem.h>
#include <machine/machineshared.h>
#include <machine/zelcnc.h>
#include <machine/zeldialogsbase.h>
#include <machine/zelguineighbours.h>

#include <QDebug>
#include <QLatin1String>

#include <cmath>

namespace
{

ZelCNC *core()
{
    return dynamic_cast<ZelCNC *>(zelcnc);
}

// A decimal integer, or -1 when the text is none.
int decimalOrNone(const QString &text)
{
    bool ok = false;
    const int n = text.toInt(&ok, 10);
    return ok ? n : -1;
}

QString attributeOf(const KXmlItem *item, const char *name)
{
    return item ? item->attribute(QLatin1String(name)) : QString();
}

// The first "/" part of each ":" part after the first into `first`, the second into `second`;
// a part without exactly two fields gives `missing` and "0" (`missing` null: its only field).
void splitAlternatives(const QString &text, QStringList &first, QStringList &second,
                       const char *missing)
{
    const QStringList parts = text.split(QLatin1Char(':'));
    for (int i = 1; i < parts.size(); ++i) {
        const QStringList fields = parts.at(i).split(QLatin1Char('/'));
        if (fields.size() == 2) {
            first << fields.at(0);
            second << fields.at(1);
        } else {
            first << (missing ? QString::fromLatin1(missing) : fields.at(0));
            second << QStringLiteral("0");
        }
    }
}

} // namespace

KHotDispatcher::KHotDispatcher(KXmlItem *item_, QObject *parent) : QObject(parent), item(item_)
{
    if (!item)
        return;
    parseAction(item->attribute(QStringLiteral("action")), arguments, secondArguments, kind);
    const QString release = item->attribute(QStringLiteral("action2"));
    if (!release.isEmpty())
        parseAction(release, releaseArguments, releaseSecondArguments, releaseKind);
}

KHotDispatcher::KHotDispatcher(const QString &action, const QString &display, QObject *parent)
    : QObject(parent)
{
    const QString name = without(display, {"display-"});
    if (action == QLatin1String("zelitem-value-inc")) {
        kind = hot_item_inc;
        arguments << name;
    } else if (action == QLatin1String("zelitem-value-dec")) {
        kind = hot_item_dec;
        arguments << name;
    } else {
        qDebug().noquote() << "(2)KHotDispatcher:: Unknown action:" << action;
    }
}

void KHotDispatcher::parseAction(QString text, QStringList &a, QStringList &b, int &k)
{
    a.clear();
    b.clear();
    if (startsWith(text, "plc-run:") || startsWith(text, "direct-plc:")) {
        k = hot_plc_run;
        splitAlternatives(text, a, b, "none");
        return;
    }
    if (startsWith(text, "soft-plc-run:") || startsWith(text, "soft-plc-stop:") ||
        startsWith(text, "*soft-plc-stop:")) {
        k = startsWith(text, "soft-plc-run:")    ? hot_soft_plc_run
            : startsWith(text, "soft-plc-stop:") ? hot_soft_plc_stop
                                                 : hot_soft_plc_xstop;
        splitAlternatives(text, a, b, nullptr);
        return;
    }
    if (startsWith(text, "soft-plc-run-confirm:")) {
        k = hot_soft_plc_run_confirm;
        a = without(text, {"soft-plc-run-confirm:"}).split(QLatin1Char('$'));
        return;
    }
    if (startsWith(text, "weblink-open")) {
        k = hot_weblink_open;
        return;
    }
    if (startsWith(text, "direct-run:")) {
        k = hot_direct_run;
        const QString rest = without(text, {"direct-run:"});
        const QStringList parts = rest.split(QLatin1Char(':'));
        a = parts.size() < 2 ? rest.split(QLatin1Char(';')) : parts;
        return;
    }
    if (startsWith(text, "multidev-plc-run:")) {
        k = hot_multidev_plc;
        a << without(text, {"multidev-plc-run:"});
        return;
    }
    if (startsWith(text, "action-list:")) {
        k = hot_action_list;
        const QString rest = without(text, {"action-list:"});
        b << rest.split(rest.contains(QLatin1Char('$')) ? QLatin1Char('$') : QLatin1Char(':'));
        qDebug().noquote() << "hotdisplay:action-list" << b;
        return;
    }
    if (text.contains(QLatin1String("zeldev-var:")) ||
        text.contains(QLatin1String("device-variable:"))) {
        k = hot_zeldev_var;
        const QStringList parts =
            without(text, {"zeldev-var:", "device-variable:"}).split(QLatin1Char(':'));
        for (const QString &part : parts) {
            const QStringList fields = part.split(QLatin1Char('/'));
            if (fields.size() != 3) {
                k = hot_none;
                return;
            }
            a << fields.at(0);
            b << fields.at(1) << fields.at(2);
        }
        return;
    }
    if (startsWith(text, "switch-cnc-gvariable")) {
        const QString rest = without(text, {"switch-cnc-gvariable"});
        if (!startsWith(rest, "-") && !startsWith(rest, ":")) {
            k = hot_none;
            return;
        }
        k = hot_switch_gvariable;
        variable = decimalOrNone(rest.mid(1));
        a = attributeOf(item, "data").split(QLatin1Char(';'), Qt::SkipEmptyParts);
        values.clear();
        for (const QString &part : qAsConst(a)) {
            bool ok = false;
            const double value = part.toDouble(&ok);
            // "nan" and "inf" read as numbers but no variable can hold them.
            if (ok && std::isfinite(value))
                values << value;
        }
        return;
    }
    if (startsWith(text, "cnc-gvariable-vset-")) {
        k = hot_vset_gvariable;
        values.clear();
        b = without(text, {"cnc-gvariable-vset-"}).split(QLatin1Char('/'), Qt::SkipEmptyParts);
        variable = b.size() == 2 ? decimalOrNone(b.at(0)) : -1;
        return;
    }
    if (startsWith(text, "cnc-gvariable-clear-") || startsWith(text, "cnc-gvariable-set-")) {
        const bool clear = startsWith(text, "cnc-gvariable-clear-");
        k = clear ? hot_clear_gvariable : hot_set_gvariable;
        values.clear();
        variable =
            decimalOrNone(without(text, {clear ? "cnc-gvariable-clear-" : "cnc-gvariable-set-"}));
        return;
    }
    static const struct {
        const char *text;
        Kind kind;
    } Players[] = {
        {"player-play", hot_player_play},
        {"servo-pid-on", hot_servo_on},
        {"servo-pid-off", hot_servo_off},
        {"player-play-edge", hot_player_play_edge},
        {"player-simulate-forward", hot_simulate_forward},
        {"player-simulate-backward", hot_simulate_backward},
        {"player-simulate-stop", hot_simulate_stop},
        {"player-play-edge-confirm", hot_player_play_edge_confirm},
        {"player-stop", hot_player_stop},
    };
    for (const auto &player : Players) {
        if (text == QLatin1String(player.text)) {
            k = player.kind;
            a << text;
            return;
        }
    }
    if (startsWith(text, "multidev-jog-z-")) {
        k = hot_multidev_jog_z;
        a << without(text, {"multidev-jog-z-"});
        return;
    }
    if (startsWith(text, "direct-run-confirm:")) {
        k = hot_direct_run_confirm;
        a = without(text, {"direct-run-confirm:"}).split(QLatin1Char(';'));
        return;
    }
    if (startsWith(text, "direct-plc-confirm:") || startsWith(text, "plc-run-confirm:")) {
        k = hot_plc_run_confirm;
        a = without(text, {"direct-plc-confirm:", "plc-run-confirm:"}).split(QLatin1Char(';'));
        return;
    }
    if (startsWith(text, "radio-confirm")) {
        k = hot_radio_confirm;
        a = attributeOf(item, "text").split(QLatin1Char(';'));
        return;
    }
    if (startsWith(text, "digit-input-box:") || startsWith(text, "run-numpad:")) {
        k = hot_numpad;
        a = without(text, {"digit-input-box:", "run-numpad:"}).split(QLatin1Char(':'));
        return;
    }
    if (startsWith(text, "direct-set-cnc-var:") || startsWith(text, "cnc-variable:")) {
        k = hot_cnc_variable;
        const QString rest = without(text, {"direct-set-cnc-var:", "cnc-variable:"});
        a = rest.split(QLatin1Char('='));
        if (a.size() < 2)
            a = rest.split(QLatin1Char('/'));
        return;
    }
    if (startsWith(text, "hw-direct-")) {
        static const struct {
            const char *text;
            Kind kind;
        } Outputs[] = {
            {"binary-set-", hot_hw_direct_set},
            {"binary-clear-", hot_hw_direct_clear},
            {"pwm-", hot_hw_direct_pwm},
            {"dac-", hot_hw_direct_dac},
        };
        const QString rest = without(text, {"hw-direct-"});
        k = hot_none;
        for (const auto &output : Outputs) {
            if (!startsWith(rest, output.text))
                continue;
            k = output.kind;
            a << without(rest, {output.text});
            bool ok = false;
            const int n = a.first().toInt(&ok, 0);
            variable = ok ? n : -1;
            break;
        }
        return;
    }
    const auto commandArguments = [&](bool confirm) {
        a << attributeOf(item, "wcmdline");
        if (confirm)
            a << attributeOf(item, "boxmessage");
    };
    if (text.contains(QLatin1String("system-cmd"))) {
        const bool confirm = text == QLatin1String("system-cmd-confirm");
        k = confirm ? hot_system_cmd_confirm : hot_system_cmd;
        if (item)
            commandArguments(confirm);
        return;
    }
    if (text.contains(QLatin1String("application-close-confirm"))) {
        k = hot_application_close;
        return;
    }
    if (text.contains(QLatin1String("system-process"))) {
        const bool confirm = text == QLatin1String("system-process-confirm");
        k = confirm ? hot_system_process_confirm : hot_system_process;
        if (item)
            commandArguments(confirm);
        return;
    }
    k = hot_none;
    qDebug().noquote() << "KHotDispatcher:: Unknown action:" << text;
}

void KHotDispatcher::dispatch()
{
    commonDispatch(kind, arguments, secondArguments);
}

void KHotDispatcher::dispatch2()
{
    commonDispatch(releaseKind, releaseArguments, releaseSecondArguments);
}

void KHotDispatcher::commonDispatch(int &k, QStringList &a, QStringList &b)
{
    ZelCNC *cnc = core();
    if (!cnc)
        return;
    const auto integer = [](const QString &text, int &value) {
        bool ok = false;
        value = text.toInt(&ok, 0);
        return ok;
    };
    switch (k) {
    case hot_plc_run:
        if (!a.isEmpty() && !b.isEmpty())
            cnc->directPLC(a.first(), b.first(), true);
        break;
    case hot_zeldev_var: {
        bool numberRead = false;
        int value = 0;
        const ushort number = b.value(0).toUShort(&numberRead, 0);
        if (!a.isEmpty() && b.size() >= 2 && numberRead && integer(b.at(1), value))
            cnc->directZelDevVar(a.first(), number, unsigned(value));
        break;
    }
    case hot_system_cmd:
        if (!a.isEmpty())
            cnc->systemCmd(a.first());
        break;
    case hot_system_cmd_confirm:
        cnc->confirmSystemCmd(item);
        break;
    case hot_system_process:
        if (!a.isEmpty())
            cnc->system2Cmd(a.first(), item);
        break;
    case hot_system_process_confirm:
        cnc->confirmSystem2Cmd(item);
        break;
    case hot_direct_run:
        cnc->directRun(&a);
        break;
    case hot_cnc_variable:
        setCncVar(a);
        break;
    case hot_player_stop:
        cnc->playerStop();
        break;
    case hot_direct_run_confirm:
        cnc->confirmDirectRun(item, a);
        break;
    case hot_numpad:
        cnc->numpadBox(item, a);
        break;
    case hot_item_inc:
    case hot_item_dec:
        if (!a.isEmpty())
            cnc->changeItem(a.first(), k == hot_item_inc ? 1.0 : -1.0);
        break;
    case hot_player_play:
        cnc->playerPlay();
        break;
    case hot_multidev_plc:
        if (!a.isEmpty())
            cnc->multidevPLC(a.first());
        break;
    case hot_switch_gvariable:
        switchGVariable();
        break;
    case hot_radio_confirm:
        cnc->confirmRadioBox(item);
        break;
    case hot_multidev_jog_z:
        if (!a.isEmpty())
            cnc->multidevJogZ(a.first());
        break;
    case hot_hw_direct_set:
    case hot_hw_direct_clear: {
        int output = 0;
        if (!a.isEmpty() && integer(a.first(), output))
            cnc->hwDirectBit(k == hot_hw_direct_set, output);
        break;
    }
    case hot_hw_direct_pwm:
        qDebug().noquote() << "hot_hw_direct_pwm: not implemented yet.";
        break;
    case hot_hw_direct_dac:
        qDebug().noquote() << "hot_hw_direct_dac: not implemented yet.";
        break;
    case hot_player_play_edge:
        cnc->playerPlayEdge();
        break;
    case hot_player_play_edge_confirm:
        cnc->confirmPlayEdge();
        break;
    case hot_soft_plc_run: {
        if (a.isEmpty())
            break;
        bool ok = false;
        const int value = b.value(0).toInt(&ok, 10);
        if (ok)
            cnc->softPLC_Param(a.first(), value);
        else
            cnc->softPLC(a.first());
        break;
    }
    case hot_soft_plc_run_confirm:
        if (a.size() == 2)
            cnc->confirmSoftPLC(a.at(1), a.at(0));
        break;
    case hot_soft_plc_stop:
    case hot_soft_plc_xstop:
        if (a.isEmpty() || b.isEmpty())
            break;
        if (k == hot_soft_plc_stop)
            cnc->softPLC_Stop(a.first());
        else
            cnc->softPLC_XStop(a.first());
        break;
    case hot_servo_on:
        cnc->slotServoON();
        break;
    case hot_servo_off:
        cnc->slotServoOFF();
        break;
    case hot_simulate_forward:
        cnc->playerSimulateForward();
        break;
    case hot_simulate_backward:
        cnc->playerSimulateBackward();
        break;
    case hot_simulate_stop:
        cnc->playerSimulateStop();
        break;
    case hot_vset_gvariable: {
        qDebug().noquote() << "case hot_vset_gvariable:" << variable << b;
        bool ok = false;
        const double value = b.value(1).toDouble(&ok);
        if (variable >= 0 && b.size() >= 2 && ok)
            cnc->setGVariable(variable, value);
        break;
    }
    case hot_set_gvariable:
    case hot_clear_gvariable:
        if (variable >= 0)
            cnc->setGVariable(variable, k == hot_set_gvariable ? 1.0 : 0.0);
        break;
    case hot_action_list: {
        // The list is copied: an element may rebuild the screens and so this dispatcher.
        const QStringList list = b;
        KXmlItem *const own = item;
        for (const QString &entry : list)
            cnc->applyActionK(entry, own);
        break;
    }
    case hot_plc_run_confirm:
        cnc->confirmDirectPLC(item, a);
        break;
    case hot_application_close:
        cnc->closeApp(item ? item->confirmMessage() : QString());
        break;
    case hot_weblink_open: {
        qDebug().noquote() << "hot_weblink_open:";
        const QString link = attributeOf(item, "link");
        ZelDialogsBase *dialogs = zelGuiNeighbours().dialogs;
        if (!link.isEmpty() && dialogs)
            dialogs->openLink(link);
        break;
    }
    default:
        qDebug().noquote() << "KHotDispatcher::dispatch() : unknown Type:" << k;
        break;
    }
}

void KHotDispatcher::setCncVar(const QStringList &a)
{
    ZelCNC *cnc = core();
    if (!cnc)
        return;
    if (a.size() != 2) {
        qDebug().noquote() << "KHotDispatcher::setCncVar(): Error: Wrong syntax.";
        return;
    }
    const int number = a.at(0).toInt(nullptr, 0);
    if (number == 208) {
        cnc->setJogSize(a.at(1).toDouble());
        return;
    }
    if (number == 209) {
        cnc->setVariable(5522, cnc->getFVariable(5523));
        return;
    }
    unsigned short value = ushort(a.at(1).toInt(nullptr, 10));
    if (number >= 0 && number <= 255)
        cnc->setZelSlaveVariables(2, number, 1, &value);
    else if (number >= 256 && number <= 271)
        cnc->setZelSlaveVariables(2, number - 16, 0x10000, &value);
    else
        qDebug().noquote() << "KHotDispatcher::setCncVar(): Error: Wrong variable number:"
                           << number;
}

void KHotDispatcher::switchGVariable()
{
    ZelCNC *cnc = core();
    if (!cnc || variable < 0 || values.isEmpty())
        return;
    const double current = cnc->getFVariable(variable);
    double next = values.first();
    for (int i = 0; i < values.size(); ++i) {
        if (std::fabs(values.at(i) - current) <= 0.000001) {
            next = values.at((i + 1) % values.size());
            break;
        }
    }
    cnc->setGVariable(variable, next);
}

void KHotDispatcher::dispatchToggle(bool on)
{
    ZelCNC *cnc = core();
    if (!cnc || arguments.size() < 2)
        return;
    const int i = on ? 1 : 0;
    switch (kind) {
    case hot_plc_run:
        if (i < secondArguments.size())
            cnc->directPLC(arguments.at(i), secondArguments.at(i), true);
        break;
    case hot_direct_run: {
        QStringList lines = arguments.at(i).split(QLatin1Char(';'));
        qDebug().noquote() << "dispatchToggle: zelcnc->directRun:" << lines;
        cnc->directRun(&lines);
        break;
    }
    case hot_zeldev_var: {
        if (2 * i + 1 >= secondArguments.size())
            break;
        bool numberRead = false;
        bool valueRead = false;
        const ushort number = secondArguments.at(2 * i).toUShort(&numberRead, 10);
        const unsigned value = secondArguments.at(2 * i + 1).toUInt(&valueRead, 10);
        if (numberRead && valueRead)
            cnc->directZelDevVar(arguments.at(i), number, value);
        else
            qDebug().noquote() << "Toggle-switch dispatcher: not a number:" << secondArguments;
        break;
    }
    default:
        qDebug().noquote() << "Toggle-switch dispatcher: Unknown type:" << kind << arguments;
        break;
    }
}
