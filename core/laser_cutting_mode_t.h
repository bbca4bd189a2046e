#pragma once

#include <core/laser_pierce_cfg.h>

#include <QString>

// One laser cutting mode of the core object (owned there, looked up by number). The NC parser
// reads its feeds; the interpreter sends its stages and power ramp to the controller and may
// change the ramp, the pierce stages and the cut power in place.
struct laser_cutting_mode_t {
    QString ModeName;
    int ModeId = 0;
    double speed = 0.0;        // cutting feed along X, machine units per minute
    double speed_y = 0.0;      // cutting feed along Y, machine units per minute
    double cut_height_y = 0.0; // cutting height of cuts along Y, machine units
    int on_delay = 0;          // beam switch delays, controller units
    int off_delay = 0;
    int pierce_type = 0; // pierce stages in use, 0 to 3
    bool ramp_enabled = false;
    // The power ramp: power, frequency and duty (percent of the cut set's) over speed (percent
    // of the mode's speed) at four points.
    int ramp_power0 = 0, ramp_power1 = 0, ramp_power2 = 0, ramp_power3 = 0;
    int ramp_freq0 = 0, ramp_freq1 = 0, ramp_freq2 = 0, ramp_freq3 = 0;
    int ramp_duty0 = 0, ramp_duty1 = 0, ramp_duty2 = 0, ramp_duty3 = 0;
    int ramp_speed0 = 0, ramp_speed1 = 0, ramp_speed2 = 0, ramp_speed3 = 0;
    laser_pierce_cfg cut;
    laser_pierce_cfg pierce1;
    laser_pierce_cfg pierce2;
    laser_pierce_cfg pierce3;
};
