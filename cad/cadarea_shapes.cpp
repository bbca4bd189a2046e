#include <cad/cadarea.h>

#include <cad/bspline.h>
#include <cad/cadlogging.h>
#include <cad/cadpencolour.h>
#include <cad/karc.h>
#include <cad/kentitypolyline.h>
#include <cam/cadspline.h>
#include <cam/kentitysegment.h>

#include <QPainter>
#include <QPainterPath>
#include <cmath>

// The shape drawing tools of the drawing area: rectangle, polyline, spline, circle and arc,
// their pointer steps, the values typed into the command bar, the constraint they put on the
// snapped pointer and their rubber bands. A finished shape is built as one temporary polyline
// and handed over as one-segment polylines in one undo step.

namespace
{

QPen toolPen(const char *colour, Qt::PenStyle style, double width)
{
    QPen pen(cadPenColour(colour));
    pen.setStyle(style);
    pen.setWidthF(width);
    return pen;
}

void clearSegmentValues(draw_polyline_t &record)
{
    record.dx = record.dy = record.length = record.angle = 0;
    record.fix_length = record.fix_angle = record.fix_dx = record.fix_dy = false;
    record.fix_start_x = record.fix_start_y = false;
}

} // namespace

void CADArea::handOverShape(KEntityPolyline *polyline)
{
    splitAllSegments(polyline, addUndo(11), nullptr);
    delete polyline;
}

void CADArea::drawMarker(QPainter &painter, double x, double y)
{
    painter.drawRect(QRectF(pixelX(x) - 3, pixelY(y) - 3, 6, 6));
}

// Rectangle.

void CADArea::recomputeRect()
{
    draw_rectangle_t &r = currentRect;
    if (!r.fix_start_x)
        r.start_x = std::min(r.first_x, r.second_x);
    if (!r.fix_start_y)
        r.start_y = std::min(r.first_y, r.second_y);
    if (!r.fix_width)
        r.width = std::fabs(r.first_x - r.second_x);
    if (!r.fix_height)
        r.height = std::fabs(r.first_y - r.second_y);
}

void CADArea::updateCurrentRect(double x, double y)
{
    currentRect.second_x = x;
    currentRect.second_y = y;
    if (drawStep == 0) {
        currentRect.first_x = x;
        currentRect.first_y = y;
    } else {
        recomputeRect();
    }
    emit signalRectChange(&currentRect);
    update();
}

void CADArea::initCurrentRect(double x, double y)
{
    currentRect.fix_width = currentRect.fix_height = false;
    currentRect.fix_start_x = currentRect.fix_start_y = false;
    currentRect.first_x = currentRect.second_x = x;
    currentRect.first_y = currentRect.second_y = y;
    emit signalRectChange(&currentRect);
    update();
    drawStep = 1;
}

void CADArea::saveCurrentRect(double x, double y)
{
    updateCurrentRect(x, y);
    const draw_rectangle_t &r = currentRect;
    auto *polyline = new KEntityPolyline(entityName);
    polyline->addPoint(r.start_x, r.start_y);
    polyline->addPoint(r.start_x + r.width, r.start_y);
    polyline->addPoint(r.start_x + r.width, r.start_y + r.height);
    polyline->addPoint(r.start_x, r.start_y + r.height);
    polyline->addPoint(r.start_x, r.start_y);
    handOverShape(polyline);
    clearCurrentRect();
    update();
}

void CADArea::clearCurrentRect()
{
    drawStep = 0;
    resetCurrentRect();
}

void CADArea::changeRectValue(double &field, bool &fixed, double value)
{
    if (!std::isfinite(value))
        return;
    fixed = true;
    field = value;
    if (drawStep == 1) {
        recomputeRect();
    } else {
        currentRect.first_x = currentRect.second_x;
        currentRect.first_y = currentRect.second_y;
    }
    emit signalRectChange(&currentRect);
    update();
}

void CADArea::changeRectWidth(double value)
{
    changeRectValue(currentRect.width, currentRect.fix_width, value);
}

void CADArea::changeRectHeight(double value)
{
    changeRectValue(currentRect.height, currentRect.fix_height, value);
}

void CADArea::changeRectStartX(double value)
{
    changeRectValue(currentRect.start_x, currentRect.fix_start_x, value);
}

void CADArea::changeRectStartY(double value)
{
    changeRectValue(currentRect.start_y, currentRect.fix_start_y, value);
}

// Polyline and spline.

void CADArea::updateRecord(draw_polyline_t &record, double x, double y)
{
    if (record.points.isEmpty()) {
        record.start_x = record.end_x = x;
        record.start_y = record.end_y = y;
        record.dx = record.dy = record.length = record.angle = 0;
    } else {
        record.end_x = x;
        record.end_y = y;
        record.dx = x - record.start_x;
        record.dy = y - record.start_y;
    }
}

void CADArea::appendRecord(draw_polyline_t &record)
{
    record.points.append(KPoint(record.end_x, record.end_y));
    record.start_x = record.end_x;
    record.start_y = record.end_y;
    clearSegmentValues(record);
}

void CADArea::updateCurrentPolyline(double x, double y)
{
    updateRecord(currentPolyline, x, y);
    emit signalPolylineChange(&currentPolyline);
    update();
}

void CADArea::appendCurrentPolyline()
{
    appendRecord(currentPolyline);
    qCDebug(lcCad) << "appendCurrentPolyline()" << currentPolyline.points.size();
    update();
}

void CADArea::saveCurrentPolyline()
{
    auto *polyline = new KEntityPolyline(entityName);
    for (const KPoint &p : qAsConst(currentPolyline.points))
        polyline->addPoint(p.x, p.y);
    handOverShape(polyline);
    clearCurrentPolyline();
    update();
}

void CADArea::clearCurrentPolyline()
{
    currentPolyline.points.clear();
    clearSegmentValues(currentPolyline);
    drawStep = 0;
}

void CADArea::initCurrentPolyline()
{
    clearSegmentValues(currentPolyline);
}

void CADArea::resnapPolyline()
{
    double x = snapInput.x, y = snapInput.y;
    snapPosition(x, y);
    updateCurrentPolyline(cursor.x, cursor.y);
}

void CADArea::changeSegmentValue(double &field, bool &fixed, double value)
{
    if (!std::isfinite(value))
        return;
    fixed = true;
    field = value;
    if (!currentPolyline.points.isEmpty())
        resnapPolyline();
}

void CADArea::changePolylineAngle(double degrees)
{
    qCDebug(lcCad) << "changePolylineAngle(double x)" << degrees;
    changeSegmentValue(currentPolyline.angle, currentPolyline.fix_angle, degrees);
}

void CADArea::changePolylineLength(double value)
{
    changeSegmentValue(currentPolyline.length, currentPolyline.fix_length, value);
}

void CADArea::changePolylineDx(double value)
{
    if (std::isfinite(value))
        typedDx = value;
    changeSegmentValue(currentPolyline.dx, currentPolyline.fix_dx, value);
}

void CADArea::changePolylineDy(double value)
{
    if (std::isfinite(value))
        typedDy = value;
    changeSegmentValue(currentPolyline.dy, currentPolyline.fix_dy, value);
}

void CADArea::changePolylineStartX(double value)
{
    if (drawStep != 0 || !std::isfinite(value))
        return;
    currentPolyline.fix_start_x = true;
    currentPolyline.start_x = value;
    resnapPolyline();
}

void CADArea::changePolylineStartY(double value)
{
    if (drawStep != 0 || !std::isfinite(value))
        return;
    currentPolyline.fix_start_y = true;
    currentPolyline.start_y = value;
    resnapPolyline();
}

void CADArea::placePolylineVertex(double &x, double &y)
{
    ++drawStep;
    updateCurrentPolyline(x, y);
    appendCurrentPolyline();
}

void CADArea::constrainPolyline(double &x, double &y)
{
    draw_polyline_t &r = currentPolyline;
    if (r.points.isEmpty()) {
        if (r.fix_start_x)
            x = r.start_x;
        if (r.fix_start_y)
            y = r.start_y;
        return;
    }
    if (r.fix_length && !r.fix_angle) {
        // The pointer's direction from the start, at the typed distance.
        if (std::fabs(x - r.start_x) <= 1e-5) {
            const double up = y - r.start_y > 0 ? 1 : -1;
            x = r.start_x + 6.123233995736766e-17 * r.length;
            y = r.start_y + up * r.length;
            return;
        }
        double a = std::atan((y - r.start_y) / (x - r.start_x));
        if (x - r.start_x < 0)
            a += M_PI;
        x = r.start_x + r.length * std::cos(a);
        y = r.start_y + r.length * std::sin(a);
        return;
    }
    if (r.fix_length && r.fix_angle) {
        const double a = M_PI * r.angle / 180;
        x = r.start_x + r.length * std::cos(a);
        y = r.start_y + r.length * std::sin(a);
        placePolylineVertex(x, y);
        return;
    }
    if (!r.fix_angle)
        return;
    double degrees = std::fmod(r.angle, 360.0);
    if (degrees < 0)
        degrees += 360;
    const double a = degrees * 0.017453292519943295;
    if (r.fix_dx || r.fix_dy) {
        // On the line through the start at the typed angle, at the typed extent along X (or
        // along Y); a line that meets no such point leaves the pointer as it is.
        const double t = std::tan(a);
        if (r.fix_dx) {
            if (std::fabs(std::cos(a)) < std::sin(1e-4))
                return;
            x = r.start_x + typedDx;
            y = r.start_y + typedDx * t;
        } else {
            if (std::fabs(std::sin(a)) < std::sin(1e-4))
                return;
            x = r.start_x + typedDy / t;
            y = r.start_y + typedDy;
        }
        placePolylineVertex(x, y);
        return;
    }
    if (a <= 1e-6)
        return;
    const double t = std::tan(a);
    const double ddx = x - r.start_x;
    const double ddy = y - r.start_y;
    if (std::fabs(ddx * t) > std::fabs(ddy)) {
        x = r.start_x + ddy / t;
        y = r.start_y + ddy;
    } else {
        x = r.start_x + ddx;
        y = r.start_y + ddx * t;
    }
}

void CADArea::adjustSnap(double &x, double &y)
{
    if (mode == 3) {
        constrainPolyline(x, y);
    } else if (mode == 4 && drawStep == 0) {
        if (currentCircle.fix_center_x)
            x = currentCircle.center_x;
        if (currentCircle.fix_center_y)
            y = currentCircle.center_y;
    }
}

void CADArea::updateCurrentSpline(double x, double y)
{
    updateRecord(currentSpline, x, y);
    emit signalSplineChange(&currentSpline);
    update();
}

void CADArea::appendCurrentSpline()
{
    appendRecord(currentSpline);
    update();
}

void CADArea::saveCurrentSpline()
{
    qDeleteAll(currentSpline.splines);
    currentSpline.splines.clear();
    splineHelper->xs.clear();
    splineHelper->ys.clear();
    const QVector<KPoint> &points = currentSpline.points;
    if (points.size() < 3) {
        clearCurrentSpline();
        return;
    }
    for (const KPoint &p : points) {
        splineHelper->xs.append(p.x);
        splineHelper->ys.append(p.y);
    }
    splineHelper->fillP12();
    auto *polyline = new KEntityPolyline(entityName);
    for (int i = 0; i + 1 < points.size() && i < splineHelper->p1x.size(); ++i) {
        auto *segment = new KEntitySegment;
        segment->type = KEntitySegment::CubicBezier;
        segment->start = points.at(i);
        segment->center = KPoint(splineHelper->p1x.at(i), splineHelper->p1y.at(i));
        segment->knot2 = KPoint(splineHelper->p2x.at(i), splineHelper->p2y.at(i));
        segment->end = points.at(i + 1);
        polyline->segments.append(segment);
    }
    handOverShape(polyline);
    clearCurrentSpline();
    update();
}

void CADArea::clearCurrentSpline()
{
    currentSpline.points.clear();
    splineHelper->clear();
    clearSegmentValues(currentSpline);
    drawStep = 0;
    update();
}

void CADArea::initCurrentSpline()
{
    clearSegmentValues(currentSpline);
}

// Circle.

void CADArea::updateCurrentCircle(double x, double y)
{
    draw_circle_t &c = currentCircle;
    if (drawStep == 0) {
        if (!c.fix_center_x)
            c.center_x = x;
        if (!c.fix_center_y)
            c.center_y = y;
        if (!c.fix_radius)
            c.radius = 0;
    } else if (!c.fix_radius) {
        c.radius = std::hypot(c.center_x - x, c.center_y - y);
    }
    emit signalCircleChange(&currentCircle);
}

void CADArea::saveCurrentCircle(double x, double y)
{
    updateCurrentCircle(x, y);
    auto *polyline = new KEntityPolyline(entityName);
    polyline->addCircle(&currentCircle);
    handOverShape(polyline);
    clearCurrentCircle();
}

void CADArea::clearCurrentCircle()
{
    currentCircle.fix_center_x = currentCircle.fix_center_y = false;
    if (drawStep == 0) {
        currentCircle.fix_radius = false;
        currentCircle.radius = 0;
    }
    qCDebug(lcCad) << "clearCurrentCircle()" << drawStep;
    update();
}

void CADArea::initCurrentCircle(double x, double y)
{
    currentCircle.center_x = x;
    currentCircle.center_y = y;
    currentCircle.fix_center_x = currentCircle.fix_center_y = true;
    if (!currentCircle.fix_radius)
        currentCircle.radius = 0;
}

void CADArea::changeCircleRadius(double value)
{
    if (!std::isfinite(value))
        return;
    currentCircle.fix_radius = true;
    currentCircle.radius = value;
    if (drawStep == 1)
        emit signalCircleChange(&currentCircle);
}

void CADArea::changeCircleCenter(double &field, bool &fixed, bool otherFixed, double value)
{
    if (!std::isfinite(value))
        return;
    fixed = true;
    field = value;
    if (otherFixed)
        drawStep = 1;
    if (drawStep == 1)
        updateCurrentCircle(cursor.x, cursor.y);
}

void CADArea::changeCircleCenterX(double value)
{
    changeCircleCenter(currentCircle.center_x, currentCircle.fix_center_x,
                       currentCircle.fix_center_y, value);
}

void CADArea::changeCircleCenterY(double value)
{
    changeCircleCenter(currentCircle.center_y, currentCircle.fix_center_y,
                       currentCircle.fix_center_x, value);
}

// Arc through three points.

void CADArea::updateCurrentArc(double x, double y)
{
    draw_arc_t &a = currentArc;
    const KPoint p(x, y);
    if (drawStep == 0) {
        a.start = p;
        return;
    }
    if (drawStep == 1) {
        a.end = p;
        return;
    }
    a.through = p;
    const int side = getPointSide(&p, &a.start, &a.end);
    if (a.fix_radius) {
        // A radius short of half the chord has no centre: the arc stays a chord.
        const KPoint before(std::nan(""), std::nan(""));
        a.center = before;
        getArcCenterPoint(a.start, a.end, &a.center, a.radius, side);
        arcCentreFound = std::isfinite(a.center.x) && std::isfinite(a.center.y);
        if (!arcCentreFound)
            a.center = KPoint();
    } else {
        a.radius = getArcCenterPoint(&a.start, &p, &a.end, &a.center);
        arcCentreFound = a.radius > 0;
    }
    a.direction = side;
    emit signalArcChange(&currentArc);
}

void CADArea::doCurrentArc(double x, double y)
{
    draw_arc_t &a = currentArc;
    if (drawStep == 0) {
        drawStep = 1;
        a.radius = 0;
        a.fix_radius = false;
        a.start_set = true;
        a.end_set = false;
        a.start = a.end = KPoint(x, y);
        arcCentreFound = false;
        return;
    }
    if (drawStep == 1) {
        drawStep = 2;
        a.end_set = true;
        a.end = KPoint(x, y);
        updateCurrentArc(x, y);
        return;
    }
    updateCurrentArc(x, y);
    if (a.radius > 0 && arcCentreFound) {
        auto *polyline = new KEntityPolyline(entityName);
        polyline->addArc(&currentArc);
        for (const KPoint &p : qAsConst(currentPolyline.points))
            polyline->addPoint(p.x, p.y);
        handOverShape(polyline);
    }
    clearCurrentPolyline();
    drawStep = 0;
    update();
}

void CADArea::clearCurrentArc()
{
    currentArc.fix_radius = currentArc.start_set = currentArc.end_set = false;
    drawStep = 0;
}

void CADArea::changeArcRadius(double value)
{
    if (!std::isfinite(value))
        return;
    currentArc.fix_radius = true;
    currentArc.radius = value;
    if (drawStep == 2)
        updateCurrentArc(cursor.x, cursor.y);
}

// Rubber bands.

void CADArea::drawRect(QPainter &painter)
{
    const draw_rectangle_t &r = currentRect;
    if (drawStep == 0) {
        drawMarker(painter, r.first_x, r.first_y);
        return;
    }
    if (r.width + r.height < 0.001)
        return;
    painter.setPen(toolPen("black", Qt::DashDotLine, 2));
    const QPointF a(pixelX(r.start_x), pixelY(r.start_y));
    const QPointF b(pixelX(r.start_x + r.width), pixelY(r.start_y));
    const QPointF c(pixelX(r.start_x + r.width), pixelY(r.start_y + r.height));
    const QPointF d(pixelX(r.start_x), pixelY(r.start_y + r.height));
    const QLineF outline[4] = {QLineF(a, b), QLineF(b, c), QLineF(c, d), QLineF(d, a)};
    painter.drawLines(outline, 4);
}

void CADArea::drawRecordSegment(QPainter &painter, const draw_polyline_t &record)
{
    drawMarker(painter, record.start_x, record.start_y);
    if (!record.points.isEmpty())
        drawMarker(painter, record.end_x, record.end_y);
    painter.setPen(toolPen("red", Qt::DashDotLine, 2));
    painter.drawLine(QPointF(pixelX(record.start_x), pixelY(record.start_y)),
                     QPointF(pixelX(record.end_x), pixelY(record.end_y)));
}

void CADArea::drawPolyline(QPainter &painter)
{
    const draw_polyline_t &r = currentPolyline;
    drawRecordSegment(painter, r);
    if (r.points.size() < 2)
        return;
    QPen pen = painter.pen();
    pen.setStyle(Qt::SolidLine);
    pen.setWidthF(3);
    painter.setPen(pen);
    QPainterPath path;
    path.moveTo(pixelX(r.points.first().x), pixelY(r.points.first().y));
    for (const KPoint &p : r.points)
        path.lineTo(pixelX(p.x), pixelY(p.y));
    painter.drawPath(path);
    for (const KPoint &p : r.points)
        drawMarker(painter, p.x, p.y);
}

void CADArea::drawSpline(QPainter &painter)
{
    draw_polyline_t &r = currentSpline;
    drawRecordSegment(painter, r);
    if (r.points.size() < 2)
        return;
    QPen pen = painter.pen();
    pen.setStyle(Qt::SolidLine);
    pen.setWidthF(3);
    painter.setPen(pen);
    // The preview in screen pixels: the placed points and the pointer.
    splineHelper->clear();
    for (const KPoint &p : qAsConst(r.points)) {
        splineHelper->xs.append(pixelX(p.x));
        splineHelper->ys.append(pixelY(p.y));
    }
    splineHelper->xs.append(pixelX(r.end_x));
    splineHelper->ys.append(pixelY(r.end_y));
    splineHelper->fillP12();
    qDeleteAll(r.splines);
    r.splines.clear();
    const int spans = std::min(splineHelper->xs.size() - 1, splineHelper->p1x.size());
    for (int i = 0; i < spans; ++i) {
        auto *span = new BSpline;
        span->p0 = KPoint(splineHelper->xs.at(i), splineHelper->ys.at(i));
        span->p1 = KPoint(splineHelper->p1x.at(i), splineHelper->p1y.at(i));
        span->p2 = KPoint(splineHelper->p2x.at(i), splineHelper->p2y.at(i));
        span->p3 = KPoint(splineHelper->xs.at(i + 1), splineHelper->ys.at(i + 1));
        span->degree = 3;
        span->reversed = 0;
        r.splines.append(span);
    }
    pen.setColor(cadPenColour("black"));
    painter.setPen(pen);
    for (const BSpline *span : qAsConst(r.splines))
        painter.drawRect(QRectF(span->p3.x - 3, span->p3.y - 3, 6, 6));
    QPainterPath path;
    for (BSpline *span : qAsConst(r.splines))
        renderBSpline(path, span);
    painter.strokePath(path, toolPen("red", Qt::SolidLine, 2));
}

void CADArea::drawCircle(QPainter &painter)
{
    const draw_circle_t &c = currentCircle;
    QPen pen = toolPen("red", Qt::SolidLine, 2);
    painter.setPen(pen);
    drawMarker(painter, c.center_x, c.center_y);
    if (drawStep == 1)
        drawMarker(painter, c.center_x - c.radius, c.center_y);
    if (drawStep == 0 && !c.fix_radius)
        return;
    pen.setStyle(Qt::DashDotLine);
    painter.setPen(pen);
    drawCircleX(painter, KPoint(c.center_x, c.center_y), c.radius);
}

void CADArea::drawArc(QPainter &painter)
{
    const draw_arc_t &a = currentArc;
    QPen pen = toolPen("red", Qt::SolidLine, 2);
    painter.setPen(pen);
    drawMarker(painter, a.start.x, a.start.y);
    // Before the first click only the start follows the pointer.
    if (drawStep == 0)
        return;
    drawMarker(painter, a.end.x, a.end.y);
    pen.setStyle(Qt::DashDotLine);
    painter.setPen(pen);
    if (drawStep == 1 || a.radius < 0 || !arcCentreFound) {
        painter.drawLine(QLineF(std::trunc(pixelX(a.start.x)), std::trunc(pixelY(a.start.y)),
                                std::trunc(pixelX(a.end.x)), std::trunc(pixelY(a.end.y))));
        return;
    }
    auto upward = [this](const KPoint &p) {
        return KPoint((p.x + viewOffset.x) * scale, (p.y + viewOffset.y) * scale);
    };
    KPoint s = upward(a.start), e = upward(a.end), c = upward(a.center);
    drawArcX(painter, &s, &e, &c, a.direction < 0 ? -1 : 1);
}
