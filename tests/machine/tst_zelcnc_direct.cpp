// Direct outputs of the main board, the PWM and DAC steps, the analogue input calibration and
// the I/O expansion check between the main board and the external units.
#include <support/mailboxrecords.h>

#include <motion/markerdevice.h>
#include <motion/markermutex.h>
#include <support/logcapture.h>
#include <support/zeltestregistry.h>

#include <QtTest>

using DirectRecords = QList<QVector<quint16>>;

// Queues a status record on the unit, as its link does.
static void unitStatus(MarkerDevice *unit, quint32 outputs0, quint32 inputs0)
{
    // The braces set all other fields to zero, so the record describes just these two words. The
    // queue takes the record over.
    auto *record = new zelcnc_hw_t{};
    record->outputs[0] = outputs0;
    record->inputs[0] = inputs0;
    // The queue is shared with the unit's link, so it is changed under MarkerMutex. Earlier
    // records are deleted first, which leaves this one as the sole status to be read.
    QMutexLocker lock(&MarkerMutex);
    qDeleteAll(unit->statusQueue);
    unit->statusQueue.clear();
    unit->statusQueue << record;
}

// Qt Test calls a slot ending in _data before the slot of the same name and then runs that slot
// once for each row.
class TstZelCNCDirect : public QObject
{
    Q_OBJECT

private slots:
    void outputBitsAndPort();
    void pwmSteps_data();
    void pwmSteps();
    void pwmChannelsOutOfRangeSendNothing();
    void dacOnQX15KeepsTheOffset();
    void dacOnOtherBoards();
    void dacSteps();
    void adcCalibration_data();
    void adcCalibration();
    void adcCalibrationWithoutReading();
    void inputBytes();
    void expandIOWithoutUnits();
    void expandIOUnitInputs();
    void expandIOUnitOutputs();
};

void TstZelCNCDirect::outputBitsAndPort()
{
    RecordingCore cnc;
    // Bit writes use code 41 to clear and 40 to set, and bit -1 sends nothing. The port write
    // makes two records: first 43 with the bits to clear, ~0xF = 0xFFFFFFF0 split into 0xFFF0 and
    // 0xFFFF, then 42 with the bits to set.
    cnc.hwDirectBit(false, 17);
    cnc.hwDirectBit(true, 3);
    cnc.hwDirectBit(true, -1);
    cnc.hwDirectPort32(0xF);
    QCOMPARE(
        mailboxRecords(cnc),
        (DirectRecords{QVector<quint16>{41, 17, 0}, QVector<quint16>{40, 3, 0},
                       QVector<quint16>{43, 0xFFF0, 0xFFFF}, QVector<quint16>{42, 0x000F, 0}}));
}

void TstZelCNCDirect::pwmSteps_data()
{
    QTest::addColumn<int>("channel");
    QTest::addColumn<int>("current");
    QTest::addColumn<bool>("up");
    QTest::addColumn<int>("word");
    // The word has the channel in its top four bits and the value in the lower twelve. A step is
    // 20 and stops at the ends: 4090 + 20 is held at 4095 = 0xFFF, 10 - 20 at 0, 100 + 20 gives
    // 120 = 0x78, and 100 - 20 gives 80 = 0x50.
    QTest::newRow("channel 2 at 4090 up") << 2 << 4090 << true << 0x2FFF;
    QTest::newRow("channel 2 at 10 down") << 2 << 10 << false << 0x2000;
    QTest::newRow("channel 7 at 100 up") << 7 << 100 << true << 0x7078;
    QTest::newRow("channel 0 at 100 down") << 0 << 100 << false << 0x0050;
}

void TstZelCNCDirect::pwmSteps()
{
    QFETCH(int, channel);
    QFETCH(int, current);
    QFETCH(bool, up);
    QFETCH(int, word);
    RecordingCore cnc;
    // A step starts from the value the board last reported, not from the last one sent. The status
    // doesn't change between the two calls below, so both send the same word.
    zelcnc_hw_t status{};
    status.pwm[channel] = quint16(current);
    cnc.keepBoardStatus(status);
    if (up)
        cnc.hwPWMinc(quint8(channel));
    else
        cnc.hwPWMdec(quint8(channel));
    // The slot of the same channel and direction.
    const QByteArray slot =
        QStringLiteral("hwPWM%1%2").arg(channel).arg(up ? "inc" : "dec").toLatin1();
    // The slot is found by its name at run time, for example hwPWM2inc. invokeMethod returns false
    // when there is no such slot, so a missing one fails here.
    QVERIFY(QMetaObject::invokeMethod(&cnc, slot.constData()));
    const DirectRecords expected{QVector<quint16>{44, quint16(word), 0}};
    QCOMPARE(mailboxRecords(cnc), expected + expected);
}

void TstZelCNCDirect::pwmChannelsOutOfRangeSendNothing()
{
    RecordingCore cnc;
    // PWM channels end at 7 and DAC channels at 8, so these are the first numbers past each range,
    // plus a large one.
    cnc.hwPWMinc(8);
    cnc.hwPWMdec(200);
    cnc.hwDirectPWM(8, 100);
    cnc.hwDirectDAC(9, 100);
    QCOMPARE(mailboxRecords(cnc), DirectRecords{});
    // 0x1FFF needs more than the twelve value bits. The word sent still names channel 3, with the
    // value at its full scale of 0xFFF.
    cnc.hwDirectPWM(3, 0x1FFF);
    QCOMPARE(mailboxRecords(cnc), DirectRecords{shortRecord(44, 0x3FFF)});
}

void TstZelCNCDirect::dacOnQX15KeepsTheOffset()
{
    RecordingCore cnc;
    reportBoard(cnc, "000QX015");
    // A marker value: writing the offset of channel 8, the highest one, must leave this setting as
    // it is.
    cnc.qx5_pwm_frequency = 77;
    // The word is built as for PWM: channel 1 with 2048 = 0x800 gives 0x1800, and channel 8 with
    // 100 = 0x64 gives 0x8064. On this board the code is 50, and the value is also kept in
    // dac_offset under the channel's number.
    cnc.hwDirectDAC(1, 2048);
    cnc.hwDirectDAC(8, 100);
    QCOMPARE(mailboxRecords(cnc),
             (DirectRecords{shortRecord(50, 0x1800), shortRecord(50, 0x8064)}));
    QCOMPARE(cnc.dac_offset[1], qint16(2048));
    QCOMPARE(cnc.dac_offset[8], qint16(100));
    QCOMPARE(cnc.qx5_pwm_frequency, quint16(77));

    // Drops the records of the first board, so those of the second can be compared alone.
    cnc.clear();
    reportBoard(cnc, "000QX010");
    cnc.hwDirectDAC(0, 5);
    QCOMPARE(mailboxRecords(cnc), DirectRecords{shortRecord(50, 5)});
    QCOMPARE(cnc.dac_offset[0], qint16(5));
}

void TstZelCNCDirect::dacOnOtherBoards()
{
    RecordingCore cnc;
    reportBoard(cnc, "000QX012");
    // The same word as on the QX15, but under code 46.
    cnc.hwDirectDAC(1, 2048);
    QCOMPARE(mailboxRecords(cnc), DirectRecords{shortRecord(46, 0x1800)});
    QCOMPARE(cnc.dac_offset[1], qint16(2048));
    // Set by hand to show that a DAC write on this board leaves the offset alone, where the boards
    // above take over the value written.
    cnc.dac_offset[1] = 7;
    cnc.hwDirectDAC(1, 100);
    QCOMPARE(cnc.dac_offset[1], qint16(7));
}

void TstZelCNCDirect::dacSteps()
{
    RecordingCore cnc;
    zelcnc_hw_t status{};
    // DAC1 is channel 0 and DAC2 is channel 1. With steps of 20, 4090 goes to 4095 (held at the
    // end) and 4070, and 10 goes to 30 and 0. The step down starts from the reported 4090 again,
    // not from the 4095 just sent.
    status.dac[0] = 4090;
    status.dac[1] = 10;
    cnc.keepBoardStatus(status);
    cnc.hwDAC1inc();
    cnc.hwDAC1dec();
    cnc.hwDAC2inc();
    cnc.hwDAC2dec();
    QCOMPARE(mailboxRecords(cnc),
             (DirectRecords{shortRecord(46, 0x0FFF), shortRecord(46, 4070),
                            shortRecord(46, 0x1000 | 30), shortRecord(46, 0x1000)}));
}

void TstZelCNCDirect::adcCalibration_data()
{
    QTest::addColumn<int>("input");
    QTest::addColumn<int>("reading");
    QTest::addColumn<double>("measured");
    QTest::addColumn<QVector<quint16>>("record");
    // x = measured * 4095 / range * 1024 / reading.
    QTest::newRow("calibrated already") << 0 << 4095 << 5.0 << QVector<quint16>{};
    QTest::newRow("just inside") << 0 << 4095 << 5.0 * 1026.9 / 1024 << QVector<quint16>{};
    QTest::newRow("above the range") << 0 << 4095 << 5.0 * 1030 / 1024
                                     << QVector<quint16>{8595, 1030, 0};
    QTest::newRow("input 0 off") << 0 << 2048 << 5.0 << QVector<quint16>{8595, 2048, 0};
    QTest::newRow("input 1 off") << 1 << 4095 << 6.0 << QVector<quint16>{8595, 512, 1};
}

void TstZelCNCDirect::adcCalibration()
{
    QFETCH(int, input);
    QFETCH(int, reading);
    QFETCH(double, measured);
    QFETCH(QVector<quint16>, record);
    RecordingCore cnc;
    zelcnc_hw_t status{};
    status.adc[input] = quint16(reading);
    cnc.keepBoardStatus(status);
    // The calibration takes the measured value from variable 8596 and the reading from the kept
    // board status, so both must be in place before the call.
    cnc.setVariable(8596, measured);
    LogCapture log;
    if (input == 0)
        cnc.calibrationADC0();
    else
        cnc.calibrationADC1();
    QCOMPARE(mailboxRecords(cnc), record.isEmpty() ? DirectRecords{} : DirectRecords{record});
    // The call is logged even when the input needs no correction and nothing is sent.
    QVERIFY(log.contains(input == 0 ? "ZelCNC::calibrationADC0()" : "ZelCNC::calibrationADC1()"));
}

void TstZelCNCDirect::adcCalibrationWithoutReading()
{
    RecordingCore cnc;
    cnc.setVariable(8596, 5.0);
    LogCapture log;
    // No status was kept, so there is no reading to divide by. The zero is caught before the
    // division: the call logs it and sends no factor. A measured value of 0 ends the same way for
    // the other input.
    cnc.calibrationADC0();
    cnc.setVariable(8596, 0.0);
    cnc.calibrationADC1();
    QCOMPARE(mailboxRecords(cnc), DirectRecords{});
    QCOMPARE(log.count("division by zero: code 8595"), 2);
}

void TstZelCNCDirect::inputBytes()
{
    RecordingCore cnc;
    zelcnc_hw_t status{};
    status.inputs[0] = 0x44332211;
    status.inputs[1] = 0x88776655;
    // All ones, so that a byte taken from this field by mistake would show up as 0xFF in the
    // comparison.
    status.inputs_ext = 0xFFFFFFFFFFFFFFFFull;
    status.inputs_hi = 0x0102030405060708ull;
    cnc.keepBoardStatus(status);
    // The low byte comes first: groups 0 to 3 are inputs[0], 4 to 7 inputs[1] and 8 to 15
    // inputs_hi. From 16 up to the largest quint8 there is no group, and the result is 0.
    const QList<int> expected{0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88,
                              0x08, 0x07, 0x06, 0x05, 0x04, 0x03, 0x02, 0x01, 0};
    for (int group = 0; group <= 16; ++group)
        QCOMPARE(cnc.getInputs08(quint8(group)), expected[group]);
    QCOMPARE(cnc.getInputs08(255), 0);
}

void TstZelCNCDirect::expandIOWithoutUnits()
{
    RecordingCore cnc;
    // With no units, types 6 and 7 have nothing to work on and pass silently, as does type 9. Only
    // type 13 is reported, and again on each call.
    cnc.iomapping[0] = {0, 6, 1, 2, 0};
    cnc.iomapping[1] = {3, 7, 1, 2, 0};
    cnc.iomapping[2] = {0, 9, 1, 2, 0};
    cnc.iomapping[3] = {0, 13, 1, 2, 0};
    LogCapture log;
    // The qualified call runs ZelCNC's own version, whether or not a derived class overrides it.
    cnc.ZelCNC::checkExpandIO();
    cnc.ZelCNC::checkExpandIO();
    QCOMPARE(mailboxRecords(cnc), DirectRecords{});
    QCOMPARE(log.count("IOMapping: Wrong Mapping_Type ID: 13"), 2);
    // Counting the bare prefix as well shows that the other three entries logged nothing.
    QCOMPARE(log.count("IOMapping"), 2);
}

// One external unit, not started: its status comes from the records queued by the test.
static MarkerDevice *oneUnit(RecordingCore &cnc)
{
    // The items describe the unit and must exist before initMultidev reads them. The mailbox is
    // cleared afterwards, so that records from the setup don't reach the caller's comparison.
    KXmlItem *item = cnc.addItem(QStringLiteral("cnc-multidev-device-1"), QString());
    item->setAttribute("ip-address", "127.0.0.1");
    item->setAttribute("romfs", "head.rom");
    item->setAttribute("enabled", "no");
    cnc.addItem("cnc-multidev-count", 1.0);
    cnc.initMultidev();
    cnc.clear();
    return cnc.multidev(0);
}

void TstZelCNCDirect::expandIOUnitInputs()
{
    RecordingCore cnc;
    MarkerDevice *unit = oneUnit(cnc);
    QVERIFY(unit);
    unitStatus(unit, 0, 0x00005A00); // input group 1 of the unit: 0x5A
    cnc.iomapping[4] = {0x100, 6, 1, 9, 0}; // unit index 0 (low byte), main board group 9
    cnc.iomapping[5] = {1, 6, 1, 9, 0};     // unit index 1: not configured
    cnc.ZelCNC::checkExpandIO();
    // One record for two entries: it carries the byte 0x5A and the main board's group 9. The entry
    // for the missing unit is passed over without harm to the other.
    const DirectRecords sent{QVector<quint16>{81, 0x0604, 0, 0x5A, 9}};
    QCOMPARE(mailboxRecords(cnc), sent);
    QCOMPARE(cnc.iomapping[4].io_value, 0x5A);

    // Moved and still different from the main board's byte: sent again.
    cnc.ZelCNC::checkExpandIO();
    // The mailbox was not cleared in between, so it holds the first record and its repeat.
    QCOMPARE(mailboxRecords(cnc), sent + sent);

    // The main board shows the byte: nothing more.
    zelcnc_hw_t status{};
    // Group 8 is the lowest byte of inputs_hi, so group 9 is the next one, hence the shift by 8.
    status.inputs_hi = quint64(0x5A) << 8;
    cnc.keepBoardStatus(status);
    cnc.clear();
    cnc.ZelCNC::checkExpandIO();
    QCOMPARE(mailboxRecords(cnc), DirectRecords{});
}

void TstZelCNCDirect::expandIOUnitOutputs()
{
    RecordingCore cnc;
    MarkerDevice *unit = oneUnit(cnc);
    QVERIFY(unit);
    zelcnc_hw_t status{};
    status.outputs[0] = 0x00C30000; // main board output group 2: 0xC3
    cnc.keepBoardStatus(status);
    // The third number is the unit's group and the fourth, io_dest, the main board's, whichever
    // way the data goes. Type 7 reads the main board's output group 2 here and aims at output
    // group 1 of the unit.
    cnc.iomapping[0] = {0, 7, 1, 2, 0};
    cnc.iomapping[1] = {0, 7, 8, 2, 0}; // no unit output group 8
    unitStatus(unit, 0x0000C300, 0);    // the unit shows 0xC3 on group 1 already
    cnc.ZelCNC::checkExpandIO();
    // io_value follows the main board's byte even when the unit already shows it. The entry with
    // no such unit group is skipped before its io_value is touched.
    QCOMPARE(cnc.iomapping[0].io_value, 0xC3);
    QCOMPARE(cnc.iomapping[1].io_value, 0);

    // Main board group 9 does not exist: its byte counts as 0.
    cnc.iomapping[0].io_dest = 9;
    cnc.ZelCNC::checkExpandIO();
    // The byte was 0xC3 before, so the 0 proves that it was worked out anew and not left over.
    QCOMPARE(cnc.iomapping[0].io_value, 0);
    QCOMPARE(mailboxRecords(cnc), DirectRecords{});
}

ZEL_TEST(TstZelCNCDirect)
#include "tst_zelcnc_direct.moc"
