#include <support/debugcollector.h>
#include <support/httpfixture.h>
#include <support/testfiles.h>
#include <support/zeltestregistry.h>
#include <unreferenced/khttpdownload.h>

#include <QDir>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

// The one-URL download against a local server, in a temporary working directory: the body in
// "downloadedfile" and done(), a file step that fails, and a failed request.
class TstKHttpDownload : public QObject
{
    Q_OBJECT

private slots:
    void bodyLandsInTheFile();
    void unwritableFileWritesNothing();
    void notFoundStillWritesWhatArrived();
};

namespace {

// 300 bytes that are not all alike, so a lost or repeated piece shows.
QByteArray httpDownloadBody()
{
    QByteArray body(300, '\0');
    for (int i = 0; i < body.size(); ++i)
        body[i] = char((i * 13 + 5) % 256);
    return body;
}

} // namespace

void TstKHttpDownload::bodyLandsInTheFile()
{
    QTemporaryDir work;
    QVERIFY(work.isValid());
    ScopedHomeAndWorkingDir inWork(work.path(), work.path());
    // What a file from before held is replaced, not added to.
    QVERIFY(writeTestFile(work.filePath(QStringLiteral("downloadedfile")), QByteArray(1000, 'x')));
    HttpFixture server;
    QVERIFY2(server.isReady(), qPrintable(server.errorText()));
    const QByteArray body = httpDownloadBody();
    // In three writes: a body that arrives in pieces is still written whole.
    HttpFixture::Serve serve{body};
    serve.pieces = 3;
    server.serve("/files/part.nc", serve);
    DebugCollector log;
    KHttpDownload download;
    QVERIFY(!download.parent());
    download.setTarget(server.base() + QStringLiteral("/files/part.nc"));
    QSignalSpy done(&download, &KHttpDownload::done);
    download.download();
    QVERIFY(done.wait(10000));
    QCOMPARE(done.count(), 1);
    QCOMPARE(readTestFile(work.filePath(QStringLiteral("downloadedfile"))), body);
    QCOMPARE(server.requests.size(), 1);
    QCOMPARE(server.requests.first().method, QByteArray("GET"));
    QCOMPARE(server.requests.first().path, QByteArray("/files/part.nc"));
    // The last progress line counts the whole body.
    QVERIFY(log.lines().contains(QStringLiteral("300 300")));
}

void TstKHttpDownload::unwritableFileWritesNothing()
{
    QTemporaryDir work;
    QVERIFY(work.isValid());
    ScopedHomeAndWorkingDir inWork(work.path(), work.path());
    // A folder where the file would go: the file cannot be written.
    QVERIFY(QDir(work.path()).mkdir(QStringLiteral("downloadedfile")));
    HttpFixture server;
    QVERIFY2(server.isReady(), qPrintable(server.errorText()));
    server.serve("/files/part.nc", httpDownloadBody());
    KHttpDownload download;
    download.setTarget(server.base() + QStringLiteral("/files/part.nc"));
    QSignalSpy done(&download, &KHttpDownload::done);
    // Connected after the download's own handler, so it tells that the reply was handled.
    QSignalSpy handled(&download.network(), &QNetworkAccessManager::finished);
    download.download();
    QVERIFY(handled.wait(10000));
    QCOMPARE(done.count(), 0);
    // The folder as it was, and nothing left beside it (no half-written copy).
    QCOMPARE(listTree(work.path()), QStringList{QStringLiteral("downloadedfile/")});
}

void TstKHttpDownload::notFoundStillWritesWhatArrived()
{
    QTemporaryDir work;
    QVERIFY(work.isValid());
    ScopedHomeAndWorkingDir inWork(work.path(), work.path());
    HttpFixture server;
    QVERIFY2(server.isReady(), qPrintable(server.errorText()));
    KHttpDownload download;
    // The target text is read leniently: the space is taken as part of the path.
    download.setTarget(server.base() + QStringLiteral("/no such part.nc"));
    QSignalSpy done(&download, &KHttpDownload::done);
    download.download();
    QVERIFY(done.wait(10000));
    QCOMPARE(done.count(), 1);
    QCOMPARE(server.requests.size(), 1);
    QCOMPARE(server.requests.first().path, QByteArray("/no%20such%20part.nc"));
    // The fixture's answer to a path it does not serve is a 404 with this body.
    QCOMPARE(readTestFile(work.filePath(QStringLiteral("downloadedfile"))),
             QByteArray("no such file"));
}

ZEL_TEST(TstKHttpDownload)
#include "tst_khttpdownload.moc"
