#pragma once

#include <QByteArray>
#include <QNetworkReply>
#include <QObject>
#include <QString>
#include <QUrl>

class QNetworkAccessManager;

// One upload (PUT) of a copy of a byte array on the event loop, with its own network access
// manager. finished() comes once per transfer, failed or not; the error state of the last
// reply stays readable after it.
class KUpload : public QObject
{
    Q_OBJECT
public:
    explicit KUpload(QObject *parent = nullptr);

    // Stores the URL and a copy of the bytes, and starts the transfer from the event loop.
    void append(const QUrl &url, QByteArray *bytes);

    QNetworkReply::NetworkError error() const { return m_error; }
    QString errorString() const { return m_errorString; }
    bool failed() const { return m_error != QNetworkReply::NoError; }

    QByteArray data;
    QNetworkAccessManager *manager = nullptr;
    QNetworkReply *currentReply = nullptr;
    QUrl url;

signals:
    void finished();

public slots:
    void startUpload();
    void uploadFinished();
    void uploadProgress(qlonglong, qlonglong);

private:
    QNetworkReply::NetworkError m_error = QNetworkReply::NoError;
    QString m_errorString;
};
