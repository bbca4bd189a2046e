// Stand-ins for what other branches build: the EtherCAT command writes a debug line, and the
// board messages' dispatch hands on '!' and 'R' to the push. Each entry goes once its real
// one lands.
#include <machine/zelcnc.h>

#include <QDebug>

void ZelCNC::sendECATCmd(int code)
{
    qDebug() << "ZelCNC::sendECATCmd" << code;
}

