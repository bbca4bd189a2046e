// The display refresh of the core object: bound displays fed from the sources their
// identifiers name, the push of a changed item, the used tool time every eighth pass, and the
// device-variable pollers on the core object's tick.
#include <support/devicerig.h>
#include "quiettoolmanager.h"
#include "recordingdisplay.h"

#include <core/kglobal.h>
#include <machine/ksdisplayitem.h>
#include <machine/zelcnc.h>
#include <machine/zelhelperfactories.h>
#include <motion/devdrive.h>
#include <support/itemattributes.h>
#include <support/zeltestregistry.h>

#include <QCoreApplication>
#include <QTimerEvent>
#include <QtTest>
#include <cmath>
#include <memory>
#include <vector>

namespace
{

// One profile item with its recording display, in the core object's item list.
struct Bound {
    // The item must stay declared before the display: members are built in this order and
    // destroyed in reverse, so the address the display is given belongs to an item that is built
    // first and goes last.
    KXmlItem item;
    RecordingDisplay display{&item};
};

// Owns the bound pairs and lends their items to a core object it does not own. Declare it after
// the core object in a test, so that it is destroyed first, while m_cnc still refers to a living
// object.
class Displays
{
public:
    explicit Displays(ZelCNC &cnc) : m_cnc(cnc) {}
    // This body runs before m_bound is released, so the core object never holds pointers to freed
    // items. The whole list is cleared, not just the items attached here.
    ~Displays() { m_cnc.itemList.clear(); }
    // An item named `name`, its identifier taken from the name without "display-".
    Bound &attach(const QString &name, const QStringList &attributes = {})
    {
        // Each pair has its own heap allocation. The references handed to the tests and the
        // pointers held by the item list therefore stay valid when a later attach makes the vector
        // grow.
        m_bound.emplace_back(new Bound);
        Bound &b = *m_bound.back();
        setItemAttributes(b.item, QStringList{"name=" + name} + attributes);
        b.item.Display = &b.display;
        // The identifier is parsed from a named copy, since parseDisplayItemID takes a QString it
        // may write to. "display-cnc-gvariable-6063" is parsed as "cnc-gvariable-6063", while the
        // item keeps the full name, by which the updateDisplay tests find it.
        QString id = QString(name).remove(QStringLiteral("display-"));
        m_cnc.parseDisplayItemID(id, &b.item);
        m_cnc.itemList.append(&b.item);
        return b;
    }

private:
    ZelCNC &m_cnc;
    std::vector<std::unique_ptr<Bound>> m_bound;
};

// Reads the progress through a pointer on every call, so that a test can change the value after
// the core object has been given its tool manager. The pointer is not owned and has to outlive the
// manager.
class ProgressTools : public QuietToolManager
{
public:
    explicit ProgressTools(double *progress) : m_progress(progress) {}
    double getCurrentToolProgress() const override { return *m_progress; }

private:
    double *m_progress;
};

// Static storage lets the factory lambda in toolProgressEveryEighthPass use this variable without
// a capture.
double toolProgress = 0;

// The event is delivered directly, not queued: the core object's handler has finished when this
// returns. No event loop has to run, and tests do not wait for real time.
void tick(ZelCNC &cnc, int id)
{
    QTimerEvent event(id);
    QCoreApplication::sendEvent(&cnc, &event);
}

// A core object in link mode 6 with its timers made, so that the test can send their ticks.
struct TickingCore {
    // The core object is a member and so is already built when this body runs. The changed link
    // mode is in force just for initTimers, then the whole global record is put back, so that
    // later tests do not inherit mode 6.
    TickingCore()
    {
        const kglobal_t saved = kglobal;
        kglobal.linkMode = 6;
        cnc.initTimers();
        kglobal = saved;
        // Drops whatever the set-up recorded, so that reads() counts from zero.
        cnc.clear();
    }
    // Variable reads (device command 71) sent since the last clear.
    int reads() const
    {
        int n = 0;
        for (const DeviceCommand &c : cnc.deviceCommands())
            n += c.command == 71 ? 1 : 0;
        return n;
    }
    // The poller tests rely on a tick counting for 125 ms: a period of 500 runs out on the fourth
    // tick, a wait of 1000 on the eighth.
    void coarseTick() { tick(cnc, cnc.coarseTimerId(200)); }
    RecordingCore cnc;
};

} // namespace

// Qt Test runs the private slots one by one, in the order of their declaration. Each builds its
// own core object, so pass counts, variables and recorded commands do not carry over from one test
// to the next.
class TstZelCNCDisplay : public QObject
{
    Q_OBJECT

private slots:
    void positions();
    void kindsWithoutRefresh();
    void boardValues();
    void speeds();
    void itemValues();
    void programLineCountedFromOne();
    void jobTimesWhileIdle();
    void stringVariables();
    void toolProgressEveryEighthPass();
    void pushReachesEveryDisplay();
    void softLimitsDebounced();
    void jogOverrideToThePendant();
    void namedValueForced();
    void pollerNeverReadsOtherDevices();
    void pollerPeriod();
    void pollerHiddenSkipsItsTurn();
    void pollerAsksUntilDelivered();
    void pollerValue();
};

void TstZelCNCDisplay::positions()
{
    ZelCNC cnc;
    Displays displays(cnc);
    // Axis 3 is fed from the field a of the position, and the factor is applied on the way to the
    // display: 0.5 * 57.29577951308232 = 28.64788975654116.
    cnc.axisDisplayFactors[3] = 57.29577951308232;
    Bound &rotary = displays.attach("display-machine-pos-axis-3");
    Bound &work = displays.attach("display-work-pos-axis-0");
    Bound &mixed = displays.attach("display-mixed-pos-axis-0");
    ZelXPoint machine;
    machine.x = 2;
    machine.a = 0.5;
    cnc.devDrive()->setMachinePosition(machine);
    ZelXPoint workPosition;
    workPosition.x = 1;
    cnc.devDrive()->setWorkPosition(workPosition);
    // The flag selects the source of the mixed display: 0 takes the work position, here 1, and 1
    // takes the machine position, here 2. The two positions differ in x so that a wrong choice
    // shows.
    cnc.coordinatesFlag = 0;
    cnc.displayItemHandler();
    QCOMPARE(rotary.display.values.size(), 1);
    QVERIFY(qAbs(rotary.display.values.at(0) - 28.64788975654116) < 1e-9);
    // A refresh pass sets values unforced, whereas updateDisplay forces them, as the push tests
    // check.
    QCOMPARE(rotary.display.forcedFlags, QList<bool>{false});
    QCOMPARE(work.display.values, QList<double>{1});
    QCOMPARE(mixed.display.values, QList<double>{1});
    cnc.coordinatesFlag = 1;
    cnc.displayItemHandler();
    QCOMPARE(mixed.display.values, (QList<double>{1, 2}));
}

void TstZelCNCDisplay::kindsWithoutRefresh()
{
    ZelCNC cnc;
    Displays displays(cnc);
    Bound &none = displays.attach("display-work-pos-axis-0");
    Bound &zero = displays.attach("display-work-pos-axis-1");
    Bound &unbound = displays.attach("display-arc-voltage");
    // Both identifiers have a source, as positions() shows for axis 0, so it is the kind, -1 or 0,
    // that keeps the pass from setting anything. The third display keeps its default kind but has
    // a name that gives no identifier.
    none.display.kind = -1;
    zero.display.kind = 0;
    cnc.displayItemHandler();
    QVERIFY(none.display.values.isEmpty());
    QVERIFY(zero.display.values.isEmpty());
    QVERIFY(unbound.display.values.isEmpty() && unbound.display.texts.isEmpty());
}

void TstZelCNCDisplay::boardValues()
{
    ZelCNC cnc;
    Displays displays(cnc);
    zelcnc_hw_t status{};
    // Each table gets a different value at a different index, so that reading the wrong table or
    // channel cannot pass unnoticed.
    status.adc[3] = 800;
    status.pwm[7] = 77;
    status.dac[1] = 11;
    // Output 34 is bit 2 of word 1, as 34 = 1 * 32 + 2.
    status.outputs[1] = 1u << 2;
    cnc.keepBoardStatus(status);
    cnc.setNotConfigured(false);
    Bound &adc = displays.attach("display-hw-adc-3");
    Bound &pwm = displays.attach("display-hw-pwm-7");
    Bound &dac = displays.attach("display-hw-dac-1");
    // The record holds two DAC values: the others are not read.
    Bound &pastDac = displays.attach("display-hw-dac-2");
    Bound &output = displays.attach("display-cnc-hw-output-34");
    cnc.displayItemHandler();
    QCOMPARE(adc.display.values, QList<double>{800});
    QCOMPARE(pwm.display.values, QList<double>{77});
    QCOMPARE(dac.display.values, QList<double>{11});
    QVERIFY(pastDac.display.values.isEmpty());
    // The output item picks its own bit out of the word.
    QCOMPARE(output.display.values, QList<double>{1});
}

void TstZelCNCDisplay::speeds()
{
    ZelCNC cnc;
    Displays displays(cnc);
    // The per-turn speed with the spindle standing: 0, not a value that is no number.
    cnc.spindle_default_speed[0] = 0;
    Bound &perTurn = displays.attach("display-motion-speed-per-turn-xyz");
    Bound &spindle = displays.attach("display-spindle-default-speed");
    cnc.displayItemHandler();
    QCOMPARE(perTurn.display.values, QList<double>{0});
    QCOMPARE(spindle.display.values, QList<double>{0});
    cnc.spindle_default_speed[0] = 1200;
    cnc.displayItemHandler();
    QCOMPARE(spindle.display.values.last(), 1200.0);
    // Only finiteness is checked here, as the test sets no motion speed from which an exact value
    // could be worked out.
    QVERIFY(std::isfinite(perTurn.display.values.last()));
}

void TstZelCNCDisplay::itemValues()
{
    ZelCNC cnc;
    Displays displays(cnc);
    // The value is stored under the axis letter and shown under the axis number: the display for
    // rapid speed 2 reads the item ending in z.
    cnc.addItem(QStringLiteral("motion-rapid-speed-z"), 1234.0);
    cnc.addItem(QStringLiteral("motion-jog-speed-per-turn-xyz"), 3.5);
    Bound &rapid = displays.attach("display-motion-rapid-speed-2");
    Bound &jog = displays.attach("display-motion-jog-speed-per-turn-xyz");
    // The seventh axis has an identifier and no source.
    Bound &rapidU = displays.attach("display-motion-rapid-speed-u");
    // Proves that the identifier was found, so that the empty list below can only come from the
    // missing source.
    QCOMPARE(rapidU.item.DisplayID, 40765);
    cnc.displayItemHandler();
    QCOMPARE(rapid.display.values, QList<double>{1234});
    QCOMPARE(jog.display.values, QList<double>{3.5});
    QVERIFY(rapidU.display.values.isEmpty());
}

// The "Line" display shows the line the list marks: the fourth line of a job while its record
// of line index 3 runs, and 0 without a job.
void TstZelCNCDisplay::programLineCountedFromOne()
{
    ZelCNC cnc;
    Displays displays(cnc);
    Bound &line = displays.attach("display-cnc-gvariable-6063");
    // G-variable displays are numbered from 20000, hence 20000 + 6063.
    QCOMPARE(line.item.DisplayID, 26063);
    cnc.displayItemHandler();
    QCOMPARE(line.display.values, QList<double>{0});
    // Variable 6064 is what tells a job from no job here. With 6063 at 0 the display shows 0
    // before this line is run and 1 at the end of the test; with 6063 at 3 it shows 4.
    cnc.setGVariable(6064, 12);
    cnc.setGVariable(6063, 3);
    cnc.displayItemHandler();
    QCOMPARE(line.display.values.last(), 4.0);
    cnc.setGVariable(6063, 0);
    cnc.displayItemHandler();
    QCOMPARE(line.display.values.last(), 1.0);
    // G-variable 6063 itself stays the record's line, as programs and the server read it.
    QCOMPARE(cnc.getFVariable(6063), 0.0);
}

void TstZelCNCDisplay::jobTimesWhileIdle()
{
    ZelCNC cnc;
    Displays displays(cnc);
    QCOMPARE(cnc.workStatus(), 0);
    // 3725 seconds are 1 * 3600 + 2 * 60 + 5, shown as 01:02:05.
    cnc.m_shownElapsed = 3725;
    Bound &elapsed = displays.attach("display-job-time-elapsed");
    Bound &estimated = displays.attach("display-job-time-estimated");
    // Without a checker the estimate is 0, as remembered: nothing is set while idle.
    cnc.m_shownEstimate = 0;
    // Two passes are needed to tell the two rules apart: the elapsed time is set on each pass even
    // when unchanged, the estimate only when it differs from the remembered one.
    cnc.displayItemHandler();
    cnc.displayItemHandler();
    QCOMPARE(elapsed.display.texts, (QStringList{"01:02:05", "01:02:05"}));
    QVERIFY(estimated.display.texts.isEmpty());
    // A changed estimate is shown once.
    cnc.m_shownEstimate = 60;
    // The first of these passes finds 0 against the remembered 60, shows 00:00:00 and remembers 0.
    // The second finds no difference and sets nothing.
    cnc.displayItemHandler();
    cnc.displayItemHandler();
    QCOMPARE(estimated.display.texts, QStringList{"00:00:00"});
}

void TstZelCNCDisplay::stringVariables()
{
    ZelCNC cnc;
    Displays displays(cnc);
    cnc.setSVariable(12, QStringLiteral("steel"));
    Bound &text = displays.attach("display-cnc-svariable-12");
    // The second pass finds the same text and does not set it again, so a single entry is expected
    // until the variable changes.
    cnc.displayItemHandler();
    cnc.displayItemHandler();
    QCOMPARE(text.display.texts, QStringList{"steel"});
    cnc.setSVariable(12, QStringLiteral("copper"));
    cnc.displayItemHandler();
    QCOMPARE(text.display.texts, (QStringList{"steel", "copper"}));
}

void TstZelCNCDisplay::toolProgressEveryEighthPass()
{
    ZelHelperFactories f = zelHelperFactories();
    f.toolManager = [](ZelCNC *) { return new ProgressTools(&toolProgress); };
    // The call returns the table it replaces, which is kept to be put back after the block. The
    // new table is installed before the core object is made, so that the object gets its manager
    // from it.
    const ZelHelperFactories previous = setZelHelperFactories(f);
    {
        // The inner block destroys this core object, and with it its pass count, before the former
        // factories return. The core object after the block starts counting from zero again.
        ZelCNC cnc;
        // The fraction tells truncation from rounding: 42.7 has to arrive in variable 8025 as 42,
        // not 43.
        toolProgress = 42.7;
        for (int pass = 1; pass <= 7; ++pass)
            cnc.displayItemHandler();
        QCOMPARE(cnc.getFVariable(8025), 0.0);
        cnc.displayItemHandler();
        QCOMPARE(cnc.getFVariable(8025), 42.0);
        toolProgress = 10;
        // Passes 9 to 15 leave the old 42 in place although the progress is already 10; pass 16 is
        // the next to write.
        for (int pass = 9; pass <= 15; ++pass)
            cnc.displayItemHandler();
        QCOMPARE(cnc.getFVariable(8025), 42.0);
        cnc.displayItemHandler();
        QCOMPARE(cnc.getFVariable(8025), 10.0);
    }
    setZelHelperFactories(previous);
    // Without a tool manager the eighth pass writes 0.
    ZelCNC cnc;
    // A value other than 0 is put in first, as otherwise the 0 written by the eighth pass could
    // not be told from an untouched variable.
    cnc.setVariable(8025, 5);
    for (int pass = 1; pass <= 8; ++pass)
        cnc.displayItemHandler();
    QCOMPARE(cnc.getFVariable(8025), 0.0);
}

void TstZelCNCDisplay::pushReachesEveryDisplay()
{
    ZelCNC cnc;
    Displays displays(cnc);
    Bound &first = displays.attach("display-feed-rate");
    // Two displays may carry the same name; the push has to go on after its first match.
    Bound &second = displays.attach("display-feed-rate");
    Bound &byPname = displays.attach("display-plc-feed");
    // Begins with the pushed name but is longer: names are compared whole, so this one must stay
    // empty.
    Bound &other = displays.attach("display-feed-rate-2");
    KXmlItem changed;
    setItemAttributes(changed, {"name=feed-rate"});
    changed.Value = 12.5;
    // The value goes straight to the displays, forced and without a refresh pass. None of these
    // names needs a display identifier for it.
    cnc.updateDisplay(&changed);
    QCOMPARE(first.display.values, QList<double>{12.5});
    QCOMPARE(first.display.forcedFlags, QList<bool>{true});
    QCOMPARE(second.display.values, QList<double>{12.5});
    QVERIFY(other.display.values.isEmpty());
    KXmlItem plc;
    setItemAttributes(plc, {"pname=plc-feed"});
    plc.Value = 3;
    cnc.updateDisplay(&plc);
    QCOMPARE(byPname.display.values, QList<double>{3});
    // No name and no pname: nothing.
    KXmlItem nameless;
    nameless.Value = 9;
    cnc.updateDisplay(&nameless);
    // The cast selects the overload that takes an item over the one that takes a name. A null item
    // is ignored.
    cnc.updateDisplay(static_cast<KXmlItem *>(nullptr));
    QCOMPARE(first.display.values.size(), 1);
}

void TstZelCNCDisplay::softLimitsDebounced()
{
    ZelCNC cnc;
    KXmlItem limit;
    setItemAttributes(limit, {"name=soft-limit-x-min"});
    QTimer *timer = cnc.softLimitsTimer();
    // Stopped first, so that an active timer later on can only have been started by updateDisplay.
    timer->stop();
    for (int change = 0; change < 3; ++change)
        cnc.updateDisplay(&limit);
    // One pending send, restarted by the third change: a second from it.
    QVERIFY(timer->isActive());
    QCOMPARE(timer->interval(), 1000);
    QVERIFY(timer->remainingTime() > 500);
    timer->stop();
    KXmlItem area;
    setItemAttributes(area, {"name=working-area-y-max"});
    cnc.updateDisplay(&area);
    QVERIFY(timer->isActive());
    timer->stop();
    KXmlItem plain;
    setItemAttributes(plain, {"name=feed-rate"});
    cnc.updateDisplay(&plain);
    QVERIFY(!timer->isActive());
}

void TstZelCNCDisplay::jogOverrideToThePendant()
{
    // Overrides the virtual send with a counter, so that the test sees the call itself and nothing
    // goes to a pendant.
    class PendantCore : public ZelCNC
    {
    public:
        void sendHardPendantOverspeed() override { ++sent; }
        int sent = 0;
    };
    PendantCore cnc;
    Displays displays(cnc);
    KXmlItem jog;
    setItemAttributes(jog, {"name=jog-overspeed"});
    jog.Value = 40;
    // No display named for it: the pendant is not told.
    cnc.updateDisplay(&jog);
    QCOMPARE(cnc.sent, 0);
    Bound &shown = displays.attach("display-jog-overspeed");
    cnc.updateDisplay(&jog);
    QCOMPARE(cnc.sent, 1);
    QCOMPARE(shown.display.values, QList<double>{40});
}

void TstZelCNCDisplay::namedValueForced()
{
    ZelCNC cnc;
    Displays displays(cnc);
    Bound &first = displays.attach("display-cnc-gvariable-8140");
    Bound &second = displays.attach("display-cnc-gvariable-8140");
    // This overload looks the displays up by name, stores the value in each matching item and
    // shows it forced.
    cnc.updateDisplay(QStringLiteral("cnc-gvariable-8140"), 2.5);
    QCOMPARE(first.display.values, QList<double>{2.5});
    QCOMPARE(second.display.forcedFlags, QList<bool>{true});
    QCOMPARE(second.item.Value, 2.5);
    // Each item's own value.
    second.item.Value = 4;
    // Without a value argument nothing is stored: the second display shows the 4 just put into its
    // item, the first again the 2.5 left there by the call above.
    cnc.updateDisplay(QStringLiteral("cnc-gvariable-8140"));
    QCOMPARE(second.display.values.last(), 4.0);
    QCOMPARE(first.display.values.last(), 2.5);
}

void TstZelCNCDisplay::pollerNeverReadsOtherDevices()
{
    TickingCore core;
    RecordingDisplay display;
    // Differs from the pollers below in its device, 10000 instead of 16. Ten ticks are far more
    // than a period of 128 ms needs, so the missing reads are due to the device and not to the
    // countdown.
    KSDisplayItem *poller = core.cnc.addDisplayPoller(&display, 10000, 5, 128);
    for (int i = 0; i < 10; ++i)
        core.coarseTick();
    QCOMPARE(core.reads(), 0);
    QCOMPARE(poller->autoUpdatePeriod, 128);
}

void TstZelCNCDisplay::pollerPeriod()
{
    TickingCore core;
    RecordingDisplay display;
    core.cnc.addDisplayPoller(&display, 16, 40, 500);
    for (int i = 0; i < 3; ++i)
        core.coarseTick();
    QCOMPARE(core.reads(), 0);
    core.coarseTick();
    QCOMPARE(core.reads(), 1);
    const QList<DeviceCommand> commands = core.cnc.deviceCommands();
    // The payload starts with the device, 16 or 0x10, and then the number of variables to read, 1
    // for a poller of default width.
    QCOMPARE(commands.last().payload.left(2), QByteArray("\x10\x01", 2));
    // The next after four more ticks.
    for (int i = 0; i < 3; ++i)
        core.coarseTick();
    QCOMPARE(core.reads(), 1);
    core.coarseTick();
    QCOMPARE(core.reads(), 2);
}

void TstZelCNCDisplay::pollerHiddenSkipsItsTurn()
{
    TickingCore core;
    RecordingDisplay display;
    display.shown = false;
    KSDisplayItem *poller = core.cnc.addDisplayPoller(&display, 16, 40, 500);
    for (int i = 0; i < 4; ++i)
        core.coarseTick();
    QCOMPARE(core.reads(), 0);
    // The countdown started again.
    QCOMPARE(poller->autoUpdateRemaining, 500);
    // Becoming visible does not cause a read at once: a full period of four ticks has to pass
    // first.
    display.shown = true;
    for (int i = 0; i < 4; ++i)
        core.coarseTick();
    QCOMPARE(core.reads(), 1);
}

void TstZelCNCDisplay::pollerAsksUntilDelivered()
{
    TickingCore core;
    RecordingDisplay display;
    // A period of 0 means no regular reading: the poller asks again and again only until it has
    // received its first value.
    KSDisplayItem *poller = core.cnc.addDisplayPoller(&display, 16, 40, 0);
    poller->width = 2;
    // The first check arms a read 1000 ms on, run down by the eight ticks after it.
    for (int i = 0; i < 8; ++i)
        core.coarseTick();
    QCOMPARE(core.reads(), 0);
    core.coarseTick();
    QCOMPARE(core.reads(), 1);
    // A 32-bit read: two variables.
    QCOMPARE(core.cnc.deviceCommands().last().payload.at(1), char(2));
    // Eight ticks are enough this time, not nine: the tick that sent the first read also armed the
    // next one.
    for (int i = 0; i < 8; ++i)
        core.coarseTick();
    QCOMPARE(core.reads(), 2);
    // Once a value came, the read already armed is the last.
    poller->setValue(7, true);
    // Time for three more reads at the former pace, of which only the armed one may come.
    for (int i = 0; i < 24; ++i)
        core.coarseTick();
    QCOMPARE(core.reads(), 3);
    QCOMPARE(poller->autoUpdatePeriod, 0);
}

void TstZelCNCDisplay::pollerValue()
{
    ZelCNC cnc;
    RecordingDisplay display;
    // Built directly and not through addDisplayPoller, since the test calls its methods itself and
    // sends no ticks.
    KSDisplayItem poller(&display, 16, 40, 0, &cnc);
    QCOMPARE(poller.lastValue, KSDisplayItem::NoValue);
    QCOMPARE(poller.width, 1);
    poller.setValue(-3, false);
    poller.setValue(9, true);
    QCOMPARE(poller.received, 2);
    QCOMPARE(poller.value(), 9);
    QCOMPARE(display.values, (QList<double>{-3, 9}));
    QCOMPARE(display.forcedFlags, (QList<bool>{false, true}));
    // A single read 300 ms on, then no period again; a periodic poller keeps its period.
    poller.updateOnce(300);
    QVERIFY(poller.once);
    QCOMPARE(poller.autoUpdatePeriod, 300);
    QCOMPARE(poller.autoUpdateRemaining, 300);
    KSDisplayItem periodic(&display, 16, 41, 500, &cnc);
    // Just the running countdown is shortened to 300; the period of 500 stays for the reads after
    // it.
    periodic.updateOnce(300);
    QVERIFY(!periodic.once);
    QCOMPARE(periodic.autoUpdatePeriod, 500);
    QCOMPARE(periodic.autoUpdateRemaining, 300);
}

// The moc output has to be included at the end, because a class with Q_OBJECT is defined in this
// source file and not in a header.
ZEL_TEST(TstZelCNCDisplay)
#include "tst_zelcnc_display.moc"
