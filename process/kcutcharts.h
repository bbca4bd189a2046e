#pragma once

#include <machine/ccutprocessdata.h>
#include <machine/kcutchartsbase.h>

#include <QObject>

class KMessageBox;

// KCutcharts: the cut chart store. It keeps the screen and the selection settings, the current
// cut process and the database connection `kdb` (the named SQLite connection "db_cutcharts",
// assigned when the store is made, removed when it goes), and completes the database's schema.
// The core object makes one for its lifetime through its helper factory. GUI thread.
//
// The database: eight tables, each with `id integer primary key` first. One id ties a process
// together: its TableCutProcess row (the identity) and at most one row of the same id in
// CutCharts, TableConsumables, PlasmaGasesAuto, PlasmaGasesManual, OxyfuelGasesAuto and
// OxyfuelGasesManual. TorchImages holds the torch pictures under their own ids.
class KCutcharts : public QObject, public KCutchartsBase
{
    Q_OBJECT

public:
    // The connection's name in the Qt SQL layer.
    static constexpr const char *ConnectionName = "db_cutcharts";

    // An empty store: settings at their defaults, no progress box; `kdb` is the connection
    // "db_cutcharts", with no file yet (ZelCNC::absoluteCutchartsPath names it).
    KCutcharts();
    // Resets `kdb`, then removes the connection "db_cutcharts".
    ~KCutcharts() override;

    cutcharts_ui_cfg_t &uiConfig() override { return cutcharts_ui_cfg; }
    cutcharts_cfg_t &config() override { return cutcharts_cfg; }
    CCutprocessData &currentRecord() override { return cutProcess; }

    // Creates the missing tables and columns of the database file and closes the connection.
    // An empty or missing file gets all eight tables; an older file gains the columns added
    // since. A file that is not a cut chart database (not SQLite, damaged, or an SQLite file
    // without CutCharts and TableCutProcess among its tables) is refused before any statement
    // that writes: "Error Open Cutcharts database:", the file and the reason go to the
    // operator. A failed CREATE, or the failed addition of TableCutProcess.Process, stops the
    // steps and leaves the connection open; what was made before stays.
    void initDB() override;

    void loadCutchartProcess(int n, CCutprocessData *data) override;
    void loadCutchartProcess3(CCutprocessData *data) override;
    // Closes `kdb` when it is open and names its file `absolutePath`.
    void setDatabasePath(const QString &absolutePath) override;

    // The database's values of one selector, each once, in order of first appearance (equal
    // texts only count as one); `kdb` is opened when closed and closed after. Empty when the
    // database cannot be opened.
    QStringList getVendorList();
    QStringList getProcessList() override;
    QStringList getNozzleList();
    QStringList getTorchList();
    QStringList getTechnologyList();
    // The database's thicknesses of the rows whose process and material equal the selectors
    // (an empty or "*" selector matches every row), values simplified; the custom records'
    // list goes to the debug log beside it.
    QStringList getThicknessList(QString process, QString material);
    // The currents of the rows whose process, material and thickness equal the non-empty
    // selectors (values simplified), then those of the plasma cut chart list's records; the
    // whole numbers among them, ascending, as decimal texts.
    QStringList getCurrentList(QString process, QString material, QString thickness);

    // Rewrites a material name into the database's name for it ("SS" becomes
    // "Stainless Steel", "Aluminium" "Aluminum"); other names stay.
    static void aliasMaterial(QString &material);

    // The box that an import advances and closes; the cut chart settings page sets it before
    // it starts one. Not owned.
    KMessageBox *progressBox = nullptr;

public slots:
    // The XML import of cut charts.
    void importCutcharts();
    // The CSV import of cut charts; false while it imports nothing.
    bool importCSV() override;

private:
    // The distinct non-empty values of the first column of `select`; a failed query is logged
    // when `logError`.
    QStringList distinctValues(const QString &select, bool logError);

    const QString kdbName;
    CCutprocessData cutProcess;
    cutcharts_ui_cfg_t cutcharts_ui_cfg;
    cutcharts_cfg_t cutcharts_cfg;
};
