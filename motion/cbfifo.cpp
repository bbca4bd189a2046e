#include <motion/cbfifo.h>

#include <QDebug>
#include <cstring>
#include <memory>

// Longest entry the link's frames need (a frame is at most 244 bytes); longer ones are logged.
static const int LongEntry = 251;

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
    else if (n > LongEntry)
        qDebug() << "(1)LNG > 251" << n;
    auto entry = std::make_unique<cmd_struct>();
    std::memcpy(entry->frame + 1, buf, n);
    entry->size = n;
    // Payload bytes 1 to 4; a frame with fewer carries no block number.
    unsigned char tag[4] = {0, 0, 0, 0};
    if (n > 3)
        std::memcpy(tag, buf + 3, size_t(qMin(int(n) - 3, 4)));
    std::memcpy(&entry->tag, tag, sizeof tag);
    append(entry.release());
}

void CBFifo::SendX(const unsigned char *src, int len, int tag)
{
    if (len < 0 || len > cmd_struct::FrameSize) {
        qWarning() << "CBFifo::SendX: length" << len << "does not fit an entry. Drop!";
        return;
    }
    if (len == 0)
        qDebug() << "Send 0 ?";
    else if (len > LongEntry)
        qDebug() << "(2)LNG > 251" << len;
    auto entry = std::make_unique<cmd_struct>();
    std::memcpy(entry->frame, src, size_t(len));
    entry->size = len;
    entry->tag = tag;
    append(entry.release());
}

void CBFifo::clear()
{
    QList<cmd_struct *> taken;
    {
        QMutexLocker lock(&mutex);
        taken.swap(list);
    }
    qDeleteAll(taken);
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
    if (list.isEmpty() || list.first()->size > maxSize)
        return nullptr;
    return list.takeFirst();
}
