#pragma once

#include <core/sharedvalue.h>

// gcodes_option_t: the G-code interpretation options of the core object, filled from the item
// "cnc-controller-g-codes-options"; the values below are those in force until it is read. The
// GUI thread writes it; the options the NC parser reads on the job threads are shared values.
struct gcodes_option_t {
    bool g18_g19_ignore = false;
    SharedValue<int> m50 = 0;
    SharedValue<int> m6 = 0;
    int g59 = 0;
    SharedValue<bool> g18_switch_g2_g3 = false;
    SharedValue<bool> g19_switch_g2_g3 = false;
    // The G96 S word: 0 metres per minute, 1 feet per minute.
    SharedValue<int> g96_cs_speed = 1;
    // Closing distance of G23 circles, mm.
    SharedValue<double> g23_circle_distance = 0.0;
    // mm.
    SharedValue<double> g83_slow_down_length = 0.0;
    // An integer held as a double.
    double g4_p = 0;
    double g76_thread_pitch = 0;
    int tool_number_checkup_ignore = 0;
    SharedValue<int> g76_fusion = 0;
    // Reload the job when its file changed on disk (0 or 1).
    int auto_reload = 0;
    SharedValue<int> camera_preprocessor = 1;
    // mm.
    SharedValue<double> camera_preprocessor_z = 19.95;
};
