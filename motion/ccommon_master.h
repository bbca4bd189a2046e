#pragma once

#include <QObject>

class CDevice;
class CRead_Master;
class CWrite_Master;
struct work_mode_t;

// CCommon_Master: a link master, joining one device (the motion board's streaming device or a
// head-control board's driver) to one board over UDP. It owns a reader (CRUDP_Master), which
// lives on the thread that made the master, and a writer thread (CWUDP_Master), which sends
// through the reader's socket. Made with a master mode, given its device and configuration,
// started once, reopened on request, stopped and deleted at the end. Send may be called from
// any thread.
class CCommon_Master : public QObject
{
    Q_OBJECT

public:
    // The largest count (payload length + 2) Send takes: a payload of 238 bytes, L = 239, the
    // largest frame a reader accepts.
    static constexpr int MaxCount = 240;
    // Waits of stop(), ms: the writer leaves its loop at once when woken, so the first is
    // enough unless the machine is very busy; it is terminated only after the second. The
    // whole stop waits at most EndWaitMs for it, the bound of the other threads at exit.
    static constexpr int StopWaitMs = 20;
    static constexpr int StopGraceMs = 1000;
    static constexpr int EndWaitMs = 5000;

    // Modes 0, 5 and 6 make a UDP link; any other mode makes none and logs "Invalid MasterMode".
    explicit CCommon_Master(int mode, QObject *parent = nullptr);
    // Stops a running writer first. One that does not end is not deleted (a running thread
    // deleted ends the program): it is left with the reader whose socket it writes through.
    ~CCommon_Master() override;

    virtual void SetProcessingMode(int mode, int value);

    void SetDevice(CDevice *device);
    void SetConfig(const work_mode_t *m);
    // Starts the reader, then the writer thread at the caller's priority; nothing without a
    // device.
    void start();
    // Ends the writer thread, then stops the reader. A writer that has not ended EndWaitMs
    // after the request, terminated or not, is logged and left running; false then.
    bool stop();
    // A bound link is left as it is; otherwise the reader restarts on a new socket.
    void ReOpen();
    // Queues one long frame for the writer. buf[1] is the count C (payload length + 2), bytes
    // 2 to C - 1 the payload; buf[0] and buf[C] are free and overwritten, buf[1] is restored.
    // Returns C + 1, or 0 when C is below 2 or above MaxCount ("invalid send length. Drop!"):
    // such an entry would give no frame a reader accepts.
    int Send(unsigned char *buf);

    static unsigned char calc_sindrome(unsigned char b);

    CRead_Master *reader = nullptr;
    CWrite_Master *writer = nullptr;

private:
    // stop() gave the writer up: it is not waited for again.
    bool m_writerLeft = false;
};
