#include <app/clientsocket.h>

#include <app/zelserver.h>
#include <machine/zelglobals.h>

ClientSocket::ClientSocket(qintptr descriptor, QObject *parent, const char *name)
    : QTcpSocket(parent)
{
    setObjectName(QString::fromLatin1(name));
    if (zelServer)
        connect(this, &QIODevice::readyRead, zelServer, &ZelServer::readClient);
    setSocketDescriptor(descriptor, QAbstractSocket::ConnectedState, QIODevice::ReadWrite);
}

ClientSocket::~ClientSocket()
{
    disconnect();
}
