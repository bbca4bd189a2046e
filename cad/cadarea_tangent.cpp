#include <cad/cadarea.h>

#include <cad/cadlogging.h>
#include <cad/kcadundorecord.h>
#include <cad/kentitypolyline.h>
#include <cam/kentitysegment.h>

#include <cmath>

// The tangent tool: the outer tangent line of two circles, its touch points marking or cutting
// both circles in one undo step of code 11; and the tangent snap of the polyline tool.

namespace
{

double squared(const KPoint &a, double x, double y)
{
    return (a.x - x) * (a.x - x) + (a.y - y) * (a.y - y);
}

// The crossings of the circle on the diameter from `from` to `centre` (Thales' circle) with the
// circle about `centre` of `radius`: the touch points of the tangents from `from`.
int touchPoints(const KPoint &from, const KPoint &centre, double radius, QVector<KPoint> *out)
{
    const double half = std::hypot(centre.x - from.x, centre.y - from.y) / 2;
    return intersectionCircles((from.x + centre.x) / 2, (from.y + centre.y) / 2, half, centre.x,
                               centre.y, radius, out);
}

// The nearest segment of the given types to (x, y) and its distance, null for none.
KEntitySegment *nearestOfTypes(const QList<KEntityPolyline *> &polylines, double x, double y,
                               bool withArcs, double &best)
{
    KEntitySegment *found = nullptr;
    best = 1e20;
    for (KEntityPolyline *p : polylines) {
        for (KEntitySegment *s : qAsConst(p->segments)) {
            if (s->type != KEntitySegment::Circle && !(withArcs && s->type == KEntitySegment::Arc))
                continue;
            const double d = s->distance2point(x, y);
            if (d < best) {
                best = d;
                found = s;
            }
        }
    }
    return found;
}

} // namespace

void CADArea::highlightTangentSegment(double x, double y)
{
    double d = 0;
    KEntitySegment *nearest = nearestOfTypes(polylines, x, y, false, d);
    if (!(nearest && d <= gridStep))
        nearest = nullptr;
    if (!tangentFirstChosen) {
        if (tangentSegment1 != nearest) {
            tangentSegment1 = nearest;
            update();
        }
        return;
    }
    if (nearest && nearest != tangentSegment1) {
        if (tangentSegment2 != nearest) {
            tangentSegment2 = nearest;
            update();
        }
        return;
    }
    const bool was = tangentSegment2 != nullptr;
    tangentSegment2 = nullptr;
    tangentLineReady = 0;
    if (was)
        update();
}

void CADArea::buildTangentLine(double x, double y)
{
    if (!tangentSegment1 || !tangentSegment2)
        return;
    tangentLineReady = 0;
    const bool firstLarger = tangentSegment1->radius >= tangentSegment2->radius;
    const KEntitySegment *large = firstLarger ? tangentSegment1 : tangentSegment2;
    const KEntitySegment *small = firstLarger ? tangentSegment2 : tangentSegment1;
    const KPoint cL = large->center, cS = small->center;
    const double rL = large->radius, rS = small->radius;
    const double diff = rL - rS;
    if (!(diff >= 0.001)) {
        qCDebug(lcCad) << "THE SAME DIAMETER CIRCLES:::" << diff;
        return;
    }
    QVector<KPoint> points;
    if (touchPoints(cS, cL, diff, &points) != 2) {
        qCDebug(lcCad) << "ERROR::buildTangent()(points.count()!=2)";
        return;
    }
    KPoint onLarge[2];
    for (int i = 0; i < 2; ++i)
        onLarge[i] = KPoint(cL.x + (points.at(i).x - cL.x) * rL / diff,
                            cL.y + (points.at(i).y - cL.y) * rL / diff);
    const KPoint t =
        squared(onLarge[0], x, y) < squared(onLarge[1], x, y) ? onLarge[0] : onLarge[1];
    QVector<KPoint> points3;
    if (touchPoints(t, cS, rS, &points3) != 2) {
        qCDebug(lcCad) << "ERROR::buildTangent()(points3.count()!=2)";
        return;
    }
    const KPoint p0 = points3.at(0);
    double k1, k2;
    if (std::fabs(cL.x - t.x) <= 0.001) {
        k1 = (cS.x - p0.x) / (cS.y - p0.y);
        k2 = (cL.x - t.x) / (cL.y - t.y);
    } else {
        k1 = (cS.y - p0.y) / (cS.x - p0.x);
        k2 = (cL.y - t.y) / (cL.x - t.x);
    }
    KPoint p;
    if (std::fabs(k1 - k2) <= 1e-6) {
        p = p0;
        qCDebug(lcCad) << "FIRST-CHECK k1-k2" << k1 << k2 << k1 - k2;
    } else {
        p = points3.at(1);
        qCDebug(lcCad) << "DOUBLE-CHECK k1-k2" << k1 << k2 << k1 - k2;
    }
    tangentLineReady = 1;
    tangentPoint1 = firstLarger ? t : p;
    tangentPoint2 = firstLarger ? p : t;
    update();
}

void CADArea::mousePressTangentHandler(double, double, int)
{
    qCDebug(lcCad) << "mousePressTangentHandler()" << tangentFirstChosen;
    if (!tangentFirstChosen) {
        if (tangentSegment1)
            tangentFirstChosen = 1;
        update();
        return;
    }
    if (tangentLineReady == 1) {
        KCadUndoRecord *record = addUndo(11);
        auto *line = new KEntitySegment;
        line->type = KEntitySegment::Line;
        line->start = tangentPoint1;
        line->end = tangentPoint2;
        line->center = KPoint((tangentPoint1.x + tangentPoint2.x) / 2,
                              (tangentPoint1.y + tangentPoint2.y) / 2);
        addSegmentPolyline(line, record);
        // Found again by their geometry too, should both circles have shared a polyline.
        auto *first = new KEntitySegment(tangentSegment1);
        deleteSegment(tangentSegment1, record);
        splitSegment(first, {tangentPoint1}, record);
        auto *second = new KEntitySegment(tangentSegment2);
        deleteSegment(tangentSegment2, record);
        splitSegment(second, {tangentPoint2}, record);
        qCDebug(lcCad) << "TANGENT";
        if (record)
            record->print();
    }
    tangentLineReady = 0;
    tangentFirstChosen = 0;
    tangentSegment1 = nullptr;
    tangentSegment2 = nullptr;
    update();
}

void CADArea::mouseMoveTangentHandler(double x, double y, int buttons)
{
    if (tangentFirstChosen) {
        highlightTangentSegment(x, y);
        if (tangentSegment2)
            buildTangentLine(x, y);
    } else if (buttons == Qt::NoButton) {
        highlightTangentSegment(x, y);
    }
}

bool CADArea::snapTangent(double &x, double &y)
{
    double d = 0;
    const KEntitySegment *found = nearestOfTypes(polylines, x, y, true, d);
    if (!found || !(d < gridStep))
        return false;
    const KPoint from(currentPolyline.start_x, currentPolyline.start_y);
    QVector<KPoint> points;
    const int n = touchPoints(from, found->center, found->radius, &points);
    if (n <= 0 || points.isEmpty())
        return false;
    KPoint kept = points.first();
    if (points.size() > 1 && !(squared(points.at(0), x, y) < squared(points.at(1), x, y)))
        kept = points.at(1);
    x = kept.x;
    y = kept.y;
    adjustSnap(x, y);
    cursor = KPoint(x, y);
    return true;
}
