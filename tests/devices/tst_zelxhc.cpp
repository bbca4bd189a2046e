// The pendant thread against a scripted USB bus: the scan messages, the open path, the service
// loop with its reads and display writes, a lost pendant, the error counting, and a stop from
// every state. One run against the machine's own libusb.
#include "fakeusbbackend.h"

#include <devices/pendant/zelxhc.h>
#include <machine/zelxhcbase.h>
#include <support/zeltestregistry.h>

#include <QtTest>
#include <memory>

// A typical test scripts the bus, starts the thread and compares two records: the call strings
// kept by the fake and the text the thread leaves in the global xhc. The thread runs alongside the
// test, so a test first polls with a QTRY macro, or waits for the thread to end, and compares
// after that. checkError() calls the error counter directly without a running thread, and
// realLibUsbScansAndStops() has no fake. The globals outlive a single test, so init() and
// cleanup() reset them.
class TstZelXHC : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void checkError_data();
    void checkError();
    void noDeviceIsReportedPerScan();
    void otherDevicesAreListed();
    void openPathMessagesInOrder();
    void failedOpenWaitsBeforeTheNextScan();
    void failedClaimClosesAndEnds();
    void failedInitEnds();
    void reportsQueueEventsAndDisplaysFollow();
    void lostPendantClosesAfterItsReadEnded();
    void stopFromEveryState_data();
    void stopFromEveryState();
    void realLibUsbScansAndStops();
};

using Ids = UsbBackend::DeviceIds;

static void resetPendantRecord()
{
    QMutexLocker lock(&XHCMutex);
    // The list holds plain pointers, so the events are deleted before clear() drops them; clear()
    // alone would leak them.
    qDeleteAll(xhc_data);
    xhc_data.clear();
    xhc.messages.clear();
    xhc.device_list.clear();
    xhc.key_code.store(0);
    xhc.axis_code.store(0);
    xhc.wheel_count.store(0);
    xhc.product_id.store(0);
    xhc.test_mode.store(false);
    xhc.refresh_count.store(0);
    for (int i = 0; i < 4; ++i) {
        XHCLines[i].clear();
        XHCLinesPrev[i].clear();
    }
}

// The copy is made while the mutex is held, so the caller compares a fixed snapshot even while the
// pendant thread adds messages.
static QStringList pendantMessages()
{
    QMutexLocker lock(&XHCMutex);
    return xhc.messages;
}

static QStringList deviceLines()
{
    QMutexLocker lock(&XHCMutex);
    return xhc.device_list;
}

// Copies the events themselves and not their pointers, so the result stays usable after the lock
// is released and the queued events are deleted.
static QList<xhc_data_t> queuedEvents()
{
    QMutexLocker lock(&XHCMutex);
    QList<xhc_data_t> out;
    for (const xhc_data_t *e : xhc_data)
        out << *e;
    return out;
}

// The thread on a fake bus; the fake stays owned by the thread.
struct PendantThreadRig {
    PendantThreadRig()
    {
        auto owned = std::make_unique<FakeUsbBackend>();
        // Taken before the move, which leaves owned empty. The pointer is valid only as long as
        // thread lives.
        usb = owned.get();
        thread = std::make_unique<ZelXHC>(nullptr, std::move(owned));
    }
    // A failed QCOMPARE or QVERIFY returns from the test function at once. Stopping here ends the
    // thread on that path too, before its object and the fake are destroyed.
    ~PendantThreadRig() { thread->stop(); }
    // Counts whole entries, not parts of them: "sleep 100" does not match a recorded "sleep 2100".
    int count(const QString &call) const { return usb->calls().count(call); }
    FakeUsbBackend *usb = nullptr;
    std::unique_ptr<ZelXHC> thread;
};

static const Ids Pendant70{0x10CE, 0xEB70};
static const Ids Keyboard{0x046D, 0xC52B};
static const Ids Mouse{0x1A2C, 0x0E24};

// Qt Test runs init() before and cleanup() after each test function and each data row. A rig is
// local to its test function, so its thread has stopped by the time cleanup() runs.
void TstZelXHC::init() { resetPendantRecord(); }
void TstZelXHC::cleanup() { resetPendantRecord(); }

void TstZelXHC::checkError_data()
{
    QTest::addColumn<QVector<int>>("codes");
    QTest::addColumn<bool>("lost");
    QTest::addColumn<int>("count");
    // Two errors bring the count to 2, then the non-negative 8 sets it back to 0.
    QTest::newRow("success clears the count") << QVector<int>{-1, -1, 8} << false << 0;
    // This code and the next two end the connection on first sight and leave the count at 0.
    QTest::newRow("no device at once") << QVector<int>{-4} << true << 0;
    QTest::newRow("access at once") << QVector<int>{-3} << true << 0;
    QTest::newRow("time-out at once") << QVector<int>{-7} << true << 0;
    // The boundary: 128 counted errors are still tolerated, and one more in the next row loses the
    // pendant.
    QTest::newRow("128 counted errors keep it") << QVector<int>(128, -1) << false << 128;
    QTest::newRow("the 129th ends it") << QVector<int>(129, -1) << true << 129;
    // One counter serves several codes: 64 of -9, 64 of -99 and a single -12 make 129, which is
    // past the limit.
    QTest::newRow("mixed counted codes add up")
        << (QVector<int>(64, -9) + QVector<int>(64, -99) + QVector<int>{-12}) << true << 129;
    // 200 is well above the limit of 128, so the row would report a lost pendant if this code were
    // counted.
    QTest::newRow("an unknown code is only logged") << QVector<int>(200, -50) << false << 0;
}

void TstZelXHC::checkError()
{
    QFETCH(QVector<int>, codes);
    QFETCH(bool, lost);
    QFETCH(int, count);
    // The thread is never started, so check_error() runs on the test's own thread and the two
    // results can be read without polling.
    ZelXHC pendant(nullptr, std::make_unique<FakeUsbBackend>());
    for (int rc : codes)
        pendant.check_error(rc);
    QCOMPARE(pendant.connection_lost.load(), lost);
    QCOMPARE(pendant.error_count.load(), count);
}

void TstZelXHC::noDeviceIsReportedPerScan()
{
    PendantThreadRig rig;
    rig.thread->start();
    QTRY_VERIFY(rig.count("list") >= 3);
    const QString text = QStringLiteral("libUSB:Error:No USB device connected");
    QTRY_VERIFY(pendantMessages().count(text) >= 3);
    // Both numbers come from one snapshot. Reading the messages twice would let the thread add a
    // line in between and upset the comparison, which says that no other message was logged.
    const QStringList seen = pendantMessages();
    QCOMPARE(seen.count(text), seen.size());
    // 2000 ms and 100 ms between two scans.
    const QStringList calls = rig.usb->calls();
    const int first = calls.indexOf("list");
    QCOMPARE(calls.mid(first, 3), (QStringList{"list", "sleep 2100", "list"}));
    QVERIFY(deviceLines().isEmpty());
    QCOMPARE(rig.count("open 10CE:EB70"), 0);
}

void TstZelXHC::otherDevicesAreListed()
{
    PendantThreadRig rig;
    // The fields of the fake are assigned directly only before start(); once the thread runs, the
    // tests go through setters such as setScans().
    rig.usb->scans = {{Keyboard, Mouse}};
    rig.thread->start();
    QTRY_COMPARE(deviceLines(), (QStringList{"libUSB device count: 2", "046D:C52B", "1A2C:0E24"}));
    QTRY_VERIFY(rig.count("list") >= 3);
    const QStringList calls = rig.usb->calls();
    const int first = calls.indexOf("list");
    // A bus with devices but no pendant is scanned again after 100 ms; the further 2000 ms seen in
    // noDeviceIsReportedPerScan() belong to the empty bus.
    QCOMPARE(calls.mid(first, 3), (QStringList{"list", "sleep 100", "list"}));
    QVERIFY(pendantMessages().isEmpty());
    QCOMPARE(xhc.product_id.load(), 0);
}

void TstZelXHC::openPathMessagesInOrder()
{
    PendantThreadRig rig;
    // The last pendant listed wins.
    rig.usb->scans = {{Keyboard, Ids{0x10CE, 0xEB91}, Pendant70}};
    // Makes the fake report an active driver, which puts the "detach" call between open and claim.
    rig.usb->driverActive = 1;
    rig.thread->start();
    // The ready message closes the open path, so the messages and the first six calls are compared
    // below without more polling.
    QTRY_VERIFY(pendantMessages().contains("libUSB: XHC-HB04 device is ready"));
    QCOMPARE(pendantMessages(),
             (QStringList{"libUSB: Device 10CE:EB70 opened", "Found XHC-HB04 device",
                          "libUSB: Driver is active, try to detach", "libUSB: setup transfer",
                          "libUSB: XHC-HB04 device is ready"}));
    QCOMPARE(xhc.product_id.load(), 0xEB70);
    const QStringList calls = rig.usb->calls();
    QCOMPARE(calls.mid(0, 6), (QStringList{"init", "list", "open 10CE:EB70", "detach", "claim",
                                           "submit 81 32"}));
    QCOMPARE(deviceLines(), (QStringList{"libUSB device count: 3", "046D:C52B", "10CE:EB91",
                                         "10CE:EB70"}));
}

void TstZelXHC::failedOpenWaitsBeforeTheNextScan()
{
    PendantThreadRig rig;
    rig.usb->scans = {{Pendant70}};
    rig.usb->openOk = false;
    rig.thread->start();
    // The second open comes after another scan, so the wait and the "list" that follow the first
    // open are recorded by then.
    QTRY_VERIFY(rig.count("open 10CE:EB70") >= 2);
    const QStringList calls = rig.usb->calls();
    const int open = calls.indexOf("open 10CE:EB70");
    QCOMPARE(calls.mid(open, 3), (QStringList{"open 10CE:EB70", "sleep 2900", "list"}));
    QVERIFY(pendantMessages().count("libUSB: Error open the 10CE:EBxx device") >= 2);
    QCOMPARE(rig.count("claim"), 0);
}

void TstZelXHC::failedClaimClosesAndEnds()
{
    PendantThreadRig rig;
    rig.usb->scans = {{Pendant70}};
    rig.usb->claimRc = -6;
    rig.thread->start();
    // Nobody calls stop() here: the thread has to end by itself after the failed claim, within ten
    // seconds.
    QVERIFY(rig.thread->wait(10000));
    QCOMPARE(pendantMessages(), (QStringList{"libUSB: Device 10CE:EB70 opened",
                                             "Found XHC-HB04 device",
                                             "libUSB: Error:claim_interface"}));
    const QStringList calls = rig.usb->calls();
    // The device is closed but no "release" appears, since the interface was never claimed.
    QCOMPARE(calls.mid(calls.indexOf("claim")), (QStringList{"claim", "close", "exit"}));
}

void TstZelXHC::failedInitEnds()
{
    PendantThreadRig rig;
    rig.usb->initRc = -99;
    rig.thread->start();
    QVERIFY(rig.thread->wait(10000));
    QCOMPARE(pendantMessages(), QStringList{"libUSB: Error: init"});
    // After a failed init there is no scan and also no "exit", as there is nothing to shut down.
    QCOMPARE(rig.usb->calls(), QStringList{"init"});
}

void TstZelXHC::reportsQueueEventsAndDisplaysFollow()
{
    PendantThreadRig rig;
    rig.usb->scans = {{Pendant70}};
    rig.thread->start();
    QTRY_VERIFY(pendantMessages().contains("libUSB: XHC-HB04 device is ready"));
    // Key 4 on axis Y with the wheel at +3.
    rig.usb->feed(QByteArray::fromHex("0004001203") + QByteArray(27, '\0'));
    QTRY_COMPARE(queuedEvents().size(), 1);
    const xhc_data_t event = queuedEvents().first();
    QCOMPARE(event.key, 4);
    QCOMPARE(event.axis, 0x12);
    QCOMPARE(event.wheel, 3);
    // The expected value is the float widened to double. A plain 0.001 differs from it by more
    // than the fuzzy comparison of doubles allows.
    QCOMPARE(xhc.step_size.load(), double(0.001f));
    // A short report is skipped and the read set up again.
    const int submits = rig.count("submit 81 32");
    rig.usb->feed(QByteArray::fromHex("000500"));
    QTRY_VERIFY(rig.count("submit 81 32") > submits);
    // The short report carries 05 in the key's place, so a value of 4 shows that it was not
    // decoded.
    QCOMPARE(int(xhc.key_code.load()), 4);
    // Every display write: SET_REPORT of feature report 6, 8 bytes starting 0x06, 9 per image.
    QTRY_VERIFY(rig.usb->controls().size() >= 18);
    const QList<FakeUsbBackend::Control> controls = rig.usb->controls();
    for (const FakeUsbBackend::Control &c : controls) {
        QCOMPARE(c.requestType, 0x21);
        QCOMPARE(c.request, 0x09);
        // The high byte 03 is the feature report type and the low byte 06 the report id, which the
        // first data byte repeats.
        QCOMPARE(c.value, 0x0306);
        QCOMPARE(c.index, 0);
        QCOMPARE(c.data.size(), 8);
        QCOMPARE(int(quint8(c.data.at(0))), 0x06);
    }
    QCOMPARE(controls.at(0).data.toHex(), QByteArray("06fefd0c00000000"));
    QCOMPARE(rig.count("second read"), 0);
}

void TstZelXHC::lostPendantClosesAfterItsReadEnded()
{
    PendantThreadRig rig;
    rig.usb->scans = {{Pendant70}};
    rig.thread->start();
    QTRY_VERIFY(pendantMessages().contains("libUSB: XHC-HB04 device is ready"));
    // A jog key held when the pendant goes.
    rig.usb->feed(QByteArray::fromHex("0007001100") + QByteArray(27, '\0'));
    QTRY_COMPARE(queuedEvents().size(), 1);
    // The bus is emptied before the writes start to fail. In the other order the next scan could
    // still find the pendant and open it again.
    rig.usb->setScans({{}});
    rig.usb->setControlRc(-4);
    QTRY_VERIFY(rig.count("close") == 1);
    // The slice compared below ends with the scan after the close, so the test waits until that
    // scan is recorded.
    QTRY_VERIFY(rig.usb->calls().lastIndexOf("list") > rig.usb->calls().indexOf("close"));
    const QStringList calls = rig.usb->calls();
    const int cancel = calls.indexOf("cancel");
    QVERIFY(cancel > 0);
    // The cancelled read has to report its completion before the interface is released and the
    // handle closed, because libusb still uses the transfer until then. Status 3 is libusb's code
    // for a cancelled transfer.
    QCOMPARE(calls.mid(cancel, 6), (QStringList{"cancel", "completion 3", "release", "close",
                                                 "sleep 5000", "list"}));
    QCOMPARE(rig.count("close while reading"), 0);
    // The held key is released for the GUI thread.
    const QList<xhc_data_t> events = queuedEvents();
    // The press of key 7 is followed by an added event with key 0; without it the receiver would
    // go on treating the key as held.
    QCOMPARE(events.size(), 2);
    QCOMPARE(events.last().key, 0);
    QCOMPARE(int(xhc.key_code.load()), 0);
}

void TstZelXHC::stopFromEveryState_data()
{
    QTest::addColumn<QString>("state");
    QTest::newRow("not started") << "not started";
    QTest::newRow("right after start") << "started";
    QTest::newRow("scanning an empty bus") << "empty";
    QTest::newRow("scanning other devices") << "others";
    QTest::newRow("waiting after a failed open") << "open failed";
    QTest::newRow("connected") << "connected";
    QTest::newRow("waiting after a lost pendant") << "lost";
}

// Sets up the named state, waits for a recorded call that shows the thread has reached it, and
// then stops. The "started" row waits for nothing, so its stop can arrive before the thread has
// made any call.
void TstZelXHC::stopFromEveryState()
{
    QFETCH(QString, state);
    PendantThreadRig rig;
    if (state == "others")
        rig.usb->scans = {{Keyboard, Mouse}};
    else if (state == "open failed") {
        rig.usb->scans = {{Pendant70}};
        rig.usb->openOk = false;
    } else if (state == "connected" || state == "lost")
        rig.usb->scans = {{Pendant70}};
    if (state != "not started")
        rig.thread->start();
    if (state == "empty")
        QTRY_VERIFY(rig.count("sleep 2100") >= 1);
    else if (state == "others")
        QTRY_VERIFY(rig.count("sleep 100") >= 1);
    else if (state == "open failed")
        QTRY_VERIFY(rig.count("open 10CE:EB70") >= 1);
    else if (state == "connected")
        QTRY_VERIFY(rig.count("submit 81 32") >= 1);
    else if (state == "lost") {
        QTRY_VERIFY(rig.count("submit 81 32") >= 1);
        // One of the codes that lose the pendant at once, so the next display write ends the
        // connection.
        rig.usb->setControlRc(-7);
        QTRY_VERIFY(rig.count("close") >= 1);
    }
    rig.thread->stop();
    // QThread reports isFinished() as false for a thread that never ran, so that row relies on
    // isRunning() alone.
    QVERIFY(rig.thread->isFinished() || state == "not started");
    QVERIFY(!rig.thread->isRunning());
    // "started" is left out because the thread may be stopped before it has opened the library,
    // and then there is no "exit" to find.
    if (state != "not started" && state != "started")
        QCOMPARE(rig.usb->calls().last(), QString("exit"));
    QCOMPARE(rig.count("close while reading"), 0);
}

void TstZelXHC::realLibUsbScansAndStops()
{
    // Without a backend argument the thread works on the machine's own libusb.
    ZelXHC pendant;
    pendant.start();
    // Whatever this machine has: no USB access, no device, or a list of its devices.
    QTRY_VERIFY_WITH_TIMEOUT(!pendantMessages().isEmpty() || !deviceLines().isEmpty(), 10000);
    pendant.stop();
    QVERIFY(pendant.isFinished());
}

ZEL_TEST(TstZelXHC)
#include "tst_zelxhc.moc"
