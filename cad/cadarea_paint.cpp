/*
 * Draws overlays and previews straight to the widget, but keeps the stroked polylines in
 * drawingImage from one repaint to the next. drawEntities compares a key of the current view and
 * segments with the key stored for that image, then reuses it, redoes the area around a few
 * changed polylines, or strokes everything again. The path helpers turn segments into short
 * straight lines in widget pixels. The image, its key, the part starts and the bounds describe one
 * state and have to change together.
 */
#include <cad/cadarea.h>

#include <cad/bspline.h>
#include <cad/cadlogging.h>
#include <cad/cadpencolour.h>
#include <cad/cadpenraster.h>
#include <cad/kentitypolyline.h>
#include <cam/kentitysegment.h>
#include <core/planegeometry.h>
#include <machine/cad_settings_t.h>

#include <QPaintEngine>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QSet>
#include <algorithm>
#include <cmath>
#include <cstring>

// Painting of the drawing area: the layers of a repaint in order, the drawing as one black
// path, and the primitives the overlays and previews draw with. No antialiasing, no brush.

namespace
{

constexpr int BezierPieces = 30;
// Arcs of a larger radius in pixels are not sampled.
constexpr double HugeRadius = 100000;

// Line steps of a sweep at a radius in pixels: up to 90 for a full turn, 3 per pixel of
// radius below 30 pixels, never fewer than 3.
int arcSteps(double radius, double sweep)
{
    // A half turn at radius 10 gives 30 / 2 = 15 steps and at radius 100 gives 90 / 2 = 45.
    // Clockwise sweeps are negative, hence the absolute value.
    const int n = int(std::round(std::fabs(std::min(3 * radius, 90.0) * sweep / (2 * M_PI))));
    return std::max(n, 3);
}

KPoint cubicPoint(const KPoint &p0, const KPoint &p1, const KPoint &p2, const KPoint &p3, double t)
{
    // The four weights add up to 1, so the curve begins exactly on p0 and ends on p3, and moving
    // all points moves the curve with them.
    const double u = 1 - t;
    const double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
    return {a * p0.x + b * p1.x + c * p2.x + d * p3.x, a * p0.y + b * p1.y + c * p2.y + d * p3.y};
}

KPoint quadraticPoint(const KPoint &p0, const KPoint &p1, const KPoint &p2, double t)
{
    const double u = 1 - t;
    const double a = u * u, b = 2 * u * t, c = t * t;
    return {a * p0.x + b * p1.x + c * p2.x, a * p0.y + b * p1.y + c * p2.y};
}

// 30 pieces from the first point to the last of the curve given in widget pixels.
void appendCubic(QPainterPath &path, const KPoint &p0, const KPoint &p1, const KPoint &p2,
                 const KPoint &p3)
{
    // Begins a new subpath even if the path already stands on p0, so the curve gets caps there,
    // not a join.
    path.moveTo(p0.x, p0.y);
    for (int i = 1; i < BezierPieces; ++i) {
        const KPoint p = cubicPoint(p0, p1, p2, p3, double(i) / BezierPieces);
        path.lineTo(p.x, p.y);
    }
    // The last point is taken as given, not calculated, so rounding leaves no gap to whatever
    // follows.
    path.lineTo(p3.x, p3.y);
}

void appendQuadratic(QPainterPath &path, const KPoint &p0, const KPoint &p1, const KPoint &p2)
{
    path.moveTo(p0.x, p0.y);
    for (int i = 1; i < BezierPieces; ++i) {
        const KPoint p = quadraticPoint(p0, p1, p2, double(i) / BezierPieces);
        path.lineTo(p.x, p.y);
    }
    path.lineTo(p2.x, p2.y);
}

} // namespace

void CADArea::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(Qt::white));
    // Set before anything is drawn, because the conversions to pixels below depend on it and a
    // zoom may have changed since the last repaint.
    scale = fitScale * zoom;
    // Later calls paint over earlier ones: the grid lies under the drawing, and the highlight, the
    // selection and the copies lie over it.
    drawHighlightedVertex(painter);
    drawGrid(painter);
    drawEntities(painter);
    drawHighlightedSegment(painter);
    // These previews depend on the select sub-mode, not on mode, and drawing them before the
    // selection keeps the selection on top.
    if (CADdata.select_mode == 11)
        drawLengthenSegment(painter);
    else if (CADdata.select_mode == 12)
        drawOffsetSegments(painter);
    drawSelectedList(painter);
    drawCopySegments(painter);
    for (const cad_guideline_t &line : qAsConst(xlineList))
        paintXLine(painter, line);
    switch (mode) {
    case 1:
        if (selectStarted)
            drawSelectedExtent(painter);
        else
            fillSelectedExtent(painter);
        break;
    case 2:
        drawRect(painter);
        break;
    case 3:
        drawPolyline(painter);
        break;
    case 4:
        drawCircle(painter);
        break;
    case 6:
        drawArc(painter);
        break;
    case 12:
        drawTextObject(painter);
        break;
    case 13:
        drawSpline(painter);
        break;
    case 15:
        paintRuler(painter);
        break;
    case 16:
        paintXLine(painter);
        break;
    default:
        break;
    }
    event->accept();
}

namespace
{

// Compares bits, not values: 0.0 and -0.0 count as different, which costs at most a needless
// redraw, and a NaN equals itself, which a comparison of doubles would deny, forcing a redraw each
// time.
void appendKey(std::vector<quint64> &key, double value)
{
    quint64 bits;
    std::memcpy(&bits, &value, sizeof bits);
    key.push_back(bits);
}

void appendKey(std::vector<quint64> &key, const void *pointer)
{
    key.push_back(quint64(quintptr(pointer)));
}

void appendKey(std::vector<quint64> &key, const KPoint &point)
{
    appendKey(key, point.x);
    appendKey(key, point.y);
}

// A plain raster painter (one device pixel per pixel, a whole-pixel offset at most) gets the
// drawing as a transparent image stroked by CADPenRaster, which samples pixels as this painter
// does, composed over the layers below: the same source-over blend of one colour, each pixel
// once, as stroking it there. Any other painter strokes the path itself.
bool composesLikeStroke(const QPainter &painter)
{
    const QPaintDevice *device = painter.device();
    const QTransform transform = painter.deviceTransform();
    // If one test fails, the path is stroked directly, so a painter state that would make the two
    // ways look different belongs in this list. Clipping needs no test, as drawImage keeps to the
    // clip just as a stroke does.
    return device && painter.paintEngine() &&
           painter.paintEngine()->type() == QPaintEngine::Raster &&
           device->devicePixelRatioF() == 1 && painter.worldTransform().isIdentity() &&
           transform.type() <= QTransform::TxTranslate &&
           transform.dx() == std::floor(transform.dx()) &&
           transform.dy() == std::floor(transform.dy()) && painter.opacity() == 1 &&
           painter.compositionMode() == QPainter::CompositionMode_SourceOver &&
           !painter.testRenderHint(QPainter::Antialiasing);
}

} // namespace

void CADArea::drawEntities(QPainter &painter)
{
    QPen pen(cadPenColour("black"));
    pen.setWidthF(3);
    if (!composesLikeStroke(painter)) {
        QPainterPath path;
        for (KEntityPolyline *polyline : qAsConst(polylines))
            polyline2path(polyline, path);
        painter.strokePath(path, pen);
        return;
    }
    // The stored image and key are left alone. They still fit each other, so they can serve again
    // if the same polylines come back.
    if (polylines.isEmpty())
        return;
    // Everything the stroke depends on, compared exactly: the view and size first, then a
    // part for each polyline with its segments, whether each is skipped, their types and
    // points.
    std::vector<quint64> key;
    std::vector<size_t> starts;
    // Fills key with the parts in drawing order and starts with the index where each begins.
    // Whatever polyline2path comes to read must be added here as well, or a change to it would
    // leave the old picture standing.
    auto fillKey = [this, &key, &starts] {
        key.clear();
        key.reserve(drawingImageKey.size());
        starts.clear();
        starts.reserve(size_t(polylines.size()) + 1);
        key.push_back(quint64(width()));
        key.push_back(quint64(height()));
        appendKey(key, scale);
        appendKey(key, viewOffset);
        // The count belongs to the head, so an equal head also means that the stored starts and
        // bounds have an entry for each polyline of today.
        key.push_back(quint64(polylines.size()));
        // A set, because searching selectedList once for each segment would be slow with large
        // selections. Outside mode 1 it stays empty, since selected segments are then drawn with
        // the rest.
        QSet<const KEntitySegment *> selected;
        if (mode == 1) {
            for (const KEntitySegment *segment : qAsConst(selectedList))
                selected.insert(segment);
        }
        for (const KEntityPolyline *polyline : qAsConst(polylines)) {
            starts.push_back(key.size());
            appendKey(key, polyline);
            if (!polyline)
                continue;
            key.push_back(quint64(polyline->segments.size()));
            for (const KEntitySegment *segment : polyline->segments) {
                appendKey(key, segment);
                // Must stay the same condition as the skip in polyline2path, because it decides
                // whether the segment is part of the stroke.
                key.push_back(segment == highlightedSegment || selected.contains(segment));
                key.push_back(quint64(segment->type));
                appendKey(key, segment->start);
                appendKey(key, segment->end);
                appendKey(key, segment->center);
                appendKey(key, segment->knot2);
                appendKey(key, segment->bulge);
                appendKey(key, segment->direction);
                appendKey(key, segment->radius);
            }
        }
        // A closing mark, so that part i always runs from starts[i] to starts[i + 1], the last one
        // included.
        starts.push_back(key.size());
    };
    // Appends a polyline to the path; gives the pixels its stroke may cover: its points'
    // extent grown by more than the pen's half width across the square caps' corners.
    const QRectF everywhere(-1e9, -1e9, 2e9, 2e9);
    auto append = [this, &everywhere](KEntityPolyline *polyline, QPainterPath &path) {
        const int first = path.elementCount();
        polyline2path(polyline, path);
        // Null polylines and those without segments add nothing and cover nothing.
        if (path.elementCount() == first)
            return QRectF();
        double left = path.elementAt(first).x, right = left;
        double top = path.elementAt(first).y, bottom = top;
        for (int i = first + 1; i < path.elementCount(); ++i) {
            const QPainterPath::Element e = path.elementAt(i);
            left = std::min(left, e.x);
            right = std::max(right, e.x);
            top = std::min(top, e.y);
            bottom = std::max(bottom, e.y);
        }
        // No usable rectangle comes from an infinite extent, so such a polyline counts as touching
        // every area and is included in each partial redraw.
        if (!std::isfinite(left + right + top + bottom))
            return everywhere;
        // The pen is 3 wide, so a square cap's corner reaches 1.5 times the root of 2, about 2.12
        // pixels, beyond the point. A wider pen needs a larger margin than 3, or a partial redraw
        // would leave traces behind.
        return QRectF(left - 3, top - 3, right - left + 6, bottom - top + 6);
    };
    fillKey();
    const size_t head = starts.front();
    // The stored key must be at least as long as the head before the two are compared, since equal
    // reads that many entries from it; on the first repaint it may be shorter.
    const bool sameFrame =
        drawingImage.size() == size() && drawingImageKey.size() >= head &&
        std::equal(key.begin(), key.begin() + long(head), drawingImageKey.begin());
    // The polylines whose part of the key changed.
    std::vector<int> changed;
    if (sameFrame) {
        for (int i = 0; i < polylines.size(); ++i) {
            const size_t from = starts[size_t(i)], to = starts[size_t(i) + 1];
            const size_t oldFrom = drawingImageStarts[size_t(i)];
            const size_t oldTo = drawingImageStarts[size_t(i) + 1];
            // The length is compared first: a polyline that gained or lost segments has a part of
            // another size, and comparing entries could then run past the end of the stored key.
            if (to - from != oldTo - oldFrom ||
                !std::equal(key.begin() + long(from), key.begin() + long(to),
                            drawingImageKey.begin() + long(oldFrom))) {
                changed.push_back(i);
                // The 65th change ends the search. The list is then incomplete, but the branch for
                // more than 64 strokes everything and does not use it.
                if (changed.size() > 64)
                    break;
            }
        }
        if (changed.empty()) {
            // Nothing has changed, so the stored picture is laid down without building a path;
            // repaints caused by the overlays alone end here.
            painter.drawImage(0, 0, drawingImage);
            return;
        }
    }
    if (!sameFrame || changed.size() > 64) {
        if (drawingImage.size() != size())
            drawingImage = QImage(size(), QImage::Format_ARGB32_Premultiplied);
        // Needed in both cases: a new QImage holds arbitrary pixels, and a kept one still shows
        // the old drawing.
        drawingImage.fill(Qt::transparent);
        drawingImageBounds.assign(size_t(polylines.size()), QRectF());
        QPainterPath path;
        for (int i = 0; i < polylines.size(); ++i)
            drawingImageBounds[size_t(i)] = append(polylines[i], path);
        // The colour is premultiplied to suit the format of the image.
        CADPenRaster raster(&drawingImage, pen.widthF(), qPremultiply(pen.color().rgba()));
        raster.stroke(path);
    } else {
        // Only around the changed polylines, where they were and where they are now: the
        // pixels there are cleared and stroked again, clipped to them, from every polyline
        // that may cover them.
        QRectF dirty;
        for (int i : changed) {
            QPainterPath scratch;
            const QRectF now = append(polylines[i], scratch);
            // Old and new place are joined, so that the former shape is erased too. A line moved
            // from x 10 to 20 over to x 40 to 50 had bounds from 7 to 23, now has 37 to 53, and
            // makes 7 to 53 dirty.
            dirty = dirty.united(drawingImageBounds[size_t(i)]).united(now);
            drawingImageBounds[size_t(i)] = now;
        }
        // Widened to whole pixels and kept within the widget, which also keeps the fill below
        // inside the image. A change wholly out of sight gives an empty area, and only the key and
        // the bounds are renewed.
        const QRect area = dirty.intersected(QRectF(rect())).toAlignedRect();
        if (!area.isEmpty()) {
            QPainterPath path;
            for (int i = 0; i < polylines.size(); ++i) {
                // Unchanged neighbours are stroked again too, because clearing the area wipes out
                // their part of it.
                if (drawingImageBounds[size_t(i)].intersects(area))
                    append(polylines[i], path);
            }
            for (int y = area.top(); y <= area.bottom(); ++y) {
                auto *line = reinterpret_cast<QRgb *>(drawingImage.scanLine(y));
                // right() is the last column inside the rectangle, while fill stops before its
                // end, hence the 1: with left 7 and width 46, right() is 52 and the fill ends
                // before 53.
                std::fill(line + area.left(), line + area.right() + 1, QRgb(0));
            }
            CADPenRaster raster(&drawingImage, pen.widthF(), qPremultiply(pen.color().rgba()));
            // The neighbours added above reach beyond the area, where their pixels are still in
            // place; without the clip those would be blended a second time.
            raster.setClip(area);
            raster.stroke(path);
        }
    }
    // Taken again: polyline2path turns an arc of vanishing bulge into a line.
    fillKey();
    // Key and starts are replaced only now that the image shows what they describe. The local
    // vectors carry the old contents away.
    drawingImageKey.swap(key);
    drawingImageStarts.swap(starts);
    painter.drawImage(0, 0, drawingImage);
}

// Adds the polyline in widget pixels. Lines and arcs go on from the current point and do not move
// to their own start, so the segments have to be chained end to start.
void CADArea::polyline2path(KEntityPolyline *polyline, QPainterPath &path)
{
    if (!polyline || polyline->segments.isEmpty())
        return;
    const KEntitySegment *first = polyline->segments.first();
    path.moveTo(pixelX(first->start.x), pixelY(first->start.y));
    for (KEntitySegment *segment : polyline->segments) {
        // The selection (in select mode) and the highlighted segment are drawn by their
        // overlays.
        if ((mode == 1 && selectedList.contains(segment)) || segment == highlightedSegment) {
            // Moving on to the end leaves a gap for the skipped segment and lets the next one
            // begin in the right place.
            path.moveTo(pixelX(segment->end.x), pixelY(segment->end.y));
            continue;
        }
        if (segment->type == KEntitySegment::Arc && std::fabs(segment->bulge) < 1e-6) {
            qCDebug(lcCad) << "CAD==ARC==BULGE" << segment->bulge;
            segment->type = KEntitySegment::Line;
        }
        switch (segment->type) {
        case KEntitySegment::Arc:
            arc2path(&segment->start, &segment->end, &segment->center,
                     segment->direction < 0 ? -1 : 1, path);
            break;
        case KEntitySegment::Line:
            path.lineTo(pixelX(segment->end.x), pixelY(segment->end.y));
            break;
        case KEntitySegment::Circle:
            circle2path(segment, path);
            break;
        case KEntitySegment::CubicBezier:
            bspline2path(&segment->start, &segment->center, &segment->knot2, &segment->end, path);
            break;
        case KEntitySegment::QuadraticBezier:
        case 5:
            bsplineq2path(&segment->start, &segment->end, &segment->center, path);
            break;
        default:
            qCDebug(lcCad) << "polyline2path::UNKNOWN SEGMENT TYPE::" << segment->type;
            break;
        }
    }
}

// Continues a path that already stands at the start of the arc. Angles are worked out in scaled
// coordinates with y upwards, and only the finished points are turned over with h - y.
void CADArea::arc2path(KPoint *start, KPoint *end, KPoint *centre, int direction,
                       QPainterPath &path)
{
    const double h = height();
    const KPoint c((centre->x + viewOffset.x) * scale, (centre->y + viewOffset.y) * scale);
    const KPoint s((start->x + viewOffset.x) * scale, (start->y + viewOffset.y) * scale);
    const KPoint e((end->x + viewOffset.x) * scale, (end->y + viewOffset.y) * scale);
    const double a0 = CalcAngle(s.x - c.x, s.y - c.y);
    const double sweep = CalcDelta(a0, CalcAngle(e.x - c.x, e.y - c.y), direction, false);
    const double r = std::hypot(s.x - c.x, s.y - c.y);
    if (r > HugeRadius) {
        // Replaced by a straight line to the end, so the path stays connected: radius 1000 at
        // scale 200 is 200000 pixels and takes this way.
        path.lineTo(e.x, h - e.y);
        return;
    }
    const int n = arcSteps(r, sweep);
    // Begins at 1 because the start is already in the path; the last step lands on the full sweep.
    for (int i = 1; i <= n; ++i) {
        const double a = a0 + i * sweep / n;
        path.lineTo(c.x + r * std::cos(a), h - (c.y + r * std::sin(a)));
    }
}

void CADArea::circle2path(KEntitySegment *segment, QPainterPath &path)
{
    KPoint c = segment->center;
    // A circle has its radius stored; for other types it is the distance from the centre to the
    // start.
    const double r = segment->type == KEntitySegment::Circle
                         ? segment->radius
                         : std::hypot(segment->start.x - c.x, segment->start.y - c.y);
    KPoint left(c.x - r, c.y);
    KPoint right(c.x + r, c.y);
    path.moveTo(pixelX(left.x), pixelY(left.y));
    // Drawn as two half turns, because an arc whose start and end coincide does not tell a full
    // turn from none.
    arc2path(&left, &right, &c, 1, path);
    arc2path(&right, &left, &c, 1, path);
}

void CADArea::bspline2path(KPoint *start, KPoint *control1, KPoint *control2, KPoint *end,
                           QPainterPath &path)
{
    auto px = [this](const KPoint *p) { return KPoint(pixelX(p->x), pixelY(p->y)); };
    appendCubic(path, px(start), px(control1), px(control2), px(end));
}

void CADArea::bsplineq2path(KPoint *start, KPoint *end, KPoint *control, QPainterPath &path)
{
    auto px = [this](const KPoint *p) { return KPoint(pixelX(p->x), pixelY(p->y)); };
    // The control point comes last in this function's parameters but stands between start and end
    // in appendQuadratic.
    appendQuadratic(path, px(start), px(control), px(end));
}

// Uses the spline's points as they are, without conversion to pixels, and leaves spline->point on
// the last one. Any degree other than 3 is drawn from p0, p1 and p3, leaving p2 out.
void CADArea::renderBSpline(QPainterPath &path, BSpline *spline)
{
    path.moveTo(spline->p0.x, spline->p0.y);
    for (int i = 1; i <= BezierPieces; ++i) {
        const double t = double(i) / BezierPieces;
        spline->point = spline->degree == 3
                            ? cubicPoint(spline->p0, spline->p1, spline->p2, spline->p3, t)
                            : quadraticPoint(spline->p0, spline->p1, spline->p3, t);
        path.lineTo(spline->point.x, spline->point.y);
    }
}

// Expects points already scaled, with y upwards, as drawCircleX makes them; only the flip to
// widget pixels is done here.
void CADArea::drawArcX(QPainter &painter, KPoint *start, KPoint *end, KPoint *centre, int direction)
{
    const double a0 = CalcAngle(start->x - centre->x, start->y - centre->y);
    const double sweep =
        CalcDelta(a0, CalcAngle(end->x - centre->x, end->y - centre->y), direction, false);
    const double r = std::hypot(start->x - centre->x, start->y - centre->y);
    // Beyond the limit nothing is drawn, unlike arc2path, which must keep its path connected.
    if (r > HugeRadius || !painter.isActive())
        return;
    const double h = height();
    const int n = arcSteps(r, sweep);
    QPointF from(start->x, h - start->y);
    for (int i = 1; i <= n; ++i) {
        const double a = a0 + i * sweep / n;
        const QPointF to(centre->x + r * std::cos(a), h - (centre->y + r * std::sin(a)));
        painter.drawLine(from, to);
        from = to;
    }
}

void CADArea::drawCircleX(QPainter &painter, KPoint centre, double radius)
{
    // Shifts and scales without turning y over, as drawArcX does that itself; turned over twice,
    // the circle would land on the wrong side of the widget.
    auto upward = [this](double x, double y) {
        return KPoint((x + viewOffset.x) * scale, (y + viewOffset.y) * scale);
    };
    KPoint c = upward(centre.x, centre.y);
    KPoint left = upward(centre.x - radius, centre.y);
    KPoint right = upward(centre.x + radius, centre.y);
    drawArcX(painter, &left, &right, &c, 1);
    drawArcX(painter, &right, &left, &c, 1);
}

namespace
{

// The control legs (black, 1 pixel, whole pixels) and the red 6 x 6 markers on the control
// points; the painter keeps the red pen.
void drawControls(QPainter &painter, const QVector<QPair<KPoint, KPoint>> &legs,
                  const QVector<KPoint> &controls)
{
    QPen pen(cadPenColour("black"));
    pen.setWidthF(1);
    painter.setPen(pen);
    for (const auto &leg : legs)
        painter.drawLine(int(leg.first.x), int(leg.first.y), int(leg.second.x), int(leg.second.y));
    pen.setColor(cadPenColour("red"));
    pen.setWidthF(3);
    painter.setPen(pen);
    for (const KPoint &p : controls)
        painter.drawRect(QRectF(p.x - 3, p.y - 3, 6, 6));
}

} // namespace

void CADArea::drawBezier(QPainter &painter, KEntitySegment *segment)
{
    const KPoint p0(pixelX(segment->start.x), pixelY(segment->start.y));
    const KPoint p1(pixelX(segment->center.x), pixelY(segment->center.y));
    const KPoint p2(pixelX(segment->knot2.x), pixelY(segment->knot2.y));
    const KPoint p3(pixelX(segment->end.x), pixelY(segment->end.y));
    QPainterPath path;
    appendCubic(path, p0, p1, p2, p3);
    // Stroked before drawControls, which changes the painter's pen; the other way round the curve
    // would come out red.
    painter.strokePath(path, painter.pen());
    drawControls(painter, {{p0, p1}, {p2, p3}}, {p1, p2});
}

void CADArea::drawBezier2(QPainter &painter, KEntitySegment *segment)
{
    const KPoint p0(pixelX(segment->start.x), pixelY(segment->start.y));
    const KPoint p1(pixelX(segment->center.x), pixelY(segment->center.y));
    const KPoint p2(pixelX(segment->end.x), pixelY(segment->end.y));
    QPainterPath path;
    appendQuadratic(path, p0, p1, p2);
    painter.strokePath(path, painter.pen());
    // Both legs lead to the single control point.
    drawControls(painter, {{p0, p1}, {p2, p1}}, {p1});
}

// This overload takes widget pixels, converts nothing and draws no legs or markers; the same holds
// for the drawBezier2 below that takes points.
void CADArea::drawBezier(QPainter &painter, KPoint *start, KPoint *control1, KPoint *control2,
                         KPoint *end)
{
    QPainterPath path;
    appendCubic(path, *start, *control1, *control2, *end);
    painter.strokePath(path, painter.pen());
}

void CADArea::drawBezier2(QPainter &painter, KPoint *start, KPoint *control, KPoint *end)
{
    QPainterPath path;
    appendQuadratic(path, *start, *control, *end);
    painter.strokePath(path, painter.pen());
}

void CADArea::drawVertex(QPainter &painter, double x, double y)
{
    painter.drawRect(QRectF(pixelX(x) - 2, pixelY(y) - 2, 4, 4));
}

// Takes widget pixels, where drawVertex takes drawing coordinates, and its marker is 6 pixels
// wide, not 4.
void CADArea::drawVertexRaw(QPainter &painter, double px, double py)
{
    painter.drawRect(QRectF(px - 3, py - 3, 6, 6));
}

void CADArea::drawVertexes(QPainter &painter, KEntityPolyline *polyline)
{
    if (!polyline || polyline->segments.isEmpty())
        return;
    const KEntitySegment *first = polyline->segments.first();
    // Marks the start of the first segment, then the end of each, so a joint gets one marker: a
    // chain of three lines shows four. A circle shows its centre instead.
    if (first->type != KEntitySegment::Circle)
        drawVertex(painter, first->start.x, first->start.y);
    for (const KEntitySegment *segment : polyline->segments) {
        const KPoint &p = segment->type == KEntitySegment::Circle ? segment->center : segment->end;
        drawVertex(painter, p.x, p.y);
    }
}

void CADArea::drawAllVertexes(QPainter &painter)
{
    QPen pen(cadPenColour("red"));
    pen.setWidthF(3);
    // Set once for all polylines, since drawVertexes uses whatever pen it finds; the painter still
    // has the red pen afterwards.
    painter.setPen(pen);
    for (KEntityPolyline *polyline : qAsConst(polylines))
        drawVertexes(painter, polyline);
}
