// The host Modbus engine as a master, in memory: the request frames each builder writes (the
// CRC after them, low-order byte first), the limits that send nothing, the response checked
// against the request still in the transmit frame (the read results handed on, exceptions and
// wrong answers giving their last error and log line), and the header builders.
#include "modbusrig.h"

#include <support/logcapture.h>
#include <support/zeltestregistry.h>

#include <QtTest>

namespace
{

// The engine with each read hand-over and each check's result recorded.
class MasterModbus : public ZelXModbus
{
public:
    explicit MasterModbus(std::unique_ptr<ZelSerialPort> port) : ZelXModbus(std::move(port)) {}

    // One hand-over of read results. base is the fourth argument of the read call, returned with
    // the values it belongs to.
    struct Read {
        QList<int> values;
        int base;
    };
    QList<Read> reads;
    // One entry per checked response: the positive count the check returned, or -1 when it refused
    // the response.
    QList<int> checks;

    // Changes only the framing number; the other settings keep their constructed values.
    void useTcpFraming() { m_framing = 2; }

protected:
    int parseResponse() override
    {
        // The engine's own check runs first and does all the work, including the call of
        // deliverRead(); the override just notes its result and passes it on unchanged.
        const int result = ZelXModbus::parseResponse();
        checks << result;
        return result;
    }
    // The base version is not called, so the values end in this record. They are copied one by
    // one, which keeps them independent of the engine's array.
    void deliverRead(const uint16_t *values, int count, int base) override
    {
        Read read{{}, base};
        for (int i = 0; i < count; ++i)
            read.values << values[i];
        reads << read;
    }
};

struct MasterRig {
    MasterRig()
    {
        auto device = std::make_unique<ByteSerialPort>();
        // The bus takes over the port in the next line, so this pointer is the rig's way to feed
        // bytes and read what was written; it lives as long as the bus.
        port = device.get();
        bus = std::make_unique<MasterModbus>(std::move(device));
        // Stands in for the event loop: bytes fed to the port reach the decoder within the feed()
        // call, so the tests need no waiting.
        QObject::connect(port, &ZelSerialPort::readyRead, [this] { bus->readyRead(); });
        port->open(QStringLiteral("/dev/ttyTEST0"), 19200);
    }

    // Runs the named builder with its arguments; what it returned.
    int build(const QString &call, const QList<int> &a)
    {
        // value() gives 0 for a missing entry, so short argument lists work. Only writeRegisters
        // uses the words, from positions 4 and 5, and position 3 is just filled with 0 in its
        // rows.
        const uint16_t words[2] = {uint16_t(a.value(4)), uint16_t(a.value(5))};
        if (call == "readRegisters")
            return bus->readRegisters(a[0], a[1], a[2], a[3]);
        if (call == "readBits")
            return bus->readBits(a[0], a[1], a[2], a[3]);
        if (call == "readInputBits")
            return bus->readInputBits(a[0], a[1], a[2], a[3]);
        if (call == "writeRegister")
            return bus->writeRegister(a[0], a[1], a[2]);
        if (call == "modbus_write_bit")
            return bus->modbus_write_bit(a[0], a[1], a[2]);
        if (call == "writeBits")
            return bus->writeBits(a[0], a[1], a[2], uint16_t(a[3]));
        if (call == "writeRegisters")
            return bus->writeRegisters(a[0], a[1], a[2], words);
        // An unknown name gives a number that no row expects, so a misspelt call fails its row.
        return -100;
    }

    ByteSerialPort *port = nullptr;
    std::unique_ptr<MasterModbus> bus;
};

// A response of `count` registers, value 1000 + i, with its CRC.
QByteArray registersResponse(int count)
{
    // Unit 1 and function 3, to match the read request the test sends first.
    QByteArray frame = QByteArray::fromHex("0103");
    // The byte count has to fit one byte: 125 registers give 250, while 128 would overflow it.
    frame.append(char(2 * count));
    for (int i = 0; i < count; ++i) {
        // Registers go high byte first: 1000 is 0x03E8, sent as 03 E8.
        frame.append(char((1000 + i) >> 8));
        frame.append(char((1000 + i) & 0xFF));
    }
    const uint16_t crc =
        ZelXModbus::crc16(reinterpret_cast<const uint8_t *>(frame.constData()), frame.size());
    // crc16() keeps the byte to be sent first in its upper half, so the upper half is appended
    // first.
    frame.append(char(crc >> 8));
    frame.append(char(crc & 0xFF));
    return frame;
}

} // namespace

// The master tests follow one path: a builder writes a request and leaves it in the transmit
// frame, the test feeds an answer, and the engine compares the two before handing on any values.
// That makes the order fixed, since an answer without a preceding request has nothing to be
// compared with. requestFrames() and closedPortSendsNothingAndArmsNothing() look at the sending
// half, responseChecks() and fullRegisterResponseStoredWhole() at the whole path. The last three
// tests call the length and header helpers directly.
class TstZelXModbusMaster : public QObject
{
    Q_OBJECT

private slots:
    void requestFrames_data();
    void requestFrames();
    void closedPortSendsNothingAndArmsNothing();
    void responseChecks_data();
    void responseChecks();
    void fullRegisterResponseStoredWhole();
    void responseLengthFromRequest_data();
    void responseLengthFromRequest();
    void requestBasisNeedsTheOwnUnit();
    void tcpBasisCountsTransactions();
};

void TstZelXModbusMaster::requestFrames_data()
{
    QTest::addColumn<QString>("call");
    QTest::addColumn<QList<int>>("args");
    QTest::addColumn<QByteArray>("frame");
    QTest::addColumn<int>("result");
    QTest::addColumn<int>("lastError");

    // Address 4096 is 0x1000. The result is the number of bytes written, the CRC included: 6 + 2 =
    // 8.
    QTest::newRow("read one register") << "readRegisters" << QList<int>{1, 4096, 1, 100}
                                       << QByteArray::fromHex("01031000000180ca") << 8 << 0;
    // Too large a register count is not refused: the request still goes out, with quantity 1. The
    // coil and input calls behave differently and send nothing.
    QTest::newRow("read of 200 registers asks 1")
        << "readRegisters" << QList<int>{1, 0, 200, 100} << QByteArray::fromHex("010300000001840a")
        << 8 << 0;
    // 4464 is 0x1170. Seven header bytes, two data bytes and the CRC make 11.
    QTest::newRow("write one register") << "writeRegisters" << QList<int>{1, 4096, 1, 0, 4464}
                                        << QByteArray::fromHex("011010000001021170ba25") << 11 << 0;
    QTest::newRow("write register 4090")
        << "writeRegisters" << QList<int>{1, 4090, 1, 0, 4464}
        << QByteArray::fromHex("01100ffa000102117040be") << 11 << 0;
    // The count falls back to 2, so both words are sent: 3000 as 0BB8 and 4000 as 0FA0, with a
    // byte count of 4.
    QTest::newRow("write of 124 registers writes 2")
        << "writeRegisters" << QList<int>{1, 0, 124, 0, 3000, 4000}
        << QByteArray::fromHex("011000000002040bb80fa07426") << 13 << 0;
    // The value 3 switches on the first two of the eight coils, and eight coils need a single data
    // byte: 7 + 1 + 2 = 10.
    QTest::newRow("write eight coils") << "writeBits" << QList<int>{1, 16, 8, 3}
                                       << QByteArray::fromHex("010f0010000801037f57") << 10 << 0;
    // Refused before anything is written: an empty frame, -1 and a last error that names the
    // reason.
    QTest::newRow("write of 1969 coils") << "writeBits" << QList<int>{1, 16, 1969, 3}
                                         << QByteArray() << -1 << ZelXModbus::TooManyData;
    QTest::newRow("read eight inputs") << "readInputBits" << QList<int>{1, 32, 8, 100}
                                       << QByteArray::fromHex("0102002000087806") << 8 << 0;
    QTest::newRow("read of 2001 coils") << "readBits" << QList<int>{1, 0, 2001, 100} << QByteArray()
                                        << -1 << ZelXModbus::TooManyData;
    QTest::newRow("write single register 300") << "writeRegister" << QList<int>{1, 5, 300}
                                               << QByteArray::fromHex("01060005012c9986") << 8 << 0;
    // On is sent as FF00 and not as the 1 that was passed in.
    QTest::newRow("switch coil 7 on") << "modbus_write_bit" << QList<int>{1, 7, 1}
                                      << QByteArray::fromHex("01050007ff003dfb") << 8 << 0;
}

void TstZelXModbusMaster::requestFrames()
{
    QFETCH(QString, call);
    QFETCH(QList<int>, args);
    QFETCH(QByteArray, frame);
    QFETCH(int, result);
    QFETCH(int, lastError);
    MasterRig rig;
    QCOMPARE(rig.build(call, args), result);
    QCOMPARE(rig.port->written.toHex(), frame.toHex());
    QCOMPARE(rig.bus->lastError(), lastError);
    // Only a request that went out awaits a response.
    QCOMPARE(rig.bus->expectedType(), frame.isEmpty() ? 0 : 1);
}

void TstZelXModbusMaster::closedPortSendsNothingAndArmsNothing()
{
    MasterRig rig;
    rig.port->close();
    // The result 0 says that nothing was sent. The next call returns 8 although nothing was sent
    // either, so for the bit reads a positive result does not prove that a request went out.
    QCOMPARE(rig.bus->readRegisters(1, 4096, 1, 100), 0);
    // The bit reads still give their count.
    QCOMPARE(rig.bus->readInputBits(1, 32, 8, 100), 8);
    QVERIFY(rig.port->written.isEmpty());
    QCOMPARE(rig.bus->expectedType(), 0);
}

void TstZelXModbusMaster::responseChecks_data()
{
    QTest::addColumn<QString>("call");
    QTest::addColumn<QList<int>>("args");
    QTest::addColumn<QByteArray>("response");
    // The value returned by the check: the number of values or 1 for a confirmed write, and -1 for
    // a refused response.
    QTest::addColumn<int>("checked");
    // The values handed on and their base; none when the list is empty.
    QTest::addColumn<QList<int>>("values");
    QTest::addColumn<int>("base");
    QTest::addColumn<int>("lastError");
    QTest::addColumn<QString>("logLine");

    QTest::newRow("register 42") << "readRegisters" << QList<int>{1, 4096, 1, 100}
                                 << QByteArray::fromHex("010302002a399b") << 1 << QList<int>{42}
                                 << 100 << 0 << QString();
    // The eight inputs arrive packed in one data byte and are handed on as the single value 5, not
    // as eight values.
    QTest::newRow("inputs 5") << "readInputBits" << QList<int>{1, 32, 8, 100}
                              << QByteArray::fromHex("01020105618b") << 1 << QList<int>{5} << 100
                              << 0 << QString();
    // The answer repeats address and quantity of the request without the data. It confirms the
    // write, so there are no values to hand on.
    QTest::newRow("write echoed") << "writeRegisters" << QList<int>{1, 4096, 1, 0, 4464}
                                  << QByteArray::fromHex("0110100000010509") << 1 << QList<int>{}
                                  << 0 << 0 << QString();
    // The request wrote one register and the answer confirms two, so it is refused even though its
    // CRC matches.
    QTest::newRow("write echo of another quantity")
        << "writeRegisters" << QList<int>{1, 4096, 1, 0, 4464}
        << QByteArray::fromHex("0110100000024508") << -1 << QList<int>{} << 0
        << ZelXModbus::InvalidData << QString();
    // 83 is function 3 with the top bit set, which marks an exception, and the next byte is its
    // code 2. The last error is ExceptionBase + 2.
    QTest::newRow("exception: illegal data address")
        << "readRegisters" << QList<int>{1, 4096, 1, 100} << QByteArray::fromHex("018302c0f1") << -1
        << QList<int>{} << 0 << ZelXModbus::ExceptionBase + 2 << "MB:E0:";
    // One register was asked for, which means two data bytes, but the answer brings four.
    QTest::newRow("another length") << "readRegisters" << QList<int>{1, 4096, 1, 100}
                                    << QByteArray::fromHex("010304002a002b9be4") << -1
                                    << QList<int>{} << 0 << ZelXModbus::InvalidData << "MB:E1:";
    // The length fits the request; only the function differs, 4 instead of 3.
    QTest::newRow("another function")
        << "readRegisters" << QList<int>{1, 4096, 1, 100} << QByteArray::fromHex("010402002a38ef")
        << -1 << QList<int>{} << 0 << ZelXModbus::InvalidData << "EMBBADDATA";
}

void TstZelXModbusMaster::responseChecks()
{
    QFETCH(QString, call);
    QFETCH(QList<int>, args);
    QFETCH(QByteArray, response);
    QFETCH(int, checked);
    QFETCH(QList<int>, values);
    QFETCH(int, base);
    QFETCH(int, lastError);
    QFETCH(QString, logLine);
    MasterRig rig;
    LogCapture log;
    // Has to come before the feed: it puts the request into the transmit frame and makes the
    // decoder expect a response.
    QVERIFY(rig.build(call, args) > 0);
    rig.port->feed(response);
    // Exactly one check per answer. The two CRC bytes left over start a new frame and must not
    // lead to a second check.
    QCOMPARE(rig.bus->checks, QList<int>{checked});
    QCOMPARE(rig.bus->reads.size(), values.isEmpty() ? 0 : 1);
    if (!values.isEmpty()) {
        QCOMPARE(rig.bus->reads[0].values, values);
        QCOMPARE(rig.bus->reads[0].base, base);
    }
    QCOMPARE(rig.bus->lastError(), lastError);
    if (!logLine.isEmpty())
        QVERIFY2(log.contains(logLine), qPrintable(log.lines().join('\n')));
    if (lastError == ZelXModbus::ExceptionBase + 2)
        QCOMPARE(QString::fromLatin1(modbus_strerror(rig.bus->lastError())),
                 QStringLiteral("Illegal data address"));
    // The decoder awaits a request again.
    QCOMPARE(rig.bus->expectedType(), 0);
}

void TstZelXModbusMaster::fullRegisterResponseStoredWhole()
{
    MasterRig rig;
    QCOMPARE(rig.bus->readRegisters(1, 0, 125, 200), 8);
    // Bytes 4 and 5 hold the quantity: 125 is 0x007D, sent as asked and not replaced as in the row
    // with 200 registers.
    QCOMPARE(rig.port->written.mid(4, 2).toHex(), QByteArray("007d"));
    rig.port->feed(registersResponse(125));
    // The check returns the number of registers. The answer is 3 + 250 + 2 = 255 bytes long, which
    // also tests the decoder with a long frame.
    QCOMPARE(rig.bus->checks, QList<int>{125});
    QCOMPARE(rig.bus->reads.size(), 1);
    QList<int> expected;
    // The values run from 1000 to 1124, all different, so a shifted or lost register would show.
    for (int i = 0; i < 125; ++i)
        expected << 1000 + i;
    QCOMPARE(rig.bus->reads[0].values, expected);
    QCOMPARE(rig.bus->reads[0].base, 200);
}

void TstZelXModbusMaster::responseLengthFromRequest_data()
{
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<int>("length");

    // Unit, function, address, quantity: the length after the unit byte plus the unit byte.
    QTest::newRow("8 coils") << QByteArray::fromHex("010100000008") << 4;
    // Nine bits need two data bytes: unit, function, byte count and 2 make 5. Eight coils fit in
    // one byte and give 4. The CRC is not counted.
    QTest::newRow("9 inputs") << QByteArray::fromHex("010200000009") << 5;
    // Two bytes per register: 3 + 2 x 2 = 7.
    QTest::newRow("2 registers") << QByteArray::fromHex("010300000002") << 7;
    QTest::newRow("4 input registers") << QByteArray::fromHex("010400100004") << 11;
    QTest::newRow("exception status") << QByteArray::fromHex("010700000000") << 4;
    // The length of this answer cannot be told from the request, so -1 means that every length is
    // accepted.
    QTest::newRow("server id: any") << QByteArray::fromHex("011100000000") << -1;
    // The answer is an echo of the request, so it has the same 6 bytes.
    QTest::newRow("single write") << QByteArray::fromHex("01060005012c") << 6;
}

void TstZelXModbusMaster::responseLengthFromRequest()
{
    QFETCH(QByteArray, request);
    QFETCH(int, length);
    MasterRig rig;
    QCOMPARE(rig.bus->compute_response_length_from_request(
                 reinterpret_cast<const uint8_t *>(request.constData())),
             length);
}

void TstZelXModbusMaster::requestBasisNeedsTheOwnUnit()
{
    MasterRig rig;
    // The filler AA shows whether a refused call has written into the buffer.
    uint8_t out[12] = {0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA};
    // No unit has been set yet, so the builder returns 0 and leaves the buffer alone. A caller has
    // to check for 0 before it sends.
    QCOMPARE(rig.bus->build_request_basis(3, 16, 2, out), 0);
    QCOMPARE(out[0], uint8_t(0xAA));
    QCOMPARE(rig.bus->set_slave(248), -1);
    QCOMPARE(rig.bus->lastError(), ZelXModbus::InvalidArgument);
    // The refused 248 was not stored, so there is still no unit and the result is 0 again.
    QCOMPARE(rig.bus->build_request_basis(3, 16, 2, out), 0);
    // 255 is accepted although it lies above the refused 248, so the valid units are not one
    // unbroken range.
    QCOMPARE(rig.bus->set_slave(255), 0);
    QCOMPARE(rig.bus->build_request_basis(3, 16, 2, out), 6);
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(out), 6).toHex(),
             QByteArray("ff0300100002"));
    QCOMPARE(rig.bus->set_slave(17), 0);
    // A new unit replaces the old one: 17 is 0x11, and 4096 and 4464 follow as 1000 and 1170, high
    // byte first.
    QCOMPARE(rig.bus->build_request_basis(6, 4096, 4464, out), 6);
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(out), 6).toHex(),
             QByteArray("110610001170"));
}

void TstZelXModbusMaster::tcpBasisCountsTransactions()
{
    MasterRig rig;
    rig.bus->useTcpFraming();
    QCOMPARE(rig.bus->set_slave(1), 0);
    uint8_t first[12] = {};
    uint8_t second[12] = {};
    // Twelve bytes: six of TCP header, then the same six that RTU framing builds.
    QCOMPARE(rig.bus->build_request_basis(3, 4096, 1, first), 12);
    QCOMPARE(rig.bus->build_request_basis(3, 4096, 1, second), 12);
    const int a = (first[0] << 8) | first[1];
    const int b = (second[0] << 8) | second[1];
    // Only the step between two requests is checked, not the starting number. The modulo covers
    // the wrap of the two-byte counter from 65535 to 0.
    QCOMPARE(b, (a + 1) % 65536);
    // Bytes 2 and 3 are the protocol number, 0 for Modbus. The length in bytes 4 and 5 is not
    // compared, because it is filled in when the frame is sent.
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(second + 2), 2).toHex(), QByteArray("0000"));
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(second + 6), 6).toHex(),
             QByteArray("010310000001"));
}

ZEL_TEST(TstZelXModbusMaster)
#include "tst_zelxmodbus_master.moc"
