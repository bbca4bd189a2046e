#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// The cut chart database's process-wide connection: the named SQLite connection
// "db_cutcharts", which the cut chart store (process/) assigns when it is made and resets
// when it goes. The record and the core object's list loader use it. GUI thread.
extern QSqlDatabase kdb;

// Process lookups by identity on the open connection `db` (neither opened nor closed). A key
// takes part only when it is neither empty nor "*"; the specific material also not when it is
// "None"; the revision never. Values are compared whitespace-simplified, a whole thickness as
// its ".0" form ("6" is looked for as "6.0"). The id of the last matching row, -1 when none
// matches, no key takes part or the query fails.
int getCutchartProcessId(const QString &technology, const QString &process, const QString &vendor,
                         const QString &revision, const QString &torchType,
                         const QString &materialType, const QString &specificMaterial,
                         const QString &processCurrent, const QString &materialThickness,
                         const QString &plasmaShieldGases, QSqlDatabase *db);
// The same with technology, process, vendor and revision from the cut chart store's selection
// settings (empty without a store).
int getCutchartProcessId(const QString &torchType, const QString &materialType,
                         const QString &specificMaterial, const QString &processCurrent,
                         const QString &materialThickness, const QString &plasmaShieldGases,
                         QSqlDatabase *db);
// The six-key lookup with any specific material.
int getCutchartProcessId(const QString &torchType, const QString &materialType,
                         const QString &processCurrent, const QString &materialThickness,
                         const QString &plasmaShieldGases, QSqlDatabase *db);
// The lookup with the process given and technology, vendor and revision from the selection
// settings, any specific material; `unused` takes no part.
int getCutchartProcessId_wproc(const QString &process, const QString &torchType,
                               const QString &materialType, const QString &unused,
                               const QString &processCurrent, const QString &materialThickness,
                               const QString &plasmaShieldGases, QSqlDatabase *db);
// The process whose identity is exactly the given one: every key compared, an empty key only
// with an empty or missing column, the thickness in its ".0" form and the current as its
// number; the specific material takes no part (a saved record stores it empty). The id of the
// last matching row; -1 when none matches or the query fails.
int getCutchartProcessIdExact(const QString &technology, const QString &process,
                              const QString &vendor, const QString &revision,
                              const QString &torchType, const QString &materialType,
                              const QString &processCurrent, const QString &materialThickness,
                              const QString &plasmaShieldGases, QSqlDatabase *db);
// Adds a process row to TableCutProcess on the open connection `db` and returns its id, found
// again by the ten-key lookup; -1 when the insert fails. The current is stored as its integer
// (0 when it is no number), a whole thickness in its ".0" form, the other keys as given.
int addCutchartProcessId(const QString &technology, const QString &process, const QString &vendor,
                         const QString &revision, const QString &torchType,
                         const QString &materialType, const QString &specificMaterial,
                         const QString &processCurrent, const QString &materialThickness,
                         const QString &plasmaShieldGases, QSqlDatabase *db);
// Deletes process `id` from the store's database: its rows of CutCharts, PlasmaGasesAuto,
// PlasmaGasesManual and TableCutProcess, in one transaction (its consumables and oxy-fuel rows
// stay). Opens `kdb` when closed and closes it. 0 when deleted; -1 when no database is
// configured, it cannot be opened or a delete failed (then every row stays).
int removeCutchartById(int id);

// The thickness as the lookups compare it: simplified, and a whole number with ".0".
QString cutchartThicknessKey(const QString &materialThickness);

// The class of a material name: 0 none, 1 mild steel, 2 stainless steel, 3 aluminium.
int getMaterialAlias(QString material);

// The texts that are whole decimal numbers, as numbers sorted ascending and written back as
// decimal texts (equal numbers all stay); the others are left out.
QStringList sortedWholeNumbers(const QStringList &texts);
