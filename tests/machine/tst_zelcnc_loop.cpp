// The core object's main loop, driven with its stored timer ids: the work of every tick in its
// order, the queued actions on a clock of the test, the display pollers, the external units'
// status queues, the link watchdog, the job file watch and the interpreter's errors.
#include <support/devicerig.h>
#include <support/packetrig.h>

#include <core/kglobal.h>
#include <machine/zelcnc.h>
#include <motion/markerdevice.h>
#include <motion/markermutex.h>
#include <motion/zelinterpreter.h>
#include <support/logcapture.h>
#include <support/messagecollector.h>
#include <support/zeltestregistry.h>

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTimerEvent>
#include <QtTest>

// The event goes straight into the core's timer handling through sendEvent, so the tick's work is
// finished when this returns and a test never waits for real time. The id decides which work is
// done; tests get it from coarseTimerId with the period in milliseconds.
static void tick(ZelCNC &cnc, int id)
{
    // The event may live on the stack because sendEvent delivers it at once and takes no
    // ownership, unlike postEvent.
    QTimerEvent event(id);
    QCoreApplication::sendEvent(&cnc, &event);
}

// The calls every tick but the 50 ms one makes before its own work, with one queued action
// "a" and two pollers.
static const QStringList DevicePolling{"checkExpandIO", "checkXHC", "zelpanelTest",
                                       "testPressedHWKeysItems", "applyAction a 1"};

// Returns a heap record for a unit's status queue. The memset sets every field a test does not
// name to 0, so a message code of 0 or a first previous input of 0 is a known value and not
// leftover memory.
static zelcnc_hw_t *statusRecord(int message, quint32 inputs, int procedure)
{
    auto *r = new zelcnc_hw_t;
    std::memset(r, 0, sizeof *r);
    r->msg_code = quint16(message);
    r->inputs[0] = inputs;
    r->plc_proc = quint16(procedure);
    return r;
}

// A core object in link mode 6 with its watchdog started.
struct WatchedCore {
    // The link mode is set before initTimers because that call decides whether the watchdog timer
    // is started. The whole of kglobal is put back right after it, so the mode does not leak into
    // other tests. The final clear drops what the set-up recorded, so a test counts its own calls
    // and messages from zero.
    WatchedCore()
    {
        const kglobal_t saved = kglobal;
        kglobal.linkMode = 6;
        cnc.initTimers();
        kglobal = saved;
        cnc.clear();
    }
    // 1666 is the watchdog's period. For a core set up in another link mode the same lookup gives
    // -1, which is why this helper belongs to WatchedCore.
    void watchdogTick() { tick(cnc, cnc.coarseTimerId(1666)); }
    RecordingCore cnc;
};

// Each test builds its own core and drives it by hand. What the tests share is process-wide:
// kglobal, which has to be restored after a change, and MarkerMutex, which guards the units'
// queues.
class TstZelCNCLoop : public QObject
{
    Q_OBJECT

private slots:
    void ownWorkAfterThePolling_data();
    void ownWorkAfterThePolling();
    void fiftyMsTickOnlyDrains();
    void actionsAreSpaced();
    void pollerTimesRunDown();
    void unitRecordsAreHandledOnce();
    void noWatchdogOutsideLinkMode6();
    void watchdogKeepAliveAndBoardSilence();
    void watchdogUnitSilence();
    void jobFileReload();
    void interpreterErrorsStopTheRun_data();
    void interpreterErrorsStopTheRun();
};

// Each row lists what has to follow the shared polling calls, in that order. The empty list at
// 1111 ms means that this tick records nothing more while automatic reload is off and no job runs.
void TstZelCNCLoop::ownWorkAfterThePolling_data()
{
    QTest::addColumn<int>("period");
    QTest::addColumn<QStringList>("own");
    QTest::newRow("128 ms") << 128 << QStringList{"displayItemHandler", "checkSoftPLC"};
    QTest::newRow("200 ms") << 200 << QStringList{"checkJoyJogEvents", "checkADCItems"};
    QTest::newRow("300 ms") << 300 << QStringList{"checkServoPidError"};
    QTest::newRow("622 ms") << 622 << QStringList{"exhaustControlHandler"};
    QTest::newRow("1111 ms") << 1111 << QStringList{};
}

// Runs one tick of the row's period with two pollers and two actions waiting. The recorded calls
// are compared as one list, so a changed order fails as well as a missing call: at 200 ms these
// are the five polling calls, then checkJoyJogEvents, then checkADCItems.
void TstZelCNCLoop::ownWorkAfterThePolling()
{
    QFETCH(int, period);
    QFETCH(QStringList, own);
    RecordingCore cnc;
    cnc.setNotConfigured(false);
    FakePoller first(2, 10), second(2, 11);
    cnc.displayPollers << &first << &second;
    // Two actions are queued to show that a tick takes one at most: "a" is applied and "b" is
    // still in the queue afterwards.
    cnc.queuedActions << action_item_t{"a", 1, nullptr, false}
                      << action_item_t{"b", 2, nullptr, false};
    // The counter is read first because its value after construction is not assumed; only the 200
    // ms tick may raise it, and by one.
    const quint32 ticks = cnc.tick200Count;
    cnc.clear();
    tick(cnc, cnc.coarseTimerId(period));
    QCOMPARE(cnc.calls(), DevicePolling + own);
    // Four pollers a tick: each of the two twice.
    QCOMPARE(first.checks, 2);
    QCOMPARE(second.checks, 2);
    QCOMPARE(cnc.queuedActions.size(), 1);
    // The 128 ms tick polls the link reader (core command 277).
    QCOMPARE(cnc.records().size(), period == 128 ? 1 : 0);
    if (period == 128)
        QCOMPARE(cnc.records().at(0).code, 277);
    QCOMPARE(cnc.tick200Count, ticks + (period == 200 ? 1 : 0));
}

// An ordinary tick comes first and uses up action "a" and polls. Then the 50 ms tick gets a fresh
// action and a zeroed poller, and has to leave both as they are.
void TstZelCNCLoop::fiftyMsTickOnlyDrains()
{
    RecordingCore cnc;
    FakePoller poller(2, 10);
    cnc.displayPollers << &poller;
    cnc.queuedActions << action_item_t{"a", 1, nullptr, false};
    // The 200 ms tick leaves the joystick alone while the board is not configured.
    cnc.setNotConfigured(true);
    cnc.clear();
    tick(cnc, cnc.coarseTimerId(200));
    QVERIFY(!cnc.calls().contains("checkJoyJogEvents"));
    cnc.clear();
    // Without this second action the queue would be empty after the 200 ms tick, and a size of 1
    // below could not show that the 50 ms tick leaves queued actions alone.
    cnc.queuedActions << action_item_t{"b", 2, nullptr, false};
    poller.checks = 0;
    tick(cnc, cnc.coarseTimerId(50));
    QVERIFY(cnc.calls().isEmpty());
    QCOMPARE(poller.checks, 0);
    QCOMPARE(cnc.queuedActions.size(), 1);
}

// With the clock at 1000 the first action runs at once. At 1032 the second is held back, and at
// 1033 it runs, so two actions are at least 33 ms apart however often ticks come.
void TstZelCNCLoop::actionsAreSpaced()
{
    RecordingCore cnc;
    qint64 now = 1000;
    // The lambda holds the local variable by reference, so adding to now moves the core's clock
    // without any waiting.
    cnc.actionClock = [&now] { return now; };
    cnc.queuedActions << action_item_t{"a", 1, nullptr, false}
                      << action_item_t{"b", 2, nullptr, false};
    cnc.clear();
    tick(cnc, cnc.coarseTimerId(300));
    QVERIFY(cnc.calls().contains("applyAction a 1"));
    now += 32;
    cnc.clear();
    tick(cnc, cnc.coarseTimerId(300));
    QVERIFY(!cnc.calls().join(' ').contains("applyAction"));
    now += 1;
    tick(cnc, cnc.coarseTimerId(300));
    QVERIFY(cnc.calls().contains("applyAction b 2"));
    QVERIFY(cnc.queuedActions.isEmpty());
}

// A tick takes a fixed 128 off a poller that has an update period, so after two ticks 500 has
// become 244, although the ticks are those of 622 and 1111 ms. A poller without a period keeps its
// remaining time.
void TstZelCNCLoop::pollerTimesRunDown()
{
    RecordingCore cnc;
    FakePoller timed(2, 10), untimed(2, 11);
    timed.autoUpdatePeriod = 500;
    timed.autoUpdateRemaining = 500;
    untimed.autoUpdateRemaining = 40;
    cnc.displayPollers << &timed << &untimed;
    // Whatever the tick's own period.
    tick(cnc, cnc.coarseTimerId(622));
    tick(cnc, cnc.coarseTimerId(1111));
    QCOMPARE(timed.autoUpdateRemaining, 500 - 2 * 128);
    QCOMPARE(untimed.autoUpdateRemaining, 40);
}

// Follows a unit's status queue over several ticks. A record's message acts once, when the record
// is first seen; its inputs and procedure are handled only when a newer record has replaced it as
// the current one.
void TstZelCNCLoop::unitRecordsAreHandledOnce()
{
    RecordingCore cnc;
    cnc.addItem("cnc-multidev-count", 1.0);
    // The items number the devices from 1 and multidev counts from 0, so this device becomes
    // multidev(0). The items have to be there before initMultidev is called.
    KXmlItem *item = cnc.addItem("cnc-multidev-device-1", QString());
    item->setAttribute("ip-address", "127.0.0.1");
    item->setAttribute("romfs", "head.rom");
    item->setAttribute("enabled", "no");
    cnc.initMultidev();
    MarkerDevice *unit = cnc.multidev(0);
    // One record with a message (110 stops the run).
    {
        // The queue is touched only under MarkerMutex. The inner block releases it before the
        // tick.
        QMutexLocker lock(&MarkerMutex);
        unit->statusQueue << statusRecord(110, 0x11, 0);
    }
    cnc.multidevAliveCount = 0;
    const int stops = cnc.stopRequests();
    cnc.clear();
    tick(cnc, cnc.coarseTimerId(300));
    QCOMPARE(cnc.stopRequests(), stops + 1);
    QCOMPARE(cnc.multidevAliveCount, 2);
    // The only record stays as the current status: not handled as an old one.
    QVERIFY(!cnc.calls().join(' ').contains("updateMarkerData"));
    // The same record is still in the queue, but neither another 300 ms tick nor a 128 ms tick may
    // request a second stop for it.
    tick(cnc, cnc.coarseTimerId(300));
    tick(cnc, cnc.coarseTimerId(128));
    QCOMPARE(cnc.stopRequests(), stops + 1);
    // Two more: the older is handled, the newer stays.
    {
        QMutexLocker lock(&MarkerMutex);
        unit->statusQueue << statusRecord(0, 0x22, 5) << statusRecord(0, 0x33, 6);
    }
    cnc.clear();
    tick(cnc, cnc.coarseTimerId(300));
    // The polling calls are left out, so the comparison below covers the unit's own calls and
    // their order.
    QStringList units;
    for (const QString &call : cnc.calls()) {
        if (call.contains("Marker") || call.contains("Multidev"))
            units << call;
    }
    // The queue held 0x11, 0x22 and 0x33, and the first two are handled. The mapped inputs get the
    // new value and then the previous one: 17 after 0, then 34 after 17. The procedures 0 and 5
    // come from the same two records.
    QCOMPARE(units, (QStringList{"updateMarkerData 1", "checkMultidevMappedInputs 0 17 0",
                                 "updateMultidevProc 0 0", "updateMarkerData 1",
                                 "checkMultidevMappedInputs 0 34 17", "updateMultidevProc 0 5"}));
    // This is the previous value the next comparison starts from, so it follows the last handled
    // record and not the waiting 0x33.
    QCOMPARE(unit->lastInputs, quint64(0x22));
    QMutexLocker lock(&MarkerMutex);
    QCOMPARE(unit->statusQueue.size(), 1);
    QCOMPARE(unit->statusQueue.first()->inputs[0], 0x33u);
}

// The alive count is set to 0 to look like a silent link. If one of the ticks did the watchdog's
// work, a keep-alive would appear in the mailbox.
void TstZelCNCLoop::noWatchdogOutsideLinkMode6()
{
    const kglobal_t saved = kglobal;
    kglobal.linkMode = 5;
    RecordingCore cnc;
    cnc.initTimers();
    kglobal = saved;
    QCOMPARE(cnc.coarseTimerId(1666), -1);
    cnc.linkAliveCount = 0;
    cnc.clear();
    for (int period : {50, 128, 200, 300, 622, 1111})
        tick(cnc, cnc.coarseTimerId(period));
    // A lookup for a timer that was not started gives -1, so an event with that id must not be
    // taken for a watchdog tick.
    tick(cnc, -1);
    QVERIFY(cnc.mailbox().isEmpty());
    QCOMPARE(cnc.linkAliveCount, 0);
}

// Follows the board through loss and return. Two silent ticks are allowed, the third raises error
// 20, a packet lets the next tick clear it, and only a run of position packets makes the board
// configured again.
void TstZelCNCLoop::watchdogKeepAliveAndBoardSilence()
{
    WatchedCore watched;
    RecordingCore &cnc = watched.cnc;
    cnc.setNotConfigured(false);
    LogCapture log;
    watched.watchdogTick();
    QCOMPARE(cnc.mailbox(), (QList<QVector<quint16>>{{222, 333, 444}}));
    watched.watchdogTick();
    QVERIFY(!cnc.sensorErrorRaised(20));
    // The third tick without a packet: the board is lost.
    watched.watchdogTick();
    QVERIFY(cnc.sensorErrorRaised(20));
    // Error n shows in variable 9300 + n, here 9320, and 9300 itself is set along with it.
    QCOMPARE(cnc.getFVariable(9320), 1.0);
    QCOMPARE(cnc.getFVariable(9300), 1.0);
    QVERIFY(cnc.notConfigured());
    QCOMPARE(cnc.recoveryCount, 30);
    QCOMPARE(log.count("(1)Not_Configured=true;"), 1);
    // A fourth silent tick sends its keep-alive, which makes four messages, but neither raises the
    // error nor writes the log line again.
    watched.watchdogTick();
    QCOMPARE(cnc.calls().count("setSenError 20"), 1);
    QCOMPARE(log.count("(1)Not_Configured=true;"), 1);
    QCOMPARE(cnc.mailbox().size(), 4);
    // One packet, and the next tick clears the error.
    hand(cnc, statusRecordFrame());
    watched.watchdogTick();
    QVERIFY(!cnc.sensorErrorRaised(20));
    QCOMPARE(cnc.getFVariable(9320), 0.0);
    QCOMPARE(cnc.getFVariable(9300), 0.0);
    // Clearing the error is not enough: the board stays unconfigured until recoveryCount, set to
    // 30 at the loss, has been worked off by position packets.
    QVERIFY(cnc.notConfigured());
    // Position packets bring the board back after 30.
    for (int i = 0; i < 30; ++i)
        hand(cnc, statusPacket(2, i + 1));
    QVERIFY(!cnc.notConfigured());
    QCOMPARE(cnc.getFVariable(7390), 1.0);
}

// The units have a count of their own. Starting from 1, the first tick uses it up and the second
// raises error 32, which shows in variable 9332.
void TstZelCNCLoop::watchdogUnitSilence()
{
    WatchedCore watched;
    RecordingCore &cnc = watched.cnc;
    cnc.multidev_config.multidev_enabled = true;
    cnc.multidev_config.unit_count = 1;
    cnc.multidevAliveCount = 1;
    // A high count for the board itself keeps error 20 out of this test, as the last check
    // confirms.
    cnc.linkAliveCount = 100;
    watched.watchdogTick();
    QVERIFY(!cnc.sensorErrorRaised(32));
    watched.watchdogTick();
    QVERIFY(cnc.sensorErrorRaised(32));
    QCOMPARE(cnc.getFVariable(9332), 1.0);
    watched.watchdogTick();
    QCOMPARE(cnc.calls().count("setSenError 32"), 1);
    // Data again.
    cnc.multidevAliveCount = 2;
    watched.watchdogTick();
    QVERIFY(!cnc.sensorErrorRaised(32));
    // Switched off, a raised error clears.
    cnc.setSenError(32);
    cnc.multidev_config.multidev_enabled = false;
    watched.watchdogTick();
    QVERIFY(!cnc.sensorErrorRaised(32));
    QVERIFY(!cnc.sensorErrorRaised(20));
}

// A change is noticed by comparing the file's modification time with the one stored when the job
// was named. The steps go through reload switched off, a failing load, a good load, an unchanged
// file and a running job.
void TstZelCNCLoop::jobFileReload()
{
    QTemporaryDir dir;
    const QString file = dir.filePath("job.nc");
    {
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("G0X1\n");
    }
    MessageCollector messages;
    RecordingCore cnc;
    cnc.setFilenameOperate(file);
    // Naming the job takes the file's time: the file changes after that.
    {
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadWrite));
        // The time is moved 30 s ahead explicitly, so the change shows even where the file system
        // stores coarse times. The file has to be open for setFileTime.
        QVERIFY(f.setFileTime(QDateTime::currentDateTime().addSecs(30),
                              QFileDevice::FileModificationTime));
    }
    QVERIFY(cnc.jobFileTime() != QFileInfo(file).lastModified());
    const int tick1111 = cnc.coarseTimerId(1111);
    // Automatic reload off: nothing.
    cnc.clear();
    tick(cnc, tick1111);
    QVERIFY(!cnc.calls().contains("loadFileNow"));
    // A failed load is tried again on the next tick.
    cnc.gcodes_option.auto_reload = 1;
    // While loading fails the stored time is not brought up to date, so both ticks see the change
    // and try again, and the operator gets no message.
    cnc.loadSucceeds = false;
    tick(cnc, tick1111);
    tick(cnc, tick1111);
    QCOMPARE(cnc.calls().count("loadFileNow"), 2);
    QCOMPARE(cnc.calls().count("resetProgramState2"), 2);
    QVERIFY(messages.texts().isEmpty());
    cnc.loadSucceeds = true;
    cnc.clear();
    tick(cnc, tick1111);
    QCOMPARE(messages.texts(), QStringList{"Gcode file was changed and will be reloaded."});
    QCOMPARE(cnc.jobFileTime(), QFileInfo(file).lastModified());
    QCOMPARE(cnc.calls().count("resetProgramState2"), 1);
    // Unchanged since: nothing.
    tick(cnc, tick1111);
    QCOMPARE(cnc.calls().count("loadFileNow"), 1);
    // Not while a job runs.
    QFile::remove(file);
    {
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("G0X2\n");
    }
    QFile(file).setFileTime(QDateTime::currentDateTime().addSecs(60),
                            QFileDevice::FileModificationTime);
    // A running job only puts the reload off: the count stays at 1 now and goes to 2 on the first
    // tick after the status is back at 0.
    cnc.setWorkStatus(2);
    tick(cnc, tick1111);
    QCOMPARE(cnc.calls().count("loadFileNow"), 1);
    cnc.setWorkStatus(0);
    tick(cnc, tick1111);
    QCOMPARE(cnc.calls().count("loadFileNow"), 2);
}

// An empty message marks a code the tick passes over: no stop and no text.
void TstZelCNCLoop::interpreterErrorsStopTheRun_data()
{
    QTest::addColumn<int>("error");
    QTest::addColumn<QString>("message");
    QTest::newRow("empty program") << -3 << "Interpreter Error: Program is Empty ???";
    QTest::newRow("line not found")
        << -2 << "Interpreter Error: Current line isn't found in NC program";
    QTest::newRow("other code") << -1 << QString();
}

// The result is written straight into the interpreter without running a program. The 1111 ms tick
// looks at it only while a job runs; codes -3 and -2 then stop the run with reason 22 and one
// message of level 1.
void TstZelCNCLoop::interpreterErrorsStopTheRun()
{
    QFETCH(int, error);
    QFETCH(QString, message);
    MessageCollector messages;
    RecordingCore cnc;
    cnc.moveCreationClockBack(1000);
    cnc.interpreter()->iResult = error;
    // Idle: not looked at.
    tick(cnc, cnc.coarseTimerId(1111));
    const int stops = cnc.stopRequests();
    QCOMPARE(stops, 0);
    cnc.setWorkStatus(2);
    tick(cnc, cnc.coarseTimerId(1111));
    if (message.isEmpty()) {
        QCOMPARE(cnc.stopRequests(), 0);
        QVERIFY(messages.texts().isEmpty());
    } else {
        QCOMPARE(cnc.stopRequests(), 1);
        QCOMPARE(cnc.lastStopReason(), 22);
        QCOMPARE(messages.texts(), QStringList{message});
        QCOMPARE(messages.messages().first().level, 1);
    }
    cnc.interpreter()->iResult = 0;
}

ZEL_TEST(TstZelCNCLoop)
#include "tst_zelcnc_loop.moc"
