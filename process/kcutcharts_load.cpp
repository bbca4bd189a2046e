// The cut chart store's loading of a process: by id into a record, the full lookup, the
// take-over into the current record and the speed and kerf by id.
#include <process/kcutcharts.h>

#include <core/numeric.h>
#include <machine/cutchartcolumns.h>
#include <machine/cutchartqueries.h>
#include <machine/zelcnc.h>
#include <process/processshared.h>

#include <QAtomicInt>
#include <QDebug>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <iterator>

namespace
{

// The columns the load by id reads from CutCharts first; SetArcCurrent goes to
// ProcessCurrent.
const CutchartColumn LoadCutValues[] = {
    {"CutSpeed", &R::cutSpeed},           {"Kerf", &R::kerf},
    {"PierceTime", &R::pierceTime},       {"CutHeightDelay", &R::cutHeightDelay},
    {"CreepTime", &R::creepTime},         {"CreepSpeed", &R::creepSpeed},
    {"CutHeight", &R::cutHeight},         {"TransferHeight", &R::transferHeight},
    {"PierceHeight", &R::pierceHeight},   {"SetArcVoltage", &R::setArcVoltage},
    {"SetArcCurrent", &R::processCurrent}};
// The further CutCharts columns of the load by id.
const CutchartColumn LoadCutExtras[] = {{"CutSpeed_low", &R::cutSpeedLow},
                                        {"MixGas1", &R::mixGas1},
                                        {"MixGas2", &R::mixGas2},
                                        {"CornerReduction", &R::cornerReduction}};
// The CutCharts columns of the full lookup.
const CutchartColumn LookupCutValues[] = {{"CutSpeed", &R::cutSpeed},
                                          {"CutSpeed_low", &R::cutSpeedLow},
                                          {"Kerf", &R::kerf},
                                          {"PierceTime", &R::pierceTime},
                                          {"CutHeightDelay", &R::cutHeightDelay},
                                          {"CreepTime", &R::creepTime},
                                          {"CreepSpeed", &R::creepSpeed},
                                          {"CutHeight", &R::cutHeight},
                                          {"TransferHeight", &R::transferHeight},
                                          {"PierceHeight", &R::pierceHeight},
                                          {"SetArcVoltage", &R::setArcVoltage},
                                          {"SetArcCurrent", &R::processCurrent},
                                          {"MixGas1", &R::mixGas1},
                                          {"MixGas2", &R::mixGas2},
                                          {"CornerReduction", &R::cornerReduction}};

// The order is a contract with the field arrays passed to gasRead: the first name goes with the
// first member pointer, and so on. Reordering one side alone would put flows under the wrong gas.
const char *const GasColumns[] = {"PreflowPlasma", "PreflowShield", "CutflowPlasma",
                                  "CutflowShield"};

// One table read: its statement's columns and the fields they go to.
struct TableRead {
    // Holds the pointer and no copy; the callers here pass string literals, which outlive the
    // read.
    const char *table;
    // Runs parallel to fields: readRow stores result column i in field i, so both lists must have
    // the same length and order.
    QStringList columns;
    QList<Field> fields;
};

// Splits a table of column and field pairs into the two lists readRow needs. The array is taken by
// reference so that its length is known to the compiler and needs no argument.
template <size_t N> TableRead tableRead(const char *table, const CutchartColumn (&columns)[N])
{
    TableRead read{table, {}, {}};
    for (const CutchartColumn &c : columns) {
        read.columns << QLatin1String(c.column);
        read.fields << c.field;
    }
    return read;
}

// Does the same for a plasma gas table, whose column names are shared by both consoles and whose
// fields differ. The parameter type accepts an array of exactly four member pointers.
TableRead gasRead(const char *table, QString CCutprocessData::*const (&fields)[4])
{
    TableRead read{table, {}, {}};
    for (size_t i = 0; i < std::size(GasColumns); ++i) {
        read.columns << QLatin1String(GasColumns[i]);
        read.fields << fields[i];
    }
    return read;
}

// Keeps "no such row" apart from a failed statement. Callers carry on after Missing, clearing
// fields or logging, but give up the whole load after Failed.
enum class Row { Found, Missing, Failed };

// Reads the row of `id` in `read.table` into `record` (NULL gives empty text, `simplify`
// simplifies the whitespace); a missing row leaves the fields alone. A failed statement's
// error goes to `error`.
Row readRow(QSqlDatabase &db, const TableRead &read, int id, CCutprocessData &record, bool simplify,
            QString &error)
{
    QSqlQuery query(db);
    // The names come from the constant tables above and the id is formatted as an integer, so the
    // text needs no bound values. For id 12 it ends in "FROM CutCharts WHERE id=12".
    const QString statement = QStringLiteral("SELECT ") + read.columns.join(QLatin1Char(',')) +
                              QString::asprintf(" FROM %s WHERE id=%d", read.table, id);
    if (!query.exec(statement)) {
        error = query.lastError().text();
        qDebug().noquote() << "KCutcharts:" << statement << error;
        return Row::Failed;
    }
    if (!query.next())
        return Row::Missing;
    // Selected columns come back in the order they were listed, which makes the index valid for
    // the fields as well.
    for (int i = 0; i < read.fields.size(); ++i) {
        // NULL overwrites the field with empty text, so a value from an earlier read does not
        // survive under it. With simplify, "HPR  Bevel " becomes "HPR Bevel".
        const QString value = query.isNull(i) ? QString() : query.value(i).toString();
        record.*read.fields[i] = simplify ? value.simplified() : value;
    }
    return Row::Found;
}

// Used when a table has no row for the process: readRow leaves the fields alone then, and what an
// earlier read or process put there would remain.
void clearFields(CCutprocessData &record, const QList<Field> &fields)
{
    for (Field field : fields)
        (record.*field).clear();
}

// The gas and oxy-fuel reads that the full lookup and the load by id share, in their order.
QList<TableRead> gasReads()
{
    // The order matters where two tables fill the same field: the later read wins, and a missing
    // later row clears what the earlier one stored.
    return {gasRead("PlasmaGasesAuto", PlasmaAutoFields),
            gasRead("PlasmaGasesManual", PlasmaManualFields),
            tableRead("OxyfuelGasesAuto", OxyfuelAutoColumns),
            tableRead("OxyfuelGasesManual", OxyfuelManualColumns)};
}

ZelCNC *core()
{
    // Gives null when the global object is not set or is of another type, so callers test the
    // result before use.
    return dynamic_cast<ZelCNC *>(zelcnc);
}

// The custom record of `id` copied into `target` (whole, origin included); false when none.
bool loadCustomRecord(int id, CCutprocessData &target)
{
    const ZelCNC *cnc = core();
    if (!cnc)
        return false;
    const std::optional<CCutprocessData> custom = cnc->getJsonPlasmaCutchartById(id);
    if (!custom)
        return false;
    target.load(&*custom);
    return true;
}

} // namespace

// Gathers one process from its tables into the target. Returns 1 when loaded, 0 when CutCharts has
// no such id (the target is left as it was) and -1 when a statement failed (the error is reported
// and the target cleared). The connection must be open and is left open; opening and closing
// belong to the callers.
int KCutcharts::loadById(QSqlDatabase &db, int n, CCutprocessData &target, bool setCurrent)
{
    QString error;
    // Captures the error text by reference, so it reports whatever the failing read stored just
    // before the call.
    auto fail = [&]() {
        reportDatabaseError(db.databaseName(), error);
        target.clearRecord();
        return -1;
    };
    QSqlQuery probe(db);
    // Asked first so that an unknown id can be told from a failure: on 0 the callers try the
    // custom records, on -1 they do not.
    if (!probe.exec(QString::asprintf("SELECT * FROM CutCharts WHERE ( id=%d);", n))) {
        error = probe.lastError().text();
        return fail();
    }
    if (!probe.next()) {
        qDebug().noquote() << "Cutchart-ID not found:" << n;
        return 0;
    }
    // Ends the probe's statement before the further reads, so that it does not stay active on the
    // connection until the function returns.
    probe.finish();

    // Only a failure is tested, since the probe has just found the row in this table.
    if (readRow(db, tableRead("CutCharts", LoadCutValues), n, target, false, error) == Row::Failed)
        return fail();
    // At this point processCurrent holds the SetArcCurrent column. The identity read below
    // replaces it with the process current, so the arc current is kept aside for the setter at the
    // end.
    const QString arcCurrent = target.processCurrent;
    if (readRow(db, tableRead("CutCharts", LoadCutExtras), n, target, false, error) == Row::Failed)
        return fail();
    for (const TableRead &read : gasReads()) {
        const Row row = readRow(db, read, n, target, false, error);
        if (row == Row::Failed)
            return fail();
        if (row == Row::Missing)
            clearFields(target, read.fields);
    }
    const Row parts =
        readRow(db, tableRead("TableConsumables", ConsumableColumns), n, target, false, error);
    if (parts == Row::Failed)
        return fail();
    // Missing consumables are logged and do not fail the load. The fields are not cleared here;
    // both callers start from a cleared record.
    if (parts == Row::Missing)
        qDebug().noquote() << "KCutcharts::loadCutchartProcess: no consumables of" << n;
    const Row identity =
        readRow(db, tableRead("TableCutProcess", TableCutProcessColumns), n, target, false, error);
    if (identity == Row::Failed)
        return fail();
    // Without an identity row the load still counts as successful, and processCurrent keeps the
    // arc current read from CutCharts.
    if (identity == Row::Missing)
        qDebug().noquote() << "KCutcharts::loadCutchartProcess: no TableCutProcess row of" << n;
    target.id = n;
    if (setCurrent) {
        // The arc current is set once every row is in; the record's ProcessCurrent stays the
        // identity's even when the record is the current one, which the setter also writes.
        double amperes = 0;
        const QString processCurrent = target.processCurrent;
        // The text is rounded to whole amperes: "130.2" sets 130, and text that is no finite
        // number sets 0. Without a ZelCNC object the step is skipped.
        if (ZelCNC *cnc = core())
            cnc->setPlasmaProcessCurrent(readFiniteNumber(arcCurrent, amperes) ? iround(amperes)
                                                                               : 0);
        target.processCurrent = processCurrent;
    }
    return 1;
}

// Loads into the given record, or into cutProcess when none is given, and sets the machine's
// plasma current in both cases. kdb is closed on return, even if it was open on entry.
void KCutcharts::loadCutchartProcess(int n, CCutprocessData *data)
{
    CCutprocessData &target = data ? *data : cutProcess;
    // Cleared before the database is opened, so a failed open leaves an empty record and not the
    // values of the previous process.
    target.clearRecord();
    if (!kdb.isOpen() && !kdb.open()) {
        kdb.close();
        return;
    }
    const int id = n < 0 ? target.id : n;
    const int loaded = loadById(kdb, id, target, true);
    kdb.close();
    // Only an id unknown to the database goes on to the custom records. After a failed statement
    // the result is -1 and the record stays empty.
    if (loaded == 0)
        loadCustomRecord(id, target);
}

// Loads a process over a connection of its own and passes false for setCurrent, so neither kdb nor
// the machine's plasma current is touched.
void KCutcharts::readCutchartProcess(int n, CCutprocessData &record)
{
    record.clearRecord();
    const int id = n < 0 ? record.id : n;
    // No file named: SQLite would open an empty temporary database in its place.
    const QString file = databasePath();
    if (file.isEmpty())
        return;
    static QAtomicInt connections;
    // Qt keeps connections in one list by name, and adding a name already in use replaces the
    // older connection. The atomic counter gives each call its own: db_cutcharts_read_0, then
    // db_cutcharts_read_1.
    const QString name =
        QStringLiteral("db_cutcharts_read_%1").arg(connections.fetchAndAddRelaxed(1));
    // Starts as a failure, so a database that does not open is not mistaken for an unknown id and
    // no custom record is loaded.
    int loaded = -1;
    {
        // The handle lives in a block of its own because it has to be destroyed before
        // removeDatabase; Qt warns about a connection still in use otherwise.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(file);
        // Has to be set before the open to take effect. Read-only also means that a missing file
        // makes the open fail and is not created empty.
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (db.open()) {
            loaded = loadById(db, id, record, false);
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(name);
    if (loaded == 0)
        loadCustomRecord(id, record);
}

// Fills the record from the tables by the id it already carries; `found` may be null. True needs a
// row in both CutCharts and TableCutProcess, while absent gas or consumable rows just empty their
// fields. A failed statement puts the record back as it was.
void KCutcharts::getCutchartProcess(CCutprocessData *record, bool *found)
{
    bool present = false;
    auto report = [&]() {
        if (found)
            *found = present;
    };
    if (!record || (!kdb.isOpen() && !kdb.open())) {
        report();
        return;
    }
    // Assumed until a required row is missing or a statement fails; nothing below sets it back to
    // true.
    present = true;
    const int id = record->id;
    // The reads write straight into the record, so this copy is what allows a failure halfway
    // through to be undone.
    const CCutprocessData before = *record;
    QString error;
    bool failed = false;
    auto read = [&](const TableRead &table, bool simplify) {
        // After the first failure the remaining reads are skipped and count as Failed, not
        // Missing. Thus no further fields are cleared and the first error text is kept for the
        // report.
        const Row row = failed ? Row::Failed : readRow(kdb, table, id, *record, simplify, error);
        failed = failed || row == Row::Failed;
        return row;
    };

    if (read(tableRead("CutCharts", LookupCutValues), false) != Row::Found) {
        qDebug().noquote() << "KCutcharts::getCutchartProcess: no CutCharts row of" << id;
        present = false;
    }
    // A table without a row of the process empties its fields; without a manual oxy-fuel
    // row the automatic row's two times go as well.
    for (const TableRead &table : gasReads())
        if (read(table, false) == Row::Missing)
            clearFields(*record, table.fields);
    // Read after CutCharts so that the identity's process current replaces the SetArcCurrent
    // stored in the same field. This is the one read here with simplified whitespace.
    if (read(tableRead("TableCutProcess", TableCutProcessColumns), true) != Row::Found)
        present = false;
    const TableRead parts = tableRead("TableConsumables", ConsumableColumns);
    if (read(parts, false) == Row::Missing)
        clearFields(*record, parts.fields);
    kdb.close();
    if (failed) {
        // Reported after the close; the database name belongs to the connection's settings and is
        // still there.
        reportDatabaseError(kdb.databaseName(), error);
        *record = before;
        present = false;
    }
    report();
}

// Copies the listed fields of a record into cutProcess without reading the database. Fields not
// listed, such as mixGas1, keep what cutProcess held before; a null record changes nothing.
void KCutcharts::loadCutchartProcess(CCutprocessData *record)
{
    if (!record)
        return;
    // Member pointers let one loop do the copying, so taking over a further field means adding one
    // entry here.
    static const Field TakenOver[] = {&R::cutSpeed,
                                      &R::cutSpeedLow,
                                      &R::process,
                                      &R::kerf,
                                      &R::creepTime,
                                      &R::creepSpeed,
                                      &R::pierceTime,
                                      &R::cutHeightDelay,
                                      &R::cutHeight,
                                      &R::transferHeight,
                                      &R::pierceHeight,
                                      &R::setArcVoltage,
                                      &R::processCurrent,
                                      &R::setArcCurrent,
                                      &R::cornerReduction,
                                      &R::technology,
                                      &R::vendor,
                                      &R::revision,
                                      &R::torchType,
                                      &R::materialType,
                                      &R::specificMaterial,
                                      &R::materialThickness,
                                      &R::plasmaShieldGases,
                                      &R::autoPreflowPlasma,
                                      &R::autoPreflowShield,
                                      &R::autoCutflowPlasma,
                                      &R::autoCutflowShield,
                                      &R::manualPreflowPlasma,
                                      &R::manualPreflowShield,
                                      &R::manualCutflowPlasma,
                                      &R::manualCutflowShield,
                                      &R::mgcFuelPressure,
                                      &R::mgcFuelFlowrate,
                                      &R::mgcOxyHeatPressure,
                                      &R::mgcOxyHeatFlowrate,
                                      &R::mgcOxyCutPressure};
    cutProcess.id = record->id;
    for (Field field : TakenOver)
        cutProcess.*field = record->*field;
    // The first seven consumables; the last seven stay.
    for (size_t i = 0; i < 7; ++i)
        cutProcess.*ConsumableColumns[i].field = record->*ConsumableColumns[i].field;
}

// Fetches just speed and kerf. Both are written together when the row is found; on a negative id,
// a failed open or a missing row they keep the caller's values, so the caller should set them
// beforehand.
void KCutcharts::loadCutchartProcessX(int id, double &speed, double &kerf)
{
    if (id < 0)
        return;
    if (!kdb.isOpen() && !kdb.open()) {
        kdb.close();
        return;
    }
    {
        // The query sits in a block of its own so that it is destroyed, and its statement ended,
        // before kdb is closed.
        QSqlQuery query(kdb);
        if (query.exec(
                QString::asprintf("SELECT CutSpeed,Kerf FROM CutCharts WHERE ( id=%d);", id)) &&
            query.next()) {
            // NULL or text that is no finite number gives 0.0, while "2.5" gives 2.5. A found row
            // with an empty column therefore sets zero and does not keep the old value.
            auto number = [&query](int column) {
                double x = 0;
                return readFiniteNumber(query.value(column).toString(), x) ? x : 0.0;
            };
            speed = number(0);
            kerf = number(1);
        }
    }
    kdb.close();
}
