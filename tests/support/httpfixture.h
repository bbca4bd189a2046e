#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QSslConfiguration>
#include <QSslCertificate>
#include <QSslKey>
#include <QString>
#include <QTcpServer>
#include <QTemporaryDir>

// A small HTTP server for transfer tests on 127.0.0.1, port 0. It answers each request with
// the body served at its path (404 for any other path), then closes the connection, and keeps
// every request's method, path and body. In TLS mode it serves a certificate for 127.0.0.1, which
// openssl makes once a process, and trusts it as a CA of every TLS connection of the process while
// it exists.
class HttpFixture : public QTcpServer
{
    Q_OBJECT
public:
    enum Mode { Plain, Tls };
    struct Request {
        QByteArray method;
        QByteArray path;
        QByteArray body;
    };
    struct Serve {
        QByteArray body;
        // The body in this many writes, `pieceGapMs` apart.
        int pieces = 1;
        int pieceGapMs = 20;
        bool contentLength = true;
        // When above 0 and below the body's size: the headers announce the whole body, only
        // this many bytes are sent and the connection is cut.
        int cutAt = 0;
        int status = 200;
    };

    explicit HttpFixture(Mode mode = Plain);
    ~HttpFixture() override;

    // False when the server could not listen (or, in TLS mode, its certificate not be made).
    bool isReady() const { return m_ready; }
    QString errorText() const { return m_error; }
    // "http://127.0.0.1:port" or "https://127.0.0.1:port".
    QString base() const;
    // The CA (the certificate itself) as a PEM file, in TLS mode.
    QString caFile() const { return m_dir.filePath(QStringLiteral("cert.pem")); }

    void serve(const QByteArray &path, const Serve &answer) { m_routes.insert(path, answer); }
    void serve(const QByteArray &path, const QByteArray &body) { serve(path, Serve{body}); }

    QList<Request> requests;

protected:
    void incomingConnection(qintptr descriptor) override;

private:
    void readRequest(QTcpSocket *socket);
    void answer(QTcpSocket *socket, const Request &request);
    void writePieces(QTcpSocket *socket, QByteArray rest, int pieces, int gapMs);

    Mode m_mode;
    bool m_ready = false;
    QString m_error;
    QTemporaryDir m_dir;
    QSslCertificate m_certificate;
    QSslKey m_key;
    QSslConfiguration m_previousDefault;
    QHash<QByteArray, Serve> m_routes;
    QHash<QTcpSocket *, QByteArray> m_received;
};
