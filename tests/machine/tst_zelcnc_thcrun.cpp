// The torch height control at work: the arc voltage references and their adjustment, the
// operator's steps, the board's and the units' jog, the jump, and the board's data records and
// scope frames.
#include "recordingdisplay.h"
#include "thcrig.h"

#include <core/kxmlitem.h>
#include <support/logcapture.h>
#include <support/zeltestregistry.h>

#include <QtTest>
#include <memory>
#include <vector>

namespace
{

// The board's data record: one byte, then the fourteen words.
QByteArray thcRecord(const QMap<int, quint16> &words, int bytes = 29)
{
    // Word k takes bytes 1 + 2k and 2 + 2k, low byte first: word 4 = 1500 = 0x05DC puts 0xDC in
    // byte 9 and 0x05 in byte 10. Keys run from 0 to 13, as word 13 ends at byte 28, the last one.
    // Words not given stay 0.
    QByteArray record(29, '\0');
    for (auto it = words.begin(); it != words.end(); ++it) {
        record[1 + 2 * it.key()] = char(it.value() & 0xFF);
        record[2 + 2 * it.key()] = char(it.value() >> 8);
    }
    // Cutting comes after filling, so a short record carries the same leading bytes as a whole
    // one.
    return record.left(bytes);
}

// The board variables written, without the writes to the main board's mailbox.
VarValues thcBoard(const ThcConfigCore &cnc)
{
    return cnc.variables(5);
}

} // namespace

class TstZelCNCThcRun : public QObject
{
    Q_OBJECT

private slots:
    void referenceOfChannel0();
    void referenceOnTheControllerAxis();
    void referenceStoredOnly_data();
    void referenceStoredOnly();
    void sampledReferenceTaken();
    void adjustment();
    void referenceSteps();
    void boardJog_data();
    void boardJog();
    void jogAtTheJogSpeed();
    void unitsJog_data();
    void unitsJog();
    void dataRecord();
    void dataRecordAfterReset();
    void shortDataRecord_data();
    void shortDataRecord();
    void scopeFrame();
    void shortScopeFrame();
    void arcLowSpeed_data();
    void arcLowSpeed();
};

void TstZelCNCThcRun::referenceOfChannel0()
{
    ThcConfigCore cnc;
    // An entry for slave 2, variable 163, with value 0. The reference differs from that value, so
    // a write of 163 becomes due.
    cnc.cncVariables.append({2, 163, 0});
    cnc.updateArcVoltageRef(120, true, 0);
    // 120 / 0.0732 = 1639.3.
    QCOMPARE(cnc.thc_current_ref, 120.0);
    QCOMPARE(thcBoard(cnc), (VarValues{{7, 1639}}));
    QCOMPARE(cnc.getFVariable(7013), 1639.0);
    QCOMPARE(cnc.extended(), (VarValues{{4259, 1639}}));
    // Variable 163 goes out with the reference timer.
    QVERIFY(cnc.arcVoltageRefTimer()->isActive());
    // Before the timer's turn the value must not have gone out yet. The direct call that follows
    // makes the write without waiting for the timer.
    QVERIFY(!cnc.variables(2).contains(qMakePair(163, 1639)));
    cnc.updateHcontrolVref();
    QCOMPARE(cnc.variables(2), (VarValues{{163, 1639}}));
    // The same reference again sends 163 no more.
    cnc.clear();
    // The board variable 7 is written again even for an unchanged reference; just the write of 163
    // is left out.
    cnc.updateArcVoltageRef(120, true, 0);
    QVERIFY(!cnc.arcVoltageRefTimer()->isActive());
    QCOMPARE(cnc.variables(2), VarValues());
    QCOMPARE(thcBoard(cnc), (VarValues{{7, 1639}}));
}

void TstZelCNCThcRun::referenceOnTheControllerAxis()
{
    ThcConfigCore cnc;
    // With this flag the extended write goes to 8040 instead of the 4259 seen without it, and it
    // includes the adjustment from G-variable 7012.
    cnc.thc_axis_plus0 = 1;
    cnc.setVariable(7012, 4);
    cnc.updateArcVoltageRef(120, true, 0);
    // The board takes the adjustment, 7013 not: 1639.3 + 4.
    QCOMPARE(thcBoard(cnc), (VarValues{{7, 1643}}));
    QCOMPARE(cnc.getFVariable(7013), 1639.0);
    QCOMPARE(cnc.extended(), (VarValues{{8040, 1643}}));

    // Channel 3: 7019 and extended 4307, nothing to the board.
    cnc.clear();
    // 73.2 / 0.0732 = 1000, which 7019 gets as it is, while the extended variable gets 1000 + 4.
    // Channel n is kept at index n - 1 of thc_channel_refs; channel 0 has its own member,
    // thc_current_ref.
    cnc.updateArcVoltageRef(73.2, true, 3);
    QCOMPARE(cnc.thc_channel_refs[2], 73.2);
    QCOMPARE(cnc.getFVariable(7019), 1000.0);
    QCOMPARE(cnc.extended(), (VarValues{{4307, 1004}}));
    QCOMPARE(thcBoard(cnc), VarValues());
}

// A clear send flag still stores the reference in volts. Sampling goes further and drops it,
// whatever the flag says, so the stored value stays at its initial 0.
void TstZelCNCThcRun::referenceStoredOnly_data()
{
    QTest::addColumn<bool>("send");
    QTest::addColumn<bool>("sampling");
    QTest::addColumn<double>("kept");
    QTest::newRow("send flag clear") << false << false << 95.0;
    QTest::newRow("while sampling") << true << true << 0.0;
    QTest::newRow("sampling, flag clear") << false << true << 0.0;
}

void TstZelCNCThcRun::referenceStoredOnly()
{
    QFETCH(bool, send);
    QFETCH(bool, sampling);
    QFETCH(double, kept);
    ThcConfigCore cnc;
    cnc.arcVoltageUpdating = sampling;
    cnc.updateArcVoltageRef(95, send, 2);
    QCOMPARE(cnc.thc_channel_refs[1], kept);
    // The G-variable that belongs to channel 2 is left alone too, even where the reference itself
    // was stored.
    QCOMPARE(cnc.getFVariable(7017), 0.0);
    QVERIFY(cnc.writes().isEmpty());
    cnc.updateArcVoltageRef(120, send, 0);
    QCOMPARE(cnc.thc_current_ref, sampling ? 0.0 : 120.0);
    QVERIFY(cnc.writes().isEmpty());
}

void TstZelCNCThcRun::sampledReferenceTaken()
{
    // The controller's report of the sampled reference (G-variable 8040, in board units): the
    // height control keeps it in volts and sends nothing back to the board.
    ThcConfigCore cnc;
    // The factor from board units to volts, chosen for a round result: 240 x 0.5 = 120.
    cnc.thc_arc_voltage_kv = 0.5;
    cnc.setGVariable(7012, 0);
    cnc.clear();
    // The braces zero the whole record, so fields not set below have a defined value.
    zelcnc_hw_t record{};
    record.msg_code = 153;
    const quint32 n = 8040;
    const qint32 v = 240;
    // The parameters hold the variable number in the first four bytes and its signed value in the
    // next four. Copying the bytes avoids a cast that would depend on the buffer's alignment.
    std::memcpy(record.msg_param, &n, 4);
    std::memcpy(record.msg_param + 4, &v, 4);
    cnc.dispatchMessage(&record);
    QCOMPARE(cnc.thc_current_ref, 120.0);
    QCOMPARE(thcBoard(cnc), VarValues());
}

void TstZelCNCThcRun::adjustment()
{
    ThcConfigCore cnc;
    // With thc_control[0] set, the given adjustment is added to the reference from G-variable
    // 7011. With 0, further down, the value of the entry for 163 is the base.
    cnc.thc_control[0] = 1;
    cnc.setVariable(7011, 120);
    cnc.updateArcVoltageAdj(5);
    // 1639.3 + 5.
    QCOMPARE(cnc.thc_current_ref, 120.0);
    QCOMPARE(thcBoard(cnc), (VarValues{{7, 1644}}));
    QCOMPARE(cnc.extended(), VarValues());

    // Controller input: without an entry for 163 nothing is written.
    cnc.clear();
    cnc.thc_control[0] = 0;
    cnc.updateArcVoltageAdj(5);
    QVERIFY(cnc.writes().isEmpty());
    // With one, its value and the stored adjustment (not the one given).
    cnc.cncVariables.append({2, 163, 1639});
    // 3 is stored while 5 is passed, so the result tells which one was used: 1639 + 3 = 1642, not
    // 1644.
    cnc.setVariable(7012, 3);
    cnc.thc_axis_plus0 = 1;
    cnc.updateArcVoltageAdj(5);
    QCOMPARE(cnc.variables(2), (VarValues{{163, 1642}}));
    QCOMPARE(thcBoard(cnc), (VarValues{{7, 1642}}));
    QCOMPARE(cnc.extended(), (VarValues{{8040, 1642}}));
}

void TstZelCNCThcRun::referenceSteps()
{
    ThcConfigCore cnc;
    KXmlItem *item = cnc.addItem("thc-arc-voltage-ref", 120.0);
    // The step goes through the configured item, so the item's value and the reference in force
    // move together, here by 1.
    cnc.thcArcVoltageInc();
    QCOMPARE(item->Value, 121.0);
    QCOMPARE(cnc.thc_current_ref, 121.0);
    // 121 / 0.0732 = 1653.0: the board's last word.
    QCOMPARE(thcBoard(cnc).last(), qMakePair(7, 1653));
    cnc.clear();
    // Two steps down from 121 give 119, and 119 / 0.0732 = 1625.7, rounded to 1626. The last write
    // is compared because each step writes the variable anew.
    cnc.thcArcVoltageDec();
    cnc.thcArcVoltageDec();
    QCOMPARE(item->Value, 119.0);
    QCOMPARE(thcBoard(cnc).last(), qMakePair(7, 1626));
}

// Variable 5 takes the size of the speed and variable 6 the direction, in that order.
void TstZelCNCThcRun::boardJog_data()
{
    QTest::addColumn<int>("speed");
    QTest::addColumn<VarValues>("board");
    // 50 x 4095 / 100 = 2047 (integer division).
    QTest::newRow("50") << 50 << VarValues{{5, 2047}, {6, 1}};
    QTest::newRow("-50") << -50 << VarValues{{5, 2047}, {6, -1}};
    // A stop writes direction 0 and leaves the speed variable as it was.
    QTest::newRow("0") << 0 << VarValues{{6, 0}};
    QTest::newRow("100") << 100 << VarValues{{5, 4095}, {6, 1}};
    // The speed is limited to 100 % in both directions; -1000 keeps its sign and gets the full
    // 4095.
    QTest::newRow("150") << 150 << VarValues{{5, 4095}, {6, 1}};
    QTest::newRow("-1000") << -1000 << VarValues{{5, 4095}, {6, -1}};
}

void TstZelCNCThcRun::boardJog()
{
    QFETCH(int, speed);
    QFETCH(VarValues, board);
    ThcConfigCore cnc;
    cnc.thcJog(speed);
    QCOMPARE(thcBoard(cnc), board);
    // This jog goes to the board alone and puts nothing in the unit's mailbox.
    QCOMPARE(cnc.unitMailbox(1), QList<qint64>());
}

void TstZelCNCThcRun::jogAtTheJogSpeed()
{
    ThcConfigCore cnc;
    // The stored speed is scaled with rounding, so 50 % gives 2048 here, while thcJog(50) with its
    // integer division gives 2047.
    cnc.thc_jog_speed = 50;
    cnc.thcJogPos();
    // round(2047.5).
    QCOMPARE(thcBoard(cnc), (VarValues{{5, 2048}, {6, 1}}));
    cnc.clear();
    cnc.thcJogNeg();
    QCOMPARE(thcBoard(cnc), (VarValues{{5, 2048}, {6, -1}}));
    cnc.clear();
    cnc.thcJogStop();
    QCOMPARE(thcBoard(cnc), (VarValues{{6, 0}}));
    cnc.clear();
    cnc.thcDoJump();
    QCOMPARE(thcBoard(cnc), (VarValues{{29, 1}}));

    KXmlItem *item = cnc.addItem("thc-jog-speed", 50.0);
    // Sets the step to 10 before updateRange(), so that one increment leads from 50 to 60.
    item->setAttribute("step", "10");
    item->updateRange();
    cnc.clear();
    // Changing the jog speed writes variable 5 without a direction, so it does not start a
    // movement by itself.
    cnc.thcJogSpeedInc();
    QCOMPARE(item->Value, 60.0);
    QCOMPARE(cnc.thc_jog_speed, 60.0);
    // 4095 x 0.6 = 2457.
    QCOMPARE(thcBoard(cnc), (VarValues{{5, 2457}}));
    cnc.clear();
    cnc.thcJogSpeedDec();
    // Two steps down from 60 give 40, and 4095 x 0.4 = 1638.
    cnc.thcJogSpeedDec();
    QCOMPARE(thcBoard(cnc).last(), qMakePair(5, 1638));
}

// The unit column lists the mailbox as pairs, 96 followed by a packed word; the board column lists
// what slave 5 gets for the same slot.
void TstZelCNCThcRun::unitsJog_data()
{
    QTest::addColumn<QString>("slot");
    QTest::addColumn<bool>("configured");
    QTest::addColumn<QList<qint64>>("unit");
    QTest::addColumn<VarValues>("board");
    // The two sides stop differently: the unit gets direction 0, the board gets speed 0 and keeps
    // a direction of 1.
    QTest::newRow("stop") << "devThcJogStop" << true << QList<qint64>{96, unitWord(0, 6)}
                          << VarValues{{5, 0}, {6, 1}};
    QTest::newRow("down") << "devThcJogNeg" << true
                          << QList<qint64>{96, unitWord(4095, 5), 96, unitWord(-1, 6)}
                          << VarValues{{5, 4095}, {6, -1}};
    QTest::newRow("up") << "devThcJogPos" << true
                        << QList<qint64>{96, unitWord(4095, 5), 96, unitWord(1, 6)}
                        << VarValues{{5, 4095}, {6, 1}};
    // A unit not configured since its restart gets the speed, but direction 0.
    QTest::newRow("up, not configured")
        << "devThcJogPos" << false << QList<qint64>{96, unitWord(4095, 5), 96, unitWord(0, 6)}
        << VarValues{{5, 4095}, {6, 1}};
}

void TstZelCNCThcRun::unitsJog()
{
    QFETCH(QString, slot);
    QFETCH(bool, configured);
    QFETCH(QList<qint64>, unit);
    QFETCH(VarValues, board);
    ThcConfigCore cnc;
    cnc.multidev(1)->notConfigured = !configured;
    // The slot is called by its name from the table. An unknown name makes invokeMethod return
    // false, which fails the row, and as the core lives in this thread the call has finished
    // before the checks below.
    QVERIFY(QMetaObject::invokeMethod(&cnc, slot.toLatin1().constData()));
    QCOMPARE(cnc.unitMailbox(1), unit);
    // Unit 0 must get nothing: the jog is meant for unit 1 here.
    QCOMPARE(cnc.unitMailbox(0), QList<qint64>());
    QCOMPARE(thcBoard(cnc), board);
    // Fixes the packing the table relies on, with the variable number in the low byte: -1 x 256 +
    // 6 = -250.
    QCOMPARE(unitWord(-1, 6), qint64(-250));
}

void TstZelCNCThcRun::dataRecord()
{
    ThcConfigCore cnc;
    KXmlItem *voltage = cnc.addItem("display-arc-voltage", 0.0);
    KXmlItem *reference = cnc.addItem("display-arc-voltage-ref", 0.0);
    // A status item shows its bit (1) of the status word, a process item the word.
    cnc.setNotConfigured(false);
    KXmlItem status;
    RecordingDisplay statusDisplay{&status};
    status.plcType = KXmlItem::plc_thc_status;
    // For a status item the number selects the bit: 0x0002 has bit 1 set, so the display gets 1.
    status.Number = 1;
    status.Display = &statusDisplay;
    KXmlItem process;
    RecordingDisplay processDisplay{&process};
    process.plcType = KXmlItem::plc_thc_proc;
    process.Display = &processDisplay;
    // This item has no display. It is in the list to show that the handler passes over such an
    // item.
    KXmlItem hidden;
    hidden.plcType = KXmlItem::plc_thc_status;
    cnc.itemList << &status << &process << &hidden;
    cnc.setVariable(5635, 41);
    // Word 3 is the reference, word 4 the arc voltage, word 11 the process value and word 12 the
    // status word.
    const QByteArray record = thcRecord({{3, 1639}, {4, 1500}, {11, 7}, {12, 0x0002}, {13, 9}});
    // The qualified name calls the base class implementation directly, without virtual dispatch,
    // so an override could not take its place.
    cnc.ZelCNC::zelthcData(reinterpret_cast<const unsigned char *>(record.constData()),
                           record.size());
    // The items are locals declared after the core and are destroyed before it, so the list must
    // not keep their addresses.
    cnc.itemList.clear();
    QCOMPARE(cnc.getFVariable(7010), 1500.0);
    // 1500 x 0.0732 and 1639 x 0.0732.
    QCOMPARE(voltage->Value, 109.8);
    QCOMPARE(qRound(reference->Value * 100), 11997);
    QCOMPARE(statusDisplay.values, QList<double>{1.0});
    QCOMPARE(processDisplay.values, QList<double>{7.0});
    // The handler counts each accepted record in G-variable 5635, here from 41 to 42.
    QCOMPARE(cnc.getFVariable(5635), 42.0);
    QCOMPARE(cnc.thc_data[13], quint16(9));
    QCOMPARE(cnc.thc_status_word, quint16(2));
    QVERIFY(cnc.writes().isEmpty());
}

void TstZelCNCThcRun::dataRecordAfterReset()
{
    ThcConfigCore cnc;
    static_cast<KItemRegistryHost &>(cnc).setThcEnabled(1);
    cnc.thc_control[0] = 1;
    cnc.clear();
    LogCapture log;
    // 0x0019 sets bits 0, 3 and 4 of the status word; the other words are zero.
    const QByteArray record = thcRecord({{12, 0x0019}});
    cnc.ZelCNC::zelthcData(reinterpret_cast<const unsigned char *>(record.constData()),
                           record.size());
    QVERIFY(log.lines().contains("THC: was reset: not configured!"));
    // The configuration runs, without variables 2 to 4.
    QList<VariableWrite> blocks;
    for (const VariableWrite &w : cnc.writes()) {
        // Picks the configuration block by its wide mask. Writes of single variables up to 9 have
        // a mask of at most 1 << 9 and are left out.
        if (w.slave == 5 && w.mask > (1u << 9))
            blocks << w;
    }
    QCOMPARE(blocks.size(), 1);
    // The low byte 0xE3 is 1110 0011: bits 0, 1, 5, 6 and 7 are set, while 2, 3 and 4 are clear.
    QCOMPARE(blocks[0].mask, quint32(0x1FCF02E3));
}

void TstZelCNCThcRun::shortDataRecord_data()
{
    QTest::addColumn<int>("bytes");
    QTest::newRow("empty") << 0;
    QTest::newRow("the byte alone") << 1;
    // 27 bytes still hold the whole status word in bytes 25 and 26; word 13 is what is missing. In
    // the next row half of word 13 is there.
    QTest::newRow("one word short") << 27;
    QTest::newRow("one byte short") << 28;
}

void TstZelCNCThcRun::shortDataRecord()
{
    QFETCH(int, bytes);
    ThcConfigCore cnc;
    cnc.setVariable(5635, 41);
    LogCapture log;
    const QByteArray record = thcRecord({{4, 1500}, {12, 0x0001}}, bytes);
    cnc.ZelCNC::zelthcData(reinterpret_cast<const unsigned char *>(record.constData()),
                           record.size());
    // Neither the counter nor the voltage may move, although the longer rows contain word 4 in
    // full. So the length has to be checked before anything is taken from the record.
    QCOMPARE(cnc.getFVariable(5635), 41.0);
    QCOMPARE(cnc.getFVariable(7010), 0.0);
    QCOMPARE(cnc.thc_data[4], quint16(0));
    QVERIFY(cnc.writes().isEmpty());
    QVERIFY2(log.lines().contains(
                 QStringLiteral("ZelCNC::zelthcData: record of %1 bytes, dropped").arg(bytes)),
             qPrintable(log.lines().join('|')));
}

void TstZelCNCThcRun::scopeFrame()
{
    ThcConfigCore cnc;
    LogCapture log;
    // Sample 0 is 0xC234 with the marker and bit 6 set: 0x0234 = 564; then 1 to 7.
    QByteArray frame = QByteArray::fromHex("34c2"
                                           "0100"
                                           "0200"
                                           "0300"
                                           "0400"
                                           "0500"
                                           "0600"
                                           "ffff");
    cnc.addTHCScopeData(reinterpret_cast<const unsigned char *>(frame.constData()), frame.size());
    QStringList lines;
    // Other messages may be logged as well, so just the sample lines are compared, with their
    // order and exact spacing.
    for (const QString &line : log.lines()) {
        if (line.contains("THC: "))
            lines << line;
    }
    // The flag bits are removed from sample 0 alone: sample 7 is 0xFFFF and appears as 65535.
    QCOMPARE(lines, (QStringList{"0 THC:  564 true", "1 THC:  1 true", "2 THC:  2 true",
                                 "3 THC:  3 true", "4 THC:  4 true", "5 THC:  5 true",
                                 "6 THC:  6 true", "7 THC:  65535 true"}));
    QVERIFY(cnc.writes().isEmpty());
}

void TstZelCNCThcRun::shortScopeFrame()
{
    ThcConfigCore cnc;
    LogCapture log;
    // A whole frame has eight words, so 16 bytes; with 15 the last word would be half missing.
    const QByteArray frame(15, '\x01');
    cnc.addTHCScopeData(reinterpret_cast<const unsigned char *>(frame.constData()), frame.size());
    // The message about the dropped frame does not match this filter, because its "THC" is
    // followed by "ScopeData" and not by a colon.
    QCOMPARE(log.lines().filter("THC: ").size(), 0);
    QVERIFY(log.lines().contains("ZelCNC::addTHCScopeData: frame of 15 bytes, dropped"));
}

// The result is the lower of two limits: G-variable 7606, given per minute, and the percentage in
// 7609 of the speed passed in. A limit of 0 counts as not set.
void TstZelCNCThcRun::arcLowSpeed_data()
{
    QTest::addColumn<double>("reduced");
    QTest::addColumn<double>("percent");
    QTest::addColumn<double>("speed");
    QTest::addColumn<double>("result");
    QTest::addColumn<double>("percentAfter");
    // 3000 / 60 = 50 per second; 50 % of the speed.
    QTest::newRow("half below the reduced") << 3000.0 << 50.0 << 60.0 << 30.0 << 50.0;
    // 50 % of 120 is 60, so the reduced speed of 50 per second is the lower one and wins.
    QTest::newRow("the reduced below half") << 3000.0 << 50.0 << 120.0 << 50.0 << 50.0;
    QTest::newRow("no reduced speed") << 0.0 << 50.0 << 120.0 << 60.0 << 50.0;
    // With neither limit set the speed passes unchanged, and 7609 is set to 100 to match.
    QTest::newRow("nothing set") << 0.0 << 0.0 << 120.0 << 120.0 << 100.0;
    // The reduced speed alone gives the limit, and the percentage is left at 0.
    QTest::newRow("no percentage") << 3000.0 << 0.0 << 120.0 << 50.0 << 0.0;
}

void TstZelCNCThcRun::arcLowSpeed()
{
    QFETCH(double, reduced);
    QFETCH(double, percent);
    QFETCH(double, speed);
    QFETCH(double, result);
    QFETCH(double, percentAfter);
    ThcConfigCore cnc;
    cnc.setVariable(7606, reduced);
    cnc.setVariable(7609, percent);
    // The call comes before the check of 7609 because it may itself change that variable.
    QCOMPARE(cnc.getArcLowSpeed(speed), result);
    QCOMPARE(cnc.getFVariable(7609), percentAfter);
}

ZEL_TEST(TstZelCNCThcRun)
#include "tst_zelcnc_thcrun.moc"
