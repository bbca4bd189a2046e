#pragma once

#include <motion/linear_t.h>
#include <motion/s_cadrheader_t.h>

// Arc block, type 19. The two axes of the arc plane follow radius A x cos(angle) and radius B x
// sin(angle) (radius A and B: the radius in steps of the first and of the second axis); angles
// in 2^26 units per turn. The further axes (helix, others) move linearly, one linear_t per set
// bit of `linearMask`, at most 6.
#pragma pack(push, 1)
struct S_cavintx_t {
    static constexpr int MaxAxes = 6;
    static constexpr int length(int axes) { return 43 + 11 * axes; }

    S_cadrheader_t header;
    quint16 nstep;
    qint32 radiusA;             // steps, at the start
    qint32 radiusAVelocity;     // steps per step, 16 fraction bits
    qint16 radiusAAcceleration; // steps per step per step, 8 fraction bits
    qint32 radiusB;
    qint32 radiusBVelocity;
    qint16 radiusBAcceleration;
    qint32 angle;             // start angle
    qint32 angleVelocityHigh; // upper 32 bits of the 40-bit angular velocity (16 fraction bits)
    quint8 angleVelocityLow;  // its lowest 8 bits
    qint32 angleAcceleration; // angle units per step per step, 16 fraction bits
    quint8 linearMask;        // further axes that move linearly
    linear_t axis[MaxAxes];
};
#pragma pack(pop)

static_assert(sizeof(S_cavintx_t) == S_cavintx_t::length(S_cavintx_t::MaxAxes), "109 bytes");
static_assert(sizeof(S_cavintx_t) <= S_cadrheader_t::MaxLength, "an arc fits the link");
static_assert(offsetof(S_cavintx_t, radiusA) == 9, "arc layout");
static_assert(offsetof(S_cavintx_t, radiusAAcceleration) == 17, "arc layout");
static_assert(offsetof(S_cavintx_t, radiusB) == 19, "arc layout");
static_assert(offsetof(S_cavintx_t, radiusBAcceleration) == 27, "arc layout");
static_assert(offsetof(S_cavintx_t, angle) == 29, "arc layout");
static_assert(offsetof(S_cavintx_t, angleVelocityHigh) == 33, "arc layout");
static_assert(offsetof(S_cavintx_t, angleVelocityLow) == 37, "arc layout");
static_assert(offsetof(S_cavintx_t, angleAcceleration) == 38, "arc layout");
static_assert(offsetof(S_cavintx_t, linearMask) == 42, "arc layout");
static_assert(offsetof(S_cavintx_t, axis) == 43, "arc layout");
