#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <memory>

class ZelSerialPort;

// ZelXModbus: the host computer's own Modbus endpoint on one of its serial ports. It sends
// frames with their checksum (RTU's CRC-16, ASCII's LRC or the Modbus/TCP length field) and
// decodes what arrives by counting bytes: the function code gives the length of the fields
// after it, and a field's byte count the length of the data. A complete frame passes the
// integrity check and goes to the response check when a response is awaited, else to the
// request handler. A plain class: the front end connects the port's readyRead() to
// readyRead() here. GUI thread, no lock.
class ZelXModbus
{
public:
    // The receive and transmit frames.
    static constexpr int FrameSize = 1024;
    // Last-error codes: an exception response gives ExceptionBase plus its code.
    static constexpr int ExceptionBase = 112345678;
    static constexpr int InvalidArgument = 22;
    static constexpr int ReadExceptionStatus = 123;
    static constexpr int InvalidCrc = ExceptionBase + 12;
    static constexpr int InvalidData = ExceptionBase + 13;
    static constexpr int InvalidExceptionCode = ExceptionBase + 14;
    static constexpr int TooManyData = ExceptionBase + 16;
    // The read results a response may carry: a register read asks 125 at most.
    static constexpr int ResultCapacity = 125;

    // Takes the port the engine opens from the settings record `xmodbus`.
    explicit ZelXModbus(std::unique_ptr<ZelSerialPort> port);
    virtual ~ZelXModbus();
    ZelXModbus(const ZelXModbus &) = delete;
    ZelXModbus &operator=(const ZelXModbus &) = delete;

    // (Re)opens the port named by `xmodbus` with its baud rate and data bits.
    void openPort();
    void closePort();
    bool isOpen() const;
    ZelSerialPort *port() const { return m_port.get(); }

    // Reads everything the port holds and runs the decoder over it.
    void readyRead();
    // Adds the checksum to the frame (it has room for it: a transmit frame), writes and
    // flushes it. The length sent; 0 when the port is closed.
    int send_msg(uint8_t *frame, int length);

    // Advances the decoder by one byte, which already lies in the receive frame.
    void parseByte(uint8_t byte);
    // Runs the decoder over bytes that are not copied into the receive frame.
    void parseBuffer(const uint8_t *bytes, int length);
    // `length` when the frame is sound, -1 when not.
    int check_integrity(const uint8_t *frame, int length);
    uint8_t compute_meta_length_after_function(int function, int type) const;
    int compute_data_length_after_meta(const uint8_t *frame, int type) const;
    // Resets the decoder to expect a frame of `type` (0 a request, 1 a response); header
    // length + 1.
    int receive_msg(int type);
    int receive_msg_req() { return receive_msg(1); }
    // Byte n of the receive frame; 0 outside it.
    int idata(int n) const;

    // Master requests, built in the transmit frame with the given unit in RTU form, sent, and
    // the decoder armed for the response when something went out. Each returns what send_msg
    // returned (0 with the port closed) unless said otherwise.
    // Function 3; a count above 125 asks 1 register. The results go to G-variable base on.
    int readRegisters(int unit, int address, int count, int base);
    // The given function with an address and a count; a count above 125 asks 1.
    int readRegisters_(int unit, int function, int address, int count);
    // Function 1 (coils) and 2 (discrete inputs): the count, or -1 with nothing sent for a
    // count above 2000.
    int readBits(int unit, int address, int count, int base);
    int readInputBits(int unit, int address, int count, int base);
    // Function 6.
    int writeRegister(int unit, int address, int value);
    // Function 5: FF00 when `on` is non-zero, else 0000.
    int modbus_write_bit(int unit, int address, int on);
    // The given function with an address and a value (or count).
    int writeSingle(int unit, int function, int address, int value);
    int read_io_status(int unit, int function, int address, int count);
    // Function 15: coils address ... address+count-1 from bit 0 of `bits` on; -1 with nothing
    // sent for a count above 1968.
    int writeBits(int unit, int address, int count, uint16_t bits);
    // Function 16; a count above 123 writes words[0] and words[1] only.
    int writeRegisters(int unit, int address, int count, const uint16_t *words);

    // The request's first fields for the own unit address in the engine's framing: 6 bytes
    // (RTU, ASCII), 12 (Modbus/TCP, with the next transaction number), 0 without an own unit
    // address or in another framing.
    int build_request_basis(int function, int address, int count, uint8_t *out);
    // The RTU form for the given unit: 6 bytes.
    int build_request_basis(int unit, int function, int address, int count, uint8_t *out);
    // Units 0 to 247 and 255 become the own unit address (0); any other gives -1 and last
    // error 22.
    int set_slave(int unit);
    // The response length that answers `request` (header and checksum included), -1 when any
    // length may answer it.
    int compute_response_length_from_request(const uint8_t *request) const;
    int lastRequestUnit() const { return m_lastRequestUnit; }
    int resultBase() const { return m_resultBase; }

    // The slave side: requests from another master, answered in the transmit frame.
    // The reply header: unit, function and (Modbus/TCP only) the transaction id.
    struct _sft {
        int unit = 0;
        int function = 0;
        int transaction = 0;
    };
    // Filters the request by its unit, runs the handler of its function and sends the reply
    // the handler built: what send_msg returned, 0 for an ignored request or one that gets no
    // reply (functions 1, 2, 4 and 7). `length` is the frame without its checksum.
    virtual int parseRequest(const uint8_t *frame, int length);
    // 1 when a request for `unit` is ignored, 0 when it is answered: in RTU and ASCII framing
    // the own unit address, the unit of our last request while its response is awaited, and
    // the broadcast unit 0 are answered; in Modbus/TCP every unit is.
    int filter_request(int unit) const;
    // The reply header in the engine's framing: 2 bytes (RTU, ASCII), 8 (Modbus/TCP, the
    // length left for send_msg); 0 in another framing.
    int build_response_basis(const _sft &header, uint8_t *out);
    // The header with the function plus 128, then the exception code: the reply's length.
    int response_exception(_sft header, int code, uint8_t *out);
    // Sends exception `code` in answer to `request`: the length sent, 0 for a request the unit
    // rule ignores, -1 (last error 22) for a code above 11.
    int modbus_reply_exception(const uint8_t *request, int code);
    // RTU and ASCII: `length` loses its two checksum bytes, 0; Modbus/TCP: the request's
    // transaction id (bytes 0 and 1); other framings 0.
    int prepare_response_tid(const uint8_t *request, int &length) const;
    // RTU and Modbus/TCP: receive bytes position ... position+count-1 to the same place in the
    // transmit frame; position + count. ASCII copies nothing: position.
    int copyFromRx(int position, int count);
    // The received frame but its last byte at the start of the transmit frame, pending for the
    // polled transmitter; its length.
    int shortReply();
    // The handlers of functions 1, 2, 3, 5, 6, 15, 16 and 23: the request is the one
    // parseRequest holds, `address` its start address, the reply goes to `reply` after the
    // header; each returns the reply's length, 0 for none.
    int modbus_ReadCoils(int address, uint8_t *reply, const _sft &header);
    int modbus_ReadDiscreteInputs(int address, uint8_t *reply, const _sft &header);
    int modbus_ReadHoldingRegisters(int address, uint8_t *reply, const _sft &header);
    int modbus_WriteSingleCoil(int address, uint8_t *reply, const _sft &header);
    int modbus_WriteSingleRegister(int address, uint8_t *reply, const _sft &header);
    int modbus_WriteMultipleCoils(int address, uint8_t *reply, const _sft &header);
    int modbus_WriteMultipleRegisters(int address, uint8_t *reply, const _sft &header);
    int modbus_WriteAndReadRegisters(int address, uint8_t *reply, const _sft &header);
    // The registers this endpoint serves another master: none is mapped, so each lookup logs
    // its address and clears `ok`.
    void ReadMappedRegister(int address, uint8_t *reply, int position, bool &ok);
    void WriteMappedRegister(int address, int value, bool &ok);

    // The polled mode, for a caller with a fixed tick (none in the system): a transmitter that
    // meters the pending frame into the polled output, a receive watchdog that repeats a
    // request whose response does not come, and a ring of requests a client sends one at a
    // time.
    static constexpr int RingSize = 16;
    static constexpr int EchoSize = 31;
    // One queued request; unit 0 skips the slot.
    struct RingSlot {
        int value0 = 0;
        int value1 = 0;
        int address = 0;
        int count = 0;
        int unit = 0;
        // 0 read registers, 1 write registers, 2 read coils, 3 write coils, 4 read inputs.
        int kind = 0;
    };
    // One transmitter tick (up to 16 bytes in RTU, 6 items in ASCII), then the watchdog's;
    // what checkModbusRX() returned, 0 while disabled.
    int poll();
    // All pending bytes appended to `destination` (ASCII: as ':', hex digits and CR LF, 128
    // characters at most); nothing stays pending. The count appended.
    int checkTxBuffer(QByteArray &destination);
    // One watchdog tick: 1 when it gave up waiting on a frame or a response, else 0.
    int checkModbusRX();
    void askReadRegisters(int unit, int address, int count);
    void askWriteRegisters(int unit, int address, const uint16_t *words, int count);
    // As askWriteRegisters, but the newest queued slot of the same address and unit is
    // overwritten while it is no register write.
    void ask2WriteRegisters(int unit, int address, const uint16_t *words, int count);
    // Every fourth call while the line is free and the ring holds a request: sends it.
    void doClient();
    const RingSlot &ringSlot(int index) const { return m_ring[index & (RingSize - 1)]; }
    int ringWriteIndex() const { return m_ringWrite; }
    int ringReadIndex() const { return m_ringRead; }
    int retryCounter() const { return m_retryCounter; }
    int waitTicks() const { return m_waitTicks; }
    // What the polled transmitter produced so far, handed over and cleared.
    QByteArray takePolledOutput();
    QByteArray echoArea() const
    {
        return QByteArray(reinterpret_cast<const char *>(m_echo), m_echoCount);
    }

    // The Modbus CRC of the bytes, the byte sent first in the high half; 0xFFFF for none.
    static uint16_t crc16(const uint8_t *bytes, int length);

    void setRTU();
    void setASCII();
    // Only while enabled: 0 when it did nothing, else 1.
    int reinit(int baudIndex, int address, int ascii);
    void setBaud(int rate);
    void init(int, int, unsigned, uint8_t, uint8_t) {}

    uint8_t *transmitFrame() { return m_tx; }
    const uint8_t *receiveFrame() const { return m_rx; }
    int lastError() const { return m_lastError; }
    int frameLength() const { return m_frameLength; }
    int expectedType() const { return m_expectedType; }
    int framing() const { return m_framing; }
    int checksumLength() const { return m_checksumLength; }
    int transmitDelay() const { return m_transmitDelay; }
    int transmitSize() const { return m_transmitSize; }
    int storedBaudRate() const { return m_baudRate; }
    int receivedBytes() const { return m_receivedBytes; }
    int accumulated() const { return m_accumulator.size(); }
    void setEnabled(int enabled) { m_enabled = enabled; }

protected:
    // A sound frame while a response is awaited, checked against the request still in the
    // transmit frame: read results go to deliverRead.
    virtual int parseResponse();
    // Hands checked read results on: to the front end's modbusReadReady.
    virtual void deliverRead(const uint16_t *values, int count, int base);

    // The engine's state; the request builders and handlers work on it.
    int m_lastError = 0;
    std::unique_ptr<ZelSerialPort> m_port;
    // The bytes of the current frame from its first one: the RTU check reads the CRC after
    // the counted frame from it.
    QByteArray m_accumulator;
    // The bytes the polled ASCII transmitter sent of the current frame, 31 at most.
    uint8_t m_echoCount = 0;
    uint8_t m_echo[EchoSize] = {};
    // The polled client acts on every fourth call.
    uint8_t m_clientDivider = 4;
    uint8_t m_clientReload = 4;
    QByteArray m_polledOutput;
    int m_retryCounter = 4;
    int m_baudRate = 19200;
    int m_enabled = 1;
    // Polled ticks the transmitter waits before sending.
    int m_transmitDelay = 0;
    // The polled ASCII transmitter still owes the frame's closing CR LF.
    bool m_frameEnd = false;
    RingSlot m_ring[RingSize];
    int m_ringWrite = 0;
    int m_ringRead = 0;
    int m_framing = 0;
    // Polled ticks the watchdog lets pass without a byte, and idle spells without a response.
    int m_idleLimit = 2;
    int m_waitLimit = 2;
    int m_waitTicks = 0;
    int m_idleTicks = 0;
    int m_headerLength = 1;
    int m_checksumLength = 0;
    int m_expectedType = 0;
    int m_ownUnit = -1;
    int m_lastRequestUnit = -1;
    // The first G-variable of the last read's results.
    int m_resultBase = 0;
    uint16_t m_results[ResultCapacity] = {};
    // Modbus/TCP transaction number, one for the whole program: the next request goes out with
    // one more.
    static uint16_t s_transaction;
    uint8_t m_step = 2;
    int m_bytesToRead = 2;
    int m_reinitAddress = 1;
    uint8_t m_tx[FrameSize + 2] = {};
    uint8_t m_rx[FrameSize] = {};
    int m_receivedBytes = 0;
    int m_transmitSize = 0;
    int m_transmitPosition = 0;
    int m_frameLength = 0;
    // An RTU frame counted whole whose CRC bytes are still to come: how many of them arrived.
    bool m_awaitingCrc = false;
    int m_crcHeld = 0;
    uint8_t m_crcBytes[2] = {};

private:
    // The request parseRequest is answering and its length; the handlers read it through
    // requestByte and requestWord, which give 0 past its end.
    const uint8_t *m_request = nullptr;
    int m_requestLength = 0;
    int requestByte(int at) const;
    int requestWord(int at) const;
    // The reply header and the request's address and quantity, as a write is acknowledged.
    int echoAddressAndQuantity(const _sft &header, uint8_t *reply);
    // The next slot of the ring, filled as a register write.
    void queueWrite(int slot, int unit, int address, const uint16_t *words, int count);
    // The watchdog's give-up step: one retry fewer, and the request is sent again unless none
    // is left.
    void countRetry();

    // Sends the request of `length` bytes in the transmit frame and arms the decoder when it
    // went out.
    int sendRequest(int length);
    // Puts a byte read at the end of the frame so far and decodes it; a byte past the frame's
    // room ends the frame as failed.
    void takeByte(uint8_t byte);
    void frameComplete();
    void checkFrame();
    void failOverlong();
    void resetDecoder();
};

const char *modbus_strerror(int code);
void udpModbusReadHandler(const uint8_t *bytes, int length);
void modbus_set_bits_from_byte(uint8_t *dest, int index, uint8_t value);
void modbus_set_bits_from_bytes(uint8_t *dest, int index, unsigned count, const uint8_t *bytes);
uint8_t modbus_get_byte_from_bits(const uint8_t *src, int index, unsigned count);
float modbus_get_float(const uint16_t *words);
void modbus_set_float(float value, uint16_t *words);
