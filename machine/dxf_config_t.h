#pragma once

#include <core/sharedvalue.h>

// dxf_config_t: the drawing-import options shared by the DXF and HPGL importers: how curves
// become segments (lengths in machine units), the contour direction and the path optimisation.
// The drawing-import readers of the core object fill it on the GUI thread; the importers read
// it. The two fields the CAM reads (through the core object's splineSegmentLength and
// dxfPathOptimisation) are read on the CAM's worker threads too and are shared values.
struct dxf_config_t {
    SharedValue<double> spline_segment_length = 0.01;
    int ellipse_segments = 16;
    // At least 8.
    int spline_segments = 16;
    int ellipse_mode = 1;
    int contour_direction = 0;
    SharedValue<bool> path_optimisation = false;
};

// The one options record of the importers.
extern dxf_config_t dxf_config;
