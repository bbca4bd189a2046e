#pragma once

// The core object on the real link to a fake board on 127.0.0.1.
#include <support/corethreads.h>
#include "watchingcore.h"

#include <motion/cmoving.h>
#include <motion/crudp_master.h>
#include <motion/ctfifo.h>
#include <motion/work_mode_t.h>
#include <support/fakeboard.h>

#include <memory>

// How long the link may take to come up (ms): generous for a loaded or sanitized run.
inline const int LinkUpMs = 20000;

// The core object aimed at the fake board, and the coordinator in link mode 6 as the
// application makes it, its link on a port the system picks. The core object answers the
// coordinator's request with its link configuration on its first drain, which starts the link;
// the writer's poll then reaches the board.
template <typename Core = WatchingCore> struct BoardLinkRig {
    BoardLinkRig() : savedMode(WorkMode)
    {
        CRUDP_Master::MasterPort = 0;
        FromCore.clear();
        ToCompiler.clear();
        cnc.controllerAddress = QStringLiteral("127.0.0.1");
        cnc.controllerPort = board.port();
        moving = std::make_unique<CMoving>(CMoving::ModeUdp);
        Moving = moving.get();
        moving->CreateObjects();
    }
    ~BoardLinkRig()
    {
        stopCoreThreads(cnc);
        moving.reset();
        FromCore.clear();
        ToCompiler.clear();
        WorkMode = savedMode;
    }
    bool linkUp() const { return moving->threadsStarted() && board.hasPeer(); }

    work_mode_t savedMode;
    FakeBoard board;
    Core cnc;
    std::unique_ptr<CMoving> moving;
};
