/*
 * Cuts segments into pieces and records the exchange for undo. doIntersectionSegment collects
 * crossing points, and doSplit computes points on a circle; both end in splitSegment, which wraps
 * the points in point_angle_t and picks the line, arc or circle routine. Those routines start from
 * one piece, look for the piece that holds each point, cut it with cutAt, and give the results to
 * addSegmentPolyline. The segment passed to splitSegment is used up, so callers hand over a copy
 * and the original stays intact. The boxes at the top only spare pairs that cannot meet the
 * costlier crossing code.
 */
#include <cad/cadarea.h>

#include <cad/cadlogging.h>
#include <cad/intersection_t.h>
#include <cad/kcadundorecord.h>
#include <cad/kentitypolyline.h>
#include <cad/point_angle_t.h>
#include <cam/kentitysegment.h>
#include <core/planegeometry.h>
#include <machine/cad_settings_t.h>

#include <QSet>

#include <algorithm>
#include <cmath>
#include <functional>

// Cutting segments: the highlighted segment and everything it crosses at their crossings, a
// highlighted circle into equal arcs, and one segment at given points; each piece a
// one-segment polyline of its own.

namespace
{

// Sorts in ascending order of the key. Each pass moves the largest remaining entry to the end, so
// the next can be one shorter, and a pass without a swap ends the work. Equal keys keep their
// order.
void sortBy(QVector<point_angle_t *> &points, const std::function<double(point_angle_t *)> &key)
{
    for (int n = points.size(); n > 1; --n) {
        bool swapped = false;
        for (int i = 0; i + 1 < n; ++i) {
            if (key(points.at(i)) > key(points.at(i + 1))) {
                std::swap(points[i], points[i + 1]);
                swapped = true;
            }
        }
        if (!swapped)
            break;
    }
}

double angleOf(const KPoint &p, const KPoint &centre)
{
    return CalcAngle(p.x - centre.x, p.y - centre.y);
}

// The piece ends at p, and a copy of it starting at p joins the pieces.
void cutAt(QList<KEntitySegment *> &pieces, KEntitySegment *piece, const KPoint &p)
{
    // The copy must be made before the end is moved, since it takes the old end with it. Appending
    // may reallocate the list, so a loop over `pieces` has to stop right after this call.
    auto *copy = new KEntitySegment(piece);
    piece->end = p;
    copy->start = p;
    pieces.append(copy);
}

// The sweep from a0 to the direction of p about the centre in the sense d, brought back by a
// turn beyond +-limit.
double sweepTo(double a0, const KPoint &p, const KPoint &centre, int d, double limit)
{
    double s = CalcDelta(a0, angleOf(p, centre), d, false);
    if (s < -limit)
        s += 2 * M_PI;
    else if (s > limit)
        s -= 2 * M_PI;
    return s;
}

// The direction normalised into [0, 2 pi).
double fullTurn(double a)
{
    // fmod keeps the sign of its argument, so a negative rest needs one more turn: -pi/2 becomes 3
    // pi/2.
    a = std::fmod(a, 2 * M_PI);
    return a < 0 ? a + 2 * M_PI : a;
}

// The box that holds every crossing the segment can have, widened by a margin for rounding:
// a line's end points, an arc's or circle's centre +- radius (radius as the crossing code
// takes it), a Bezier's control points. `slack` widens an arc or circle further.
struct Extent {
    double x0, y0, x1, y1;
};

Extent extentOf(const KEntitySegment *s, double slack)
{
    Extent e{s->start.x, s->start.y, s->start.x, s->start.y};
    const auto take = [&e](const KPoint &p) {
        e.x0 = std::min(e.x0, p.x);
        e.y0 = std::min(e.y0, p.y);
        e.x1 = std::max(e.x1, p.x);
        e.y1 = std::max(e.y1, p.y);
    };
    // An arc gets the box of its whole circle. That may let through a pair that does not meet, but
    // it does not lose a crossing.
    if (s->type == KEntitySegment::Arc || s->type == KEntitySegment::Circle) {
        const KPoint &c = s->center;
        const double r = s->type == KEntitySegment::Circle
                             ? std::fabs(s->radius)
                             : std::hypot(s->start.x - c.x, s->start.y - c.y);
        const double w = r + 1e-9 + slack;
        e = Extent{c.x - w, c.y - w, c.x + w, c.y + w};
    } else {
        take(s->end);
        if (s->type == KEntitySegment::QuadraticBezier || s->type == KEntitySegment::CubicBezier)
            take(s->center);
        if (s->type == KEntitySegment::CubicBezier)
            take(s->knot2);
    }
    // The crossing code accepts points up to 1e-8 outside a line's box; rounding grows with
    // the size of the coordinates.
    const double scale =
        std::max({std::fabs(e.x0), std::fabs(e.y0), std::fabs(e.x1), std::fabs(e.y1)});
    // With coordinates up to 1000 the margin is 1e-6 + 1e-6 = 2e-6.
    const double m = 1e-6 + 1e-9 * scale;
    return Extent{e.x0 - m, e.y0 - m, e.x1 + m, e.y1 + m};
}

// Boxes that merely share an edge count as meeting, so touching segments still reach the crossing
// code.
bool meet(const Extent &a, const Extent &b)
{
    return a.x0 <= b.x1 && b.x0 <= a.x1 && a.y0 <= b.y1 && b.y0 <= a.y1;
}

// The crossing code takes a line as touching a circle while its squared distance from the
// centre exceeds the squared radius by up to 5e-9 over its squared length: the touching point
// lies up to sqrt(5e-9) / length beyond the radius.
double touchSlack(const KEntitySegment *line)
{
    const double l = std::hypot(line->end.x - line->start.x, line->end.y - line->start.y);
    // A line without length gets no slack, which avoids a division by zero.
    return l > 0 ? 7.1e-5 / l : 0.0;
}

} // namespace

void bubbleSort(QVector<point_angle_t *> &points)
{
    sortBy(points, [](point_angle_t *p) { return p->point.x; });
}

void bubbleSortA(QVector<point_angle_t *> &points)
{
    sortBy(points, [](point_angle_t *p) { return p->sweep; });
}

// Breaks up the highlighted segment's polyline and each polyline with a segment it crosses,
// putting one-segment polylines in their place. The highlighted segment's own polyline is broken
// up even if no crossing is found.
void CADArea::doIntersectionSegment()
{
    KEntitySegment *h = highlightedSegment;
    if (!h)
        return;
    KCadUndoRecord *record = addUndo(10);
    KEntityPolyline *holder = nullptr;
    for (KEntityPolyline *p : qAsConst(polylines))
        if (p->segments.contains(h)) {
            holder = p;
            break;
        }
    if (!holder) {
        qCDebug(lcCad) << "(1)SegmentNotFound!!";
        return;
    }
    // Only segments whose box meets the highlighted one's can cross it. Every line the
    // crossing code meets is put into line form (makeLine); one passed over gets the same, so
    // the drawing ends as it did when every segment went through the crossing code.
    const bool hLine = h->type == KEntitySegment::Line;
    const bool hCurve = h->type == KEntitySegment::Arc || h->type == KEntitySegment::Circle;
    const Extent hBox = extentOf(h, 0.0);
    // The slack depends on the line of the pair. For a highlighted line it is one value for the
    // whole loop; for a highlighted circle it changes with each line met, so the circle's box is
    // worked out again there.
    const double hSlack = hLine ? touchSlack(h) : 0.0;
    QVector<intersection_t> results;
    QVector<KPoint> collected;
    QSet<KEntityPolyline *> named{holder};
    QSet<KEntitySegment *> cut;
    for (KEntityPolyline *p : qAsConst(polylines)) {
        for (KEntitySegment *s : qAsConst(p->segments)) {
            const bool sLine = s->type == KEntitySegment::Line;
            bool near;
            if (h->type == KEntitySegment::Circle && sLine)
                near = meet(extentOf(h, touchSlack(s)), extentOf(s, 0.0));
            else if (hLine && s->type == KEntitySegment::Circle)
                near = meet(hBox, extentOf(s, hSlack));
            else
                near = meet(hBox, extentOf(s, 0.0));
            if (!near) {
                if (sLine && (hLine || hCurve))
                    s->makeLine();
                continue;
            }
            QVector<KPoint> points;
            if (h->intersection(s, &points) > 0 && !points.isEmpty()) {
                results.append(intersection_t{points, s, p});
                collected += points;
                named.insert(p);
                cut.insert(s);
            }
        }
    }
    QList<KEntityPolyline *> removed;
    QList<KEntityPolyline *> kept;
    kept.reserve(polylines.size());
    for (KEntityPolyline *p : qAsConst(polylines))
        (named.contains(p) ? removed : kept).append(p);
    // The old polylines leave the drawing before any piece is added, so the new ones are appended
    // to the kept list. `entities` takes over the old ones, and the undo record lists them.
    polylines = kept;
    for (KEntityPolyline *p : qAsConst(removed)) {
        entities.adopt(p);
        record->delList.append(p);
    }
    // Copies are cut, because the originals still belong to the removed polylines that the undo
    // record refers to. Each crossed segment is cut at its own points, the highlighted one at all
    // of them together.
    for (const intersection_t &r : qAsConst(results))
        splitSegment(new KEntitySegment(r.segment), r.points, record);
    splitSegment(new KEntitySegment(h), collected, record);
    // Neighbours that were not cut would vanish with their polyline, so each is copied into one of
    // its own.
    for (KEntityPolyline *p : qAsConst(removed)) {
        for (KEntitySegment *s : qAsConst(p->segments)) {
            if (s != h && !cut.contains(s))
                addSegmentPolyline(new KEntitySegment(s), record);
        }
    }
    if (!results.isEmpty())
        update();
}

void CADArea::doSplit()
{
    KEntitySegment *h = highlightedSegment;
    if (!h || h->type == KEntitySegment::Line || h->type == KEntitySegment::Arc)
        return;
    QVector<KPoint> points;
    if (h->type == KEntitySegment::Circle) {
        // The first point lies straight along +y from the centre and the others follow
        // counter-clockwise. A count of 4 on a unit circle about the origin gives (0,1), (-1,0),
        // (0,-1), (1,0). A count of 0 gives no points, and the circle goes back whole.
        const int n = CADdata.split_count;
        for (int i = 0; i < n; ++i) {
            const double a = M_PI / 2 + 2 * M_PI * i / n;
            points.append(KPoint(h->center.x + h->radius * std::cos(a),
                                 h->center.y + h->radius * std::sin(a)));
        }
    }
    splitHSegment(points, addUndo(9));
}

void CADArea::splitHSegment(QVector<KPoint> points, KCadUndoRecord *record)
{
    for (int e = 0; e < polylines.size(); ++e) {
        const int j = polylines.at(e)->segments.indexOf(highlightedSegment);
        if (j < 0)
            continue;
        qCDebug(lcCad) << "splitHSegment::found HSegment()" << points.size() << "EntityList.at(e)"
                       << polylines.at(e)->segments.size();
        // The copy is taken before the removal, so the cutting has a segment of its own to work
        // on. The return below matters too, as the removal may change the list this loop runs
        // over.
        auto *copy = new KEntitySegment(highlightedSegment);
        removeSegment(record, e, j);
        splitSegment(copy, points, record);
        return;
    }
}

// Takes over `segment`: it ends up in the drawing as a piece or is deleted on the way. Without
// points it is added uncut.
void CADArea::splitSegment(KEntitySegment *segment, QVector<KPoint> points,
                           KCadUndoRecord *record)
{
    if (points.isEmpty()) {
        qCDebug(lcCad) << "splitSegment()==NO-POINTS!!!";
        addSegmentPolyline(segment, record);
        return;
    }
    QVector<point_angle_t *> list;
    for (const KPoint &p : qAsConst(points)) {
        auto *pa = new point_angle_t;
        pa->point = p;
        list.append(pa);
    }
    if (segment->type == KEntitySegment::Line)
        splitLineSegment(segment, list, record);
    else if (segment->type == KEntitySegment::Arc)
        splitArcSegment(segment, list, record);
    else
        splitCircleSegment(segment, list, record);
    // The routines get the list by reference and delete the entries they take out, so this frees
    // just the ones left after an early return.
    qDeleteAll(list);
}

void CADArea::splitLineSegment(KEntitySegment *segment, QVector<point_angle_t *> &points,
                               KCadUndoRecord *record)
{
    bubbleSort(points);
    // Puts the end with the smaller x first. A vertical line has its ends exchanged as well, which
    // does no harm to its shape.
    if (!(segment->end.x > segment->start.x))
        std::swap(segment->start, segment->end);
    QList<KEntitySegment *> pieces{segment};
    while (!points.isEmpty()) {
        point_angle_t *pa = points.takeLast();
        const KPoint p = pa->point;
        delete pa;
        for (KEntitySegment *piece : qAsConst(pieces)) {
            // Points come from the largest x down. A line from 0 to 10 cut at 3 and 7 becomes 0-7,
            // 7-10, and then 0-3, 7-10, 3-7. A point on a piece's end is passed over, so a
            // repeated point leaves no piece without length.
            if (piece->pointOnTheLine(p.x, p.y) && !piece->pointOnTheEnd(p.x, p.y)) {
                cutAt(pieces, piece, p);
                break;
            }
        }
    }
    for (KEntitySegment *piece : qAsConst(pieces))
        addSegmentPolyline(piece, record);
}

void CADArea::splitArcSegment(KEntitySegment *segment, QVector<point_angle_t *> &points,
                              KCadUndoRecord *record)
{
    const int d = int(segment->direction);
    const double a0 = angleOf(segment->start, segment->center);
    const double a1 = angleOf(segment->end, segment->center);
    // Sweeps of the end and of the points are all measured from the arc's start in its own sense,
    // so they can be compared directly.
    const double full = CalcDelta(a0, a1, d, false);
    for (point_angle_t *pa : qAsConst(points)) {
        pa->angle = angleOf(pa->point, segment->center);
        pa->sweep = CalcDelta(a0, pa->angle, d, false);
    }
    bubbleSortA(points);
    QList<KEntitySegment *> pieces{segment};
    while (!points.isEmpty()) {
        point_angle_t *pa = points.takeLast();
        const double cut = pa->sweep;
        const KPoint p = pa->point;
        delete pa;
        for (KEntitySegment *piece : qAsConst(pieces)) {
            const double s = sweepTo(a0, piece->start, segment->center, d, 6.26);
            const double e = CalcDelta(a0, angleOf(piece->end, segment->center), d, false);
            // An arc with a negative sweep counts down from its start, so the comparisons turn
            // round. The 1e-8 limits keep a cut at an end, or a repeated one, from leaving an
            // empty piece.
            const bool inside = full > 0 ? s < cut && cut < e : s > cut && cut > e;
            if (std::fabs(s - cut) >= 1e-8 && std::fabs(e - cut) >= 1e-8 && inside) {
                cutAt(pieces, piece, p);
                break;
            }
        }
    }
    for (KEntitySegment *piece : qAsConst(pieces))
        addSegmentPolyline(piece, record);
}

void CADArea::splitCircleSegment(KEntitySegment *segment, QVector<point_angle_t *> &points,
                                 KCadUndoRecord *record)
{
    qCDebug(lcCad) << "splitCircleSegment()" << points.size();
    if (points.isEmpty()) {
        addSegmentPolyline(segment, record);
        return;
    }
    if (points.size() == 1) {
        const KPoint p = points.first()->point;
        // One point cannot divide a circle. The first one is stored as start and end, with lineB
        // set to show it; a later, different point is joined by the stored one, and the two make
        // two arcs.
        if (segment->lineB == 0) {
            segment->start = segment->end = p;
            segment->lineB = 1.0;
            addSegmentPolyline(segment, record);
            return;
        }
        if (segment->start.isEqualXY(p.x, p.y)) {
            addSegmentPolyline(segment, record);
            return;
        }
        auto *mark = new point_angle_t;
        mark->point = segment->start;
        points.append(mark);
    }
    const KPoint c = segment->center;
    for (point_angle_t *pa : qAsConst(points))
        pa->angle = pa->sweep = fullTurn(angleOf(pa->point, c));
    // Sorting by direction decides which point comes first. The sweeps are then measured again
    // from that point, counter-clockwise, and the rest of the list is still in ascending order.
    bubbleSortA(points);
    point_angle_t *first = points.takeFirst();
    const KPoint p0 = first->point;
    delete first;
    const double a0 = angleOf(p0, c);
    for (point_angle_t *pa : qAsConst(points)) {
        pa->angle = angleOf(pa->point, c);
        pa->sweep = CalcDelta(a0, pa->angle, 1, false);
    }
    auto *arc = new KEntitySegment(segment);
    delete segment;
    arc->type = KEntitySegment::Arc;
    arc->direction = 1;
    // With start and end both at the first point, this arc stands for the full turn that the loop
    // divides.
    arc->start = arc->end = p0;
    QList<KEntitySegment *> pieces{arc};
    constexpr double Turn = 6.263185307179587;
    while (!points.isEmpty()) {
        point_angle_t *pa = points.takeFirst();
        const double h = pa->sweep;
        const KPoint p = pa->point;
        delete pa;
        qCDebug(lcCad) << "segments LOOP::" << pieces.size();
        for (KEntitySegment *piece : qAsConst(pieces)) {
            const double s = sweepTo(a0, piece->start, c, 1, Turn);
            double e = CalcDelta(a0, angleOf(piece->end, c), 1, false);
            // The end of the last piece is the first point again; its sweep of 0 has to count as a
            // whole turn or nothing could lie before it.
            if (std::fabs(e) < 1e-9)
                e += 2 * M_PI;
            // Points at 0, 90, 180 and 270 degrees give 0-90 and 90-360, then 90-180 and 180-360,
            // and so on. While there is one piece, a point clear of the start cuts it without the
            // range test. A repeated point equals a piece's start and is dropped.
            const bool cut = (s < h && e > h) || (pieces.size() == 1 && h > 1e-9);
            qCDebug(lcCad) << (cut ? "true" : "false") << "DELTA_OK??" << s << h << e;
            if (cut) {
                cutAt(pieces, piece, p);
                break;
            }
        }
    }
    for (KEntitySegment *piece : qAsConst(pieces)) {
        // fillBulge describes the shorter arc; a piece over half a turn keeps its own sweep,
        // counter-clockwise from its start, in a bulge above 1.
        const double sweep = CalcDelta(angleOf(piece->start, c), angleOf(piece->end, c), 1, false);
        piece->fillBulge();
        if (sweep > M_PI) {
            piece->type = KEntitySegment::Arc;
            piece->direction = 1;
            // The bulge is the tangent of a quarter of the sweep: 1 for half a turn, about 2.414
            // for 270 degrees.
            piece->bulge = std::tan(sweep / 4);
        }
        addSegmentPolyline(piece, record);
    }
}
