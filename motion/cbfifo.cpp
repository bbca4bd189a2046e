/*
 * Holds heap-allocated entries in a list guarded by one mutex, so that several threads can queue
 * and take them. The Send methods build a complete entry before append takes the lock, and from
 * then on the list owns it. Entries leave by takeFirst, which hands ownership to the caller, or by
 * removeTagsUpTo and clear, which delete them.
 */
#include <motion/cbfifo.h>

#include <core/crc.h>
#include <motion/linkframe.h>

#include <QDebug>
#include <cstring>
#include <memory>

// Longest entry the link's frames need (a frame is at most 244 bytes); longer ones are logged.
static const int FifoLongEntry = 251;

// The int32 of bytes 3 to 6 of n bytes; bytes beyond n count as 0.
static qint32 tagAt(const unsigned char *buf, int n)
{
    unsigned char tag[4] = {0, 0, 0, 0};
    if (n > 3)
        std::memcpy(tag, buf + 3, size_t(qMin(n - 3, 4)));
    qint32 value;
    std::memcpy(&value, tag, sizeof value);
    return value;
}

CBFifo::~CBFifo()
{
    clear();
}

void CBFifo::append(cmd_struct *entry)
{
    QMutexLocker lock(&mutex);
    list.append(entry);
}

void CBFifo::SendMaster(const unsigned char *buf, unsigned char n)
{
    if (n == 0)
        qDebug() << "Send 0 m";
    else if (n > FifoLongEntry)
        qDebug() << "(1)LNG > 251" << n;
    auto entry = std::make_unique<cmd_struct>();
    // frame[0] stays outside this copy, and size counts only the bytes of buf.
    std::memcpy(entry->frame + 1, buf, n);
    entry->size = n;
    // Payload bytes 1 to 4; a frame with fewer carries no block number.
    entry->tag = tagAt(buf, n);
    append(entry.release());
}

void CBFifo::SendX(const unsigned char *src, int len, int tag)
{
    // Checked before the cast to size_t, where a negative length would turn into a huge one.
    if (len < 0 || len > cmd_struct::FrameSize) {
        qWarning() << "CBFifo::SendX: length" << len << "does not fit an entry. Drop!";
        return;
    }
    if (len == 0)
        qDebug() << "Send 0 ?";
    else if (len > FifoLongEntry)
        qDebug() << "(2)LNG > 251" << len;
    auto entry = std::make_unique<cmd_struct>();
    std::memcpy(entry->frame, src, size_t(len));
    entry->size = len;
    entry->tag = tag;
    append(entry.release());
}

void CBFifo::SendCRC(const unsigned char *record, int n)
{
    if (n < 1 || n + 4 > cmd_struct::FrameSize) {
        qWarning() << "CBFifo::SendCRC: record of" << n << "bytes does not fit an entry. Drop!";
        return;
    }
    if (n > FifoLongEntry) {
        qDebug() << "LNG > 251" << n;
        qDebug() << "(3)LNG > 251" << n;
    }
    auto entry = std::make_unique<cmd_struct>();
    unsigned char *f = entry->frame;
    f[1] = static_cast<unsigned char>(record[0] | LinkLongFrame);
    f[0] = static_cast<unsigned char>(LinkHeader | sindrome[f[1]]);
    f[2] = static_cast<unsigned char>(n - 1);
    std::memcpy(f + 3, record + 1, size_t(n - 1));
    // The CRC starts at the length byte, not at the header. For n = 10, f[2] is 9, the CRC covers
    // f[2] to f[11] and lands in f[12] and f[13], giving 14 bytes.
    const unsigned short crc = crc16(f + 2, n);
    f[n + 2] = static_cast<unsigned char>(crc & 0xFF);
    f[n + 3] = static_cast<unsigned char>(crc >> 8);
    entry->size = n + 4;
    entry->tag = tagAt(record, n);
    append(entry.release());
}

void CBFifo::clear()
{
    QList<cmd_struct *> taken;
    {
        QMutexLocker lock(&mutex);
        // The swap keeps the lock short: the entries are deleted after it is released.
        taken.swap(list);
    }
    qDeleteAll(taken);
}

int CBFifo::removeTagsUpTo(qint64 tag)
{
    QMutexLocker lock(&mutex);
    int removed = 0;
    // Stops at the first larger tag: with tags 3, 5, 9 and a limit of 5, two entries go. A small
    // tag behind a larger one stays.
    while (!list.isEmpty() && qint64(list.first()->tag) <= tag) {
        delete list.takeFirst();
        ++removed;
    }
    return removed;
}

QList<QByteArray> CBFifo::copies(qint32 *lastTag) const
{
    QMutexLocker lock(&mutex);
    QList<QByteArray> out;
    for (const cmd_struct *e : list)
        out << QByteArray(reinterpret_cast<const char *>(e->frame), e->size);
    if (lastTag)
        *lastTag = list.isEmpty() ? 0 : list.last()->tag;
    return out;
}

int CBFifo::count() const
{
    QMutexLocker lock(&mutex);
    return list.size();
}

bool CBFifo::isEmpty() const
{
    return count() == 0;
}

cmd_struct *CBFifo::takeFirst(int maxSize)
{
    QMutexLocker lock(&mutex);
    // An oversized oldest entry is not skipped, so the order holds, but it blocks the entries
    // behind it.
    if (list.isEmpty() || list.first()->size > maxSize)
        return nullptr;
    return list.takeFirst();
}
