#pragma once

#include <machine/ccutprocessdata.h>
#include <machine/kcutchartsbase.h>

#include <QMutex>
#include <QObject>
#include <QSqlDatabase>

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
    // initDB's work when the connection's file has not been prepared since it was named (or
    // the file has gone): the file's folder made, the file opened and its tables completed.
    // True when the file holds the tables; every failure has queued its one message.
    bool prepareDatabase() override;

    // Loading a process (kcutcharts_load.cpp). The load by id: `data` (the current record
    // when null) is cleared and takes process n (a negative n: the record's own id). With a
    // CutCharts row it gets the cut values, the full lookup's gas and oxy-fuel fields, the
    // corner reduction, the consumables and the identity (ProcessCurrent from
    // TableCutProcess, else the arc current), and the plasma process current is set to the
    // arc current; without one, the custom record of that id, whole. Nothing is applied:
    // callers apply what they mean. A database that cannot be opened leaves the record
    // cleared; one whose tables lack a column read here queues "Error Open Cutcharts
    // database:" with the file and the reason and leaves it cleared. `kdb` is opened when
    // closed and closed after. GUI thread.
    void loadCutchartProcess(int n, CCutprocessData *data) override;
    // The load by id into `record` on a connection of the calling thread's own, opened
    // read-only on the store's file and removed after; the process current is not set and
    // custom records are copied out under the list's lock. A store without a file, or a file
    // that cannot be opened, leaves the record cleared. Any thread.
    void readCutchartProcess(int n, CCutprocessData &record) override;
    // The full lookup of the id in `record`: the CutCharts values (no row: `found` false),
    // the plasma gas flows, the oxy-fuel fields (the manual row's times replace the automatic
    // row's; without a manual row both times end empty), the identity simplified (no row:
    // `found` false) and the consumables; a table without a row of the id empties its
    // fields. SetArcCurrent is not written. A database that cannot be opened changes nothing
    // and gives `found` false; a failed statement queues the database error, restores the
    // record and gives false. `kdb` is opened when closed and closed after.
    void getCutchartProcess(CCutprocessData *record, bool *found) override;
    // Takes the process fields of `record` over into the current record: the id, the cut
    // values, the identity, the arc current and corner reduction, the plasma gas flows, the
    // manual oxy-fuel fields and the first seven consumables. The origin, the last seven
    // consumables, the oxy-fuel times and automatic fields, the mix gases and the marking
    // dataset stay. Nothing is applied.
    void loadCutchartProcess(CCutprocessData *record) override;
    // The speed and kerf of process `id` (0 when not numbers); nothing changes for a negative
    // id or a process without a CutCharts row. `kdb` is opened when closed and closed after.
    void loadCutchartProcessX(int id, double &speed, double &kerf);

    // Applying a process (kcutcharts_apply.cpp): the record's numbers go to the profile
    // items, PLC items, G-variables and controller variables, the process current is set and,
    // under plasma control 3 ("control" of "cnc-plasma-cutting-cfg"), the process goes to the
    // power supply. Steps whose text is not a number, or whose item is missing, are skipped.
    // loadCutchartProcess2 applies the current record, keeps the present turn-on delay for a
    // delay below 0.1, then publishes the record as the cut process variables, saves the
    // variables document and sends the PLC functions. loadCutchartProcess3 applies `data` as
    // the controller reported it: any delay is sent; the caller publishes it. GUI thread.
    void loadCutchartProcess2() override;
    void loadCutchartProcess3(CCutprocessData *data) override;

    // Closes `kdb` when it is open and names its file `absolutePath`.
    void setDatabasePath(const QString &absolutePath) override;
    // The file setDatabasePath named last. Any thread.
    QString databasePath() const;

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

    // Whether a progress box (ZelDialogsBase::openProgressBox) is open for the next import:
    // whoever opens the box sets it; the CSV import steps the box once a data line, the XML
    // import once an XML token; each closes it as rejected when it ends and clears this.
    bool progressBox = false;

    // Fills `record` from the values of one CSV data line under `titles`, position by position:
    // empty values are passed over, a title the import does not know is logged and its value
    // dropped, a material goes through aliasMaterial, a whole thickness gains ".0", a current
    // ending in "A" loses every "A"; an empty process current takes the arc current. The number
    // of values stored.
    static int fillCsvRecord(const QStringList &titles, const QStringList &values,
                             CCutprocessData &record);
    // Fills a fresh record from one CSV data line and saves it; a line with no value under a
    // known title saves nothing. Inside importCSV the record is written under a savepoint of
    // the import's transaction, undone alone when it fails; else through its own saveRecord.
    void importRecord(const QStringList &titles, QStringList &values);
    // Ends an import for the operator: "%1 processes imported from %2." with the count and the
    // file, or, when none were and `reason` says why, "No processes imported from %1: %2."
    // (level 1).
    static void reportImport(int count, const QString &file, const QString &reason);

signals:
    // An import (XML or CSV) has ended, with or without new rows.
    void importEnded();

public slots:
    // Imports the XML cut chart file named by `import_filename` (as given: a relative name is
    // relative to the working folder). Start elements "Tabelle" set the vendor, technology and
    // revision ("Vendor", "Technology", "FileRev") of the records after them; every start
    // element after the document element whose name begins with "Row" is one record. Each
    // record's process is found by its identity, or added, then its CutCharts,
    // TableConsumables (only with a part number), PlasmaGasesManual and PlasmaGasesAuto rows are
    // updated or inserted. A record whose thickness is no number, or not a whole one, is found
    // again by its own text, so importing a file twice adds no process. One transaction for the
    // run, committed also after an XML error, which ends the run with the records before it
    // kept. Failures are debug lines. The progress box, when set, steps once a token and is
    // closed at the end; `kdb` is closed after.
    void importCutcharts();
    // Imports the CSV file named by `csv_filename` (as given: a relative name is relative to
    // the working folder): the first line holds the ";"-separated titles, unless it holds a
    // ",", then it is a heading and the second line holds them; each later line (simplified,
    // split on ";" with no quoting) is one record, all in one transaction. Lines longer than
    // 64 KiB are skipped. A missing file imports nothing. The progress box, when set, is closed
    // at the end. True: this store imports.
    bool importCSV() override;

private:
    // importRecord's work; true when the record was written.
    bool writeCsvRecord(const QStringList &titles, const QStringList &values);
    // The distinct non-empty values of the first column of `select`; a failed query is logged
    // when `logError`.
    QStringList distinctValues(const QString &select, bool logError);
    // Ends an import: tells importEnded(), then closes the progress box as rejected when one
    // is set, and clears the flag.
    void endImportProgress();
    // Queues "Error Open Cutcharts database:", the file and the reason for the operator.
    static void reportDatabaseError(const QString &file, const QString &reason);
    // The load by id on the open connection `db` into the cleared `target`; the process
    // current is set only when `setCurrent`. 1 loaded, 0 no CutCharts row of the process, -1
    // a statement failed (the error queued, `target` cleared again).
    int loadById(QSqlDatabase &db, int n, CCutprocessData &target, bool setCurrent);
    // Both variants of the apply; `reported` is loadCutchartProcess3's.
    void applyProcess(CCutprocessData &record, bool reported);

    // initDB's steps; true when the file holds every table and the connection is closed.
    bool prepareSchema();

    const QString kdbName;
    // The file whose schema was completed last; empty until then and after a new name.
    QString m_preparedFile;
    // The database file, for the connections of other threads.
    mutable QMutex m_pathLock;
    QString m_databasePath;
    // importCSV holds its transaction open: importRecord writes under savepoints.
    bool m_csvImporting = false;
    CCutprocessData cutProcess;
    cutcharts_ui_cfg_t cutcharts_ui_cfg;
    cutcharts_cfg_t cutcharts_cfg;
};
