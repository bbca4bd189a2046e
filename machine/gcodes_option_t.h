#pragma once

// gcodes_option_t: the G-code interpretation options of the core object, filled from the item
// "cnc-controller-g-codes-options"; the values below are those in force until it is read.
struct gcodes_option_t {
    bool g18_g19_ignore = false;
    int m50 = 0;
    int m6 = 0;
    int g59 = 0;
    bool g18_switch_g2_g3 = false;
    bool g19_switch_g2_g3 = false;
    int g96_cs_speed = 1;
    double g23_circle_distance = 0;
    double g83_slow_down_length = 0;
    // An integer held as a double.
    double g4_p = 0;
    double g76_thread_pitch = 0;
    int tool_number_checkup_ignore = 0;
    int g76_fusion = 0;
    // Reload the job when its file changed on disk (0 or 1).
    int auto_reload = 0;
    int camera_preprocessor = 1;
    // mm.
    double camera_preprocessor_z = 19.95;
};
