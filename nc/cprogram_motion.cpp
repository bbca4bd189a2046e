/*
 * Builds the motion records of a block. appendBlockMotion gets the target from fillGAxes, sends
 * codes such as probing to appendSpecialMove and the rest to appendMotion, which makes a rapid,
 * line or arc record. setArcCentre finds an arc's centre and checks its radii, linearizeArc
 * replaces an unsuitable arc by lines, and splitLatheLine cuts up a lathe line. The last two
 * append the earlier pieces themselves and leave the final one in the caller's record, which must
 * therefore be appended after them.
 */
#include <core/kmessage.h>
#include <core/laser_cutting_mode_t.h>
#include <core/numeric.h>
#include <core/planegeometry.h>
#include <core/qcmdrec.h>
#include <core/xrect.h>
#include <core/zelcncbase.h>
#include <nc/cprogram.h>
#include <nc/kprgstate.h>

#include <QDebug>
#include <algorithm>
#include <cmath>
#include <memory>

namespace
{

constexpr int MaxArcChords = 5000;

struct ArcLimits {
    double minRadius;
    double maxRadius;
    double tolerance;
};

ArcLimits arcLimits(const CProgram *parser)
{
    // Inch display is tested first, so its limits win even where axes configuration 1 and variable
    // 7005 would ask for the coarser ones.
    if (zelcnc && zelcnc->inchDisplay())
        return {0.002, 500.0, 0.00002};
    if (zelcnc && zelcnc->getAxesConfig() == 1 && parser->getFVariable(7005) != 0.0)
        return {0.5, 8000.0, 0.05};
    return {0.05, 8000.0, 0.001};
}

ZelXPoint difference(const ZelXPoint &a, const ZelXPoint &b)
{
    ZelXPoint d;
    for (int i = 0; i < NUM_AXES_XPOINT; ++i)
        d.set(i, a.get(i) - b.get(i));
    return d;
}

// An odd number of the X mirror, the Y mirror and the X/Y exchange turns the arc direction.
bool mirroredOddly(quint8 mirror)
{
    // Two reflections cancel out: mirror 3 (X and Y) keeps the direction, while 1 or 11 (X, Y and
    // exchange) turns it.
    const int count = ((mirror & 1) ? 1 : 0) + ((mirror & 2) ? 1 : 0) + ((mirror & 8) ? 1 : 0);
    return count % 2 == 1;
}

} // namespace

bool CProgram::appendBlockMotion(CGcodeCmd *block)
{
    ZelXPoint programmed, target, written;
    unsigned short mask = 0;
    fillGAxes(block, programmed, target, written, mask);
    const double g = m_lastG;

    // A line with axis words is left out because appendMotion makes this call itself, after
    // setting the H mark.
    if (!(cmdState.motion == 2 && cmdState.axisWords))
        parseL2Nurbs();

    static const double Special[] = {38.2, 38.3, 38.4, 38.5, 38.9, 28.5, 28.6, 28.7, 28,   30,
                                     10,   33,   32,   28.1, 30.1, 28.2, 28.3, 28.4, 28.9, 92};
    for (double code : Special)
        if (isGCode(g, code))
            return appendSpecialMove(code, block, programmed, target, written, mask);
    // m_lastG holds a single code, so a block with both G38.2 and G1 may not have matched above.
    // The words are searched here before the probe could run as a plain line.
    if (cmdState.motion == 2 && cmdState.axisWords) {
        for (double probe : {38.2, 38.3})
            if (hasGCode(block, probe))
                return appendSpecialMove(probe, block, programmed, target, written, mask);
    }
    if (!cmdState.axisWords)
        return true;
    return appendMotion(block, target, written, mask);
}

void CProgram::setH10001Mark(const CGcodeCmd *block)
{
    // A new snapshot is taken only when the mark changes; blocks that repeat it add none.
    const quint8 mark = block->GetIntVar('H') == 10001 ? 1 : 0;
    if (cmdState.prgState && cmdState.prgState->h10001Mark != mark)
        newSnapshot()->h10001Mark = mark;
}

// A value set by G40, G41 or G42 lasts for one move record. Callers must copy the state into the
// record first and call this afterwards; the next record then gets 3, and latheCompPrev keeps the
// value that was used.
void CProgram::applyLatheComp()
{
    if (cmdState.latheComp != 3) {
        cmdState.latheCompPrev = cmdState.latheComp;
        cmdState.latheComp = 3;
    }
}

// Does not return: callers rely on the throw to leave the unfinished arc.
void CProgram::refuseArc(const QString &text)
{
    kmessage(text, 1);
    qWarning().noquote() << text;
    // Inside a macro the thrown code ends only the macro; the fault stops the calling line too.
    m_lineFault = ArcNotBuilt;
    throw int(ArcNotBuilt);
}

bool CProgram::appendMotion(CGcodeCmd *block, const ZelXPoint &programTarget,
                            const ZelXPoint &written, unsigned short mask)
{
    // The move is worked out from copies: the current point moves only once the record is made,
    // so a refused arc leaves it where the machine is.
    ZelXPoint from = currentPoint;
    ZelXPoint target = programTarget;
    // Under these variables the move is flat: both ends get half of 7450 as Z, whatever Z was
    // programmed. With 7450 at 10 that is 5.
    if (zelcnc->getFVariable(7453) != 0.0 && zelcnc->getFVariable(7450) > 1.0) {
        from.z = zelcnc->getFVariable(7450) * 0.5;
        target.z = from.z;
    }

    // The record stays with this function until it is appended: a thrown fault deletes it.
    auto record = std::make_unique<QCmdRec>(int(QCmdRec::CodeRapid));
    record->axisMask = mask;
    record->start = from;
    record->end = target;
    record->center = written;

    const int kind = cmdState.prgState ? iround(cmdState.prgState->modal[1]) : 0;
    switch (kind) {
    case 0:
        cmdState.motion = 1;
        record->code = QCmdRec::CodeRapid;
        break;
    case 1:
        cmdState.motion = 2;
        setH10001Mark(block);
        parseL2Nurbs();
        record->code = QCmdRec::CodeLine;
        if (latheMachine() && cmdState.feedPerRev && cmdState.cssMode)
            splitLatheLine(record.get(), target);
        break;
    case 2:
    case 3: {
        cmdState.motion = kind == 2 ? 3 : 4;
        record->code = QCmdRec::CodeArc;
        setH10001Mark(block);
        record->arcDir = kind == 2 ? -1 : 1;
        // An arc moves both axes of its plane even if only one was written. Bits 1, 2 and 4 are X,
        // Y and Z, so G2 X10 I5 in G17 gets 0x3.
        static const unsigned short PlaneMask[4] = {0x3, 0x5, 0x6, 0x6};
        record->axisMask |= PlaneMask[cmdState.plane & 3];
        mask = record->axisMask;
        clearAbsoluteMask(mask);
        // The state goes in before the centre is worked out because linearizeArc reads the plane
        // from it. The later call picks up what has changed since.
        record->setState(&cmdState);
        setArcCentre(record.get(), block, written);
        break;
    }
    default:
        qDebug() << "UNKNOWN MODAL1 STATE:"
                 << (cmdState.prgState ? cmdState.prgState->modal[1] : 0);
        return false;
    }

    // Common tail.
    currentPoint = target;
    expand2DExtrema(target, extentCount);
    // An arc may bulge beyond its end points, so its bounding box counts too. An arc that became a
    // line no longer has this code.
    if (record->code == QCmdRec::CodeArc) {
        XRect r{target, target};
        record->Check_Arc_Rect(r);
        expand2DExtrema(r.min, extentCount);
        expand2DExtrema(r.max, extentCount);
    }
    if (cmdState.machineCoords)
        setAbsoluteMask(mask);
    else
        clearAbsoluteMask(mask);
    record->setState(&cmdState);

    if (zelcnc->laserDieBoard() != 0 && record->code == QCmdRec::CodeLine) {
        if (const laser_cutting_mode_t *mode = zelcnc->getLaserMode(processIndex)) {
            // The feed goes from speed along X to speed_y along Y: with 1000 and 600, a line at 30
            // degrees gets 1000 - 400 * 0.5 = 800. The state is set again because the record
            // already holds the old feed.
            const double a = record->getAngle1();
            const double feed =
                mode->speed + (mode->speed_y - mode->speed) * std::fabs(std::sin(a));
            programFeed = cmdState.setFeedSpeed(feed);
            record->setState(&cmdState);
        }
    }
    applyLatheComp();
    if (cmdState.flyCode != 0 &&
        (record->code == QCmdRec::CodeLine || record->code == QCmdRec::CodeArc)) {
        // The record has already taken the code with its state; clearing it here keeps it off the
        // next move.
        cmdState.flyCode = 0;
        record->techValue = flyValue;
    }

    // With a program the record passes to it on appending. Without one the unique_ptr keeps it, so
    // this pointer stays usable to the end of the function.
    QCmdRec *appended = record.get();
    const bool taken = cprog != nullptr;
    appendCProg(appended);
    if (taken)
        record.release();

    // On a lathe with constant surface speed, a rapid towards a smaller X is followed by a record
    // that repeats the process code and spindle speed.
    if (cmdState.motion == 1 && latheMachine() && cmdState.cssMode && (mask & 1) &&
        appended->end.x < appended->start.x)
        appendCProg(QCmdRec::CodeTechnology, cmdState.processCode, spindleS, currentPoint);
    checkCompleteCircle(appended, written);
    return true;
}

void CProgram::setArcCentre(QCmdRec *record, const CGcodeCmd *block, const ZelXPoint &written)
{
    const quint8 mirror = cmdState.mirror;
    const QString line = QStringLiteral("(") + QString::number(lineIndex) + QStringLiteral(")");

    if (block->isMask('R')) {
        double radius = block->GetVar('R') * unitFactor;
        if (scaleOn)
            radius *= scale;
        if (fillCenterPointR(record, radius, written) == -1)
            refuseArc(tr("(3)Error in EIA codes: line") + line + currentLineText());
        if (!cmdState.machineCoords && mirroredOddly(mirror))
            record->arcDir = -record->arcDir;
        const double sweep = record->getDeltaAn();
        if (std::fabs(sweep) > 4.71238898038469)
            qDebug() << "AA=" << sweep * 180.0 / M_PI;
    } else {
        const char letters[3] = {'I', 'J', 'K'};
        ZelXPoint c;
        // The start point is scaled already: offsets from it take the scaling on their own,
        // only an absolute centre goes through the scaling about the scale centre.
        bool scaled = false;
        if (cmdState.rotation) {
            // The axis reader has rotated the centre, in machine units.
            for (int i = 0; i < 3; ++i)
                c.set(i, block->isMask(letters[i]) ? rotationArcCentre.get(i) : 0.0);
        } else {
            double o[3];
            for (int i = 0; i < 3; ++i)
                o[i] = block->isMask(letters[i]) ? block->GetVar(letters[i]) * unitFactor : 0.0;
            const ZelXPoint &from = record->start;
            auto scaleOffsets = [&] {
                // An absolute centre is left for the scaling further down. Offsets I3 J4 with
                // scale 2 and no rotation go from length 5 to length 10 and become 6 and 8.
                if (!scaleOn || cmdState.arcCenterAbsolute)
                    return;
                const double alpha = CalcAngle(o[0], o[1]) + scaleRotation;
                const double rho = scale * std::hypot(o[0], o[1]);
                o[0] = rho * std::cos(alpha);
                o[1] = rho * std::sin(alpha);
                o[2] *= scale;
                scaled = true;
            };
            if (cmdState.machineCoords) {
                scaleOffsets();
                for (int i = 0; i < 3; ++i)
                    c.set(i, cmdState.arcCenterAbsolute ? o[i] : o[i] + from.get(i));
            } else {
                // Signs change before the exchange: with X mirror and exchange, I3 J4 becomes -3,
                // 4 and then 4, -3. All this comes before scaleOffsets, because mirroring and
                // turning by an angle give another result in the other order.
                if (mirror & 4)
                    o[2] = -o[2];
                if (mirror & 2)
                    o[1] = -o[1];
                if (mirror & 1)
                    o[0] = -o[0];
                if (mirror & 8)
                    std::swap(o[0], o[1]);
                scaleOffsets();
                for (int i = 0; i < 3; ++i)
                    c.set(i, cmdState.arcCenterAbsolute ? o[i] : o[i] + from.get(i));
                if (mirroredOddly(mirror))
                    record->arcDir = -record->arcDir;
                // The Z mirror affects the direction only where Z lies in the arc plane, in G18
                // and G19.
                if ((cmdState.plane == 1 || cmdState.plane == 2) && (mirror & 4))
                    record->arcDir = -record->arcDir;
            }
        }
        if (scaleOn && !scaled) {
            const double dx = c.x - scaleCentre.x;
            const double dy = c.y - scaleCentre.y;
            // At the scale centre itself a direction has no meaning, and the point would not move
            // anyway.
            if (std::fabs(dx) + std::fabs(dy) > 0.000001) {
                const double alpha = CalcAngle(dx, dy) + scaleRotation;
                const double rho = scale * std::hypot(dx, dy);
                c.x = scaleCentre.x + rho * std::cos(alpha);
                c.y = scaleCentre.y + rho * std::sin(alpha);
            }
            c.z = scaleCentre.z + scale * (c.z - scaleCentre.z);
        }
        record->setCenterPoint(c.x, c.y, c.z);
    }

    const double startRadius = record->getSRadius(1);
    const double endRadius = record->getERadius(1);
    if (startRadius + endRadius < 0.001)
        refuseArc(tr("Parsing Error: Radius<=0 :") + line + currentLineText());
    // A centre given by I, J and K fixes both radii: when they differ, the end point is not on
    // the circle and no arc runs from the start to it.
    if (!block->isMask('R')) {
        const double mismatch = std::fabs(startRadius - endRadius);
        const double absolute = zelcnc && zelcnc->inchDisplay() ? 0.002 : 0.05;
        // The mismatch must exceed both limits. Radii 10 and 10.08 in metric are refused, since
        // 0.08 is over 0.05 and over 0.01008; 100 and 100.08 pass, since 0.1 percent allows
        // 0.10008.
        if (mismatch > absolute && mismatch > 0.001 * std::max(startRadius, endRadius))
            refuseArc(tr("Error in I/J-based Arc") + line + QStringLiteral(": ") +
                      tr("End point not on the circle") +
                      QString::asprintf(" (%1.5e<>%1.5e) ", startRadius, endRadius) +
                      currentLineText());
    }
    linearizeArc(record, written);
}

void CProgram::linearizeArc(QCmdRec *record, const ZelXPoint &written)
{
    const ArcLimits limits = arcLimits(this);
    const double sweep = record->getDeltaAn();
    const double radius = record->getSRadius(1);
    // This is how far the arc rises above its chord. Radius 1 with a sweep of 0.08 rad gives 1 -
    // cos(0.04) = 0.0008, which is within a tolerance of 0.001.
    const double height = (1.0 - std::cos(sweep / 2.0)) * radius;

    // One line replaces the arc when its radius is too small, when a sweep under 30 degrees stays
    // within the tolerance, or when an oversized radius lies outside XY, the plane the chord loop
    // works in. The centre field goes back to the written words, as in other line records.
    if (radius < limits.minRadius ||
        (std::fabs(sweep) < 0.5235987755982988 && limits.tolerance > height) ||
        (radius > limits.maxRadius && record->state.plane != 0)) {
        record->code = QCmdRec::CodeLine;
        record->center = written;
        return;
    }
    if (radius <= limits.maxRadius)
        return;

    // A very large arc in XY: chords within the tolerance. A wide sweep of such a radius would
    // ask for millions of chords; it gets as many as a split large arc may have.
    const int n = int(qMin(height / limits.tolerance + 2.0, double(MaxArcChords)));
    const double startAngle = record->getStartAn();
    const ZelXPoint target = record->end;
    ZelXPoint previous = record->start;
    // The loop makes n - 1 chords and the record becomes the last, so the path ends exactly on the
    // target. A height of 0.5 with tolerance 0.001 gives n = 502.
    for (int i = 1; i < n; ++i) {
        ZelXPoint p = record->start;
        const double angle = startAngle + i * sweep / n;
        p.x = record->center.x + radius * std::cos(angle);
        p.y = record->center.y + radius * std::sin(angle);
        QCmdRec *chord = new QCmdRec(record);
        chord->code = QCmdRec::CodeLine;
        chord->start = previous;
        chord->end = p;
        chord->center = difference(p, previous);
        if (cprog)
            appendCProg(chord);
        else
            delete chord;
        previous = p;
    }
    record->code = QCmdRec::CodeLine;
    record->start = previous;
    record->center = difference(target, previous);
}

// With constant surface speed and feed per revolution, the right feed changes with X, so a line
// with a large change in X is cut into pieces that each get their own.
void CProgram::splitLatheLine(QCmdRec *record, const ZelXPoint &target)
{
    const ZelXPoint start = record->start;
    const double dx = std::fabs(target.x - start.x);
    const double largest = qMax(start.x, target.x);
    // A move that ends on or crosses the spindle axis has no ratio to split by.
    if (dx <= 0.1 || largest <= 0.0 || dx / largest <= 0.05)
        return;
    // Only X and Z are interpolated below; a line that moves another axis stays whole.
    if (record->axisMask & ~0x5) {
        qDebug() << "LATHE::WRONG MASK" << Qt::hex << record->axisMask;
        return;
    }
    // About one piece for each percent of the larger X: from 100 to 50 the ratio is 0.5 and n is
    // 50. The loop makes 49 pieces and the record becomes the last.
    const int n = iround((dx / largest) / 0.01);
    if (n < 2)
        return;

    const bool diameter = zelcnc->latheXDiameter();
    ZelXPoint previous = start;
    for (int k = 1; k < n; ++k) {
        ZelXPoint p = start;
        p.x = start.x + (target.x - start.x) * k / n;
        p.z = start.z + (target.z - start.z) * k / n;
        auto piece = std::make_unique<QCmdRec>(record);
        piece->start = previous;
        piece->end = p;
        // The feed is lastF times the spindle speed at the end of the piece, held to spindleLimit.
        // The floor of 0.001 on X prevents a division by zero; without a usable lastF the feed
        // stays as it is.
        if (lastF > 0.001) {
            double revolutions = cmdState.spindleSpeed * 1000.0 / (TwoPi * qMax(0.001, p.x));
            if (!diameter)
                revolutions *= 2.0;
            cmdState.setFeedSpeed(qMin(cmdState.spindleLimit, revolutions) * lastF);
            programFeed = cmdState.feed;
        }
        piece->setState(&cmdState);
        // A waiting fly code is kept off the pieces. cmdState still holds it, and appendMotion
        // gives it to the final one.
        piece->state.flyCode = 0;
        applyLatheComp();
        if (cprog)
            appendCProg(piece.release());
        previous = p;
    }
    record->start = previous;
    record->setState(&cmdState);
    record->state.flyCode = 0;
    applyLatheComp();
}
