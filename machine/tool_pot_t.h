#pragma once

#include <QString>

// tool_pot_t: the fields of one tool changer pot that the tool changer reader of the profile
// writes (times in seconds, positions in machine units). KToolManagerBase::appendPot takes it.
struct tool_pot_t {
    int index = 0;
    double x = 0;
    double y = 0;
    double z = 0;
    int tool = 1;
    bool broken = false;
    QString tip;
    // Position of `tip` in the manager's tip names, -1 for none yet.
    int tipIndex = -1;
    QString material;
    QString toolId;
    QString diameter;
    double workTime = 0;
    int maxTime = 100;
};
