#pragma once

#include <QMutex>
#include <QObject>
#include <QThread>
#include <QWaitCondition>
#include <atomic>
#include <functional>

class QElapsedTimer;
class ZelCNCBase;

// KDiskManager: the configuration writer. It saves changed profile documents on a thread of
// its own ("DiskManager"), so that the interface thread never waits for a disk write. The core
// object owns exactly one, made in its constructor, and turns every save request of the system
// into a request flag here; the thread serves the flagged documents in the order P, X, F, T,
// S, L by calling the core object's write operations, and once a burst of writes has settled
// (more than 3000 ms after the start of its last write) adds one to the core object's
// configuration save counter.
//
// Threads: the request operations, stop() and reservedCopy may be used from any thread; run()
// and everything it calls run on the writer thread. Requests for one document coalesce into
// one write per pass; a request that arrives while its document is being written gives one
// more write in the next pass.
class KDiskManager : public QObject
{
    Q_OBJECT

public:
    // Starts the writer thread at the creating thread's priority.
    KDiskManager();
    // Stops a running thread and waits for its pass to finish before the members go.
    ~KDiskManager() override;

    // Request a write of one document. Lock-free; they return at once.
    void setWritePXml();
    void setWriteXmlXConfig();
    void setWriteXmlFConfig();
    void setWriteXmlTConfig();
    void setWriteXmlSConfig();
    void setWriteXmlLConfig();

    // Ends the loop at its next check (a pass in progress is finished first) and the thread's
    // event loop after it. Does not wait.
    void stop();

    // Waits until a pass in progress has ended and keeps the loop from starting another until
    // releaseWrites(): for a caller that reads or writes the documents itself (a profile
    // reload, the exit save). Not nested; the same thread releases.
    void holdWrites();
    void releaseWrites();
    // True once the loop has started serving: requests made before then are dropped by it.
    bool isServing() const { return m_serving.load(); }

    // Handed to each write of the main variables document: keep a reserve copy. The core
    // object sets it and clears it after the copy has been made; the writer never clears it.
    std::atomic<bool> reservedCopy{false};

public slots:
    // The writer loop, run on the writer thread as it starts; returns once stopped.
    void run();

private:
    void writePass(QElapsedTimer &lastWrite);
    void serve(std::atomic<bool> &flag, QElapsedTimer &lastWrite,
               const std::function<void(ZelCNCBase *)> &write);
    // Sets the flag, then wakes the loop; takes no lock.
    void request(std::atomic<bool> &flag);

    std::atomic<bool> m_writeP{false};
    std::atomic<bool> m_writeX{false};
    std::atomic<bool> m_writeF{false};
    std::atomic<bool> m_writeT{false};
    std::atomic<bool> m_writeS{false};
    std::atomic<bool> m_writeL{false};
    std::atomic<bool> m_exitFlag{false};
    std::atomic<bool> m_serving{false};
    // Writes since the last settled burst; touched by the writer thread alone.
    int m_writeCount = 0;
    // Guards only the loop's pass and wait.
    QMutex m_mutex;
    QWaitCondition m_wake;
    QThread m_thread;
};
