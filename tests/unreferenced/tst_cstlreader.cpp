#include "tracepoints.h"

#include <nc/kimport2d.h>
#include <support/fakecorebase.h>
#include <support/logcapture.h>
#include <support/testfiles.h>
#include <support/zeltestregistry.h>
#include <unreferenced/cprgline.h>
#include <unreferenced/cstlreader.h>

#include <QDir>
#include <QTemporaryDir>
#include <QTextCodec>
#include <QtEndian>
#include <QtTest>

#include <cmath>
#include <cstring>
#include <memory>

// The STL reader and mesh slicer: both file forms read into the same facets, the failures of
// reading, the raster path over a cube worked out by hand, and the steps of one pass (clipping
// at the floor, hidden parts, ordering and joining, the pass ends) on segments of the test's own.
class TstCSTLReader : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void asciiAndBinaryGiveTheSameCentredCube();
    void cubePathPassByPass();
    void unreadableFiles_data();
    void unreadableFiles();
    void binaryHeaderSayingSolidIsReadAsAscii();
    void characterEncoding_data();
    void characterEncoding();
    void asciiLines_data();
    void asciiLines();
    void fourthVertexIsIgnored();
    void binaryRecords_data();
    void binaryRecords();
    void rotation_data();
    void rotation();
    void pathsOfMeshesWithoutPasses_data();
    void pathsOfMeshesWithoutPasses();
    void clippingAtTheFloor_data();
    void clippingAtTheFloor();
    void hiddenParts_data();
    void hiddenParts();
    void envelopeRemovesWhatLiesUnder();
    void orderingAndJoining_data();
    void orderingAndJoining();
    void orderingTakesSegmentsFarAway();
    void passEnds();
    void shortLinesDeleted();

private:
    // The core object of a 3-axis machine (axes configuration 0): the rotation turns nothing.
    FakeCoreBase m_core;
    std::unique_ptr<ScopedCoreObject> m_coreScope;
};

namespace
{

// The recording core with the profile's character encoding as a test sets it.
class StlEncodingCore : public FakeCoreBase
{
public:
    QString characterEncoding() const override { return encoding; }
    QString encoding = QStringLiteral("utf8");
};

// Twelve values: the normal, then three vertices.
using StlFacets = QVector<T_STLfaset>;

// The unit cube with its lowest corner at `corner`: two triangles a face, normals outwards,
// vertices counter-clockwise seen from outside.
StlFacets stlUnitCube(const X3Point &corner)
{
    const double faces[12][12] = {
        {0, 0, -1, 0, 0, 0, 1, 1, 0, 1, 0, 0}, {0, 0, -1, 0, 0, 0, 0, 1, 0, 1, 1, 0},
        {0, 0, 1, 0, 0, 1, 1, 0, 1, 1, 1, 1},  {0, 0, 1, 0, 0, 1, 1, 1, 1, 0, 1, 1},
        {0, -1, 0, 0, 0, 0, 1, 0, 0, 1, 0, 1}, {0, -1, 0, 0, 0, 0, 1, 0, 1, 0, 0, 1},
        {0, 1, 0, 0, 1, 0, 1, 1, 1, 1, 1, 0},  {0, 1, 0, 0, 1, 0, 0, 1, 1, 1, 1, 1},
        {-1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1, 1}, {-1, 0, 0, 0, 0, 0, 0, 1, 1, 0, 1, 0},
        {1, 0, 0, 1, 0, 0, 1, 1, 0, 1, 1, 1},  {1, 0, 0, 1, 0, 0, 1, 1, 1, 1, 0, 1}};
    StlFacets cube;
    for (const auto &face : faces) {
        T_STLfaset f;
        for (int k = 0; k < 3; ++k)
            f.normal[k] = face[k];
        for (int v = 0; v < 3; ++v) {
            f.vertex[3 * v] = face[3 + 3 * v] + corner.x;
            f.vertex[3 * v + 1] = face[4 + 3 * v] + corner.y;
            f.vertex[3 * v + 2] = face[5 + 3 * v] + corner.z;
        }
        cube.append(f);
    }
    return cube;
}

QByteArray stlAsciiText(const StlFacets &facets, const QByteArray &firstLine = "solid cube")
{
    QByteArray text = firstLine + '\n';
    for (const T_STLfaset &f : facets) {
        text += QByteArray("  facet normal ") + QByteArray::number(f.normal[0]) + ' ' +
                QByteArray::number(f.normal[1]) + ' ' + QByteArray::number(f.normal[2]) +
                "\n    outer loop\n";
        for (int v = 0; v < 3; ++v)
            text += QByteArray("      vertex ") + QByteArray::number(f.vertex[3 * v], 'g', 10) +
                    ' ' + QByteArray::number(f.vertex[3 * v + 1], 'g', 10) + ' ' +
                    QByteArray::number(f.vertex[3 * v + 2], 'g', 10) + '\n';
        text += "    endloop\n  endfacet\n";
    }
    return text + "endsolid cube\n";
}

void stlAppendFloat(QByteArray &bytes, float value)
{
    quint32 bits;
    std::memcpy(&bits, &value, sizeof bits);
    char le[4];
    qToLittleEndian(bits, le);
    bytes.append(le, 4);
}

// The binary form: an 80-byte header, the count (the facets' own unless given), 50 bytes a
// facet.
QByteArray stlBinaryBytes(const StlFacets &facets, const QByteArray &header = "binary cube",
                          qint64 count = -1)
{
    QByteArray bytes = header.leftJustified(80, '\0', true);
    char le[4];
    qToLittleEndian(qint32(count < 0 ? facets.size() : count), le);
    bytes.append(le, 4);
    for (const T_STLfaset &f : facets) {
        for (double n : f.normal)
            stlAppendFloat(bytes, float(n));
        for (double v : f.vertex)
            stlAppendFloat(bytes, float(v));
        bytes.append("\x07\x00", 2);
    }
    return bytes;
}

bool stlSameFacets(const QList<T_STLfaset> &read, const StlFacets &expected)
{
    if (read.size() != expected.size())
        return false;
    for (int i = 0; i < read.size(); ++i) {
        if (std::memcmp(read[i].normal, expected[i].normal, sizeof read[i].normal) != 0 ||
            std::memcmp(read[i].vertex, expected[i].vertex, sizeof read[i].vertex) != 0)
            return false;
    }
    return true;
}

// The reader's trace list as start and end points.
TraceMoves stlTraceOf(const CSTLReader &reader)
{
    TraceMoves moves;
    for (const CPrgLine *line : reader.traceList)
        moves.append({1, line->start, line->end});
    return moves;
}

void stlCompareTrace(const CSTLReader &reader, const TraceMoves &expected)
{
    const TraceMoves actual = stlTraceOf(reader);
    QCOMPARE(actual.size(), expected.size());
    for (int i = 0; i < actual.size(); ++i) {
        QVERIFY2(traceNear(actual[i].from, expected[i].from) &&
                     traceNear(actual[i].to, expected[i].to),
                 qPrintable(QStringLiteral("segment %1: %2 to %3")
                                .arg(i)
                                .arg(tracePointText(actual[i].from))
                                .arg(tracePointText(actual[i].to))));
    }
}

// A chain of straight moves through the points.
TraceMoves stlStraightChain(const QVector<X3Point> &points)
{
    TraceMoves moves;
    for (int i = 1; i < points.size(); ++i)
        moves.append({1, points[i - 1], points[i]});
    return moves;
}

} // namespace

Q_DECLARE_METATYPE(StlFacets)

void TstCSTLReader::init()
{
    m_core.axesConfig = 0;
    m_coreScope = std::make_unique<ScopedCoreObject>(&m_core);
    CPrgItem::Current = X3Point();
}

void TstCSTLReader::cleanup()
{
    m_coreScope.reset();
}

void TstCSTLReader::asciiAndBinaryGiveTheSameCentredCube()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const StlFacets cube = stlUnitCube(X3Point(20, 30, 5));
    const QString asciiName = dir.filePath(QStringLiteral("cube-ascii.stl"));
    const QString binaryName = dir.filePath(QStringLiteral("cube-binary.stl"));
    QVERIFY(writeTestFile(asciiName, stlAsciiText(cube)));
    QVERIFY(writeTestFile(binaryName, stlBinaryBytes(cube)));

    // The box's centre (20.5, 30.5, 5.5) comes off every vertex.
    const StlFacets centred = stlUnitCube(X3Point(-0.5, -0.5, -0.5));
    for (const QString &name : {asciiName, binaryName}) {
        CSTLReader reader;
        QVERIFY2(reader.STLRead(name), qPrintable(name));
        QVERIFY2(stlSameFacets(reader.facets, centred), qPrintable(name));
        QVERIFY(traceNear(reader.boxMin, X3Point(-0.5, -0.5, -0.5), 0));
        QVERIFY(traceNear(reader.boxMax, X3Point(0.5, 0.5, 0.5), 0));
        QCOMPARE(reader.floorHeight, 0.0);
        QVERIFY(!reader.file);
        QVERIFY(!reader.stream);
    }
}

void TstCSTLReader::cubePathPassByPass()
{
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("cube.stl"));
    QVERIFY(writeTestFile(name, stlBinaryBytes(stlUnitCube(X3Point(20, 30, 5)))));
    CSTLReader reader;
    const QVector<KImport2D *> *path = reader.STLRead(name);
    QVERIFY(path);

    // Five passes across X at -0.5, -0.3, -0.1, 0.1 and 0.3 (none at 0.5), the floor at 0.
    // The first finds no section: one straight move along Y at the floor. The others climb the
    // wall they start at, cross the top at 0.5 (split where the top's two triangles meet) and
    // come down the far wall; odd passes run towards -Y. The walls at -Y and +Y are split by
    // their diagonals too, which rise from Z = -0.5 at X = -0.5: past X = 0 the split lies
    // above the floor (at 0.1 and 0.3) and the wall at +Y comes in two moves. Step-over moves
    // at the floor link the passes, and every move is a straight one from the first pass's
    // start on.
    const QVector<X3Point> points = {// pass 0
                                     {-0.5, -0.5, 0},
                                     {-0.5, 0.5, 0},
                                     {-0.3, 0.5, 0},
                                     // pass 1: up the wall at +Y, along the top to -Y
                                     {-0.3, 0.5, 0.5},
                                     {-0.3, -0.3, 0.5},
                                     {-0.3, -0.5, 0.5},
                                     {-0.3, -0.5, 0},
                                     {-0.1, -0.5, 0},
                                     // pass 2
                                     {-0.1, -0.5, 0.5},
                                     {-0.1, -0.1, 0.5},
                                     {-0.1, 0.5, 0.5},
                                     {-0.1, 0.5, 0},
                                     {0.1, 0.5, 0},
                                     // pass 3
                                     {0.1, 0.5, 0.1},
                                     {0.1, 0.5, 0.5},
                                     {0.1, 0.1, 0.5},
                                     {0.1, -0.5, 0.5},
                                     {0.1, -0.5, 0},
                                     {0.3, -0.5, 0},
                                     // pass 4, the last: no step-over
                                     {0.3, -0.5, 0.5},
                                     {0.3, 0.3, 0.5},
                                     {0.3, 0.5, 0.5},
                                     {0.3, 0.5, 0.3},
                                     {0.3, 0.5, 0}};
    compareTraceMoves(*path, stlStraightChain(points));
    QVERIFY(traceNear(CPrgItem::Current, X3Point(0.3, 0.5, 0)));

    // A second path over the same facets replaces the first in the same list.
    QCOMPARE(reader.GetTrace(0.2, 0.5, 0, 0, 0), path);
    compareTraceMoves(*path, stlStraightChain(points));
}

void TstCSTLReader::unreadableFiles_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("logged");

    QTest::newRow("empty name") << QString() << false;
    QTest::newRow("missing file") << QStringLiteral("missing.stl") << true;
    QTest::newRow("a folder in its place") << QStringLiteral("folder.stl") << true;
    QTest::newRow("empty file") << QStringLiteral("empty.stl") << false;
}

void TstCSTLReader::unreadableFiles()
{
    QFETCH(QString, name);
    QFETCH(bool, logged);

    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder.stl")));
    QVERIFY(writeTestFile(dir.filePath(QStringLiteral("empty.stl")), QByteArray()));
    const QString path = name.isEmpty() ? name : dir.filePath(name);

    LogCapture log;
    CSTLReader reader;
    QVERIFY(!reader.STLRead(path));
    QVERIFY(!reader.file);
    QVERIFY(!reader.stream);
    QVERIFY(reader.facets.isEmpty());
    const bool noFile = log.contains(QStringLiteral("no file")) && log.contains(path);
    QCOMPARE(noFile, logged);
}

void TstCSTLReader::binaryHeaderSayingSolidIsReadAsAscii()
{
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("solid-header.stl"));
    QVERIFY(writeTestFile(name, stlBinaryBytes(stlUnitCube(X3Point(0, 0, 0)), "solid cube")));
    CSTLReader reader;
    const QVector<KImport2D *> *path = reader.STLRead(name);
    // Its lines hold no facet: an empty mesh, an empty path.
    QVERIFY(path);
    QVERIFY(reader.facets.isEmpty());
    QVERIFY(path->isEmpty());
}

void TstCSTLReader::characterEncoding_data()
{
    QTest::addColumn<QString>("encoding");
    QTest::addColumn<bool>("readsTheCube");

    QTest::newRow("the file's encoding") << QStringLiteral("IBM037") << true;
    QTest::newRow("utf8 keeps the default") << QStringLiteral("utf8") << false;
    QTest::newRow("empty keeps the default") << QString() << false;
    QTest::newRow("an unknown codec keeps the default") << QStringLiteral("no-such-codec") << false;
}

void TstCSTLReader::characterEncoding()
{
    QFETCH(QString, encoding);
    QFETCH(bool, readsTheCube);

    StlEncodingCore core;
    ScopedCoreObject scope(&core);
    core.encoding = encoding;
    const StlFacets cube = stlUnitCube(X3Point(2, 3, 4));
    const QString text = QString::fromLatin1(stlAsciiText(cube));
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("cube-ebcdic.stl"));
    // EBCDIC: the default decoding cannot take even the first word of it.
    QTextCodec *fileCodec = QTextCodec::codecForName("IBM037");
    QVERIFY(fileCodec);
    QVERIFY(writeTestFile(name, fileCodec->fromUnicode(text)));

    CSTLReader reader;
    QVERIFY(reader.STLRead(name));
    QCOMPARE(stlSameFacets(reader.facets, stlUnitCube(X3Point(-0.5, -0.5, -0.5))), readsTheCube);
}

void TstCSTLReader::asciiLines_data()
{
    QTest::addColumn<QByteArray>("facetLines");
    QTest::addColumn<QVector<double>>("expected");

    QTest::newRow("a whole facet")
        << QByteArray("facet normal 0 0 1\nouter loop\nvertex 10.5 -2 3\nvertex 12 -2 3\n"
                      "vertex 12 4.25 3\nendloop\nendfacet\n")
        << QVector<double>{0, 0, 1, 10.5, -2, 3, 12, -2, 3, 12, 4.25, 3};
    QTest::newRow("runs of blanks and tabs")
        << QByteArray("   facet \t normal  0 1 0\n vertex\t1  2   3\nvertex 4 5 6\nvertex 7 8 9\n"
                      "   endfacet   \n")
        << QVector<double>{0, 1, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    QTest::newRow("missing numbers read as 0")
        << QByteArray("facet normal 1\nvertex 1 2\nvertex 4\nvertex\nendfacet\n")
        << QVector<double>{1, 0, 0, 1, 2, 0, 4, 0, 0, 0, 0, 0};
    QTest::newRow("words that are no finite number read as 0")
        << QByteArray("facet normal x nan 1\nvertex 1 abc 3\nvertex inf 5 6\nvertex 7 8 1e999\n"
                      "endfacet\n")
        << QVector<double>{0, 0, 1, 1, 0, 3, 0, 5, 6, 7, 8, 0};
    QTest::newRow("the second word of facet is not examined")
        << QByteArray("facet 99 0 0 -1\nvertex 1 1 1\nvertex 2 2 2\nvertex 3 3 3\nendfacet\n")
        << QVector<double>{0, 0, -1, 1, 1, 1, 2, 2, 2, 3, 3, 3};
    // Case matters, and "vertex" must be the first word.
    QTest::newRow("other words are ignored")
        << QByteArray("facet normal 0 0 1\nVERTEX 9 9 9\nvertex 1 1 1\nouter vertex 8 8 8\n"
                      "vertex 2 2 2\nvertex 3 3 3\nEndfacet\nendfacet\n")
        << QVector<double>{0, 0, 1, 1, 1, 1, 2, 2, 2, 3, 3, 3};
}

void TstCSTLReader::asciiLines()
{
    QFETCH(QByteArray, facetLines);
    QFETCH(QVector<double>, expected);

    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("lines.stl"));
    QVERIFY(writeTestFile(name, "solid lines\n" + facetLines + "endsolid lines\n"));
    CSTLReader reader;
    QVERIFY(reader.STLRead(name));
    QCOMPARE(reader.facets.size(), 1);
    // The centring moved the vertices by the box's centre; the box holds them all.
    const X3Point centre((reader.boxMin.x + reader.boxMax.x) / 2,
                         (reader.boxMin.y + reader.boxMax.y) / 2,
                         (reader.boxMin.z + reader.boxMax.z) / 2);
    QVERIFY(traceNear(centre, X3Point(0, 0, 0)));
    QVector<double> vertexMin(3, 1e300);
    QVector<double> vertexMax(3, -1e300);
    for (int k = 0; k < 9; ++k) {
        vertexMin[k % 3] = std::min(vertexMin[k % 3], expected[3 + k]);
        vertexMax[k % 3] = std::max(vertexMax[k % 3], expected[3 + k]);
    }
    const T_STLfaset &f = reader.facets.first();
    for (int k = 0; k < 3; ++k)
        QCOMPARE(f.normal[k], expected[k]);
    for (int k = 0; k < 9; ++k)
        QCOMPARE(f.vertex[k], expected[3 + k] - (vertexMin[k % 3] + vertexMax[k % 3]) / 2);
}

void TstCSTLReader::fourthVertexIsIgnored()
{
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("four.stl"));
    // The second facet gives one vertex only: the others stay those of the facet before.
    QVERIFY(writeTestFile(name, "solid four\nfacet normal 0 0 1\nvertex 0 0 0\nvertex 10 0 0\n"
                                "vertex 10 10 0\nvertex 50 50 50\nendfacet\n"
                                "facet normal 0 0 -1\nvertex 0 10 0\nendfacet\nendsolid\n"));
    LogCapture log;
    CSTLReader reader;
    QVERIFY(reader.STLRead(name));
    QVERIFY2(log.contains(QStringLiteral("??? currentvetrex= 3")),
             qPrintable(log.lines().join('\n')));
    QCOMPARE(log.count(QStringLiteral("??? currentvetrex=")), 1);
    QCOMPARE(reader.facets.size(), 2);
    // Box 0 to 10 in X and Y, 0 in Z: the fourth vertex took no part.
    const double first[9] = {-5, -5, 0, 5, -5, 0, 5, 5, 0};
    const double second[9] = {-5, 5, 0, 5, -5, 0, 5, 5, 0};
    QVERIFY(std::memcmp(reader.facets[0].vertex, first, sizeof first) == 0);
    QVERIFY(std::memcmp(reader.facets[1].vertex, second, sizeof second) == 0);
    QCOMPARE(reader.facets[1].normal[2], -1.0);
}

void TstCSTLReader::binaryRecords_data()
{
    QTest::addColumn<qint64>("count");
    QTest::addColumn<int>("records");
    QTest::addColumn<int>("extraBytes");
    QTest::addColumn<int>("facets");
    QTest::addColumn<bool>("error");

    QTest::newRow("count as the records") << qint64(3) << 3 << 0 << 3 << false;
    QTest::newRow("fewer than the records") << qint64(2) << 3 << 0 << 2 << false;
    QTest::newRow("a short last record") << qint64(3) << 2 << 30 << 2 << true;
    QTest::newRow("a count beyond the file") << qint64(0x7fffffff) << 2 << 0 << 2 << true;
    QTest::newRow("count 0") << qint64(0) << 3 << 0 << 0 << false;
    QTest::newRow("a negative count") << qint64(-5) << 3 << 0 << 0 << false;
}

void TstCSTLReader::binaryRecords()
{
    QFETCH(qint64, count);
    QFETCH(int, records);
    QFETCH(int, extraBytes);
    QFETCH(int, facets);
    QFETCH(bool, error);

    const StlFacets cube = stlUnitCube(X3Point(100, -40, 12.5));
    QByteArray bytes = stlBinaryBytes(cube.mid(0, records), "part", count < 0 ? 0 : count);
    if (count < 0)
        qToLittleEndian(qint32(count), bytes.data() + 80);
    bytes += stlBinaryBytes(cube.mid(records, 1)).mid(84, extraBytes);
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("records.stl"));
    QVERIFY(writeTestFile(name, bytes));

    LogCapture log;
    CSTLReader reader;
    QVERIFY(reader.STLRead(name));
    QCOMPARE(reader.facets.size(), facets);
    QCOMPARE(log.contains(QStringLiteral("error read facet")), error);
    // The facets kept are the first ones of the file, moved together.
    if (facets > 0) {
        const double dx = reader.facets[0].vertex[0] - cube[0].vertex[0];
        for (int i = 0; i < facets; ++i)
            QCOMPARE(reader.facets[i].vertex[3] - cube[i].vertex[3], dx);
    }
}

void TstCSTLReader::rotation_data()
{
    QTest::addColumn<int>("config");
    QTest::addColumn<X3Point>("expected");

    // A vertex at (0, 1, 0) and the normal (0, 1, 0) turned by a = pi / 2.
    QTest::newRow("3 axes: nothing turns") << 0 << X3Point(0, 1, 0);
    QTest::newRow("3: Rx(a)") << 3 << X3Point(0, 0, 1);
    QTest::newRow("an unknown configuration") << 12 << X3Point(0, 1, 0);
}

void TstCSTLReader::rotation()
{
    QFETCH(int, config);
    QFETCH(X3Point, expected);

    FakeCoreBase core;
    ScopedCoreObject scope(&core);
    core.axesConfig = config;
    CSTLReader reader;
    T_STLfaset f = {{0, 1, 0}, {0, 1, 0, 0, 1, 0, 0, 1, 0}};
    reader.facets.append(f);
    reader.STLRotate(M_PI / 2, 0.0, 0.0);
    const T_STLfaset &turned = reader.facets.first();
    for (int v = 0; v < 3; ++v)
        QVERIFY2(traceNear(X3Point(turned.vertex[3 * v], turned.vertex[3 * v + 1],
                                   turned.vertex[3 * v + 2]),
                           expected, 1e-12),
                 qPrintable(QString::number(v)));
    QVERIFY(
        traceNear(X3Point(turned.normal[0], turned.normal[1], turned.normal[2]), expected, 1e-12));
}

void TstCSTLReader::pathsOfMeshesWithoutPasses_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("logged");

    QTest::newRow("no facets") << stlBinaryBytes({}) << QString();
    // Flat in X: the box is no step wide.
    T_STLfaset flat = {{1, 0, 0}, {5, 0, 0, 5, 10, 0, 5, 0, 10}};
    QTest::newRow("no width") << stlBinaryBytes({flat}) << QString();
    // 1e30 wide at a step of 0.2: a broken file, whose path would never end.
    T_STLfaset huge = {{0, 0, 1}, {0, 0, 0, 1e30, 0, 0, 0, 1, 1}};
    QTest::newRow("far too wide") << stlBinaryBytes({huge}) << QStringLiteral("too many passes");
}

void TstCSTLReader::pathsOfMeshesWithoutPasses()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, logged);

    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("nopass.stl"));
    QVERIFY(writeTestFile(name, bytes));
    LogCapture log;
    CSTLReader reader;
    const QVector<KImport2D *> *path = reader.STLRead(name);
    QVERIFY(path);
    QVERIFY(path->isEmpty());
    if (!logged.isEmpty())
        QVERIFY2(log.contains(logged), qPrintable(log.lines().join('\n')));
}

void TstCSTLReader::clippingAtTheFloor_data()
{
    QTest::addColumn<X3Point>("from");
    QTest::addColumn<X3Point>("to");
    QTest::addColumn<TraceMoves>("expected");

    // The floor at 1.5; the pass runs along Y at X = 5.
    QTest::newRow("above") << X3Point(5, 0, 3) << X3Point(5, 10, 2)
                           << TraceMoves{{1, X3Point(5, 0, 3), X3Point(5, 10, 2)}};
    QTest::newRow("wholly at the floor")
        << X3Point(5, 0, 1.5) << X3Point(5, 10, 1.5) << TraceMoves{};
    QTest::newRow("below") << X3Point(5, 0, -2) << X3Point(5, 10, 1) << TraceMoves{};
    // From 3 down to 0 over 10: the floor is reached halfway.
    QTest::newRow("going down") << X3Point(5, 0, 3) << X3Point(5, 10, 0)
                                << TraceMoves{{1, X3Point(5, 0, 3), X3Point(5, 5, 1.5)}};
    QTest::newRow("going up") << X3Point(5, 20, 0.5) << X3Point(5, 12, 2.5)
                              << TraceMoves{{1, X3Point(5, 16, 1.5), X3Point(5, 12, 2.5)}};
    QTest::newRow("ending on the floor") << X3Point(5, 0, 4) << X3Point(5, 10, 1.5)
                                         << TraceMoves{{1, X3Point(5, 0, 4), X3Point(5, 10, 1.5)}};
}

void TstCSTLReader::clippingAtTheFloor()
{
    QFETCH(X3Point, from);
    QFETCH(X3Point, to);
    QFETCH(TraceMoves, expected);

    CSTLReader reader;
    reader.floorHeight = 1.5;
    reader.AppendLine(from, to, true);
    reader.CutTrace();
    stlCompareTrace(reader, expected);
}

void TstCSTLReader::hiddenParts_data()
{
    QTest::addColumn<X3Point>("qFrom");
    QTest::addColumn<X3Point>("qTo");
    QTest::addColumn<X3Point>("pFrom");
    QTest::addColumn<X3Point>("pTo");
    QTest::addColumn<int>("deleted");
    QTest::addColumn<TraceMoves>("expected");

    // Q starts first along Y, P later; heights in Z, all at X = 2.
    const X3Point q0(2, 0, 5);
    const X3Point q10(2, 10, 5);
    QTest::newRow("apart") << q0 << q10 << X3Point(2, 10, 2) << X3Point(2, 20, 2) << 0
                           << TraceMoves{{1, q0, q10}, {1, X3Point(2, 10, 2), X3Point(2, 20, 2)}};
    QTest::newRow("under Q") << q0 << q10 << X3Point(2, 2, 3) << X3Point(2, 8, 3) << 1
                             << TraceMoves{{1, q0, q10}};
    // P rises from 4 to 8 over 6..16: at Y = 10 it stands at 4 + 0.4 * 4 = 5.6.
    QTest::newRow("P starts under Q")
        << q0 << q10 << X3Point(2, 6, 4) << X3Point(2, 16, 8) << 0
        << TraceMoves{{1, q0, q10}, {1, X3Point(2, 10, 5.6), X3Point(2, 16, 8)}};
    // P starts above Q's end: Q ends where P begins, at its own height there.
    QTest::newRow("P starts above Q")
        << X3Point(2, 0, 2) << X3Point(2, 10, 3) << X3Point(2, 6, 4) << X3Point(2, 16, 4) << 0
        << TraceMoves{{1, X3Point(2, 0, 2), X3Point(2, 6, 2.6)},
                      {1, X3Point(2, 6, 4), X3Point(2, 16, 4)}};
    // What is left of P, 0.005 along and about 0.00125 up, is too short to keep.
    QTest::newRow("P shortened to nothing")
        << q0 << q10 << X3Point(2, 6, 4) << X3Point(2, 10.005, 5.001) << 1
        << TraceMoves{{1, q0, q10}};
    QTest::newRow("Q shortened to nothing")
        << X3Point(2, 0, 2) << X3Point(2, 10, 2) << X3Point(2, 0.004, 4) << X3Point(2, 20, 4) << 1
        << TraceMoves{{1, X3Point(2, 0.004, 4), X3Point(2, 20, 4)}};
    QTest::newRow("meeting at one height")
        << X3Point(2, 0, 3) << X3Point(2, 10, 5) << X3Point(2, 6, 5) << X3Point(2, 16, 5) << 0
        << TraceMoves{{1, X3Point(2, 0, 3), X3Point(2, 10, 5)},
                      {1, X3Point(2, 6, 5), X3Point(2, 16, 5)}};
    // Starting together: the one below goes, whichever of the pair it is.
    QTest::newRow("same start") << q0 << q10 << X3Point(2, 0, 1) << X3Point(2, 10, 1) << 1
                                << TraceMoves{{1, q0, q10}};
}

void TstCSTLReader::hiddenParts()
{
    QFETCH(X3Point, qFrom);
    QFETCH(X3Point, qTo);
    QFETCH(X3Point, pFrom);
    QFETCH(X3Point, pTo);
    QFETCH(int, deleted);
    QFETCH(TraceMoves, expected);

    // Either order in the list gives the same answer, as Envelope asks it (i before j).
    for (bool pFirst : {false, true}) {
        CSTLReader reader;
        reader.AppendLine(qFrom, qTo, true);
        reader.AppendLine(pFrom, pTo, !pFirst);
        QCOMPARE(reader.Correct(0, 1), deleted);
        TraceMoves inOrder = expected;
        if (pFirst && expected.size() == 2)
            std::swap(inOrder[0], inOrder[1]);
        stlCompareTrace(reader, inOrder);
    }
}

void TstCSTLReader::envelopeRemovesWhatLiesUnder()
{
    CSTLReader reader;
    // A raised piece between two lower ones; one of those partly under the other.
    reader.AppendLine(X3Point(7, 2, 1), X3Point(7, 4, 1), true);
    reader.AppendLine(X3Point(7, 3, 2), X3Point(7, 5, 2), true);
    reader.AppendLine(X3Point(7, 0, 6), X3Point(7, 10, 6), true);
    reader.AppendLine(X3Point(7, 12, 4), X3Point(7, 20, 4), true);
    reader.Envelope();
    stlCompareTrace(reader, TraceMoves{{1, X3Point(7, 0, 6), X3Point(7, 10, 6)},
                                       {1, X3Point(7, 12, 4), X3Point(7, 20, 4)}});
}

void TstCSTLReader::orderingAndJoining_data()
{
    QTest::addColumn<double>("gap");
    QTest::addColumn<TraceMoves>("expected");

    // Two section segments at X = 12 and height 3, the floor at 1.5, the current point at the
    // pass start (12, -20, 1.5); the second given first and reversed.
    const X3Point a1(12, 10, 3);
    const X3Point a2(12, 20, 3);
    QTest::newRow("touching") << 0.0 << TraceMoves{{1, a1, a2}, {1, a2, X3Point(12, 30, 3)}};
    QTest::newRow("within 0.01") << 0.008
                                 << TraceMoves{{1, a1, a2},
                                               {1, X3Point(12, 20.008, 3), X3Point(12, 30, 3)}};
    QTest::newRow("0.5 apart: joined directly")
        << 0.5
        << TraceMoves{{1, a1, a2},
                      {1, a2, X3Point(12, 20.5, 3)},
                      {1, X3Point(12, 20.5, 3), X3Point(12, 30, 3)}};
    QTest::newRow("2 apart: over the floor")
        << 2.0
        << TraceMoves{{1, a1, a2},
                      {1, a2, X3Point(12, 20, 1.5)},
                      {1, X3Point(12, 20, 1.5), X3Point(12, 22, 1.5)},
                      {1, X3Point(12, 22, 1.5), X3Point(12, 22, 3)},
                      {1, X3Point(12, 22, 3), X3Point(12, 30, 3)}};
}

void TstCSTLReader::orderingAndJoining()
{
    QFETCH(double, gap);
    QFETCH(TraceMoves, expected);

    // Without joining the segments are only ordered.
    for (int join : {1, 0}) {
        CSTLReader reader;
        reader.floorHeight = 1.5;
        reader.AppendLine(X3Point(12, 30, 3), X3Point(12, 20 + gap, 3), true);
        reader.AppendLine(X3Point(12, 20, 3), X3Point(12, 10, 3), true);
        CPrgItem::Current = X3Point(12, -20, 1.5);
        reader.SortTrace(join);
        stlCompareTrace(reader, join ? expected : TraceMoves{expected.first(), expected.last()});
        QVERIFY(reader.sortedList.isEmpty());
    }
}

void TstCSTLReader::orderingTakesSegmentsFarAway()
{
    // Farther from the current point than any distance the search starts from: still taken.
    CSTLReader reader;
    reader.AppendLine(X3Point(3e31, 0, 0), X3Point(3e31, 10, 0), true);
    reader.AppendLine(X3Point(2e31, 5, 0), X3Point(2e31, 0, 0), true);
    CPrgItem::Current = X3Point(0, 0, 0);
    reader.SortTrace(0);
    // Both ends of each lie equally far (the few millimetres vanish at that size): the end
    // counts as nearer and each is reversed.
    stlCompareTrace(reader, TraceMoves{{1, X3Point(2e31, 0, 0), X3Point(2e31, 5, 0)},
                                       {1, X3Point(3e31, 10, 0), X3Point(3e31, 0, 0)}});
}

void TstCSTLReader::passEnds()
{
    CSTLReader reader;
    reader.floorHeight = 1.5;
    reader.passStart = X3Point(40, -25, 1.5);
    reader.passEnd = X3Point(40, 25, 1.5);
    reader.AddStartEnd();
    stlCompareTrace(reader, TraceMoves{{1, reader.passStart, reader.passEnd}});

    CSTLReader section;
    section.floorHeight = 1.5;
    section.passStart = X3Point(40, -25, 1.5);
    section.passEnd = X3Point(40, 25, 1.5);
    section.AppendLine(X3Point(40, -10, 4), X3Point(40, 10, 6), true);
    section.AddStartEnd();
    stlCompareTrace(section, TraceMoves{{1, X3Point(40, -25, 1.5), X3Point(40, -10, 1.5)},
                                        {1, X3Point(40, -10, 1.5), X3Point(40, -10, 4)},
                                        {1, X3Point(40, -10, 4), X3Point(40, 10, 6)},
                                        {1, X3Point(40, 10, 6), X3Point(40, 10, 1.5)},
                                        {1, X3Point(40, 10, 1.5), X3Point(40, 25, 1.5)}});

    // A section that begins and ends at the pass points adds no zero-length segment.
    CSTLReader wall;
    wall.floorHeight = 1.5;
    wall.passStart = X3Point(40, -25, 1.5);
    wall.passEnd = X3Point(40, 25, 1.5);
    wall.AppendLine(X3Point(40, -25, 1.5), X3Point(40, 25, 1.5 + 0.2), true);
    wall.AddStartEnd();
    stlCompareTrace(wall, TraceMoves{{1, X3Point(40, -25, 1.5), X3Point(40, 25, 1.7)},
                                     {1, X3Point(40, 25, 1.7), X3Point(40, 25, 1.5)}});
}

void TstCSTLReader::shortLinesDeleted()
{
    CSTLReader reader;
    for (double each : {0.003, 0.004, 0.0}) {
        auto *line = new CPrgLine();
        line->start = X3Point(10, 10, 2);
        line->end = X3Point(10 + each, 10 + each, 2 + each);
        reader.traceList.append(line);
    }
    LogCapture log;
    reader.DeleteShortLines();
    QCOMPARE(log.count(QStringLiteral("delete null")), 2);
    stlCompareTrace(reader, TraceMoves{{1, X3Point(10, 10, 2), X3Point(10.004, 10.004, 2.004)}});
}

ZEL_TEST(TstCSTLReader)
#include "tst_cstlreader.moc"
