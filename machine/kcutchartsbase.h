#pragma once

#include <machine/cutcharts_cfg_t.h>
#include <machine/cutcharts_ui_cfg_t.h>

#include <QStringList>

class CCutprocessData;

// KCutchartsBase: what the core object asks of the cut chart store. The cut chart database
// (process/) implements it; the core object makes it through ZelHelperFactories and owns it.
// GUI thread.
class KCutchartsBase
{
public:
    virtual ~KCutchartsBase() = default;

    // The screen settings and the selection settings, written by the settings application.
    virtual cutcharts_ui_cfg_t &uiConfig() = 0;
    virtual cutcharts_cfg_t &config() = 0;
    // The cut process last loaded or applied.
    virtual CCutprocessData &currentRecord() = 0;
    // Creates the missing tables and columns of the database; the outcome goes to the operator.
    virtual void initDB() = 0;
    // The same, once for each file the connection is given (the file's folder made first);
    // true when the tables are there.
    virtual bool prepareDatabase()
    {
        initDB();
        return true;
    }
    // Loads process n (database or custom records) into `data`, the current record when null;
    // nothing is applied.
    virtual void loadCutchartProcess(int n, CCutprocessData *data) = 0;
    // The same into `record` on a connection of the calling thread's own, opened read-only;
    // the process current is not set. The parser's thread runs it. Any thread.
    virtual void readCutchartProcess(int n, CCutprocessData &record) = 0;
    // Fills every database field of `record` for the id it holds; `found` tells whether the
    // cut values and the identity were there.
    virtual void getCutchartProcess(CCutprocessData *record, bool *found) = 0;
    // Takes most fields of `record` over into the current record; nothing is applied.
    virtual void loadCutchartProcess(CCutprocessData *record) = 0;
    // Applies the current record to the machine.
    virtual void loadCutchartProcess2() = 0;
    // Applies `data` after the board reported a process change.
    virtual void loadCutchartProcess3(CCutprocessData *data) = 0;
    // Closes the database connection when it is open and names the database `absolutePath`.
    virtual void setDatabasePath(const QString &absolutePath) = 0;
    // The database's process names, in order of first appearance; empty without a database.
    virtual QStringList getProcessList() { return {}; }
    // Imports cut charts from the CSV file of the screen settings; false when this store
    // cannot.
    virtual bool importCSV() { return false; }
};
