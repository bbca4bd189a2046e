// The board's encoder packets: 'E' (counts, Z positions, positions, error positions and
// deviations by flag bit) and 'D' (loop-running bits and position errors), the hand wheels on
// encoders, and packets too short for what they announce.
#include "encoderrig.h"

#include <support/logcapture.h>
#include <support/zeltestregistry.h>

#include <QtTest>
#include <cmath>
#include <vector>

static QByteArray le24(quint32 v)
{
    QByteArray b;
    b += char(v & 0xFF);
    b += char((v >> 8) & 0xFF);
    b += char((v >> 16) & 0xFF);
    return b;
}

static QByteArray encoderBe32(qint32 v)
{
    const quint32 u = quint32(v);
    QByteArray b;
    b += char(u >> 24);
    b += char((u >> 16) & 0xFF);
    b += char((u >> 8) & 0xFF);
    b += char(u & 0xFF);
    return b;
}

static QByteArray encoderLe16(qint16 v)
{
    QByteArray b;
    b += char(quint16(v) & 0xFF);
    b += char(quint16(v) >> 8);
    return b;
}

// Six 24-bit counts, `at` of them set to `count`, the others 0.
static QByteArray counts(int at, quint32 count)
{
    QByteArray b;
    for (int i = 0; i < 6; ++i)
        b += le24(i == at ? count : 0);
    return b;
}

static QByteArray positions(std::initializer_list<qint32> values)
{
    QByteArray b;
    for (qint32 v : values)
        b += le32(v);
    while (b.size() < 24)
        b += le32(0);
    return b;
}

// An 'E' packet from the address byte, in a buffer of exactly its size.
static void encoderPacket(ZelCNC &cnc, unsigned flags, const QByteArray &blocks)
{
    std::vector<unsigned char> p;
    p.push_back(0x82);
    p.push_back('E');
    p.push_back(quint8(flags));
    p.insert(p.end(), blocks.begin(), blocks.end());
    cnc.encoderData(p.data(), int(p.size()));
}

static void loopPacket(ZelCNC &cnc, quint16 mask, const QByteArray &values)
{
    std::vector<unsigned char> p;
    p.push_back(0x82);
    p.push_back('D');
    p.push_back(quint8(mask >> 8));
    p.push_back(quint8(mask & 0xFF));
    p.insert(p.end(), values.begin(), values.end());
    cnc.encoderData2(p.data(), int(p.size()));
}

static ZelPendant encoderWheel(int input, int selector, double scale = 1.0)
{
    ZelPendant w;
    w.wheel_index = 4;
    w.input_a = quint8(input);
    w.axis_type = quint8(selector);
    w.scale = scale;
    w.last_count = 12345;
    return w;
}

// Everything the encoder packets may change.
struct EncoderState {
    std::vector<double> variables;
    std::vector<double> errors;
    std::array<qint32, 16> counts;
    std::array<qint32, 12> z;
    std::array<qint32, 16> raw;
    std::array<double, 16> positions;

    static EncoderState of(EncoderCore &cnc)
    {
        EncoderState s;
        for (int n = 0; n < 16000; ++n)
            s.variables.push_back(cnc.getFVariable(n));
        s.errors.assign(std::begin(cnc.error_positions), std::end(cnc.error_positions));
        s.counts = cnc.encoder_counts;
        s.z = cnc.encoder_z_positions;
        s.raw = cnc.encoder_raw_positions;
        s.positions = cnc.encoder_positions;
        return s;
    }
    bool operator==(const EncoderState &o) const
    {
        return variables == o.variables && errors == o.errors && counts == o.counts && z == o.z &&
               raw == o.raw && positions == o.positions;
    }
};

class TstZelCNCEncoders : public QObject
{
    Q_OBJECT

private slots:
    void equalCountsChangeNothing();
    void wheelCountWrapsAtTheResolution_data();
    void wheelCountWrapsAtTheResolution();
    void wheelSelectors_data();
    void wheelSelectors();
    void secondWheelTakesTheFirstOnesCount();
    void countsOfEncoders6To11GoRawToTheirWheels();
    void positionsByFirmware();
    void positionsOfEncoders6To11();
    void zeroScaleSkipsTheDivision();
    void errorBlockFromFirmwareAbove17();
    void zFlagsReadOneBlock();
    void loopValuesFollowTheMask();
    void loopClearBitsByGroupSize();
    void loopFlagsOnlyOnQX10AndQX7();
    void sixChannelGroupsConsumeBits12To15();
    void truncatedPacketsChangeNothing_data();
    void truncatedPacketsChangeNothing();
    void routedThroughThePacketRouter();
};

void TstZelCNCEncoders::equalCountsChangeNothing()
{
    EncoderCore cnc;
    cnc.board("000QX015", 17, 5);
    cnc.mpg_wheels << encoderWheel(0, 1) << encoderWheel(3, 100);
    for (int i = 0; i < 6; ++i)
        cnc.encoder_counts[size_t(i)] = 100 + i;
    QByteArray block;
    for (int i = 0; i < 6; ++i)
        block += le24(quint32(100 + i));
    const EncoderState before = EncoderState::of(cnc);
    encoderPacket(cnc, 0x01, block);
    QVERIFY(EncoderState::of(cnc) == before);
    QCOMPARE(cnc.mpg_wheels[0].last_count, 12345);
    QCOMPARE(cnc.mpg_wheels[0].scale, 1.0);
    QCOMPARE(cnc.mpg_wheels[1].last_count, 12345);
}

void TstZelCNCEncoders::wheelCountWrapsAtTheResolution_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("wheelCount");
    // Code 7: 65536 lines, R = 262144.
    QTest::newRow("262145 wraps to 0") << 7 << 262145 << 0;
    QTest::newRow("6 rounds to 8") << 7 << 6 << 8;
    QTest::newRow("5 rounds to 4") << 7 << 5 << 4;
    QTest::newRow("just below R") << 7 << 262141 << 262140;
    // Codes outside 0..16 are clamped: -3 gives 512 lines (R = 2048), 40 gives 65000 (R =
    // 260000).
    QTest::newRow("code -3 uses 512 lines") << -3 << 2050 << 4;
    QTest::newRow("code 40 uses 65000 lines") << 40 << 260002 << 4;
    QTest::newRow("code 16 uses 65000 lines") << 16 << 259999 << 0;
}

void TstZelCNCEncoders::wheelCountWrapsAtTheResolution()
{
    QFETCH(int, code);
    QFETCH(int, count);
    QFETCH(int, wheelCount);
    EncoderCore cnc;
    cnc.board("000QX015", 17, 5);
    cnc.qx5_encoder_resolution[2] = code;
    cnc.mpg_wheels << encoderWheel(2, 1);
    encoderPacket(cnc, 0x01, counts(2, quint32(count)));
    QCOMPARE(cnc.encoder_counts[2], count);
    QCOMPARE(cnc.getFVariable(9002), double(count));
    // The wheel takes the count times its scale.
    QCOMPARE(cnc.mpg_wheels[0].scale, 0.25);
    QCOMPARE(cnc.mpg_wheels[0].last_count, qint32(wheelCount / 4));
}

void TstZelCNCEncoders::wheelSelectors_data()
{
    QTest::addColumn<int>("selector");
    QTest::addColumn<double>("scale");
    QTest::addColumn<double>("jogStep");
    QTest::addColumn<double>("wheelScale");
    QTest::addColumn<double>("stepSize");
    QTest::addColumn<bool>("softWheel");
    // Soft step: the wheel's scale equal to the jog step makes the step the jog step, at most
    // 1.0, on the wheel and on the on-screen pendant's wheel.
    QTest::newRow("100, scale is the jog step") << 100 << 0.5 << 0.5 << 0.25 << 0.5 << true;
    QTest::newRow("100, jog step above 1") << 100 << 2.0 << 2.0 << 0.25 << 1.0 << true;
    QTest::newRow("100, scale apart from the step") << 100 << 0.1 << 0.5 << 0.25 << -1.0 << true;
    QTest::newRow("102 keeps its scale") << 102 << 3.0 << 0.5 << 3.0 << -1.0 << false;
    QTest::newRow("axis x") << 1 << 3.0 << 3.0 << 0.25 << -1.0 << false;
}

void TstZelCNCEncoders::wheelSelectors()
{
    QFETCH(int, selector);
    QFETCH(double, scale);
    QFETCH(double, jogStep);
    QFETCH(double, wheelScale);
    QFETCH(double, stepSize);
    QFETCH(bool, softWheel);
    EncoderCore cnc;
    cnc.board("000QX015", 17, 5);
    cnc.jogStep = jogStep;
    cnc.qx5_encoder_resolution[1] = 7;
    cnc.soft_pendant_wheel.last_count = 777;
    cnc.soft_pendant_wheel.scale = 1.0;
    cnc.mpg_wheels << encoderWheel(1, selector, scale);
    encoderPacket(cnc, 0x01, counts(1, 41));
    const ZelPendant &w = cnc.mpg_wheels[0];
    // 41 rounds to 40, which the wheel takes times its scale.
    QCOMPARE(w.last_count, qint32(40 * wheelScale));
    QCOMPARE(w.scale, wheelScale);
    QCOMPARE(w.step, stepSize);
    if (softWheel) {
        QCOMPARE(cnc.soft_pendant_wheel.scale, 0.25);
        QCOMPARE(cnc.soft_pendant_wheel.step, stepSize);
        // The reference count is the count times the scale.
        QCOMPARE(cnc.soft_pendant_wheel.last_count, 10);
    } else {
        QCOMPARE(cnc.soft_pendant_wheel.scale, 1.0);
        QCOMPARE(cnc.soft_pendant_wheel.last_count, 777);
    }
}

void TstZelCNCEncoders::secondWheelTakesTheFirstOnesCount()
{
    EncoderCore cnc;
    cnc.board("000QX015", 17, 5);
    // Code 0: R = 2048. 2047 rounds to 2048 and wraps to 0 for the first wheel; the second
    // rounds and wraps that again. A wheel of index 3 and a wheel of another encoder stay out.
    ZelPendant low = encoderWheel(2, 1);
    low.wheel_index = 3;
    cnc.mpg_wheels << encoderWheel(2, 1) << low << encoderWheel(1, 1) << encoderWheel(2, 102);
    encoderPacket(cnc, 0x01, counts(2, 2047));
    QCOMPARE(cnc.mpg_wheels[0].last_count, 0);
    QCOMPARE(cnc.mpg_wheels[1].last_count, 12345);
    QCOMPARE(cnc.mpg_wheels[2].last_count, 12345);
    QCOMPARE(cnc.mpg_wheels[3].last_count, 0);
}

void TstZelCNCEncoders::countsOfEncoders6To11GoRawToTheirWheels()
{
    EncoderCore cnc;
    cnc.board("000QX015", 17, 5);
    cnc.mpg_wheels << encoderWheel(7, 1, 3.0);
    cnc.setVariable(9007, 55);
    QByteArray block;
    for (int i = 6; i < 12; ++i)
        block += le24(i == 7 ? 0x123457u : quint32(i));
    encoderPacket(cnc, 0x02, block);
    QCOMPARE(cnc.encoder_counts[7], 0x123457);
    QCOMPARE(cnc.encoder_counts[11], 11);
    // No rounding, no wrap, the scale as it was, no G-variable: the wheel takes 0x123457 x 3.
    QCOMPARE(cnc.mpg_wheels[0].last_count, 3579141);
    QCOMPARE(cnc.mpg_wheels[0].scale, 3.0);
    QCOMPARE(cnc.getFVariable(9007), 55.0);
    // Equal counts are passed on again.
    cnc.mpg_wheels[0].last_count = 1;
    encoderPacket(cnc, 0x02, block);
    QCOMPARE(cnc.mpg_wheels[0].last_count, 3579141);
}

void TstZelCNCEncoders::positionsByFirmware()
{
    for (int minor : {900, 0}) {
        const int major = minor == 900 ? 16 : 17;
        EncoderCore cnc;
        cnc.board("000QX015", major, minor);
        cnc.axisPulsesPerUnit[0] = 100;
        cnc.qx5_linear_ratio[0] = 0.002;
        cnc.setVariable(5021, 10);
        cnc.setVariable(9232, 77);
        encoderPacket(cnc, 0x10, positions({1000}));
        QCOMPARE(cnc.encoder_raw_positions[0], 1000);
        QCOMPARE(cnc.getFVariable(9200), 1000.0);
        if (major == 16) {
            // The linear ratio below 17: p = 1000 x 0.002, and 9232 = 5021 - p.
            QCOMPARE(cnc.encoder_positions[0], 2.0);
            QCOMPARE(cnc.getFVariable(9216), 2.0);
            QCOMPARE(cnc.getFVariable(9232), 8.0);
        } else {
            QCOMPARE(cnc.encoder_positions[0], 10.0);
            QCOMPARE(cnc.getFVariable(9216), 10.0);
            QCOMPARE(cnc.getFVariable(9232), 77.0);
        }
        // An unchanged position is not taken again.
        cnc.setVariable(9216, -1);
        encoderPacket(cnc, 0x10, positions({1000}));
        QCOMPARE(cnc.getFVariable(9216), -1.0);
    }
}

void TstZelCNCEncoders::positionsOfEncoders6To11()
{
    EncoderCore cnc;
    cnc.board("000QX015", 17, 5);
    // Encoder 9 drives channel 1 (slot 0), whose motor is axis 2; encoder 10 serves no channel.
    cnc.servo_pids[1].pid_enabled = 1;
    cnc.servo_pids[1].pid_enc_channel = 9;
    cnc.motor_matrix[1] = 2;
    cnc.axisPulsesPerUnit[2] = 50;
    cnc.axisPulsesPerUnit[6] = 10;
    cnc.axisPulsesPerUnit[7] = 20;
    encoderPacket(cnc, 0x20, positions({600, 700, 800, 900, 1000, 1100}));
    // Encoders 6 and 7 are their own channels: motors 6 and 7.
    QCOMPARE(cnc.getFVariable(9006), 600.0);
    QCOMPARE(cnc.getFVariable(9206), 60.0);
    QCOMPARE(cnc.getFVariable(9207), 35.0);
    QCOMPARE(cnc.encoder_positions[9], 18.0);
    QCOMPARE(cnc.getFVariable(9209), 18.0);
    QCOMPARE(cnc.encoder_raw_positions[10], 1000);
    QCOMPARE(cnc.getFVariable(9010), 1000.0);
    QCOMPARE(cnc.getFVariable(9210), 0.0);
    QCOMPARE(cnc.encoder_positions[10], 0.0);
}

void TstZelCNCEncoders::zeroScaleSkipsTheDivision()
{
    LogCapture log;
    EncoderCore cnc;
    cnc.board("000QX015", 17, 5);
    cnc.setVariable(9216, 3);
    encoderPacket(cnc, 0x10, positions({1000}));
    QCOMPARE(cnc.encoder_raw_positions[0], 1000);
    QCOMPARE(cnc.getFVariable(9216), 3.0);
    QCOMPARE(cnc.encoder_positions[0], 0.0);
    QVERIFY(log.contains(QStringLiteral("has no pulses per unit")));

    // The loop packet keeps the error position in counts.
    loopPacket(cnc, 0x0001, encoderBe32(250));
    QCOMPARE(cnc.getFVariable(9016), 250.0);
    QCOMPARE(cnc.encErrPositionX(0), 250.0);
    for (double e : cnc.error_positions)
        QVERIFY(std::isfinite(e));
}

void TstZelCNCEncoders::errorBlockFromFirmwareAbove17()
{
    QByteArray block;
    block += le24(0xFFFFFF);
    for (int k = 1; k < 8; ++k)
        block += le24(quint32(100 * k));
    block += encoderLe16(-200);
    for (int k = 1; k < 8; ++k)
        block += encoderLe16(qint16(10 * k));
    for (int minor : {0, 1}) {
        EncoderCore cnc;
        cnc.board("000QX015", 17, minor);
        for (int a = 0; a < 8; ++a)
            cnc.axisPulsesPerUnit[size_t(a)] = 100;
        cnc.setVariable(9272, 5);
        encoderPacket(cnc, 0x40, block);
        if (minor == 0) {
            QCOMPARE(cnc.getFVariable(9272), 5.0);
            QCOMPARE(cnc.getFVariable(9264), 0.0);
            continue;
        }
        QCOMPARE(cnc.getFVariable(9272), -1.0);
        QCOMPARE(cnc.getFVariable(9016), -0.01);
        QCOMPARE(cnc.encErrPositionX(0), -0.01);
        QCOMPARE(cnc.getFVariable(9240), -0.01);
        QCOMPARE(cnc.getFVariable(9273), 100.0);
        QCOMPARE(cnc.getFVariable(9017), 1.0);
        QCOMPARE(cnc.getFVariable(9264), -200.0);
        QCOMPARE(cnc.getFVariable(9232), -2.0);
        QCOMPARE(cnc.error_positions[16], -2.0);
        QCOMPARE(cnc.getFVariable(9271), 70.0);
        QCOMPARE(cnc.error_positions[23], 0.7);
    }
}

void TstZelCNCEncoders::zFlagsReadOneBlock()
{
    for (unsigned flags : {0x04u, 0x08u, 0x0Cu}) {
        EncoderCore cnc;
        cnc.board("000QX015", 17, 5);
        cnc.axisPulsesPerUnit[0] = 1;
        QByteArray z;
        for (int i = 0; i < 12; ++i)
            z += le24(quint32(i + 1));
        // The positions block follows the one Z block.
        encoderPacket(cnc, flags | 0x10, z + positions({4242}));
        QCOMPARE(cnc.encoder_z_positions[0], 1);
        QCOMPARE(cnc.encoder_z_positions[11], 12);
        QCOMPARE(cnc.encoder_raw_positions[0], 4242);
    }
}

void TstZelCNCEncoders::loopValuesFollowTheMask()
{
    EncoderCore cnc;
    cnc.board("000QX015", 17, 20);
    // Slot 0 of channel 0 reads encoder 1, slot 0 of channel 1 encoder 0.
    cnc.servo_pids[0].pid_enc_channel = 1;
    cnc.servo_pids[1].pid_enc_channel = 0;
    cnc.motor_matrix[1] = 0x11;
    cnc.axisPulsesPerUnit[0] = 100;
    cnc.axisPulsesPerUnit[1] = 200;
    // Mask bytes 00 03: bit 0 at bytes 4..7, bit 1 at bytes 8..11, big-endian.
    loopPacket(cnc, 0x0003, encoderBe32(1000) + encoderBe32(-2000));
    QCOMPARE(cnc.getFVariable(9017), 1000.0);
    QCOMPARE(cnc.encErrPosition(1), 1000);
    QCOMPARE(cnc.encErrPositionX(1), 10.0);
    QCOMPARE(cnc.getFVariable(9016), -2000.0);
    QCOMPARE(cnc.encErrPositionX(0), -10.0);

    // A clear bit sets the error position of its own number to 0: bit 1 with mask 0x0001.
    cnc.servo_pids[0].pid_enc_channel = 0;
    cnc.setEncErrPosition(1, 9);
    loopPacket(cnc, 0x0001, encoderBe32(1000));
    QCOMPARE(cnc.encErrPositionX(1), 0.0);
    QCOMPARE(cnc.getFVariable(9017), 0.0);
    QCOMPARE(cnc.encErrPositionX(0), 10.0);

    // An encoder number above 15 stores nothing; its value is still consumed.
    cnc.servo_pids[0].pid_enc_channel = 16;
    cnc.servo_pids[1].pid_enc_channel = 2;
    cnc.servo_pids[2].pid_enc_channel = 1;
    loopPacket(cnc, 0x0007, encoderBe32(1) + encoderBe32(400) + encoderBe32(500));
    QCOMPARE(cnc.getFVariable(9032), 0.0);
    QCOMPARE(cnc.getFVariable(9018), 400.0);
    QCOMPARE(cnc.getFVariable(9017), 500.0);
}

void TstZelCNCEncoders::loopClearBitsByGroupSize()
{
    for (int minor : {10, 11}) {
        EncoderCore cnc;
        cnc.board("000QX015", 17, minor);
        for (int n = 0; n < 16; ++n)
            cnc.setEncErrPosition(n, 100 + n);
        // Every bit clear but bit 0 (slot 0 of channel 0, encoder 0).
        loopPacket(cnc, 0x0001, encoderBe32(7));
        QCOMPARE(cnc.encErrPosition(0), 7);
        if (minor == 10) {
            // Six channels: bits 8..15 clear error positions 6..13.
            for (int n = 1; n <= 13; ++n)
                QCOMPARE(cnc.encErrPosition(n), 0);
            QCOMPARE(cnc.encErrPosition(14), 114);
            QCOMPARE(cnc.encErrPosition(15), 115);
        } else {
            for (int n = 1; n < 16; ++n)
                QCOMPARE(cnc.encErrPosition(n), 0);
        }
    }
}

void TstZelCNCEncoders::loopFlagsOnlyOnQX10AndQX7()
{
    for (const char *name : {"000QX010", "000QX007R04", "000QX015"}) {
        EncoderCore cnc;
        cnc.board(name, 17, 20);
        cnc.servo_pids[0].pid_enabled = 1;
        cnc.servo_pids[2].pid_enabled = 1;
        cnc.servo_pids[8 + 1].pid_enabled = 1;
        for (int j = 0; j < 6; ++j) {
            cnc.setVariable(8370 + j, 5);
            cnc.setVariable(8380 + j, 5);
        }
        // Bit 0 set: slot 0 of channel 0 runs; slot 0 of channel 2 and slot 1 of channel 1
        // (bit 7) do not.
        loopPacket(cnc, 0x0001, encoderBe32(3));
        QCOMPARE(cnc.encErrPosition(0), 3);
        if (QByteArray(name).startsWith("000QX015")) {
            QCOMPARE(cnc.getFVariable(8370), 5.0);
            QCOMPARE(cnc.getFVariable(8381), 5.0);
            continue;
        }
        QCOMPARE(cnc.getFVariable(8370), 0.0);
        QCOMPARE(cnc.getFVariable(8371), 0.0);
        QCOMPARE(cnc.getFVariable(8372), 1.0);
        QCOMPARE(cnc.getFVariable(8380), 0.0);
        QCOMPARE(cnc.getFVariable(8381), 1.0);
        QCOMPARE(cnc.getFVariable(8385), 0.0);
    }
}

void TstZelCNCEncoders::sixChannelGroupsConsumeBits12To15()
{
    EncoderCore cnc;
    cnc.board("000QX015", 17, 0);
    for (int n = 0; n < 16; ++n)
        cnc.setEncErrPosition(n, 100 + n);
    cnc.servo_pids[8 + 5].pid_enc_channel = 9;
    // Bits 0, 11 and 12..15: bit 11 is slot 1 of channel 5; bits 12..15 take their values and
    // change nothing.
    loopPacket(cnc, 0xF801,
               encoderBe32(1) + encoderBe32(2) + encoderBe32(3) + encoderBe32(4) + encoderBe32(5) +
                   encoderBe32(6));
    QCOMPARE(cnc.encErrPosition(0), 1);
    QCOMPARE(cnc.encErrPosition(9), 2);
    for (int n = 10; n < 16; ++n)
        QCOMPARE(cnc.encErrPosition(n), 100 + n);
}

void TstZelCNCEncoders::truncatedPacketsChangeNothing_data()
{
    QTest::addColumn<char>("letter");
    QTest::addColumn<int>("minor");
    QTest::addColumn<QByteArray>("bytes");
    const QByteArray twelve(12 * 3, 1);
    QTest::newRow("E without flags") << 'E' << 5 << QByteArray();
    QTest::newRow("E counts one byte short")
        << 'E' << 5 << (QByteArray(1, 0x01) + QByteArray(17, 1));
    QTest::newRow("E counts and counts 2 short")
        << 'E' << 5 << (QByteArray(1, 0x03) + QByteArray(35, 1));
    QTest::newRow("E one Z block short") << 'E' << 5 << (QByteArray(1, 0x0C) + QByteArray(35, 1));
    QTest::newRow("E positions short")
        << 'E' << 5 << (QByteArray(1, 0x11) + QByteArray(18 + 23, 1));
    QTest::newRow("E positions 2 short") << 'E' << 5 << (QByteArray(1, 0x30) + QByteArray(47, 1));
    QTest::newRow("E error block short") << 'E' << 1 << (QByteArray(1, 0x40) + QByteArray(39, 1));
    QTest::newRow("E all blocks, one short")
        << 'E' << 1 << (QByteArray(1, 0x7F) + QByteArray(18 + 18 + 36 + 24 + 24 + 40 - 1, 1));
    QTest::newRow("D without mask") << 'D' << 5 << QByteArray(1, 0);
    QTest::newRow("D two values, one there")
        << 'D' << 5 << (QByteArray("\x00\x03", 2) + encoderBe32(9));
    QTest::newRow("D sixteen values, one byte short")
        << 'D' << 20 << (QByteArray("\xFF\xFF", 2) + QByteArray(63, 1));
}

void TstZelCNCEncoders::truncatedPacketsChangeNothing()
{
    QFETCH(char, letter);
    QFETCH(int, minor);
    QFETCH(QByteArray, bytes);
    LogCapture log;
    EncoderCore cnc;
    cnc.board("000QX010", 17, minor);
    for (int a = 0; a < 8; ++a)
        cnc.axisPulsesPerUnit[size_t(a)] = 10;
    for (int j = 0; j < 8; ++j) {
        cnc.servo_pids[size_t(j)].pid_enabled = 1;
        cnc.servo_pids[size_t(j)].pid_enc_channel = quint8(j);
    }
    cnc.mpg_wheels << encoderWheel(0, 1) << encoderWheel(6, 1);
    for (int n = 0; n < 16; ++n)
        cnc.setEncErrPosition(n, 5 + n);
    const EncoderState before = EncoderState::of(cnc);
    std::vector<unsigned char> p{0x82, quint8(letter)};
    p.insert(p.end(), bytes.begin(), bytes.end());
    if (letter == 'E')
        cnc.encoderData(p.data(), int(p.size()));
    else
        cnc.encoderData2(p.data(), int(p.size()));
    QVERIFY(EncoderState::of(cnc) == before);
    QCOMPARE(cnc.mpg_wheels[0].last_count, 12345);
    QCOMPARE(cnc.mpg_wheels[1].last_count, 12345);
    QVERIFY(log.contains(QStringLiteral("dropped")));
}

void TstZelCNCEncoders::routedThroughThePacketRouter()
{
    EncoderCore cnc;
    cnc.board("000QX015", 17, 5);
    hand(cnc, frame('E', QByteArray(1, 0x01) + counts(0, 9)));
    QCOMPARE(cnc.getFVariable(9000), 9.0);
    hand(cnc, frame('D', QByteArray("\x00\x01", 2) + encoderBe32(-4)));
    QCOMPARE(cnc.encErrPosition(0), -4);
    // Nothing is taken while the board is not configured.
    cnc.setNotConfigured(true);
    hand(cnc, frame('E', QByteArray(1, 0x01) + counts(0, 10)));
    QCOMPARE(cnc.getFVariable(9000), 9.0);
    QCOMPARE(cnc.encoder_counts[0], 9);
}

ZEL_TEST(TstZelCNCEncoders)
#include "tst_zelcnc_encoders.moc"
