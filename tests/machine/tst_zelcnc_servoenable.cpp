// Servo enable, disable and PID off as the board's mailbox sees them, the spacing of servo-on
// requests on the servo-enable stopwatch, and the supervision of the servo loops.
#include "encoderrig.h"

#include <support/logcapture.h>
#include <support/zeltestregistry.h>

#include <QtTest>

// Expected control word codes in the order they are sent: slot 0 and slot 1 of channel 0, then of
// channel 1 and so on, 16 apart. Six channels end at 944 and eight at 1008.
static QList<int> controlWordCodes(int channels)
{
    QList<int> codes;
    for (int k = 0; k < 2 * channels; ++k)
        codes << 768 + 16 * k;
    return codes;
}

class TstZelCNCServoEnable : public QObject
{
    Q_OBJECT

private slots:
    void requestsCloserThan10msAreIgnored();
    void servoOnWhileOnSendsNothing();
    void faultedLoopIsArmedAgain();
    void controlWordsByFirmware_data();
    void controlWordsByFirmware();
    void servoOnOutput_data();
    void servoOnOutput();
    void servoOffWhileOff();
    void supervision_data();
    void supervision();
    void laterChannelDecidesASharedError();
};

void TstZelCNCServoEnable::requestsCloserThan10msAreIgnored()
{
    EncoderCore cnc;
    cnc.board("000QX015", 17, 5);
    qint64 now = 0;
    // The stopwatch reads the test's variable, so time moves only when the test assigns it. The
    // function is set before start(), so that the starting point is taken from it too.
    cnc.servoEnableClock.clock = [&now] { return now; };
    cnc.servoEnableClock.start();
    // A faulted loop makes every accepted request send the whole sequence.
    cnc.servo_pids[0].pid_enabled = 1;
    // Variables 8370 and up hold the error of slot 0 by channel, 8380 and up that of slot 1.
    cnc.setVariable(8370, 1);
    // The distance is measured from the last accepted request, and ignored ones do not restart it:
    // 32 is accepted 12 ms after 20 although 25 was tried between. 41 comes 9 ms after 32 and is
    // ignored; 42 comes exactly 10 ms after and is accepted.
    const QList<qint64> times{9, 20, 25, 32, 41, 42};
    const QList<bool> accepted{false, true, false, true, false, true};
    for (int i = 0; i < times.size(); ++i) {
        now = times[i];
        // Clearing before each request keeps the records and calls of an earlier one from counting
        // as this one's.
        cnc.clear();
        cnc.slotServoON();
        QCOMPARE(!cnc.records.isEmpty(), accepted[i]);
        QCOMPARE(cnc.calls.contains("startSoftPLC __HANDLER_SERVO_ON"), accepted[i]);
    }
}

void TstZelCNCServoEnable::servoOnWhileOnSendsNothing()
{
    EncoderCore cnc;
    cnc.board("000QX015", 17, 5);
    qint64 now = 100;
    cnc.servoEnableClock.clock = [&now] { return now; };
    cnc.servoEnableClock.start();
    // All sixteen loops are enabled and none has an error, so there is nothing to arm again.
    for (int j = 0; j < 8; ++j) {
        cnc.servo_pids[size_t(j)].pid_enabled = 1;
        cnc.servo_pids[size_t(8 + j)].pid_enabled = 1;
    }
    cnc.servo_on_output = 5;
    cnc.servoState = 1;
    // 100 ms after the start, so the spacing rule cannot be what keeps the request silent.
    now = 200;
    cnc.slotServoON();
    QVERIFY(cnc.records.isEmpty());
    QVERIFY(cnc.calls.isEmpty());
    QCOMPARE(cnc.servoState, 1);
}

void TstZelCNCServoEnable::faultedLoopIsArmedAgain()
{
    LogCapture log;
    EncoderCore cnc;
    cnc.board("000QX015", 17, 5);
    qint64 now = 0;
    cnc.servoEnableClock.clock = [&now] { return now; };
    cnc.servoEnableClock.start();
    cnc.servo_pids[8 + 3].pid_enabled = 1;
    // The error of slot 1 on channel 3, the one loop enabled above.
    cnc.setVariable(8383, 1);
    cnc.servo_on_output = 7;
    cnc.servoState = 1;
    now = 50;
    cnc.slotServoON();
    QVERIFY(log.contains(QStringLiteral("Clear Servo-on-state")));
    QVERIFY(log.contains(QStringLiteral("SERVO-ERR??   1:::")));
    // The state ends at 1 again although the log shows it being cleared on the way: the fault
    // takes it off so that the full servo-on sequence can run.
    QCOMPARE(cnc.servoState, 1);
    const QList<int> codes = cnc.mailboxCodes();
    // All sixteen control words go out first, so every loop is stopped before new PID data reach
    // the board.
    QCOMPARE(codes.mid(0, 16), controlWordCodes(8));
    // The servo-on output is the last record, after the loops have their data.
    QCOMPARE(cnc.mailbox().last(), (QVector<quint16>{40, 7, 0}));
    QCOMPARE(cnc.calls, QStringList{"startSoftPLC __HANDLER_SERVO_ON"});
}

void TstZelCNCServoEnable::controlWordsByFirmware_data()
{
    QTest::addColumn<int>("major");
    QTest::addColumn<int>("channels");
    QTest::newRow("firmware 16: 768 to 944") << 16 << 6;
    QTest::newRow("firmware 17: 768 to 1008") << 17 << 8;
}

void TstZelCNCServoEnable::controlWordsByFirmware()
{
    QFETCH(int, major);
    QFETCH(int, channels);
    LogCapture log;
    EncoderCore cnc;
    cnc.board("000QX015", major, 0);
    cnc.slotServoPidOFF();
    QCOMPARE(cnc.mailboxCodes(), controlWordCodes(channels));
    // Both payload words must be 0, which the check of the codes alone would not show.
    for (const QVector<quint16> &r : cnc.mailbox())
        QCOMPARE(r[1] | r[2], 0);
    // One log line for each control word sent.
    QCOMPARE(log.count(QStringLiteral("SERVO-OFF:")), 2 * channels);
    QVERIFY(cnc.calls.isEmpty());

    // Servo-on clears the same words first, then the PID data follow.
    qint64 now = 0;
    cnc.servoEnableClock.clock = [&now] { return now; };
    cnc.servoEnableClock.start();
    // Without this step the request would come 0 ms after the start and be ignored.
    now = 100;
    cnc.clear();
    cnc.slotServoON();
    QCOMPARE(cnc.mailboxCodes().mid(0, 2 * channels), controlWordCodes(channels));
    // More than the control words must follow, or the loops would stay cleared.
    QVERIFY(cnc.mailboxCodes().size() > 2 * channels);
    QCOMPARE(cnc.servoState, 1);

    // Servo-off clears them again.
    cnc.clear();
    cnc.slotServoOFF();
    QCOMPARE(cnc.mailboxCodes(), controlWordCodes(channels));
    QCOMPARE(cnc.calls, QStringList{"startSoftPLC __HANDLER_SERVO_OFF"});
    QCOMPARE(cnc.servoState, 0);
}

void TstZelCNCServoEnable::servoOnOutput_data()
{
    QTest::addColumn<int>("output");
    QTest::addColumn<bool>("switched");
    // Outputs 0 to 63 are switched; the rows just outside on both sides send no output record.
    QTest::newRow("-1: none") << -1 << false;
    QTest::newRow("0") << 0 << true;
    QTest::newRow("63") << 63 << true;
    QTest::newRow("64: none") << 64 << false;
}

void TstZelCNCServoEnable::servoOnOutput()
{
    QFETCH(int, output);
    QFETCH(bool, switched);
    EncoderCore cnc;
    cnc.board("000QX015", 17, 5);
    qint64 now = 0;
    cnc.servoEnableClock.clock = [&now] { return now; };
    cnc.servoEnableClock.start();
    cnc.servo_on_output = output;
    now = 100;
    cnc.slotServoON();
    QList<int> codes = cnc.mailboxCodes();
    // Code 40 switches an output on and 41 switches it off, so each request must contain its own
    // code and never the other.
    QCOMPARE(codes.contains(40), switched);
    QVERIFY(!codes.contains(41));
    if (switched)
        QCOMPARE(cnc.mailbox().last(), (QVector<quint16>{40, quint16(output), 0}));

    cnc.clear();
    cnc.slotServoOFF();
    codes = cnc.mailboxCodes();
    QVERIFY(!codes.contains(40));
    QCOMPARE(codes.contains(41), switched);
    if (switched)
        QCOMPARE(cnc.mailbox().first(), (QVector<quint16>{41, quint16(output), 0}));
    // The output goes first, then the control words.
    QCOMPARE(codes.mid(switched ? 1 : 0), controlWordCodes(8));
}

void TstZelCNCServoEnable::servoOffWhileOff()
{
    EncoderCore cnc;
    cnc.board("000QX015", 17, 5);
    cnc.servo_on_output = 3;
    // The servo state is still 0, so the request is dropped even though an output is set.
    cnc.slotServoOFF();
    QVERIFY(cnc.records.isEmpty());
    QVERIFY(cnc.calls.isEmpty());
    // PID off sends every control word whatever the state, and no output and no handler.
    cnc.slotServoPidOFF();
    QCOMPARE(cnc.mailboxCodes(), controlWordCodes(8));
    QVERIFY(cnc.calls.isEmpty());
    cnc.servoState = 1;
    cnc.clear();
    // Started from state 1, PID off also takes the state back to 0, which the servo-off path
    // relies on to tell whether anything is left to do.
    cnc.slotServoPidOFF();
    QCOMPARE(cnc.mailboxCodes(), controlWordCodes(8));
    QCOMPARE(cnc.servoState, 0);
}

void TstZelCNCServoEnable::supervision_data()
{
    QTest::addColumn<QByteArray>("board");
    QTest::addColumn<bool>("configured");
    QTest::addColumn<int>("servoState");
    QTest::addColumn<int>("channel");
    // Bit 0: slot 0 enabled, bit 1: slot 1 enabled.
    QTest::addColumn<int>("enabledSlots");
    QTest::addColumn<int>("error0");
    QTest::addColumn<int>("error1");
    QTest::addColumn<int>("motor");
    // The call for the channel's sensor error; empty: no sensor error call at all.
    QTest::addColumn<QString>("call");
    // The error number is 33 plus the low four bits of the motor entry: 0x12 is motor 2, so 35.
    QTest::newRow("QX015, motor 0x12, channel 2")
        << QByteArray("000QX015") << true << 1 << 2 << 1 << 1 << 0 << 0x12 << "setSenError 35";
    // This board supervises six channels, so the error on channel 7 is not looked at and its
    // sensor error is cleared.
    QTest::newRow("QX007, channel 7 beyond six")
        << QByteArray("000QX007R04") << true << 1 << 7 << 1 << 1 << 0 << 7 << "clearSenError 40";
    QTest::newRow("QX010, channel 5")
        << QByteArray("000QX010") << true << 1 << 5 << 1 << 1 << 0 << 5 << "setSenError 38";
    QTest::newRow("QX015, servos off")
        << QByteArray("000QX015") << true << 0 << 2 << 1 << 1 << 0 << 2 << "clearSenError 35";
    // Slot 1 has an error, but with both slots enabled only slot 0 is asked, and it has none.
    QTest::newRow("slot 0 wins over slot 1")
        << QByteArray("000QX015") << true << 1 << 1 << 3 << 0 << 1 << 1 << "clearSenError 34";
    QTest::newRow("slot 1 alone") << QByteArray("000QX015") << true << 1 << 1 << 2 << 0 << 1 << 1
                                  << "setSenError 34";
    // Both error variables are set, yet without an enabled slot they do not count.
    QTest::newRow("no slot enabled")
        << QByteArray("000QX015") << true << 1 << 4 << 0 << 1 << 1 << 4 << "clearSenError 37";
    QTest::newRow("motor 13 gives 46")
        << QByteArray("000QX015") << true << 1 << 3 << 1 << 1 << 0 << 13 << "setSenError 46";
    QTest::newRow("other board") << QByteArray("000QX006000") << true << 1 << 2 << 1 << 1 << 0 << 2
                                 << "";
    QTest::newRow("not configured")
        << QByteArray("000QX015") << false << 1 << 2 << 1 << 1 << 0 << 2 << "";
}

void TstZelCNCServoEnable::supervision()
{
    QFETCH(QByteArray, board);
    QFETCH(bool, configured);
    QFETCH(int, servoState);
    QFETCH(int, channel);
    QFETCH(int, enabledSlots);
    QFETCH(int, error0);
    QFETCH(int, error1);
    QFETCH(int, motor);
    QFETCH(QString, call);
    EncoderCore cnc;
    cnc.board(board, 17, 5);
    cnc.setNotConfigured(!configured);
    cnc.servoState = servoState;
    // The two bits are spread to the channel's entries in the two halves of the array.
    cnc.servo_pids[size_t(channel)].pid_enabled = enabledSlots & 1;
    cnc.servo_pids[size_t(8 + channel)].pid_enabled = (enabledSlots >> 1) & 1;
    cnc.setVariable(8370 + channel, error0);
    cnc.setVariable(8380 + channel, error1);
    // Only the tested channel gets another motor. The others keep their own number, which is why
    // channel j is expected to clear 33 + j further down.
    cnc.motor_matrix[size_t(channel)] = quint8(motor);
    cnc.checkServoPidError();
    if (call.isEmpty()) {
        QVERIFY(cnc.calls.isEmpty());
        return;
    }
    // Every channel decides its error, in channel order.
    QCOMPARE(cnc.calls.size(), 8);
    // As there is one call per channel in channel order, the index into the calls is the channel
    // itself.
    QCOMPARE(cnc.calls[channel], call);
    for (int j = 0; j < 8; ++j) {
        if (j != channel)
            QCOMPARE(cnc.calls[j], QStringLiteral("clearSenError %1").arg(33 + j));
    }
    // The upper four bits are masked off here as well, so that 0x12 is looked up as error 35. The
    // raised state has to agree with the last call made for that number.
    QCOMPARE(cnc.sensorErrorRaised(unsigned(33 + (motor & 0x0F))),
             call.startsWith(QLatin1String("set")));
}

// Two channels can share a motor and so an error number. Each one sets or clears it in turn, and
// the result is that of the highest channel.
void TstZelCNCServoEnable::laterChannelDecidesASharedError()
{
    EncoderCore cnc;
    cnc.board("000QX015", 17, 5);
    cnc.servoState = 1;
    cnc.servo_pids[0].pid_enabled = 1;
    cnc.setVariable(8370, 1);
    // Channel 4 drives motor 0 too, without an error.
    cnc.motor_matrix[4] = 0;
    cnc.checkServoPidError();
    QCOMPARE(cnc.calls[0], QStringLiteral("setSenError 33"));
    QCOMPARE(cnc.calls[4], QStringLiteral("clearSenError 33"));
    // Channel 0 raised the error and channel 4 cleared it within the same pass, so it is down at
    // the end.
    QVERIFY(!cnc.sensorErrorRaised(33));
}

ZEL_TEST(TstZelCNCServoEnable)
#include "tst_zelcnc_servoenable.moc"
