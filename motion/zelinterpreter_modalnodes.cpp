/*
 * Turns G and M records of the program into nodes and hands them to sendLine. encodeModal chooses
 * the payload by technology code, while the other senders add nodes for changed modal values, tool
 * length, program start and program end. In G10 nodes the bits of nodeFlags tell which integers
 * putInts has packed, lowest bit first. testModal compares the program state with modalSnapshot
 * and reports through suppress that a tool-length change has gone out, so that encodeModal need
 * not send it again. corePoint is shifted along with work and tool offsets.
 */
#include <motion/zelinterpreter.h>

#include <core/numeric.h>
#include <core/qcmdrec.h>
#include <core/zelcncbase.h>
#include <motion/cmdnodegtech_t.h>
#include <motion/cmdnodetech_t.h>
#include <motion/motionshared.h>
#include <nc/kprgstate.h>

#include <QDebug>
#include <QString>
#include <cmath>
#include <cstring>

// Packs the values as 32-bit integers and sets dataLen in bytes, so three values give 12. Values
// beyond DataSize / 4 are dropped without notice: check a longer payload against that size.
static void putInts(cmdNodeGTech_t &node, const QVector<qint32> &values)
{
    const int n = std::min(int(values.size()), cmdNodeGTech_t::DataSize / 4);
    std::memcpy(node.data, values.constData(), size_t(n) * 4);
    node.dataLen = quint8(n * 4);
}

// On such a lathe X offsets count as diameters, and callers halve them before sending. Without a
// core object the answer is false.
static bool latheDiameter()
{
    return zelcnc && zelcnc->machineType() == 1 && zelcnc->latheXDiameter();
}

// The tool-length mode of a program state: 44, 49, or 43 for anything else.
static int lengthMode(const KPrgState *state)
{
    const int code = state ? state->lengthCompCode : 43;
    return (code == 44 || code == 49) ? code : 43;
}

// The offset of tool t on axis 0, 1 or 2 as the board takes it: the table's length plus the
// additional offset.
static double toolAxis(int t, int axis)
{
    if (!zelcnc)
        return 0.0;
    const double base = axis == 0   ? zelcnc->toolLengthX0(t)
                        : axis == 1 ? zelcnc->toolLengthY0(t)
                                    : zelcnc->toolLengthZ0(t);
    return base + zelcnc->toolOffsetPlus(t, axis);
}

// Leaving the switch by break sends the node at the bottom. A return means that nothing is to be
// sent, or that the branch has sent its own nodes. A new code needs a case here, since the default
// only logs it.
void ZelInterpreter::encodeModal(QCmdRec *record, int &nodeNumber, bool suppress)
{
    cmdNodeGTech_t node{};
    fillHeader(node.header, record, nodeNumber, NodeGTech);
    node.header.nodeFlags = record->axisMask;
    const int k = iround(record->techCode);
    node.techCode = quint16(k);
    switch (k) {
    case 4:
        node.header.nodeFlags = quint32(iround(record->techValue));
        break;
    case 10:
        fillG10Data(record, node);
        break;
    case 17:
    case 18:
    case 19:
        node.header.nodeFlags = quint32(qint32(record->techValue));
        if (zelcnc && zelcnc->planeNodesSuppressed())
            return;
        break;
    case 20:
    case 21:
    case 40:
    case 53:
        return;
    case 33:
        prepareG33(record, node);
        break;
    case 43:
    case 44:
    case 49:
        // The mode is recorded even when suppressed, because suppress holds back only the nodes.
        toolLengthMode = k;
        if (!suppress)
            sendG49_ToolLengthCommand(record, nodeNumber, k);
        return;
    case 54:
    case 55:
    case 56:
    case 57:
    case 58:
    case 59:
    case 591:
    case 592:
    case 593:
        // corePoint becomes relative to the chosen system: an offset of 100 turns 150 into 50.
        // Without a program state the node still goes out, but corePoint stays as it was.
        if (KPrgState *state = record->state.prgState.get()) {
            const ZelXPoint offset = state->getSystemOffset();
            for (int i = 0; i < NUM_AXES_XPOINT; ++i)
                corePoint.set(i, corePoint.get(i) - (offset.get(i)));
        }
        break;
    case 74:
    // False means that the payload was refused: no node may go out, and m_payloadRefused makes
    // encodeFirst abort the run.
    case 84:
        if (!fillTapping(record, node))
            return;
        break;
    case 76:
        if (!fillThreading(record, node))
            return;
        sendLine(&node, int(sizeof node));
        qDebug() << 48 << ">>G76 (zelcnc->firmwareVersion())"
                 << (zelcnc ? zelcnc->firmwareVersion() : 0.0) << "x=" << record->start.get(0)
                 << QString::number(quint16(record->param2), 16);
        return;
    case 96:
        fillConstantSurfaceSpeed(record, node);
        break;
    case 97:
        fillSpindleSpeed(record, node);
        sendLine(&node, int(sizeof node));
        qWarning() << "G97:::" << k << node.header.nodeFlags;
        return;
    case 289:
        fillG289(record, node);
        break;
    case 130:
        sendLaserMode(record, nodeNumber, -1);
        return;
    case 131:
        if (dieBoardLaser())
            sendLaserMCommand(record, nodeNumber);
        sendLaserCommand(record, nodeNumber);
        return;
    case 281:
    case 282:
    case 283:
    case 284:
    case 301:
    case 888:
        break;
    default:
        qDebug() << "prepare_4core(): CGTech: unknown techCode=" << k;
        return;
    }
    sendLine(&node, int(sizeof node));
}

// Fills a G10 node from L (param1), P (param2) and the value, and applies the change to corePoint.
// For a tool change it also overwrites record->center, which the payload loop reads afterwards, so
// that step must stay ahead of the loop.
void ZelInterpreter::fillG10Data(QCmdRec *record, cmdNodeGTech_t &node)
{
    const int L = record->param1;
    const int P = record->param2;
    const double V = record->paramValue;
    quint32 flags = record->axisMask;
    if (!record->state.absolute)
        flags |= G10Incremental;
    node.header.nodeFlags = flags;
    KPrgState *state = record->state.prgState.get();
    const bool lathe = zelcnc && zelcnc->machineType() == 1;

    if (L == 70) {
        if (P == 1)
            for (int i = 0; i < 8; ++i)
                if (record->axisMask & (1 << i))
                    corePoint.set(i, record->center.get(i));
        if (zelcnc)
            zelcnc->setWorkOffsetReportCounter(1);
    }
    const bool setTool = (L == 80 || L == 81) && P == 5400;
    if (setTool && zelcnc) {
        const int t = state ? state->toolNumber : 0;
        const int t0 = state ? state->prevToolNumber : 0;
        const int mode = lengthMode(state);
        // corePoint moves by the difference between the new and the previous tool: offsets of 12
        // and 10 lower it by 2. Axis 2 follows only in mode 43, as the centre built below has a Z
        // of 0 in the other modes.
        for (int axis : {0, 1, 5, 2}) {
            if (axis == 2 && mode != 43)
                continue;
            corePoint.set(axis, corePoint.get(axis) - (zelcnc->toolOffset(t, axis, 0) -
                                                       zelcnc->toolOffset(t0, axis, 0)));
        }
        ZelXPoint centre;
        centre.set(0, toolAxis(t, 0));
        if (latheDiameter())
            centre.set(0, centre.get(0) / (2.0));
        centre.set(1, toolAxis(t, 1));
        centre.set(2, mode == 43 ? toolAxis(t, 2) : 0.0);
        record->center = centre;
    }

    QVector<qint32> values;
    qint32 previous = 0;
    // Each set mask bit yields one integer: 0x701 gives the steps of axis 0, then L, P and the
    // value. Bits 12 to 15 are logged and repeat the previous value, which keeps the count in step
    // with the mask.
    for (int k = 0; k < 16; ++k) {
        if (!(record->axisMask & (1 << k)))
            continue;
        qint32 value = previous;
        if (k < 8) {
            if (lathe && setTool) {
                double plus = zelcnc->toolOffsetPlus(iround(V), k);
                if (k == 0 && latheDiameter())
                    plus /= 2.0;
                value = iround(stepsPerUnit(k) * (plus + record->center.get(k)));
                qDebug() << "LATHE===TOOL4TUNE" << k << value;
            } else {
                value = iround(stepsPerUnit(k) * record->center.get(k));
            }
        } else if (k == 8) {
            value = L;
        } else if (k == 9) {
            value = P;
        } else if (k == 10) {
            // For these P numbers V is sent as a rounded integer. With any other P under L 80 the
            // slot carries the result of appendG10L80Data instead of V itself.
            if (L == 80 && (P == 5400 || P == 5409 || P == 5521 || P == 5525)) {
                value = iround(V);
                if (P == 5400)
                    qWarning() << "G10L80P5400 <<< SET TOOL:" << value;
            } else if (L == 80) {
                value = zelcnc ? zelcnc->appendG10L80Data(V) : 0;
            } else if (L == 81) {
                value = iround(V);
            } else {
                value = zelcnc ? zelcnc->appendG10L80Data(V) : 0;
            }
        } else if (k == 11) {
            value = iround(record->center.get(3));
        } else {
            qWarning() << "prepare_4core(): CGTech: unknown mask bit=" << k
                       << " techCode=" << record->techCode << "line" << record->srcLine;
        }
        values.append(value);
        previous = value;
    }
    putInts(node, values);
}

// Sends nodes for the modal groups that differ from the snapshot. A move that starts at speed is
// passed over with the snapshot untouched, so the change stays pending until a record that starts
// from rest or is no move.
void ZelInterpreter::testModal(QCmdRec *record, int &counter, bool &suppress)
{
    if (!record)
        return;
    const bool move = record->code == QCmdRec::CodeLine || record->code == QCmdRec::CodeArc;
    if (move && record->startSpeeds[0] > 1e-6)
        return;
    KPrgState *state = record->state.prgState.get();
    if (!state)
        return;
    // The snapshot holds groups 1, 2, 3, 5, 6, 7, 8, 10, 12 in this order.
    static const int groups[9] = {1, 2, 3, 5, 6, 7, 8, 10, 12};
    for (int i = 0; i < 9; ++i) {
        const int g = groups[i];
        const double value = state->modal[g];
        if (std::fabs(value - modalSnapshot[i]) <= 1e-6)
            continue;
        if (g == 6) {
            const int units = iround(value);
            if (units != 20 && units != 21)
                continue;
        }
        // The offsets must change together with this group, so the whole tool-length sequence goes
        // out; it contains the G10 node for group 8 as well.
        if (g == 8) {
            qDebug() << "Modal_Changed() 43-49" << modalSnapshot[i] << "CMD:" << value << "n_line"
                     << counter;
            modalSnapshot[i] = value;
            sendG49_ToolLengthCommand(record, counter, iround(value));
            suppress = true;
            continue;
        }
        modalSnapshot[i] = value;
        sendModalG10(record, g, value, counter);
    }
}

void ZelInterpreter::sendModalG10(QCmdRec *record, int group, double value, int &counter)
{
    cmdNodeGTech_t node{};
    fillHeader(node.header, record, counter, NodeGTech);
    // Bits 8 to 10 announce L, P and the value, as in fillG10Data. P is 4000 plus the group, so
    // group 8 gives 4008.
    node.header.nodeFlags = 0x700;
    node.techCode = 10;
    putInts(node, {80, 4000 + group, zelcnc ? zelcnc->appendG10L80Data(value) : 0});
    sendLine(&node, int(sizeof node));
    ++counter;
}

// Sends four nodes in order: the length offsets, the modal value of group 8, the tool setting and
// a code 4 node, raising counter after each. The offsets follow the mode in the program state; g
// only supplies the modal value, and below 1 the record's own code replaces it.
void ZelInterpreter::sendG49_ToolLengthCommand(QCmdRec *record, int &counter, int g)
{
    KPrgState *state = record->state.prgState.get();
    const int t = state ? state->toolNumber : 0;
    if (t > 99)
        qWarning() << "Wrong Tool Number=" << t << " in a program line";
    const int mode = lengthMode(state);
    const double k0 = stepsPerUnit(0), k1 = stepsPerUnit(1), k2 = stepsPerUnit(2);
    double z = toolAxis(t, 2);
    // A length of 50 is sent as 50 in mode 43, -50 in mode 44 and 0 in mode 49. The node's code is
    // 43 in all three cases, so the mode shows only in this value.
    z = mode == 44 ? -z : mode == 49 ? 0.0 : z;

    // Node 1 is a G-technology node, whatever the record: the compiler takes its code for the
    // block kind, and a rapid or line code would make an empty move of it.
    cmdNodeGTech_t length{};
    fillHeader(length.header, record, counter, NodeGTech);
    length.header.nodeFlags = quint32(7 + (iround(record->techValue) << 16));
    length.techCode = 43;
    putInts(length,
            {iround(k0 * toolAxis(t, 0)), iround(k1 * toolAxis(t, 1)), iround(k2 * z)});
    sendLine(&length, int(sizeof length));
    ++counter;

    sendModalG10(record, 8, g < 1 ? record->techCode : double(g), counter);

    double x = toolAxis(t, 0);
    if (latheDiameter())
        x /= 2.0;
    double setZ = 0.0;
    if (mode == 43) {
        setZ = toolAxis(t, 2);
        qDebug() << "prepare4core::G43::Tool Length applied!!!" << setZ;
    } else if (mode == 44) {
        qDebug() << "prepare4core::G44::Positive Tool Length ???? Never tried!!!";
    } else {
        qDebug() << "prepare4core::G49::ignore tool Length  z=0";
    }
    cmdNodeGTech_t setTool{};
    fillHeader(setTool.header, record, counter, NodeGTech);
    // Bits 0 to 2 and 8 to 10 stand for the six integers packed below; flags and payload must
    // change together.
    setTool.header.nodeFlags = 0x707;
    setTool.header.entryMask = 0x707;
    setTool.techCode = 10;
    putInts(setTool, {iround(k0 * x), iround(k1 * toolAxis(t, 1)), iround(k2 * setZ),
                      80, 5400, t});
    sendLine(&setTool, int(sizeof setTool));
    ++counter;

    cmdNodeGTech_t dwell{};
    fillHeader(dwell.header, record, counter, NodeGTech);
    dwell.header.nodeFlags = 40;
    dwell.techCode = 4;
    sendLine(&dwell, int(sizeof dwell));
    ++counter;
}

// On a laser set-up the mode is sent first. If the first record lies inside a cut (process code
// 132 to 146) and runCuts allows it, M71 and the laser command follow, so that the run does not
// begin the cut without them.
void ZelInterpreter::sendFirstLine(QCmdRec *record, int &counter)
{
    if (!zelcnc)
        return;
    zelcnc->updateLaserCfg();
    zelcnc->updateCutLineNumber(record->numNC, record->srcLine);
    if (zelcnc->laserDieBoard() != 0 || zelcnc->machineType() == 4) {
        sendLaserMode(record, counter, zelcnc->currentLaserMode());
        const int process = record->state.processCode;
        if (process >= 132 && process <= 146) {
            qDebug() << "The first is LASER ON";
            if (!runCuts()) {
                qDebug() << "The first is NO LASER CUT";
            } else {
                qDebug() << "sendFirstLine:: M71??" << process;
                cmdNodeTech_t m71{};
                fillHeader(m71.header, record, counter, NodeTech);
                m71.techCode = 2071;
                m71.setText("M71");
                sendLine(&m71, int(sizeof m71));
                ++counter;
                sendLaserCommand(record, counter);
            }
        }
    }
    // This node is numbered 0 and leaves counter alone, so the numbers of later nodes do not
    // shift.
    if (zelcnc->getIVariable(5701) == 2) {
        cmdNodeTech_t flm{};
        fillHeader(flm.header, record, 0, NodeTech);
        flm.techCode = 777;
        flm.setText("FLM");
        sendLine(&flm, int(sizeof flm));
    }
}

// With check set, an empty list sends nothing, and neither does a list that ends in M02 or M30
// (codes 2002 and 2030), which would otherwise get a second end node.
void ZelInterpreter::sendM02(bool check)
{
    if (check) {
        if (workList.isEmpty())
            return;
        const QCmdRec *last = workList.last();
        const int code = iround(last->techCode);
        if (last->code == QCmdRec::CodeTechnology && (code == 2002 || code == 2030))
            return;
    }
    cmdNodeGTech_t node{};
    node.setEndOfProgram(lastNumNC, nodeCount);
    sendLine(&node, int(sizeof node));
}

// No record stands behind this node, hence the -1 fields. 0x33F marks bits 0 to 5, 8 and 9: six
// axis values in steps, then L 2 and P n. The incremental flag is always set.
void ZelInterpreter::sendG10L2(int n, const ZelXPoint &point)
{
    cmdNodeGTech_t node{};
    node.header.numNC = -1;
    node.header.srcLine = -1;
    node.header.nodeNumber = -1;
    node.header.nodeCode = NodeGTech;
    node.header.nodeFlags = 0x33F | G10Incremental;
    node.techCode = 10;
    QVector<qint32> values;
    for (int i = 0; i < 6; ++i)
        values.append(iround(stepsPerUnit(i) * point.get(i)));
    values << 2 << n;
    putInts(node, values);
    sendLine(&node, int(sizeof node));
}

// The code is sent as it stands, without the 2000 that sendMcode adds, and the node carries no
// program state.
void ZelInterpreter::sendOnTheFly(QCmdRec *record, int number)
{
    const int fly = record->state.flyCode;
    qWarning() << "SEND-ONTHEFLY:" << record->srcLine << fly;
    cmdNodeTech_t node{};
    fillHeader(node.header, record, number, NodeFlyTech);
    node.header.prgState = nullptr;
    node.header.nodeFlags = quint32(iround(record->techValue));
    node.techCode = quint16(fly);
    node.setText(QString::asprintf("M%d", fly).toLatin1());
    sendLine(&node, int(sizeof node));
}

// M functions are coded as 2000 plus their number: 5 gives code 2005 and the text M05. counter is
// not advanced here; that is left to the caller.
void ZelInterpreter::sendMcode(QCmdRec *record, int &counter, int m, int value)
{
    cmdNodeTech_t node{};
    fillHeader(node.header, record, counter, NodeTech);
    node.header.nodeFlags = quint32(value);
    node.techCode = quint16(2000 + m);
    node.setText(QString::asprintf("M%02d", m).toLatin1());
    sendLine(&node, int(sizeof node));
}

// Flags 5 are bits 0 and 2, for the X and Z values sent. An X correction of 4 on a diameter lathe
// becomes 2, then -2 for code 42; code 40 sends zeros, and other codes keep the sign.
void ZelInterpreter::sendLatheToolCorrection(QCmdRec *record, int number)
{
    cmdNodeGTech_t node{};
    fillHeader(node.header, record, number, NodeGTech);
    node.header.nodeFlags = 5;
    const int code = iround(record->techCode);
    node.techCode = quint16(code);
    KPrgState *state = record->state.prgState.get();
    const int t = state ? state->toolNumber : record->state.tool;
    double cx = zelcnc ? zelcnc->toolCorrection(t, 0) : 0.0;
    double cz = zelcnc ? zelcnc->toolCorrection(t, 2) : 0.0;
    if (latheDiameter())
        cx /= 2.0;
    if (code == 42) {
        cx = -cx;
        cz = -cz;
    } else if (code == 40) {
        cx = cz = 0.0;
    }
    putInts(node, {iround(cx * stepsPerUnit(0)), iround(cz * stepsPerUnit(2))});
    sendLine(&node, int(sizeof node));
}
