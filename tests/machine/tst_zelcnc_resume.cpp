// A job stopped and resumed, stepped line by line, and started again after a start the start
// stages refused, on the controller simulator over real UDP on 127.0.0.1.
#include "jobrig.h"

#include <support/logcapture.h>
#include <support/zeltestregistry.h>

// A 50 mm line at 600 mm/min: about 5 s of motion, long enough to stop inside.
static const QByteArray LongJob = "G90 G0 X10 Y10\nG1 X60 F600\nG1 Y40\nM30\n";
// Source lines 0 to 3, each with one move; line 1 lasts 2 s.
static const QByteArray StepJob = "G90 G0 X10 Y10\nG1 X20 F300\nG1 Y20\nG1 X10\nM30\n";

// Within two steps of 1000 steps/mm.
static const double Tolerance = 0.002;

namespace
{

// Index of the first job record of `code` on source line `line`; -1 when none.
int recordOf(const ScopedMainJob &job, int code, int line)
{
    const QVector<QCmdRec *> &records = *job.job.jobRecords;
    for (int i = 0; i < records.size(); ++i)
        if (records[i]->code == code && records[i]->srcLine == line)
            return i;
    return -1;
}

QString where(const ZelXPoint &p)
{
    return QStringLiteral("%1 %2 %3").arg(p.x).arg(p.y).arg(p.z);
}

bool at(const ZelXPoint &p, double x, double y)
{
    return qAbs(p.x - x) <= Tolerance && qAbs(p.y - y) <= Tolerance && qAbs(p.z) <= Tolerance;
}

// The run of the core object ended as finished and its work status is back to idle.
bool finished(JobCore &cnc)
{
    return cnc.ends().contains(QStringLiteral("stopProgram(28)")) && cnc.workStatus() == 0;
}

// The job rig on this test's ports with the link up and a job loaded, parsed with the core
// object in place; the messages of the load are dropped.
struct SimulatorRun {
    bool ready(const QByteArray &text)
    {
        if (!QTest::qWaitFor([this] { return rig.linkUp(); }, 20000) || !job.load(text))
            return false;
        rig.messages.clear();
        return true;
    }

    ScopedMainJob job;
    JobRig rig;
    JobCore &cnc = rig.cnc;
    DevDrive *drive = rig.cnc.devDrive();
};

} // namespace

class TstZelCNCResume : public QObject
{
    Q_OBJECT

private slots:
    void jobStoppedInsideALineResumes();
    void stepForwardRunsTheNextLine();
    void stepBackFromTheFirstRecord();
    void startAfterAFailedStartStage();
};
void TstZelCNCResume::jobStoppedInsideALineResumes()
{
    SimulatorRun run;
    QVERIFY(run.ready(LongJob));
    JobCore &cnc = run.cnc;
    DevDrive *drive = run.drive;
    const int longLine = recordOf(run.job, QCmdRec::CodeLine, 1);
    QVERIFY(longLine > 0);

    QVERIFY(run.rig.start());
    QTRY_VERIFY_WITH_TIMEOUT(drive->machinePosition().x > 25.0, 30000);
    cnc.stopProgram(5);
    QTRY_VERIFY_WITH_TIMEOUT(cnc.workStatus() == 0 && drive->code() == 3, 20000);
    QVERIFY2(cnc.ends().contains(QStringLiteral("saveCurrentPoint(2)")),
             qPrintable(cnc.ends().join(' ')));
    const ZelXPoint stop = drive->workPosition();
    QVERIFY2(stop.x > 25.0 && stop.x < 59.0 && qAbs(stop.y - 10.0) <= Tolerance,
             qPrintable(where(stop)));
    // The stop leaves the NC pointer on the line and the stop point where the machine is.
    QCOMPARE(cnc.currentRecord(), longLine);
    QCOMPARE(cnc.currentNCLine(), 1);
    QVERIFY(qAbs(cnc.getFVariable(5461) - stop.x) <= Tolerance);

    // The resume goes on from the stop point to the end of the job.
    cnc.clearRun();
    run.rig.messages.clear();
    QVERIFY(run.rig.start());
    QTRY_VERIFY_WITH_TIMEOUT(finished(cnc), 60000);
    QCOMPARE(cnc.ends(), (QStringList{"saveCurrentPoint(1)", "stopProgram(28)"}));
    // The stop dropped the simulator's program inside a line: the resume's first acceleration
    // piece still runs in full, so the job ends on its planned end point.
    QVERIFY2(at(drive->machinePosition(), 60, 40), qPrintable(where(drive->machinePosition())));
    QVERIFY2(qAbs(drive->machinePosition().x - 60) < 0.2 &&
                 qAbs(drive->machinePosition().y - 40) <= Tolerance,
             qPrintable(where(drive->machinePosition())));
    QCOMPARE(criticalCompilerStop(), 0);
    for (const MessageCollector::Message &m : run.rig.messages.messages())
        QVERIFY2(m.level < 1, qPrintable(m.text));
    // The board ran nothing before the stopped line: no return to the job's start.
    QVector<int> numbers;
    for (int n : cnc.progress)
        if (n >= 0)
            numbers << n;
    QVERIFY(!numbers.isEmpty());
    QVERIFY2(numbers.first() >= longLine, qPrintable(QString::number(numbers.first())));
}

void TstZelCNCResume::stepForwardRunsTheNextLine()
{
    SimulatorRun run;
    QVERIFY(run.ready(StepJob));
    JobCore &cnc = run.cnc;
    DevDrive *drive = run.drive;
    const int line1 = recordOf(run.job, QCmdRec::CodeLine, 1);
    QVERIFY(line1 > 0);
    cnc.setNCLine(0, 0, ZelXPoint());

    // The first step runs line 0, the rapid.
    cnc.goProgram(5);
    QVERIFY(cnc.startAccepted());
    QTRY_VERIFY_WITH_TIMEOUT(finished(cnc), 30000);
    QVERIFY2(at(drive->machinePosition(), 10, 10), qPrintable(where(drive->machinePosition())));

    // The next one runs line 1 and nothing of line 2; while it runs the NC pointer is on its
    // last record.
    cnc.clearRun();
    cnc.goProgram(5);
    QVERIFY(cnc.startAccepted());
    QTRY_VERIFY_WITH_TIMEOUT(cnc.workStatus() == 2, 30000);
    QCOMPARE(cnc.currentRecord(), line1);
    QCOMPARE(cnc.currentNCLine(), 1);
    QTRY_VERIFY_WITH_TIMEOUT(finished(cnc), 30000);
    QCOMPARE(cnc.ends(), (QStringList{"saveCurrentPoint(1)", "stopProgram(28)"}));
    QVERIFY2(at(drive->machinePosition(), 20, 10), qPrintable(where(drive->machinePosition())));
    QCOMPARE(criticalCompilerStop(), 0);
    // Each step parses the job afresh, which reports the file again.
    for (const MessageCollector::Message &m : run.rig.messages.messages())
        QVERIFY2(m.level < 1 || m.text.startsWith("Program file"), qPrintable(m.text));
    QTRY_VERIFY(run.job.job.jReady());
}

void TstZelCNCResume::stepBackFromTheFirstRecord()
{
    SimulatorRun run;
    QVERIFY(run.ready(StepJob));
    JobCore &cnc = run.cnc;
    DevDrive *drive = run.drive;
    cnc.setNCLine(0, 0, ZelXPoint());
    LogCapture log;
    cnc.goProgram(9);
    QVERIFY(cnc.startAccepted());
    QTRY_VERIFY_WITH_TIMEOUT(
        log.contains(QStringLiteral(
            "InterStepProgram: We are on start of the program. No backward running!")),
        20000);
    QVERIFY(!cnc.interpreter()->stepTimer.isActive());
    // Only the program start went to the compiler: the board is given nothing to run, and the
    // stop finds it where it was.
    cnc.stopProgram(5);
    QTRY_COMPARE_WITH_TIMEOUT(cnc.workStatus(), 0, 10000);
    QVERIFY2(at(drive->machinePosition(), 0, 0), qPrintable(where(drive->machinePosition())));
    QCOMPARE(cnc.getFVariable(6061), 0.0);
    QCOMPARE(cnc.getFVariable(6062), 0.0);
    QCOMPARE(criticalCompilerStop(), 0);
    // The step's parse on the job thread is over before the core object goes.
    QTRY_VERIFY(run.job.job.jReady());
}

void TstZelCNCResume::startAfterAFailedStartStage()
{
    SimulatorRun run;
    QVERIFY(run.ready(LongJob));
    JobCore &cnc = run.cnc;
    DevDrive *drive = run.drive;
    // The NC pointer on line 1 with a stop point 15 mm beside it and the machine away from
    // the stop point: the core object refuses before anything starts.
    cnc.xml_cfg.profile_type = 0;
    const int line1 = recordOf(run.job, QCmdRec::CodeLine, 1);
    QVERIFY(line1 > 0);
    cnc.setNCLine(1, line1, ZelXPoint());
    cnc.setVariable(5461, 30.0);
    cnc.setVariable(5462, 25.0);
    QVERIFY(!run.rig.start());
    QVERIFY2(run.rig.messages.texts().last().startsWith("(1)Cannot run. Need to return to Toolpath"),
             qPrintable(run.rig.messages.texts().join('|')));
    QCOMPARE(cnc.workStatus(), 0);
    // The stop point where the machine stands, 10 mm beside line 1: the interpreter refuses.
    cnc.setVariable(5461, 0.0);
    cnc.setVariable(5462, 0.0);
    QVERIFY(run.rig.start());
    QTRY_VERIFY_WITH_TIMEOUT(cnc.interpreter()->isFinished() && cnc.workStatus() == 0, 20000);
    QCOMPARE(cnc.interpreter()->iResult.load(), -5);
    QVERIFY2(run.rig.messages.texts().contains(
                 "Error: Current point not found on the toolpath! Running aborted (5)"),
             qPrintable(run.rig.messages.texts().join('|')));
    QVERIFY2(at(drive->machinePosition(), 0, 0), qPrintable(where(drive->machinePosition())));

    // A new program from its first record runs to its end: the failed start left nothing
    // behind in the block list or the model.
    QVERIFY(run.job.load("G90 G0 X5 Y5\nG1 X25 F3000\nG1 Y15\nM30\n"));
    cnc.setNCLine(0, 0, ZelXPoint());
    cnc.clearRun();
    run.rig.messages.clear();
    QVERIFY(run.rig.start());
    QTRY_VERIFY_WITH_TIMEOUT(finished(cnc), 60000);
    QCOMPARE(cnc.ends(), (QStringList{"saveCurrentPoint(1)", "stopProgram(28)"}));
    QVERIFY2(at(drive->machinePosition(), 25, 15), qPrintable(where(drive->machinePosition())));
    QCOMPARE(criticalCompilerStop(), 0);
    for (const MessageCollector::Message &m : run.rig.messages.messages())
        QVERIFY2(m.level < 1, qPrintable(m.text));
}

ZEL_TEST(TstZelCNCResume)
#include "tst_zelcnc_resume.moc"
