/*
 * Tests the message handler NormDebugOutput5, the log file behind it and the buffer dumps. The
 * handler's settings are globals, so init sets a known state before each test row and cleanup
 * takes it back. A test then chooses its filter, sends messages and compares the text of the log
 * file. A critical message can end the process, so that case runs in a child: the test program
 * starts itself again and zelTestChildMain does the work.
 */
#include <core/debuglog.h>
#include <support/zeltestregistry.h>

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>
#include <cstring>

// Child mode: "--log-child <mode> <isdebug> <file> <text>" posts one critical message through
// the handler and returns 0 only when the handler let the program go on.
int zelTestChildMain(int argc, char **argv)
{
    // argc is tested first, as argv[1] to argv[5] are read below. The results differ by cause: -1
    // for another command line, 3 for a log that cannot be opened.
    if (argc < 6 || std::strcmp(argv[1], "--log-child") != 0)
        return -1;
    FilterMode = static_cast<unsigned char>(std::atoi(argv[2]));
    IsDebug = std::atoi(argv[3]) != 0;
    if (!openDebugFile(argv[4]))
        return 3;
    qInstallMessageHandler(NormDebugOutput5);
    qDebug("%s", "before");
    qCritical("%s", argv[5]);
    return 0;
}

class TstDebugLog : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void filter_data();
    void filter();
    void nothingWithoutCoreObject();
    void timePrefix();
    void appendsToExistingFile();
    void unopenableFileFallsBackToStandardError_data();
    void unopenableFileFallsBackToStandardError();
    void bufferDump();
    void bufferDumpCutsLongBuffers();
    void bufferDumpOnlyWithWarnings();
    void binaryDump();
    void criticalEndsProgram_data();
    void criticalEndsProgram();

private:
    QString readLog();
    QTemporaryDir m_dir;
    QString m_logPath;
    QtMessageHandler m_previous = nullptr;
};

void TstDebugLog::init()
{
    m_logPath = m_dir.filePath(QString("log-%1.txt").arg(QTest::currentTestFunction()));
    // The name depends on the function alone, so all rows of a table share it; since openDebugFile
    // appends, the text of the previous row has to go first.
    QFile::remove(m_logPath);
    QVERIFY(openDebugFile(QFile::encodeName(m_logPath).constData()));
    FilterMode = 0;
    TimeDebugMode = false;
    IsDebug = true;
    m_previous = qInstallMessageHandler(NormDebugOutput5);
}

void TstDebugLog::cleanup()
{
    // First the handler, then the file: a message sent in between would otherwise reach
    // NormDebugOutput5 with the log closed.
    qInstallMessageHandler(m_previous);
    IsDebug = false;
    FilterMode = 0;
    TimeDebugMode = false;
    closeDebugFile();
}

// Opens the file a second time while the log is still open for writing, so the tests also rely on
// each message being flushed at once. The null string returned for an unreadable file compares
// equal to empty text.
QString TstDebugLog::readLog()
{
    QFile f(m_logPath);
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromLocal8Bit(f.readAll());
}

// The mode works as two bits: 1 lets debug and info through, 2 lets warnings through, 3 both. A
// warning can still be dropped by its text: QLayout: counts anywhere in it, QFont::setPixelSize:
// only at the start.
void TstDebugLog::filter_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("written");
    QTest::newRow("no option, debug") << 0 << int(QtDebugMsg) << "d" << false;
    QTest::newRow("no option, warning") << 0 << int(QtWarningMsg) << "w" << false;
    QTest::newRow("-1, debug") << 1 << int(QtDebugMsg) << "d" << true;
    QTest::newRow("-1, info") << 1 << int(QtInfoMsg) << "i" << true;
    QTest::newRow("-1, warning") << 1 << int(QtWarningMsg) << "w" << false;
    QTest::newRow("-2, warning") << 2 << int(QtWarningMsg) << "w" << true;
    QTest::newRow("-2, debug") << 2 << int(QtDebugMsg) << "d" << false;
    QTest::newRow("-d, warning") << 3 << int(QtWarningMsg) << "w" << true;
    QTest::newRow("-d, info") << 3 << int(QtInfoMsg) << "i" << true;
    QTest::newRow("QLayout: anywhere") << 3 << int(QtWarningMsg) << "x QLayout: y" << false;
    QTest::newRow("QFont::setPixelSize: at start") << 3 << int(QtWarningMsg)
                                                   << "QFont::setPixelSize: 0" << false;
    QTest::newRow("QFont::setPixelSize: later") << 3 << int(QtWarningMsg)
                                                << "x QFont::setPixelSize: 0" << true;
}

void TstDebugLog::filter()
{
    QFETCH(int, mode);
    QFETCH(int, type);
    QFETCH(QString, text);
    QFETCH(bool, written);
    FilterMode = static_cast<unsigned char>(mode);
    NormDebugOutput5(QtMsgType(type), QMessageLogContext(), text);
    QCOMPARE(readLog(), written ? text + "\n" : QString());
}

void TstDebugLog::nothingWithoutCoreObject()
{
    // Mode 3 would let both messages through, so the empty log comes from IsDebug.
    FilterMode = 3;
    IsDebug = false;
    qWarning("dropped");
    qDebug("dropped too");
    // Without a core object even a critical message is dropped and the program goes on.
    NormDebugOutput5(QtCriticalMsg, QMessageLogContext(), "critical");
    QCOMPARE(readLog(), QString());
}

void TstDebugLog::timePrefix()
{
    // Twelve characters, as in 09:05:03:004, and the terminating zero.
    char stamp[13];
    formatDebugTime(QTime(9, 5, 3, 4), stamp);
    QCOMPARE(QByteArray(stamp), QByteArray("09:05:03:004"));

    FilterMode = 1;
    TimeDebugMode = true;
    qDebug("hello");
    const QRegularExpression line("^\\d\\d:\\d\\d:\\d\\d:\\d\\d\\d hello\\n$");
    QVERIFY2(line.match(readLog()).hasMatch(), qPrintable(readLog()));
}

void TstDebugLog::appendsToExistingFile()
{
    FilterMode = 1;
    qDebug("first");
    closeDebugFile();
    QVERIFY(openDebugFile(QFile::encodeName(m_logPath).constData()));
    qDebug("second");
    QCOMPARE(readLog(), QString("first\nsecond\n"));
}

void TstDebugLog::unopenableFileFallsBackToStandardError_data()
{
    QTest::addColumn<QString>("path");
    QTest::newRow("a directory") << "a-directory";
    QTest::newRow("under a regular file") << "plain-file/log.txt";
}

void TstDebugLog::unopenableFileFallsBackToStandardError()
{
    QFETCH(QString, path);
    QVERIFY(QDir(m_dir.path()).mkpath("a-directory"));
    QFile plain(m_dir.filePath("plain-file"));
    QVERIFY(plain.open(QIODevice::WriteOnly));
    plain.close();

    closeDebugFile();
    QVERIFY(!openDebugFile(QFile::encodeName(m_dir.filePath(path)).constData()));
    QVERIFY(deb_file == stderr);
    FilterMode = 1;
    qDebug("still logged to standard error");
}

void TstDebugLog::bufferDump()
{
    FilterMode = 2;
    const unsigned char rx[] = {0x41, 0x42, 0x0A};
    Debug_buffer(rx, 3, "RX");
    const unsigned char edge[] = {0x1F, 0x20, 0x7F, 0x80};
    // Without a label the line begins with the two spaces before L=. The bytes sit at the edges of
    // what is shown as text: 0x20 and 0x7F appear as they are, 0x1F and 0x80 as dots.
    Debug_buffer(edge, 4, nullptr);
    QCOMPARE(readLog(), QString("RX  L= 3   41 42 0A    AB.\n"
                                "  L= 4   1F 20 7F 80    . \x7F.\n"));
}

void TstDebugLog::bufferDumpCutsLongBuffers()
{
    FilterMode = 2;
    // One byte above the limit of 25500, so the dump first logs the correction and then shows
    // exactly 25500 bytes, each as two hex digits and a space and again as a character.
    QByteArray big(25501, 'A');
    Debug_buffer(reinterpret_cast<const unsigned char *>(big.constData()), big.size(), "T");
    const QStringList lines = readLog().split('\n');
    QCOMPARE(lines.size(), 3); // two lines and the empty rest
    QCOMPARE(lines[0], QString("Length too long. Corrected   25501 -> 25500"));
    const QString expected = "T  L= 25500   " + QString("41 ").repeated(25500) + "   "
                             + QString(25500, 'A');
    QCOMPARE(lines[1], expected);
}

void TstDebugLog::bufferDumpOnlyWithWarnings()
{
    FilterMode = 1;
    const unsigned char b[] = {1, 2};
    Debug_buffer(b, 2, "X");
    QCOMPARE(readLog(), QString());
}

void TstDebugLog::binaryDump()
{
    QTemporaryDir work;
    const QString previous = QDir::currentPath();
    // WriteBinDebug creates its file in the current folder under a name not known beforehand; in
    // an empty folder it is the only entry.
    QVERIFY(QDir::setCurrent(work.path()));
    const char data[] = {'\0', 'z', '\x7f', 'A'};
    WriteBinDebug(data, 4);
    // Back before the checks, since a failing QVERIFY returns at once and would leave the other
    // tests in a folder that is deleted.
    QDir::setCurrent(previous);

    const QStringList files = QDir(work.path()).entryList(QDir::Files);
    QCOMPARE(files.size(), 1);
    QVERIFY2(QRegularExpression("^bin_debug_\\d\\d_\\d\\d_\\d\\d_\\d\\d\\d$").match(files[0]).hasMatch(),
             qPrintable(files[0]));
    QFile f(work.filePath(files[0]));
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray(data, 4));
}

void TstDebugLog::criticalEndsProgram_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("isDebug");
    QTest::addColumn<bool>("ends");
    QTest::addColumn<QString>("log");
    QTest::newRow("-d: written, then ended") << 3 << 1 << true << "before\nfatal line\n";
    QTest::newRow("-2: written, then ended") << 2 << 1 << true << "fatal line\n";
    QTest::newRow("no option: ended unwritten") << 0 << 1 << true << "";
    QTest::newRow("no core object: goes on") << 3 << 0 << false << "";
}

void TstDebugLog::criticalEndsProgram()
{
    QFETCH(int, mode);
    QFETCH(int, isDebug);
    QFETCH(bool, ends);
    QFETCH(QString, log);
    const QString file = m_dir.filePath(QString("child-%1-%2.txt").arg(mode).arg(isDebug));
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(),
                {"--log-child", QString::number(mode), QString::number(isDebug), file,
                 "fatal line"});
    QVERIFY(child.waitForFinished(30000));
    if (ends) {
        // Being ended by the handler counts as a crash; a child that only failed to open its log
        // would exit normally with 3 and fail here.
        QCOMPARE(child.exitStatus(), QProcess::CrashExit);
    } else {
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), 0);
    }
    QFile f(file);
    // Must succeed for the rows with an empty log too, since the child opens the file before it
    // sends anything.
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromLocal8Bit(f.readAll()), log);
}

ZEL_TEST(TstDebugLog)
#include "tst_debuglog.moc"
