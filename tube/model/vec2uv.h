#pragma once

// Vec2uv: a point of a rectangular tube's surface unrolled for the direction check: u the
// distance around the section from TubeRect's origin, v the position along the tube. A plain
// value.
struct Vec2uv {
    double u = 0.0;
    double v = 0.0;
};
