#pragma once

#include <QString>

// One laser cutting mode of the core object (owned there, looked up by number). Only the fields
// the NC parser reads so far; the cutting-process control adds its stages and ramps.
struct laser_cutting_mode_t {
    QString ModeName;
    int ModeId = 0;
    double speed = 0.0;   // cutting feed along X, machine units per minute
    double speed_y = 0.0; // cutting feed along Y, machine units per minute
};
