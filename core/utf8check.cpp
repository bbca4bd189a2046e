#include <core/utf8check.h>

#include <cstring>

void Utf8Check::add(const char *data, qint64 size)
{
    const uchar *bytes = reinterpret_cast<const uchar *>(data);
    qint64 i = 0;
    while (m_valid && i < size) {
        if (m_need == 0) {
            // Runs of ASCII, the bulk of a program, eight bytes at a time.
            while (i + 8 <= size) {
                quint64 word;
                std::memcpy(&word, bytes + i, 8);
                if (word & 0x8080808080808080ULL)
                    break;
                i += 8;
            }
            if (i >= size)
                break;
            const uchar c = bytes[i++];
            if (c < 0x80)
                continue;
            m_low = 0x80;
            m_high = 0xbf;
            if (c >= 0xc2 && c <= 0xdf) {
                m_need = 1;
            } else if (c >= 0xe0 && c <= 0xef) {
                m_need = 2;
                if (c == 0xe0)
                    m_low = 0xa0; // overlong below U+0800
                else if (c == 0xed)
                    m_high = 0x9f; // surrogates
            } else if (c >= 0xf0 && c <= 0xf4) {
                m_need = 3;
                if (c == 0xf0)
                    m_low = 0x90; // overlong below U+10000
                else if (c == 0xf4)
                    m_high = 0x8f; // past U+10FFFF
            } else {
                m_valid = false;
            }
            continue;
        }
        const uchar c = bytes[i++];
        if (c < m_low || c > m_high) {
            m_valid = false;
            break;
        }
        m_low = 0x80;
        m_high = 0xbf;
        --m_need;
    }
}
