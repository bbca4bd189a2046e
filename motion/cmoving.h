#pragma once

#include <QObject>
#include <QtGlobal>

class CCommon_Master;
class CCompiler;
class CPrivod;
class CPrivodSimulator;
struct cmd2core_t;

// CMoving: the coordinator of the motion core. It makes, configures and tears down the link
// master with its reader and writer, the motion board's streaming device, the compiler thread
// and, in master modes 0 and 5, the controller simulator; it executes the core commands the
// core object hands it (DoCmd) and reports its state to the core object with core record 2 on
// FromCore. One exists per process, made by the application shell and kept in `Moving`.
//
// Lives on the GUI thread: DoCmd is called there directly by the core object, and the
// streaming device reports the board's link and run events there. Stop blocks that thread
// until the compiler thread has ended, and for at most CCommon_Master::EndWaitMs for the link
// writer.
class CMoving : public QObject
{
    Q_OBJECT

public:
    // Master modes: 0 and 5 link to the simulator on the loopback address, 6 to a board.
    enum : int { ModeSimulator = 0, ModeProcess = 5, ModeUdp = 6 };
    // The coordinator state reported to the core object.
    enum : quint8 {
        StateIdle = 0,
        StateConfigure = 1, // the core object should push its configuration
        StateRunning = 4,   // the board runs the program
        StateCreating = 255,
    };
    // Bit of `coreFlags`: the link is down.
    enum : quint16 { FlagLinkDown = 0x0004 };
    // The stop reason of ProcessStop that asks for a new configuration.
    enum : int { ReasonReconfigure = 5 };
    // The version the coordinator reports with core record 18.
    static constexpr double Version = 5.178;
    explicit CMoving(int mode, QObject *parent = nullptr);
    // Stop().
    ~CMoving() override;

    // Makes the motion core once, then asks the core object for its configuration (core
    // records 2 with state 1, 18 and 8, in this order).
    void CreateObjects();
    // Tears the motion core down; after it every command is only deleted.
    void Stop();
    // Core record 2 with `coreFlags` and `coreState`.
    void SendState();

    // Events of the streaming device. Virtual so a test can watch them.
    virtual void DeviceUpEvent();
    virtual void DeviceDownEventReal();
    virtual void ControllerStarted();
    virtual void PrivodOff();
    virtual void ProcessStop(int reason);

    // The threads were started by the first link configuration (core command 516).
    bool threadsStarted() const { return m_threadsStarted; }

public slots:
    // Executes one core command and deletes the record.
    void DoCmd(cmd2core_t *c);

public:
    CCommon_Master *master = nullptr;
    CPrivod *privod = nullptr;
    CCompiler *compilerThread = nullptr;
    CPrivodSimulator *simulator = nullptr;
    qint32 masterMode;
    quint8 coreState = StateCreating;
    quint16 coreFlags = 0;

private:
    bool simulated() const { return masterMode == ModeSimulator || masterMode == ModeProcess; }
    void setState(quint8 state);
    void configure(const cmd2core_t *c);
    void stopCompiler();
    void stopMaster();

    bool m_threadsStarted = false;
};

// The coordinator of the process; null while there is none.
extern CMoving *Moving;
// The motion core's version, 5.178 once a coordinator was made.
extern double CoreVersion;
// The program-file mode flag: set by the application shell from its command line and by core
// command 0x7780.
extern qint32 FileMode;
