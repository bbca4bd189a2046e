#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

// An FTP server for transfer tests on 127.0.0.1: the script ftpfixture.py run with the
// system's python3, listening on a port the system gives (read back from its first output
// line), one account "upload" with the test's password, its root a temporary folder. The
// server ends with the fixture, or earlier with stop().
class FtpFixture
{
public:
    explicit FtpFixture(const QString &password);
    ~FtpFixture();
    FtpFixture(const FtpFixture &) = delete;
    FtpFixture &operator=(const FtpFixture &) = delete;

    // False when the server did not start; errorText() then says why.
    bool isReady() const { return m_port > 0; }
    QString errorText() const { return m_error; }
    int port() const { return m_port; }
    // The server's root folder, and a file path in it.
    QString root() const { return m_root.path(); }
    QString path(const QString &name) const { return m_root.filePath(name); }
    // `bytes` as the server's file `name`.
    bool put(const QString &name, const QByteArray &bytes) const;
    // The names of the files in the root, sorted.
    QStringList files() const;
    // Ends the server; later connections are refused.
    void stop();

private:
    QTemporaryDir m_root;
    QProcess m_server;
    int m_port = 0;
    QString m_error;
};
