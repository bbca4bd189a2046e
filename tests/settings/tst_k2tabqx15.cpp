// The QX15 firmware page over stub programs for wget, sudo and ftp-upload (first on PATH): the
// confirmation box opened once, the three steps with their arguments, the download's locale and
// the password on standard input, every outcome's texts in the log area, the process object
// reused, and the ssh line lists drained into the log area after a successful update.
#include "settingspagerig.h"

#include <core/zelendpoints.h>
#include <machine/zelglobals.h>
#include <screen/kmessagebox.h>
#include <screen/kmessageboxcontent.h>
#include <settings/k2tabqx15.h>
#include <support/stubprograms.h>
#include <support/testfiles.h>
#include <support/zeltestregistry.h>

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>
#include <QPushButton>
#include <QTextEdit>
#include <QtTest>

namespace
{

// What a successful download prints. The page judges the download by this output: with the word
// "saved" it goes on to the next step, and without it the update is aborted, as the rows of
// failedStepsEndWithTheirTexts_data() show.
const QByteArray Qx15WgetSaved =
    "--2027-01-01 06:00:00--  https://release.test/releases/bin/qx15/zelCNC5\n"
    "2027-01-01 06:00:01 (1.20 MB/s) - 'zelCNC5.fmw' saved [524288/524288]\n";

// The endpoints the page reads, set for one test and restored after it.
struct Qx15Endpoints {
    // `saved` is declared last but initialised before this body runs, so it holds the former
    // endpoints by the time they are overwritten here.
    Qx15Endpoints()
    {
        ZelEndpoints &e = ZelEndpoints::instance();
        e.releaseHost = QStringLiteral("release.test");
        e.qx15Address = QStringLiteral("10.4.0.15");
        e.servicePassword = QStringLiteral("s3cret-pw");
        // With no CA file set, the expected wget call consists of the address and the output name.
        e.caFile.clear();
    }
    // The whole object is put back, so a test may change further endpoints after construction, as
    // failedStepsEndWithTheirTexts() does with the release host.
    ~Qx15Endpoints() { ZelEndpoints::instance() = saved; }
    ZelEndpoints saved = ZelEndpoints::instance();
};

// PATH holds the stubs and only the few tools the stubs run, so that a program left without a
// stub is missing (the machine may have a real wget).
struct Qx15BarePath {
    explicit Qx15BarePath(const StubPrograms &stubs) : previous(qgetenv("PATH"))
    {
        // The links must be made while the old PATH is still in place, because findExecutable()
        // searches it for the real tools.
        for (const char *tool : {"mkdir", "cat", "sleep", "dirname", "basename"}) {
            const QString found = QStandardPaths::findExecutable(QLatin1String(tool));
            QFile::link(found, tools.filePath(QLatin1String(tool)));
        }
        // The stubs' folder comes first and the linked tools second. No system folder is left in
        // PATH, so a program without a stub cannot be started by its name.
        qputenv("PATH", QFile::encodeName(stubs.folder() + QLatin1Char(':') + tools.path()));
    }
    // PATH is restored before the members are destroyed, so it does not point at the folder of
    // links once that is removed.
    ~Qx15BarePath() { qputenv("PATH", previous); }
    QTemporaryDir tools;
    QByteArray previous;
};

// A stub that also keeps the LC_ALL it ran with, in "<name>.lc_all" beside it.
bool addQx15LocaleStub(StubPrograms &stubs, const QString &name, const QByteArray &output)
{
    // The ordinary stub is created first and its script edited afterwards, so calls, arguments and
    // input are still recorded as for the other stubs.
    if (!stubs.add(name, output))
        return false;
    QFile file(QDir(stubs.folder()).filePath(name));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QByteArray body = file.readAll();
    file.close();
    // The new line goes in front of the one that stores the standard input. "${LC_ALL-unset}"
    // writes "unset" if the variable does not exist, which keeps that case apart from an empty
    // value. If the script lacks the searched text, nothing is inserted, and the test fails later
    // on the missing .lc_all file.
    body.replace("cat > \"$call/stdin\"",
                 "printf '%s' \"${LC_ALL-unset}\" > \"$0.lc_all\"\ncat > \"$call/stdin\"");
    writeTestFile(file.fileName(), body);
    return true;
}

QStringList qx15LogLines(const K2TabQX15 *page)
{
    // An empty log gives a list with one empty string, not an empty list. Tests that expect no
    // output therefore look at the text itself.
    return page->logArea->toPlainText().split(QLatin1Char('\n'));
}

QStringList qx15Names(const QList<StubPrograms::Call> &calls)
{
    // Keeps the order of the calls, so one comparison checks which programs ran and in what
    // sequence.
    QStringList out;
    for (const StubPrograms::Call &c : calls)
        out << c.name;
    return out;
}

using Qx15Rig = ShownPageRigOf<K2TabQX15, SettingsPageCore>;

// Opens the confirmation box and confirms it: the three steps run before this returns.
void confirmQx15Update(K2TabQX15 *page)
{
    QTest::mouseClick(page->updateButton, Qt::LeftButton);
    // Stops here if the press opened no box, so that accept() is not called on a null pointer.
    QVERIFY(page->confirmBox);
    page->confirmBox->accept();
}

} // namespace

// The tests that press the button create their stub programs first, so that an update finds these
// on PATH and not the machine's own tools.
class TstK2TabQX15 : public QObject
{
    Q_OBJECT

private slots:
    void pageHoldsTheButtonAndTheLog();
    void confirmationOpensOnce();
    void successfulUpdateRunsTheThreeSteps();
    void failedStepsEndWithTheirTexts_data();
    void failedStepsEndWithTheirTexts();
    void sshLinesReachTheLogAfterASuccess();
};

void TstK2TabQX15::pageHoldsTheButtonAndTheLog()
{
    Qx15Rig rig;
    K2TabQX15 *page = rig.show();
    QCOMPARE(page->updateButton->text(), QString("Update QX15 Firmware"));
    QCOMPARE(page->updateButton->width(), 485);
    QCOMPARE(page->logArea->size(), QSize(900, 400));
    // The process object is not made with the page; it first appears with an update.
    QVERIFY(!page->process);
    // -1 stands for no timer running. The timer that empties the ssh line lists is started by a
    // successful update.
    QCOMPARE(page->sshLinesTimerId, -1);
    // No placed widget can have these starting values, so a button missing from the grid cannot
    // pass the comparison below.
    int row = -1, column = -1, rowSpan = 0, columnSpan = 0;
    page->grid->getItemPosition(page->grid->indexOf(page->updateButton), &row, &column, &rowSpan,
                                &columnSpan);
    // Row, column, row span and column span: the button lies in the first row and the log in the
    // second, both across two columns.
    QCOMPARE(QList<int>({row, column, rowSpan, columnSpan}), QList<int>({0, 0, 1, 2}));
    page->grid->getItemPosition(page->grid->indexOf(page->logArea), &row, &column, &rowSpan,
                                &columnSpan);
    QCOMPARE(QList<int>({row, column, rowSpan, columnSpan}), QList<int>({1, 0, 1, 2}));
    // The spare height goes to row 4, below both widgets, and the spare width to column 1.
    QCOMPARE(page->grid->rowStretch(4), 1);
    QCOMPARE(page->grid->columnStretch(1), 1);
}

void TstK2TabQX15::confirmationOpensOnce()
{
    StubPrograms stubs;
    Qx15Rig rig;
    K2TabQX15 *page = rig.show();
    QTest::mouseClick(page->updateButton, Qt::LeftButton);
    // A QPointer turns null when the box is deleted, so the later comparisons do not depend on a
    // dangling address.
    QPointer<KMessageBox> first = page->confirmBox;
    QVERIFY(first);
    QCOMPARE(first->style(), 0);
    QVERIFY(!first->isHidden());
    QCOMPARE(first->content->label->text(),
             QString("Download and Install the last version of the QX15 Firmware?\n"
                     "The QX15 control board will be restarted"));

    // A second press while the box is open opens none: a new box would replace this one.
    QTest::mouseClick(page->updateButton, Qt::LeftButton);
    // Checks for the same object and not just for some box: a replaced box would also leave
    // confirmBox set.
    QCOMPARE(page->confirmBox.data(), first.data());
    QVERIFY(!first->isHidden());

    first->reject();
    // Rejecting must clear the page's pointer. As long as it is set, a press opens no box, and the
    // button would stay without effect.
    QVERIFY(!page->confirmBox);
    QTest::mouseClick(page->updateButton, Qt::LeftButton);
    QVERIFY(page->confirmBox);
    QVERIFY(page->confirmBox.data() != first.data());
    QVERIFY(!page->confirmBox->isHidden());
    page->confirmBox->reject();
    // Cancelled: nothing ran.
    QVERIFY(stubs.calls().isEmpty());
    QVERIFY(page->logArea->toPlainText().isEmpty());
}

void TstK2TabQX15::successfulUpdateRunsTheThreeSteps()
{
    Qx15Endpoints endpoints;
    StubPrograms stubs;
    QVERIFY(addQx15LocaleStub(stubs, QStringLiteral("wget"), Qx15WgetSaved));
    // These two stubs print nothing. For the upload, silence is what counts as success.
    QVERIFY(stubs.add(QStringLiteral("sudo")));
    QVERIFY(stubs.add(QStringLiteral("ftp-upload")));
    Qx15Rig rig;
    K2TabQX15 *page = rig.show();
    confirmQx15Update(page);
    // Confirming clears the pointer just as rejecting does, which the second update below relies
    // on.
    QVERIFY(!page->confirmBox);

    const QStringList done{QStringLiteral("Download Started..."),
                           QStringLiteral("Firmware Downladed"),
                           QStringLiteral("FTP-upload updated."),
                           QStringLiteral("Firmware uploaded to the QX15 board."),
                           QStringLiteral("Firmware update started. The control board will be "
                                          "rebooted.")};
    QCOMPARE(qx15LogLines(page), done);

    const QList<StubPrograms::Call> calls = stubs.calls();
    QCOMPARE(qx15Names(calls), QStringList({"wget", "sudo", "ftp-upload"}));
    QCOMPARE(calls[0].arguments,
             QStringList({"https://release.test/releases/bin/qx15/zelCNC5", "-OzelCNC5.fmw"}));
    QFile locale(QDir(stubs.folder()).filePath(QStringLiteral("wget.lc_all")));
    QVERIFY(locale.open(QIODevice::ReadOnly));
    // In the C locale wget's messages are not translated. The page looks for the English word
    // "saved", so in another language a good download would be taken for a failed one.
    QCOMPARE(locale.readAll(), QByteArray("C"));
    // With -n sudo fails at once instead of asking for a password, so the page does not wait for
    // an answer nobody can give.
    QCOMPARE(calls[1].arguments, QStringList({"-n", "apt", "install", "ftp-upload"}));
    QCOMPARE(calls[2].arguments,
             QStringList({"-h", "10.4.0.15", "-u", "zelcnc", "-s", "-d", "/home/zelcnc/zelCNC5",
                          "zelCNC5.fmw"}));
    // The password reaches the upload program on its input, never on its command line.
    QCOMPARE(calls[2].input, QByteArray("s3cret-pw\n"));
    // The arguments of all three programs are searched, since a command line can be read by other
    // users of the machine.
    for (const StubPrograms::Call &c : calls)
        QVERIFY2(!c.arguments.join(' ').contains("s3cret-pw"), qPrintable(c.name));
    QVERIFY(page->process);
    // wget writes its messages to standard error. With the channels merged they arrive together
    // with the normal output, where the page looks for the result.
    QCOMPARE(page->process->processChannelMode(), QProcess::MergedChannels);
    QVERIFY(page->sshLinesTimerId != -1);

    // A second update runs on the same process object and starts afresh.
    QProcess *process = page->process;
    confirmQx15Update(page);
    QCOMPARE(page->process, process);
    // The log is continued and not cleared, so the five lines appear twice; the stubs have then
    // been called three times in each run.
    QCOMPARE(qx15LogLines(page), done + done);
    QCOMPARE(stubs.calls().size(), 6);
}

void TstK2TabQX15::failedStepsEndWithTheirTexts_data()
{
    QTest::addColumn<QString>("releaseHost");
    // A null output leaves the program without a stub.
    QTest::addColumn<QByteArray>("wget");
    QTest::addColumn<QByteArray>("sudo");
    QTest::addColumn<QByteArray>("upload");
    QTest::addColumn<QStringList>("log");
    // The programs that were started, in order. A missing name shows that the update ended before
    // that step or that the program could not be found.
    QTest::addColumn<QStringList>("ran");

    const QString host = QStringLiteral("release.test");
    // A null array and an empty one differ here: `none` means that the program does not exist,
    // `silent` that it runs and prints nothing. isNull() tells them apart in the test.
    const QByteArray none;
    const QByteArray silent("");
    const QStringList downloaded{"Download Started...", "Firmware Downladed",
                                 "FTP-upload updated."};
    // A host given with its own scheme is used as it is. Being plain http it is refused before
    // wget starts, so the log lacks "Download Started..." and no program ran.
    QTest::newRow("plain http release host")
        << "http://release.test" << Qx15WgetSaved << silent << silent
        << QStringList{"Download refused: http://release.test/releases/bin/qx15/zelCNC5 is not "
                       "an https address.",
                       "Download Error! Aborted"}
        << QStringList();
    // After a failure wget's own output is copied into the log, line by line, ahead of the closing
    // error. A successful download leaves it out.
    QTest::newRow("download without saved")
        << host
        << QByteArray("--2027-01-01 06:00:00--  https://release.test/releases/bin/qx15/zelCNC5\n"
                      "ERROR 404: Not Found.")
        << silent << silent
        << QStringList{"Download Started...",
                       "--2027-01-01 06:00:00--  https://release.test/releases/bin/qx15/zelCNC5",
                       "ERROR 404: Not Found.", "Download Error! Aborted"}
        << QStringList{"wget"};
    // The length has to be given, as the constructor would otherwise stop at the zero byte itself.
    // The 50 bytes are 47 of text and three more, starting with the zero; the log shows the 47.
    QTest::newRow("download output cut at a zero byte")
        << host << QByteArray("ERROR: cannot verify release.test's certificate\0\x01\xff", 50)
        << silent << silent
        << QStringList{"Download Started...", "ERROR: cannot verify release.test's certificate",
                       "Download Error! Aborted"}
        << QStringList{"wget"};
    // A program that cannot be started gives a line of its own, followed by the same closing error
    // as a failed download.
    QTest::newRow("no wget")
        << host << none << silent << silent
        << QStringList{"Download Started...", "Error: Firmware Download not started.",
                       "Download Error! Aborted"}
        << QStringList();
    // Anything the upload program prints counts as a failure. Its answer is not copied into the
    // log, unlike the output of wget.
    QTest::newRow("upload program answers")
        << host << Qx15WgetSaved << silent << QByteArray("530 Login incorrect.\n")
        << downloaded + QStringList{"Upload to the board Failed! Aborted"}
        << QStringList{"wget", "sudo", "ftp-upload"};
    QTest::newRow("no upload program")
        << host << Qx15WgetSaved << silent << none
        << downloaded + QStringList{"Error: Firmware Upload not started.",
                                    "Upload to the board Failed! Aborted"}
        << QStringList{"wget", "sudo"};
    // A failed installation is not detected: the upload is tried and may succeed.
    QTest::newRow("installation refused")
        << host << Qx15WgetSaved << QByteArray("sudo: a password is required\n") << silent
        << downloaded + QStringList{"Firmware uploaded to the QX15 board.",
                                    "Firmware update started. The control board will be "
                                    "rebooted."}
        << QStringList{"wget", "sudo", "ftp-upload"};
    // A missing sudo is treated like a refused installation: no error line appears, and the upload
    // is still tried.
    QTest::newRow("no sudo")
        << host << Qx15WgetSaved << none << silent
        << downloaded + QStringList{"Firmware uploaded to the QX15 board.",
                                    "Firmware update started. The control board will be "
                                    "rebooted."}
        << QStringList{"wget", "ftp-upload"};
}

void TstK2TabQX15::failedStepsEndWithTheirTexts()
{
    QFETCH(QString, releaseHost);
    QFETCH(QByteArray, wget);
    QFETCH(QByteArray, sudo);
    QFETCH(QByteArray, upload);
    QFETCH(QStringList, log);
    QFETCH(QStringList, ran);

    Qx15Endpoints endpoints;
    // Overwrites the host that Qx15Endpoints has just set. Its destructor still brings back the
    // original, which it stored before either change.
    ZelEndpoints::instance().releaseHost = releaseHost;
    StubPrograms stubs;
    // Made after the stubs, whose folder it puts into PATH, and so destroyed before them.
    Qx15BarePath path(stubs);
    const struct {
        const char *name;
        const QByteArray &output;
    } programs[] = {{"wget", wget}, {"sudo", sudo}, {"ftp-upload", upload}};
    // Programs with a null output get no stub. The refused sudo is the one passed a 1; the failing
    // wget and upload rows pass 0 like the good ones, so the page has to recognise them by their
    // text.
    for (const auto &p : programs)
        if (!p.output.isNull())
            QVERIFY(stubs.add(QLatin1String(p.name), p.output, p.output.startsWith("sudo:") ? 1 : 0));
    Qx15Rig rig;
    K2TabQX15 *page = rig.show();
    confirmQx15Update(page);
    QCOMPARE(qx15LogLines(page), log);
    QCOMPARE(qx15Names(stubs.calls()), ran);
    // Success is read from the last expected line, which saves a column in the table. The timer
    // must then run after a success and must not after any failure.
    const bool succeeded = log.last().startsWith(QLatin1String("Firmware update started"));
    QCOMPARE(page->sshLinesTimerId != -1, succeeded);
}

void TstK2TabQX15::sshLinesReachTheLogAfterASuccess()
{
    Qx15Endpoints endpoints;
    StubPrograms stubs;
    QVERIFY(stubs.add(QStringLiteral("wget"), Qx15WgetSaved));
    QVERIFY(stubs.add(QStringLiteral("sudo")));
    QVERIFY(stubs.add(QStringLiteral("ftp-upload")));
    Qx15Rig rig;
    K2TabQX15 *page = rig.show();
    confirmQx15Update(page);
    // Counted after the update, so that the comparison below covers just the lines that arrive
    // through the ssh lists.
    const int before = qx15LogLines(page).size();
    // The error is added first but is expected last in the log: the page writes the lines of
    // SshOut before those of SshErrors.
    SshErrors << QStringLiteral("ssh: connect to host 10.4.0.15 port 22: No route to host");
    SshOut << QStringLiteral("first out") << QStringLiteral("second out");
    // The lists are emptied by the page's timer, which needs the event loop, so the test waits
    // instead of checking at once. Both lists are shared globals, and waiting until they are empty
    // also leaves none of these lines for a later test.
    QTRY_VERIFY(SshOut.isEmpty() && SshErrors.isEmpty());
    QCOMPARE(qx15LogLines(page).mid(before),
             QStringList({"first out", "second out",
                          "ssh: connect to host 10.4.0.15 port 22: No route to host"}));
}

ZEL_TEST(TstK2TabQX15)
#include "tst_k2tabqx15.moc"
