#pragma once

// axis_plus_cfg_t: one extra axis of the machine (the core object holds two): its scale,
// limits and position, filled from the profile by the motion reader.
struct axis_plus_cfg_t {
    double plus_pulses_per_unit = 0.0;
    double plus_max_speed = 0.0;
    double plus_backlash = 0.0;
    double plus_acceleration = 0.0;
    // Inputs of the positive and negative limit switches, -1 for none.
    int plus_hlimit_plus = -1;
    int plus_hlimit_minus = -1;
    bool plus_enabled = false;
    // Worked out from the board's feedback.
    double plus_position = 0.0;
};
