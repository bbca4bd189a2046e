// The servo channel records of QX5-class boards: PID slots and their control words, DAC
// offsets, PWM frequency, drive scope, encoder inputs and encoder presets.
#include <support/mailboxrecords.h>

#include <motion/devdrive.h>
#include <support/logcapture.h>
#include <support/zeltestregistry.h>

#include <QtTest>

using ServoRecords = QList<QVector<quint16>>;

// Reduces records to their first word, the code, for tests that check order and not payload. An
// empty record gives 0, because value() returns a default where an index would be out of range.
static QList<int> codes(const ServoRecords &records)
{
    QList<int> out;
    for (const QVector<quint16> &r : records)
        out << r.value(0);
    return out;
}

// Slot 0 of channel 0 with every field told apart.
static void analogueChannel0(RecordingCore &cnc)
{
    servo_pid_cfg_t &pid = cnc.servo_pids[0];
    pid.pid_enabled = 1;
    pid.pid_k0 = 1;
    pid.pid_k = 2;
    pid.pid_kp = 3;
    pid.pid_ki = 4;
    pid.pid_kd = 5;
    pid.pid_out_max = 1023;
    pid.pid_sum_max = 7;
    pid.pid_dead_zone = 8;
    // Together with the encoder channel this makes one word: 1 in the high byte and 3 in the low
    // byte give the 0x0103 expected in record 778.
    pid.pid_analogue = 1;
    pid.pid_enc_channel = 3;
    pid.pid_ferror = 1000;
    // 159 is 0x9F. It is sent with 0xFF in the byte above it, hence 0xFF9F in record 8361.
    pid.pid_servo_on = 159;
}

class TstZelCNCServo : public QObject
{
    Q_OBJECT

private slots:
    void resetCoversEverySlot_data();
    void resetCoversEverySlot();
    void enableOneSlot();
    void enableAndDisableTheConfiguredSlots();
    void pidRecordsOfOneSlot();
    void followingErrorRecordsFollowTheFirmware_data();
    void followingErrorRecordsFollowTheFirmware();
    void controlWordWaitsForTheConfigurationAndThePositions();
    void encoderMode_data();
    void encoderMode();
    void slowPid();
    void encoderPreset_data();
    void encoderPreset();
    void presetFromTheCurrentPosition();
    void presetsBeforeAndAfterTheConfiguration();
    void motorAttached();
    void dacOffsetsPwmAndScope();
    void encoderInputs();
    void encoderMulDiv();
};

void TstZelCNCServo::resetCoversEverySlot_data()
{
    QTest::addColumn<double>("firmware");
    QTest::addColumn<int>("last");
    // Control words lie 16 apart, two for each channel. Six channels give 12 words, the last at
    // 768 + 11 x 16 = 944; eight give 16, the last at 768 + 15 x 16 = 1008.
    QTest::newRow("firmware 16: six channels") << 16.0 << 944;
    QTest::newRow("firmware 17: eight channels") << 17.0 << 1008;
}

void TstZelCNCServo::resetCoversEverySlot()
{
    QFETCH(double, firmware);
    QFETCH(int, last);
    RecordingCore cnc;
    cnc.boardFirmwareVersion = firmware;
    cnc.sendResetQX5Pid();
    ServoRecords expected;
    for (int code = 768; code <= last; code += 16)
        expected << shortRecord(code, 0);
    QCOMPARE(mailboxRecords(cnc), expected);
}

void TstZelCNCServo::enableOneSlot()
{
    RecordingCore cnc;
    cnc.boardFirmwareVersion = 16.0;
    LogCapture log;
    // The index counts slot 0 of all channels first, then slot 1. With six channels 7 is 6 + 1,
    // and the code is 768 + 1 x 32 + 16 = 816.
    cnc.sendQX5PidEnableN(7, 1); // slot 1 of channel 1
    QCOMPARE(mailboxRecords(cnc), ServoRecords{shortRecord(816, 3)});
    // The mask keeps slot 0 in bits 0 and up and slot 1 in bits 16 and up, whatever the channel
    // count: slot 1 of channel 1 is bit 17.
    QCOMPARE(cnc.enabledPidMask, 1u << 17);
    QVERIFY(log.contains("sendQX5PidEnableN 1 1 3"));
    cnc.sendQX5PidEnableN(0, 1);
    cnc.sendQX5PidEnableN(7, 0);
    // With six channels the indexes run from 0 to 11. Index 12 is ignored: it adds no record and
    // leaves the mask alone.
    cnc.sendQX5PidEnableN(12, 1);
    QCOMPARE(mailboxRecords(cnc),
             (ServoRecords{shortRecord(816, 3), shortRecord(768, 5), shortRecord(816, 0)}));
    QCOMPARE(cnc.enabledPidMask, 1u);

    cnc.clear();
    cnc.boardFirmwareVersion = 17.0;
    // The same index means another slot once there are eight channels: 7 is now slot 0 of channel
    // 7, at 768 + 7 x 32 = 992.
    cnc.sendQX5PidEnableN(7, 1); // slot 0 of channel 7
    QCOMPARE(mailboxRecords(cnc), ServoRecords{shortRecord(992, 5)});
}

void TstZelCNCServo::enableAndDisableTheConfiguredSlots()
{
    RecordingCore cnc;
    cnc.boardFirmwareVersion = 16.0;
    cnc.servo_pids[0].pid_enabled = 1;
    // The array always keeps eight entries for slot 0 followed by eight for slot 1, so slot 1 of
    // channel c is 8 + c even on firmware with six channels. This differs from the index that
    // sendQX5PidEnableN() takes.
    cnc.servo_pids[8 + 1].pid_enabled = 1;
    cnc.servo_pids[8 + 6].pid_enabled = 1; // beyond the six channels
    cnc.sendQX5PidsEnable();
    QCOMPARE(mailboxRecords(cnc), (ServoRecords{shortRecord(768, 5), shortRecord(816, 3)}));

    cnc.clear();
    // Disabling goes by this mask and not by the configuration. Bit 2 is slot 0 of channel 2
    // (832), bit 16 is slot 1 of channel 0 (784), and bit 23 is slot 1 of channel 7 (1008), which
    // is cleared although firmware 16 enables six channels only.
    cnc.enabledPidMask = (1u << 2) | (1u << 16) | (1u << 23);
    cnc.sendQX5PidsDisable();
    QCOMPARE(mailboxRecords(cnc),
             (ServoRecords{shortRecord(832, 0), shortRecord(784, 0), shortRecord(1008, 0)}));
}

void TstZelCNCServo::pidRecordsOfOneSlot()
{
    RecordingCore cnc;
    // At this version both slots get their following-error records, which makes a full block of 12
    // records for each slot.
    cnc.boardFirmwareVersion = 15.047;
    analogueChannel0(cnc);
    cnc.servo_pids[8 + 2] = cnc.servo_pids[0];
    cnc.servo_pids[8 + 2].pid_analogue = 0;
    // The value is cut to its low 24 bits, 0x345678, because the top byte of the record carries
    // the slot index.
    cnc.servo_pids[8 + 2].pid_ferror = 0x12345678; // kept out of the index byte
    cnc.sendQX5PidData();
    const ServoRecords r = mailboxRecords(cnc);
    // Six channels with two slots of 12 records each, and one encoder mode record at the end: 145.
    QCOMPARE(r.size(), 6 * 2 * 12 + 1);
    // The control word closes the block, after the gains and limits it puts to work. It is 0
    // although the slot is enabled, since the core is not configured yet.
    QCOMPARE(r.mid(0, 12),
             (ServoRecords{shortRecord(8360, 1000), shortRecord(8361, 0xFF9F), shortRecord(769, 1),
                           shortRecord(770, 2), shortRecord(771, 3), shortRecord(772, 4),
                           shortRecord(773, 5), shortRecord(774, 1023), shortRecord(775, 7),
                           shortRecord(776, 8), shortRecord(778, 0x0103), shortRecord(768, 0)}));
    // Slot 1 of channel 2: index 2 + 6.
    const int slot = (2 * 2 + 1) * 12;
    // Blocks run channel by channel with slot 0 before slot 1, so this slot is the sixth block and
    // starts at record 60.
    QCOMPARE(r[slot], shortRecord(8360, (8u << 24) | 0x345678));
    QCOMPARE(r[slot + 1], shortRecord(8361, (8u << 24) | 0xFF9F));
    QCOMPARE(r[slot + 11], shortRecord(848, 0));
    // With pid_analogue cleared the high byte is empty and only encoder channel 3 remains. The
    // code is this slot's control word plus 10: 848 + 10.
    QCOMPARE(r[slot + 10], shortRecord(858, 3));
    QCOMPARE(r.last(), shortRecord(28, 0));
}

void TstZelCNCServo::followingErrorRecordsFollowTheFirmware_data()
{
    QTest::addColumn<double>("firmware");
    QTest::addColumn<bool>("slot0");
    QTest::addColumn<bool>("slot1");
    QTest::newRow("15.045") << 15.045 << false << false;
    // This version lies between the two thresholds: slot 0 already has its following-error
    // records, slot 1 not yet.
    QTest::newRow("15.0455") << 15.0455 << true << false;
    QTest::newRow("15.047") << 15.047 << true << true;
}

// Builds the expected code sequence of channel 0 from the two flags, so that the place of the
// following-error pair is checked as well as its presence.
void TstZelCNCServo::followingErrorRecordsFollowTheFirmware()
{
    QFETCH(double, firmware);
    QFETCH(bool, slot0);
    QFETCH(bool, slot1);
    RecordingCore cnc;
    cnc.boardFirmwareVersion = firmware;
    cnc.sendQX5PidData();
    QList<int> channel0;
    // The pair goes ahead of the gains of its own slot, not to the front of the whole channel.
    if (slot0)
        channel0 << 8360 << 8361;
    channel0 << 769 << 770 << 771 << 772 << 773 << 774 << 775 << 776 << 778 << 768;
    if (slot1)
        channel0 << 8360 << 8361;
    // Slot 1 repeats the codes of slot 0, each 16 higher.
    channel0 << 785 << 786 << 787 << 788 << 789 << 790 << 791 << 792 << 794 << 784;
    QCOMPARE(codes(mailboxRecords(cnc)).mid(0, channel0.size()), channel0);
    // One record per channel for each slot that has them, over six channels: 0, 6 or 12.
    QCOMPARE(mailboxRecords(cnc, 8360).size(), 6 * (int(slot0) + int(slot1)));
}

void TstZelCNCServo::controlWordWaitsForTheConfigurationAndThePositions()
{
    RecordingCore cnc;
    cnc.boardFirmwareVersion = 17.0;
    analogueChannel0(cnc);
    cnc.servo_pids[8 + 3].pid_enabled = 1;
    // Being configured is not enough: while the positions are not restored the control word stays
    // 0, so no loop is switched on against an unknown position.
    cnc.setNotConfigured(false);
    cnc.sendQX5PidData();
    QCOMPARE(mailboxRecords(cnc, 768), ServoRecords{shortRecord(768, 0)});

    cnc.clear();
    cnc.positionRestored = true;
    LogCapture log;
    cnc.sendQX5PidData();
    QCOMPARE(mailboxRecords(cnc, 768), ServoRecords{shortRecord(768, 5)});
    // Slot 1 of channel 3: 768 + 3 x 32 + 16 = 880.
    QCOMPARE(mailboxRecords(cnc, 880), ServoRecords{shortRecord(880, 3)});
    // Slot 1 of channel 0 was never enabled, so its control word is still sent, but as 0.
    QCOMPARE(mailboxRecords(cnc, 784), ServoRecords{shortRecord(784, 0)});
    QVERIFY(log.contains("void ZelCNC::sendQX5PidData() i= 0 0 5"));
}

void TstZelCNCServo::encoderMode_data()
{
    QTest::addColumn<int>("exponent");
    QTest::addColumn<int>("mode");
    // 99 is a case of its own. From 100 to 107 the mode is 0x10010 plus the exponent less 100, so
    // 102 gives 0x10012; the rows on either side of these values, 108 and 3, give 0.
    QTest::newRow("99") << 99 << 0x10001;
    QTest::newRow("100") << 100 << 0x10010;
    QTest::newRow("102") << 102 << 0x10012;
    QTest::newRow("107") << 107 << 0x10017;
    QTest::newRow("108") << 108 << 0;
    QTest::newRow("3") << 3 << 0;
}

void TstZelCNCServo::encoderMode()
{
    QFETCH(int, exponent);
    QFETCH(int, mode);
    RecordingCore cnc;
    cnc.qx5_encoder_divs[11] = quint8(exponent);
    // On its own this value would give mode 0x10001, so the expected results show that encoder 10
    // is left out.
    cnc.qx5_encoder_divs[10] = 99; // only encoder 11 counts
    cnc.sendQX5PidData();
    QCOMPARE(mailboxRecords(cnc).last(), shortRecord(28, quint32(mode)));
}

void TstZelCNCServo::slowPid()
{
    RecordingCore cnc;
    cnc.boardFirmwareVersion = 16.0;
    // With 0 only the slot 1 control words are cleared, 784 and then every 32 codes; slot 0 gets
    // no record and its loops keep their state.
    cnc.sendQX5SlowPid(0);
    QCOMPARE(mailboxRecords(cnc),
             (ServoRecords{shortRecord(784, 0), shortRecord(816, 0), shortRecord(848, 0),
                           shortRecord(880, 0), shortRecord(912, 0), shortRecord(944, 0)}));

    cnc.clear();
    cnc.setNotConfigured(false);
    cnc.positionRestored = true;
    // One analogue and one other slot 1 loop are enabled, so that both control values appear
    // below: 5 for channel 1 and 3 for channel 2.
    cnc.servo_pids[8 + 1].pid_enabled = 1;
    cnc.servo_pids[8 + 1].pid_analogue = 1;
    cnc.servo_pids[8 + 2].pid_enabled = 1;
    cnc.sendQX5SlowPid(1);
    // An enabled slot sends its gains and then its control word. A slot that is not enabled sends
    // the control word alone, so channels 0, 3, 4 and 5 have one code each.
    const QList<int> sent = codes(mailboxRecords(cnc));
    QCOMPARE(sent,
             (QList<int>{784, 817, 818, 819, 820, 821, 822, 823, 824, 826, 816, 849, 850, 851,
                         852, 853, 854, 855, 856, 858, 848, 880, 912, 944}));
    QCOMPARE(mailboxRecords(cnc, 816), ServoRecords{shortRecord(816, 5)});
    QCOMPARE(mailboxRecords(cnc, 848), ServoRecords{shortRecord(848, 3)});
}

void TstZelCNCServo::encoderPreset_data()
{
    QTest::addColumn<double>("firmware");
    QTest::addColumn<double>("ratio");
    QTest::addColumn<int>("multiplier");
    QTest::addColumn<int>("preset");
    QTest::newRow("steps, multiplier and divider") << 16.0 << 0.0 << 4 << 500;
    // With a linear ratio the position is divided by it: 2.5 / 0.5 = 5. Pulses per unit and
    // multiplier are not used.
    QTest::newRow("linear encoder") << 16.0 << 0.5 << 4 << 5;
    // The position itself is sent, rounded: 2.5 becomes 3. A multiplier of 0 does not matter here,
    // unlike in the next row.
    QTest::newRow("firmware 17 takes the position") << 17.0 << 0.0 << 0 << 3;
    // -1 stands for no record at all.
    QTest::newRow("no multiplier: nothing") << 16.0 << 0.0 << 0 << -1;
}

void TstZelCNCServo::encoderPreset()
{
    QFETCH(double, firmware);
    QFETCH(double, ratio);
    QFETCH(int, multiplier);
    QFETCH(int, preset);
    RecordingCore cnc;
    cnc.boardFirmwareVersion = firmware;
    // The low four bits name the channel whose stored position and pulses per unit are used. The
    // direction bit does not turn the sign of the preset: the expected values are positive.
    cnc.motor_matrix[1] = 0x12; // axis 1 on channel 2, negative direction
    cnc.axisPulsesPerUnit[2] = 100.0;
    cnc.qx5_encoder_muls[5] = multiplier;
    cnc.qx5_encoder_divs[5] = 3;
    cnc.qx5_linear_ratio[5] = ratio;
    cnc.setVariable(9216 + 2, 2.5);
    cnc.sendQX5EncPosition(5, 1);
    // The code is 112 plus the encoder number, 117 for encoder 5.
    QCOMPARE(mailboxRecords(cnc),
             preset < 0 ? ServoRecords{} : ServoRecords{shortRecord(117, quint32(preset))});
}

void TstZelCNCServo::presetFromTheCurrentPosition()
{
    RecordingCore cnc;
    cnc.boardFirmwareVersion = 17.0;
    ZelXPoint p;
    p.x = 10.0;
    p.z = 4.0;
    cnc.devDrive()->setMachinePosition(p);
    cnc.setVariable(5220, 1);
    // Systems lie 20 variables apart, so X in system 1 is variable 5221.
    cnc.setVariable(5201 + 20 + 0, 1.25); // work offset of X in system 1
    cnc.setVariable(5401, 0.5);
    cnc.setVariable(5403, 2.0);
    // Machine position, work offset and tool offset are added and rounded: 10 + 1.25 + 0.5 = 11.75
    // gives 12.
    cnc.syncEncPosition(0, 0);
    // For Z only the tool offset comes on top of the machine position: 4 + 2 = 6.
    cnc.syncEncPositionM(1, 2);
    cnc.setVariable(4008, 49); // tool offset of Z not applied
    // The same Z without its tool offset gives 4, sent to encoder 11, the last one.
    cnc.syncEncPosition(11, 2);
    // Encoder 12 and, in the next call, axis 8 are one past their ranges; neither call sends a
    // record.
    cnc.syncEncPosition(12, 0);
    cnc.syncEncPositionM(1, 8);
    QCOMPARE(mailboxRecords(cnc),
             (ServoRecords{shortRecord(112, 12), shortRecord(113, 6), shortRecord(123, 4)}));
}

void TstZelCNCServo::presetsBeforeAndAfterTheConfiguration()
{
    RecordingCore cnc;
    cnc.boardFirmwareVersion = 17.0;
    cnc.servo_pids[1].pid_enabled = 1;
    cnc.servo_pids[1].pid_enc_channel = 4;
    // Servo channel 1 drives motor channel 3, so the preset for encoder 4 comes from the stored
    // position in variable 9219 and goes out as code 112 + 4 = 116.
    cnc.motor_matrix[1] = 3;
    cnc.setVariable(9216 + 3, 7.0);
    cnc.sendQX5PidData();
    // The preset comes ahead of the PID records, so the counter is set before the loop's control
    // word is sent.
    QCOMPARE(mailboxRecords(cnc).first(), shortRecord(116, 7));

    // Configured, servos on, positions restored: from the current position of channel 3.
    cnc.clear();
    cnc.setNotConfigured(false);
    cnc.positionRestored = true;
    cnc.servoState = 1;
    ZelXPoint p;
    // Channel 3 is the A axis. The 9 differs from the stored 7, so the result tells which of the
    // two sources was used.
    p.a = 9.0;
    cnc.devDrive()->setMachinePosition(p);
    cnc.sendQX5PidData();
    QCOMPARE(mailboxRecords(cnc).first(), shortRecord(116, 9));

    // Configured with the servos off: no preset.
    cnc.clear();
    // Still configured and restored; only the servo state differs from the step before.
    cnc.servoState = 0;
    cnc.sendQX5PidData();
    QCOMPARE(mailboxRecords(cnc, 116), ServoRecords{});
}

// The search returns the channel whose enabled slot reads the given encoder, or -1 when none does.
void TstZelCNCServo::motorAttached()
{
    RecordingCore cnc;
    cnc.servo_pids[0].pid_enabled = 1;
    cnc.servo_pids[0].pid_enc_channel = 1;
    cnc.servo_pids[8 + 0].pid_enabled = 1;
    cnc.servo_pids[8 + 0].pid_enc_channel = 5; // slot 0 enabled: slot 1 not looked at
    cnc.servo_pids[8 + 2].pid_enabled = 1;
    cnc.servo_pids[8 + 2].pid_enc_channel = 5;
    cnc.servo_pids[3].pid_enc_channel = 9; // not enabled
    QCOMPARE(cnc.motorAttached(1), 0);
    // Channel 0 also names encoder 5, but in the slot that is passed over, so channel 2 is the
    // answer.
    QCOMPARE(cnc.motorAttached(5), 2);
    QCOMPARE(cnc.motorAttached(9), -1);
}

void TstZelCNCServo::dacOffsetsPwmAndScope()
{
    RecordingCore cnc;
    // A record holds the channel in the top four bits and the offset in the low twelve. -1 on
    // channel 1 therefore becomes 0x1FFF, and 0x1234 on channel 7 loses its upper digit and
    // becomes 0x7234.
    cnc.dac_offset[1] = -1;
    cnc.dac_offset[7] = 0x1234;
    cnc.sendQX5DacOffset();
    const ServoRecords offsets = mailboxRecords(cnc);
    QCOMPARE(offsets.size(), 8);
    // An offset the test did not set is sent as 0x800, the middle of the twelve-bit range.
    QCOMPARE(offsets[0], shortRecord(50, 0x0800));
    QCOMPARE(offsets[1], shortRecord(50, 0x1FFF));
    QCOMPARE(offsets[7], shortRecord(50, 0x7234));

    cnc.clear();
    // Channel 8 is past the last of the eight and sends nothing, so the first record below belongs
    // to channel 2.
    cnc.sendQX5DacOffsetN(8);
    cnc.sendQX5DacOffsetN(2);
    // Only the low byte is kept, both in the stored frequency and in the record.
    cnc.sendQX5PwmFrequency(0x1234);
    // The four values are not sent in order: the outer two, 1 and 4, share record 27, and the
    // inner two, 2 and 3, share record 29.
    cnc.qx5_scope = {1, 2, 3, 4};
    cnc.sendQX5Scope();
    QCOMPARE(cnc.qx5_pwm_frequency, quint16(0x34));
    QCOMPARE(mailboxRecords(cnc),
             (ServoRecords{shortRecord(50, 0x2800), shortRecord(51, 0x34),
                           QVector<quint16>{27, 1, 4}, QVector<quint16>{29, 2, 3}}));
}

void TstZelCNCServo::encoderInputs()
{
    RecordingCore cnc;
    // A different value for each encoder shows the packing: two resolutions to a word with the
    // lower encoder in the low byte, so encoders 0 and 1 give 0x0201.
    for (int e = 0; e < 12; ++e)
        cnc.qx5_encoder_resolution[size_t(e)] = e + 1;
    // The inversions form a bit mask by encoder number. The first and the last encoder give 1 +
    // 0x800 = 0x801.
    cnc.qx5_encoder_inversion[0] = 1;
    cnc.qx5_encoder_inversion[11] = 1;
    cnc.sendQX5Encoders();
    QCOMPARE(
        mailboxRecords(cnc),
        (ServoRecords{QVector<quint16>{24, 0x0201, 0x0403}, QVector<quint16>{25, 0x0605, 0x0807},
                      QVector<quint16>{26, 0x0A09, 0x0C0B}, shortRecord(358, 0x801)}));
}

void TstZelCNCServo::encoderMulDiv()
{
    RecordingCore cnc;
    cnc.boardFirmwareVersion = 16.0;
    // All multipliers share code 105, so each value carries its encoder number in the low four
    // bits: 4 x 16 + 2 = 0x42.
    cnc.qx5_encoder_muls[2] = 4;
    // A multiplier times 16 above the low word, and a negative one, need the high word.
    cnc.qx5_encoder_muls[3] = 5000;
    cnc.qx5_encoder_muls[4] = -2;
    // Dividers are packed the same way under code 106: 102 is 0x66, followed by encoder 11, which
    // gives 0x66B.
    cnc.qx5_encoder_divs[11] = 102;
    cnc.sendQX5EncoderMulDiv();
    const ServoRecords old = mailboxRecords(cnc);
    // Twelve multipliers come first, then twelve dividers.
    QCOMPARE(old.size(), 24);
    QCOMPARE(old[0], shortRecord(105, 0));
    QCOMPARE(old[2], shortRecord(105, 0x42));
    QCOMPARE(old[3], shortRecord(105, 80003)); // 5000 x 16 + 3
    QCOMPARE(old[4], shortRecord(105, 0xFFFFFFE4)); // -32 | 4
    QCOMPARE(old[11], shortRecord(105, 11));
    QCOMPARE(old[12], shortRecord(106, 0));
    QCOMPARE(old[23], shortRecord(106, 0x66B));

    cnc.clear();
    cnc.boardFirmwareVersion = 17.0;
    // Firmware 17 gets one ratio for each of eight channels instead, sent as the bit pattern of a
    // double: 4.0 x 0.5 = 2.0 for channel 1. A channel without a linear ratio sends 0.
    cnc.qx5_linear_ratio[1] = 0.5;
    cnc.axisPulsesPerUnit[1] = 4.0;
    cnc.sendQX5EncoderMulDiv();
    const ServoRecords ratios = mailboxRecords(cnc);
    QCOMPARE(ratios.size(), 8);
    QCOMPARE(ratios[0], longRecord(128, 0));
    QCOMPARE(ratios[1], longRecord(129, 0x4000000000000000ull)); // 2.0
}

ZEL_TEST(TstZelCNCServo)
#include "tst_zelcnc_servo.moc"
