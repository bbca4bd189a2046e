#pragma once

// Polygons the nesting tests build, in nesting units (1 mm = 1,000,000).
#include <cam/nest/nestgeometry.h>
#include <cam/nest/npart.h>

#include <QMetaType>
#include <QPointF>
#include <QVector>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <random>

Q_DECLARE_METATYPE(Path64)
Q_DECLARE_METATYPE(Paths64)

namespace nestshapes
{

constexpr qint64 Mm = 1000000;

// The rectangle from (x, y) of w by h, counter-clockwise from its lower-left corner.
inline Path64 rectangle(qint64 x, qint64 y, qint64 w, qint64 h)
{
    return {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
}

inline NPart partOf(const Path64 &points)
{
    NPart part;
    part.points = points;
    return part;
}

// A polygon about (cx, cy) mm whose n vertices lie at increasing angles, each at a radius
// between rMin and rMax mm: convex when rMin equals rMax, else star-shaped (concave), never
// self-crossing. Counter-clockwise.
inline Path64 starPolygon(std::mt19937 &random, int n, double cx, double cy, double rMin,
                          double rMax)
{
    std::uniform_real_distribution<double> jitter(0.0, 0.7);
    std::uniform_real_distribution<double> radius(rMin, rMax);
    Path64 path;
    for (int i = 0; i < n; ++i) {
        const double angle = 2 * M_PI * (i + jitter(random)) / n;
        const double r = rMin == rMax ? rMin : radius(random);
        path.push_back({std::llround((cx + r * std::cos(angle)) * Mm),
                        std::llround((cy + r * std::sin(angle)) * Mm)});
    }
    return path;
}

// The points as text, for comparisons that show what differs.
inline QString text(const Path64 &path)
{
    QStringList points;
    for (const Point64 &p : path)
        points << QStringLiteral("(%1,%2)").arg(p.X).arg(p.Y);
    return points.join(QLatin1Char(' '));
}

inline Path64 reversed(Path64 path)
{
    std::reverse(path.begin(), path.end());
    return path;
}

// The loop's bounds and nesting area as one text, for comparing loops whatever their start.
inline QString summary(const Path64 &path)
{
    const nest_bounds_t b = getBounds(path);
    return QStringLiteral("%1,%2 %3x%4 area %5")
        .arg(b.x)
        .arg(b.y)
        .arg(b.width)
        .arg(b.height)
        .arg(polygonArea(path), 0, 'f', 0);
}

inline QStringList summaries(const Paths64 &paths)
{
    QStringList all;
    for (const Path64 &path : paths)
        all << summary(path);
    return all;
}

// The points in mm as doubles, moved by (dx, dy) mm.
inline QVector<QPointF> loopInMm(const Path64 &path, double dx = 0, double dy = 0)
{
    QVector<QPointF> loop;
    for (const Point64 &p : path)
        loop.append(QPointF(double(p.X) / Mm + dx, double(p.Y) / Mm + dy));
    return loop;
}

} // namespace nestshapes
