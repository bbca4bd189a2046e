#pragma once

#include <tube/model/kontour3d.h>
#include <tube/model/ksegment3d.h>

#include <QVector>

#include <cmath>

// A tube contour segment from `start` to `end` of `type` (1 line), everything else zero.
inline KSegment3d tubeSegment(ZelXPoint start, ZelXPoint end, int type = 1)
{
    KSegment3d s;
    s.start = start;
    s.end = end;
    s.type = type;
    return s;
}

// A point of the cylinder of radius r at X x and position angle psi (CalcAngle of (y, z)).
inline ZelXPoint tubeOnSkin(double x, double psi, double r)
{
    return ZelXPoint(x, r * std::cos(psi), r * std::sin(psi));
}

// A closed chain of lines through the points on `surface`, the last one joined to the first.
inline Kontour3d tubeClosedChain(int surface, const QVector<ZelXPoint> &points)
{
    Kontour3d contour(surface);
    for (int i = 0; i < points.size(); ++i)
        contour.segments.append(tubeSegment(points.at(i), points.at((i + 1) % points.size())));
    contour.closed = true;
    return contour;
}
