// The profile fixture and the core object rig of the machine tests.
#include <support/corethreads.h>
#include "../machine/profilerig.h"
#include "../machine/scopedjob.h"
#include "serverclient.h"

#include <app/clientsocket.h>
#include <app/zelserver.h>
#include <core/passworddigest.h>
#include <machine/zelglobals.h>
#include <nc/nclist.h>
#include <support/zeltestregistry.h>

#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

namespace
{

// The core object with the server's start open to the test, as each profile load calls it.
class ServerCore : public TestCore
{
public:
    // The soft-limit checker of a loaded job stops before this object goes.
    ~ServerCore() override { stopCoreThreads(*this); }
    using TestCore::startZelServer;
};

// A clock of the server's that moves only when the test moves it.
struct MovedClock {
    qint64 ms = 1000000;
    void install(ZelServer *server)
    {
        server->clock = [this] { return ms; };
    }
};

int openDescriptors()
{
    return QDir("/proc/self/fd").entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size();
}

} // namespace

// The command server on real loopback connections against the core object loaded from the
// fixture profile: lines and prompts, the program upload, the login and the peer gate, one
// client at a time, the listen address and port.
class TstZelServer : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void passwordDigest();
    void passwordReplacedAtLoad();
    void promptsAndCleaning();
    void loopbackBeforeLogin();
    void echoModeBelongsToTheConnection();
    void loginAndUpload();
    void failedLogins();
    void loginBackOffPerAddress();
    void clientGoneDuringItsLogin();
    void loginWord_data();
    void loginWord();
    void idleClientDropped();
    void peerClass_data();
    void peerClass();
    void remotePeerMustLogIn();
    void remotePeerWithoutPassword();
    void oneClientAtATime();
    void refusedConnectionsCloseTheirDescriptors();
    void uploadWhileJobRuns();
    void listenAddress_data();
    void listenAddress();
    void portTakenLeavesNoServer();
    void overlongLineDropsClient();
    void uploadLimit();

private:
    // Loads the profile, with `password` as "cnc-server-password" unless it is empty. The
    // item holds a digest of few rounds, so that the logins of a sanitized build take no
    // seconds each; `clearText` writes the password itself, which the load turns into a digest
    // of the full rounds.
    void loadProfile(const QString &password = QStringLiteral("s3cret"),
                     const QString &address = QString(), bool clearText = false);
    ZelServer *startServer();

    std::unique_ptr<ProfileRig> m_rig;
    std::unique_ptr<ServerCore> m_core;
    std::unique_ptr<ScopedJob> m_job;
};

void TstZelServer::init()
{
    m_rig.reset(new ProfileRig);
    m_job.reset(new ScopedJob);
}

void TstZelServer::cleanup()
{
    m_core.reset();
    m_job.reset();
    m_rig.reset();
    ZelCNC::setServerFactory(nullptr);
    QVERIFY(!zelServer);
}

void TstZelServer::loadProfile(const QString &password, const QString &address, bool clearText)
{
    QByteArray vars = ProfileRig::variables("main");
    QByteArray items;
    if (!password.isEmpty()) {
        const QString stored =
            clearText ? password : PasswordDigest::make(password, QByteArray(16, 's'), 10);
        items += "<text-value name=\"cnc-server-password\">" + stored.toUtf8() + "</text-value>\n";
    }
    if (!address.isEmpty())
        items += "<text-value name=\"cnc-server-listen-address\">" + address.toUtf8() +
                 "</text-value>\n";
    vars.insert(vars.lastIndexOf("</"), items);
    QVERIFY(writeTestFile(m_rig->path("cnc-variables.xml"), vars));
    m_core.reset(new ServerCore);
    m_core->loadXMLs();
}

ZelServer *TstZelServer::startServer()
{
    auto *server = qobject_cast<ZelServer *>(ZelServer::create(m_core.get(), 0));
    if (server)
        server->connectionEchoMode = 1;
    return server;
}

void TstZelServer::passwordDigest()
{
    const QString stored = PasswordDigest::make("s3cret");
    QVERIFY(PasswordDigest::isDigest(stored));
    QVERIFY(PasswordDigest::verify("s3cret", stored));
    QVERIFY(!PasswordDigest::verify("s3cres", stored));
    QVERIFY(!PasswordDigest::verify("", stored));
    // A fresh salt each time; a fixed one gives the same text.
    QVERIFY(PasswordDigest::make("s3cret") != stored);
    const QByteArray salt(16, 'x');
    QCOMPARE(PasswordDigest::make("s3cret", salt, 10), PasswordDigest::make("s3cret", salt, 10));
    // Clear text and damaged forms are no digest and match nothing.
    for (const QString &text : {QString("s3cret"), stored.left(stored.size() - 2),
                                QString(stored).replace(0, 6, "sha1-x"), QString()}) {
        QVERIFY(!PasswordDigest::isDigest(text));
        QVERIFY(!PasswordDigest::verify("s3cret", text));
    }
    QVERIFY(PasswordDigest::sameBytes("abc", "abc"));
    QVERIFY(!PasswordDigest::sameBytes("abc", "abd"));
    QVERIFY(!PasswordDigest::sameBytes("abc", "abcd"));
}

void TstZelServer::passwordReplacedAtLoad()
{
    LogCapture log;
    loadProfile("s3cret", QString(), true);
    KXmlItem *item = m_core->getItem("cnc-server-password");
    QVERIFY(item);
    QVERIFY(PasswordDigest::isDigest(item->TextValue));
    QVERIFY(PasswordDigest::verify("s3cret", item->TextValue));
    QVERIFY(m_core->registry().variablesChanged());
    for (const QString &line : log.lines())
        QVERIFY2(!line.contains("s3cret"), qPrintable(line));
    // A second load keeps the digest as it is.
    const QString digest = item->TextValue;
    m_core->startZelServer(0);
    QCOMPARE(m_core->getItem("cnc-server-password")->TextValue, digest);
    // The file holds the digest already: a run that ends without a save leaves no clear text.
    const QByteArray file = readTestFile(m_rig->path("cnc-variables.xml"));
    QVERIFY(!file.contains("s3cret"));
    QCOMPARE(file.count("<text-value name=\"cnc-server-password\">" + digest.toUtf8() +
                        "</text-value>"),
             1);
}

void TstZelServer::promptsAndCleaning()
{
    loadProfile();
    ZelServer *server = startServer();
    QVERIFY(server);
    Client c(server->serverPort());
    QVERIFY(c.connected());
    QTRY_VERIFY(server->client);
    // Nothing before the first line: the first bytes are the prompt of that line.
    QCOMPARE(c.send("\n"), QByteArray("cmd>"));
    QCOMPARE(c.send("Foo\r\n"), QByteArray(">>Unknown Cmd:Foo\r\ncmd>"));
    QCOMPARE(c.send("ProgramEnd\n"), QByteArray(">>Unknown Cmd:ProgramEnd\r\ncmd>"));
    // Two lines in one packet; a line without its LF waits for the rest.
    QCOMPARE(c.send("Foo\nBar\n", 2),
             QByteArray(">>Unknown Cmd:Foo\r\ncmd>>>Unknown Cmd:Bar\r\ncmd>"));
    c.socket.write("Ba");
    QVERIFY(c.socket.waitForBytesWritten(5000));
    QTRY_VERIFY(c.socket.bytesToWrite() == 0);
    QCOMPARE(c.send("z\n"), QByteArray(">>Unknown Cmd:Baz\r\ncmd>"));
    // Invalid UTF-8 and a NUL: nothing crashes, the NUL ends the text.
    QCOMPARE(c.send(QByteArray("Q\0junk\n", 7)), QByteArray(">>Unknown Cmd:Q\r\ncmd>"));
    QCOMPARE(c.send("\xff\xfe\n"), QByteArray(">>Unknown Cmd:??\r\ncmd>"));
}

void TstZelServer::loopbackBeforeLogin()
{
    loadProfile();
    ZelServer *server = startServer();
    QVERIFY(server);
    server->connectionEchoMode = 0;
    Client c(server->serverPort());
    QVERIFY(c.connected());
    const QByteArray help = c.send("?\n");
    QVERIFY(help.startsWith("?\r\nEchoMode\r\nProgramFileOpen\r\n"));
    QVERIFY(help.endsWith("SinglePlay\r\nShutDown\r\ncmd>"));
    QCOMPARE(help.count("\r\n"), 59);
    QCOMPARE(c.send("EchoMode 1\n"), QByteArray("EchoMode ON\r\ncmd>"));
    QCOMPARE(c.send("EchoMode 2\n"), QByteArray("EchoMode OFF\r\ncmd>"));
    QCOMPARE(c.send("EchoMode x\n"), QByteArray("cmd>"));
    QCOMPARE(server->echoMode, 0);
    for (const QByteArray &word : {QByteArray("ProgramBegin"), QByteArray("ProgramAppend G1"),
                                   QByteArray("LineAppend G1")}) {
        QCOMPARE(c.send(word + "\n"), QByteArray("Error: Not logged in.\r\ncmd>"));
    }
    QCOMPARE(server->mode, 0);
    QVERIFY(server->programLines.isEmpty());
}

void TstZelServer::echoModeBelongsToTheConnection()
{
    loadProfile();
    // The server as the profile load makes it: success replies off.
    auto *server = qobject_cast<ZelServer *>(ZelServer::create(m_core.get(), 0));
    QVERIFY(server);
    // A local peer that never logs in asks for success replies and leaves.
    auto before = std::make_unique<Client>(server->serverPort());
    QVERIFY(before->connected());
    QCOMPARE(before->send("EchoMode 1\n"), QByteArray("EchoMode ON\r\ncmd>"));
    before.reset();
    QTRY_VERIFY(!server->client);

    // The next client starts in the default form; its own choice holds for its connection.
    auto next = std::make_unique<Client>(server->serverPort());
    QVERIFY(next->connected());
    QCOMPARE(next->send("Login s3cret\n"), QByteArray("cmd>"));
    QCOMPARE(next->send("EchoMode 1\n"), QByteArray("EchoMode ON\r\ncmd>"));
    QCOMPARE(next->send("Login s3cret\n"), QByteArray("OK\r\ncmd>"));
    next.reset();
    QTRY_VERIFY(!server->client);

    Client last(server->serverPort());
    QVERIFY(last.connected());
    QCOMPARE(last.send("Login s3cret\n"), QByteArray("cmd>"));
}

void TstZelServer::loginAndUpload()
{
    loadProfile();
    ZelServer *server = startServer();
    QVERIFY(server);
    Client c(server->serverPort());
    QVERIFY(c.connected());
    LogCapture log;
    QCOMPARE(c.send("Login s3cret\n"), QByteArray("OK\r\ncmd>"));
    QCOMPARE(c.send("ProgramBegin\n"), QByteArray("OK\r\nprg>"));
    QCOMPARE(c.send("  G1\tX10   Y5 \r\n"), QByteArray("prg>"));
    QCOMPARE(c.send("programend\n"), QByteArray("prg>"));
    QCOMPARE(c.send("M30\n"), QByteArray("prg>"));
    QCOMPARE(c.send("\n"), QByteArray("prg>"));
    QCOMPARE(c.send("ProgramEnd\n"), QByteArray("3 lines received\r\ncmd>"));
    QCOMPARE(server->programLines, (QStringList{"G1 X10 Y5", "programend", "M30"}));
    QStringList jobLines;
    QVERIFY(m_job->job.getList(&jobLines, 0, 10));
    QCOMPARE(jobLines, (QStringList{"G1 X10 Y5", "programend", "M30"}));
    QVERIFY(log.contains("login accepted from"));
    for (const QString &line : log.lines())
        QVERIFY2(!line.contains("s3cret"), qPrintable(line));

    // Appending keeps the collection; "LineAppend" loads it at once.
    QCOMPARE(c.send("ProgramAppend G0 X1;G0 X2\n"), QByteArray("OK\r\nprg>"));
    QCOMPARE(c.send("ProgramEnd\n"), QByteArray("5 lines received\r\ncmd>"));
    QCOMPARE(c.send("LineAppend g1 x3\n"), QByteArray("OK\r\ncmd>"));
    QCOMPARE(server->programLines.size(), 6);
    QCOMPARE(server->programLines.last(), QString(" G1 X3"));
    jobLines.clear();
    QVERIFY(m_job->job.getList(&jobLines, 0, 10));
    QCOMPARE(jobLines.size(), 6);

    // The login ends with the connection.
    c.socket.disconnectFromHost();
    QTRY_VERIFY(!server->client);
    Client next(server->serverPort());
    QVERIFY(next.connected());
    QCOMPARE(next.send("ProgramBegin\n"), QByteArray("Error: Not logged in.\r\ncmd>"));
}

void TstZelServer::failedLogins()
{
    loadProfile();
    ZelServer *server = startServer();
    QVERIFY(server);
    MovedClock clock;
    clock.install(server);
    Client c(server->serverPort());
    QVERIFY(c.connected());
    LogCapture log;
    for (int i = 0; i < 4; ++i)
        QCOMPARE(c.send("Login x\n"), QByteArray("Error: Login failed.\r\ncmd>"));
    c.socket.write("Login x\n");
    QVERIFY(c.closedByServer());
    QVERIFY(c.received.endsWith("Error: Login failed.\r\n"));
    QCOMPARE(log.count("login failed from 127.0.0.1"), 5);
    for (const QString &line : log.lines())
        QVERIFY2(!line.contains("Login x"), qPrintable(line));
    QTRY_VERIFY(!server->client);
    // A new connection starts logged out; its address waits before its next attempt.
    Client next(server->serverPort());
    QVERIFY(next.connected());
    QCOMPARE(next.send("ProgramBegin\n"), QByteArray("Error: Not logged in.\r\ncmd>"));
    next.socket.write("Login s3cret\n");
    QTRY_VERIFY(server->loginHeld());
    clock.ms += 1000;
    QCOMPARE(next.send(QByteArray(), 1), QByteArray("OK\r\ncmd>"));
    QCOMPARE(next.send("ProgramBegin\n"), QByteArray("OK\r\nprg>"));
}

void TstZelServer::loginBackOffPerAddress()
{
    // The waits after the fifth failure of an address, doubling up to a minute.
    QCOMPARE(ZelServer::loginWaitAfter(4), qint64(0));
    QCOMPARE(ZelServer::loginWaitAfter(5), qint64(1000));
    QCOMPARE(ZelServer::loginWaitAfter(9), qint64(16000));
    QCOMPARE(ZelServer::loginWaitAfter(11), qint64(60000));
    QCOMPARE(ZelServer::loginWaitAfter(200), qint64(60000));

    // The digest of the full rounds, so that the GUI timer has time to tick meanwhile.
    loadProfile("s3cret", QString(), true);
    ZelServer *server = startServer();
    QVERIFY(server);
    MovedClock clock;
    clock.install(server);
    // A GUI timer that counts its ticks while a digest runs: the digest is off this thread.
    int ticksWhileDigesting = 0;
    QTimer gui;
    gui.setInterval(5);
    connect(&gui, &QTimer::timeout, [&] {
        if (server->digestRunning())
            ++ticksWhileDigesting;
    });
    gui.start();

    // Five wrong logins on one connection: answered without waiting, then the connection goes.
    auto first = std::make_unique<Client>(server->serverPort());
    QVERIFY(first->connected());
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(first->send("Login x\n"), QByteArray("Error: Login failed.\r\ncmd>"));
        QVERIFY(!server->loginHeld());
    }
    first->socket.write("Login x\n");
    QVERIFY(first->closedByServer());
    QTRY_VERIFY(!server->client);
    QVERIFY(ticksWhileDigesting > 0);

    // Five more on a second connection of the same address: each waits, twice as long as the
    // one before, and is not checked a millisecond earlier.
    Client second(server->serverPort());
    QVERIFY(second.connected());
    QTRY_VERIFY(server->client);
    qint64 waited = 0;
    for (int i = 0; i < 5; ++i) {
        const int from = second.received.size();
        second.socket.write("Login x\n");
        QTRY_VERIFY(server->loginHeld());
        const qint64 wait = qint64(1000) << i;
        clock.ms += wait - 1;
        server->watch();
        QVERIFY(server->loginHeld());
        QVERIFY(!server->digestRunning());
        second.take();
        QCOMPARE(second.received.size(), from);
        clock.ms += 1;
        waited += wait;
        if (i < 4) {
            QTRY_VERIFY_WITH_TIMEOUT(
                (second.take(), second.received.size() > from && second.received.endsWith("cmd>")),
                30000);
            QCOMPARE(second.received.mid(from), QByteArray("Error: Login failed.\r\ncmd>"));
        }
    }
    QVERIFY(second.closedByServer());
    QVERIFY(second.received.endsWith("Error: Login failed.\r\n"));
    QCOMPARE(waited, qint64(1000 + 2000 + 4000 + 8000 + 16000));

    // The right password after ten failures waits 32 s too; its success clears the address.
    QTRY_VERIFY(!server->client);
    Client third(server->serverPort());
    QVERIFY(third.connected());
    third.socket.write("Login s3cret\n");
    QTRY_VERIFY(server->loginHeld());
    clock.ms += 32000;
    QCOMPARE(third.send(QByteArray(), 1), QByteArray("OK\r\ncmd>"));
    third.socket.disconnectFromHost();
    QTRY_VERIFY(!server->client);
    Client fourth(server->serverPort());
    QVERIFY(fourth.connected());
    QCOMPARE(fourth.send("Login x\n"), QByteArray("Error: Login failed.\r\ncmd>"));
    QVERIFY(ticksWhileDigesting > 10);
}

void TstZelServer::clientGoneDuringItsLogin()
{
    // The digest of the full rounds: it still runs when its client has gone.
    loadProfile("s3cret", QString(), true);
    ZelServer *server = startServer();
    QVERIFY(server);
    auto first = std::make_unique<Client>(server->serverPort());
    QVERIFY(first->connected());
    first->socket.write("Login x\n");
    QTRY_VERIFY(server->digestRunning());
    first->socket.abort();
    first.reset();
    QTRY_VERIFY(!server->client);
    QVERIFY(server->digestRunning());
    QVERIFY(!server->loginPending());

    // The next client is served at once: its query while the digest runs, then its own login
    // once the digest has ended.
    Client second(server->serverPort());
    QVERIFY(second.connected());
    QTRY_VERIFY(server->client);
    QCOMPARE(second.send("GetZelCNCVersion\n").right(4), QByteArray("cmd>"));
    QCOMPARE(second.send("Login s3cret\n"), QByteArray("OK\r\ncmd>"));
    QVERIFY(server->loggedIn);
}

void TstZelServer::loginWord_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<bool>("loggedIn");
    QTest::newRow("word run on") << QByteArray("LoginX") << QByteArray(">>Unknown Cmd:LoginX\r\n")
                                 << false;
    QTest::newRow("password run on")
        << QByteArray("Logins3cret") << QByteArray(">>Unknown Cmd:Logins3cret\r\n") << false;
    QTest::newRow("word alone") << QByteArray("Login") << QByteArray("Error: Login failed.\r\n")
                                << false;
    QTest::newRow("blanks") << QByteArray("  Login \t s3cret  ") << QByteArray("OK\r\n") << true;
}

void TstZelServer::loginWord()
{
    QFETCH(QByteArray, line);
    QFETCH(QByteArray, reply);
    QFETCH(bool, loggedIn);
    loadProfile();
    ZelServer *server = startServer();
    QVERIFY(server);
    Client c(server->serverPort());
    QVERIFY(c.connected());
    LogCapture log;
    QCOMPARE(c.send(line + "\n"), reply + "cmd>");
    QCOMPARE(server->loggedIn, loggedIn);
    // Only a login attempt counts against the address.
    QCOMPARE(server->peerLogins.value("127.0.0.1").failures,
             reply.startsWith("Error: Login") ? 1 : 0);
    for (const QString &text : log.lines())
        QVERIFY2(!text.contains("s3cret"), qPrintable(text));
}

void TstZelServer::idleClientDropped()
{
    loadProfile();
    ZelServer *server = startServer();
    QVERIFY(server);
    MovedClock clock;
    clock.install(server);
    LogCapture log;
    auto idle = std::make_unique<Client>(server->serverPort());
    QVERIFY(idle->connected());
    QTRY_VERIFY(server->client);
    clock.ms += 10000;
    QCOMPARE(idle->send("?\n").left(3), QByteArray("?\r\n"));
    // Part of a line is no line.
    idle->socket.write("GetMach");
    QVERIFY(idle->socket.waitForBytesWritten(5000));
    clock.ms += 20000;

    // Another client meanwhile hears that the server is busy.
    Client waiting(server->serverPort());
    QVERIFY(waiting.closedByServer());
    QCOMPARE(waiting.received, QByteArray("Error: Server busy.\r\n"));

    clock.ms += 9999;
    server->watch();
    QVERIFY(server->client);
    QCOMPARE(idle->socket.state(), QAbstractSocket::ConnectedState);
    clock.ms += 1;
    QVERIFY(idle->closedByServer());
    QVERIFY(log.contains("no complete line for 30 s"));
    QTRY_VERIFY(!server->client);

    // The one that waited is served now.
    Client served(server->serverPort());
    QVERIFY(served.connected());
    QCOMPARE(served.send("Foo\n"), QByteArray(">>Unknown Cmd:Foo\r\ncmd>"));

    // A client that has logged in stays however long it is quiet.
    QCOMPARE(served.send("Login s3cret\n"), QByteArray("OK\r\ncmd>"));
    clock.ms += 3600 * 1000;
    server->watch();
    QCOMPARE(served.send("\n"), QByteArray("cmd>"));
}

void TstZelServer::peerClass_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("loopback");
    QTest::newRow("IPv4") << "127.0.0.1" << true;
    QTest::newRow("IPv4 range") << "127.4.5.6" << true;
    QTest::newRow("IPv6") << "::1" << true;
    QTest::newRow("IPv4 in IPv6") << "::ffff:127.0.0.1" << true;
    QTest::newRow("private") << "192.168.1.5" << false;
    QTest::newRow("private in IPv6") << "::ffff:192.168.1.5" << false;
    QTest::newRow("IPv6 other") << "fe80::1" << false;
}

void TstZelServer::peerClass()
{
    QFETCH(QString, address);
    QTEST(ZelServer::isLoopbackPeer(QHostAddress(address)), "loopback");
}

void TstZelServer::remotePeerMustLogIn()
{
    loadProfile();
    ZelServer *server = startServer();
    QVERIFY(server);
    server->peersCountAsRemote = true;
    Client c(server->serverPort());
    QVERIFY(c.connected());
    for (const QByteArray &word : {QByteArray("GetMachinePosition"), QByteArray("?"),
                                   QByteArray("Foo"), QByteArray("EchoMode 0")})
        QCOMPARE(c.send(word + "\n"), QByteArray("Error: Not logged in.\r\ncmd>"));
    QCOMPARE(c.send("Login s3cret\n"), QByteArray("OK\r\ncmd>"));
    QCOMPARE(c.send("Foo\n"), QByteArray(">>Unknown Cmd:Foo\r\ncmd>"));
}

void TstZelServer::remotePeerWithoutPassword()
{
    loadProfile(QString());
    ZelServer *server = startServer();
    QVERIFY(server);
    server->peersCountAsRemote = true;
    LogCapture log;
    Client c(server->serverPort());
    QVERIFY(c.closedByServer());
    QVERIFY(c.received.isEmpty());
    QVERIFY(log.contains("connection from 127.0.0.1 closed"));
    QVERIFY(!server->client);
    // On loopback the same server serves queries only: a login cannot succeed.
    server->peersCountAsRemote = false;
    Client local(server->serverPort());
    QVERIFY(local.connected());
    QCOMPARE(local.send("?\n").left(3), QByteArray("?\r\n"));
    QCOMPARE(local.send("Login \n"), QByteArray("Error: Login failed.\r\ncmd>"));
    QCOMPARE(local.send("ProgramBegin\n"), QByteArray("Error: Not logged in.\r\ncmd>"));
}

void TstZelServer::oneClientAtATime()
{
    loadProfile();
    ZelServer *server = startServer();
    QVERIFY(server);
    auto first = std::make_unique<Client>(server->serverPort());
    QVERIFY(first->connected());
    QTRY_VERIFY(server->client);
    QCOMPARE(first->send("Login s3cret\n"), QByteArray("OK\r\ncmd>"));
    QCOMPARE(first->send("ProgramBegin\nG1 X1\nG1 X2\n", 3), QByteArray("OK\r\nprg>prg>prg>"));

    Client second(server->serverPort());
    second.socket.write("?\n");
    QVERIFY(second.closedByServer());
    QCOMPARE(second.received, QByteArray("Error: Server busy.\r\n"));
    // The first keeps the server.
    QCOMPARE(first->send("G1 X3\n"), QByteArray("prg>"));

    // A disconnect in the middle of an upload keeps the lines; the next client is served in
    // command mode.
    first.reset();
    QTRY_VERIFY(!server->client);
    QCOMPARE(server->programLines, (QStringList{"G1 X1", "G1 X2", "G1 X3"}));
    Client third(server->serverPort());
    QVERIFY(third.connected());
    QCOMPARE(third.send("Foo\n"), QByteArray(">>Unknown Cmd:Foo\r\ncmd>"));
    QCOMPARE(server->programLines.size(), 3);
}

void TstZelServer::refusedConnectionsCloseTheirDescriptors()
{
    loadProfile();
    ZelServer *server = startServer();
    QVERIFY(server);
    Client first(server->serverPort());
    QVERIFY(first.connected());
    QTRY_VERIFY(server->client);
    const int before = openDescriptors();
    for (int i = 0; i < 20; ++i) {
        Client refused(server->serverPort());
        QVERIFY(refused.closedByServer());
    }
    QTRY_COMPARE(openDescriptors(), before);
    QCOMPARE(first.send("\n"), QByteArray("cmd>"));
}

void TstZelServer::uploadWhileJobRuns()
{
    loadProfile();
    ZelServer *server = startServer();
    QVERIFY(server);
    QStringList running{"G0 X0"};
    m_job->job.loadStringList(running);
    Client c(server->serverPort());
    QVERIFY(c.connected());
    QCOMPARE(c.send("Login s3cret\n"), QByteArray("OK\r\ncmd>"));
    m_core->setWorkStatus(2);
    MessageCollector messages;
    QCOMPARE(c.send("ProgramBegin\nG1 X7\nProgramEnd\n", 3),
             QByteArray("OK\r\nprg>prg>1 lines received\r\ncmd>"));
    QCOMPARE(messages.texts(), QStringList{"NC program is running. Server inquiry aborted."});
    QStringList jobLines;
    QVERIFY(m_job->job.getList(&jobLines, 0, 10));
    QCOMPARE(jobLines, QStringList{"G0 X0"});
    QCOMPARE(server->programLines, QStringList{"G1 X7"});

    // Once the job has ended, a re-parse takes the same collected text.
    m_core->setWorkStatus(0);
    server->parseAndRotate(0);
    QCOMPARE(server->ncList->count(), 1);
    QCOMPARE(server->ncList->text(0), QString("G1 X7"));
    QVERIFY(!server->job->records()->isEmpty());
}

void TstZelServer::listenAddress_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("expected");
    QTest::newRow("default") << ""
                             << "127.0.0.1";
    QTest::newRow("all") << "0.0.0.0"
                         << "0.0.0.0";
    QTest::newRow("not an address") << "nowhere"
                                    << "127.0.0.1";
}

void TstZelServer::listenAddress()
{
    QFETCH(QString, item);
    loadProfile("s3cret", item);
    ZelServer *server = startServer();
    QVERIFY(server);
    QTEST(server->serverAddress().toString(), "expected");
    Client c(server->serverPort());
    QVERIFY(c.connected());
    QCOMPARE(c.send("\n"), QByteArray("cmd>"));
}

void TstZelServer::portTakenLeavesNoServer()
{
    QTcpServer taken;
    QVERIFY(taken.listen(QHostAddress::LocalHost, 0));
    forced_server_port = QString::number(taken.serverPort());
    ZelServer::installFactory();
    MessageCollector messages;
    loadProfile();
    QVERIFY(!m_core->commandServer());
    QVERIFY(!zelServer);
    QCOMPARE(m_core->zelServerPort(), 0);
    const QList<MessageCollector::Message> got = messages.messages();
    QCOMPARE(got.size(), 1);
    QCOMPARE(got.first().level, 1);
    QVERIFY(got.first().text.contains(QString::number(taken.serverPort())));

    // Once the port is free the same path gives a server, which the next start replaces.
    const quint16 port = taken.serverPort();
    taken.close();
    m_core->startZelServer(port);
    QPointer<QObject> server = m_core->commandServer();
    QVERIFY(server);
    QCOMPARE(static_cast<QObject *>(zelServer), server.data());
    Client c(port);
    QVERIFY(c.connected());
    QCOMPARE(c.send("\n"), QByteArray("cmd>"));
    m_core->startZelServer(0);
    QVERIFY(!server);
    QVERIFY(!zelServer);
}

void TstZelServer::overlongLineDropsClient()
{
    loadProfile();
    ZelServer *server = startServer();
    QVERIFY(server);
    LogCapture log;
    Client c(server->serverPort());
    QVERIFY(c.connected());
    c.socket.write(QByteArray(ZelServer::MaxLineBytes + 10, 'G'));
    QVERIFY(c.closedByServer());
    QVERIFY(log.contains("a line over 64 KiB"));
    QTRY_VERIFY(!server->client);
    Client next(server->serverPort());
    QVERIFY(next.connected());
    QCOMPARE(next.send("\n"), QByteArray("cmd>"));
}

void TstZelServer::uploadLimit()
{
    loadProfile();
    ZelServer *server = startServer();
    QVERIFY(server);
    server->uploadLimit = 10;
    Client c(server->serverPort());
    QVERIFY(c.connected());
    QCOMPARE(c.send("Login s3cret\n"), QByteArray("OK\r\ncmd>"));
    QCOMPARE(c.send("ProgramBegin\nG1 X1\nG1 X2\n", 3), QByteArray("OK\r\nprg>prg>prg>"));
    // The line past the limit is refused; the upload goes on with what it holds.
    QCOMPARE(c.send("G1 X3\n"), QByteArray("Error: Program too large.\r\nprg>"));
    QCOMPARE(c.send("ProgramEnd\n"), QByteArray("2 lines received\r\ncmd>"));
    QCOMPARE(server->programLines, (QStringList{"G1 X1", "G1 X2"}));
    // A new upload starts from nothing.
    QCOMPARE(c.send("ProgramBegin\nG1 X4\nProgramEnd\n", 3),
             QByteArray("OK\r\nprg>prg>1 lines received\r\ncmd>"));
}

ZEL_TEST(TstZelServer)
#include "tst_zelserver.moc"
