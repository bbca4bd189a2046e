#pragma once

// A plain pair of doubles, a point of a guide line in drawing units.
struct Vec2 {
    double x = 0.0;
    double y = 0.0;
};
