// The engine's byte-counting frame decoder, its length rules and the integrity check.
#include <devices/modbus/zelxmodbus.h>

#include <machine/zelserialport.h>

#include <devices/modbus/modbuslogging.h>

#include <QDebug>

void ZelXModbus::readyRead()
{
    if (!m_port)
        return;
    const QByteArray chunk = m_port->readAll();
    for (const char c : chunk) {
        ++m_receivedBytes;
        // Any byte, even one of a frame that later fails its check, restarts both watchdog counts.
        m_waitTicks = 0;
        m_idleTicks = 0;
        takeByte(static_cast<uint8_t>(c));
    }
}

void ZelXModbus::takeByte(uint8_t byte)
{
    // Each byte goes after the ones of its frame, so a frame may arrive in any number of
    // chunks; a frame with no end in sight (ASCII framing is never decoded) stops at the
    // frame's room instead of running past it.
    const int position = m_frameLength + m_crcHeld;
    // m_crcHeld is non-zero only while CRC bytes arrive. They lie behind the frame without being
    // counted in it: after a 7-byte frame they take positions 7 and 8.
    if (position >= FrameSize || m_accumulator.size() >= FrameSize) {
        failOverlong();
        return;
    }
    // The byte must be stored before parseByte runs, because the length rules read the function
    // code and byte count from m_rx.
    m_rx[position] = byte;
    m_accumulator.append(static_cast<char>(byte));
    parseByte(byte);
}

void ZelXModbus::parseBuffer(const uint8_t *bytes, int length)
{
    if (!bytes || length <= 0)
        return;
    qCDebug(lcModbus) << "ZelXModbus::parseBuffer" << length;
    for (int i = 0; i < length; ++i)
        parseByte(bytes[i]);
}

// Counts m_bytesToRead down and picks the next field whenever it reaches 0. With m_checksumLength
// 0, the RTU response 01 03 04 and four data bytes goes through 2 bytes (unit, function), 1 (byte
// count) and 4 (data). The frame length is then 7, and two CRC bytes are still awaited.
void ZelXModbus::parseByte(uint8_t byte)
{
    // Each byte restarts the polled transmitter's wait, which holds it back while a frame is
    // coming in.
    m_transmitDelay = 20;
    if (m_awaitingCrc) {
        m_crcBytes[m_crcHeld++] = byte;
        if (m_crcHeld == 2)
            checkFrame();
        return;
    }
    --m_bytesToRead;
    ++m_frameLength;
    if (m_bytesToRead != 0)
        return;
    switch (m_step) {
    case 2: {
        const uint8_t meta =
            compute_meta_length_after_function(m_rx[m_headerLength], m_expectedType);
        if (meta != 0) {
            m_step = 3;
            m_bytesToRead = meta;
            return;
        }
    }
        // With no fields after the function code, the data length is worked out at once, on the
        // same byte.
        [[fallthrough]];
    case 3: {
        int data = compute_data_length_after_meta(m_rx, m_expectedType);
        if (m_framing == 0 || m_framing == 1)
            data += m_checksumLength;
        m_step = 4;
        m_bytesToRead = data;
        // A length of 0 must finish the frame here: the countdown would otherwise step past 0 on
        // the next byte and not stop.
        if (data != 0)
            return;
        frameComplete();
        return;
    }
    case 4:
        frameComplete();
        return;
    default:
        // Step 1 (ASCII) has no way on.
        return;
    }
}

void ZelXModbus::frameComplete()
{
    // An RTU frame counted without its CRC waits for the two CRC bytes, so that a frame whose
    // end comes in a later chunk is checked when it is whole.
    if (m_framing == 0 && m_checksumLength == 0 && m_accumulator.size() < m_frameLength + 2) {
        m_awaitingCrc = true;
        m_crcHeld = 0;
        return;
    }
    checkFrame();
}

// Runs once per counted frame, sound or not, and leaves the decoder expecting a request. One call
// of receive_msg_req therefore covers a single response, and a decoder armed from inside
// parseResponse or parseRequest would be disarmed again by the reset below.
void ZelXModbus::checkFrame()
{
    const int length = m_frameLength;
    if (check_integrity(m_rx, length) < 0) {
        qCDebug(lcModbus) << "Modbus message Error!" << length;
        for (int i = 0; i < length; ++i)
            qCDebug(lcModbus).noquote() << QString::asprintf("%02x", m_rx[i]);
    } else if (m_expectedType == 1) {
        parseResponse();
    } else {
        parseRequest(m_rx, length);
    }
    // Saved first because resetDecoder clears the flag.
    const bool crcTrails = m_awaitingCrc;
    const uint8_t trailing[2] = {m_crcBytes[0], m_crcBytes[1]};
    resetDecoder();
    // The CRC bytes begin the next frame, a request until a request of ours is sent.
    if (crcTrails) {
        takeByte(trailing[0]);
        takeByte(trailing[1]);
    }
}

void ZelXModbus::failOverlong()
{
    qCDebug(lcModbus) << "Modbus message Error!" << m_frameLength << "bytes without an end";
    resetDecoder();
}

void ZelXModbus::resetDecoder()
{
    receive_msg(0);
    // A counter that has run down to 0 stays there; any other value goes back to the full 4.
    if (m_retryCounter != 0)
        m_retryCounter = 4;
}

// Drops a partly received frame. m_rx keeps its old bytes, which the next frame overwrites from
// position 0. The first count covers the header and the function code, 2 bytes in RTU.
int ZelXModbus::receive_msg(int type)
{
    m_expectedType = type;
    m_frameLength = 0;
    m_step = m_framing == 1 ? 1 : 2;
    m_bytesToRead = m_headerLength + 1;
    m_accumulator.clear();
    m_awaitingCrc = false;
    m_crcHeld = 0;
    return m_headerLength + 1;
}

int ZelXModbus::idata(int n) const
{
    return n >= 0 && n < FrameSize ? m_rx[n] : 0;
}

// Counts the fixed fields between the function code and the data. A function 16 request has 5:
// address, quantity and one byte count. An exception response such as function 0x83 matches no
// case and gets 1, its exception code.
uint8_t ZelXModbus::compute_meta_length_after_function(int function, int type) const
{
    const bool response = type == 1;
    if (function >= 0 && function <= 4)
        return response ? 1 : 4;
    if (function == 5 || function == 6)
        return 4;
    if (function == 15 || function == 16)
        return response ? 4 : 5;
    if (function == 23)
        return response ? 1 : 9;
    return response ? 1 : 0;
}

// Call it only when the fixed fields are in `frame`, since the byte count is read from there. In a
// function 16 request with a 1-byte header it is byte 6, after unit, function, address and
// quantity.
int ZelXModbus::compute_data_length_after_meta(const uint8_t *frame, int type) const
{
    const bool response = type == 1;
    const int function = frame[m_headerLength];
    if ((function >= 0 && function <= 4) || function == 17)
        return response ? frame[m_headerLength + 1] : 0;
    if (function == 15 || function == 16)
        return response ? 0 : frame[m_headerLength + 5];
    if (function == 23)
        return response ? frame[m_headerLength + 1] : frame[m_headerLength + 9];
    return 0;
}

int ZelXModbus::check_integrity(const uint8_t *frame, int length)
{
    if (!frame || length < 0)
        return -1;
    switch (m_framing) {
    case 0: {
        // Too few bytes fail without touching the last error, unlike a CRC mismatch.
        if (m_accumulator.size() < length + 2)
            return -1;
        const uint16_t received =
            static_cast<uint16_t>((static_cast<uint8_t>(m_accumulator[length]) << 8)
                                  | static_cast<uint8_t>(m_accumulator[length + 1]));
        // The held bytes serve one check only; a second call for the same frame would find too few
        // and return -1.
        m_accumulator.clear();
        if (crc16(frame, length) != received) {
            m_lastError = InvalidCrc;
            return -1;
        }
        return length;
    }
    case 1: {
        if (length < 1) {
            m_lastError = InvalidCrc;
            return -1;
        }
        uint8_t sum = 0;
        for (int i = 0; i < length - 1; ++i)
            sum = static_cast<uint8_t>(sum + frame[i]);
        // `length` includes the checksum here, unlike in RTU, so the last byte is compared with
        // the negated sum of the others.
        if (static_cast<uint8_t>(-sum) != frame[length - 1]) {
            m_lastError = InvalidCrc;
            return -1;
        }
        return length;
    }
    // Modbus/TCP frames carry no checksum, so any length that is not negative passes.
    case 2:
        return length;
    default:
        return -1;
    }
}
