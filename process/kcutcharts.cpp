#include <process/kcutcharts.h>

#include <core/kmessage.h>
#include <core/profilearchive.h>
#include <machine/cutchartqueries.h>
#include <machine/zelcnc.h>

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QtEndian>

namespace {

struct CutchartTable {
    const char *name;
    const char *columns;
    // The log marker of a failed CREATE.
    const char *marker;
};

// The tables in the order initDB creates them, with their columns in the order of the file.
const CutchartTable CutChartsTable{
    "CutCharts",
    "id integer primary key, CutSpeed nchar, CutSpeed_mid nchar, CutSpeed_low nchar, Kerf nchar, "
    "PierceTime nchar, CutHeightDelay nchar, CreepTime nchar, CreepSpeed nchar, CutHeight nchar, "
    "TransferHeight nchar, PierceHeight nchar, SetArcVoltage nchar, SetArcCurrent integer, "
    "MixGas1 nchar, MixGas2 nchar, CornerReduction nchar",
    "+1q.lastError();"};
const CutchartTable TableCutProcessTable{
    "TableCutProcess",
    "id integer primary key, Technology nchar, Process nchar, Vendor nchar, Revision nchar, "
    "TorchType nchar, MaterialType nchar, SpecificMaterial nchar, ProcessCurrent integer, "
    "MaterialThickness nchar, PlasmaShieldGases nchar",
    "+4q.lastError();"};
const CutchartTable TableConsumablesTable{
    "TableConsumables",
    "id integer primary key, ShieldRetainingCap nchar, Shield nchar, NozzleRetainingCap nchar, "
    "Nozzle nchar, SwirlRing nchar, Electrode nchar, WaterTube nchar, ShieldRetainer nchar, "
    "ShieldCup nchar, ShieldCap nchar, ShieldGasDistributor nchar, Tip nchar, "
    "PlasmaGasDistributor nchar, Cartridge nchar",
    "TableConsumables>>> lastError();"};
const CutchartTable GasTables[] = {
    {"PlasmaGasesAuto",
     "id integer primary key, PreflowPlasma nchar, PreflowShield nchar, CutflowPlasma nchar, "
     "CutflowShield nchar",
     "+2q.lastError();"},
    {"PlasmaGasesManual",
     "id integer primary key, PreflowPlasma nchar, PreflowShield nchar, CutflowPlasma nchar, "
     "CutflowShield nchar",
     "+3q.lastError();"},
    {"OxyfuelGasesAuto",
     "id integer primary key, TimePreheat nchar, TimeSoftOxyStart nchar, AGC_Ignition_Fuel nchar, "
     "AGC_Ignition_OxyHeat nchar, AGC_Preheat_Fuel nchar, AGC_Preheat_OxyHeat nchar, "
     "AGC_Pierce_Fuel nchar, AGC_Pierce_OxyHeat nchar, AGC_Pierce_OxyCut nchar, "
     "AGC_Cutting_Fuel nchar, AGC_Cutting_OxyHeat nchar, AGC_Cutting_OxyCut nchar, "
     "AGC_Pilot_Fuel nchar, AGC_Pilot_OxyHeat nchar",
     "+4.1 q.lastError();"},
    {"OxyfuelGasesManual",
     "id integer primary key, TimePreheat nchar, TimeSoftOxyStart nchar, MGC_Fuel_Pressure nchar, "
     "MGC_Fuel_Flowrate nchar, MGC_OxyHeat_Pressure nchar, MGC_OxyHeat_Flowrate nchar, "
     "MGC_OxyCut_Pressure nchar",
     "+4.2 q.lastError();"},
};
const CutchartTable TorchImagesTable{
    "TorchImages",
    "id integer primary key, TorchType integer, MaterialType integer, SpecificMaterial integer, "
    "ProcessCurrentMin integer, ProcessCurrentMax integer, PlasmaShieldGases integer, "
    "Image BLOB",
    "+5q.lastError();"};

// The part columns that older files lack in TableConsumables, in the order they are added.
const char *const AddedConsumables[] = {"ShieldRetainer", "ShieldCup", "ShieldCap",
                                        "ShieldGasDistributor", "Tip", "PlasmaGasDistributor",
                                        "Cartridge"};

const QString NotCutchartDatabase = QStringLiteral("not a cut chart database");

// Why the file at `path` cannot be a cut chart database, judged from its header before SQLite
// reads it; empty when it may be one (a missing or empty file becomes a new database).
QString fileProblem(const QString &path)
{
    const QFileInfo info(path);
    if (info.isDir())
        return QStringLiteral("a folder, not a file");
    if (!info.exists() || info.size() == 0)
        return QString();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return file.errorString();
    const QByteArray header = file.read(100);
    if (header.size() < 100 || !header.startsWith(QByteArrayLiteral("SQLite format 3\0")))
        return NotCutchartDatabase;
    const auto *bytes = reinterpret_cast<const uchar *>(header.constData());
    quint64 pageSize = qFromBigEndian<quint16>(bytes + 16);
    if (pageSize == 1)
        pageSize = 65536;
    if (pageSize < 512 || (pageSize & (pageSize - 1)) != 0)
        return QStringLiteral("the file is damaged");
    // The page count in the header holds when its change counter matches (SQLite 3.7 on).
    const quint32 changeCounter = qFromBigEndian<quint32>(bytes + 24);
    const quint32 pages = qFromBigEndian<quint32>(bytes + 28);
    const quint32 validFor = qFromBigEndian<quint32>(bytes + 92);
    if (changeCounter == validFor && quint64(info.size()) < pageSize * pages)
        return QStringLiteral("the file is truncated");
    return QString();
}

// Runs one schema statement; every statement initDB runs goes to the debug log first.
bool runSchemaStatement(QSqlQuery &query, const QString &statement)
{
    qDebug().noquote() << "KCutcharts::initDB:" << statement;
    return query.exec(statement);
}

bool createTable(QSqlQuery &query, const CutchartTable &table)
{
    const QString statement = QStringLiteral("CREATE TABLE %1 (%2);")
                                  .arg(QLatin1String(table.name), QLatin1String(table.columns));
    if (runSchemaStatement(query, statement))
        return true;
    qDebug().noquote() << table.marker << query.lastError().text();
    return false;
}

QString addColumnStatement(const char *table, const char *column)
{
    return QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 nchar;")
        .arg(QLatin1String(table), QLatin1String(column));
}

bool hasColumn(const QString &table, const char *column)
{
    return kdb.record(table).indexOf(QLatin1String(column)) >= 0;
}

} // namespace

KCutcharts::KCutcharts() : kdbName(QLatin1String(ConnectionName))
{
    kdb = connect2db(kdbName);
}

KCutcharts::~KCutcharts()
{
    kdb = QSqlDatabase();
    QSqlDatabase::removeDatabase(kdbName);
}

void KCutcharts::initDB()
{
    prepareSchema();
}

bool KCutcharts::prepareDatabase()
{
    const QString fileName = kdb.databaseName();
    if (!m_preparedFile.isEmpty() && m_preparedFile == fileName && QFileInfo::exists(fileName))
        return true;
    return prepareSchema();
}

bool KCutcharts::prepareSchema()
{
    kmessage(tr("Init cutcharts database:") + cutcharts_ui_cfg.db_filename, 1);
    const QString fileName = kdb.databaseName();
    m_preparedFile.clear();
    auto refuse = [&fileName](const QString &reason) { reportDatabaseError(fileName, reason); };
    // A file SQLite could not read as a database is not handed to it at all.
    const QString problem = fileProblem(fileName);
    if (!problem.isEmpty()) {
        refuse(problem);
        return false;
    }
    // SQLite makes a missing file, not its folder: a new profile has no "Cutcharts" yet.
    if (!fileName.isEmpty() && !kdb.isOpen()) {
        const QString folder = QFileInfo(fileName).absolutePath();
        if (!QDir().mkpath(folder)) {
            refuse(QStringLiteral("the folder %1 cannot be made").arg(folder));
            return false;
        }
    }
    const bool opened = !kdb.isOpen();
    if (opened && !kdb.open()) {
        refuse(kdb.lastError().text());
        return false;
    }

    // The tables, named without regard to case. A file that reads as no database, or holds
    // tables of another program, is left as it is.
    QSqlQuery query(kdb);
    QStringList tables;
    const bool readable =
        query.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type='table';"));
    while (readable && query.next()) {
        const QString name = query.value(0).toString().toLower();
        if (!name.startsWith(QLatin1String("sqlite_")))
            tables << name;
    }
    const bool ours = tables.isEmpty() || tables.contains(QLatin1String("cutcharts")) ||
                      tables.contains(QLatin1String("tablecutprocess"));
    if (!readable || !ours) {
        qDebug().noquote() << "KCutcharts::initDB: refused" << fileName
                           << query.lastError().text();
        if (opened)
            kdb.close();
        refuse(NotCutchartDatabase);
        return false;
    }
    auto present = [&tables](const CutchartTable &table) {
        return tables.contains(QString::fromLatin1(table.name).toLower());
    };

    if (!present(CutChartsTable) && !createTable(query, CutChartsTable))
        return false;
    if (!present(TableCutProcessTable) && !createTable(query, TableCutProcessTable))
        return false;

    if (!hasColumn(QStringLiteral("CutCharts"), "CornerReduction")) {
        const QString statement = addColumnStatement("CutCharts", "CornerReduction");
        if (!runSchemaStatement(query, statement))
            qDebug().noquote() << "ERROR ALTER:::" << statement;
    }
    if (!hasColumn(QStringLiteral("TableCutProcess"), "Process")) {
        const QString statement = addColumnStatement("TableCutProcess", "Process");
        if (!runSchemaStatement(query, statement)) {
            qDebug().noquote() << "ALTER TABLE ERROR: " + statement;
            return false;
        }
    }

    if (present(TableConsumablesTable)) {
        const QSqlRecord columns = kdb.record(QStringLiteral("TableConsumables"));
        for (const char *column : AddedConsumables) {
            if (columns.indexOf(QLatin1String(column)) >= 0)
                continue;
            if (qstrcmp(column, "Cartridge") == 0)
                qDebug().noquote() << "TableConsumables try to add column::: Cartridge";
            const QString statement = addColumnStatement("TableConsumables", column);
            if (!runSchemaStatement(query, statement))
                qDebug().noquote() << "ERROR ALTER:::" << statement;
        }
    } else if (!createTable(query, TableConsumablesTable)) {
        return false;
    }

    for (const CutchartTable &table : GasTables)
        if (!present(table) && !createTable(query, table))
            return false;
    if (!present(TorchImagesTable) && !createTable(query, TorchImagesTable))
        return false;

    // Every statement took effect on its own; nothing is left to commit.
    query.finish();
    kdb.close();
    m_preparedFile = fileName;
    return true;
}

QStringList KCutcharts::distinctValues(const QString &select, bool logError)
{
    QStringList values;
    if (!kdb.isOpen() && !kdb.open())
        return values;
    {
        QSqlQuery query(kdb);
        if (query.exec(select)) {
            while (query.next()) {
                const QString value = query.value(0).toString();
                if (!value.isEmpty() && !values.contains(value))
                    values << value;
            }
        } else if (logError) {
            qDebug().noquote() << select << query.lastError().text();
        }
    }
    kdb.close();
    return values;
}

QStringList KCutcharts::getVendorList()
{
    return distinctValues(QStringLiteral("SELECT Vendor FROM TableCutProcess;"), true);
}

QStringList KCutcharts::getProcessList()
{
    return distinctValues(QStringLiteral("SELECT Process FROM TableCutProcess;"), false);
}

QStringList KCutcharts::getNozzleList()
{
    return distinctValues(QStringLiteral("SELECT Nozzle FROM TableConsumables;"), true);
}

QStringList KCutcharts::getTorchList()
{
    return distinctValues(QStringLiteral("SELECT TorchType FROM TableCutProcess;"), true);
}

QStringList KCutcharts::getTechnologyList()
{
    const QStringList list =
        distinctValues(QStringLiteral("SELECT Technology FROM TableCutProcess;"), true);
    qDebug() << "getTechnologyList():" << list;
    return list;
}

// The rows of `select` whose simplified values pass `keep`, the value of column `column`
// collected once each; `kdb` is opened when closed and closed after, a failed query logged.
template <typename Keep>
static QStringList collectRows(const QString &select, int column, Keep keep)
{
    QStringList values;
    if (!kdb.isOpen() && !kdb.open())
        return values;
    {
        QSqlQuery query(kdb);
        if (query.exec(select)) {
            const int columns = query.record().count();
            QStringList row;
            while (query.next()) {
                row.clear();
                for (int i = 0; i < columns; ++i)
                    row << query.value(i).toString().simplified();
                const QString &value = row.at(column);
                if (keep(row) && !value.isEmpty() && !values.contains(value))
                    values << value;
            }
        } else {
            qDebug().noquote() << select << query.lastError().text();
        }
    }
    kdb.close();
    return values;
}

QStringList KCutcharts::getThicknessList(QString process, QString material)
{
    auto any = [](const QString &selector, const QString &value) {
        return selector.isEmpty() || selector == QLatin1String("*") || selector == value;
    };
    const QStringList list = collectRows(
        QStringLiteral("SELECT MaterialThickness,MaterialType,Process FROM TableCutProcess;"), 0,
        [&](const QStringList &row) { return any(process, row.at(2)) && any(material, row.at(1)); });
    QStringList custom;
    if (const ZelCNC *core = dynamic_cast<ZelCNC *>(zelcnc))
        custom = core->getJsonListThickness(process, material);
    qDebug() << "L1" << list << "L2" << custom;
    return list;
}

QStringList KCutcharts::getCurrentList(QString process, QString material, QString thickness)
{
    auto equal = [](const QString &selector, const QString &value) {
        return selector.isEmpty() || selector == value;
    };
    QStringList list = collectRows(
        QStringLiteral("SELECT Process,MaterialType,MaterialThickness,ProcessCurrent FROM "
                       "TableCutProcess;"),
        3, [&](const QStringList &row) {
            return equal(process, row.at(0)) && equal(material, row.at(1)) &&
                   equal(thickness, row.at(2));
        });
    if (const ZelCNC *core = dynamic_cast<ZelCNC *>(zelcnc))
        for (const QString &current : core->getJsonListCurrent(process, material, thickness))
            if (!list.contains(current))
                list << current;
    return sortedWholeNumbers(list);
}

void KCutcharts::aliasMaterial(QString &material)
{
    // Each rule works on the text the rules before it left.
    auto is = [&material](const char *name) { return material == QLatin1String(name); };
    auto contains = [&material](const char *part) {
        return material.contains(QLatin1String(part));
    };
    const QString mild = QStringLiteral("Mild Steel");
    const QString stainless = QStringLiteral("Stainless Steel");
    const QString aluminum = QStringLiteral("Aluminum");
    if (contains("1.0037 S235"))
        material = mild;
    if (contains("1.4301 CrNi"))
        material = stainless;
    if (contains("1.4571 CrNiTi"))
        material = stainless;
    if (is("MS"))
        material = mild;
    if (is("SS"))
        material = stainless;
    if (is("Ssteel") || is("SSteel"))
        material = stainless;
    if (contains("3.3535 AlMg3"))
        material = aluminum;
    if (is("Al"))
        material = aluminum;
    if (is("Aluminium"))
        material = aluminum;
}

void KCutcharts::reportDatabaseError(const QString &file, const QString &reason)
{
    kmessage(QStringLiteral("Error Open Cutcharts database:") + file + QStringLiteral(" (") +
                 reason + QLatin1Char(')'),
             1);
}

void KCutcharts::reportImport(int count, const QString &file, const QString &reason)
{
    if (count == 0 && !reason.isEmpty())
        kmessage(tr("No processes imported from %1: %2.").arg(file, reason), 1);
    else
        kmessage(tr("%1 processes imported from %2.").arg(count).arg(file), 0);
}

void KCutcharts::setDatabasePath(const QString &absolutePath)
{
    if (kdb.isOpen())
        kdb.close();
    kdb.setDatabaseName(absolutePath);
    QMutexLocker lock(&m_pathLock);
    m_databasePath = absolutePath;
}

QString KCutcharts::databasePath() const
{
    QMutexLocker lock(&m_pathLock);
    return m_databasePath;
}
