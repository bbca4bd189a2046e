#pragma once

// Our own overlap and distance of two outlines, in doubles, for checking the no-fit polygons:
// edge crossings and vertex containment, never the clipping library or Boost.
#include <QPointF>
#include <QVector>

#include <algorithm>
#include <cmath>
#include <limits>

namespace overlapcheck
{

using Loop = QVector<QPointF>;

// An outline with its holes; the area between them is the material.
struct Shape
{
    Loop outer;
    QVector<Loop> holes;
};

inline double cross(const QPointF &o, const QPointF &a, const QPointF &b)
{
    return (a.x() - o.x()) * (b.y() - o.y()) - (a.y() - o.y()) * (b.x() - o.x());
}

inline double pointSegmentDistance(const QPointF &p, const QPointF &a, const QPointF &b)
{
    const double dx = b.x() - a.x();
    const double dy = b.y() - a.y();
    const double length2 = dx * dx + dy * dy;
    double t = length2 > 0 ? ((p.x() - a.x()) * dx + (p.y() - a.y()) * dy) / length2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(p.x() - (a.x() + t * dx), p.y() - (a.y() + t * dy));
}

// The segments cross at one point inside both: the end points of each lie on opposite sides of
// the other, each farther than `margin` from its line.
inline bool segmentsCross(const QPointF &a, const QPointF &b, const QPointF &c, const QPointF &d,
                          double margin = 0)
{
    const double ab = std::hypot(b.x() - a.x(), b.y() - a.y());
    const double cd = std::hypot(d.x() - c.x(), d.y() - c.y());
    if (ab == 0 || cd == 0)
        return false;
    const double d1 = cross(a, b, c) / ab;
    const double d2 = cross(a, b, d) / ab;
    const double d3 = cross(c, d, a) / cd;
    const double d4 = cross(c, d, b) / cd;
    auto opposite = [margin](double p, double q) {
        return (p > margin && q < -margin) || (p < -margin && q > margin);
    };
    return opposite(d1, d2) && opposite(d3, d4);
}

inline double segmentDistance(const QPointF &a, const QPointF &b, const QPointF &c,
                              const QPointF &d)
{
    if (segmentsCross(a, b, c, d))
        return 0;
    return std::min({pointSegmentDistance(a, c, d), pointSegmentDistance(b, c, d),
                     pointSegmentDistance(c, a, b), pointSegmentDistance(d, a, b)});
}

// Even-odd crossings of a ray to +x.
inline bool insideLoop(const QPointF &p, const Loop &loop)
{
    bool inside = false;
    for (int i = 0, j = loop.size() - 1; i < loop.size(); j = i++) {
        const QPointF &a = loop[i];
        const QPointF &b = loop[j];
        if ((a.y() > p.y()) != (b.y() > p.y())) {
            const double x = a.x() + (p.y() - a.y()) * (b.x() - a.x()) / (b.y() - a.y());
            if (p.x() < x)
                inside = !inside;
        }
    }
    return inside;
}

inline QVector<Loop> loopsOf(const Shape &shape)
{
    QVector<Loop> loops{shape.outer};
    loops += shape.holes;
    return loops;
}

inline double boundaryDistance(const QPointF &p, const Shape &shape)
{
    double best = std::numeric_limits<double>::infinity();
    for (const Loop &loop : loopsOf(shape)) {
        for (int i = 0, j = loop.size() - 1; i < loop.size(); j = i++)
            best = std::min(best, pointSegmentDistance(p, loop[j], loop[i]));
    }
    return best;
}

// p lies in the material, farther than `margin` from its boundary.
inline bool inMaterial(const QPointF &p, const Shape &shape, double margin)
{
    if (!insideLoop(p, shape.outer))
        return false;
    for (const Loop &hole : shape.holes) {
        if (insideLoop(p, hole))
            return false;
    }
    return boundaryDistance(p, shape) > margin;
}

// The materials of a and b share area: an edge of one crosses an edge of the other, or a vertex
// of one lies in the other's material, by more than `margin`. Touching is no overlap.
inline bool overlap(const Shape &a, const Shape &b, double margin)
{
    const QVector<Loop> loopsA = loopsOf(a);
    const QVector<Loop> loopsB = loopsOf(b);
    for (const Loop &la : loopsA) {
        for (int i = 0, j = la.size() - 1; i < la.size(); j = i++) {
            for (const Loop &lb : loopsB) {
                for (int k = 0, l = lb.size() - 1; k < lb.size(); l = k++) {
                    if (segmentsCross(la[j], la[i], lb[l], lb[k], margin))
                        return true;
                }
            }
        }
    }
    for (const Loop &lb : loopsB) {
        for (const QPointF &p : lb) {
            if (inMaterial(p, a, margin))
                return true;
        }
    }
    for (const Loop &la : loopsA) {
        for (const QPointF &p : la) {
            if (inMaterial(p, b, margin))
                return true;
        }
    }
    return false;
}

// The smallest distance between the outlines (holes included); 0 where edges cross.
inline double distance(const Shape &a, const Shape &b)
{
    double best = std::numeric_limits<double>::infinity();
    for (const Loop &la : loopsOf(a)) {
        for (int i = 0, j = la.size() - 1; i < la.size(); j = i++) {
            for (const Loop &lb : loopsOf(b)) {
                for (int k = 0, l = lb.size() - 1; k < lb.size(); l = k++)
                    best = std::min(best, segmentDistance(la[j], la[i], lb[l], lb[k]));
            }
        }
    }
    return best;
}

} // namespace overlapcheck
