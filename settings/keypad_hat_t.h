#pragma once

class KSvgDisplay;
class KomboBox;
class SLabel;

// keypad_hat_t: one hat position row of the gamepad page: its label, the hat code, the action
// chosen for it and its LED. The widgets belong to the page.
struct keypad_hat_t {
    SLabel *label = nullptr;
    int code = 0;
    KomboBox *action = nullptr;
    KSvgDisplay *led = nullptr;
};
