#pragma once

#include <machine/zelsystemserialport.h>

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

class QSocketNotifier;

// A serial peer on a pseudo-terminal pair in raw mode: the program under test opens the slave
// side (slaveName()) as its serial port, the peer keeps the master side. It answers from a table
// of (request bytes -> reply bytes): when what it read since its last answer ends with a request,
// it writes the reply, in the chunks the table gives, one chunk per turn of the event loop. It
// records everything it read. GUI thread.
class PtyPeer : public QObject
{
    Q_OBJECT

public:
    explicit PtyPeer(QObject *parent = nullptr);
    ~PtyPeer() override;

    bool isValid() const { return m_master >= 0; }
    QString slaveName() const { return m_slaveName; }

    // Answers `request` with `reply`, split into chunks of the given sizes (what is left after
    // them goes as one more chunk); the whole reply at once without sizes.
    void answer(const QByteArray &request, const QByteArray &reply, const QList<int> &chunks = {});
    // Writes bytes to the program now, in the given chunks.
    void send(const QByteArray &bytes, const QList<int> &chunks = {});
    // Closes the peer's side: the program's writes then fail.
    void closePeer();

    QByteArray read() const { return m_read; }
    // The line settings the program's side set: the output baud rate and the data bits; 0 when
    // they cannot be read.
    int baudRate() const;
    int dataBits() const;

signals:
    void bytesRead();

private:
    struct Answer {
        QByteArray request;
        QByteArray reply;
        QList<int> chunks;
    };

    void readMaster();
    void writeChunks(QList<QByteArray> chunks);

    int m_master = -1;
    int m_slave = -1;
    QString m_slaveName;
    QSocketNotifier *m_notifier = nullptr;
    QList<Answer> m_answers;
    QByteArray m_read;
    QByteArray m_sinceAnswer;
};

// The system serial port of a test: it lists the locations it is given (the pty's slave name,
// or a path that is no serial port) in place of the system's ports.
class PtySerialPort : public ZelSystemSerialPort
{
public:
    explicit PtySerialPort(QStringList locations, QObject *parent = nullptr)
        : ZelSystemSerialPort(parent), m_locations(std::move(locations))
    {
    }

    QStringList availablePorts() const override { return m_locations; }

private:
    QStringList m_locations;
};
