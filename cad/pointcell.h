#pragma once

#include <nc/kpoint.h>

#include <QPair>
#include <QtGlobal>
#include <cmath>

// The cell of a grid of 1e-4 holding a point: two points equal within 1e-4 on each axis lie
// in the same or neighbouring cells. Far and non-finite coordinates share the outermost
// cells, where an exact comparison still tells them apart.
using PointCell = QPair<qint64, qint64>;

inline qint64 pointCellIndex(double v)
{
    constexpr double Limit = 4e18;
    const double c = std::floor(v / 1e-4);
    if (!(c > -Limit))
        return qint64(-Limit);
    if (!(c < Limit))
        return qint64(Limit);
    return qint64(c);
}

inline PointCell pointCell(const KPoint &p)
{
    return PointCell(pointCellIndex(p.x), pointCellIndex(p.y));
}
