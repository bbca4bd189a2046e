// The DXF converter: records read from group streams and handed on in file order as the file
// walker hands them, the parts and layers read back from ImportLayers.
#include <cam/dxf/kdxfgenerator.h>
#include <cam/dxf/kimportblock.h>
#include <cam/importlayers.h>
#include <cam/kimportlayer.h>
#include <cam/kimportpart.h>
#include <nc/k3spline.h>
#include <nc/kimport2d.h>
#include <support/debugcollector.h>
#include <support/fakecorebase.h>
#include <support/messagecollector.h>
#include <support/zeltestregistry.h>

#include "dxfrecords.h"

#include <QtTest>

#include <cmath>
#include <limits>

using namespace dxftest;

namespace
{

// Hands the records to the converter as the walker does: a POLYLINE gathers the VERTEX
// records up to its SEQEND, BLOCK and ENDBLK bracket a block, EOF places the blocks.
void walk(KDxfGenerator &generator, std::vector<Record> records)
{
    std::unique_ptr<KDxfPolyline> polyline;
    for (Record &record : records) {
        KDxfEntity *e = record.entity.get();
        const QString &name = record.name;
        if (name == QLatin1String("LINE"))
            generator.drawLine(*record.as<KDxfLine>());
        else if (name == QLatin1String("CIRCLE"))
            generator.drawCircle(*record.as<KDxfCircle>());
        else if (name == QLatin1String("ARC"))
            generator.drawArc(*record.as<KDxfArc>());
        else if (name == QLatin1String("LWPOLYLINE"))
            generator.drawLWPolyline(*record.as<KDxfLWPolyline>());
        else if (name == QLatin1String("ELLIPSE"))
            generator.drawEllipse(*record.as<KDxfEllipse>());
        else if (name == QLatin1String("POLYLINE"))
            polyline.reset(static_cast<KDxfPolyline *>(record.entity.release()));
        else if (name == QLatin1String("VERTEX") && polyline)
            polyline->vertices.emplace_back(static_cast<KDxfVertex *>(record.entity.release()));
        else if (name == QLatin1String("SEQEND") && polyline) {
            generator.drawPolyline(*polyline);
            polyline.reset();
        } else if (name == QLatin1String("BLOCK"))
            generator.startBlock(*record.as<KDxfBlock>());
        else if (name == QLatin1String("ENDBLK"))
            generator.endBlock();
        else if (name == QLatin1String("INSERT"))
            generator.addInsert(*record.as<KDxfInsert>());
        else if (name == QLatin1String("EOF"))
            generator.finishInserts();
        Q_UNUSED(e);
    }
}

KImportLayer *layerNamed(const QString &name)
{
    for (KImportLayer *layer : ImportLayers)
        if (layer->name == name)
            return layer;
    return nullptr;
}

QStringList layerNames()
{
    QStringList names;
    for (KImportLayer *layer : ImportLayers)
        names << layer->name;
    return names;
}

// The parts of the layer that hold segments, in order.
QList<KImportPart *> drawnParts(const QString &layerName)
{
    QList<KImportPart *> parts;
    if (KImportLayer *layer = layerNamed(layerName))
        for (KImportPart *part : layer->parts)
            if (!part->import_2d->isEmpty())
                parts << part;
    return parts;
}

bool closeTo(double a, double b)
{
    return std::fabs(a - b) < 1e-9;
}

bool at(const X3Point &p, double x, double y)
{
    return closeTo(p.x, x) && closeTo(p.y, y);
}

QString describe(const KImport2D *s)
{
    return QStringLiteral("kind %1 (%2, %3) -> (%4, %5) about (%6, %7) r %8")
        .arg(s->action)
        .arg(s->start.x)
        .arg(s->start.y)
        .arg(s->end.x)
        .arg(s->end.y)
        .arg(s->center.x)
        .arg(s->center.y)
        .arg(s->rx);
}

// An arc piece of kind `action` about (cx, cy) of radius r from angle a to angle b (degrees).
bool arcPiece(const KImport2D *s, int action, double cx, double cy, double r, double a, double b)
{
    const double ra = a * M_PI / 180;
    const double rb = b * M_PI / 180;
    return s->action == action && at(s->center, cx, cy) && closeTo(s->rx, r) && closeTo(s->ry, r) &&
           at(s->start, cx + r * std::cos(ra), cy + r * std::sin(ra)) &&
           at(s->end, cx + r * std::cos(rb), cy + r * std::sin(rb));
}

bool logged(const QString &text)
{
    for (const QString &line : DebugCollector::lines())
        if (line.contains(text))
            return true;
    return false;
}

} // namespace

class TstKDxfGenerator : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void circleThenLine();
    void mirroredCircle();
    void recordsWithoutGeometry();
    void arcPieces_data();
    void arcPieces();
    void clockwiseEqualAngles();
    void bulgePieces();
    void closedRectangle();
    void closedPolylinesJoinOrStart();
    void continuity_data();
    void continuity();
    void noArcDroppedWithoutTolerance();
    void ellipseVertices_data();
    void ellipseVertices();
    void colourNames_data();
    void colourNames();
    void layersByColour();
    void insertBeforeBlockPlaced();
    void nestedBlocksPlacedOncePerInsert();
    void blockLayersByColourKept();
    void splineInBlockPlaced();
    void mirroredInsertAndArray();
    void resetDropsPendingInserts();
    void blockPlacingItself();
    void placedPartsBounded_data();
    void placedPartsBounded();
    void hugeNumbers();
    void notFinite_data();
    void notFinite();

private:
    FakeCoreBase m_core;
    std::unique_ptr<ScopedCoreObject> m_scope;
    std::unique_ptr<KDxfGenerator> m_generator;

    // A fresh converter on the core's settings, as the walker makes one for a file.
    KDxfGenerator &generator()
    {
        m_generator.reset(new KDxfGenerator);
        m_generator->resetDXF();
        return *m_generator;
    }
};

void TstKDxfGenerator::init()
{
    m_core.camMergeTolerance = 0.005;
    m_core.camDxfTools = 0;
    m_core.inch = 0;
    m_scope.reset(new ScopedCoreObject(&m_core));
    clearImportLayers();
}

void TstKDxfGenerator::cleanup()
{
    if (m_generator)
        m_generator->resetDXF();
    m_generator.reset();
    clearImportLayers();
    m_scope.reset();
}

// Four clockwise arcs from the lowest point, closed, then an empty part that a LINE from the
// lowest point goes to.
void TstKDxfGenerator::circleThenLine()
{
    walk(generator(), fixtureEntities(QStringLiteral("generator-circle.dxf")));
    KImportLayer *layer = layerNamed(QStringLiteral("CUT"));
    QVERIFY(layer);
    QCOMPARE(layer->parts.size(), 2);
    const KImportPart *circle = layer->parts[0];
    QVERIFY(circle->closed);
    QCOMPARE(circle->import_2d->size(), 4);
    const double corners[5][2] = {{50, 15}, {40, 25}, {50, 35}, {60, 25}, {50, 15}};
    for (int i = 0; i < 4; ++i) {
        const KImport2D *arc = circle->import_2d->at(i);
        QVERIFY2(arc->action == KImport2D::ArcClockwise && at(arc->center, 50, 25) &&
                     arc->rx == 10 && arc->ry == 10 &&
                     at(arc->start, corners[i][0], corners[i][1]) &&
                     at(arc->end, corners[i + 1][0], corners[i + 1][1]),
                 qPrintable(describe(arc)));
    }
    const KImportPart *line = layer->parts[1];
    QCOMPARE(line->import_2d->size(), 1);
    QVERIFY(at(line->import_2d->at(0)->start, 50, 15));
    QVERIFY(at(line->import_2d->at(0)->end, 70, 15));
}

// A circle with its Z axis away from the viewer reaches the converter with its extrusion
// applied (the centre's x turned round) and is mirrored no second time.
void TstKDxfGenerator::mirroredCircle()
{
    KDxfCircle circle;
    circle.basePoint = KDxfCoord(50, 25, 0);
    circle.radius = 10;
    circle.hasExtrusion = true;
    circle.extrusion = KDxfCoord(0, 0, -1);
    circle.applyExtrusion();
    QCOMPARE(circle.basePoint.x, -50.0);
    generator().drawCircle(circle);
    const QList<KImportPart *> parts = drawnParts(QStringLiteral("0"));
    QCOMPARE(parts.size(), 1);
    QVERIFY(at(parts[0]->import_2d->at(0)->center, -50, 25));
    QVERIFY(at(parts[0]->import_2d->at(0)->start, -50, 15));
    QVERIFY(at(m_generator->lastPoint, -50, 15));
}

// POINT, TEXT, MTEXT, HATCH, SOLID and the tables add nothing; XLINE, TRACE, IMAGE and the
// image link, RAY, the knot and a comment each write their debug line.
void TstKDxfGenerator::recordsWithoutGeometry()
{
    KDxfGenerator &g = generator();
    DebugCollector log;
    g.darwPoint(KDxfPoint());
    g.addText(KDxfText());
    g.addMText(KDxfMText());
    g.addHatch(KDxfHatch());
    g.addSolid(KDxfSolid());
    g.add3dFace(KDxf3Dface());
    g.addLeader(KDxfLeader());
    g.addViewport(KDxfViewport());
    QVERIFY(DebugCollector::lines().isEmpty());
    g.drawXline(KDxfXline());
    g.addTrace(KDxfTrace());
    g.addImage(KDxfImage());
    g.drawRay(KDxfRay());
    g.drawKnot(KDxfPoint());
    g.addComment("note");
    KDxfSpline spline;
    g.drawSpline(&spline);
    QVERIFY(ImportLayers.isEmpty());
    for (const char *line :
         {"Generator:::drawXline", "Generator:::addTrace", "Generator:::addImage",
          "Generator:::drawRay", "Generator:::drawKnot", "Generator:::addComment"})
        QVERIFY2(logged(QLatin1String(line)), line);
    QVERIFY(logged(QStringLiteral("note")));
}

void TstKDxfGenerator::arcPieces_data()
{
    QTest::addColumn<QString>("layer");
    QTest::addColumn<QVector<double>>("angles"); // the pieces' ends, degrees; none: dropped
    QTest::newRow("0 to 180") << "HALF" << QVector<double>{0, 60, 120, 180};
    QTest::newRow("0 to 90") << "QUARTER" << QVector<double>{0, 90};
    QTest::newRow("equal angles") << "FULL" << QVector<double>{30, 102, 174, 246, 318, 390};
    QTest::newRow("radius below the tolerance") << "TINY" << QVector<double>{};
}

// Counter-clockwise arcs about (0, 0) of radius 10 in equal pieces of at most 90 degrees.
void TstKDxfGenerator::arcPieces()
{
    QFETCH(QString, layer);
    QFETCH(QVector<double>, angles);
    walk(generator(), fixtureEntities(QStringLiteral("generator-arcs.dxf")));
    if (angles.isEmpty()) {
        QVERIFY(!layerNamed(layer));
        return;
    }
    const QList<KImportPart *> parts = drawnParts(layer);
    QCOMPARE(parts.size(), 1);
    const QVector<KImport2D *> &pieces = *parts[0]->import_2d;
    QCOMPARE(pieces.size(), angles.size() - 1);
    for (int i = 0; i < pieces.size(); ++i)
        QVERIFY2(
            arcPiece(pieces[i], KImport2D::ArcCounterClockwise, 0, 0, 10, angles[i], angles[i + 1]),
            qPrintable(describe(pieces[i])));
}

// A clockwise arc with equal angles sweeps nothing: one piece from its start to its start,
// which both flatness tests make a line; an arc of 0.02 degrees is shorter than the tolerance.
void TstKDxfGenerator::clockwiseEqualAngles()
{
    KDxfGenerator &g = generator();
    KDxfArc arc;
    arc.radius = 10;
    arc.startAngle = arc.endAngle = 1.0;
    arc.counterClockwise = 0;
    {
        DebugCollector log;
        g.drawArc(arc);
        QVERIFY(logged(QStringLiteral("(1)ARC==CHANGED==TO==LINE")));
        QVERIFY(logged(QStringLiteral("(2)ARC==CHANGED==TO==LINE")));
    }
    const QList<KImportPart *> parts = drawnParts(QStringLiteral("0"));
    QCOMPARE(parts.size(), 1);
    QCOMPARE(parts[0]->import_2d->size(), 1);
    const KImport2D *piece = parts[0]->import_2d->at(0);
    QCOMPARE(piece->action, int(KImport2D::Line));
    QVERIFY(at(piece->start, 10 * std::cos(1.0), 10 * std::sin(1.0)));
    QVERIFY(at(piece->end, 10 * std::cos(1.0), 10 * std::sin(1.0)));

    clearImportLayers();
    DebugCollector log;
    walk(generator(), fixtureEntities(QStringLiteral("generator-arcs.dxf")));
    const QList<KImportPart *> shortArc = drawnParts(QStringLiteral("SHORT"));
    QCOMPARE(shortArc.size(), 1);
    QCOMPARE(shortArc[0]->import_2d->size(), 1);
    QCOMPARE(shortArc[0]->import_2d->at(0)->action, int(KImport2D::Line));
    QVERIFY(at(shortArc[0]->import_2d->at(0)->end, 10 * std::cos(0.02 * M_PI / 180),
               10 * std::sin(0.02 * M_PI / 180)));
    QVERIFY(logged(QStringLiteral("(1)ARC==CHANGED==TO==LINE")));
}

// Bulge 1 from (0, 0) to (2, 0): the counter-clockwise half circle about (1, 0) below the
// chord, in 3 pieces of 60 degrees; -1 the clockwise one above it; 31 a line.
void TstKDxfGenerator::bulgePieces()
{
    DebugCollector log;
    walk(generator(), fixtureEntities(QStringLiteral("generator-bulges.dxf")));
    const QList<KImportPart *> ccw = drawnParts(QStringLiteral("CCW"));
    QCOMPARE(ccw.size(), 1);
    QCOMPARE(ccw[0]->import_2d->size(), 3);
    for (int i = 0; i < 3; ++i)
        QVERIFY2(arcPiece(ccw[0]->import_2d->at(i), KImport2D::ArcCounterClockwise, 1, 0, 1,
                          180 + 60 * i, 240 + 60 * i),
                 qPrintable(describe(ccw[0]->import_2d->at(i))));
    const QList<KImportPart *> cw = drawnParts(QStringLiteral("CW"));
    QCOMPARE(cw.size(), 1);
    QCOMPARE(cw[0]->import_2d->size(), 3);
    for (int i = 0; i < 3; ++i)
        QVERIFY2(arcPiece(cw[0]->import_2d->at(i), KImport2D::ArcClockwise, 1, 0, 1, 180 - 60 * i,
                          120 - 60 * i),
                 qPrintable(describe(cw[0]->import_2d->at(i))));
    const QList<KImportPart *> flat = drawnParts(QStringLiteral("FLAT"));
    QCOMPARE(flat.size(), 1);
    QCOMPARE(flat[0]->import_2d->size(), 1);
    QCOMPARE(flat[0]->import_2d->at(0)->action, int(KImport2D::Line));
    QVERIFY(logged(QStringLiteral("too big bulge")));
}

// A closed LWPOLYLINE rectangle: one part of four lines, then an empty part.
void TstKDxfGenerator::closedRectangle()
{
    walk(generator(), fixtureEntities(QStringLiteral("generator-bulges.dxf")));
    KImportLayer *layer = layerNamed(QStringLiteral("RECT"));
    QVERIFY(layer);
    QVERIFY(layer->parts.last()->import_2d->isEmpty());
    const QList<KImportPart *> parts = drawnParts(QStringLiteral("RECT"));
    QCOMPARE(parts.size(), 1);
    const QVector<KImport2D *> &lines = *parts[0]->import_2d;
    QCOMPARE(lines.size(), 4);
    const double corners[5][2] = {{0, 0}, {100, 0}, {100, 50}, {0, 50}, {0, 0}};
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(lines[i]->action, int(KImport2D::Line));
        QVERIFY(at(lines[i]->start, corners[i][0], corners[i][1]));
        QVERIFY(at(lines[i]->end, corners[i + 1][0], corners[i + 1][1]));
    }
}

// A LINE to (0, 0), then a closed polyline from (0, 0) on the same layer: the LWPOLYLINE joins
// the line's part (and leaves an empty part after it), the POLYLINE starts its own.
void TstKDxfGenerator::closedPolylinesJoinOrStart()
{
    walk(generator(), fixtureEntities(QStringLiteral("generator-continuity.dxf")));
    const QList<KImportPart *> a = drawnParts(QStringLiteral("A"));
    QCOMPARE(a.size(), 1);
    QCOMPARE(a[0]->import_2d->size(), 4);
    QVERIFY(layerNamed(QStringLiteral("A"))->parts.last()->import_2d->isEmpty());
    const QList<KImportPart *> b = drawnParts(QStringLiteral("B"));
    QCOMPARE(b.size(), 2);
    QCOMPARE(b[0]->import_2d->size(), 1);
    QCOMPARE(b[1]->import_2d->size(), 3);
    QCOMPARE(layerNamed(QStringLiteral("B"))->parts.last(), b[1]);
}

void TstKDxfGenerator::continuity_data()
{
    QTest::addColumn<double>("tolerance");
    QTest::addColumn<QVector<int>>("segments"); // of each part that holds any
    // 0.25 off continues a LINE, exactly 0.5 off does not; a polyline exactly 0.5 off does.
    QTest::newRow("0.5") << 0.5 << QVector<int>{2, 4};
    // Nothing continues but a polyline at exactly the last end point.
    QTest::newRow("0") << 0.0 << QVector<int>{1, 1, 1, 2, 1};
}

void TstKDxfGenerator::continuity()
{
    QFETCH(double, tolerance);
    QFETCH(QVector<int>, segments);
    m_core.camMergeTolerance = tolerance;
    walk(generator(), fixtureEntities(QStringLiteral("generator-tolerance.dxf")));
    QVector<int> counts;
    for (const KImportPart *part : drawnParts(QStringLiteral("T")))
        counts << part->import_2d->size();
    QCOMPARE(counts, segments);
}

// With tolerance 0 the arc of radius 0.004 stays.
void TstKDxfGenerator::noArcDroppedWithoutTolerance()
{
    m_core.camMergeTolerance = 0;
    walk(generator(), fixtureEntities(QStringLiteral("generator-arcs.dxf")));
    const QList<KImportPart *> tiny = drawnParts(QStringLiteral("TINY"));
    QCOMPARE(tiny.size(), 1);
    QCOMPARE(tiny[0]->import_2d->size(), 1);
    // The arc went into the layer's empty start part: no other part was made.
    QCOMPARE(layerNamed(QStringLiteral("TINY"))->parts.size(), 1);
}

void TstKDxfGenerator::ellipseVertices_data()
{
    QTest::addColumn<int>("inch");
    QTest::addColumn<QString>("layer");
    QTest::addColumn<int>("pieces");
    // 3 (10 + 5) = 45 around: 90 in millimetres, 2250 in inches, at most 1024.
    QTest::newRow("10 by 5") << 0 << "BIG" << 90;
    QTest::newRow("0.1 by 0.05") << 0 << "SMALL" << 64;
    QTest::newRow("10 by 5, inches") << 1 << "BIG" << 1024;
    QTest::newRow("0.1 by 0.05, inches") << 1 << "SMALL" << 64;
}

void TstKDxfGenerator::ellipseVertices()
{
    QFETCH(int, inch);
    QFETCH(QString, layer);
    QFETCH(int, pieces);
    m_core.inch = inch;
    walk(generator(), fixtureEntities(QStringLiteral("generator-ellipses.dxf")));
    const QList<KImportPart *> parts = drawnParts(layer);
    QCOMPARE(parts.size(), 1);
    const QVector<KImport2D *> &lines = *parts[0]->import_2d;
    QCOMPARE(lines.size(), pieces);
    const double major = layer == QLatin1String("BIG") ? 10 : 0.1;
    QVERIFY(at(lines.first()->start, major, 0));
    QVERIFY(at(lines.last()->end, major, 0));
    QVERIFY(at(lines[pieces / 2]->start, -major, 0));
}

void TstKDxfGenerator::colourNames_data()
{
    QTest::addColumn<int>("color");
    QTest::addColumn<QString>("name");
    const std::pair<int, const char *> rows[] = {
        {0, "Black"},      {1, "Red"},        {7, "White"},         {9, "LightGrey"},
        {10, "Color 10"},  {19, "Color 19"},  {20, "Orange 20"},    {49, "Orange 49"},
        {50, "Yellow 50"}, {60, "Green 60"},  {110, "Green 110"},   {111, "Cyan 111"},
        {150, "Blue 150"}, {189, "Blue 189"}, {190, "Magenta 190"}, {230, "Rose 230"},
        {240, "Red 240"},  {249, "Red 249"},  {250, "Color 250"},   {256, "Color 256"},
        {-1, "Color -1"},
    };
    for (const auto &row : rows)
        QTest::addRow("%d", row.first) << row.first << QString::fromLatin1(row.second);
}

void TstKDxfGenerator::colourNames()
{
    QFETCH(int, color);
    QFETCH(QString, name);
    QCOMPARE(KDxfGenerator::getDxfColorName(color), name);
}

void TstKDxfGenerator::layersByColour()
{
    m_core.camDxfTools = 1;
    walk(generator(), fixtureEntities(QStringLiteral("generator-colours.dxf")));
    QCOMPARE(layerNames(), (QStringList{"Red", "Color 256", "Orange 35"}));
    for (const QString &name : layerNames())
        QCOMPARE(drawnParts(name).size(), 1);
}

// The INSERT stands before the BLOCK; at (10, 20), scale 2, 90 degrees, of a block based at
// (1, 1): the block's line from (2, 1) to (3, 1) lands from (10, 22) to (10, 24).
void TstKDxfGenerator::insertBeforeBlockPlaced()
{
    walk(generator(), fixtureEntities(QStringLiteral("generator-insert-first.dxf")));
    QCOMPARE(layerNames(), QStringList{"0"});
    const QList<KImportPart *> parts = drawnParts(QStringLiteral("0"));
    QCOMPARE(parts.size(), 1);
    const KImport2D *line = parts[0]->import_2d->at(0);
    QVERIFY2(at(line->start, 10, 22) && at(line->end, 10, 24), qPrintable(describe(line)));
    QVERIFY(closeTo(parts[0]->x3pmin.x(), 10) && closeTo(parts[0]->x3pmin.y(), 22));
    QVERIFY(closeTo(parts[0]->x3pmax.x(), 10) && closeTo(parts[0]->x3pmax.y(), 24));
    QVERIFY(m_generator->inserts.empty());
    QCOMPARE(CurrentBlock, nullptr);
}

// Block A holds a line on CUT and an INSERT of block B (a line on "0"); A is placed twice:
// each placement shows B's line once, and the copies go to the layers "0" and CUT.
void TstKDxfGenerator::nestedBlocksPlacedOncePerInsert()
{
    walk(generator(), fixtureEntities(QStringLiteral("generator-nested.dxf")));
    QCOMPARE(layerNames(), (QStringList{"0", "CUT"}));
    const QList<KImportPart *> b = drawnParts(QStringLiteral("0"));
    QCOMPARE(b.size(), 2);
    QVERIFY(at(b[0]->import_2d->at(0)->start, 100, 1) && at(b[0]->import_2d->at(0)->end, 101, 1));
    QVERIFY(at(b[1]->import_2d->at(0)->start, 200, 1) && at(b[1]->import_2d->at(0)->end, 201, 1));
    const QList<KImportPart *> a = drawnParts(QStringLiteral("CUT"));
    QCOMPARE(a.size(), 2);
    QVERIFY(at(a[0]->import_2d->at(0)->start, 100, 5));
    QVERIFY(at(a[1]->import_2d->at(0)->end, 204, 5));
}

// With layers by colour the block's parts were filed under colour names; the copies keep them.
void TstKDxfGenerator::blockLayersByColourKept()
{
    m_core.camDxfTools = 1;
    KDxfGenerator &g = generator();
    KDxfBlock block;
    block.name = QStringLiteral("C");
    g.startBlock(block);
    KDxfLine line;
    line.layer = QStringLiteral("CUT");
    line.color = 1;
    line.secondPoint = KDxfCoord(1, 0, 0);
    g.drawLine(line);
    g.endBlock();
    KDxfInsert insert;
    insert.blockName = QStringLiteral("C");
    g.addInsert(insert);
    g.finishInserts();
    QVERIFY(!layerNamed(QStringLiteral("Black")));
    QCOMPARE(drawnParts(QStringLiteral("Red")).size(), 1);
}

// A spline segment of a block: its control and fit points are placed like its end points.
void TstKDxfGenerator::splineInBlockPlaced()
{
    KDxfGenerator &g = generator();
    KDxfBlock block;
    block.name = QStringLiteral("S");
    block.basePoint = KDxfCoord(1, 1, 0);
    g.startBlock(block);
    auto *segment = new KImport2D(KImport2D::Spline);
    segment->start = X3Point(2, 1, 0);
    segment->end = X3Point(3, 1, 0);
    segment->spline = new K3Spline;
    segment->spline->control_list = {{2, 1}, {2.5, 2}, {3, 1}};
    segment->spline->fit_list = {{2, 1}, {3, 1}};
    g.getContour(0, 0, g.getBlockLayer(CurrentBlock), true)->appendCmd(segment);
    g.endBlock();
    KDxfInsert insert;
    insert.blockName = QStringLiteral("S");
    insert.basePoint = KDxfCoord(10, 20, 0);
    insert.xScale = insert.yScale = 2;
    insert.angle = M_PI / 2;
    g.addInsert(insert);
    g.finishInserts();
    const QList<KImportPart *> parts = drawnParts(QStringLiteral("0"));
    QCOMPARE(parts.size(), 1);
    const KImport2D *placed = parts[0]->import_2d->at(0);
    QVERIFY(placed->spline);
    QVERIFY(at(placed->start, 10, 22));
    QVERIFY(at(placed->end, 10, 24));
    const QVector<cavc_point> &control = placed->spline->control_list;
    QCOMPARE(control.size(), 3);
    QVERIFY(closeTo(control[0].x, 10) && closeTo(control[0].y, 22));
    QVERIFY(closeTo(control[1].x, 8) && closeTo(control[1].y, 23));
    QVERIFY(closeTo(control[2].x, 10) && closeTo(control[2].y, 24));
    QVERIFY(closeTo(placed->spline->fit_list[1].x, 10) &&
            closeTo(placed->spline->fit_list[1].y, 24));
}

// Scale (-1, 1): the quarter arc from (5, 0) to (0, 5) about the origin lands from (-5, 0) to
// (0, 5), clockwise, radius 5. An array of 3 columns by 2 rows at spacings 20 and 20 from
// (50, 0) gives six copies, row by row: centres (50, 0), (70, 0), (90, 0), (50, 20), (70, 20),
// (90, 20).
void TstKDxfGenerator::mirroredInsertAndArray()
{
    walk(generator(), fixtureEntities(QStringLiteral("generator-mirror.dxf")));
    const QList<KImportPart *> parts = drawnParts(QStringLiteral("0"));
    QCOMPARE(parts.size(), 7);
    const KImport2D *mirrored = parts[0]->import_2d->at(0);
    QVERIFY2(mirrored->action == KImport2D::ArcClockwise && at(mirrored->start, -5, 0) &&
                 at(mirrored->end, 0, 5) && at(mirrored->center, 0, 0) && mirrored->rx == 5 &&
                 mirrored->ry == 5,
             qPrintable(describe(mirrored)));
    for (int k = 0; k < 6; ++k) {
        const KImport2D *copy = parts[1 + k]->import_2d->at(0);
        QVERIFY2(arcPiece(copy, KImport2D::ArcCounterClockwise, 50 + 20 * (k % 3), 20 * (k / 3), 5,
                          0, 90),
                 qPrintable(describe(copy)));
    }
}

// A walk that stopped before finishInserts: its INSERTs are not placed with the next file.
void TstKDxfGenerator::resetDropsPendingInserts()
{
    KDxfGenerator &g = generator();
    std::vector<Record> first = fixtureEntities(QStringLiteral("generator-insert-first.dxf"));
    first.pop_back(); // no EOF
    walk(g, std::move(first));
    QCOMPARE(g.inserts.size(), size_t(1));
    g.resetDXF();
    clearImportLayers();
    QVERIFY(g.inserts.empty());
    QVERIFY(DxfBlocks.isEmpty());
    KDxfBlock block;
    block.name = QStringLiteral("B");
    g.startBlock(block);
    KDxfLine line;
    line.secondPoint = KDxfCoord(1, 0, 0);
    g.drawLine(line);
    g.endBlock();
    g.finishInserts();
    QVERIFY(ImportLayers.isEmpty());
}

// Block S places itself: it is placed once inside itself, with a debug line, and the INSERT
// of S shows its line and that one copy.
void TstKDxfGenerator::blockPlacingItself()
{
    DebugCollector log;
    walk(generator(), fixtureEntities(QStringLiteral("generator-self.dxf")));
    const QList<KImportPart *> parts = drawnParts(QStringLiteral("0"));
    QCOMPARE(parts.size(), 2);
    QVERIFY(at(parts[0]->import_2d->at(0)->start, 0, 0));
    QVERIFY(at(parts[1]->import_2d->at(0)->start, 10, 0));
    QVERIFY(logged(QStringLiteral("places itself")));
}

void TstKDxfGenerator::placedPartsBounded_data()
{
    QTest::addColumn<int>("placeLimit");
    QTest::addColumn<int>("mergeLimit");
    QTest::addColumn<int>("depth");
    QTest::addColumn<int>("insertsPerBlock");
    QTest::addColumn<bool>("ownLine");
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("parts");
    QTest::addColumn<bool>("cut");
    // Block 0 holds a line, block k two INSERTs of block k - 1; one INSERT of block 8 shows
    // 2^8 lines.
    QTest::newRow("default limit") << KDxfGenerator::maxPlacedParts << KDxfGenerator::maxMergedParts
                                   << 8 << 2 << false << 1 << 256 << false;
    // Only the copies into the drawing count against the parts placed: 50 of the 256.
    QTest::newRow("place limit 50")
        << 50 << KDxfGenerator::maxMergedParts << 8 << 2 << false << 1 << 50 << true;
    // Block k holds a line of its own and one INSERT of block k - 1: block 60 holds 61 lines,
    // after 1,830 copies into the blocks on the way; all 61 are placed under a place limit
    // of 100.
    QTest::newRow("chain 60 deep")
        << 100 << KDxfGenerator::maxMergedParts << 60 << 1 << true << 1 << 61 << false;
    // The copies into the blocks have their own bound: at most 1,000 of the 1,830 are
    // made, so block 60 holds fewer lines than it would.
    QTest::newRow("chain, merge limit 1000") << 100 << 1000 << 60 << 1 << true << 1 << -1 << true;
    // An array of 1000 columns of block 8 (256 lines each) is cut at the place limit.
    QTest::newRow("array past the limit")
        << 5000 << KDxfGenerator::maxMergedParts << 8 << 2 << false << 1000 << 5000 << true;
    // The limit met at the end of a copy: two copies fit whole, a third is cut.
    QTest::newRow("array filling the limit")
        << 512 << KDxfGenerator::maxMergedParts << 8 << 2 << false << 2 << 512 << false;
    QTest::newRow("array one copy past the limit")
        << 512 << KDxfGenerator::maxMergedParts << 8 << 2 << false << 3 << 512 << true;
}

// Blocks nested in blocks multiply: the copies stop at the limits, with a debug line, and the
// operator is told once how many parts the import placed.
void TstKDxfGenerator::placedPartsBounded()
{
    QFETCH(int, placeLimit);
    QFETCH(int, mergeLimit);
    QFETCH(int, depth);
    QFETCH(int, insertsPerBlock);
    QFETCH(bool, ownLine);
    QFETCH(int, columns);
    QFETCH(int, parts);
    QFETCH(bool, cut);
    const int savedPlace = KDxfGenerator::maxPlacedParts;
    const int savedMerge = KDxfGenerator::maxMergedParts;
    KDxfGenerator::maxPlacedParts = placeLimit;
    KDxfGenerator::maxMergedParts = mergeLimit;
    KDxfGenerator &g = generator();
    for (int k = 0; k <= depth; ++k) {
        KDxfBlock block;
        block.name = QString::number(k);
        g.startBlock(block);
        if (k == 0 || ownLine) {
            KDxfLine line;
            line.basePoint = KDxfCoord(0, k, 0);
            line.secondPoint = KDxfCoord(1, k, 0);
            g.drawLine(line);
        }
        for (int i = 0; k > 0 && i < insertsPerBlock; ++i) {
            KDxfInsert insert;
            insert.blockName = QString::number(k - 1);
            insert.basePoint = KDxfCoord(0, 2 * i, 0);
            g.addInsert(insert);
        }
        g.endBlock();
    }
    KDxfInsert top;
    top.blockName = QString::number(depth);
    top.columnCount = columns;
    top.columnSpacing = 10;
    g.addInsert(top);
    DebugCollector log;
    MessageCollector messages;
    g.finishInserts();
    KDxfGenerator::maxPlacedParts = savedPlace;
    KDxfGenerator::maxMergedParts = savedMerge;
    const int placed = drawnParts(QStringLiteral("0")).size();
    if (parts >= 0)
        QCOMPARE(placed, parts);
    else
        QVERIFY2(placed > 0 && placed < depth + 1, qPrintable(QString::number(placed)));
    QCOMPARE(logged(QStringLiteral("left out")), cut);
    const QList<MessageCollector::Message> posted = messages.messages();
    if (cut) {
        QCOMPARE(posted.size(), 1);
        QCOMPARE(posted.first().level, 1);
        QCOMPARE(posted.first().text,
                 QStringLiteral("The drawing's blocks give more parts than an import takes; %1 "
                                "parts were placed, the rest is left out.")
                     .arg(placed));
    } else {
        QVERIFY(posted.isEmpty());
    }
}

// An arc whose angles lie turns apart sweeps what is left of the turns; a coordinate beyond
// 1e100 is no drawing's, and products of it would overflow.
void TstKDxfGenerator::hugeNumbers()
{
    KDxfGenerator &g = generator();
    KDxfArc arc;
    arc.radius = 10;
    arc.endAngle = 4 * M_PI + M_PI / 2;
    g.drawArc(arc);
    const QList<KImportPart *> parts = drawnParts(QStringLiteral("0"));
    QCOMPARE(parts.size(), 1);
    QCOMPARE(parts[0]->import_2d->size(), 1);
    QVERIFY(arcPiece(parts[0]->import_2d->at(0), KImport2D::ArcCounterClockwise, 0, 0, 10, 0, 90));
    arc.endAngle = 1e260;
    g.drawArc(arc);
    QVERIFY(drawnParts(QStringLiteral("0")).last()->import_2d->size() <= 5);

    clearImportLayers();
    DebugCollector log;
    KDxfLine line;
    line.secondPoint.x = 1e200;
    g.drawLine(line);
    QVERIFY(ImportLayers.isEmpty());
    QVERIFY(logged(QStringLiteral("beyond 1e100")));
}

void TstKDxfGenerator::notFinite_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("field");
    const double nan = std::numeric_limits<double>::quiet_NaN();
    Q_UNUSED(nan);
    QTest::newRow("line x") << "LINE" << 0;
    QTest::newRow("circle radius") << "CIRCLE" << 0;
    QTest::newRow("arc angle") << "ARC" << 0;
    QTest::newRow("arc radius") << "ARC" << 1;
    QTest::newRow("lwpolyline bulge") << "LWPOLYLINE" << 0;
    QTest::newRow("polyline x") << "POLYLINE" << 0;
    QTest::newRow("ellipse ratio") << "ELLIPSE" << 0;
    QTest::newRow("insert angle") << "INSERT" << 0;
}

// A number that is not finite (a binary file can carry NaN): the entity adds nothing.
void TstKDxfGenerator::notFinite()
{
    QFETCH(QString, kind);
    QFETCH(int, field);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    KDxfGenerator &g = generator();
    DebugCollector log;
    if (kind == QLatin1String("LINE")) {
        KDxfLine line;
        line.basePoint.x = nan;
        g.drawLine(line);
    } else if (kind == QLatin1String("CIRCLE")) {
        KDxfCircle circle;
        circle.radius = nan;
        g.drawCircle(circle);
    } else if (kind == QLatin1String("ARC")) {
        KDxfArc arc;
        arc.radius = field ? nan : 10;
        arc.endAngle = field ? 1 : nan;
        g.drawArc(arc);
    } else if (kind == QLatin1String("LWPOLYLINE")) {
        KDxfLWPolyline polyline;
        polyline.addVertex(0);
        polyline.addVertex(10)->bulge = nan;
        polyline.vertices[0].bulge = nan;
        g.drawLWPolyline(polyline);
    } else if (kind == QLatin1String("POLYLINE")) {
        KDxfPolyline polyline;
        polyline.vertices.emplace_back(new KDxfVertex);
        polyline.vertices.emplace_back(new KDxfVertex);
        polyline.vertices[1]->basePoint.x = std::numeric_limits<double>::infinity();
        g.drawPolyline(polyline);
    } else if (kind == QLatin1String("ELLIPSE")) {
        KDxfEllipse ellipse;
        ellipse.secondPoint.x = 10;
        ellipse.ratio = nan;
        ellipse.endParam = 2 * M_PI;
        g.drawEllipse(ellipse);
    } else {
        KDxfBlock block;
        block.name = QStringLiteral("B");
        g.startBlock(block);
        KDxfLine line;
        line.secondPoint.x = 1;
        g.drawLine(line);
        g.endBlock();
        KDxfInsert insert;
        insert.blockName = QStringLiteral("B");
        insert.angle = nan;
        g.addInsert(insert);
        g.finishInserts();
    }
    QVERIFY2(ImportLayers.isEmpty(), qPrintable(layerNames().join(QLatin1Char(','))));
    bool named = false;
    for (const QString &line : DebugCollector::lines())
        named = named || (line.contains(kind) && line.contains(QLatin1String("not finite")));
    QVERIFY(named);
}

ZEL_TEST(TstKDxfGenerator)
#include "tst_kdxfgenerator.moc"
