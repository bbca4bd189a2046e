#pragma once

#include <QtGlobal>

// The 11-byte record of one linearly moved axis in the line and arc blocks: the start velocity N
// (steps per step, 32 fraction bits, signed 48-bit) and the velocity increment P per step (32
// fraction bits, signed 40-bit), both most significant byte first. During step k of a block
// (k = 1 .. nstep) the axis moves by N + k P, so after n steps it has moved by
// n N + P n (n + 1) / 2 (in 2^-32 steps).
#pragma pack(push, 1)
struct linear_t {
    static constexpr int VelocityBits = 48;
    static constexpr int IncrementBits = 40;

    quint8 bdelta[6]; // N
    quint8 adelta[5]; // P

    // The fields sign-extended to 64 bits.
    qint64 velocity() const;
    qint64 increment() const;
    // Store the low 48 and 40 bits of the two's-complement values.
    void setVelocity(qint64 n);
    void setIncrement(qint64 p);
};
#pragma pack(pop)

static_assert(sizeof(linear_t) == 11, "linear_t is 11 bytes");
