// The CAM part's cut paths: the kerf offset to the scrap side by depth and kerf side, the
// layer settings, short and repeated loops, islands, copies without offset, small paths,
// vertex cleaning, the two kerfs of tube parts, the coordinate bound and the offset of random
// polygons.
#include "partbuilders.h"

#include <cam/camcore.h>
#include <cam/kcontour.h>
#include <cam/kimportpart.h>
#include <cam/klead.h>
#include <nc/kimport2d.h>
#include <support/debugcollector.h>
#include <support/fakecorebase.h>
#include <support/zeltestregistry.h>

#include <QtTest>

#include <cmath>
#include <limits>
#include <memory>
#include <random>

namespace
{

struct Box {
    double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
};

// The box of the contour's vertices (its arcs' bulges left out).
Box boxOf(const KContour *c)
{
    Box b;
    for (const cavc_vertex &v : c->vertices) {
        b.x0 = std::min(b.x0, v.x);
        b.y0 = std::min(b.y0, v.y);
        b.x1 = std::max(b.x1, v.x);
        b.y1 = std::max(b.y1, v.y);
    }
    return b;
}

bool boxIs(const KContour *c, double x0, double y0, double x1, double y1, double eps = 1e-6)
{
    const Box b = boxOf(c);
    return std::fabs(b.x0 - x0) < eps && std::fabs(b.y0 - y0) < eps && std::fabs(b.x1 - x1) < eps &&
           std::fabs(b.y1 - y1) < eps;
}

QString boxText(const KContour *c)
{
    const Box b = boxOf(c);
    return QStringLiteral("(%1, %2)-(%3, %4)").arg(b.x0).arg(b.y0).arg(b.x1).arg(b.y1);
}

bool sameVertex(const cavc_vertex &a, const cavc_vertex &b)
{
    return a.x == b.x && a.y == b.y && a.bulge == b.bulge;
}

// The worst distance of the path's vertices from `kerf` off the contour.
double worstKerfError(KContour *path, KContour *contour, double kerf)
{
    double worst = 0.0;
    for (const cavc_vertex &v : path->vertices)
        worst = std::max(worst, std::fabs(contour->distance2point(v.x, v.y) - kerf));
    return worst;
}

// Sets the per-layer arrays back when the test is done with them.
class LayerSettingsGuard
{
public:
    LayerSettingsGuard()
    {
        std::copy(std::begin(KImportPart::LayerEnabled), std::end(KImportPart::LayerEnabled),
                  m_enabled);
        std::copy(std::begin(KImportPart::LayerProcess), std::end(KImportPart::LayerProcess),
                  m_process);
        std::copy(std::begin(KImportPart::LayerKerf), std::end(KImportPart::LayerKerf), m_kerf);
    }
    ~LayerSettingsGuard()
    {
        std::copy(std::begin(m_enabled), std::end(m_enabled), KImportPart::LayerEnabled);
        std::copy(std::begin(m_process), std::end(m_process), KImportPart::LayerProcess);
        std::copy(std::begin(m_kerf), std::end(m_kerf), KImportPart::LayerKerf);
    }
    LayerSettingsGuard(const LayerSettingsGuard &) = delete;
    LayerSettingsGuard &operator=(const LayerSettingsGuard &) = delete;

private:
    bool m_enabled[8];
    int m_process[8];
    double m_kerf[8];
};

// A clockwise closed square of side 10 from (0, 0): up, across, down to (10, chord), an arc of
// bulge 0.5 down to (10, 0), and back.
KImportPart *squareWithShortArc(double chord)
{
    auto *part = new KImportPart(1, QString());
    part->appendCmd(lineOf(0, 0, 0, 10));
    part->appendCmd(lineOf(0, 10, 10, 10));
    part->appendCmd(lineOf(10, 10, 10, chord));
    auto *arc = new KImport2D;
    arc->initBulge(10, chord, 10, 0, 0.5);
    part->appendCmd(arc);
    part->appendCmd(lineOf(10, 0, 0, 0));
    part->closed = true;
    return part;
}

// A closed contour through the points, straight pieces, its engine polyline built.
KContour *loopOf(const QVector<QPointF> &points)
{
    auto *c = new KContour(true);
    for (const QPointF &p : points)
        c->vertices.append({p.x(), p.y(), 0.0});
    c->remake_pline();
    return c;
}

QVector<QPointF> rectangle(double x, double y, double w, double h)
{
    return {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
}

// A star-shaped polygon about the origin, its pieces lines or arcs, simple by construction:
// n corners at evenly spread angles (jittered by a fifth of a step) and radii 30 to 40, a
// piece an arc of bulge 0.05 to 0.25 either way two times in five. Each arc turns the chord's
// direction by at most 28 degrees at either end, well below the corners' angles.
KImportPart *randomPolygon(std::mt19937 &rng)
{
    std::uniform_int_distribution<int> count(5, 10);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    const int n = count(rng);
    QVector<QPointF> corners;
    for (int k = 0; k < n; ++k) {
        const double a = (k + 0.4 * (unit(rng) - 0.5)) * 2 * Pi / n;
        const double r = 30 + 10 * unit(rng);
        corners.append({r * std::cos(a), r * std::sin(a)});
    }
    auto *p = new KImportPart(1, QStringLiteral("0"));
    for (int k = 0; k < n; ++k) {
        const QPointF &f = corners[k];
        const QPointF &t = corners[(k + 1) % n];
        if (unit(rng) < 0.4) {
            const double b = (0.05 + 0.2 * unit(rng)) * (unit(rng) < 0.5 ? -1 : 1);
            auto *arc = new KImport2D;
            arc->initBulge(f.x(), f.y(), t.x(), t.y(), b);
            p->appendCmd(arc);
        } else {
            p->appendCmd(lineOf(f.x(), f.y(), t.x(), t.y()));
        }
    }
    p->closed = true;
    return p;
}

} // namespace

class TstKImportPartPaths : public QObject
{
    Q_OBJECT

private slots:
    void kerfSide_data();
    void kerfSide();
    void layerSettings_data();
    void layerSettings();
    void layerOutsideTheArrays_data();
    void layerOutsideTheArrays();
    void smallLoops_data();
    void smallLoops();
    void copiesWithoutOffset_data();
    void copiesWithoutOffset();
    void degenerate_data();
    void degenerate();
    void smallPaths_data();
    void smallPaths();
    void islandOfClosedSlot();
    void equalLobesBothCut();
    void changeCount();
    void twoKerfs();
    void preview();
    void overlapPoints();
    void overlapPointsOfTheTree();
    void coordinateBound_data();
    void coordinateBound();
    void randomPolygons_data();
    void randomPolygons();
};

void TstKImportPartPaths::kerfSide_data()
{
    QTest::addColumn<int>("kerfSide");
    QTest::addColumn<int>("depth");
    QTest::addColumn<bool>("grown");
    // A square of side 100 from (0, 0), kerf 1. Grown: the sides pushed out by 1, the corners
    // quarter circles of radius 1 (one whole circle together), clockwise. Shrunk: 98 x 98 with
    // sharp corners, counter-clockwise.
    QTest::newRow("outline, kerf side 0") << 0 << 0 << true;
    QTest::newRow("hole, kerf side 0") << 0 << 1 << false;
    QTest::newRow("outline, kerf side 1") << 1 << 0 << false;
    QTest::newRow("hole, kerf side 1") << 1 << 1 << true;
}

void TstKImportPartPaths::kerfSide()
{
    QFETCH(int, kerfSide);
    QFETCH(int, depth);
    QFETCH(bool, grown);
    FakeCoreBase core;
    core.variables[8751] = kerfSide;
    ScopedCoreObject scope(&core);

    KImportPart *square = squareOf(0, 0, 100, true);
    std::unique_ptr<KImportPart> top(depth == 1 ? squareOf(-100, -100, 300, true) : square);
    if (depth == 1)
        top->appendPart(square);
    top->updatePaths(1, top->external_());

    QCOMPARE(square->OutContours.size(), 1);
    QVERIFY(square->OutIslands.isEmpty());
    KContour *path = square->OutContours.first();
    QVERIFY(path->closed);
    const double area = path->getContourArea();
    const double length = path->getContourLength();
    if (grown) {
        QVERIFY2(std::fabs(area - -(10000 + 400 + Pi)) < 1e-3, qPrintable(QString::number(area)));
        QVERIFY2(std::fabs(length - (400 + 2 * Pi)) < 1e-3, qPrintable(QString::number(length)));
        QVERIFY2(boxIs(path, -1, -1, 101, 101, 1e-3), qPrintable(boxText(path)));
    } else {
        QVERIFY2(std::fabs(area - 9604) < 1e-3, qPrintable(QString::number(area)));
        QVERIFY2(std::fabs(length - 392) < 1e-3, qPrintable(QString::number(length)));
        QVERIFY2(boxIs(path, 1, 1, 99, 99, 1e-3), qPrintable(boxText(path)));
    }
    KContour *geometry = square->ExtContours.first();
    QVERIFY2(worstKerfError(path, geometry, 1) < 1e-3, qPrintable(boxText(path)));
    QCOMPARE(square->kerf, 1.0);
    // A closed loop lists its start twice, the geometric contour as well.
    for (KContour *c : {path, geometry}) {
        QVERIFY(c->vertices.size() > 2);
        QVERIFY(sameVertex(c->vertices.first(), c->vertices.last()));
        QVERIFY(!sameVertex(c->vertices.first(), c->vertices.at(c->vertices.size() - 2)));
    }
    QCOMPARE(geometry->vertices.size(), 5);
}

void TstKImportPartPaths::layerSettings_data()
{
    QTest::addColumn<bool>("layerEnabled");
    QTest::addColumn<bool>("partEnabled");
    QTest::addColumn<int>("process");
    QTest::newRow("process 1: no kerf") << true << true << 1;
    QTest::newRow("layer disabled") << false << true << 0;
    QTest::newRow("part disabled") << true << false << 0;
}

void TstKImportPartPaths::layerSettings()
{
    QFETCH(bool, layerEnabled);
    QFETCH(bool, partEnabled);
    QFETCH(int, process);
    FakeCoreBase core;
    ScopedCoreObject scope(&core);
    LayerSettingsGuard guard;
    KImportPart::LayerProcess[2] = process;
    KImportPart::LayerKerf[2] = 3;
    KImportPart::LayerEnabled[2] = true;

    std::unique_ptr<KImportPart> square(squareOf(0, 0, 100, true));
    square->layer_id = 2;
    // Built once with the layer's kerf 3: the square grown by 3.
    KImportPart::LayerProcess[2] = 0;
    square->updatePaths(1, true);
    QCOMPARE(square->OutContours.size(), 1);
    QVERIFY(boxIs(square->OutContours.first(), -3, -3, 103, 103, 1e-3));
    QCOMPARE(square->kerf, 3.0);
    KImportPart::LayerProcess[2] = process;
    KImportPart::LayerEnabled[2] = layerEnabled;
    square->enabled = partEnabled;
    KContour *before = square->OutContours.first();
    const QVector<cavc_vertex> beforeVertices = before->vertices;

    const int changes = square->updatePaths(1, true);
    QCOMPARE(changes, 0);
    QCOMPARE(square->OutContours.size(), 1);
    if (!layerEnabled || !partEnabled) {
        // Kept as they were: the same contour with the same vertices.
        QCOMPARE(square->OutContours.first(), before);
        QCOMPARE(square->OutContours.first()->vertices.size(), beforeVertices.size());
        QCOMPARE(square->kerf, 3.0);
        return;
    }
    QCOMPARE(square->kerf, 0.0);
    const KContour *path = square->OutContours.first();
    const KContour *geometry = square->ExtContours.first();
    QCOMPARE(path->vertices.size(), geometry->vertices.size());
    for (int i = 0; i < path->vertices.size(); ++i)
        QVERIFY(sameVertex(path->vertices[i], geometry->vertices[i]));
    QVERIFY(boxIs(path, 0, 0, 100, 100));
}

void TstKImportPartPaths::layerOutsideTheArrays_data()
{
    QTest::addColumn<int>("layer");
    QTest::newRow("8") << 8;
    QTest::newRow("-1") << -1;
    QTest::newRow("1000") << 1000;
}

void TstKImportPartPaths::layerOutsideTheArrays()
{
    QFETCH(int, layer);
    FakeCoreBase core;
    ScopedCoreObject scope(&core);
    // The layer arrays hold layers 0 to 7: a part numbered outside them has no layer settings
    // and is cut with the kerf it is given.
    std::unique_ptr<KImportPart> square(squareOf(0, 0, 100, true));
    square->layer_id = layer;
    QCOMPARE(square->updatePaths(2, true), 1);
    QCOMPARE(square->kerf, 2.0);
    QCOMPARE(square->OutContours.size(), 1);
    QVERIFY(boxIs(square->OutContours.first(), -2, -2, 102, 102, 1e-3));
}

void TstKImportPartPaths::smallLoops_data()
{
    QTest::addColumn<int>("shape");
    QTest::addColumn<double>("size");
    QTest::addColumn<double>("length"); // of the cut path, 0 for none
    // Holes, kerf 1: the loop shrinks by 1 on every side and is kept from 4 x 1 on, measured
    // closed. A circle of diameter 3 gives radius 0.5, 3.142 around (open, one half: 1.571).
    QTest::newRow("circle 3: no path") << 0 << 3.0 << 0.0;
    // Diameter 3.5: radius 0.75, 1.5 pi = 4.712 (open 2.36).
    QTest::newRow("circle 3.5") << 0 << 3.5 << 1.5 * Pi;
    // A square of 3.2: 1.2 x 1.2, 4.8 around (open 3.6).
    QTest::newRow("square 3.2") << 1 << 3.2 << 4.8;
}

void TstKImportPartPaths::smallLoops()
{
    QFETCH(int, shape);
    QFETCH(double, size);
    QFETCH(double, length);
    FakeCoreBase core;
    ScopedCoreObject scope(&core);
    std::unique_ptr<KImportPart> hole(shape == 0 ? circleOf(10, 10, size / 2)
                                                 : squareOf(10, 10, size, true));
    hole->setExternalCount(1);
    hole->updatePaths(1, false);
    QVERIFY(hole->OutIslands.isEmpty());
    if (length == 0) {
        QVERIFY(hole->OutContours.isEmpty());
        QCOMPARE(hole->removeSmallHoles(), 1);
        return;
    }
    QCOMPARE(hole->OutContours.size(), 1);
    const KContour *path = hole->OutContours.first();
    QVERIFY2(std::fabs(path->getContourLength() - length) < 1e-3,
             qPrintable(QString::number(path->getContourLength())));
    QVERIFY(path->getContourArea() > 0);
    QCOMPARE(hole->removeSmallHoles(), 0);
}

void TstKImportPartPaths::copiesWithoutOffset_data()
{
    QTest::addColumn<int>("chain");
    QTest::addColumn<double>("kerf");
    QTest::addColumn<bool>("repeated");
    QTest::addColumn<QVector<QPointF>>("points"); // of the cut path, the repeat left out
    QTest::addColumn<QVector<double>>("bulges");
    // A kerf of 1e-4 or less copies the closed contour (clockwise: the square reversed).
    QTest::newRow("kerf 0.00005") << 0 << 0.00005 << true
                                  << QVector<QPointF>{{0, 0}, {0, 10}, {10, 10}, {10, 0}}
                                  << QVector<double>{0, 0, 0, 0};
    // An open chain is cut along its geometry: no offset, no repeated start.
    QTest::newRow("open chain, kerf 2")
        << 1 << 2.0 << false << QVector<QPointF>{{0, 0}, {10, 0}, {10, 10}}
        << QVector<double>{0, 0, 0};
    // An arc after the first segment whose chord is 0.005 enters as a straight piece; a kerf
    // of 0 leaves the contour as it is.
    QTest::newRow("short arc as a line")
        << 2 << 0.0 << true << QVector<QPointF>{{0, 0}, {0, 10}, {10, 10}, {10, 0.005}, {10, 0}}
        << QVector<double>{0, 0, 0, 0, 0};
}

void TstKImportPartPaths::copiesWithoutOffset()
{
    QFETCH(int, chain);
    QFETCH(double, kerf);
    QFETCH(bool, repeated);
    QFETCH(QVector<QPointF>, points);
    QFETCH(QVector<double>, bulges);
    FakeCoreBase core;
    ScopedCoreObject scope(&core);
    std::unique_ptr<KImportPart> part;
    if (chain == 0) {
        part.reset(squareOf(0, 0, 10, true));
    } else if (chain == 1) {
        part.reset(new KImportPart(1, QString()));
        part->appendCmd(lineOf(0, 0, 10, 0));
        part->appendCmd(lineOf(10, 0, 10, 10));
    } else {
        part.reset(squareWithShortArc(0.005));
    }
    part->updatePaths(kerf, true);
    QCOMPARE(part->OutContours.size(), 1);
    QVERIFY(part->OutIslands.isEmpty());
    const KContour *path = part->OutContours.first();
    QCOMPARE(path->closed, part->closed);
    QCOMPARE(path->vertices.size(), points.size() + (repeated ? 1 : 0));
    for (int i = 0; i < points.size(); ++i) {
        const cavc_vertex &v = path->vertices[i];
        QVERIFY2(std::fabs(v.x - points[i].x()) < 1e-12 && std::fabs(v.y - points[i].y()) < 1e-12,
                 qPrintable(QStringLiteral("vertex %1: %2, %3").arg(i).arg(v.x).arg(v.y)));
        QVERIFY2(std::fabs(v.bulge - bulges[i]) < 1e-12,
                 qPrintable(QStringLiteral("bulge %1: %2").arg(i).arg(v.bulge)));
    }
    if (repeated)
        QVERIFY(sameVertex(path->vertices.last(), path->vertices.first()));
}

void TstKImportPartPaths::degenerate_data()
{
    QTest::addColumn<QVector<QPointF>>("points");
    QTest::addColumn<int>("paths");
    QTest::addColumn<QString>("line");
    // A closed part without segments: an empty geometric contour, its copy too small to keep.
    QTest::newRow("no vertices") << QVector<QPointF>{} << 0
                                 << QStringLiteral("STRANGE==CLOSED==PART 0");
    // There and back: two vertices, cut along its geometry, 20 long.
    QTest::newRow("two vertices") << QVector<QPointF>{{0, 0}, {10, 0}} << 1
                                  << QStringLiteral("STRANGE==CLOSED==PART 2");
    // Doubling back along one line: four vertices (the turn along a level line stays), a loop
    // of no area that the offset leaves nothing of.
    QTest::newRow("zero area") << QVector<QPointF>{{0, 0}, {10, 0}, {20, 0}, {5, 0}} << 0
                               << QString();
    // Two triangles touching at (10, 10).
    QTest::newRow("self-touching")
        << QVector<QPointF>{{0, 0}, {10, 10}, {20, 0}, {20, 20}, {10, 10}, {0, 20}} << -1
        << QString();
    // Crossing itself: a bow tie.
    QTest::newRow("self-crossing")
        << QVector<QPointF>{{0, 0}, {20, 20}, {20, 0}, {0, 20}} << -1 << QString();
}

void TstKImportPartPaths::degenerate()
{
    QFETCH(QVector<QPointF>, points);
    QFETCH(int, paths);
    QFETCH(QString, line);
    FakeCoreBase core;
    ScopedCoreObject scope(&core);
    std::unique_ptr<KImportPart> part(polygonOf(points));
    DebugCollector log;
    part->updatePaths(1, true);
    if (paths >= 0)
        QCOMPARE(part->OutContours.size(), paths);
    if (!line.isEmpty())
        QVERIFY2(DebugCollector::lines().contains(line),
                 qPrintable(DebugCollector::lines().join('\n')));
    // Whatever the engine made of it: every cut path a loop of finite vertices.
    for (const KContour *c : part->OutContours + part->OutIslands) {
        for (const cavc_vertex &v : c->vertices)
            QVERIFY(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.bulge));
    }
}

void TstKImportPartPaths::smallPaths_data()
{
    QTest::addColumn<QVector<QPointF>>("path");
    QTest::addColumn<bool>("kept");
    // Minimum length 0.15 and area 0.008: a path shorter than 0.15 goes, one shorter than 0.75
    // goes when its area is below 0.008. 0.2 x 0.05: 0.5 around, area 0.01.
    QTest::newRow("0.5 long, area 0.01") << rectangle(0, 0, 0.2, 0.05) << true;
    // Sides a and b with a + b = 0.25 and ab = 0.005: 0.5 around, area 0.005.
    const double a = (0.25 + std::sqrt(0.25 * 0.25 - 4 * 0.005)) / 2;
    QTest::newRow("0.5 long, area 0.005") << rectangle(0, 0, a, 0.25 - a) << false;
    // 0.8 around and area 0.0039: long enough for any area.
    QTest::newRow("0.8 long, area 0.0039") << rectangle(0, 0, 0.39, 0.01) << true;
    // 0.14 around, area 0.001 (a square of side 0.035 would be 0.0012): too short.
    QTest::newRow("0.14 long") << rectangle(0, 0, 0.05, 0.02) << false;
}

void TstKImportPartPaths::smallPaths()
{
    QFETCH(QVector<QPointF>, path);
    QFETCH(bool, kept);
    FakeCoreBase core;
    ScopedCoreObject scope(&core);
    KImportPart part(1, QString());
    KContour *big = loopOf(rectangle(0, 0, 10, 10));
    KContour *small = loopOf(path);
    part.OutContours = {small, big};
    DebugCollector log;
    QCOMPARE(part.removeSmallHoles(), 0);
    QCOMPARE(part.OutContours.size(), kept ? 2 : 1);
    QCOMPARE(part.OutContours.last(), big);
    QCOMPARE(logged("Remove OutContour"), !kept);

    // The same as the only cut path, with an island of 2 x 2: the island stands in for it
    // when it goes; as an island it goes the same way.
    KImportPart alone(1, QString());
    KContour *island = loopOf(rectangle(0, 0, 2, 2));
    alone.OutContours = {loopOf(path)};
    alone.OutIslands = {loopOf(path), island};
    QCOMPARE(alone.removeSmallHoles(), 0);
    QCOMPARE(alone.OutContours.size(), 1);
    if (kept) {
        QCOMPARE(alone.OutIslands.size(), 2);
    } else {
        QCOMPARE(alone.OutContours.first(), island);
        QVERIFY(alone.OutIslands.isEmpty());
        QVERIFY(logged("Remove OutIslands"));
    }

    // Nothing left at all: 1, and the holes are not visited.
    KImportPart nothing(1, QString());
    nothing.OutContours = {loopOf(rectangle(0, 0, 0.05, 0.02))};
    auto *hole = new KImportPart(2, QString());
    hole->OutContours = {loopOf(rectangle(0, 0, 0.05, 0.02))};
    nothing.children = new QVector<KImportPart *>{hole};
    QCOMPARE(nothing.removeSmallHoles(), 1);
    QCOMPARE(hole->OutContours.size(), 1);
}

void TstKImportPartPaths::islandOfClosedSlot()
{
    FakeCoreBase core;
    ScopedCoreObject scope(&core);
    // A frame of 100 x 100 around a cavity of 60 x 60 that opens downwards through a slot 4
    // wide (x 48 to 52). Grown by 3 the slot closes: the outside and the cavity come back as
    // two loops, and the cavity's (the cavity shrunk by 3 with the closed slot's notch, 7
    // vertices against the outside's 11) becomes the island.
    std::unique_ptr<KImportPart> frame(polygonOf({{0, 0},
                                                  {48, 0},
                                                  {48, 20},
                                                  {20, 20},
                                                  {20, 80},
                                                  {80, 80},
                                                  {80, 20},
                                                  {52, 20},
                                                  {52, 0},
                                                  {100, 0},
                                                  {100, 100},
                                                  {0, 100}}));
    frame->updatePaths(3, true);
    QCOMPARE(frame->OutContours.size(), 1);
    QCOMPARE(frame->OutIslands.size(), 1);
    KContour *outside = frame->OutContours.first();
    KContour *cavity = frame->OutIslands.first();
    QVERIFY2(boxIs(outside, -3, -3, 103, 103, 1e-3), qPrintable(boxText(outside)));
    // The cavity's bottom is the notch of the two arcs about the slot's inner corners, which
    // meet at (50, 20 + sqrt(9 - 4)).
    QVERIFY2(boxIs(cavity, 23, 20 + std::sqrt(5.0), 77, 77, 1e-3), qPrintable(boxText(cavity)));
    // Each lists its start twice.
    QCOMPARE(cavity->vertices.size(), 7 + 1);
    QCOMPARE(outside->vertices.size(), 11 + 1);
    KContour *geometry = frame->ExtContours.first();
    QVERIFY(worstKerfError(outside, geometry, 3) < 1e-3);
    QVERIFY(worstKerfError(cavity, geometry, 3) < 1e-3);
}

void TstKImportPartPaths::equalLobesBothCut()
{
    FakeCoreBase core;
    ScopedCoreObject scope(&core);
    // A hole of two squares of 20 joined by a neck 2 wide and 10 long. Shrunk by 1.5 the neck
    // closes and two lobes equal in length are left: both are cut. Each is the square of 17 x
    // 17 with a bump towards the neck, two arcs of radius 1.5 about the neck's corners (20, 9)
    // and (20, 11) that meet at (20 - sqrt(1.25), 10), each sweeping asin(2 / 3): 66 plus the
    // arcs long, 289 plus the bump (3 - sqrt(1.25) - 2.25 asin(2 / 3)) in area.
    std::unique_ptr<KImportPart> hole(polygonOf({{0, 0},
                                                 {20, 0},
                                                 {20, 9},
                                                 {30, 9},
                                                 {30, 0},
                                                 {50, 0},
                                                 {50, 20},
                                                 {30, 20},
                                                 {30, 11},
                                                 {20, 11},
                                                 {20, 20},
                                                 {0, 20}}));
    hole->setExternalCount(1);
    hole->updatePaths(1.5, false);
    QCOMPARE(hole->OutContours.size(), 2);
    QVERIFY(hole->OutIslands.isEmpty());
    QList<KContour *> lobes = hole->OutContours;
    if (boxOf(lobes[0]).x0 > boxOf(lobes[1]).x0)
        std::swap(lobes[0], lobes[1]);
    const double bump = std::sqrt(1.25);
    QVERIFY2(boxIs(lobes[0], 1.5, 1.5, 20 - bump, 18.5, 1e-3), qPrintable(boxText(lobes[0])));
    QVERIFY2(boxIs(lobes[1], 30 + bump, 1.5, 48.5, 18.5, 1e-3), qPrintable(boxText(lobes[1])));
    const double sweep = std::asin(2.0 / 3.0);
    for (KContour *lobe : lobes) {
        QVERIFY2(std::fabs(lobe->getContourLength() - (66 + 2 * 1.5 * sweep)) < 1e-3,
                 qPrintable(QString::number(lobe->getContourLength(), 'g', 10)));
        QVERIFY2(std::fabs(lobe->getContourArea() - (292 - bump - 2.25 * sweep)) < 1e-3,
                 qPrintable(QString::number(lobe->getContourArea(), 'g', 10)));
    }
}

void TstKImportPartPaths::changeCount()
{
    FakeCoreBase core;
    ScopedCoreObject scope(&core);
    // A plate with a round hole of diameter 3.5: with kerf 1 the hole's path is 4.712 long,
    // above 4; with kerf 1.2 it would be 2 pi 0.55 = 3.456, below 4.8, and is dropped.
    std::unique_ptr<KImportPart> plate(squareOf(0, 0, 50, false));
    plate->appendPart(circleOf(25, 25, 1.75));
    KImportPart *hole = plate->children->first();
    QCOMPARE(plate->updatePaths(1, true), 2); // both from nothing to one path
    QCOMPARE(hole->OutContours.size(), 1);
    QCOMPARE(plate->updatePaths(1, true), 0);
    QCOMPARE(plate->updatePaths(1.2, true), 1);
    QVERIFY(hole->OutContours.isEmpty());
    QCOMPARE(plate->OutContours.size(), 1);
    QCOMPARE(plate->updatePaths(1.2, true), 0);
    QCOMPARE(plate->updatePaths(1, true), 1);
}

void TstKImportPartPaths::twoKerfs()
{
    FakeCoreBase core;
    ScopedCoreObject scope(&core);
    LayerSettingsGuard guard;
    KImportPart::LayerEnabled[3] = false;
    // No enabled or layer checks: a disabled part on a disabled layer is rebuilt all the same.
    std::unique_ptr<KImportPart> plate(squareOf(0, 0, 100, false));
    plate->appendPart(squareOf(40, 40, 20, true));
    KImportPart *hole = plate->children->first();
    auto *inner = squareOf(45, 45, 10, true);
    hole->appendPart(inner);
    plate->enabled = false;
    plate->layer_id = 3;
    QCOMPARE(plate->updatePathsK2(1, 2, true), 3); // one path each, from none
    QCOMPARE(plate->kerf, 1.0);
    QCOMPARE(hole->kerf, 2.0);
    QCOMPARE(inner->kerf, 1.0);
    QVERIFY2(boxIs(plate->OutContours.first(), -1, -1, 101, 101, 1e-3),
             qPrintable(boxText(plate->OutContours.first())));
    QVERIFY2(boxIs(hole->OutContours.first(), 42, 42, 58, 58, 1e-3),
             qPrintable(boxText(hole->OutContours.first())));
    QVERIFY2(boxIs(inner->OutContours.first(), 44, 44, 56, 56, 1e-3),
             qPrintable(boxText(inner->OutContours.first())));
    QCOMPARE(plate->updatePathsK2(1, 2, false), 0);
    QCOMPARE(plate->kerf, 2.0);
    QVERIFY2(boxIs(hole->OutContours.first(), 41, 41, 59, 59, 1e-3),
             qPrintable(boxText(hole->OutContours.first())));
}

void TstKImportPartPaths::preview()
{
    FakeCoreBase core;
    ScopedCoreObject scope(&core);
    // An arc whose ends lie 0.008 apart becomes a line; the geometry is copied as it is, in
    // the hole too, without kerf.
    std::unique_ptr<KImportPart> plate(squareWithShortArc(0.008));
    KImport2D *arc = plate->import_2d->at(3);
    plate->appendPart(squareOf(2, 2, 2, true));
    plate->OutIslands.append(new KContour(true));
    plate->updatePathsPreview();
    QCOMPARE(arc->action, int(KImport2D::Line));
    QVERIFY(plate->OutIslands.isEmpty());
    QCOMPARE(plate->OutContours.size(), 1);
    const KContour *path = plate->OutContours.first();
    QCOMPARE(path->vertices.size(), 5);
    QCOMPARE(path->vertices[3].bulge, 0.0);
    QVERIFY(boxIs(path, 0, 0, 10, 10));
    KImportPart *hole = plate->children->first();
    QCOMPARE(hole->OutContours.size(), 1);
    QVERIFY(boxIs(hole->OutContours.first(), 2, 2, 4, 4));
    hole->OutContours.first()->remake_pline();
    QVERIFY(hole->OutContours.first()->getContourArea() > 0);
}

void TstKImportPartPaths::overlapPoints()
{
    KImportPart part(1, QString());
    KContour c(true);
    // 0 and 1 lie 0.001 apart but are never compared; 2 lies 0.005 before 3 and is made
    // straight; 3 lies 0.001 before 4 and goes; the last lies 0.0005 from the first and stays.
    c.vertices = {{0, 0, 0.1},      {0.001, 0, 0.1}, {10, 0, 0.3},      {10.005, 0, 0.3},
                  {10.006, 0, 0.2}, {10, 10, 0.2},   {0.0005, 0.0, 0.4}};
    part.validateOverlapPoints(&c);
    const QVector<cavc_vertex> expected{{0, 0, 0.1},      {0.001, 0, 0.1}, {10, 0, 0},
                                        {10.006, 0, 0.2}, {10, 10, 0.2},   {0.0005, 0.0, 0.4}};
    QCOMPARE(c.vertices.size(), expected.size());
    for (int i = 0; i < expected.size(); ++i)
        QVERIFY2(sameVertex(c.vertices[i], expected[i]), qPrintable(QString::number(i)));

    // A run of three near-duplicates collapses onto the last of them.
    KContour run(true);
    run.vertices = {{0, 0, 0}, {5, 0, 0.2}, {5.001, 0, 0.2}, {5.002, 0, 0.2}, {5, 5, 0}};
    part.validateOverlapPoints(&run);
    QCOMPARE(run.vertices.size(), 3);
    QVERIFY(sameVertex(run.vertices[1], {5.002, 0, 0.2}));
}

void TstKImportPartPaths::overlapPointsOfTheTree()
{
    // Every cut path of the part and its holes, with a line naming the part's leads; islands
    // are left alone.
    KImportPart part(1, QString());
    part.leads.append(new KLead);
    auto *hole = new KImportPart(2, QString());
    part.children = new QVector<KImportPart *>{hole};
    const QVector<cavc_vertex> near{{0, 0, 0}, {5, 0, 0}, {5.001, 0, 0}, {5, 5, 0}};
    for (QList<KContour *> *list : {&part.OutContours, &part.OutIslands, &hole->OutContours}) {
        auto *c = new KContour(true);
        c->vertices = near;
        list->append(c);
    }
    DebugCollector log;
    part.validateOverlapPoints();
    QCOMPARE(part.OutContours.first()->vertices.size(), 3);
    QCOMPARE(hole->OutContours.first()->vertices.size(), 3);
    QCOMPARE(part.OutIslands.first()->vertices.size(), 4);
    QVERIFY(logged("OUT==validate_OverlapPoints()==THE==SAME:: X:"));
    QVERIFY(logged("LEADS 1 1"));
}

void TstKImportPartPaths::coordinateBound_data()
{
    QTest::addColumn<double>("x");
    QTest::addColumn<bool>("offset");
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    QTest::newRow("1e10") << 1e10 << false;
    QTest::newRow("-1e10") << -1e10 << false;
    QTest::newRow("NaN") << nan << false;
    QTest::newRow("infinity") << inf << false;
    QTest::newRow("100: offset") << 100.0 << true;
}

void TstKImportPartPaths::coordinateBound()
{
    QFETCH(double, x);
    QFETCH(bool, offset);
    FakeCoreBase core;
    ScopedCoreObject scope(&core);
    // A triangle with one corner at (x, 50).
    std::unique_ptr<KImportPart> part(polygonOf({{0, 0}, {0, 100}, {x, 50}}));
    // The engine's loop count is left as it was when the engine is not asked.
    part->offset_count = 77;
    DebugCollector log;
    part->updatePaths(1, true);
    QCOMPARE(part->OutContours.isEmpty(), !offset);
    QVERIFY(part->OutIslands.isEmpty());
    QCOMPARE(part->offset_count == 77u, !offset);
    QCOMPARE(logged("KImportPart::COORDINATE BEYOND THE CAM LIMIT::"), !offset);
    QVERIFY(part->offset_list == nullptr);

    // The same contour handed straight to the offset.
    KImportPart other(1, QString());
    other.offset_count = 77;
    KContour contour(true);
    contour.vertices = {{0, 0, 0}, {0, 100, 0}, {x, 50, 0}};
    other.inflateOutContours(&contour, 0.00005);
    QCOMPARE(other.OutContours.isEmpty(), !offset);
    other.inflateOutContours(&contour, 1);
    QCOMPARE(other.offset_count == 77u, !offset);
}

void TstKImportPartPaths::randomPolygons_data()
{
    QTest::addColumn<int>("depth");
    QTest::newRow("outlines") << 0;
    QTest::newRow("holes") << 1;
}

void TstKImportPartPaths::randomPolygons()
{
    QFETCH(int, depth);
    FakeCoreBase core;
    ScopedCoreObject scope(&core);
    for (unsigned seed = 1; seed <= 200; ++seed) {
        std::mt19937 rng(seed);
        std::unique_ptr<KImportPart> part(randomPolygon(rng));
        const double kerf = std::uniform_real_distribution<double>(0.1, 5.0)(rng);
        part->setExternalCount(depth);
        part->updatePaths(kerf, depth == 0);
        const QString where = QStringLiteral("seed %1, kerf %2").arg(seed).arg(kerf);
        QVERIFY2(!part->OutContours.isEmpty(), qPrintable(where));
        KContour *geometry = part->ExtContours.first();
        for (KContour *path : part->OutContours + part->OutIslands) {
            for (const cavc_vertex &v : path->vertices) {
                const double d = geometry->distance2point(v.x, v.y);
                QVERIFY2(std::fabs(d - kerf) < 1e-3,
                         qPrintable(QStringLiteral("%1: (%2, %3) lies %4 off")
                                        .arg(where)
                                        .arg(v.x)
                                        .arg(v.y)
                                        .arg(d)));
                QVERIFY2(geometry->isInside(v.x, v.y) == (depth == 1),
                         qPrintable(QStringLiteral("%1: (%2, %3) on the wrong side")
                                        .arg(where)
                                        .arg(v.x)
                                        .arg(v.y)));
            }
        }
    }
}

ZEL_TEST(TstKImportPartPaths)

#include "tst_kimportpartpaths.moc"
