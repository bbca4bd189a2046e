/*
 * Checks cavc::combinePolylines, which joins two closed polylines by union, subtract, intersect or
 * xor, together with two of its internal steps, processForCombine and the stitching of slices into
 * loops. Fixed cases compare the result loops with hand-made ones or the result area with a closed
 * formula. Random cases have no stored answer and rest on area identities and on probing points
 * against both inputs. The helpers build shapes, compare loops at different strictness and write
 * loops into failure messages. Result areas and point coverage both treat outlines as adding and
 * holes as taking away, so they hold only together with the checks that loops do not overlap.
 */
#include "cavcrandom.h"

#include <cavc/closestpoint.h>
#include <cavc/polylinecombine.h>
#include <cavc/polylinegeometry.h>
#include <cavc/polylineintersects.h>
#include <cavc/staticspatialindex.h>
#include <support/nearcompare.h>
#include <support/zeltestregistry.h>

#include <QLoggingCategory>
#include <QtTest>
#include <algorithm>
#include <cmath>
#include <vector>

using cavc::PlineCombineMode;
using cavc::PlineVertex;
using cavc::Polyline;
using cavc::Vector2;
using cavctest::cavcPolyline;

// QTest carries table values in QVariant, so a type used in addColumn and QFETCH has to be known
// to Qt's meta-type system.
Q_DECLARE_METATYPE(cavc::PlineCombineMode)
Q_DECLARE_METATYPE(std::vector<double>)

namespace
{

constexpr double CombinePi = cavc::utils::pi;
// const and not constexpr, since std::sqrt is not a constant expression in standard C++.
const double CombineRoot3 = std::sqrt(3.0);

using Loops = std::vector<Polyline>;

// Twelve significant digits keep the message readable but limit what it shows: near 3e7 eight of
// them stand before the point, so two loops differing by less than about 1e-4 can print alike.
QString combineText(const Polyline &pline)
{
    QString text = QStringLiteral("[closed %1:").arg(pline.closed);
    for (const PlineVertex &v : pline.vertexes())
        text += QStringLiteral(" (%1, %2, %3)")
                    .arg(v.x, 0, 'g', 12)
                    .arg(v.y, 0, 'g', 12)
                    .arg(v.bulge, 0, 'g', 12);
    return text + QLatin1Char(']');
}

QString combineText(const Loops &loops)
{
    QStringList parts;
    for (const Polyline &pline : loops)
        parts << combineText(pline);
    return QLatin1Char('{') + parts.join(QStringLiteral(", ")) + QLatin1Char('}');
}

Polyline closedLoop(std::initializer_list<PlineVertex> vertexes)
{
    return cavcPolyline(vertexes, true);
}

// The counter-clockwise square of side size at (x, y).
Polyline square(double x, double y, double size)
{
    return closedLoop({{x, y, 0}, {x + size, y, 0}, {x + size, y + size, 0}, {x, y + size, 0}});
}

// The parameter is a copy that is turned round in place and returned, so the caller's loop keeps
// its direction.
Polyline reversedLoop(Polyline pline)
{
    cavc::invertDirection(pline);
    return pline;
}

// The same loop from vertex k on.
Polyline startingAt(const Polyline &pline, std::size_t k)
{
    Polyline result;
    result.closed = pline.closed;
    // The index wraps at the end: a square with k = 2 gives vertexes 2, 3, 0, 1. A bulge belongs
    // to the segment that leaves its vertex and moves with it, so the shape stays the same. An
    // empty polyline never enters the loop, so the modulo by zero is not reached.
    for (std::size_t i = 0; i < pline.size(); ++i)
        result.addVertex(pline[(i + k) % pline.size()]);
    return result;
}

// A circle of radius r about (x, y) as two half arcs, counter-clockwise.
Polyline circle(double x, double y, double r)
{
    // A bulge is the tangent of a quarter of the arc's sweep, so a half circle has tan(45°) = 1.
    // Positive means counter-clockwise: the first arc runs from the left end through the bottom to
    // the right end, the second back over the top.
    return closedLoop({{x - r, y, 1}, {x + r, y, 1}});
}

// A closed loop equal to expected up to the vertex it starts at, within tolerance.
bool sameClosedLoop(const Polyline &actual, const Polyline &expected, double tolerance)
{
    const std::size_t n = expected.size();
    if (!actual.isPolylineClosed() || actual.size() != n)
        return false;
    // Each k is tried as the place in actual where expected starts. The vertexes are then walked
    // forward in both, so direction counts: a square run the other way fails for every k. The
    // bulge has a fixed tolerance because it is a ratio that does not grow with the size of the
    // loop. With n = 0 no k is tried and the answer is false.
    for (std::size_t k = 0; k < n; ++k) {
        bool all = true;
        for (std::size_t i = 0; i < n && all; ++i) {
            const PlineVertex &a = actual[(i + k) % n];
            const PlineVertex &e = expected[i];
            all = std::fabs(a.x - e.x) <= tolerance && std::fabs(a.y - e.y) <= tolerance &&
                  std::fabs(a.bulge - e.bulge) <= 1e-9;
        }
        if (all)
            return true;
    }
    return false;
}

// The loops equal the expected ones in some order, each up to its start vertex.
bool sameLoops(const Loops &actual, const Loops &expected, double tolerance = 1e-12)
{
    if (actual.size() != expected.size())
        return false;
    // Each actual loop may serve one expected loop only. Without the marks, two equal expected
    // loops could both be matched by the same actual loop while another, wrong one went unnoticed.
    // With equal counts, finding a partner for every expected loop also means that no actual loop
    // is left over.
    std::vector<bool> used(actual.size(), false);
    for (const Polyline &e : expected) {
        bool found = false;
        for (std::size_t i = 0; i < actual.size() && !found; ++i)
            if (!used[i] && sameClosedLoop(actual[i], e, tolerance))
                used[i] = found = true;
        if (!found)
            return false;
    }
    return true;
}

// Copies of the inputs, vertex for vertex and in order.
bool identicalLoops(const Loops &actual, const Loops &expected)
{
    if (actual.size() != expected.size())
        return false;
    // Stricter than sameLoops: the order in the list, the start vertex and the direction all
    // count. It suits cases where an input must come back as it was given, not as a loop stitched
    // anew.
    for (std::size_t i = 0; i < actual.size(); ++i)
        if (actual[i].closed != expected[i].closed ||
            actual[i].vertexes() != expected[i].vertexes())
            return false;
    return true;
}

// getArea is signed by direction, so the absolute value is taken loop by loop. Taking it after the
// sum would let a counter-clockwise and a clockwise loop cancel, as the two xor loops of the
// crossing squares would with 3 and -3.
double absoluteArea(const Loops &loops)
{
    double sum = 0.0;
    for (const Polyline &pline : loops)
        sum += std::fabs(cavc::getArea(pline));
    return sum;
}

// A result's area: its outlines' less its holes'.
double resultArea(const cavc::PlineCombineResult &result)
{
    // Right only if outlines do not overlap each other and each hole lies within an outline. For a
    // square of side 10 with a hole of side 2 it gives 100 - 4 = 96.
    return absoluteArea(result.outlines) - absoluteArea(result.holes);
}

// How many times the result covers q: the outlines about it less the holes about it.
int coverage(const cavc::PlineCombineResult &result, Vector2 q)
{
    // The count is kept as a number and not cut down to yes or no, so that faults show: 2 means
    // that two outlines cover the same point, -1 that a hole lies outside every outline. A sound
    // result gives 0 or 1. Testing the winding number against zero makes the direction of a loop
    // irrelevant.
    int count = 0;
    for (const Polyline &pline : result.outlines)
        count += cavc::getWindingNumber(pline, q) != 0 ? 1 : 0;
    for (const Polyline &pline : result.holes)
        count -= cavc::getWindingNumber(pline, q) != 0 ? 1 : 0;
    return count;
}

// The set rule for a single point, worked out without the library, against which coverage is
// compared. The last return is reached only by a value outside the four modes.
bool modeHolds(PlineCombineMode mode, bool inA, bool inB)
{
    switch (mode) {
    case PlineCombineMode::Union:
        return inA || inB;
    case PlineCombineMode::Subtract:
        return inA && !inB;
    case PlineCombineMode::Intersect:
        return inA && inB;
    case PlineCombineMode::Xor:
        return inA != inB;
    }
    return false;
}

const char *modeName(PlineCombineMode mode)
{
    switch (mode) {
    case PlineCombineMode::Union:
        return "union";
    case PlineCombineMode::Subtract:
        return "subtract";
    case PlineCombineMode::Intersect:
        return "intersect";
    case PlineCombineMode::Xor:
        return "xor";
    }
    return "?";
}

// The tests also use int(mode) as an index into tables of expected areas, written in the order
// union, subtract, intersect, xor. That needs the enumerators to have the values 0 to 3 in this
// order; reordering this array alone would not disturb them.
constexpr PlineCombineMode AllModes[] = {PlineCombineMode::Union, PlineCombineMode::Subtract,
                                         PlineCombineMode::Intersect, PlineCombineMode::Xor};

// The points of loop p that another loop q reaches: every crossing and overlap of the two must
// lie on a vertex of each (loops of one result may touch there, never cross).
bool onlyTouch(const Polyline &p, const Polyline &q, double tolerance)
{
    // The index must be built from the polyline passed first to findIntersects, as its entries
    // stand for the segments of that one.
    const cavc::StaticSpatialIndex index = cavc::createApproxSpatialIndex(p);
    cavc::PlineIntersectsResult found;
    cavc::findIntersects(p, q, index, found);
    const auto atVertex = [&](const Polyline &pline, Vector2 point) {
        return std::any_of(pline.vertexes().begin(), pline.vertexes().end(),
                           [&](const PlineVertex &v) {
                               return cavc::coincident(v.pos(), point, tolerance);
                           });
    };
    // A stretch shared by both loops fails at once, wherever it ends. Only single points get as
    // far as the vertex check below.
    if (!found.coincidentIntersects.empty())
        return false;
    // Loops of one result meet where A and B crossed, and such a point has become a vertex of
    // both. A contact in the middle of a segment of either loop therefore means that the loops
    // really run through each other.
    for (const cavc::PlineIntersect &x : found.intersects)
        if (!atVertex(p, x.point) || !atVertex(q, x.point))
            return false;
    return true;
}

// A simple closed polygon about (0, 0) of 5 to 16 vertexes at rising angles and radii from 0.4
// to 1, a third of its segments arcs of |bulge| 0.05 to 0.4, times size and moved by offset;
// drawn again until it crosses itself nowhere.
Polyline randomSimple(QRandomGenerator &random, double size, Vector2 offset, bool clockwise)
{
    for (;;) {
        Polyline pline;
        pline.closed = 1;
        // bounded(12) gives 0 to 11, so n is 5 to 16.
        const int n = 5 + int(random.bounded(12));
        const double turn = cavctest::cavcUniform(random, 0.0, 2.0 * CombinePi);
        for (int i = 0; i < n; ++i) {
            // Each vertex strays at most 0.3 of a step from its even place, so neighbours stay 0.4
            // to 1.6 steps apart. With n = 5 a step is 72° and the gap 28.8° to 115.2°: the angles
            // keep rising and no gap reaches 180°. Straight sides alone thus cannot cross; only
            // the arcs can make the polygon cross itself.
            const double a =
                turn + 2.0 * CombinePi * (i + cavctest::cavcUniform(random, -0.3, 0.3)) / n;
            const double r = cavctest::cavcUniform(random, 0.4, 1.0);
            // No nearly straight arcs: a piece of one would fall below the bulge of a line.
            const double bulge = random.bounded(3) != 0 ? 0.0
                                 : (random.bounded(2) == 0 ? -1.0 : 1.0) *
                                       cavctest::cavcUniform(random, 0.05, 0.4);
            pline.addVertex(r * std::cos(a), r * std::sin(a), bulge);
        }
        // A rejected polygon is simply followed by further draws from the same generator, so the
        // outcome still depends on the seed alone.
        std::vector<cavc::PlineIntersect> crossings;
        const cavc::StaticSpatialIndex index = cavc::createApproxSpatialIndex(pline);
        cavc::allSelfIntersects(pline, crossings, index);
        if (!crossings.empty())
            continue;
        if (clockwise)
            cavc::invertDirection(pline);
        // Scaling comes before moving, otherwise the offset would be multiplied by size too. Both
        // follow the self-crossing check, which therefore works at unit scale near the origin;
        // uniform scaling and shifting add no crossings and leave bulges as they are.
        cavc::scalePolyline(pline, size);
        cavc::translatePolyline(pline, offset);
        return pline;
    }
}

// The distance to the boundary, not to the area: a point deep inside a loop is far from it in this
// sense.
double distanceTo(const Polyline &pline, Vector2 q)
{
    cavc::ClosestPoint closest;
    closest.compute(pline, q);
    return closest.distance;
}

// Two polylines in general position: no vertex of one within gap of the other, and their
// crossings at least gap apart from each other and from every vertex. Closer features are
// below what the stitch's join tolerance of 1e-4 tells apart at unit scale.
bool generalPosition(const Polyline &a, const Polyline &b, double gap)
{
    // Both directions are needed. A corner of b may lie close to the middle of a side of a, far
    // from every vertex of a, and only the second loop sees that.
    for (const PlineVertex &v : a.vertexes())
        if (distanceTo(b, v.pos()) < gap)
            return false;
    for (const PlineVertex &v : b.vertexes())
        if (distanceTo(a, v.pos()) < gap)
            return false;
    const cavc::StaticSpatialIndex index = cavc::createApproxSpatialIndex(a);
    cavc::PlineIntersectsResult found;
    cavc::findIntersects(a, b, index, found);
    if (!found.coincidentIntersects.empty())
        return false;
    const auto far = [&](Vector2 p, Vector2 q) { return !cavc::coincident(p, q, gap); };
    // Starting j at i + 1 looks at each pair of crossings once and never compares a crossing with
    // itself, which would always count as too near.
    for (std::size_t i = 0; i < found.intersects.size(); ++i) {
        const Vector2 p = found.intersects[i].point;
        for (std::size_t j = i + 1; j < found.intersects.size(); ++j)
            if (!far(p, found.intersects[j].point))
                return false;
        // The list holds pointers, since an initializer list of the polylines themselves would
        // copy both for every crossing.
        for (const Polyline *pline : {&a, &b})
            for (const PlineVertex &v : pline->vertexes())
                if (!far(p, v.pos()))
                    return false;
    }
    return true;
}

} // namespace

// Qt Test calls each private slot as a test. Where a slot of the same name with _data exists, it
// runs first and the test is repeated for each of its rows, with QFETCH reading the columns by
// name. A failing QVERIFY or QCOMPARE returns from the slot, so later lines may index lists whose
// size was checked before.
class TestCavcPolylineCombine : public QObject
{
    Q_OBJECT

private slots:
    // Boundaries that neither cross nor touch: the vertex-0 containment decides, and the results
    // are the inputs themselves.
    void noContact_data()
    {
        QTest::addColumn<Polyline>("a");
        QTest::addColumn<Polyline>("b");
        QTest::addColumn<PlineCombineMode>("mode");
        QTest::addColumn<Loops>("outlines");
        QTest::addColumn<Loops>("holes");
        // The small square covers 3 to 5 in both axes and so lies well within the big one, which
        // covers 0 to 10. The far one begins at x = 20.
        const Polyline big = square(0, 0, 10);
        const Polyline small = square(3, 3, 2);
        const Polyline far = square(20, 0, 2);
        QTest::newRow("disjoint union") << big << far << PlineCombineMode::Union << Loops{big, far}
                                        << Loops{};
        QTest::newRow("disjoint subtract")
            << big << far << PlineCombineMode::Subtract << Loops{big} << Loops{};
        QTest::newRow("disjoint intersect")
            << big << far << PlineCombineMode::Intersect << Loops{} << Loops{};
        QTest::newRow("disjoint xor") << big << far << PlineCombineMode::Xor << Loops{big, far}
                                      << Loops{};
        QTest::newRow("B inside A union")
            << big << small << PlineCombineMode::Union << Loops{big} << Loops{};
        QTest::newRow("B inside A subtract")
            << big << small << PlineCombineMode::Subtract << Loops{big} << Loops{small};
        QTest::newRow("B inside A intersect")
            << big << small << PlineCombineMode::Intersect << Loops{small} << Loops{};
        QTest::newRow("B inside A xor")
            << big << small << PlineCombineMode::Xor << Loops{big} << Loops{small};
        QTest::newRow("A inside B union")
            << small << big << PlineCombineMode::Union << Loops{big} << Loops{};
        QTest::newRow("A inside B subtract")
            << small << big << PlineCombineMode::Subtract << Loops{} << Loops{};
        QTest::newRow("A inside B intersect")
            << small << big << PlineCombineMode::Intersect << Loops{small} << Loops{};
        // The outline is the outer loop, whichever argument it came from: A is the small square
        // here and yet becomes the hole.
        QTest::newRow("A inside B xor")
            << small << big << PlineCombineMode::Xor << Loops{big} << Loops{small};
        // A circle of arcs inside a clockwise square: containment by winding number, whichever
        // way round.
        const Polyline ring = circle(5, 5, 2);
        // The expected loops are the clockwise ones themselves. Without contact nothing is
        // stitched, so an input is passed on with its own direction instead of being turned to
        // suit the other one.
        const Polyline clockwise = reversedLoop(big);
        QTest::newRow("circle inside a clockwise square, subtract")
            << clockwise << ring << PlineCombineMode::Subtract << Loops{clockwise} << Loops{ring};
        QTest::newRow("clockwise square about a circle, union")
            << ring << clockwise << PlineCombineMode::Union << Loops{clockwise} << Loops{};
    }

    void noContact()
    {
        QFETCH(Polyline, a);
        QFETCH(Polyline, b);
        QFETCH(PlineCombineMode, mode);
        QFETCH(Loops, outlines);
        QFETCH(Loops, holes);
        const cavc::PlineCombineResult result = cavc::combinePolylines(a, b, mode);
        QVERIFY2(identicalLoops(result.outlines, outlines), qPrintable(combineText(result.outlines)));
        QVERIFY2(identicalLoops(result.holes, holes), qPrintable(combineText(result.holes)));
    }

    // One and the same loop, also from another vertex on or the other way round.
    void identical_data()
    {
        QTest::addColumn<Polyline>("b");
        // The test body builds the same square again as A. The two have to stay alike, or the rows
        // would no longer describe one and the same loop.
        const Polyline a = square(0, 0, 2);
        QTest::newRow("same") << a;
        QTest::newRow("from vertex 2") << startingAt(a, 2);
        QTest::newRow("reversed") << reversedLoop(a);
        QTest::newRow("reversed from vertex 1") << startingAt(reversedLoop(a), 1);
    }

    void identical()
    {
        QFETCH(Polyline, b);
        const Polyline a = square(0, 0, 2);
        for (const PlineCombineMode mode : AllModes) {
            const cavc::PlineCombineResult result = cavc::combinePolylines(a, b, mode);
            // Of two equal areas, union and intersect leave the area itself, subtract and xor
            // leave nothing. The strict comparison with a also requires that A's vertexes come
            // back, not B's with another start or direction.
            const bool keeps = mode == PlineCombineMode::Union || mode == PlineCombineMode::Intersect;
            QVERIFY2(identicalLoops(result.outlines, keeps ? Loops{a} : Loops{}),
                     qPrintable(QString::fromLatin1(modeName(mode)) +
                                combineText(result.outlines)));
            QVERIFY(result.holes.empty());
        }
    }

    // The squares (0,0)–(2,2) and (1,1)–(3,3), crossing at (2,1) and (1,2); B also clockwise.
    void crossingSquares_data()
    {
        QTest::addColumn<bool>("bClockwise");
        QTest::addColumn<PlineCombineMode>("mode");
        QTest::addColumn<Loops>("outlines");
        QTest::addColumn<double>("area");
        // The squares have area 4 each and overlap in the unit square from (1,1) to (2,2). Union
        // is therefore 4 + 4 - 1 = 7, subtract 4 - 1 = 3 and xor 7 - 1 = 6.
        const Polyline lower = closedLoop({{0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {1, 1, 0}, {1, 2, 0},
                                           {0, 2, 0}});
        const Polyline upperClockwise =
            closedLoop({{2, 1, 0}, {2, 2, 0}, {1, 2, 0}, {1, 3, 0}, {3, 3, 0}, {3, 1, 0}});
        const Polyline both = closedLoop({{0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {3, 1, 0}, {3, 3, 0},
                                          {1, 3, 0}, {1, 2, 0}, {0, 2, 0}});
        const Polyline middle = square(1, 1, 1);
        // Turning B round leaves its area the same, so the expected loops stay the same as well.
        // As sameLoops heeds direction, the clockwise rows also show that B's pieces are turned to
        // run with A before they are joined.
        for (const bool clockwise : {false, true}) {
            const char *b = clockwise ? "B clockwise, " : "";
            QTest::addRow("%sunion", b) << clockwise << PlineCombineMode::Union << Loops{both} << 7.0;
            QTest::addRow("%sintersect", b)
                << clockwise << PlineCombineMode::Intersect << Loops{middle} << 1.0;
        }
        QTest::newRow("subtract") << false << PlineCombineMode::Subtract << Loops{lower} << 3.0;
        QTest::newRow("xor") << false << PlineCombineMode::Xor << Loops{lower, upperClockwise}
                             << 6.0;
    }

    void crossingSquares()
    {
        QFETCH(bool, bClockwise);
        QFETCH(PlineCombineMode, mode);
        QFETCH(Loops, outlines);
        QFETCH(double, area);
        const Polyline a = square(0, 0, 2);
        const Polyline b = bClockwise ? reversedLoop(square(1, 1, 2)) : square(1, 1, 2);
        const cavc::PlineCombineResult result = cavc::combinePolylines(a, b, mode);
        QVERIFY2(sameLoops(result.outlines, outlines), qPrintable(combineText(result.outlines)));
        QVERIFY(result.holes.empty());
        ZEL_COMPARE_NEAR(resultArea(result), area);
        if (mode != PlineCombineMode::Xor) {
            // Every loop runs the way plineA runs.
            QVERIFY(cavc::getArea(result.outlines[0]) > 0.0);
        } else {
            // The first pass's loop, then B less A running the other way round.
            ZEL_COMPARE_NEAR(cavc::getArea(result.outlines[0]), 3.0);
            // sameLoops accepts the loops in any order, so these two comparisons are what fixes
            // it: A less B comes first, B less A second. Their signs differ because the second
            // loop runs clockwise.
            ZEL_COMPARE_NEAR(cavc::getArea(result.outlines[1]), -3.0);
        }
    }

    // The unit squares (0,0)–(1,1) and (1,0)–(2,1) share the edge x = 1, running against each
    // other.
    void adjacentSquares_data()
    {
        QTest::addColumn<PlineCombineMode>("mode");
        QTest::addColumn<Loops>("outlines");
        const Polyline left = square(0, 0, 1);
        // The ends of the shared edge, (1,0) and (1,1), stay as vertexes although they lie on
        // straight sides. The union is thus a rectangle of six vertexes, and a result that merged
        // the collinear segments would fail.
        const Polyline rectangle =
            closedLoop({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {2, 1, 0}, {1, 1, 0}, {0, 1, 0}});
        QTest::newRow("union") << PlineCombineMode::Union << Loops{rectangle};
        // The squares have only an edge in common, which encloses no area, so no loop may come out
        // of it.
        QTest::newRow("intersect") << PlineCombineMode::Intersect << Loops{};
        QTest::newRow("subtract") << PlineCombineMode::Subtract << Loops{left};
        QTest::newRow("xor") << PlineCombineMode::Xor << Loops{left, reversedLoop(square(1, 0, 1))};
    }

    void adjacentSquares()
    {
        QFETCH(PlineCombineMode, mode);
        QFETCH(Loops, outlines);
        const Polyline a = square(0, 0, 1);
        const Polyline b = square(1, 0, 1);
        const cavc::StaticSpatialIndex index = cavc::createApproxSpatialIndex(a);
        const cavc::internal::ProcessForCombineResult info =
            cavc::internal::processForCombine(a, b, index);
        QCOMPARE(info.coincidentSlices.size(), std::size_t(1));
        QCOMPARE(info.opposingDirection.size(), std::size_t(1));
        // Both squares run counter-clockwise, so the left one goes up along x = 1 and the right
        // one comes down.
        QVERIFY(info.opposingDirection[0]);
        // The ends of the shared edge are kept with the slice and must not be listed again as
        // plain crossings.
        QVERIFY(info.intersects.empty());

        const cavc::PlineCombineResult result = cavc::combinePolylines(a, b, mode);
        QVERIFY2(sameLoops(result.outlines, outlines), qPrintable(combineText(result.outlines)));
        QVERIFY(result.holes.empty());
        if (mode == PlineCombineMode::Xor) {
            QVERIFY(cavc::getArea(result.outlines[0]) > 0.0);
            QVERIFY(cavc::getArea(result.outlines[1]) < 0.0);
        }
    }

    // Shared stretches of several segments: a triangle in the corner of a square shares the
    // stretch (0,3)–(0,0)–(3,0) across the square's vertex 0; a rectangle shares three of its
    // edges with the square's bottom, right and top.
    void sharedStretches_data()
    {
        QTest::addColumn<Polyline>("b");
        QTest::addColumn<Vector2>("start");
        QTest::addColumn<Vector2>("end");
        QTest::addColumn<int>("startSeg1");
        QTest::addColumn<int>("startSeg2");
        QTest::addColumn<int>("endSeg1");
        QTest::addColumn<int>("endSeg2");
        QTest::addColumn<Polyline>("slice");
        QTest::addColumn<double>("bArea");
        QTest::addColumn<Polyline>("unionLoop");
        // The shared stretch arrives at (0,3) and runs over the corner to (3,0). The segment
        // numbers name the segment that ends at or passes through the point: (0,3) lies on the
        // square's side 3 and is where the triangle's side 1 ends, not where its side 2 begins.
        // The triangle's area is 3 · 3 / 2 = 4.5.
        QTest::newRow("triangle across vertex 0")
            << closedLoop({{0, 0, 0}, {3, 0, 0}, {0, 3, 0}}) << Vector2(0, 3) << Vector2(3, 0)
            << 3 << 1 << 0 << 0 << cavcPolyline({{0, 3, 0}, {0, 0, 0}, {3, 0, 0}}, false) << 4.5
            << closedLoop({{0, 0, 0}, {3, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}, {0, 3, 0}});
        // The same rule for a point on a vertex: (1,0) is where the rectangle's side 3 ends, and
        // (1,4) where its side 2 ends. The area is 3 · 4 = 12.
        QTest::newRow("three edges")
            << closedLoop({{1, 0, 0}, {4, 0, 0}, {4, 4, 0}, {1, 4, 0}}) << Vector2(1, 0) << Vector2(1, 4) << 0
                                     << 3 << 2 << 2
                                     << cavcPolyline({{1, 0, 0}, {4, 0, 0}, {4, 4, 0}, {1, 4, 0}},
                                                     false)
                                     << 12.0
                                     << closedLoop({{0, 0, 0}, {1, 0, 0}, {4, 0, 0}, {4, 4, 0},
                                                    {1, 4, 0}, {0, 4, 0}});
    }

    void sharedStretches()
    {
        QFETCH(Polyline, b);
        QFETCH(Vector2, start);
        QFETCH(Vector2, end);
        QFETCH(int, startSeg1);
        QFETCH(int, startSeg2);
        QFETCH(int, endSeg1);
        QFETCH(int, endSeg2);
        QFETCH(Polyline, slice);
        QFETCH(double, bArea);
        QFETCH(Polyline, unionLoop);
        const Polyline a = square(0, 0, 4);
        const cavc::StaticSpatialIndex index = cavc::createApproxSpatialIndex(a);
        const cavc::internal::ProcessForCombineResult info =
            cavc::internal::processForCombine(a, b, index);
        // A single slice is required even though the stretch covers several segments and, with the
        // triangle, passes from the square's last segment to its first. Splitting it at vertex 0
        // would give two.
        QCOMPARE(info.coincidentSlices.size(), std::size_t(1));
        QVERIFY2(info.coincidentSlices[0].vertexes() == slice.vertexes(),
                 qPrintable(combineText(info.coincidentSlices[0])));
        QCOMPARE(info.coincidentSlices[0].closed, 0);
        QCOMPARE(info.sliceStartPoints.size(), std::size_t(1));
        QCOMPARE(info.sliceEndPoints.size(), std::size_t(1));
        QVERIFY(info.sliceStartPoints[0].point == start);
        QVERIFY(info.sliceEndPoints[0].point == end);
        QCOMPARE(int(info.sliceStartPoints[0].segIndex1), startSeg1);
        QCOMPARE(int(info.sliceStartPoints[0].segIndex2), startSeg2);
        QCOMPARE(int(info.sliceEndPoints[0].segIndex1), endSeg1);
        QCOMPARE(int(info.sliceEndPoints[0].segIndex2), endSeg2);
        QCOMPARE(info.opposingDirection.size(), std::size_t(1));
        QVERIFY(!info.opposingDirection[0]);
        QVERIFY(info.intersects.empty());

        // B lies inside the square of 16: the union is the square (with the ends of the shared
        // stretch among its vertexes), the rest follows.
        const double expected[] = {16.0, 16.0 - bArea, bArea, 16.0 - bArea};
        for (const PlineCombineMode mode : AllModes) {
            const cavc::PlineCombineResult result = cavc::combinePolylines(a, b, mode);
            QVERIFY2(std::fabs(resultArea(result) - expected[int(mode)]) < 1e-12,
                     qPrintable(QString::fromLatin1(modeName(mode)) + combineText(result.outlines) +
                                combineText(result.holes)));
        }
        const Loops unite = cavc::combinePolylines(a, b, PlineCombineMode::Union).outlines;
        QVERIFY2(sameLoops(unite, {unionLoop}), qPrintable(combineText(unite)));
    }

    // Two circles of radius 1 with centres 1 apart: the lens of the intersection is twice the
    // circular segment of a 120° sweep, 2π/3 − √3/2; the arcs stay arcs.
    void circles_data()
    {
        QTest::addColumn<double>("scale");
        QTest::addColumn<double>("shift");
        QTest::addColumn<double>("tolerance");
        QTest::newRow("unit") << 1.0 << 0.0 << 1e-10;
        QTest::newRow("at 3e7, times 1e4") << 1e4 << 3e7 << 1e-9;
    }

    void circles()
    {
        QFETCH(double, scale);
        QFETCH(double, shift);
        QFETCH(double, tolerance);
        Polyline a = circle(0, 0, 1);
        Polyline b = circle(1, 0, 1);
        // Pointers again, here so that the loop changes a and b and not copies of them.
        for (Polyline *p : {&a, &b}) {
            cavc::scalePolyline(*p, scale);
            cavc::translatePolyline(*p, {shift, shift});
        }
        // The circles cross at x = 0.5, 60° to either side of the line through the centres, hence
        // the sweep of 120°. A segment of sweep t at radius 1 has the area (t - sin t) / 2, and
        // two of them make 2.0944 - 0.8660 = 1.2284. Union is then about 5.0548, subtract 1.9132
        // and xor 3.8264.
        const double lens = 2.0 * CombinePi / 3.0 - CombineRoot3 / 2.0;
        const double expected[] = {2.0 * CombinePi - lens, CombinePi - lens, lens,
                                   2.0 * CombinePi - 2.0 * lens};
        for (const PlineCombineMode mode : AllModes) {
            const cavc::PlineCombineResult result = cavc::combinePolylines(a, b, mode);
            // Areas grow with the square of the scale; dividing by it lets both rows use the same
            // expected numbers.
            const double area = resultArea(result) / (scale * scale);
            const double want = expected[int(mode)];
            // The tolerance is absolute for the unit row and relative to the expected area for the
            // other.
            const double allowed = scale == 1.0 ? tolerance : tolerance * want;
            QVERIFY2(std::fabs(area - want) <= allowed,
                     qPrintable(QStringLiteral("%1: %2, expected %3")
                                    .arg(QString::fromLatin1(modeName(mode)))
                                    .arg(area, 0, 'g', 17)
                                    .arg(want, 0, 'g', 17)));
            QVERIFY(result.holes.empty());
            // Two crossings: every loop is of arcs between them, no polygon.
            for (const Polyline &loop : result.outlines) {
                // A loop consists of two arcs between the crossings, and each arc passes over one
                // of the input vertexes. The lens, for example, has the two crossings, (1, 0) from
                // A and (0, 0) from B, which makes four.
                QVERIFY2(loop.size() <= 4, qPrintable(combineText(loop)));
                for (const PlineVertex &v : loop.vertexes())
                    QVERIFY(!v.bulgeIsZero());
            }
        }
    }

    // The squares of the crossing and side-by-side cases near 3·10^7, times 10^4.
    void squaresAtCamScale_data()
    {
        QTest::addColumn<Polyline>("b");
        QTest::addColumn<std::vector<double>>("areas");
        // The areas are in the order union, subtract, intersect, xor and belong to the squares
        // before scaling.
        QTest::newRow("crossing") << square(1, 1, 2) << std::vector<double>{7, 3, 1, 6};
        QTest::newRow("side by side") << square(2, 0, 2) << std::vector<double>{8, 4, 0, 8};
    }

    void squaresAtCamScale()
    {
        QFETCH(Polyline, b);
        QFETCH(std::vector<double>, areas);
        Polyline a = square(0, 0, 2);
        for (Polyline *p : {&a, &b}) {
            cavc::scalePolyline(*p, 1e4);
            cavc::translatePolyline(*p, {3e7, 3e7});
        }
        for (const PlineCombineMode mode : AllModes) {
            const cavc::PlineCombineResult result = cavc::combinePolylines(a, b, mode);
            // Lengths grow by 1e4, areas by 1e8.
            const double want = areas[std::size_t(mode)] * 1e8;
            // Taking at least 1e8 as the base leaves some room where the expected area is 0, as
            // for the intersection of the side-by-side squares; a purely relative bound would
            // demand an exact zero there. The least bound is 1e-9 · 1e8 = 0.1.
            QVERIFY2(std::fabs(resultArea(result) - want) <= 1e-9 * std::max(want, 1e8),
                     qPrintable(QString::fromLatin1(modeName(mode)) + combineText(result.outlines)));
        }
    }

    // A unit circle and the circular segment of the 170° arc from 170° to 340° on it: they
    // share that arc, running the same way round, although the tangents at the two arcs'
    // start vertexes (0° and 170°) point nearly apart.
    void sharedArc()
    {
        const Polyline a = closedLoop({{1, 0, 1}, {-1, 0, 1}});
        const double from = 170.0 * CombinePi / 180.0;
        const double to = 340.0 * CombinePi / 180.0;
        const double sweep = to - from;
        // The bulge for a sweep of 170° is tan(42.5°), about 0.916; the second vertex has bulge 0
        // and closes the loop with the chord. The arc passes 180°, where A has a vertex, so the
        // shared stretch lies on both of A's arcs and still has to come out as one slice.
        const Polyline b = closedLoop({{std::cos(from), std::sin(from), std::tan(sweep / 4.0)},
                                       {std::cos(to), std::sin(to), 0}});
        const cavc::StaticSpatialIndex index = cavc::createApproxSpatialIndex(a);
        const cavc::internal::ProcessForCombineResult info =
            cavc::internal::processForCombine(a, b, index);
        QCOMPARE(info.coincidentSlices.size(), std::size_t(1));
        QVERIFY(!info.opposingDirection[0]);

        // B lies within the circle, so the union is the circle and the intersection B itself. With
        // a sweep of 2.9671 the segment is (2.9671 - 0.1736) / 2, about 1.3967, which leaves about
        // 1.7449 for subtract and xor.
        const double segment = (sweep - std::sin(sweep)) / 2.0;
        const double expected[] = {CombinePi, CombinePi - segment, segment, CombinePi - segment};
        for (const PlineCombineMode mode : AllModes) {
            const cavc::PlineCombineResult result = cavc::combinePolylines(a, b, mode);
            QVERIFY2(std::fabs(resultArea(result) - expected[int(mode)]) < 1e-9,
                     qPrintable(QStringLiteral("%1: %2 %3")
                                    .arg(QString::fromLatin1(modeName(mode)))
                                    .arg(resultArea(result), 0, 'g', 17)
                                    .arg(combineText(result.outlines))));
        }
    }

    // Seeded simple polygons with arcs, either way round, at unit scale and near 3·10^7.
    void randomPolygons_data()
    {
        QTest::addColumn<quint32>("seed");
        QTest::addColumn<double>("size");
        QTest::addColumn<double>("base");
        for (const quint32 seed : cavctest::cavcSeeds()) {
            QTest::addRow("seed %u", seed) << seed << 1.0 << 0.0;
            QTest::addRow("seed %u at 3e7", seed) << seed << 1e4 << 3e7;
        }
    }

    void randomPolygons()
    {
        QFETCH(quint32, seed);
        QFETCH(double, size);
        QFETCH(double, base);
        // Doubles near 3e7 lie about 3.7e-9 apart, so coordinates there carry far coarser rounding
        // than near the origin, and the bound is ten times wider.
        const double relative = base == 0.0 ? 1e-9 : 1e-8;
        // One generator serves all trials of a row. Each trial depends on the draws before it,
        // redrawn polygons and probe points included, so changing the number or order of draws
        // changes all the trials that follow.
        QRandomGenerator random(seed);
        for (int trial = 0; trial < 40; ++trial) {
            const Vector2 shift(base + cavctest::cavcUniform(random, -0.8, 0.8) * size,
                                base + cavctest::cavcUniform(random, -0.8, 0.8) * size);
            const Polyline a = randomSimple(random, size, {base, base}, random.bounded(2) == 1);
            Polyline b;
            // Only B is drawn again; A and the shift stay. The gap of 1e-3 at unit scale is ten
            // times the join tolerance of the stitch, and it grows with size.
            do
                b = randomSimple(random, size, shift, random.bounded(2) == 1);
            while (!generalPosition(a, b, 1e-3 * size));
            const QString where = QStringLiteral("seed %1 trial %2 (ZEL_CAVC_SEEDS=%1): A %3 B %4")
                                      .arg(seed)
                                      .arg(trial)
                                      .arg(combineText(a), combineText(b));
            const double areaA = std::fabs(cavc::getArea(a));
            const double areaB = std::fabs(cavc::getArea(b));
            const double scale = std::max(areaA, areaB);
            cavc::PlineCombineResult results[4];
            double areas[4];
            for (const PlineCombineMode mode : AllModes) {
                results[int(mode)] = cavc::combinePolylines(a, b, mode);
                areas[int(mode)] = resultArea(results[int(mode)]);
            }
            const double unite = areas[0], subtract = areas[1], meet = areas[2], xorArea = areas[3];
            // The bound is relative to the larger input and not to the numbers compared, so it
            // also works when the polygons do not meet and the intersection is 0.
            const auto near = [&](double x, double y) {
                return std::fabs(x - y) <= relative * scale;
            };
            // These identities hold for any two areas, so no expected value is needed: union and
            // intersection together count what the inputs count, subtract is A without the common
            // part, and xor is the union without it.
            QVERIFY2(near(unite + meet, areaA + areaB), qPrintable(where));
            QVERIFY2(near(subtract, areaA - meet), qPrintable(where));
            QVERIFY2(near(xorArea, unite - meet), qPrintable(where));
            // Union and intersection do not depend on the order of the arguments. Subtract does,
            // so it is left out here.
            const double uniteBA = resultArea(cavc::combinePolylines(b, a, PlineCombineMode::Union));
            const double meetBA =
                resultArea(cavc::combinePolylines(b, a, PlineCombineMode::Intersect));
            QVERIFY2(near(uniteBA, unite) && near(meetBA, meet), qPrintable(where));

            for (const PlineCombineMode mode : AllModes) {
                const cavc::PlineCombineResult &result = results[int(mode)];
                // Outlines and holes go into one list, so that holes are also checked against
                // outlines. In the message below, loop numbers from outlines.size() on are holes.
                std::vector<const Polyline *> loops;
                for (const Polyline &p : result.outlines)
                    loops.push_back(&p);
                for (const Polyline &p : result.holes)
                    loops.push_back(&p);
                for (std::size_t i = 0; i < loops.size(); ++i) {
                    // Two vertexes are enough for a loop, as two arcs can enclose an area.
                    QVERIFY2(loops[i]->isPolylineClosed() && loops[i]->size() >= 2,
                             qPrintable(where));
                    for (std::size_t j = i + 1; j < loops.size(); ++j)
                        QVERIFY2(onlyTouch(*loops[i], *loops[j], 1e-6 * size),
                                 qPrintable(where + QStringLiteral(" %1 loops %2 and %3")
                                                        .arg(QString::fromLatin1(modeName(mode)))
                                                        .arg(i)
                                                        .arg(j)));
                }
            }

            for (int probe = 0; probe < 60; ++probe) {
                const Vector2 q(base + cavctest::cavcUniform(random, -1.0, 1.8) * size,
                                base + cavctest::cavcUniform(random, -1.0, 1.8) * size);
                // Close to a boundary, rounding decides whether a point is inside, and the two
                // sides of the comparison could differ for no real reason. As the result's
                // boundaries are made of pieces of A and B, staying away from the inputs keeps the
                // point away from the results as well.
                if (distanceTo(a, q) <= 1e-6 * size || distanceTo(b, q) <= 1e-6 * size)
                    continue;
                const bool inA = cavc::getWindingNumber(a, q) != 0;
                const bool inB = cavc::getWindingNumber(b, q) != 0;
                for (const PlineCombineMode mode : AllModes) {
                    // Areas alone could agree by chance with pieces in the wrong place; this
                    // checks where they lie. The count must match exactly, so a point covered
                    // twice fails too.
                    const int want = modeHolds(mode, inA, inB) ? 1 : 0;
                    QVERIFY2(coverage(results[int(mode)], q) == want,
                             qPrintable(where + QStringLiteral(" %1 at (%2, %3)")
                                                    .arg(QString::fromLatin1(modeName(mode)))
                                                    .arg(q.x, 0, 'g', 17)
                                                    .arg(q.y, 0, 'g', 17)));
                }
            }
        }
    }

    // A mode other than the four gives both lists empty.
    void unknownMode()
    {
        // The squares cross, so each of the four modes would return at least one outline. Empty
        // lists can therefore only come from the mode.
        const cavc::PlineCombineResult result = cavc::combinePolylines(
            square(0, 0, 2), square(1, 1, 2), static_cast<PlineCombineMode>(4));
        QVERIFY(result.outlines.empty());
        QVERIFY(result.holes.empty());
    }

    // An open polyline is written on the debug log and gives nothing; a figure-eight gives a
    // result of closed loops.
    void badInput()
    {
        // The messages are on the debug level of a logging category, so it is switched on for the
        // calls below. ignoreMessage has to precede the call it belongs to, swallows one message
        // of exactly this text and fails the test if the message does not come.
        QLoggingCategory::setFilterRules(QStringLiteral("zel.cavc.debug=true"));
        Polyline open = square(1, 1, 2);
        open.closed = 0;
        for (const PlineCombineMode mode : AllModes) {
            QTest::ignoreMessage(QtDebugMsg, "combining only supports closed polylines");
            const cavc::PlineCombineResult result =
                cavc::combinePolylines(square(0, 0, 2), open, mode);
            QVERIFY(result.outlines.empty() && result.holes.empty());
        }
        // The open polyline is now the first argument: both inputs are checked, not only B.
        QTest::ignoreMessage(QtDebugMsg, "combining only supports closed polylines");
        QVERIFY(cavc::combinePolylines(open, square(0, 0, 2), PlineCombineMode::Union)
                    .outlines.empty());
        // processForCombine makes its own check, with slightly different wording, and does not
        // rely on combinePolylines having done it.
        QTest::ignoreMessage(QtDebugMsg, "combining only works with closed polylines");
        const cavc::StaticSpatialIndex index = cavc::createApproxSpatialIndex(open);
        const cavc::internal::ProcessForCombineResult info =
            cavc::internal::processForCombine(open, square(0, 0, 2), index);
        QVERIFY(info.intersects.empty() && info.coincidentSlices.empty());
        QLoggingCategory::setFilterRules(QString());

        // The sides cross at (1,1) and form two triangles of area 1 that run in opposite
        // directions. The right side of the square, x = 1, passes through that very point. What
        // counts as inside is not settled for such a loop, so only the form of the result is
        // checked, not its area.
        const Polyline eight = closedLoop({{0, 0, 0}, {2, 2, 0}, {2, 0, 0}, {0, 2, 0}});
        for (const PlineCombineMode mode : AllModes) {
            const cavc::PlineCombineResult result =
                cavc::combinePolylines(square(-1, 0.5, 2), eight, mode);
            for (const Polyline &loop : result.outlines)
                QVERIFY(loop.isPolylineClosed() && loop.size() >= 2);
            for (const Polyline &loop : result.holes)
                QVERIFY(loop.isPolylineClosed() && loop.size() >= 2);
        }
    }

    // The stitch on its own: chains that do not close are dropped, one that comes back after
    // three vertexes is a loop of two.
    void stitch()
    {
        // An empty set is the first case and gives no loops.
        cavc::internal::CombineSliceSet set;
        QVERIFY(cavc::internal::stitchOrderedSlicesIntoClosedPolylines(
                    set.slices, cavc::internal::firstFitRule(set))
                    .empty());

        // A half circle and back (three vertexes, a loop of two); a dead end; a chain of two
        // vertexes returning to its start.
        set.slices = {cavcPolyline({{0, 0, 1}, {2, 0, 0}}, false),
                      cavcPolyline({{2, 0, 1}, {0, 0, 0}}, false),
                      cavcPolyline({{10, 0, 0}, {11, 0, 0}}, false),
                      cavcPolyline({{20, 0, 0}, {20, 0, 0}}, false)};
        // The three bounds are set to the number of slices, so all slices fall before them. They
        // have to be set again whenever the list gets another length.
        set.firstBSlice = set.firstACoincident = set.firstBCoincident = 4;
        const Loops loops = cavc::internal::stitchOrderedSlicesIntoClosedPolylines(
            set.slices, cavc::internal::firstFitRule(set));
        // Joined, the half circles give (0,0), (2,0), (0,0). The last vertex repeats the first and
        // is dropped, and (2,0) takes the bulge 1 of the slice that starts there, not the 0 that
        // ended the one before.
        QVERIFY2(sameLoops(loops, {closedLoop({{0, 0, 1}, {2, 0, 1}})}),
                 qPrintable(combineText(loops)));

        // Joins within 2e-4 in X and in Y, not beyond.
        set.slices = {cavcPolyline({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, false),
                      cavcPolyline({{1.00019, 1.00019, 0}, {0, 1, 0}, {0.00019, -0.00019, 0}}, false)};
        set.firstBSlice = set.firstACoincident = set.firstBCoincident = 2;
        QCOMPARE(cavc::internal::stitchOrderedSlicesIntoClosedPolylines(
                     set.slices, cavc::internal::firstFitRule(set))
                     .size(),
                 std::size_t(1));
        // Now X is 0.00021 off while Y is still within the limit. One axis beyond it is enough to
        // prevent the join, and neither slice closes by itself, so nothing remains.
        set.slices[1].vertexes()[0].x = 1.00021;
        QVERIFY(cavc::internal::stitchOrderedSlicesIntoClosedPolylines(
                    set.slices, cavc::internal::firstFitRule(set))
                    .empty());
    }
};

// The .moc include that follows brings in the meta-object code for the Q_OBJECT class defined in
// this source file. It needs the complete class and so has to stay below it.
ZEL_TEST(TestCavcPolylineCombine)
#include "tst_cavcpolylinecombine.moc"
