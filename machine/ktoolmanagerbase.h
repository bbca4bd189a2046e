#pragma once

#include <machine/tool_pot_t.h>

#include <QString>
#include <QStringList>

// KToolManagerBase: what the core object asks of the tool changer's pot manager. The tool
// changer implements it; the core object makes it through ZelHelperFactories and owns it.
// GUI thread.
class KToolManagerBase
{
public:
    virtual ~KToolManagerBase() = default;

    // Deletes every pot.
    virtual void clearTools() = 0;
    // The tool changer reader: the tip names the pots step through, and one new pot.
    virtual void setToolNames(const QStringList &names) = 0;
    virtual void appendPot(const tool_pot_t &pot) = 0;
    // A new current tool (G-variable 5400) is about to be stored.
    virtual void toolChanged(int tool) = 0;
    virtual void clearCurrentToolWorkTime() = 0;
    virtual void clearSelectedToolWorkTime() = 0;
    // Texts of the current tool's pot and of the selected pot, for the string variables.
    virtual QString getCurrentToolID() const = 0;
    virtual QString getCurrentToolName() const = 0;
    virtual QString getCurrentToolMaterial() const = 0;
    virtual QString getCurrentToolDiamter() const = 0;
    virtual QString getCurrentToolWorkTime() const = 0;
    virtual QString getCurrentToolMaxTime() const = 0;
    virtual QString selectedToolId() const = 0;
    virtual QString selectedToolName() const = 0;
    virtual QString selectedToolMaterial() const = 0;
    virtual QString selectedToolDiameter() const = 0;
    virtual QString selectedToolWorkTime() const = 0;
    virtual QString selectedToolNumber() const = 0;
    // The current tool's used work time, percent of its allowed time.
    virtual double getCurrentToolProgress() const { return 0; }
};
