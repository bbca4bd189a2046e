#include <core/runcommand.h>
#include <support/logcapture.h>
#include <support/testfiles.h>
#include <support/zeltestregistry.h>

#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

// The command runners: their three log lines, the detached start, and the argument-list form
// with its environment, input and time limit.
class TstRunCommand : public QObject
{
    Q_OBJECT

private slots:
    void shellCommandLogsItsThreeLines();
    void detachedCommandDoesNotWait();
    void argumentList_data();
    void argumentList();
};

void TstRunCommand::shellCommandLogsItsThreeLines()
{
    LogCapture log;
    runCommand(QStringLiteral("echo a; echo b >&2; exit 3"));
    const QStringList lines = log.lines();
    QVERIFY2(lines.contains("Output:\na\n"), qPrintable(lines.join('|')));
    QVERIFY(lines.contains("Error:\nb\n"));
    QVERIFY(lines.contains("Exit code: 3"));
    QVERIFY(lines.indexOf("Output:\na\n") < lines.indexOf("Exit code: 3"));
}

void TstRunCommand::detachedCommandDoesNotWait()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    ScopedHomeAndWorkingDir place(dir.path(), dir.path());
    const QString fifo = dir.filePath("f");
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);

    LogCapture log;
    runCommandD(QStringLiteral("cat f >/dev/null; touch m"));
    // The command waits for the FIFO's writer, which is this test: it has not ended.
    QVERIFY(!QFile::exists(dir.filePath("m")));
    QVERIFY(log.lines().contains("Output:\n"));
    QVERIFY(log.lines().contains("Error:\n"));
    QVERIFY(log.lines().contains("Exit code: 0"));

    QFile writer(fifo);
    QVERIFY(writer.open(QIODevice::WriteOnly));
    writer.write("go\n");
    writer.close();
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(dir.filePath("m")), 10000);
}

void TstRunCommand::argumentList_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<int>("timeoutMs");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("outputLine");
    QTest::addColumn<QString>("otherLine");

    // No shell reads the arguments: separators and expansions stay text.
    QTest::newRow("arguments as given")
        << "printf" << QStringList{"%s|", "a; touch x", "$HOME", "`id`"} << QByteArray() << 10000
        << 0 << "Output:\na; touch x|$HOME|`id`|" << "Exit code: 0";
    QTest::newRow("input then end of input")
        << "cat" << QStringList{} << QByteArray("Pw4711\n") << 10000 << 0 << "Output:\nPw4711\n"
        << "Error:\n";
    QTest::newRow("environment") << "sh" << QStringList{"-c", "printf %s \"$ZEL_STEP\"; exit 7"}
                                 << QByteArray() << 10000 << 7 << "Output:\nstep two"
                                 << "Exit code: 7";
    QTest::newRow("killed at the time limit")
        << "sleep" << QStringList{"30"} << QByteArray() << 500 << -1 << "Output:\n"
        << "sleep killed after 500 ms";
    QTest::newRow("missing program")
        << "zel-no-such-program" << QStringList{} << QByteArray() << 10000 << -1 << "Output:\n"
        << "Exit code: -1";
}

void TstRunCommand::argumentList()
{
    QFETCH(QString, program);
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, input);
    QFETCH(int, timeoutMs);
    QFETCH(int, exitCode);
    QFETCH(QString, outputLine);
    QFETCH(QString, otherLine);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    ScopedHomeAndWorkingDir place(dir.path(), dir.path());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("ZEL_STEP", "step two");

    LogCapture log;
    QElapsedTimer clock;
    clock.start();
    QCOMPARE(runCommand(program, arguments, environment, input, timeoutMs), exitCode);
    QVERIFY2(log.lines().contains(outputLine), qPrintable(log.lines().join('|')));
    QVERIFY2(log.lines().contains(otherLine), qPrintable(log.lines().join('|')));
    QVERIFY(log.contains("Exit code: " + QString::number(exitCode)));
    // Nothing ran through a shell.
    QVERIFY(!QFile::exists(dir.filePath("x")));
    // A killed program does not hold the caller until it would have ended.
    QVERIFY(clock.elapsed() < 25000);
}

ZEL_TEST(TstRunCommand)
#include "tst_runcommand.moc"
