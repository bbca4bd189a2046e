#include <unreferenced/khttpdownload.h>

#include <QDebug>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSaveFile>
#include <QUrl>

// Where every body goes, relative to the working directory.
static const QString HttpDownloadTargetFile = QStringLiteral("downloadedfile");

KHttpDownload::KHttpDownload()
{
    connect(&m_network, &QNetworkAccessManager::finished, this,
            &KHttpDownload::downloadFinished);
}

KHttpDownload::~KHttpDownload() = default;

void KHttpDownload::setTarget(const QString &target)
{
    m_target = target;
}

void KHttpDownload::download()
{
    const QUrl url = QUrl::fromEncoded(m_target.toLocal8Bit(), QUrl::TolerantMode);
    QNetworkReply *reply = m_network.get(QNetworkRequest(url));
    connect(reply, &QNetworkReply::downloadProgress, this, &KHttpDownload::downloadProgress);
}

void KHttpDownload::downloadFinished(QNetworkReply *data)
{
    data->deleteLater();
    // Through a file saved aside and moved in place, so a write that stops half way (a full
    // disk) leaves the file as it was and is not reported as done.
    QSaveFile file(HttpDownloadTargetFile);
    if (!file.open(QIODevice::WriteOnly)) {
        qDebug() << "KHttpDownload: cannot write" << HttpDownloadTargetFile << file.errorString();
        return;
    }
    const QByteArray body = data->readAll();
    file.write(body);
    qDebug() << body;
    if (!file.commit()) {
        qDebug() << "KHttpDownload: cannot write" << HttpDownloadTargetFile << file.errorString();
        return;
    }
    emit done();
}

void KHttpDownload::downloadProgress(qlonglong recieved, qlonglong total)
{
    qDebug() << recieved << total;
}
