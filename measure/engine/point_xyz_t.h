#pragma once

// One contour point of the aligner: the position in job units and the B angle in degrees.
struct point_xyz_t {
    double x = 0;
    double y = 0;
    double z = 0;
    double b = 0;
};
