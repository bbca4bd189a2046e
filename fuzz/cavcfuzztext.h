#pragma once

#include <cavc/ccontours.h>

#include <QByteArray>
#include <QList>
#include <algorithm>
#include <cmath>
#include <cstddef>

// The text the polyline engine's fuzz targets read: lines of numbers, and vertexes kept to what
// the engine's callers guarantee.
namespace cavcfuzz
{

// Longer inputs reach the same paths more slowly.
constexpr std::size_t MaxInputBytes = 16 * 1024;
constexpr double LargestCoordinate = 1e9;

// Exactly count finite numbers separated by white space.
inline bool numbers(const QByteArray &line, int count, double *values)
{
    const QList<QByteArray> words = line.simplified().split(' ');
    if (words.size() != count)
        return false;
    for (int i = 0; i < count; ++i) {
        bool ok = false;
        values[i] = words[i].toDouble(&ok);
        if (!ok || !std::isfinite(values[i]))
            return false;
    }
    return true;
}

// A vertex line "x y bulge": coordinates within ±LargestCoordinate, a bulge beyond ±1 clamped.
inline bool vertexLine(const QByteArray &line, cavc_vertex &vertex)
{
    double v[3];
    if (!numbers(line, 3, v) || std::fabs(v[0]) > LargestCoordinate ||
        std::fabs(v[1]) > LargestCoordinate)
        return false;
    vertex = {v[0], v[1], std::max(-1.0, std::min(1.0, v[2]))};
    return true;
}

} // namespace cavcfuzz
