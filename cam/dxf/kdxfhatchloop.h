#pragma once

#include <cam/dxf/kdxfentity.h>

#include <memory>
#include <vector>

// KDxfHatchLoop: one boundary loop of a hatch: its type flags (92; bit 2 a polyline loop),
// the edge count the file gives (93) and the edges read (lines, arcs, ellipses and splines,
// or one light-weight polyline), which the loop owns.
class KDxfHatchLoop
{
public:
    explicit KDxfHatchLoop(int type) : type(type) {}

    int type = 0;
    int edgeCount = 0;
    std::vector<std::unique_ptr<KDxfEntity>> edges;
};
