// The engine's master side: the request builders and the check of a response against the
// request still in the transmit frame.
#include <devices/modbus/zelxmodbus.h>

#include <devices/modbus/modbuslogging.h>
#include <devices/modbus/zelmodbus.h>

#include <QDebug>

#include <algorithm>

namespace
{

// The limits are not applied alike: a register count above its limit is replaced by a small one
// and the request still goes out, while a bit count above its limit is refused with TooManyData.
const int MaxReadRegisters = 125;
const int MaxReadBits = 2000;
const int MaxWriteBits = 1968;
const int MaxWriteRegisters = 123;

// Modbus sends a word high byte first, whatever the byte order of the host: 0x1234 becomes 0x12,
// 0x34. Bits above the sixteenth are dropped.
void putWord(uint8_t *out, int value)
{
    out[0] = static_cast<uint8_t>((value >> 8) & 0xFF);
    out[1] = static_cast<uint8_t>(value & 0xFF);
}

int masterWordAt(const uint8_t *frame, int at)
{
    return (frame[at] << 8) | frame[at + 1];
}

} // namespace

uint16_t ZelXModbus::s_transaction = 0;

// The request builders all finish here. The receiver is switched over only when send_msg reports
// something sent, and the caller gets that result unchanged.
int ZelXModbus::sendRequest(int length)
{
    const int sent = send_msg(m_tx, length);
    if (sent > 0)
        receive_msg(1);
    return sent;
}

// Addresses the engine's own unit and returns the number of bytes written; 0 means that no unit is
// set, out is null or the framing is unknown. In framing 2 the function code sits at byte 7,
// behind the transaction id, two zero bytes, the length and the unit.
int ZelXModbus::build_request_basis(int function, int address, int count, uint8_t *out)
{
    if (m_ownUnit == -1 || !out)
        return 0;
    if (m_framing == 0 || m_framing == 1)
        return build_request_basis(m_ownUnit, function, address, count, out);
    if (m_framing != 2)
        return 0;
    // The counter is static, so all engines draw from one sequence. It is stepped before use: the
    // first id is 1, and 0xFFFF is followed by 0.
    s_transaction = static_cast<uint16_t>(s_transaction == 0xFFFF ? 0 : s_transaction + 1);
    putWord(out, s_transaction);
    out[2] = 0;
    out[3] = 0;
    // Bytes 4 and 5, the length, are filled by send_msg.
    out[6] = static_cast<uint8_t>(m_ownUnit);
    out[7] = static_cast<uint8_t>(function);
    putWord(out + 8, address);
    putWord(out + 10, count);
    return 12;
}

// Lays out the six bytes that the requests share, without a checksum. Unit 1, function 3, address
// 10 and count 2 give 01 03 00 0A 00 02. The longer requests append their data at the returned
// length.
int ZelXModbus::build_request_basis(int unit, int function, int address, int count, uint8_t *out)
{
    if (!out)
        return 0;
    out[0] = static_cast<uint8_t>(unit);
    out[1] = static_cast<uint8_t>(function);
    putWord(out + 2, address);
    putWord(out + 4, count);
    return 6;
}

int ZelXModbus::set_slave(int unit)
{
    // A refused unit leaves the previous one in force. The -1 that build_request_basis takes as
    // "no unit" cannot be set here.
    if ((unit >= 0 && unit <= 247) || unit == 255) {
        m_ownUnit = unit;
        return 0;
    }
    m_lastError = InvalidArgument;
    return -1;
}

int ZelXModbus::readRegisters(int unit, int address, int count, int base)
{
    // filter_request lets this unit through while a response is awaited, and parseResponse later
    // hands the base on with the values. Both must therefore be stored before the request goes
    // out.
    m_lastRequestUnit = unit;
    m_resultBase = base;
    return readRegisters_(unit, 3, address, count);
}

int ZelXModbus::readRegisters_(int unit, int function, int address, int count)
{
    // A count of 200 is not refused: the request goes out for a single register.
    if (count > MaxReadRegisters)
        count = 1;
    return sendRequest(build_request_basis(unit, function, address, count, m_tx));
}

int ZelXModbus::readBits(int unit, int address, int count, int base)
{
    (void)base;
    if (count > MaxReadBits) {
        m_lastError = TooManyData;
        return -1;
    }
    // The send result is not passed on. The caller gets the count it asked for, so a return of
    // count tells only that the limit was kept.
    sendRequest(build_request_basis(unit, 1, address, count, m_tx));
    return count;
}

int ZelXModbus::readInputBits(int unit, int address, int count, int base)
{
    m_resultBase = base;
    if (count > MaxReadBits) {
        m_lastError = TooManyData;
        return -1;
    }
    sendRequest(build_request_basis(unit, 2, address, count, m_tx));
    return count;
}

int ZelXModbus::writeRegister(int unit, int address, int value)
{
    m_lastRequestUnit = unit;
    return writeSingle(unit, 6, address, value);
}

int ZelXModbus::modbus_write_bit(int unit, int address, int on)
{
    // On the wire a coil is switched on by 0xFF00 and off by 0; any nonzero argument counts as on.
    return writeSingle(unit, 5, address, on ? 0xFF00 : 0);
}

// A single write has the shape of a read request, with the value where the count would be, so the
// same builder serves both.
int ZelXModbus::writeSingle(int unit, int function, int address, int value)
{
    return sendRequest(build_request_basis(unit, function, address, value, m_tx));
}

int ZelXModbus::read_io_status(int unit, int function, int address, int count)
{
    return writeSingle(unit, function, address, count);
}

int ZelXModbus::writeBits(int unit, int address, int count, uint16_t bits)
{
    qCDebug(lcModbus) << "writeBits: server=" << unit << " addr=" << address << "  nb=" << count
                      << "data=" << bits;
    if (count > MaxWriteBits) {
        qCDebug(lcModbus) << count << "ERROR Writing too many bits\r\n";
        m_lastError = TooManyData;
        return -1;
    }
    // Rounds up to whole bytes: 10 bits need 2 bytes, 17 bits need 3. A negative count gives 0
    // rather than a negative length.
    const int byteCount = std::max(0, (count + 7) / 8);
    int length = build_request_basis(unit, 15, address, count, m_tx);
    m_tx[length++] = static_cast<uint8_t>(byteCount);
    // The data argument has sixteen bits, low byte first, so coils from the seventeenth on are
    // sent as 0. With a count of 20 the third byte is 0.
    for (int i = 0; i < byteCount; ++i)
        m_tx[length++] = i == 0   ? static_cast<uint8_t>(bits & 0xFF)
                         : i == 1 ? static_cast<uint8_t>(bits >> 8)
                                  : 0;
    qCDebug(lcModbus) << "buteCount=" << byteCount << "req_length=" << length;
    return sendRequest(length);
}

int ZelXModbus::writeRegisters(int unit, int address, int count, const uint16_t *words)
{
    m_lastRequestUnit = unit;
    // Above the limit the write shrinks to the first two words instead of failing.
    if (count > MaxWriteRegisters)
        count = 2;
    // Without values nothing beyond the header can be written.
    const int written = words ? std::max(0, count) : 0;
    int length = build_request_basis(unit, 16, address, count, m_tx);
    // Two bytes go with each register; at the limit of 123 that is 246, which still fits the
    // one-byte field.
    m_tx[length++] = static_cast<uint8_t>(2 * written);
    for (int i = 0; i < written; ++i) {
        putWord(m_tx + length, words[i]);
        length += 2;
    }
    return sendRequest(length);
}

// Gives the length of the whole response frame, header and checksum included. For a read of 2
// registers with a one-byte header and a two-byte checksum that is 2 + 4 + 1 + 2 = 9. The initial
// 5 covers replies that echo an address and one word. For function 17 the length can't be told
// from the request, hence -1.
int ZelXModbus::compute_response_length_from_request(const uint8_t *request) const
{
    const int function = request[m_headerLength];
    const int n = masterWordAt(request, m_headerLength + 3);
    int length = 5;
    switch (function) {
    case 1:
    case 2:
        length = 2 + (n + 7) / 8;
        break;
    case 3:
    case 4:
    case 23:
        length = 2 + 2 * n;
        break;
    case 7:
        length = 3;
        break;
    case 17:
        return -1;
    default:
        break;
    }
    return length + m_headerLength + m_checksumLength;
}

// Works only while m_tx still holds the request, since expected length, function and quantity are
// all read from it; no other frame may be built there before the response is parsed. Returns a
// count, or -1 with m_lastError set.
int ZelXModbus::parseResponse()
{
    const int length = m_frameLength;
    const int expected = compute_response_length_from_request(m_tx);
    const int function = m_rx[m_headerLength];
    const int requested = m_tx[m_headerLength];
    if (length == expected || expected == -1) {
        if (function != requested) {
            m_lastError = InvalidData;
            qCDebug(lcModbus) << "Error: EMBBADDATA\r\n";
            return -1;
        }
        const int byteCount = m_rx[m_headerLength + 1];
        switch (function) {
        case 1:
        case 2: {
            // Bits are delivered as a single word, the first byte in its low half: data bytes CD
            // 6B become 0x6BCD. The return value counts bytes, not bits or words.
            uint16_t value = m_rx[m_headerLength + 2];
            if (byteCount > 1)
                value = static_cast<uint16_t>(value | (m_rx[m_headerLength + 3] << 8));
            deliverRead(&value, 1, m_resultBase);
            return byteCount;
        }
        case 3:
        case 4:
        case 23: {
            // The byte count comes from the device, so the number of words is held to what
            // m_results can store.
            const int number = std::min(byteCount / 2, int(ResultCapacity));
            for (int i = 0; i < number; ++i)
                m_results[i] =
                    static_cast<uint16_t>(masterWordAt(m_rx, m_headerLength + 2 + 2 * i));
            deliverRead(m_results, number, m_resultBase);
            return number;
        }
        case 15:
        case 16: {
            // A multiple write succeeded only if the device echoes the quantity that was
            // requested.
            const int echoed = masterWordAt(m_rx, m_headerLength + 3);
            if (echoed == masterWordAt(m_tx, m_headerLength + 3))
                return echoed;
            m_lastError = InvalidData;
            return -1;
        }
        case 17:
            return m_rx[m_headerLength + 1];
        default:
            return 1;
        }
    }
    // An exception reply has the function raised by 128 and one code byte. A request with function
    // 3 refused with code 2 comes back as 0x83, 02 and sets ExceptionBase + 2; codes from 12 up
    // become InvalidExceptionCode.
    if (length == m_headerLength + 2 + m_checksumLength && function == requested + 128) {
        const int code = m_rx[m_headerLength + 1];
        m_lastError = code < 12 ? ExceptionBase + code : InvalidExceptionCode;
        qCDebug(lcModbus) << "MB:E0:" << code << modbus_strerror(m_lastError);
        return -1;
    }
    m_lastError = InvalidData;
    qCDebug(lcModbus) << "MB:E1:" << length << expected;
    return -1;
}

// For bits, values points at a local variable of parseResponse, so the pointer must not be kept
// beyond the call.
void ZelXModbus::deliverRead(const uint16_t *values, int count, int base)
{
    modbusReadReady(values, count, base);
}
