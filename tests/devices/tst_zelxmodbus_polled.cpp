// The host Modbus engine's polled mode, in memory and tick by tick: the transmitter metering
// the pending frame into the polled output (bytes in RTU framing, ':' hex CR LF in ASCII), the
// request ring and its client acting on every fourth call, and the receive watchdog that
// repeats a request whose response does not come, four sends at most. Requests the client sends
// are read from the port; expected frames carry the CRC worked out apart from the engine.
#include "modbusrig.h"

#include <support/logcapture.h>
#include <support/zeltestregistry.h>

#include <QtTest>

namespace
{

// The engine with a frame made pending, a ring slot of any kind queued, and the read results
// recorded.
class PolledModbus : public ZelXModbus
{
public:
    explicit PolledModbus(std::unique_ptr<ZelSerialPort> port) : ZelXModbus(std::move(port)) {}

    // Loads the transmit buffer directly, past the frame builders, so nothing reaches the port and
    // no check bytes are added. The delay is cleared too, which lets the very next poll() start
    // sending.
    void setPending(const QByteArray &bytes)
    {
        std::copy(bytes.cbegin(), bytes.cend(), m_tx);
        m_transmitSize = bytes.size();
        m_transmitPosition = 0;
        m_transmitDelay = 0;
    }
    // Advances the write index before storing, so the first request of a fresh ring lands in slot
    // 1 and slot 0 is filled last. The fields go in as value0, value1, address, count, unit, kind,
    // with value1 left 0.
    void queueSlot(int kind, int unit, int address, int count, int value0)
    {
        m_ringWrite = (m_ringWrite + 1) % RingSize;
        m_ring[m_ringWrite] = RingSlot{value0, 0, address, count, unit, kind};
    }

    QList<QList<int>> reads;
    QList<int> bases;

protected:
    // Copies the values out, because the pointer belongs to the engine and the tests look at the
    // result after the call has returned.
    void deliverRead(const uint16_t *values, int count, int base) override
    {
        QList<int> read;
        for (int i = 0; i < count; ++i)
            read << values[i];
        reads << read;
        bases << base;
    }
};

// Opens the byte port directly, without openPort(), so these tests need no settings record.
struct PolledRig {
    PolledRig()
    {
        auto device = std::make_unique<ByteSerialPort>();
        // The raw pointer has to be taken before the move: afterwards the engine owns the port and
        // `device` is empty.
        port = device.get();
        bus = std::make_unique<PolledModbus>(std::move(device));
        // The lambda captures this rig's address, so the rig must not be copied or moved while the
        // port can still signal.
        QObject::connect(port, &ZelSerialPort::readyRead, [this] { bus->readyRead(); });
        port->open(QStringLiteral("/dev/ttyTEST0"), 19200);
    }
    // Runs the client alone. With no poll() in between, the receive watchdog does not advance, so
    // a request that goes out here stays outstanding.
    void clientCalls(int calls)
    {
        for (int i = 0; i < calls; ++i)
            bus->doClient();
    }

    // Not owned; valid for as long as `bus` lives.
    ByteSerialPort *port = nullptr;
    std::unique_ptr<PolledModbus> bus;
};

} // namespace

// QtTest runs a slot ending in _data first, to fill the rows for the test it is named after. The
// test body then runs once per row with a new rig, so ring indexes, retry counter and delay start
// afresh.
class TstZelXModbusPolled : public QObject
{
    Q_OBJECT

private slots:
    void checkTxBufferTakesThePendingFrame_data();
    void checkTxBufferTakesThePendingFrame();
    void pollMetersThePendingFrame_data();
    void pollMetersThePendingFrame();
    void pollWaitsOutTheTransmitDelay();
    void pollWhileDisabledDoesNothing();
    void clientSendsTheRing_data();
    void clientSendsTheRing();
    void ask2WriteReusesTheNewestSlot_data();
    void ask2WriteReusesTheNewestSlot();
    void slotKindsGoOutAsTheirRequests_data();
    void slotKindsGoOutAsTheirRequests();
    void watchdogCountsTheWait();
    void requestGoesOutAtMostFourTimes_data();
    void requestGoesOutAtMostFourTimes();
};

// The pending bytes are framed but get no LRC or CRC here; a row that wants one has it in its
// input. In the long ASCII row the 128 characters kept are the colon, 63 whole pairs and the first
// digit of the 64th byte: 1 + 126 + 1.
void TstZelXModbusPolled::checkTxBufferTakesThePendingFrame_data()
{
    QTest::addColumn<bool>("ascii");
    QTest::addColumn<QByteArray>("pending");
    QTest::addColumn<QByteArray>("written");
    QTest::newRow("ASCII 01 03") << true << QByteArray::fromHex("0103") << QByteArray(":0103\r\n");
    QTest::newRow("RTU 01 03") << false << QByteArray::fromHex("0103")
                               << QByteArray::fromHex("0103");
    QTest::newRow("RTU request") << false << QByteArray::fromHex("01030010000185cf")
                                 << QByteArray::fromHex("01030010000185cf");
    // ':' and 70 bytes as hex are 141 characters: what passes 128 is dropped, CR LF with it.
    QTest::newRow("ASCII past 128 characters")
        << true << QByteArray(70, '\xab')
        << QByteArray(":") + QByteArray(63, '\0').replace('\0', "AB") + "A";
    QTest::newRow("RTU nothing pending") << false << QByteArray() << QByteArray();
    // With nothing pending, not even an empty ':' CR LF frame may come out.
    QTest::newRow("ASCII nothing pending") << true << QByteArray() << QByteArray();
}

void TstZelXModbusPolled::checkTxBufferTakesThePendingFrame()
{
    QFETCH(bool, ascii);
    QFETCH(QByteArray, pending);
    QFETCH(QByteArray, written);
    PolledRig rig;
    if (ascii)
        rig.bus->setASCII();
    rig.bus->setPending(pending);
    // The leading "x" shows that the call appends to what the caller already holds.
    QByteArray destination("x");
    // The result counts the characters added by this call, not the length of the destination: 7
    // for ":0103\r\n", though 8 are then in the array.
    QCOMPARE(rig.bus->checkTxBuffer(destination), written.size());
    QCOMPARE(destination, QByteArray("x") + written);
    // The frame is used up in one call, even when its tail was dropped, so the second call below
    // adds nothing.
    QCOMPARE(rig.bus->transmitSize(), 0);
    destination.clear();
    QCOMPARE(rig.bus->checkTxBuffer(destination), 0);
    QVERIFY(destination.isEmpty());
}

void TstZelXModbusPolled::pollMetersThePendingFrame_data()
{
    QTest::addColumn<bool>("ascii");
    QTest::addColumn<QByteArray>("pending");
    // One entry for each poll() in turn.
    QTest::addColumn<QList<QByteArray>>("ticks");

    // The colon and two bytes stay below the limit of six items, so CR LF still fits into the same
    // tick.
    QTest::newRow("ASCII two bytes in one tick")
        << true << QByteArray::fromHex("0103") << QList<QByteArray>{":0103\r\n"};
    // Six items a tick: the colon and five bytes; the closing CR LF is owed to the next.
    QTest::newRow("ASCII five bytes")
        << true << QByteArray::fromHex("0103001000") << QList<QByteArray>{":0103001000", "\r\n"};
    // Seven bytes: the first tick takes the colon and five of them, the second the last two and CR
    // LF. The LRC is the two's complement of the byte sum: 01 + 03 + 10 + 01 = 15 hex, giving EB.
    QTest::newRow("ASCII request with its LRC") << true << QByteArray::fromHex("010300100001eb")
                                                << QList<QByteArray>{":0103001000", "01EB\r\n"};
    // F0 to FF, then F0 to F3. At sixteen bytes a tick the last four are left for the second poll.
    QByteArray twenty;
    for (int i = 0; i < 20; ++i)
        twenty.append(char(0xF0 + i % 16));
    QTest::newRow("RTU sixteen bytes a tick")
        << false << twenty << QList<QByteArray>{twenty.left(16), twenty.mid(16)};
}

void TstZelXModbusPolled::pollMetersThePendingFrame()
{
    QFETCH(bool, ascii);
    QFETCH(QByteArray, pending);
    QFETCH(QList<QByteArray>, ticks);
    PolledRig rig;
    if (ascii)
        rig.bus->setASCII();
    rig.bus->setPending(pending);
    for (int i = 0; i < ticks.size(); ++i) {
        rig.bus->poll();
        QCOMPARE(rig.bus->takePolledOutput(), ticks[i]);
    }
    // The tick that finishes the frame also clears it; the extra poll() below would show a frame
    // sent twice.
    QCOMPARE(rig.bus->transmitSize(), 0);
    rig.bus->poll();
    QVERIFY(rig.bus->takePolledOutput().isEmpty());
    // ASCII mode leaves the frame in the echo area as raw bytes, not as the hex text that was
    // sent; RTU mode leaves the area empty.
    QCOMPARE(rig.bus->echoArea(), ascii ? pending : QByteArray());
    // The polled transmitter writes nothing to the port.
    QVERIFY(rig.port->written.isEmpty());
}

void TstZelXModbusPolled::pollWaitsOutTheTransmitDelay()
{
    PolledRig rig;
    // The framing has to be chosen before the request is built, since it decides the check
    // appended: one LRC byte here, hence 7 bytes instead of the 8 of an RTU read.
    rig.bus->setASCII();
    // The builder sends the frame with its LRC and leaves it pending with a delay of 2 ticks.
    QCOMPARE(rig.bus->readRegisters(1, 16, 1, 0), 7);
    // The port receives the raw bytes even in ASCII mode; the colon and hex form appears only in
    // the polled output.
    QCOMPARE(rig.port->written, QByteArray::fromHex("010300100001eb"));
    // Two silent ticks for the delay, then the seven bytes split as five and two.
    const QList<QByteArray> ticks{"", "", ":0103001000", "01EB\r\n"};
    for (const QByteArray &tick : ticks) {
        rig.bus->poll();
        QCOMPARE(rig.bus->takePolledOutput(), tick);
    }
    // A received byte keeps the transmitter quiet for 20 ticks.
    rig.bus->setPending(QByteArray::fromHex("0103"));
    // Fed after setPending(), which zeroes the delay; in the other order the 20 ticks would be
    // lost.
    rig.port->feed(QByteArray::fromHex("01"));
    QCOMPARE(rig.bus->transmitDelay(), 20);
    // Twenty polls only count the delay down. The frame leaves on the twenty-first.
    for (int i = 0; i < 20; ++i)
        rig.bus->poll();
    QVERIFY(rig.bus->takePolledOutput().isEmpty());
    rig.bus->poll();
    QCOMPARE(rig.bus->takePolledOutput(), QByteArray(":0103\r\n"));
}

void TstZelXModbusPolled::pollWhileDisabledDoesNothing()
{
    PolledRig rig;
    rig.bus->setPending(QByteArray::fromHex("0103"));
    rig.bus->setEnabled(0);
    QCOMPARE(rig.bus->poll(), 0);
    QVERIFY(rig.bus->takePolledOutput().isEmpty());
    // The frame is kept, not discarded: both bytes are still pending after the disabled poll.
    QCOMPARE(rig.bus->transmitSize(), 2);
}

// The first three lists run in parallel, one entry for each ask. An ask moves the write index on
// and the client moves the read index on, so the ring has run empty when the two are equal.
void TstZelXModbusPolled::clientSendsTheRing_data()
{
    QTest::addColumn<QList<int>>("units");
    QTest::addColumn<QList<int>>("addresses");
    QTest::addColumn<QList<int>>("counts");
    QTest::addColumn<int>("calls");
    QTest::addColumn<QByteArray>("written");
    QTest::addColumn<int>("readIndex");
    QTest::addColumn<int>("writeIndex");

    const QByteArray read16 = QByteArray::fromHex("01030010000185cf");
    QTest::newRow("fourth call sends")
        << QList<int>{1} << QList<int>{16} << QList<int>{1} << 4 << read16 << 1 << 1;
    // The request is queued, as the write index of 1 shows, but the read index has not moved.
    QTest::newRow("three calls send nothing")
        << QList<int>{1} << QList<int>{16} << QList<int>{1} << 3 << QByteArray() << 0 << 1;
    // Eight calls let the client act twice. The second time the first request is still unanswered,
    // so the read index stays at 1 and address 17 keeps waiting.
    QTest::newRow("one request on the line at a time")
        << QList<int>{1, 1} << QList<int>{16, 17} << QList<int>{1, 1} << 8 << read16 << 1 << 2;
    // Five registers were asked for, yet the count field in the frame is 0002.
    QTest::newRow("a read asks two registers at most")
        << QList<int>{1} << QList<int>{16} << QList<int>{5} << 4
        << QByteArray::fromHex("010300100002c5ce") << 1 << 1;
    // Skipping a unit 0 slot uses up the client's turn, so the request behind it needs four more
    // calls, as the next row shows.
    QTest::newRow("unit 0 slot consumed unsent") << QList<int>{0, 1} << QList<int>{16, 17}
                                                 << QList<int>{1, 1} << 4 << QByteArray() << 1 << 2;
    QTest::newRow("unit 0 slot, then the next")
        << QList<int>{0, 1} << QList<int>{16, 17} << QList<int>{1, 1} << 8
        << QByteArray::fromHex("010300110001d40f") << 2 << 2;
    // Nothing checks for a full ring: the seventeenth ask lands in the first ask's slot.
    QList<int> units, addresses, counts;
    // The write index wraps to 17 % 16 = 1. Slot 1 then holds the last ask, address 100 + 16 =
    // 116, or 74 hex, and that is what the fourth call sends.
    for (int i = 0; i < 17; ++i) {
        units << 1;
        addresses << 100 + i;
        counts << 1;
    }
    QTest::newRow("seventeen asks wrap")
        << units << addresses << counts << 4 << QByteArray::fromHex("010300740001c410") << 1 << 1;
}

void TstZelXModbusPolled::clientSendsTheRing()
{
    QFETCH(QList<int>, units);
    QFETCH(QList<int>, addresses);
    QFETCH(QList<int>, counts);
    QFETCH(int, calls);
    QFETCH(QByteArray, written);
    QFETCH(int, readIndex);
    QFETCH(int, writeIndex);
    PolledRig rig;
    for (int i = 0; i < units.size(); ++i)
        rig.bus->askReadRegisters(units[i], addresses[i], counts[i]);
    rig.clientCalls(calls);
    QCOMPARE(rig.port->written.toHex(), written.toHex());
    QCOMPARE(rig.bus->ringReadIndex(), readIndex);
    QCOMPARE(rig.bus->ringWriteIndex(), writeIndex);
    // The expected type is 1 while a request is on the line, and stays 0 when the slot was skipped
    // or not yet reached.
    QCOMPARE(rig.bus->expectedType(), written.isEmpty() ? 0 : 1);
}

// A write takes over the newest slot only if that slot is a read of the same unit and register
// that has not gone out. A final write index of 1 after one earlier ask means the slot was reused,
// 2 that a new one was taken.
void TstZelXModbusPolled::ask2WriteReusesTheNewestSlot_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<int>("unit");
    QTest::addColumn<int>("address");
    QTest::addColumn<int>("writeIndex");

    QTest::newRow("newest is a read of the same register") << "read" << 1 << 16 << 1;
    QTest::newRow("newest is a write of the same register") << "write" << 1 << 16 << 2;
    QTest::newRow("another register") << "read" << 1 << 17 << 2;
    QTest::newRow("another unit") << "read" << 2 << 16 << 2;
    QTest::newRow("the read already sent") << "read sent" << 1 << 16 << 2;
    // Unit 0 and address 0 are what a zeroed slot would hold, so comparing fields alone could
    // mistake slot 0 for a queued request. The write must still go to slot 1.
    QTest::newRow("empty ring") << "" << 0 << 0 << 1;
}

void TstZelXModbusPolled::ask2WriteReusesTheNewestSlot()
{
    QFETCH(QString, first);
    QFETCH(int, unit);
    QFETCH(int, address);
    QFETCH(int, writeIndex);
    PolledRig rig;
    const uint16_t before[1] = {400};
    // Matches "read sent" as well, which needs the same read queued before it is sent below.
    if (first.startsWith("read"))
        rig.bus->askReadRegisters(1, 16, 1);
    else if (first == "write")
        rig.bus->askWriteRegisters(1, 16, before, 1);
    // Four calls send the read and bring the read index up to the write index, so its slot no
    // longer counts as waiting.
    if (first == "read sent")
        rig.clientCalls(4);
    const uint16_t words[2] = {500, 600};
    rig.bus->ask2WriteRegisters(unit, address, words, 2);
    QCOMPARE(rig.bus->ringWriteIndex(), writeIndex);
    // For a reused slot these checks show that the whole request was replaced: kind from read to
    // write, count from 1 to 2, and both values.
    const ZelXModbus::RingSlot &slot = rig.bus->ringSlot(writeIndex);
    QCOMPARE(slot.kind, 1);
    QCOMPARE(slot.unit, unit);
    QCOMPARE(slot.address, address);
    QCOMPARE(slot.count, 2);
    QCOMPARE(slot.value0, 500);
    QCOMPARE(slot.value1, 600);
}

void TstZelXModbusPolled::slotKindsGoOutAsTheirRequests_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("address");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("value0");
    QTest::addColumn<QByteArray>("written");
    QTest::addColumn<QString>("logged");

    // A single register goes out as function 06, with 500 as 01F4; the two-register write in
    // watchdogCountsTheWait() uses function 10 hex.
    QTest::newRow("one register written")
        << 1 << 16 << 1 << 500 << QByteArray::fromHex("0106001001f48818") << QString();
    QTest::newRow("coils read") << 2 << 16 << 10 << 0 << QByteArray::fromHex("01010010000abdc8")
                                << "Modbus: RD COILS:";
    // Ten coils need two data bytes, low byte first: value 5 becomes 05 00 and sets the first and
    // third coil.
    QTest::newRow("coils written")
        << 3 << 16 << 10 << 5 << QByteArray::fromHex("010f0010000a020500e4f8")
        << "Modbus: WR COILS:";
    QTest::newRow("inputs read") << 4 << 32 << 8 << 0 << QByteArray::fromHex("0102002000087806")
                                 << "Modbus: RD INPUT BITS:";
    QTest::newRow("unknown kind") << 7 << 16 << 1 << 0 << QByteArray() << QString();
}

void TstZelXModbusPolled::slotKindsGoOutAsTheirRequests()
{
    QFETCH(int, kind);
    QFETCH(int, address);
    QFETCH(int, count);
    QFETCH(int, value0);
    QFETCH(QByteArray, written);
    QFETCH(QString, logged);
    PolledRig rig;
    rig.bus->queueSlot(kind, 1, address, count, value0);
    // Has to exist before the client runs, or the request's log line would be missed.
    LogCapture log;
    rig.clientCalls(4);
    QCOMPARE(rig.port->written.toHex(), written.toHex());
    // An empty text makes no claim about the log; such rows check the port alone.
    if (!logged.isEmpty())
        QVERIFY(log.contains(logged));
}

void TstZelXModbusPolled::watchdogCountsTheWait()
{
    PolledRig rig;
    const uint16_t words[2] = {500, 600};
    rig.bus->askWriteRegisters(1, 16, words, 2);
    rig.clientCalls(4);
    QCOMPARE(rig.port->written.toHex(), QByteArray::fromHex("0110001000020401f40258b237").toHex());
    QCOMPARE(rig.bus->ringReadIndex(), 1);
    LogCapture log;
    // The wait goes up on every third poll: to 1 on the third and 2 on the sixth. The ninth would
    // make it 3, and there the watchdog gives up on the response.
    const QList<int> waits{0, 0, 1, 1, 1, 2, 2, 2};
    for (int tick = 1; tick <= 8; ++tick) {
        rig.bus->poll();
        QCOMPARE(rig.bus->waitTicks(), waits[tick - 1]);
        QCOMPARE(rig.bus->expectedType(), 1);
    }
    QVERIFY(!log.contains(":(2)MB:retry"));
    // The return value of 1 marks the poll on which the wait ran out.
    QCOMPARE(rig.bus->poll(), 1);
    // The line shows the counter before it is lowered, so the first retry logs 4 and leaves 3.
    QVERIFY(log.lines().contains("4 :(2)MB:retry"));
    QCOMPARE(rig.bus->retryCounter(), 3);
    QCOMPARE(rig.bus->waitTicks(), 0);
    // Clearing the expected type frees the line; while it was set, the client would not send
    // again.
    QCOMPARE(rig.bus->expectedType(), 0);
    // The client takes the same slot again.
    QCOMPARE(rig.bus->ringReadIndex(), 0);
}

void TstZelXModbusPolled::requestGoesOutAtMostFourTimes_data()
{
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<int>("sends");
    QTest::addColumn<int>("retryLines");
    QTest::addColumn<int>("reads");

    QTest::newRow("no answer") << QByteArray() << 4 << 4 << 0;
    // A frame that stops part-way is given up on without the retry line.
    QTest::newRow("a partial answer each time") << QByteArray::fromHex("0103") << 4 << 0 << 0;
    // Two data bytes, 002A, which is the 42 expected in the recorded read.
    QTest::newRow("the answer") << QByteArray::fromHex("010302002a399b") << 1 << 0 << 1;
}

void TstZelXModbusPolled::requestGoesOutAtMostFourTimes()
{
    QFETCH(QByteArray, answer);
    QFETCH(int, sends);
    QFETCH(int, retryLines);
    QFETCH(int, reads);
    PolledRig rig;
    rig.bus->askReadRegisters(1, 16, 1);
    const QByteArray request = QByteArray::fromHex("01030010000185cf");
    LogCapture log;
    // Number of sends already answered, so that a repeated request gets one more answer and not
    // one on every tick.
    int answered = 0;
    // Far more ticks than four sends and their waits take.
    for (int tick = 0; tick < 200; ++tick) {
        rig.bus->doClient();
        // Whole requests written so far: the port holds nothing but 8-byte copies of the request,
        // so 16 bytes mean two sends.
        const int sent = rig.port->written.size() / request.size();
        if (sent > answered && !answer.isEmpty()) {
            answered = sent;
            rig.port->feed(answer);
        }
        // Polled after the answer is fed, so the watchdog sees the bytes in the same tick.
        rig.bus->poll();
    }
    QCOMPARE(rig.port->written, request.repeated(sends));
    QCOMPARE(log.count(":(2)MB:retry"), retryLines);
    QCOMPARE(rig.bus->reads.size(), reads);
    if (reads) {
        QCOMPARE(rig.bus->reads[0], QList<int>{42});
        // The ring's reads reach no G-variable.
        QCOMPARE(rig.bus->bases[0], 0);
    }
    // Back at 4 whether the request was answered or given up, so the next one gets its full number
    // of sends.
    QCOMPARE(rig.bus->retryCounter(), 4);
    // Giving up also uses up the slot; a silent unit does not block the requests behind it.
    QCOMPARE(rig.bus->ringReadIndex(), rig.bus->ringWriteIndex());
}

ZEL_TEST(TstZelXModbusPolled)
#include "tst_zelxmodbus_polled.moc"
