// The laser head: the laser cutting mode frames of device command 100, the gas codes, the
// laser control settings and the focus axis, the power ramp switch, the on-the-fly Z
// correction and the generator.
#include "laserrig.h"
#include <support/mailboxrecords.h>

#include <core/kcalibrationhc.h>
#include <support/bytes.h>
#include <support/logcapture.h>
#include <support/zeltestregistry.h>

#include <QtTest>
#include <thread>

using Records = QList<QVector<quint16>>;

// The RecordingCore keeps what the core object sends, so the tests compare exact bytes and
// records. Mode data is read as three frames through sentFrames(), settings as number and value
// pairs through mailboxRecords(). Numbers in the frames are stored low byte first.
class TstZelCNCLaserHead : public QObject
{
    Q_OBJECT

private slots:
    void framesOffALaserTableLeaveTheModeAsItWas_data();
    void framesOffALaserTableLeaveTheModeAsItWas();
    void firstFrameFollowsTheFirmware_data();
    void firstFrameFollowsTheFirmware();
    void rampFrame();
    void rampPowersFollowTheRoundedNominalPower_data();
    void rampPowersFollowTheRoundedNominalPower();
    void freshModeHasAFlatRamp();
    void fieldsKeepToTheirWidth();
    void pressureFrame();
    void gasCodes_data();
    void gasCodes();
    void controlSettingsWithoutLaserCutting();
    void controlSettingsWithLaserCutting_data();
    void controlSettingsWithLaserCutting();
    void controlSettingsFromTheInterpreterThread();
    void focusAxis();
    void rampSwitch_data();
    void rampSwitch();
    void flyCorrection_data();
    void flyCorrection();
    void generator_data();
    void generator();
    void laserLift_data();
    void laserLift();
};

// A laser machine of `type`: X and Y at 1000 steps per mm, Z at 40000, a controller cycle of
// 1 ms, firmware 15.9, the laser control enabled, nominal power 3000 W, the gases' outputs and
// channels 0x12 (oxygen), 0x32 (air) and 0x45 (nitrogen).
static void laserMachine(RecordingCore &cnc, int type)
{
    cnc.xml_cfg.profile_type = type;
    cnc.axisPulsesPerUnit[0] = 1000.0;
    cnc.axisPulsesPerUnit[1] = 1000.0;
    cnc.axisPulsesPerUnit[2] = 40000.0;
    cnc.interpolation_period = 0.001;
    cnc.xml_cfg.overspeed_2x = false;
    cnc.boardFirmwareVersion = 15.9;
    cnc.laser_enabled = true;
    // A gas code is the output in the high four bits and the channel in the low four: output 4
    // with channel 5 gives 0x45.
    cnc.laser_out_o2 = 1;
    cnc.laser_channel_o2 = 2;
    cnc.laser_out_air = 3;
    cnc.laser_channel_air = 2;
    cnc.laser_out_n2 = 4;
    cnc.laser_channel_n2 = 5;
    // The divisor for laser powers: a power of 3000 W becomes the full scale of 4095.
    cnc.setVariable(8295, 3000);
}

// The frames the core object sent as device command 100 to the controller, sub-address 0.
static QList<QByteArray> sentFrames(const RecordingCore &cnc)
{
    QList<QByteArray> frames;
    for (const DeviceCommand &c : cnc.deviceCommands()) {
        // Other device traffic is dropped, and the frames stay in the order they were sent, so
        // index 0 is the first frame of a mode.
        if (c.device == 2 && c.subAddress == 0 && c.command == 100)
            frames << c.payload;
    }
    return frames;
}

static int word16(const QByteArray &frame, int at)
{
    // The casts to quint8 matter where char is signed: 0xEE would otherwise extend to a negative
    // number and spoil the sum. The bytes EE 02 give 0x02EE = 750.
    return quint8(frame.at(at)) | quint8(frame.at(at + 1)) << 8;
}

static qint32 int32At(const QByteArray &frame, int at)
{
    // Put together unsigned, so that a set top bit does not overflow the shift; the last cast then
    // yields negative values.
    return qint32(quint32(word16(frame, at)) | quint32(word16(frame, at + 2)) << 16);
}

void TstZelCNCLaserHead::framesOffALaserTableLeaveTheModeAsItWas_data()
{
    QTest::addColumn<int>("dieBoard");
    QTest::addColumn<QByteArray>("pierce3Time");
    QTest::newRow("no die board: no pierce time") << 0 << bytes({0, 0});
    QTest::newRow("die board: pierce 3's 750 ms") << 1 << bytes({0xEE, 0x02});
}

// On machine type 3 without laser cutting the frames carry replacement values: cut power 100 W and
// no pierce stages. These must not leak into the stored mode or into what lasersettings_save()
// writes. The die-board setting alone lets pierce 3's time through.
void TstZelCNCLaserHead::framesOffALaserTableLeaveTheModeAsItWas()
{
    QFETCH(int, dieBoard);
    QFETCH(QByteArray, pierce3Time);
    LaserProfile profile;
    RecordingCore cnc;
    laserMachine(cnc, 3);
    cnc.laser_die_board = dieBoard;
    cnc.editLaserMode(2, [](laser_cutting_mode_t &m) {
        m.pierce_type = 2;
        m.ramp_enabled = true;
        m.cut.power = 70;
        m.pierce[1].time = 0.25;
        m.pierce[2].time = 0.5;
        m.pierce[3].time = 0.75;
    });
    cnc.sendLaserMode(2);
    const QList<QByteArray> frames = sentFrames(cnc);
    QCOMPARE(frames.size(), 3);
    for (int i = 0; i < 3; ++i) {
        // Each frame starts with a 1, followed by its own number from 1 to 3.
        QCOMPARE(quint8(frames[i].at(0)), quint8(1));
        QCOMPARE(quint8(frames[i].at(1)), quint8(i + 1));
    }
    // Cut power 100 W: 100 x 4095 / 3000 = 136; no pierce stage in use.
    QCOMPARE(frames[0].mid(5, 2), bytes({0x88, 0x00}));
    QCOMPARE(frames[0].mid(25, 2), bytes({0, 0}));
    QCOMPARE(frames[0].mid(43, 2), bytes({0, 0}));
    QCOMPARE(frames[1].mid(12, 2), pierce3Time);

    // The mode is read after sending, and the saved attributes after that, so a change made while
    // building the frames would be caught in both places.
    const laser_cutting_mode_t stored = cnc.laserModeSnapshot(2);
    QCOMPARE(stored.pierce_type, 2);
    QCOMPARE(stored.ramp_enabled, true);
    QCOMPARE(int(stored.cut.power), 70);
    cnc.lasersettings_save();
    const KXmlItem *cut = cnc.getItem(QStringLiteral("cnc-preset2-laser-cut"));
    QVERIFY(cut);
    QCOMPARE(cut->attribute(QStringLiteral("power")), QStringLiteral("70"));
    QCOMPARE(cut->attribute(QStringLiteral("pierce-type")), QStringLiteral("2"));
    QCOMPARE(cut->attribute(QStringLiteral("ramp")), QStringLiteral("1"));
}

// From firmware 16.5 in these rows the initial reference takes four bytes instead of two, which
// moves what follows by two and makes the frame 62 bytes long. The first byte of the tail follows
// laser_enabled.
void TstZelCNCLaserHead::firstFrameFollowsTheFirmware_data()
{
    QTest::addColumn<double>("firmware");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<QByteArray>("tail"); // from byte 51
    // The initial reference 1500 at height 5, then 5000 and the end mark 25000.
    QTest::newRow("15.9: 60 bytes")
        << 15.9 << true << bytes({1, 7, 0xDC, 0x05, 0x88, 0x13, 0x00, 0xA8, 0x61});
    QTest::newRow("16.5: 62 bytes, a 32-bit reference")
        << 16.5 << false << bytes({0, 7, 0xDC, 0x05, 0x00, 0x00, 0x88, 0x13, 0x00, 0xA8, 0x61});
}

void TstZelCNCLaserHead::firstFrameFollowsTheFirmware()
{
    QFETCH(double, firmware);
    QFETCH(bool, enabled);
    QFETCH(QByteArray, tail);
    LaserProfile profile;
    RecordingCore cnc;
    laserMachine(cnc, 4);
    cnc.boardFirmwareVersion = firmware;
    cnc.laser_enabled = enabled;
    cnc.laser_initial_height = 5.0;
    // 1000 at height 0 rising by 100 a unit.
    cnc.createCalibrationHC()->setPoints({{0.0, 0.0, 1000}, {10.0, 0.0, 2000}});
    cnc.editLaserMode(7, [](laser_cutting_mode_t &m) {
        // The values run height, power, frequency, duty, gas type, gas pressure and focus; the
        // last is the time in seconds.
        m.cut = {1.5, 1500, 5000, 50, 2, 1.2, -1.25, 0.0, 0.0, 0.0};
        m.pierce[1] = {3.0, 3000, 1000, 100, 1, 0.8, 2.0, 1.0, 0.0, 0.25};
        m.pierce_type = 1;
    });
    cnc.sendLaserMode(7);
    const QList<QByteArray> frames = sentFrames(cnc);
    QCOMPARE(frames.size(), 3);
    QCOMPARE(frames[0].size(), 51 + tail.size());
    // The cut reference 1150 at 1.5; 1500 W, 5000 Hz, 50 % and the nitrogen code 0x45; focus
    // -1.25 mm in 24 bits; pierce 1 at 3 mm with 3000 W, 1000 Hz, 100 %, air (0x32) for 250 ms.
    QCOMPARE(frames[0].mid(0, 30),
             bytes({1,    1,    0x7E, 0x04, 0x00, 0xFF, 0x07, 0x88, 0x13, 0xFF,
                    0x07, 0x45, 0x1E, 0xFB, 0xFF, 0xB8, 0x0B, 0x00, 0xFF, 0x0F,
                    0xE8, 0x03, 0xFF, 0x0F, 0x32, 0xFA, 0x00, 0xD0, 0x07, 0x00}));
    QCOMPARE(frames[0].mid(51), tail);
}

// Mode 5 of a laser table: speed 6000 mm/min, ramp points at 0, 50 and 100 % of it, duties
// 10, 40, 90 % of the cut's 50 % and powers 10, 50, 80 % of its 1500 W.
static void rampMode(RecordingCore &cnc)
{
    // The ramp values are percentages of the mode's own speed, duty and power, so changing
    // m.cut.power later also moves the ramp powers.
    cnc.editLaserMode(5, [](laser_cutting_mode_t &m) {
        m.speed = 6000;
        m.cut.power = 1500;
        m.cut.duty = 50;
        m.on_delay = 12;
        m.off_delay = 70000;
        const int speeds[] = {0, 50, 100}, duties[] = {10, 40, 90}, powers[] = {10, 50, 80};
        for (int k = 0; k < 3; ++k) {
            m.ramp_speed[k] = speeds[k];
            m.ramp_duty[k] = duties[k];
            m.ramp_power[k] = powers[k];
        }
    });
}

// The ramp fills bytes 24 to 63 of the second frame: three speeds, three duties, three powers,
// then two duty slopes and two power slopes. The point values are rounded to nearest, the slopes
// cut toward zero.
void TstZelCNCLaserHead::rampFrame()
{
    RecordingCore cnc;
    laserMachine(cnc, 4);
    rampMode(cnc);
    cnc.sendLaserMode(5);
    const QList<QByteArray> frames = sentFrames(cnc);
    QCOMPARE(frames.size(), 3);
    const QByteArray f2 = frames[1];
    QCOMPARE(f2.size(), 64);
    // The delays keep their low 16 bits.
    QCOMPARE(word16(f2, 20), 12);
    // 70000 does not fit into 16 bits and 4464 is left. The delays wrap, whereas the pierce times
    // in fieldsKeepToTheirWidth() are held at 65535.
    QCOMPARE(word16(f2, 22), 70000 - 65536);
    // (1000 + 1000) x r x 6000 / 12000 x 0.001 x 65536 = r x 65536.
    QCOMPARE(int32At(f2, 24), 0);
    // The divisor 12000 is 2 x 60 x 100: the mean of the X and Y resolutions, minutes to seconds
    // and percent to a fraction. The factor 65536 gives 16 fractional bits per controller cycle.
    QCOMPARE(int32At(f2, 28), 3276800);
    QCOMPARE(int32At(f2, 32), 6553600);
    // r x 50 x 0.4095: 204.75, 819, 1842.75.
    QCOMPARE(word16(f2, 36), 205);
    QCOMPARE(word16(f2, 38), 819);
    QCOMPARE(word16(f2, 40), 1843);
    // r x 1500 x 40.95 / 3000: 204.75, 1023.75, 1638.
    QCOMPARE(word16(f2, 42), 205);
    QCOMPARE(word16(f2, 44), 1024);
    QCOMPARE(word16(f2, 46), 1638);
    // Slopes x 2^24 / 3276800 = x 5.12, toward zero: 614, 1024, 819 and 614 steps.
    QCOMPARE(int32At(f2, 48), 3143);
    QCOMPARE(int32At(f2, 52), 5242);
    QCOMPARE(int32At(f2, 56), 4193);
    QCOMPARE(int32At(f2, 60), 3143);
}

// The nominal power is rounded before the division. 1.4 W therefore divides by 1 and gives 10 x 10
// x 40.95 = 4095, while 0.4 W rounds to 0 and is handled like a missing or negative value: powers
// of 0 and a log line.
void TstZelCNCLaserHead::rampPowersFollowTheRoundedNominalPower_data()
{
    QTest::addColumn<double>("nominal");
    QTest::addColumn<QList<int>>("powers");
    QTest::addColumn<bool>("logged");
    // Cut power 10 W, ramp powers 10, 50 and 80 %: r x 10 x 40.95 / round(nominal).
    QTest::newRow("3000 W") << 3000.0 << QList<int>{1, 7, 11} << false;
    QTest::newRow("1.4 W divides by 1") << 1.4 << QList<int>{4095, 20475, 32760} << false;
    QTest::newRow("0.4 W: no ramp power") << 0.4 << QList<int>{0, 0, 0} << true;
    QTest::newRow("none: no ramp power") << 0.0 << QList<int>{0, 0, 0} << true;
    QTest::newRow("negative: no ramp power") << -5.0 << QList<int>{0, 0, 0} << true;
}

void TstZelCNCLaserHead::rampPowersFollowTheRoundedNominalPower()
{
    QFETCH(double, nominal);
    QFETCH(QList<int>, powers);
    QFETCH(bool, logged);
    RecordingCore cnc;
    laserMachine(cnc, 4);
    rampMode(cnc);
    // Runs after rampMode(), which sets 1500 W, and replaces just the cut power; the ramp
    // percentages stay.
    cnc.editLaserMode(5, [](laser_cutting_mode_t &m) { m.cut.power = 10; });
    cnc.setVariable(8295, nominal);
    LogCapture log;
    cnc.sendLaserMode(5);
    const QList<QByteArray> frames = sentFrames(cnc);
    QCOMPARE(frames.size(), 3);
    QCOMPARE((QList<int>{word16(frames[1], 42), word16(frames[1], 44), word16(frames[1], 46)}),
             powers);
    QCOMPARE(log.contains(QStringLiteral("ramp powers 0")), logged);
    // The duties do not depend on it.
    QCOMPARE(word16(frames[1], 38), 819);
}

// Sending a mode that was not set up creates it. Its ramp points coincide, so a slope would divide
// by a speed difference of 0; it is sent as 0 instead and logged once for each of the two ramp
// sections.
void TstZelCNCLaserHead::freshModeHasAFlatRamp()
{
    RecordingCore cnc;
    laserMachine(cnc, 4);
    LogCapture log;
    cnc.sendLaserMode(9);
    QVERIFY(cnc.getLaserMode(9));
    const QList<QByteArray> frames = sentFrames(cnc);
    QCOMPARE(frames.size(), 3);
    QCOMPARE(frames[1].mid(24), QByteArray(40, '\0'));
    QCOMPARE(log.count(QStringLiteral("are equal, their slopes sent as 0")), 2);
}

// Values too large for their field stop at its limit instead of wrapping. The signed 24-bit limits
// are 8388607 (FF FF 7F) and -8388608 (00 00 80), for the height and the focus of pierce 3.
void TstZelCNCLaserHead::fieldsKeepToTheirWidth()
{
    RecordingCore cnc;
    laserMachine(cnc, 4);
    rampMode(cnc);
    cnc.editLaserMode(5, [](laser_cutting_mode_t &m) {
        m.pierce_type = 3;
        m.pierce[3].height = 9000.0; // 9,000,000 thousandths: beyond 24 bits
        m.pierce[3].focus = -9000.0; // and below
        m.pierce[3].time = 70.0;     // 70,000 ms: beyond 16 bits
        m.ramp_duty[2] = 5000;       // 5000 x 50 x 0.4095 = 102375
        m.speed = 1e9;               // ramp speeds beyond 32 bits
    });
    LogCapture log;
    cnc.sendLaserMode(5);
    const QList<QByteArray> frames = sentFrames(cnc);
    QCOMPARE(frames.size(), 3);
    const QByteArray f2 = frames[1];
    QCOMPARE(f2.mid(2, 3), bytes({0xFF, 0xFF, 0x7F}));
    QCOMPARE(f2.mid(14, 3), bytes({0x00, 0x00, 0x80}));
    QCOMPARE(word16(f2, 12), 65535);
    QCOMPARE(word16(f2, 40), 65535);
    // At 1e9 mm/min both points above 0 % pass the 32-bit limit, so the two speeds become equal at
    // the maximum.
    QCOMPARE(int32At(f2, 28), 2147483647);
    QCOMPARE(int32At(f2, 32), 2147483647);
    QVERIFY(log.contains(QStringLiteral("pierce 3 height")));
    QVERIFY(log.contains(QStringLiteral("ramp duty")));
}

void TstZelCNCLaserHead::pressureFrame()
{
    RecordingCore cnc;
    laserMachine(cnc, 4);
    cnc.laser_ratio_n2 = 2.0;
    cnc.editLaserMode(1, [](laser_cutting_mode_t &m) {
        m.cut.gas_pressure = 1.5;
        m.cut.gas_type = 2;
    });
    cnc.setVariable(8554, 1);
    cnc.sendLaserMode(1);
    const QList<QByteArray> frames = sentFrames(cnc);
    QCOMPARE(frames.size(), 3);
    QCOMPARE(frames[2].size(), 17);
    // 1.5 x the nitrogen ratio 2.0 x 1000 = 3000: the pressure is scaled by the ratio of the
    // mode's cut gas.
    QCOMPARE(word16(frames[2], 2), 3000);
    // With variable 8554 at 1 the last byte is 0x32, the code of gas type 1, although the mode
    // cuts with type 2, whose code is 0x45.
    QCOMPARE(quint8(frames[2].at(16)), quint8(0x32));
}

// The two unknown rows cover the first number past the known gases and the largest a byte can
// hold.
void TstZelCNCLaserHead::gasCodes_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("code");
    QTest::newRow("oxygen") << 0 << 0x12;
    QTest::newRow("air") << 1 << 0x32;
    QTest::newRow("nitrogen") << 2 << 0x45;
    QTest::newRow("unknown 3") << 3 << 0;
    QTest::newRow("unknown 255") << 255 << 0;
}

void TstZelCNCLaserHead::gasCodes()
{
    QFETCH(int, type);
    QFETCH(int, code);
    RecordingCore cnc;
    laserMachine(cnc, 4);
    LogCapture log;
    QCOMPARE(cnc.getLaserGasType(quint8(type)), code);
    // The warning is expected for types above 2 alone; the comparison with a bool also fails if a
    // known gas is logged as unknown.
    QCOMPARE(log.contains(QStringLiteral("LASER==CFG::Unknown Gas Type: %1").arg(type)), type > 2);
    laser_pierce_cfg step;
    // gas_type is signed here, so 255 is stored as -1 and must still give code 0. gasType() takes
    // no core argument but answers with the outputs and channels set above.
    step.gas_type = qint8(type);
    QCOMPARE(step.gasType(), code);
}

// Laser control settings: ramp from 10 % at 1000 mm/min to 90 % at 6000 mm/min, the laser on
// output 4, the power on analog output 7, the head's sensor on input 3, probing at 500, the
// initial approach at 2.5 mm with reference 1234.6, outputs 1 (on), 2 and 3 (gases) and 4
// (beam).
static void laserControl(RecordingCore &cnc, bool enabled)
{
    cnc.laser_enabled = enabled;
    cnc.laser_pwm_min = 10;
    cnc.laser_pwm_max = 90;
    cnc.laser_speed_min = 1000;
    cnc.laser_speed_max = 6000;
    cnc.laser_pwm_channel = 4;
    cnc.laser_dac_channel = 7;
    cnc.laser_hc_channel = 3;
    cnc.laser_probing_speed = 500;
    cnc.laser_initial_height = 2.5;
    cnc.laser_initial_ref = 1234.6;
    cnc.laser_out_on = 1;
    cnc.laser_out_gas1 = 2;
    cnc.laser_out_gas2 = 3;
    cnc.laser_out_beam = 4;
}

// Without laser cutting on a type 3 machine, the laser settings shrink to the on flag (1184) and
// the analog channel (1173). The records of the two axis updates are captured first, then cleared,
// so that updateLaserCfg() can be compared as the same records plus these two.
void TstZelCNCLaserHead::controlSettingsWithoutLaserCutting()
{
    RecordingCore cnc;
    laserMachine(cnc, 3);
    laserControl(cnc, true);
    cnc.laser_cutting = false;
    cnc.updateAxisPlusCfg();
    cnc.updateAxisFocusCfg();
    const Records axes = mailboxRecords(cnc);
    cnc.clear();
    cnc.updateLaserCfg();
    QCOMPARE(mailboxRecords(cnc), (axes + Records{shortRecord(1184, 1), shortRecord(1173, 7)}));
    QCOMPARE(cnc.thc_axis_plus0, 0);
}

// Laser cutting on type 3 and a type 4 table without the flag must behave alike. In the formula e
// and g are the lower and upper ramp speeds in steps per cycle with 16 fractional bits; this slope
// is rounded to nearest, 10063.8 to 10064.
void TstZelCNCLaserHead::controlSettingsWithLaserCutting_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("laserCutting");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<int>("slope");
    // e = 1000 / 60 x 1000 x 0.001 x 65536 = 1092266.7, g = 6553600;
    // (3685 - 409) / (g - e) x 2^24 = 10063.8.
    QTest::newRow("laser cutting") << 3 << true << true << 10064;
    QTest::newRow("laser table") << 4 << false << true << 10064;
    QTest::newRow("ramp disabled") << 3 << true << false << 0;
}

void TstZelCNCLaserHead::controlSettingsWithLaserCutting()
{
    QFETCH(int, type);
    QFETCH(bool, laserCutting);
    QFETCH(bool, enabled);
    QFETCH(int, slope);
    RecordingCore cnc;
    laserMachine(cnc, type);
    laserControl(cnc, enabled);
    cnc.laser_cutting = laserCutting;
    cnc.updateLaserCfg();
    Records records = mailboxRecords(cnc);
    // The records of the axes come first and are skipped here. From this one on the list is
    // compared to its very end, so a surplus record fails too.
    const int from = records.indexOf(shortRecord(1184, enabled ? 1 : 0));
    QVERIFY(from >= 0);
    // The power limits are 10 and 90 % of 4095 without the fraction, 409 and 3685. The reference
    // 1234.6 is rounded to 1235 and the height of 2.5 mm is sent as 2500. The four outputs share
    // one value, the first in the lowest byte. With the ramp disabled the limits are still sent,
    // but the slope is 0.
    QCOMPARE(
        records.mid(from),
        (Records{shortRecord(1184, enabled ? 1 : 0), shortRecord(1173, 7), shortRecord(64, 409),
                 shortRecord(65, 3685), shortRecord(8031, 3), shortRecord(1172, 4),
                 shortRecord(68, 1092267), shortRecord(70, 6553600),
                 shortRecord(66, quint32(slope)), shortRecord(1189, 500), shortRecord(1192, 1235),
                 shortRecord(1193, 2500), shortRecord(1196, 0x04030201)}));
    // Stays 0 when laser cutting is off, as the previous test shows.
    QCOMPARE(cnc.thc_axis_plus0, 1);
    QCOMPARE(cnc.thc_channel[0], 19);
}

void TstZelCNCLaserHead::controlSettingsFromTheInterpreterThread()
{
    RecordingCore cnc;
    laserMachine(cnc, 4);
    laserControl(cnc, true);
    std::thread interpreter([&cnc] { cnc.updateLaserCfg(); });
    // The join ends the other thread before its results are looked at. The GUI thread's part still
    // needs the event loop, which the waiting check below keeps running; it looks for 1196 because
    // that is the last record of the settings.
    interpreter.join();
    // Nothing leaves from that thread; the GUI thread sends it all and sets up the head's
    // height control.
    QTRY_VERIFY(mailboxRecords(cnc).contains(shortRecord(1196, 0x04030201)));
    QVERIFY(cnc.callsOnGuiThread());
    QCOMPARE(cnc.thc_channel[0], 19);
}

void TstZelCNCLaserHead::focusAxis()
{
    RecordingCore cnc;
    laserMachine(cnc, 4);
    cnc.axes_plus[1].plus_pulses_per_unit = 100;
    cnc.axes_plus[1].plus_hlimit_plus = 5;
    cnc.axes_plus[1].plus_hlimit_minus = 6;
    cnc.xml_cfg.laser_focus_speed = 12.7;
    cnc.xml_cfg.laser_atime = 0.2;
    cnc.updateAxisFocusCfg();
    // The resolution is sent x 1000 and the time in milliseconds, 0.2 s as 200, while the speed
    // 12.7 is cut to 12. The two limit inputs share one value, the plus one in the high byte: 5 x
    // 256 + 6 = 1286.
    QCOMPARE(mailboxRecords(cnc),
             (Records{shortRecord(8491, 100000), shortRecord(8492, 12), shortRecord(8493, 200),
                      shortRecord(8494, 12), shortRecord(8495, 200), shortRecord(8505, 1286)}));
}

// Values above 0.5 switch the ramp off; 0.5 itself still counts as on. Off sends 9 as the value of
// 1173 instead of the configured channel 7. With the control disabled, switching on sends that
// channel again but leaves 1184 at 0.
void TstZelCNCLaserHead::rampSwitch_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<QString>("line");
    QTest::addColumn<Records>("records");
    QTest::newRow("1: off") << 1.0 << true << "laserDisableRamp()"
                            << Records{shortRecord(1184, 0), shortRecord(1173, 9)};
    QTest::newRow("0.6: off") << 0.6 << true << "laserDisableRamp()"
                              << Records{shortRecord(1184, 0), shortRecord(1173, 9)};
    QTest::newRow("0: on") << 0.0 << true << "laserEnableRAMP; true"
                           << Records{shortRecord(1184, 1), shortRecord(1173, 7)};
    QTest::newRow("0.5 with the control disabled")
        << 0.5 << false << "laserEnableRAMP; false"
        << Records{shortRecord(1184, 0), shortRecord(1173, 7)};
}

void TstZelCNCLaserHead::rampSwitch()
{
    QFETCH(double, value);
    QFETCH(bool, enabled);
    QFETCH(QString, line);
    QFETCH(Records, records);
    RecordingCore cnc;
    laserMachine(cnc, 4);
    cnc.laser_enabled = enabled;
    cnc.laser_dac_channel = 7;
    LogCapture log;
    // setGVariable() acts on the new value, unlike the setVariable() used for the preparation. The
    // variable keeps the number as given, 0.6 and not 1.
    cnc.setGVariable(8299, value);
    QCOMPARE(mailboxRecords(cnc), records);
    QVERIFY(log.contains(line));
    QCOMPARE(cnc.getFVariable(8299), value);
}

// The gain is cycle x steps per mm x 2^24 x 5, held at 2000000000. The correction is the change of
// the value in steps x 65536, and the change is held at 20000 steps either way: back by 0.25 mm is
// -10000 steps, so -655360000.
void TstZelCNCLaserHead::flyCorrection_data()
{
    QTest::addColumn<double>("from");
    QTest::addColumn<double>("to");
    QTest::addColumn<double>("cycle");
    QTest::addColumn<int>("gain");
    QTest::addColumn<int>("correction");
    // 0.001 x 40000 x 2^24 x 5 = 3355443200: limited. 0.0001: 335544320.
    QTest::newRow("0.5 mm: 20000 steps") << 0.0 << 0.5 << 0.001 << 2000000000 << 1310720000;
    QTest::newRow("1 mm: limited") << 0.0 << 1.0 << 0.001 << 2000000000 << 1310720000;
    QTest::newRow("back by 0.25 mm") << 0.5 << 0.25 << 0.0001 << 335544320 << -655360000;
    QTest::newRow("-2 mm: limited") << 0.0 << -2.0 << 0.0001 << 335544320 << -1310720000;
}

void TstZelCNCLaserHead::flyCorrection()
{
    QFETCH(double, from);
    QFETCH(double, to);
    QFETCH(double, cycle);
    QFETCH(int, gain);
    QFETCH(int, correction);
    RecordingCore cnc;
    laserMachine(cnc, 4);
    cnc.interpolation_period = cycle;
    // Sets the starting point without sending anything, otherwise the exact comparison below would
    // find more than two records.
    cnc.setVariable(8140, from);
    cnc.setGVariable(8140, to);
    QCOMPARE(mailboxRecords(cnc),
             (Records{shortRecord(240, quint32(gain)), shortRecord(230, quint32(correction))}));
    QCOMPARE(cnc.getFVariable(8140), to);
    // The same value again changes nothing.
    cnc.clear();
    // The correction depends on the difference from the stored value, so a repeat leaves nothing
    // to send.
    cnc.setGVariable(8140, to);
    QCOMPARE(mailboxRecords(cnc), Records{});
}

// Variable 8130 is frequency 8133 times factor 8132, held at 2e9: 1.5e9 x 2 stops there. It is
// computed even with switch 7372 off; just the record is withheld. A step of 0.5 is too small and
// leaves 8130 at 0, though 8133 itself takes the value.
void TstZelCNCLaserHead::generator_data()
{
    QTest::addColumn<int>("variable");
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("outputSwitch");
    QTest::addColumn<double>("output"); // G-variable 8130
    QTest::addColumn<Records>("records");
    QTest::newRow("frequency 1000 x 2")
        << 8133 << 1000.0 << 1 << 2000.0 << Records{shortRecord(225, 2000)};
    QTest::newRow("frequency, output off") << 8133 << 1000.0 << 0 << 2000.0 << Records{};
    QTest::newRow("frequency limited")
        << 8133 << 1.5e9 << 1 << 2e9 << Records{shortRecord(225, 2000000000)};
    QTest::newRow("frequency changed by 0.5 only") << 8133 << 0.5 << 1 << 0.0 << Records{};
    QTest::newRow("acceleration 300")
        << 8131 << 300.0 << 1 << 0.0 << Records{shortRecord(226, 300)};
}

void TstZelCNCLaserHead::generator()
{
    QFETCH(int, variable);
    QFETCH(double, value);
    QFETCH(int, outputSwitch);
    QFETCH(double, output);
    QFETCH(Records, records);
    RecordingCore cnc;
    laserMachine(cnc, 4);
    cnc.setVariable(8132, 2);
    cnc.setVariable(7372, outputSwitch);
    cnc.setGVariable(variable, value);
    // Checked in the acceleration row as well, where 8130 must stay 0.
    QCOMPARE(cnc.getFVariable(8130), output);
    QCOMPARE(mailboxRecords(cnc), records);
    QCOMPARE(cnc.getFVariable(variable), value);
}

void TstZelCNCLaserHead::laserLift_data()
{
    QTest::addColumn<double>("lift");
    QTest::addColumn<int>("expected");
    QTest::newRow("2.25 mm") << 2.25 << 2250;
    QTest::newRow("-1.5 mm") << -1.5 << -1500;
    QTest::newRow("none") << 0.0 << 0;
}

void TstZelCNCLaserHead::laserLift()
{
    // The lift in variable 7020 is returned in thousandths with its sign. No laser machine is set
    // up, so the result rests on that variable alone.
    QFETCH(double, lift);
    QFETCH(int, expected);
    RecordingCore cnc;
    cnc.setVariable(7020, lift);
    QCOMPARE(cnc.getLaserLift(), expected);
}

// The moc include that follows supplies the meta-object code through which Qt Test finds the slots
// and pairs each one with the slot of the same name ending in _data.
ZEL_TEST(TstZelCNCLaserHead)
#include "tst_zelcnc_laserhead.moc"
