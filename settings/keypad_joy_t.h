#pragma once

class KProgressBar;
class QPushButton;
class SLabel;

// keypad_joy_t: one joystick row of the gamepad page. The assignment value 0..11 is the jogged
// axis (value / 2: X, Y, Z, A, B, C) and, in its lowest bit, the reversed direction. The
// widgets belong to the page.
struct keypad_joy_t {
    int value = 0;
    SLabel *label = nullptr;
    SLabel *left = nullptr;
    SLabel *right = nullptr;
    KProgressBar *barMinus = nullptr;
    KProgressBar *barPlus = nullptr;
    QPushButton *next = nullptr;
    QPushButton *previous = nullptr;
};
