// Direct runs of the core object with the hand-over to the interpreter recorded: the start
// check with the working area and end switches suspended by the lines themselves, refusals,
// the run's state and the copies handed over. The MDI entries through the screens' combo box,
// history, keyboard and folder dialog, and the macro the board asks for with its retries.
#include <support/corethreads.h>
#include "quietdialogs.h"

#include <core/kxmlitem.h>
#include <core/qcmdrec.h>
#include <machine/zelcnc.h>
#include <machine/zelguineighbours.h>
#include <motion/devdrive.h>
#include <nc/zeljob.h>
#include <support/messagecollector.h>
#include <support/zeltestregistry.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>
#include <memory>

namespace
{

// One hand-over to the interpreter, with the run state at that moment.
struct HandOver {
    // Codes and end points are copied out because the records themselves are deleted before the
    // hand-over returns.
    QVector<int> codes;
    // The end X of each rapid, line and arc.
    QVector<double> endX;
    int shortRun = 0;
    // Here and for the status, -1 stands for not recorded, so a real value of 0 can be told apart.
    int playerMode = -1;
    int workStatus = -1;
    bool parserSawDirectRun = false;
};

// The core object of a configured board whose hand-over to the interpreter is recorded.
class DirectRunCore : public ZelCNC
{
public:
    DirectRunCore() { setNotConfigured(false); }
    // The threads are stopped while this class is still whole. Once this destructor has finished,
    // a virtual call such as passToInterpreter would reach the base class and not the recorder.
    ~DirectRunCore() override { stopCoreThreads(*this); }

    QList<HandOver> handOvers;

protected:
    // Takes the interpreter's place and with it the ownership of the vector and its records. It is
    // called in the middle of directRun, so the player mode, work status and direct-run flag it
    // stores are those of the hand-over, which a test could not read afterwards.
    void passToInterpreter(QVector<QCmdRec *> *records, int shortRun) override
    {
        HandOver h;
        for (const QCmdRec *r : *records) {
            h.codes << r->code;
            // Only moves have an end point worth keeping, so a run of "M3" alone gives a code but
            // leaves endX empty.
            if (r->code == QCmdRec::CodeRapid || r->code == QCmdRec::CodeLine ||
                r->code == QCmdRec::CodeArc)
                h.endX << r->end.get(0);
        }
        h.shortRun = shortRun;
        h.playerMode = playerMode();
        h.workStatus = workStatus();
        h.parserSawDirectRun = directRunActive();
        handOvers << h;
        // Nothing behind this override sees the records, so both they and the vector holding them
        // are freed here.
        qDeleteAll(*records);
        delete records;
    }
};

// The same with directRun itself recorded (the lines joined by ";") and answering `answer`.
class MdiCore : public DirectRunCore
{
public:
    // The lines are neither parsed nor checked here, so work status and hand-overs stay untouched.
    // Tests on this class look at which text reaches directRun, not at what it does.
    bool directRun(QStringList *lines) override
    {
        runs << lines->join(QLatin1Char(';'));
        return answer;
    }
    QStringList runs;
    bool answer = true;
};

// The screens: the debug view, the MDI combo box or history, the keyboard and the folder
// dialog, with what the core object asked of them.
class MdiDialogs : public QuietDialogs
{
public:
    void appendDebug(const QString &text) override { debug << text; }
    bool hasMdiComboBox() const override { return combo; }
    QString mdiComboText() const override { return comboText; }
    QStringList mdiComboEntries() const override { return comboEntries; }
    void mdiComboSelectLast() override { ++lastSelected; }
    QStringList mdiHistory() const override { return history; }
    // The count never goes down, so once opened the keyboard counts as open for the rest of the
    // test, and a second request has to be refused by the core.
    bool keyboardOpen() const override { return keyboards > 0; }
    // Nothing is shown. The request is kept for checking, and the slot is kept so that a test can
    // type a line by calling enter with it.
    void openMdiKeyboard(const MdiKeyboardRequest &r,
                         std::function<void(const QString &)> enterSlot) override
    {
        ++keyboards;
        request = r;
        enter = std::move(enterSlot);
    }
    // Neither slot is called here: a test plays the operator by calling accepted() or closed()
    // itself, at the moment it wants.
    void showFolderDialog(int mode, std::function<void()> acceptedSlot,
                          std::function<void()> closedSlot) override
    {
        folderModes << mode;
        accepted = std::move(acceptedSlot);
        closed = std::move(closedSlot);
    }
    QString folderDialogPath() const override { return path; }
    QString folderDialogTreeItem() const override { return treeItem; }
    QString folderDialogName() const override { return name; }
    // Only counts the call and does not run the closed slot. A save dialog that is forgotten after
    // an accept was therefore forgotten by the core itself.
    void closeFolderDialog() override { ++folderCloses; }

    QStringList debug;
    bool combo = false;
    QString comboText;
    QStringList comboEntries;
    int lastSelected = 0;
    QStringList history;
    int keyboards = 0;
    MdiKeyboardRequest request;
    std::function<void(const QString &)> enter;
    QList<int> folderModes;
    std::function<void()> accepted;
    std::function<void()> closed;
    QString path;
    QString treeItem;
    QString name;
    int folderCloses = 0;
};

// The dialogs installed for a test's scope.
struct InstalledDialogs {
    // setZelGuiNeighbours hands back the set that was in force, which the destructor installs
    // again. Declare this object before the core, as the tests do: it is then destroyed after the
    // core, which keeps its dialogs for its whole life.
    InstalledDialogs() { previous = setZelGuiNeighbours(withDialogs()); }
    ~InstalledDialogs() { setZelGuiNeighbours(previous); }
    // Copies the current neighbours and swaps only the dialogs, so the other entries go on working
    // as before.
    ZelGuiNeighbours withDialogs()
    {
        ZelGuiNeighbours n = zelGuiNeighbours();
        n.dialogs = &dialogs;
        return n;
    }
    MdiDialogs dialogs;
    ZelGuiNeighbours previous;
};

// The cast comes before the shift, so the result is 64 bits wide like the sensor mask it is used
// for. bit(2) is 4 and bit(17) is 131072.
quint64 bit(int n)
{
    return quint64(1) << n;
}

// X limited to 0..500 by the working area, the machine at x.
void placeOutsideArea(ZelCNC &cnc, double x)
{
    // Machine and work position get the same point, so no offset between them plays a part. At 600
    // the machine is outside the area; at 0 it stands on the limit, which still counts as inside.
    cnc.soft_limit_control = 1;
    cnc.setSoftLimit(1, 0, 500);
    const ZelXPoint p(x, 0, 0);
    cnc.devDrive()->setMachinePosition(p);
    cnc.devDrive()->setWorkPosition(p);
}

// A file that cannot be opened reads as empty. The tests compare with contents that are not empty,
// so a missing file fails them too.
QByteArray readMdiFile(const QString &name)
{
    QFile f(name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// WriteOnly cuts an existing file to nothing first. The answer is true only if all bytes were
// taken.
bool writeMdiFile(const QString &name, const QByteArray &bytes)
{
    QFile f(name);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

} // namespace

// Two cores are used: DirectRunCore where the parse, the start check and the hand-over matter, and
// MdiCore where it is enough to know which lines would be run. Tests that need the screens install
// MdiDialogs first.
class TstZelCNCMdi : public QObject
{
    Q_OBJECT

private slots:
    void startCheckSuspensions_data();
    void startCheckSuspensions();
    void refusedWithoutHandOver_data();
    void refusedWithoutHandOver();
    void runHandsOverCopies();
    void runFromAnotherThreadIsPosted();
    void faultyLinesRunNothing();
    void faultyLinesTellTheOperator_data();
    void faultyLinesTellTheOperator();
    void typedLinesThroughTheMdiEntry_data();
    void typedLinesThroughTheMdiEntry();
    void typedAssignmentSetsTheVariable();
    void confirmedListRuns();
    void mdiPlayTakesItsLine_data();
    void mdiPlayTakesItsLine();
    void keyboardOpensOnce_data();
    void keyboardOpensOnce();
    void historySaved();
    void historySaveFallsBack_data();
    void historySaveFallsBack();
    void historySaveFailureKeepsTheOldFile();
    void macroRunsWhenAllowed();
    void busyMacroRetriesThenDrops();
};

// The first two rows hold the same lines in opposite order. The suspension counts only for moves
// after it, so at X 600 the first list may start and the second is refused. A suspended end switch
// works the same way, and a list without motion starts in spite of it.
void TstZelCNCMdi::startCheckSuspensions_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<quint64>("sensors");
    QTest::addColumn<double>("machineX");
    QTest::addColumn<bool>("handedOver");
    QTest::addColumn<QString>("refusal");

    const QString blocked = QStringLiteral("Cannot run. Blocked by Working Area Control.");
    QTest::newRow("working area suspended before the move")
        << QStringList{"G10 L80 P5525 Q1", "G1 X1000 F100"} << quint64(0) << 600.0 << true
        << QString();
    QTest::newRow("suspended after the move") << QStringList{"G1 X1000 F100", "G10 L80 P5525 Q1"}
                                              << quint64(0) << 600.0 << false << blocked;
    QTest::newRow("end switches suspended before the move")
        << QStringList{"G10 L80 P5521 Q1", "G1 X10 F100"} << bit(2) << 0.0 << true << QString();
    QTest::newRow("end switch, motion") << QStringList{"G1 X10 F100"} << bit(2) << 0.0 << false
                                        << "End switch activated. Can not start the program.";
    QTest::newRow("end switch, no motion")
        << QStringList{"M3"} << bit(2) << 0.0 << true << QString();
    // Without motion the hardware checks are skipped (the board's emergency circuit acts).
    QTest::newRow("emergency button, no motion")
        << QStringList{"M3"} << bit(17) << 0.0 << true << QString();
}

// The lines go through the real parse and start check, and only the hand-over is replaced. An
// accepted run gives one hand-over and no message; a refused one gives the row's message and
// leaves the status at 0.
void TstZelCNCMdi::startCheckSuspensions()
{
    QFETCH(QStringList, lines);
    QFETCH(quint64, sensors);
    QFETCH(double, machineX);
    QFETCH(bool, handedOver);
    QFETCH(QString, refusal);
    InstalledDialogs screens;
    DirectRunCore cnc;
    placeOutsideArea(cnc, machineX);
    cnc.sensorErrorMask = sensors;
    MessageCollector messages;

    QCOMPARE(cnc.directRun(&lines), handedOver);
    QCOMPARE(cnc.handOvers.size(), handedOver ? 1 : 0);
    QCOMPARE(messages.texts(), refusal.isEmpty() ? QStringList() : QStringList{refusal});
    if (handedOver) {
        // The status stays at 1 because the recorded hand-over starts no interpreter that could
        // move it on.
        QCOMPARE(cnc.workStatus(), 1);
    } else {
        QCOMPARE(cnc.workStatus(), 0);
        // The debug line carries the motion flag; it is 1 in every refused row because a move is
        // what they are refused for.
        QVERIFY(screens.dialogs.debug.last().startsWith(
            QStringLiteral("directRun::Error: running not allowed. Motion:1")));
    }
    // The flag covers only the call itself and has to be down again whether the run was accepted
    // or refused.
    QVERIFY(!cnc.directRunActive());
}

// The debug text shows how far each refusal got. An unconfigured board stops before the lines are
// echoed, a busy one after the echo, and an empty parse adds its own error. A comment alone counts
// as nothing parsed.
void TstZelCNCMdi::refusedWithoutHandOver_data()
{
    QTest::addColumn<bool>("configured");
    QTest::addColumn<int>("status");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QStringList>("debugTail");

    QTest::newRow("not configured") << false << 0 << QStringList{"M3"} << QStringList();
    QTest::newRow("busy") << true << 2 << QStringList{"M3"}
                          << QStringList{"M3", "::directRun()::end-list"};
    QTest::newRow("nothing parsed")
        << true << 0 << QStringList{""}
        << QStringList{"", "::directRun()::end-list", "directRun::Error: list is empty!"};
    QTest::newRow("comment only") << true << 0 << QStringList{"(nothing)"}
                                  << QStringList{"(nothing)", "::directRun()::end-list",
                                                 "directRun::Error: list is empty!"};
}

// These refusals are quiet: they show in the debug view at most, never as an operator message. The
// work status stays what it was, so a busy machine keeps its 2.
void TstZelCNCMdi::refusedWithoutHandOver()
{
    QFETCH(bool, configured);
    QFETCH(int, status);
    QFETCH(QStringList, lines);
    QFETCH(QStringList, debugTail);
    InstalledDialogs screens;
    DirectRunCore cnc;
    cnc.setNotConfigured(!configured);
    cnc.setWorkStatus(status);
    MessageCollector messages;

    QVERIFY(!cnc.directRun(&lines));
    QVERIFY(cnc.handOvers.isEmpty());
    QCOMPARE(screens.dialogs.debug, debugTail);
    QCOMPARE(cnc.workStatus(), status);
    QVERIFY(messages.texts().isEmpty());
    QVERIFY(!cnc.directRunActive());
}

// Player mode, start time and start clock are first set to values the run has to replace. The
// hand-over's 3 is then known to be the run's own mode, and the two clocks are known to have been
// restarted.
void TstZelCNCMdi::runHandsOverCopies()
{
    InstalledDialogs screens;
    DirectRunCore cnc;
    cnc.setPlayerMode(0);
    // One hour back is far outside the 60 s allowed below, so the check passes only if the run
    // sets the start time anew.
    cnc.setStartTime(QDateTime::currentDateTime().addSecs(-3600));
    cnc.devDrive()->moveStartClockBack(60000);
    QStringList lines{"G91 G0 X5", "G1 Y2 F100"};
    const QStringList asGiven = lines;
    QVERIFY(cnc.directRun(&lines));

    // The list is passed by pointer, yet the caller gets it back unchanged.
    QCOMPARE(lines, asGiven);
    QCOMPARE(screens.dialogs.debug,
             (QStringList{"G91 G0 X5", "G1 Y2 F100", "::directRun()::end-list"}));
    QCOMPARE(cnc.handOvers.size(), 1);
    const HandOver &h = cnc.handOvers.first();
    QVERIFY(h.codes.contains(QCmdRec::CodeRapid));
    QVERIFY(h.codes.contains(QCmdRec::CodeLine));
    QCOMPARE(h.shortRun, 1);
    QCOMPARE(h.playerMode, 3);
    QCOMPARE(h.workStatus, 1);
    QVERIFY(h.parserSawDirectRun);
    QVERIFY(!cnc.directRunActive());
    QVERIFY(qAbs(cnc.startTime().secsTo(QDateTime::currentDateTime())) < 60);
    QVERIFY(cnc.devDrive()->startElapsed() < 60000);

    // The records handed over were copies: the direct-run job keeps its own.
    QMutexLocker locker(&cnc.directRunJob->jobLock);
    // The recorder has already deleted the records it was given. A list that still has entries
    // here shows that the job did not give its own away.
    QVERIFY(!cnc.directRunJob->records()->isEmpty());
}

// A call from a foreign thread answers false at once and leaves the run to the core's own thread.
// Here false therefore means not run yet, and not refused.
void TstZelCNCMdi::runFromAnotherThreadIsPosted()
{
    InstalledDialogs screens;
    DirectRunCore cnc;
    // Starts as true so that the false checked below can only come from the call.
    bool answer = true;
    std::unique_ptr<QThread> caller(QThread::create([&cnc, &answer] {
        QStringList lines{"M3"};
        answer = cnc.directRun(&lines);
    }));
    caller->start();
    // Waiting for the thread handles no events, so the posted run cannot have happened by the next
    // checks. It runs when QTRY_COMPARE lets the event loop go on. By then the caller's list is
    // gone, so the run works on a copy.
    QVERIFY(caller->wait(10000));
    QVERIFY(!answer);
    QVERIFY(cnc.handOvers.isEmpty());
    QTRY_COMPARE(cnc.handOvers.size(), 1);
    QCOMPARE(screens.dialogs.debug, (QStringList{"M3", "::directRun()::end-list"}));
}

// One fault empties the whole list: the debug view gets the two echoed lines, the end mark, the
// parse error and then the report that nothing is left to run.
void TstZelCNCMdi::faultyLinesRunNothing()
{
    InstalledDialogs screens;
    DirectRunCore cnc;
    // The move before the fault is not run either.
    QStringList lines{"G0 X5", "G777 X5"};
    QVERIFY(!cnc.directRun(&lines));
    QVERIFY(cnc.handOvers.isEmpty());
    QCOMPARE(cnc.workStatus(), 0);
    const QStringList &debug = screens.dialogs.debug;
    // The size is checked before the entries are read by index, since a failed QCOMPARE leaves the
    // test function here.
    QCOMPARE(debug.size(), 5);
    QCOMPARE(debug.mid(0, 3), (QStringList{"G0 X5", "G777 X5", "::directRun()::end-list"}));
    QCOMPARE(debug[3],
             QStringLiteral("directRun::Error: ") + CProgram::resultText(CProgram::UnknownGCode));
    QCOMPARE(debug[4], QStringLiteral("directRun::Error: list is empty!"));
}

// The parser counts lines from 0, so its line (1) is the second one, and it prints the block
// without blanks. A missing value gives one message only, the refusal, which names the address.
void TstZelCNCMdi::faultyLinesTellTheOperator_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QStringList>("messages");
    // The parser names the unknown code; the refusal says that nothing ran.
    QTest::newRow("unknown G code")
        << QStringList{"G0 X5", "G777 X5"}
        << QStringList{"(2)Error in EIA codes: line (1)  Unknown G code G777: G777X5",
                       "Cannot run the lines: Unknown G code in a block with axis words"};
    // An address with a number sign and nothing after it, or followed by another address,
    // has no value: the line is refused, aloud, naming the address.
    QTest::newRow("a number sign without a variable")
        << QStringList{"G0 X#"} << QStringList{"Cannot run the lines: Address X has no value"};
    QTest::newRow("a letter before a letter")
        << QStringList{"G0 X Y1"} << QStringList{"Cannot run the lines: Address X has no value"};
}

// The messages are compared as a complete list, so an extra one fails as well. The last is the
// refusal, at level 1.
void TstZelCNCMdi::faultyLinesTellTheOperator()
{
    QFETCH(QStringList, lines);
    QFETCH(QStringList, messages);
    InstalledDialogs screens;
    DirectRunCore cnc;
    MessageCollector collected;
    QVERIFY(!cnc.directRun(&lines));
    QVERIFY(cnc.handOvers.isEmpty());
    QCOMPARE(cnc.workStatus(), 0);
    QCOMPARE(collected.texts(), messages);
    QCOMPARE(collected.messages().last().level, 1);
}

// The last two columns go together: a refused line has no hand-over, and its 0.0 is not looked at.
// The expression row shows the value being worked out before the hand-over, with [1+2] ending at
// 3.
void TstZelCNCMdi::typedLinesThroughTheMdiEntry_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<bool>("handedOver");
    QTest::addColumn<double>("endX");

    const QStringList noValue{"Cannot run the lines: Address X has no value"};
    // A word whose value a comment or a "#" without a number takes away moves nothing.
    QTest::newRow("a comment opened after the letter") << "G0 X(" << noValue << false << 0.0;
    QTest::newRow("a number sign without a variable") << "G0 X#" << noValue << false << 0.0;
    QTest::newRow("a word") << "G0 X1" << QStringList() << true << 1.0;
    QTest::newRow("an expression") << "G0 X[1+2]" << QStringList() << true << 3.0;
    QTest::newRow("a comment after the word") << "G0 X1 (comment)" << QStringList() << true << 1.0;
    // The line's assignment comes after its words: X reads #1 as it stood, 0.
    QTest::newRow("a variable set and read") << "#1=2 G0 X#1" << QStringList() << true << 0.0;
}

// The work screen's MDI entry: the keyboard entry the MDI key opens, and the line typed there
// run by its Return. What the operator is told, what is handed to the interpreter, and where
// the rapid ends.
void TstZelCNCMdi::typedLinesThroughTheMdiEntry()
{
    QFETCH(QString, line);
    QFETCH(QStringList, messages);
    QFETCH(bool, handedOver);
    QFETCH(double, endX);
    InstalledDialogs screens;
    DirectRunCore cnc;
    MessageCollector collected;
    // Opening the entry gives the dialogs the slot that enter calls further on. The slot runs the
    // line directly, so the results can be checked without waiting.
    cnc.mdiPlay2();
    QCOMPARE(screens.dialogs.keyboards, 1);
    screens.dialogs.enter(line);
    QCOMPARE(collected.texts(), messages);
    QCOMPARE(cnc.handOvers.size(), handedOver ? 1 : 0);
    QCOMPARE(cnc.workStatus(), handedOver ? 1 : 0);
    // Without a hand-over there is no first entry to read, so refused rows must not get here.
    if (handedOver)
        QCOMPARE(cnc.handOvers.first().endX, QVector<double>{endX});
}

// "#7000=1" typed in the MDI entry sets G-variable 7000, as the line would for the lines after
// it in a program: the screen reads it, and the next typed line and the next job's parse start
// from it.
void TstZelCNCMdi::typedAssignmentSetsTheVariable()
{
    InstalledDialogs screens;
    DirectRunCore cnc;
    MessageCollector collected;
    cnc.mdiPlay2();
    screens.dialogs.enter(QStringLiteral("#7000=1"));
    QVERIFY(collected.texts().isEmpty());
    QCOMPARE(cnc.getFVariable(7000), 1.0);
    // An assignment alone moves nothing, so it reaches the variable without a hand-over and leaves
    // the machine idle.
    QVERIFY(cnc.handOvers.isEmpty());
    QCOMPARE(cnc.workStatus(), 0);

    screens.dialogs.enter(QStringLiteral("G0 X#7000"));
    QCOMPARE(cnc.handOvers.size(), 1);
    QCOMPARE(cnc.handOvers.first().endX, QVector<double>{1.0});
    QVERIFY(collected.texts().isEmpty());

    // Lines that are refused set nothing: a fault, or a busy machine.
    cnc.setWorkStatus(0);
    // The fault is in the second line, but the first line's assignment is dropped with it: 7000
    // stays at 1 and does not become 5.
    QStringList faulty{"#7000=5", "G0 X#"};
    QVERIFY(!cnc.directRunTyped(&faulty));
    cnc.setWorkStatus(2);
    QStringList busy{"#7000=6"};
    QVERIFY(!cnc.directRunTyped(&busy));
    QCOMPARE(cnc.getFVariable(7000), 1.0);
    // Nor do the lines the program makes itself, a macro call's parameters say.
    cnc.setWorkStatus(0);
    // The lines see their own assignment, so X ends at 7, but directRun does not write it back and
    // 7000 still reads 1. Only the typed entry, directRunTyped, carries values over.
    QStringList own{"#7000=7", "G0 X#7000"};
    QVERIFY(cnc.directRun(&own));
    QCOMPARE(cnc.handOvers.size(), 2);
    QCOMPARE(cnc.handOvers.last().endX, QVector<double>{7.0});
    QCOMPARE(cnc.getFVariable(7000), 1.0);
    // Typed lines of assignments alone run, and set the variable.
    cnc.setWorkStatus(0);
    QStringList remote{"#7000=8"};
    QVERIFY(cnc.directRunTyped(&remote));
    QCOMPARE(cnc.getFVariable(7000), 8.0);
    // A setting of the machine kept in a G-variable as well: the probing grid.
    screens.dialogs.enter(QStringLiteral("#8251=25"));
    screens.dialogs.enter(QStringLiteral("#8252=10"));
    QCOMPARE(cnc.getFVariable(8251), 25.0);
    QCOMPARE(cnc.getFVariable(8252), 10.0);
}

// The list runs only if it has lines and the board is configured. An unconfigured board does not
// use it up, so the same list runs as soon as the board is ready.
void TstZelCNCMdi::confirmedListRuns()
{
    MdiCore cnc;
    cnc.directRunConfirmed();
    QVERIFY(cnc.runs.isEmpty());
    cnc.confirmedDirectRun = QStringList{"G0 X1", "M3"};
    cnc.setNotConfigured(true);
    cnc.directRunConfirmed();
    QVERIFY(cnc.runs.isEmpty());
    cnc.setNotConfigured(false);
    cnc.directRunConfirmed();
    QCOMPARE(cnc.runs, QStringList{"G0 X1;M3"});
    // The list stays in place after the run; starting it does not clear it.
    QCOMPARE(cnc.confirmedDirectRun, (QStringList{"G0 X1", "M3"}));
}

// A combo box, if there is one, replaces the history altogether: with empty text the item's line
// is taken, not the history's "G0 X9". Without a combo box the last history entry counts. The box
// is told to select its last entry even when no line was found.
void TstZelCNCMdi::mdiPlayTakesItsLine_data()
{
    QTest::addColumn<bool>("combo");
    QTest::addColumn<QString>("comboText");
    QTest::addColumn<QStringList>("history");
    QTest::addColumn<QString>("item");
    QTest::addColumn<QStringList>("runs");
    QTest::addColumn<int>("lastSelected");

    QTest::newRow("combo box") << true << "G0 X5" << QStringList{"G0 X9"} << "M3"
                               << QStringList{"G0 X5"} << 1;
    QTest::newRow("empty combo box, item")
        << true << "" << QStringList{"G0 X9"} << "M3" << QStringList{"M3"} << 1;
    QTest::newRow("history") << false << "G0 X5" << QStringList{"G0 X8", "G0 X9"} << "M3"
                             << QStringList{"G0 X9"} << 0;
    QTest::newRow("empty history, item")
        << false << "" << QStringList() << "M5" << QStringList{"M5"} << 0;
    QTest::newRow("all empty") << true << "" << QStringList() << "" << QStringList() << 1;
}

void TstZelCNCMdi::mdiPlayTakesItsLine()
{
    QFETCH(bool, combo);
    QFETCH(QString, comboText);
    QFETCH(QStringList, history);
    QFETCH(QString, item);
    QFETCH(QStringList, runs);
    QFETCH(int, lastSelected);
    InstalledDialogs screens;
    screens.dialogs.combo = combo;
    screens.dialogs.comboText = comboText;
    screens.dialogs.history = history;
    MdiCore cnc;
    // The fallback line is the item's text, not its numeric value, and the item has to exist
    // before mdiPlay looks for it.
    cnc.addItem(QStringLiteral("mdi-line"), 0.0);
    cnc.getItem(QStringLiteral("mdi-line"))->TextValue = item;

    cnc.mdiPlay();
    QCOMPARE(cnc.runs, runs);
    QCOMPARE(screens.dialogs.lastSelected, lastSelected);
}

// The two rows are opposite in both settings: the virtual keyboard asks for mode 0 and a placed
// window, the G-code keys for mode 2 and a centred one.
void TstZelCNCMdi::keyboardOpensOnce_data()
{
    QTest::addColumn<bool>("virtualKeyboard");
    QTest::addColumn<bool>("center");
    QTest::addColumn<int>("mode");

    QTest::newRow("virtual keyboard, placed") << true << false << 0;
    QTest::newRow("G-code keys, centred") << false << true << 2;
}

// Checks how the core's settings turn into the request. Centring and moving exclude each other, so
// the position counts only when the window is not centred.
void TstZelCNCMdi::keyboardOpensOnce()
{
    QFETCH(bool, virtualKeyboard);
    QFETCH(bool, center);
    QFETCH(int, mode);
    InstalledDialogs screens;
    MdiCore cnc;
    cnc.mdi_virtual_keyboard = virtualKeyboard;
    cnc.mdi_center = center;
    cnc.mdi_close_on_enter = true;
    cnc.mdi_pos_x = 120;
    cnc.mdi_pos_y = 45;
    cnc.mdi_width = 640;
    // A negative height is passed on as 0, while the width of 640 goes through unchanged.
    cnc.mdi_height = -1;

    cnc.mdiPlay2();
    QCOMPARE(screens.dialogs.keyboards, 1);
    const MdiKeyboardRequest &r = screens.dialogs.request;
    QCOMPARE(r.mode, mode);
    QCOMPARE(r.width, 640);
    QCOMPARE(r.height, 0);
    QVERIFY(r.closeOnEnter);
    QCOMPARE(r.center, center);
    QCOMPARE(r.move, !center);
    if (r.move)
        QCOMPARE(QPoint(r.x, r.y), QPoint(120, 45));

    // While it is open no second one.
    cnc.mdiPlay2();
    QCOMPARE(screens.dialogs.keyboards, 1);
    // Its Enter runs the typed line.
    screens.dialogs.enter(QStringLiteral("G0 Z10"));
    QCOMPARE(cnc.runs, QStringList{"G0 Z10"});
}

// Goes through a good save, a dialog closed without accepting, and a save without a name. After
// the first one the file has to keep the same bytes to the end.
void TstZelCNCMdi::historySaved()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("mdi.nc"));
    // The old text is longer than the new one, so any part of it that survived the save would show
    // behind the last line.
    QVERIFY(writeMdiFile(file, "an older and much longer history\r\n"));
    InstalledDialogs screens;
    MdiDialogs &d = screens.dialogs;
    d.combo = true;
    // Blanks and tabs around an entry are cut off, and each line ends in CR LF. The two special
    // letters check the encoding: they are one byte each in Latin-1 and would take two in UTF-8.
    d.comboEntries = QStringList{"  G0 X5 ", "M3\t", QString::fromLatin1("(gr\xfc\xdf)")};
    d.path = dir.path();
    // The name has no extension; the save adds ".nc" and so hits the existing file.
    d.name = QStringLiteral("mdi");
    MdiCore cnc;
    MessageCollector messages;

    cnc.mdiSaveList();
    QCOMPARE(d.folderModes, QList<int>{2});
    QVERIFY(cnc.mdiSaveDialogOpen());
    d.accepted();
    QCOMPARE(readMdiFile(file), QByteArray("G0 X5\r\nM3\r\n(gr\xfc\xdf)\r\n"));
    QCOMPARE(d.folderCloses, 1);
    QVERIFY(!cnc.mdiSaveDialogOpen());
    QVERIFY(messages.texts().isEmpty());
    // No temporary file is left beside it.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"mdi.nc"});

    // Shown again, the dialog's close forgets it: its accept then writes nothing.
    cnc.mdiSaveList();
    // The operator closes the dialog without accepting. Calling the apply step directly afterwards
    // finds no open dialog, so "M5" does not reach the file.
    d.closed();
    QVERIFY(!cnc.mdiSaveDialogOpen());
    d.comboEntries = QStringList{"M5"};
    cnc.mdiSaveListApply();
    QCOMPARE(readMdiFile(file), QByteArray("G0 X5\r\nM3\r\n(gr\xfc\xdf)\r\n"));

    // No name: nothing written, the operator told.
    d.name.clear();
    cnc.mdiSaveList();
    d.accepted();
    QCOMPARE(messages.texts(), QStringList{"File name not given. Saving MDI history failed."});
    QCOMPARE(messages.messages().first().level, 1);
    // The dialog is closed for the missing name too: one close from the first save and one from
    // this. The operator's own close in between is not counted.
    QCOMPARE(d.folderCloses, 2);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"mdi.nc"});
    QCOMPARE(readMdiFile(file), QByteArray("G0 X5\r\nM3\r\n(gr\xfc\xdf)\r\n"));
}

// The order of preference is the chosen path, then the tree's item, then the job folder. In the
// first row both path and item are given, and the path wins.
void TstZelCNCMdi::historySaveFallsBack_data()
{
    QTest::addColumn<bool>("chosen");
    QTest::addColumn<bool>("tree");
    QTest::addColumn<QString>("folder");

    QTest::newRow("chosen path") << true << true << "chosen";
    QTest::newRow("tree item") << false << true << "tree";
    QTest::newRow("job folder") << false << false << "jobs";
}

// All three folders exist, so each of them could take the file. The loop at the end checks that
// only the expected one holds h.nc and the other two got nothing.
void TstZelCNCMdi::historySaveFallsBack()
{
    QFETCH(bool, chosen);
    QFETCH(bool, tree);
    QFETCH(QString, folder);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    for (const char *sub : {"chosen", "tree", "jobs"})
        QVERIFY(QDir(dir.path()).mkdir(QLatin1String(sub)));
    InstalledDialogs screens;
    MdiDialogs &d = screens.dialogs;
    d.combo = true;
    d.comboEntries = QStringList{"M3"};
    d.path = chosen ? dir.filePath(QStringLiteral("chosen")) : QString();
    d.treeItem = tree ? dir.filePath(QStringLiteral("tree")) : QString();
    d.name = QStringLiteral("h");
    MdiCore cnc;
    cnc.xml_cfg.dnc_folder = dir.filePath(QStringLiteral("jobs"));
    cnc.mdiSaveList();
    d.accepted();
    for (const char *sub : {"chosen", "tree", "jobs"})
        QCOMPARE(QFile::exists(dir.filePath(QLatin1String(sub) + QStringLiteral("/h.nc"))),
                 folder == QLatin1String(sub));
}

// Two ways for the write to fail: the target name belongs to a directory, or the folder is really
// a file. Both have to end in the same message with the dialog forgotten and what was there
// untouched.
void TstZelCNCMdi::historySaveFailureKeepsTheOldFile()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // A directory where the file goes, and a folder that is a regular file.
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("taken.nc/inner")));
    // Used as the folder in the second round, where the target would be plain/h.nc, a path that
    // cannot exist below a regular file.
    QVERIFY(writeMdiFile(dir.filePath(QStringLiteral("plain")), "x"));
    InstalledDialogs screens;
    MdiDialogs &d = screens.dialogs;
    d.combo = true;
    d.comboEntries = QStringList{"M3"};
    MdiCore cnc;
    for (const QString &folder : {dir.path(), dir.filePath(QStringLiteral("plain"))}) {
        d.path = folder;
        d.name = folder == dir.path() ? QStringLiteral("taken") : QStringLiteral("h");
        // A collector for each round, so the first failure's message is not counted in the second.
        MessageCollector messages;
        cnc.mdiSaveList();
        d.accepted();
        QCOMPARE(messages.texts(), QStringList{"Saving MDI history failed."});
        QCOMPARE(messages.messages().first().level, 1);
        QVERIFY(!cnc.mdiSaveDialogOpen());
    }
    QVERIFY(QFileInfo(dir.filePath(QStringLiteral("taken.nc/inner"))).isDir());
    QCOMPARE(readMdiFile(dir.filePath(QStringLiteral("plain"))), QByteArray("x"));
    // Only regular files are listed, so taken.nc, a directory, does not appear, and a half-written
    // file left behind would.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"plain"});
}

// With the machine free, the macro runs on the first try and nothing is left over: no request, no
// retry count and no timer that could start it a second time.
void TstZelCNCMdi::macroRunsWhenAllowed()
{
    MdiCore cnc;
    cnc.requestedMacro = QStringLiteral("M6");
    cnc.playMacro();
    QCOMPARE(cnc.runs, QStringList{"M6"});
    QVERIFY(cnc.requestedMacro.isEmpty());
    QCOMPARE(cnc.macroRetryCount, 0);
    QVERIFY(!cnc.playMacroTimer()->isActive());
}

// The call to playMacro is the first refused try, and the timer brings the others. Tries 2 to 9
// start the timer again, and the tenth gives up and clears the request and the count.
void TstZelCNCMdi::busyMacroRetriesThenDrops()
{
    MdiCore cnc;
    cnc.setWorkStatus(2);
    cnc.requestedMacro = QStringLiteral("M6");
    QTimer *timer = cnc.playMacroTimer();
    cnc.playMacro();
    QVERIFY(timer->isActive());
    QVERIFY(timer->isSingleShot());
    QCOMPARE(timer->interval(), 300);
    QCOMPARE(cnc.macroRetryCount, 1);
    for (int refused = 2; refused <= 9; ++refused) {
        // The timer is stopped and its signal raised by hand, so the test need not wait 300 ms for
        // each try. Since it was stopped here, an active timer afterwards shows that the core
        // started it again.
        timer->stop();
        QMetaObject::invokeMethod(timer, "timeout");
        QCOMPARE(cnc.macroRetryCount, refused);
        QVERIFY(timer->isActive());
    }
    // The tenth refused try drops the macro, without a message of its own.
    timer->stop();
    // Collecting starts only now, so the list holds what the tenth try alone reports: the busy
    // message of the start check.
    MessageCollector messages;
    QMetaObject::invokeMethod(timer, "timeout");
    QVERIFY(!timer->isActive());
    QVERIFY(cnc.requestedMacro.isEmpty());
    QCOMPARE(cnc.macroRetryCount, 0);
    QVERIFY(cnc.runs.isEmpty());
    QCOMPARE(messages.texts(), QStringList{"Cannot run. NC-program is running already."});

    // Freed in between, the next try runs it.
    cnc.requestedMacro = QStringLiteral("M7");
    // The machine is still busy at this call, so the macro is put off once. The status is freed
    // before the timer's next signal, and that try runs it.
    cnc.playMacro();
    cnc.setWorkStatus(0);
    timer->stop();
    QMetaObject::invokeMethod(timer, "timeout");
    QCOMPARE(cnc.runs, QStringList{"M7"});
    QVERIFY(cnc.requestedMacro.isEmpty());
}

ZEL_TEST(TstZelCNCMdi)
#include "tst_zelcnc_mdi.moc"
