#include <cad/cadarea.h>

#include <cad/cadlogging.h>
#include <cad/pointcell.h>
#include <cad/kentitypolyline.h>
#include <cam/kentitysegment.h>
#include <core/planegeometry.h>
#include <machine/cad_settings_t.h>

#include <QColor>
#include <QHash>
#include <QPainter>
#include <QPen>
#include <QVector>
#include <algorithm>
#include <cmath>
#include <limits>

// The select mode of the drawing area: the segment under the cursor, the click, window and
// contour selections, the extent of the selection, the select-mode pointer handlers, the
// reaction to a new selection sub-mode and the drawing of the selection.

namespace
{

constexpr double ArrowSide = 0.3141592653589793;
constexpr double ArrowLength = 20;

// The rubber band, normalised.
struct Band {
    double minX, maxX, minY, maxY;

    Band(const KPoint &a, const KPoint &b)
        : minX(std::min(a.x, b.x)), maxX(std::max(a.x, b.x)), minY(std::min(a.y, b.y)),
          maxY(std::max(a.y, b.y))
    {
    }
    bool holds(const KPoint &p) const
    {
        return minX < p.x && p.x < maxX && minY < p.y && p.y < maxY;
    }
    // A circle by its extent, every other type by its two end points.
    bool holds(const KEntitySegment *s) const
    {
        if (s->type == KEntitySegment::Circle)
            return s->center.x - s->radius > minX && s->center.x + s->radius < maxX &&
                   s->center.y - s->radius > minY && s->center.y + s->radius < maxY;
        return holds(s->start) && holds(s->end);
    }
};

QColor colour(const char *name, int alpha)
{
    QColor c{QLatin1String(name)};
    c.setAlpha(alpha);
    return c;
}

// The points a contour selection has reached, in the order found, also kept on a grid of
// cells of the match tolerance so that a lookup only looks at the neighbouring cells.
class FoundPoints
{
public:
    void append(const KPoint &p)
    {
        cells[cellOf(p)].append(points.size());
        points.append(p);
    }
    // The index of the first found point equal to p (KPoint::isEqual), -1 for none.
    int firstEqual(const KPoint &p) const
    {
        const Cell c = cellOf(p);
        int first = -1;
        for (qint64 i = -1; i <= 1; ++i) {
            for (qint64 j = -1; j <= 1; ++j) {
                const auto it = cells.constFind(Cell(c.first + i, c.second + j));
                if (it == cells.constEnd())
                    continue;
                for (int index : it.value())
                    if ((first < 0 || index < first) && points.at(index).isEqual(p))
                        first = index;
            }
        }
        return first;
    }

private:
    using Cell = PointCell;
    static Cell cellOf(const KPoint &p) { return pointCell(p); }

    QVector<KPoint> points;
    QHash<Cell, QVector<int>> cells;
};

} // namespace

void expandQRectF(QRectF &rect, KPoint point)
{
    double x = rect.x(), y = rect.y(), w = rect.width(), h = rect.height();
    if (point.x < x) {
        w += x - point.x;
        x = point.x;
    }
    if (point.x > x + w)
        w = point.x - x;
    if (point.y < y) {
        h += y - point.y;
        y = point.y;
    }
    if (point.y > y + h)
        h = point.y - y;
    rect = QRectF(x, y, w, h);
}

void CADArea::highlightSegment(double x, double y)
{
    KEntitySegment *previous = highlightedSegment;
    double best = 1e20;
    KEntitySegment *candidate = nullptr;
    for (KEntityPolyline *polyline : qAsConst(polylines)) {
        for (KEntitySegment *segment : qAsConst(polyline->segments)) {
            const double d = segment->distance2point(x, y);
            if (d < best) {
                best = d;
                candidate = segment;
            }
        }
    }
    highlightedSegment = candidate && best <= gridStep ? candidate : nullptr;
    const bool changed = highlightedSegment != previous;
    if (changed)
        update();
    if (!highlightedSegment)
        return;
    if (CADdata.select_mode == 11)
        updateLengthenSegment(x, y, changed);
    else if (CADdata.select_mode == 12)
        updateOffsetSegments(x, y, changed);
}

void CADArea::selectSegment(KEntitySegment *segment)
{
    if (!segment || selectedList.contains(segment))
        return;
    selectedList.append(segment);
    updateSelectedListRect(segment);
    updateSegmentProperties();
}

void CADArea::selectSegment()
{
    clearSelection();
    if (!highlightedSegment) {
        update();
        return;
    }
    selectedList.append(highlightedSegment);
    updateSelectedListRect(highlightedSegment);
    highlightedSegment = nullptr;
    updateSegmentProperties();
}

void CADArea::appendSelection()
{
    if (!highlightedSegment)
        return;
    const int index = selectedList.indexOf(highlightedSegment);
    if (index >= 0) {
        selectedList.removeAt(index);
        if (!selectedList.isEmpty())
            refreshSelectedListRect();
        update();
        return;
    }
    selectedList.append(highlightedSegment);
    updateSelectedListRect(highlightedSegment);
    highlightedSegment = nullptr;
    update();
    updateSegmentProperties();
}

void CADArea::selectRectSegments(bool shift)
{
    const Band band(selectStart, selectEnd);
    if (!shift)
        clearSelection();
    for (KEntityPolyline *polyline : qAsConst(polylines))
        for (KEntitySegment *segment : qAsConst(polyline->segments))
            if (band.holds(segment))
                selectSegment(segment);
}

void CADArea::selectContourSegments(bool shift)
{
    qCDebug(lcCad) << "::selectContourSegments(bool shift)";
    const Band band(selectStart, selectEnd);
    if (!shift)
        clearSelection();
    QVector<KEntitySegment *> candidates;
    for (KEntityPolyline *polyline : qAsConst(polylines))
        for (KEntitySegment *segment : qAsConst(polyline->segments))
            candidates.append(segment);
    FoundPoints found;
    int i = 0;
    while (i < candidates.size()) {
        KEntitySegment *segment = candidates.at(i);
        if (segment->type == KEntitySegment::Circle) {
            if (!band.holds(segment)) {
                ++i;
                continue;
            }
            selectSegment(segment);
            // An unmarked circle keeps (0, 0) in start and end: not a point of the contour.
            if (segment->lineB == 1.0) {
                found.append(segment->start);
                found.append(segment->end);
            }
        } else if (band.holds(segment)) {
            selectSegment(segment);
            found.append(segment->start);
            found.append(segment->end);
        } else {
            // The first found point in order decides which end grows the contour.
            const int atStart = found.firstEqual(segment->start);
            const int atEnd = found.firstEqual(segment->end);
            if (atStart < 0 && atEnd < 0) {
                ++i;
                continue;
            }
            if (atStart >= 0 && (atEnd < 0 || atStart <= atEnd))
                found.append(segment->end);
            else
                found.append(segment->start);
            selectSegment(segment);
        }
        candidates.removeAt(i);
        i = 0;
    }
}

void CADArea::changeSelection()
{
    rotationByValue = 0;
    tangentFirstChosen = 0;
    tangentSegment1 = nullptr;
    tangentSegment2 = nullptr;
    switch (mode) {
    case 1:
        clearSelection();
        break;
    case 2:
        resetCurrentRect();
        break;
    case 3:
        clearCurrentPolyline();
        break;
    case 4:
        drawStep = 0;
        clearCurrentCircle();
        break;
    case 13:
        clearCurrentSpline();
        break;
    default:
        break;
    }
    drawStep = 0;
    updateVertexProperties(true);
    updateSegmentProperties();
    update();
}

void CADArea::updateSelectedListRect(KEntitySegment *segment)
{
    if (selectedList.size() == 1) {
        if (segment->type == KEntitySegment::Circle) {
            selectedRect = QRectF(segment->center.x - segment->radius,
                                  segment->center.y - segment->radius, 2 * segment->radius,
                                  2 * segment->radius);
        } else {
            selectedRect = QRectF(segment->start.x, segment->start.y, 0, 0);
            expandQRectF(selectedRect, segment->end);
        }
        return;
    }
    if (segment->type == KEntitySegment::Circle) {
        expandQRectF(selectedRect, KPoint(segment->center.x - segment->radius,
                                          segment->center.y - segment->radius));
        expandQRectF(selectedRect, KPoint(segment->center.x + segment->radius,
                                          segment->center.y + segment->radius));
    } else {
        expandQRectF(selectedRect, segment->start);
        expandQRectF(selectedRect, segment->end);
    }
}

void CADArea::refreshSelectedListRect()
{
    if (selectedList.isEmpty())
        return;
    const QList<KEntitySegment *> selection = selectedList;
    selectedList.clear();
    for (KEntitySegment *segment : selection) {
        selectedList.append(segment);
        updateSelectedListRect(segment);
    }
}

void CADArea::mousePressSelectHandler(double x, double y, int)
{
    switch (CADdata.select_mode) {
    case 1:
    case 13:
        if (selectStarted)
            break;
        if (vertexState != 0) {
            startMoveVertex(x, y);
        } else {
            selectStart = selectEnd = KPoint(x, y);
            selectStarted = 1;
        }
        update();
        break;
    case 2:
    case 3:
        if (moveStarted) {
            moveFinished(x, y);
        } else {
            moveStarted = 1;
            moveStart = moveCurrent = KPoint(x, y);
        }
        update();
        highlightSelectedVertex(x, y);
        break;
    case 6:
    case 16:
        if (rotateStarted) {
            rotateSelection(x, y);
        } else {
            rotateStarted = 1;
            moveStart = KPoint(x, y);
        }
        break;
    case 11:
        doLengthen();
        break;
    case 12:
        doOffset();
        break;
    default:
        break;
    }
}

void CADArea::mouseMoveSelectHandler(double x, double y, int buttons)
{
    switch (CADdata.select_mode) {
    case 1:
    case 13:
        if (selectStarted) {
            selectEnd = KPoint(x, y);
            update();
        } else if (buttons == 0) {
            highlightSegment(x, y);
            if (selectedList.size() == 1)
                highlightEditVertex(x, y, selectedList.first());
        } else if (movingVertex) {
            moveVertex(x, y);
        }
        break;
    case 2:
    case 3:
        if (moveStarted) {
            moveCurrent = KPoint(x, y);
        } else {
            moveStart = moveCurrent = KPoint(x, y);
            highlightSelectedVertex(x, y);
        }
        update();
        break;
    case 6:
    case 16:
        if (rotateStarted != 1)
            moveStart = KPoint(x, y);
        moveCurrent = KPoint(x, y);
        update();
        break;
    case 11:
    case 12:
        if (buttons == 0)
            highlightSegment(x, y);
        break;
    default:
        break;
    }
}

void CADArea::checkSelectionMode()
{
    translateXSet = 0;
    translateYSet = 0;
    moveCurrent = moveStart;
    switch (CADdata.select_mode) {
    case 1:
        moveStarted = 0;
        break;
    case 2:
    case 3:
        moveStarted = 0;
        isolateAndCopy(selectedList);
        update();
        break;
    case 4:
    case 14:
        reflectSelectionX();
        break;
    case 5:
    case 15:
        reflectSelectionY();
        break;
    case 6:
        rotateStarted = 0;
        break;
    case 16:
        isolateAndCopy(selectedList);
        rotateStarted = 0;
        break;
    case 7:
        break;
    case 17:
        isolateAndCopy(selectedList);
        break;
    case 13:
        rotateStarted = 0;
        if (CADdata.smooth_segment < 0.001)
            CADdata.smooth_segment = 0.01;
        smoothBackup.clear();
        updateSmoothBackup();
        break;
    case 20:
        if (!selectedList.isEmpty())
            deleteSelectedEntities();
        clearSelection();
        break;
    default:
        qCDebug(lcCad) << "UnknownSelectControlMode:" << CADdata.select_mode;
        break;
    }
}

void CADArea::enterSelectEvent()
{
    qCDebug(lcCad) << "CADArea::enterSelectEvent()";
    if (CADdata.select_mode == 13) {
        applySmooth();
        update();
    }
}

void CADArea::selectPrevSegment()
{
    qCDebug(lcCad) << "CADArea::selectPrevSegment()";
}

void CADArea::selectNextSegment()
{
    qCDebug(lcCad) << "CADArea::selectNextSegment()";
}

void CADArea::setSelectionMode(int) {}

KPoint CADArea::upwardPixels(const KPoint &p) const
{
    return KPoint((p.x + viewOffset.x) * scale, (p.y + viewOffset.y) * scale);
}

// Lines, arcs, circles and both Bezier kinds in their own geometry; false for another type.
bool CADArea::drawSegmentShape(QPainter &painter, KEntitySegment *s, bool quadraticInPixels)
{
    switch (s->type) {
    case KEntitySegment::Line:
        painter.drawLine(QPointF(pixelX(s->start.x), pixelY(s->start.y)),
                         QPointF(pixelX(s->end.x), pixelY(s->end.y)));
        return true;
    case KEntitySegment::Arc: {
        KPoint a = upwardPixels(s->start), b = upwardPixels(s->end), c = upwardPixels(s->center);
        drawArcX(painter, &a, &b, &c, s->directionSense());
        return true;
    }
    case KEntitySegment::Circle:
        drawCircleX(painter, s->center, s->radius);
        return true;
    case KEntitySegment::QuadraticBezier:
        if (quadraticInPixels) {
            KPoint p0(pixelX(s->start.x), pixelY(s->start.y));
            KPoint p1(pixelX(s->center.x), pixelY(s->center.y));
            KPoint p2(pixelX(s->end.x), pixelY(s->end.y));
            drawBezier2(painter, &p0, &p1, &p2);
        } else {
            drawBezier2(painter, s);
        }
        return true;
    case KEntitySegment::CubicBezier:
        drawBezier(painter, s);
        return true;
    default:
        return false;
    }
}

void CADArea::drawHighlightedSegment(QPainter &painter)
{
    KEntitySegment *s = highlightedSegment;
    if (!s)
        return;
    painter.setPen(QPen(colour("cyan", 250), 3, Qt::SolidLine));
    if (!drawSegmentShape(painter, s, true)) {
        qCDebug(lcCad) << "ERROR::HighlightSegment_UNKNOWN_TYPE::" << s->type;
        return;
    }
    painter.setPen(QPen(colour("red", 250), 4, Qt::SolidLine));
    if (s->type == KEntitySegment::Circle) {
        drawVertex(painter, s->center.x, s->center.y);
    } else {
        drawVertex(painter, s->start.x, s->start.y);
        drawVertex(painter, s->end.x, s->end.y);
    }
}

void CADArea::drawSelectedList(QPainter &painter)
{
    if (mode != 1 || selectedList.isEmpty())
        return;
    const QColor red = colour("#ff0000", 250);
    const QPen dotted(red, 2, Qt::DotLine);
    const QPen solid(red, 2, Qt::SolidLine);
    // Two strokes from the end point along `back` turned each way, in drawing orientation.
    auto arrowhead = [&](const KPoint &end, double back) {
        const QPointF from(pixelX(end.x), pixelY(end.y));
        painter.setPen(solid);
        for (double a : {back + ArrowSide, back - ArrowSide})
            painter.drawLine(from, from + QPointF(ArrowLength * std::cos(a),
                                                  -ArrowLength * std::sin(a)));
        painter.setPen(dotted);
    };
    for (KEntitySegment *s : qAsConst(selectedList)) {
        painter.setPen(dotted);
        if (!drawSegmentShape(painter, s, false)) {
            qCDebug(lcCad) << "ERROR::drawSelectedList::UNKNOWN_TYPE:" << s->type;
            continue;
        }
        if (s->type == KEntitySegment::Line) {
            arrowhead(s->end, CalcAngle(s->end.x - s->start.x, s->end.y - s->start.y) + M_PI);
        } else if (s->type == KEntitySegment::Arc) {
            const double radial = CalcAngle(s->end.x - s->center.x, s->end.y - s->center.y);
            arrowhead(s->end, radial + (s->bulge < 0 ? M_PI / 2 : -M_PI / 2));
        }
        painter.setPen(QPen(colour("red", 250), 3, Qt::SolidLine));
        if (s->type == KEntitySegment::Circle) {
            drawVertex(painter, s->center.x, s->center.y);
        } else {
            drawVertex(painter, s->start.x, s->start.y);
            drawVertex(painter, s->end.x, s->end.y);
        }
    }
    painter.setPen(dotted);
}

void CADArea::drawSelectedExtent(QPainter &painter)
{
    if (mode != 1)
        return;
    painter.setPen(QPen(colour("red", 250), 2, Qt::DotLine));
    painter.setBrush(Qt::NoBrush);
    const QPointF corners[4] = {
        QPointF(pixelX(selectStart.x), pixelY(selectStart.y)),
        QPointF(pixelX(selectEnd.x), pixelY(selectStart.y)),
        QPointF(pixelX(selectEnd.x), pixelY(selectEnd.y)),
        QPointF(pixelX(selectStart.x), pixelY(selectEnd.y)),
    };
    painter.drawPolygon(corners, 4);
}

void CADArea::fillSelectedExtent(QPainter &painter)
{
    if (selectedList.size() < 2)
        return;
    const QRectF pixels(QPointF(pixelX(selectedRect.left()), pixelY(selectedRect.bottom())),
                        QPointF(pixelX(selectedRect.right()), pixelY(selectedRect.top())));
    painter.fillRect(pixels, colour("#aaaaaa", 100));
}
