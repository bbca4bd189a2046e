// The board packets through the core object: link statistics, routing by the letter, the
// version and reset packets, the recovery after a link loss, the broadcasts to the external
// units, and packets too short for what their handlers read.
#include <support/devicerig.h>
#include <support/packetrig.h>

#include <machine/zelcnc.h>
#include <motion/devdrive.h>
#include <motion/markerdevice.h>
#include <support/logcapture.h>
#include <support/messagecollector.h>
#include <support/zeltestregistry.h>

#include <QtTest>

// Feeds hand-built board packets to a RecordingCore through hand() and compares what they leave
// behind: recorded calls, G-variables, log lines, device commands and link state. A test makes its
// own core, so counts start from zero and no test relies on another. G-variables from 1001 on
// count packets by kind, which shows that a packet reached its own handler and no other. The
// broadcast test is the exception: it calls the core directly and watches the mailbox. Packets too
// short for their handler must be logged and leave the watched state as it was.
class TstZelCNCPackets : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs a slot once for each row of the slot with the same name plus "_data", so the
    // two names must stay in step.
    void sequenceGaps_data();
    void sequenceGaps();
    void linkStatistics();
    void routing_data();
    void routing();
    void unknownLetterIsLogged();
    void version_data();
    void version();
    void sameVersionAppliesNothingAgain();
    void nameWithoutLeadingZerosEmptiesTheName();
    void versionBelowOneAsksAgain();
    void resetPacket();
    void positionPacketsRecoverTheLink();
    void skippedPositionPacket();
    void broadcastWaitsForEveryEnabledUnit();
    void truncatedPacketsChangeNothing_data();
    void truncatedPacketsChangeNothing();
};

// The first packet has no predecessor and counts no gap. After that the expected number is the
// last one plus 1, modulo 256: after 255 comes 0.
void TstZelCNCPackets::sequenceGaps_data()
{
    QTest::addColumn<QVector<int>>("sequences");
    QTest::addColumn<int>("gaps");
    QTest::newRow("wraps at 256") << QVector<int>{254, 255, 0, 1} << 0;
    // 6 was expected and 7 came: one gap.
    QTest::newRow("one skipped") << QVector<int>{5, 7} << 1;
    QTest::newRow("in order") << QVector<int>{7, 8} << 0;
    // A repeat is a gap too: after 3 the next should be 4, so the second 3 counts one, and the 4
    // that follows it is in order.
    QTest::newRow("repeated") << QVector<int>{3, 3, 4} << 1;
}

void TstZelCNCPackets::sequenceGaps()
{
    QFETCH(QVector<int>, sequences);
    QFETCH(int, gaps);
    RecordingCore cnc;
    for (int s : sequences)
        hand(cnc, statusRecordFrame(s));
    QCOMPARE(cnc.sequenceGaps(), quint32(gaps));
    // A gap does not keep a packet from being counted: {5, 7} gives two packets and one gap.
    QCOMPARE(cnc.boardPacketCount(), quint32(sequences.size()));
}

void TstZelCNCPackets::linkStatistics()
{
    RecordingCore cnc;
    // Stopped first, so that the timer found active below was started by the packet and not by the
    // constructor.
    cnc.noTrafficTimer()->stop();
    cnc.linkAliveCount = -3;
    hand(cnc, statusRecordFrame());
    // One packet brings the count from -3 straight to 2, so a link already counted as down is
    // alive again at once.
    QCOMPARE(cnc.linkAliveCount, 2);
    QVERIFY(cnc.noTrafficTimer()->isActive());
    QCOMPARE(cnc.noTrafficTimer()->interval(), 3000);
    QVERIFY(!cnc.trafficLost());
    QCOMPARE(cnc.packetTick(), 1);
    // With the packet above these 99 make 100. The tick still shows 100 then, and the 101st packet
    // takes it back to 0.
    for (int i = 1; i < 100; ++i)
        hand(cnc, statusRecordFrame(i));
    QCOMPARE(cnc.packetTick(), 100);
    hand(cnc, statusRecordFrame(100));
    QCOMPARE(cnc.packetTick(), 0);
}

// A counter of 0 in a row means that none of the G-variables 1001 to 1010 may move. The lengths
// include the address and the letter: 'H' with 78 payload bytes arrives as 80.
void TstZelCNCPackets::routing_data()
{
    QTest::addColumn<QByteArray>("packet");
    QTest::addColumn<bool>("configured");
    QTest::addColumn<int>("counter");
    QTest::addColumn<QStringList>("calls");
    // Lengths: the packet bytes from the handler's pointer before the sequence byte.
    QTest::newRow("H") << frame('H', QByteArray(78, 1)) << false << 1002
                       << QStringList{"zelcncData 80"};
    QTest::newRow("E configured") << frame('E', QByteArray(6, 1)) << true << 1003
                                  << QStringList{"encoderData 8"};
    // The packet is counted in 1003 even though its data is dropped while the board is not
    // configured.
    QTest::newRow("E not configured")
        << frame('E', QByteArray(6, 1)) << false << 1003 << QStringList{};
    QTest::newRow("D") << frame('D', QByteArray(3, 1)) << false << 1004
                       << QStringList{"encoderData2 5"};
    // The second payload byte is the slave. Slave 5 goes to the height control with the command
    // 0x77 (119) and the 2 bytes from there on. The length is given explicitly because a zero byte
    // would end the literal.
    QTest::newRow("$ height control")
        << frame('$', QByteArray("\x00\x05\x00\x77\x78", 5)) << false << 1005
        << QStringList{"zelthcData 119 2"};
    QTest::newRow("$ other slave") << frame('$', QByteArray("\x00\x03", 2)) << false << 1005
                                   << QStringList{};
    // Two work offsets, then two tool offsets.
    QTest::newRow("W") << frame('W', char(2) + le32(7) + le32(-3) + le32(5) + le32(-1)) << false
                       << 1007 << QStringList{"workOffsetData 2 16 7 -3 5 -1"};
    // One offset of each kind takes 8 bytes, and the three marker bytes behind them stay in the
    // handed-over length: 8 + 3 = 11.
    QTest::newRow("W with the marker")
        << frame('W', char(1) + le32(7) + le32(5) + "U\x02\x05") << false << 1007
        << QStringList{"workOffsetData 1 11 7 5"};
    // The recorded G1011=62 shows that the sub-type (0x3e) is already in the variable when
    // messageData runs, so a handler may read it there.
    QTest::newRow("M 62 sets 1011 first")
        << frame('M', QByteArray("\x3e\x01\x02", 3)) << false << 1008
        << QStringList{"messageData 62 3 G1011=62"};
    QTest::newRow("T") << frame('T', char(9) + le32(0x01020304)) << false << 1009
                       << QStringList{"checkAlarmMessage 9 16909060"};
    // The EtherCAT handler gets the record: frame length byte first, the record's length.
    QTest::newRow("c") << frame('c', QByteArray(2, 3)) << false << 0
                       << QStringList{"catDataMessage 99 14"};
}

void TstZelCNCPackets::routing()
{
    QFETCH(QByteArray, packet);
    QFETCH(bool, configured);
    QFETCH(int, counter);
    QFETCH(QStringList, calls);
    RecordingCore cnc;
    cnc.setNotConfigured(!configured);
    // Calls recorded during the setup are dropped; the list compared below must come from this
    // packet alone.
    cnc.clear();
    LogCapture log;
    hand(cnc, packet);
    QCOMPARE(cnc.calls(), calls);
    // Checks the packet's own counter at 1 and the others at 0. The loop ends at 1010 because the
    // 'M' row writes its sub-type to 1011.
    for (int n = 1001; n <= 1010; ++n)
        QCOMPARE(cnc.getFVariable(n), n == counter ? 1.0 : 0.0);
    QCOMPARE(cnc.boardPacketCount(), 1u);
    // Byte 0 is the address and byte 1 the letter. An unknown slave makes no call, so its log line
    // is the one sign that it was noticed.
    if (packet.at(1) == '$' && calls.isEmpty())
        QVERIFY(log.contains("zelcncSlaveData(): Unknown slave number: 3"));
}

// An unknown letter still counts as a board packet, unlike one that is too short, but it moves no
// counter by kind, 1011 included.
void TstZelCNCPackets::unknownLetterIsLogged()
{
    RecordingCore cnc;
    cnc.clear();
    LogCapture log;
    hand(cnc, frame('Q', QByteArray(2, 9), 4));
    // The frame length 9, the address 130, 'Q' (81), then the payload and the sequence.
    QVERIFY(log.contains("Q :unknownData 9 130 81 9 9 4 0 0"));
    QVERIFY(cnc.calls().isEmpty());
    for (int n = 1001; n <= 1011; ++n)
        QCOMPARE(cnc.getFVariable(n), 0.0);
    QCOMPARE(cnc.boardPacketCount(), 1u);
}

// The type follows from the characters behind "000QX", and not from the three digits alone:
// 006R04A gives 2048, 006RRB1 gives 2064. Characters after the matching part do not matter, and a
// name that matches nothing gets 6666.
void TstZelCNCPackets::version_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<int>("type");
    QTest::newRow("R04A") << QByteArray("000QX006R04A") << 2048;
    QTest::newRow("006000 and more") << QByteArray("000QX0060001") << 1536;
    QTest::newRow("007R000") << QByteArray("000QX007R000") << 1792;
    QTest::newRow("RRB1") << QByteArray("000QX006RRB1") << 2064;
    QTest::newRow("007R04") << QByteArray("000QX007R041") << 2304;
    QTest::newRow("010, short name") << QByteArray("000QX010") << 4096;
    QTest::newRow("012") << QByteArray("000QX012AB") << 4608;
    QTest::newRow("no prefix of the table") << QByteArray("000QXZZ") << 6666;
}

void TstZelCNCPackets::version()
{
    QFETCH(QByteArray, name);
    QFETCH(int, type);
    RecordingCore cnc;
    // Set before the packet because a new version makes the core apply both overspeed values; the
    // calls checked below must carry 1.5 and 2, in this order.
    cnc.setVariable(7072, 1.5);
    cnc.setVariable(7079, 2);
    LogCapture log;
    hand(cnc, versionPacket(15, 18, name));
    // Major 15 and minor 18 combine as 15 + 18/1000.
    QCOMPARE(cnc.firmwareVersion(), 15.018);
    QCOMPARE(cnc.getFVariable(1010), 1.0);
    QCOMPARE(cnc.getFVariable(9880), double(type));
    QCOMPARE(cnc.boardName(), QString::fromLatin1(name));
    QCOMPARE(cnc.calls(), (QStringList{"setMotionOverspeed 1.5", "setMotionOverspeedG0 2"}));
    QVERIFY(log.contains(QStringLiteral("DBG_VERSION:: BoardName:: \"%1\" %2")
                             .arg(QString::fromLatin1(name))
                             .arg(type)));
}

void TstZelCNCPackets::sameVersionAppliesNothingAgain()
{
    RecordingCore cnc;
    hand(cnc, versionPacket(17, 5, "000QX010"));
    QCOMPARE(cnc.getFVariable(9880), 4096.0);
    // A marker value: applying the version again would put 4096 back, so the 5 found afterwards
    // proves that nothing was written. The packet is still counted in 1010.
    cnc.setVariable(9880, 5);
    cnc.clear();
    hand(cnc, versionPacket(17, 5, "000QX010"));
    QVERIFY(cnc.calls().isEmpty());
    QCOMPARE(cnc.getFVariable(9880), 5.0);
    QCOMPARE(cnc.getFVariable(1010), 2.0);
}

// A name that does not begin with "000" clears the kept name but leaves the board type alone, here
// 4608 from the packet before.
void TstZelCNCPackets::nameWithoutLeadingZerosEmptiesTheName()
{
    RecordingCore cnc;
    hand(cnc, versionPacket(17, 5, "000QX012"));
    hand(cnc, versionPacket(17, 5, "00XQX010"));
    QCOMPARE(cnc.boardName(), QString());
    QCOMPARE(cnc.getFVariable(9880), 4608.0);
    // The kept name is gone: the same name as before applies again.
    cnc.clear();
    hand(cnc, versionPacket(17, 5, "000QX012"));
    // The two overspeed calls, made again although version and name equal those of the first
    // packet.
    QCOMPARE(cnc.calls().size(), 2);
    QCOMPARE(cnc.boardName(), QString("000QX012"));
}

void TstZelCNCPackets::versionBelowOneAsksAgain()
{
    MessageCollector messages;
    RecordingCore cnc;
    // 0 + 250/1000 = 0.25. Below 1 the core sends one device command, 86 with a single zero byte,
    // and shows the operator nothing.
    hand(cnc, versionPacket(0, 250, "000QX010"));
    QCOMPARE(cnc.firmwareVersion(), 0.25);
    QCOMPARE(cnc.deviceCommands().size(), 1);
    QCOMPARE(cnc.deviceCommands().at(0).command, 86);
    QCOMPARE(cnc.deviceCommands().at(0).payload, QByteArray(1, 0));
    QVERIFY(messages.texts().isEmpty());
    // A firmware this program does not run with is warned of in a box, not on the message
    // list (tst_zelcnc_versioncheck.cpp), and asks nothing.
    cnc.clear();
    for (int i = 0; i < 5; ++i)
        hand(cnc, versionPacket(15, 200, "000QX010"));
    QVERIFY(cnc.deviceCommands().isEmpty());
    QVERIFY(messages.texts().isEmpty());
}

void TstZelCNCPackets::resetPacket()
{
    RecordingCore cnc;
    LogCapture log;
    // The third byte is the minor and the fourth the major version: 7 and 0x11 (17) give 17.007.
    // The log prints all five in the order received.
    hand(cnc, frame('Y', QByteArray("\x01\x02\x07\x11\x05", 5)));
    QCOMPARE(cnc.firmwareVersion(), 17.007);
    QCOMPARE(cnc.getFVariable(1011), 1.0);
    QVERIFY(log.contains("ZELCNC:RESET 1 2 7 17 5"));
}

void TstZelCNCPackets::positionPacketsRecoverTheLink()
{
    RecordingCore cnc;
    cnc.setNotConfigured(true);
    // Each position packet takes one off this count while the board is not configured. The first
    // 29 change nothing visible; the 30th ends the state and sets G-variable 7390.
    cnc.recoveryCount = 30;
    for (int i = 0; i < 29; ++i)
        hand(cnc, statusPacket(2, i));
    QVERIFY(cnc.notConfigured());
    QCOMPARE(cnc.getFVariable(7390), 0.0);
    hand(cnc, statusPacket(2, 29));
    QVERIFY(!cnc.notConfigured());
    QCOMPARE(cnc.getFVariable(7390), 1.0);
    QCOMPARE(cnc.getFVariable(1001), 30.0);
    QCOMPARE(cnc.calls().count("checkJogBorder"), 30);
    // A running configuration push holds the count.
    cnc.setNotConfigured(true);
    cnc.recoveryCount = 1;
    cnc.setVariable(7390, 0);
    // With one packet left to go, a running stage timer must keep the count at 1, or the link
    // would pass as recovered in the middle of a push.
    cnc.configureStageTimer()->start(1000);
    hand(cnc, statusPacket(2, 30));
    QCOMPARE(cnc.recoveryCount, 1);
    QVERIFY(cnc.notConfigured());
    cnc.configureStageTimer()->stop();
}

// The flag is used up by one packet: the device code stays as it was, but the jog border check
// still runs. The next packet sets the code to 3 again.
void TstZelCNCPackets::skippedPositionPacket()
{
    RecordingCore cnc;
    const int before = cnc.devDrive()->code();
    cnc.skipNextPosition = true;
    hand(cnc, statusPacket(3));
    QVERIFY(!cnc.skipNextPosition);
    QCOMPARE(cnc.devDrive()->code(), before);
    QCOMPARE(cnc.calls(), QStringList{"checkJogBorder"});
    hand(cnc, statusPacket(3, 1));
    QCOMPARE(cnc.devDrive()->code(), 3);
}

void TstZelCNCPackets::broadcastWaitsForEveryEnabledUnit()
{
    RecordingCore cnc;
    cnc.addItem("cnc-multidev-count", 3.0);
    for (int n = 1; n <= 3; ++n) {
        KXmlItem *item = cnc.addItem(QString::asprintf("cnc-multidev-device-%d", n), QString());
        item->setAttribute("ip-address", "127.0.0.1");
        item->setAttribute("romfs", "head.rom");
        item->setAttribute("enabled", "no");
    }
    cnc.initMultidev();
    QCOMPARE(cnc.multidevCount(), 3);
    // G-variable 7100 + n lets unit n take part, counted from 1, while multidev() and
    // broadcastReady() count from 0. Units 1 and 3 are in, so index 1 keeps -1.
    cnc.setVariable(7101, 1);
    cnc.setVariable(7103, 1);
    cnc.clear();
    cnc.handleBroadcastEvent(7, 3);
    QCOMPARE(cnc.multidev(0)->runningBroadcast, 7);
    QCOMPARE(cnc.multidev(1)->runningBroadcast, -1);
    QCOMPARE(cnc.multidev(2)->runningBroadcast, 7);
    cnc.broadcastReady(0);
    // A report from the unit that takes no part must not complete the broadcast; index 2 is still
    // awaited.
    cnc.broadcastReady(1);
    QVERIFY(cnc.mailbox().isEmpty());
    // Sent as the unit's own signal and not as a direct call, which also checks that the core is
    // connected to it.
    emit cnc.multidev(2)->broadcastReady(2);
    QCOMPARE(cnc.mailbox(), (QList<QVector<quint16>>{{515, 0, 0}}));
    // A late report completes nothing more.
    cnc.broadcastReady(2);
    QCOMPARE(cnc.mailbox().size(), 1);
    // Without a unit that takes part no reply is written.
    cnc.setVariable(7101, 0);
    cnc.setVariable(7103, 0);
    cnc.handleBroadcastEvent(8, 1);
    cnc.broadcastReady(0);
    QCOMPARE(cnc.mailbox().size(), 1);
}

void TstZelCNCPackets::truncatedPacketsChangeNothing_data()
{
    QTest::addColumn<QByteArray>("packet");
    // The second byte, where the letter belongs, is zero.
    QTest::newRow("no letter") << QByteArray(1, char(0x82)) + QByteArray(5, 0);
    QTest::newRow("'6' without its state") << frame('6', QByteArray(5, 0));
    QTest::newRow("'9' without its time stamp")
        << frame('9', QByteArray(2, 0) + le32(0) + le32(0) + char(2) + char(1) + char(0));
    QTest::newRow("'C' without its numbers") << frame('C', QByteArray(2, 0));
    QTest::newRow("'$' without its slave") << frame('$', QByteArray(1, 0));
    QTest::newRow("'$' height control without data") << frame('$', QByteArray("\x00\x05\x00", 3));
    QTest::newRow("'W' without its count") << frame('W', {});
    // A count of 3 needs three work and three tool offsets, 24 bytes; the packet brings 8.
    QTest::newRow("'W' count past the packet") << frame('W', char(3) + le32(1) + le32(2));
    QTest::newRow("'M' without its sub-type") << frame('M', {});
    QTest::newRow("'T' value cut") << frame('T', QByteArray("\x09\x01\x02\x03", 4));
    // The version bytes are complete (18 and 15), yet the firmware version must not change either:
    // a packet is taken whole or not at all.
    QTest::newRow("'v' name cut") << frame('v', QByteArray("\x00\x00\x12\x0f", 4) + "000QX006");
    QTest::newRow("'v' without version") << frame('v', QByteArray(2, 0));
    QTest::newRow("'Y' cut") << frame('Y', QByteArray("\x01\x02\x07\x11", 4));
    // 77 bytes where the routing test's accepted 'H' packet has 78.
    QTest::newRow("'H' one byte short of its record") << frame('H', QByteArray(77, 1));
}

void TstZelCNCPackets::truncatedPacketsChangeNothing()
{
    QFETCH(QByteArray, packet);
    RecordingCore cnc;
    cnc.setNotConfigured(true);
    // At 1, a single position packet that got through would end the not-configured state, so even
    // one wrongly accepted packet shows. The stopped timer and the zero alive count below serve
    // the same end.
    cnc.recoveryCount = 1;
    cnc.noTrafficTimer()->stop();
    cnc.linkAliveCount = 0;
    const int code = cnc.devDrive()->code();
    const double type = cnc.getFVariable(9880);
    const double firmware = cnc.firmwareVersion();
    cnc.clear();
    LogCapture log;
    hand(cnc, packet);
    QVERIFY(log.contains("ZelCNC::unknownData: packet of"));
    // The length check has to come before the link statistics: a short packet neither counts nor
    // keeps the link alive.
    QCOMPARE(cnc.boardPacketCount(), 0u);
    QCOMPARE(cnc.sequenceGaps(), 0u);
    QCOMPARE(cnc.packetTick(), 0);
    QCOMPARE(cnc.linkAliveCount, 0);
    QVERIFY(!cnc.noTrafficTimer()->isActive());
    for (int n = 1001; n <= 1011; ++n)
        QCOMPARE(cnc.getFVariable(n), 0.0);
    QCOMPARE(cnc.getFVariable(9880), type);
    QCOMPARE(cnc.firmwareVersion(), firmware);
    QCOMPARE(cnc.recoveryCount, 1);
    QCOMPARE(cnc.devDrive()->code(), code);
    QVERIFY(cnc.calls().isEmpty());
    QVERIFY(cnc.records().isEmpty());
}

// The moc include below is needed because a class with Q_OBJECT is declared in this .cpp and not
// in a header.
ZEL_TEST(TstZelCNCPackets)
#include "tst_zelcnc_packets.moc"
