#pragma once

#include <QString>

// cad_settings_t: the 2D CAD editor's settings (chamfers and fillets in machine units, snaps,
// the split count, image tracing, text and tangents, smoothing) and the values the command
// bar hands the drawing area (selection sub-mode, typed rotation, scale, move, offset and
// lengthen, the chosen font). The core object's profile loader fills the stored fields from
// the profile item "cnc-cad-settings1"; the command bar, the drawing area and the image
// tracing panel read and change it. GUI thread, no lock.
struct cad_settings_t {
    double chamfer_size = 0.1;
    double fillet1 = 0.1;
    double fillet2 = 0.1;
    int chamfer_type = 0;
    int snap_grid = 0;
    int snap_vertex = 0;
    int snap_tangent = 0;
    int snap_xline = 0;
    int split_count = 1;
    int image_sketch = 0;
    int image_inverse = 0;
    int image_contour = 0;
    // Not stored in the profile.
    int select_mode = 0;
    // Degrees, not stored.
    double select_rotate_angle = 0;
    double select_scale = 0;
    double select_translate_x = 0;
    double select_translate_y = 0;
    double font_size = 2;
    double font_space = 1;
    // Degrees.
    double font_angle = 0;
    int font_mode = 0;
    double font_radius = 10;
    int tangent_mode = 1;
    // Not stored.
    QString font_name;
    double select_offset = 0;
    int select_offset_count = 0;
    double select_lengthen = 0;
    double smooth_segment = 0.16;
};

// The one settings record of the CAD editor.
extern cad_settings_t CADdata;
