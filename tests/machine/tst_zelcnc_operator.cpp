// What an operator does first on the controller simulator, from the core object to the board
// and back over real UDP on 127.0.0.1: a pause held and played on, the feed override, a move
// beyond the soft limit, a tool change and a work offset written by the job.
#include "jobrig.h"

#include <machine/zelcnc.h>
#include <motion/cprivodcore.h>
#include <support/zeltestregistry.h>

#include <QElapsedTimer>
#include <algorithm>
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
    void pauseHoldsThePathAndPlayGoesOn();
    void overrideScalesTheFeed();
    void mdiBeyondTheSoftLimitStopsAtIt();
    void toolFollowsM6AndG10ComesBack();

private:
    // The link up and the board's firmware reported (the override needs it).
    static bool ready(JobRig &rig) { return rig.linkUp() && rig.cnc.firmwareVersion() >= 1.0; }
    static bool finished(JobCore &cnc)
    {
        return cnc.ends().contains(QStringLiteral("stopProgram(28)")) && cnc.workStatus() == 0;
    }
};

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

ZEL_TEST(TstZelCNCOperator)
#include "tst_zelcnc_operator.moc"
