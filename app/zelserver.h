#pragma once

#include <core/kfliptransformation.h>

#include <QHostAddress>
#include <QPointer>
#include <QStringList>
#include <QTcpServer>

class ClientSocket;
class NCList;
class ZelCNC;
class ZelJob;

// The command server: one client at a time drives the machine through text lines, each a
// command (command mode) or a line of a program being uploaded (program mode), answered by
// the prompt "cmd>" or "prg>". A peer on this computer may query without logging in; every
// word that changes state needs "Login <password>" against the digest in
// "cnc-server-password", and a peer from elsewhere must log in before anything (without a
// password it is closed at once). Runs on the GUI thread, driven by the sockets' signals.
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
    // Whether a command line (cleaned) only reads state; every other word needs a login.
    static bool isQueryWord(const QString &line);
    // Whether a command line starts with one of the command words.
    static bool isKnownWord(const QString &line);

    void CheckCmdMode();
    void CheckPrgMode();
    void parseAndRotate(double angle);
    void parseAndRotatePlus(double angle);

    static constexpr int MaxLineBytes = 64 * 1024;
    static constexpr qint64 MaxUploadBytes = qint64(1) << 30;
    static constexpr int MaxLoginFailures = 5;

    QStringList programLines;
    NCList *ncList = nullptr;
    KFlipTransformation transform;
    ZelJob *job = nullptr;
    ClientSocket *client = nullptr;
    int mode = 0;
    QString lineText;
    int lineCount = 0;
    int echoMode = 0;
    QString jobFileName;

    // The connection's login state; reset by every new connection.
    bool loggedIn = false;
    int loginFailures = 0;
    bool peerLoopback = false;
    QString peerText;
    // Bytes held in `programLines`, against `uploadLimit` (a test lowers it).
    qint64 uploadBytes = 0;
    qint64 uploadLimit = MaxUploadBytes;
    // Test seam: every new connection counts as one from another computer.
    bool peersCountAsRemote = false;

public slots:
    void readClient();
    void deleteSocket();
    void SocketDestroyed();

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
    void loadRefused();

    ZelCNC *m_core = nullptr;
};
