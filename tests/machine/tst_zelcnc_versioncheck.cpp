// The firmware version check after the board's version packet: which versions this program
// runs with, how many packets the check counter lets through, the version request while the
// board has told none, and the warning box's text and size.
#include "promptdialogs.h"

#include <support/devicerig.h>
#include <support/packetrig.h>

#include <core/kxmlitem.h>
#include <machine/zelcnc.h>
#include <support/logcapture.h>
#include <support/messagecollector.h>
#include <support/zeltestregistry.h>

#include <QtTest>

namespace
{
const QString versionCheckAdvice = QStringLiteral(
    "Please reflash the board or run Half Duplex version.\n(Run \"zelCNC-hd\" instead of "
    "\"zelCNC\").");

QString versionWarningFor(const QString &version)
{
    return "Board firmware \"" + version +
           "\" is not compatible with running version of zelCNC software.\n" +
           versionCheckAdvice;
}
} // namespace

class TstZelCNCVersionCheck : public QObject
{
    Q_OBJECT

private slots:
    void versionsFromPackets_data();
    void versionsFromPackets();
    void versionsBeyondOneMinorByte_data();
    void versionsBeyondOneMinorByte();
    void counterLimitsTheChecks_data();
    void counterLimitsTheChecks();
    void versionBelowOneIsAskedFor();
};

void TstZelCNCVersionCheck::versionsFromPackets_data()
{
    QTest::addColumn<int>("major");
    QTest::addColumn<int>("minor");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("warns");
    QTest::newRow("15.018 first that runs") << 15 << 18 << "15.018" << false;
    QTest::newRow("15.1 last fifteen that runs") << 15 << 100 << "15.1" << false;
    QTest::newRow("16.0") << 16 << 0 << "16" << false;
    QTest::newRow("17.5") << 17 << 5 << "17.005" << false;
    QTest::newRow("15.017") << 15 << 17 << "15.017" << true;
    QTest::newRow("15.101") << 15 << 101 << "15.101" << true;
    QTest::newRow("15.255") << 15 << 255 << "15.255" << true;
    QTest::newRow("14.250") << 14 << 250 << "14.25" << true;
    QTest::newRow("1.0") << 1 << 0 << "1" << true;
}

void TstZelCNCVersionCheck::versionsFromPackets()
{
    QFETCH(int, major);
    QFETCH(int, minor);
    QFETCH(QString, shown);
    QFETCH(bool, warns);
    InstalledPromptDialogs screens;
    MessageCollector messages;
    LogCapture log;
    RecordingCore cnc;
    hand(cnc, versionPacket(major, minor, "000QX010"));
    QCOMPARE(cnc.version_check_full_duplex, 0);
    QVERIFY(cnc.deviceCommands().isEmpty());
    QVERIFY(messages.texts().isEmpty());
    if (!warns) {
        QVERIFY(screens.dialogs.boxes.isEmpty());
        QVERIFY(!log.contains("firmwareVersion()"));
        return;
    }
    QCOMPARE(screens.dialogs.boxes.size(), 1);
    const PromptDialogs::Box &box = screens.dialogs.boxes.first();
    QCOMPARE(box.text, versionWarningFor(shown));
    QCOMPARE(box.style, 0);
    QCOMPARE(box.width, 600);
    QCOMPARE(box.height, 200);
    QVERIFY(!box.accepted);
    QVERIFY(log.contains("firmwareVersion() " + shown));
}

// The board's minor number is one byte: versions such as these reach the check only as a
// stored version, never from a packet.
void TstZelCNCVersionCheck::versionsBeyondOneMinorByte_data()
{
    QTest::addColumn<double>("version");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("warns");
    QTest::newRow("14.5") << 14.5 << "14.5" << true;
    QTest::newRow("15.999") << 15.999 << "15.999" << true;
    // 15.100 in the board's thousandths: it runs.
    QTest::newRow("15.1 and a bit") << 15.1004 << "15.1004" << false;
}

void TstZelCNCVersionCheck::versionsBeyondOneMinorByte()
{
    QFETCH(double, version);
    QFETCH(QString, shown);
    QFETCH(bool, warns);
    InstalledPromptDialogs screens;
    RecordingCore cnc;
    cnc.boardFirmwareVersion = version;
    cnc.checkVersion();
    QCOMPARE(screens.dialogs.boxes.size(), warns ? 1 : 0);
    if (warns)
        QCOMPARE(screens.dialogs.boxes.first().text, versionWarningFor(shown));
}

void TstZelCNCVersionCheck::counterLimitsTheChecks_data()
{
    QTest::addColumn<int>("setting");
    QTest::addColumn<double>("itemValue");
    QTest::addColumn<int>("warnings");
    QTest::newRow("default: the first packet") << -1 << 0.0 << 1;
    QTest::newRow("three") << 3 << 3.0 << 3;
    QTest::newRow("rounded 2.6 is three") << 3 << 2.6 << 3;
    QTest::newRow("off") << 0 << 0.0 << 0;
    QTest::newRow("below 0 is off") << -2 << -2.0 << 0;
}

void TstZelCNCVersionCheck::counterLimitsTheChecks()
{
    QFETCH(int, setting);
    QFETCH(double, itemValue);
    QFETCH(int, warnings);
    InstalledPromptDialogs screens;
    RecordingCore cnc;
    QCOMPARE(cnc.version_check_full_duplex, 1);
    if (setting != -1) {
        KXmlItem *item = cnc.addItem(QStringLiteral("version-checking-full-duplex"), itemValue);
        cnc.readCfgValue(item, itemValue);
        QCOMPARE(cnc.version_check_full_duplex, setting);
    }
    // Five packets of a firmware that does not run, then one that runs.
    for (int i = 0; i < 5; ++i)
        hand(cnc, versionPacket(15, 200, "000QX010"));
    QCOMPARE(screens.dialogs.boxes.size(), warnings);
    for (const PromptDialogs::Box &box : screens.dialogs.boxes)
        QCOMPARE(box.text, versionWarningFor(QStringLiteral("15.2")));
    // A counter at 0 or below is left as it is.
    const int start = setting == -1 ? 1 : setting;
    QCOMPARE(cnc.version_check_full_duplex, start > 0 ? qMax(0, start - 5) : start);
}

void TstZelCNCVersionCheck::versionBelowOneIsAskedFor()
{
    InstalledPromptDialogs screens;
    RecordingCore cnc;
    // A board that has told no version yet: 0.25 and 0.999 both ask again.
    for (int minor : {250, 255}) {
        cnc.clear();
        hand(cnc, versionPacket(0, minor, "000QX010"));
        QCOMPARE(cnc.deviceCommands().size(), 1);
        const DeviceCommand asked = cnc.deviceCommands().first();
        QCOMPARE(asked.device, 2);
        QCOMPARE(asked.subAddress, 0);
        QCOMPARE(asked.command, 86);
        QCOMPARE(asked.payload, QByteArray(1, '\0'));
    }
    QVERIFY(screens.dialogs.boxes.isEmpty());
    // Asking takes nothing from the counter: the first real version is still checked.
    QCOMPARE(cnc.version_check_full_duplex, 1);
    cnc.clear();
    hand(cnc, versionPacket(14, 250, "000QX010"));
    QVERIFY(cnc.deviceCommands().isEmpty());
    QCOMPARE(screens.dialogs.boxes.size(), 1);
}

ZEL_TEST(TstZelCNCVersionCheck)
#include "tst_zelcnc_versioncheck.moc"
