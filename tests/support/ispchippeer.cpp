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
    if (n > 0)
        m_traffic.append(QStringLiteral("r%1").arg(n));
    return n;
}

qint64 IspMemoryLink::writeData(const char *data, qint64 maxSize)
{
    m_traffic.append(QStringLiteral("w%1").arg(maxSize));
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

void IspChipPeer::setBinaryTransfer(bool binary)
{
    QMutexLocker lock(&m_lock);
    m_binary = binary;
}

void IspChipPeer::setBinaryEcho(std::function<QByteArray(const QByteArray &)> echo)
{
    QMutexLocker lock(&m_lock);
    m_binaryEcho = std::move(echo);
}

void IspChipPeer::refuseChecksums(int count)
{
    QMutexLocker lock(&m_lock);
    m_refuseChecksums = count;
}

QByteArray IspChipPeer::ramData() const
{
    QMutexLocker lock(&m_lock);
    return m_ram;
}

// A 6-bit value of a UU character: the grave accent and the blank are both 0.
static int ispPeerUuValue(char c)
{
    return (quint8(c) - 0x20) & 0x3F;
}

QByteArray IspChipPeer::takeUuLine(const QByteArray &line, const QByteArray &text)
{
    if (text.isEmpty())
        return line;
    const int count = ispPeerUuValue(text.at(0));
    QByteArray bytes;
    for (int at = 1; at + 3 < text.size() && bytes.size() < count; at += 4) {
        const int value = (ispPeerUuValue(text.at(at)) << 18) | (ispPeerUuValue(text.at(at + 1)) << 12)
            | (ispPeerUuValue(text.at(at + 2)) << 6) | ispPeerUuValue(text.at(at + 3));
        bytes += char((value >> 16) & 0xFF);
        bytes += char((value >> 8) & 0xFF);
        bytes += char(value & 0xFF);
    }
    bytes.truncate(count);
    for (char b : bytes)
        m_groupSum += quint8(b);
    m_group += bytes;
    return line;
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
        if (m_binary && m_dataLeft > 0) {
            if (m_pending.isEmpty())
                break;
            const int take = int(qMin(m_dataLeft, quint64(m_pending.size())));
            const QByteArray data = m_pending.left(take);
            m_pending.remove(0, take);
            m_dataLeft -= quint64(take);
            m_ram += data;
            answer += m_binaryEcho ? m_binaryEcho(data) : data;
            continue;
        }
        if (m_dataLeft == 0 && m_pending.startsWith('?')) {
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
        if (m_dataLeft > 0) {
            // Inside a UU-encoded transfer: data lines and checksum lines.
            if (m_script.contains(line)) {
                answer += m_script.value(line);
            } else if (digits) {
                if (m_refuseChecksums > 0) {
                    --m_refuseChecksums;
                    answer += line + "RESEND\r\n";
                } else if (text.toULongLong() == m_groupSum) {
                    answer += line + "OK\r\n";
                    m_ram += m_group;
                    m_dataLeft -= qMin(m_dataLeft, quint64(m_group.size()));
                } else {
                    answer += line + "RESEND\r\n";
                }
                m_group.clear();
                m_groupSum = 0;
            } else {
                answer += takeUuLine(line, text);
            }
            continue;
        }
        if (m_script.contains(line)) {
            answer += m_script.value(line);
        } else if (text.startsWith("W ")) {
            // An accepted write-to-RAM: its data follows.
            const QList<QByteArray> words = text.split(' ');
            answer += line + "0\r\n";
            if (words.size() == 3)
                m_dataLeft = words.at(2).toULongLong();
            m_group.clear();
            m_groupSum = 0;
        } else if (text == "Synchronized" || digits) {
            answer += line + "OK\r\n";
        } else {
            answer += line + "0\r\n";
        }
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
