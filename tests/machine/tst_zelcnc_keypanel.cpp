// The serial key panel of the core object: its port through the port layer, the frames it
// decodes on the main ticks (keys, encoders, selector switches, analogue values, all keys
// released) with their CRCs, the key rows, the LED message, the power supply's messages on the
// port or relayed through the board, and the release of held keys when the port goes. The
// frames' CRCs (CRC-16, polynomial 0x1021, start 0, over the frame up to its CRC field) were
// worked out by hand: "$K12A12729" is bank 1, key 0x2A, pressed; "$E0FA6941" encoder 0 at 250.
#include <support/devicerig.h>
#include "jogaxesrig.h"
#include "quietsupplylink.h"

#include <core/crc.h>
#include <core/kxmlitem.h>
#include <machine/zelhelperfactories.h>
#include <machine/zelsystemserialport.h>
#include <support/byteserialport.h>
#include <support/logcapture.h>
#include <support/zeltestregistry.h>

#include <QtTest>

namespace
{

// The key-panel core: the panel enabled on the port layer's test device, the numbered
// actions recorded; action 1 is the X+ start slot, on release the X stop slot.
class PanelCore : public RecordingCore
{
public:
    PanelCore()
    {
        setUpLinearJogAxes(*this);
        setVariable(7074, 100);
        setVariable(7024, 100);
        setVariable(5522, 88.88);
        setVariable(7070, 0);
        auto device = std::make_unique<ByteSerialPort>();
        port = device.get();
        setZelpanelPort(std::move(device));
        zelpanel_cfg.panel_enabled = true;
        zelpanel_cfg.port_name = QStringLiteral("/dev/ttyTEST0 (Panel)");
        zelpanel_cfg.baudrate = 57600;
    }
    bool isMotionBlocked(int *) override { return false; }
    void zelpanelTest() override { ZelCNC::zelpanelTest(); }
    void setJogSize(double size) override { ZelCNC::setJogSize(size); }
    void applyNAction(int number, bool released, const QString *parameter, bool option) override
    {
        actions << QStringLiteral("%1 %2 %3 %4")
                       .arg(number)
                       .arg(released ? "released" : "pressed")
                       .arg(parameter ? *parameter : QStringLiteral("-"))
                       .arg(option);
        // Action 1 starts a jog, action 2 (the derived stop action) stops it.
        if (number == 1)
            QMetaObject::invokeMethod(this, released ? "xJogStop" : "xplusJogStart");
        if (number == 2)
            QMetaObject::invokeMethod(this, "xJogStop");
    }
    void serialKeyEvent(int pressed, int source, int key) override
    {
        keys << QStringLiteral("%1 %2 %3").arg(pressed).arg(source).arg(key);
        ZelCNC::serialKeyEvent(pressed, source, key);
    }
    // The panel's bytes arrive and the main tick decodes them.
    void receive(const QByteArray &bytes)
    {
        port->feed(bytes);
        zelpanelTest();
    }

    ByteSerialPort *port = nullptr;
    QStringList actions;
    QStringList keys;
};

keypanel_key_t row(int key, bool pressed, bool released, int action, const QString &p1,
                   int action2 = 0, const QString &p2 = QString(), bool shift = false)
{
    keypanel_key_t r;
    r.key = key;
    r.pressed = pressed;
    r.released = released;
    r.action = action;
    r.p1 = p1;
    r.action2 = action2;
    r.p2 = p2;
    r.shift = shift;
    return r;
}

KXmlItem *steppedItem(ZelCNC &cnc, const QString &name, double value, const QString &step)
{
    KXmlItem *item = cnc.addItem(name, value);
    item->setAttribute(QStringLiteral("min"), QStringLiteral("0"));
    item->setAttribute(QStringLiteral("max"), QStringLiteral("300"));
    item->setAttribute(QStringLiteral("step"), step);
    item->updateRange();
    return item;
}

// The power supply's link, its received text recorded.
class SupplyLink : public QuietSupplyLink
{
public:
    explicit SupplyLink(QByteArrayList *texts) : m_texts(texts) {}
    void messageHandler(char *text) override { *m_texts << QByteArray(text); }

private:
    QByteArrayList *m_texts;
};

} // namespace

class TstZelCNCKeyPanel : public QObject
{
    Q_OBJECT

private slots:
    void reOpen();
    void keyFrames();
    void badFrames_data();
    void badFrames();
    void framesPerTick();
    void receiveBufferBounds();
    void keyRows();
    void encoders();
    void wheelEncoder();
    void wheelCountsWithTheStepOffMoveNothing();
    void switches();
    void analogFrame();
    void allKeysReleased();
    void heldKeyReleasedWhenThePortGoes_data();
    void heldKeyReleasedWhenThePortGoes();
    void panelLeds();
    void supplyMessages();
    void supplyOnThePort();
    void systemPortThatDoesNotOpen();
};

void TstZelCNCKeyPanel::reOpen()
{
    PanelCore cnc;
    cnc.zelpanelReOpen();
    // The description after the location is cut off.
    QVERIFY(cnc.port->isOpen());
    QCOMPARE(cnc.port->openedAt, QStringLiteral("/dev/ttyTEST0"));
    QCOMPARE(cnc.port->openedBaudrate, 57600);
    QCOMPARE(cnc.zelpanel_cfg.messages.last(), QStringLiteral("Re-Open: </dev/ttyTEST0>OK"));
    // Reopened: closed first.
    cnc.zelpanelReOpen();
    QCOMPARE(cnc.port->closes, 1);
    QVERIFY(cnc.port->isOpen());

    // Disabled: closed with a report.
    cnc.zelpanel_cfg.panel_enabled = false;
    cnc.zelpanelReOpen();
    QVERIFY(!cnc.port->isOpen());
    QCOMPARE(cnc.zelpanel_cfg.messages.last(), QStringLiteral("Closed: </dev/ttyTEST0 (Panel)>"));
    // Debug alone opens it too; an open that fails is reported with the port's error.
    cnc.zelpanel_cfg.panel_debug = true;
    cnc.port->openError = QStringLiteral("Permission denied");
    cnc.zelpanelReOpen();
    QVERIFY(!cnc.port->isOpen());
    QCOMPARE(cnc.zelpanel_cfg.messages.last(),
             QStringLiteral("Re-Open: </dev/ttyTEST0>Permission denied"));
    // A port the system does not list is not tried.
    cnc.port->openError.clear();
    const int opens = cnc.port->opens;
    cnc.zelpanel_cfg.port_name = QStringLiteral("/dev/ttyUSB9");
    cnc.zelpanelReOpen();
    QCOMPARE(cnc.port->opens, opens);
    QVERIFY(!cnc.port->isOpen());
}

void TstZelCNCKeyPanel::keyFrames()
{
    PanelCore cnc;
    cnc.zelpanelReOpen();
    cnc.receive("$K12A12729");
    QCOMPARE(cnc.keys, QStringList{"1 0 1042"});
    QCOMPARE(cnc.zelpanel_cfg.messages.last(), QStringLiteral("Key Pressed(1)  42"));
    QCOMPARE(cnc.zelpanel_cfg.rx_text, QString());
    // Two frames in one read, text before the first: both decoded in the same tick.
    cnc.keys.clear();
    cnc.receive("noise\r\n$K12A03708$K0051FB60");
    QCOMPARE(cnc.keys, (QStringList{"0 0 1042", "1 0 5"}));
    QVERIFY(cnc.zelpanel_cfg.messages.contains(QStringLiteral("Key Released(1)  42")));
    // A frame split between two reads is decoded once it is whole.
    cnc.keys.clear();
    cnc.receive("$K005");
    QVERIFY(cnc.keys.isEmpty());
    QCOMPARE(cnc.zelpanel_cfg.rx_text, QStringLiteral("$K005"));
    cnc.receive("0EB41");
    QCOMPARE(cnc.keys, QStringList{"0 0 5"});
}

void TstZelCNCKeyPanel::badFrames_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("left");

    // A wrong CRC loses its "$"; the decoding goes on from there and finds the good frame.
    QTest::newRow("key CRC") << QByteArray("$K12A12728$K0051FB60")
                             << "Key: CRC Error! Expected: 2729  $K12A12728$K0051FB60"
                             << "";
    QTest::newRow("encoder CRC") << QByteArray("$E0FA6942$K0051FB60") << "Enc: CRC Error!"
                                 << "";
    // A switch frame's CRC error stops the tick; the rest waits for the next.
    QTest::newRow("switch CRC") << QByteArray("$S00203992F$K0051FB60") << "Switch: CRC Error!"
                                << "S00203992F$K0051FB60";
    QTest::newRow("analog CRC") << QByteArray("$A0000108000FA00012345AFFFF9132\r\n$K0051FB60")
                                << "Key: CRC Error!"
                                << "";
    // A CRC field that is no number, and an encoder channel out of the table, stop the tick.
    QTest::newRow("key CRC no number")
        << QByteArray("$K12A1272x$K0051FB60") << QString() << "K12A1272x$K0051FB60";
    QTest::newRow("encoder channel")
        << QByteArray("$E;FA6941$K0051FB60") << QString() << "E;FA6941$K0051FB60";
    // Fields that are no numbers, under CRCs that match them.
    QTest::newRow("key code no number")
        << QByteArray("$K1zz14A4A$K0051FB60") << QString() << "K1zz14A4A$K0051FB60";
    QTest::newRow("switch step no number")
        << QByteArray("$S0zz032B18$K0051FB60") << QString() << "S0zz032B18$K0051FB60";
    // An unknown type letter drops its "$" and stops the tick.
    QTest::newRow("unknown letter")
        << QByteArray("$Q0123456789$K0051FB60") << QString() << "Q0123456789$K0051FB60";
    // "$X" not followed by "FF" loses its "$", and the decoding goes on.
    QTest::newRow("X without FF") << QByteArray("$XF0$K0051FB60") << QString() << "";
}

void TstZelCNCKeyPanel::badFrames()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, message);
    QFETCH(QString, left);
    PanelCore cnc;
    cnc.registerKeyPanel({row(5, true, false, 7, QStringLiteral("p"))});
    cnc.zelpanelReOpen();
    cnc.zelpanel_cfg.messages.clear();
    cnc.receive(bytes);
    if (!message.isEmpty())
        QCOMPARE(cnc.zelpanel_cfg.messages.value(0), message);
    QCOMPARE(cnc.zelpanel_cfg.rx_text, left);
    // Nothing but the good frame ran anything.
    const QStringList good{"1 0 5"};
    QCOMPARE(cnc.keys, left.isEmpty() ? good : QStringList());
    // The next tick takes the good frame that waited.
    cnc.zelpanelTest();
    QCOMPARE(cnc.keys, good);
    QCOMPARE(cnc.actions, QStringList{"7 pressed p 0"});
}

void TstZelCNCKeyPanel::framesPerTick()
{
    PanelCore cnc;
    cnc.zelpanelReOpen();
    QByteArray nine;
    for (int i = 0; i < 9; ++i)
        nine += i % 2 ? "$K0050EB41" : "$K0051FB60";
    cnc.receive(nine);
    QCOMPARE(cnc.keys.size(), 8);
    QCOMPARE(cnc.zelpanel_cfg.rx_text, QStringLiteral("$K0051FB60"));
    // The ninth waits for the next tick, with nothing new read.
    cnc.zelpanelTest();
    QCOMPARE(cnc.keys.size(), 9);
    QCOMPARE(cnc.keys.last(), QStringLiteral("1 0 5"));
    // Closing the port releases the key the ninth frame left held; a closed port decodes
    // nothing.
    cnc.zelpanel_cfg.panel_enabled = false;
    cnc.zelpanelReOpen();
    QCOMPARE(cnc.keys.size(), 10);
    QCOMPARE(cnc.keys.last(), QStringLiteral("0 0 5"));
    cnc.receive("$K0051FB60");
    QCOMPARE(cnc.keys.size(), 10);
}

void TstZelCNCKeyPanel::receiveBufferBounds()
{
    PanelCore cnc;
    cnc.zelpanelReOpen();
    // Text without a "$" is never kept.
    cnc.receive(QByteArray(5000, 'a'));
    QCOMPARE(cnc.zelpanel_cfg.rx_text, QString());
    cnc.receive("abc$K00");
    QCOMPARE(cnc.zelpanel_cfg.rx_text, QStringLiteral("$K00"));
    // A flood of frame starts faster than the ticks decode keeps the newest characters only.
    for (int i = 0; i < 5; ++i) {
        cnc.receive(QByteArray(3000, '$'));
        QVERIFY(cnc.zelpanel_cfg.rx_text.size() <= ZelPanelCfg::RxTextLimit);
    }
    // And a good frame after it still gets through.
    cnc.receive(QByteArray(2000, 'x') + "$K0051FB60");
    QCOMPARE(cnc.keys, QStringList{"1 0 5"});
}

void TstZelCNCKeyPanel::keyRows()
{
    PanelCore cnc;
    // Before the key-panel page registers its rows no key runs anything.
    cnc.serialKeyEvent(1, 0, 1042);
    QVERIFY(cnc.actions.isEmpty());
    cnc.registerKeyPanel({row(1042, true, true, 11, "a", 12, "b", true),
                          row(1042, false, true, 13, "c"), row(1042, true, false, 14, "d"),
                          row(5, true, true, 15, "e")});
    cnc.serialKeyEvent(1, 0, 1042);
    QCOMPARE(cnc.actions, (QStringList{"11 pressed a 1", "14 pressed d 0"}));
    cnc.actions.clear();
    // On release: the release action of a row that also acts on a press, else its press
    // action, each run as a press.
    cnc.serialKeyEvent(0, 0, 1042);
    QCOMPARE(cnc.actions, (QStringList{"12 pressed b 1", "13 pressed c 0"}));
    cnc.actions.clear();
    // Another source, or a key of no row, runs nothing.
    cnc.serialKeyEvent(1, 1, 1042);
    cnc.serialKeyEvent(1, 0, 1043);
    QVERIFY(cnc.actions.isEmpty());
}

void TstZelCNCKeyPanel::encoders()
{
    PanelCore cnc;
    steppedItem(cnc, QStringLiteral("motion-overspeed"), 100, QStringLiteral("5"));
    steppedItem(cnc, QStringLiteral("jog-overspeed"), 100, QStringLiteral("10"));
    cnc.zelpanelReOpen();
    auto feed = [&cnc] { return cnc.getItem(QStringLiteral("motion-overspeed"))->Value; };
    // From 250 to 4 the count wrapped: +10, one step up.
    cnc.zelpanel_cfg.encoder_counts[0] = 250;
    cnc.receive("$E004E58C");
    QCOMPARE(feed(), 105.0);
    QCOMPARE(cnc.zelpanel_cfg.encoder_sums[0], 10);
    // From 4 to 250: -10, one step down.
    cnc.receive("$E0FA6941");
    QCOMPARE(feed(), 100.0);
    QCOMPARE(cnc.zelpanel_cfg.encoder_sums[0], 0);
    // The same count again, and a jump of 150 (a glitch), change nothing.
    cnc.receive("$E0FA6941");
    cnc.zelpanel_cfg.encoder_counts[0] = 4;
    cnc.receive("$E09A7126");
    QCOMPARE(feed(), 100.0);
    QCOMPARE(cnc.zelpanel_cfg.encoder_sums[0], 0);
    QCOMPARE(cnc.zelpanel_cfg.encoder_counts[0], 0x9A);
    // Encoder 3 steps the jog override.
    cnc.zelpanel_cfg.encoder_counts[3] = 250;
    cnc.receive("$E304BCDC");
    QCOMPARE(cnc.getItem(QStringLiteral("jog-overspeed"))->Value, 110.0);
    cnc.receive("$E3FA3011");
    QCOMPARE(cnc.getItem(QStringLiteral("jog-overspeed"))->Value, 100.0);
}

void TstZelCNCKeyPanel::wheelEncoder()
{
    PanelCore cnc;
    qint64 now = 0;
    cnc.pendantClock.clock = [&now] { return now; };
    cnc.pendantClock.start();
    now = 100;
    cnc.zelpanelReOpen();
    // Step position 2 (0.01), axis position 2 (Y).
    cnc.receive("$S002028902");
    QCOMPARE(cnc.zelpanel_cfg.wheel_axis, 1);
    cnc.clear();
    cnc.zelpanel_cfg.encoder_counts[2] = 0;
    cnc.receive("$E2059BCD");
    QCOMPARE(cnc.zelpanel_cfg.encoder_sums[2], 5);
    QCOMPARE(cnc.zelpanel_cfg.messages.last(), QStringLiteral("Wheel(2): 5  5"));
    // The wheel's step move: Y, 5 counts of 0.01.
    QCOMPARE(cnc.calls().filter("cmdPendantMove"), QStringList{"cmdPendantMove 2 0.05 1 1"});
    QCOMPARE(cnc.xhcLastCount, 5);
}

// A panel frame: its text and the CRC of its text, four hex digits.
static QByteArray panelFrame(const QByteArray &text)
{
    unsigned short crc = 0;
    for (char c : text)
        crc = crc16_byte(crc, static_cast<unsigned char>(c));
    return text + QByteArray::number(crc, 16).rightJustified(4, '0').toUpper();
}

void TstZelCNCKeyPanel::wheelCountsWithTheStepOffMoveNothing()
{
    PanelCore cnc;
    qint64 now = 0;
    cnc.pendantClock.clock = [&now] { return now; };
    cnc.pendantClock.start();
    cnc.zelpanelReOpen();
    const auto wheel = [&](int count) {
        cnc.receive(panelFrame(QString::asprintf("$E2%02X", count).toLatin1()));
    };
    // Step position 4 (1 mm), axis position 1 (X).
    cnc.receive(panelFrame("$S00401"));
    QCOMPARE(cnc.zelpanel_cfg.step_position, 4);
    cnc.zelpanel_cfg.encoder_counts[2] = 0;
    now = 100;
    wheel(5);
    QCOMPARE(cnc.calls().filter("cmdPendantMove"), QStringList{"cmdPendantMove 1 5 1 1"});
    cnc.clear();
    // The step switch off: 176 counts turned in three readings move nothing.
    cnc.receive(panelFrame("$S00001"));
    QCOMPARE(cnc.zelpanel_cfg.step_position, 0);
    now = 200;
    wheel(65);
    now = 300;
    wheel(125);
    now = 400;
    wheel(181);
    QVERIFY(cnc.calls().filter("cmdPendantMove").isEmpty());
    // Back at 1 mm, one more count moves 1 mm, not the 177 the counts add up to.
    cnc.receive(panelFrame("$S00401"));
    now = 500;
    wheel(182);
    QCOMPARE(cnc.calls().filter("cmdPendantMove"), QStringList{"cmdPendantMove 1 1 1 1"});
}

void TstZelCNCKeyPanel::switches()
{
    PanelCore cnc;
    cnc.setVariable(5522, 1);
    cnc.zelpanelReOpen();
    // Step position 88 is continuous jogging; axis position 3 selects wheel axis 2.
    cnc.receive("$S05803E2A7");
    QCOMPARE(cnc.zelpanel_cfg.wheel_axis, 2);
    QCOMPARE(cnc.zelpanel_cfg.step_position, 88);
    QCOMPARE(cnc.getFVariable(5522), 88.88);
    // Step position 2: 0.01; the same position again writes nothing.
    cnc.receive("$S002039923");
    QCOMPARE(cnc.getFVariable(5522), 0.01);
    cnc.setVariable(5522, 5);
    cnc.receive("$S002039923");
    QCOMPARE(cnc.getFVariable(5522), 5.0);
    // Axis position 0: no wheel axis; step position 1.
    cnc.receive("$S00100F010");
    QCOMPARE(cnc.zelpanel_cfg.wheel_axis, 255);
    QCOMPARE(cnc.getFVariable(5522), 0.001);
}

void TstZelCNCKeyPanel::analogFrame()
{
    PanelCore cnc;
    cnc.zelpanelReOpen();
    // 31 characters wait for two more.
    cnc.receive("$A0000108000FA00012345AFFFF9131");
    int value = -1;
    QVERIFY(cnc.analogInput(8, value));
    QCOMPARE(value, 0);
    cnc.receive("\r\n");
    const int expected[] = {0x0001, 0x0800, 0x0FA0, 0x0012, 0x345A, 0xFFFF};
    for (int i = 0; i < 6; ++i) {
        QVERIFY(cnc.analogInput(8 + i, value));
        QCOMPARE(value, expected[i]);
    }
    // The board's own inputs stay as they were.
    QVERIFY(cnc.analogInput(7, value));
    QCOMPARE(value, 0);
    QVERIFY(!cnc.analogInput(15, value));
    QVERIFY(!cnc.analogInput(-1, value));
}

void TstZelCNCKeyPanel::allKeysReleased()
{
    PanelCore cnc;
    cnc.zelpanelReOpen();
    LogCapture log;
    cnc.receive("$K12A12729$K0051FB60");
    QCOMPARE(cnc.zelpanel_cfg.keys_held, (std::set<int>{5, 1042}));
    cnc.keys.clear();
    cnc.receive("$XFF$XFF");
    QCOMPARE(cnc.zelpanel_cfg.keys_held, std::set<int>());
    QCOMPARE(cnc.keys, (QStringList{"0 0 5", "0 0 1042"}));
    QCOMPARE(log.count("ZELPANEL:KeyReleased"), 2);
    QCOMPARE(cnc.zelpanel_cfg.rx_text, QString());
    // A "$X" that may still become "$XFF" waits.
    cnc.receive("$XF");
    QCOMPARE(cnc.zelpanel_cfg.rx_text, QStringLiteral("$XF"));
}

void TstZelCNCKeyPanel::heldKeyReleasedWhenThePortGoes_data()
{
    QTest::addColumn<int>("how");
    QTest::newRow("port error") << 0;
    QTest::newRow("reopened") << 1;
    QTest::newRow("disabled") << 2;
    QTest::newRow("given to the flasher") << 3;
}

void TstZelCNCKeyPanel::heldKeyReleasedWhenThePortGoes()
{
    QFETCH(int, how);
    PanelCore cnc;
    cnc.registerKeyPanel({row(1042, true, true, 1, QString(), 2, QString())});
    cnc.zelpanelReOpen();
    cnc.receive("$K12A12729");
    QCOMPARE(cnc.jogVelocities[0], 32767);
    QVERIFY(cnc.jogHeldKeys & 1u);
    if (how == 0) {
        cnc.port->fail(QStringLiteral("Resource error"));
        QVERIFY(!cnc.port->isOpen());
        QCOMPARE(cnc.zelpanel_cfg.messages.last(),
                 QStringLiteral("Failed: </dev/ttyTEST0 (Panel)>Resource error"));
    } else if (how == 3) {
        cnc.zelpanelYieldPort();
        QVERIFY(!cnc.port->isOpen());
        QCOMPARE(cnc.zelpanel_cfg.messages.last(),
                 QStringLiteral("Closed: </dev/ttyTEST0 (Panel)>"));
    } else {
        cnc.zelpanel_cfg.panel_enabled = how == 1;
        cnc.zelpanelReOpen();
    }
    QCOMPARE(cnc.jogVelocities[0], 0);
    QCOMPARE(cnc.jogHeldKeys, 0u);
    QCOMPARE(cnc.actions.last(), QStringLiteral("2 pressed  0"));
    QVERIFY(cnc.zelpanel_cfg.keys_held.empty());
    // The release runs once: a later release frame or close finds nothing held.
    const int actions = cnc.actions.size();
    cnc.zelpanel_cfg.panel_enabled = false;
    cnc.zelpanelReOpen();
    QCOMPARE(cnc.actions.size(), actions);
}

void TstZelCNCKeyPanel::panelLeds()
{
    PanelCore cnc;
    cnc.zelpanelReOpen();
    cnc.sendPanelLeds(5);
    QCOMPARE(cnc.port->written, QByteArray("$L1010000000000000\r"));
    cnc.port->written.clear();
    cnc.sendPanelLeds(0x8001);
    QCOMPARE(cnc.port->written, QByteArray("$L1000000000000001\r"));
    // G-variable 8120 sends them while the panel is enabled.
    cnc.port->written.clear();
    cnc.setGVariable(8120, 2);
    QCOMPARE(cnc.port->written, QByteArray("$L0100000000000000\r"));
    cnc.port->written.clear();
    LogCapture log;
    cnc.zelpanel_cfg.panel_enabled = false;
    cnc.sendPanelLeds(5);
    QVERIFY(cnc.port->written.isEmpty());
    QVERIFY(log.contains("::sendPanelLeds()//panel Disabled"));
}

void TstZelCNCKeyPanel::supplyMessages()
{
    PanelCore cnc;
    cnc.clear();
    const QString text = QStringLiteral("ABCDEFGHIJKLMNOPQRS") + QChar(0x263A);
    cnc.send2Message(0x1234, text);
    const QList<DeviceCommand> commands = cnc.deviceCommands();
    QCOMPARE(commands.size(), 1);
    QCOMPARE(commands[0].device, 2);
    QCOMPARE(commands[0].subAddress, 0);
    QCOMPARE(commands[0].command, 118);
    QByteArray expected("\x02\x1f\xd6\xff\xff\xff\xff\x14\x34\x12", 10);
    expected += "ABCDEFGHIJKLMNOPQRS";
    // A character beyond Latin-1 goes as 0, then the closing 0.
    expected += QByteArray(2, '\0');
    QCOMPARE(commands[0].payload, expected);
    // 117 characters fit; 118 do not and send nothing.
    cnc.clear();
    cnc.send2Message(1, QString(117, QLatin1Char('x')));
    QCOMPARE(cnc.deviceCommands().size(), 1);
    QCOMPARE(cnc.deviceCommands()[0].payload.size(), 128);
    cnc.clear();
    LogCapture log;
    cnc.send2Message(1, QString(118, QLatin1Char('x')));
    QVERIFY(cnc.deviceCommands().isEmpty());
    QVERIFY(log.contains("does not fit"));
}

void TstZelCNCKeyPanel::supplyOnThePort()
{
    QByteArrayList texts;
    ZelHelperFactories factories;
    factories.hyperthermCom = [&texts](ZelCNC *) { return new SupplyLink(&texts); };
    const ZelHelperFactories previous = setZelHelperFactories(factories);
    {
        PanelCore cnc;
        cnc.setHost2HT(true);
        cnc.plasma_control = 3;
        // A message to a closed port opens it and is dropped.
        cnc.send2Message(1, QStringLiteral("V1"));
        QVERIFY(cnc.port->isOpen());
        QVERIFY(cnc.port->written.isEmpty());
        cnc.clear();
        cnc.send2Message(1, QStringLiteral("V1") + QChar(0xE9));
        QCOMPARE(cnc.port->written, QByteArray("V1\xe9"));
        QVERIFY(cnc.deviceCommands().isEmpty());
        // The bytes received go to the link, not to the panel's decoding.
        cnc.receive("$K12A12729");
        QCOMPARE(texts, QByteArrayList{"$K12A12729"});
        QVERIFY(cnc.keys.isEmpty());
        QCOMPARE(cnc.zelpanel_cfg.rx_text, QString());
    }
    setZelHelperFactories(previous);
}

void TstZelCNCKeyPanel::systemPortThatDoesNotOpen()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    ZelSystemSerialPort port;
    // A regular file and a path under it are no serial ports.
    QFile file(dir.filePath(QStringLiteral("file")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    for (const QString &location : {file.fileName(), file.fileName() + QStringLiteral("/tty")}) {
        QVERIFY(!port.open(location, 115200));
        QVERIFY(!port.isOpen());
        QVERIFY(!port.errorString().isEmpty());
    }
    QVERIFY(port.readAll().isEmpty());
    QCOMPARE(port.write("$L"), qint64(-1));
    // The system's list is only read.
    const QStringList locations = port.availablePorts();
    QVERIFY(!locations.contains(file.fileName()));

    // The panel on the system's port: reopened on a location that is not listed, it stays
    // closed and reports nothing.
    PanelCore cnc;
    cnc.setZelpanelPort(std::make_unique<ZelSystemSerialPort>());
    cnc.port = nullptr;
    cnc.zelpanel_cfg.port_name = file.fileName();
    cnc.zelpanelReOpen();
    QVERIFY(!cnc.zelpanel_cfg.port->isOpen());
    QVERIFY(cnc.zelpanel_cfg.messages.isEmpty());
}

ZEL_TEST(TstZelCNCKeyPanel)
#include "tst_zelcnc_keypanel.moc"
