#pragma once

// The core object as the encoder, servo and EtherCAT tests see it: every core record that
// leaves it is kept (device commands and their mailbox records decoded), and its calls into
// the soft PLC, the direct run and the sensor errors are kept as text ("setSenError 35").
#include <support/corerecord.h>
#include <support/corethreads.h>
#include <support/packetrig.h>

#include <machine/zelcnc.h>
#include <motion/cmd2core_t.h>
#include <support/variablewrite.h>

#include <QByteArray>
#include <QStringList>
#include <QVector>
#include <memory>

struct EcatCommand {
    int device = 0;
    int command = 0;
    QByteArray payload;
};

class EncoderCore : public ZelCNC
{
public:
    ~EncoderCore() override { stopCoreThreads(*this); }
    QList<CoreRecord> records;
    QStringList calls;
    // What getJogStepSize and currentWorkOffset give.
    double jogStep = 0.0;
    double workOffsets[2] = {0.0, 0.0};

    // A board with this name and firmware, configured.
    void board(const QByteArray &name, int major, int minor)
    {
        hand(*this, versionPacket(major, minor, name));
        setNotConfigured(false);
        clear();
    }
    void clear()
    {
        records.clear();
        calls.clear();
    }
    QList<EcatCommand> deviceCommands() const
    {
        QList<EcatCommand> out;
        for (const CoreRecord &r : records) {
            if (r.type != RecordCore || r.code != C_device_cmd || r.data.size() < 3)
                continue;
            out << EcatCommand{quint8(r.data.at(0)), quint8(r.data.at(2)), r.data.mid(3)};
        }
        return out;
    }
    // Mailbox records (slave 2, first 212, mask 7) as (code, low, high).
    QList<QVector<quint16>> mailbox() const
    {
        QList<VariableWrite> writes;
        for (const EcatCommand &c : deviceCommands()) {
            if (c.command == DeviceWriteVariables)
                writes << VariableWrite::decode(c.payload);
        }
        return VariableWrite::mailbox(writes);
    }
    QList<int> mailboxCodes() const
    {
        QList<int> codes;
        for (const QVector<quint16> &r : mailbox())
            codes << r[0];
        return codes;
    }

    double getJogStepSize() override { return jogStep; }
    double currentWorkOffset(int axis) override
    {
        return (axis == 0 || axis == 1) ? workOffsets[axis] : 0.0;
    }
    bool startSoftPLC(const QString &name) override
    {
        calls << "startSoftPLC " + name;
        return false;
    }
    void setSenError(unsigned code) override
    {
        calls << QStringLiteral("setSenError %1").arg(code);
        ZelCNC::setSenError(code);
    }
    void clearSenError(unsigned code) override
    {
        calls << QStringLiteral("clearSenError %1").arg(code);
        ZelCNC::clearSenError(code);
    }

protected:
    void passToCoordinator(cmd2core_t *cmd) override
    {
        const std::unique_ptr<cmd2core_t> record(cmd);
        records << CoreRecord::of(*record);
    }
    bool directRun(QStringList *lines) override
    {
        calls << QStringLiteral("directRun ") + lines->join(QLatin1Char(';'));
        return true;
    }
};
