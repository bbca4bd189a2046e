#pragma once

#include <QtGlobal>

// The bounding box of a nesting path, in nesting units: its smallest x and y and its extents.
struct nest_bounds_t
{
    qint64 x = 0;
    qint64 y = 0;
    qint64 width = 0;
    qint64 height = 0;
};
