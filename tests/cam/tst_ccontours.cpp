/*
 * Tests the cavc C interface from the caller's side: handles are made, changed, offset, measured,
 * combined and freed, and the results compared with hand-worked values. Helpers in the unnamed
 * namespace build contours and run a whole offset or combination, copying everything out of the
 * handles before freeing them, so the slots compare plain vectors. Contours in millimetres are
 * multiplied by CamScale on the way in where the CAM scale matters, and results divided by it on
 * the way out. Functions expected to end the program on an allocation failure run in a second
 * process, which enters through zelTestChildMain and which the last slot starts and inspects.
 */
#include "allocationfault.h"

#include <cavc/ccontours.h>
#include <support/nearcompare.h>
#include <support/zeltestregistry.h>

#include <QProcess>
#include <QRegularExpression>
#include <QtTest>
#include <cmath>
#include <cstring>
#include <functional>
#include <new>
#include <thread>
#include <vector>

// QtTest stores the values of a data row by metatype, so a type used in addColumn and QFETCH has
// to be declared here, at global scope. Vertexes is an alias of the vector of cavc_vertex and is
// covered by that declaration.
Q_DECLARE_METATYPE(std::function<double()>)
Q_DECLARE_METATYPE(std::vector<cavc_vertex>)
Q_DECLARE_METATYPE(std::vector<std::vector<cavc_vertex>>)
Q_DECLARE_METATYPE(std::vector<double>)

namespace
{

constexpr double Pi = 3.14159265358979323846;
// The CAM side's scale: millimetres × 10^4.
constexpr double CamScale = 1e4;

using Vertexes = std::vector<cavc_vertex>;

// The static vector is built once and lives to the end of the program, so the reference and
// pointers into it stay valid. The order is counter-clockwise, which makes the area +100 and puts
// a positive offset on the inside.
const Vertexes &square()
{
    static const Vertexes vertexes{{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}};
    return vertexes;
}

// Two squares of 10, 10 apart, joined by a corridor 1 wide; counter-clockwise.
const Vertexes &dumbbellVertexes()
{
    static const Vertexes vertexes{{0, 0, 0},    {10, 0, 0},   {10, 4.5, 0}, {20, 4.5, 0},
                                   {20, 0, 0},   {30, 0, 0},   {30, 10, 0},  {20, 10, 0},
                                   {20, 5.5, 0}, {10, 5.5, 0}, {10, 10, 0},  {0, 10, 0}};
    return vertexes;
}

// Works on its own copy, so the shared vector behind square() keeps its order. The square comes
// back as (0,10), (10,10), (10,0), (0,0), which is clockwise and turns area and winding number
// negative.
Vertexes reversed(Vertexes vertexes)
{
    // Traced backwards; lines only, whose bulges stay 0.
    std::reverse(vertexes.begin(), vertexes.end());
    return vertexes;
}

// The count is read first because cavc_pline_vertex_data is given no buffer size: the vector must
// already have room for every vertex the handle holds.
Vertexes vertexesOf(const cavc_pline *pline)
{
    Vertexes vertexes(cavc_pline_vertex_count(pline));
    cavc_pline_vertex_data(pline, vertexes.data());
    return vertexes;
}

// Seventeen significant digits tell any two different doubles apart, so a failure message shows a
// difference even where sameVertexes fails on the last bit.
QString vertexesText(const Vertexes &vertexes)
{
    QString text;
    for (const cavc_vertex &v : vertexes)
        text += QStringLiteral(" (%1, %2, %3)")
                    .arg(v.x, 0, 'g', 17)
                    .arg(v.y, 0, 'g', 17)
                    .arg(v.bulge, 0, 'g', 17);
    return text;
}

// Exact comparison without a tolerance, for data that must come back as it was given or for two
// runs that must agree bit for bit. Both lists must begin at the same vertex; combine() turns the
// loops before it compares.
bool sameVertexes(const Vertexes &a, const Vertexes &b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i].x != b[i].x || a[i].y != b[i].y || a[i].bulge != b[i].bulge)
            return false;
    return true;
}

// The tolerance applies to the coordinates alone. A bulge is a ratio without a unit, so it has its
// own fixed limit of 1e-12, whatever the scale of the contour. Order and start vertex must agree
// here as well.
bool nearVertexes(const Vertexes &a, const Vertexes &b, double tolerance)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::fabs(a[i].x - b[i].x) > tolerance || std::fabs(a[i].y - b[i].y) > tolerance ||
            std::fabs(a[i].bulge - b[i].bulge) > 1e-12)
            return false;
    return true;
}

// The bulge is left alone on purpose: it is the tangent of a quarter of the arc's sweep, and
// scaling both axes by the same factor changes no angle.
Vertexes scaled(Vertexes vertexes, double factor)
{
    for (cavc_vertex &v : vertexes) {
        v.x *= factor;
        v.y *= factor;
    }
    return vertexes;
}

// A closed counter-clockwise contour of n vertexes on r = 500·(1 + 0.02·sin(waves·θ)) mm about
// (3000, 3000) mm, already × 10^4 (values near 3·10^7): every odd segment a line, the even
// ones arcs of bulge 0.02 and −0.02 in turn (radius about 4 mm, so a kerf of a few mm keeps
// them). With 12 waves the contour is concave between the crests.
Vertexes camContour(int n, int waves)
{
    Vertexes vertexes;
    vertexes.reserve(std::size_t(n));
    // The angle stops one step short of the full turn, so the first vertex is not repeated and the
    // closed flag supplies the last segment. For i = 0 the radius is 500, which gives the point
    // (3500, 3000) mm, stored as 3.5·10^7 and 3·10^7.
    for (int i = 0; i < n; ++i) {
        const double a = 2.0 * Pi * i / n;
        const double r = 500.0 * (1.0 + 0.02 * std::sin(waves * a));
        // The pattern repeats every four segments: arc to the left (0.02), line, arc to the right
        // (−0.02), line. A count divisible by 4, like the 10000 and 6000 used below, lets the
        // pattern meet itself at the closing segment.
        const double bulge = i % 2 == 1 ? 0.0 : (i % 4 == 0 ? 0.02 : -0.02);
        vertexes.push_back(
            {(3000.0 + r * std::cos(a)) * CamScale, (3000.0 + r * std::sin(a)) * CamScale, bulge});
    }
    return vertexes;
}

// What the kerf step reads back of one offset: each loop's vertexes (in millimetres) and its
// length once closed.
struct KerfLoops {
    // Both vectors are filled in the same pass, so index i means the same loop in each.
    std::vector<Vertexes> loops;
    std::vector<double> closedLengths;
};

// The CAM side's road: a handle of the contour (closed flag 1), the offset, every loop read
// back, closed and measured, then divided by 10^4.
KerfLoops kerfOffset(const Vertexes &contour, double kerf)
{
    KerfLoops result;
    cavc_pline *pline = cavc_pline_new(contour.data(), uint32_t(contour.size()), 1);
    cavc_pline_list *list = nullptr;
    cavc_parallel_offset(pline, kerf * CamScale, &list);
    for (uint32_t i = 0; i < cavc_pline_list_count(list); ++i) {
        cavc_pline *loop = cavc_pline_list_get(list, i);
        Vertexes vertexes(cavc_pline_vertex_count(loop));
        // The loops come back open. The flag has to be set before the length is taken, otherwise
        // the closing segment is left out of it: 24 instead of 32 for the square of 10 offset by
        // 1.
        cavc_pline_set_is_closed(loop, 1);
        result.closedLengths.push_back(cavc_get_path_length(loop) / CamScale);
        cavc_pline_vertex_data(loop, vertexes.data());
        result.loops.push_back(scaled(vertexes, 1.0 / CamScale));
    }
    // The list owns its loops, so this also ends the loop pointers taken from it. Everything
    // needed was copied into the result before.
    cavc_pline_list_delete(list);
    cavc_pline_delete(pline);
    return result;
}

// The middle of the segment from a to b with a's bulge: the chord's middle moved by the arc's
// height, to the right of the chord for a counter-clockwise arc.
cavc_point segmentMiddle(const cavc_vertex &a, const cavc_vertex &b)
{
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    // An arc's height is bulge times half its chord. From (0, 0) to (2, 0) with bulge 1 the factor
    // is 0.5 and the middle comes out at (1, −1), the lowest point of the half circle of radius 1.
    // With bulge 0 the chord's own middle is left.
    const double height = a.bulge / 2.0; // of the chord's length
    return {(a.x + b.x) / 2.0 + height * dy, (a.y + b.y) / 2.0 - height * dx};
}

// The direction of travel at the start or the end of the segment from a to b with a's bulge:
// the chord's turned back or on by half the sweep.
double travelAngle(const cavc_vertex &a, const cavc_vertex &b, bool atEnd)
{
    const double chord = std::atan2(b.y - a.y, b.x - a.x);
    // The sweep is four times the arc tangent of the bulge. For the half circle from (0, 0) to (2,
    // 0) the half sweep is π/2: travel starts straight down and ends straight up, with the chord's
    // direction between them.
    const double halfSweep = 2.0 * std::atan(a.bulge);
    return atEnd ? chord + halfSweep : chord - halfSweep;
}

// The closed length of a closed counter-clockwise contour's offset by kerf to its inside, when
// no part of it vanishes: each segment and each join changes by −kerf × its turn, and the turns
// add up to 2π, except that a left corner is trimmed by 2·kerf·tan(turn / 2) rather than
// rounded.
double insideOffsetLength(const Vertexes &contour, double length, double kerf)
{
    double expected = length - 2.0 * Pi * kerf;
    const std::size_t n = contour.size();
    for (std::size_t i = 0; i < n; ++i) {
        // The index type is unsigned, so n is added before 1 is taken away; for i = 0 this reaches
        // the last vertex, whose segment is the closing one.
        const cavc_vertex &previous = contour[(i + n - 1) % n];
        const double in = travelAngle(previous, contour[i], true);
        const double out = travelAngle(contour[i], contour[(i + 1) % n], false);
        // The difference of two directions can be off by a full turn. Arriving at 170° and leaving
        // at −170° gives −340°, which remainder brings back to the left turn of 20° that it is.
        const double turn = std::remainder(out - in, 2.0 * Pi);
        // A right turn needs no correction: there the inside offset goes round the corner on an
        // arc of the kerf's radius, and the growth of kerf × turn is already counted in the 2π
        // total.
        if (turn > 0.0)
            expected -= 2.0 * kerf * std::tan(turn / 2.0) - kerf * turn;
    }
    return expected;
}

// These numbers cross a process boundary as text: catchingFunctionsEnd writes one on the command
// line and zelTestChildMain reads it back and switches on it.
constexpr int ChildSetCapacity = 0;
constexpr int ChildNew = 1;
constexpr int ChildSetVertexData = 2;
constexpr int ChildAddVertex = 3;
constexpr int ChildCombine = 4;

// The counter-clockwise square of side size at (x, y).
Vertexes squareAt(double x, double y, double size)
{
    return {{x, y, 0}, {x + size, y, 0}, {x + size, y + size, 0}, {x, y + size, 0}};
}

// The combination of two closed polylines through the handles: each list's loops (closed flag,
// vertexes, area) read back, both lists freed.
struct CombineLoops {
    // The three outline vectors run in step by index, and so do the two for the holes. The closed
    // flag is kept for the outlines alone.
    std::vector<int> outlineClosed;
    std::vector<Vertexes> outlines;
    std::vector<double> outlineAreas;
    std::vector<Vertexes> holes;
    std::vector<double> holeAreas;
};

// The mode is handed on as it is; in combine_data 0 is union, 1 a without b, 2 intersection and 3
// exclusive or. Both inputs are made closed, so the open case has to be built by hand, as
// combineRefusals does.
CombineLoops combineThroughHandles(const Vertexes &a, const Vertexes &b, int mode)
{
    CombineLoops loops;
    cavc_pline *plineA = cavc_pline_new(a.data(), uint32_t(a.size()), 1);
    cavc_pline *plineB = cavc_pline_new(b.data(), uint32_t(b.size()), 1);
    cavc_pline_list *outlines = nullptr;
    cavc_pline_list *holes = nullptr;
    // Both outputs are new lists that belong to the caller, and they are freed below even when
    // they are empty, as the list of holes often is.
    cavc_combine_plines(plineA, plineB, mode, &outlines, &holes);
    for (uint32_t i = 0; i < cavc_pline_list_count(outlines); ++i) {
        const cavc_pline *loop = cavc_pline_list_get(outlines, i);
        loops.outlineClosed.push_back(cavc_pline_is_closed(loop));
        loops.outlines.push_back(vertexesOf(loop));
        loops.outlineAreas.push_back(cavc_get_area(loop));
    }
    for (uint32_t i = 0; i < cavc_pline_list_count(holes); ++i) {
        const cavc_pline *loop = cavc_pline_list_get(holes, i);
        loops.holes.push_back(vertexesOf(loop));
        loops.holeAreas.push_back(cavc_get_area(loop));
    }
    cavc_pline_list_delete(outlines);
    cavc_pline_list_delete(holes);
    cavc_pline_delete(plineA);
    cavc_pline_delete(plineB);
    return loops;
}

} // namespace

// Child mode: "--ccontours-child <case>" makes one catching function meet an allocation failure;
// it returns only when the function let the program go on.
int zelTestChildMain(int argc, char **argv)
{
    // The result −1 says that the arguments are not meant for child mode. It differs from both
    // other results: 2 for an unknown case and 0 when the function under test returned.
    if (argc < 3 || std::strcmp(argv[1], "--ccontours-child") != 0)
        return -1;
    const int child = std::atoi(argv[2]);
    // Made before any failure is armed, so that the allocation which fails belongs to the function
    // under test and not to its preparation.
    cavc_pline *pline = cavc_pline_new(nullptr, 0, 1);
    const cavc_vertex vertex{1, 2, 0};
    switch (child) {
    // The one case without an armed failure: the request itself is too large, as 4294967295
    // vertexes of three doubles take 24 bytes each.
    case ChildSetCapacity:
        // About 96 GB: more than the machine gives.
        cavc_pline_set_capacity(pline, 4294967295u);
        break;
    // Creating the handle is what is tested here, so the failure is armed in front of a second
    // cavc_pline_new. The delete around it runs only if that call returns.
    case ChildNew:
        failAllocationOfThisThread(1);
        cavc_pline_delete(cavc_pline_new(&vertex, 1, 1));
        break;
    case ChildSetVertexData:
        failAllocationOfThisThread(1);
        cavc_pline_set_vertex_data(pline, &vertex, 1);
        break;
    case ChildAddVertex:
        failAllocationOfThisThread(1);
        cavc_pline_add_vertex(pline, vertex);
        break;
    // Vertexes and the second handle are prepared before the failure is armed, as their
    // allocations would otherwise use up the count. The 12 depends on the order in which the
    // engine allocates, so a change there can move the point of failure to another stage or past
    // the end of the call.
    case ChildCombine: {
        const Vertexes a = squareAt(0, 0, 2);
        const Vertexes b = squareAt(1, 1, 2);
        cavc_pline_set_vertex_data(pline, a.data(), 4);
        cavc_pline *other = cavc_pline_new(b.data(), 4, 1);
        cavc_pline_list *outlines = nullptr;
        cavc_pline_list *holes = nullptr;
        // Within the slicing, past the spatial index and the crossings.
        failAllocationOfThisThread(12);
        cavc_combine_plines(pline, other, 0, &outlines, &holes);
        // Disarmed before the clean-up, so that nothing done from here on can meet the failure in
        // place of the call under test.
        failAllocationOfThisThread(0);
        cavc_pline_list_delete(outlines);
        cavc_pline_list_delete(holes);
        cavc_pline_delete(other);
        break;
    }
    default:
        return 2;
    }
    // Reached only when the function under test came back. The result 0 that follows is what the
    // parent process counts as a failed test.
    failAllocationOfThisThread(0);
    cavc_pline_delete(pline);
    return 0;
}

// A slot X with a partner X_data runs once for each row the partner adds. The slots make their own
// handles and share nothing but constant vertexes, so they can run alone or in any order.
class TstCContours : public QObject
{
    Q_OBJECT

private slots:
    void newPolyline()
    {
        // Null data with a count of 10 reserves room and adds no vertex, hence capacity 10 and
        // vertex count 0. The flag 2 reads back as 1, as −7 does further down: a value other than
        // 0 counts as closed and is stored as 1.
        cavc_pline *empty = cavc_pline_new(nullptr, 10, 2);
        QCOMPARE(cavc_pline_capacity(empty), 10u);
        QCOMPARE(cavc_pline_vertex_count(empty), 0u);
        QCOMPARE(cavc_pline_is_closed(empty), 1);
        cavc_pline_set_is_closed(empty, 0);
        QCOMPARE(cavc_pline_is_closed(empty), 0);
        cavc_pline_set_is_closed(empty, -7);
        QCOMPARE(cavc_pline_is_closed(empty), 1);
        cavc_pline_delete(empty);

        Vertexes caller{{1, 2, 0.5}, {3, 4, -1}, {5, 6, 0}};
        cavc_pline *copy = cavc_pline_new(caller.data(), 3, 0);
        // The caller's array is changed after the handle was made. The old values must still come
        // back, which shows that the handle holds a copy and that the caller may free or reuse the
        // array at once.
        caller[0] = {9, 9, 9};
        caller[2].bulge = 0.25;
        QCOMPARE(cavc_pline_capacity(copy), 3u);
        QCOMPARE(cavc_pline_is_closed(copy), 0);
        const Vertexes held = vertexesOf(copy);
        QVERIFY2(sameVertexes(held, {{1, 2, 0.5}, {3, 4, -1}, {5, 6, 0}}),
                 qPrintable(vertexesText(held)));
        cavc_pline_delete(copy);

        // The two that accept null.
        cavc_pline_delete(nullptr);
        cavc_pline_list_delete(nullptr);
    }

    void removeRange_data()
    {
        QTest::addColumn<uint32_t>("start");
        QTest::addColumn<uint32_t>("count");
        QTest::addColumn<Vertexes>("left");
        QTest::newRow("none") << 2u << 0u << square();
        // A start equal to the vertex count is still a valid range as long as it removes nothing.
        // The ranges that pass the end are in refusals().
        QTest::newRow("none at the end") << 4u << 0u << square();
        QTest::newRow("all") << 0u << 4u << Vertexes{};
        QTest::newRow("inner") << 1u << 2u << Vertexes{{0, 0, 0}, {0, 10, 0}};
        QTest::newRow("last") << 3u << 1u << Vertexes{{0, 0, 0}, {10, 0, 0}, {10, 10, 0}};
        QTest::newRow("first") << 0u << 1u << Vertexes{{10, 0, 0}, {10, 10, 0}, {0, 10, 0}};
    }

    void removeRange()
    {
        QFETCH(uint32_t, start);
        QFETCH(uint32_t, count);
        QFETCH(Vertexes, left);
        cavc_pline *pline = cavc_pline_new(square().data(), 4, 1);
        cavc_pline_remove_range(pline, start, count);
        const Vertexes now = vertexesOf(pline);
        QVERIFY2(sameVertexes(now, left), qPrintable(vertexesText(now)));
        // Removing vertexes gives no room back: the capacity stays 4 even in the row that removes
        // them all.
        QCOMPARE(cavc_pline_capacity(pline), 4u);
        cavc_pline_delete(pline);
    }

    // Room is only ever added: clearing, replacing and a smaller capacity keep it.
    void roomAndChanges()
    {
        cavc_pline *pline = cavc_pline_new(square().data(), 4, 1);
        cavc_pline_set_capacity(pline, 2);
        QCOMPARE(cavc_pline_capacity(pline), 4u);
        QCOMPARE(cavc_pline_vertex_count(pline), 4u);
        cavc_pline_set_capacity(pline, 40);
        // Growing gives exactly the 40 asked for and moves the vertexes over unchanged, while the
        // request for 2 before it had no effect on either number.
        QCOMPARE(cavc_pline_capacity(pline), 40u);
        QVERIFY(sameVertexes(vertexesOf(pline), square()));

        cavc_pline_clear(pline);
        QCOMPARE(cavc_pline_vertex_count(pline), 0u);
        QCOMPARE(cavc_pline_capacity(pline), 40u);
        // Clearing takes away the vertexes but not the closed flag, so a handle that is filled
        // again keeps the kind it had.
        QCOMPARE(cavc_pline_is_closed(pline), 1);

        const Vertexes two{{1, 1, 0.5}, {2, 2, 0}};
        cavc_pline_add_vertex(pline, {7, 8, -0.5});
        // The vertex added just before must be gone afterwards: setting data replaces what is held
        // and does not append to it.
        cavc_pline_set_vertex_data(pline, two.data(), 2);
        QVERIFY(sameVertexes(vertexesOf(pline), two));
        cavc_pline_add_vertex(pline, {3, 3, 1});
        QVERIFY(sameVertexes(vertexesOf(pline), {{1, 1, 0.5}, {2, 2, 0}, {3, 3, 1}}));
        QCOMPARE(cavc_pline_capacity(pline), 40u);
        // Null is accepted together with a count of 0, and the handle is then empty, as after
        // clearing.
        cavc_pline_set_vertex_data(pline, nullptr, 0);
        QCOMPARE(cavc_pline_vertex_count(pline), 0u);
        cavc_pline_delete(pline);
    }

    void offsetOfOneVertex()
    {
        const cavc_vertex one{5, 5, 0};
        cavc_pline *pline = cavc_pline_new(&one, 1, 1);
        cavc_pline_list *list = nullptr;
        cavc_parallel_offset(pline, 1.0, &list);
        // An offset that leaves nothing still stores a list, just an empty one, which the caller
        // must free like any other.
        QVERIFY(list != nullptr);
        QCOMPARE(cavc_pline_list_count(list), 0u);
        cavc_pline_list_delete(list);
        cavc_pline_delete(pline);
    }

    // The loop comes back open: closed flag 0, area 0 and the length of three sides.
    void offsetOfSquare()
    {
        cavc_pline *pline = cavc_pline_new(square().data(), 4, 1);
        cavc_pline_list *list = nullptr;
        cavc_parallel_offset(pline, 1.0, &list);
        QCOMPARE(cavc_pline_list_count(list), 1u);
        const cavc_pline *loop = cavc_pline_list_get(list, 0);
        const Vertexes vertexes = vertexesOf(loop);
        QVERIFY2(nearVertexes(vertexes, {{1, 1, 0}, {9, 1, 0}, {9, 9, 0}, {1, 9, 0}}, 1e-12),
                 qPrintable(vertexesText(vertexes)));
        QCOMPARE(cavc_pline_is_closed(loop), 0);
        QCOMPARE(cavc_get_area(loop), 0.0);
        // Three sides of 8, as the fourth is the closing one. A caller who wants the full 32 sets
        // the closed flag first, as kerfOffset does.
        ZEL_COMPARE_NEAR(cavc_get_path_length(loop), 24.0);
        // The input is not changed.
        QVERIFY(sameVertexes(vertexesOf(pline), square()));
        cavc_pline_list_delete(list);
        cavc_pline_delete(pline);
    }

    void area_data()
    {
        QTest::addColumn<Vertexes>("vertexes");
        QTest::addColumn<int>("closed");
        QTest::addColumn<double>("area");
        QTest::addColumn<double>("length");
        QTest::newRow("counter-clockwise") << square() << 1 << 100.0 << 40.0;
        // The direction sets the sign of the area but not of the length, so the same square gives
        // −100 and still 40.
        QTest::newRow("clockwise") << reversed(square()) << 1 << -100.0 << 40.0;
        // An open polyline has area 0 by rule, although its vertexes go round a square, and its
        // length stops at the last vertex: 30 instead of 40.
        QTest::newRow("open") << square() << 0 << 0.0 << 30.0;
        // Two half circles of radius 1: a circle.
        QTest::newRow("circle") << Vertexes{{0, 0, 1}, {2, 0, 1}} << 1 << Pi << 2 * Pi;
        QTest::newRow("half circle") << Vertexes{{0, 0, 1}, {2, 0, 1}} << 0 << 0.0 << Pi;
    }

    void area()
    {
        QFETCH(Vertexes, vertexes);
        QFETCH(int, closed);
        QFETCH(double, area);
        QFETCH(double, length);
        cavc_pline *pline = cavc_pline_new(vertexes.data(), uint32_t(vertexes.size()), closed);
        ZEL_COMPARE_NEAR(cavc_get_area(pline), area);
        ZEL_COMPARE_NEAR(cavc_get_path_length(pline), length);
        cavc_pline_delete(pline);
    }

    // Two squares 10 apart joined by a corridor 1 wide: offset by 1, the corridor closes and
    // two loops remain, each a square of 8 whose side at the corridor goes round the corridor's
    // two corners on arcs of radius 1, which meet 0.866 short of them: 7 vertexes.
    void releaseFromList()
    {
        const Vertexes &dumbbell = dumbbellVertexes();
        cavc_pline *pline = cavc_pline_new(dumbbell.data(), uint32_t(dumbbell.size()), 1);
        cavc_pline_list *list = nullptr;
        cavc_parallel_offset(pline, 1.0, &list);
        // The input goes before its offset is read, so the loops in the list must not lean on the
        // handle they were made from.
        cavc_pline_delete(pline);
        QCOMPARE(cavc_pline_list_count(list), 2u);
        cavc_pline *first = cavc_pline_list_get(list, 0);
        cavc_pline *second = cavc_pline_list_get(list, 1);
        const Vertexes firstVertexes = vertexesOf(first);
        QCOMPARE(firstVertexes.size(), std::size_t(7));

        // Releasing hands back the same pointer that was in the list, without a copy, and closes
        // the gap: the second loop moves down to index 0. From here on the caller has to delete
        // the released loop, since deleting the list no longer reaches it.
        cavc_pline *released = cavc_pline_list_release(list, 0);
        QCOMPARE(released, first);
        QCOMPARE(cavc_pline_list_count(list), 1u);
        QCOMPARE(cavc_pline_list_get(list, 0), second);
        cavc_pline_list_delete(list);
        // Still the caller's after the list is gone.
        QVERIFY(sameVertexes(vertexesOf(released), firstVertexes));
        cavc_pline_delete(released);
    }

    void extents_data()
    {
        QTest::addColumn<int>("closed");
        QTest::addColumn<double>("maxY");
        QTest::newRow("circle") << 1 << 1.0;
        // With bulge 1 from (0, 0) to (2, 0) the arc runs below the chord through (1, −1). Without
        // the closing half circle nothing lies above the chord, so the highest y is 0 instead of
        // 1.
        QTest::newRow("lower half") << 0 << 0.0;
    }

    void extents()
    {
        QFETCH(int, closed);
        QFETCH(double, maxY);
        const Vertexes circle{{0, 0, 1}, {2, 0, 1}};
        cavc_pline *pline = cavc_pline_new(circle.data(), 2, closed);
        // The outputs are least x, least y, greatest x and greatest y. None of the expected values
        // is 7, so an output that was not written shows up.
        double box[4] = {7, 7, 7, 7};
        cavc_get_extents(pline, &box[0], &box[1], &box[2], &box[3]);
        ZEL_COMPARE_NEAR(box[0], 0.0);
        ZEL_COMPARE_NEAR(box[1], -1.0);
        ZEL_COMPARE_NEAR(box[2], 2.0);
        ZEL_COMPARE_NEAR(box[3], maxY);
        cavc_pline_delete(pline);
    }

    void closestPoint_data()
    {
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("y");
        QTest::addColumn<uint32_t>("index");
        QTest::addColumn<double>("closestX");
        QTest::addColumn<double>("closestY");
        QTest::addColumn<double>("distance");
        QTest::newRow("below") << 5.0 << -3.0 << 0u << 5.0 << 0.0 << 3.0;
        // The index is that of the vertex where the nearest segment starts. The side x = 0 runs
        // from vertex 3 back to vertex 0 and exists only because the polyline is closed, so it
        // answers with 3.
        QTest::newRow("left, on the closing side") << -2.0 << 4.0 << 3u << 0.0 << 4.0 << 2.0;
        QTest::newRow("inside") << 8.0 << 5.0 << 1u << 10.0 << 5.0 << 2.0;
    }

    void closestPoint()
    {
        QFETCH(double, x);
        QFETCH(double, y);
        QFETCH(uint32_t, index);
        QFETCH(double, closestX);
        QFETCH(double, closestY);
        QFETCH(double, distance);
        cavc_pline *pline = cavc_pline_new(square().data(), 4, 1);
        // Start values that no row expects, so that a call which writes nothing cannot pass.
        uint32_t foundIndex = 99;
        cavc_point found{-1, -1};
        double foundDistance = -1;
        cavc_get_closest_point(pline, {x, y}, &foundIndex, &found, &foundDistance);
        QCOMPARE(foundIndex, index);
        ZEL_COMPARE_NEAR(found.x, closestX);
        ZEL_COMPARE_NEAR(found.y, closestY);
        ZEL_COMPARE_NEAR(foundDistance, distance);
        cavc_pline_delete(pline);
    }

    void windingNumber_data()
    {
        QTest::addColumn<Vertexes>("vertexes");
        QTest::addColumn<int>("closed");
        QTest::addColumn<double>("x");
        QTest::addColumn<int>("winding");
        QTest::newRow("inside") << square() << 1 << 5.0 << 1;
        QTest::newRow("outside") << square() << 1 << 15.0 << 0;
        // Inside a clockwise contour the number is −1, so a test for "inside" must compare with 0
        // and not with 1. For an open polyline it is 0 on either side.
        QTest::newRow("inside, clockwise") << reversed(square()) << 1 << 5.0 << -1;
        QTest::newRow("inside, open") << square() << 0 << 5.0 << 0;
        QTest::newRow("outside, open") << square() << 0 << 15.0 << 0;
    }

    void windingNumber()
    {
        QFETCH(Vertexes, vertexes);
        QFETCH(int, closed);
        QFETCH(double, x);
        QFETCH(int, winding);
        cavc_pline *pline = cavc_pline_new(vertexes.data(), uint32_t(vertexes.size()), closed);
        // All rows share y = 5, halfway up the square, and x alone decides between inside and
        // outside.
        QCOMPARE(cavc_get_winding_number(pline, {x, 5.0}), winding);
        cavc_pline_delete(pline);
    }

    // The kerf step's road at the CAM side's scale: one loop, every vertex and every segment's
    // middle at the kerf from the contour and inside it, and the loop whole: its closed length
    // as the turns give it (to 0.02 mm: the trims of the 10,000 corners between a line and an
    // arc are taken as between lines, about 1e-6 mm off each; a segment is 0.3 mm).
    void camRoad()
    {
        const double kerf = 1.5;
        const Vertexes contour = camContour(10000, 12);
        const KerfLoops result = kerfOffset(contour, kerf);
        QCOMPARE(result.loops.size(), std::size_t(1));
        const Vertexes &loop = result.loops[0];
        // Offsetting may drop or merge a few vertexes, so the exact count is left free. The limit
        // of 9000 makes sure that the loop follows the contour in detail and that the samples
        // below come from nearly 400 places or more.
        QVERIFY2(loop.size() > 9000, qPrintable(QString::number(loop.size())));

        cavc_pline *outline = cavc_pline_new(contour.data(), uint32_t(contour.size()), 1);
        const double length = cavc_get_path_length(outline) / CamScale;
        const double expectedLength =
            insideOffsetLength(scaled(contour, 1.0 / CamScale), length, kerf);
        // The tolerance is passed as a share of the expected value, hence 0.02 mm divided by the
        // length.
        ZEL_COMPARE_NEAR_TOL(result.closedLengths[0], expectedLength, 0.02 / expectedLength);
        double worst = 0.0;
        // Querying all vertexes would be slow work for little gain, so every 23rd is taken. As 23
        // is not a multiple of 4, the samples step through the positions of the four-segment
        // pattern instead of meeting the same kind each time.
        for (std::size_t i = 0; i < loop.size(); i += 23) {
            const cavc_vertex &v = loop[i];
            // The modulus gives the last vertex its closing segment. Middles are checked besides
            // vertexes because an arc with a wrong bulge would still have its ends at the right
            // distance.
            const cavc_point middle = segmentMiddle(v, loop[(i + 1) % loop.size()]);
            for (const cavc_point p : {cavc_point{v.x, v.y}, middle}) {
                // The loop was read back in millimetres, but the outline is held at the CAM scale,
                // so the point goes back up for the query and the distance comes down again
                // afterwards.
                const cavc_point scaledPoint{p.x * CamScale, p.y * CamScale};
                uint32_t index = 0;
                cavc_point closest{0, 0};
                double distance = 0;
                cavc_get_closest_point(outline, scaledPoint, &index, &closest, &distance);
                worst = std::max(worst, std::fabs(distance / CamScale - kerf));
                QCOMPARE(cavc_get_winding_number(outline, scaledPoint), 1);
            }
        }
        // The limit is in millimetres; at the CAM scale it is 0.01 of a unit on coordinates near
        // 3·10^7.
        QVERIFY2(worst < 1e-6, qPrintable(QString::number(worst, 'g', 6)));
        cavc_pline_delete(outline);
    }

    // Each thread with its own handles: the same loops as one after the other.
    void twoThreads()
    {
        const Vertexes first = camContour(10000, 12);
        const Vertexes second = camContour(6000, 7);
        // The reference results are made before any thread starts. Contours, kerfs and vertex
        // counts differ between the two, so a mix-up of state between the threads would show in
        // the results.
        const KerfLoops alone1 = kerfOffset(first, 1.5);
        const KerfLoops alone2 = kerfOffset(second, 0.75);
        KerfLoops together1;
        KerfLoops together2;
        std::thread a([&] { together1 = kerfOffset(first, 1.5); });
        std::thread b([&] { together2 = kerfOffset(second, 0.75); });
        // Both threads are joined before a result is read. Each writes its own object and reads a
        // contour that nobody changes, so no lock is needed, and the test macros stay on the main
        // thread.
        a.join();
        b.join();
        QCOMPARE(alone1.loops.size(), std::size_t(1));
        QCOMPARE(alone2.loops.size(), std::size_t(1));
        QCOMPARE(together1.loops.size(), alone1.loops.size());
        QCOMPARE(together2.loops.size(), alone2.loops.size());
        QVERIFY(sameVertexes(together1.loops[0], alone1.loops[0]));
        QVERIFY(sameVertexes(together2.loops[0], alone2.loops[0]));
        QCOMPARE(together1.closedLengths, alone1.closedLengths);
        QCOMPARE(together2.closedLengths, alone2.closedLengths);
    }

    // What the kerf step measures: the loop read open lacks its closing segment, so a hole that
    // is cut (closed length at least 4 kerfs) can read shorter than that.
    void kerfStepLengths_data()
    {
        QTest::addColumn<Vertexes>("contour");
        QTest::addColumn<double>("openLength");
        QTest::addColumn<double>("closedLength");
        // Offset by 1, the circle of diameter 3 keeps radius 0.5 and a closed length of π, below 4
        // both open and closed. The other two rows are the telling ones: diameter 3.5 gives 4.71
        // closed but 2.36 open, and the square of 3.2 gives 4.8 closed but 3.6 open.
        QTest::newRow("circle 3") << Vertexes{{0, 0, 1}, {3, 0, 1}} << 0.5 * Pi << Pi;
        QTest::newRow("circle 3.5") << Vertexes{{0, 0, 1}, {3.5, 0, 1}} << 0.75 * Pi << 1.5 * Pi;
        QTest::newRow("square 3.2")
            << Vertexes{{0, 0, 0}, {3.2, 0, 0}, {3.2, 3.2, 0}, {0, 3.2, 0}} << 3.6 << 4.8;
    }

    void kerfStepLengths()
    {
        QFETCH(Vertexes, contour);
        QFETCH(double, openLength);
        QFETCH(double, closedLength);
        const Vertexes camVertexes = scaled(contour, CamScale);
        cavc_pline *pline = cavc_pline_new(camVertexes.data(), uint32_t(camVertexes.size()), 1);
        cavc_pline_list *list = nullptr;
        // The kerf is 1 mm here, which is CamScale itself in the units of the contour. The 4 kerfs
        // of the comparison below are therefore 4 * CamScale.
        cavc_parallel_offset(pline, CamScale, &list);
        QCOMPARE(cavc_pline_list_count(list), 1u);
        cavc_pline *loop = cavc_pline_list_get(list, 0);
        QCOMPARE(cavc_pline_is_closed(loop), 0);
        QCOMPARE(cavc_get_area(loop), 0.0);
        ZEL_COMPARE_NEAR(cavc_get_path_length(loop) / CamScale, openLength);
        QVERIFY(cavc_get_path_length(loop) < 4 * CamScale);
        // Setting the flag on the loop inside the list is enough to change length and area; the
        // vertexes are not touched and no new offset is needed.
        cavc_pline_set_is_closed(loop, 1);
        ZEL_COMPARE_NEAR(cavc_get_path_length(loop) / CamScale, closedLength);
        QVERIFY(cavc_get_area(loop) > 0.0);
        cavc_pline_list_delete(list);
        cavc_pline_delete(pline);
    }

    // A call against its preconditions writes one warning naming the function and the bad
    // value, and changes nothing.
    void refusals()
    {
        // The messages start with file and line, so the pattern accepts any line number and is
        // anchored at both ends around the rest. ignoreMessage must come before the call it is
        // meant for, and QtTest fails the slot if the message does not appear.
        const QString place = QStringLiteral("^ccontours\\.cpp:\\d+: ");
        cavc_pline *pline = cavc_pline_new(square().data(), 4, 1);
        cavc_pline_list *list = nullptr;
        const Vertexes &dumbbell = dumbbellVertexes();
        cavc_pline_set_vertex_data(pline, dumbbell.data(), uint32_t(dumbbell.size()));
        cavc_parallel_offset(pline, 1.0, &list);
        QCOMPARE(cavc_pline_list_count(list), 2u);

        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(place + "cavc_pline_list_get: index 5 is not "
                                                        "below the count 2$"));
        QCOMPARE(cavc_pline_list_get(list, 5), nullptr);
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(place + "cavc_pline_list_release: index 2 is "
                                                        "not below the count 2$"));
        // Index 2 is the first one past the end of two loops. The refused release must return null
        // and leave both loops in the list.
        QCOMPARE(cavc_pline_list_release(list, 2), nullptr);
        QCOMPARE(cavc_pline_list_count(list), 2u);

        cavc_pline_set_vertex_data(pline, square().data(), 4);
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(place + "cavc_pline_remove_range: the range of "
                                                        "2 from 3 passes the vertex count 4$"));
        // One past the end: vertex 3 exists, but 3 + 2 is 5 and only 4 are held. Nothing is
        // removed, not even the part that lies within the range.
        cavc_pline_remove_range(pline, 3, 2);
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(place + "cavc_pline_remove_range: the range of "
                                                        "4294967295 from 1 passes the vertex "
                                                        "count 4$"));
        // In 32 bits 1 + 4294967295 wraps round to 0, so a check that adds start and count would
        // let this through. The range must be refused by a comparison that cannot overflow.
        cavc_pline_remove_range(pline, 1, 4294967295u);
        QVERIFY(sameVertexes(vertexesOf(pline), square()));

        cavc_pline *empty = cavc_pline_new(nullptr, 0, 1);
        uint32_t index = 77;
        cavc_point closest{-3, -4};
        double distance = -5;
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(place + "cavc_get_closest_point: the vertex "
                                                        "count is 0$"));
        // All three outputs keep their start values, so after a refusal a caller sees its old
        // values and not zeros.
        cavc_get_closest_point(empty, {1, 1}, &index, &closest, &distance);
        QCOMPARE(index, 77u);
        QCOMPARE(closest.x, -3.0);
        QCOMPARE(closest.y, -4.0);
        QCOMPARE(distance, -5.0);
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(place + "cavc_get_closest_point: distance is "
                                                        "null$"));
        cavc_get_closest_point(pline, {1, 1}, &index, &closest, nullptr);
        QCOMPARE(index, 77u);

        // A second pointer to the same list, so that the call can overwrite it while list stays
        // valid for the delete below. For a null pline the output is set to null rather than left
        // alone.
        cavc_pline_list *untouched = list;
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(place + "cavc_parallel_offset: pline is null$"));
        cavc_parallel_offset(nullptr, 1.0, &untouched);
        QCOMPARE(untouched, nullptr);

        cavc_pline_delete(empty);
        cavc_pline_list_delete(list);
        cavc_pline_delete(pline);
    }

    void nullHandle_data()
    {
        QTest::addColumn<QString>("function");
        QTest::addColumn<QString>("handle");
        // The calls differ in signature and result, so they are wrapped as functions returning
        // double. Those without a result return 0, which lets nullHandle compare every row with
        // 0.0. The explicit std::function matches the column's type, which a bare lambda would
        // not.
        QTest::addColumn<std::function<double()>>("call");
        QTest::newRow("capacity") << "cavc_pline_capacity"
                                  << "pline" << std::function<double()>([] {
                                         return cavc_pline_capacity(nullptr);
                                     });
        QTest::newRow("vertex count")
            << "cavc_pline_vertex_count"
            << "pline" << std::function<double()>([] { return cavc_pline_vertex_count(nullptr); });
        QTest::newRow("is closed")
            << "cavc_pline_is_closed"
            << "pline" << std::function<double()>([] { return cavc_pline_is_closed(nullptr); });
        QTest::newRow("list count")
            << "cavc_pline_list_count"
            << "pline_list"
            << std::function<double()>([] { return cavc_pline_list_count(nullptr); });
        QTest::newRow("list get") << "cavc_pline_list_get"
                                  << "pline_list" << std::function<double()>([] {
                                         return cavc_pline_list_get(nullptr, 0) ? 1 : 0;
                                     });
        QTest::newRow("path length")
            << "cavc_get_path_length"
            << "pline" << std::function<double()>([] { return cavc_get_path_length(nullptr); });
        QTest::newRow("area") << "cavc_get_area"
                              << "pline"
                              << std::function<double()>([] { return cavc_get_area(nullptr); });
        QTest::newRow("winding number") << "cavc_get_winding_number"
                                        << "pline" << std::function<double()>([] {
                                               return cavc_get_winding_number(nullptr, {0, 0});
                                           });
        QTest::newRow("set closed") << "cavc_pline_set_is_closed"
                                    << "pline" << std::function<double()>([] {
                                           cavc_pline_set_is_closed(nullptr, 1);
                                           return 0;
                                       });
        QTest::newRow("add vertex") << "cavc_pline_add_vertex"
                                    << "pline" << std::function<double()>([] {
                                           cavc_pline_add_vertex(nullptr, {1, 2, 0});
                                           return 0;
                                       });
        // From this row on the handle is valid and an output pointer is the null one, so the
        // expected message names that parameter instead of the handle.
        QTest::newRow("vertex data out") << "cavc_pline_vertex_data"
                                         << "vertex_data" << std::function<double()>([] {
                                                cavc_pline *p = cavc_pline_new(&square()[0], 1, 1);
                                                cavc_pline_vertex_data(p, nullptr);
                                                cavc_pline_delete(p);
                                                return 0;
                                            });
        QTest::newRow("extents out") << "cavc_get_extents"
                                     << "max_y" << std::function<double()>([] {
                                            cavc_pline *p = cavc_pline_new(&square()[0], 1, 1);
                                            double box[3] = {0, 0, 0};
                                            cavc_get_extents(p, &box[0], &box[1], &box[2], nullptr);
                                            cavc_pline_delete(p);
                                            return box[0] + box[1] + box[2];
                                        });
    }

    void nullHandleCombine_data()
    {
        QTest::addColumn<QString>("handle");
        QTest::addColumn<bool>("nullA");
        QTest::addColumn<bool>("nullB");
        QTest::addColumn<bool>("nullOutlines");
        QTest::addColumn<bool>("nullHoles");
        QTest::newRow("pline_a") << "pline_a" << true << false << false << false;
        QTest::newRow("pline_b") << "pline_b" << false << true << false << false;
        QTest::newRow("outlines") << "outlines" << false << false << true << false;
        QTest::newRow("holes") << "holes" << false << false << false << true;
    }

    // A null handle stores null lists, as cavc_parallel_offset does; a null output leaves the
    // other one as it was.
    void nullHandleCombine()
    {
        QFETCH(QString, handle);
        QFETCH(bool, nullA);
        QFETCH(bool, nullB);
        QFETCH(bool, nullOutlines);
        QFETCH(bool, nullHoles);
        cavc_pline *pline = cavc_pline_new(square().data(), 4, 1);
        // A marker that is neither null nor a real list. It is compared and never read, and it
        // tells "left as it was" apart from "set to null".
        cavc_pline_list *const given = reinterpret_cast<cavc_pline_list *>(&pline);
        cavc_pline_list *outlines = given;
        cavc_pline_list *holes = given;
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(QStringLiteral("^ccontours\\.cpp:\\d+: "
                                                               "cavc_combine_plines: %1 is null$")
                                                    .arg(handle)));
        cavc_combine_plines(nullA ? nullptr : pline, nullB ? nullptr : pline, 0,
                            nullOutlines ? nullptr : &outlines, nullHoles ? nullptr : &holes);
        const bool output = nullOutlines || nullHoles;
        // With a null handle both outputs are written and become null. With a null output the
        // function must stop before writing the other, so the marker is still there.
        QCOMPARE(outlines, output ? given : nullptr);
        QCOMPARE(holes, output ? given : nullptr);
        cavc_pline_delete(pline);
    }

    void nullHandle()
    {
        QFETCH(QString, function);
        QFETCH(QString, handle);
        QFETCH(std::function<double()>, call);
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(QStringLiteral("^ccontours\\.cpp:\\d+: %1: %2 is "
                                                               "null$")
                                                    .arg(function, handle)));
        QCOMPARE(call(), 0.0);
    }

    // The combination through the handles: two new lists of closed loops, read back as the
    // engine gives them (up to each loop's start vertex), their areas worked by hand.
    void combine_data()
    {
        QTest::addColumn<Vertexes>("a");
        QTest::addColumn<Vertexes>("b");
        QTest::addColumn<int>("mode");
        QTest::addColumn<std::vector<Vertexes>>("outlines");
        QTest::addColumn<std::vector<double>>("outlineAreas");
        QTest::addColumn<std::vector<double>>("holeAreas");
        const Vertexes a = squareAt(0, 0, 2);
        const Vertexes b = squareAt(1, 1, 2);
        const Vertexes lower{{0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {1, 1, 0}, {1, 2, 0}, {0, 2, 0}};
        const Vertexes upper{{2, 1, 0}, {2, 2, 0}, {1, 2, 0}, {1, 3, 0}, {3, 3, 0}, {3, 1, 0}};
        const Vertexes both{{0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {3, 1, 0},
                            {3, 3, 0}, {1, 3, 0}, {1, 2, 0}, {0, 2, 0}};
        // The squares of area 4 overlap in a square of 1, which gives the areas by hand: 4 + 4 − 1
        // = 7 for the union, 4 − 1 = 3 for the difference and 1 for the intersection.
        QTest::newRow("union") << a << b << 0 << std::vector<Vertexes>{both}
                               << std::vector<double>{7} << std::vector<double>{};
        QTest::newRow("subtract") << a << b << 1 << std::vector<Vertexes>{lower}
                                  << std::vector<double>{3} << std::vector<double>{};
        QTest::newRow("intersect") << a << b << 2 << std::vector<Vertexes>{squareAt(1, 1, 1)}
                                   << std::vector<double>{1} << std::vector<double>{};
        // The second loop is the rest of b and comes back clockwise, so its area is −3. The sign
        // is part of what is tested, and the order of the two loops as well.
        QTest::newRow("xor") << a << b << 3 << std::vector<Vertexes>{lower, upper}
                             << std::vector<double>{3, -3} << std::vector<double>{};
        // A square of 10 about one of 2: the hole runs the way the small square runs.
        QTest::newRow("hole") << square() << squareAt(4, 4, 2) << 1
                              << std::vector<Vertexes>{square()} << std::vector<double>{100}
                              << std::vector<double>{4};
        // Circles of radius 1 with centres 1 apart: their lens is 2π/3 − √3/2.
        QTest::newRow("circles") << Vertexes{{-1, 0, 1}, {1, 0, 1}} << Vertexes{{0, 0, 1}, {2, 0, 1}}
                                 << 2 << std::vector<Vertexes>{}
                                 << std::vector<double>{2 * Pi / 3 - std::sqrt(3.0) / 2}
                                 << std::vector<double>{};
    }

    void combine()
    {
        QFETCH(Vertexes, a);
        QFETCH(Vertexes, b);
        QFETCH(int, mode);
        QFETCH(std::vector<Vertexes>, outlines);
        QFETCH(std::vector<double>, outlineAreas);
        QFETCH(std::vector<double>, holeAreas);
        const CombineLoops loops = combineThroughHandles(a, b, mode);
        // The counts come from the area columns and are checked first, because the loops below
        // index the results by them.
        QCOMPARE(loops.outlines.size(), outlineAreas.size());
        QCOMPARE(loops.holes.size(), holeAreas.size());
        for (std::size_t i = 0; i < outlineAreas.size(); ++i) {
            QCOMPARE(loops.outlineClosed[i], 1);
            ZEL_COMPARE_NEAR(loops.outlineAreas[i], outlineAreas[i]);
        }
        for (std::size_t i = 0; i < holeAreas.size(); ++i)
            ZEL_COMPARE_NEAR(loops.holeAreas[i], holeAreas[i]);
        // The loops the table names, each found among the results from some start vertex on.
        for (const Vertexes &expected : outlines) {
            bool found = false;
            for (const Vertexes &loop : loops.outlines) {
                for (std::size_t k = 0; k < loop.size() && !found; ++k) {
                    // Turns the loop so that it starts at vertex k: for k = 1, A B C D becomes B C
                    // D A. Direction and order stay fixed, so a loop running the other way round
                    // does not match.
                    Vertexes turned(loop.begin() + std::ptrdiff_t(k), loop.end());
                    turned.insert(turned.end(), loop.begin(), loop.begin() + std::ptrdiff_t(k));
                    found = sameVertexes(turned, expected);
                }
            }
            QVERIFY2(found, qPrintable(vertexesText(expected)));
        }
    }

    // A loop handed over by cavc_pline_list_release outlives its list.
    void combineReleasedLoop()
    {
        const Vertexes a = squareAt(0, 0, 2);
        const Vertexes b = squareAt(1, 1, 2);
        cavc_pline *plineA = cavc_pline_new(a.data(), 4, 1);
        cavc_pline *plineB = cavc_pline_new(b.data(), 4, 1);
        cavc_pline_list *outlines = nullptr;
        cavc_pline_list *holes = nullptr;
        cavc_combine_plines(plineA, plineB, 3, &outlines, &holes);
        QCOMPARE(cavc_pline_list_count(outlines), 2u);
        // Index 1 is the clockwise rest of b, the −3 of the xor row in combine_data. It is
        // measured after both lists are gone.
        cavc_pline *second = cavc_pline_list_release(outlines, 1);
        cavc_pline_list_delete(outlines);
        cavc_pline_list_delete(holes);
        ZEL_COMPARE_NEAR(cavc_get_area(second), -3.0);
        cavc_pline_delete(second);
        cavc_pline_delete(plineA);
        cavc_pline_delete(plineB);
    }

    // A mode other than 0 to 3, or too few vertexes, writes the warning and stores two new
    // empty lists; an open polyline gives two empty lists.
    void combineRefusals_data()
    {
        QTest::addColumn<Vertexes>("a");
        QTest::addColumn<Vertexes>("b");
        QTest::addColumn<int>("closedB");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("warning");
        const Vertexes a = squareAt(0, 0, 2);
        const Vertexes b = squareAt(1, 1, 2);
        QTest::newRow("mode 4") << a << b << 1 << 4 << "the combine mode 4 is not 0 to 3";
        QTest::newRow("mode -1") << a << b << 1 << -1 << "the combine mode -1 is not 0 to 3";
        // The two limits differ: the first polyline needs 2 vertexes and the second 1. This row
        // and the next go just below each limit.
        QTest::newRow("one vertex in A")
            << Vertexes{{0, 0, 0}} << b << 1 << 0
            << "pline_a has 1 vertexes and pline_b 4, below 2 and 1";
        QTest::newRow("no vertex in B") << a << Vertexes{} << 1 << 2
                                        << "pline_a has 4 vertexes and pline_b 0, below 2 and 1";
        // An empty warning text means that no message is expected, so combineRefusals announces
        // none to QtTest for this row.
        QTest::newRow("open B") << a << b << 0 << 0 << QString();
    }

    void combineRefusals()
    {
        QFETCH(Vertexes, a);
        QFETCH(Vertexes, b);
        QFETCH(int, closedB);
        QFETCH(int, mode);
        QFETCH(QString, warning);
        cavc_pline *plineA = cavc_pline_new(a.data(), uint32_t(a.size()), 1);
        cavc_pline *plineB =
            cavc_pline_new(b.empty() ? nullptr : b.data(), uint32_t(b.size()), closedB);
        cavc_pline_list *outlines = nullptr;
        cavc_pline_list *holes = nullptr;
        if (!warning.isEmpty())
            QTest::ignoreMessage(QtWarningMsg,
                                 QRegularExpression(QStringLiteral("^ccontours\\.cpp:\\d+: "
                                                                   "cavc_combine_plines: ") +
                                                    QRegularExpression::escape(warning) +
                                                    QLatin1Char('$')));
        cavc_combine_plines(plineA, plineB, mode, &outlines, &holes);
        // Even a refused call must store two lists, and two different ones, because both are
        // deleted below. This differs from a null handle, where the outputs become null.
        QVERIFY(outlines != nullptr && holes != nullptr && outlines != holes);
        QCOMPARE(cavc_pline_list_count(outlines), 0u);
        QCOMPARE(cavc_pline_list_count(holes), 0u);
        cavc_pline_list_delete(outlines);
        cavc_pline_list_delete(holes);
        cavc_pline_delete(plineA);
        cavc_pline_delete(plineB);
    }

    // Every allocation cavc_parallel_offset makes, failed in turn: the exception reaches the
    // caller, the output keeps what it held and nothing is left behind (the address sanitizer
    // build looks for leaks).
    void offsetLetsExceptionsThrough()
    {
        const Vertexes &dumbbell = dumbbellVertexes();
        cavc_pline *pline = cavc_pline_new(dumbbell.data(), uint32_t(dumbbell.size()), 1);
        cavc_pline_list *list = nullptr;
        // A first run without a failure counts the allocations, and that count is the upper end of
        // the loop below. It is read straight after the call, before the test macros can add
        // allocations of their own.
        failAllocationOfThisThread(0);
        cavc_parallel_offset(pline, 1.0, &list);
        const long allocations = allocationsOfThisThread();
        QCOMPARE(cavc_pline_list_count(list), 2u);
        cavc_pline_list_delete(list);
        QVERIFY(allocations > 3);

        // Never read: only compared.
        cavc_pline_list *const given = reinterpret_cast<cavc_pline_list *>(&list);
        // The offset runs again from the same unchanged input, so the k-th allocation of a run is
        // the k-th of the counted one. For k up to the count the failure must therefore be met and
        // the exception seen.
        for (long k = 1; k <= allocations; ++k) {
            cavc_pline_list *output = given;
            bool caught = false;
            failAllocationOfThisThread(k);
            try {
                cavc_parallel_offset(pline, 1.0, &output);
            } catch (const std::bad_alloc &) {
                caught = true;
            }
            // Disarmed before the checks, because building their message texts allocates too.
            failAllocationOfThisThread(0);
            QVERIFY2(caught,
                     qPrintable(QStringLiteral("allocation %1 of %2").arg(k).arg(allocations)));
            QCOMPARE(output, given);
        }
        cavc_pline_delete(pline);
    }

    // A catching function meeting an allocation failure ends the program with its name and
    // the exception's text on the standard error stream, without a line end.
    void catchingFunctionsEnd_data()
    {
        // The child number selects the case in zelTestChildMain, and the name is the one its error
        // text must carry, so the two have to name the same function.
        QTest::addColumn<int>("child");
        QTest::addColumn<QString>("function");
        QTest::newRow("set capacity") << ChildSetCapacity << "cavc_pline_set_capacity";
        QTest::newRow("new") << ChildNew << "cavc_pline_new";
        QTest::newRow("set vertex data") << ChildSetVertexData << "cavc_pline_set_vertex_data";
        QTest::newRow("add vertex") << ChildAddVertex << "cavc_pline_add_vertex";
        QTest::newRow("combine") << ChildCombine << "cavc_combine_plines";
    }

    void catchingFunctionsEnd()
    {
        QFETCH(int, child);
        QFETCH(QString, function);
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // The sanitizers' allocators answer a request they cannot meet with null, as the
        // platform's does, instead of a report of their own.
        for (const QString &name :
             {QStringLiteral("ASAN_OPTIONS"), QStringLiteral("TSAN_OPTIONS")}) {
            const QString options = environment.value(name);
            // Options are separated by colons. Adding to the end keeps what the caller's
            // environment already asks of the sanitizers, while an unset or empty variable gets
            // the option alone.
            environment.insert(name, options.isEmpty()
                                         ? QStringLiteral("allocator_may_return_null=1")
                                         : options + ":allocator_may_return_null=1");
        }
        process.setProcessEnvironment(environment);
        // Starts this same program again, since the end of a process cannot be observed from
        // within it. A separate process also keeps the other slots running after the failure.
        process.start(QCoreApplication::applicationFilePath(),
                      {QStringLiteral("--ccontours-child"), QString::number(child)});
        QVERIFY(process.waitForFinished(60000));
        // Either way of ending counts, a crash such as an abort or a result other than 0. Only the
        // plain 0 from the end of zelTestChildMain means that the function returned. An unknown
        // case number gives 2 and passes here, but fails on the error text below.
        QVERIFY2(process.exitStatus() == QProcess::CrashExit || process.exitCode() != 0,
                 "the child went on");
        const QString error = QString::fromLocal8Bit(process.readAllStandardError());
        const QString expected =
            QStringLiteral("Unexpected exception thrown in %1: ").arg(function);
        // The text must start with the prefix, so nothing may be written before it, and must be
        // longer than it, so the exception's own text has to follow.
        QVERIFY2(error.startsWith(expected) && error.size() > expected.size(), qPrintable(error));
        QVERIFY2(!error.contains(QLatin1Char('\n')), qPrintable(error));
    }
};

// The class with Q_OBJECT is defined in a source file and not in a header, so the generated moc
// code has to be included after it.
ZEL_TEST(TstCContours)
#include "tst_ccontours.moc"
