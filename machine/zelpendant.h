#pragma once

#include <QtGlobal>

// ZelPendant: the state of one hand wheel (MPG). The core object holds two by value. GUI
// thread.
struct ZelPendant {
    // Multiplier of raw counts.
    double count_scale = 1.0;
    int follows_jog_step = 1;
    int wheel_index = -1;
    unsigned last_count = 0;
    int axis = 0;
    int last_axis = 0;
    int multiplier = 0;
    // 1 to 9 the axes x to w, 32 and 33 the extra axes, 100 soft step, 101 spindle, 102 spindle
    // speed, 103 general-purpose encoder, 110 height-control Z.
    quint8 axis_selector = 100;
    // Travel per count (machine units); -1 selects the pendant's multiplier ladder.
    double step_size = -1.0;
    int counter_range = 65536;
    quint8 input_a = 0;
    quint8 input_b = 0;
    int wheel_code = 0;

    // Stores the axis selector; the axes (1 to 9), the extra axes (32 to 35) and the codes from
    // 100 up also become the wheel's current axis.
    void setAxisType(int code);

    // A new hand-wheel count: a jog step or a spindle speed change. The pendant handling is
    // not built yet: a debug line, and the count is kept as the last count.
    void updateMPG(unsigned count);
    // The reference count from a raw count times the scale; a debug line until then.
    void updateMPG2(unsigned count);
};
