#pragma once

#include <QString>

// cad3d_settings_t: the tube CAD screen's settings. The preferences reader of the core object
// writes the pipe orientation and the chuck position; the tube CAD screen writes the
// parametric profile (kind, sizes, a wall-thickness text per kind) and the job values; the
// tube CAD screen, the tube information panel and the tube model read them. Lengths in the
// machine's length unit. GUI thread.
struct cad3d_settings_t {
    // 1: the tube lies along machine X (Y across, A turns the tube, B tilts the torch); 2: it
    // lies along Y (X across, B turns the tube, A tilts the torch).
    int tube_pipe_orientation = 1;
    // 1 or 2: the side of the chuck.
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
    // Non-zero when the machine has a tilting torch axis (key "axis_b").
    int AxisB = 0;
    // Torch distance above the material while cutting.
    double cutheight = 0.0;
    // Kerf of the end cuts, kerf of the cutouts.
    double kerfoffset_out = 0.0;
    double kerfoffset = 0.0;
    double lead_size = 0.0;
    // Gap between nested parts along the stock.
    double nesting_distance = 0.0;
    // The chosen row of the W-shape, angle and channel tables; negative while none is chosen.
    int h_shape_size_idx = -1;
    int a_shape_size_idx = -1;
    int c_shape_size_idx = -1;
};

// The one settings record of the tube CAD screen.
extern cad3d_settings_t cad3d_settings;
