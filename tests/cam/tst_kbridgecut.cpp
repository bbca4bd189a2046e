// The bridge across CAM parts: the edge lines' shift, the cut along one edge line over the
// project and over the pieces, the crossing points, the stretches inside the strip thrown
// away, the strip's edges closing a simple crossing, and the pieces joined into parts again;
// a ring bridged from outside into its hole, a contour starting inside the strip, a strip
// across three contours, an edge line through a vertex, crossings near segment ends.
#include "partbuilders.h"

#include <cam/kbridgecut.h>
#include <cam/kimportpart.h>
#include <nc/kimport2d.h>
#include <support/debugcollector.h>
#include <support/zeltestregistry.h>

#include <QtTest>

#include <cmath>

namespace
{

// The working lists of one bridge, destroyed with their parts.
struct BridgeLists {
    QVector<KImportPart *> project;
    QVector<KImportPart *> pieces;
    QVector<cavc_point> left;
    QVector<cavc_point> right;
    QLineF line;
    double width = 0.0;
    BridgeLists() = default;
    BridgeLists(const BridgeLists &) = delete;
    BridgeLists &operator=(const BridgeLists &) = delete;
    ~BridgeLists()
    {
        qDeleteAll(project);
        qDeleteAll(pieces);
    }
    // Both edge lines of the strip of `width` about the line (x1, y1) to (x2, y2).
    void split(double x1, double y1, double x2, double y2, double width)
    {
        line = QLineF(x1, y1, x2, y2);
        this->width = width;
        const QPointF d = KBridgeCut::edgeShift(x1, y1, x2, y2, width);
        KBridgeCut::splitAlong(&project, pieces, x1 + d.x(), y1 + d.y(), x2 + d.x(), y2 + d.y(),
                               left);
        KBridgeCut::splitAlong(&project, pieces, x1 - d.x(), y1 - d.y(), x2 - d.x(), y2 - d.y(),
                               right);
    }
};

// A ring: the outline of radius 20 about the origin with a hole of radius 10, both closed
// circles starting at their point on +X.
KImportPart *bridgeRing()
{
    KImportPart *outline = circleOf(0, 0, 20);
    outline->appendPart(circleOf(0, 0, 10));
    return outline;
}

bool bridgeNear(double a, double b, double tolerance = 1e-9)
{
    return std::abs(a - b) <= tolerance;
}

bool samePoint(const cavc_point &p, double x, double y, double tolerance = 1e-9)
{
    return bridgeNear(p.x, x, tolerance) && bridgeNear(p.y, y, tolerance);
}

int segmentCount(const QVector<KImportPart *> &parts)
{
    int count = 0;
    for (const KImportPart *part : parts)
        count += part->import_2d->size();
    return count;
}

// Whether some segment end of the parts (holes included) lies strictly inside the band
// |y| < h, x1 < x < x2 of a strip along the X axis.
bool endInsideBand(const QVector<KImportPart *> &parts, double x1, double x2, double h)
{
    for (const KImportPart *part : KBridgeCut::partsOfTrees(parts)) {
        for (const KImport2D *s : *part->import_2d) {
            for (const X3Point &p : {s->start, s->end}) {
                if (p.x > x1 && p.x < x2 && std::abs(p.y) < h - 1e-9)
                    return true;
            }
        }
    }
    return false;
}

// Whether one of the parts is a single line between (x1, y1) and (x2, y2).
bool hasEdge(const QVector<KImportPart *> &parts, double x1, double y1, double x2, double y2)
{
    for (const KImportPart *part : parts) {
        if (part->import_2d->size() != 1)
            continue;
        const KImport2D *s = part->import_2d->first();
        const auto at = [](const X3Point &p, double x, double y) {
            return bridgeNear(p.x, x, 1e-6) && bridgeNear(p.y, y, 1e-6);
        };
        if (s->action == KImport2D::Line && ((at(s->start, x1, y1) && at(s->end, x2, y2)) ||
                                             (at(s->start, x2, y2) && at(s->end, x1, y1))))
            return true;
    }
    return false;
}

} // namespace

class TstKBridgeCut : public QObject
{
    Q_OBJECT

private slots:
    void edgeShift_data();
    void edgeShift();
    void usableWidth();
    void ringFromOutsideIntoItsHole();
    void contourStartingInsideTheStrip();
    void stripAcrossThreeContours();
    void edgeLineThroughAVertex();
    void crossingsNearSegmentEnds();
    void duplicatePoints();
    void nothingToCut();
};

void TstKBridgeCut::edgeShift_data()
{
    QTest::addColumn<QLineF>("line");
    QTest::addColumn<QPointF>("shift");
    QTest::newRow("along +X") << QLineF(-30, 0, 0, 0) << QPointF(0, 1);
    QTest::newRow("along -X") << QLineF(0, 0, -30, 0) << QPointF(0, -1);
    QTest::newRow("along +Y") << QLineF(0, 0, 0, 5) << QPointF(-1, 0);
    QTest::newRow("diagonal") << QLineF(0, 0, 3, 3) << QPointF(-std::sqrt(0.5), std::sqrt(0.5));
    // A line of no length points along +Y.
    QTest::newRow("no length") << QLineF(2, 2, 2, 2) << QPointF(-1, 0);
}

// The left edge line lies half the width (here 2) to the left of the drawn line.
void TstKBridgeCut::edgeShift()
{
    QFETCH(QLineF, line);
    QFETCH(QPointF, shift);
    const QPointF d = KBridgeCut::edgeShift(line.x1(), line.y1(), line.x2(), line.y2(), 2.0);
    QVERIFY2(bridgeNear(d.x(), shift.x(), 1e-12) && bridgeNear(d.y(), shift.y(), 1e-12),
             qPrintable(QStringLiteral("%1, %2").arg(d.x()).arg(d.y())));
}

void TstKBridgeCut::usableWidth()
{
    QCOMPARE(KBridgeCut::usableWidth(0.0005), 0.1);
    QCOMPARE(KBridgeCut::usableWidth(0.0), 0.1);
    QCOMPARE(KBridgeCut::usableWidth(-2.0), 0.1);
    QCOMPARE(KBridgeCut::usableWidth(std::nan("")), 0.1);
    QCOMPARE(KBridgeCut::usableWidth(0.001), 0.001);
    QCOMPARE(KBridgeCut::usableWidth(2.0), 2.0);
}

// The strip from (-30, 0) to (0, 0), 2 wide: each edge line crosses the outline at
// x = -sqrt(399) and the hole at x = -sqrt(99); the stretches between the lines go, the two
// edges close the gap, and one closed contour at depth 0 is left.
void TstKBridgeCut::ringFromOutsideIntoItsHole()
{
    BridgeLists b;
    b.project << bridgeRing();
    {
        DebugCollector log;
        b.split(-30, 0, 0, 0, 2.0);
        QVERIFY(logged("A-FOUND INTERSECT"));
        QVERIFY(logged("a-FOUND==point==fixed"));
    }
    QVERIFY(b.project.isEmpty());
    const double outer = std::sqrt(399.0);
    const double inner = std::sqrt(99.0);
    KBridgeCut::removeDuplicatePoints(b.left);
    KBridgeCut::removeDuplicatePoints(b.right);
    QCOMPARE(b.left.size(), 2);
    QCOMPARE(b.right.size(), 2);
    QVERIFY(samePoint(b.left[0], -outer, 1) && samePoint(b.left[1], -inner, 1));
    QVERIFY((samePoint(b.right[0], -outer, -1) && samePoint(b.right[1], -inner, -1)) ||
            (samePoint(b.right[1], -outer, -1) && samePoint(b.right[0], -inner, -1)));

    KBridgeCut::closeStrip(b.pieces, b.left, b.right, b.line, b.width);
    QVERIFY(hasEdge(b.pieces, -outer, 1, -inner, 1));
    QVERIFY(hasEdge(b.pieces, -outer, -1, -inner, -1));
    QVERIFY(bridgeNear(outer, 19.975, 1e-3) && bridgeNear(inner, 9.950, 1e-3));
    for (const KImportPart *piece : qAsConst(b.pieces))
        QCOMPARE(piece->external_count, 0);
    QVERIFY(!endInsideBand(b.pieces, -30, 0, 1));

    {
        DebugCollector log;
        KBridgeCut::rebuild(b.pieces);
        QVERIFY(logged("BEFORE sort_Contours::"));
        QVERIFY(logged("AFTER sort_CONTOURS::"));
    }
    QCOMPARE(b.pieces.size(), 1);
    KImportPart *joined = b.pieces.first();
    QVERIFY(joined->closed);
    QCOMPARE(joined->external_count, 0);
    QVERIFY(!joined->children || joined->children->isEmpty());
    QVERIFY(!endInsideBand(b.pieces, -30, 0, 1));
    // Both circles are still there outside the strip: the point on +X of each.
    bool outerKept = false;
    bool innerKept = false;
    for (const KImport2D *s : *joined->import_2d) {
        outerKept |= bridgeNear(s->start.x, 20, 1e-9) && bridgeNear(s->start.y, 0, 1e-9);
        innerKept |= bridgeNear(s->start.x, 10, 1e-9) && bridgeNear(s->start.y, 0, 1e-9);
    }
    QVERIFY(outerKept && innerKept);
}

// A circle of radius 5 about (-10, 0) starting at (-5, 0), inside the strip from (-7, 0) to
// (0, 0): the stretch inside the strip comes out as two pieces, the start point between them,
// neither running from one edge line to the other; the rest of the circle runs from one edge
// line to the other outside the strip. The stretch inside goes, the rest stays as one open
// part from (-10 + sqrt(24), 1) round to (-10 + sqrt(24), -1).
void TstKBridgeCut::contourStartingInsideTheStrip()
{
    BridgeLists b;
    b.project << circleOf(-10, 0, 5);
    b.split(-7, 0, 0, 0, 2.0);
    KBridgeCut::closeStrip(b.pieces, b.left, b.right, b.line, b.width);
    const double x = -10 + std::sqrt(24.0);
    QCOMPARE(b.left.size(), 1);
    QCOMPARE(b.right.size(), 1);
    QVERIFY(samePoint(b.left[0], x, 1) && samePoint(b.right[0], x, -1));
    QVERIFY(!endInsideBand(b.pieces, -7, 0, 1));
    KBridgeCut::rebuild(b.pieces);
    QCOMPARE(b.pieces.size(), 1);
    KImportPart *rest = b.pieces.first();
    QVERIFY(!rest->closed);
    const X3Point a = rest->import_2d->first()->start;
    const X3Point e = rest->import_2d->last()->end;
    QVERIFY(bridgeNear(a.x, x, 1e-9) && bridgeNear(e.x, x, 1e-9));
    QVERIFY(bridgeNear(std::abs(a.y), 1, 1e-9) && bridgeNear(a.y, -e.y, 1e-9));
    // The far side of the circle is kept.
    bool farSide = false;
    for (const KImport2D *s : *rest->import_2d)
        farSide |= bridgeNear(s->end.x, -15, 1e-9) && bridgeNear(s->end.y, 0, 1e-9);
    QVERIFY(farSide);
}

// Three squares 10 wide at x = 0, 20 and 40 from y = -5 (each starting at its lower left
// corner, below the strip), crossed by the strip along y = 0 from x = -10 to 60: six points on each
// edge line, no edges added; the stretches inside the strip go, and each square leaves two open
// parts, one above and one below the strip.
void TstKBridgeCut::stripAcrossThreeContours()
{
    BridgeLists b;
    for (double x : {0.0, 20.0, 40.0})
        b.project << squareOf(x, -5, 10, true);
    b.split(-10, 0, 60, 0, 2.0);
    KBridgeCut::closeStrip(b.pieces, b.left, b.right, b.line, b.width);
    QCOMPARE(b.left.size(), 6);
    QCOMPARE(b.right.size(), 6);
    for (const KImportPart *piece : qAsConst(b.pieces))
        QVERIFY(piece->import_2d->size() != 1 ||
                std::abs(piece->import_2d->first()->start.y) != 1 ||
                piece->import_2d->first()->start.y != piece->import_2d->first()->end.y);
    KBridgeCut::rebuild(b.pieces);
    QCOMPARE(b.pieces.size(), 6);
    int above = 0;
    for (const KImportPart *piece : qAsConst(b.pieces)) {
        QVERIFY(!piece->closed);
        const X3Point a = piece->import_2d->first()->start;
        const X3Point e = piece->import_2d->last()->end;
        // Each piece runs from one side of a square to the other on the same edge line.
        QVERIFY(bridgeNear(a.y, e.y, 1e-9));
        QVERIFY(bridgeNear(std::abs(a.x - e.x), 10, 1e-9));
        QVERIFY(bridgeNear(std::abs(a.y), 1, 1e-9));
        above += a.y > 0 ? 1 : 0;
    }
    QCOMPARE(above, 3);
    QVERIFY(!endInsideBand(b.pieces, -10, 60, 1));
}

// The edge line y = 1 passes through the vertex (-10, 1) of a contour: pass A cuts there all
// the same, the new part starting with a segment of no length; pass B does not cut again at
// that vertex, only at (-20, 1) on the far side.
void TstKBridgeCut::edgeLineThroughAVertex()
{
    BridgeLists b;
    b.project << polygonOf({{-20, -5}, {-10, -5}, {-10, 1}, {-10, 5}, {-20, 5}});
    KBridgeCut::splitAlong(&b.project, b.pieces, -30, 1, 0, 1, b.left);
    QCOMPARE(b.pieces.size(), 3);
    const KImportPart *head = b.pieces[0];
    const KImportPart *tail = b.pieces[1];
    QCOMPARE(head->import_2d->size(), 2);
    const KImport2D *first = tail->import_2d->first();
    QVERIFY(first->start.x == -10 && first->start.y == 1 && first->end.x == -10 &&
            first->end.y == 1);
    // The tail cut once more, at (-20, 1); nothing lost: 5 segments and the one of no length.
    QCOMPARE(segmentCount(b.pieces), 7);
    const KImportPart *last = b.pieces[2];
    QVERIFY(last->import_2d->first()->start.x == -20 && last->import_2d->first()->start.y == 1);
    KBridgeCut::removeDuplicatePoints(b.left);
    QCOMPARE(b.left.size(), 2);
}

// A crossing 5e-5 from a segment's end is recorded but cuts nothing; one 5e-4 from it cuts,
// and the copy of no size is left out: the segment behind it starts at the crossing instead,
// so no segment is lost.
void TstKBridgeCut::crossingsNearSegmentEnds()
{
    BridgeLists b;
    auto *nearEnd = new KImportPart(1, QStringLiteral("0"));
    nearEnd->appendCmd(lineOf(-5, -3, -5, 1.00005));
    nearEnd->appendCmd(lineOf(-5, 1.00005, 5, 1.00005));
    b.pieces << nearEnd;
    KBridgeCut::splitAlong(&b.project, b.pieces, -30, 1, 30, 1, b.left);
    QCOMPARE(b.pieces.size(), 1);
    QCOMPARE(nearEnd->import_2d->size(), 2);
    QCOMPARE(b.left.size(), 1);

    auto *cut = new KImportPart(1, QStringLiteral("0"));
    cut->appendCmd(lineOf(-5, -3, -5, 1.0005));
    cut->appendCmd(lineOf(-5, 1.0005, 5, 1.0005));
    b.pieces = {cut};
    delete nearEnd;
    b.left.clear();
    KBridgeCut::splitAlong(&b.project, b.pieces, -30, 1, 30, 1, b.left);
    QCOMPARE(b.pieces.size(), 2);
    QCOMPARE(cut->import_2d->size(), 1);
    QVERIFY(cut->import_2d->first()->end.y == 1);
    const KImportPart *tail = b.pieces[1];
    QCOMPARE(tail->import_2d->size(), 1);
    const KImport2D *behind = tail->import_2d->first();
    QVERIFY(behind->start.x == -5 && behind->start.y == 1 && behind->end.x == 5);
    QVERIFY(!cut->closed && !tail->closed);

    // A copy of no size with nothing behind it: no new piece.
    auto *single = new KImportPart(1, QStringLiteral("0"));
    single->appendCmd(lineOf(-5, -3, -5, 1.0005));
    b.pieces = {single};
    delete cut;
    delete tail;
    KBridgeCut::splitAlong(&b.project, b.pieces, -30, 1, 30, 1, b.left);
    QCOMPARE(b.pieces.size(), 1);
    QVERIFY(single->import_2d->first()->end.y == 1);
}

void TstKBridgeCut::duplicatePoints()
{
    QVector<cavc_point> points{
        {0, 0}, {1e-7, 0}, {5, 5}, {0, 1e-7}, {5 + 6e-7, 5 + 6e-7}, {5 + 4e-7, 5 + 5e-7}};
    KBridgeCut::removeDuplicatePoints(points);
    // The earlier point stays; 1.2e-6 apart is kept, 9e-7 apart is not.
    QCOMPARE(points.size(), 3);
    QVERIFY(samePoint(points[0], 0, 0, 0) && samePoint(points[1], 5, 5, 0) &&
            samePoint(points[2], 5 + 6e-7, 5 + 6e-7, 0));
}

// A strip that crosses nothing, parts without segments and a line of no length: nothing is
// cut, the project stays.
void TstKBridgeCut::nothingToCut()
{
    BridgeLists b;
    b.project << squareOf(0, 0, 10, true) << new KImportPart(1, QStringLiteral("0"));
    b.split(20, 0, 30, 0, 2.0);
    QCOMPARE(b.project.size(), 2);
    QVERIFY(b.pieces.isEmpty() && b.left.isEmpty() && b.right.isEmpty());
    KBridgeCut::closeStrip(b.pieces, b.left, b.right, b.line, b.width);
    KBridgeCut::rebuild(b.pieces);
    QVERIFY(b.pieces.isEmpty());

    // The strip of no length through the middle of the square's left side.
    b.split(0, 5, 0, 5, 2.0);
    QCOMPARE(b.project.size(), 2);
    QVERIFY(b.pieces.isEmpty());
}

ZEL_TEST(TstKBridgeCut)

#include "tst_kbridgecut.moc"
