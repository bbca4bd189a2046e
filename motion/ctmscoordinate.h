#pragma once

#include <QtGlobal>

struct linear_t;

// One axis of the interpolator model in the board's fixed point: position in steps with 32
// fraction bits (32.32), velocity in steps per step with 32 fraction bits, and an acceleration
// added to the velocity at every step, on the velocity's scale. A plain value, all zero when
// new; the model (CPrivodCore) holds one per axis and three for its arc generator.
//
// The arithmetic wraps modulo 2^64 as the board's registers do, so n steps at once give exactly
// what n single steps give, overflow included.
class CTMSCoordinate
{
public:
    static constexpr int StoredPoints = 5;

    qint64 position = 0;
    // Positions saved by the technology codes 281 to 284 (points 1 to 4) and 301 (point 5).
    qint64 storedPoint[StoredPoints] = {0, 0, 0, 0, 0};
    qint64 acceleration = 0;
    qint64 velocity = 0;

    // The whole steps of the position (arithmetic shift: -0.5 steps gives -1).
    qint64 integerPosition() const { return position >> 32; }

    // Velocity and acceleration as given, sign-extended.
    void InitDeltas(int velocity, int acceleration);
    // Velocity from the record's 48-bit start velocity, acceleration from its 40-bit increment.
    void InitDeltas(const linear_t *record);
    // Writes the velocity's low 48 bits into the record's start velocity; the increment stays.
    void UpdateBdelta(linear_t *record) const;
    // Velocity or acceleration := value x 256.
    void SetSpeed(int v);
    void SetAcceleration(int a);
    // A 16.16 velocity and a 16-bit acceleration, both applied x 2^16.
    void Init16p16AVRR3(int v, short a);
    // The arc's angular velocity: a 40-bit value with 16 fraction bits (upper 32 bits and
    // lowest byte), and its acceleration with 16 fraction bits.
    void InitFi(int high, unsigned char low, int a);
    // The wide arc's angle terms: 6 bytes each, most significant first, two's complement, 24
    // fraction bits.
    void InitFiY(const unsigned char *velocityBytes, const unsigned char *accelerationBytes);

    // n steps at once: each step adds the acceleration to the velocity, then the velocity to the
    // position.
    void NStep(int n);
    // n steps at constant velocity.
    void NStepBevel(int n);
    // The jog ramp: n steps towards the velocity `target` (steps per step x 256 is kept between
    // calls as velocity / 256), changing it by `step` per step. 0 when the axis has come to rest
    // with target 0, else 1.
    int Manual(int n, unsigned step, int target);
};
