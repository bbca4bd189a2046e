#include <nc/joblines.h>

#include <QByteArray>
#include <QTextCodec>
#include <cstring>

JobLines::~JobLines()
{
    clear();
}

void JobLines::clear()
{
    for (char *block : m_blocks)
        delete[] block;
    std::vector<char *>().swap(m_blocks);
    for (Line *chunk : m_chunks)
        delete[] chunk;
    std::vector<Line *>().swap(m_chunks);
    m_size = 0;
    m_free = nullptr;
    m_freeSize = 0;
}

bool JobLines::isAsciiText(const char *data, int size)
{
    // Eight bytes at a time: the lines of a large job are read through here once each.
    quint64 high = 0;
    int i = 0;
    for (; i + 8 <= size; i += 8) {
        quint64 word;
        std::memcpy(&word, data + i, 8);
        high |= word;
    }
    for (; i < size; ++i)
        high |= uchar(data[i]);
    return (high & Q_UINT64_C(0x8080808080808080)) == 0;
}

QString JobLines::text(int i) const
{
    const Line &at = line(i);
    const int size = int(at.size);
    if (at.ascii)
        return QString::fromLatin1(at.data, size);
    // QString::fromUtf8 drops a byte-order mark at the start, which is part of such a line: it
    // was not at the start of the file.
    if (size >= 3 && std::memcmp(at.data, "\xef\xbb\xbf", 3) == 0) {
        QTextCodec::ConverterState state(QTextCodec::IgnoreHeader);
        return QTextCodec::codecForMib(106)->toUnicode(at.data, size, &state);
    }
    return QString::fromUtf8(at.data, size);
}

void JobLines::text(int i, QString *out) const
{
    const Line &at = line(i);
    if (!at.ascii) {
        *out = text(i);
        return;
    }
    const int size = int(at.size);
    out->resize(size);
    ushort *to = reinterpret_cast<ushort *>(out->data());
    const uchar *from = reinterpret_cast<const uchar *>(at.data);
    for (int k = 0; k < size; ++k)
        to[k] = from[k];
}

void JobLines::append(const QString &text, int index)
{
    const QByteArray utf8 = text.toUtf8();
    appendBytes(utf8.constData(), utf8.size(), isAsciiText(utf8.constData(), utf8.size()), index);
}

void JobLines::appendAscii(const char *data, int size, int index)
{
    appendBytes(data, size, true, index);
}

void JobLines::appendBytes(const char *data, int size, bool ascii, int index)
{
    char *at = nullptr;
    if (size > 0) {
        at = place(size);
        std::memcpy(at, data, size_t(size));
    }
    if ((m_size & (ChunkLines - 1)) == 0)
        m_chunks.push_back(new Line[ChunkLines]);
    m_chunks.back()[m_size & (ChunkLines - 1)] =
        Line{at, quint32(size), quint32(ascii ? 1 : 0), index};
    ++m_size;
}

char *JobLines::place(int size)
{
    if (size > m_freeSize) {
        if (size > BlockSize) {
            // The block being filled keeps its free room for the lines after this one.
            char *own = new char[size_t(size)];
            m_blocks.push_back(own);
            return own;
        }
        char *block = new char[BlockSize];
        m_blocks.push_back(block);
        m_free = block;
        m_freeSize = BlockSize;
    }
    char *at = m_free;
    m_free += size;
    m_freeSize -= size;
    return at;
}
