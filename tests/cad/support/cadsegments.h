#pragma once

#include <cad/cadarea.h>
#include <cad/kentitypolyline.h>
#include <cam/kentitysegment.h>

#include <QList>

// Segments built field by field for the drawing area's tests, and a polyline of them put into
// a drawing area's drawing (the area frees both with itself).
namespace cadsegments
{

inline KEntitySegment *segment(int type, KPoint start, KPoint end, KPoint center = {},
                               KPoint knot2 = {})
{
    auto *s = new KEntitySegment;
    s->type = type;
    s->start = start;
    s->end = end;
    s->center = center;
    s->knot2 = knot2;
    return s;
}

inline KEntitySegment *line(double x1, double y1, double x2, double y2)
{
    return segment(KEntitySegment::Line, {x1, y1}, {x2, y2});
}

inline KEntitySegment *circle(double cx, double cy, double r)
{
    KEntitySegment *s = segment(KEntitySegment::Circle, {cx - r, cy}, {cx - r, cy}, {cx, cy});
    s->radius = r;
    return s;
}

inline KEntitySegment *arc(KPoint start, KPoint end, KPoint center, double direction, double bulge)
{
    KEntitySegment *s = segment(KEntitySegment::Arc, start, end, center);
    s->direction = direction;
    s->bulge = bulge;
    return s;
}

inline KEntityPolyline *addPolyline(CADArea &area, const QList<KEntitySegment *> &segments)
{
    auto *polyline = new KEntityPolyline(area.entityName);
    polyline->segments = segments;
    area.polylines.append(polyline);
    return polyline;
}

// Every segment of the area's drawing, in drawing order.
inline QList<KEntitySegment *> drawnSegments(const CADArea &area)
{
    QList<KEntitySegment *> all;
    for (KEntityPolyline *p : area.polylines)
        all += p->segments;
    return all;
}

// Two lines of length 1 along X, (0, 0)-(1, 0) and (1, 0)-(2, 0), each in a polyline of the
// area's drawing, selected in that order; returned as selected.
inline QList<KEntitySegment *> selectUnitChain(CADArea &area)
{
    KEntitySegment *a = line(0, 0, 1, 0);
    KEntitySegment *b = line(1, 0, 2, 0);
    addPolyline(area, {a});
    addPolyline(area, {b});
    area.selectedList = {a, b};
    return area.selectedList;
}

} // namespace cadsegments
