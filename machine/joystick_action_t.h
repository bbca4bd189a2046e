#pragma once

#include <QString>

// joystick_action_t: one gamepad binding from a "pendant-gamepad-" item.
struct joystick_action_t {
    // The number at the end of the item name.
    int number = 0;
    // The axis of a "jog-" action: 0 to 7, 255 for an unknown letter; -1 for other actions.
    int jog_axis = -1;
    bool inversion = false;
    QString action;
};
