// Job loading, reloading and closing of the core object: real files in a temporary folder (the
// home folder pointed at it), the main job KJob and the soft-limit checker; the views and the
// progress box are recorded, the program-state calls and the flip stand-in too.
#include <support/corethreads.h>
#include "jobfiles.h"
#include "quietdialogs.h"
#include "quietviews.h"
#include "scopedjob.h"
#include "scopedscreens.h"

#include <core/qcmdrec.h>
#include <machine/zelcnc.h>
#include <machine/zelguineighbours.h>
#include <motion/csoftlimitschecker.h>
#include <motion/devdrive.h>
#include <nc/cprogram.h>
#include <nc/nclist.h>
#include <nc/zeljob.h>
#include <support/messagecollector.h>
#include <support/zeltestregistry.h>

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace
{

// The core object with the calls that have no body yet recorded.
class LoadingCore : public ZelCNC
{
public:
    // Starts from a configured three-axis set-up, because an unconfigured core postpones the last
    // job and does not arm the fit-to-view timer. The view is null by default, and closeFile then
    // does nothing, so tests that need closing to work pass a pointer.
    explicit LoadingCore(CNCView *view = nullptr) : ZelCNC(view)
    {
        xml_cfg.profile_type = 0;
        configuredAxesMask = 0x7;
        setNotConfigured(false);
    }
    // Stops the threads before the members go: the checker's thread calls setGVariable on this
    // object, and the override must still be there when it does.
    ~LoadingCore() override { stopCoreThreads(*this); }
    void resetProgramState2() override { calls << QStringLiteral("resetProgramState2"); }
    // The flag is written as 0 or 1, so the tests look for the text "resetProgramState 0".
    void resetProgramState(bool reload) override
    {
        calls << QStringLiteral("resetProgramState %1").arg(reload);
    }
    void refreshStopPosition() override { calls << QStringLiteral("refreshStopPosition"); }
    // Notes the sheet angle as it stands at the moment of the call, which shows that the angle was
    // put into the transform before the flip was asked for.
    void generateFlip() override
    {
        calls << QStringLiteral("generateFlip %1").arg(nc_transform.angleSheet);
    }
    // The writes of G-variable 7369 on this thread (the checker's pass writes it on its own).
    void setGVariable(int n, double value) override
    {
        // Writes from other threads are passed on but not recorded. Otherwise two threads would
        // change the list at once and its content would depend on how far the checker had got.
        if (n == 7369 && QThread::currentThread() == thread())
            passResets << value;
        ZelCNC::setGVariable(n, value);
    }
    QStringList calls;
    QList<double> passResets;
};

// Records the view calls as text in the order they arrive. A null record list is written as -1,
// which keeps it apart from an empty list, written as 0.
class JobLoadViews : public QuietViews
{
public:
    void changeProgram(const QString &name, QVector<QCmdRec *> *records) override
    {
        calls
            << QStringLiteral("changeProgram %1 %2").arg(name).arg(records ? records->size() : -1);
    }
    void changeProgramL(ZelJob *job, bool keepPhantom) override
    {
        // The first number is 1 when the views were given the main job itself and not some other
        // job object.
        calls << QStringLiteral("changeProgramL %1 %2").arg(job == KJob).arg(keepPhantom);
    }
    void clearPhantome() override { calls << QStringLiteral("clearPhantome"); }
    void fitToView() override { calls << QStringLiteral("fitToView"); }
    QStringList calls;
};

// The views and dialogs installed for a test's scope; the home folder in a temporary one.
using JobLoadScreens = ScopedScreens<ProgressDialogs, JobLoadViews>;

// The job's records once its thread has parsed it, read as the interpreter reads them.
int recordCount(ZelJob &job)
{
    // Reading has to wait for the parser, as a job still being parsed could give a lower count
    // than its final one.
    job.waitForParsed(20000);
    QCmdRec rec;
    int number = -1;
    int n = 0;
    // getCmd fails at the first index past the end, so n stops at the number of records; the
    // number it hands back is not needed here.
    while (job.getCmd(&rec, n, number))
        ++n;
    return n;
}

// Counts messages whose text is exactly equal and whose level matches too; a longer message that
// merely contains the text does not count.
int countOf(const QList<MessageCollector::Message> &messages, const QString &text, int level)
{
    int n = 0;
    for (const MessageCollector::Message &m : messages)
        n += m.text == text && m.level == level;
    return n;
}

// The file `name` of `text` in the test's folder loaded as the job; empty when it cannot be
// written.
QString loadNew(ZelCNC &cnc, const JobLoadScreens &screens, const QString &name,
                const QByteArray &text)
{
    const QString file = screens.path(name);
    // Callers check for the empty name, so a failed write shows up as such and not as a failed
    // load.
    if (!writeFile(file, text))
        return QString();
    // A plain load: the third argument would ask for a converted copy and the fourth would keep
    // the phantom.
    cnc.loadJobFile(file, false, false, false);
    return file;
}

// The two texts give 2 and 3 records, and several tests use that count to tell which file the job
// holds.
const QByteArray TwoMoves = "G0 X1 Y1\nG1 X5 F100\n";
const QByteArray ThreeMoves = "G0 X1 Y1\nG1 X5 F100\nG1 Y4\n";

} // namespace

// Most tests follow one pattern: install recording screens, a scoped main job and a LoadingCore,
// write real files, call one loading operation, then check the job, the published variables, the
// view calls and the timers. Delayed steps are checked by looking at the timer's interval and then
// firing its timeout by hand, so the tests need not wait for it.
class TstZelCNCJobLoad : public QObject
{
    Q_OBJECT

private slots:
    void loadPublishesTheJob();
    void newNameArmsTheProgramStateReset();
    void nothingChangesWhileRunning();
    void rotationRule_data();
    void rotationRule();
    void convertLoadsTheWrittenCopy();
    void convertFailedWriteKeepsTheSource();
    void refresh_data();
    void refresh();
    void closeFileEmptiesTheJob();
    void clearAndUpdateTellTheViews();
    void loadJobTakesACopy();
    void loadJobListParsesTheList();
    void shortFileIsParsedWithTheVariables();
    void shortFileFailedWriteLoadsNothing();
    void motionProgram_data();
    void motionProgram();
    void lastJobWaitsForTheBoard();
    void lastJobLoadsAndKeepsTheStopPoint();
    void lastJobMissingTakesTheMachinePosition();
    void lastJobOpenedBeforeIsNotLoadedAgain();
    void changedFileIsReloaded();
    void bigFileLoadsOnTheJobThread_data();
    void bigFileLoadsOnTheJobThread();
    void badFilesGiveAnEmptyJob_data();
    void badFilesGiveAnEmptyJob();
    void coreGoesWhileTheJobThreadParses();
};

void TstZelCNCJobLoad::loadPublishesTheJob()
{
    JobLoadScreens screens;
    ScopedJob job;
    // Declared after the screens and the job and therefore destroyed before them: its threads end
    // while the job, the views and the folder still exist.
    LoadingCore cnc;
    const QString file = screens.path("part.nc");
    QVERIFY(writeFile(file, ThreeMoves));
    // A second file of 1.5 MiB for the size text.
    const QString big = screens.path("big.nc");
    // 1572864 bytes are 1.5 times 1024 times 1024, so the size text below, 1.50 MB, shows that a
    // megabyte is counted as 1024 squared.
    QVERIFY(writeFile(big, QByteArray(1572864, ' ')));
    // Both this variable and the program feed state are set to values a load must clear, so the
    // later checks cannot pass on defaults.
    cnc.setVariable(7440, 250);
    cnc.setProgramFeedState(true);
    // The checker's pass writes 0 into G-variable 5714 at its start and 1 at its end.
    cnc.setVariable(5714, 7);

    cnc.loadJobFile(file, false, false, false);
    QCOMPARE(recordCount(job.job), 3);
    QCOMPARE(jobName(job.job), file);
    QCOMPARE(cnc.filenameOperate(), file);
    QCOMPARE(cnc.getSVariable(8021), file);
    QCOMPARE(cnc.getSVariable(8020), QString("part.nc"));
    QCOMPARE(cnc.getSVariable(8107), QString("part.nc"));
    QCOMPARE(cnc.getSVariable(8108), screens.dir.path());
    // The file is just 26 bytes long, which two decimals show as 0.00.
    QCOMPARE(cnc.getSVariable(8109), QString("0.00 MB"));
    QCOMPARE(cnc.jobFileTime(), QFileInfo(file).lastModified());
    QVERIFY(!cnc.passResets.isEmpty());
    // The number of writes is left open, but all those made on this thread must be 0.
    QCOMPARE(cnc.passResets.count(0.0), cnc.passResets.size());
    QCOMPARE(cnc.getFVariable(7440), 0.0);
    QVERIFY(!cnc.programFeedState());
    // The order matters to the test: the old phantom goes before the new program is shown.
    QCOMPARE(screens.views.calls, (QStringList{"clearPhantome", "changeProgramL 1 0"}));
    QVERIFY(cnc.variablesSaveTimer()->isActive());
    QCOMPARE(cnc.variablesSaveTimer()->interval(), 1000);
    // The checker finishes on its own thread, so its end mark is waited for and not read at once.
    QTRY_COMPARE(cnc.getFVariable(5714), 1.0);

    // Keeping the phantom: it is not cleared.
    screens.views.calls.clear();
    cnc.loadJobFile(big, false, false, true);
    QCOMPARE(cnc.getSVariable(8109), QString("1.50 MB"));
    QCOMPARE(screens.views.calls, QStringList{"changeProgramL 1 1"});
}

void TstZelCNCJobLoad::newNameArmsTheProgramStateReset()
{
    JobLoadScreens screens;
    ScopedJob job;
    LoadingCore cnc;
    const QString first = screens.path("a.nc");
    const QString second = screens.path("b.nc");
    QVERIFY(writeFile(first, TwoMoves));
    QVERIFY(writeFile(second, ThreeMoves));
    cnc.loadJobFile(first, false, false, false);
    // The first load brought a new name, so the timer is stopped to make sure that any activity
    // seen next comes from the second load.
    cnc.resetProgramState2Timer()->stop();
    // The same name again: nothing armed.
    cnc.loadJobFile(first, false, false, false);
    QVERIFY(!cnc.resetProgramState2Timer()->isActive());
    // Another name: armed once, at 600 ms, and its expiry runs the reset.
    cnc.calls.clear();
    QSignalSpy fired(cnc.resetProgramState2Timer(), &QTimer::timeout);
    cnc.loadJobFile(second, false, false, false);
    QVERIFY(cnc.resetProgramState2Timer()->isActive());
    QVERIFY(cnc.resetProgramState2Timer()->isSingleShot());
    QCOMPARE(cnc.resetProgramState2Timer()->interval(), 600);
    cnc.calls.clear();
    // Calling the timeout signal runs the connected slots at once, without the 600 ms wait.
    QMetaObject::invokeMethod(cnc.resetProgramState2Timer(), "timeout");
    QCOMPARE(cnc.calls, QStringList{"resetProgramState2"});
}

void TstZelCNCJobLoad::nothingChangesWhileRunning()
{
    JobLoadScreens screens;
    ScopedJob job;
    // With a null view closeFile would return for that reason alone. A non-null pointer leaves the
    // running state as the reason why nothing is closed below.
    LoadingCore cnc(reinterpret_cast<CNCView *>(&screens));
    const QString file = screens.path("a.nc");
    const QString other = screens.path("b.nc");
    QVERIFY(writeFile(file, TwoMoves));
    QVERIFY(writeFile(other, ThreeMoves));
    cnc.loadJobFile(file, false, false, false);
    QCOMPARE(recordCount(job.job), 2);
    // The first load left its own traces, so the records are emptied here and below; whatever they
    // hold at the end was caused while running.
    cnc.passResets.clear();
    cnc.setVariable(7440, 250);
    // A work status other than 0 stands for a program under way, and the loading calls below must
    // then leave the job, its name and the variables as they are.
    cnc.setWorkStatus(2);
    cnc.calls.clear();
    screens.views.calls.clear();

    NCList list;
    const QStringList lines{"G1 X9"};
    list.load(&lines);
    cnc.loadJobFile(other, true, false, false);
    QVERIFY(!cnc.loadFileNow(other));
    cnc.refreshJob();
    cnc.refreshJobNReset();
    cnc.closeFile();
    cnc.clearJobFile();
    cnc.loadJobList(&list, "text");
    cnc.loadJobShortFile(other);
    QCOMPARE(cnc.filenameOperate(), file);
    QCOMPARE(cnc.getSVariable(8021), file);
    QCOMPARE(jobName(job.job), file);
    QCOMPARE(recordCount(job.job), 2);
    QVERIFY(cnc.passResets.isEmpty());
    QCOMPARE(cnc.getFVariable(7440), 250.0);
    QVERIFY(cnc.calls.isEmpty());
    QVERIFY(screens.views.calls.isEmpty());
    // The short-file load is refused before it writes its parsed copy, not merely before it loads
    // it.
    QVERIFY(!QFileInfo::exists(other + ".temp"));

    // loadJob has no check of its own: a caller that asks first changes nothing.
    QVector<QCmdRec *> records{new QCmdRec(QCmdRec::CodeLine)};
    // isLoadAllowed is false at this point, so loadJob is skipped. A caller that leaves out this
    // question would replace the job of a running program.
    if (cnc.isLoadAllowed())
        cnc.loadJob(&records);
    QCOMPARE(cnc.filenameOperate(), file);
    QCOMPARE(recordCount(job.job), 2);
    // The records stay the test's own, since loadJob works on a copy, and are freed here.
    qDeleteAll(records);
}

// Any one of the sheet angle, the program angle and the alignment point is enough to ask for a
// flip. The sheet angle has a small dead band, 0.005 being ignored, and the point counts once it
// rounds to 2: 1.6 does, 1.4 does not.
void TstZelCNCJobLoad::rotationRule_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<double>("sheet");
    QTest::addColumn<double>("program");
    QTest::addColumn<double>("point");
    QTest::addColumn<QStringList>("calls");

    const QString plain = "part.nc";
    const QString rotated = "part.nc__rotated__.nc";
    QTest::newRow("small angle") << plain << 0.005 << 0.0 << 0.0 << QStringList();
    QTest::newRow("sheet angle") << plain << 15.0 << 0.0 << 0.0 << QStringList{"generateFlip 15"};
    // The program angle triggers the flip, but the number recorded is the sheet angle, which this
    // row leaves at 0.
    QTest::newRow("program angle") << plain << 0.0 << 30.0 << 0.0 << QStringList{"generateFlip 0"};
    QTest::newRow("alignment point 2")
        << plain << 0.0 << 0.0 << 1.6 << QStringList{"generateFlip 0"};
    QTest::newRow("alignment point 1") << plain << 0.0 << 0.0 << 1.4 << QStringList();
    // The name decides before the angles do: a file that is already a rotated copy is not turned a
    // second time, although all three values would ask for it.
    QTest::newRow("rotated copy") << rotated << 15.0 << 30.0 << 2.0 << QStringList();
}

void TstZelCNCJobLoad::rotationRule()
{
    QFETCH(QString, name);
    QFETCH(double, sheet);
    QFETCH(double, program);
    QFETCH(double, point);
    QFETCH(QStringList, calls);
    JobLoadScreens screens;
    ScopedJob job;
    LoadingCore cnc;
    const QString file = screens.path(name);
    QVERIFY(writeFile(file, ThreeMoves));
    cnc.setVariable(8195, sheet);
    cnc.setVariable(8205, program);
    cnc.setVariable(8199, point);
    // The transform starts with a mirror and an angle of 7, so a full reset, giving no mirror and
    // angle 0, can be told from the rotated case, which replaces the angle and leaves the mirror.
    cnc.nc_transform.mirrorX = true;
    cnc.nc_transform.setAngleSheet(7);
    cnc.loadJobFile(file, false, false, false);
    // The new file name arms this reset too, but it has nothing to do with the rotation.
    cnc.calls.removeAll("resetProgramState2");
    QCOMPARE(cnc.calls, calls);
    // The file is loaded at once either way; the flip stand-in leaves it as it is.
    QCOMPARE(jobName(job.job), file);
    QCOMPARE(recordCount(job.job), 3);
    // Without a flip the transform is cleared as a whole. In the row with 0.005 the angle
    // therefore ends at 0, not at 0.005.
    if (calls.isEmpty()) {
        QVERIFY(!cnc.nc_transform.mirrorX);
        QCOMPARE(cnc.nc_transform.angleSheet, 0.0);
    } else {
        // The rotated road sets only the sheet angle.
        QVERIFY(cnc.nc_transform.mirrorX);
    }
}

void TstZelCNCJobLoad::convertLoadsTheWrittenCopy()
{
    JobLoadScreens screens;
    ScopedJob job;
    LoadingCore cnc;
    const QString file = screens.path("part.nc");
    QVERIFY(writeFile(file, "G0 X0 Y0\nG1 X1 F100\n"));
    // The copy lies beside the source under the full source name plus a suffix, and the same
    // suffix later marks a file as already converted.
    const QString converted = file + "__converted__.nc";
    cnc.loadJobFile(file, false, true, false);
    QVERIFY(QFileInfo(converted).size() > 0);
    QCOMPARE(cnc.filenameOperate(), converted);
    QCOMPARE(cnc.getSVariable(8021), converted);
    QCOMPARE(jobName(job.job), converted);
    // The line of 1 split at 0.1: ten pieces after the rapid.
    QVERIFY(recordCount(job.job) >= 11);
    QCOMPARE(screens.dialogs.calls.first(), QString("open"));
    // The box follows the copy's load on the job's thread to its end.
    QTRY_COMPARE(screens.dialogs.calls.last(), QString("close"));
    QVERIFY(screens.dialogs.calls.contains("inc"));
    // The copy has another name than the job before it, so it counts as a new program.
    QVERIFY(cnc.resetProgramState2Timer()->isActive());

    // A name already converted is loaded as it is.
    const QByteArray text = readFile(converted);
    cnc.loadJobFile(converted, false, true, false);
    QCOMPARE(jobName(job.job), converted);
    // No second suffix is added, and the comparison after this shows that the existing copy is not
    // rewritten either.
    QVERIFY(!QFileInfo::exists(converted + "__converted__.nc"));
    QCOMPARE(readFile(converted), text);
}

void TstZelCNCJobLoad::convertFailedWriteKeepsTheSource()
{
    JobLoadScreens screens;
    ScopedJob job;
    LoadingCore cnc;
    MessageCollector messages;
    const QString file = screens.path("part.nc");
    QVERIFY(writeFile(file, ThreeMoves));
    const QString converted = file + "__converted__.nc";
    // A directory already standing under the copy's name makes it impossible to open that name for
    // writing, which forces the failure.
    QVERIFY(QDir().mkpath(converted));
    cnc.loadJobFile(file, false, true, false);
    // The core falls back to the source under its own name, so the operator still has the
    // requested job.
    QCOMPARE(cnc.filenameOperate(), file);
    QCOMPARE(cnc.getSVariable(8021), file);
    QCOMPARE(jobName(job.job), file);
    QCOMPARE(recordCount(job.job), 3);
    // The writer said why; nothing tried to load the directory.
    bool writerMessage = false;
    for (const MessageCollector::Message &m : messages.messages()) {
        // Such a message would mean that the core had tried to load the copy it could not write.
        QVERIFY(!m.text.startsWith("Error Load NC:"));
        writerMessage |= m.level == 1 && m.text.contains(converted);
    }
    QVERIFY(writerMessage);
    // The progress box must be closed on the failing road too, or it would stay open over the
    // screen.
    QCOMPARE(screens.dialogs.calls.last(), QString("close"));
}

// An empty calls column means that the refresh ends at the name it started from and resets
// nothing. Where a derived name is stripped back to its source, or an NC reset is asked for, the
// program state is reset.
void TstZelCNCJobLoad::refresh_data()
{
    QTest::addColumn<QString>("job");
    QTest::addColumn<bool>("clearRotation");
    QTest::addColumn<bool>("nReset");
    QTest::addColumn<QString>("loaded");
    QTest::addColumn<QStringList>("calls");

    const QStringList reset{"resetProgramState 0"};
    QTest::newRow("pierce array") << "x.nc__pierce_array__.nc" << false << false << "x.nc" << reset;
    QTest::newRow("vision") << "x.nc.vision" << false << false << "x.nc" << reset;
    QTest::newRow("plain") << "x.nc" << false << false << "x.nc" << QStringList();
    // The rotated copy is the one derived name here whose treatment depends on a setting: it is
    // reloaded as it is unless clear_rotation_on_refresh is on.
    QTest::newRow("rotated kept") << "x.nc__rotated__.nc" << false << false << "x.nc__rotated__.nc"
                                  << QStringList();
    QTest::newRow("rotated cleared") << "x.nc__rotated__.nc" << true << false << "x.nc" << reset;
    // The name does not change in this row; the reset comes from the kind of refresh alone.
    QTest::newRow("reset, plain") << "x.nc" << false << true << "x.nc" << reset;
    QTest::newRow("reset, height map") << "x.nc__zmap__.nc" << false << true << "x.nc" << reset;
}

void TstZelCNCJobLoad::refresh()
{
    QFETCH(QString, job);
    QFETCH(bool, clearRotation);
    QFETCH(bool, nReset);
    QFETCH(QString, loaded);
    QFETCH(QStringList, calls);
    JobLoadScreens screens;
    ScopedJob scoped;
    LoadingCore cnc;
    MessageCollector messages;
    QVERIFY(writeFile(screens.path("x.nc"), TwoMoves));
    // When the row's job is x.nc itself, this overwrites the file just written, leaving three
    // moves in it. Otherwise x.nc keeps two. The record count below relies on this: 3 if the job
    // was loaded under its own name, 2 if the refresh went back to the source.
    QVERIFY(writeFile(screens.path(job), ThreeMoves));
    cnc.xml_cfg.clear_rotation_on_refresh = clearRotation;
    cnc.setFilenameOperate(screens.path(job));
    // Stopped so that its activity after the refresh can be put down to the refresh.
    cnc.refreshStopPositionTimer()->stop();
    if (nReset)
        cnc.refreshJobNReset();
    else
        cnc.refreshJob();
    QCOMPARE(cnc.filenameOperate(), screens.path(loaded));
    QCOMPARE(jobName(scoped.job), screens.path(loaded));
    QCOMPARE(recordCount(scoped.job), loaded == job ? 3 : 2);
    cnc.calls.removeAll("resetProgramState2");
    QCOMPARE(cnc.calls, calls);
    // Without a reset the stop point is shown again 500 ms later.
    QCOMPARE(cnc.refreshStopPositionTimer()->isActive(), calls.isEmpty());
    if (calls.isEmpty())
        QCOMPARE(cnc.refreshStopPositionTimer()->interval(), 500);
    // The message belongs to refreshJobNReset; a plain refresh stays silent even when it resets
    // the program state.
    QCOMPARE(countOf(messages.messages(), "Reload nc-file, NC-RESET.", 0), nReset ? 1 : 0);
}

void TstZelCNCJobLoad::closeFileEmptiesTheJob()
{
    JobLoadScreens screens;
    ScopedJob job;
    // Declared outside the block because the second core object below uses the file again after
    // the first one is gone.
    QString file;
    {
        LoadingCore cnc(reinterpret_cast<CNCView *>(&screens));
        MessageCollector messages;
        file = loadNew(cnc, screens, "a.nc", TwoMoves);
        QVERIFY(!file.isEmpty());
        QCOMPARE(recordCount(job.job), 2);
        cnc.closeFile();
        QCOMPARE(cnc.filenameOperate(), QString());
        QCOMPARE(cnc.getSVariable(8021), QString());
        // A closed job shows "0 MB" without decimals, different from the "0.00 MB" of a very small
        // file.
        QCOMPARE(cnc.getSVariable(8109), QString("0 MB"));
        QCOMPARE(recordCount(job.job), 0);
        // Closing runs through the load with an empty name, so the usual missing-file message
        // appears, here with no path behind it.
        QCOMPARE(countOf(messages.messages(), "Error Load NC: File Isn't Exists:", 1), 1);
        QVERIFY(cnc.refreshJobTimer()->isActive());
        QCOMPARE(cnc.refreshJobTimer()->interval(), 500);
        // The refresh that follows finds no file and loads nothing.
        messages.clear();
        QMetaObject::invokeMethod(cnc.refreshJobTimer(), "timeout");
        QVERIFY(messages.texts().isEmpty());
        QVERIFY(cnc.refreshStopPositionTimer()->isActive());
    }

    // Without the screen container there is nothing to close (one core object at a time: the
    // first one's checker thread reads the global core pointer).
    LoadingCore bare;
    bare.setFilenameOperate(file);
    bare.closeFile();
    // The name is still there after closeFile, as this core was built with a null view.
    QCOMPARE(bare.filenameOperate(), file);
}

void TstZelCNCJobLoad::clearAndUpdateTellTheViews()
{
    JobLoadScreens screens;
    ScopedJob job;
    LoadingCore cnc;
    const QString file = loadNew(cnc, screens, "a.nc", TwoMoves);
    QVERIFY(!file.isEmpty());
    // The machine 10 above its work zero on every axis: the job starts where it stands in
    // the work coordinates it is written in.
    cnc.devDrive()->setMachinePosition(ZelXPoint(13, 14, 15));
    cnc.devDrive()->setWorkPosition(ZelXPoint(3, 4, 5));
    cnc.nc_transform.mirrorY = true;
    // The load above has already written to the variable; after clearing, exactly one write of 0
    // must come from clearJobFile.
    cnc.passResets.clear();
    screens.views.calls.clear();
    cnc.clearJobFile();
    QCOMPARE(cnc.filenameOperate(), QString());
    QCOMPARE(recordCount(job.job), 0);
    QCOMPARE(job.job.jCountList(), 0);
    QVERIFY(!cnc.nc_transform.mirrorY);
    QCOMPARE(cnc.passResets, QList<double>{0.0});
    // The start is the work position 3 and not the machine position 13; the job's own start point
    // agrees, with Z at 5 and not 15.
    QCOMPARE(cnc.startPosition().x, 3.0);
    QCOMPARE(job.job.startPoint.z, 5.0);
    // The two blanks are no slip: the name between them is empty, and -1 stands for the null
    // record list.
    QCOMPARE(screens.views.calls, QStringList{"changeProgram  -1"});
    QVERIFY(cnc.variablesSaveTimer()->isActive());
    QVERIFY(cnc.fitToViewTimer()->isActive());
    QCOMPARE(cnc.fitToViewTimer()->interval(), 300);
    QMetaObject::invokeMethod(cnc.fitToViewTimer(), "timeout");
    QCOMPARE(screens.views.calls.last(), QString("fitToView"));

    cnc.setFilenameOperate(file);
    screens.views.calls.clear();
    cnc.updateJob();
    // updateJob also passes a null list, but with the current name, so the views are told which
    // program they show and given no records.
    QCOMPARE(screens.views.calls, QStringList{"changeProgram " + file + " -1"});

    // Not configured: no fitting.
    cnc.setNotConfigured(true);
    // Firing the timeout by hand did not stop the timer armed by the first clearing, so it is
    // stopped before the second one is checked.
    cnc.fitToViewTimer()->stop();
    cnc.clearJobFile();
    QVERIFY(!cnc.fitToViewTimer()->isActive());
}

void TstZelCNCJobLoad::loadJobTakesACopy()
{
    JobLoadScreens screens;
    ScopedJob job;
    LoadingCore cnc;
    cnc.nc_transform.swapXY = true;
    cnc.setVariable(7440, 250);
    QVector<QCmdRec *> records{new QCmdRec(QCmdRec::CodeRapid), new QCmdRec(QCmdRec::CodeLine)};
    cnc.loadJob(&records);
    // The source records are deleted before the job is looked at; its list of two must therefore
    // be its own and not the caller's vector.
    qDeleteAll(records);
    records.clear();
    // Records handed over directly have no file, so the job gets this fixed name.
    QCOMPARE(cnc.filenameOperate(), QString("Imported-List"));
    QVERIFY(!cnc.nc_transform.swapXY);
    QCOMPARE(cnc.getFVariable(7440), 0.0);
    QCOMPARE(job.job.jobRecords->size(), 2);
    // The views receive the records themselves here, through changeProgram, while a file or a text
    // list reaches them as the job object through changeProgramL.
    QCOMPARE(screens.views.calls, QStringList{"changeProgram Imported-List 2"});
}

void TstZelCNCJobLoad::loadJobListParsesTheList()
{
    JobLoadScreens screens;
    ScopedJob job;
    LoadingCore cnc;
    NCList list;
    const QStringList lines{"G0 X1", "G1 X2 F100", "G1 Y2"};
    list.load(&lines);
    cnc.loadJobList(&list, "upload");
    // The job's name is this fixed text whatever the second argument says, here "upload".
    QCOMPARE(cnc.filenameOperate(), QString("text"));
    QVERIFY(cnc.passResets.contains(0.0));
    QCOMPARE(recordCount(job.job), 3);
    QCOMPARE(screens.views.calls, QStringList{"changeProgramL 1 0"});
    // The reset takes place during the call, with no timer between, unlike the one armed by a new
    // file name.
    QCOMPARE(cnc.calls, QStringList{"resetProgramState 0"});
    // Fitted as a job opened through the file dialog: 300 ms later.
    QVERIFY(cnc.fitToViewTimer()->isActive());
    QCOMPARE(cnc.fitToViewTimer()->interval(), 300);
    QMetaObject::invokeMethod(cnc.fitToViewTimer(), "timeout");
    QCOMPARE(screens.views.calls.last(), QString("fitToView"));
}

// The short file is run through the variables first: #100 is set to 5, so X#100 is written as X5
// into a copy ending in .temp. That copy, free of the variable, becomes the job.
void TstZelCNCJobLoad::shortFileIsParsedWithTheVariables()
{
    JobLoadScreens screens;
    ScopedJob job;
    LoadingCore cnc;
    const QString file = screens.path("macro.nc");
    QVERIFY(writeFile(file, "#100 = 5\nG1 X#100 F100\n"));
    cnc.loadJobShortFile(file);
    const QString temp = file + ".temp";
    QVERIFY(readFile(temp).contains("X5"));
    QVERIFY(!readFile(temp).contains("#100"));
    QCOMPARE(cnc.filenameOperate(), temp);
    QCOMPARE(jobName(job.job), temp);
    QVERIFY(recordCount(job.job) >= 1);
    // The last recorded call is looked at, as earlier ones are not the subject here.
    QCOMPARE(cnc.calls.last(), QString("resetProgramState 0"));
}

void TstZelCNCJobLoad::shortFileFailedWriteLoadsNothing()
{
    JobLoadScreens screens;
    ScopedJob job;
    LoadingCore cnc;
    const QString first = loadNew(cnc, screens, "a.nc", TwoMoves);
    QVERIFY(!first.isEmpty());
    const QString file = screens.path("macro.nc");
    QVERIFY(writeFile(file, "G1 X7 F100\n"));
    // A directory in the place of the .temp copy makes the write fail. The job loaded before must
    // then stay, with its name and its two records.
    QVERIFY(QDir().mkpath(file + ".temp"));
    cnc.loadJobShortFile(file);
    QCOMPARE(cnc.filenameOperate(), first);
    QCOMPARE(jobName(job.job), first);
    QCOMPARE(recordCount(job.job), 2);
}

// The two ignore flags come from G10 L80 lines that set variable 5525 for the area and 5521 for
// the end switch. They count when the value is 1 and the line stands before the first move.
void TstZelCNCJobLoad::motionProgram_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<bool>("moves");
    QTest::addColumn<bool>("ignoreArea");
    QTest::addColumn<bool>("ignoreEndSwitch");

    QTest::newRow("area only") << QStringList{"G10 L80 P5525 Q1"} << false << true << false;
    // The value has to be 1 itself; 1.0001 is not taken as near enough.
    QTest::newRow("Q not 1") << QStringList{"G10 L80 P5525 Q1.0001"} << false << false << false;
    QTest::newRow("end switch, move")
        << QStringList{"G10 L80 P5521 Q1", "G1 X1 F100"} << true << false << true;
    // The search ends at the first move, so a flag behind it has no effect on the move already
    // begun.
    QTest::newRow("flag after the move")
        << QStringList{"G1 X1 F100", "G10 L80 P5525 Q1"} << true << false << false;
    QTest::newRow("nothing") << QStringList() << false << false << false;
}

void TstZelCNCJobLoad::motionProgram()
{
    QFETCH(QStringList, lines);
    LoadingCore cnc;
    NCList list;
    list.load(&lines);
    CProgram parser(nullptr);
    QVector<QCmdRec *> records;
    parser.parseList(&list, &records, false);
    bool area = false;
    bool endSwitch = false;
    // QTEST compares with the named column of the current row, which is why these columns are not
    // fetched above. The call comes first because it fills both flags that the next two lines
    // check.
    QTEST(cnc.isMotionProgram(&records, area, endSwitch), "moves");
    QTEST(area, "ignoreArea");
    QTEST(endSwitch, "ignoreEndSwitch");
    // The parser filled the vector with records that belong to this test.
    qDeleteAll(records);
    // A null list moves nothing and sets nothing.
    area = endSwitch = false;
    QVERIFY(!cnc.isMotionProgram(nullptr, area, endSwitch));
    QVERIFY(!area && !endSwitch);
}

void TstZelCNCJobLoad::lastJobWaitsForTheBoard()
{
    JobLoadScreens screens;
    ScopedJob job;
    LoadingCore cnc;
    const QString file = screens.path("a.nc");
    QVERIFY(writeFile(file, TwoMoves));
    cnc.setFilenameOperate(file);
    cnc.setNotConfigured(true);
    QSignalSpy shown(&cnc, &ZelCNC::showWork);
    cnc.loadJobLast();
    // While the machine is not configured the call just arms its own repeat: no file is read, the
    // job keeps its empty name and showWork is not sent.
    QVERIFY(cnc.loadJobLastTimer()->isActive());
    QCOMPARE(cnc.loadJobLastTimer()->interval(), 500);
    QCOMPARE(jobName(job.job), QString());
    QCOMPARE(shown.count(), 0);
    // Configured by the next try.
    cnc.setNotConfigured(false);
    // The timer leads back into loadJobLast, which now finds the machine configured and goes
    // through to the end.
    QMetaObject::invokeMethod(cnc.loadJobLastTimer(), "timeout");
    QCOMPARE(jobName(job.job), file);
    QCOMPARE(shown.count(), 1);
}

void TstZelCNCJobLoad::lastJobLoadsAndKeepsTheStopPoint()
{
    JobLoadScreens screens;
    ScopedJob job;
    LoadingCore cnc;
    const QString file = screens.path("a.nc");
    QVERIFY(writeFile(file, ThreeMoves));
    // Gives the nine stop-point variables the values 10 to 18, so that a load which overwrote even
    // one of them would show.
    for (int n = 5460; n <= 5468; ++n)
        cnc.setVariable(n, n - 5450);
    cnc.setFilenameOperate(file);
    QSignalSpy shown(&cnc, &ZelCNC::showWork);
    cnc.loadJobLast();
    QCOMPARE(jobName(job.job), file);
    QCOMPARE(recordCount(job.job), 3);
    // The job of the last session is not treated as a new program: the reset is neither run nor
    // armed, and the stop point survives.
    QVERIFY(!cnc.calls.contains("resetProgramState2"));
    QVERIFY(!cnc.resetProgramState2Timer()->isActive());
    for (int n = 5460; n <= 5468; ++n)
        QCOMPARE(cnc.getFVariable(n), double(n - 5450));
    QCOMPARE(shown.count(), 1);
    QVERIFY(cnc.refreshStopPositionTimer()->isActive());
    // Shorter than the 500 ms used after a refresh.
    QCOMPARE(cnc.refreshStopPositionTimer()->interval(), 200);
    QVERIFY(cnc.fitToViewTimer()->isActive());
    QCOMPARE(cnc.fitToViewTimer()->interval(), 300);
    QMetaObject::invokeMethod(cnc.fitToViewTimer(), "timeout");
    QCOMPARE(screens.views.calls.last(), QString("fitToView"));
}

void TstZelCNCJobLoad::lastJobMissingTakesTheMachinePosition()
{
    JobLoadScreens screens;
    ScopedJob job;
    LoadingCore cnc;
    cnc.setFilenameOperate(screens.path("gone.nc"));
    // The two positions differ by 20 on each axis, so the start point tells which one was used: it
    // is the work position 11, 12, 13.
    cnc.devDrive()->setMachinePosition(ZelXPoint(31, 32, 33));
    cnc.devDrive()->setWorkPosition(ZelXPoint(11, 12, 13));
    QSignalSpy shown(&cnc, &ZelCNC::showWork);
    cnc.loadJobLast();
    QCOMPARE(recordCount(job.job), 0);
    QCOMPARE(job.job.startPoint.x, 11.0);
    QCOMPARE(job.job.startPoint.y, 12.0);
    QCOMPARE(job.job.startPoint.z, 13.0);
    // A missing file does not end the start early; the work screen is still shown and the view
    // still fitted.
    QCOMPARE(shown.count(), 1);
    QVERIFY(cnc.fitToViewTimer()->isActive());
}

void TstZelCNCJobLoad::lastJobOpenedBeforeIsNotLoadedAgain()
{
    // The main window asks for the last job a second after the start. A job the operator has
    // opened by then is that job: it is not read and parsed a second time, which would tell
    // its load, and any fault of its parse, twice.
    JobLoadScreens screens;
    ScopedJob job;
    LoadingCore cnc;
    MessageCollector messages;
    const QString file = loadNew(cnc, screens, "a.nc", TwoMoves);
    QVERIFY(!file.isEmpty());
    QTRY_VERIFY(job.job.jReady());
    const QString loaded = QStringLiteral("Program file \"%1\" loaded").arg(file);
    // Counts the messages that contain the load report for this file, evaluated anew at each call.
    const auto loads = [&] { return messages.texts().filter(loaded).size(); };
    // The first load's report is waited for, so that a late arrival cannot be mistaken for a
    // second load.
    QTRY_COMPARE(loads(), 1);
    QSignalSpy shown(&cnc, &ZelCNC::showWork);
    cnc.loadJobLast();
    QTRY_VERIFY(job.job.jReady());
    // Delivers messages still queued. Without this, a second load could go unnoticed because its
    // report had not arrived when the count was taken.
    QCoreApplication::processEvents();
    QCOMPARE(loads(), 1);
    QCOMPARE(jobName(job.job), file);
    QCOMPARE(recordCount(job.job), 2);
    // The rest of the start's road is taken as before.
    QCOMPARE(shown.count(), 1);
    QVERIFY(cnc.fitToViewTimer()->isActive());
}

void TstZelCNCJobLoad::changedFileIsReloaded()
{
    JobLoadScreens screens;
    ScopedJob job;
    LoadingCore cnc;
    MessageCollector messages;
    const QString file = loadNew(cnc, screens, "a.nc", TwoMoves);
    QVERIFY(!file.isEmpty());
    cnc.gcodes_option.auto_reload = 1;
    messages.clear();
    // The file still has the time noted at its load, so the check must pass without a word.
    cnc.checkJobFile();
    QVERIFY(messages.texts().isEmpty());
    QVERIFY(writeFile(file, ThreeMoves));
    // The time is moved 60 seconds ahead by hand, since a rewrite directly after the load could
    // leave a file time too close to the old one to be told apart.
    const QDateTime later = QDateTime::currentDateTime().addSecs(60);
    {
        // setFileTime works on an open file. The inner block closes it again before the core looks
        // at its time.
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadWrite));
        QVERIFY(f.setFileTime(later, QFileDevice::FileModificationTime));
    }
    cnc.checkJobFile();
    QCOMPARE(recordCount(job.job), 3);
    QCOMPARE(countOf(messages.messages(), "Gcode file was changed and will be reloaded.", 1), 1);
    QCOMPARE(cnc.jobFileTime(), QFileInfo(file).lastModified());
    // The reload has noted the new time, so a further check finds nothing changed and the message
    // count stays at one.
    cnc.checkJobFile();
    QCOMPARE(countOf(messages.messages(), "Gcode file was changed and will be reloaded.", 1), 1);
}

void TstZelCNCJobLoad::bigFileLoadsOnTheJobThread_data()
{
    QTest::addColumn<int>("profileType");
    QTest::newRow("mill") << 0;
    QTest::newRow("lathe") << 1;
}

void TstZelCNCJobLoad::bigFileLoadsOnTheJobThread()
{
    QFETCH(int, profileType);
    JobLoadScreens screens;
    ScopedJob job;
    LoadingCore cnc;
    cnc.xml_cfg.profile_type = profileType;
    const QString file = screens.path("big.nc");
    QByteArray text;
    // Grows the text until it is larger than the threshold, because a file of exactly that size
    // would not serve the test.
    while (text.size() <= ZelJob::ThreadThreshold)
        text += "G1 X1 Y2 F100\nG1 X2 Y1\n";
    QVERIFY(writeFile(file, text));
    cnc.loadJobFile(file, false, false, false);
    // value(0) gives an empty string for an empty list, so a box that never opened fails the
    // comparison and does not stop the whole test program.
    QCOMPARE(screens.dialogs.calls.value(0), QString("open"));
    QVERIFY(cnc.loadProgressTimer()->isActive());
    QTRY_VERIFY_WITH_TIMEOUT(job.job.jReady(), 30000);
    // One more progress step after the parser has finished, so that closing the box need not wait
    // for the timer's own next tick.
    QMetaObject::invokeMethod(cnc.loadProgressTimer(), "timeout");
    QCOMPARE(screens.dialogs.calls.count("open"), 1);
    QVERIFY(screens.dialogs.calls.count("inc") > 0);
    QCOMPARE(screens.dialogs.calls.last(), QString("close"));
    // The timer may already have closed the box while the test waited; the step fired by hand must
    // not close it again.
    QCOMPARE(screens.dialogs.calls.count("close"), 1);
    QVERIFY(!cnc.loadProgressTimer()->isActive());
    // The text has one command on each line, so its line breaks give the number expected.
    QCOMPARE(job.job.jCountList(), text.count('\n'));
    job.job.jExit();
}

// The three cases share one message although the last two names do exist on disk: a .dxf drawing
// and a directory are turned down just like a missing file.
void TstZelCNCJobLoad::badFilesGiveAnEmptyJob_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("message");
    QTest::newRow("missing") << "gone.nc"
                             << "Error Load NC: File Isn't Exists:";
    QTest::newRow("drawing") << "part.dxf"
                             << "Error Load NC: File Isn't Exists:";
    QTest::newRow("directory") << "folder.nc"
                               << "Error Load NC: File Isn't Exists:";
}

void TstZelCNCJobLoad::badFilesGiveAnEmptyJob()
{
    QFETCH(QString, name);
    QFETCH(QString, message);
    JobLoadScreens screens;
    ScopedJob job;
    LoadingCore cnc;
    MessageCollector messages;
    const QString good = screens.path("a.nc");
    QVERIFY(writeFile(good, TwoMoves));
    QVERIFY(writeFile(screens.path("part.dxf"), TwoMoves));
    QVERIFY(QDir().mkpath(screens.path("folder.nc")));
    // A good job is loaded first, so the count going from 2 to 0 shows that the bad file emptied
    // it.
    cnc.loadJobFile(good, false, false, false);
    QCOMPARE(recordCount(job.job), 2);
    const QString bad = screens.path(name);
    cnc.loadJobFile(bad, false, false, false);
    QCOMPARE(recordCount(job.job), 0);
    // The bad name is still published as the current file, even though no records came from it.
    QCOMPARE(cnc.filenameOperate(), bad);
    QCOMPARE(cnc.getSVariable(8021), bad);
    QCOMPARE(countOf(messages.messages(), message + bad, 1), 1);
}

// The core object goes while the job thread parses the job it loaded: the thread, which calls
// the object's operations, ends before any part of the object does.
void TstZelCNCJobLoad::coreGoesWhileTheJobThreadParses()
{
    JobLoadScreens screens;
    QByteArray text;
    // Two thousand lines keep the parser busy for long enough that the core object can go in the
    // middle of its work.
    for (int i = 0; i < 2000; ++i)
        text += "G1 X" + QByteArray::number(i % 40) + " Y2 F100\n";
    // How far the parser has got when the object goes varies from run to run, so the attempt is
    // repeated ten times.
    for (int round = 0; round < 10; ++round) {
        // The job lives outside the inner block and so outlasts the core object; its thread can be
        // examined afterwards.
        ScopedJob job;
        {
            LoadingCore cnc;
            QVERIFY(!loadNew(cnc, screens, "long.nc", text).isEmpty());
            // Progress above 0 proves that the parse has begun. The block then ends at once, which
            // destroys the core object.
            QTRY_VERIFY_WITH_TIMEOUT(job.job.parseProgress.load() > 0.0, 30000);
        }
        // Checked without waiting: by the time the destructor returns, the thread must have been
        // told to end and must have ended.
        QVERIFY(job.job.exitRequested.load());
        QVERIFY(!job.job.thread.isRunning());
    }
}

ZEL_TEST(TstZelCNCJobLoad)
#include "tst_zelcnc_jobload.moc"
