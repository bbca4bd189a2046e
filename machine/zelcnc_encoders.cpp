// The encoder packets of the main board: the encoder status packet 'E' (counts, Z positions,
// positions, error positions and deviations, each block present when its flag bit asks for
// it) and the loop status packet 'D' (per servo slot a loop-running bit and, for each running
// loop, its position error). Hand wheels wired to encoders turn their counts into steps.
#include <machine/machineshared.h>
#include <machine/zelcnc.h>

#include <core/encoders_resolution_list.h>
#include <core/numeric.h>

#include <QDebug>
#include <QtEndian>
#include <cmath>

// Packet bytes in front of the first block: address, letter, flags.
static const int EncoderHeader = 3;
static const int CountsBlock = 18;
static const int ZBlock = 36;
static const int PositionsBlock = 24;
static const int ErrorsBlock = 40;
static const unsigned FlagCounts = 0x01;
static const unsigned FlagCounts2 = 0x02;
static const unsigned FlagZ = 0x0C;
static const unsigned FlagPositions = 0x10;
static const unsigned FlagPositions2 = 0x20;
static const unsigned FlagErrors = 0x40;
// Firmware thresholds, in thousandths: the encoder positions in units from 17.000 on, the
// error block above 17.000, eight channels per loop group above 17.010.
static const int UnitPositionsFirmware = 17000;
static const int ErrorBlockFirmware = 17000;
static const int EightChannelsFirmware = 17010;
// 'D': address, letter and the 16-bit mask in front of the values.
static const int LoopHeader = 4;
static const int ErrorPositions = 16;
static const int EncoderCountVariable = 9000;
static const int EncoderErrorVariable = 9016;
static const int EncoderRawVariable = 9200;
static const int EncoderUnitsVariable = 9216;
static const int EncoderDifferenceVariable = 9232;
static const int ErrorUnitsVariable = 9240;
static const int DeviationCountsVariable = 9264;
static const int ErrorCountsVariable = 9272;
static const int MachinePositionVariable = 5021;
// Wheels with a wheel index above 3 are wired to encoders.
static const int FirstEncoderWheel = 4;
static const int SoftStepSelector = 100;
static const int SpindleSpeedSelector = 102;
static const double WheelCountScale = 0.25;

static int thousandths(double version)
{
    return iround(version * 1000);
}

static quint32 le24(const unsigned char *p)
{
    return quint32(p[0]) | quint32(p[1]) << 8 | quint32(p[2]) << 16;
}

// The bytes of the 'E' blocks that `flags` announce; the error block only where it is read.
static int encoderPacketBytes(unsigned flags, bool errorsTaken)
{
    int n = EncoderHeader;
    if (flags & FlagCounts)
        n += CountsBlock;
    if (flags & FlagCounts2)
        n += CountsBlock;
    if (flags & FlagZ)
        n += ZBlock;
    if (flags & FlagPositions)
        n += PositionsBlock;
    if (flags & FlagPositions2)
        n += PositionsBlock;
    if ((flags & FlagErrors) && errorsTaken)
        n += ErrorsBlock;
    return n;
}

// A division by a scale of 0 is skipped with a debug line: true when `scale` is 0.
static bool noScale(double scale, const char *reader, int encoder, const char *what)
{
    if (scale != 0.0)
        return false;
    qDebug().noquote() << QStringLiteral("ZelCNC::%1: encoder %2 has no pulses per unit, its %3 "
                                         "is not taken")
                              .arg(QLatin1String(reader))
                              .arg(encoder)
                              .arg(QLatin1String(what));
    return true;
}

double ZelCNC::encoderScale(int encoder)
{
    int channel = motorAttached(encoder);
    if (channel < 0)
        channel = encoder;
    if (channel < 0 || channel >= int(motor_matrix.size()))
        return 0.0;
    return pulsesPerUnit(motor_matrix[size_t(channel)] & 0x0F);
}

int ZelCNC::encErrPosition(int n)
{
    if (n < 0 || n >= ErrorPositions)
        return 0;
    return getIVariable(EncoderErrorVariable + n);
}

void ZelCNC::encoderData(const unsigned char *packet, int length)
{
    if (notConfigured())
        return;
    if (!packet || length < EncoderHeader) {
        qDebug() << "ZelCNC::encoderData: packet of" << length << "bytes dropped";
        return;
    }
    const unsigned flags = packet[2];
    const bool errorsTaken = thousandths(firmwareVersion()) > ErrorBlockFirmware;
    const int needed = encoderPacketBytes(flags, errorsTaken);
    if (length < needed) {
        qDebug() << "ZelCNC::encoderData: packet of" << length << "bytes dropped, flags" << flags
                 << "need" << needed;
        return;
    }
    const unsigned char *p = packet + EncoderHeader;
    if (flags & FlagCounts) {
        encoderCounts(p);
        p += CountsBlock;
    }
    if (flags & FlagCounts2) {
        encoderCounts2(p);
        p += CountsBlock;
    }
    if (flags & FlagZ) {
        for (int i = 0; i < 12; ++i)
            encoder_z_positions[size_t(i)] = qint32(le24(p + 3 * i));
        p += ZBlock;
    }
    if (flags & FlagPositions) {
        encoderPositions(p);
        p += PositionsBlock;
    }
    if (flags & FlagPositions2) {
        encoderPositions2(p);
        p += PositionsBlock;
    }
    if ((flags & FlagErrors) && errorsTaken)
        encoderErrors(p);
}

void ZelCNC::encoderCounts(const unsigned char *p)
{
    for (int i = 0; i < 6; ++i) {
        const quint32 count = le24(p + 3 * i);
        if (qint32(count) == encoder_counts[size_t(i)])
            continue;
        encoder_counts[size_t(i)] = qint32(count);
        setVariable(EncoderCountVariable + i, count);
        const quint32 range = 4u * quint32(encoderLineCount(qx5_encoder_resolution[size_t(i)]));
        // Each wheel takes the count as the wheel before it left it.
        quint32 e = count;
        for (ZelPendant &wheel : mpg_wheels) {
            if (wheel.wheel_index < FirstEncoderWheel || wheel.input_a != i)
                continue;
            e = 4u * quint32(iround(e * WheelCountScale));
            if (e >= range)
                e -= range;
            if (wheel.axis_type == SoftStepSelector) {
                const double jogStep = getJogStepSize();
                if (std::fabs(wheel.scale - jogStep) < 0.001) {
                    const double step = qMin(jogStep, 1.0);
                    soft_pendant_wheel.step = step;
                    wheel.step = step;
                }
                soft_pendant_wheel.scale = WheelCountScale;
                soft_pendant_wheel.updateMPG2(e);
                wheel.scale = WheelCountScale;
                wheel.updateMPG(e);
            } else if (wheel.axis_type == SpindleSpeedSelector) {
                wheel.updateMPG(e);
            } else {
                wheel.scale = WheelCountScale;
                wheel.updateMPG(e);
            }
        }
    }
}

void ZelCNC::encoderCounts2(const unsigned char *p)
{
    for (int i = 6; i < 12; ++i) {
        const quint32 count = le24(p + 3 * (i - 6));
        encoder_counts[size_t(i)] = qint32(count);
        for (ZelPendant &wheel : mpg_wheels) {
            if (wheel.wheel_index >= FirstEncoderWheel && wheel.input_a == i)
                wheel.updateMPG(count);
        }
    }
}

void ZelCNC::encoderPositions(const unsigned char *p)
{
    const bool unitPositions = thousandths(firmwareVersion()) >= UnitPositionsFirmware;
    for (int h = 0; h < 6; ++h) {
        const qint32 r = qFromLittleEndian<qint32>(p + 4 * h);
        if (r == encoder_raw_positions[size_t(h)])
            continue;
        encoder_raw_positions[size_t(h)] = r;
        setVariable(EncoderRawVariable + h, r);
        const double ratio = qx5_linear_ratio[size_t(h)];
        double position = 0;
        if (!unitPositions && ratio > 1e-9) {
            position = r * ratio;
        } else {
            const double scale = encoderScale(h);
            if (noScale(scale, "encoderData", h, "position"))
                continue;
            position = r / scale;
        }
        encoder_positions[size_t(h)] = position;
        setVariable(EncoderUnitsVariable + h, position);
        if (!unitPositions && h <= 2)
            setVariable(EncoderDifferenceVariable + h,
                        getFVariable(MachinePositionVariable + h) - position);
    }
}

void ZelCNC::encoderPositions2(const unsigned char *p)
{
    for (int i = 6; i < 12; ++i) {
        const qint32 r = qFromLittleEndian<qint32>(p + 4 * (i - 6));
        encoder_raw_positions[size_t(i)] = r;
        setVariable(EncoderCountVariable + i, r);
        double position = 0;
        if (i <= 7 || motorAttached(i) >= 0) {
            const double scale = encoderScale(i);
            if (noScale(scale, "encoderData", i, "position"))
                continue;
            position = r / scale;
        }
        encoder_positions[size_t(i)] = position;
        setVariable(EncoderRawVariable + i, position);
    }
}

void ZelCNC::encoderErrors(const unsigned char *p)
{
    for (int k = 0; k < 8; ++k) {
        quint32 raw = le24(p + 3 * k);
        // Bit 23 is the sign.
        const qint32 v = (raw & 0x800000u) ? qint32(raw | 0xFF000000u) : qint32(raw);
        setVariable(ErrorCountsVariable + k, v);
        const double scale = encoderScale(k);
        if (noScale(scale, "encoderData", k, "error position"))
            continue;
        const double x = v / scale;
        setVariable(EncoderErrorVariable + k, x);
        error_positions[k] = x;
        setVariable(ErrorUnitsVariable + k, x);
    }
    const unsigned char *deviations = p + 24;
    for (int k = 0; k < 8; ++k) {
        const qint16 d = qFromLittleEndian<qint16>(deviations + 2 * k);
        setVariable(DeviationCountsVariable + k, d);
        const double scale = encoderScale(k);
        if (noScale(scale, "encoderData", k, "deviation"))
            continue;
        error_positions[ErrorPositions + k] = d / scale;
        setVariable(EncoderDifferenceVariable + k, d / scale);
    }
}

void ZelCNC::encoderData2(const unsigned char *packet, int length)
{
    if (!packet || length < LoopHeader) {
        qDebug() << "ZelCNC::encoderData2: packet of" << length << "bytes dropped";
        return;
    }
    const unsigned mask = unsigned(packet[2]) << 8 | packet[3];
    int values = 0;
    for (int i = 0; i < 16; ++i)
        values += (mask >> i) & 1;
    if (length < LoopHeader + 4 * values) {
        qDebug() << "ZelCNC::encoderData2: packet of" << length << "bytes dropped, mask" << mask
                 << "needs" << LoopHeader + 4 * values;
        return;
    }

    const QString board = boardName();
    if (board.startsWith(QLatin1String("000QX010")) ||
        board.startsWith(QLatin1String("000QX007"))) {
        for (int j = 0; j < 6; ++j) {
            const bool fault0 = servo_pids[size_t(j)].pid_enabled && !(mask & (1u << j));
            const bool fault1 = servo_pids[size_t(8 + j)].pid_enabled && !(mask & (1u << (6 + j)));
            setVariable(LoopErrorSlot0 + j, fault0 ? 1 : 0);
            setVariable(LoopErrorSlot1 + j, fault1 ? 1 : 0);
        }
    }

    const int l = thousandths(firmwareVersion()) > EightChannelsFirmware ? 8 : 6;
    const unsigned char *p = packet + LoopHeader;
    for (int i = 0; i < 16; ++i) {
        if (mask & (1u << i)) {
            const qint32 v = qFromBigEndian<qint32>(p);
            p += 4;
            // With six channels per group, bits 12 to 15 name no slot: their values are
            // consumed and ignored.
            if (i >= 2 * l)
                continue;
            const int channel = i < l ? i : i - l;
            const servo_pid_cfg_t &slot = servo_pids[size_t(i < l ? channel : 8 + channel)];
            const int n = slot.pid_enc_channel;
            if (n >= ErrorPositions)
                continue;
            if (v != encErrPosition(n))
                setEncErrPosition(n, v);
            const double scale = pulsesPerUnit(motor_matrix[size_t(channel)] & 0x0F);
            if (!noScale(scale, "encoderData2", n, "error position in units"))
                error_positions[n] = v / scale;
            setVariable(EncoderErrorVariable + n, v);
        } else {
            const int m = (l == 8 || i < 8) ? i : i - 2;
            setEncErrPosition(m, 0);
        }
    }
}

