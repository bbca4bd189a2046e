#pragma once

#include <QString>

// keypanel_key_t: one key row of the key-panel page: what a key of the serial key panel (or
// one the board relays) runs on press and on release. GUI thread.
struct keypanel_key_t {
    // The key: its code + bank x 1000.
    int key = 0;
    // The "pressed" and "released" options: whether the row acts on a press, on a release.
    bool pressed = false;
    bool released = false;
    // The press action (action number) with its parameter "p1", and the release action
    // "action2" with its parameter "p2".
    int action = 0;
    QString p1;
    int action2 = 0;
    QString p2;
    // The row's "shift" option, handed to the actions.
    bool shift = false;
};
