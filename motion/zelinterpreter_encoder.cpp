/*
 * Encodes command records as nodes for the motion board and appends them to ToCompiler.
 * prepare4core is the way in: it brings the modal state up to date, then hands the record to the
 * encoder for its code. The encoders share corePoint, the position the nodes sent so far lead to,
 * along with the speeds, rounding remainders and counters left by earlier records. Records must
 * therefore arrive in the order they are to run, since relative rapids and all lines and arcs
 * build their targets on corePoint.
 */
#include <motion/zelinterpreter.h>

#include <core/numeric.h>
#include <core/qcmdrec.h>
#include <core/zelcncbase.h>
#include <motion/cmd2core_t.h>
#include <motion/cmdnodecomplex_t.h>
#include <motion/cmdnodegtech_t.h>
#include <motion/cmdnodetech_t.h>
#include <motion/ctfifo.h>
#include <motion/motionshared.h>
#include <nc/kprgstate.h>

#include <QDebug>
#include <cmath>
#include <cstring>

// Reads the record without a null check; prepare4core has already returned on null before it calls
// an encoder.
void ZelInterpreter::fillHeader(cmdNodeHeader_t &header, const QCmdRec *record, int nodeNumber,
                                quint16 code)
{
    header.numNC = record->numNC;
    header.srcLine = record->srcLine;
    header.nodeNumber = nodeNumber;
    header.nodeCode = code;
    header.prgState = record->state.prgState.get();
}

static bool configured(int axis)
{
    return zelcnc && zelcnc->isAxisConfigured(axis);
}

// Names the axis types whose displacement encodeMove reduces by whole turns.
static bool wrappedAxis(int axis)
{
    if (!zelcnc)
        return false;
    const int type = zelcnc->axisType(axis);
    return type == 6 || type == 7 || type == 8 || type == 10;
}

static int machineType()
{
    return zelcnc ? zelcnc->machineType() : 0;
}

void ZelInterpreter::send2core(const cmdNodeComplex_t &node, int entries)
{
    Q_UNUSED(entries); // the node's entry mask gives the same count
    ToCompiler.append(cmd2core_t::newMotionNode(node), true);
}

void ZelInterpreter::sendLine(const void *bytes, int length)
{
    ToCompiler.append(cmd2core_t::newRawNode(bytes, length), true);
}

// A G53 rapid runs in machine coordinates: the board leaves the work offset for it and takes
// the program's coordinate system back afterwards.
static void sendWorkOffsetNode(ZelInterpreter *interpreter, const QCmdRec *record, int nodeNumber,
                               int techCode)
{
    cmdNodeGTech_t node{};
    ZelInterpreter::fillHeader(node.header, record, nodeNumber, NodeGTech);
    node.techCode = quint16(techCode);
    interpreter->sendLine(&node, int(sizeof node));
}

// A record with an unknown code gets a warning and no node, though the modal state and lastNumNC
// have already taken it in.
void ZelInterpreter::prepare4core(QCmdRec *record, int &nodeNumber)
{
    if (!record)
        return;
    bool suppress = false;
    // Node number 0 marks the start of a run: the modal state is set up from the first record and
    // the opening line goes out before that record is handled like any other. Machine types 2 and
    // 3 are also told the feed, cut to a whole number.
    if (nodeNumber == 0) {
        initModal(record);
        testModal(record, nodeNumber, suppress);
        const int type = machineType();
        if ((type == 2 || type == 3) && record->isFeedrateSet() && zelcnc)
            zelcnc->sendPLCEvents(int(record->state.feed));
        sendFirstLine(record, nodeNumber);
    }
    updateGstate(record);
    testModal(record, nodeNumber, suppress);
    lastNumNC = record->numNC;

    switch (record->code) {
    case QCmdRec::CodeWait: {
        cmdNodeGTech_t node{};
        fillHeader(node.header, record, nodeNumber, NodeWait71);
        sendLine(&node, int(sizeof node));
        return;
    }
    case QCmdRec::CodeRapid:
        encodeRapid(record, nodeNumber);
        return;
    case QCmdRec::CodeLine:
    case QCmdRec::CodeArc:
        encodeMove(record, nodeNumber);
        return;
    case QCmdRec::CodeTechnology:
        encodeTechnology(record, nodeNumber);
        return;
    case QCmdRec::CodeGCode:
        encodeModal(record, nodeNumber, suppress);
        return;
    default:
        qWarning() << "Transform2Core: Unknown code(" << record->code
                   << ") in line:" << record->srcLine << "(Unsupported)";
        return;
    }
}

// Encodes a rapid, with absolute targets or as increments rounded to whole steps. In machine
// coordinates the node is enclosed by two work offset nodes.
void ZelInterpreter::encodeRapid(QCmdRec *record, int &nodeNumber)
{
    // An axis needs to be both configured and named in the record. Without zelcnc the mask is 0,
    // which is why the entry loop below can use zelcnc without a check.
    const int mask = (zelcnc ? zelcnc->configuredAxes() : 0) & record->axisMask & 0xff;
    const bool machine = record->state.machineCoords;
    const bool absolute = record->state.absolute;
    KPrgState *state = record->state.prgState.get();
    if (mask && machine) {
        // Remembered so that the node after the rapid can bring the same coordinate system back; 1
        // is taken when there is no program state.
        savedWorkOffset = state ? state->coordSystem : 1;
        sendWorkOffsetNode(this, record, nodeNumber, 53);
        relativeRapidCount = 0;
    }
    // corePoint moves to the new position first, since the entry loop takes its absolute targets
    // from it. A relative record carries its increments in the centre field.
    for (int i = 0; i < 8; ++i) {
        if (!(mask & (1 << i)))
            continue;
        corePoint.set(i, absolute ? record->end.get(i) : corePoint.get(i) + record->center.get(i));
    }
    if (absolute)
        relativeRapidCount = 0;
    else
        ++relativeRapidCount;

    cmdNodeComplex_t node{};
    fillHeader(node.header, record, nodeNumber, NodeRapid);
    // Going through qint32 lets a negative techValue keep its bit pattern; converting a negative
    // double straight to an unsigned type is undefined.
    quint32 flags = quint32(qint32(record->techValue));
    if (machine)
        flags |= RapidMachineCoords;
    if (absolute)
        flags |= RapidAbsolute;

    ZelXPoint speeds;
    // The ratio scales the rapid acceleration of each axis, so it is kept at 0.01 or more to stop
    // a tiny or negative value from reaching the node.
    double ratio = zelcnc ? zelcnc->fillRapidSpeed(record, speeds) : 1.0;
    if (ratio < 0.01) {
        qWarning() << "Strange G0 Acceleration ratio:" << ratio;
        ratio = 0.01;
    }
    // Relative rapids are counted until an absolute one or a machine coordinate one resets the
    // count. The first 63 go out as increments; the 64th is sent with absolute targets, which ties
    // the board to corePoint again, and the count restarts.
    const bool forceAbsolute = !absolute && relativeRapidCount > 63;
    ZelXPoint currentOffset = (machine && state) ? state->getCurrentOffset() : ZelXPoint();
    const int tool = state ? state->toolNumber : 0;
    int entries = 0;
    for (int i = 0; i < 8; ++i) {
        if (!(mask & (1 << i)))
            continue;
        PLpointSingle_t entry{};
        entry.accel = zelcnc->rapid_acceleration(i) * ratio;
        entry.startSpeed = entry.endSpeed = speeds.get(i);
        if (absolute) {
            // The target is taken while corePoint still holds machine coordinates; then the
            // offsets are removed to return it to program coordinates. With end 100, work offset
            // 30 and tool offsets 5 and 1, the target is 100 and corePoint becomes 64.
            entry.target = corePoint.get(i);
            if (machine)
                corePoint.set(i, corePoint.get(i) -
                                     (currentOffset.get(i) + zelcnc->toolOffset(tool, i, 0) +
                                      zelcnc->toolOffsetPlus(tool, i)));
        } else if (forceAbsolute) {
            entry.target = corePoint.get(i);
            flags |= RapidAbsolute;
        } else {
            // Increments are rounded to whole steps and the rest is carried over. At 100 steps per
            // unit, 0.126 is sent as 0.13 and leaves -0.004; the next 0.126 then counts as 0.122,
            // is sent as 0.12 and leaves 0.002. Without a step size the increment goes out
            // unrounded.
            const double k = stepsPerUnit(i);
            const double q = stepRemainder[i] + record->center.get(i);
            entry.target = k > 0.0 ? std::round(q * k) / k : q;
            stepRemainder[i] = q - entry.target;
        }
        node.setEntry(i, entry);
        ++entries;
    }
    node.header.nodeFlags = flags;
    rapidEnd = corePoint;
    rapidEndDelta = ZelXPoint();
    if (relativeRapidCount > 63) {
        qWarning() << "FORCE-ABSOLUTE::cnode.Parameter|=0x1000;";
        relativeRapidCount = 0;
    }
    // The leading work offset node also needs a mask, so returning here does not leave the board
    // in machine coordinates.
    if (!mask) {
        qWarning() << "MASK==0: G0 is not sent!!!!";
        return;
    }
    send2core(node, entries);
    // Turns the saved system into its code: 1 gives 54, 6 gives 59, and 7 gives 591.
    if (machine)
        sendWorkOffsetNode(this, record, nodeNumber,
                           savedWorkOffset <= 6 ? savedWorkOffset + 53 : savedWorkOffset + 584);
}

// Encodes a line or arc whose speeds are already planned. Each axis gets a target and its two
// speeds, and the node gets one common time.
void ZelInterpreter::encodeMove(QCmdRec *record, int &nodeNumber)
{
    cmdNodeComplex_t node{};
    fillHeader(node.header, record, nodeNumber, NodeLine);
    double arcTime = 0.0;
    if (record->code == QCmdRec::CodeArc) {
        node.header.nodeFlags = quint32(record->arcDir);
        // Time is length over mean speed: a length of 10 with speeds 4 and 6 takes 2. An arc with
        // no speed, or one shorter than 0.001 in time, is changed into a line in the record
        // itself, so the rest of the method treats it as one.
        const double v = record->startSpeeds[0] + record->endSpeeds[0];
        arcTime = v != 0.0 ? std::fabs(2.0 * record->getArcLength() / v) : 0.0;
        if (arcTime < 0.001) {
            record->code = QCmdRec::CodeLine;
        } else {
            node.header.nodeCode = NodeArc;
            // Both axes of the plane need an entry even if the program names only one. The masks
            // stand for axes 0 and 1, 0 and 2, or 1 and 2, and a plane above 2 is treated as 2.
            if (!record->state.machineCoords) {
                static const quint16 planeAxes[3] = {0x3, 0x5, 0x6};
                record->axisMask |= planeAxes[record->state.plane > 2 ? 2 : record->state.plane];
            }
        }
    }
    const bool arc = record->code == QCmdRec::CodeArc;

    // Any on-the-fly output is requested before the move node is queued. Codes 14, 15, 50 and 51
    // also need variable 5702 set and 5528 at zero.
    const int fly = record->state.flyCode;
    switch (fly) {
    case 0:
        break;
    case 14:
    case 15:
    case 50:
    case 51:
        if (zelcnc && zelcnc->getFVariable(5702) != 0.0 && zelcnc->getFVariable(5528) == 0.0)
            sendOnTheFly(record, nodeNumber);
        break;
    case 64:
    case 65:
    case 164:
    case 165:
    case 1100:
    case 1101:
        sendOnTheFly(record, nodeNumber);
        break;
    default:
        qDebug() << "###ERROR: Unknown ON-THE-FLY CODE:" << fly;
        break;
    }

    // Without a configured acceleration the splitter plans every piece at its feed and lets
    // the speed jump at the junctions; the node starts at that planned speed rather than where
    // the last one ended, or a line between two stops would have no time and never move.
    if (zelcnc && !(zelcnc->cmdAcceleration(record) > 0.0))
        speedMemory[8] = record->startSpeeds[0];
    record->fillSpeed_x(speedMemory, speedMemory[8]);
    // An arc that was changed into a line above can also take this path. The node flags then carry
    // the rounded techValue.
    if (!arc && record->param2 == 20) {
        node.header.nodeCode = NodeRasterLine;
        node.header.nodeFlags = quint32(iround(record->techValue));
    }

    const bool flat = zelcnc && zelcnc->cutting2dMode();
    const int configuredMask = zelcnc ? zelcnc->configuredAxes() & 0xff : 0;
    const int type = machineType();
    // A check that only warns: the record should start where the nodes so far have led. Only
    // configured axes already in movedAxes are compared, and this record's own axes join after the
    // check, so an axis is not judged on the move that first adds it. Axis 2 is left out in 2D
    // cutting.
    if (type != 2 && type != 3 && type != 4) {
        double sum = 0.0;
        ZelXPoint delta;
        for (int i = 0; i < 8; ++i) {
            delta.set(i, corePoint.get(i) - record->start.get(i));
            if ((movedAxes & configuredMask & (1 << i)) && !(flat && i == 2))
                sum += std::fabs(delta.get(i));
        }
        if (sum > 0.01) {
            qWarning() << "ERR: 4core/CURPOINT=" << corePoint.get(0) << corePoint.get(1)
                       << corePoint.get(2);
            qWarning() << "START:" << record->start.get(0) << record->start.get(1)
                       << record->start.get(2);
            qWarning() << "END  :" << record->end.get(0) << record->end.get(1)
                       << record->end.get(2);
            qWarning() << "DELTA:" << sum << "MASK" << movedAxes << record->axisMask;
            if (record->state.radiusComp && zelcnc)
                qWarning() << "G41-G42" << zelcnc->toolRadius0();
            qWarning().noquote() << QString::asprintf(
                "DELTA$$$$=(%f,%f,%f,%f,%f,%f) in line (%d)", delta.get(0), delta.get(1),
                delta.get(2), delta.get(3), delta.get(4), delta.get(5), record->srcLine + 1);
        }
    }
    movedAxes |= record->axisMask & configuredMask;

    // Collects one time per moving axis; all of them should agree, because the axes start and stop
    // together.
    QVector<double> times;
    int entries = 0;
    const bool checkAcceleration = !zelcnc || zelcnc->getIVariable(5701) != 5;
    for (int i = 0; i < 8; ++i) {
        double d = record->end.get(i) - record->start.get(i);
        const bool inMask = record->axisMask & (1 << i);
        bool entry = false;
        // In 2D cutting a line gets no entry for axis 2, while an arc that names it gets one
        // without displacement.
        if (i == 2 && flat) {
            if (std::fabs(d) > 0.0001)
                qDebug() << "2D-CUT:::" << record->code << record->start.get(2)
                         << record->end.get(2) << corePoint.get(2) << d;
            if (arc && inMask) {
                entry = true;
                d = 0.0;
            }
        } else if (configured(i)) {
            // A whole turn has no displacement between its ends, so an arc takes its axes from the
            // mask. A line takes every configured axis that really moves, whatever the mask says.
            entry = arc ? inMask : std::fabs(d) > 1e-9;
        } else if (i == 2 && arc && inMask) {
            entry = true;
            d = 0.0;
        }
        if (!entry)
            continue;
        // Drops surplus turns: a displacement of 7 becomes about 0.717, while exactly one turn
        // stays as it is.
        if (wrappedAxis(i)) {
            while (d > TwoPi)
                d -= TwoPi;
            while (d < -TwoPi)
                d += TwoPi;
        }
        // Adds the displacement rather than copying the record's end, so that dropped turns and a
        // suppressed axis 2 do not enter the target.
        corePoint.set(i, corePoint.get(i) + (d));
        PLpointSingle_t point{};
        point.target = corePoint.get(i);
        point.startSpeed = record->startSpeeds[i];
        point.endSpeed = record->endSpeeds[i];
        node.setEntry(i, point);
        ++entries;
        const double v = point.startSpeed + point.endSpeed;
        if ((!arc || (i == 2 && record->state.plane == 0)) && v != 0.0) {
            const double t = std::fabs(2.0 * d / v);
            times.append(t);
            // Compares the acceleration implied by the speeds with the axis limit and only warns.
            // Over a distance of 10, speeds 2 and 8 give t = 2 and an acceleration of 3, which is
            // reported when the limit is below 1.5. Setting variable 5701 to 5 turns the check
            // off.
            if (!arc && checkAcceleration && std::fabs(d) > 5e-8 && t > 0.0) {
                const double a = (point.endSpeed - point.startSpeed) / t;
                const double limit = zelcnc ? zelcnc->acceleration(i) : 0.0;
                if (a > 2.0 * limit || a < -2.0 * limit)
                    qWarning() << (a > 0 ? "LN-ACC-ERROR:" : "LN-DCC-ERROR:") << record->srcLine
                               << i << record->start.get(i) << record->end.get(i) << a << limit
                               << "S0/S1:" << point.startSpeed << point.endSpeed << "  p:" << d
                               << "t=" << t;
            }
        }
    }
    for (int i = 0; i < 8; ++i)
        lastEndSpeeds[i] = record->endSpeeds[i];
    lastNodeCode = record->code;

    if (arc) {
        // Entries 8 to 10 hold the centre, moved by the same offset that lies between corePoint
        // and the record's end. With corePoint 110, end 10 and centre 5, the centre goes out as
        // 105. This happens after the axis loop because corePoint must already be at the arc's
        // end.
        for (int i = 0; i < 3; ++i) {
            PLpointSingle_t centre{};
            centre.target = corePoint.get(i) - (record->end.get(i) - record->center.get(i));
            node.setEntry(8 + i, centre);
            ++entries;
        }
        // The arc's own time replaces whatever the axis loop collected.
        times = {arcTime};
    }
    // Reached only by a line in which no axis both moved and had a speed. It is not sent, and the
    // node count is taken back by one so that the numbering has no gap.
    if (times.isEmpty()) {
        qDebug() << ":line-NO TIME: " << nodeNumber << record->srcLine;
        qDebug() << "MOVE:" << record->code << record->axisMask;
        qDebug() << "START:" << record->start.get(0) << record->start.get(1)
                 << record->start.get(2);
        qDebug() << "END:" << record->end.get(0) << record->end.get(1) << record->end.get(2);
        --nodeNumber;
        return;
    }
    // The first axis sets the time for the node; others that differ by more than 0.00001 are
    // reported but do not stop it.
    for (double t : times)
        if (std::fabs(t - times.first()) > 1e-5)
            qWarning() << "LINE: TIME CALCULATION ERROR! " << times.first() << t;
    node.header.moveTime = times.first();
    double length = 0.0;
    for (int i = 0; i < NUM_AXES_XPOINT; ++i)
        length += std::fabs(record->end.get(i) - record->start.get(i));
    if (!arc && length < 1e-6)
        qDebug() << ":line-LENGTH<1e-6!!" << record->srcLine;
    send2core(node, entries);
}
