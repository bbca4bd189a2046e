#include <cad/cadarea.h>

#include <cad/kentitypolyline.h>
#include <cam/kentitysegment.h>
#include <core/geometry.h>
#include <machine/cad_settings_t.h>

#include <cmath>

// Snapping of the drawing area: the pointer from widget pixels to drawing units, attracted by
// a segment end, a crossing of guide lines, a guide line or the grid. The tolerance is the
// grid step in drawing units, whatever the zoom.

bool intersectSegments(const Vec2 &a1, const Vec2 &a2, const Vec2 &b1, const Vec2 &b2, Vec2 &out)
{
    const double d = (b2.y - b1.y) * (a2.x - a1.x) - (b2.x - b1.x) * (a2.y - a1.y);
    if (std::fabs(d) < 1e-9)
        return false;
    // The lines are infinite: t is not limited to the points' span.
    const double t = ((b1.x - a1.x) * (b2.y - b1.y) - (b1.y - a1.y) * (b2.x - b1.x)) / d;
    out.x = a1.x + t * (a2.x - a1.x);
    out.y = a1.y + t * (a2.y - a1.y);
    return true;
}

double CADArea::distance2line(cad_guideline_t &line, double x, double y)
{
    double fx = 0, fy = 0;
    projectionPointLine(line.start.x, line.start.y, line.end.x, line.end.y, x, y, fx, fy);
    return std::hypot(x - fx, y - fy);
}

double CADArea::distance2xlineIntersection(double x, double y, Vec2 &out)
{
    double best = 1e20;
    const int n = xlineList.size();
    for (int i = 0; i < n; ++i) {
        const cad_guideline_t &a = xlineList.at(i);
        for (int j = i; j < n; ++j) {
            const cad_guideline_t &b = xlineList.at(j);
            Vec2 crossing;
            if (!intersectSegments(a.start, a.end, b.start, b.end, crossing))
                continue;
            const double d = std::hypot(crossing.x - x, crossing.y - y);
            if (d < best) {
                best = d;
                out = crossing;
            }
        }
    }
    return best;
}

void CADArea::snapPosition(double &x, double &y)
{
    snapInput = KPoint(x, y);
    x = x / scale - viewOffset.x;
    y = (height() - y) / scale - viewOffset.y;
    // Picking in plain select mode and the tools that pick segments use the raw position.
    if ((mode == 1 && CADdata.select_mode == 1 && movingVertex == 0) || mode == 7 || mode == 10 ||
        mode == 11 || mode == 14)
        return;
    if (mode == 3 && CADdata.snap_tangent && snapTangent(x, y))
        return;
    const double tolerance = gridStep;
    bool snapped = false;
    if (CADdata.snap_vertex) {
        double best = -1;
        KPoint nearest;
        auto take = [&](const KPoint &p) {
            const double d = (p.x - x) * (p.x - x) + (p.y - y) * (p.y - y);
            if (best < 0 || d < best) {
                best = d;
                nearest = p;
            }
        };
        for (const KEntityPolyline *polyline : qAsConst(polylines)) {
            for (const KEntitySegment *segment : polyline->segments) {
                take(segment->start);
                take(segment->end);
            }
        }
        if (best >= 0 && std::sqrt(best) < tolerance) {
            x = nearest.x;
            y = nearest.y;
            snapped = true;
        }
    }
    if (!snapped && CADdata.snap_xline && !xlineList.isEmpty()) {
        Vec2 crossing;
        if (distance2xlineIntersection(x, y, crossing) < tolerance) {
            x = crossing.x;
            y = crossing.y;
            snapped = true;
        } else {
            double best = -1;
            int nearest = -1;
            for (int i = 0; i < xlineList.size(); ++i) {
                const double d = distance2line(xlineList[i], x, y);
                if (nearest < 0 || d < best) {
                    best = d;
                    nearest = i;
                }
            }
            if (best < tolerance) {
                const cad_guideline_t &line = xlineList.at(nearest);
                double fx = x, fy = y;
                projectionPointLine(line.start.x, line.start.y, line.end.x, line.end.y, x, y, fx,
                                    fy);
                x = fx;
                y = fy;
                snapped = true;
            }
        }
    }
    // A grid step of 0 gives no grid to snap to.
    if (!snapped && CADdata.snap_grid && gridStep > 0) {
        x = std::round(x / gridStep) * gridStep;
        y = std::round(y / gridStep) * gridStep;
    }
    adjustSnap(x, y);
    cursor = KPoint(x, y);
}
