// The support page's remote-access tunnels over a stub "ssh" first on PATH, on a real core
// object over a profile whose "cnc-tech-support-config" opens access to the host "h.test": the
// client's arguments, the status view's messages, the ports of each start and their wrap, the
// client output shown, refused or ending the client, restarts after a client dies or never
// starts, a destination that could change the command, and the switch turned off. One test
// runs on the page's own one-second timer; the others hand the page its ticks one by one.
#include "settingspagerig.h"

#include <core/zelendpoints.h>
#include <settings/ktabsupport.h>
#include <support/stubprograms.h>
#include <support/testfiles.h>
#include <support/zeltestregistry.h>

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QTextBrowser>
#include <QtTest>

namespace
{

const QByteArray TunnelOpenItem =
    "<value name=\"cnc-tech-support-config\" host=\"h.test\" enabled=\"yes\">0</value>";

// The page over a profile opening access, with the installation's login, identity and
// known-hosts files set for the test (and restored after it).
struct TunnelPageRig {
    explicit TunnelPageRig(const QByteArray &items = TunnelOpenItem)
        : settings(items, RigHome::Temporary), saved(ZelEndpoints::instance())
    {
        ZelEndpoints &e = ZelEndpoints::instance();
        e.supportLogin = QStringLiteral("support");
        e.tunnelIdentityFile = settings.home.filePath(QStringLiteral("tunnel_id"));
        e.knownHostsFile = settings.home.filePath(QStringLiteral("known_hosts"));
        page = new KTabSupport(&parent);
    }
    ~TunnelPageRig()
    {
        delete page;
        ZelEndpoints::instance() = saved;
    }
    // Stops the page's own timer: the test gives the ticks.
    void takeTheTicks()
    {
        QVERIFY(page->tunnelTimerId != -1);
        page->killTimer(page->tunnelTimerId);
    }
    // One tick; a client it starts is awaited until it runs and its stub has recorded the call
    // (it then turns into "sleep"), or has failed to start.
    void tick()
    {
        QProcess *clients[] = {page->sshProcess, page->noMachineProcess};
        qint64 before[2];
        for (int i = 0; i < 2; ++i)
            before[i] = clients[i]->processId();
        QTimerEvent event(page->tunnelTimerId);
        QCoreApplication::sendEvent(page, &event);
        for (int i = 0; i < 2; ++i) {
            if (clients[i]->state() == QProcess::Starting)
                clients[i]->waitForStarted(10000);
            const qint64 pid = clients[i]->processId();
            if (clients[i]->state() != QProcess::Running || pid == before[i])
                continue;
            QTest::qWaitFor(
                [pid] {
                    QFile comm(QStringLiteral("/proc/%1/comm").arg(pid));
                    return comm.open(QIODevice::ReadOnly) && comm.readAll() == "sleep\n";
                },
                10000);
        }
    }
    // Ticks until the tunnel state is `state`, at most `ticks` of them.
    bool tickUntilState(int state, int ticks = 12)
    {
        for (int i = 0; i < ticks && page->tunnelState != state; ++i)
            tick();
        return page->tunnelState == state;
    }
    QStringList viewLines() const
    {
        return page->tunnelView->toPlainText().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    QStringList clientArguments(int port, int localPort) const
    {
        return {QStringLiteral("-o"),
                QStringLiteral("StrictHostKeyChecking=yes"),
                QStringLiteral("-i"),
                ZelEndpoints::instance().tunnelIdentityFile,
                QStringLiteral("-N"),
                QStringLiteral("-R"),
                QStringLiteral("%1:localhost:%2").arg(port).arg(localPort),
                QStringLiteral("-oUserKnownHostsFile=") + ZelEndpoints::instance().knownHostsFile,
                QStringLiteral("support@h.test")};
    }

    SettingsPageRig settings;
    ZelEndpoints saved;
    QWidget parent;
    KTabSupport *page = nullptr;
};

// A stub "ssh" that appends its arguments (one line a call) to "ssh.calls" beside it, prints
// `output` when it forwards `printingFor` (any forwarding when empty), and then keeps running.
bool addTunnelClient(const StubPrograms &stubs, const QByteArray &output,
                     const QByteArray &printingFor = QByteArray())
{
    const QString path = QDir(stubs.folder()).filePath(QStringLiteral("ssh"));
    writeTestFile(path + QStringLiteral(".out"), output);
    const QByteArray pattern = printingFor.isEmpty() ? QByteArray("*") : "*" + printingFor + "*";
    writeTestFile(path, "#!/bin/bash\n"
                        "echo \"$*\" >> \"$0.calls\"\n"
                        "case \"$*\" in " + pattern + ") cat \"$0.out\" ;; esac\n"
                        "exec sleep 60\n");
    return QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                           | QFileDevice::ExeOwner);
}

QStringList tunnelClientCalls(const StubPrograms &stubs)
{
    QFile file(QDir(stubs.folder()).filePath(QStringLiteral("ssh.calls")));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// PATH with neither ssh nor anything else on it, for the client that cannot start.
struct TunnelEmptyPath {
    TunnelEmptyPath() : previous(qgetenv("PATH")) { qputenv("PATH", QFile::encodeName(empty.path())); }
    ~TunnelEmptyPath() { qputenv("PATH", previous); }
    QTemporaryDir empty;
    QByteArray previous;
};

} // namespace

class TstKTabSupportTunnels : public QObject
{
    Q_OBJECT

private slots:
    void openAccessForwardsBothPortsOnTheTimer();
    void startsTakeTheNextPorts_data();
    void startsTakeTheNextPorts();
    void deadClientRestartsBothTunnels();
    void clientOutput_data();
    void clientOutput();
    void missingClientRetriesOnTheNextPort();
    void unsafeDestinationStartsNoClient_data();
    void unsafeDestinationStartsNoClient();
    void closedAccessTicksDoNothing();
    void turningAccessOffEndsBothTunnels();
};

void TstKTabSupportTunnels::openAccessForwardsBothPortsOnTheTimer()
{
    StubPrograms stubs;
    QVERIFY(stubs.add(QStringLiteral("ssh"), QByteArray(), 0, 60));
    TunnelPageRig rig;
    QVERIFY(rig.page->accessSwitch->isChecked());
    QVERIFY(rig.page->tunnelTimerId != -1);
    QTRY_VERIFY_WITH_TIMEOUT(rig.page->tunnelState == 6, 15000);
    QCOMPARE(rig.viewLines(), QStringList({"(ssh) port forwarded to 42001",
                                           "(nomachine) port forwarded to 41001"}));
    const QList<StubPrograms::Call> calls = stubs.callsOf({QStringLiteral("ssh")});
    QCOMPARE(calls.size(), 2);
    QCOMPARE(calls[0].arguments, rig.clientArguments(42001, 22));
    QCOMPARE(calls[1].arguments, rig.clientArguments(41001, 4000));
    QCOMPARE(rig.page->sshProcess->state(), QProcess::Running);
    QCOMPARE(rig.page->noMachineProcess->state(), QProcess::Running);
}

void TstKTabSupportTunnels::startsTakeTheNextPorts_data()
{
    QTest::addColumn<int>("sshBefore");
    QTest::addColumn<int>("desktopBefore");
    QTest::addColumn<int>("sshPort");
    QTest::addColumn<int>("desktopPort");
    QTest::newRow("first starts") << 42000 << 41000 << 42001 << 41001;
    QTest::newRow("last ports") << 42899 << 41899 << 42900 << 41900;
    QTest::newRow("wrap to the first") << 42900 << 41900 << 42000 << 41000;
}

void TstKTabSupportTunnels::startsTakeTheNextPorts()
{
    QFETCH(int, sshBefore);
    QFETCH(int, desktopBefore);
    QFETCH(int, sshPort);
    QFETCH(int, desktopPort);
    StubPrograms stubs;
    QVERIFY(stubs.add(QStringLiteral("ssh"), QByteArray(), 0, 60));
    TunnelPageRig rig;
    rig.takeTheTicks();
    rig.page->sshPort = sshBefore;
    rig.page->noMachinePort = desktopBefore;

    // Each state on its own tick: start, running, start the second, running.
    const int states[] = {2, 3, 5, 6};
    for (int state : states) {
        rig.tick();
        QCOMPARE(rig.page->tunnelState, state);
    }
    QCOMPARE(rig.page->sshPort, sshPort);
    QCOMPARE(rig.page->noMachinePort, desktopPort);
    QCOMPARE(rig.viewLines(), QStringList({QString("(ssh) port forwarded to %1").arg(sshPort),
                                           QString("(nomachine) port forwarded to %1")
                                               .arg(desktopPort)}));
    // A client records its call a moment after it runs.
    QTRY_COMPARE(stubs.calls().size(), 2);
    const QList<StubPrograms::Call> calls = stubs.callsOf({QStringLiteral("ssh")});
    QCOMPARE(calls[0].arguments, rig.clientArguments(sshPort, 22));
    QCOMPARE(calls[1].arguments, rig.clientArguments(desktopPort, 4000));
}

void TstKTabSupportTunnels::deadClientRestartsBothTunnels()
{
    StubPrograms stubs;
    QVERIFY(stubs.add(QStringLiteral("ssh"), QByteArray(), 0, 60));
    TunnelPageRig rig;
    rig.takeTheTicks();
    QVERIFY(rig.tickUntilState(6));
    const qint64 firstDesktopClient = rig.page->noMachineProcess->processId();

    rig.page->sshProcess->kill();
    QVERIFY(rig.page->sshProcess->waitForFinished(10000));
    rig.tick();
    QCOMPARE(rig.page->tunnelState, 1);
    QCOMPARE(rig.viewLines(), QStringList({"Port forwarding restarted!"}));

    QVERIFY(rig.tickUntilState(6));
    QCOMPARE(rig.viewLines(),
             QStringList({"Port forwarding restarted!", "(ssh) port forwarded to 42002",
                          "(nomachine) port forwarded to 41002"}));
    QTRY_COMPARE(stubs.calls().size(), 4);
    const QList<StubPrograms::Call> calls = stubs.callsOf({QStringLiteral("ssh")});
    QCOMPARE(calls[2].arguments, rig.clientArguments(42002, 22));
    QCOMPARE(calls[3].arguments, rig.clientArguments(41002, 4000));
    // The remote-desktop client that still ran was ended before its new start.
    QVERIFY(rig.page->noMachineProcess->processId() != firstDesktopClient);
}

void TstKTabSupportTunnels::clientOutput_data()
{
    QTest::addColumn<QByteArray>("output");
    QTest::addColumn<bool>("shown");
    // 0 keeps running, 1 asked to end, 2 closed at once.
    QTest::addColumn<int>("ending");

    QTest::newRow("port refused")
        << QByteArray("Warning: remote port forwarding failed for listen port 42001\n") << false
        << 1;
    QTest::newRow("host key changed")
        << QByteArray("@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@\n"
                      "@    WARNING: REMOTE HOST IDENTIFICATION HAS CHANGED!     @\n"
                      "IT IS POSSIBLE THAT SOMEONE IS DOING SOMETHING NASTY!\n")
        << true << 2;
    QTest::newRow("other output") << QByteArray("Authenticated to h.test ([10.9.0.4]:22).\n")
                                  << true << 0;
    QTest::newRow("bytes of every value")
        << QByteArray("Connection\x01\x7f\xfe\xff closed\n") << true << 0;
}

void TstKTabSupportTunnels::clientOutput()
{
    QFETCH(QByteArray, output);
    QFETCH(bool, shown);
    QFETCH(int, ending);
    StubPrograms stubs;
    QVERIFY(addTunnelClient(stubs, output, "42001:localhost:22"));
    TunnelPageRig rig;
    rig.takeTheTicks();
    rig.tick();
    QProcess *client = rig.page->sshProcess;
    QCOMPARE(client->state(), QProcess::Running);
    QTRY_VERIFY(client->bytesAvailable() >= output.size());
    rig.tick();

    const QString text = rig.page->tunnelView->toPlainText();
    const QString firstLine = QString::fromLocal8Bit(output).section(QLatin1Char('\n'), 0, 0);
    QCOMPARE(text.contains(firstLine), shown);
    QVERIFY(!text.contains(QLatin1String("Warning: remote port forwarding failed")));
    if (ending == 2) {
        QCOMPARE(client->state(), QProcess::NotRunning);
        QCOMPARE(rig.page->tunnelState, 1);
        QVERIFY(!text.contains(QLatin1String("port forwarded")));
    } else if (ending == 1) {
        QVERIFY(client->waitForFinished(10000));
    } else {
        QCOMPARE(client->state(), QProcess::Running);
        QCOMPARE(rig.page->tunnelState, 3);
        QVERIFY(text.endsWith(QLatin1String("(ssh) port forwarded to 42001")));
        return;
    }
    // An ended client is started again on the next port.
    for (int i = 0; i < 12 && rig.page->sshPort != 42002; ++i)
        rig.tick();
    QCOMPARE(rig.page->sshPort, 42002);
    QTRY_COMPARE(tunnelClientCalls(stubs).last(), rig.clientArguments(42002, 22).join(' '));
}

void TstKTabSupportTunnels::missingClientRetriesOnTheNextPort()
{
    TunnelEmptyPath path;
    TunnelPageRig rig;
    rig.takeTheTicks();
    for (int port : {42001, 42002, 42003}) {
        rig.tick();
        QCOMPARE(rig.page->tunnelState, 2);
        QCOMPARE(rig.page->sshPort, port);
        rig.tick();
        QCOMPARE(rig.page->tunnelState, 1);
    }
    QCOMPARE(rig.page->noMachinePort, 41000);
    QVERIFY(rig.page->tunnelView->toPlainText().isEmpty());
}

void TstKTabSupportTunnels::unsafeDestinationStartsNoClient_data()
{
    QTest::addColumn<QString>("login");
    QTest::addColumn<QString>("host");
    QTest::addColumn<QString>("knownHosts");
    const QString known = QStringLiteral("/etc/zelcnc/known_hosts");
    QTest::newRow("host read as an option") << "support" << "-oProxyCommand=touch /tmp/x" << known;
    QTest::newRow("host with a blank") << "support" << "h.test x" << known;
    QTest::newRow("host with a semicolon") << "support" << "h.test;id" << known;
    QTest::newRow("empty host") << "support" << "" << known;
    QTest::newRow("login with an at") << "sup@port" << "h.test" << known;
    QTest::newRow("login read as an option") << "-lroot" << "h.test" << known;
    QTest::newRow("known hosts split at a blank") << "support" << "h.test"
                                                  << "/etc/zelcnc/known hosts";
    QTest::newRow("known hosts expanded") << "support" << "h.test" << "/etc/%h/known_hosts";
    QTest::newRow("no known hosts") << "support" << "h.test" << "";
}

void TstKTabSupportTunnels::unsafeDestinationStartsNoClient()
{
    QFETCH(QString, login);
    QFETCH(QString, host);
    QFETCH(QString, knownHosts);
    StubPrograms stubs;
    QVERIFY(stubs.add(QStringLiteral("ssh"), QByteArray(), 0, 60));
    TunnelPageRig rig;
    rig.takeTheTicks();
    ZelEndpoints::instance().supportLogin = login;
    ZelEndpoints::instance().knownHostsFile = knownHosts;
    rig.page->supportHostField->setText(host);
    rig.tick();
    QCOMPARE(rig.page->sshProcess->state(), QProcess::NotRunning);
    rig.tick();
    QCOMPARE(rig.page->tunnelState, 1);
    QVERIFY(stubs.calls().isEmpty());
    QVERIFY(rig.page->tunnelView->toPlainText().isEmpty());
}

void TstKTabSupportTunnels::closedAccessTicksDoNothing()
{
    StubPrograms stubs;
    QVERIFY(stubs.add(QStringLiteral("ssh"), QByteArray(), 0, 60));
    TunnelPageRig rig;
    rig.takeTheTicks();
    rig.page->accessSwitch->setChecked(false);
    for (int i = 0; i < 3; ++i)
        rig.tick();
    QCOMPARE(rig.page->tunnelState, 1);
    QCOMPARE(rig.page->sshPort, 42000);
    QVERIFY(stubs.calls().isEmpty());
}

void TstKTabSupportTunnels::turningAccessOffEndsBothTunnels()
{
    StubPrograms stubs;
    QVERIFY(stubs.add(QStringLiteral("ssh"), QByteArray(), 0, 60));
    TunnelPageRig rig;
    rig.takeTheTicks();
    QVERIFY(rig.tickUntilState(6));

    // The operator closes access: the support server must lose its way to the PC now.
    rig.page->accessSwitch->setChecked(false);
    QCOMPARE(rig.page->sshProcess->state(), QProcess::NotRunning);
    QCOMPARE(rig.page->noMachineProcess->state(), QProcess::NotRunning);
    QCOMPARE(rig.page->tunnelState, 1);
    rig.tick();
    QCOMPARE(rig.page->tunnelState, 1);
    QTRY_COMPARE(stubs.calls().size(), 2);

    // Opened again, both tunnels start afresh on the next ports.
    rig.page->accessSwitch->setChecked(true);
    QVERIFY(rig.tickUntilState(6));
    QCOMPARE(rig.page->sshPort, 42002);
    QCOMPARE(rig.page->noMachinePort, 41002);
}

ZEL_TEST(TstKTabSupportTunnels)
#include "tst_ktabsupport_tunnels.moc"
