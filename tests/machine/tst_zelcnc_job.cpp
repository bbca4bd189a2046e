// A G-code job from the core object's start to its end on the controller simulator: parser,
// job, interpreter, compiler, block list, link writer, simulator, link reader, streaming and
// position feedback, over real UDP on 127.0.0.1.
#include "jobrig.h"

#include <support/zeltestregistry.h>

// The job of the first run on a machine; without M30, and a second one for the next job.
static const QByteArray Job = "G90 G0 X10 Y10\nG1 X60 F3000\nG1 Y40\nM30\n";
static const QByteArray JobWithoutM30 = "G90 G0 X10 Y10\nG1 X60 F3000\nG1 Y40\n";

// Within two steps of 1000 steps/mm.
static const double Tolerance = 0.002;

class TstZelCNCJob : public QObject
{
    Q_OBJECT

private slots:
    void runsToItsEnd_data();
    void runsToItsEnd();
    void nextJobRunsTheSameWay();

private:
    // Starts the job loaded in `job` and waits for its end; checks the end, the positions and
    // the progress.
    void runJob(JobRig &rig, ScopedMainJob &job, bool withM30);
};

void TstZelCNCJob::runJob(JobRig &rig, ScopedMainJob &job, bool withM30)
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
    QVERIFY2(qAbs(machine.x - 60) <= Tolerance && qAbs(machine.y - 40) <= Tolerance &&
                 qAbs(machine.z) <= Tolerance,
             qPrintable(where));
    QVERIFY2(qAbs(work.x - 60) <= Tolerance && qAbs(work.y - 40) <= Tolerance &&
                 qAbs(work.z) <= Tolerance,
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
    const int lastMove = job.lastRecord(QCmdRec::CodeLine);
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
    QTest::newRow("M30") << Job << false;
    QTest::newRow("without M30") << JobWithoutM30 << false;
    QTest::newRow("end-of-program command") << Job << true;
}

void TstZelCNCJob::runsToItsEnd()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, endOfProgram);
    ScopedMainJob job;
    QVERIFY(job.load(text));
    QCOMPARE(job.job.parseError(), 0);
    JobRig rig(endOfProgram);
    QTRY_VERIFY_WITH_TIMEOUT(rig.linkUp(), 20000);
    QCOMPARE(WorkMode.endOfProgramCmd, quint8(endOfProgram ? 1 : 0));
    QCOMPARE(rig.cnc.jobStartTimeout(), 300);
    // With the end-of-program command on, the streaming device sends device command 16 once
    // the whole program is handed to the link; the run ends the same way.
    runJob(rig, job, text.contains("M30"));
}

void TstZelCNCJob::nextJobRunsTheSameWay()
{
    ScopedMainJob job;
    QVERIFY(job.load(Job));
    JobRig rig;
    QTRY_VERIFY_WITH_TIMEOUT(rig.linkUp(), 20000);
    runJob(rig, job, true);
    if (QTest::currentTestFailed())
        return;
    // The next job, loaded with its NC pointer reset, runs from where the first one ended.
    QVERIFY(job.load(Job));
    rig.cnc.setNCLine(0, 0, ZelXPoint());
    QCOMPARE(rig.cnc.currentRecord(), 0);
    runJob(rig, job, true);
}

ZEL_TEST(TstZelCNCJob)
#include "tst_zelcnc_job.moc"
