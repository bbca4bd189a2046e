/*
 * Holds the link configuration in force and replaces it as a whole under its lock.
 */
#include <motion/work_mode_t.h>

#include <QMutexLocker>
#include <cstring>

static work_mode_t defaultWorkMode()
{
    // Zeroes the fields that setDefaults does not set.
    work_mode_t mode{};
    mode.setDefaults();
    return mode;
}

work_mode_t WorkMode = defaultWorkMode();
QMutex WorkModeLock;

void setWorkMode(const work_mode_t &mode)
{
    QMutexLocker lock(&WorkModeLock);
    WorkMode = mode;
}

void work_mode_t::setDefaults()
{
    stepPeriod = 0.000081;
    udpPort = 8420;
    bufferSize = 2048;
}

QString work_mode_t::text(const char (&field)[TextSize])
{
    return QString::fromLatin1(field, int(qstrnlen(field, TextSize)));
}

void work_mode_t::setText(char (&field)[TextSize], const QString &text)
{
    const QByteArray bytes = text.toLatin1();
    // Clearing first supplies the terminator and the padding, since at most 31 bytes are copied.
    std::memset(field, 0, TextSize);
    std::memcpy(field, bytes.constData(), size_t(qMin(bytes.size(), TextSize - 1)));
}
