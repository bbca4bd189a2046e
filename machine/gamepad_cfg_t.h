#pragma once

#include <machine/joystick_action_t.h>

#include <QList>

// gamepad_cfg_t: the gamepad's hats, keys and joysticks. Held by value in ZelCNC; GUI thread.
struct gamepad_cfg_t {
    QList<joystick_action_t> hats;
    QList<joystick_action_t> keys;
    QList<joystick_action_t> joysticks;
};
