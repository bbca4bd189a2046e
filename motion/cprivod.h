#pragma once

#include <motion/cbfifo.h>
#include <motion/cdevice.h>

#include <QMutex>
#include <QTimer>
#include <QtGlobal>
#include <atomic>

class CCompiler;

// CPrivod: the device of the motion board. It streams the compiled blocks of the block list to
// the board within the board's buffer window, keeps a copy of every block sent until the board
// confirms it, resends from the last confirmed block when the board falls behind or reports a
// sequence error, follows the board's state through its status packets, reports progress and
// every packet to the core object through FromCore, and turns alarms into an orderly stop.
//
// Lives on the GUI thread, where the link reader dispatches to it and its retry timer runs.
// GoProgram comes from the compiler thread: it is handed over to the GUI thread (a queued call)
// so that the streaming state is only ever touched there.
class CPrivod : public CDevice
{
    Q_OBJECT

public:
    enum State : int {
        StateIdle = 0,
        StateLoaded = 1,  // program loaded, first blocks going out
        StateRunning = 2, // the board was told to start
        StateAllSent = 3, // every block of a completely compiled program handed to the link
        StateAlarm = 4,   // only inside NewState(4), which ends idle
    };
    // Device commands of the motion board.
    enum : unsigned char { CmdStartMotion = 4, CmdClearProgram = 15, CmdEndOfProgram = 16 };
    enum : int {
        FirstBlockRoom = 300, // free bytes the first block of a call needs beyond itself
        NextBlockRoom = 130,  // and every further one
        RetryMs = 20,
        DefaultResendThreshold = 100,
        GlueCode = 32,
        ProcessStopAlarm = 14, // the reason given to the coordinator on an alarm stop
    };

    // Without a master nothing reaches a board (the compiler's tests drive it so).
    explicit CPrivod(CCommon_Master *master = nullptr, QObject *parent = nullptr);
    ~CPrivod() override;

    // Starts streaming the program in the block list. Safe from any thread: called elsewhere
    // (the compiler thread) it runs later on the device's thread, in order with the packets.
    void GoProgram();
    // GoProgram calls since construction, from any thread.
    int goProgramCalls() const { return m_goProgramCalls.load(); }
    void StartMoving();
    // Hands block `buf` (buf[1] its count, `len` its payload length) to the link, in a glue
    // container for the block codes that travel in one, and keeps a copy for resending.
    void SendCommand(unsigned char *buf, int len);
    // Drops the copies of blocks numbered up to n.
    void CorrectLastSended(unsigned n);
    // Sends again every copy after block n; the number of the last one, or 0 when none is
    // left.
    unsigned SendLastSended(unsigned n);
    // The numbers of a status or acknowledge packet (the type of the packet is lastPacketType).
    void Check_RCmdWCmd(int fill, unsigned work, unsigned read);
    void Dispatcher(unsigned char *packet, unsigned int count) override;
    void StateSwitch(const unsigned char *packet);
    void CheckMovingProgram(const unsigned char *packet);
    void CheckMovingNoProgram(const unsigned char *packet);
    void NewState(int s);
    // Drops the program: the abort record for the compiler, then idle.
    void SetStop(int reason);
    void CarrierRestrored() override;
    void DeviceUpEvent() override;
    void DeviceDownEventReal() override;

    // The board's buffer window, bytes: the link configuration's, a power of two.
    static int windowSize();

public slots:
    void SendNextCadr();
    void ProcessTimeout() override;

public:
    // Copies of the blocks sent and not yet confirmed, in sending order, tagged with their
    // block numbers.
    CBFifo resendQueue;
    qint32 privodState = StateIdle;
    qint32 freeBytes = 0;
    qint32 readCmd = -1;
    qint32 workCmd = -1;
    qint32 lastSent = 0;
    qint32 progressNumNC = 0;
    qint32 progressSrcLine = 0;
    bool started = false;
    qint32 prevWorkCmd = -1;
    qint32 prevReadCmd = -1;
    // Every work number of the program or'ed together: non-zero once the board ran a block.
    quint32 workCmdSeen = 0;
    // Set by the coordinator.
    CCompiler *compiler = nullptr;
    QTimer sendTimer;
    qint32 resendThreshold = DefaultResendThreshold;
    quint8 lastPacketType = 0;
    quint32 lastSeqErrorBlock = 0;

private:
    void startProgram();
    std::atomic<int> m_goProgramCalls{0};
    void resetNumbers();
};

// Held while blocks are handed to the link and while the compiler inserts a pre-off block into
// the unsent tail of the block list, so no block is sent while the tail is renumbered. Taken
// before the block list's mutex.
extern QMutex PrivodLock;
// The number of the last block handed to the link; 0 when none. The block list reads it to
// know which blocks can still be moved.
extern std::atomic<qint32> sendn;
