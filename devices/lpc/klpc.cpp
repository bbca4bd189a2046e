#include <devices/lpc/klpc.h>

#include <devices/lpc/lpccontext.h>
#include <devices/lpc/lpclogging.h>
#include <devices/lpc/lpcout.h>

#include <QMutexLocker>
#include <QSerialPort>

#include <cstdarg>
#include <cstdio>

KLPC::KLPC(int receiveTimeoutDivisor)
    : QThread(nullptr)
    , context(new LpcContext)
    , m_divisor(receiveTimeoutDivisor > 0 ? receiveTimeoutDivisor : 1)
{
}

KLPC::~KLPC()
{
    {
        // A running download finishes first; the idle worker wakes to the stop request.
        QMutexLocker lock(&wakeMutex);
        m_stop = true;
        wakeCondition.wakeAll();
    }
    wait();
    delete context;
    context = nullptr;
    if (serial) {
        serial->close();
        delete serial;
        serial = nullptr;
    }
    // The owner of the port that burn closed gets it back.
    if (externalPort)
        externalPort->open(QIODevice::ReadWrite);
}

void KLPC::setPort(const QSerialPortInfo &info)
{
    portInfo = info;
}

void KLPC::setPortLocation(const QString &location)
{
    m_portLocation = location;
}

void KLPC::setBRate(QString text)
{
    bool ok = false;
    const int value = text.toInt(&ok, 10);
    baudRate = ok ? value : 115200;
}

bool KLPC::imageAcceptable(int loadResult) const
{
    // A failed or empty load would leave the chip erased with nothing written on it.
    return hasScrambleKey() && loadResult == 0 && context->imageLength > 0;
}

int KLPC::burn(QByteArray *image, QSerialPort *port)
{
    // The busy test and the wake under the worker's lock: a wake never falls between the
    // worker's idle flag and its wait.
    QMutexLocker lock(&wakeMutex);
    if (isRunning() && !idle.load())
        return 0;

    int result = ImageNotLoaded;
    if (hasScrambleKey() && image) {
        result = loadHexFile(image);
    } else {
        *context = LpcContext();
    }
    m_imageRefused = !imageAcceptable(result);

    externalPort = nullptr;
    if (port && port->isOpen()) {
        externalPort = port;
        port->close();
    }

    // Busy from here on: a second burn before the worker has begun must not reload the image
    // under it.
    idle.store(false);
    if (isRunning()) {
        m_wake = true;
        wakeCondition.wakeOne();
    } else {
        start(QThread::InheritPriority);
    }
    return 1;
}

void KLPC::run()
{
    for (;;) {
        idle.store(false);
        int result = ImageNotLoaded;
        if (m_imageRefused) {
            DebugAppend(QStringLiteral("Firmware image not loaded.\n"));
        } else {
            if (context->imageLength % 4 != 0) {
                const quint32 was = context->imageLength;
                context->imageLength = (was + 3u) & ~3u;
                if (quint32(context->image.size()) < context->imageLength)
                    context->image.append(int(context->imageLength) - context->image.size(),
                                          char(0xFF));
                DebugPrintf(2, "Warning:  data not aligned to 32 bits, padded (length was %lX, now %lX)\n",
                            static_cast<unsigned long>(was),
                            static_cast<unsigned long>(context->imageLength));
            }
            if (!serial)
                serial = new QSerialPort;
            if (serial->isOpen())
                serial->close();
            const QString location =
                m_portLocation.isEmpty() ? portInfo.systemLocation() : m_portLocation;
            serial->setPortName(location);
            serial->setDataBits(QSerialPort::Data8);
            serial->setBaudRate(baudRate, QSerialPort::AllDirections);
            QString text = QStringLiteral("Re-Open: <") + location + QStringLiteral(">");
            if (serial->open(QIODevice::ReadWrite))
                text += QStringLiteral("OK");
            else
                text += QString::number(int(serial->error())) + serial->errorString();
            DebugAppend(text + QStringLiteral("\n"));
            m_link = serial;
            qCDebug(lcLpc) << "download_start:::::";
            result = download();
            qCDebug(lcLpc) << "download_result:" << result;
        }
        if (serial)
            serial->close();
        m_link = nullptr;

        // Idle before the result goes out, and the lock held until the wait begins: a burn
        // that the result's receiver makes at once waits for the lock and then finds the
        // worker idle, never busy.
        QMutexLocker lock(&wakeMutex);
        idle.store(true);
        emit lpcDownloadFinished(result);
        while (!m_wake && !m_stop)
            wakeCondition.wait(&wakeMutex);
        if (m_stop)
            return;
        m_wake = false;
    }
}

void KLPC::DebugAppend(QString text)
{
    QMutexLocker lock(&LPCmutex);
    LPCout.append(text);
}

void KLPC::DebugPrintf(unsigned level, const char *format, ...)
{
    // Levels 1 and 2 are the trace worth reading; the finer levels are dropped unformatted.
    if (level > 2)
        return;
    char text[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    qCDebug(lcLpc).noquote() << QString::fromLatin1(text);
}

void KLPC::DumpString(int level, const void *data, unsigned long long size, const char *format)
{
    if (level > 2 || level < 0)
        return;
    QByteArray text;
    char head[256];
    std::snprintf(head, sizeof head, format, size);
    text += head;
    text += '\'';
    const auto *bytes = static_cast<const unsigned char *>(data);
    for (unsigned long long i = 0; i < size; ++i) {
        if (bytes[i] >= 32 && bytes[i] <= 126) {
            text += char(bytes[i]);
        } else {
            char code[8];
            std::snprintf(code, sizeof code, "(%02X)", bytes[i]);
            text += code;
        }
    }
    text += "'\n";
    DebugPrintf(unsigned(level), "%s", text.constData());
}

int KLPC::ispResult(int base, int returnCode)
{
    if (returnCode < 0 || returnCode > 255)
        returnCode = 255;
    return base + returnCode;
}
