#pragma once

// adc_joystick_t: one analogue joystick channel of the core object, set from the profile's
// "pendant-joystick-" items and read by the joystick jog check of the main loop. Values are
// raw ADC counts. GUI thread.
struct adc_joystick_t {
    // 0 off, 1 an axis, 2 the torch height control, 3 the height control of an external unit.
    int type = 0;
    // 0 to 5 for x, y, z, a, b, c; -1 for the height controls.
    int axis = 0;
    // 1 when the source is the board's ADC inputs.
    int adc_inputs = 0;
    int p1 = 0;
    int p2 = 0;
    int alarm_min = -1;
    int alarm_max = 4096;
    int p3 = 0;
    int p4 = 0;
    int p5 = 0;
    bool ignore_min = false;
    bool ignore_max = false;
};
