#pragma once

#include <QtGlobal>

// A stretch of edge that a placed part shares with another, in nesting units.
struct nest_segment_t
{
    qint64 x1 = 0;
    qint64 y1 = 0;
    qint64 x2 = 0;
    qint64 y2 = 0;
};
