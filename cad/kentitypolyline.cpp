/*
 * Builds a path as an ordered list of heap-allocated segments, moves it and cuts it. The
 * constructors and the add methods fill the list; translate and rotate then change those same
 * segment objects in place. The split methods keep the given segment object as one of the pieces
 * and insert new objects for the rest, so pointers to it stay valid. splitSegment picks the cut by
 * segment type, and lines and arcs share cutFarthestFirst, differing mainly in how they measure a
 * point's place along the path.
 */
#include <cad/kentitypolyline.h>

#include <cad/cadlogging.h>
#include <cad/draw_arc_t.h>
#include <cad/draw_circle_t.h>
#include <cam/cadspline.h>
#include <cam/kentitysegment.h>
#include <cam/rotate_2d_t.h>
#include <core/planegeometry.h>
#include <nc/k3spline.h>
#include <nc/kimport2d.h>

#include <QStringList>
#include <algorithm>
#include <cmath>

namespace
{

// The caller takes over the raw pointer and must put it in a segments list, or nothing can delete
// it later. Fields other than type, start and end stay as the constructor left them.
KEntitySegment *newSegment(int type, const KPoint &start, const KPoint &end)
{
    auto *s = new KEntitySegment;
    s->type = type;
    s->start = start;
    s->end = end;
    return s;
}

KPoint pointOf(const cavc_point &p)
{
    return KPoint(p.x, p.y);
}

} // namespace

KEntityPolyline::KEntityPolyline(const QString &n) : name(n) {}

KEntityPolyline::KEntityPolyline(const KEntityPolyline *other)
{
    // A null source leaves an empty polyline with an empty name.
    if (!other)
        return;
    name = other->name;
    for (const KEntitySegment *s : other->segments)
        segments.append(new KEntitySegment(s));
}

KEntityPolyline::KEntityPolyline(const KImport2D *k, const QString &n) : name(n)
{
    if (!k)
        return;
    if (k->action != KImport2D::Spline) {
        segments.append(new KEntitySegment(k));
        return;
    }
    const K3Spline *spline = k->spline;
    // A null spline counts as zero control points of degree 0, which fails both spline branches
    // below and ends at the debug line.
    const int count = spline ? spline->control_list.size() : 0;
    const int degree = spline ? spline->degree : 0;
    if (spline && count > 0 && !spline->weights.isEmpty()) {
        // Through the first control point, the curve at i / (n + 1) and the last control point.
        CADSpline fit;
        QVector<KPoint> through;
        through.append(pointOf(spline->control_list.first()));
        // The parameter leaves out 0 and 1, whose places the first and last control points take.
        // With 4 control points it runs 0.2, 0.4, 0.6, 0.8, so the fit gets 6 points.
        for (int i = 1; i <= count; ++i)
            through.append(pointOf(spline->evaluateNURBS(double(i) / (count + 1))));
        through.append(pointOf(spline->control_list.last()));
        for (const KPoint &p : through) {
            fit.xs.append(p.x);
            fit.ys.append(p.y);
        }
        fit.fillP12();
        // Piece i spans through[i] to through[i + 1], so fillP12 may yield at most one entry per
        // gap between points.
        for (int i = 0; i < fit.p1x.size(); ++i) {
            KEntitySegment *s = newSegment(KEntitySegment::CubicBezier, through[i], through[i + 1]);
            s->center = KPoint(fit.p1x[i], fit.p1y[i]);
            s->knot2 = KPoint(fit.p2x[i], fit.p2y[i]);
            segments.append(s);
        }
        return;
    }
    // A chain of Bezier pieces sharing their joints: 1 + k * degree control points.
    if (spline && (degree == 2 || degree == 3) && count > degree && (count - 1) % degree == 0) {
        const QVector<cavc_point> &c = spline->control_list;
        // Stepping by the degree makes the end of one piece the start of the next. Seven control
        // points of degree 3 give i = 0 and 3, the pieces 0 to 3 and 3 to 6; i = 6 fails the
        // bound.
        for (int i = 0; i + degree < count; i += degree) {
            KEntitySegment *s = newSegment(degree == 3 ? KEntitySegment::CubicBezier
                                                       : KEntitySegment::QuadraticBezier,
                                           pointOf(c[i]), pointOf(c[i + degree]));
            // For a Bezier, center holds the first inner control point; only a cubic has a second,
            // kept in knot2.
            s->center = pointOf(c[i + 1]);
            s->weights[0] = s->weights[1] = s->weights[3] = 1.0;
            if (degree == 3) {
                s->knot2 = pointOf(c[i + 2]);
                s->weights[2] = 1.0;
            }
            segments.append(s);
        }
        return;
    }
    qCDebug(lcCad) << "SPLINE-ERROR::wrong Control point count::" << count
                   << (spline ? spline->ncontrol : 0);
}

void KEntityPolyline::addPoint(double x, double y)
{
    const KPoint p(x, y);
    if (segments.isEmpty()) {
        segments.append(newSegment(KEntitySegment::Line, p, p));
        return;
    }
    // The seed line is completed instead of followed: (0,0), (10,0), (10,5) give two lines, not
    // three. A second point that leaves it empty only moves its end, and the next point is tested
    // again.
    if (segments.size() == 1 && segments.first()->isEmpty()) {
        segments.first()->end = p;
        return;
    }
    segments.append(newSegment(KEntitySegment::Line, segments.last()->end, p));
}

void KEntityPolyline::addArc(const draw_arc_t *arc)
{
    if (!arc)
        return;
    KEntitySegment *s = newSegment(KEntitySegment::Arc, arc->start, arc->end);
    s->center = arc->center;
    s->direction = arc->direction;
    // The bulge is the tangent of a quarter of the sweep: magnitude 1 for a half circle, about
    // 0.414 for a quarter. Centre and direction must be set before this, since the sweep depends
    // on them.
    s->bulge = std::tan(s->getArcDeltaAngle(s->directionSense()) / 4);
    segments.append(s);
}

void KEntityPolyline::addCircle(const draw_circle_t *circle)
{
    if (!circle)
        return;
    KEntitySegment *s = newSegment(KEntitySegment::Circle, KPoint(), KPoint());
    s->center = KPoint(circle->center_x, circle->center_y);
    s->radius = circle->radius;
    segments.append(s);
}

void KEntityPolyline::translate(double dx, double dy)
{
    for (KEntitySegment *s : segments)
        s->translate(dx, dy);
}

void KEntityPolyline::rotate(double cx, double cy, double angle)
{
    rotate_2d_t r;
    r.center = KPoint(cx, cy);
    // The angle is the same for the whole polyline, so sine and cosine are computed once and
    // shared by every segment.
    r.sin = std::sin(angle);
    r.cos = std::cos(angle);
    for (KEntitySegment *s : segments) {
        s->rotate(&r);
        if (s->type == KEntitySegment::Line)
            s->makeLine();
    }
}

void translatePolylineList(QVector<KEntityPolyline *> *list, double dx, double dy)
{
    if (!list)
        return;
    for (KEntityPolyline *p : *list)
        p->translate(dx, dy);
}

// KFont::placeOnArc relies on the order of these calls: it centres a letter on the origin, turns
// it there, then moves it out to the circle.
void rotatePolylineList(QVector<KEntityPolyline *> *list, double cx, double cy, double angle)
{
    if (!list)
        return;
    for (KEntityPolyline *p : *list)
        p->rotate(cx, cy, angle);
}

void KEntityPolyline::splitSegment0(KEntitySegment *segment, const KPoint *point)
{
    // The search is by pointer, so an equal segment from another polyline is not found and nothing
    // changes.
    const int index = segments.indexOf(segment);
    if (index < 0 || !point ||
        (segment->type != KEntitySegment::Line && segment->type != KEntitySegment::Arc))
        return;
    // The new piece must take the old end before the last line overwrites it with the point.
    KEntitySegment *piece = newSegment(segment->type, *point, segment->end);
    piece->center = segment->center;
    piece->direction = segment->direction;
    segments.insert(index + 1, piece);
    segment->end = *point;
}

void KEntityPolyline::splitSegment(KEntitySegment *segment, const QVector<KPoint> *points)
{
    const int index = segments.indexOf(segment);
    if (index < 0 || !points)
        return;
    // Circles branch off before the end filter because their start and end carry no position on
    // the curve.
    if (segment->type == KEntitySegment::Circle) {
        splitSegmentCircle(index, segment, points);
        return;
    }
    // A cut on an end would leave a piece of no length, so such points are dropped first.
    QVector<KPoint> inner;
    for (const KPoint &p : *points) {
        if (!segment->pointOnTheEnd(p.x, p.y))
            inner.append(p);
    }
    if (segment->type == KEntitySegment::Line)
        splitSegmentLine(index, segment, &inner);
    else if (segment->type == KEntitySegment::Arc)
        splitSegmentArc(index, segment, &inner);
}

// Cuts `segment` at the points, the one of the largest measure first: each cut ends the
// segment at the point and inserts the rest after it.
static void cutFarthestFirst(QList<KEntitySegment *> &segments, int index, KEntitySegment *segment,
                             const QVector<KPoint> &points, QVector<double> measure, bool arc)
{
    // Cutting from the far end lets each piece go in at index + 1 and still land in path order. A
    // line from 0 to 10 with points 3 and 7 becomes 0-7, 7-10, then 0-3, 3-7, 7-10.
    for (int left = points.size(); left > 0; --left) {
        int far = -1;
        for (int i = 0; i < measure.size(); ++i) {
            if (!std::isnan(measure[i]) && (far < 0 || measure[i] > measure[far]))
                far = i;
        }
        if (far < 0)
            return;
        // NaN marks a point as used, and the search above skips it. Removing the entry instead
        // would shift measure against points.
        measure[far] = std::nan("");
        KEntitySegment *piece = newSegment(segment->type, points[far], segment->end);
        if (arc) {
            piece->center = segment->center;
            piece->direction = segment->direction;
        }
        segments.insert(index + 1, piece);
        segment->end = points[far];
    }
}

// The index must be the segment's own place in the list: only its range is checked, and the pieces
// go in after it.
void KEntityPolyline::splitSegmentLine(int index, KEntitySegment *segment,
                                       const QVector<KPoint> *points)
{
    if (!segment || !points || index < 0 || index >= segments.size())
        return;
    QVector<double> measure;
    for (const KPoint &p : *points)
        measure.append(std::hypot(p.x - segment->start.x, p.y - segment->start.y));
    cutFarthestFirst(segments, index, segment, *points, measure, false);
}

void KEntityPolyline::splitSegmentArc(int index, KEntitySegment *segment,
                                      const QVector<KPoint> *points)
{
    if (!segment || !points || index < 0 || index >= segments.size())
        return;
    const KPoint &c = segment->center;
    // Points are ranked by sweep from the start because straight distance shrinks again past a
    // half circle: at 180 degrees it is 2 radii, at 270 only about 1.41. The absolute value lets
    // clockwise arcs rank the same way.
    const double a0 = CalcAngle(segment->start.x - c.x, segment->start.y - c.y);
    const int dir = segment->directionSense();
    QVector<double> measure;
    for (const KPoint &p : *points)
        measure.append(std::fabs(CalcDelta(a0, CalcAngle(p.x - c.x, p.y - c.y), dir, false)) *
                       180 / M_PI);
    cutFarthestFirst(segments, index, segment, *points, measure, true);
}

void KEntityPolyline::splitSegmentCircle(int index, KEntitySegment *circle,
                                         const QVector<KPoint> *points)
{
    if (!circle || !points || index < 0 || index >= segments.size())
        return;
    if (points->size() < 2) {
        qCDebug(lcCad) << "Error: Cannot Split Circle, just one segment;";
        return;
    }
    const KPoint &c = circle->center;
    QVector<QPair<double, KPoint>> byAngle;
    for (const KPoint &p : *points)
        byAngle.append(qMakePair(CalcAngle(p.x - c.x, p.y - c.y), p));
    // Points at the same angle keep the order in which they were given.
    std::stable_sort(byAngle.begin(), byAngle.end(),
                     [](const QPair<double, KPoint> &a, const QPair<double, KPoint> &b) {
                         return a.first < b.first;
                     });
    QStringList angles;
    for (const auto &entry : byAngle)
        angles << QString::number(entry.first);
    qCDebug(lcCad).noquote() << "Angles::" << angles.join(' ');
    // The circle object becomes the arc that closes the ring across the angle wrap. With points at
    // 10, 60 and 120 degrees it runs from 120 round to 10, and the loop adds 10 to 60 and 60 to
    // 120, so n points give n arcs.
    circle->type = KEntitySegment::Arc;
    circle->direction = 1.0;
    circle->start = byAngle.last().second;
    circle->end = byAngle.first().second;
    for (int i = 1; i < byAngle.size(); ++i) {
        KEntitySegment *arc = newSegment(KEntitySegment::Arc, byAngle[i - 1].second,
                                         byAngle[i].second);
        arc->center = c;
        arc->direction = 1.0;
        segments.insert(index + 1, arc);
    }
}
