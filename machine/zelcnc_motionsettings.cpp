/*
 * Loads the motion, drive and limit settings from the profile's items into controller fields and
 * numbered variables. Each page reader fetches items by name through a ZelSettingsReader, converts
 * their values or attributes, and passes many of them to setters that item handlers also call. On
 * the drives page the axis mapping must be read before the pulses, because setDimension uses it to
 * choose the unit. Some setters and readers also write back to the items, and markItemChanged then
 * arranges for the change to be saved.
 */
#include <machine/zelcnc.h>
#include <machine/drivescfgformat.h>
#include <machine/zelsettingsreader.h>

#include <core/numeric.h>
#include <motion/speedlimits.h>

#include <QDebug>
#include <QMutexLocker>
#include <cmath>

// The motion, drives and limits pages' readers, and the job and motion control's setters they
// call.

static const double DegreesPerRadian = 180.0 / M_PI;

void ZelCNC::tabmotion_init()
{
    ZelSettingsReader reader(*this);

    // The default is set first for a missing item and again below, so a failed parse cannot leave
    // another value. Of a list, the first non-empty part counts.
    motor_smooth = 8;
    if (const KXmlItem *smooth = reader.item(QStringLiteral("cnc-motor-smooth"))) {
        const QStringList parts = ZelSettingsReader::skipEmptyList(smooth->TextValue);
        if (parts.isEmpty() || !ZelSettingsReader::decimal(parts.first(), motor_smooth))
            motor_smooth = 8;
    }
    reader.readRounded(QStringLiteral("cnc-2d-cutting-mode"), cutting_mode_2d);
    reader.readRounded(QStringLiteral("cnc-controller-sync-g0-overspeed"),
                       xml_cfg.sync_g0_overspeed);
    int n = 0;
    // `n` is shared by several reads and is used only where the read reports success, so one
    // item's number cannot leak into the next setting.
    if (reader.readRounded(QStringLiteral("cnc-gvariable-7530"), n))
        setGVariable(7530, n);
    if (reader.readRounded(QStringLiteral("motion-overspeed"), n)) {
        setVariable(7072, n);
        setMotionOverspeed(n);
    }
    if (const KXmlItem *jog = reader.item(QStringLiteral("jog-overspeed"))) {
        setJogOverspeed(ZelSettingsReader::rounded(jog->Value));
        double x = 0;
        // The item's "step" attribute becomes the step of the variable; if it does not parse, the
        // variable keeps its step.
        if (ZelSettingsReader::real(jog->attribute(QStringLiteral("step")), x))
            setVariableStep(7074, float(x));
    }
    if (const KXmlItem *g0 = reader.item(QStringLiteral("motion-overspeed-g0"),
                                         QStringLiteral("cnc-gvariable-7079"))) {
        const double v = g0->Value;
        // The variable takes the value as it stands, while the setter below gets it rounded.
        setVariable(7079, v);
        setMotionOverspeedG0(ZelSettingsReader::rounded(v));
        double x = 0;
        if (ZelSettingsReader::real(g0->attribute(QStringLiteral("step")), x))
            setVariableStep(7079, float(x));
    }
    if (reader.readValue(QStringLiteral("cnc-constant-velocity-tolerance"), cv_tolerance))
        setVariable(5711, cv_tolerance);
    double degrees = 0;
    if (reader.readValue(QStringLiteral("exact-angle-stop"), degrees))
        exact_stop_angle = degrees * M_PI / 180.0;
    reader.readValue(QStringLiteral("motion-creep-speed-percentage"), creep_speed_percentage);
    reader.readValue(QStringLiteral("motion-creep-speed-time"), creep_speed_time);
    reader.readRounded(QStringLiteral("motion-step-jog-count"), step_jog_count);
    if (const KXmlItem *acc = reader.item(QStringLiteral("motion-acc-override"))) {
        AccelerationOverrideRatio.store(acc->Value);
        int arc = 0;
        // The attribute is a divisor: 4 gives a ratio of 0.25. Missing or unreadable gives 1/3, 0
        // or less gives 1, and anything above 20 is held at 0.05, which is 1/20.
        if (!ZelSettingsReader::decimal(acc->attribute(QStringLiteral("arc-override")), arc))
            arc_override_ratio = 1.0 / 3.0;
        else if (arc <= 0)
            arc_override_ratio = 1.0;
        else if (arc > 20)
            arc_override_ratio = 0.05;
        else
            arc_override_ratio = 1.0 / arc;
    } else {
        // Without the item arcs keep their centripetal limit at the plane axes' acceleration,
        // as the item's own "0 or less" gives; nothing of an earlier profile stays.
        arc_override_ratio = 1.0;
    }
    setPLCBuilder(true);
    reader.readRounded(QStringLiteral("cnc-tool-length-sensor-inversion"), tool_sensor_inversion);
    reader.readRounded(QStringLiteral("cnc-tool-length-sensor-number"), tool_sensor_number);
    if (const KXmlItem *arc = reader.item(QStringLiteral("cnc-max-length-arc-recovering"))) {
        arc_recovering_max_length = float(arc->Value);
        double tolerance = 0;
        if (!ZelSettingsReader::real(arc->attribute(QStringLiteral("tolerance")), tolerance))
            tolerance = 0;
        arc_recovering_tolerance = float(tolerance);
    }
}

void ZelCNC::tabdrivescfg_init()
{
    ZelSettingsReader reader(*this);

    // Must come before the pulses are read, since setDimension looks up each motor's code in this
    // table. Without the item each motor maps to the axis of its own number.
    if (const KXmlItem *mapping = reader.item(QStringLiteral("cnc-controller-axes-mapping"))) {
        for (int i = 0; i < ZelSettingsReader::MappingLetters.size(); ++i)
            axis_mapping[i] = DrivesCfgFormat::mappingCode(
                mapping->attribute(ZelSettingsReader::MappingLetters.mid(i, 1)));
    } else {
        for (int i = 0; i < 8; ++i)
            axis_mapping[i] = i;
    }

    for (int n = 0; n < 2; ++n) {
        axis_plus_cfg_t &plus = axes_plus[n];
        // These defaults are set before the item is looked up, so an extra axis whose item is gone
        // ends up disabled, with 1 pulse per unit and position 0.
        plus.plus_pulses_per_unit = 1.0;
        plus.plus_enabled = false;
        plus.plus_position = 0;
        const KXmlItem *item =
            reader.item(ZelSettingsReader::indexed("cnc-controller-axes-plus%d-configuration", n));
        if (!item)
            continue;
        double x = 0;
        // Pulses of 0.001 or less are refused and leave the 1.0 set above.
        if (ZelSettingsReader::real(item->attribute(QStringLiteral("pulses-per-unit")), x) &&
            x > 0.001)
            plus.plus_pulses_per_unit = x;
        ZelSettingsReader::real(item->attribute(QStringLiteral("max-speed")), plus.plus_max_speed);
        ZelSettingsReader::real(item->attribute(QStringLiteral("backlash")), plus.plus_backlash);
        ZelSettingsReader::real(item->attribute(QStringLiteral("acceleration")),
                                plus.plus_acceleration);
        ZelSettingsReader::decimal(item->attribute(QStringLiteral("hlimit-minus")),
                                   plus.plus_hlimit_minus);
        ZelSettingsReader::decimal(item->attribute(QStringLiteral("hlimit-plus")),
                                   plus.plus_hlimit_plus);
        plus.plus_enabled = ZelSettingsReader::yesFlag(item->attribute(QStringLiteral("enabled")));
    }

    for (int i = 0; i < 8; ++i) {
        double p = 0;
        if (DrivesCfgFormat::readPulses(reader, i, p))
            setDimension(i, p);
    }

    if (const KXmlItem *drivers = reader.item(QStringLiteral("cnc-drivers-cfg"))) {
        ZelSettingsReader::decimal(drivers->attribute(QStringLiteral("servo-on-out")),
                                   servo_on_output);
        int setup = 0;
        // A missing or unreadable setup counts as 0, and setAxesConfig then writes that 0 into the
        // item.
        if (!ZelSettingsReader::decimal(drivers->attribute(QStringLiteral("vsetup")), setup))
            setup = 0;
        setAxesConfig(setup);
        scan_rotational =
            ZelSettingsReader::yesFlag(drivers->attribute(QStringLiteral("scan-rotational")));
    }

    const QString axes = ZelSettingsReader::AxisLetters.left(8);
    if (KXmlItem *config = reader.item(QStringLiteral("cnc-controller-axes-configuration"))) {
        axes_configuration_mask = ZelSettingsReader::axisLetters(config->TextValue, axes);
        bool rewritten = false;
        for (int j = 0; j < 8; ++j) {
            const QString name = QStringLiteral("max-speed-") + axes.at(j);
            double speed = 0;
            if (ZelSettingsReader::real(config->attribute(name), speed)) {
                axis_max_speed[j] = speed;
            } else {
                // An axis without its own maximum takes the speed from variable 7041 + j. The
                // number is also written into the item, so the next load finds it there.
                axis_max_speed[j] = getFVariable(7041 + j);
                config->setAttribute(name, QString::number(axis_max_speed[j], 'f', 6));
                rewritten = true;
            }
        }
        // Marked once after the loop, however many attributes were added.
        if (rewritten)
            markItemChanged(config);
    } else {
        // Without the item all eight axes count as configured: 255 has bits 0 to 7 set.
        axes_configuration_mask = 255;
        for (int j = 0; j < 8; ++j)
            axis_max_speed[j] = getFVariable(7041 + j);
    }
    // The planning reads the configured axes; w is not among the eight.
    configuredAxesMask = (configuredAxesMask & 0x100) | axes_configuration_mask;

    parseMotorMatrix();

    if (const KXmlItem *lash = reader.item(QStringLiteral("cnc-back-lash-compensation"))) {
        for (int k = 0; k < 8; ++k) {
            // Attributes a0 to a7 hold one backlash text per axis. Without the item the values are
            // cleared, so none remains from an earlier profile.
            backlash[k] = DrivesCfgFormat::backlashDriven(DrivesCfgFormat::backlashNumber(
                lash->attribute(ZelSettingsReader::indexed("a%d", k))));
        }
    } else {
        backlash.fill(0.0);
    }

    readKinematicsCodes();
}

int ZelCNC::motorMatrixCode(const QString &text)
{
    return DrivesCfgFormat::motorByte(text);
}

void ZelCNC::parseMotorMatrix()
{
    ZelSettingsReader reader(*this);
    // A motor without an item keeps its current entry.
    for (int m = 0; m < 8; ++m) {
        if (const KXmlItem *motor =
                reader.item(ZelSettingsReader::indexed("cnc-matrix-motor-%d", m)))
            motor_matrix[m] = quint8(motorMatrixCode(motor->TextValue));
    }
}

void ZelCNC::tablimits_init()
{
    ZelSettingsReader reader(*this);
    // Sensors are only ever added below, so the old set has to be cleared first. Otherwise an end
    // that is now disabled or missing would stay active.
    clearHardLimits();
    const QString &letters = ZelSettingsReader::LimitLetters;
    for (int i = 0; i < 8; ++i) {
        // Side 1 is the positive end and side 0 the negative one, matching the maximum and minimum
        // sides of setSoftLimit.
        for (int side = 1; side >= 0; --side) {
            const KXmlItem *end = reader.item(ZelSettingsReader::indexed(
                side ? "sensor-end-%c-pos" : "sensor-end-%c-neg", i, letters));
            if (!end)
                continue;
            bool ok = false;
            const int number = attributeNumberToInt(end->attribute(QStringLiteral("number")), &ok);
            const bool inverted =
                ZelSettingsReader::yesFlag(end->attribute(QStringLiteral("inversion")));
            // Only the exact text "no" disables an end; a missing attribute leaves it enabled. An
            // unreadable sensor number is passed as 0.
            if (end->attribute(QStringLiteral("enabled")) != QLatin1String("no"))
                setHardLimit(quint8(side), quint8(i), quint8(ok ? number : 0), inverted ? 1 : 0);
        }
        double value = 0;
        if (reader.readValue(ZelSettingsReader::indexed("working-area-min-%c", i, letters), value))
            setSoftLimit(0, quint8(i), value);
        if (reader.readValue(ZelSettingsReader::indexed("working-area-max-%c", i, letters), value))
            setSoftLimit(1, quint8(i), value);
    }

    tool_limits.clear();
    // Gaps in the numbering are allowed, so a row's place in the list need not equal its item
    // number.
    for (int j = 0; j < 128; ++j) {
        const KXmlItem *limit = reader.item(ZelSettingsReader::indexed("cnc-tools-limits-%d", j));
        if (!limit)
            continue;
        tool_limit_t row;
        // A row is added only if all four attributes parse; a partly filled one is dropped.
        if (ZelSettingsReader::real(limit->attribute(QStringLiteral("limit")), row.limit_value) &&
            ZelSettingsReader::decimal(limit->attribute(QStringLiteral("tool")), row.limit_tool) &&
            ZelSettingsReader::decimal(limit->attribute(QStringLiteral("axis")), row.limit_axis) &&
            ZelSettingsReader::decimal(limit->attribute(QStringLiteral("max")), row.limit_max))
            tool_limits.append(row);
    }
}

void ZelCNC::setDimension(int motor, double pulses)
{
    if (motor < 0 || motor >= 8)
        return;
    // The code, not the motor number, decides the unit. Codes 0 to 2 and 9 keep the pulses as
    // given. A rotary code converts pulses per degree to pulses per radian: 100 becomes about
    // 5729.58.
    const int code = axis_mapping[motor];
    if ((code >= 0 && code <= 2) || code == 9) {
        axisPulsesPerUnit[motor] = pulses;
    } else if (rotaryAxisCode(code)) {
        axisPulsesPerUnit[motor] = pulses * DegreesPerRadian;
    } else {
        qDebug() << "(3)Error:Unknown AxisMapping:" << motor;
        // With an unknown code neither the field nor the variable changes.
        return;
    }
    // The variable keeps the number as the profile gives it, without the conversion to radians.
    setVariable(5530 + motor, pulses);
}

void ZelCNC::setAxesConfig(int n)
{
    // Set even when there is no drives item to keep it in.
    axesConfiguration = n;
    // The profile keeps the number in "vsetup" of the drives item, changed in place under the
    // document lock as the writer copies under it.
    QMutexLocker lock(m_registry.documentLock());
    KXmlItem *drivers = getItem(QStringLiteral("cnc-drivers-cfg"));
    if (!drivers)
        return;
    int stored = 0;
    // If the item already holds this number it is left alone, so loading a profile does not mark
    // it as changed. A missing or unreadable attribute is rewritten.
    if (ZelSettingsReader::decimal(drivers->attribute(QStringLiteral("vsetup")), stored) &&
        stored == n)
        return;
    drivers->setAttribute(QStringLiteral("vsetup"), QString::number(n));
    markItemChanged(drivers);
}

void ZelCNC::setSoftLimit(unsigned char side, unsigned char axis, double value)
{
    if (side > 1 || axis > 7) {
        qDebug() << "setWorkingCube(): illegal range/axis:" << side << axis;
        return;
    }
    // Records which limits have been set: minimum sides use bits 0 to 7 and maximum sides bits 16
    // to 23. The maximum of y is bit 17.
    m_softLimitFlags |= 1 << (side ? axis + 16 : axis);
    const QString name =
        ZelSettingsReader::indexed(side ? "working-area-max-%c" : "working-area-min-%c", axis,
                                   ZelSettingsReader::LimitLetters);
    // Updates the item only if the profile already has it; a limit without an item still reaches
    // its flag and variable.
    if (getItem(name))
        addItem(name, value);
    // Minimums go to variables 5421 to 5428 and maximums to 5431 to 5438.
    setVariable((side ? 5431 : 5421) + axis, value);
}

// Tool items start the tools' own save timer, and other items set the general changed flag. The
// item must not be null.
void ZelCNC::markItemChanged(const KXmlItem *item)
{
    if (KItemRegistry::isToolName(item->attribute(QStringLiteral("name"))))
        m_registry.toolsSaveTimer()->start(100);
    else
        m_registry.setVariablesChanged(true);
}
