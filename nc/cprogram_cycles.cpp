/*
 * Turns the canned drilling, boring and tapping cycles into plain records of moves, dwells and
 * technology codes. A setup method stores the cycle's code in cycleMode and makes the first hole;
 * while cycleMode stays non-zero, gcodecmd2rec() sends later blocks straight to
 * appendPeckDrill83() or appendTapping(). Depth, R plane, peck and feed are kept in members
 * between blocks, so a block with just a new X or Y repeats the hole there. The moves are built by
 * appendCycleMove(), and the hole methods set currentPoint themselves once the hole is complete.
 */
#include <core/kmessage.h>
#include <core/numeric.h>
#include <core/qcmdrec.h>
#include <core/zelcncbase.h>
#include <nc/cprogram.h>
#include <nc/cprogramparts.h>

#include <QDebug>
#include <cmath>

namespace
{

// More pecks than this in one hole is a peck depth typed wrong, not a hole to drill.
constexpr double PeckLimit = 10000.0;

ZelXPoint shifted(ZelXPoint p, double dx, double dy)
{
    p.x += dx;
    p.y += dy;
    return p;
}

// Stores the word `letter` times `factor` in `member` when the block has it.
bool takeWord(const CGcodeCmd *block, char letter, double factor, double *member)
{
    if (!block->isMask(letter))
        return false;
    *member = block->GetVar(letter) * factor;
    return true;
}

// Reports without throwing, so the caller has to return or raise the line fault itself.
void postCycleFault(const QString &text)
{
    qWarning().noquote() << text;
    kmessage(text, 1);
}

} // namespace

QCmdRec *CProgram::appendCycleMove(int code, unsigned short mask, const ZelXPoint &from,
                                   const ZelXPoint &to, double feed)
{
    if (!cprog)
        return nullptr;
    // A feed of 0 means "leave the feed alone". A positive one stays in cmdState after this move,
    // and it must be set before setState() for the record to get it.
    if (feed > 0.0)
        cmdState.feed = feed;
    QCmdRec *record = new QCmdRec(code);
    record->start = from;
    record->end = to;
    record->center = to;
    record->axisMask = mask;
    record->setState(&cmdState);
    appendCProg(record);
    return record;
}

void CProgram::setupDrillCycle(CGcodeCmd *block, int code)
{
    // The mode is set before the words are checked, so after a missing Q or R the cycle is still
    // in force for the blocks that follow. cycleZ is not reset here and keeps its last depth until
    // a Z word comes.
    cycleMode = code;
    cycleQ = -1.0;
    cycleP = 0.0;
    cycleR = 0.0;
    cycleI = cycleJ = cycleK = -1.0;
    cycleRetractSpeed = -1.0;
    m_cycleInitialZ = currentPoint.z;
    m_cycleShiftGiven[0] = m_cycleShiftGiven[1] = false;
    if ((code == 83 || code == 73) && !block->isMask('Q')) {
        postCycleFault(tr("appendPeckDrill(): Q/R is absent"));
        return;
    }
    if (!block->isMask('R')) {
        postCycleFault(tr("Drill Cycle: R is absent"));
        return;
    }
    double feed = 0.0;
    if (!block->isMask('F')) {
        feed = zelcnc ? zelcnc->feedSpeedBase(2) : 0.0;
    } else {
        // An F that is zero or negative is reported, but the cycle goes on with parser variable
        // 7032, or 7030 when that one is below 0.001.
        feed = getFeed(block) * speedUnitRatio();
        if (feed <= 0.000001) {
            postFeedError(5);
            feed = getFVariable(7032);
            if (feed < 0.001)
                feed = getFVariable(7030);
        }
    }
    cmdState.feedSet = true;
    cycleFeed = feed;
    if (block->isMask('L'))
        cycleRetractSpeed = block->GetVar('L') * speedUnitRatio();
    else
        cycleRetractSpeed = zelcnc ? zelcnc->rapidSpeedBase(2) : 0.0;
    appendPeckDrill83(block);
}

void CProgram::appendPeckDrill83(CGcodeCmd *block)
{
    // A block without an axis word makes no hole, and its other cycle words are not stored either.
    if (!block->isMask('X') && !block->isMask('Y') && !block->isMask('Z'))
        return;
    // Lengths in machine units, feeds in machine feed units; P is the dwell in seconds.
    takeWord(block, 'Z', unitFactor, &cycleZ);
    takeWord(block, 'R', unitFactor, &cycleR);
    if (!takeWord(block, 'Q', unitFactor, &cycleQ))
        takeWord(block, 'I', unitFactor, &cycleQ);
    takeWord(block, 'P', 1.0, &cycleP);
    takeWord(block, 'K', unitFactor, &cycleK);
    m_cycleShiftGiven[0] |= takeWord(block, 'I', unitFactor, &cycleI);
    m_cycleShiftGiven[1] |= takeWord(block, 'J', unitFactor, &cycleJ);
    if (block->isMask('F')) {
        const double f = getFeed(block) * speedUnitRatio();
        if (f > 0.000001) {
            cmdState.feedSet = true;
            cycleFeed = f;
        }
    }
    if (block->isMask('L'))
        cycleRetractSpeed = block->GetVar('L') * speedUnitRatio();
    // Q is negative here when no block since the setup has given it. Q0 passes and drills in one
    // stroke.
    if ((cycleMode == 83 || cycleMode == 73) && cycleQ < 0.0) {
        postCycleFault(tr("appendPeckDrill(): Q is absent"));
        return;
    }

    ZelXPoint programmed, target, written;
    unsigned short mask = 0;
    fillGAxes(block, programmed, target, written, mask);
    parseL2Nurbs();
    // K0 or L0 makes no hole, but the words stored above stay in force for the next block.
    if ((block->isMask('K') && block->GetVar('K') == 0.0) ||
        (block->isMask('L') && block->GetVar('L') == 0.0))
        return;

    const double z0 = currentPoint.z;
    // Incremental: R is measured from the Z the cycle started at, Z from the R plane, so every
    // repeated hole reaches the same depth whatever its return height.
    const double r = cmdState.absolute ? cycleR : m_cycleInitialZ + cycleR;
    // For example, an incremental cycle started at Z50 with R-48 and Z-12 has its R plane at 2 and
    // its bottom at -10.
    const double bottom = cmdState.absolute ? cycleZ : r + cycleZ;
    const bool pecking = (cycleMode == 83 || cycleMode == 73) && cycleQ > 0.0;
    if (pecking) {
        // With J and K the pecks shrink towards K, so the smaller of Q and K bounds their number.
        // From 2 down to -10 with Q0.001 would be 12000 pecks, which is refused before a record of
        // the hole is appended.
        const double smallest = cycleJ > 0.0 && cycleK > 0.0 ? qMin(cycleQ, cycleK) : cycleQ;
        if (std::fabs(r - bottom) / smallest > PeckLimit) {
            postCycleFault(tr("Drill Cycle: too many pecks (Q=%1, R=%2, Z=%3)")
                               .arg(cycleQ)
                               .arg(r)
                               .arg(bottom));
            m_lineFault = CycleOutOfBounds;
            throw int(CycleOutOfBounds);
        }
    }

    // I and J stand at -1 until given; a shift not given is no shift.
    const double i = m_cycleShiftGiven[0] ? cycleI : 0.0;
    const double j = m_cycleShiftGiven[1] ? cycleJ : 0.0;
    const unsigned short shiftMask = (i != 0.0 ? MaskX : 0) | (j != 0.0 ? MaskY : 0);
    ZelXPoint p = currentPoint;
    if (mask & (MaskX | MaskY)) {
        p.x = target.x;
        p.y = target.y;
        appendCycleMove(QCmdRec::CodeRapid, mask & (MaskX | MaskY), currentPoint, p, 0.0);
    }
    const bool backBoring = cycleMode == 87;

    ZelXPoint over = p;
    if (backBoring) {
        appendCProg(QCmdRec::CodeTechnology, 2005, spindleS, p);
        over = shifted(p, i, j);
        appendCycleMove(QCmdRec::CodeRapid, shiftMask, p, over, 0.0);
        qDebug() << "P2:" << p.x << p.y << p.z << "updated P2:" << over.x << over.y << over.z << i
                 << j;
    }
    appendCycleMove(QCmdRec::CodeRapid, MaskZ, over, withZ(over, r), 0.0);
    p = withZ(p, r);
    if (backBoring) {
        appendCycleMove(QCmdRec::CodeRapid, shiftMask, withZ(over, r), p, 0.0);
        appendCProg(QCmdRec::CodeTechnology, 2003, spindleS, p);
    }

    const ZelXPoint hole = withZ(p, bottom);
    if (!pecking) {
        appendCycleMove(QCmdRec::CodeLine, MaskZ, p, hole, cycleFeed);
        if (cycleMode == 86)
            appendCProg(QCmdRec::CodeTechnology, 2005, spindleS, hole);
        // The dwell is stored as a number of intervals: P2 with an interval of 0.5 gives 4.
        if (cycleMode == 82 && std::fabs(cycleP) > 0.000000001)
            appendCProg(QCmdRec::CodeGCode, 4, cycleP / zelcnc->dwellInterval(), hole);
        // At the bottom the tool steps aside again before it rises. This branch ends at the
        // starting height z0 whatever drillReturn says, so it must return before the common
        // retract below.
        if (backBoring) {
            appendCProg(QCmdRec::CodeTechnology, 2005, spindleS, hole);
            const ZelXPoint aside = shifted(hole, i, j);
            appendCycleMove(QCmdRec::CodeRapid, shiftMask, hole, aside, 0.0);
            const ZelXPoint up = withZ(aside, z0);
            appendCycleMove(QCmdRec::CodeRapid, MaskZ, aside, up, 0.0);
            const ZelXPoint back = withZ(p, z0);
            appendCycleMove(QCmdRec::CodeRapid, shiftMask, up, back, 0.0);
            qDebug() << "THE-LAST:" << up.x << up.y << up.z << back.x << back.y << back.z;
            appendCProg(QCmdRec::CodeTechnology, 2003, spindleS, back);
            currentPoint = back;
            return;
        }
    } else {
        const double slowDown = zelcnc ? zelcnc->g83SlowDownLength() : 0.0;
        const double clearance = zelcnc ? qMax(0.0, zelcnc->cannedCycleClearance()) : 0.2;
        // h is where the tool is, cur the depth already drilled and q the next peck. From 2 to -10
        // with Q5 the pecks end at -3, -8 and -10.
        ZelXPoint h = p;
        double cur = r;
        double q = cycleQ;
        for (;;) {
            const double next = cur - q;
            const double depth = qMax(bottom, next);
            // Equality counts as last, so a depth that is an exact multiple of Q gets no extra
            // empty peck. A bottom above R also ends after one pass.
            const bool last = bottom >= next;
            // Each peck is J shorter than the one before but not below K: Q5, J1, K3 gives 5, 4,
            // 3, 3. K has to be positive here, or the pecks could shrink to nothing and the loop
            // would not end.
            const double following = cycleJ > 0.0 && cycleK > 0.0 ? qMax(cycleK, q - cycleJ) : q;
            // After a full retract the tool returns at the retract speed to just above the drilled
            // depth, at least 0.2 clear, and feeds only from there. On the first peck it already
            // stands at R, so no approach is made.
            const double approach = cur + qMax(0.2, slowDown);
            if (h.z > approach) {
                appendCycleMove(QCmdRec::CodeLine, MaskZ, h, withZ(h, approach), cycleRetractSpeed);
                h.z = approach;
            }
            appendCycleMove(QCmdRec::CodeLine, MaskZ, h, withZ(h, depth), cycleFeed);
            h.z = depth;
            // Mode 73 backs off just by the clearance, mode 83 goes out to R. The last peck is
            // left at the bottom because the common retract below starts from there.
            if (depth > bottom) {
                const double t = cycleMode == 73 ? depth + clearance : r;
                appendCycleMove(cycleRetractSpeed > 0.0 ? QCmdRec::CodeLine : QCmdRec::CodeRapid,
                                MaskZ, h, withZ(h, t), cycleRetractSpeed);
                h.z = t;
            }
            if (last)
                break;
            cur = depth;
            q = following;
        }
    }

    // Mode 85 comes out at the drilling feed; the others use the retract speed, or a rapid when
    // none is set.
    if (cycleMode == 85)
        appendCycleMove(QCmdRec::CodeLine, MaskZ, hole, p, cycleFeed);
    else
        appendCycleMove(cycleRetractSpeed > 0.0 ? QCmdRec::CodeLine : QCmdRec::CodeRapid, MaskZ,
                        hole, p, cycleRetractSpeed);
    // With drillReturn 99 the tool stays at R, and the next hole then starts from that height.
    const ZelXPoint end = withZ(p, drillReturn == 99 ? r : z0);
    appendCycleMove(QCmdRec::CodeRapid, MaskZ, p, end, 0.0);
    currentPoint = end;
}

void CProgram::setupTapping(CGcodeCmd *block, int code)
{
    // appendTapping() ignores modes other than 74 and 84, so the mode has to be set first. Only
    // the peck is reset; depth, R and feed keep their earlier values until the block gives them.
    cycleMode = code;
    tapPeck = 0.0;
    appendCProg(QCmdRec::CodeTechnology, 2184, zelcnc ? zelcnc->spindleMaxEncoder() : 0,
                currentPoint);
    appendTapping(block);
}

void CProgram::appendTapping(CGcodeCmd *block)
{
    const bool hasX = block->isMask('X');
    const bool hasY = block->isMask('Y');
    if ((!hasX && !hasY && !block->isMask('Z')) || (cycleMode != 74 && cycleMode != 84))
        return;
    takeWord(block, 'Z', unitFactor, &tapZ);
    takeWord(block, 'R', unitFactor, &tapR);
    takeWord(block, 'Q', unitFactor, &tapPeck);
    if (block->isMask('F'))
        tapFeed = getFeed(block) * speedUnitRatio();

    const bool absolute = cmdState.absolute;
    ZelXPoint p = currentPoint;
    if (hasX)
        p.x = block->GetVar('X') * unitFactor + (absolute ? 0.0 : p.x);
    if (hasY)
        p.y = block->GetVar('Y') * unitFactor + (absolute ? 0.0 : p.y);
    // The move to R belongs to a new hole position; a block with Z alone taps from the current
    // height.
    if (hasX || hasY)
        p.z = absolute ? tapR : p.z + tapR;
    // A peck below 0.001 means a single stroke, which also keeps the division away from zero.
    if (tapPeck >= 0.001 && (p.z - tapZ) / tapPeck > PeckLimit) {
        postCycleFault(tr("Tapping Cycle: too many strokes (Q=%1, Z=%2)").arg(tapPeck).arg(tapZ));
        m_lineFault = CycleOutOfBounds;
        throw int(CycleOutOfBounds);
    }
    if (hasX || hasY)
        appendCycleMove(QCmdRec::CodeRapid, (hasX ? MaskX : 0) | (hasY ? MaskY : 0) | MaskZ,
                        currentPoint, p, 0.0);
    parseL2Nurbs();
    appendCProg(QCmdRec::CodeTechnology, 2005, spindleS, p);
    appendCProg(QCmdRec::CodeGCode, 4, 0.5 / zelcnc->dwellInterval(), p);

    // The tapping feed travels in techValue, so the move is given feed 0 and cmdState.feed stays
    // as it was.
    auto tap = [this](const ZelXPoint &from, const ZelXPoint &to) {
        if (QCmdRec *record = appendCycleMove(QCmdRec::CodeGCode, MaskZ, from, to, 0.0)) {
            record->techCode = cycleMode;
            record->techValue = tapFeed;
        }
    };
    if (tapPeck < 0.001) {
        tap(p, withZ(p, tapZ));
    } else {
        // Each stroke starts from R again and goes one peck deeper: from 5 to -20 with Q10 the
        // strokes end at -5, -15 and -20. No separate record brings the tap out between them.
        double d = p.z;
        while (d > tapZ) {
            d = qMax(tapZ, d - tapPeck);
            tap(withZ(p, tapR), withZ(p, d));
            appendCProg(QCmdRec::CodeGCode, 4, 0.1, withZ(p, d));
        }
    }
    // The tool stands over the hole once the tap has come out.
    currentPoint = p;
}
