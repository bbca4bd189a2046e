#pragma once

// One axis of a full coordinate (CFC): position in machine units (rotary axes in radians) and
// speed in machine units per second.
struct PLpoint_t {
    double position = 0.0;
    double speed = 0.0;
};
