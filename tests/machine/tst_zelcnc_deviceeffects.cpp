// G-variable writes with an effect on devices and the operator: Modbus access, popups, PLC
// messages and items, items kept in step with variables, board settings and flags.
#include <support/devicerig.h>
#include "quietdialogs.h"

#include <core/kxmlconfig.h>
#include <core/kxmlitem.h>
#include <machine/zelglobals.h>
#include <machine/zelguineighbours.h>
#include <machine/zelhelperfactories.h>
#include <machine/zelmodbusbase.h>
#include <support/messagecollector.h>
#include <support/zeltestregistry.h>

#include <QtTest>

namespace
{

// Kept at file scope because the factory hands the recorder to the core, so a test has no pointer
// to it. The list outlives each recorder, so a test that reads it has to clear it first.
QStringList modbusCalls;

// Takes the place of the bus: a request becomes one line of text with its arguments in call order,
// so a single list comparison checks the kind, order and values of the requests together.
class ModbusRecorder : public ZelModbusBase
{
public:
    void openModbus() override {}
    void writeRegisters(int slave, int address, int count, const unsigned short *values) override
    {
        // Just the first register value is noted, so count must be at least 1 for values[0] to be
        // readable.
        modbusCalls << QStringLiteral("writeRegisters %1 %2 %3 %4")
                           .arg(slave)
                           .arg(address)
                           .arg(count)
                           .arg(values[0]);
    }
    void writeBits(int slave, int address, int count, int value) override
    {
        modbusCalls << QStringLiteral("writeBits %1 %2 %3 %4").arg(slave).arg(address).arg(count).arg(
                           value);
    }
    void readInputBits(int slave, int address, int count, int destination) override
    {
        modbusCalls << QStringLiteral("readInputBits %1 %2 %3 %4")
                           .arg(slave)
                           .arg(address)
                           .arg(count)
                           .arg(destination);
    }
    void readRegisters(int slave, int address, int count, int destination) override
    {
        modbusCalls << QStringLiteral("readRegisters %1 %2 %3 %4")
                           .arg(slave)
                           .arg(address)
                           .arg(count)
                           .arg(destination);
    }
};

// The screens' popups, as shown and hidden.
class PopupRecorder : public QuietDialogs
{
public:
    void showPopupMessage(int n) override { calls << QStringLiteral("show %1").arg(n); }
    void hidePopupMessage(int n) override { calls << QStringLiteral("hide %1").arg(n); }
    QStringList calls;
};

// Panel LED and preset calls go into one list, so their order relative to each other can be
// compared too.
class DeviceCore : public RecordingCore
{
public:
    // The threads stop here, while steps and the overrides above still exist. In a base class
    // destructor the members of this class would already be gone.
    ~DeviceCore() override { stopCoreThreads(*this); }
    void sendPanelLeds(unsigned leds) override { steps << QStringLiteral("leds %1").arg(leds); }
    void switchKRNR(double code) override { steps << QStringLiteral("preset %1").arg(code); }
    QStringList steps;
};

} // namespace

// Qt Test runs the private slots as separate test functions. They build a core of their own, so
// variables and items don't carry over; the globals (modbusCalls, PopupMBox, the factories and
// neighbours) do, and must be reset by the test that touches them.
class TstZelCNCDeviceEffects : public QObject
{
    Q_OBJECT

private slots:
    void directModbus();
    void popups();
    void plcMessages();
    void technologyItems();
    void gvariableItems();
    void homingMacroLength();
    void boardSettings();
    void flagsAndOptions();
    void criticalStop();
};

void TstZelCNCDeviceEffects::directModbus()
{
    ZelHelperFactories factories;
    factories.modbus = [](ZelCNC *) { return new ModbusRecorder; };
    // The core has to be built between the two setZelHelperFactories calls to get the recorder.
    // The earlier factories go back at once, so a failing check further down can't leave this one
    // installed.
    const ZelHelperFactories previous = setZelHelperFactories(factories);
    DeviceCore cnc;
    setZelHelperFactories(previous);
    modbusCalls.clear();

    // These three writes send nothing by themselves. They hold the slave (7), the value to write
    // and the destination for reads (6100), which the address writes below pick up.
    cnc.setGVariable(5750, 7);
    cnc.setGVariable(5751, 0x12345);
    cnc.setGVariable(5761, 6100);
    // Not configured: the address is stored, no request is queued.
    cnc.setNotConfigured(true);
    cnc.setGVariable(5755, 40);
    QCOMPARE(cnc.getFVariable(5755), 40.0);
    QVERIFY(modbusCalls.isEmpty());

    cnc.setNotConfigured(false);
    // From here a write to an address variable makes one request, built from the values stored
    // above. The write of 40 made while not configured is not made up for later.
    cnc.setGVariable(5755, 41);
    cnc.setGVariable(5756, 16);
    cnc.setGVariable(5763, 32.4);
    cnc.setGVariable(5764, 3);
    // 0x12345 is 74565. A register holds 16 bits, so writeRegisters gets 0x2345 = 9029, while
    // writeBits gets the whole number. The address 32.4 goes out as 32, although the variable
    // keeps 32.4.
    QCOMPARE(modbusCalls, (QStringList{"writeRegisters 7 41 1 9029", "writeBits 7 16 8 74565",
                                       "readInputBits 7 32 8 6100", "readRegisters 7 3 1 6100"}));
    QCOMPARE(cnc.getFVariable(5750), 7.0);
    QCOMPARE(cnc.getFVariable(5763), 32.4);
}

void TstZelCNCDeviceEffects::popups()
{
    DeviceCore cnc;
    PopupRecorder dialogs;
    ZelGuiNeighbours neighbours;
    neighbours.dialogs = &dialogs;
    const ZelGuiNeighbours previous = setZelGuiNeighbours(neighbours);
    // The pointer just makes the two slots non-null. It does not point at a real QWidget, so
    // nothing may call through it.
    QWidget *shown = reinterpret_cast<QWidget *>(&dialogs);
    PopupMBox[5] = shown;
    PopupMBox[63] = shown;

    // 9170 with 0 stores its 0 and hides nothing.
    cnc.setVariable(9170, 7);
    cnc.setGVariable(9170, 0);
    // Read now and compared later: a failing QCOMPARE returns from the function, which would skip
    // the clean-up of the globals below. The 7 stored before shows that the 0 was really written.
    const double storedZero = cnc.getFVariable(9170);
    cnc.setGVariable(9170, 1);
    cnc.setGVariable(9164, 1);
    // The popup number is the variable less 9100, so 9105 is popup 5 and 9163 is popup 63, the
    // last slot. A value of 1 shows the popup, while 0.5 already counts as off and hides it.
    cnc.setGVariable(9105, 1);
    cnc.setGVariable(9105, 0.5);
    cnc.setGVariable(9163, 0);
    // The neighbours and PopupMBox are globals that point at the local dialogs, so both must be
    // reset before this function can return.
    setZelGuiNeighbours(previous);
    PopupMBox[5] = PopupMBox[63] = nullptr;

    // Popup numbers from 64 have no slot: nothing shown, nothing hidden.
    QCOMPARE(dialogs.calls, (QStringList{"show 5", "hide 5", "hide 63"}));
    QCOMPARE(storedZero, 0.0);
    QCOMPARE(cnc.getFVariable(9170), 1.0);
    QCOMPARE(cnc.getFVariable(9105), 0.5);
}

void TstZelCNCDeviceEffects::plcMessages()
{
    DeviceCore cnc;
    // Number 8 is listed twice to show that the first match is taken and the search ends there.
    cnc.plc_messages << plc_message_t{3, "three"} << plc_message_t{8, "first eight"}
                     << plc_message_t{8, "second eight"};
    MessageCollector messages;
    // 8.2 selects message 8. The following 9 has no entry and adds no message. The variable reads
    // 0 afterwards, so it acts as a trigger and doesn't keep the number.
    cnc.setGVariable(9099, 8.2);
    cnc.setGVariable(9099, 9);
    QCOMPARE(messages.texts(), QStringList{"first eight"});
    QCOMPARE(messages.messages().first().level, 1);
    QCOMPARE(cnc.getFVariable(9099), 0.0);
}

void TstZelCNCDeviceEffects::technologyItems()
{
    DeviceCore cnc;
    // With no matching item the value is stored, and the push to the PLC is not scheduled.
    cnc.setGVariable(5701, 3);
    QCOMPARE(cnc.getFVariable(5701), 3.0);
    QVERIFY(!cnc.registry().plcPushTimer()->isActive());

    KXmlItem *first = cnc.addPItem("plc-var-technology-cfg", 0);
    KXmlConfig *plc = cnc.registry().plcDocument();
    // A second item with the same pname is added straight to the document, because the write must
    // reach every item of that name and not stop at the first.
    KXmlItem *second = plc->append("technology");
    plc->up();
    second->setAttribute("pname", "plc-var-technology-cfg");
    // Stopped so that an active timer further down can come from nothing but the write to 5701.
    cnc.registry().plcPushTimer()->stop();
    cnc.setGVariable(5701, 2);
    QCOMPARE(first->Value, 2.0);
    QCOMPARE(second->Value, 2.0);
    QVERIFY(cnc.registry().plcPushTimer()->isActive());
    QCOMPARE(cnc.registry().plcPushTimer()->interval(), 50);
    QCOMPARE(cnc.getFVariable(5701), 2.0);
}

void TstZelCNCDeviceEffects::gvariableItems()
{
    DeviceCore cnc;
    // A missing item is made; an existing one takes the value.
    cnc.setGVariable(5541, 4.5);
    QCOMPARE(cnc.getItem("cnc-gvariable-5541")->Value, 4.5);
    cnc.setGVariable(5541, 6);
    QCOMPARE(cnc.getItem("cnc-gvariable-5541")->Value, 6.0);
    QCOMPARE(cnc.getFVariable(5541), 6.0);

    // The spindle's Modbus mask items hold the value truncated.
    cnc.setGVariable(7222, 5.7);
    QCOMPARE(cnc.getItem("cnc-gvariable-7222")->Value, 5.0);
    // The fraction is lost in the item alone; the variable still reads 5.7.
    QCOMPARE(cnc.getFVariable(7222), 5.7);
}

void TstZelCNCDeviceEffects::homingMacroLength()
{
    DeviceCore cnc;
    KXmlItem *item = cnc.addItem("macro-config-homing-1", QString());
    item->setAttribute("move-length", "100");
    // 100.4 is close enough to the "100" in the item that the text stays as it was. 120 is not,
    // and is written with six decimals.
    cnc.setGVariable(8932, 100.4);
    QCOMPARE(item->attribute("move-length"), QString("100"));
    cnc.setGVariable(8932, 120);
    QCOMPARE(item->attribute("move-length"), QString("120.000000"));
    // The new value is compared with the item's text, not with the last value written: 119.8 is
    // near the earlier 120, but "long" is no number, so the attribute is replaced.
    item->setAttribute("move-length", "long");
    cnc.setGVariable(8932, 119.8);
    QCOMPARE(item->attribute("move-length"), QString("119.800000"));
    // Not above 0.5, or no item: stored only.
    cnc.setGVariable(8932, 0.2);
    QCOMPARE(item->attribute("move-length"), QString("119.800000"));
    cnc.setGVariable(8933, 50);
    QCOMPARE(cnc.getFVariable(8933), 50.0);
    QCOMPARE(cnc.getFVariable(8932), 0.2);
}

void TstZelCNCDeviceEffects::boardSettings()
{
    DeviceCore cnc;
    cnc.setNotConfigured(false);
    // Empties the mailbox, so the comparison below sees nothing but the settings written from here
    // on.
    cnc.clear();
    // Until thc_jog_accepted is 1, the value for 8970 goes out as 0 instead of 12. Once it is set,
    // 13 is sent as it is, and the repeated 13 sends nothing.
    cnc.setGVariable(8970, 12);
    cnc.thc_jog_accepted = 1;
    cnc.setGVariable(8970, 13);
    cnc.setGVariable(8970, 13);
    // Board settings travel as whole numbers, rounded to the nearest: 2.6 is sent as 3.
    cnc.setGVariable(8971, 2.6);
    cnc.setVariable(8494, 4);
    cnc.setGVariable(8494, 4.2); // rounds to what is stored: not sent
    cnc.setGVariable(8494, 5);
    QCOMPARE(cnc.mailbox(), (QList<QVector<quint16>>{
                                {8970, 0, 0}, {8970, 13, 0}, {8971, 3, 0}, {8494, 5, 0}}));
    QCOMPARE(cnc.getFVariable(8494), 5.0);

    // Tool length sensor positions start the short configuration again.
    cnc.configure1Timer()->stop();
    cnc.setGVariable(5473, 10);
    QVERIFY(cnc.configure1Timer()->isActive());
    QCOMPARE(cnc.configure1Timer()->interval(), 500);
    cnc.configure1Timer()->stop();
    // The same position again is no change, so the timer stopped just before must stay stopped.
    cnc.setGVariable(5473, 10);
    QVERIFY(!cnc.configure1Timer()->isActive());
}

void TstZelCNCDeviceEffects::flagsAndOptions()
{
    DeviceCore cnc;
    // The flags switch on between 0.3 and 0.7, so a fraction is rounded and not merely tested for
    // being other than zero.
    cnc.setGVariable(7388, 0.7);
    cnc.setGVariable(7389, 0.3);
    QVERIFY(cnc.flag_f1);
    QVERIFY(!cnc.flag_f2);
    // Here the rounded number is what gets stored: 2.4 reads back as 2, and 0.2 switches the
    // option off.
    cnc.setGVariable(7520, 2.4);
    QVERIFY(cnc.edgeStart());
    QCOMPARE(cnc.getFVariable(7520), 2.0);
    cnc.setGVariable(7520, 0.2);
    QVERIFY(!cnc.edgeStart());
    cnc.setGVariable(8751, 1);
    QVERIFY(cnc.cam_internal_lead);

    // The panel is not enabled yet, so 5 reaches no LEDs; the steps below start with 6.
    cnc.setGVariable(8120, 5);
    cnc.zelpanel_cfg.panel_enabled = true;
    cnc.setGVariable(8120, 6);
    // 8590 works as a one-shot command: the preset is switched and the variable reads 0 again.
    cnc.setGVariable(8590, 17);
    QCOMPARE(cnc.steps, (QStringList{"leds 6", "preset 17"}));
    QCOMPARE(cnc.getFVariable(8590), 0.0);
    QCOMPARE(cnc.getFVariable(8120), 6.0);
}

void TstZelCNCDeviceEffects::criticalStop()
{
    DeviceCore cnc;
    MessageCollector messages;
    cnc.setGVariable(15666, 7);
    // Repeating the same stop code must not report it a second time, so one message is expected
    // for two writes.
    cnc.setGVariable(15666, 7);
    QCOMPARE(messages.texts(), QStringList{"Error(2): Controller critical stop (7)"});
    QCOMPARE(cnc.getFVariable(15666), 7.0);
}

ZEL_TEST(TstZelCNCDeviceEffects)
#include "tst_zelcnc_deviceeffects.moc"
