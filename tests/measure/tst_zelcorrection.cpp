/*
 * Checks how a job's moves are shifted by the offsets of measured camera markers. Each test puts
 * markers into the core object's camera data, writes a small job file, loads it and runs the
 * correction, then compares the resulting records with the source records or reads the written
 * ".vision" file back. The correction adds four frame markers around the measured ones and leaves
 * its triangles in the global TriList, where some tests inspect them. Correction object, helper
 * factories and TriList are global state, so every test starts from init() and ends in cleanup(),
 * which puts them back.
 */
#include "../machine/profilerig.h"
#include "../machine/scopedjob.h"

#include <core/qcmdrec.h>
#include <machine/zelhelperfactories.h>
#include <measure/engine/zelcameradata.h>
#include <measure/engine/zelcorrection.h>
#include <measure/engine/zelsurfacecorrection.h>
#include <nc/docorrectionxy.h>
#include <nc/zeljob.h>
#include <support/messagecollector.h>
#include <support/testfiles.h>
#include <support/zeltestregistry.h>

#include <QtTest>
#include <cmath>
#include <limits>
#include <memory>

namespace
{

// The core object on the fixture profile with the real camera data, and one M macro (M100)
// whose records the correction must leave alone.
class XyCore : public TestCore
{
public:
    QStringList macroText(char letter, int number) const override
    {
        // M100 expands to two moves, so a job that calls it gets records marked as coming from a
        // macro; other macros are still looked up in the fixture.
        if (letter == 'M' && number == 100)
            return {"G1 X7 Y7 F500", "G1 X8 Y7"};
        return TestCore::macroText(letter, number);
    }
};

// Records appended by a correction, deleted with the list.
struct XyRecords {
    QVector<QCmdRec *> list;
    // The list owns its records, so this struct is passed by reference: a copy would delete the
    // same records twice.
    ~XyRecords() { qDeleteAll(list); }
};

bool xyNear(double a, double b, double tolerance)
{
    // A NaN on either side makes the comparison false, so a broken coordinate fails the check
    // instead of slipping through.
    return std::fabs(a - b) <= tolerance;
}

// Prints both points on failure. The arguments are evaluated more than once, so they must be free
// of side effects.
#define VERIFY_XY(px, py, ex, ey, tol)                                                            \
    QVERIFY2(xyNear(px, ex, tol) && xyNear(py, ey, tol),                                         \
             qPrintable(QStringLiteral("(%1, %2) != (%3, %4)")                                   \
                            .arg(px, 0, 'f', 6)                                                   \
                            .arg(py, 0, 'f', 6)                                                   \
                            .arg(ex, 0, 'f', 6)                                                   \
                            .arg(ey, 0, 'f', 6)))

bool xyIsMove(const QCmdRec *r)
{
    return r->code == QCmdRec::CodeRapid || r->code == QCmdRec::CodeLine ||
           r->code == QCmdRec::CodeArc;
}

QStringList xyMarkerLogs()
{
    // Looks in the current folder, which is where the correction writes its marker log.
    return QDir::current().entryList({"camera-dots*"}, QDir::Files);
}

} // namespace

// The XY correction of jobs on the real core object of the fixture profile: markers in its
// camera data, jobs parsed from hand-written files in the temporary working folder.
class TstZelCorrection : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void builtInMarkers_data();
    void builtInMarkers();
    void uniformOffset_data();
    void uniformOffset();
    void measuringSectionLeftOut_data();
    void measuringSectionLeftOut();
    void openMeasuringSectionCorrectsNothing();
    void macroRecordsUnchanged();
    void frameMarkersAccumulate();
    void nearMarkersFirstWins();
    void markersFarFromOrigin();
    void noMarkers();
    void jobWithoutRecords();
    void badMarkersRefused();
    void visionFileHoldsCorrectedJob();
    void visionFileOfOpenSection();
    void lineMeetsPlane();

private:
    // Null when the core carries some other camera data type; init() checks this once so that the
    // tests can use the result directly.
    ZelCameraData *data() const { return dynamic_cast<ZelCameraData *>(m_core->cameraData()); }
    // Appends without merging, so markers keep the index of their insertion and near duplicates
    // can be set up on purpose.
    void addMarker(double x, double y, double dx, double dy) { data()->appendData(x, y, dx, dy); }
    void addGrid(double dx, double dy);
    // Loads `text` as the job "part.nc" of the working folder and corrects it into `out`.
    void correct(const QByteArray &text, XyRecords &out);
    // The corrected record of each source move (by record index); the moves must match.
    QList<QPair<const QCmdRec *, const QCmdRec *>> pairs(const XyRecords &out);

    std::unique_ptr<ProfileRig> m_rig;
    ZelHelperFactories m_previousFactories;
    std::unique_ptr<XyCore> m_core;
    std::unique_ptr<ScopedJob> m_job;
    ZelSurfaceCorrection m_correction;
    const KSurfaceCorrection *m_previous = nullptr;
};

void TstZelCorrection::init()
{
    m_rig.reset(new ProfileRig);
    ZelHelperFactories factories = zelHelperFactories();
    factories.cameraData = [](ZelCNC *) -> ZelCameraDataBase * { return new ZelCameraData; };
    // The factory has to be in place before the core object is made and loaded, or the core would
    // not get the real camera data that data() casts to.
    m_previousFactories = setZelHelperFactories(factories);
    m_core.reset(new XyCore);
    m_core->loadXMLs();
    QVERIFY(data());
    m_job.reset(new ScopedJob);
    // Remembered before the replacement, so that cleanup() can hand the global pointer back;
    // m_correction must not stay installed after this object is gone.
    m_previous = surfaceCorrection();
    setSurfaceCorrection(&m_correction);
}

void TstZelCorrection::cleanup()
{
    setSurfaceCorrection(m_previous);
    // The triangles point at markers held by the core's camera data, so they are dropped before
    // the core is.
    TriList.clear();
    m_job.reset();
    m_core.reset();
    // Restored only after the core is destroyed, so the core lives entirely under the factories it
    // was built with.
    setZelHelperFactories(m_previousFactories);
    m_rig.reset();
}

void TstZelCorrection::addGrid(double dx, double dy)
{
    // Sixteen markers at uneven distances over 300 x 200. Tests that add more rely on this count:
    // the next marker has index 16.
    for (double y : {0.0, 60.0, 140.0, 200.0})
        for (double x : {0.0, 90.0, 170.0, 300.0})
            addMarker(x, y, dx, dy);
}

void TstZelCorrection::correct(const QByteArray &text, XyRecords &out)
{
    const QString path = m_rig->workingDir() + "/part.nc";
    QVERIFY(writeTestFile(path, text));
    // The source records stay in m_job after the call, which is what lets pairs() compare them
    // with the corrected ones.
    m_job->job.loadFileNow(path);
    doCorrectionXY(m_job->job.records(), &out.list, path);
}

QList<QPair<const QCmdRec *, const QCmdRec *>> TstZelCorrection::pairs(const XyRecords &out)
{
    QList<QPair<const QCmdRec *, const QCmdRec *>> result;
    const QVector<QCmdRec *> &source = *m_job->job.records();
    // Pairing by index holds only if no record was left out or added. Otherwise the result is
    // empty, so callers check its size or count what they saw in it.
    if (source.size() != out.list.size())
        return result;
    for (int i = 0; i < source.size(); ++i)
        if (xyIsMove(source[i]))
            result << qMakePair(source.at(i), out.list.at(i));
    return result;
}

void TstZelCorrection::builtInMarkers_data()
{
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("y");
    QTest::addColumn<double>("ex");
    QTest::addColumn<double>("ey");
    // Each corner has its own pair of signs, here -2 in x and +2 in y, so a marker taken for
    // another corner's shows in the result.
    QTest::newRow("bottom left marker") << 2.5 << 2.5 << 0.5 << 4.5;
    QTest::newRow("top right marker") << 957.92 << 662.61 << 959.92 << 660.61;
    QTest::newRow("top left marker") << 2.5 << 662.61 << 4.5 << 664.61;
    QTest::newRow("bottom right marker") << 957.92 << 2.5 << 955.92 << 0.5;
    // The frame corners, 20 beyond a corner marker in both axes, follow that marker.
    QTest::newRow("bottom left frame") << -17.5 << -17.5 << -19.5 << -15.5;
    QTest::newRow("top right frame") << 977.92 << 682.61 << 979.92 << 680.61;
    QTest::newRow("top left frame") << -17.5 << 682.61 << -15.5 << 684.61;
}

void TstZelCorrection::builtInMarkers()
{
    QFETCH(double, x);
    QFETCH(double, y);
    QFETCH(double, ex);
    QFETCH(double, ey);
    // Measured markers are replaced by the built-in ones; 9602 is truncated.
    addMarker(500, 300, 40, 40);
    // The value 99 selects the built-in markers; the marker at (500, 300) with its offset of 40
    // would otherwise bend the result visibly.
    m_core->setGVariable(9602, 99.7);
    QCOMPARE(m_core->visionTest(), 99);
    XyRecords out;
    // Default formatting keeps six significant digits, enough to write 957.92 or -17.5 exactly, so
    // the parsed end can be found again within 1e-9.
    correct(QStringLiteral("G90 G1 X%1 Y%2 F1000\nG1 X480 Y330\n").arg(x).arg(y).toLatin1(), out);
    const auto moves = pairs(out);
    QVERIFY(!moves.isEmpty());
    const QCmdRec *line = nullptr;
    for (const auto &m : moves)
        if (xyNear(m.first->end.x, x, 1e-9) && xyNear(m.first->end.y, y, 1e-9))
            line = m.second;
    QVERIFY(line);
    VERIFY_XY(line->end.x, line->end.y, ex, ey, 1e-4);
    // Four built-in markers and the four frame markers; the measured one is gone.
    QCOMPARE(data()->points.size(), 8);
    QCOMPARE(data()->points.first()->x, 2.5);
    QCOMPARE(data()->points.first()->y, 662.61);
}

void TstZelCorrection::uniformOffset_data()
{
    QTest::addColumn<double>("dx");
    QTest::addColumn<double>("dy");
    QTest::newRow("right and down") << 1.5 << -0.75;
    QTest::newRow("left and up") << -3.0 << 2.25;
    QTest::newRow("none") << 0.0 << 0.0;
}

void TstZelCorrection::uniformOffset()
{
    QFETCH(double, dx);
    QFETCH(double, dy);
    // With one offset everywhere, each triangle's map is the same shift, so the expected result
    // does not depend on which triangle a point falls in. The frame markers span -20 to 320 by -20
    // to 220, which leaves (-40, 250) and (350, -35) outside all triangles.
    addGrid(dx, dy);
    XyRecords out;
    // Lines and arcs inside the markers, on them and beyond the frame markers.
    correct("G90 G0 X10 Y10\nG1 X90 Y60 F1000\nG2 X150 Y60 I30 J0\nG3 X120 Y90 I-30 J0\n"
            "G1 X-40 Y250\nG1 X350 Y-35\nG1 X170 Y140\n",
            out);
    const auto moves = pairs(out);
    QCOMPARE(moves.size(), 7);
    for (const auto &m : moves) {
        VERIFY_XY(m.second->start.x, m.second->start.y, m.first->start.x + dx,
                  m.first->start.y + dy, 1e-3);
        VERIFY_XY(m.second->end.x, m.second->end.y, m.first->end.x + dx, m.first->end.y + dy,
                  1e-3);
        // The centre has to move with the ends, or the arc would no longer have one radius.
        if (m.first->code == QCmdRec::CodeArc)
            VERIFY_XY(m.second->center.x, m.second->center.y, m.first->center.x + dx,
                      m.first->center.y + dy, 1e-3);
        // A pure shift turns nothing, so c has to come through as it was.
        QVERIFY(xyNear(m.second->start.c, m.first->start.c, 1e-6));
        QVERIFY(xyNear(m.second->end.c, m.first->end.c, 1e-6));
    }
}

void TstZelCorrection::measuringSectionLeftOut_data()
{
    QTest::addColumn<QByteArray>("job");
    QTest::addColumn<QList<int>>("leftOut"); // source lines without records in the copy
    QTest::newRow("one section")
        << QByteArray("G90 G1 X10 Y10 F1000\nM397\nG0 X50 Y50\nG0 X60 Y50\nM398\nG1 X30 Y30\n")
        << QList<int>{1, 2, 3, 4};
    QTest::newRow("two sections")
        << QByteArray("G90 G1 X10 Y10 F1000\nM397\nG0 X50 Y50\nM398\nG1 X30 Y30\nM397\n"
                      "G0 X60 Y50\nM398\nG1 X40 Y30\n")
        << QList<int>{1, 2, 3, 5, 6, 7};
    // Only an M397 starts a section: an M398 alone is copied.
    QTest::newRow("M398 alone") << QByteArray("G90 G1 X10 Y10 F1000\nM398\nG1 X30 Y30\n")
                                << QList<int>{};
}

void TstZelCorrection::measuringSectionLeftOut()
{
    QFETCH(QByteArray, job);
    QFETCH(QList<int>, leftOut);
    addGrid(1, 1);
    XyRecords out;
    correct(job, out);
    // Every other record is copied, in order.
    auto key = [](const QCmdRec *r) {
        // Line, code and technology code identify a record without its coordinates, which the
        // correction changes.
        return QStringLiteral("%1:%2:%3").arg(r->srcLine).arg(r->code).arg(r->techCode);
    };
    QStringList expected;
    for (const QCmdRec *r : *m_job->job.records())
        if (!leftOut.contains(r->srcLine))
            expected << key(r);
    QStringList copied;
    for (const QCmdRec *r : out.list)
        copied << key(r);
    QCOMPARE(copied, expected);
    // The M397 and M398 records of the job are among the ones left out.
    int sections = 0;
    // In the records, M397 appears as a technology record with code 2397; the code is a floating
    // value, hence the rounding.
    for (const QCmdRec *r : *m_job->job.records())
        if (r->code == QCmdRec::CodeTechnology && qRound(r->techCode) == 2397)
            ++sections;
    // The section count follows from the lines left out: none gives 0, four give 1, six give 2.
    QCOMPARE(sections, leftOut.isEmpty() ? 0 : leftOut.size() > 4 ? 2 : 1);
}

void TstZelCorrection::openMeasuringSectionCorrectsNothing()
{
    addGrid(1, 1);
    MessageCollector messages;
    XyRecords out;
    // The second M397 falls inside an open section and the M398 closes it; the third M397 is the
    // one left open. A closed section earlier in the job does not save the rest, and no partly
    // corrected job comes out.
    correct("G90 G1 X10 Y10 F1000\nM397\nG0 X50 Y50\nG1 X30 Y30\nM397\nM398\nM397\nG1 X5 Y5\n",
            out);
    QVERIFY(out.list.isEmpty());
    QVERIFY2(messages.texts().contains(
                 "Error: M397 without M398 in part.nc, the job is not corrected"),
             qPrintable(messages.texts().join('|')));
    QCOMPARE(messages.messages().last().level, 1);
    // Nothing is corrected: no frame markers, no triangulation.
    QCOMPARE(data()->points.size(), 16);
}

void TstZelCorrection::macroRecordsUnchanged()
{
    addGrid(2, -1);
    XyRecords out;
    correct("G90 G1 X10 Y10 F1000\nM100\nG1 X20 Y10\n", out);
    const auto moves = pairs(out);
    int inMacro = 0;
    for (const auto &m : moves) {
        // Macro moves keep even their start point: the first one still starts at (10, 10) although
        // the line before it now ends at (12, 9).
        if (m.first->state.inMacro) {
            ++inMacro;
            QCOMPARE(m.second->start.x, m.first->start.x);
            QCOMPARE(m.second->start.y, m.first->start.y);
            QCOMPARE(m.second->end.x, m.first->end.x);
            QCOMPARE(m.second->end.y, m.first->end.y);
        } else {
            VERIFY_XY(m.second->end.x, m.second->end.y, m.first->end.x + 2, m.first->end.y - 1,
                      1e-3);
        }
    }
    // Also guards against an empty pairing or a macro that was not expanded, in which case the
    // loop above would have checked nothing.
    QCOMPARE(inMacro, 2);
}

void TstZelCorrection::frameMarkersAccumulate()
{
    // Every corner has a different offset, so a frame marker that copied the wrong corner would be
    // noticed. The fifth marker lies inside and has no influence on the frame.
    addMarker(0, 0, 1, 2);
    addMarker(100, 0, 3, 4);
    addMarker(0, 100, 5, 6);
    addMarker(100, 100, 7, 8);
    addMarker(40, 50, 0, 0);
    // The second run finds the first run's frame markers in the list and treats them as measured
    // ones, so its own frame lies another 20 further out: top left goes from (-20, 120) to (-40,
    // 140).
    for (int run = 0; run < 2; ++run) {
        XyRecords out;
        correct("G90 G1 X50 Y50 F1000\n", out);
        QVERIFY(!out.list.isEmpty());
    }
    const QList<ZelCorrectionData *> &p = data()->points;
    // Five measured markers and four frame markers for each of the two runs.
    QCOMPARE(p.size(), 13);
    // TL, BL, TR, BR: program and measured positions moved, the offsets kept.
    const double first[4][4] = {{-20, 120, 5, 6}, {-20, -20, 1, 2}, {120, 120, 7, 8},
                                {120, -20, 3, 4}};
    const double sx[4] = {-20, -20, 20, 20}, sy[4] = {20, -20, 20, -20};
    for (int k = 0; k < 4; ++k) {
        for (int run = 0; run < 2; ++run) {
            // Each run appends behind what is there, so run 1 starts at index 9.
            const ZelCorrectionData *m = p.at(5 + 4 * run + k);
            const double x = first[k][0] + run * sx[k], y = first[k][1] + run * sy[k];
            QCOMPARE(m->x, x);
            QCOMPARE(m->y, y);
            QCOMPARE(m->dx, first[k][2]);
            QCOMPARE(m->dy, first[k][3]);
            QCOMPARE(m->xr, x + first[k][2]);
            // The measured position is recomputed from the moved program position; copying the
            // corner's own would leave it 20 off.
            QCOMPARE(m->yr, y + first[k][3]);
            QCOMPARE(m->z, 0.0);
        }
    }
}

void TstZelCorrection::nearMarkersFirstWins()
{
    addGrid(0, 0);
    addMarker(50, 100, 1, 1);
    // Only 0.0005 away from the marker before it, but with another offset. Using both would give a
    // sliver of a triangle with a steep jump between the two offsets.
    addMarker(50.0005, 100, 5, 5);
    XyRecords out;
    correct("G90 G1 X50 Y100 F1000\nG1 X60 Y110\n", out);
    QVERIFY(!TriList.empty());
    // Index 17 follows from the 16 grid markers and the first of the pair; frame markers are
    // appended after these, so it stays valid.
    const ZelCorrectionData *second = data()->points.at(17);
    bool firstUsed = false;
    for (const auto &t : TriList) {
        // Three distinct markers, each carried onto its measured position (a triangle with
        // one marker twice has no affine map).
        QVERIFY(t->vertexA != t->vertexB && t->vertexB != t->vertexC &&
                t->vertexA != t->vertexC);
        for (const ZelCorrectionData *v : {t->vertexA, t->vertexB, t->vertexC}) {
            QVERIFY(v != second);
            firstUsed = firstUsed || v == data()->points.at(16);
            // Copies, because map() changes its arguments in place and the marker must stay as it
            // is.
            double x = v->x, y = v->y;
            t->map(x, y);
            VERIFY_XY(x, y, v->xr, v->yr, 1e-3);
        }
    }
    QVERIFY(firstUsed);
    const auto moves = pairs(out);
    QVERIFY(!moves.isEmpty());
    // The first line ends exactly on the pair, so it takes the first marker's offset of (1, 1)
    // rather than (5, 5).
    VERIFY_XY(moves.first().second->end.x, moves.first().second->end.y, 51.0, 101.0, 1e-4);
}

void TstZelCorrection::markersFarFromOrigin()
{
    // Program positions beyond 32,768 units lose their thousandths in single precision.
    const double xs[] = {40033.33, 40099.9, 40166.66};
    for (double y : xs)
        for (double x : xs)
            addMarker(x, y, 1, -1);
    XyRecords out;
    correct("G90 G1 X40050 Y40050 F1000\nG1 X40120 Y40140\n", out);
    for (int i = 0; i < 9; ++i) {
        const ZelCorrectionData *marker = data()->points.at(i);
        bool corner = false;
        for (const auto &t : TriList)
            corner = corner || t->vertexA == marker || t->vertexB == marker ||
                     t->vertexC == marker;
        // A marker that is no corner of any triangle has been lost on the way, and its offset has
        // no effect on the job.
        QVERIFY2(corner, qPrintable(QString::number(i)));
    }
    const auto moves = pairs(out);
    QCOMPARE(moves.size(), 2);
    for (const auto &m : moves)
        VERIFY_XY(m.second->end.x, m.second->end.y, m.first->end.x + 1, m.first->end.y - 1,
                  1e-2);
}

void TstZelCorrection::noMarkers()
{
    MessageCollector messages;
    XyRecords out;
    correct("G90 G1 X50 Y50 F1000\n", out);
    QVERIFY(out.list.isEmpty());
    QVERIFY(messages.texts().contains("Error: Empty Camera Data, cannot proceed"));
    // The refusal comes first: no frame markers are made up and no marker log is written.
    QVERIFY(data()->points.isEmpty());
    QVERIFY(xyMarkerLogs().isEmpty());
    // Without an installed correction the job object's call says the same.
    setSurfaceCorrection(nullptr);
    // Emptied so that the second call's message can be compared as the whole list.
    messages.clear();
    doCorrectionXY(m_job->job.records(), &out.list, "part.nc");
    QVERIFY(out.list.isEmpty());
    QCOMPARE(messages.texts(), QStringList{"Error: Empty Camera Data, cannot proceed"});
}

void TstZelCorrection::jobWithoutRecords()
{
    addMarker(10, 20, 1, -2);
    addMarker(110, 20, 0.5, 0.25);
    QVector<QCmdRec *> none;
    XyRecords out;
    // Called on the object directly, without a job: the marker work is done even when there is
    // nothing to correct.
    m_correction.doCorrectionXY(&none, &out.list, QString());
    QVERIFY(out.list.isEmpty());
    // Two measured and four frame markers, while the log below lists just the two measured ones.
    QCOMPARE(data()->points.size(), 6);
    const QStringList logs = xyMarkerLogs();
    QCOMPARE(logs.size(), 1);
    // The digits differ from run to run, so only the shape of the name is checked.
    QVERIFY(QRegularExpression("^camera-dots_\\d\\d_\\d\\d_\\d\\d_\\d\\d\\d$")
                .match(logs.first())
                .hasMatch());
    // XrYr is the position plus the offset, here 10 + 1 and 20 - 2; lines end in CR LF on every
    // platform.
    QCOMPARE(readTestFile(logs.first()),
             QByteArray("0  PosXY  10.000000  20.000000  XrYr  11.000000  18.000000  "
                        "DotPosition  1.000000  -2.000000\r\n"
                        "1  PosXY  110.000000  20.000000  XrYr  110.500000  20.250000  "
                        "DotPosition  0.500000  0.250000\r\n"));
}

void TstZelCorrection::badMarkersRefused()
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    data()->appendData(nan, 5, 1, 1);
    data()->updateData(5, 5, nan, 1);
    // Neither way of adding accepts a NaN, be it in the position or in the offset.
    QVERIFY(data()->points.isEmpty());
    // One that reaches the list anyway is left out of the correction.
    addGrid(1, 1);
    // Placed in the middle of the grid, so that skipping it must not mix up the markers behind it.
    // The list takes ownership of the pointer.
    data()->points.insert(3, new ZelCorrectionData(nan, 50, 1, 1));
    // Its position is a valid one; only the offset, and with it the measured position, is
    // infinite.
    data()->points.append(new ZelCorrectionData(60, 50, std::numeric_limits<double>::infinity(), 1));
    XyRecords out;
    correct("G90 G1 X50 Y50 F1000\nG1 X250 Y150\n", out);
    const auto moves = pairs(out);
    QCOMPARE(moves.size(), 2);
    for (const auto &m : moves)
        VERIFY_XY(m.second->end.x, m.second->end.y, m.first->end.x + 1, m.first->end.y + 1,
                  1e-3);
}

void TstZelCorrection::visionFileHoldsCorrectedJob()
{
    m_core->setGVariable(9602, 99);
    const QString path = m_rig->workingDir() + "/part.nc";
    QVERIFY(writeTestFile(path, "G90 G0 X2.5 Y2.5\nG1 X957.92 Y662.61 F1000\nM397\nG0 X1 Y1\n"
                                "M398\nG1 X-17.5 Y-17.5\n"));
    m_job->job.loadFileNow(path);
    // Runs the whole path of a real job: correct the loaded records and write them as text beside
    // the source file.
    m_job->job.applyDistortionCorrection();
    ZelJob vision(nullptr, false);
    vision.loadFileNow(path + ".vision");
    QList<QPointF> ends;
    for (const QCmdRec *r : *vision.records())
        if (xyIsMove(r))
            ends << QPointF(r->end.x, r->end.y);
    // The same corners as in the built-in marker rows. The G0 to (1, 1) lies in the measuring
    // section, so three ends remain of four moves.
    const QList<QPointF> expected = {{0.5, 4.5}, {959.92, 660.61}, {-19.5, -15.5}};
    QCOMPARE(ends.size(), expected.size());
    for (int i = 0; i < ends.size(); ++i)
        VERIFY_XY(ends[i].x(), ends[i].y(), expected[i].x(), expected[i].y(), 1e-3);
}

void TstZelCorrection::visionFileOfOpenSection()
{
    m_core->setGVariable(9602, 99);
    const QString path = m_rig->workingDir() + "/part.nc";
    // The M397 is never closed, so even the G1 before it must not reach the corrected file.
    QVERIFY(writeTestFile(path, "G90 G1 X20 Y20 F1000\nM397\nG0 X1 Y1\n"));
    m_job->job.loadFileNow(path);
    m_job->job.applyDistortionCorrection();
    // An empty job: nothing runs when it is loaded and started.
    ZelJob vision(nullptr, false);
    vision.loadFileNow(path + ".vision");
    QVERIFY(std::none_of(vision.records()->begin(), vision.records()->end(), xyIsMove));
}

void TstZelCorrection::lineMeetsPlane()
{
    // The arguments are the line's direction, a point on it, the plane's normal and a point in the
    // plane. From (1, 2, 10) along z the line meets the plane z = 4 at (1, 2, 4); the direction
    // has length 2 and lies the other way, so it need be neither a unit vector nor point at the
    // plane.
    const auto p = intersectPoint({0, 0, 2}, {1, 2, 10}, {0, 0, 1}, {5, 5, 4});
    QVERIFY(p);
    QCOMPARE((*p)[0], 1.0);
    QCOMPARE((*p)[1], 2.0);
    QCOMPARE((*p)[2], 4.0);
    // A line along x runs parallel to the plane z = 0 and has no meeting point, which is reported
    // as an empty result instead of a division by zero.
    QVERIFY(!intersectPoint({1, 0, 0}, {0, 0, 10}, {0, 0, 1}, {0, 0, 0}));
}

#undef VERIFY_XY

ZEL_TEST(TstZelCorrection)
#include "tst_zelcorrection.moc"
