// The DXF file walker: drawings read from files end to end into the import layers, text and
// binary, the part lists taken from them, and the files that are no drawing or are cut.
#include <cam/dxf/kdxf.h>
#include <cam/dxf/kdxfgenerator.h>
#include <cam/dxf/kimportblock.h>
#include <cam/importlayers.h>
#include <cam/kcontour.h>
#include <cam/kimportlayer.h>
#include <cam/kimportpart.h>
#include <nc/kimport2d.h>
#include <support/fakecorebase.h>
#include <support/zeltestregistry.h>

#include "ownedlist.h"

#include <QTextCodec>
#include <QtTest>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <memory>
#include <thread>

// Named, not anonymous: the test files of one executable may be compiled as one unit.
namespace walktest
{

QString fixture(const char *name)
{
    return QStringLiteral(ZEL_TEST_DATA "/dxf/") + QLatin1String(name);
}

QByteArray fixtureBytes(const char *name)
{
    QFile file(fixture(name));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("fixture %s missing", name);
    return file.readAll();
}

bool near(double a, double b, double tolerance = 1e-6)
{
    return std::fabs(a - b) <= tolerance;
}

bool at(const X3Point &p, double x, double y, double tolerance = 1e-6)
{
    return near(p.x, x, tolerance) && near(p.y, y, tolerance);
}

QString describe(const KImport2D *s)
{
    return QString::asprintf("kind %d (%g, %g)-(%g, %g) about (%g, %g)", s->action, s->start.x,
                             s->start.y, s->end.x, s->end.y, s->center.x, s->center.y);
}

KImportLayer *layerNamed(const QString &name)
{
    for (KImportLayer *layer : ImportLayers)
        if (layer->name == name)
            return layer;
    return nullptr;
}

// The segments of every part of the layer, in order.
QVector<KImport2D *> segmentsOf(const QString &name)
{
    QVector<KImport2D *> segments;
    if (KImportLayer *layer = layerNamed(name))
        for (KImportPart *part : layer->parts)
            if (part->import_2d)
                segments += *part->import_2d;
    return segments;
}

// The parts of the layer that hold segments.
QVector<KImportPart *> drawnParts(const QString &name)
{
    QVector<KImportPart *> parts;
    if (KImportLayer *layer = layerNamed(name))
        for (KImportPart *part : layer->parts)
            if (part->import_2d && !part->import_2d->isEmpty())
                parts.append(part);
    return parts;
}

// The box of the segments' end points.
QRectF extentOf(const QVector<KImport2D *> &segments)
{
    double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
    for (const KImport2D *s : segments)
        for (const X3Point &p : {s->start, s->end}) {
            x0 = std::min(x0, p.x);
            y0 = std::min(y0, p.y);
            x1 = std::max(x1, p.x);
            y1 = std::max(y1, p.y);
        }
    return QRectF(QPointF(x0, y0), QPointF(x1, y1));
}

double contourArea(KImportPart *part)
{
    if (part->ExtContours.isEmpty())
        part->updateExtContours();
    return part->ExtContours.isEmpty() ? 0.0 : part->ExtContours.first()->getContourArea();
}

class TstKDxf : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void plateGivesPartWithHole_data();
    void plateGivesPartWithHole();
    void bulgesBecomeArcPieces();
    void arcPieces_data();
    void arcPieces();
    void mirroredEntitiesLandMirrored();
    void blocksPlacedAtTheEnd();
    void unitsNotConverted();
    void walkerCases_data();
    void walkerCases();
    void headerKeptBetweenFiles();
    void emptyBlockStillMade();
    void badFilesGiveNothing_data();
    void badFilesGiveNothing();
    void binaryCutInsideDouble();
    void progressIdleAfterWalk();
    void walkOnWorkerThread();
    void minsertAndSixDecimalEllipse();
    void codePageLayerNames_data();
    void codePageLayerNames();
    void stringCodec_data();
    void stringCodec();

private:
    // Writes the text into a file of the temporary folder and returns its path.
    QString writeFile(const QByteArray &bytes, const QString &name = QStringLiteral("d.dxf"));

    FakeCoreBase m_core;
    std::unique_ptr<ScopedCoreObject> m_scope;
    std::unique_ptr<QTemporaryDir> m_dir;
    KDxf m_walker;
};

void TstKDxf::init()
{
    m_core.camMergeTolerance = 0.005;
    m_core.camDxfTools = 0;
    m_scope.reset(new ScopedCoreObject(&m_core));
    m_dir.reset(new QTemporaryDir);
    QVERIFY(m_dir->isValid());
    clearImportLayers();
}

void TstKDxf::cleanup()
{
    if (m_walker.generator())
        m_walker.generator()->resetDXF();
    clearImportLayers();
    m_dir.reset();
    m_scope.reset();
}

QString TstKDxf::writeFile(const QByteArray &bytes, const QString &name)
{
    const QString path = m_dir->filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

void TstKDxf::plateGivesPartWithHole_data()
{
    QTest::addColumn<QString>("file");
    QTest::newRow("text") << "plate.dxf";
    QTest::newRow("binary") << "plate.dxfb";
}

// A rectangle with a circle inside: one clockwise outline of area -5000 with one
// counter-clockwise hole of area pi * 100, the same from either form of the file.
void TstKDxf::plateGivesPartWithHole()
{
    QFETCH(QString, file);
    QVERIFY2(m_walker.openDxf(fixture(qPrintable(file))), qPrintable(m_walker.lastError()));
    QVERIFY(m_walker.lastError().isEmpty());
    QCOMPARE(cdrLayers(), QStringList{QStringLiteral("0")});
    QStringList names{QStringLiteral("0")};
    OwnedList list(createPartList(&names, 0.001, false));
    QVERIFY(list.list);
    QCOMPARE(list.list->size(), 1);
    KImportPart *plate = list.list->first();
    QCOMPARE(plate->external_count, 0);
    QCOMPARE(plate->clockwise, 1);
    QVERIFY2(near(plate->x3pmin.x(), 0) && near(plate->x3pmin.y(), 0) &&
                 near(plate->x3pmax.x(), 100) && near(plate->x3pmax.y(), 50),
             qPrintable(QString::asprintf("(%g, %g)-(%g, %g)", plate->x3pmin.x(), plate->x3pmin.y(),
                                          plate->x3pmax.x(), plate->x3pmax.y())));
    QVERIFY2(near(contourArea(plate), -5000, 1e-6),
             qPrintable(QString::number(contourArea(plate))));
    QVERIFY(plate->children);
    QCOMPARE(plate->children->size(), 1);
    KImportPart *hole = plate->children->first();
    QCOMPARE(hole->external_count, 1);
    QCOMPARE(hole->clockwise, -1);
    QVERIFY(near(hole->x3pmin.x(), 40) && near(hole->x3pmin.y(), 15) &&
            near(hole->x3pmax.x(), 60) && near(hole->x3pmax.y(), 35));
    QVERIFY2(near(contourArea(hole), 314.159, 1e-3),
             qPrintable(QString::number(contourArea(hole))));
}

// Bulges 0, 1, 0 and -tan(22.5 degrees): a line, a half circle in three pieces of 60 degrees,
// a line and one clockwise quarter arc, whose sweep lies just below 90 degrees.
void TstKDxf::bulgesBecomeArcPieces()
{
    QVERIFY2(m_walker.openDxf(fixture("bulges.dxf")), qPrintable(m_walker.lastError()));
    const QVector<KImport2D *> s = segmentsOf(QStringLiteral("0"));
    QCOMPARE(s.size(), 6);
    QCOMPARE(int(s[0]->action), int(KImport2D::Line));
    QVERIFY(at(s[0]->start, 0, 0) && at(s[0]->end, 10, 0));
    const double h = 5 * std::sqrt(3.0) / 2; // 5 sin 60
    const double through[4][2] = {{10, 0}, {10 + h, 2.5}, {10 + h, 7.5}, {10, 10}};
    for (int i = 0; i < 3; ++i) {
        const KImport2D *arc = s[1 + i];
        QVERIFY2(arc->action == KImport2D::ArcCounterClockwise && at(arc->center, 10, 5) &&
                     at(arc->start, through[i][0], through[i][1], 1e-5) &&
                     at(arc->end, through[i + 1][0], through[i + 1][1], 1e-5),
                 qPrintable(describe(arc)));
    }
    QCOMPARE(int(s[4]->action), int(KImport2D::Line));
    QVERIFY(at(s[4]->start, 10, 10) && at(s[4]->end, 0, 10));
    const KImport2D *quarter = s[5];
    QVERIFY2(quarter->action == KImport2D::ArcClockwise && at(quarter->center, -5, 5, 1e-5) &&
                 at(quarter->start, 0, 10) && at(quarter->end, 0, 0) &&
                 near(quarter->rx, 7.0711, 1e-4),
             qPrintable(describe(quarter)));
}

void TstKDxf::arcPieces_data()
{
    QTest::addColumn<QString>("layer");
    QTest::addColumn<int>("pieces");
    QTest::addColumn<double>("startDegrees");
    QTest::addColumn<double>("pieceDegrees");
    QTest::newRow("30 to 290") << "A" << 3 << 30.0 << 260.0 / 3;
    QTest::newRow("30 to 310") << "B" << 4 << 30.0 << 70.0;
    QTest::newRow("equal angles") << "C" << 5 << 45.0 << 72.0;
}

// An ARC about (0, 0) of radius 20 in equal pieces of at most 90 degrees; equal angles are a
// full turn.
void TstKDxf::arcPieces()
{
    QFETCH(QString, layer);
    QFETCH(int, pieces);
    QFETCH(double, startDegrees);
    QFETCH(double, pieceDegrees);
    QVERIFY2(m_walker.openDxf(fixture("arcs.dxf")), qPrintable(m_walker.lastError()));
    const QVector<KImport2D *> s = segmentsOf(layer);
    QCOMPARE(s.size(), pieces);
    for (int i = 0; i < pieces; ++i) {
        const double a0 = (startDegrees + i * pieceDegrees) * M_PI / 180;
        const double a1 = (startDegrees + (i + 1) * pieceDegrees) * M_PI / 180;
        QVERIFY2(s[i]->action == KImport2D::ArcCounterClockwise && at(s[i]->center, 0, 0) &&
                     at(s[i]->start, 20 * std::cos(a0), 20 * std::sin(a0), 1e-6) &&
                     at(s[i]->end, 20 * std::cos(a1), 20 * std::sin(a1), 1e-6),
                 qPrintable(QString::number(i) + QLatin1Char(' ') + describe(s[i])));
    }
}

// Every entity with the extrusion (0, 0, -1) lands where the drawing shows it, mirrored in x
// once: not in its object coordinates, and not twice.
void TstKDxf::mirroredEntitiesLandMirrored()
{
    QVERIFY2(m_walker.openDxf(fixture("mirrored.dxf")), qPrintable(m_walker.lastError()));

    const QVector<KImport2D *> arc = segmentsOf(QStringLiteral("ARC"));
    QCOMPARE(arc.size(), 1);
    QVERIFY2(arc[0]->action == KImport2D::ArcCounterClockwise && at(arc[0]->center, -5, 5) &&
                 at(arc[0]->start, -5, 10) && at(arc[0]->end, -10, 5),
             qPrintable(describe(arc[0])));

    const QVector<KImport2D *> circle = segmentsOf(QStringLiteral("CIRCLE"));
    QCOMPARE(circle.size(), 4);
    for (const KImport2D *s : circle)
        QVERIFY2(at(s->center, -5, 5), qPrintable(describe(s)));
    QVERIFY(at(circle[0]->start, -5, 0));

    const QVector<KImport2D *> polyline = segmentsOf(QStringLiteral("LWPOLYLINE"));
    QCOMPARE(polyline.size(), 6); // line, the half circle in 3 pieces, line, line
    QVERIFY2(at(polyline[0]->start, 0, 0) && at(polyline[0]->end, -10, 0),
             qPrintable(describe(polyline[0])));
    bool passes = false;
    for (const KImport2D *s : polyline) {
        if (s->action == KImport2D::Line)
            continue;
        QVERIFY2(at(s->center, -10, 5) && near(s->rx, 5), qPrintable(describe(s)));
        QVERIFY2(s->start.x <= -10 + 1e-9 && s->end.x <= -10 + 1e-9, qPrintable(describe(s)));
        passes = passes || s->isPointOnArc(-15, 5);
    }
    QVERIFY(passes);
    // The piece ends of the half circle reach x = -10 - 5 sin 60.
    const QRectF box = extentOf(polyline);
    QVERIFY(near(box.left(), -10 - 5 * std::sqrt(3.0) / 2) && near(box.right(), 0) &&
            near(box.top(), 0) && near(box.bottom(), 10));

    const QVector<KImport2D *> ellipse = segmentsOf(QStringLiteral("ELLIPSE"));
    QVERIFY(ellipse.size() >= 2);
    // Every vertex on the ellipse x^2/100 + y^2/25 = 1 and below the X axis, the lowest at
    // (0, -5) within what the polyline's spacing leaves.
    double lowest = 0, lowestX = 0;
    for (const KImport2D *s : ellipse) {
        QVERIFY2(s->start.y <= 1e-9 && s->end.y <= 1e-9, qPrintable(describe(s)));
        QVERIFY2(near(s->end.x * s->end.x / 100 + s->end.y * s->end.y / 25, 1, 1e-9),
                 qPrintable(describe(s)));
        if (s->end.y < lowest) {
            lowest = s->end.y;
            lowestX = s->end.x;
        }
    }
    QVERIFY2(near(lowest, -5, 0.01) && near(lowestX, 0, 0.5),
             qPrintable(QString::asprintf("(%g, %g)", lowestX, lowest)));
}

// INSERTs before their BLOCKs are placed at the end; a block placed through a nested one once
// per placement; scale and rotation; a mirroring scale turns the arcs round.
void TstKDxf::blocksPlacedAtTheEnd()
{
    QVERIFY2(m_walker.openDxf(fixture("blocks.dxf")), qPrintable(m_walker.lastError()));

    const QVector<KImportPart *> rect = drawnParts(QStringLiteral("R"));
    QCOMPARE(rect.size(), 1);
    const QRectF box = extentOf(*rect[0]->import_2d);
    QVERIFY2(near(box.left(), 40) && near(box.top(), 0) && near(box.right(), 50) &&
                 near(box.bottom(), 20),
             qPrintable(QString::asprintf("(%g, %g)-(%g, %g)", box.left(), box.top(), box.right(),
                                          box.bottom())));

    const QVector<KImport2D *> arcs = segmentsOf(QStringLiteral("M"));
    QCOMPARE(arcs.size(), 3);
    int mirrored = 0, nested = 0;
    for (const KImport2D *s : arcs) {
        if (at(s->center, 0, 100)) {
            ++mirrored;
            QVERIFY2(s->action == KImport2D::ArcClockwise && at(s->start, -5, 100) &&
                         at(s->end, 0, 105),
                     qPrintable(describe(s)));
        } else {
            QVERIFY2(at(s->center, 200, 0) || at(s->center, 300, 0), qPrintable(describe(s)));
            QVERIFY2(s->action == KImport2D::ArcCounterClockwise, qPrintable(describe(s)));
            ++nested;
        }
    }
    QCOMPARE(mirrored, 1);
    QCOMPARE(nested, 2);
}

// $INSUNITS says inches; the drawing's numbers are taken as they stand.
void TstKDxf::unitsNotConverted()
{
    QVERIFY2(m_walker.openDxf(fixture("units.dxf")), qPrintable(m_walker.lastError()));
    const QVector<KImportPart *> parts = drawnParts(QStringLiteral("0"));
    QCOMPARE(parts.size(), 1);
    QCOMPARE(extentOf(*parts[0]->import_2d), QRectF(QPointF(1, 1), QPointF(5, 3)));
}

void TstKDxf::walkerCases_data()
{
    QTest::addColumn<QByteArray>("text");
    // "layer:segments" for every layer with segments, in layer order.
    QTest::addColumn<QStringList>("layers");
    const QByteArray lineA = "0\nLINE\n8\nA\n10\n0\n20\n0\n11\n10\n21\n0\n";
    const QByteArray lineB = "0\nLINE\n8\nA\n10\n50\n20\n50\n11\n60\n21\n50\n";
    const QByteArray entities = "0\nSECTION\n2\nENTITIES\n";
    const QByteArray end = "0\nENDSEC\n0\nEOF\n";
    QTest::newRow("only EOF") << QByteArray("0\nEOF\n") << QStringList();
    QTest::newRow("entities without a first group 0")
        << QByteArray("0\nSECTION\n2\nENTITIES\n8\nA\n") + lineA + end << QStringList();
    QTest::newRow("first block line without handle")
        << QByteArray("0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n8\n0\n2\nB\n10\n0\n20\n0\n"
                      "0\nLINE\n8\nCUT\n10\n0\n20\n0\n11\n5\n21\n0\n0\nENDBLK\n0\nENDSEC\n") +
               entities + "0\nINSERT\n8\n0\n2\nB\n10\n1\n20\n1\n" + end
        << QStringList{QStringLiteral("CUT:1")};
    QTest::newRow("polyline without vertex")
        << entities + "0\nPOLYLINE\n8\nP\n66\n1\n70\n1\n10\n0\n20\n0\n0\nSEQEND\n8\nP\n" + lineA +
               end
        << QStringList{QStringLiteral("A:1")};
    QTest::newRow("polyline with vertices")
        << entities +
               "0\nPOLYLINE\n8\nP\n66\n1\n70\n0\n10\n0\n20\n0\n"
               "0\nVERTEX\n8\nP\n10\n0\n20\n0\n0\nVERTEX\n8\nP\n10\n4\n20\n0\n"
               "0\nVERTEX\n8\nP\n10\n4\n20\n3\n0\nSEQEND\n8\nP\n" +
               lineB + end
        << QStringList{QStringLiteral("P:2"), QStringLiteral("A:1")};
    QTest::newRow("layer table with group 70")
        << QByteArray("0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLAYER\n70\n1\n"
                      "0\nLAYER\n2\nA\n70\n0\n62\n1\n6\nCONTINUOUS\n0\nENDTAB\n0\nENDSEC\n") +
               entities + lineA + end
        << QStringList{QStringLiteral("A:1")};
    QTest::newRow("dimension between lines")
        << entities + lineA + "0\nDIMENSION\n8\nA\n2\n*D1\n10\n3\n20\n3\n70\n0\n" + lineB + end
        << QStringList{QStringLiteral("A:2")};
    QTest::newRow("text beginning like the binary sentinel")
        << QByteArray("AutoCAD Binary DXF, or so it says\ncomment\n") + entities + lineA + end
        << QStringList{QStringLiteral("A:1")};
    QTest::newRow("sections closed, no EOF") << entities + lineA + "0\nENDSEC\n"
                                             << QStringList{QStringLiteral("A:1")};
    // A number that does not parse or overflows drops its entity; it does not become 0 and
    // move the arc to the origin.
    QTest::newRow("arc centre 1e400")
        << entities + "0\nARC\n8\nR\n10\n1e400\n20\n0\n40\n5\n50\n0\n51\n90\n" + lineA + end
        << QStringList{QStringLiteral("A:1")};
    QTest::newRow("arc radius not a number")
        << entities + "0\nARC\n8\nR\n10\n0\n20\n0\n40\n5,5\n50\n0\n51\n90\n" + lineA + end
        << QStringList{QStringLiteral("A:1")};
    QTest::newRow("line end -1e999")
        << entities + "0\nLINE\n8\nR\n10\n0\n20\n0\n11\n-1e999\n21\n0\n" + lineA + end
        << QStringList{QStringLiteral("A:1")};
    QTest::newRow("CRLF lines") << QByteArray(entities + lineA + end).replace("\n", "\r\n")
                                << QStringList{QStringLiteral("A:1")};
}

void TstKDxf::walkerCases()
{
    QFETCH(QByteArray, text);
    QFETCH(QStringList, layers);
    QVERIFY2(m_walker.openDxf(writeFile(text)), qPrintable(m_walker.lastError()));
    QStringList found;
    for (KImportLayer *layer : ImportLayers) {
        int segments = 0;
        for (KImportPart *part : layer->parts)
            segments += part->import_2d ? part->import_2d->size() : 0;
        if (segments > 0)
            found << layer->name + QLatin1Char(':') + QString::number(segments);
    }
    QCOMPARE(found, layers);
    if (layers.isEmpty() && text == "0\nEOF\n")
        QVERIFY(ImportLayers.isEmpty());
}

// The header store is the walker's: a later file replaces only the variables it sets.
void TstKDxf::headerKeptBetweenFiles()
{
    QVERIFY(m_walker.openDxf(fixture("units.dxf")));
    QVERIFY(m_walker.header.variable(QStringLiteral("$INSUNITS")));
    const QByteArray second = "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1009\n0\nENDSEC\n0\nEOF\n";
    QVERIFY(m_walker.openDxf(writeFile(second)));
    int units = 0;
    QVERIFY(m_walker.header.getInt(QStringLiteral("$INSUNITS"), &units));
    QCOMPARE(units, 1);
    QString version;
    QVERIFY(m_walker.header.getStr(QStringLiteral("$ACADVER"), &version));
    QCOMPARE(version, QStringLiteral("AC1009"));
}

// BLOCK directly followed by ENDBLK still makes the block and closes it: the LINE after it
// lands in the drawing's layers, not in the block.
void TstKDxf::emptyBlockStillMade()
{
    const QByteArray text = "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n8\n0\n2\nEMPTY\n10\n0\n20\n0\n"
                            "0\nENDBLK\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n"
                            "0\nLINE\n8\nA\n10\n0\n20\n0\n11\n10\n21\n0\n0\nENDSEC\n0\nEOF\n";
    QVERIFY2(m_walker.openDxf(writeFile(text)), qPrintable(m_walker.lastError()));
    QCOMPARE(DxfBlocks.size(), 1);
    QCOMPARE(DxfBlocks.first()->name, QStringLiteral("EMPTY"));
    QCOMPARE(CurrentBlock, nullptr);
    QCOMPARE(segmentsOf(QStringLiteral("A")).size(), 1);
}

void TstKDxf::badFilesGiveNothing_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("kind"); // 0 missing, 1 a folder, 2 written
    QTest::addColumn<QString>("says");
    const QByteArray entities = "0\nSECTION\n2\nENTITIES\n";
    QTest::newRow("missing") << QByteArray() << 0 << "cannot be opened";
    QTest::newRow("folder") << QByteArray() << 1 << "cannot be opened";
    QTest::newRow("plain text") << QByteArray("Dear operator,\nthe plate is ready.\nRegards\n") << 2
                                << "is not a drawing";
    QTest::newRow("EOF on a code line")
        << QByteArray("first\nsecond\nEOF\n") << 2 << "is not a drawing";
    QTest::newRow("cut after SECTION")
        << QByteArray("0\nSECTION\n") << 2 << "right after the start of a section";
    QTest::newRow("cut inside an entity")
        << entities + "0\nLINE\n8\nA\n10\n0\n20\n0\n11\n10\n21\n0\n0\nLINE\n8\nA\n10\n"
        << 2 << "ends inside its ENTITIES section";
    QTest::newRow("cut inside the header")
        << QByteArray("0\nSECTION\n2\nHEADER\n9\n$INSUNITS\n70\n4\n") << 2
        << "ends inside its HEADER section";
    QTest::newRow("cut inside a block")
        << QByteArray("0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n8\n0\n2\nB\n0\nLINE\n8\nA\n10\n0\n20\n0\n"
                      "11\n5\n21\n0\n")
        << 2 << "ends inside its BLOCKS section";
}

// A file that cannot be read, is no drawing or is cut gives false with a text naming it, and
// leaves nothing: not its own entities, not the previous file's parts, blocks or INSERTs.
void TstKDxf::badFilesGiveNothing()
{
    QFETCH(QByteArray, text);
    QFETCH(int, kind);
    QFETCH(QString, says);
    QVERIFY(m_walker.openDxf(fixture("blocks.dxf")));
    QVERIFY(!ImportLayers.isEmpty());
    QVERIFY(!DxfBlocks.isEmpty());
    QString path = m_dir->filePath(QStringLiteral("bad.dxf"));
    if (kind == 1)
        QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("bad.dxf")));
    else if (kind == 2)
        path = writeFile(text, QStringLiteral("bad.dxf"));
    QVERIFY(!m_walker.openDxf(path));
    QVERIFY2(m_walker.lastError().contains(says), qPrintable(m_walker.lastError()));
    QVERIFY2(m_walker.lastError().contains(path), qPrintable(m_walker.lastError()));
    QVERIFY(ImportLayers.isEmpty());
    QVERIFY(DxfBlocks.isEmpty());
    QVERIFY(m_walker.generator()->inserts.empty());
    QCOMPARE(CurrentBlock, nullptr);
}

// A binary drawing cut four bytes into the circle's radius.
void TstKDxf::binaryCutInsideDouble()
{
    QByteArray bytes = fixtureBytes("plate.dxfb");
    // Group 40 (the radius), then 10.0 as a little-endian double.
    const QByteArray radius = QByteArray::fromHex("2800") + QByteArray::fromHex("0000000000002440");
    const int at = bytes.indexOf(radius);
    QVERIFY(at > 0);
    bytes.truncate(at + 2 + 4);
    QVERIFY(!m_walker.openDxf(writeFile(bytes)));
    QVERIFY2(m_walker.lastError().contains(QLatin1String("ends inside its ENTITIES section")),
             qPrintable(m_walker.lastError()));
    QVERIFY(ImportLayers.isEmpty());
}

// ImportProgress runs only while a walk does.
void TstKDxf::progressIdleAfterWalk()
{
    ImportProgress.store(-1);
    QVERIFY(m_walker.openDxf(fixture("plate.dxf")));
    QCOMPARE(ImportProgress.load(), -1);
    QVERIFY(!m_walker.openDxf(m_dir->filePath(QStringLiteral("none.dxf"))));
    QCOMPARE(ImportProgress.load(), -1);
}

// A walk on a worker thread while this one watches ImportProgress: it never falls while the
// walk runs, stays within 0 to 1000 per mille, and is -1 again afterwards.
void TstKDxf::walkOnWorkerThread()
{
    QByteArray text = "0\nSECTION\n2\nENTITIES\n";
    for (int i = 0; i < 20000; ++i)
        text += "0\nLINE\n8\nW\n10\n" + QByteArray::number(i) + "\n20\n0\n11\n" +
                QByteArray::number(i + 1) + "\n21\n0\n";
    text += "0\nENDSEC\n0\nEOF\n";
    const QString path = writeFile(text);
    ImportProgress.store(-1);
    std::atomic<bool> done{false};
    bool read = false;
    std::thread worker([&] {
        read = m_walker.openDxf(path);
        done.store(true);
    });
    int last = -1;
    bool fell = false, outside = false;
    while (!done.load()) {
        const int now = ImportProgress.load();
        if (now == -1)
            continue; // not started yet, or just ended
        outside = outside || now < 0 || now > 1000;
        fell = fell || now < last;
        last = now;
    }
    worker.join();
    QVERIFY(read);
    QVERIFY(!fell);
    QVERIFY(!outside);
    QCOMPARE(ImportProgress.load(), -1);
    QCOMPARE(segmentsOf(QStringLiteral("W")).size(), 20000);
}

} // namespace walktest

using walktest::TstKDxf;
// A drawing as a drafting program writes it: a full ellipse of half axes 40 and 20 about
// (60, 40) whose end parameter has six decimals ("6.283185", 6.5e-7 short of a turn), and an
// array of block TAB (a 20 x 10 rectangle) in 3 columns and 2 rows at spacings 30 and 20 from
// (130, 10). All seven parts come out closed: the ellipse and six rectangles at x 130, 160,
// 190 and y 10, 30.
void TstKDxf::minsertAndSixDecimalEllipse()
{
    QVERIFY2(m_walker.openDxf(fixture("minsert-ellipse.dxf")), qPrintable(m_walker.lastError()));
    QStringList names = cdrLayers();
    OwnedList list(createPartList(&names, 0.0001, true));
    QVERIFY(list.list);
    QCOMPARE(list.list->size(), 7);
    int ellipses = 0;
    QVector<QPointF> corners;
    for (KImportPart *part : *list.list) {
        QVERIFY(part->closed);
        const double w = part->x3pmax.x() - part->x3pmin.x();
        const double h = part->x3pmax.y() - part->x3pmin.y();
        if (near(w, 80, 1e-3)) {
            ++ellipses;
            QVERIFY2(near(h, 40, 1e-3) && near(part->x3pmin.x(), 20, 1e-3) &&
                         near(part->x3pmin.y(), 20, 1e-3),
                     qPrintable(QString::asprintf("%g x %g", w, h)));
            continue;
        }
        QVERIFY2(near(w, 20) && near(h, 10), qPrintable(QString::asprintf("%g x %g", w, h)));
        corners.append(part->x3pmin);
    }
    QCOMPARE(ellipses, 1);
    QCOMPARE(corners.size(), 6);
    for (int k = 0; k < 6; ++k) {
        const QPointF c(130 + 30 * (k % 3), 10 + 20 * (k / 3));
        QVERIFY2(std::any_of(corners.begin(), corners.end(),
                             [c](QPointF p) { return near(p.x(), c.x()) && near(p.y(), c.y()); }),
                 qPrintable(QString::asprintf("no rectangle at (%g, %g)", c.x(), c.y())));
    }
}

void TstKDxf::codePageLayerNames_data()
{
    QTest::addColumn<QByteArray>("version");
    QTest::addColumn<QStringList>("layers");
    const QStringList named{QStringLiteral("Schnitt_\u00c4"), QStringLiteral("Schnitt_\u00d6"),
                            QStringLiteral("Gravur_\u20ac")};
    QTest::newRow("AC1015, ANSI_1252") << QByteArray("AC1015") << named;
    // The same bytes in a file of AC1021 or later are UTF-8: not valid there, they become
    // replacement characters and the two cut layers one.
    QTest::newRow("AC1021 stays UTF-8")
        << QByteArray("AC1021")
        << QStringList{QStringLiteral("Schnitt_\ufffd"), QStringLiteral("Gravur_\ufffd")};
}

// Layer names of a drawing before AC1021 written in its code page ($DWGCODEPAGE ANSI_1252:
// "Schnitt_\xc4", "Schnitt_\xd6", "Gravur_\x80") keep their letters, so the parts stay on
// their three layers.
void TstKDxf::codePageLayerNames()
{
    QFETCH(QByteArray, version);
    QFETCH(QStringList, layers);
    QByteArray bytes = fixtureBytes("latin1-layers.dxf");
    bytes.replace("AC1015", version);
    QVERIFY2(m_walker.openDxf(writeFile(bytes)), qPrintable(m_walker.lastError()));
    QStringList withParts;
    for (KImportLayer *layer : ImportLayers)
        if (!drawnParts(layer->name).isEmpty() && !withParts.contains(layer->name))
            withParts << layer->name;
    QCOMPARE(withParts, layers);
}

void TstKDxf::stringCodec_data()
{
    QTest::addColumn<QString>("version");
    QTest::addColumn<QString>("page");
    QTest::addColumn<QByteArray>("codec");
    QTest::newRow("2000, ANSI_1252")
        << QStringLiteral("AC1015") << QStringLiteral("ANSI_1252") << QByteArray("windows-1252");
    QTest::newRow("R12, ANSI_1250")
        << QStringLiteral("AC1009") << QStringLiteral("ANSI_1250") << QByteArray("windows-1250");
    QTest::newRow("2004, ansi_1251")
        << QStringLiteral("AC1018") << QStringLiteral("ansi_1251") << QByteArray("windows-1251");
    QTest::newRow("2000, no page")
        << QStringLiteral("AC1015") << QStringLiteral("") << QByteArray("ISO-8859-1");
    QTest::newRow("2000, DOS page")
        << QStringLiteral("AC1015") << QStringLiteral("DOS850") << QByteArray("ISO-8859-1");
    QTest::newRow("2000, unknown ANSI page")
        << QStringLiteral("AC1015") << QStringLiteral("ANSI_99999") << QByteArray("ISO-8859-1");
    QTest::newRow("2007") << QStringLiteral("AC1021") << QStringLiteral("ANSI_1252")
                          << QByteArray();
    QTest::newRow("2018") << QStringLiteral("AC1032") << QStringLiteral("ANSI_1252")
                          << QByteArray();
    QTest::newRow("no format") << QStringLiteral("") << QStringLiteral("ANSI_1252") << QByteArray();
}

void TstKDxf::stringCodec()
{
    QFETCH(QString, version);
    QFETCH(QString, page);
    QFETCH(QByteArray, codec);
    QTextCodec *chosen = KDxf::stringCodec(version, page);
    if (codec.isEmpty())
        QVERIFY(!chosen);
    else
        QVERIFY2(chosen && chosen == QTextCodec::codecForName(codec),
                 chosen ? chosen->name().constData() : "none");
}

ZEL_TEST(TstKDxf)
#include "tst_kdxf.moc"
