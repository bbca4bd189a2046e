// The skinned button's editor, file, view, panel, process and hardware action names.
#include <screen/ksvgbutton.h>

#include <core/kxmlitem.h>
#include <machine/khotdispatcher.h>
#include <machine/zelcnc.h>
#include <screen/actiontext.h>
#include <screen/kxbutton.h>
#include <screen/zelitemswidget.h>

#include <QDebug>

namespace
{

// A name (the rest behind a keyword, or a whole action) and the core slot it binds.
struct SvgEditorKey {
    const char *name;
    const char *slot;
    bool repeat;
};

const SvgEditorKey svgEditorKeys[] = {
    {"arrow-up", "editorArrowUp", true},
    {"arrow-down", "editorArrowDown", true},
    {"ncline-edit", "editorLineEdit", false},
    {"ncline-insert", "editorLineInsert", false},
    {"ncline-remove", "editorLineRemove", false},
    {"font-inc", "editorFontInc", false},
    {"font-dec", "editorFontDec", false},
    {"numbers-toggle", "editorNumbersToggle", false},
    {"save", "editorSave", false},
    {"new", "editorNew", false},
    {"selection-begin", "editorSelectionBegin", false},
    {"selection-end", "editorSelectionEnd", false},
    {"selection-remove", "editorSelectionRemove", false},
    {"selection-insert", "editorSelectionInsert", false},
};

const SvgEditorKey svgFileKeys[] = {
    {"save-as", "saveAs", false},
    {"save", "editorSave", false},
    {"open", "openFile", false},
    {"file-open", "openFile", false},
    {"open-convert", "openFileConvert", false},
};

const SvgEditorKey svgDocumentKeys[] = {
    {"file-close", "closeFile", false},     {"close-file", "closeFile", false},
    {"dxf-import", "openDxfFile", false},   {"dxf2-import", "openProjectFile", false},
    {"cad3d-open", "openCad3d", false},     {"image-import", "openImageFile", false},
    {"zoom-in", "viewZoomIn", true},        {"zoom-out", "viewZoomOut", true},
};

const SvgEditorKey svgViewKeys[] = {
    {"xy", "view3Dxy", false},
    {"xz", "view3Dxz", false},
    {"yz", "view3Dyz", false},
    {"iso", "view3Diso", false},
};

const SvgEditorKey svgApplicationKeys[] = {
    {"close-application", "closeApp", false},
    {"close-app", "closeApp", false},
    {"app-close", "closeApp", false},
    {"cnc-config-save", "saveXml", false},
    {"cnc-tools-config-save", "saveXmlTConfig", false},
};

const SvgEditorKey svgOnReleaseKeys[] = {
    {"measure-tool-length", "measureToolLength", false},
    {"pendant-widget-open", "showPendant", false},
    {"measure-surface", "measureSurface", false},
};

// Torch height control and the input box: the press slot, and the release slot when the key
// stops on release ("" for none); a key with no press slot runs on release.
struct SvgTorchKey {
    const char *name;
    const char *press;
    const char *release;
    bool repeat;
};

const SvgTorchKey svgTorchKeys[] = {
    {"thc-arc-voltage-ref-inc", "thcArcVoltageInc", "", true},
    {"thc-arc-voltage-ref-dec", "thcArcVoltageDec", "", true},
    {"thc-jog-speed-dec", "thcJogSpeedDec", "", true},
    {"thc-jog-speed-inc", "thcJogSpeedInc", "", true},
    {"thc-jog-pos", "thcJogPos", "thcJogStop", false},
    {"generate-pierce-array", "", "generatePierceArray", false},
    {"thc-jog-neg", "thcJogNeg", "thcJogStop", false},
    {"dev-thc-jog-pos", "devThcJogPos", "devThcJogStop", false},
    {"dev-thc-jog-neg", "devThcJogNeg", "devThcJogStop", false},
    {"show-inputbox", "showInputBox", "", false},
};

const SvgEditorKey svgWorkViews[] = {
    {"centring", "showCentringView", false}, {"rotation", "showRotationView", false},
    {"sawcutting", "showSawCuttingView", false}, {"diagnose", "slotShowDiagnose", false},
    {"config", "slotShowCfg", false},        {"edit", "slotShowEdit", false},
    {"lib", "slotShowLib", false},           {"tools", "slotShowTools", false},
    {"log", "slotShowLog", false},           {"report", "slotShowReport", false},
    {"support", "slotShowSupport", false},   {"user", "slotShowUser", false},
};

const SvgEditorKey svgToggledViews[] = {
    {"centring", "toggleCentringView", false},
    {"rotation", "toggleRotationView", false},
    {"sawcutting", "toggleSawCuttingView", false},
};

const SvgEditorKey svgToggleThisKeys[] = {
    {"flood", "toggleButtonFlood", false},     {"coolant", "toggleButtonFlood", false},
    {"spindle", "toggleButtonSpindle", false}, {"ccw-spindle", "toggleButtonCCWSpindle", false},
    {"mist", "toggleButtonMist", false},
};

const SvgEditorKey *svgFindKey(const SvgEditorKey *begin, const SvgEditorKey *end,
                               const QString &name)
{
    for (const SvgEditorKey *key = begin; key != end; ++key)
        if (name == QLatin1String(key->name))
            return key;
    return nullptr;
}

template <std::size_t N>
const SvgEditorKey *svgFindKey(const SvgEditorKey (&keys)[N], const QString &name)
{
    return svgFindKey(keys, keys + N, name);
}

} // namespace

bool KSvgButton::parseEditorAction(const QString &action, KXmlItem *item, bool &result)
{
    ZelCNC *core = zelCore();
    const QString event = item->attribute(QStringLiteral("event"));
    const bool ruleAReleases = actiontext::releasedUnlessPressed(event);
    const bool isIndicatorClass = qstrcmp(metaObject()->className(), "KXButton") == 0;
    const auto bindKey = [&](const SvgEditorKey &key) {
        if (key.repeat)
            addAutoRepeat();
        bindAction("pressed", core, key.slot);
    };
    const auto becomeIndicator = [&](ZelItemsWidget *panel) {
        if (isIndicatorClass)
            panel->indicatorButton = static_cast<KXButton *>(this);
    };
    result = true;

    if (action.startsWith(QLatin1String("editor-"))) {
        const QString rest = actiontext::withoutEvery(action, "editor-");
        if (const SvgEditorKey *key = svgFindKey(svgEditorKeys, rest)) {
            bindKey(*key);
        } else {
            qDebug().noquote() << "Unknown Edtor Action:" + rest;
            result = false;
        }
        return true;
    }
    if (const SvgEditorKey *key = svgFindKey(svgFileKeys, action)) {
        bindKey(*key);
        return true;
    }
    if (action.startsWith(QLatin1String("load-file:")) ||
        action.startsWith(QLatin1String("load-macro:"))) {
        target = action;
        bindAction("pressed", this, "actionHandler");
        return true;
    }
    if (const SvgEditorKey *key = svgFindKey(svgDocumentKeys, action)) {
        bindKey(*key);
        return true;
    }
    if (action == QLatin1String("fit-to-view")) {
        bindAction(ruleAReleases ? "released" : "pressed", core, "fitToView");
        return true;
    }
    // Panels: bound to the panel when it exists now, else looked up by name at press time.
    if (action.contains(QLatin1String("zelwidget-show:"))) {
        const QString name = actiontext::withoutEvery(action, "zelwidget-show:");
        ZelItemsWidget *panel = findZelWidgetByName(name);
        qDebug().noquote() << "KSvgButton::parseAction: zelwidget-show:" << panel << name;
        if (panel) {
            bindAction("pressed", panel, "showX");
            becomeIndicator(panel);
        } else {
            target = name;
            bindAction("pressed", this, "showZelWidget");
        }
        return true;
    }
    if (action.startsWith(QLatin1String("zelwidget-hide:"))) {
        const QString name = actiontext::withoutEvery(action, "zelwidget-hide:");
        if (ZelItemsWidget *panel = findZelWidgetByName(name)) {
            bindAction("pressed", panel, "hideX");
            becomeIndicator(panel);
        } else {
            target = name;
            bindAction("pressed", this, "hideZelWidget");
        }
        return true;
    }
    if (action.startsWith(QLatin1String("zelwidget-toggle:"))) {
        target = actiontext::withoutEvery(action, "zelwidget-toggle:");
        if (ZelItemsWidget *panel = findZelWidgetByName(target)) {
            becomeIndicator(panel);
            bindAction("pressed", panel, "toggleShow");
        } else {
            bindAction("pressed", this, "toggleZelWidget");
        }
        return true;
    }
    if (action.contains(QLatin1String("toggle-virtual-keyboard"))) {
        bindAction("pressed", core, "toggleVKeyboard");
        return true;
    }
    if (action.startsWith(QLatin1String("manual-cut-"))) {
        const QString rest = actiontext::withoutEvery(action, "manual-cut-");
        bool ok = false;
        const int number = rest.toInt(&ok, 10);
        if (!ok)
            qDebug().noquote() << "manual-cut:::code error:" + rest;
        else if (number >= 0 && number <= 3)
            bindAction("pressed", core, QByteArray("manualCut" + QByteArray::number(number)));
        return true;
    }
    if (action.startsWith(QLatin1String("3dview-"))) {
        const QString rest = actiontext::withoutEvery(action, "3dview-");
        if (const SvgEditorKey *key = svgFindKey(svgViewKeys, rest)) {
            bindKey(*key);
        } else if (rest.startsWith(QLatin1String("custom:"))) {
            target = QLatin1String("3dview-") + rest;
            bindAction("pressed", this, "actionHandler");
        }
        return true;
    }
    if (const SvgEditorKey *key = svgFindKey(svgApplicationKeys, action)) {
        bindAction(ruleAReleases ? "released" : "pressed", core, key->slot);
        return true;
    }
    if (action.startsWith(QLatin1String("servo-pid-"))) {
        const QString rest = actiontext::withoutEvery(action, "servo-pid-");
        if (rest == QLatin1String("on")) {
            bool isHold = false;
            bool ok = false;
            const int ms = actiontext::holdDelay(event, isHold, ok);
            if (isHold) {
                if (ok)
                    setDelayPressEvent(ms);
                bindAction(ok ? "delayedPressed" : "pressed", core->appendHotItem(item),
                           "dispatch");
            } else {
                bindAction("pressed", core, "slotServoON");
            }
        } else if (rest == QLatin1String("off")) {
            bindAction("pressed", core, "slotServoOFF");
        }
        return true;
    }
    if (const SvgEditorKey *key = svgFindKey(svgOnReleaseKeys, action)) {
        bindAction("released", core, key->slot);
        return true;
    }
    // Hardware outputs: the output number from the item, decimal; PWM slots count from 0, the
    // DAC slots from 1.
    const bool pwm = action == QLatin1String("hw-pwm-inc") || action == QLatin1String("hw-pwm-dec");
    const bool dac = action == QLatin1String("hw-dac-inc") || action == QLatin1String("hw-dac-dec");
    if (pwm || dac) {
        addAutoRepeat();
        const QString numberText = item->attribute(QStringLiteral("number"));
        bool ok = false;
        int number = numberText.toInt(&ok, 10);
        if (!ok)
            number = 0;
        const QByteArray way = action.endsWith(QLatin1String("-inc")) ? "inc" : "dec";
        if (pwm && number >= 0 && number <= 7)
            bindAction("pressed", core, "hwPWM" + QByteArray::number(number) + way);
        else if (dac && number >= 0 && number <= 1)
            bindAction("pressed", core, "hwDAC" + QByteArray::number(number + 1) + way);
        else
            qDebug().noquote() << (pwm ? "Unknown PWM number:" : "Unknown DAC number:") +
                                      numberText;
        return true;
    }
    for (const SvgTorchKey &key : svgTorchKeys) {
        if (action != QLatin1String(key.name))
            continue;
        if (key.repeat)
            addAutoRepeat();
        if (*key.press)
            bindAction("pressed", core, key.press);
        if (*key.release)
            bindAction("released", core, key.release);
        return true;
    }
    if (action.startsWith(QLatin1String("show-widget-"))) {
        const QString rest = actiontext::withoutEvery(action, "show-widget-");
        const SvgEditorKey *key = svgFindKey(svgWorkViews, rest);
        if (key) {
            bindKey(*key);
        } else if (rest.startsWith(QLatin1String("user"))) {
            target = rest;
            bindAction("pressed", this, "showUser");
        } else if (rest == QLatin1String("work")) {
            bindAction("pressed", core, "slotShowWork");
        } else {
            result = false;
        }
        return true;
    }
    if (action.startsWith(QLatin1String("toggle-widget-"))) {
        const QString rest = actiontext::withoutEvery(action, "toggle-widget-");
        if (const SvgEditorKey *key = svgFindKey(svgToggledViews, rest)) {
            bindKey(*key);
        } else if (rest.startsWith(QLatin1String("user"))) {
            target = rest;
            bindAction("pressed", this, "toggleUser");
        } else {
            result = false;
        }
        return true;
    }
    if (action.startsWith(QLatin1String("toggle-this-"))) {
        const QString rest = actiontext::withoutEvery(action, "toggle-this-");
        if (const SvgEditorKey *key = svgFindKey(svgToggleThisKeys, rest)) {
            bindKey(*key);
        } else if (rest != QLatin1String("cv-mode")) {
            qDebug().noquote() << "Error: Unknown mode for toggle-this:" + rest;
            result = false;
        }
        return true;
    }
    return false;
}
