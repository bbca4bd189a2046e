/*
 * Turns pointer drags and typed numbers into changes of segment geometry. Both ways of moving an
 * end meet in moveSegmentVertex(), which takes along the ends of other segments lying on the old
 * point. They share vertexPoint, the vertex being edited, and vertexState, its kind: 0 for none, 1
 * start, 4 end, 2 and 3 the Bezier control points. The bit 0x10 is added when a drag ends and
 * stops hovering from choosing another vertex. A drag runs through startMoveVertex(), moveVertex()
 * and endMoveVertex(), while a typed coordinate first looks its vertex up again.
 */
#include <cad/cadarea.h>

#include <cad/cadlogging.h>
#include <cad/kentitypolyline.h>
#include <cam/kentitysegment.h>
#include <core/planegeometry.h>
#include <screen/klabel.h>
#include <screen/zelitemswidget.h>

#include <QPainter>
#include <QPen>
#include <algorithm>
#include <cmath>

// Reshaping the one selected segment of the drawing area: its vertices highlighted and dragged
// with the pointer, typed into the vertex panel, and the segment's position, offset, direction,
// length and bulge typed into the segment panel. Vertices shared with other segments follow.
// None of these edits is recorded for undo.

namespace
{

// A number typed into a panel: what QString::toDouble accepts, finite.
bool typedNumber(const QString &text, double &value)
{
    bool ok = false;
    value = text.toDouble(&ok);
    return ok && std::isfinite(value);
}

constexpr double OnVertex = 1e-9;

} // namespace

void CADArea::updateSegmentProperties()
{
    qCDebug(lcCad) << "CADArea::updateSegmentProperties()" << selectedList.size();
    if (selectedList.size() != 1) {
        propertiesPanel->hide();
        return;
    }
    propertiesPanel->show();
    const KEntitySegment *s = selectedList.first();
    const double dx = s->end.x - s->start.x, dy = s->end.y - s->start.y;
    segmentXLabel->setValue(s->start.x);
    segmentYLabel->setValue(s->start.y);
    segmentDXLabel->setValue(0);
    segmentDYLabel->setValue(0);
    // CalcAngle() gives radians and the panel shows degrees. Angle and length are those of the
    // straight line from start to end, also for a bulged segment: dx 3 and dy 4 show a length of
    // 5.
    segmentAngleLabel->setValue(CalcAngle(dx, dy) * 180 / M_PI);
    segmentLengthLabel->setValue(std::hypot(dx, dy));
    segmentBulgeLabel->setValue(s->bulge);
}

void CADArea::updateVertexProperties(bool clear)
{
    if (clear) {
        vertexState = 0;
        movingVertex = 0;
        vertexPanel->hide();
        return;
    }
    if (vertexState == 0) {
        vertexPanel->hide();
        return;
    }
    vertexPanel->show();
    vertexXLabel->setValue(vertexPoint.x);
    vertexYLabel->setValue(vertexPoint.y);
    vertexDXLabel->setValue(0);
    vertexDYLabel->setValue(0);
}

// `best` goes in as the distance to beat and comes out as the distance found; 0 is returned when
// no vertex beats it. With start (0, 0), end (10, 0) and the pointer at (9, 0), best becomes 1 and
// the kind 4. On a tie the vertex considered first wins, so the start goes before an end on the
// same point.
int CADArea::getHVertexFound(KEntitySegment *segment, double x, double y, double &best,
                             KPoint &point)
{
    int kind = 0;
    auto consider = [&](const KPoint &p, int k) {
        const double d = std::hypot(p.x - x, p.y - y);
        if (d < best) {
            best = d;
            point = p;
            kind = k;
        }
    };
    consider(segment->start, 1);
    consider(segment->end, 4);
    if (segment->type == KEntitySegment::QuadraticBezier ||
        segment->type == KEntitySegment::CubicBezier)
        consider(segment->center, 2);
    if (segment->type == KEntitySegment::CubicBezier)
        consider(segment->knot2, 3);
    return kind;
}

// The vertex found at distance best becomes the highlighted one when nearer than gridStep and
// not the one already highlighted; a vertex farther away drops the highlight.
void CADArea::takeHighlightedVertex(double best, const KPoint &point, int kind)
{
    if (best < gridStep) {
        // Hovering calls this again and again; returning here saves a repaint while the pointer
        // stays near the same vertex.
        if (vertexState != 0 &&
            std::hypot(point.x - vertexPoint.x, point.y - vertexPoint.y) < 0.001)
            return;
        vertexState = kind;
        vertexPoint = point;
        update();
    } else if (vertexState != 0) {
        vertexState = 0;
        updateVertexProperties(false);
        update();
    }
}

void CADArea::highlightEditVertex(double x, double y, KEntitySegment *segment)
{
    if (vertexState & 0x10)
        return;
    double best = 1e20;
    KPoint point;
    const int kind = getHVertexFound(segment, x, y, best, point);
    takeHighlightedVertex(best, point, kind);
}

void CADArea::highlightVertex(double x, double y)
{
    if (vertexState & 0x10)
        return;
    double best = 1e20;
    KPoint point;
    for (KEntityPolyline *polyline : qAsConst(polylines)) {
        for (KEntitySegment *s : qAsConst(polyline->segments)) {
            for (const KPoint &p : {s->start, s->end}) {
                const double d = std::hypot(p.x - x, p.y - y);
                if (d < best) {
                    best = d;
                    point = p;
                }
            }
        }
    }
    // Kind 1 is passed for starts and ends alike, so here the state only says that some vertex is
    // highlighted. In an empty drawing best stays at 1e20 and the highlight is dropped.
    takeHighlightedVertex(best, point, 1);
}

void CADArea::startMoveVertex(double x, double y)
{
    qCDebug(lcCad) << "startMoveVertex()" << x << y;
    movingVertex = 1;
    // The vertex is moved to its own place, not to the pointer, so that a press slightly beside it
    // does not make it jump.
    moveVertex(vertexPoint.x, vertexPoint.y);
    update();
}

void CADArea::moveVertex(double x, double y)
{
    qCDebug(lcCad) << "moveVertex()" << x << y << selectedList.size();
    if (selectedList.size() != 1)
        return;
    KEntitySegment *s = selectedList.first();
    vertexPoint = KPoint(x, y);
    // The mask removes the mark of an earlier drag, so a picked end, 0x14, is handled as 4.
    // Control points belong to one segment and are set directly, with nothing to follow them.
    switch (vertexState & ~0x10) {
    case 1:
    case 4:
        moveSegmentVertex(s, (vertexState & ~0x10) == 4, x, y);
        break;
    case 2:
        s->center = KPoint(x, y);
        break;
    case 3:
        s->knot2 = KPoint(x, y);
        break;
    default:
        qCDebug(lcCad) << "ERROR::movVertex::UNKNOWN_POINT::" << vertexState;
        break;
    }
    update();
}

// The drag ends with its release: the release handler returns right after this call, so the
// drag flag is cleared here.
void CADArea::endMoveVertex(double, double)
{
    // While a selection is being made the highlight is dropped. Otherwise the vertex stays picked,
    // an end going from 4 to 0x14, and the call below shows its coordinates in the panel.
    if (selectStarted) {
        vertexState = 0;
    } else if (vertexState != 0) {
        qCDebug(lcCad) << "HANDLE=VERTEX::HVertexFound" << vertexState << "to 10";
        vertexState |= 0x10;
    }
    movingVertex = 0;
    updateVertexProperties(false);
    update();
}

void CADArea::moveVertexConnection(double oldX, double oldY, double newX, double newY)
{
    for (KEntityPolyline *polyline : qAsConst(polylines)) {
        for (KEntitySegment *s : qAsConst(polyline->segments)) {
            // A segment with both ends on the old point has only its start moved. Unlike in
            // moveSegmentVertex(), no segment is left out of the search.
            if (s->isStart(oldX, oldY) < OnVertex)
                s->adjustStart(newX, newY);
            else if (s->isEnd(oldX, oldY) < OnVertex)
                s->adjustEnd(newX, newY);
        }
    }
}

// The start or end of `s` to (x, y), and every other vertex of the drawing sitting on it. The
// segment's own other end stays where it is even when it sits on the same point.
void CADArea::moveSegmentVertex(KEntitySegment *s, bool atEnd, double x, double y)
{
    // With s from (0, 0) to (10, 0) and t starting at (10, 0), moving the end of s to (12, 0)
    // takes the start of t there too. The old point is copied because the neighbours are found by
    // it.
    const KPoint old = atEnd ? s->end : s->start;
    for (KEntityPolyline *polyline : qAsConst(polylines)) {
        for (KEntitySegment *t : qAsConst(polyline->segments)) {
            if (t == s)
                continue;
            if (t->isStart(old.x, old.y) < OnVertex)
                t->adjustStart(x, y);
            else if (t->isEnd(old.x, old.y) < OnVertex)
                t->adjustEnd(x, y);
        }
    }
    if (atEnd)
        s->adjustEnd(x, y);
    else
        s->adjustStart(x, y);
}

void CADArea::move2Vertex(KEntitySegment *segment, double x, double y)
{
    qCDebug(lcCad) << "move2Vertex()" << vertexState << x << y;
    // The state is compared without a mask, so the 0x10 mark must be gone; findTypedVertex() sees
    // to that before typeVertex() comes here.
    if (vertexState == 1 || vertexState == 4)
        moveSegmentVertex(segment, vertexState == 4, x, y);
    else
        qCDebug(lcCad) << "ERROR::movVertex::UNKNOWN_POINT::" << vertexState;
    update();
}

// The vertex of the selected segment at vertexPoint, made the edited one; false when every
// vertex lies farther than 1.0.
bool CADArea::findTypedVertex()
{
    double best = 1e20;
    KPoint point;
    // The state is overwritten with the plain kind even when the result is false. The caller must
    // have made sure that one segment is selected.
    vertexState = getHVertexFound(selectedList.first(), vertexPoint.x, vertexPoint.y, best, point);
    return !(best > 1.0);
}

void CADArea::updateVertexX(QString data)
{
    typeVertex(data, false, false);
}

void CADArea::updateVertexY(QString data)
{
    typeVertex(data, true, false);
}

void CADArea::updateVertexDX(QString data)
{
    typeVertex(data, false, true);
}

void CADArea::updateVertexDY(QString data)
{
    typeVertex(data, true, true);
}

void CADArea::typeVertex(const QString &data, bool alongY, bool offset)
{
    if (selectedList.size() != 1)
        return;
    KLabel *value = alongY ? vertexYLabel : vertexXLabel;
    double &coordinate = alongY ? vertexPoint.y : vertexPoint.x;
    double number = 0;
    const bool ok = typedNumber(data, number);
    if (offset) {
        KLabel *delta = alongY ? vertexDYLabel : vertexDXLabel;
        if (!ok) {
            delta->setValue(0);
            return;
        }
        if (std::fabs(number) < 1e-6)
            return;
        delta->setValue(0);
    } else if (!ok) {
        value->setValue(coordinate);
        return;
    }
    // The lookup searches around the old vertexPoint, so it must come before the coordinate
    // changes. With the vertex at x 10 and 25 typed, a later search would start 15 away from the
    // vertex and fail.
    if (!findTypedVertex())
        return;
    coordinate = offset ? coordinate + number : number;
    move2Vertex(selectedList.first(), vertexPoint.x, vertexPoint.y);
    if (offset)
        value->setValue(coordinate);
}

// The selected segment moved by (dx, dy) with every vertex of the drawing sitting on its start
// or end before the move, each vertex once. A circle moves its centre, and its start mark with
// what sits on it when it carries one.
void CADArea::translateSegment(KEntitySegment *s, double dx, double dy)
{
    // Copies are needed because the loop also meets `s` itself and moves its ends, while later
    // segments must still be compared with the old places.
    const KPoint a = s->start, b = s->end;
    const bool circle = s->type == KEntitySegment::Circle;
    if (circle) {
        s->center = KPoint(s->center.x + dx, s->center.y + dy);
        // Without a start mark only the centre has moved, and nothing in the drawing follows the
        // circle.
        if (s->lineB != 1.0) {
            update();
            return;
        }
    }
    auto onEnds = [&](const KPoint &p) {
        return std::fabs(p.x - a.x) + std::fabs(p.y - a.y) < OnVertex ||
               std::fabs(p.x - b.x) + std::fabs(p.y - b.y) < OnVertex;
    };
    for (KEntityPolyline *polyline : qAsConst(polylines)) {
        for (KEntitySegment *t : qAsConst(polyline->segments)) {
            // Both ends are tested before either is moved, and each can move, so `s` shifts as a
            // whole. A vertex that lands on the other old end is not moved a second time.
            const bool moveStart = onEnds(t->start);
            const bool moveEnd = onEnds(t->end);
            if (moveStart)
                t->adjustStart(t->start.x + dx, t->start.y + dy);
            if (moveEnd)
                t->adjustEnd(t->end.x + dx, t->end.y + dy);
        }
    }
    if (s->type == KEntitySegment::QuadraticBezier || s->type == KEntitySegment::CubicBezier) {
        s->center = KPoint(s->center.x + dx, s->center.y + dy);
        s->knot2 = KPoint(s->knot2.x + dx, s->knot2.y + dy);
    }
    update();
}

void CADArea::typeSegmentPosition(const QString &data, bool alongY, bool offset)
{
    if (selectedList.size() != 1)
        return;
    KEntitySegment *s = selectedList.first();
    double number = 0;
    const bool ok = typedNumber(data, number);
    if (offset) {
        (alongY ? segmentDYLabel : segmentDXLabel)->setValue(0);
        if (!ok)
            return;
    } else if (!ok) {
        (alongY ? segmentYLabel : segmentXLabel)->setValue(alongY ? s->start.y : s->start.x);
        return;
    }
    double d = number;
    // A typed position is that of the start and becomes a step: with the start at x 10, typing 25
    // gives 15.
    if (!offset)
        d -= alongY ? s->start.y : s->start.x;
    if (alongY)
        translateSegment(s, 0, d);
    else
        translateSegment(s, d, 0);
}

void CADArea::updateSegmentX(QString data)
{
    typeSegmentPosition(data, false, false);
}

void CADArea::updateSegmentY(QString data)
{
    typeSegmentPosition(data, true, false);
}

void CADArea::updateSegmentDX(QString data)
{
    typeSegmentPosition(data, false, true);
}

void CADArea::updateSegmentDY(QString data)
{
    typeSegmentPosition(data, true, true);
}

void CADArea::updateSegmentAngle(QString data)
{
    qCDebug(lcCad) << "updateSegmentAngle(" << data << ")";
    double number = 0;
    if (selectedList.size() != 1 || !typedNumber(data, number))
        return;
    KEntitySegment *s = selectedList.first();
    if (s->type == KEntitySegment::Circle)
        return;
    const double a = number * M_PI / 180;
    const double length = std::hypot(s->end.x - s->start.x, s->end.y - s->start.y);
    // The segment turns about its start and keeps its length: from (0, 0) to (10, 0), typing 90
    // puts the end at (0, 10), up to rounding. Segments joined at the end follow.
    moveSegmentVertex(s, true, s->start.x + length * std::cos(a),
                      s->start.y + length * std::sin(a));
    update();
}

void CADArea::updateSegmentLength(QString data)
{
    qCDebug(lcCad) << "updateSegmentLength(" << data << ")";
    double number = 0;
    if (selectedList.size() != 1 || !typedNumber(data, number))
        return;
    KEntitySegment *s = selectedList.first();
    if (s->type == KEntitySegment::Circle)
        return;
    const double a = CalcAngle(s->end.x - s->start.x, s->end.y - s->start.y);
    // The direction is kept and only the end moves. A negative number puts the end on the other
    // side of the start: angle 0 and -5 give an end 5 to the left.
    moveSegmentVertex(s, true, s->start.x + number * std::cos(a),
                      s->start.y + number * std::sin(a));
    update();
}

void CADArea::updateSegmentBulge(QString data)
{
    double number = 0;
    if (selectedList.size() != 1 || !typedNumber(data, number))
        return;
    KEntitySegment *s = selectedList.first();
    if (s->type == KEntitySegment::Circle)
        return;
    // The bulge is kept strictly between -1 and 1: typing 3 gives 0.999999, and the label is set
    // to the value really used.
    number = std::max(-0.999999, std::min(0.999999, number));
    segmentBulgeLabel->setValue(number);
    s->adjustBulge(number);
    update();
}

void CADArea::drawHighlightedVertex(QPainter &painter)
{
    if (vertexState == 0)
        return;
    QColor c(QStringLiteral("#ffaa00"));
    c.setAlpha(255);
    painter.setPen(QPen(c, 5, Qt::SolidLine));
    painter.setBrush(Qt::NoBrush);
    // The size is in pixels, so the ring does not grow with the zoom. A vertex at pixel (100, 50)
    // gets a box from (90, 40) to (110, 60).
    painter.drawEllipse(int(pixelX(vertexPoint.x) - 10), int(pixelY(vertexPoint.y) - 10), 20, 20);
}
