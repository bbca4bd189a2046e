#pragma once

// Vec3: a point in tube coordinates (X along the tube axis, Y across, Z up; tube units). A
// plain value.
struct Vec3 {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
};
