// The nesting polygon and its helpers: the nesting area, bounds, turning, moving, growing, the
// loops handed to clipping, the convex hull, the comparators, the settings and the candidate
// record.
#include "nestshapes.h"
#include "overlapcheck.h"

#include <cam/nest/knest_config_t.h>
#include <cam/nest/nest_individual_t.h>
#include <cam/nest/nestgeometry.h>
#include <cam/nest/nesthelpers.h>
#include <cam/nest/npart.h>
#include <support/zeltestregistry.h>

#include <QtTest>

#include <algorithm>

using namespace nestshapes;

namespace
{



} // namespace


// Each slot hands shapes with known answers to one helper or a small group of them and compares
// the result, point lists mostly as text; the rows of a _data slot reach the slot of the same name
// through QFETCH. Two conventions run through the expected values: coordinates are integers with
// Mm units to the millimetre, and polygonArea is negative for a counter-clockwise loop. The
// direction of an expected loop therefore matters as much as its position.
class TstNPart : public QObject
{
    Q_OBJECT

private slots:
    void area_data();
    void area();
    void bounds_data();
    void bounds();
    void rotate_data();
    void rotate();
    void translateMovesEveryLevel();
    void offsetLiesBetweenBevelAndMiter_data();
    void offsetLiesBetweenBevelAndMiter();
    void clipperCoordinates();
    void hull_data();
    void hull();
    void comparators();
    void settingsDefaults();
    void individualCopies();
    void quadraticPoints();
};

// The rows fix the sign as well as the size: the 10 x 10 square gives -100 counter-clockwise and
// +100 clockwise. A tolerance of 0 asks for the value itself; only the far square, whose large
// products cancel, is allowed a difference.
void TstNPart::area_data()
{
    QTest::addColumn<Path64>("path");
    QTest::addColumn<double>("area");
    QTest::addColumn<double>("tolerance");
    const Path64 square{{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    QTest::newRow("counter-clockwise square") << square << -100.0 << 0.0;
    QTest::newRow("clockwise square") << reversed(square) << 100.0 << 0.0;
    // An empty path, a single point and points on one line enclose nothing, so they must give 0.
    QTest::newRow("empty") << Path64() << 0.0 << 0.0;
    QTest::newRow("one point") << Path64{{5, 7}} << 0.0 << 0.0;
    QTest::newRow("collinear") << Path64{{0, 0}, {5, 0}, {10, 0}} << 0.0 << 0.0;
    // The L of 20 x 10 and 10 x 20 above it, counter-clockwise: 200 + 200.
    QTest::newRow("L-shape") << Path64{{0, 0}, {20, 0}, {20, 10}, {10, 10}, {10, 30}, {0, 30}}
                             << -400.0 << 0.0;
    // 3000 x 1500 mm: the coordinate sums stay in 64 bits, the product in double.
    QTest::newRow("sheet 3000 x 1500 mm") << rectangle(0, 0, 3000 * Mm, 1500 * Mm) << -4.5e18 << 0.0;
    // A square of 2 mm far from the origin: the sums would overflow 32 bits, and the products
    // of about 4e21 in double cancel to within a few parts in 1e9.
    QTest::newRow("far square") << rectangle(qint64(1e15), qint64(-1e15), 2 * Mm, 2 * Mm)
                                << -4e12 << 4e12 * 1e-8;
}

void TstNPart::area()
{
    QFETCH(Path64, path);
    QFETCH(double, area);
    QFETCH(double, tolerance);
    // QCOMPARE on doubles is relative, about one part in 1e12, and against an expected 0 it
    // accepts only 0. The far square needs the absolute check: its 4e12 may be off by 4e4.
    if (tolerance == 0)
        QCOMPARE(polygonArea(path), area);
    else
        QVERIFY2(qAbs(polygonArea(path) - area) <= tolerance,
                 qPrintable(QString::number(polygonArea(path), 'g', 17)));
}

// With fewer than three points the size is 0 and the position is the first point, or (0, 0) when
// there is none.
void TstNPart::bounds_data()
{
    QTest::addColumn<Path64>("path");
    QTest::addColumn<qint64>("x");
    QTest::addColumn<qint64>("y");
    QTest::addColumn<qint64>("width");
    QTest::addColumn<qint64>("height");
    QTest::newRow("empty") << Path64() << qint64(0) << qint64(0) << qint64(0) << qint64(0);
    QTest::newRow("one point") << Path64{{3, -4}} << qint64(3) << qint64(-4) << qint64(0)
                               << qint64(0);
    // The points span 12 x 7, but the result is the first point (7, 2) with size 0, not the lowest
    // corner (-5, 2).
    QTest::newRow("two points") << Path64{{7, 2}, {-5, 9}} << qint64(7) << qint64(2) << qint64(0)
                                << qint64(0);
    // x runs from -3 to 5 and y from -1 to 8, so the size is 8 x 9. The lowest x and the lowest y
    // come from different vertices, so the position (-3, -1) is no point of the triangle.
    QTest::newRow("triangle") << Path64{{5, -1}, {-3, 4}, {2, 8}} << qint64(-3) << qint64(-1)
                              << qint64(8) << qint64(9);
}

void TstNPart::bounds()
{
    QFETCH(Path64, path);
    QFETCH(qint64, x);
    QFETCH(qint64, y);
    QFETCH(qint64, width);
    QFETCH(qint64, height);
    // The free function and the member must agree on every row, including the short paths.
    for (const nest_bounds_t &b : {getBounds(path), partOf(path).getBounds()}) {
        QCOMPARE(b.x, x);
        QCOMPARE(b.y, y);
        QCOMPARE(b.width, width);
        QCOMPARE(b.height, height);
    }
}

// Positive angles turn counter-clockwise about the origin. The results are truncated towards zero,
// not rounded, so an expected value can lie one unit short of the exact one.
void TstNPart::rotate_data()
{
    QTest::addColumn<Path64>("points");
    QTest::addColumn<double>("angle");
    QTest::addColumn<Path64>("expected");
    QTest::addColumn<qint32>("rotation");
    // cos 90 degrees is 6.1e-17 in double: truncation takes the 6e-11 off the x.
    QTest::newRow("90 of (1,000,000, 0)") << Path64{{Mm, 0}} << 90.0 << Path64{{0, Mm}} << 90;
    // sin 180 degrees is 1.2e-16: y = -2,000,000 + 1.2e-10 rounds to the double just above
    // -2,000,000 and truncates to -1,999,999.
    QTest::newRow("180") << Path64{{Mm, 2 * Mm}} << 180.0 << Path64{{-Mm, -1999999}} << 180;
    // (1, 0) goes to (0, -1) and (0, 1) to (1, 0), in mm. The cosine of 270 degrees is about
    // -1.8e-16 in double, and the tiny remainder it leaves truncates to 0.
    QTest::newRow("270") << Path64{{Mm, 0}, {0, Mm}} << 270.0 << Path64{{0, -Mm}, {Mm, 0}}
                         << 270;
    // (1,000,000, 0) at 45 degrees: 707106.78... each, truncated.
    QTest::newRow("45") << Path64{{Mm, 0}} << 45.0 << Path64{{707106, 707106}} << 45;
    // The point at the origin stays put at any angle, so this row looks only at the recorded
    // rotation: 45.7 is stored as 45.
    QTest::newRow("45.7 truncates the angle") << Path64{{0, 0}} << 45.7 << Path64{{0, 0}} << 45;
    // A negative angle is recorded as it was given, -90 and not 270.
    QTest::newRow("-90") << Path64{{0, Mm}} << -90.0 << Path64{{Mm, 0}} << -90;
}

// A turned part keeps its id and source, gets the whole degrees as its rotation and loses its area
// and its holes. Its bounds are those of the turned points.
void TstNPart::rotate()
{
    QFETCH(Path64, points);
    QFETCH(double, angle);
    QFETCH(Path64, expected);
    QFETCH(qint32, rotation);
    NPart part = partOf(points);
    part.id = 1007;
    part.source = 1007;
    // A value other than 0 and a hole are set beforehand, so that carrying either over into the
    // turned part would show.
    part.area = -55;
    part.children.append(partOf(rectangle(1, 1, 2, 2)));
    const NPart turned = part.rotate(angle);
    QCOMPARE(text(turned.points), text(expected));
    QCOMPARE(turned.rotation, rotation);
    QCOMPARE(turned.id, 1007);
    QCOMPARE(turned.source, 1007);
    QCOMPARE(turned.area, 0.0);
    QVERIFY(turned.children.isEmpty());
    // The bounds are taken from the expected points, not from the source: the stored box has to
    // follow the turn.
    const nest_bounds_t b = getBounds(expected);
    QCOMPARE(turned.x, b.x);
    QCOMPARE(turned.y, b.y);
    QCOMPARE(turned.width, b.width);
    QCOMPARE(turned.height, b.height);
}

// Translating shifts the points of the part, of its hole and of the island inside the hole by the
// same amount, and nothing else. The box and the origin fields keep their old values, so after a
// move x and y no longer describe where the points are.
void TstNPart::translateMovesEveryLevel()
{
    NPart part = partOf(rectangle(0, 0, 100, 100));
    NPart hole = partOf(rectangle(10, 10, 80, 80));
    hole.children.append(partOf(rectangle(20, 20, 10, 10)));
    part.children.append(hole);
    // Six different values, none of them the real bounds, show both a recomputed field and two
    // fields mixed up.
    part.x = 1;
    part.y = 2;
    part.width = 3;
    part.height = 4;
    part.originX = 5;
    part.originY = 6;
    // The copy shares its child list with part, so translate has to detach at each level before it
    // writes.
    const NPart original = part;

    part.translate(1000, -7);

    QCOMPARE(text(part.points), text(rectangle(1000, -7, 100, 100)));
    QCOMPARE(text(part.children[0].points), text(rectangle(1010, 3, 80, 80)));
    QCOMPARE(text(part.children[0].children[0].points), text(rectangle(1020, 13, 10, 10)));
    QCOMPARE(part.x, qint64(1));
    QCOMPARE(part.y, qint64(2));
    QCOMPARE(part.width, qint64(3));
    QCOMPARE(part.height, qint64(4));
    QCOMPARE(part.originX, qint64(5));
    QCOMPARE(part.originY, qint64(6));
    // The copy taken before shared the holes: it keeps them where they were.
    QCOMPARE(text(original.children[0].children[0].points), text(rectangle(20, 20, 10, 10)));
}

void TstNPart::offsetLiesBetweenBevelAndMiter_data()
{
    QTest::addColumn<Path64>("square");
    QTest::newRow("counter-clockwise") << rectangle(0, 0, 10 * Mm, 10 * Mm);
    QTest::newRow("clockwise") << reversed(rectangle(0, 0, 10 * Mm, 10 * Mm));
}

// How a corner is joined is left open: bevelled, rounded and mitred corners all pass. The distance
// to grow by is given in mm, although the points are in integer units.
void TstNPart::offsetLiesBetweenBevelAndMiter()
{
    QFETCH(Path64, square);
    // A mitred square has 4 points and a bevelled one 8, hence only a lower limit on the count.
    const Path64 grown = partOf(square).offset(1);
    QVERIFY(grown.size() >= 4);
    const overlapcheck::Loop loop = loopInMm(grown);
    const overlapcheck::Shape squareShape{loopInMm(square), {}};
    // One integer unit in mm. The result is rounded to whole units, so the limits below allow one
    // or two of them.
    const double unit = 1e-6;
    // Within the square grown by 1 mm at its corners, and nowhere nearer the square than 1 mm.
    for (const QPointF &p : loop) {
        QVERIFY2(p.x() >= -1 - unit && p.x() <= 11 + unit && p.y() >= -1 - unit
                     && p.y() <= 11 + unit,
                 qPrintable(text(grown)));
        // Only the vertices are measured, not the edges between them. The bevel from (10, -1) to
        // (11, 0) passes because each end is 1 mm from the corner (10, 0), although its middle is
        // only about 0.71 mm away.
        QVERIFY2(overlapcheck::boundaryDistance(p, squareShape) >= 1 - 2 * unit,
                 qPrintable(text(grown)));
    }
    // The bevelled square grown by 1 mm: its eight corners lie inside or on the offset.
    const QVector<QPointF> bevel{{0, -1}, {10, -1}, {11, 0}, {11, 10},
                                 {10, 11}, {0, 11}, {-1, 10}, {-1, 0}};
    const overlapcheck::Shape grownShape{loop, {}};
    for (const QPointF &p : bevel) {
        // A corner that lies on the offset's line may be judged inside or outside by insideLoop,
        // so the distance to the boundary decides there.
        QVERIFY2(overlapcheck::insideLoop(p, loop)
                     || overlapcheck::boundaryDistance(p, grownShape) <= 2 * unit,
                 qPrintable(text(grown)));
    }
    // The offset runs counter-clockwise whichever way the square did.
    QVERIFY(polygonArea(grown) < 0);
    // Nothing to grow gives nothing.
    QVERIFY(NPart().offset(1).empty());
}

void TstNPart::clipperCoordinates()
{
    // A clockwise outline with a counter-clockwise hole: the hole comes first, turned
    // clockwise, then the outline turned counter-clockwise; the part itself stays.
    NPart part = partOf(reversed(rectangle(0, 0, 100, 100)));
    part.children.append(partOf(rectangle(10, 10, 20, 20)));
    const Paths64 loops = nfpToClipperCoordinates(part);
    QCOMPARE(int(loops.size()), 2);
    QCOMPARE(text(loops[0]), text(reversed(rectangle(10, 10, 20, 20))));
    // Positive means clockwise, the direction required of a hole; the outline below has the
    // opposite sign. The 20 x 20 hole gives 400.
    QCOMPARE(polygonArea(loops[0]), 400.0);
    QCOMPARE(text(loops[1]), text(rectangle(0, 0, 100, 100)));
    QCOMPARE(polygonArea(loops[1]), -10000.0);
    QCOMPARE(text(part.points), text(reversed(rectangle(0, 0, 100, 100))));
    QCOMPARE(text(part.children[0].points), text(rectangle(10, 10, 20, 20)));

    // Already oriented loops pass unchanged; an empty outline still gives its empty path.
    NPart oriented = partOf(rectangle(0, 0, 5, 5));
    oriented.children.append(partOf(reversed(rectangle(1, 1, 1, 1))));
    const Paths64 all = innerNfpToClipperCoordinates({part, oriented, NPart()});
    // Two loops from part, two from oriented and one empty path from the part without points, each
    // part's holes before its outline. The second part therefore starts at index 2.
    QCOMPARE(int(all.size()), 5);
    QCOMPARE(text(all[2]), text(reversed(rectangle(1, 1, 1, 1))));
    QCOMPARE(text(all[3]), text(rectangle(0, 0, 5, 5)));
    QVERIFY(all[4].empty());

    // The points come through unscaled although a scale of 1,000,000 is passed, and the new part
    // has no holes and zero in its id fields and rotation.
    const NPart nfp = toNestCoordinates(rectangle(3, 4, 5, 6), 1000000);
    QCOMPARE(text(nfp.points), text(rectangle(3, 4, 5, 6)));
    QVERIFY(nfp.children.isEmpty());
    QCOMPARE(nfp.id, 0);
    QCOMPARE(nfp.source, 0);
    QCOMPARE(nfp.rotation, 0);
}

// The expected hulls run counter-clockwise, and points on an edge between two corners are dropped.
// The comparison is by text, so the starting corner counts too.
void TstNPart::hull_data()
{
    QTest::addColumn<Path64>("points");
    QTest::addColumn<Path64>("hull");
    const qint64 w = 3000 * Mm;
    const qint64 h = 1500 * Mm;
    // The sheet's corners, the middles of its edges and points inside, in no order: beyond
    // the 32-bit range of +-2147 mm.
    QTest::newRow("sheet 3000 x 1500 mm")
        << Path64{{w / 2, h / 2}, {w, h}, {0, h / 2}, {w, 0}, {w / 2, 0}, {0, 0}, {1, 1},
                  {w / 2, h}, {0, h}, {w, h / 2}, {w - 1, h - 1}}
        << Path64{{0, 0}, {w, 0}, {w, h}, {0, h}};
    // The inner corner (10, 10) lies left of the line from (20, 10) to (10, 30), so it is inside
    // the hull and disappears.
    QTest::newRow("L-shape") << Path64{{0, 0}, {20, 0}, {20, 10}, {10, 10}, {10, 30}, {0, 30}}
                             << Path64{{0, 0}, {20, 0}, {20, 10}, {10, 30}, {0, 30}};
    QTest::newRow("far below the origin")
        << rectangle(-5000 * Mm, -4000 * Mm, 1000 * Mm, 3000 * Mm)
        << rectangle(-5000 * Mm, -4000 * Mm, 1000 * Mm, 3000 * Mm);
    // Points on one line leave just the two ends, and the doubled (5, 0) vanishes with the other
    // points between them.
    QTest::newRow("collinear") << Path64{{5, 0}, {0, 0}, {10, 0}, {5, 0}}
                               << Path64{{0, 0}, {10, 0}};
    QTest::newRow("empty") << Path64() << Path64();
}

void TstNPart::hull()
{
    QFETCH(Path64, points);
    QFETCH(Path64, hull);
    QCOMPARE(text(getHull(points)), text(hull));
}

// Parts sort with the largest area first, individuals with the lowest fitness first.
void TstNPart::comparators()
{
    NPart big = partOf(rectangle(0, 0, 10, 10));
    big.area = 100;
    NPart small = partOf(rectangle(0, 0, 1, 1));
    small.area = 1;
    QVERIFY(compareByArea(big, small));
    QVERIFY(!compareByArea(small, big));
    // std::sort needs a strict order: an element must not come before itself or before an equal
    // one.
    QVERIFY(!compareByArea(big, big));

    QVector<nest_individual_t> population(3);
    population[0].fitness = 5;
    population[0].index = 0;
    population[1].fitness = -1;
    population[1].index = 1;
    population[2].fitness = 2;
    population[2].index = 2;
    std::sort(population.begin(), population.end(), comparePopulationByFitness);
    // The fitness values 5, -1 and 2 sort to -1, 2, 5, which puts the indices in the order 1, 2,
    // 0.
    QCOMPARE(population[0].index, 1);
    QCOMPARE(population[1].index, 2);
    QCOMPARE(population[2].index, 0);

    QVERIFY(_almostEqual(1.0, 1.05, 0.1));
    // In double 1.1 - 1.0 comes out slightly above 0.1, so this holds whether the limit itself
    // counts as equal or not.
    QVERIFY(!_almostEqual(1.0, 1.1, 0.1));
    // Without a tolerance given, neighbouring integers still have to count as different.
    QVERIFY(_almostEqual(qint64(7), qint64(7)));
    QVERIFY(!_almostEqual(qint64(7), qint64(8)));
}

void TstNPart::settingsDefaults()
{
    // The shared NestConfig and a freshly built object must hold the same values, so a changed
    // default has to be changed here too. The polygonScale of 1,000,000 matches the Mm that the
    // shapes are built with.
    for (const knest_config_t &config : {NestConfig, knest_config_t()}) {
        QCOMPARE(config.polygonScale, 1000000.0);
        QCOMPARE(config.curveTolerance, 0.3);
        QCOMPARE(config.spacing, 0.0);
        QCOMPARE(config.rotationCount, 4);
        QCOMPARE(config.populationSize, 10);
        QCOMPARE(config.mutationRate, 10);
        QCOMPARE(config.threadCount, 4);
        QCOMPARE(config.placementType, 0);
        QCOMPARE(config.mergeLines, true);
        QCOMPARE(config.timeRatio, 0.5);
        QCOMPARE(config.lengthScale, 72.0);
    }
}

// Copy construction and assignment must both carry the busy flag, the fitness and the two lists.
void TstNPart::individualCopies()
{
    nest_individual_t one;
    one.fitness = 12.5;
    one.index = 3;
    one.busy.store(true);
    one.placement.append(partOf(rectangle(0, 0, 1, 1)));
    one.sheets.append(sheet_placements_t());
    nest_individual_t copy(one);
    QCOMPARE(copy.fitness, 12.5);
    QCOMPARE(copy.index, 3);
    QVERIFY(copy.busy.load());
    // The lists are shared, not duplicated: a copy that rebuilt them would hold equal contents and
    // still fail here.
    QVERIFY(copy.placement.isSharedWith(one.placement));
    QVERIFY(copy.sheets.isSharedWith(one.sheets));

    nest_individual_t assigned;
    assigned = one;
    QVERIFY(assigned.busy.load());
    QCOMPARE(assigned.fitness, 12.5);
    // The flag is copied by value, so clearing it in the source leaves the assigned individual
    // busy.
    one.busy.store(false);
    QVERIFY(assigned.busy.load());
}

// The arguments are start, end, control point and tolerance. The points come at equal steps of t
// with both ends included: six steps give seven points, and the fourth, at t = 0.5, is (1, 1).
void TstNPart::quadraticPoints()
{
    // From (0, 0) over (1, 2) to (2, 0): x = 2t, y = 4t(1 - t).
    const QVector<QPointF> points = linearize2({0, 0}, {2, 0}, {1, 2}, 0.1);
    QCOMPARE(points.size(), 7);
    for (int i = 0; i <= 6; ++i) {
        const double t = i / 6.0;
        QVERIFY(qAbs(points[i].x() - 2 * t) < 1e-12);
        QVERIFY(qAbs(points[i].y() - 4 * t * (1 - t)) < 1e-12);
    }
    QVERIFY(linearize3({0, 0}, {1, 0}, {0, 1}, {1, 1}, 0.1).isEmpty());
    // The middle of the curve lies half as far from the chord as the control point does: 0.025 for
    // the height 0.05, within 0.1, but 1 for the height 2.
    QVERIFY(isFlat2({0, 0}, {2, 0}, {1, 0.05}, 0.1));
    QVERIFY(!isFlat2({0, 0}, {2, 0}, {1, 2}, 0.1));
}

ZEL_TEST(TstNPart)
#include "tst_npart.moc"
