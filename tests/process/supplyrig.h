#pragma once

#include <machine/zelcnc.h>
#include <process/khyperthermcom.h>
#include <support/corethreads.h>

#include <QString>
#include <QStringList>

// A power-supply frame as the supply sends it: ">", the text, the sum of the text's
// character codes modulo 256 as two upper-case hexadecimal digits, "<". Worked out here on its
// own, not with the link's code.
inline QString supplyFrame(const QString &text)
{
    int sum = 0;
    for (QChar c : text)
        sum += c.unicode();
    static const char Hex[] = "0123456789ABCDEF";
    return QStringLiteral(">") + text + QLatin1Char(Hex[(sum / 16) % 16]) +
           QLatin1Char(Hex[sum % 16]) + QLatin1Char('<');
}

// The core object as the link's transport: every message it is asked to send is kept, with
// its message code, instead of going to a port or the board.
class SinkCore : public ZelCNC
{
public:
    ~SinkCore() override { stopCoreThreads(*this); }
    void send2Message(quint16 type, const QString &text) override
    {
        types << type;
        sent << text;
    }
    QList<quint16> types;
    QStringList sent;
};

// Hands `text` to the link as one received chunk.
inline void receive(KHyperthermCom &link, const QByteArray &text)
{
    QByteArray chunk = text;
    link.messageHandler(chunk.data());
}
