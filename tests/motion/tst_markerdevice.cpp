// The head-control board driver: its link, its configuration push against a scripted unit,
// its packet and message decoders and its commands.
#include "markerrig.h"

#include <core/crc.h>
#include <core/kxmlitem.h>
#include <motion/markermutex.h>
#include <support/logcapture.h>
#include <support/messagecollector.h>
#include <support/zeltestregistry.h>

#include <QDir>
#include <QSignalSpy>
#include <QtTest>
#include <climits>
#include <cstring>
#include <memory>
#include <vector>

// The frames queued on the writer of a link that was never started, their payloads in order.
static QList<QByteArray> queuedCommands(MarkerDevice &device)
{
    // Draining empties the queue, so a second call in the same test returns only the commands
    // queued after the first one. That is how a test checks one step at a time.
    QList<QByteArray> out;
    while (cmd_struct *e = device.master->writer->queue.takeFirst(INT_MAX)) {
        std::unique_ptr<cmd_struct> entry(e);
        // An entry starts with the free header byte, the address and the length byte, so the
        // payload begins at offset 3 and is size - 3 bytes long: an entry of size 4 carries one
        // payload byte.
        out << QByteArray(reinterpret_cast<const char *>(entry->frame + 3), entry->size - 3);
    }
    return out;
}

// Hands the driver a packet (address byte, then `payload`) in a buffer of exactly its count.
static void deliver(MarkerDevice &device, const QByteArray &payload)
{
    // The count covers the address byte, the payload and five zero bytes at the end. A decoder has
    // to leave those five out when it checks lengths: the 67-byte 'H' payload arrives with a count
    // of 73. With a buffer of just that size, a read past the count also leaves the allocation.
    std::vector<unsigned char> packet(size_t(payload.size()) + 1 + 5, 0);
    packet[0] = 0x82;
    std::memcpy(packet.data() + 1, payload.constData(), size_t(payload.size()));
    device.Dispatcher(packet.data(), unsigned(packet.size()));
}

// A status record with a message code and its parameters.
static zelcnc_hw_t statusRecord(int code, std::initializer_list<int> params = {})
{
    zelcnc_hw_t r;
    // The whole record is cleared first, so parameters a test does not name read as zero.
    std::memset(&r, 0, sizeof r);
    // The cast lets callers pass negative codes in their 16-bit form: -21 is stored as 65515.
    // Callers give at most eight parameters.
    r.msg_code = quint16(code);
    int i = 0;
    for (int b : params)
        r.msg_param[i++] = static_cast<quint8>(b);
    return r;
}

// The 'H' packet from its type letter on: byte i of the packet (from the address byte) is
// 0x10 + i, up to the last message parameter.
static QByteArray hPacket()
{
    // The payload lacks the address byte, so packet byte i sits at index i - 1. The last one,
    // packet byte 67, is p[66] = 0x53. With a different value in each position, a field read from
    // the wrong offset shows up in the comparison.
    QByteArray p(67, '\0');
    p[0] = 'H';
    for (int i = 2; i <= 67; ++i)
        p[i - 1] = char(0x10 + i);
    return p;
}

// Test image with a reproducible pattern. Byte i is 7i + 3 modulo 256, so it repeats only after
// 256 bytes, and two neighbouring 128-byte sectors differ by 0x80 in each byte. A sector sent
// twice or in the wrong place therefore fails the comparison.
static QByteArray image(int size)
{
    QByteArray data(size, '\0');
    for (int i = 0; i < size; ++i)
        data[i] = char((i * 7 + 3) & 0xFF);
    return data;
}

// Builds the expected write command for one sector: command 62, the number low byte first, the
// size, then the data filled up with zeros. The size byte holds the full sector size even for a
// short last sector: 44 bytes of data in a 128-byte sector still give 128 and 84 zeros.
static QByteArray sector(int number, int size, const QByteArray &data)
{
    QByteArray p = bytes({62, number & 0xFF, number >> 8, size});
    p += data;
    p += QByteArray(size - data.size(), '\0');
    return p;
}

// The tests work in two ways. Those with a MarkerRig run the link against a scripted unit and wait
// for results that arrive through the event loop. The others build a bare MarkerDevice whose link
// is never started, feed it through deliver() or dispatchMessage(), and read what it queued with
// queuedCommands(), so they need no waiting.
class TstMarkerDevice : public QObject
{
    Q_OBJECT

private slots:
    void pushSendsTheStagesInOrder();
    void skipWithEqualChecksumSkipsTheImage();
    void skipWithDifferentChecksumWritesTheImage();
    void imageErrors_data();
    void imageErrors();
    void restartDuringTheImageWriteStartsOver();
    void stoppedUnitStaysSilent();
    void setVariablesWithoutMaskSendsNothing();
    void commandsAsTheTablesHaveThem();
    void positionPackets_data();
    void positionPackets();
    void hardwareRecordFromAnHPacket();
    void inputsFourAndFiveFollowMessage148();
    void hardwarePacketsBeforeThePushEndAreDropped();
    void broadcastDone_data();
    void broadcastDone();
    void sameBroadcastTwiceIsNoOverlap();
    void variableMessage153_data();
    void variableMessage153();
    void statusCodesThatStopTheJob();
    void pidTaskWithAnExistingIdIsReplaced();
    void triggerItems_data();
    void triggerItems();
    void unitMessages();
    void shortPacketsAreDropped_data();
    void shortPacketsAreDropped();
};

// Fills each source the push reads from, lets the unit trigger it, and compares the complete
// command sequence. A stage that is left out, repeated or moved changes the list, so a change to
// the push order has to be matched in the expected list here.
void TstMarkerDevice::pushSendsTheStagesInOrder()
{
    MarkerRig rig;
    QVERIFY(rig.unit.isBound());
    MessageCollector messages;
    // The sector size decides the first sector number as well as the split: the image starts at
    // offset 8192, and 300 bytes make sectors of 128, 128 and 44 bytes.
    rig.core.romSector = 128;
    rig.core.xorMasks[0] = 0x12345678;
    rig.core.xorMasks[1] = 0x9ABCDEF0;
    const QByteArray rom = image(300);
    QVERIFY(writeTestFile(rig.profiles.imagePath("head.rom"), rom));
    autogas_pid_config_t config{};
    config.K0 = 0x0102;
    config.Ktask = 0x0304;
    config.Kp = 5;
    config.Ki = 6;
    config.Kd = 7;
    config.Kh = 8;
    config.field10 = 99; // not sent
    // Together with the next value this checks the cut to 16 bits: -1 and 0x10FFFF both go out as
    // FF FF.
    config.ctlMin = -1;
    config.ctlMax = 0x10FFFF; // low 16 bits only
    config.field13 = 13;
    config.field14 = 14;
    config.sensK0 = 15;
    config.sensK1024 = 16;
    config.field17 = 17;
    config.field18 = 18;
    // The record is set for channel 1 but the task below for channel 0, so the two cannot be mixed
    // up in the output: the channel mask becomes 1 << 1 = 2, while the task command names channel
    // 0.
    rig.device->setPidCfg(1, &config);
    rig.device->addPidTask(0, 3, 9, 1.5, 20.0);
    KXmlItem trigger;
    trigger.Value = 1;
    trigger.setAttribute("enabled", "yes");
    trigger.setAttribute("output", "4");
    trigger.setAttribute("input", "5");
    trigger.setAttribute("edge", "1");
    trigger.setAttribute("slot", "2");
    trigger.setAttribute("id", "7");
    // The item is handed over by address and read only when the push reaches its trigger stage, so
    // it has to stay alive until then.
    rig.core.items.insert("multidev-trigger-inputs-3", &trigger);
    // The two hooks send the otherwise unused commands 0x51 and 0x52. This makes the moment at
    // which the core object is called visible as a position in the command sequence.
    rig.core.onPlcFunctions = [](MarkerDevice *d) { d->send2device(0x51, nullptr, 0); };
    rig.core.onThcCfg = [&rig] { rig.device->send2device(0x52, nullptr, 0); };

    // The link starts only after all settings are in place, because the push reads them while it
    // runs.
    rig.startLink();
    // The unit reports its restart: the push begins.
    rig.unit.sendPacket(bytes({'Y'}));
    QTRY_VERIFY_WITH_TIMEOUT(!rig.device->notConfigured, 10000);
    // A finished push stops its timer and puts the stage back to 0, ready for the next restart of
    // the unit.
    QVERIFY(!rig.device->configureTimer.isActive());
    QCOMPARE(rig.device->configureStage, 0);
    QVERIFY(messages.texts().contains("Head control board was restarted!"));

    // How to read command 118 with a second byte of 2: the third byte is 7 plus two per value,
    // then come the base variable, a 32-bit mask and one 16-bit value per set bit, all low byte
    // first. Bit n stands for variable base + n, so base 255 with mask 4 writes variable 257, and
    // base 212 with mask 7 writes 212, 213 and 214.
    const QList<QByteArray> expected = {
        // 0: the checksum request with the image size, 300 = 0x012C.
        bytes({118, 2, 13, 212, 7, 0, 0, 0, 20, 0, 0x2C, 0x01, 0, 0}),
        // 1: sectors from 8192 / 128 = 64 on, the last one padded.
        sector(64, 128, rom.mid(0, 128)),
        sector(65, 128, rom.mid(128, 128)),
        sector(66, 128, rom.mid(256)),
        // 2: the end of the image, then variable 257 = 0.
        bytes({62, 0xFF, 0xFF, 0, 0}),
        bytes({118, 2, 9, 255, 4, 0, 0, 0, 0, 0}),
        // 3 to 7: the configuration mask (channel 1) in variable 129, channel 1's record.
        bytes({118, 2, 9, 129, 1, 0, 0, 0, 2, 0}),
        bytes({118, 2, 9, 129, 1, 0, 0, 0, 2, 0}),
        bytes({120,  3,    1,    1,    0x02, 0x01, 0x04, 0x03, 5,  0, 6,  0, 7,  0, 8,  0,
               0xFF, 0xFF, 0xFF, 0xFF, 13,   0,    14,   0,    15, 0, 16, 0, 17, 0, 18, 0}),
        bytes({118, 2, 9, 129, 1, 0, 0, 0, 2, 0}),
        bytes({118, 2, 9, 129, 1, 0, 0, 0, 2, 0}),
        bytes({118, 2, 9, 129, 1, 0, 0, 0, 2, 0}),
        // 8 to 12: channel 0's one task: id 9, 1.5 x 4096 = 6144 = 0x1800, rise time 20.
        bytes({120, 2, 0, 3, 1, 9, 0xFF, 0xFF, 0x00, 0x18, 20, 0}),
        // 13: one trigger event: 2, output, id, input, edge, slot.
        bytes({120, 4, 1, 2, 4, 7, 5, 1, 2}),
        // 14: the XOR masks, mailbox codes 34 and 35.
        bytes({118, 2, 13, 212, 7, 0, 0, 0, 34, 0, 0x78, 0x56, 0x34, 0x12}),
        bytes({118, 2, 13, 212, 7, 0, 0, 0, 35, 0, 0xF0, 0xDE, 0xBC, 0x9A}),
        // 15 and 16: the core object's PLC table and torch-height configuration.
        bytes({0x51}),
        bytes({0x52}),
        // 17: variables 257 and 258 = 0.
        bytes({118, 2, 9, 255, 4, 0, 0, 0, 0, 0}),
        bytes({118, 2, 9, 255, 8, 0, 0, 0, 0, 0}),
    };
    // The commands travel over the link, so the last ones may still be on their way when the
    // driver reports the end of the push. Waiting for the count first lets the next line compare a
    // complete list.
    QTRY_COMPARE(rig.commands().size(), expected.size());
    QCOMPARE(rig.commands(), expected);
    QCOMPARE(rig.core.unitCalls, QStringList({"sendMultidevPLCFunctions", "dev_thcCfg"}));
}

// With the skip setting on, stage 0 keeps asking until the unit reports its checksum. Equal
// checksums must take the push directly to stage 3, without a single sector or end marker.
void TstMarkerDevice::skipWithEqualChecksumSkipsTheImage()
{
    MarkerRig rig;
    QVERIFY(rig.unit.isBound());
    rig.core.skipBurn = true;
    // 20000 bytes: the checksum is that of the first 16384, which differs from the whole's.
    const QByteArray rom = image(20000);
    QVERIFY(writeTestFile(rig.profiles.imagePath("head.rom"), rom));
    const auto *raw = reinterpret_cast<const unsigned char *>(rom.constData());
    const quint16 head = Fast_CRC16(raw, 16384);
    // Guards the test itself: if both checksums were equal, the test could not tell whether the
    // driver limits the calculation to the first 16384 bytes.
    QVERIFY(head != Fast_CRC16(raw, 20000));
    // The size goes out low byte first: 20000 = 0x4E20 gives 0x20, 0x4E.
    const QByteArray request = bytes({118, 2, 13, 212, 7, 0, 0, 0, 20, 0, 0x20, 0x4E, 0, 0});
    bool replied = false;
    QObject::connect(&rig.unit, &FakeBoard::commandReceived, &rig.unit, [&](const QByteArray &p) {
        // The request is repeated until an answer arrives, so the flag limits the scripted unit to
        // one reply. After the checksum the reply carries six MAC bytes and four address bytes,
        // which the log line checked below shows.
        if (p == request && !replied) {
            replied = true;
            rig.unit.sendPacket(
                bytes({'M', 'R', head & 0xFF, head >> 8, 1, 2, 3, 4, 5, 6, 10, 0, 0, 7}));
        }
    });
    LogCapture log;
    rig.startLink();
    // Here the push is started by the link-up event instead of the unit's restart packet.
    rig.device->DeviceUpEvent();
    QTRY_VERIFY_WITH_TIMEOUT(!rig.device->notConfigured, 10000);
    QVERIFY(log.contains("ZELHEAD::ROMFS wasn't changed. Skip burn:"));
    QVERIFY(log.contains("Marker:: IP(010.000.000.007)  MAC(01:02:03:04:05:06)"));
    const QList<QByteArray> commands = rig.commands();
    // The request goes twice a tick until the reply comes; then stage 3 follows.
    int requests = 0;
    while (requests < commands.size() && commands[requests] == request)
        ++requests;
    // Two requests go out per tick, so an even count shows that the reply did not cut a pair in
    // half. The exact number depends on how fast the reply comes and is left open.
    QVERIFY(requests >= 2);
    QCOMPARE(requests % 2, 0);
    // No channel was configured in this test, so the mask is 0.
    QCOMPARE(commands.value(requests), bytes({118, 2, 9, 129, 1, 0, 0, 0, 0, 0}));
    // Command 62 carries both the sectors and the end marker, so its absence proves that no part
    // of the image write was started.
    for (const QByteArray &c : commands)
        QVERIFY(c.at(0) != char(62));
    QCOMPARE(rig.device->unitRomCrc, head);
}

// The counterpart to the equal case: the reply differs from the file's checksum, so the driver has
// to write the image although the skip setting is on.
void TstMarkerDevice::skipWithDifferentChecksumWritesTheImage()
{
    MarkerRig rig;
    QVERIFY(rig.unit.isBound());
    rig.core.skipBurn = true;
    // 8192 is not a multiple of 100, so this also fixes the rounding of the first sector number:
    // 81.92 becomes 81.
    rig.core.romSector = 100;
    const QByteArray rom = image(250);
    QVERIFY(writeTestFile(rig.profiles.imagePath("head.rom"), rom));
    // Flipping the lowest bit gives a value that is certain to differ from the real checksum. The
    // image is shorter than 16384 bytes, so all 250 count.
    const quint16 other =
        quint16(Fast_CRC16(reinterpret_cast<const unsigned char *>(rom.constData()), 250) ^ 1);
    const QByteArray request = bytes({118, 2, 13, 212, 7, 0, 0, 0, 20, 0, 250, 0, 0, 0});
    bool replied = false;
    QObject::connect(&rig.unit, &FakeBoard::commandReceived, &rig.unit, [&](const QByteArray &p) {
        if (p == request && !replied) {
            replied = true;
            rig.unit.sendPacket(
                bytes({'M', 'R', other & 0xFF, other >> 8, 0, 0, 0, 0, 0, 0, 127, 0, 0, 1}));
        }
    });
    rig.startLink();
    rig.device->DeviceUpEvent();
    QTRY_VERIFY_WITH_TIMEOUT(!rig.device->notConfigured, 10000);
    QList<QByteArray> commands = rig.commands();
    // The number of repeated requests depends on timing, so they are removed before the fixed part
    // of the sequence is compared.
    while (!commands.isEmpty() && commands.first() == request)
        commands.removeFirst();
    // From sector 8192 / 100 = 81 on, the last of 50 bytes padded to 100, then the end.
    QCOMPARE(commands.mid(0, 5), QList<QByteArray>({
                                     sector(81, 100, rom.mid(0, 100)),
                                     sector(82, 100, rom.mid(100, 100)),
                                     sector(83, 100, rom.mid(200)),
                                     bytes({62, 0xFF, 0xFF, 0, 0}),
                                     bytes({118, 2, 9, 255, 4, 0, 0, 0, 0, 0}),
                                 }));
    QCOMPARE(commands.value(5), bytes({118, 2, 9, 129, 1, 0, 0, 0, 0, 0}));
}

void TstMarkerDevice::imageErrors_data()
{
    QTest::addColumn<bool>("directory");
    QTest::addColumn<QString>("message");
    QTest::newRow("missing") << false << "Error:File does not exist";
    // Root opens any file, so a folder stands in the image's place.
    QTest::newRow("folder in its place") << true << "Error opening File";
}

// Both image functions have to report the error, return 0 and queue nothing. The push must still
// get past the image stages afterwards, so that a missing file does not block the rest of the
// configuration.
void TstMarkerDevice::imageErrors()
{
    QFETCH(bool, directory);
    QFETCH(QString, message);
    FakeCoreBase core;
    ScopedCoreObject scope(&core);
    ScopedProfilesFolder profiles;
    MessageCollector messages;
    const QString path = profiles.imagePath("head.rom");
    // Creating the path as a folder makes it exist without being readable as a file, which leads
    // to the second message rather than the first.
    if (directory)
        QVERIFY(QDir().mkpath(path));
    MarkerDevice device(new CCommon_Master(0));
    device.romFileName = "head.rom";

    QCOMPARE(device.askRomFsCRC(), 0);
    QCOMPARE(device.burnRomFS(), 0);
    // One message from each of the two calls above, in the same words.
    QCOMPARE(messages.texts(), QStringList({message + ": " + path, message + ": " + path}));
    QCOMPARE(queuedCommands(device), QList<QByteArray>());

    // Without the skip setting the push goes on: stage 0 to stage 1, stage 1 ends at once.
    device.configure();
    // configure() is called by hand here in place of the timer, so each call is one tick. The
    // third call runs stage 2, which sends the end marker and clears variable 257 even though no
    // sector was written.
    QCOMPARE(device.configureStage, 1);
    device.configure();
    QCOMPARE(device.configureStage, 2);
    device.configure();
    QCOMPARE(queuedCommands(device),
             QList<QByteArray>(
                 {bytes({62, 0xFF, 0xFF, 0, 0}), bytes({118, 2, 9, 255, 4, 0, 0, 0, 0, 0})}));
}

// The position inside the image is state that outlives a tick. A restart packet has to reset it
// along with the stage; otherwise the second run would go on with sector 65 and the unit would
// miss the start of the image.
void TstMarkerDevice::restartDuringTheImageWriteStartsOver()
{
    FakeCoreBase core;
    ScopedCoreObject scope(&core);
    ScopedProfilesFolder profiles;
    core.romSector = 128;
    const QByteArray rom = image(300);
    QVERIFY(writeTestFile(profiles.imagePath("head.rom"), rom));
    MarkerDevice device(new CCommon_Master(0));
    device.romFileName = "head.rom";
    const QByteArray request = bytes({118, 2, 13, 212, 7, 0, 0, 0, 20, 0, 0x2C, 0x01, 0, 0});
    device.configure(); // the checksum request
    device.configure(); // the first sector
    // This comparison also empties the queue, so the one at the end sees only what the second run
    // sends.
    QCOMPARE(queuedCommands(device), QList<QByteArray>({request, sector(64, 128, rom.left(128))}));

    deliver(device, bytes({'Y'}));
    QCOMPARE(device.configureStage, 0);
    device.configure();
    device.configure();
    QCOMPARE(queuedCommands(device), QList<QByteArray>({request, sector(64, 128, rom.left(128))}));
}

// Follows one link through running, restarted and stopped. The timeout handler is called directly,
// so the test does not wait for the real three seconds, and it can also act out a timeout that
// arrives after stop().
void TstMarkerDevice::stoppedUnitStaysSilent()
{
    MarkerRig rig;
    QVERIFY(rig.unit.isBound());
    // The restart below binds the port after the first: two free ones.
    QVERIFY(bindOnFreePort(
        [&](quint16 base) {
            // The port is a static setting that start() reads, so it is set first and the link is
            // then stopped and started to take it over. The result tells bindOnFreePort whether
            // the socket could be opened.
            CRUDP_Master::MasterPort = base;
            rig.device->stop();
            rig.device->start();
            return rig.device->master->reader->isOpen;
        },
        2, QHostAddress(QHostAddress::AnyIPv4)));
    rig.waitForTheLink();
    QVERIFY(rig.device->linkRunning);
    QVERIFY(rig.device->pingTimer.isActive());
    QCOMPARE(rig.device->pingTimer.interval(), 1000);
    QVERIFY(rig.device->noTrafficTimer.isActive());
    QCOMPARE(rig.device->noTrafficTimer.interval(), 3000);
    // The ping: command 86, then the keep-alive in the mailbox.
    rig.device->pingTheBoard();
    QTRY_VERIFY(rig.unit.payloads().contains(bytes({86})));
    // The 32-bit keep-alive value is split into two 16-bit mailbox words, the low one first.
    QTRY_VERIFY(rig.unit.payloads().contains(mailboxPayload(
        222, int(MarkerDevice::KeepAliveValue & 0xFFFF), int(MarkerDevice::KeepAliveValue >> 16))));

    // A running link is restarted after its no-traffic time: on the next local port.
    const quint16 first = rig.device->master->reader->socket->localPort();
    rig.device->noTraffic();
    QVERIFY(rig.device->linkRunning);
    QCOMPARE(rig.device->master->reader->socket->localPort(), quint16(first + 1));

    rig.device->stop();
    QVERIFY(!rig.device->linkRunning);
    QVERIFY(!rig.device->noTrafficTimer.isActive());
    QVERIFY(!rig.device->pingTimer.isActive());
    QVERIFY(!rig.device->configureTimer.isActive());
    // Its time running out anyway, a stopped link is not started again.
    const int datagrams = rig.unit.datagrams().size();
    rig.device->noTraffic();
    QVERIFY(!rig.device->linkRunning);
    QVERIFY(!rig.device->noTrafficTimer.isActive());
    QVERIFY(!rig.device->master->writer->isRunning());
    QCOMPARE(rig.unit.datagrams().size(), datagrams);
}

// A mask of 0 selects no variable, so the driver logs the call and queues no command at all.
void TstMarkerDevice::setVariablesWithoutMaskSendsNothing()
{
    MarkerDevice device(new CCommon_Master(0));
    LogCapture log;
    unsigned short value = 5;
    device.setVariables(10, 0, &value);
    QVERIFY(log.contains("Error: setVariables: mask==0 given."));
    QCOMPARE(queuedCommands(device), QList<QByteArray>());
}

// Pins the byte layout of the single commands. The expected list follows the order of the calls,
// one entry per call.
void TstMarkerDevice::commandsAsTheTablesHaveThem()
{
    FakeCoreBase core;
    ScopedCoreObject scope(&core);
    MarkerDevice device(new CCommon_Master(0));
    unsigned short values[3] = {0x0102, 0x0304, 0x0506};
    // The mask has bits 0, 2 and 31 set, so the three values go to variables 40, 42 and 71. Values
    // are packed in the array without gaps for the bits that are not set.
    device.setVariables(40, 0x80000005u, values);
    // Kind 16 sends one byte of the number, so 0x1234 is cut to 0x34; kind 17 sends both bytes and
    // is one byte longer.
    device.setVariableX(16, 0x1234, 0xABCD);
    device.setVariableX(17, 0x1234, 0xABCD);
    // Goes through the mailbox as three words: 0x0100, the value 0x4455, then the number 3.
    device.sendMasterVar(3, 0x4455);
    device.setOutputs08(2, 0x81);
    device.directPLC("M07", 0x01020304);
    // The name field is exactly 16 bytes. Shorter names are filled with zeros, while this one is
    // cut to "A_NAME_LONGER_TH" and leaves no room for a terminating zero.
    device.directPLC("A_NAME_LONGER_THAN_16", 0);
    unsigned char raw[2] = {9, 8};
    device.send2device(33, raw, 2);
    QCOMPARE(
        queuedCommands(device),
        QList<QByteArray>({
            bytes({118, 2, 13, 40, 5, 0, 0, 0x80, 2, 1, 4, 3, 6, 5}),
            bytes({118, 16, 9, 0x34, 1, 0, 0, 0, 0xCD, 0xAB}),
            bytes({118, 17, 10, 0x34, 0x12, 1, 0, 0, 0, 0xCD, 0xAB}),
            bytes({118, 2, 13, 212, 7, 0, 0, 0, 0x00, 0x01, 0x55, 0x44, 3, 0}),
            // Variable 214 is not written: (2 x 256) + 0x81 in the low word.
            bytes({118, 2, 11, 212, 3, 0, 0, 0, 84, 0, 0x81, 2}),
            bytes({114, 4, 3, 2, 1, 0, 0, 'M', '0', '7', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}),
            bytes({114, 0,   0,   0,   0,   0,   0,   'A', '_', 'N', 'A', 'M',
                   'E', '_', 'L', 'O', 'N', 'G', 'E', 'R', '_', 'T', 'H'}),
            bytes({33, 9, 8}),
        }));
}

// Expected speeds are counts divided by the elapsed time: 128 / 0.128 s = 1000 per second, or
// 60000 per minute, and -64 gives half of that with a negative sign.
void TstMarkerDevice::positionPackets_data()
{
    QTest::addColumn<int>("feedUnit");
    QTest::addColumn<bool>("configured");
    QTest::addColumn<int>("fromTick");
    QTest::addColumn<int>("tick");
    QTest::addColumn<double>("speedX");
    QTest::addColumn<double>("speedZ");
    QTest::addColumn<int>("lastTick");
    // Ticks 0 to 2: dt = 2 x 0.064 s = 0.128 s; X moved 128 counts, Z -64.
    QTest::newRow("per minute") << 0 << true << 0 << 2 << 60000.0 << -30000.0 << 2;
    QTest::newRow("per second") << 1 << true << 0 << 2 << 1000.0 << -500.0 << 2;
    // An unsupported unit leaves the speeds at 0 but still moves the tick on; an unconfigured
    // driver leaves both alone.
    QTest::newRow("unit not supported") << 2 << true << 0 << 2 << 0.0 << 0.0 << 2;
    QTest::newRow("not configured") << 0 << false << 0 << 2 << 0.0 << 0.0 << 0;
    // The clock wraps: tick 1 after 255 is 2 ticks on.
    QTest::newRow("clock wrapped") << 1 << true << 255 << 1 << 1000.0 << -500.0 << 1;
}

void TstMarkerDevice::positionPackets()
{
    QFETCH(int, feedUnit);
    QFETCH(bool, configured);
    QFETCH(int, fromTick);
    QFETCH(int, tick);
    QFETCH(double, speedX);
    QFETCH(double, speedZ);
    QFETCH(int, lastTick);
    FakeCoreBase core;
    ScopedCoreObject scope(&core);
    // The feed unit comes from G-variable 7003: 0 selects speeds per minute, 1 per second.
    core.variables[7003] = feedUnit;
    MarkerDevice device(new CCommon_Master(0));
    device.notConfigured = !configured;
    device.lastTick = fromTick;
    LogCapture log;
    // Buffer fill 0x0102, read command 0x03040506, work command 0x0708090A, state 3, the
    // tick, axes X and Z (mask 0x05): 128 and -64.
    deliver(device, bytes({'6', 0x02, 0x01, 0x06, 0x05, 0x04, 0x03, 0x0A, 0x09, 0x08, 0x07,
                           3,   tick, 0x05, 128,  0,    0,    0,    0xC0, 0xFF, 0xFF, 0xFF}));
    // These four fields are checked in each row, so they have to be stored even while the driver
    // is not configured.
    QCOMPARE(device.bufferFill, quint16(0x0102));
    QCOMPARE(device.readCmd, 0x03040506);
    QCOMPARE(device.workCmd, 0x0708090A);
    QCOMPARE(device.unitState, 3);
    QCOMPARE(device.lastTick, lastTick);
    // Only axes named in the mask have a count in the packet, so Z's follows directly after X's. Y
    // is not in the mask and its speed stays 0.
    QCOMPARE(device.axisSpeeds[0], speedX);
    QCOMPARE(device.axisSpeeds[1], 0.0);
    QCOMPARE(device.axisSpeeds[2], speedZ);
    QCOMPARE(log.contains("Marker: Error: Feed Rate Unit not supported: 2"), feedUnit == 2);
}

// Checks the record built from a packet, including the fields that are overlaid with values from
// message 148. The message has to come first, because its values are merged when the next 'H'
// packet is decoded.
void TstMarkerDevice::hardwareRecordFromAnHPacket()
{
    FakeCoreBase core;
    ScopedCoreObject scope(&core);
    MarkerDevice device(new CCommon_Master(0));
    device.notConfigured = false;
    // Four 16-bit values, low byte first: 0xA001, 0xB002, 0xC003 and 0xD004. The third does not
    // appear in the expected record.
    zelcnc_hw_t values = statusRecord(148, {0x01, 0xA0, 0x02, 0xB0, 0x03, 0xC0, 0x04, 0xD0});
    device.dispatchMessage(&values);
    deliver(device, hPacket());

    // Packet byte i holds 0x10 + i.
    zelcnc_hw_t expected;
    // Both records are compared as raw bytes, padding included, so this one must start out
    // completely zeroed.
    std::memset(&expected, 0, sizeof expected);
    expected.inputs[0] = 0x15141312;            // bytes 2-5
    // The low half comes from the message and the high half from the packet: 0x1918 << 16 |
    // 0xD004.
    expected.inputs[1] = 0x1918D004;            // bytes 8-9 over the fourth value
    expected.outputs[0] = 0x1D1C1B1A;           // bytes 10-13
    expected.outputs[1] = 0x21201F1E;           // bytes 14-17
    expected.inputs_hi = 0x2928272625242322ULL; // bytes 18-25
    expected.inputs_top = 0x2D2C2B2A;           // bytes 26-29
    expected.pwm[0] = 0x2F2E;                   // bytes 30-37
    expected.pwm[1] = 0x3130;
    expected.pwm[2] = 0x3332;
    expected.pwm[3] = 0x3534;
    expected.adc[0] = 0x3736; // bytes 38-45
    expected.adc[1] = 0x3938;
    expected.adc[2] = 0x3B3A;
    expected.adc[3] = 0x3D3C;
    expected.adc[4] = 0x3F3E;   // bytes 46-47
    expected.adc[5] = 0xB002;   // the second value
    expected.dac[0] = 0x4342;   // bytes 50-51
    expected.dac[1] = 0xA001;   // the first value
    expected.plc_proc = 0x4746; // bytes 54-55
    expected.msg_code = 0x4B4A; // bytes 58-59
    const quint8 params[8] = {0x4C, 0x4D, 0x4E, 0x4F, 0x50, 0x51, 0x52, 0x53};
    std::memcpy(expected.msg_param, params, 8);

    // The decoder's status queue is shared under this mutex, so it is held while the queue and its
    // first record are read.
    QMutexLocker lock(&MarkerMutex);
    QCOMPARE(device.statusQueue.size(), 1);
    QCOMPARE(device.queuedCount, 1);
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(device.statusQueue.first()),
                        int(sizeof(zelcnc_hw_t))),
             QByteArray(reinterpret_cast<const char *>(&expected), int(sizeof(zelcnc_hw_t))));
}

// An input group is one byte of the newest record. Groups 4 and 5 are the exception the test is
// about: they come from the fourth value of the last message 148, not from the packet.
void TstMarkerDevice::inputsFourAndFiveFollowMessage148()
{
    FakeCoreBase core;
    ScopedCoreObject scope(&core);
    MarkerDevice device(new CCommon_Master(0));
    device.notConfigured = false;
    // Without any record yet, the getter returns 0.
    QCOMPARE(device.getInputs08(4), 0);
    zelcnc_hw_t values = statusRecord(148, {0xFE, 0xFF, 0, 0, 0, 0, 0xEF, 0xBE});
    device.dispatchMessage(&values);
    // G-variable 5493: the first value as a signed 16-bit number.
    QCOMPARE(core.variables[5493], -2.0);
    deliver(device, hPacket());
    // The groups run on across the record's fields: 0 to 3 are packet bytes 2 to 5, 6 and 7 are
    // bytes 8 and 9, 8 to 15 are bytes 18 to 25. A group past the end gives 0.
    QCOMPARE(device.getInputs08(0), 0x12);
    QCOMPARE(device.getInputs08(3), 0x15);
    QCOMPARE(device.getInputs08(4), 0xEF);
    QCOMPARE(device.getInputs08(5), 0xBE);
    QCOMPARE(device.getInputs08(6), 0x18);
    QCOMPARE(device.getInputs08(7), 0x19);
    QCOMPARE(device.getInputs08(8), 0x22);
    QCOMPARE(device.getInputs08(15), 0x29);
    QCOMPARE(device.getInputs08(16), 0);
    QCOMPARE(device.getOutputs08(0), 0x1A);
    QCOMPARE(device.getOutputs08(7), 0x21);
    QCOMPARE(device.getOutputs08(8), 0);

    // A later message 148 changes the next record, the newest one is read.
    values = statusRecord(148, {0, 0, 0, 0, 0, 0, 0x11, 0x22});
    device.dispatchMessage(&values);
    deliver(device, hPacket());
    QCOMPARE(device.getInputs08(4), 0x11);
    QCOMPARE(device.getInputs08(5), 0x22);
}

// Until the push has finished, the unit's hardware data must not reach the status queue or the
// value table. The packets are still counted, which shows that they got as far as the decoder.
void TstMarkerDevice::hardwarePacketsBeforeThePushEndAreDropped()
{
    FakeCoreBase core;
    ScopedCoreObject scope(&core);
    MarkerDevice device(new CCommon_Master(0));
    QVERIFY(device.notConfigured);
    deliver(device, hPacket());
    // The type letter and 30 data bytes make 15 words; equal bytes give 0x3333 for each word
    // regardless of byte order.
    QByteArray h(31, '\x33');
    h[0] = 'h';
    deliver(device, h);
    QCOMPARE(device.packetCount, 2);
    QCOMPARE(device.queuedCount, 0);
    {
        QMutexLocker lock(&MarkerMutex);
        QVERIFY(device.statusQueue.isEmpty());
    }
    for (quint16 v : device.hw1Values)
        QCOMPARE(v, quint16(0));

    device.notConfigured = false;
    deliver(device, h);
    // The same packet that was dropped above is accepted once the flag is cleared. Entry 9 is not
    // filled from it and stays 0.
    QCOMPARE(device.hw1Values[16], quint16(0x3333));
    QCOMPARE(device.hw1Values[8], quint16(0x3333));
    QCOMPARE(device.hw1Values[9], quint16(0));
}

void TstMarkerDevice::broadcastDone_data()
{
    QTest::addColumn<int>("running");
    QTest::addColumn<int>("value");
    QTest::addColumn<QVector<int>>("stops");
    QTest::addColumn<int>("ready");
    QTest::newRow("running") << 5 << 0 << QVector<int>() << 1;
    QTest::newRow("none running, value 2") << -1 << 2 << QVector<int>({112}) << 0;
    QTest::newRow("none running, value 1") << -1 << 1 << QVector<int>() << 0;
    QTest::newRow("none running, value 3") << -1 << 3 << QVector<int>() << 0;
}

// Message 1100 with number 1220 reports the end of a broadcast. With one running, the driver
// announces itself as ready; with none running, only the value 2 stops the program.
void TstMarkerDevice::broadcastDone()
{
    QFETCH(int, running);
    QFETCH(int, value);
    QFETCH(QVector<int>, stops);
    QFETCH(int, ready);
    FakeCoreBase core;
    ScopedCoreObject scope(&core);
    MarkerDevice device(new CCommon_Master(0));
    device.unitNumber = 3;
    device.runningBroadcast = running;
    QSignalSpy spy(&device, &MarkerDevice::broadcastReady);
    // The number is split low byte first: 1220 = 0x04C4 gives 0xC4, 0x04.
    zelcnc_hw_t r = statusRecord(1100, {1220 & 0xFF, 1220 >> 8, value, 0});
    device.dispatchMessage(&r);
    QCOMPARE(core.stopProgramCalls, stops);
    QCOMPARE(spy.count(), ready);
    // The signal carries the unit number counted from 0, so unit 3 reports 2. The check for an
    // expected signal comes first because first() needs a non-empty list.
    if (ready)
        QCOMPARE(spy.first().first().toInt(), 2);
    // This comes out as -1 in all four rows: the running broadcast 5 is cleared, and the other
    // rows start at -1 and stay there.
    QCOMPARE(device.runningBroadcast, stops.isEmpty() && !ready ? running : -1);
}

// Repeating the running broadcast sends it again without a warning. A different one is logged as
// an overlap but still sent, and it takes the place of the running one.
void TstMarkerDevice::sameBroadcastTwiceIsNoOverlap()
{
    MarkerDevice device(new CCommon_Master(0));
    LogCapture log;
    device.handleBroadcast(7);
    device.handleBroadcast(7);
    QCOMPARE(log.count("Overlapped"), 0);
    QCOMPARE(device.runningBroadcast, 7);
    device.handleBroadcast(8);
    QVERIFY(log.contains("BROADCAST Overlapped!  M8 over M7"));
    QCOMPARE(device.runningBroadcast, 8);
    const QByteArray m07 =
        bytes({114, 0, 0, 0, 0, 0, 0, 'M', '0', '7', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    QByteArray m08 = m07;
    // The name starts at offset 7, after the command, the 32-bit argument and two zero bytes, so
    // its third character is at offset 9.
    m08[9] = '8';
    QCOMPARE(queuedCommands(device), QList<QByteArray>({m07, m07, m08}));
}

// Rows on both sides of the limits: 0 to 15999 is accepted. The last row has the top bit set and
// becomes negative as a signed number, so an upper limit alone would let it through.
void TstMarkerDevice::variableMessage153_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<bool>("written");
    QTest::newRow("15999") << 15999 << true;
    QTest::newRow("0") << 0 << true;
    QTest::newRow("16000") << 16000 << false;
    QTest::newRow("0x80000000") << int(0x80000000) << false;
}

void TstMarkerDevice::variableMessage153()
{
    QFETCH(int, number);
    QFETCH(bool, written);
    FakeCoreBase core;
    ScopedCoreObject scope(&core);
    MarkerDevice device(new CCommon_Master(0));
    // The number is unsigned so that the shifts bring in zeros: 0x80000000 >> 24 is 0x80, not a
    // negative value.
    const unsigned n = unsigned(number);
    // The value -3 as a signed 32-bit number.
    zelcnc_hw_t r = statusRecord(153, {int(n & 0xFF), int((n >> 8) & 0xFF), int((n >> 16) & 0xFF),
                                       int(n >> 24), 0xFD, 0xFF, 0xFF, 0xFF});
    device.dispatchMessage(&r);
    if (written)
        QCOMPARE(core.setGVariableCalls, (QVector<std::pair<int, double>>{{number, -3.0}}));
    else
        QVERIFY(core.setGVariableCalls.isEmpty());
}

// Sends one record after another to the same driver and checks the collected calls at the end, so
// the expected lists follow the order of dispatch. Code -35 must leave no trace in any of them.
void TstMarkerDevice::statusCodesThatStopTheJob()
{
    FakeCoreBase core;
    ScopedCoreObject scope(&core);
    MessageCollector messages;
    MarkerDevice device(new CCommon_Master(0));
    zelcnc_hw_t trigger = statusRecord(110);
    device.dispatchMessage(&trigger);
    zelcnc_hw_t missing = statusRecord(501, {'M', '1', '2'});
    device.dispatchMessage(&missing);
    zelcnc_hw_t headError = statusRecord(1033);
    device.dispatchMessage(&headError);
    zelcnc_hw_t skip = statusRecord(1007);
    device.dispatchMessage(&skip);
    // The code is stored unsigned, but the expected call shows -21, so the driver has to read it
    // back as a signed 16-bit number.
    zelcnc_hw_t plasma = statusRecord(quint16(-21));
    device.dispatchMessage(&plasma);
    zelcnc_hw_t ignored = statusRecord(quint16(-35));
    device.dispatchMessage(&ignored);
    // Capturing starts only here, so a line logged for an earlier code cannot satisfy the check.
    LogCapture log;
    zelcnc_hw_t unknown = statusRecord(quint16(-6));
    device.dispatchMessage(&unknown);
    QVERIFY(log.contains("Unknown!"));
    zelcnc_hw_t message = statusRecord(1100, {146, 0, 9, 0});
    device.dispatchMessage(&message);

    QCOMPARE(core.stopProgramCalls, QVector<int>({114, 12, 177}));
    QCOMPARE(core.unitCalls, QStringList({"saveCurrentPoint 2 0", "setZelSlaveVariables 2 182 1 3",
                                          "plasmaFailReceived -21", "showPLCUserMessage 9"}));
    QCOMPARE(messages.texts(),
             QStringList({"Trigger event. Running stopped.",
                          "\"M12\" PLC procedure wasn't found. Execution terminated.",
                          "Head control error. Execution terminated."}));
}

// Tasks are kept per channel and recognised by their id. Adding id 1 again replaces the task in
// place, so it stays ahead of id 2, and the selector given last, 6, applies to the whole channel.
void TstMarkerDevice::pidTaskWithAnExistingIdIsReplaced()
{
    MarkerDevice device(new CCommon_Master(0));
    LogCapture log;
    device.addPidTask(2, 4, 1, 0.5, 10.4);
    device.addPidTask(2, 4, 2, 1.0, 11.5);
    QVERIFY(device.pidTasksChanged);
    device.addPidTask(2, 6, 1, 0.25, 30.0);
    // Channel 8 is refused and logged.
    device.addPidTask(8, 1, 1, 1.0, 1.0);
    QVERIFY(log.contains("ERROR: wrong pid-id: 8"));
    device.updatePidTask_RiseTime(2, 2, 40);
    device.updatePidTask_RiseTime(2, 5, 50); // unknown id: nothing
    QCOMPARE(device.plcData.pidTasks[2].size(), 2);
    // Channel 2 goes out as a single command holding both tasks; channel 3 has none, so it is
    // logged and nothing is queued.
    device.sendPLCPidTasks(2);
    device.sendPLCPidTasks(3);
    QVERIFY(log.contains("Marker::PID is EMPTY, send Tasks ignored/ 3"));
    // id 1: 0.25 x 4096 = 1024, rise time 30, selector 6 now; id 2: 4096, 40.
    QCOMPARE(queuedCommands(device),
             QList<QByteArray>({bytes({120, 2, 2, 6, 2, 1, 0xFF, 0xFF, 0x00, 0x04, 30, 0, 2, 0xFF,
                                       0xFF, 0x00, 0x10, 40, 0})}));
}

// An item's value is a bit mask of units, with bit n - 1 for unit n. 3 therefore includes unit 2,
// while 5 names only units 1 and 3.
void TstMarkerDevice::triggerItems_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("enabled");
    QTest::addColumn<QString>("slot");
    QTest::addColumn<bool>("sent");
    // The driver is unit 2: bit 1.
    QTest::newRow("this unit's bit") << 2 << "yes"
                                     << "6" << true;
    QTest::newRow("units 1 and 2") << 3 << "yes"
                                   << "6" << true;
    QTest::newRow("another unit's bit") << 5 << "yes"
                                        << "6" << false;
    QTest::newRow("not enabled") << 2 << "no"
                                 << "6" << false;
    QTest::newRow("enabled missing") << 2 << ""
                                     << "6" << false;
    QTest::newRow("slot not a number") << 2 << "yes"
                                       << "six" << false;
    QTest::newRow("slot empty") << 2 << "yes"
                                << "" << false;
}

// The item under test is the first, a good one is the eighth. When the first is refused, the
// command must still carry the eighth, with the count lowered from 2 to 1 and no gap left in its
// place.
void TstMarkerDevice::triggerItems()
{
    QFETCH(int, value);
    QFETCH(QString, enabled);
    QFETCH(QString, slot);
    QFETCH(bool, sent);
    FakeCoreBase core;
    ScopedCoreObject scope(&core);
    MarkerDevice device(new CCommon_Master(0));
    device.unitNumber = 2;
    KXmlItem item;
    item.Value = value;
    // An empty table entry means that the attribute is not set at all, which has to count as not
    // enabled.
    if (!enabled.isEmpty())
        item.setAttribute("enabled", enabled);
    item.setAttribute("output", "11");
    item.setAttribute("input", "12");
    item.setAttribute("edge", "0");
    item.setAttribute("slot", slot);
    item.setAttribute("id", "3");
    // A good item beside it, and one beyond the eight.
    KXmlItem good;
    good.Value = 2;
    good.setAttribute("enabled", "yes");
    good.setAttribute("output", "1");
    good.setAttribute("input", "2");
    good.setAttribute("edge", "1");
    good.setAttribute("slot", "0");
    good.setAttribute("id", "4");
    core.items.insert("multidev-trigger-inputs-1", &item);
    core.items.insert("multidev-trigger-inputs-8", &good);
    // The ninth key lies outside the range the driver reads. The same good item is used, so it
    // would show up as an extra record if the range grew.
    core.items.insert("multidev-trigger-inputs-9", &good);
    device.sendPLCEvents();
    const QByteArray first = bytes({2, 11, 3, 12, 0, 6});
    const QByteArray eighth = bytes({2, 1, 4, 2, 1, 0});
    QCOMPARE(queuedCommands(device), QList<QByteArray>({sent ? bytes({120, 4, 2}) + first + eighth
                                                             : bytes({120, 4, 1}) + eighth}));
}

// Each packet is one 'M' message with its own layout. The core object's calls are compared as a
// list at the end; the other messages change fields of the driver.
void TstMarkerDevice::unitMessages()
{
    FakeCoreBase core;
    ScopedCoreObject scope(&core);
    MessageCollector messages;
    MarkerDevice device(new CCommon_Master(0));
    deliver(device, bytes({'M', 'T', 0x34, 0x12}));
    // The values in this message are high byte first, unlike the others here: 0x01, 0x02 gives
    // 258, and 0xFF, 0xFE gives 65534.
    deliver(device, bytes({'M', '9', 2, 7, 0x01, 0x02, 8, 0xFF, 0xFE}));
    // The number comes first, low byte first (0x01020304 = 16909060), then 9 and the axis mask
    // 0x05. The two counts 1 and -1 belong to axes 0 and 2; the axes not in the mask are reported
    // as 0.
    deliver(device, bytes({'M', 'v', 4, 3, 2, 1, 9, 0x05, 1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF}));
    // The text ends at the zero byte, so the 'x' after it must not appear in the result.
    deliver(device, bytes({'M', 'i', 'h', 'e', 'a', 'd', 0, 'x'}));
    deliver(device, bytes({'M', 'o', 4, 3, 2, 1}));
    QCOMPARE(core.unitCalls,
             QStringList({"setZelSlaveVariables 2 166 1 4660", "sendG289reply 2 7:258,8:65534",
                          "sendPlcMoveReply 9 5 1,0,-1,0,0,0,0,0 16909060"}));
    QCOMPARE(device.unitInfo, QString("head"));
    QCOMPARE(device.unitWord, 0x01020304);

    // "Not configured" restarts the push at 30 ms ticks, only when it is not running.
    device.configureStage = 5;
    deliver(device, bytes({'M', '!'}));
    QVERIFY(device.configureTimer.isActive());
    QCOMPARE(device.configureTimer.interval(), 30);
    QCOMPARE(device.configureStage, 0);
    // The push timer is running now, so a second message must leave the stage where it is.
    // Otherwise a unit that repeats the message would keep the push from ever finishing.
    device.configureStage = 4;
    deliver(device, bytes({'M', '!'}));
    QCOMPARE(device.configureStage, 4);
    // Shown each time; the push restarted only the first time.
    QCOMPARE(messages.texts().count("Head control board is not configured."), 2);

    // A checksum reply while no push runs counts a mismatch.
    device.configureTimer.stop();
    device.romCrc = 0x1111;
    // The first reply reports 0x1122 against 0x1111 and counts; the second matches and does not.
    // The stored checksum is that of the latest reply.
    deliver(device, bytes({'M', 'R', 0x22, 0x11, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    deliver(device, bytes({'M', 'R', 0x11, 0x11, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    QCOMPARE(device.romCrcMismatches, 1);
    QCOMPARE(device.unitRomCrc, quint16(0x1111));
}

void TstMarkerDevice::shortPacketsAreDropped_data()
{
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<QString>("line");
    QTest::newRow("empty") << QByteArray() << "too short";
    QTest::newRow("position header cut") << bytes({'6', 1, 2, 3}) << "too short";
    // The mask 0x03 announces two axes of four bytes each, but only one count is there.
    QTest::newRow("position counts cut")
        << bytes({'9', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x03, 1, 2, 3, 4}) << "too short";
    // One byte short. The five zero bytes that deliver() adds must not make up for it.
    QTest::newRow("H cut") << hPacket().left(66) << "too short";
    QTest::newRow("h cut") << bytes({'h', 1, 2, 3}) << "too short";
    QTest::newRow("M alone") << bytes({'M'}) << "too short";
    QTest::newRow("R cut") << bytes({'M', 'R', 1, 2, 3}) << "too short";
    QTest::newRow("T cut") << bytes({'M', 'T', 1}) << "too short";
    QTest::newRow("o cut") << bytes({'M', 'o', 1, 2}) << "too short";
    // The count promises three entries of three bytes, and only one follows.
    QTest::newRow("9 cut") << bytes({'M', '9', 3, 1, 2, 3}) << "too short";
    QTest::newRow("v cut") << bytes({'M', 'v', 1, 2, 3, 4, 5, 0x01, 1, 2}) << "too short";
    // No log line is expected for this one, so the row checks only that the driver's state stays
    // unchanged.
    QTest::newRow("i unterminated") << bytes({'M', 'i', 'a', 'b'}) << "";
    QTest::newRow("unknown type") << bytes({'Z', 1}) << "MARKER:UNK::: 90";
    QTest::newRow("unknown message")
        << bytes({'M', 'Q'}) << "MarkerDevice::messageData: unknown message: 81";
}

// A packet that is cut short or unknown must be dropped as a whole: nothing queued, no field
// changed and no call made to the core object.
void TstMarkerDevice::shortPacketsAreDropped()
{
    QFETCH(QByteArray, payload);
    QFETCH(QString, line);
    FakeCoreBase core;
    ScopedCoreObject scope(&core);
    MarkerDevice device(new CCommon_Master(0));
    // With the flag left set, hardware packets would be dropped for that reason alone and the
    // length checks would not be tested.
    device.notConfigured = false;
    LogCapture log;
    deliver(device, payload);
    if (!line.isEmpty())
        QVERIFY2(log.contains(line), qPrintable(log.lines().join('|')));
    QCOMPARE(device.queuedCount, 0);
    QCOMPARE(device.bufferFill, quint16(0));
    QVERIFY(core.unitCalls.isEmpty());
    QCOMPARE(device.unitWord, 0);
    QCOMPARE(device.unitRomCrc, quint16(0));
}

// The class uses Q_OBJECT inside a source file, so the generated moc code has to be included here,
// after the class is declared.
ZEL_TEST(TstMarkerDevice)
#include "tst_markerdevice.moc"
