#pragma once

#include <QNetworkAccessManager>
#include <QObject>
#include <QString>

class QNetworkReply;

// KHttpDownload: fetches one URL over HTTP and writes the body to the file "downloadedfile" in
// the working directory, replacing it, then emits done(). The reply's error state is not
// looked at: a failed request leaves whatever body it brought (often none) in the file and
// still emits done(). A body is written whole or not at all; when the file cannot be written,
// what it held stays, nothing is emitted, and only the debug log tells. Several downloads may
// run at once. Parentless; nothing in the program builds one. Thread that owns it.
class KHttpDownload : public QObject
{
    Q_OBJECT

public:
    KHttpDownload();
    ~KHttpDownload() override;

    // The URL as text: read through the local 8-bit encoding, parsed leniently.
    void setTarget(const QString &target);

    // The manager every download goes through; its finished() comes after downloadFinished
    // has handled the reply.
    QNetworkAccessManager &network() { return m_network; }

signals:
    void done();

public slots:
    void download();
    // Writes the body of a finished reply to the file and releases the reply.
    void downloadFinished(QNetworkReply *data);
    // The two byte counts to the debug log.
    void downloadProgress(qlonglong recieved, qlonglong total);

private:
    QNetworkAccessManager m_network;
    QString m_target;
};
