#pragma once

#include <QString>

// xhc_button_cfg_t: one key binding of the USB wireless pendant, an entry of the core object's
// binding list. GUI thread.
struct xhc_button_cfg_t {
    // The binding text when it is not a numbered action, else empty.
    QString slot_text;
    // The action's parameter.
    QString slot_parameter;
    // The pendant key, 0 to 63.
    int key_number = 0;
    // The number of the action, -1 when none.
    int action_number = -1;
};
