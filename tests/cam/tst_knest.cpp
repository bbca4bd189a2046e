// The genetic nesting driver: the run's settings, its row below the sheet, the polygon copies
// with their arc flattening, the parent choice, the crossover and mutation, the progress, the
// end of a run once every worker has ended, a run stopped while its workers place, and parts of
// a drawing nested on a sheet.
#include "nestrun.h"
#include "overlapcheck.h"
#include "ownedlist.h"
#include "partbuilders.h"

#include <cam/dxf/kdxf.h>
#include <cam/importlayers.h>
#include <cam/kcamproject.h>
#include <cam/kimportpart.h>
#include <cam/kprojectrun.h>
#include <cam/ksequencepart.h>
#include <cam/kundorecord.h>
#include <cam/nest/knest.h>
#include <cam/nest/knestingprocess.h>
#include <nc/kimport2d.h>
#include <support/fakecorebase.h>
#include <support/logcapture.h>
#include <support/zeltestregistry.h>

#include <QThread>
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <memory>

namespace
{

// The core object with the nesting sheet and distance, and the parts of one case.
class NestCase
{
public:
    NestCase(double width, double height, double distance)
    {
        core.nestSheetWidth = width;
        core.nestSheetHeight = height;
        core.nestDistance = distance;
    }
    ~NestCase() { qDeleteAll(parts); }
    NestCase(const NestCase &) = delete;
    NestCase &operator=(const NestCase &) = delete;

    FakeCoreBase core;
    ScopedCoreObject scope{&core};
    QVector<KImportPart *> parts;
};

// A rectangle part from (x, y), w by h, clockwise.
KImportPart *rectPart(double x, double y, double w, double h)
{
    return polygonOf({{x, y}, {x, y + h}, {x + w, y + h}, {x + w, y}});
}

// Runs a nesting to its finished() and gives the run, still alive.
std::unique_ptr<KNest> finishedRun(const knest_config_t &config, QVector<KImportPart *> *parts,
                                   unsigned seed)
{
    std::unique_ptr<KNest> run(new KNest(config, parts, seed));
    QSignalSpy done(run.get(), &KNest::finished);
    if (!done.wait(120000))
        return nullptr;
    return run;
}

QRectF boundsOf(const KImportPart *part)
{
    QPointF lo(1e20, 1e20), hi(-1e20, -1e20);
    part->fillBound(&lo, &hi);
    return QRectF(lo, hi);
}

// The outline of a part's segments in drawing units, arcs flattened within 0.001.
overlapcheck::Loop realOutline(const KImportPart *part)
{
    overlapcheck::Loop loop;
    for (const KImport2D *s : *part->import_2d) {
        if (loop.isEmpty())
            loop.append(QPointF(s->start.x, s->start.y));
        if (s->action == 2 || s->action == 3) {
            const double delta = s->getArcDeltaAngle();
            const double step = 2 * std::acos(1 - 0.001 / s->rx);
            const int n = std::max(1, int(std::ceil(std::abs(delta) / step)));
            const double a0 = std::atan2(s->start.y - s->center.y, s->start.x - s->center.x);
            for (int j = 1; j < n; ++j)
                loop.append(QPointF(s->center.x + s->rx * std::cos(a0 + j * delta / n),
                                    s->center.y + s->rx * std::sin(a0 + j * delta / n)));
        }
        loop.append(QPointF(s->end.x, s->end.y));
    }
    if (loop.size() > 1 && loop.first() == loop.last())
        loop.removeLast();
    return loop;
}

// Empty when no two outlines overlap and each pair lies at least `gap` apart; else the pair.
QString apartFault(const QVector<overlapcheck::Shape> &shapes, double gap)
{
    for (int i = 0; i < shapes.size(); ++i) {
        for (int j = i + 1; j < shapes.size(); ++j) {
            if (overlapcheck::overlap(shapes[i], shapes[j], 1e-9))
                return QString::asprintf("%d %d overlap", i, j);
            const double d = overlapcheck::distance(shapes[i], shapes[j]);
            if (d < gap)
                return QString::asprintf("%d %d: %g apart", i, j, d);
        }
    }
    return QString();
}

} // namespace

class TstKNest : public QObject
{
    Q_OBJECT

private slots:
    void runTakesTenIndividuals();
    void mutationChanceIsOneTenth();
    void partsLaidOutBelowSheet();
    void arcsFlattened_data();
    void arcsFlattened();
    void weightedIndexByRank();
    void weightedIndexSkipsExcluded_data();
    void weightedIndexSkipsExcluded();
    void crossoverKeepsLeadingParts_data();
    void crossoverKeepsLeadingParts();
    void progressCountsPlaced_data();
    void progressCountsPlaced();
    void finishesOnce();
    void badInputFinishes_data();
    void badInputFinishes();
    void smallSheetRaisedTo40();
    void outOfBoundsPartNotPlaced();
    void stopEndsWorkers();
    void deletedWhilePlacing();
    void rectanglesFillSheet();
    void mixedPartsKeepGap_data();
    void mixedPartsKeepGap();
    void plateDrawingNested();
};

// Settings asking 30 individuals and a chance of 5/10 still give 10 and 1/10; with four
// rotations every rotation of every individual is a quarter turn.
void TstKNest::runTakesTenIndividuals()
{
    NestCase nest(100, 50, 0.2);
    for (int i = 0; i < 4; ++i)
        nest.parts.append(rectPart(20 * i, 0, 10, 5));
    knest_config_t config;
    config.populationSize = 30;
    config.mutationRate = 50;
    config.rotationCount = 4;
    config.mergeLines = false;
    std::unique_ptr<KNest> run = finishedRun(config, &nest.parts, 11);
    QVERIFY(run);
    QCOMPARE(run->settings().populationSize, 10);
    QCOMPARE(run->settings().mutationRate, 10);
    QCOMPARE(run->population().size(), 10);
    for (const nest_individual_t &individual : run->population()) {
        QCOMPARE(individual.placement.size(), 4);
        for (const NPart &part : individual.placement)
            QVERIFY2(part.rotation % 90 == 0 && part.rotation >= 0 && part.rotation < 360,
                     qPrintable(QString::number(part.rotation)));
    }
}

// One part of rotation 45 mutated 10,000 times (fixed seed): about one in ten gets a new
// rotation, each a quarter turn; at 5/10 it would be near half.
void TstKNest::mutationChanceIsOneTenth()
{
    NestCase nest(100, 50, 0.2);
    nest.parts.append(rectPart(0, 0, 10, 5));
    knest_config_t config;
    config.mutationRate = 50;
    config.rotationCount = 4;
    config.mergeLines = false;
    std::unique_ptr<KNest> run = finishedRun(config, &nest.parts, 5);
    QVERIFY(run);
    nest_individual_t individual;
    NPart part;
    part.id = 1000;
    part.rotation = 45;
    individual.placement.append(part);
    int changed = 0;
    for (int i = 0; i < 10000; ++i) {
        const nest_individual_t child = run->mutate(individual);
        const int rotation = child.placement.first().rotation;
        if (rotation != 45) {
            ++changed;
            QVERIFY2(rotation % 90 == 0 && rotation < 360, qPrintable(QString::number(rotation)));
        }
    }
    QVERIFY2(changed > 900 && changed < 1100, qPrintable(QString::number(changed)));
}

// Parts 10, 20 and 30 wide go to a row below the sheet: left edges 0, 10, 30, top edges -0.5.
// The sheet is too small for any, so they stay there.
void TstKNest::partsLaidOutBelowSheet()
{
    NestCase nest(5, 5, 0.2);
    nest.parts = {rectPart(70, 40, 10, 3), rectPart(-20, 5, 20, 4), rectPart(300, -90, 30, 2)};
    knest_config_t config;
    config.mergeLines = false;
    std::unique_ptr<KNest> run = finishedRun(config, &nest.parts, 3);
    QVERIFY(run);
    const double left[] = {0, 10, 30};
    const double width[] = {10, 20, 30};
    for (int i = 0; i < 3; ++i) {
        const QRectF box = boundsOf(nest.parts[i]);
        QVERIFY2(std::abs(box.left() - left[i]) < 1e-9 && std::abs(box.bottom() + 0.5) < 1e-9 &&
                     std::abs(box.width() - width[i]) < 1e-9,
                 qPrintable(QString::asprintf("%g %g %g", box.left(), box.bottom(), box.width())));
    }
}

void TstKNest::arcsFlattened_data()
{
    QTest::addColumn<double>("distance");
    QTest::addColumn<int>("inner");
    // l = 5 / 100 / 5 = 0.01, a = acos(0.99) = 0.14154, k = trunc(pi / 0.28308) = 11.
    QTest::newRow("distance 5") << 5.0 << 11;
    // Flattened as with 0.01: l = 2e-5, a = 0.0063246, k = trunc(pi / 0.0126491) = 248.
    QTest::newRow("distance 0") << 0.0 << 248;
    QTest::newRow("distance -1") << -1.0 << 248;
}

// A half circle of radius 100 about the origin from (100, 0) to (-100, 0), closed by a line:
// the start, k inner points at j pi / (k + 1), the arc's end and the line's end; so 12 chords
// with distance 5, each within 5 / 5 = 1 of the arc.
void TstKNest::arcsFlattened()
{
    QFETCH(double, distance);
    QFETCH(int, inner);
    std::unique_ptr<KImportPart> part(new KImportPart(1, QStringLiteral("0")));
    // Put in whole (appendCmd would cut the half circle in two).
    KImport2D *arc = arcOf(KImport2D::ArcCounterClockwise, 100, 0, 180);
    arc->center = X3Point(0, 0, 0);
    part->import_2d->append(arc);
    part->import_2d->append(lineOf(-100, 0, 100, 0));
    const Path64 outline = KNest::outlineOf(part.get(), distance);
    QCOMPARE(int(outline.size()), inner + 3);
    QCOMPARE(outline.front(), Point64(100000000, 0));
    QCOMPARE(outline[inner + 1], Point64(-100000000, 0));
    QCOMPARE(outline.back(), Point64(100000000, 0));
    for (int j = 1; j <= inner; ++j) {
        const double phi = j * Pi / (inner + 1);
        QVERIFY2(std::abs(outline[j].X / 1e6 - 100 * std::cos(phi)) < 2e-6 &&
                     std::abs(outline[j].Y / 1e6 - 100 * std::sin(phi)) < 2e-6,
                 qPrintable(QString::number(j)));
    }
}

// Ten individuals, the draws 0.00 ... 0.99: index 0 for 14 (0.00 to 0.10 and the boundaries
// 0.64, 0.78, 0.90), then 20, 18, 15, 13, 11, 9, and none for 7 to 9.
void TstKNest::weightedIndexByRank()
{
    QVector<int> counts(10, 0);
    for (int i = 0; i < 100; ++i)
        ++counts[KNest::weightedIndex(10, (i % 100) / 100.0, -1)];
    QCOMPARE(counts, (QVector<int>{14, 20, 18, 15, 13, 11, 9, 0, 0, 0}));
    for (double v : {0.0, 0.1, 0.64, 0.78, 0.9})
        QCOMPARE(KNest::weightedIndex(10, v, -1), 0);
}

void TstKNest::weightedIndexSkipsExcluded_data()
{
    QTest::addColumn<double>("v");
    QTest::addColumn<int>("excluded");
    QTest::addColumn<int>("chosen");
    QTest::newRow("interval 6, 6 excluded") << 0.95 << 6 << 7;
    QTest::newRow("interval 0, 0 excluded") << 0.05 << 0 << 1;
    QTest::newRow("interval 3, 6 excluded") << 0.5 << 6 << 3;
    // The fallback to 0 does not apply the exclusion.
    QTest::newRow("boundary, 0 excluded") << 0.64 << 0 << 0;
}

void TstKNest::weightedIndexSkipsExcluded()
{
    QFETCH(double, v);
    QFETCH(int, excluded);
    QFETCH(int, chosen);
    QCOMPARE(KNest::weightedIndex(10, v, excluded), chosen);
    // The last index gives way downwards.
    QCOMPARE(KNest::weightedIndex(3, 0.9, 2), 1);
}

void TstKNest::crossoverKeepsLeadingParts_data()
{
    QTest::addColumn<double>("c");
    QTest::addColumn<QVector<int>>("first");
    QTest::addColumn<QVector<int>>("second");
    // Male 1 2 3 4 5, female 5 3 1 4 2. c = 0.5: cut = round(4 x 0.5) = 2.
    QTest::newRow("c 0.5") << 0.5 << QVector<int>{1, 2, 5, 3, 4} << QVector<int>{5, 3, 1, 2, 4};
    // c = 0.9: cut = round(3.6) = 4.
    QTest::newRow("c 0.9") << 0.9 << QVector<int>{1, 2, 3, 4, 5} << QVector<int>{5, 3, 1, 4, 2};
    // c = 0.1: cut = round(0.4) = 0: each child is the other parent's order.
    QTest::newRow("c 0.1") << 0.1 << QVector<int>{5, 3, 1, 4, 2} << QVector<int>{1, 2, 3, 4, 5};
    // c = 0.375: cut = round(1.5) = 2, half away from zero.
    QTest::newRow("c 0.375") << 0.375 << QVector<int>{1, 2, 5, 3, 4}
                             << QVector<int>{5, 3, 1, 2, 4};
}

void TstKNest::crossoverKeepsLeadingParts()
{
    QFETCH(double, c);
    QFETCH(QVector<int>, first);
    QFETCH(QVector<int>, second);
    auto individual = [](const QVector<int> &ids) {
        nest_individual_t made;
        for (int id : ids) {
            NPart part;
            part.id = id;
            part.rotation = id * 90 % 360;
            made.placement.append(part);
        }
        return made;
    };
    const QVector<nest_individual_t> children =
        KNest::crossover(individual({1, 2, 3, 4, 5}), individual({5, 3, 1, 4, 2}), c);
    QCOMPARE(children.size(), 2);
    auto ids = [](const nest_individual_t &i) {
        QVector<int> out;
        for (const NPart &p : i.placement) {
            out.append(p.id);
            if (p.rotation != p.id * 90 % 360)
                out.append(-1); // a part lost its own rotation
        }
        return out;
    };
    QCOMPARE(ids(children[0]), first);
    QCOMPARE(ids(children[1]), second);
    QVERIFY(children[0].sheets.isEmpty() && children[1].sheets.isEmpty());
}

void TstKNest::progressCountsPlaced_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("busy");
    QTest::addColumn<int>("progress");
    QTest::newRow("3 of 10 busy") << 10 << 3 << 70;
    QTest::newRow("none busy") << 10 << 0 << 100;
    QTest::newRow("all busy") << 10 << 10 << 0;
    QTest::newRow("1 of 3 busy") << 3 << 1 << 66;
    QTest::newRow("no individuals") << 0 << 0 << 100;
}

void TstKNest::progressCountsPlaced()
{
    QFETCH(int, count);
    QFETCH(int, busy);
    QFETCH(int, progress);
    QVector<nest_individual_t> population(count);
    for (int i = 0; i < busy; ++i)
        population[i].busy.store(true);
    QCOMPARE(KNest::progressOf(population), progress);
}

// One finished(), after every worker thread has ended; a late finish notice or poll changes
// nothing. The progress reached 100.
void TstKNest::finishesOnce()
{
    NestCase nest(100, 50, 0.2);
    for (int i = 0; i < 3; ++i)
        nest.parts.append(rectPart(20 * i, 0, 10, 5));
    knest_config_t config;
    config.mergeLines = false;
    std::unique_ptr<KNest> run(new KNest(config, &nest.parts, 9));
    QSignalSpy done(run.get(), &KNest::finished);
    QSignalSpy progress(run.get(), &KNest::updateNestProgress);
    QVERIFY(done.wait(120000));
    for (QThread *thread : run->threads())
        QVERIFY(thread->isFinished());
    run->nestingDone();
    QTimerEvent poll(0);
    QCoreApplication::sendEvent(run.get(), &poll);
    QCOMPARE(done.size(), 1);
    QVERIFY(!progress.isEmpty());
    QCOMPARE(progress.last().first().toInt(), 100);
}

void TstKNest::badInputFinishes_data()
{
    QTest::addColumn<int>("parts"); // -1 no list
    QTest::addColumn<int>("empty"); // parts without segments among them
    QTest::newRow("no part list") << -1 << 0;
    QTest::newRow("empty part list") << 0 << 0;
    QTest::newRow("parts without segments") << 2 << 2;
    QTest::newRow("one part without segments") << 3 << 1;
}

// Nothing to place, or parts without outline: the run still ends with one finished(), every
// worker thread ended, and a part without segments is neither moved nor placed.
void TstKNest::badInputFinishes()
{
    QFETCH(int, parts);
    QFETCH(int, empty);
    NestCase nest(100, 50, 0.2);
    for (int i = 0; i < parts; ++i)
        nest.parts.append(i < empty ? new KImportPart(1, QStringLiteral("0"))
                                    : rectPart(0, 0, 10, 5));
    knest_config_t config;
    config.mergeLines = false;
    std::unique_ptr<KNest> run(new KNest(config, parts < 0 ? nullptr : &nest.parts, 10));
    QSignalSpy done(run.get(), &KNest::finished);
    QVERIFY(done.wait(120000));
    for (QThread *thread : run->threads())
        QVERIFY(thread->isFinished());
    QCOMPARE(done.size(), 1);
    for (int i = 0; i < empty; ++i)
        QVERIFY(nest.parts[i]->import_2d->isEmpty());
    if (!run->population().first().sheets.isEmpty()) {
        for (const nest_position_t &position : run->population().first().sheets.first().positions)
            QVERIFY2(position.id - 1000 >= empty, qPrintable(QString::number(position.id)));
    }
}

// A sheet side below 1 becomes 40 in the core object; the other stays.
void TstKNest::smallSheetRaisedTo40()
{
    NestCase nest(0.5, 300, 0.2);
    nest.parts.append(rectPart(0, 0, 10, 5));
    knest_config_t config;
    config.mergeLines = false;
    std::unique_ptr<KNest> run = finishedRun(config, &nest.parts, 1);
    QVERIFY(run);
    QCOMPARE(nest.core.nestSheetWidth, 40.0);
    QCOMPARE(nest.core.nestSheetHeight, 300.0);
}

// A part with a coordinate beyond the CAM's bound gets an empty outline and is not placed; the
// other part is.
void TstKNest::outOfBoundsPartNotPlaced()
{
    NestCase nest(100, 50, 0.2);
    // Last, so that the row does not carry the other beyond the bound as well.
    nest.parts = {rectPart(0, 0, 10, 5), rectPart(0, 0, 3e9, 5)};
    knest_config_t config;
    config.mergeLines = false;
    std::unique_ptr<KNest> run = finishedRun(config, &nest.parts, 2);
    QVERIFY(run);
    for (const NPart &part : run->nestParts())
        QCOMPARE(part.points.empty(), part.id == 1001);
    const nest_individual_t &best = run->population().first();
    QVERIFY(!best.sheets.isEmpty());
    QVector<int> placed;
    for (const nest_position_t &position : best.sheets.first().positions)
        placed.append(position.id);
    QCOMPARE(placed, QVector<int>{1000});
    const QRectF box = boundsOf(nest.parts[0]);
    QVERIFY2(box.left() >= 0 && box.top() >= 0 && box.right() <= 100 && box.bottom() <= 50,
             qPrintable(QString::asprintf("%g %g %g %g", box.left(), box.top(), box.right(),
                                          box.bottom())));
}

// Stopped while its workers place 40 parts each: at most one part per worker after the stop,
// every thread ended when stop() returns, and the run never finishes.
void TstKNest::stopEndsWorkers()
{
    NestCase nest(300, 150, 0.2);
    for (int i = 0; i < 40; ++i)
        nest.parts.append(rectPart(0, 0, 10 + i % 7, 5 + i % 5));
    knest_config_t config;
    config.mergeLines = false;
    std::unique_ptr<KNest> run(new KNest(config, &nest.parts, 4));
    QSignalSpy done(run.get(), &KNest::finished);
    run->stop();
    QCOMPARE(run->threads().size(), 10);
    for (QThread *thread : run->threads())
        QVERIFY(thread->isFinished());
    for (KNestingProcess *worker : run->workers())
        QVERIFY2(worker->placedAfterStop() <= 1,
                 qPrintable(QString::number(worker->placedAfterStop())));
    QCoreApplication::processEvents();
    QCOMPARE(done.size(), 0);
}

// Deleted at once: the destructor stops and waits for the workers before the population goes
// (the sanitizer builds see any use of it after).
void TstKNest::deletedWhilePlacing()
{
    NestCase nest(300, 150, 0.2);
    for (int i = 0; i < 40; ++i)
        nest.parts.append(rectPart(0, 0, 10 + i % 7, 5 + i % 5));
    knest_config_t config;
    config.mergeLines = false;
    delete new KNest(config, &nest.parts, 8);
    // The parts stay where the row put them.
    QVERIFY(boundsOf(nest.parts.first()).bottom() <= -0.5 + 1e-9);
}

// 16 rectangles 20 x 10 on a 100 x 50 sheet, distance 0.2, no kerf, no rotation: all placed
// (64 % of the sheet), inside it, apart from each other by the gap of their copies.
void TstKNest::rectanglesFillSheet()
{
    NestCase nest(100, 50, 0.2);
    for (int i = 0; i < 16; ++i)
        nest.parts.append(rectPart(0, 0, 20, 10));
    knest_config_t config;
    config.mergeLines = false;
    config.rotationCount = 1;
    QVERIFY(nestAndFinish(config, &nest.parts, 6));
    // Growth g = 0.01 + 0 + 0.2; the simplification removes at most (0.01 + 0.2) / 2; no arcs.
    const double gap = 2 * (0.21 - 0.105) - 1e-6;
    QVector<overlapcheck::Shape> shapes;
    for (KImportPart *part : qAsConst(nest.parts)) {
        const QRectF box = boundsOf(part);
        QVERIFY2(box.left() >= 0.21 - 0.105 - 1e-6 && box.top() >= 0.105 - 1e-6 &&
                     box.right() <= 100 - 0.105 + 1e-6 && box.bottom() <= 50 - 0.105 + 1e-6,
                 qPrintable(QString::asprintf("%g %g %g %g", box.left(), box.top(),
                                              box.right(), box.bottom())));
        shapes.append({realOutline(part), {}});
    }
    const QString fault = apartFault(shapes, gap);
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
}

void TstKNest::mixedPartsKeepGap_data()
{
    QTest::addColumn<double>("kerf");
    QTest::addColumn<unsigned>("seed");
    QTest::newRow("no kerf") << 0.0 << 12u;
    QTest::newRow("kerf 1") << 1.0 << 13u;
}

// 15 rectangles and 15 discs of several sizes on a 300 x 150 sheet, distance 0.2, four
// rotations: the placed outlines (arcs flattened within 0.001 here) do not overlap, lie
// 0.01 + d - e - s inside the sheet's edge and keep 2 (0.01 + d - e - s) apart beyond twice
// the kerf, so that their cut paths do not touch; e = (0.01 + d) / 2 = 0.105 is the
// simplification's cap and s = d / 5 = 0.04 the chords' sag. Without the cap the
// simplification may take the whole growth of 0.01 + kerf + d at a vertex.
void TstKNest::mixedPartsKeepGap()
{
    QFETCH(double, kerf);
    QFETCH(unsigned, seed);
    NestCase nest(300, 150, 0.2);
    for (int i = 0; i < 15; ++i) {
        nest.parts.append(rectPart(0, 0, 12 + 3 * (i % 5), 6 + 2 * (i % 4)));
        nest.parts.append(circleOf(0, 0, 4 + i % 6));
    }
    for (KImportPart *part : qAsConst(nest.parts))
        part->kerf = kerf;
    knest_config_t config;
    config.mergeLines = false;
    config.rotationCount = 4;
    QVERIFY(nestAndFinish(config, &nest.parts, seed));
    const double inset = 0.01 + 0.2 - 0.105 - 0.04 + kerf;
    // The flattened test outline lies up to 0.001 inside the real arcs.
    const double gap = 2 * inset - 0.002 - 1e-6;
    QVector<overlapcheck::Shape> shapes;
    for (KImportPart *part : qAsConst(nest.parts)) {
        const QRectF box = boundsOf(part);
        if (box.bottom() <= -0.5 + 1e-9)
            continue; // left in the row below the sheet
        QVERIFY2(box.left() >= inset - 1e-6 && box.top() >= inset - 1e-6 &&
                     box.right() <= 300 - inset + 1e-6 && box.bottom() <= 150 - inset + 1e-6,
                 qPrintable(QString::asprintf("%g %g %g %g", box.left(), box.top(),
                                              box.right(), box.bottom())));
        shapes.append({realOutline(part), {}});
    }
    QCOMPARE(shapes.size(), 30);
    const QString fault = apartFault(shapes, gap);
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
}

// The plate drawing (a 100 x 50 outline with a hole of radius 10) read by the DXF walker and
// added ten times to the project by the processing worker (kerf 1, lead size 8), then nested
// on a 600 x 300 sheet with distance 0.2: all ten lie on the sheet, their outlines do not
// overlap, and their cut paths, the outlines grown by the kerf, keep
// 2 (0.01 + 0.2 - 0.105 - 0.04) = 0.13 apart.
void TstKNest::plateDrawingNested()
{
    NestCase nest(600, 300, 0.2);
    nest.core.camImportKerf = 1;
    nest.core.camImportLeadSize = 8;
    auto *project = new QVector<KImportPart *>;
    QVector<KImportPart *> *previous = KCamProject::Parts;
    KCamProject::Parts = project;
    QPointF min(0, 0), max(0, 0);
    KDxf walker;
    QVERIFY(walker.openDxf(QStringLiteral(ZEL_TEST_DATA "/dxf/plate.dxf")));
    QStringList layers = cdrLayers();
    for (int i = 0; i < 10; ++i) {
        OwnedList list(createPartList(&layers, 0.0001, true));
        KProjectRun::Setup setup;
        setup.projectParts = project;
        setup.addParts = list.list;
        setup.boundsMin = &min;
        setup.boundsMax = &max;
        QSignalSpy ended(KProjectRun::start(setup), &KProjectRun::ended);
        QVERIFY(ended.wait(60000));
    }
    nest.parts = *project; // released with the case
    QCOMPARE(nest.parts.size(), 10);
    knest_config_t config;
    config.mergeLines = false;
    QVERIFY(nestAndFinish(config, &nest.parts, 21));
    QVector<overlapcheck::Shape> shapes;
    for (KImportPart *part : qAsConst(nest.parts)) {
        QCOMPARE(part->kerf, 1.0);
        const overlapcheck::Loop outline = realOutline(part);
        for (const QPointF &p : outline)
            QVERIFY2(p.x() >= 0 && p.y() >= 0 && p.x() <= 600 && p.y() <= 300,
                     qPrintable(QString::asprintf("(%g, %g)", p.x(), p.y())));
        shapes.append({outline, {}});
    }
    // Each cut path lies 1 outside its outline: the outlines keep 2 x 1 + 0.13 apart.
    const QString fault = apartFault(shapes, 2 * 1.0 + 0.13 - 1e-6);
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
    clearSequence();
    qDeleteAll(UndoList);
    UndoList.clear();
    clearImportLayers();
    delete project;
    KCamProject::Parts = previous;
}

ZEL_TEST(TstKNest)
#include "tst_knest.moc"
