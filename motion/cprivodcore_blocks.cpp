// The model's execution of controller blocks: lines, arcs, rapids, G technology, the two-axis
// line, bevel and spline.
#include <core/zelcncbase.h>
#include <motion/bigendian.h>
#include <motion/cprivodcore.h>
#include <motion/linear_t.h>
#include <motion/s_bevel_t.h>
#include <motion/s_cavintx_t.h>
#include <motion/s_cavinty_t.h>
#include <motion/s_cg0_t.h>
#include <motion/s_cline_t.h>
#include <motion/s_clinex_t.h>
#include <motion/s_cspline_t.h>
#include <motion/s_tech_param_t.h>
#include <motion/work_mode_t.h>
#include <nc/kprgstate.h>

#include <QDebug>
#include <QFile>
#include <cmath>
#include <cstring>

// The angle accumulator's whole units as the board's 32-bit angle register holds them: only
// the angle modulo a turn matters, and 2^32 is a multiple of a turn.
static const qint64 RadiusAccelerationScale = qint64(1) << 24;

// Going through quint64 keeps the shift defined for a negative position: an angle of -1 unit comes
// out as -1, and sin_ handles negative angles itself.
static int angleUnits(const CTMSCoordinate &angle)
{
    return int(quint32(quint64(angle.position) >> 32));
}

// Turns an angle into the one whose sine is its cosine. The sum is unsigned, so an angle near the
// top of the int range wraps instead of overflowing.
static int plusQuarter(int angle)
{
    return int(quint32(angle) + quint32(CPrivodCore::QuarterTurn));
}

// Records are packed without gaps: the k-th set bit of the mask owns record k. With mask 0x05,
// records[0] goes to axis 0 and records[1] to axis 2. Axes outside the mask are stopped, so no
// velocity survives from the previous block.
void CPrivodCore::loadLinear(const linear_t *records, unsigned char mask, int maxRecords)
{
    int next = 0;
    for (int i = 0; i < Axes; ++i) {
        if (!(mask & (1u << i))) {
            m_axis[i].InitDeltas(0, 0);
            continue;
        }
        if (next >= maxRecords) {
            // A mask with more axes than the block has records: the rest of the bytes are not
            // records of this block.
            qDebug() << "CPrivodCore: no record for axis" << i << "in a block of" << maxRecords;
            // The axis is still in the mask and LineXNStep will advance it, so a velocity left
            // from the previous block would move it.
            m_axis[i].InitDeltas(0, 0);
            continue;
        }
        m_axis[i].InitDeltas(&records[next++]);
    }
}

// Must see the same mask as loadLinear did, or velocities land in the records of other axes.
// Accelerations and positions are not handled here.
void CPrivodCore::updateLinear(linear_t *records, unsigned char mask, int maxRecords) const
{
    int next = 0;
    for (int i = 0; i < Axes && next < maxRecords; ++i) {
        if (mask & (1u << i))
            m_axis[i].UpdateBdelta(&records[next++]);
    }
}

// Leaves m_linearMask alone, so LineXNStep still follows the mask of the last line or arc loaded.
// The caller must supply one record for each set bit of the mask.
void CPrivodCore::InitDeltas(const linear_t *records, unsigned char mask)
{
    loadLinear(records, mask, Axes);
}

// Positions are not touched: the line starts wherever the preceding block left the axes.
void CPrivodCore::LineXInit(const S_clinex_t *block)
{
    m_linearMask = block->mask;
    m_nstep = block->nstep;
    m_blockNumber = block->header.number;
    loadLinear(block->axis, block->mask, S_clinex_t::MaxAxes);
}

// Serves arcs as well, since loadArc sets the same mask. Nothing here compares n with m_nstep;
// counting the steps of the block is up to the caller.
void CPrivodCore::LineXNStep(int n)
{
    for (int i = 0; i < Axes; ++i) {
        if (m_linearMask & (1u << i))
            m_axis[i].NStep(n);
    }
}

void CPrivodCore::UpdateLineX(S_clinex_t *block) const
{
    updateLinear(block->axis, block->mask, S_clinex_t::MaxAxes);
}

// Records the cosine and sine terms at the start of the arc, so that the first AvintNStep adds
// only their change. The radii and the angle must be loaded before. sin_ scales by m_amplitude,
// which therefore has to be set to the matching radius before each call.
void CPrivodCore::primeArc()
{
    m_amplitude = int(m_radiusA.integerPosition());
    m_lastCos = sin_(plusQuarter(angleUnits(m_angle)));
    m_amplitude = int(m_radiusB.integerPosition());
    m_lastSin = sin_(angleUnits(m_angle));
}

template <class Arc>
void CPrivodCore::loadArc(const Arc *block, short radiusAAcceleration, short radiusBAcceleration)
{
    m_blockNumber = block->header.number;
    m_linearMask = block->linearMask;
    m_nstep = block->nstep;
    m_radiusA.position = fromSteps(block->radiusA);
    // The acceleration passed here is replaced further down, so the assignments to the
    // acceleration fields must stay after both Init16p16AVRR3 calls.
    m_radiusA.Init16p16AVRR3(block->radiusAVelocity, radiusAAcceleration);
    m_radiusB.position = fromSteps(block->radiusB);
    m_radiusB.Init16p16AVRR3(block->radiusBVelocity, radiusBAcceleration);
    // The compiler writes the radius acceleration as steps per unit x drAcc x 256 / T, a value
    // with 8 fraction bits; applied x 2^24 the accelerated part of a spiral's radius change
    // arrives whole by the block's end instead of a 256th of it.
    m_radiusA.acceleration = qint64(radiusAAcceleration) * RadiusAccelerationScale;
    // For example, a raw 256, which is 1.0 with 8 fraction bits, becomes 2^32, which is 1.0 with
    // 32.
    m_radiusB.acceleration = qint64(radiusBAcceleration) * RadiusAccelerationScale;
    m_angle.position = fromSteps(block->angle);
}

void CPrivodCore::AvintXInit(const S_cavintx_t *block)
{
    loadArc(block, block->radiusAAcceleration, block->radiusBAcceleration);
    m_angle.InitFi(block->angleVelocityHigh, block->angleVelocityLow, block->angleAcceleration);
    // Needs the radii and angle from loadArc, and must run before any step is taken.
    primeArc();
    loadLinear(block->axis, block->linearMask, S_cavintx_t::MaxAxes);
}

void CPrivodCore::AvintYInit(const S_cavinty_t *block)
{
    // The wide layout's radius accelerations are 16-bit values in 32-bit fields.
    loadArc(block, qint16(block->radiusAAcceleration), qint16(block->radiusBAcceleration));
    m_angle.InitFiY(block->angleVelocity, block->angleAcceleration);
    primeArc();
    loadLinear(block->axis, block->linearMask, S_cavinty_t::MaxAxes);
}

// Both plane axes move by differences, so the arc's centre is never needed and the sum over a
// block is the last term minus the primed one, however the steps are split. With both radii 1000,
// going from angle 0 to a quarter turn moves the first axis by 0 - 1000 and the second by 1000 -
// 0. The plane in force selects the axes and must not change within an arc.
void CPrivodCore::AvintNStep(int n)
{
    m_angle.NStep(n);
    m_radiusA.NStep(n);
    m_radiusB.NStep(n);
    const int angle = angleUnits(m_angle);
    CTMSCoordinate &first = m_axis[m_arcFirst];
    CTMSCoordinate &second = m_axis[m_arcSecond];
    m_amplitude = int(m_radiusA.integerPosition());
    const qint64 c = sin_(plusQuarter(angle));
    first.position = qint64(quint64(first.position) + quint64(c) - quint64(m_lastCos));
    m_lastCos = c;
    m_amplitude = int(m_radiusB.integerPosition());
    const qint64 s = sin_(angle);
    second.position = qint64(quint64(second.position) + quint64(s) - quint64(m_lastSin));
    m_lastSin = s;
}

// Velocities drop from 32 to 16 fraction bits: 1.5 steps, 0x180000000, is stored as 0x18000. The
// step count and the accelerations stay as they were in the block.
template <class Arc> void CPrivodCore::storeArc(Arc *block) const
{
    block->radiusA = qint32(m_radiusA.integerPosition());
    block->radiusAVelocity = qint32(m_radiusA.velocity >> 16);
    block->radiusB = qint32(m_radiusB.integerPosition());
    block->radiusBVelocity = qint32(m_radiusB.velocity >> 16);
    block->angle = angleUnits(m_angle);
    updateLinear(block->axis, block->linearMask, Arc::MaxAxes);
}

void CPrivodCore::UpdateAvintX(S_cavintx_t *block) const
{
    storeArc(block);
    const qint64 velocity = m_angle.velocity >> 16; // 40 bits, 16 fraction bits
    // The 40 bits are split into the upper 32 and the lowest 8: 0x123456 gives 0x1234 and 0x56.
    block->angleVelocityHigh = qint32(velocity >> 8);
    block->angleVelocityLow = quint8(velocity);
}

void CPrivodCore::UpdateAvintY(S_cavinty_t *block) const
{
    storeArc(block);
    // With the 24 fraction bits that AvintYInit reads: a block shortened on the model starts
    // with the angular velocity it had reached, not with a 256th of it.
    writeBigEndian(block->angleVelocity, sizeof block->angleVelocity,
                   quint64(m_angle.velocity >> 8));
}

// Tells CmdG0 which variants take their end point from the block's own target values.
static bool isTargetRapid(int variant)
{
    switch (variant) {
    case 0:
    case 53:
    case 289:
    case 382:
    case 383:
    case 384:
    case 385:
    case 389:
        return true;
    default:
        return false;
    }
}

// The variant is checked before anything changes, so a rejected block also leaves the
// machine-frame flag as it was.
void CPrivodCore::CmdG0(const S_cg0_t *block)
{
    const quint16 word = block->word;
    const int variant = word & S_cg0_t::Variant;
    const bool target = isTargetRapid(variant);
    const bool home = variant == 28 || variant == 30;
    const bool stored = variant >= 285 && variant <= 287;
    if (!target && !home && !stored) {
        qWarning() << "G0 param invalid! param=" << Qt::hex << word;
        return;
    }
    const CCoordSystem &system = m_systems[m_currentSystem];
    int next = 0;
    for (int i = 0; i < Axes; ++i) {
        if (!(block->mask & (1u << i)))
            continue;
        CTMSCoordinate &a = m_axis[i];
        if (target) {
            // Targets are packed like line records: with mask 0x06, target[0] is for axis 1 and
            // target[1] for axis 2.
            const qint64 t = block->target[next++];
            if (word & S_cg0_t::MachineCoords) {
                m_machineCoords = true;
                a.position = fromSteps(t);
            } else {
                m_machineCoords = false;
                // An absolute target is in the current set, so its offset and the tool offset are
                // added, the reverse of GetAllCoord: offset 1000, target 500 and tool 20 give
                // 1520. Otherwise the target is a distance from the present whole-step position.
                a.position = (word & S_cg0_t::Absolute)
                                 ? fromSteps(system.Get(quint8(i)) + t + m_toolOffset[i])
                                 : fromSteps(t + a.integerPosition());
            }
        } else if (home) {
            // These are machine positions, so no offsets are added. Without a core object the axis
            // goes to 0.
            const double g = zelcnc ? zelcnc->getFVariable((variant == 28 ? 5161 : 5181) + i) : 0;
            a.position = fromSteps(wholeSteps(g * WorkMode.stepsPerUnit[i]));
        } else {
            // Variants 285 to 287 read points 1 to 3, which CmdGTech fills with codes 282 to 284.
            a.position = a.storedPoint[variant - 284];
        }
    }
}

int CPrivodCore::CmdGTech(const S_tech_param_t *block, KPrgState *state)
{
    const int code = block->techCode;
    const quint32 mask = block->mask;
    switch (code) {
    case 10: {
        // One int32 per set bit of the low 16 bits of the mask, in bit order; a bit the data
        // does not reach reads as "no value".
        const int length = qMin(int(block->dataLength), S_tech_param_t::DataSize);
        constexpr qint32 NoValue = -999999999;
        qint32 value[16];
        int at = 0;
        for (int bit = 0; bit < 16; ++bit) {
            value[bit] = NoValue;
            if (!(mask & (1u << bit)))
                continue;
            // The offset advances even when the data has run out, so later bits find nothing
            // either. Mask 0x301 needs 12 bytes: axis 0, then L, then P. With only 8, P keeps
            // NoValue and no set is written.
            if (at + 4 <= length)
                std::memcpy(&value[bit], block->data + at, 4);
            at += 4;
        }
        const qint32 l = value[8];
        const qint32 p = value[9];
        if (l == 2) {
            // The work offsets of system P as given, in steps: the axes stay where they are
            // and the position the board reports moves by the change of the active system's.
            if (p >= 1 && p < Systems) {
                for (int k = 0; k < Axes; ++k) {
                    if ((mask & (1u << k)) && value[k] != NoValue)
                        m_systems[p].Set(quint8(k), value[k]);
                }
            }
        } else if (l == 70 && p == 0) {
            for (int k = 0; k < Axes; ++k) {
                if (mask & (1u << k))
                    m_axis[k].position = fromSteps(value[k]);
            }
        } else if (l == 70) {
            // P 1 means the current set; other values count from 17, so P 17 is set 1 and P 25 is
            // set 9.
            const int n = p == 1 ? m_currentSystem : p - 16;
            if (n >= 1 && n < Systems) {
                for (int k = 0; k < Axes; ++k) {
                    // Chooses the offset that makes the present position read as the given value:
                    // position 1520, tool 20 and value 0 give 1500. The axis itself does not move.
                    if (mask & (1u << k))
                        m_systems[n].Set(quint8(k), qint32(m_axis[k].integerPosition() - value[k] -
                                                           m_toolOffset[k]));
                }
            }
        } else if ((l == 80 || l == 81) && p == 5400 && state) {
            // The tool number comes from the program state, not from the block.
            loadTool(state->toolNumber);
        }
        break;
    }
    case 17:
    case 18:
    case 19:
        SetPlane(quint8(code));
        break;
    case 54:
    case 55:
    case 56:
    case 57:
    case 58:
    case 59:
        SetCoordSystem(quint8(code - 53));
        break;
    case 591:
    case 592:
    case 593:
        // 591 to 593 become sets 7 to 9.
        SetCoordSystem(quint8(code - 584));
        break;
    case 281:
    case 282:
    case 283:
    case 284:
    case 301: {
        const int point = code == 301 ? 4 : code - 281;
        for (int k = 0; k < Axes; ++k) {
            if (mask & (1u << k))
                m_axis[k].storedPoint[point] = m_axis[k].position;
        }
        break;
    }
    case 888:
        return 1;
    default:
        break;
    }
    return 0;
}

// Only axes 0 and 1 are loaded, and LineNStep advances only these. The linear mask and block
// number keep their earlier values.
void CPrivodCore::LineInit(const S_cline_t *block)
{
    m_nstep = block->nstep;
    m_axis[0].InitDeltas(block->velocityX, block->accelerationX);
    m_axis[1].InitDeltas(block->velocityY, block->accelerationY);
}

void CPrivodCore::LineNStep(int n)
{
    m_axis[0].NStep(n);
    m_axis[1].NStep(n);
}

void CPrivodCore::BevelInit(const S_bevel_t *block)
{
    LineInit(&block->line);
    m_bevel = block->bevel;
    // Kept with 16 fraction bits, unlike the axis positions with 32: 3 steps are stored as
    // 0x30000.
    m_bevelA = qint64(quint64(m_axis[3].integerPosition()) << 16);
    m_bevelC = qint64(quint64(m_axis[5].integerPosition()) << 16);
}

// The curve starts at the present position, so the preceding block must have been run to its end.
// The other three points are machine positions in whole steps, because SplineNStep writes the
// curve to the axes without adding offsets.
void CPrivodCore::SplineInit(const S_cspline_t *block, int number)
{
    Q_UNUSED(number);
    m_splineSteps = block->nstep;
    m_splineFlags = block->flags;
    std::memcpy(m_splineP1, block->p1, sizeof m_splineP1);
    std::memcpy(m_splineP2, block->p2, sizeof m_splineP2);
    std::memcpy(m_splineP3, block->p3, sizeof m_splineP3);
    m_splineShape = block->shape;
    for (int i = 0; i < 3; ++i)
        m_splineP0[i] = qint32(m_axis[i].integerPosition());
    m_splineCounter = 0.0;
    if (m_splineDebug) {
        ++m_splineCount;
        // The file stays open for later splines. If it cannot be opened, the next spline tries
        // again and motion goes on without the log.
        if (!m_splineFile) {
            m_splineFile.reset(new QFile(QStringLiteral("debugspline")));
            if (!m_splineFile->open(QIODevice::WriteOnly | QIODevice::Append)) {
                qWarning() << "debugspline:" << m_splineFile->errorString();
                m_splineFile.reset();
            }
        }
    }
}

// Each call computes the point afresh from the total step count, so rounding to whole steps does
// not build up. The count is not limited to the length of the spline; the caller has to stop
// there.
void CPrivodCore::SplineNStep(int n)
{
    m_splineCounter += n;
    // A spline of no steps is at its end at once.
    const double t = m_splineSteps > 0 ? m_splineCounter / m_splineSteps : 1.0;
    const double e = m_splineShape;
    // Whatever the shape, s runs from 0 at t = 0 to 1 at t = 1, where b3 alone is 1 and the axes
    // land on the last point. Shape 1 gives s = t; shape 0.5 at t = 0.5 gives 0.25 + 0.125 =
    // 0.375.
    const double s = e * t + (1.0 - e) * t * t;
    const double r = 1.0 - s;
    const double b0 = r * r * r;
    const double b1 = 3.0 * r * r * s;
    const double b2 = 3.0 * r * s * s;
    const double b3 = s * s * s;
    double moved = 0.0;
    for (int i = 0; i < 3; ++i) {
        const qint32 steps = wholeSteps(b0 * m_splineP0[i] + b1 * m_splineP1[i] +
                                        b2 * m_splineP2[i] + b3 * m_splineP3[i]);
        // Must be taken before the position is overwritten, as it measures the distance moved in
        // this call.
        const double d = double(steps) - double(m_axis[i].integerPosition());
        moved += d * d;
        m_axis[i].position = fromSteps(steps);
    }
    if (m_splineDebug && m_splineFile) {
        // Logs the distance per step and the lowest flag bit; a call with n = 0 logs 0 rather than
        // dividing by it.
        const QByteArray line =
            QString::asprintf("%f %d\n", n != 0 ? std::sqrt(moved) / std::abs(n) : 0.0,
                              m_splineFlags & 1)
                .toLatin1();
        const qint64 result = m_splineFile->write(line);
        if (result != line.size())
            qWarning() << "wresult=" << result;
    }
}
