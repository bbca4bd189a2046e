#pragma once

// The two axes of an arc plane and the helix axis, as axis indexes of ZelXPoint: XY (plane 0)
// with z, XZ (1) with y, YZ (2, and the invalid plane 3) with x.
struct PlaneAxes {
    int first;
    int second;
    int helix;
};

inline PlaneAxes planeAxes(int plane)
{
    switch (plane) {
    case 0:
        return {0, 1, 2};
    case 1:
        return {0, 2, 1};
    default:
        return {1, 2, 0};
    }
}
