#pragma once

#include <motion/cbfifo.h>

#include <QMutex>
#include <QThread>
#include <QWaitCondition>
#include <QtGlobal>
#include <atomic>

class CRead_Master;
struct work_mode_t;

// CWrite_Master: the writing half of a link master, a thread of its own. It packs the frames
// queued by CCommon_Master::Send into datagrams and paces them: at most 3 datagrams of at most
// 400 bytes a turn, turns at least 4 ms apart (2 ms before the first). It writes through its
// reader's link (`link`), reads the reader's carrier state for the restart flag of its frames
// and lets the reader dispatch once a datagram has gone out whole.
//
// `queue` may be filled from any thread; the other members belong to the writer thread while
// it runs (the tests and the benchmark drive the turns of a writer whose thread is not
// running).
class CWrite_Master : public QThread
{
    Q_OBJECT

public:
    static constexpr int DatagramSize = 400;
    static constexpr int DatagramsPerTurn = 3;
    static constexpr int FirstIntervalMs = 2;
    static constexpr int IntervalMs = 4;
    // Longest sleep between two looks at the clock, ms.
    static constexpr int WaitMs = 5;

    explicit CWrite_Master(QObject *parent = nullptr);
    ~CWrite_Master() override;

    void run() override;
    // Writes `datagramLength` bytes of `datagram`: the bytes written, or a negative error.
    virtual int DataWrite();
    virtual void SetConfig(const work_mode_t *m);

    // Writes the 2-byte poll of `address` (with the restart flag while the reader's carrier is
    // down).
    void MakeShortPoll(unsigned char address);
    // Fills `datagram` from `datagramLength` on with as many whole frames of the queue as fit.
    void MakeMessage();
    // One turn: completes a datagram written in part, or writes up to 3 new ones. Returns the
    // bytes written in the turn.
    int CheckAndWriteMessage();
    // Wakes the thread from its wait (a frame was queued, or a stop requested).
    void wake();

    std::atomic<bool> stopRequest{false};
    // Set when run starts, and left set after it returns.
    std::atomic<bool> running{false};
    CBFifo queue;
    bool writeComplete = true;
    qint32 lastWritten = 0;
    qint32 datagramLength = 0;
    // The frames' sequence counter; its low 8 bits are sent.
    qint32 sequence = 0;
    CRead_Master *link = nullptr;
    unsigned char datagram[DatagramSize];
    QWaitCondition wakeCondition;
    QMutex wakeMutex;
    qint32 interval = FirstIntervalMs;

private:
    bool carrierDown() const;
    // A datagram went out whole: the reader may dispatch.
    void datagramWritten();
};
