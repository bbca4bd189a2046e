#pragma once

#include <support/boardframe.h>
#include <support/variablewrite.h>

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QUdpSocket>
#include <QVector>
#include <memory>
#include <optional>
#include <vector>

class QTimer;

// A command as it reached the board: the first payload byte of a long frame and the rest.
struct BoardCommand {
    int command = 0;
    QByteArray payload;
    bool operator==(const BoardCommand &o) const
    {
        return command == o.command && payload == o.payload;
    }
};

char *toString(const BoardCommand &command);

// A controller board played by a test: a UDP socket on `address` (127.0.0.1 unless given), on
// the port the system picks unless one is given. It lives on the test's thread and reads and
// sends on its event loop, so a test waits for it with QTRY_* or QSignalSpy::wait.
//
// It keeps every datagram received with its sender's port, and every frame in them, decoded
// with its own codec (BoardFrame): polls, long frames with their restart flag and sequence,
// and the commands, variable writes and mailbox records they carry. Its peer is the sender of
// the last datagram (the link writer's poll is the first), and its frames go there, numbered
// from 0 like a board's. A script answers the firmware version request (command 86) with a
// 'v' packet and the ROM CRC request (mailbox code 20) with an 'M' 'R' message when asked to;
// packets go out on cue or periodically; a silent board sends nothing; bad frames and short
// packets go out on request.
class FakeBoard : public QObject
{
    Q_OBJECT

public:
    enum : int {
        VersionRequest = 86,
        RomCrcRequest = 20, // mailbox setting code
        NameLength = 12,    // the board name of a 'v' packet
    };

    // The fields of an 'H' packet (the board's status), set by name; packet() lays them out.
    struct Status {
        quint64 inputs = 0;     // inputs 0 to 63, bit n = input n
        quint64 outputs = 0;    // outputs 0 to 63
        quint64 inputs_hi = 0;  // inputs 64 to 127
        quint32 inputs_top = 0; // inputs 128 to 159
        quint16 pwm[8] = {};
        quint16 adc[8] = {};
        quint16 dac[2] = {};
        quint16 plc_proc = 0; // the running PLC procedure
        quint16 msg_code = 0; // 0: no message
        quint8 msg_param[8] = {};
        quint64 inputs_ext = 0; // the extended input block of newer firmware
        QByteArray packet() const;
    };

    explicit FakeBoard(const QHostAddress &address = QHostAddress::LocalHost, quint16 port = 0);
    ~FakeBoard() override;

    bool isBound() const { return m_bound; }
    quint16 port() const { return m_socket.localPort(); }
    bool hasPeer() const { return m_peerPort != 0; }
    quint16 peerPort() const { return m_peerPort; }

    // What came in, oldest first.
    const QList<QByteArray> &datagrams() const { return m_datagrams; }
    const QList<quint16> &senderPorts() const { return m_senderPorts; }
    const QList<BoardFrame> &frames() const { return m_frames; }
    // The payloads of the long frames, their command byte first.
    QList<QByteArray> payloads() const;
    QList<BoardCommand> commands() const;
    QList<VariableWrite> writes() const;
    // The mailbox records as (code, low, high).
    QList<QVector<quint16>> mailbox() const;
    void clearLog();

    // Packets, from the type letter on.
    static QByteArray versionPacket(int major, int minor, const QByteArray &name);
    static QByteArray romCrcPacket(quint16 crc);
    static QByteArray messagePacket(char subType, const QByteArray &body);
    static QByteArray alarmPacket(char letter, qint32 value);
    static QByteArray resetPacket(int major, int minor);
    // A '6' status: buffer fill, read and work command numbers, state, tick, one step count
    // per set bit of the axis mask.
    static QByteArray positionPacket(int fill, qint32 readCmd, qint32 workCmd, int state, int tick,
                                     quint8 axisMask = 0, const QVector<qint32> &steps = {});
    // Any other letter ('E', 'D', 'c', ...) with its body.
    static QByteArray packet(char letter, const QByteArray &body);

    // Scripted answers.
    void answerVersion(int major, int minor, const QByteArray &name);
    void answerRomCrc(quint16 crc);

    // A long frame with the next sequence number, to the peer.
    void sendPacket(const QByteArray &payload);
    void sendStatus(const Status &status) { sendPacket(status.packet()); }
    // `payload` sent every `ms` ms, each time with the next number, until stopPeriodic().
    void sendPeriodically(const QByteArray &payload, int ms);
    void stopPeriodic();
    // A silent board sends nothing, scripted answers and periodic packets included; it keeps
    // listening.
    void setSilent(bool silent) { m_silent = silent; }
    bool isSilent() const { return m_silent; }
    // Its frames carry the link-restart flag while set.
    void setRestartFlag(bool on) { m_restart = on; }

    // On request, frames a reader must drop; they take no sequence number.
    void sendBadCrc(const QByteArray &payload);
    void sendZeroLength();
    // A good frame that carries only the first `length` bytes of `payload`.
    void sendTruncated(const QByteArray &payload, int length);

    // Raw datagrams: to the peer, or to a port of 127.0.0.1 (before the peer is known). True
    // when the whole datagram went out.
    bool sendDatagram(const QByteArray &datagram);
    bool sendTo(const QByteArray &datagram, quint16 port);

    // The board's boot loader: a second socket on port 4242 of `address` (a loopback address
    // of the test's own, since the port is fixed), keeping every datagram with its sender.
    // Replies go from it to port 4243 of the same address, where the core object listens.
    struct LoaderDatagram {
        QByteArray bytes;
        QHostAddress sender;
        quint16 senderPort = 0;
    };
    enum : quint16 { LoaderPort = 4242, LoaderHostPort = 4243 };
    bool listenAsLoader(const QHostAddress &address);
    const QList<LoaderDatagram> &loaderDatagrams() const { return m_loaderDatagrams; }
    bool sendLoaderReply(const QByteArray &reply);

signals:
    void datagramReceived();
    void loaderDatagramReceived();
    // A long frame's payload, command byte first, once it is logged.
    void commandReceived(const QByteArray &payload);

private:
    void read();
    void answer(const QByteArray &payload);
    QByteArray nextFrame(const QByteArray &payload);

    QUdpSocket m_socket;
    bool m_bound = false;
    QHostAddress m_peer;
    quint16 m_peerPort = 0;
    QList<QByteArray> m_datagrams;
    QList<quint16> m_senderPorts;
    QList<BoardFrame> m_frames;
    int m_sequence = 0;
    bool m_silent = false;
    bool m_restart = false;
    std::optional<QByteArray> m_versionAnswer;
    std::optional<quint16> m_romCrcAnswer;
    std::vector<std::unique_ptr<QTimer>> m_periodic;
    std::unique_ptr<QUdpSocket> m_loader;
    QHostAddress m_loaderAddress;
    QList<LoaderDatagram> m_loaderDatagrams;
};
