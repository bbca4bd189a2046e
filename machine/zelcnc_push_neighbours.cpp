// Senders of the job control and the cutting process that the configuration push calls; each
// writes a debug line until its subsystem is built.
#include <machine/zelcnc.h>

#include <QDebug>

void ZelCNC::updateLaserCfg()
{
    qDebug() << "ZelCNC::updateLaserCfg";
}
