// Run permissions and program checks: whether a job, a PLC procedure or a jog may start, the
// job against the working area and the machine against the job's point; the working-area
// limits with their per-tool values and their push to the board; limit control suspended and
// back on; the mirror copy of a network job.
#include <machine/machineshared.h>
#include <machine/zelcnc.h>

#include <core/kmessage.h>
#include <core/numeric.h>
#include <core/qcmdrec.h>
#include <core/xrect.h>
#include <machine/zeldialogsbase.h>
#include <machine/zelguineighbours.h>
#include <motion/csoftlimitschecker.h>
#include <motion/devdrive.h>
#include <nc/zeljob.h>

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <cmath>
#include <initializer_list>

// Answers whether motion may start and keeps the board's copy of the axis limits in step with the
// tool and the limit switches. The run checks read raised sensor errors and board variables in a
// fixed order and stop at the first refusal, which is shown as a message; isRunningAllowed hands
// runs of the job on to isPlayerAllowed. isMotionBlocked has the opposite sense: true means stop.
// The limit methods share m_softLimitFlags, soft_limit_axes_mask and the suspend variable, and
// those must be set before configureSoftLimits sends the records. checkNetworkMirror replaces the
// operate file name with that of a local copy.
static const int GVarToolNumber = 5400;
static const int GVarSoftLimitMin = 5421;
static const int GVarSoftLimitMax = 5431;
static const int GVarLimitsIgnored = 5521;
static const int GVarAreaSuspended = 5525;
static const int GVarAreaControl = 6083;
static const int GVarExtraAxisWindow = 9837;
// The run flag of the "Move program point" mode.
// How far a linear axis may stand or run beyond its working area (machine units); rotary
// axes get one degree.
static const double AreaGap = 0.5;
// In radians, about 0.01745, because the limits of turning axes are held in radians and become
// degrees only in messages.
static const double RotaryAreaGap = M_PI / 180.0;
// The working-area record: board variables 130..132 of the main board.
static const int SoftLimitVariable = 130;
// One bit for each of the three words of a record, so the axis code and both halves of the value
// go out together.
static const unsigned SoftLimitMask = 7;
// Sent in place of an axis code, so no axis number may ever reach this value.
static const quint16 ClearAllLimits = 0xFFFF;
// Added to the axis number to mark a maximum: Z is 2 for its minimum and 4098 for its maximum.
static const quint16 MaximumCode = 4096;
static const int SecondMs = 1000;
// A mirror copy above this size shows the progress box, one step per MiB.
static const qint64 ProgressBoxBytes = 4 * 1024 * 1024;
static const qint64 CopyChunk = 1024 * 1024;

// Returns false so that a check can show its reason and leave in one statement.
static bool refuse(const QString &text)
{
    kmessage(text, 1);
    return false;
}

// The counterpart of refuse for isMotionBlocked, where true is the answer that stops the motion.
static bool blocked(const QString &text)
{
    kmessage(text, 1);
    return true;
}

// Any of the sensor errors first..last is raised.
static bool anyRaised(const ZelCNC &cnc, unsigned first, unsigned last)
{
    // Both ends are included: 7 to 13 asks seven codes.
    for (unsigned code = first; code <= last; ++code)
        if (cnc.sensorErrorRaised(code))
            return true;
    return false;
}

// The flags word holds the minimum bits from bit 0 and the maximum bits from bit 16, so Z's
// maximum is bit 18 and its minimum bit 2.
static bool maximumChecked(int flags, int axis)
{
    return (flags >> (axis + 16)) & 1;
}

static bool minimumChecked(int flags, int axis)
{
    return (flags >> axis) & 1;
}

// Two conditions must hold together: the operator's switch is on and no suspension is running. A
// suspension leaves the switch as it was, so control returns without another press.
bool ZelCNC::workingAreaActive()
{
    return getFVariable(GVarAreaSuspended) == 0.0 && soft_limit_control != 0;
}

// A null directions asks both sides of X, Y and Z. Otherwise only the side an axis is heading for
// counts, so an axis already beyond its limit can still be driven back, and a direction of 0 asks
// neither side. With a maximum of 100, a position of 100.5 still passes and 100.6 is outside.
bool ZelCNC::outsideWorkingArea(const int *directions)
{
    const ZelXPoint position = machinePosition();
    for (int axis = 0; axis < 3; ++axis) {
        if (!((soft_limit_axes_mask >> axis) & 1))
            continue;
        const double p = position.get(axis);
        const bool up = !directions || directions[axis] > 0;
        const bool down = !directions || directions[axis] < 0;
        if (up && maximumChecked(m_softLimitFlags, axis) && p > softLimitMax(axis) + AreaGap)
            return true;
        if (down && minimumChecked(m_softLimitFlags, axis) && p < softLimitMin(axis) - AreaGap)
            return true;
    }
    return false;
}

// Shortens a step so that it ends at the tool's limit at the latest, without the AreaGap
// allowance. It returns the move unchanged for axes other than X, Y and Z, for axes outside the
// mask and while the working area is inactive.
double ZelCNC::stepWithinWorkingArea(int n, double move)
{
    if (n < 0 || n >= 3 || !workingAreaActive() || !((soft_limit_axes_mask >> n) & 1))
        return move;
    // A lathe's X in diameter mode reports the diameter: a step moves it twice as far.
    const double scale = n == 0 && machineType() == 1 && latheXDiameter() ? 2.0 : 1.0;
    // The sum is done in the reported scale and divided back at the end. On a lathe showing
    // diameters, position 90, maximum 100 and a move of 8 give a target of 106, cut to 100, and a
    // returned step of 5.
    const double position = getFVariable(GVarMachinePosition + n);
    double target = position + scale * move;
    // The inner qMax keeps an axis that already stands past its limit where it is: the step
    // becomes 0 and never turns into a move backwards.
    if (move > 0 && maximumChecked(m_softLimitFlags, n))
        target = qMin(target, qMax(position, toolSoftLimitMax(n)));
    else if (move < 0 && minimumChecked(m_softLimitFlags, n))
        target = qMax(target, qMin(position, toolSoftLimitMin(n)));
    return (target - position) / scale;
}

// Checks run from the machine to the job, and the first failure gives the message. The "Move
// program point" mode refuses even when checkHardware is false; in that case nothing else is
// asked, not even the player's checks.
bool ZelCNC::isRunningAllowed(int mode, bool checkHardware, bool ignoreArea, bool ignoreEndSwitch)
{
    if (m_runFlags & FlagMoveProgramPoint)
        return refuse(tr("Cannot run. There is \"Move program point\" mode."));
    if (!checkHardware)
        return true;
    const auto bit = [this](unsigned code) { return sensorErrorRaised(code); };
    const auto anyOf = [this](unsigned first, unsigned last) {
        return anyRaised(*this, first, last);
    };
    if (!ignoreEndSwitch && anyOf(0, 5))
        return refuse(tr("End switch activated. Can not start the program."));
    if (axes_plus[0].plus_enabled && getFVariable(GVarExtraAxisWindow) != 0.0)
        return refuse(tr("Can not start the program. Z-axis out of limits."));
    if (anyOf(7, 13))
        return refuse(tr("Servo System is not ready. Can not start the program."));
    if (bit(31))
        return refuse(tr("Servo driver(s) Alarm. Can not start the program."));
    if (bit(17) || bit(18))
        return refuse(joined({tr("Can not start the program."), tr("Emergency Button pressed.")}));
    const QString runningBlocked = tr("Running is blocked.");
    // A simulated run needs no spindle, air, oxygen or coolant, so these errors count only while
    // the simulation variable is 0.
    if (getFVariable(GVarSimulation) == 0.0) {
        if (bit(23))
            return refuse(tr("Spindle driver not ready. Running is blocked."));
        if (bit(15))
            return refuse(joined({runningBlocked, tr("No Air pressure.")}));
        if (bit(16))
            return refuse(joined({runningBlocked, tr("No Oxygen pressure.")}));
        if (bit(14))
            return refuse(joined({runningBlocked, tr("No Coolant.")}));
    }
    // setLimitsIgnore sets this variable, which silences both collision alarms here, in
    // isPlayerAllowed and in part of isMotionBlocked.
    if (getFVariable(GVarLimitsIgnored) == 0.0) {
        if (bit(6))
            return refuse(joined({runningBlocked, tr("Collision Alarm.")}));
        if (bit(47))
            return refuse(joined({runningBlocked, tr("Collision Alarm(2).")}));
    }
    // Only the runs of the job itself meet the player's checks.
    if (mode != 0 && mode != 3 && mode != 4 && mode != 6)
        return true;
    // This call shows its own message on refusal, so only the result is passed on.
    if (!isPlayerAllowed(true, ignoreArea, ignoreEndSwitch))
        return false;
    // isPlayerAllowed has already refused this switch outside simulation. What is left for this
    // line is a simulated run in mode 0, which the switch stops as well.
    if (mode == 0 && bit(21))
        return refuse(joined({runningBlocked, tr("Safety switch pressed.")}));
    return true;
}

// Repeats the emergency, servo and collision checks of isRunningAllowed so that it can also be
// called alone. The working area and the end switches are asked only with checkLimits, and each
// can be waived by its own flag.
bool ZelCNC::isPlayerAllowed(bool checkLimits, bool ignoreArea, bool ignoreEndSwitch)
{
    const auto cannotRun = [this](const QString &reason) {
        return refuse(joined({tr("Cannot run."), reason}));
    };
    const auto bit = [this](unsigned code) { return sensorErrorRaised(code); };
    // Any status other than 0 counts as a running program, so a second start is refused before the
    // sensors are read.
    if (m_workStatus != 0)
        return cannotRun(tr("NC-program is running already."));
    if (bit(17) || bit(18))
        return cannotRun(tr("Emergency Button pressed."));
    if (bit(31))
        return cannotRun(tr("Servo Alarm activated."));
    if (getFVariable(GVarLimitsIgnored) == 0.0) {
        if (bit(6))
            return cannotRun(tr("Collision Alarm."));
        if (bit(47))
            return cannotRun(tr("Collision Alarm(2)."));
    }
    if (getFVariable(GVarSimulation) == 0.0 && bit(21))
        return cannotRun(tr("Safety Switch activated."));
    // The null argument asks both sides of each axis, because a job may move either way from where
    // the machine stands.
    if (checkLimits && !ignoreArea && workingAreaActive() && outsideWorkingArea(nullptr))
        return cannotRun(tr("Blocked by Working Area Control."));
    if (checkLimits && !ignoreEndSwitch && (bit(0) || bit(1) || bit(2) || bit(3)))
        return cannotRun(tr("End switch activated."));
    return true;
}

// Asks only about end switches, servos and the emergency button. Job status, collision alarms and
// the working area are left out, so a PLC procedure is not held back by them.
bool ZelCNC::isPLCRunningAllowed(bool request, bool ignoreEndSwitch)
{
    Q_UNUSED(request);
    const auto anyOf = [this](unsigned first, unsigned last) {
        return anyRaised(*this, first, last);
    };
    if (!ignoreEndSwitch && anyOf(0, 5))
        return refuse(tr("End switch activated. Start program is blocked."));
    if (anyOf(7, 13))
        return refuse(tr("Servo System is not ready. Running is blocked."));
    if (sensorErrorRaised(31))
        return refuse(tr("Servo driver(s) Alarm. Running is blocked."));
    if (sensorErrorRaised(17) || sensorErrorRaised(18))
        return refuse(joined({tr("Emergency Button pressed."), tr("Running is blocked.")}));
    return true;
}

namespace
{
// Ties a sensor error code to the one motion that makes it worse, so the opposite jog stays
// possible.
struct TravelSwitch {
    unsigned code;
    int axis;
    // The sign, 1 or -1, is multiplied by the jog's direction; a positive product means the axis
    // is heading into the switch.
    int direction;
    const char *name;
};

// The end switches in the order they are asked, each with the motion that runs into it.
const TravelSwitch TravelSwitches[] = {
    {1, 0, -1, "X-"},  {0, 0, 1, "X+"},  {3, 1, -1, "Y-"},  {2, 1, 1, "Y+"},
    {5, 2, -1, "Z-"},  {4, 2, 1, "Z+"},  {26, 3, -1, "A-"}, {25, 3, 1, "A+"},
    {28, 4, -1, "B-"}, {27, 4, 1, "B+"}, {30, 5, -1, "C-"}, {29, 5, 1, "C+"},
};
} // namespace

// Takes the sign of the jog for each axis, with 0 for an axis that stands still. The array must
// not be null and needs at least six entries, because C is read at index 5. True means the jog
// must not start, and the reason has then been shown.
bool ZelCNC::isMotionBlocked(int *directions)
{
    const auto bit = [this](unsigned code) { return sensorErrorRaised(code); };
    const QString motionBlocked = tr("Motion blocked.");
    const QString notReady = tr("Driver not ready.");
    const bool collision = bit(6) || bit(47);
    if (bit(17) || bit(18))
        return blocked(joined({tr("Emergency button pressed."), motionBlocked}));
    if (getFVariable(GVarLimitsIgnored) == 0.0) {
        for (const TravelSwitch &s : TravelSwitches) {
            // With Y- raised, a jog of -1 gives -1 * -1 = 1 and is blocked, while a jog of 1 gives
            // -1 and may back off the switch.
            if (bit(s.code) && directions[s.axis] * s.direction > 0)
                return blocked(motionBlocked +
                               QStringLiteral(" \"%1\" ").arg(QLatin1String(s.name)) +
                               tr("End switch activated."));
        }
        // Z upwards, A and B stay free during a collision alarm, which leaves a way to lift the
        // tool clear; any part of the jog in X, Y, C or Z down stops it.
        if (collision &&
            (directions[0] != 0 || directions[1] != 0 || directions[5] != 0 || directions[2] < 0))
            return blocked(joined({tr("Collision Alarm."), tr("Jogging stopped!")}));
    }
    // With this setting a single servo error stops all axes, and a collision alarm stops every
    // jog, even Z up and even while limits are ignored. Without it, the tests further down block
    // only the axis whose own driver is at fault.
    if (xml_cfg.servo_fault_block_all_jogging) {
        if (anyRaised(*this, 7, 13))
            return blocked(motionBlocked + notReady);
        if (collision)
            return blocked(motionBlocked + tr("Collision Alarm."));
    }
    // This alarm belongs to no single axis, so it blocks whatever the directions are.
    if (bit(31))
        return blocked(motionBlocked + tr("Servo driver(s) Alarm."));
    const auto driver = [&](const char *text) {
        return blocked(motionBlocked + QLatin1String(text) + notReady);
    };
    if (bit(7) && directions[0] != 0)
        return driver(" \"X\" ");
    if (bit(23))
        return blocked(joined({motionBlocked, tr("Spindle"), notReady}));
    if (bit(8) && directions[0] != 0)
        return driver(" \"X2\" ");
    if (bit(9) && directions[1] != 0)
        return driver(" \"Y\" ");
    if (!bit(9) && bit(24) && directions[1] != 0)
        return driver(" \"Y2\" ");
    if (bit(10) && directions[2] != 0)
        return driver(" \"Z\" ");
    if (bit(11) && directions[3] != 0)
        return driver(" \"A\" ");
    if (bit(12) && directions[4] != 0)
        return driver(" \"B\" ");
    if (bit(13) && directions[5] != 0)
        return driver("\"C\" ");
    // The directions are passed on, so an axis outside the area is blocked only when it would go
    // further out.
    if (workingAreaActive() && outsideWorkingArea(directions))
        return blocked(tr("Motion blocked by Working Area Control."));
    return false;
}

// Shows no message box: a refused load is only written to the debug log, and the caller has to act
// on the false.
bool ZelCNC::isLoadAllowed()
{
    const int status = m_workStatus;
    if (status == 0)
        return true;
    qDebug() << "goProgram blocked! Status=" << status;
    return false;
}

// Compares the job's extents with the axes' own limits, not with those of the tool. It passes when
// control is off or suspended, and also when there is no job or no extents to compare.
bool ZelCNC::checkProgramSoftLimits(QVector<QCmdRec *> *records)
{
    if (getFVariable(GVarAreaSuspended) != 0.0 || soft_limit_control == 0)
        return true;
    XRect rect;
    if (!KJob || !KJob->getProgramRect(rect, records))
        return true;
    // The checker's pass followed the offsets and the machine-coordinate moves through the
    // whole job; its extents count once it has ended. Its arrays belong to the pass while the
    // thread runs.
    const CSoftLimitsChecker *checker = m_softLimitsChecker.get();
    if (checker && checker->checkDone && !checker->isRunning()) {
        double spans = 0;
        for (int axis = 0; axis < 3; ++axis)
            spans += checker->extentMax[axis] - checker->extentMin[axis];
        // Extents that add up to 1 unit or less over X, Y and Z are not used: spans of 0.4, 0.3
        // and 0.2 make 0.9, and the job's own rectangle stands alone.
        if (spans > 1) {
            for (int axis = 0; axis < 8; ++axis) {
                if (!checker->extentValid[axis])
                    continue;
                // The two sources are merged by widening: the smaller minimum and the larger
                // maximum win, so the checker can add a failure but cannot hide one.
                rect.min.set(axis, qMin(rect.min.get(axis), checker->extentMin[axis]));
                rect.max.set(axis, qMax(rect.max.get(axis), checker->extentMax[axis]));
            }
        }
    }

    static const char *const AboveTexts[8] = {" X:%1.2f>%1.2f", " Y:%1.3f>%1.3f", " Z:%1.2f>%1.2f",
                                              " A:%7.2f>%7.2f", " B:%7.2f>%7.2f", " C:%7.2f>%7.2f",
                                              " U:%7.2f>%7.2f", " V:%7.2f>%7.2f"};
    static const char *const BelowTexts[8] = {" X:%1.2f<%1.2f", " Y:%1.2f<%1.2f", " Z:%1.2f<%1.2f",
                                              " A:%7.2f<%7.2f", " B:%7.2f<%7.2f", " C:%7.2f<%7.2f",
                                              " U:%7.2f<%7.2f", " V:%7.2f<%7.2f"};
    // A and B show degrees when they turn; C shows its maximum in degrees always.
    const auto inDegrees = [this](int axis, bool maximum) {
        if (axis == 3 || axis == 4 || (axis == 5 && !maximum))
            return isRotaryAxisType(axisType(axis));
        return axis == 5;
    };
    const auto shown = [&](int axis, bool maximum, double value) {
        return inDegrees(axis, maximum) ? value * 180.0 / M_PI : value;
    };
    // Each failure replaces the last: the message names the last side that fails.
    QString message;
    // Maxima go first and minima second, each from X to V. A job too far in X+ and too low in Z
    // therefore reports only the Z minimum.
    for (int side = 1; side >= 0; --side) {
        const bool maximum = side == 1;
        for (int axis = 0; axis < 8; ++axis) {
            if (!((soft_limit_axes_mask >> axis) & 1))
                continue;
            // The index alone picks the gap: the first three axes get 0.5 units, and those from A
            // on get one degree in radians.
            const double gap = axis < 3 ? AreaGap : RotaryAreaGap;
            if (maximum && maximumChecked(m_softLimitFlags, axis)) {
                const double limit = softLimitMax(axis);
                const double value = rect.max.get(axis);
                if (value > limit + gap)
                    message = tr("Cannot start. The Job going outside of working Area.") +
                              QString::asprintf(AboveTexts[axis], shown(axis, true, value),
                                                shown(axis, true, limit));
            } else if (!maximum && minimumChecked(m_softLimitFlags, axis)) {
                const double limit = softLimitMin(axis);
                const double value = rect.min.get(axis);
                if (value < limit - gap)
                    message = tr("Cannot start. Min NC position going outside working Area.") +
                              QString::asprintf(BelowTexts[axis], shown(axis, false, value),
                                                shown(axis, false, limit));
            }
        }
    }
    return message.isEmpty() ? true : refuse(message);
}

// Returns 1 when the machine stands away from the job's current point and 0 when it is close
// enough or the job will go there itself. offset receives the point minus the work position for
// all eight axes in either case, including the early returns.
int ZelCNC::checkProgramPoint(ZelXPoint &offset, bool withXY)
{
    QCmdRec record;
    ZelXPoint point;
    int index = -1;
    const bool found = KJob && KJob->findCurrentProgramPoint(&record, &point, index);
    const ZelXPoint work = m_devDrive->workPosition();
    offset = ZelXPoint();
    for (int axis = 0; axis < 8; ++axis)
        offset.set(axis, point.get(axis) - work.get(axis));

    const int type = machineType();
    const bool millOrLathe = type == 0 || type == 1;
    const bool cuttingTable = type >= 2 && type <= 4;
    // A mill or lathe at the job's first record goes there itself.
    const bool startsThere = millOrLathe && index == 0 && !(record.state.latheComp & 1);
    if (found) {
        // The search runs the record forward to the next move: it gets a copy.
        QCmdRec probe(&record);
        if (KJob->isFixedPoint(&probe)) {
            if (startsThere)
                return 0;
        } else if (!cuttingTable) {
            // On machines other than types 2 to 4, a point that is not fixed matters only when the
            // caller asks for X and Y, and not at the job's first record.
            if (!withXY || startsThere)
                return 0;
        }
    }

    // The low eight bits choose the axes whose offsets count, one bit an axis; the atomic is read
    // once so the whole sum uses the same choice.
    int axes = m_backToPathAxes.load() & 0xff;
    if (withXY)
        axes |= 0x3;
    // Applied after withXY, so an edge start takes X and Y out again even when the caller asked
    // for them. Outside type 2, A and B go as well.
    if (m_edgeStart) {
        axes &= ~0x3;
        if (type != 2)
            axes &= ~0x18;
    }
    // The distance adds up only the chosen axes, while the tolerance adds one pulse for each axis
    // that has a pulse count. With two such axes at 1000 pulses a unit the tolerance is 0.002 and
    // the threshold 0.004: a distance of 0.003 gives 0, and 0.005 gives 1.
    double distance = 0;
    double tolerance = 0;
    for (int axis = 0; axis < 8; ++axis) {
        if ((axes >> axis) & 1)
            distance += std::fabs(offset.get(axis));
        const double steps = axisPulsesPerUnit[size_t(axis)];
        if (steps > 0)
            tolerance += 1.0 / steps;
    }
    // A machine without steps per unit has no tolerance: standing at the point still counts.
    return distance > 0 && distance >= 2 * tolerance ? 1 : 0;
}

// Fills X to C from variables 5421 to 5426; U and V keep what a new ZelXPoint holds.
ZelXPoint ZelCNC::softLimitsMin()
{
    ZelXPoint point;
    for (int axis = 0; axis < 6; ++axis)
        point.set(axis, getFVariable(GVarSoftLimitMin + axis));
    return point;
}

// The same six axes, read from variables 5431 to 5436.
ZelXPoint ZelCNC::softLimitsMax()
{
    ZelXPoint point;
    for (int axis = 0; axis < 6; ++axis)
        point.set(axis, getFVariable(GVarSoftLimitMax + axis));
    return point;
}

// The first record for this tool and axis whose limit_max is 0 wins, so the order of tool_limits
// decides between duplicates. Without a match the axis keeps its own limit.
double ZelCNC::toolSoftLimitMin(int axis)
{
    const int tool = getIVariable(GVarToolNumber);
    // Tool 0 is no tool in the spindle: the axes' own limits hold, whatever records name it.
    for (const tool_limit_t &limit : tool_limits) {
        if (tool == 0)
            break;
        if (limit.limit_tool == tool && limit.limit_axis == axis && limit.limit_max == 0)
            return limit.limit_value;
    }
    return softLimitMin(axis);
}

// As for the minimum, but a record counts when its limit_max is not 0. The field only tells the
// side; the value itself is in limit_value.
double ZelCNC::toolSoftLimitMax(int axis)
{
    const int tool = getIVariable(GVarToolNumber);
    // Tool 0 is no tool in the spindle: the axes' own limits hold, whatever records name it.
    for (const tool_limit_t &limit : tool_limits) {
        if (tool == 0)
            break;
        if (limit.limit_tool == tool && limit.limit_axis == axis && limit.limit_max != 0)
            return limit.limit_value;
    }
    return softLimitMax(axis);
}

void ZelCNC::sendSoftLimitRecord(quint16 axis, qint32 steps)
{
    // The unsigned copy keeps the bits of a negative count and makes the shift well defined.
    // 100000 steps are 0x000186A0, sent as 0x86A0 and then 0x0001; -1 goes out as two words of
    // 0xFFFF.
    const quint32 bits = quint32(steps);
    unsigned short record[3] = {axis, quint16(bits & 0xFFFF), quint16(bits >> 16)};
    setZelSlaveVariables(MainBoard, SoftLimitVariable, SoftLimitMask, record);
}

// Takes a mask with one bit an axis and sends only the sides that are flagged. A Z maximum of
// 250.5 at 200 pulses a unit goes out as 50100 steps under code 4098.
void ZelCNC::sendSoftLimitRecords(int axes)
{
    for (int axis = 0; axis < 8; ++axis) {
        if (!((axes >> axis) & 1))
            continue;
        const double steps = axisPulsesPerUnit[size_t(axis)];
        if (minimumChecked(m_softLimitFlags, axis))
            sendSoftLimitRecord(quint16(axis), iround(toolSoftLimitMin(axis) * steps));
        if (maximumChecked(m_softLimitFlags, axis))
            sendSoftLimitRecord(quint16(axis + MaximumCode),
                                iround(toolSoftLimitMax(axis) * steps));
    }
}

void ZelCNC::configureSoftLimits()
{
    // This call does the whole configuration now, so a delay still running from
    // toggleButtonSoftLimits is dropped.
    m_softLimitsTimer.stop();
    // The clear record must go first. Only flagged sides are sent afterwards, so a side that is no
    // longer checked, or an area just switched off, would otherwise keep its old limit.
    sendSoftLimitRecord(ClearAllLimits, -1);
    if (workingAreaActive())
        sendSoftLimitRecords(soft_limit_axes_mask);
}

void ZelCNC::configureToolSoftLimits()
{
    // The limits of X, Y and Z follow the tool; while the working area is off or suspended
    // the board keeps none.
    if (workingAreaActive())
        sendSoftLimitRecords(soft_limit_axes_mask & 0x7);
}

// Ends a suspension. The suspend variable doubles as a count of seconds: from 3 up it asks for a
// wait, and below that the return is tried at once.
void ZelCNC::turnOnLimitsControl()
{
    const double suspended = getFVariable(GVarAreaSuspended);
    if (getFVariable(GVarLimitsIgnored) == 0.0 && suspended == 0.0)
        return;
    const int seconds = iround(suspended);
    if (seconds >= 3) {
        // A value of 10 becomes 1 and starts a wait of 8000 ms. The 1 keeps the area suspended
        // meanwhile and makes the next call skip this branch instead of waiting again.
        setGVariable(GVarAreaSuspended, 1);
        m_limitsControlTimer.start((seconds - 2) * SecondMs);
        return;
    }
    // Control comes back only when a job run would be allowed. Each refusal shows its message and
    // starts another wait of one second.
    if (!isRunningAllowed(3, true, false, false)) {
        m_limitsControlTimer.start(SecondMs);
        return;
    }
    // Both variables are cleared before configureSoftLimits, because workingAreaActive reads the
    // suspension; in the other order only the clear record would go out.
    setGVariable(GVarAreaSuspended, 0);
    setGVariable(GVarLimitsIgnored, 0);
    configureSoftLimits();
    // The same two variables are also set to 0 by program lines, run through directRun.
    QStringList lines{QStringLiteral("G10L80 P5521 Q0"), QStringLiteral("G10L80 P5525 Q0")};
    directRun(&lines);
}

// A suspension of 1 lies below the waiting threshold of turnOnLimitsControl, so its next call
// tries to restore control straight away.
void ZelCNC::setLimitsIgnore()
{
    setGVariable(GVarLimitsIgnored, 1);
    setGVariable(GVarAreaSuspended, 1);
}

// Brings control back at once, without the wait and the run check that turnOnLimitsControl makes.
void ZelCNC::restoreLimits()
{
    setGVariable(GVarLimitsIgnored, 0);
    setGVariable(GVarAreaSuspended, 0);
    // The board's working-area records follow the switch, as turnOnLimitsControl sends them.
    configureSoftLimits();
}

void ZelCNC::toggleButtonSoftLimits()
{
    soft_limit_control = soft_limit_control != 0 ? 0 : 1;
    addItem(QStringLiteral("soft-limit-control"), double(soft_limit_control));
    setVariable(GVarAreaControl, soft_limit_control);
    // The board is not written here but after a delay, so pressing the button again soon restarts
    // the wait.
    m_softLimitsTimer.start(ConfigureDelayMs);
}

// The pointer leads into configItems and holds only as long as that container is not changed. The
// first of several items with the same name is returned, and null when there is none.
KXmlItem *ZelCNC::xitem(const QString &name)
{
    for (KXmlItem &item : configItems) {
        if (item.attribute(QStringLiteral("name")) == name)
            return &item;
    }
    return nullptr;
}

// The canonical form of `path`'s deepest folder that exists.
static QString existingCanonical(QString path)
{
    while (!path.isEmpty()) {
        const QFileInfo info(path);
        if (info.exists())
            return info.canonicalFilePath();
        const QString parent = info.dir().path();
        // A root folder is its own parent, so without this test the loop would never end on a path
        // with no existing part.
        if (parent == path)
            break;
        path = parent;
    }
    return QString();
}

// The added slash keeps /mirror2 from counting as inside /mirror. The root itself is not inside,
// and an empty root is refused because every absolute path would match it.
static bool inside(const QString &path, const QString &root)
{
    return !root.isEmpty() && path.startsWith(root + QLatin1Char('/'));
}

// Leaves either a complete copy or no copy: a target that could not be written to its end is
// removed. An empty source gives an empty target and counts as success.
bool ZelCNC::copyToMirror(const QString &source, const QString &target)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    QFile out(target);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    ZelDialogsBase *dialogs = in.size() > ProgressBoxBytes ? zelGuiNeighbours().dialogs : nullptr;
    if (dialogs)
        dialogs->openProgressBox(tr("Copying the job from the network folder..."));
    bool ok = true;
    while (ok && !in.atEnd()) {
        const QByteArray chunk = in.read(CopyChunk);
        // An empty chunk before the end of the file means the read failed; taking it as success
        // would loop forever.
        ok = !chunk.isEmpty() && out.write(chunk) == chunk.size();
        if (ok && dialogs)
            dialogs->incProgress();
    }
    if (dialogs)
        dialogs->closeProgressBox();
    // Closing writes out what is still buffered, so the error is read afterwards; a disk that
    // fills up at the last moment shows only here.
    out.close();
    ok = ok && out.error() == QFileDevice::NoError;
    if (!ok)
        out.remove();
    return ok;
}

// Returns a copy taken under the lock, so the caller can go on using it while the name changes.
QString ZelCNC::filenameOperate()
{
    QMutexLocker lock(&m_stateLock);
    return m_filenameOperate;
}

// Runs before a job is read. For a job in a network folder it makes a fresh local copy and turns
// the operate file name to it; on failure the name points to the network file.
void ZelCNC::checkNetworkMirror()
{
    QString name = filenameOperate();
    // A reload of the mirror copy copies its network job again; any other job is taken as
    // it is named.
    if (!m_networkSource.isEmpty() && name == m_mirrorCopy)
        name = m_networkSource;
    // The first configured folder found anywhere in the name decides, so the order of
    // network_folders matters when one contains another.
    int at = -1;
    QString prefix;
    for (const QString &folder : xml_cfg.network_folders) {
        at = name.indexOf(folder);
        if (at >= 0) {
            prefix = folder;
            break;
        }
    }
    if (at < 0) {
        m_networkSource.clear();
        m_mirrorCopy.clear();
        return;
    }
    m_networkSource = name;
    QString rest = name;
    // With the folder /net/jobs and the mirror ~/mirror, the job /net/jobs/a/b.nc leaves /a/b.nc
    // and ends up as mirror/a/b.nc below the home folder.
    rest.remove(at, prefix.size());
    const QString mirror = xml_cfg.network_mirror;
    QString root = mirror;
    root.replace(QLatin1Char('~'), QDir::homePath());
    QString local = root + rest;
    local.replace(QLatin1Char('~'), QDir::homePath());

    // m_networkSource is kept, but the cleared m_mirrorCopy means no local name is mapped back to
    // it until a copy succeeds.
    const auto failed = [&] {
        kmessage(tr("Cannot copy File:") + name + QLatin1Char(' ') + tr("to Folder:") + mirror, 1);
        m_mirrorCopy.clear();
        setFilenameOperate(name);
    };
    // The name may come from the command server's peers: the copy stays below the mirror
    // folder, by its text and by the folders it really is in, before anything is deleted or
    // made.
    const QString cleanRoot = QDir::cleanPath(root);
    const QString target = QDir::cleanPath(local);
    // cleanPath has already resolved each ".." in the text, so a name that climbs out of the
    // mirror no longer starts with the root and fails here.
    if (cleanRoot.isEmpty() || !inside(target, cleanRoot)) {
        qDebug() << "checkNetworkMirror: outside the mirror folder:" << local;
        failed();
        return;
    }
    const QString folder = QFileInfo(target).dir().path();
    // The root has to exist first, because canonicalFilePath returns an empty string for a missing
    // folder.
    QDir().mkpath(cleanRoot);
    const QString canonicalRoot = QFileInfo(cleanRoot).canonicalFilePath();
    const auto below = [&](const QString &path) {
        const QString canonical = existingCanonical(path);
        return canonical == canonicalRoot || inside(canonical, canonicalRoot);
    };
    // The folder is tested twice. Before mkpath, its deepest existing part must lie below the
    // root, so no folder is made through a link that leads elsewhere; afterwards the complete
    // folder exists and is resolved itself.
    if (canonicalRoot.isEmpty() || !below(folder) || !QDir().mkpath(folder) || !below(folder)) {
        qDebug() << "checkNetworkMirror: the mirror folder cannot hold" << local;
        failed();
        return;
    }
    const QFileInfo existing(target);
    // exists follows links and is false for a dangling one, hence the second test. Removing takes
    // away the link and not the file it points to, so the copy is not written through it.
    if (existing.exists() || existing.isSymLink()) {
        if (existing.isDir() || !QFile::remove(target)) {
            failed();
            return;
        }
    }
    if (!copyToMirror(name, target)) {
        failed();
        return;
    }
    // Remembered so that a reload under the local name finds its way back to m_networkSource and
    // copies again.
    m_mirrorCopy = target;
    setFilenameOperate(target);
}
