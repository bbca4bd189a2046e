#pragma once

#include <support/devicerig.h>

#include <QByteArray>
#include <QList>
#include <QStringList>
#include <initializer_list>

// The recording core object whose direct PLC commands are the core object's own: the toggles,
// the confirmation and the integer form reach the device commands. The laser mode sends are
// kept with the number of device commands recorded before them.
class PlcCore : public RecordingCore
{
public:
    PlcCore() { setNotConfigured(false); }

    void directPLC(const QString &name, int parameter, bool immediate) override
    {
        ZelCNC::directPLC(name, parameter, immediate);
    }
    void directPLC(const QString &name, const QString &parameter, bool immediate) override
    {
        ZelCNC::directPLC(name, parameter, immediate);
    }
    void sendLaserMode(int index) override
    {
        laserModes << QStringLiteral("sendLaserMode %1 after %2")
                          .arg(index)
                          .arg(deviceCommands().size());
    }
    // The payloads of device command `command`, in order.
    QList<QByteArray> payloads(int command) const
    {
        QList<QByteArray> out;
        for (const DeviceCommand &c : deviceCommands()) {
            if (c.command == command)
                out << c.payload;
        }
        return out;
    }

    using ZelCNC::floodOn;
    using ZelCNC::mistOn;
    using ZelCNC::spindleToggleState;

    QStringList laserModes;
};

inline QByteArray bytesOf(std::initializer_list<int> values)
{
    QByteArray out;
    for (int v : values)
        out.append(char(v));
    return out;
}

// A 16-byte zero-padded name field.
inline QByteArray nameField(const QByteArray &name, int size = 16)
{
    QByteArray out = name.left(size);
    out.append(QByteArray(size - out.size(), '\0'));
    return out;
}
