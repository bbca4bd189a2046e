#pragma once

// interface_state_t: the screen parameters of the application: the pointer and window state
// that the command line sets at start and the interface settings of the profile rewrite, and
// that the screens and the main window read when they are built. GUI thread.
struct interface_state_t {
    // The pointer mode: "cnc-mouse-pointer", or 1 while "cnc-interface-cursor-hide" hides the
    // pointer behind the blank override cursor.
    int cursorMode = 1;
    // 0 normal window, 1 shown maximised, 2 minimised from the maximised state.
    int maximizedState = 0;
    // 0 off, 1 shown full screen, 2 minimised from full screen.
    int fullScreenState = 0;
    // The main window is shown; the tray icon with its menu is made.
    int showWindow = 1;
    int trayIcon = 0;
};

// The one screen-parameter record of the application.
extern interface_state_t gp;
