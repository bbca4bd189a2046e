#pragma once

#include <QString>

// What the wireless pendant's text and LED displays show of the core object, as the GUI thread
// last published it (ZelCNC::checkXHC, under XHCMutex). The pendant thread copies it under the
// same mutex and never reads the core object itself.
struct xhc_core_state_t {
    // Current spindle speed (rpm).
    double spindle_speed = 0.0;
    // The fast-jog modifier.
    bool jog_shift = false;
    // Path of the loaded job file.
    QString job_file;
    // G-variables 5041 to 5044: X, Y, Z, A as kept for display (units).
    double position[4] = {};
    // G-variable 5522, the jog step (units), and 5528, the cutting-ignore mode.
    double jog_step = 0.0;
    double cutting_ignore = 0.0;
    // The stand-alone menu is active: the GUI thread keeps XHCLines current itself.
    bool menu_active = false;
};

extern xhc_core_state_t xhc_core_state;
