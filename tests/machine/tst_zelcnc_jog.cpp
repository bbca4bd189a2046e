// Jogging of the core object: the jog velocity command and its refresh, the demand filter, the
// blocked and alarm stops, the slow-down zone, the step moves with their watchdog, the
// additional axis's jog and the stop on a lost link. Expected words are worked out by hand for
// 1000 pulses per mm and a cycle of 0.000081 s: a speed v (mm/s) is v x 1000 x 0.000081 x 2^24,
// an acceleration a (mm/s^2) a x 1000 x 0.000081^2 x 2^24.
#include <support/devicerig.h>
#include "jogaxesrig.h"
#include <support/mailboxrecords.h>

#include <support/logcapture.h>
#include <support/messagecollector.h>
#include <support/zeltestregistry.h>

#include <QtTest>
#include <cmath>
#include <cstring>

namespace
{

// The core object with its own step moves, border check and a recorded stop.
class JogCore : public RecordingCore
{
public:
    void cmdPendantMove(unsigned char axis, double move, bool fast, bool force) override
    {
        ZelCNC::cmdPendantMove(axis, move, fast, force);
    }
    void checkJogBorder() override { ZelCNC::checkJogBorder(); }
    void stopProgram(int reason) override { stops << reason; }
    QList<int> stops;
};

// X..V linear at 1000 pulses per mm, jog speed 1000 mm/min (16.667 mm/s), rapid 6000 mm/min, axis
// acceleration 500, jog acceleration 200 and emergency deceleration 1000 mm/s^2.
void setUpJog(JogCore &cnc)
{
    setUpLinearJogAxes(cnc);
    for (int axis = 0; axis < 8; ++axis)
        cnc.emergency_deceleration[size_t(axis)] = 1000.0;
}

const qint32 JogWord = 22649242;     // 1000 mm/min
const qint32 JogAccWord = 22015;     // 200 mm/s^2
const qint32 EmergencyWord = 110075; // 1000 mm/s^2

qint32 int32At(const QByteArray &bytes, int at)
{
    qint32 v;
    std::memcpy(&v, bytes.constData() + at, 4);
    return v;
}

// One jog velocity command: its mask, then (velocity, acceleration) of each axis of the mask.
struct JogCommand {
    int mask = -1;
    QVector<QPair<qint32, qint32>> entries;
    bool operator==(const JogCommand &o) const { return mask == o.mask && entries == o.entries; }
};

JogCommand jog(int mask, QVector<QPair<qint32, qint32>> entries)
{
    return JogCommand{mask, entries};
}

QList<JogCommand> jogCommands(const RecordingCore &cnc)
{
    QList<JogCommand> out;
    for (const DeviceCommand &c : cnc.deviceCommands()) {
        if (c.command != 109)
            continue;
        JogCommand j;
        j.mask = quint8(c.payload.at(0));
        if (c.device != 2 || c.subAddress != 0 ||
            c.payload.size() != 1 + 8 * int(qPopulationCount(quint32(j.mask)))) {
            j.mask = -2; // a malformed command never compares equal
        } else {
            for (int at = 1; at < c.payload.size(); at += 8)
                j.entries << qMakePair(int32At(c.payload, at), int32At(c.payload, at + 4));
        }
        out << j;
    }
    return out;
}

QList<DeviceCommand> stepMoves(const RecordingCore &cnc)
{
    QList<DeviceCommand> out;
    for (const DeviceCommand &c : cnc.deviceCommands()) {
        if (c.command == 40 || c.command == 44)
            out << c;
    }
    return out;
}

} // namespace

Q_DECLARE_METATYPE(JogCommand)

namespace QTest
{
template <> char *toString(const JogCommand &j)
{
    QStringList parts{QString::number(j.mask)};
    for (const auto &e : j.entries)
        parts << QStringLiteral("%1/%2").arg(e.first).arg(e.second);
    return qstrdup(qPrintable(parts.join(QLatin1Char(' '))));
}
} // namespace QTest

class TstZelCNCJog : public QObject
{
    Q_OBJECT

private slots:
    void fullDemandStreamsAndStops();
    void speedWords_data();
    void speedWords();
    void demandFilter_data();
    void demandFilter();
    void blockedJogStopsTwice();
    void zeroJogSpeedIsReported();
    void slowDownZone();
    void alarmStopOnlyWhenIdle();
    void keyJogStopStopsEveryAxis();
    void heightControlJogWhileRunning();
    void stepMove_data();
    void stepMove();
    void stepMoveWatchdog();
    void stepEndsOnTheSoftLimit_data();
    void stepEndsOnTheSoftLimit();
    void stepMoveWhileRunning();
    void additionalAxis();
    void additionalAxisSafety();
    void additionalAxisRefusals_data();
    void additionalAxisRefusals();
    void lostLinkClearsEveryDemand();
    void jogSpeedAndAcceleration();
    void stepModes();
};

void TstZelCNCJog::fullDemandStreamsAndStops()
{
    JogCore cnc;
    setUpJog(cnc);
    cnc.setJogging(0, 32767);
    QCOMPARE(jogCommands(cnc), (QList<JogCommand>{jog(1, {{JogWord, JogAccWord}})}));
    QCOMPARE(cnc.deviceCommands().last().payload.size(), 9);
    QVERIFY(cnc.joggingTimer()->isActive());
    QCOMPARE(cnc.joggingTimer()->interval(), 500);

    // The refresh resends the moving axes.
    cnc.clear();
    QMetaObject::invokeMethod(cnc.joggingTimer(), "timeout");
    QCOMPARE(jogCommands(cnc), (QList<JogCommand>{jog(1, {{JogWord, JogAccWord}})}));

    // A second axis rides along; its stop keeps the first one's demand in the command.
    cnc.setJogging(1, -32767);
    cnc.clear();
    cnc.setJogging(1, 0);
    QCOMPARE(jogCommands(cnc),
             (QList<JogCommand>{jog(3, {{JogWord, JogAccWord}, {0, JogAccWord}})}));
    QVERIFY(cnc.joggingTimer()->isActive());

    cnc.clear();
    cnc.setJogging(0, 0);
    QCOMPARE(jogCommands(cnc), (QList<JogCommand>{jog(1, {{0, JogAccWord}})}));
    QVERIFY(!cnc.joggingTimer()->isActive());

    // A second stop is dropped, unless the board still reports jogging.
    cnc.clear();
    cnc.setJogging(0, 0);
    QVERIFY(cnc.records().isEmpty());
    cnc.setVariable(6060, 109);
    cnc.setJogging(0, 0);
    QCOMPARE(jogCommands(cnc), (QList<JogCommand>{jog(1, {{0, JogAccWord}})}));

    // Axes outside the table do nothing.
    cnc.clear();
    cnc.setJogging(8, 32767);
    cnc.setJogging(-1, 32767);
    QVERIFY(cnc.records().isEmpty());
}

void TstZelCNCJog::speedWords_data()
{
    QTest::addColumn<int>("demand");
    QTest::addColumn<double>("maxSpeed");
    QTest::addColumn<bool>("ethercat");
    QTest::addColumn<bool>("doubleSpeed");
    QTest::addColumn<qint32>("velocity");
    QTest::addColumn<qint32>("acceleration");

    QTest::newRow("full") << 32767 << 6000.0 << false << false << JogWord << JogAccWord;
    QTest::newRow("minus") << -32767 << 6000.0 << false << false << -JogWord << JogAccWord;
    // 200 % is limited by the maximum speed (1500 mm/min = 25 mm/s), not by the jog speed.
    QTest::newRow("200% to max speed")
        << 65534 << 1500.0 << false << false << 33973862 << JogAccWord;
    QTest::newRow("200% below max speed")
        << 65534 << 6000.0 << false << false << 45298483 << JogAccWord;
    QTest::newRow("ethercat") << 32767 << 6000.0 << true << false << 1415578 << JogAccWord;
    // The doubled cycle: velocity x 2, acceleration x 4.
    QTest::newRow("double speed") << 32767 << 6000.0 << false << true << 45298483 << 88060;
}

void TstZelCNCJog::speedWords()
{
    QFETCH(int, demand);
    QFETCH(double, maxSpeed);
    QFETCH(bool, ethercat);
    QFETCH(bool, doubleSpeed);
    QFETCH(qint32, velocity);
    QFETCH(qint32, acceleration);
    JogCore cnc;
    setUpJog(cnc);
    cnc.axis_max_speed[0] = maxSpeed;
    cnc.ecat_enabled = ethercat ? 1 : 0;
    cnc.xml_cfg.overspeed_2x = doubleSpeed;
    cnc.setJogging(0, demand);
    QCOMPARE(jogCommands(cnc), (QList<JogCommand>{jog(1, {{velocity, acceleration}})}));
}

void TstZelCNCJog::demandFilter_data()
{
    QTest::addColumn<QList<int>>("bits");
    QTest::addColumn<int>("axis");
    QTest::addColumn<int>("demand");
    QTest::addColumn<int>("kept");

    // With the limits ignored (G5521) a collision does not block the jog: only the filter acts.
    QTest::newRow("collision X") << QList<int>{6} << 0 << 32767 << 2047;
    QTest::newRow("collision Y minus") << QList<int>{47} << 1 << -32767 << -2047;
    QTest::newRow("collision Z down") << QList<int>{6} << 2 << -32767 << 0;
    QTest::newRow("collision Z up") << QList<int>{6} << 2 << 32767 << 8191;
    QTest::newRow("collision A") << QList<int>{6} << 3 << 32767 << 32767;
    QTest::newRow("emergency") << QList<int>{17} << 3 << 32767 << 0;
    QTest::newRow("emergency 18") << QList<int>{18} << 0 << -100 << 0;
    QTest::newRow("X+ switch, X+") << QList<int>{0} << 0 << 32767 << 0;
    QTest::newRow("X+ switch, X-") << QList<int>{0} << 0 << -32767 << -32767;
    QTest::newRow("Y- switch, Y-") << QList<int>{3} << 1 << -5 << 0;
    // The switches of Z..C count only while an X or Y switch is set.
    QTest::newRow("Z+ switch alone") << QList<int>{4} << 2 << 300 << 300;
    QTest::newRow("Z+ with X-") << QList<int>{1, 4} << 2 << 300 << 0;
    QTest::newRow("C- with Y+") << QList<int>{2, 30} << 5 << -300 << 0;
}

void TstZelCNCJog::demandFilter()
{
    QFETCH(QList<int>, bits);
    QFETCH(int, axis);
    QFETCH(int, demand);
    QFETCH(int, kept);
    JogCore cnc;
    setUpJog(cnc);
    cnc.setVariable(5521, 1);
    for (int bit : bits)
        cnc.sensorErrorMask |= quint64(1) << bit;
    cnc.setJogging(axis, demand);
    // The emergency bits block the command as well; everything else leaves the filtered demand.
    QCOMPARE(cnc.jogVelocities[size_t(axis)], kept);
    QCOMPARE(cnc.joggingTimer()->isActive(), kept != 0);
}

void TstZelCNCJog::blockedJogStopsTwice()
{
    JogCore cnc;
    setUpJog(cnc);
    cnc.setJogging(0, 32767);
    cnc.clear();
    // A servo alarm passes the filter and blocks every motion.
    cnc.sensorErrorMask = quint64(1) << 31;
    MessageCollector messages;
    cnc.setJogging(1, 32767);
    const JogCommand stop = jog(3, {{0, EmergencyWord}, {0, EmergencyWord}});
    QCOMPARE(jogCommands(cnc), (QList<JogCommand>{stop, stop}));
    QCOMPARE(cnc.jogVelocities[0], 0);
    QCOMPARE(cnc.jogVelocities[1], 0);
    QCOMPARE(messages.messages().size(), 1);

    // Without a set emergency deceleration the axis acceleration (500) stands in.
    cnc.emergency_deceleration[2] = 0;
    cnc.clear();
    cnc.setJogging(2, 100);
    const JogCommand z = jog(4, {{0, 55038}});
    QCOMPARE(jogCommands(cnc), (QList<JogCommand>{z, z}));
}

void TstZelCNCJog::zeroJogSpeedIsReported()
{
    JogCore cnc;
    setUpJog(cnc);
    cnc.setVariable(7050, 0);
    MessageCollector messages;
    cnc.setJogging(0, 32767);
    QCOMPARE(messages.texts(), QStringList{"Jog speed is \"0\" for X axis"});
    QCOMPARE(messages.messages().first().level, 0);
    QCOMPARE(jogCommands(cnc), (QList<JogCommand>{jog(1, {{0, JogAccWord}})}));
}

void TstZelCNCJog::slowDownZone()
{
    JogCore cnc;
    setUpJog(cnc);
    // What "border-area-limit-jog-speed" with "enabled" yes, "border-x" 10 and "slow-down-x" 50
    // leaves.
    cnc.border_jog_mask = 1;
    cnc.border_jog_distance[0] = 10;
    cnc.border_slow_down[0] = 0.5;
    cnc.soft_limit_control = 1;
    cnc.soft_limit_axes_mask = 0x7;
    cnc.setVariable(5421, -100);
    cnc.setVariable(5431, 300);
    const qint32 half = 11324621;

    // Outside the zone full speed; the border check sends nothing.
    cnc.setVariable(5021, 250);
    cnc.setJogging(0, 32767);
    cnc.checkJogBorder();
    QCOMPARE(jogCommands(cnc), (QList<JogCommand>{jog(1, {{JogWord, JogAccWord}})}));

    // X enters the zone: one resend at half speed, however many positions follow.
    cnc.clear();
    cnc.setVariable(5021, 295);
    cnc.checkJogBorder();
    cnc.checkJogBorder();
    QCOMPARE(jogCommands(cnc), (QList<JogCommand>{jog(1, {{half, JogAccWord}})}));

    // Moving away from the limit, or with the zone switched off, runs at full speed.
    cnc.clear();
    cnc.setJogging(0, -32767);
    cnc.setVariable(5525, 1);
    cnc.setJogging(0, 32767);
    cnc.setVariable(5525, 0);
    cnc.soft_limit_axes_mask = 0x6;
    cnc.setJogging(0, 32767);
    cnc.soft_limit_axes_mask = 0x7;
    cnc.soft_limit_control = 0;
    cnc.setJogging(0, 32767);
    QCOMPARE(jogCommands(cnc),
             (QList<JogCommand>{jog(1, {{-JogWord, JogAccWord}}), jog(1, {{JogWord, JogAccWord}}),
                                jog(1, {{JogWord, JogAccWord}}), jog(1, {{JogWord, JogAccWord}})}));

    // The minimum side.
    cnc.soft_limit_control = 1;
    cnc.setVariable(5021, -95);
    cnc.clear();
    cnc.setJogging(0, -32767);
    QCOMPARE(jogCommands(cnc), (QList<JogCommand>{jog(1, {{-half, JogAccWord}})}));
}

void TstZelCNCJog::alarmStopOnlyWhenIdle()
{
    JogCore cnc;
    setUpJog(cnc);
    cnc.setJogging(0, 32767);
    cnc.setJogging(2, -32767);
    cnc.clear();
    cnc.setWorkStatus(2);
    cnc.sendAlarmStopJogging(1);
    QVERIFY(cnc.records().isEmpty());
    QCOMPARE(cnc.jogVelocities[0], 32767);

    cnc.setWorkStatus(0);
    cnc.clear();
    cnc.sendAlarmStopJogging(1);
    QCOMPARE(jogCommands(cnc),
             (QList<JogCommand>{jog(5, {{0, EmergencyWord}, {0, EmergencyWord}})}));
    QCOMPARE(cnc.jogVelocities[0], 0);
    QCOMPARE(cnc.jogVelocities[2], 0);

    // Nothing jogging: nothing sent.
    cnc.clear();
    cnc.sendAlarmStopJogging(1);
    QVERIFY(cnc.records().isEmpty());
}

void TstZelCNCJog::keyJogStopStopsEveryAxis()
{
    JogCore cnc;
    setUpJog(cnc);
    cnc.jogHeldKeys = 0x10001;
    cnc.setJogging(0, 32767);
    cnc.setJogging(1, 32767);
    cnc.clear();
    cnc.keyJogStop();
    QCOMPARE(cnc.jogHeldKeys, 0u);
    QVERIFY(!cnc.joggingTimer()->isActive());
    const QList<JogCommand> sent = jogCommands(cnc);
    QCOMPARE(sent.size(), 8);
    // The first stop of X still carries Y.
    QCOMPARE(sent.at(0), jog(3, {{0, JogAccWord}, {JogWord, JogAccWord}}));
    QCOMPARE(sent.at(1), jog(2, {{0, JogAccWord}}));
    // Axes a..v jog at their axis acceleration (500).
    QCOMPARE(sent.at(7), jog(128, {{0, 55038}}));
}

void TstZelCNCJog::heightControlJogWhileRunning()
{
    JogCore cnc;
    setUpJog(cnc);
    cnc.setWorkStatus(2);
    cnc.setJogging(2, 32767);
    QVERIFY(cnc.records().isEmpty());

    cnc.xml_cfg.profile_type = 2;
    cnc.thc_jog_accepted = 1;
    cnc.setVariable(7024, 50);
    cnc.setJogging(2, -32767);
    cnc.setJogging(5, 32767);
    cnc.setJogging(0, 32767);
    QVERIFY(jogCommands(cnc).isEmpty());
    QCOMPARE(mailboxRecords(cnc), (QList<QVector<quint16>>{shortRecord(215, quint32(-11324621)),
                                                           shortRecord(216, quint32(JogWord))}));
}

void TstZelCNCJog::stepMove_data()
{
    QTest::addColumn<double>("firmware");
    QTest::addColumn<bool>("fast");
    QTest::addColumn<double>("move");
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<int>("watchdog");

    // Rapid 100 mm/s: 135895449.6 (command 44 truncates, command 40 rounds); acceleration
    // 500 mm/s^2: 55038, x 4 fast; the maximum speed 6000 mm/min is 100 mm/s too.
    const auto le = [](qint64 v, int n) {
        QByteArray b;
        for (int i = 0; i < n; ++i)
            b.append(char((v >> (8 * i)) & 0xFF));
        return b;
    };
    QTest::newRow("44") << 15.0345 << false << 0.5
                        << le(135895449, 5) + le(55038, 4) + char(0) + le(128000, 4) << 700;
    QTest::newRow("40") << 15.0344 << false << 0.5
                        << le(135895450, 4) + le(55038, 4) + char(0) + le(128000, 4) << 700;
    QTest::newRow("44 fast back, long")
        << 17.0 << true << -10.0 << le(135895449, 5) + le(220151, 4) + char(0) + le(-2560000, 4)
        << 7000;
}

void TstZelCNCJog::stepMove()
{
    QFETCH(double, firmware);
    QFETCH(bool, fast);
    QFETCH(double, move);
    QFETCH(QByteArray, payload);
    QFETCH(int, watchdog);
    JogCore cnc;
    setUpJog(cnc);
    cnc.boardFirmwareVersion = firmware;
    cnc.cmdPendantMove(1, move, fast, false);
    const QList<DeviceCommand> moves = stepMoves(cnc);
    QCOMPARE(moves.size(), 1);
    QCOMPARE(moves.first().command, payload.size() == 14 ? 44 : 40);
    QCOMPARE(moves.first().device, 2);
    QCOMPARE(moves.first().payload.toHex(' '), payload.toHex(' '));
    QVERIFY(cnc.xPendantMoveTimer()->isActive());
    QCOMPARE(cnc.xPendantMoveTimer()->interval(), watchdog);
}

void TstZelCNCJog::stepEndsOnTheSoftLimit_data()
{
    QTest::addColumn<int>("axis");
    QTest::addColumn<double>("position");
    QTest::addColumn<double>("move");
    QTest::addColumn<bool>("control");
    QTest::addColumn<int>("axesMask");
    // The distance the step command carries, mm; NaN: no step command.
    QTest::addColumn<double>("distance");
    QTest::addColumn<bool>("stopped");
    // The working area: X and Y from 0 to 300, Z from -150 to 0.
    QTest::newRow("X- across the minimum") << 1 << 5.0 << -10.0 << true << 7 << -5.0 << true;
    QTest::newRow("X- on the minimum") << 1 << 0.0 << -10.0 << true << 7 << qQNaN() << true;
    QTest::newRow("X- beyond the minimum") << 1 << -0.2 << -1.0 << true << 7 << qQNaN() << true;
    QTest::newRow("X+ from the minimum") << 1 << 0.0 << 10.0 << true << 7 << 10.0 << false;
    QTest::newRow("Y+ across the maximum") << 2 << 299.0 << 10.0 << true << 7 << 1.0 << true;
    QTest::newRow("Y+ onto the maximum") << 2 << 290.0 << 10.0 << true << 7 << 10.0 << false;
    QTest::newRow("Z+ across 0") << 3 << -3.0 << 10.0 << true << 7 << 3.0 << true;
    QTest::newRow("Z+ on 0") << 3 << 0.0 << 10.0 << true << 7 << qQNaN() << true;
    QTest::newRow("limits off") << 1 << 5.0 << -10.0 << false << 7 << -10.0 << false;
    QTest::newRow("X no limit axis") << 1 << 5.0 << -10.0 << true << 6 << -10.0 << false;
}

void TstZelCNCJog::stepEndsOnTheSoftLimit()
{
    QFETCH(int, axis);
    QFETCH(double, position);
    QFETCH(double, move);
    QFETCH(bool, control);
    QFETCH(int, axesMask);
    QFETCH(double, distance);
    QFETCH(bool, stopped);
    JogCore cnc;
    setUpJog(cnc);
    cnc.boardFirmwareVersion = 15.0345;
    cnc.soft_limit_control = control ? 1 : 0;
    cnc.soft_limit_axes_mask = axesMask;
    for (int n = 0; n < 2; ++n) {
        cnc.setSoftLimit(0, quint8(n), 0.0);
        cnc.setSoftLimit(1, quint8(n), 300.0);
    }
    cnc.setSoftLimit(0, 2, -150.0);
    cnc.setSoftLimit(1, 2, 0.0);
    cnc.setVariable(5021 + axis - 1, position);
    MessageCollector messages;
    cnc.cmdPendantMove(quint8(axis), move, false, false);
    const QList<DeviceCommand> moves = stepMoves(cnc);
    if (std::isnan(distance)) {
        QCOMPARE(moves.size(), 0);
    } else {
        QCOMPARE(moves.size(), 1);
        QCOMPARE(int(quint8(moves.first().payload.at(9))), axis - 1);
        // The distance in 1/256 pulse at 1000 pulses per mm.
        QCOMPARE(int32At(moves.first().payload, 10), qint32(std::lround(distance * 256000)));
    }
    QCOMPARE(messages.texts(), stopped ? QStringList{"Soft Limits Stop"} : QStringList());
}

void TstZelCNCJog::stepMoveWatchdog()
{
    JogCore cnc;
    setUpJog(cnc);
    cnc.boardFirmwareVersion = 17.0;
    cnc.cmdPendantMove(1, 0.5, false, false);
    cnc.setVariable(6060, 41);
    // A step move still runs: a second one waits, unless forced or counted.
    cnc.clear();
    cnc.cmdPendantMove(1, 0.5, false, false);
    QVERIFY(stepMoves(cnc).isEmpty());
    cnc.cmdPendantMove(1, 0.5, false, true);
    QCOMPARE(stepMoves(cnc).size(), 1);
    cnc.step_jog_count = 1;
    cnc.cmdPendantMove(1, 0.5, false, false);
    QCOMPARE(stepMoves(cnc).size(), 2);
    // cmdXPendantMove forces a fast move.
    cnc.step_jog_count = 0;
    cnc.cmdXPendantMove(2, 1.0, 5, 0.1);
    QCOMPARE(stepMoves(cnc).size(), 3);
    QCOMPARE(int32At(stepMoves(cnc).last().payload, 5), 220151);
    QCOMPARE(int(stepMoves(cnc).last().payload.at(9)), 1);

    LogCapture log;
    QMetaObject::invokeMethod(cnc.xPendantMoveTimer(), "timeout");
    QVERIFY(log.contains(QStringLiteral("ZelCNC::testXPendantMove()   41 ??")));
    QCOMPARE(cnc.stops, QList<int>{199});
    QVERIFY(!cnc.xPendantMoveTimer()->isActive());

    // Finished in time: no stop.
    cnc.cmdPendantMove(1, 0.5, false, true);
    cnc.setVariable(6060, 0);
    QMetaObject::invokeMethod(cnc.xPendantMoveTimer(), "timeout");
    QCOMPARE(cnc.stops, QList<int>{199});
}

void TstZelCNCJog::stepMoveWhileRunning()
{
    JogCore cnc;
    setUpJog(cnc);
    cnc.boardFirmwareVersion = 17.0;
    cnc.setWorkStatus(2);
    MessageCollector messages;
    cnc.cmdPendantMove(1, 0.5, false, false);
    QCOMPARE(messages.texts(), QStringList{"Jog motion blocked while g-code running."});
    QCOMPARE(messages.messages().first().level, 1);
    QVERIFY(cnc.records().isEmpty());

    // Paused: X and Z go to the mailbox, other axes nowhere.
    messages.clear();
    cnc.setVariable(6060, 22);
    cnc.cmdPendantMove(1, 0.5, false, false);
    cnc.cmdPendantMove(3, -0.25, false, false);
    cnc.cmdPendantMove(2, 1.0, false, false);
    QVERIFY(messages.texts().isEmpty());
    QVERIFY(stepMoves(cnc).isEmpty());
    QCOMPARE(mailboxRecords(cnc),
             (QList<QVector<quint16>>{shortRecord(5793, 500), shortRecord(5794, quint32(-250))}));

    // Blocked: nothing at all.
    cnc.setWorkStatus(0);
    cnc.clear();
    cnc.sensorErrorMask = quint64(1) << 17;
    cnc.cmdPendantMove(1, 0.5, false, false);
    QVERIFY(cnc.records().isEmpty());
    QVERIFY(!cnc.xPendantMoveTimer()->isActive());

    // Axes outside the table do nothing.
    cnc.sensorErrorMask = 0;
    for (unsigned char axis : {0, 9, 31})
        cnc.cmdPendantMove(axis, 0.5, false, true);
    QVERIFY(cnc.records().isEmpty());
}

void TstZelCNCJog::additionalAxis()
{
    JogCore cnc;
    setUpJog(cnc);
    cnc.xml_cfg.profile_type = 4;
    QVERIFY(cnc.isAxisPlusUsing());
    cnc.axes_plus[0].plus_pulses_per_unit = 100.0;
    cnc.axes_plus[0].plus_acceleration = 50.0;

    // Below firmware 15.0445 no step of the additional axis.
    cnc.boardFirmwareVersion = 15.0444;
    {
        LogCapture log;
        cnc.cmdPendantMove(32, 1.0, false, false);
        QVERIFY(log.contains(QStringLiteral("Skip AxisPlus PendantMove")));
    }
    QVERIFY(cnc.records().isEmpty());

    // From it on command 44 with axis byte 32, the speed of G8060 per minute: 600 mm/min =
    // 10 mm/s at 100 pulses per mm is 1358954 (truncated), acceleration 50 is 550.
    cnc.boardFirmwareVersion = 15.0445;
    cnc.setVariable(8060, 600);
    cnc.cmdPendantMove(32, 1.0, false, false);
    QCOMPARE(stepMoves(cnc).size(), 1);
    QCOMPARE(stepMoves(cnc).first().command, 44);
    const QByteArray p = stepMoves(cnc).first().payload;
    QCOMPARE(int32At(p, 0), 1358954);
    QCOMPARE(int(p.at(4)), 0);
    QCOMPARE(int32At(p, 5), 550);
    QCOMPARE(int(quint8(p.at(9))), 32);
    QCOMPARE(int32At(p, 10), 25600);

    // axisPlusJog: direction and speed, then the extended variables 8342, 8341, 8340.
    cnc.clear();
    cnc.axisPlusJog(-600);
    QCOMPARE(cnc.getFVariable(8340), -1.0);
    QCOMPARE(cnc.getFVariable(8341), 600.0);
    QVERIFY(cnc.joggingTimer()->isActive());
    QCOMPARE(mailboxRecords(cnc),
             (QList<QVector<quint16>>{shortRecord(8342, 83), shortRecord(8341, 600),
                                      shortRecord(8340, 255)}));
    // The refresh repeats the additional axis's jog, not the other axes'.
    cnc.clear();
    QMetaObject::invokeMethod(cnc.joggingTimer(), "timeout");
    QCOMPARE(mailboxRecords(cnc, 8340), (QList<QVector<quint16>>{shortRecord(8340, 255)}));
    QVERIFY(jogCommands(cnc).isEmpty());

    // Writing G8340 jogs it; 0 stops it and, with nothing else moving, the refresh.
    cnc.clear();
    cnc.setGVariable(8340, 0);
    QCOMPARE(mailboxRecords(cnc), (QList<QVector<quint16>>{shortRecord(8340, 0)}));
    QCOMPARE(cnc.getFVariable(8341), 0.0);
    QVERIFY(!cnc.joggingTimer()->isActive());

    // With a collision only upward.
    cnc.sensorErrorMask = quint64(1) << 47;
    cnc.clear();
    cnc.axisPlusJog(-600);
    QCOMPARE(mailboxRecords(cnc), (QList<QVector<quint16>>{shortRecord(8340, 0)}));
    cnc.axisPlusJog(600);
    QCOMPARE(cnc.getFVariable(8340), 1.0);
    QCOMPARE(mailboxRecords(cnc, 8340).last(), shortRecord(8340, 1));

    // No jog acceleration of Z at all: an acceleration time of 0, never an infinity.
    cnc.sensorErrorMask = 0;
    cnc.accelerations[0] = 0;
    cnc.accelerations[9] = 0;
    cnc.accelerations[11] = 0;
    cnc.clear();
    cnc.axisPlusJog(100);
    QCOMPARE(mailboxRecords(cnc, 8342), (QList<QVector<quint16>>{shortRecord(8342, 0)}));

    cnc.clear();
    cnc.sendAxisPlusLimits();
    QCOMPARE(mailboxRecords(cnc),
             (QList<QVector<quint16>>{shortRecord(8344, 2000000000),
                                      shortRecord(8343, quint32(-2000000000))}));

    cnc.xml_cfg.profile_type = 2;
    QVERIFY(!cnc.isAxisPlusUsing());
    cnc.axes_plus[0].plus_enabled = true;
    QVERIFY(cnc.isAxisPlusUsing());
}

void TstZelCNCJog::additionalAxisSafety()
{
    JogCore cnc;
    setUpJog(cnc);
    cnc.xml_cfg.profile_type = 4;
    cnc.boardFirmwareVersion = 17.0;
    cnc.axes_plus[0].plus_pulses_per_unit = 100.0;
    for (int bit : {17, 18}) {
        cnc.sensorErrorMask = quint64(1) << bit;
        cnc.clear();
        cnc.axisPlusJog(-600);
        cnc.cmdPendantMove(32, 1.0, true, true);
        QVERIFY(stepMoves(cnc).isEmpty());
        QCOMPARE(cnc.getFVariable(8340), 0.0);
        QCOMPARE(mailboxRecords(cnc, 8341), QList<QVector<quint16>>());
        // The stop always goes out.
        cnc.clear();
        cnc.axisPlusJog(0);
        QCOMPARE(mailboxRecords(cnc), (QList<QVector<quint16>>{shortRecord(8340, 0)}));
    }
}

void TstZelCNCJog::additionalAxisRefusals_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("sensor");
    QTest::addColumn<int>("sign");
    QTest::addColumn<QStringList>("messages");
    const QStringList running{"Jog motion blocked while g-code running."};
    // It jogs in the place of Z: the refusals of Z, with their messages.
    QTest::newRow("job running") << 2 << -1 << 1 << running;
    QTest::newRow("job starting") << 1 << -1 << -1 << running;
    QTest::newRow("Z+ end switch, up")
        << 0 << 4 << 1 << QStringList{"Motion blocked. \"Z+\" End switch activated."};
    QTest::newRow("Z- end switch, down")
        << 0 << 5 << -1 << QStringList{"Motion blocked. \"Z-\" End switch activated."};
    QTest::newRow("servo alarm") << 0 << 31 << 1
                                 << QStringList{"Motion blocked.Servo driver(s) Alarm."};
}

void TstZelCNCJog::additionalAxisRefusals()
{
    QFETCH(int, status);
    QFETCH(int, sensor);
    QFETCH(int, sign);
    QFETCH(QStringList, messages);
    JogCore cnc;
    setUpJog(cnc);
    cnc.xml_cfg.profile_type = 4;
    cnc.boardFirmwareVersion = 17.0;
    cnc.axes_plus[0].plus_pulses_per_unit = 100.0;
    cnc.setWorkStatus(status);
    if (sensor >= 0)
        cnc.sensorErrorMask = quint64(1) << sensor;
    cnc.clear();
    MessageCollector collected;
    // The step: nothing goes to the board.
    cnc.cmdPendantMove(32, sign * 1.0, false, false);
    QVERIFY(stepMoves(cnc).isEmpty());
    QCOMPARE(collected.texts().mid(0, 1), messages);
    // The continuous jog: stopped, not started.
    cnc.clear();
    cnc.axisPlusJog(sign * 600);
    QCOMPARE(cnc.getFVariable(8340), 0.0);
    QCOMPARE(cnc.getFVariable(8341), 0.0);
    QCOMPARE(mailboxRecords(cnc), (QList<QVector<quint16>>{shortRecord(8340, 0)}));
    QVERIFY(!cnc.joggingTimer()->isActive());
}

void TstZelCNCJog::lostLinkClearsEveryDemand()
{
    JogCore cnc;
    setUpJog(cnc);
    cnc.xml_cfg.profile_type = 4;
    cnc.setJogging(0, 32767);
    cnc.axisPlusJog(600);
    cnc.jogLatchX = true;
    QVERIFY(cnc.joggingTimer()->isActive());
    // The link watchdog runs without traffic until it raises the board-silent error.
    for (int i = 0; i < 100 && !cnc.sensorErrorRaised(20); ++i)
        cnc.linkWatchdog();
    QVERIFY(cnc.sensorErrorRaised(20));
    QCOMPARE(cnc.jogVelocities, (std::array<int, 8>{}));
    QCOMPARE(cnc.getFVariable(8340), 0.0);
    QCOMPARE(cnc.getFVariable(8341), 0.0);
    QVERIFY(!cnc.jogLatchX);
    QVERIFY(!cnc.joggingTimer()->isActive());

    // The link back: nothing jogs until a new demand.
    cnc.clear();
    cnc.sensorErrorMask = 0;
    cnc.linkAliveCount = 5;
    cnc.linkWatchdog();
    QMetaObject::invokeMethod(cnc.joggingTimer(), "timeout");
    QVERIFY(jogCommands(cnc).isEmpty());
    QVERIFY(mailboxRecords(cnc, 8340).isEmpty());

    // The coordinator reporting the link down stops the jog as well.
    cnc.setJogging(1, 32767);
    const quint8 down[3] = {quint8(CoreLinkDown), 0, 0};
    cnc.changeCoreStatus(down);
    QCOMPARE(cnc.jogVelocities[1], 0);
    QVERIFY(!cnc.joggingTimer()->isActive());
}

void TstZelCNCJog::jogSpeedAndAcceleration()
{
    JogCore cnc;
    setUpJog(cnc);
    // Own jog speed above 0.01 mm/min, else the general one.
    cnc.setVariable(7052, 600);
    QCOMPARE(cnc.jogSpeed(1), 10.0);
    cnc.setVariable(7052, 0.01);
    QCOMPARE(cnc.jogSpeed(1), 1000.0 / 60);

    // x, y, z: their jog acceleration, else that of x, else the acceleration of x.
    cnc.setJogAcceleration(1, 300);
    QCOMPARE(cnc.jog_acceleration(1), 300.0);
    cnc.setJogAcceleration(1, 0);
    QCOMPARE(cnc.jog_acceleration(1), 200.0);
    cnc.setJogAcceleration(0, 0);
    QCOMPARE(cnc.jog_acceleration(1), 500.0);
    QCOMPARE(cnc.jog_acceleration(-3), 500.0);
    // The other axes: their own acceleration when set, else that of x (in radians on rotary
    // axes of degrees).
    cnc.accelerations[3] = 90;
    QCOMPARE(cnc.jog_acceleration(3), cnc.acceleration(3));
    cnc.accelerationFlags[6] = false;
    cnc.accelerations[0] = 250;
    QCOMPARE(cnc.jog_acceleration(6), 250.0);
}

void TstZelCNCJog::stepModes()
{
    JogCore cnc;
    cnc.setVariable(5522, 0.1);
    cnc.setVariable(7070, 1);
    QVERIFY(!cnc.isJogUnlimited());
    QCOMPARE(cnc.getJogStepSize(), 0.1);
    cnc.setVariable(7070, 0);
    QVERIFY(cnc.isJogUnlimited());
    cnc.setVariable(7070, 1);
    cnc.setVariable(5522, 0.0000005);
    QVERIFY(cnc.isJogUnlimited());
}

ZEL_TEST(TstZelCNCJog)
#include "tst_zelcnc_jog.moc"
