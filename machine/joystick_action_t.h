#pragma once

#include <QString>

// joystick_action_t: one gamepad binding from a "pendant-gamepad-" item.
struct joystick_action_t {
    // The number at the end of the item name.
    int number = 0;
    // The axis of a joystick's "jog-" action, 0 to 7; -1 for other actions and names that are
    // no axis.
    int jog_axis = -1;
    bool inversion = false;
    QString action;
};
