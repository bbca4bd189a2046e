/*
 * Fetches one address into `data` through the event loop. append() queues startDownload(), which
 * resets the results and connects the reply; its pieces are appended as they arrive, and
 * downloadFinished() takes the remainder, records error and status and emits finished().
 */
#include <core/kdownload.h>

#include <core/zelcncbase.h>

#include <QDebug>
#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QTimer>

// Qt's error texts name the address as given, password and all.
QString transferErrorText(const QNetworkReply *reply, const QUrl &url)
{
    QString text = reply->errorString();
    if (!url.password().isEmpty())
        text.replace(url.toString(), url.toString(QUrl::RemovePassword));
    return text;
}

KDownload::KDownload(QObject *parent) : QObject(parent), manager(new QNetworkAccessManager(this))
{
}

void KDownload::append(const QUrl &address)
{
    url = address;
    // Deferred, so a caller can still connect to finished() after append() returns.
    QTimer::singleShot(0, this, &KDownload::startDownload);
}

void KDownload::startDownload()
{
    data.clear();
    m_error = QNetworkReply::NoError;
    m_errorString.clear();
    m_httpStatus = 0;
    currentReply = manager->get(QNetworkRequest(url));
    connect(currentReply, &QNetworkReply::downloadProgress, this,
            qOverload<qlonglong, qlonglong>(&KDownload::downloadProgress));
    connect(currentReply, &QNetworkReply::finished, this, &KDownload::downloadFinished);
    connect(currentReply, &QNetworkReply::readyRead, this, &KDownload::downloadReadyRead);
}

void KDownload::downloadReadyRead()
{
    if (currentReply)
        data.append(currentReply->readAll());
}

void KDownload::downloadProgress(qlonglong a, qlonglong b)
{
    // With 50 of 200 bytes k is 0.25 and the variable gets 25; with an unknown total k is the byte
    // count, and the variable gets 100 times that.
    const double k = b > 0 ? double(a) / double(b) : double(a);
    emit downloadProgress(k);
    if (zelcnc)
        zelcnc->setGVariable(9885, k * 100.0);
}

void KDownload::downloadFinished()
{
    QNetworkReply *reply = currentReply;
    if (!reply)
        return;
    currentReply = nullptr;
    // Bytes still buffered when the reply ends belong to this transfer.
    data.append(reply->readAll());
    m_error = reply->error();
    m_httpStatus = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (m_error != QNetworkReply::NoError) {
        m_errorString = transferErrorText(reply, url);
        qDebug("Failed: %s\n", qPrintable(m_errorString));
    }
    // Deleted later, because the reply's own signal is what called this slot.
    reply->deleteLater();
    emit finished();
}
