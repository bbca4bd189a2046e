#pragma once

#include <core/kfliptransformation.h>

#include <QHash>
#include <QHostAddress>
#include <QPointer>
#include <QStringList>
#include <QTcpServer>

#include <functional>

class ClientSocket;
class KXmlItem;
class NCList;
class QThread;
class QTimer;
class ZelCNC;
class ZelJob;

// The command server: one client at a time drives the machine through text lines, each a
// command (command mode) or a line of a program being uploaded (program mode), answered by
// the prompt "cmd>" or "prg>". A peer on this computer may query without logging in; every
// word that changes state needs "Login <password>" against the digest in
// "cnc-server-password", and a peer from elsewhere must log in before anything (without a
// password it is closed at once). A client that has not logged in is dropped after 30 s without
// a complete line; a second connection hears that the server is busy and is closed. A login's
// digest runs on a thread of its own while the client waits for its answer; failed logins count
// per peer address, and from the fifth on that address waits 1 s before its next attempt is
// checked, twice as long after each further failure, 60 s at most. Runs on the GUI thread,
// driven by the sockets' signals.
class ZelServer : public QTcpServer
{
    Q_OBJECT

public:
    // Listens on `port` at "cnc-server-listen-address" (127.0.0.1 without it), one pending
    // connection at most. isListening() is false when the port cannot be bound.
    ZelServer(ZelCNC *core, quint16 port);
    ~ZelServer() override;

    // The factory the core object calls at each profile load: a server, or null after a
    // level-1 message when the port cannot be bound.
    static QObject *create(ZelCNC *core, quint16 port);
    // Installs create() as the core object's server factory.
    static void installFactory();

    // Whether `address` is this computer's loopback (IPv4, IPv6 or IPv4 mapped in IPv6).
    static bool isLoopbackPeer(const QHostAddress &address);

    // One row of the command table: the word, matched as the whole line or as its beginning
    // (the arguments follow with or without a blank), whether it only reads state (a query,
    // served on loopback before a login) or changes it, and what runs it with the rest of the
    // line after the word.
    enum class Match { Whole, Leading };
    enum class Access { Query, Change };
    using Handler = void (ZelServer::*)(const QString &rest);
    struct CommandWord {
        const char *word;
        Match match;
        Access access;
        Handler run;
    };
    // The rows in the order they are tried; the first that matches a line selects it.
    static const CommandWord *commandWords(int *count);
    // The row a command line selects, or null for an unknown command.
    static const CommandWord *findWord(const QString &line);
    // Whether a command line (cleaned) only reads state; every other word needs a login.
    static bool isQueryWord(const QString &line);
    // Whether a command line selects one of the command words ("Login" included).
    static bool isKnownWord(const QString &line);
    // Whether a command line is a login: the word "Login" alone or followed by a blank.
    static bool isLoginLine(const QString &line);

    // The argument readers of the command words. Cleaned: trimmed, inner runs of white space
    // made one blank. An integer with blanks around it, decimal or in C notation ("0x" hex, a
    // leading "0" octal); a real number in the C locale and finite. False when the whole text
    // is not one.
    static QString cleaned(const QString &text);
    static bool readInteger(const QString &text, int &out, bool cNotation = false);
    static bool readReal(const QString &text, double &out);
    // The profile items that govern this server and the settings lock: never set over it.
    static bool isProtectedItem(const QString &name);

    void CheckCmdMode();
    void CheckPrgMode();
    void parseAndRotate(double angle);
    void parseAndRotatePlus(double angle);

    static constexpr int MaxLineBytes = 64 * 1024;
    static constexpr qint64 MaxUploadBytes = qint64(1) << 30;
    static constexpr int MaxLoginFailures = 5;
    // The scales "SetScale" takes (by magnitude), and the largest value "SetGVariable" writes:
    // the square of the distance between two such coordinates stays finite.
    static constexpr double MinScale = 1e-6;
    static constexpr double MaxScale = 1e6;
    static constexpr double MaxVariableMagnitude = 1e150;
    // A client not logged in is dropped after this long without a complete line.
    static constexpr qint64 IdleDropMs = 30000;
    // The wait of a peer address after its fifth failed login, doubled by each further one.
    static constexpr qint64 LoginWaitFirstMs = 1000;
    static constexpr qint64 LoginWaitMaxMs = 60000;
    // How often the idle time and a held login are looked at.
    static constexpr int WatchIntervalMs = 200;
    // Past this many addresses with failed logins, those quiet for an hour are forgotten.
    static constexpr int MaxPeerRecords = 4096;
    // The line a connection hears when another client holds the server.
    static constexpr const char *BusyLine = "Error: Server busy.\r\n";
    // The board's command mailbox: variables 212 to 214 of the main board.
    static constexpr int MailboxDevice = 2;
    static constexpr int MailboxFirst = 212;

    QStringList programLines;
    NCList *ncList = nullptr;
    KFlipTransformation transform;
    ZelJob *job = nullptr;
    ClientSocket *client = nullptr;
    int mode = 0;
    QString lineText;
    int lineCount = 0;
    // The client's reply form ("EchoMode"): 1 sends "OK" for a success, 0 does not. Every new
    // connection starts in `connectionEchoMode`, 0 (a test sets its own).
    int echoMode = 0;
    int connectionEchoMode = 0;
    QString jobFileName;

    // The connection's login state; reset by every new connection.
    bool loggedIn = false;
    int loginFailures = 0;
    // The failed logins of one peer address, over its connections.
    struct PeerLogins {
        int failures = 0;
        qint64 waitUntil = 0;
        qint64 lastFailure = 0;
    };
    QHash<QString, PeerLogins> peerLogins;
    // Milliseconds of a steady clock; a test sets its own and moves it.
    std::function<qint64()> clock;
    // When the client's last complete line came, on `clock`.
    qint64 lastLineAt = 0;
    bool peerLoopback = false;
    QString peerText;
    // Bytes held in `programLines`, against `uploadLimit` (a test lowers it).
    qint64 uploadBytes = 0;
    qint64 uploadLimit = MaxUploadBytes;
    // Test seam: every new connection counts as one from another computer.
    bool peersCountAsRemote = false;
    // The axes (bit 0 X .. bit 5 C) this server has set jogging and not stopped since; a
    // disconnect stops them.
    unsigned joggedAxes = 0;

    // A login of the client waits: for its peer address's back-off or for its digest. A digest
    // still running for a client that has gone holds up no later one.
    bool loginPending() const
    {
        return m_loginHeld || (m_digestThread && m_digestConnection == m_connection);
    }
    bool loginHeld() const { return m_loginHeld; }
    bool digestRunning() const { return m_digestThread != nullptr; }
    // A start the core object deferred until the job's parse ends holds its answer, and the
    // client's further lines, until it is decided.
    bool startHeld() const { return m_startHeld; }
    // The wait that a failed login leaves its address after `failures` failures (0 for fewer
    // than MaxLoginFailures).
    static qint64 loginWaitAfter(int failures);

public slots:
    void readClient();
    void deleteSocket();
    void SocketDestroyed();
    // Drops a client idle for IdleDropMs before its login; starts a held login whose wait has
    // passed. Run by the watch timer.
    void watch();

protected:
    void incomingConnection(qintptr descriptor) override;

private:
    void reply(const QByteArray &text);
    void replyOk();
    // Ends the client's connection, after its pending replies or at once.
    void dropClient(const char *why, bool sendPending);
    // A client is connected and not being closed.
    bool serving() const;
    // Appends collected program text; false (nothing appended) past the upload limit.
    bool collect(const QStringList &pieces);
    void loadCollected();
    QString serverPassword() const;
    void login(const QString &password);
    // The digest of a login that may be checked now, on its own thread.
    void startDigest(const QString &password);
    // Starts the held login once its address's wait has passed and no digest runs.
    void startHeldLogin();
    void digestDone();
    // The key of the client's peer address in `peerLogins`.
    QString peerKey() const;
    qint64 now() const;
    void loadRefused();
    // A start of the core object's player, the on-screen pendant closed first when asked;
    // "OK" when the core object took the start, else its last operator message. A start the
    // core object defers is answered when it is decided (startDecided).
    void start(void (ZelCNC::*player)(), bool closePendant);
    void replyStartResult();
    void startDecided();
    // True (and the error replied) for an item that cannot be set over the server.
    bool refuseProtected(const QString &name, const char *word);
    // The mailbox write of a board command: code, 16-bit parameter, 0.
    void writeMailbox(quint16 code, quint16 parameter);
    // The three hardware set words: two cleaned words, the first an address or bit number
    // within `maxAddress`, the second a value within 0..4095; their errors name `word`.
    bool readHardwareWords(const QString &rest, const char *word, int maxAddress,
                           const char *addressError, int &address, int &value);
    // Stops every jog this server started (a disconnect).
    void stopJogs();
    // The attribute words of the configuration commands onto `item`.
    void setItemAttributes(KXmlItem *item, const QStringList &words, const char *debugText);

    // The command words (zelserver_commands.cpp: help, program text, files, configuration and
    // job control; zelserver_queries.cpp: state, variables and hardware; zelserver_motion.cpp:
    // rotation, scale, jog and pendant).
    void cmdHelp(const QString &rest);
    void cmdSaveConfig(const QString &rest);
    void cmdProgramBegin(const QString &rest);
    void cmdProgramAppend(const QString &rest);
    void cmdProgramReset(const QString &rest);
    void cmdProgramFileOpen(const QString &rest);
    void cmdShutDown(const QString &rest);
    void cmdProgramPlay(const QString &rest);
    void cmdProgramPlayBack(const QString &rest);
    void cmdProgramPlayStep(const QString &rest);
    void cmdProgramPlayStepBack(const QString &rest);
    void cmdProgramPause(const QString &rest);
    void cmdProgramStop(const QString &rest);
    void cmdProgramBackToPath(const QString &rest);
    void cmdGetMachinePosition(const QString &rest);
    void cmdGetEstimateTime(const QString &rest);
    void cmdGetRunningTime(const QString &rest);
    void cmdGetScanData(const QString &rest);
    void cmdGetPausedLine(const QString &rest);
    void cmdGetLastMessage(const QString &rest);
    void cmdGetSensors(const QString &rest);
    void cmdGetMCC(const QString &rest);
    void cmdGetMCPtr(const QString &rest);
    void cmdGetWorkState(const QString &rest);
    void cmdGetHWADC(const QString &rest);
    void cmdGetEncoders(const QString &rest);
    void cmdGetEncoder(const QString &rest);
    void cmdGetHWPWM(const QString &rest);
    void cmdGetPWMs(const QString &rest);
    void cmdRunPLC(const QString &rest);
    void cmdSetHWDAC(const QString &rest);
    void cmdSetHWPWM(const QString &rest);
    void cmdSetHWOutputBit(const QString &rest);
    void cmdGetHWInputs(const QString &rest);
    void cmdGetHWInputBit(const QString &rest);
    void cmdGetHWOutputs(const QString &rest);
    void cmdGetHWDAC(const QString &rest);
    void cmdGetHW(const QString &rest);
    void cmdGetWorkPosition(const QString &rest);
    void cmdGetProcess(const QString &rest);
    void cmdGetZelCNCVersion(const QString &rest);
    void cmdGetFirmwareVersion(const QString &rest);
    void cmdGetJobName(const QString &rest);
    void cmdGetSVariable(const QString &rest);
    void cmdGetFVariable(const QString &rest);
    void cmdSetGVariable(const QString &rest);
    void cmdSetConfigItem(const QString &rest);
    void cmdSetConfigAttribute(const QString &rest);
    void cmdEchoMode(const QString &rest);
    void cmdGetIVariable(const QString &rest);
    void cmdGetReady(const QString &rest);
    void cmdSetG92(const QString &rest);
    void cmdSinglePlay(const QString &rest);
    void cmdLineAppend(const QString &rest);
    void cmdSetPendant(const QString &rest);
    void cmdSetCNCVariable(const QString &rest);
    void cmdSetRotationAngle(const QString &rest);
    void cmdSetScale(const QString &rest);
    void cmdPendantWidgetShow(const QString &rest);
    void cmdPendantWidgetHide(const QString &rest);
    void cmdPendantWidgetHidden(const QString &rest);
    void cmdPendantWidget(const QString &rest);
    void cmdSetJog(const QString &rest);

    ZelCNC *m_core = nullptr;
    QTimer *m_watch = nullptr;
    // A login waiting for its address's back-off, with its password.
    bool m_loginHeld = false;
    QString m_heldPassword;
    bool m_startHeld = false;
    // The digest thread of a login, and what it is for: the connection it answers (a number
    // made anew at every connection and at its close), its peer address, the result.
    QThread *m_digestThread = nullptr;
    quint64 m_connection = 0;
    quint64 m_digestConnection = 0;
    QString m_digestPeer;
    bool m_digestMatched = false;
};
