/*
 * Checks GLMesh through its public arrays and counters, reading vertices and normals straight from
 * memory without setting up a GL context. The STL cases write their bytes with stlData to a
 * temporary file, and LogCapture shows what the reader reported about it. Several tests fill one
 * mesh twice, because the second filling must release or replace what the first one left. Expected
 * sizes are counted in vertices, three to a triangle and three floats to a vertex.
 */
#include <core/t_stlfaset.h>
#include <support/logcapture.h>
#include <support/zeltestregistry.h>
#include <views/glmesh.h>
#include <views/lathering.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>
#include <cmath>

// Binary STL data: the header, the facet count and the given facets (normal, three
// vertices, attribute), then `tail` more bytes of a facet cut short.
static QByteArray stlData(quint32 count, const QList<QVector<float>> &facets, int tail = 0)
{
    // Layout of the binary format: 80 header bytes, a 32-bit little-endian count, then 50 bytes
    // for each facet, twelve floats and two attribute bytes. The count is written as given, so it
    // may disagree with the facets that follow.
    QByteArray data(80, ' ');
    char word[4];
    qToLittleEndian<quint32>(count, word);
    data.append(word, 4);
    for (const QVector<float> &facet : facets) {
        for (float value : facet) {
            qToLittleEndian<float>(value, word);
            data.append(word, 4);
        }
        data.append(2, '\0');
    }
    data.append(tail, '\x11');
    return data;
}

// A facet in the xy-plane whose stored normal points the wrong way.
static const QVector<float> FlatFacet = {0, 0, -1, 0, 0, 0, 1, 0, 0, 0, 1, 0};
static const QVector<float> OtherFacet = {0, 0, 0, 5, 5, 5, 5, 6, 5, 5, 5, 6};

// Reads drawVertices, which points to the mesh's own array or to a static table; with a count of 0
// the pointer is not touched.
static QVector<float> vertices(const GLMesh &mesh)
{
    QVector<float> out;
    for (quint32 i = 0; i < 3 * mesh.vertexCount; ++i)
        out << mesh.drawVertices[i];
    return out;
}

// The meshes of the program preview: the built-in models, the binary STL reader with short
// and lying files, lathe rings, the static tables and the stroke text.
class TstGLMesh : public QObject
{
    Q_OBJECT

private slots:
    // Registers the zelcnc resources by hand, as resources linked in from a static library are not
    // registered on their own.
    void initTestCase() { Q_INIT_RESOURCE(zelcnc); }

    void builtInModels_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("triangles");
        QTest::newRow("program cursor") << 0 << 32;
        QTest::newRow("tool cursor") << 1 << 16;
        QTest::newRow("45 cursor") << 2 << 16;
        QTest::newRow("axes arrow") << 3 << 48;
        QTest::newRow("zero") << 4 << 104;
        QTest::newRow("lathe tool") << 5 << 14;
        QTest::newRow("zero 3d") << 6 << 228;
        QTest::newRow("drill") << 7 << 1554;
    }
    void builtInModels()
    {
        QFETCH(int, index);
        QFETCH(int, triangles);
        LogCapture log;
        GLMesh mesh;
        QVERIFY(mesh.SetMesh(index));
        QCOMPARE(mesh.meshIndex, index);
        QCOMPARE(int(mesh.vertexCount), 3 * triangles);
        QCOMPARE(mesh.primitive, unsigned(GLMesh::Triangles));
        QVERIFY(mesh.ownedNormals);
        QVERIFY(!log.contains("Bad file"));
        QVERIFY(!log.contains("Error import"));
        // Every normal the reader recomputed is a unit vector (the models have no
        // degenerate facets).
        for (quint32 v = 0; v < mesh.vertexCount; ++v) {
            const float *n = mesh.ownedNormals + 3 * v;
            QVERIFY(std::fabs(std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]) - 1) < 1e-4);
        }

        // The same model again is refused and the arrays stay the ones loaded.
        const float *loaded = mesh.ownedVertices;
        QVERIFY(!mesh.SetMesh(index));
        QCOMPARE(mesh.ownedVertices, loaded);
        QCOMPARE(int(mesh.vertexCount), 3 * triangles);
    }

    void unknownModelIsModelZero_data()
    {
        QTest::addColumn<int>("index");
        QTest::newRow("past the table") << 8;
        QTest::newRow("negative") << -2;
    }
    void unknownModelIsModelZero()
    {
        QFETCH(int, index);
        LogCapture log;
        GLMesh mesh;
        // Model 3 has 48 triangles and model 0 has 32, so the count below proves that the unknown
        // index replaced the mesh rather than leaving it.
        QVERIFY(mesh.SetMesh(3));
        QVERIFY(mesh.SetMesh(index));
        QVERIFY(log.contains("unknown mesh type"));
        QCOMPARE(mesh.meshIndex, 0);
        QCOMPARE(int(mesh.vertexCount), 3 * 32);
    }

    void readerRecomputesNormals()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath("one.stl");
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(stlData(1, {FlatFacet}));
        // Closing flushes the buffered bytes; the reader opens the file by name and could
        // otherwise find it short.
        out.close();

        GLMesh mesh;
        mesh.ReadSTL(file);
        QCOMPARE(int(mesh.vertexCount), 3);
        QCOMPARE(vertices(mesh), QVector<float>({0, 0, 0, 1, 0, 0, 0, 1, 0}));
        // (q - p) x (s - p) = (1, 0, 0) x (0, 1, 0): the stored (0, 0, -1) is ignored.
        for (int v = 0; v < 3; ++v) {
            QCOMPARE(mesh.ownedNormals[3 * v], 0.f);
            QCOMPARE(mesh.ownedNormals[3 * v + 1], 0.f);
            QCOMPARE(mesh.ownedNormals[3 * v + 2], 1.f);
        }
        QCOMPARE(mesh.normal[2], 1.f);
    }

    void badFiles_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QVector<float>>("expected");
        QTest::addColumn<QString>("log");
        const QVector<float> flat = {0, 0, 0, 1, 0, 0, 0, 1, 0};
        const QVector<float> other = {5, 5, 5, 5, 6, 5, 5, 5, 6};
        // A facet that is begun but cut short still counts: 20 of its 50 bytes are there, and it
        // takes the values of the facet before it. The number in the log is the index of the facet
        // at which reading stopped.
        QTest::newRow("second facet cut short repeats the first")
            << stlData(2, {FlatFacet}, 20) << (flat + flat) << "i 1";
        // With no facet before it, the cut one comes out as nine zeros, not as leftover memory.
        QTest::newRow("first facet cut short is zeros")
            << stlData(1, {}, 10) << QVector<float>(9, 0.f) << "i 0";
        // The array must be sized by the data, not by the count: a billion facets would need 36
        // billion bytes for the vertices alone.
        QTest::newRow("count past the data makes only the facets present")
            << stlData(1000000000u, {FlatFacet, OtherFacet}) << (flat + other) << "i 2";
        // Three times this count does not fit in 32 bits, and no facet bytes follow.
        QTest::newRow("count of all facets")
            << stlData(0xffffffffu, {}) << QVector<float>() << "i 0";
        QTest::newRow("shorter than the header")
            << QByteArray(50, 'x') << QVector<float>() << "Bad file";
        // The 80 header bytes are there, but only two of the four count bytes.
        QTest::newRow("header without a count")
            << QByteArray(82, 'x') << QVector<float>() << "Bad file";
    }
    void badFiles()
    {
        QFETCH(QByteArray, data);
        QFETCH(QVector<float>, expected);
        QFETCH(QString, log);
        QTemporaryDir dir;
        const QString file = dir.filePath("bad.stl");
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(data);
        out.close();

        LogCapture capture;
        GLMesh mesh;
        mesh.ReadSTL(file);
        QCOMPARE(vertices(mesh), expected);
        QCOMPARE(int(mesh.vertexCount), expected.size() / 3);
        QCOMPARE(capture.count("Bad file"), 1);
        QVERIFY2(capture.contains(log), qPrintable(capture.lines().join('\n')));
    }

    void unreadableFiles_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("missing") << "missing.stl";
        QTest::newRow("a folder in place of the file") << "folder.stl";
        QTest::newRow("under a regular file") << "plain/inside.stl";
    }
    void unreadableFiles()
    {
        QFETCH(QString, path);
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir("folder.stl"));
        QFile plain(dir.filePath("plain"));
        QVERIFY(plain.open(QIODevice::WriteOnly));
        plain.close();

        GLMesh mesh;
        // A model is loaded first, so that a failed read is seen to clear the old vertices and not
        // leave them in place.
        QVERIFY(mesh.SetMesh(1));
        LogCapture log;
        mesh.ReadSTL(dir.filePath(path));
        QVERIFY(log.contains("Error import"));
        QCOMPARE(int(mesh.vertexCount), 0);
        QVERIFY(!mesh.ownedVertices);
    }

    void facetList()
    {
        QList<T_STLfaset> facets;
        facets << T_STLfaset{{0, 0, 1}, {0, 0, 0, 1, 0, 0, 0, 1, 0}}
               << T_STLfaset{{1, 0, 0}, {0, 0, 0, 0, 1, 0, 0, 0, 1}};
        GLMesh mesh;
        mesh.InitTiangles(&facets);
        QCOMPARE(int(mesh.vertexCount), 6);
        QCOMPARE(vertices(mesh),
                 QVector<float>({0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 1}));
        // Each vertex has its own copy of its facet's normal: index 2 is Z of the first vertex, 9
        // is X of the fourth, where the second facet starts, and 17 is Z of the sixth.
        QCOMPARE(mesh.ownedNormals[2], 1.f);
        QCOMPARE(mesh.ownedNormals[9], 1.f);
        QCOMPARE(mesh.ownedNormals[17], 0.f);
    }

    void normalOfTwoVectors()
    {
        GLMesh mesh;
        // (2, 0, 0) x (0, 3, 0) = (0, 0, 6): the length 6 is returned and normal holds the vector
        // divided by it.
        QCOMPARE(mesh.CalcNormal(2, 0, 0, 0, 3, 0), 6.f);
        QCOMPARE(mesh.normal[0], 0.f);
        QCOMPARE(mesh.normal[2], 1.f);
        // Parallel vectors: no direction, no NaN.
        QCOMPARE(mesh.CalcNormal(1, 1, 0, 2, 2, 0), 0.f);
        QCOMPARE(mesh.normal[2], 0.f);
    }

    void staticTables()
    {
        GLMesh mesh;
        // Model 0 gives the mesh arrays of its own, which InitCube must drop: a static table is
        // drawn through drawVertices with ownedVertices null.
        QVERIFY(mesh.SetMesh(0));
        mesh.InitCube();
        QCOMPARE(int(mesh.vertexCount), 24);
        QCOMPARE(mesh.primitive, unsigned(GLMesh::Lines));
        QVERIFY(!mesh.ownedVertices);
        QCOMPARE(mesh.drawVertices, GLMesh::ExtentLine);
        // Every edge of the unit cube joins two corners that differ in one coordinate.
        for (int e = 0; e < 12; ++e) {
            const float *a = GLMesh::ExtentLine + 6 * e, *b = a + 3;
            int differ = 0;
            for (int k = 0; k < 3; ++k) {
                QVERIFY(a[k] == 0 || a[k] == 1);
                differ += a[k] != b[k];
            }
            QCOMPARE(differ, 1);
        }
        mesh.InitDimLine();
        QCOMPARE(int(mesh.vertexCount), 6);
        QCOMPARE(mesh.drawVertices[13], -0.7f);
        mesh.InitCutMask();
        QCOMPARE(int(mesh.vertexCount), 6);
        QCOMPARE(mesh.primitive, unsigned(GLMesh::Triangles));
    }

    void rings_data()
    {
        QTest::addColumn<double>("z0");
        QTest::addColumn<double>("z1");
        QTest::addColumn<double>("r0");
        QTest::addColumn<double>("r1");
        QTest::addColumn<float>("step");
        QTest::addColumn<unsigned>("primitive");
        QTest::addColumn<int>("segments");
        const unsigned strip = GLMesh::TriangleStrip, fan = GLMesh::TriangleFan;
        // The segment count is 2 pi r / step for the larger radius, cut to a whole number, and at
        // least 16. Here it is 6.28, so 16 is used.
        QTest::newRow("small radius keeps 16") << 0.0 << 1.0 << 0.5 << 0.5 << 0.5f << strip << 16;
        QTest::newRow("radius 100 step 0.5")
            << 0.0 << 1.0 << 100.0 << 100.0 << 0.5f << strip << 1256;
        // An end on the axis makes a fan, and the larger radius counts: 2 pi 10 / 0.5 = 125.7, cut
        // to 125.
        QTest::newRow("cone from the axis") << 0.0 << 2.0 << 0.0 << 10.0 << 0.5f << fan << 125;
        QTest::newRow("disc") << 3.0 << 3.0 << 5.0 << 0.0 << 1.0f << fan << 31;
        // A division by 0 would give no usable count, so step 0 falls back to 16, as do negative
        // radii and NaN.
        QTest::newRow("step 0") << 0.0 << 1.0 << 100.0 << 100.0 << 0.0f << strip << 16;
        QTest::newRow("negative radii") << 0.0 << 1.0 << -5.0 << -5.0 << 0.5f << strip << 16;
        QTest::newRow("radius not a number")
            << 0.0 << 1.0 << double(NAN) << double(NAN) << 0.5f << strip << 16;
        // 2 pi 1e7 / 0.5 is about 125.7 million, so the upper limit of 2^20 segments applies.
        QTest::newRow("huge radius") << 0.0 << 1.0 << 1e7 << 1e7 << 0.5f << strip << (1 << 20);
    }
    void rings()
    {
        QFETCH(double, z0);
        QFETCH(double, z1);
        QFETCH(double, r0);
        QFETCH(double, r1);
        QFETCH(float, step);
        QFETCH(unsigned, primitive);
        QFETCH(int, segments);
        LatheRing ring(z0, z1, r0, r1);
        GLMesh mesh;
        mesh.InitRing(&ring, step);
        QCOMPARE(mesh.primitive, primitive);
        // A fan is the centre and segments + 1 rim vertices; a strip has segments + 1 pairs. The
        // one beyond segments repeats the first to close the ring.
        QCOMPARE(int(mesh.vertexCount),
                 primitive == GLMesh::TriangleFan ? segments + 2 : 2 * (segments + 1));
        if (primitive == GLMesh::TriangleStrip && std::isfinite(r0)) {
            // The last pair closes the ring on the first.
            const float *last = mesh.ownedVertices + 3 * (mesh.vertexCount - 2);
            QVERIFY(std::fabs(last[0] - mesh.ownedVertices[0]) < 1e-3);
            QVERIFY(std::fabs(last[1] - mesh.ownedVertices[1]) < 1e-3);
            // Every pair at its angle 2 pi i / segments on the two circles.
            for (int i = 0; i <= segments; i += 7) {
                const float *v = mesh.ownedVertices + 6 * i;
                const double t = 2 * M_PI * i / segments;
                // The tolerance grows with the radius, since a float holds about seven digits; max
                // keeps it at 1e-5 for small and negative radii.
                QVERIFY(std::fabs(v[0] - r0 * std::cos(t)) < 1e-5 * std::max(1.0, r0));
                QVERIFY(std::fabs(v[1] - r0 * std::sin(t)) < 1e-5 * std::max(1.0, r0));
                QVERIFY(std::fabs(v[3] - r1 * std::cos(t)) < 1e-5 * std::max(1.0, r1));
                QVERIFY(std::fabs(v[4] - r1 * std::sin(t)) < 1e-5 * std::max(1.0, r1));
            }
        }
    }

    void coneFanStartsAtTheApex()
    {
        LatheRing ring(0, 1, 0, 1);
        GLMesh mesh;
        mesh.InitRing(&ring, 0.5f);
        // 2 pi 1 / 0.5 = 12.57 gives 12, raised to 16; the other two are the apex and the closing
        // rim vertex.
        QCOMPARE(int(mesh.vertexCount), 16 + 2);
        QCOMPARE(vertices(mesh).mid(0, 3), QVector<float>({0, 0, 0}));
        QCOMPARE(mesh.ownedNormals[2], 1.f);
        // The rim at radius 1, Z 1; the slope of 45 degrees splits the normal evenly.
        QCOMPARE(mesh.ownedVertices[3], 1.f);
        QCOMPARE(mesh.ownedVertices[5], 1.f);
        QVERIFY(std::fabs(mesh.ownedNormals[3] - float(M_SQRT1_2)) < 1e-6);
        QVERIFY(std::fabs(mesh.ownedNormals[5] - float(M_SQRT1_2)) < 1e-6);
    }

    void discFacesUp()
    {
        // The axis end is the second one here, unlike in the cone above, and the fan must still
        // start at the centre.
        LatheRing ring(3, 3, 5, 0);
        GLMesh mesh;
        mesh.InitRing(&ring, 1.0f);
        QCOMPARE(mesh.primitive, unsigned(GLMesh::TriangleFan));
        QCOMPARE(vertices(mesh).mid(0, 3), QVector<float>({0, 0, 3}));
        for (quint32 v = 0; v < mesh.vertexCount; ++v) {
            QCOMPARE(mesh.ownedNormals[3 * v], 0.f);
            QCOMPARE(mesh.ownedNormals[3 * v + 1], 0.f);
            QCOMPARE(mesh.ownedNormals[3 * v + 2], 1.f);
            QCOMPARE(mesh.ownedVertices[3 * v + 2], 3.f);
        }
        QCOMPARE(mesh.ownedVertices[3], 5.f);
    }

    void glyphs_data()
    {
        QTest::addColumn<int>("character");
        QTest::addColumn<int>("glyph");
        // Codes 32 to 126 map to the code minus 32, so the digit 1, code 49, is glyph 17.
        QTest::newRow("space") << 32 << 0;
        QTest::newRow("digit 1") << int('1') << 17;
        QTest::newRow("tilde") << 126 << 94;
        // Characters without a glyph map to 31, the question mark: 63 - 32 = 31.
        QTest::newRow("control") << 10 << 31;
        QTest::newRow("delete") << 127 << 31;
        // The 64 letters from 0x410 to 0x44f follow the ASCII glyphs: 95 + 63 = 158.
        QTest::newRow("first cyrillic") << 0x410 << 95;
        QTest::newRow("last cyrillic") << 0x44f << 158;
        QTest::newRow("past cyrillic") << 0x450 << 31;
        QTest::newRow("ideograph") << 0x4e00 << 31;
    }
    void glyphs()
    {
        QFETCH(int, character);
        QFETCH(int, glyph);
        QCOMPARE(GLMesh::GetCharIndex(character), glyph);
    }

    void textIsCentredByItsAdvance()
    {
        GLMesh one, two, both;
        one.SetText("1");
        two.SetText("2");
        both.SetText("12");
        // The shifts tested below rest on these two widths adding up to 40: text starts at minus
        // half its width, -20 for "12" and -10 for a single glyph of width 20.
        QCOMPARE(GLMesh::hershey_w[GLMesh::GetCharIndex('1')] +
                     GLMesh::hershey_w[GLMesh::GetCharIndex('2')],
                 40);
        // The stem of the "1" alone: x 1 (it starts at -10), from y -11 to 10.
        const QVector<float> alone = vertices(one);
        QVERIFY(alone.size() >= 6);
        QCOMPARE(one.textStrips, QList<int>({4}));
        QCOMPARE(alone.mid(alone.size() - 6), QVector<float>({1, 10, 0, 1, -11, 0}));

        // In "12" the first glyph starts at -20 and the second at 0: each alone starts at
        // -10.
        const QVector<float> pair = vertices(both);
        QCOMPARE(pair.size(), alone.size() + vertices(two).size());
        for (int i = 0; i < alone.size(); i += 3)
            QCOMPARE(pair[i], alone[i] - 10);
        const QVector<float> second = vertices(two);
        for (int i = 0; i < second.size(); i += 3)
            QCOMPARE(pair[alone.size() + i], second[i] + 10);
        // textStrips holds the number of vertices in each stroke, so the strokes add up to all the
        // vertices and no stroke joins the two glyphs.
        QCOMPARE(both.textStrips, one.textStrips + two.textStrips);
        int strips = 0;
        for (int n : both.textStrips)
            strips += n;
        QCOMPARE(strips * 3, pair.size());
    }

    void emptyAndUnknownText()
    {
        GLMesh mesh;
        // Text is set first, so that the empty string has something to clear.
        mesh.SetText("12");
        mesh.SetText(QString());
        QCOMPARE(int(mesh.vertexCount), 0);
        QVERIFY(mesh.textStrips.isEmpty());

        GLMesh unknown, question;
        unknown.SetText(QString(QChar(0x4e00)));
        question.SetText("?");
        QCOMPARE(vertices(unknown), vertices(question));
    }

    void dimensionText_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        // The test sets 7.5 before each value; a value under 0.001 is ignored and that text stays,
        // while 0.001 itself is taken.
        QTest::newRow("below 0.001 keeps the text") << 0.0004 << "7.500";
        QTest::newRow("zero keeps the text") << 0.0 << "7.500";
        QTest::newRow("whole") << 25.0 << "25.000";
        QTest::newRow("half") << 120.5 << "120.500";
        QTest::newRow("at the limit") << 0.001 << "0.001";
    }
    void dimensionText()
    {
        QFETCH(double, value);
        QFETCH(QString, text);
        GLMesh mesh;
        mesh.SetDimensionText(7.5);
        mesh.SetDimensionText(value);
        QCOMPARE(mesh.text(), text);
        GLMesh same;
        same.SetText(text);
        QCOMPARE(vertices(mesh), vertices(same));
    }
};

ZEL_TEST(TstGLMesh)
#include "tst_glmesh.moc"
