/*
 * Binds a UDP socket for the board link and passes on only datagrams from the board's IPv4
 * address. Until SetConfig has given such an address, DataRead drops what it takes from the
 * socket. Open replaces the old socket and publishes the new one to the writer only after a
 * successful bind.
 */
#include <motion/crudp_master.h>

#include <core/kmessage.h>
#include <motion/work_mode_t.h>

#include <QUdpSocket>

quint16 CRUDP_Master::MasterPort = 4221;

CRUDP_Master::CRUDP_Master(CCommon_Master *master, QObject *parent) : CRead_Master(master, parent)
{
}

CRUDP_Master::~CRUDP_Master()
{
    // The base destructor deletes the socket afterwards.
    Close();
}

static bool isBound(const QUdpSocket *socket)
{
    return socket && socket->state() == QAbstractSocket::BoundState;
}

int CRUDP_Master::DataRead()
{
    if (!isBound(socket) || !socket->hasPendingDatagrams())
        return 0;
    QHostAddress sender;
    const qint64 length =
        socket->readDatagram(reinterpret_cast<char *>(receiveBuffer), ReceiveSize, &sender);
    if (length <= 0)
        return 0;
    bool senderIPv4 = false;
    bool boardIPv4 = false;
    // Only the addresses are compared; the sender's port plays no part.
    const quint32 from = sender.toIPv4Address(&senderIPv4);
    const quint32 board = boardAddress.toIPv4Address(&boardIPv4);
    // Anything but the board is dropped without a word.
    if (!senderIPv4 || !boardIPv4 || from != board)
        return 0;
    return int(length);
}

bool CRUDP_Master::dataReady()
{
    return isBound(socket) && socket->hasPendingDatagrams();
}

int CRUDP_Master::Open()
{
    kmessage(tr("Ethernet/UDP interface opened. IP:") + boardAddress.toString(), 0);
    deleteSocket();
    socket = new QUdpSocket(this);
    // IPv4 alone: the boards speak IPv4, and the writer's sends on the descriptor need its
    // address family.
    isOpen = socket->bind(QHostAddress::AnyIPv4, systemPort ? quint16(0) : MasterPort);
    // Moves on after a failed bind too, so the next open tries another port: 4221, then 4222.
    if (MasterPort != 0 && !systemPort)
        ++MasterPort;
    if (isOpen)
        publishSocket();
    return 0;
}

int CRUDP_Master::ReOpen()
{
    dataReady();
    return 0;
}

void CRUDP_Master::Close()
{
    if (!isOpen)
        return;
    isOpen = false;
    // Withdrawn before the close, so the writer cannot send on a closed descriptor.
    withdrawSocket();
    if (socket)
        socket->close();
}

void CRUDP_Master::SetConfig(const work_mode_t *m)
{
    // m must not be null.
    setBoard(QHostAddress(work_mode_t::text(m->ipAddress)), m->udpPort);
}
