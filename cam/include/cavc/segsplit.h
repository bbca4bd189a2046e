#pragma once

#include <cavc/plinevertex.h>

namespace cavc
{

// A segment split at a point on it (splitAtPoint): head runs from the segment's start to the
// point, tail from the point to the segment's end vertex.
struct SegSplit {
    PlineVertex head;
    PlineVertex tail;
};

} // namespace cavc
