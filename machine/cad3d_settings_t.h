#pragma once

// cad3d_settings_t: the tube CAD screen's settings. The preferences reader of the core object
// writes the pipe orientation and the chuck position; the tube CAD screen reads them. GUI
// thread.
struct cad3d_settings_t {
    int tube_pipe_orientation = 1;
    int tube_chuck_position = 1;
};

// The one settings record of the tube CAD screen.
extern cad3d_settings_t cad3d_settings;
