// Stand-ins for what other branches build: the EtherCAT command writes a debug line, and the
// board messages' dispatch hands on '!' and 'R' to the push. Each entry goes once its real
// one lands.
#include <machine/zelcnc.h>

#include <QDebug>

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
