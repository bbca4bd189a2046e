// The engine's polled mode, for a caller that calls it at a fixed tick: the transmitter that
// meters the pending frame into the polled output, the receive watchdog that repeats a request
// whose response does not come, and the request ring with its client.
#include <devices/modbus/zelxmodbus.h>

#include <devices/modbus/modbuslogging.h>

#include <QDebug>

#include <algorithm>

namespace
{

// Items one tick of the transmitter produces: bytes in RTU framing; in ASCII framing the
// colon, the bytes as two hex digits each, and the closing CR LF.
const int PolledRtuItems = 16;
const int PolledAsciiItems = 6;
// Characters checkTxBuffer writes in ASCII framing at most.
const int PolledAsciiRoom = 128;

// Both ring indexes advance through here and wrap to 0 after RingSize - 1.
int nextRingIndex(int index)
{
    return (index + 1) % ZelXModbus::RingSize;
}

void appendPolledHex(QByteArray &out, uint8_t byte)
{
    static const char digits[] = "0123456789ABCDEF";
    out.append(digits[byte >> 4]);
    out.append(digits[byte & 0x0F]);
}

} // namespace

// One call is one tick. A pending frame first waits out m_transmitDelay, then yields one batch per
// tick; the watchdog runs on each enabled tick, whether or not something was sent, and supplies
// the return value.
int ZelXModbus::poll()
{
    if (!m_enabled)
        return 0;
    // In ASCII framing all bytes can be out while CR LF is still owed, so m_frameEnd keeps the
    // frame pending on its own.
    const bool pending = m_transmitPosition != m_transmitSize || m_frameEnd;
    if (pending && m_transmitDelay > 0) {
        --m_transmitDelay;
    } else if (pending) {
        if (m_framing == 1) {
            int items = 0;
            // The colon uses up one of the tick's items. Four bytes then leave room for CR LF in
            // the same tick; five bytes fill it, and CR LF follows in the next.
            if (m_transmitPosition == 0 && m_transmitSize > 0) {
                m_polledOutput.append(':');
                m_echoCount = 0;
                ++items;
            }
            while (items < PolledAsciiItems && m_transmitPosition < m_transmitSize) {
                const uint8_t byte = m_tx[m_transmitPosition++];
                appendPolledHex(m_polledOutput, byte);
                // Keeps a copy of the bytes sent, up to EchoSize; bytes beyond that are still sent
                // but not recorded.
                if (m_echoCount < EchoSize)
                    m_echo[m_echoCount++] = byte;
                ++items;
            }
            if (m_transmitPosition == m_transmitSize)
                m_frameEnd = true;
            if (m_frameEnd && items < PolledAsciiItems) {
                m_polledOutput.append("\r\n");
                m_frameEnd = false;
            }
        } else {
            // A frame of 40 bytes leaves in batches of 16, 16 and 8.
            const int end = std::min(m_transmitSize, m_transmitPosition + PolledRtuItems);
            m_polledOutput.append(reinterpret_cast<const char *>(m_tx + m_transmitPosition),
                                  end - m_transmitPosition);
            m_transmitPosition = end;
        }
        // The frame is released only once its closing CR LF is out too. Position 0 is what marks
        // the start of the next frame, so both values go back together.
        if (m_transmitPosition == m_transmitSize && !m_frameEnd) {
            m_transmitSize = 0;
            m_transmitPosition = 0;
        }
    }
    return checkModbusRX();
}

// Hands over everything not yet sent in one go, with no metering, and clears the transmitter. The
// return value is the number of characters appended, 0 if nothing was pending.
int ZelXModbus::checkTxBuffer(QByteArray &destination)
{
    const int from = std::max(0, m_transmitPosition);
    const int to = std::min(m_transmitSize, FrameSize + 2);
    int written = 0;
    if (m_framing == 1) {
        // When only the end mark is owed, from equals to and the text is just CR LF. The colon is
        // left out if poll has already sent the start of the frame.
        if (from < to || m_frameEnd) {
            QByteArray text;
            if (from == 0 && to > 0)
                text.append(':');
            for (int i = from; i < to; ++i)
                appendPolledHex(text, m_tx[i]);
            text.append("\r\n");
            // What does not fit the room is dropped.
            text.truncate(PolledAsciiRoom);
            destination.append(text);
            written = text.size();
        }
    } else if (from < to) {
        destination.append(reinterpret_cast<const char *>(m_tx + from), to - from);
        written = to - from;
    }
    m_transmitSize = 0;
    m_transmitPosition = 0;
    m_frameEnd = false;
    return written;
}

QByteArray ZelXModbus::takePolledOutput()
{
    // The swap empties m_polledOutput, so each character is handed out once.
    QByteArray output;
    output.swap(m_polledOutput);
    return output;
}

// Stepping m_ringRead back makes doClient's next advance land on the slot just sent. From a
// counter of 4, three calls leave it above 0 and may step back; the fourth sets it to 4 again and
// lets the client move on.
void ZelXModbus::countRetry()
{
    if (m_retryCounter <= 0)
        return;
    --m_retryCounter;
    if (m_retryCounter == 0) {
        // Given up: the request is not sent again.
        m_retryCounter = 4;
    } else if (m_ringRead > 0) {
        // The client takes the same slot again.
        --m_ringRead;
    }
}

int ZelXModbus::checkModbusRX()
{
    // Nothing is judged until the counter has passed m_idleLimit.
    if (++m_idleTicks <= m_idleLimit)
        return 0;
    if (m_frameLength > 0) {
        // A frame that stopped coming part-way.
        if (m_expectedType == 1)
            countRetry();
        m_idleTicks = 0;
        receive_msg(0);
        return 1;
    }
    if (m_expectedType != 1)
        return 0;
    m_idleTicks = 0;
    // m_waitTicks counts idle periods, not ticks. With m_idleLimit 4 and m_waitLimit 2 a period
    // lasts 5 calls, and the third one passes the limit: the request is given up or repeated after
    // 15 calls.
    if (++m_waitTicks <= m_waitLimit)
        return 0;
    if (m_retryCounter > 0) {
        qCDebug(lcModbus) << m_retryCounter << ":(2)MB:retry";
        countRetry();
    }
    m_waitTicks = 0;
    receive_msg(0);
    return 1;
}

void ZelXModbus::askReadRegisters(int unit, int address, int count)
{
    // The index moves first and the slot is filled after, so m_ringWrite stands on the newest
    // request and m_ringRead on the last one taken. Equal indexes mean an empty ring.
    m_ringWrite = nextRingIndex(m_ringWrite);
    RingSlot &slot = m_ring[m_ringWrite];
    slot.address = address;
    slot.count = count;
    slot.unit = unit;
    slot.kind = 0;
}

void ZelXModbus::queueWrite(int index, int unit, int address, const uint16_t *words, int count)
{
    // A slot holds two values at most. Null words are stored as zeros; otherwise words must hold
    // at least one element, and two for a count of 2 or more.
    RingSlot &slot = m_ring[index];
    slot.value0 = words ? words[0] : 0;
    slot.value1 = words && count >= 2 ? words[1] : 0;
    slot.address = address;
    slot.count = count;
    slot.unit = unit;
    slot.kind = 1;
}

void ZelXModbus::askWriteRegisters(int unit, int address, const uint16_t *words, int count)
{
    m_ringWrite = nextRingIndex(m_ringWrite);
    queueWrite(m_ringWrite, unit, address, words, count);
}

// If the newest waiting slot has the same unit and address and is not a write, this write takes
// its place and that request is not sent. A waiting write stays, and the new one queues behind it.
void ZelXModbus::ask2WriteRegisters(int unit, int address, const uint16_t *words, int count)
{
    const RingSlot &newest = m_ring[m_ringWrite];
    if (m_ringWrite != m_ringRead && newest.address == address && newest.unit == unit &&
        newest.kind != 1) {
        queueWrite(m_ringWrite, unit, address, words, count);
        return;
    }
    askWriteRegisters(unit, address, words, count);
}

void ZelXModbus::doClient()
{
    // One request is out at a time: nothing is taken from the ring while a response is awaited.
    if (m_expectedType == 1 || m_ringWrite == m_ringRead)
        return;
    // Paces the client. The divider counts only calls that find work, and a request is taken when
    // it reaches 0.
    if (--m_clientDivider != 0)
        return;
    m_clientDivider = m_clientReload;
    m_ringRead = nextRingIndex(m_ringRead);
    // Taken as a copy, so later changes to the ring cannot alter the request being sent.
    const RingSlot slot = m_ring[m_ringRead];
    // A slot with unit 0 is used up without sending anything.
    if (slot.unit == 0)
        return;
    switch (slot.kind) {
    // A queued read asks for two registers at most, whatever count the slot holds.
    case 0:
        // Base 0: the results reach no G-variable.
        readRegisters(slot.unit, slot.address, std::min(slot.count, 2), 0);
        break;
    case 1:
        // Any count other than 1 goes out as a write of two registers, the two values a slot can
        // hold.
        if (slot.count == 1) {
            writeRegister(slot.unit, slot.address, slot.value0);
        } else {
            const uint16_t words[2] = {uint16_t(slot.value0), uint16_t(slot.value1)};
            writeRegisters(slot.unit, slot.address, 2, words);
        }
        break;
    case 2:
        qCDebug(lcModbus) << "Modbus: RD COILS:\r\n" << slot.unit << slot.address << slot.count;
        readBits(slot.unit, slot.address, slot.count, m_resultBase);
        break;
    case 3:
        qCDebug(lcModbus) << "Modbus: WR COILS:" << slot.unit << slot.address << slot.count
                          << slot.value0;
        writeBits(slot.unit, slot.address, slot.count, uint16_t(slot.value0));
        break;
    case 4:
        qCDebug(lcModbus) << "Modbus: RD INPUT BITS:" << slot.unit << slot.address << slot.count;
        // Handing m_resultBase back in leaves the base as it was.
        readInputBits(slot.unit, slot.address, slot.count, m_resultBase);
        break;
    default:
        break;
    }
}
