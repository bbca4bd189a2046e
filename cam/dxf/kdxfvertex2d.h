#pragma once

// KDxfVertex2D: a vertex of a light-weight polyline: its place, the widths to the next vertex
// and the bulge of the piece that starts here.
class KDxfVertex2D
{
public:
    double x = 0;
    double y = 0;
    double startWidth = 0;
    double endWidth = 0;
    double bulge = 0;
};
