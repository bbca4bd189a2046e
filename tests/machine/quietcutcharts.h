#pragma once

#include <machine/kcutchartsbase.h>

// A cut-chart store that holds its settings and loads nothing; tests override what they watch.
class QuietCutcharts : public KCutchartsBase
{
public:
    cutcharts_cfg_t &config() override { return m_config; }
    void loadCutchartProcess(int, CCutprocessData *) override {}
    void loadCutchartProcess3(CCutprocessData *) override {}
    void setDatabasePath(const QString &) override {}

private:
    cutcharts_cfg_t m_config;
};
