#include <motion/cdevice.h>

#include <core/debuglog.h>
#include <motion/ccommon_master.h>
#include <motion/cmd2core_t.h>

#include <QDebug>
#include <cstring>

// The part of a packet the base dispatcher shows.
static const unsigned int DumpBytes = 12;

CDevice::CDevice(CCommon_Master *master, QObject *parent) : QObject(parent), master(master)
{
    std::memset(sendBuffer, 0, sizeof sendBuffer);
    connect(&commandTimer, &QTimer::timeout, this, &CDevice::ProcessTimeout);
}

CDevice::~CDevice() = default;

void CDevice::Dispatcher(unsigned char *packet, unsigned int count)
{
    qDebug().noquote() << QString::asprintf("Message from invalid device ( %u ):", count);
    Debug_buffer(packet, int(qMin(count, DumpBytes)), "Debug buffer");
}

double CDevice::GetAddTime(double value)
{
    Q_UNUSED(value);
    return 0.0;
}

void CDevice::EventStartProgram() {}

void CDevice::CarrierRestrored()
{
    qWarning() << "Virtual carrier restored";
}

void CDevice::DeviceUpEvent()
{
    qWarning() << "Virtual event Up";
}

void CDevice::DeviceDownEventReal()
{
    qWarning() << "Virtual event Down";
}

void CDevice::ProcessTimeout()
{
    qDebug() << "Virtual ProcessTimeout?! device";
}

int CDevice::SendUDP(unsigned char *buf)
{
    return master ? master->Send(buf) : 0;
}

int CDevice::SendCmd2Device(const cmd2core_t *record)
{
    // The frame's count is the record's length less its type and code; the payload is data
    // bytes 2 to length - 5. A count Send cannot frame is left at 0 for Send to refuse, and
    // nothing is copied beyond the record or the buffer.
    const int count = record->length - 4;
    if (count < 2 || count > CCommon_Master::MaxCount) {
        sendBuffer[1] = 0;
        return SendUDP(sendBuffer);
    }
    sendBuffer[1] = static_cast<unsigned char>(count);
    std::memcpy(sendBuffer + 2, record->data + 2, size_t(count - 2));
    return SendUDP(sendBuffer);
}

// The direct commands may come from the compiler thread while the GUI thread sends, so each
// builds its frame in a buffer of its own instead of `sendBuffer`.
int CDevice::DirectCmd(unsigned char command)
{
    unsigned char buf[16] = {0, 3, command};
    return SendUDP(buf);
}

int CDevice::DirectCmd2(unsigned char command, unsigned char value)
{
    unsigned char buf[16] = {0, 4, command, value};
    return SendUDP(buf);
}

int CDevice::DirectCmdShort(unsigned char command, quint16 value)
{
    unsigned char buf[16] = {0, 5, command, static_cast<unsigned char>(value & 0xFF),
                             static_cast<unsigned char>(value >> 8)};
    return SendUDP(buf);
}
