#pragma once

#include <machine/khyperthermcombase.h>
#include <process/ht_command_t.h>

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <deque>
#include <memory>

class ZelCNC;

// KHyperthermCom: the link to a Hypertherm plasma power supply over its ASCII protocol. A
// frame is ">", the command number as three digits and its data, the checksum as two
// hexadecimal digits and "<". Callers only queue commands; the core object's 128 ms tick
// calls hprCheck, which sends at most one frame a tick through ZelCNC::send2Message (message
// code 1024), and repeats an unanswered one when the resend setting is on. Received chunks
// come to messageHandler, which assembles the frames; each reply is stored in the link, in
// G-variables and in a string variable. One link per core object, made by it at its
// construction with "remote" then "hello" queued. GUI thread only.
class KHyperthermCom : public QObject, public KHyperthermComBase
{
    Q_OBJECT

public:
    // The protocol's command numbers that the link stores replies of or sends on its own.
    enum Code {
        Hello = 0,
        Version = 1,
        StatusCode = 2,
        ErrorCode = 3,
        Remote = 4,
        ReadAmps = 28,
        SetAmps = 58,
        PreflowOn = 64,
        PreflowOff = 65,
        CutflowOn = 66,
        CutflowOff = 67,
        Reset = 68,
        ControlVoltage = 72,
        PSInfo = 79,
        Wake = 85,
        Sleep = 86,
        GasPressures = 94,
        CutProcess = 95,
        CornerCurrent = 97,
        InletGases = 98,
        GasFlows = 99,
        ControlData = 100,
        TimerCounter = 125,
        LastErrorCodes = 134,
    };
    // Sends of one command with the resend setting on, and ticks between them.
    static constexpr int Sends = 8;
    static constexpr int TicksPerSend = 5;
    // Above this many queued commands a send writes a debug line.
    static constexpr int QueueWarning = 16;
    // A received chunk of this many bytes or more is dropped.
    static constexpr int ChunkLimit = 256;
    // The longest frame assembled, brackets included; a longer one is dropped.
    static constexpr int FrameLimit = 256;
    // The reply log keeps its newest lines.
    static constexpr int ReplyLogLimit = 1000;
    // The error-code list keeps its newest codes, as many as the reply log its lines.
    static constexpr int ErrorCodeLimit = ReplyLogLimit;
    // The message code of the power-supply frames on the transport.
    static constexpr int MessageCode = 1024;
    // The process current.
    static constexpr int GVarProcessCurrent = 7156;

    explicit KHyperthermCom(ZelCNC *core, QObject *parent = nullptr);
    ~KHyperthermCom() override;

    // ">", `text`, the checksum of `text` (its character codes without blanks and characters
    // above 255, modulo 256) as "%02X" and "<".
    static QString addCRC(const QString &text);
    // The gas code of one part of a gas pair: "O2" 1, "N2" 6, "Air" 5, "F5" 8, else 3 when it
    // contains "H35", else 0 (exact, case-sensitive).
    static int gasCode(const QString &gas);
    // The eight numbers of the cut process of `record` with the process `current`: current,
    // corner reduction, plasma and shield gas codes, plasma cut and preflow, shield cut and
    // preflow; a field that is not a number gives 0, an empty corner reduction 100.
    static QList<int> cutProcessNumbers(const CCutprocessData &record, int current);

    // Once a tick: sends the next queued command, or repeats the one sent last.
    void hprCheck() override;
    // One received chunk, NUL-terminated.
    void messageHandler(char *text) override;

    // Queues the framed command `n` without data.
    void setSimpleCommand(int n);
    // Queues the cut process of `record` (command 95).
    void sendCutprocess(const CCutprocessData &record) override;
    // Queues the process current (command 58), as setPlasmaAmps.
    void sendProcessCurrent() override;
    // Queues the power supply's reset (command 68).
    void hprReset();
    // Hands `command`'s text to the transport at once, past the queue.
    void sendCommand(const ht_command_t &command);

    // The state the power-supply pages show and change.
    int linkState() const { return m_linkState; }
    void setLinkState(int state) { m_linkState = state; }
    bool resendIfNoReply() const { return m_resendIfNoReply; }
    void setResendIfNoReply(bool on) { m_resendIfNoReply = on; }
    // The received frames, repeats and "REMOTE ACCEPTED!", oldest first; the pages take them.
    const QStringList &replyLog() const { return m_replyLog; }
    // Takes the oldest line of the reply log into `line`; false when it is empty.
    bool takeReplyLine(QString &line);
    int crcErrorCount() const { return m_crcErrorCount; }
    // Ticks since the oldest frame sent and not answered by a reply, -1 while none waits.
    int ticksWithoutReply() const { return m_ticksWithoutReply; }
    // The supply has not replied for more than the repeat time (TicksPerSend ticks) to a frame
    // sent: stalled, unplugged or off. The pages grey its values.
    bool noReply() const { return m_ticksWithoutReply > TicksPerSend; }
    int statusCode() const { return m_statusCode; }
    const QList<int> &errorCodes() const { return m_errorCodes; }
    // The data of the last reply of each kind, upper case.
    QString helloReply, versionReply, statusReply, ampsReply, controlVoltageReply, psInfoReply,
        gasPressuresReply, cornerCurrentReply, inletGasesReply, gasFlowsReply, controlDataReply,
        timerCounterReply;

    // The queue and the sending state, for the tests and the pages.
    QStringList queuedTexts() const;
    int queuedCount() const { return int(m_queue.size()); }
    const ht_command_t *lastSent() const { return m_lastSent.get(); }
    int sendsLeft() const { return m_sendsLeft; }
    int ticksLeft() const { return m_ticksLeft; }
    int waitingReply() const { return m_waitingReply; }
    const QString &frameBuffer() const { return m_frameBuffer; }

public slots:
    void hello();
    void getVersion();
    void getFirmwareVersion() override;
    void getStatusCode() override;
    void getErrorCode() override;
    void remote();
    void readPlasmaAmps();
    void setPlasmaAmps();
    void testPreflowGasesOn() override;
    void testPreflowGasesOff() override;
    void testCutflowGasesOn() override;
    void testCutflowGasesOff() override;
    void getControlVoltage();
    void getPSInfo();
    void wake(int id);
    void sleep();
    void getCornerCurrent();
    void getInletGases();
    void getControlData();
    void getTimerCounter();
    void getLastErrorCodes();
    // Queues `text` as it stands, without framing (command 85).
    void custom(const QString &text);
    // Queues 094 then 099.
    void getGasPressures();
    // Queue command 58 with a blank after the current inside the frame.
    void setAllParameters();
    void sendPumpControl(int p);
    void sendAllParameters() {}
    void getCoolantFlowRate() {}

private:
    void queueCommand(int code, const QString &text);
    void queueFramed(int code, const QString &commandText);
    void transmit(const QString &text);
    // A frame sent on a tick: from now on the ticks without a reply count.
    void transmitAwaitingReply(const QString &text);
    void flushQueue();
    // A step of the start-up handshake: from state `from` to `to`, the queue flushed.
    void moveLinkState(int from, int to);
    void appendLog(const QString &line);
    void appendErrorCode(int code);
    void scanCharacter(QChar c);
    void parseMessage();
    void storeReply(int code, const QString &data);
    int processCurrent() const;

    ZelCNC *m_core;
    std::deque<std::unique_ptr<ht_command_t>> m_queue;
    std::unique_ptr<ht_command_t> m_lastSent;
    int m_sendsLeft = Sends;
    int m_ticksLeft = TicksPerSend;
    int m_waitingReply = 0;
    bool m_resendIfNoReply = false;
    int m_linkState = 1;
    QString m_pendingInput;
    QString m_frameBuffer;
    // A frame beyond FrameLimit was dropped: what follows is skipped up to the next ">".
    bool m_skipToFrame = false;
    // The reply log dropped its oldest line since it was last below its limit.
    bool m_logDropping = false;
    int m_ticksWithoutReply = -1;
    int m_crcErrorCount = 0;
    int m_statusCode = -1;
    QList<int> m_errorCodes;
    QStringList m_replyLog;
};
