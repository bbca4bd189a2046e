#pragma once

#include "cutchartrig.h"

#include <machine/zelguineighbours.h>
#include <support/testfiles.h>
#include <tests/machine/quietdialogs.h>

#include <QTemporaryDir>
#include <memory>

// The store of a core object of its own for the import tests, its progress box recorded: each
// test gets a fresh database "cc.sqlite" in a temporary folder, which is also the working and
// home folder, so that the import file names given as the settings have them ("cc.csv",
// "cc.xml") are found there.
class CutchartImportRig
{
public:
    // The core object, with the recording dialogs installed as the screens' (initTestCase).
    void start()
    {
        core = CutchartsStoreCore::make();
        ZelGuiNeighbours neighbours;
        neighbours.dialogs = &dialogs;
        previous = setZelGuiNeighbours(neighbours);
    }
    // The screens' dialogs restored, the core object gone (cleanupTestCase).
    void stop()
    {
        setZelGuiNeighbours(previous);
        core.reset();
    }
    // A fresh folder and database, no progress box, no recorded calls (init). Empty when all
    // went well, else what failed.
    QString freshDatabase()
    {
        dir = std::make_unique<QTemporaryDir>();
        workingDir = std::make_unique<ScopedHomeAndWorkingDir>(dir->path(), dir->path());
        file = dir->filePath("cc.sqlite");
        core->store()->progressBox = false;
        dialogs.calls.clear();
        return core->useNewDatabase(file);
    }
    // The connection closed and the folder removed (cleanup).
    void clear()
    {
        kdb.close();
        workingDir.reset();
        dir.reset();
    }
    KCutcharts *store() { return core->store(); }

    std::unique_ptr<CutchartsStoreCore> core;
    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<ScopedHomeAndWorkingDir> workingDir;
    QString file;
    ProgressDialogs dialogs;
    ZelGuiNeighbours previous;
};
