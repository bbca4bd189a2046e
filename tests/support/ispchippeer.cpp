/*
 * Plays the serial boot loader of a chip to a flashing client: lines come in, their echo and a
 * result go out. respond() is the core; it buffers input, splits it into lines or raw data, and
 * uses m_dataLeft to tell a running transfer from commands. It is called by the thread that
 * openPty() starts on a pseudo-terminal, or directly by writes to the in-memory link, and m_lock
 * guards the state it shares with the test's setters and getters. After setMemory() the commands
 * P, E, C and M act on modelled flash and RAM; before that they are simply accepted, unless a
 * script or a refusal decides otherwise.
 */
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
    // An empty read leaves no entry, so a client that polls does not fill the record.
    if (n > 0)
        m_traffic.append(QStringLiteral("r%1").arg(n));
    return n;
}

qint64 IspMemoryLink::writeData(const char *data, qint64 maxSize)
{
    m_traffic.append(QStringLiteral("w%1").arg(maxSize));
    // The whole exchange happens inside the write: the answer is ready to read when the call
    // returns, with no thread involved.
    m_out += m_peer.respond(QByteArray(data, int(maxSize)));
    return maxSize;
}

IspChipPeer::IspChipPeer() = default;

IspChipPeer::~IspChipPeer()
{
    // The order matters. serve() sleeps in poll() without a time limit, so the flag alone would
    // not end it; the byte in the pipe wakes it. The descriptors are closed only after the join,
    // as the thread uses them until then.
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

// After a false return, the descriptors opened so far stay in their members for the destructor to
// close.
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
    // Without raw mode the terminal layer would echo input and alter line ends and control bytes,
    // which breaks exact echoes and binary data.
    if (tcgetattr(m_master, &raw) == 0) {
        cfmakeraw(&raw);
        tcsetattr(m_master, TCSANOW, &raw);
    }
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return false;
    m_wakeRead = pipeEnds[0];
    m_wakeWrite = pipeEnds[1];
    // Started last, as serve() needs both the master and the pipe's read end.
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
    // The key is compared with the whole received line, line end included: "K\r\n" can match, "K"
    // cannot.
    m_script.insert(line, answer);
}

void IspChipPeer::send(const QByteArray &bytes)
{
    // Once memoryLink() has made the link, unasked bytes go there and not to the terminal.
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

void IspChipPeer::setSynchronizedAnswer(const QByteArray &answer)
{
    QMutexLocker lock(&m_lock);
    m_synchronized = answer;
}

void IspChipPeer::setPartId(quint32 partId)
{
    QMutexLocker lock(&m_lock);
    m_partIdLines = QByteArray::number(partId) + "\r\n";
}

void IspChipPeer::setPartId(quint32 partId, quint32 partId2)
{
    QMutexLocker lock(&m_lock);
    m_partIdLines = QByteArray::number(partId) + "\r\n" + QByteArray::number(partId2) + "\r\n";
}

void IspChipPeer::setMemory(quint32 flashBase, const QVector<quint32> &sectorSizes,
                            quint32 ramStart, quint32 ramBytes)
{
    QMutexLocker lock(&m_lock);
    m_memoryModel = true;
    m_flashBase = flashBase;
    m_sectors = sectorSizes;
    quint64 flashBytes = 0;
    for (quint32 size : sectorSizes)
        flashBytes += size;
    // Flash starts as zeros, not erased. Since a copy can only clear bits, a sector must be erased
    // before data shows up in it.
    m_flash = QByteArray(int(flashBytes), '\0');
    m_ramStart = ramStart;
    m_ramModel = QByteArray(int(ramBytes), '\0');
}

void IspChipPeer::refuse(char letter, int code, int occurrence)
{
    QMutexLocker lock(&m_lock);
    // Occurrences count from 1, as respond() raises m_seen before it compares: refuse('E', 9, 2)
    // lets the first E through and answers the second with 9.
    m_refusals.insert(letter, qMakePair(occurrence, code));
}

QByteArray IspChipPeer::flash() const
{
    QMutexLocker lock(&m_lock);
    return m_flash;
}

QByteArray IspChipPeer::ram() const
{
    QMutexLocker lock(&m_lock);
    return m_ramModel;
}

QList<QByteArray> IspChipPeer::commands() const
{
    QMutexLocker lock(&m_lock);
    return m_commands;
}

qint64 IspChipPeer::flashOffset(quint64 address, quint64 count) const
{
    // The start is compared first, so that the subtraction cannot wrap. With base 0x1000 and 0x800
    // bytes of flash, 0x400 bytes at 0x1400 just fit and give offset 0x400; one byte more gives
    // -1.
    if (address < m_flashBase || address - m_flashBase + count > quint64(m_flash.size()))
        return -1;
    return qint64(address - m_flashBase);
}

qint64 IspChipPeer::ramOffset(quint64 address, quint64 count) const
{
    if (address < m_ramStart || address - m_ramStart + count > quint64(m_ramModel.size()))
        return -1;
    return qint64(address - m_ramStart);
}

int IspChipPeer::sectorAt(qint64 offset) const
{
    qint64 start = 0;
    for (int i = 0; i < m_sectors.size(); ++i) {
        // `start` is now the end of sector i: with sizes 4096, 4096 and 32768, offset 5000 is not
        // below 4096 but below 8192, so it gives 1.
        start += m_sectors.at(i);
        if (offset < start)
            return i;
    }
    return -1;
}

// m_ram collects the payload in order of arrival, m_ramModel holds it by address. A block that
// does not fit the modelled RAM is left out of it whole, yet m_writeAt moves on, so the next block
// keeps its right address.
void IspChipPeer::storeInRam(const QByteArray &bytes)
{
    m_ram += bytes;
    if (!m_memoryModel)
        return;
    const qint64 at = ramOffset(m_writeAt, quint64(bytes.size()));
    if (at >= 0)
        std::memcpy(m_ramModel.data() + at, bytes.constData(), size_t(bytes.size()));
    m_writeAt += quint64(bytes.size());
}

// The flash commands on the memory model; the answer after the echo.
QByteArray IspChipPeer::memoryCommand(const QByteArray &line, const QList<QByteArray> &words)
{
    const QByteArray &name = words.at(0);
    // A missing word reads as 0, which could be a valid sector or address; the checks of
    // words.size() below tell the two apart.
    const auto number = [&](int i) { return words.size() > i ? words.at(i).toULongLong() : 0ull; };
    const auto code = [&](int value) { return line + QByteArray::number(value) + "\r\n"; };
    if (name == "P" || name == "E") {
        const int first = int(number(1));
        const int last = int(number(2));
        if (words.size() < 3 || first > last || last >= m_sectors.size())
            return code(7);
        if (name == "P") {
            m_preparedFirst = first;
            m_preparedLast = last;
            return code(0);
        }
        if (first < m_preparedFirst || last > m_preparedLast)
            return code(9);
        // Sectors may differ in size, so each start is the sum of those before: with 4, 4 and 32
        // KiB, "E 2 2" fills from 8 KiB on.
        qint64 start = 0;
        for (int i = 0; i < last + 1; ++i) {
            if (i >= first)
                std::memset(m_flash.data() + start, 0xFF, m_sectors.at(i));
            start += m_sectors.at(i);
        }
        // Uses up the preparation: each sector number is above -2, so the next E or C gets 9 until
        // another P. A refused command leaves the preparation as it was.
        m_preparedFirst = -1;
        m_preparedLast = -2;
        return code(0);
    }
    if (name == "C") {
        const quint64 count = number(3);
        const qint64 to = flashOffset(number(1), count);
        const qint64 from = ramOffset(number(2), count);
        // A count of 0 must stop here, as the last byte looked up below would lie before the
        // first.
        if (words.size() < 4 || to < 0 || from < 0 || count == 0)
            return code(14);
        if (sectorAt(to) < m_preparedFirst || sectorAt(to + qint64(count) - 1) > m_preparedLast)
            return code(9);
        char *flash = m_flash.data() + to;
        const char *ram = m_ramModel.constData() + from;
        // Programming turns ones into zeros, never back: 0x5A onto 0xFF gives 0x5A, but onto 0x0F
        // only 0x0A. A client that skips the erase is thus found out by a compare.
        for (quint64 i = 0; i < count; ++i)
            flash[i] = char(flash[i] & ram[i]);
        m_preparedFirst = -1;
        m_preparedLast = -2;
        return code(0);
    }
    if (name == "M") {
        const quint64 count = number(3);
        // Either side of a compare may lie in flash or RAM. A range that fits neither comes back
        // empty and leads to 14.
        const auto bytesAt = [&](quint64 address) {
            const qint64 inFlash = flashOffset(address, count);
            if (inFlash >= 0)
                return m_flash.mid(int(inFlash), int(count));
            const qint64 inRam = ramOffset(address, count);
            return inRam >= 0 ? m_ramModel.mid(int(inRam), int(count)) : QByteArray();
        };
        const QByteArray a = bytesAt(number(1));
        const QByteArray b = bytesAt(number(2));
        if (words.size() < 4 || count == 0 || a.isEmpty() || b.isEmpty())
            return code(14);
        return code(a == b ? 0 : 10);
    }
    return code(0);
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
    // The first character is the line's byte count, then four characters carry three bytes:
    // "#0V%T" has count 3 and decodes to "Cat", which adds 67 + 97 + 116 = 280 to m_groupSum.
    const int count = ispPeerUuValue(text.at(0));
    QByteArray bytes;
    for (int at = 1; at + 3 < text.size() && bytes.size() < count; at += 4) {
        const int value = (ispPeerUuValue(text.at(at)) << 18) | (ispPeerUuValue(text.at(at + 1)) << 12)
            | (ispPeerUuValue(text.at(at + 2)) << 6) | ispPeerUuValue(text.at(at + 3));
        bytes += char((value >> 16) & 0xFF);
        bytes += char((value >> 8) & 0xFF);
        bytes += char(value & 0xFF);
    }
    // Drops the padding of the last four characters: a count of 4 decodes 6 bytes and keeps 4.
    bytes.truncate(count);
    for (char b : bytes)
        m_groupSum += quint8(b);
    // Held back until the checksum line confirms the group; a data line itself gets only its echo.
    m_group += bytes;
    return line;
}

QByteArray IspChipPeer::respond(const QByteArray &bytes)
{
    // The helpers called from here rely on this lock and take none. The function given to
    // setBinaryEcho() runs under it too, so it should not call back into the peer.
    QMutexLocker lock(&m_lock);
    m_received += bytes;
    // While silent, bytes are recorded but never reach m_pending, so they are not answered later
    // either.
    if (m_silent.load())
        return QByteArray();
    m_pending += bytes;
    QByteArray answer;
    for (;;) {
        if (m_binary && m_dataLeft > 0) {
            if (m_pending.isEmpty())
                break;
            // One read may hold the end of the data and the next command: with 3 bytes left and 10
            // pending, 3 are taken and 7 stay for the line parsing.
            const int take = int(qMin(m_dataLeft, quint64(m_pending.size())));
            const QByteArray data = m_pending.left(take);
            m_pending.remove(0, take);
            m_dataLeft -= quint64(take);
            storeInRam(data);
            answer += m_binaryEcho ? m_binaryEcho(data) : data;
            continue;
        }
        // The question mark comes without a line end, so it is not waited for as a line. Inside a
        // transfer it is an ordinary UU character, of value 31.
        if (m_dataLeft == 0 && m_pending.startsWith('?')) {
            m_pending.remove(0, 1);
            answer += m_synchronized;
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
                    // A forced refusal replaces the comparison, so even a right sum is turned
                    // down.
                    --m_refuseChecksums;
                    answer += line + "RESEND\r\n";
                } else if (text.toULongLong() == m_groupSum) {
                    answer += line + "OK\r\n";
                    storeInRam(m_group);
                    // qMin() keeps the unsigned count from wrapping when a group is longer than
                    // announced. At 0 the next line is a command again.
                    m_dataLeft -= qMin(m_dataLeft, quint64(m_group.size()));
                } else {
                    answer += line + "RESEND\r\n";
                }
                // Emptied after OK and RESEND alike, so that a group sent again is summed from
                // zero.
                m_group.clear();
                m_groupSum = 0;
            } else {
                answer += takeUuLine(line, text);
            }
            continue;
        }
        const QList<QByteArray> words = text.split(' ');
        // A command is one letter, alone or before its numbers.
        const char letter =
            text.size() == 1 || (text.size() > 1 && text.at(1) == ' ') ? text.at(0) : '\0';
        if (!digits && !text.isEmpty())
            m_commands.append(text);
        if (letter != '\0') {
            ++m_seen[letter];
        }
        // The order of the branches decides: a scripted answer beats a refusal, and a refusal
        // beats the built-in behaviour. A W answered by either does not set m_dataLeft, so the
        // lines after it are read as commands.
        const auto refusal = m_refusals.constFind(letter);
        if (m_script.contains(line)) {
            answer += m_script.value(line);
        } else if (refusal != m_refusals.constEnd() && refusal->first == m_seen.value(letter)) {
            answer += line + QByteArray::number(refusal->second) + "\r\n";
        } else if (text.startsWith("W ")) {
            // An accepted write-to-RAM: its data follows.
            answer += line + "0\r\n";
            if (words.size() == 3) {
                // "W 4096 512" makes the loop treat the next 512 decoded bytes as data, stored
                // from address 4096 on.
                m_dataLeft = words.at(2).toULongLong();
                m_writeAt = words.at(1).toULongLong();
            }
            m_group.clear();
            m_groupSum = 0;
        } else if (text == "K") {
            answer += line + "0\r\n1\r\n2\r\n";
        } else if (text == "J") {
            answer += line + "0\r\n" + m_partIdLines;
        } else if (m_memoryModel && QByteArray("PECM").contains(letter) && text.size() > 1
                   && text.at(1) == ' ') {
            answer += memoryCommand(line, words);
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
        // A poll() interrupted by a signal goes round again and looks at m_stop first.
        if (poll(fds, 2, -1) < 0)
            continue;
        if (fds[1].revents)
            return;
        if (!(fds[0].revents & POLLIN))
            continue;
        char buffer[512];
        // Takes whatever has come, up to 512 bytes, be it part of a line or several; respond()
        // joins the parts.
        const ssize_t n = ::read(m_master, buffer, sizeof buffer);
        if (n <= 0)
            continue;
        const std::string answer = respond(QByteArray(buffer, int(n))).toStdString();
        // respond() has released the lock by now, so a write that blocks on a full terminal does
        // not hold up the test's getters.
        if (!answer.empty())
            (void)::write(m_master, answer.data(), answer.size());
    }
}
