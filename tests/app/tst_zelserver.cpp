// The profile fixture and the core object rig of the machine tests.
#undef ZEL_TEST_DATA
#define ZEL_TEST_DATA ZEL_MACHINE_TEST_DATA
#include "../machine/profilerig.h"
#include "../machine/scopedjob.h"

#include <app/clientsocket.h>
#include <app/zelserver.h>
#include <core/passworddigest.h>
#include <machine/zelglobals.h>
#include <nc/nclist.h>
#include <support/zeltestregistry.h>

#include <QTcpServer>
#include <QTcpSocket>

namespace
{

// A client of the server on 127.0.0.1 that keeps everything it received.
class Client
{
public:
    explicit Client(quint16 port) { socket.connectToHost(QHostAddress::LocalHost, port); }
    bool connected()
    {
        return QTest::qWaitFor([this] { return socket.state() == QAbstractSocket::ConnectedState; },
                               5000);
    }
    // Sends `bytes` and waits until `prompts` more prompts have arrived; answers what came
    // (what came within 5 s when they do not: the caller's comparison shows it).
    QByteArray send(const QByteArray &bytes, int prompts = 1)
    {
        const int before = promptCount();
        const int from = received.size();
        socket.write(bytes);
        const bool arrived =
            QTest::qWaitFor([&] { return (take(), promptCount() >= before + prompts); }, 5000);
        Q_UNUSED(arrived);
        return received.mid(from);
    }
    // Waits until the server has closed the connection.
    bool closedByServer()
    {
        return QTest::qWaitFor(
            [this] {
                take();
                return socket.state() == QAbstractSocket::UnconnectedState;
            },
            5000);
    }
    void take() { received += socket.readAll(); }
    int promptCount() const { return received.count("cmd>") + received.count("prg>"); }

    QTcpSocket socket;
    QByteArray received;
};

// The core object with the server's start open to the test, as each profile load calls it.
class ServerCore : public TestCore
{
public:
    using TestCore::startZelServer;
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
    void loginAndUpload();
    void failedLogins();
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
    // Loads the profile, with `password` as "cnc-server-password" unless it is empty.
    void loadProfile(const QString &password = QStringLiteral("s3cret"),
                     const QString &address = QString());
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

void TstZelServer::loadProfile(const QString &password, const QString &address)
{
    QByteArray vars = ProfileRig::variables("main");
    QByteArray items;
    if (!password.isEmpty())
        items +=
            "<text-value name=\"cnc-server-password\">" + password.toUtf8() + "</text-value>\n";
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
        server->echoMode = 1;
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
    loadProfile();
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
    server->echoMode = 0;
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
    // A new connection starts logged out, with its own count.
    Client next(server->serverPort());
    QVERIFY(next.connected());
    QCOMPARE(next.send("Login x\n"), QByteArray("Error: Login failed.\r\ncmd>"));
    QCOMPARE(next.send("ProgramBegin\n"), QByteArray("Error: Not logged in.\r\ncmd>"));
    QCOMPARE(next.send("Login s3cret\n"), QByteArray("OK\r\ncmd>"));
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
    QVERIFY(second.received.isEmpty());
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
