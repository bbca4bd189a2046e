// The host Modbus engine in memory: the CRC, the checksum each framing adds, the decoder fed
// through the port's readyRead() (whole, in every split and past the frame's room), the length
// tables, the error texts, the framing switches and the data helpers. The frames are Modbus
// RTU read-holding-registers traffic: unit 1 asks for register 0 (01 03 00 00 00 01, CRC 84 0A)
// and gets the value 42 (01 03 02 00 2A, CRC 39 9B).
#include "modbusrig.h"

#include <support/logcapture.h>
#include <support/zeltestregistry.h>

#include <QtTest>

namespace
{

// The request has no CRC because sending adds it, while the response is kept as it arrives, with
// its CRC. readResponse.left(5) is therefore the part the CRC covers.
const QByteArray readRequest = QByteArray::fromHex("010300000001");
const QByteArray readResponse = QByteArray::fromHex("010302002a399b");

// The log lines from the first one holding `start` on.
QStringList linesFrom(const QStringList &lines, const QString &start)
{
    for (int i = 0; i < lines.size(); ++i) {
        if (lines[i].contains(start))
            return lines.mid(i);
    }
    return {};
}

} // namespace

// The tests drive the engine through MemoryModbus, whose port keeps written bytes in memory and
// passes fed bytes on through readyRead(). Decoding depends on state that has to be set first:
// receive_msg_req() makes the decoder expect a response, and without it the same bytes are read as
// a request. Unless a test switches the framing, it runs in the constructed state, where the
// checksum length is 0 and the CRC is looked up behind the counted frame. The CRC, bit, float and
// error text helpers are called without an engine.
class TstZelXModbus : public QObject
{
    Q_OBJECT

private slots:
    void crc16_data();
    void crc16();
    void sendWithPortClosedWritesNothing();
    void sendAddsTheFramingsChecksum_data();
    void sendAddsTheFramingsChecksum();
    void responseInOneChunkReachesTheCheck();
    void responseInTwoChunksDecodesOnce_data();
    void responseInTwoChunksDecodesOnce();
    void changedCrcByteFailsTheFrame_data();
    void changedCrcByteFailsTheFrame();
    void parseBufferFillsNeitherFrameNorAccumulator();
    void chunkPastTheFramesRoomEndsTheFrame();
    void setRtuCountsTheCrcIntoTheFrame();
    void lengthTables_data();
    void lengthTables();
    void errorTexts_data();
    void errorTexts();
    void reinitSetsRateAndFraming_data();
    void reinitSetsRateAndFraming();
    void reinitWhileDisabledDoesNothing();
    void bitHelpers();
    void floatRoundTrip();
    void udpEntryOnlyLogs();
};

void TstZelXModbus::crc16_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("crc");
    // The upper half of the result is the byte that goes out first: 0x840A is sent as 84, then 0A.
    QTest::newRow("read request") << readRequest << 0x840A;
    QTest::newRow("read response") << readResponse.left(5) << 0x399B;
    // With no bytes the start value FFFF comes back unchanged.
    QTest::newRow("no bytes") << QByteArray() << 0xFFFF;
}

void TstZelXModbus::crc16()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, crc);
    QCOMPARE(int(ZelXModbus::crc16(reinterpret_cast<const uint8_t *>(bytes.constData()),
                                   bytes.size())),
             crc);
}

void TstZelXModbus::sendWithPortClosedWritesNothing()
{
    // The rig does not open its port by itself, so leaving out open() is the whole setup here.
    MemoryModbus rig;
    QCOMPARE(sendThrough(*rig.bus, readRequest), 0);
    QVERIFY(rig.port->written.isEmpty());
    QCOMPARE(rig.port->flushes, 0);
    QCOMPARE(rig.bus->transmitSize(), 0);
}

void TstZelXModbus::sendAddsTheFramingsChecksum_data()
{
    // 0 keeps the constructed RTU state, 1 calls setASCII() and 2 calls useTcpFraming().
    QTest::addColumn<int>("framing");
    QTest::addColumn<QByteArray>("frame");
    QTest::addColumn<QByteArray>("written");
    QTest::addColumn<int>("delay");
    QTest::newRow("RTU: CRC low-order byte first")
        << 0 << readRequest << QByteArray::fromHex("010300000001840a") << 0;
    // 01 + 03 + 01 = 5; its two's complement is FB.
    QTest::newRow("ASCII: LRC") << 1 << readRequest << QByteArray::fromHex("010300000001fb") << 2;
    // A 12-byte request: transaction 7, protocol 0, unit 17 reads 3 registers from 107.
    QTest::newRow("TCP: length field")
        << 2 << QByteArray::fromHex("00070000ffff1103006b0003")
        << QByteArray::fromHex("000700000006" "1103006b0003") << 0;
}

void TstZelXModbus::sendAddsTheFramingsChecksum()
{
    QFETCH(int, framing);
    QFETCH(QByteArray, frame);
    QFETCH(QByteArray, written);
    QFETCH(int, delay);
    MemoryModbus rig;
    rig.open();
    if (framing == 1)
        rig.bus->setASCII();
    else if (framing == 2)
        rig.bus->useTcpFraming();
    LogCapture log;
    // The returned size includes the checksum: 6 + 2 = 8 for RTU, 6 + 1 = 7 for ASCII and an
    // unchanged 12 for TCP.
    QCOMPARE(sendThrough(*rig.bus, frame), written.size());
    QCOMPARE(rig.port->written, written);
    QCOMPARE(rig.port->flushes, 1);
    QCOMPARE(rig.bus->transmitSize(), written.size());
    QCOMPARE(rig.bus->transmitDelay(), delay);
    QVERIFY(!log.contains("###WRITE###"));
}

void TstZelXModbus::responseInOneChunkReachesTheCheck()
{
    MemoryModbus rig;
    // Sets the decoder to expect a response. A request with function 3 has four bytes after the
    // function, a response a byte count and its data, so the expected type decides where the frame
    // ends.
    rig.bus->receive_msg_req();
    rig.port->feed(readResponse);
    QCOMPARE(rig.bus->responses.size(), 1);
    // Unit, function, byte count and two data bytes make 5; the CRC is not part of the length.
    QCOMPARE(rig.bus->responses[0].length, 5);
    QCOMPARE(rig.bus->responses[0].bytes, readResponse.left(5));
    QCOMPARE(rig.bus->lastError(), 0);
    // Counts every byte from the port, the CRC included, unlike the frame length.
    QCOMPARE(rig.bus->receivedBytes(), 7);
    // The CRC bytes begin a request frame, which waits for its own CRC.
    QVERIFY(rig.bus->requests.isEmpty());
    // After a response the decoder expects a request again, so each further response needs a new
    // receive_msg_req().
    QCOMPARE(rig.bus->expectedType(), 0);
    QCOMPARE(rig.bus->frameLength(), 2);
    QCOMPARE(rig.bus->idata(0), 0x39);
    QCOMPARE(rig.bus->idata(1), 0x9B);
    // The accumulator holds that frame only.
    QCOMPARE(rig.bus->accumulated(), 2);
}

void TstZelXModbus::responseInTwoChunksDecodesOnce_data()
{
    QTest::addColumn<QList<int>>("chunks");
    // The splits after bytes 5 and 6 are the delicate ones: the frame is complete at 5 bytes, but
    // its CRC is missing or only half there, so the check has to wait for the rest.
    for (int at = 1; at <= 6; ++at)
        QTest::addRow("split after byte %d", at) << QList<int>{at, 7 - at};
    QTest::newRow("byte by byte") << QList<int>{1, 1, 1, 1, 1, 1, 1};
}

void TstZelXModbus::responseInTwoChunksDecodesOnce()
{
    QFETCH(QList<int>, chunks);
    MemoryModbus rig;
    rig.bus->receive_msg_req();
    LogCapture log;
    int at = 0;
    for (const int size : chunks) {
        rig.port->feed(readResponse.mid(at, size));
        at += size;
    }
    // Exactly one response, however the bytes were cut: a check made too early would log an error,
    // and a repeated one would add a second entry.
    QCOMPARE(rig.bus->responses.size(), 1);
    QCOMPARE(rig.bus->responses[0].length, 5);
    QCOMPARE(rig.bus->responses[0].bytes, readResponse.left(5));
    QCOMPARE(rig.bus->lastError(), 0);
    QVERIFY(!log.contains("Modbus message Error!"));
    QCOMPARE(rig.bus->frameLength(), 2);
}

void TstZelXModbus::changedCrcByteFailsTheFrame_data()
{
    QTest::addColumn<int>("position");
    QTest::newRow("first CRC byte") << 5;
    QTest::newRow("second CRC byte") << 6;
}

void TstZelXModbus::changedCrcByteFailsTheFrame()
{
    QFETCH(int, position);
    MemoryModbus rig;
    rig.bus->receive_msg_req();
    QByteArray bad = readResponse;
    // Flips the lowest bit, so 39 becomes 38 or 9B becomes 9A. The cast is there because the XOR
    // yields an int.
    bad[position] = static_cast<char>(bad[position] ^ 0x01);
    LogCapture log;
    rig.port->feed(bad);
    QVERIFY(rig.bus->responses.isEmpty());
    QCOMPARE(rig.bus->lastError(), ZelXModbus::InvalidCrc);
    // Also makes sure that linesFrom() finds its line, since lines[0] is read next.
    QCOMPARE(log.count("Modbus message Error!"), 1);
    const QStringList lines = linesFrom(log.lines(), "Modbus message Error!");
    QVERIFY(lines[0].contains("Modbus message Error! 5"));
    // Behind the message, which ends with the frame length, the log has one line per frame byte in
    // lower-case hex, without the CRC.
    QCOMPARE(lines.mid(1, 5), (QStringList{"01", "03", "02", "00", "2a"}));
    // The decoder starts again: a sound response after a request of ours is taken.
    rig.bus->receive_msg_req();
    rig.port->feed(readResponse);
    QCOMPARE(rig.bus->responses.size(), 1);
}

void TstZelXModbus::parseBufferFillsNeitherFrameNorAccumulator()
{
    MemoryModbus rig;
    rig.bus->receive_msg_req();
    LogCapture log;
    // A direct call skips the port. The three bytes advance the frame length, but their values are
    // not stored: idata(1) stays 0 although the second byte is 03.
    rig.bus->parseBuffer(reinterpret_cast<const uint8_t *>(readResponse.constData()), 3);
    QVERIFY(log.contains("ZelXModbus::parseBuffer 3"));
    QCOMPARE(rig.bus->frameLength(), 3);
    QCOMPARE(rig.bus->accumulated(), 0);
    QCOMPARE(rig.bus->idata(1), 0);
    QCOMPARE(rig.bus->receivedBytes(), 0);
    // A length of 0 returns before the log line, so the count stays at 1 and the null pointer is
    // not read.
    rig.bus->parseBuffer(nullptr, 0);
    QCOMPARE(log.count("ZelXModbus::parseBuffer"), 1);
}

void TstZelXModbus::chunkPastTheFramesRoomEndsTheFrame()
{
    // ASCII framing never completes a frame, so one long chunk runs to the frame's end.
    MemoryModbus rig;
    rig.bus->setASCII();
    // Type 0 stands for a request, as in the length tables below.
    rig.bus->receive_msg(0);
    LogCapture log;
    rig.port->feed(QByteArray(1500, ':'));
    // A single error, because the bytes left after the first frame do not fill a second one.
    QCOMPARE(log.count("Modbus message Error!"), 1);
    QVERIFY(log.contains("Modbus message Error! 1024"));
    // The byte that found no room ended the frame; the rest began a new one.
    QCOMPARE(rig.bus->frameLength(), 1500 - 1024 - 1);
    QCOMPARE(rig.bus->accumulated(), 1500 - 1024 - 1);
    QCOMPARE(rig.bus->receivedBytes(), 1500);
}

void TstZelXModbus::setRtuCountsTheCrcIntoTheFrame()
{
    // After the switch the CRC is part of the counted frame and the check looks for it after
    // the frame: the frame fails (the constructed state is the one in use).
    MemoryModbus rig;
    rig.bus->setRTU();
    QCOMPARE(rig.bus->checksumLength(), 2);
    rig.bus->receive_msg_req();
    LogCapture log;
    rig.port->feed(readResponse);
    QVERIFY(rig.bus->responses.isEmpty());
    // The counted length is 5 + 2 = 7 here, against 5 in the constructed state.
    QVERIFY(log.contains("Modbus message Error! 7"));
    // The frame fails without a recorded error, so lastError() alone does not show this failure.
    QCOMPARE(rig.bus->lastError(), 0);
}

void TstZelXModbus::lengthTables_data()
{
    QTest::addColumn<int>("function");
    // 1 is a response and 0 a request. meta is the number of bytes between the function and the
    // data, and data is the length read from the frame once those bytes are in.
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("meta");
    QTest::addColumn<int>("data");
    // The frame after the unit: the function, 7 at the byte count of a response, 11 at the
    // byte count of a write-multiple request and 13 at that of a read-write request.
    for (int f = 0; f <= 4; ++f) {
        QTest::addRow("F%d response", f) << f << 1 << 1 << 7;
        QTest::addRow("F%d request", f) << f << 0 << 4 << 0;
    }
    // A single write is answered by its own echo, so both directions have the same four bytes.
    for (int f : {5, 6}) {
        QTest::addRow("F%d response", f) << f << 1 << 4 << 0;
        QTest::addRow("F%d request", f) << f << 0 << 4 << 0;
    }
    // The request has address, quantity and byte count, 2 + 2 + 1 = 5, and the response returns
    // address and quantity only.
    for (int f : {15, 16}) {
        QTest::addRow("F%d response", f) << f << 1 << 4 << 0;
        QTest::addRow("F%d request", f) << f << 0 << 5 << 11;
    }
    QTest::newRow("F17 response") << 17 << 1 << 1 << 7;
    QTest::newRow("F17 request") << 17 << 0 << 0 << 0;
    QTest::newRow("F23 response") << 23 << 1 << 1 << 7;
    // Two addresses, two quantities and one byte count: 4 x 2 + 1 = 9.
    QTest::newRow("F23 request") << 23 << 0 << 9 << 13;
    // An exception response has a single code byte after the function and no data.
    QTest::newRow("exception 0x83 response") << 0x83 << 1 << 1 << 0;
    QTest::newRow("exception 0x83 request") << 0x83 << 0 << 0 << 0;
}

void TstZelXModbus::lengthTables()
{
    QFETCH(int, function);
    QFETCH(int, type);
    QFETCH(int, meta);
    QFETCH(int, data);
    MemoryModbus rig;
    // The three possible byte counts sit at indexes 2, 6 and 10 with different values, so the
    // result shows which one was read: 7, 11 or 13.
    const uint8_t frame[12] = {1, uint8_t(function), 7, 0, 0, 0, 11, 0, 0, 0, 13, 0};
    QCOMPARE(int(rig.bus->compute_meta_length_after_function(function, type)), meta);
    QCOMPARE(rig.bus->compute_data_length_after_meta(frame, type), data);
}

void TstZelXModbus::errorTexts_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("text");
    // Exception n has the code 112345678 + n, so 112345680 is exception 2. The codes from
    // 112345690 on are the engine's own errors and not answers from a device.
    QTest::newRow("exception 1") << 112345679 << "Illegal function";
    QTest::newRow("exception 2") << 112345680 << "Illegal data address";
    QTest::newRow("exception 3") << 112345681 << "Illegal data value";
    QTest::newRow("exception 4") << 112345682 << "Slave device or server failure";
    QTest::newRow("exception 5") << 112345683 << "Acknowledge";
    QTest::newRow("exception 6") << 112345684 << "Slave device or server is busy";
    QTest::newRow("exception 7") << 112345685 << "Negative acknowledge";
    QTest::newRow("exception 8") << 112345686 << "Memory parity error";
    // Code 9 lies inside the exception range but has no text of its own, so it falls back to the
    // general one.
    QTest::newRow("exception 9") << 112345687 << "MODBUS: Unknown error";
    QTest::newRow("exception 10") << 112345688 << "Gateway path unavailable";
    QTest::newRow("exception 11") << 112345689 << "Target device failed to respond";
    QTest::newRow("CRC") << 112345690 << "Invalid CRC";
    QTest::newRow("data") << 112345691 << "Invalid data";
    QTest::newRow("exception 12 or above") << 112345692 << "Invalid exception code";
    QTest::newRow("too many") << 112345694 << "Too many data";
    QTest::newRow("invalid argument") << 22 << "MODBUS: Unknown error";
    QTest::newRow("read exception status") << 123 << "MODBUS: Unknown error";
    QTest::newRow("other") << 7 << "MODBUS: Unknown error";
}

void TstZelXModbus::errorTexts()
{
    QFETCH(int, code);
    QFETCH(QString, text);
    QCOMPARE(QString::fromLatin1(modbus_strerror(code)), text);
}

void TstZelXModbus::reinitSetsRateAndFraming_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("ascii");
    QTest::addColumn<int>("rate");
    QTest::newRow("index 0") << 0 << 0 << 1200;
    QTest::newRow("index 4") << 4 << 0 << 19200;
    QTest::newRow("index 7") << 7 << 0 << 76800;
    QTest::newRow("index 9") << 9 << 0 << 115200;
    // A negative index is accepted and gives the same rate as index 9.
    QTest::newRow("index -1") << -1 << 0 << 115200;
    QTest::newRow("index 3, ASCII") << 3 << 1 << 9600;
}

void TstZelXModbus::reinitSetsRateAndFraming()
{
    QFETCH(int, index);
    QFETCH(int, ascii);
    QFETCH(int, rate);
    MemoryModbus rig;
    LogCapture log;
    QCOMPARE(rig.bus->reinit(index, 17, ascii), 1);
    // The line holds the unit number and the rate found for the index, such as "17 19200" for
    // index 4.
    QVERIFY2(log.contains(QString("MODBUS->RE-INIT: 17 %1").arg(rate)), qPrintable(log.lines().join('\n')));
    QCOMPARE(rig.bus->storedBaudRate(), rate);
    QCOMPARE(rig.bus->framing(), ascii);
    // One LRC byte or two CRC bytes. For RTU this is the state after setRTU(), not the constructed
    // one with length 0.
    QCOMPARE(rig.bus->checksumLength(), ascii ? 1 : 2);
    QVERIFY(log.contains(ascii ? "Modbus-ASCII" : "Modbus-RTU"));
}

void TstZelXModbus::reinitWhileDisabledDoesNothing()
{
    MemoryModbus rig;
    rig.bus->setEnabled(0);
    LogCapture log;
    // The arguments ask for 76800 baud and ASCII, so the unchanged values below show that a
    // disabled engine takes over neither. The result 0 tells this apart from the 1 of a completed
    // reinit.
    QCOMPARE(rig.bus->reinit(7, 3, 1), 0);
    QVERIFY(log.lines().isEmpty());
    QCOMPARE(rig.bus->storedBaudRate(), 19200);
    QCOMPARE(rig.bus->framing(), 0);
    QCOMPARE(rig.bus->checksumLength(), 0);
}

void TstZelXModbus::bitHelpers()
{
    // Bits 0, 2 and 3 set: 13; the four bits after the eighth are not read.
    const uint8_t bits[12] = {1, 0, 1, 1, 0, 0, 0, 0, 1, 1, 1, 1};
    // A count of 12 is cut to the 8 bits a byte can hold, so the result equals that of the next
    // line.
    QCOMPARE(int(modbus_get_byte_from_bits(bits, 0, 12)), 13);
    QCOMPARE(int(modbus_get_byte_from_bits(bits, 0, 8)), 13);
    // Reading starts at index 2, whose bit becomes the lowest: 1, 1, 0 gives 3.
    QCOMPARE(int(modbus_get_byte_from_bits(bits, 2, 3)), 3);
    QCOMPARE(int(modbus_get_byte_from_bits(bits, 0, 0)), 0);

    uint8_t dest[12] = {9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9};
    // The lowest bit goes first: A5 is 1, 0, 1, 0, 0, 1, 0, 1 at indexes 2 to 9. The 9s on both
    // sides show that nothing else is written.
    modbus_set_bits_from_byte(dest, 2, 0xA5);
    QCOMPARE(QByteArray(reinterpret_cast<char *>(dest), 12),
             QByteArray::fromHex("090901000100000100010909"));
    const uint8_t bytes[2] = {0xFF, 0x02};
    uint8_t spread[11] = {9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9};
    // Eight bits come from FF and the last two from 02, as 0 and 1. Index 10 keeps its 9, because
    // the count ends inside the second byte.
    modbus_set_bits_from_bytes(spread, 0, 10, bytes);
    QCOMPARE(QByteArray(reinterpret_cast<char *>(spread), 11),
             QByteArray::fromHex("0101010101010101000109"));
}

void TstZelXModbus::floatRoundTrip()
{
    // 1.5 is 0x3FC00000: the low half 0000 in the first word.
    uint16_t words[2] = {1, 1};
    modbus_set_float(1.5f, words);
    QCOMPARE(int(words[0]), 0x0000);
    QCOMPARE(int(words[1]), 0x3FC0);
    QCOMPARE(modbus_get_float(words), 1.5f);
    // 250.75 is 0x437AC000, again with the low half in the first word.
    const uint16_t wordsOf250_75[2] = {0xC000, 0x437A};
    QCOMPARE(modbus_get_float(wordsOf250_75), 250.75f);
}

void TstZelXModbus::udpEntryOnlyLogs()
{
    LogCapture log;
    udpModbusReadHandler(reinterpret_cast<const uint8_t *>(readResponse.constData()),
                         readResponse.size());
    // One line with the size is the whole effect checked: 5 frame bytes and 2 CRC bytes give 7.
    QCOMPARE(log.lines().size(), 1);
    QVERIFY(log.contains("udpModbusReadHandler=== 7"));
}

ZEL_TEST(TstZelXModbus)
#include "tst_zelxmodbus.moc"
