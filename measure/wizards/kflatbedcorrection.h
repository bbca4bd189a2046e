#pragma once

#include <machine/kflatbedcorrectionbase.h>

#include <QObject>
#include <QTimer>
#include <QtGlobal>

// KFlatbedCorrection: the machine's flatbed Z correction (the switch, the reference height and
// the measured points of its settings) turned into a table of 64 x 64 signed bytes and sent to
// the board, one line of 64 values per packet of device command 118, one packet every 30 ms.
// Value [i][k] is the correction at node (i, k) of X index i and Y index k, in units of 8 Z
// motor steps, within -125 .. 125; node (i, k) lies at X = i * 2^shift / (X steps per mm) and
// Y = k * 2^shift / (Y steps per mm). The application installs it as the core object's
// flatbed correction, which the core object makes and owns; it reaches the core object
// through `zelcnc` and sends nothing once that is gone. GUI thread.
class KFlatbedCorrection : public QObject, public KFlatbedCorrectionBase
{
    Q_OBJECT

public:
    static constexpr int Lines = 64;
    // Bytes of one packet: the 13-byte head, 64 values, two zero bytes.
    static constexpr int PacketLength = 79;
    static constexpr int MaxValue = 125;

    explicit KFlatbedCorrection(QObject *parent = nullptr);
    ~KFlatbedCorrection() override;
    KFlatbedCorrection(const KFlatbedCorrection &) = delete;
    KFlatbedCorrection &operator=(const KFlatbedCorrection &) = delete;

    flatbed_correction_cfg_t &config() override { return m_config; }
    // The table computed from the settings as they are now and sent from line 0 (a send in
    // progress starts again); the upper soft limits of X and Y give the area it covers.
    void init() override;

    // The last table computed and its grid shift (the base-2 logarithm of the node spacing in
    // motor steps).
    qint8 value(int i, int k) const { return m_table[i][k]; }
    int gridShift() const { return m_gridShift; }
    // The line the next packet carries (0 .. 64), and whether packets are still due.
    int packetIndex() const { return m_packetIndex; }
    bool isActive() const { return m_sendTimer.isActive(); }
    const QTimer *sendTimer() const { return &m_sendTimer; }

public slots:
    // Sends the line of the packet index and moves on; the timer stops after the last line,
    // or at once when the core object is gone.
    void sendCorrection();

private:
    // The packet of line `line` of the table.
    void packet(int line, unsigned char (&payload)[PacketLength]) const;

    flatbed_correction_cfg_t m_config;
    int m_gridShift = 0;
    // Byte 9 of the packets: the grid shift, 0 while the correction is off.
    unsigned char m_shiftByte = 0;
    qint8 m_table[Lines][Lines] = {};
    int m_packetIndex = 0;
    QTimer m_sendTimer;
};
