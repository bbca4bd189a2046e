#include <motion/cwrite_master.h>

#include <motion/cread_master.h>
#include <motion/linkframe.h>

#include <QDebug>
#include <QElapsedTimer>
#include <climits>
#include <cstring>
#include <memory>

// Entries longer than this are no frame of the reader's (L at most 239); logged, sent all the
// same.
static const int MasterLongEntry = 255;

CWrite_Master::CWrite_Master(QObject *parent) : QThread(parent)
{
    std::memset(datagram, 0, sizeof datagram);
}

CWrite_Master::~CWrite_Master()
{
    if (isRunning()) {
        stopRequest = true;
        wake();
        wait();
    }
}

int CWrite_Master::DataWrite()
{
    qWarning() << "CWrite_Master::DataWrite: no link to write";
    return 0;
}

void CWrite_Master::SetConfig(const work_mode_t *m)
{
    Q_UNUSED(m);
    qWarning() << "CWrite_Master::SetConfig: the writer writes through its reader's link";
}

void CWrite_Master::wake()
{
    QMutexLocker lock(&wakeMutex);
    wakeCondition.wakeAll();
}

bool CWrite_Master::carrierDown() const
{
    return link && link->carrierDown.load() != 0;
}

void CWrite_Master::datagramWritten()
{
    if (link)
        link->processing = true;
}

void CWrite_Master::run()
{
    running = true;
    queue.clear();
    writeComplete = true;
    sequence = 0;
    MakeShortPoll(LinkDeviceAddress);
    // stopRequest is cleared by the link master before the thread starts: cleared here, a stop
    // asked for while the thread was still starting would be lost.
    interval = FirstIntervalMs;
    QElapsedTimer clock;
    clock.start();
    while (!stopRequest) {
        if (clock.elapsed() > interval) {
            CheckAndWriteMessage();
            interval = IntervalMs;
            clock.restart();
        }
        QMutexLocker lock(&wakeMutex);
        if (!stopRequest)
            wakeCondition.wait(&wakeMutex, WaitMs);
    }
    queue.clear();
}

void CWrite_Master::MakeShortPoll(unsigned char address)
{
    const unsigned char a =
        static_cast<unsigned char>(address | (carrierDown() ? LinkRestartFlag : 0));
    datagram[0] = static_cast<unsigned char>(LinkHeader | sindrome[a]);
    datagram[1] = a;
    datagramLength = 2;
    lastWritten = DataWrite();
    writeComplete = lastWritten == 2;
    if (writeComplete)
        datagramWritten();
}

void CWrite_Master::MakeMessage()
{
    for (;;) {
        const int room = DatagramSize - datagramLength - LinkFrameOverhead;
        std::unique_ptr<cmd_struct> entry(queue.takeFirst(room));
        if (!entry) {
            if (datagramLength > 0)
                break;
            // Not even an empty datagram holds the oldest entry: left queued it would stop
            // every frame behind it.
            entry.reset(queue.takeFirst(INT_MAX));
            if (!entry)
                break;
            qWarning() << "GetFirst//WrongLng" << entry->size << "Drop!";
            continue;
        }
        if (entry->size < LinkMinEntry) {
            // No frame: its sequence byte would land on its length byte.
            qWarning() << "GetFirst//WrongLng" << entry->size << "Drop!";
            continue;
        }
        if (entry->size > MasterLongEntry)
            qDebug() << "GetFirst//WrongLng" << entry->size;
        unsigned char *p = datagram + datagramLength;
        std::memcpy(p, entry->frame, size_t(entry->size));
        datagramLength += completeLinkFrame(p, entry->size, carrierDown(), sequence);
        sequence = (sequence + 1) & 0xFF;
    }
}

int CWrite_Master::CheckAndWriteMessage()
{
    if (!writeComplete) {
        if (lastWritten <= 0 || lastWritten >= datagramLength) {
            // A failed write: the datagram is given up.
            writeComplete = true;
            return 0;
        }
        qDebug() << "resend part";
        datagramLength -= lastWritten;
        std::memmove(datagram, datagram + lastWritten, size_t(datagramLength));
        const int result = DataWrite();
        // Kept, so that a further partial write resumes where this one stopped.
        lastWritten = result;
        writeComplete = result == datagramLength;
        if (writeComplete)
            datagramWritten();
        return result;
    }
    int written = 0;
    for (int n = 0; n < DatagramsPerTurn && !queue.isEmpty(); ++n) {
        datagramLength = 0;
        MakeMessage();
        if (datagramLength == 0) {
            // The queue held only entries that make no frame. Nothing is left half written,
            // so the next turn starts afresh instead of completing an empty datagram.
            qDebug() << "null message?";
            return written;
        }
        const int result = DataWrite();
        lastWritten = result;
        writeComplete = result == datagramLength;
        written += result;
        if (!writeComplete)
            break;
        datagramWritten();
    }
    return written;
}
