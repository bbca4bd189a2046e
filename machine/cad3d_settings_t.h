#pragma once

#include <QString>

// cad3d_settings_t: the tube CAD screen's settings. The preferences reader of the core object
// writes the pipe orientation and the chuck position; the tube CAD screen writes the
// parametric profile (kind, sizes, a wall-thickness text per kind); the tube CAD screen and
// the tube information panel read them. GUI thread.
struct cad3d_settings_t {
    int tube_pipe_orientation = 1;
    int tube_chuck_position = 1;
    // 0 pipe, 1 rectangular tube, 2 oval, 3 channel, 4 angle, 5 T, 6 and 7 H-beam.
    int profile_kind = 0;
    double size1 = 0.0;
    double size2 = 0.0;
    QString tube_thickness;
    QString pipe_thickness;
    QString angle_thickness;
    QString channel_thickness;
    QString hbeam_thickness;
};

// The one settings record of the tube CAD screen.
extern cad3d_settings_t cad3d_settings;

// step_cfg_t: the loaded 3D tube model, written by the tube CAD screen when it loads or closes
// a model. Kinds numbered as in cad3d_settings_t; the wall thickness in the machine's length
// unit. GUI thread.
struct step_cfg_t {
    // Non-zero while a model is loaded.
    int loaded = 0;
    int profile_kind = 0;
    double size1 = 0.0;
    double size2 = 0.0;
    double thickness = 0.0;
    QString fileName;
};

// The loaded model's record.
extern step_cfg_t StepCfg;
