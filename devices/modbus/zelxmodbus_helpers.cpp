// The engine's CRC, its error texts, the data-packing helpers and the UDP entry.
#include <devices/modbus/zelxmodbus.h>

#include <devices/modbus/modbuslogging.h>

#include <QDebug>

#include <array>
#include <cstring>

namespace {

// The reflected CRC-16 of polynomial 0xA001 for each byte value, split into the byte that
// goes out first and the one after it: the two tables of the table-driven Modbus CRC.
constexpr uint16_t crcOfByte(unsigned value)
{
    // Shifts the byte out bit by bit, folding the polynomial in whenever a 1 leaves. For value 1
    // the result is 0xC0C1, so crcTable puts 0xC1 in the first table and 0xC0 in the second.
    uint16_t crc = static_cast<uint16_t>(value);
    for (int bit = 0; bit < 8; ++bit)
        crc = static_cast<uint16_t>((crc & 1) ? (crc >> 1) ^ 0xA001 : crc >> 1);
    return crc;
}

constexpr std::array<uint8_t, 256> crcTable(bool high)
{
    std::array<uint8_t, 256> table{};
    for (unsigned i = 0; i < 256; ++i)
        table[i] = static_cast<uint8_t>(high ? crcOfByte(i) >> 8 : crcOfByte(i) & 0xFF);
    return table;
}

constexpr std::array<uint8_t, 256> crcFirst = crcTable(false);
constexpr std::array<uint8_t, 256> crcSecond = crcTable(true);

} // namespace

// The byte that goes on the wire first ends up in the high half of the result, so a caller can
// append it high byte first. A null pointer or a length of 0 or less yields the start value
// 0xFFFF.
uint16_t ZelXModbus::crc16(const uint8_t *bytes, int length)
{
    uint8_t first = 0xFF;
    uint8_t second = 0xFF;
    for (int i = 0; bytes && i < length; ++i) {
        // The byte that leaves the register picks the table row, and the other byte moves up into
        // its place. Both assignments use the same index, so it is taken before first changes.
        const uint8_t index = first ^ bytes[i];
        first = second ^ crcFirst[index];
        second = crcSecond[index];
    }
    return static_cast<uint16_t>((first << 8) | second);
}

const char *modbus_strerror(int code)
{
    // Error values carry ExceptionBase, which parseResponse adds to a device's code; taking it off
    // gives the bare code again. Codes 9 and 15 have no text and fall to the default.
    switch (code - ZelXModbus::ExceptionBase) {
    case 1: return "Illegal function";
    case 2: return "Illegal data address";
    case 3: return "Illegal data value";
    case 4: return "Slave device or server failure";
    case 5: return "Acknowledge";
    case 6: return "Slave device or server is busy";
    case 7: return "Negative acknowledge";
    case 8: return "Memory parity error";
    case 10: return "Gateway path unavailable";
    case 11: return "Target device failed to respond";
    case 12: return "Invalid CRC";
    case 13: return "Invalid data";
    case 14: return "Invalid exception code";
    case 16: return "Too many data";
    default: return "MODBUS: Unknown error";
    }
}

void udpModbusReadHandler(const uint8_t *bytes, int length)
{
    (void)bytes;
    qCDebug(lcModbus) << "udpModbusReadHandler===" << length;
}

void modbus_set_bits_from_byte(uint8_t *dest, int index, uint8_t value)
{
    // One array element per bit, lowest bit first: 0x05 at index 0 gives 1, 0, 1 and five zeros.
    // Eight elements are written, so dest must reach index + 7.
    for (int i = 0; i < 8; ++i)
        dest[index + i] = (value >> i) & 1;
}

void modbus_set_bits_from_bytes(uint8_t *dest, int index, unsigned count, const uint8_t *bytes)
{
    // The source holds (count + 7) / 8 bytes. A count of 10 takes all of bytes[0] and the two
    // lowest bits of bytes[1].
    for (unsigned i = 0; i < count; ++i)
        dest[index + static_cast<int>(i)] = (bytes[i / 8] >> (i % 8)) & 1;
}

uint8_t modbus_get_byte_from_bits(const uint8_t *src, int index, unsigned count)
{
    // A byte holds eight bits: more asked for are not read.
    if (count > 8)
        count = 8;
    // The elements are shifted in without a mask, so each must be 0 or 1; a 2 would set the bit of
    // its neighbour.
    uint8_t value = 0;
    for (unsigned i = 0; i < count; ++i)
        value = static_cast<uint8_t>(value | (src[index + static_cast<int>(i)] << i));
    return value;
}

float modbus_get_float(const uint16_t *words)
{
    // The low word comes first: 1.0f is 0x3F800000, held as words[0] = 0x0000 and words[1] =
    // 0x3F80. Copying the bits with memcpy keeps clear of the aliasing rules that a pointer cast
    // would break.
    const uint32_t bits = static_cast<uint32_t>(words[0]) | (static_cast<uint32_t>(words[1]) << 16);
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

void modbus_set_float(float value, uint16_t *words)
{
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    words[0] = static_cast<uint16_t>(bits & 0xFFFF);
    words[1] = static_cast<uint16_t>(bits >> 16);
}
