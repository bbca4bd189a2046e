// The passes over a part list: joining open parts whose ends meet, exactly, within the merge
// tolerance and to the nearest end; shared edges cut out of later parts; the line filter;
// nesting into holes and its limits; orientation; the cutting order; the worker's order of
// passes on a plate drawn as loose lines; every pass on lists it empties.
#include "partbuilders.h"

#include <cam/contourpasses.h>
#include <cam/kcontour.h>
#include <cam/kimportpart.h>
#include <nc/kimport2d.h>
#include <support/debugcollector.h>
#include <support/fakecorebase.h>
#include <support/zeltestregistry.h>

#include <QtTest>

#include <algorithm>
#include <cmath>
#include <random>

namespace
{

// A list that owns its parts, as the passes expect.
struct PartList {
    QVector<KImportPart *> parts;
    PartList() = default;
    PartList(std::initializer_list<KImportPart *> p) : parts(p) {}
    ~PartList() { qDeleteAll(parts); }
    PartList(const PartList &) = delete;
    PartList &operator=(const PartList &) = delete;
    QVector<KImportPart *> *operator->() { return &parts; }
    QVector<KImportPart *> *get() { return &parts; }
};

KImportPart *openPartOf(KImport2D *segment)
{
    auto *p = new KImportPart(1, QStringLiteral("0"));
    p->appendCmd(segment);
    return p;
}

KImportPart *openLine(double x1, double y1, double x2, double y2)
{
    return openPartOf(lineOf(x1, y1, x2, y2));
}

// Every segment starts exactly where the one before ends.
bool chained(const KImportPart *p)
{
    for (int i = 1; i < p->import_2d->size(); ++i) {
        const X3Point &a = p->import_2d->at(i - 1)->end;
        const X3Point &b = p->import_2d->at(i)->start;
        if (a.x != b.x || a.y != b.y)
            return false;
    }
    return true;
}

bool closesExactly(const KImportPart *p)
{
    const X3Point &a = p->import_2d->first()->start;
    const X3Point &b = p->import_2d->last()->end;
    return a.x == b.x && a.y == b.y;
}

bool at(const X3Point &p, double x, double y, double eps = 1e-9)
{
    return std::fabs(p.x - x) <= eps && std::fabs(p.y - y) <= eps;
}

// Signed area of the part's chain as its geometric contour (positive counter-clockwise).
double chainArea(KImportPart *p)
{
    KContour *c = nullptr;
    {
        KImportPart copy(p);
        copy.updateExtContours();
        c = new KContour(copy.ExtContours.first());
    }
    c->remake_pline();
    const double area = c->getContourArea();
    delete c;
    return area;
}

// The square (0, 0)-(10, 10) counter-clockwise as four open lines; piece k reversed when bit
// k of `reversed` is set, listed in `order`.
QVector<KImportPart *> looseSquare(const QVector<int> &order, int reversed)
{
    const QPointF c[5] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}};
    QVector<KImportPart *> pieces;
    for (int k : order) {
        const QPointF &f = c[k];
        const QPointF &t = c[k + 1];
        pieces.append(reversed & (1 << k) ? openLine(t.x(), t.y(), f.x(), f.y())
                                          : openLine(f.x(), f.y(), t.x(), t.y()));
    }
    return pieces;
}

} // namespace

class TstContourPasses : public QObject
{
    Q_OBJECT

private slots:
    void exactJoin_data();
    void exactJoin();
    void mergeJoin_data();
    void mergeJoin();
    void nearestJoin();
    void sharedEdges_data();
    void sharedEdges();
    void lineFilter_data();
    void lineFilter();
    void tinyPartsFiltered();
    void ring_data();
    void ring();
    void nestingByStartPoint();
    void tooSmall();
    void noSortingAboveLimit();
    void cuttingOrder();
    void holesOrderedFirst();
    void workerOrder();
    void emptyLists();
    void diagnostics();
};

void TstContourPasses::exactJoin_data()
{
    QTest::addColumn<QVector<int>>("order");
    QTest::addColumn<int>("reversed");
    QTest::addColumn<bool>("empties"); // parts without segments first and last
    QTest::newRow("in order") << QVector<int>{0, 1, 2, 3} << 0 << false;
    QTest::newRow("shuffled") << QVector<int>{2, 0, 3, 1} << 0 << false;
    QTest::newRow("shuffled, one reversed") << QVector<int>{3, 1, 0, 2} << 0b0100 << false;
    QTest::newRow("two reversed, empty parts around") << QVector<int>{1, 3, 2, 0} << 0b1001 << true;
}

void TstContourPasses::exactJoin()
{
    QFETCH(QVector<int>, order);
    QFETCH(int, reversed);
    QFETCH(bool, empties);
    FakeCoreBase core;
    ScopedCoreObject scope(&core);
    PartList list;
    list.parts = looseSquare(order, reversed);
    // A closed square far off takes no part.
    list->append(squareOf(100, 100, 5, true));
    if (empties) {
        list->prepend(new KImportPart(7, QString()));
        list->append(new KImportPart(8, QString()));
    }
    checkContoursConnection2(list.get());
    QCOMPARE(list->size(), 2);
    KImportPart *square = list->at(0)->import_2d->size() == 4 ? list->at(0) : list->at(1);
    QCOMPARE(square->import_2d->size(), 4);
    QVERIFY(square->closed);
    QVERIFY(chained(square));
    QVERIFY(closesExactly(square));
    QVERIFY2(std::fabs(std::fabs(chainArea(square)) - 100) < 1e-9,
             qPrintable(QString::number(chainArea(square))));
}

void TstContourPasses::mergeJoin_data()
{
    QTest::addColumn<double>("otherGap");
    QTest::addColumn<bool>("closed");
    // Two arcs of the circle of radius 10 about the origin with a gap of 0.003 between them
    // at the top (beyond both arcs' ends) and `otherGap` at the right, along the circle.
    QTest::newRow("other ends 0.004 apart: closed") << 0.004 << true;
    QTest::newRow("other ends 0.006 apart: open") << 0.006 << false;
}

void TstContourPasses::mergeJoin()
{
    QFETCH(double, otherGap);
    QFETCH(bool, closed);
    FakeCoreBase core; // merge tolerance 0.005
    ScopedCoreObject scope(&core);
    const double deg = 180 / Pi;
    const double top = 0.003 / 10 * deg;
    const double right = otherGap / 10 * deg;
    PartList list{
        openPartOf(arcOf(KImport2D::ArcCounterClockwise, 10, right / 2, 90 - top / 2)),
        openPartOf(arcOf(KImport2D::ArcCounterClockwise, 10, 90 + top / 2, 360 - right / 2))};
    DebugCollector log;
    mergeToClose(list.get());
    QCOMPARE(list->size(), 1);
    KImportPart *part = list->first();
    QVERIFY2(part->closed == closed, qPrintable(DebugCollector::lines().join('\n')));
    QVERIFY(chained(part));
    QCOMPARE(closesExactly(part), closed);
    for (const KImport2D *s : *part->import_2d)
        QVERIFY(std::fabs(std::hypot(s->end.x, s->end.y) - 10) < 1e-9);
    QVERIFY(logged("checkMerge(KImportPart* p)::FOUND::"));
}

void TstContourPasses::nearestJoin()
{
    FakeCoreBase core;
    ScopedCoreObject scope(&core);
    // Coinciding ends are never joined with a tolerance of 0.
    {
        PartList list{openLine(0, 0, 10, 0), openLine(10, 0, 10, 10)};
        checkContoursConnection(list.get(), 0);
        QCOMPARE(list->size(), 2);
    }
    // With 1: the line ending 0.3 off (mode 2) wins over the one starting 0.6 off; it is
    // appended backwards, nothing is snapped, the closed flags stay.
    PartList list{new KImportPart(9, QString()), openLine(0, 0, 10, 0), openLine(10.5, 5, 10.3, 0),
                  openLine(10.6, 0, 20, 0), new KImportPart(9, QString())};
    list->at(2)->closed = true;
    checkContoursConnection(list.get(), 1);
    QCOMPARE(list->size(), 2);
    KImportPart *joined = list->at(0);
    QCOMPARE(joined->import_2d->size(), 2);
    QVERIFY(at(joined->import_2d->at(0)->end, 10, 0));
    QVERIFY(at(joined->import_2d->at(1)->start, 10.3, 0));
    QVERIFY(at(joined->import_2d->at(1)->end, 10.5, 5));
    QVERIFY(!joined->closed);
    QVERIFY(at(list->at(1)->import_2d->first()->start, 10.6, 0));
}

void TstContourPasses::sharedEdges_data()
{
    QTest::addColumn<QVector<QPointF>>("second");
    QTest::addColumn<QVector<int>>("pieces"); // segment counts of the later parts after
    // The first square (0, 0)-(10, 10) shares its edge x = 10 with the second.
    QTest::newRow("shared edge last, run backwards")
        << QVector<QPointF>{{10, 0}, {20, 0}, {20, 10}, {10, 10}} << QVector<int>{3};
    QTest::newRow("shared edge last, run the same way")
        << QVector<QPointF>{{10, 10}, {20, 10}, {20, 0}, {10, 0}} << QVector<int>{3};
    // In the middle: the second splits, its rest appended to the list.
    QTest::newRow("shared edge third")
        << QVector<QPointF>{{20, 0}, {20, 10}, {10, 10}, {10, 0}} << QVector<int>{2, 1};
    // Nothing but the shared edge: the part goes.
    QTest::newRow("only the shared edge") << QVector<QPointF>{{10, 0}, {10, 10}} << QVector<int>{};
}

void TstContourPasses::sharedEdges()
{
    QFETCH(QVector<QPointF>, second);
    QFETCH(QVector<int>, pieces);
    FakeCoreBase core;
    ScopedCoreObject scope(&core);
    KImportPart *first = squareOf(0, 0, 10, true);
    KImportPart *other = nullptr;
    if (second.size() == 2) {
        other = openLine(second[0].x(), second[0].y(), second[1].x(), second[1].y());
    } else {
        other = polygonOf(second);
    }
    PartList list{first, other};
    DebugCollector log;
    checkContoursDuplicated3(list.get());
    QVERIFY(logged("-----checkContoursDuplicated3()"));
    QCOMPARE(list->size(), 1 + pieces.size());
    QCOMPARE(list->first(), first);
    QCOMPARE(first->import_2d->size(), 4);
    QVERIFY(first->closed);
    for (int i = 0; i < pieces.size(); ++i) {
        KImportPart *p = list->at(1 + i);
        QCOMPARE(p->import_2d->size(), pieces[i]);
        QVERIFY(!p->closed);
        QVERIFY(chained(p));
        for (const KImport2D *s : *p->import_2d)
            QVERIFY(!(std::fabs(s->start.x - 10) < 1e-9 && std::fabs(s->end.x - 10) < 1e-9));
    }
    if (!pieces.isEmpty()) {
        QCOMPARE(list->at(1), other);
        // The second keeps its first segments in their order.
        QVERIFY(at(other->import_2d->first()->start, second[0].x(), second[0].y()));
    }
}

void TstContourPasses::lineFilter_data()
{
    QTest::addColumn<QVector<QPointF>>("detour"); // points after (10, 0), before (10, 10)
    QTest::addColumn<QVector<QPointF>>("starts"); // of the segments after the filter
    QTest::addColumn<bool>("noFilter");
    // Inside a square of side 10 from (0, 0), counter-clockwise, the right side starting with
    // a detour; merge tolerance 0.005.
    const double c = 0.002 * std::cos(10 * Pi / 180);
    const double s = 0.002 * std::sin(10 * Pi / 180);
    const QVector<QPointF> before{{0, 0}, {10, 0}};
    const QVector<QPointF> after{{10, 10}, {0, 10}};
    // Two lines of 0.002 turning by 10 degrees: one line to where the second ended.
    QTest::newRow("two short lines merge")
        << QVector<QPointF>{{10.002, 0}, {10.002 + c, s}}
        << before + QVector<QPointF>{{10.002 + c, s}} + after << false;
    // A spike 0.004 out and 0.003 back: the first line ends where the second did.
    QTest::newRow("short spike cut") << QVector<QPointF>{{10.004, 0}, {10.001, 0}}
                                     << before + QVector<QPointF>{{10.001, 0}} + after << false;
    // 2 out and 1.5 back: both long, lengths 0.5 apart, kept.
    QTest::newRow("long spike kept")
        << QVector<QPointF>{{12, 0}, {10.5, 0}}
        << before + QVector<QPointF>{{12, 0}, {10.5, 0}} + after << true;
    // 0.003 out and 0.004 back past its start: the first line goes and the second starts
    // where it did, (10, 0). That leaves a spike of the bottom side and 0.001 back, cut too:
    // the bottom ends at (9.999, 0).
    QTest::newRow("spike back past its start")
        << QVector<QPointF>{{10.003, 0}, {9.999, 0}} << QVector<QPointF>{{0, 0}, {9.999, 0}} + after
        << false;
}

void TstContourPasses::lineFilter()
{
    QFETCH(QVector<QPointF>, detour);
    QFETCH(QVector<QPointF>, starts);
    QFETCH(bool, noFilter);
    FakeCoreBase core;
    ScopedCoreObject scope(&core);
    const QVector<QPointF> points =
        QVector<QPointF>{{0, 0}, {10, 0}} + detour + QVector<QPointF>{{10, 10}, {0, 10}};
    std::unique_ptr<KImportPart> part(polygonOf(points));
    DebugCollector log;
    part->filterContours();
    QCOMPARE(logged("NO-FILTER;"), noFilter);
    QCOMPARE(part->import_2d->size(), starts.size());
    QVERIFY(chained(part.get()));
    QVERIFY(closesExactly(part.get()));
    for (int i = 0; i < starts.size(); ++i)
        QVERIFY2(at(part->import_2d->at(i)->start, starts[i].x(), starts[i].y(), 1e-12),
                 qPrintable(QStringLiteral("%1: %2, %3")
                                .arg(i)
                                .arg(part->import_2d->at(i)->start.x)
                                .arg(part->import_2d->at(i)->start.y)));
}

void TstContourPasses::tinyPartsFiltered()
{
    FakeCoreBase core;
    ScopedCoreObject scope(&core);
    // Width plus height 0.004, below the merge tolerance 0.005: deleted, first and last.
    KImportPart *kept = squareOf(0, 0, 10, true);
    PartList list{squareOf(0, 0, 0.002, true), kept, squareOf(5, 5, 0.002, true)};
    DebugCollector log;
    filterContours(list.get());
    QCOMPARE(list.parts, QVector<KImportPart *>{kept});
    QVERIFY(logged("DELETE CONTOUR # 0 of 3 SIZE="));
    QVERIFY(logged("DELETE CONTOUR # 1 of 2 SIZE="));
}

void TstContourPasses::ring_data()
{
    QTest::addColumn<int>("kerfSide");
    QTest::addColumn<bool>("innerFirst");
    QTest::newRow("kerf side 0") << 0 << false;
    QTest::newRow("kerf side 0, inner listed first") << 0 << true;
    QTest::newRow("kerf side 1") << 1 << false;
}

void TstContourPasses::ring()
{
    QFETCH(int, kerfSide);
    QFETCH(bool, innerFirst);
    FakeCoreBase core;
    core.variables[8751] = kerfSide;
    ScopedCoreObject scope(&core);
    KImportPart *outer = circleOf(0, 0, 10);
    KImportPart *inner = circleOf(0, 0, 5);
    PartList list;
    list.parts =
        innerFirst ? QVector<KImportPart *>{inner, outer} : QVector<KImportPart *>{outer, inner};
    sortContours(list.get());
    QCOMPARE(list.parts, QVector<KImportPart *>{outer});
    QVERIFY(outer->children);
    QCOMPARE(*outer->children, QVector<KImportPart *>{inner});
    QCOMPARE(outer->external_count, 0);
    QCOMPARE(inner->external_count, 1);
    // Clockwise is a negative area; kerf side 0 runs the outer clockwise.
    const double outerArea = chainArea(outer);
    const double innerArea = chainArea(inner);
    QVERIFY2(std::fabs(std::fabs(outerArea) - 100 * Pi) < 1e-6,
             qPrintable(QString::number(outerArea)));
    QCOMPARE(outerArea < 0, kerfSide == 0);
    QCOMPARE(innerArea > 0, kerfSide == 0);
    // Sizes are fresh: width plus height.
    QVERIFY(std::fabs(outer->refreshSize() - 40) < 1e-9);
}

void TstContourPasses::nestingByStartPoint()
{
    FakeCoreBase core;
    ScopedCoreObject scope(&core);
    // B starts at (5, 5) inside A and crosses A's outline: it becomes A's hole all the same.
    // C lies mostly inside A too but starts outside it at (-1, 2): it stays a part, and A's
    // start (0, 0) is not inside C.
    KImportPart *a = squareOf(0, 0, 10, true);
    KImportPart *b = squareOf(5, 5, 10, true);
    KImportPart *c = polygonOf({{-1, 2}, {5, 2}, {5, 8}, {-1, 8}});
    PartList list{a, b, c};
    sortContours(list.get());
    QCOMPARE(list.parts, (QVector<KImportPart *>{a, c}));
    QVERIFY(a->children);
    QCOMPARE(*a->children, QVector<KImportPart *>{b});
    QCOMPARE(b->external_count, 1);
    QCOMPARE(c->external_count, 0);
    QVERIFY(!c->children || c->children->isEmpty());
}

void TstContourPasses::tooSmall()
{
    FakeCoreBase core;
    ScopedCoreObject scope(&core);
    // Width plus height 4e-6, first and last.
    KImportPart *kept = squareOf(0, 0, 10, true);
    PartList list{squareOf(20, 20, 2e-6, true), kept, squareOf(30, 30, 2e-6, true)};
    DebugCollector log;
    sortContours(list.get());
    QCOMPARE(list.parts, QVector<KImportPart *>{kept});
    QCOMPARE(DebugCollector::lines().filter(QStringLiteral("sortContours()====TOO-SMALL")).size(),
             2);
}

void TstContourPasses::noSortingAboveLimit()
{
    FakeCoreBase core;
    ScopedCoreObject scope(&core);
    // A square of 1,000 with 50,000 small squares inside: 50,001 parts, none nested.
    PartList list{squareOf(-1, -1, 1002, true)};
    list->reserve(50001);
    for (int i = 0; i < 50000; ++i)
        list->append(squareOf(4.0 * (i % 250), 4.0 * (i / 250), 1, true));
    DebugCollector log;
    sortContours(list.get());
    QVERIFY(logged("NO-SORTING"));
    QCOMPARE(list->size(), 50001);
    for (const KImportPart *p : list.parts)
        QVERIFY(p->external_count == 0 && (!p->children || p->children->isEmpty()));
}

void TstContourPasses::cuttingOrder()
{
    FakeCoreBase core;
    ScopedCoreObject scope(&core);
    // A ends at (0, 0); the closed B starts at (10, 0); the open C runs from (20, 5) to
    // (1, 0): C's end is nearest, so C follows reversed, then B. Parts without anything go,
    // first, last and between, and never count as near.
    KImportPart *a = openLine(-10, 0, 0, 0);
    KImportPart *b = polygonOf({{10, 0}, {20, 0}, {20, 10}, {10, 10}});
    KImportPart *c = openLine(20, 5, 1, 0);
    PartList list{new KImportPart(2, QString()), a, new KImportPart(3, QString()), b, c,
                  new KImportPart(4, QString())};
    sortCuttingSequence(list.get());
    QCOMPARE(list.parts, (QVector<KImportPart *>{a, c, b}));
    QVERIFY(at(c->import_2d->first()->start, 1, 0));
    QVERIFY(at(c->import_2d->first()->end, 20, 5));
    QVERIFY(at(b->import_2d->first()->start, 10, 0));
}

void TstContourPasses::holesOrderedFirst()
{
    FakeCoreBase core;
    ScopedCoreObject scope(&core);
    // The plate's holes, listed far, near, middle from the first one's end (2, 1), are ordered
    // near to far among themselves; the plate's successor is chosen from the plate's own end
    // (0, 0), not from its last hole: the part at (101, 0) before the one at (60, 60).
    KImportPart *plate = polygonOf({{0, 0}, {0, 100}, {100, 100}, {100, 0}});
    KImportPart *h1 = openLine(1, 1, 2, 1);
    KImportPart *far = openLine(90, 90, 91, 90);
    KImportPart *nearHole = openLine(3, 1, 4, 1);
    KImportPart *middle = openLine(40, 40, 41, 40);
    plate->children = new QVector<KImportPart *>{h1, far, nearHole, middle};
    KImportPart *late = openLine(60, 60, 61, 60);
    KImportPart *beside = openLine(101, 0, 102, 0);
    PartList list{plate, late, beside};
    sortCuttingSequence(list.get());
    QCOMPARE(*plate->children, (QVector<KImportPart *>{h1, nearHole, middle, far}));
    QCOMPARE(list.parts, (QVector<KImportPart *>{plate, beside, late}));
}

void TstContourPasses::workerOrder()
{
    FakeCoreBase core;
    ScopedCoreObject scope(&core);
    // A plate of 100 x 100 with square holes of 20 at (20, 20) and (60, 60), as 12 open lines
    // in a shuffled order, every other one drawn backwards.
    QVector<KImportPart *> lines;
    for (const QPointF &o : {QPointF(0, 0), QPointF(20, 20), QPointF(60, 60)}) {
        const double a = o.isNull() ? 100 : 20;
        const QPointF c[5] = {o, o + QPointF(a, 0), o + QPointF(a, a), o + QPointF(0, a), o};
        for (int k = 0; k < 4; ++k)
            lines.append(lines.size() % 2
                             ? openLine(c[k + 1].x(), c[k + 1].y(), c[k].x(), c[k].y())
                             : openLine(c[k].x(), c[k].y(), c[k + 1].x(), c[k + 1].y()));
    }
    std::mt19937 rng(1912);
    std::shuffle(lines.begin(), lines.end(), rng);
    PartList list;
    list.parts = lines;

    checkContoursConnection2(list.get());
    for (KImportPart *p : list.parts)
        p->checkClosedPart();
    checkContoursDuplicated2(list.get());
    mergeToClose(list.get());
    for (KImportPart *p : list.parts)
        p->checkClosedPart();
    sortContours(list.get());
    fixContoursDirection(list.get());
    sortCuttingSequence(list.get());

    QCOMPARE(list->size(), 1);
    KImportPart *plate = list->first();
    QCOMPARE(plate->external_count, 0);
    QVERIFY(plate->closed);
    QVERIFY(std::fabs(chainArea(plate) - -10000) < 1e-9);
    QVERIFY(plate->children);
    QCOMPARE(plate->children->size(), 2);
    for (KImportPart *hole : *plate->children) {
        QCOMPARE(hole->external_count, 1);
        QVERIFY(hole->closed);
        QCOMPARE(hole->import_2d->size(), 4);
        QVERIFY(chained(hole));
        QVERIFY(std::fabs(chainArea(hole) - 400) < 1e-9);
    }
}

void TstContourPasses::emptyLists()
{
    FakeCoreBase core;
    ScopedCoreObject scope(&core);
    // Null and empty lists; lists of nothing but parts without segments, which the passes
    // that remove such parts leave empty.
    using Pass = void (*)(QVector<KImportPart *> *);
    const QVector<Pass> passes{
        checkContoursConnection2, mergeToClose,        checkContoursDuplicated2,
        checkContoursDuplicated3, filterContours,      sortContours,
        fixContoursDirection,     sortCuttingSequence, checkContourList,
        checkContoursConnection3, checkContourArcs};
    for (int i = 0; i < passes.size(); ++i) {
        passes[i](nullptr);
        PartList none;
        passes[i](none.get());
        QVERIFY(none->isEmpty());
        PartList empties{new KImportPart(1, QString()), new KImportPart(2, QString())};
        passes[i](empties.get());
        QVERIFY2(empties->size() <= 2, qPrintable(QString::number(i)));
    }
    checkContoursConnection(nullptr, 1);
    PartList empties{new KImportPart(1, QString()), new KImportPart(2, QString())};
    checkContoursConnection(empties.get(), 1);
    QVERIFY(empties->isEmpty());
    for (Pass removing :
         {checkContoursConnection2, filterContours, sortContours, sortCuttingSequence}) {
        PartList list{new KImportPart(1, QString()), new KImportPart(2, QString())};
        removing(list.get());
        QVERIFY(list->isEmpty());
    }
    doSortPass(nullptr, 1e-5);
    checkContour(nullptr);
}

void TstContourPasses::diagnostics()
{
    FakeCoreBase core;
    ScopedCoreObject scope(&core);
    // A chain with a gap of 0.5 after its first segment, and one without.
    KImportPart *gap = new KImportPart(42, QString());
    gap->appendCmd(lineOf(0, 0, 10, 0));
    gap->appendCmd(lineOf(10.5, 0, 10, 10));
    PartList list{gap, squareOf(0, 0, 5, true)};
    {
        DebugCollector log;
        checkContourList(list.get());
        const QStringList lines = DebugCollector::lines();
        QCOMPARE(lines.size(), 1);
        QVERIFY2(lines.first().startsWith(QLatin1String(
                     "42 2 checkContourList::ERROR FOUND 0 0 0 10 0 >>> 10.5 0 10 10")),
                 qPrintable(lines.first()));
    }
    DebugCollector log;
    checkContour(gap);
    QCOMPARE(DebugCollector::lines().size(), 1);
    QVERIFY(DebugCollector::lines().first().contains(QLatin1String("checkContour::ERROR FOUND")));
    QVERIFY(DebugCollector::lines().first().endsWith(QLatin1String("ACTION= 1 1")));

    // Repeated segments go; a part left with one segment is open.
    KImportPart *twice = new KImportPart(1, QString());
    twice->appendCmd(lineOf(0, 0, 10, 0));
    twice->appendCmd(lineOf(10, 0, 0, 0));
    twice->closed = true;
    PartList repeated{twice};
    checkContoursConnection3(repeated.get());
    QCOMPARE(twice->import_2d->size(), 1);
    QVERIFY(!twice->closed);
}

ZEL_TEST(TstContourPasses)

#include "tst_contourpasses.moc"
