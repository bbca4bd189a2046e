#pragma once

#include <machine/ktoolmanagerbase.h>

#include <QString>

// The tool manager's questions and notices answered with nothing; tests override what they
// watch (the tool list and the pots).
class QuietToolManager : public KToolManagerBase
{
public:
    void clearTools() override {}
    void setToolNames(const QStringList &) override {}
    void appendPot(const tool_pot_t &) override {}
    void toolChanged(int) override {}
    void clearCurrentToolWorkTime() override {}
    void clearSelectedToolWorkTime() override {}
    QString getCurrentToolID() const override { return {}; }
    QString getCurrentToolName() const override { return {}; }
    QString getCurrentToolMaterial() const override { return {}; }
    QString getCurrentToolDiamter() const override { return {}; }
    QString getCurrentToolWorkTime() const override { return {}; }
    QString getCurrentToolMaxTime() const override { return {}; }
    QString selectedToolId() const override { return {}; }
    QString selectedToolName() const override { return {}; }
    QString selectedToolMaterial() const override { return {}; }
    QString selectedToolDiameter() const override { return {}; }
    QString selectedToolWorkTime() const override { return {}; }
    QString selectedToolNumber() const override { return {}; }
};
