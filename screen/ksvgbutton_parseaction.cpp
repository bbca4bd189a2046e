// The skinned button's own action binding: the configuration runs, height map, job player,
// MDI, jog, speed and override names, the order of all names, and the binding itself.
#include <screen/ksvgbutton.h>

#include <core/kxmlitem.h>
#include <machine/khotdispatcher.h>
#include <machine/zelcnc.h>
#include <screen/actiontext.h>

#include <QDebug>

namespace
{

struct SvgActionSlot {
    const char *name;
    const char *slot;
};

// The player names behind "player-" that bind pressed() alone, with their auto-repeat.
struct SvgPlayerKey {
    const char *name;
    const char *slot;
    bool repeat;
};

const SvgPlayerKey svgPlayerPressKeys[] = {
    {"reset-and-play", "playerResetAndPlay", false},
    {"play-confirm", "playerPlayConfirm", false},
};

const SvgPlayerKey svgPlayerSkipKeys[] = {
    {"skip-forward", "playerSkipForward", true},   {"skip-part-f", "playerNextPart", true},
    {"skip-part-b", "playerPrevPart", true},       {"skip-part-f10", "playerNextPart10", true},
    {"skip-part-b10", "playerPrevPart10", true},   {"skip-forward10", "playerSkipForward10", true},
    {"skip-backward", "playerSkipBackward", true}, {"skip-backward10", "playerSkipBackward10", true},
};

// Jog keys: the rest behind "jog-", the start slot on the press and the stop on the release.
struct SvgJogKey {
    const char *rest;
    const char *start;
    const char *stop;
};

const SvgJogKey svgJogKeys[] = {
    {"0-plus", "xplusJogStart", "xJogStop"},
    {"0-minus", "xminusJogStart", "xJogStop"},
    {"1-plus", "yplusJogStart", "yJogStop"},
    {"1-minus", "yminusJogStart", "yJogStop"},
    {"2-plus", "zplusJogStart", "zJogStop"},
    {"2-minus", "zminusJogStart", "zJogStop"},
    {"3-plus", "aplusJogStart", "aJogStop"},
    {"3-minus", "aminusJogStart", "aJogStop"},
    {"4-plus", "bplusJogStart", "bJogStop"},
    {"4-minus", "bminusJogStart", "bJogStop"},
    {"5-plus", "cplusJogStart", "cJogStop"},
    {"5-minus", "cminusJogStart", "cJogStop"},
    {"6-plus", "uplusJogStart", "uJogStop"},
    {"6-minus", "uminusJogStart", "uJogStop"},
    {"7-plus", "vplusJogStart", "vJogStop"},
    {"7-minus", "vminusJogStart", "vJogStop"},
    {"h-plus", "hplusJogStart", "hJogStop"},
    {"h-minus", "hminusJogStart", "hJogStop"},
    {"f-plus", "fplusJogStart", "fJogStop"},
    {"f-minus", "fminusJogStart", "fJogStop"},
    {"0-plus-1-plus", "xyplusJogStart", "xyJogStop"},
    {"0-minus-1-minus", "xyminusJogStart", "xyJogStop"},
    {"0-plus-1-minus", "xplusyminusJogStart", "xyJogStop"},
    {"0-minus-1-plus", "xminusyplusJogStart", "xyJogStop"},
};

const SvgActionSlot svgJogStepKeys[] = {
    {"step-float-dec", "jogStepFloatDec"},
    {"step-float-inc", "jogStepFloatInc"},
    {"step-size-dec", "jogStepSizeDec"},
    {"step-size-inc", "jogStepSizeInc"},
};

// Override keys: the prefix, the rest, the core slot and whether the key repeats.
struct SvgOverrideKey {
    const char *prefix;
    const char *rest;
    const char *slot;
    bool repeat;
};

const SvgOverrideKey svgOverrideKeys[] = {
    {"motion-overspeed-", "dec", "motionOverSpeedDec", true},
    {"motion-overspeed-", "inc", "motionOverSpeedInc", true},
    {"motion-overspeed-", "inc10", "motionOverSpeedInc10", false},
    {"motion-overspeed-", "dec10", "motionOverSpeedDec10", false},
    {"motion-overspeed-", "restore", "motionOverSpeedReset", true},
    {"spindle-speed-", "dec", "spindleSpeedDec", false},
    {"spindle-speed-", "inc", "spindleSpeedInc", false},
    {"spindle-speed-", "restore", "spindleSpeedReset", true},
    {"spindle-overspeed-", "dec", "spindleOverspeedDec", true},
    {"spindle-overspeed-", "inc", "spindleOverspeedInc", true},
    {"spindle-overspeed-", "restore", "spindleSpeedReset", true},
};

const char *const svgOverridePrefixes[] = {"motion-overspeed-", "spindle-speed-",
                                           "spindle-overspeed-"};

} // namespace

bool KSvgButton::bindAction(const char *signal, QObject *receiver, const char *slot, bool again)
{
    const QByteArray signalText = QByteArray("2") + signal + "()";
    const QByteArray slotText = QByteArray("1") + slot + "()";
    // A binding made once is not made again: an action parsed a second time for the same
    // button must not make one press run its slot twice. Only a second binding that the action
    // itself asks for (`again`) is added beside the first.
    if (QObject::connect(this, signalText.constData(), receiver, slotText.constData(),
                         again ? Qt::AutoConnection : Qt::UniqueConnection)) {
        if (m_bindingRecord)
            m_bindingRecord->append({QByteArray(signal), receiver, QByteArray(slot)});
        return true;
    }
    const bool exists =
        metaObject()->indexOfSignal(QByteArray(QByteArray(signal) + "()").constData()) >= 0 &&
        receiver->metaObject()->indexOfSlot(QByteArray(QByteArray(slot) + "()").constData()) >= 0;
    if (exists)
        qDebug().noquote() << "KSvgButton::parseAction: already bound" << signal << "to" << slot;
    else
        qWarning().noquote() << "KSvgButton::parseAction: cannot bind" << signal << "to" << slot;
    return false;
}

bool KSvgButton::holdSignal(const QString &event, const char *&signal)
{
    bool isHold = false;
    bool ok = false;
    const int ms = actiontext::holdDelay(event, isHold, ok);
    if (!isHold)
        return false;
    signal = "pressed";
    if (ok) {
        setDelayPressEvent(ms);
        signal = "delayedPressed";
    }
    return true;
}

bool KSvgButton::parseAction(QString action, KXmlItem *item)
{
    ZelCNC *core = zelCore();
    const QString event = item->attribute(QStringLiteral("event"));
    const auto toCore = [&](const char *signal, const char *slot) {
        bindAction(signal, core, slot);
    };
    const auto toSelf = [&](const char *signal, const char *slot) {
        bindAction(signal, this, slot);
    };
    const auto holdSignal = [&](const char *&signal) { return this->holdSignal(event, signal); };
    const auto toNewDispatcher = [&](const char *signal, const char *slot) {
        bindAction(signal, core->appendHotItem(item), slot);
    };

    // Configuration runs.
    if (action == QLatin1String("advanced-config")) {
        toCore(actiontext::signalUnlessPressed(event), "runAdvancedConfig");
        return true;
    }
    if (action == QLatin1String("basic-config")) {
        toCore(actiontext::signalUnlessPressed(event), "runBasicConfig");
        return true;
    }

    if (action.startsWith(QLatin1String("toggle-item:"))) {
        target = action;
        toSelf("pressed", "toggleItem");
        return true;
    }
    // Height map and Z path.
    if (action.startsWith(QLatin1String("zmap"))) {
        static const SvgActionSlot zmap[] = {{"zmap-generate", "generateZMap"},
                                             {"zmap-apply", "applyZMap"},
                                             {"zmap-open", "loadZMap"},
                                             {"zmap-save", "saveZMap"}};
        for (const SvgActionSlot &key : zmap)
            if (action == QLatin1String(key.name))
                toCore("pressed", key.slot);
        return true;
    }
    if (action.startsWith(QLatin1String("zpath"))) {
        static const SvgActionSlot zpath[] = {{"zpath-generate-auto", "autoZPath"},
                                              {"zpath-generate", "generateZPath"},
                                              {"zpath-apply", "applyZPath"}};
        for (const SvgActionSlot &key : zpath)
            if (action == QLatin1String(key.name))
                toCore("pressed", key.slot);
        return true;
    }

    if (action == QLatin1String("generate-z-map")) {
        toCore("pressed", "generateZMap");
        return true;
    }
    if (action == QLatin1String("apply-z-map")) {
        toCore("pressed", "applyZMap");
        return true;
    }
    // The job player; a rest that names no player key goes on as its own action.
    if (action.startsWith(QLatin1String("player-"))) {
        action = actiontext::withoutEvery(action, "player-");
        const char *signal = nullptr;
        if (action == QLatin1String("play")) {
            if (holdSignal(signal))
                toNewDispatcher(signal, "dispatch");
            else
                toCore(actiontext::signalOnlyWhenReleased(event), "playerPlay");
            return true;
        }
        for (const SvgPlayerKey &key : svgPlayerPressKeys)
            if (action == QLatin1String(key.name)) {
                toCore("pressed", key.slot);
                return true;
            }
        if (action == QLatin1String("simulate-forward") ||
            action == QLatin1String("simulate-backward")) {
            toCore("pressed", action == QLatin1String("simulate-forward")
                                  ? "playerSimulateForward"
                                  : "playerSimulateBackward");
            if (event == QLatin1String("both"))
                toCore("released", "playerSimulateStop");
            return true;
        }
        static const SvgActionSlot ordered[] = {
            {"simulate-stop", "pressed:playerSimulateStop"},
            {"play-edge", "B:playerPlayEdge"},
            {"jump1", "pressed:playerFindFirstPart"},
            {"play-edge-confirm", "B:confirmPlayEdge"},
            {"alarm", "A:playerAlarm"},
            {"pause", "A:playerPause"},
            {"stop", "A:playerStop"},
        };
        const auto bindCoded = [&](const char *coded) {
            const QByteArray text(coded);
            const QByteArray rule = text.left(text.indexOf(':'));
            const QByteArray slot = text.mid(text.indexOf(':') + 1);
            const char *signal = rule == "A"   ? actiontext::signalUnlessPressed(event)
                                 : rule == "B" ? actiontext::signalOnlyWhenReleased(event)
                                               : "pressed";
            toCore(signal, slot.constData());
        };
        for (const SvgActionSlot &key : ordered)
            if (action == QLatin1String(key.name)) {
                bindCoded(key.slot);
                return true;
            }
        for (const SvgPlayerKey &key : svgPlayerSkipKeys)
            if (action == QLatin1String(key.name)) {
                addAutoRepeat();
                toCore("pressed", key.slot);
                return true;
            }
        static const SvgActionSlot later[] = {
            {"nc-reset", "A:playerNcReset"},
            {"nc-reset-confirm", "pressed:playerNcResetConfirm"},
            {"back-to-path", "A:playerBackToPath"},
            {"back-to-path-confirm", "pressed:playerBackToPathConfirm"},
        };
        for (const SvgActionSlot &key : later)
            if (action == QLatin1String(key.name)) {
                bindCoded(key.slot);
                return true;
            }
        if (action == QLatin1String("play-back")) {
            if (!holdSignal(signal))
                signal = actiontext::signalOnlyWhenReleased(event);
            toCore(signal, "playerPlayBack");
            return true;
        }
        if (action == QLatin1String("nc-tie-confirm")) {
            toCore("pressed", "playerNcTieConfirm");
            return true;
        }
        if (action.startsWith(QLatin1String("nc-tie"))) {
            const QString rest = actiontext::withoutEvery(action, "nc-tie");
            if (rest.isEmpty()) {
                toCore("pressed", "playerNcTie");
            } else if (rest.size() == 1 && rest.at(0) >= QLatin1Char('1') &&
                       rest.at(0) <= QLatin1Char('5')) {
                toCore("pressed", QByteArray("playerNcCorner" + rest.toLatin1()).constData());
            }
            return true;
        }
        if (action == QLatin1String("play-step")) {
            toCore("pressed", "playerStep");
            return true;
        }
        if (action == QLatin1String("play-step-backward")) {
            toCore("pressed", "playerStepBack");
            return true;
        }
    }
    // MDI and the web link.
    if (action == QLatin1String("mdi-play")) {
        const char *signal = actiontext::signalUnlessPressed(event);
        toCore(signal, "mdiPlay");
        if (qstrcmp(signal, "pressed") == 0)
            qWarning("-----MDI-PLAY------");
        return true;
    }
    if (action == QLatin1String("mdi-open")) {
        toCore(actiontext::signalUnlessPressed(event), "mdiPlay2");
        return true;
    }
    if (action == QLatin1String("weblink-open")) {
        toNewDispatcher("pressed", "dispatch");
        return true;
    }
    // Jog keys.
    if (action.startsWith(QLatin1String("jog-"))) {
        QString rest = actiontext::withoutEvery(action, "jog-");
        for (const SvgJogKey &key : svgJogKeys)
            if (rest == QLatin1String(key.rest)) {
                toCore("pressed", key.start);
                toCore("released", key.stop);
                return true;
            }
        if (rest.startsWith(QLatin1String("overspeed-"))) {
            rest = actiontext::withoutEvery(rest, "overspeed-");
            if (rest == QLatin1String("dec") || rest == QLatin1String("inc")) {
                addAutoRepeat();
                toCore("pressed", rest == QLatin1String("dec") ? "jogOverSpeedDec"
                                                               : "jogOverSpeedInc");
            } else if (rest.startsWith(QLatin1String("set:"))) {
                target = QStringLiteral("jog-overspeed");
                bool ok = false;
                const int value = actiontext::readCNumber(actiontext::withoutEvery(rest, "set:"), ok);
                if (ok) {
                    switchState = double(value);
                    toSelf("pressed", "handlerSetVariable");
                }
            } else {
                qDebug().noquote() << "Unknown action: jog-overspeed: " + QLatin1Char('"') + rest +
                                          QLatin1Char('"');
            }
            return true;
        }
        for (const SvgActionSlot &key : svgJogStepKeys)
            if (rest == QLatin1String(key.name)) {
                addAutoRepeat();
                toCore("pressed", key.slot);
            }
        return true;
    }

    if (action == QLatin1String("motion-linear-jog-speed-dec") ||
        action == QLatin1String("motion-linear-jogspeed-dec") ||
        action == QLatin1String("motion-linear-jog-speed-inc") ||
        action == QLatin1String("motion-linear-jogspeed-inc")) {
        addAutoRepeat();
        toCore("pressed", action.endsWith(QLatin1String("-dec")) ? "motionLinearJogSpeedDec"
                                                                 : "motionLinearJogSpeedInc");
        return true;
    }
    // Speed items stepped by the button's own handlers.
    for (const char *prefix : actiontext::speedPrefixes) {
        if (!action.startsWith(QLatin1String(prefix)))
            continue;
        if (action.contains(QLatin1String("-inc"))) {
            target = actiontext::withoutEvery(action, "-inc");
            toSelf("pressed", "incHandler");
            addAutoRepeat();
        } else if (action.contains(QLatin1String("-dec"))) {
            target = actiontext::withoutEvery(action, "-dec");
            toSelf("pressed", "decHandler");
            addAutoRepeat();
        } else if (item->InputType == KXmlItem::cfg_combonumpad) {
            target = action;
            toSelf("pressed", "numpadHandler");
        } else {
            addAutoRepeat();
        }
        return true;
    }
    // Override keys.
    for (const char *prefix : svgOverridePrefixes) {
        if (!action.startsWith(QLatin1String(prefix)))
            continue;
        const QString rest = actiontext::withoutEvery(action, prefix);
        for (const SvgOverrideKey &key : svgOverrideKeys)
            if (qstrcmp(key.prefix, prefix) == 0 && rest == QLatin1String(key.rest)) {
                if (key.repeat)
                    addAutoRepeat();
                toCore("pressed", key.slot);
            }
        return true;
    }
    // The editor to toggle names, then the rest of the chain.
    bool result = false;
    if (parseEditorAction(action, item, result))
        return result;
    return parseActionVariables(action, item);
}
