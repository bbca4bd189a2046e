// The board configuration records of motion, limits, inputs and outputs, timers, the spindle
// inverter link, the QX15 board and the extra axis, as the main board's mailbox receives them.
#include <support/mailboxrecords.h>

#include <support/logcapture.h>
#include <support/zeltestregistry.h>

#include <QtTest>
#include <cmath>

using CfgRecords = QList<QVector<quint16>>;

// The value written to board variable `number` of the main board by a single-variable write.
static int boardVariable(const RecordingCore &cnc, int number, bool &found)
{
    // found tells a missing write apart from a written 0, since the value returned is 0 in both
    // cases. A caller has to check it as well as the value.
    found = false;
    int value = 0;
    // The loop doesn't stop at a match, so when the variable was written several times the last
    // write counts. Writes to other slaves and writes of more than one value are passed over.
    for (const VariableWrite &w : cnc.writes()) {
        if (w.slave != VariableWrite::MainBoard || w.values.size() != 1)
            continue;
        // The variable number is the write's first number plus the position of the lowest set mask
        // bit: first 24 with mask 0x8 means variable 27. The bound of 32 ends the scan on an empty
        // mask and keeps the shift within the width of the type.
        int bit = 0;
        while (bit < 32 && !(w.mask & (1u << bit)))
            ++bit;
        if (w.first + bit == number) {
            found = true;
            value = w.values[0];
        }
    }
    return value;
}

// Each test sets up its own RecordingCore, so no setting or record carries over from one test to
// another. Most comparisons take the whole record list, which makes a changed order or an extra
// record fail just like a wrong value.
class TstZelCNCCfgRecords : public QObject
{
    Q_OBJECT

private slots:
    void stopTimes_data();
    void stopTimes();
    void backlashKeepsTheAxisByte();
    void hardLimits();
    void inputMasksAndFilters_data();
    void inputMasksAndFilters();
    void inputFilterWithoutCycleTimeIsNotSent();
    void constantAndSmoothingRecords();
    void timers();
    void spindleLink();
    void spindleLinkOff();
    void spindleDacChannelOnlyOnQX10AndQX15();
    void ioMapping();
    void adcMapping();
    void qx15RecordsNeedFirmware17();
    void qx15Records();
    void axisAccelerations();
    void gearCuttingFixedPointBelowFirmware17();
    void gearCuttingFloatingPointFrom17();
    void extraAxis();
    void extraAxisWithoutZAcceleration();
    void extraAxisCarriesTheLaserFocus();
    void displayFactors_data();
    void displayFactors();
};

void TstZelCNCCfgRecords::stopTimes_data()
{
    QTest::addColumn<double>("seconds");
    QTest::addColumn<double>("kept");
    QTest::addColumn<int>("softMs");
    QTest::addColumn<int>("limitMs");
    // The least time is 0.001 s, and it replaces the setting itself, so the kept value changes
    // along with the sent one.
    QTest::newRow("below the least") << 0.0005 << 0.001 << 1 << 1;
    QTest::newRow("negative") << -3.0 << 0.001 << 1 << 1;
    QTest::newRow("plain") << 0.2504 << 0.2504 << 250 << 250;
    // The upper bounds apply only to what is sent: the setting stays 20 s, while the soft stop
    // goes out as 15000 ms and the limit stop as 10000 ms.
    QTest::newRow("above both ranges") << 20.0 << 20.0 << 15000 << 10000;
}

void TstZelCNCCfgRecords::stopTimes()
{
    QFETCH(double, seconds);
    QFETCH(double, kept);
    QFETCH(int, softMs);
    QFETCH(int, limitMs);
    RecordingCore cnc;
    cnc.setLimitsStopTime(seconds);
    QCOMPARE(cnc.limit_switch_stop_time, kept);
    // Setting the limit stop time only stores it. Record 74 goes out with the soft stop time
    // below, so the order of the two calls matters here.
    QVERIFY(cnc.records().isEmpty());
    cnc.setSoftStopTime(seconds);
    QCOMPARE(cnc.soft_stop_time, kept);
    bool found = false;
    QCOMPARE(boardVariable(cnc, 27, found), softMs);
    QVERIFY(found);
    QCOMPARE(mailboxRecords(cnc), CfgRecords{shortRecord(74, quint32(limitMs))});
}

void TstZelCNCCfgRecords::backlashKeepsTheAxisByte()
{
    RecordingCore cnc;
    cnc.axisPulsesPerUnit[0] = 200.0;
    cnc.backlash[0] = 0.5;
    cnc.axisPulsesPerUnit[1] = 100.0;
    // A negative backlash is sent as 0 steps: -0.2 * 100 would be -20, and its sign bits would
    // overwrite the axis number in the top byte.
    cnc.backlash[1] = -0.2;
    cnc.axisPulsesPerUnit[3] = 1.0;
    cnc.backlash[3] = 33554432.0; // 2^25 steps
    cnc.sendBacklashData();
    CfgRecords expected;
    // All eight axes get a record, with the axis number in bits 24 to 31 and the steps in the 24
    // bits below. Axis 0 has 0.5 * 200 = 100 steps.
    for (quint32 axis = 0; axis < 8; ++axis)
        expected << shortRecord(169, axis << 24);
    expected[0] = shortRecord(169, 100);
    // 2^25 doesn't fit in 24 bits, so the count stops at 0xFFFFFF and the axis byte still reads 3.
    expected[3] = shortRecord(169, (3u << 24) | 0xFFFFFF);
    QCOMPARE(mailboxRecords(cnc), expected);
}

void TstZelCNCCfgRecords::hardLimits()
{
    RecordingCore cnc;
    cnc.setHardLimit(1, 4, 12, 1);
    // The low byte holds axis 4, bit 8 the side, bit 9 the inversion, and the upper half the input
    // number: 4 + 0x100 + 0x200 = 0x0304, with input 12 above it.
    QCOMPARE(mailboxRecords(cnc), CfgRecords{shortRecord(75, 0x0304 | (12u << 16))});
    QCOMPARE(cnc.hard_limit_enabled[1], 1 << 4);
    cnc.setHardLimit(0, 2, 7, 0);
    // Side 2 and axis 8 are out of range and send nothing, so only the call for axis 2 adds a
    // record to the first one.
    cnc.setHardLimit(2, 0, 1, 0);
    cnc.setHardLimit(0, 8, 1, 0);
    QCOMPARE(mailboxRecords(cnc).size(), 2);

    // Only the recorded traffic is dropped; the two limits set above stay in the core and must
    // show up in the full send.
    cnc.clear();
    cnc.hard_limit_inverted[0][5] = 1; // not enabled: no inversion bit
    cnc.sendHardLimits();
    CfgRecords expected;
    // The full send covers both sides of every axis, side 0 first, so a limit's record is at 2 *
    // axis + side. Input 0xFFFF marks a side without a limit, which also overwrites whatever the
    // board held for it.
    for (quint32 axis = 0; axis < 8; ++axis) {
        expected << shortRecord(75, axis | 0xFFFF0000u);
        expected << shortRecord(75, axis | 0x100 | 0xFFFF0000u);
    }
    expected[2 * 2] = shortRecord(75, 2 | (7u << 16));
    expected[2 * 4 + 1] = shortRecord(75, 0x0304 | (12u << 16));
    QCOMPARE(mailboxRecords(cnc), expected);

    cnc.clear();
    cnc.sendHardLimitsOff();
    CfgRecords off;
    // Switching off sends 0xFFFF even for the two limits that are still enabled in the core.
    for (quint32 axis = 0; axis < 8; ++axis)
        off << shortRecord(75, axis | 0xFFFF0000u) << shortRecord(75, axis | 0x100 | 0xFFFF0000u);
    QCOMPARE(mailboxRecords(cnc), off);
}

void TstZelCNCCfgRecords::inputMasksAndFilters_data()
{
    QTest::addColumn<double>("ifilter");
    QTest::addColumn<bool>("doubled");
    QTest::addColumn<double>("kfilter");
    QTest::addColumn<int>("filterValue");
    QTest::addColumn<int>("kValue");
    // Cycle time 0.0001 s: the filter counts tenths of a millisecond.
    QTest::newRow("plain") << 1.0 << false << 7.4 << 10 << 7;
    // The filter is divided by the cycle in milliseconds, and the doubled flag makes that 0.2
    // instead of 0.1: 1.0 / 0.2 = 5. The k-filter is rounded, 7.5 to 8 and 7.4 to 7, and then held
    // within 1 to 250.
    QTest::newRow("doubled cycle") << 1.0 << true << 7.5 << 5 << 8;
    QTest::newRow("k-filter 0") << 0.0 << false << 0.0 << 0 << 1;
    QTest::newRow("k-filter 300") << 0.5 << false << 300.0 << 5 << 250;
    QTest::newRow("filter above the range") << 5000.0 << false << 250.0 << 10000 << 250;
    // -1.0 / 0.1 gives -10, which as an unsigned number is huge and ends at the upper bound of
    // 10000. The k-filter is bounded as a signed value, so -2 becomes 1.
    QTest::newRow("negative filter read as unsigned") << -1.0 << false << -2.0 << 10000 << 1;
}

void TstZelCNCCfgRecords::inputMasksAndFilters()
{
    QFETCH(double, ifilter);
    QFETCH(bool, doubled);
    QFETCH(double, kfilter);
    QFETCH(int, filterValue);
    QFETCH(int, kValue);
    RecordingCore cnc;
    cnc.interpolation_period = 0.0001;
    cnc.xml_cfg.overspeed_2x = doubled;
    cnc.inputs_xor_mask = 0x12345678;
    cnc.inputs_xor_mask_hi64 = 0x9ABCDEF0;
    cnc.inputs_xor_mask_hi96 = 0x0F;
    cnc.adc_inversion_mask = 0x5;
    cnc.ifilter = ifilter;
    cnc.kfilter = kfilter;
    cnc.sendInputsXorMask();
    QCOMPARE(
        mailboxRecords(cnc),
        (CfgRecords{shortRecord(82, 0x12345678), shortRecord(83, 0x9ABCDEF0),
                    shortRecord(322, 0x0F), shortRecord(326, 0x5),
                    shortRecord(341, quint32(filterValue)), shortRecord(342, quint32(kValue))}));

    cnc.clear();
    cnc.sendOutputsXorMask(0xFFFF0001u, 0x80000000u);
    QCOMPARE(mailboxRecords(cnc),
             (CfgRecords{shortRecord(34, 0xFFFF0001u), shortRecord(35, 0x80000000u)}));
}

void TstZelCNCCfgRecords::inputFilterWithoutCycleTimeIsNotSent()
{
    RecordingCore cnc;
    cnc.interpolation_period = 0.0;
    LogCapture log;
    cnc.sendInputsXorMask();
    QCOMPARE(mailboxRecords(cnc, 341), CfgRecords{});
    // Only record 341 depends on the cycle time. The three input masks, the ADC inversion and the
    // k-filter still go out.
    QCOMPARE(mailboxRecords(cnc).size(), 5);
    QVERIFY(log.contains("division by zero: code 341"));
}

void TstZelCNCCfgRecords::constantAndSmoothingRecords()
{
    RecordingCore cnc;
    cnc.sendCV2Accel();
    const CfgRecords cv = mailboxRecords(cnc);
    QCOMPARE(cv.size(), 16);
    // Codes 184 and 185 alternate, so entries 4 and 5 are the pair with index 2 and entry 14 opens
    // the pair with index 7. That index is in the top four bits of the value: 0x2F00, 0x21FB,
    // 0x7F00.
    QCOMPARE(cv[4], (QVector<quint16>{184, 0, 0x2F00}));
    QCOMPARE(cv[5], (QVector<quint16>{185, 0xA3C2, 0x21FB}));
    QCOMPARE(cv[14], (QVector<quint16>{184, 0, 0x7F00}));

    cnc.clear();
    cnc.motor_matrix[1] = 0x19; // a tangential knife, direction bit set
    cnc.motor_smooth = 12;
    cnc.sendMotorSmooth();
    CfgRecords expected;
    // The tangential knife axis gets a smoothing of 1 whatever motor_smooth says, and the
    // direction bit in its matrix entry must not hide the knife type.
    for (quint32 axis = 0; axis < 8; ++axis)
        expected << shortRecord(187, (axis << 24) | (axis == 1 ? 1 : 12));
    QCOMPARE(mailboxRecords(cnc), expected);

    // In work status 2 the smoothing isn't sent at all, not even for some of the axes.
    cnc.setWorkStatus(2);
    cnc.clear();
    cnc.sendMotorSmooth();
    QCOMPARE(mailboxRecords(cnc), CfgRecords{});
}

void TstZelCNCCfgRecords::timers()
{
    RecordingCore cnc;
    cnc.setVariable(8100, 1);
    cnc.setVariable(8101, 300);
    cnc.setVariable(8102, 0x123456);
    cnc.setVariable(8103, 5);
    cnc.setVariable(8105, 40);
    cnc.sendZelTimers();
    const CfgRecords r = mailboxRecords(cnc);
    // Four timers with three records each, in the order 172, 173, 171. Each timer has four
    // variables, so 8105 is the second one of timer 1. The timer number is in the top byte, and
    // values go low word first: 0x123456 becomes 0x3456, 0x0012.
    QCOMPARE(r.size(), 12);
    QCOMPARE(r[0], (QVector<quint16>{172, 0x3456, 0x0012}));
    QCOMPARE(r[1], (QVector<quint16>{173, 5, 0}));
    QCOMPARE(r[2], (QVector<quint16>{171, 300, 0x0002}));
    QCOMPARE(r[3], (QVector<quint16>{172, 0, 0x0100}));
    QCOMPARE(r[5], (QVector<quint16>{171, 40, 0x0100}));
    QCOMPARE(r[11], (QVector<quint16>{171, 0, 0x0300}));

    cnc.clear();
    // The value is cut to 24 bits around the timer number: 0x0A0001 for timer 1 gives the words 1
    // and 0x010A. Timer 4 doesn't exist and sends nothing. The 171 record carries the 40 stored in
    // variable 8105, not the 7 passed in.
    cnc.sendZelTimerParam(1, 3, 0x0A0001);
    cnc.sendZelTimerParam(1, 0, 7);
    cnc.sendZelTimerParam(1, 1, 7);
    cnc.sendZelTimerParam(4, 2, 7);
    QCOMPARE(mailboxRecords(cnc),
             (CfgRecords{QVector<quint16>{173, 1, 0x010A}, QVector<quint16>{171, 40, 0x0102}}));
}

void TstZelCNCCfgRecords::spindleLink()
{
    RecordingCore cnc;
    cnc.inverter_enabled = true;
    // Variables 7221 to 7224 select the four addresses one by one. 7223 is left unset, so address
    // 9 must appear in no record, and its byte in record 98 stays 0.
    cnc.inverter_address = {5, 6, 9, 7};
    cnc.setVariable(7221, 1);
    cnc.setVariable(7222, 1);
    cnc.setVariable(7224, 1);
    cnc.rs485_speed = 3;
    cnc.rs485_8bits = true;
    cnc.rs485_parity = 2;
    cnc.rs485_2stops = true;
    cnc.inverter_registers_mask = 0xFF;
    for (int i = 0; i < 16; ++i)
        cnc.inverter_registers[size_t(i)] = 100 + i;
    cnc.sendSpindleModbus();
    CfgRecords expected{QVector<quint16>{100, 0x0201, 1}, QVector<quint16>{53, 0x0329, 0x0605},
                        QVector<quint16>{98, 0, 0x0700}, QVector<quint16>{54, 100, 101},
                        QVector<quint16>{55, 0xFF, 0}};
    // Only registers whose bit is set in the mask are sent: 0xFF covers the first eight of the
    // sixteen, under codes 56 to 63.
    for (int i = 0; i < 8; ++i)
        expected << shortRecord(56 + i, quint32(100 + i));
    expected << shortRecord(180, 31);
    QCOMPARE(mailboxRecords(cnc), expected);

    // An address that is not given never takes part, even when selected.
    cnc.clear();
    // Without address 5 its byte goes, 0x0605 to 0x0600, and the low word falls from 0x0329 to
    // 0x0301, a difference of 5 << 3.
    cnc.inverter_address[0] = -1;
    cnc.sendSpindleModbusMask();
    QCOMPARE(mailboxRecords(cnc),
             (CfgRecords{QVector<quint16>{53, 0x0301, 0x0600}, QVector<quint16>{98, 0, 0x0700}}));
}

void TstZelCNCCfgRecords::spindleLinkOff()
{
    RecordingCore cnc;
    cnc.inverter_address = {5, 6, 9, 7};
    cnc.setVariable(7221, 1);
    // The link isn't enabled here, so the address selected by 7221 is ignored: the address,
    // register and mask records are sent as zeros to clear the board, while record 180 keeps its
    // value.
    cnc.sendSpindleModbus();
    QCOMPARE(mailboxRecords(cnc),
             (CfgRecords{shortRecord(53, 0), shortRecord(98, 0), shortRecord(54, 0),
                         shortRecord(55, 0), shortRecord(180, 31)}));
    cnc.clear();
    cnc.sendSpindleModbusMask();
    cnc.offSpindleModbus();
    QCOMPARE(mailboxRecords(cnc),
             (CfgRecords{shortRecord(53, 0), shortRecord(98, 0), shortRecord(55, 0)}));
}

void TstZelCNCCfgRecords::spindleDacChannelOnlyOnQX10AndQX15()
{
    RecordingCore cnc;
    cnc.spindle_dac_channel = 3;
    // Before a board has reported itself, and after a QX012 has, the channel isn't sent.
    cnc.sendSpindleDacChannel();
    reportBoard(cnc, "000QX012");
    cnc.sendSpindleDacChannel();
    QCOMPARE(mailboxRecords(cnc), CfgRecords{});
    reportBoard(cnc, "000QX015A");
    cnc.sendSpindleDacChannel();
    reportBoard(cnc, "000QX010");
    cnc.sendSpindleDacChannel();
    QCOMPARE(mailboxRecords(cnc), CfgRecords{shortRecord(1125, 3)});
}

void TstZelCNCCfgRecords::ioMapping()
{
    RecordingCore cnc;
    cnc.iomapping[0] = {7, 1, 10, 11, 0};
    // Types 9 and 11 share the type byte 0x08 and differ by a flag added to the first field: 0x400
    // for 9, 0x800 for 11. Type 1 goes out as 0x01 without a flag.
    cnc.iomapping[3] = {5, 9, 1, 2, 0};
    // Types 6, 7 and 12 give no record, and 12 is logged as wrong. The entries after them are
    // still sent under their own index, so 31 appears as 0x1F.
    cnc.iomapping[4] = {1, 6, 1, 2, 0};
    cnc.iomapping[5] = {1, 12, 1, 2, 0};
    cnc.iomapping[6] = {1, 7, 1, 2, 0};
    cnc.iomapping[31] = {0x1FF, 11, 0xFFFF, 3, 0};
    LogCapture log;
    cnc.sendIOMappingCfg();
    QCOMPARE(mailboxRecords(cnc),
             (CfgRecords{shortRecord(80, 0), QVector<quint16>{81, 0x0100, 7, 10, 11},
                         QVector<quint16>{81, 0x0803, 5 | 0x400, 1, 2},
                         QVector<quint16>{81, 0x081F, 0x1FF | 0x800, 0xFFFF, 3}}));
    QCOMPARE(log.count("IOMapping: Wrong Mapping_Type ID: 12"), 1);
}

void TstZelCNCCfgRecords::adcMapping()
{
    RecordingCore cnc;
    // The input index is in the upper half of the record. The entry 0x20 is sent as 0, while 356,
    // though larger, goes out unchanged.
    cnc.adc_mapping = {100, 0x20, 356, 0};
    cnc.sendADCMappingCfg();
    QCOMPARE(mailboxRecords(cnc),
             (CfgRecords{shortRecord(176, 100), shortRecord(176, 0x10000),
                         shortRecord(176, 0x20000 | 356), shortRecord(176, 0x30000)}));
}

void TstZelCNCCfgRecords::qx15RecordsNeedFirmware17()
{
    RecordingCore cnc;
    cnc.boardFirmwareVersion = 16.9;
    cnc.sendQX15Config();
    QCOMPARE(mailboxRecords(cnc), CfgRecords{});
}

// Exact binary values: a cycle of 2^-10 s, 1024 units/s², 256 steps per unit give 0.25 steps
// per cycle squared.
static void binaryMotion(RecordingCore &cnc)
{
    cnc.interpolation_period = 0.0009765625;
    cnc.accelerations[0] = 1024.0;
    for (int axis = 0; axis < 8; ++axis)
        cnc.axisPulsesPerUnit[size_t(axis)] = 256.0;
}

void TstZelCNCCfgRecords::qx15Records()
{
    RecordingCore cnc;
    cnc.boardFirmwareVersion = 17.0;
    binaryMotion(cnc);
    cnc.axisPulsesPerUnit[1] = 200.0;
    cnc.border_jog_mask = 0x1FF;
    cnc.border_jog_distance[2] = 12.5;
    cnc.border_slow_down[2] = 0.26;
    cnc.sendQX15Config();
    const CfgRecords r = mailboxRecords(cnc);
    // Eight steps per unit, eight accelerations, the jog mask, and then a distance and a slow-down
    // record for each axis: 8 + 8 + 1 + 16 = 33.
    QCOMPARE(r.size(), 33);
    QCOMPARE(r[0], longRecord(8192, 0x4070000000000000ull)); // 256.0
    QCOMPARE(r[1], longRecord(8193, 0x4069000000000000ull)); // 200.0
    QCOMPARE(r[8], longRecord(8208, 0x3FD0000000000000ull)); // 0.25
    QCOMPARE(r[16], shortRecord(8224, 0x1FF));
    QCOMPARE(r[17], shortRecord(8225, 10));
    QCOMPARE(r[18], shortRecord(8241, 100));
    // Axis 2's pair starts at 17 + 2 * 2 = 21. The distance 12.5 is rounded up to 13, and the
    // slow-down is sent in hundredths, 0.26 as 26. The 10 and 100 of the other axes are the core's
    // initial values.
    QCOMPARE(r[21], shortRecord(8227, 13));
    QCOMPARE(r[22], shortRecord(8243, 26));
    QCOMPARE(r[32], shortRecord(8248, 100));
}

void TstZelCNCCfgRecords::axisAccelerations()
{
    RecordingCore cnc;
    binaryMotion(cnc);
    cnc.accelerations[4] = 1.0e9; // own and set: capped at 127
    cnc.accelerationFlags[4] = true;
    cnc.accelerations[5] = 1.0e9; // not set: axis 0's
    cnc.sendAxisAccelerations();
    const CfgRecords r = mailboxRecords(cnc);
    QCOMPARE(r.size(), 8);
    // Fixed point with 32 fraction bits, low word first, then the whole part and the axis number:
    // 0.25 * 2^32 = 0x40000000.
    QCOMPARE(r[0], (QVector<quint16>{168, 0, 0x4000, 0, 0}));
    QCOMPARE(r[4], (QVector<quint16>{168, 0, 0, 0x7F, 4}));
    QCOMPARE(r[5], (QVector<quint16>{168, 0, 0x4000, 0, 5}));
}

void TstZelCNCCfgRecords::gearCuttingFixedPointBelowFirmware17()
{
    RecordingCore cnc;
    cnc.boardFirmwareVersion = 16.9;
    cnc.setVariable(9251, 1.5);
    cnc.setVariable(9252, -0.25);
    cnc.sendGearCutterCfg();
    // Below firmware 17 both values are fixed point with 24 fraction bits in three words: 1.5 *
    // 2^24 = 0x01800000. The negative one is sign-extended, so its top word must be 0xFFFF.
    QCOMPARE(mailboxRecords(cnc), (CfgRecords{QVector<quint16>{336, 0, 0x0180, 0, 7},
                                              QVector<quint16>{338, 0, 0xFFC0, 0xFFFF, 7}}));
}

void TstZelCNCCfgRecords::gearCuttingFloatingPointFrom17()
{
    RecordingCore cnc;
    cnc.boardFirmwareVersion = 17.0;
    // From firmware 17 on the values are doubles, and record 338 holds a quotient: 0.25 divided by
    // the magnitude of -2.0 is 0.125. Record 336 keeps the sign.
    cnc.setVariable(9251, -2.0);
    cnc.setVariable(9252, 0.25);
    cnc.gear_r_ratio = 1.0;
    cnc.gear_l_ratio = 2.0;
    cnc.gear_sync_filter = 0.5;
    cnc.sendGearCutterCfg();
    QCOMPARE(
        mailboxRecords(cnc),
        (CfgRecords{longRecord(336, 0xC000000000000000ull), longRecord(338, 0x3FC0000000000000ull),
                    longRecord(339, 0x3FF0000000000000ull), longRecord(340, 0x4000000000000000ull),
                    longRecord(352, 0x3FE0000000000000ull), shortRecord(353, 7)}));

    cnc.clear();
    cnc.setVariable(9251, 0.0);
    LogCapture log;
    cnc.sendGearCutterCfg();
    QCOMPARE(mailboxRecords(cnc, 338), CfgRecords{});
    // A zero in 9251 drops only the quotient; the other five records are still sent.
    QCOMPARE(mailboxRecords(cnc).size(), 5);
    QVERIFY(log.contains("division by zero: code 338"));
}

// Z: rapid 1200 mm/min (20 mm/s), acceleration 500 mm/s² from axis 0, jog 600 mm/min.
static void extraAxisMachine(RecordingCore &cnc)
{
    cnc.setVariable(7003, 0);
    cnc.setVariable(7043, 1200);
    cnc.setVariable(7050, 600);
    cnc.setVariable(7053, 0.005);
    cnc.setVariable(7020, 0.25);
    cnc.accelerations[0] = 500.0;
    cnc.axes_plus[0].plus_pulses_per_unit = 12.3456;
    cnc.axes_plus[0].plus_hlimit_minus = 3;
    cnc.axes_plus[0].plus_hlimit_plus = 4;
    cnc.axes_plus[1].plus_hlimit_minus = 2;
    cnc.axes_plus[1].plus_hlimit_plus = -1;
    cnc.hard_limit_enabled[0] = 1 << 2;
    cnc.hard_limit_sensor[0][2] = 9;
}

void TstZelCNCCfgRecords::extraAxis()
{
    RecordingCore cnc;
    extraAxisMachine(cnc);
    cnc.updateAxisPlusCfg();
    // Ramp times are speed over acceleration in ms: 20 / 500 s = 40 for rapid, 10 / 500 s = 20 for
    // jog. 12.3456 goes out in thousandths, rounded to 12346. In 0x0409 the low byte is 9, the
    // input of axis 2's enabled side 0 limit, instead of the configured 3; side 1 has none enabled
    // and keeps 4. An input of -1 becomes 0xFF.
    QCOMPARE(mailboxRecords(cnc),
             (CfgRecords{shortRecord(5701, 0), shortRecord(8330, 1200), shortRecord(8331, 40),
                         shortRecord(1194, 1200), shortRecord(8511, 12346), shortRecord(1195, 250),
                         shortRecord(8525, 0x0409), shortRecord(8505, 0xFF02),
                         shortRecord(8342, 20), shortRecord(8341, 600)}));
}

void TstZelCNCCfgRecords::extraAxisWithoutZAcceleration()
{
    RecordingCore cnc;
    extraAxisMachine(cnc);
    cnc.accelerations[0] = 0.0;
    LogCapture log;
    cnc.updateAxisPlusCfg();
    // Both ramp times divide by the acceleration, so both are left out and logged, while the jog
    // speed itself still goes out.
    QCOMPARE(mailboxRecords(cnc, 8331), CfgRecords{});
    QCOMPARE(mailboxRecords(cnc, 8342), CfgRecords{});
    QCOMPARE(mailboxRecords(cnc, 8341), CfgRecords{shortRecord(8341, 600)});
    QVERIFY(log.contains("division by zero: code 8331"));
    QVERIFY(log.contains("division by zero: code 8342"));
}

void TstZelCNCCfgRecords::extraAxisCarriesTheLaserFocus()
{
    RecordingCore cnc;
    extraAxisMachine(cnc);
    cnc.laser_focus_axis = true;
    cnc.updateAxisPlusCfg();
    const CfgRecords r = mailboxRecords(cnc);
    // The laser focus puts record 5539 in front and changes 5701 from 0 to 6, which the core also
    // stores in its own variable.
    QCOMPARE(r.mid(0, 2), (CfgRecords{shortRecord(5539, 1), shortRecord(5701, 6)}));
    QCOMPARE(cnc.getFVariable(5701), 6.0);

    cnc.clear();
    cnc.laser_focus_axis = false;
    // The other setting brings record 5539 as well, but 5701 must return to 0 and not keep the 6
    // from before.
    cnc.thc_axis_plus0 = 1;
    cnc.updateAxisPlusCfg();
    QCOMPARE(mailboxRecords(cnc).mid(0, 2),
             (CfgRecords{shortRecord(5539, 1), shortRecord(5701, 0)}));
}

void TstZelCNCCfgRecords::displayFactors_data()
{
    QTest::addColumn<int>("unit");
    QTest::addColumn<double>("rotary");
    QTest::newRow("degrees") << 0 << 180.0 / M_PI;
    QTest::newRow("radians") << 1 << 1.0;
    QTest::newRow("grads") << 2 << 200.0 / M_PI;
    // An unknown unit falls back to degrees.
    QTest::newRow("other") << 5 << 180.0 / M_PI;
}

void TstZelCNCCfgRecords::displayFactors()
{
    QFETCH(int, unit);
    QFETCH(double, rotary);
    RecordingCore cnc;
    // The factor follows the mapped axis, not the position: 3, 10 and 8 are rotary and sit at
    // positions 3, 5 and 6, while 9 and 11 keep a factor of 1.
    cnc.axis_mapping = {0, 1, 2, 3, 9, 10, 8, 11};
    cnc.display_dimension_angular = unit;
    cnc.updateK4Display();
    const std::array<double, 8> expected{{1, 1, 1, rotary, 1, rotary, rotary, 1}};
    for (int axis = 0; axis < 8; ++axis)
        QCOMPARE(cnc.axisDisplayFactors[size_t(axis)], expected[size_t(axis)]);
    // The factors are for display only, so updating them must not send anything to the board.
    QVERIFY(cnc.records().isEmpty());
}

ZEL_TEST(TstZelCNCCfgRecords)
#include "tst_zelcnc_cfgrecords.moc"
