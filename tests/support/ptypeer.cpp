// A pseudo-terminal serial peer for the tests.
#include <support/ptypeer.h>

#include <QSocketNotifier>
#include <QTimer>

#include <cerrno>
#include <fcntl.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

PtyPeer::PtyPeer(QObject *parent) : QObject(parent)
{
    char name[256] = {};
    if (::openpty(&m_master, &m_slave, name, nullptr, nullptr) != 0) {
        m_master = m_slave = -1;
        return;
    }
    m_slaveName = QString::fromLocal8Bit(name);
    for (const int fd : {m_master, m_slave}) {
        termios mode;
        if (::tcgetattr(fd, &mode) == 0) {
            ::cfmakeraw(&mode);
            ::tcsetattr(fd, TCSANOW, &mode);
        }
    }
    ::fcntl(m_master, F_SETFL, ::fcntl(m_master, F_GETFL) | O_NONBLOCK);
    m_notifier = new QSocketNotifier(m_master, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, [this] { readMaster(); });
}

PtyPeer::~PtyPeer()
{
    closePeer();
    if (m_slave >= 0)
        ::close(m_slave);
}

void PtyPeer::answer(const QByteArray &request, const QByteArray &reply, const QList<int> &chunks)
{
    m_answers.append({request, reply, chunks});
}

void PtyPeer::send(const QByteArray &bytes, const QList<int> &chunks)
{
    QList<QByteArray> parts;
    int at = 0;
    for (const int size : chunks) {
        if (at >= bytes.size())
            break;
        parts.append(bytes.mid(at, size));
        at += size;
    }
    if (at < bytes.size())
        parts.append(bytes.mid(at));
    writeChunks(parts);
}

void PtyPeer::closePeer()
{
    if (m_notifier) {
        m_notifier->setEnabled(false);
        delete m_notifier;
        m_notifier = nullptr;
    }
    if (m_master >= 0) {
        ::close(m_master);
        m_master = -1;
    }
}

void PtyPeer::readMaster()
{
    char buffer[512];
    for (;;) {
        const ssize_t n = ::read(m_master, buffer, sizeof buffer);
        if (n <= 0)
            break;
        m_read.append(buffer, static_cast<int>(n));
        m_sinceAnswer.append(buffer, static_cast<int>(n));
    }
    for (const Answer &a : qAsConst(m_answers)) {
        if (!a.request.isEmpty() && m_sinceAnswer.endsWith(a.request)) {
            m_sinceAnswer.clear();
            send(a.reply, a.chunks);
            break;
        }
    }
    emit bytesRead();
}

void PtyPeer::writeChunks(QList<QByteArray> chunks)
{
    if (chunks.isEmpty() || m_master < 0)
        return;
    const QByteArray chunk = chunks.takeFirst();
    const char *data = chunk.constData();
    int left = chunk.size();
    while (left > 0) {
        const ssize_t n = ::write(m_master, data, static_cast<size_t>(left));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        data += n;
        left -= static_cast<int>(n);
    }
    if (!chunks.isEmpty())
        QTimer::singleShot(0, this, [this, chunks] { writeChunks(chunks); });
}

int PtyPeer::baudRate() const
{
    termios mode;
    if (m_slave < 0 || ::tcgetattr(m_slave, &mode) != 0)
        return 0;
    switch (::cfgetospeed(&mode)) {
    case B1200: return 1200;
    case B2400: return 2400;
    case B4800: return 4800;
    case B9600: return 9600;
    case B19200: return 19200;
    case B38400: return 38400;
    case B57600: return 57600;
    case B115200: return 115200;
    default: return 0;
    }
}

int PtyPeer::dataBits() const
{
    termios mode;
    if (m_slave < 0 || ::tcgetattr(m_slave, &mode) != 0)
        return 0;
    switch (mode.c_cflag & CSIZE) {
    case CS5: return 5;
    case CS6: return 6;
    case CS7: return 7;
    case CS8: return 8;
    default: return 0;
    }
}
