// A G-code job from the core object's start to its end on the controller simulator: parser,
// job, interpreter, compiler, block list, link writer, simulator, link reader, streaming and
// position feedback, over real UDP on 127.0.0.1.
#include "jobrig.h"

#include <core/kglobal.h>
#include <measure/engine/zelsurfacecorrection.h>
#include <nc/kheightmap.h>
#include <nc/macrolist.h>
#include <support/testfiles.h>
#include <support/circlereach.h>
#include <support/coremetatypes.h>
#include <support/zeltestregistry.h>

#include <QPointF>
#include <cmath>
#include <cstring>

// The job of the first run on a machine; without M30, and a second one for the next job.
static const QByteArray Job = "G90 G0 X10 Y10\nG1 X60 F3000\nG1 Y40\nM30\n";
static const QByteArray JobWithoutM30 = "G90 G0 X10 Y10\nG1 X60 F3000\nG1 Y40\n";
// A half circle, a full circle and a one-turn helix on the way.
static const QByteArray JobWithArc = "G90 G0 X10 Y10\nG1 X60 F3000\nG3 X60 Y40 I0 J15\nM30\n";
static const QByteArray JobWithCircle =
    "G90 G0 X10 Y10\nG1 X60 F3000\nG2 X60 Y10 I0 J10\nG1 Y40\nM30\n";
static const QByteArray JobWithHelix =
    "G90 G0 X10 Y10\nG1 X60 F3000\nG1 Z-2\nG3 X60 Y10 Z-1 I-5 J0\nG1 Y40\nM30\n";

// Within two steps of 1000 steps/mm.
static const double Tolerance = 0.002;

class TstZelCNCJob : public QObject
{
    Q_OBJECT

private slots:
    void runsToItsEnd_data();
    void runsToItsEnd();
    void nextJobRunsTheSameWay();
    void circlesAndHelicesAreCut_data();
    void circlesAndHelicesAreCut();
    void startDuringAJogIsRefusedAloud();
    void boardReportsVariablesAndProbedPoints_data();
    void boardReportsVariablesAndProbedPoints();
    void automaticZPathRunProbesAndCuts_data();
    void automaticZPathRunProbesAndCuts();

private:
    // Starts the job loaded in `job` and waits for its end; checks the end at `end`, the
    // positions and the progress.
    void runJob(JobRig &rig, ScopedMainJob &job, bool withM30, const ZelXPoint &end);
};

void TstZelCNCJob::runJob(JobRig &rig, ScopedMainJob &job, bool withM30, const ZelXPoint &end)
{
    JobCore &cnc = rig.cnc;
    QCOMPARE(cnc.workStatus(), 0);
    cnc.clearRun();
    // The messages of the run alone (loading the job reports the file).
    rig.messages.clear();
    QVERIFY(rig.start());
    QCOMPARE(cnc.workStatus(), 1);

    QTRY_VERIFY_WITH_TIMEOUT(cnc.ends().contains(QStringLiteral("stopProgram(28)")), 60000);

    // The board reported the end of motion once: the run closed as finished.
    QTRY_COMPARE_WITH_TIMEOUT(cnc.workStatus(), 0, 10000);
    QCOMPARE(cnc.ends(), (QStringList{"saveCurrentPoint(1)", "stopProgram(28)"}));

    DevDrive *drive = cnc.devDrive();
    const ZelXPoint machine = drive->machinePosition();
    const ZelXPoint work = drive->workPosition();
    const QString where = QStringLiteral("machine %1 %2 %3, work %4 %5 %6")
                              .arg(machine.x)
                              .arg(machine.y)
                              .arg(machine.z)
                              .arg(work.x)
                              .arg(work.y)
                              .arg(work.z);
    QVERIFY2(qAbs(machine.x - end.x) <= Tolerance && qAbs(machine.y - end.y) <= Tolerance &&
                 qAbs(machine.z - end.z) <= Tolerance,
             qPrintable(where));
    QVERIFY2(qAbs(work.x - end.x) <= Tolerance && qAbs(work.y - end.y) <= Tolerance &&
                 qAbs(work.z - end.z) <= Tolerance,
             qPrintable(where));
    QCOMPARE(cnc.getFVariable(6061), 0.0);
    QCOMPARE(cnc.getFVariable(6062), 0.0);
    QCOMPARE(criticalCompilerStop(), 0);
    for (const MessageCollector::Message &m : rig.messages.messages())
        QVERIFY2(m.level < 1, qPrintable(m.text));

    // The progress of the run never goes back, and its last record is that of the last move
    // or of the M30.
    QVector<int> numbers;
    for (int n : cnc.progress)
        if (n >= 0)
            numbers << n;
    QVERIFY(!numbers.isEmpty());
    for (int i = 1; i < numbers.size(); ++i)
        QVERIFY2(numbers[i] >= numbers[i - 1], qPrintable(QString::number(i)));
    const int lastMove =
        qMax(job.lastRecord(QCmdRec::CodeLine), job.lastRecord(QCmdRec::CodeArc));
    const int m30 = withM30 ? job.lastRecord(QCmdRec::CodeTechnology, 2030) : -1;
    QVERIFY(lastMove >= 0);
    QVERIFY2(numbers.last() == lastMove || numbers.last() == m30,
             qPrintable(QStringLiteral("%1 (last move %2, M30 %3)")
                            .arg(numbers.last())
                            .arg(lastMove)
                            .arg(m30)));
}

void TstZelCNCJob::runsToItsEnd_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("endOfProgram");
    QTest::addColumn<ZelXPoint>("end");
    const ZelXPoint corner(60, 40, 0);
    QTest::newRow("M30") << Job << false << corner;
    QTest::newRow("without M30") << JobWithoutM30 << false << corner;
    QTest::newRow("end-of-program command") << Job << true << corner;
    QTest::newRow("arc") << JobWithArc << false << corner;
    QTest::newRow("full circle") << JobWithCircle << false << corner;
    QTest::newRow("helix") << JobWithHelix << false << ZelXPoint(60, 40, -1);
}

void TstZelCNCJob::runsToItsEnd()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, endOfProgram);
    QFETCH(ZelXPoint, end);
    ScopedMainJob job;
    QVERIFY(job.load(text));
    QCOMPARE(job.job.parseError(), 0);
    JobRig rig(endOfProgram);
    QTRY_VERIFY_WITH_TIMEOUT(rig.linkUp(), 20000);
    QCOMPARE(WorkMode.endOfProgramCmd, quint8(endOfProgram ? 1 : 0));
    QCOMPARE(rig.cnc.jobStartTimeout(), 300);
    // With the end-of-program command on, the streaming device sends device command 16 once
    // the whole program is handed to the link; the run ends the same way.
    runJob(rig, job, text.contains("M30"), end);
}

void TstZelCNCJob::nextJobRunsTheSameWay()
{
    ScopedMainJob job;
    QVERIFY(job.load(Job));
    JobRig rig;
    QTRY_VERIFY_WITH_TIMEOUT(rig.linkUp(), 20000);
    runJob(rig, job, true, ZelXPoint(60, 40, 0));
    if (QTest::currentTestFailed())
        return;
    // The next job, loaded with its NC pointer reset, runs from where the first one ended.
    QVERIFY(job.load(Job));
    rig.cnc.setNCLine(0, 0, ZelXPoint());
    QCOMPARE(rig.cnc.currentRecord(), 0);
    runJob(rig, job, true, ZelXPoint(60, 40, 0));
}

void TstZelCNCJob::circlesAndHelicesAreCut_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<ZelXPoint>("end");
    QTest::addColumn<QVector<QPointF>>("circles");
    // Six holes of radius 3 on a circle of radius 20 about (50, 50), each one full circle from
    // its rightmost point. 300 mm/min, so that the positions the board reports, one per
    // interpolation tick, lie close enough to find each hole's extremes within 0.01 mm.
    QByteArray bolt = "G21 G90 G17 F300\n";
    QVector<QPointF> holes;
    for (int i = 0; i < 6; ++i) {
        const QPointF c(50 + 20 * std::cos(i * M_PI / 3), 50 + 20 * std::sin(i * M_PI / 3));
        holes << c;
        const QByteArray x = QByteArray::number(c.x() + 3, 'f', 4);
        const QByteArray y = QByteArray::number(c.y(), 'f', 4);
        bolt += "G0 X" + x + " Y" + y + "\nG3 X" + x + " Y" + y + " I-3 J0\n";
    }
    bolt += "M2\n";
    QTest::newRow("bolt circle") << bolt << ZelXPoint(holes.last().x() + 3, holes.last().y(), 0)
                                 << holes;
    QTest::newRow("one-turn helix")
        << QByteArray("G21 G90 G17 F300\nG0 X13 Y10\nG1 Z-6\nG3 X13 Y10 Z-3.5 I-3 J0\nM30\n")
        << ZelXPoint(13, 10, -3.5) << QVector<QPointF>{QPointF(10, 10)};
}

void TstZelCNCJob::circlesAndHelicesAreCut()
{
    QFETCH(QByteArray, text);
    QFETCH(ZelXPoint, end);
    QFETCH(QVector<QPointF>, circles);
    ScopedMainJob job;
    QVERIFY(job.load(text));
    QCOMPARE(job.job.parseError(), 0);
    JobRig rig;
    QTRY_VERIFY_WITH_TIMEOUT(rig.linkUp(), 20000);

    // Every machine position the board reports during the run.
    QVector<ZelXPoint> positions;
    DevDrive *drive = rig.cnc.devDrive();
    const QMetaObject::Connection sampling =
        connect(drive, QOverload<ZelXPoint, uint32_t, int>::of(&DevDrive::positionChanged),
                [&positions](ZelXPoint p, uint32_t, int) { positions << p; });
    runJob(rig, job, text.contains("M30"), end);
    disconnect(sampling);
    if (QTest::currentTestFailed())
        return;

    QVector<QPointF> path;
    for (const ZelXPoint &p : qAsConst(positions))
        path << QPointF(p.x, p.y);
    for (const QPointF &c : circles) {
        const QString missed = circleNotReached(path, c, 3, 0.01);
        QVERIFY2(missed.isEmpty(), qPrintable(missed));
    }
}

// Jogs X at 1 mm/s (1000 steps/mm: 1/16 step per 62.5 us model step, the speed in 1/65536
// steps), or stops it with `speed` 0: device command 109 to the main board.
static void jogX(ZelCNC &cnc, qint32 speed)
{
    unsigned char args[9] = {0x01};
    const quint32 change = 16;
    std::memcpy(args + 1, &speed, 4);
    std::memcpy(args + 5, &change, 4);
    cnc.send2device(2, 0, 109, args, sizeof args);
}

// A start while the board still reports a jog (state 109): the start's wait request does not
// bring the board to its wait state within the handshake's tries. The operator hears that the
// start was not accepted, the program does not count as running, and the run is stopped as a
// stop does it, the board included.
void TstZelCNCJob::startDuringAJogIsRefusedAloud()
{
    ScopedMainJob job;
    QVERIFY(job.load(Job));
    JobRig rig;
    QTRY_VERIFY_WITH_TIMEOUT(rig.linkUp(), 20000);
    JobCore &cnc = rig.cnc;
    DevDrive *drive = cnc.devDrive();
    jogX(cnc, 4096);
    QTRY_COMPARE_WITH_TIMEOUT(drive->code(), 109, 10000);
    cnc.clearRun();
    rig.messages.clear();

    QVERIFY(rig.start());
    // The jog goes on behind the start's wait request: the board keeps reporting it.
    jogX(cnc, 4096);
    QCOMPARE(cnc.getFVariable(6065), 1.0);
    // The handshake gives up after its ten tries at 1 ms.
    QTRY_VERIFY_WITH_TIMEOUT(!cnc.interpreter()->runTimer.isActive(), 10000);
    QVERIFY(!cnc.interpreter()->isRunning());
    QCOMPARE(cnc.workStatus(), 0);
    QCOMPARE(cnc.ends(), QStringList{QStringLiteral("stopProgram(29)")});
    QVERIFY(!cnc.startAccepted());
    QCOMPARE(cnc.getFVariable(6065), 0.0);
    QStringList errors;
    for (const MessageCollector::Message &m : rig.messages.messages())
        if (m.level >= 1)
            errors << m.text;
    QCOMPARE(errors,
             QStringList{QStringLiteral("Cannot start. The controller did not accept the start.")});
    // The board stop ends the jog: the board waits again, and no program was streamed.
    QTRY_COMPARE_WITH_TIMEOUT(drive->code(), 3, 10000);
    QVERIFY(cnc.progress.isEmpty());
    QCOMPARE(cnc.workStatus(), 0);
}

// The work zero of G54 as an operator sets it: at machine X 0, Z -20, and at X 100, Y 50,
// Z -30. A probed height is a height of the job: a touch 5 below the job's zero reads -5
// wherever its zero lies.
static void addWorkZeros()
{
    QTest::addColumn<ZelXPoint>("workZero");
    QTest::newRow("work zero at the machine's") << ZelXPoint(0, 0, 0);
    QTest::newRow("work zero at machine Z -20") << ZelXPoint(0, 0, -20);
    QTest::newRow("work zero at machine 100, 50, -30") << ZelXPoint(100, 50, -30);
}

static void setWorkZero(ZelCNC &cnc, const ZelXPoint &zero)
{
    for (int axis = 0; axis < 3; ++axis)
        cnc.setVariable(5221 + axis, zero.get(axis));
}

void TstZelCNCJob::boardReportsVariablesAndProbedPoints_data()
{
    addWorkZeros();
}

void TstZelCNCJob::boardReportsVariablesAndProbedPoints()
{
    QFETCH(ZelXPoint, workZero);
    // A G10 L80 with a value the program keeps under an id, one with a literal (the selected
    // tool) and an L81 copy; then a probing move. The program changes none of the variables
    // while it reads the job: they change when the board's run reaches their records and the
    // board reports them. The probing move ends at its target, where the simulator's probe
    // touches, and the board reports that point.
    const QByteArray text = "G21 G90 G0 X10 Y10\nG10 L80 P5810 Q2.5\nG10 L80 P5409 Q3\n"
                            "G10 L81 P5811 Q5810\nG38.2 Z-5 F300\nG0 Z0\nM30\n";
    ScopedMainJob job;
    QVERIFY(job.load(text));
    QCOMPARE(job.job.parseError(), 0);
    JobRig rig;
    QTRY_VERIFY_WITH_TIMEOUT(rig.linkUp(), 20000);
    JobCore &cnc = rig.cnc;
    setWorkZero(cnc, workZero);
    cnc.setGVariable(5810, 0);
    cnc.setGVariable(5811, 0);
    cnc.heightMap()->clearPoints();
    QVERIFY(rig.start());
    QTRY_VERIFY_WITH_TIMEOUT(cnc.ends().contains(QStringLiteral("stopProgram(28)")), 60000);
    QTRY_COMPARE_WITH_TIMEOUT(cnc.workStatus(), 0, 10000);

    QCOMPARE(cnc.getFVariable(5810), 2.5);
    QCOMPARE(cnc.getFVariable(5409), 3.0);
    QCOMPARE(cnc.getFVariable(5811), 2.5);
    const KHeightMap *map = cnc.heightMap();
    QCOMPARE(map->points.size(), 1);
    const QString probed = QStringLiteral("%1 %2 %3")
                               .arg(map->points[0]->x)
                               .arg(map->points[0]->y)
                               .arg(map->points[0]->z);
    QVERIFY2(qAbs(map->points[0]->x - 10) <= Tolerance, qPrintable(probed));
    QVERIFY2(qAbs(map->points[0]->y - 10) <= Tolerance, qPrintable(probed));
    QVERIFY2(qAbs(map->points[0]->z + 5) <= Tolerance, qPrintable(probed));
    QVERIFY(rig.messages.texts().contains(QStringLiteral("(0) HEIGHT-MAP: (-5.000000)")));
    // The work zero did hold for the run: the job ended at its X 10, Z 0, which the machine
    // reads offset by the zero.
    const ZelXPoint machine = cnc.devDrive()->machinePosition();
    const QString where = QStringLiteral("%1 %2").arg(machine.x).arg(machine.z);
    QVERIFY2(qAbs(machine.x - (workZero.x + 10)) <= Tolerance, qPrintable(where));
    QVERIFY2(qAbs(machine.z - workZero.z) <= Tolerance, qPrintable(where));
}

void TstZelCNCJob::automaticZPathRunProbesAndCuts_data()
{
    addWorkZeros();
}

void TstZelCNCJob::automaticZPathRunProbesAndCuts()
{
    QFETCH(ZelXPoint, workZero);
    // The profile's probing macros as the surface profile has them: M180 probes and the end
    // of the probing run hands over to the automatic correction.
    QTemporaryDir tmp;
    const kglobal_t savedGlobal = kglobal;
    kglobal.profilesRoot = tmp.filePath("profiles");
    kglobal.currentProfile = QStringLiteral("surface");
    const QString macros = MacroList::macroFolder();
    QVERIFY(writeTestFile(macros + "/M180", "G91 G38.2 Z-5 F300\nG0 Z5\nG90\n"));
    QVERIFY(writeTestFile(macros + "/M618", "G10 L80 P9394 Q99\n"));
    const QString part = tmp.filePath("jobs/part.nc");
    QVERIFY(writeTestFile(part, "G21 G90 G0 X0 Y0\nG1 X3 Y0 F1000\nG1 X3 Y2\n"));
    ZelSurfaceCorrection correction;
    const KSurfaceCorrection *previous = surfaceCorrection();
    setSurfaceCorrection(&correction);

    {
        ScopedMainJob job;
        JobRig rig;
        JobCore &cnc = rig.cnc;
        cnc.macroList()->reloadMacros();
        cnc.setVariable(8250, 2);
        setWorkZero(cnc, workZero);
        QTRY_VERIFY_WITH_TIMEOUT(rig.linkUp(), 20000);
        cnc.setFilenameOperate(part);
        cnc.heightMap()->clearPoints();
        cnc.autoZPath();
        QCOMPARE(cnc.filenameOperate(), part + "__zpath__.nc");
        // The probing run ends with M618's report: the corrected job is written, loaded and
        // cut.
        QTRY_COMPARE_WITH_TIMEOUT(cnc.filenameOperate(), part + "__heights__.nc", 60000);
        QTRY_VERIFY_WITH_TIMEOUT(cnc.ends().count(QStringLiteral("stopProgram(28)")) >= 2 &&
                                     cnc.workStatus() == 0,
                                 60000);
        // Probes at (0, 0), (2, 0) and (3, 2), each 5 below where the probing job ran.
        QVERIFY(cnc.heightMap()->points.size() >= 2);
        for (const X3Point *p : qAsConst(cnc.heightMap()->points))
            QVERIFY2(qAbs(p->z + 5) <= Tolerance, qPrintable(QString::number(p->z)));
        // The cut follows the probed surface: every move of the corrected job ends 5 lower.
        int moves = 0;
        for (const QCmdRec *r : *job.job.records()) {
            if (r->code != QCmdRec::CodeLine)
                continue;
            ++moves;
            QVERIFY2(qAbs(r->end.z + 5) <= Tolerance, qPrintable(QString::number(r->end.z)));
        }
        QVERIFY(moves >= 3);
    }
    setSurfaceCorrection(previous);
    kglobal = savedGlobal;
}

ZEL_TEST(TstZelCNCJob)
#include "tst_zelcnc_job.moc"
