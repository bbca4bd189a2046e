// The device base class: the frames its send operations queue and what its base behaviour
// logs.
#include "linkrig.h"

#include <motion/cmd2core_t.h>
#include <support/logcapture.h>
#include <support/zeltestregistry.h>

#include <QtTest>
#include <climits>
#include <functional>
#include <memory>

// The payload of the oldest queued frame (after its address and length bytes), and the
// frame's L.
static QByteArray takePayload(CCommon_Master &master, int *length = nullptr)
{
    // The entry taken off the queue belongs to the caller, and the unique_ptr deletes it on both
    // return paths.
    std::unique_ptr<cmd_struct> e(master.writer->queue.takeFirst(INT_MAX));
    // An empty queue yields a readable marker, so the comparison in the test fails instead of a
    // null entry being read.
    if (!e)
        return QByteArray("none");
    if (length)
        *length = e->frame[2];
    // Entry: free byte, address, L, payload, the free byte behind it.
    return QByteArray(reinterpret_cast<const char *>(e->frame + 3), e->size - 3);
}

using DeviceCall = std::function<void(CDevice &)>;
// QTest keeps column values in a QVariant, which needs the function type declared as a metatype.
Q_DECLARE_METATYPE(DeviceCall)

class TstCDevice : public QObject
{
    Q_OBJECT

private slots:
    void directCommands_data();
    void directCommands();
    void deviceCommandOfACoreCommand();
    void deviceCommandLengthsWithoutAFrame_data();
    void deviceCommandLengthsWithoutAFrame();
    void baseBehaviour_data();
    void baseBehaviour();
    void commandTimerCallsProcessTimeout();
};

void TstCDevice::directCommands_data()
{
    QTest::addColumn<DeviceCall>("call");
    QTest::addColumn<QByteArray>("payload");
    QTest::newRow("DirectCmd") << DeviceCall([](CDevice &d) { d.DirectCmd(15); }) << bytes({15});
    QTest::newRow("DirectCmd2") << DeviceCall([](CDevice &d) { d.DirectCmd2(64, 0xAB); })
                                << bytes({64, 0xAB});
    // The 16-bit argument goes out low byte first: 0x1234 becomes 0x34, 0x12.
    QTest::newRow("DirectCmdShort") << DeviceCall([](CDevice &d) { d.DirectCmdShort(118, 0x1234); })
                                    << bytes({118, 0x34, 0x12});
}

void TstCDevice::directCommands()
{
    QFETCH(DeviceCall, call);
    QFETCH(QByteArray, payload);
    CCommon_Master master(0);
    CDevice device(&master);
    call(device);
    int length = 0;
    QCOMPARE(takePayload(master, &length), payload);
    // L is one more than the payload size: 2 for DirectCmd(15), 4 for the short command.
    QCOMPARE(length, payload.size() + 1);
}

void TstCDevice::deviceCommandOfACoreCommand()
{
    CCommon_Master master(0);
    CDevice device(&master);
    // send2device(2, 0, 64, {1, 2}, 2): length 2 + 7, data a, b, command, arguments.
    cmd2core_t record;
    record.type = RecordCore;
    record.num = C_device_cmd;
    record.length = 9;
    // The 0x77 at index 5 lies just behind the last argument. If the copy ran one byte too far, it
    // would show up in the payload.
    const unsigned char data[] = {2, 0, 64, 1, 2, 0x77};
    memcpy(record.data, data, sizeof data);
    // The count is the record length less 4, here 9 - 4 = 5, which sendBuffer[1] holds; the return
    // value is one more.
    QCOMPARE(device.SendCmd2Device(&record), 6);
    // On the wire: data bytes 2 to length - 5.
    QCOMPARE(takePayload(master), bytes({64, 1, 2}));
    QCOMPARE(int(device.sendBuffer[1]), 5);
}

void TstCDevice::deviceCommandLengthsWithoutAFrame_data()
{
    // The rows lie on both sides of the length 9 accepted above: -3, 0 and 5 are too short, 245
    // and 520 too long.
    QTest::addColumn<int>("length");
    QTest::newRow("0") << 0;
    QTest::newRow("5") << 5;
    QTest::newRow("245: count 241") << 245;
    QTest::newRow("520: the whole record") << 520;
    QTest::newRow("negative") << -3;
}

void TstCDevice::deviceCommandLengthsWithoutAFrame()
{
    QFETCH(int, length);
    LogCapture log;
    CCommon_Master master(0);
    CDevice device(&master);
    cmd2core_t record;
    record.length = length;
    // A refused length shows in three ways: the result is 0, the queue stays empty and one line is
    // logged.
    QCOMPARE(device.SendCmd2Device(&record), 0);
    QVERIFY(master.writer->queue.isEmpty());
    QCOMPARE(log.count("invalid send length. Drop!"), 1);
}

void TstCDevice::baseBehaviour_data()
{
    QTest::addColumn<DeviceCall>("call");
    QTest::addColumn<QString>("line");
    QTest::newRow("Dispatcher") << DeviceCall([](CDevice &d) {
        unsigned char packet[20] = {0x82, 'Z'};
        d.Dispatcher(packet, 20);
    }) << "Message from invalid device ( 20 ):";
    QTest::newRow("CarrierRestrored")
        << DeviceCall([](CDevice &d) { d.CarrierRestrored(); }) << "Virtual carrier restored";
    QTest::newRow("DeviceUpEvent")
        << DeviceCall([](CDevice &d) { d.DeviceUpEvent(); }) << "Virtual event Up";
    QTest::newRow("DeviceDownEventReal")
        << DeviceCall([](CDevice &d) { d.DeviceDownEventReal(); }) << "Virtual event Down";
    QTest::newRow("ProcessTimeout")
        << DeviceCall([](CDevice &d) { d.ProcessTimeout(); }) << "Virtual ProcessTimeout?! device";
}

void TstCDevice::baseBehaviour()
{
    QFETCH(DeviceCall, call);
    QFETCH(QString, line);
    LogCapture log;
    // These calls have to work without a master, since the base class only logs here.
    CDevice device(nullptr);
    call(device);
    QCOMPARE(log.count(line), 1);
    // The added time is 0 whatever time is passed in; it does not depend on the row.
    QCOMPARE(device.GetAddTime(1.5), 0.0);
}

void TstCDevice::commandTimerCallsProcessTimeout()
{
    LogCapture log;
    CDevice device(nullptr);
    // A repeating timer could fire again before the count is read and push it past 1.
    device.commandTimer.setSingleShot(true);
    device.commandTimer.start(1);
    // The timeout is delivered by the event loop, which QTRY_COMPARE keeps running while it waits.
    QTRY_COMPARE(log.count("Virtual ProcessTimeout?! device"), 1);
}

ZEL_TEST(TstCDevice)
#include "tst_cdevice.moc"
