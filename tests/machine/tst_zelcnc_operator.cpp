// What an operator does first on the controller simulator, from the core object to the board
// and back over real UDP on 127.0.0.1: a pause held and played on, the feed override, a move
// beyond the soft limit, a job along the lower soft limits, a tool change and a work offset
// written by the job.
#include "jobrig.h"

#include <machine/zelcnc.h>
#include <motion/cprivodcore.h>
#include <motion/cprivodsimulator.h>
#include <support/zeltestregistry.h>

#include <QElapsedTimer>
#include <algorithm>
#include <climits>
#include <cmath>

// Within two steps of 1000 steps/mm.
static const double Tolerance = 0.002;
static const int MachineX = 5021;
static const int BoardState = 6060;
static const int PositionReports = 1001;
static const int BoardPaused = 22;

class TstZelCNCOperator : public QObject
{
    Q_OBJECT

private slots:
    void simulatorReportsTheNewestFirmware();
    void firstWorkOffsetsSendTheSimulatorNoServoRecords();
    void pauseHoldsThePathAndPlayGoesOn();
    void overrideScalesTheFeed();
    void mdiBeyondTheSoftLimitStopsAtIt();
    void jobOnTheLowerSoftLimitRuns_data();
    void jobOnTheLowerSoftLimitRuns();
    void limitsBoundTheMachineNotTheWorkPosition_data();
    void limitsBoundTheMachineNotTheWorkPosition();
    void toolFollowsM6AndG10ComesBack();
    void jogsStopAtTheSoftLimit_data();
    void jogsStopAtTheSoftLimit();
    void settingTheWorkPositionKeepsTheMachine_data();
    void settingTheWorkPositionKeepsTheMachine();
    void workOffsetSetKeepsTheMachine_data();
    void workOffsetSetKeepsTheMachine();

private:
    // The link up and the board's firmware reported (the override needs it).
    static bool ready(JobRig &rig) { return rig.linkUp() && rig.cnc.firmwareVersion() >= 1.0; }
    // The rig at `stepsPerMm` on every axis with the lower X and Y soft limits at 0 on the
    // board; the board, or null when the link or the limits did not come.
    static CPrivodSimulator *limitsAtZero(JobRig &rig, double stepsPerMm)
    {
        for (int axis = 0; axis < 8; ++axis) {
            rig.cnc.axisPulsesPerUnit[axis] = stepsPerMm;
            rig.cnc.setVariable(5530 + axis, stepsPerMm);
        }
        if (!QTest::qWaitFor([&] { return ready(rig); }, 20000))
            return nullptr;
        CPrivodSimulator *board = rig.link->moving->simulator;
        if (!board)
            return nullptr;
        rig.cnc.soft_limit_control = 1;
        rig.cnc.setSoftLimit(0, 0, 0.0);
        rig.cnc.setSoftLimit(0, 1, 0.0);
        rig.cnc.configureSoftLimits();
        const bool set = QTest::qWaitFor(
            [&] { return board->softLimitSet[0][0] && board->softLimitSet[1][0]; }, 10000);
        return set ? board : nullptr;
    }
    static bool finished(JobCore &cnc)
    {
        return cnc.ends().contains(QStringLiteral("stopProgram(28)")) && cnc.workStatus() == 0;
    }
};

// The simulator answers the version request as the newest boards do, above 17.100 (where
// the image's blocks go every 10 ms): so the PLC's call instructions (from 15.037) and long
// procedures (from 15.056) reach it, and the wide step moves (from 15.0345) move it.
void TstZelCNCOperator::simulatorReportsTheNewestFirmware()
{
    JobRig rig;
    QTRY_VERIFY_WITH_TIMEOUT(ready(rig), 20000);
    QCOMPARE(rig.cnc.firmwareVersion(), 17.101);
    const double start = rig.cnc.devDrive()->machinePosition().x;
    rig.cnc.cmdPendantMove(1, 0.5, false, false);
    QTRY_VERIFY_WITH_TIMEOUT(
        qAbs(rig.cnc.devDrive()->machinePosition().x - (start + 0.5)) <= Tolerance, 20000);
}

// The simulator takes no configuration: the servo records a board gets with its first work
// offsets (each channel's slot codes 768 + 32j + 16s to + 10, the following-error and
// servo-on codes 8360 and 8361, the encoder mode 28) are not sent to it.
void TstZelCNCOperator::firstWorkOffsetsSendTheSimulatorNoServoRecords()
{
    JobRig rig;
    QTRY_VERIFY_WITH_TIMEOUT(ready(rig), 20000);
    QTRY_VERIFY_WITH_TIMEOUT(rig.cnc.workOffsetsReceived, 10000);
    // A record after them: once the board has it, it has every record of the start.
    QVERIFY(rig.link->mailboxRecordArrives(10070, 7));
    CPrivodSimulator *board = rig.link->moving->simulator;
    QStringList servo;
    for (const std::array<quint16, 3> &write : qAsConst(board->mailboxWrites)) {
        const int code = write[0];
        if (code == 28 || code == 8360 || code == 8361 || (code >= 768 && code < 768 + 8 * 32))
            servo << QString::number(code);
    }
    QCOMPARE(servo, QStringList());
}

void TstZelCNCOperator::pauseHoldsThePathAndPlayGoesOn()
{
    ScopedMainJob job;
    QVERIFY(job.load("G90 G1 X200 F3000\nM30\n"));
    JobRig rig;
    QTRY_VERIFY_WITH_TIMEOUT(ready(rig), 20000);
    JobCore &cnc = rig.cnc;
    QVERIFY(rig.start());
    QTRY_VERIFY_WITH_TIMEOUT(cnc.getFVariable(MachineX) >= 90.0, 60000);
    cnc.playerPause();
    QTRY_COMPARE_WITH_TIMEOUT(cnc.getIVariable(BoardState), BoardPaused, 10000);
    const double held = cnc.getFVariable(MachineX);
    // A line of 3000 mm/min passes 90 mm and the pause within a few ticks of the board.
    QVERIFY2(held >= 90.0 && held < 110.0, qPrintable(QString::number(held)));

    // Standing still can only be seen over time: the position reports are watched until 0.5 s
    // have passed on a clock and at least five reports came in, and none may have moved.
    QElapsedTimer clock;
    clock.start();
    const double reportsBefore = cnc.getFVariable(PositionReports);
    bool moved = false;
    const auto stoodStill = [&] {
        moved = moved || cnc.getFVariable(MachineX) != held;
        return clock.elapsed() >= 500 && cnc.getFVariable(PositionReports) - reportsBefore >= 5;
    };
    QTRY_VERIFY_WITH_TIMEOUT(stoodStill(), 10000);
    QVERIFY(!moved);
    QCOMPARE(cnc.workStatus(), 2);
    QCOMPARE(cnc.getIVariable(BoardState), BoardPaused);

    // Play goes on from where the path was held, to its end.
    rig.messages.clear();
    cnc.playerPlay();
    QVERIFY(cnc.startAccepted());
    QCOMPARE(rig.messages.texts(), QStringList());
    QTRY_VERIFY_WITH_TIMEOUT(finished(cnc), 60000);
    QCOMPARE(cnc.ends(), (QStringList{"saveCurrentPoint(1)", "stopProgram(28)"}));
    QVERIFY(qAbs(cnc.devDrive()->machinePosition().x - 200.0) <= Tolerance);
}

void TstZelCNCOperator::overrideScalesTheFeed()
{
    JobRig rig;
    QTRY_VERIFY_WITH_TIMEOUT(ready(rig), 20000);
    JobCore &cnc = rig.cnc;
    CPrivodSimulator *board = rig.link->moving->simulator;
    QVERIFY(board);
    // The board's X after every tick: the distance of one tick is the feed in the board's time.
    QVector<qint32> ticks;
    connect(&board->tickTimer, &QTimer::timeout, this, [&] {
        unsigned positions[CPrivodSimulator::Axes];
        board->model->GetAllCoord(positions);
        ticks << qint32(positions[0]);
    });
    // The steps of one tick in the middle of a line from `from` to `to`, the fastest of them.
    const auto middleFeed = [&](double from, double to) {
        const double low = 1000.0 * (qMin(from, to) + 20.0);
        const double high = 1000.0 * (qMax(from, to) - 20.0);
        qint32 fastest = 0;
        for (int i = 1; i < ticks.size(); ++i) {
            if (ticks[i - 1] >= low && ticks[i - 1] <= high && ticks[i] >= low && ticks[i] <= high)
                fastest = qMax(fastest, qint32(std::abs(ticks[i] - ticks[i - 1])));
        }
        return fastest;
    };

    // A pass of the checker that the link's set-up began reads the main job: it ends before
    // the main job is replaced.
    if (CSoftLimitsChecker *checker = cnc.softLimitsChecker())
        QVERIFY(checker->wait(5000));
    ScopedMainJob job;
    QVERIFY(job.load("G90 G1 X120 F3000\nM30\n"));
    ticks.clear();
    QVERIFY(rig.start());
    QTRY_VERIFY_WITH_TIMEOUT(finished(cnc), 60000);
    const qint32 full = middleFeed(0, 120);

    // 50 %: device command 83 with the period form 8190 reaches the board.
    cnc.setMotionOverspeed(50);
    QTRY_COMPARE_WITH_TIMEOUT(board->feedOverride(), 50.0, 10000);
    cnc.clearRun();
    QVERIFY(job.load("G90 G1 X0 F3000\nM30\n"));
    ticks.clear();
    QVERIFY(rig.start());
    QTRY_VERIFY_WITH_TIMEOUT(finished(cnc), 60000);
    const qint32 half = middleFeed(120, 0);
    QVERIFY(qAbs(cnc.devDrive()->machinePosition().x) <= Tolerance);

    // 3000 mm/min is 50 mm/s: one tick of 1024 board steps of 81 us is 4.1472 mm at 100 %,
    // 2.0736 mm at 50 %.
    const QString feeds = QStringLiteral("%1 and %2 steps per tick").arg(full).arg(half);
    QVERIFY2(qAbs(full - 4147) <= 42, qPrintable(feeds));
    QVERIFY2(qAbs(half - 2074) <= 21, qPrintable(feeds));
}

void TstZelCNCOperator::mdiBeyondTheSoftLimitStopsAtIt()
{
    JobRig rig;
    QTRY_VERIFY_WITH_TIMEOUT(ready(rig), 20000);
    JobCore &cnc = rig.cnc;
    CPrivodSimulator *board = rig.link->moving->simulator;
    QVERIFY(board);
    // The working area: X up to 100 mm, sent to the board as its limit records.
    cnc.soft_limit_control = 1;
    cnc.setSoftLimit(1, 0, 100.0);
    cnc.configureSoftLimits();
    QTRY_VERIFY_WITH_TIMEOUT(board->softLimitSet[0][1], 10000);
    QCOMPARE(board->softLimit[0][1], 100000);

    QStringList beyond{QStringLiteral("G90 G1 X150 F3000")};
    QVERIFY(cnc.directRun(&beyond));
    QTRY_VERIFY_WITH_TIMEOUT(rig.messages.texts().contains(QStringLiteral("Soft Limits Stop")),
                             60000);
    QTRY_COMPARE_WITH_TIMEOUT(cnc.workStatus(), 0, 10000);
    QTRY_VERIFY_WITH_TIMEOUT(qAbs(cnc.devDrive()->machinePosition().x - 100.0) <= Tolerance, 10000);

    // Stopped on the limit, not beyond it: the next line runs.
    rig.messages.clear();
    QStringList back{QStringLiteral("G90 G1 X50 F3000")};
    QVERIFY(cnc.directRun(&back));
    QTRY_VERIFY_WITH_TIMEOUT(qAbs(cnc.devDrive()->machinePosition().x - 50.0) <= Tolerance, 60000);
    QTRY_COMPARE_WITH_TIMEOUT(cnc.workStatus(), 0, 10000);
    QVERIFY2(!rig.messages.texts().contains(QStringLiteral("Soft Limits Stop")),
             qPrintable(rig.messages.texts().join(QLatin1Char('|'))));
}

void TstZelCNCOperator::jobOnTheLowerSoftLimitRuns_data()
{
    QTest::addColumn<double>("stepsPerMm");
    QTest::addColumn<QByteArray>("program");
    // Every path reaches X 0 or Y 0, the lower limits, and none passes them: the arcs end on
    // the limit where their tangent runs along it (X 5 Y 10 about X 5 Y 15 counter-clockwise to
    // X 0 Y 15 is three quarters ending at the circle's leftmost point).
    const QByteArray arcToX0("G90 G21\nG0 X10 Y10\nG1 X5 F3000\n"
                             "G3 X0 Y15 I0 J5\nG1 X0 Y40\nG1 Y0\nG1 X10\nM30\n");
    // Clockwise from X 10 Y 5 about X 5 Y 5 to X 5 Y 0: a quarter down to the lowest point.
    const QByteArray arcToY0("G90 G21\nG0 X10 Y5\nG2 X5 Y0 I-5 J0 F3000\n"
                             "G1 X20 Y0\nG1 X0\nG1 Y20\nM30\n");
    // A half circle passing X 0 at its middle: X 5 Y 10 about X 5 Y 15 clockwise to X 5 Y 20.
    const QByteArray arcPassingX0("G90 G21\nG0 X5 Y10\n"
                                  "G2 X5 Y20 I0 J5 F3000\nG1 X0\nG1 Y0\nM30\n");
    // Rapids back to the corner and along X 0.
    const QByteArray rapidsToTheCorner("G90 G21\nG0 X10 Y10\nG0 X0 Y0\nG0 X0 Y30\nG0 Y0\n"
                                       "G1 X0 Y5 F3000\nM30\n");
    QTest::newRow("G3 ending on X 0, 200 steps/mm") << 200.0 << arcToX0;
    QTest::newRow("G3 ending on X 0, 1000 steps/mm") << 1000.0 << arcToX0;
    QTest::newRow("G2 ending on Y 0, 200 steps/mm") << 200.0 << arcToY0;
    QTest::newRow("G2 passing X 0, 200 steps/mm") << 200.0 << arcPassingX0;
    QTest::newRow("G0 to X 0 Y 0, 200 steps/mm") << 200.0 << rapidsToTheCorner;
}

// A position on a soft limit is the last one allowed: a job running along X 0 or Y 0 with the
// lower limits there runs to its end with no stop, and the board never reports a step below 0.
void TstZelCNCOperator::jobOnTheLowerSoftLimitRuns()
{
    QFETCH(double, stepsPerMm);
    QFETCH(QByteArray, program);
    ScopedMainJob job;
    QVERIFY(job.load(program));
    JobRig rig;
    JobCore &cnc = rig.cnc;
    CPrivodSimulator *board = limitsAtZero(rig, stepsPerMm);
    QVERIFY(board);
    QCOMPARE(board->softLimit[0][0], 0);
    QCOMPARE(board->softLimit[1][0], 0);
    qint32 lowest[2] = {INT_MAX, INT_MAX};
    connect(&board->tickTimer, &QTimer::timeout, this, [&] {
        unsigned positions[CPrivodSimulator::Axes];
        board->model->GetAllCoord(positions);
        for (int axis = 0; axis < 2; ++axis)
            lowest[axis] = qMin(lowest[axis], qint32(positions[axis]));
    });

    QVERIFY(rig.start());
    QTRY_VERIFY_WITH_TIMEOUT(
        finished(cnc) || rig.messages.texts().contains(QStringLiteral("Soft Limits Stop")), 60000);
    QVERIFY2(!rig.messages.texts().contains(QStringLiteral("Soft Limits Stop")),
             qPrintable(rig.messages.texts().join(QLatin1Char('|'))));
    QTRY_VERIFY_WITH_TIMEOUT(finished(cnc), 60000);
    QCOMPARE(cnc.ends(), (QStringList{"saveCurrentPoint(1)", "stopProgram(28)"}));
    QCOMPARE(lowest[0], 0);
    QCOMPARE(lowest[1], 0);
}

void TstZelCNCOperator::limitsBoundTheMachineNotTheWorkPosition_data()
{
    QTest::addColumn<double>("workX");
    QTest::addColumn<double>("machineX");
    // Zero X at machine X 10 makes G54's X offset 10: work X is machine X less 10.
    QTest::newRow("work -5, machine 5") << -5.0 << 5.0;
    QTest::newRow("work -10, machine 0 on the limit") << -10.0 << 0.0;
}

// The soft limits bound the machine's travel: with a work offset the board compares the
// machine position with them, not the work position it reports, and a job at negative work X
// inside the travel runs to its end.
void TstZelCNCOperator::limitsBoundTheMachineNotTheWorkPosition()
{
    QFETCH(double, workX);
    QFETCH(double, machineX);
    const double stepsPerMm = 200.0;
    const QByteArray program =
        QStringLiteral("G90 G0 X%1 Y10\nG1 Y20 F3000\nM30\n").arg(workX).toLatin1();
    ScopedMainJob job;
    QVERIFY(job.load(program));
    JobRig rig;
    JobCore &cnc = rig.cnc;
    CPrivodSimulator *board = limitsAtZero(rig, stepsPerMm);
    QVERIFY(board);

    QStringList go{QStringLiteral("G90 G0 X10 Y10")};
    QVERIFY(cnc.directRun(&go));
    QTRY_VERIFY_WITH_TIMEOUT(qAbs(cnc.devDrive()->machinePosition().x - 10.0) <= 0.01, 60000);
    QTRY_COMPARE_WITH_TIMEOUT(cnc.workStatus(), 0, 10000);
    QStringList zero{QStringLiteral("G90G10L70P#5220 X0")};
    QVERIFY(cnc.directRun(&zero));
    QTRY_COMPARE_WITH_TIMEOUT(cnc.getFVariable(5221), 10.0, 10000);
    QTRY_COMPARE_WITH_TIMEOUT(cnc.workStatus(), 0, 10000);

    QVERIFY(job.load(program));
    rig.messages.clear();
    QVERIFY(rig.start());
    const QString stop = QStringLiteral("Soft Limits Stop");
    QTRY_VERIFY_WITH_TIMEOUT(finished(cnc) || rig.messages.texts().contains(stop), 60000);
    QTRY_COMPARE_WITH_TIMEOUT(cnc.workStatus(), 0, 10000);
    QVERIFY2(!rig.messages.texts().contains(stop),
             qPrintable(rig.messages.texts().join(QLatin1Char('|'))));
    QTRY_VERIFY_WITH_TIMEOUT(qAbs(cnc.devDrive()->machinePosition().x - machineX) <= 0.01, 10000);
}

void TstZelCNCOperator::jogsStopAtTheSoftLimit_data()
{
    QTest::addColumn<QString>("road");
    QTest::addColumn<int>("axis");
    QTest::addColumn<double>("from");
    QTest::addColumn<double>("limit");
    // The working area: X and Y from 0, Z up to 0.
    QTest::newRow("held X- key") << "held" << 0 << 20.0 << 0.0;
    QTest::newRow("held Z+ key") << "held" << 2 << -5.0 << 0.0;
    QTest::newRow("X- steps of 10 from 5") << "steps" << 0 << 5.0 << 0.0;
    QTest::newRow("Z+ steps of 10 from -3") << "steps" << 2 << -3.0 << 0.0;
    QTest::newRow("pendant event of 100 counts of 1 mm") << "pendant" << 0 << 55.0 << 0.0;
}

// A jog never takes the machine past a soft limit: a held key stops on it with the board's
// soft-limit stop, a step ends on it, and a pendant's wheel event too; and the next MDI line
// runs from there.
void TstZelCNCOperator::jogsStopAtTheSoftLimit()
{
    QFETCH(QString, road);
    QFETCH(int, axis);
    QFETCH(double, from);
    QFETCH(double, limit);
    JobRig rig;
    JobCore &cnc = rig.cnc;
    CPrivodSimulator *board = limitsAtZero(rig, 1000.0);
    QVERIFY(board);
    cnc.setSoftLimit(1, 2, 0.0);
    cnc.configureSoftLimits();
    QTRY_VERIFY_WITH_TIMEOUT(board->softLimitSet[2][1], 10000);
    // Jogs at 3000 mm/min.
    cnc.setVariable(7050, 3000);
    for (int n = 0; n < 8; ++n)
        cnc.setVariable(7051 + n, 0);
    const auto machine = [&] { return cnc.devDrive()->machinePosition().get(axis); };

    const QString letter = QLatin1String(axis == 0 ? "X" : "Z");
    QStringList go{QStringLiteral("G90 G0 %1%2").arg(letter).arg(from)};
    QVERIFY(cnc.directRun(&go));
    QTRY_VERIFY_WITH_TIMEOUT(qAbs(machine() - from) <= Tolerance, 60000);
    QTRY_COMPARE_WITH_TIMEOUT(cnc.workStatus(), 0, 10000);

    rig.messages.clear();
    const QString stop = QStringLiteral("Soft Limits Stop");
    const int sign = limit < from ? -1 : 1;
    if (road == QLatin1String("held")) {
        cnc.setJogSize(-1);
        sign < 0 ? cnc.xminusJogStart() : cnc.zplusJogStart();
        QTRY_VERIFY_WITH_TIMEOUT(rig.messages.texts().contains(stop), 30000);
        // Held on for more than two refreshes of the jog: it does not go on.
        QElapsedTimer held;
        held.start();
        QTRY_VERIFY_WITH_TIMEOUT(held.elapsed() > 1200, 5000);
        QVERIFY2(qAbs(machine() - limit) <= Tolerance, qPrintable(QString::number(machine())));
        axis == 0 ? cnc.xJogStop() : cnc.zJogStop();
    } else if (road == QLatin1String("steps")) {
        cnc.setJogSize(10);
        for (int step = 0; step < 2; ++step) {
            const double before = cnc.getFVariable(PositionReports);
            sign < 0 ? cnc.xminusJogStart() : cnc.zplusJogStart();
            QTRY_VERIFY_WITH_TIMEOUT(cnc.getFVariable(PositionReports) - before >= 3, 10000);
            QTRY_VERIFY_WITH_TIMEOUT(cnc.getIVariable(BoardState) != 41, 10000);
            QVERIFY2(sign * (machine() - limit) <= Tolerance,
                     qPrintable(QString::number(machine())));
        }
    } else {
        // The wheel's first event is its reference, the second records its axis; the third
        // turns it 100 counts back.
        cnc.parsePendantData(QStringLiteral("199,0x0301"));
        cnc.parsePendantData(QStringLiteral("200,0x0301"));
        cnc.parsePendantData(QStringLiteral("0,0x0301"));
    }
    QTRY_VERIFY_WITH_TIMEOUT(qAbs(machine() - limit) <= Tolerance, 30000);
    QVERIFY2(rig.messages.texts().contains(stop),
             qPrintable(rig.messages.texts().join(QLatin1Char('|'))));
    // At rest there: five position reports in a row that do not move.
    double last = machine();
    int same = 0;
    QTRY_VERIFY_WITH_TIMEOUT(
        [&] {
            const double now = machine();
            same = now == last ? same + 1 : 0;
            last = now;
            return same >= 5;
        }(),
        20000);
    QVERIFY2(qAbs(machine() - limit) <= Tolerance, qPrintable(QString::number(machine())));

    // The next MDI line is not refused and runs.
    rig.messages.clear();
    QStringList back{QStringLiteral("G90 G0 %1%2").arg(letter).arg(from / 2)};
    QVERIFY(cnc.directRun(&back));
    QTRY_VERIFY_WITH_TIMEOUT(qAbs(machine() - from / 2) <= Tolerance, 60000);
    QTRY_COMPARE_WITH_TIMEOUT(cnc.workStatus(), 0, 10000);
    QVERIFY2(!rig.messages.texts().contains(stop),
             qPrintable(rig.messages.texts().join(QLatin1Char('|'))));
}

void TstZelCNCOperator::toolFollowsM6AndG10ComesBack()
{
    ScopedMainJob job;
    QVERIFY(job.load("T5 M6\nG0 X10\nG10 L2 P1 X12.5 Y3\nG0 X20\nM30\n"));
    JobRig rig;
    QTRY_VERIFY_WITH_TIMEOUT(ready(rig), 20000);
    JobCore &cnc = rig.cnc;
    QVERIFY(rig.start());
    QTRY_VERIFY_WITH_TIMEOUT(finished(cnc), 60000);
    QCOMPARE(cnc.ends(), (QStringList{"saveCurrentPoint(1)", "stopProgram(28)"}));
    for (const MessageCollector::Message &m : rig.messages.messages())
        QVERIFY2(m.level < 1, qPrintable(m.text));
    // The board took tool 5 with M6, and G54's offsets of X and Y came back from it.
    QCOMPARE(cnc.getIVariable(5400), 5);
    QCOMPARE(cnc.getFVariable(5221), 12.5);
    QCOMPARE(cnc.getFVariable(5222), 3.0);
    QCOMPARE(cnc.getFVariable(5223), 0.0);
}

void TstZelCNCOperator::settingTheWorkPositionKeepsTheMachine_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<double>("offsetX");
    QTest::addColumn<double>("workX");
    // The machine at X 10, Y 4 in G54 without offsets: the line makes the present X read its
    // value, so the offset is 10 less that value; Y keeps its offset 0.
    QTest::newRow("zero X of the active system") << "G90G10L70P#5220 X0" << 10.0 << 0.0;
    QTest::newRow("G92 X2.5") << "G92 X2.5" << 7.5 << 2.5;
}

// A G10 L70 of the active system or a G92 moves no axis: the machine position stays, the board
// reports the new offset of the active system, and the work position reads the value written.
void TstZelCNCOperator::settingTheWorkPositionKeepsTheMachine()
{
    QFETCH(QString, line);
    QFETCH(double, offsetX);
    QFETCH(double, workX);
    JobRig rig;
    QTRY_VERIFY_WITH_TIMEOUT(ready(rig), 20000);
    JobCore &cnc = rig.cnc;
    QTRY_VERIFY_WITH_TIMEOUT(cnc.workOffsetsReceived, 10000);
    QCOMPARE(cnc.getIVariable(5220), 1);
    QCOMPARE(cnc.getFVariable(5221), 0.0);
    QStringList move{QStringLiteral("G90 G0 X10 Y4")};
    QVERIFY(cnc.directRun(&move));
    QTRY_VERIFY_WITH_TIMEOUT(cnc.workStatus() == 0 &&
                                 qAbs(cnc.devDrive()->machinePosition().x - 10.0) <= Tolerance,
                             60000);

    QStringList set{line};
    QVERIFY(cnc.directRun(&set));
    QTRY_VERIFY_WITH_TIMEOUT(
        cnc.workStatus() == 0 && qAbs(cnc.getFVariable(5221) - offsetX) <= Tolerance, 20000);
    QTRY_VERIFY_WITH_TIMEOUT(qAbs(cnc.devDrive()->workPosition().x - workX) <= Tolerance, 10000);
    QVERIFY2(qAbs(cnc.devDrive()->machinePosition().x - 10.0) <= Tolerance,
             qPrintable(QString::number(cnc.devDrive()->machinePosition().x)));
    QVERIFY(qAbs(cnc.getFVariable(MachineX) - 10.0) <= Tolerance);
    QVERIFY(qAbs(cnc.devDrive()->machinePosition().y - 4.0) <= Tolerance);
    QCOMPARE(cnc.getFVariable(5222), 0.0);
}

void TstZelCNCOperator::workOffsetSetKeepsTheMachine_data()
{
    QTest::addColumn<QString>("line"); // empty: the offsets page's batch
    QTest::addColumn<double>("offsetX");
    QTest::addColumn<double>("offsetZ");
    // The machine at X 10, Z -5 in G54 without offsets.
    QTest::newRow("page, G54 X 10") << QString() << 10.0 << 0.0;
    QTest::newRow("page, G54 X -120.5 Z -37.5") << QString() << -120.5 << -37.5;
    QTest::newRow("line G10 L2 P1 X25 Z-20") << "G10 L2 P1 X25 Z-20" << 25.0 << -20.0;
}

// A work offset written by the offsets page (a G10 L2 batch) or by a program line moves no
// axis: the machine position stays and the work position is the machine's less the offset; the
// next move goes to the work position in the new frame.
void TstZelCNCOperator::workOffsetSetKeepsTheMachine()
{
    QFETCH(QString, line);
    QFETCH(double, offsetX);
    QFETCH(double, offsetZ);
    JobRig rig;
    QTRY_VERIFY_WITH_TIMEOUT(ready(rig), 20000);
    JobCore &cnc = rig.cnc;
    QTRY_VERIFY_WITH_TIMEOUT(cnc.workOffsetsReceived, 10000);
    QCOMPARE(cnc.getIVariable(5220), 1);
    QStringList move{QStringLiteral("G90 G0 X10 Z-5")};
    QVERIFY(cnc.directRun(&move));
    QTRY_VERIFY_WITH_TIMEOUT(cnc.workStatus() == 0 &&
                                 qAbs(cnc.devDrive()->machinePosition().x - 10.0) <= Tolerance &&
                                 qAbs(cnc.devDrive()->machinePosition().z + 5.0) <= Tolerance,
                             60000);

    if (line.isEmpty()) {
        // As the page's accept: the variables, then the batch to the board.
        ZelXPoint offsets;
        offsets.x = offsetX;
        offsets.z = offsetZ;
        cnc.setVariable(5221, offsetX);
        cnc.setVariable(5223, offsetZ);
        cnc.sendG10L2_begin();
        cnc.sendG10L2(1, offsets);
        cnc.sendG10L2_end();
    } else {
        QStringList set{line};
        QVERIFY(cnc.directRun(&set));
    }
    QTRY_VERIFY_WITH_TIMEOUT(
        cnc.workStatus() == 0 &&
            qAbs(cnc.devDrive()->workPosition().x - (10.0 - offsetX)) <= Tolerance &&
            qAbs(cnc.devDrive()->workPosition().z - (-5.0 - offsetZ)) <= Tolerance,
        20000);
    QVERIFY2(qAbs(cnc.devDrive()->machinePosition().x - 10.0) <= Tolerance,
             qPrintable(QString::number(cnc.devDrive()->machinePosition().x)));
    QVERIFY2(qAbs(cnc.devDrive()->machinePosition().z + 5.0) <= Tolerance,
             qPrintable(QString::number(cnc.devDrive()->machinePosition().z)));
    QCOMPARE(cnc.getFVariable(5221), offsetX);
    QCOMPARE(cnc.getFVariable(5223), offsetZ);

    // Work X 5, Z 2 is machine X offset + 5, Z offset + 2.
    QStringList next{QStringLiteral("G90 G0 X5 Z2")};
    QVERIFY(cnc.directRun(&next));
    QTRY_VERIFY_WITH_TIMEOUT(
        cnc.workStatus() == 0 &&
            qAbs(cnc.devDrive()->machinePosition().x - (offsetX + 5.0)) <= Tolerance &&
            qAbs(cnc.devDrive()->machinePosition().z - (offsetZ + 2.0)) <= Tolerance,
        60000);
    QVERIFY(qAbs(cnc.devDrive()->workPosition().x - 5.0) <= Tolerance);
    QVERIFY(qAbs(cnc.devDrive()->workPosition().z - 2.0) <= Tolerance);
}

ZEL_TEST(TstZelCNCOperator)
#include "tst_zelcnc_operator.moc"
