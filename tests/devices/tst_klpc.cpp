/*
 * Exercises the KLPC flasher against IspChipPeer, which plays the chip over a pseudo-terminal or a
 * memory link. The lower-level tests call the formatting, sending and receiving functions
 * directly. The download tests hand burn() a scrambled image and get two answers: its return value
 * at once, and later a result code that a worker thread emits and Results collects. The flasher
 * log is global and shared with that worker, so it is read under LPCmutex and emptied before each
 * test. One test runs this same program again as a child, because it needs a process in which no
 * key was ever set.
 */
#include "lpcfixture.h"

#include <devices/lpc/lpccontext.h>
#include <devices/lpc/lpcout.h>
#include <support/ispchippeer.h>
#include <support/zeltestregistry.h>

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QMutexLocker>
#include <QSerialPort>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <cstring>
#include <memory>
#include <thread>

namespace {

// Copies and clears the log under one lock, so an entry logged meanwhile lands either in this
// result or in the next one, never in neither.
QStringList takeFlasherLog()
{
    QMutexLocker lock(&LPCmutex);
    QStringList texts = LPCout;
    LPCout.clear();
    return texts;
}

// Silent-line runs wait out 100 synchronisation attempts; a tenth of each time-out keeps
// them short.
constexpr int ShortTimeouts = 10;

// The flasher's results as the caller's thread receives them: queued, as the support page
// gets them (a QSignalSpy would be called on the worker thread).
class Results
{
public:
    explicit Results(KLPC &flasher)
    {
        // m_receiver lives on the thread that builds Results, so an emission from the worker is
        // queued to that thread. The list is then touched by one thread only and needs no lock.
        QObject::connect(&flasher, &KLPC::lpcDownloadFinished, &m_receiver,
                         [this](int result) { m_results.append(result); });
    }
    // The next result, or a code no download gives when none comes.
    int next()
    {
        // qWaitFor runs the event loop, without which a queued result would never be delivered.
        // Results come out in order of arrival, one for each call.
        if (!QTest::qWaitFor([this] { return !m_results.isEmpty(); }, 60000))
            return -12345;
        return m_results.takeFirst();
    }

private:
    // Context object of the connection: when it is destroyed the connection ends, so a late result
    // cannot call the lambda with a dangling this.
    QObject m_receiver;
    QList<int> m_results;
};

const char NoKeyChild[] = "--lpc-flasher-without-key";

} // namespace

// The child of keylessBuildRefusesEveryImage: a process that never set a key burns a sound image
// and prints the result and the flasher log, or says that its build has a key.
int zelTestChildMain(int argc, char **argv)
{
    // Any other command line gets -1 before an application object is created.
    if (argc < 2 || qstrcmp(argv[1], NoKeyChild) != 0)
        return -1;
    // Results needs an application object here, since the queued signal arrives through the event
    // loop.
    QCoreApplication app(argc, argv);
    // A key built into the program would defeat the purpose of the run; the parent turns this line
    // of output into a skip.
    if (KLPC::hasScrambleKey()) {
        std::printf("build key\n");
        return 0;
    }
    KLPC flasher;
    Results finished(flasher);
    QByteArray image = lpcScramble(validTestImage(), LpcTestSeed, LpcTestStep);
    const int accepted = flasher.burn(&image, nullptr);
    const int result = finished.next();
    // Taken after the wait, not before: a worker that needs the mutex for logging could not finish
    // while this thread held it.
    QMutexLocker lock(&LPCmutex);
    // The closing bar marks the end of the log, so the parent's exact comparison also covers the
    // log's own trailing newline.
    std::printf("accepted %d result 0x%X length %u log %s|\n", accepted, unsigned(result),
                flasher.lpcContext().imageLength, qPrintable(LPCout.join(QLatin1Char('+'))));
    return 0;
}

class TstKLPC : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before every test function and every data row, so entries left by an
    // earlier run cannot shift the positions that later checks rely on.
    void init() { takeFlasherLog(); }
    void formatCommand_data();
    void formatCommand();
    void baudRate_data();
    void baudRate();
    void sendAndVerify_data();
    void sendAndVerify();
    void receiveStopsAtTheLastLine();
    void receiveOnSilence();
    void receiveExactCount();
    void closedLinkSendsNothing();
    void ptyLocationOpens();
    void unopenableLocation();
    void busyBurnChangesNothing();
    void callerPortComesBack();
    void refusedImage_data();
    void refusedImage();
    void traceLevels();
    void keylessBuildRefusesEveryImage();
};

// The rows fix the rule that line ends at the start vanish and each later run of CR and LF becomes
// one LF. In the mixed row the four characters \n\r\r\n shrink to one \n, and the lone \r at the
// end becomes \n as well.
void TstKLPC::formatCommand_data()
{
    QTest::addColumn<QByteArray>("in");
    QTest::addColumn<QByteArray>("out");
    QTest::newRow("leading line ends dropped") << QByteArray("\r\n\r\nOK\r\n") << QByteArray("OK\n");
    QTest::newRow("echo and return code") << QByteArray("J\r\n0\r\n") << QByteArray("J\n0\n");
    QTest::newRow("no line ends") << QByteArray("U 23130") << QByteArray("U 23130");
    QTest::newRow("mixed run inside") << QByteArray("Synchronized\n\r\r\nOK\r")
                                      << QByteArray("Synchronized\nOK\n");
    QTest::newRow("empty") << QByteArray() << QByteArray();
}

void TstKLPC::formatCommand()
{
    QFETCH(QByteArray, in);
    QFETCH(QByteArray, out);
    char separate[128] = {};
    FormatCommand(in.constData(), separate);
    QCOMPARE(QByteArray(separate), out);
    // Source and destination may be the same buffer. data() detaches the copy, so the row's own
    // input stays intact. The result is read up to its terminator, because the array keeps its old
    // size when the text gets shorter.
    QByteArray inPlace = in;
    FormatCommand(inPlace.data(), inPlace.data());
    QCOMPARE(QByteArray(inPlace.constData()), out);
}

void TstKLPC::baudRate_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("rate");
    QTest::newRow("not a number") << QStringLiteral("abc") << 115200;
    QTest::newRow("empty") << QString() << 115200;
    QTest::newRow("57600") << QStringLiteral("57600") << 57600;
    QTest::newRow("230400") << QStringLiteral("230400") << 230400;
}

void TstKLPC::baudRate()
{
    QFETCH(QString, text);
    QFETCH(int, rate);
    KLPC flasher;
    QCOMPARE(flasher.baud(), 115200);
    // Moves the rate off its default first. Otherwise the rows with unusable text could not tell a
    // fallback to 115200 from a call that changed nothing.
    flasher.setBRate(QStringLiteral("9600"));
    flasher.setBRate(text);
    QCOMPARE(flasher.baud(), rate);
}

// Only the exact echo followed by a single 0 counts as success. A further line, another return
// code, a missing echo or an echo that differs in one digit is refused.
void TstKLPC::sendAndVerify_data()
{
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<int>("accepted");
    QTest::newRow("echo and 0") << QByteArray("U 23130\r\n0\r\n") << 1;
    QTest::newRow("echo, 0 and 0") << QByteArray("U 23130\r\n0\r\n0\r\n") << 0;
    QTest::newRow("echo and 15") << QByteArray("U 23130\r\n15\r\n") << 0;
    QTest::newRow("no echo") << QByteArray("0\r\n") << 0;
    QTest::newRow("other echo") << QByteArray("U 23131\r\n0\r\n") << 0;
}

void TstKLPC::sendAndVerify()
{
    QFETCH(QByteArray, answer);
    QFETCH(int, accepted);
    IspChipPeer peer;
    peer.script("U 23130\r\n", answer);
    KLPC flasher(ShortTimeouts);
    flasher.setLink(peer.memoryLink());
    char buffer[128];
    QCOMPARE(flasher.sendAndVerify("U 23130\r\n", buffer, int(sizeof buffer)), accepted);
    QCOMPARE(peer.received(), QByteArray("U 23130\r\n"));
    // The buffer holds the normalised answer even when the call refuses it: the row with code 15
    // leaves "U 23130\n15\n".
    QByteArray normalised = answer;
    FormatCommand(normalised.data(), normalised.data());
    QCOMPARE(QByteArray(buffer), QByteArray(normalised.constData()));
}

void TstKLPC::receiveStopsAtTheLastLine()
{
    IspChipPeer peer;
    QVERIFY(peer.openPty());
    QSerialPort port(peer.ptyPath());
    QVERIFY2(port.open(QIODevice::ReadWrite), qPrintable(port.errorString()));
    KLPC flasher;
    flasher.setLink(&port);
    flasher.sendComPort("J\r\n");
    // The peer answers the echo and the return code; the call must return at the second line
    // end, long before a time-out that would outlast the test's own.
    char buffer[128];
    // The length counts the terminating null: six characters of answer give 7. The flasher is
    // built without ShortTimeouts, so the time-out of 3600000 ms, one hour, stays at full length.
    unsigned length = 0;
    flasher.receiveComPort(buffer, 127, &length, 2, 3600000);
    QCOMPARE(QByteArray(buffer), QByteArray("J\r\n0\r\n"));
    QCOMPARE(length, 7u);
    QCOMPARE(peer.received(), QByteArray("J\r\n"));
}

void TstKLPC::receiveOnSilence()
{
    IspChipPeer peer;
    peer.setSilent(true);
    KLPC flasher(ShortTimeouts);
    flasher.setLink(peer.memoryLink());
    char buffer[128];
    // The fill and the length of 99 are values the call must overwrite. Silence yields an empty
    // string, whose length is 1 for the terminator alone.
    std::memset(buffer, 'x', sizeof buffer);
    unsigned length = 99;
    flasher.sendComPort("K\r\n");
    flasher.receiveComPort(buffer, 127, &length, 4, 200);
    QCOMPARE(length, 1u);
    QCOMPARE(buffer[0], '\0');

    // More than the buffer holds: cut at its length.
    peer.send(QByteArray(200, 'A'));
    // No line end is among the 200 bytes, so only the limit can cut the text: 127 characters plus
    // the terminator make 128, exactly the size of the buffer.
    flasher.receiveComPort(buffer, 127, &length, 4, 200);
    QCOMPARE(length, 128u);
    QCOMPARE(QByteArray(buffer), QByteArray(127, 'A'));
}

void TstKLPC::receiveExactCount()
{
    IspChipPeer peer;
    peer.setSilent(true);
    KLPC flasher(ShortTimeouts);
    flasher.setLink(peer.memoryLink());
    char buffer[16];
    peer.send("OK\r\n");
    QCOMPARE(flasher.receiveComPortBlockComplete(buffer, 4, 1000), 0);
    QCOMPARE(QByteArray(buffer), QByteArray("OK\r\n"));
    peer.send("OK");
    // Two of the four bytes arrive, so the call returns 1 after its time-out instead of 0. The
    // buffer still held "OK\r\n" from the call before, so reading back "OK" shows that a
    // terminator was written behind the partial data.
    QCOMPARE(flasher.receiveComPortBlockComplete(buffer, 4, 100), 1);
    QCOMPARE(QByteArray(buffer), QByteArray("OK"));
}

void TstKLPC::closedLinkSendsNothing()
{
    IspChipPeer peer;
    IspMemoryLink *link = peer.memoryLink();
    // Closed before the flasher gets it. Both send functions must then leave the peer without a
    // byte, and receiving gives the same empty string of length 1 as a silent line.
    link->close();
    KLPC flasher(ShortTimeouts);
    flasher.setLink(link);
    flasher.sendComPort("?");
    flasher.sendComPortBlock("abc", 3);
    char buffer[128];
    unsigned length = 0;
    flasher.receiveComPort(buffer, 127, &length, 1, 100);
    QCOMPARE(length, 1u);
    QVERIFY(peer.received().isEmpty());
}

void TstKLPC::ptyLocationOpens()
{
    IspChipPeer peer;
    QVERIFY(peer.openPty());
    lpc4357Chip(peer);
    auto flasher = std::make_unique<KLPC>(ShortTimeouts);
    Results finished(*flasher);
    flasher->setPortLocation(peer.ptyPath());
    QByteArray image = scrambledForTest(validTestImage());
    // A return of 1 only means that the download was accepted; its outcome is the 0 that follows.
    QCOMPARE(flasher->burn(&image, nullptr), 1);
    QCOMPARE(finished.next(), 0);
    // Taken after the result, since the log may still be growing while the download runs.
    const QStringList log = takeFlasherLog();
    QCOMPARE(log.first(), QStringLiteral("Re-Open: <%1>OK\n").arg(peer.ptyPath()));
    QCOMPARE(log.mid(1, 3), (QStringList{"Synchronizing...", "*", "OK\n"}));
    QVERIFY(peer.received().startsWith("?Synchronized\r\n16000\r\nU 23130\r\n"));
    QCOMPARE(flasher->lpcContext().imageBase, 0x1A000000u);
    QCOMPARE(flasher->lpcContext().imageLength, 8u);
}

void TstKLPC::unopenableLocation()
{
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("ttyUSB0")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    // A path below a regular file cannot be opened, whatever rights the test runs with.
    const QString location = file.fileName() + QStringLiteral("/tty");
    KLPC flasher(ShortTimeouts);
    Results finished(flasher);
    flasher.setPortLocation(location);
    QByteArray image = scrambledForTest(validTestImage());
    // The failed opening does not make burn() return 0. It shows in the log and, after 100
    // unanswered attempts, as result 0x1001.
    QCOMPARE(flasher.burn(&image, nullptr), 1);
    QCOMPARE(finished.next(), 0x1001);
    const QStringList log = takeFlasherLog();
    const QString head = QStringLiteral("Re-Open: <%1>").arg(location);
    QVERIFY2(log.first().startsWith(head), qPrintable(log.first()));
    const QString rest = log.first().mid(head.size());
    // What follows the location must start with a digit and hold more than a bare number. The
    // exact text is left open because it depends on the system.
    QVERIFY2(rest != QStringLiteral("OK\n") && rest.endsWith('\n') && rest.at(0).isDigit()
                 && rest.size() > 3,
             qPrintable(rest));
    QCOMPARE(log.count(QStringLiteral("*")), 100);
    QCOMPARE(log.last(), QStringLiteral("No answer!"));
}

void TstKLPC::busyBurnChangesNothing()
{
    IspChipPeer peer;
    QVERIFY(peer.openPty());
    lpc4357Chip(peer);
    // Silence keeps the first download in its synchronisation attempts, long enough for the second
    // burn() to meet a busy flasher.
    peer.setSilent(true);
    KLPC flasher(ShortTimeouts);
    Results finished(flasher);
    // The thread each result is emitted on, seen where it is emitted.
    QMutex seenLock;
    std::thread::id workers[2];
    int downloads = 0;
    // The direct connection runs the lambda on the emitting thread, which is what makes the
    // recorded id meaningful. It also means that the shared variables need seenLock. The index
    // modulo 2 keeps an unexpected third result inside the array.
    connect(&flasher, &KLPC::lpcDownloadFinished, &flasher, [&] {
        QMutexLocker lock(&seenLock);
        workers[downloads++ % 2] = std::this_thread::get_id();
    }, Qt::DirectConnection);
    flasher.setPortLocation(peer.ptyPath());
    QByteArray image = scrambledForTest(validTestImage());
    QCOMPARE(flasher.burn(&image, nullptr), 1);
    // A second image while the first download waits for a silent chip.
    QByteArray other = scrambledForTest(hexRecord(0, 0x0100, QByteArray(16, char(0x55)))
                                        + hexRecord(1, 0, QByteArray()));
    // The refused call must leave the context describing the first image, base 0x1A000000 and 8
    // bytes, because that download is still running.
    QCOMPARE(flasher.burn(&other, nullptr), 0);
    QCOMPARE(flasher.lpcContext().imageBase, 0x1A000000u);
    QCOMPARE(flasher.lpcContext().imageLength, 8u);
    QCOMPARE(finished.next(), 0x1001);

    // Drops the first run's entries, so that the "OK\n" found at the end can only come from the
    // second download.
    takeFlasherLog();
    peer.setSilent(false);
    QCOMPARE(flasher.burn(&other, nullptr), 1);
    QCOMPARE(finished.next(), 0);
    QMutexLocker lock(&seenLock);
    QCOMPARE(downloads, 2);
    QVERIFY(workers[0] == workers[1]);
    QVERIFY(workers[0] != std::this_thread::get_id());
    QCOMPARE(flasher.lpcContext().imageBase, 0u);
    // The length runs from the base, not from the first data byte: 16 bytes at offset 0x0100 end
    // at 0x110, so the gap before them counts.
    QCOMPARE(flasher.lpcContext().imageLength, 0x110u);
    QVERIFY(takeFlasherLog().contains(QStringLiteral("OK\n")));
}

// The caller's port is closed by burn(), stays closed after the result and is opened again only
// when the flasher is destroyed. Hence the unique_ptr, reset while callersPort still exists.
void TstKLPC::callerPortComesBack()
{
    IspChipPeer chip;
    IspChipPeer callers;
    QVERIFY(chip.openPty());
    lpc4357Chip(chip);
    QVERIFY(callers.openPty());
    QSerialPort callersPort(callers.ptyPath());
    QVERIFY(callersPort.open(QIODevice::ReadWrite));
    auto flasher = std::make_unique<KLPC>(ShortTimeouts);
    Results finished(*flasher);
    flasher->setPortLocation(chip.ptyPath());
    QByteArray image = scrambledForTest(validTestImage());
    QCOMPARE(flasher->burn(&image, &callersPort), 1);
    QVERIFY(!callersPort.isOpen());
    QCOMPARE(finished.next(), 0);
    QVERIFY(!callersPort.isOpen());
    flasher.reset();
    QVERIFY(callersPort.isOpen());
}

void TstKLPC::refusedImage_data()
{
    QTest::addColumn<QByteArray>("plain");
    QTest::newRow("empty text") << QByteArray();
    QTest::newRow("only an end record") << hexRecord(1, 0, QByteArray());
    // The bytes 04, DE, AD, BE and EF add up to 0x33C, so the right checksum would be C4; C5 is
    // off by one.
    QTest::newRow("wrong checksum") << QByteArray(":04000000DEADBEEFC5\r\n:00000001FF\r\n");
    QTest::newRow("cut before the checksum") << QByteArray(":04000000DEADBEEF\r\n:00000001FF\r\n");
    QTest::newRow("type 06") << hexRecord(0, 0, hexBytes({1, 2, 3, 4})) + hexRecord(6, 0, QByteArray());
    // The data lies at 0x1A000000, then a type 04 record moves the base to 0x1B000000 with no data
    // after it.
    QTest::newRow("base outside the window")
        << hexRecord(4, 0, hexBytes({0x1A, 0x00})) + hexRecord(0, 0, hexBytes({1, 2, 3, 4}))
               + hexRecord(4, 0, hexBytes({0x1B, 0x00}));
}

void TstKLPC::refusedImage()
{
    QFETCH(QByteArray, plain);
    IspChipPeer peer;
    QVERIFY(peer.openPty());
    lpc4357Chip(peer);
    KLPC flasher(ShortTimeouts);
    Results finished(flasher);
    flasher.setPortLocation(peer.ptyPath());
    QByteArray text = scrambledForTest(plain);
    // A bad image is still accepted by burn() and fails through the result 0x1000. The chip must
    // not have received even the first "?", so the image is judged before anything is sent.
    QCOMPARE(flasher.burn(&text, nullptr), 1);
    QCOMPARE(finished.next(), 0x1000);
    QCOMPARE(takeFlasherLog(), QStringList{QStringLiteral("Firmware image not loaded.\n")});
    QCOMPARE(peer.received(), QByteArray());

    // The same flasher takes a sound image next.
    QByteArray image = scrambledForTest(validTestImage());
    QCOMPARE(flasher.burn(&image, nullptr), 1);
    QCOMPARE(finished.next(), 0);
    QVERIFY(peer.received().startsWith('?'));
}

void TstKLPC::traceLevels()
{
    QStringList seen;
    // A message handler is a plain function pointer, so the lambda cannot capture seen and reaches
    // it through this static pointer.
    static QStringList *sink = nullptr;
    sink = &seen;
    QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext &context, const QString &text) {
            if (qstrcmp(context.category, "zel.devices.lpc") == 0)
                sink->append(text);
        });
    KLPC flasher;
    flasher.DebugPrintf(1, "Unlock-Command:\n");
    flasher.DebugPrintf(2, "Sector %d;", 3);
    flasher.DebugPrintf(3, "Position 0x14 patched: ivt_CRC = 0x%08lX\n", 0x1234ul);
    flasher.DebugPrintf(4, "RecordType = %02X\n", 1);
    // The format receives the length, 2. Printable characters appear as they are and the carriage
    // return as its hex code in brackets.
    flasher.DumpString(1, "A\r", 2, "Dump %llu:");
    // Restored before the comparison, because a failing QCOMPARE returns at once and would leave
    // the handler writing through a pointer to a dead local.
    qInstallMessageHandler(previous);
    QCOMPARE(seen, (QStringList{"Unlock-Command:\n", "Sector 3;", "Dump 2:'A(0D)'\n"}));
}

void TstKLPC::keylessBuildRefusesEveryImage()
{
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(NoKeyChild)});
    // Longer than the 60 seconds the child waits for its result, so a child that gets none can
    // still print its output and exit.
    QVERIFY(child.waitForFinished(120000));
    QCOMPARE(child.exitCode(), 0);
    const QByteArray out = child.readAllStandardOutput();
    if (out.startsWith("build key"))
        QSKIP("this build has a key of its own");
    QCOMPARE(out, QByteArray("accepted 1 result 0x1000 length 0 log Firmware image not loaded.\n|\n"));
}

ZEL_TEST(TstKLPC)
#include "tst_klpc.moc"
