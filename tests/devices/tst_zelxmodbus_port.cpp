// The host Modbus engine on a real serial port: a pseudo-terminal peer that answers the
// engine's requests or, as another master, sends its own and reads the reply, opening from
// the settings record over the port list, and the write trouble line when the peer's side is
// gone or too much still waits.
#include "modbusrig.h"

#include <machine/zelsystemserialport.h>
#include <support/byteserialport.h>
#include <support/logcapture.h>
#include <support/ptypeer.h>
#include <support/zeltestregistry.h>

#include <QTemporaryDir>
#include <QtTest>

namespace
{

// Unit 1, one register from address 0, without its CRC. The engine appends 84 0A when sending,
// which gives the second constant.
const QByteArray ptyReadRequest = QByteArray::fromHex("010300000001");
const QByteArray ptyReadRequestSent = QByteArray::fromHex("010300000001840a");
// One register holding 002A: five bytes of message and two of CRC.
const QByteArray ptyReadResponse = QByteArray::fromHex("010302002a399b");

// An engine whose port lists the given locations; readyRead() reaches the engine as the front
// end connects it.
struct PtyModbus {
    explicit PtyModbus(const QStringList &locations)
    {
        auto device = std::make_unique<PtySerialPort>(locations);
        port = device.get();
        bus = std::make_unique<RecordingModbus>(std::move(device));
        // Captures this rig's address, so the rig has to stay where it was built.
        QObject::connect(port, &ZelSerialPort::readyRead, [this] { bus->readyRead(); });
    }

    // Owned by the engine below; the pointer is taken before the device is moved into it.
    PtySerialPort *port = nullptr;
    std::unique_ptr<RecordingModbus> bus;
};

} // namespace

class TstZelXModbusPort : public QObject
{
    Q_OBJECT

private slots:
    void opensTheListedPort_data();
    void opensTheListedPort();
    void nameTheListLacksOpensNothing();
    void directoryAsDeviceFailsToOpen();
    void dataBitsFromTheRecord_data();
    void dataBitsFromTheRecord();
    void reopenClosesFirst();
    void peerAnswersInChunks_data();
    void peerAnswersInChunks();
    void anotherMasterReadsTheReply_data();
    void anotherMasterReadsTheReply();
    void writeToAGonePeerIsLogged();
    void bytesStillWaitingAreLogged_data();
    void bytesStillWaitingAreLogged();
};

void TstZelXModbusPort::opensTheListedPort_data()
{
    QTest::addColumn<QString>("padding");
    QTest::addColumn<int>("baud");
    QTest::newRow("19200") << QString() << 19200;
    QTest::newRow("9600") << QString() << 9600;
    QTest::newRow("name in blanks") << QString("  ") << 38400;
}

// The wanted port is second in the list, so the engine has to choose by name and not take the
// first entry.
void TstZelXModbusPort::opensTheListedPort()
{
    QFETCH(QString, padding);
    QFETCH(int, baud);
    PtyPeer peer;
    QVERIFY(peer.isValid());
    XModbusRecordScope scope;
    // The list holds the bare name, so the padded row opens only if the blanks are stripped before
    // comparing.
    xmodbus.port = padding + peer.slaveName() + padding;
    xmodbus.baud = baud;
    xmodbus.bits = 8;
    xmodbus.parity = 2;
    xmodbus.stops = 2;
    PtyModbus rig({QStringLiteral("/dev/ttyS0"), peer.slaveName()});
    LogCapture log;
    rig.bus->openPort();
    // On failure the captured log is printed, since openPort() itself reports trouble only there.
    QVERIFY2(rig.bus->isOpen(), qPrintable(log.lines().join('\n')));
    QCOMPARE(peer.baudRate(), baud);
    QCOMPARE(peer.dataBits(), 8);
    QVERIFY(!log.contains("Error open XModbus:"));
    // Parity and stop bits are logged, not applied.
    QVERIFY(log.contains("parity 2 stops 2"));
    rig.bus->closePort();
    QVERIFY(!rig.bus->isOpen());
}

// A name that is not listed ends quietly, without the error line that a failed open writes.
// Sending on the closed port then returns 0, unlike a write that fails on an open port, which
// still returns the frame's length.
void TstZelXModbusPort::nameTheListLacksOpensNothing()
{
    PtyPeer peer;
    XModbusRecordScope scope;
    xmodbus.port = QStringLiteral("/dev/ttyUSB1");
    PtyModbus rig({peer.slaveName()});
    LogCapture log;
    rig.bus->openPort();
    QVERIFY(!rig.bus->isOpen());
    QVERIFY(log.lines().isEmpty());
    QCOMPARE(sendThrough(*rig.bus, ptyReadRequest), 0);
    QVERIFY(peer.read().isEmpty());
}

// The path is listed, so the lookup succeeds and the open itself fails, because a directory cannot
// be opened as a serial device. That case is logged, once.
void TstZelXModbusPort::directoryAsDeviceFailsToOpen()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    XModbusRecordScope scope;
    xmodbus.port = dir.path();
    PtyModbus rig({dir.path()});
    LogCapture log;
    rig.bus->openPort();
    QVERIFY(!rig.bus->isOpen());
    QCOMPARE(log.count("Error open XModbus:"), 1);
}

void TstZelXModbusPort::dataBitsFromTheRecord_data()
{
    // A pseudo-terminal always runs with 8 data bits, so the byte port says what was asked.
    QTest::addColumn<int>("bits");
    QTest::addColumn<int>("openedBits");
    QTest::newRow("8") << 8 << 8;
    QTest::newRow("7") << 7 << 7;
    // Neither 5 nor 0 is passed on or refused; both fall back to 7.
    QTest::newRow("5 opens with 7") << 5 << 7;
    QTest::newRow("0 opens with 7") << 0 << 7;
}

void TstZelXModbusPort::dataBitsFromTheRecord()
{
    // The byte port keeps the data bits it was opened with, which the check at the end reads.
    QFETCH(int, bits);
    QFETCH(int, openedBits);
    XModbusRecordScope scope;
    xmodbus.port = QStringLiteral("/dev/ttyTEST0");
    xmodbus.bits = bits;
    MemoryModbus rig;
    ByteSerialPort *port = rig.port;
    RecordingModbus &bus = *rig.bus;
    bus.openPort();
    QVERIFY(bus.isOpen());
    QCOMPARE(port->openedDataBits, openedBits);
}

// The second openPort() gets a name that is not listed. The old port must be closed all the same,
// or the engine would go on talking to a device the record no longer names.
void TstZelXModbusPort::reopenClosesFirst()
{
    XModbusRecordScope scope;
    xmodbus.port = QStringLiteral("/dev/ttyTEST0");
    xmodbus.baud = 57600;
    MemoryModbus rig;
    ByteSerialPort *port = rig.port;
    RecordingModbus &bus = *rig.bus;
    bus.openPort();
    QVERIFY(bus.isOpen());
    QCOMPARE(port->openedBaudrate, 57600);
    QCOMPARE(port->openedDataBits, 8);
    // The record is read again on each openPort(), so changing it here is enough; the engine needs
    // no other notice.
    xmodbus.port = QStringLiteral("/dev/ttyNONE");
    bus.openPort();
    // One close in total: the first openPort() found nothing open to close.
    QCOMPARE(port->closes, 1);
    QVERIFY(!bus.isOpen());
}

// The list gives the sizes of the leading pieces and the rest follows as the last one. For the
// seven-byte response {5, 1} means 5, 1 and 1, and an empty list means one piece.
void TstZelXModbusPort::peerAnswersInChunks_data()
{
    QTest::addColumn<QList<int>>("chunks");
    QTest::newRow("whole") << QList<int>{};
    QTest::newRow("function and rest") << QList<int>{2};
    QTest::newRow("CRC apart") << QList<int>{5, 1};
    QTest::newRow("byte by byte") << QList<int>{1, 1, 1, 1, 1, 1};
}

void TstZelXModbusPort::peerAnswersInChunks()
{
    QFETCH(QList<int>, chunks);
    PtyPeer peer;
    QVERIFY(peer.isValid());
    // The answer is prepared before the request goes out, so the peer can reply as soon as it has
    // read it.
    peer.answer(ptyReadRequestSent, ptyReadResponse, chunks);
    XModbusRecordScope scope;
    xmodbus.port = peer.slaveName();
    PtyModbus rig({peer.slaveName()});
    rig.bus->openPort();
    QVERIFY(rig.bus->isOpen());
    LogCapture log;
    // Six bytes given, eight sent: the result includes the CRC.
    QCOMPARE(sendThrough(*rig.bus, ptyReadRequest), 8);
    rig.bus->receive_msg_req();
    // Retries while the event loop runs, since the response arrives through readyRead(); a plain
    // comparison would be made too early.
    QTRY_COMPARE(rig.bus->responses.size(), 1);
    QCOMPARE(peer.read(), ptyReadRequestSent);
    // The response is handed over without its CRC, 7 - 2 = 5 bytes, while the received count below
    // includes it.
    QCOMPARE(rig.bus->responses[0].length, 5);
    QCOMPARE(rig.bus->responses[0].bytes, ptyReadResponse.left(5));
    QTRY_COMPARE(rig.bus->receivedBytes(), 7);
    QCOMPARE(rig.bus->lastError(), 0);
    QVERIFY(!log.contains("Modbus message Error!"));
    QVERIFY(!log.contains("###WRITE###"));
}

void TstZelXModbusPort::anotherMasterReadsTheReply_data()
{
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<QList<int>>("chunks");
    QTest::addColumn<QByteArray>("reply");
    // A broadcast register read of 4096: no register is mapped, exception 2.
    const QByteArray read = QByteArray::fromHex("000310000001811b");
    // An exception reply carries the function with its top bit set, 03 becoming 83, then the code
    // 02 and the CRC.
    const QByteArray refused = QByteArray::fromHex("0083029131");
    QTest::newRow("register read at once") << read << QList<int>{} << refused;
    QTest::newRow("register read in two chunks") << read << QList<int>{3} << refused;
    QTest::newRow("register read byte by byte")
        << read << QList<int>{1, 1, 1, 1, 1, 1, 1} << refused;
    // The request is four bytes long, so the chunk list splits it into the unit byte alone and the
    // other three.
    QTest::newRow("server id") << QByteArray::fromHex("0011c1bc") << QList<int>{1}
                               << QByteArray::fromHex("001102ffff814c");
}

void TstZelXModbusPort::anotherMasterReadsTheReply()
{
    QFETCH(QByteArray, request);
    QFETCH(QList<int>, chunks);
    QFETCH(QByteArray, reply);
    PtyPeer peer;
    QVERIFY(peer.isValid());
    XModbusRecordScope scope;
    xmodbus.port = peer.slaveName();
    // The plain engine, without the recording subclass used elsewhere here, so its own handling
    // builds the reply.
    ZelXModbus bus(std::make_unique<PtySerialPort>(QStringList{peer.slaveName()}));
    QObject::connect(bus.port(), &ZelSerialPort::readyRead, [&bus] { bus.readyRead(); });
    bus.openPort();
    QVERIFY(bus.isOpen());
    peer.send(request, chunks);
    QTRY_COMPARE(peer.read().toHex(), reply.toHex());
    // Answering another master is not a request of the engine's own, so it must not be left
    // expecting a response.
    QCOMPARE(bus.expectedType(), 0);
}

void TstZelXModbusPort::writeToAGonePeerIsLogged()
{
    PtyPeer peer;
    QVERIFY(peer.isValid());
    XModbusRecordScope scope;
    xmodbus.port = peer.slaveName();
    PtyModbus rig({peer.slaveName()});
    rig.bus->openPort();
    QVERIFY(rig.bus->isOpen());
    // Closed only after the port has opened, so that the write is what fails and not the open.
    peer.closePeer();
    LogCapture log;
    // The frame counts as sent all the same.
    QCOMPARE(sendThrough(*rig.bus, ptyReadRequest), 8);
    // The log is the one place where the failure shows. It lists the frame as sent, CRC included,
    // with its length.
    QVERIFY2(log.contains("###WRITE### 01 03 00 00 00 01 84 0a  length= 8"),
             qPrintable(log.lines().join('\n')));
}

// The limit lies between the two rows: 30 bytes still waiting pass without a line, 31 are logged.
void TstZelXModbusPort::bytesStillWaitingAreLogged_data()
{
    QTest::addColumn<int>("waiting");
    QTest::addColumn<bool>("logged");
    QTest::newRow("30 waiting") << 30 << false;
    QTest::newRow("31 waiting") << 31 << true;
}

void TstZelXModbusPort::bytesStillWaitingAreLogged()
{
    QFETCH(int, waiting);
    QFETCH(bool, logged);
    XModbusRecordScope scope;
    xmodbus.port = QStringLiteral("/dev/ttyTEST0");
    MemoryModbus rig;
    ByteSerialPort *port = rig.port;
    RecordingModbus &bus = *rig.bus;
    bus.openPort();
    port->waiting = waiting;
    LogCapture log;
    // The return value is 8 in both rows, so a caller cannot tell from it that the output is
    // backing up.
    QCOMPARE(sendThrough(bus, ptyReadRequest), 8);
    // "NoError" is the port's own state: the write did not fail, and the number after it, 31 in
    // the logged row, is what caused the line.
    QCOMPARE(log.contains(QString("NoError %1").arg(waiting)), logged);
    QCOMPARE(log.contains("###WRITE### 01 03 00 00 00 01 84 0a"), logged);
}

ZEL_TEST(TstZelXModbusPort)
#include "tst_zelxmodbus_port.moc"
