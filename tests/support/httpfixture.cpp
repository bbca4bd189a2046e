/*
 * Serves canned answers over plain TCP or TLS, driven by the event loop of the fixture's thread.
 * Each connection's bytes gather in m_received until a whole request is there, which is then
 * recorded in `requests` and answered from m_routes; the body goes out in timed pieces before the
 * connection ends. A route is looked up only when its request is complete, so serve() has to come
 * before that. In TLS mode the constructor replaces the process-wide default SSL configuration and
 * the destructor puts the previous one back, so overlapping TLS fixtures must end in reverse order
 * of creation.
 */
#include <support/httpfixture.h>
#include <support/testfiles.h>

#include <QPointer>
#include <QProcess>
#include <QSslSocket>
#include <QTimer>

namespace
{
QByteArray httpReason(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 201:
        return "Created";
    case 404:
        return "Not Found";
    default:
        return "Status";
    }
}

// The certificate for 127.0.0.1 and its key, as PEM files' bytes, or why they could not be made.
struct TlsIdentity {
    QByteArray certificate;
    QByteArray key;
    QString error;
};

// An RSA key costs openssl up to a second of processor time: the process makes one, the first
// time a TLS fixture asks, and every fixture serves it.
const TlsIdentity &tlsIdentity()
{
    // The static's initialisation runs once, even with several threads asking. A failure is kept
    // too: later TLS fixtures report the same error without running openssl again.
    static const TlsIdentity identity = [] {
        TlsIdentity made;
        QTemporaryDir dir;
        if (!dir.isValid()) {
            made.error = QStringLiteral("no folder for the certificate: ") + dir.errorString();
            return made;
        }
        QProcess openssl;
        // The relative key.pem and cert.pem land here. The folder goes away with the lambda, so
        // their bytes must be read before it returns.
        openssl.setWorkingDirectory(dir.path());
        openssl.start(QStringLiteral("openssl"),
                      {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
                       QStringLiteral("rsa:2048"), QStringLiteral("-nodes"),
                       QStringLiteral("-keyout"), QStringLiteral("key.pem"),
                       QStringLiteral("-out"), QStringLiteral("cert.pem"),
                       QStringLiteral("-days"), QStringLiteral("2"),
                       QStringLiteral("-subj"), QStringLiteral("/CN=127.0.0.1"),
                       QStringLiteral("-addext"), QStringLiteral("subjectAltName=IP:127.0.0.1")});
        // Also false when openssl could not be started; standard error is then empty and
        // errorString() tells the reason.
        if (!openssl.waitForFinished(60000) || openssl.exitCode() != 0) {
            made.error = QStringLiteral("openssl: ") + QString::fromLocal8Bit(openssl.readAllStandardError())
                + openssl.errorString();
            return made;
        }
        made.certificate = readTestFile(dir.filePath(QStringLiteral("cert.pem")));
        made.key = readTestFile(dir.filePath(QStringLiteral("key.pem")));
        if (made.certificate.isNull() || made.key.isNull())
            made.error = QStringLiteral("the certificate files cannot be read");
        return made;
    }();
    return identity;
}
} // namespace

HttpFixture::HttpFixture(Mode mode) : m_mode(mode), m_previousDefault(QSslConfiguration::defaultConfiguration())
{
    if (mode == Tls) {
        const TlsIdentity &identity = tlsIdentity();
        if (!identity.error.isEmpty()) {
            m_error = identity.error;
            return;
        }
        // Each fixture's own CA file, as a test may hand it on or change it.
        if (!writeTestFile(caFile(), identity.certificate)) {
            m_error = QStringLiteral("the CA file cannot be written: ") + caFile();
            return;
        }
        m_certificate = QSslCertificate(identity.certificate, QSsl::Pem);
        m_key = QSslKey(identity.key, QSsl::Rsa, QSsl::Pem);
        QSslConfiguration trusting = m_previousDefault;
        // Added to the CAs already there, so that connections to other servers verify as before.
        trusting.setCaCertificates(trusting.caCertificates() << m_certificate);
        QSslConfiguration::setDefaultConfiguration(trusting);
    }
    // Listening comes last: after a TLS error there is no port and isReady() stays false.
    m_ready = listen(QHostAddress::LocalHost, 0);
    if (!m_ready)
        m_error = errorString();
}

HttpFixture::~HttpFixture()
{
    close();
    if (m_mode == Tls)
        QSslConfiguration::setDefaultConfiguration(m_previousDefault);
}

QString HttpFixture::base() const
{
    return QStringLiteral("%1://127.0.0.1:%2")
        .arg(m_mode == Tls ? QStringLiteral("https") : QStringLiteral("http"))
        .arg(serverPort());
}

void HttpFixture::incomingConnection(qintptr descriptor)
{
    QTcpSocket *socket = nullptr;
    if (m_mode == Tls) {
        auto *tls = new QSslSocket(this);
        if (!tls->setSocketDescriptor(descriptor)) {
            delete tls;
            return;
        }
        tls->setLocalCertificate(m_certificate);
        tls->setPrivateKey(m_key);
        tls->setPeerVerifyMode(QSslSocket::VerifyNone);
        // The handshake goes on in the event loop, and readyRead comes for decrypted bytes, so
        // both modes share the request code below.
        tls->startServerEncryption();
        socket = tls;
    } else {
        socket = new QTcpSocket(this);
        if (!socket->setSocketDescriptor(descriptor)) {
            delete socket;
            return;
        }
    }
    connect(socket, &QTcpSocket::readyRead, this, [this, socket] { readRequest(socket); });
    connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
        // The pointer is the hash key: without this, a later socket at the same address would
        // inherit old bytes.
        m_received.remove(socket);
        socket->deleteLater();
    });
}

void HttpFixture::readRequest(QTcpSocket *socket)
{
    QByteArray &bytes = m_received[socket];
    bytes += socket->readAll();
    const int end = bytes.indexOf("\r\n\r\n");
    if (end < 0)
        return;
    const QList<QByteArray> lines = bytes.left(end).split('\n');
    const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
    // Without a Content-Length, or with one that is no number, the request is complete at the
    // blank line.
    int length = 0;
    for (const QByteArray &line : lines) {
        const int colon = line.indexOf(':');
        if (colon > 0 && line.left(colon).trimmed().toLower() == "content-length")
            length = line.mid(colon + 1).trimmed().toInt();
    }
    // The 4 is the blank line's \r\n\r\n: with `end` 50 and length 10, 64 bytes must have come.
    // Until then the bytes wait for the next readyRead.
    if (bytes.size() < end + 4 + length)
        return;
    Request request{first.value(0), first.value(1), bytes.mid(end + 4, length)};
    // Cleared before the answer: `bytes` refers into m_received, and answer() can lead to
    // `disconnected`, which removes that entry.
    bytes.clear();
    requests << request;
    answer(socket, request);
}

void HttpFixture::answer(QTcpSocket *socket, const Request &request)
{
    Serve route;
    const auto found = m_routes.constFind(request.path);
    // A PUT succeeds at any path, but its body is kept in `requests` only; a later GET does not
    // find it.
    if (request.method == "PUT") {
        route.status = 201;
    } else if (found == m_routes.constEnd()) {
        route.status = 404;
        route.body = "no such file";
    } else {
        route = *found;
    }
    QByteArray head = "HTTP/1.1 " + QByteArray::number(route.status) + ' '
        + httpReason(route.status) + "\r\nConnection: close\r\n";
    // Without this header the client knows the body's end only by the close. A cut answer gets it
    // even with contentLength off, as the missing bytes show only against it.
    if (route.contentLength || route.cutAt > 0)
        head += "Content-Length: " + QByteArray::number(route.body.size()) + "\r\n";
    head += "\r\n";
    socket->write(head);
    const bool cut = route.cutAt > 0 && route.cutAt < route.body.size();
    writePieces(socket, cut ? route.body.left(route.cutAt) : route.body, qMax(1, route.pieces), route.pieceGapMs);
}

void HttpFixture::writePieces(QTcpSocket *socket, QByteArray rest, int pieces, int gapMs)
{
    // Worked out anew from what is left, so the last piece takes the remainder: 10 bytes in 3
    // pieces go as 3, 3 and 4.
    const int size = pieces > 1 ? rest.size() / pieces : rest.size();
    socket->write(rest.left(size));
    socket->flush();
    rest.remove(0, size);
    if (pieces > 1) {
        // The client may leave during the gap and its socket be deleted; the pointer is then null
        // and the rest is dropped.
        QPointer<QTcpSocket> alive(socket);
        // Apart in time, so the client reads each piece on its own.
        QTimer::singleShot(gapMs, this, [this, alive, rest, pieces, gapMs] {
            if (alive)
                writePieces(alive, rest, pieces - 1, gapMs);
        });
        return;
    }
    // A cut body ends as a whole one does, before its announced length.
    socket->disconnectFromHost();
}
