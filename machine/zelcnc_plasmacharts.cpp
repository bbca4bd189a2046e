// The plasma cut chart list: every record of the cut chart database, loaded with three queries
// an id, and after them the custom records, with the lookups the cut chart screens make on it.
// Changed on the GUI thread under m_plasmaCutchartsLock; lookups copy out under it.
#include <machine/machineshared.h>
#include <machine/zelcnc.h>

#include <machine/ccutprocessdata.h>
#include <machine/cutchartcolumns.h>
#include <machine/cutchartqueries.h>
#include <machine/kcutchartsbase.h>

#include <QDebug>
#include <QMutexLocker>
#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>
#include <iterator>

namespace
{

// The string variable of the selected process.
const int SelectedProcessVariable = 7684;

// The CutCharts columns the loader reads, into these fields (SetArcCurrent into the current,
// which the process row then replaces).
const ChartField CutChartsFields[] = {
    &Chart::cutSpeed,     &Chart::kerf,          &Chart::pierceTime,    &Chart::cutHeightDelay,
    &Chart::creepTime,    &Chart::creepSpeed,    &Chart::cutHeight,     &Chart::transferHeight,
    &Chart::pierceHeight, &Chart::setArcVoltage, &Chart::processCurrent};
// Labels are compared as exact text, so a record's "3" would not meet "3.0". The ascending order
// is also the order in which getSelectedThicknessList returns them.
const char *const MetricThicknesses[] = {
    "0.4",  "0.5",  "0.6",  "0.7",  "0.8",  "1.0",  "1.2",  "1.5",  "1.6",  "2.0",  "2.2",
    "2.4",  "2.5",  "3.0",  "3.2",  "3.5",  "3.8",  "4.0",  "4.5",  "5.0",  "5.5",  "6.0",
    "7.0",  "8.0",  "9.0",  "10.0", "11.0", "12.0", "13.0", "14.0", "15.0", "16.0", "17.0",
    "18.0", "19.0", "20.0", "21.0", "22.0", "23.0", "24.0", "25.0", "26.0", "27.0", "28.0",
    "29.0", "30.0", "31.0", "32.0", "33.0", "34.0", "35.0", "36.0", "37.0", "39.0", "40.0",
    "44.0", "45.0", "48.0", "50.0", "58.0", "60.0", "64.0", "65.0", "70.0", "75.0"};
// Spelled the way thicknessLabel writes them, with GA in capitals and in in small letters; gauges
// come first and run from thin to thick.
const char *const InchThicknesses[] = {
    "30 GA",   "28 GA",   "26 GA",   "24 GA",   "22 GA",    "20 GA",    "18 GA",
    "16 GA",   "14 GA",   "12 GA",   "11 GA",   "10 GA",    "1/32 in",  "1/16 in",
    "3/32 in", "1/8 in",  "3/16 in", "1/4 in",  "3/8 in",   "1/2 in",   "5/8 in",
    "3/4 in",  "7/8 in",  "1 in",    "1-1/8 in", "1-1/4 in", "1-1/2 in"};
// A label lost or doubled while editing changes the count and stops the build.
static_assert(sizeof(MetricThicknesses) / sizeof(MetricThicknesses[0]) == 65, "metric labels");
static_assert(sizeof(InchThicknesses) / sizeof(InchThicknesses[0]) == 27, "inch labels");

// The selectors of a lookup, the material's class taken once.
struct Selection {
    QString process;
    // Means nothing while anyMaterial is set; the flag is separate so that no class number has to
    // stand for "any".
    int materialClass = 0;
    bool anyMaterial = true;
    QString thickness;
    QString current;

    // An empty selector accepts every record. Process, thickness and current must be equal as
    // text, while materials match by class, so two names that getMaterialAlias puts in one class
    // find the same records.
    bool matches(const CCutprocessData &record) const
    {
        return (process.isEmpty() || record.process == process) &&
               (anyMaterial || getMaterialAlias(record.materialType) == materialClass) &&
               (thickness.isEmpty() || record.materialThickness == thickness) &&
               (current.isEmpty() || record.processCurrent == current);
    }
};

Selection selection(const QString &process, const QString &material,
                    const QString &thickness = QString(), const QString &current = QString())
{
    Selection s;
    s.process = process;
    s.anyMaterial = material.isEmpty();
    s.materialClass = s.anyMaterial ? 0 : getMaterialAlias(material);
    s.thickness = thickness;
    s.current = current;
    return s;
}

// Clears, prepares and runs `statement` on `query`; true when it ran and has a last row,
// which the query then stands on.
bool runForLastRow(QSqlQuery &query, const QString &statement)
{
    query.clear();
    // last also moves the query onto a row, which value needs. When several rows share an id the
    // last one is used, and no row at all gives false.
    return query.prepare(statement) && query.exec() && query.last();
}

// Column i goes to field i, so the order of the SELECT and that of the field array must be changed
// together. A database null becomes an empty string.
void takeValues(const QSqlQuery &query, CCutprocessData &record, const ChartField *fields,
                int count)
{
    for (int i = 0; i < count; ++i)
        record.*fields[i] = query.value(i).toString();
}

// The same for the columns of a cut chart table, the query's in their order.
template <size_t N>
void takeValues(const QSqlQuery &query, CCutprocessData &record,
                const CutchartColumn (&columns)[N])
{
    for (size_t i = 0; i < N; ++i)
        record.*columns[i].field = query.value(int(i)).toString();
}

} // namespace

// Brings the database's spelling to that of the label tables: "16 ga" becomes "16 GA" and "1/4 IN"
// becomes "1/4 in".
QString ZelCNC::thicknessLabel(const QString &thickness)
{
    const QString lower = thickness.toLower();
    return lower.contains(QLatin1String("ga")) ? thickness.toUpper() : lower;
}

// Builds a complete new list beside the current one and then swaps them, so lookups see either the
// old records or the new ones. If no ids can be read, the current list stays in place.
void ZelCNC::loadPlasmaCutcharts()
{
    // The records are read outside the lock; only the swap takes it.
    std::vector<std::unique_ptr<CCutprocessData>> loaded;
    bool haveIds = false;
    if (kdb.isValid() && (kdb.isOpen() || kdb.open())) {
        {
            // The query lives in a block of its own so that it is gone before the connection is
            // closed.
            QSqlQuery query(kdb);
            query.clear();
            // All ids are collected first, because the same query object then runs the statements
            // for each of them.
            QVector<int> ids;
            if (query.prepare(QStringLiteral("SELECT id FROM CutCharts;")) && query.exec()) {
                while (query.next())
                    ids << query.value(0).toInt();
            }
            // An empty table ends up here just like a failed statement, so the logged error text
            // can be empty.
            if (ids.isEmpty()) {
                qDebug() << "SQL ERROR:" << query.lastError().text() << query.executedQuery();
            } else {
                haveIds = true;
                loaded.reserve(size_t(ids.size()));
            }
            for (int id : ids) {
                const QString cutCharts =
                    QString::asprintf("SELECT CutSpeed,Kerf,PierceTime,CutHeightDelay,CreepTime,"
                                      "CreepSpeed,CutHeight,TransferHeight,PierceHeight,"
                                      "SetArcVoltage,SetArcCurrent FROM CutCharts WHERE id=%d",
                                      id);
                // Without its CutCharts row an id is left out, while a missing consumables or
                // process row is only logged and the record is kept with those fields unfilled.
                if (!runForLastRow(query, cutCharts))
                    continue;
                auto record = std::make_unique<CCutprocessData>();
                takeValues(query, *record, CutChartsFields, int(std::size(CutChartsFields)));
                record->id = id;

                const QString consumables = QString::asprintf(
                    "SELECT ShieldRetainingCap,Shield,NozzleRetainingCap,Nozzle,SwirlRing,"
                    "Electrode,WaterTube,ShieldRetainer,ShieldCup,ShieldCap,"
                    "ShieldGasDistributor,Tip,PlasmaGasDistributor,Cartridge,id FROM "
                    "TableConsumables WHERE ( id=%d);",
                    id);
                if (runForLastRow(query, consumables))
                    takeValues(query, *record, ConsumableColumns);
                else
                    qDebug() << "::loadPlasmaCutcharts()::Err1:" << query.lastError().text()
                             << consumables;

                const QString process =
                    QStringLiteral("SELECT Technology, Process, Vendor, Revision, TorchType, "
                                   "MaterialType, SpecificMaterial, ") +
                    QStringLiteral("ProcessCurrent, MaterialThickness, PlasmaShieldGases") +
                    QString::asprintf(" FROM TableCutProcess WHERE id=%d;", id);
                if (runForLastRow(query, process)) {
                    takeValues(query, *record, TableCutProcessColumns);
                    // Must happen before the record joins the list, since thicknesses are later
                    // compared as exact text.
                    record->materialThickness = thicknessLabel(record->materialThickness);
                } else {
                    qDebug() << "::loadPlasmaCutcharts()::Err2::NOT Found TableCutProcess RECORD"
                             << id << process;
                }
                loaded.push_back(std::move(record));
            }
            query.finish();
        }
        kdb.close();
    }
    // Tests for ids, not for loaded records: if every id failed, an empty list would still replace
    // the old one.
    if (haveIds) {
        QMutexLocker lock(&m_plasmaCutchartsLock);
        m_plasmaCutcharts.swap(loaded);
    }
    // The replaced records go here, outside the lock.
    loaded.clear();
    // Comes after the swap, which would otherwise discard what it adds, and runs outside the lock
    // even when the database gave nothing.
    jsonPlasmaCutchartLoad();
}

// Copies the records themselves, because the pointers in the list die with the next load.
std::vector<CCutprocessData> ZelCNC::plasmaCutchartRecords() const
{
    QMutexLocker lock(&m_plasmaCutchartsLock);
    std::vector<CCutprocessData> records;
    records.reserve(m_plasmaCutcharts.size());
    for (const auto &record : m_plasmaCutcharts)
        records.push_back(*record);
    return records;
}

int ZelCNC::plasmaCutchartCount() const
{
    QMutexLocker lock(&m_plasmaCutchartsLock);
    return int(m_plasmaCutcharts.size());
}

// The first record with the id is returned as a copy, or nothing when the id is unknown.
std::optional<CCutprocessData> ZelCNC::getJsonPlasmaCutchartById(int id) const
{
    QMutexLocker lock(&m_plasmaCutchartsLock);
    for (const auto &record : m_plasmaCutcharts)
        if (record->id == id)
            return *record;
    return std::nullopt;
}

// Returns the first match in list order. id is written only on a match, so the caller's value
// survives a failed lookup.
std::optional<CCutprocessData> ZelCNC::getJsonPlasmaCutchart(int &id, QString process,
                                                             QString material, QString thickness,
                                                             QString current) const
{
    const Selection wanted = selection(process, material, thickness, current);
    QMutexLocker lock(&m_plasmaCutchartsLock);
    for (const auto &record : m_plasmaCutcharts) {
        if (wanted.matches(*record)) {
            id = record->id;
            return *record;
        }
    }
    return std::nullopt;
}

QStringList ZelCNC::getProcessList()
{
    KCutchartsBase *store = cutcharts();
    return store ? store->getProcessList() : QStringList();
}

// Replaces a process that is not in the list by the first one and stores that choice in the string
// variable. With no list to compare against, the name is left alone.
void ZelCNC::validateCutchartProcess(QString &process)
{
    const QStringList processes = getProcessList();
    if (processes.isEmpty() || processes.contains(process))
        return;
    process = processes.first();
    setSVariable(SelectedProcessVariable, process);
}

// Each thickness appears once, in the order the records were loaded; the sorting for display is
// done by getSelectedThicknessList.
QStringList ZelCNC::getJsonListThickness(QString process, QString material) const
{
    const Selection wanted = selection(process, material);
    QStringList thicknesses;
    QMutexLocker lock(&m_plasmaCutchartsLock);
    for (const auto &record : m_plasmaCutcharts)
        if (wanted.matches(*record) && !thicknesses.contains(record->materialThickness))
            thicknesses << record->materialThickness;
    return thicknesses;
}

// Walks the fixed table and keeps the labels that were found, which sorts them and drops any
// thickness the table does not name. In metric, "6.0", "3.0" and "6.35" come back as "3.0", "6.0".
QStringList ZelCNC::getSelectedThicknessList(QString process, QString material) const
{
    const QStringList found = getJsonListThickness(process, material);
    QStringList labels;
    auto collect = [&](const char *const *table, size_t count) {
        for (size_t i = 0; i < count; ++i) {
            const QString label = QLatin1String(table[i]);
            if (found.contains(label))
                labels << label;
        }
    };
    if (inchDisplay() != 0)
        collect(InchThicknesses, std::size(InchThicknesses));
    else
        collect(MetricThicknesses, std::size(MetricThicknesses));
    return labels;
}

QStringList ZelCNC::getJsonListCurrent(QString process, QString material, QString thickness) const
{
    const Selection wanted = selection(process, material, thickness);
    QStringList texts;
    {
        // The lock covers only the collecting; sorting works on the local list after it is
        // released.
        QMutexLocker lock(&m_plasmaCutchartsLock);
        for (const auto &record : m_plasmaCutcharts)
            if (wanted.matches(*record) && !texts.contains(record->processCurrent))
                texts << record->processCurrent;
    }
    return sortedWholeNumbers(texts);
}

std::vector<CCutprocessData> ZelCNC::getSelectedCutchartModes(QString thickness, QString process,
                                                              QString material,
                                                              QStringList currents) const
{
    std::vector<CCutprocessData> modes;
    // An empty list of currents selects nothing here, whereas the other selectors accept
    // everything when empty.
    if (currents.isEmpty())
        return modes;
    const Selection wanted = selection(process, material, thickness);
    QMutexLocker lock(&m_plasmaCutchartsLock);
    for (const auto &record : m_plasmaCutcharts)
        if (wanted.matches(*record) && currents.contains(record->processCurrent))
            modes.push_back(*record);
    return modes;
}

// Takes no lock, so the caller must hold it or be on the GUI thread, where the list is changed.
// Ids 3 and 7 give 8, leaving the gaps unused, and an empty list gives 1.
int ZelCNC::nextCustomCutchartId() const
{
    int largest = 0;
    for (const auto &record : m_plasmaCutcharts)
        largest = std::max(largest, record->id);
    return largest + 1;
}
