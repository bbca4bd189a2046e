#pragma once

#include <machine/cutcharts_cfg_t.h>

class CCutprocessData;

// KCutchartsBase: what the core object asks of the cut-chart store. The cut-chart database
// implements it; the core object makes it through ZelHelperFactories and owns it. GUI thread.
class KCutchartsBase
{
public:
    virtual ~KCutchartsBase() = default;

    // The store's settings and current process, written by the cut-chart reader.
    virtual cutcharts_cfg_t &config() = 0;
    // Loads process n (database or custom records) into `data`.
    virtual void loadCutchartProcess(int n, CCutprocessData *data) = 0;
    // Applies `data` after the board reported a process change.
    virtual void loadCutchartProcess3(CCutprocessData *data) = 0;
    // Closes the database connection when it is open and names the database `absolutePath`.
    virtual void setDatabasePath(const QString &absolutePath) = 0;
    // Imports cut charts from a CSV file that the operator chooses; false when this store
    // cannot (no store imports yet).
    virtual bool importCSV() { return false; }
};
