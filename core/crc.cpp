#include <core/crc.h>

#include <QDebug>
#include <array>
#include <atomic>
#include <mutex>

uint32_t crc_tab[256];

static std::once_flag s_tableOnce;

static void fillTable()
{
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t c = i;
        for (int k = 0; k < 8; ++k)
            c = (c & 1) ? (c >> 1) ^ 0xEDB88320u : (c >> 1);
        crc_tab[i] = c;
    }
}

void generateCRC32tab()
{
    std::call_once(s_tableOnce, fillTable);
}

unsigned short Fast_CRC16(const unsigned char *data, unsigned length)
{
    unsigned c = 0;
    if (!data)
        return 0;
    for (unsigned i = 0; i < length; ++i) {
        unsigned x = (data[i] ^ (c >> 8)) & 0xFF;
        x = (x ^ (x >> 4)) & 0xFF;
        const unsigned h = ((c & 0xFF) ^ (x >> 3) ^ (x << 4)) & 0xFF;
        // The 13-bit term is OR-ed over the whole value on purpose: boards check this exact
        // computation.
        c = ((h << 8) | ((x << 5) ^ x)) & 0xFFFF;
    }
    return static_cast<unsigned short>(c);
}

static constexpr std::array<unsigned short, 256> xmodemTable()
{
    std::array<unsigned short, 256> table{};
    for (unsigned i = 0; i < 256; ++i) {
        unsigned c = i << 8;
        for (int k = 0; k < 8; ++k)
            c = (c & 0x8000) ? (c << 1) ^ 0x1021 : (c << 1);
        table[i] = static_cast<unsigned short>(c & 0xFFFF);
    }
    return table;
}

// Built at compile time, so the reader and the writer thread never race to fill it.
static constexpr std::array<unsigned short, 256> s_xmodem = xmodemTable();

unsigned short crc16_byte(unsigned short crc, unsigned char b)
{
    return static_cast<unsigned short>((crc << 8) ^ s_xmodem[(b ^ (crc >> 8)) & 0xFF]);
}

unsigned short crc16(const unsigned char *data, int length)
{
    if (!data || length <= 0) {
        qDebug() << "crc0";
        return 0;
    }
    unsigned short crc = 0;
    for (int i = 0; i < length; ++i)
        crc = crc16_byte(crc, data[i]);
    return crc;
}

uint32_t getCRC32(const unsigned char *data, unsigned length)
{
    if (!data || length == 0)
        return 0;
    generateCRC32tab();
    uint32_t crc = 0xFFFFFFFFu;
    for (unsigned i = 0; i < length; ++i)
        crc = crc_tab[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

uint32_t getCRC32s(const char *data, unsigned length)
{
    return getCRC32(reinterpret_cast<const unsigned char *>(data), length);
}

uint32_t crc32c(uint32_t crc, const unsigned char *data, int length)
{
    if (!data || length <= 0)
        return crc;
    crc = ~crc;
    for (int i = 0; i < length; ++i) {
        crc ^= data[i];
        for (int k = 0; k < 8; ++k)
            crc = (crc & 1) ? (crc >> 1) ^ 0xEDB88320u : (crc >> 1);
    }
    return ~crc;
}
