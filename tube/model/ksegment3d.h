#pragma once

#include <core/zelxpoint.h>

// KSegment3d: one segment of a tube contour, in tube coordinates (X along the tube axis, Y
// across, Z up toward the torch at rotation 0; tube units). x, y, z of the points are the
// position; the other members carry per-point angles (radians) that the writers of each
// profile fill. The type codes are the flat part model's: 0 rapid, 1 line, 2 clockwise arc,
// 3 counter-clockwise arc. A plain value.
struct KSegment3d {
    ZelXPoint start;
    ZelXPoint end;
    // The centre of an arc segment.
    ZelXPoint center;
    int type = 0;
    // Non-zero: cut at the corner feed instead of the cut feed.
    int cornerFlag = 0;
};
