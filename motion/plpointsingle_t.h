#pragma once

#include <cstddef>

// One axis entry of a motion node (cmdNodeComplex_t): 32 bytes, packed, host (little-endian)
// order. Positions in machine units, speeds in machine units per second, accelerations in
// machine units per second squared (rotary axes in radians).
#pragma pack(push, 1)
struct PLpointSingle_t {
    // Axis target, absolute in the program frame of the interpreter's tracked position (work
    // and tool offsets are applied by the controller). A relative rapid carries the
    // displacement, a G53 rapid machine coordinates; a centre entry the arc centre coordinate.
    double target;
    double startSpeed; // 0 in centre entries; a rapid's rapid speed
    double endSpeed;   // 0 in centre entries; equal to startSpeed in a rapid
    double accel;      // rapids only: the axis acceleration of this rapid
};
#pragma pack(pop)

static_assert(sizeof(PLpointSingle_t) == 32, "PLpointSingle_t is 32 bytes");
static_assert(offsetof(PLpointSingle_t, target) == 0, "PLpointSingle_t layout");
static_assert(offsetof(PLpointSingle_t, startSpeed) == 8, "PLpointSingle_t layout");
static_assert(offsetof(PLpointSingle_t, endSpeed) == 16, "PLpointSingle_t layout");
static_assert(offsetof(PLpointSingle_t, accel) == 24, "PLpointSingle_t layout");
