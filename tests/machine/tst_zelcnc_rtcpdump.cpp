/*
 * Drives the core object by direct calls and compares, byte for byte, the files it leaves in the
 * rig's working folder and the mailbox writes it makes. Two paths are covered. saveRtcpDebug()
 * turns the samples in rtcpTraces into two text files and empties the list. parseD4data() passes
 * variables on to the mailbox, and its variable 0xd40010 also opens or closes the file to which
 * addScanData() appends. Tests set the core's fields after the profile is loaded, so their values
 * replace the loaded ones.
 */
#include "profilerig.h"

#include <core/kxmlitem.h>
#include <support/messagecollector.h>
#include <support/testfiles.h>
#include <support/zeltestregistry.h>

#include <QDir>
#include <QRegularExpression>
#include <QtTest>
#include <memory>

// The RTCP debug dump and the scan-data recording of the core object of the fixture profile,
// in a temporary working folder: the files written, the scan switch and what the board's
// variable mailbox is sent.
class TstZelCNCRtcpDump : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void emptyListWritesTwoEmptyFiles();
    void sampleLines_data();
    void sampleLines();
    void dumpIntoADirectoryEmptiesTheList();
    void scanPointLine_data();
    void scanPointLine();
    void scanSwitch();
    void scanSwitchWithoutFileName();
    void scanFileThatCannotBeMade();
    void otherVariablesSentUnchanged();
    void variablesOutsideTheRangeRefused_data();
    void variablesOutsideTheRangeRefused();

private:
    // The core object with the mailbox writes recorded.
    class MailboxCore : public TestCore
    {
    public:
        // Keeps a write as decimal text and does not call the base, so nothing goes further. Three
        // words are read whatever the mask says, so `values` must hold at least three. Slave 2,
        // first 212, mask 7 and words 16, 1, 0 become "2 212 7 16 1 0".
        void setZelSlaveVariables(int slave, int first, unsigned mask,
                                  unsigned short *values) override
        {
            QStringList words;
            for (int i = 0; i < 3; ++i)
                words << QString::number(values[i]);
            sent << QStringLiteral("%1 %2 %3 %4")
                        .arg(slave)
                        .arg(first)
                        .arg(mask)
                        .arg(words.join(QLatin1Char(' ')));
        }
        QStringList sent;
    };

    QString work(const QString &name) const { return m_rig->workingDir() + '/' + name; }
    QStringList scanFiles() const
    {
        return QDir(m_rig->workingDir())
            .entryList({QStringLiteral("scan-*.nc")}, QDir::Files, QDir::Name);
    }

    // Declared before the core, so that the core is also destroyed first if cleanup() has not run.
    std::unique_ptr<ProfileRig> m_rig;
    std::unique_ptr<MailboxCore> m_core;
};

// Qt Test calls this before each test function and again for each data row, so no sample, setting
// or file carries over.
void TstZelCNCRtcpDump::init()
{
    m_rig.reset(new ProfileRig);
    m_core.reset(new MailboxCore);
    m_core->loadXMLs();
    // Drops whatever loading the profile sent, so that `sent` holds only the writes a test causes.
    m_core->sent.clear();
}

void TstZelCNCRtcpDump::cleanup()
{
    // The core goes while the rig and its working folder still exist.
    m_core.reset();
    m_rig.reset();
}

void TstZelCNCRtcpDump::emptyListWritesTwoEmptyFiles()
{
    // Old content in the first file shows that an empty list still truncates it instead of leaving
    // it alone.
    QVERIFY(writeTestFile(work("rtcp-debug.nc"), "old\n"));
    m_core->rtcpTraces.clear();
    m_core->saveRtcpDebug();
    QVERIFY(QFile::exists(work("rtcp-debug.nc")));
    QVERIFY(QFile::exists(work("rtcp-debug.txt")));
    QCOMPARE(readTestFile(work("rtcp-debug.nc")), QByteArray());
    QCOMPARE(readTestFile(work("rtcp-debug.txt")), QByteArray());
}

// One sample through both formats. A shoulder of 100: at a = b = 0 the offsets vanish; at
// b = 30 dx = sin 30 x 100 = 50, dz = (1 - cos 30) x 100 = 13.397; at a = 90 dy = 100 and
// dz = 100. Sign mask bit 0 negates X, bit 1 Y, in the second file only.
void TstZelCNCRtcpDump::sampleLines_data()
{
    QTest::addColumn<double>("a");
    QTest::addColumn<double>("b");
    QTest::addColumn<int>("signMask");
    QTest::addColumn<QByteArray>("offsets");
    QTest::newRow("no tilt") << 0.0 << 0.0 << 0
                             << QByteArray("A=   0.000 B=   0.000  X/X1=   10.000    0.000  "
                                           "( 1.00000e+01 )  Y/Y1=  -20.500    0.000 "
                                           "( -2.05000e+01 )  Z/Z1=    5.250    0.000  "
                                           "( 5.25000e+00 )  \r\n");
    // The number in brackets is the coordinate less its offset: X 10 - 50 = -40, Z 5.25 - 13.397 =
    // -8.147. The Y group has one space before its bracket where X and Z have two, and the
    // comparison is exact.
    QTest::newRow("b 30") << 0.0 << 30.0 << 0
                          << QByteArray("A=   0.000 B=  30.000  X/X1=   10.000   50.000  "
                                        "( -4.00000e+01 )  Y/Y1=  -20.500    0.000 "
                                        "( -2.05000e+01 )  Z/Z1=    5.250   13.397  "
                                        "( -8.14746e+00 )  \r\n");
    // The sign is applied to the coordinate before the offset is taken off: Y -20.5 becomes 20.5,
    // then 20.5 - 100 = -79.5. The offset itself keeps its sign.
    QTest::newRow("a 90, both signs") << 90.0 << 0.0 << 3
                                      << QByteArray("A=  90.000 B=   0.000  X/X1=  -10.000    "
                                                    "0.000  ( -1.00000e+01 )  Y/Y1=   20.500  "
                                                    "100.000 ( -7.95000e+01 )  Z/Z1=    5.250  "
                                                    "100.000  ( -9.47500e+01 )  \r\n");
}

void TstZelCNCRtcpDump::sampleLines()
{
    QFETCH(double, a);
    QFETCH(double, b);
    QFETCH(int, signMask);
    QFETCH(QByteArray, offsets);
    m_core->rtcp_shoulder_length = 100.0;
    m_core->rtcp_sign_mask = signMask;
    rtcp_debug_t sample;
    sample.x = 10.0;
    sample.y = -20.5;
    sample.z = 5.25;
    sample.a = a;
    sample.b = b;
    m_core->rtcpTraces = {sample};
    m_core->saveRtcpDebug();
    // The same line is expected for all rows, as neither the tilt nor the sign mask reaches this
    // file.
    QCOMPARE(readTestFile(work("rtcp-debug.nc")),
             QByteArray("G90 G1 X  10.000  Y -20.500  Z   5.250\r\n"));
    QCOMPARE(readTestFile(work("rtcp-debug.txt")), offsets);
    QVERIFY(m_core->rtcpTraces.isEmpty());
}

// A directory where the first file would go: that file is skipped, the second written, the
// list emptied all the same.
void TstZelCNCRtcpDump::dumpIntoADirectoryEmptiesTheList()
{
    QVERIFY(QDir(m_rig->workingDir()).mkpath("rtcp-debug.nc"));
    m_core->rtcpTraces = {rtcp_debug_t(), rtcp_debug_t()};
    m_core->saveRtcpDebug();
    QVERIFY(QFileInfo(work("rtcp-debug.nc")).isDir());
    // One line end per sample, so two samples give two.
    QCOMPARE(readTestFile(work("rtcp-debug.txt")).count("\r\n"), 2);
    QVERIFY(m_core->rtcpTraces.isEmpty());
}

// X and Y are pulses of their own axes (a scale of 0 writes the pulses), Z takes the scan ratio.
void TstZelCNCRtcpDump::scanPointLine_data()
{
    QTest::addColumn<double>("xPulses");
    QTest::addColumn<double>("yPulses");
    QTest::addColumn<QByteArray>("line");
    // The point is 1000, -500, 300: X 1000 / 100 = 10, Y -500 / 100 = -5, Z 300 x 0.01 = 3. With a
    // Y scale of 50 the same pulses give -10.
    QTest::newRow("100 on both") << 100.0 << 100.0
                                 << QByteArray("G01 X    10.00 Y    -5.00 Z     3.00\r\n");
    QTest::newRow("Y by its own scale")
        << 100.0 << 50.0 << QByteArray("G01 X    10.00 Y   -10.00 Z     3.00\r\n");
    QTest::newRow("no scale") << 0.0 << 100.0
                              << QByteArray("G01 X  1000.00 Y    -5.00 Z     3.00\r\n");
}

void TstZelCNCRtcpDump::scanPointLine()
{
    QFETCH(double, xPulses);
    QFETCH(double, yPulses);
    QFETCH(QByteArray, line);
    m_core->axisPulsesPerUnit[0] = xPulses;
    m_core->axisPulsesPerUnit[1] = yPulses;
    m_core->scan_z_ratio = 0.01;
    m_core->scan_filename = work("scan");
    // Data before the recording is switched on are dropped.
    m_core->addScanData(1, 2, 3);
    m_core->parseD4data(0xd40010, 1);
    m_core->addScanData(1000, -500, 300);
    // The recording is ended before the file is read back, so the line is no longer held in a
    // buffer.
    m_core->parseD4data(0xd40010, 0);
    const QStringList files = scanFiles();
    QCOMPARE(files.size(), 1);
    QCOMPARE(readTestFile(work(files.first())), line);
}

// On: the old file closed, a new time-stamped one opened, then 16 and the value sent. Off: the
// file closed and 0 sent; later data dropped.
void TstZelCNCRtcpDump::scanSwitch()
{
    m_core->scan_filename = work("scan");
    m_core->axisPulsesPerUnit[0] = 1.0;
    m_core->axisPulsesPerUnit[1] = 1.0;
    m_core->parseD4data(0xd40010, 1);
    // Words two and three are the low and high half of the value; the first is the variable's
    // distance from 0xd40000, here 0x10 = 16.
    QCOMPARE(m_core->sent, QStringList{"2 212 7 16 1 0"});
    const QStringList files = scanFiles();
    QCOMPARE(files.size(), 1);
    QVERIFY(QRegularExpression("^scan-\\d{4}-\\d{2}-\\d{2}-\\d{6}\\.nc$")
                .match(files.first())
                .hasMatch());
    m_core->addScanData(1, 2, 3);
    m_core->parseD4data(0xd40010, 0);
    QCOMPARE(m_core->sent.last(), QStringLiteral("2 212 7 16 0 0"));
    m_core->addScanData(4, 5, 6);
    QCOMPARE(readTestFile(work(files.first())).count("G01"), 1);
    // A change of the file name setting closes a recording.
    m_core->parseD4data(0xd40010, 1);
    KXmlItem *name = m_core->addItem(QStringLiteral("cnc-scan-filename"), 0);
    QVERIFY(name);
    // Set through the settings reader, not by assigning scan_filename, because it is the reader
    // that ends the recording.
    m_core->readCfgTextValue(name, work("other"));
    m_core->addScanData(7, 8, 9);
    // With a scale of 1 the dropped point would read X 7.00. All scan files are searched, so it
    // does not matter which of the recordings would have taken it.
    for (const QString &file : scanFiles())
        QVERIFY(!readTestFile(work(file)).contains("X     7.00"));
}

void TstZelCNCRtcpDump::scanSwitchWithoutFileName()
{
    m_core->scan_filename.clear();
    MessageCollector messages;
    m_core->parseD4data(0xd40010, 1);
    QCOMPARE(messages.texts(), QStringList{"Scan Data Filename is empty. Scan aborted."});
    QCOMPARE(messages.messages().first().level, 1);
    // No file means no switch-on for the board either: the write is made only after the file is
    // open.
    QVERIFY(m_core->sent.isEmpty());
    QVERIFY(QDir(m_rig->workingDir()).entryList(QDir::Files).filter(".nc").isEmpty());
}

void TstZelCNCRtcpDump::scanFileThatCannotBeMade()
{
    QVERIFY(writeTestFile(work("plain"), "x"));
    // A plain file stands where a folder is needed, so opening fails whatever the user's
    // permissions.
    m_core->scan_filename = work("plain/scan");
    MessageCollector messages;
    m_core->parseD4data(0xd40010, 1);
    QCOMPARE(messages.texts().size(), 1);
    // Only the start is compared, since the time stamp in the name changes from run to run.
    QVERIFY(messages.texts().first().startsWith("Error creating Scan Data file: " +
                                                work("plain/scan-")));
    QVERIFY(m_core->sent.isEmpty());
}

void TstZelCNCRtcpDump::otherVariablesSentUnchanged()
{
    m_core->parseD4data(0xd40005, 7);
    m_core->parseD4data(0xd403e8, -2);
    m_core->parseD4data(0xd40000, 0x12345);
    // Values are split into 16-bit halves: -2 is 0xFFFFFFFE, giving 65534 and 65535; 0x12345 gives
    // 0x2345 = 9029 and 1. The numbers 0xd40000 and 0xd403e8 are the two ends of the range, 0 and
    // 1000.
    QCOMPARE(m_core->sent,
             (QStringList{"2 212 7 5 7 0", "2 212 7 1000 65534 65535", "2 212 7 0 9029 1"}));
    QVERIFY(scanFiles().isEmpty());
}

void TstZelCNCRtcpDump::variablesOutsideTheRangeRefused_data()
{
    QTest::addColumn<int>("variable");
    // 0xd403e9 lies 1001 above the base, 0xd3ffff one below it.
    QTest::newRow("one past the range") << 0xd403e9;
    QTest::newRow("below the base") << 0xd3ffff;
    QTest::newRow("a board variable") << 300;
}

void TstZelCNCRtcpDump::variablesOutsideTheRangeRefused()
{
    QFETCH(int, variable);
    LogCapture log;
    m_core->parseD4data(variable, 1);
    QVERIFY(m_core->sent.isEmpty());
    // The log names the variable as it was passed, in decimal and without the base taken off:
    // 0xd403e9 appears as 13894633.
    QVERIFY(log.contains(
        QStringLiteral("ToggleSwitch::cncVarHandler(): Error: Wrong variable number: %1")
            .arg(variable)));
}

ZEL_TEST(TstZelCNCRtcpDump)
#include "tst_zelcnc_rtcpdump.moc"
