#pragma once

#include <core/laser_pierce_cfg.h>

#include <QString>

// One laser cutting mode of the core object (owned there, looked up by number); field names
// follow the keys of its JSON object. The NC parser reads its feeds; the interpreter sends its
// stages and power ramp to the controller and may change the ramp, the pierce stages and the
// cut power in place.
struct laser_cutting_mode_t {
    QString ModeName;
    int ModeId = 0;
    double speed = 0.0;        // cutting feed along X, machine units per minute
    double speed_y = 0.0;      // cutting feed along Y, machine units per minute
    double cut_height_y = 0.0; // cutting height of cuts along Y, machine units
    int on_delay = 0;          // beam switch delays, controller units
    int off_delay = 0;
    laser_pierce_cfg cut;
    // The pierce stages 1 to 3; entry 0 is a spare record no key, item or message carries.
    laser_pierce_cfg pierce[4];
    int out_pin = 160;
    int pierce_type = 0; // pierce stages in use, 0 to 3
    bool ramp_enabled = true;
    // The power ramp: power, frequency and duty (percent of the cut set's) over speed (percent
    // of the mode's speed) at four points.
    int ramp_power[4] = {0, 0, 0, 0};
    int ramp_freq[4] = {0, 0, 0, 0};
    int ramp_duty[4] = {0, 0, 0, 0};
    int ramp_speed[4] = {0, 0, 0, 0};
};
