#pragma once

#include <motion/cbfifo.h>
#include <motion/cprivodcmd.h>

#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QTimer>
#include <QtGlobal>
#include <array>
#include <memory>

class CPrivodCore;
class QFile;
struct S_bevel_t;
struct S_cspline_t;
class QUdpSocket;

// CPrivodSimulator: stands in for the main controller board in master modes 0 and 5. It
// listens on the loopback address (port `SimulatorPort`), takes the same link frames a board
// takes, keeps the streamed blocks in its program list, runs them on an interpolator model of
// its own in ticks of 1024 model steps (64 ms), and answers with the board's status,
// acknowledge and alarm packets, each queued and sent at the next tick to the last accepted
// sender. In file mode the program is written to a file instead of being run.
//
// Lives on the GUI thread; all its work runs in slotReadData and slotSendData. Only datagrams
// from 127.0.0.1 are taken: the socket is bound to the loopback address alone, and the source of
// any other datagram is neither served nor remembered, so no other host can redirect the
// answers.
class CPrivodSimulator : public QObject
{
    Q_OBJECT

public:
    enum Mode_t : int {
        ModeStopEmpty = 0, // started with an empty program list
        ModeReset = 1,     // after construction; the first tick clears and goes idle
        ModeIdle = 2,
        ModeStopped = 3, // after stop, end of program, position set, a wait block
        ModeManual = 4,
        ModeRunning = 5,
        ModeStartAccepted = 6, // the status fill that reports it switches to running
    };

    enum : int {
        DefaultPort = 8420,
        TickMs = 64,
        TickSteps = 1024, // model steps per tick
        Axes = 8,
        ReadSize = 2016, // bytes read of a datagram
        NameSize = 32,
        StatusLength = 15 + 4 * Axes,
        AckLength = 12,
        // The firmware the version answer reports: 17.101, that of the newest boards the
        // program speaks to (their fast flashing and every PLC instruction included), so that
        // what works on the simulator works on them.
        FirmwareMajor = 17,
        FirmwareMinor = 101,
        // The state byte of the status while the path is held.
        StatePaused = 22,
        Systems = 10,
    };

    // The UDP port the simulator binds. 0 at start: a port the system picks, so that two
    // programs with the built-in simulator on one computer each reach their own; the
    // coordinator points the link at localPort(). A board's own port stays DefaultPort.
    static quint16 SimulatorPort;

    // fileMode: 0 runs the program, 1 writes its blocks to the program file, 2 writes the Z
    // velocities of its line blocks as text.
    explicit CPrivodSimulator(int fileMode, QObject *parent = nullptr);
    ~CPrivodSimulator() override;

    // Whether the socket could be bound.
    bool isBound() const;
    quint16 localPort() const;

    void Stop();
    // The board's step count of axis n (what its status reports) becomes `steps`: the program
    // hands the simulator the position the machine had when it last ended.
    void SetReportedPosition(int n, qint32 steps);
    // Axes 0 and 1 from the signed 24-bit values of command 80 (payload bytes 1-3 and 4-6).
    void SetPosition(const unsigned char *payload);
    // Command 109: an axis mask at payload byte 1, then 8 bytes per set bit (signed 32-bit
    // target speed, unsigned 32-bit speed change per model step).
    void SetManualMoving(const unsigned char *payload);
    // The older manual record: speeds of axes 0 and 1 at payload bytes 1-2 and 3-4 (signed
    // 16-bit), one speed change for both at bytes 5-8; the other axes stop.
    void OldSetManualMoving(const unsigned char *payload);
    // Axis n takes the signed 32-bit position at payload bytes 2 + 4n for each bit of byte 1.
    void SetMaskPosition(const unsigned char *payload);
    // The axes of the mask at payload byte 3 go to 0.
    void ResetMaskPosition(const unsigned char *payload);
    void checkManualMoving();
    void ManualMoving(int n);
    void ResetProcessFlag();
    // Prepares the status record (statusAxes = 8); a start accepted also makes the first block
    // current, switches to running and, in file mode, opens the program file.
    void FillCoord();

    // One datagram as slotReadData takes it, from `from`:`fromPort`. A datagram from any
    // address but the loopback peer is dropped and leaves no trace.
    void ReceiveDatagram(const unsigned char *data, int length, const QHostAddress &from,
                         quint16 fromPort);
    // The frames of a datagram from its second byte (the first frame's address byte) on.
    void Dispatch_Privod(const unsigned char *data, int length);
    // A glue container's payload: sub-block count at byte 1, sub-blocks from byte 2.
    void ParseBlock(const unsigned char *payload, int length);
    void PrivodStep();
    void ProgramMove(int budget);
    void ProgramToFileMove();
    void RemoveFirstCmd();
    void WriteCmdToFile();
    // Runs a motion block for at most `budget` model steps: the new remainder when the block
    // goes on, 0 when it ends exactly, minus the budget left when it ends early.
    int CalculatePoint(CPrivodCmd *block, int budget);
    // The same rule on the model's bevel line and spline (whose step count is 32-bit).
    int CalculatePoint(S_bevel_t *block, int budget);
    int CalculatePoint(S_cspline_t *block, int budget);
    void ProgramClear();

    void SetProcessingTime(int ms);
    void SetFileMode(int mode);
    // A name of 1 to 31 characters; any other length restores "PrgFile.bin".
    void SetPrgFileName(const char *name);
    void SetPrivodMode(Mode_t m);

    // Board answers beyond the motion: see the class comment.
    // Command 47: holds the running program, or lets a held one go on.
    void TogglePause();
    // Command 83: the feed override from its period form (4095 = 100 %) or its firmware form
    // (65001 + 2 x percent).
    void SetFeedOverride(quint16 value);
    // Command 118: the variables a write to the board's slave 2 sets; the soft-limit records.
    void WriteVariables(const unsigned char *payload, int length);
    // A G technology block as the board takes it beside the model: the tool selection and the
    // work offsets; a G10 record of a G-variable (L80, L81, L180 to L186, L190 to L195, L200
    // to L205) is reported back to the program, as a board reports it when its run reaches it.
    void TakeGTech(const unsigned char *block);
    // Before the model takes a G10 L70 (G92 too) of a system: each axis it names whose offset
    // the model does not hold yet takes the program's own value first, the axes moved with it
    // in the active system, so the machine stays where the program saw it.
    void adoptOffsetsBeforeSetting(const unsigned char *block);
    // A technology block (M function): M6 makes the selected tool current.
    void TakeTech(int code);
    // An axis of a running program beyond its soft limit is put back on the limit and the
    // program ends with the board's soft-limit stop message. True when it stopped.
    bool CheckSoftLimits();
    // The same for a jog: an axis beyond its limit is put back on it, every jogging axis stops
    // and the soft-limit stop message is sent. True when it stopped.
    bool CheckManualSoftLimits();
    // A step move (command 40) that passed a limit ends on it, with the same message.
    void CheckStepSoftLimits();
    bool paused() const { return holding; }
    double feedOverride() const { return feedPercent; }

public slots:
    void slotReadData();
    void slotSendData();

public:
    std::unique_ptr<CPrivodCore> model;
    // Framed answers waiting for the next tick.
    CBFifo answerQueue;
    QUdpSocket *socket = nullptr;
    QHostAddress peerAddress;
    // The last accepted sender; every answer goes there. Port 0 until one is accepted.
    QHostAddress senderAddress;
    quint16 senderPort = 0;
    QTimer tickTimer;
    Mode_t mode = ModeReset;
    quint8 tickCount = 0;
    // The first program entry, or the idle record `alarm_cwait` when there is none.
    CPrivodCmd *currentBlock = nullptr;
    qint32 currentNumber = 0;
    qint32 receivedCount = 0;
    qint32 bufferCount = 0;
    QList<CPrivodCmd> program;
    bool blockStart = true;
    qint32 manualSpeed[Axes] = {};
    quint32 manualAccel[Axes] = {};
    bool manualActive = false;
    std::unique_ptr<QFile> programFile;
    char programFileName[NameSize] = {};
    qint32 fileMode = 0;
    qint32 statusAxes = 0;
    // Stands for "no block": a wait block of number 0. One per simulator, so that two of
    // them never share it.
    CPrivodCmd alarm_cwait;
    // One spare byte past the longest status for the sequence number.
    unsigned char smove[StatusLength + 1] = {};
    // The sequence number of the next answer record.
    quint8 answerSequence = 1;

    // The board state beyond the motion (see the class comment).
    bool holding = false;
    double feedPercent = 100.0;
    // The fraction of a model step the override left over from the last tick.
    double stepCarry = 0.0;
    // Soft limits in steps of the machine position: [axis][0] minimum, [axis][1] maximum.
    qint32 softLimit[Axes][2] = {};
    bool softLimitSet[Axes][2] = {};
    // The main board's (slave 2's) variables 0 to 255 as command 118 last wrote them, and every
    // write of its three-variable mailbox 212 to 214 in order (number, low and high 16 bits).
    quint16 boardVariables[256] = {};
    QList<std::array<quint16, 3>> mailboxWrites;
    int selectedTool = 0;
    int currentTool = 0;
    // An M6 ran and no move followed yet: a tool selected now is the tool it changed to.
    bool toolChangePending = false;
    // Work offsets in steps that G10 L2 wrote, and the axes of each system it wrote.
    qint32 workOffset[Systems][Axes] = {};
    quint32 workOffsetKnown[Systems] = {};

private:
    void dispatchFrame(const CPrivodCmd &frame, int payloadLength);
    void storeBlock(const CPrivodCmd &frame);
    void storeSubBlock(const unsigned char *sub, int size);
    // The acknowledge with the current numbers and fill; drops a status prepared before it.
    void SendCmdData();
    void sendShortAnswer();
    // Queues an answer record whose last byte is spare: it takes the next sequence number.
    void queueAnswer(unsigned char *record, int n);
    void queueStatus();
    void queueAlarm();
    void endProgram();
    bool hasCurrentBlock() const;
    void makeFirstCurrent();
    void closeProgramFile(const char *why);
    void queueVersion();
    // The status record of inputs and outputs with one board message (code, no parameters).
    void queueBoardMessage(quint16 code);
    void queueWorkOffsets();
    // The G10 message of a G-variable record: P, the Q field and the L code.
    void queueG10Message(int l, int p, qint32 q);
    // The probed position after a probing move (G38.2 to G38.5): the move ends at its target,
    // as if the probe touched there, and every axis's machine position in steps is reported.
    void queueProbedPoint();
    // The work offset in steps the program adds to the reported position of `axis` in
    // `system`: what G10 L2 wrote, else the program's own value.
    qint32 programOffset(int system, int axis) const;
    // The machine position of an axis in steps, from the reported positions.
    qint64 machineSteps(int axis, const unsigned *positions) const;
    // Puts every axis beyond a limit back on it; true when one was.
    bool putBackOnSoftLimits();
    // A jog speed that points out of the limit an axis stands on becomes 0.
    void holdAtSoftLimits();
};
