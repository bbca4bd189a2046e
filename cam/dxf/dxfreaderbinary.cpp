/*
 * Decodes the records of the binary form, either from a fixed number of bytes that take hands out
 * of the base class's buffer or from zero-terminated strings found by readUntil. A number is
 * consumed whole or not at all, and false reports that the data ended first. readCode also
 * remembers the last code, because the code that follows a group 90 may have to be read from
 * further back.
 */
#include <cam/dxf/dxfreaderbinary.h>

#include <cstring>

namespace
{

// Little-endian, whatever the host's order.
quint64 littleEndian(const char *bytes, int n)
{
    quint64 value = 0;
    for (int i = n - 1; i >= 0; --i)
        value = (value << 8) | static_cast<unsigned char>(bytes[i]);
    return value;
}

} // namespace

dxfReaderBinary::dxfReaderBinary(QIODevice *stream) : dxfReader(stream, false) {}

bool dxfReaderBinary::take(int n, const char **bytes)
{
    if (!ensure(n))
        return false;
    *bytes = m_buffer.constData() + m_pos;
    m_pos += n;
    return true;
}

bool dxfReaderBinary::readCode(int *code)
{
    const char *bytes = nullptr;
    if (!take(2, &bytes))
        return false;
    int value = int(littleEndian(bytes, 2));
    // Group 90 is read as 4 bytes. If 05 00 4A 01 follow it, a 2-byte value and then code 330, the
    // two bytes taken here already belong to the value of 330; 4 bytes back stands 4A 01.
    if (m_lastCode == 90 && value > 2000 && m_pos >= 4) {
        // The buffer keeps the bytes behind the read position, so the step back stays in it.
        m_pos -= 4;
        value = int(littleEndian(m_buffer.constData() + m_pos, 2));
        m_pos += 2;
    }
    m_lastCode = value;
    *code = value;
    return true;
}

bool dxfReaderBinary::readString(QString *text)
{
    const char *data = nullptr;
    int size = 0;
    if (!readUntil('\0', true, &data, &size))
        return false;
    text->append(decode(data, size));
    return true;
}

bool dxfReaderBinary::readString()
{
    m_type = String;
    const char *data = nullptr;
    int size = 0;
    const bool ok = readUntil('\0', true, &data, &size);
    // A string without its zero byte leaves the field empty rather than cut short.
    m_string = decode(data, ok ? size : 0);
    return ok;
}

bool dxfReaderBinary::readInt16()
{
    m_type = Int32;
    const char *bytes = nullptr;
    if (!take(2, &bytes))
        return false;
    // Narrowed to 16 bits before the sign counts: FF FF is 65535 and becomes -1.
    m_int = qint16(quint16(littleEndian(bytes, 2)));
    return true;
}

bool dxfReaderBinary::readInt32()
{
    m_type = Int32;
    const char *bytes = nullptr;
    if (!take(4, &bytes))
        return false;
    m_int = qint32(quint32(littleEndian(bytes, 4)));
    return true;
}

bool dxfReaderBinary::readInt64()
{
    m_type = Int64;
    const char *bytes = nullptr;
    if (!take(8, &bytes))
        return false;
    m_int64 = littleEndian(bytes, 8);
    return true;
}

bool dxfReaderBinary::readDouble()
{
    m_type = Double;
    const char *bytes = nullptr;
    if (!take(8, &bytes))
        return false;
    const quint64 raw = littleEndian(bytes, 8);
    std::memcpy(&m_double, &raw, sizeof m_double);
    return true;
}

bool dxfReaderBinary::readBool()
{
    const char *bytes = nullptr;
    if (!take(1, &bytes))
        return false;
    m_int = qint8(bytes[0]);
    return true;
}

bool dxfReaderBinary::readChunk()
{
    m_type = String;
    const char *bytes = nullptr;
    if (!take(1, &bytes))
        return false;
    const int n = static_cast<unsigned char>(bytes[0]);
    // The length was copied out first, since this take may move the buffer; a length of 0 gives an
    // empty string.
    if (!take(n, &bytes))
        return false;
    // The bytes 0A FF become "0AFF"; toHex makes its own copy before the buffer can change.
    m_string = QString::fromLatin1(QByteArray::fromRawData(bytes, n).toHex().toUpper());
    return true;
}
