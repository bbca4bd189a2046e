/*
 * Turns a path into solid pixels by cutting the pen's outline into convex pieces and filling them
 * row by row. The path is split into runs of distinct points, each run yields a rectangle per line
 * and a triangle per bend, and the filler writes straight into the image memory fetched at
 * construction. Pieces may overlap, because a pixel is overwritten with the same colour and not
 * blended. The clip stays inside the image, and the writes rely on it as their bounds check.
 */
#include <cad/cadpenraster.h>

#include <QPainterPath>
#include <QPointF>
#include <algorithm>
#include <cmath>

// bits() detaches pixel data shared with earlier copies of the image, so strokes do not show up in
// those copies.
CADPenRaster::CADPenRaster(QImage *image, double width, QRgb colour)
    : bits(image->bits()), stride(image->bytesPerLine()), bounds(image->rect()),
      clip(image->rect()), half(width / 2), colour(colour)
{
}

void CADPenRaster::setClip(const QRect &rectangle)
{
    // Replaces the previous clip and does not narrow it.
    clip = rectangle.intersected(bounds);
}

void CADPenRaster::stroke(const QPainterPath &path)
{
    // Written as a negation so that a NaN width is rejected too.
    if (clip.isEmpty() || !(half > 0))
        return;
    // Curves are flattened as the painter flattens them; the drawing's paths hold lines only.
    for (int i = 0; i < path.elementCount(); ++i) {
        if (path.elementAt(i).isCurveTo()) {
            for (const QPolygonF &polygon : path.toSubpathPolygons()) {
                points.assign(polygon.begin(), polygon.end());
                // Equal neighbours must go, because strokeSubpath gives up at a line of zero
                // length.
                points.erase(std::unique(points.begin(), points.end()), points.end());
                strokeSubpath(points.data(), points.size());
            }
            // The polygons cover the whole path, so the walk over single elements must not follow.
            return;
        }
    }
    points.clear();
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        if (e.isMoveTo()) {
            // A move ends the run before it; at the first element that run is empty and is
            // ignored.
            strokeSubpath(points.data(), points.size());
            points.clear();
        }
        const QPointF p(e.x, e.y);
        if (points.empty() || points.back() != p)
            points.push_back(p);
    }
    strokeSubpath(points.data(), points.size());
}

void CADPenRaster::strokeSubpath(const QPointF *p, size_t count)
{
    if (count < 2)
        return;
    // A line there and back, such as (0,0), (10,0), (0,0), counts as closed: no caps, and no
    // bevels as its turns are 0.
    const bool closed = count > 2 && p[0] == p[count - 1];
    const size_t pieces = count - 1;
    QPointF previousNormal;
    QPointF previousDirection;
    QPointF firstNormal;
    QPointF firstDirection;
    for (size_t i = 0; i < pieces; ++i) {
        const QPointF a = p[i], b = p[i + 1];
        const double length = std::hypot(b.x() - a.x(), b.y() - a.y());
        if (!std::isfinite(length) || length == 0)
            return;
        const QPointF d((b.x() - a.x()) / length, (b.y() - a.y()) / length);
        // The direction turned by a quarter, half a pen long. For an open line (0,0) to (10,0) and
        // width 4, n is (0,2) and the capped rectangle spans x -2 to 12, y -2 to 2.
        const QPointF n(-d.y() * half, d.x() * half);
        const QPointF from = !closed && i == 0 ? a - d * half : a;
        const QPointF to = !closed && i + 1 == pieces ? b + d * half : b;
        const QPointF quad[4] = {from + n, to + n, to - n, from - n};
        fillConvex(quad, 4);
        // The bevel on the outer side of the turn at a.
        if (i > 0) {
            const double turn = previousDirection.x() * d.y() - previousDirection.y() * d.x();
            if (turn != 0) {
                // A positive turn bends towards +n, so the gap opens on the -n side.
                const double side = turn > 0 ? -1 : 1;
                const QPointF bevel[3] = {a, a + previousNormal * side, a + n * side};
                fillConvex(bevel, 3);
            }
        } else {
            firstNormal = n;
            firstDirection = d;
        }
        previousNormal = n;
        previousDirection = d;
    }
    // The loop joins only inner points; the bend from the last line back into the first is closed
    // here.
    if (closed) {
        const double turn =
            previousDirection.x() * firstDirection.y() - previousDirection.y() * firstDirection.x();
        if (turn != 0) {
            const double side = turn > 0 ? -1 : 1;
            const QPointF bevel[3] = {p[0], p[0] + previousNormal * side,
                                      p[0] + firstNormal * side};
            fillConvex(bevel, 3);
        }
    }
}

void CADPenRaster::fillConvex(const QPointF *p, int count)
{
    double top = p[0].y(), bottom = top;
    for (int i = 1; i < count; ++i) {
        top = std::min(top, p[i].y());
        bottom = std::max(bottom, p[i].y());
    }
    // Rows whose centre line lies in (top, bottom].
    const double firstRow = std::max(std::floor(top - 0.5) + 1, double(clip.top()));
    // The limits are clamped as doubles, so far-off coordinates never reach the int conversion.
    // For top 1.5 and bottom 3.5 the rows are 2 and 3.
    const double endRow = std::min(std::floor(bottom - 0.5) + 1, double(clip.bottom() + 1));
    if (!(firstRow < endRow))
        return;
    const double left = clip.left(), right = clip.right() + 1;
    for (int row = int(firstRow); row < int(endRow); ++row) {
        const double y = row + 0.5;
        double x0 = HUGE_VAL, x1 = -HUGE_VAL;
        for (int i = 0; i < count; ++i) {
            const QPointF &a = p[i];
            const QPointF &b = p[i + 1 == count ? 0 : i + 1];
            if ((a.y() <= y && y <= b.y()) || (b.y() <= y && y <= a.y())) {
                double x;
                // An edge lying on the centre line adds both its ends; the division below would be
                // by zero.
                if (a.y() == b.y()) {
                    x0 = std::min(x0, std::min(a.x(), b.x()));
                    x1 = std::max(x1, std::max(a.x(), b.x()));
                    continue;
                }
                x = a.x() + (y - a.y()) * (b.x() - a.x()) / (b.y() - a.y());
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
            }
        }
        // Columns whose centre lies in (x0, x1].
        const double from = std::max(std::floor(x0 - 0.5) + 1, left);
        const double to = std::min(std::floor(x1 - 0.5) + 1, right);
        if (!(from < to))
            continue;
        // The stride counts bytes, so it is applied before the cast to pixels.
        auto *line = reinterpret_cast<QRgb *>(bits + row * stride);
        std::fill(line + int(from), line + int(to), colour);
    }
}
