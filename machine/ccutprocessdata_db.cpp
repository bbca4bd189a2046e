// The record's reading and writing in the cut chart database.
#include <machine/ccutprocessdata.h>

#include <machine/cutchartcolumns.h>
#include <machine/cutchartqueries.h>
#include <machine/machineshared.h>
#include <machine/zelcnc.h>

#include <QDebug>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>
#include <iterator>

// loadRecord and writeRecord both take their column names from here, but writeRecord lists the
// values by hand in this order. A column added or moved here needs the same change in that list.
const CutchartColumn TableCutProcessColumns[10] = {
    {"Technology", &CCutprocessData::technology},
    {"Process", &CCutprocessData::process},
    {"Vendor", &CCutprocessData::vendor},
    {"Revision", &CCutprocessData::revision},
    {"TorchType", &CCutprocessData::torchType},
    {"MaterialType", &CCutprocessData::materialType},
    {"SpecificMaterial", &CCutprocessData::specificMaterial},
    {"ProcessCurrent", &CCutprocessData::processCurrent},
    {"MaterialThickness", &CCutprocessData::materialThickness},
    {"PlasmaShieldGases", &CCutprocessData::plasmaShieldGases}};
// Reading, the test for part numbers and writing all walk this table, so a new column needs an
// entry here alone. The names also serve as named placeholders in the write, so they must be plain
// identifiers.
const CutchartColumn ConsumableColumns[14] = {
    {"ShieldRetainingCap", &CCutprocessData::shieldRetainingCap},
    {"Shield", &CCutprocessData::shield},
    {"NozzleRetainingCap", &CCutprocessData::nozzleRetainingCap},
    {"Nozzle", &CCutprocessData::nozzle},
    {"SwirlRing", &CCutprocessData::swirlRing},
    {"Electrode", &CCutprocessData::electrode},
    {"WaterTube", &CCutprocessData::waterTube},
    {"ShieldRetainer", &CCutprocessData::shieldRetainer},
    {"ShieldCup", &CCutprocessData::shieldCup},
    {"ShieldCap", &CCutprocessData::shieldCap},
    {"ShieldGasDistributor", &CCutprocessData::shieldGasDistributor},
    {"Tip", &CCutprocessData::tip},
    {"PlasmaGasDistributor", &CCutprocessData::plasmaGasDistributor},
    {"Cartridge", &CCutprocessData::cartridge}};

// The two times point at the same fields as in OxyfuelManualColumns, so a save writes the same two
// times into both tables.
const CutchartColumn OxyfuelAutoColumns[14] = {
    {"TimePreheat", &CCutprocessData::timePreheat},
    {"TimeSoftOxyStart", &CCutprocessData::timeSoftOxyStart},
    {"AGC_Ignition_Fuel", &CCutprocessData::agcIgnitionFuel},
    {"AGC_Ignition_OxyHeat", &CCutprocessData::agcIgnitionOxyHeat},
    {"AGC_Preheat_Fuel", &CCutprocessData::agcPreheatFuel},
    {"AGC_Preheat_OxyHeat", &CCutprocessData::agcPreheatOxyHeat},
    {"AGC_Pierce_Fuel", &CCutprocessData::agcPierceFuel},
    {"AGC_Pierce_OxyHeat", &CCutprocessData::agcPierceOxyHeat},
    {"AGC_Pierce_OxyCut", &CCutprocessData::agcPierceOxyCut},
    {"AGC_Cutting_Fuel", &CCutprocessData::agcCuttingFuel},
    {"AGC_Cutting_OxyHeat", &CCutprocessData::agcCuttingOxyHeat},
    {"AGC_Cutting_OxyCut", &CCutprocessData::agcCuttingOxyCut},
    {"AGC_Pilot_Fuel", &CCutprocessData::agcPilotFuel},
    {"AGC_Pilot_OxyHeat", &CCutprocessData::agcPilotOxyHeat}};
const CutchartColumn OxyfuelManualColumns[7] = {
    {"TimePreheat", &CCutprocessData::timePreheat},
    {"TimeSoftOxyStart", &CCutprocessData::timeSoftOxyStart},
    {"MGC_Fuel_Pressure", &CCutprocessData::mgcFuelPressure},
    {"MGC_Fuel_Flowrate", &CCutprocessData::mgcFuelFlowrate},
    {"MGC_OxyHeat_Pressure", &CCutprocessData::mgcOxyHeatPressure},
    {"MGC_OxyHeat_Flowrate", &CCutprocessData::mgcOxyHeatFlowrate},
    {"MGC_OxyCut_Pressure", &CCutprocessData::mgcOxyCutPressure}};
// The order follows the columns PreflowPlasma, PreflowShield, CutflowPlasma, CutflowShield, which
// the statements spell out. The automatic and the manual table use the same column names, so the
// fields alone tell them apart.
QString CCutprocessData::*const PlasmaAutoFields[4] = {
    &CCutprocessData::autoPreflowPlasma, &CCutprocessData::autoPreflowShield,
    &CCutprocessData::autoCutflowPlasma, &CCutprocessData::autoCutflowShield};
QString CCutprocessData::*const PlasmaManualFields[4] = {
    &CCutprocessData::manualPreflowPlasma, &CCutprocessData::manualPreflowShield,
    &CCutprocessData::manualCutflowPlasma, &CCutprocessData::manualCutflowShield};

namespace {

// A null field marks a column that is selected but not kept: CutSpeed_mid holds its place in the
// result and readLastRow passes over it. The write does not name that column, so an update leaves
// its stored value alone.
const CutchartColumn CutChartsRead[] = {{"CutSpeed", &Chart::cutSpeed},
                                        {"CutSpeed_mid", nullptr},
                                        {"CutSpeed_low", &Chart::cutSpeedLow},
                                        {"Kerf", &Chart::kerf},
                                        {"PierceTime", &Chart::pierceTime},
                                        {"CutHeightDelay", &Chart::cutHeightDelay},
                                        {"CreepTime", &Chart::creepTime},
                                        {"CreepSpeed", &Chart::creepSpeed},
                                        {"CutHeight", &Chart::cutHeight},
                                        {"TransferHeight", &Chart::transferHeight},
                                        {"PierceHeight", &Chart::pierceHeight},
                                        {"SetArcVoltage", &Chart::setArcVoltage},
                                        {"SetArcCurrent", &Chart::setArcCurrent},
                                        {"MixGas1", &Chart::mixGas1},
                                        {"MixGas2", &Chart::mixGas2},
                                        {"CornerReduction", &Chart::cornerReduction}};
// The fields whose decimal commas saveRecord turns into points.
const ChartField NumericFields[] = {&Chart::materialThickness,
                                    &Chart::timePreheat,
                                    &Chart::timeSoftOxyStart,
                                    &Chart::agcIgnitionFuel,
                                    &Chart::agcIgnitionOxyHeat,
                                    &Chart::agcPreheatFuel,
                                    &Chart::agcPreheatOxyHeat,
                                    &Chart::agcPierceFuel,
                                    &Chart::agcPierceOxyHeat,
                                    &Chart::agcPierceOxyCut,
                                    &Chart::agcCuttingFuel,
                                    &Chart::agcCuttingOxyHeat,
                                    &Chart::agcCuttingOxyCut,
                                    &Chart::agcPilotFuel,
                                    &Chart::agcPilotOxyHeat,
                                    &Chart::cutSpeed,
                                    &Chart::cutSpeedLow,
                                    &Chart::kerf,
                                    &Chart::creepTime,
                                    &Chart::creepSpeed,
                                    &Chart::transferHeight,
                                    &Chart::pierceHeight,
                                    &Chart::cutHeight,
                                    &Chart::pierceHeightFactor,
                                    &Chart::pierceTime,
                                    &Chart::setArcVoltage,
                                    &Chart::cutHeightDelay,
                                    &Chart::processCurrent,
                                    &Chart::setArcCurrent,
                                    &Chart::cornerReduction,
                                    &Chart::mixGas1,
                                    &Chart::mixGas2,
                                    &Chart::autoPreflowPlasma,
                                    &Chart::autoPreflowShield,
                                    &Chart::autoCutflowPlasma,
                                    &Chart::autoCutflowShield,
                                    &Chart::manualPreflowPlasma,
                                    &Chart::manualPreflowShield,
                                    &Chart::manualCutflowPlasma,
                                    &Chart::manualCutflowShield,
                                    &Chart::mgcFuelPressure,
                                    &Chart::mgcFuelFlowrate,
                                    &Chart::mgcOxyHeatPressure,
                                    &Chart::mgcOxyHeatFlowrate,
                                    &Chart::mgcOxyCutPressure};

// Gives the names in table order, such as "TimePreheat, TimeSoftOxyStart, ...". fieldsOf walks the
// same table in the same order, which is what lets readLastRow match result column i with field i.
template <size_t N> QString columnList(const CutchartColumn (&columns)[N])
{
    QStringList names;
    for (const CutchartColumn &c : columns)
        names << QLatin1String(c.column);
    return names.join(QLatin1String(", "));
}

// Runs `statement` (the id already in it) and, when it has rows, copies the last row's values
// into `fields` in order (null fields passed over). False when the statement failed or found
// nothing; `ran` tells which.
bool readLastRow(QSqlDatabase *db, const QString &statement, const QList<ChartField> &fields,
                 CCutprocessData &record, bool &ran, QSqlQuery &query)
{
    // The caller's query is replaced by one on `db` and stays with the caller, who can still ask
    // it for the error and the statement text.
    query = QSqlQuery(*db);
    ran = query.exec(statement);
    if (!ran)
        return false;
    bool found = false;
    // With several rows of one id each row overwrites the one before, so the last wins; a NULL in
    // it empties a text that an earlier row had set.
    while (query.next()) {
        found = true;
        for (int i = 0; i < fields.size(); ++i)
            if (fields[i])
                record.*fields[i] = query.isNull(i) ? QString() : query.value(i).toString();
    }
    return found;
}

// Null fields are kept in the list. Dropping them would shift every later field by one column.
template <size_t N> QList<ChartField> fieldsOf(const CutchartColumn (&columns)[N])
{
    QList<ChartField> fields;
    for (const CutchartColumn &c : columns)
        fields << c.field;
    return fields;
}

// A text field read as a number; 0 when it is none.
QVariant numberOf(const QString &text)
{
    return QVariant(text.simplified().toDouble());
}

} // namespace

// Runs one SELECT per table, each independent of the others: a failed statement or a missing row
// leaves that table's fields empty and the reading goes on. The caller gets no result, so an
// unknown id shows only as a record with an id and empty texts.
void CCutprocessData::loadRecord(int id, QSqlDatabase *db)
{
    clearRecord();
    // The parameter hides the member of the same name, hence `this->`. The id is taken before the
    // test of `db`, so a null connection still leaves a cleared record that carries the new id.
    this->id = id;
    if (!db)
        return;
    QSqlQuery query;
    bool ran = false;
    // Closes each statement built from a column list: for the table CutCharts and id 12 it gives "
    // FROM CutCharts WHERE ( id=12);". The leading space separates it from the last column name.
    auto where = [id](const char *table) {
        return QString::asprintf(" FROM %s WHERE ( id=%d);", table, id);
    };

    QString statement = QStringLiteral("SELECT ") + columnList(CutChartsRead) + where("CutCharts");
    if (!readLastRow(db, statement, fieldsOf(CutChartsRead), *this, ran, query))
        qDebug().noquote() << ran << "loadRecord_()::NOT Found CutChart RECORD" << id << statement;

    statement = QStringLiteral("SELECT ") + columnList(TableCutProcessColumns) +
                where("TableCutProcess");
    if (!readLastRow(db, statement, fieldsOf(TableCutProcessColumns), *this, ran, query))
        qDebug().noquote() << ran << "loadRecord_()::NOT Found TableCutProcess RECORD" << id
                           << statement;

    // The added id comes after the part columns and has no entry in the field list, so it is
    // fetched but not copied. Put in front, it would shift every part number by one field.
    statement = QStringLiteral("SELECT ") + columnList(ConsumableColumns) +
                QStringLiteral(", id") + where("TableConsumables");
    if (!readLastRow(db, statement, fieldsOf(ConsumableColumns), *this, ran, query))
        qDebug().noquote() << "(2)----------CONNNSSS:" << query.lastError().text()
                           << query.lastQuery();

    // The field order here must match the column order in the statement below, since readLastRow
    // pairs them by position.
    const QList<ChartField> plasmaAuto(std::begin(PlasmaAutoFields), std::end(PlasmaAutoFields));
    statement = QString::asprintf("SELECT PreflowPlasma, PreflowShield, CutflowPlasma, "
                                  "CutflowShield  FROM PlasmaGasesAuto WHERE ( id=%d);",
                                  id);
    // A missing automatic row is passed over without a debug line, as is a missing automatic
    // oxy-fuel row further down.
    readLastRow(db, statement, plasmaAuto, *this, ran, query);

    const QList<ChartField> plasmaManual(std::begin(PlasmaManualFields),
                                         std::end(PlasmaManualFields));
    statement = QString::asprintf("SELECT PreflowPlasma, PreflowShield, CutflowPlasma, "
                                  "CutflowShield  FROM PlasmaGasesManual WHERE ( id=%d);",
                                  id);
    if (!readLastRow(db, statement, plasmaManual, *this, ran, query))
        qDebug().noquote() << ran << "loadRecord_()::NOT Found MGC RECORD" << id;

    // Must run before the manual table is read, because both fill timePreheat and timeSoftOxyStart
    // and the later read wins.
    statement = QStringLiteral("SELECT ") + columnList(OxyfuelAutoColumns) +
                where("OxyfuelGasesAuto");
    readLastRow(db, statement, fieldsOf(OxyfuelAutoColumns), *this, ran, query);

    // The manual row's times, when there is one, replace the automatic row's.
    statement = QStringLiteral("SELECT ") + columnList(OxyfuelManualColumns) +
                where("OxyfuelGasesManual");
    // A manual row replaces the two times even where its own are NULL: they then end up empty,
    // although the automatic row had values.
    if (!readLastRow(db, statement, fieldsOf(OxyfuelManualColumns), *this, ran, query))
        qDebug().noquote() << ran << "loadRecord_()::NOT Found MGC OXY-FUEL RECORD" << id;
}

void CCutprocessData::loadRecord(int id)
{
    if (!kdb.isOpen() && !kdb.open())
        return;
    loadRecord(id, &kdb);
}

// Wraps writeRecord in a transaction. `written` carries the outcome through the steps, so a
// transaction that does not start, a failed write and a failed commit all end in the same rollback
// and the same close.
bool CCutprocessData::saveRecord(Identity match)
{
    if (!kdb.isOpen() && !kdb.open())
        return false;
    bool written = kdb.transaction();
    if (!written)
        qDebug().noquote() << "saveRecord: no transaction:" << kdb.lastError().text();
    else
        written = writeRecord(&kdb, match);
    // The commit is tried only after a complete write. When it fails the result turns false, so
    // the caller is not told that the process was stored.
    if (written && !kdb.commit()) {
        qDebug().noquote() << "saveRecord: commit failed:" << kdb.lastError().text();
        written = false;
    }
    if (!written) {
        qDebug().noquote() << "saveRecord: process not written, rolled back";
        kdb.rollback();
    }
    // The connection is closed even if it was open on entry, so a caller holding queries on kdb
    // loses them. loadRecord(int) opens it again when needed.
    kdb.close();
    return written;
}

// Settles the process id first, then handles the seven tables in turn: hasRow chooses between
// UPDATE and INSERT, and the first failed write returns at once. Rows written up to then stay in
// place until the caller rolls back. The normalised texts stay in the record even when the result
// is false.
bool CCutprocessData::writeRecord(QSqlDatabase *db, Identity match)
{
    if (!db)
        return false;
    // The caller's record keeps the normalised texts.
    for (ChartField field : {&Chart::technology, &Chart::vendor, &Chart::revision,
                             &Chart::torchType, &Chart::materialType, &Chart::processCurrent,
                             &Chart::materialThickness, &Chart::plasmaShieldGases})
        this->*field = (this->*field).simplified();
    // This comes before the lookup, so a thickness typed as "6,35" is searched for and stored as
    // "6.35". The pierce height sum and numberOf below also rely on it, as both parse with a
    // decimal point.
    for (ChartField field : NumericFields)
        (this->*field).replace(QLatin1Char(','), QLatin1Char('.'));

    // Handed over as the specific material in the lookup by given keys and in the add. The
    // record's own specificMaterial plays no part in finding the process and is not written.
    const QString none = QStringLiteral("None");
    int n =
        match == Identity::AllKeys
            ? getCutchartProcessIdExact(technology, process, vendor, revision, torchType,
                                        materialType, processCurrent, materialThickness,
                                        plasmaShieldGases, db)
            : getCutchartProcessId(technology, process, vendor, revision, torchType, materialType,
                                   none, processCurrent, materialThickness, plasmaShieldGases, db);
    // A negative id means that no process matched, so one is added; a second negative value after
    // that ends the write.
    if (n < 0) {
        n = addCutchartProcessId(technology, process, vendor, revision, torchType, materialType,
                                 none, processCurrent, materialThickness, plasmaShieldGases, db);
        // The add finds its row again by the given keys, which may match others as well; the
        // whole identity matches the new row alone.
        if (n >= 0 && match == Identity::AllKeys)
            n = getCutchartProcessIdExact(technology, process, vendor, revision, torchType,
                                          materialType, processCurrent, materialThickness,
                                          plasmaShieldGases, db);
    }
    // From here on n is final. hasRow copies it when the lambda is made, so the id has to be
    // settled above that point.
    if (n < 0)
        return false;

    // Whether the table has a row of the process: 1 yes, 0 no, -1 the test failed (the table
    // is passed over).
    auto hasRow = [db, n](const char *table) {
        QSqlQuery test(*db);
        // Several rows of one id count as a single yes, and the UPDATE that follows changes them
        // all, since it selects by id alone.
        if (!test.exec(QString::asprintf("SELECT id FROM %s WHERE ( id=%d);", table, n)))
            return -1;
        return test.next() ? 1 : 0;
    };
    // Prepares the UPDATE or the INSERT, binds `values` in order and runs it.
    auto write = [db](QSqlQuery &query, const QString &statement, const QVariantList &values) {
        // Values are bound by position, so `values` must have one entry per question mark, in the
        // same order. The query belongs to the caller, who reads the error from it after a failed
        // prepare as well as after a failed run.
        if (!query.prepare(statement))
            return false;
        for (const QVariant &value : values)
            query.addBindValue(value);
        return query.exec();
    };
    // "A=?,B=?" and "A,B" and "?,?" of a column list.
    auto assignments = [](const QStringList &columns) {
        // The join puts "=?," between the names and the last name gets its own "=?": the columns A
        // and B give "A=?,B" and then "A=?,B=?". The list must not be empty.
        return columns.join(QLatin1String("=?,")) + QLatin1String("=?");
    };
    // One mark per column without a trailing comma: 3 gives "?,?,?".
    auto marks = [](int count) {
        QStringList list;
        for (int i = 0; i < count; ++i)
            list << QStringLiteral("?");
        return list.join(QLatin1Char(','));
    };
    // For id 12 and the single column Kerf this gives "UPDATE CutCharts SET Kerf=? WHERE id=12;"
    // or "INSERT INTO CutCharts(id,Kerf) VALUES(12,?);". The id stands in the text, so `values`
    // must not hold it. Anything but 1 in `present` leads to an INSERT, which is why the callers
    // sort out -1 beforehand.
    auto upsert = [&](const char *table, const QStringList &columns, const QVariantList &values,
                      int present, QSqlQuery &query) {
        const QString statement =
            present == 1 ? QString::asprintf("UPDATE %s SET ", table) + assignments(columns) +
                               QString::asprintf(" WHERE id=%d;", n)
                         : QString::asprintf("INSERT INTO %s(id,", table) +
                               columns.join(QLatin1Char(',')) +
                               QString::asprintf(") VALUES(%d,", n) + marks(columns.size()) +
                               QLatin1String(");");
        return write(query, statement, values);
    };

    // 1. CutCharts, with the pierce height from its factor when one is set.
    QString pierce;
    const QString factor = pierceHeightFactor.simplified();
    if (!factor.isEmpty()) {
        // The factor is a percentage of the cut height: "3.8" with a factor of "200" gives 3.8 *
        // 200 / 100, stored as "7.6". Only the local text takes the result; the record's
        // pierceHeight keeps its old value. A factor that is no number counts as 0.
        pierce = QString::number(cutHeight.simplified().toDouble() * factor.toDouble() / 100, 'g', 6);
    } else {
        pierceHeight = pierceHeight.simplified();
        // Without a factor or a pierce height, the transfer height is stored as the pierce height.
        // The record's own pierceHeight stays empty in that case.
        pierce = pierceHeight.isEmpty() ? transferHeight.simplified() : pierceHeight;
    }
    int present = hasRow("CutCharts");
    if (present >= 0) {
        // These names and the values below pair up by position, fifteen of each, so a change to
        // one list needs the same change in the other.
        const QStringList columns{"CutSpeed",       "CutSpeed_low",  "Kerf",
                                  "PierceTime",     "CutHeightDelay", "CreepTime",
                                  "CreepSpeed",     "CutHeight",     "TransferHeight",
                                  "PierceHeight",   "SetArcVoltage", "SetArcCurrent",
                                  "MixGas1",        "MixGas2",       "CornerReduction"};
        // The SetArcCurrent column is filled from processCurrent, so a record read back has the
        // process current in setArcCurrent whatever that field held at the save.
        const QVariantList values{cutSpeed.simplified(),       cutSpeedLow.simplified(),
                                  kerf.simplified(),           pierceTime.simplified(),
                                  cutHeightDelay.simplified(), creepTime.simplified(),
                                  creepSpeed.simplified(),     cutHeight.simplified(),
                                  transferHeight.simplified(), pierce,
                                  setArcVoltage.simplified(),  processCurrent.simplified(),
                                  mixGas1,                     mixGas2,
                                  cornerReduction};
        QSqlQuery query(*db);
        if (!upsert("CutCharts", columns, values, present, query)) {
            qDebug().noquote() << "Error: Update/Insert to CutCharts:" << query.lastError().text()
                               << query.lastQuery();
            return false;
        }
    }

    // 2. TableCutProcess: the identity, the specific material empty, a whole thickness in the
    // form the lookups search.
    present = hasRow("TableCutProcess");
    if (present >= 0) {
        QStringList columns;
        for (const CutchartColumn &c : TableCutProcessColumns)
            columns << QLatin1String(c.column);
        // An update sets all ten columns. A process found by only some of its keys therefore takes
        // the record's texts in the others as well, including those the record leaves empty.
        const QVariantList values{technology,   process,      vendor,
                                  revision,     torchType,    materialType,
                                  QString(""),  processCurrent, cutchartThicknessKey(materialThickness),
                                  plasmaShieldGases};
        qDebug().noquote() << (present == 1 ? "Import:Found TableCutProcess"
                                            : "Import:No TableCutProcess!");
        QSqlQuery query(*db);
        if (!upsert("TableCutProcess", columns, values, present, query)) {
            qDebug().noquote() << "Import:TableCutProcess failed:" << false
                               << query.lastError().text() << query.lastQuery();
            return false;
        }
    }

    // 3. TableConsumables, by name, passed over when the record has no part numbers.
    bool anyPart = false;
    for (const CutchartColumn &c : ConsumableColumns)
        anyPart = anyPart || !(this->*c.field).isEmpty();
    // Borrows the value for a failed test to skip the table. A row already stored thus keeps its
    // part numbers when the record has none, whereas a record with at least one part overwrites
    // all of them, its empty ones too.
    present = anyPart ? hasRow("TableConsumables") : -1;
    if (present >= 0) {
        QStringList pairs, names, placeholders;
        // Builds the pieces for both forms in one pass: Nozzle gives "Nozzle=:Nozzle" for the
        // UPDATE, and "Nozzle" with ":Nozzle" for the INSERT.
        for (const CutchartColumn &c : ConsumableColumns) {
            const QString name = QLatin1String(c.column);
            pairs << name + QLatin1String("=:") + name;
            names << name;
            placeholders << QLatin1Char(':') + name;
        }
        const QString statement =
            present == 1 ? QLatin1String("UPDATE TableConsumables SET  ") +
                               pairs.join(QLatin1String(", ")) + QLatin1String(" WHERE id=:id;")
                         : QLatin1String("INSERT INTO TableConsumables (") +
                               names.join(QLatin1Char(',')) + QLatin1String(",id) VALUES(") +
                               placeholders.join(QLatin1Char(',')) + QLatin1String(",:id);");
        qDebug().noquote() << (present == 1 ? "UPDATE TableConsumables" : "INSERT TableConsumables");
        QSqlQuery query(*db);
        bool ok = query.prepare(statement);
        if (ok) {
            // Binding by name makes the order irrelevant here. The part numbers are stored as they
            // stand, without trimming.
            for (const CutchartColumn &c : ConsumableColumns)
                query.bindValue(QLatin1Char(':') + QLatin1String(c.column), this->*c.field);
            // Unlike in the other tables the id is a bound value here, used by the WHERE of the
            // UPDATE and by the last place of the INSERT.
            query.bindValue(QStringLiteral(":id"), n);
            ok = query.exec();
        }
        if (!ok) {
            qDebug().noquote() << "ERROR:: TableConsumables:" << query.lastError().text();
            return false;
        }
    }

    // 4 and 5. The plasma gas console flows, manual then automatic.
    const struct {
        const char *table;
        // Points at the first of four fields; the loop below relies on that count, as the pointer
        // does not carry it.
        const ChartField *fields;
        const char *marker;
    } gases[] = {{"PlasmaGasesManual", PlasmaManualFields, "M:GASES-RESULT:"},
                 {"PlasmaGasesAuto", PlasmaAutoFields, "A:GASES-RESULT:"}};
    for (const auto &gas : gases) {
        present = hasRow(gas.table);
        // The row test failed for this table, so it is skipped and the save still goes on with the
        // next.
        if (present < 0)
            continue;
        QVariantList values;
        // The flows are stored as text, so an empty one stays empty, unlike the oxy-fuel settings
        // further down, which become 0.
        for (int i = 0; i < 4; ++i)
            values << (this->*gas.fields[i]).simplified();
        const bool manual = qstrcmp(gas.table, "PlasmaGasesManual") == 0;
        // Both INSERT texts name the same columns in the same order and differ in spacing alone,
        // so one value list serves them and the UPDATE.
        const QString statement =
            present == 1
                ? QString::asprintf("UPDATE %s SET PreflowPlasma=?,PreflowShield=?,"
                                    "CutflowPlasma=?,CutflowShield=? WHERE id=%d;",
                                    gas.table, n)
                : QString::asprintf(manual ? "INSERT INTO %s(id,PreflowPlasma,PreflowShield,"
                                             "CutflowPlasma,  CutflowShield) VALUES(%d,?,?,?,?);"
                                           : "INSERT INTO %s(id,PreflowPlasma,PreflowShield,"
                                             "CutflowPlasma,CutflowShield) VALUES(%d,?,?,?,?);",
                                    gas.table, n);
        QSqlQuery query(*db);
        if (!write(query, statement, values)) {
            qDebug().noquote() << gas.marker << false << query.lastError().text();
            return false;
        }
    }

    // 6 and 7. The oxy-fuel settings, as numbers.
    const struct {
        const char *table;
        const CutchartColumn *columns;
        // The two column tables differ in length, 14 and 7, and a plain pointer loses that, so the
        // length travels beside it.
        int count;
        const char *marker;
    } oxyfuel[] = {
        {"OxyfuelGasesAuto", OxyfuelAutoColumns, int(std::size(OxyfuelAutoColumns)),
         "OXY-A:GASES-RESULT:"},
        {"OxyfuelGasesManual", OxyfuelManualColumns, int(std::size(OxyfuelManualColumns)),
         "OXY-M:GASES-RESULT:"}};
    for (const auto &gas : oxyfuel) {
        present = hasRow(gas.table);
        if (present < 0)
            continue;
        QStringList columns;
        QVariantList values;
        // Names and values are collected in the same pass, which keeps them paired for upsert. An
        // empty setting becomes 0, so a process without any oxy-fuel data also gets rows of zeros
        // in these two tables.
        for (int i = 0; i < gas.count; ++i) {
            columns << QLatin1String(gas.columns[i].column);
            values << numberOf(this->*gas.columns[i].field);
        }
        QSqlQuery query(*db);
        if (!upsert(gas.table, columns, values, present, query)) {
            qDebug().noquote() << gas.marker << false << query.lastError().text();
            return false;
        }
    }
    // Reached when no write failed. Tables passed over because their row test failed do not change
    // the result.
    return true;
}

void CCutprocessData::copy2vars(int offset)
{
    // The cast gives null when there is no core object or when it is not a ZelCNC; nothing is
    // published then, and the caller is not told.
    if (auto *core = dynamic_cast<ZelCNC *>(zelcnc))
        core->cutprocess2vars(offset, this);
}
