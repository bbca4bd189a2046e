#pragma once

#include <QPointF>
#include <QString>
#include <QVector>
#include <cmath>

// Whether the points of a path that lie near the circle of `radius` about `centre` reach its
// four extremes (centre +- radius on X and on Y) within `tolerance`: an empty text when they
// do, else the extents they reach. Points more than 0.5 outside the circle are not looked at,
// so that a path of several circles can be checked circle by circle.
inline QString circleNotReached(const QVector<QPointF> &path, const QPointF &centre,
                                double radius, double tolerance)
{
    double minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9;
    for (const QPointF &p : path) {
        if (std::hypot(p.x() - centre.x(), p.y() - centre.y()) > radius + 0.5)
            continue;
        minX = std::min(minX, p.x());
        maxX = std::max(maxX, p.x());
        minY = std::min(minY, p.y());
        maxY = std::max(maxY, p.y());
    }
    if (std::fabs(minX - (centre.x() - radius)) <= tolerance &&
        std::fabs(maxX - (centre.x() + radius)) <= tolerance &&
        std::fabs(minY - (centre.y() - radius)) <= tolerance &&
        std::fabs(maxY - (centre.y() + radius)) <= tolerance)
        return QString();
    return QStringLiteral("circle about %1 %2: x %3..%4, y %5..%6")
        .arg(centre.x())
        .arg(centre.y())
        .arg(minX)
        .arg(maxX)
        .arg(minY)
        .arg(maxY);
}
