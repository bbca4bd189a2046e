#pragma once

#include <QByteArray>
#include <QNetworkReply>
#include <QObject>
#include <QString>
#include <QUrl>

class QNetworkAccessManager;

// The reply's error text for the log, its address without a password.
QString transferErrorText(const QNetworkReply *reply, const QUrl &url);

// One download into memory on the event loop, with its own network access manager. The
// transfer starts from the event loop after append(); `data` holds what arrived, in order, and
// finished() comes once per transfer after the last byte, failed or not. The error state of
// the last reply stays readable after finished().
class KDownload : public QObject
{
    Q_OBJECT
public:
    explicit KDownload(QObject *parent = nullptr);

    // Stores the URL and starts its transfer from the event loop.
    void append(const QUrl &url);

    // The error of the last finished transfer (NoError before any and while one runs).
    QNetworkReply::NetworkError error() const { return m_error; }
    QString errorString() const { return m_errorString; }
    bool failed() const { return m_error != QNetworkReply::NoError; }
    // The HTTP status of the last finished transfer, 0 when it had none.
    int httpStatus() const { return m_httpStatus; }

    // Everything received for the current URL; callers read it after finished().
    QByteArray data;
    QNetworkAccessManager *manager = nullptr;
    QNetworkReply *currentReply = nullptr;
    QUrl url;

signals:
    void finished();
    // a / b of the bytes when the total b is known, else the byte count a itself.
    void downloadProgress(double k);

public slots:
    void startDownload();
    void downloadFinished();
    void downloadReadyRead();
    // Emits downloadProgress(k) and writes G-variable 9885 with k x 100.
    void downloadProgress(qlonglong a, qlonglong b);

private:
    QNetworkReply::NetworkError m_error = QNetworkReply::NoError;
    QString m_errorString;
    int m_httpStatus = 0;
};
