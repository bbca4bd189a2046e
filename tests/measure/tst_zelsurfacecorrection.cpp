#include "../machine/profilerig.h"
#include "../machine/scopedjob.h"

#include <core/qcmdrec.h>
#include <measure/engine/zelsurfacecorrection.h>
#include <nc/kheightmap.h>
#include <nc/splitcmd.h>
#include <nc/zeljob.h>
#include <support/testfiles.h>
#include <support/zeltestregistry.h>

#include <QtTest>
#include <cmath>
#include <limits>
#include <memory>

namespace
{

// A written record as the core object's G-code writer received it.
struct WrittenMove {
    int code;
    bool machineCoords;
    ZelXPoint start, centre, end;
};

// The core object on the fixture profile, with the records of every G-code file it writes
// kept.
class SurfaceCore : public TestCore
{
public:
    bool generateGCodes_FromPrg(QVector<QCmdRec *> *records, const QString &name, bool append,
                                KFlipTransformation *transform, bool keepSourceText,
                                QObject *job) override
    {
        written.clear();
        for (const QCmdRec *r : *records)
            written.append({r->code, bool(r->state.machineCoords), r->start, r->center, r->end});
        return ZelCNC::generateGCodes_FromPrg(records, name, append, transform, keepSourceText,
                                              job);
    }

    QList<WrittenMove> written;
};

bool near(double a, double b)
{
    return std::fabs(a - b) < 1e-6;
}

QString text(const ZelXPoint &p)
{
    return QStringLiteral("(%1, %2, %3)").arg(p.x).arg(p.y).arg(p.z);
}

#define VERIFY_POINT(p, ex, ey, ez)                                                                \
    QVERIFY2(near((p).x, ex) && near((p).y, ey) && near((p).z, ez),                                \
             qPrintable(text(p) + " != " + text(ZelXPoint(ex, ey, ez))))

// The moves (rapids, lines, arcs) of a parsed job.
QVector<QCmdRec *> moves(ZelJob &job)
{
    QVector<QCmdRec *> out;
    for (QCmdRec *r : *job.records())
        if (r->code == QCmdRec::CodeRapid || r->code == QCmdRec::CodeLine ||
            r->code == QCmdRec::CodeArc)
            out << r;
    return out;
}

QStringList fileLines(const QString &path)
{
    QStringList lines = QString::fromLatin1(readTestFile(path)).split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// The probes of a probing job: each "G90 G1 X.. Y.." (or G0) followed by "M180".
QList<QPointF> probes(const QStringList &lines)
{
    QList<QPointF> out;
    const QRegularExpression move(QStringLiteral("^G90 G[01] X(-?[0-9.]+) Y(-?[0-9.]+)$"));
    for (int i = 0; i + 1 < lines.size(); ++i) {
        const QRegularExpressionMatch m = move.match(lines[i]);
        if (!m.hasMatch())
            continue;
        const int next = lines[i + 1].startsWith("M620") ? i + 2 : i + 1;
        if (next < lines.size() && lines[next] == QLatin1String("M180"))
            out << QPointF(m.captured(1).toDouble(), m.captured(2).toDouble());
    }
    return out;
}

QList<QPointF> pointList(const QVector<double> &xy)
{
    QList<QPointF> out;
    for (int i = 0; i + 1 < xy.size(); i += 2)
        out << QPointF(xy[i], xy[i + 1]);
    return out;
}

} // namespace


// The probing jobs and the corrected jobs of the surface correction on the real core object of
// the fixture profile: jobs parsed from hand-written files, the written files read back.
class TstZelSurfaceCorrection : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void gridProbing_data();
    void gridProbing();
    void gridProbingWithoutRecords();
    void mapWithoutPointsWritesNothing();
    void mapCutsLinesIntoEqualPieces();
    void mapKeepsArcsAndTiltsTheirEnds();
    void mapTakesTheMeasuredTriangle();
    void oneMeasuredCornerIsFlat();
    void jobWithoutZFollowsTheSurface();
    void badMeasuredPoints_data();
    void badMeasuredPoints();
    void jobPointsFarOutsideTheMap();
    void mapFailedWrite();
    void pathProbing();
    void pathProbingWithoutMoves();
    void pathKeepsMachineMoveEnd();
    void pathWithoutPointsCutsOnly();
    void noCorrectionInstalled();

private:
    // Writes `text` as the job file `name` in the working folder and loads it.
    QString loadJob(const QString &name, const QByteArray &text);
    // The moves of the job `text` corrected by the height map, read back from the written
    // file; none when the correction wrote nothing.
    QVector<ZelXPoint> mapEnds(const QByteArray &text);
    void addPoint(double x, double y, double z)
    {
        m_core->heightMap()->points.append(new X3Point(x, y, z));
    }

    std::unique_ptr<ProfileRig> m_rig;
    std::unique_ptr<SurfaceCore> m_core;
    std::unique_ptr<ScopedJob> m_job;
    ZelSurfaceCorrection m_correction;
    const KSurfaceCorrection *m_previous = nullptr;
};

void TstZelSurfaceCorrection::init()
{
    m_rig.reset(new ProfileRig);
    m_core.reset(new SurfaceCore);
    m_core->loadXMLs();
    m_job.reset(new ScopedJob);
    m_previous = surfaceCorrection();
    setSurfaceCorrection(&m_correction);
    m_core->setVariable(8250, 1);
    m_core->setVariable(8251, 1);
    m_core->setVariable(8252, 1);
    m_core->setVariable(8255, 0);
    m_core->setVariable(8259, 0);
}

void TstZelSurfaceCorrection::cleanup()
{
    setSurfaceCorrection(m_previous);
    m_job.reset();
    m_core.reset();
    m_rig.reset();
}

QString TstZelSurfaceCorrection::loadJob(const QString &name, const QByteArray &text)
{
    const QString path = m_rig->workingDir() + QLatin1Char('/') + name;
    writeTestFile(path, text);
    m_job->job.loadFileNow(path);
    return path;
}

QVector<ZelXPoint> TstZelSurfaceCorrection::mapEnds(const QByteArray &text)
{
    loadJob("part.nc", text);
    const QString out = m_rig->workingDir() + "/part.nc__heights__.nc";
    QVector<ZelXPoint> ends;
    if (m_job->job.applyZmap(out) != 1)
        return ends;
    ScopedJob corrected;
    corrected.job.loadFileNow(out);
    for (const QCmdRec *r : moves(corrected.job))
        ends << r->end;
    return ends;
}

void TstZelSurfaceCorrection::gridProbing_data()
{
    QTest::addColumn<QByteArray>("job");
    QTest::addColumn<int>("area");
    QTest::addColumn<double>("sx");
    QTest::addColumn<double>("sy");
    QTest::addColumn<QList<QPointF>>("expected");

    const QByteArray triangle = "G0 X0 Y0\nG1 X4 Y0 F1000\nG1 X0 Y2\nG1 X0 Y0\n";
    // The whole rectangle 0..4 x 0..2: rows left to right, right to left; the edge point
    // (4, y) of the left-to-right rows; 2 a multiple of 1, so the row at Y2 comes twice.
    const QList<QPointF> rectangle = pointList({0, 0, 1, 0, 2, 0, 3, 0, 4, 0, //
                                                4, 1, 3, 1, 2, 1, 1, 1, 0, 1, //
                                                0, 2, 1, 2, 2, 2, 3, 2, 4, 2, //
                                                4, 2, 3, 2, 2, 2, 1, 2, 0, 2});
    QTest::newRow("rectangle") << triangle << 0 << 1.0 << 1.0 << rectangle;
    QTest::newRow("spacing 0.5 as 1") << triangle << 0 << 0.5 << 0.5 << rectangle;
    // Only the triangle's hull: the hypotenuse x = 4 - 2y leaves (2, 1) and (0, 2).
    QTest::newRow("hull") << triangle << 1 << 1.0 << 1.0
                          << pointList({0, 0, 1, 0, 2, 0, 3, 0, 4, 0, //
                                        2, 1, 1, 1, 0, 1,             //
                                        0, 2, 0, 2});
    // Rows 2 apart on the triangle (0,0) (4,0) (0,3): the last row at Y3 takes the points
    // where the hypotenuse y = 3 - 0.75x crosses the columns in the band Y1 to Y3.
    QTest::newRow("hull crossings")
        << QByteArray("G0 X0 Y0\nG1 X4 Y0 F1000\nG1 X0 Y3\nG1 X0 Y0\n") << 1 << 1.0 << 2.0
        << pointList({0, 0, 1, 0,    2, 0,  3, 0, 4, 0, //
                      1, 2, 0, 2,                       //
                      0, 3, 1, 2.25, 2, 1.5});
    // A job wholly at negative X: the right-to-left rows run down to its left edge X-6.
    QTest::newRow("negative X") << QByteArray("G0 X-6 Y0\nG1 X-2 Y0 F1000\nG1 X-6 Y2\nG1 X-6 Y0\n")
                                << 0 << 1.0 << 1.0
                                << pointList({-6, 0, -5, 0, -4, 0, -3, 0, -2, 0, //
                                              -2, 1, -3, 1, -4, 1, -5, 1, -6, 1, //
                                              -6, 2, -5, 2, -4, 2, -3, 2, -2, 2, //
                                              -2, 2, -3, 2, -4, 2, -5, 2, -6, 2});
    // End points are rounded to whole units first: 3.6 is 4, 1.4 is 1.
    QTest::newRow("rounded ends") << QByteArray("G0 X0.4 Y0\nG1 X3.6 Y0 F1000\nG1 X3.6 Y1.4\n") << 0
                                  << 2.0 << 1.0
                                  << pointList(
                                         {0, 0, 2, 0, 4, 0, 4, 1, 2, 1, 0, 1, 0, 1, 2, 1, 4, 1});
}

void TstZelSurfaceCorrection::gridProbing()
{
    QFETCH(QByteArray, job);
    QFETCH(int, area);
    QFETCH(double, sx);
    QFETCH(double, sy);
    QFETCH(QList<QPointF>, expected);
    loadJob("part.nc", job);
    m_core->setVariable(8255, area);
    m_core->setVariable(8251, sx);
    m_core->setVariable(8252, sy);
    const QString out = m_rig->workingDir() + "/part.nc__zmap__.nc";
    QVERIFY(m_job->job.generateZmap(out));
    const QStringList lines = fileLines(out);
    QCOMPARE(lines.mid(0, 2),
             QStringList({"G21 G90 G91.1", "G10 L80 P5740 Q1 (Start Height Map)"}));
    QCOMPARE(lines.size(), 2 + 2 * expected.size());
    QCOMPARE(probes(lines), expected);
    // The probing job parses: one M180 technology record per probe.
    ScopedJob probing;
    probing.job.loadFileNow(out);
    int m180 = 0;
    for (const QCmdRec *r : *probing.job.records())
        if (r->code == QCmdRec::CodeTechnology && int(r->techCode) == 2180)
            ++m180;
    QCOMPARE(m180, expected.size());
}

void TstZelSurfaceCorrection::gridProbingWithoutRecords()
{
    const QString out = m_rig->workingDir() + "/none.nc";
    QVector<QCmdRec *> empty;
    QVERIFY(!m_correction.generateZMap(&empty, out));
    QVERIFY(!m_correction.generateZMap(nullptr, out));
    QVERIFY(!QFile::exists(out));
}

void TstZelSurfaceCorrection::mapWithoutPointsWritesNothing()
{
    loadJob("part.nc", "G1 X2.4 Y0 F1000\n");
    const QString out = m_rig->workingDir() + "/part.nc__heights__.nc";
    QCOMPARE(m_job->job.applyZmap(out), 0);
    QVERIFY(!QFile::exists(out));
}

void TstZelSurfaceCorrection::mapCutsLinesIntoEqualPieces()
{
    // A flat surface at 0.5, segment length 1: the line of 2.4 in three pieces of 0.8, each
    // raised by 0.5; the line of 1 stays whole.
    for (double x : {-10.0, 10.0})
        for (double y : {-10.0, 10.0})
            addPoint(x, y, 0.5);
    const QVector<ZelXPoint> got = mapEnds("G0 X0 Y0 Z0\nG1 X2.4 Y0 F1000\nG1 X2.4 Y1\n");
    QCOMPARE(got.size(), 1 + 3 + 1);
    VERIFY_POINT(got[0], 0, 0, 0.5);
    VERIFY_POINT(got[1], 0.8, 0, 0.5);
    VERIFY_POINT(got[2], 1.6, 0, 0.5);
    VERIFY_POINT(got[3], 2.4, 0, 0.5);
    VERIFY_POINT(got[4], 2.4, 1, 0.5);
    // Every corrected piece starts where the one before it ended.
    for (int i = 1; i < m_core->written.size(); ++i) {
        const ZelXPoint &s = m_core->written[i].start;
        const ZelXPoint &e = m_core->written[i - 1].end;
        VERIFY_POINT(s, e.x, e.y, e.z);
    }
}

void TstZelSurfaceCorrection::mapKeepsArcsAndTiltsTheirEnds()
{
    // The plane z = x / 10 measured at the corners of 0..20 x 0..20.
    addPoint(0, 0, 0);
    addPoint(20, 0, 2);
    addPoint(0, 20, 0);
    addPoint(20, 20, 2);
    loadJob("part.nc", "G0 X15 Y5 Z0\nG3 X5 Y15 I-5 J5 F1000\n");
    QCOMPARE(m_job->job.records()->size() > 1, true);
    const QString out = m_rig->workingDir() + "/part.nc__heights__.nc";
    QCOMPARE(m_job->job.applyZmap(out), 1);
    ScopedJob corrected;
    corrected.job.loadFileNow(out);
    const QVector<QCmdRec *> got = moves(corrected.job);
    QCOMPARE(got.size(), 2);
    VERIFY_POINT(got[0]->end, 15, 5, 1.5);
    const QCmdRec *a = got[1];
    QCOMPARE(a->code, int(QCmdRec::CodeArc));
    QCOMPARE(a->arcDir, 1);
    // The arc's centre and its ends in XY are those of the job; its Z ends follow the plane.
    VERIFY_POINT(a->start, 15, 5, 1.5);
    VERIFY_POINT(a->end, 5, 15, 0.5);
    QVERIFY(near(a->center.x, 10) && near(a->center.y, 10));
}

void TstZelSurfaceCorrection::mapTakesTheMeasuredTriangle()
{
    // Three measured points: inside them the plane z = 0.1 x + 0.2 y, around them the far
    // triangles with the heights of its edges.
    addPoint(0, 0, 0);
    addPoint(10, 0, 1);
    addPoint(0, 10, 2);
    const QVector<ZelXPoint> got =
        mapEnds("G0 X2 Y2 Z0\nG0 X5 Y1\nG0 X1 Y8\nG0 X5 Y5\nG0 X0 Y0\nG0 X10 Y0\n");
    QCOMPARE(got.size(), 6);
    VERIFY_POINT(got[0], 2, 2, 0.6);
    VERIFY_POINT(got[1], 5, 1, 0.7);
    VERIFY_POINT(got[2], 1, 8, 1.7);
    VERIFY_POINT(got[3], 5, 5, 1.5);
    VERIFY_POINT(got[4], 0, 0, 0);
    VERIFY_POINT(got[5], 10, 0, 1);
}

void TstZelSurfaceCorrection::oneMeasuredCornerIsFlat()
{
    // One measured point: every triangle has it and two far corners, flat at its height, also
    // far outside the measured area.
    addPoint(5, 5, 0.7);
    m_core->setVariable(8250, 1000);
    const QVector<ZelXPoint> got = mapEnds("G0 X0 Y0 Z0\nG1 X3 Y0 F1000\nG1 X500 Y-300\n");
    QCOMPARE(got.size(), 3);
    VERIFY_POINT(got[0], 0, 0, 0.7);
    VERIFY_POINT(got[1], 3, 0, 0.7);
    VERIFY_POINT(got[2], 500, -300, 0.7);
}

void TstZelSurfaceCorrection::jobWithoutZFollowsTheSurface()
{
    // A job that never programs Z over a flat surface 5 below: every move is cut 5 lower,
    // the first rapid included, though start and end of each move are raised alike.
    for (double x : {-10.0, 70.0})
        for (double y : {-10.0, 50.0})
            addPoint(x, y, -5);
    m_core->setVariable(8250, 0);
    const QVector<ZelXPoint> got = mapEnds("G0 X10 Y10\nG1 X60 F1000\nG1 Y40\n");
    QCOMPARE(got.size(), 3);
    VERIFY_POINT(got[0], 10, 10, -5);
    VERIFY_POINT(got[1], 60, 10, -5);
    VERIFY_POINT(got[2], 60, 40, -5);
}

void TstZelSurfaceCorrection::badMeasuredPoints_data()
{
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("y");
    QTest::addColumn<double>("z");
    const double nan = std::numeric_limits<double>::quiet_NaN();
    QTest::newRow("x not a number") << nan << 1.0 << 0.0;
    QTest::newRow("z not a number") << 1.0 << 1.0 << nan;
    QTest::newRow("far out") << 1.0 << 1e30 << 0.0;
    QTest::newRow("infinite") << -std::numeric_limits<double>::infinity() << 1.0 << 0.0;
}

void TstZelSurfaceCorrection::badMeasuredPoints()
{
    QFETCH(double, x);
    QFETCH(double, y);
    QFETCH(double, z);
    addPoint(0, 0, 0.1);
    addPoint(x, y, z);
    addPoint(10, 10, 0.2);
    loadJob("part.nc", "G1 X2 Y0 F1000\n");
    const QString out = m_rig->workingDir() + "/part.nc__heights__.nc";
    QCOMPARE(m_job->job.applyZmap(out), 0);
    QVERIFY(!QFile::exists(out));
}

void TstZelSurfaceCorrection::jobPointsFarOutsideTheMap()
{
    // A 5 mm map flat at 0.3 and a job whose points lie 10^11 mm away on every side: their
    // cells are the map's border cells (the cell number, taken as an int before it was
    // clamped, was out of the int range), and a flat map raises them by its height as it
    // raises the points on it.
    for (double x : {0.0, 5.0})
        for (double y : {0.0, 5.0})
            addPoint(x, y, 0.3);
    m_core->setVariable(8250, 0);
    const QVector<ZelXPoint> got =
        mapEnds("G0 X1 Y1 Z0\nG0 X99999999999 Y2\nG0 X-99999999999 Y2\nG0 X2 Y99999999999\n"
                "G0 X2 Y-99999999999\nG0 X4 Y4\n");
    QCOMPARE(got.size(), 6);
    VERIFY_POINT(got[0], 1, 1, 0.3);
    VERIFY_POINT(got[1], 99999999999.0, 2, 0.3);
    VERIFY_POINT(got[2], -99999999999.0, 2, 0.3);
    VERIFY_POINT(got[3], 2, 99999999999.0, 0.3);
    VERIFY_POINT(got[4], 2, -99999999999.0, 0.3);
    VERIFY_POINT(got[5], 4, 4, 0.3);
}

void TstZelSurfaceCorrection::mapFailedWrite()
{
    addPoint(0, 0, 0.1);
    loadJob("part.nc", "G1 X2 Y0 F1000\n");
    // The target is a folder: the write fails and the operation says so.
    const QString out = m_rig->workingDir() + "/folder.nc";
    QVERIFY(QDir().mkpath(out));
    QCOMPARE(m_job->job.applyZmap(out), 0);
    QVERIFY(!m_job->job.generateZmap(out));
    QVERIFY(!m_job->job.generateZpath(out));
    QCOMPARE(m_job->job.applyZpath(out), 0);
    QVERIFY(QFileInfo(out).isDir());
}

void TstZelSurfaceCorrection::pathProbing()
{
    // Probes 2 apart. The job, cut into pieces of at most 1, rounded to whole units: the first
    // start (0, 0) is probed although the first end (0.4, 0) lies within 2 of it; (2, 0) lies
    // exactly 2 away (not more) and is skipped.
    m_core->setVariable(8250, 2);
    loadJob("part.nc", "G0 X0 Y0\nG1 X0.4 Y0 F1000\nG1 X3 Y0\nG1 X3 Y3\nG1 X0 Y3\nG1 X0 Y0\n");
    const QString out = m_rig->workingDir() + "/part.nc__zpath__.nc";
    QVERIFY(m_job->job.generateZpath(out));
    QCOMPARE(fileLines(out),
             QStringList({"G21 G90 G91.1", "M619 (Switch to Probe Tool)",
                          "G10 L80 P5740 Q1 (Start Height Map)", "G90 G0 X0.000 Y0.000",
                          "M620(The first probe macro)", "M180", "G90 G1 X3.000 Y0.000", "M180",
                          "G90 G1 X3.000 Y3.000", "M180", "G90 G1 X0.000 Y3.000", "M180",
                          "M618 (Switch to Spindle Tool)", "M02"}));
    // The job stays cut: 1 + 3 + 4 + 4 + 4 moves beside the rapid.
    QCOMPARE(moves(m_job->job).size(), 1 + 1 + 3 + 4 + 4 + 4);

    // Every probe lies more than the step from every earlier one, on a longer job.
    m_core->setVariable(8250, 3);
    loadJob("spiral.nc", "G0 X0 Y0\nG1 X10 Y0 F1000\nG3 X0 Y10 I-10 J0\nG1 X7.3 Y4.1\n"
                         "G2 X-4 Y-4 R9\n");
    QVERIFY(m_job->job.generateZpath(out));
    const QList<QPointF> p = probes(fileLines(out));
    QVERIFY(p.size() > 8);
    for (int i = 0; i < p.size(); ++i) {
        QCOMPARE(p[i].x(), std::round(p[i].x()));
        for (int j = 0; j < i; ++j) {
            const QPointF d = p[i] - p[j];
            QVERIFY2(d.x() * d.x() + d.y() * d.y() > 9.0, qPrintable(QString::number(i)));
        }
    }
}

void TstZelSurfaceCorrection::pathProbingWithoutMoves()
{
    loadJob("part.nc", "G0 X5 Y5\nM3\nG0 X1 Y1\n");
    const QString out = m_rig->workingDir() + "/part.nc__zpath__.nc";
    QVERIFY(!m_job->job.generateZpath(out));
    QVERIFY(!QFile::exists(out));
    QVector<QCmdRec *> empty;
    QVERIFY(!m_correction.generateZPath(&empty, out));
    QVERIFY(!m_correction.generateZPath(nullptr, out));
}

void TstZelSurfaceCorrection::pathKeepsMachineMoveEnd()
{
    // A surface at 0.5 everywhere (both nearest points 0.5 high) and the offset 0.25.
    addPoint(0, 0, 0.5);
    addPoint(10, 0, 0.5);
    m_core->setVariable(8259, 0.25);
    loadJob("part.nc", "G0 X0 Y0 Z0\nG1 X1 Y0 Z-1 F1000\nG53 G0 Z5\nG1 X1 Y0.5 Z-1\n");
    QVector<ZelXPoint> ends;
    int machineMove = -1;
    splitCmd(m_job->job.records(), 1.0);
    for (const QCmdRec *r : *m_job->job.records()) {
        if (r->code == QCmdRec::CodeRapid && r->state.machineCoords)
            machineMove = ends.size();
        ends << r->end;
    }
    QVERIFY(machineMove > 0);
    const QString out = m_rig->workingDir() + "/part.nc__heights__.nc";
    QCOMPARE(m_job->job.applyZpath(out), 1);
    QVERIFY(QFile::exists(out));
    const QList<WrittenMove> &w = m_core->written;
    QCOMPARE(w.size(), ends.size());
    int first = -1;
    for (int i = 0; i < w.size(); ++i) {
        if (w[i].code != QCmdRec::CodeRapid && w[i].code != QCmdRec::CodeLine)
            continue;
        if (first < 0)
            first = i;
        // Every end but that of the machine move is raised by 0.75.
        const double raise = i == machineMove ? 0.0 : 0.75;
        QVERIFY2(near(w[i].end.z, ends[i].z + raise), qPrintable(QString::number(i)));
    }
    QCOMPARE(w[machineMove].machineCoords, true);
    // The move after it starts 0.75 above where the machine move ended.
    QVERIFY(near(w[machineMove + 1].start.z, ends[machineMove].z + 0.75));
    // The first move keeps its start.
    QVERIFY(near(w[first].start.z, 0.0));
}

void TstZelSurfaceCorrection::pathWithoutPointsCutsOnly()
{
    loadJob("part.nc", "G0 X0 Y0\nG1 X2.5 Y0 F1000\n");
    const QString out = m_rig->workingDir() + "/part.nc__heights__.nc";
    QCOMPARE(m_job->job.applyZpath(out), 0);
    QVERIFY(!QFile::exists(out));
    QCOMPARE(moves(m_job->job).size(), 1 + 3);
}

void TstZelSurfaceCorrection::noCorrectionInstalled()
{
    setSurfaceCorrection(nullptr);
    addPoint(0, 0, 0.1);
    loadJob("part.nc", "G0 X0 Y0\nG1 X2.5 Y0 F1000\n");
    const QString out = m_rig->workingDir() + "/part.nc__x.nc";
    QVERIFY(!m_job->job.generateZmap(out));
    QCOMPARE(m_job->job.applyZmap(out), 0);
    QCOMPARE(m_job->job.applyZpath(out), 0);
    QVERIFY(!QFile::exists(out));
    // The path correction still cuts the job.
    QCOMPARE(moves(m_job->job).size(), 1 + 3);
}

ZEL_TEST(TstZelSurfaceCorrection)
#include "tst_zelsurfacecorrection.moc"

#undef VERIFY_POINT
