// Analogue joysticks and gamepads of the core object: a joystick channel read by the profile's
// item reader and turned into jog demands (dead zone, hysteresis, alarm limits, cubic
// response), the height-control channel, and the gamepad's items and events. A stick of
// minimum 0, dead zone 1900..2100 and maximum 4000 has 1900 counts on either side; its
// hysteresis is 1900 / 100 = 19 counts, and a deflection f (of 32500) gives
// iround((f / 32500)^3 x 32500).
#include <support/devicerig.h>
#include "jogaxesrig.h"

#include <core/kxmlitem.h>
#include <support/logcapture.h>
#include <support/zeltestregistry.h>

#include <QtTest>

namespace
{

class JoyCore : public RecordingCore
{
public:
    JoyCore()
    {
        setUpLinearJogAxes(*this);
        setVariable(7074, 100);
    }
    // The analogue input of channel `channel` (0..7 the board's) takes `value`.
    void analog(int channel, int value)
    {
        zelcnc_hw_t status = lastBoardStatus();
        status.adc[channel] = quint16(value);
        keepBoardStatus(status);
    }
    void checkJoyJogEvents() override { ZelCNC::checkJoyJogEvents(); }
    void thcJog(int speed) override { thcJogs << speed; }
    void dev_thcJog(int speed) override { devThcJogs << speed; }
    void applyAction(const QString &action, int number, KXmlItem *item, bool flag) override
    {
        applied << action;
        ZelCNC::applyAction(action, number, item, flag);
    }
    QList<int> thcJogs;
    QList<int> devThcJogs;
    QStringList applied;
};

// The profile's joystick item for `channelName` on analogue input `input`.
void readJoystick(ZelCNC &cnc, const QString &channelName, int input, const QString &range,
                  const QStringList &attributes = {})
{
    KXmlItem item;
    item.Attributes.append(QStringLiteral("name"),
                           QStringLiteral("pendant-joystick-") + channelName);
    for (const QString &a : attributes)
        item.Attributes.append(a.section(QLatin1Char('='), 0, 0), a.section(QLatin1Char('='), 1));
    cnc.readCfgTextValue(&item, QStringLiteral("adc-inputs;%1;%2").arg(input).arg(range));
}

void parseGamepadItem(KXmlItem &item, const QString &name, const QString &action,
                      const QString &inversion = QString())
{
    item.Attributes.append(QStringLiteral("name"), name);
    item.Attributes.append(QStringLiteral("type"), QStringLiteral("gamepad"));
    item.Attributes.append(QStringLiteral("action"), action);
    if (!inversion.isEmpty())
        item.Attributes.append(QStringLiteral("inversion"), inversion);
    item.parseAttributes();
}

} // namespace

class TstZelCNCGamepad : public QObject
{
    Q_OBJECT

private slots:
    void response_data();
    void response();
    void restAndAlarm();
    void emptyRangeDisablesTheChannel_data();
    void emptyRangeDisablesTheChannel();
    void joystickJogs();
    void heldKeyKeepsItsDemand();
    void heightControlChannel();
    void gamepadItems();
    void gamepadEvents();
};

void TstZelCNCGamepad::response_data()
{
    QTest::addColumn<int>("raw");
    QTest::addColumn<int>("output");
    QTest::newRow("full positive") << 4000 << 32500;
    QTest::newRow("beyond the maximum") << 4095 << 32500;
    QTest::newRow("full negative") << 0 << -32500;
    // d = 950 of 1900: f = 16250, 0.5^3 x 32500 = 4062.5.
    QTest::newRow("half positive") << 3050 << 4063;
    QTest::newRow("half negative") << 950 << -4063;
    // d = 20, just beyond the hysteresis: f = 342, (342 / 32500)^3 x 32500 = 0.0036.
    QTest::newRow("just out of the dead zone") << 2120 << 0;
}

void TstZelCNCGamepad::response()
{
    QFETCH(int, raw);
    QFETCH(int, output);
    JoyCore cnc;
    readJoystick(cnc, "x", 3, "0;1900;2100;4000", {"alarm-max=4095"});
    adc_joystick_t &joy = cnc.adc_joysticks[0];
    QCOMPARE(joy.type, 1);
    QCOMPARE(joy.adc_inputs, 1);
    int value = -1;
    QVERIFY(joy.getValue30k(value, raw, false, false));
    QCOMPARE(value, output);
    // The same deflection again sends nothing.
    QVERIFY(!joy.getValue30k(value, raw, false, false));
}

void TstZelCNCGamepad::restAndAlarm()
{
    JoyCore cnc;
    readJoystick(cnc, "x", 3, "0;1900;2100;4000", {"alarm-min=100", "alarm-max=3900"});
    adc_joystick_t &joy = cnc.adc_joysticks[0];
    int value = -1;
    QVERIFY(joy.getValue30k(value, 3050, false, false));
    QCOMPARE(value, 4063);
    // Within the hysteresis (19 counts): nothing.
    QVERIFY(!joy.getValue30k(value, 3069, false, true));
    QVERIFY(joy.getValue30k(value, 3070, false, true));
    // Back in the dead zone while the axis jogs: one 0 ...
    value = -1;
    QVERIFY(joy.getValue30k(value, 2000, true, true));
    QCOMPARE(value, 0);
    QCOMPARE(joy.last_deflection, qint64(0));
    // ... and then nothing once the demand is gone; a board still jogging its demand hears 0.
    QVERIFY(!joy.getValue30k(value, 2000, true, false));
    QVERIFY(!joy.getValue30k(value, 2000, false, true));
    value = -1;
    QVERIFY(joy.getValue30k(value, 2000, true, true));
    QCOMPARE(value, 0);

    // Below its alarm low while moving: 0; then it counts as at rest.
    QVERIFY(joy.getValue30k(value, 1000, false, true));
    QVERIFY(value < 0);
    value = -1;
    QVERIFY(joy.getValue30k(value, 50, false, true));
    QCOMPARE(value, 0);
    QVERIFY(!joy.getValue30k(value, 50, false, true));
    // Above its alarm high with the check off: a full deflection.
    joy.ignore_max = false;
    QVERIFY(joy.getValue30k(value, 4000, false, false));
    QCOMPARE(value, 32500);
}

void TstZelCNCGamepad::emptyRangeDisablesTheChannel_data()
{
    QTest::addColumn<QString>("range");
    QTest::newRow("no positive range") << "0;1900;4000;4000";
    QTest::newRow("negative positive range") << "0;1900;2100;2000";
    QTest::newRow("no negative range") << "1900;1900;2100;4000";
}

void TstZelCNCGamepad::emptyRangeDisablesTheChannel()
{
    QFETCH(QString, range);
    JoyCore cnc;
    readJoystick(cnc, "y", 3, range);
    adc_joystick_t &joy = cnc.adc_joysticks[1];
    LogCapture log;
    int value = -1;
    for (int raw : {0, 1000, 2000, 3000, 4000})
        QVERIFY(!joy.getValue30k(value, raw, false, false));
    QCOMPARE(value, -1);
    QCOMPARE(joy.adc_inputs, 0);
    QCOMPARE(log.count("disabled"), 1);
}

void TstZelCNCGamepad::joystickJogs()
{
    JoyCore cnc;
    readJoystick(cnc, "x", 3, "0;1900;2100;4000", {"alarm-max=4095"});
    cnc.analog(3, 4000);
    cnc.checkJoyJogEvents();
    QCOMPARE(cnc.jogVelocities[0], 32500);
    // A still stick sends nothing more.
    cnc.clear();
    cnc.checkJoyJogEvents();
    QVERIFY(cnc.deviceCommands().isEmpty());
    // Released while the board jogs: the demand goes to 0 once.
    cnc.setVariable(6060, 109);
    cnc.analog(3, 2000);
    cnc.checkJoyJogEvents();
    QCOMPARE(cnc.jogVelocities[0], 0);
    cnc.clear();
    cnc.checkJoyJogEvents();
    QVERIFY(cnc.deviceCommands().isEmpty());
    // A channel beyond the analogue input table is not sampled.
    cnc.adc_joysticks[0].p1 = 40;
    cnc.analog(3, 4000);
    cnc.checkJoyJogEvents();
    QCOMPARE(cnc.jogVelocities[0], 0);
}

void TstZelCNCGamepad::heldKeyKeepsItsDemand()
{
    JoyCore cnc;
    readJoystick(cnc, "y", 2, "0;1900;2100;4000", {"alarm-max=4095"});
    cnc.analog(2, 0);
    cnc.checkJoyJogEvents();
    QCOMPARE(cnc.jogVelocities[1], -32500);
    // A jog key of Y is held: the stick's 0 is skipped and the key's demand stays.
    cnc.jogHeldKeys = 1u << 17;
    cnc.setVariable(6060, 109);
    cnc.analog(2, 2000);
    cnc.checkJoyJogEvents();
    QCOMPARE(cnc.jogVelocities[1], -32500);
}

void TstZelCNCGamepad::heightControlChannel()
{
    JoyCore cnc;
    readJoystick(cnc, "thc", 5, "0;1900;2100;4000", {"alarm-max=4095"});
    QCOMPARE(cnc.adc_joysticks[8].type, 2);
    cnc.analog(5, 4000);
    cnc.checkJoyJogEvents();
    // 32500 / 300.
    QCOMPARE(cnc.thcJogs, QList<int>{108});
    // Back at rest: the height control's variable 6 (slave 5) goes to 0.
    cnc.clear();
    cnc.analog(5, 2000);
    cnc.checkJoyJogEvents();
    const QList<VariableWrite> writes = cnc.writes();
    QCOMPARE(writes.size(), 1);
    QCOMPARE(writes[0].slave, 5);
    QCOMPARE(writes[0].first, 0);
    QCOMPARE(writes[0].mask, 0x40u);
    QCOMPARE(writes[0].values, QVector<quint16>{0});
    // d = 1270: f = 21723, 0.2986 x 32500 = 9705, speed 32; d = 1190: f = 20355, 7984, 26.
    cnc.analog(5, 2100 + 1270);
    cnc.checkJoyJogEvents();
    cnc.analog(5, 2100 + 1190);
    cnc.checkJoyJogEvents();
    // A change of one speed step is not sent: d = 1170 gives f = 20013, 7589, 25.
    cnc.analog(5, 2100 + 1170);
    cnc.checkJoyJogEvents();
    QCOMPARE(cnc.thcJogs, (QList<int>{108, 32, 26}));
    // d = 456: f = 7800, 449, speed 1; back at rest from it, the stop is sent all the same.
    cnc.analog(5, 2100 + 456);
    cnc.checkJoyJogEvents();
    QCOMPARE(cnc.thcJogs.last(), 1);
    cnc.clear();
    cnc.analog(5, 2000);
    cnc.checkJoyJogEvents();
    QCOMPARE(cnc.writes().size(), 1);
    QCOMPARE(cnc.writes()[0].mask, 0x40u);

    // The external units' height control takes every output.
    cnc.adc_joysticks[8].type = 3;
    cnc.analog(5, 4000);
    cnc.checkJoyJogEvents();
    QCOMPARE(cnc.devThcJogs, QList<int>{108});
}

void TstZelCNCGamepad::gamepadItems()
{
    JoyCore cnc;
    LogCapture log;
    KXmlItem items[7];
    parseGamepadItem(items[0], "pendant-gamepad-joystick-0x1", "jog-y");
    parseGamepadItem(items[1], "pendant-gamepad-joystick-2", "jog-q");
    parseGamepadItem(items[2], "pendant-gamepad-joystick-010", "jog-5", "yes");
    parseGamepadItem(items[3], "pendant-gamepad-key-3", "cycle-start");
    parseGamepadItem(items[4], "pendant-gamepad-hat-0", "jog-x");
    parseGamepadItem(items[5], "pendant-gamepad-key-x", "cycle-stop");
    parseGamepadItem(items[6], "pendant-gamepad-wheel-1", "cycle-stop");
    const QList<joystick_action_t> &sticks = cnc.gamepad_cfg.joysticks;
    QCOMPARE(sticks.size(), 3);
    QCOMPARE(sticks[0].number, 1);
    QCOMPARE(sticks[0].jog_axis, 1);
    QVERIFY(!sticks[0].inversion);
    QCOMPARE(sticks[1].jog_axis, -1);
    // Octal 010.
    QCOMPARE(sticks[2].number, 8);
    QCOMPARE(sticks[2].jog_axis, 5);
    QVERIFY(sticks[2].inversion);
    QCOMPARE(cnc.gamepad_cfg.keys.size(), 1);
    QCOMPARE(cnc.gamepad_cfg.keys[0].action, QStringLiteral("cycle-start"));
    QCOMPARE(cnc.gamepad_cfg.hats.size(), 1);
    // Hats and buttons have no jog axis.
    QCOMPARE(cnc.gamepad_cfg.hats[0].jog_axis, -1);
    QVERIFY(log.contains("Error: GAMEPAD:Key setting wrong: pendant-gamepad-key-x"));
    QVERIFY(log.contains("Error: Unknown GamePad wrong: pendant-gamepad-wheel-1"));
}

void TstZelCNCGamepad::gamepadEvents()
{
    JoyCore cnc;
    KXmlItem items[4];
    parseGamepadItem(items[0], "pendant-gamepad-joystick-0x1", "jog-y");
    parseGamepadItem(items[1], "pendant-gamepad-joystick-2", "jog-q");
    parseGamepadItem(items[2], "pendant-gamepad-joystick-3", "jog-z", "yes");
    parseGamepadItem(items[3], "pendant-gamepad-key-3", "cycle-start");
    cnc.gamepadEvent(0, 1, 20000);
    QCOMPARE(cnc.jogVelocities[1], 20000);
    // Inside the dead zone: 0.
    cnc.gamepadEvent(0, 1, 3000);
    QCOMPARE(cnc.jogVelocities[1], 0);
    cnc.gamepadEvent(0, 1, -3300);
    QCOMPARE(cnc.jogVelocities[1], -3300);
    // The same jog again is not sent.
    cnc.clear();
    cnc.gamepadEvent(0, 1, -3300);
    QVERIFY(cnc.deviceCommands().isEmpty());
    cnc.gamepadEvent(0, 1, 0);
    // No axis: ignored.
    cnc.clear();
    cnc.gamepadEvent(0, 2, 20000);
    QVERIFY(cnc.deviceCommands().isEmpty());
    // Inverted.
    cnc.gamepadEvent(0, 3, 10000);
    QCOMPARE(cnc.jogVelocities[2], -10000);
    cnc.gamepadEvent(0, 3, 0);

    LogCapture log;
    cnc.gamepadEvent(1, 3, 1);
    QCOMPARE(cnc.applied, QStringList{"cycle-start"});
    QVERIFY(log.contains("APPLY:://Buttons"));
    cnc.gamepadEvent(1, 4, 1);
    cnc.gamepadEvent(2, 3, 1);
    QCOMPARE(cnc.applied.size(), 1);

    // Not ready: nothing.
    cnc.notReady = true;
    cnc.gamepadEvent(0, 1, 20000);
    cnc.gamepadEvent(1, 3, 1);
    QCOMPARE(cnc.jogVelocities[1], 0);
    QCOMPARE(cnc.applied.size(), 1);
}

ZEL_TEST(TstZelCNCGamepad)
#include "tst_zelcnc_gamepad.moc"
