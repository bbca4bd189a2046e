// Plate alignment on the core object: the four-point and three-point calculations on probed
// points, the built-in test sets, the sequence started by G-variable 5740 (stop, calculation,
// the job turned and re-origined, the start) with the direct runs, stops and starts recorded,
// and the alignment on the controller simulator.
#include <support/corethreads.h>
#include "jobfiles.h"
#include "jobrig.h"
#include "quietdialogs.h"
#include "quietviews.h"
#include "scopedjob.h"
#include "scopedscreens.h"

#include <core/qcmdrec.h>
#include <machine/zelcnc.h>
#include <nc/kheightmap.h>
#include <nc/zeljob.h>
#include <support/messagecollector.h>
#include <support/zeltestregistry.h>

#include <QtTest>
#include <cmath>

namespace
{

// Tells when the core object starts the job.
class StartNotifier : public QObject
{
    Q_OBJECT

signals:
    void played();
};

class PlateCore : public ZelCNC
{
public:
    PlateCore()
    {
        xml_cfg.profile_type = 0;
        configuredAxesMask = 0x7;
        setNotConfigured(false);
    }
    ~PlateCore() override { stopCoreThreads(*this); }
    void resetProgramState2() override {}
    void resetProgramState(bool) override { events << QStringLiteral("reset"); }
    void stopProgram(int reason) override
    {
        events << QStringLiteral("stop %1").arg(reason);
    }
    bool directRun(QStringList *lines) override
    {
        events << lines->join(QLatin1Char('|'));
        return true;
    }
    void playerPlay() override
    {
        events << QStringLiteral("play");
        emit starts.played();
    }
    QStringList events;
    StartNotifier starts;
};

using PlateScreens = ScopedScreens<ProgressDialogs, QuietViews>;

// The point (x, y) turned by `degrees` about the origin.
QPointF turned(double x, double y, double degrees)
{
    const double a = degrees * M_PI / 180.0;
    return QPointF(x * std::cos(a) - y * std::sin(a), x * std::sin(a) + y * std::cos(a));
}

void setPoints(ZelCNC &cnc, const QVector<QPointF> &points)
{
    cnc.heightMap()->clearPoints();
    for (const QPointF &p : points)
        cnc.heightMap()->points.append(new X3Point(p.x(), p.y(), 0.0));
}

// The points turned by `degrees` about the origin, then moved by `shift`.
QVector<QPointF> turnedPoints(const QVector<QPointF> &points, double degrees,
                              const QPointF &shift = QPointF())
{
    QVector<QPointF> out;
    for (const QPointF &p : points)
        out << turned(p.x(), p.y(), degrees) + shift;
    return out;
}

const QByteArray PlateJob = "G21 G90 G0 X10 Y0\nG1 X60 F1000\nG1 Y40\n";

} // namespace

class TstZelCNCPlate : public QObject
{
    Q_OBJECT

private slots:
    void calculation_data();
    void calculation();
    void builtInTestSets();
    void threePointsWithoutSequenceStartNothing();
    void sequenceTurnsAndReoriginsTheJob_data();
    void sequenceTurnsAndReoriginsTheJob();
    void runningJobIsNotTurned();
    void alignmentOnTheSimulator();
};

void TstZelCNCPlate::calculation_data()
{
    QTest::addColumn<bool>("three");
    QTest::addColumn<QVector<QPointF>>("points");
    QTest::addColumn<double>("angle"); // degrees
    QTest::addColumn<double>("x0");
    QTest::addColumn<double>("y0");
    QTest::addColumn<QString>("message");
    const QVector<QPointF> four{{150, 0}, {100, 0}, {0, 50}, {0, 150}};
    const QVector<QPointF> three{{100, 0}, {0, 50}, {0, 150}};
    QTest::newRow("four points, turned 2 degrees")
        << false << turnedPoints(four, 2) << 2.0 << 0.0 << 0.0 << "(0.000, 0.000)  2.000";
    QTest::newRow("three points, turned 2 degrees")
        << true << turnedPoints(three, 2) << 2.0 << 0.0 << 0.0 << "(0.000, 0.000)  2.000";
    QTest::newRow("three points, square to the axes")
        << true << three << 0.0 << 0.0 << 0.0 << "(0.000, 0.000)  0.000";
    // A corner at (20, 10), turned -3 degrees; point 1 lies far off and is not used.
    const QVector<QPointF> five =
        turnedPoints({{150, 0}, {900, 900}, {100, 0}, {0, 50}, {0, 150}}, -3, {20, 10});
    QTest::newRow("five points: the second is not used")
        << false << five << -3.0 << 20.0 << 10.0 << "(20.000, 10.000)  -3.000";
    QTest::newRow("fewer than four") << false << three << 0.0 << 0.0 << 0.0
                                     << "Plate Alignment Error: Number of points less than 4";
    QTest::newRow("not three") << true << four << 0.0 << 0.0 << 0.0
                               << "(3)Plate Alignment Error: 3 Reference Points expected";
    // Both edges along X: no corner.
    QTest::newRow("parallel edges")
        << false << QVector<QPointF>{{150, 0}, {100, 0}, {0, 50}, {100, 50}} << 0.0 << 0.0
        << 0.0 << "Plate Alignment Error: the measured edges give no corner";
    QTest::newRow("points that are no numbers")
        << false << QVector<QPointF>{{qQNaN(), 0}, {100, 0}, {0, 50}, {0, 150}} << 0.0 << 0.0
        << 0.0 << "Plate Alignment Error: the measured edges give no corner";
    // Points 1 and 2 on top of each other: no Y edge.
    QTest::newRow("three points, two alike")
        << true << QVector<QPointF>{{100, 0}, {0, 50}, {0, 50}} << 0.0 << 0.0 << 0.0
        << "Plate Alignment Error: the measured edges give no corner";
}

void TstZelCNCPlate::calculation()
{
    QFETCH(bool, three);
    QFETCH(QVector<QPointF>, points);
    QFETCH(double, angle);
    QFETCH(double, x0);
    QFETCH(double, y0);
    QFETCH(QString, message);
    MessageCollector messages;
    PlateScreens screens;
    PlateCore cnc;
    setPoints(cnc, points);
    if (three)
        cnc.plateAdjust3Calculate();
    else
        cnc.plateAdjustCalculate();
    QVERIFY2(std::fabs(cnc.plateAngle() * 180.0 / M_PI - angle) < 1e-9,
             qPrintable(QString::number(cnc.plateAngle() * 180.0 / M_PI, 'g', 17)));
    QVERIFY2(std::fabs(cnc.plateX0() - x0) < 1e-10 && std::fabs(cnc.plateY0() - y0) < 1e-10,
             qPrintable(QStringLiteral("%1 %2").arg(cnc.plateX0()).arg(cnc.plateY0())));
    // A corner at 0 may come out as a tiny negative number, written "-0.000".
    QStringList texts = messages.texts();
    for (QString &t : texts)
        t.replace(QLatin1String("-0.000"), QLatin1String("0.000"));
    QCOMPARE(texts, QStringList{message});
}

void TstZelCNCPlate::builtInTestSets()
{
    MessageCollector messages;
    PlateScreens screens;
    PlateCore cnc;
    cnc.setGVariable(5740, 333);
    const QStringList results = messages.texts().filter(QStringLiteral("  "));
    QCOMPARE(results, (QStringList{"(25.416, 69.588)  -1.374", "(25.358, 70.071)  -1.527",
                                   "(25.451, 69.761)  -1.450"}));
    // Each set's points, then its result; the list keeps the third set.
    QCOMPARE(messages.texts().size(), 3 * 5);
    QCOMPARE(messages.texts()[10], QStringLiteral("(0) 254.980 63.950"));
    QCOMPARE(cnc.heightMap()->points.size(), 4);
    QCOMPARE(cnc.heightMap()->points[1]->x, 154.97);
    QCOMPARE(cnc.getFVariable(5740), -1.0);
    QCOMPARE(cnc.plateStep(), 0);
    QVERIFY(cnc.events.isEmpty());
    QVERIFY(screens.dialogs.calls.isEmpty());
}

void TstZelCNCPlate::threePointsWithoutSequenceStartNothing()
{
    // Square to the axes, and refused: no sequence, no box, nothing run.
    for (const QVector<QPointF> &points :
         {QVector<QPointF>{{100, 0}, {0, 50}, {0, 150}}, QVector<QPointF>{{100, 0}, {0, 50}}}) {
        PlateScreens screens;
        PlateCore cnc;
        setPoints(cnc, points);
        cnc.setGVariable(5740, 201);
        QCOMPARE(cnc.getFVariable(5740), -1.0);
        // The sequence opens its box as it arms its first step: none is open.
        QVERIFY(screens.dialogs.calls.isEmpty());
        QSignalSpy started(&cnc.starts, &StartNotifier::played);
        QVERIFY(!started.wait(1600));
        QVERIFY(cnc.events.isEmpty());
    }
}

void TstZelCNCPlate::sequenceTurnsAndReoriginsTheJob_data()
{
    QTest::addColumn<int>("command");
    QTest::addColumn<bool>("starts");
    QTest::newRow("200: four points, started") << 200 << true;
    QTest::newRow("201: three points, started") << 201 << true;
    QTest::newRow("202: three points, not started") << 202 << false;
}

void TstZelCNCPlate::sequenceTurnsAndReoriginsTheJob()
{
    QFETCH(int, command);
    QFETCH(bool, starts);
    PlateScreens screens;
    ScopedJob job;
    PlateCore cnc;
    const QString file = screens.path(QStringLiteral("part.nc"));
    QVERIFY(writeFile(file, PlateJob));
    cnc.loadJobFile(file, false, false, false);
    QVERIFY(KJob && KJob->waitForParsed());
    // A corner at (10, 5), turned 2 degrees; the machine stands at the origin.
    setPoints(cnc, command == 200
                       ? turnedPoints({{150, 0}, {100, 0}, {0, 50}, {0, 150}}, 2, {10, 5})
                       : turnedPoints({{100, 0}, {0, 50}, {0, 150}}, 2, {10, 5}));
    cnc.setGVariable(5740, command);
    QCOMPARE(cnc.getFVariable(5740), -1.0);
    QCOMPARE(cnc.plateStep(), 0);
    QCOMPARE(screens.dialogs.calls, QStringList{"open"});
    // The job is stopped first, then the corner made the origin, then the job reset (and
    // started).
    QStringList expected{"stop 112", "G90G92 X-10.0000 Y-5.0000", "reset"};
    if (starts)
        expected << "play";
    QTRY_COMPARE_WITH_TIMEOUT(cnc.events, expected, 10000);
    QCOMPARE(screens.dialogs.calls, (QStringList{"open", "inc", "inc", "inc", "inc", "close"}));
    // The job is the rotated one: its first point (10, 0) turned 2 degrees.
    QTRY_COMPARE(cnc.filenameOperate(), file + QStringLiteral("__rotated__.nc"));
    QVERIFY(KJob->waitForParsed());
    const QCmdRec *rapid = nullptr;
    for (const QCmdRec *r : *KJob->records())
        if (!rapid && r->code == QCmdRec::CodeRapid)
            rapid = r;
    QVERIFY(rapid);
    const QPointF first = turned(10, 0, 2);
    QVERIFY2(std::fabs(rapid->end.x - first.x()) < 1e-3 &&
                 std::fabs(rapid->end.y - first.y()) < 1e-3,
             qPrintable(QStringLiteral("%1 %2").arg(rapid->end.x).arg(rapid->end.y)));
    QCOMPARE(cnc.plateStep(), 0);
    if (!starts) {
        QSignalSpy started(&cnc.starts, &StartNotifier::played);
        QVERIFY(!started.wait(700));
    }
}

void TstZelCNCPlate::runningJobIsNotTurned()
{
    MessageCollector messages;
    PlateScreens screens;
    ScopedJob job;
    PlateCore cnc;
    const QString file = screens.path(QStringLiteral("part.nc"));
    QVERIFY(writeFile(file, PlateJob));
    cnc.loadJobFile(file, false, false, false);
    QVERIFY(KJob && KJob->waitForParsed());
    setPoints(cnc, turnedPoints({{150, 0}, {100, 0}, {0, 50}, {0, 150}}, 2, {10, 5}));
    cnc.plateAdjustCalculate();
    // A job runs: none may be loaded.
    cnc.setWorkStatus(1);
    messages.clear();
    cnc.plateAdjust();
    // The origin line is shown and run; the job stays as it is.
    QCOMPARE(cnc.events, QStringList{"G90G92 X-10.0000 Y-5.0000"});
    QCOMPARE(messages.texts(), QStringList{"G90G92 X-10.0000 Y-5.0000"});
    QCOMPARE(cnc.filenameOperate(), file);
}

void TstZelCNCPlate::alignmentOnTheSimulator()
{
    // On the controller simulator: the machine at (30, 20), a plate with its corner at
    // (10, 5), turned 2 degrees. The origin line makes the corner the work origin.
    QTemporaryDir tmp;
    const QString file = tmp.filePath(QStringLiteral("part.nc"));
    QVERIFY(writeFile(file, PlateJob));
    ScopedMainJob job;
    QVERIFY(job.load(PlateJob));
    JobRig rig;
    QTRY_VERIFY_WITH_TIMEOUT(rig.linkUp(), 20000);
    JobCore &cnc = rig.cnc;
    cnc.setFilenameOperate(file);
    QStringList lines{QStringLiteral("G90 G0 X30 Y20")};
    QVERIFY(cnc.directRun(&lines));
    QTRY_VERIFY_WITH_TIMEOUT(std::fabs(cnc.devDrive()->workPosition().x - 30) < 1e-3 &&
                                 std::fabs(cnc.devDrive()->workPosition().y - 20) < 1e-3 &&
                                 cnc.workStatus() == 0,
                             20000);
    setPoints(cnc, turnedPoints({{100, 0}, {0, 50}, {0, 150}}, 2, {10, 5}));
    rig.messages.clear();
    cnc.setGVariable(5740, 202);
    QCOMPARE(cnc.getFVariable(5740), -1.0);
    QTRY_VERIFY_WITH_TIMEOUT(
        rig.messages.texts().contains(QStringLiteral("G90G92 X20.0000 Y15.0000")), 10000);
    QTRY_VERIFY_WITH_TIMEOUT(std::fabs(cnc.devDrive()->workPosition().x - 20) < 1e-3 &&
                                 std::fabs(cnc.devDrive()->workPosition().y - 15) < 1e-3,
                             20000);
    // The machine did not move.
    QVERIFY(std::fabs(cnc.devDrive()->machinePosition().x - 30) < 1e-3);
    QVERIFY(std::fabs(cnc.devDrive()->machinePosition().y - 20) < 1e-3);
    QTRY_COMPARE(cnc.plateStep(), 0);
    // The job turned into its own file and loaded; not started.
    QTRY_COMPARE(cnc.filenameOperate(), file + QStringLiteral("__rotated__.nc"));
    QVERIFY(QFile::exists(file + QStringLiteral("__rotated__.nc")));
    QCOMPARE(cnc.workStatus(), 0);
}

ZEL_TEST(TstZelCNCPlate)
#include "tst_zelcnc_plate.moc"
