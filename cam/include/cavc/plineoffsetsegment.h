#pragma once

#include <cavc/plinevertex.h>
#include <cavc/vector.h>

namespace cavc
{
namespace internal
{

// One segment of a polyline offset on its own, before the joins. startVertex carries the
// offset segment's shape; endVertex's bulge is the input end vertex's, not a shape of this
// segment; origEndPos is the input segment's end, about which connection arcs are drawn. An arc
// whose offset radius fell below 1e-8 is collapsed: a line between its moved end points.
struct PlineOffsetSegment {
    PlineVertex startVertex;
    PlineVertex endVertex;
    Vector2 origEndPos;
    bool arcCollapsed = false;
};

} // namespace internal
} // namespace cavc
