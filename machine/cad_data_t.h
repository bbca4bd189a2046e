#pragma once

// cad_data_t: the 2D CAD editor's settings (chamfers and fillets in machine units, snaps,
// image tracing, text and tangents). The drawing-import reader of the core object fills it
// from the profile; the CAD editor reads and changes it. GUI thread.
struct cad_data_t {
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
    double font_size = 2;
    double font_space = 1;
    // Degrees.
    double font_angle = 0;
    int font_mode = 0;
    double font_radius = 10;
    int tangent_mode = 1;
    double smooth_segment = 0.16;
};

// The one settings record of the CAD editor.
extern cad_data_t CADdata;
