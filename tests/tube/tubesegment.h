#pragma once

#include <tube/model/ksegment3d.h>

// A tube contour segment from `start` to `end` of `type` (1 line), everything else zero.
inline KSegment3d tubeSegment(ZelXPoint start, ZelXPoint end, int type = 1)
{
    KSegment3d s;
    s.start = start;
    s.end = end;
    s.type = type;
    return s;
}
