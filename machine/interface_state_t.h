#pragma once

// interface_state_t: the window and pointer state that the interface reader of the core object
// sets from the profile and the screens read when they are built. GUI thread.
struct interface_state_t {
    // 1 while the mouse pointer is hidden (the blank override cursor).
    int cursor_hidden = 0;
    int maximize = 0;
    int show_maximized = 0;
    // The mouse-pointer mode of the screens ("cnc-mouse-pointer").
    int mouse_pointer = 0;
};

// The one interface state of the screens.
extern interface_state_t gp;
