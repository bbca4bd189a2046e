// The no-fit polygons of nesting: the frame of a sheet, the outer no-fit polygon on both roads
// with its records, the inner fit polygon with and without sheet holes, and degenerate input.
#include "nestshapes.h"

#include <cam/nest/nestgeometry.h>
#include <cam/nest/nestnfp.h>
#include <support/zeltestregistry.h>

#include <QtTest>

using namespace nestshapes;

namespace
{

// The loop's bounds within `tolerance` nesting units of (x0, y0) to (x1, y1).
bool boundsNear(const Path64 &path, qint64 x0, qint64 y0, qint64 x1, qint64 y1, qint64 tolerance)
{
    const nest_bounds_t b = getBounds(path);
    return qAbs(b.x - x0) <= tolerance && qAbs(b.y - y0) <= tolerance
        && qAbs(b.x + b.width - x1) <= tolerance && qAbs(b.y + b.height - y1) <= tolerance;
}

// Every point lies on the rectangle's outline or at one of its corners; all four corners come.
bool isRectangle(const Path64 &path, qint64 x0, qint64 y0, qint64 x1, qint64 y1)
{
    int corners = 0;
    for (const Point64 &p : path) {
        const bool onX = p.X == x0 || p.X == x1;
        const bool onY = p.Y == y0 || p.Y == y1;
        if (!onX && !onY)
            return false;
        if (p.X < x0 || p.X > x1 || p.Y < y0 || p.Y > y1)
            return false;
        corners += onX && onY;
    }
    return corners == 4;
}

// The box of every point (getBounds keeps a two-point path's first point alone).
nest_bounds_t boxOf(const Path64 &path)
{
    nest_bounds_t box;
    if (path.empty())
        return box;
    qint64 x1 = path.front().X;
    qint64 y1 = path.front().Y;
    box.x = x1;
    box.y = y1;
    for (const Point64 &p : path) {
        box.x = std::min<qint64>(box.x, p.X);
        box.y = std::min<qint64>(box.y, p.Y);
        x1 = std::max<qint64>(x1, p.X);
        y1 = std::max<qint64>(y1, p.Y);
    }
    box.width = x1 - box.x;
    box.height = y1 - box.y;
    return box;
}

} // namespace

class TstNestNfp : public QObject
{
    Q_OBJECT

private slots:
    void frame_data();
    void frame();
    void outerOfSquares();
    void outerOfHoledPart_data();
    void outerOfHoledPart();
    void outerWithoutLoopIsEmpty_data();
    void outerWithoutLoopIsEmpty();
    void innerOfSheet();
    void innerOfLargerPart();
    void innerOfSheetWithHole();
    void degenerateInput_data();
    void degenerateInput();
};

void TstNestNfp::frame_data()
{
    QTest::addColumn<qint64>("w");
    QTest::addColumn<qint64>("h");
    QTest::addColumn<qint64>("x");
    QTest::addColumn<qint64>("y");
    QTest::addColumn<qint64>("fw");
    QTest::addColumn<qint64>("fh");
    // w' = trunc(1000 x 1.1) = 1100, x' = trunc(0 - (1100 - 1100 / 1.1) x 0.5) = -50; the
    // quotient 999.99999999999989 leaves 50.00000000000006 to truncate.
    QTest::newRow("1000 x 500 units") << qint64(1000) << qint64(500) << qint64(-50) << qint64(-25)
                                      << qint64(1100) << qint64(550);
    QTest::newRow("1000 x 500 mm") << 1000 * Mm << 500 * Mm << -50 * Mm << -25 * Mm << 1100 * Mm
                                   << 550 * Mm;
    QTest::newRow("empty sheet") << qint64(0) << qint64(0) << qint64(0) << qint64(0) << qint64(0)
                                 << qint64(0);
}

void TstNestNfp::frame()
{
    QFETCH(qint64, w);
    QFETCH(qint64, h);
    QFETCH(qint64, x);
    QFETCH(qint64, y);
    QFETCH(qint64, fw);
    QFETCH(qint64, fh);
    NPart sheet = partOf({{0, 0}, {0, h}, {w, h}, {w, 0}});
    sheet.id = 5000000;
    sheet.source = 7;
    const NPart frame = getFrame(sheet);
    QCOMPARE(text(frame.points), text(rectangle(x, y, fw, fh)));
    QCOMPARE(frame.x, x);
    QCOMPARE(frame.y, y);
    QCOMPARE(frame.width, fw);
    QCOMPARE(frame.height, fh);
    QCOMPARE(frame.source, 7);
    QCOMPARE(frame.id, 0);
    QCOMPARE(frame.rotation, 0);
    QCOMPARE(frame.area, 0.0);
    QCOMPARE(frame.children.size(), 1);
    QCOMPARE(text(frame.children[0].points), text(sheet.points));
    QCOMPARE(frame.children[0].id, 5000000);
}

void TstNestNfp::outerOfSquares()
{
    // B of side 4 touches A of side 10 with its first point (its lower-left corner) anywhere
    // on the square (-4, -4) to (10, 10).
    NPart a = partOf(rectangle(0, 0, 10 * Mm, 10 * Mm));
    a.source = 1001;
    a.rotation = 90;
    NPart b = partOf(rectangle(0, 0, 4 * Mm, 4 * Mm));
    b.source = 1258;
    b.rotation = 180;
    QVector<place_result_t> records;
    const QVector<NPart> nfp = getOuterNfp(a, b, false, records);
    QCOMPARE(nfp.size(), 1);
    QVERIFY2(isRectangle(nfp[0].points, -4 * Mm, -4 * Mm, 10 * Mm, 10 * Mm),
             qPrintable(text(nfp[0].points)));
    QCOMPARE(polygonArea(nfp[0].points), -14.0 * Mm * 14.0 * Mm);
    QVERIFY(nfp[0].children.isEmpty());
    QCOMPARE(nfp[0].id, 0);
    QCOMPARE(nfp[0].source, 0);

    // The locus is of B's first point: B elsewhere gives the same, and B from its upper-right
    // corner touches A with that corner on (0, 0) to (14, 14).
    b.translate(100 * Mm, -30 * Mm);
    const QVector<NPart> moved = getOuterNfp(a, b, false, records);
    QCOMPARE(moved.size(), 1);
    QVERIFY2(isRectangle(moved[0].points, -4 * Mm, -4 * Mm, 10 * Mm, 10 * Mm),
             qPrintable(text(moved[0].points)));
    QVector<place_result_t> others;
    const QVector<NPart> corner =
        getOuterNfp(a, partOf({{4 * Mm, 4 * Mm}, {0, 4 * Mm}, {0, 0}, {4 * Mm, 0}}), false, others);
    QCOMPARE(corner.size(), 1);
    QVERIFY2(isRectangle(corner[0].points, 0, 0, 14 * Mm, 14 * Mm), qPrintable(text(corner[0].points)));

    // Each computation is recorded: the sources' low bytes (1001 = 0x3e9, 1258 = 0x4ea) and
    // the rotations.
    QCOMPARE(records.size(), 2);
    QCOMPARE(records[0].a_source, QString(QChar(0xe9)));
    QCOMPARE(records[0].b_source, QString(QChar(0xea)));
    QCOMPARE(records[0].a_rotation, 90.0);
    QCOMPARE(records[0].b_rotation, 180.0);
    QCOMPARE(records[0].nfp.size(), 1);
    QCOMPARE(text(records[0].nfp[0].points), text(nfp[0].points));
}

void TstNestNfp::outerOfHoledPart_data()
{
    QTest::addColumn<qint64>("ax");
    QTest::addColumn<qint64>("bx");
    QTest::addColumn<qint64>("tolerance");
    // s = 214748368 / 110e6: within a nesting unit.
    QTest::newRow("at the origin") << qint64(0) << qint64(0) << qint64(1);
    // A from -1000 mm, B from +1000 mm: the sums of the bounds stay small, but the mapped
    // points are not; the scale takes the largest coordinate, 1100 mm (1 / s = 5.1 units).
    QTest::newRow("far on either side") << -1000 * Mm << 1000 * Mm << qint64(12);
}

void TstNestNfp::outerOfHoledPart()
{
    // A square of 100 with a hole (30, 30) to (70, 70), B a square of 10: B touches A from
    // outside with its corner on (-10, -10) to (100, 100) and fits in the hole with it in
    // (30, 30) to (60, 60), all from A's corner.
    QFETCH(qint64, ax);
    QFETCH(qint64, bx);
    QFETCH(qint64, tolerance);
    NPart a = partOf(rectangle(ax, 0, 100 * Mm, 100 * Mm));
    a.children.append(partOf(rectangle(ax + 30 * Mm, 30 * Mm, 40 * Mm, 40 * Mm)));
    const NPart b = partOf(rectangle(bx, 0, 10 * Mm, 10 * Mm));
    QVector<place_result_t> records;
    const QVector<NPart> nfp = getOuterNfp(a, b, false, records);
    QCOMPARE(nfp.size(), 1);
    QVERIFY2(boundsNear(nfp[0].points, ax - 10 * Mm, -10 * Mm, ax + 100 * Mm, 100 * Mm, tolerance),
             qPrintable(text(nfp[0].points)));
    QCOMPARE(nfp[0].children.size(), 1);
    QVERIFY2(boundsNear(nfp[0].children[0].points, ax + 30 * Mm, 30 * Mm, ax + 60 * Mm, 60 * Mm,
                        tolerance),
             qPrintable(text(nfp[0].children[0].points)));
    // The outline counter-clockwise, the hole clockwise, as for clipping.
    QVERIFY(polygonArea(nfp[0].points) < 0);
    QVERIFY(polygonArea(nfp[0].children[0].points) > 0);
    QCOMPARE(records.size(), 1);
    QCOMPARE(records[0].nfp.size(), 1);

    // Asked as inside, the same road, and nothing is recorded.
    const QVector<NPart> inside = getOuterNfp(a, b, true, records);
    QCOMPARE(inside.size(), 1);
    QCOMPARE(text(inside[0].points), text(nfp[0].points));
    QCOMPARE(records.size(), 1);
}

void TstNestNfp::outerWithoutLoopIsEmpty_data()
{
    QTest::addColumn<Path64>("a");
    QTest::addColumn<Path64>("b");
    // Every parallelogram of two segments on one line has no area: the sum has no loop.
    QTest::newRow("collinear") << Path64{{0, 0}, {10 * Mm, 0}, {20 * Mm, 0}}
                               << Path64{{0, 0}, {3 * Mm, 0}, {5 * Mm, 0}};
    QTest::newRow("A without points") << Path64() << rectangle(0, 0, 4 * Mm, 4 * Mm);
    QTest::newRow("B without points") << rectangle(0, 0, 4 * Mm, 4 * Mm) << Path64();
}

void TstNestNfp::outerWithoutLoopIsEmpty()
{
    // No counter-clockwise loop gives an empty list, which the placement treats as an error,
    // never one polygon without points that would leave A out of the forbidden region.
    QFETCH(Path64, a);
    QFETCH(Path64, b);
    QVector<place_result_t> records;
    const QVector<NPart> nfp = getOuterNfp(partOf(a), partOf(b), false, records);
    QVERIFY2(nfp.isEmpty(), qPrintable(nfp.isEmpty() ? QString() : text(nfp[0].points)));
    QVERIFY(records.isEmpty());
}

void TstNestNfp::innerOfSheet()
{
    // A sheet of 100 x 50 in the placement's vertex order and a square of 10 from its
    // lower-left corner: the corner may go anywhere on (0, 0) to (90, 40).
    const NPart sheet = partOf({{0, 0}, {0, 50 * Mm}, {100 * Mm, 50 * Mm}, {100 * Mm, 0}});
    const NPart b = partOf(rectangle(0, 0, 10 * Mm, 10 * Mm));
    QVector<place_result_t> records;
    const QVector<NPart> inner = getInnerNfp(sheet, b, records);
    QCOMPARE(inner.size(), 1);
    QVERIFY2(isRectangle(inner[0].points, 0, 0, 90 * Mm, 40 * Mm), qPrintable(text(inner[0].points)));
    QCOMPARE(std::fabs(polygonArea(inner[0].points)), 90.0 * Mm * 40.0 * Mm);
    QVERIFY(inner[0].children.isEmpty());
    // The frame's road is asked as inside, and the sheet has no source: nothing recorded.
    QVERIFY(records.isEmpty());
}

void TstNestNfp::innerOfLargerPart()
{
    // A bar of 120 x 10 fits in no sheet of 100 x 50: the frame's no-fit polygon itself, the
    // frame (-5, -2.5) to (105, 52.5) grown by the bar down and to the left, without a hole.
    // The rescale (s = 214748368 / 225e6) keeps it within two nesting units.
    const NPart sheet = partOf({{0, 0}, {0, 50 * Mm}, {100 * Mm, 50 * Mm}, {100 * Mm, 0}});
    const NPart bar = partOf(rectangle(0, 0, 120 * Mm, 10 * Mm));
    QVector<place_result_t> records;
    const QVector<NPart> inner = getInnerNfp(sheet, bar, records);
    QCOMPARE(inner.size(), 1);
    QVERIFY(inner[0].children.isEmpty());
    QVERIFY2(boundsNear(inner[0].points, -125 * Mm, -12500000, 105 * Mm, 52500000, 2),
             qPrintable(text(inner[0].points)));
}

void TstNestNfp::innerOfSheetWithHole()
{
    // A hole (40, 20) to (60, 30) in the sheet takes (30, 10) to (60, 30) out of (0, 0) to
    // (90, 40): an outline and a clockwise hole.
    NPart sheet = partOf({{0, 0}, {0, 50 * Mm}, {100 * Mm, 50 * Mm}, {100 * Mm, 0}});
    sheet.children.append(partOf(rectangle(40 * Mm, 20 * Mm, 20 * Mm, 10 * Mm)));
    NPart b = partOf(rectangle(0, 0, 10 * Mm, 10 * Mm));
    QVector<place_result_t> records;
    QVector<NPart> inner = getInnerNfp(sheet, b, records);
    QCOMPARE(inner.size(), 2);
    QVERIFY2(isRectangle(inner[0].points, 0, 0, 90 * Mm, 40 * Mm), qPrintable(text(inner[0].points)));
    QCOMPARE(polygonArea(inner[0].points), -90.0 * Mm * 40.0 * Mm);
    QVERIFY2(isRectangle(inner[1].points, 30 * Mm, 10 * Mm, 60 * Mm, 30 * Mm),
             qPrintable(text(inner[1].points)));
    QCOMPARE(polygonArea(inner[1].points), 30.0 * Mm * 20.0 * Mm);
    // The hole's no-fit polygon is recorded; the whole only when both have a source.
    QCOMPARE(records.size(), 1);
    sheet.source = 3;
    b.source = 1004;
    inner = getInnerNfp(sheet, b, records);
    QCOMPARE(records.size(), 3);
    QCOMPARE(records[2].a_source, QString(QChar(3)));
    QCOMPARE(records[2].b_source, QString(QChar(1004 & 0xff)));
}

void TstNestNfp::degenerateInput_data()
{
    QTest::addColumn<Path64>("a");
    QTest::addColumn<bool>("holed");
    QTest::addColumn<Path64>("b");
    const Path64 square = rectangle(0, 0, 10 * Mm, 10 * Mm);
    QTest::newRow("empty part") << square << false << Path64();
    QTest::newRow("empty sheet") << Path64() << false << square;
    QTest::newRow("empty holed") << Path64() << true << Path64();
    QTest::newRow("two points") << Path64{{0, 0}, {10 * Mm, 0}} << false << square;
    QTest::newRow("two points holed") << Path64{{0, 0}, {10 * Mm, 0}} << true
                                      << Path64{{0, 0}, {0, Mm}};
    QTest::newRow("collinear holed") << Path64{{0, 0}, {5 * Mm, 0}, {10 * Mm, 0}} << true
                                     << Path64{{0, 0}, {5 * Mm, 0}, {9 * Mm, 0}};
    // A bow tie crossing itself and a square touching itself at a corner.
    QTest::newRow("bow tie") << Path64{{0, 0}, {10 * Mm, 10 * Mm}, {10 * Mm, 0}, {0, 10 * Mm}}
                             << true << square;
    QTest::newRow("self-touching")
        << Path64{{0, 0}, {10 * Mm, 0}, {10 * Mm, 10 * Mm}, {5 * Mm, 10 * Mm}, {5 * Mm, 0},
                  {0, 10 * Mm}}
        << false << square;
    const qint64 far = qint64(1e15);
    QTest::newRow("far apart") << rectangle(far, far, 10 * Mm, 10 * Mm) << false
                               << rectangle(-far, -far, 4 * Mm, 4 * Mm);
    QTest::newRow("far apart holed") << rectangle(far, far, 10 * Mm, 10 * Mm) << true
                                     << rectangle(-far, -far, 4 * Mm, 4 * Mm);
    QTest::newRow("far out") << rectangle(-far, far, 2 * far, 10 * Mm) << true
                             << rectangle(far, -far, far, far);
}

void TstNestNfp::degenerateInput()
{
    // Nothing crashes or overflows (the sanitizer builds watch); the results stay in reach of
    // the true ones.
    QFETCH(Path64, a);
    QFETCH(bool, holed);
    QFETCH(Path64, b);
    NPart pa = partOf(a);
    if (holed) {
        const nest_bounds_t box = boxOf(a);
        pa.children.append(partOf(rectangle(box.x + box.width / 4, box.y + box.height / 4,
                                            box.width / 2, box.height / 2)));
    }
    const NPart pb = partOf(b);
    QVector<place_result_t> records;
    const QVector<NPart> outer = getOuterNfp(pa, pb, false, records);
    const QVector<NPart> inner = getInnerNfp(pa, pb, records);
    QVector<NPart> direct;
    calculateNFP(pa, pb, direct);

    // Every point of a no-fit polygon lies where B's first point can touch A: within the
    // bounds of A less B moved by B's first point, widened by the rescale's error (two units of
    // 1 / s, s = 214748368 / M).
    const nest_bounds_t ab = boxOf(a);
    const nest_bounds_t bb = boxOf(b);
    const qint64 b0x = b.empty() ? 0 : b.front().X;
    const qint64 b0y = b.empty() ? 0 : b.front().Y;
    double m = 1;
    for (const Path64 &path : {a, b}) {
        for (const Point64 &p : path)
            m = std::max({m, std::fabs(double(p.X)), std::fabs(double(p.Y))});
    }
    m = std::max({m, double(ab.x + ab.width) + double(bb.x + bb.width),
                  double(ab.y + ab.height) + double(bb.y + bb.height)});
    const double slack = 4 * m / 214748368.0 + 2;
    for (const QVector<NPart> *list : {&outer, static_cast<const QVector<NPart> *>(&direct)}) {
        for (const NPart &nfp : *list) {
            for (const Point64 &p : nfp.points) {
                QVERIFY2(double(p.X) >= double(ab.x) - double(bb.x + bb.width) + b0x - slack
                             && double(p.X) <= double(ab.x + ab.width) - double(bb.x) + b0x + slack
                             && double(p.Y) >= double(ab.y) - double(bb.y + bb.height) + b0y - slack
                             && double(p.Y) <= double(ab.y + ab.height) - double(bb.y) + b0y + slack,
                         qPrintable(text(nfp.points)));
            }
        }
    }
    // No part without points gives a polygon.
    if (a.empty() || b.empty()) {
        QVERIFY(outer.isEmpty());
        QVERIFY(direct.isEmpty());
    }
    // The other helpers on the same outline.
    QVERIFY(std::isfinite(polygonArea(a)));
    QVERIFY(getHull(a).size() <= a.size());
    QVERIFY(SimplifyPath(a, Mm).size() <= a.size());
    Q_UNUSED(pa.offset(1));
    Q_UNUSED(inner);
}

ZEL_TEST(TstNestNfp)
#include "tst_nestnfp.moc"
