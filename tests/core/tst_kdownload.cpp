/*
 * Runs downloads and uploads against a local HTTP or TLS server and checks the bytes, the finish
 * signal, the error state, the log and the progress reports. The tests set up the server's answer
 * first, attach signal spies before calling append(), and then wait in the event loop, as the
 * transfers run asynchronously. Received bytes are read from the download object, sent ones from
 * the server's record of requests. The TLS test also changes the process-wide SSL configuration
 * and puts it back at its end.
 */
#include <core/kdownload.h>
#include <core/kupload.h>
#include <core/zelendpoints.h>
#include <support/fakecorebase.h>
#include <support/httpfixture.h>
#include <support/logcapture.h>
#include <support/zeltestregistry.h>

#include <QSignalSpy>
#include <algorithm>
#include <QSslConfiguration>
#include <QtTest>

// Downloads into memory and uploads of a copy, against a local server.
class TstKDownload : public QObject
{
    Q_OBJECT

private slots:
    void progressAndBytes_data();
    void progressAndBytes();
    void failureKeepsWhatArrived_data();
    void failureKeepsWhatArrived();
    void passwordNotLogged();
    void serverMustBeAuthenticated();
    void uploadSendsACopy();
    void uploadFailureEndsTheTransfer();
};

namespace
{
// 3000 bytes that are not all alike, so an order or a lost piece shows.
QByteArray downloadBody()
{
    QByteArray body(3000, '\0');
    // i * 7 alone would repeat every 251 bytes; i / 256 shifts the pattern by one in each further
    // block of 256. Byte 0 is 0, and byte 256 is (1792 + 1) % 251 = 36.
    for (int i = 0; i < body.size(); ++i)
        body[i] = char((i * 7 + i / 256) % 251);
    return body;
}

// The values of G-variable 9885 the object wrote, in order.
QVector<double> progressWrites(const FakeCoreBase &core)
{
    QVector<double> values;
    // Each recorded call is a pair of variable number and value, kept in call order.
    for (const auto &call : core.setGVariableCalls) {
        if (call.first == 9885)
            values << call.second;
    }
    return values;
}
} // namespace

void TstKDownload::progressAndBytes_data()
{
    QTest::addColumn<bool>("contentLength");
    QTest::addColumn<double>("topK");
    QTest::addColumn<double>("topVariable");
    QTest::newRow("total known") << true << 1.0 << 100.0;
    // The variable carries the reported figure times 100: 1.0 becomes 100, and 3000 bytes become
    // 300000.
    QTest::newRow("no total: the byte count") << false << 3000.0 << 300000.0;
}

void TstKDownload::progressAndBytes()
{
    QFETCH(bool, contentLength);
    QFETCH(double, topK);
    QFETCH(double, topVariable);
    FakeCoreBase core;
    // The download writes its progress to the installed core object, so the fake has to be in
    // place before append().
    ScopedCoreObject installed(&core);
    HttpFixture server;
    QVERIFY2(server.isReady(), qPrintable(server.errorText()));
    HttpFixture::Serve answer{downloadBody()};
    answer.pieces = 3;
    // Qt reports a reply's progress at most every 100 ms: a report for each piece.
    answer.pieceGapMs = 250;
    answer.contentLength = contentLength;
    server.serve("/files/zelCAT", answer);

    KDownload download;
    QSignalSpy finished(&download, &KDownload::finished);
    QSignalSpy progress(&download, qOverload<double>(&KDownload::downloadProgress));
    download.append(QUrl(server.base() + "/files/zelCAT"));
    QVERIFY(finished.wait(10000));
    // Lets pending events run, so that a second finished signal would still be counted.
    QCoreApplication::processEvents();
    QCOMPARE(finished.count(), 1);
    QCOMPARE(download.data, downloadBody());
    QVERIFY(!download.failed());
    QCOMPARE(download.httpStatus(), 200);
    // Without a total the reports count the bytes up to the whole 3000 (Qt's own report at
    // the end, the count over itself, then gives 1); with one they rise to 1.
    QVERIFY(!progress.isEmpty());
    double highestK = 0.0;
    for (const QList<QVariant> &report : progress)
        highestK = qMax(highestK, report.at(0).toDouble());
    QCOMPARE(highestK, topK);
    QCOMPARE(progress.last().at(0).toDouble(), 1.0);
    const QVector<double> writes = progressWrites(core);
    QCOMPARE(writes.size(), progress.size());
    QCOMPARE(*std::max_element(writes.begin(), writes.end()), topVariable);
    QCOMPARE(writes.last(), 100.0);
    QCOMPARE(server.requests.size(), 1);
    QCOMPARE(server.requests.at(0).method, QByteArray("GET"));
}

void TstKDownload::failureKeepsWhatArrived_data()
{
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<QByteArray>("kept");
    QTest::addColumn<int>("error");
    // Nothing is registered under this path, so the server answers with its own 404 text, and that
    // body is kept in data.
    QTest::newRow("404") << QByteArray("/missing") << QByteArray("no such file")
                         << int(QNetworkReply::ContentNotFoundError);
    // The connection closes after 1000 bytes; the part that came in stays readable beside the
    // error.
    QTest::newRow("cut at 1000 of 3000") << QByteArray("/cut") << downloadBody().left(1000)
                                         << int(QNetworkReply::RemoteHostClosedError);
}

void TstKDownload::failureKeepsWhatArrived()
{
    QFETCH(QByteArray, path);
    QFETCH(QByteArray, kept);
    QFETCH(int, error);
    HttpFixture server;
    QVERIFY2(server.isReady(), qPrintable(server.errorText()));
    HttpFixture::Serve cut{downloadBody()};
    cut.cutAt = 1000;
    server.serve("/cut", cut);
    server.serve("/whole", downloadBody());

    LogCapture log;
    KDownload download;
    QSignalSpy finished(&download, &KDownload::finished);
    download.append(QUrl(server.base() + path));
    QVERIFY(finished.wait(10000));
    QCoreApplication::processEvents();
    QCOMPARE(finished.count(), 1);
    QCOMPARE(download.data, kept);
    QVERIFY(download.failed());
    QCOMPARE(int(download.error()), error);
    QVERIFY(!download.errorString().isEmpty());
    QVERIFY(log.contains("Failed: " + download.errorString()));

    // The error state is that of the last transfer: a good one clears it.
    download.append(QUrl(server.base() + "/whole"));
    // wait() needs a further signal, so the finish of the failed transfer does not satisfy it. As
    // the object is used again, data must be the 3000 new bytes alone, not appended to the old
    // ones.
    QVERIFY(finished.wait(10000));
    QVERIFY(!download.failed());
    QVERIFY(download.errorString().isEmpty());
    QCOMPARE(download.data, downloadBody());
}

void TstKDownload::passwordNotLogged()
{
    HttpFixture server;
    QVERIFY2(server.isReady(), qPrintable(server.errorText()));
    LogCapture log;
    KDownload download;
    QSignalSpy finished(&download, &KDownload::finished);
    // A missing path makes the transfer fail, since a failure is what puts an error text into the
    // log. Both the log and errorString() are then searched for the password.
    QUrl url(server.base() + "/missing");
    url.setUserName("upload");
    url.setPassword("Secret4711");
    download.append(url);
    QVERIFY(finished.wait(10000));
    QVERIFY(download.failed());
    QVERIFY(log.contains("Failed: "));
    QVERIFY(!log.lines().join('\n').contains("Secret4711"));
    QVERIFY(!download.errorString().contains("Secret4711"));
}

void TstKDownload::serverMustBeAuthenticated()
{
    HttpFixture server(HttpFixture::Tls);
    QVERIFY2(server.isReady(), qPrintable(server.errorText()));
    server.serve("/downloads/firmware/zelCAT", QByteArray("12345"));
    const QSslConfiguration trusting = QSslConfiguration::defaultConfiguration();

    // A certificate nobody trusts: the transfer fails and delivers nothing.
    QSslConfiguration plain = trusting;
    QList<QSslCertificate> system = QSslConfiguration::systemCaCertificates();
    plain.setCaCertificates(system);
    QSslConfiguration::setDefaultConfiguration(plain);
    {
        KDownload download;
        QSignalSpy finished(&download, &KDownload::finished);
        download.append(QUrl(server.base() + "/downloads/firmware/zelCAT"));
        QVERIFY(finished.wait(10000));
        QVERIFY(download.failed());
        QCOMPARE(int(download.error()), int(QNetworkReply::SslHandshakeFailedError));
        // The handshake fails before a request is sent, so there is no body to keep, unlike after
        // a 404.
        QVERIFY(download.data.isEmpty());
    }
    // The settings file's CA file makes it trusted.
    QVERIFY(ZelEndpoints::trustCaFile(server.caFile()));
    {
        KDownload download;
        QSignalSpy finished(&download, &KDownload::finished);
        download.append(QUrl(server.base() + "/downloads/firmware/zelCAT"));
        QVERIFY(finished.wait(10000));
        QVERIFY2(!download.failed(), qPrintable(download.errorString()));
        QCOMPARE(download.data, QByteArray("12345"));
    }
    // The default configuration is shared by the whole process; left changed, it would affect the
    // tests that run afterwards.
    QSslConfiguration::setDefaultConfiguration(trusting);
}

void TstKDownload::uploadSendsACopy()
{
    HttpFixture server;
    QVERIFY2(server.isReady(), qPrintable(server.errorText()));
    QByteArray archive = downloadBody().left(1200);
    // Shares the bytes with archive until fill() below detaches it, so this copy keeps the
    // original content.
    const QByteArray sent = archive;

    KUpload upload;
    QSignalSpy finished(&upload, &KUpload::finished);
    upload.append(QUrl(server.base() + "/profiles/mill.prf"), &archive);
    // Overwrites and grows the caller's array before the event loop runs again. An upload that
    // still read through the pointer would send 1204 changed bytes in place of the 1200 given.
    archive.fill('x');
    archive.append("more");
    QVERIFY(finished.wait(10000));
    QCoreApplication::processEvents();
    QCOMPARE(finished.count(), 1);
    QVERIFY2(!upload.failed(), qPrintable(upload.errorString()));
    QCOMPARE(server.requests.size(), 1);
    QCOMPARE(server.requests.at(0).method, QByteArray("PUT"));
    QCOMPARE(server.requests.at(0).path, QByteArray("/profiles/mill.prf"));
    QCOMPARE(server.requests.at(0).body, sent);
}

void TstKDownload::uploadFailureEndsTheTransfer()
{
    // A port nobody listens on any more.
    quint16 port = 0;
    {
        QTcpServer probe;
        // Port 0 lets the system pick a free port; closing the probe at the end of the block frees
        // it, and a connection to it is then refused.
        QVERIFY(probe.listen(QHostAddress::LocalHost, 0));
        port = probe.serverPort();
    }
    LogCapture log;
    QByteArray bytes("profile");
    KUpload upload;
    QSignalSpy finished(&upload, &KUpload::finished);
    upload.append(QUrl(QStringLiteral("http://127.0.0.1:%1/x.prf").arg(port)), &bytes);
    QVERIFY(finished.wait(10000));
    QCoreApplication::processEvents();
    // A refused connection still ends in one finished signal, so a caller waiting for it is not
    // left hanging.
    QCOMPARE(finished.count(), 1);
    QVERIFY(upload.failed());
    QCOMPARE(int(upload.error()), int(QNetworkReply::ConnectionRefusedError));
    QVERIFY(log.contains("Upload Failed: " + upload.errorString()));
}

ZEL_TEST(TstKDownload)
#include "tst_kdownload.moc"
