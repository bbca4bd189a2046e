// Commands of the operating system that screen items start, and the application slots of the
// core object: the saves before a command, the argument list of a program, its output, the
// wait and its progress box, quitting, the title, the zoom centre, the overlay messages and
// the lathe form of the 3D view.
#include <support/corethreads.h>
#include "profilerig.h"
#include "quietdialogs.h"
#include "quietviews.h"

#include <core/kxmlitem.h>
#include <machine/zelcnc.h>
#include <machine/zelguineighbours.h>
#include <support/debugcollector.h>
#include <support/messagecollector.h>
#include <support/testfiles.h>
#include <support/zeltestregistry.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <functional>
#include <memory>
#include <signal.h>

namespace
{

// Confirmations kept with their texts, to accept by hand; the progress box as "open TEXT",
// "inc" and "close".
class SystemDialogs : public QuietDialogs
{
public:
    // Keeps the callback instead of running it, so a test can look at the state between question
    // and answer. A new question replaces the callback of the one before. The two unnamed numbers
    // are dropped.
    void askConfirmation(const QString &text, int style, int, int,
                         std::function<void()> accepted) override
    {
        calls << QStringLiteral("confirm %1 %2").arg(style).arg(text);
        accept = std::move(accepted);
    }
    void openProgressBox(const QString &text) override { calls << "open " + text; }
    // Successive steps collapse into one entry, so the list does not depend on how often the clock
    // turned: open, inc, inc, inc, close is kept as open, inc, close.
    void incProgress() override
    {
        if (calls.isEmpty() || calls.last() != QLatin1String("inc"))
            calls << QStringLiteral("inc");
    }
    void closeProgressBox() override { calls << QStringLiteral("close"); }
    QStringList calls;
    std::function<void()> accept;
};

// The views as the core object's slots reach them.
class SystemViews : public QuietViews
{
public:
    void setLatheVisualisation(bool on) override
    {
        calls << QStringLiteral("setLatheVisualisation %1").arg(on);
    }
    void viewCommand(ZelViewCommand command) override
    {
        calls << QStringLiteral("command %1").arg(int(command));
    }
    void appendSmessage(int number, const QString &text) override
    {
        calls << QStringLiteral("appendSmessage %1 %2").arg(number).arg(text);
    }
    void removeSmessage(int number) override
    {
        calls << QStringLiteral("removeSmessage %1").arg(number);
    }
    bool hasModelView() const override { return modelView; }
    // A null `editorFile` stands for no editor on screen, and `fileName` is then left untouched.
    // An empty string that is not null would still count as a shown editor.
    bool editorShown(QString *fileName) const override
    {
        if (editorFile.isNull())
            return false;
        *fileName = editorFile;
        return true;
    }
    QStringList calls;
    bool modelView = false;
    QString editorFile;
};

// The core object whose saves are recorded as they happen; the position save also leaves a
// file, so that a command can see that it came first.
class SavingCore : public ZelCNC
{
public:
    // Stops the threads here and not in the base class: within this body the overrides and the
    // lists they write to still exist, while after it both are gone.
    ~SavingCore() override { stopCoreThreads(*this); }
    // Records the first value alone, so `values` must point to at least one element. The entry
    // reads slave, first, mask, value.
    void setZelSlaveVariables(int slave, int first, unsigned mask, unsigned short *values) override
    {
        saves << QStringLiteral("store %1 %2 %3 %4").arg(slave).arg(first).arg(mask).arg(*values);
    }
    void savePositionData() override
    {
        saves << QStringLiteral("position");
        writeTestFile(savedMark, "saved");
    }
    void saveXmlXConfig_thread(bool reserve) override
    {
        saves << QStringLiteral("main document %1").arg(reserve);
    }
    void saveXmlFConfig_thread() override { saves << QStringLiteral("PLC document"); }
    QStringList saves;
    QString savedMark;
};

// The screens installed for the test's lifetime, a temporary folder for its scripts, and the
// core object.
struct SystemRig {
    // The body runs after all members are built, so the dialogs and views exist before their
    // addresses are handed out. The core object, also a member, is therefore constructed under the
    // former neighbours.
    SystemRig()
    {
        previous = setZelGuiNeighbours({nullptr, &dialogs, &views, nullptr});
        cnc.savedMark = path("saved");
    }
    // Puts the former neighbours back before any member is destroyed, so no installed pointer
    // outlives the dialogs and views it points to.
    ~SystemRig() { setZelGuiNeighbours(previous); }
    QString path(const QString &name) const { return dir.filePath(name); }
    // A shell script of `body`, made executable; its path.
    QString script(const QString &name, const QByteArray &body)
    {
        const QString file = path(name);
        writeTestFile(file, "#!/bin/sh\n" + body + "\n");
        // Adds the owner's execute bit to the permissions the file already has. The tests start
        // the script by its path, which the system refuses without that bit.
        QFile::setPermissions(file, QFile::permissions(file) | QFileDevice::ExeOwner);
        return file;
    }
    // An item with the attributes given as name, value pairs.
    KXmlItem *item(const QStringList &attributes)
    {
        // The rig owns the items until it ends. Each sits on the heap behind its own pointer, so
        // addresses handed out earlier stay valid when the vector grows.
        items.emplace_back(new KXmlItem);
        // Steps by two and stops when no value follows, so a name left over at the end is ignored.
        // An empty list gives an item without attributes.
        for (int i = 0; i + 1 < attributes.size(); i += 2)
            items.back()->setAttribute(attributes[i], attributes[i + 1]);
        return items.back().get();
    }

    // HOME and the profile in a temporary folder while the core object lives.
    ProfileRig profile;
    QTemporaryDir dir;
    SystemDialogs dialogs;
    SystemViews views;
    ZelGuiNeighbours previous;
    // Declared after the profile, the folder, the dialogs and the views, hence destroyed before
    // them: the threads stop while everything they may reach is still there.
    SavingCore cnc;
    std::vector<std::unique_ptr<KXmlItem>> items;
};

// The saves expected before a command, in this order: two writes of 0 to slave 2 at 255 with the
// masks 4 and 8, then the position, then the two documents. The 1 after the main document is its
// `reserve` flag.
const QStringList ExitSave{"store 2 255 4 0", "store 2 255 8 0", "position", "main document 1",
                           "PLC document"};

bool processAlive(qint64 pid)
{
    // Signal 0 delivers nothing and only checks that the process can be signalled. A child that
    // has ended but has not been waited for still counts as alive.
    return ::kill(pid_t(pid), 0) == 0;
}

} // namespace

// Each test slot builds a rig of its own, so saves, calls and variables start fresh. A slot ending
// in _data supplies the rows for the slot of the same name without that ending.
class TstZelCNCSystem : public QObject
{
    Q_OBJECT

private slots:
    void commandLineSavesFirstAndLogsItsExitCode();
    void emptyCommandsRunNothing();
    void programArguments_data();
    void programArguments();
    void programOutput_data();
    void programOutput();
    void programOutlivingTheWaitKeepsRunning();
    void detachedProgramIsNotWaitedFor();
    void longWaitShowsProgressAndRefusesAnotherCommand();
    void confirmationsRunThePendingCommand();
    void closeAppAsksThenQuits();
    void applicationSlotsReachTheScreens();
    void title();
    void zoomCentreToggles();
    void graphicsInfo();
    void latheFormWaitsForThe3DView();
};

void TstZelCNCSystem::commandLineSavesFirstAndLogsItsExitCode()
{
    SystemRig rig;
    DebugCollector log;
    // The command sees the position save's file: the saves come before it.
    rig.cnc.systemCmd("test -f " + rig.path("saved") + " && exit 3");
    QCOMPARE(rig.cnc.saves, ExitSave);
    // Exit code 3 can only come from the second half of the command. Had the file been absent,
    // `test` would have ended the line with 1.
    QVERIFY(
        log.lines().contains("SystemCmd: test -f " + rig.path("saved") + " && exit 3   :Error: 3"));

    rig.cnc.systemCmd("exit 3");
    QVERIFY(log.lines().contains("SystemCmd: exit 3   :Error: 3"));
    // A command that succeeds writes no line.
    log.lines().clear();
    rig.cnc.systemCmd("exit 0");
    // Filters by the prefix alone, so a line with any exit code, 0 included, would fail the test.
    QVERIFY(log.lines().filter("SystemCmd:").isEmpty());
}

void TstZelCNCSystem::emptyCommandsRunNothing()
{
    SystemRig rig;
    // A known value in the variable makes an overwrite visible: a program run with no output could
    // otherwise look the same as no program at all.
    rig.cnc.setSVariable(7, "old");
    rig.cnc.systemCmd("");
    rig.cnc.systemCmd("   ");
    rig.cnc.system2Cmd("    ", rig.item({"stdout-addr", "7"}));
    // The command is empty, so the call has to end without needing anything from the null item.
    rig.cnc.system2Cmd("", nullptr);
    QVERIFY(rig.cnc.saves.isEmpty());
    QCOMPARE(rig.cnc.getSVariable(7), QString("old"));
}

// The arguments the program gets, each shown in brackets.
void TstZelCNCSystem::programArguments_data()
{
    // One row is the text after the program, the operating file and the expected output, in which
    // each pair of brackets is one argument as the program received it.
    QTest::addColumn<QString>("arguments");
    QTest::addColumn<QString>("operatingFile");
    QTest::addColumn<QString>("received");

    QTest::newRow("blanks between parts are dropped") << "  one   two "
                                                      << ""
                                                      << "[one][two]";
    QTest::newRow("file name with a suffix") << "#filename#.bak"
                                             << "/jobs/a.nc"
                                             << "[/jobs/a.nc.bak]";
    // Two brackets are expected, not four: the marker is replaced after the text is split at
    // blanks, so the blank in the name makes no new argument. The semicolon arrives as a plain
    // character, not as the end of a command.
    QTest::newRow("file name with a blank and a semicolon stays one argument")
        << "-f #filename#"
        << "/jobs/my job;rm x.nc"
        << "[-f][/jobs/my job;rm x.nc]";
    QTest::newRow("marker inside an argument") << "in=#filename#,out=#filename#.o"
                                               << "/j.nc"
                                               << "[in=/j.nc,out=/j.nc.o]";
}

void TstZelCNCSystem::programArguments()
{
    QFETCH(QString, arguments);
    QFETCH(QString, operatingFile);
    QFETCH(QString, received);
    SystemRig rig;
    // The quoted "$@" hands on each argument whole, and the brackets show where it begins and
    // ends. Unquoted, the shell would split a file name with a blank again and hide the difference
    // the rows look for.
    const QString args = rig.script("args.sh", "for a in \"$@\"; do printf '[%s]' \"$a\"; done");
    rig.cnc.setFilenameOperate(operatingFile);
    // The script's own path goes through the same splitting as its arguments, so the temporary
    // folder must have a path without blanks.
    rig.cnc.system2Cmd(args + " " + arguments, rig.item({"stdout-addr", "5"}));
    QCOMPARE(rig.cnc.getSVariable(5), received);
    QCOMPARE(rig.cnc.saves, ExitSave);
}

void TstZelCNCSystem::programOutput_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QStringList>("attributes");
    QTest::addColumn<QString>("variable7");

    // printf with the one argument "a": an empty first argument would print nothing.
    QTest::newRow("printf, two blanks") << "printf  a" << QStringList{"stdout-addr", "7"} << "a";
    // The script prints blanks before, between and after its two letters and a line end. Runs of
    // white space shrink to one blank and the ends are trimmed, which leaves "x y".
    QTest::newRow("output simplified") << "out.sh" << QStringList{"stdout-addr", "7"} << "x y";
    QTest::newRow("without stdout-addr the output is dropped")
        << "out.sh" << QStringList{} << "old";
    // The address is read as decimal only. Hexadecimal 0x7 is not taken as 7, so variable 7 keeps
    // its former text.
    QTest::newRow("stdout-addr not a decimal number")
        << "out.sh" << QStringList{"stdout-addr", "0x7"} << "old";
    QTest::newRow("output up to its first zero byte")
        << "zero.sh" << QStringList{"stdout-addr", "7"} << "before";
    // A failed start leaves the variable as it was; it is not emptied.
    QTest::newRow("a program that cannot start")
        << "/nonexistent/program" << QStringList{"stdout-addr", "7"} << "old";
    // The comparison is exact: "Yes" with a capital does not detach, so the output still reaches
    // the variable.
    QTest::newRow("detached other than yes is waited for")
        << "out.sh" << QStringList{"stdout-addr", "7", "detached", "Yes"} << "x y";
}

void TstZelCNCSystem::programOutput()
{
    QFETCH(QString, command);
    QFETCH(QStringList, attributes);
    QFETCH(QString, variable7);
    SystemRig rig;
    rig.script("out.sh", "printf '  x   y \\n'");
    rig.script("zero.sh", "printf 'before\\000after'");
    // The rows hold bare script names, because the folder is made anew with each rig and its path
    // is known only here.
    if (command.endsWith(".sh"))
        command = rig.path(command);
    rig.cnc.setSVariable(7, "old");
    rig.cnc.system2Cmd(command, rig.item(attributes));
    QCOMPARE(rig.cnc.getSVariable(7), variable7);
    // The list of started processes is for programs that go on after the call. One that ended
    // within the wait, or never started, must not be in it.
    QVERIFY(rig.cnc.startedProcesses.isEmpty());
    // The process object may be deleted through the event loop, after the call has returned. The
    // wait runs that loop until no such child is left.
    QVERIFY(rig.cnc.findChildren<QProcess *>().isEmpty() ||
            QTest::qWaitFor([&rig] { return rig.cnc.findChildren<QProcess *>().isEmpty(); }));
}

void TstZelCNCSystem::programOutlivingTheWaitKeepsRunning()
{
    SystemRig rig;
    // Prints one part at once, then polls for the marker file before it prints the rest, so the
    // test decides when the program ends.
    const QString slow = rig.script("slow.sh", "printf 'written so far'\nwhile [ ! -e " +
                                                   rig.path("marker").toUtf8() +
                                                   " ]; do sleep 0.05; done\nprintf ' and later'");
    // Shortens the wait so that the test soon reaches its limit. It still has to be long enough
    // for the shell to start and print the first part.
    rig.cnc.system2WaitMs = 1500;
    rig.cnc.system2Cmd(slow, rig.item({"stdout-addr", "3"}));
    // What had arrived when the wait ran out is stored, without the second part, which is printed
    // only after the marker appears.
    QCOMPARE(rig.cnc.getSVariable(3), QString("written so far"));
    QCOMPARE(rig.cnc.startedProcesses.size(), 1);
    const qint64 pid = rig.cnc.startedProcesses.first();
    QVERIFY(processAlive(pid));
    QVERIFY(writeTestFile(rig.path("marker"), ""));
    // Its process object goes once it has ended.
    QTRY_VERIFY(rig.cnc.findChildren<QProcess *>().isEmpty());
}

void TstZelCNCSystem::detachedProgramIsNotWaitedFor()
{
    SystemRig rig;
    // The two files report from outside the core object: "started" shows that the program runs,
    // "ended" that it got past its loop.
    const QString waiting = rig.script(
        "detached.sh", "echo started > " + rig.path("started").toUtf8() + "\nwhile [ ! -e " +
                           rig.path("marker").toUtf8() + " ]; do sleep 0.05; done\necho > " +
                           rig.path("ended").toUtf8());
    rig.cnc.setSVariable(7, "old");
    rig.cnc.system2Cmd(waiting, rig.item({"detached", "yes", "stdout-addr", "7"}));
    QCOMPARE(rig.cnc.startedProcesses.size(), 1);
    const qint64 pid = rig.cnc.startedProcesses.first();
    // No process object is kept for a detached program, unlike one that merely outlives its wait.
    QVERIFY(rig.cnc.findChildren<QProcess *>().isEmpty());
    QTRY_VERIFY(QFile::exists(rig.path("started")));
    QVERIFY(processAlive(pid));
    // With "detached" the output address has no effect, although the item gives one.
    QCOMPARE(rig.cnc.getSVariable(7), QString("old"));
    // Nothing else ends the script's loop. Without the marker it would go on polling after the
    // test, in a folder that is gone.
    QVERIFY(writeTestFile(rig.path("marker"), ""));
    QTRY_VERIFY(QFile::exists(rig.path("ended")));
}

void TstZelCNCSystem::longWaitShowsProgressAndRefusesAnotherCommand()
{
    SystemRig rig;
    DebugCollector log;
    // Runs until the marker appears and then ends with 4, a code none of the refused commands
    // uses.
    const QString waiting =
        rig.script("wait.sh", "echo waiting > " + rig.path("waiting").toUtf8() + "\nwhile [ ! -e " +
                                  rig.path("marker").toUtf8() + " ]; do sleep 0.05; done\nexit 4");
    const QString command = "sh " + waiting + " secret-argument";
    bool refusedTried = false;
    QStringList seenWhileWaiting;
    // The timer can fire only because the waiting command keeps the event loop turning. That is
    // how a second command can arrive while the first one runs.
    QTimer watcher;
    watcher.setInterval(50);
    connect(&watcher, &QTimer::timeout, [&] {
        if (!rig.dialogs.calls.contains("open sh"))
            return;
        // Set before the check below: a failing QVERIFY returns from the lambda, and later ticks
        // must still get to the marker, or the script would never end.
        if (!refusedTried) {
            refusedTried = true;
            QVERIFY(rig.cnc.commandRunning());
            rig.cnc.systemCmd("exit 9");
            rig.cnc.system2Cmd("printf b", rig.item({"stdout-addr", "8"}));
        }
        // The marker once the box's clock has turned.
        if (rig.dialogs.calls.contains("inc") && seenWhileWaiting.isEmpty()) {
            // The calls are copied before the marker is written, so the copy cannot yet hold the
            // "close" that follows the end of the script.
            seenWhileWaiting = rig.dialogs.calls;
            writeTestFile(rig.path("marker"), "");
        }
    });
    watcher.start();
    // Returns only when the script has ended. The watcher's whole exchange takes place inside this
    // call.
    rig.cnc.systemCmd(command);
    watcher.stop();

    QVERIFY(refusedTried);
    // The box names the program alone, and its clock turns until the wait ends.
    QCOMPARE(seenWhileWaiting, (QStringList{"open sh", "inc"}));
    QCOMPARE(rig.dialogs.calls, (QStringList{"open sh", "inc", "close"}));
    QVERIFY(QFile::exists(rig.path("waiting")));
    // The log has the full command with its argument, whereas the box showed only "sh".
    QVERIFY(log.lines().contains("SystemCmd: " + command + "   :Error: 4"));
    QVERIFY(log.lines().contains("SystemCmd: refused while another command runs: exit 9"));
    QVERIFY(log.lines().filter("refused while another command runs: printf b").size() == 1);
    // The refused command never ran, so there is no exit line for it. The empty variable 8 below
    // shows the same for the refused program.
    QVERIFY(log.lines().filter("exit 9   :Error:").isEmpty());
    QVERIFY(rig.cnc.getSVariable(8).isEmpty());
    QVERIFY(!rig.cnc.commandRunning());
    // A short command shows no box.
    rig.dialogs.calls.clear();
    rig.cnc.systemCmd("exit 0");
    QVERIFY(rig.dialogs.calls.isEmpty());
}

void TstZelCNCSystem::confirmationsRunThePendingCommand()
{
    SystemRig rig;
    KXmlItem *item = rig.item({"wcmdline", "printf  ok", "stdout-addr", "4"});
    item->ConfirmMessages << "Run the program?";
    rig.cnc.confirmSystem2Cmd(item);
    QCOMPARE(rig.dialogs.calls, QStringList{"confirm 0 Run the program?"});
    // The command text is stored when the question is asked, not when it is accepted.
    QCOMPARE(rig.cnc.pendingCommand, QString("printf  ok"));
    // Cancelled: nothing runs.
    QVERIFY(rig.cnc.saves.isEmpty());
    // Accepting runs the stored command with the same item, whose stdout-addr sends the output to
    // variable 4.
    rig.dialogs.accept();
    QCOMPARE(rig.cnc.getSVariable(4), QString("ok"));

    DebugCollector log;
    KXmlItem *line = rig.item({"wcmdline", "exit 5"});
    line->ConfirmMessages << "Run the line?";
    rig.cnc.confirmSystemCmd(line);
    QCOMPARE(rig.dialogs.calls.last(), QString("confirm 0 Run the line?"));
    // This runs the callback of the second question, which has replaced the first. The command
    // goes through the shell this time, as its logged exit code shows.
    rig.dialogs.accept();
    QVERIFY(log.lines().contains("SystemCmd: exit 5   :Error: 5"));
}

void TstZelCNCSystem::closeAppAsksThenQuits()
{
    SystemRig rig;
    int quits = 0;
    // Replaces the real quit by a counter, so the test program itself goes on.
    rig.cnc.quitApplication = [&quits] { ++quits; };
    // An empty text selects the built-in question; the call further down brings its own.
    rig.cnc.closeApp("");
    QCOMPARE(rig.dialogs.calls,
             QStringList{"confirm 0 Close CNC Control application. Are you sure?"});
    QCOMPARE(quits, 0);
    rig.dialogs.accept();
    QCOMPARE(quits, 1);
    rig.cnc.closeApp("Leave now?");
    QCOMPARE(rig.dialogs.calls.last(), QString("confirm 0 Leave now?"));
    // Quits without asking. The second question was never accepted, so this call alone takes the
    // count from 1 to 2.
    rig.cnc.appQuit();
    QCOMPARE(quits, 2);
}

void TstZelCNCSystem::applicationSlotsReachTheScreens()
{
    SystemRig rig;
    rig.cnc.shutDown();
    rig.cnc.logClear();
    // The message number reaches the views raised by 128, 3 becoming 131. Removing it must apply
    // the same shift, or the message would stay on screen.
    rig.cnc.setScreenMessage(3, "Check the torch");
    rig.cnc.clearScreenMessage(3);
    QCOMPARE(rig.views.calls,
             (QStringList{QStringLiteral("command %1").arg(int(ZelViewCommand::ShutDown)),
                          QStringLiteral("command %1").arg(int(ZelViewCommand::LogClear)),
                          "appendSmessage 131 Check the torch", "removeSmessage 131"}));

    QSignalSpy minimize(&rig.cnc, &ZelCNC::signalAppMinimize);
    QSignalSpy resize(&rig.cnc, &ZelCNC::signalResizeScreen);
    QSignalSpy move(&rig.cnc, &ZelCNC::signalMoveScreen);
    rig.cnc.appMinimize();
    rig.cnc.changeScreen();
    rig.cnc.moveScreen();
    QCOMPARE(minimize.count(), 1);
    QCOMPARE(resize.count(), 1);
    QCOMPARE(move.count(), 1);

    // Without the screens nothing happens and nothing breaks.
    setZelGuiNeighbours({});
    rig.cnc.shutDown();
    rig.cnc.setScreenMessage(1, "x");
    rig.cnc.openSearchNCPosition();
    rig.cnc.viewZoomIn();
    // Questions to the missing views get neutral answers, false here and 0 for the window
    // position.
    QVERIFY(!rig.cnc.isModelRendering());
    QCOMPARE(rig.cnc.getWindowPosX(), 0);
    // Still the four calls compared above: nothing reached the views after they were withdrawn.
    QCOMPARE(rig.views.calls.size(), 4);
}

void TstZelCNCSystem::title()
{
    SystemRig rig;
    rig.cnc.setFilenameOperate("/jobs/part.nc");
    QCOMPARE(rig.cnc.getTitle(), QString("[/jobs/part.nc]"));
    // With an editor on screen its file replaces the operating file in the title, although the
    // latter is still set.
    rig.views.editorFile = "f.nc";
    QCOMPARE(rig.cnc.getTitle(), QString("[EDIT] [f.nc]"));
}

void TstZelCNCSystem::zoomCentreToggles()
{
    SystemRig rig;
    MessageCollector messages;
    // Remembers the starting value instead of assuming it. The test requires that the first change
    // gives 1 and the second returns to this value.
    const int first = rig.cnc.zoomCenterFlag;
    rig.cnc.changeZoomCenter();
    QCOMPARE(rig.cnc.zoomCenterFlag, 1);
    rig.cnc.changeZoomCenter();
    QCOMPARE(rig.cnc.zoomCenterFlag, first);
    QCOMPARE(messages.texts(), (QStringList{"Zoom around Current Torch position",
                                            "Zoom around \"Screen Center\" position"}));
    for (const MessageCollector::Message &m : messages.messages())
        QCOMPARE(m.level, 0);
}

void TstZelCNCSystem::graphicsInfo()
{
    SystemRig rig;
    DebugCollector log;
    Version_GL = "4.6 Mesa";
    Version_GLSL = "4.60";
    rig.cnc.appendGLInfo();
    // Both texts are global. They are emptied before the check, because a failing QVERIFY leaves
    // the function at once and would pass them on to later tests.
    Version_GL.clear();
    Version_GLSL.clear();
    QVERIFY(log.lines().contains("GL_VERSION: 4.6 Mesa 4.60"));
}

void TstZelCNCSystem::latheFormWaitsForThe3DView()
{
    SystemRig rig;
    rig.cnc.setLatheVisualisation(true);
    QTimer *timer = rig.cnc.latheVisualisationTimer();
    QVERIFY(timer->isActive());
    QCOMPARE(timer->interval(), 500);
    // The request only starts the timer; the views hear nothing until it fires.
    QVERIFY(rig.views.calls.isEmpty());
    // The timer fired with no 3D view yet: it asks again later.
    timer->stop();
    // Calls directly what the timer would call, which spares the test the half second. The timer
    // was stopped first, so its being active afterwards shows that this call started it again.
    rig.cnc.updateLatheVisualisation();
    QVERIFY(timer->isActive());
    QVERIFY(rig.views.calls.isEmpty());
    rig.views.modelView = true;
    timer->stop();
    rig.cnc.updateLatheVisualisation();
    QVERIFY(!timer->isActive());
    QCOMPARE(rig.views.calls, QStringList{"setLatheVisualisation 1"});
    // The timer itself runs the update.
    rig.views.calls.clear();
    rig.cnc.setLatheVisualisation(false);
    // Here the timer is left to fire by itself after its 500 ms, while this macro keeps the event
    // loop running.
    QTRY_COMPARE(rig.views.calls, QStringList{"setLatheVisualisation 0"});
}

ZEL_TEST(TstZelCNCSystem)
#include "tst_zelcnc_system.moc"
