/*
 * Works out where one polygon may lie against another by taking the Minkowski sum of A and B
 * reflected through the origin, then moving it by B's first point. getOuterNfp chooses the route:
 * calculateNFP when A has holes or an inside fit is asked, otherwise the single largest loop of
 * clipperMinkowskiSum. getInnerNfp builds on it by making the sheet the hole of a frame from
 * getFrame, so that the holes of the frame's polygon are the places inside the sheet, and then
 * cuts away the outer polygons of the sheet's own holes. Nothing is kept between calls except what
 * goes into the caller's record list.
 */
#include <cam/nest/nestconvolution.h>
#include <cam/nest/nestgeometry.h>
#include <cam/nest/nestnfp.h>

#include <QDebug>

#include <algorithm>
#include <cmath>

namespace
{

// One character whose code is the low 8 bits of the source.
void record(QVector<place_result_t> &records, const NPart &a, const NPart &b,
            const QVector<NPart> &nfp)
{
    place_result_t entry;
    entry.a_source = sourceKey(a.source);
    entry.b_source = sourceKey(b.source);
    entry.a_rotation = a.rotation;
    entry.b_rotation = b.rotation;
    entry.nfp = nfp;
    records.append(entry);
}

// The point mapped to 32 bits: each coordinate times the scale, truncated toward zero.
NestPoint32 scaledPoint(const Point64 &p, double scale, int sign)
{
    // Converting a double outside the range of int is undefined, so the caller has to pick a scale
    // that keeps each product within 32 bits; calculateNFP does so.
    return NestPoint32(sign * static_cast<int>(std::trunc(static_cast<double>(p.X) * scale)),
                       sign * static_cast<int>(std::trunc(static_cast<double>(p.Y) * scale)));
}

NestPolygon32 scaledLoop(const Path64 &path, double scale, int sign)
{
    std::vector<NestPoint32> points;
    points.reserve(path.size());
    for (const Point64 &p : path)
        points.push_back(scaledPoint(p, scale, sign));
    return NestPolygon32(points.begin(), points.end());
}

// The loop read back in nesting units, without a repeated closing point, turned so that its
// nesting area has the sign asked (negative: counter-clockwise).
template <typename Iterator>
Path64 unscaledLoop(Iterator begin, Iterator end, double scale, qint64 dx, qint64 dy,
                    bool counterClockwise)
{
    Path64 path;
    for (Iterator it = begin; it != end; ++it) {
        // The division comes before the shift because dx and dy are already in nesting units, and
        // rounding once at the end keeps the error of the read-back small.
        path.push_back({static_cast<ClipperLib::cInt>(std::llround(it->x() / scale + dx)),
                        static_cast<ClipperLib::cInt>(std::llround(it->y() / scale + dy))});
    }
    if (path.size() > 1 && path.back() == path.front())
        path.pop_back();
    if ((polygonArea(path) > 0) == counterClockwise)
        std::reverse(path.begin(), path.end());
    return path;
}

// Goes down through the holes as well, because calculateNFP maps them with the same scale as the
// outer loop.
double largestMagnitude(const NPart &part)
{
    double largest = 0;
    for (const Point64 &p : part.points)
        largest = std::max({largest, std::fabs(static_cast<double>(p.X)),
                            std::fabs(static_cast<double>(p.Y))});
    for (const NPart &child : part.children)
        largest = std::max(largest, largestMagnitude(child));
    return largest;
}

} // namespace

void calculateNFP(const NPart &a, const NPart &b, QVector<NPart> &result)
{
    result.clear();
    const nest_bounds_t ab = a.getBounds();
    const nest_bounds_t bb = b.getBounds();
    const double ax = static_cast<double>(ab.x);
    const double ay = static_cast<double>(ab.y);
    const double bx = static_cast<double>(bb.x);
    const double by = static_cast<double>(bb.y);
    // For A spanning 0 to 100,000,000 and B spanning 0 to 50,000,000 on both axes, m is
    // 150,000,000 and the scale about 1.43. Each mapped coordinate then stays within about 214.7
    // million, and a sum of two within twice that, inside the 32-bit range. The lower limit of 1
    // for m avoids a division by zero when every coordinate is 0.
    double m = std::max({std::fabs(ax + bx),
                         (ax + static_cast<double>(ab.width)) + (bx + static_cast<double>(bb.width)),
                         std::fabs(ay + by),
                         (ay + static_cast<double>(ab.height))
                             + (by + static_cast<double>(bb.height))});
    // Parts far from the origin on opposite sides have small sums but large coordinates: the
    // scale then takes the largest coordinate, so that no mapped point leaves the 32-bit range.
    m = std::max({m, largestMagnitude(a), largestMagnitude(b)});
    // One tenth of the largest 32-bit integer, as its single-precision value.
    const double scale = static_cast<double>(214748367.9f) / std::max(1.0, m);

    using namespace boost::polygon::operators;
    NestPolygonSet32 pa;
    pa.insert(scaledLoop(a.points, scale, 1));
    // Only the points of a hole are cut out; its own children are not looked at. getInnerNfp
    // relies on this, since the frame's hole is a whole sheet whose holes it handles itself.
    for (const NPart &hole : a.children) {
        NestPolygonSet32 cut;
        cut.insert(scaledLoop(hole.points, scale, 1));
        pa -= cut;
    }
    NestPolygonSet32 pb;
    pb.insert(scaledLoop(b.points, scale, -1));

    // The sum alone tells where B's origin may lie; adding B's first point turns that into places
    // for the first point. With A spanning 0 to 10 in x, B spanning 0 to 2 and B's first point at
    // x = 2, the sum runs from -2 to 10 and the result from 0 to 12.
    const qint64 dx = b.points.empty() ? 0 : b.points.front().X;
    const qint64 dy = b.points.empty() ? 0 : b.points.front().Y;

    NestPolygonSet32 sum;
    convolve_two_polygon_sets(sum, pa, pb);
    std::vector<NestPolygonWithHoles32> polygons;
    sum.get(polygons);
    for (const NestPolygonWithHoles32 &polygon : polygons) {
        NPart nfp;
        nfp.points = unscaledLoop(polygon.begin(), polygon.end(), scale, dx, dy, true);
        for (auto hole = polygon.begin_holes(); hole != polygon.end_holes(); ++hole) {
            NPart child;
            child.points = unscaledLoop(hole->begin(), hole->end(), scale, dx, dy, false);
            nfp.children.append(child);
        }
        result.append(nfp);
    }
}

QVector<NPart> getOuterNfp(const NPart &a, const NPart &b, bool inside,
                           QVector<place_result_t> &records)
{
    if (inside || !a.children.isEmpty()) {
        QVector<NPart> nfp;
        calculateNFP(a, b, nfp);
        if (!nfp.isEmpty() && !inside)
            record(records, a, b, nfp);
        return nfp;
    }

    // Negating both coordinates is a half turn, not a mirror image, so the winding of B stays the
    // same.
    Path64 reflected = b.points;
    for (Point64 &p : reflected) {
        p.X = -p.X;
        p.Y = -p.Y;
    }
    Paths64 sum;
    if (!clipperMinkowskiSum(reflected, a.points, sum))
        return {};
    // The largest counter-clockwise loop; the first of equals.
    int largest = -1;
    // Starting at 0 with a strict comparison leaves out clockwise loops and loops without area,
    // since polygonArea is negative for counter-clockwise ones.
    double largestArea = 0;
    for (size_t i = 0; i < sum.size(); ++i) {
        const double area = -polygonArea(sum[i]);
        if (area > largestArea) {
            largestArea = area;
            largest = static_cast<int>(i);
        }
    }
    // Without one, the placement must see an error (an empty list), not a polygon of no points
    // that would leave this part out of the forbidden region.
    if (largest < 0)
        return {};
    NPart nfp;
    nfp.points = sum[static_cast<size_t>(largest)];
    nfp.translate(b.points.front().X, b.points.front().Y);
    QVector<NPart> result{nfp};
    record(records, a, b, result);
    return result;
}

NPart getFrame(const NPart &sheet)
{
    const nest_bounds_t b = sheet.getBounds();
    // A sheet with x from 0 to 1000 gives w = 1100 and x = -50, so the frame runs from -50 to 1050
    // with an equal margin on both sides.
    const qint64 w = static_cast<qint64>(std::trunc(static_cast<double>(b.width) * 1.1));
    const qint64 h = static_cast<qint64>(std::trunc(static_cast<double>(b.height) * 1.1));
    const qint64 x = static_cast<qint64>(std::trunc(
        static_cast<double>(b.x) - (static_cast<double>(w) - static_cast<double>(w) / 1.1) * 0.5));
    const qint64 y = static_cast<qint64>(std::trunc(
        static_cast<double>(b.y) - (static_cast<double>(h) - static_cast<double>(h) / 1.1) * 0.5));
    NPart frame;
    frame.points = {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
    frame.x = x;
    frame.y = y;
    frame.width = w;
    frame.height = h;
    frame.source = sheet.source;
    frame.children.append(sheet);
    return frame;
}

QVector<NPart> getInnerNfp(const NPart &a, const NPart &b, QVector<place_result_t> &records,
                           bool *fits)
{
    if (fits)
        *fits = false;
    const NPart frame = getFrame(a);
    // The frame has a child, so its polygon has an outer loop around the frame, which is of no use
    // here, and holes where B lies within the sheet.
    const QVector<NPart> n = getOuterNfp(frame, b, true, records);
    if (n.isEmpty())
        return n;
    if (n.size() > 1)
        qDebug() << "getInnerNfp::frame nfp count::" << n.size();
    const NPart &first = n.front();
    if (first.children.isEmpty())
        return n;

    QVector<NPart> holes;
    for (const NPart &hole : a.children)
        holes += getOuterNfp(hole, b, false, records);
    if (fits)
        *fits = true;
    if (holes.isEmpty())
        return first.children;

    Paths64 solution;
    if (!clipperDifference(innerNfpToClipperCoordinates(first.children),
                           innerNfpToClipperCoordinates(holes), solution))
        return first.children;
    QVector<NPart> result;
    for (const Path64 &path : solution)
        result.append(toNestCoordinates(path, 1000000.0));
    // The sheet's holes can use up the whole inner region; the list is then empty and must not
    // count as a fit.
    if (result.isEmpty() && fits)
        *fits = false;
    if (a.source > 0 && b.source > 0)
        record(records, a, b, n);
    return result;
}
