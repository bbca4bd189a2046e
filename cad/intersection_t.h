#pragma once

#include <nc/kpoint.h>

#include <QVector>

class KEntityPolyline;
class KEntitySegment;

// One segment of the drawing crossed by the highlighted one: the crossings, the segment and
// the polyline holding it.
struct intersection_t {
    QVector<KPoint> points;
    KEntitySegment *segment = nullptr;
    KEntityPolyline *polyline = nullptr;
};
