/*
 * Interprets one G word of a block. gcodeG tests the codes with a decimal part first and then
 * switches on the whole number, changing the modal state in cmdState and the modal variables and
 * appending a record where the code calls for one. It returns true when the rest of the block may
 * go on, and false when the block's words must not become an ordinary move or the code is refused.
 * The motion kinds set here (1 rapid, 2 line, 3 and 4 the two arc directions) are the ones
 * appendMotion works with.
 */
#include <core/kmessage.h>
#include <core/numeric.h>
#include <core/qcmdrec.h>
#include <core/zelcncbase.h>
#include <nc/cprogram.h>

#include <QDebug>
#include <cmath>

namespace
{

bool hasAnyOf(const CGcodeCmd *block, const char *letters)
{
    for (const char *c = letters; *c; ++c)
        if (block->isMask(*c))
            return true;
    return false;
}

bool lineOrArc(int motion)
{
    return motion == 2 || motion == 3 || motion == 4;
}

} // namespace

void CProgram::setRapidFeed(const CGcodeCmd *block, int errorTag)
{
    // A call without F drops the mark, so the F of an earlier rapid does not carry over. An F that
    // comes to 0.001 or less is reported and drops the mark as well.
    if (!block->isMask('F')) {
        cmdState.rapidFeedSet = 0;
        return;
    }
    const double f = getFeed(block) * speedUnitRatio();
    if (f > 0.001) {
        cmdState.rapidFeedSet = 1;
        cmdState.rapidFeed = f;
    } else {
        cmdState.rapidFeedSet = 0;
        postFeedError(errorTag);
    }
}

bool CProgram::gcodeG(CGcodeCmd *block, double g)
{
    // Probing and stored-position recalls move like G0 while the words are walked.
    static const double RapidClass[] = {38.2, 38.3, 38.4, 38.5, 38.9, 28.5, 28.6, 28.7};
    for (double code : RapidClass) {
        if (isGCode(g, code)) {
            setRapidFeed(block, 2);
            cmdState.motion = 1;
            cycleMode = 0;
            if (cmdState.absolute)
                cmdState.incremental = 0;
            return true;
        }
    }
    // Codes that change nothing while the words are walked: their records come after them.
    static const double Later[] = {28.1, 28.2, 28.3, 28.4, 28.9, 30.1};
    for (double code : Later)
        if (isGCode(g, code))
            return true;
    if (isGCode(g, 28.8)) {
        appendG28_8(block);
        return false;
    }
    if (isGCode(g, 5.1)) {
        cycleMode = 0;
        cmdState.motion = 6;
        cmdState.incremental = 1;
        if (cmdState.feedSet)
            setGStateSpeeds();
        return true;
    }
    if (isGCode(g, 5.2)) {
        cmdState.motion = 5;
        cmdState.incremental = 1;
        if (cmdState.feedSet)
            setGStateSpeeds();
        // The point reached so far becomes the first point of the new spline; points of an earlier
        // one are dropped.
        splinePoints.clear();
        splinePoints.append(currentPoint);
        return true;
    }
    if (isGCode(g, 5.3)) {
        cmdState.motion = 0;
        cmdState.incremental = 1;
        if (cmdState.feedSet)
            setGStateSpeeds();
        parseNurbs();
        return false;
    }
    if (isGCode(g, 13.1)) {
        // Mirror bits are 1 for X, 2 for Y, 4 for Z and 8 for the X/Y exchange. They add up until
        // G11 clears them: G12 followed by G13 gives 3.
        cmdState.mirror |= 4;
        qWarning() << "G_G13_1_MIRROR_Z !";
        return true;
    }
    if (isGCode(g, 59.1) || isGCode(g, 59.2) || isGCode(g, 59.3)) {
        // Rounding is needed because 59.1 * 10 need not be exactly 591 in binary. 591 - 584 = 7,
        // so G59.1 to G59.3 are systems 7 to 9, after 1 to 6 for G54 to G59.
        const int n = iround(g * 10.0); // 591, 592, 593
        setKStateCoordSystem(unsigned(n - 584));
        appendGRecord(n, 0);
        return true;
    }
    if (isGCode(g, 90.1)) {
        // A record is made only when the centre mode changes, so the test has to come before the
        // flag is set.
        if (!cmdState.arcCenterAbsolute)
            appendGRecord(90.1, 0);
        cmdState.arcCenterAbsolute = 1;
        return true;
    }
    if (isGCode(g, 91.1)) {
        if (cmdState.arcCenterAbsolute)
            appendGRecord(91.1, 0);
        cmdState.arcCenterAbsolute = 0;
        return true;
    }
    if (isGCode(g, 84.2)) {
        setupTapping(block, 84);
        return false;
    }

    const double whole = std::trunc(g);
    // A decimal code not matched above, such as G17.5, becomes -1 and ends in the unknown-code
    // handling.
    const bool integral = std::fabs(g - whole) <= 0.000001;
    // A value beyond any code stays out of the int range.
    const int n = integral && std::fabs(whole) < 100000.0 ? int(whole) : -1;
    switch (n) {
    case 0: {
        setRapidFeed(block, 2);
        // This has to be read before motion changes below. A bare G0 is recorded only when it ends
        // another kind of motion.
        const bool wanted = !hasAnyOf(block, "XYZABCUV") && cmdState.motion != 1;
        setModalVariable(4001, 0);
        const bool cameraTool = zelcnc->cameraPreprocessor() &&
                                cmdState.tool == zelcnc->cameraToolNumber() && block->isMask('Z');
        if (cameraTool) {
            // The camera stays at its height: only a move up is kept.
            if (block->GetVar('Z') * unitFactor < currentPoint.z)
                block->clearVar('Z');
        } else {
            cmdState.motion = 1;
        }
        cycleMode = 0;
        if (cmdState.absolute)
            cmdState.incremental = 0;
        if (wanted)
            appendGRecord(0, 0);
        return true;
    }
    case 1: {
        const bool wanted = !hasAnyOf(block, "XYZABC") && !lineOrArc(cmdState.motion);
        if (zelcnc->cameraPreprocessor() && block->isMask('Z') &&
            std::fabs(block->GetVar('Z') - zelcnc->cameraPreprocessorZ()) <= 0.001) {
            // Z is at the camera height: the Z move is dropped and camera codes take its place.
            // 2397 goes out only while cameraStateSent is unset, 2399 on each such G1.
            block->clearVar('Z');
            if (!cameraStateSent) {
                appendCProg(QCmdRec::CodeTechnology, 2397, 0, currentPoint);
                qDebug() << "CameraPreprocessorState=1;";
                cameraStateSent = true;
            }
            appendCProg(QCmdRec::CodeTechnology, 2399, 0, currentPoint);
        } else {
            setModalVariable(4001, 1);
            cmdState.motion = 2;
        }
        // Arcs and splines set this flag to 1 in either mode, so a line derives it from the
        // absolute setting again.
        cmdState.incremental = cmdState.absolute ? 0 : 1;
        if (cmdState.feedSet)
            setGStateSpeeds();
        if (block->isMask('S'))
            spindleS = block->GetVar('S');
        if (wanted)
            appendGRecord(1, 0);
        return true;
    }
    case 2:
    case 3: {
        const bool wanted = !hasAnyOf(block, "XYZABCUV") && !lineOrArc(cmdState.motion);
        bool clockwise = n == 2;
        // The machine options swap the direction in G18 (plane 1) and G19 (plane 2). With the swap
        // on, G2 in G18 leads to motion 4 instead of 3.
        if ((cmdState.plane == 1 && zelcnc->g18SwitchG2G3()) ||
            (cmdState.plane == 2 && zelcnc->g19SwitchG2G3()))
            clockwise = !clockwise;
        setModalVariable(4001, clockwise ? 2 : 3);
        cycleMode = 0;
        cmdState.motion = clockwise ? 3 : 4;
        if (cmdState.feedSet)
            setGStateSpeeds();
        cmdState.incremental = 1;
        if (wanted)
            appendGRecord(n, 0);
        return true;
    }
    case 4:
        if (block->isMask('P')) {
            // The time is recorded as a number of dwell intervals: P2 with an interval of 0.01
            // gives 200.
            appendGRecord(4, block->GetVar('P') / zelcnc->dwellInterval());
        } else if (block->isMask('X')) {
            appendGRecord(4, block->GetVar('X') / zelcnc->dwellInterval());
            // The X word was the dwell time, not a target: the block must not move.
            block->clearVar('X');
        } else {
            kmessage(tr("Error in G-codes: G04: Absent Time parameter (P/X)."), 1);
        }
        return true;
    case 10:
    case 32:
    case 33:
        return true;
    case 11:
        cmdState.mirror = 0;
        return true;
    case 12:
        cmdState.mirror |= 1;
        return true;
    case 13:
        cmdState.mirror |= 2;
        return true;
    case 14:
        cmdState.mirror |= 8;
        return true;
    case 15:
        cmdState.polar = 0;
        return true;
    case 16:
        cmdState.polar = 1;
        return true;
    case 17:
    case 18:
    case 19:
        setModalVariable(4002, n);
        // The planes are 0, 1 and 2; appendMotion uses the number as an index into its table of
        // plane axes.
        cmdState.plane = quint8(n - 17);
        appendGRecord(n, n);
        return true;
    case 20:
    case 70:
        setModalVariable(4006, n);
        setLinearUnit(1);
        appendGRecord(n, n);
        return true;
    case 21:
    case 71:
        setModalVariable(4006, n);
        setLinearUnit(0);
        appendGRecord(n, n);
        return true;
    case 28:
    case 30:
        setRapidFeed(block, 2);
        cycleMode = 0;
        cmdState.motion = 1;
        cmdState.incremental = 0;
        return true;
    case 40:
        setModalVariable(4007, 40);
        setKStateToolCorrectionG4142(0, 40);
        // Off a lathe the code is only queued in deferredCodes, whereas G41 and G42 append their
        // record at once.
        if (latheMachine())
            cmdState.latheComp = 0;
        else
            deferredCodes.append(40);
        return true;
    case 41:
    case 42:
        setModalVariable(4007, n);
        // A lathe stores 1 for G41 and 2 for G42, which applyLatheComp changes to 3 after the next
        // move. Elsewhere D names the register, and without D the current tool number serves.
        if (latheMachine()) {
            cmdState.latheComp = quint8(n - 40);
        } else {
            const int reg = block->isMask('D') ? block->GetIntVar('D') : int(cmdState.tool);
            cmdState.radiusComp = 1;
            setKStateToolCorrectionG4142(unsigned(reg), quint8(n));
            appendCProg(QCmdRec::CodeTechnology, n, reg, currentPoint);
        }
        return true;
    case 43:
    case 44:
    case 49: {
        setModalVariable(4008, n);
        const int reg = (n == 49 || !block->isMask('H')) ? 0 : block->GetIntVar('H');
        setKStateToolCorrectionG4344(unsigned(reg), quint8(n));
        appendGRecord(n, reg);
        // The second record under the same code carries 0.3 divided by the dwell interval, the
        // conversion G4 uses for its time.
        appendGRecord(n, 0.3 / zelcnc->dwellInterval());
        return true;
    }
    case 50:
        // G50 sets the spindle limit on a lathe, 0 when S is missing, and ends scaling elsewhere.
        // The scale centre is kept, so a later G51 without I, J or K uses it again.
        if (latheMachine()) {
            cmdState.spindleLimit = block->isMask('S') ? block->GetVar('S') : 0.0;
        } else {
            scale = 1.0;
            scaleRotation = 0.0;
            scaleOn = 0;
        }
        return true;
    case 51:
        if (block->isMask('I'))
            scaleCentre.x = block->GetVar('I');
        if (block->isMask('J'))
            scaleCentre.y = block->GetVar('J');
        if (block->isMask('K'))
            scaleCentre.z = block->GetVar('K');
        // Without P the last scale stays in force. A P of 0 or less is reported and replaced by
        // 1.0, but scaling is still switched on, so R still takes effect.
        if (block->isMask('P')) {
            const double p = block->GetVar('P');
            if (p <= 0.0) {
                kmessage(QString::asprintf("G-codes Error. Trying to set negative scale (%1.5e) "
                                           "in line:",
                                           p) +
                             currentLineText(),
                         1);
                scale = 1.0;
            } else {
                scale = p;
            }
        }
        // Unlike the scale, the angle does not carry over: without R it goes back to 0.
        scaleRotation = block->isMask('R') ? block->GetVar('R') * CurrentDim2Rad : 0.0;
        scaleOn = 1;
        return true;
    case 53:
        // With this flag appendMotion sets the absolute mask, and setArcCentre leaves the mirrors
        // out.
        cmdState.machineCoords = 1;
        cmdState.incremental = 0;
        appendGRecord(53, 0);
        return true;
    case 54:
    case 55:
    case 56:
    case 57:
    case 58:
        setModalVariable(4012, n);
        setKStateCoordSystem(unsigned(n - 53));
        appendGRecord(n, 0);
        return true;
    case 59:
        if (block->isMask('F') && block->isMask('V')) {
            appendG59Process(block);
            m_lastG = 599; // no special move follows
            // V and F are the process variable's number and value: no V-axis move and no
            // feed may come of them.
            return false;
        }
        setKStateCoordSystem(6);
        appendGRecord(59, 0);
        return true;
    case 61:
        cmdState.pathMode = 1;
        return true;
    case 62:
        return true;
    case 63:
        cmdState.pathMode = 3;
        return true;
    case 64:
        // Without P the configured tolerance applies, a positive P is the tolerance itself, and P0
        // or less sets both mode and tolerance to 0.
        if (!block->isMask('P')) {
            cmdState.pathMode = 2;
            cmdState.pathTolerance = zelcnc->constantVelocityTolerance();
        } else if (block->GetVar('P') > 0.0) {
            cmdState.pathTolerance = block->GetVar('P');
            cmdState.pathMode = 2;
        } else {
            cmdState.pathMode = 0;
            cmdState.pathTolerance = 0.0;
        }
        return true;
    case 65:
        return false; // the macro call follows the block
    case 68:
        cmdState.rotation = 1;
        // Each centre coordinate comes from X, Y or Z, else from A, B or C, else it is 0. R is in
        // degrees: R90 gives 1.5708.
        rotationCentre.x =
            block->isMask('X') ? block->GetVar('X') : (block->isMask('A') ? block->GetVar('A') : 0);
        rotationCentre.y =
            block->isMask('Y') ? block->GetVar('Y') : (block->isMask('B') ? block->GetVar('B') : 0);
        rotationCentre.z =
            block->isMask('Z') ? block->GetVar('Z') : (block->isMask('C') ? block->GetVar('C') : 0);
        rotationAngle = block->isMask('R') ? block->GetVar('R') * M_PI / 180.0 : 0.0;
        return false; // the axis words are the centre, not a move
    case 69:
        cmdState.rotation = 0;
        return true;
    case 73:
    case 81:
    case 82:
    case 83:
    case 85:
    case 86:
    case 87:
        setupDrillCycle(block, n);
        return false;
    case 74:
    case 84:
        setupTapping(block, n);
        return false;
    case 76:
        setupG76(block);
        return false;
    case 80:
        cycleMode = 0;
        return true;
    case 90: {
        const bool wasIncremental = !cmdState.absolute;
        cmdState.absolute = 1;
        setModalVariable(4003, 90);
        // The current point is replaced only outside macros and calls; inside one this would
        // discard the point reached by the moves before it.
        if (m_parseStartLine && macroDepth == 0 && callFrames.isEmpty()) {
            // Where the machine stands, in the work coordinates the job is written in.
            const ZelXPoint machine = zelcnc->workPosition();
            for (int i = 0; i < 8; ++i)
                currentPoint.set(
                    i, zelcnc->isAxisConfigured(i) ? zelcnc->convertAxis(i, machine.get(i)) : 0.0);
            // appendMotion fixes Z by the same two variables, so the start point gets the height
            // that the first move will have.
            if (zelcnc->getFVariable(7453) != 0.0 && zelcnc->getFVariable(7450) > 1.0)
                currentPoint.z =
                    zelcnc->isAxisConfigured(2) ? zelcnc->getFVariable(7450) * 0.5 : 0.0;
        }
        if (wasIncremental)
            appendGRecord(90, 0);
        return true;
    }
    case 91: {
        // G91 in one block with G28 does not switch the mode: it is only noted in g91WithG28. All
        // words are searched because G28 may stand on either side of G91.
        bool withG28 = false;
        for (int i = 0; i < block->count(); ++i)
            if (block->word(i).letter == 'G' && std::fabs(block->word(i).value - 28.0) <= 1e-9)
                withG28 = true;
        if (withG28) {
            g91WithG28 = true;
            return true;
        }
        const bool wasAbsolute = cmdState.absolute;
        setModalVariable(4003, 91);
        cmdState.absolute = 0;
        cmdState.incremental = 1;
        if (wasAbsolute)
            appendGRecord(91, 0);
        return true;
    }
    case 92:
        if (latheMachine())
            setupLatheG92(block);
        return true;
    case 94:
        cmdState.feedPerRev = 0;
        return true;
    case 95:
        cmdState.feedPerRev = 1;
        return true;
    case 96:
        cmdState.cssMode = 1;
        if (block->isMask('S'))
            setGStateSpindleSpeed(block->GetVar('S'));
        // Without D the earlier limit stays, for instance one set by G50 S on a lathe.
        // splitLatheLine caps the spindle speed with it.
        if (block->isMask('D'))
            cmdState.spindleLimit = block->GetVar('D');
        appendGRecord(96, cmdState.spindleLimit);
        return true;
    case 97:
        cmdState.cssMode = 0;
        if (block->isMask('S'))
            setGStateSpindleSpeed(block->GetVar('S'));
        appendGRecord(97, spindleS);
        appendCProg(QCmdRec::CodeTechnology, 97, spindleS, currentPoint);
        return true;
    case 98:
    case 99:
        // On a lathe these codes choose the feed: per revolution with G99, not with G98. On other
        // machines they set the return mode of the drill cycles.
        setModalVariable(4010, n);
        if (latheMachine())
            cmdState.feedPerRev = n == 99 ? 1 : 0;
        else
            drillReturn = n;
        return true;
    case 130:
        selectProcess(block);
        return true;
    case 131:
        selectLaserMode(block);
        return true;
    default:
        break;
    }

    qDebug().noquote() << QString::asprintf("Unknown G-code (%4.1f) in line:", g) << lineIndex;
    // With axis words the block would move the machine by rules the program did not ask for
    // (G52 X100 is no rapid): nothing of it runs and the parse stops.
    static const char AxisLetters[] = "XYZABCUVW";
    for (const char *letter = AxisLetters; *letter; ++letter) {
        if (block->isMask(*letter)) {
            kmessage(tr("(2)Error in EIA codes: line") + QStringLiteral(" (") +
                         QString::number(lineIndex) + QStringLiteral(")  ") + tr("Unknown G code") +
                         QStringLiteral(" G") + QString::number(g, 'g', 10) + QStringLiteral(": ") +
                         currentLineText(),
                     1);
            m_lineFault = UnknownGCode;
            return false;
        }
    }
    // There is no axis word, so no move can come of the unknown code: a delayed message is enough
    // and the block goes on.
    kmessage_delayed(tr("(2)Error in EIA codes: line") + QStringLiteral(" (") +
                         QString::number(lineIndex) + QStringLiteral(")  ") + currentLineText(),
                     1);
    return true;
}
