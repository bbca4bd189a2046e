// A job of more than 43 s of motion on the controller simulator: the block list holds more
// than 530000 steps, so the interpreter is paused and resumed while the board runs it.
#include "jobrig.h"

#include <support/zeltestregistry.h>

class TstZelCNCLongJob : public QObject
{
    Q_OBJECT

private slots:
    void pausesAndResumesTheInterpreter();
};

void TstZelCNCLongJob::pausesAndResumesTheInterpreter()
{
    // 50 mm at 60 mm/min: 50 s of motion, some 617000 steps of 81 us, in 400 lines of
    // 0.125 mm, more blocks than the board's window of 2048 bytes takes: the stream goes on
    // while the board runs.
    QByteArray text = "G90 G1 F60\n";
    for (int i = 1; i <= 400; ++i)
        text += "X" + QByteArray::number(0.125 * i, 'f', 3) + "\n";
    text += "M30\n";
    ScopedMainJob job;
    QVERIFY(job.load(text));
    JobRig rig;
    QTRY_VERIFY_WITH_TIMEOUT(rig.linkUp(), 20000);
    JobCore &cnc = rig.cnc;
    QVERIFY(rig.start());
    // The simulator runs 1.295 times real time: some 39 s, more under the address sanitizer.
    QTRY_VERIFY_WITH_TIMEOUT(cnc.ends().contains(QStringLiteral("stopProgram(28)")), 300000);
    QTRY_COMPARE_WITH_TIMEOUT(cnc.workStatus(), 0, 10000);
    QCOMPARE(cnc.ends(), (QStringList{"saveCurrentPoint(1)", "stopProgram(28)"}));
    // Above 530000 buffered steps the block list asked for a pause, below 525000 for the
    // resume; the board ran while the stream went on.
    QVERIFY(cnc.pauses >= 1);
    QVERIFY(cnc.resumes >= 1);
    QVERIFY(cnc.coreStates.contains(4));
    QVERIFY(!cnc.interpreterPaused());
    const ZelXPoint machine = cnc.devDrive()->machinePosition();
    QVERIFY2(qAbs(machine.x - 50) <= 0.002 && qAbs(machine.y) <= 0.002 && qAbs(machine.z) <= 0.002,
             qPrintable(QStringLiteral("%1 %2 %3").arg(machine.x).arg(machine.y).arg(machine.z)));
    QCOMPARE(criticalCompilerStop(), 0);
    for (const MessageCollector::Message &m : rig.messages.messages())
        QVERIFY2(m.level < 1, qPrintable(m.text));
}

ZEL_TEST(TstZelCNCLongJob)
#include "tst_zelcnc_longjob.moc"
