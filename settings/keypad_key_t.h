#pragma once

class KSvgDisplay;
class KomboBox;
class SLabel;

// keypad_key_t: one button row of the gamepad page: its label, the action chosen for it and
// its LED. The widgets belong to the page.
struct keypad_key_t {
    SLabel *label = nullptr;
    KomboBox *action = nullptr;
    KSvgDisplay *led = nullptr;
};
