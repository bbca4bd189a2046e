/*
 * Keeps the modal state of a parse: sets it up at the start, changes it as words are read, and
 * holds its history in a list of snapshots. cmdState points at the current snapshot. A change
 * copies that snapshot, makes the copy current and edits only the copy, so records that hold an
 * earlier one are not altered. resetGState lays the first snapshot and sets the unit factor and
 * position that later words build on.
 */
#include <core/numeric.h>
#include <core/zelcncbase.h>
#include <nc/cprogram.h>
#include <nc/cprogramparts.h>
#include <nc/kprgstate.h>

#include <QDebug>
#include <cmath>

namespace
{

double gvar(int n)
{
    // Reads as 0 without a core object, so a test for a non-zero switch takes its off branch.
    return zelcnc ? zelcnc->getFVariable(n) : 0.0;
}

int ivar(int n)
{
    return zelcnc ? zelcnc->getIVariable(n) : 0;
}

// Without a core object every axis counts as configured, as on a profile without a drives
// set-up.
bool configured(int axis)
{
    return zelcnc ? zelcnc->isAxisConfigured(axis) : (axis >= 0 && axis < NUM_AXES_XPOINT);
}

bool inchMachine()
{
    return zelcnc && zelcnc->inchDisplay() != 0;
}

} // namespace

KPrgState *CProgram::newSnapshot()
{
    // Starts as a copy of the current snapshot and then replaces it. A pointer taken before this
    // call refers to the older snapshot, which must not be edited any more.
    KPrgState *s = new KPrgState(cmdState.prgState);
    cmdState.prgState = s;
    prgStates.append(s);
    return s;
}

void CProgram::clearKStateList()
{
    // Snapshots that records of the last parse still hold live on with them.
    prgStates.clear();
    cmdState.prgState = nullptr;
}

void CProgram::resetGState(bool readVariables)
{
    firstDistanceMode = 0;
    distanceModeSeen = 0;
    processIndex = zelcnc ? zelcnc->cutProcessIndex() : 0;

    // Clearing sets prgState to null, so the first snapshot is not a copy of the last one from the
    // previous parse.
    clearKStateList();
    newSnapshot();

    recoveryPointCount = 0;
    recoverySegmentCount = 0;
    inCommentBlock = false;
    etchMode = false;
    cmdState.processCode = 0;
    cmdState.tool = quint16(ivar(5400));

    cmdState.axisWords = 0;
    cmdState.radiusComp = 0;
    cmdState.pathMode = 0;
    cmdState.machineCoords = 0;
    cmdState.cssMode = 0;
    cmdState.inMacro = 0;
    cmdState.feedPerRev = 0;
    cmdState.latheCompPrev = 0;
    cmdState.reserved1 = 0;
    cmdState.reserved4a = 0;
    cmdState.reserved4b = 0;
    const bool knife = zelcnc && zelcnc->knifeGcodeForced() && gvar(7005) != 0.0;
    cmdState.knifeMode = knife ? 1 : 0;
    cmdState.knifeJob = knife ? 1 : 0;
    cmdState.m23State = quint8(ivar(7154) & 1);
    // Without a core object the program starts in G17 G21 G90.
    const int planeCode = zelcnc ? ivar(4002) : 17;
    // G17, G18 and G19 become 0, 1 and 2; the mask keeps any other number within two bits.
    cmdState.plane = quint8((planeCode - 17) & 3);
    cmdState.incremental = 3;
    cmdState.latheComp = 3;
    cmdState.m41State = 0;
    cmdState.mirror = 0;

    cmdState.feed = 0.0;
    cmdState.rapidFeed = 0.0;
    cmdState.spindleSpeed = 0.0;
    cmdState.processSpeed = zelcnc ? zelcnc->markingSpeed() : 0.0;
    cmdState.toolByte = 0;
    cmdState.flyCode = 0;
    cmdState.pathTolerance = zelcnc ? zelcnc->constantVelocityTolerance() : 0.0;
    cmdState.spindleLimit = zelcnc ? zelcnc->g96MaxSpeed() : 0.0;

    // Anything but 91 counts as absolute, including the 0 read without a core object.
    cmdState.absolute = ivar(4003) != 91 ? 1 : 0;
    cmdState.arcCenterAbsolute = quint8(zelcnc ? (zelcnc->defaultArcMode() & 1) : 0);

    // G70/G71 store their own numbers in 4006; they mean inch and millimetre like G20/G21
    // and must not come back as tenths of a millimetre.
    const int unitCode = zelcnc ? ivar(4006) : 21;
    const bool millimetre = unitCode == 21 || unitCode == 71;
    const bool inch = unitCode == 20 || unitCode == 70;
    setLinearUnit(millimetre ? 0 : (inch ? 1 : 2));

    cycleZ = cycleR = cycleQ = cycleP = 0.0;
    cycleI = cycleJ = cycleK = 0.0;
    cycleFeed = cycleRetractSpeed = 0.0;
    rotationCentre.clear();
    rotationAngle = 0.0;
    // The rotation input of a previous parse must not leak into this one.
    rotationPoint.clear();
    rotationArcCentre.clear();
    subDefinition = 0;
    cmdState.polar = 0;
    cmdState.rotation = 0;
    cmdState.rapidFeedSet = 0;

    for (int i = 0; i < 8; ++i)
        currentPoint.set(i, configured(i) ? startPoint.get(i) : 0.0);
    // With 7453 on and 7450 above 1, Z starts at half of 7450: 50 gives 25. This has to follow the
    // loop, which would overwrite it.
    if (gvar(7453) != 0.0 && gvar(7450) > 1.0)
        currentPoint.z = gvar(7450) * 0.5;

    cycleMode = 0;
    drillReturn = 98;
    programFeed = 0.0;
    spindleS = zelcnc ? zelcnc->spindleDefaultSpeed() : 3000.0;
    essiSkip = 0;
    essiDefinition = 0;
    scaleOn = 0;
    scaleCentre.clear();
    scaleRotation = 0.0;
    scale = 1.0;

    setAngleUnit();

    cmdState.feedSet = false;
    cmdState.feed = 0.0;
    cmdState.rapidFeedSet = 0;

    if (readVariables)
        updateVariables();
    // Called after the defaults, so that whatever it fills in replaces them.
    if (zelcnc)
        zelcnc->fillGstate(&cmdState);
    lastF = 0.0;
}

void CProgram::init2a()
{
    // The reset comes first because it takes modes and units from the variables, which the lines
    // after it replace with absolute and millimetre.
    resetGState(true);
    cmdState.absolute = 1;
    cmdState.units = 0;
    cmdState.incremental = 0;
    unitFactor = inchMachine() ? InchFactor : 1.0;
}

void CProgram::initCState()
{
    // The first mode met is kept for the whole parse, 1 for absolute and 2 for incremental.
    // distanceModeSeen turns to 1 at any absolute call and stays there: G91, G90, G91 leave 2 and
    // 1.
    if (firstDistanceMode == 0)
        firstDistanceMode = cmdState.absolute ? 1 : 2;
    if (cmdState.absolute)
        distanceModeSeen = 1;
    else if (distanceModeSeen == 0)
        distanceModeSeen = 2;
}

void CProgram::setStartPosition(const ZelXPoint &p)
{
    for (int i = 0; i < NUM_AXES_XPOINT; ++i)
        startPoint.set(i, configured(i) ? p.get(i) : 0.0);
}

void CProgram::assignAPoint(const ZelXPoint &p)
{
    for (int i = 0; i < 8; ++i)
        currentPoint.set(i, configured(i) ? p.get(i) : 0.0);
}

void CProgram::setAPoint_i(int i, double v)
{
    currentPoint.set(i, configured(i) ? v : 0.0);
}

void CProgram::setAPoint(double x, double y)
{
    // Written directly, without the test for a configured axis that setAPoint_i makes.
    currentPoint.x = x;
    currentPoint.y = y;
}

void CProgram::incAPoint(double dx, double dy)
{
    currentPoint.x += dx;
    currentPoint.y += dy;
}

void CProgram::setLinearUnit(int unit)
{
    cmdState.units = quint8(unit & 3);
    const bool inch = inchMachine();
    switch (unit & 3) {
    case 0:
        unitFactor = inch ? InchFactor : 1.0;
        break;
    case 1:
        // A length word is multiplied by this factor: 2 inches on a millimetre machine become
        // 50.8.
        unitFactor = inch ? 1.0 : 25.4;
        break;
    case 2:
        unitFactor = 0.1;
        break;
    default:
        break;
    }
}

double CProgram::speedUnitRatio() const
{
    if (!zelcnc)
        return 1.0;
    const bool inch = inchMachine();
    if (cmdState.units == 0 && inch)
        return InchFactor;
    if (cmdState.units == 1 && !inch)
        return 25.4;
    // Tenths of a millimetre end here too, so speeds are not scaled by 0.1 as lengths are.
    return 1.0;
}

void CProgram::setGStateSpeeds()
{
    // Without a feed set, or with one of 0.001 or less, the state keeps its old feed.
    if (!cmdState.feedSet || programFeed <= 0.001)
        return;
    cmdState.feed = programFeed;
    // With flag 2 and a non-zero 7530, the feed comes from variable 7040 instead of the program.
    if (zelcnc && (zelcnc->feedFromVariablesFlags() & 2) && gvar(7530) != 0.0)
        cmdState.feed = getFVariable(7040);
}

double CProgram::getFeed(const CGcodeCmd *block) const
{
    const double f = block ? block->GetVar('F') : 0.0;
    // A value below -100000000 stands for a variable: -100007040 gives 7040, and that variable's
    // content is the feed.
    if (f < -100000000.0)
        return getFVariable(iround(-100000000.0 - f));
    return f;
}

void CProgram::setGStateSpindleSpeed(double s)
{
    spindleS = s;
    cmdState.spindleSpeed = s;
    KPrgState *snapshot = newSnapshot();
    snapshot->spindleSpeed = s;
    // Counts every call, also one that repeats the same speed.
    ++snapshot->spindleChanges;
}

void CProgram::setKStateCoordSystem(unsigned n)
{
    newSnapshot()->setCoordSystem(n);
}

void CProgram::setKStateToolNumber(int t)
{
    // With an M6 option set, cmdState.tool stays as it is and only the snapshot takes the new
    // number.
    if (!(zelcnc && zelcnc->m6Option() != 0)) {
        if (zelcnc && zelcnc->machineType() == 1) {
            // A lathe tool word carries the offset number too (T0101): compare the tool part.
            int a = cmdState.tool;
            if (a > 9999)
                a /= 10000;
            else if (a >= 100)
                a /= 100;
            // T0101 is held as 101, whose tool part is 1. Choosing tool 1 keeps 101 with its
            // offset number, while tool 2 replaces it with 2.
            if (a != t)
                cmdState.tool = quint16(t);
        } else {
            cmdState.tool = quint16(t);
        }
    }

    KPrgState *snapshot = newSnapshot();
    // Read before toolNumber is overwritten, because the shift needs both tools. The machine does
    // not move at a change, but the program position does: if the Z offset goes from 10 to 25, Z50
    // becomes Z35.
    const int old = snapshot->toolNumber;
    if (zelcnc)
        for (int i = 0; i < 3; ++i)
            currentPoint.set(i, currentPoint.get(i) -
                                    (zelcnc->toolOffset(t, i, 0) - zelcnc->toolOffset(old, i, 0)));
    snapshot->prevToolNumber = old;
    snapshot->toolNumber = t;
    snapshot->technology = qint16(iround(getFVariable(5701)));
}

void CProgram::setKStateToolCorrectionG4142(unsigned number, unsigned char code)
{
    newSnapshot()->setToolCorrectionR(int(number), code);
}

void CProgram::setKStateToolCorrectionG4344(unsigned number, unsigned char code)
{
    newSnapshot()->setToolCorrectionZ(int(number), code);
}

void CProgram::setKStateToolNext(unsigned n)
{
    newSnapshot()->nextTool = int(n);
}

void CProgram::setModalVariable(int n, double v)
{
    const double current = getFVariable(n);
    // The snapshot's element is compared too: a parse that starts without refreshing the
    // variables (the modal state comes from the core object's G-variables) must not keep a
    // rapid or a feed mode in the snapshot, which decides the record kind of the next move,
    // because a stale variable happens to hold the new value already.
    const bool mirrored =
        n == 4001 || n == 4002 || n == 4003 || n == 4006 || n == 4007 || n == 4008;
    const bool snapshotChanges =
        mirrored && cmdState.prgState && std::fabs(cmdState.prgState->modal[n - 4000] - v) > 0.05;
    // The tolerance of 0.05 still separates codes that are a tenth apart.
    if (std::fabs(current - v) <= 0.05 && !snapshotChanges)
        return;
    if (n == 4006)
        qDebug() << "(3)GState.KState->setModal(6,value);::" << v;
    if (cmdState.prgState) {
        // A program that turns between G1 and G2/G3 goes back and forth between a few states:
        // the records share them instead of taking a new one at every turn.
        KPrgState next(cmdState.prgState);
        if (mirrored)
            next.setModal(n - 4000, v);
        // A match makes an older snapshot current again, so the current one need not be the last
        // in prgStates. The variable must still be written, since it is kept outside the snapshot.
        if (KPrgState *same = recentSnapshot(next)) {
            cmdState.prgState = same;
            setVariable(n, v);
            return;
        }
    }
    KPrgState *snapshot = newSnapshot();
    if (mirrored)
        snapshot->setModal(n - 4000, v);
    setVariable(n, v);
}

KPrgState *CProgram::recentSnapshot(const KPrgState &state) const
{
    // Only the newest RecentSnapshots entries are searched, latest first, so the cost does not
    // grow with the length of the program.
    const int from = qMax(0, prgStates.size() - RecentSnapshots);
    for (int i = prgStates.size() - 1; i >= from; --i)
        if (prgStates.at(i)->sameAs(state))
            return prgStates.at(i);
    return nullptr;
}

void CProgram::setAbsoluteMask(int mask)
{
    if (!cmdState.prgState)
        return;
    // Adding bits already present changes nothing and makes no snapshot: 3 with mask 1 stays 3.
    const int changed = cmdState.prgState->absoluteMask | mask;
    if (changed != cmdState.prgState->absoluteMask)
        newSnapshot()->absoluteMask = changed;
}

void CProgram::clearAbsoluteMask(int mask)
{
    if (!cmdState.prgState)
        return;
    // Only a bit that was set makes a new snapshot: clearing 2 from 3 leaves 1, while clearing 4
    // from 3 does nothing.
    const int changed = cmdState.prgState->absoluteMask & ~mask;
    if (changed != cmdState.prgState->absoluteMask)
        newSnapshot()->absoluteMask = changed;
}
