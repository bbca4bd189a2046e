// Job transforms and the generated jobs of the core object: real files in a temporary folder
// (the home folder pointed at it), the main job KJob; the views, the progress box, the
// confirmation box, the rotate page and the direct runs are recorded.
#include <support/corethreads.h>
#include "jobfiles.h"
#include "quietdialogs.h"
#include "quietviews.h"
#include "scopedjob.h"
#include "scopedscreens.h"

#include <core/qcmdrec.h>
#include <machine/zelcnc.h>
#include <machine/zelguineighbours.h>
#include <machine/zelscreensbase.h>
#include <motion/work_mode_t.h>
#include <nc/zeljob.h>
#include <support/logcapture.h>
#include <support/messagecollector.h>
#include <support/zeltestregistry.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <cmath>

namespace
{

// The real core with its outer effects cut off: resetting the program state does nothing and
// direct runs are noted instead of executed. Loading, transforming and writing files stay those of
// ZelCNC.
class TransformCore : public ZelCNC
{
public:
    TransformCore()
    {
        xml_cfg.profile_type = 0;
        // Bits 0 to 2: the first three axes are configured.
        configuredAxesMask = 0x7;
        setNotConfigured(false);
    }
    // The threads are stopped here, while the derived object is still whole; in the base
    // destructor the overrides above would no longer be reached.
    ~TransformCore() override { stopCoreThreads(*this); }
    void resetProgramState2() override {}
    void resetProgramState(bool) override {}
    bool directRun(QStringList *lines) override
    {
        // The lines are joined by a bar so that one run is one string in the list. The pointer is
        // read and left to the caller.
        runs << lines->join(QLatin1Char('|'));
        return true;
    }
    QStringList runs;
};

// Notes the view calls in order in one list, so a test can check the sequence as well as the
// content.
class TransformViews : public QuietViews
{
public:
    void changeProgramL(ZelJob *job, bool keepPhantom) override
    {
        // The first digit tells whether the job is the main job, the second whether the phantom is
        // kept: "changeProgramL 1 0" is the main job without it.
        calls << QStringLiteral("changeProgramL %1 %2").arg(job == KJob).arg(keepPhantom);
    }
    void clearPhantome() override { calls << QStringLiteral("clearPhantome"); }
    void loadPhantome(QVector<QCmdRec *> *records) override
    {
        calls << QStringLiteral("loadPhantome %1").arg(records->size());
    }
    QStringList calls;
};

// Adds the confirmation box to the recorded progress box; both write into the same calls list. The
// answer is given by the accept flag.
class RecordingDialogs : public ProgressDialogs
{
public:
    bool messageBoxOpen() const override { return boxOpen; }
    void askConfirmation(const QString &text, int style, int, int,
                         std::function<void()> accepted) override
    {
        calls << QStringLiteral("ask %1 %2").arg(style).arg(text);
        // The callback runs inside the call, so its effect can be checked right after the question
        // without an event loop.
        if (accept)
            accepted();
    }
    bool boxOpen = false;
    bool accept = true;
};

// Stands in for the screens; opening the rotate page is counted and the rest answers with neutral
// values.
class RecordingScreens : public ZelScreensBase
{
public:
    bool parseScreenLayout(QXmlStreamReader &, bool, KXmlConfig *) override { return false; }
    int windowWidth() const override { return 0; }
    int windowHeight() const override { return 0; }
    void rotateNC() override { ++rotatePages; }
    int rotatePages = 0;
};

using TransformScreens = ScopedScreens<RecordingDialogs, TransformViews, RecordingScreens>;

// The X and Y of the job's first record.
QPointF firstPoint(ZelJob &job)
{
    // Reads a record of the parsed job, not the file, so it shows what was really loaded. A failed
    // read gives (-999, -999), which no test expects.
    QCmdRec rec;
    int number = -1;
    if (!job.getCmd(&rec, 0, number))
        return QPointF(-999, -999);
    return QPointF(rec.end.x, rec.end.y);
}

// `text` as the file "part.nc" of the test's folder, loaded as the job; empty when it cannot be
// written.
QString loadPart(ZelCNC &cnc, const TransformScreens &screens, const QByteArray &text)
{
    // The fixed name matters: the generated copies append their suffix to this full path.
    const QString file = screens.path(QStringLiteral("part.nc"));
    if (!writeFile(file, text))
        return QString();
    // Loading also applies a sheet angle already set in G-variable 8195, so tests that want the
    // plain source set their variables afterwards.
    cnc.loadJobFile(file, false, false, false);
    // The transforms wait for the job's parse: the tests let it end first.
    if (KJob && !KJob->waitForParsed())
        return QString();
    return file;
}

// The first line the generators write for an absolute program, with the CR LF line ends used
// throughout the copies.
const QByteArray Header = "G0 G90 G91.1 G17\r\n";
// Appended to the whole source name, extension included: part.nc becomes part.nc__rotated__.nc.
// The core recognises a generated job, and finds its source, by this ending.
const QString Rotated = QStringLiteral("__rotated__.nc");
const QString PierceArray = QStringLiteral("__pierce_array__.nc");

} // namespace

// The tests share no core: each builds its own, and those that load a job also make their own
// temporary folder and main job. Locals are destroyed in reverse order, so the core goes before
// the job and the folder it uses.
class TstZelCNCTransforms : public QObject
{
    Q_OBJECT

private slots:
    void fillFlipRoundsTheVariables_data();
    void fillFlipRoundsTheVariables();
    void mirrorWritesArcsTurned();
    void quarterTurnRotatesTheCopy();
    void noFlip_data();
    void noFlip();
    void rotatedLoadTransformsTheSource();
    void programAngleAloneLoadsUnrotated();
    void failedRotationKeepsTheSource();
    void emptyJobs_data();
    void emptyJobs();
    void heldJobDefersTheRotation();
    void waitGivesUp_data();
    void waitGivesUp();
    void bigJobShowsTheProgressBox();
    void rotateNcLastAsks();
    void tubeDimensions();
    void tubeDivisorNotAboveZero_data();
    void tubeDivisorNotAboveZero();
    void pierceArray_data();
    void pierceArray();
    void pierceArrayKeepsThePhantom();
    void pierceArrayNotWrittenIsNotLoaded_data();
    void pierceArrayNotWrittenIsNotLoaded();
    void pierceArrayOfAPierceArrayDoesNothing();
    void dots();
    void teachList();
};

// Mirror flags and quarter turns are rounded to whole numbers first: 1.4 turns are 1 and give 90
// degrees, 1.6 turns are 2 and give 180. A mirror of 0.4 rounds to 0 and one of 0.6 to 1.
void TstZelCNCTransforms::fillFlipRoundsTheVariables_data()
{
    QTest::addColumn<double>("mirror");
    QTest::addColumn<double>("turns");
    QTest::addColumn<bool>("mirrored");
    QTest::addColumn<double>("angle");
    QTest::newRow("1.4 turns") << 0.0 << 1.4 << false << 90.0;
    QTest::newRow("1.6 turns") << 0.0 << 1.6 << false << 180.0;
    QTest::newRow("mirror 0.4") << 0.4 << 0.0 << false << 0.0;
    QTest::newRow("mirror 0.6") << 0.6 << -1.0 << true << -90.0;
}

// fillFlip reads the G-variables into nc_transform. The sheet angle 2.5 and the program angle -7
// pass through unrounded, unlike the turns.
void TstZelCNCTransforms::fillFlipRoundsTheVariables()
{
    QFETCH(double, mirror);
    QFETCH(double, turns);
    QFETCH(bool, mirrored);
    QFETCH(double, angle);
    TransformCore cnc;
    cnc.setVariable(8196, mirror);
    cnc.setVariable(8197, mirror);
    cnc.setVariable(8198, turns);
    cnc.setVariable(8195, 2.5);
    cnc.setVariable(8205, -7.0);
    cnc.fillFlip();
    QCOMPARE(cnc.nc_transform.mirrorX, mirrored);
    QCOMPARE(cnc.nc_transform.mirrorY, mirrored);
    QCOMPARE(cnc.nc_transform.angle, angle);
    QCOMPARE(cnc.nc_transform.angleSheet, 2.5);
    QCOMPARE(cnc.nc_transform.anglePrg, -7.0);
    // The copy the job's thread reads is the same.
    const KFlipTransformation published = cnc.jobTransform();
    QCOMPARE(published.mirrorX, mirrored);
    QCOMPARE(published.angle, angle);
    QCOMPARE(published.angleSheet, 2.5);
    QCOMPARE(published.anglePrg, -7.0);
}

void TstZelCNCTransforms::mirrorWritesArcsTurned()
{
    TransformScreens screens;
    ScopedJob job;
    TransformCore cnc;
    const QString file = loadPart(cnc, screens, "G0 X0 Y0\nG2 X10 Y0 I5 J0 F100\nG1 X20\n");
    QVERIFY(!file.isEmpty());
    cnc.setVariable(8196, 1);
    // Carries the mirror variable into nc_transform, from which generateFlip writes the copy.
    cnc.fillFlip();
    cnc.generateFlip();
    // X0 stays without a minus sign. The last line has no Y in the source and gets none here,
    // while the feed of 100 is repeated although the source gives it once.
    QCOMPARE(readFile(file + Rotated), Header + "G90G0  X0 Y0\r\n"
                                                "G3  X-10 Y0 I-5 J0 K0 F100.0\r\n"
                                                "G1  X-20 F100.0\r\n");
    // The copy replaces the source as the loaded job, and string variable 8021 follows.
    QCOMPARE(jobName(job.job), file + Rotated);
    QCOMPARE(cnc.getSVariable(8021), file + Rotated);
    // The copy's load was a plain one: the transform is clear, the variable keeps its value.
    QVERIFY(!cnc.nc_transform.mirrorX);
    QCOMPARE(cnc.getFVariable(8196), 1.0);
}

// 1.4 rounds to one quarter turn counter-clockwise, which maps (x, y) to (-y, x): (10, 0) becomes
// (0, 10) and (10, 5) becomes (-5, 10).
void TstZelCNCTransforms::quarterTurnRotatesTheCopy()
{
    TransformScreens screens;
    ScopedJob job;
    TransformCore cnc;
    const QString file = loadPart(cnc, screens, "G0 X10 Y0\nG1 X10 Y5 F100\n");
    QVERIFY(!file.isEmpty());
    cnc.setVariable(8198, 1.4);
    cnc.fillFlip();
    cnc.generateFlip();
    QCOMPARE(readFile(file + Rotated), Header + "G90G0  X0 Y10\r\nG1  X-5 Y10 F100.0\r\n");
}

void TstZelCNCTransforms::noFlip_data()
{
    QTest::addColumn<bool>("rotatedJob");
    QTest::newRow("rotated copy") << true;
    QTest::newRow("plain job") << false;
}

// With nothing to transform, generateFlip goes back to the source if a rotated copy is loaded and
// leaves a plain job alone.
void TstZelCNCTransforms::noFlip()
{
    QFETCH(bool, rotatedJob);
    TransformScreens screens;
    ScopedJob job;
    TransformCore cnc;
    const QString file = screens.path("part.nc");
    QVERIFY(writeFile(file, "G0 X10 Y0\n"));
    // The two files start at different points, so the first record tells which of them was loaded.
    QVERIFY(writeFile(file + Rotated, "G0 X0 Y10\n"));
    cnc.loadJobFile(rotatedJob ? file + Rotated : file, false, false, false);
    QVERIFY(job.job.waitForParsed());
    // The calls of the first load are dropped; what remains belongs to generateFlip.
    screens.views.calls.clear();
    // The sheet angle is taken from G-variable 8195 again.
    cnc.nc_transform.setAngleSheet(3);
    LogCapture log;
    // Variable 8195 is 0, so the 3 degrees set above must be discarded. If they were used, a
    // rotation would run instead of the path logged below.
    cnc.generateFlip();
    QVERIFY(log.contains("???NO-FLIP???void ZelCNC::generateFlip()"));
    QVERIFY(log.contains("void ZelCNC::generateNoFlip()"));
    QCOMPARE(cnc.nc_transform.angleSheet, 0.0);
    if (rotatedJob) {
        QCOMPARE(cnc.filenameOperate(), file);
        QCOMPARE(jobName(job.job), file);
        QVERIFY(job.job.waitForParsed());
        // The source's point (10, 0), not the copy's (0, 10).
        QCOMPARE(firstPoint(job.job), QPointF(10, 0));
        QCOMPARE(screens.views.calls,
                 (QStringList{"clearPhantome", "changeProgramL 1 0", "changeProgramL 1 0"}));
    } else {
        QCOMPARE(cnc.filenameOperate(), file);
        QVERIFY(screens.views.calls.isEmpty());
    }
    // The copy on disk is neither rewritten nor removed in either case.
    QCOMPARE(readFile(file + Rotated), QByteArray("G0 X0 Y10\n"));
}

// A sheet angle set before the load makes the load itself write and open the rotated copy. Later
// angles start from the source again, so that rotations do not add up.
void TstZelCNCTransforms::rotatedLoadTransformsTheSource()
{
    TransformScreens screens;
    ScopedJob job;
    TransformCore cnc;
    const QString file = screens.path("part.nc");
    QVERIFY(writeFile(file, "G0 X10 Y0\n"));
    cnc.setVariable(8195, 15);
    cnc.loadJobFile(file, false, false, false);
    QVERIFY(job.job.waitForParsed());
    // 10 * cos 15 = 9.659 and 10 * sin 15 = 2.588, written with at most three decimals.
    QCOMPARE(readFile(file + Rotated), Header + "G90G0  X9.659 Y2.588\r\n");
    QCOMPARE(jobName(job.job), file + Rotated);
    QCOMPARE(cnc.filenameOperate(), file + Rotated);
    // The transform is cleared once it is in the file, otherwise it would be applied to the copy
    // again. The variable keeps 15 as the chosen angle.
    QCOMPARE(cnc.nc_transform.angleSheet, 0.0);
    QCOMPARE(cnc.getFVariable(8195), 15.0);
    // The copy's load, generateFlip's own last steps, then loadJobFile's.
    QCOMPARE(screens.views.calls,
             (QStringList{"clearPhantome", "changeProgramL 1 0", "changeProgramL 1 0",
                          "clearPhantome", "changeProgramL 1 0"}));

    // Another angle transforms the source again (45 degrees would give 7.071).
    cnc.setVariable(8195, 30);
    // From the source, 10 * cos 30 = 8.66 and 10 * sin 30 = 5.
    cnc.generateFlip();
    QCOMPARE(readFile(file + Rotated), Header + "G90G0  X8.66 Y5\r\n");
    QCOMPARE(jobName(job.job), file + Rotated);
    // parseAndRotate works on the parsed records, so the new copy's parse has to end first.
    QVERIFY(job.job.waitForParsed());

    // A given rotation turns the rotated job further, into the same file; the copy's first
    // line is a record of its own now, its G17 written as the writer writes G codes.
    cnc.parseAndRotate(M_PI / 2);
    // (8.66, 5) turned by 90 degrees is (-5, 8.66). The argument is in radians, unlike the
    // variables.
    QCOMPARE(readFile(file + Rotated), Header + "G17\r\nG90G0  X-5 Y8.66\r\n");
    QCOMPARE(cnc.filenameOperate(), file + Rotated);
    // The suffix must not be appended a second time to a job that already carries it.
    QVERIFY(!QFileInfo::exists(file + Rotated + Rotated));
    QCOMPARE(cnc.nc_transform.angle, 0.0);
}

// A program angle without a sheet angle does not rotate the load. The source is opened as it is,
// no copy appears, and the variable is set back to 0.
void TstZelCNCTransforms::programAngleAloneLoadsUnrotated()
{
    TransformScreens screens;
    ScopedJob job;
    TransformCore cnc;
    const QString file = screens.path("part.nc");
    QVERIFY(writeFile(file, "G0 X10 Y0\n"));
    cnc.setVariable(8205, 30);
    cnc.loadJobFile(file, false, false, false);
    QCOMPARE(jobName(job.job), file);
    QCOMPARE(firstPoint(job.job), QPointF(10, 0));
    QCOMPARE(cnc.getFVariable(8195), 0.0);
    QCOMPARE(cnc.getFVariable(8205), 0.0);
    QVERIFY(!QFileInfo::exists(file + Rotated));
}

// If the copy cannot be written, the job must not stay on a copy that no longer exists: the core
// returns to the source and names the unwritable file in a message.
void TstZelCNCTransforms::failedRotationKeepsTheSource()
{
    TransformScreens screens;
    ScopedJob job;
    TransformCore cnc;
    const QString file = screens.path("part.nc");
    QVERIFY(writeFile(file, "G0 X10 Y0\n"));
    cnc.setVariable(8195, 15);
    cnc.loadJobFile(file, false, false, false);
    QCOMPARE(jobName(job.job), file + Rotated);

    // The rotated job's copy becomes a folder: the rotation cannot be written.
    QVERIFY(QFile::remove(file + Rotated));
    // A folder of the same name makes opening the file for writing fail without relying on access
    // rights.
    QVERIFY(QDir().mkdir(file + Rotated));
    MessageCollector messages;
    cnc.setVariable(8195, 30);
    cnc.generateFlip();
    // The file name, the string variable and the job must agree again after the failure.
    QCOMPARE(cnc.filenameOperate(), file);
    QCOMPARE(cnc.getSVariable(8021), file);
    QCOMPARE(jobName(job.job), file);
    QCOMPARE(firstPoint(job.job), QPointF(10, 0));
    bool named = false;
    // The wording is left open; the message has to be of level 1 and contain the path.
    for (const MessageCollector::Message &m : messages.messages())
        named = named || (m.level == 1 && m.text.contains(file + Rotated));
    QVERIFY(named);

    // A plain job: nothing else is loaded.
    QVERIFY(QDir().mkdir(screens.path("other.nc") + Rotated));
    const QString other = screens.path("other.nc");
    QVERIFY(writeFile(other, "G0 X1 Y2\n"));
    // With the angle still at 30 the load itself would try to rotate, and the failure would not
    // come from the parseAndRotate call below.
    cnc.setVariable(8195, 0);
    cnc.loadJobFile(other, false, false, false);
    cnc.parseAndRotate(M_PI);
    // The source was already loaded, so the failed rotation leaves both names as they were.
    QCOMPARE(cnc.filenameOperate(), other);
    QCOMPARE(jobName(job.job), other);
}

void TstZelCNCTransforms::emptyJobs_data()
{
    QTest::addColumn<bool>("missingSource");
    QTest::newRow("empty source") << false;
    QTest::newRow("rotated copy without its source") << true;
}

// A rotation without any input record still ends in a defined state: a message, an empty copy, and
// that copy as the job.
void TstZelCNCTransforms::emptyJobs()
{
    QFETCH(bool, missingSource);
    TransformScreens screens;
    ScopedJob job;
    TransformCore cnc;
    const QString file = screens.path("part.nc");
    if (missingSource) {
        QVERIFY(writeFile(file + Rotated, "G0 X1 Y2\n"));
        cnc.loadJobFile(file + Rotated, false, false, false);
    } else {
        // A lone line break gives a file that exists but holds no record.
        QVERIFY(writeFile(file, "\n"));
        cnc.loadJobFile(file, false, false, false);
    }
    QVERIFY(job.job.waitForParsed());
    MessageCollector messages;
    // An angle other than 0 is needed, else generateFlip would take the path without a flip.
    cnc.setVariable(8195, 15);
    cnc.generateFlip();
    const QStringList texts = messages.texts();
    QVERIFY2(texts.contains("Prg2GCode: Input Prg is Empty!"), qPrintable(texts.join('\n')));
    // Equality of the two flags checks both directions: the load error appears when the source is
    // missing and must not appear when it is just empty.
    QCOMPARE(texts.contains("Error Load NC: File Isn't Exists:" + file), missingSource);
    // In the row without a source this also shows that the copy's old line "G0 X1 Y2" was
    // overwritten.
    QCOMPARE(readFile(file + Rotated), QByteArray());
    QCOMPARE(jobName(job.job), file + Rotated);
}

// While the job is not ready, generateFlip returns and a timer asks again every 100 ms. Nothing is
// written or shown until the job is ready, and then the same steps follow as in a direct rotation.
void TstZelCNCTransforms::heldJobDefersTheRotation()
{
    TransformScreens screens;
    ScopedJob job;
    TransformCore cnc;
    const QString file = loadPart(cnc, screens, "G0 X10 Y0\n");
    QVERIFY(!file.isEmpty());
    screens.views.calls.clear();
    // Makes the job report that it is not ready although its parse has ended.
    job.job.holdReady(true);
    cnc.setVariable(8195, 15);
    LogCapture log;
    cnc.generateFlip();
    QVERIFY(cnc.jobWaitTimer()->isActive());
    QCOMPARE(cnc.jobWaitTimer()->interval(), 100);
    bool served = false;
    // A zero timer fires only if the event loop runs, which shows that the wait does not block the
    // thread.
    QTimer::singleShot(0, [&served] { served = true; });
    QTRY_VERIFY(served);
    // Two entries in the log mean that the timer has asked repeatedly, not just once.
    QTRY_VERIFY(log.count("while (!K2Job->jReady())") >= 2);
    QVERIFY(!QFileInfo::exists(file + Rotated));
    QCOMPARE(cnc.filenameOperate(), file);
    QVERIFY(screens.views.calls.isEmpty());

    job.job.holdReady(false);
    QTRY_VERIFY(QFileInfo::exists(file + Rotated));
    QCOMPARE(readFile(file + Rotated), Header + "G90G0  X9.659 Y2.588\r\n");
    QCOMPARE(cnc.filenameOperate(), file + Rotated);
    // The same three calls as a copy's load and generateFlip's last steps give without a wait.
    QCOMPARE(screens.views.calls,
             (QStringList{"clearPhantome", "changeProgramL 1 0", "changeProgramL 1 0"}));
    QVERIFY(!cnc.jobWaitTimer()->isActive());
}

// Two reasons end a wait early, each with its own message. In the second row the division by zero
// is the fault; loadPart still succeeds, since the parse does come to an end.
void TstZelCNCTransforms::waitGivesUp_data()
{
    QTest::addColumn<QByteArray>("program");
    QTest::addColumn<bool>("run");
    QTest::addColumn<QString>("message");
    QTest::newRow("run started") << QByteArray("G0 X10 Y0\n") << true
                                 << "The job operation was given up: a run has started.";
    QTest::newRow("parse fault") << QByteArray("G0 X10 Y0\n#1=1/0\n") << false
                                 << "The job operation was given up: the program has a fault.";
}

// A deferred rotation must not replace the job under a running program, nor work on a program with
// a fault. In both cases it is dropped, not postponed.
void TstZelCNCTransforms::waitGivesUp()
{
    QFETCH(QByteArray, program);
    QFETCH(bool, run);
    QFETCH(QString, message);
    TransformScreens screens;
    ScopedJob job;
    TransformCore cnc;
    const QString file = loadPart(cnc, screens, program);
    QVERIFY(!file.isEmpty());
    // The hold stays on until the timer has stopped, so the wait ends by giving up and not because
    // the job became ready.
    job.job.holdReady(true);
    cnc.setVariable(8195, 15);
    MessageCollector messages;
    cnc.generateFlip();
    if (run)
        cnc.setWorkStatus(2);
    QTRY_VERIFY(!cnc.jobWaitTimer()->isActive());
    // With the hold and the run both gone, a rotation that was merely postponed could now go
    // ahead; the missing copy below shows that it did not.
    job.job.holdReady(false);
    cnc.setWorkStatus(0);
    bool found = false;
    for (const MessageCollector::Message &m : messages.messages())
        found = found || (m.level == 1 && m.text == message);
    QVERIFY2(found, qPrintable(messages.texts().join('\n')));
    QVERIFY(!QFileInfo::exists(file + Rotated));
    QCOMPARE(cnc.filenameOperate(), file);
}

// For a program above the size threshold the wait and the load of the copy both show the progress
// box. Every opening has to be matched by a closing.
void TstZelCNCTransforms::bigJobShowsTheProgressBox()
{
    TransformScreens screens;
    ScopedJob job;
    TransformCore cnc;
    const QString file = screens.path("big.nc");
    QByteArray text;
    // The loop ends with the text strictly larger than the threshold.
    while (text.size() <= ZelJob::ThreadThreshold)
        text += "G1 X1 Y2 F100\nG1 X2 Y1\n";
    QVERIFY(writeFile(file, text));
    cnc.loadJobFile(file, false, false, false);
    QTRY_VERIFY_WITH_TIMEOUT(job.job.jReady(), 30000);
    // The first load's box has to be finished before its calls are cleared, or a late "close"
    // would upset the count of pairs below.
    QTRY_VERIFY(!cnc.loadProgressTimer()->isActive());
    screens.dialogs.calls.clear();

    job.job.holdReady(true);
    cnc.setVariable(8195, 90);
    cnc.generateFlip();
    // value(0) gives an empty string if nothing was recorded, so the check fails cleanly instead
    // of reading past the list.
    QCOMPARE(screens.dialogs.calls.value(0), QString("open"));
    // The box advances while the job is still held, so the steps come from the waiting itself.
    QTRY_VERIFY(screens.dialogs.calls.contains("inc"));
    QVERIFY(!screens.dialogs.calls.contains("close"));
    job.job.holdReady(false);
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(file + Rotated), 60000);
    // The copy is as large: its load shows the box again, and closes it.
    QTRY_VERIFY_WITH_TIMEOUT(!cnc.loadProgressTimer()->isActive(), 60000);
    QCOMPARE(screens.dialogs.calls.last(), QString("close"));
    QCOMPARE(screens.dialogs.calls.count("open"), screens.dialogs.calls.count("close"));
    // Just the start is compared: (1, 2) turned by 90 degrees is (-2, 1).
    QVERIFY(readFile(file + Rotated).startsWith(Header + "G1  X-2 Y1 F100.0\r\n"));
    job.job.jExit();
}

// The last angle is offered in a confirmation box, and the rotate page opens when it is accepted.
// No job is needed for this.
void TstZelCNCTransforms::rotateNcLastAsks()
{
    TransformScreens screens;
    TransformCore cnc;
    cnc.rotateLastAngle = 12.5;
    cnc.rotateNcLast();
    QCOMPARE(screens.dialogs.calls,
             QStringList{"ask 0 Rotate NC Program to previous Angle: 12.5 ?"});
    // The dialog accepts by default, so the page was opened inside the call.
    QCOMPARE(screens.screens.rotatePages, 1);

    // Six significant digits; no page on cancel.
    screens.dialogs.calls.clear();
    screens.dialogs.accept = false;
    // Shown as 1.23457: the text rounds, the stored angle is not changed by the test.
    cnc.rotateLastAngle = 1.23456789;
    cnc.rotateNcLast();
    QCOMPARE(screens.dialogs.calls,
             QStringList{"ask 0 Rotate NC Program to previous Angle: 1.23457 ?"});
    // Still 1 from the first question, so cancelling opened nothing.
    QCOMPARE(screens.screens.rotatePages, 1);

    // A message box already open: nothing.
    screens.dialogs.calls.clear();
    // A second question must not be stacked on an open box.
    screens.dialogs.boxOpen = true;
    cnc.rotateNcLast();
    QVERIFY(screens.dialogs.calls.isEmpty());
}

// The steps per unit of a tube axis are the steps of one turn divided by a length taken from the
// tube. Each change has to reach both the axis scale and the staged link configuration, or the
// core and the board would count differently.
void TstZelCNCTransforms::tubeDimensions()
{
    TransformCore cnc;
    cnc.axisPulsesPerUnit[0] = 1000.0;
    cnc.axisPulsesPerUnit[1] = 1000.0;
    cnc.setVariable(7451, 3600);
    cnc.setVariable(7455, 40);
    // Mode 99 sets Y from 3600 / 40 = 90 and leaves X at 1000.
    cnc.updateXYTube(99);
    QCOMPARE(cnc.axisPulsesPerUnit[1].load(), 90.0);
    QCOMPARE(cnc.axisPulsesPerUnit[0].load(), 1000.0);
    QCOMPARE(cnc.linkConfigStaging().stepsPerUnit[1], 90.0);

    cnc.setVariable(7455, 50);
    cnc.setVariable(7456, 5);
    cnc.setVariable(7457, 3.14159);
    cnc.updateXYTube2(96);
    // The wall counts on both sides: 50 - 2 * 5 = 40. The factor is the stored 3.14159 and not
    // M_PI, so the expected value has to use the same digits.
    const double x = 3600 / (40 * 3.14159);
    QCOMPARE(cnc.axisPulsesPerUnit[0].load(), x);
    QCOMPARE(cnc.linkConfigStaging().stepsPerUnit[0], x);
    // The four inputs of the calculation are saved as items too.
    QCOMPARE(cnc.getItemValue("cnc-gvariable-7451"), 3600.0);
    QCOMPARE(cnc.getItemValue("cnc-gvariable-7457"), 3.14159);
    QCOMPARE(cnc.getItemValue("cnc-gvariable-7455"), 50.0);
    QCOMPARE(cnc.getItemValue("cnc-gvariable-7456"), 5.0);

    // Mode 99 through the G-variable, then back to 0: Y from the profile item.
    cnc.addItem(QStringLiteral("cnc-pulses-per-unit-1"), 320.0);
    cnc.setVariable(7455, 40);
    // setGVariable triggers the recalculation, while setVariable in the line before just stores
    // the diameter.
    cnc.setGVariable(7453, 99);
    QCOMPARE(cnc.axisPulsesPerUnit[1].load(), 90.0);
    cnc.setGVariable(7453, 0);
    // Leaving the tube mode restores the profile's scale, not the one that was active before.
    QCOMPARE(cnc.axisPulsesPerUnit[1].load(), 320.0);
    QCOMPARE(cnc.linkConfigStaging().stepsPerUnit[1], 320.0);
}

// Each row makes the divisor zero or negative: 0, -40, 10 - 2 * 5 = 0 and 10 - 2 * 6 = -2.
void TstZelCNCTransforms::tubeDivisorNotAboveZero_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<double>("diameter");
    QTest::addColumn<double>("thickness");
    QTest::newRow("diameter 0") << 99 << 0.0 << 0.0;
    QTest::newRow("diameter below 0") << 98 << -40.0 << 0.0;
    QTest::newRow("wall of half the diameter") << 97 << 10.0 << 5.0;
    QTest::newRow("wall thicker") << 96 << 10.0 << 6.0;
}

// A division by such a value would give an infinite or negative scale, so both axes have to keep
// what they had and the log says so.
void TstZelCNCTransforms::tubeDivisorNotAboveZero()
{
    QFETCH(int, mode);
    QFETCH(double, diameter);
    QFETCH(double, thickness);
    TransformCore cnc;
    // Different start values for X and Y, so a value written to the wrong axis would show as well.
    cnc.axisPulsesPerUnit[0] = 1000.0;
    cnc.axisPulsesPerUnit[1] = 500.0;
    cnc.setVariable(7451, 3600);
    cnc.setVariable(7457, 2);
    cnc.setVariable(7455, diameter);
    cnc.setVariable(7456, thickness);
    LogCapture log;
    // Modes 98 and 99 belong to updateXYTube, 96 and 97 to updateXYTube2, which also takes the
    // wall into account.
    if (mode >= 98)
        cnc.updateXYTube(mode);
    else
        cnc.updateXYTube2(mode);
    QCOMPARE(cnc.axisPulsesPerUnit[0].load(), 1000.0);
    QCOMPARE(cnc.axisPulsesPerUnit[1].load(), 500.0);
    QVERIFY(log.contains("the axis dimension stays"));
}

// Each pierce becomes a rapid move to its point followed by M07; the cuts and M5 are left out.
// M92, M20 and M71 all count as a pierce in the first program.
void TstZelCNCTransforms::pierceArray_data()
{
    QTest::addColumn<QByteArray>("program");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("absolute") << QByteArray("G0 X100.5 Y20\nM92\nG1 X110 F100\nM5\n"
                                            "G0 X10 Y10\nM20\nG1 X11\nM5\n"
                                            "G0 X30 Y15\nM71\nG1 X31\nM5\n")
                              << QByteArray("G0 G90 G91.1 G17\r\n"
                                            "G90G0  X100.5 Y20\r\nM07\r\n"
                                            "G90G0  X10 Y10\r\nM07\r\n"
                                            "G90G0  X30 Y15\r\nM07\r\n"
                                            "M30\r\n");
    // In an incremental program the dropped cut still moves the position, so it is added to the
    // next rapid: 5 + 15 = 20 in X. Without that, all later points would be shifted. The header
    // has G91 accordingly.
    QTest::newRow("incremental") << QByteArray("G91\nG0 X10 Y10\nM71\nG1 X5 F100\nM5\n"
                                               "G0 X15 Y5\nM71\nG1 X1\nM5\n")
                                 << QByteArray("G0 G91 G91.1 G17\r\n"
                                               "G0  X10 Y10\r\nM07\r\n"
                                               "G0  X20 Y5\r\nM07\r\n"
                                               "M30\r\n");
}

// The array is started through its G-variable, as a delayed action, and then becomes the loaded
// job.
void TstZelCNCTransforms::pierceArray()
{
    QFETCH(QByteArray, program);
    QFETCH(QByteArray, expected);
    TransformScreens screens;
    ScopedJob job;
    TransformCore cnc;
    const QString file = loadPart(cnc, screens, program);
    QVERIFY(!file.isEmpty());
    // G-variable 9390 runs it after that many milliseconds.
    cnc.setGVariable(9390, 600);
    // The default limit of QTRY_COMPARE is 5 seconds, well above the delay of 600 ms.
    QTRY_COMPARE(readFile(file + PierceArray), expected);
    QCOMPARE(cnc.filenameOperate(), file + PierceArray);
    QCOMPARE(jobName(job.job), file + PierceArray);
}

// The source stays visible as a phantom behind the array: its records go to the view first, and
// both program changes ask to keep them.
void TstZelCNCTransforms::pierceArrayKeepsThePhantom()
{
    TransformScreens screens;
    ScopedJob job;
    TransformCore cnc;
    const QString file = loadPart(cnc, screens, "G0 X10 Y20\nM71\nG1 X20 F100\n");
    QVERIFY(!file.isEmpty());
    // The calls of the source's own load are not part of the check.
    screens.views.calls.clear();
    // The current transform applies to the pierce points.
    cnc.nc_transform.mirrorX = true;
    cnc.generatePierceArray();
    // X is mirrored from 10 to -10; the cut to X20 does not appear.
    QCOMPARE(readFile(file + PierceArray),
             QByteArray("G0 G90 G91.1 G17\r\nG90G0  X-10 Y20\r\nM07\r\nM30\r\n"));
    // The three records are the source's rapid, its M71 and its cut. There is no clearPhantome
    // here, unlike in a rotation.
    QCOMPARE(screens.views.calls,
             (QStringList{"loadPhantome 3", "changeProgramL 1 1", "changeProgramL 1 1"}));
}

void TstZelCNCTransforms::pierceArrayNotWrittenIsNotLoaded_data()
{
    QTest::addColumn<QByteArray>("program");
    QTest::addColumn<bool>("folder");
    QTest::addColumn<QString>("message");
    QTest::newRow("folder in place of the file")
        << QByteArray("G0 X10 Y20\nM71\n") << true << QString();
    QTest::newRow("empty job") << QByteArray("\n") << false
                               << "generatePierceArray():: Input Prg is Empty!";
}

// Without a newly written array nothing is loaded, not even a file of that name that already
// exists. Otherwise pierce points of another program could be run.
void TstZelCNCTransforms::pierceArrayNotWrittenIsNotLoaded()
{
    QFETCH(QByteArray, program);
    QFETCH(bool, folder);
    QFETCH(QString, message);
    TransformScreens screens;
    ScopedJob job;
    TransformCore cnc;
    const QString file = screens.path("part.nc");
    QVERIFY(writeFile(file, program));
    if (folder)
        QVERIFY(QDir().mkdir(file + PierceArray));
    else // a stale copy of an earlier run
        QVERIFY(writeFile(file + PierceArray, "G0 X99 Y99\nM07\n"));
    cnc.loadJobFile(file, false, false, false);
    MessageCollector messages;
    cnc.generatePierceArray();
    QCOMPARE(cnc.filenameOperate(), file);
    QCOMPARE(jobName(job.job), file);
    bool found = false;
    // An empty expected message means that the wording is open and the path must be named;
    // otherwise the text has to match exactly.
    for (const MessageCollector::Message &m : messages.messages())
        found = found || (m.level == 1 && (message.isEmpty() ? m.text.contains(file + PierceArray)
                                                             : m.text == message));
    QVERIFY2(found, qPrintable(messages.texts().join('\n')));
    // For the empty job the check comes before the file is opened, so the stale copy keeps its
    // content.
    if (!folder)
        QCOMPARE(readFile(file + PierceArray), QByteArray("G0 X99 Y99\nM07\n"));
}

// The ending of the name stops the generation, although this program does contain a pierce. No
// second suffix, no new load and no view call may follow.
void TstZelCNCTransforms::pierceArrayOfAPierceArrayDoesNothing()
{
    TransformScreens screens;
    ScopedJob job;
    TransformCore cnc;
    const QString file = screens.path("part.nc") + PierceArray;
    QVERIFY(writeFile(file, "G0 X10 Y20\nM71\n"));
    cnc.loadJobFile(file, false, false, false);
    screens.views.calls.clear();
    cnc.generatePierceArray();
    QVERIFY(!QFileInfo::exists(file + PierceArray));
    QVERIFY(screens.views.calls.isEmpty());
    QCOMPARE(cnc.filenameOperate(), file);
}

// Straight moves are written as points with all three coordinates, arcs as G code lines. The
// points are absolute even after G91: from (15, 20), the step X-5 Y2.5 gives (10, 22.5).
void TstZelCNCTransforms::dots()
{
    TransformScreens screens;
    ScopedJob job;
    TransformCore cnc;
    const QString previous = QDir::currentPath();
    // The output name is relative, so the current folder is moved into the temporary one for the
    // test.
    QVERIFY(QDir::setCurrent(screens.dir.path()));
    QStringList lines{"G0 X10 Y20 Z0",     "G1 X15 F100", "M3",         "G2 X25 Y20 I5 J0",
                      "G3 X15 Y20 I-5 J0", "G91",         "G1 X-5 Y2.5"};
    job.job.loadStringList(lines);
    job.job.printDots();
    const QByteArray expected = "0 10   20   0   \r\n"
                                "1 15   20   0   \r\n"
                                "G2  X25 Y20 I5 J0 K0\r\n"
                                "G3  X15 Y20 I-5 J0 K0\r\n"
                                "1 10   22.5   0   \r\n";
    QCOMPARE(readFile("dots.txt"), expected);
    // Appending adds to the file; a folder in place of the file writes nothing.
    QVERIFY(cnc.generateDots(job.job.records(), "dots.txt", true));
    // The second pass follows the first without a separator or a header.
    QCOMPARE(readFile("dots.txt"), expected + expected);
    QVERIFY(QDir().mkdir("dots-folder"));
    QVERIFY(!cnc.generateDots(job.job.records(), "dots-folder", false));
    // The current folder belongs to the whole process; later tests need the old one, and the
    // temporary one is about to be removed.
    QVERIFY(QDir::setCurrent(previous));
}

// Writing 100 to G-variable 8720 stores the point held in 8721 and 8722, 999 runs the list and 199
// empties it. The values have to be set before the command is written.
void TstZelCNCTransforms::teachList()
{
    TransformCore cnc;
    cnc.setVariable(8715, 7);
    cnc.setVariable(8721, 10);
    cnc.setVariable(8722, 20);
    cnc.setGVariable(8720, 100);
    cnc.setGVariable(8720, 999);
    // One point makes no path, so the run is refused without a direct run.
    QVERIFY(cnc.runs.isEmpty());
    cnc.setVariable(8721, 30.5);
    cnc.setVariable(8722, 40);
    cnc.setGVariable(8720, 100);
    cnc.setGVariable(8720, 999);
    // The first point is approached with G00 and the next one with G01; the stored points survive
    // the run.
    QCOMPARE(cnc.runs, QStringList{"G17 G90|G00 X10 Y20|G01 X30.5 Y40|M2"});
    QCOMPARE(cnc.taughtPoints.size(), 2);

    // Fixed point: a five-digit coordinate stays one number.
    cnc.runs.clear();
    cnc.taughtPoints[0].x = 12345.6;
    cnc.generateTeachList();
    QCOMPARE(cnc.runs, QStringList{"G17 G90|G00 X12345.6 Y20|G01 X30.5 Y40|M2"});

    cnc.setGVariable(8720, 199);
    QVERIFY(cnc.taughtPoints.isEmpty());
    cnc.runs.clear();
    // An empty list must not produce a program of header and M2 alone.
    cnc.generateTeachList();
    QVERIFY(cnc.runs.isEmpty());
}

// Registers the class with the test program; the moc include after it supplies the code for the
// Q_OBJECT class defined here.
ZEL_TEST(TstZelCNCTransforms)
#include "tst_zelcnc_transforms.moc"
