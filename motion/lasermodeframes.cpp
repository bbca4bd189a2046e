/*
 * Packs a laser cutting mode into three byte frames for the controller. Frame 1 holds the cut, the
 * first two pierce stages and the initial height, frame 2 the third stage, the delays and the
 * power and duty ramps, frame 3 the gas pressures and manual values. FrameWriter appends fields in
 * call order, so the order and widths of the calls in build are the frame format. Scaled fields
 * pass through bounded, which saturates and logs instead of wrapping, and a missing core object is
 * replaced by zeros.
 */
#include <motion/lasermodeframes.h>

#include <core/kcalibrationhc.h>
#include <core/numeric.h>
#include <core/zelcncbase.h>

#include <QDebug>
#include <algorithm>
#include <cmath>
#include <limits>

// G-variable 8295: the laser's nominal power, the divisor of the ramp powers. 8551 to 8554:
// the manual power, duty, gas pressure and gas type.
static constexpr int LaserPowerScaleVariable = 8295;
static constexpr int ManualPowerVariable = 8551;
static constexpr int ManualDutyVariable = 8552;
static constexpr int ManualPressureVariable = 8553;
static constexpr int ManualGasVariable = 8554;

static constexpr qint64 Min24 = -(qint64(1) << 23);
static constexpr qint64 Max24 = (qint64(1) << 23) - 1;
static constexpr qint64 MaxU16 = 0xFFFF;
static constexpr qint64 Min32 = std::numeric_limits<qint32>::min();
static constexpr qint64 Max32 = std::numeric_limits<qint32>::max();
// The frame 1 end mark the controller checks.
static constexpr int Frame1EndMark = 25000;

// Rounds first and tests the range before the cast, because casting a double that does not fit an
// integer is undefined; infinities end at a bound the same way. A NaN passes both comparisons
// unnoticed, so it is caught ahead of them.
qint64 LaserModeFrames::bounded(double value, qint64 low, qint64 high, const char *field)
{
    if (std::isnan(value)) {
        const qint64 zero = std::clamp(qint64(0), low, high);
        qDebug() << "Laser:" << field << "is not a number, sent as" << zero;
        return zero;
    }
    const double r = std::round(value);
    if (r < double(low) || r > double(high)) {
        const qint64 bound = r < double(low) ? low : high;
        qDebug() << "Laser:" << field << value << "is out of its range, sent as" << bound;
        return bound;
    }
    return qint64(r);
}

int LaserModeFrames::calibratedReference(ZelCNCBase *core, double height)
{
    return core ? core->calibrationHC().getHCRef(height) : 0;
}

namespace
{

// One frame written field after field: the byte 1, the frame number, then the fields.
class FrameWriter
{
public:
    FrameWriter(ZelCNCBase *core, int frame) : m_core(core)
    {
        byte(1);
        byte(frame);
    }
    // The low `width` bytes of `value`, lowest first.
    void put(int width, qint64 value)
    {
        // Negative values go out in two's complement: -2 in three bytes is FE FF FF. Nothing is
        // checked here, so a value too wide loses its high bytes.
        for (int i = 0; i < width; ++i)
            m_bytes.append(char(quint8(quint64(value) >> (8 * i))));
    }
    void byte(int value) { put(1, value); }
    // Unlike unsigned16 this does not saturate; it suits values already in range, or fields meant
    // to keep their low 16 bits.
    void word(qint64 value) { put(2, value); }
    // Thousandths of a length or a time: signed 24 bits, or unsigned 16 bits.
    void milli24(double v, const char *field)
    {
        // The largest length that fits is 8388.607; 9000 would be sent as 8388607 thousandths.
        put(3, LaserModeFrames::bounded(v * 1000.0, Min24, Max24, field));
    }
    void milli16(double v, const char *field)
    {
        put(2, LaserModeFrames::bounded(v * 1000.0, 0, MaxU16, field));
    }
    void signed24(double v, const char *field)
    {
        put(3, LaserModeFrames::bounded(v, Min24, Max24, field));
    }
    void unsigned16(double v, const char *field)
    {
        put(2, LaserModeFrames::bounded(v, 0, MaxU16, field));
    }
    void signed32(double v, const char *field)
    {
        put(4, LaserModeFrames::bounded(v, Min32, Max32, field));
    }
    // The low byte of the gas code of `type`.
    void gas(int type) { byte(m_core ? m_core->getLaserGasType(quint8(type)) : 0); }
    // Power, frequency, duty and gas of a step: 7 bytes.
    void step(const laser_pierce_cfg &s)
    {
        word(powerTo12bit(s.power));
        word(s.freq);
        word(percentTo12bit(s.duty));
        gas(s.gas_type);
    }
    QByteArray bytes() const { return m_bytes; }

private:
    ZelCNCBase *m_core;
    QByteArray m_bytes;
};

short toShort(int v)
{
    // A plain cast would turn 40000 into -25536; clamped it is 32767.
    return short(std::clamp(v, int(std::numeric_limits<short>::min()),
                            int(std::numeric_limits<short>::max())));
}

// (b - a) x 2^24 / (sb - sa) toward zero: a ramp slope in 8.24 per speed unit.
double slope(qint64 a, qint64 b, qint64 sa, qint64 sb)
{
    // From 1000 to 3000 over a speed difference of 65536 the slope is 2000 x 256 = 512000. The
    // speeds must differ, or this divides by zero; build tests that first.
    return std::trunc(double(b - a) * 16777216.0 / double(sb - sa));
}

} // namespace

LaserModeFrames::Frames LaserModeFrames::build(ZelCNCBase *core, laser_cutting_mode_t mode,
                                               int number, int cutReference)
{
    const bool die = core && core->laserDieBoard() != 0;
    const double H = core ? core->laserInitialHeight() : 0.0;
    const int r1 = calibratedReference(core, H);
    qDebug() << "zelcnc->LaserCfg.InitialHeight====" << H;
    qDebug() << "PIERCE0--HEIGHT:" << H << r1;

    FrameWriter f1(core, 1);
    f1.signed24(cutReference, "cut reference");
    f1.step(mode.cut);
    f1.milli24(mode.cut.focus, "cut focus");
    // Entry 0 is unused so that the names share the index k of the pierce stages.
    const char *const heights[] = {nullptr, "pierce 1 height", "pierce 2 height"};
    const char *const times[] = {nullptr, "pierce 1 time", "pierce 2 time"};
    const char *const focuses[] = {nullptr, "pierce 1 focus", "pierce 2 focus"};
    const char *const ends[] = {nullptr, "pierce 1 end focus", "pierce 2 end focus"};
    for (int k = 1; k <= 2; ++k) {
        const laser_pierce_cfg &p = mode.pierce[k];
        f1.milli24(p.height, heights[k]);
        f1.step(p);
        // A stage beyond pierce_type is switched off by its time alone: with pierce_type 1 the
        // second stage is still sent in full, but with time 0.
        f1.milli16(mode.pierce_type >= k ? p.time : 0.0, times[k]);
        f1.milli24(p.focus, focuses[k]);
        f1.milli24(p.end_focus, ends[k]);
    }
    f1.byte(core && core->laserRampFlag() ? 1 : 0);
    f1.byte(number);
    // The width depends on the firmware: without its header, frame 1 has 60 bytes with the signed
    // 4-byte reference and 58 with the 2-byte one. In the short form a negative reference is sent
    // as 0.
    if (core && core->firmwareVersion() > 16.0)
        f1.signed32(r1, "initial reference");
    else
        f1.unsigned16(r1, "initial reference");
    f1.milli24(H, "initial height");
    f1.word(Frame1EndMark);
    qDebug() << "LASER-PROBING:::" << r1 << Frame1EndMark
             << "k=" << f1.bytes().size() - HeaderBytes;

    FrameWriter f2(core, 2);
    const laser_pierce_cfg &p3 = mode.pierce[3];
    f2.milli24(p3.height, "pierce 3 height");
    f2.step(p3);
    // With a die board the third stage keeps its time whatever pierce_type says.
    f2.milli16(mode.pierce_type >= 3 || die ? p3.time : 0.0, "pierce 3 time");
    f2.milli24(p3.focus, "pierce 3 focus");
    f2.milli24(p3.end_focus, "pierce 3 end focus");
    // The delays keep their low 16 bits.
    f2.word(mode.on_delay);
    f2.word(mode.off_delay);
    // Without a core object this is 0, so the ramp speeds are all 0 and both stretches count as
    // flat.
    const double T = core ? core->processingTime() * (core->overspeed2x() ? 2.0 : 1.0) : 0.0;
    const double kXY = core ? core->axisDimension(0) + core->axisDimension(1) : 0.0;
    const double powerScale = core ? core->getFVariable(LaserPowerScaleVariable) : 0.0;
    // Below 0.5 the nominal power rounds to 0: the ramp has no power to follow.
    const bool withPower = powerScale >= 0.5;
    if (!withPower)
        qDebug().nospace() << "Laser mode " << number << ": nominal power (G-variable "
                           << LaserPowerScaleVariable << ") " << powerScale
                           << " below 0.5, ramp powers 0";
    const int divisor = withPower ? iround(powerScale) : 1;
    qint64 s[3], u[3], p[3];
    for (int i = 0; i < 3; ++i) {
        // The factor 65536 leaves 16 fractional bits in the speed.
        s[i] = bounded(mode.ramp_speed[i] * mode.speed / 12000.0 * T * kXY * 65536.0, Min32, Max32,
                       "ramp speed");
        // A percentage of a percentage on a scale of 4095: 50 of a cut duty of 80 gives 1638.
        // Power works alike against the nominal power: 40 of a cut power of 1500 with a divisor of
        // 3000 gives 819.
        u[i] = bounded(double(mode.ramp_duty[i]) * mode.cut.duty * 0.4095, 0, MaxU16, "ramp duty");
        p[i] = withPower ? bounded(double(mode.ramp_power[i]) * mode.cut.power * 40.95 / divisor, 0,
                                   MaxU16, "ramp power")
                         : 0;
    }
    // The values go out by kind, three speeds, three duties, three powers, not point by point.
    for (int i = 0; i < 3; ++i)
        f2.put(4, s[i]);
    for (int i = 0; i < 3; ++i)
        f2.put(2, u[i]);
    for (int i = 0; i < 3; ++i)
        f2.put(2, p[i]);
    // Two equal ramp speeds leave that stretch of the ramp flat.
    bool flat[2];
    for (int i = 0; i < 2; ++i) {
        // Compared as the rounded integers that are sent, so speeds that differ by less than a
        // step also count as equal and never reach the division.
        flat[i] = s[i + 1] == s[i];
        if (flat[i])
            qDebug().nospace() << "Laser mode " << number << ": ramp speeds " << i << " and "
                               << i + 1 << " are equal, their slopes sent as 0";
    }
    const qint64 *const curves[] = {u, p};
    const char *const names[] = {"ramp duty slope", "ramp power slope"};
    for (int c = 0; c < 2; ++c) {
        for (int i = 0; i < 2; ++i) {
            const qint64 *v = curves[c];
            // Slopes are formed from the bounded values, so they join the points actually sent.
            // Speeds very close together can exceed 32 bits, and the slope then saturates. The two
            // duty slopes precede the two power slopes.
            f2.signed32(flat[i] ? 0.0 : slope(v[i], v[i + 1], s[i], s[i + 1]), names[c]);
        }
    }

    FrameWriter f3(core, 3);
    f3.word(pressureTo12bit(mode.cut.gas_pressure, mode.cut.gas_type));
    // Each pressure is converted with the gas type of its own stage, so the two must be taken from
    // the same entry.
    for (int k = 1; k <= 3; ++k)
        f3.word(pressureTo12bit(mode.pierce[k].gas_pressure, mode.pierce[k].gas_type));
    // Cut to one byte once, so that the pressure conversion and the gas code below work with the
    // same type.
    const int g = core ? (core->getIVariable(ManualGasVariable) & 0xff) : 0;
    f3.word(powerTo12bit(toShort(core ? core->getIVariable(ManualPowerVariable) : 0)));
    f3.word(percentTo12bit(toShort(core ? core->getIVariable(ManualDutyVariable) : 0)));
    f3.word(pressureTo12bit(core ? core->getFVariable(ManualPressureVariable) : 0.0, g));
    f3.gas(g);

    return Frames{f1.bytes(), f2.bytes(), f3.bytes()};
}
