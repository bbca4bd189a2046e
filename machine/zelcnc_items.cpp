// The numeric items: one chain of name tests, in a fixed order, decides what an item's value
// changes. The first test that matches decides; a few let the chain go on. Each settings area
// applies its items through one routing point.
#include <machine/zelcnc.h>

#include <machine/latin1literal.h>


#include <QDebug>
#include <initializer_list>

namespace {

using Texts = std::initializer_list<QLatin1String>;

// Compares whole names, with case: "nc-transform-angle" does not match "nc-transform-angle-sheet".
// The chain relies on this where a longer name has a different road.
bool isOneOf(const QString &name, Texts texts)
{
    for (const QLatin1String &text : texts) {
        if (name == text)
            return true;
    }
    return false;
}

// For families whose names end in a number or key; the length of the rest does not matter, and the
// bare prefix matches too.
bool beginsWithOneOf(const QString &name, Texts texts)
{
    for (const QLatin1String &text : texts) {
        if (name.startsWith(text))
            return true;
    }
    return false;
}

// Finds the text anywhere in the name, so names with something in front of the family text are
// taken as well. It is the widest of the three tests, which makes its place in the chain matter
// most.
bool containsOneOf(const QString &name, Texts texts)
{
    for (const QLatin1String &text : texts) {
        if (name.contains(text))
            return true;
    }
    return false;
}

// The interface items that apply their effect and then let the chain go on.
bool isContinuingInterfaceItem(const QString &name)
{
    // interfaceItem runs for these before the rest of the chain. cnc-interface-ext-cfg is found
    // again among the known names near the end and gives true; the popup item matches no later
    // test and gives false.
    return name == "cnc-interface-show-popup-messages"_l1 || name == "cnc-interface-ext-cfg"_l1;
}

} // namespace

// Applies one numeric item and tells the caller whether it was settled here. False covers several
// cases: a null item, an empty name, a name handed on, a name whose effect was applied but which
// is still handed on, and an unknown name. False is therefore no proof that nothing changed. Since
// the first match returns, moving a test can change the road of each name that also fits a later
// one.
bool ZelCNC::readCfgValue(KXmlItem *item, double value)
{
    if (!item)
        return false;
    const QString name = item->attribute(QStringLiteral("name"));
    if (name.isEmpty())
        return false;

    // The command server's text items, read where the server starts: one written as a number
    // is marked so (an item of the configuration file's flat list has no kind of its own),
    // reported there and taken for nothing here.
    if (isOneOf(name, {"cnc-server-password"_l1, "cnc-server-listen-address"_l1})) {
        // A Tag that is already set is left as it is; only an empty one is filled.
        if (item->Tag.isEmpty())
            item->Tag = QStringLiteral("value");
        return true;
    }
    // Names read elsewhere: handed on.
    if (beginsWithOneOf(name, {"cnc-hotkey-generated-"_l1, "cnc-controller-dxf-options"_l1,
                               "cnc-controller-dxf-layers-"_l1, "cnc-popup-message-"_l1}) ||
        isOneOf(name, {"timeout-soft-oxy-start"_l1, "cnc-constant-velocity-stop-angle"_l1,
                       "cnc-interface-tab-support"_l1, "cnc-interface-style"_l1}))
        return false;
    // These two apply their effect and go on through the chain.
    const bool continuing = isContinuingInterfaceItem(name);
    if (continuing)
        interfaceItem(item, name, value);
    if (isOneOf(name, {"cnc-config-save-counter"_l1, "cnc-interface-cfg"_l1,
                       "cnc-handler-cfg"_l1})) {
        // The route is dropped because these names return false whatever it is, although their
        // effect has been applied.
        interfaceItem(item, name, value);
        return false;
    }
    // These have no effect here. Returning now keeps them from reaching the end of the chain,
    // where they would be logged as unknown.
    if (beginsWithOneOf(name, {"tool-tip-radius-"_l1, "cnc-centring-dialog-"_l1,
                               "cnc-controller-g-codes"_l1, "cnc-controller-common-cfg"_l1,
                               "cnc-plasma-cutting-cfg"_l1, "cnc-plasma-process-current"_l1,
                               "cnc-autogas-cfg"_l1}) ||
        isOneOf(name, {"cnc-saw-cutting"_l1, "cnc-debug-cfg"_l1, "cnc-xml-edit-cfg"_l1,
                       "cnc-cutcharts-ui-cfg"_l1, "cnc-controller-current-as-start"_l1,
                       "cnc-camera-dot-size"_l1, "cnc-2d-cutting-mode"_l1}))
        return false;
    // Comparing with NotHandled turns both Handled and Unmatched into true. Tests that compare
    // with Handled instead turn Unmatched into false, so the two forms are not interchangeable.
    if (name == "cnc-lathe-config"_l1)
        return interfaceItem(item, name, value) != ItemRoute::NotHandled;
    if (isOneOf(name, {"cnc-controller-accept-buffer-lags"_l1, "cnc-skip-burn-plc-romfs"_l1})) {
        // Same pattern as the save counter: the effect is applied, then the name is handed on.
        controllerItem(item, name, value);
        return false;
    }
    if (name.startsWith("cnc-iomapping-cfg-"_l1) ||
        isOneOf(name, {"cnc-stop-step-jogging-on-release-event"_l1, "spindle-voltage-ratio"_l1,
                       "cnc-drivers-cfg"_l1, "cnc-gamepad-cfg"_l1}))
        return false;
    if (name.startsWith("cnc-connection-item-"_l1)) {
        interfaceItem(item, name, value);
        return false;
    }
    // Tested before the display family: the period is not a display binding.
    if (name == "display-response-period"_l1)
        return interfaceItem(item, name, value) != ItemRoute::NotHandled;
    // Everything with this prefix except the response period is a display binding. It is parsed by
    // interfaceItem and then handed on with false.
    if (name.startsWith("display-"_l1)) {
        interfaceItem(item, name, value);
        return false;
    }
    // Taken as known, with no effect. cnc-interface-cursor-hide has to be caught before the
    // cnc-interface- family, which does not know it; it would then run through to the unknown
    // names and return false.
    if (name.startsWith("xhc-pendant-key-"_l1) ||
        isOneOf(name, {"cnc-interface-cursor-hide"_l1, "cnc-check-soft-limits-4long"_l1,
                       "cnc-gas-cutting-cfg"_l1}))
        return true;
    if (name == "cnc-qx5-encoders-config"_l1)
        return controllerItem(item, name, value) != ItemRoute::NotHandled;
    // The area is chosen by name, not by prefix: these cnc-controller- names belong to limitItem,
    // while others with the same prefix go to controllerItem or motionItem. A new name of this
    // kind needs its own entry.
    if (isOneOf(name, {"cnc-controller-after-stop-handler"_l1,
                       "cnc-controller-reset-tool-nr-when-power-on"_l1}))
        return limitItem(item, name, value) != ItemRoute::NotHandled;
    if (name == "cnc-controller-sync-g0-overspeed"_l1)
        return motionItem(item, name, value) != ItemRoute::NotHandled;
    if (name.startsWith("macro-config-"_l1) ||
        isOneOf(name, {"cnc-controller-servo-fault-block-all-jogging"_l1,
                       "cnc-udp-messages-period"_l1, "mdi-widget-configuration"_l1,
                       "cnc-controller-axes-mapping"_l1}))
        return true;
    if (name == "cnc-multihead-number"_l1 || name.startsWith("cnc-multidev-"_l1))
        return controllerItem(item, name, value) != ItemRoute::NotHandled;
    if (name.startsWith("multidev-sensors-mapping"_l1))
        return true;
    // The shoulder length also fits the cnc-rtcp- prefix, so both tests send it the same way; the
    // head length fits neither prefix and needs the exact test.
    if (isOneOf(name, {"cnc-head5x-length"_l1, "cnc-rtcp-shoulder-length"_l1}) ||
        beginsWithOneOf(name, {"cnc-rtcp-"_l1, "cnc-kinematics-"_l1}))
        return controllerItem(item, name, value) != ItemRoute::NotHandled;
    if (isOneOf(name, {"cnc-scan-z-ratio"_l1, "cnc-g04-dwell-interval"_l1}))
        return limitItem(item, name, value) != ItemRoute::NotHandled;
    if (isOneOf(name, {"cnc-debug-unknown"_l1, "cnc-tcp-nodelay"_l1}))
        return true;
    if (isOneOf(name, {"cnc-spiflash-block-size"_l1, "version-checking-full-duplex"_l1}))
        return controllerItem(item, name, value) != ItemRoute::NotHandled;
    if (name == "cnc-disable-keyboard"_l1)
        return interfaceItem(item, name, value) != ItemRoute::NotHandled;
    if (name == "cnc-job-started-timeout"_l1)
        return limitItem(item, name, value) != ItemRoute::NotHandled;
    if (name.startsWith("autogas-pid-task-"_l1))
        return thcItem(item, name, value) != ItemRoute::NotHandled;
    // Of the multidev- families, the trigger inputs and alarm mappings are only recognised, while
    // the PID tasks tested next are passed to controllerItem.
    if (beginsWithOneOf(name, {"multidev-trigger-inputs-"_l1, "multidev-alarms-mapping-"_l1}))
        return true;
    if (name.startsWith("multidev-pid-task-"_l1))
        return controllerItem(item, name, value) != ItemRoute::NotHandled;
    // The pressure ratio may stand anywhere in the name, whereas the PID configuration must begin
    // it.
    if (name.startsWith("autogas-pid-config-"_l1) ||
        name.contains("autogas-pid-pressure-dimension-ratio-"_l1))
        return thcItem(item, name, value) != ItemRoute::NotHandled;
    if (isOneOf(name, {"cnc-controller-g17-g19-ignore"_l1, "cnc-controller-gcode-options"_l1}))
        return true;
    if (isOneOf(name, {"cnc-controller-reload-while-reset"_l1,
                       "cnc-controller-clear-rotation-on-refresh"_l1}))
        return limitItem(item, name, value) != ItemRoute::NotHandled;
    if (isOneOf(name, {"cnc-machine-kinematics-id"_l1, "cnc-constant-velocity-mode"_l1}))
        return true;
    if (name == "cnc-constant-velocity-tolerance"_l1)
        return motionItem(item, name, value) != ItemRoute::NotHandled;
    if (name == "cnc-edge-sensor-diameter"_l1)
        return toolItem(item, name, value) != ItemRoute::NotHandled;
    // Neither prefix ends in a separator, so whatever follows "gvariable" is left for
    // controllerItem to read.
    if (beginsWithOneOf(name, {"cnc-gvariable"_l1, "gvariable"_l1}))
        return controllerItem(item, name, value) != ItemRoute::NotHandled;

    // Families whose unknown rests go on to the next tests.
    if (name.startsWith("toolchanger-"_l1)) {
        // Only Unmatched lets the name go on to later tests. Handled returns true at once and
        // NotHandled returns false.
        const ItemRoute route = toolItem(item, name, value);
        if (route != ItemRoute::Unmatched)
            return route == ItemRoute::Handled;
    }
    // The two continuing items have had their effect; the family knows neither rest.
    if (name.startsWith("cnc-interface-"_l1) && !continuing) {
        // "cnc-interface-tab-log" is settled here with true, while "cnc-interface-colors" comes
        // back Unmatched and is recognised further down. Without the test for the continuing
        // items, their names would be routed a second time.
        const ItemRoute route = interfaceItem(item, name, value);
        if (route != ItemRoute::Unmatched)
            return route == ItemRoute::Handled;
    }

    // Both spellings, with and without the dash before "speed", take the same road. A name that
    // motionItem does not match returns false here, without the log line at the end of the chain.
    if (beginsWithOneOf(name, {"motion-linear-"_l1, "motion-rapid-speed"_l1,
                               "motion-rapidspeed"_l1, "motion-feed-speed"_l1,
                               "motion-feedspeed"_l1, "motion-jog-speed"_l1,
                               "motion-jogspeed"_l1}) ||
        name == "jog-overspeed"_l1)
        return motionItem(item, name, value) == ItemRoute::Handled;
    if (name == "cnc-parser-multicam-convert"_l1)
        return limitItem(item, name, value) != ItemRoute::NotHandled;
    if (name == "controller-pulse-width"_l1)
        return controllerItem(item, name, value) != ItemRoute::NotHandled;
    // The angular acceleration is tested before the acceleration family.
    if (isOneOf(name, {"motion-angular-acceleration"_l1,
                       "motion-angular-emergency-deceleration"_l1}) ||
        beginsWithOneOf(name, {"motion-acceleration"_l1, "jog-acceleration"_l1,
                               "rapid-acceleration"_l1}))
        return motionItem(item, name, value) != ItemRoute::NotHandled;
    if (isOneOf(name, {"working-area-control"_l1, "soft-limit-control"_l1,
                       "soft-limits-control"_l1}) ||
        beginsWithOneOf(name, {"working-area-min-"_l1, "working-area-max-"_l1,
                               "soft-limit-min-"_l1, "soft-limit-max-"_l1}))
        return limitItem(item, name, value) != ItemRoute::NotHandled;
    // "tool-info-diameter-1" and "tool-tip-diameter-1" do not contain "tool-diameter-", which is
    // why they have prefixes of their own. In the same way "tool-length-offsetplus-" does not
    // contain "tool-length-offset-".
    if (containsOneOf(name, {"tool-diameter-"_l1, "tool-length-offset-"_l1,
                             "tool-length-offsetplus-"_l1}) ||
        beginsWithOneOf(name, {"tool-info-diameter-"_l1, "tool-tip-diameter-"_l1}))
        return toolItem(item, name, value) != ItemRoute::NotHandled;
    if (beginsWithOneOf(name, {"homing-after-position-"_l1, "home-after-position-"_l1}))
        return limitItem(item, name, value) != ItemRoute::NotHandled;
    if (name.contains("cnc-tool-length-sensor-position-"_l1) ||
        isOneOf(name, {"spindle-default-speed"_l1, "spindle-max-speed"_l1,
                       "spindle-max-encoder"_l1, "spindle-speed-ratio"_l1,
                       "spindle-speed-offset"_l1}))
        return toolItem(item, name, value) != ItemRoute::NotHandled;
    if (name.startsWith("current-state-"_l1)) {
        // current-state-line-number-start is also listed among the known names below; that entry
        // is reached only when limitItem answers Unmatched here.
        const ItemRoute route = limitItem(item, name, value);
        if (route != ItemRoute::Unmatched)
            return route == ItemRoute::Handled;
    }
    // The angle must match exactly: "nc-transform-angle-sheet" passes this test and is taken later
    // by its own prefix, without an effect.
    if (isOneOf(name, {"nc-transform-angle"_l1, "nc-transform-flip-x"_l1,
                       "nc-transform-flip-y"_l1, "nc-transform-flip-xy"_l1,
                       "controller-processing-time"_l1}))
        return limitItem(item, name, value) != ItemRoute::NotHandled;
    if (beginsWithOneOf(name, {"cnc-dimension-step-"_l1, "cnc-pulses-per-unit-"_l1}) ||
        name == "cnc-tool-radius-min-round-length"_l1)
        return motionItem(item, name, value) != ItemRoute::NotHandled;
    if (name == "cnc-canned-cycle-clearance-distance"_l1)
        return limitItem(item, name, value) != ItemRoute::NotHandled;
    if (name.startsWith("cnc-g-codes-interpreter-"_l1)) {
        // Follows the same rule as the toolchanger family: an unmatched rest goes on and, if
        // nothing else takes it, ends in the log of unknown names.
        const ItemRoute route = limitItem(item, name, value);
        if (route != ItemRoute::Unmatched)
            return route == ItemRoute::Handled;
    }
    // Not the same as controller-version without the cnc- prefix, which is accepted a little
    // further down and changes nothing.
    if (name == "cnc-controller-version"_l1)
        return controllerItem(item, name, value) != ItemRoute::NotHandled;
    if (isOneOf(name, {"motion-overspeed"_l1, "motion-overspeed-g0"_l1,
                       "motion-creep-speed-percentage"_l1, "motion-creep-speed-time"_l1}))
        return motionItem(item, name, value) != ItemRoute::NotHandled;
    // The text may stand anywhere, and this comes before the device and machine variable tests
    // below, so a name that reaches this point with "plc-var-" in it does not get to them.
    if (name.contains("plc-var-"_l1) || name == "controller-version"_l1)
        return true;
    // thc-time-pre-off has to be routed before the known names, whose prefix "thc-time-pre" would
    // otherwise accept it with no effect.
    if (isOneOf(name, {"thc-diagnostic"_l1, "cnc-height-control-speed"_l1, "thc-speed-max"_l1,
                       "thc-time-pre-off"_l1, "cutting-time-pre-off"_l1,
                       "cnc-height-control-jog-accepted"_l1,
                       "cnc-height-control-accel-ratio"_l1, "thc-lift-unit-type"_l1}))
        return thcItem(item, name, value) != ItemRoute::NotHandled;
    if (beginsWithOneOf(name, {"zeldev-var:"_l1, "multidev-var:"_l1}))
        return controllerItem(item, name, value) != ItemRoute::NotHandled;
    if (isOneOf(name, {"thc-arc-voltage-ref"_l1, "thc-turn-on-delay"_l1}))
        return thcItem(item, name, value) != ItemRoute::NotHandled;
    // Both separators are accepted for the machine variables: "cnc-variable:5" and
    // "cnc-variable-5" go to the same routine.
    if (beginsWithOneOf(name, {"cnc-set-variable-"_l1, "cnc-variable:"_l1, "cnc-variable-"_l1,
                               "cnc-set-device-variable-"_l1, "cnc-device-variable:"_l1}))
        return controllerItem(item, name, value) != ItemRoute::NotHandled;
    if (name.startsWith("thc-jump-"_l1) ||
        isOneOf(name, {"thc-arc-voltage-Kv"_l1, "thc-kerf-detection"_l1, "thc-jog-speed"_l1,
                       "thc-pid-proportional-pos"_l1, "thc-pid-proportional-neg"_l1,
                       "thc-hi-lo-speed-percentage"_l1, "thc-low-speed"_l1,
                       "event-manager-lowspeed-percentage"_l1, "thc-hi-lo-speed-port"_l1,
                       "event-manager-lowspeed-port"_l1, "thc-pid-integral-pos"_l1,
                       "thc-pid-integral-neg"_l1, "thc-pid-max-speed-rise"_l1,
                       "thc-pid-max-speed-descent"_l1}))
        return thcItem(item, name, value) != ItemRoute::NotHandled;
    if (containsOneOf(name, {"work-coordinates-"_l1, "g28-home-position-"_l1,
                             "g30-home-position-"_l1}))
        return limitItem(item, name, value) != ItemRoute::NotHandled;
    if (name == "cnc-mouse-pointer"_l1)
        return interfaceItem(item, name, value) != ItemRoute::NotHandled;
    if (name == "cnc-mode-cutting-ignore"_l1)
        return limitItem(item, name, value) != ItemRoute::NotHandled;
    // The listen port is applied as a number, unlike the listen address and password, which are
    // text items taken at the top of the chain.
    if (isOneOf(name, {"cnc-server-listen-port"_l1, "cnc-controller-listen-port"_l1,
                       "cnc-controller-cmd-fifo-size"_l1}))
        return controllerItem(item, name, value) != ItemRoute::NotHandled;
    if (isOneOf(name, {"exact-angle-stop"_l1, "tool-radius-corner-round-angle"_l1}))
        return motionItem(item, name, value) != ItemRoute::NotHandled;
    if (name == "cnc-stand-alone-support"_l1)
        return controllerItem(item, name, value) != ItemRoute::NotHandled;
    if (isOneOf(name, {"cnc-probe-sensor-number"_l1, "cnc-probe-sensor-inversion"_l1}))
        return toolItem(item, name, value) != ItemRoute::NotHandled;
    // Only the bare name ends here without an effect. The sensor's position was routed above by
    // its longer text, and its number and inversion follow below.
    if (name == "cnc-tool-length-sensor"_l1)
        return true;
    if (isOneOf(name, {"cnc-tool-length-sensor-number"_l1, "cnc-tool-length-sensor-inversion"_l1,
                       "cnc-surface-sensor-number"_l1, "cnc-surface-sensor-inversion"_l1,
                       "cnc-surface-sensor-width"_l1}))
        return toolItem(item, name, value) != ItemRoute::NotHandled;
    if (isOneOf(name, {"cnc-display-dimension-linear"_l1, "cnc-display-dimension-angular"_l1}))
        return interfaceItem(item, name, value) != ItemRoute::NotHandled;
    if (isOneOf(name, {"cnc-soft-stop-time"_l1, "cnc-limits-stop-time"_l1,
                       "cnc-max-length-arc-recovering"_l1,
                       "cnc-max-length-nurbs-interpolation"_l1}))
        return motionItem(item, name, value) != ItemRoute::NotHandled;
    // An unmatched knife item returns false at once; it neither goes on nor is logged.
    if (name.contains("cnc-tangent-knife-"_l1))
        return toolItem(item, name, value) == ItemRoute::Handled;
    if (name == "cnc-trc-algorithm"_l1)
        return motionItem(item, name, value) != ItemRoute::NotHandled;
    if (name == "row-n-column-nesting"_l1)
        return interfaceItem(item, name, value) != ItemRoute::NotHandled;

    // Known names without an effect here.
    if (name.startsWith("cnc-"_l1) &&
        isOneOf(name, {"cnc-exhaust-control-sections-counter"_l1, "cnc-qx5-scope-config"_l1,
                       "cnc-controller-trc-handler"_l1, "cnc-interface-touch-screen-config"_l1,
                       "cnc-laser-control-config"_l1}))
        return true;
    // Both listed names begin with this prefix, so the first test does not change the answer; it
    // only spares other names the comparisons.
    if (name.startsWith("spindle-"_l1) &&
        isOneOf(name, {"spindle-modbus-config"_l1, "spindle-voltage-offset"_l1}))
        return true;
    // Returning true here keeps these names out of the unknown log. The list has to stay behind
    // the routed tests because some of its prefixes are wide: a name accepted here has no effect,
    // even if an area routine could have applied it.
    if (isOneOf(name, {"current-state-line-number-start"_l1, "servo-modbus-configuration"_l1,
                       "cnc-cutcharts-cfg"_l1, "cnc-back-lash-compensation"_l1,
                       "cnc-window-show-maximized"_l1,
                       "cnc-tech-support-config"_l1, "cnc-zelpanel-serial"_l1,
                       "host-pc-slow-system"_l1, "cnc-3dprint-cfg"_l1, "cnc-jog-hotkeys"_l1,
                       "cnc-rimlaser-config"_l1, "cnc-probe-sensor-cfg"_l1,
                       "cnc-probing2-config"_l1, "cnc-tools-config"_l1,
                       "cnc-varsview-config"_l1, "cnc-interface-ext-cfg"_l1,
                       "cnc-interface-colors"_l1, "motion-acc-override"_l1,
                       "cnc-cfg-nesting"_l1}) ||
        beginsWithOneOf(
            name, {"user-item-"_l1, "thc-time-pre"_l1, "plc-hardware-cfg"_l1,
                   "cnc-adc-mapping"_l1, "cnc-interface-dxf"_l1, "cnc-ctrl-shift-jog-overspeed"_l1,
                   "cnc-qxxx-cfg"_l1, "cnc-exhaust-control-section"_l1,
                   "cnc-height-control-config"_l1, "cnc-plasma-cut-process"_l1,
                   "cnc-height-map"_l1, "nc-transform-angle-sheet"_l1,
                   "cnc-dsp-style-config"_l1, "cnc-flatbed-correction-enabled"_l1,
                   "cnc-atc-config"_l1, "cnc-xmodbus-cfg"_l1, "cnc-visualisation-color"_l1,
                   "motion-step-jog-count"_l1, "pendant-gamepad-"_l1, "preset-laser-"_l1,
                   "cnc-macro-tool-length-sensor"_l1, "cnc-flatbed-correction-point-"_l1,
                   "cnc-preset"_l1, "cnc-svariable-"_l1, "cnc-library-path-"_l1,
                   "cnc-cad3d-"_l1}))
        return true;
    if (name.startsWith("cnc-cutchart-preset-"_l1)) {
        qDebug() << "loadXML??" << name;
        return true;
    }
    // The return value is the same as for a name handed on, so only this log line tells an unknown
    // name apart.
    qDebug() << "(**)unknown item name:" << name;
    return false;
}

// Turns the profile's name into its number by exact comparison; "Lathe" gives 1. A name that is
// not in the table is logged and leaves the earlier profile type in place.
void ZelCNC::setCncProfile(const QString &name)
{
    // The entries are not in order of their numbers, so the number must come from the entry and
    // not from its position.
    static const struct {
        QLatin1String name;
        int type;
    } profiles[] = {{"Cutting-Table"_l1, 2},
                    {"Laser-Cutting-Table"_l1, 4},
                    {"3D-Cutting-Table"_l1, 3},
                    {"Mill/Router"_l1, 0},
                    {"Lathe"_l1, 1}};
    for (const auto &profile : profiles) {
        if (name == profile.name) {
            xml_cfg.profile_type = profile.type;
            // Leaves the method, not just the loop, so that the error below is logged only when no
            // entry matched.
            return;
        }
    }
    qDebug().noquote() << "ERROR::setCncProfile(" + name + ")";
}

// Keeps the unit's label and its ratio in step. Only the exact text "inch" selects inches; any
// other text, an empty one included, falls back to millimetres.
void ZelCNC::setDimensionRatio(const QString &unit)
{
    if (unit == "inch"_l1) {
        dimension_unit = QStringLiteral("in");
        // The ratio goes from millimetres to the shown unit: 25.4 times 1/25.4 gives 1 inch, and
        // 50.8 gives 2.
        dimension_ratio = 1.0 / 25.4;
    } else {
        dimension_unit = QStringLiteral("mm");
        dimension_ratio = 1.0;
    }
}
