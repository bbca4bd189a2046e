/*
 * Builds preview segments as the pointer moves and turns them into changes of the drawing on a
 * press. updateLengthenSegment keeps a single piece and notes the end it hangs on, and doLengthen
 * replaces the highlighted segment by a copy reaching to the far end of that piece.
 * updateOffsetSegments makes its copies anew on each call, and doOffset passes those same objects
 * to the drawing. The previews are plain pointers, so each must be either deleted or handed over,
 * not both.
 */
#include <cad/cadarea.h>

#include <cad/cadlogging.h>
#include <cad/kcadundorecord.h>
#include <cam/kentitysegment.h>
#include <core/geometry.h>
#include <core/numeric.h>
#include <core/planegeometry.h>
#include <machine/cad_settings_t.h>

#include <QPainter>
#include <QPen>
#include <cmath>

// Lengthen and offset, two sub-modes of the select mode: the highlighted line or arc gets a
// piece added at the end nearer the cursor (or taken off), or parallel and concentric copies
// on the cursor's side; each with a preview the area owns, applied by a press as one recorded
// step.

namespace
{

QColor penColour(const char *name)
{
    QColor c{QLatin1String(name)};
    c.setAlpha(250);
    return c;
}

double direction(const KPoint &p, const KPoint &centre)
{
    return CalcAngle(p.x - centre.x, p.y - centre.y);
}

} // namespace

void CADArea::freeLengthenPreview()
{
    delete lengthenSegment;
    lengthenSegment = nullptr;
}

void CADArea::freeOffsetPreview()
{
    qDeleteAll(offsetSegments);
    offsetSegments.clear();
}

// The piece starts on the end nearer (x, y) and stops where the changed segment will stop; a
// negative length puts that point back inside the segment. Pass changed as true after a new
// length, since an unmoved end otherwise keeps the old piece.
void CADArea::updateLengthenSegment(double x, double y, bool changed)
{
    KEntitySegment *h = highlightedSegment;
    const double length = CADdata.select_lengthen;
    const bool line = h && h->type == KEntitySegment::Line;
    const bool arc = h && h->type == KEntitySegment::Arc;
    const double chord = h ? std::hypot(h->start.x - h->end.x, h->start.y - h->end.y) : 0;
    const double radius = h ? std::hypot(h->start.x - h->center.x, h->start.y - h->center.y) : 0;
    // A line without a direction or an arc without a radius has no continuation.
    if ((!line && !arc) || std::fabs(length) < 0.001 || (line && !(chord > 0)) ||
        (arc && !(radius > 0))) {
        // Without a preview doLengthen does nothing, and the divisions by chord and radius below
        // are never reached with zero.
        freeLengthenPreview();
        update();
        return;
    }
    const bool atStart = std::hypot(x - h->start.x, y - h->start.y) <
                         std::hypot(x - h->end.x, y - h->end.y);
    const KPoint chosen = atStart ? h->start : h->end;
    // The preview stands while the pointer stays at the same end; one freed meanwhile is made
    // anew.
    if (!changed && lengthenSegment && lengthenPoint.isEqual(chosen))
        return;
    lengthenAtEnd = atStart ? 0 : 1;
    lengthenPoint = chosen;
    if (!lengthenSegment)
        lengthenSegment = new KEntitySegment(h);
    KEntitySegment *p = lengthenSegment;
    p->type = h->type;
    if (line) {
        // Points from the end towards the start, with the given length. For a line from (0, 0) to
        // (10, 0) and length 5 it is (-5, 0): the piece stops at (-5, 0) on the start side and at
        // (15, 0) on the end side.
        const KPoint e((h->start.x - h->end.x) * length / chord,
                       (h->start.y - h->end.y) * length / chord);
        if (atStart) {
            p->start = h->start;
            p->end = KPoint(h->start.x + e.x, h->start.y + e.y);
        } else {
            p->start = h->end;
            p->end = KPoint(h->end.x - e.x, h->end.y - e.y);
        }
        qCDebug(lcCad) << (atStart ? "attach==0, Start" : "attach==1, Start") << length
                       << p->start.out() << p->end.out();
        return;
    }
    // Length along the arc as an angle: 5 on radius 10 is 0.5 radians. With direction 1 the end
    // angle grows by that much and the start angle drops by it.
    const double phi = length / radius;
    const double d = h->direction;
    const double a = atStart ? direction(h->start, h->center) - phi * d
                             : direction(h->end, h->center) + phi * d;
    p->center = h->center;
    p->start = atStart ? h->start : h->end;
    // From the start the piece runs against the arc, and a negative length turns it round once
    // more.
    p->direction = (atStart ? -d : d) * sign(length);
    p->end = KPoint(h->center.x + radius * std::cos(a), h->center.y + radius * std::sin(a));
}

void CADArea::doLengthen()
{
    if (!highlightedSegment || !lengthenSegment)
        return;
    const double length = CADdata.select_lengthen;
    // Tried out on a local copy, so a refused change leaves the drawing and the undo list
    // untouched.
    KEntitySegment changed(highlightedSegment);
    const KPoint p = lengthenSegment->end;
    if (lengthenAtEnd)
        changed.end = p;
    else
        changed.start = p;
    // A change that would carry the end onto or past the other end (a line shortened by its
    // length or more, an arc shortened by its sweep or lengthened round to its start) changes
    // nothing: a line would come out reversed, an arc as a full circle or as none at all.
    bool refused = changed.isEmpty();
    if (changed.type == KEntitySegment::Line) {
        // A line of length 10 may be shortened by 4 but not by 10, which would leave nothing.
        refused = refused || highlightedSegment->length() + length <= 0;
    } else if (changed.type == KEntitySegment::Arc) {
        const KEntitySegment *h = highlightedSegment;
        const double radius = std::hypot(h->start.x - h->center.x, h->start.y - h->center.y);
        const double sweep = std::fabs(CalcDelta(direction(h->start, h->center),
                                                 direction(h->end, h->center),
                                                 iround(h->direction), false));
        const double reached = sweep + length / radius;
        // A quarter arc of radius 10 sweeps 1.571. Length -15 leaves 0.071 and passes, -16 gives
        // -0.029 and 48 gives 6.371, above a full turn of 6.283, so both are refused.
        refused = refused || !(reached > 0 && reached < 2 * M_PI);
    }
    if (refused) {
        qCDebug(lcCad) << "doLengthen(): the segment's end would pass its other end" << length;
        return;
    }
    KCadUndoRecord *record = addUndo(1);
    // On the heap, because the polyline made below takes it over, while changed ends with this
    // function.
    auto *s = new KEntitySegment(&changed);
    deleteSegment(highlightedSegment, record);
    highlightedSegment = s;
    addSegmentPolyline(s, record);
    freeLengthenPreview();
    // polyline2path leaves out the highlighted segment, so the new one is drawn with the rest only
    // once this is cleared.
    highlightedSegment = nullptr;
    update();
}

void CADArea::updateOffsetSegments(double x, double y, bool)
{
    freeOffsetPreview();
    KEntitySegment *h = highlightedSegment;
    const double step = CADdata.select_offset;
    const int count = CADdata.select_offset_count;
    if (h && h->type == KEntitySegment::Arc) {
        const double radius = std::hypot(h->start.x - h->center.x, h->start.y - h->center.y);
        // A pointer nearer the centre than the arc itself asks for smaller copies.
        const double inward =
            std::hypot(x - h->center.x, y - h->center.y) < radius ? -step : step;
        const double a0 = direction(h->start, h->center), a1 = direction(h->end, h->center);
        for (int k = 1; k <= count; ++k) {
            const double v = radius + k * inward;
            // Inward copies end before the radius vanishes: radius 10 and step 4 give 6 and 2, and
            // the third, at -2, is not made.
            if (v < 0.001)
                break;
            auto *copy = new KEntitySegment(h);
            copy->start = KPoint(h->center.x + v * std::cos(a0), h->center.y + v * std::sin(a0));
            copy->end = KPoint(h->center.x + v * std::cos(a1), h->center.y + v * std::sin(a1));
            offsetSegments.append(copy);
        }
    } else if (h && h->type == KEntitySegment::Line && count > 0) {
        double fx = 0, fy = 0;
        projectionPointLine(h->start.x, h->start.y, h->end.x, h->end.y, x, y, fx, fy);
        const double theta = CalcAngle(h->end.x - h->start.x, h->end.y - h->start.y);
        const double phi = CalcAngle(x - fx, y - fy);
        double turn = std::fmod((phi - theta) * 180 / M_PI, 360.0);
        // fmod keeps the sign, so -90 becomes 270. Copies are made only when the pointer lies
        // square to the line as seen from its projected point, within 0.1 degrees.
        if (turn < 0)
            turn += 360;
        if (std::fabs(turn - 90) < 0.1 || std::fabs(turn - 270) < 0.1) {
            const double ox = step * std::cos(phi), oy = step * std::sin(phi);
            for (int k = 1; k <= count; ++k) {
                auto *copy = new KEntitySegment(h);
                // Every copy starts from the original, so a step of 5 gives distances of 5, 10 and
                // 15.
                copy->translate(k * ox, k * oy);
                offsetSegments.append(copy);
            }
        }
    }
    update();
}

void CADArea::doOffset()
{
    if (!highlightedSegment || offsetSegments.isEmpty())
        return;
    KCadUndoRecord *record = addUndo(1);
    // Taking each copy off the list passes its ownership on, so a later freeOffsetPreview cannot
    // delete a segment of the drawing. One record covers them all, and one undo takes them back.
    while (!offsetSegments.isEmpty())
        addSegmentPolyline(offsetSegments.takeLast(), record);
}

void CADArea::drawPreviewSegment(QPainter &painter, KEntitySegment *s, Qt::PenStyle style)
{
    painter.setPen(QPen(penColour("cyan"), 3, style));
    drawSegmentShape(painter, s, true);
    painter.setPen(QPen(penColour("red"), 3, Qt::SolidLine));
    // A circle has no ends to mark, so its centre gets the marker.
    if (s->type == KEntitySegment::Circle) {
        drawVertex(painter, s->center.x, s->center.y);
    } else {
        drawVertex(painter, s->start.x, s->start.y);
        drawVertex(painter, s->end.x, s->end.y);
    }
}

void CADArea::drawLengthenSegment(QPainter &painter)
{
    if (highlightedSegment && lengthenSegment)
        drawPreviewSegment(painter, lengthenSegment, Qt::DashLine);
}

void CADArea::drawOffsetSegments(QPainter &painter)
{
    if (!highlightedSegment)
        return;
    for (KEntitySegment *s : qAsConst(offsetSegments))
        drawPreviewSegment(painter, s, Qt::DotLine);
}
