// The spindle speed setting S and the spindle override: the drive value sent through the PLC,
// the speed the board reports back, and the operator's override and speed steps. GUI thread;
// the conversions of the seam (convertSpindleSpeed and the constant surface speed) read the
// same settings on the interpreter's thread.
#include <machine/machineshared.h>
#include <machine/zelcnc.h>

#include <core/kdisplaybase.h>
#include <core/kxmlitem.h>
#include <core/numeric.h>

#include <QDebug>
#include <algorithm>
#include <cmath>

static const int RequestedSpeed = 5524;
static const int SpindleRunning = 7370;
static const int ReportedSpeed = 7371;
static const int EffectiveSpeed = 8640;
static const char SpeedItem[] = "spindle-default-speed";
static const char OverrideItem[] = "cnc-gvariable-7073";
static const char SoftPlcProcedure[] = "__SPN";
static const char BoardProcedure[] = "SPN";

// An attribute of `item` that is present and a number.
static bool numberAttribute(const KXmlItem *item, const char *name, double &out)
{
    bool ok = false;
    const double x = item->attribute(QLatin1String(name)).toDouble(&ok);
    if (!ok || !std::isfinite(x))
        return false;
    out = x;
    return true;
}

// Turns a drive value back into S: undo the drive scaling, then divide out the override. In the
// analogue branch with maximum 24000, offset 0, ratio 1 and override 120 %, the value 4095 gives
// 24000 and then 24000 / 1.2 = 20000. A zero ratio or an override that is not positive gives 0
// instead of a division by zero.
double ZelCNC::restoreSpindleSpeed(double value)
{
    double s = 0;
    if (spindleDirectDrive()) {
        const double ratio = spindleDriveRatio();
        if (ratio == 0.0) {
            qDebug() << "ZelCNC::restoreSpindleSpeed: drive ratio 0, speed 0";
            return 0.0;
        }
        s = iround(value / ratio);
    } else {
        const double ratio = spindleAnalogueRatio();
        if (ratio == 0.0) {
            qDebug() << "ZelCNC::restoreSpindleSpeed: analogue ratio 0, speed 0";
            return 0.0;
        }
        const double offset = spindleAnalogueOffset();
        // A value below the offset is raised to it, so it reads as speed 0 and not as a negative
        // speed.
        s = spindleMaxSpeed() * (std::max(offset, value) - offset) / 4095.0 / ratio;
    }
    const double percent = getFVariable(SpindleOverride);
    // Written as a negated comparison so that a NaN override is caught too.
    if (!(percent > 0.0)) {
        qDebug() << "ZelCNC::restoreSpindleSpeed: spindle override" << percent << ", speed 0";
        return 0.0;
    }
    return s / (percent / 100.0);
}

// Publishes S without the override and sends the drive value with it: S 10000 at 80 % stores 10000
// as the requested speed and converts 8000. The variables are set even when the machine is not
// configured; only the sending is skipped.
void ZelCNC::updateSpindle(double speed)
{
    setVariable(RequestedSpeed, speed);
    const double percent = getFVariable(SpindleOverride);
    const double v = speed * percent / 100.0;
    const int gear = machineType() == 1 ? iround(getFVariable(LatheGearEngaged)) : 0;
    int value = 0;
    if (percent > 0.0)
        value = convertSpindleSpeed(v, gear);
    else
        qDebug() << "ZelCNC::updateSpindle: spindle override" << percent << ", drive value 0";
    setVariable(EffectiveSpeed, getFVariable(SpindleRunning) != 0.0 ? v : 0.0);
    if (notConfigured())
        return;
    // The procedures get 16 bits: a negative value goes out as its two's complement, -1 as 65535.
    const int low = value & 0xFFFF;
    // startSoftPLC() returns false only if no program of that name is loaded; the board's own
    // procedure then gets the same value.
    if (!startSoftPLC(QLatin1String(SoftPlcProcedure), low))
        directPLC(QLatin1String(BoardProcedure), low, true);
}

double ZelCNC::spindleSpeedReceived(int value)
{
    // The override is divided out here and multiplied in again for EffectiveSpeed below, so the
    // stored setting stays free of it.
    double s = restoreSpindleSpeed(value);
    if (machineType() == 1 && getFVariable(LatheGearEngaged) != 0.0 && s > 1.0) {
        const double ratio = spindleGearRatio();
        if (ratio > 0.01)
            s /= ratio;
    }
    KXmlItem *item = getItem(QLatin1String(SpeedItem));
    if (item) {
        double x = 0;
        // Rounding comes before the limits so that the limits win: with step 1000 and maximum
        // 12500, 12700 rounds to 13000 and is then cut to 12500. The threshold keeps a zero step
        // out of the division.
        if (numberAttribute(item, "step", x) && x > 1e-6)
            s = x * std::round(s / x);
        if (numberAttribute(item, "min", x))
            s = std::max(s, x);
        if (numberAttribute(item, "max", x))
            s = std::min(s, x);
    }
    spindle_default_speed[0] = s;
    spindle_default_speed[1] = s;
    if (item)
        setItem(item, s);
    setVariable(ReportedSpeed, s);
    setVariable(EffectiveSpeed, getFVariable(SpindleRunning) != 0.0
                                    ? getFVariable(SpindleOverride) / 100.0 * s
                                    : 0.0);
    return s;
}

void ZelCNC::spindleSpeedReset()
{
    setItem(QLatin1String(OverrideItem), 100.0);
    // Must precede updateSpindle(), which reads the override from this variable; S itself is kept.
    setVariable(SpindleOverride, 100);
    updateSpindle(spindle_default_speed[0]);
}

static void stepSpindleOverride(ZelCNC &cnc, double steps)
{
    if (!cnc.overrideItemPresent(OverrideItem))
        return;
    const double value = cnc.changeItem(QLatin1String(OverrideItem), steps);
    cnc.updateDisplay(QLatin1String(OverrideItem), value);
    // The item's new value has to be in the variable before updateSpindle() computes the drive
    // value from it.
    cnc.setVariable(SpindleOverride, value);
    cnc.updateSpindle(cnc.spindle_default_speed[0]);
}

void ZelCNC::spindleOverspeedInc()
{
    stepSpindleOverride(*this, 1);
}

void ZelCNC::spindleOverspeedDec()
{
    stepSpindleOverride(*this, -1);
}

double ZelCNC::spindleSpeedChange(double steps)
{
    // Applying the item stores S and sends it (readCfgValue).
    if (getItem(QLatin1String(SpeedItem)))
        changeItem(QLatin1String(SpeedItem), steps);
    else
        qDebug() << "ZelCNC: no item" << SpeedItem << "; the spindle speed stays";
    return spindle_default_speed[0];
}

void ZelCNC::spindleSpeedInc()
{
    spindleSpeedChange(1);
}

void ZelCNC::spindleSpeedDec()
{
    spindleSpeedChange(-1);
}
