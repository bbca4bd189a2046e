/*
 * Turns a byte stream into group records: a code is read, a table maps it to the kind of value
 * that follows, and the matching virtual read of the text or binary form fills a value field.
 * Those reads fetch their bytes through ensure and readUntil, which share one buffer and its read
 * position. A pointer into the buffer therefore holds only until the next call that may refill it.
 * The first failed read is remembered, and no later record is read after it.
 */
#include <cam/dxf/dxfreader.h>

#include <QIODevice>
#include <QTextCodec>

#include <array>
#include <cstring>

namespace
{

// What readRec reads after a group code.
enum class GroupValue : unsigned char { String, Chunk, Double, Int16, Int32, Int64, Bool, Unknown };

// The value of every group code from 0 to 1071; 1072 and above are unknown.
constexpr int KnownCodes = 1072;

struct CodeRange {
    int first;
    int last;
    GroupValue value;
};

// Ranges inclusive; every code not named is a string (the codes up to 9 among them).
constexpr CodeRange codeRanges[] = {
    {10, 59, GroupValue::Double},    {60, 89, GroupValue::Int16},
    {90, 99, GroupValue::Int32},     {101, 101, GroupValue::Int16},
    {103, 104, GroupValue::Int16},   {106, 109, GroupValue::Int16},
    {110, 149, GroupValue::Double},  {150, 159, GroupValue::Int16},
    {160, 169, GroupValue::Int64},   {170, 179, GroupValue::Int16},
    {180, 209, GroupValue::Bool},    {210, 239, GroupValue::Double},
    {240, 269, GroupValue::Bool},    {270, 289, GroupValue::Int16},
    {290, 299, GroupValue::Bool},    {310, 319, GroupValue::Chunk},
    {370, 389, GroupValue::Int16},   {400, 409, GroupValue::Int16},
    {420, 429, GroupValue::Int32},   {440, 459, GroupValue::Int32},
    {460, 469, GroupValue::Double},  {481, 998, GroupValue::Double},
    {1004, 1004, GroupValue::Chunk}, {1009, 1059, GroupValue::Double},
    {1060, 1070, GroupValue::Int16}, {1071, 1071, GroupValue::Int32},
};

std::array<GroupValue, KnownCodes> makeGroupValues()
{
    std::array<GroupValue, KnownCodes> values;
    values.fill(GroupValue::String);
    // Codes in the gaps keep the string filled in above: 100, 102 and 105 lie between ranges and
    // read as text, while 101 is set to Int16.
    for (const CodeRange &range : codeRanges)
        for (int code = range.first; code <= range.last; ++code)
            values[size_t(code)] = range.value;
    return values;
}

GroupValue groupValue(int code)
{
    // Built on the first call and shared by every reader afterwards; C++ runs this initialisation
    // once even when threads meet here.
    static const std::array<GroupValue, KnownCodes> values = makeGroupValues();
    // A negative code can come from the text form and would index before the table.
    if (code < 0)
        return GroupValue::String;
    if (code >= KnownCodes)
        return GroupValue::Unknown;
    return values[size_t(code)];
}

constexpr int ChunkBytes = 65536;
constexpr int KeptBehind = 8;

} // namespace

dxfReader::dxfReader(QIODevice *stream, bool skipUnrecognised)
    : m_skipUnrecognised(skipUnrecognised), m_stream(stream)
{
}

dxfReader::~dxfReader() = default;

bool dxfReader::readRec(int *code)
{
    if (!m_good)
        return false;
    if (!readCode(code)) {
        m_good = false;
        return false;
    }
    bool ok = false;
    switch (groupValue(*code)) {
    case GroupValue::String:
        ok = readString();
        break;
    case GroupValue::Chunk:
        ok = readChunk();
        break;
    case GroupValue::Double:
        ok = readDouble();
        break;
    case GroupValue::Int16:
        ok = readInt16();
        break;
    case GroupValue::Int32:
        ok = readInt32();
        break;
    case GroupValue::Int64:
        ok = readInt64();
        break;
    case GroupValue::Bool:
        ok = readBool();
        break;
    case GroupValue::Unknown:
        // The text form can pass over such a value as one line. The binary form cannot tell its
        // length, so it sets the flag to false and the walk ends here.
        ok = m_skipUnrecognised && readString();
        break;
    }
    if (!ok)
        m_good = false;
    return ok;
}

bool dxfReader::readChunk()
{
    return readString();
}

bool dxfReader::ensure(int n)
{
    if (m_buffer.size() - m_pos >= n)
        return true;
    if (m_atEnd || !m_stream)
        return false;
    // Move what is left, and the bytes a reader may step back over, to the front.
    const int keep = qMin(m_pos, KeptBehind);
    // With 6 bytes unread at position 65530 of 65536 and 8 wanted, 8 bytes are kept behind, so 14
    // move to the front and reading goes on at position 8.
    const int from = m_pos - keep;
    const int left = m_buffer.size() - from;
    if (from > 0) {
        std::memmove(m_buffer.data(), m_buffer.constData() + from, size_t(left));
        m_buffer.resize(left);
        m_pos = keep;
    }
    while (m_buffer.size() - m_pos < n) {
        const int old = m_buffer.size();
        m_buffer.resize(old + ChunkBytes);
        const qint64 got = m_stream->read(m_buffer.data() + old, ChunkBytes);
        m_buffer.resize(old + int(qMax<qint64>(got, 0)));
        // No bytes and an error end the data alike; bytes already buffered stay readable by a
        // smaller request.
        if (got <= 0) {
            m_atEnd = true;
            return false;
        }
    }
    return true;
}

bool dxfReader::readUntil(char end, bool needEnd, const char **data, int *size)
{
    if (!ensure(1))
        return false;
    bool spilled = false;
    for (;;) {
        // Fetched anew on each pass, since ensure may have moved or reallocated the buffer.
        const char *start = m_buffer.constData() + m_pos;
        const int avail = m_buffer.size() - m_pos;
        const void *found = std::memchr(start, end, size_t(avail));
        const int n = found ? int(static_cast<const char *>(found) - start) : avail;
        if (found && !spilled) {
            *data = start;
            *size = n;
            m_pos += n + 1;
            return true;
        }
        if (!spilled)
            m_spill.clear();
        spilled = true;
        // An item cut by the buffer's end is gathered here: for ABCDEF with only ABC buffered, ABC
        // is appended, the buffer refilled, and the next pass adds DEF.
        m_spill.append(start, n);
        m_pos += found ? n + 1 : n;
        if (found || !ensure(1)) {
            *data = m_spill.constData();
            *size = m_spill.size();
            return found || !needEnd;
        }
    }
}

QString dxfReader::decode(const char *data, int size) const
{
    return m_codec ? m_codec->toUnicode(data, size) : QString::fromUtf8(data, size);
}
