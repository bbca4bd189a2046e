#pragma once

#include <support/devicerig.h>
#include "unitsrig.h"

#include <QList>
#include <QPair>
#include <QStringList>

using VarValues = QList<QPair<int, int>>;

// A core object with two external units, unit 1 switched off and unit 2 on; what it sends
// to the boards is kept (RecordingCore), the units' link queues are read by unitMailbox.
class ThcConfigCore : public RecordingCore
{
public:
    ThcConfigCore()
    {
        addStoppedUnits(*this, 2);
        for (int i = 0; i < 2; ++i)
            queuedUnitCommands(*multidev(i));
        setVariable(7101, 0);
        setVariable(7102, 1);
        clear();
    }
    ~ThcConfigCore() override { stopCoreThreads(*this); }
    // The plasma cut chart list loads only as the note "load" in `trace`, when given.
    void loadPlasmaCutcharts() override
    {
        if (trace)
            *trace << QStringLiteral("load");
    }
    QStringList *trace = nullptr;

    // The 16-bit variables written to `slave`, one (variable, signed value) per word.
    VarValues variables(int slave) const
    {
        VarValues out;
        for (const VariableWrite &w : writes()) {
            if (w.slave != slave || !w.wellFormed)
                continue;
            if (slave == MainBoardSlave && w.first == MailboxVariable)
                continue;
            int k = 0;
            for (int bit = 0; bit < 32; ++bit) {
                if (w.mask & (1u << bit))
                    out << qMakePair(w.first + bit, int(qint16(w.values.value(k++))));
            }
        }
        return out;
    }
    // The extended variables sent through the mailbox, as (code, 32-bit value).
    VarValues extended() const
    {
        VarValues out;
        for (const QVector<quint16> &r : mailbox())
            out << qMakePair(int(r[0]), int(quint32(r[1]) | (quint32(r[2]) << 16)));
        return out;
    }
    int extendedValue(int code) const
    {
        int value = -1;
        for (const auto &e : extended()) {
            if (e.first == code)
                value = e.second;
        }
        return value;
    }
    QList<int> extendedCodes() const
    {
        QList<int> out;
        for (const auto &e : extended())
            out << e.first;
        return out;
    }
    // What unit `i` was sent: mailbox code 96 as (value x 256 + index), other variable writes
    // as -(first variable) followed by the word.
    QList<qint64> unitMailbox(int i)
    {
        QList<qint64> out;
        for (const QByteArray &c : queuedUnitCommands(*multidev(i))) {
            if (c.size() < 9 || c.at(0) != 'v')
                continue;
            const int first = quint8(c.at(3));
            auto w = [&c](int k) {
                return quint16(quint8(c.at(8 + 2 * k)) | (quint8(c.at(9 + 2 * k)) << 8));
            };
            if (first == MarkerDevice::MailboxVariable && c.size() >= 14) {
                out << w(0) << qint32(quint32(w(1)) | (quint32(w(2)) << 16));
            } else {
                out << -first << w(0);
            }
        }
        return out;
    }
    bool applyItem(KXmlItem *item, double value) { return readCfgValue(item, value); }
    void enable(bool on)
    {
        static_cast<KItemRegistryHost &>(*this).setThcEnabled(on ? 1 : 0);
        clear();
        for (int i = 0; i < 2; ++i)
            queuedUnitCommands(*multidev(i));
    }
};

// The unit's setting word of mailbox code 96.
inline qint64 unitWord(int value, int index)
{
    return qint64(qint32(quint32(value) * 256u + quint32(index)));
}
