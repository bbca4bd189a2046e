#include <cad/cadarea.h>

#include <cad/cadlogging.h>
#include <cad/pointcell.h>
#include <cad/kcadundorecord.h>
#include <cad/kentitypolyline.h>
#include <cam/kentitysegment.h>
#include <cam/rotate_2d_t.h>
#include <core/planegeometry.h>
#include <machine/cad_settings_t.h>

#include <QColor>
#include <QHash>
#include <QPainter>
#include <QPen>
#include <QSet>
#include <QVector>
#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

// Move, copy, mirror, rotation, scaling and deletion of the selection: each replaces the
// polylines holding a selected segment by transformed copies (a copy keeps them) in one
// recorded step, and keeps the new segments selected.

namespace
{

// The selected segments still to be found in the drawing, in the selection's order, also kept
// on a grid of 1e-4 cells by their start and end (a circle by its centre), so that the first
// entry that is a drawn segment itself or equal to it is found without comparing every pair.
class PendingSegments
{
public:
    explicit PendingSegments(const QList<KEntitySegment *> &selection)
        : entries(selection.toVector()), taken(entries.size(), false)
    {
        for (int i = 0; i < entries.size(); ++i)
            for (const KPoint &p : keyPoints(entries.at(i)))
                cells[cellOf(p)].append(i);
    }
    // The index of the first pending entry that is `s` or equal to it, -1 for none.
    int find(KEntitySegment *s) const
    {
        int first = -1;
        for (const KPoint &p : keyPoints(s)) {
            const Cell c = cellOf(p);
            for (qint64 i = -1; i <= 1; ++i) {
                for (qint64 j = -1; j <= 1; ++j) {
                    const auto it = cells.constFind(Cell(c.first + i, c.second + j));
                    if (it == cells.constEnd())
                        continue;
                    for (int index : it.value()) {
                        if (taken.at(index) || (first >= 0 && index >= first))
                            continue;
                        KEntitySegment *e = entries.at(index);
                        if (e == s || s->isEqual(*e))
                            first = index;
                    }
                }
            }
        }
        return first;
    }
    void take(int index) { taken[index] = true; }

private:
    using Cell = PointCell;
    static QVector<KPoint> keyPoints(const KEntitySegment *s)
    {
        if (s->type == KEntitySegment::Circle)
            return {s->center};
        return {s->start, s->end};
    }
    static Cell cellOf(const KPoint &p) { return pointCell(p); }

    QVector<KEntitySegment *> entries;
    QVector<bool> taken;
    QHash<Cell, QVector<int>> cells;
};

} // namespace

void CADArea::transformSelection(bool copy, const std::function<void(KEntitySegment *)> &step)
{
    KCadUndoRecord *record = addUndo(1);
    PendingSegments pending(selectedList);
    selectedList.clear();
    clearCopySelection();
    // A polyline goes whole: when one of its segments is selected, every segment of it is
    // transformed and selected, so that a contour of several segments is never torn apart.
    int i = 0;
    while (i < polylines.size()) {
        KEntityPolyline *p = polylines.at(i);
        bool selected = false;
        for (KEntitySegment *s : qAsConst(p->segments)) {
            const int found = pending.find(s);
            if (found >= 0) {
                pending.take(found);
                selected = true;
            }
        }
        if (!selected) {
            ++i;
            continue;
        }
        if (!copy) {
            polylines.removeAt(i);
            record->delList.append(p);
            entities.adopt(p);
        }
        auto *n = new KEntityPolyline(p);
        for (KEntitySegment *s : qAsConst(n->segments)) {
            step(s);
            selectedList.append(s);
            copyList.append(s);
        }
        record->addList.append(n);
        polylines.append(n);
        entities.adopt(n);
    }
    updateSegmentProperties();
}

void CADArea::isolateAndCopy(QList<KEntitySegment *> &segments)
{
    // The preview shows what a transform moves: every segment of a polyline holding one of
    // `segments`, then those in no polyline, each once.
    QSet<KEntitySegment *> listed(segments.cbegin(), segments.cend());
    QList<KEntitySegment *> shown;
    for (KEntityPolyline *p : qAsConst(polylines)) {
        const bool holds = std::any_of(p->segments.cbegin(), p->segments.cend(),
                                       [&listed](KEntitySegment *s) { return listed.contains(s); });
        if (holds)
            shown += p->segments;
    }
    for (KEntitySegment *s : qAsConst(shown))
        listed.remove(s);
    for (KEntitySegment *s : qAsConst(segments))
        if (listed.remove(s))
            shown.append(s);
    for (KEntitySegment *s : qAsConst(shown)) {
        auto *c = new KEntitySegment(s);
        ownedCopies.append(c);
        copyList.append(c);
    }
}

void CADArea::clearCopySelection()
{
    copyList.clear();
    qDeleteAll(ownedCopies);
    ownedCopies.clear();
}

void CADArea::moveFinished(double x, double y)
{
    qCDebug(lcCad) << "moveFinished(double x, double y)" << CADdata.select_mode;
    moveStarted = 0;
    moveCopySelection(CADdata.select_mode == 3);
    if (!selectedList.isEmpty())
        refreshSelectedListRect();
    selectedVertexFound = false;
    translateXSet = translateYSet = 0;
    selectStarted = 0;
    drawStep = 0;
    moveStart = moveCurrent = KPoint(x, y);
    updateVertexProperties(true);
}

void CADArea::moveCopySelection(bool copy)
{
    const double dx = translateXSet ? translateX : moveCurrent.x - moveStart.x;
    const double dy = translateYSet ? translateY : moveCurrent.y - moveStart.y;
    transformSelection(copy, [dx, dy](KEntitySegment *s) { s->translate(dx, dy); });
    update();
}

void CADArea::updateSelectTranslateX()
{
    translateXSet = 1;
    translateX = CADdata.select_translate_x;
    if (translateYSet)
        moveFinished(translateX, translateY);
}

void CADArea::updateSelectTranslateY()
{
    translateYSet = 1;
    translateY = CADdata.select_translate_y;
    if (translateXSet)
        moveFinished(translateX, translateY);
}

void CADArea::reflectSelection(bool acrossX)
{
    const double m = acrossX ? 2 * (selectedRect.x() + selectedRect.width() / 2)
                             : 2 * (selectedRect.y() + selectedRect.height() / 2);
    transformSelection(false, [m, acrossX](KEntitySegment *s) {
        for (KPoint *p : {&s->start, &s->end, &s->center, &s->knot2}) {
            if (acrossX)
                p->x = m - p->x;
            else
                p->y = m - p->y;
        }
        if (s->type == KEntitySegment::Line) {
            s->makeLine();
        } else if (s->type == KEntitySegment::Arc) {
            s->direction = -s->direction;
            s->bulge = -s->bulge;
        }
    });
    update();
}

void CADArea::reflectSelectionX()
{
    reflectSelection(true);
}

void CADArea::reflectSelectionY()
{
    reflectSelection(false);
}

void CADArea::rotateSelection(double x, double y)
{
    qCDebug(lcCad) << "rotateSelection(double x,double y)";
    if (std::fabs(moveStart.x - x) + std::fabs(moveStart.y - y) < gridStep && !rotationByValue)
        return;
    const double angle = rotationByValue ? M_PI * rotationAngle / 180
                                         : CalcAngle(x - moveStart.x, y - moveStart.y);
    rotate_2d_t r;
    r.center = moveStart;
    r.sin = std::sin(angle);
    r.cos = std::cos(angle);
    transformSelection(false, [&r](KEntitySegment *s) {
        s->rotate(&r);
        if (s->type == KEntitySegment::Line)
            s->makeLine();
    });
    rotateStarted = 0;
    rotationByValue = 0;
    moveStart = moveCurrent = KPoint(x, y);
    if (!selectedList.isEmpty())
        refreshSelectedListRect();
    update();
    updateSegmentProperties();
}

void CADArea::updateSelectionRotation()
{
    rotationByValue = 1;
    rotationAngle = CADdata.select_rotate_angle;
    rotateSelection(moveCurrent.x, moveCurrent.y);
    rotationByValue = 0;
}

void CADArea::scaleSelection()
{
    qCDebug(lcCad) << "scaleSelection()" << scaleFactor << copyList.size() << selectedList.size();
    const double cx = selectedRect.x() + selectedRect.width() / 2;
    const double cy = selectedRect.y() + selectedRect.height() / 2;
    const double factor = scaleFactor;
    transformSelection(false, [cx, cy, factor](KEntitySegment *s) {
        s->scale(cx, cy, factor);
        if (s->type == KEntitySegment::Line)
            s->makeLine();
    });
    if (!selectedList.isEmpty())
        refreshSelectedListRect();
    updateSegmentProperties();
    update();
}

void CADArea::updateSelectionScale()
{
    scaleFactor = CADdata.select_scale;
    scaleSelection();
}

void CADArea::deleteHighlightedEntity()
{
    KEntitySegment *s = highlightedSegment;
    if (!s)
        return;
    qCDebug(lcCad) << "CADArea::deleteHighlightedEntity()" << s->type << s->center.x << s->center.y;
    KCadUndoRecord *record = addUndo(8);
    deleteSegment(s, record);
    if (selectedList.removeAll(s) > 0 && !selectedList.isEmpty())
        refreshSelectedListRect();
    highlightedSegment = nullptr;
    update();
}

void CADArea::deleteSelectedEntities()
{
    KCadUndoRecord *record = addUndo(8);
    while (!selectedList.isEmpty())
        deleteSegment(selectedList.takeFirst(), record);
    clearSelection();
    updateVertexProperties(true);
    updateSegmentProperties();
    update();
}

void CADArea::translateList(QList<KEntityPolyline *> *list, double dx, double dy)
{
    for (KEntityPolyline *polyline : qAsConst(*list))
        for (KEntitySegment *s : qAsConst(polyline->segments))
            s->translate(dx, dy);
}

void CADArea::highlightSelectedVertex(double x, double y)
{
    double best = 1e20;
    KPoint point;
    for (KEntitySegment *s : qAsConst(copyList)) {
        for (const KPoint &p : {s->start, s->end}) {
            const double d = std::hypot(p.x - x, p.y - y);
            if (d < best) {
                best = d;
                point = p;
            }
        }
    }
    if (best < gridStep) {
        if (selectedVertexFound &&
            std::hypot(point.x - selectedVertex.x, point.y - selectedVertex.y) < 0.001)
            return;
        selectedVertex = point;
        selectedVertexFound = true;
        update();
    } else if (selectedVertexFound) {
        selectedVertexFound = false;
        update();
    }
}

namespace
{

QColor opaque(QColor colour, int alpha)
{
    colour.setAlpha(alpha);
    return colour;
}

} // namespace

void CADArea::drawCopySegments(QPainter &painter)
{
    const QColor blue(QStringLiteral("#0080ff"));
    const QPen dotted(opaque(blue, 250), 3, Qt::DotLine);
    if (mode == 7) {
        if (!tangentSegment1)
            return;
        painter.setPen(dotted);
        drawCircleX(painter, tangentSegment1->center, tangentSegment1->radius);
        if (!tangentSegment2)
            return;
        drawCircleX(painter, tangentSegment2->center, tangentSegment2->radius);
        if (tangentLineReady) {
            const QPointF a(pixelX(tangentPoint1.x), pixelY(tangentPoint1.y));
            const QPointF b(pixelX(tangentPoint2.x), pixelY(tangentPoint2.y));
            qCDebug(lcCad) << "PAINT::(CurrentTangent.TangentReady)" << a.x() << a.y() << b.x()
                           << b.y();
            painter.drawLine(a, b);
        }
        return;
    }
    if (mode != 1)
        return;
    const bool placing = moveStarted || rotateStarted;
    double dx = 0, dy = 0;
    if (placing) {
        if (translateXSet) {
            dx = CADdata.select_translate_x;
        } else {
            dx = moveCurrent.x - moveStart.x;
            CADdata.select_translate_x = dx;
            emit selectionTranslateChanged();
        }
        if (translateYSet) {
            dy = CADdata.select_translate_y;
        } else {
            dy = moveCurrent.y - moveStart.y;
            CADdata.select_translate_y = dy;
            emit selectionTranslateChanged();
        }
    }
    painter.setPen(dotted);
    if (placing && std::fabs(dx) + std::fabs(dy) > gridStep)
        painter.drawLine(QPointF(pixelX(moveStart.x), pixelY(moveStart.y)),
                         QPointF(pixelX(moveStart.x + dx), pixelY(moveStart.y + dy)));
    const int sub = CADdata.select_mode;
    if (sub == 2 || sub == 3 || sub == 6 || sub == 16) {
        drawSelectedVertex(painter, blue);
        drawMoveRotationVertexes(painter, blue);
        painter.setPen(dotted);
    }
    if (rotateStarted && std::fabs(moveStart.x - moveCurrent.x) +
                                 std::fabs(moveStart.y - moveCurrent.y) >
                             5 * gridStep) {
        const double angle = CalcAngle(moveCurrent.x - moveStart.x, moveCurrent.y - moveStart.y);
        if (!rotationByValue) {
            CADdata.select_rotate_angle = angle;
            emit selectionRotationAngleChanged(angle);
        }
        for (KEntitySegment *s : qAsConst(selectedList)) {
            KEntitySegment turned(s);
            turned.rotate(moveStart.x, moveStart.y, angle);
            if (!drawSegmentShape(painter, &turned, true))
                continue;
            if (turned.type == KEntitySegment::Line || turned.type == KEntitySegment::Arc) {
                drawVertex(painter, turned.start.x, turned.start.y);
                drawVertex(painter, turned.end.x, turned.end.y);
            } else {
                qCDebug(lcCad) << "ERROR::drawCopySegments::UNKNOWN_SEGMENT_TYPE" << turned.type;
            }
        }
    }
    if (moveStarted && !copyList.isEmpty()) {
        for (KEntitySegment *s : qAsConst(copyList)) {
            KEntitySegment moved(s);
            moved.translate(dx, dy);
            if (!drawSegmentShape(painter, &moved, true))
                qCDebug(lcCad) << "**ERROR::drawCopySegments::UNKNOWN_SEGMENT_TYPE" << moved.type;
        }
        for (KEntitySegment *s : qAsConst(copyList)) {
            if (s->type == KEntitySegment::Circle || s->type > KEntitySegment::CubicBezier)
                continue;
            drawVertex(painter, s->start.x, s->start.y);
            drawVertex(painter, s->end.x, s->end.y);
        }
    }
}

void CADArea::drawSelectedVertex(QPainter &painter, QColor colour)
{
    if (!selectedVertexFound)
        return;
    painter.setPen(QPen(opaque(colour, 255), 6, Qt::SolidLine));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(int(pixelX(selectedVertex.x) - 10), int(pixelY(selectedVertex.y) - 10),
                        20, 20);
}

void CADArea::drawMoveRotationVertexes(QPainter &painter, QColor colour)
{
    painter.setPen(QPen(opaque(colour, 255), 4, Qt::SolidLine));
    painter.setBrush(Qt::NoBrush);
    for (const KPoint &p : {moveStart, moveCurrent})
        painter.drawEllipse(int(pixelX(p.x) - 5), int(pixelY(p.y) - 5), 10, 10);
}
