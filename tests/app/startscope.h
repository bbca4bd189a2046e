#pragma once

#include "startarguments.h"

#include <app/zelmain.h>
#include <core/kglobal.h>
#include <motion/cprivodsimulator.h>
#include <motion/crudp_master.h>
#include <support/testfiles.h>

#include <QStringList>
#include <QTemporaryDir>

// The start as main makes it with the given arguments (-s -p default unless others are
// given): HOME and the working folder in temporary folders, the simulator and the link on free
// ports; the globals restored at the end.
struct StartScope {
    explicit StartScope(const QStringList &args = {"-s", "-p", "default"})
        : scope(home.path(), work.path()), saved(kglobal)
    {
        CPrivodSimulator::SimulatorPort = 0;
        CRUDP_Master::MasterPort = 0;
        clearStartGlobals();
        parseStartArguments(args);
        options = applyOptions();
    }
    ~StartScope()
    {
        clearStartGlobals();
        kglobal = saved;
        CPrivodSimulator::SimulatorPort = CPrivodSimulator::DefaultPort;
    }
    bool valid() const { return home.isValid() && work.isValid(); }

    QTemporaryDir home;
    QTemporaryDir work;
    ScopedHomeAndWorkingDir scope;
    const kglobal_t saved;
    zel_start_options_t options;
};
