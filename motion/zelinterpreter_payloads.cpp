/*
 * Fills the data bytes of nodes for tapping, threading, spindle speed and code 289, with each
 * field at a fixed byte offset. Feeds are converted to steps per encoder count or per shortest
 * motion time and scaled to fixed point. encodeModal calls these methods and sends the node
 * afterwards. Tapping and threading may refuse: refusePayload shows the message and sets a flag,
 * the method returns false, and encodeFirst aborts the run.
 */
#include <motion/zelinterpreter.h>

#include <core/encoders_resolution_list.h>
#include <core/kmessage.h>
#include <core/numeric.h>
#include <core/qcmdrec.h>
#include <core/zelcncbase.h>
#include <motion/cmdnodegtech_t.h>
#include <motion/motionshared.h>
#include <motion/nodefields.h>

#include <QDebug>
#include <QString>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

static constexpr double TwoTo24 = 16777216.0;
static constexpr int TappingVariable = 7158;
static constexpr int SpindleOverrideVariable = 7073;

// A double toward zero as a 64-bit number; beyond the range (or NaN) the nearest end, so that a
// wild value stays a defined one.
static qint64 trunc64(double v)
{
    if (std::isnan(v))
        return 0;
    // This limit is the largest double below 2^63; converting 2^63 itself to qint64 would be
    // undefined.
    if (v >= 9.2233720368547748e18)
        return std::numeric_limits<qint64>::max();
    if (v <= -9.2233720368547758e18)
        return std::numeric_limits<qint64>::min();
    return qint64(v);
}

// A pitch above 50 is given in thousandths.
static double pitchOf(const QCmdRec *record)
{
    // 1500 is read as 1.5, while exactly 50 stays 50.
    return record->techValue > 50.0 ? record->techValue / 1000.0 : record->techValue;
}

static int gearBit(const QCmdRec *record)
{
    return record->state.m41State ? 1 : 0;
}

// The run does not stop inside this call: encodeFirst clears the flag before each record and tests
// it after encoding. The caller must therefore return false at once, so that no node is sent.
void ZelInterpreter::refusePayload(QCmdRec *record, const QString &why)
{
    // Cutting the part without its thread would spoil it: the run ends here instead.
    kmessage(tr("Line %1: %2. Program Aborted").arg(record->srcLine + 1).arg(why), 1);
    m_payloadRefused = true;
}

bool ZelInterpreter::fillTapping(QCmdRec *record, cmdNodeGTech_t &node)
{
    const int k = iround(record->techCode);
    const int N = zelcnc ? zelcnc->spindleMaxEncoder() : 0;
    const bool servo = zelcnc && zelcnc->servoSpindle();
    const double Ns = zelcnc ? zelcnc->servoSpindlePulses() : 0.0;
    // N is a divisor further down. The test also comes before the posted variable change, so a
    // refused record leaves that variable alone.
    if ((!servo && N == 0) || (servo && Ns == 0.0)) {
        refusePayload(record, servo ? tr("the servo spindle has no pulses per turn for tapping")
                                    : tr("the spindle encoder has no counts per turn for "
                                         "tapping"));
        return false;
    }
    postRunControl([] {
        if (zelcnc)
            zelcnc->setGVariable(TappingVariable, 1.0);
    });
    const double S = record->state.spindleSpeed;
    const double P = pitchOf(record);
    const double kZ = stepsPerUnit(2);
    const double T = shortMinimumTime();
    const double dz = record->end.get(2) - record->start.get(2);
    const int sgn = dz < 0.0 ? -1 : 1;
    node.header.nodeFlags = quint16(zelcnc ? zelcnc->convertSpindleSpeed(S, gearBit(record)) : 0);

    const int ch = zelcnc ? zelcnc->spindleEncoderChannel() : 0;
    // A channel from 1 to 12 gives four counts per encoder line, so 1024 lines make 4096;
    // otherwise N is used. A channel in that range also implies that zelcnc exists.
    const int C =
        (ch >= 1 && ch <= 12) ? 4 * encoderLineCount(zelcnc->encoderResolutionCode(ch)) : N;
    node.data[0] = quint8(ch);
    putField24(node.data + 1, C);
    const qint32 zEnd = iround(record->end.get(2) * kZ);
    putField32(node.data + 4, zEnd);
    if (servo) {
        // Z steps, then spindle pulses, per time T. With pitch 1.5, speed 600, 1000 steps per unit
        // and T 0.001, Z advances 15 steps; with 4000 pulses per turn the spindle advances 40.
        putField48(node.data + 8, sgn * trunc64(P * S / 60.0 * kZ * T * TwoTo32));
        putField48(node.data + 14, trunc64(S / 60.0 * T * Ns * TwoTo32));
        node.dataLen = 20;
        return true;
    }
    qWarning() << "tapping: zend:" << zEnd << "///" << record->end.get(2) << "*" << kZ;
    qDebug() << "G84::: Param=" << P << "*(dim2step)" << kZ << "/" << N;
    qDebug() << "G84::: *= " << record->end.get(2) << "-" << record->start.get(2) << ">>>" << sgn;
    // Z steps per encoder count: 1000 * 1.5 / 4000 is 0.375 before scaling. The sign follows the Z
    // direction, and code 74 reverses it.
    qint64 v = sgn * trunc64(kZ * P / N * TwoTo32);
    if (k == 74)
        v = -v;
    putField48(node.data + 8, v);
    qDebug() << "G84; size=" << 14 << (v >> 16) << zEnd << "  SpindleSpeed=" << S;
    node.dataLen = 14;
    return true;
}

bool ZelInterpreter::fillThreading(QCmdRec *record, cmdNodeGTech_t &node)
{
    const int N = zelcnc ? zelcnc->spindleMaxEncoder() : 0;
    const bool servo = zelcnc && zelcnc->servoSpindle();
    const double Ns = zelcnc ? zelcnc->servoSpindlePulses() : 0.0;
    const double dx = record->end.get(0) - record->start.get(0);
    const double dz = record->end.get(2) - record->start.get(2);
    // dz is a divisor below and also gives the cutting direction, so a thread without Z travel is
    // refused first.
    if (dz == 0.0) {
        refusePayload(record, tr("the thread has no length along Z"));
        return false;
    }
    if ((!servo && N == 0) || (servo && Ns == 0.0)) {
        refusePayload(record, servo ? tr("the servo spindle has no pulses per turn for "
                                         "threading")
                                    : tr("the spindle encoder has no counts per turn for "
                                         "threading"));
        return false;
    }
    postRunControl([] {
        if (zelcnc)
            zelcnc->setGVariable(TappingVariable, 1.0);
    });
    node.header.nodeFlags = 7;
    const double S = record->state.spindleSpeed;
    const double P = pitchOf(record);
    const double kX = stepsPerUnit(0);
    const double kZ = stepsPerUnit(2);
    const double T = shortMinimumTime();
    const int sgn = dz < 0.0 ? -1 : 1;
    const int ch = zelcnc ? zelcnc->spindleEncoderChannel() : 0;
    node.data[0] = quint8(ch);
    putField24(node.data + 1, N);
    // Bits 1 and 2 of param2 pull the start and the end inward by paramValue. From 0 to -20 with a
    // value of 2, zs is -2 and ze is -18; the full end, -20, is sent as a third position.
    const double zs = (record->param2 & 1) ? record->start.get(2) + sgn * record->paramValue
                                           : record->start.get(2);
    const double ze =
        (record->param2 & 2) ? record->end.get(2) - sgn * record->paramValue : record->end.get(2);
    putField32(node.data + 4, iround(zs * kZ));
    putField32(node.data + 8, iround(ze * kZ));
    putField32(node.data + 12, iround(record->end.get(2) * kZ));
    qDebug() << "G76::SERVO::" << (servo ? "true" : "false");

    // U, R and V are the X advance, the pitch in X steps and the Z advance. W depends on the
    // branch: spindle pulses per T with a servo spindle, an acceleration term scaled by the thread
    // multiplier with an encoder.
    qint64 U, R, V, W;
    if (servo) {
        const double xPerCycle = dx * P * S / 60.0 / dz * kX * T;
        const double pitchPerCycle = P * S / 60.0 * kX * T;
        const double spindlePerCycle = S / 60.0 * T * Ns;
        U = trunc64(xPerCycle * TwoTo32);
        R = trunc64(pitchPerCycle) * qint64(1LL << 32);
        V = sgn * trunc64(kZ * P / Ns * TwoTo32);
        W = trunc64(spindlePerCycle * TwoTo32);
        const double zPerCycle = P * S / 60.0 * kZ * T;
        qDebug() << "G76==Servo==" << S << "dx_io=" << trunc64(pitchPerCycle) << "dx=" << xPerCycle
                 << "dz=" << zPerCycle << "dspindle_bd=" << spindlePerCycle << " ///"
                 << (spindlePerCycle != 0.0 ? zPerCycle / spindlePerCycle : 0.0);
    } else {
        // A pitch of 0 leaves no X advance: dz / P would be endless.
        U = P != 0.0 ? trunc64(dx / (dz / P) * kX / N * TwoTo32) : 0;
        R = trunc64(kX * P / N * TwoTo32);
        V = sgn * trunc64(P * kZ / N * TwoTo32);
        const double aX = zelcnc ? zelcnc->acceleration(0) : 0.0;
        const double aZ = zelcnc ? zelcnc->acceleration(2) : 0.0;
        const double multiplier = zelcnc ? zelcnc->threadAccMultiplier() : 1.0;
        W = trunc64(double(trunc64((aX + aZ) / 2.0 * T * T * kZ * TwoTo32)) * multiplier);
    }
    // Only the two X quantities are halved for diameters; V and W do not concern X.
    if (zelcnc && zelcnc->machineType() == 1 && zelcnc->latheXDiameter()) {
        U /= 2;
        R /= 2;
    }
    if (record->param2 & 0x80)
        R = R < 0 ? -R : R;
    putField48(node.data + 16, U);
    putField48(node.data + 22, R);
    putField48(node.data + 28, V);
    putField48(node.data + 34, W);
    // 3600 units of param1 make one turn: 900 with 4096 counts gives 1024. The product is formed
    // in 64 bits so that it cannot overflow an int.
    putField32(node.data + 40, qint32(qint64(record->param1) * N / 3600));
    node.data[44] = record->state.processCode == 2004 ? 1 : 0;
    node.data[45] = quint8(record->param2);
    node.data[46] = 0x22;
    node.data[47] = 0x33;
    node.dataLen = 48;
    return true;
}

void ZelInterpreter::fillConstantSurfaceSpeed(QCmdRec *record, cmdNodeGTech_t &node)
{
    int a = 1, b = 0;
    const double ratio = zelcnc ? zelcnc->getG96SpindleSpeedRatio(record, a, b) : 0.0;
    node.header.nodeFlags = quint32(iround(ratio));
    const int gear = gearBit(record);
    const int c = zelcnc ? zelcnc->convertSpindleSpeed(record->techValue, gear) : 0;
    qDebug() << "G96  MAX:::x0:" << record->techValue << c << "cmd->state()->lathe_gears" << gear;
    putField16(node.data + 0, c);
    putField16(node.data + 2, 0);
    putField32(node.data + 4, a);
    putField32(node.data + 8, b);
    const int mode = zelcnc ? zelcnc->g96Mode() : 0;
    // Bit 0 flags a Modbus spindle and the mode sits above it: mode 1 with Modbus gives 3. The
    // mask leaves room for modes 0 to 7.
    node.data[12] = quint8(((mode * 2) & 0x0F) | (zelcnc && zelcnc->modbusSpindle() ? 1 : 0));
    putField16(node.data + 13,
               iround(zelcnc ? zelcnc->convertSpindleSpeed2Double(1048576.0, gear) : 0.0));
    node.dataLen = 15;
}

// The speed travels in nodeFlags and the payload stays empty. An override of 50 percent turns 1200
// into 600; without a core object the speed is unchanged.
void ZelInterpreter::fillSpindleSpeed(QCmdRec *record, cmdNodeGTech_t &node)
{
    const double percent = zelcnc ? zelcnc->getFVariable(SpindleOverrideVariable) : 100.0;
    node.header.nodeFlags = quint32(iround(percent / 100.0 * record->state.spindleSpeed));
    node.dataLen = 0;
}

// The lowest axis in the mask supplies the speed and acceleration for the whole node; an empty
// mask falls back to axis 0. From byte 8 on, each masked axis adds a 16-bit centre value, so three
// axes give a length of 14. Axes above 2 are converted from radians to degrees, pi / 2 becoming
// 90.
void ZelInterpreter::fillG289(QCmdRec *record, cmdNodeGTech_t &node)
{
    const int mask = record->axisMask & ((1 << NUM_AXES_XPOINT) - 1);
    int i0 = 0;
    while (mask && !(mask & (1 << i0)))
        ++i0;
    const double T = shortMinimumTime();
    const double k = stepsPerUnit(i0);
    const double speed = zelcnc ? zelcnc->getRapidSpeed(record, i0) : 0.0;
    const double acceleration = zelcnc ? zelcnc->acceleration(i0) : 0.0;
    putField32(node.data + 0, iround(speed * T * k * 65536.0));
    putField32(node.data + 4, iround(acceleration * T * T * k * TwoTo24));
    int at = 8;
    for (int i = 0; i < NUM_AXES_XPOINT; ++i) {
        if (!(mask & (1 << i)))
            continue;
        const double c = record->center.get(i);
        putField16(node.data + at, iround(i <= 2 ? c : c * 180.0 / M_PI));
        at += 2;
    }
    node.dataLen = quint8(at);
}
