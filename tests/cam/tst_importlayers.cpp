// The import layers and what the screens take from them: layer names, part lists of copies
// with the clean-up of the layers, nesting and order, the move list, the layers' bounds and
// the progress of a part list built on a worker thread.
#include "ownedlist.h"
#include "partbuilders.h"

#include <cam/importlayers.h>
#include <cam/kimportlayer.h>
#include <cam/kimportpart.h>
#include <nc/kimport2d.h>
#include <support/fakecorebase.h>
#include <support/zeltestregistry.h>

#include <QtTest>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace
{

// Creates the layer through addImportLayer, so it joins the global ImportLayers, and replaces its
// automatic number with the given name. The parts are handed over: a test deletes none of them
// itself and leaves the layer to clearImportLayers in cleanup.
KImportLayer *layerOf(const QString &name, std::initializer_list<KImportPart *> parts)
{
    KImportLayer *layer = addImportLayer();
    layer->name = name;
    for (KImportPart *p : parts)
        layer->appendContour(p, 0);
    return layer;
}

KImportPart *openLine(double x1, double y1, double x2, double y2)
{
    auto *p = new KImportPart(1, QStringLiteral("0"));
    p->appendCmd(lineOf(x1, y1, x2, y2));
    return p;
}

// A part of two segments that go nowhere.
KImportPart *zeroLengthPart()
{
    auto *p = new KImportPart(9, QStringLiteral("0"));
    p->appendCmd(lineOf(5, 5, 5, 5));
    // The second segment is 0.00001 long, so dropping the part needs a test for closeness;
    // comparing the two ends for equality would keep it.
    p->appendCmd(lineOf(5, 5, 5.00001, 5));
    return p;
}

// Twice the signed area of the chain's polygon of segment ends: negative clockwise.
double chainArea(const KImportPart *p)
{
    double a = 0;
    // Sums the cross products of start and end. A counter-clockwise square of side 10 at the
    // origin gives 0 + 100 + 100 + 0 = 200. An arc counts as its chord, and an open chain has no
    // closing term, so the sign is meaningful for closed chains alone.
    for (const KImport2D *s : *p->import_2d)
        a += s->start.x * s->end.y - s->end.x * s->start.y;
    return a;
}

// Leaves out z, so that one QCOMPARE covers both plane coordinates.
QPointF startOf(const KImportPart *p)
{
    const X3Point s = p->getStartPoint();
    return QPointF(s.x, s.y);
}

// The margin is absolute, which also works around 0, where the relative comparison QCOMPARE makes
// for doubles leaves practically no room. Use it for computed values such as arc ends and summed
// lengths.
bool near(double a, double b)
{
    return std::fabs(a - b) < 1e-4;
}

} // namespace

// Exercises the free functions that work on the global import layers. A test fills ImportLayers,
// calls createPartList, cdrMoveList or fillLayerBound with layer names, then compares both the
// result and what became of the layers. A part list belongs to the caller and mostly goes into an
// OwnedList, while a move list is the shared PreviewList. Settings come from a FakeCoreBase put in
// place by a ScopedCoreObject. Since the layers, PreviewList and ImportProgress outlive a test,
// cleanup has to run between tests.
class TstImportLayers : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();

    void layerNames();
    void layerCopy();
    void selection_data();
    void selection();
    void zeroLengthPartDropped_data();
    void zeroLengthPartDropped();
    void keepOrder();
    void joinWithinTolerance_data();
    void joinWithinTolerance();
    void holeNestedAndOriented_data();
    void holeNestedAndOriented();
    void twoListsIndependent();
    void moveList_data();
    void moveList();
    void layerBound_data();
    void layerBound();
    void progressOnWorker();
};

// QtTest calls this slot by its name after each test function and each data row, also when a check
// failed and the test returned early. Without it the next row would find the layers of the last
// one.
void TstImportLayers::cleanup()
{
    clearImportLayers();
    // The list holds plain pointers: clearing it alone would leak the segments, and deleting them
    // alone would leave dangling pointers for the next test.
    qDeleteAll(PreviewList);
    PreviewList.clear();
    // -1 is the idle value, so a part list that left its progress standing shows up here,
    // whichever test built it.
    QCOMPARE(ImportProgress.load(), -1);
}

void TstImportLayers::layerNames()
{
    QVERIFY(cdrLayers().isEmpty());
    KImportLayer *first = addImportLayer();
    KImportLayer *second = addImportLayer();
    KImportLayer *third = addImportLayer();
    QCOMPARE(first->name, QStringLiteral("1"));
    QCOMPARE(second->name, QStringLiteral("2"));
    QCOMPARE(third->name, QStringLiteral("3"));
    second->name = QStringLiteral("Cut");
    QCOMPARE(cdrLayers(), QStringList({"1", "Cut", "3"}));
    // Renaming the second layer frees no number: the fourth layer is still "4".
    QCOMPARE(addImportLayer()->name, QStringLiteral("4"));

    clearImportLayers();
    QVERIFY(ImportLayers.isEmpty());
    QVERIFY(cdrLayers().isEmpty());
    // Numbering starts again once the layers are cleared.
    QCOMPARE(addImportLayer()->name, QStringLiteral("1"));

    QVector<KImportPart *> list;
    KImportPart *part = openLine(0, 0, 1, 0);
    appendContour(&list, part);
    QCOMPARE(list, QVector<KImportPart *>({part}));
    // The local vector does not own its parts, so the test deletes this one.
    delete part;
}

void TstImportLayers::layerCopy()
{
    KImportLayer source;
    source.name = QStringLiteral("Outline");
    source.appendContour(squareOf(0, 0, 10, true), 7);
    source.appendContour(openLine(20, 0, 30, 0), 0);
    const KImportLayer copy(source);
    QCOMPARE(copy.name, QStringLiteral("Outline"));
    QCOMPARE(copy.parts.size(), 2);
    for (int i = 0; i < 2; ++i) {
        // The copy must be deep down to the segments. New parts around shared segments would pass
        // the size checks, yet moving the copy below would then move the source as well.
        QVERIFY(copy.parts[i] != source.parts[i]);
        QCOMPARE(copy.parts[i]->import_2d->size(), source.parts[i]->import_2d->size());
        QVERIFY(copy.parts[i]->import_2d->first() != source.parts[i]->import_2d->first());
        QCOMPARE(startOf(copy.parts[i]), startOf(source.parts[i]));
    }
    // The copy moved leaves the source where it was.
    copy.parts[1]->translatePart(5, 5);
    QCOMPARE(startOf(source.parts[1]), QPointF(20, 0));
}

void TstImportLayers::selection_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<int>("parts");
    QTest::addColumn<int>("moves");
    // One layer "Layer" holding one square: a rapid and four lines when chosen.
    QTest::newRow("no names") << QStringList() << 0 << 0;
    // The name must match whole: an added letter or a trailing blank is enough to miss, and "2" is
    // no way to reach a layer by number.
    QTest::newRow("no such layer") << QStringList({"2", "Layers", "Layer "}) << 0 << 0;
    QTest::newRow("case differs") << QStringList({"layer", "LAYER"}) << 0 << 0;
    QTest::newRow("exact name") << QStringList({"Layer"}) << 1 << 5;
}

void TstImportLayers::selection()
{
    QFETCH(QStringList, names);
    QFETCH(int, parts);
    QFETCH(int, moves);
    FakeCoreBase core;
    // With optimisation on, the two values of keepOrder in the loop take cdrMoveList through both
    // its ways, as drawn and ordered.
    core.camPathOptimisation = true;
    ScopedCoreObject scope(&core);
    layerOf(QStringLiteral("Layer"), {squareOf(0, 0, 10, true)});
    for (bool keepOrder : {true, false}) {
        OwnedList list(createPartList(&names, 0.001, keepOrder));
        // Names that match nothing give an empty list, not a null pointer.
        QVERIFY(list.list);
        QCOMPARE(list->size(), parts);
        QVector<KImport2D *> *moveList = cdrMoveList(&names, keepOrder, 0.001);
        // The result is the address of the global list, so the caller must not delete it, and the
        // next call changes what it points to.
        QCOMPARE(moveList, &PreviewList);
        QCOMPARE(PreviewList.size(), moves);
    }
    // Both rounds took copies; the layer keeps its part and the four segments.
    QCOMPARE(ImportLayers.first()->parts.size(), 1);
    QCOMPARE(ImportLayers.first()->parts.first()->import_2d->size(), 4);
}

void TstImportLayers::zeroLengthPartDropped_data()
{
    // 0 asks createPartList for the drawn order, 1 asks it for nesting, and 2 asks cdrMoveList,
    // the one request whose rows vary the optimisation.
    QTest::addColumn<int>("request");
    QTest::addColumn<bool>("optimise");
    QTest::newRow("part list in order") << 0 << false;
    QTest::newRow("part list nested") << 1 << false;
    QTest::newRow("move list, optimised") << 2 << true;
    QTest::newRow("move list as drawn") << 2 << false;
}

void TstImportLayers::zeroLengthPartDropped()
{
    QFETCH(int, request);
    QFETCH(bool, optimise);
    FakeCoreBase core;
    core.camPathOptimisation = optimise;
    ScopedCoreObject scope(&core);
    // An empty part stands at each end of the layer, so the removal has to cope with the first and
    // the last position.
    KImportLayer *layer = layerOf(QStringLiteral("0"),
                                  {zeroLengthPart(), squareOf(10, 10, 20, true), zeroLengthPart()});
    QStringList names{"0"};
    if (request < 2) {
        OwnedList list(createPartList(&names, 0.0001, request == 0));
        QCOMPARE(list->size(), 1);
        QCOMPARE(list->first()->import_2d->size(), 4);
        // The empty parts lie at (5, 5); a corner there would mean that one of them had got into
        // the result.
        QCOMPARE(list->first()->x3pmin, QPointF(10, 10));
        // Taken out of the layer by the clean-up.
        QCOMPARE(layer->parts.size(), 1);
        QCOMPARE(layer->parts.first()->import_2d->size(), 4);
    } else {
        cdrMoveList(&names, false, 0.0001);
        // One rapid to the square's corner and its four lines; nothing of the empty parts.
        QCOMPARE(PreviewList.size(), 5);
        QCOMPARE(PreviewList[0]->action, int(KImport2D::Rapid));
        QCOMPARE(PreviewList[0]->end.x, 10.0);
        QCOMPARE(PreviewList[0]->end.y, 10.0);
        for (int i = 1; i < 5; ++i) {
            QCOMPARE(PreviewList[i]->action, int(KImport2D::Line));
            QVERIFY(!PreviewList[i]->noMove());
        }
    }
}

void TstImportLayers::keepOrder()
{
    FakeCoreBase core;
    ScopedCoreObject scope(&core);
    // Layer A mixes both directions, an empty part and squares out of order in x (0, 100, 50), so
    // that sorting, turning or a missed clean-up would each show.
    KImportLayer *a =
        layerOf(QStringLiteral("A"), {squareOf(0, 0, 10, true), squareOf(100, 0, 10, false),
                                      zeroLengthPart(), squareOf(50, 0, 10, true)});
    layerOf(QStringLiteral("Skipped"), {squareOf(300, 0, 10, true)});
    layerOf(QStringLiteral("B"), {squareOf(200, 0, 10, false)});
    // The names' own order plays no part.
    QStringList names{"B", "A"};
    OwnedList list(createPartList(&names, 0.0001, true));
    QCOMPARE(list->size(), 4);
    // The order is that of the layers and then of the parts inside each: three squares of A, then
    // the one of B. The square at x = 300 belongs to a layer that was not named.
    const QVector<QPointF> starts{{0, 0}, {100, 0}, {50, 0}, {200, 0}};
    for (int i = 0; i < 4; ++i)
        QCOMPARE(startOf(list->at(i)), starts[i]);
    // Not oriented: the second square still runs clockwise and the first counter-clockwise.
    QVERIFY(chainArea(list->at(0)) > 0);
    // Twice the area is +200 for the first square and -200 for this one.
    QVERIFY(chainArea(list->at(1)) < 0);
    for (const KImportPart *p : *list.list) {
        // Closed chains are still recognised when the order is kept, but no nesting is built; a
        // null children list and an empty one both count as none.
        QVERIFY(p->closed);
        QVERIFY(!p->children || p->children->isEmpty());
        // The list holds copies, not the layer's own parts. The const_cast only satisfies the
        // argument type of contains; nothing is written through it.
        QVERIFY(!a->parts.contains(const_cast<KImportPart *>(p)));
    }
    // The layer lost its empty part.
    QCOMPARE(a->parts.size(), 3);
}

void TstImportLayers::joinWithinTolerance_data()
{
    QTest::addColumn<double>("gap");
    QTest::addColumn<bool>("twoLayers");
    QTest::addColumn<bool>("joined");
    // The gaps lie on both sides of the default merge tolerance: 0.004 must join and 0.006 must
    // not. The 0.0001 passed to createPartList is another value, or neither gap would join.
    QTest::newRow("one layer, 0.004 apart") << 0.004 << false << true;
    QTest::newRow("one layer, 0.006 apart") << 0.006 << false << false;
    QTest::newRow("two layers, 0.004 apart") << 0.004 << true << false;
    // Even a gap of 0 stays open here, because joining does not reach across layers.
    QTest::newRow("two layers, touching") << 0.0 << true << false;
}

void TstImportLayers::joinWithinTolerance()
{
    QFETCH(double, gap);
    QFETCH(bool, twoLayers);
    QFETCH(bool, joined);
    // No core object: the default merge tolerance.
    ScopedCoreObject scope(nullptr);
    KImportPart *left = openLine(0, 0, 10, 0);
    KImportPart *right = openLine(10 + gap, 0, 20, 0);
    if (twoLayers) {
        layerOf(QStringLiteral("L"), {left});
        layerOf(QStringLiteral("R"), {right});
    } else {
        layerOf(QStringLiteral("L"), {left, right});
    }
    // With one layer, "R" names nothing and is ignored.
    QStringList names{"L", "R"};
    OwnedList list(createPartList(&names, 0.0001, true));
    QCOMPARE(list->size(), joined ? 1 : 2);
    int layerParts = 0;
    // qAsConst keeps the range loop from detaching the shared Qt container.
    for (const KImportLayer *layer : qAsConst(ImportLayers))
        layerParts += layer->parts.size();
    // Joining happens in the layers themselves and not just in the returned copies, so the layer
    // is left with one part too.
    QCOMPARE(layerParts, joined ? 1 : 2);
    if (joined) {
        const KImportPart *part = list->first();
        // The gap is bridged without an extra segment: the two lines remain two, running from x =
        // 0 to x = 20.
        QCOMPARE(part->import_2d->size(), 2);
        QCOMPARE(startOf(part), QPointF(0, 0));
        QCOMPARE(part->import_2d->last()->end.x, 20.0);
        QVERIFY(!part->closed);
    }
}

void TstImportLayers::holeNestedAndOriented_data()
{
    QTest::addColumn<bool>("squareCounterClockwise");
    QTest::addColumn<bool>("circleFirst");
    QTest::newRow("square drawn counter-clockwise") << true << false;
    // This row reverses both the drawn direction and the reading order; the result must be the
    // same, so nesting has to come from the geometry.
    QTest::newRow("square drawn clockwise, circle read first") << false << true;
}

void TstImportLayers::holeNestedAndOriented()
{
    QFETCH(bool, squareCounterClockwise);
    QFETCH(bool, circleFirst);
    FakeCoreBase core; // kerf side 0
    ScopedCoreObject scope(&core);
    KImportPart *square = squareOf(0, 0, 100, squareCounterClockwise);
    KImportPart *circle = circleOf(50, 50, 10);
    if (circleFirst)
        layerOf(QStringLiteral("1"), {circle, square});
    else
        layerOf(QStringLiteral("1"), {square, circle});
    QStringList names{"1"};
    OwnedList list(createPartList(&names, 0.001, false));
    // Just the outline is at the top level; the circle has moved into its children.
    QCOMPARE(list->size(), 1);
    const KImportPart *outline = list->first();
    QCOMPARE(outline->import_2d->size(), 4);
    QCOMPARE(outline->external_count, 0);
    QVERIFY2(chainArea(outline) < 0, "the outline runs clockwise");
    QVERIFY(outline->children);
    QCOMPARE(outline->children->size(), 1);
    const KImportPart *hole = outline->children->first();
    // The count is 0 for the outline and 1 for the circle, which has one part around it.
    QCOMPARE(hole->external_count, 1);
    QCOMPARE(hole->import_2d->size(), 4);
    QVERIFY2(chainArea(hole) > 0, "the hole runs counter-clockwise");
    // The arc's action has to agree with the order of its ends: a chain turned round without
    // swapping the arc direction would bulge the other way.
    for (const KImport2D *s : *hole->import_2d)
        QCOMPARE(s->action, int(KImport2D::ArcCounterClockwise));
    // The layer keeps its two parts as they were drawn.
    QCOMPARE(ImportLayers.first()->parts.size(), 2);
    // Nesting and turning were done on the copies, so the drawn square has no children and still
    // runs as the row drew it.
    QVERIFY(!square->children || square->children->isEmpty());
    QCOMPARE(chainArea(square) > 0, squareCounterClockwise);
}

void TstImportLayers::twoListsIndependent()
{
    FakeCoreBase core;
    ScopedCoreObject scope(&core);
    layerOf(QStringLiteral("1"), {squareOf(0, 0, 100, true), circleOf(50, 50, 10)});
    layerOf(QStringLiteral("2"), {openLine(200, 0, 210, 0)});
    QStringList names{"1", "2"};
    // Held as a plain pointer because it is deleted in the middle of the test, while the second
    // list is still in use.
    auto *first = createPartList(&names, 0.001, false);
    OwnedList second(createPartList(&names, 0.001, false));
    // Two top-level parts: the square with the circle as its child, and the line of layer "2".
    QCOMPARE(first->size(), 2);
    QCOMPARE(second->size(), 2);
    for (int i = 0; i < 2; ++i) {
        QVERIFY(first->at(i) != second->at(i));
        QVERIFY(first->at(i)->import_2d->first() != second->at(i)->import_2d->first());
    }
    QVERIFY(first->at(0)->children->first() != second->at(0)->children->first());
    // Anything the lists shared, be it a part, a segment or a child, would be freed here and then
    // read by the checks that follow.
    qDeleteAll(*first);
    delete first;

    // Everything of the second list and of the layers still reads as before.
    QCOMPARE(second->at(0)->children->size(), 1);
    QCOMPARE(second->at(0)->children->first()->import_2d->size(), 4);
    QCOMPARE(startOf(second->at(1)), QPointF(200, 0));
    double length = 0;
    for (const KImportPart *p : *second.list)
        for (const KImport2D *s : *p->import_2d)
            length += std::hypot(s->end.x - s->start.x, s->end.y - s->start.y);
    // Four sides of 100 and the line of 10. The circle adds nothing, since the loop visits
    // top-level parts and not their children.
    QVERIFY(near(length, 410));
    QCOMPARE(ImportLayers[0]->parts.size(), 2);
    QCOMPARE(ImportLayers[0]->parts[0]->import_2d->size(), 4);
    QCOMPARE(ImportLayers[0]->parts[1]->import_2d->size(), 4);
    QCOMPARE(ImportLayers[1]->parts.size(), 1);
    QCOMPARE(startOf(ImportLayers[1]->parts[0]), QPointF(200, 0));
}

void TstImportLayers::moveList_data()
{
    QTest::addColumn<bool>("optimise");
    QTest::addColumn<bool>("keepOrder");
    QTest::addColumn<bool>("ordered");
    QTest::newRow("optimisation off") << false << false << false;
    QTest::newRow("optimisation on, order kept") << true << true << false;
    // Ordering needs both conditions, optimisation on and the order not kept; either one missing
    // gives the moves as drawn.
    QTest::newRow("optimisation on") << true << false << true;
}

void TstImportLayers::moveList()
{
    QFETCH(bool, optimise);
    QFETCH(bool, keepOrder);
    QFETCH(bool, ordered);
    FakeCoreBase core;
    core.camPathOptimisation = optimise;
    ScopedCoreObject scope(&core);
    // Layer "1": a square from (10, 10) drawn counter-clockwise and a circle inside it (its
    // start at (70, 60)); layer "2": two lines 0.004 apart.
    layerOf(QStringLiteral("1"), {squareOf(10, 10, 100, true), circleOf(60, 60, 10)});
    layerOf(QStringLiteral("2"), {openLine(200, 0, 210, 0), openLine(210.004, 0, 220, 0)});
    QStringList names{"1", "2"};

    // One expected stretch of the move list: a rapid to start, then the given number of segments,
    // all of the action kind.
    struct Path {
        QPointF start;
        int segments;
        int kind;
    };
    // As drawn: every part behind its rapid, in reading order. Ordered: the hole before its
    // outline, the outline turned clockwise, the two lines joined.
    const QVector<Path> expected =
        ordered ? QVector<Path>{{{70, 60}, 4, KImport2D::ArcCounterClockwise},
                                {{10, 10}, 4, KImport2D::Line},
                                {{200, 0}, 2, KImport2D::Line}}
                : QVector<Path>{{{10, 10}, 4, KImport2D::Line},
                                {{70, 60}, 4, KImport2D::ArcCounterClockwise},
                                {{200, 0}, 1, KImport2D::Line},
                                {{210.004, 0}, 1, KImport2D::Line}};
    // Called twice because PreviewList is reused: leftovers of the first call would make the final
    // size check fail.
    for (int call = 0; call < 2; ++call) {
        QVector<KImport2D *> *moves = cdrMoveList(&names, keepOrder, 0.001);
        QCOMPARE(moves, &PreviewList);
        // Index of the next move. It runs on through the whole list, so a missing or extra segment
        // puts the following rapid out of place.
        int at = 0;
        for (const Path &path : expected) {
            QVERIFY(at < moves->size());
            const KImport2D *rapid = moves->at(at++);
            QCOMPARE(rapid->action, int(KImport2D::Rapid));
            // A rapid carries only its target; its start stays at the origin instead of at the end
            // of the path before.
            QCOMPARE(rapid->start.x, 0.0);
            QCOMPARE(rapid->start.y, 0.0);
            QVERIFY(near(rapid->end.x, path.start.x()) && near(rapid->end.y, path.start.y()));
            double area = 0;
            for (int i = 0; i < path.segments; ++i) {
                QVERIFY(at < moves->size());
                const KImport2D *s = moves->at(at++);
                QCOMPARE(s->action, path.kind);
                area += s->start.x * s->end.y - s->end.x * s->start.y;
            }
            // Picks out the square, the one path of four lines. Its sum is +20000 as drawn
            // counter-clockwise and -20000 once the outline has been turned.
            if (path.segments == 4 && path.kind == KImport2D::Line)
                QCOMPARE(area < 0, ordered);
        }
        // The second call holds only its own segments.
        QCOMPARE(moves->size(), at);
    }
    // Cleaned in place only when the copies are ordered.
    QCOMPARE(ImportLayers[1]->parts.size(), ordered ? 1 : 2);
    // The square and the circle have nothing to join or drop, so layer "1" keeps both parts in
    // each row.
    QCOMPARE(ImportLayers[0]->parts.size(), 2);
}

void TstImportLayers::layerBound_data()
{
    QTest::addColumn<QPointF>("startMin");
    QTest::addColumn<QPointF>("startMax");
    QTest::addColumn<QPointF>("min");
    QTest::addColumn<QPointF>("max");
    // The arc ends at 45 and 135 degrees lie at (c, c) and (-c, c), c being about 7.071.
    const double c = 10 * std::sqrt(0.5);
    // The start box is inverted, its minimum above its maximum, so the first point sets both
    // corners. Both ends have the same y, which leaves a box of height 0.
    QTest::newRow("empty box") << QPointF(1e20, 1e20) << QPointF(-1e20, -1e20) << QPointF(-c, c)
                               << QPointF(c, c);
    // A box of zeros is not empty: it already holds the origin, so the lower y stays at 0 instead
    // of rising to c.
    QTest::newRow("box at the origin")
        << QPointF(0, 0) << QPointF(0, 0) << QPointF(-c, 0) << QPointF(c, c);
    // The box is only widened, so one that already holds the arc comes back unchanged.
    QTest::newRow("box holding the arc")
        << QPointF(-20, -20) << QPointF(20, 20) << QPointF(-20, -20) << QPointF(20, 20);
}

void TstImportLayers::layerBound()
{
    QFETCH(QPointF, startMin);
    QFETCH(QPointF, startMax);
    QFETCH(QPointF, min);
    QFETCH(QPointF, max);
    // One arc of radius 10 about the origin from 45 to 135 degrees; its top at y 10 counts
    // not, nor does the layer left out.
    KImport2D *arc = arcOf(KImport2D::ArcCounterClockwise, 10, 45, 135);
    arc->center = X3Point(0, 0, 0);
    auto *part = new KImportPart(1, QStringLiteral("0"));
    part->appendCmd(arc);
    QCOMPARE(part->import_2d->size(), 1);
    layerOf(QStringLiteral("Arc"), {part});
    layerOf(QStringLiteral("Far"), {squareOf(100, 100, 10, true)});
    QStringList names{"Arc"};
    // fillLayerBound reads and writes both corners through the pointers, so it works on copies of
    // the row's values.
    QPointF lo = startMin;
    QPointF hi = startMax;
    fillLayerBound(&names, &lo, &hi);
    QVERIFY2(near(lo.x(), min.x()) && near(lo.y(), min.y()),
             qPrintable(QStringLiteral("%1 %2").arg(lo.x()).arg(lo.y())));
    QVERIFY2(near(hi.x(), max.x()) && near(hi.y(), max.y()),
             qPrintable(QStringLiteral("%1 %2").arg(hi.x()).arg(hi.y())));
}

namespace
{

// The worker's last line of a part list, held until the sampler has seen the list done, so
// that the sampler cannot miss the full mark between it and the end of the run.
std::mutex progressMutex;
std::condition_variable progressSeen;
// Guarded by progressMutex while the threads run; the test resets it before it starts them.
bool sawFull = false;
QtMessageHandler previousHandler = nullptr;

// Runs on the thread that logs. It recognises the worker's line by its opening words, so changing
// that message in createPartList would remove the hold and let the sampler miss the value 1000.
void holdAtLastLine(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (message.startsWith(QLatin1String("createPartList()::parts"))) {
        std::unique_lock<std::mutex> lock(progressMutex);
        // The predicate covers a sampler that reported before the wait began, as well as spurious
        // wake-ups. After 30 seconds the worker goes on regardless, so a missing full mark fails
        // the test instead of hanging it.
        progressSeen.wait_for(lock, std::chrono::seconds(30), [] { return sawFull; });
    }
    if (previousHandler)
        previousHandler(type, context, message);
}

} // namespace

void TstImportLayers::progressOnWorker()
{
    FakeCoreBase core;
    ScopedCoreObject scope(&core);
    for (int l = 0; l < 10; ++l) {
        KImportLayer *layer = addImportLayer();
        // Squares of side 10 stand 20 apart in both directions, so none touch and none are joined:
        // 10 layers of 200 give the 2000 parts checked below.
        for (int i = 0; i < 200; ++i)
            layer->appendContour(squareOf(20 * i, 20 * l, 10, true), 0);
        layer->appendContour(zeroLengthPart(), 0);
    }
    QStringList names = cdrLayers();
    sawFull = false;
    previousHandler = qInstallMessageHandler(holdAtLastLine);

    std::atomic<bool> started{false};
    std::atomic<bool> finished{false};
    QVector<int> seen;
    // Polls without sleeping and notes each change of ImportProgress. It can still miss values in
    // between, which is why the checks ask for a rising run and not for a fixed sequence.
    std::thread sampler([&] {
        int last = ImportProgress.load();
        seen.append(last);
        started = true;
        std::chrono::steady_clock::time_point doneAt;
        for (;;) {
            // Must be read before the progress. The other way round, a -1 from before the run
            // could be paired with a finish just after it, and the loop would end without having
            // seen the run.
            const bool done = finished.load();
            const int v = ImportProgress.load();
            const auto now = std::chrono::steady_clock::now();
            // Moves along until the worker has finished, so the 10 seconds count from the finish
            // and not from the start.
            if (!done)
                doneAt = now;
            else if (now - doneAt > std::chrono::seconds(10))
                break; // the run never went back to -1
            if (v != last) {
                seen.append(v);
                last = v;
                if (v == 1000) {
                    // Setting the flag under the mutex keeps the wake-up from falling between the
                    // worker's check of the predicate and its wait.
                    std::lock_guard<std::mutex> lock(progressMutex);
                    sawFull = true;
                    progressSeen.notify_all();
                }
            }
            if (done && v == -1)
                break;
        }
    });
    // The worker may start only after the first sample, or the leading -1 could be missed.
    while (!started)
        std::this_thread::yield();
    QVector<KImportPart *> *list = nullptr;
    std::thread worker([&] {
        list = createPartList(&names, 0.0001, true);
        finished = true;
    });
    worker.join();
    sampler.join();
    // Restored after both threads have ended, since the worker logs through the handler, and
    // before the checks, which may return early.
    qInstallMessageHandler(previousHandler);
    OwnedList owned(list);

    QCOMPARE(owned->size(), 2000);
    // At least the idle value, one value of the run and the idle value again.
    QVERIFY2(seen.size() >= 3, qPrintable(QString::number(seen.size())));
    QCOMPARE(seen.first(), -1);
    QCOMPARE(seen.last(), -1);
    // Strips the -1 at each end; another -1 inside would mean that the progress fell back to idle
    // during the run.
    const QVector<int> run = seen.mid(1, seen.size() - 2);
    QVERIFY(!run.contains(-1));
    for (int i = 1; i < run.size(); ++i)
        QVERIFY2(run[i] > run[i - 1],
                 qPrintable(QStringLiteral("%1 after %2").arg(run[i]).arg(run[i - 1])));
    QCOMPARE(run.last(), 1000);
    QVERIFY(run.first() >= 0);
}

ZEL_TEST(TstImportLayers)
#include "tst_importlayers.moc"
