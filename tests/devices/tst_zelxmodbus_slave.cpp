// The host Modbus engine answering another master, in memory: request frames fed through the
// port to the decoder while no response is awaited, the reply read from what the port was
// given. No register is mapped, so register reads and writes get exception 2 with one log line
// per address looked up; quantities past the Modbus limits or the frame's own byte count get
// exception 3 before any lookup; requests without a reply body get no reply at all. Expected
// replies carry the CRC worked out apart from the engine.
#include "modbusrig.h"

#include <support/logcapture.h>
#include <support/zeltestregistry.h>

#include <QtTest>

namespace
{

// The engine as made, with its framing and own unit set as the test needs.
class SlaveModbus : public ZelXModbus
{
public:
    // The base constructor is handed the port, so the test can reach it afterwards through a raw
    // pointer alone.
    explicit SlaveModbus(std::unique_ptr<ZelSerialPort> port) : ZelXModbus(std::move(port)) {}
    // Writes the inherited field directly. In the tests below 0 gives RTU frames with a CRC, 2
    // gives Modbus/TCP frames with a header, and 3 is a number the engine doesn't know.
    void setFraming(int framing) { m_framing = framing; }
};

// The engine and its in-memory port, wired and opened. The connection made in the constructor
// captures `this`, so a rig has to stay where it was built: a moved one would leave the lambda
// pointing at the old object.
struct SlaveRig {
    SlaveRig()
    {
        auto device = std::make_unique<ByteSerialPort>();
        // Taken before the move below, which leaves `device` empty.
        port = device.get();
        bus = std::make_unique<SlaveModbus>(std::move(device));
        // Stands in for the wiring an application would do: bytes fed to the port reach the
        // decoder through this signal, and the reply is in `written` by the time feed() returns,
        // with no event loop running.
        QObject::connect(port, &ZelSerialPort::readyRead, [this] { bus->readyRead(); });
        port->open(QStringLiteral("/dev/ttyTEST0"), 19200);
    }

    // Not owned: the port was moved into `bus`, so this pointer is good only while `bus` lives.
    ByteSerialPort *port = nullptr;
    std::unique_ptr<SlaveModbus> bus;
};

// Completes an RTU request. The tables hold requests without their CRC, while the expected replies
// include it.
QByteArray withSlaveCrc(const QByteArray &frame)
{
    const uint16_t crc =
        ZelXModbus::crc16(reinterpret_cast<const uint8_t *>(frame.constData()), frame.size());
    // The high byte of crc16's result goes on the line first: a result of 0x9131 is appended as 91
    // 31.
    return frame + QByteArray(1, char(crc >> 8)) + QByteArray(1, char(crc & 0xFF));
}

} // namespace

class TstZelXModbusSlave : public QObject
{
    Q_OBJECT

private slots:
    void requestGetsItsReply_data();
    void requestGetsItsReply();
    void replyExceptionFollowsTheUnitRule_data();
    void replyExceptionFollowsTheUnitRule();
    void unknownFramingBuildsNoHeader();
    void replyHelpersFollowTheFraming();
};

// Each row gives framing, own unit (-1 leaves it unset), request, expected reply, log lines that
// must appear, a text that no log line may contain, and the engine's last error.
void TstZelXModbusSlave::requestGetsItsReply_data()
{
    QTest::addColumn<int>("framing");
    QTest::addColumn<int>("ownUnit");
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QStringList>("logged");
    QTest::addColumn<QString>("notLogged");
    QTest::addColumn<int>("lastError");

    const auto hex = [](const char *text) { return QByteArray::fromHex(text); };
    const QString none;

    // Unit 0, function 3, address 0x0010, quantity 2. The reply is the function with its top bit
    // set (83) and exception 02. Both 16 and 17 are logged, so the first failed lookup doesn't end
    // the loop.
    QTest::newRow("two registers: no address is mapped")
        << 0 << -1 << hex("000300100002") << hex("0083029131") << QStringList{"RRA: 16", "RRA: 17"}
        << none << 0;
    QTest::newRow("register 4096") << 0 << -1 << hex("000310000001") << hex("0083029131")
                                   << QStringList{"RRA: 4096"} << none << 0;
    // A quantity of zero is no error: the reply is a normal one with byte count 00, and no address
    // is looked up.
    QTest::newRow("no register") << 0 << -1 << hex("000300100000") << hex("0003007130")
                                 << QStringList{} << "RRA:" << 0;
    // On RTU a request for a unit that isn't the engine's own is dropped with a log line;
    // answering would collide with the unit it was meant for.
    QTest::newRow("another unit") << 0 << -1 << hex("050300100001") << QByteArray()
                                  << QStringList{"5: Message for other unit."} << "RRA:" << 0;
    QTest::newRow("the own unit") << 0 << 7 << hex("070310000001") << hex("07830220f0")
                                  << QStringList{"RRA: 4096"} << none << 0;
    // The reply data is byte count 02, the own unit cut to one byte, and ff. An unset unit, -1,
    // therefore shows as ff, and unit 7 in the next row as 07.
    QTest::newRow("server id without an own unit")
        << 0 << -1 << hex("0011") << hex("001102ffff814c") << QStringList{} << none << 0;
    QTest::newRow("server id of unit 7")
        << 0 << 7 << hex("0711") << hex("07110207ff774c") << QStringList{} << none << 0;
    // ff00 (65280) and 0000 are the two values function 5 accepts. Both get past the value check
    // and fail on the address, hence exception 2.
    QTest::newRow("coil on") << 0 << -1 << hex("00050001ff00") << hex("0085029291")
                             << QStringList{"modbus_WriteSingleCoil: 1 65280"} << none << 0;
    QTest::newRow("coil off") << 0 << -1 << hex("000500010000") << hex("0085029291")
                              << QStringList{"modbus_WriteSingleCoil: 1 0"} << none << 0;
    // 0x1234 is 4660. The value is refused with exception 3, not 2, though the call is still
    // logged.
    QTest::newRow("coil value neither on nor off")
        << 0 << -1 << hex("000500011234") << hex("0085035351")
        << QStringList{"modbus_WriteSingleCoil: 1 4660"} << none << 0;
    QTest::newRow("single register") << 0 << -1 << hex("000600010064") << hex("0086029261")
                                     << QStringList{"WriteReg:Unknown address: 1"} << none << 0;
    // A successful multiple write answers with the request's first six bytes, address and quantity
    // included, and a new CRC.
    QTest::newRow("eight coils") << 0 << -1 << hex("000f0000000801ff") << hex("000f0000000855dc")
                                 << QStringList{} << none << 0;
    QTest::newRow("no register written")
        << 0 << -1 << hex("00100000000000") << hex("001000000000c1d8") << QStringList{}
        << "WriteReg:" << 0;
    QTest::newRow("one register written")
        << 0 << -1 << hex("001000000001021234") << hex("0090029c01")
        << QStringList{"WriteReg:Unknown address: 0"} << none << 0;
    // Function 23 carries read address, read quantity, write address, write quantity and a byte
    // count. With both quantities zero the reply is just a byte count of 00.
    QTest::newRow("write and read, both none") << 0 << -1 << hex("0017000000000000000000")
                                               << hex("0017007e30") << QStringList{} << "RRA:" << 0;
    // Writes at 0x0020 and reads at 0x0010. Both addresses are logged, so a failure in one half
    // doesn't skip the other, yet a single exception is sent.
    QTest::newRow("write and read, one each")
        << 0 << -1 << hex("00170010000100200001021234") << hex("0097029e31")
        << QStringList{"WriteReg:Unknown address: 32", "RRA: 16"} << none << 0;
    // An unsupported function (0x2b) gets exception 1, with the function sent back as ab.
    QTest::newRow("function 43") << 0 << -1 << hex("002b") << hex("00ab01cf30") << QStringList{}
                                 << none << 0;
    // Here the peer gets silence, and the request is reported to the caller through lastError()
    // instead.
    QTest::newRow("exception status") << 0 << -1 << hex("0007") << QByteArray() << QStringList{}
                                      << none << ZelXModbus::ReadExceptionStatus;
    // Without a reply body nothing goes on the line (an empty RTU frame is FF FF alone), and no
    // empty frame is handed to send_msg.
    const QString noFrame = "no frame of length";
    // The quantity 0x000a is ten; the log line shows 16, the next multiple of eight.
    QTest::newRow("ten coils read") << 0 << -1 << hex("00010000000a") << QByteArray()
                                    << QStringList{"modbus_ReadCoils:0 16"} << noFrame << 0;
    // Function 2 logs under the same name as function 1.
    QTest::newRow("ten inputs read") << 0 << -1 << hex("00020000000a") << QByteArray()
                                     << QStringList{"modbus_ReadCoils:0 16"} << noFrame << 0;
    QTest::newRow("input register read")
        << 0 << -1 << hex("000400000001") << QByteArray()
        << QStringList{"_FC_READ_INPUT_REGISTERS:not implemented"} << noFrame << 0;

    // Quantities the peer sends are checked before they drive a loop or a read of the frame.
    QTest::newRow("125 registers, the most a reply holds")
        << 0 << -1 << hex("00030010007d") << hex("0083029131") << QStringList{"RRA: 16", "RRA: 140"}
        << "RRA: 141" << 0;
    // 0x7e is one past the limit of 125. No lookup may be logged, which shows that the check runs
    // before the loop.
    QTest::newRow("126 registers")
        << 0 << -1 << hex("00030010007e") << hex("00830350f1") << QStringList{} << "RRA:" << 0;
    QTest::newRow("65535 registers")
        << 0 << -1 << hex("00030010ffff") << hex("00830350f1") << QStringList{} << "RRA:" << 0;
    // Two registers need four bytes but the byte count says two, so trusting the quantity would
    // read past the data.
    QTest::newRow("two registers written with two bytes")
        << 0 << -1 << hex("001000000002021234") << hex("0090035dc1") << QStringList{}
        << "WriteReg:" << 0;
    // The byte count f8 (248) fits 124 registers, so the quantity limit of 123 alone refuses this
    // frame.
    QTest::newRow("124 registers written")
        << 0 << -1 << hex("00100000007cf8") + QByteArray(248, '\x11') << hex("0090035dc1")
        << QStringList{} << "WriteReg:" << 0;
    // The largest write allowed: 0x7b registers in 246 bytes from address 0x64, so the last
    // address looked up is 100 + 122 = 222.
    QTest::newRow("123 registers written")
        << 0 << -1 << hex("00100064007bf6") + QByteArray(246, '\x11') << hex("0090029c01")
        << QStringList{"WriteReg:Unknown address: 100", "WriteReg:Unknown address: 222"}
        << "WriteReg:Unknown address: 223" << 0;
    QTest::newRow("write and read of 126") << 0 << -1
                                           << hex("0017000000"
                                                  "7e"
                                                  "00000000"
                                                  "00")
                                           << hex("0097035ff1") << QStringList{} << "RRA:" << 0;
    // 0x7a is 122, one past the 121 registers function 23 may write, with a matching byte count of
    // 244. The literals are joined before fromHex sees them, so the split inside a byte does no
    // harm.
    QTest::newRow("write and read writing 122")
        << 0 << -1
        << hex("00170000000100000"
               "07a"
               "f4") +
               QByteArray(244, '\x11')
        << hex("0097035ff1") << QStringList{} << "WriteReg:" << 0;
    // One register needs two bytes, but the count says four; a count that is too large is refused
    // just as one that is too small.
    QTest::newRow("write and read, byte count beyond the quantity")
        << 0 << -1 << hex("001700000001000000010412341234") << hex("0097035ff1") << QStringList{}
        << "WriteReg:" << 0;

    // Modbus/TCP: every unit is answered, the transaction id is the request's first two bytes
    // and the length field counts unit, function and data.
    QTest::newRow("TCP: another unit") << 2 << -1 << hex("050300100001")
                                       << hex("050300000003"
                                              "058302")
                                       << QStringList{"RRA: 16"} << none << 0;
    // Length 5 is unit 00, function 11, byte count 02 and the two bytes ff ff. A TCP frame has no
    // CRC.
    QTest::newRow("TCP: server id") << 2 << -1 << hex("0011")
                                    << hex("001100000005"
                                           "001102ffff")
                                    << QStringList{} << none << 0;
}

void TstZelXModbusSlave::requestGetsItsReply()
{
    QFETCH(int, framing);
    QFETCH(int, ownUnit);
    QFETCH(QByteArray, request);
    QFETCH(QByteArray, reply);
    QFETCH(QStringList, logged);
    QFETCH(QString, notLogged);
    QFETCH(int, lastError);
    SlaveRig rig;
    rig.bus->setFraming(framing);
    if (ownUnit >= 0)
        QCOMPARE(rig.bus->set_slave(ownUnit), 0);
    // Created after the setup, so that the lines checked are those of the request.
    LogCapture log;
    rig.port->feed(framing == 0 ? withSlaveCrc(request) : request);
    // Compares everything written, so an empty expected reply also proves that not one byte was
    // sent. Hex text keeps a failure message readable.
    QCOMPARE(rig.port->written.toHex(), reply.toHex());
    // Expected lines must match a whole line, and further lines are allowed; the forbidden text
    // may not occur even as part of a line.
    const QStringList lines = log.lines();
    for (const QString &line : logged)
        QVERIFY2(lines.contains(line), qPrintable(line));
    // Every string contains the empty string, so without this test a row with no forbidden text
    // would fail on its first log line.
    if (!notLogged.isEmpty()) {
        for (const QString &line : lines)
            QVERIFY2(!line.contains(notLogged), qPrintable(line));
    }
    QCOMPARE(rig.bus->lastError(), lastError);
    // The decoder went on expecting requests.
    QCOMPARE(rig.bus->expectedType(), 0);
}

// `result` is the return value: the number of bytes sent, 0 when the unit rule keeps the engine
// silent, or -1 for a refused code. RTU gives 3 + 2 CRC bytes = 5, TCP gives 6 header bytes + 3 =
// 9.
void TstZelXModbusSlave::replyExceptionFollowsTheUnitRule_data()
{
    QTest::addColumn<int>("framing");
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("result");
    QTest::addColumn<QByteArray>("written");
    QTest::addColumn<int>("lastError");
    QTest::newRow("broadcast, code 4") << 0 << QByteArray::fromHex("000310000001") << 4 << 5
                                       << QByteArray::fromHex("0083041133") << 0;
    QTest::newRow("another unit") << 0 << QByteArray::fromHex("050310000001") << 4 << 0
                                  << QByteArray() << 0;
    // A code the engine doesn't accept is reported to the caller and never reaches the line.
    QTest::newRow("code 12") << 0 << QByteArray::fromHex("000310000001") << 12 << -1 << QByteArray()
                             << int(ZelXModbus::InvalidArgument);
    QTest::newRow("TCP: another unit") << 2 << QByteArray::fromHex("050310000001") << 4 << 9
                                       << QByteArray::fromHex("050300000003058304") << 0;
}

// Calls the helper directly, bypassing the decoder; the request therefore needs no CRC even for
// RTU.
void TstZelXModbusSlave::replyExceptionFollowsTheUnitRule()
{
    QFETCH(int, framing);
    QFETCH(QByteArray, request);
    QFETCH(int, code);
    QFETCH(int, result);
    QFETCH(QByteArray, written);
    QFETCH(int, lastError);
    SlaveRig rig;
    rig.bus->setFraming(framing);
    QCOMPARE(rig.bus->modbus_reply_exception(reinterpret_cast<const uint8_t *>(request.constData()),
                                             code),
             result);
    QCOMPARE(rig.port->written.toHex(), written.toHex());
    QCOMPARE(rig.bus->lastError(), lastError);
}

void TstZelXModbusSlave::unknownFramingBuildsNoHeader()
{
    SlaveRig rig;
    rig.bus->setFraming(3);
    LogCapture log;
    uint8_t out[8] = {};
    // A length of 0 tells the caller that no header was built.
    QCOMPARE(rig.bus->build_response_basis({0, 3, 0}, out), 0);
    QVERIFY(log.lines().contains("(1)Unknown protocol: 3"));
    const QByteArray request = QByteArray::fromHex("002b");
    // With known framing this request gets exception 1; here the missing header must stop the
    // reply altogether, so nothing may be written.
    QCOMPARE(rig.bus->parseRequest(reinterpret_cast<const uint8_t *>(request.constData()), 2), 0);
    QVERIFY(rig.port->written.isEmpty());
}

void TstZelXModbusSlave::replyHelpersFollowTheFraming()
{
    SlaveRig rig;
    const QByteArray request = QByteArray::fromHex("1234"
                                                   "0300100002");
    const auto *bytes = reinterpret_cast<const uint8_t *>(request.constData());
    // Seven request bytes plus two for a CRC. RTU takes the CRC off the length, giving 7, and has
    // no transaction id, so it returns 0.
    int length = 9;
    QCOMPARE(rig.bus->prepare_response_tid(bytes, length), 0);
    QCOMPARE(length, 7);
    rig.port->feed(withSlaveCrc(QByteArray::fromHex("000300100002")));
    // The reply went out from the transmit frame; the received address and quantity are
    // copied over it.
    rig.bus->transmitFrame()[2] = 0xEE;
    // Returns the offset just after the copied bytes, 2 + 4 = 6, where a caller would go on
    // filling the frame. The 0xEE marker must be gone.
    QCOMPARE(rig.bus->copyFromRx(2, 4), 6);
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(rig.bus->transmitFrame()) + 2, 4).toHex(),
             QByteArray("00100002"));

    rig.bus->setFraming(2);
    length = 9;
    // In TCP the id is the first two bytes, high byte first, and the length stays 9 as there is no
    // CRC to take off.
    QCOMPARE(rig.bus->prepare_response_tid(bytes, length), 0x1234);
    QCOMPARE(length, 9);

    rig.bus->setASCII();
    rig.bus->transmitFrame()[2] = 0xEE;
    // In ASCII mode nothing is copied: the start offset comes back unchanged and the marker
    // survives.
    QCOMPARE(rig.bus->copyFromRx(2, 4), 2);
    QCOMPARE(int(rig.bus->transmitFrame()[2]), 0xEE);
}

ZEL_TEST(TstZelXModbusSlave)
#include "tst_zelxmodbus_slave.moc"
