// The OEM machine presets of the KRN machine family: a code written into G-variable 8590
// rewrites the loaded profile for one machine model (steps per unit, working area, drive and
// plasma settings, description, unit) and ends with the configuration pushed to the motion
// core and the board and the hardware PLC reflashed.
#include <machine/zelcnc.h>

#include <core/kglobal.h>
#include <core/kmessage.h>
#include <core/kxmlitem.h>
#include <core/numeric.h>

#include <QDebug>
#include <QFile>
#include <QMutexLocker>
#include <algorithm>
#include <cmath>
#include <limits>

namespace
{

// What a preset runs after its common step and its description.
enum class MachinePresetFollowUp {
    A, // stepper, then plasma fix-up
    // The conversion is skipped when the profile is already metric, so applying such a code twice
    // does not convert twice.
    B, // inch profile to millimetres, then stepper and plasma fix-up
    C, // inch profile to millimetres, nothing else
    D, // servo, then plasma fix-up
    // Converting first means the common step sees a metric profile and computes millimetre figures
    // itself, where B and C let it write inch figures that the unit change then has to carry over.
    E, // inch profile to millimetres before the common step, nothing after
    F, // nothing
};

// One machine model: its code, steps per inch of X and Y (the same) and of Z, the table's
// size in inches, and its one-line description.
struct MachinePresetRow {
    // Must be unique in the table, because the lookup stops at the first row that carries it.
    int code;
    // Per inch even for models described in millimetres. On a metric profile 2123 becomes 2123 /
    // 25.4 = 83.5827 steps per millimetre.
    double stepsXY;
    double stepsZ;
    // Upper soft limit in inches, converted like the step counts: 63 becomes 1600.2 on a metric
    // profile, which the descriptions round to 1600.
    double maxX;
    double maxY;
    MachinePresetFollowUp followUp;
    // Read as UTF-8 when it is turned into the text of the profile's description file.
    const char *description;
};

// The models' numbers are native inch values; metric-built models (B, C, E) give their
// table size in millimetres in the description.
const MachinePresetRow MachinePresetRows[] = {
    {10024, 2263, 2546, 48, 24, MachinePresetFollowUp::A, "KRN 10 stepper plasma table 48 x 24 in, 1:1 gearing"},
    {10044, 2263, 2546, 48, 48, MachinePresetFollowUp::A, "KRN 10 stepper plasma table 48 x 48 in, 1:1 gearing"},
    {10048, 2263, 2546, 49.5, 99, MachinePresetFollowUp::A, "KRN 10 stepper plasma table 49.5 x 99 in, 1:1 gearing"},
    {10055, 2263, 2546, 60, 60, MachinePresetFollowUp::A, "KRN 10 stepper plasma table 60 x 60 in, 1:1 gearing"},
    {10510, 2263, 2546, 63, 126, MachinePresetFollowUp::A, "KRN 10 stepper plasma table 63 x 126 in, 1:1 gearing"},
    {11044, 2123, 2546, 48, 48, MachinePresetFollowUp::B, "KRN 11 stepper plasma table 1219 x 1219 mm, 3:1 gearing"},
    {11048, 2123, 2546, 49.5, 99, MachinePresetFollowUp::B, "KRN 11 stepper plasma table 1257 x 2515 mm, 3:1 gearing"},
    {11510, 2123, 2546, 63, 126, MachinePresetFollowUp::B, "KRN 11 stepper plasma table 1600 x 3200 mm, 3:1 gearing"},
    {12044, 6790, 2546, 48.25, 34, MachinePresetFollowUp::A, "KRN 12 stepper plasma table 48.25 x 34 in"},
    {20024, 2123, 2546, 48, 24, MachinePresetFollowUp::A, "KRN 20 stepper plasma table 48 x 24 in, 3:1 gearing"},
    {20044, 2123, 2546, 48, 48, MachinePresetFollowUp::A, "KRN 20 stepper plasma table 48 x 48 in, 3:1 gearing"},
    {20048, 2123, 2546, 49.5, 99, MachinePresetFollowUp::A, "KRN 20 stepper plasma table 49.5 x 99 in, 3:1 gearing"},
    {20055, 2123, 2546, 60, 60, MachinePresetFollowUp::A, "KRN 20 stepper plasma table 60 x 60 in, 3:1 gearing"},
    {20510, 2123, 2546, 63, 126, MachinePresetFollowUp::A, "KRN 20 stepper plasma table 63 x 126 in, 3:1 gearing"},
    {20612, 2123, 2546, 75.5, 151, MachinePresetFollowUp::A, "KRN 20 stepper plasma table 75.5 x 151 in, 3:1 gearing"},
    {30044, 2123, 2546, 48, 48, MachinePresetFollowUp::A, "KRN 30 stepper plasma table 48 x 48 in, 3:1 gearing"},
    {30048, 2123, 2546, 49.5, 99, MachinePresetFollowUp::A, "KRN 30 stepper plasma table 49.5 x 99 in, 3:1 gearing"},
    {30055, 2123, 2546, 60, 60, MachinePresetFollowUp::A, "KRN 30 stepper plasma table 60 x 60 in, 3:1 gearing"},
    {30510, 2123, 2546, 63, 126, MachinePresetFollowUp::A, "KRN 30 stepper plasma table 63 x 126 in, 3:1 gearing"},
    {30612, 2123, 2546, 75.5, 151, MachinePresetFollowUp::A, "KRN 30 stepper plasma table 75.5 x 151 in, 3:1 gearing"},
    {31510, 2123, 2546, 63, 126, MachinePresetFollowUp::C, "KRN 31 plasma table 1600 x 3200 mm, 3:1 gearing"},
    {40044, 12097, 2546, 49.5, 49.5, MachinePresetFollowUp::D, "KRN 40 servo plasma table 49.5 x 49.5 in, 3:1 gearing"},
    {40048, 12097, 2546, 49.5, 99, MachinePresetFollowUp::D, "KRN 40 servo plasma table 49.5 x 99 in, 3:1 gearing"},
    {40055, 12097, 2546, 60, 60, MachinePresetFollowUp::D, "KRN 40 servo plasma table 60 x 60 in, 3:1 gearing"},
    {40510, 12097, 2546, 63, 123, MachinePresetFollowUp::D, "KRN 40 servo plasma table 63 x 123 in, 3:1 gearing"},
    {40612, 12097, 2546, 75.5, 151, MachinePresetFollowUp::D, "KRN 40 servo plasma table 75.5 x 151 in, 3:1 gearing"},
    {41510, 2123, 2546, 63, 126, MachinePresetFollowUp::E, "KRN 41 plasma table 1600 x 3200 mm, 3:1 gearing"},
    {110020, 2123, 2540, 48, 24, MachinePresetFollowUp::F, "KRN 110 plasma table 48 x 24 in, 3:1 gearing"},
    {110021, 2263, 2540, 48, 24, MachinePresetFollowUp::F, "KRN 110 plasma table 48 x 24 in, 1:1 gearing"},
    {110040, 2123, 2540, 48, 48, MachinePresetFollowUp::F, "KRN 110 plasma table 48 x 48 in, 3:1 gearing"},
    {110041, 2263, 2540, 48, 48, MachinePresetFollowUp::F, "KRN 110 plasma table 48 x 48 in, 1:1 gearing"},
    {110050, 2123, 2540, 60, 60, MachinePresetFollowUp::F, "KRN 110 plasma table 60 x 60 in, 3:1 gearing"},
    {110051, 2263, 2540, 60, 60, MachinePresetFollowUp::F, "KRN 110 plasma table 60 x 60 in, 1:1 gearing"},
    {110080, 2123, 2540, 49.5, 99, MachinePresetFollowUp::F, "KRN 110 plasma table 49.5 x 99 in, 3:1 gearing"},
    {110081, 2263, 2540, 49.5, 99, MachinePresetFollowUp::F, "KRN 110 plasma table 49.5 x 99 in, 1:1 gearing"},
    {110100, 2123, 2540, 63, 126, MachinePresetFollowUp::F, "KRN 110 plasma table 63 x 126 in, 3:1 gearing"},
    {110101, 2263, 2540, 63, 126, MachinePresetFollowUp::F, "KRN 110 plasma table 63 x 126 in, 1:1 gearing"},
    {110200, 2123, 2546, 63, 126, MachinePresetFollowUp::F, "KRN 110 plasma table 63 x 126 in, 3:1 gearing"},
    {110201, 2263, 2546, 63, 126, MachinePresetFollowUp::F, "KRN 110 plasma table 63 x 126 in, 1:1 gearing"},
    {110240, 2123, 2546, 48, 48, MachinePresetFollowUp::F, "KRN 110 plasma table 48 x 48 in, 3:1 gearing"},
    {110241, 2263, 2546, 48, 48, MachinePresetFollowUp::F, "KRN 110 plasma table 48 x 48 in, 1:1 gearing"},
    {110250, 2123, 2546, 60, 60, MachinePresetFollowUp::F, "KRN 110 plasma table 60 x 60 in, 3:1 gearing"},
    {110251, 2263, 2546, 60, 60, MachinePresetFollowUp::F, "KRN 110 plasma table 60 x 60 in, 1:1 gearing"},
    {110280, 2123, 2546, 49.5, 98, MachinePresetFollowUp::F, "KRN 110 plasma table 49.5 x 98 in, 3:1 gearing"},
    {110281, 2263, 2546, 49.5, 98, MachinePresetFollowUp::F, "KRN 110 plasma table 49.5 x 98 in, 1:1 gearing"},
};

// Every model's fixed limits, in inches.
const double MachinePresetMinX = 0;
const double MachinePresetMinY = 0;
const double MachinePresetMinZ = -5.75;
const double MachinePresetMaxZ = 0;

// These two codes have no row in the table. The switcher has to accept them beside a failed lookup
// and finish with them before it uses the row.
const int MachinePresetKeyMapCode = 50000;
const int MachinePresetRemoteDesktopCode = 50001;

// Millimetres per inch: step counts are divided by it, lengths are multiplied by it.
const double MachinePresetInch = 25.4;

// The stepper fix-up's motion items of an inch profile: value, then the new range.
struct MachinePresetStepperItem {
    // The profile item's name. The stepper fix-up also compares it with "motion-acceleration-z" to
    // find the place for one model's extra setting, so renaming that row would silently drop the
    // setting.
    const char *name;
    int value;
    int min;
    int max;
    int step;
};

// Used only while the profile is in inches. A metric profile gets two items with figures of their
// own instead, so a change here does not reach metric machines.
const MachinePresetStepperItem MachinePresetStepperInchItems[] = {
    {"motion-acceleration-xy", 30, 1, 30, 1},  {"motion-acceleration-z", 20, 1, 30, 1},
    {"motion-feed-speed-xy", 16, 1, 600, 1},   {"motion-rapid-speed-xy", 600, 1, 600, 1},
    {"motion-jog-speed-xy", 600, 1, 600, 1},   {"motion-feed-speed-z", 80, 1, 100, 1},
    {"motion-rapid-speed-z", 100, 1, 100, 1},  {"motion-jog-speed-z", 80, 1, 100, 1},
    {"motion-acceleration-abc", 30, 1, 600, 1}, {"motion-feed-speed-abc", 10, 1, 600, 1},
    {"motion-rapid-speed-abc", 600, 1, 600, 1}, {"motion-jog-speed-abc", 600, 1, 600, 1},
};

// The height-control extra axis of the plasma fix-up, by unit.
struct MachinePresetPlasmaAxis {
    int maxSpeed;
    int acceleration;
    // A double because the metric figure has a fraction, while the speed and the acceleration are
    // whole numbers in both units.
    double pulsesPerUnit;
};

const MachinePresetPlasmaAxis MachinePresetPlasmaAxisInches = {120, 100, 2546};
// The pulses are the inch figure converted, 2546 / 25.4 = 100.2362. Speed and acceleration are
// round figures of their own, not exact conversions: 120 x 25.4 would be 3048, not 3000.
const MachinePresetPlasmaAxis MachinePresetPlasmaAxisMetric = {3000, 2000, 100.2362};

const char *const MachinePresetPlasmaMotors[6] = {"H+", "X+", "Y+", "Y-", "H+", "H+"};
// The first six entries go with the motor labels above, position by position: H+ with 9, X+ with
// 0, Y+ with 1, Y- with 17. The last two repeat the 9. Labels and numbers have to be changed
// together, or the profile and the board would disagree about a motor.
const unsigned short MachinePresetPlasmaBoardValues[8] = {9, 0, 1, 17, 9, 9, 9, 9};
const char *const MachinePresetRouterMotors[6] = {"Z+", "X+", "Y+", "Y-", "Z+", "Z+"};
// Differs from the plasma pair only where that one has H+ and 9: here the same positions hold Z+
// and 2.
const unsigned short MachinePresetRouterBoardValues[8] = {2, 0, 1, 17, 2, 2, 2, 2};

const char *const MachinePresetRemovedIoMaps[] = {"cnc-iomapping-cfg-00", "cnc-iomapping-cfg-01",
                                                  "cnc-iomapping-cfg-02", "cnc-iomapping-cfg-03"};

// Shared by the common end of every preset and by the machine head step, so that both write the
// same value.
const double MachinePresetDwell = 0.004;

// Finds a model by its exact code with a linear search. The result points into the constant table,
// so it stays valid and is not to be freed.
const MachinePresetRow *machinePresetRow(int code)
{
    for (const MachinePresetRow &row : MachinePresetRows) {
        if (row.code == code)
            return &row;
    }
    // Null also comes back for the key map and remote desktop codes, so the caller cannot take
    // null alone to mean an unknown code.
    return nullptr;
}

} // namespace

// Works in a fixed order: check the number, find the row, refuse unless the machine is idle,
// handle the two codes without a row, then apply the model. Nothing in the profile is touched
// before the checks have passed, so a rejected code leaves it as it was.
void ZelCNC::switchKRNR(double value)
{
    // iround has no meaningful result for these: they select nothing.
    if (!std::isfinite(value) || std::fabs(value) >= double(std::numeric_limits<int>::max())) {
        qDebug() << "KRNR Switcher: Unknown profile address;";
        return;
    }
    // The value arrives as a double and is rounded, so 10024.2 selects the same model as 10024.
    const int code = iround(value);
    const MachinePresetRow *row = machinePresetRow(code);
    if (!row && code != MachinePresetKeyMapCode && code != MachinePresetRemoteDesktopCode) {
        qDebug() << "KRNR Switcher: Unknown profile address;";
        return;
    }
    // Steps per unit, soft limits, the motor matrix and a PLC reflash under a running job
    // would move the machine somewhere nobody asked for.
    if (workStatus() != 0) {
        // An unknown code is only logged, but a known one refused here also gets a message on
        // screen, since the operator asked for something that exists. The key map and remote
        // desktop codes are refused in the same way.
        qDebug() << "KRNR Switcher: preset" << code << "refused, the machine is not idle;"
                 << "run state" << workStatus();
        kmessage(tr("Machine preset %1 not applied: the machine is not idle.").arg(code), 1);
        return;
    }
    // Both special codes return before the common step, so neither writes steps, limits or a
    // description, and neither reaches the pushes to the core and the board.
    if (code == MachinePresetKeyMapCode) {
        loadVestrumVst101();
        saveXmlXConfig();
        return;
    }
    if (code == MachinePresetRemoteDesktopCode) {
        rustdeskSetup();
        return;
    }

    // The row cannot be null from here on: a failed lookup gets past the first check only for the
    // two codes that have just returned.
    const MachinePresetFollowUp followUp = row->followUp;
    if (followUp == MachinePresetFollowUp::E && display_dimension_linear != 0)
        doGUIUnitToggle();
    // The row goes in as inch figures whatever the profile's unit. fixKRNR converts them by the
    // unit in force at this moment, which is why the unit change for E has to come before this
    // call.
    fixKRNR(row->stepsXY, row->stepsXY, row->stepsZ, MachinePresetMinX, MachinePresetMinY,
            MachinePresetMinZ, row->maxX, row->maxY, MachinePresetMaxZ);
    setProfileDescription(QString::fromUtf8(row->description));
    switch (followUp) {
    case MachinePresetFollowUp::B:
        // The stepper and plasma fix-ups then see a metric profile.
        if (display_dimension_linear != 0)
            doGUIUnitToggle();
        // After the unit change, B needs exactly the steps of A, so it runs on into them.
        [[fallthrough]];
    case MachinePresetFollowUp::A:
        // The code is passed on because one model, 12044, gets an extra setting there.
        fixKRNStepper(code);
        fixKRNPlasma();
        break;
    case MachinePresetFollowUp::C:
        // Here the inch figures are already in the profile when the unit changes. Swapping this
        // with the common step would be the order of E.
        if (display_dimension_linear != 0)
            doGUIUnitToggle();
        break;
    case MachinePresetFollowUp::D:
        fixKRNServo();
        fixKRNPlasma();
        break;
    case MachinePresetFollowUp::E:
    case MachinePresetFollowUp::F:
        break;
    }

    // The OEM dot-marking PLC procedure reads 9890 as its mark time; a machine's own stays.
    addMissingOemVariable(QStringLiteral("cnc-gvariable-9890"), 100);
    // The item carries the value in the profile and the member carries it in the running program.
    // Models of the kinds C, E and F skip the machine head step, so this is where they get the
    // dwell.
    setItem(QStringLiteral("cnc-g04-dwell-interval"), MachinePresetDwell);
    xml_cfg.g04_dwell_interval = MachinePresetDwell;
    setItem(QStringLiteral("current-state-current-position-7"), 0.0);
    setItem(QStringLiteral("cnc-gvariable-7371"), 6000.0);
    // The item alone would leave the running program with the old number, so the live variable is
    // set to the same 6000.
    setGVariable(7371, 6000);
    // The pushes come last so that they carry everything written above, including the plus axis
    // and the motor matrix. A setting added to a preset belongs before this line.
    setCoreConfig();
    updateAxisPlusCfg();
    buildHardPLCShadow();
}

// Takes steps per inch and limits in inches and writes them in the profile's own unit. Each figure
// goes both to its profile item and to the live setting, so the two agree without a reload.
void ZelCNC::fixKRNR(double stepsX, double stepsY, double stepsZ, double minX, double minY,
                     double minZ, double maxX, double maxY, double maxZ)
{
    double steps[3] = {stepsX, stepsY, stepsZ};
    // Minima first, then maxima, each in the order X, Y, Z. The list of item names and the index
    // arithmetic in the last loop depend on this layout.
    double limits[6] = {minX, minY, minZ, maxX, maxY, maxZ};
    // Zero means a metric profile. Steps per unit shrink and lengths grow: 2546 steps per inch
    // become 100.2362 per millimetre, and a limit of 49.5 inches becomes 1257.3 millimetres.
    if (display_dimension_linear == 0) {
        for (double &s : steps)
            s = round_to(s / MachinePresetInch, 10000);
        for (double &l : limits)
            l = round_to(l * MachinePresetInch, 10);
    }
    for (int axis = 0; axis < 3; ++axis) {
        setItem(QStringLiteral("cnc-pulses-per-unit-%1").arg(axis), steps[axis]);
        setDimension(axis, steps[axis]);
    }
    // The first plus axis takes the Z figure, already converted. Where the plasma fix-up follows,
    // it writes this field again. The models without that fix-up keep this value, for example 2540
    // for code 110020 in inches.
    axes_plus[0].plus_pulses_per_unit = steps[2];
    const char *const limitNames[6] = {"working-area-min-x", "working-area-min-y",
                                       "working-area-min-z", "working-area-max-x",
                                       "working-area-max-y", "working-area-max-z"};
    for (int k = 0; k < 6; ++k) {
        setItem(QLatin1String(limitNames[k]), limits[k]);
        // The index is split into side and axis: k = 5 gives side 1 and axis 2, the upper Z limit,
        // and k = 1 gives side 0 and axis 1, the lower Y limit.
        setSoftLimit(k < 3 ? 0 : 1, static_cast<unsigned char>(k % 3), limits[k]);
    }
}

// Sets the pulse width in either unit, then the motion items for the unit in force. It relies on
// any unit change having been made before the call.
void ZelCNC::fixKRNStepper(int code)
{
    setItem(QStringLiteral("controller-pulse-width"), 438.0);
    pulse_width = 438;
    if (display_dimension_linear != 0) {
        for (const MachinePresetStepperItem &row : MachinePresetStepperInchItems) {
            fixXmlItem(QLatin1String(row.name), row.value, row.min, row.max, row.step);
            // The name test makes this happen once during the loop rather than once for every row.
            if (code == 12044 && qstrcmp(row.name, "motion-acceleration-z") == 0) {
                // The OEM plasma PLC procedures read 8270 as the ohmic sensing level: this
                // model has no ohmic sensing.
                setGVariable(8270, 0);
                addItem(QStringLiteral("cnc-gvariable-8270"), 0.0);
            }
        }
        return;
    }
    // Only these two items change on a metric profile, the other motion items keep their values
    // and ranges. The figures lie close to the inch ones converted: 30 x 25.4 = 762 and 600 x 25.4
    // = 15240.
    fixXmlItem(QStringLiteral("motion-acceleration-xy"), 750, 50, 5000, 10);
    fixXmlItem(QStringLiteral("motion-jog-speed-xy"), 15000, 100, 30000, 100);
}

// The servo counterpart of the stepper fix-up, with a longer pulse width of 508 against 438. An
// inch profile also gets separate jog and rapid accelerations.
void ZelCNC::fixKRNServo()
{
    addItem(QStringLiteral("controller-pulse-width"), 508.0);
    pulse_width = 508;
    if (display_dimension_linear == 0) {
        fixXmlItem(QStringLiteral("motion-acceleration-xy"), 1250, 1, 5000, 10);
        fixXmlItem(QStringLiteral("motion-jog-speed-xy"), 25000, 100, 50000, 100);
    } else {
        fixXmlItem(QStringLiteral("motion-acceleration-xy"), 50, 1, 200, 5);
        fixXmlItem(QStringLiteral("jog-acceleration-xy"), 50, 1, 200, 5);
        fixXmlItem(QStringLiteral("rapid-acceleration-xy"), 50, 1, 200, 5);
        fixXmlItem(QStringLiteral("motion-jog-speed-xy"), 1000, 10, 2000, 10);
        // Axes 0 and 1 are X and Y, which share the "-xy" items. The live accelerations are set to
        // the same 50 that the items have just received.
        for (int axis = 0; axis < 2; ++axis) {
            setAcceleration(axis, 50);
            setJogAcceleration(axis, 50);
            setRapidAcceleration(axis, 50);
        }
    }
    // Without this item neither the attribute nor the live output number is changed, so the two
    // stay in step.
    if (getItem(QStringLiteral("cnc-drivers-cfg"))) {
        setItemAttribute(QStringLiteral("cnc-drivers-cfg"), QStringLiteral("servo-on-out"),
                         QStringLiteral("10"));
        servo_on_output = 10;
    }
}

// Makes the first plus axis the height axis, assigns the motors to it and sets up height control,
// then loads the key map. It runs after the stepper or servo fix-up and after any unit change,
// because it picks its figures by the current unit.
void ZelCNC::fixKRNPlasma()
{
    const bool inches = display_dimension_linear != 0;
    const MachinePresetPlasmaAxis &axis =
        inches ? MachinePresetPlasmaAxisInches : MachinePresetPlasmaAxisMetric;
    // If the item cannot be set, the live axis settings below are skipped along with the
    // attributes, and the rest of the fix-up still runs.
    if (KXmlItem *item = setItem(QStringLiteral("cnc-controller-axes-plus0-configuration"), 0.0)) {
        // The document lock covers just the attribute writes and ends with this block. The other
        // helpers here do the same: they set or add the item first and take the lock afterwards.
        QMutexLocker lock(m_registry.documentLock());
        item->setAttribute(QStringLiteral("enabled"), QStringLiteral("yes"));
        item->setAttribute(QStringLiteral("hlimit-minus"), 14);
        item->setAttribute(QStringLiteral("hlimit-plus"), 7);
        item->setAttribute(QStringLiteral("max-speed"), axis.maxSpeed);
        item->setAttribute(QStringLiteral("acceleration"), axis.acceleration);
        item->setAttributeD(QStringLiteral("pulses-per-unit"), axis.pulsesPerUnit);
        // The live copy of the attributes above. The two limit inputs appear here in the opposite
        // order, plus before minus, so match them by name when changing the numbers.
        axes_plus[0].plus_hlimit_plus = 7;
        axes_plus[0].plus_hlimit_minus = 14;
        axes_plus[0].plus_enabled = true;
        axes_plus[0].plus_max_speed = axis.maxSpeed;
        axes_plus[0].plus_pulses_per_unit = axis.pulsesPerUnit;
    }
    addItem(QStringLiteral("cnc-gvariable-9800"), 1.0);
    updateGVariableFromItem(QStringLiteral("cnc-gvariable-9800"), 1.0);
    fixKRNMachineHead(MachinePresetPlasmaMotors, MachinePresetPlasmaBoardValues);
    if (getItem(QStringLiteral("cnc-interface-cfg")))
        setItemAttribute(QStringLiteral("cnc-interface-cfg"), QStringLiteral("cad-enabled"),
                         QStringLiteral("true"));
    setPresetVariableItem(QStringLiteral("cnc-gvariable-7020"), 2);
    for (const char *name : MachinePresetRemovedIoMaps)
        removeItem(QLatin1String(name));
    thc_control[0] = 0;
    // A channel already on 16 or 17 is kept, and any other number falls back to 16: 17 stays 17,
    // while 3 becomes 16.
    if (thc_channel[0] != 16 && thc_channel[0] != 17) {
        qDebug() << "adjust ADC Channel";
        thc_channel[0] = 16;
    }
    KXmlItem *thc = addItem(QStringLiteral("cnc-height-control-config"), 0.0);
    {
        // The inner braces exist for the lock: it is released before the key map is loaded below.
        QMutexLocker lock(m_registry.documentLock());
        thc->setAttribute(QStringLiteral("dc_control"), 0);
        thc->setAttribute(QStringLiteral("axis-plus0"), 1);
        thc->setAttribute(QStringLiteral("axis-plus1"), 0);
        thc->setAttribute(QStringLiteral("thc_count"), 1);
        for (int k = 0; k < 4; ++k)
            thc->setAttribute(QStringLiteral("thc%1").arg(k), 16);
    }
    loadVestrumVst101();
}

// Changes the machine head only. The plus axis, height control and the variables that the plasma
// fix-up writes are left as they are.
void ZelCNC::fixKRNRouter()
{
    fixKRNMachineHead(MachinePresetRouterMotors, MachinePresetRouterBoardValues);
}

// The part that plasma and router heads share. The caller passes six motor labels and eight board
// values, and since array parameters are plain pointers here, the compiler does not check those
// lengths.
void ZelCNC::fixKRNMachineHead(const char *const motors[6], const unsigned short boardValues[8])
{
    for (int motor = 0; motor < 6; ++motor)
        addItem(QStringLiteral("cnc-matrix-motor-%1").arg(motor), QLatin1String(motors[motor]));
    // Has to follow the loop, so that the matrix is parsed from the new labels and not from the
    // previous head's.
    parseMotorMatrix();
    // The tables are constant, so the call below is given a local copy and the tables stay
    // unchanged whatever it does with the array.
    unsigned short values[8];
    std::copy(boardValues, boardValues + 8, values);
    setZelSlaveVariables(2, 112, 0xFF, values);
    xml_cfg.g04_dwell_interval = MachinePresetDwell;
    setItem(QStringLiteral("cnc-controller-cmd-fifo-size"), 16384.0);
    // Switches the tangential knife off, and with it the item's G-code attributes. If the item
    // cannot be set, the attributes are skipped.
    if (KXmlItem *knife = setItem(QStringLiteral("cnc-tangent-knife-enable"), 0.0)) {
        QMutexLocker lock(m_registry.documentLock());
        knife->setAttribute(QStringLiteral("glass"), 0);
        knife->setAttribute(QStringLiteral("gcode-support"), QStringLiteral("no"));
        knife->setAttribute(QStringLiteral("gcode-forced"), QStringLiteral("no"));
    }
}

// Gives an item a new value and a new range with its step. The stepper and servo fix-ups use it
// for their motion items.
void ZelCNC::fixXmlItem(const QString &name, int value, int min, int max, int step)
{
    // The value first: it passes through the range the item had.
    KXmlItem *item = setItem(name, double(value));
    // With no item there is nothing to hold a range, so the call ends quietly and the caller goes
    // on with its next item.
    if (!item)
        return;
    QMutexLocker lock(m_registry.documentLock());
    item->setAttribute(QStringLiteral("min"), min);
    item->setAttribute(QStringLiteral("max"), max);
    item->setAttribute(QStringLiteral("step"), step);
    // The item clamps later writes to the range it holds in memory, not to its attributes.
    item->updateRange();
}

// Keeps a variable's profile item and its live value together: the live one is updated only once
// the item has taken the value.
void ZelCNC::setPresetVariableItem(const QString &name, double value)
{
    if (!setItem(name, value))
        return;
    updateGVariableFromItem(name, value);
}

// Replaces the description file in the current profile's folder with one line. A failure is only
// logged, so the preset carries on without a new description.
void ZelCNC::setProfileDescription(const QString &text)
{
    const QString path = kglobal.profilesRoot + QLatin1Char('/') + kglobal.currentProfile +
                         QStringLiteral("/description");
    QFile file(path);
    // Truncating drops the earlier text, so a shorter description leaves no tail of a longer one
    // behind.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        qDebug() << "Error Open Description file:" << path;
        return;
    }
    // The text is written in the system's local 8-bit encoding with a CR LF ending. A negative
    // result from the write means an error.
    if (file.write(text.toLocal8Bit() + "\r\n") < 0)
        qDebug() << "Error Open Description file:" << path << file.errorString();
}
