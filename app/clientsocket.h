#pragma once

#include <QTcpSocket>

// The connection of the command server's one client: reads go to the running server.
class ClientSocket : public QTcpSocket
{
    Q_OBJECT

public:
    // Adopts `descriptor` as a connected read-write socket and hands its reads to the server
    // that `zelServer` names. `name` is kept as the object name.
    ClientSocket(qintptr descriptor, QObject *parent, const char *name);
    ~ClientSocket() override;
};
