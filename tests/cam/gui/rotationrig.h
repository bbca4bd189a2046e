#pragma once

#include "../../machine/scopedjob.h"
#include "sawrig.h"

#include <core/zelxpoint.h>
#include <motion/devdrive.h>
#include <nc/zeljob.h>

#include <QTemporaryDir>
#include <QtTest>
#include <memory>

// The core object of the alignment panels and the resume search: the jobs it is asked to load
// recorded and loaded, the direct runs recorded line by line.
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

// A core object on the fixture profile with `items` added to its variables, the recording
// screens installed, and the main job in a temporary folder.
struct AlignRig {
    explicit AlignRig(const QByteArray &items = QByteArray())
    {
        QByteArray vars = ProfileRig::variables("main");
        vars.insert(vars.lastIndexOf("</"), items);
        writeTestFile(profile.path("cnc-variables.xml"), vars);
        core.reset(new AlignCore);
        core->loadXMLs();
        previous = setZelGuiNeighbours({nullptr, &dialogs, &views, nullptr});
    }
    ~AlignRig()
    {
        setZelGuiNeighbours(previous);
        core.reset();
    }
    AlignRig(const AlignRig &) = delete;
    AlignRig &operator=(const AlignRig &) = delete;

    QString path(const QString &name) const { return folder.filePath(name); }
    // `text` as the file `name`, loaded as the job and read to its end; empty when that failed.
    QString load(const QString &name, const QByteArray &text)
    {
        const QString file = path(name);
        if (!writeTestFile(file, text))
            return QString();
        core->ZelCNC::loadJobFile(file, false, false, false);
        return KJob && QTest::qWaitFor([] { return KJob->jReady(); }, 10000) ? file : QString();
    }
    void setWork(double x, double y, double z = 0)
    {
        core->devDrive()->setWorkPosition(ZelXPoint(x, y, z));
    }
    void setMachine(double x, double y)
    {
        core->devDrive()->setMachinePosition(ZelXPoint(x, y, 0));
    }

    ProfileRig profile;
    ScopedJob job;
    QTemporaryDir folder;
    std::unique_ptr<AlignCore> core;
    ConfirmingDialogs dialogs;
    AlignViews views;
    ZelGuiNeighbours previous;
};
