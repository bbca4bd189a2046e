// The skinned button's last action names: PLC and direct runs through the item's hot
// dispatcher, modes, board, VM, device and G-variables, items and keypads, system commands, the
// generic suffixes, the screen commands, and the end of the chain.
#include <screen/ksvgbutton.h>

#include <core/kxmlitem.h>
#include <machine/khotdispatcher.h>
#include <machine/zelcnc.h>
#include <screen/actiontext.h>
#include <screen/zelitemswidget.h>

#include <QDebug>

namespace
{

// Prefixes whose commands the item's dispatcher runs, bound by the item's "event".
const char *const svgDispatcherPrefixes[] = {
    "soft-plc-run:", "soft-plc-stop:",      "soft-plc-run-confirm:", "*soft-plc-stop:",
    "plc-run:",      "direct-plc:",         "multidev-plc-run:",     "switch-cnc-gvariable",
    "direct-run:",   "direct-plc-confirm:", "plc-run-confirm:",      "direct-run-confirm:",
};

// A prefix and the core slot it binds.
struct SvgVariableKey {
    const char *name;
    const char *slot;
};

// The cutting modes act on the release, the other modes on the press.
const SvgVariableKey svgReleasedModes[] = {
    {"mode-cutting-ignore", "modeCuttingIgnore"},
    {"mode-cutting-toggle", "modeCuttingToggle"},
    {"mode-cutting-accept", "modeCuttingAccept"},
};

const SvgVariableKey svgPressedModes[] = {
    {"mdi-save-list", "mdiSaveList"},
    {"mode-show-ruler", "modeShowRuler"},
    {"mode-show-dimension", "modeShowDimension"},
    {"mode-show-workarea", "modeShowWorkArea"},
};

// Screen commands matched as the whole action, each on the press.
const SvgVariableKey svgExactScreenCommands[] = {
    {"show-simple-edit", "showSimpleEdit"},
    {"show-simple2-edit", "showSimple2Edit"},
    {"rotate-nc-last", "rotateNcLast"},
    {"cnc-cutchart-save", "cutchartSave"},
    {"cnc-cutchart-load", "cutchartLoad"},
    {"run-from-here", "runFromHere"},
    {"cutchart-json-save", "jsonCutchartSave"},
    {"cutchart-json-save-current", "jsonCutchartSaveCurrent"},
};

const SvgVariableKey svgApplicationCommands[] = {
    {"close-confirm", "closeApp"},
    {"minimize", "appMinimize"},
    {"close", "closeAppConfirmed"},
};

// The G-variable keys after the keypad, change, toggle, set and vset cases: the words taken
// out of the action to leave the G-variable number, and the button's slot. Each gets AR when
// `repeat`.
struct SvgGVariableKey {
    const char *prefix;
    const char *strip1;
    const char *strip2;
    const char *slot;
    bool repeat;
};

const SvgGVariableKey svgGVariableKeys[] = {
    {"cnc-gvariable-clear", "cnc-gvariable-clear:", "cnc-gvariable-clear-", "gvarClearHandler",
     false},
    {"cnc-gvariable-inc-", "cnc-gvariable-inc-", nullptr, "gvarIncHandler", true},
    {"cnc-gvariable-dec-", "cnc-gvariable-dec-", nullptr, "gvarDecHandler", true},
};

bool svgStartsWithAny(const QString &text, std::initializer_list<const char *> prefixes)
{
    for (const char *prefix : prefixes)
        if (text.startsWith(QLatin1String(prefix)))
            return true;
    return false;
}

} // namespace

bool KSvgButton::bindDispatcherEvent(QObject *dispatcher, const QString &event)
{
    const char *signal = nullptr;
    if (event == QLatin1String("both")) {
        bindAction("pressed", dispatcher, "dispatch");
        bindAction("released", dispatcher, "dispatch2");
    } else if (holdSignal(event, signal)) {
        bindAction(signal, dispatcher, "dispatch");
    } else if (event == QLatin1String("pressed")) {
        bindAction("pressed", dispatcher, "dispatch");
    } else {
        return false;
    }
    return true;
}

bool KSvgButton::parseActionVariables(QString action, KXmlItem *item)
{
    ZelCNC *core = zelCore();
    const QString event = item->attribute(QStringLiteral("event"));
    const bool isKeypad = item->InputType == KXmlItem::cfg_combonumpad;
    const auto toCore = [&](const char *signal, const char *slot) {
        bindAction(signal, core, slot);
    };
    const auto toSelf = [&](const char *signal, const char *slot) {
        bindAction(signal, this, slot);
    };
    // A handler of the button on `text` as its target; a handler has nothing to act on when
    // the text is empty, so nothing is bound, repeated or stored then.
    const auto toSelfOn = [&](const QString &text, const char *signal, const char *slot,
                              bool repeat) {
        if (text.isEmpty())
            return false;
        target = text;
        if (repeat)
            addAutoRepeat();
        toSelf(signal, slot);
        return true;
    };
    // The dispatcher rule: the item's new dispatcher on the press, the release or a hold.
    const auto toDispatcherByRule = [&] {
        KHotDispatcher *dispatcher = core->appendHotItem(item);
        if (!bindDispatcherEvent(dispatcher, event))
            bindAction(actiontext::signalOnlyWhenReleased(event), dispatcher, "dispatch");
    };
    // The screen commands and the toggle names may follow the run state.
    const auto withRunState = [&] {
        ZelItemsWidget::addToRunStateLists(this, item->attribute(QStringLiteral("SHWOP")));
        return true;
    };

    for (const char *prefix : svgDispatcherPrefixes)
        if (action.startsWith(QLatin1String(prefix))) {
            toDispatcherByRule();
            return true;
        }
    if (action.startsWith(QLatin1String("radio-confirm"))) {
        bindAction(actiontext::signalOnlyWhenReleased(event), core->appendHotItem(item),
                   "dispatch");
        return true;
    }
    for (const SvgVariableKey &key : svgReleasedModes)
        if (action.startsWith(QLatin1String(key.name))) {
            toCore("released", key.slot);
            return true;
        }
    for (const SvgVariableKey &key : svgPressedModes)
        if (action.startsWith(QLatin1String(key.name))) {
            toCore("pressed", key.slot);
            return true;
        }

    // Board variables.
    if (svgStartsWithAny(action, {"direct-set-cnc-var:", "cnc-variable:", "cnc-variable-"})) {
        if (isKeypad) {
            toSelfOn(action, "pressed", "numpadHandler", false);
        } else if (action.contains(QLatin1String("-dec"))) {
            toSelfOn(actiontext::withoutEvery(action, "-dec"), "pressed", "decHandler", true);
        } else if (action.contains(QLatin1String("-inc"))) {
            toSelfOn(actiontext::withoutEvery(action, "-inc"), "pressed", "incHandler", true);
        } else {
            QString number = actiontext::withoutEvery(action, "direct-set-cnc-var:");
            number = actiontext::withoutEvery(number, "cnc-variable:");
            number = actiontext::withoutEvery(number, "cnc-variable-");
            toSelfOn(number, actiontext::signalUnlessPressed(event), "cncVarHandler", false);
        }
        return true;
    }

    // VM variables of the board's PLC. The second vmVarHandler() binding is the action's own:
    // one press (or release) writes the variable twice.
    if (action.startsWith(QLatin1String("cnc-vm-variable-"))) {
        if (isKeypad) {
            toSelfOn(action, "pressed", "numpadHandler", false);
            return true;
        }
        bool first = false;
        if (action.endsWith(QLatin1String("-dec"))) {
            action = actiontext::withoutEvery(action, "-dec");
            addAutoRepeat();
            first = bindAction("pressed", this, "decHandler");
        } else if (action.endsWith(QLatin1String("-inc"))) {
            action = actiontext::withoutEvery(action, "-inc");
            addAutoRepeat();
            first = bindAction("pressed", this, "incHandler");
        } else {
            const char *signal = nullptr;
            if (!holdSignal(event, signal))
                signal = actiontext::signalOnlyWhenReleased(event);
            first = bindAction(signal, this, "vmVarHandler");
        }
        target = action;
        // Added again only beside a first binding made now: a second parse adds nothing.
        bindAction(actiontext::signalUnlessPressed(event), this, "vmVarHandler", first);
        return true;
    }

    // Device variables.
    if (svgStartsWithAny(action, {"zeldev-var", "device-variable"})) {
        const QString rest = actiontext::withoutEvery(
            actiontext::withoutEvery(action, "zeldev-var"), "device-variable");
        if (rest.startsWith(QLatin1Char(':')))
            toSelfOn(QString(rest).remove(QLatin1Char(':')), actiontext::signalUnlessPressed(event),
                     "zeldevHandler", false);
        else if (rest.startsWith(QLatin1String("-dec:")))
            toSelfOn(actiontext::withoutEvery(rest, "-dec:"), "pressed", "zeldevDecHandler", true);
        else if (rest.startsWith(QLatin1String("-inc:")))
            toSelfOn(actiontext::withoutEvery(rest, "-inc:"), "pressed", "zeldevIncHandler", true);
        else
            qDebug().noquote() << "Unknown Syntax for zeldev-var action:" + rest;
        return true;
    }

    // G-variables; each case's target is the G-variable number, or as it says.
    if (action.startsWith(QLatin1String("cnc-gvariable-"))) {
        if (isKeypad) {
            toSelfOn(action, "pressed", "numpadHandler", false);
        } else if (action.startsWith(QLatin1String("cnc-gvariable-change"))) {
            // "number/amount", anything from the first ";" on left out.
            toSelfOn(actiontext::withoutEvery(action.left(action.indexOf(QLatin1Char(';'))),
                                              "cnc-gvariable-change-"),
                     "pressed", "gvarChangeHandler", true);
        } else if (action.startsWith(QLatin1String("cnc-gvariable-toggle"))) {
            const QString number = actiontext::withoutEvery(
                actiontext::withoutEvery(action, "cnc-gvariable-toggle:"), "cnc-gvariable-toggle-");
            if (!number.isEmpty()) {
                const char *signal = nullptr;
                if (!holdSignal(event, signal))
                    signal = actiontext::signalOnlyWhenReleased(event);
                toSelfOn(number, signal, "gvarToggleHandler", false);
            }
        } else if (action.startsWith(QLatin1String("cnc-gvariable-set"))) {
            const QString number = actiontext::withoutEvery(
                actiontext::withoutEvery(action, "cnc-gvariable-set:"), "cnc-gvariable-set-");
            if (toSelfOn(number, "pressed", "gvarSetHandler", false))
                qDebug().noquote() << "ASSIGN:gvarSetHandler()):" + target;
        } else if (action.startsWith(QLatin1String("cnc-gvariable-vset-"))) {
            // The dispatcher is made whatever the event; the button's own handler takes the
            // events that name no dispatcher binding.
            if (!bindDispatcherEvent(core->appendHotItem(item), event))
                toSelfOn(actiontext::withoutEvery(action, "cnc-gvariable-vset-"), "pressed",
                         "gvarVSetHandler", false);
        } else if (action.startsWith(QLatin1String("cnc-gvariable-switch-"))) {
            const QString number = actiontext::withoutEvery(action, "cnc-gvariable-switch-");
            if (!number.isEmpty()) {
                setSwitchData(item->attribute(QStringLiteral("data")));
                toSelfOn(number, "pressed", "gvarSwitchHandler", false);
            }
        } else {
            for (const SvgGVariableKey &key : svgGVariableKeys) {
                if (!action.startsWith(QLatin1String(key.prefix)))
                    continue;
                QString number = actiontext::withoutEvery(action, key.strip1);
                if (key.strip2)
                    number = actiontext::withoutEvery(number, key.strip2);
                toSelfOn(number, "pressed", key.slot, key.repeat);
                break;
            }
        }
        return true;
    }

    // Items and keypads.
    if (action.startsWith(QLatin1String("item-switch:"))) {
        const QString name = actiontext::withoutEvery(action, "item-switch:");
        if (!name.isEmpty()) {
            setSwitchData(item->attribute(QStringLiteral("data")));
            toSelfOn(name, "pressed", "itemSwitchHandler", false);
        }
        return true;
    }
    if (svgStartsWithAny(action, {"run-numpad:", "item:"})) {
        // An "item:" action keeps its prefix: the keypad reads it.
        toSelfOn(actiontext::withoutEvery(action, "run-numpad:"), "pressed", "numpadHandler",
                 false);
        return true;
    }
    if (action.startsWith(QLatin1String("load-item:"))) {
        // "destination;source", the source named by the item.
        toSelfOn(actiontext::withoutEvery(action, "load-item:") + QLatin1Char(';') +
                     item->attribute(QStringLiteral("source")),
                 "pressed", "loadItem", false);
        return true;
    }
    if (action.startsWith(QLatin1String("4edit:"))) {
        toSelfOn(actiontext::withoutEvery(action, "4edit:"), "pressed", "editThis", false);
        return true;
    }
    if (svgStartsWithAny(action, {"cnc-nvariable-", "cnc-nvariable:"})) {
        if (isKeypad)
            toSelfOn(actiontext::withoutEvery(actiontext::withoutEvery(action, "cnc-nvariable-"),
                                              "cnc-nvariable:"),
                     "pressed", "numpadHandlerNamedVar", false);
        return true;
    }
    if (action == QLatin1String("fake"))
        return true;
    // The dispatcher runs the item's operating-system command; nothing runs here.
    if (action.contains(QLatin1String("system-cmd")) ||
        action.contains(QLatin1String("system-process"))) {
        bindAction(actiontext::signalUnlessPressed(event), core->appendHotItem(item), "dispatch");
        return true;
    }

    // The generic suffixes step or toggle the item the rest names; a missing item is made with
    // 0 now, so that the first press finds it.
    static const SvgVariableKey suffixes[] = {
        {"-inc", "incHandler"}, {"-dec", "decHandler"}, {"-toggle", "toggleHandler"}};
    for (const SvgVariableKey &suffix : suffixes) {
        if (!action.endsWith(QLatin1String(suffix.name)))
            continue;
        const QString name = actiontext::withoutEvery(action, suffix.name);
        // A nameless item would be saved into the profile: an action of the suffix alone binds
        // and makes nothing.
        if (!toSelfOn(name, actiontext::signalUnlessPressed(event), suffix.slot, false))
            return true;
        if (core->getItem(name)) {
            qDebug().noquote() << "FOUND Item:" << name << "inc/dec/toggle";
        } else {
            qDebug().noquote() << "No Item, ADD:::" + name;
            core->addItem(name, 0);
        }
        return true;
    }

    if (svgStartsWithAny(action, {"toggle-", "toggle:"})) {
        const QString rest =
            actiontext::withoutEvery(actiontext::withoutEvery(action, "toggle-"), "toggle:");
        if (rest.startsWith(QLatin1String("cnc-gvariable")))
            toSelfOn(actiontext::withoutEvery(actiontext::withoutEvery(rest, "cnc-gvariable:"),
                                              "cnc-gvariable-"),
                     "pressed", "gvarToggleHandler", false);
        else
            qDebug().noquote() << "Unknown Toggle action:" + action;
        return withRunState();
    }

    // Screen commands.
    if (action == QLatin1String("search-nc-position")) {
        toCore("pressed", "openSearchNCPosition");
        return withRunState();
    }
    if (action.startsWith(QLatin1String("file-refresh"))) {
        if (action == QLatin1String("file-refresh-n-reset"))
            toCore("pressed", "refreshJobNReset");
        toCore("pressed", "refreshJob");
        return withRunState();
    }
    if (action == QLatin1String("row-n-column")) {
        toCore("pressed", "openRowAndColumn");
        return withRunState();
    }
    if (action == QLatin1String("dialog-rotate")) {
        toCore("pressed", "openFlipDialog");
        return withRunState();
    }
    if (action.startsWith(QLatin1String("zelpopup-show:"))) {
        toSelfOn(actiontext::withoutEvery(action, "zelpopup-show:"), "pressed", "showPopup", false);
        return withRunState();
    }
    if (action.startsWith(QLatin1String("zelpopup-toggle:"))) {
        toSelfOn(actiontext::withoutEvery(action, "zelpopup-toggle:"), "pressed", "togglePopup",
                 false);
        return withRunState();
    }
    if (action.startsWith(QLatin1String("mode-jog-unlimited"))) {
        // "shift" is tested first: a key naming both modifiers is the shift key.
        toCore("pressed", action.contains(QLatin1String("shift"))  ? "setJogModeUnlimitedShift"
                          : action.contains(QLatin1String("ctrl")) ? "setJogModeUnlimitedCtrl"
                                                                   : "setJogModeUnlimited");
        return withRunState();
    }
    if (action.startsWith(QLatin1String("application-"))) {
        const QString rest = actiontext::withoutEvery(action, "application-");
        for (const SvgVariableKey &key : svgApplicationCommands)
            if (rest == QLatin1String(key.name)) {
                toCore("pressed", key.slot);
                break;
            }
        return withRunState();
    }
    if (svgStartsWithAny(action, {"multidev-jog-z-", "hw-direct-"})) {
        KHotDispatcher *dispatcher = core->appendHotItem(item);
        bindAction("pressed", dispatcher, "dispatch");
        if (event == QLatin1String("both") || !item->attribute(QStringLiteral("action2")).isEmpty())
            bindAction("released", dispatcher, "dispatch2");
        return withRunState();
    }
    for (const SvgVariableKey &key : svgExactScreenCommands)
        if (action == QLatin1String(key.name)) {
            toCore("pressed", key.slot);
            return withRunState();
        }
    if (action.startsWith(QLatin1String("action-list:"))) {
        qDebug().noquote() << "button:action-list" + action;
        bindAction("pressed", core->appendHotItem(item), "dispatch");
        return withRunState();
    }
    if (action == QLatin1String("cnc-log-clear")) {
        toCore("pressed", "logClear");
        return withRunState();
    }

    qDebug().noquote() << "ZelItemsWidget:Unknown action=" + action;
    return false;
}
