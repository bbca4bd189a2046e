#pragma once

// The EtherCAT pages' core object: the real one over a profile of its own, the device commands
// it hands to the coordinator kept (device, command, payload), the master's packets handed in
// as the board layer delivers them, and the work screen's scope view commands kept.
#include <support/corerecord.h>
#include <support/packetrig.h>
#include "../machine/quietviews.h"
#include "settingspagerig.h"

#include <core/kglobal.h>
#include <machine/zelguineighbours.h>
#include <motion/cmd2core_t.h>

#include <memory>

struct EcatSentCommand {
    int device;
    int command;
    QByteArray payload;
};

class EcatPageCore : public SettingsPageCore
{
public:
    QList<EcatSentCommand> sent;

protected:
    void passToCoordinator(cmd2core_t *cmd) override
    {
        const std::unique_ptr<cmd2core_t> owned(cmd);
        const CoreRecord r = CoreRecord::of(*owned);
        if (r.type == RecordCore && r.code == C_device_cmd && r.data.size() >= 3)
            sent << EcatSentCommand{quint8(r.data.at(0)), quint8(r.data.at(2)), r.data.mid(3)};
    }
};

class EcatScopeViews : public QuietViews
{
public:
    // The commands as their numbers.
    QList<int> commands;
    void viewCommand(ZelViewCommand command) override { commands << int(command); }
};

// A profile "ecat" in a home of its own, its variables file holding `items`, loaded by the
// core object; the profile folders and the screen parts are put back at the end.
struct EcatPageRig {
    explicit EcatPageRig(const QByteArray &items = QByteArray())
        : savedRoot(kglobal.profilesRoot), savedProfile(kglobal.currentProfile)
    {
        kglobal.profilesRoot = home.filePath(QStringLiteral("profiles"));
        kglobal.currentProfile = QStringLiteral("ecat");
        QDir().mkpath(folder());
        writeTestFile(folder() + QStringLiteral("/cnc-variables.xml"),
                      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<zelcnc-variables "
                      "version=\"1.0\">\n" +
                          items + "\n</zelcnc-variables>\n");
        core = std::make_unique<EcatPageCore>();
        core->loadXmlVariables(folder());
        ZelGuiNeighbours parts;
        parts.views = &views;
        savedParts = setZelGuiNeighbours(parts);
    }
    ~EcatPageRig()
    {
        setZelGuiNeighbours(savedParts);
        core.reset();
        ECServoParameters.clear();
        kglobal.profilesRoot = savedRoot;
        kglobal.currentProfile = savedProfile;
    }
    QString folder() const { return kglobal.profileFolder(kglobal.currentProfile); }
    // A master packet of `subtype` ('c') through the core object's packet reader.
    void master(int subtype, const QByteArray &payload)
    {
        hand(*core, frame('c', QByteArray(1, char(subtype)) + payload));
    }
    // One station record of the master's station list.
    void station(int position, quint32 vendor, quint32 product, const QByteArray &name)
    {
        master(12, QByteArray(1, char(position)) + le32(qint32(vendor)) + le32(qint32(product)) +
                       name.leftJustified(64, '\0').left(64));
    }
    void endOfStations() { master(12, QByteArray(1, char(255))); }
    QString attribute(const QString &item, const QString &name) const
    {
        KXmlItem *found = core->getItem(item);
        return found ? found->attribute(name) : QStringLiteral("<no item>");
    }

    QTemporaryDir home;
    QString savedRoot;
    QString savedProfile;
    EcatScopeViews views;
    ZelGuiNeighbours savedParts;
    std::unique_ptr<EcatPageCore> core;
};
