#pragma once

#include <cavc/polyline.h>
#include <cavc/vector.h>

#include <QByteArray>
#include <QList>
#include <QMetaType>
#include <QRandomGenerator>
#include <cmath>
#include <vector>

Q_DECLARE_METATYPE(cavc::Polyline)
Q_DECLARE_METATYPE(cavc::Vector2)
Q_DECLARE_METATYPE(cavc::PlineVertex)
Q_DECLARE_METATYPE(std::vector<cavc::Polyline>)

// Helpers of the polyline engine's tests: the seeds random tests run and polylines drawn from
// them.
namespace cavctest
{

// The seeds CI runs; ZEL_CAVC_SEEDS ("7,8,9") runs others locally.
inline QList<quint32> cavcSeeds()
{
    const QByteArray fromEnvironment = qgetenv("ZEL_CAVC_SEEDS");
    QList<quint32> seeds;
    for (const QByteArray &part : fromEnvironment.split(',')) {
        bool ok = false;
        const quint32 seed = part.trimmed().toUInt(&ok);
        if (ok)
            seeds.append(seed);
    }
    if (seeds.isEmpty())
        seeds = {1u, 2u, 3u, 177u, 20261219u};
    return seeds;
}

inline double cavcUniform(QRandomGenerator &random, double lo, double hi)
{
    return lo + (hi - lo) * random.generateDouble();
}

inline cavc::Polyline cavcPolyline(std::initializer_list<cavc::PlineVertex> vertexes, bool closed)
{
    cavc::Polyline pline;
    pline.closed = closed ? 1 : 0;
    for (const cavc::PlineVertex &v : vertexes)
        pline.addVertex(v);
    return pline;
}

// A point of the bulge arc v1 → v2 at the fraction f of its sweep, found from the sweep
// 4·atan(bulge) and the chord alone (the centre lies on the chord's bisector, cot(θ/2)·c/2
// from the chord, to the left for a counter-clockwise arc).
inline cavc::Vector2 cavcArcPoint(const cavc::PlineVertex &v1, const cavc::PlineVertex &v2,
                                  double f)
{
    const double theta = 4.0 * std::atan(v1.bulge);
    const double dx = v2.x - v1.x;
    const double dy = v2.y - v1.y;
    const double k = 0.5 / std::tan(theta / 2.0);
    const double cx = v1.x + dx / 2.0 - dy * k;
    const double cy = v1.y + dy / 2.0 + dx * k;
    const double a = f * theta;
    const double rx = v1.x - cx;
    const double ry = v1.y - cy;
    return {cx + rx * std::cos(a) - ry * std::sin(a), cy + rx * std::sin(a) + ry * std::cos(a)};
}

// The polyline as a polygon: every arc replaced by `perArc` chords.
inline std::vector<cavc::Vector2> cavcPolygonise(const cavc::Polyline &pline, int perArc)
{
    std::vector<cavc::Vector2> points;
    const std::size_t n = pline.size();
    const std::size_t segments = pline.isPolylineClosed() ? n : n - 1;
    for (std::size_t i = 0; i < segments; ++i) {
        const cavc::PlineVertex &v1 = pline[i];
        const cavc::PlineVertex &v2 = pline[(i + 1) % n];
        points.push_back(v1.pos());
        if (std::fabs(v1.bulge) >= 1e-5) {
            for (int s = 1; s < perArc; ++s)
                points.push_back(cavcArcPoint(v1, v2, double(s) / perArc));
        }
    }
    if (!pline.isPolylineClosed())
        points.push_back(pline.lastVertex().pos());
    return points;
}

// A closed polyline of `count` vertexes at random in the box [0, size]², each segment a line or
// an arc of |bulge| ≤ 1 (chords of at least a tenth of the size).
inline cavc::Polyline cavcRandomClosed(QRandomGenerator &random, int count, double size)
{
    cavc::Polyline pline;
    pline.closed = 1;
    while (int(pline.size()) < count) {
        const cavc::Vector2 p(cavcUniform(random, 0.0, size), cavcUniform(random, 0.0, size));
        if (pline.size() > 0 &&
            std::sqrt(cavc::distSquared(p, pline.lastVertex().pos())) < 0.1 * size)
            continue;
        const double bulge = random.bounded(2) == 0 ? 0.0 : cavcUniform(random, -1.0, 1.0);
        pline.addVertex(p.x, p.y, bulge);
    }
    if (std::sqrt(cavc::distSquared(pline[0].pos(), pline.lastVertex().pos())) < 0.1 * size)
        pline.lastVertex().bulge = 0.0;
    return pline;
}

} // namespace cavctest
