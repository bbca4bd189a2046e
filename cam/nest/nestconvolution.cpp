/*
 * Builds the Minkowski sum of two polygon sets by sweeping the edges of one along the edges of the
 * other and uniting the pieces. The set-level function splits its inputs into polygons with holes,
 * passes their loops down to the edge-pair level, and then adds shifted copies of the polygons to
 * fill what the sweeps leave open. The result set is the shared accumulator: the lower levels
 * insert into it, and the top level alone clears it.
 */
#include <cam/nest/nestconvolution.h>

namespace
{

// Adds in plain int, so callers must keep coordinates small enough for the sums to fit 32 bits.
NestPoint32 sum(const NestPoint32 &a, const NestPoint32 &b)
{
    return NestPoint32(a.x() + b.x(), a.y() + b.y());
}

std::vector<NestPoint32> loopOf(const NestPolygon32 &polygon)
{
    return std::vector<NestPoint32>(polygon.begin(), polygon.end());
}

std::vector<NestPoint32> outerOf(const NestPolygonWithHoles32 &polygon)
{
    return std::vector<NestPoint32>(polygon.begin(), polygon.end());
}

// Shifts the holes along with the outer loop, so filling with a moved copy does not close a hole
// by itself.
NestPolygonWithHoles32 moved(const NestPolygonWithHoles32 &polygon, const NestPoint32 &by)
{
    std::vector<NestPoint32> outer;
    for (auto it = polygon.begin(); it != polygon.end(); ++it)
        outer.push_back(sum(*it, by));
    std::vector<NestPolygon32> holes;
    for (auto hole = polygon.begin_holes(); hole != polygon.end_holes(); ++hole) {
        std::vector<NestPoint32> loop;
        for (auto it = hole->begin(); it != hole->end(); ++it)
            loop.push_back(sum(*it, by));
        holes.emplace_back(loop.begin(), loop.end());
    }
    NestPolygonWithHoles32 result;
    result.set(outer.begin(), outer.end());
    result.set_holes(holes.begin(), holes.end());
    return result;
}

} // namespace

void convolve_two_segments(std::vector<NestPoint32> &figure, const NestEdge32 &e1,
                           const NestEdge32 &e2)
{
    figure.clear();
    // The corners run round the figure, neighbours differing by one edge: (0,0)-(4,0) with
    // (0,0)-(0,3) gives (0,3), (0,0), (4,0), (4,3). Parallel edges give a figure without area.
    figure.push_back(sum(e1.first, e2.second));
    figure.push_back(sum(e1.first, e2.first));
    figure.push_back(sum(e1.second, e2.first));
    figure.push_back(sum(e1.second, e2.second));
}

void convolve_two_point_sequences(NestPolygonSet32 &result, const std::vector<NestPoint32> &a,
                                  const std::vector<NestPoint32> &b)
{
    if (a.empty() || b.empty())
        return;
    // The edges of a loop, the closing one included once.
    auto edgesOf = [](const std::vector<NestPoint32> &loop) {
        std::vector<NestEdge32> edges;
        for (size_t i = 0; i + 1 < loop.size(); ++i)
            edges.emplace_back(loop[i], loop[i + 1]);
        // A square passed as four points, or as five with the first repeated, yields four edges
        // either way. Two points keep their single edge instead of retracing it, and one point
        // yields none.
        if (loop.size() > 2 && !(loop.back() == loop.front()))
            edges.emplace_back(loop.back(), loop.front());
        return edges;
    };
    const std::vector<NestEdge32> edgesA = edgesOf(a);
    const std::vector<NestEdge32> edgesB = edgesOf(b);
    // The figures of one edge of a are united first and go into the result as that union:
    // they overlap along the edge, and the scanline of the whole result would otherwise meet
    // every crossing of every pair of them.
    std::vector<NestPoint32> figure;
    std::vector<NestPolygonWithHoles32> swept;
    for (const NestEdge32 &ea : edgesA) {
        NestPolygonSet32 sweep;
        for (const NestEdge32 &eb : edgesB) {
            convolve_two_segments(figure, eb, ea);
            sweep.insert(NestPolygon32(figure.begin(), figure.end()));
        }
        swept.clear();
        sweep.get(swept);
        for (const NestPolygonWithHoles32 &polygon : swept)
            result.insert(polygon);
    }
}

void convolve_point_sequence_with_polygons(NestPolygonSet32 &result,
                                           const std::vector<NestPoint32> &sequence,
                                           const std::vector<NestPolygonWithHoles32> &polygons)
{
    for (const NestPolygonWithHoles32 &polygon : polygons) {
        convolve_two_point_sequences(result, sequence, outerOf(polygon));
        for (auto hole = polygon.begin_holes(); hole != polygon.end_holes(); ++hole)
            convolve_two_point_sequences(result, sequence, loopOf(*hole));
    }
}

void convolve_two_polygon_sets(NestPolygonSet32 &result, const NestPolygonSet32 &a,
                               const NestPolygonSet32 &b)
{
    // Cleared before the inputs are read, so result must not be the same object as a or b.
    result.clear();
    std::vector<NestPolygonWithHoles32> polygonsA;
    std::vector<NestPolygonWithHoles32> polygonsB;
    a.get(polygonsA);
    b.get(polygonsB);
    for (const NestPolygonWithHoles32 &p : polygonsA) {
        convolve_point_sequence_with_polygons(result, outerOf(p), polygonsB);
        for (auto hole = p.begin_holes(); hole != p.end_holes(); ++hole)
            convolve_point_sequence_with_polygons(result, loopOf(*hole), polygonsB);
        for (const NestPolygonWithHoles32 &q : polygonsB) {
            if (q.begin() == q.end() || p.begin() == p.end())
                continue;
            // Edge sweeps cover a band along the boundary, not the interior. For squares of side
            // 10 and 2 at the origin the sum is 12 by 12, but the sweeps leave 2 to 10 open in
            // both axes; the large square moved by a vertex of the small one closes that gap.
            result.insert(moved(p, *q.begin()));
            result.insert(moved(q, *p.begin()));
        }
    }
}
