/*
 * Moves, turns and resizes the integer polygons that the nesting works on. The point order matters
 * to callers, since placements are measured from the first point.
 */
#include <cam/nest/npart.h>
#include <cam/nest/nestgeometry.h>

#include <algorithm>
#include <cmath>

nest_bounds_t NPart::getBounds() const
{
    // The `::` is needed: the member of the same name would hide the free function.
    return ::getBounds(points);
}

NPart NPart::rotate(double angle) const
{
    const double theta = angle * M_PI / 180.0;
    const double c = std::cos(theta);
    const double s = std::sin(theta);
    NPart rotated;
    rotated.points.reserve(points.size());
    for (const Point64 &p : points) {
        const double px = static_cast<double>(p.X);
        const double py = static_cast<double>(p.Y);
        // Truncation loses up to a unit per turn, so repeated turns add up.
        rotated.points.push_back({static_cast<ClipperLib::cInt>(std::trunc(px * c - py * s)),
                                  static_cast<ClipperLib::cInt>(std::trunc(px * s + py * c))});
    }
    rotated.rotation = static_cast<qint32>(std::trunc(angle));
    rotated.id = id;
    rotated.source = source;
    const nest_bounds_t bounds = rotated.getBounds();
    rotated.x = bounds.x;
    rotated.y = bounds.y;
    rotated.width = bounds.width;
    rotated.height = bounds.height;
    return rotated;
}

void NPart::translate(qint64 dx, qint64 dy)
{
    for (Point64 &p : points) {
        p.X += dx;
        p.Y += dy;
    }
    if (children.isEmpty())
        return;
    // Iterating the non-const list detaches it first, so other copies sharing these children stay
    // put.
    for (NPart &child : children)
        child.translate(dx, dy);
}

Path64 NPart::offset(double distance) const
{
    Paths64 solution;
    if (!clipperOffset(points, distance * 1000000.0, solution) || solution.empty())
        return Path64();
    return solution.front();
}

void NPart::reverse()
{
    // Also makes the last point the first, and so changes the reference point.
    std::reverse(points.begin(), points.end());
}
