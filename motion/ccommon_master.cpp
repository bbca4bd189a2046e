/*
 * Ties a reader and a writer thread into one UDP link and controls their lifetime. Send only
 * queues a frame and wakes the writer, which sends through the reader's socket. That dependence
 * sets the order: the reader starts first and stops last. With an unsupported mode both pointers
 * stay null, which the methods that use them check for.
 */
#include <motion/ccommon_master.h>

#include <core/debuglog.h>
#include <motion/cdevice.h>
#include <motion/crudp_master.h>
#include <motion/cwudp_master.h>
#include <motion/linkframe.h>

#include <QDeadlineTimer>
#include <QDebug>
#include <QUdpSocket>

// The smallest count: an empty payload, L = 1, the sequence byte alone.
static const int MinCount = 2;

CCommon_Master::CCommon_Master(int mode, QObject *parent) : QObject(parent)
{
    if (mode == 0 || mode == 5 || mode == 6) {
        reader = new CRUDP_Master(this);
        writer = new CWUDP_Master();
        writer->link = reader;
    } else {
        qWarning() << "Invalid MasterMode" << mode;
    }
}

CCommon_Master::~CCommon_Master()
{
    if (writer && writer->isRunning() && !m_writerLeft)
        stop();
    if (writer && writer->isRunning()) {
        // The reader was made as a child of this object, so it must lose its parent here;
        // otherwise the QObject destructor would delete it while the writer still uses its socket.
        if (reader) {
            reader->device = nullptr;
            reader->setParent(nullptr);
        }
        return;
    }
    // The writer goes first because it holds a pointer to the reader.
    delete writer;
    delete reader;
}

void CCommon_Master::SetProcessingMode(int mode, int value)
{
    Q_UNUSED(mode);
    Q_UNUSED(value);
    qDebug() << "Processing mode change not supported";
}

void CCommon_Master::SetDevice(CDevice *device)
{
    if (reader)
        reader->device = device;
}

void CCommon_Master::SetConfig(const work_mode_t *m)
{
    if (reader && m)
        reader->SetConfig(m);
}

void CCommon_Master::start()
{
    if (!reader || !writer || !reader->device) {
        qWarning() << "WorkDevice not set! Master thread stopped";
        return;
    }
    reader->StartProcess();
    // An earlier stop leaves the request set, so it is cleared before the thread runs again.
    writer->stopRequest = false;
    writer->start(QThread::InheritPriority);
}

bool CCommon_Master::stop()
{
    bool ended = true;
    if (writer && writer->isRunning()) {
        // Started before the first wait, so the 20 and 1000 ms spent there count against the 5000
        // ms, leaving about 3980 ms after terminate.
        const QDeadlineTimer deadline(EndWaitMs);
        // Set before the wake, so that the woken writer finds the request.
        writer->stopRequest = true;
        writer->wake();
        if (!writer->wait(StopWaitMs)) {
            qWarning() << "? terminate wthread";
            // Terminated at once it might hold its queue's mutex for ever; it gets a last
            // chance to leave its loop first.
            if (!writer->wait(StopGraceMs)) {
                writer->terminate();
                // A thread that never reaches a point where it can be cancelled would hold the
                // exit for ever.
                ended = writer->wait(deadline);
                m_writerLeft = !ended;
                if (!ended)
                    qWarning() << "CCommon_Master: the link writer did not end within"
                               << EndWaitMs << "ms; it is left running";
            }
        }
    }
    if (reader)
        reader->StopProcess();
    return ended;
}

void CCommon_Master::ReOpen()
{
    if (!reader)
        return;
    if (reader->socket && reader->socket->state() == QAbstractSocket::BoundState)
        reader->ReOpen();
    else
        reader->ReStartProcess();
}

int CCommon_Master::Send(unsigned char *buf)
{
    if (!writer) {
        qWarning() << "CCommon_Master::Send: no link. Drop!";
        return 0;
    }
    const int count = buf[1];
    if (count < MinCount || count > MaxCount) {
        qWarning() << "invalid send length. Drop!";
        Debug_buffer(buf, 12, "Debug buffer");
        return 0;
    }
    buf[0] = static_cast<unsigned char>(LinkLongFrame | LinkDeviceAddress);
    // For a count of 6 the payload is buf[2] to buf[5] and the length byte becomes 5; 7 bytes are
    // queued, the last being the free buf[6].
    buf[1] = static_cast<unsigned char>(count - 1);
    writer->queue.SendMaster(buf, static_cast<unsigned char>(count + 1));
    buf[1] = static_cast<unsigned char>(count);
    writer->wake();
    return count + 1;
}

unsigned char CCommon_Master::calc_sindrome(unsigned char b)
{
    return linkSyndrome(b);
}
