// Stand-ins for senders built on other branches: the board configuration records record
// their calls in pendingSenderCalls; the EtherCAT command and the board messages' dispatch
// write a debug line and hand on '!' and 'R'. Each entry goes once its real one lands.
#include <machine/zelcnc.h>

#include <QDebug>

void ZelCNC::sendSpindleModbus()
{
    pendingSenderCalls << QStringLiteral("sendSpindleModbus");
}

void ZelCNC::sendResetQX5Pid()
{
    pendingSenderCalls << QStringLiteral("sendResetQX5Pid");
}

void ZelCNC::sendHardLimits()
{
    pendingSenderCalls << QStringLiteral("sendHardLimits");
}

void ZelCNC::sendMotorSmooth()
{
    pendingSenderCalls << QStringLiteral("sendMotorSmooth");
}

void ZelCNC::sendZelTimers()
{
    pendingSenderCalls << QStringLiteral("sendZelTimers");
}

void ZelCNC::sendQX5PidData()
{
    pendingSenderCalls << QStringLiteral("sendQX5PidData");
}

void ZelCNC::sendQX5Encoders()
{
    pendingSenderCalls << QStringLiteral("sendQX5Encoders");
}

void ZelCNC::sendQX5DacOffset()
{
    pendingSenderCalls << QStringLiteral("sendQX5DacOffset");
}

void ZelCNC::sendQX5EncoderMulDiv()
{
    pendingSenderCalls << QStringLiteral("sendQX5EncoderMulDiv");
}

void ZelCNC::sendQX15Config()
{
    pendingSenderCalls << QStringLiteral("sendQX15Config");
}

void ZelCNC::sendIOMappingCfg()
{
    pendingSenderCalls << QStringLiteral("sendIOMappingCfg");
}

void ZelCNC::sendADCMappingCfg()
{
    pendingSenderCalls << QStringLiteral("sendADCMappingCfg");
}

void ZelCNC::sendInputsXorMask()
{
    pendingSenderCalls << QStringLiteral("sendInputsXorMask");
}

void ZelCNC::sendSoftStopTime()
{
    pendingSenderCalls << QStringLiteral("sendSoftStopTime");
}

void ZelCNC::sendBacklashData()
{
    pendingSenderCalls << QStringLiteral("sendBacklashData");
}

void ZelCNC::sendCV2Accel()
{
    pendingSenderCalls << QStringLiteral("sendCV2Accel");
}

void ZelCNC::sendAxisAccelerations()
{
    pendingSenderCalls << QStringLiteral("sendAxisAccelerations");
}

void ZelCNC::sendGearCutterCfg()
{
    pendingSenderCalls << QStringLiteral("sendGearCutterCfg");
}

void ZelCNC::sendSpindleDacChannel()
{
    pendingSenderCalls << QStringLiteral("sendSpindleDacChannel");
}

void ZelCNC::sendOutputsXorMask(unsigned low, unsigned high)
{
    pendingSenderCalls << QStringLiteral("sendOutputsXorMask %1 %2").arg(low).arg(high);
}

void ZelCNC::sendECATCmd(int code)
{
    qDebug() << "ZelCNC::sendECATCmd" << code;
}

void ZelCNC::messageData(const unsigned char *message, int length)
{
    if (!message || length < 1)
        return;
    if (message[0] == '!')
        boardNeedsConfiguration();
    else if (message[0] == 'R' && length >= 3)
        romCrcReceived(quint16(message[1] | message[2] << 8));
}
