/*
 * Checks the command line in stages: arguments into the records of CmdLineOptions, records into
 * globals and start options through applyOptions, and the built program run as a process of its
 * own. The in-process tests feed parseStartArguments, and applyOptions, which takes no arguments,
 * then works from the shared list. Both leave global state behind, so the order is clear, parse,
 * apply, compare, with a reset after each row. The process tests need ZEL_PROGRAM defined, because
 * startInHome exists only then.
 */
#include "startarguments.h"

#include <app/cmdlineoptions.h>
#include <app/zelmain.h>
#include <core/debuglog.h>
#include <core/kglobal.h>
#include <machine/interface_state_t.h>
#include <machine/zelcnc.h>
#include <motion/cmoving.h>
#include <support/zeltestregistry.h>

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

// The command line: the records parseOptions makes of the arguments main hands it, and what
// applying them sets; the program's -v run as a process.
class TstCmdLineOptions : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void records_data();
    void records();
    void effects_data();
    void effects();
    void displayMode_data();
    void displayMode();
    void versionStopsTheOptions();
    void debugFile();
    void versionProcess_data();
    void versionProcess();
    void freshHomeProcess();
};

namespace
{

// The records as "letter:value" words.
QString records()
{
    // A flag has an empty value and ends in its colon, so "-tp name" reads "t: p:name"; an empty
    // list gives an empty string.
    QStringList words;
    for (const cmd_line_option_t &option : qAsConst(CmdLineOptions))
        words << QString(QLatin1Char(option.letter)) + QLatin1Char(':') + option.value;
    return words.join(QLatin1Char(' '));
}

} // namespace

// Qt Test runs this after each data row, failed ones included, so a link mode or debug file set by
// one row does not reach the next.
void TstCmdLineOptions::cleanup()
{
    clearStartGlobals();
    CmdLineOptions.clear();
}

void TstCmdLineOptions::records_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("expected");
    QTest::newRow("-p name reads as -pname") << QStringList{"-p", "name"} << "p:name";
    QTest::newRow("-pname") << QStringList{"-pname"} << "p:name";
    // A flag letter leaves the rest of its word to be read on; p, at the word's end, then takes
    // the next word.
    QTest::newRow("-tp name: flag t, then p") << QStringList{"-tp", "name"} << "t: p:name";
    // The same two letters the other way round: p comes first and swallows the t, so no flag is
    // recorded.
    QTest::newRow("-pt: p takes the rest") << QStringList{"-pt"} << "p:t";
    QTest::newRow("-t f reads as -tf") << QStringList{"-t", "f"} << "t: f:";
    QTest::newRow("-x: no record") << QStringList{"-x"} << "";
    // s and t are flag letters, yet with no dash before them they make no record. In "-t f" above,
    // the bare f counts because it follows an option.
    QTest::newRow("words that are no options") << QStringList{"stray", "x"} << "";
    QTest::newRow("-1 -2, -12, -d") << QStringList{"-1", "-2", "-12", "-d"} << "1: 2: 1: 2: d:";
    // A value letter with nothing after it still makes a record, with an empty value.
    QTest::newRow("-D at the end has no value") << QStringList{"-1", "-D"} << "1: D:";
    QTest::newRow("-Dfile") << QStringList{"-Dlog.txt"} << "D:log.txt";
    QTest::newRow("-l takes a value") << QStringList{"-l", "7", "-2"} << "l:7 2:";
    QTest::newRow("-i takes a value") << QStringList{"-i", "/icons/z.png"} << "i:/icons/z.png";
    QTest::newRow("blanks around a word") << QStringList{"  -s  "} << "s:";
    // A skipped letter does not end the word: t and s behind it still count. U+4E2D cut to eight
    // bits would be 0x2D, a dash, while U+00E9 is 233 and fits in a byte.
    QTest::newRow("letters above 255 and unknown ones skipped")
        << QStringList{QString::fromUtf8("-\u4e2d\u00e9ts")} << "t: s:";
    QTest::newRow("-platform and its value are left out")
        << QStringList{"-s", "-platform", "offscreen"} << "s:";
    QTest::newRow("-platform at the end") << QStringList{"-f", "-platform"} << "f:";
}

void TstCmdLineOptions::records()
{
    QFETCH(QStringList, args);
    QFETCH(QString, expected);
    parseStartArguments(args);
    // The "::" is needed: inside the class, plain records names the test slot, which returns
    // nothing.
    QCOMPARE(::records(), expected);
    // A second parse starts from an empty list.
    parseStartArguments({"-u"});
    QCOMPARE(::records(), QStringLiteral("u:"));
}

void TstCmdLineOptions::effects_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("filter");
    QTest::addColumn<bool>("time");
    QTest::addColumn<int>("fileMode");
    QTest::addColumn<int>("linkMode");
    QTest::addColumn<QString>("interfaceText");
    // The values with no option given; each row below differs from these only in what its letters
    // set.
    QTest::newRow("nothing") << QStringList{} << 0 << false << 0 << -1 << "";
    QTest::newRow("-1") << QStringList{"-1"} << 1 << false << 0 << -1 << "";
    QTest::newRow("-2") << QStringList{"-2"} << 2 << false << 0 << -1 << "";
    QTest::newRow("-1 -2") << QStringList{"-1", "-2"} << 3 << false << 0 << -1 << "";
    QTest::newRow("-12") << QStringList{"-12"} << 3 << false << 0 << -1 << "";
    // One letter for both filter bits: 1 | 2 = 3, the same as "-12".
    QTest::newRow("-d") << QStringList{"-d"} << 3 << false << 0 << -1 << "";
    QTest::newRow("-t f") << QStringList{"-t", "f"} << 0 << true << 1 << -1 << "";
    QTest::newRow("-S") << QStringList{"-S"} << 0 << false << 0 << 5 << "";
    QTest::newRow("-T") << QStringList{"-T"} << 0 << false << 0 << 3 << "T";
    QTest::newRow("-U") << QStringList{"-U"} << 0 << false << 0 << 6 << "U";
    QTest::newRow("-e") << QStringList{"-e"} << 0 << false << 0 << 6 << "U";
    QTest::newRow("-s") << QStringList{"-s"} << 0 << false << 0 << 0 << "s";
    QTest::newRow("-u") << QStringList{"-u"} << 0 << false << 0 << 2 << "";
    // -u replaces the link mode 0 of -s with 2 but writes no interface text, so the "s" stays.
    QTest::newRow("the later link letter wins")
        << QStringList{"-s", "-u"} << 0 << false << 0 << 2 << "s";
    // Not "-soffscreen": no file mode and no UDP link in place of the simulator.
    QTest::newRow("-s -platform offscreen")
        << QStringList{"-s", "-platform", "offscreen"} << 0 << false << 0 << 0 << "s";
}

void TstCmdLineOptions::effects()
{
    QFETCH(QStringList, args);
    QFETCH(int, filter);
    QFETCH(bool, time);
    QFETCH(int, fileMode);
    QFETCH(int, linkMode);
    QFETCH(QString, interfaceText);
    // cleanup runs only after a row, so the first one needs its own reset.
    clearStartGlobals();
    parseStartArguments(args);
    const zel_start_options_t options = applyOptions();
    QVERIFY(!options.versionPrinted);
    QCOMPARE(int(FilterMode), filter);
    QCOMPARE(TimeDebugMode, time);
    QCOMPARE(int(FileMode), fileMode);
    QCOMPARE(kglobal.linkMode, linkMode);
    QCOMPARE(forced_lan_interface, interfaceText);
}

void TstCmdLineOptions::displayMode_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("window");
    QTest::addColumn<int>("tray");
    QTest::newRow("no -G") << QStringList{} << 1 << 0;
    QTest::newRow("z: the window only") << QStringList{"-G", "z"} << 1 << 0;
    QTest::newRow("Z: neither") << QStringList{"-G", "Z"} << 0 << 0;
    QTest::newRow("T: the tray icon only") << QStringList{"-GT"} << 0 << 1;
    QTest::newRow("1: both") << QStringList{"-G", "1"} << 1 << 1;
    QTest::newRow("the later -G wins") << QStringList{"-GZ", "-G1"} << 1 << 1;
}

void TstCmdLineOptions::displayMode()
{
    QFETCH(QStringList, args);
    QFETCH(int, window);
    QFETCH(int, tray);
    parseStartArguments(args);
    const zel_start_options_t options = applyOptions();
    // None of these values is 1, so a 1 found below must have been written by setDisplayMode.
    gp = {0, 2, 2, 5, 5};
    setDisplayMode(options.displayMode);
    QCOMPARE(gp.showWindow, window);
    QCOMPARE(gp.trayIcon, tray);
    QCOMPARE(gp.cursorMode, 1);
    QCOMPARE(gp.maximizedState, 0);
    QCOMPARE(gp.fullScreenState, 0);
}

void TstCmdLineOptions::versionStopsTheOptions()
{
    clearStartGlobals();
    // All the words are parsed into records, those behind -v too; it is applyOptions that stops at
    // the v.
    parseStartArguments(
        {"-L", "10.0.0.7", "-p", "lathe", "-P8000", "-v", "-s", "-f", "-Dnever.log"});
    const zel_start_options_t options = applyOptions();
    QVERIFY(options.versionPrinted);
    // Applied before -v.
    QCOMPARE(forced_lan_address, QStringLiteral("10.0.0.7"));
    QCOMPARE(forced_server_port, QStringLiteral("8000"));
    QVERIFY(options.profileGiven);
    QCOMPARE(options.profileName, QStringLiteral("lathe"));
    // Not applied after it.
    QCOMPARE(kglobal.linkMode, -1);
    QCOMPARE(int(FileMode), 0);
    QCOMPARE(deb_file, stderr);
    // Had -D been applied, its relative name would have put the log in the folder the test runs
    // in.
    QVERIFY(!QFileInfo::exists("never.log"));
}

void TstCmdLineOptions::debugFile()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // A folder in place of the file: the log stays on standard error.
    parseStartArguments({"-D", dir.path()});
    applyOptions();
    QCOMPARE(deb_file, stderr);

    const QString log = dir.filePath("zel.log");
    parseStartArguments({"-D", log});
    applyOptions();
    QVERIFY(deb_file != stderr);
    WriteDebug("first line");
    // Puts the log back on standard error before the file is read; until then the line could still
    // sit in the stream's buffer.
    clearStartGlobals();
    QCOMPARE(deb_file, stderr);
    QFile file(log);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // WriteDebug adds the line end itself. The file is opened without the Text flag, so the bytes
    // are compared as written.
    QCOMPARE(file.readAll(), QByteArray("first line\n"));
}

void TstCmdLineOptions::versionProcess_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::newRow("-v") << QStringList{"-v"};
    QTest::newRow("-v before -p") << QStringList{"-v", "-p", "lathe"};
    QTest::newRow("-p before -v") << QStringList{"-p", "lathe", "-v"};
}

void TstCmdLineOptions::versionProcess()
{
    QFETCH(QStringList, args);
    QTemporaryDir home;
    QVERIFY(home.isValid());
    QProcess program;
    startInHome(program, home.path(), args);
    QVERIFY(program.waitForFinished(60000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
    // The whole output is compared: an extra line on standard output fails the test, and a new
    // program version needs a new text here.
    QCOMPARE(program.readAllStandardOutput(), QByteArray("2.1.1199\n"));
    // -v ends the program before it makes its folder in the home, even when -p names a profile
    // first.
    QVERIFY(!QFileInfo::exists(home.filePath("zelCNC")));
}

void TstCmdLineOptions::freshHomeProcess()
{
    // The program in a fresh home: the factory profile is copied and the start waits for the
    // operator's choice.
    QTemporaryDir home;
    QVERIFY(home.isValid());
    QProcess program;
    startInHome(program, home.path(), {"-s"});
    QVERIFY(program.waitForStarted(60000));
    // The copy happens in the other process at its own pace, so the file is polled for. Finding it
    // shows only that the copy got this far.
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(home.filePath("zelCNC/profiles/default/x.style")),
                             60000);
    QCOMPARE(program.state(), QProcess::Running);
    QVERIFY(!QFileInfo::exists(home.filePath("zelCNC/profile")));
    // Nobody answers the program here, so it has to be killed. Waiting for its end keeps it from
    // using the home while the temporary folder is removed.
    program.kill();
    QVERIFY(program.waitForFinished(60000));
}

ZEL_TEST(TstCmdLineOptions)
#include "tst_cmdlineoptions.moc"
