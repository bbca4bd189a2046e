#include <devices/lpc/klpc.h>

#include <devices/lpc/lpclogging.h>

#include <QElapsedTimer>
#include <QSerialPort>

#include <algorithm>
#include <cstring>

void FormatCommand(const char *in, char *out)
{
    // Writing never runs ahead of reading, so in and out may be one buffer.
    bool atStart = true;
    bool inRun = false;
    char *to = out;
    for (const char *from = in; *from; ++from) {
        const char c = *from;
        if (c == '\r' || c == '\n') {
            inRun = true;
            continue;
        }
        if (inRun && !atStart)
            *to++ = '\n';
        inRun = false;
        atStart = false;
        *to++ = c;
    }
    if (inRun && !atStart)
        *to++ = '\n';
    *to = '\0';
}

void KLPC::setLink(QIODevice *device)
{
    m_link = device;
}

bool KLPC::linkOpen() const
{
    return m_link && m_link->isOpen();
}

unsigned KLPC::scaled(unsigned timeoutMs) const
{
    return std::max(1u, timeoutMs / unsigned(m_divisor));
}

static void writeAll(QIODevice *link, const char *data, qint64 count)
{
    link->write(data, count);
    if (auto *port = qobject_cast<QSerialPort *>(link))
        port->flush();
    // A short wait for the bytes to leave; a slow line is not a failure here.
    link->waitForBytesWritten(5);
}

void KLPC::sendComPort(const char *text)
{
    if (!linkOpen()) {
        qCDebug(lcLpc) << "Error:sendComPort():Port is not Open!";
        return;
    }
    writeAll(m_link, text, qint64(std::strlen(text)));
}

void KLPC::sendComPortBlock(const char *data, unsigned count)
{
    if (!linkOpen()) {
        qCDebug(lcLpc) << "Error:sendComPortBlock():Port is not Open!";
        return;
    }
    writeAll(m_link, data, qint64(count));
}

void KLPC::receiveComPortBlock(QByteArray &into, int maxCount)
{
    Q_UNUSED(maxCount)
    if (!linkOpen())
        return;
    m_link->waitForReadyRead(1);
    do {
        into += m_link->readAll();
        m_link->waitForReadyRead(1);
    } while (m_link->bytesAvailable() > 0);
}

// Polls the link until one of the stops holds; a closed link rests a millisecond per turn so
// that waiting out its time-out does not spin.
template <typename Done>
static void collect(KLPC &flasher, QIODevice *link, QByteArray &into, unsigned timeoutMs, Done done)
{
    QElapsedTimer timer;
    timer.start();
    for (;;) {
        flasher.receiveComPortBlock(into, 0);
        if (done() || timer.elapsed() >= qint64(timeoutMs))
            return;
        if (!link || !link->isOpen())
            QThread::msleep(1);
    }
}

void KLPC::receiveComPort(char *buffer, unsigned maxLength, unsigned *length, unsigned maxLines,
                          unsigned timeoutMs)
{
    receiveTimeoutMs = int(timeoutMs);
    *length = 0;
    QByteArray got;
    collect(*this, m_link, got, scaled(timeoutMs), [&] {
        if (unsigned(got.size()) >= maxLength)
            return true;
        const unsigned lines = unsigned(std::max(got.count('\n'), got.count('\r')));
        return lines >= maxLines;
    });
    const unsigned copied = std::min(maxLength, unsigned(got.size()));
    std::memcpy(buffer, got.constData(), copied);
    buffer[copied] = '\0';
    *length = copied + 1;
}

int KLPC::receiveComPortBlockComplete(char *buffer, int count, unsigned timeoutMs)
{
    receiveTimeoutMs = int(timeoutMs);
    QByteArray got;
    collect(*this, m_link, got, scaled(timeoutMs), [&] { return got.size() >= count; });
    const int copied = std::min(count, got.size());
    std::memcpy(buffer, got.constData(), size_t(copied));
    buffer[copied] = '\0';
    return got.size() == count ? 0 : 1;
}

int KLPC::sendAndVerify(const char *command, char *answer, int answerSize)
{
    sendComPort(command);
    unsigned length = 0;
    receiveComPort(answer, unsigned(answerSize - 1), &length, 2, 5000);
    QByteArray echo(command);
    FormatCommand(echo.data(), echo.data());
    FormatCommand(answer, answer);
    const size_t echoLength = std::strlen(echo.constData());
    if (std::strncmp(answer, echo.constData(), echoLength) != 0)
        return 0;
    return std::strcmp(answer + echoLength, "0\n") == 0 ? 1 : 0;
}
