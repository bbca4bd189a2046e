#include <motion/bigendian.h>
#include <motion/ctmscoordinate.h>
#include <motion/linear_t.h>

// Products and sums on the accumulators wrap like the board's registers; in signed arithmetic
// that would be undefined, so they go through unsigned.
static qint64 wrapMul(qint64 a, qint64 b)
{
    return qint64(quint64(a) * quint64(b));
}

static qint64 wrapAdd(qint64 a, qint64 b)
{
    return qint64(quint64(a) + quint64(b));
}

static qint64 shifted(qint64 value, int bits)
{
    return qint64(quint64(value) << bits);
}

void CTMSCoordinate::InitDeltas(int v, int a)
{
    velocity = v;
    acceleration = a;
}

void CTMSCoordinate::InitDeltas(const linear_t *record)
{
    velocity = record->velocity();
    acceleration = record->increment();
}

void CTMSCoordinate::UpdateBdelta(linear_t *record) const
{
    record->setVelocity(velocity);
}

void CTMSCoordinate::SetSpeed(int v)
{
    velocity = shifted(v, 8);
}

void CTMSCoordinate::SetAcceleration(int a)
{
    acceleration = shifted(a, 8);
}

void CTMSCoordinate::Init16p16AVRR3(int v, short a)
{
    velocity = shifted(v, 16);
    acceleration = shifted(a, 16);
}

void CTMSCoordinate::InitFi(int high, unsigned char low, int a)
{
    velocity = shifted(wrapAdd(shifted(high, 8), low), 16);
    acceleration = shifted(a, 16);
}

void CTMSCoordinate::InitFiY(const unsigned char *velocityBytes,
                             const unsigned char *accelerationBytes)
{
    // Two's complement, as the compiler writes them: a clockwise arc's velocity and the
    // slowing of an arc whose start speed overshoots are negative, and read as unsigned they
    // would turn the angle by a quarter turn per step.
    velocity = shifted(signExtend(readBigEndian(velocityBytes, 6), 48), 8);
    acceleration = shifted(signExtend(readBigEndian(accelerationBytes, 6), 48), 8);
}

void CTMSCoordinate::NStep(int n)
{
    // n (n + 1) / 2 without losing the half: one of the two factors is even.
    const qint64 m = n;
    const qint64 triangle = (m % 2 == 0) ? wrapMul(m / 2, m + 1) : wrapMul(m, (m + 1) / 2);
    position = wrapAdd(position, wrapAdd(wrapMul(velocity, m), wrapMul(acceleration, triangle)));
    velocity = wrapAdd(velocity, wrapMul(acceleration, m));
}

void CTMSCoordinate::NStepBevel(int n)
{
    position = wrapAdd(position, wrapMul(velocity, n));
}

int CTMSCoordinate::Manual(int n, unsigned step, int target)
{
    qint64 v = velocity >> 8;
    acceleration = 0;
    if (n <= 0) {
        // Keep the ramp's speed: storing v unscaled would divide it by 256 on a call without
        // steps.
        velocity = shifted(v, 8);
        return 1;
    }
    for (int k = 0; k < n; ++k) {
        v = v >= target ? v - qint64(step) : v + qint64(step);
        if (v > 0)
            v = qMin(v, qint64(target));
        else
            v = qMax(v, qint64(target));
        position = wrapAdd(position, shifted(v, 8));
        if (v == 0 && target == 0) {
            velocity = 0;
            return 0;
        }
    }
    velocity = shifted(v, 8);
    return 1;
}
