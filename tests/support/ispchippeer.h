#pragma once

#include <QByteArray>
#include <QHash>
#include <QIODevice>
#include <QMutex>
#include <QString>
#include <QStringList>
#include <QPair>
#include <QVector>

#include <atomic>
#include <functional>
#include <thread>

class IspChipPeer;

// The chip end of an in-memory link: what the flasher writes goes to the peer, and the peer's
// answers are ready to read at once.
class IspMemoryLink : public QIODevice
{
public:
    explicit IspMemoryLink(IspChipPeer &peer) : m_peer(peer) {}
    qint64 bytesAvailable() const override { return m_out.size() + QIODevice::bytesAvailable(); }
    bool isSequential() const override { return true; }
    void push(const QByteArray &bytes) { m_out += bytes; }
    // The flasher's writes and reads in order, as "w<count>" and "r<count>".
    QStringList traffic() const { return m_traffic; }

protected:
    qint64 readData(char *data, qint64 maxSize) override;
    qint64 writeData(const char *data, qint64 maxSize) override;

private:
    IspChipPeer &m_peer;
    QByteArray m_out;
    QStringList m_traffic;
};

// An NXP LPC boot loader as the flasher meets it on its serial line: "?" is answered with
// "Synchronized", the "Synchronized" line and the oscillator line are echoed with "OK", any
// other command line is echoed with the return code 0, and scripted lines get the answer given
// for them instead. A silent peer answers nothing. "K" answers the version 0, 1 and 2, and "J"
// the part identification set with setPartId (nothing after the return code without one).
//
// With a memory model (setMemory) the peer keeps a flash and a RAM as a chip does: "P" prepares
// sectors, "E" erases prepared sectors to 0xFF, "C" programs prepared flash from the RAM (bits
// can only be cleared, as on a flash that was not erased), "M" compares; each answers 9 for
// sectors not prepared, 7 for a sector outside the flash and 14 for an address outside the
// model. The flash starts as 0x00, the old firmware, and the RAM as 0x00. refuse() answers one
// chosen command with a return code instead, without acting on it.
//
// After an accepted "W <address> <count>" the peer takes the data as the chip does: UU-encoded
// lines are decoded and echoed, and a checksum line is answered with its echo and "OK" when it
// equals the sum of the bytes decoded since the last accepted checksum, with "RESEND" otherwise
// (the group's bytes are then dropped); with binary transfers (LPC8xx) the next count bytes are
// echoed raw. Accepted data bytes are kept (ramData). It runs on the master side of a
// pseudo-terminal (on a thread of its own, so that a flasher call on the test's thread gets
// its answers) or in memory (memoryLink). Everything received is kept.
class IspChipPeer
{
public:
    IspChipPeer();
    ~IspChipPeer();
    IspChipPeer(const IspChipPeer &) = delete;
    IspChipPeer &operator=(const IspChipPeer &) = delete;

    // Opens a pseudo-terminal in raw mode; false when the system gives none.
    bool openPty();
    QString ptyPath() const { return m_ptyPath; }
    // Opened for reading and writing; owned by the peer.
    IspMemoryLink *memoryLink();

    void setSilent(bool silent) { m_silent.store(silent); }
    // Data after a write-to-RAM command comes raw (LPC8xx), not as UU-encoded lines.
    void setBinaryTransfer(bool binary);
    // Changes the echo of each piece of raw data (a short or a wrong echo).
    void setBinaryEcho(std::function<QByteArray(const QByteArray &)> echo);
    // The next `count` checksum lines are answered with RESEND whatever they say, as after a
    // line the chip misread.
    void refuseChecksums(int count);
    // The data bytes of every write-to-RAM, in order: accepted groups of UU lines, raw bytes.
    QByteArray ramData() const;
    // The answer to "?" in place of "Synchronized" and CR LF.
    void setSynchronizedAnswer(const QByteArray &answer);
    void setPartId(quint32 partId);
    void setPartId(quint32 partId, quint32 partId2);
    // Flash sectors from flashBase (bytes, sector 0 first) and ramBytes of RAM from ramStart.
    void setMemory(quint32 flashBase, const QVector<quint32> &sectorSizes, quint32 ramStart,
                   quint32 ramBytes);
    // The occurrence-th command line that starts with letter (1 the first) is echoed with the
    // return code code.
    void refuse(char letter, int code, int occurrence = 1);
    QByteArray flash() const;
    QByteArray ram() const;
    // The command lines received outside data transfers, without their line ends.
    QList<QByteArray> commands() const;
    // The whole answer (echo included) to one received line, e.g. "U 23130\r\n".
    void script(const QByteArray &line, const QByteArray &answer);
    // Bytes sent to the flasher at once, unasked.
    void send(const QByteArray &bytes);
    QByteArray received() const;

    // The answer to bytes received; called by the link ends.
    QByteArray respond(const QByteArray &bytes);

private:
    void serve();
    QByteArray memoryCommand(const QByteArray &line, const QList<QByteArray> &words);
    void storeInRam(const QByteArray &bytes);
    // Offset of address in the flash or the RAM model for count bytes; -1 outside.
    qint64 flashOffset(quint64 address, quint64 count) const;
    qint64 ramOffset(quint64 address, quint64 count) const;
    // The flash sector holding offset, or -1.
    int sectorAt(qint64 offset) const;
    QByteArray takeUuLine(const QByteArray &line, const QByteArray &text);

    // Data bytes still expected after a write-to-RAM command; 0 outside a transfer.
    quint64 m_dataLeft = 0;
    bool m_binary = false;
    std::function<QByteArray(const QByteArray &)> m_binaryEcho;
    QByteArray m_group;  // decoded since the last accepted checksum
    quint64 m_groupSum = 0;
    int m_refuseChecksums = 0;
    QByteArray m_ram;
    QByteArray m_partIdLines;
    QByteArray m_synchronized = "Synchronized\r\n";
    bool m_memoryModel = false;
    quint32 m_flashBase = 0;
    QVector<quint32> m_sectors;
    QByteArray m_flash;
    quint32 m_ramStart = 0;
    QByteArray m_ramModel;
    quint64 m_writeAt = 0; // RAM address of the next data byte of a write to RAM
    int m_preparedFirst = -1;
    int m_preparedLast = -2;
    QHash<char, int> m_seen;
    QHash<char, QPair<int, int>> m_refusals; // letter: occurrence, code
    QList<QByteArray> m_commands;

    mutable QMutex m_lock;
    QByteArray m_received;
    QByteArray m_pending;
    QHash<QByteArray, QByteArray> m_script;
    std::atomic<bool> m_silent{false};
    std::atomic<bool> m_stop{false};
    int m_master = -1;
    int m_slave = -1;
    int m_wakeRead = -1;
    int m_wakeWrite = -1;
    QString m_ptyPath;
    std::thread m_thread;
    IspMemoryLink *m_memory = nullptr;
};
