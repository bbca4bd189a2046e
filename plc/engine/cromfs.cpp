/*
 * Builds a romfs image in memory and writes it to a file. The constructor lays down the signature
 * and volume name; after that Add() and AddHardLink() append entries at m_length, each a 16-byte
 * header, a padded name and, for files, the data. Every header holds the position of the next one,
 * which forms the chain FindName() walks. Save() ends that chain at m_header, fills in the size
 * and checksum and writes the result, so all entries have to be added before it.
 */
#include "cromfs.h"

#include <QDebug>
#include <QSaveFile>

#include <cstring>

CRomFS::CRomFS(const QString &volumeName, int alignment)
    : m_buffer(new unsigned char[BufferSize]()),
      m_size(BufferSize),
      m_alignment(alignment > 0 ? alignment : 16)
{
    std::memcpy(m_buffer.get(), "-rom1fs-", 8);
    // Covers the 8 signature bytes and two 4-byte fields, size and checksum, which stay zero until
    // Save() knows them.
    m_length = 16;
    SetName(volumeName);
    m_firstHeader = m_length;
}

void CRomFS::ensureRoom(int bytes)
{
    // The capacity check counts the header and the data only; the names and paddings can
    // take the image past the buffer's first size, so the buffer grows for them.
    if (bytes <= m_size)
        return;
    // The new buffer is zeroed beyond the copied part. Growing replaces the buffer, so a pointer
    // into it taken before this call is no longer valid; positions are therefore kept as offsets.
    std::unique_ptr<unsigned char[]> grown(new unsigned char[size_t(bytes)]());
    std::memcpy(grown.get(), m_buffer.get(), size_t(m_size));
    m_buffer = std::move(grown);
    m_size = bytes;
}

void CRomFS::putBig(int at, quint32 value)
{
    for (int i = 0; i < 4; ++i)
        m_buffer[at + i] = static_cast<unsigned char>(value >> (24 - 8 * i));
}

void CRomFS::putLittle(int at, quint32 value)
{
    for (int i = 0; i < 4; ++i)
        m_buffer[at + i] = static_cast<unsigned char>(value >> (8 * i));
}

quint32 CRomFS::getBig(int at) const
{
    quint32 v = 0;
    for (int i = 0; i < 4; ++i)
        v = v << 8 | m_buffer[at + i];
    return v;
}

void CRomFS::SetName(const QString &name)
{
    const int n = qMin(name.size(), 127);
    // Rounds up to 16 and leaves room for at least one terminating zero: 5 characters take 16
    // bytes, 16 take 32, and the maximum of 127 takes 128.
    const int padded = (n / 16 + 1) * 16;
    ensureRoom(m_length + padded);
    for (int i = 0; i < n; ++i) {
        const ushort c = name.at(i).unicode();
        m_buffer[m_length + i] = c < 256 ? static_cast<unsigned char>(c) : 0;
    }
    std::memset(m_buffer.get() + m_length + n, 0, size_t(padded - n));
    m_length += padded;
}

void CRomFS::Align(int boundary)
{
    // The mask works only when the boundary is a power of two. Length 100 with boundary 16 gives
    // 115 with its low four bits cleared, 112.
    const int aligned = (m_length + boundary - 1) & ~(boundary - 1);
    ensureRoom(aligned);
    std::memset(m_buffer.get() + m_length, 0, size_t(aligned - m_length));
    m_length = aligned;
}

quint32 CRomFS::CheckSumm(const unsigned char *data, int length)
{
    quint32 sum = 0;
    // Sums little-endian 32-bit words, wrapping on overflow; one to three bytes left at the end
    // are not counted.
    for (int i = 0; i + 4 <= length; i += 4)
        sum += quint32(data[i]) | quint32(data[i + 1]) << 8 | quint32(data[i + 2]) << 16 |
               quint32(data[i + 3]) << 24;
    return sum;
}

int CRomFS::addHeader(const QString &name)
{
    const int header = m_length;
    ensureRoom(m_length + 16);
    std::memset(m_buffer.get() + header, 0, 16);
    m_length += 16;
    // The entry's checksum starts behind the header, at the name, so changing the header's fields
    // later does not affect it.
    m_checksumStart = m_length;
    SetName(name);
    m_header = header;
    return header;
}

bool CRomFS::Add(const QByteArray &data, const QString &name)
{
    // Computed in 64 bits so that a huge file can't overflow the sum and slip past the limit.
    if (qint64(m_length) + data.size() + 16 > BufferSize - 1) {
        qDebug().noquote() << "File" << name << "too big";
        return false;
    }
    const int header = addHeader(name);
    ensureRoom(m_length + data.size());
    if (!data.isEmpty())
        std::memcpy(m_buffer.get() + m_length, data.constData(), size_t(data.size()));
    m_length += data.size();
    Align(m_alignment);
    // Only now, after data and padding, is the next header's position known. Positions are
    // multiples of 16, so the low four bits are free for the type, 2 being a regular file: next
    // position 0x120 is stored as 0x122. The alignment must keep to that.
    putBig(header, quint32(m_length) | 2);
    putBig(header + 4, 0);
    putBig(header + 8, quint32(data.size()));
    putLittle(header + 12, CheckSumm(m_buffer.get() + m_checksumStart, m_length - m_checksumStart));
    return true;
}

bool CRomFS::AddHardLink(const QString &name, const QString &target)
{
    if (m_length + 16 > BufferSize - 1) {
        qDebug().noquote() << "no space fo hard link" << target;
        return false;
    }
    const int targetHeader = FindName(target);
    // Zero can stand for "not found" because position 0 holds the signature and never a header.
    if (!targetHeader) {
        qDebug().noquote() << "File" << target << "not found in rom";
        return false;
    }
    const int header = addHeader(name);
    Align(m_alignment);
    putBig(header, quint32(m_length));
    // For a hard link this field holds the position of the target's header; the entry has no data
    // of its own.
    putBig(header + 4, quint32(targetHeader));
    putBig(header + 8, 0);
    putLittle(header + 12, CheckSumm(m_buffer.get() + m_checksumStart, m_length - m_checksumStart));
    qDebug().noquote() << "hard link" << name << "->" << target << "created";
    return true;
}

int CRomFS::FindName(const QString &name) const
{
    const QByteArray wanted = name.toLatin1();
    int header = m_firstHeader;
    // The chain only runs forward, and never past the headers written.
    while (header > 0 && header + 16 < m_length) {
        const char *stored = reinterpret_cast<const char *>(m_buffer.get()) + header + 16;
        // The length is bounded by the end of the image, so a name without a terminator can't lead
        // the read past it.
        const int n = int(qstrnlen(stored, uint(m_length - header - 16)));
        if (QByteArray::fromRawData(stored, n) == wanted)
            return header;
        // Drops the type bits to get the bare position.
        const int next = int(getBig(header) & ~quint32(15));
        if (next <= header)
            break;
        header = next;
    }
    return 0;
}

QByteArray CRomFS::image() const
{
    return QByteArray(reinterpret_cast<const char *>(m_buffer.get()), m_length);
}

bool CRomFS::commitImage(QSaveFile &file)
{
    return file.commit();
}

bool CRomFS::Save(const QString &path)
{
    // The last header points to a position where nothing follows, so its next position is set to 0
    // to end the chain. With no entry added, m_header is 0 and the signature must not be
    // overwritten.
    if (m_header != 0)
        putBig(m_header, 2);
    Align(256);
    // Has to follow the padding to 256, as the size field includes it.
    putBig(8, quint32(m_length));
    // The checksum below covers bytes 16 to 527, so the buffer must reach 528 even when the image
    // is shorter.
    ensureRoom(528);
    putBig(12, CheckSumm(m_buffer.get() + 16, 512));

    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failure on
    // the way leaves an existing image as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        qDebug().noquote() << "CRomFS: cannot write" << path << file.errorString();
        return false;
    }
    if (file.write(reinterpret_cast<const char *>(m_buffer.get()), m_length) != m_length) {
        qDebug().noquote() << "CRomFS: cannot write" << path << file.errorString();
        file.cancelWriting();
        return false;
    }
    if (!commitImage(file)) {
        qDebug().noquote() << "CRomFS: cannot write" << path << file.errorString();
        return false;
    }
    return true;
}
