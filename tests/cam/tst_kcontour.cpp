/*
 * Feeds hand-worked vertex lists to KContour and bulgeCenter and compares the vertices, measures,
 * points and angles that come back with literal values. A _data slot builds a table of rows, and
 * the slot of the same name without the suffix fetches them by column name and does the checks.
 * The lists mostly go straight into contour.vertices through fill, so a case starts from the exact
 * vertices with no engine polyline built. Order counts inside the tests: area and length read 0
 * until a call such as isInside or remake_pline has built that polyline, and a debug line that is
 * expected must be announced before the call that prints it.
 */
#include <cam/kcontour.h>
#include <support/fakecorebase.h>
#include <support/zeltestregistry.h>

#include <QtTest>

#include <cmath>

using Vertices = QVector<cavc_vertex>;
// Lets a whole vertex list be a table column for addColumn and QFETCH. The macro specialises a Qt
// template, so it has to stand at global scope and ahead of the first use as a column.
Q_DECLARE_METATYPE(Vertices)

namespace {

// About 0.41421. A positive bulge sweeps counter-clockwise: from (10, 0) to (0, 10) it gives the
// arc about (0, 0), while the negated value gives the arc about (10, 10).
const double quarterBulge = std::tan(M_PI / 8); // a quarter circle: tan(90 deg / 4)

// The bound is inclusive, and a NaN on either side gives false, so a NaN result fails its check.
// The default of 1e-4 suits rows whose values are rounded to four decimals, such as 7.0711.
bool near(double a, double b, double tolerance = 1e-4)
{
    return std::fabs(a - b) <= tolerance;
}

// Directions are equal when they differ by whole turns.
bool sameAngle(double a, double b)
{
    // The remainder folds the difference into -pi to pi: -pi/2 against 3 pi/2 differs by -2 pi,
    // which folds to 0. A plain subtraction would reject the same direction given a turn apart.
    return std::fabs(std::remainder(a - b, 2 * M_PI)) <= 1e-4;
}

// For failure messages. Numbers are printed with six significant digits, so 5.0000001 shows as 5,
// and two lists that differ by less than that look the same in the output.
QString text(const Vertices &list)
{
    QStringList parts;
    for (const cavc_vertex &v : list)
        parts << QStringLiteral("(%1, %2, %3)").arg(v.x).arg(v.y).arg(v.bulge);
    return parts.join(QLatin1Char(' '));
}

bool sameVertices(const Vertices &a, const Vertices &b)
{
    // Checked first because the loop below indexes both lists by the size of the first.
    if (a.size() != b.size())
        return false;
    for (int i = 0; i < a.size(); ++i) {
        if (!near(a[i].x, b[i].x, 1e-9) || !near(a[i].y, b[i].y, 1e-9) ||
            !near(a[i].bulge, b[i].bulge, 1e-5))
            return false;
    }
    return true;
}

// Goes past appendVertex and its merging, so vertices that are close together or coincident reach
// the method under test as written. Call it before anything builds the engine polyline, since it
// does nothing to refresh one.
void fill(KContour &contour, const Vertices &list)
{
    for (const cavc_vertex &v : list)
        contour.vertices.append(v);
}

// Counter-clockwise from the origin with straight sides of 10: area 100, length 40.
const Vertices square{{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}};

} // namespace

// The contour polyline: merging, the cached engine polyline and its measures, the transforms,
// the points along pieces, the splits, the doubled-back vertices and the centres.
class TstKContour : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs the private slots and finds the table for a test by the _data suffix, so the
    // two names must change together. A slot that is not declared here is not run.
    void appendMerges_data();
    void appendMerges();
    void rebuildMerges_data();
    void rebuildMerges();
    void squareMeasures_data();
    void squareMeasures();
    void insideArcBeyondVertices_data();
    void insideArcBeyondVertices();
    void emptyContour();
    void reverseBulges();
    void transforms();
    void copyHasItsOwnCache();
    void appendContour();
    void vertexAccess();
    void tangent_data();
    void tangent();
    void split_data();
    void split();
    void doubledBack_data();
    void doubledBack();
    void arcCentre_data();
    void arcCentre();
    void contourCentre_data();
    void contourCentre();
    void leftOfLine_data();
    void leftOfLine();
};

// Vertices merge when |dx| + |dy| is within 1e-6. The vertex already in the list keeps its
// position and takes over the new bulge if that is larger: (5, 5, 0) followed by (5.0000001, 5,
// 0.3) gives (5, 5, 0.3).
void TstKContour::appendMerges_data()
{
    QTest::addColumn<Vertices>("appended");
    QTest::addColumn<Vertices>("expected");
    QTest::addColumn<bool>("logged");
    QTest::newRow("larger bulge replaces")
        << Vertices{{5, 5, 0}, {5.0000001, 5, 0.3}} << Vertices{{5, 5, 0.3}} << true;
    QTest::newRow("smaller bulge dropped")
        << Vertices{{5, 5, 0.3}, {5, 5, 0}} << Vertices{{5, 5, 0.3}} << false;
    // |dx| + |dy| = 1.2e-6: not within 1e-6.
    QTest::newRow("just apart")
        << Vertices{{5, 5, 0}, {5.0000006, 5.0000006, 0.3}}
        << Vertices{{5, 5, 0}, {5.0000006, 5.0000006, 0.3}} << false;
}

void TstKContour::appendMerges()
{
    QFETCH(Vertices, appended);
    QFETCH(Vertices, expected);
    QFETCH(bool, logged);
    // Must come before the appends: Qt Test consumes the line when it is printed and fails the
    // test if an announced line does not arrive.
    if (logged)
        QTest::ignoreMessage(QtDebugMsg, "(2)HOTFIX::REPLACE BULGE WHILE MERGE");
    KContour contour(true);
    for (const cavc_vertex &v : appended)
        contour.appendVertex(v);
    QVERIFY2(sameVertices(contour.vertices, expected), qPrintable(text(contour.vertices)));
    // Appending, merged or not, leaves the engine polyline unbuilt.
    QVERIFY(!contour.pline);
}

// The rebuild merges more widely than appendVertex. A gap of 0.0005 closes with inch 0 or without
// a core object and stays open with inch 1.
void TstKContour::rebuildMerges_data()
{
    QTest::addColumn<int>("inch"); // -1: no core object
    QTest::addColumn<bool>("closed");
    QTest::addColumn<Vertices>("input");
    QTest::addColumn<Vertices>("expected");
    const Vertices close{{0, 0, 0}, {0.0005, 0, 0}, {10, 0, 0}, {10, 10, 0}};
    // Of two equal bulges the first vertex of the pair goes.
    QTest::newRow("0.0005 apart in mm") << 0 << true << close
                                        << Vertices{{0.0005, 0, 0}, {10, 0, 0}, {10, 10, 0}};
    QTest::newRow("0.0005 apart without profile")
        << -1 << true << close << Vertices{{0.0005, 0, 0}, {10, 0, 0}, {10, 10, 0}};
    QTest::newRow("0.0005 apart in inches") << 1 << true << close << close;
    // The mirror of the rows above: here the first vertex of the pair has the larger bulge, so the
    // second one goes.
    QTest::newRow("the larger bulge stays")
        << 0 << true << Vertices{{0, 0, 0.5}, {0.0005, 0, 0}, {10, 0, 0}, {10, 10, 0}}
        << Vertices{{0, 0, 0.5}, {10, 0, 0}, {10, 10, 0}};
    // |dx| + |dy| = 0.0004 between the last and the first: the last goes.
    QTest::newRow("open contour back at its start")
        << 0 << false << Vertices{{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0.0002, 0.0002, 0}}
        << Vertices{{0, 0, 0}, {10, 0, 0}, {10, 10, 0}};
    // With equal bulges the earlier vertex gives way, so the run ends as its last vertex, (0.0008,
    // 0). The list starts at (10, 10) so that the run does not touch the seam between the last
    // vertex and the first.
    QTest::newRow("three in a row merge to one")
        << 0 << true
        << Vertices{{10, 10, 0}, {0, 0, 0}, {0.0004, 0, 0}, {0.0008, 0, 0}, {10, 0, 0}}
        << Vertices{{10, 10, 0}, {0.0008, 0, 0}, {10, 0, 0}};
    // Round the loop a lone vertex is its own neighbour, at distance 0; it must not be merged away
    // with itself.
    QTest::newRow("one vertex stays") << 0 << true << Vertices{{3, 4, 0}}
                                      << Vertices{{3, 4, 0}};
}

void TstKContour::rebuildMerges()
{
    QFETCH(int, inch);
    QFETCH(bool, closed);
    QFETCH(Vertices, input);
    QFETCH(Vertices, expected);
    FakeCoreBase core;
    core.inch = inch;
    // A null pointer stands for the row with -1. Declared after core, this object is destroyed
    // before it.
    ScopedCoreObject scope(inch < 0 ? nullptr : &core);
    KContour contour(closed);
    fill(contour, input);
    // The merging changes contour.vertices itself, and the engine polyline then holds the same
    // number of vertices, so indices into one fit the other.
    contour.remake_pline();
    QVERIFY2(sameVertices(contour.vertices, expected), qPrintable(text(contour.vertices)));
    QVERIFY(contour.pline);
    QCOMPARE(int(cavc_pline_vertex_count(contour.pline.get())), expected.size());
    // Holds for the row with closed = false too: the engine polyline is built as a loop whatever
    // the contour's own flag says.
    QCOMPARE(cavc_pline_is_closed(contour.pline.get()), 1);
}

// The sign of the area tells the direction, positive for counter-clockwise, while the length is 40
// for all three rows.
void TstKContour::squareMeasures_data()
{
    QTest::addColumn<bool>("closed");
    QTest::addColumn<Vertices>("vertices");
    QTest::addColumn<double>("area");
    QTest::newRow("counter-clockwise") << true << square << 100.0;
    // An open contour measures as its closed loop.
    QTest::newRow("open") << false << square << 100.0;
    QTest::newRow("clockwise") << true
                               << Vertices{{0, 0, 0}, {0, 10, 0}, {10, 10, 0}, {10, 0, 0}}
                               << -100.0;
}

void TstKContour::squareMeasures()
{
    QFETCH(bool, closed);
    QFETCH(Vertices, vertices);
    QFETCH(double, area);
    KContour contour(closed);
    fill(contour, vertices);
    // The measures read the cache and build none.
    QCOMPARE(contour.getContourArea(), 0.0);
    QCOMPARE(contour.getContourLength(), 0.0);
    // This call builds the engine polyline, so the area and length below read real values. Moved
    // after them, it would leave both at 0.
    QVERIFY(contour.isInside(5, 5));
    QVERIFY(contour.pline);
    QVERIFY(!contour.isInside(15, 5));
    QVERIFY(!contour.isInside(5, -0.5));
    QVERIFY(near(contour.getContourArea(), area, 1e-9));
    QVERIFY(near(contour.getContourLength(), 40, 1e-9));
    // Besides returning the distance, the search leaves the nearest point and its piece in the
    // closest fields read below.
    QVERIFY(near(contour.distance2point(5, -3), 3, 1e-9));
    QVERIFY(near(contour.closestDistance, 3, 1e-9));
    // The nearest piece is the bottom edge. Counter-clockwise it starts at vertex 0; clockwise it
    // is the closing piece, from vertex 3 at (10, 0) back to vertex 0.
    QCOMPARE(contour.closestIndex, area > 0 ? 0 : 3);
    QVERIFY(near(contour.closestPoint.x, 5, 1e-9));
    QVERIFY(near(contour.closestPoint.y, 0, 1e-9));
}

void TstKContour::insideArcBeyondVertices_data()
{
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("y");
    QTest::addColumn<bool>("inside");
    // A point outside the box is outside the contour, but not the other way round: (1.9, 0.9) is
    // about 1.27 from the centre (1, 0), beyond the radius, and still within the box.
    QTest::addColumn<bool>("outsideBox"); // of the circle's box (0, -1)-(2, 1)
    // The circle of radius 1 about (1, 0) through its two vertices (0, 0) and (2, 0): every
    // point off the X axis lies beyond the vertices' box.
    QTest::newRow("upper half") << 1.0 << 0.9 << true << false;
    QTest::newRow("lower half") << 1.0 << -0.9 << true << false;
    QTest::newRow("above the circle") << 1.0 << 1.1 << false << true;
    QTest::newRow("beside the circle") << 2.1 << 0.0 << false << true;
    // Outside the circle, inside its box.
    QTest::newRow("in the box's corner") << 1.9 << 0.9 << false << false;
}

void TstKContour::insideArcBeyondVertices()
{
    QFETCH(double, x);
    QFETCH(double, y);
    QFETCH(bool, inside);
    QFETCH(bool, outsideBox);
    KContour contour(true);
    // Bulge 1 is tan(180 deg / 4), a half circle, so the two pieces make the full circle.
    fill(contour, Vertices{{0, 0, 1}, {2, 0, 1}});
    // Nothing known before the engine polyline is built.
    QVERIFY(!contour.outsideBox(x, y));
    // Builds the engine polyline together with a box that takes in the arcs. A box of the two
    // vertices alone would have no height and would turn (1, 0.9) away.
    QCOMPARE(contour.isInside(x, y), inside);
    QCOMPARE(contour.outsideBox(x, y), outsideBox);
    // Asked again, through the kept cache and its box.
    QCOMPARE(contour.isInside(x, y), inside);
    // The whole area comes from the arcs, as the polygon through the two vertices has none.
    QVERIFY(near(contour.getContourArea(), M_PI, 1e-9));
}

// With no vertices the calls return fixed values or leave things as they are, and none of them may
// index the list.
void TstKContour::emptyContour()
{
    KContour contour(true);
    // A search that finds nothing gives 1e20 with index -1, so the index has to be looked at
    // before closestPoint, which reads (0, 0) here.
    QCOMPARE(contour.distance2point(1, 2), 1e20);
    QCOMPARE(contour.closestDistance, 1e20);
    QCOMPARE(contour.closestIndex, -1);
    QCOMPARE(contour.closestPoint.x, 0.0);
    QCOMPARE(contour.closestPoint.y, 0.0);
    QVERIFY(!contour.isInside(0, 0));
    QVERIFY(!contour.pline);
    // The bounds start inverted, the minimum at 1e12 and the maximum at -1e12, and no vertex
    // narrows them: -1e12 - 1e12 = -2e12. A negative size therefore means an empty contour.
    QCOMPARE(contour.extent(), QSizeF(-2e12, -2e12));
    QCOMPARE(contour.xmin, 1e12);
    QCOMPARE(contour.ymax, -1e12);
    QCOMPARE(contour.getContourArea(), 0.0);
    QCOMPARE(contour.getContourLength(), 0.0);
    QVERIFY(!contour.first());
    QVERIFY(!contour.last());
    // Odd starting values, so that the checks after the call show the outputs were left unwritten.
    double angle = 7;
    cavc_point point{8, 9};
    contour.getTangent(0, 0.5, &angle, &point);
    QCOMPARE(angle, 7.0);
    QCOMPARE(point.x, 8.0);
    contour.testReverse();
    contour.reverse();
    QVERIFY(contour.vertices.isEmpty());

    // Two vertices within the tolerance merge into one point; the distance is to it.
    KContour point2(true);
    // The survivor is (1.0002, 1), exactly 4 from the point asked about. From (1, 1) the distance
    // would be longer by about 5e-9, which the 1e-9 tolerance below would reject.
    fill(point2, Vertices{{1, 1, 0}, {1.0002, 1, 0}});
    QVERIFY(near(point2.distance2point(1.0002, 5), 4, 1e-9));
    QCOMPARE(point2.closestIndex, 0);
    // A single point encloses nothing, not even itself.
    QVERIFY(!point2.isInside(1.0002, 1));
}

// A bulge belongs to the piece that starts at its vertex. Reversed, that piece starts at its other
// end and turns the other way, so the bulge moves to the neighbouring vertex and changes sign.
void TstKContour::reverseBulges()
{
    const Vertices original{{0, 0, 0.1}, {10, 0, 0.2}, {10, 10, -0.3}, {0, 10, 0.4}};
    KContour contour(true);
    fill(contour, original);
    contour.reverse();
    QVERIFY(contour.pline);
    const int n = original.size();
    QCOMPARE(contour.vertices.size(), n);
    // Vertex c lands at n - 1 - c with the negated bulge of the vertex before it. For c = 1, (10,
    // 0) lands at index 2 with -0.1, from the old piece (0, 0) to (10, 0); for c = 0 the bulge
    // comes from the closing piece and is -0.4.
    for (int c = 0; c < n; ++c) {
        const cavc_vertex &now = contour.vertices.at(n - 1 - c);
        QCOMPARE(now.x, original[c].x);
        QCOMPARE(now.y, original[c].y);
        QCOMPARE(now.bulge, -original[c == 0 ? n - 1 : c - 1].bulge);
    }
    contour.reverse();
    QVERIFY2(sameVertices(contour.vertices, original), qPrintable(text(contour.vertices)));

    // A counter-clockwise square runs clockwise once reversed.
    KContour box(true);
    fill(box, square);
    box.reverse();
    QCOMPARE(box.vertices.first().x, 0.0);
    QCOMPARE(box.vertices.first().y, 10.0);
    // No separate rebuild is needed, because reverse leaves an engine polyline made from the new
    // order.
    QVERIFY(near(box.getContourArea(), -100, 1e-9));
}

void TstKContour::transforms()
{
    KContour contour(true);
    fill(contour, Vertices{{0, 0, 0.25}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}});
    contour.translate(1, 2);
    QVERIFY(contour.pline);
    QCOMPARE(contour.vertices[1].x, 11.0);
    QCOMPARE(contour.vertices[1].y, 2.0);
    QCOMPARE(contour.vertices[0].bulge, 0.25);
    // (10.5, 11.5) lies outside the square as first filled, so a cache left from before the move
    // would answer false.
    QVERIFY(contour.isInside(10.5, 11.5));
    QVERIFY(!contour.isInside(0.5, 11.5));

    // A quarter turn about (6, 7): (x, y) goes to (13 - y, x + 1).
    contour.rotate(6, 7, 0, 1);
    // The corner (1, 2) goes to (13 - 2, 1 + 1) = (11, 2). Bulges do not change under a turn, and
    // the vertices keep their order.
    const Vertices turned{{11, 2, 0.25}, {11, 12, 0}, {1, 12, 0}, {1, 2, 0}};
    QVERIFY2(sameVertices(contour.vertices, turned), qPrintable(text(contour.vertices)));
    QVERIFY(contour.isInside(10.5, 11.5));
    // The first piece now runs up the right side and bows out by 0.25 * 10 / 2 = 1.25, to x =
    // 12.25 at y = 7. At y = 11.5 the arc is back at x = 11.25, so 11.5 is outside.
    QVERIFY(!contour.isInside(11.5, 11.5));
}

void TstKContour::copyHasItsOwnCache()
{
    KContour source(true);
    fill(source, square);
    QVERIFY(near(source.distance2point(5, -3), 3, 1e-9));
    // The copy takes over the vertices, the closed flag and the results of the last search, but
    // starts without an engine polyline and builds its own.
    KContour copy(&source);
    QVERIFY(copy.closed);
    QCOMPARE(copy.closestIndex, 0);
    QCOMPARE(copy.closestDistance, source.closestDistance);
    QCOMPARE(copy.closestPoint.x, 5.0);
    QVERIFY(sameVertices(copy.vertices, square));
    QVERIFY(!copy.pline);
    copy.translate(100, 0);
    QVERIFY(source.isInside(5, 5));
    QVERIFY(!copy.isInside(5, 5));
    QVERIFY(copy.isInside(105, 5));
    QCOMPARE(source.vertices[0].x, 0.0);
    // The copy's lock is its own: held while the source's is.
    QMutexLocker held(&source.lock);
    // tryLock returns at once, so a lock shared with the source would fail the check instead of
    // hanging the test. It is released again because a QMutex must not be destroyed while locked.
    QVERIFY(copy.lock.tryLock());
    copy.lock.unlock();
    held.unlock();

    KContour none(static_cast<KContour *>(nullptr));
    QVERIFY(!none.closed);
    QVERIFY(none.vertices.isEmpty());
    QCOMPARE(none.closestIndex, -1);
    // -1 marks that no search has run, unlike the 1e20 left by a search on an empty contour.
    // closestIndex is -1 in both cases.
    QCOMPARE(none.closestDistance, -1.0);
}

void TstKContour::appendContour()
{
    const Vertices other{{5, 5, 0.3}, {5, 0, 0.2}};
    KContour source(false);
    fill(source, other);

    KContour contour(false);
    fill(contour, Vertices{{0, 0, 0}, {5, 5.0000005, 0.1}});
    // Unlike appendVertex, the join does not pick the larger bulge: the source's 0.3 is lost and
    // 0.1 stays on the shared point, here 5e-7 apart.
    contour.appendContour(&source, false);
    // The first source vertex meets the last one: dropped, the last keeps its bulge.
    QVERIFY2(sameVertices(contour.vertices, Vertices({{0, 0, 0}, {5, 5.0000005, 0.1}, {5, 0, 0.2}})),
             qPrintable(text(contour.vertices)));

    KContour reversed(false);
    fill(reversed, Vertices{{0, 0, 0}, {5, 0, 0.1}});
    reversed.appendContour(&source, true);
    // Reversed, the source is (5, 0, -0.3), (5, 5, -0.2).
    QVERIFY2(sameVertices(reversed.vertices, Vertices({{0, 0, 0}, {5, 0, 0.1}, {5, 5, -0.2}})),
             qPrintable(text(reversed.vertices)));
    // Appending in reverse must not turn the source itself round.
    QVERIFY(sameVertices(source.vertices, other));

    // Into an empty contour, and onto itself.
    KContour empty(false);
    empty.appendContour(&source, false);
    QVERIFY(sameVertices(empty.vertices, other));
    // The list being read is the one that grows. It must double once, to four vertices, and not go
    // on over the ones just added.
    empty.appendContour(&empty, false);
    QVERIFY2(sameVertices(empty.vertices, Vertices({{5, 5, 0.3}, {5, 0, 0.2}, {5, 5, 0.3},
                                                    {5, 0, 0.2}})),
             qPrintable(text(empty.vertices)));
    empty.appendContour(nullptr, true);
    QCOMPARE(empty.vertices.size(), 4);
}

void TstKContour::vertexAccess()
{
    KContour contour(false);
    fill(contour, Vertices{{1, 0, 0}, {2, 0, 0}, {3, 0, 0}});
    // Indices outside the list, negative ones included, give null and do not wrap.
    QCOMPARE(contour.at(1)->x, 2.0);
    QVERIFY(!contour.at(3));
    QVERIFY(!contour.at(-1));
    // at1 gives the vertex after the index, going round from the last to the first even on an open
    // contour. The index itself must still be in the list, so at1(3) is null.
    QCOMPARE(contour.at1(2)->x, 1.0);
    QCOMPARE(contour.at1(0)->x, 2.0);
    QVERIFY(!contour.at1(3));
    QCOMPARE(contour.first()->x, 1.0);
    QCOMPARE(contour.last()->x, 3.0);
    // extent also refreshes xmin, xmax and the other bounds, which are read after it.
    QCOMPARE(contour.extent(), QSizeF(2, 0));
    QCOMPARE(contour.xmin, 1.0);
    QCOMPARE(contour.xmax, 3.0);
    contour.checkLength();
    QCOMPARE(contour.vertices.size(), 3);
}

// f runs from 0 at the start of the piece to 1 at its end, and the angle is the direction of
// travel there. Piece i starts at vertex i, so the last index is the closing piece.
void TstKContour::tangent_data()
{
    QTest::addColumn<Vertices>("vertices");
    QTest::addColumn<unsigned>("piece");
    QTest::addColumn<double>("f");
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("y");
    QTest::addColumn<double>("angle");
    QTest::addColumn<QString>("log");
    const Vertices line{{0, 0, 0}, {10, 5, 0}, {0, 5, 0}};
    QTest::newRow("line at its start") << line << 0u << 0.0 << 0.0 << 0.0 << std::atan2(5, 10)
                                       << QString();
    QTest::newRow("line at its end") << line << 0u << 1.0 << 10.0 << 5.0 << std::atan2(5, 10)
                                     << QString();
    QTest::newRow("closing line") << line << 2u << 0.5 << 0.0 << 2.5 << -M_PI / 2 << QString();
    // Halfway is 45 degrees round the circle of radius 10 about (0, 0), at 10 * 0.7071, and
    // counter-clockwise travel adds 90 degrees: 135.
    QTest::newRow("quarter arc")
        << Vertices{{10, 0, quarterBulge}, {0, 10, 0}} << 0u << 0.5 << 7.0711 << 7.0711
        << 3 * M_PI / 4 << QString();
    const Vertices ccwHalf{{0, 0, 1}, {2, 0, 0}};
    QTest::newRow("half circle bulge 1 at 0.5")
        << ccwHalf << 0u << 0.5 << 1.0 << -1.0 << 0.0 << QString();
    // From 180 degrees about (1, 0), a quarter of the half turn reaches 225, the point (1 -
    // 0.7071, -0.7071), heading 315 degrees, or -pi/4.
    QTest::newRow("half circle bulge 1 at 0.25")
        << ccwHalf << 0u << 0.25 << 1 - 0.7071 << -0.7071 << -M_PI / 4 << QString();
    QTest::newRow("half circle bulge -1 at 0.5")
        << Vertices{{0, 0, -1}, {2, 0, 0}} << 0u << 0.5 << 1.0 << 1.0 << 0.0 << QString();
    // A bulge on a piece of no length: logged, straight.
    QTest::newRow("arc of coincident vertices")
        << Vertices{{3, 4, 0.5}, {3, 4, 0}, {10, 10, 0}} << 0u << 0.5 << 3.0 << 4.0 << M_PI / 2
        << QString("bulge Error!!!!, the same points ( 3 4 )  ( 3 4 ) b= 0.5");
}

void TstKContour::tangent()
{
    QFETCH(Vertices, vertices);
    QFETCH(unsigned, piece);
    QFETCH(double, f);
    QFETCH(double, x);
    QFETCH(double, y);
    QFETCH(double, angle);
    QFETCH(QString, log);
    if (!log.isEmpty())
        QTest::ignoreMessage(QtDebugMsg, qPrintable(log));
    KContour contour(true);
    fill(contour, vertices);
    double got = 99;
    cavc_point point{99, 99};
    contour.getTangent(piece, f, &got, &point);
    QVERIFY2(near(point.x, x) && near(point.y, y),
             qPrintable(QStringLiteral("(%1, %2)").arg(point.x).arg(point.y)));
    QVERIFY2(sameAngle(got, angle), qPrintable(QString::number(got)));

    // A piece past the end changes nothing.
    double untouched = 99;
    cavc_point still{99, 99};
    // The size of the list is the first index past the end.
    contour.getTangent(unsigned(vertices.size()), f, &untouched, &still);
    QCOMPARE(untouched, 99.0);
    QCOMPARE(still.x, 99.0);
}

// Both parts of a split arc stay on its circle. A bulge b sweeps 4 atan b, and the parts get the
// tangent of a quarter of their share of that sweep: 180 degrees split in half gives tan(22.5 deg)
// twice, not half the bulge.
void TstKContour::split_data()
{
    QTest::addColumn<Vertices>("vertices");
    QTest::addColumn<int>("piece");
    QTest::addColumn<double>("f");
    QTest::addColumn<Vertices>("expected");
    QTest::newRow("line at a quarter")
        << Vertices{{0, 0, 0}, {8, 4, 0}, {8, 8, 0}} << 0 << 0.25
        << Vertices{{0, 0, 0}, {2, 1, 0}, {8, 4, 0}, {8, 8, 0}};
    const double eighth = std::tan(M_PI / 8); // 0.41421: a quarter circle
    QTest::newRow("half circle in the middle")
        << Vertices{{0, 0, 1}, {2, 0, 0}} << 0 << 0.5
        << Vertices{{0, 0, eighth}, {1, -1, eighth}, {2, 0, 0}};
    // The quarter circle about (0, 0) from (10, 0), split at a third: 30 and 60 degrees.
    QTest::newRow("quarter arc at a third")
        << Vertices{{10, 0, quarterBulge}, {0, 10, 0}} << 0 << 1.0 / 3
        << Vertices{{10, 0, std::tan(M_PI / 24)},
                    {10 * std::cos(M_PI / 6), 5, std::tan(M_PI / 12)},
                    {0, 10, 0}};
    // The new vertex goes after vertex 2, at the end of the list, so vertex 0 stays first.
    QTest::newRow("closing line") << Vertices{{0, 0, 0}, {4, 0, 0}, {4, 4, 0}} << 2 << 0.5
                                  << Vertices{{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {2, 2, 0}};
    QTest::newRow("outside the list") << Vertices{{0, 0, 0}, {4, 0, 0}} << 2 << 0.5
                                      << Vertices{{0, 0, 0}, {4, 0, 0}};
}

void TstKContour::split()
{
    QFETCH(Vertices, vertices);
    QFETCH(int, piece);
    QFETCH(double, f);
    QFETCH(Vertices, expected);
    KContour contour(true);
    fill(contour, vertices);
    contour.splitSegment(piece, f);
    QVERIFY2(sameVertices(contour.vertices, expected), qPrintable(text(contour.vertices)));
}

void TstKContour::doubledBack_data()
{
    QTest::addColumn<Vertices>("vertices");
    QTest::addColumn<Vertices>("expected");
    QTest::addColumn<QString>("log");
    // The path runs out to (10, 10) and straight back through (5, 5), so the tip is dropped and
    // (0, 0) joins (5, 5) directly.
    QTest::newRow("turning vertex")
        << Vertices{{0, 0, 0}, {10, 10, 0}, {5, 5, 0}, {20, 0, 0}}
        << Vertices{{0, 0, 0}, {5, 5, 0}, {20, 0, 0}} << QString();
    // The steps (10, 5) and (-6, -3) are opposite in direction but differ in length, and they are
    // not on a diagonal.
    QTest::newRow("turning back at a slope of one half")
        << Vertices{{0, 0, 0}, {10, 5, 0}, {4, 2, 0}, {4, 20, 0}}
        << Vertices{{0, 0, 0}, {4, 2, 0}, {4, 20, 0}} << QString();
    // Also on one line, but the direction does not turn back, so the middle vertex stays.
    QTest::newRow("going on straight")
        << Vertices{{0, 0, 0}, {5, 5, 0}, {10, 10, 0}, {20, 0, 0}}
        << Vertices{{0, 0, 0}, {5, 5, 0}, {10, 10, 0}, {20, 0, 0}} << QString();
    // Of two vertices 0.00001 apart the later one goes, and its index is the number in the logged
    // line.
    QTest::newRow("zero piece")
        << Vertices{{0, 0, 0}, {0, 0.00001, 0}, {10, 0, 0}, {10, 10, 0}}
        << Vertices{{0, 0, 0}, {10, 0, 0}, {10, 10, 0}}
        << QString("testReverse//REMOVE ZERO Vertex (1)");
    // Below 0.005 a bulge is straight; an arc keeps its vertices.
    QTest::newRow("small bulges")
        << Vertices{{0, 0, 0.004}, {10, 10, 0.2}, {5, 5, 0}, {20, 0, 0}}
        << Vertices{{0, 0, 0}, {10, 10, 0.2}, {5, 5, 0}, {20, 0, 0}} << QString();
    // With two vertices nothing is touched: even the bulge of 0.001, below the limit for straight
    // pieces, is kept.
    QTest::newRow("two vertices") << Vertices{{0, 0, 0.001}, {10, 10, 0}}
                                  << Vertices{{0, 0, 0.001}, {10, 10, 0}} << QString();
}

void TstKContour::doubledBack()
{
    QFETCH(Vertices, vertices);
    QFETCH(Vertices, expected);
    QFETCH(QString, log);
    if (!log.isEmpty())
        QTest::ignoreMessage(QtDebugMsg, qPrintable(log));
    KContour contour(false);
    fill(contour, vertices);
    contour.testReverse();
    QVERIFY2(sameVertices(contour.vertices, expected), qPrintable(text(contour.vertices)));
    QVERIFY(!contour.pline);
}

void TstKContour::arcCentre_data()
{
    QTest::addColumn<Vertices>("pair");
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("y");
    QTest::addColumn<double>("radius");
    QTest::addColumn<double>("bulgeAfter");
    QTest::addColumn<QString>("log");
    QTest::newRow("counter-clockwise quarter")
        << Vertices{{10, 0, quarterBulge}, {0, 10, 0}} << 0.0 << 0.0 << 10.0 << quarterBulge
        << QString();
    // The sign of the bulge puts the centre on the other side of the chord, here from (0, 0) to
    // (10, 10).
    QTest::newRow("clockwise quarter")
        << Vertices{{10, 0, -quarterBulge}, {0, 10, 0}} << 10.0 << 10.0 << 10.0 << -quarterBulge
        << QString();
    // For a half circle the centre is the middle of the chord, so both signs give the same point.
    QTest::newRow("half circle bulge 1")
        << Vertices{{0, 0, 1}, {2, 0, 0}} << 1.0 << 0.0 << 1.0 << 1.0 << QString();
    QTest::newRow("half circle bulge -1")
        << Vertices{{0, 0, -1}, {2, 0, 0}} << 1.0 << 0.0 << 1.0 << -1.0 << QString();
    // Bulge 2: sweep 4 atan 2, sin(sweep / 2) = 0.8, R = 1.25, the centre 0.75 below the chord.
    QTest::newRow("major arc")
        << Vertices{{0, 0, 2}, {2, 0, 0}} << 1.0 << -0.75 << 1.25 << 2.0 << QString();
    // With no usable chord the answer is the middle of the two points with a radius of 100, and
    // the bulge is cleared.
    QTest::newRow("coincident points")
        << Vertices{{3, 4, 0.5}, {3, 4.0004, 0}} << 3.0 << 4.0002 << 100.0 << 0.0
        << QString("bulge Error!!!!, the same points ( 3 4 )  ( 3 4.0004 ) b= 0.5");
}

void TstKContour::arcCentre()
{
    QFETCH(Vertices, pair);
    QFETCH(double, x);
    QFETCH(double, y);
    QFETCH(double, radius);
    QFETCH(double, bulgeAfter);
    QFETCH(QString, log);
    if (!log.isEmpty())
        QTest::ignoreMessage(QtDebugMsg, qPrintable(log));
    double r = -1;
    // The call can write to the first vertex, clearing its bulge, so it gets the fetched local
    // copy.
    const cavc_point centre = bulgeCenter(&pair[0], &pair[1], r);
    QVERIFY2(near(centre.x, x, 1e-9) && near(centre.y, y, 1e-9),
             qPrintable(QStringLiteral("(%1, %2)").arg(centre.x).arg(centre.y)));
    QVERIFY(near(r, radius, 1e-9));
    QCOMPARE(pair[0].bulge, bulgeAfter);
}

void TstKContour::contourCentre_data()
{
    QTest::addColumn<Vertices>("vertices");
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("y");
    // The mean of the vertices, y = (0 + 0 + 10 + 6) / 4 = 4, and not the centre of the area,
    // which would be at about 4.08.
    QTest::newRow("square") << Vertices{{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 6, 0}} << 5.0
                            << 4.0;
    QTest::newRow("circle") << Vertices{{0, 0, 1}, {10, 0, 1}} << 5.0 << 0.0;
    // Pieces 0 and 1 are arcs about (4, 0) and (5, 0); the closing piece is not looked at.
    QTest::newRow("arcs") << Vertices{{0, 0, 1}, {8, 0, -1}, {2, 0, 0}} << 4.5 << 0.0;
    // An arc and then a line: the vertices decide.
    QTest::newRow("arc and line") << Vertices{{0, 0, 1}, {2, 0, 0}, {2, 5, 0}} << 4.0 / 3
                                  << 5.0 / 3;
    // Radius 200: no centre is taken, the vertices decide.
    QTest::newRow("large arcs") << Vertices{{0, 0, 1}, {400, 0, 1}} << 200.0 << 0.0;
    QTest::newRow("one vertex") << Vertices{{3, 4, 0.5}} << 3.0 << 4.0;
    // An empty list must not lead to a division by its size.
    QTest::newRow("none") << Vertices{} << 0.0 << 0.0;
}

void TstKContour::contourCentre()
{
    QFETCH(Vertices, vertices);
    QFETCH(double, x);
    QFETCH(double, y);
    KContour contour(true);
    fill(contour, vertices);
    const cavc_point centre = contour.getContourCenter();
    QVERIFY2(near(centre.x, x, 1e-9) && near(centre.y, y, 1e-9),
             qPrintable(QStringLiteral("(%1, %2)").arg(centre.x).arg(centre.y)));
}

void TstKContour::leftOfLine_data()
{
    QTest::addColumn<double>("cx");
    QTest::addColumn<double>("cy");
    QTest::addColumn<bool>("left");
    // The line from (0, 0) to (10, 0).
    QTest::newRow("above") << 5.0 << 1.0 << true;
    QTest::newRow("below") << 5.0 << -1.0 << false;
    // (20, 0) is past the end of the segment but on its line. The cross product 10 * 0 - 0 * 20 is
    // 0, and that counts as not left.
    QTest::newRow("on it") << 20.0 << 0.0 << false;
}

void TstKContour::leftOfLine()
{
    QFETCH(double, cx);
    QFETCH(double, cy);
    QFETCH(bool, left);
    const cavc_vertex a{0, 0, 0};
    const cavc_vertex b{10, 0, 0};
    const cavc_vertex c{cx, cy, 0};
    QCOMPARE(KContour::isLeft(&a, &b, &c), left);
}

// The test class is declared in a .cpp file, so its generated Qt code has to be included below,
// after the class.
ZEL_TEST(TstKContour)
#include "tst_kcontour.moc"
