/*
 * Turns the bytes of a board link into checked frames and hands their payloads to the device,
 * while a second thread may send on the same socket. Starting opens the link and connects
 * readyRead to slotDataRead, which drains DataRead and feeds the bytes to CheckInput; a frame with
 * a good CRC goes on to frameEvents. The parser's state lives in members, so a frame cut by the
 * end of a datagram continues in the next. The descriptor has to be withdrawn before the socket is
 * closed or deleted, because writeToBoard sends on it under m_linkLock.
 */
#include <motion/cread_master.h>

#include <core/crc.h>
#include <core/debuglog.h>
#include <core/zelcncbase.h>
#include <motion/cdevice.h>
#include <motion/linkframe.h>

#include <QDebug>
#include <QUdpSocket>
#include <cerrno>
#include <cstring>
#include <netinet/in.h>
#include <sys/socket.h>

// A loader answer of the board: 32 bytes, the first 16 being 160, 165, ..., 235.
static const int LoaderAnswerSize = 32;

static bool isLoaderAnswer(const unsigned char *data, int length)
{
    if (length != LoaderAnswerSize)
        return false;
    for (int k = 0; k < 16; ++k) {
        if (data[k] != 160 + 5 * k)
            return false;
    }
    return true;
}

// The high nibble marks a header; the low one is the syndrome that the address byte after it has
// to match.
static bool isHeader(unsigned char b)
{
    return (b & 0xF0) == LinkHeader;
}

CRead_Master::CRead_Master(CCommon_Master *master, QObject *parent)
    : QObject(parent), master(master)
{
    std::memset(frameBuffer, 0x99, sizeof frameBuffer);
    std::memset(receiveBuffer, 0, sizeof receiveBuffer);
    carrierTimer.setInterval(CarrierTimeoutMs);
}

CRead_Master::~CRead_Master()
{
    // Taken back under the lock first, so a send on another thread either ends before the socket
    // is deleted or finds -1.
    withdrawSocket();
    delete socket;
    socket = nullptr;
}

int CRead_Master::DataRead()
{
    qWarning() << "CRead_Master::DataRead: no link to read";
    return 0;
}

bool CRead_Master::dataReady()
{
    return false;
}

int CRead_Master::Open()
{
    qDebug() << "CRead_Master::Open: no link to open";
    return -1;
}

int CRead_Master::ReOpen()
{
    qDebug() << "CRead_Master::ReOpen: no link to open";
    return -1;
}

void CRead_Master::Close() {}

void CRead_Master::SetConfig(const work_mode_t *m)
{
    Q_UNUSED(m);
    qWarning() << "CRead_Master::SetConfig: no link to configure";
}

void CRead_Master::resetLinkState()
{
    frameStatus = 0;
    carrierDown = CarrierDownFlag;
    // State 1 sets framePos to 0 at the next byte, so a half-received frame needs no other
    // clearing.
    parserState = 1;
    crcReceived = 0;
    crcComputed = 0;
    isOpen = false;
    processing = false;
}

void CRead_Master::connectSocket()
{
    if (socket)
        connect(socket, &QUdpSocket::readyRead, this, &CRead_Master::slotDataRead,
                Qt::DirectConnection);
}

void CRead_Master::StartProcess()
{
    connect(&carrierTimer, &QTimer::timeout, this, &CRead_Master::Down, Qt::UniqueConnection);
    // The timer repeats: Down comes every 3000 ms until the timer is stopped, as frameEvents does
    // on the first good frame.
    carrierTimer.start(CarrierTimeoutMs);
    resetLinkState();
    Open();
    connectSocket();
}

void CRead_Master::ReStartProcess()
{
    deleteSocket();
    resetLinkState();
    Open();
    connectSocket();
}

void CRead_Master::StopProcess()
{
    Close();
    isOpen = false;
    processing = false;
    carrierTimer.stop();
    disconnect(&carrierTimer, nullptr, this, nullptr);
    emit finished();
}

void CRead_Master::Down()
{
    if (device)
        device->DeviceDownEventReal();
    ReOpen();
}

void CRead_Master::slotDataRead()
{
    int length;
    while ((length = DataRead()) > 0)
        CheckInput(length);
}

void CRead_Master::CheckInput(int length)
{
    if (length <= 0)
        return;
    length = qMin(length, ReceiveSize);
    // Tested on the whole datagram before a byte is parsed, so a loader answer leaves the state of
    // a half-received frame as it was.
    if (isLoaderAnswer(receiveBuffer, length)) {
        if (zelcnc)
            zelcnc->handlerZelLoader(receiveBuffer);
        else
            qDebug() << "Loader answer without a core object. Drop";
        return;
    }
    for (int i = 0; i < length; ++i) {
        const unsigned char b = receiveBuffer[i];
        // A frame is at most LinkMaxFrame bytes, so framePos stays inside frameBuffer: states
        // 2 to 6 store at most header, address, L, L body bytes and two CRC bytes.
        if (parserState == 1)
            framePos = 0;
        frameBuffer[framePos++] = b;
        switch (parserState) {
        case 1:
            if (isHeader(b)) {
                headerSyndrome = b & 0x0F;
                parserState = 2;
            }
            break;
        case 2:
            if (sindrome[b] == headerSyndrome) {
                if (b & LinkLongFrame) {
                    parserState = 3;
                } else {
                    frameStatus = 2; // a poll: nothing to dispatch
                    parserState = 1;
                }
            } else if (isHeader(b)) {
                // The byte taken for the header was stray; this one may be the real header.
                frameBuffer[0] = b;
                // parserState stays 2, so the next byte is tried as the address for this header.
                framePos = 1;
                headerSyndrome = b & 0x0F;
            } else {
                parserState = 1;
            }
            break;
        case 3:
            if (b >= 1 && b <= LinkMaxLength) {
                frameLength = b;
                // The CRC starts from 0 at the length byte; header and address stay outside it and
                // are checked by the syndrome.
                crcComputed = crc16_byte(0, b);
                parserState = 4;
            } else {
                frameStatus = 4;
                parserState = 1;
                // The dump has a fixed size, so beyond the bytes of this frame it shows older
                // frames or the 0x99 fill.
                Debug_buffer(frameBuffer, 64, "Length!");
                qWarning().noquote()
                    << QString::asprintf("serial_error_length (b=%d) AnswerLength=%d", b, length);
            }
            break;
        case 4:
            crcComputed = crc16_byte(static_cast<unsigned short>(crcComputed), b);
            // framePos already counts this byte, so framePos - 3 is the number of body bytes
            // stored. With frameLength 5 the fifth one goes to index 7, framePos becomes 8 and the
            // body ends.
            if (framePos - 3 == frameLength)
                parserState = 5; // the sequence byte has arrived
            break;
        case 5:
            crcReceived = b;
            parserState = 6;
            break;
        case 6: {
            // The low byte came first: 0x34 and then 0x12 give 0x1234.
            crcReceived |= b << 8;
            parserState = 1;
            if (crcReceived != crcComputed) {
                frameStatus = 5;
                Debug_buffer(frameBuffer, 32, "CRC!");
                qWarning().noquote() << QString::asprintf(
                    "serial_crc_error (in_crc=%x)  !=  (CRC16 %x)", crcReceived, crcComputed);
                break;
            }
            frameStatus = 1;
            const quint8 sequence = frameBuffer[frameLength + 2];
            // 0 is a peer that restarted its counter.
            if (sequence != 0 && sequence != expectedSeq)
                qWarning().noquote()
                    << QString::asprintf("??SEQ %x +1 != %d", expectedSeq, sequence);
            // Taken from the frame just received, so one gap is logged once and counting goes on
            // from there; 255 wraps to 0.
            expectedSeq = static_cast<quint8>(sequence + 1);
            // Until processing is set, good frames still move expectedSeq, but the device hears
            // nothing and carrierDown keeps its value.
            if (processing)
                frameEvents();
            break;
        }
        default:
            parserState = 1;
        }
    }
}

void CRead_Master::frameEvents()
{
    if (carrierDown) {
        carrierDown = 0;
        // A running timer means the board was being waited for, so the carrier counts as restored;
        // with the timer stopped the device gets its up event.
        if (!carrierTimer.isActive()) {
            if (device)
                device->DeviceUpEvent();
        } else {
            carrierTimer.stop();
            if (device)
                device->CarrierRestrored();
        }
    }
    // The device gets the address byte in front of the payload, then the sequence, the CRC
    // and two bytes without meaning: L + 5 bytes, all inside frameBuffer.
    frameBuffer[2] = frameBuffer[1];
    if (device)
        device->Dispatcher(frameBuffer + 2, unsigned(frameLength + 5));
}

void CRead_Master::setBoard(const QHostAddress &address, quint16 port)
{
    QMutexLocker lock(&m_linkLock);
    boardAddress = address;
    boardPort = port;
    bool ok = false;
    // The writer's own copy, in host byte order. An address that is not IPv4 leaves m_boardSet
    // false, and writeToBoard then returns -1.
    m_boardIPv4 = address.toIPv4Address(&ok);
    m_boardSet = ok;
    m_boardPort = port;
}

void CRead_Master::publishSocket()
{
    QMutexLocker lock(&m_linkLock);
    m_descriptor = socket ? socket->socketDescriptor() : -1;
}

void CRead_Master::withdrawSocket()
{
    QMutexLocker lock(&m_linkLock);
    m_descriptor = -1;
}

void CRead_Master::deleteSocket()
{
    if (!socket)
        return;
    withdrawSocket();
    disconnect(socket, nullptr, this, nullptr);
    socket->close();
    // Later: this may run inside the socket's own readyRead (a device that reopens the link
    // from its dispatcher).
    socket->deleteLater();
    socket = nullptr;
    isOpen = false;
}

int CRead_Master::writeToBoard(const unsigned char *data, int length)
{
    // The reader's QUdpSocket belongs to the reader's thread; the writer sends on its native
    // descriptor under the lock that closing the socket takes, so it never sends on a closed
    // or reused descriptor.
    QMutexLocker lock(&m_linkLock);
    if (m_descriptor < 0 || !m_boardSet || length < 0)
        return -1;
    sockaddr_in to;
    std::memset(&to, 0, sizeof to);
    to.sin_family = AF_INET;
    to.sin_port = htons(m_boardPort);
    to.sin_addr.s_addr = htonl(m_boardIPv4);
    ssize_t sent;
    // A signal can interrupt the call before anything is sent; only that error is tried again.
    do {
        sent = ::sendto(int(m_descriptor), data, size_t(length), 0,
                        reinterpret_cast<const sockaddr *>(&to), sizeof to);
    } while (sent < 0 && errno == EINTR);
    return sent < 0 ? -1 : int(sent);
}
