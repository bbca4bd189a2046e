#pragma once

#include <machine/ccutprocessdata.h>
#include <machine/kcutchartsbase.h>

// A cut-chart store that holds its settings and current record and loads nothing; tests
// override what they watch.
class QuietCutcharts : public KCutchartsBase
{
public:
    cutcharts_ui_cfg_t &uiConfig() override { return m_uiConfig; }
    cutcharts_cfg_t &config() override { return m_config; }
    CCutprocessData &currentRecord() override { return m_record; }
    void initDB() override {}
    void loadCutchartProcess(int, CCutprocessData *) override {}
    void readCutchartProcess(int, CCutprocessData &) override {}
    void getCutchartProcess(CCutprocessData *, bool *found) override
    {
        if (found)
            *found = false;
    }
    void loadCutchartProcess(CCutprocessData *) override {}
    void loadCutchartProcess2() override {}
    void loadCutchartProcess3(CCutprocessData *) override {}
    void setDatabasePath(const QString &) override {}

private:
    cutcharts_ui_cfg_t m_uiConfig;
    cutcharts_cfg_t m_config;
    CCutprocessData m_record;
};
