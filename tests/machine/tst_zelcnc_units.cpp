// The core object's set-up of its external units from the count and device items, their PID
// channels and tasks, the input-to-alarm mapping, the queue reader of the settings page and
// the screen items bound to their values.
#include <support/corethreads.h>

#include <core/kdisplaybase.h>
#include <machine/zelcnc.h>
#include <motion/crudp_master.h>
#include <motion/markerdevice.h>
#include <motion/markermutex.h>
#include <support/logcapture.h>
#include <support/zeltestregistry.h>

#include <QPointer>
#include <QUdpSocket>
#include <QtTest>
#include <cstring>
#include <memory>

// The units' port: that of a socket of the test's own which reads nothing, so that the links'
// polls reach no other program. The links themselves bind ports the system picks.
static quint16 s_unitsUnitPort = 0;

// The core object with its sensor bits recorded as "+bit" (raised) and "-bit" (cleared).
class AlarmCore : public ZelCNC
{
public:
    // Stops the threads while the object is still a complete AlarmCore. Later, `changes` would be
    // gone and a call of changeSenError from a thread would no longer reach this override.
    ~AlarmCore() override { stopCoreThreads(*this); }
    // Notes the call and then passes it on, so that the alarm state read by sensorErrorRaised
    // stays real. Raising bit 17 is noted as "+17".
    void changeSenError(bool on, unsigned bit) override
    {
        changes << QString::asprintf("%c%u", on ? '+' : '-', bit);
        ZelCNC::changeSenError(on, bit);
    }
    QStringList changes;
};

// Items count from 1 and the core object's units from 0, so item 1 describes multidev(0). The port
// is known once initTestCase has run.
static KXmlItem *addDevice(ZelCNC &cnc, int n, const QString &romfs, const QString &enabled)
{
    KXmlItem *item = cnc.addItem(QString::asprintf("cnc-multidev-device-%d", n), QString());
    item->setAttribute("ip-address", "127.0.0.1");
    item->setAttribute("port", QString::number(s_unitsUnitPort));
    // Without an image the attribute is left out altogether, which is the form
    // countTwoFirstWithoutImage needs.
    if (!romfs.isEmpty())
        item->setAttribute("romfs", romfs);
    item->setAttribute("enabled", enabled);
    return item;
}

// `count` units with their images, their links disabled.
static void addDisabledUnits(ZelCNC &cnc, int count)
{
    cnc.addItem("cnc-multidev-count", double(count));
    for (int n = 1; n <= count; ++n)
        addDevice(cnc, n, "head.rom", "no");
}

// `low` holds inputs 0 to 31 and `high` inputs 32 to 63, so bit 8 of `high` is input 40. The
// caller owns the record until it puts it into a status queue.
static zelcnc_hw_t *statusRecord(quint32 low, quint32 high = 0)
{
    auto *r = new zelcnc_hw_t;
    // A plain `new` leaves the fields undefined. Zeroing them keeps chance inputs or values out of
    // the comparisons.
    std::memset(r, 0, sizeof *r);
    r->inputs[0] = low;
    r->inputs[1] = high;
    return r;
}

// A display that keeps what it was shown.
class ShownDisplay : public KDisplayBase
{
public:
    // Both lists grow together, so the same position in each belongs to one call. Their length
    // also shows how often the display was updated.
    void setValue(double value, bool force) override
    {
        values << value;
        forced << force;
    }
    bool IsVisible() override { return visible; }
    QList<double> values;
    QList<bool> forced;
    bool visible = true;
};

class TstZelCNCUnits : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void countTwoFirstWithoutImage();
    void noCountNoUnits();
    void repeatedSetUpReplacesTheUnits();
    void namedPidConfigurations();
    void mappedInputsReportFirstThenChanges();
    void mappingItemsNeedEveryNumber();
    void tasksOfUnitsOutsideTheCountAreIgnored();
    void queueReaderTakesTheNewest();
    void screenItemsShowTheUnitsValues();
    void dataHandlerOnlyLogs();

private:
    // Bound for as long as the test object lives, so the system cannot hand the port to another
    // program between tests.
    QUdpSocket m_unitSink;
};

// Qt Test runs this before the other test functions, which need the port. Binding to port 0 lets
// the system choose a free one.
void TstZelCNCUnits::initTestCase()
{
    QVERIFY(m_unitSink.bind(QHostAddress(QHostAddress::LocalHost), 0));
    s_unitsUnitPort = m_unitSink.localPort();
}

// A unit without an image still takes its place in the list, so the second item stays at index 1.
// Its enable variable is 0 and its link does not run, although the item says "yes".
void TstZelCNCUnits::countTwoFirstWithoutImage()
{
    CRUDP_Master::MasterPort = 0;
    ZelCNC cnc;
    cnc.addItem("cnc-multidev-count", 2.0);
    KXmlItem *first = addDevice(cnc, 1, QString(), "yes");
    // An address unlike the usual one, to show that it is not taken over: `unitAddress` is
    // expected to stay empty.
    first->setAttribute("ip-address", "10.1.2.3");
    KXmlItem *second = addDevice(cnc, 2, "head.rom", "yes");
    // With no port given the unit falls back to 4220.
    second->removeAttribute("port");
    cnc.initMultidev();
    QCOMPARE(cnc.multidevCount(), 2);
    QCOMPARE(cnc.getFVariable(7101), 0.0);
    QCOMPARE(cnc.multidev(0)->unitAddress, QString());
    QVERIFY(!cnc.multidev(0)->linkRunning);
    QCOMPARE(cnc.getFVariable(7102), 1.0);
    QCOMPARE(cnc.multidev(1)->unitPort, quint16(4220));
    // The number counts from 1 while the index counts from 0. The enable variables follow the
    // number: 7101 for unit 1, 7102 for unit 2.
    QCOMPARE(cnc.multidev(1)->unitNumber, 2);
    QVERIFY(cnc.multidev(1)->linkRunning);
    QVERIFY(cnc.multidevTimerId() > 0);
}

void TstZelCNCUnits::noCountNoUnits()
{
    ZelCNC cnc;
    // A device item alone makes no unit; the count decides. Without units there is no timer
    // either, and its identifier stays -1.
    addDevice(cnc, 1, "head.rom", "yes");
    cnc.initMultidev();
    QCOMPARE(cnc.multidevCount(), 0);
    QCOMPARE(cnc.multidevTimerId(), -1);
    cnc.addItem("cnc-multidev-count", 0.0);
    cnc.initMultidev();
    QCOMPARE(cnc.multidevCount(), 0);
    QCOMPARE(cnc.getFVariable(7101), 0.0);
    // A count beyond the sixteen enable variables makes sixteen units.
    cnc.setItem("cnc-multidev-count", 40.0);
    cnc.initMultidev();
    QCOMPARE(cnc.multidevCount(), 16);
    // The sixteenth unit uses 7116. The variable after it must not be touched.
    QCOMPARE(cnc.getFVariable(7117), 0.0);
}

// The settings page sets the units up again: count units, one 200 ms timer.
void TstZelCNCUnits::repeatedSetUpReplacesTheUnits()
{
    CRUDP_Master::MasterPort = 0;
    ZelCNC cnc;
    cnc.addItem("cnc-multidev-count", 2.0);
    addDevice(cnc, 1, "head.rom", "yes");
    addDevice(cnc, 2, "head.rom", "no");
    cnc.initMultidev();
    const int timer = cnc.multidevTimerId();
    // A QPointer becomes null when its object is deleted. The check after the second set-up
    // therefore proves that the old unit is gone by the time initMultidev returns.
    QPointer<MarkerDevice> before = cnc.multidev(0);
    cnc.initMultidev();
    QCOMPARE(cnc.multidevCount(), 2);
    // The same identifier means that the running timer was kept. A second one beside it would
    // double the ticks.
    QCOMPARE(cnc.multidevTimerId(), timer);
    QVERIFY(!before);
    QVERIFY(cnc.multidev(0)->linkRunning);
    QVERIFY(!cnc.multidev(1)->linkRunning);
    // The timer sets master variable 0 of the units: its ticks reach the core object.
    int ticks = 0;
    struct Counter : QObject {
        int *ticks;
        int id;
        // Sees the events before the core object does and returns false, so they still reach it.
        // The identifier is compared because the core object may have other timers.
        bool eventFilter(QObject *, QEvent *e) override
        {
            if (e->type() == QEvent::Timer && static_cast<QTimerEvent *>(e)->timerId() == id)
                ++*ticks;
            return false;
        }
    } counter;
    counter.ticks = &ticks;
    counter.id = timer;
    cnc.installEventFilter(&counter);
    // Two ticks show that the timer repeats and did not fire just once.
    QTRY_VERIFY(ticks >= 2);
    cnc.removeEventFilter(&counter);
}

void TstZelCNCUnits::namedPidConfigurations()
{
    CRUDP_Master::MasterPort = 0;
    ZelCNC cnc;
    addDisabledUnits(cnc, 1);
    KXmlItem *item = cnc.getItem("cnc-multidev-device-1");
    for (const char *name : {"oxygen", "fuel"}) {
        // Each configuration is allocated separately, so its address stays valid while the vector
        // grows. The units keep such addresses.
        cnc.multidev_pid_configs.push_back(std::make_unique<multidev_pid_config_t>());
        cnc.multidev_pid_configs.back()->pidname = name;
    }
    // "pid1" belongs to channel 0. The names are given in another order than the configurations,
    // so a link by position instead of by name would be noticed.
    item->setAttribute("pid1", "fuel");
    item->setAttribute("pid2", "oxygen");
    item->setAttribute("pid3", "NotUsed");
    item->setAttribute("pid4", "nitrogen"); // no configuration of that name
    item->setAttribute("pid6", "fuel");
    cnc.initMultidev();
    const device_plc_data_t &data = cnc.multidev(0)->plcData;
    // Compares addresses: the unit points to the shared configuration and has no copy. Channels 0
    // and 5 point to the same one.
    QCOMPARE(data.pidConfig[0], &cnc.multidev_pid_configs[1]->config);
    QCOMPARE(data.pidConfig[1], &cnc.multidev_pid_configs[0]->config);
    QCOMPARE(data.pidConfig[2], nullptr);
    QCOMPARE(data.pidConfig[3], nullptr);
    QCOMPARE(data.pidConfig[5], &cnc.multidev_pid_configs[1]->config);
    // One bit for each channel with a configuration: channels 0, 1 and 5 give 1 + 2 + 32 = 35,
    // which is 0x23.
    QCOMPARE(data.pidConfigMask, quint16(0x23));
}

// The alarm is the item's value and the rest are text attributes. `dev` counts from 0 here, so "1"
// is the second unit.
static KXmlItem *addMapping(ZelCNC &cnc, int n, const QString &dev, const QString &input,
                            const QString &closed, double alarm, const QString &enabled = "yes")
{
    KXmlItem *item = cnc.addItem(QString::asprintf("multidev-sensors-mapping-%d", n), alarm);
    item->setAttribute("enabled", enabled);
    item->setAttribute("dev", dev);
    item->setAttribute("input", input);
    item->setAttribute("closed", closed);
    return item;
}

// Closed 1 on input 5: the first status with the input set clears the alarm, a later drop
// raises it; statuses without a change report nothing. Inputs above 31 are in the word too.
void TstZelCNCUnits::mappedInputsReportFirstThenChanges()
{
    CRUDP_Master::MasterPort = 0;
    AlarmCore cnc;
    addDisabledUnits(cnc, 2);
    addMapping(cnc, 1, "0", "5", "1", 17);
    // Closed is 0 here, so this input clears its alarm when low and raises it when high. Item 2 is
    // missing on purpose: gaps in the numbering do not end the list.
    addMapping(cnc, 3, "0", "40", "0", 6);
    addMapping(cnc, 4, "1", "5", "1", 9); // the second unit's
    cnc.initMultidev();
    QCOMPARE(cnc.multidev_sensors_mapping.size(), 3);
    MarkerDevice *unit = cnc.multidev(0);
    {
        // The records are added under the mutex that guards the queues, and the block gives it
        // back before the queues are drained.
        QMutexLocker lock(&MarkerMutex);
        unit->statusQueue << statusRecord(1u << 5) << statusRecord(1u << 5)
                          << statusRecord(0, 1u << 8) << statusRecord(0);
    }
    cnc.drainMultidevQueues();
    // The first record has input 5 high and input 40 low, both equal to their closed state: "-17",
    // "-6". The second changes nothing. The third turns both round: "+17", "+6". The fourth would
    // give "-6", but the drain leaves the newest record in the queue, which is also why
    // `lastInputs` still holds input 40.
    QCOMPARE(cnc.changes, (QStringList{"-17", "-6", "+17", "+6"}));
    QCOMPARE(unit->lastInputs, quint64(1) << 40);
    // Sensor bits 17 and 6 are the alarms 21 and 10.
    QVERIFY(cnc.sensorErrorRaised(21));
    QVERIFY(cnc.sensorErrorRaised(10));
    // A new mapping reports again.
    cnc.changes.clear();
    cnc.initMultidevSensorsMapping();
    // Both input words are 0, so nothing has changed, yet each mapping of unit 0 reports once
    // because it is new. Low means open for input 5 and closed for input 40. The mapping of the
    // second unit stays silent.
    cnc.checkMultidevMappedInputs(0, 0, 0);
    QCOMPARE(cnc.changes, (QStringList{"+17", "-6"}));
}

// Items 1 to 6 each break one condition: not enabled, an input that is no number, an empty unit,
// an empty closed state, and inputs just above and just below the range 0 to 63.
void TstZelCNCUnits::mappingItemsNeedEveryNumber()
{
    ZelCNC cnc;
    addMapping(cnc, 1, "0", "5", "1", 17, "no");
    addMapping(cnc, 2, "0", "x", "1", 17);
    addMapping(cnc, 3, "", "5", "1", 17);
    addMapping(cnc, 4, "0", "5", "", 17);
    addMapping(cnc, 5, "0", "64", "1", 17);
    addMapping(cnc, 6, "0", "-1", "1", 17);
    // Valid at the upper ends, with item number 12 and input 63. The alarm 21.6 is rounded to 22.
    // Unit 2 is accepted although this core object has no units, so the mapping is not checked
    // against the count.
    addMapping(cnc, 12, "2", "63", "0", 21.6);
    addMapping(cnc, 13, "0", "1", "0", 3); // beyond the twelve
    cnc.initMultidevSensorsMapping();
    QCOMPARE(cnc.multidev_sensors_mapping.size(), 1);
    const multidev_sensor_map_t &record = cnc.multidev_sensors_mapping.first();
    QCOMPARE(record.unit, 2);
    QCOMPARE(record.input, 63);
    QCOMPARE(record.alarm, 22);
    QCOMPARE(record.closed, 0);
    // Set on a new record so that the first status is reported even without a change.
    QCOMPARE(record.firstReport, quint8(1));
}

// `device` counts from 1, as the device items do: device 1 ends up in multidev(0). Selector and
// rise time are fixed, so the tests can look for 4 and 30.
static autogas_pid_task_t task(int device, int channel, int id, double value)
{
    autogas_pid_task_t t;
    t.device = device;
    t.channel = quint8(channel);
    t.id = id;
    t.selector = 4;
    t.setValue = value;
    t.riseTime = 30;
    return t;
}

void TstZelCNCUnits::tasksOfUnitsOutsideTheCountAreIgnored()
{
    CRUDP_Master::MasterPort = 0;
    ZelCNC cnc;
    addDisabledUnits(cnc, 2);
    // With two units, devices 0 and 3 lie just outside the range. Their values 1.0 and 4.0 differ
    // from 2.5, so a task put into the wrong unit would be seen.
    cnc.multidev_pid_tasks << task(0, 1, 7, 1.0) << task(1, 1, 7, 2.5) << task(2, 3, 9, 0.5)
                           << task(3, 1, 7, 4.0);
    cnc.initMultidev();
    // A reference into the unit, not a copy: the checks at the end read the same list after the
    // update.
    const QList<autogas_pid_task_t> &first = cnc.multidev(0)->plcData.pidTasks[1];
    QCOMPARE(first.size(), 1);
    QCOMPARE(first[0].setValue, 2.5);
    QCOMPARE(first[0].id, 7);
    QCOMPARE(first[0].selector, quint8(4));
    QCOMPARE(first[0].riseTime, 30);
    QCOMPARE(cnc.multidev(1)->plcData.pidTasks[3].size(), 1);
    QCOMPARE(cnc.multidev(1)->plcData.pidTasks[1].size(), 0);
    // The task timer's slot refreshes (an existing task takes the new value) and stops it.
    cnc.multidev_pid_tasks[1].setValue = 3.0;
    // Started by hand, so that finding it inactive afterwards proves that the slot stopped it.
    cnc.multidevPidTimer()->start(200);
    cnc.updateMultidevPidTask();
    QVERIFY(!cnc.multidevPidTimer()->isActive());
    // Still one entry: the task already there was updated and not added a second time.
    QCOMPARE(first.size(), 1);
    QCOMPARE(first[0].setValue, 3.0);
}

void TstZelCNCUnits::queueReaderTakesTheNewest()
{
    CRUDP_Master::MasterPort = 0;
    ZelCNC cnc;
    QVERIFY(!cnc.dev_hwdata(0));
    addDisabledUnits(cnc, 1);
    cnc.initMultidev();
    QVERIFY(!cnc.dev_hwdata(0));
    QVERIFY(!cnc.dev_hwdata(1));
    // The largest unsigned value is what -1 turns into. It has to be refused like any other index
    // past the last unit.
    QVERIFY(!cnc.dev_hwdata(0xFFFFFFFFu));
    MarkerDevice *unit = cnc.multidev(0);
    {
        QMutexLocker lock(&MarkerMutex);
        unit->statusQueue << statusRecord(1) << statusRecord(2);
    }
    // The record has left the queue and belongs to the caller now, so the unique_ptr frees it.
    std::unique_ptr<zelcnc_hw_t> newest(cnc.dev_hwdata(0));
    QVERIFY(newest);
    QCOMPARE(newest->inputs[0], 2u);
    // Taken after dev_hwdata has returned. Being declared last, the lock is released first, before
    // the core object is destroyed.
    QMutexLocker lock(&MarkerMutex);
    QCOMPARE(unit->statusQueue.size(), 1);
    QCOMPARE(unit->statusQueue.first()->inputs[0], 1u);
}

// `unit` counts from 1, so 2 means multidev(1). The caller owns the item; the display stays with
// the test.
static KXmlItem *boundItem(int unit, int kind, int index, ShownDisplay *display)
{
    auto *item = new KXmlItem;
    item->MultidevNumber = unit;
    item->plcType = kind;
    item->Number = index;
    item->Display = display;
    return item;
}

// ADC 0 to 5, DAC 0 and 1 and PWM 0 to 3 come from the status record, higher ADC and PWM
// values from the unit's last 'h' packet; items of another unit or without a display are not
// served. The process value goes to the visible displays of identifier 40200 + unit index.
void TstZelCNCUnits::screenItemsShowTheUnitsValues()
{
    CRUDP_Master::MasterPort = 0;
    ZelCNC cnc;
    cnc.setNotConfigured(false);
    addDisabledUnits(cnc, 2);
    cnc.initMultidev();
    MarkerDevice *unit = cnc.multidev(1);
    // Each value tells its own position: 1000 is position 0 and 1021 position 21.
    for (int i = 0; i < MarkerDevice::Hw1ValueCount; ++i)
        unit->hw1Values[i] = quint16(1000 + i);

    ShownDisplay adc5, adc6, adc14, dac1, pwm3, pwm4, pwm9, other, proc, hidden, wrongUnit;
    hidden.visible = false;
    std::vector<std::unique_ptr<KXmlItem>> items;
    items.emplace_back(boundItem(2, KXmlItem::plc_multidev_adc_inputs, 5, &adc5));
    // From input 6 on, ADC values start at position 0 of the packet: input 6 shows 1000 and input
    // 14 shows 1008. PWM values from output 4 on start at position 16: output 4 shows 1016 and
    // output 9 shows 1021.
    items.emplace_back(boundItem(2, KXmlItem::plc_multidev_adc_inputs, 6, &adc6));
    items.emplace_back(boundItem(2, KXmlItem::plc_multidev_adc_inputs, 14, &adc14));
    items.emplace_back(boundItem(2, KXmlItem::plc_multidev_dac_outputs, 1, &dac1));
    items.emplace_back(boundItem(2, KXmlItem::plc_multidev_pwm_outputs, 3, &pwm3));
    items.emplace_back(boundItem(2, KXmlItem::plc_multidev_pwm_outputs, 4, &pwm4));
    items.emplace_back(boundItem(2, KXmlItem::plc_multidev_pwm_outputs, 9, &pwm9));
    items.emplace_back(boundItem(1, KXmlItem::plc_multidev_adc_inputs, 5, &wrongUnit));
    items.emplace_back(boundItem(2, KXmlItem::plc_adc_inputs, 5, &other));
    // An item without a display must be passed over before its pointer is used.
    items.emplace_back(boundItem(2, KXmlItem::plc_multidev_adc_inputs, 0, nullptr));
    items.emplace_back(boundItem(-1, KXmlItem::plc_none, 0, &proc));
    // The process value is found by this identifier and not by unit or kind: 40200 + index 1.
    items.back()->DisplayID = 40201;
    items.emplace_back(boundItem(-1, KXmlItem::plc_none, 0, &hidden));
    items.back()->DisplayID = 40201;
    for (const auto &item : items)
        cnc.hardwareItems << item.get();

    std::unique_ptr<zelcnc_hw_t> status(statusRecord(0));
    for (int i = 0; i < 8; ++i) {
        status->adc[i] = quint16(100 + i);
        status->pwm[i] = quint16(200 + i);
    }
    status->dac[1] = 301;
    status->plc_proc = 77;
    {
        QMutexLocker lock(&MarkerMutex);
        // release() hands the record over to the queue. The empty record behind it is the newest
        // and stays there, so the displays show the first one; had both been used, each list would
        // hold two values.
        unit->statusQueue << status.release() << statusRecord(0);
    }
    cnc.drainMultidevQueues();
    QCOMPARE(adc5.values, QList<double>{105});
    QCOMPARE(adc6.values, QList<double>{1000});
    QCOMPARE(adc14.values, QList<double>{1008});
    QCOMPARE(dac1.values, QList<double>{301});
    QCOMPARE(pwm3.values, QList<double>{203});
    QCOMPARE(pwm4.values, QList<double>{1016});
    QCOMPARE(pwm9.values, QList<double>{1021});
    QVERIFY(wrongUnit.values.isEmpty());
    QVERIFY(other.values.isEmpty());
    QCOMPARE(proc.values, QList<double>{77});
    QCOMPARE(proc.forced, QList<bool>{true});
    QVERIFY(hidden.values.isEmpty());
    // The list holds plain pointers to objects owned by `items`, which is destroyed before the
    // core object. Emptying it leaves no dangling pointers for the teardown.
    cnc.hardwareItems.clear();
}

void TstZelCNCUnits::dataHandlerOnlyLogs()
{
    ZelCNC cnc;
    // Created after the core object, so that lines logged by its constructor are not captured. The
    // exact comparison also shows that setMarkerConfig logs nothing.
    LogCapture log;
    cnc.markerDataHandler();
    cnc.setMarkerConfig();
    QCOMPARE(log.lines(), QStringList{"ZelCNC::markerDataHandler()"});
}

// The generated code follows below for the same reason as in the other test: the Q_OBJECT class is
// declared in this source file.
ZEL_TEST(TstZelCNCUnits)
#include "tst_zelcnc_units.moc"
