#include <cam/clipperadapter.h>

#include <cmath>
#include <exception>

namespace
{

// The loops of the tree, depth first, outer loops counter-clockwise and holes clockwise.
void collectOriented(const ClipperLib::PolyNode &node, Paths64 &solution)
{
    for (const ClipperLib::PolyNode *child : node.Childs) {
        if (child->Contour.size() > 0) {
            Path64 loop = child->Contour;
            // The library's orientation is true for a counter-clockwise loop in a y-up frame.
            if (ClipperLib::Orientation(loop) == child->IsHole())
                ClipperLib::ReversePath(loop);
            solution.push_back(std::move(loop));
        }
        collectOriented(*child, solution);
    }
}

bool runClipper(ClipperLib::ClipType type, const Paths64 &subjects, const Paths64 *clips,
                Paths64 &solution)
{
    solution.clear();
    try {
        ClipperLib::Clipper clipper;
        // The library does not execute without an edge: with no subject of any area there is
        // nothing, which is no failure.
        if (!clipper.AddPaths(subjects, ClipperLib::ptSubject, true))
            return true;
        if (clips)
            clipper.AddPaths(*clips, ClipperLib::ptClip, true);
        ClipperLib::PolyTree tree;
        if (!clipper.Execute(type, tree, ClipperLib::pftNonZero, ClipperLib::pftNonZero))
            return false;
        collectOriented(tree, solution);
        return true;
    } catch (const std::exception &) {
        // The library throws on coordinates beyond its range.
        solution.clear();
        return false;
    }
}

// The distance from p to the segment from a to b.
double segmentDistance(const Point64 &p, const Point64 &a, const Point64 &b)
{
    const long double ax = a.X, ay = a.Y;
    const long double dx = static_cast<long double>(b.X) - ax;
    const long double dy = static_cast<long double>(b.Y) - ay;
    const long double px = static_cast<long double>(p.X) - ax;
    const long double py = static_cast<long double>(p.Y) - ay;
    const long double length2 = dx * dx + dy * dy;
    long double t = length2 > 0 ? (px * dx + py * dy) / length2 : 0;
    if (t < 0)
        t = 0;
    else if (t > 1)
        t = 1;
    const long double ex = px - t * dx;
    const long double ey = py - t * dy;
    return static_cast<double>(std::sqrt(ex * ex + ey * ey));
}

// True when every vertex strictly between `from` and `to` (indices taken modulo n, walking
// forward) lies within epsilon of the segment joining them.
bool spanWithin(const Path64 &path, size_t from, size_t to, double epsilon)
{
    const size_t n = path.size();
    const Point64 &a = path[from % n];
    const Point64 &b = path[to % n];
    for (size_t k = from + 1; k < to; ++k) {
        if (segmentDistance(path[k % n], a, b) > epsilon)
            return false;
    }
    return true;
}

} // namespace

bool clipperOffset(const Path64 &path, double delta, Paths64 &solution)
{
    solution.clear();
    try {
        ClipperLib::ClipperOffset offset;
        offset.AddPath(path, ClipperLib::jtSquare, ClipperLib::etClosedPolygon);
        ClipperLib::PolyTree tree;
        offset.Execute(tree, delta);
        collectOriented(tree, solution);
        return true;
    } catch (const std::exception &) {
        solution.clear();
        return false;
    }
}

bool clipperMinkowskiSum(const Path64 &pattern, const Path64 &path, Paths64 &solution)
{
    solution.clear();
    const size_t n = path.size();
    const size_t m = pattern.size();
    if (n == 0 || m == 0)
        return true;
    // The quadrilateral of path edge (i, i+1) and pattern edge (j, j+1), both closed, turned
    // counter-clockwise so that the non-zero union covers every one. The quadrilaterals of one
    // path edge overlap along it: each edge's are united first, then the sweeps, so that no
    // union meets every crossing of every pair.
    Paths64 sweeps;
    Paths64 quads;
    quads.reserve(m);
    try {
        for (size_t i = 0; i < n; ++i) {
            const Point64 &p0 = path[i];
            const Point64 &p1 = path[(i + 1) % n];
            quads.clear();
            for (size_t j = 0; j < m; ++j) {
                const Point64 &q0 = pattern[j];
                const Point64 &q1 = pattern[(j + 1) % m];
                Path64 quad{{p0.X + q0.X, p0.Y + q0.Y},
                            {p1.X + q0.X, p1.Y + q0.Y},
                            {p1.X + q1.X, p1.Y + q1.Y},
                            {p0.X + q1.X, p0.Y + q1.Y}};
                if (!ClipperLib::Orientation(quad))
                    ClipperLib::ReversePath(quad);
                quads.push_back(std::move(quad));
            }
            ClipperLib::Clipper clipper;
            if (!clipper.AddPaths(quads, ClipperLib::ptSubject, true))
                continue;
            Paths64 sweep;
            if (!clipper.Execute(ClipperLib::ctUnion, sweep, ClipperLib::pftNonZero,
                                 ClipperLib::pftNonZero))
                return false;
            sweeps.insert(sweeps.end(), sweep.begin(), sweep.end());
        }
    } catch (const std::exception &) {
        return false;
    }
    return runClipper(ClipperLib::ctUnion, sweeps, nullptr, solution);
}

bool clipperUnion(const Paths64 &subjects, Paths64 &solution)
{
    return runClipper(ClipperLib::ctUnion, subjects, nullptr, solution);
}

bool clipperDifference(const Paths64 &subjects, const Paths64 &clips, Paths64 &solution)
{
    return runClipper(ClipperLib::ctDifference, subjects, &clips, solution);
}

Path64 SimplifyPath(const Path64 &path, double epsilon)
{
    const size_t n = path.size();
    if (n < 4 || !(epsilon > 0))
        return path;
    // Forward from vertex 0, which is kept: each kept vertex reaches as far as the next vertex
    // whose span stays within epsilon; the vertex before the first one that breaks it is kept.
    std::vector<size_t> kept{0};
    size_t anchor = 0;
    size_t k = 2;
    while (k <= n) {
        if (spanWithin(path, anchor, k, epsilon)) {
            ++k;
            continue;
        }
        anchor = k - 1;
        kept.push_back(anchor);
        k = anchor + 2;
    }
    // The last span closes on vertex 0 (index n). Vertex 0 itself goes too when the span from
    // the last kept vertex over it to the first kept after it stays within epsilon.
    if (kept.size() > 3 && spanWithin(path, kept.back(), n + kept[1], epsilon))
        kept.erase(kept.begin());
    if (kept.size() < 3)
        return path;
    Path64 result;
    result.reserve(kept.size());
    for (size_t index : kept)
        result.push_back(path[index]);
    return result;
}
