// The EtherCAT master program's installation: its download over https, the local copy and the
// three remote steps as the service account, run against stand-in programs.
#include "profilerig.h"

#include <core/zelendpoints.h>
#include <support/httpfixture.h>
#include <support/stubprograms.h>
#include <support/zeltestregistry.h>

#include <QRegularExpression>
#include <QtTest>

namespace
{
const QByteArray CatServedBytes("\x7f" "ELF\x02", 5);
const QString CatTestPassword = QStringLiteral("Panel4711");

// A core object on the fixture profile in a temporary home, the update host a TLS server of
// the test's own, and ssh, lftp and sshpass stand-ins first on PATH.
struct CatInstallRig {
    ProfileRig profile;
    HttpFixture server{HttpFixture::Tls};
    StubPrograms stubs;
    ZelEndpoints saved = ZelEndpoints::instance();
    std::unique_ptr<ZelCNC> cnc;

    CatInstallRig()
    {
        server.serve("/downloads/firmware/zelCAT", CatServedBytes);
        stubs.addPassThrough(QStringLiteral("sshpass"));
        stubs.add(QStringLiteral("ssh"));
        stubs.add(QStringLiteral("lftp"));
        ZelEndpoints &endpoints = ZelEndpoints::instance();
        endpoints.updateHost = server.base();
        endpoints.servicePassword = CatTestPassword;
        endpoints.ecatMasterAddress = QStringLiteral("10.20.30.40");
        endpoints.knownHostsFile = profile.tmp.filePath(QStringLiteral("home/known_hosts"));
        cnc = std::make_unique<ZelCNC>();
        cnc->loadXMLs();
        cnc->controllerAddress = QStringLiteral("127.0.0.1");
    }
    ~CatInstallRig()
    {
        cnc.reset();
        ZelEndpoints::instance() = saved;
    }
    bool ready() const { return server.isReady() && stubs.isReady(); }

    // Requests an installation and waits until it has ended.
    bool install()
    {
        cnc->updateCATFirmware();
        return QTest::qWaitFor([this] { return !cnc->catDownload(); }, 20000);
    }
    QStringList localCopies() const
    {
        return QDir(profile.workingDir())
            .entryList({QStringLiteral("zelCAT*")}, QDir::Files, QDir::Name);
    }
    QStringList remoteStepNames() const
    {
        QStringList names;
        for (const StubPrograms::Call &call : stubs.callsOf({"ssh", "lftp"}))
            names << call.name;
        return names;
    }
};
} // namespace

class TstZelCNCEcatInstall : public QObject
{
    Q_OBJECT

private slots:
    void installsOverSsh();
    void oneDownloadAtATime();
    void nothingInstalled_data();
    void nothingInstalled();
    void remoteStepKilledAtItsTimeLimit();
};

void TstZelCNCEcatInstall::installsOverSsh()
{
    CatInstallRig rig;
    QVERIFY2(rig.ready(), qPrintable(rig.server.errorText()));
    LogCapture log;
    QVERIFY(rig.install());

    // The local copy: "zelCAT_" and a 15-character date and time, holding the served bytes.
    const QStringList copies = rig.localCopies();
    QCOMPARE(copies.size(), 1);
    QVERIFY2(QRegularExpression("^zelCAT_[0-9]{8}_[0-9]{6}$").match(copies.at(0)).hasMatch(),
             qPrintable(copies.at(0)));
    QCOMPARE(readTestFile(rig.profile.workingDir() + '/' + copies.at(0)), CatServedBytes);
    QCOMPARE(rig.server.requests.size(), 1);
    QCOMPARE(rig.server.requests.at(0).path, QByteArray("/downloads/firmware/zelCAT"));

    const QList<StubPrograms::Call> steps = rig.stubs.callsOf({"ssh", "lftp"});
    QCOMPARE(rig.remoteStepNames(), (QStringList{"ssh", "lftp", "ssh"}));
    const QString knownHosts = "UserKnownHostsFile=" + ZelEndpoints::instance().knownHostsFile;
    for (int i : {0, 2}) {
        const QStringList &argv = steps.at(i).arguments;
        QVERIFY2(argv.contains("zelcnc@127.0.0.1"), qPrintable(argv.join(' ')));
        QVERIFY(argv.contains("StrictHostKeyChecking=yes"));
        QVERIFY(argv.contains(knownHosts));
        QVERIFY(argv.contains("ConnectTimeout=10"));
        QCOMPARE(steps.at(i).sshpass, CatTestPassword.toUtf8());
        // sudo reads the password from the session's input.
        QCOMPARE(steps.at(i).input, CatTestPassword.toUtf8() + '\n');
    }
    QVERIFY(steps.at(0).arguments.last().contains("pkill -x zelCAT"));
    QVERIFY(steps.at(0).arguments.last().contains("sudo -S"));

    const QStringList &lftp = steps.at(1).arguments;
    QCOMPARE(lftp.mid(0, 3), (QStringList{"--env-password", "-u", "zelcnc"}));
    QCOMPARE(lftp.last(), QStringLiteral("sftp://127.0.0.1"));
    const QString script = lftp.at(lftp.indexOf("-e") + 1);
    QVERIFY2(script.contains("cd /home/zelcnc/; put " + copies.at(0) + " -o zelCAT; quit"),
             qPrintable(script));
    QVERIFY(script.contains("StrictHostKeyChecking=yes"));
    QVERIFY(script.contains(knownHosts));
    QCOMPARE(steps.at(1).lftpPassword, CatTestPassword.toUtf8());

    const QString start = steps.at(2).arguments.last();
    QVERIFY2(start.startsWith("chmod 0755 /home/zelcnc/zelCAT && "), qPrintable(start));
    QVERIFY(start.contains("nohup /home/zelcnc/zelCAT -L 10.20.30.40 </dev/null >/dev/null 2>&1"));
    QVERIFY(!start.contains("0777"));

    // The password is in no command line and no log line.
    for (const StubPrograms::Call &call : rig.stubs.calls())
        QVERIFY2(!call.arguments.join('\n').contains(CatTestPassword), qPrintable(call.name));
    QVERIFY(!log.lines().join('\n').contains(CatTestPassword));
    QVERIFY(log.contains("ZelCNC::updateCATFirmware();"));
    QVERIFY(log.contains("ZelCNC::catFirmwareReady(); 5"));
    QCOMPARE(log.count("Exit code: 0"), 3);
}

void TstZelCNCEcatInstall::oneDownloadAtATime()
{
    CatInstallRig rig;
    QVERIFY2(rig.ready(), qPrintable(rig.server.errorText()));
    HttpFixture::Serve slow{CatServedBytes};
    slow.pieces = 5;
    rig.server.serve("/downloads/firmware/zelCAT", slow);
    rig.cnc->updateCATFirmware();
    QVERIFY(rig.cnc->catDownload());
    rig.cnc->updateCATFirmware();
    QVERIFY(QTest::qWaitFor([&rig] { return !rig.cnc->catDownload(); }, 20000));
    QCOMPARE(rig.server.requests.size(), 1);
    QCOMPARE(rig.remoteStepNames(), (QStringList{"ssh", "lftp", "ssh"}));

    // After the installation a request starts a new one: Shift+Y's update on EtherCAT.
    rig.cnc->ecat_enabled = 1;
    rig.cnc->updateKFirmware();
    QVERIFY(rig.cnc->catDownload());
    QVERIFY(QTest::qWaitFor([&rig] { return !rig.cnc->catDownload(); }, 20000));
    QCOMPARE(rig.server.requests.size(), 2);
    QCOMPARE(rig.remoteStepNames().size(), 6);
    // Nothing went to a boot loader: its socket was never made.
    QVERIFY(!rig.cnc->loaderSocket());
}

void TstZelCNCEcatInstall::nothingInstalled_data()
{
    QTest::addColumn<QString>("updateHost");
    QTest::addColumn<QString>("controller");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QByteArray>("served");
    QTest::addColumn<bool>("removeWorkingDir");
    QTest::addColumn<int>("requests");
    QTest::addColumn<QString>("logLine");
    const QString ip = "127.0.0.1";
    const QString tls; // the test's TLS server
    QTest::newRow("http update host")
        << "http://127.0.0.1:1" << ip << CatTestPassword << CatServedBytes << false << 0
        << "Download refused: http://127.0.0.1:1/downloads/firmware/zelCAT is not an https "
           "address.";
    QTest::newRow("404") << "/nothing-here" << ip << CatTestPassword << CatServedBytes << false
                         << 1 << "not installed: the download failed";
    QTest::newRow("empty body") << tls << ip << CatTestPassword << QByteArray() << false << 1
                                << "not installed: the download is empty";
    QTest::newRow("working folder removed") << tls << ip << CatTestPassword << CatServedBytes
                                            << true << 1 << "not installed: cannot write";
    QTest::newRow("address with a semicolon")
        << tls << "127.0.0.1;x" << CatTestPassword << CatServedBytes << false << 1
        << "is not a dotted IPv4 address";
    QTest::newRow("three numbers") << tls << "1.2.3" << CatTestPassword << CatServedBytes
                                   << false << 1 << "is not a dotted IPv4 address";
    QTest::newRow("leading blank") << tls << " 10.0.0.1" << CatTestPassword << CatServedBytes
                                   << false << 1 << "is not a dotted IPv4 address";
    QTest::newRow("number above 255") << tls << "10.0.0.256" << CatTestPassword
                                      << CatServedBytes << false << 1
                                      << "is not a dotted IPv4 address";
    QTest::newRow("password with a blank") << tls << ip << "a b" << CatServedBytes << false << 1
                                           << "the service password must be letters and digits";
}

void TstZelCNCEcatInstall::nothingInstalled()
{
    QFETCH(QString, updateHost);
    QFETCH(QString, controller);
    QFETCH(QString, password);
    QFETCH(QByteArray, served);
    QFETCH(bool, removeWorkingDir);
    QFETCH(int, requests);
    QFETCH(QString, logLine);
    CatInstallRig rig;
    QVERIFY2(rig.ready(), qPrintable(rig.server.errorText()));
    rig.server.serve("/downloads/firmware/zelCAT", served);
    ZelEndpoints &endpoints = ZelEndpoints::instance();
    if (updateHost.startsWith('/'))
        endpoints.updateHost = rig.server.base() + updateHost;
    else if (!updateHost.isEmpty())
        endpoints.updateHost = updateHost;
    endpoints.servicePassword = password;
    rig.cnc->controllerAddress = controller;
    if (removeWorkingDir)
        QVERIFY(QDir(rig.profile.workingDir()).removeRecursively());

    MessageCollector messages;
    LogCapture log;
    QVERIFY(rig.install());
    QCOMPARE(rig.server.requests.size(), requests);
    QVERIFY(rig.stubs.calls().isEmpty());
    QVERIFY(rig.localCopies().isEmpty());
    QCOMPARE(log.count(logLine), 1);
    // Only the refused address reaches the operator.
    if (requests == 0)
        QCOMPARE(messages.texts(), QStringList{logLine});
    else
        QVERIFY(messages.texts().isEmpty());

    // Idle again: a later request is a new installation.
    endpoints = rig.saved;
    endpoints.updateHost = rig.server.base();
    endpoints.servicePassword = CatTestPassword;
    endpoints.knownHostsFile = rig.profile.tmp.filePath(QStringLiteral("home/known_hosts"));
    rig.cnc->updateCATFirmware();
    QVERIFY(rig.cnc->catDownload());
}

void TstZelCNCEcatInstall::remoteStepKilledAtItsTimeLimit()
{
    CatInstallRig rig;
    QVERIFY2(rig.ready(), qPrintable(rig.server.errorText()));
    ZelEndpoints::instance().remoteStepTimeoutMs = 2000;
    // An EtherCAT computer that never answers ssh.
    QVERIFY(rig.stubs.add(QStringLiteral("ssh"), QByteArray(), 0, 60));
    LogCapture log;
    QVERIFY(rig.install());
    QCOMPARE(rig.remoteStepNames(), (QStringList{"ssh", "lftp", "ssh"}));
    QCOMPARE(log.count("sshpass killed after 2000 ms"), 2);
    QCOMPARE(log.count("Exit code: -1"), 2);
    QCOMPARE(log.count("Exit code: 0"), 1);
}

ZEL_TEST(TstZelCNCEcatInstall)
#include "tst_zelcnc_ecatinstall.moc"
