#pragma once

#include <QtGlobal>

// One parameter set of a laser cutting mode: the cutting set or one of its three pierce stages.
// A plain value held inside laser_cutting_mode_t; the interpreter reads it on its thread.
struct laser_pierce_cfg {
    double height = 0.0;       // head height, machine units
    qint16 power = 0;          // laser power, W
    qint16 freq = 0;           // pulse frequency
    qint16 duty = 0;           // duty cycle, percent
    qint8 gas_type = 0;        // 0 oxygen, 1 air, 2 nitrogen; any other has no gas code
    double gas_pressure = 0.0; // bar
    double focus = 0.0;        // focus position at the start of the stage, machine units
    double end_focus = 0.0;    // focus position at its end, machine units
    double beam = 0.0;         // beam value; the controller takes none
    double time = 0.0;         // stage duration, s

    // The gas code the core object configured for gas_type; 0 without a core object.
    int gasType() const;
};
