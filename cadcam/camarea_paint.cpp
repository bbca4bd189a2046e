/*
 * Paints the CAM view: a white background, the sheet outline and the grid, then the parts with
 * their leads, the selection, drag previews, the numbered sequence and the ruler. paintEvent
 * drives it all, fixing scale and the offsets from the current zoom before calling the painters
 * from back to front, so a later call covers an earlier one. Geometry stays in scene units with y
 * upwards until toPixel turns it into widget pixels, and contours and leads are gathered in a
 * QPainterPath before being stroked or filled. paintCContour reads vertices under the contour's
 * lock and asks partsCurrent at every step, so it can stop halfway. Pen, brush, font and
 * composition mode carry over from one painter to the next.
 */
#include "camarea.h"

#include <cam/camcore.h>
#include <cam/importlayers.h>
#include <cam/kcamproject.h>
#include <cam/kcontour.h>
#include <cam/kimportpart.h>
#include <cam/klead.h>
#include <cam/ksequencepart.h>
#include <core/numeric.h>
#include <core/planegeometry.h>
#include <core/zelcncbase.h>
#include <nc/kimport2d.h>
#include <screen/kruler.h>

#include <QFont>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <cmath>

namespace
{

constexpr double Pi = 3.14159265358979323846;
// Angles are computed in radians here, while QPainterPath::arcTo and QPainter::rotate take
// degrees: Pi / 2 becomes 90.
constexpr double Degrees = 180.0 / Pi;

// Beyond this a pixel coordinate no longer fits the whole pixels an item is drawn at: such an
// item is skipped (the parts themselves are drawn as paths of doubles at any scale).
constexpr double PixelLimit = 1e9;

// Both limits are inclusive. A NaN coordinate compares false and so counts as off the canvas;
// whatever passes fits an int, as 1e9 is below 2^31 - 1.
bool onCanvas(const QPointF &p)
{
    return std::abs(p.x()) <= PixelLimit && std::abs(p.y()) <= PixelLimit;
}

// Truncates towards zero, so (12.7, -3.2) becomes (12, -3). The point has to pass onCanvas first,
// because converting a double outside the range of int is undefined.
QPoint wholePixel(const QPointF &p)
{
    return QPoint(static_cast<int>(p.x()), static_cast<int>(p.y()));
}

QColor withAlpha(const char *name, int alpha)
{
    QColor c(name);
    c.setAlpha(alpha);
    return c;
}

// The radius a lead is drawn with: radiusc for an arc from the centre, else radius0.
double leadRadius(const KLead *lead)
{
    return lead->style == 3 ? lead->radiusc : lead->radius0;
}

// Null gives false, so an entry's lead can be passed unchecked. The style picks the radius that is
// tested: with style 3 and radiusc 0 the lead is unusable whatever radius0 holds.
bool leadUsable(const KLead *lead)
{
    return lead && leadRadius(lead) > 0.001;
}

// Holds the lock for one read and returns a copy. An index out of range gives a zero vertex
// instead of failing, which lets a loop carry on if the contour has shrunk since its vertices were
// counted. The contour itself must not be null.
cavc_vertex vertexAt(KContour *contour, int i)
{
    QMutexLocker locker(&contour->lock);
    if (i < 0 || i >= contour->vertices.size())
        return cavc_vertex{0.0, 0.0, 0.0};
    return contour->vertices.at(i);
}

// The count is a snapshot, as the lock is released on return. A loop based on it should read
// through vertexAt, which checks the index again.
int vertexCount(KContour *contour)
{
    QMutexLocker locker(&contour->lock);
    return contour->vertices.size();
}

// The first and the last vertex of a path; false for a path that is missing or empty.
bool pathEnds(KContour *path, cavc_vertex &first, cavc_vertex &last)
{
    // On every false return first and last keep the caller's values; paintSequence presets them to
    // zero and depends on that.
    if (!path)
        return false;
    QMutexLocker locker(&path->lock);
    if (path->vertices.isEmpty())
        return false;
    first = path->vertices.first();
    last = path->vertices.last();
    return true;
}

} // namespace

// Layers outside the tables (negative, 8 and above) are drawn as layer 0 is.
bool CAMArea::leadsDrawn(const KImportPart *part)
{
    const int layer = part->layer_id;
    // The range tests come first, so the table is indexed only with 1 to 7.
    return layer <= 0 || layer >= 8 || KImportPart::LayerProcess[layer] == 0;
}

// Combines the part's own flag, the switch of its layer and the presence of geometry. Layer 0 and
// numbers outside 1 to 7 have no switch here, so LayerEnabled cannot hide them.
bool CAMArea::partDrawn(const KImportPart *part)
{
    if (!part->enabled)
        return false;
    const int layer = part->layer_id;
    if (layer > 0 && layer < 8 && !KImportPart::LayerEnabled[layer])
        return false;
    return part->import_2d && !part->import_2d->isEmpty();
}

void CAMArea::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor("white"));
    // Set before any painter runs, because the arcs and the ruler multiply or divide by scale
    // directly.
    scale = fitScale * zoom;
    offsetX = sceneStart.x();
    // Folds the upward y axis into one offset: (offsetY - y) * scale equals height - (y +
    // sceneStart.y) * scale, the form drawVertex uses. With height 600, scale 2 and sceneStart.y
    // 50 the offset is 250, and scene y 0 lands on pixel row 500.
    offsetY = height() / scale - sceneStart.y();
    drawSheet(painter);
    drawGrid(painter);
    if (parts && partsCurrent()) {
        // Comes before paintParts so that the filled marker lies under the outlines instead of
        // hiding them.
        if (selectionMode == CAM_SELECT_SEQUENCE)
            fillSequenceLast(&painter);
        paintParts(&painter);
        drawSelection(&painter);
        if (dragState == 1 && bandStart != bandEnd) {
            painter.setPen(QPen(QColor("magenta"), 1, Qt::SolidLine));
            painter.setBrush(Qt::NoBrush);
            // The band may be dragged in any direction, so the corner is the minimum and the size
            // the absolute difference: from (50, 80) to (20, 30) gives the rectangle at (20, 30),
            // 30 wide and 50 high.
            painter.drawRect(std::min(bandStart.x(), bandEnd.x()),
                             std::min(bandStart.y(), bandEnd.y()),
                             std::abs(bandEnd.x() - bandStart.x()),
                             std::abs(bandEnd.y() - bandStart.y()));
        } else if (dragState == 100 && bandStart != bandEnd) {
            drawBridgePreview(&painter);
        }
        if (selectionMode == CAM_SELECT_PART && !selection.isEmpty())
            drawMoveHandle(&painter);
        if (selectionMode == CAM_SELECT_SEQUENCE)
            paintSequence(&painter);
        // Runs after paintParts so that the thicker outline of a highlighted part covers its
        // normal one.
        paintHPart(&painter);
        if (selectionMode == CAM_SELECT_RULER)
            paintRuler(&painter);
    }
    event->accept();
}

// Draws the selected contours in one of three looks: being moved (dragState 2), about to be
// deleted, or plainly selected. It runs after paintParts, on top of the normal outlines.
void CAMArea::drawSelection(QPainter *painter)
{
    painter->setBrush(Qt::NoBrush);
    for (const KSelectedPart &entry : selection) {
        for (KContour *contour : entry.SelectedContours) {
            if (!contour)
                continue;
            QPainterPath path;
            paintCContour(&path, contour);
            if (dragState == 2) {
                painter->setPen(QPen(QColor("yellow"), 2, Qt::SolidLine));
                painter->fillPath(path, QBrush(QColor("gray"), Qt::CrossPattern));
                QPainterPath moved;
                // The original stays hatched in place while the red outline follows the drag.
                // moveOffset is added after the scene point has become a pixel, so it is a
                // distance in pixels.
                paintCContourMove(&moved, contour, moveOffset.x(), moveOffset.y());
                painter->strokePath(moved, QPen(QColor("red"), 4, Qt::SolidLine));
            } else if (deletePending) {
                const QPen pen(QColor("red"), 4, Qt::SolidLine);
                painter->setPen(pen);
                painter->setCompositionMode(QPainter::RasterOp_SourceXorDestination);
                painter->fillPath(path, QBrush(QColor("gray"), Qt::CrossPattern));
                painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
                painter->strokePath(path, pen);
            } else {
                const QPen pen(QColor("#000090"), 2, Qt::SolidLine);
                painter->setPen(pen);
                // XOR tints whatever is below: #202010 over white gives #dfdfef. Contours are
                // filled one by one, so where a selected contour lies inside another the second
                // XOR undoes the first and the inner area shows its old colour again.
                painter->setCompositionMode(QPainter::RasterOp_SourceXorDestination);
                painter->fillPath(path, QBrush(QColor("#202010"), Qt::SolidPattern));
                // The mode has to go back to SourceOver before stroking, otherwise the outline and
                // whatever is painted later would be XORed as well.
                painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
                painter->strokePath(path, pen);
            }
        }
    }
    // A second pass, so that the fills of later entries cannot tint the leads of earlier ones.
    for (const KSelectedPart &entry : selection) {
        if (!entry.lead)
            continue;
        const QPen pen(QColor("red"), 3, Qt::SolidLine);
        QPainterPath path;
        // If the layer shows no leads the path stays empty and the stroke below draws nothing.
        if (entry.part && leadsDrawn(entry.part))
            paintLead(&path, entry.lead);
        painter->strokePath(path, pen);
    }
}

// Marks the centre of the selection with a cross of fixed pixel size, the same at any zoom. While
// dragState is 3 it is a heavy cross with arrowheads and a circle; otherwise a thin cross plus the
// dashed bounds of the selection, which do scale with the view.
void CAMArea::drawMoveHandle(QPainter *painter)
{
    const QPointF c = toPixel(selectionCentre.x(), selectionCentre.y());
    if (!onCanvas(c))
        return;
    painter->setBrush(Qt::NoBrush);
    const double x = c.x();
    const double y = c.y();
    if (dragState == 3) {
        painter->setPen(QPen(QColor("black"), 4, Qt::DashLine));
        painter->drawLine(QLineF(x, y - 50, x, y + 50));
        painter->drawLine(QLineF(x - 50, y, x + 50, y));
        // Arrowheads at the four tips, 10 px back towards the centre and 5 px to either side.
        painter->drawLine(QLineF(x, y - 50, x - 5, y - 40));
        painter->drawLine(QLineF(x, y - 50, x + 5, y - 40));
        painter->drawLine(QLineF(x, y + 50, x - 5, y + 40));
        painter->drawLine(QLineF(x, y + 50, x + 5, y + 40));
        painter->drawLine(QLineF(x - 50, y, x - 40, y - 5));
        painter->drawLine(QLineF(x - 50, y, x - 40, y + 5));
        painter->drawLine(QLineF(x + 50, y, x + 40, y - 5));
        painter->drawLine(QLineF(x + 50, y, x + 40, y + 5));
        painter->drawEllipse(c, 60.0, 60.0);
        return;
    }
    painter->setPen(QPen(QColor("black"), 1, Qt::DashLine));
    painter->drawLine(QLineF(x, y - 50, x, y + 50));
    painter->drawLine(QLineF(x - 50, y, x + 50, y));
    // Opposite corners are enough: the rectangle stays parallel to the axes on screen, so the four
    // sides are built by mixing the coordinates of a and b.
    const QPointF a = toPixel(selectionRect.left(), selectionRect.top());
    const QPointF b = toPixel(selectionRect.right(), selectionRect.bottom());
    painter->drawLine(QLineF(a.x(), a.y(), b.x(), a.y()));
    painter->drawLine(QLineF(b.x(), a.y(), b.x(), b.y()));
    painter->drawLine(QLineF(b.x(), b.y(), a.x(), b.y()));
    painter->drawLine(QLineF(a.x(), b.y(), a.x(), a.y()));
}

// Draws two parallel dashed lines, 3 px to either side of the dragged line, with a tick running
// outwards from 3 to 9 px at each of the four ends. It works wholly in widget pixels, as bandStart
// and bandEnd do.
void CAMArea::drawBridgePreview(QPainter *painter)
{
    const QPoint s = bandStart;
    const QPoint e = bandEnd;
    QPoint u;
    QPoint v;
    // u and v are the two normals of the line, 3 px long. Dragging from (0, 0) to (100, 0) gives a
    // = 0, u = (0, 3) and v = (0, -3). A vertical line is handled apart because the slope would
    // divide by zero. Dragging the other way may swap the sides, which changes nothing, as both
    // are drawn alike.
    if (s.x() != e.x()) {
        const double a = std::atan(double(e.y() - s.y()) / double(e.x() - s.x()));
        u = QPoint(iround(3 * std::cos(a + Pi / 2)), iround(3 * std::sin(a + Pi / 2)));
        v = QPoint(iround(3 * std::cos(a - Pi / 2)), iround(3 * std::sin(a - Pi / 2)));
    } else if (e.y() > s.y()) {
        u = QPoint(-3, 0);
        v = QPoint(3, 0);
    } else {
        u = QPoint(3, 0);
        v = QPoint(-3, 0);
    }
    painter->setPen(QPen(QColor("blue"), 3, Qt::DashLine));
    painter->drawLine(s + u, e + u);
    painter->drawLine(s + u, s + 3 * u);
    painter->drawLine(s + v, s + 3 * v);
    painter->drawLine(e + u, e + 3 * u);
    painter->drawLine(e + v, e + 3 * v);
    painter->drawLine(s + v, e + v);
}

// Draws the two axes through the scene origin, a red cross on it, and then dots and lines spaced
// by the ruler's current step. The step index is checked against the table's size before it is
// used, and without a ruler there is no grid.
void CAMArea::drawGrid(QPainter &painter)
{
    const double s = fitScale * zoom;
    scale = s;
    if (s > 1e9 || s < 1e-9 || !hRuler || hRuler->stepIndex < 0
        || hRuler->stepIndex >= KRuler::StepCount)
        return;
    const double *steps = camCore().inchDisplay() ? KRuler::Ruler_Steps_IN : KRuler::Ruler_Steps_MM;
    double step = steps[hRuler->stepIndex];
    if (gridFine >= 1e-9)
        step /= 2;
    if (step < 1e-6)
        return;
    // The grid has to pass through the scene origin, so the first column is the remainder of the
    // scroll offset. fmod keeps the sign of its first argument, hence the correction: with
    // sceneStart.x = -3 and step 10 it yields -3, then 7. The result is never negative, so the
    // loops below start at the widget's edge.
    double gx = std::fmod(sceneStart.x(), step);
    if (gx < 0)
        gx += step;
    double gy = std::fmod(sceneStart.y(), step);
    if (gy < 0)
        gy += step;
    const int w = width();
    const int h = height();

    // Pixel position of the scene origin. The axes are drawn before the cell size is tested, so
    // they remain when the grid is too dense to show.
    const double x0 = std::trunc(s * sceneStart.x());
    const double y0 = std::trunc(h - s * sceneStart.y());
    painter.setPen(QPen(QColor("#0000f0"), 1.0, Qt::SolidLine));
    painter.drawLine(QLineF(x0, 0, x0, h));
    painter.drawLine(QLineF(0, y0, w, y0));
    painter.setPen(QPen(QColor("red"), 3));
    painter.drawLine(QLineF(x0, y0 - 32, x0, y0 + 32));
    painter.drawLine(QLineF(x0 - 32, y0, x0 + 32, y0));

    // A cell narrower than a pixel would give rows of dots on one pixel each: the dots and the
    // lines need a cell of at least a pixel.
    if (step * s < 1.0)
        return;
    const QColor grey = withAlpha("#808080", 150);
    painter.setPen(QPen(grey, 1.0));
    bool ended = false;
    for (int c = 0; !ended; ++c) {
        // Computed from the column number rather than by adding up a pixel step, so rounding
        // errors do not build up across the widget.
        const int x = iround((c * step + gx) * s);
        if (x >= w)
            break;
        for (int r = 0;; ++r) {
            const int y = iround((r * step + gy) * s);
            if (y >= h)
                break;
            if (x + y < 1) {
                ended = true;
                break;
            }
            // y counts upwards from the bottom edge, like the scene, and is flipped here for the
            // painter.
            painter.drawPoint(x, h - y);
        }
    }
    painter.setPen(QPen(grey, 0.2));
    for (int c = 0;; ++c) {
        const int x = iround((c * step + gx) * s);
        if (x > w - 1)
            break;
        painter.drawLine(x, 0, x, h - 1);
    }
    for (int r = 0;; ++r) {
        const int y = iround((r * step + gy) * s);
        if (y > h - 1)
            break;
        painter.drawLine(0, h - y, w - 1, h - y);
    }
}

// Outlines the nesting sheet, with one corner on the scene origin and the opposite one at the
// sheet's width and height. It is painted before the grid and the parts, so it stays beneath them.
void CAMArea::drawSheet(QPainter &painter)
{
    if (previewMode || !showSheet)
        return;
    const double s = fitScale * zoom;
    scale = s;
    if (s < 1e-9 || s > 1e9)
        return;
    const double sheetX = camCore().nestingSheetWidth();
    const double sheetY = camCore().nestingSheetHeight();
    const QPointF a = toPixel(0, 0);
    const QPointF b = toPixel(sheetX, sheetY);
    const QPoint p(iround(a.x()), iround(a.y()));
    const QPoint q(iround(b.x()), iround(b.y()));
    painter.setPen(QPen(withAlpha("red", 150), 3.0));
    painter.setBrush(Qt::NoBrush);
    painter.drawLine(p.x(), p.y(), q.x(), p.y());
    painter.drawLine(q.x(), p.y(), q.x(), q.y());
    painter.drawLine(q.x(), q.y(), p.x(), q.y());
    painter.drawLine(p.x(), q.y(), p.x(), p.y());
}

// Two passes over the whole list: the ExtContours of all parts first, then the OutContours,
// islands and leads. In a single pass the ExtContours of a later part could cover the paths of an
// earlier one.
void CAMArea::paintParts(QPainter *painter)
{
    if (!parts)
        return;
    for (KImportPart *part : *parts)
        if (part)
            paintPart0(painter, part);
    for (KImportPart *part : *parts)
        if (part)
            paintPart1(painter, part);
}

// Changes the colour only; width and style stay as the caller set them. Layer 0 and layers beyond
// the colour table are black.
void CAMArea::setLayerPen(KImportPart *part, QPen *pen)
{
    const int layer = part->layer_id;
    if (layer >= 1 && layer < LayerColourCount)
        pen->setColor(QColor(LayerColours[layer]));
    else
        pen->setColor(QColor("black"));
}

// Strokes the ExtContours with a thin line. The children come first and before the test of the
// part itself, so holes of a hidden part are judged on their own. The recursion needs children to
// form a tree.
void CAMArea::paintPart0(QPainter *painter, KImportPart *part)
{
    if (part->children)
        for (KImportPart *hole : *part->children)
            if (hole)
                paintPart0(painter, hole);
    if (!partDrawn(part))
        return;
    QPainterPath path;
    for (KContour *contour : part->ExtContours)
        if (contour)
            paintCContour(&path, contour);
    QPen pen(QColor("black"), 1, Qt::SolidLine);
    setLayerPen(part, &pen);
    painter->strokePath(path, pen);
}

// Strokes the paths of a part, children first, as paintPart0 does. hidePaths leaves the
// OutContours but drops islands and leads. Outside preview mode it then marks the two ends of an
// open path.
void CAMArea::paintPart1(QPainter *painter, KImportPart *part)
{
    if (part->children)
        for (KImportPart *hole : *part->children)
            if (hole)
                paintPart1(painter, hole);
    QPen pen(QColor("black"), 2, Qt::SolidLine);
    setLayerPen(part, &pen);
    if (partDrawn(part)) {
        QPainterPath path;
        for (KContour *contour : part->OutContours)
            if (contour)
                paintCContour(&path, contour);
        if (!hidePaths) {
            for (KContour *contour : part->OutIslands)
                if (contour)
                    paintCContour(&path, contour);
            if (leadsDrawn(part))
                for (KLead *lead : part->leads)
                    if (lead)
                        paintLead(&path, lead);
        }
        painter->strokePath(path, pen);
    }
    if (previewMode)
        return;
    // Painting changes the part here: with fewer than two imported segments it is recorded as not
    // closed, which the test below reads.
    if (!part->import_2d || part->import_2d->size() < 2)
        part->closed = false;
    cavc_vertex first;
    cavc_vertex last;
    // The empty test must precede first(), which needs a non-empty list; a null or empty contour
    // is then caught by pathEnds.
    if (part->closed || part->OutContours.isEmpty() || !pathEnds(part->OutContours.first(), first, last))
        return;
    painter->setBrush(Qt::NoBrush);
    pen.setWidth(1);
    painter->setPen(pen);
    // The start gets a square in the layer's colour, the end a red one. On a shared spot the red
    // one wins, being drawn last.
    drawVertex(painter, first.x, first.y);
    painter->setPen(QPen(QColor("red"), 1));
    drawVertex(painter, last.x, last.y);
}

// Repaints the highlighted parts with a 4 px line. Their children go through paintPart1 and so
// keep the usual 2 px, which sets the part apart from its holes.
void CAMArea::paintHPart(QPainter *painter)
{
    for (KImportPart *part : highlighted) {
        if (!part)
            continue;
        if (part->children)
            for (KImportPart *hole : *part->children)
                if (hole)
                    paintPart1(painter, hole);
        if (!partDrawn(part))
            continue;
        QPainterPath path;
        for (KContour *contour : part->OutContours)
            if (contour)
                paintCContour(&path, contour);
        QPen pen(QColor("black"), 4, Qt::SolidLine);
        setLayerPen(part, &pen);
        painter->strokePath(path, pen);
    }
}

// Puts a marker on a scene point, flipping y by the widget's height. The marker keeps its size at
// any zoom.
void CAMArea::drawVertex(QPainter *painter, double x, double y)
{
    const double s = fitScale * zoom;
    const QPointF p((x + sceneStart.x()) * s, height() - (y + sceneStart.y()) * s);
    drawVertexRaw(painter, p.x(), p.y());
}

void CAMArea::drawVertexRaw(QPainter *painter, double px, double py)
{
    // The square is 6 px wide and centred on the point, so the corner is 3 px back. The corner is
    // what gets tested, as it is what becomes whole pixels.
    const QPointF corner(px - 3, py - 3);
    if (!onCanvas(corner))
        return;
    const QPoint c = wholePixel(corner);
    painter->drawRect(c.x(), c.y(), 6, 6);
}

void CAMArea::addPiece(QPainterPath *path, cavc_vertex a, cavc_vertex b, double straight,
                       double dx, double dy)
{
    if (std::abs(a.bulge) < straight) {
        path->lineTo(toPixel(b.x, b.y) + QPointF(dx, dy));
        return;
    }
    double radius = 0;
    const cavc_point c = bulgeCenter(&a, &b, radius);
    const double a1 = CalcAngle(a.x - c.x, a.y - c.y);
    const double a2 = CalcAngle(b.x - c.x, b.y - c.y);
    // The sign of the bulge gives the direction of travel, positive being counter-clockwise.
    // radius goes unused, as arcTo2 takes it from the centre and the start point.
    arcTo2(path, c.x, c.y, a.x, a.y, CalcDelta(a1, a2, sign(a.bulge), false), dx, dy);
}

// Appends one contour as a subpath of its own, so several can share a path and be stroked
// together. The lock is taken per vertex, not for the whole loop.
void CAMArea::paintCContour(QPainterPath *path, KContour *contour)
{
    const int n = vertexCount(contour);
    if (n < 1)
        return;
    const cavc_vertex start = vertexAt(contour, 0);
    path->moveTo(toPixel(start.x, start.y));
    for (int i = 0; i < n; ++i) {
        // Tested for every piece, so the loop ends early once the parts are no longer current and
        // leaves the path as far as it got.
        if (!partsCurrent())
            return;
        const int j = (i + 1) % n;
        const cavc_vertex a = vertexAt(contour, i);
        const cavc_vertex b = vertexAt(contour, j);
        // The last piece leads back to vertex 0 and belongs to closed contours only. With four
        // vertices an open contour gets 0-1, 1-2 and 2-3, a closed one 3-0 as well.
        if (j == 0 && !contour->closed)
            break;
        addPiece(path, a, b, 0.01, 0, 0);
    }
}

void CAMArea::paintCContourMove(QPainterPath *path, KContour *contour, double dx, double dy)
{
    const QVector<cavc_vertex> &vertices = contour->vertices;
    const int n = vertices.size();
    if (n < 1)
        return;
    path->moveTo(toPixel(vertices[0].x, vertices[0].y) + QPointF(dx, dy));
    for (int i = 0; i < n; ++i) {
        const int j = (i + 1) % n;
        if (j == 0 && !contour->closed)
            break;
        addPiece(path, vertices[i], vertices[j], 0.001, dx, dy);
    }
}

void CAMArea::arcTo(QPainterPath *path, double cx, double cy, double sx, double sy, double sweep)
{
    arcTo2(path, cx, cy, sx, sy, sweep, 0, 0);
}

// Appends an arc about (cx, cy) that starts at (sx, sy). The start is not added, so the path must
// already be there. The sign of sweep, in radians, sets the direction. For a full circle the
// chords are 9 degrees each and stray from the arc by about 0.3 % of the radius.
void CAMArea::arcTo2(QPainterPath *path, double cx, double cy, double sx, double sy, double sweep,
                     double dx, double dy)
{
    // 40 chords by repeated rotation of the radius vector: one sine and cosine per arc.
    const double step = sweep / 40;
    const double cs = std::cos(step);
    const double sn = std::sin(step);
    double vx = sx - cx;
    double vy = sy - cy;
    for (int k = 0; k < 40; ++k) {
        // rx holds the new x back because the next line still needs the old one. A vector (10, 0)
        // with a sweep of 90 degrees turns by 2.25 degrees a step and first becomes about (9.99,
        // 0.39).
        const double rx = vx * cs - vy * sn;
        vy = vx * sn + vy * cs;
        vx = rx;
        path->lineTo(toPixel(cx + vx, cy + vy) + QPointF(dx, dy));
    }
}

// Appends an imported arc segment by means of Qt's own arc, using the mean of rx and ry as a
// circular radius. If the path is not at the arc's start, Qt joins the two with a straight line.
void CAMArea::arcToPath(KImport2D *segment, QPainterPath *path)
{
    const double cx = segment->center.x;
    const double cy = segment->center.y;
    const double r = (segment->rx + segment->ry) / 2;
    const double a1 = CalcAngle(segment->start.x - cx, segment->start.y - cy);
    const double a2 = CalcAngle(segment->end.x - cx, segment->end.y - cy);
    const int dir = segment->action == KImport2D::ArcCounterClockwise ? 1 : -1;
    const double sweep = CalcDelta(a1, a2, dir, false);
    const QPointF c = toPixel(cx, cy);
    const double pr = r * scale;
    // Qt counts angles counter-clockwise as seen on screen. The scene's y axis points up, so scene
    // angles can be passed without changing their sign.
    path->arcTo(QRectF(c.x() - pr, c.y() - pr, 2 * pr, 2 * pr), a1 * Degrees, sweep * Degrees);
}

// Appends a small diamond at (x0, y0), the way in to (x2, y2), and then either the overcut or the
// way out to (x3, y3). Style 1 is a line followed by an arc, 2 a straight line and 3 an arc from
// the start; other styles give the diamond without a way in.
void CAMArea::paintLead(QPainterPath *path, KLead *lead)
{
    if (!lead || lead->x0 + lead->y0 < 0.01 || leadRadius(lead) < 1e-4 || lead->type == 2)
        return;
    // An arc from a to b about c with radius r, counter-clockwise.
    auto arc = [&](double ax, double ay, double bx, double by, double cx, double cy, double r) {
        const double a1 = CalcAngle(ax - cx, ay - cy);
        const double a2 = CalcAngle(bx - cx, by - cy);
        const double sweep = CalcDelta(a1, a2, 1, false);
        const QPointF c = toPixel(cx, cy);
        const double pr = r * scale;
        path->arcTo(QRectF(c.x() - pr, c.y() - pr, 2 * pr, 2 * pr), a1 * Degrees,
                    sweep * Degrees);
    };
    const QPointF pierce = toPixel(lead->x0, lead->y0);
    const double p = pierce.x();
    const double q = pierce.y();
    // The diamond reaches 2 px from the point at any zoom. The second moveTo returns to its
    // middle, where the way in begins.
    path->moveTo(p - 2, q);
    path->lineTo(p, q + 2);
    path->lineTo(p + 2, q);
    path->lineTo(p, q - 2);
    path->lineTo(p - 2, q);
    path->moveTo(p, q);
    switch (lead->style) {
    case 1:
        path->lineTo(toPixel(lead->x1, lead->y1));
        arc(lead->x1, lead->y1, lead->x2, lead->y2, lead->xc, lead->yc, lead->radius0);
        break;
    case 2:
        path->lineTo(toPixel(lead->x2, lead->y2));
        break;
    case 3:
        arc(lead->x0, lead->y0, lead->x2, lead->y2, lead->xc, lead->yc, lead->radiusc);
        break;
    default:
        break;
    }
    // An overcut takes the place of the way out, hence the return. It follows the segment it runs
    // on, as an arc if that has a bulge, else as a line.
    if (lead->overcut) {
        if (std::abs(lead->seg_start.bulge) > 0.001) {
            const QPointF c = toPixel(lead->segment_center.x, lead->segment_center.y);
            const double pr = lead->segment_radius * scale;
            // The sweep is the plain difference, so its sign gives the direction: from 0.1 to 0.3
            // rad is about 11.5 degrees counter-clockwise, and from 0.3 to 0.1 the same clockwise.
            path->arcTo(QRectF(c.x() - pr, c.y() - pr, 2 * pr, 2 * pr),
                        lead->overcut_start_angle * Degrees,
                        (lead->overcut_end_angle - lead->overcut_start_angle) * Degrees);
        } else {
            path->lineTo(toPixel(lead->overcut_end.x, lead->overcut_end.y));
        }
        return;
    }
    // A type other than 0 ends here, with the way in but no way out.
    if (lead->type != 0)
        return;
    switch (lead->style) {
    case 1:
        arc(lead->x2, lead->y2, lead->x3, lead->y3, lead->xc, lead->yc, lead->radius0);
        break;
    case 2:
        path->lineTo(toPixel(lead->x3, lead->y3));
        break;
    case 3:
        // The centre is midway between the two points, which makes this a half circle. The radius
        // fits if they are radiusc apart: for (0, 0), (10, 0) and radiusc 10 the centre is (5, 0)
        // and the radius 5.
        arc(lead->x2, lead->y2, lead->x3, lead->y3, (lead->x2 + lead->x3) / 2,
            (lead->y2 + lead->y3) / 2, lead->radiusc / 2);
        break;
    default:
        break;
    }
}

// Paints a filled twelve-sided disc behind the entry at sequenceNext, centred on its lead's start
// or, without a usable lead, on the first vertex of its path.
void CAMArea::fillSequenceLast(QPainter *painter)
{
    if (sequenceNext < 0 || sequenceNext >= SequenceList.size())
        return;
    const KSequencePart *entry = SequenceList.at(sequenceNext);
    if (!entry)
        return;
    double cx = 0;
    double cy = 0;
    double r = 0;
    if (leadUsable(entry->lead)) {
        cx = entry->lead->x0;
        cy = entry->lead->y0;
        r = std::max(std::abs(entry->lead->x3 - entry->lead->x0),
                     std::abs(entry->lead->y3 - entry->lead->y0));
    } else if (entry->path) {
        const cavc_vertex v = vertexAt(entry->path, 0);
        cx = v.x;
        cy = v.y;
    }
    const QPointF c = toPixel(cx, cy);
    // Large enough to surround the lead with 10 px to spare, but at least 15 px: a reach of 4
    // units at scale 5 gives 30 px, a reach of 0 gives 15.
    const double radius = std::max(15.0, r * scale + 10);
    if (!onCanvas(c) || !(radius <= PixelLimit))
        return;
    QPolygonF corners;
    // Thirteen points for twelve corners 30 degrees apart; k % 12 makes the last exactly equal to
    // the first.
    for (int k = 0; k <= 12; ++k) {
        const double a = (k % 12) * Pi / 6;
        corners << c + QPointF(radius * std::cos(a), radius * std::sin(a));
    }
    painter->setPen(Qt::NoPen);
    painter->setBrush(QBrush(QColor("#b0b0ff"), Qt::SolidPattern));
    painter->drawPolygon(corners);
    painter->setBrush(Qt::NoBrush);
}

// Draws the sequence in three steps: the numbers, the dashed links from the end of one entry to
// the start of the next, and the entry under the pointer.
void CAMArea::paintSequence(QPainter *painter)
{
    QFont font = painter->font();
    font.setWeight(75);
    font.setPixelSize(20);
    painter->setFont(font);
    painter->setPen(QPen(QColor("#000080"), 1, Qt::DashLine));
    for (int i = 0; i < SequenceList.size(); ++i) {
        const KSequencePart *entry = SequenceList.at(i);
        cavc_vertex first;
        cavc_vertex last;
        // An entry without vertices gets no label but keeps its place in the count, so the labels
        // may run 1, 3.
        if (!entry || !pathEnds(entry->path, first, last))
            continue;
        QPointF anchor;
        if (leadUsable(entry->lead))
            anchor = toPixel(std::min(entry->lead->x0, entry->lead->x3),
                             std::min(entry->lead->y0, entry->lead->y3));
        else if (entry->lead)
            anchor = toPixel(first.x, first.y);
        else
            anchor = toPixel(last.x, last.y);
        if (onCanvas(anchor))
            painter->drawText(wholePixel(anchor), QString::number(i + 1));
    }

    painter->setPen(QPen(QColor("#00aa00"), 1, Qt::DashLine));
    QPointF previousEnd;
    for (int i = 0; i < SequenceList.size(); ++i) {
        const KSequencePart *entry = SequenceList.at(i);
        QPointF start;
        QPointF end;
        // With a usable lead the entry begins at (x0, y0) and ends at (x3, y3). Otherwise both are
        // the first vertex of its path, or the origin if there is none.
        if (entry && leadUsable(entry->lead)) {
            start = QPointF(entry->lead->x0, entry->lead->y0);
            end = QPointF(entry->lead->x3, entry->lead->y3);
        } else {
            cavc_vertex first{0.0, 0.0, 0.0};
            cavc_vertex last{0.0, 0.0, 0.0};
            if (entry)
                pathEnds(entry->path, first, last);
            start = end = QPointF(first.x, first.y);
        }
        const QPointF from = toPixel(previousEnd.x(), previousEnd.y());
        const QPointF to = toPixel(start.x(), start.y());
        if (i > 0 && onCanvas(from) && onCanvas(to))
            painter->drawLine(wholePixel(from), wholePixel(to));
        // Kept in scene units and updated even if no line was drawn, so that the next link starts
        // from the right entry.
        previousEnd = end;
    }

    if (sequenceHover < 0 || sequenceHover >= SequenceList.size())
        return;
    const KSequencePart *hover = SequenceList.at(sequenceHover);
    if (!hover || !hover->path)
        return;
    QPainterPath path;
    paintCContour(&path, hover->path);
    if (hover->lead && hover->part && leadsDrawn(hover->part))
        paintLead(&path, hover->lead);
    // Entries before sequenceNext are hatched, that one and later ones outlined in red.
    if (sequenceHover < sequenceNext)
        painter->fillPath(path, QBrush(QColor("black"), Qt::CrossPattern));
    else
        painter->strokePath(path, QPen(QColor("red"), 3, Qt::SolidLine));
}

// Draws the measuring line with tick marks, a box of readings beside its end and a value at each
// tick. Direction and tick positions are worked out in pixels, the printed lengths in scene units.
// Antialiasing stays on afterwards, which touches nothing else as this is the last painter called.
void CAMArea::paintRuler(QPainter *painter)
{
    if (!rulerVisible)
        return;
    const QPointF s = toPixel(rulerStart.x(), rulerStart.y());
    const QPointF e = toPixel(rulerEnd.x(), rulerEnd.y());
    const double lengthPx = std::hypot(e.x() - s.x(), e.y() - s.y());
    const double a = CalcAngle(e.x() - s.x(), e.y() - s.y());
    const double length = lengthPx / scale;
    painter->setPen(QPen(QColor("#000080"), 3));
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setRenderHint(QPainter::TextAntialiasing, true);
    // Beyond the whole pixels its texts are placed at the ruler is not drawn either.
    if (!(length >= 0) || length > 1e8 || !onCanvas(s) || !onCanvas(e) || lengthPx > PixelLimit)
        return;
    const double ticks = std::trunc(lengthPx / 30);
    const double *steps = camCore().inchDisplay() ? KRuler::Ruler_Steps_IN : KRuler::Ruler_Steps_MM;
    int index = 1;
    double step = steps[index];
    // Moves on through the table while a step is wider than roughly 30 px and fewer than eight fit
    // the length, up to entry 16. At 200 px and scale 2 the length is 100 and ticks is 6: a step
    // of 20 is passed over (120 > 100, 5 < 8), a step of 10 is kept (60 < 100).
    while (step * ticks > length && length / step < 8 && index < 16)
        step = steps[++index];
    // The extra one is the tick at zero: a length of 100 with step 10 gives 11 ticks. A ruler of
    // length zero still gets one.
    const int count = static_cast<int>(length / step + 1);
    const double ca = std::cos(a);
    const double sa = std::sin(a);
    const double ta = a - Pi / 2;
    for (int i = 0; i < count; ++i) {
        const QPointF t = s + i * step * scale * QPointF(ca, sa);
        painter->drawLine(QLineF(t, t + 15 * QPointF(std::cos(ta), std::sin(ta))));
    }
    painter->drawLine(QLineF(s, e));

    QFont font(QStringLiteral("Titillium Web"), 12, 75);
    painter->setFont(font);
    const double dx = rulerEnd.x() - rulerStart.x();
    const double dy = rulerEnd.y() - rulerStart.y();
    const int ex = static_cast<int>(e.x());
    const int ey = static_cast<int>(e.y());
    painter->drawText(ex + 20, ey + 20, QStringLiteral("X: %1").arg(dx, 0, 'f', 4));
    painter->drawText(ex + 20, ey + 40, QStringLiteral("Y: %1").arg(dy, 0, 'f', 4));
    painter->drawText(ex + 20, ey + 60,
                      QStringLiteral("Length: %1").arg(std::sqrt(dx * dx + dy * dy), 0, 'f', 4));
    // The angle was measured with y pointing down, so it is negated to read counter-clockwise as
    // positive.
    painter->drawText(ex + 20, ey + 80, QStringLiteral("Angle: %1").arg(-a * Degrees, 0, 'f', 1));
    painter->drawLine(QLineF(e.x() + 15, e.y(), e.x() + 160, e.y()));
    painter->drawLine(QLineF(e.x() + 160, e.y(), e.x() + 160, e.y() + 90));
    painter->drawLine(QLineF(e.x() + 160, e.y() + 90, e.x() + 15, e.y() + 90));
    painter->drawLine(QLineF(e.x() + 15, e.y() + 90, e.x() + 15, e.y()));

    font.setWeight(50);
    painter->setFont(font);
    painter->save();
    painter->translate(s);
    if (a > 0) {
        // Turns the axes so that local y runs along the ruler and local x along the ticks; 20 px
        // then clears the 15 px marks. At 90 degrees, straight down on screen, the rotation is
        // zero.
        painter->rotate(a * Degrees - 90);
        for (int i = 0; i < count; ++i) {
            const double v = i * step;
            painter->drawText(20, static_cast<int>(v * scale + 5),
                              QString::number(v, 'f', v > 5 ? 3 : 4));
        }
    } else {
        // Here the ruler runs along negative local y and the ticks along negative x, hence the
        // minus signs. For angles from -180 to 180 degrees the two cases together keep the text
        // within a quarter turn of upright.
        painter->rotate(90 + a * Degrees);
        for (int i = 0; i < count; ++i) {
            const double v = i * step;
            painter->drawText(-70, static_cast<int>(6 - v * scale),
                              QString::number(v, 'f', v > 5 ? 3 : 4));
        }
    }
    // Undoes the shift and the rotation, which would otherwise apply to whatever is drawn next.
    painter->restore();
}
