#pragma once

#include <QByteArray>
#include <QList>
#include <QVector>

// A board variable write (device command 118) decoded from its payload: slave, first
// variable, mask and the 16-bit values of its set mask bits. Slaves 0 to 15 take the short
// form (first variable in one byte), higher slaves the long form (two bytes); `wellFormed`
// when the length byte, the value count of the mask and the trailing zero byte agree with the
// payload's size.
struct VariableWrite {
    enum : int {
        Command = 118,
        MainBoard = 2,
        // Variables 212 to 214 of the main board: setting code, value bits 0 to 15, bits 16
        // to 31.
        MailboxFirst = 212,
        MailboxMask = 7,
    };

    int slave = 0;
    int first = 0;
    quint32 mask = 0;
    QVector<quint16> values;
    bool wellFormed = false;

    static VariableWrite decode(const QByteArray &payload);
    // The mailbox records among `writes` as (code, low, high).
    static QList<QVector<quint16>> mailbox(const QList<VariableWrite> &writes);
};
