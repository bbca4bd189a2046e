#include <motion/zelinterpreter.h>

#include <core/kcalibrationhc.h>
#include <core/laser_cutting_mode_t.h>
#include <core/numeric.h>
#include <core/qcmdrec.h>
#include <core/zelcncbase.h>
#include <motion/cmdnodegtech_t.h>
#include <motion/cmdnodetech_t.h>
#include <motion/nodefields.h>
#include <nc/kprgstate.h>

#include <QDebug>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

static constexpr int LaserCommandCode = 131;
static constexpr int LaserModeCode = 130;
// The die board's height reference: G-variable 11990 at height 0, falling by 10000 per
// G-variable 11991 units of height.
static constexpr int DieBoardReferenceVariable = 11990;
static constexpr int DieBoardHeightVariable = 11991;
static constexpr int LaserPowerScaleVariable = 8295;
static constexpr int LaserValuesVariable = 8551;

static bool dieBoard()
{
    return zelcnc && zelcnc->laserDieBoard() != 0;
}

// Thousandths of a machine unit or second.
static int milli(double v)
{
    return iround(v * 1000.0);
}

static short toShort(int v)
{
    return short(std::clamp(v, int(std::numeric_limits<short>::min()),
                            int(std::numeric_limits<short>::max())));
}

// (b - a) x 2^24 / (sb - sa) toward zero: a ramp slope in 8.24 per speed unit. Two equal speeds
// leave the ramp flat.
static qint32 slope(double a, double b, double sa, double sb)
{
    if (sb == sa)
        return 0;
    const double v = std::trunc((b - a) * 16777216.0 / (sb - sa));
    return qint32(std::clamp(v, double(std::numeric_limits<qint32>::min()),
                             double(std::numeric_limits<qint32>::max())));
}

// Power, frequency, duty and gas of a parameter set, 7 bytes at `at`.
static void putSet(cmdNodeGTech_t &node, int at, const laser_pierce_cfg &set)
{
    putField16(node.data + at, powerTo12bit(set.power));
    putField16(node.data + at + 2, set.freq);
    putField16(node.data + at + 4, percentTo12bit(set.duty));
    node.data[at + 6] = quint8(set.gasType());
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
    if (mode < 0)
        mode = record ? int(record->techValue) : 0;
    laser_cutting_mode_t fallback;
    laser_cutting_mode_t *m = zelcnc ? zelcnc->getOrCreateLaserMode(mode) : nullptr;
    if (!m)
        m = &fallback;
    // The controller runs these machines with a single full-power cut; the mode keeps it.
    if (!zelcnc || zelcnc->machineType() != 4) {
        m->ramp_enabled = false;
        m->pierce_type = 0;
        m->cut.power = 100;
    }
    const bool die = dieBoard();
    const KCalibrationHC *calibration = zelcnc ? &zelcnc->calibrationHC() : nullptr;
    const auto reference = [&](double height) {
        return calibration ? calibration->getHCRef(height) : 0;
    };
    int r0 = 0;
    const double scale = zelcnc ? zelcnc->getFVariable(DieBoardHeightVariable) : 0.0;
    if (die && scale != 0.0) {
        r0 = iround(zelcnc->getFVariable(DieBoardReferenceVariable) -
                    10000.0 * m->cut.height / scale);
        qDebug() << "lm->cut.height:" << m->cut.height << " REF==" << r0;
    } else {
        if (die)
            qWarning() << "Laser die board: no height scale (G-variable" << DieBoardHeightVariable
                       << "is 0); the calibration gives the cut reference";
        r0 = reference(m->cut.height);
    }
    const double H = zelcnc ? zelcnc->laserInitialHeight() : 0.0;
    const int r1 = reference(H);
    qDebug() << "zelcnc->LaserCfg.InitialHeight====" << H;
    qDebug() << "PIERCE0--HEIGHT:" << H << r1;

    cmdNodeGTech_t node1{};
    beginModeNode(node1, record, counter, 1);
    putField24(node1.data + 0, r0);
    putSet(node1, 3, m->cut);
    putField24(node1.data + 10, milli(m->cut.focus));
    putField24(node1.data + 13, milli(m->pierce[1].height));
    putSet(node1, 16, m->pierce[1]);
    putField16(node1.data + 23, m->pierce_type >= 1 ? milli(m->pierce[1].time) : 0);
    putField24(node1.data + 25, milli(m->pierce[1].focus));
    putField24(node1.data + 28, milli(m->pierce[1].end_focus));
    putField24(node1.data + 31, milli(m->pierce[2].height));
    putSet(node1, 34, m->pierce[2]);
    putField16(node1.data + 41, m->pierce_type >= 2 ? milli(m->pierce[2].time) : 0);
    putField24(node1.data + 43, milli(m->pierce[2].focus));
    putField24(node1.data + 46, milli(m->pierce[2].end_focus));
    node1.data[49] = zelcnc && zelcnc->laserRampFlag() ? 1 : 0;
    node1.data[50] = quint8(mode);
    int at = 51;
    if (zelcnc && zelcnc->firmwareVersion() > 16.0) {
        putField32(node1.data + at, r1);
        at += 4;
    } else {
        putField16(node1.data + at, r1);
        at += 2;
    }
    putField24(node1.data + at, milli(H));
    node1.data[at + 3] = 168;
    node1.data[at + 4] = 97;
    node1.dataLen = quint8(at + 5);
    qDebug() << "LASER-PROBING:::" << r1 << 25000 << "k=" << node1.dataLen;
    sendLine(&node1, int(sizeof node1));

    cmdNodeGTech_t node2{};
    beginModeNode(node2, record, counter, 2);
    putField24(node2.data + 0, milli(m->pierce[3].height));
    putSet(node2, 3, m->pierce[3]);
    putField16(node2.data + 10, (m->pierce_type >= 3 || die) ? milli(m->pierce[3].time) : 0);
    putField24(node2.data + 12, milli(m->pierce[3].focus));
    putField24(node2.data + 15, milli(m->pierce[3].end_focus));
    putField16(node2.data + 18, m->on_delay);
    putField16(node2.data + 20, m->off_delay);
    const double T = shortMinimumTime();
    const double kXY = zelcnc ? zelcnc->axisDimension(0) + zelcnc->axisDimension(1) : 0.0;
    const int rampSpeeds[3] = {m->ramp_speed[0], m->ramp_speed[1], m->ramp_speed[2]};
    const int rampDuties[3] = {m->ramp_duty[0], m->ramp_duty[1], m->ramp_duty[2]};
    const int rampPowers[3] = {m->ramp_power[0], m->ramp_power[1], m->ramp_power[2]};
    const double powerScale = zelcnc ? zelcnc->getFVariable(LaserPowerScaleVariable) : 0.0;
    qint64 s[3], u[3], p[3];
    for (int i = 0; i < 3; ++i) {
        s[i] = iround(rampSpeeds[i] * m->speed / 12000.0 * T * kXY * 65536.0);
        u[i] = iround(rampDuties[i] * m->cut.duty * 0.4095);
        // Without a power scale the ramp has no power to follow.
        p[i] = powerScale != 0.0 ? iround(rampPowers[i] * m->cut.power * 40.95 / powerScale) : 0;
        putField32(node2.data + 22 + 4 * i, s[i]);
        putField16(node2.data + 34 + 2 * i, int(u[i]));
        putField16(node2.data + 40 + 2 * i, int(p[i]));
    }
    putField32(node2.data + 46, slope(double(u[0]), double(u[1]), double(s[0]), double(s[1])));
    putField32(node2.data + 50, slope(double(u[1]), double(u[2]), double(s[1]), double(s[2])));
    putField32(node2.data + 54, slope(double(p[0]), double(p[1]), double(s[0]), double(s[1])));
    putField32(node2.data + 58, slope(double(p[1]), double(p[2]), double(s[1]), double(s[2])));
    node2.dataLen = 62;
    sendLine(&node2, int(sizeof node2));

    cmdNodeGTech_t node3{};
    beginModeNode(node3, record, counter, 3);
    putField16(node3.data + 0, pressureTo12bit(m->cut.gas_pressure, m->cut.gas_type));
    putField16(node3.data + 2, pressureTo12bit(m->pierce[1].gas_pressure, m->pierce[1].gas_type));
    putField16(node3.data + 4, pressureTo12bit(m->pierce[2].gas_pressure, m->pierce[2].gas_type));
    putField16(node3.data + 6, pressureTo12bit(m->pierce[3].gas_pressure, m->pierce[3].gas_type));
    const int g = zelcnc ? (zelcnc->getIVariable(LaserValuesVariable + 3) & 0xff) : 0;
    putField16(node3.data + 8,
               powerTo12bit(toShort(zelcnc ? zelcnc->getIVariable(LaserValuesVariable) : 0)));
    putField16(node3.data + 10,
               percentTo12bit(toShort(zelcnc ? zelcnc->getIVariable(LaserValuesVariable + 1) : 0)));
    putField16(node3.data + 12,
               pressureTo12bit(zelcnc ? zelcnc->getFVariable(LaserValuesVariable + 2) : 0.0, g));
    node3.data[14] = quint8(zelcnc ? zelcnc->getLaserGasType(quint8(g)) : 0);
    node3.dataLen = 15;
    sendLine(&node3, int(sizeof node3));
}
