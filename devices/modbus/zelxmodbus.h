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
    // A sound frame while a response is awaited.
    virtual int parseResponse() { return 0; }
    // A sound frame from another master.
    virtual int parseRequest(const uint8_t *frame, int length)
    {
        (void)frame;
        (void)length;
        return 0;
    }

    // The engine's state; the request builders and handlers work on it.
    int m_lastError = 0;
    std::unique_ptr<ZelSerialPort> m_port;
    // The bytes of the current frame from its first one: the RTU check reads the CRC after
    // the counted frame from it.
    QByteArray m_accumulator;
    int m_retryCounter = 4;
    int m_baudRate = 19200;
    int m_enabled = 1;
    int m_transmitDelay = 0;
    int m_framing = 0;
    int m_waitTicks = 0;
    int m_idleTicks = 0;
    int m_headerLength = 1;
    int m_checksumLength = 0;
    int m_expectedType = 0;
    int m_ownUnit = -1;
    int m_lastRequestUnit = -1;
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
