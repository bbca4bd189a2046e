#pragma once

#include <support/devicerig.h>
#include <support/packetrig.h>

#include <QList>
#include <QVector>

// The mailbox records the core object wrote to the main board, in order: a short record as
// {code, low word, high word}, a long one (variables 212 to 216) as {code, four words}.
inline QList<QVector<quint16>> mailboxRecords(const RecordingCore &cnc)
{
    QList<QVector<quint16>> out;
    for (const VariableWrite &w : cnc.writes()) {
        if (w.slave == VariableWrite::MainBoard && w.first == VariableWrite::MailboxFirst &&
            (w.mask == 7 || w.mask == 31))
            out << w.values;
    }
    return out;
}

// The mailbox records of one code.
inline QList<QVector<quint16>> mailboxRecords(const RecordingCore &cnc, int code)
{
    QList<QVector<quint16>> out;
    for (const QVector<quint16> &r : mailboxRecords(cnc)) {
        if (r.value(0) == code)
            out << r;
    }
    return out;
}

// The four words of a 64-bit value, lowest first, after the code.
inline QVector<quint16> longRecord(int code, quint64 value)
{
    return {quint16(code), quint16(value), quint16(value >> 16), quint16(value >> 32),
            quint16(value >> 48)};
}

inline QVector<quint16> shortRecord(int code, quint32 value)
{
    return {quint16(code), quint16(value), quint16(value >> 16)};
}

// A board of this name and firmware reported its version; what that sent is forgotten.
inline void reportBoard(RecordingCore &cnc, const QByteArray &name, int major = 17,
                        int minor = 5)
{
    hand(cnc, versionPacket(major, minor, name));
    cnc.clear();
}
