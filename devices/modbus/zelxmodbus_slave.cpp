// The engine's slave side: requests from another master filtered by unit, dispatched by
// function and answered in the transmit frame. No register is mapped, so the slave side
// answers and logs and changes nothing in the system.
#include <devices/modbus/zelxmodbus.h>

#include <devices/modbus/modbuslogging.h>

#include <QDebug>

namespace
{

// The quantities a request may carry: a reply of 125 registers, or a write of 123 (121 beside
// a read in function 23), fills a Modbus frame of 256 bytes.
const int SlaveMaxReadRegisters = 125;
const int SlaveMaxWriteRegisters = 123;
const int SlaveMaxReadWriteRegisters = 121;

// The exception codes put into replies; modbus_strerror has the text for each once ExceptionBase
// is added.
const int IllegalFunction = 1;
const int IllegalDataAddress = 2;
const int IllegalDataValue = 3;

} // namespace

// Positions outside the received frame read as 0, so the handlers can decode a short request
// without running past its end. Outside parseRequest m_request is null and every position reads as
// 0.
int ZelXModbus::requestByte(int at) const
{
    return m_request && at >= 0 && at < m_requestLength ? m_request[at] : 0;
}

// High byte first. If the frame ends between the two bytes, the low half is 0.
int ZelXModbus::requestWord(int at) const
{
    return (requestByte(at) << 8) | requestByte(at + 1);
}

// Returns 0 to accept and 1 to drop. Framing 2 accepts every unit; otherwise the engine's own unit
// and unit 0 pass, and so does the unit last asked while its response is awaited.
int ZelXModbus::filter_request(int unit) const
{
    if (m_framing == 2)
        return 0;
    if (unit == m_ownUnit || unit == 0 || (m_expectedType == 1 && unit == m_lastRequestUnit))
        return 0;
    return 1;
}

// The frame is borrowed for the length of this call: m_request points at it while the handlers run
// and is cleared on each way out after that. The result is what send_msg returns, or 0 if nothing
// was sent.
int ZelXModbus::parseRequest(const uint8_t *frame, int length)
{
    // The frame must reach at least to the function code, the last byte read without going through
    // the bounds of a handler.
    if (!frame || length < m_headerLength + 1)
        return 0;
    m_request = frame;
    m_requestLength = length;
    _sft header;
    header.unit = requestByte(m_headerLength - 1);
    header.function = requestByte(m_headerLength);
    // The reply takes the request's transaction id; the length it gives back is not needed.
    int tidLength = length;
    header.transaction = prepare_response_tid(frame, tidLength);
    const int address = requestWord(m_headerLength + 1);
    if (filter_request(header.unit)) {
        qCDebug(lcModbus).nospace() << header.unit << ": Message for other unit.";
        m_request = nullptr;
        return 0;
    }
    // Handlers build the reply here and return its length. An exception is also a reply with a
    // length; 0 means silence.
    uint8_t *reply = m_tx;
    int replyLength = 0;
    switch (header.function) {
    case 1:
        replyLength = modbus_ReadCoils(address, reply, header);
        break;
    case 2:
        replyLength = modbus_ReadDiscreteInputs(address, reply, header);
        break;
    case 3:
        replyLength = modbus_ReadHoldingRegisters(address, reply, header);
        break;
    case 4:
        qCDebug(lcModbus) << "_FC_READ_INPUT_REGISTERS:not implemented";
        break;
    case 5:
        replyLength = modbus_WriteSingleCoil(address, reply, header);
        break;
    case 6:
        replyLength = modbus_WriteSingleRegister(address, reply, header);
        break;
    case 7:
        // Function 7 leaves its mark in m_lastError only; replyLength stays 0 and no reply goes
        // out.
        m_lastError = ReadExceptionStatus;
        break;
    case 15:
        replyLength = modbus_WriteMultipleCoils(address, reply, header);
        break;
    case 16:
        replyLength = modbus_WriteMultipleRegisters(address, reply, header);
        break;
    case 17:
        replyLength = build_response_basis(header, reply);
        if (replyLength > 0) {
            // The 2 is the byte count for the two bytes that follow it, the first of which is the
            // engine's own unit.
            reply[replyLength++] = 2;
            reply[replyLength++] = static_cast<uint8_t>(m_ownUnit & 0xFF);
            reply[replyLength++] = 0xFF;
        }
        break;
    case 23:
        replyLength = modbus_WriteAndReadRegisters(address, reply, header);
        break;
    default:
        // Function 9, for example, is answered with function 0x89 and code 1.
        replyLength = response_exception(header, IllegalFunction, reply);
        break;
    }
    // The handlers are done with the frame, and the caller may release it after the return, so no
    // pointer to it is kept.
    m_request = nullptr;
    // A request without a reply body gets no reply at all: an empty frame in RTU framing
    // would be the CRC of no bytes alone, a corrupt frame on the line.
    if (replyLength <= 0)
        return 0;
    return send_msg(reply, replyLength);
}

// Writes what precedes the reply body and returns where the body starts: 2 in framings 0 and 1, 8
// in framing 2. A return of 0 means that no reply can be built, and callers must stop there.
int ZelXModbus::build_response_basis(const _sft &header, uint8_t *out)
{
    if (!out)
        return 0;
    switch (m_framing) {
    case 0:
    case 1:
        out[0] = static_cast<uint8_t>(header.unit);
        out[1] = static_cast<uint8_t>(header.function);
        return 2;
    case 2:
        // The master matches replies to requests by this id, so the request's own is sent back,
        // high byte first: 0x1234 goes out as 12 34.
        out[0] = static_cast<uint8_t>((header.transaction >> 8) & 0xFF);
        out[1] = static_cast<uint8_t>(header.transaction & 0xFF);
        out[2] = 0;
        out[3] = 0;
        // Bytes 4 and 5, the length, are filled by send_msg.
        out[4] = 0;
        out[5] = 0;
        out[6] = static_cast<uint8_t>(header.unit);
        out[7] = static_cast<uint8_t>(header.function);
        return 8;
    default:
        qCDebug(lcModbus) << "(1)Unknown protocol:" << m_framing;
        return 0;
    }
}

// The header is a copy, so adding 128 does not touch the caller's. Writing starts at the front of
// out, which lets a handler replace a half-built reply. Unit 1, function 3 and code 2 give 01 83
// 02 in framing 0.
int ZelXModbus::response_exception(_sft header, int code, uint8_t *out)
{
    header.function += 128;
    int length = build_response_basis(header, out);
    if (length <= 0)
        return 0;
    out[length++] = static_cast<uint8_t>(code);
    return length;
}

// Answers a raw request outside parseRequest, so it filters the unit and sends by itself. No
// length is passed in: the request must hold at least m_headerLength + 1 bytes. Returns 0 if
// nothing is to be sent, -1 for a code above 11, else the result of send_msg.
int ZelXModbus::modbus_reply_exception(const uint8_t *request, int code)
{
    if (!request)
        return 0;
    _sft header;
    header.unit = request[m_headerLength - 1];
    header.function = request[m_headerLength];
    int length = 0;
    // The length is only a required argument here; build_response_basis sets the real one below.
    header.transaction = prepare_response_tid(request, length);
    if (filter_request(header.unit))
        return 0;
    header.function += 128;
    length = build_response_basis(header, m_tx);
    // By now the start of the reply is already in m_tx, but nothing has been sent.
    if (code > 11) {
        m_lastError = InvalidArgument;
        return -1;
    }
    if (length <= 0)
        return 0;
    m_tx[length++] = static_cast<uint8_t>(code);
    return send_msg(m_tx, length);
}

// Only framing 2 carries a transaction id, in the first two bytes of the request; the other
// framings get 0. In framings 0 and 1 the length is also reduced by 2, while framing 2 leaves it
// alone.
int ZelXModbus::prepare_response_tid(const uint8_t *request, int &length) const
{
    if (m_framing == 0 || m_framing == 1) {
        length -= 2;
        return 0;
    }
    if (m_framing == 2 && request)
        return (request[0] << 8) | request[1];
    return 0;
}

// Copies a stretch of the received frame to the same place in the transmit frame and returns the
// position after it. A range outside the frame, or another framing, copies nothing and returns the
// position unchanged.
int ZelXModbus::copyFromRx(int position, int count)
{
    if (m_framing != 0 && m_framing != 2)
        return position;
    if (position < 0 || count < 0 || position + count > FrameSize)
        return position;
    for (int i = position; i < position + count; ++i)
        m_tx[i] = m_rx[i];
    return position + count;
}

int ZelXModbus::shortReply()
{
    // With no frame received the length would be -1; the bound turns it into 0 and the loop copies
    // nothing.
    const int length = qBound(0, m_frameLength - 1, FrameSize);
    for (int i = 0; i < length; ++i)
        m_tx[i] = m_rx[i];
    m_transmitSize = length;
    m_transmitPosition = 0;
    return length;
}

int ZelXModbus::modbus_ReadCoils(int address, uint8_t *reply, const _sft &header)
{
    (void)reply;
    (void)header;
    // The log shows the quantity rounded up to whole bytes, so a request for 10 coils is logged as
    // 16. The 0 returned makes parseRequest stay silent.
    const int quantity = requestWord(m_headerLength + 3);
    qCDebug(lcModbus).nospace() << "modbus_ReadCoils:" << address << " " << (quantity + 7) / 8 * 8;
    return 0;
}

int ZelXModbus::modbus_ReadDiscreteInputs(int address, uint8_t *reply, const _sft &header)
{
    return modbus_ReadCoils(address, reply, header);
}

int ZelXModbus::modbus_ReadHoldingRegisters(int address, uint8_t *reply, const _sft &header)
{
    const int quantity = requestWord(m_headerLength + 3);
    // The quantity sizes the reply and the loop of lookups: it must fit a reply frame.
    if (quantity > SlaveMaxReadRegisters)
        return response_exception(header, IllegalDataValue, reply);
    // Behind the start of the reply comes the byte count, then two bytes per register. In framing
    // 0 a quantity of 2 puts the registers at 3 and 5 and ends at length 7.
    int length = build_response_basis(header, reply);
    if (length <= 0)
        return 0;
    reply[length++] = static_cast<uint8_t>(2 * quantity);
    // ok starts true and is only ever cleared, so one address without a register turns the whole
    // reply into an exception, however many others were found.
    bool ok = true;
    for (int i = 0; i < quantity; ++i) {
        ReadMappedRegister(address + i, reply, length, ok);
        length += 2;
    }
    if (!ok)
        return response_exception(header, IllegalDataAddress, reply);
    return length;
}

int ZelXModbus::modbus_WriteSingleCoil(int address, uint8_t *reply, const _sft &header)
{
    // Both outcomes are exceptions: 0xFF00 and 0 are valid values and get code 2 for the address,
    // while a value such as 1 gets code 3.
    const int value = requestWord(m_headerLength + 3);
    qCDebug(lcModbus) << "modbus_WriteSingleCoil:" << address << value;
    // A coil is switched by FF00 or 0000 alone; no coil is mapped.
    if (value == 0xFF00 || value == 0)
        return response_exception(header, IllegalDataAddress, reply);
    return response_exception(header, IllegalDataValue, reply);
}

int ZelXModbus::modbus_WriteSingleRegister(int address, uint8_t *reply, const _sft &header)
{
    bool ok = true;
    // WriteMappedRegister clears ok for every address, so the request is answered with code 2 and
    // the echo below is not reached.
    WriteMappedRegister(address, requestWord(m_headerLength + 3), ok);
    if (!ok)
        return response_exception(header, IllegalDataAddress, reply);
    return shortReply();
}

int ZelXModbus::modbus_WriteMultipleCoils(int address, uint8_t *reply, const _sft &header)
{
    (void)address;
    // No coil is mapped: the write is acknowledged and stores nothing.
    return echoAddressAndQuantity(header, reply);
}

int ZelXModbus::modbus_WriteMultipleRegisters(int address, uint8_t *reply, const _sft &header)
{
    // Counted from the function code, the address is at 1, the quantity at 3, the byte count at 5
    // and the values from 6 on. With a one-byte header, 2 registers need a byte count of 4 and a
    // frame of at least 7 + 4 = 11 bytes.
    const int quantity = requestWord(m_headerLength + 3);
    const int byteCount = requestByte(m_headerLength + 5);
    const int values = m_headerLength + 6;
    // The registers written are the ones the frame holds: the quantity must agree with the
    // byte count, and the bytes must have come.
    if (quantity > SlaveMaxWriteRegisters || byteCount != 2 * quantity ||
        m_requestLength < values + byteCount)
        return response_exception(header, IllegalDataValue, reply);
    bool ok = true;
    // A failed address does not end the loop: the remaining ones are still tried, and the request
    // as a whole is then answered with one exception.
    for (int i = 0; i < quantity; ++i)
        WriteMappedRegister(address + i, requestWord(values + 2 * i), ok);
    if (!ok)
        return response_exception(header, IllegalDataAddress, reply);
    return echoAddressAndQuantity(header, reply);
}

// Confirms a multiple write by copying the four bytes behind the function code, address and
// quantity, straight from the request. It reads through requestByte, so it works only while
// parseRequest has m_request set.
int ZelXModbus::echoAddressAndQuantity(const _sft &header, uint8_t *reply)
{
    int length = build_response_basis(header, reply);
    if (length <= 0)
        return 0;
    for (int i = 1; i <= 4; ++i)
        reply[length++] = static_cast<uint8_t>(requestByte(m_headerLength + i));
    return length;
}

int ZelXModbus::modbus_WriteAndReadRegisters(int address, uint8_t *reply, const _sft &header)
{
    // The read part comes first in the request, the write part after it: read quantity at 3, write
    // address at 5, write quantity at 7, byte count at 9 and the values from 10 on, counted from
    // the function code.
    const int readQuantity = requestWord(m_headerLength + 3);
    const int writeAddress = requestWord(m_headerLength + 5);
    const int writeQuantity = requestWord(m_headerLength + 7);
    const int byteCount = requestByte(m_headerLength + 9);
    const int values = m_headerLength + 10;
    if (readQuantity > SlaveMaxReadRegisters || writeQuantity > SlaveMaxReadWriteRegisters ||
        byteCount != 2 * writeQuantity || m_requestLength < values + byteCount)
        return response_exception(header, IllegalDataValue, reply);
    bool ok = true;
    // Function 23 writes before it reads, so that a register in both ranges is returned with its
    // new value. Swapping the two loops would return the old one.
    for (int i = 0; i < writeQuantity; ++i)
        WriteMappedRegister(writeAddress + i, requestWord(values + 2 * i), ok);
    int length = build_response_basis(header, reply);
    if (length <= 0)
        return 0;
    reply[length++] = static_cast<uint8_t>(2 * readQuantity);
    for (int i = 0; i < readQuantity; ++i) {
        // ok is shared with the write loop above, so a failed write also ends in the exception,
        // even if every read succeeds.
        ReadMappedRegister(address + i, reply, length, ok);
        length += 2;
    }
    if (!ok)
        return response_exception(header, IllegalDataAddress, reply);
    return length;
}

// Reports each address as unmapped and leaves the reply bytes alone; position is where the
// register's two bytes would go. ok is never set to true here, so the caller must start it as
// true.
void ZelXModbus::ReadMappedRegister(int address, uint8_t *reply, int position, bool &ok)
{
    (void)reply;
    (void)position;
    qCDebug(lcModbus) << "RRA:" << address;
    ok = false;
}

// The value is dropped and each address refused. As with the read, ok is only cleared, which lets
// a caller test it once after a whole loop.
void ZelXModbus::WriteMappedRegister(int address, int value, bool &ok)
{
    (void)value;
    qCDebug(lcModbus) << "WriteReg:Unknown address:" << address;
    ok = false;
}
