// The job 3D view offscreen (no viewer): its place in a scaled panel, the limit of one drawn
// position report per 50 ms on a test clock, the cut trace of a loaded tube job turned back onto
// the tube with its colours by the running line, the wait for a job to be loaded, and the tube
// offset by the chuck's side.

#include "support/tubejob.h"
#include "support/tubeupdate.h"

#include <core/kxmlitem.h>
#include <core/qcmdrec.h>
#include <core/tubesettings.h>
#include <nc/zeljob.h>
#include <screen/zelitemswidget.h>
#include <support/fakecorebase.h>
#include <support/itemattributes.h>
#include <support/logcapture.h>
#include <support/zeltestregistry.h>
#include <tube/model/kpart3d.h>
#include <tube/model/tubemodel.h>
#include <tube/solid/tubemodel3d.h>
#include <tube/view3d.h>

#include <BRepBndLib.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <Bnd_Box.hxx>
#include <Prs3d_LineAspect.hxx>

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>

namespace view3dtests
{

// A job of feed moves by hand (the program line numbers, counted from 0, on the right): the
// first feed on line 5 along X, then a turn of A by 30 degrees, then a tilt of B alone, then
// along X again.
const char *const handJob = "G90 G21\n"            // 0
                            "G0 X0 Y0 Z2 A0 B0\n"  // 1
                            "(turn)\n"              // 2
                            "(tilt)\n"              // 3
                            "(cut)\n"               // 4
                            "G1 X1 F100\n"          // 5
                            "G1 A30\n"              // 6
                            "G1 B30\n"              // 7
                            "G1 X3\n";              // 8

bool near(double a, double b)
{
    return std::fabs(a - b) < 1e-9;
}

// The colour a trace edge is drawn in: its own colour, else the trace's.
Quantity_Color edgeColour(const View3D &v, int i)
{
    const AIS_DataMapOfShapeDrawer &map = v.trace->CustomAspectsMap();
    const TopoDS_Shape &edge = v.traceEdges.at(i);
    if (map.IsBound(edge))
        return map.Find(edge)->LineAspect()->Aspect()->Color();
    Quantity_Color c;
    v.trace->Color(c);
    return c;
}

Quantity_Color named(int colour)
{
    return Quantity_Color(static_cast<Quantity_NameOfColor>(colour));
}

} // namespace view3dtests

class TstView3D : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void placement_data();
    void placement();
    void reportsAtMostEvery50ms();
    void offsetsComeOffThePosition();
    void tubePlacedAtTheOrigin_data();
    void tubePlacedAtTheOrigin();
    void handTrace_data();
    void handTrace();
    void traceColoursByLine();
    void traceOfATubeProgram();
    void waitsForTheJob();
    void hiddenViewStopsWaiting();
    void ownJobAndReset();
    void tubeOffsetByChuck_data();
    void tubeOffsetByChuck();

private:
    // The hand job written and loaded into `job` as the loaded job.
    bool loadHandJob(ZelJob &job);
    FakeCoreBase *core = nullptr;
    ScopedCoreObject *scope = nullptr;
    ZelJob *savedJob = nullptr;
    QTemporaryDir dir;
    qint64 fakeNow = 1000;
};

void TstView3D::init()
{
    TubeShape = TopoDS_Shape();
    StepCfg = step_cfg_t{};
    cad3d_settings = cad3d_settings_t{};
    cad3d_settings.tube_pipe_orientation = 1;
    cad3d_settings.tube_chuck_position = 1;
    CutoutsData.clear();
    LeftEndData = cutout_configuration_t{};
    RightEndData = cutout_configuration_t{};
    core = new FakeCoreBase;
    core->setMetricModes();
    core->axesMask = 0x1f;
    // A and B are rotary: the records carry them in radians.
    core->axisTypes[3] = 3;
    core->axisTypes[4] = 3;
    scope = new ScopedCoreObject(core);
    savedJob = KJob;
    fakeNow = 1000;
}

void TstView3D::cleanup()
{
    KJob = savedJob;
    delete scope;
    scope = nullptr;
    delete core;
    core = nullptr;
    CutoutsData.clear();
    TubeShape = TopoDS_Shape();
    cad3d_settings = cad3d_settings_t{};
}

bool TstView3D::loadHandJob(ZelJob &job)
{
    const QString path = dir.filePath(QStringLiteral("hand.nc"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(view3dtests::handJob) < 0)
        return false;
    file.close();
    KJob = &job;
    job.loadFileNow(path);
    return !job.records()->isEmpty();
}

void TstView3D::placement_data()
{
    QTest::addColumn<QString>("position");
    QTest::addColumn<QString>("width");
    QTest::addColumn<QString>("height");
    QTest::addColumn<bool>("inPanel");
    QTest::addColumn<QRect>("expected");
    // The panel is drawn for 800 x 600 and shown at 400 x 300.
    QTest::newRow("half the design size") << "120;40" << "400" << "300" << true
                                          << QRect(60, 20, 200, 150);
    QTest::newRow("rounded halves") << "3;5" << "7" << "9" << true << QRect(2, 3, 4, 5);
    // Unplaced: where Qt put it, at the item's size.
    QTest::newRow("one number") << "120" << "400" << "300" << true << QRect(0, 0, 400, 300);
    QTest::newRow("three numbers") << "1;2;3" << "400" << "300" << true
                                   << QRect(0, 0, 400, 300);
    QTest::newRow("not a number") << "12;4x" << "400" << "300" << true
                                  << QRect(0, 0, 400, 300);
    // Without a size that parses the view keeps a child widget's first geometry.
    QTest::newRow("width not a number") << "120;40" << "4x0" << "300" << true
                                        << QRect(0, 0, 100, 30);
    QTest::newRow("no height") << "120;40" << "400" << "" << true << QRect(0, 0, 100, 30);
    QTest::newRow("outside a panel") << "120;40" << "400" << "300" << false
                                     << QRect(0, 0, 400, 300);
}

void TstView3D::placement()
{
    QFETCH(QString, position);
    QFETCH(QString, width);
    QFETCH(QString, height);
    QFETCH(bool, inPanel);
    QFETCH(QRect, expected);
    ZelItemsWidget panel(nullptr);
    panel.baseWidth = 800;
    panel.baseHeight = 600;
    panel.resize(400, 300);
    QWidget plain;
    plain.resize(400, 300);
    KXmlItem item;
    setItemAttributes(item, {QStringLiteral("position=") + position,
                             QStringLiteral("width=") + width,
                             QStringLiteral("height=") + height});
    View3D v(inPanel ? static_cast<QWidget *>(&panel) : &plain, &item);
    v.addSelf();
    QCOMPARE(v.geometry(), expected);
}

void TstView3D::reportsAtMostEvery50ms()
{
    View3D v(nullptr, nullptr);
    v.clock = [this] { return fakeNow; };
    QSignalSpy shown(&v, &View3D::redisplayed);
    // Before the scene exists a report is dropped.
    v.updatePosition(ZelXPoint(1, 2, 3), 0, 0);
    QCOMPARE(shown.count(), 0);

    v.createGeometry();
    QVERIFY(v.geometryReady);
    QCOMPARE(v.lastUpdateMs, fakeNow - 1000000);
    // The first report is drawn at once.
    v.updatePosition(ZelXPoint(5, 2, 3), 0, 0);
    QCOMPARE(shown.count(), 1);
    QCOMPARE(v.shownX, 5.0);
    QCOMPARE(v.lastUpdateMs, qint64(1000));
    // The second, 10 ms later, waits for the 50 ms timer.
    fakeNow = 1010;
    v.updatePosition(ZelXPoint(6, 2, 3), 0, 0);
    QCOMPARE(shown.count(), 1);
    QCOMPARE(v.shownX, 5.0);
    QVERIFY(v.positionTimer.isActive());
    QCOMPARE(v.positionTimer.interval(), 50);
    QCOMPARE(v.pendingPoint.x, 6.0);
    fakeNow = 1060;
    QVERIFY(shown.wait());
    QCOMPARE(shown.count(), 2);
    QCOMPARE(v.shownX, 6.0);
    QCOMPARE(v.lastUpdateMs, qint64(1060));
    QVERIFY(!v.positionTimer.isActive());

    // Within 0.001 on every axis: only the time of the last update moves.
    fakeNow = 1070;
    ZelXPoint same(6.0009, 1.9991, 3.0009);
    same.a = 0.0009;
    same.b = -0.0009;
    v.updatePosition(same, 0, 0);
    QCOMPARE(shown.count(), 2);
    QCOMPARE(v.lastUpdateMs, qint64(1070));
    QVERIFY(!v.positionTimer.isActive());
    // A move of 0.001 on one axis is a move.
    fakeNow = 1200;
    ZelXPoint turned(6, 2, 3);
    turned.b = 0.001;
    v.updatePosition(turned, 0, 0);
    QCOMPARE(shown.count(), 3);
    QCOMPARE(v.shownB, 0.001);

    // After a scene build the next report is drawn at once.
    fakeNow = 1210;
    v.createGeometry();
    fakeNow = 1215;
    v.updatePosition(ZelXPoint(7, 2, 3), 0, 0);
    QCOMPARE(shown.count(), 4);
    QCOMPARE(v.shownX, 7.0);
}

void TstView3D::offsetsComeOffThePosition()
{
    View3D v(nullptr, nullptr);
    v.clock = [this] { return fakeNow; };
    v.createGeometry();
    // Tool 2 of the table (entry 0 counts too), G54's offsets.
    core->setGVariable(5400, 2);
    core->toolX[0] = 0.5;
    core->toolX[2] = 1.0;
    core->toolY[2] = 2.0;
    core->toolZ[2] = 3.0;
    core->setGVariable(5221, 10.0);
    core->setGVariable(5222, 20.0);
    core->setGVariable(5223, 30.0);
    ZelXPoint p(100, 200, 300);
    p.a = 1.5;
    p.b = -0.25;
    v.updatePosition(p, 0, 0);
    QCOMPARE(v.shownX, 100.0 - 1.5 - 10.0);
    QCOMPARE(v.shownY, 200.0 - 2.0 - 20.0);
    QCOMPARE(v.shownZ, 300.0 - 3.0 - 30.0);
    QCOMPARE(v.shownA, 1.5);
    QCOMPARE(v.shownB, -0.25);
}

void TstView3D::tubePlacedAtTheOrigin_data()
{
    QTest::addColumn<int>("orientation");
    QTest::addColumn<QVector<double>>("box");
    // A solid from X 5 to 25, 2 across, of a part without end contours: its left end at the
    // origin, along X or, turned a quarter turn about Z, along Y.
    QTest::newRow("along X") << 1 << QVector<double>{0, -1, -1, 20, 1, 1};
    QTest::newRow("along Y") << 2 << QVector<double>{-1, 0, -1, 1, 20, 1};
    QTest::newRow("other orientation") << 0 << QVector<double>{5, -1, -1, 25, 1, 1};
}

void TstView3D::tubePlacedAtTheOrigin()
{
    QFETCH(int, orientation);
    QFETCH(QVector<double>, box);
    cad3d_settings.tube_pipe_orientation = orientation;
    TubeShape = BRepPrimAPI_MakeBox(gp_Pnt(5, -1, -1), 20.0, 2.0, 2.0).Shape();
    View3D v(nullptr, nullptr);
    v.createGeometry();
    QVERIFY(v.geometryReady);
    QVERIFY(!v.tubeObject.IsNull());
    Bnd_Box shown;
    BRepBndLib::Add(v.tubeObject->Shape(), shown);
    double b[6] = {};
    shown.Get(b[0], b[1], b[2], b[3], b[4], b[5]);
    for (int i = 0; i < 6; ++i)
        QVERIFY2(std::fabs(b[i] - box.at(i)) < 1e-6,
                 qPrintable(QStringLiteral("%1: %2").arg(i).arg(b[i])));
    if (orientation == 1 || orientation == 2) {
        QVERIFY(std::fabs(v.getTubePart()->minX - 5.0) < 1e-6);
        QVERIFY(!v.axisLine.IsNull());
    } else {
        QVERIFY(v.axisLine.IsNull());
    }
}

void TstView3D::handTrace_data()
{
    QTest::addColumn<int>("orientation");
    QTest::addColumn<QVector<int>>("lines");
    QTest::addColumn<QVector<double>>("points");
    const double c30 = std::sqrt(3.0) / 2.0;
    // Along X: the turn of A by 30 takes (1, 0, 2) to (1, 2 sin 30, 2 cos 30); the tilt of B
    // alone moves nothing.
    const double r3 = std::sqrt(3.0);
    QTest::newRow("along X") << 1 << QVector<int>{5, 6, 8}
                             << QVector<double>{0, 0, 2, 1, 0, 2, 1, 0, 2, 1, 1, r3,
                                                // X 1 to 3 at A 30.
                                                1, 1, r3, 3, 1, r3};
    // Along Y: x goes to -x; the turn of A moves nothing; B 30 turns (1, 0, 2) to
    // (-(cos 30 + 2 sin 30), 0, 2 cos 30 - sin 30).
    QTest::newRow("along Y") << 2 << QVector<int>{5, 7, 8}
                             << QVector<double>{0, 0, 2, -1, 0, 2, -1, 0, 2, -(c30 + 1.0), 0,
                                                2 * c30 - 0.5,
                                                -(c30 + 1.0), 0, 2 * c30 - 0.5,
                                                -(3 * c30 + 1.0), 0, 2 * c30 - 1.5};
    QTest::newRow("other orientation") << 0 << QVector<int>{} << QVector<double>{};
}

void TstView3D::handTrace()
{
    QFETCH(int, orientation);
    QFETCH(QVector<int>, lines);
    QFETCH(QVector<double>, points);
    cad3d_settings.tube_pipe_orientation = orientation;
    ZelJob job(nullptr, false);
    QVERIFY(loadHandJob(job));
    View3D v(nullptr, nullptr);
    v.createTrace();
    QCOMPARE(v.wireData.size(), lines.size());
    QCOMPARE(v.traceEdges.size(), lines.size());
    QVERIFY(!v.trace.IsNull());
    for (int i = 0; i < lines.size(); ++i) {
        const wire_data_t &w = v.wireData.at(i);
        QCOMPARE(w.line, lines.at(i));
        for (int k = 0; k < 3; ++k) {
            QVERIFY2(view3dtests::near(w.start[k], points.at(6 * i + k)), qPrintable(QString::number(i)));
            QVERIFY2(view3dtests::near(w.end[k], points.at(6 * i + 3 + k)), qPrintable(QString::number(i)));
        }
    }
    // A second build replaces the first.
    v.createTrace();
    QCOMPARE(v.wireData.size(), lines.size());

    // A job without feed moves gives an empty trace.
    QStringList rapid{QStringLiteral("G90 G21"), QStringLiteral("G0 X5 A90")};
    job.loadStringList(rapid);
    job.waitForParsed(10000);
    v.createTrace();
    QCOMPARE(v.wireData.size(), 0);
    QVERIFY(!v.trace.IsNull());
}

void TstView3D::traceColoursByLine()
{
    ZelJob job(nullptr, false);
    QVERIFY(loadHandJob(job));
    View3D v(nullptr, nullptr);
    v.clock = [this] { return fakeNow; };
    v.createTrace();
    QCOMPARE(v.wireData.size(), 3);
    const Quantity_Color green = view3dtests::named(230), red = view3dtests::named(407);
    // Line 3 runs: everything still to cut.
    v.displayTrace(3);
    QCOMPARE(v.lastLine, 3);
    for (int i = 0; i < 3; ++i)
        QVERIFY(view3dtests::edgeColour(v, i) == green);
    QCOMPARE(v.trace->Width(), 2.0);
    // From line 5 the first edge is cut.
    v.displayTrace(5);
    QVERIFY(view3dtests::edgeColour(v, 0) == red);
    QVERIFY(view3dtests::edgeColour(v, 1) == green);
    QVERIFY(view3dtests::edgeColour(v, 2) == green);
    // Line 7 (the tilt, no edge of its own): both edges up to line 6.
    v.displayTrace(7);
    QVERIFY(view3dtests::edgeColour(v, 0) == red);
    QVERIFY(view3dtests::edgeColour(v, 1) == red);
    QVERIFY(view3dtests::edgeColour(v, 2) == green);
    // A run started again: green again.
    v.displayTrace(0);
    for (int i = 0; i < 3; ++i)
        QVERIFY(view3dtests::edgeColour(v, i) == green);

    // The position reports colour by the line the machine runs.
    v.createGeometry();
    core->ncPointerLine = 8;
    v.updatePosition(ZelXPoint(4, 0, 2), 0, 0);
    QCOMPARE(v.lastLine, 8);
    for (int i = 0; i < 3; ++i)
        QVERIFY(view3dtests::edgeColour(v, i) == red);
}

void TstView3D::traceOfATubeProgram()
{
    cad3d_settings.cutheight = 0.1;
    cad3d_settings.lead_size = 0.2;
    cad3d_settings.lift_height = 0.5;
    cad3d_settings.cutspeed = 100.0;
    cad3d_settings.AxisB = 1;
    TubeModel3D model;
    QVERIFY(tubeUpdateFromFile(model, QStringLiteral(ZEL_TEST_DATA "/round-weld-motion.pipe3d")));
    KPart3d &part = *model.getTubePart();
    part.round4leads();
    part.leftWeldPreparation = 1;
    part.leftBevelAngle = 37.5;
    const QString path = dir.filePath(QStringLiteral("tube.nc"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(tubeJobText(part).toLatin1());
    file.close();
    ZelJob job(nullptr, false);
    KJob = &job;
    job.loadFileNow(path);

    View3D v(nullptr, nullptr);
    v.createTrace();
    // Every feed move whose ends, each turned back by its own A about X, lie apart.
    int feeds = 0, zeroLength = 0;
    QVector<wire_data_t> expected;
    for (const QCmdRec *r : qAsConst(*job.records())) {
        if (r->code != QCmdRec::CodeLine)
            continue;
        ++feeds;
        const auto back = [](const ZelXPoint &p, double out[3]) {
            out[0] = p.x;
            out[1] = p.y * std::cos(p.a) + p.z * std::sin(p.a);
            out[2] = p.z * std::cos(p.a) - p.y * std::sin(p.a);
        };
        wire_data_t w;
        back(r->start, w.start);
        back(r->end, w.end);
        w.line = r->srcLine;
        const double d = std::sqrt(std::pow(w.end[0] - w.start[0], 2) +
                                   std::pow(w.end[1] - w.start[1], 2) +
                                   std::pow(w.end[2] - w.start[2], 2));
        if (d <= 1e-7) {
            ++zeroLength;
            continue;
        }
        expected.append(w);
    }
    QVERIFY(feeds > 100);
    // The program's moves that stay in place on the tube give no edge.
    QVERIFY(zeroLength > 0);
    QCOMPARE(v.wireData.size(), feeds - zeroLength);
    for (int i = 0; i < expected.size(); ++i) {
        const wire_data_t &w = v.wireData.at(i);
        QCOMPARE(w.line, expected.at(i).line);
        for (int k = 0; k < 3; ++k) {
            QVERIFY(std::fabs(w.start[k] - expected.at(i).start[k]) < 1e-12);
            QVERIFY(std::fabs(w.end[k] - expected.at(i).end[k]) < 1e-12);
        }
    }
}

void TstView3D::waitsForTheJob()
{
    View3D v(nullptr, nullptr);
    v.resize(100, 80);
    v.show();
    QVERIFY(v.isVisible());
    // No job: asked again in 200 ms.
    KJob = nullptr;
    v.traceTimer.stop();
    v.checkTraceReady();
    QVERIFY(v.traceTimer.isActive());
    QCOMPARE(v.traceTimer.interval(), 200);
    QVERIFY(v.traceTimer.isSingleShot());

    ZelJob job(nullptr, false);
    QVERIFY(loadHandJob(job));
    // Still loading (either progress below 0.999): asked again.
    const struct {
        double load, parse;
        bool ready;
    } steps[] = {{0.5, 1.0, false}, {1.0, 0.998, false}, {0.999, 0.999, true}};
    for (const auto &s : steps) {
        job.loadProgress = s.load;
        job.parseProgress = s.parse;
        v.traceTimer.stop();
        v.wireData.clear();
        v.checkTraceReady();
        QCOMPARE(v.traceTimer.isActive(), !s.ready);
        QCOMPARE(v.wireData.size(), s.ready ? 3 : 0);
    }
    // A job whose lock another holds (a parse on the job's thread): the trace stays, asked
    // again.
    job.jobLock.lock();
    v.traceTimer.stop();
    v.createTrace();
    QCOMPARE(v.wireData.size(), 3);
    QVERIFY(v.traceTimer.isActive());
    job.jobLock.unlock();
    v.traceTimer.stop();

    // A new job while the view waits: the timer gets there.
    job.loadProgress = 0.0;
    v.changeProgramL();
    QVERIFY(v.traceTimer.isActive());
    job.loadProgress = 1.0;
    v.wireData.clear();
    QTRY_COMPARE(v.wireData.size(), 3);
    QVERIFY(!v.traceTimer.isActive());
}

void TstView3D::hiddenViewStopsWaiting()
{
    View3D v(nullptr, nullptr);
    KJob = nullptr;
    LogCapture log;
    v.checkTraceReady();
    QCOMPARE(log.count(QStringLiteral("View3D::checkTraceReady():: NOT VISIBLE ::EXIT")), 1);
    QVERIFY(!v.traceTimer.isActive());
    // The scene build asks once more, 100 ms later, and stops again.
    v.createGeometry();
    QVERIFY(v.traceTimer.isActive());
    QCOMPARE(v.traceTimer.interval(), 100);
    QTRY_COMPARE(log.count(QStringLiteral("View3D::checkTraceReady():: NOT VISIBLE ::EXIT")), 2);
    QVERIFY(!v.traceTimer.isActive());
}

void TstView3D::ownJobAndReset()
{
    ZelJob job(nullptr, false);
    QVERIFY(loadHandJob(job));
    View3D v(nullptr, nullptr);
    v.createTrace();
    v.lastLine = 7;
    v.resetTrace();
    QCOMPARE(v.lastLine, 0);
    QVERIFY(v.trace.IsNull());

    v.createTrace();
    v.lastLine = 7;
    const QString path = dir.filePath(QStringLiteral("hand.nc"));
    v.changeProgramFile(path);
    QCOMPARE(v.programFile, path);
    QCOMPARE(v.lastLine, 0);
    QVERIFY(v.trace.IsNull());
    QVERIFY(v.ownJob);
    QVERIFY(v.ownJob != KJob);
    QCOMPARE(v.ownJob->records()->size(), job.records()->size());
}

void TstView3D::tubeOffsetByChuck_data()
{
    QTest::addColumn<int>("orientation");
    QTest::addColumn<int>("chuck");
    QTest::addColumn<QVector<double>>("offset");
    QTest::newRow("along X, chuck 0") << 1 << 0 << QVector<double>{-3, 0, 0};
    QTest::newRow("along Y, chuck 0") << 2 << 0 << QVector<double>{0, -3, 0};
    QTest::newRow("along X, chuck 1") << 1 << 1 << QVector<double>{0, 0, 0};
    QTest::newRow("along X, chuck 2") << 1 << 2 << QVector<double>{0, 0, 0};
    QTest::newRow("along Y, chuck 1") << 2 << 1 << QVector<double>{0, 0, 0};
    QTest::newRow("along Y, chuck 2") << 2 << 2 << QVector<double>{0, 0, 0};
    // Unchanged.
    QTest::newRow("other orientation") << 0 << 0 << QVector<double>{7, 8, 9};
}

void TstView3D::tubeOffsetByChuck()
{
    QFETCH(int, orientation);
    QFETCH(int, chuck);
    QFETCH(QVector<double>, offset);
    cad3d_settings.tube_pipe_orientation = orientation;
    cad3d_settings.tube_chuck_position = chuck;
    // Nothing without a view.
    View3D::setTubeOffset();
    View3D *v = new View3D(nullptr, nullptr);
    View3d = v;
    v->tubeOffset = ZelXPoint(7, 8, 9);
    v->getTubePart()->printData.xOffset = 3.0;
    v->setTubeOffset();
    QCOMPARE(v->tubeOffset.x, offset.at(0));
    QCOMPARE(v->tubeOffset.y, offset.at(1));
    QCOMPARE(v->tubeOffset.z, offset.at(2));
    delete v;
    QVERIFY(!View3d);
}

ZEL_TEST(TstView3D)
#include "tst_view3d.moc"
