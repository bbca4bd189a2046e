#pragma once

#include "settingspagerig.h"

#include <QByteArray>
#include <QStringList>

// A core object that keeps, in place of sending them, its device commands to the board (device,
// command and the payload in hex, "2 120: 04 02 ...") and its board-variable writes ("2 212 7:
// 172 100 768", as many words as the mask has bits).
class SensorPagesCore : public SettingsPageCore
{
public:
    void send2device(unsigned char a, unsigned char b, unsigned char cmd, unsigned char *args,
                     unsigned char n) override
    {
        Q_UNUSED(b);
        commands << QStringLiteral("%1 %2: %3")
                        .arg(a)
                        .arg(cmd)
                        .arg(QString::fromLatin1(
                            QByteArray(reinterpret_cast<const char *>(args), n).toHex(' ').toUpper()));
    }
    void setZelSlaveVariables(int slave, int first, unsigned mask, unsigned short *values) override
    {
        QString line = QStringLiteral("%1 %2 %3:").arg(slave).arg(first).arg(mask);
        int at = 0;
        for (unsigned bits = mask; bits; bits >>= 1)
            if (bits & 1u)
                line += QLatin1Char(' ') + QString::number(values[at++]);
        writes << line;
    }
    // The payloads of device command 120 to the main board.
    QStringList eventTables() const
    {
        QStringList out;
        for (const QString &c : commands)
            if (c.startsWith(QLatin1String("2 120: ")))
                out << c.mid(7);
        return out;
    }
    // The core object's event list as "kind number a b c d" entries.
    QStringList events()
    {
        QStringList out;
        QMutexLocker lock(&plcEventsLock);
        for (const zelcnc_event_t &e : plc_events)
            out << QStringLiteral("%1 %2 %3 %4 %5 %6")
                       .arg(e.kind)
                       .arg(e.number)
                       .arg(e.watch_code)
                       .arg(e.watch_a)
                       .arg(e.watch_b)
                       .arg(e.watch_c);
        return out;
    }
    void readProfile() { runSettingsReaders(); }
    void forget()
    {
        commands.clear();
        writes.clear();
    }
    QStringList commands;
    QStringList writes;
};

// A profile folder of its own whose variables file holds `items`, loaded by a recording core;
// reload() has the disk writer save the main document and a new core load it as a profile
// load does.
struct SensorPagesRig {
    explicit SensorPagesRig(const QByteArray &items)
    {
        writeSettingsProfile(folder, items);
        load();
    }
    void load()
    {
        core.reset();
        core = std::make_unique<SensorPagesCore>();
        core->loadXmlVariables(folder.path());
        // The readers of a profile load: the handler table, the homing flag and the events.
        core->readProfile();
        core->forget();
    }
    void reload()
    {
        core->saveXmlXConfig_thread(false);
        load();
    }
    // The item's text, then its attributes in their order: "12;1|name=...|enabled=yes".
    QString item(const QString &name) const
    {
        KXmlItem *found = core->getItem(name);
        if (!found)
            return QStringLiteral("<no item>");
        QString out = found->TextValue.isEmpty() ? found->Text : found->TextValue;
        for (const QXmlStreamAttribute &a : found->Attributes)
            out += QLatin1Char('|') + a.name().toString() + QLatin1Char('=') + a.value().toString();
        return out;
    }
    QString attribute(const QString &name, const QString &attribute) const
    {
        KXmlItem *found = core->getItem(name);
        return found ? found->attribute(attribute) : QStringLiteral("<no item>");
    }
    double value(const QString &name) const
    {
        KXmlItem *found = core->getItem(name);
        return found ? found->Value : -12345.0;
    }

    QTemporaryDir folder;
    std::unique_ptr<SensorPagesCore> core;
};
