#pragma once

#include <QAtomicInt>
#include <QMutex>
#include <QSerialPortInfo>
#include <QString>
#include <QThread>
#include <QTime>
#include <QWaitCondition>

#include <atomic>

class QIODevice;
class QSerialPort;
struct LpcContext;

// Normalises the line ends of a command or an answer: a run of CR and LF becomes one LF, and
// is dropped at the very start. out may be in.
void FormatCommand(const char *in, char *out);

// The flasher of an NXP LPC microcontroller over its serial boot loader. The caller's (GUI)
// thread creates it, chooses the port and the speed and hands it a firmware file with burn();
// the image is loaded in the caller's thread, and the download runs on the flasher's own
// worker thread, which reports one result code per download through lpcDownloadFinished and
// then sleeps until the next burn. Progress texts go to the flasher log LPCout (lpcout.h).
//
// The link primitives work on a QIODevice: the worker's serial port in the program, or a
// device handed in with setLink (an in-memory chip peer) when they are called directly.
class KLPC : public QThread
{
    Q_OBJECT

public:
    // Results beside the download's own codes: the image was refused before anything was sent.
    static constexpr int ImageNotLoaded = 0x1000;
    // Loader results beside 0 (loaded): an unknown record type, data or a base outside the
    // image's 4 MiB window, a record whose checksum is wrong or missing.
    static constexpr int LoadUnknownRecord = 55;
    static constexpr int LoadOutOfRange = 69;
    static constexpr int LoadBadChecksum = 70;
    // Transfer results: a data echo differed, the checksum of a group of 20 lines or of the
    // last shorter group was refused three times.
    static constexpr int TransferBadEcho = 0x1006;
    static constexpr int TransferGroupRefused = 0x1007;
    static constexpr int TransferLastGroupRefused = 0x1008;
    // Bytes of data in one UU-encoded line, lines between two checksums.
    static constexpr unsigned UuLineBytes = 45;
    static constexpr unsigned UuGroupLines = 20;

    // receiveTimeoutDivisor divides every receive time-out (1 in the program; tests of a
    // silent line pass more, so that they stay short).
    explicit KLPC(int receiveTimeoutDivisor = 1);
    ~KLPC() override;

    void setPort(const QSerialPortInfo &info);
    // A port the system does not list (a pseudo-terminal, a udev link), by its path; it takes
    // the place of the port given with setPort until set empty again.
    void setPortLocation(const QString &location);
    void setBRate(QString text);
    // 0: refused, a download runs; 1: accepted. port, when open, is closed for the flasher and
    // opened again when the flasher is destroyed.
    int burn(QByteArray *image, QSerialPort *port);

    // Replaces the build's unscrambling key for this process.
    static void setScrambleKey(quint32 seed, quint32 step);
    static bool hasScrambleKey();

    int loadHexFile(QByteArray *text);
    unsigned char Ascii2Hex(char c);
    // One whole programming run on the open link: 0, -1 for a chip of no known family, or a
    // result code (0x1001 ... 0x1009, or a base 0x1100 ... 0x1800 plus the chip's return code).
    int download();
    // The chip's return code in a normalised answer (the number after its first line end), its
    // text reported; -1 when there is none.
    int GetAndReportErrorNumber(const char *answer);
    // Reports the text of a return code: the three about addresses to the flasher log, the
    // others to the debug log, nothing for 255.
    void NxpOutputErrorMessage(unsigned char code);

    // A result code made of a base (0x1100, 0x1200, ...) and the chip's ISP return code: codes
    // outside 0-255, and -1 for none read, count as 255, so a result never reaches the next base.
    static int ispResult(int base, int returnCode);

    // RAM start and RAM write buffer of the detected chip's family; 0xFFFFFFFF, with a trace,
    // for a chip of no known family.
    quint32 returnValueLpcRamStart();
    quint32 returnValueLpcRamBase();
    // True when imageBase lies in the detected chip's RAM: the UU-encoded transfer then takes
    // every byte 512 further on in the image.
    bool imageBaseInRam() const;

    // Sends count bytes from image offset imageOffset after an accepted write-to-RAM command:
    // binary for the LPC8xx family, UU-encoded lines otherwise. 0, or a Transfer... result.
    int transferToRam(quint32 imageOffset, quint32 count);
    int sendUuEncoded(quint32 imageOffset, quint32 count);
    int sendBinary(quint32 imageOffset, quint32 count);
    // Builds the 45-byte line of image bytes from position from into line ("M", 60 characters,
    // CR LF and a zero; 64 bytes at least) and returns the sum of its raw bytes. Positions at or
    // past imageLength read 0xFF, the value of erased flash.
    static unsigned uuEncodeLine(const QByteArray &image, quint32 imageLength, quint64 from,
                                 char *line);

    void setLink(QIODevice *device);
    void sendComPort(const char *text);
    void sendComPortBlock(const char *data, unsigned count);
    void receiveComPortBlock(QByteArray &into, int maxCount);
    void receiveComPort(char *buffer, unsigned maxLength, unsigned *length, unsigned maxLines,
                        unsigned timeoutMs);
    int receiveComPortBlockComplete(char *buffer, int count, unsigned timeoutMs);
    int sendAndVerify(const char *command, char *answer, int answerSize);

    void DebugAppend(QString text);
    void DebugPrintf(unsigned level, const char *format, ...)
#if defined(__GNUC__)
        __attribute__((format(printf, 3, 4)))
#endif
        ;
    void DumpString(int level, const void *data, unsigned long long size, const char *format);

    const LpcContext &lpcContext() const { return *context; }
    // Written by the caller's thread only while the worker is idle.
    LpcContext &lpcContext() { return *context; }
    int baud() const { return baudRate; }

signals:
    // Emitted on the worker thread with the flasher's lock held, once the port is closed:
    // connect it queued (the default across threads); a direct receiver must not call burn.
    void lpcDownloadFinished(int result);

public slots:
    void run() override;

private:
    bool linkOpen() const;
    unsigned scaled(unsigned timeoutMs) const;
    bool imageAcceptable(int loadResult) const;
    bool checksumExchange(unsigned checksum, unsigned lines);
    // The phases of download; each gives 0 to go on, or the download's result.
    int synchronizeChip();
    int identifyChip();
    int patchVectorChecksum();
    // True when the image lies wholly in the detected chip's RAM.
    bool ramImage() const;
    int eraseFlash(quint32 sectorCount);
    // One block of block bytes at offset of a sector whose part of the image is sectorLength
    // bytes from image offset sectorStart: written to RAM, then (a flash image) copied to the
    // flash and compared.
    int programBlock(quint32 sector, quint32 sectorStart, quint32 sectorLength, quint32 offset,
                     quint32 block);

    LpcContext *context = nullptr;
    QSerialPort *serial = nullptr;
    QTime startTime;
    QTime endTime;
    QSerialPortInfo portInfo;
    int baudRate = 115200;
    int receiveTimeoutMs = 10000; // ms
    QSerialPort *externalPort = nullptr;
    std::atomic<bool> idle{true};
    QMutex wakeMutex;
    QWaitCondition wakeCondition;

    QString m_portLocation;
    QIODevice *m_link = nullptr;
    int m_divisor = 1;
    bool m_imageRefused = false; // set by burn while the worker is idle, read by the worker
    bool m_wake = false;         // under wakeMutex
    bool m_stop = false;         // under wakeMutex
    // The lines of the checksum group in progress, kept until its checksum is accepted so that
    // they can be sent again; fixed storage, so that no line allocates.
    char sendbuf[UuGroupLines][128] = {};
};
