#include <core/debuglog.h>

#include <QByteArray>
#include <QDebug>
#include <QFile>
#include <QTime>
#include <cerrno>
#include <cstdlib>
#include <cstring>

unsigned char FilterMode = 0;
bool TimeDebugMode = false;
FILE *deb_file = stderr;
std::atomic<bool> IsDebug{false};

static FILE *s_ownedFile = nullptr;

static FILE *logStream()
{
    return deb_file ? deb_file : stderr;
}

void formatDebugTime(const QTime &time, char buffer[13])
{
    std::snprintf(buffer, 13, "%02d:%02d:%02d:%03d", time.hour(), time.minute(), time.second(),
                  time.msec());
}

void WriteDebug(const char *text)
{
    FILE *out = logStream();
    if (TimeDebugMode) {
        char stamp[13];
        formatDebugTime(QTime::currentTime(), stamp);
        std::fprintf(out, "%s %s\n", stamp, text);
    } else {
        std::fprintf(out, "%s\n", text);
    }
    std::fflush(out);
}

void NormDebugOutput5(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    Q_UNUSED(context);
    if (!IsDebug.load())
        return;
    const QByteArray text = message.toLocal8Bit();
    if (text.contains("QLayout:"))
        return;
    if (text.startsWith("QFont::setPixelSize:"))
        return;
    switch (type) {
    case QtWarningMsg:
        if (FilterMode & 2)
            WriteDebug(text.constData());
        break;
    case QtCriticalMsg:
    case QtFatalMsg:
        if (FilterMode != 0)
            WriteDebug(text.constData());
        std::abort();
    case QtDebugMsg:
    case QtInfoMsg:
    default:
        if (FilterMode & 1)
            WriteDebug(text.constData());
        break;
    }
}

void Debug_buffer(const unsigned char *buffer, int length, const char *title)
{
    if (length > 25500) {
        qWarning() << "Length too long. Corrected  " << length << "->" << 25500;
        length = 25500;
    }
    QByteArray hex;
    QByteArray printable;
    if (buffer && length > 0) {
        hex.reserve(length * 3);
        printable.reserve(length);
        static const char digits[] = "0123456789ABCDEF";
        for (int i = 0; i < length; ++i) {
            const unsigned char b = buffer[i];
            hex.append(digits[b >> 4]).append(digits[b & 0x0F]).append(' ');
            printable.append((b >= 0x20 && b <= 0x7F) ? char(b) : '.');
        }
    } else {
        length = 0;
    }
    // The parts as the debug stream spaces them: one blank after each, the last one dropped.
    QByteArray line(title ? title : "");
    line += "  L= " + QByteArray::number(length) + "   " + hex + "   " + printable;
    qWarning("%s", line.constData());
}

void WriteBinDebug(const char *buffer, int length)
{
    QFile file(QStringLiteral("bin_debug") + QTime::currentTime().toString("_hh_mm_ss_zzz"));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return;
    if (buffer && length > 0)
        file.write(buffer, length);
    file.close();
}

bool openDebugFile(const char *fileName)
{
    FILE *file = fileName ? std::fopen(fileName, "a") : nullptr;
    if (!file) {
        std::fprintf(stderr, "Cannot open the debug log file %s: %s; logging to standard error\n",
                     fileName ? fileName : "(none)", std::strerror(errno));
        return false;
    }
    closeDebugFile();
    s_ownedFile = file;
    deb_file = file;
    return true;
}

void closeDebugFile()
{
    if (s_ownedFile) {
        deb_file = stderr;
        std::fclose(s_ownedFile);
        s_ownedFile = nullptr;
    }
}
