#pragma once

#include "../../machine/scopedjob.h"
#include "sawrig.h"

#include <core/zelxpoint.h>
#include <motion/devdrive.h>
#include <nc/zeljob.h>

#include <QTemporaryDir>
#include <QtTest>
#include <memory>

// The core object of the job tools: the jobs it is asked to load recorded and loaded, the
// direct runs recorded line by line.
class AlignCore : public SawCore
{
public:
    void loadJobFile(const QString &name, bool fromMachinePosition, bool convert,
                     bool keepPhantom) override
    {
        SawCore::loadJobFile(name, fromMachinePosition, convert, keepPhantom);
        ZelCNC::loadJobFile(name, fromMachinePosition, convert, keepPhantom);
    }
    bool directRun(QStringList *lines) override
    {
        if (lines)
            directLines << *lines;
        return true;
    }
    QStringList directLines;
};

class AlignViews : public QuietViews
{
public:
    void viewCommand(ZelViewCommand command) override
    {
        if (command == ZelViewCommand::ShowWork)
            calls << QStringLiteral("showWork");
    }
    QStringList calls;
};

// A core object of class `Core` on the fixture profile with `items` added to its variables, the
// recording screens installed, and the main job in a temporary folder.
template <class Core, class Dialogs, class Views>
struct ToolJobRig {
    explicit ToolJobRig(const QByteArray &items = QByteArray())
    {
        QByteArray vars = ProfileRig::variables("main");
        vars.insert(vars.lastIndexOf("</"), items);
        writeTestFile(profile.path("cnc-variables.xml"), vars);
        core.reset(new Core);
        core->loadXMLs();
        previous = setZelGuiNeighbours({nullptr, &dialogs, &views, nullptr});
    }
    ~ToolJobRig()
    {
        setZelGuiNeighbours(previous);
        core.reset();
    }
    ToolJobRig(const ToolJobRig &) = delete;
    ToolJobRig &operator=(const ToolJobRig &) = delete;

    QString path(const QString &name) const { return folder.filePath(name); }
    // `text` as the file `name`, loaded as the job and read to its end; empty when that failed.
    QString load(const QString &name, const QByteArray &text)
    {
        const QString file = path(name);
        if (!writeTestFile(file, text))
            return QString();
        core->ZelCNC::loadJobFile(file, false, false, false);
        return waitForJob() ? file : QString();
    }
    static bool waitForJob()
    {
        return KJob && QTest::qWaitFor([] { return KJob->jReady(); }, 10000);
    }
    void setWork(double x, double y, double z = 0)
    {
        core->devDrive()->setWorkPosition(ZelXPoint(x, y, z));
    }
    void setMachinePosition(double x, double y)
    {
        core->devDrive()->setMachinePosition(ZelXPoint(x, y, 0));
    }

    ProfileRig profile;
    ScopedJob job;
    QTemporaryDir folder;
    std::unique_ptr<Core> core;
    Dialogs dialogs;
    Views views;
    ZelGuiNeighbours previous;
};

using AlignRig = ToolJobRig<AlignCore, ConfirmingDialogs, AlignViews>;
