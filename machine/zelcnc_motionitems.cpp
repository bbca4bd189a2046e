// The numeric items of motion (speeds, accelerations, scaling, overrides, path tolerances),
// of limits, positions, the job transform and the interpreter defaults, and of the tools, the
// tool changer, the spindle, the sensors and the tangential knife.
#include <machine/zelcnc.h>

#include <machine/latin1literal.h>
#include <machine/zelsettingsreader.h>

#include <core/kmessage.h>
#include <core/numeric.h>

#include <QDebug>
#include <cmath>

namespace
{

// The name with every occurrence of each of `families` removed, in order.
QString withoutFamilies(const QString &name, std::initializer_list<QLatin1String> families)
{
    // Each family is cut out wherever it occurs, not just at the front. Text before it stays in
    // the result, and so does a dash after it unless the family includes that dash:
    // "motion-rapid-speed-xy" without "motion-rapid-speed" leaves "-xy", which is why later
    // comparisons use "-xy" and not "xy".
    QString rest = name;
    for (const QLatin1String &family : families)
        rest.remove(family);
    return rest;
}

// The axes of a speed item: the name withoutFamilies its family. The motion page stores a row whose
// axes field is empty as the family and a dash ("motion-rapid-speed-"): that is the general
// speed, as the family alone is.
QString speedAxes(const QString &name, std::initializer_list<QLatin1String> families)
{
    const QString rest = withoutFamilies(name, families);
    return rest == QLatin1String("-") ? QString() : rest;
}

// The integer from iround decides, so any nonzero result counts as on, negative ones too.
bool flagOf(double value)
{
    return iround(value) != 0;
}

// Axis 0..`last` of a letter of "xyzabcuvw" or a digit, -1 for any other character.
int axisOfCharacter(QChar c, int last)
{
    // The index in this string is the axis number: x 0, y 1, z 2, a 3, b 4, c 5, u 6, v 7, w 8.
    // The search is case-sensitive, so "X" gives -1. With `last` 5 both "u" and "6" come out as 6
    // and are turned into -1.
    static const QLatin1String letters("xyzabcuvw");
    int axis = -1;
    if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
        axis = c.unicode() - '0';
    else
        axis = letters.indexOf(c);
    return axis <= last ? axis : -1;
}

// Looks at the first character alone and ignores whatever follows it. An empty rest gives -1,
// which the callers take as no axis.
int firstAxis(const QString &rest, int last)
{
    return rest.isEmpty() ? -1 : axisOfCharacter(rest.at(0), last);
}

// Axis 0..5 of a rest that is exactly one of the letters x to c.
int exactAxisLetter(const QString &rest)
{
    // The whole rest has to match here, unlike in firstAxis: "xy", "0" and an empty rest all give
    // -1.
    static const QStringList letters = {QStringLiteral("x"), QStringLiteral("y"),
                                        QStringLiteral("z"), QStringLiteral("a"),
                                        QStringLiteral("b"), QStringLiteral("c")};
    return letters.indexOf(rest);
}

// The tool changer keeps holder positions from G-variable 6121 on, ten per holder, for its 40
// pots; the G-variables after that block belong to other settings.
constexpr int HolderPositionBase = 6121;
// Holder 40 is the last one inside the block; its c position lands at 6121 + 390 + 5 = 6516.
constexpr int HolderCount = 40;

} // namespace

// Motion items.

ZelCNC::ItemRoute ZelCNC::motionItem(KXmlItem *item, const QString &name, double value)
{
    Q_UNUSED(item);
    // readTrcCfgValue gets the first look at the name. When it returns true, none of the branches
    // below sees the item.
    if (readTrcCfgValue(name, value))
        return ItemRoute::Handled;
    // The linear names have a function of their own because they address x, y and z alone, and
    // because an unknown one is reported to the caller as NotHandled.
    if (name.startsWith("motion-linear-"_l1))
        return motionLinearItem(name, value);
    if (name.startsWith("motion-rapid-speed"_l1) || name.startsWith("motion-rapidspeed"_l1)) {
        // Both spellings are passed for removal; the one the name does not contain changes
        // nothing. tabdrivescfg_init reads the variables from 7041 on as fallback maximum speeds
        // of the axes, so this base number ties the two together.
        updateXmlSpeed(7040, 8, speedAxes(name, {"motion-rapid-speed"_l1, "motion-rapidspeed"_l1}),
                       value);
    } else if (name.startsWith("motion-feed-speed"_l1) || name.startsWith("motion-feedspeed"_l1)) {
        const QString rest = speedAxes(name, {"motion-feed-speed"_l1, "motion-feedspeed"_l1});
        updateXmlSpeed(7030, 8, rest, value);
        qDebug() << "##########UPDATE: motion-feed-speed" << rest << value;
        // A changed feed speed is followed by a PLC event, here and in motionLinearItem; the rapid
        // and jog speeds send none.
        sendPLCEvents(0);
    } else if (name.startsWith("motion-jog-speed"_l1) || name.startsWith("motion-jogspeed"_l1)) {
        updateXmlSpeed(7050, 8, speedAxes(name, {"motion-jog-speed"_l1, "motion-jogspeed"_l1}),
                       value);
    } else if (name == "cnc-controller-sync-g0-overspeed"_l1) {
        xml_cfg.sync_g0_overspeed = iround(value);
    } else if (name == "cnc-constant-velocity-tolerance"_l1) {
        // The tolerance has a floor of 0.001, so zero or a negative value becomes 0.001. The field
        // and variable 5711 receive the same limited number.
        const double tolerance = std::max(0.001, value);
        cv_tolerance = tolerance;
        setVariable(5711, tolerance);
    } else if (name == "jog-overspeed"_l1) {
        setVariable(7074, value);
    } else if (name == "motion-angular-acceleration"_l1) {
        // Covers a, b, c, u and v. The x, y and z counterpart is "motion-linear-acceleration".
        for (int k = 3; k <= 7; ++k)
            setAcceleration(k, value);
    } else if (name.startsWith("motion-acceleration"_l1)) {
        accelerationItem(withoutFamilies(name, {"motion-acceleration"_l1}), value);
    } else if (name.startsWith("jog-acceleration"_l1) || name.startsWith("rapid-acceleration"_l1)) {
        const bool jog = name.startsWith("jog-acceleration"_l1);
        // One array holds three blocks of nine axes: the motion accelerations from index 0, jog
        // from 9 and rapid from 18. "jog-acceleration-xyz" therefore fills 9, 10 and 11. For
        // rapid, setRapidAcceleration adds the 18 itself.
        const int first = jog ? 9 : 18;
        const QString rest =
            withoutFamilies(name, {jog ? "jog-acceleration"_l1 : "rapid-acceleration"_l1});
        // Eight axes x to v withoutFamilies a suffix; w keeps its own.
        int from = 0;
        // An upper end below the lower one makes the loop run zero times, so a suffix not listed
        // here, such as "-a", changes nothing and still counts as handled.
        int to = -1;
        if (rest.isEmpty())
            to = 7;
        else if (rest == "-xy"_l1)
            to = 1;
        else if (rest == "-xyz"_l1)
            to = 2;
        else if (rest == "-z"_l1)
            from = to = 2;
        for (int k = from; k <= to; ++k) {
            // Jog values go straight into the array because `k` cannot leave 0 to 7 here. Neither
            // path calls configure1, in contrast to setAcceleration.
            if (jog)
                accelerations[first + k] = value;
            else
                setRapidAcceleration(k, value);
        }
    } else if (name == "motion-angular-emergency-deceleration"_l1) {
        // Sets a, b and c regardless of what they held, including a value setAcceleration had
        // filled in by default.
        emergency_deceleration[3] = emergency_deceleration[4] = emergency_deceleration[5] = value;
    } else if (name.startsWith("cnc-dimension-step-"_l1) ||
               name.startsWith("cnc-pulses-per-unit-"_l1)) {
        const bool step = name.startsWith("cnc-dimension-step-"_l1);
        bool ok = false;
        // The axis is a number here, not a letter. Base 0 accepts decimal, 0x hexadecimal and
        // 0-prefixed octal; text that does not parse leaves `ok` false and the item has no effect.
        const uint axis =
            withoutFamilies(name, {step ? "cnc-dimension-step-"_l1 : "cnc-pulses-per-unit-"_l1})
                .toUInt(&ok, 0);
        if (ok && axis <= 7) {
            // Zero is replaced by 1 before the division below. A step is the reciprocal of pulses
            // per unit: a step of 0.005 and a pulses value of 200 both reach setDimension as 200.
            const double v = value == 0.0 ? 1.0 : value;
            setDimension(int(axis), step ? 1.0 / v : v);
        }
    } else if (name == "motion-overspeed"_l1) {
        setMotionOverspeed(value);
    } else if (name == "motion-overspeed-g0"_l1) {
        setMotionOverspeedG0(value);
    } else if (name == "motion-creep-speed-percentage"_l1) {
        creep_speed_percentage = value;
    } else if (name == "motion-creep-speed-time"_l1) {
        creep_speed_time = value;
    } else if (name == "exact-angle-stop"_l1) {
        // The item is in degrees and the field in radians: 90 becomes about 1.571. tabmotion_init
        // converts the same way.
        exact_stop_angle = value * M_PI / 180.0;
    } else if (name == "cnc-soft-stop-time"_l1) {
        soft_stop_time = value;
    } else if (name == "cnc-limits-stop-time"_l1) {
        limit_switch_stop_time = value;
    } else if (name == "cnc-max-length-arc-recovering"_l1) {
        // The sign is dropped, so -5 and 5 give the same length.
        arc_recovering_max_length = float(std::fabs(value));
    } else if (name == "cnc-max-length-nurbs-interpolation"_l1) {
        nurbs_max_length = float(std::fabs(value));
    }
    // A name that matched no branch ends here too, so Handled does not prove that something was
    // set.
    return ItemRoute::Handled;
}

// Serves x, y and z: the count passed to updateXmlSpeed is 3, where motionItem passes 8. The
// variable bases for feed, jog and rapid are the same as there, so both kinds of names work on the
// same speeds.
ZelCNC::ItemRoute ZelCNC::motionLinearItem(const QString &name, double value)
{
    QString rest = withoutFamilies(name, {"motion-linear-"_l1});
    if (rest.startsWith("speed"_l1) || rest.startsWith("feed-speed"_l1)) {
        // The longer family has to go first. Removing "speed" first would leave "feed-" in the
        // axes text; in this order "feed-speed-xy" gives "-xy".
        rest = withoutFamilies(rest, {"feed-speed"_l1, "speed"_l1});
        updateXmlSpeed(7030, 3, rest, value);
        qDebug() << "(2)##########UPDATE: motion-feed-speed" << rest << value;
        sendPLCEvents(0);
    } else if (rest.startsWith("jog-speed"_l1)) {
        updateXmlSpeed(7050, 3, withoutFamilies(rest, {"jog-speed"_l1}), value);
    } else if (rest.startsWith("rapid-speed"_l1)) {
        updateXmlSpeed(7040, 3, withoutFamilies(rest, {"rapid-speed"_l1}), value);
    } else if (rest.startsWith("marking-speed"_l1)) {
        updateXmlSpeed(7060, 3, withoutFamilies(rest, {"marking-speed"_l1}), value);
    } else if (rest.startsWith("emergency-deceleration"_l1)) {
        // Overwrites the three values unconditionally, also those setAcceleration derived from an
        // acceleration.
        emergency_deceleration[0] = emergency_deceleration[1] = emergency_deceleration[2] = value;
    } else if (rest.startsWith("acceleration"_l1)) {
        // The linear acceleration is accepted without an axis suffix. With one, as in
        // "motion-linear-acceleration-xy", nothing is set and the name is logged, yet the item
        // still counts as handled.
        if (withoutFamilies(rest, {"acceleration"_l1}).isEmpty()) {
            for (int k = 0; k < 3; ++k)
                setAcceleration(k, value);
        } else {
            qDebug() << "Error: Wrong format for Acceleration:" << name;
        }
    } else {
        qDebug() << "Error: Unknown Item:" << name;
        return ItemRoute::NotHandled;
    }
    return ItemRoute::Handled;
}

// Takes what follows "motion-acceleration", leading dash included. An empty rest means the eight
// axes x to v, and other rests are searched for axis characters.
void ZelCNC::accelerationItem(const QString &rest, double value)
{
    if (rest.isEmpty() || rest == "-xy"_l1 || rest == "-xyz"_l1) {
        const int last = rest.isEmpty() ? 7 : (rest == "-xy"_l1 ? 1 : 2);
        for (int k = 0; k <= last; ++k)
            setAcceleration(k, value);
        return;
    }
    // A letter and a digit that name the same axis select it once; w and 8 select nothing.
    static const char letters[] = "xyzabcuv";
    // The characters may stand anywhere and in any order: "-zx" sets axes 0 and 2, and "-0a" sets
    // axes 0 and 3.
    for (int k = 0; k < 8; ++k) {
        if (rest.contains(QLatin1Char(letters[k])) || rest.contains(QLatin1Char(char('0' + k))))
            setAcceleration(k, value);
    }
}

// Common path for the motion accelerations, with axis 0 to 8. It also marks the axis as set and
// asks for a configuration pass on each call, so a loop over eight axes asks eight times.
void ZelCNC::setAcceleration(int axis, double value)
{
    if (axis < 0 || axis > 8) {
        qDebug() << "ZelCNC::setAcceleration: wrong axis:" << axis;
        return;
    }
    accelerations[axis] = value;
    accelerationFlags[axis] = true;
    // Zero stands for an emergency deceleration that has not been set. The first acceleration
    // fills it in and later ones leave it alone: after 500 and then 800, the acceleration is 800
    // and the emergency deceleration stays 500.
    if (emergency_deceleration[axis] == 0.0)
        emergency_deceleration[axis] = value;
    configure1(1000);
}

void ZelCNC::setRapidAcceleration(int axis, double value)
{
    if (axis < 0 || axis > 8) {
        qDebug() << "ZelCNC::setRapidAcceleration: wrong axis:" << axis;
        return;
    }
    // The rapid block follows the motion and jog blocks, so axis 8 uses index 26 and the array
    // must reach that far.
    accelerations[size_t(18 + axis)] = value;
}

// Limit, position, transform and interpreter items.

ZelCNC::ItemRoute ZelCNC::limitItem(KXmlItem *item, const QString &name, double value)
{
    if (name == "cnc-controller-after-stop-handler"_l1) {
        xml_cfg.after_stop_handler = iround(value);
    } else if (name == "cnc-controller-reset-tool-nr-when-power-on"_l1) {
        xml_cfg.reset_tool_nr_when_power_on = iround(value);
    } else if (name == "cnc-scan-z-ratio"_l1) {
        scan_z_ratio = value;
    } else if (name == "cnc-g04-dwell-interval"_l1) {
        xml_cfg.g04_dwell_interval = value;
    } else if (name == "cnc-job-started-timeout"_l1) {
        const int v = iround(value);
        // The test for 5 must come before the lower bound, which would otherwise turn it into 15.
        // So 5 gives 30, 10 gives 15 and 40 stays 40.
        job_started_timeout = v == 5 ? 30 : (v < 15 ? 15 : v);
    } else if (name == "cnc-controller-reload-while-reset"_l1) {
        // Exactly 1 switches this on; 2 or -1 does not, unlike the items that go through flagOf.
        xml_cfg.reload_while_reset = iround(value) == 1;
    } else if (name == "cnc-controller-clear-rotation-on-refresh"_l1) {
        xml_cfg.clear_rotation_on_refresh = iround(value) == 1;
    } else if (name == "cnc-parser-multicam-convert"_l1) {
        multicam_convert = iround(value);
    } else if (name == "working-area-control"_l1 || name == "soft-limit-control"_l1 ||
               name == "soft-limits-control"_l1) {
        const int v = iround(value);
        // Compares with the old mode before it is overwritten below. Applying the same mode again
        // still writes variable 6083 but does not start the timer.
        if (v != soft_limit_control)
            m_softLimitsTimer.start(3000);
        soft_limit_control = v;
        setVariable(6083, v);
    } else if (name.startsWith("working-area-min-"_l1) || name.startsWith("working-area-max-"_l1) ||
               name.startsWith("soft-limit-min-"_l1) || name.startsWith("soft-limit-max-"_l1)) {
        softLimitItem(name, value);
    } else if (name.startsWith("homing-after-position-"_l1) ||
               name.startsWith("home-after-position-"_l1)) {
        // Letters x to c or digits 0 to 5 select G-variables 5451 to 5456; other characters are
        // ignored.
        const int axis = firstAxis(
            withoutFamilies(name, {"homing-after-position-"_l1, "home-after-position-"_l1}), 5);
        if (axis >= 0)
            setGVariable(5451 + axis, value);
    } else if (name.startsWith("current-state-"_l1)) {
        // The item goes along because the program start position sits in its attributes, not in
        // `value`.
        return currentStateItem(item, name, value);
    } else if (name == "nc-transform-angle"_l1) {
        // The four transform items each change one field and publish at once. When several are
        // applied in a row, the combinations in between are published as well.
        nc_transform.setAngle(value);
        publishTransform();
    } else if (name == "nc-transform-flip-x"_l1) {
        nc_transform.mirrorX = flagOf(value);
        publishTransform();
    } else if (name == "nc-transform-flip-y"_l1) {
        nc_transform.mirrorY = flagOf(value);
        publishTransform();
    } else if (name == "nc-transform-flip-xy"_l1) {
        nc_transform.swapXY = flagOf(value);
        publishTransform();
    } else if (name == "controller-processing-time"_l1) {
        controller_processing_time = value;
    } else if (name == "cnc-canned-cycle-clearance-distance"_l1) {
        // A negative distance counts as 0.
        canned_cycle_clearance = value > 0 ? value : 0.0;
    } else if (name.startsWith("cnc-g-codes-interpreter-"_l1)) {
        return interpreterItem(name, value);
    } else if (name.contains("work-coordinates-"_l1)) {
        workCoordinateItem(item, name);
    } else if (name.contains("g28-home-position-"_l1)) {
        // The item may be null, and the position is then still set. With min and max removed a
        // slider has no ends to move between, so it becomes a numpad; other types keep their
        // display.
        if (item) {
            item->removeAttribute(QStringLiteral("min"));
            item->removeAttribute(QStringLiteral("max"));
            if (item->attribute(QStringLiteral("type")) == "slider"_l1)
                item->setAttribute(QStringLiteral("type"), QStringLiteral("numpad"));
        }
        // The name is matched with contains, but text in front of the family stays in the rest and
        // then fails the exact match, so no position is set for it.
        const int axis = exactAxisLetter(withoutFamilies(name, {"g28-home-position-"_l1}));
        if (axis >= 0)
            setG28HomePosition(axis, value);
    } else if (name.contains("g30-home-position-"_l1)) {
        const int axis = exactAxisLetter(withoutFamilies(name, {"g30-home-position-"_l1}));
        if (axis >= 0)
            setG30HomePosition(axis, value);
    } else if (name == "cnc-mode-cutting-ignore"_l1) {
        toggleSimulation(flagOf(value));
    }
    return ItemRoute::Handled;
}

void ZelCNC::softLimitItem(const QString &name, double value)
{
    // One function serves both ends and both name families. "soft-limit-max-y" gives the maximum
    // side and the rest "y", so axis 1, and setSoftLimit writes variable 5432.
    const bool maximum = name.contains("-max-"_l1);
    const QString rest =
        withoutFamilies(name, {"working-area-"_l1, "soft-limit-"_l1, "max-"_l1, "min-"_l1});
    const int axis = firstAxis(rest, 8);
    if (axis < 0)
        return;
    setSoftLimit(maximum ? 1 : 0, static_cast<unsigned char>(axis), value);
    // Shares the timer with the soft limit control item, which starts it with 3000.
    m_softLimitsTimer.start(1000);
}

ZelCNC::ItemRoute ZelCNC::currentStateItem(KXmlItem *item, const QString &name, double value)
{
    const QString rest = withoutFamilies(name, {"current-state-"_l1});
    if (rest.contains("stop-position-"_l1)) {
        // A number that does not parse counts as 0; it is kept as one byte.
        const int n = withoutFamilies(rest, {"stop-position-"_l1}).toInt(nullptr, 10) & 0xff;
        // The byte mask folds larger numbers: 258 becomes 2 and writes G-variable 5463. -1 becomes
        // 255 and is dropped here.
        if (n < 8)
            setGVariable(5461 + n, value);
    } else if (rest.contains("current-position-"_l1)) {
        // Handled withoutFamilies an effect.
    } else if (rest == "line-number-stop"_l1) {
        CurrentMCLine = iround(value);
        qDebug() << "XXRD:current-state-line-number-stop: CurrentMCLine=" << CurrentMCLine;
    } else if (rest == "line-number-2stop"_l1) {
        line_number_2stop = iround(value);
        qDebug() << "XXRD:current-state-line-number-2stop: " << line_number_2stop;
    } else if (rest == "program-start-position"_l1) {
        static const char letters[] = "xyzabcuv";
        for (int k = 0; k < 8; ++k) {
            bool ok = false;
            // The eight coordinates come from attributes named after the axes. A missing or
            // unreadable one, or a null item, gives 0, so nothing of an earlier start position
            // remains.
            const double v =
                item ? item->attribute(QString(QLatin1Char(letters[k]))).toDouble(&ok) : 0.0;
            program_start_position[k] = ok ? v : 0.0;
        }
    } else {
        // Tells the caller that the prefix was right but the rest is unknown here.
        return ItemRoute::Unmatched;
    }
    return ItemRoute::Handled;
}

ZelCNC::ItemRoute ZelCNC::interpreterItem(const QString &name, double value)
{
    const QString rest = withoutFamilies(name, {"cnc-g-codes-interpreter-"_l1});
    const int v = iround(value);
    if (rest == "default-distance-mode"_l1) {
        // These are the G-code numbers of the distance modes: 0 selects G90, absolute, and any
        // other value G91, incremental.
        setGVariable(4003, v != 0 ? 91 : 90);
    } else if (rest == "default-arc-mode"_l1) {
        default_arc_mode = v;
    } else if (rest == "default-linear-unit"_l1) {
        qDebug() << "20/21==default-linear-unit" << value;
        // 0 selects G21, millimetres, and 1 selects G20, inches; other values store 0.1.
        setVariable(4006, v == 0 ? 21.0 : (v == 1 ? 20.0 : 0.1));
    } else if (rest == "default-angular-unit"_l1) {
        angularUnit = v;
    } else if (rest == "feed-rate-unit"_l1) {
        setGVariable(7003, v);
    } else if (rest == "rotate-rate-unit"_l1) {
        setGVariable(7004, v);
    } else {
        qDebug() << "Unknown / cnc-g-codes-interpreter-/" << name;
        return ItemRoute::Unmatched;
    }
    return ItemRoute::Handled;
}

void ZelCNC::workCoordinateItem(KXmlItem *item, const QString &name)
{
    // While the profile loads the work offsets are not set up yet: the loader applies the
    // names afterwards.
    if (notConfigured()) {
        // The name alone is queued, as updateWorkCoordinate takes no value. A name that comes
        // twice is queued twice.
        pendingWorkCoordinates.append(name);
        return;
    }
    // Runs before the null check, so the offset is updated even without an item to adjust.
    updateWorkCoordinate(name);
    if (!item)
        return;
    // The range and the step are taken off and the type becomes numpad whatever it was, whereas a
    // G28 item changes its type only if it was a slider.
    item->removeAttribute(QStringLiteral("min"));
    item->removeAttribute(QStringLiteral("max"));
    item->removeAttribute(QStringLiteral("step"));
    item->setAttribute(QStringLiteral("type"), QStringLiteral("numpad"));
}

// Axis 0 to 7 maps to variables 5161 to 5168. limitItem passes letters x to c, so it reaches the
// first six.
void ZelCNC::setG28HomePosition(int axis, double value)
{
    if (axis < 0 || axis > 7) {
        qDebug() << "setG28HomePosition(): Illegal axis:" << axis;
        return;
    }
    setVariable(5161 + axis, value);
}

// Same scheme as setG28HomePosition, with variables 5181 to 5188.
void ZelCNC::setG30HomePosition(int axis, double value)
{
    if (axis < 0 || axis > 7) {
        qDebug() << "setG30HomePosition(): Illegal axis:" << axis;
        return;
    }
    setVariable(5181 + axis, value);
}

// Sets the state it is given and does not flip it, so repeated calls with the same argument are
// harmless.
void ZelCNC::toggleSimulation(bool on)
{
    setGVariable(5528, on ? 1 : 0);
}

// Tool, tool changer, spindle, sensor and knife items.

ZelCNC::ItemRoute ZelCNC::toolItem(KXmlItem *item, const QString &name, double value)
{
    if (name == "cnc-edge-sensor-diameter"_l1) {
        setVariable(7075, value);
    } else if (name.startsWith("toolchanger-"_l1)) {
        // Tested before the tool names, so a name with this prefix is decided by toolChangerItem
        // alone, including the result for an unknown one.
        return toolChangerItem(name, value);
    } else if (name.contains("tool-diameter-"_l1) || name.startsWith("tool-info-diameter-"_l1) ||
               name.startsWith("tool-tip-diameter-"_l1)) {
        toolDiameterItem(name, value);
    } else if (name.contains("tool-length-offset-"_l1) ||
               name.contains("tool-length-offsetplus-"_l1)) {
        toolLengthItem(name, value);
    } else if (name.contains("cnc-tool-length-sensor-position-"_l1)) {
        const QString rest = withoutFamilies(name, {"cnc-tool-length-sensor-position-"_l1});
        // The sixth G-variable serves c and every axis after it.
        int axis = firstAxis(rest, 8);
        // For example "u" is axis 6, becomes 5 and writes G-variable 5476.
        if (axis > 5)
            axis = 5;
        if (axis >= 0)
            setGVariable(5471 + axis, value);
    } else if (name == "spindle-default-speed"_l1) {
        // The default speed is limited to 0 up to the maximum known at this moment: with a maximum
        // of 12000, a request for 18000 gives 12000.
        const double maximum = spindle_max_speed;
        const double v = value < 0 ? 0.0 : (value > maximum ? maximum : value);
        spindle_default_speed[0] = spindle_default_speed[1] = v;
        updateSpindle(v);
    } else if (name == "spindle-max-speed"_l1) {
        spindle_max_speed = value;
        // The limit above may have cut the default speed under the old maximum, so the requested
        // speed is taken from its item again. An item of 18000 that had been cut to 12000 comes
        // back as 18000 when the maximum rises to 24000.
        if (KXmlItem *speed = getItem(QStringLiteral("spindle-default-speed")))
            spindle_default_speed[0] = spindle_default_speed[1] = speed->Value;
    } else if (name == "spindle-max-encoder"_l1) {
        spindle_max_encoder = ZelSettingsReader::truncated(value);
        bool ok = false;
        // The encoder channel is an attribute of the same item. If it is missing or not a number,
        // the channel set before stays.
        const int channel = item ? item->attribute(QStringLiteral("channel")).toInt(&ok, 10) : 0;
        if (ok)
            spindle_encoder_channel = channel;
    } else if (name == "spindle-speed-ratio"_l1) {
        spindle_speed_ratio = value;
    } else if (name == "spindle-speed-offset"_l1) {
        spindle_speed_offset = value;
    } else if (name == "cnc-probe-sensor-number"_l1) {
        probe_sensor_number = iround(value);
    } else if (name == "cnc-probe-sensor-inversion"_l1) {
        probe_sensor_inversion = iround(value);
    } else if (name == "cnc-tool-length-sensor-number"_l1) {
        tool_sensor_number = iround(value);
        // A new tool length sensor number asks for a configuration pass, as setAcceleration does.
        // The surface sensor values below are written to variables instead.
        configure1(1000);
    } else if (name == "cnc-tool-length-sensor-inversion"_l1) {
        tool_sensor_inversion = iround(value);
    } else if (name == "cnc-surface-sensor-number"_l1) {
        surface_sensor_number = iround(value);
        setVariable(5494, surface_sensor_number);
    } else if (name == "cnc-surface-sensor-inversion"_l1) {
        surface_sensor_inversion = iround(value);
        setVariable(5495, surface_sensor_inversion);
    } else if (name == "cnc-surface-sensor-width"_l1) {
        setGVariable(5490, value);
    } else if (name.contains("cnc-tangent-knife-"_l1)) {
        return knifeItem(name, value);
    }
    return ItemRoute::Handled;
}

ZelCNC::ItemRoute ZelCNC::toolChangerItem(const QString &name, double value)
{
    const QString rest = withoutFamilies(name, {"toolchanger-"_l1});
    if (rest == "type"_l1) {
        toolchanger_type = iround(value);
        setVariable(5600, toolchanger_type);
    } else if (rest.startsWith("holder-position-"_l1)) {
        // "<holder>-<axis>": holder 1 and up, axis x to c or 0 to 5.
        const QStringList fields =
            withoutFamilies(rest, {"holder-position-"_l1}).split(QLatin1Char('-'));
        // "3-x" passes. "3", "3-xy" and "3-" are ignored without a log line.
        if (fields.size() != 2 || fields.at(1).size() != 1)
            return ItemRoute::Handled;
        bool ok = false;
        const int holder = fields.at(0).toInt(&ok, 10);
        const int axis = firstAxis(fields.at(1), 5);
        if (!ok || holder < 1 || holder > 101 || axis < 0)
            return ItemRoute::Handled;
        // A number up to 101 is well formed but may lie beyond the stored block. Holder 41 would
        // start at 6121 + 400 = 6521, among other settings, so it is logged and not written.
        if (holder > HolderCount) {
            qDebug() << "toolchanger-holder-position: no positions kept for holder" << holder
                     << name;
            return ItemRoute::Handled;
        }
        // Holders count from 1: holder 3, axis z gives 6121 + 20 + 2 = 6143.
        setVariable(HolderPositionBase + 10 * (holder - 1) + axis, value);
    } else if (rest.startsWith("unload-offset-"_l1)) {
        const int axis = firstAxis(withoutFamilies(rest, {"unload-offset-"_l1}), 5);
        if (axis >= 0)
            setVariable(5601 + axis, value);
    } else if (rest == "blow-off-offset"_l1) {
        setVariable(5610, value);
    } else {
        qDebug() << "Error: Unknow Toolchanger settings:" << name;
        return ItemRoute::Unmatched;
    }
    return ItemRoute::Handled;
}

void ZelCNC::toolDiameterItem(const QString &name, double value)
{
    QLatin1String family = "tool-diameter-"_l1;
    if (name.startsWith("tool-info-diameter-"_l1))
        family = "tool-info-diameter-"_l1;
    else if (name.startsWith("tool-tip-diameter-"_l1))
        family = "tool-tip-diameter-"_l1;
    bool ok = false;
    // Base 0 reads a leading zero as octal, so "010" is tool 8. Tools 0 to 99 are accepted, and
    // anything else leaves the tools and their changed flag untouched.
    const int n = withoutFamilies(name, {family}).toInt(&ok, 0);
    if (!ok || n < 0 || n > 99)
        return;
    KTool *tool = toolEntry(n);
    if (!tool)
        return;
    // The plain diameter is halved because the tool keeps a radius: 6 becomes 3. The info diameter
    // is stored as given.
    if (family == "tool-diameter-"_l1)
        tool->radius = value / 2;
    else if (family == "tool-info-diameter-"_l1)
        tool->infoDiameter = value;
    else
        tool->setRadiusRounding(value);
    tools_changed = true;
}

void ZelCNC::toolLengthItem(const QString &name, double value)
{
    // The trailing dash tells the families apart: "tool-length-offsetplus-" does not contain
    // "tool-length-offset-".
    const bool plus = !name.contains("tool-length-offset-"_l1);
    const QString rest =
        withoutFamilies(name, {plus ? "tool-length-offsetplus-"_l1 : "tool-length-offset-"_l1});
    // The reference items share the prefix but name no tool. They leave here quietly, as
    // "reference" would otherwise be reported below as an unknown tool number.
    if (!plus && (rest == "reference-z"_l1 || rest == "reference-x"_l1))
        return;
    // The rest is "<tool>-<axis>", so "5-z" gives tool 5 and axis z. Empty parts are skipped,
    // which also means a minus sign in front of the number is lost.
    const QStringList parts = rest.split(QLatin1Char('-'), Qt::SkipEmptyParts);
    if (parts.size() != 2) {
        qDebug() << "ZelCNC::readCfgValue(): Error in: tool-length-offset:" << name;
        return;
    }
    bool ok = false;
    const int n = parts.at(0).toInt(&ok, 10);
    if (!ok) {
        qDebug() << "ZelCNC::readCfgValue(): Error in: tool-length-offset: toll number is unknown:"
                 << name;
        return;
    }
    // Skipping empty parts guarantees at least one character here. Further characters are ignored.
    const QChar axis = parts.at(1).at(0);
    if (plus)
        setToolLengthPlus(n, axis, value);
    else
        applyToolLength(n, axis, value);
    // After loading the board follows the current tool's correction at once; while loading
    // the configuration push sends the corrections anyway.
    if (n == getIVariable(5400) && !notConfigured()) {
        qDebug() << "CurrentToolLength Changed";
        updateToolCorrection();
        reloadToolLength(n);
    }
}

ZelCNC::ItemRoute ZelCNC::knifeItem(const QString &name, double value)
{
    const QString rest = withoutFamilies(name, {"cnc-tangent-knife-"_l1});
    if (rest == "initial-angle"_l1) {
        knife_initial_angle = value;
    } else if (rest == "ratio-mul"_l1) {
        knife_ratio_mul = iround(value);
    } else if (rest == "ratio-div"_l1) {
        knife_ratio_div = iround(value);
    } else if (rest == "rotation-speed"_l1) {
        knife_rotation_speed = value;
    } else if (rest == "enable"_l1) {
        // The flag is plain on or off, while variable 7005 receives the rounded number itself: 2
        // switches the knife on and is stored as 2.
        knife_enabled = flagOf(value);
        setVariable(7005, iround(value));
    } else if (rest == "min-angle"_l1) {
        // Kept in radians, unlike the initial angle above, which is stored as given.
        knife_min_angle = value * M_PI / 180.0;
    } else if (rest == "z-programming"_l1) {
        knife_z_programming = iround(value);
    } else {
        // An unknown knife parameter is reported through kmessage and returned as NotHandled,
        // where the tool changer logs its unknown names and returns Unmatched.
        kmessage(tr("Error") + QStringLiteral(": ") + tr("Tangential Knife") +
                     QStringLiteral(": ") + tr("Unknown Parameter") + QStringLiteral(":") + rest,
                 1);
        return ItemRoute::NotHandled;
    }
    return ItemRoute::Handled;
}

