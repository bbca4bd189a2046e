#include <support/ispchippeer.h>

#include <QMutexLocker>

#include <cstdlib>
#include <string>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

qint64 IspMemoryLink::readData(char *data, qint64 maxSize)
{
    const qint64 n = qMin(maxSize, qint64(m_out.size()));
    std::memcpy(data, m_out.constData(), size_t(n));
    m_out.remove(0, int(n));
    return n;
}

qint64 IspMemoryLink::writeData(const char *data, qint64 maxSize)
{
    m_out += m_peer.respond(QByteArray(data, int(maxSize)));
    return maxSize;
}

IspChipPeer::IspChipPeer() = default;

IspChipPeer::~IspChipPeer()
{
    m_stop.store(true);
    if (m_wakeWrite >= 0) {
        const char wake = 1;
        (void)::write(m_wakeWrite, &wake, 1);
    }
    if (m_thread.joinable())
        m_thread.join();
    for (int fd : {m_master, m_slave, m_wakeRead, m_wakeWrite}) {
        if (fd >= 0)
            ::close(fd);
    }
    delete m_memory;
}

bool IspChipPeer::openPty()
{
    m_master = posix_openpt(O_RDWR | O_NOCTTY);
    if (m_master < 0 || grantpt(m_master) != 0 || unlockpt(m_master) != 0)
        return false;
    m_ptyPath = QString::fromLocal8Bit(ptsname(m_master));
    // The peer holds the terminal's side open itself, so that the master never hangs up
    // between two openers of the flasher.
    m_slave = ::open(ptsname(m_master), O_RDWR | O_NOCTTY);
    if (m_slave < 0)
        return false;
    termios raw;
    if (tcgetattr(m_master, &raw) == 0) {
        cfmakeraw(&raw);
        tcsetattr(m_master, TCSANOW, &raw);
    }
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return false;
    m_wakeRead = pipeEnds[0];
    m_wakeWrite = pipeEnds[1];
    m_thread = std::thread([this] { serve(); });
    return true;
}

IspMemoryLink *IspChipPeer::memoryLink()
{
    if (!m_memory) {
        m_memory = new IspMemoryLink(*this);
        m_memory->open(QIODevice::ReadWrite | QIODevice::Unbuffered);
    }
    return m_memory;
}

void IspChipPeer::script(const QByteArray &line, const QByteArray &answer)
{
    QMutexLocker lock(&m_lock);
    m_script.insert(line, answer);
}

void IspChipPeer::send(const QByteArray &bytes)
{
    if (m_memory) {
        m_memory->push(bytes);
        return;
    }
    if (m_master >= 0)
        (void)::write(m_master, bytes.constData(), size_t(bytes.size()));
}

QByteArray IspChipPeer::received() const
{
    QMutexLocker lock(&m_lock);
    return m_received;
}

QByteArray IspChipPeer::respond(const QByteArray &bytes)
{
    QMutexLocker lock(&m_lock);
    m_received += bytes;
    if (m_silent.load())
        return QByteArray();
    m_pending += bytes;
    QByteArray answer;
    for (;;) {
        if (m_pending.startsWith('?')) {
            m_pending.remove(0, 1);
            answer += "Synchronized\r\n";
            continue;
        }
        const int end = m_pending.indexOf('\n');
        if (end < 0)
            break;
        const QByteArray line = m_pending.left(end + 1);
        m_pending.remove(0, end + 1);
        const QByteArray text = line.trimmed();
        bool digits = !text.isEmpty();
        for (char c : text)
            digits = digits && c >= '0' && c <= '9';
        if (m_script.contains(line))
            answer += m_script.value(line);
        else if (text == "Synchronized" || digits)
            answer += line + "OK\r\n";
        else
            answer += line + "0\r\n";
    }
    return answer;
}

void IspChipPeer::serve()
{
    pollfd fds[2] = {{m_master, POLLIN, 0}, {m_wakeRead, POLLIN, 0}};
    while (!m_stop.load()) {
        if (poll(fds, 2, -1) < 0)
            continue;
        if (fds[1].revents)
            return;
        if (!(fds[0].revents & POLLIN))
            continue;
        char buffer[512];
        const ssize_t n = ::read(m_master, buffer, sizeof buffer);
        if (n <= 0)
            continue;
        const std::string answer = respond(QByteArray(buffer, int(n))).toStdString();
        if (!answer.empty())
            (void)::write(m_master, answer.data(), answer.size());
    }
}
