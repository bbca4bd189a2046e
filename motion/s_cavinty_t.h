#pragma once

#include <motion/linear_t.h>
#include <motion/s_cadrheader_t.h>

// Wide arc block, type 55: the arc of S_cavintx_t with 48-bit angle terms (24 fraction bits,
// most significant byte first). The model and the board accept it; the compiler emits type 19.
#pragma pack(push, 1)
struct S_cavinty_t {
    static constexpr int MaxAxes = 6;
    static constexpr int length(int axes) { return 50 + 11 * axes; }

    S_cadrheader_t header;
    quint16 nstep;
    qint32 radiusA;
    qint32 radiusAVelocity;     // 16 fraction bits
    qint32 radiusAAcceleration; // a 16-bit value (8 fraction bits) sign-extended; the low 16 bits
                                // count
    qint32 radiusB;
    qint32 radiusBVelocity;
    qint32 radiusBAcceleration;
    qint32 angle;
    quint8 angleVelocity[6];     // unsigned 48-bit, 24 fraction bits
    quint8 angleAcceleration[6]; // unsigned 48-bit, 24 fraction bits
    quint8 linearMask;
    linear_t axis[MaxAxes];
};
#pragma pack(pop)

static_assert(sizeof(S_cavinty_t) == S_cavinty_t::length(S_cavinty_t::MaxAxes), "116 bytes");
static_assert(sizeof(S_cavinty_t) <= S_cadrheader_t::MaxLength, "a wide arc fits the link");
static_assert(offsetof(S_cavinty_t, radiusAAcceleration) == 17, "wide arc layout");
static_assert(offsetof(S_cavinty_t, radiusB) == 21, "wide arc layout");
static_assert(offsetof(S_cavinty_t, radiusBAcceleration) == 29, "wide arc layout");
static_assert(offsetof(S_cavinty_t, angle) == 33, "wide arc layout");
static_assert(offsetof(S_cavinty_t, angleVelocity) == 37, "wide arc layout");
static_assert(offsetof(S_cavinty_t, angleAcceleration) == 43, "wide arc layout");
static_assert(offsetof(S_cavinty_t, linearMask) == 49, "wide arc layout");
static_assert(offsetof(S_cavinty_t, axis) == 50, "wide arc layout");
