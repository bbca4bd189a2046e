// The operator's play and stop of a job file on the controller simulator: the job loaded as
// the operator loads it, started with the play action once the board waits, and ended by the
// board or by the stop action, over real UDP on 127.0.0.1.
#include "jobrig.h"

#include <support/zeltestregistry.h>

#include <QFile>
#include <QTemporaryDir>

// Within two steps of 1000 steps/mm.
static const double Tolerance = 0.002;

// The simulator's rig with its link up and a job file of `text` loaded with loadJobFile and
// parsed to its end; `loaded` is false when any step failed.
struct PlayerRig {
    explicit PlayerRig(const QByteArray &text)
    {
        if (!dir.isValid() || !QTest::qWaitFor([this] { return rig.linkUp(); }, 20000))
            return;
        const QString path = dir.filePath(QStringLiteral("job.nc"));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
            return;
        file.close();
        rig.cnc.loadJobFile(path, false, false, false);
        // The job's thread parses it and reports the load: both are waited for.
        if (!job.job.waitForParsed(20000) ||
            !QTest::qWaitFor(
                [this] { return !rig.messages.texts().filter("Program file").isEmpty(); }, 5000))
            return;
        loaded = job.job.fileName == path;
        rig.cnc.clearRun();
        rig.messages.clear();
    }

    QTemporaryDir dir;
    ScopedMainJob job;
    JobRig rig;
    bool loaded = false;
};

class TstZelCNCPlayer : public QObject
{
    Q_OBJECT

private slots:
    void playRunsTheJobFileToItsEnd();
    void playStartsAJobWithAnArcAfterItsLoad_data();
    void playStartsAJobWithAnArcAfterItsLoad();
    void stopLeavesTheStopPointWhereTheMachineStood();
    void progressLinesNeverGoBack();
    void directRunMovesTheMachine();
};

void TstZelCNCPlayer::playRunsTheJobFileToItsEnd()
{
    PlayerRig player("G90 G0 X10 Y10\nG1 X60 F3000\nG1 Y40\nM30\n");
    QVERIFY(player.loaded);
    JobCore &cnc = player.rig.cnc;

    cnc.playerPlay();
    QVERIFY(cnc.startAccepted());
    QTRY_VERIFY_WITH_TIMEOUT(cnc.ends().contains(QStringLiteral("stopProgram(28)")), 60000);
    QTRY_COMPARE_WITH_TIMEOUT(cnc.workStatus(), 0, 10000);
    QCOMPARE(cnc.statuses(), (QVector<int>{1, 2, 0}));
    QCOMPARE(cnc.ends(), (QStringList{"saveCurrentPoint(1)", "stopProgram(28)"}));
    QCOMPARE(cnc.playerMode(), 0);
    // programFinished left the stop point at the job's end.
    QVERIFY2(qAbs(cnc.getFVariable(5461) - 60) <= Tolerance,
             qPrintable(QString::number(cnc.getFVariable(5461))));
    QVERIFY2(qAbs(cnc.getFVariable(5462) - 40) <= Tolerance,
             qPrintable(QString::number(cnc.getFVariable(5462))));
    QCOMPARE(cnc.getFVariable(6065), 0.0);
    QCOMPARE(cnc.getFVariable(8010), 1.0);

    bool announced = false;
    for (const MessageCollector::Message &m : player.rig.messages.messages()) {
        QVERIFY2(m.level != 1, qPrintable(m.text));
        announced = announced || (m.text == QStringLiteral("Run NC-program..") && m.level == 0);
    }
    QVERIFY(announced);
}

void TstZelCNCPlayer::playStartsAJobWithAnArcAfterItsLoad_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<double>("endX");
    QTest::addColumn<double>("endY");
    QTest::newRow("a line, then an arc")
        << QByteArray("G0 X0 Y0\nG1 X90 Y0 F1000\nG3 X100 Y10 I0 J10\nM30\n") << 100.0 << 10.0;
    QTest::newRow("a square with a rounded corner")
        << QByteArray("G0 X5 Y5\nG1 X35 Y5 F1500\nG1 X35 Y25\nG3 X25 Y35 I-10 J0\nG1 X5 Y35\n"
                      "G1 X5 Y5\nM30\n")
        << 5.0 << 5.0;
    QTest::newRow("a rapid, then two full circles")
        << QByteArray("G0 X13 Y20\nG2 X13 Y20 I5 J0 F3000\nG2 X13 Y20 I5 J0\nM30\n") << 13.0
        << 20.0;
}

// A freshly loaded job starts where the machine stands, whatever moves follow its first one:
// the play is accepted once the load's pointer reset has set the stop point, and the job runs
// to its end.
void TstZelCNCPlayer::playStartsAJobWithAnArcAfterItsLoad()
{
    QFETCH(QByteArray, text);
    QFETCH(double, endX);
    QFETCH(double, endY);
    PlayerRig player(text);
    QVERIFY(player.loaded);
    JobCore &cnc = player.rig.cnc;
    // A cutting table: a mill at its first record would go there itself and skip the check.
    cnc.xml_cfg.profile_type = 2;
    QSignalSpy stopSet(&cnc, &ZelCNC::programStopChanged);
    QVERIFY(stopSet.wait(10000));

    cnc.playerPlay();
    for (const MessageCollector::Message &m : player.rig.messages.messages())
        QVERIFY2(m.level != 1, qPrintable(m.text));
    QVERIFY(cnc.startAccepted());
    QTRY_VERIFY_WITH_TIMEOUT(cnc.ends().contains(QStringLiteral("stopProgram(28)")), 60000);
    QTRY_COMPARE_WITH_TIMEOUT(cnc.workStatus(), 0, 10000);
    const ZelXPoint machine = cnc.devDrive()->machinePosition();
    QVERIFY2(qAbs(machine.x - endX) <= Tolerance && qAbs(machine.y - endY) <= Tolerance,
             qPrintable(QStringLiteral("%1, %2").arg(machine.x).arg(machine.y)));
}

void TstZelCNCPlayer::stopLeavesTheStopPointWhereTheMachineStood()
{
    // 300 mm at 3000 mm/min: six seconds of motion.
    PlayerRig player("G90 G1 X300 F3000\nM30\n");
    QVERIFY(player.loaded);
    JobCore &cnc = player.rig.cnc;

    cnc.playerPlay();
    QVERIFY(cnc.startAccepted());
    QTRY_COMPARE_WITH_TIMEOUT(cnc.workStatus(), 2, 20000);
    QTRY_VERIFY_WITH_TIMEOUT(!cnc.noProgress(), 20000);
    // The first line's progress may come before the machine moves.
    QTRY_VERIFY_WITH_TIMEOUT(cnc.devDrive()->machinePosition().x > 1.0, 20000);
    cnc.playerStop();
    QCOMPARE(cnc.getFVariable(8011), 1.0);
    QTRY_COMPARE_WITH_TIMEOUT(cnc.workStatus(), 0, 30000);
    QCOMPARE(cnc.statuses(), (QVector<int>{1, 2, 3, 0}));
    QVERIFY(cnc.ends().contains(QStringLiteral("stopProgram(5)")));
    QVERIFY(cnc.ends().contains(QStringLiteral("saveCurrentPoint(2)")));
    QCOMPARE(cnc.getFVariable(6065), 0.0);

    const ZelXPoint machine = cnc.devDrive()->machinePosition();
    // Stopped on the way, not at its end.
    QVERIFY2(machine.x > 0.5 && machine.x < 299.5, qPrintable(QString::number(machine.x)));
    QVERIFY2(qAbs(cnc.getFVariable(5461) - machine.x) <= Tolerance,
             qPrintable(QStringLiteral("stop point %1, machine %2")
                            .arg(cnc.getFVariable(5461))
                            .arg(machine.x)));
    QVERIFY(qAbs(cnc.getFVariable(5462) - machine.y) <= Tolerance);
}

void TstZelCNCPlayer::progressLinesNeverGoBack()
{
    // Lines 0 to 6 move, line 7 ends the program. The run starts within the 600 ms after the
    // load that arm the load's pointer reset.
    PlayerRig player("G90 G0 X10 Y10\nG1 X30 F3000\nG1 Y20\nG1 X40\nG1 Y30\nG1 X50\nG1 Y40\n"
                     "M30\n");
    QVERIFY(player.loaded);
    JobCore &cnc = player.rig.cnc;
    QList<double> lines;
    // Progress reaches the pointer through the 50 ms current-line timer, which skips lines.
    connect(&cnc, &ZelCNC::newNCline, this, [&] { lines << cnc.getFVariable(6063); });

    cnc.playerPlay();
    QVERIFY(cnc.startAccepted());
    QTRY_VERIFY_WITH_TIMEOUT(cnc.ends().contains(QStringLiteral("stopProgram(28)")), 60000);
    QTRY_COMPARE_WITH_TIMEOUT(cnc.workStatus(), 0, 10000);
    // The last progress record's line may still be on its timer.
    QTRY_VERIFY_WITH_TIMEOUT(!lines.isEmpty() && lines.last() >= 6, 10000);
    QVERIFY(!cnc.dncLineTimer()->isActive());
    for (int i = 1; i < lines.size(); ++i)
        QVERIFY2(
            lines.at(i) >= lines.at(i - 1),
            qPrintable(QStringLiteral("line %1 after %2").arg(lines.at(i)).arg(lines.at(i - 1))));
    QVERIFY2(lines.last() == 6 || lines.last() == 7, qPrintable(QString::number(lines.last())));
}

void TstZelCNCPlayer::directRunMovesTheMachine()
{
    JobRig rig;
    QVERIFY(QTest::qWaitFor([&rig] { return rig.linkUp(); }, 20000));
    JobCore &cnc = rig.cnc;
    QVERIFY(qAbs(cnc.devDrive()->machinePosition().x) <= Tolerance);
    const double stopPoint[9] = {7, 1.5, 2.5, 3.5, 4.5, 5.5, 6.5, 7.5, 8.5};
    for (int n = 0; n < 9; ++n)
        cnc.setVariable(5460 + n, stopPoint[n]);
    cnc.clearRun();

    QStringList lines{"G91 G0 X5"};
    QVERIFY(cnc.directRun(&lines));
    QCOMPARE(cnc.playerMode(), 3);
    QTRY_VERIFY_WITH_TIMEOUT(cnc.statuses().contains(2), 30000);
    QTRY_COMPARE_WITH_TIMEOUT(cnc.workStatus(), 0, 30000);
    QTRY_VERIFY_WITH_TIMEOUT(qAbs(cnc.devDrive()->machinePosition().x - 5) <= Tolerance, 10000);
    QCOMPARE(cnc.statuses().first(), 1);
    QCOMPARE(cnc.statuses().last(), 0);
    // A direct run leaves the job's stop point alone.
    for (int n = 0; n < 9; ++n)
        QCOMPARE(cnc.getFVariable(5460 + n), stopPoint[n]);
}

ZEL_TEST(TstZelCNCPlayer)
#include "tst_zelcnc_player.moc"
