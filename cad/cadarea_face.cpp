#include <cad/cadarea.h>

#include <cad/cadlogging.h>
#include <cad/kcadundorecord.h>
#include <cad/kentitypolyline.h>
#include <cam/kentitysegment.h>
#include <core/planegeometry.h>
#include <machine/cad_settings_t.h>

#include <algorithm>
#include <cmath>

// The face tool: the corner where two lines meet at the highlighted vertex becomes a chamfer, a
// rounded fillet or an arc about the corner point, in one undo step of code 12.

namespace
{

// The two lines of a corner at V: P1 and P2 their far ends, u1 the direction from P1 to V, u2
// that from V to P2, theta1 and theta2 their angles.
struct Corner {
    KPoint v;
    KPoint p1;
    KPoint p2;
    double theta1 = 0;
    double theta2 = 0;
    KPoint u1;
    KPoint u2;
    double len1 = 0;
    double len2 = 0;
    // The points `d` before V along a and `d` after it along b.
    KPoint before(double d) const { return KPoint(v.x - d * u1.x, v.y - d * u1.y); }
    KPoint after(double d) const { return KPoint(v.x + d * u2.x, v.y + d * u2.y); }
};

Corner cornerOf(const KEntitySegment *a, const KEntitySegment *b, const KPoint &v)
{
    Corner c;
    c.v = v;
    c.p1 = a->start.isEqual(v) ? a->end : a->start;
    c.p2 = b->start.isEqual(v) ? b->end : b->start;
    c.theta1 = CalcAngle(v.x - c.p1.x, v.y - c.p1.y);
    c.theta2 = CalcAngle(c.p2.x - v.x, c.p2.y - v.y);
    c.u1 = KPoint(std::cos(c.theta1), std::sin(c.theta1));
    c.u2 = KPoint(std::cos(c.theta2), std::sin(c.theta2));
    c.len1 = std::hypot(c.p1.x - v.x, c.p1.y - v.y);
    c.len2 = std::hypot(c.p2.x - v.x, c.p2.y - v.y);
    return c;
}

void setLine(KEntitySegment *s, const KPoint &from, const KPoint &to)
{
    s->type = KEntitySegment::Line;
    s->start = from;
    s->end = to;
    s->center = KPoint((from.x + to.x) / 2, (from.y + to.y) / 2);
}

// a := P1 -> e1, b := e2 -> P2, in one new polyline with `middle` (if any) between them.
void joinCorner(CADArea &area, KEntitySegment *a, KEntitySegment *b, KCadUndoRecord *record,
                const Corner &c, const KPoint &e1, const KPoint &e2, KEntitySegment *middle)
{
    setLine(a, c.p1, e1);
    setLine(b, e2, c.p2);
    area.joinCornerLines(a, b, record,
                         middle ? QList<KEntitySegment *>{middle} : QList<KEntitySegment *>());
}

// Joined at V: a := P1 -> V, b := V -> P2.
void joinAtCorner(CADArea &area, KEntitySegment *a, KEntitySegment *b, KCadUndoRecord *record,
                  const Corner &c)
{
    joinCorner(area, a, b, record, c, c.v, c.v, nullptr);
}

// Whether the corner is too short for a cut back by `length`, or the size below the smallest the
// tool makes: then the lines are joined at V.
bool joinIfShort(CADArea &area, KEntitySegment *a, KEntitySegment *b, KCadUndoRecord *record,
                 const Corner &c, double size, double length)
{
    // Written so that a size that is not a number counts as too small.
    if (!(length <= c.len1 && length <= c.len2 && size >= 0.01)) {
        qCDebug(lcCad) << "Too Short Lines for Chamfer (or Chamfer too small)" << size;
        joinAtCorner(area, a, b, record, c);
        return true;
    }
    return false;
}

// The counter-clockwise sweep from the direction of P1 to that of P2, both seen from V.
double outerSweep(const Corner &c)
{
    return CalcDelta(CalcAngle(c.p1.x - c.v.x, c.p1.y - c.v.y),
                     CalcAngle(c.p2.x - c.v.x, c.p2.y - c.v.y), 1, false);
}

// An arc about `centre` from `from` to `to` in the sense `direction`, its bulge in step.
KEntitySegment *cornerArc(const KPoint &centre, double radius, const KPoint &from, const KPoint &to,
                          double direction)
{
    auto *arc = new KEntitySegment;
    arc->type = KEntitySegment::Arc;
    arc->center = centre;
    arc->radius = radius;
    arc->start = from;
    arc->end = to;
    arc->fillBulge();
    arc->direction = direction;
    arc->bulge = direction * std::fabs(arc->bulge);
    return arc;
}

// A line through V at angle theta, moved sideways by r to its left (side +1) or right (-1):
// vertical as x = value, otherwise y = slope x + value.
struct MovedLine {
    bool vertical = false;
    double slope = 0;
    double value = 0;
};

MovedLine moveSideways(const KPoint &v, double theta, double r, int side, double verticalWithin)
{
    MovedLine l;
    const double nx = -side * std::sin(theta);
    if (std::fabs(std::fabs(theta) - M_PI / 2) <= verticalWithin) {
        l.vertical = true;
        l.value = v.x + r * nx;
        return l;
    }
    l.slope = std::tan(theta);
    const double cosine = std::cos(theta);
    l.value = v.y - l.slope * v.x + side * r / cosine;
    return l;
}

} // namespace

void CADArea::doFace(double, double)
{
    qCDebug(lcCad) << "CADArea::doFace()" << vertexState;
    if (vertexState == 0)
        return;
    KCadUndoRecord *record = addUndo(12);
    const KPoint v = vertexPoint;
    QList<KEntitySegment *> collected;
    int e = 0;
    while (e < polylines.size()) {
        KEntityPolyline *p = polylines.at(e);
        int j = -1;
        for (int i = 0; i < p->segments.size() && j < 0; ++i) {
            const KEntitySegment *s = p->segments.at(i);
            if (s->start.isEqual(v) || s->end.isEqual(v))
                j = i;
        }
        if (j < 0) {
            ++e;
            continue;
        }
        qCDebug(lcCad) << "poly, poly-count" << e << p->segments.size();
        qCDebug(lcCad) << ">>poly, poly-count" << e << static_cast<const void *>(p);
        polylines.removeAt(e);
        entities.adopt(p);
        if (record)
            record->delList.append(p);
        auto *q = new KEntityPolyline(p);
        qCDebug(lcCad) << "+++poly, poly-count" << p->segments.size() << q->segments.size();
        collected.append(q->segments.takeAt(j));
        splitRestSegments(q, j, record);
        if (q->segments.isEmpty()) {
            delete q;
        } else {
            polylines.append(q);
            entities.adopt(q);
            if (record)
                record->addList.append(q);
        }
        // The same position holds the next polyline now.
    }
    cleanEntities();
    qCDebug(lcCad) << "SEGMENTS::" << collected.size();
    qCDebug(lcCad) << "CADdata.chamfer_type" << CADdata.chamfer_type;
    if (collected.size() != 2) {
        qCDebug(lcCad) << "SEGMENTS NOT EUQAL 2 ::" << collected.size();
        for (KEntitySegment *s : qAsConst(collected))
            addSegmentPolyline(s, record);
        update();
        return;
    }
    KEntitySegment *a = collected.at(0);
    KEntitySegment *b = collected.at(1);
    const bool lines = a->type == KEntitySegment::Line && b->type == KEntitySegment::Line;
    const int kind = CADdata.chamfer_type;
    if (lines)
        qCDebug(lcCad) << "seg12->getType(),CADdata.chamfer_type" << kind;
    if (lines && kind == 0) {
        doLinesChamfer(a, b, record);
    } else if (lines && kind == 1) {
        doLinesFillet1(a, b, record);
    } else if (lines && kind == 2) {
        doLinesFillet2(a, b, record);
    } else {
        // Other kinds of segment, or a kind of corner the tool does not know: both back as
        // they were.
        addSegmentPolyline(a, record);
        addSegmentPolyline(b, record);
    }
    update();
}

void CADArea::joinCornerLines(KEntitySegment *a, KEntitySegment *b, KCadUndoRecord *record,
                              const QList<KEntitySegment *> &between)
{
    auto *polyline = new KEntityPolyline(entityName);
    polyline->segments.append(a);
    polyline->segments += between;
    polyline->segments.append(b);
    polylines.append(polyline);
    entities.adopt(polyline);
    if (record)
        record->addList.append(polyline);
}

void CADArea::doLinesChamfer(KEntitySegment *a, KEntitySegment *b, KCadUndoRecord *record)
{
    const Corner c = cornerOf(a, b, vertexPoint);
    const double d = CADdata.chamfer_size;
    if (joinIfShort(*this, a, b, record, c, d, 1.2 * d))
        return;
    auto *chamfer = new KEntitySegment;
    setLine(chamfer, c.before(d), c.after(d));
    joinCorner(*this, a, b, record, c, chamfer->start, chamfer->end, chamfer);
}

void CADArea::doLinesFillet1(KEntitySegment *a, KEntitySegment *b, KCadUndoRecord *record)
{
    const Corner c = cornerOf(a, b, vertexPoint);
    const double r = CADdata.fillet1;
    if (joinIfShort(*this, a, b, record, c, r, 1.1 * r))
        return;
    double w = c.theta2 - c.theta1;
    if (w > M_PI)
        w -= 2 * M_PI;
    else if (w < -M_PI)
        w += 2 * M_PI;
    const int side = w > 0 ? 1 : -1;
    const MovedLine la = moveSideways(c.v, c.theta1, r, side, 1e-4);
    const MovedLine lb = moveSideways(c.v, c.theta2, r, side, 1e-9);
    KPoint centre;
    if (la.vertical && lb.vertical) {
        qCDebug(lcCad) << "Error: Lines are parallel, fillet can't be added";
        joinAtCorner(*this, a, b, record, c);
        return;
    }
    if (la.vertical) {
        centre = KPoint(la.value, lb.slope * la.value + lb.value);
    } else if (lb.vertical) {
        centre = KPoint(lb.value, la.slope * lb.value + la.value);
    } else {
        const double dm = la.slope - lb.slope;
        if (std::fabs(dm) <=
            1e-12 * std::max(1.0, std::max(std::fabs(la.slope), std::fabs(lb.slope)))) {
            qCDebug(lcCad) << "Error: Lines are parallel, fillet can't be added";
            joinAtCorner(*this, a, b, record, c);
            return;
        }
        const double x = (lb.value - la.value) / dm;
        centre = KPoint(x, la.slope * x + la.value);
    }
    KEntitySegment circle;
    circle.type = KEntitySegment::Circle;
    circle.center = centre;
    circle.radius = r + 1e-8;
    circle.start = KPoint(centre.x, centre.y + r);
    circle.end = KPoint(centre.x, centre.y - r);
    qCDebug(lcCad) << "CENTER" << centre.x << centre.y;
    qCDebug(lcCad) << "CORNER" << c.v.x << c.v.y;
    QVector<KPoint> onA, onB;
    circle.intersectionLineCircle(a, &circle, &onA);
    circle.intersectionLineCircle(b, &circle, &onB);
    if (onA.isEmpty() || onB.isEmpty()) {
        // The touch points lie beyond the lines' ends: the corner stays sharp and no circle is
        // left behind for the cutting to follow.
        qCDebug(lcCad) << "Error: No Intersection Fillet-Line!";
        joinAtCorner(*this, a, b, record, c);
        return;
    }
    const KPoint t1 = onA.first();
    const KPoint t2 = onB.first();
    KEntitySegment *fillet = cornerArc(centre, r + 1e-8, t1, t2, outerSweep(c) > M_PI ? 1.0 : -1.0);
    joinCorner(*this, a, b, record, c, t1, t2, fillet);
}

void CADArea::doLinesFillet2(KEntitySegment *a, KEntitySegment *b, KCadUndoRecord *record)
{
    const Corner c = cornerOf(a, b, vertexPoint);
    const double d = CADdata.fillet2;
    if (joinIfShort(*this, a, b, record, c, d, 1.2 * d))
        return;
    const double h = 1.2 * d;
    KEntitySegment *arc =
        cornerArc(c.v, h, c.before(h), c.after(h), outerSweep(c) > M_PI ? -1.0 : 1.0);
    joinCorner(*this, a, b, record, c, arc->start, arc->end, arc);
}
