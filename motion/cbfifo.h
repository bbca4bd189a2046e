#pragma once

#include <motion/cmd_struct.h>

#include <QByteArray>
#include <QList>
#include <QMutex>

// A thread-safe queue of byte entries, oldest first: the frames a link master's writer thread
// sends (any thread queues them) and the streaming device's copies of the blocks it has sent.
// The queue owns its entries; whoever takes one deletes it.
class CBFifo
{
public:
    CBFifo() = default;
    ~CBFifo();
    CBFifo(const CBFifo &) = delete;
    CBFifo &operator=(const CBFifo &) = delete;

    // Queues the n bytes of buf at frame[1] on (a frame of CCommon_Master::Send: buf[0] is the
    // address byte), with the int32 of buf[3..6] as its tag (bytes beyond n count as 0). A
    // size of 0 and sizes above 251 are logged and queued all the same.
    void SendMaster(const unsigned char *buf, unsigned char n);
    // Queues len bytes of src at frame[0] on with the tag. 0 and sizes above 251 are logged
    // and queued all the same; a length below 0 or beyond cmd_struct::FrameSize cannot be held
    // and is refused with a warning.
    void SendX(const unsigned char *src, int len, int tag);
    // Queues a board answer record of n bytes as a link frame: the header, record byte 0 with
    // bit 7 set, the length byte n - 1, record bytes 1 to n - 1 and the CRC-16 of the length
    // byte and those bytes, low byte first; n + 4 bytes, tagged with the int32 of record bytes
    // 3-6. The record's last byte stands where a frame carries its sequence number. Records of
    // 252 bytes or more are logged and framed all the same; n below 1, or too long for an
    // entry, is refused with a warning.
    void SendCRC(const unsigned char *record, int n);
    // Removes and deletes every entry.
    void clear();

    // Removes and deletes the entries at the front whose tag is at most `tag`; how many.
    int removeTagsUpTo(qint64 tag);
    // The entries' bytes, oldest first, with the tag of the last one in *lastTag (0 when the
    // queue is empty). The entries stay queued.
    QList<QByteArray> copies(qint32 *lastTag) const;

    int count() const;
    bool isEmpty() const;
    // Removes and returns the oldest entry when its size is at most maxSize; null when the
    // queue is empty or the oldest entry is larger. The caller deletes it.
    cmd_struct *takeFirst(int maxSize);

private:
    void append(cmd_struct *entry);

    mutable QMutex mutex;
    QList<cmd_struct *> list;
};
