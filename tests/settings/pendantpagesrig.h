#pragma once

// The rigs of the wired pendant and hand-wheel pages: a settings core object that loads its
// profile as the program does (the items, then the group readers), over a profile of its own;
// and the same on the real link to a fake board on 127.0.0.1 that answers the firmware request
// with the version given, so what the pages send reaches the board as the machine would get it.
#include "../machine/boardlinkrig.h"
#include "settingspagerig.h"

#include <support/fakeboard.h>
#include <support/variablewrite.h>

#include <QTemporaryDir>
#include <QtTest>
#include <cmath>

// The settings core object whose group readers a test runs after the items, as the profile
// load does.
class PendantPageCore : public SettingsPageCore
{
public:
    using ZelCNC::runSettingsReaders;
};

// A profile of its own loaded as the program loads it; reloadProfile() saves the main document
// and loads it the same way into a new core object.
struct PendantPageRig : SettingsPageRigOf<PendantPageCore> {
    explicit PendantPageRig(const QByteArray &items = QByteArray())
        : SettingsPageRigOf<PendantPageCore>(items)
    {
        core->runSettingsReaders();
    }
    void reloadProfile()
    {
        reload();
        core->runSettingsReaders();
    }
};

struct PendantLinkRig {
    // The firmware version is `major` + `minor` / 1000.
    PendantLinkRig(const QByteArray &items, int major, int minor)
    {
        writeSettingsProfile(folder, items);
        link.cnc.loadXmlVariables(folder.path());
        link.cnc.runSettingsReaders();
        link.board.answerVersion(major, minor, "000QX012ABCD");
        firmware = major + minor / 1000.0;
    }
    // The link up, the board's firmware known to the core object and what went before
    // forgotten.
    bool start()
    {
        if (!QTest::qWaitFor([this] { return link.linkUp(); }, LinkUpMs))
            return false;
        unsigned char zero = 0;
        link.cnc.send2device(2, 0, FakeBoard::VersionRequest, &zero, 1);
        if (!QTest::qWaitFor(
                [this] { return std::abs(link.cnc.firmwareVersion() - firmware) < 1e-9; },
                LinkUpMs))
            return false;
        // The new board identification sends its overrides; a marker behind them shows they
        // are all in before the log is cleared.
        return settle();
    }
    // A mailbox record of code 20 sent last and waited for, then the log cleared: everything
    // sent before it has reached the board.
    bool settle()
    {
        link.cnc.sendExtVariable(MarkerCode, ++marker);
        const QVector<quint16> last{MarkerCode, quint16(marker), 0};
        if (!QTest::qWaitFor([&] { return link.board.mailbox().contains(last); }, LinkUpMs))
            return false;
        link.board.clearLog();
        return true;
    }
    // What reached the board up to a marker sent now (the marker not included).
    QList<VariableWrite> writesUpToMarker()
    {
        link.cnc.sendExtVariable(MarkerCode, ++marker);
        const QVector<quint16> last{MarkerCode, quint16(marker), 0};
        if (!QTest::qWaitFor([&] { return link.board.mailbox().contains(last); }, LinkUpMs))
            return {};
        QList<VariableWrite> writes = link.board.writes();
        writes.removeLast();
        return writes;
    }

    static constexpr quint16 MarkerCode = 20;
    QTemporaryDir folder;
    BoardLinkRig<PendantPageCore> link;
    double firmware = 0;
    int marker = 0;
};
