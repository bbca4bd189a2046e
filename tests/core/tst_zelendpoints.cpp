#include <core/zelendpoints.h>
#include <support/logcapture.h>
#include <support/testfiles.h>
#include <support/zeltestregistry.h>

#include <QTemporaryDir>
#include <QtTest>

// The endpoint settings: their inert defaults, the installation's settings file over them, and
// the https addresses of downloads.
class TstZelEndpoints : public QObject
{
    Q_OBJECT

private slots:
    void defaultsAreInert();
    void settingsFileOverDefaults();
    void unreadableSettingsFileChangesNothing();
    void downloadUrl_data();
    void downloadUrl();
};

void TstZelEndpoints::defaultsAreInert()
{
    const ZelEndpoints defaults;
    for (const QString &host : {defaults.updateHost, defaults.downloadHost, defaults.releaseHost,
                                defaults.supportFtpHost, defaults.supportHost})
        QVERIFY2(host.endsWith(".invalid"), qPrintable(host));
    QCOMPARE(defaults.supportFtpPort, 21);
    QCOMPARE(defaults.servicePassword, QStringLiteral("plinthax"));
    QCOMPARE(defaults.remoteStepTimeoutMs, 60000);
    QVERIFY(defaults.knownHostsFile.endsWith("/known_hosts"));
    QVERIFY(defaults.caFile.isEmpty());
    QCOMPARE(defaults.oemCutchartsFolder, QStringLiteral("/home/vst/vestrumCNC/Cutcharts"));
}

void TstZelEndpoints::settingsFileOverDefaults()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("endpoints.ini");
    QVERIFY(writeTestFile(path, "[General]\n"
                                "updateHost=https://127.0.0.1:8443\n"
                                "servicePassword=Panel42\n"
                                "knownHostsFile=/etc/zelcnc/known_hosts\n"
                                "remoteStepTimeoutMs=2000\n"
                                "oemCutchartsFolder=/srv/cutcharts\n"
                                "supportFtpPort=twenty-one\n"));
    ZelEndpoints endpoints;
    const ZelEndpoints defaults;
    LogCapture log;
    QVERIFY(endpoints.readSettingsFile(path));
    QCOMPARE(endpoints.updateHost, QStringLiteral("https://127.0.0.1:8443"));
    QCOMPARE(endpoints.servicePassword, QStringLiteral("Panel42"));
    QCOMPARE(endpoints.knownHostsFile, QStringLiteral("/etc/zelcnc/known_hosts"));
    QCOMPARE(endpoints.remoteStepTimeoutMs, 2000);
    QCOMPARE(endpoints.oemCutchartsFolder, QStringLiteral("/srv/cutcharts"));
    // A port that is not a number is refused and the default kept.
    QCOMPARE(endpoints.supportFtpPort, 21);
    QVERIFY(log.contains("supportFtpPort refused: twenty-one"));
    // Fields the file does not name keep their defaults.
    QCOMPARE(endpoints.supportHost, defaults.supportHost);
    QCOMPARE(endpoints.ecatMasterAddress, defaults.ecatMasterAddress);
}

void TstZelEndpoints::unreadableSettingsFileChangesNothing()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    ZelEndpoints endpoints;
    const ZelEndpoints defaults;
    // No file: the defaults stand.
    QVERIFY(endpoints.readSettingsFile(dir.filePath("endpoints.ini")));
    QCOMPARE(endpoints.updateHost, defaults.updateHost);
    // A folder in place of the file.
    QVERIFY(QDir(dir.path()).mkdir("endpoints.ini"));
    LogCapture log;
    QVERIFY(!endpoints.readSettingsFile(dir.filePath("endpoints.ini")));
    QVERIFY(log.contains("cannot read"));
    QCOMPARE(endpoints.updateHost, defaults.updateHost);
    QCOMPARE(endpoints.servicePassword, defaults.servicePassword);
    // A file that is no settings file: none of its lines is taken.
    const QString broken = dir.filePath("broken.ini");
    QVERIFY(writeTestFile(broken, "servicePassword=Panel42\n[General\n=\n"));
    QVERIFY(!endpoints.readSettingsFile(broken));
    QCOMPARE(endpoints.servicePassword, defaults.servicePassword);
}

void TstZelEndpoints::downloadUrl_data()
{
    QTest::addColumn<QString>("host");
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("refusal");
    const QString none;
    QTest::newRow("bare host") << "update.zelcnc.invalid"
                               << "https://update.zelcnc.invalid/downloads/firmware/zelCAT"
                               << none;
    QTest::newRow("host and port") << "127.0.0.1:8443"
                                   << "https://127.0.0.1:8443/downloads/firmware/zelCAT" << none;
    QTest::newRow("https address") << "https://files.example.invalid/"
                                   << "https://files.example.invalid/downloads/firmware/zelCAT"
                                   << none;
    QTest::newRow("http address")
        << "http://update.example.invalid" << none
        << "Download refused: http://update.example.invalid/downloads/firmware/zelCAT is not an "
           "https address.";
    QTest::newRow("http with a password")
        << "http://upload:Secret4711@update.example.invalid" << none
        << "Download refused: http://upload@update.example.invalid/downloads/firmware/zelCAT is "
           "not an https address.";
    QTest::newRow("ftp address")
        << "ftp://ftp.example.invalid" << none
        << "Download refused: ftp://ftp.example.invalid/downloads/firmware/zelCAT is not an https "
           "address.";
}

void TstZelEndpoints::downloadUrl()
{
    QFETCH(QString, host);
    QFETCH(QString, url);
    QFETCH(QString, refusal);
    QString text = "untouched";
    const QUrl made = ZelEndpoints::downloadUrl(host, "/downloads/firmware/zelCAT", &text);
    QCOMPARE(made.toString(), url);
    QCOMPARE(text, refusal);
}

ZEL_TEST(TstZelEndpoints)
#include "tst_zelendpoints.moc"
