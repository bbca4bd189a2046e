// The oxy-fuel preheat and its break, the soft start of the cutting oxygen, the waterjet
// slow-mode ramp, the exhaust sections and the tangential knife's axis configuration, on the
// recording core.
#include <support/devicerig.h>
#include "unitsrig.h"

#include <core/kxmlitem.h>
#include <motion/markerdevice.h>
#include <motion/markermutex.h>
#include <support/logcapture.h>
#include <support/zeltestregistry.h>

#include <QtTest>

using Mailbox = QList<QVector<quint16>>;

namespace
{

// The recording core that counts the PLC PID task sends.
class ProcessCore : public RecordingCore
{
public:
    ~ProcessCore() override { stopCoreThreads(*this); }
    void sendPLCPidTasks(bool force) override
    {
        ++pidTaskSends;
        RecordingCore::sendPLCPidTasks(force);
    }
    // The handler itself (the rig's own only records the call).
    void exhaust() { ZelCNC::exhaustControlHandler(); }
    int pidTaskSends = 0;
};

// Queues a status record with message code `code` on the unit, as its link does.
void unitStatus(MarkerDevice *unit, int code)
{
    auto *record = new zelcnc_hw_t{};
    record->msg_code = quint16(code);
    QMutexLocker lock(&MarkerMutex);
    unit->statusQueue << record;
}

exhaustcontrol_item_t *section(int axis, double min, double max, int output, int inversion)
{
    auto *s = new exhaustcontrol_item_t;
    s->section_axis = axis;
    s->section_min = min;
    s->section_max = max;
    s->section_output = output;
    s->section_inversion = inversion;
    return s;
}

// G-variable 9375 after each of `ticks` ramp steps, the timer's slot called as its timeout would.
QList<double> rampTicks(ProcessCore &cnc, int ticks)
{
    QList<double> ramp;
    for (int tick = 0; tick < ticks; ++tick) {
        cnc.checkWaterJetSlowMode();
        ramp << cnc.getFVariable(9375);
    }
    return ramp;
}

} // namespace

class TstZelCNCOxyWater : public QObject
{
    Q_OBJECT

private slots:
    void preheatFromTheController();
    void preheatFromTheSwitchedOnUnit();
    void breakHeating();
    void softOxygenTime();
    void softOxygenWithoutItems();
    void waterJetRampDown();
    void waterJetSameStateOnlyRestarts();
    void waterJetOffWithoutFeed();
    void exhaustSections();
    void exhaustDisabledOrEmpty();
    void knifeConfig();
    void knifeConfigWithoutDivisor();
};

void TstZelCNCOxyWater::preheatFromTheController()
{
    ProcessCore cnc;
    LogCapture log;
    QVERIFY(!cnc.isProcPreheat());
    zelcnc_hw_t status{};
    status.msg_code = 51;
    cnc.keepBoardStatus(status);
    QVERIFY(cnc.isProcPreheat());
    QCOMPARE(log.count("ZelCNC>>Preheat"), 1);
}

void TstZelCNCOxyWater::preheatFromTheSwitchedOnUnit()
{
    ProcessCore cnc;
    addStoppedUnits(cnc, 2);
    LogCapture log;
    // The controller's own status says nothing once units exist.
    zelcnc_hw_t status{};
    status.msg_code = 51;
    cnc.keepBoardStatus(status);
    unitStatus(cnc.multidev(0), 51);
    unitStatus(cnc.multidev(1), 0);
    QVERIFY(!cnc.isProcPreheat()); // neither unit is switched on
    cnc.setVariable(7102, 1);
    QVERIFY(!cnc.isProcPreheat()); // the second is, its last status is 0
    cnc.setVariable(7101, 1);
    QVERIFY(cnc.isProcPreheat());
    QCOMPARE(log.count("Marker>>Dev>>Preheat"), 1);
    QCOMPARE(log.count("ZelCNC>>Preheat"), 0);
    // The newest record counts: the second unit now preheats, the first no longer does.
    unitStatus(cnc.multidev(0), 0);
    unitStatus(cnc.multidev(1), 51);
    cnc.setVariable(7101, 0);
    QVERIFY(cnc.isProcPreheat());
}

void TstZelCNCOxyWater::breakHeating()
{
    ProcessCore cnc;
    addStoppedUnits(cnc, 2);
    cnc.addItem("cnc-gas-cutting-cfg", 0.0)->setAttribute("var-break-heating", "7");
    cnc.tabgascutting_init();
    for (int i = 0; i < 2; ++i)
        queuedUnitCommands(*cnc.multidev(i));
    cnc.setVariable(7102, 1);
    cnc.clear();
    cnc.breakHeating();
    QCOMPARE(cnc.mailbox(), (Mailbox{{519, 0, 0}}));
    QCOMPARE(queuedUnitCommands(*cnc.multidev(0)), QList<QByteArray>());
    // 'v', main board 2, length 7 + 2 x 3, first 212, mask 7, then 519 (0x0207), 0, 0.
    const QByteArray write = QByteArray::fromHex("76020dd407000000"
                                                 "070200000000");
    QCOMPARE(queuedUnitCommands(*cnc.multidev(1)), QList<QByteArray>{write});
}

void TstZelCNCOxyWater::softOxygenTime()
{
    ProcessCore cnc;
    cnc.addItem("cnc-autogas-cfg", 0.0)->setAttribute("var-address", "3");
    // An earlier task of the channel without the cutting oxygen comment is passed over.
    cnc.addItem("autogas-pid-task-1-3-2", 0.0)->setAttribute("comment", "Preheat-O2");
    KXmlItem *item = cnc.addItem("autogas-pid-task-1-3-4", 0.0);
    item->setAttribute("comment", "Cutting-Cut02 oxygen");
    item->setAttribute("time", "3");
    KXmlItem *later = cnc.addItem("autogas-pid-task-2-3-0", 0.0);
    later->setAttribute("comment", "Cutting-CutO2");
    later->setAttribute("time", "3");
    autogas_pid_task_t other;
    other.id = 2;
    other.riseTime = 7;
    autogas_pid_task_t task;
    task.id = 4;
    task.riseTime = 9;
    cnc.pid_channels[1].tasks = {other, task};
    cnc.updateOxySoftCuttingTime(1.2);
    QCOMPARE(item->attribute("time"), QStringLiteral("1"));
    // round(1.2 x 417) = round(500.4).
    QCOMPARE(cnc.pid_channels[1].tasks.at(1).riseTime, 500);
    QCOMPARE(cnc.pid_channels[1].tasks.at(0).riseTime, 7);
    QCOMPARE(cnc.pidTaskSends, 1);
    // Only the first match is served.
    QCOMPARE(later->attribute("time"), QStringLiteral("3"));
}

void TstZelCNCOxyWater::softOxygenWithoutItems()
{
    ProcessCore cnc;
    KXmlItem *item = cnc.addItem("autogas-pid-task-0-0-0", 0.0);
    item->setAttribute("comment", "Cutting-CutO2");
    item->setAttribute("time", "3");
    autogas_pid_task_t task;
    task.riseTime = 9;
    cnc.pid_channels[0].tasks = {task};
    cnc.updateOxySoftCuttingTime(2.0);
    QCOMPARE(item->attribute("time"), QStringLiteral("3"));
    QCOMPARE(cnc.pid_channels[0].tasks.at(0).riseTime, 9);
    QCOMPARE(cnc.pidTaskSends, 0);
    // A matching item without a task in its channel: the item alone changes, nothing is sent.
    cnc.addItem("cnc-autogas-cfg", 0.0)->setAttribute("var-address", "0");
    cnc.pid_channels[0].tasks.clear();
    cnc.updateOxySoftCuttingTime(2.0);
    QCOMPARE(item->attribute("time"), QStringLiteral("2"));
    QCOMPARE(cnc.pidTaskSends, 0);
}

void TstZelCNCOxyWater::waterJetRampDown()
{
    ProcessCore cnc;
    QCOMPARE(cnc.waterJetTimer().interval(), 100);
    cnc.setVariable(7072, 100);
    cnc.setVariable(9374, 40);
    cnc.setVariable(9380, 100);
    cnc.setVariable(5110, 1000);
    cnc.setVariable(9371, 2);
    cnc.setGVariable(9379, 1);
    QCOMPARE(cnc.getFVariable(9379), 1.0);
    // n = round(max(1, 60 x 2 / 1000) / 0.1) = 10, step (100 - 40) / 10.
    QCOMPARE(cnc.getFVariable(9370), 6.0);
    QCOMPARE(cnc.getFVariable(9372), 100.0);
    QVERIFY(cnc.waterJetTimer().isActive());
    QCOMPARE(cnc.waterJetTimer().interval(), 100);
    QCOMPARE(rampTicks(cnc, 10), (QList<double>{94, 88, 82, 76, 70, 64, 58, 52, 46, 40}));
    QVERIFY(cnc.waterJetTimer().isActive());
    cnc.checkWaterJetSlowMode();
    QCOMPARE(cnc.getFVariable(9375), 40.0);
    QVERIFY(!cnc.waterJetTimer().isActive());
}

void TstZelCNCOxyWater::waterJetSameStateOnlyRestarts()
{
    ProcessCore cnc;
    cnc.setVariable(9379, 1);
    cnc.setVariable(9370, 3);
    cnc.setVariable(9372, 0);
    cnc.setVariable(9375, 55);
    cnc.setGVariable(9379, 1);
    QVERIFY(cnc.waterJetTimer().isActive());
    QCOMPARE(cnc.getFVariable(9370), 3.0);
    QCOMPARE(cnc.getFVariable(9372), 0.0);
    QCOMPARE(cnc.getFVariable(9375), 55.0);
    QCOMPARE(cnc.waterJetSlowMode(1.2), 0.0);
}

void TstZelCNCOxyWater::waterJetOffWithoutFeed()
{
    ProcessCore cnc;
    cnc.setVariable(9379, 1);
    cnc.setVariable(7072, 100);
    cnc.setVariable(9380, 97);
    cnc.setVariable(5110, 0);
    cnc.setVariable(9370, 6);
    QCOMPARE(cnc.waterJetSlowMode(0), 97.0);
    QCOMPARE(cnc.getFVariable(9370), 1.0);
    QCOMPARE(cnc.getFVariable(9372), 100.0);
    QCOMPARE(rampTicks(cnc, 4), (QList<double>{98, 99, 100, 100}));
    QVERIFY(!cnc.waterJetTimer().isActive());
}

void TstZelCNCOxyWater::exhaustSections()
{
    ProcessCore cnc;
    cnc.exhaust_enabled = true;
    cnc.exhaust_sections << section(0, 0, 500, 3, 0) << section(0, 0, 500, 35, 1);
    cnc.setVariable(5021, 100);
    cnc.exhaust();
    QCOMPARE(cnc.mailbox(), (Mailbox{{42, 0x8, 0}, {43, 0, 0}}));
    cnc.clear();
    cnc.setVariable(5021, 600);
    cnc.exhaust();
    QCOMPARE(cnc.mailbox(), (Mailbox{{40, 35, 0}, {42, 0, 0}, {43, 0x8, 0}}));
    cnc.clear();
    cnc.exhaust();
    QCOMPARE(cnc.mailbox(), Mailbox());
    // Back into the range: the inverted section's output 35 goes off, once.
    cnc.setVariable(5021, 250);
    cnc.exhaust();
    QCOMPARE(cnc.mailbox(), (Mailbox{{41, 35, 0}, {42, 0x8, 0}, {43, 0, 0}}));
    // The range's ends lie outside it; a section on axis 1 reads G5022.
    cnc.clear();
    cnc.exhaust_sections << section(1, -10, 10, 31, 0);
    cnc.setVariable(5021, 500);
    cnc.setVariable(5022, 0);
    cnc.exhaust();
    QCOMPARE(cnc.mailbox(), (Mailbox{{40, 35, 0}, {42, 0, 0x8000}, {43, 0x8, 0}}));
}

void TstZelCNCOxyWater::exhaustDisabledOrEmpty()
{
    ProcessCore cnc;
    cnc.setVariable(5021, 100);
    cnc.exhaust_enabled = true;
    cnc.exhaust();
    cnc.exhaust_enabled = false;
    cnc.exhaust_sections << section(0, 0, 500, 3, 0) << section(0, 0, 500, 35, 1);
    cnc.exhaust();
    QCOMPARE(cnc.mailbox(), Mailbox());
}

void TstZelCNCOxyWater::knifeConfig()
{
    ProcessCore cnc;
    cnc.knife_ratio_mul = 3;
    cnc.knife_ratio_div = 2;
    cnc.knife_rotation_speed = 10;
    cnc.knife_initial_angle = 90;
    cnc.interpolation_period = 0.001;
    cnc.clear();
    cnc.sendTangentKnifeConfig();
    const QList<VariableWrite> writes = cnc.writes();
    QCOMPARE(writes.size(), 1);
    QCOMPARE(writes.at(0).slave, 2);
    QCOMPARE(writes.at(0).first, 136);
    QCOMPARE(writes.at(0).mask, 0xFFu);
    // round(3 x 10 / 2 x 2^22 x 0.001) = 62915; 2^30 x 90 / 360 = 268435456 = 0x10000000.
    QCOMPARE(writes.at(0).values, (QVector<quint16>{62915, 0, 0, 0x1000, 3, 0, 2, 0}));
}

void TstZelCNCOxyWater::knifeConfigWithoutDivisor()
{
    ProcessCore cnc;
    LogCapture log;
    cnc.knife_ratio_mul = 3;
    cnc.knife_ratio_div = 0;
    cnc.knife_rotation_speed = 10;
    cnc.clear();
    cnc.sendTangentKnifeConfig();
    QCOMPARE(cnc.writes().size(), 0);
    QVERIFY(log.contains("cnc-tangent-knife-ratio-div"));
}

ZEL_TEST(TstZelCNCOxyWater)
#include "tst_zelcnc_oxywater.moc"
