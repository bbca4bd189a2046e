/*
 * Keeps the markers of a camera event as heap records owned by the list. They enter with the
 * measured position x + dx, y + dy, which adjustData_ recomputes for offsets in pixels; a marker
 * entered or updated afterwards needs another call.
 */
#include <measure/engine/zelcameradata.h>

#include <measure/engine/zelcorrection.h>

#include <QDebug>

#include <cmath>

namespace
{

bool finiteMarker(double x, double y, double dx, double dy)
{
    if (std::isfinite(x) && std::isfinite(y) && std::isfinite(dx) && std::isfinite(dy))
        return true;
    qDebug() << "ZelCameraData: marker refused, a value is not a number:" << x << y << dx << dy;
    return false;
}

} // namespace

ZelCameraData::ZelCameraData()
{
    shotTimer.setInterval(shotTimeout);
}

ZelCameraData::~ZelCameraData()
{
    clearData();
}

void ZelCameraData::clearData()
{
    // The triangles of the last correction point at these markers.
    TriList.clear();
    qDeleteAll(points);
    points.clear();
}

void ZelCameraData::appendData(double x, double y, double dx, double dy)
{
    if (finiteMarker(x, y, dx, dy))
        points.append(new ZelCorrectionData(x, y, dx, dy));
}

void ZelCameraData::updateData(double x, double y, double dx, double dy)
{
    if (!finiteMarker(x, y, dx, dy))
        return;
    for (ZelCorrectionData *p : qAsConst(points)) {
        if (std::fabs(p->x - x) < 1e-4 && std::fabs(p->y - y) < 1e-4) {
            p->dx = dx;
            p->dy = dy;
            p->xr = p->x + dx;
            p->yr = p->y + dy;
            return;
        }
    }
    points.append(new ZelCorrectionData(x, y, dx, dy));
}

void ZelCameraData::adjustData_(int w, int h, double kx, double ky)
{
    frameWidth = w;
    frameHeight = h;
    scaleX = kx;
    scaleY = ky;
    for (ZelCorrectionData *p : qAsConst(points)) {
        // With w = 640, dx = 300 and kx = 0.1, tx is 2, so a marker at x = 100 gets xr = 98.
        // Starting from x and not xr keeps repeated calls from adding up.
        const double tx = (w / 2 - p->dx) * kx;
        const double ty = (h / 2 - p->dy) * ky;
        p->xr = p->x - tx;
        p->yr = p->y + ty;
    }
}
