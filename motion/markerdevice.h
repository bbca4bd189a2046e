#pragma once

#include <core/zelcnc_hw_t.h>
#include <motion/cdevice.h>
#include <motion/device_plc_data_t.h>

#include <QFile>
#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>
#include <QtGlobal>

class CCommon_Master;

// MarkerDevice: the driver of one external unit (a second controller board or a head-control
// board) on a link master of its own. It keeps the link alive (a ping every second, a restart
// after 3 s without a packet), pushes the unit's configuration in stages after each link-up or
// unit restart (markerdevice_configure.cpp), decodes the unit's packets, queues its hardware
// status records for the core object under MarkerMutex and offers the core object the unit's
// commands. Everything runs on the GUI thread but the master's writer; the status queue is
// shared with the core object's drain.
class MarkerDevice : public CDevice
{
    Q_OBJECT

public:
    // Mailbox variables 212 to 214 carry a setting code and its 32-bit argument.
    static constexpr int MailboxVariable = 212;
    // The value the unit's firmware expects with mailbox code 222 to count the host alive.
    static constexpr quint32 KeepAliveValue = 0x5A5AA5A5;
    static constexpr int PingIntervalMs = 1000;
    static constexpr int NoTrafficMs = 3000;
    static constexpr int LinkUpConfigureMs = 40;
    static constexpr int RestartConfigureMs = 30;
    // The unit's image lands this many bytes into its storage; the checksum covers at most
    // ChecksumBytes of the image.
    static constexpr int RomOffset = 8192;
    static constexpr int ChecksumBytes = 16384;
    // A sector command is 62, the sector number, the size byte and the data, within one frame.
    static constexpr int MaxSectorSize = 234;
    static constexpr int StatusValueCount = 4;
    static constexpr int Hw1ValueCount = 22;

    explicit MarkerDevice(CCommon_Master *master, QObject *parent = nullptr);
    ~MarkerDevice() override;

    // CDevice.
    void Dispatcher(unsigned char *packet, unsigned int count) override;
    double GetAddTime(double value) override;
    void EventStartProgram() override;
    void EventStopProgram();
    void CarrierRestrored() override;
    void DeviceUpEvent() override;
    void DeviceDownEventReal() override;

    // The link: started and stopped by the core object (the unit's enable variable).
    void start();
    void stop();

    // Commands.
    void setVariables(int first, unsigned mask, unsigned short *values);
    void setVariableX(unsigned char type, int number, unsigned short value);
    void sendMasterVar(int n, unsigned short value);
    void setOutputs08(unsigned char group, unsigned char value);
    void sendOutputsXORMask();
    // One byte of the newest queued status record; 0 when none is queued or the group is out
    // of range. Input groups 0-7 are the bytes of `inputs`, 8-15 those of `inputs_hi`; output
    // groups 0-7 those of `outputs`.
    unsigned char getInputs08(unsigned char group);
    unsigned char getOutputs08(unsigned char group);
    void send2device(unsigned char code, unsigned char *bytes, unsigned n);
    void directPLC(const QString &name, unsigned parameter);
    void handleBroadcast(int n);
    // The unit's analogue values beyond those of its status record, from its last 'h' packet:
    // ADC values 0 to 8 (entries 0 to 8) and PWM values 0 to 5 (entries 16 to 21); 0 for
    // another index.
    quint16 extraAdc(int i) const;
    quint16 extraPwm(int i) const;

    // Takes a status record the core object took from `statusQueue`; the record stays the
    // caller's.
    void dispatchMessage(zelcnc_hw_t *record);

    // Packet and message decoders; `length` counts the bytes from the address byte on
    // (messageData: from the message letter on).
    void hwData(const unsigned char *packet, int length);
    void hw1Data(const unsigned char *packet, int length);
    void positionData(const unsigned char *packet, int length);
    void messageData(const unsigned char *message, int length);
    void dispatchMessage8(const zelcnc_hw_t *record);

    // The configuration push (markerdevice_configure.cpp).
    int askRomFsCRC();
    int burnRomFS();
    void burnRomFS_End();
    void setPidCfg(unsigned char channel, autogas_pid_config_t *config);
    void sendPidCfg(unsigned char channel);
    void addPidTask(int channel, int selector, int id, double setValue, double riseTime);
    void updatePidTask_RiseTime(int channel, int id, int value);
    void sendPLCPidTasks(unsigned char channel);
    void sendPLCEvents();
    void sendAllPidCfg();
    // The image file: profiles folder, profile, "plc.data" and romFileName.
    QString romFilePath() const;

public slots:
    void noTraffic();
    void pingTheBoard();
    void configure();

signals:
    // The broadcast PLC procedure of unit `id` (its number less 1) is done.
    void broadcastReady(int id);

public:
    bool linkRunning = false;
    QString unitAddress;
    quint16 unitPort = 0;
    qint32 unitNumber = -1;
    qint32 runningBroadcast = -1;
    bool notConfigured = true;
    qint32 configureStage = 0;
    QTimer configureTimer;
    QTimer pingTimer;
    QTimer noTrafficTimer;
    qint32 packetCount = 0;
    qint32 packetCycle = 0;
    // Guarded by MarkerMutex; the records are owned by the queue until taken.
    QList<zelcnc_hw_t *> statusQueue;
    qint32 queuedCount = 0;
    qint32 readCmd = 0;
    qint32 workCmd = 0;
    quint16 bufferFill = 0;
    qint32 unitState = 0;
    // The input word (inputs 0 to 63) of the last status record the core object handled.
    quint64 lastInputs = 0;
    qint32 lastTick = 0;
    double referencePoint[9] = {};
    double axisSpeeds[8] = {};
    quint16 statusValues[StatusValueCount] = {};
    quint16 hw1Values[Hw1ValueCount] = {};
    QString unitInfo;
    qint32 unitWord = 0;
    int unitIp[4] = {};
    int unitMac[6] = {};
    qint32 romCrcMismatches = 0;
    device_plc_data_t plcData;
    bool pidTasksChanged = false;

    // The ROM image.
    QFile romFile;
    QString romFileName;
    qint32 romSize = 0;
    quint16 romCrc = 0;
    quint16 unitRomCrc = 0;
    qint32 romSector = 0;

private:
    // A device command: the code and `n` argument bytes, as core command 0x6003.
    void sendCommand(unsigned char code, const unsigned char *bytes, unsigned n);
    void mailbox(quint16 code, quint16 low, quint16 high, int count = 3);
    void stopMaster();
    void restartConfigure(int intervalMs);
    void romReply(quint16 crc);
    int sectorSize() const;
    // Opens the image read-only; false (and the operator message) when it cannot.
    bool openRomFile(const QString &path);
    quint16 romChecksum();
};
