// Senders of the job control and the cutting process that the configuration push calls; each
// writes a debug line until its subsystem is built.
#include <machine/zelcnc.h>

#include <QDebug>

void ZelCNC::thcConfigure()
{
    qDebug() << "ZelCNC::thcConfigure";
}

void ZelCNC::sendHControlSpeed()
{
    qDebug() << "ZelCNC::sendHControlSpeed";
}

void ZelCNC::updateLaserCfg()
{
    qDebug() << "ZelCNC::updateLaserCfg";
}

void ZelCNC::sendHControlConfig()
{
    qDebug() << "ZelCNC::sendHControlConfig";
}

void ZelCNC::dev_thcCfg()
{
    qDebug() << "ZelCNC::dev_thcCfg";
}

void ZelCNC::sendTHC_OnDelay(double delay)
{
    qDebug() << "ZelCNC::sendTHC_OnDelay" << delay;
}
