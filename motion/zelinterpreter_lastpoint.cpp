/*
 * Keeps the interpreter's own position, lastPoint, in step with the records it passes.
 * fixLastPoint shifts it when a record changes tool or work offsets, and updateLastPoint carries
 * it along the moves, filling in record starts and ends from it on the way. Both note in lostAxes
 * the axes whose position they touched; knownAxes gains an axis when a machine-coordinate end is
 * converted and loses it when an offset changes. The remaining methods snapshot modal variables,
 * publish the record's state and look up a record in the work list.
 */
#include <motion/zelinterpreter.h>

#include <core/qcmdrec.h>
#include <core/zelcncbase.h>
#include <motion/motionshared.h>
#include <nc/kprgstate.h>

#include <QDebug>
#include <cmath>

static const double OffsetEpsilon = 1e-6;
static const int AllAxes = 0xff;

// The coordinate system of the record's program state; G-variable 5220 for a record without.
static int coordSystemOf(const QCmdRec *cmd)
{
    if (const KPrgState *state = cmd->state.prgState)
        return state->coordSystem;
    return zelcnc ? zelcnc->getIVariable(5220) : 0;
}

static double workOffset(const QCmdRec *cmd, int axis)
{
    // Each system has a block of 20 variables: system 1, axis 2 reads 5201 + 20 + 2 = 5223.
    return variable(5201 + 20 * coordSystemOf(cmd) + axis);
}

// The tool now in force: that of the record's program state, the record's own without one.
static int toolOf(const QCmdRec *cmd)
{
    if (const KPrgState *state = cmd->state.prgState)
        return state->toolNumber;
    return cmd->state.tool;
}

// The tool's offset of `axis` less its extra offset on a lathe: what a machine-coordinate end
// holds beyond the program's coordinates.
static double toolOffsetOf(const QCmdRec *cmd, int axis)
{
    if (!zelcnc)
        return 0.0;
    const int tool = toolOf(cmd);
    double offset = zelcnc->toolOffset(tool, axis, 0);
    if (zelcnc->machineType() == LatheMachine)
        offset -= zelcnc->toolOffsetPlus(tool, axis);
    return offset;
}

// Inside a run the interpreter carries its own position forward; on the cutting tables outside
// a direct run it takes the first record's end as it stands.
static bool tracksAxes(bool directRunMode)
{
    // Without zelcnc the machine counts as 0, so its axes are tracked.
    const int machine = zelcnc ? zelcnc->machineType() : 0;
    return (machine != 2 && machine != 3 && machine != 4) || directRunMode;
}

static bool isWorkSystemCode(int code)
{
    return (code >= 54 && code <= 59) || (code >= 591 && code <= 593);
}

// Moves lastPoint by the difference between the new and the previous tool's offsets, so that it
// names the same place under the new offset. With offsets 12 now and 10 before, d is 2 and a
// position of 100 becomes 98; combined, d is 22. With `negative` the signs turn: d is -22, or -2
// when combined. Axes whose d is within OffsetEpsilon keep their position and their flags.
void ZelInterpreter::toolOffsetChange(QCmdRec *cmd, bool negative)
{
    const KPrgState *state = cmd->state.prgState;
    if (!state || !zelcnc) {
        qWarning() << "fixLastPoint: a tool offset change without a program state, line"
                   << cmd->srcLine;
        return;
    }
    const int newTool = state->toolNumber;
    const int oldTool = state->prevToolNumber;
    // The tool lengths combine (G44) instead of replacing each other.
    const bool combined = state->lengthCompCode == 44;
    for (int axis : {0, 1, 2, 5}) {
        const double now = zelcnc->toolOffset(newTool, axis, 0);
        const double before = zelcnc->toolOffset(oldTool, axis, 0);
        double d = 0.0;
        if (negative)
            d = combined ? before - now : -now - before;
        else
            d = combined ? now + before : now - before;
        if (std::fabs(d) <= OffsetEpsilon)
            continue;
        const int bit = 1 << axis;
        lastPoint.set(axis, lastPoint.get(axis) - d);
        lostAxes |= bit;
        knownAxes &= ~bit;
    }
}

void ZelInterpreter::fixLastPoint(QCmdRec *cmd)
{
    if (!cmd)
        return;
    // This stands before the G-code test, so it applies to records of every kind: with 7450 at 40,
    // z becomes 20.
    if (variable(7453) != 0.0 && variable(7450) > 1.0) {
        lastPoint.z = 0.5 * variable(7450);
        lostAxes |= 0x04;
    }
    if (cmd->code != QCmdRec::CodeGCode)
        return;
    const int code = int(std::lround(cmd->techCode));
    if (code == 10) {
        if (cmd->param1 == 80 || cmd->param1 == 81) {
            if (cmd->param2 == 7650)
                creepTimeOverride = cmd->paramValue;
            else if (cmd->param2 == 7651)
                creepSpeedOverride = cmd->paramValue;
            else if (cmd->param2 == 5400)
                toolOffsetChange(cmd, false);
        } else if (cmd->param1 == 70 && cmd->param2 == 1) {
            // Only axes in the record's mask take over its end; the others keep their position.
            for (int axis = 0; axis < 8; ++axis) {
                if (!(cmd->axisMask & (1u << axis)))
                    continue;
                lastPoint.set(axis, cmd->end.get(axis));
                lostAxes |= 1 << axis;
            }
        }
    } else if (code == 43 || code == 49) {
        toolOffsetChange(cmd, false);
    } else if (code == 44) {
        toolOffsetChange(cmd, true);
    } else if (isWorkSystemCode(code)) {
        KPrgState *state = cmd->state.prgState;
        if (!state) {
            qWarning() << "fixLastPoint: a work offset change without a program state, line"
                       << cmd->srcLine;
            return;
        }
        const ZelXPoint offset = state->getSystemOffset();
        // The same place is named in the new system: position 100 with a system offset of 30
        // becomes 70.
        for (int axis = 0; axis < NUM_AXES_XPOINT; ++axis)
            lastPoint.set(axis, lastPoint.get(axis) - offset.get(axis));
        for (int axis = 0; axis < 8; ++axis) {
            if (std::fabs(offset.get(axis)) > OffsetEpsilon) {
                lostAxes |= 1 << axis;
                knownAxes &= ~(1 << axis);
            }
        }
        // Every axis has to be re-established in the new system.
        lostAxes = AllAxes;
        knownAxes = 0;
    }
}

void ZelInterpreter::updateLastPoint(QCmdRec *cmd)
{
    if (!cmd)
        return;
    const bool tracked = tracksAxes(directRunMode);
    const bool absolute = cmd->state.absolute;
    const bool machineCoords = cmd->state.machineCoords;
    const bool lineLike = cmd->code == QCmdRec::CodeRapid || cmd->code == QCmdRec::CodeLine;

    // An untracked machine takes one whole point, the start when running backwards, and clears
    // every pending bit, so later calls leave lastPoint alone until bits are pending again.
    if (pendingAxes != 0 && !tracked) {
        pendingAxes = 0;
        lastPoint = runDirection < 1 ? cmd->start : cmd->end;
        return;
    }
    if (!tracked)
        return;

    for (int axis = 0; axis < 8; ++axis) {
        const int bit = 1 << axis;
        const bool moved = cmd->axisMask & bit;
        const double last = lastPoint.get(axis);
        // Tested anew for each axis, because the loop clears the bits as it goes: once the last
        // pending one is gone, the axes after it take the ordinary path below.
        if (pendingAxes != 0) {
            if (!(pendingAxes & bit)) {
                if (absolute || runDirection > 0)
                    cmd->start.set(axis, last);
                continue;
            }
            // A relative rapid or line brings its increment in center. From 10 with an increment
            // of 5, a forward run sets start 10, end 15 and lastPoint 15; a backward run leaves
            // start and end alone and sets lastPoint to 5.
            const double increment = lineLike ? cmd->center.get(axis) : 0.0;
            if (absolute) {
                cmd->start.set(axis, last);
            } else if (runDirection > 0) {
                cmd->start.set(axis, last);
                cmd->end.set(axis, last + increment);
            }
            pendingAxes &= ~bit;
            if (!moved)
                continue;
            if (absolute) {
                double value = cmd->end.get(axis);
                if (machineCoords) {
                    value -= workOffset(cmd, axis);
                    knownAxes |= bit;
                }
                lastPoint.set(axis, value);
            } else if (cmd->code != QCmdRec::CodeArc) {
                lastPoint.set(axis, runDirection < 1 ? last - increment : last + increment);
            }
            lostAxes |= bit;
            continue;
        }
        if (absolute) {
            cmd->start.set(axis, last);
            if (!moved) {
                // An axis the record does not move gets its end from lastPoint too, so that it
                // shows no travel.
                cmd->end.set(axis, last);
                continue;
            }
            double value = cmd->end.get(axis);
            if (machineCoords) {
                // Machine end 100 with work offset 30 and tool offset 10 leaves lastPoint at 60;
                // the record's end itself stays in machine coordinates.
                value -= workOffset(cmd, axis) + toolOffsetOf(cmd, axis);
                knownAxes |= bit;
            }
            lastPoint.set(axis, value);
            lostAxes |= bit;
        } else if (moved) {
            // Relative moves need start and end already filled in; running backwards, the move
            // finishes at its start.
            lastPoint.set(axis, runDirection < 1 ? cmd->start.get(axis) : cmd->end.get(axis));
            lostAxes |= bit;
        }
    }
}

// Copies the nine modal variables in the order of `groups`, so an index into modalSnapshot means
// the variable at that place in the list. 4008 is also kept apart as a whole number.
void ZelInterpreter::initModal(QCmdRec *cmd)
{
    Q_UNUSED(cmd);
    static const int groups[9] = {4001, 4002, 4003, 4005, 4006, 4007, 4008, 4010, 4012};
    for (int i = 0; i < 9; ++i)
        modalSnapshot[i] = variable(groups[i]);
    modalToolLengthCode = int(variable(4008));
}

void ZelInterpreter::updateGstate(QCmdRec *cmd)
{
    if (!cmd || !zelcnc)
        return;
    // Splines and technology records do not count as motion here.
    const bool motion = cmd->code == QCmdRec::CodeRapid || cmd->code == QCmdRec::CodeLine ||
                        cmd->code == QCmdRec::CodeArc;
    zelcnc->publishGstate(cmd->state, motion, coordSystemOf(cmd));
}

// Compares pointers, not contents, and searches from the back, so the latest entry wins if a
// record is listed twice. An empty list gives 0 and a miss in a filled one -1, so 0 alone does not
// prove a hit.
int ZelInterpreter::findRef(QCmdRec *cmd) const
{
    if (workList.isEmpty())
        return 0;
    for (int i = workList.size() - 1; i >= 0; --i)
        if (workList.at(i) == cmd)
            return i;
    return -1;
}
