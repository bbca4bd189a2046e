#pragma once

#include <machine/zelcnc.h>
#include <motion/cmd2core_t.h>
#include <support/variablewrite.h>

#include <QByteArray>
#include <QList>
#include <QStringList>
#include <memory>

// A core object that keeps the board variable writes leaving it (device command 118 records)
// and the height-control sends made through it, in call order, and otherwise behaves as the
// real one.
class ScopeCore : public ZelCNC
{
public:
    void sendTHC_OnDelay(double delay) override
    {
        calls << QStringLiteral("sendTHC_OnDelay %1").arg(delay);
        ZelCNC::sendTHC_OnDelay(delay);
    }
    void sendHControlConfig() override { calls << QStringLiteral("sendHControlConfig"); }
    void thcConfigure() override { calls << QStringLiteral("thcConfigure"); }

    // The board variable writes, decoded.
    QList<VariableWrite> writes;
    QStringList calls;

protected:
    void passToCoordinator(cmd2core_t *cmd) override
    {
        const std::unique_ptr<cmd2core_t> record(cmd);
        // Core record 0x6003: device, sub-address, command, then the payload.
        const int dataBytes = qBound(0, record->length - 4, int(cmd2core_t::DataSize));
        const QByteArray data(reinterpret_cast<const char *>(record->data), dataBytes);
        if (record->num == C_device_cmd && data.size() > 3 &&
            quint8(data.at(2)) == DeviceWriteVariables) {
            writes << VariableWrite::decode(data.mid(3));
            calls << QStringLiteral("write %1").arg(writes.last().mask, 0, 16);
        }
    }
};
