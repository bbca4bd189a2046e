/*
 * Maps the drawing to pixels and keeps that mapping up to date through fit, zoom and pan. A
 * drawing point x lands at pixel (x + viewOffset.x) * scale, and y is counted upwards from the
 * bottom edge. Zoom and viewCenter are the inputs: a method changes them and then has applyScale
 * derive scale and viewOffset and report them by signal. The fit rests on cadRect, which
 * fillCADRect measures, so that has to run after the drawing changed and before a fit.
 */
#include <cad/cadarea.h>

#include <cad/kentitypolyline.h>
#include <cam/kentitysegment.h>
#include <core/zelcncbase.h>
#include <screen/zelitemswidget.h>

#include <QResizeEvent>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

// The view of the drawing area: the fit, the zoom, the pan and the drawing's extents.

namespace
{

// Rejects infinity (a division by a zero extent), not-a-number (0 / 0) and negative ratios.
bool usableRatio(double ratio)
{
    return std::isfinite(ratio) && ratio > 0;
}

} // namespace

void CADArea::applyScale()
{
    const double w = width();
    const double h = height();
    if (w < 1 || h < 1)
        return;
    // A rectangle without height fits by its width alone; one without any extent (or with a
    // broken one) keeps the last fit, so that no pixel position becomes infinite.
    const double byHeight = h / cadRect.height();
    // The smaller ratio wins, so that both extents fit. An 800 x 600 widget and a 100 x 50
    // rectangle give 8 and 12, hence fitScale 8; at zoom 0.95 the scale is 7.6.
    const double byWidth = w / cadRect.width();
    if (usableRatio(byHeight) && usableRatio(byWidth))
        fitScale = std::min(byHeight, byWidth);
    else if (usableRatio(byHeight))
        fitScale = byHeight;
    else if (usableRatio(byWidth))
        fitScale = byWidth;
    scale = zoom * fitScale;
    // Puts viewCenter in the middle of the widget: half the width in drawing units, less the
    // centre.
    viewOffset.x = w / (2 * scale) - viewCenter.x;
    viewOffset.y = h / (2 * scale) - viewCenter.y;
    emit viewportChanged(viewOffset.x, viewOffset.y, scale);
}

void CADArea::setScale(double value, bool relative)
{
    // The floor keeps a zero or negative value from turning the zoom to zero or below; the clamp
    // then bounds the result, relative or not.
    double v = std::max(value, 1e-10);
    if (relative)
        v *= zoom;
    v = std::clamp(v, 1e-6, 1e6);
    const double previous = zoom;
    zoom = v;
    if (std::fabs(v - previous) < 1e-6)
        return;
    applyScale();
    update();
}

void CADArea::fitToView()
{
    // Leaves 5 % of the tighter direction free. The caller repaints, as there is no update() here.
    zoom = 0.95;
    viewCenter.x = cadRect.x() + cadRect.width() / 2;
    viewCenter.y = cadRect.y() + cadRect.height() / 2;
    applyScale();
}

void CADArea::fillCADRect()
{
    // The reversed limits mark "nothing taken yet": if minX is still above maxX after the loop,
    // the drawing is empty and the rectangle starts at 0.
    double minX = 1e20, minY = 1e20, maxX = -1e20, maxY = -1e20;
    auto take = [&](double x, double y) {
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
    };
    for (const KEntityPolyline *polyline : qAsConst(polylines)) {
        for (const KEntitySegment *segment : polyline->segments) {
            switch (segment->type) {
            case KEntitySegment::Circle:
                take(segment->center.x - segment->radius, segment->center.y - segment->radius);
                take(segment->center.x + segment->radius, segment->center.y + segment->radius);
                break;
            case KEntitySegment::Line:
            case KEntitySegment::Arc:
            case KEntitySegment::QuadraticBezier:
            case KEntitySegment::CubicBezier:
                take(segment->start.x, segment->start.y);
                take(segment->end.x, segment->end.y);
                break;
            default:
                break;
            }
        }
    }
    double extentX = 0, extentY = 0;
    if (minX > maxX)
        minX = 0;
    else
        extentX = maxX - minX;
    if (minY > maxY)
        minY = 0;
    else
        extentY = maxY - minY;
    // The margin also keeps the width above zero: a vertical line from y 0 to 50 gives 5 x 50 with
    // the millimetre margin.
    const double margin = zelcnc && zelcnc->inchDisplay() ? 0.2 : 5;
    cadRect = QRectF(minX, minY, extentX + margin, extentY);
}

void CADArea::moveScene(double dx, double dy)
{
    viewCenter.x -= dx;
    viewCenter.y -= dy;
    applyScale();
    update();
}

void CADArea::wheelEvent(QWheelEvent *event)
{
    int d = event->angleDelta().y();
    if (d == 0)
        d = event->angleDelta().x();
    if (d == 0) {
        event->ignore();
        return;
    }
    // The point under the last pointer move stays under it.
    const double px = mousePos.x / scale - viewOffset.x;
    const double py = (height() - mousePos.y) / scale - viewOffset.y;
    const double f = d > 0 ? 1.25 : 0.8;
    // Keeps the pointer's distance from the centre in pixels. With px 10, centre 50 and f 1.25 the
    // new centre is 42: 40 units at the old scale equal 32 at 1.25 times it.
    viewCenter.x = px + (viewCenter.x - px) / f;
    viewCenter.y = py + (viewCenter.y - py) / f;
    setScale(f, true);
    event->accept();
}

void CADArea::resizeEvent(QResizeEvent *event)
{
    const int w = event->size().width();
    const int h = event->size().height();
    propertiesPanel->baseWidth = 200;
    propertiesPanel->baseHeight = 250;
    propertiesPanel->setFixedSize(200, 250);
    propertiesPanel->move(w - 200, h - 250);
    vertexPanel->baseWidth = 200;
    vertexPanel->baseHeight = 150;
    vertexPanel->setFixedSize(200, 150);
    // 400 is 250 + 150, so this panel sits directly on top of the properties panel.
    vertexPanel->move(w - 200, h - 400);
}

void CADArea::showEvent(QShowEvent *)
{
    setMouseTracking(true);
    clearCurrentPolyline();
    resetCurrentRect();
    currentArc.fix_radius = currentArc.start_set = currentArc.end_set = false;
    drawStep = 0;
    clearCurrentCircle();
    // A drawing already in memory is not replaced by the backup, and a preview neither loads nor,
    // in hideEvent, saves it.
    if (polylines.isEmpty() && !previewMode)
        loadJBackup();
    applyScale();
    update();
}

void CADArea::hideEvent(QHideEvent *)
{
    releaseKeyboard();
    setMouseTracking(false);
    if (!previewMode)
        saveJBackup();
}

void CADArea::resetCurrentRect()
{
    // The first corner moves onto the second, so the rectangle is empty at its last position, and
    // the typed sizes and start are released.
    currentRect.first_x = currentRect.second_x;
    currentRect.first_y = currentRect.second_y;
    currentRect.width = 0;
    currentRect.height = 0;
    currentRect.fix_width = currentRect.fix_height = false;
    currentRect.fix_start_x = currentRect.fix_start_y = false;
}
