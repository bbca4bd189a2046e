#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QTcpSocket>
#include <QtTest>

// A client of the command server on 127.0.0.1 that keeps everything it received.
class Client
{
public:
    explicit Client(quint16 port) { socket.connectToHost(QHostAddress::LocalHost, port); }
    bool connected()
    {
        return QTest::qWaitFor([this] { return socket.state() == QAbstractSocket::ConnectedState; },
                               5000);
    }
    // Sends `bytes` and waits until `prompts` more prompts have arrived; answers what came
    // (what came within 30 s when they do not: the caller's comparison shows it). A login
    // digests its password over many rounds, which a sanitized build on a loaded machine
    // takes seconds for.
    QByteArray send(const QByteArray &bytes, int prompts = 1)
    {
        const int before = promptCount();
        const int from = received.size();
        socket.write(bytes);
        const bool arrived =
            QTest::qWaitFor([&] { return (take(), promptCount() >= before + prompts); }, 30000);
        Q_UNUSED(arrived);
        return received.mid(from);
    }
    // Waits until the server has closed the connection (30 s at most, as for a reply).
    bool closedByServer()
    {
        return QTest::qWaitFor(
            [this] {
                take();
                return socket.state() == QAbstractSocket::UnconnectedState;
            },
            30000);
    }
    void take() { received += socket.readAll(); }
    int promptCount() const { return received.count("cmd>") + received.count("prg>"); }

    QTcpSocket socket;
    QByteArray received;
};
