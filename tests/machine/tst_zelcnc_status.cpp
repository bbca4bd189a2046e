// The board's status record from its 'H' packets: the layout, the extended inputs by firmware,
// the ADC mirrors, the cutting state, the key update, the refresh timer, the limit inputs of the
// first extra axis, the key panel's words and packets shorter than the layout.
#include "statusrig.h"

#include <motion/devdrive.h>
#include <support/logcapture.h>
#include <support/zeltestregistry.h>

#include <QSignalSpy>
#include <QtTest>

// A status with every field its own value.
static FakeBoard::Status fullStatus()
{
    // No two bytes within a 64-bit field are equal, and the small arrays count up from different
    // bases, so a swapped word, a wrong offset or a mixed-up neighbour shows as a wrong number.
    FakeBoard::Status s;
    // The record splits this into two 32-bit words, low half first: inputs[0] becomes 0x44332211
    // and inputs[1] 0x88776655.
    s.inputs = 0x8877665544332211ull;
    s.outputs = 0x0102030405060708ull;
    s.inputs_hi = 0x1112131415161718ull;
    s.inputs_top = 0xA1A2A3A4u;
    for (int i = 0; i < 8; ++i) {
        s.pwm[i] = quint16(0x100 + i);
        s.adc[i] = quint16(0x200 + i);
    }
    s.dac[0] = 0x301;
    s.dac[1] = 0x302;
    s.plc_proc = 51;
    s.msg_code = 1050; // acknowledged: nothing to do
    for (int i = 0; i < 8; ++i)
        s.msg_param[i] = quint8(0xB0 + i);
    // Has to differ from inputs_hi: recordFromPacket tells by the value whether the record took
    // these bytes or the copy.
    s.inputs_ext = 0xC1C2C3C4C5C6C7C8ull;
    return s;
}

class TstZelCNCStatus : public QObject
{
    Q_OBJECT

private slots:
    void recordFromPacket_data();
    void recordFromPacket();
    void equalPacketsRewriteOnlyTheAdcVariables();
    void everyKeyInputReachesTheKeys_data();
    void everyKeyInputReachesTheKeys();
    void cuttingState();
    void positionsReachTheReport();
    void extraAxisLimits_data();
    void extraAxisLimits();
    void keyPanelWordsSurvive();
    void shortPacketChangesNothing_data();
    void shortPacketChangesNothing();
    void olderFormIsWhole();
};

void TstZelCNCStatus::recordFromPacket_data()
{
    QTest::addColumn<double>("firmware");
    QTest::addColumn<quint64>("inputsExt");
    QTest::newRow("17.0: a copy of inputs 64 to 127") << 17.0 << 0x1112131415161718ull;
    // Just below the threshold, so a comparison that rounds the firmware number to two decimals
    // would fail here.
    QTest::newRow("17.009: still the copy") << 17.009 << 0x1112131415161718ull;
    QTest::newRow("17.01: packet bytes 80 to 87") << 17.01 << 0xC1C2C3C4C5C6C7C8ull;
}

// Sends one full packet and reads the record back field by field; the firmware number decides only
// where inputs_ext comes from.
void TstZelCNCStatus::recordFromPacket()
{
    QFETCH(double, firmware);
    QFETCH(quint64, inputsExt);
    StatusCore cnc;
    // Set before the packet is handed over, because the source of the extended inputs is chosen
    // while the packet is read.
    cnc.boardFirmwareVersion = firmware;
    cnc.status(fullStatus());
    const zelcnc_hw_t r = cnc.lastBoardStatus();
    QCOMPARE(r.inputs[0], 0x44332211u);
    QCOMPARE(r.inputs[1], 0x88776655u);
    QCOMPARE(r.outputs[0], 0x05060708u);
    QCOMPARE(r.outputs[1], 0x01020304u);
    QCOMPARE(r.inputs_hi, 0x1112131415161718ull);
    QCOMPARE(r.inputs_top, 0xA1A2A3A4u);
    QCOMPARE(r.inputs_ext, inputsExt);
    for (int i = 0; i < 8; ++i) {
        QCOMPARE(r.pwm[i], quint16(0x100 + i));
        QCOMPARE(r.adc[i], quint16(0x200 + i));
        // Written straight into 7196 to 7203.
        QCOMPARE(cnc.getFVariable(7196 + i), double(0x200 + i));
    }
    QCOMPARE(r.dac[0], quint16(0x301));
    QCOMPARE(r.dac[1], quint16(0x302));
    QCOMPARE(r.plc_proc, quint16(51));
    QCOMPARE(r.msg_code, quint16(1050));
    for (int i = 0; i < 8; ++i)
        QCOMPARE(r.msg_param[i], quint8(0xB0 + i));
    // The procedure number from plc_proc is mirrored in G-variable 7007.
    QCOMPARE(cnc.getFVariable(7007), 51.0);
}

// Hands the same bytes over twice. The first packet updates the keys and starts the timer; the
// second may touch nothing but the eight ADC variables and the timer.
void TstZelCNCStatus::equalPacketsRewriteOnlyTheAdcVariables()
{
    StatusCore cnc;
    FakeBoard::Status s = fullStatus();
    s.plc_proc = 0;
    s.msg_code = 0;
    // The packet's own letter is cut off because frame() is given it as its first argument.
    const QByteArray p = frame('H', s.packet().mid(1));
    const auto data = reinterpret_cast<const unsigned char *>(p.constData());
    // The length leaves out the last five bytes of the frame; the reader counts from the address
    // byte to the end of the status data.
    cnc.zelcncData(data, p.size() - 5);
    // The argument is the low input word in decimal: 0x44332211 is 1144201745.
    QCOMPARE(cnc.madeOf("updateHWKeysItems"), QStringList{"updateHWKeysItems 1144201745"});
    QVERIFY(cnc.hwItemsTimer()->isActive());
    QCOMPARE(cnc.hwItemsTimer()->interval(), 30);

    // Both are reset so that whatever is seen after the second packet was caused by it.
    cnc.hwItemsTimer()->stop();
    cnc.made.clear();
    // An equal packet would write the values already there, which no comparison could see. With -1
    // in place, a rewrite becomes visible.
    for (int i = 0; i < 8; ++i)
        cnc.setVariable(7196 + i, -1);
    QVector<double> before;
    for (int n = 0; n < 16000; ++n)
        before << cnc.getFVariable(n);
    cnc.zelcncData(data, p.size() - 5);
    // Variable 7196 has to be back at 0x200 and 7203 at 0x207; every other number is held against
    // the copy taken before the second packet.
    for (int n = 0; n < 16000; ++n) {
        if (n >= 7196 && n <= 7203)
            QCOMPARE(cnc.getFVariable(n), double(0x200 + n - 7196));
        else
            QCOMPARE(cnc.getFVariable(n), before[n]);
    }
    // Equal inputs cause no second key update, yet the timer is started again.
    QVERIFY(cnc.made.isEmpty());
    QVERIFY(cnc.hwItemsTimer()->isActive());
    QCOMPARE(cnc.hwItemsTimer()->interval(), 30);
}

void TstZelCNCStatus::everyKeyInputReachesTheKeys_data()
{
    QTest::addColumn<double>("firmware");
    QTest::addColumn<int>("input");
    for (const double firmware : {17.0, 17.01}) {
        // These are the edges of the 32-bit and 64-bit words the inputs are kept in, plus 100 from
        // the middle of the top word.
        for (const int input : {0, 63, 64, 95, 96, 100, 127}) {
            QTest::newRow(qPrintable(QStringLiteral("%1, input %2").arg(firmware).arg(input)))
                << firmware << input;
        }
    }
}

// A change of any one of the inputs 0 to 127, the hardware keys, reaches the key handling;
// one of the inputs above does not.
void TstZelCNCStatus::everyKeyInputReachesTheKeys()
{
    QFETCH(double, firmware);
    QFETCH(int, input);
    StatusCore cnc;
    cnc.boardFirmwareVersion = firmware;
    FakeBoard::Status s;
    // The first packet, with no input set, gives the state that the next one is compared with;
    // what it caused is cleared away.
    cnc.status(s);
    cnc.made.clear();
    // Inputs from 64 up sit in a second word, whose place depends on the firmware. Input 100 is
    // bit 36 of inputs_ext at 17.01 and bit 36 of inputs_hi at 17.0.
    if (input < 64)
        s.inputs = quint64(1) << input;
    else if (firmware >= 17.01)
        s.inputs_ext = quint64(1) << (input - 64);
    else
        s.inputs_hi = quint64(1) << (input - 64);
    cnc.status(s);
    QCOMPARE(cnc.madeOf("updateHWKeysItems").size(), 1);
    // The key's release too.
    cnc.made.clear();
    cnc.status(FakeBoard::Status());
    QCOMPARE(cnc.madeOf("updateHWKeysItems").size(), 1);
    cnc.made.clear();
    FakeBoard::Status above;
    // The lowest bit of inputs_top is the first input above 127, the nearest one that must not
    // count as a key.
    above.inputs_top = 1;
    cnc.status(above);
    QVERIFY(cnc.madeOf("updateHWKeysItems").isEmpty());
}

// Runs one core through a row of procedure numbers and checks the signal, the report and
// G-variable 7007 after each packet.
void TstZelCNCStatus::cuttingState()
{
    StatusNeighbours neighbours;
    StatusCore cnc;
    QVERIFY(cnc.report());
    QSignalSpy spy(&cnc, &ZelCNC::cuttingChanged);
    FakeBoard::Status s;
    // 7007 is written only when the procedure changes; -1 marks it untouched.
    const struct {
        quint16 proc;
        QList<int> emitted;
        QStringList reported;
        double variable;
    } steps[] = {
        {60, {1}, {"cutting 1"}, 60}, {60, {}, {}, -1},
        {15, {1}, {"cutting 1"}, 15}, {51, {}, {}, 51},
        {0, {0}, {"cutting 0"}, 0},
    };
    // The signal is not a plain on/off edge: 15 after 60 sends 1 again, 51 after 15 sends nothing
    // although the procedure changed, and 0 sends 0.
    for (const auto &step : steps) {
        spy.clear();
        neighbours.clear();
        // Set anew for each step. The second 60 leaves the -1 standing, so a change is judged
        // against the packet before and not against the variable.
        cnc.setVariable(7007, -1);
        s.plc_proc = step.proc;
        cnc.status(s);
        QList<int> emitted;
        for (const QList<QVariant> &args : spy)
            emitted << args.at(0).toInt();
        QCOMPARE(emitted, step.emitted);
        QCOMPARE(neighbours.events(), step.reported);
        QCOMPARE(cnc.getFVariable(7007), step.variable);
    }
}

void TstZelCNCStatus::extraAxisLimits_data()
{
    QTest::addColumn<bool>("configured");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<int>("minusInput");
    QTest::addColumn<int>("plusInput");
    QTest::addColumn<quint64>("inputs");
    QTest::addColumn<QStringList>("calls");
    // A limit number of -1 means no input: no call for error 46 appears in this row.
    QTest::newRow("positive limit on 32 raises 45")
        << true << true << -1 << 32 << (1ull << 32) << QStringList{"setSenError 45"};
    // The clearing call comes even though 45 was never raised. Input 0, which is set here, is the
    // limit of the second extra axis and must add no call.
    QTest::newRow("its input clear clears 45")
        << true << true << -1 << 32 << 1ull << QStringList{"clearSenError 45"};
    // Input 3 is set and input 63 is not, so 46 is raised and 45 cleared, in that order; the list
    // comparison checks the order too.
    QTest::newRow("negative limit first") << true << true << 3 << 63 << (1ull << 3)
                                          << QStringList{"setSenError 46", "clearSenError 45"};
    // Only inputs 0 to 63 can serve as limits here. All of them are set, and inputs_hi as well,
    // and still no call may follow.
    QTest::newRow("input 70 is not watched") << true << true << 70 << 70 << ~0ull << QStringList{};
    QTest::newRow("not configured") << false << true << -1 << 32 << ~0ull << QStringList{};
    QTest::newRow("not enabled") << true << false << -1 << 32 << ~0ull << QStringList{};
}

void TstZelCNCStatus::extraAxisLimits()
{
    QFETCH(bool, configured);
    QFETCH(bool, enabled);
    QFETCH(int, minusInput);
    QFETCH(int, plusInput);
    QFETCH(quint64, inputs);
    QFETCH(QStringList, calls);
    StatusCore cnc;
    cnc.setNotConfigured(!configured);
    cnc.axes_plus[0].plus_enabled = enabled;
    cnc.axes_plus[0].plus_hlimit_minus = minusInput;
    cnc.axes_plus[0].plus_hlimit_plus = plusInput;
    // The second extra axis is never watched.
    cnc.axes_plus[1].plus_enabled = true;
    cnc.axes_plus[1].plus_hlimit_plus = 0;
    // Drops the calls recorded during the setup, so the list holds those of the packet alone.
    cnc.clear();
    FakeBoard::Status s;
    s.inputs = inputs;
    s.inputs_hi = ~0ull;
    cnc.status(s);
    QCOMPARE(cnc.calls(), calls);
    QCOMPARE(cnc.sensorErrorRaised(45), calls.contains("setSenError 45"));
}

// The status packet carries no panel words, so a record built from it has to take them over from
// the one before.
void TstZelCNCStatus::keyPanelWordsSurvive()
{
    StatusCore cnc;
    zelcnc_hw_t polled = cnc.lastBoardStatus();
    for (int i = 0; i < 7; ++i)
        polled.panel[i] = quint16(0x4000 + i);
    cnc.keepBoardStatus(polled);
    FakeBoard::Status s = fullStatus();
    // The inputs change with every round, so that no packet equals the last one and the record is
    // really rewritten five times.
    for (int n = 0; n < 5; ++n) {
        s.inputs += 1;
        cnc.status(s);
    }
    const zelcnc_hw_t r = cnc.lastBoardStatus();
    for (int i = 0; i < 7; ++i)
        QCOMPARE(r.panel[i], quint16(0x4000 + i));
}

void TstZelCNCStatus::shortPacketChangesNothing_data()
{
    QTest::addColumn<double>("firmware");
    QTest::addColumn<int>("bytes");
    // Packet bytes from the address byte on; the record takes 80 of them before firmware
    // 17.01 and 96 from it.
    QTest::newRow("letter alone") << 17.0 << 2;
    QTest::newRow("cut after byte 40") << 17.0 << 41;
    QTest::newRow("one byte short of the older form") << 17.0 << 79;
    // These 80 bytes are a whole packet for the older firmware; only the firmware number makes
    // them too short.
    QTest::newRow("without the extended inputs at 17.01") << 17.01 << 80;
    QTest::newRow("one byte short at 17.01") << 17.01 << 95;
}

// The extra axis stands on its positive limit switch. A status packet cut short, handed on as
// the link hands packets on, is dropped with a debug line: the limit alarm stays raised, and
// the record, the inputs and outputs and every G-variable stay as the last whole packet left
// them.
void TstZelCNCStatus::shortPacketChangesNothing()
{
    QFETCH(double, firmware);
    QFETCH(int, bytes);
    StatusCore cnc;
    cnc.boardFirmwareVersion = firmware;
    cnc.setNotConfigured(false);
    cnc.axes_plus[0].plus_enabled = true;
    cnc.axes_plus[0].plus_hlimit_minus = -1;
    cnc.axes_plus[0].plus_hlimit_plus = 32;
    FakeBoard::Status s = fullStatus();
    s.msg_code = 0;
    // Bit 32 is the lowest bit of the high word 0x88776655 and already set there, so the mirrors
    // below still show that word unchanged.
    s.inputs |= 1ull << 32;
    cnc.status(s);
    QVERIFY(cnc.sensorErrorRaised(45));
    const zelcnc_hw_t kept = cnc.lastBoardStatus();
    // The inputs and outputs as the G-variables mirror them.
    const QVector<int> mirrors{7180, 7181, 7184, 7185};
    QVector<int> io;
    for (int n : mirrors)
        io << cnc.getIVariable(n);
    QCOMPARE(io, (QVector<int>{0x44332211, int(0x88776655), 0x05060708, 0x01020304}));
    QVector<double> before;
    for (int n = 0; n < 16000; ++n)
        before << cnc.getFVariable(n);
    // Cleared after the whole packet, so any call or key update found later comes from the cut
    // one.
    cnc.clear();
    cnc.made.clear();
    LogCapture log;

    // The address byte, the letter and 94 data bytes: the full length from firmware 17.01 on.
    const QByteArray full = QByteArray(1, char(0x82)) + s.packet();
    QCOMPARE(full.size(), 96);
    // Address and letter are skipped, as the frame brings its own. With 2 bytes the data part is
    // empty, with 41 it is 39 bytes long.
    hand(cnc, frame('H', full.mid(2, bytes - 2), 0xEE));

    QVERIFY(log.contains("dropped"));
    QVERIFY(cnc.sensorErrorRaised(45));
    QVERIFY(cnc.calls().isEmpty());
    QVERIFY(cnc.made.isEmpty());
    const zelcnc_hw_t got = cnc.lastBoardStatus();
    // Compared as raw memory, so that each field counts, the panel words included, without being
    // named.
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(&got), sizeof got),
             QByteArray(reinterpret_cast<const char *>(&kept), sizeof kept));
    for (int n = 0; n < 16000; ++n) {
        if (cnc.getFVariable(n) != before[n])
            QFAIL(qPrintable(QStringLiteral("G-variable %1 changed").arg(n)));
    }
    QVector<int> ioAfter;
    for (int n : mirrors)
        ioAfter << cnc.getIVariable(n);
    QCOMPARE(ioAfter, io);
    // Handed to the record's reader directly, it is dropped as well.
    const auto p = reinterpret_cast<const unsigned char *>(full.constData());
    // All 96 bytes lie behind the pointer and only the length says otherwise, so the reader has to
    // go by the length it is given.
    cnc.zelcncData(p, bytes);
    QVERIFY(cnc.sensorErrorRaised(45));
    QCOMPARE(cnc.getIVariable(7184), io[2]);
}

// The older firmware's record ends at byte 79: its 80 bytes are a whole packet.
void TstZelCNCStatus::olderFormIsWhole()
{
    StatusCore cnc;
    cnc.boardFirmwareVersion = 17.0;
    FakeBoard::Status s = fullStatus();
    s.msg_code = 0;
    const QByteArray full = QByteArray(1, char(0x82)) + s.packet();
    // The 78 data bytes with the address and the letter make 80.
    hand(cnc, frame('H', full.mid(2, 78), 0xEE));
    const zelcnc_hw_t got = cnc.lastBoardStatus();
    QCOMPARE(got.inputs[1], 0x88776655u);
    QCOMPARE(got.pwm[7], quint16(0x107));
    // At 17.0 the extended inputs are the copy of inputs_hi.
    QCOMPARE(got.inputs_ext, 0x1112131415161718ull);
    // G-variable 1002 counts the status packets taken; a dropped one would leave it at 0.
    QCOMPARE(cnc.getFVariable(1002), 1.0);
}

// Every position packet the feedback takes hands its new X and Y to the report; a skipped one
// hands nothing.
void TstZelCNCStatus::positionsReachTheReport()
{
    StatusNeighbours neighbours;
    StatusCore cnc;
    // Removes what building the core already reported.
    neighbours.clear();
    // Holds for one packet: the second one below is reported without the flag being reset here.
    cnc.skipNextPosition = true;
    hand(cnc, statusPacket(2));
    QVERIFY(neighbours.events().isEmpty());
    hand(cnc, statusPacket(2, 1));
    // The expected text is made from the drive's own position, so the check is that report and
    // feedback agree, not that a fixed number comes out.
    const ZelXPoint position = cnc.devDrive()->machinePosition();
    QCOMPARE(neighbours.events(),
             QStringList{QStringLiteral("point %1 %2").arg(position.x).arg(position.y)});
}

ZEL_TEST(TstZelCNCStatus)
#include "tst_zelcnc_status.moc"
