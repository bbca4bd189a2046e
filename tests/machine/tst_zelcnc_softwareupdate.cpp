// The software update of the core object: the "lastbuild" reader, the program's download over
// https, its test run, the backups and the installation, on a TLS server of the test's own
// and a program file in a temporary folder.
#include "profilerig.h"
#include "promptdialogs.h"

#include <support/softwareupdaterig.h>
#include <support/zeltestregistry.h>

#include <QtTest>

namespace
{
// A core object in a temporary home beside the update server and the program file.
struct CoreUpdateRig {
    // The members are built in this order and destroyed in reverse: the core object comes last,
    // when the profile and the served files already stand, and goes first, while both still exist.
    ProfileRig profile;
    SoftwareUpdateRig files;
    MessageCollector messages;
    std::unique_ptr<ZelCNC> cnc = std::make_unique<ZelCNC>();

    // The operator's confirmed update: the request flag, then the "lastbuild" fetch; waits
    // until the update download is gone.
    bool update()
    {
        // The flag has to be set before the fetch, since it is what makes the program's download
        // follow once "lastbuild" has been read.
        cnc->updateSoftwareRequest = 1;
        cnc->doDownloadLastbuildFile();
        // Both conditions are needed: the download object is released while the test run and
        // installation still go on. True means just that the update has ended, be it installed,
        // refused or failed, so callers read the result from files, log and messages. False means
        // 20 seconds went by.
        return QTest::qWaitFor(
            [this] { return !cnc->updateDownload() && !cnc->softwareUpdateRunning(); }, 20000);
    }
    QStringList requestedPaths() const
    {
        // Callers compare the whole list, so a missing, repeated or additional request fails the
        // test as well as a wrong order.
        QStringList paths;
        for (const HttpFixture::Request &request : files.server.requests)
            paths << QString::fromLatin1(request.path);
        return paths;
    }
};
} // namespace

// Qt Test runs the private slots in their declared order; a slot ending in _data is not a test
// itself but fills the table for its namesake, which then runs once per row. Because Q_OBJECT
// stands in a .cpp file, the .moc has to be included after the class.
class TstZelCNCSoftwareUpdate : public QObject
{
    Q_OBJECT

private slots:
    void readsLastbuild_data();
    void readsLastbuild();
    void updateAddresses();
    void installsWithBackups();
    void wrongSizeWritesNothing();
    void sizeNotANumberStartsNoDownload();
    void httpHostRefused();
    void testRunVerdict_data();
    void testRunVerdict();
    void testRunLeavesScreensLive();
    void failedReplaceRestoresProgram();
    void testCopyNotWritable();
    void supportModeWithoutProgram();
    void promptAsksThenFetchesLastbuildOnce();
};

void TstZelCNCSoftwareUpdate::readsLastbuild_data()
{
    QTest::addColumn<QByteArray>("lastbuild");
    // The size that stands before the call, so that a row can tell a size left alone from one that
    // was written.
    QTest::addColumn<qint64>("sizeBefore");
    QTest::addColumn<qint64>("size");
    QTest::addColumn<QString>("version");
    // Counted from zero, field 4 is the size and fields 5 and 6 are date and time. The version
    // joins these two with two blanks and ends before the dot, so "10:11:12.5" gives "10:11:12".
    QTest::newRow("eight fields, fraction cut")
        << QByteArray("a b c d 123456 2024-01-02 10:11:12.5 x") << qint64(0) << qint64(123456)
        << "2024-01-02  10:11:12";
    QTest::newRow("a real program's size")
        << QByteArray("zelcnc win64 3d build 48213504 2026-11-30 23:59:59.999") << qint64(17)
        << qint64(48213504) << "2026-11-30  23:59:59";
    // Seven fields are the least that counts. With six, even the well-formed size 123456 is
    // ignored: 4711 stays and the version is empty.
    QTest::newRow("six fields keep the size")
        << QByteArray("a b c d 123456 2024-01-02") << qint64(4711) << qint64(4711) << QString();
    // "12a" is not read as 12. The size becomes 0 in place of 4711, while the version is still
    // returned.
    QTest::newRow("size not a number")
        << QByteArray("a b c d 12a 2024-01-02 10:11:12") << qint64(4711) << qint64(0)
        << "2024-01-02  10:11:12";
    // The first dot decides, and at position 0 it cuts nothing; the later dot in "12.5" is then
    // left in as well.
    QTest::newRow("version beginning with a dot is not cut")
        << QByteArray("a b c d 5000 .2024 10:11:12.5") << qint64(0) << qint64(5000)
        << ".2024  10:11:12.5";
    // The empty field between the two blanks counts, which puts 2048 at field 4. If empty fields
    // were skipped, only six would remain and the size would stay 0.
    QTest::newRow("two blanks make an empty field")
        << QByteArray("a b  c 2048 2024-03-04 08:09:10") << qint64(0) << qint64(2048)
        << "2024-03-04  08:09:10";
    // The explicit length of 32 carries the bytes behind the zero into the array; without it the
    // array itself would end there. The reader sees "a b c d 5", five fields, so 99 stays and is
    // not replaced by 5.
    QTest::newRow("text ends at a zero byte")
        << QByteArray("a b c d 5\0 2024-01-02 10:11:12 x", 32) << qint64(99) << qint64(99)
        << QString();
    QTest::newRow("empty file") << QByteArray() << qint64(99) << qint64(99) << QString();
}

void TstZelCNCSoftwareUpdate::readsLastbuild()
{
    QFETCH(QByteArray, lastbuild);
    QFETCH(qint64, sizeBefore);
    QFETCH(qint64, size);
    QFETCH(QString, version);
    // The reader returns the version but writes the size to this global, which other tests use
    // too. It is therefore seeded before the call, checked after it and put back at the end.
    const qint64 saved = SoftwareFileSize;
    SoftwareFileSize = sizeBefore;
    QCOMPARE(SoftwareUpdate::readLastbuild(lastbuild), version);
    QCOMPARE(SoftwareFileSize, size);
    SoftwareFileSize = saved;
}

void TstZelCNCSoftwareUpdate::updateAddresses()
{
    // A copy, not a reference: the host is changed in the shared instance, and assigning the copy
    // back undoes that.
    ZelEndpoints saved = ZelEndpoints::instance();
    // A host without a scheme gets https in front, and its port is kept.
    ZelEndpoints::instance().updateHost = QStringLiteral("updates.example.com:8443");
    QCOMPARE(getLastbuildFileName().toString(),
             QStringLiteral("https://updates.example.com:8443/downloads/update/win64_3d/lastbuild"));
    QCOMPARE(getSoftwareFileName().toString(),
             QStringLiteral("https://updates.example.com:8443/downloads/update/win64_3d/zelCNC"));
    ZelEndpoints::instance() = saved;
}

void TstZelCNCSoftwareUpdate::installsWithBackups()
{
    CoreUpdateRig rig;
    QVERIFY2(rig.files.ready(), qPrintable(rig.files.server.errorText()));
    const QByteArray first = SoftwareUpdateRig::versionScript();
    rig.files.serve(first);
    LogCapture log;
    QVERIFY(rig.update());

    QCOMPARE(rig.requestedPaths(), (QStringList{SoftwareUpdateRig::LastbuildPath,
                                                SoftwareUpdateRig::ProgramPath}));
    QCOMPARE(SoftwareFileSize, qint64(first.size()));
    QCOMPARE(readTestFile(rig.files.program), first);
    QCOMPARE(readTestFile(rig.files.file(".test")), QByteArray());
    // Reading a missing file gives empty bytes just as an empty file does, so the absence is
    // checked separately.
    QVERIFY(!QFileInfo::exists(rig.files.file(".test")));
    // The replaced program is kept twice, as ".last" and under a stamped backup name.
    QCOMPARE(readTestFile(rig.files.file(".last")), SoftwareUpdateRig::oldProgram());
    QStringList stamps = rig.files.backupStamps();
    QCOMPARE(stamps.size(), 1);
    QVERIFY2(SoftwareUpdateRig::isBackupStamp(stamps.at(0)), qPrintable(stamps.at(0)));
    QCOMPARE(readTestFile(rig.files.file(".backup-" + stamps.at(0))),
             SoftwareUpdateRig::oldProgram());
    QVERIFY(log.contains("(*)TEST-UPDATE::: zelCNC 2024-01-02 10:11:12"));
    QVERIFY(log.contains("The software updated, please restart."));
    QVERIFY(rig.messages.texts().isEmpty());
    QCOMPARE(rig.cnc->updateSoftwareRequest, 0);

    // A second update: a new backup of the first update's program, the first ".last" kept.
    QVERIFY(SoftwareUpdateRig::nextBackupSecond(stamps.at(0)));
    // A text different from the first program's, so that the old, first and second programs can be
    // told apart in the backups.
    const QByteArray second = SoftwareUpdateRig::script("zelCNC 2024-02-03 04:05:06 second");
    rig.files.serve(second);
    QVERIFY(rig.update());
    QCOMPARE(readTestFile(rig.files.program), second);
    QCOMPARE(readTestFile(rig.files.file(".last")), SoftwareUpdateRig::oldProgram());
    stamps = rig.files.backupStamps();
    QCOMPARE(stamps.size(), 2);
    // Relies on the stamps being listed oldest first: entry 1 is the backup made by the second
    // update.
    QCOMPARE(readTestFile(rig.files.file(".backup-" + stamps.at(1))), first);
}

void TstZelCNCSoftwareUpdate::wrongSizeWritesNothing()
{
    CoreUpdateRig rig;
    QVERIFY2(rig.files.ready(), qPrintable(rig.files.server.errorText()));
    // "lastbuild" announces 1000 bytes while the server delivers 999. The message names the
    // announced size first, then the received one.
    rig.files.serve(QByteArray(999, 'x'), 1000);
    QVERIFY(rig.update());

    QCOMPARE(rig.messages.messages().size(), 1);
    QCOMPARE(rig.messages.messages().at(0).text,
             QStringLiteral("Error: Wrong Size: 1000!=999. Download failed!"));
    QCOMPARE(rig.messages.messages().at(0).level, 1);
    // The folder holds just the old program: the size is checked before a test copy or a backup is
    // made.
    QCOMPARE(listTree(rig.files.tmp.filePath("bin")), QStringList{"zelcnc"});
    QCOMPARE(readTestFile(rig.files.program), SoftwareUpdateRig::oldProgram());

    // The download was released: the operator can try again.
    rig.files.serve(SoftwareUpdateRig::versionScript());
    QVERIFY(rig.update());
    QCOMPARE(readTestFile(rig.files.program), SoftwareUpdateRig::versionScript());
}

void TstZelCNCSoftwareUpdate::sizeNotANumberStartsNoDownload()
{
    CoreUpdateRig rig;
    QVERIFY2(rig.files.ready(), qPrintable(rig.files.server.errorText()));
    rig.files.serve(SoftwareUpdateRig::versionScript());
    // Only "lastbuild" is replaced. The program stays available on the server, so its absence from
    // the requests shows that it was never asked for.
    rig.files.server.serve(SoftwareUpdateRig::LastbuildPath,
                           "a b c d 12a 2024-01-02 10:11:12.5 x");
    // A size other than 0, so that the 0 found afterwards must come from reading "12a".
    SoftwareFileSize = 5000;
    QVERIFY(rig.update());
    QCOMPARE(SoftwareFileSize, qint64(0));
    QCOMPARE(rig.requestedPaths(), QStringList{SoftwareUpdateRig::LastbuildPath});
    QCOMPARE(rig.cnc->updateSoftwareRequest, 0);
    QCOMPARE(listTree(rig.files.tmp.filePath("bin")), QStringList{"zelcnc"});
}

void TstZelCNCSoftwareUpdate::httpHostRefused()
{
    CoreUpdateRig rig;
    QVERIFY2(rig.files.ready(), qPrintable(rig.files.server.errorText()));
    // A host that brings its own scheme keeps it, so the address becomes http and not https.
    ZelEndpoints::instance().updateHost = QStringLiteral("http://127.0.0.1:%1")
                                              .arg(rig.files.server.serverPort());
    rig.cnc->updateSoftwareRequest = 1;
    rig.cnc->doDownloadLastbuildFile();
    // Checked without waiting, because the refusal happens inside the call. It also clears the
    // request flag.
    QVERIFY(!rig.cnc->updateDownload());
    QCOMPARE(rig.cnc->updateSoftwareRequest, 0);
    QCOMPARE(rig.messages.messages().size(), 1);
    QCOMPARE(rig.messages.messages().at(0).text,
             QStringLiteral("Download refused: http://127.0.0.1:%1/downloads/update/win64_3d/"
                            "lastbuild is not an https address.")
                 .arg(rig.files.server.serverPort()));
    QCOMPARE(rig.messages.messages().at(0).level, 1);

    // The program's download checks its address itself and does not count on the "lastbuild" step
    // having done so.
    rig.cnc->downloadSoftwareUpdate();
    QVERIFY(!rig.cnc->updateDownload());
    QCOMPARE(rig.messages.messages().size(), 2);
    QVERIFY(rig.messages.messages().at(1).text.contains("win64_3d/zelCNC is not an https"));
    QVERIFY(rig.files.server.requests.isEmpty());
}

void TstZelCNCSoftwareUpdate::testRunVerdict_data()
{
    QTest::addColumn<QByteArray>("served");
    QTest::addColumn<bool>("installed");
    // This script and the next end normally, so it is the printed words alone that reject them;
    // "cannot" is enough by itself.
    QTest::newRow("loader error") << SoftwareUpdateRig::script(
        "zelcnc: error while loading shared libraries: libQt5Core.so.5") << false;
    QTest::newRow("cannot alone") << SoftwareUpdateRig::script("zelcnc: cannot execute") << false;
    // The words are matched with their case, so the capitalised ones do no harm.
    QTest::newRow("capitals pass")
        << SoftwareUpdateRig::script("zelCNC 2024-01-02 Shared Error Cannot") << true;
    // A good version line does not help when the exit code is not 0, here 3, or, in the next row,
    // when a signal ends the script.
    QTest::newRow("exits non-zero") << SoftwareUpdateRig::script("zelCNC 2024-01-02", 3) << false;
    QTest::newRow("crashes") << QByteArray("#!/bin/sh\necho 'zelCNC 2024-01-02'\nkill -SEGV $$\n")
                             << false;
    // With exec, sleep takes the shell's place, so ending the test process ends the sleeper too
    // and leaves no child behind.
    QTest::newRow("hangs past the limit")
        << QByteArray("#!/bin/sh\necho 'zelCNC 2024-01-02'\nexec sleep 30\n") << false;
}

void TstZelCNCSoftwareUpdate::testRunVerdict()
{
    QFETCH(QByteArray, served);
    QFETCH(bool, installed);
    CoreUpdateRig rig;
    QVERIFY2(rig.files.ready(), qPrintable(rig.files.server.errorText()));
    // Far below the script's 30 seconds of sleep and the 20 seconds update() waits, so the hanging
    // row ends by this limit. The other scripts must finish within it.
    SoftwareUpdate::setTestTimeLimitMs(1500);
    rig.files.serve(served);
    LogCapture log;
    QVERIFY(rig.update());

    QCOMPARE(readTestFile(rig.files.program),
             installed ? served : SoftwareUpdateRig::oldProgram());
    QCOMPARE(log.contains("The new version cannot be loaded. Process Aborted!"), !installed);
    QCOMPARE(log.contains("The software updated, please restart."), installed);
    // A rejected program leaves no backup, because the test run comes before the old program is
    // touched.
    QCOMPARE(rig.files.backupStamps().size(), installed ? 1 : 0);
    // A failed test keeps its copy for a look.
    QCOMPARE(readTestFile(rig.files.file(".test")), installed ? QByteArray() : served);
}

void TstZelCNCSoftwareUpdate::testRunLeavesScreensLive()
{
    CoreUpdateRig rig;
    QVERIFY2(rig.files.ready(), qPrintable(rig.files.server.errorText()));
    // The test copy ends only once the test lets it.
    const QString gate = rig.files.tmp.filePath("let-the-test-run-end");
    // The script polls for the gate file every 0.05 seconds, then prints its version line and ends
    // with code 0, so it passes the test run once released.
    const QByteArray served = "#!/bin/sh\nwhile [ ! -e '" + gate.toUtf8()
        + "' ]; do sleep 0.05; done\necho 'zelCNC 2024-01-02 10:11:12'\n";
    rig.files.serve(served);
    rig.cnc->updateSoftwareRequest = 1;
    rig.cnc->doDownloadLastbuildFile();
    // Reached when both downloads are done and the test run is under way; the download object is
    // already gone by then.
    QVERIFY(QTest::qWaitFor([&rig] { return rig.cnc->softwareUpdateRunning(); }, 20000));
    QVERIFY(!rig.cnc->updateDownload());

    // The event loop runs on meanwhile, and a new request waits for the install's end.
    bool ticked = false;
    // A zero timer fires only from the event loop, so it would not tick if the install blocked the
    // thread.
    QTimer::singleShot(0, [&ticked] { ticked = true; });
    QTRY_VERIFY(ticked);
    rig.cnc->updateSoftwareRequest = 1;
    rig.cnc->doDownloadLastbuildFile();
    QVERIFY(!rig.cnc->updateDownload());
    // The two requests are those of the first update; the new one sent nothing.
    QCOMPARE(rig.files.server.requests.size(), 2);
    QCOMPARE(readTestFile(rig.files.program), SoftwareUpdateRig::oldProgram());

    QVERIFY(writeTestFile(gate, "go"));
    QVERIFY(QTest::qWaitFor([&rig] { return !rig.cnc->softwareUpdateRunning(); }, 20000));
    QCOMPARE(readTestFile(rig.files.program), served);
}

void TstZelCNCSoftwareUpdate::failedReplaceRestoresProgram()
{
    CoreUpdateRig rig;
    QVERIFY2(rig.files.ready(), qPrintable(rig.files.server.errorText()));
    rig.files.serve(SoftwareUpdateRig::versionScript());
    const QString testFile = rig.files.file(".test");
    // Refuses just the move of the test copy and lets others through. The old program has thus
    // already been moved to its backup name when the step fails and has to be moved back.
    SoftwareUpdate::setRenameHook([testFile](const QString &from, const QString &to) {
        return from != testFile && QFile::rename(from, to);
    });
    QVERIFY(rig.update());

    // The program is back under its own name, not only under the backup's.
    QCOMPARE(readTestFile(rig.files.program), SoftwareUpdateRig::oldProgram());
    QVERIFY(rig.files.backupStamps().isEmpty());
    // The copy that could not be moved stays where it was.
    QCOMPARE(readTestFile(testFile), SoftwareUpdateRig::versionScript());
}

void TstZelCNCSoftwareUpdate::testCopyNotWritable()
{
    CoreUpdateRig rig;
    QVERIFY2(rig.files.ready(), qPrintable(rig.files.server.errorText()));
    rig.files.serve(SoftwareUpdateRig::versionScript());
    // A folder under the test copy's name makes opening it for writing fail, even for root, whom
    // missing write permission would not stop.
    QVERIFY(QDir().mkpath(rig.files.file(".test")));
    LogCapture log;
    QVERIFY(rig.update());
    QCOMPARE(readTestFile(rig.files.program), SoftwareUpdateRig::oldProgram());
    QVERIFY(rig.files.backupStamps().isEmpty());
    // Without a written copy there is no test run, hence no output line in the log.
    QVERIFY(!log.contains("TEST-UPDATE:::"));
    // The download was released all the same.
    QVERIFY(!rig.cnc->updateDownload());
}

void TstZelCNCSoftwareUpdate::supportModeWithoutProgram()
{
    // The support page's steps test the copy first and look for the program only then.
    SoftwareUpdateRig files;
    QVERIFY(files.ready());
    QVERIFY(QFile::remove(files.program));
    const QByteArray served = SoftwareUpdateRig::versionScript();
    // No core object reads a "lastbuild" here, so the expected size is set by hand.
    SoftwareFileSize = served.size();
    QString view;
    SoftwareUpdate update(SoftwareUpdate::Support, [&view](const QString &text) { view += text; });
    QList<SoftwareUpdate::Outcome> outcomes;
    // Connected before install() so that no outcome is missed; collecting them in a list also
    // shows one that is reported twice.
    connect(&update, &SoftwareUpdate::finished,
            [&outcomes](SoftwareUpdate::Outcome outcome) { outcomes << outcome; });
    LogCapture log;
    update.install(served);
    QVERIFY(QTest::qWaitFor([&outcomes] { return !outcomes.isEmpty(); }, 20000));
    QCOMPARE(outcomes, QList<SoftwareUpdate::Outcome>{SoftwareUpdate::NoProgram});
    QVERIFY(log.contains("TEST-UPDATE::: zelCNC 2024-01-02 10:11:12"));
    QVERIFY(log.contains("Cannot update. file not found: " + files.program));
    // The view gets the download's text, while the test output and the missing program are
    // reported in the log.
    QCOMPARE(view, QStringLiteral("DONE\nDownloaded %1 bytes\n").arg(served.size()));
    // The test copy passed and still stays, since there was no program for it to replace.
    QCOMPARE(listTree(files.tmp.filePath("bin")), QStringList{"zelcnc.test"});
}

// The screens' "update-cnc-software" button: the prompt sets the request flag and asks; only
// OK fetches "lastbuild", once, and with the flag set the program follows.
void TstZelCNCSoftwareUpdate::promptAsksThenFetchesLastbuildOnce()
{
    CoreUpdateRig rig;
    QVERIFY2(rig.files.ready(), qPrintable(rig.files.server.errorText()));
    const QByteArray program = SoftwareUpdateRig::versionScript();
    rig.files.serve(program);
    // Has to stand before the question is asked, as it collects the boxes that the test then
    // answers.
    InstalledPromptDialogs screens;
    rig.cnc->askUpdateSoftware();
    // The flag is set before the operator answers, yet nothing is fetched until the box is
    // accepted.
    QCOMPARE(rig.cnc->updateSoftwareRequest, 1);
    QCOMPARE(screens.dialogs.boxes.size(), 1);
    QCOMPARE(screens.dialogs.boxes.first().text,
             QStringLiteral("Update the CNC control SOFTWARE. Are you sure?"));
    QVERIFY(!rig.cnc->updateDownload());
    // Plays the operator's OK; the fetch starts within this call, so the download is there on the
    // next line.
    screens.dialogs.boxes.first().accepted();
    QVERIFY(rig.cnc->updateDownload());
    QVERIFY(QTest::qWaitFor(
        [&rig] { return !rig.cnc->updateDownload() && !rig.cnc->softwareUpdateRunning(); },
        20000));
    QCOMPARE(rig.requestedPaths(), (QStringList{SoftwareUpdateRig::LastbuildPath,
                                                SoftwareUpdateRig::ProgramPath}));
    QCOMPARE(readTestFile(rig.files.program), program);
    QCOMPARE(rig.cnc->updateSoftwareRequest, 0);
}

ZEL_TEST(TstZelCNCSoftwareUpdate)
#include "tst_zelcnc_softwareupdate.moc"
