/*
 * Sends a stored copy of a byte array as an HTTP PUT from the event loop: the reply's end leads to
 * the slot that takes over the error, lets go of the reply and signals the end.
 */
#include <core/kupload.h>

#include <core/kdownload.h>

#include <QDebug>
#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QTimer>

KUpload::KUpload(QObject *parent) : QObject(parent), manager(new QNetworkAccessManager(this)) {}

void KUpload::append(const QUrl &address, QByteArray *bytes)
{
    url = address;
    data = bytes ? QByteArray(bytes->constData(), bytes->size()) : QByteArray();
    QTimer::singleShot(0, this, &KUpload::startUpload);
}

void KUpload::startUpload()
{
    m_error = QNetworkReply::NoError;
    m_errorString.clear();
    currentReply = manager->put(QNetworkRequest(url), data);
    connect(currentReply, &QNetworkReply::finished, this, &KUpload::uploadFinished);
    connect(currentReply, &QNetworkReply::uploadProgress, this, &KUpload::uploadProgress);
}

void KUpload::uploadFinished()
{
    QNetworkReply *reply = currentReply;
    if (!reply)
        return;
    // Cleared before `finished` goes out, so a receiver may start another upload without this slot
    // overwriting its reply.
    currentReply = nullptr;
    m_error = reply->error();
    if (m_error != QNetworkReply::NoError) {
        m_errorString = transferErrorText(reply, url);
        qDebug("Upload Failed: %s\n", qPrintable(m_errorString));
    }
    reply->deleteLater();
    emit finished();
}

void KUpload::uploadProgress(qlonglong, qlonglong) {}
