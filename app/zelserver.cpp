/*
 * Runs the line dialogue with the client. incomingConnection() resets the per-connection state,
 * and readClient() cleans each complete line and passes it by `mode` to the command or the program
 * branch, then sends the prompt. Program text gathers in `programLines` and reaches the core
 * object through the NC list, as it stands or parsed and rotated. A pending login or held start
 * stops the reading, so later lines wait in the socket; the watch timer takes up a held login. A
 * lost or dropped client ends in deleteSocket(), where a raised `m_connection` cuts off any digest
 * still running for it.
 */
#include <app/zelserver.h>

#include <app/clientsocket.h>
#include <core/kmessage.h>
#include <core/kxmlitem.h>
#include <core/qcmdrec.h>
#include <machine/zelcnc.h>
#include <machine/zelglobals.h>
#include <nc/nclist.h>
#include <nc/zeljob.h>

#include <QDebug>
#include <QElapsedTimer>
#include <QThread>
#include <QTimer>

namespace
{

qint64 steadyMs()
{
    // Initialised on the first call only, so times count from that call and do not jump when the
    // system clock is set.
    static QElapsedTimer started = [] {
        QElapsedTimer timer;
        timer.start();
        return timer;
    }();
    return started.elapsed();
}

} // namespace

ZelServer::ZelServer(ZelCNC *core, quint16 port) : QTcpServer(core), m_core(core)
{
    clock = steadyMs;
    m_watch = new QTimer(this);
    m_watch->setInterval(WatchIntervalMs);
    connect(m_watch, &QTimer::timeout, this, &ZelServer::watch);
    job = new ZelJob(nullptr, true);
    ncList = new NCList;
    transform.clear();
    echoMode = 0;
    zelServer = this;
    QHostAddress address(QHostAddress::LocalHost);
    if (KXmlItem *item =
            core ? core->serverItem(QStringLiteral("cnc-server-listen-address")) : nullptr) {
        const QString text = item->TextValue.trimmed();
        if (!text.isEmpty() && !address.setAddress(text)) {
            qDebug().noquote() << "ZelCNC-Server: listen address not understood, using 127.0.0.1:"
                               << text;
            // Set again rather than relying on what a failed setAddress() leaves in `address`.
            address = QHostAddress(QHostAddress::LocalHost);
        }
    }
    if (core)
        connect(core, &ZelCNC::startDecided, this, &ZelServer::startDecided);
    setMaxPendingConnections(1);
    if (!listen(address, port))
        qDebug().noquote() << "ZelCNC-Server: Failed to bind to port " << port << errorString();
}

ZelServer::~ZelServer()
{
    // A QThread must not be deleted while it runs, hence wait() before the delete.
    if (m_digestThread) {
        // A digest ends within a fraction of a second; its answer has nobody to go to.
        m_digestThread->wait();
        delete m_digestThread;
        m_digestThread = nullptr;
    }
    if (client) {
        ClientSocket *socket = client;
        // Cleared first: closing can emit disconnected() at once, and deleteSocket() must then
        // find no client, or it would schedule a second deletion of this socket.
        client = nullptr;
        socket->disconnectFromHost();
        delete socket;
    }
    // A server made later may have put itself here; only the own pointer is taken back.
    if (zelServer == this)
        zelServer = nullptr;
    job->jExit();
    delete job;
    delete ncList;
}

QObject *ZelServer::create(ZelCNC *core, quint16 port)
{
    auto *server = new ZelServer(core, port);
    if (server->isListening())
        return server;
    // The destructor also clears `zelServer`, which the constructor had set, so a failed create()
    // leaves no dangling global.
    delete server;
    kmessage(tr("Command server: cannot listen on port %1.").arg(port), 1);
    return nullptr;
}

void ZelServer::installFactory()
{
    ZelCNC::setServerFactory(&ZelServer::create);
}

bool ZelServer::isLoopbackPeer(const QHostAddress &address)
{
    bool mapped = false;
    const quint32 v4 = address.toIPv4Address(&mapped);
    if (mapped)
        return QHostAddress(v4).isLoopback();
    return address.isLoopback();
}

void ZelServer::incomingConnection(qintptr descriptor)
{
    qDebug().noquote() << "ZelCNC-Server: New Connect";
    if (client) {
        qDebug().noquote() << "ZelCNC-Server: Socket present! -> no new connect";
        // Not served: told so and closed, so that its descriptor does not stay open. A peer
        // that does not take the line is cut off after a few seconds.
        auto *refused = new QTcpSocket(this);
        if (!refused->setSocketDescriptor(descriptor)) {
            delete refused;
            return;
        }
        connect(refused, &QAbstractSocket::disconnected, refused, &QObject::deleteLater);
        // With `refused` as its context the timer is dropped if the socket is deleted earlier, so
        // the lambda never touches a dead one.
        QTimer::singleShot(5000, refused, [refused] {
            refused->abort();
            refused->deleteLater();
        });
        refused->write(BusyLine);
        refused->disconnectFromHost();
        return;
    }
    auto *socket = new ClientSocket(descriptor, this, "InterfaceSocket");
    const QHostAddress peer = socket->peerAddress();
    peerText = peer.toString();
    peerLoopback = !peersCountAsRemote && isLoopbackPeer(peer);
    loggedIn = false;
    loginFailures = 0;
    m_loginHeld = false;
    m_heldPassword.clear();
    m_startHeld = false;
    // Only the connection's own state is reset here. Collected program text, its counters,
    // `jobFileName` and `transform` stay as the previous client left them.
    ++m_connection;
    mode = 0;
    // The reply form is the connection's own: served before a login, it must not carry over to
    // the next client.
    echoMode = connectionEchoMode;
    if (!peerLoopback && serverPassword().isEmpty()) {
        qDebug().noquote() << "ZelCNC-Server: connection from" << peerText
                           << "closed: no server password for peers from other computers";
        // `client` is not yet set and no signal connected, so this path must delete the socket
        // itself and deleteSocket() does not run.
        socket->abort();
        delete socket;
        return;
    }
    client = socket;
    lastLineAt = now();
    m_watch->start();
    connect(socket, &QAbstractSocket::disconnected, this, &ZelServer::deleteSocket);
    connect(socket, &QObject::destroyed, this, &ZelServer::SocketDestroyed);
}

void ZelServer::deleteSocket()
{
    // This can run inside the socket's own disconnected() signal, where an immediate delete would
    // destroy the sender.
    if (client)
        client->deleteLater();
    client = nullptr;
    // A digest still running answers nobody now: the next connection is served at once.
    ++m_connection;
    loggedIn = false;
    m_loginHeld = false;
    m_heldPassword.clear();
    m_startHeld = false;
    m_watch->stop();
    // A jog goes on until its stop: the peer that asked for it can no longer send one.
    stopJogs();
}

void ZelServer::SocketDestroyed()
{
    qDebug().noquote() << "ZelCNC-Server: Socket Closed&Destroyed!";
}

void ZelServer::reply(const QByteArray &text)
{
    if (client)
        client->write(text);
}

void ZelServer::replyOk()
{
    if (echoMode == 1)
        reply("OK\r\n");
}

void ZelServer::dropClient(const char *why, bool sendPending)
{
    if (!client)
        return;
    qDebug().noquote() << "ZelCNC-Server: client" << peerText << "dropped:" << why;
    // Kept locally because abort() can run deleteSocket() before it returns, which nulls `client`.
    ClientSocket *socket = client;
    // Either way disconnected() follows, now or once the pending replies are out, and
    // deleteSocket() forgets the client.
    if (sendPending)
        socket->disconnectFromHost();
    else
        socket->abort();
    // A socket that was already unconnected emits no signal, so the cleanup is called here. If the
    // signal did run, `client` is null by now and the cleanup is not repeated.
    if (client == socket && socket->state() == QAbstractSocket::UnconnectedState)
        deleteSocket();
}

bool ZelServer::serving() const
{
    return client && client->state() == QAbstractSocket::ConnectedState;
}

qint64 ZelServer::now() const
{
    return clock ? clock() : steadyMs();
}

void ZelServer::watch()
{
    if (!serving())
        return;
    // A held login is exempt from the idle limit, since the client is waiting for the server.
    if (m_loginHeld) {
        startHeldLogin();
        return;
    }
    // With the last line at 5000 ms the client is dropped on the first tick at or after 35000 ms.
    // Once logged in it has no idle limit.
    if (!loggedIn && !loginPending() && now() - lastLineAt >= IdleDropMs)
        dropClient("no complete line for 30 s before a login", false);
}

void ZelServer::readClient()
{
    while (serving()) {
        if (loginPending() || m_startHeld) {
            // The lines after a waiting login or start wait with it, up to a line's worth.
            if (client->bytesAvailable() > MaxLineBytes)
                dropClient("over 64 KiB sent while a login or a start waits", false);
            return;
        }
        if (!client->canReadLine()) {
            if (client->bytesAvailable() > MaxLineBytes)
                dropClient("a line over 64 KiB", false);
            return;
        }
        // 65536 bytes of text with CR LF make 65538 and still fit; a longer line comes back
        // without its '\n' and drops the client.
        const QByteArray raw = client->readLine(MaxLineBytes + 2);
        if (!raw.endsWith('\n')) {
            dropClient("a line over 64 KiB", false);
            return;
        }
        // Blank lines count as well: they renew the idle time and are answered by the prompt
        // alone.
        lastLineAt = now();
        lineText = NCList::cleanLine(raw);
        if (!lineText.isEmpty()) {
            if (mode == 0)
                CheckCmdMode();
            else
                CheckPrgMode();
        }
        // A login answers, and prompts, once its digest is done; a start the core object
        // deferred once it is decided.
        if (!serving() || loginPending() || m_startHeld)
            return;
        // `mode` is read after the line has run, so the prompt already shows a change it made:
        // "ProgramEnd" is answered with "cmd>".
        reply(mode == 0 ? "cmd>" : "prg>");
    }
}

void ZelServer::CheckPrgMode()
{
    // The match is exact and case-sensitive. Any other line, command words included, is taken as
    // program text.
    if (lineText == QLatin1String("ProgramEnd")) {
        mode = 0;
        reply(QByteArray::number(lineCount) + " lines received\r\n");
        loadCollected();
        return;
    }
    collect(QStringList{lineText});
}

bool ZelServer::collect(const QStringList &pieces)
{
    qint64 bytes = 0;
    for (const QString &piece : pieces)
        bytes += piece.size();
    // All pieces or none: with a limit of 10 and 8 held, pieces of 2 and 1 are both refused, while
    // a single piece of 2 reaches exactly 10 and is taken. Sizes are QString lengths, without line
    // ends.
    if (uploadBytes + bytes > uploadLimit) {
        qDebug().noquote() << "ZelCNC-Server: upload over 1 GiB, lines not taken from" << peerText;
        reply("Error: Program too large.\r\n");
        return false;
    }
    uploadBytes += bytes;
    programLines += pieces;
    lineCount += pieces.size();
    return true;
}

void ZelServer::loadRefused()
{
    // Goes out as an operator message; nothing is sent to the client here.
    kmessage(tr("NC program is running. Server inquiry aborted."), 1);
}

void ZelServer::loadCollected()
{
    // The list is filled before the permission check, so it holds the new text even when the load
    // is refused.
    ncList->load(&programLines);
    if (!m_core)
        return;
    if (!m_core->isLoadAllowed()) {
        loadRefused();
        return;
    }
    qDebug().noquote() << "ZelCNC-Server: program of" << programLines.size() << "lines loaded by"
                       << peerText;
    m_core->loadJobList(ncList, QStringLiteral("server-upload"));
}

void ZelServer::parseAndRotate(double angle)
{
    if (!m_core || !m_core->isLoadAllowed()) {
        loadRefused();
        return;
    }
    // The transform outlives the call, so earlier mirror and swap flags are cleared to leave
    // `angle` as the only one of these settings in force.
    transform.mirrorX = transform.mirrorY = transform.swapXY = false;
    transform.setAngle(angle);
    ncList->load(&programLines);
    job->parseList(ncList, job->records(), false);
    QVector<QCmdRec *> transformed;
    job->scaleXY(&transformed, &transform, true);
    m_core->loadJob(&transformed);
    // scaleXY() fills the list with record pointers; those still in it after loadJob() are freed
    // here.
    qDeleteAll(transformed);
}

// Unlike parseAndRotate(), this works from the file `jobFileName`, not the uploaded lines. It
// parses and transforms before asking for permission, so `job` and `transform` change even when
// the core object may not load.
void ZelServer::parseAndRotatePlus(double angle)
{
    if (jobFileName.isEmpty()) {
        kmessage(tr("Server Error") + QStringLiteral(": ") + tr("Job filename is empty"), 1);
        return;
    }
    // The transform reads the whole job: the server's own job is parsed at once.
    job->loadFileNow(jobFileName);
    transform.mirrorX = transform.mirrorY = transform.swapXY = false;
    transform.setAngle(angle);
    QVector<QCmdRec *> transformed;
    job->scaleXY(&transformed, &transform, true);
    qDebug() << "FlipWidget::updateFlip()" << transform.mirrorX << transform.mirrorY
             << transform.swapXY << "prgA" << job->records()->size() << transformed.size();
    if (m_core && m_core->isLoadAllowed()) {
        qDebug() << "zelcnc->loadJob(PrgB)";
        m_core->loadJob(&transformed);
    } else {
        kmessage(tr("Server Error: NC program is running. Offset/Rotation is locked."), 1);
    }
    // Outside the branches, so that the records are also freed when the load was refused.
    qDeleteAll(transformed);
}
