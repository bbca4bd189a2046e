/*
 * Measures, orients and wraps integer nesting paths. The sign of polygonArea is the shared
 * convention: the conversions for clipping use it to decide which loops to reverse, so changing it
 * would flip their output. Sums of products go through double or 128 bits because nesting
 * coordinates are large.
 */
#include <cam/nest/nestgeometry.h>

#include <algorithm>

double polygonArea(const Path64 &path)
{
    const size_t n = path.size();
    double area = 0;
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
        const qint64 sx = path[i].X + path[j].X;
        const qint64 dy = path[j].Y - path[i].Y;
        // For a 3000 mm square, sx reaches 6e9 and dy 3e9; their product, 1.8e19, exceeds a signed
        // 64-bit integer.
        area += static_cast<double>(sx) * static_cast<double>(dy);
    }
    return 0.5 * area;
}

nest_bounds_t getBounds(const Path64 &path)
{
    nest_bounds_t bounds;
    if (path.empty())
        return bounds;
    bounds.x = path.front().X;
    bounds.y = path.front().Y;
    if (path.size() < 3)
        return bounds;
    qint64 maxX = bounds.x;
    qint64 maxY = bounds.y;
    for (const Point64 &p : path) {
        bounds.x = std::min<qint64>(bounds.x, p.X);
        bounds.y = std::min<qint64>(bounds.y, p.Y);
        maxX = std::max<qint64>(maxX, p.X);
        maxY = std::max<qint64>(maxY, p.Y);
    }
    bounds.width = maxX - bounds.x;
    bounds.height = maxY - bounds.y;
    return bounds;
}

namespace
{

// Positive when o, a, b turn left with y up, zero when they are collinear.
__int128 turn(const Point64 &o, const Point64 &a, const Point64 &b)
{
    return static_cast<__int128>(a.X - o.X) * (b.Y - o.Y)
        - static_cast<__int128>(a.Y - o.Y) * (b.X - o.X);
}

} // namespace

Path64 getHull(const Path64 &path)
{
    // Andrew's monotone chain: the lower chain left to right, then the upper right to left.
    Path64 sorted = path;
    std::sort(sorted.begin(), sorted.end(), [](const Point64 &a, const Point64 &b) {
        return a.X < b.X || (a.X == b.X && a.Y < b.Y);
    });
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    if (sorted.size() < 3)
        return sorted;
    Path64 hull(2 * sorted.size());
    size_t k = 0;
    for (const Point64 &p : sorted) {
        // Popping on zero as well as on right turns is what drops collinear points.
        while (k >= 2 && turn(hull[k - 2], hull[k - 1], p) <= 0)
            --k;
        hull[k++] = p;
    }
    // Keeps the upper pass from popping the end of the lower chain, the rightmost point.
    const size_t lower = k + 1;
    // The loop body starts at the second-last point, as the last already ends the lower chain.
    for (size_t i = sorted.size() - 1; i-- > 0;) {
        const Point64 &p = sorted[i];
        while (k >= lower && turn(hull[k - 2], hull[k - 1], p) <= 0)
            --k;
        hull[k++] = p;
    }
    // The chain ends on its first point again.
    hull.resize(k - 1);
    return hull;
}

NPart toNestCoordinates(const Path64 &path, double)
{
    NPart part;
    part.points = path;
    return part;
}

Paths64 nfpToClipperCoordinates(const NPart &part)
{
    Paths64 paths;
    paths.reserve(part.children.size() + 1);
    for (const NPart &child : part.children) {
        Path64 loop = child.points;
        // The loop (0,0), (10,0), (10,10), (0,10) has area -100, so it is reversed as a child but
        // kept as an outer loop. The opposite windings let a non-zero fill see children as holes.
        if (polygonArea(loop) < 0)
            std::reverse(loop.begin(), loop.end());
        paths.push_back(std::move(loop));
    }
    Path64 outer = part.points;
    if (polygonArea(outer) > 0)
        std::reverse(outer.begin(), outer.end());
    paths.push_back(std::move(outer));
    return paths;
}

Paths64 innerNfpToClipperCoordinates(const QVector<NPart> &parts)
{
    Paths64 paths;
    for (const NPart &part : parts) {
        Paths64 loops = nfpToClipperCoordinates(part);
        paths.insert(paths.end(), loops.begin(), loops.end());
    }
    return paths;
}

QString sourceKey(qint32 source)
{
    // Sources 256 apart, such as 1 and 257, share a key; source 0 gives one character of code 0,
    // not an empty string.
    return QString(QChar(static_cast<ushort>(source & 0xff)));
}
