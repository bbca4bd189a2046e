#pragma once

#include <QHostAddress>
#include <QMutex>
#include <QObject>
#include <QTimer>
#include <QtGlobal>
#include <atomic>

class CCommon_Master;
class CDevice;
class QUdpSocket;
struct work_mode_t;

// CRead_Master: the reading half of a link master. It owns the link's socket, reads the
// datagrams of its board, finds the frames in them (one frame may span datagrams), checks them
// and hands good payloads to the device; it also tells the device when the board is first
// heard and when it stays silent (the carrier timer). It lives on the thread that made the
// link master (the GUI thread for the motion board), where its socket, its parser, its carrier
// timer and the device's dispatcher run. The writer thread reads `carrierDown`, sets
// `processing` and sends through writeToBoard, all safe from that thread.
//
// The base class has no link of its own (CRUDP_Master is the UDP one): its virtual operations
// only log.
class CRead_Master : public QObject
{
    Q_OBJECT

public:
    static constexpr int ReceiveSize = 65503;
    static constexpr int FrameBufferSize = 256;
    static constexpr int CarrierTimeoutMs = 3000;
    static constexpr quint8 CarrierDownFlag = 0x80;

    explicit CRead_Master(CCommon_Master *master, QObject *parent = nullptr);
    ~CRead_Master() override;

    // Reads one datagram of the board into `receiveBuffer`: its length, or 0 when none is
    // pending or it came from another sender.
    virtual int DataRead();
    virtual bool dataReady();
    // Binds the link; 0 when done (the result of the bind is in `isOpen`).
    virtual int Open();
    virtual int ReOpen();
    virtual void Close();
    virtual void SetConfig(const work_mode_t *m);

    // Starts reading: the carrier timer, the parser and `processing` reset, the link opened.
    void StartProcess();
    // The same on a new socket, after a reopen request found the link unbound; the carrier
    // timer is left as it is.
    void ReStartProcess();
    void StopProcess();
    // Runs the first `length` bytes of `receiveBuffer` through the frame parser.
    void CheckInput(int length);

    // Sends `length` bytes to the board through the link's socket: the writer thread's write.
    // Returns the bytes sent, or -1 when the link is closed, has no board address or the send
    // fails. Any thread.
    int writeToBoard(const unsigned char *data, int length);

public slots:
    // The carrier timer expired: the device is told, the link asked to reopen.
    void Down();
    void slotDataRead();

signals:
    void finished();

public:
    QUdpSocket *socket = nullptr;
    QHostAddress boardAddress;
    quint16 boardPort = 0;
    // The last bind succeeded.
    bool isOpen = false;
    // Good frames are dispatched: set by the writer after its first complete datagram write,
    // cleared by start, restart and stop.
    std::atomic<bool> processing{false};
    // CarrierDownFlag until the first good frame after a start or restart, then 0.
    std::atomic<quint8> carrierDown{CarrierDownFlag};
    // The sequence number the next frame should carry.
    quint8 expectedSeq = 0xFF;
    CDevice *device = nullptr;
    QTimer carrierTimer;
    // 0 nothing yet, 1 good long frame, 2 short frame, 4 length error, 5 CRC error.
    quint8 frameStatus = 0;
    // The frame in progress from its header byte on.
    unsigned char frameBuffer[FrameBufferSize];
    // Bytes of the frame in progress stored so far.
    quint8 framePos = 0;
    qint32 frameLength = 0;
    qint32 crcReceived = 0;
    qint32 crcComputed = 0;
    // 1 hunt, 2 address, 3 length, 4 body, 5 CRC low, 6 CRC high.
    quint8 parserState = 1;
    quint8 headerSyndrome = 0;
    unsigned char receiveBuffer[ReceiveSize];
    CCommon_Master *master;

protected:
    // The board the writer sends to; SetConfig of a link sets it.
    void setBoard(const QHostAddress &address, quint16 port);
    // Makes `socket` the one writeToBoard sends on (after a successful bind), or withdraws it
    // (before the socket is closed or deleted), so the writer never sends on a closed socket.
    void publishSocket();
    void withdrawSocket();
    // Withdraws, disconnects and deletes the socket.
    void deleteSocket();

private:
    void resetLinkState();
    void connectSocket();
    void frameEvents();

    // Guards the descriptor and the board's address that writeToBoard uses.
    QMutex m_linkLock;
    qintptr m_descriptor = -1;
    quint32 m_boardIPv4 = 0;
    quint16 m_boardPort = 0;
    bool m_boardSet = false;
};
