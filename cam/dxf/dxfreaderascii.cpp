#include <cam/dxf/dxfreaderascii.h>

#include <QByteArray>

#include <climits>
#include <limits>

namespace
{

bool isDxfBlank(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

bool isAscii(const char *data, int size)
{
    for (int i = 0; i < size; ++i)
        if (static_cast<unsigned char>(data[i]) >= 0x80)
            return false;
    return true;
}

// The line without the blanks at its ends (ASCII white space).
void trim(const char **data, int *size)
{
    while (*size > 0 && isDxfBlank(**data)) {
        ++*data;
        --*size;
    }
    while (*size > 0 && isDxfBlank((*data)[*size - 1]))
        --*size;
}

// A strict decimal integer: an optional sign and digits, within 32 bits; 0 otherwise.
int strictDecimal(const char *data, int size)
{
    trim(&data, &size);
    int i = 0;
    const bool negative = size > 0 && data[0] == '-';
    if (size > 0 && (data[0] == '-' || data[0] == '+'))
        i = 1;
    if (i == size)
        return 0;
    long long value = 0;
    for (; i < size; ++i) {
        if (data[i] < '0' || data[i] > '9')
            return 0;
        value = value * 10 + (data[i] - '0');
        if (value > 1LL + INT_MAX)
            return 0;
    }
    if (negative)
        value = -value;
    return value > INT_MAX || value < INT_MIN ? 0 : int(value);
}

} // namespace

dxfReaderAscii::dxfReaderAscii(QIODevice *stream) : dxfReader(stream, true) {}

bool dxfReaderAscii::readCode(int *code)
{
    const char *data = nullptr;
    int size = 0;
    if (!readUntil('\n', false, &data, &size))
        return false;
    // atoi: blanks skipped, a sign, the digits up to the first other character; no digit
    // gives 0. A number beyond 32 bits stops at the largest code of its sign.
    int i = 0;
    while (i < size && isDxfBlank(data[i]))
        ++i;
    bool negative = false;
    if (i < size && (data[i] == '-' || data[i] == '+'))
        negative = data[i++] == '-';
    long long value = 0;
    for (; i < size && data[i] >= '0' && data[i] <= '9'; ++i)
        value = qMin(value * 10 + (data[i] - '0'), 1LL + INT_MAX);
    if (negative)
        value = -value;
    *code = int(qBound<long long>(INT_MIN, value, INT_MAX));
    return true;
}

bool dxfReaderAscii::readString(QString *text)
{
    const char *data = nullptr;
    int size = 0;
    if (!readUntil('\n', false, &data, &size))
        return false;
    text->append(decode(data, size));
    *text = text->simplified();
    return true;
}

bool dxfReaderAscii::readString()
{
    m_type = String;
    QString text;
    const bool ok = readString(&text);
    m_string = text;
    return ok;
}

bool dxfReaderAscii::readDecimal()
{
    const char *data = nullptr;
    int size = 0;
    if (!readUntil('\n', false, &data, &size))
        return false;
    if (isAscii(data, size)) {
        m_int = strictDecimal(data, size);
    } else {
        bool ok = false;
        m_int = QString::fromUtf8(data, size).simplified().toInt(&ok, 10);
        if (!ok)
            m_int = 0;
    }
    return true;
}

bool dxfReaderAscii::readInt16()
{
    m_type = Int32;
    return readDecimal();
}

bool dxfReaderAscii::readInt32()
{
    m_type = Int32;
    return readDecimal();
}

// The text form has no 64-bit values of its own: the number goes to the integer field.
bool dxfReaderAscii::readInt64()
{
    m_type = Int32;
    return readDecimal();
}

bool dxfReaderAscii::readDouble()
{
    m_type = Double;
    const char *data = nullptr;
    int size = 0;
    if (!readUntil('\n', false, &data, &size))
        return false;
    bool ok = false;
    if (isAscii(data, size)) {
        trim(&data, &size);
        m_double = QByteArray::fromRawData(data, size).toDouble(&ok);
    } else {
        m_double = QString::fromUtf8(data, size).simplified().toDouble(&ok);
    }
    // A number that does not parse or lies beyond a double ("1e400") is no value: the
    // record that takes it sees a number that is not finite and drops its entity.
    if (!ok)
        m_double = std::numeric_limits<double>::quiet_NaN();
    return true;
}

bool dxfReaderAscii::readBool()
{
    m_type = Bool;
    return readDecimal();
}
