/*
 * Turns laser records into controller nodes and hands them to sendLine. Switching goes out as a
 * G131 node with a six-byte payload or as an M71/M74 text node; a laser mode goes out as three
 * G130 nodes filled from the frames of LaserModeFrames. Each node takes its number from the
 * caller's counter, which has to run on from call to call. While runCuts() is false the two
 * switching methods send nothing and leave the counter alone.
 */
#include <motion/zelinterpreter.h>

#include <core/laser_cutting_mode_t.h>
#include <core/numeric.h>
#include <core/qcmdrec.h>
#include <core/zelcncbase.h>
#include <motion/cmdnodegtech_t.h>
#include <motion/cmdnodetech_t.h>
#include <motion/lasermodeframes.h>
#include <nc/kprgstate.h>

#include <QDebug>
#include <algorithm>
#include <cstring>

static constexpr int LaserCommandCode = 131;
static constexpr int LaserModeCode = 130;
// The die board's height reference: G-variable 11990 at height 0, falling by 10000 per
// G-variable 11991 units of height.
static constexpr int DieBoardReferenceVariable = 11990;
static constexpr int DieBoardHeightVariable = 11991;

static bool dieBoard()
{
    return zelcnc && zelcnc->laserDieBoard() != 0;
}

// The header of G130 node `flags` (1 to 3) of laser mode nodes: the record's numbers and
// state (0 without a record), the next node number.
static void beginModeNode(cmdNodeGTech_t &node, const QCmdRec *record, int &counter, quint32 flags)
{
    node.header.numNC = record ? record->numNC : 0;
    node.header.srcLine = record ? record->srcLine : 0;
    node.header.nodeNumber = counter++;
    node.header.nodeCode = NodeGTech;
    node.header.prgState = record ? record->state.prgState.get() : nullptr;
    node.header.nodeFlags = flags;
    node.techCode = LaserModeCode;
}

// The third payload byte v carries the command: 10 for 2005, 2074 and a negative G131 value; for
// 2003, 2071 and other G131 values 19 with a die board, else 1. Any other code still sends the
// node, with v at 0. The record must not be null.
void ZelInterpreter::sendLaserCommand(QCmdRec *record, int &counter)
{
    if (!runCuts()) {
        qDebug() << "LASER-SIMULATION???";
        return;
    }
    const bool die = dieBoard();
    quint8 v = 0;
    switch (iround(record->techCode)) {
    case 2005:
    case 2074:
        v = 10;
        break;
    case 2003:
    case 2071:
        qDebug() << "case M71_LASER_COMMAND:" << record->techValue;
        v = die ? 19 : 1;
        break;
    case LaserCommandCode:
        qDebug() << "case G_G131_LASER_COMMAND:" << record->techValue;
        v = record->techValue < 0.0 ? 10 : die ? 19 : 1;
        break;
    default:
        break;
    }
    cmdNodeGTech_t node{};
    fillHeader(node.header, record, counter, NodeGTech);
    ++counter;
    node.header.nodeFlags = 1;
    node.techCode = LaserCommandCode;
    const quint8 data[6] = {100, 0, v, 0, 43, 2};
    std::memcpy(node.data, data, sizeof data);
    node.dataLen = 6;
    sendLine(&node, int(sizeof node));
}

// Handles G131 records only. A value of 0 counts as on and gives M71; only a negative one gives
// M74.
void ZelInterpreter::sendLaserMCommand(QCmdRec *record, int &counter)
{
    if (iround(record->techCode) != LaserCommandCode || !runCuts())
        return;
    cmdNodeTech_t node{};
    fillHeader(node.header, record, counter, NodeTech);
    ++counter;
    node.header.nodeFlags = 0;
    const bool on = record->techValue >= 0.0;
    node.techCode = on ? 2071 : 2074;
    node.setText(on ? "M71" : "M74");
    sendLine(&node, int(sizeof node));
}

void ZelInterpreter::sendLaserMode(QCmdRec *record, int &counter, int mode)
{
    // A negative mode means the record's own value, cut to a whole number (3.9 gives 3), or 0
    // without a record.
    if (mode < 0)
        mode = record ? int(record->techValue) : 0;
    laser_cutting_mode_t fallback;
    laser_cutting_mode_t *m = zelcnc ? zelcnc->getOrCreateLaserMode(mode) : nullptr;
    if (!m)
        m = &fallback;
    // The controller runs these machines with a single full-power cut; the mode keeps it.
    if (!zelcnc || zelcnc->machineType() != 4) {
        // These writes change the object m points to, not a copy, and have to come before build()
        // reads it.
        m->ramp_enabled = false;
        m->pierce_type = 0;
        m->cut.power = 100;
    }
    const bool die = dieBoard();
    int r0 = 0;
    const double scale = zelcnc ? zelcnc->getFVariable(DieBoardHeightVariable) : 0.0;
    if (die && scale != 0.0) {
        // Reference 50000, scale 2 and height 3 give 50000 - 15000 = 35000. A scale of 0 cannot
        // divide and takes the other branch.
        r0 = iround(zelcnc->getFVariable(DieBoardReferenceVariable) -
                    10000.0 * m->cut.height / scale);
        qDebug() << "lm->cut.height:" << m->cut.height << " REF==" << r0;
    } else {
        if (die)
            qWarning() << "Laser die board: no height scale (G-variable" << DieBoardHeightVariable
                       << "is 0); the calibration gives the cut reference";
        r0 = LaserModeFrames::calibratedReference(zelcnc, m->cut.height);
    }
    const LaserModeFrames::Frames frames = LaserModeFrames::build(zelcnc, *m, mode, r0);
    for (int i = 0; i < 3; ++i) {
        cmdNodeGTech_t node{};
        beginModeNode(node, record, counter, quint32(i + 1));
        const QByteArray &frame = frames[size_t(i)];
        const int length =
            std::min(int(frame.size()) - LaserModeFrames::HeaderBytes, cmdNodeGTech_t::DataSize);
        // Only the payload after the frame's header is copied, cut off at DataSize so that it fits
        // the node.
        std::memcpy(node.data, frame.constData() + LaserModeFrames::HeaderBytes, size_t(length));
        node.dataLen = quint8(length);
        sendLine(&node, int(sizeof node));
    }
}
