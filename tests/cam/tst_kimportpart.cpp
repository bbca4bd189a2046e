// The CAM part: its chain with arcs split, copies, the hole tree and orientation by depth and
// kerf side, bounds, the joining primitives, the paths moved out, splines made lines, the
// integer point-in-polygon test, transforms with their leads, and the lead record.
#include "partbuilders.h"

#include <cam/kcontour.h>
#include <cam/kimportpart.h>
#include <cam/klead.h>
#include <nc/k3spline.h>
#include <nc/kimport2d.h>
#include <support/debugcollector.h>
#include <support/fakecorebase.h>
#include <support/zeltestregistry.h>

#include <QtTest>
#include <cmath>
#include <memory>

namespace
{

// Start of each segment, then the last end.
QVector<QPointF> chainPoints(const KImportPart &p)
{
    // A chain of n segments gives n + 1 points, an empty one none. A joint shows up by the start
    // of its later segment, so a gap there is not visible in this list; endToEnd looks for those.
    QVector<QPointF> out;
    for (const KImport2D *s : *p.import_2d)
        out.append(QPointF(s->start.x, s->start.y));
    if (!p.import_2d->isEmpty())
        out.append(QPointF(p.import_2d->last()->end.x, p.import_2d->last()->end.y));
    return out;
}

// The comparison is exact and leaves z out: joining code has to copy a meeting point, not merely
// come close to it. Chains of no or one segment pass.
bool endToEnd(const KImportPart &p)
{
    for (int i = 1; i < p.import_2d->size(); ++i) {
        const X3Point &a = p.import_2d->at(i - 1)->end;
        const X3Point &b = p.import_2d->at(i)->start;
        if (a.x != b.x || a.y != b.y)
            return false;
    }
    return true;
}

// The tolerance applies to each axis on its own and includes its limit.
bool near(const QPointF &a, const QPointF &b, double eps = 1e-9)
{
    return std::fabs(a.x() - b.x()) <= eps && std::fabs(a.y() - b.y()) <= eps;
}

// Sizes are compared first, because a failing QCOMPARE returns from this helper and so keeps the
// loop from reading past the end of expected. The calling test goes on after such a return.
void compareChain(const KImportPart &p, const QVector<QPointF> &expected)
{
    const QVector<QPointF> got = chainPoints(p);
    QCOMPARE(got.size(), expected.size());
    for (int i = 0; i < got.size(); ++i)
        QVERIFY2(
            near(got[i], expected[i]),
            qPrintable(QStringLiteral("point %1: %2, %3").arg(i).arg(got[i].x()).arg(got[i].y())));
}

// Signed area of the part's geometric contour, built anew (positive counter-clockwise).
double contourArea(KImportPart *p)
{
    // Old contours are cleared so that first() is the one built from the present chain. Building
    // may also turn the chain, which is what the callers read from the sign. remake_pline goes
    // before the area is read, as in nestHoles.
    p->clearContours();
    p->updateExtContours();
    KContour *c = p->ExtContours.first();
    c->remake_pline();
    return c->getContourArea();
}

// The Bezier through four points 10 apart from (100, 0).
KImport2D *bezierOf()
{
    // The caller takes over the new segment; the tests here hand it to a part.
    auto *s = new KImport2D;
    s->initBezier3({100, 0}, {110, 0}, {120, 0}, {130, 0});
    return s;
}

} // namespace

// QtTest runs a slot once for each row of the _data slot of the same name. The other slots run
// once.
class TstKImportPart : public QObject
{
    Q_OBJECT

private slots:
    void arcSplit_data();
    void arcSplit();
    void copy();
    void copySplitsArcsAndHoles();
    void contourEmpty();
    void attachOrients_data();
    void attachOrients();
    void orientation_data();
    void orientation();
    void nestHoles_data();
    void nestHoles();
    void connected_data();
    void connected();
    void merge_data();
    void merge();
    void mergeAtTheNearEnd();
    void closing_data();
    void closing();
    void chainDistances();
    void duplicateSegments_data();
    void duplicateSegments();
    void geometricContour_data();
    void geometricContour();
    void degenerate();
    void pathsMovedOut();
    void splinesBecomeLines();
    void pointInPolygonWide_data();
    void pointInPolygonWide();
    void translateMovesLeads();
    void rotateMovesAll();
    void transformsUnlockLeads_data();
    void transformsUnlockLeads();
    void smallHolesDropped();
    void leadSettings();
    void leadPointer();
};

void TstKImportPart::arcSplit_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<double>("from");
    QTest::addColumn<double>("to");
    QTest::addColumn<int>("pieces");
    QTest::addColumn<double>("sweep"); // of each piece, degrees
    QTest::addColumn<QRectF>("bounds");
    // Radius 10 about the origin. n = floor(3 |s| / 360) + 1.
    QTest::newRow("300 ccw: 3 of 100")
        << 3 << 0.0 << 300.0 << 3 << 100.0 << QRectF(QPointF(-10, -10), QPointF(10, 10));
    // floor(390 / 360) + 1 = 2. The top at 90 degrees lies within the sweep and sets the upper
    // bound to 10, though neither end is that high.
    QTest::newRow("130 ccw: 2 of 65")
        << 3 << 0.0 << 130.0 << 2 << 65.0
        << QRectF(QPointF(10 * std::cos(130 * Pi / 180), 0), QPointF(10, 10));
    // 120 degrees is the longest arc here that stays in one piece; the left bound is 10 cos(120
    // degrees) = -5.
    QTest::newRow("120 ccw stays")
        << 3 << 0.0 << 120.0 << 1 << 120.0 << QRectF(QPointF(-5, 0), QPointF(10, 10));
    // Coinciding ends mean a full turn and not an empty arc: floor(1080 / 360) + 1 = 4 pieces.
    QTest::newRow("cw, ends coincide: 4 of 90")
        << 2 << 0.0 << 0.0 << 4 << -90.0 << QRectF(QPointF(-10, -10), QPointF(10, 10));
    QTest::newRow("cw 300: 3 of 100")
        << 2 << 0.0 << 60.0 << 3 << -100.0 << QRectF(QPointF(-10, -10), QPointF(10, 10));
}

void TstKImportPart::arcSplit()
{
    QFETCH(int, kind);
    QFETCH(double, from);
    QFETCH(double, to);
    QFETCH(int, pieces);
    QFETCH(double, sweep);
    QFETCH(QRectF, bounds);
    KImportPart part(1, QString());
    KImport2D *arc = arcOf(kind, 10, from, to);
    // The ends are copied before appendCmd, because the given arc becomes the last piece of the
    // split and its start moves.
    const X3Point start = arc->start;
    const X3Point end = arc->end;
    part.appendCmd(arc);
    QCOMPARE(part.import_2d->size(), pieces);
    // The given object itself stays in the chain as its last piece, so a pointer the caller holds
    // remains valid but then covers just the end of the arc.
    QCOMPARE(part.import_2d->last(), arc);
    QCOMPARE(part.import_2d->first()->start.x, start.x);
    QCOMPARE(part.import_2d->first()->start.y, start.y);
    QCOMPARE(arc->end.x, end.x);
    QCOMPARE(arc->end.y, end.y);
    QVERIFY(endToEnd(part));
    for (const KImport2D *s : *part.import_2d) {
        QCOMPARE(s->action, kind);
        QCOMPARE(s->rx, 10.0);
        QCOMPARE(s->center.x, 0.0);
        QVERIFY2(std::fabs(s->getArcDeltaAngle() * 180 / Pi - sweep) < 1e-9,
                 qPrintable(QString::number(s->getArcDeltaAngle() * 180 / Pi, 'g', 15)));
    }
    // The bounds come from appendCmd alone; no refresh is called. topLeft() holds the smaller y
    // here, since the rectangles are built from minimum to maximum.
    QVERIFY(near(part.x3pmin, bounds.topLeft(), 1e-9));
    QVERIFY(near(part.x3pmax, bounds.bottomRight(), 1e-9));
}

void TstKImportPart::copy()
{
    KImportPart source(7, QStringLiteral("cut"));
    source.appendCmd(lineOf(0, 0, 10, 0));
    // This segment has no length. The copy is expected to leave it out, which is why 4 appended
    // lines give 3 in the copy.
    source.appendCmd(lineOf(10, 0, 10, 0)); // no move
    source.appendCmd(lineOf(10, 0, 10, 10));
    source.appendCmd(lineOf(10, 10, 0, 0));
    source.layer_id = 3;
    source.part_id = 12;
    source.kerf = 1.5;
    source.center = QPointF(4, 4);
    source.closed = true;
    source.enabled = false;
    source.clockwise = 1;
    source.setExternalCount(2);
    source.updateExtContours();
    source.OutContours.append(new KContour(source.ExtContours.first()));
    source.OutIslands.append(new KContour(true));
    auto *lead = new KLead;
    lead->x2 = 5;
    lead->pointer = 2;
    source.leads.append(lead);
    source.children = new QVector<KImportPart *>;

    // The collector starts after the source is built, so the lines checked at the end come from
    // the copying.
    DebugCollector log;
    KImportPart copy(&source);
    QCOMPARE(copy.import_2d->size(), 3);
    QVERIFY(endToEnd(copy));
    // The segments are new objects: changing or freeing one chain must not touch the other. The
    // leads below follow the same rule.
    QVERIFY(copy.import_2d->first() != source.import_2d->first());
    // The identity and the computed state start afresh: part id, kerf, centre and the three
    // contour lists are not carried over. A copy needs its contours built again before they are
    // used.
    QCOMPARE(copy.part_id, -1);
    QCOMPARE(copy.kerf, 0.0);
    QCOMPARE(copy.center, QPointF(0, 0));
    QVERIFY(copy.ExtContours.isEmpty());
    QVERIFY(copy.OutContours.isEmpty());
    QVERIFY(copy.OutIslands.isEmpty());
    // What describes the part is kept: the closed and enabled flags, depth, layer, path id and the
    // direction found.
    QVERIFY(copy.closed);
    QVERIFY(!copy.enabled);
    QCOMPARE(copy.x3pmin, QPointF(0, 0));
    QCOMPARE(copy.x3pmax, QPointF(10, 10));
    QCOMPARE(copy.external_count, 2);
    QCOMPARE(copy.layer_id, 3);
    QCOMPARE(copy.path_id, 7);
    QCOMPARE(copy.clockwise, 1);
    QCOMPARE(copy.layer, QStringLiteral("cut"));
    // An empty hole list is copied as one.
    QVERIFY(copy.children);
    QVERIFY(copy.children->isEmpty());
    QCOMPARE(copy.leads.size(), 1);
    QVERIFY(copy.leads.first() != lead);
    QCOMPARE(copy.leads.first()->x2, 5.0);
    QCOMPARE(copy.leads.first()->pointer, 2);
    QVERIFY(!log.lines().isEmpty());

    // A null source gives a usable empty part: the segment list exists, while the hole list stays
    // null. Code that walks the holes has to check for that.
    const KImportPart none(nullptr);
    QCOMPARE(none.path_id, 0);
    QVERIFY(none.layer.isEmpty());
    QVERIFY(none.import_2d && none.import_2d->isEmpty());
    QVERIFY(!none.children);
}

void TstKImportPart::copySplitsArcsAndHoles()
{
    KImportPart source(1, QString());
    // Put into the vector as one arc: the copy splits it.
    source.import_2d->append(arcOf(3, 10, 0, 300));
    KImportPart *hole = squareOf(2, 2, 1, true);
    hole->appendPart(squareOf(2.2, 2.2, 0.5, true));
    source.appendPart(hole);
    // The zero-length line also goes in directly, two levels down, to show that the copy drops
    // such lines in holes of holes and not just in the outer chain.
    source.children->first()->children->first()->import_2d->append(lineOf(0, 0, 0, 0));

    KImportPart copy(&source);
    QCOMPARE(copy.import_2d->size(), 3);
    QVERIFY(endToEnd(copy));
    QCOMPARE(copy.children->size(), 1);
    KImportPart *h = copy.children->first();
    QVERIFY(h != hole);
    // appendPart sets the depth of a hole to one more than its parent's and passes that on
    // downwards, so the copied holes stand at 1 and 2 under a source at 0.
    QCOMPARE(h->external_count, 1);
    QCOMPARE(h->import_2d->size(), 4);
    QCOMPARE(h->children->size(), 1);
    QCOMPARE(h->children->first()->external_count, 2);
    // The zero-length line of the inner hole is left out.
    QCOMPARE(h->children->first()->import_2d->size(), 4);
}

void TstKImportPart::contourEmpty()
{
    KImportPart noHoles(1, QString());
    noHoles.import_2d->append(lineOf(3, 3, 3, 3));
    // The question has a side effect: isContourEmpty removes segments without length before it
    // answers, so the list is empty afterwards.
    QVERIFY(noHoles.isContourEmpty());
    QVERIFY(noHoles.import_2d->isEmpty());

    KImportPart emptyHoles(1, QString());
    emptyHoles.import_2d->append(lineOf(3, 3, 3, 3));
    emptyHoles.children = new QVector<KImportPart *>;
    // A hole list that exists makes the part count as not empty, even when the list holds nothing.
    // The zero-length line is removed all the same.
    QVERIFY(!emptyHoles.isContourEmpty());
    QVERIFY(emptyHoles.import_2d->isEmpty());

    KImportPart withLine(1, QString());
    withLine.appendCmd(lineOf(0, 0, 1, 0));
    QVERIFY(!withLine.isContourEmpty());
}

void TstKImportPart::attachOrients_data()
{
    QTest::addColumn<int>("kerfSide");
    QTest::addColumn<int>("partSign");
    QTest::addColumn<int>("holeSign");
    // Depth 2 and depth 3: external and not with kerf side 0, swapped with 1. External parts
    // run clockwise (negative area).
    QTest::newRow("kerf side 0") << 0 << -1 << 1;
    QTest::newRow("kerf side 1") << 1 << 1 << -1;
}

void TstKImportPart::attachOrients()
{
    QFETCH(int, kerfSide);
    QFETCH(int, partSign);
    QFETCH(int, holeSign);
    FakeCoreBase core;
    // The kerf side is read from this core variable, so it has to be set before the parts are
    // attached and their contours built.
    core.variables[8751] = kerfSide;
    ScopedCoreObject scope(&core);

    std::unique_ptr<KImportPart> parent(squareOf(0, 0, 100, true));
    // With the parent at depth 1 the part lands at 2 and its hole at 3, which tells apart a rule
    // by odd and even depth from one that looks just for depth 0.
    parent->setExternalCount(1);
    KImportPart *part = squareOf(10, 10, 50, true);
    KImportPart *hole = squareOf(20, 20, 10, false);
    // The hole is put into the list by hand and gets its depth when its parent is attached below,
    // as appendPart works down the tree.
    part->children = new QVector<KImportPart *>{hole};
    parent->appendPart(part);

    QCOMPARE(parent->children->size(), 1);
    QCOMPARE(part->external_count, 2);
    QCOMPARE(hole->external_count, 3);
    // Kerf side 0 makes the even depth external and the odd one not; kerf side 1 swaps the two.
    QCOMPARE(part->external_(), kerfSide == 0);
    QCOMPARE(hole->external_(), kerfSide != 0);
    const double partArea = contourArea(part);
    const double holeArea = contourArea(hole);
    // The size of the area is 50 x 50 = 2500 in either direction, so turning a chain may change
    // the sign and nothing else.
    QVERIFY2(std::fabs(std::fabs(partArea) - 2500) < 1e-9, qPrintable(QString::number(partArea)));
    QCOMPARE(partArea > 0 ? 1 : -1, partSign);
    // The part starts counter-clockwise and the hole clockwise. Both have to be turned for kerf
    // side 0, and both already run as wanted for kerf side 1.
    QCOMPARE(holeArea > 0 ? 1 : -1, holeSign);
}

void TstKImportPart::orientation_data()
{
    QTest::addColumn<int>("depth");
    QTest::addColumn<bool>("counterClockwise");
    // The found value is -1 for counter-clockwise and 1 for clockwise.
    QTest::addColumn<int>("found");
    QTest::addColumn<bool>("reversed");
    QTest::newRow("ccw at depth 0") << 0 << true << -1 << true;
    QTest::newRow("cw at depth 0") << 0 << false << 1 << false;
    QTest::newRow("ccw at depth 1") << 1 << true << -1 << false;
    QTest::newRow("cw at depth 1") << 1 << false << 1 << true;
}

void TstKImportPart::orientation()
{
    QFETCH(int, depth);
    QFETCH(bool, counterClockwise);
    QFETCH(int, found);
    QFETCH(bool, reversed);
    std::unique_ptr<KImportPart> square(squareOf(0, 0, 10, counterClockwise));
    square->setExternalCount(depth);
    const QVector<QPointF> before = chainPoints(*square);
    square->checkClockwise();
    // The field keeps the direction measured before any turning. After a reversal it therefore
    // tells how the chain came in, not how it runs now: the first row has -1 although the square
    // ends up clockwise.
    QCOMPARE(square->clockwise, found);
    QVector<QPointF> expected = before;
    if (reversed)
        std::reverse(expected.begin(), expected.end());
    // Reversing must swap the ends of each segment as well as the order of the list; if just the
    // order changed, the chain would no longer join end to end.
    QCOMPARE(chainPoints(*square), expected);
    QVERIFY(endToEnd(*square));

    // A circle of two arcs: the arcs count by their chords.
    KImportPart circle(1, QString());
    // Two half circles by their chords would enclose no area and have no direction. appendCmd
    // splits each into floor(540 / 360) + 1 = 2 quarters, and the four chords form a square with a
    // clear sign.
    circle.appendCmd(arcOf(counterClockwise ? 3 : 2, 5, 0, 180));
    circle.appendCmd(arcOf(counterClockwise ? 3 : 2, 5, 180, 0));
    circle.setExternalCount(depth);
    circle.checkClockwise();
    QCOMPARE(circle.clockwise, found);
    QVERIFY(circle.closed);
    const int now = circle.import_2d->first()->action;
    // Reversing an arc has to change its kind too, or it would bulge to the other side. The
    // inequality of the two flags reads as: counter-clockwise now if it was so and was kept, or
    // was not and was turned.
    QCOMPARE(now == 3, counterClockwise != reversed);
}

void TstKImportPart::nestHoles_data()
{
    // The three orders give the same tree, so nesting may not depend on a container being appended
    // before what it contains.
    QTest::addColumn<QString>("order");
    QTest::newRow("A, B, C") << QStringLiteral("ABC");
    QTest::newRow("C, B, A") << QStringLiteral("CBA");
    QTest::newRow("B, C, A") << QStringLiteral("BCA");
}

void TstKImportPart::nestHoles()
{
    QFETCH(QString, order);
    KImportPart top(0, QString());
    KImportPart *a = squareOf(0, 0, 100, true);
    KImportPart *b = squareOf(20, 20, 50, true);
    KImportPart *c = squareOf(30, 30, 10, true);
    const QHash<QChar, KImportPart *> byName{{'A', a}, {'B', b}, {'C', c}};
    for (QChar n : order)
        top.appendPart(byName[n]);
    // The three squares start side by side under top. checkHoles moves each into the nearest
    // square around it: B lies inside A, and C inside both, but C goes to B.
    top.checkHoles();
    QCOMPARE(*top.children, QVector<KImportPart *>{a});
    QVERIFY(a->children);
    QCOMPARE(*a->children, QVector<KImportPart *>{b});
    QVERIFY(b->children);
    QCOMPARE(*b->children, QVector<KImportPart *>{c});
    // The depths have to follow the moves, because external_() and the direction of the contours
    // are derived from them.
    QCOMPARE(a->external_count, 1);
    QCOMPARE(b->external_count, 2);
    QCOMPARE(c->external_count, 3);

    // One call on the top part builds the contours of the whole tree, down to C at depth 3. Top
    // has no segments and still gets one contour.
    top.updateContoursShort();
    QCOMPARE(top.ExtContours.size(), 1);
    QCOMPARE(c->ExtContours.size(), 1);
    // A closed chain gives one vertex for each segment; the start is not repeated at the end, so
    // the square has 4 and not 5.
    QCOMPARE(c->ExtContours.first()->vertices.size(), 4);
    // Depth 3: a hole, counter-clockwise.
    c->ExtContours.first()->remake_pline();
    QVERIFY(c->ExtContours.first()->getContourArea() > 0);

    // deletePart searches the whole tree and takes C out of B's list, but does not free it. The
    // second call answers false as C is no longer found, and the test deletes C itself.
    QVERIFY(top.deletePart(c));
    QVERIFY(b->children->isEmpty());
    QVERIFY(!top.deletePart(c));
    delete c;
}

void TstKImportPart::connected_data()
{
    QTest::addColumn<QPointF>("from");
    QTest::addColumn<QPointF>("to");
    QTest::addColumn<bool>("joins");
    QTest::addColumn<QVector<QPointF>>("chain");
    // This part: (0, 0) -> (10, 0); this part's meeting point snaps to the other's.
    QTest::newRow("1: start meets other's end") << QPointF(-5, 5) << QPointF(0, 0.00005) << true
                                                << QVector<QPointF>{{-5, 5}, {0, 0.00005}, {10, 0}};
    // The two ends meet, so the other part has to be reversed before it follows: its start (20,
    // 20) becomes the end of the chain.
    QTest::newRow("2: end meets other's end") << QPointF(20, 20) << QPointF(10, 0.00005) << true
                                              << QVector<QPointF>{{0, 0}, {10, 0.00005}, {20, 20}};
    // Two starts meet, so the other part is reversed and placed in front.
    QTest::newRow("3: start meets other's start")
        << QPointF(0, 0.00005) << QPointF(-5, 5) << true
        << QVector<QPointF>{{-5, 5}, {0, 0.00005}, {10, 0}};
    QTest::newRow("4: end meets other's start")
        << QPointF(10, 0.00005) << QPointF(10, 10) << true
        << QVector<QPointF>{{0, 0}, {10, 0.00005}, {10, 10}};
    // The offsets of 0.00005 above join and this one of 0.0002 does not, so the limit lies between
    // them. It is finer than the merge tolerance used by checkMerge.
    QTest::newRow("apart by 2e-4 in x")
        << QPointF(10.0002, 0) << QPointF(20, 0) << false << QVector<QPointF>{{0, 0}, {10, 0}};
}

void TstKImportPart::connected()
{
    QFETCH(QPointF, from);
    QFETCH(QPointF, to);
    QFETCH(bool, joins);
    QFETCH(QVector<QPointF>, chain);
    KImportPart part(1, QString());
    part.appendCmd(lineOf(0, 0, 10, 0));
    KImportPart other(2, QString());
    other.appendCmd(lineOf(from.x(), from.y(), to.x(), to.y()));
    // A join changes both parts, so the result must not be ignored: this part takes the segments
    // over and the other is left empty.
    QCOMPARE(part.checkConnected(&other), joins);
    compareChain(part, chain);
    QVERIFY(endToEnd(part));
    // Without a join the other part keeps its segment, and so can be tried against further parts.
    QCOMPARE(other.import_2d->size(), joins ? 0 : 1);
}

void TstKImportPart::merge_data()
{
    QTest::addColumn<double>("tolerance");
    QTest::addColumn<bool>("joins");
    QTest::newRow("0.003 apart, tolerance 0.005") << 0.005 << true;
    QTest::newRow("0.003 apart, tolerance 0.002") << 0.002 << false;
}

void TstKImportPart::merge()
{
    QFETCH(double, tolerance);
    QFETCH(bool, joins);
    FakeCoreBase core;
    // The tolerance comes from the core. The gap of 0.003 stays the same in both rows, so the
    // setting alone decides.
    core.camMergeTolerance = tolerance;
    ScopedCoreObject scope(&core);
    QCOMPARE(mergeTolerance(), tolerance);
    KImportPart part(1, QString());
    part.appendCmd(lineOf(0, 0, 10, 0));
    part.appendCmd(lineOf(10, 0, 10, 10));
    KImportPart other(2, QString());
    other.appendCmd(lineOf(10, 10.003, 0, 20));
    DebugCollector log;
    QCOMPARE(part.checkMerge(&other), joins);
    if (joins) {
        // Case 4: the end snaps to other's start, other follows in its order.
        compareChain(part, {{0, 0}, {10, 0}, {10, 10.003}, {0, 20}});
        QVERIFY(logged("(1end)checkMerge(KImportPart* p)::FOUND::"));
        QVERIFY(other.import_2d->isEmpty());
    } else {
        // A refused merge leaves both chains as they were; in particular no end is snapped.
        compareChain(part, {{0, 0}, {10, 0}, {10, 10}});
        QCOMPARE(other.import_2d->size(), 1);
    }
}

void TstKImportPart::mergeAtTheNearEnd()
{
    FakeCoreBase core; // merge tolerance 0.005
    ScopedCoreObject scope(&core);
    // A part of one quarter arc of radius 10 from 0.01 to 89.99 degrees, and another arc of
    // the circle starting 0.003 past its end. Other's start lies within the tolerance of the
    // part's one segment, which is its first as well as its last: it meets the end it lies by
    // (the fourth way), and the part's start stays where it was.
    const double gap = 0.003 / 10 * 180 / Pi;
    KImportPart part(1, QString());
    part.appendCmd(arcOf(KImport2D::ArcCounterClockwise, 10, 0.01, 90 - gap / 2));
    KImportPart other(2, QString());
    other.appendCmd(arcOf(KImport2D::ArcCounterClockwise, 10, 90 + gap / 2, 200));
    const X3Point start = part.import_2d->first()->start;
    const X3Point otherStart = other.import_2d->first()->start;
    DebugCollector log;
    QVERIFY(part.checkMerge(&other));
    // The message names the way that was taken, which the coordinates alone would show less
    // directly.
    QVERIFY(logged("(1end)checkMerge(KImportPart* p)::FOUND::"));
    QCOMPARE(part.import_2d->first()->start.x, start.x);
    QCOMPARE(part.import_2d->first()->start.y, start.y);
    QCOMPARE(part.import_2d->first()->end.x, otherStart.x);
    // The end takes the other part's start exactly, and the checks on the start above make sure
    // that the joint did not pull the wrong end along.
    QCOMPARE(part.import_2d->first()->end.y, otherStart.y);
    QVERIFY(endToEnd(part));
}

void TstKImportPart::closing_data()
{
    QTest::addColumn<QPointF>("last");  // end of the last segment; the chain starts at (0, 0)
    QTest::addColumn<bool>("byPart");   // checkClosedPart closes it
    QTest::addColumn<bool>("byMerge");  // checkClosedMerge closes it
    QTest::addColumn<QPointF>("start"); // the first start after checkClosedMerge
    QTest::addColumn<QPointF>("end");   // the last end after checkClosedMerge
    // The chain (0, 0) -> (10, 0) -> (10, 10) -> (0, 10) -> last; merge tolerance 0.005.
    QTest::newRow("ends within 1e-5")
        << QPointF(0, 0.000005) << true << true << QPointF(0, 0.000005) << QPointF(0, 0.000005);
    // (0, -0.003) lies 0.003 from the first segment: its start moves to the chain's end.
    QTest::newRow("end 0.003 off the first segment")
        << QPointF(0, -0.003) << false << true << QPointF(0, -0.003) << QPointF(0, -0.003);
    // The end lies 0.0068 from the first segment; the start 0.048 / 10.0048 = 0.0048 from the
    // last: its end moves to the start.
    QTest::newRow("start 0.0048 off the last segment")
        << QPointF(-0.0048, -0.0048) << false << true << QPointF(0, 0) << QPointF(0, 0);
    // 0.0085 and 0.06 / 10.006 = 0.006: open.
    QTest::newRow("0.006 apart") << QPointF(-0.006, -0.006) << false << false << QPointF(0, 0)
                                 << QPointF(-0.006, -0.006);
}

void TstKImportPart::closing()
{
    QFETCH(QPointF, last);
    QFETCH(bool, byPart);
    QFETCH(bool, byMerge);
    QFETCH(QPointF, start);
    QFETCH(QPointF, end);
    // The chain is built twice, since checkClosedMerge moves end points and would otherwise change
    // what the other check sees.
    const auto make = [&last](KImportPart &p) {
        p.appendCmd(lineOf(0, 0, 10, 0));
        p.appendCmd(lineOf(10, 0, 10, 10));
        p.appendCmd(lineOf(10, 10, 0, 10));
        p.appendCmd(lineOf(0, 10, last.x(), last.y()));
    };
    KImportPart part(1, QString());
    make(part);
    // checkClosedPart judges the chain as it stands: a gap of 0.003 remains open for it, while
    // checkClosedMerge closes that one.
    part.checkClosedPart();
    QCOMPARE(part.closed, byPart);
    KImportPart merged(1, QString());
    make(merged);
    DebugCollector log;
    merged.checkClosedMerge();
    QCOMPARE(merged.closed, byMerge);
    QVERIFY(near(chainPoints(merged).first(), start, 1e-12));
    QVERIFY(near(chainPoints(merged).last(), end, 1e-12));

    // A single segment is open whatever its ends.
    KImportPart one(1, QString());
    one.appendCmd(lineOf(0, 0, 0, 0.000001));
    // The flag is set beforehand to show that the check also clears it. A single line of length
    // 0.000001 has ends closer than 1e-5, yet it is not a closed chain.
    one.closed = true;
    one.checkClosedPart();
    QVERIFY(!one.closed);
}

void TstKImportPart::chainDistances()
{
    KImportPart a(1, QString());
    a.appendCmd(lineOf(0, 0, 10, 0));
    a.appendCmd(lineOf(10, 0, 10, 10));
    KImportPart b(2, QString());
    b.appendCmd(lineOf(13, 14, 20, 10)); // start 3 + 4 from a's end (10, 10), end 10 + 0
    double dist = -1;
    int mode = 0;
    // Distance and mode are results; what they held before is overwritten. The distance is the sum
    // of the x and y differences, not the straight line: (13, 14) to (10, 10) gives 7 and not 5.
    a.checkLength(&b, dist, mode);
    QCOMPARE(dist, 7.0);
    // Mode 1 means that b's start is nearer to a's end, so b could follow as it is. Mode 2 means
    // that b's end is nearer and b would have to be reversed.
    QCOMPARE(mode, 1);
    // The segment is rewritten in place, so the pointer stays the same and the functions below are
    // measured on the chain alone.
    b.import_2d->first()->initLine(13, 14, 12, 9); // end 2 + 1 from a's end
    a.checkLength(&b, dist, mode);
    QCOMPARE(dist, 3.0);
    QCOMPARE(mode, 2);
    b.import_2d->first()->initLine(13, 9, 7, 10); // 3 + 1 and 3 + 0: mode 2
    a.checkLength(&b, dist, mode);
    QCOMPARE(dist, 3.0);
    QCOMPARE(mode, 2);
    // Both ends of b are 3 away. The tie goes to mode 2, so the start must be strictly nearer to
    // win.
    b.import_2d->first()->initLine(13, 10, 7, 10); // a tie at 3: mode 2
    a.checkLength(&b, dist, mode);
    QCOMPARE(mode, 2);

    // Ends (10, 10) and (7, 10); starts (0, 0) and (13, 10).
    QCOMPARE(a.isEndConnected(&b), 3.0);
    // This distance is the larger of the two axis differences: (0, 0) to (13, 10) gives 13, where
    // the sum used by checkLength would give 23.
    QCOMPARE(a.isStaConnected(&b), 13.0);
    // Here the differences are added again, 1 + 2 = 3 and 9 + 12 = 21 below. The z of 9 is left
    // out.
    QCOMPARE(a.getStart2Point(X3Point(1, -2, 9)), 3.0);
    QCOMPARE(a.getEnd2Point(X3Point(1, -2, 9)), 21.0);
    b.import_2d->first()->initLine(5, 5, 0.5, 0.25); // b's end 0.75 from a's start
    // The limit itself still counts as attached: |0.5| + |0.25| = 0.75 passes with 0.75 and fails
    // with 0.7.
    QVERIFY(a.attachedTo(&b, 0.75));
    QVERIFY(!a.attachedTo(&b, 0.7));
    QCOMPARE(a.getCVertexCount(), 3);

    // Part a has a second segment that b lacks, and both comparisons still answer true. They
    // cannot be read as a proof that two chains agree from end to end.
    b.import_2d->first()->initLine(10, 0, 0, 0); // a line equals its reverse
    QVERIFY(a.isEqual(&b));
    QVERIFY(a.isDuplicate(&b));
    // One end point off by 0.001 is enough to make the lines different.
    b.import_2d->first()->initLine(0, 0, 10, 0.001);
    QVERIFY(!a.isEqual(&b));
    QVERIFY(!a.isDuplicate(&b));
}

void TstKImportPart::duplicateSegments_data()
{
    QTest::addColumn<int>("equalAt");      // where a copy of the given segment stands; -1 none
    QTest::addColumn<bool>("givenInside"); // the given segment itself stands at index 1
    QTest::addColumn<bool>("found");
    QTest::addColumn<QVector<QPointF>>("kept");
    QTest::addColumn<QVector<QPointF>>("split");
    // Chain (0,0) (1,0) (2,0) (3,0) (4,0); the given segment (5,5) -> (6,5) or its copy stands
    // in it where the rows say.
    QTest::newRow("second equal") << 1 << false << true << QVector<QPointF>{{0, 0}, {1, 0}}
                                  << QVector<QPointF>{{2, 0}, {3, 0}, {4, 0}};
    QTest::newRow("none equal") << -1 << false << false
                                << QVector<QPointF>{{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}}
                                << QVector<QPointF>{};
    QTest::newRow("last equal: nothing after it")
        << 3 << false << true << QVector<QPointF>{{0, 0}, {1, 0}, {2, 0}, {3, 0}}
        << QVector<QPointF>{};
    // The given segment stands at index 1 and its equal at 3. Identity is checked by pointer, so
    // the chain is cut at the copy and the given one stays in the part.
    QTest::newRow("the given one itself is passed over")
        << 3 << true << true << QVector<QPointF>{{0, 0}, {5, 5}, {2, 0}, {3, 0}}
        << QVector<QPointF>{};
}

void TstKImportPart::duplicateSegments()
{
    QFETCH(int, equalAt);
    QFETCH(bool, givenInside);
    QFETCH(bool, found);
    QFETCH(QVector<QPointF>, kept);
    QFETCH(QVector<QPointF>, split);
    std::unique_ptr<KImport2D> given(lineOf(5, 5, 6, 5));
    KImportPart part(1, QStringLiteral("L"));
    for (int i = 0; i < 4; ++i) {
        if (i == equalAt)
            part.import_2d->append(lineOf(5, 5, 6, 5));
        else if (i == 1 && givenInside)
            part.import_2d->append(given.get());
        else
            part.import_2d->append(lineOf(i, 0, i + 1, 0));
    }
    part.closed = true;
    bool wasFound = false;
    // The caller owns the returned part, and it is null when nothing follows the equal segment.
    // Null therefore does not mean that no duplicate was found; wasFound tells that.
    std::unique_ptr<KImportPart> rest(part.checkDuplicateSegments(given.get(), wasFound));
    QCOMPARE(wasFound, found);
    // Taking a segment out opens the chain, so the flag set above has to fall when a duplicate is
    // found.
    QCOMPARE(part.closed, !found);
    compareChain(part, kept);
    // The unique_ptr owns the given segment. It is taken out of the list before the part goes, so
    // that it has one owner when both are destroyed.
    if (givenInside)
        part.import_2d->removeOne(given.get());
    if (split.isEmpty()) {
        QVERIFY(!rest);
    } else {
        QVERIFY(rest);
        // The new part takes over the layer but not the path id, which is 1 in the part it came
        // from.
        QCOMPARE(rest->path_id, 0);
        QCOMPARE(rest->layer, QStringLiteral("L"));
        compareChain(*rest, split);
    }
}

void TstKImportPart::geometricContour_data()
{
    QTest::addColumn<int>("chain");
    QTest::addColumn<QVector<QPointF>>("points");
    QTest::addColumn<QVector<double>>("bulges");
    QTest::addColumn<bool>("toLine");
    // The bulge is the tangent of a quarter of the sweep, here tan(22.5 degrees) = 0.4142. It is
    // stored at the vertex where the piece starts.
    const double quarter = std::tan(Pi / 8); // bulge of a 90 degree arc
    // A closed square with its right side a half circle about (10, 5), split into two quarters.
    QTest::newRow("closed, with arcs")
        << 0 << QVector<QPointF>{{0, 0}, {10, 0}, {15, 5}, {10, 10}, {0, 10}}
        << QVector<double>{0, quarter, quarter, 0, 0} << false;
    // An arc of chord 0.005 after the first segment enters as a straight piece.
    QTest::newRow("short arc as a line")
        << 1 << QVector<QPointF>{{0, 0}, {10, 0}, {10.005, 0}} << QVector<double>{0, 0, 0} << true;
    // Open: the piece of 0.001 is left out, the last end closes the list.
    QTest::newRow("open, a tiny piece left out")
        << 2 << QVector<QPointF>{{0, 0}, {10, 0.001}, {10, 10}} << QVector<double>{0, 0, 0}
        << false;
}

void TstKImportPart::geometricContour()
{
    QFETCH(int, chain);
    QFETCH(QVector<QPointF>, points);
    QFETCH(QVector<double>, bulges);
    QFETCH(bool, toLine);
    KImportPart part(1, QString());
    if (chain == 0) {
        part.appendCmd(lineOf(0, 0, 10, 0));
        auto *arc = new KImport2D(KImport2D::ArcCounterClockwise);
        arc->start = X3Point(10, 0, 0);
        arc->end = X3Point(10, 10, 0);
        // Start, end, centre and radii are filled in by hand and have to agree: both ends lie 5
        // from (10, 5).
        arc->center = X3Point(10, 5, 0);
        arc->rx = arc->ry = 5;
        part.appendCmd(arc);
        part.appendCmd(lineOf(10, 10, 0, 10));
        part.appendCmd(lineOf(0, 10, 0, 0));
        // The closed flag is set before the contour is built, since it decides whether the last
        // end becomes a vertex of its own.
        part.closed = true;
    } else if (chain == 1) {
        part.appendCmd(lineOf(0, 0, 10, 0));
        auto *arc = new KImport2D;
        // The bulge of 0.5 is a real arc, but its chord is just 0.005 long. The contour takes it
        // with bulge 0 and logs the change.
        arc->initBulge(10, 0, 10.005, 0, 0.5);
        part.appendCmd(arc);
        part.appendCmd(lineOf(10.005, 0, 0, 0));
        part.closed = true;
    } else {
        part.appendCmd(lineOf(0, 0, 10, 0));
        part.appendCmd(lineOf(10, 0, 10, 0.001));
        part.appendCmd(lineOf(10, 0.001, 10, 10));
    }
    DebugCollector log;
    part.updateExtContours();
    QCOMPARE(part.ExtContours.size(), 1);
    const KContour *c = part.ExtContours.first();
    QCOMPARE(c->closed, part.closed);
    QCOMPARE(c->vertices.size(), points.size());
    for (int i = 0; i < points.size(); ++i) {
        QVERIFY2(near(QPointF(c->vertices[i].x, c->vertices[i].y), points[i], 1e-9),
                 qPrintable(QStringLiteral("vertex %1").arg(i)));
        QVERIFY2(std::fabs(c->vertices[i].bulge - bulges[i]) < 1e-9,
                 qPrintable(QStringLiteral("bulge %1: %2").arg(i).arg(c->vertices[i].bulge)));
    }
    QCOMPARE(logged("updateExtContours::CHANGE2LINE::"), toLine);
}

void TstKImportPart::degenerate()
{
    KImportPart empty(1, QString());
    DebugCollector log;
    // An empty part has a negative size, so it is smaller than any real one in a comparison with a
    // limit.
    QCOMPARE(empty.refreshSize(), -4e10);
    QVERIFY(!empty.insideOfRect(-1e9, -1e9, 1e9, 1e9));
    QVERIFY(!empty.isInside(0, 0));
    QVERIFY(logged("KImportPart::isInside() ANYWAY ExtContours IS-EMPTY!!"));
    // The values for no chain differ between functions: 1e20 here, 1e10 for the two end distances
    // below.
    QCOMPARE(empty.distance2point({0, 0}), 1e20);
    KImportPart other(2, QString());
    QCOMPARE(empty.isEndConnected(&other), 1e10);
    QCOMPARE(empty.isStaConnected(&other), 1e10);
    // Unlike the other distances, this one is 0 for an empty chain, which looks like a perfect
    // fit. A caller has to make sure that the chain has segments before using it.
    QCOMPARE(empty.getStart2Point(X3Point(5, 5, 0)), 0.0);
    QVERIFY(!empty.attachedTo(&other, 1e9));
    QCOMPARE(empty.getCVertexCount(), 0);
    empty.checkClockwise();
    QCOMPARE(empty.clockwise, 0);

    std::unique_ptr<KImportPart> square(squareOf(0, 0, 10, false));
    // The size is width plus height, 10 + 10 = 20.
    QCOMPARE(square->refreshSize(), 20.0);
    // The rectangle test works on the cut paths in OutContours. The square has segments but no
    // such path yet, so even a huge rectangle does not hold it.
    QVERIFY(!square->insideOfRect(-1e9, -1e9, 1e9, 1e9));
    auto *path = new KContour(true);
    for (const cavc_vertex &v : QVector<cavc_vertex>{{-1, -1, 0}, {11, -1, 0}, {11, 11, 0}})
        path->appendVertex(v);
    square->OutContours.append(path);
    // The path spans -1 to 11 on both axes. A rectangle with just these limits counts as holding
    // it, while 10.9 in the next check is too small.
    QVERIFY(square->insideOfRect(-1, -1, 11, 11));
    QVERIFY(!square->insideOfRect(-1, -1, 10.9, 11));
    // A small overlap at the corner (11, 11) is enough for the partial test.
    QVERIFY(square->partlyInsideOfRect(10.9, 10.9, 12, 12));
    QVERIFY(!square->partlyInsideOfRect(20, 20, 30, 30));
}

void TstKImportPart::pathsMovedOut()
{
    KImportPart part(1, QString());
    KImport2D *bezier = bezierOf();
    // The Bezier goes into the list directly and is still one spline segment when copyPath turns
    // it into lines.
    part.import_2d->append(bezier);
    KImportPart *hole = new KImportPart(2, QString());
    // Running counter-clockwise already: the hole is not reversed.
    KImport2D *holeLine = lineOf(6, 5, 5, 5);
    hole->appendCmd(holeLine);
    part.appendPart(hole);

    QVector<KImport2D *> out;
    part.copyPath(&out);
    // Rapid to the hole, its line, rapid to the Bezier, 32 x (4 - 1) lines.
    QCOMPARE(out.size(), 3 + 96);
    QCOMPARE(out[0]->action, int(KImport2D::Rapid));
    QCOMPARE(out[0]->start.x, 0.0);
    QCOMPARE(out[0]->start.y, 0.0);
    QCOMPARE(out[0]->end.x, 6.0);
    // The hole's own segment is handed over, not a copy. That is why both chains must be empty
    // afterwards.
    QCOMPARE(out[1], holeLine);
    QCOMPARE(out[2]->action, int(KImport2D::Rapid));
    // The second rapid starts at x = 0 again, not at the hole's end x = 5: copyPath starts the
    // moves of each part from there.
    QCOMPARE(out[2]->start.x, 0.0);
    QCOMPARE(out[2]->end.x, 100.0);
    QCOMPARE(out[3]->start.x, 100.0);
    QCOMPARE(out.last()->end.x, 130.0);
    for (int i = 3; i < out.size(); ++i) {
        QCOMPARE(out[i]->action, int(KImport2D::Line));
        if (i > 3)
            QCOMPARE(out[i]->start.x, out[i - 1]->end.x);
    }
    QVERIFY(part.import_2d->isEmpty());
    QVERIFY(hole->import_2d->isEmpty());
    // The list now owns the moved segments, the rapids and the new lines, and nothing else will
    // free them.
    qDeleteAll(out);
}

void TstKImportPart::splinesBecomeLines()
{
    KImportPart part(1, QString());
    part.appendCmd(lineOf(90, 0, 100, 0));
    part.appendCmd(bezierOf());
    // A spline segment without curve data has nothing to turn into lines. It disappears without an
    // error in the log and leaves no gap in the chain.
    part.import_2d->append(new KImport2D(KImport2D::Spline)); // no data: dropped
    part.appendCmd(lineOf(130, 0, 130, 5));
    DebugCollector log;
    part.interpolateSplines();
    // The curve gives 64 lines here, not the 96 of copyPath, so the two ways must not be expected
    // to agree in their points.
    QCOMPARE(part.import_2d->size(), 1 + 64 + 1);
    QVERIFY(endToEnd(part));
    for (const KImport2D *s : *part.import_2d)
        QCOMPARE(s->action, int(KImport2D::Line));
    // The lines of the curve take its place in the order, at indexes 1 to 64, so that the
    // neighbouring lines still join at x = 100 and x = 130.
    QCOMPARE(part.import_2d->at(1)->start.x, 100.0);
    QCOMPARE(part.import_2d->at(64)->end.x, 130.0);
    QVERIFY(!logged("SPLINE-ERROR"));
}

void TstKImportPart::pointInPolygonWide_data()
{
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("y");
    QTest::addColumn<bool>("inside");
    // The triangle (0, 0), (0, 4000), (4000, 0) mm at 1e6 units per mm. The slanted edge crosses
    // y = 2999.999 at x = 4000 - 2999.999 = 1000.001.
    QTest::newRow("(1000, 2999.999) inside") << 1000.0 << 2999.999 << true;
    QTest::newRow("(3000, 2999.999) outside") << 3000.0 << 2999.999 << false;
    QTest::newRow("(1000.002, 2999.999) outside") << 1000.002 << 2999.999 << false;
    QTest::newRow("(1, 1) inside") << 1.0 << 1.0 << true;
    QTest::newRow("(-1, 1) outside") << -1.0 << 1.0 << false;
}

void TstKImportPart::pointInPolygonWide()
{
    QFETCH(double, x);
    QFETCH(double, y);
    QFETCH(bool, inside);
    const Path64 triangle{Point64(0, 0), Point64(0, 4000000000LL), Point64(4000000000LL, 0)};
    // Rounding instead of truncating keeps a coordinate such as 2999.999 from losing a unit when
    // its product with 1e6 falls just below a whole number.
    const Point64 p(ClipperLib::cInt(std::llround(x * 1e6)),
                    ClipperLib::cInt(std::llround(y * 1e6)));
    QCOMPARE(pointInPolygon(p, triangle), inside);
    // An empty polygon holds no point.
    QVERIFY(!pointInPolygon(p, Path64()));
}

void TstKImportPart::translateMovesLeads()
{
    std::unique_ptr<KImportPart> part(squareOf(0, 0, 100, false));
    part->appendPart(squareOf(10, 10, 10, true));
    part->updateExtContours();
    auto *path = new KContour(true);
    for (const cavc_vertex &v :
         QVector<cavc_vertex>{{-1, -1, 0}, {101, -1, 0}, {101, 101, 0}, {-1, 101, 0}})
        path->appendVertex(v);
    part->OutContours.append(path);
    auto *right = new KLead;
    right->x2 = 101;
    right->y2 = 50;
    auto *corner = new KLead;
    corner->x2 = 0;
    corner->y2 = 100;
    part->leads = {right, corner};

    // One call moves the segments, the holes, the geometric contours, the cut paths and the leads
    // by the same amount. Leaving one out would separate the drawn contour from the path that is
    // cut.
    part->translatePart(10, 5);
    QCOMPARE(part->import_2d->first()->start.x, 10.0);
    QCOMPARE(part->import_2d->first()->start.y, 5.0);
    QCOMPARE(part->children->first()->import_2d->first()->start.x, 20.0);
    QCOMPARE(part->ExtContours.first()->vertices.first().x, 10.0);
    QCOMPARE(path->vertices[1].x, 111.0);
    QCOMPARE(path->vertices[1].y, 4.0);
    // (111, 55) lies 51 from vertices 1 and 2: the first of them.
    QCOMPARE(right->x2, 111.0);
    QCOMPARE(right->y2, 55.0);
    // The pointer is found anew after the move: before it was 0, and now it is the vertex nearest
    // to the lead's (x2, y2). The segment ends are read from the moved path, from (111, 4) to
    // (111, 106).
    QCOMPARE(right->pointer, 1);
    QCOMPARE(right->seg_start.y, 4.0);
    QCOMPARE(right->seg_end.y, 106.0);
    // (10, 105) is nearest vertex 3; its piece closes on vertex 0.
    QCOMPARE(corner->pointer, 3);
    QCOMPARE(corner->seg_start.x, 9.0);
    QCOMPARE(corner->seg_end.x, 9.0);
    QCOMPARE(corner->seg_end.y, 4.0);

    // Without cut paths the leads move but keep their vertex.
    KImportPart bare(1, QString());
    auto *lead = new KLead;
    lead->pointer = 7;
    bare.leads.append(lead);
    // There is no path to search, so the pointer 7 stays as it was while the position moves.
    bare.translatePart(1, 2);
    QCOMPARE(lead->x2, 1.0);
    QCOMPARE(lead->y2, 2.0);
    QCOMPARE(lead->pointer, 7);
}

void TstKImportPart::rotateMovesAll()
{
    KImportPart part(1, QString());
    part.appendCmd(lineOf(10, 0, 10, 10));
    part.appendPart(squareOf(2, 0, 1, true));
    part.updateExtContours();
    auto *path = new KContour(false);
    path->appendVertex({10, 0, 0});
    part.OutContours.append(path);
    auto *lead = new KLead;
    lead->x0 = 12;
    lead->x2 = 10;
    lead->y2 = 5;
    lead->angle = 0.25;
    lead->seg_start = {10, 0, 0};
    part.leads.append(lead);

    // A quarter turn about the origin takes (x, y) to (-y, x): the segment's end (10, 10) goes to
    // (-10, 10), the hole's start (2, 0) to (0, 2) and the lead's (10, 5) to (-5, 10).
    part.rotatePart(Pi / 2, 0, 0);
    // A tolerance is needed as the cosine of Pi / 2 is a tiny number and not 0, and a relative
    // comparison with 0 would fail.
    const auto at = [](double got, double want) { return std::fabs(got - want) < 1e-12; };
    const KImport2D *s = part.import_2d->first();
    QVERIFY(at(s->start.x, 0) && at(s->start.y, 10));
    QVERIFY(at(s->end.x, -10) && at(s->end.y, 10));
    const KImport2D *h = part.children->first()->import_2d->first();
    QVERIFY(at(h->start.x, 0) && at(h->start.y, 2));
    QVERIFY(at(part.ExtContours.first()->vertices.first().x, 0));
    QVERIFY(at(part.ExtContours.first()->vertices.first().y, 10));
    QVERIFY(at(path->vertices.first().x, 0) && at(path->vertices.first().y, 10));
    QVERIFY(at(lead->x2, -5) && at(lead->y2, 10));
    QVERIFY(at(lead->x0, 0) && at(lead->y0, 12));
    QVERIFY(at(lead->seg_start.x, 0) && at(lead->seg_start.y, 10));
    // The lead's angle grows by the turn, otherwise the lead would keep its old direction on a
    // turned contour.
    QVERIFY(at(lead->angle, 0.25 + Pi / 2));
}

void TstKImportPart::transformsUnlockLeads_data()
{
    QTest::addColumn<int>("transform");
    QTest::addColumn<bool>("unlocked");
    QTest::addColumn<QPointF>("end"); // of the line (2, 1) -> (4, 3), hole and part alike
    // The rebuild after a mirror orients the chain anew: the mirrored line runs
    // counter-clockwise about the origin, and an external part is turned to run clockwise.
    QTest::addColumn<bool>("reoriented");
    // A scale this close to 1 counts as no real change, so a lead locked in place stays locked.
    // The coordinates are scaled all the same: 4 x 1.0005 = 4.002.
    QTest::newRow("scale by 1.0005 keeps the lock") << 0 << false << QPointF(4.002, 3) << false;
    QTest::newRow("scale by 2") << 1 << true << QPointF(8, 3) << false;
    QTest::newRow("mirrorX negates X") << 2 << true << QPointF(-4, 3) << true;
    QTest::newRow("mirrorY negates Y") << 3 << true << QPointF(4, -3) << true;
    QTest::newRow("rotate, scale, shift") << 4 << true << QPointF(-2, 5) << false;
}

void TstKImportPart::transformsUnlockLeads()
{
    QFETCH(int, transform);
    QFETCH(bool, unlocked);
    QFETCH(QPointF, end);
    QFETCH(bool, reoriented);
    KImportPart part(1, QString());
    part.appendCmd(lineOf(2, 1, 4, 3));
    auto *hole = new KImportPart(2, QString());
    hole->appendCmd(lineOf(2, 1, 4, 3));
    // The hole is put into the list by hand, so appendPart does not give it a depth; the same end
    // is then expected for hole and part.
    part.children = new QVector<KImportPart *>{hole};
    auto *lead = new KLead;
    lead->locked = true;
    part.leads.append(lead);
    switch (transform) {
    case 0:
        part.scale(1.0005, 1, true);
        break;
    case 1:
        part.scale(2, 1, false);
        break;
    case 2:
        part.mirrorX();
        break;
    case 3:
        part.mirrorY();
        break;
    default:
        // The order of the steps matters: turning first and shifting then gives (-2, 5), while
        // shifting first would take (4, 3) over (5, 4) to (-4, 5).
        part.rotate_scale_shift(1, 1, 1, 1, Pi / 2);
        break; // (4, 3) -> (-3, 4) -> (-2, 5)
    }
    QCOMPARE(lead->locked, !unlocked);
    for (const KImportPart *p :
         {static_cast<const KImportPart *>(&part), static_cast<const KImportPart *>(hole)}) {
        const KImport2D *line = p->import_2d->first();
        // A turned chain has its ends swapped, so the point that was the end is then found at the
        // start.
        const X3Point e = reoriented ? line->start : line->end;
        QVERIFY2(near(QPointF(e.x, e.y), end, 1e-12),
                 qPrintable(QStringLiteral("%1, %2").arg(e.x).arg(e.y)));
    }
}

void TstKImportPart::smallHolesDropped()
{
    // Width plus height below the merge tolerance 0.005 goes.
    KImportPart top(0, QString());
    KImportPart *tiny = squareOf(0, 0, 0.002, true);
    KImportPart *kept = squareOf(1, 1, 0.003, true);
    top.appendPart(tiny);
    top.appendPart(kept);
    // Despite its name the call changes the part: it removes holes that are too small. Here 0.002
    // + 0.002 = 0.004 is below 0.005 and 0.003 + 0.003 = 0.006 is not. The pointer tiny is not
    // used after this.
    top.printInnerList();
    QCOMPARE(*top.children, QVector<KImportPart *>{kept});
}

void TstKImportPart::leadSettings()
{
    // This lead is made before the fake core is in place and shows the values used without one.
    const KLead plain;
    QCOMPARE(plain.type, 0);
    QCOMPARE(plain.style, 1);
    QCOMPARE(plain.overcut, 0);
    QCOMPARE(plain.overcut_size, 100);
    QCOMPARE(plain.spin, 1);
    QCOMPARE(plain.pointer, 0);
    QCOMPARE(plain.idx, -1);
    QVERIFY(!plain.locked && !plain.external && !plain.is_middle);

    FakeCoreBase core;
    // The type comes from a core variable and the style and overcut from the import settings. They
    // are read when a lead is constructed, so a later change does not reach existing leads.
    core.variables[8750] = 1;
    core.camImportLeadStyle = 2;
    core.camImportOvercut = 1;
    core.camImportOvercutSize = 50;
    ScopedCoreObject scope(&core);
    KLead lead;
    QCOMPARE(lead.type, 1);
    QCOMPARE(lead.style, 2);
    QCOMPARE(lead.overcut, 1);
    QCOMPARE(lead.overcut_size, 50);

    lead.locked = true;
    lead.x3 = 4;
    lead.corner_hi = {1, 2, 0};
    // A copy takes the values of its source, lock and points included, and does not read the
    // settings again.
    const KLead copy(lead);
    QVERIFY(copy.locked);
    QCOMPARE(copy.x3, 4.0);
    QCOMPARE(copy.corner_hi.y, 2.0);
    lead.unlock();
    QVERIFY(!lead.locked);
}

void TstKImportPart::leadPointer()
{
    KContour c(true);
    for (const cavc_vertex &v : QVector<cavc_vertex>{{0, 0, 0}, {1, 0, 0.5}, {1, 1, 0}, {0, 1, 0}})
        c.appendVertex(v);
    KLead lead;
    // The lead keeps copies of the two vertices of the piece: its start with the bulge, here 0.5,
    // and the next vertex as its end.
    lead.setPointer(1, &c);
    QCOMPARE(lead.seg_start.x, 1.0);
    QCOMPARE(lead.seg_start.bulge, 0.5);
    QCOMPARE(lead.seg_end.y, 1.0);
    lead.setPointer(3, &c);
    QCOMPARE(lead.seg_start.y, 1.0);
    // Vertex 3 is the last of a closed contour, so the piece ends at vertex 0.
    QCOMPARE(lead.seg_end.x, 0.0);
    QCOMPARE(lead.seg_end.y, 0.0);
    // Outside the contour, or without one: the index alone.
    lead.setPointer(9, &c);
    // The index is stored unchecked, while the segment ends stay those of vertex 3. After such a
    // call they no longer belong to the pointer, so code that uses the pointer as an index has to
    // check it against the contour.
    QCOMPARE(lead.pointer, 9);
    QCOMPARE(lead.seg_start.y, 1.0);
    lead.setPointer(2, nullptr);
    QCOMPARE(lead.pointer, 2);
    QCOMPARE(lead.seg_start.y, 1.0);

    // The shift reaches all the points checked here: seg_start goes from (0, 1) to (1, 3), and
    // points still at 0 go to (1, 2). The copied vertices must move as well, as they do not follow
    // the contour.
    lead.translate(1, 2);
    QCOMPARE(lead.seg_start.x, 1.0);
    QCOMPARE(lead.seg_start.y, 3.0);
    QCOMPARE(lead.x0, 1.0);
    QCOMPARE(lead.xc, 1.0);
    QCOMPARE(lead.overcut_end.y, 2.0);
}

ZEL_TEST(TstKImportPart)

#include "tst_kimportpart.moc"
