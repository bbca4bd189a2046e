#include <machine/machineshared.h>
#include <machine/zelcnc.h>

#include <motion/cmd2core_t.h>
#include <motion/cmoving.h>
#include <motion/cprivodrec.h>
#include <motion/work_mode_t.h>

#include <QDebug>
#include <cstring>

// The time without a board packet after which the link counts as lost, ms.
// The link configuration record: type, code and length 4 + 208.
static const int LinkConfigLength = 4 + int(sizeof(work_mode_t));
// Above this firmware the board takes a window of 32768 bytes.
static const double WideFirmware = 17.0;
static const quint32 WideBufferSize = 32768;

void ZelCNC::setCoreConfig()
{
    work_mode_t &mode = m_linkConfig;
    std::memset(&mode, 0, sizeof mode);
    mode.stepPeriod = interpolation_period * (overspeed2x() ? 2.0 : 1.0);
    for (int axis = 0; axis < 8; ++axis) {
        mode.stepsPerUnit[axis] = axisPulsesPerUnit[axis];
        mode.axisAccel[axis] = acceleration(axis);
    }
    mode.axisCount = 8;
    work_mode_t::setText(mode.serialDevice, QStringLiteral("/dev/ttyUSB0"));
    // An address that does not fit the field with its terminating zero is not sent cut: the
    // field stays empty and the link reports no board.
    const QByteArray address = controllerAddress.toLatin1();
    if (address.size() < work_mode_t::TextSize)
        std::memcpy(mode.ipAddress, address.constData(), size_t(address.size()));
    else
        qDebug() << "ZelCNC::setCoreConfig: controller address of" << address.size()
                 << "bytes refused:" << controllerAddress;
    mode.udpPort = controllerPort;
    if (firmwareVersion() > WideFirmware)
        cmd_fifo_size = WideBufferSize;
    mode.bufferSize = cmd_fifo_size;
    mode.endOfProgramCmd = quint8(stand_alone_support & 0xff);
    CPrivodRec::MaxADelta =
        ecat_enabled ? CPrivodRec::HighSpeedMaxADelta : CPrivodRec::NormalMaxADelta;
    CPrivodRec::MaxBDelta =
        ecat_enabled ? CPrivodRec::HighSpeedMaxBDelta : CPrivodRec::NormalMaxBDelta;
    if (!Moving)
        return;
    cmd2core_t *record = cmd2core_t::create(RecordCore, C_link_config, LinkConfigLength);
    record->linkConfig = mode;
    passToCoordinator(record);
}

void ZelCNC::restartNoTrafficTimer(int ms)
{
    m_noTrafficTimer.start(ms);
}

void ZelCNC::noTraffic()
{
    m_noTrafficTimer.start(NoTrafficMs);
    m_trafficLost = true;
    passToCoordinator(cmd2core_t::create(C_reopen));
}
