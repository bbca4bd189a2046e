#include <machine/cutchartqueries.h>

#include <machine/kcutchartsbase.h>
#include <machine/zelcnc.h>

#include <QDebug>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>
#include <algorithm>
#include <vector>

QSqlDatabase kdb;

namespace {

// The cut chart store's settings, reached through the core object; null without either.
KCutchartsBase *cutchartStore()
{
    auto *core = dynamic_cast<ZelCNC *>(zelcnc);
    return core ? core->cutcharts() : nullptr;
}

cutcharts_cfg_t storeSelection()
{
    KCutchartsBase *store = cutchartStore();
    return store ? store->config() : cutcharts_cfg_t();
}

bool takesPart(const QString &key)
{
    return !key.isEmpty() && key != QLatin1String("*");
}

// Runs the id lookup `statement` with `values` bound in order: the id of the last row, -1 when
// none matches or the statement fails (logged after `label`).
int lastProcessId(QSqlDatabase *db, const QString &statement, const QVariantList &values,
                  const char *label)
{
    QSqlQuery query(*db);
    if (!query.prepare(statement)) {
        qDebug().noquote() << label << statement << query.lastError().text();
        return -1;
    }
    for (const QVariant &value : values)
        query.addBindValue(value);
    if (!query.exec()) {
        qDebug().noquote() << label << statement << query.lastError().text();
        return -1;
    }
    int id = -1;
    while (query.next()) {
        bool numeric = false;
        const int rowId = query.value(0).toInt(&numeric);
        if (numeric)
            id = rowId;
    }
    return id;
}

} // namespace

QString cutchartThicknessKey(const QString &materialThickness)
{
    QString key = materialThickness.simplified();
    bool whole = false;
    key.toLongLong(&whole);
    if (whole)
        key += QLatin1String(".0");
    return key;
}

int getCutchartProcessId(const QString &technology, const QString &process, const QString &vendor,
                         const QString &, const QString &torchType, const QString &materialType,
                         const QString &specificMaterial, const QString &processCurrent,
                         const QString &materialThickness, const QString &plasmaShieldGases,
                         QSqlDatabase *db)
{
    if (!db)
        return -1;
    // The conditions in their fixed order, each with its value.
    const struct {
        const char *column;
        QString value;
        bool part;
    } keys[] = {
        {"TorchType", torchType.simplified(), takesPart(torchType.simplified())},
        {"MaterialType", materialType.simplified(), takesPart(materialType.simplified())},
        {"ProcessCurrent", processCurrent.simplified(), takesPart(processCurrent.simplified())},
        {"MaterialThickness", cutchartThicknessKey(materialThickness),
         takesPart(materialThickness.simplified())},
        {"Vendor", vendor.simplified(), takesPart(vendor.simplified())},
        {"SpecificMaterial", specificMaterial.simplified(),
         takesPart(specificMaterial.simplified()) &&
             specificMaterial.simplified() != QLatin1String("None")},
        {"PlasmaShieldGases", plasmaShieldGases.simplified(),
         takesPart(plasmaShieldGases.simplified())},
        {"Technology", technology.simplified(), takesPart(technology.simplified())},
        {"Process", process.simplified(), takesPart(process.simplified())},
    };
    QString statement = QStringLiteral("SELECT id FROM TableCutProcess WHERE ( ");
    QVariantList values;
    for (const auto &key : keys) {
        if (!key.part)
            continue;
        if (!values.isEmpty())
            statement += QLatin1String(" AND");
        statement += QLatin1Char(' ') + QLatin1String(key.column) + QLatin1String("=?");
        values << key.value;
    }
    statement += QLatin1String(" );");

    return lastProcessId(db, statement, values, "getCutchartProcessId:");
}

int getCutchartProcessId(const QString &torchType, const QString &materialType,
                         const QString &specificMaterial, const QString &processCurrent,
                         const QString &materialThickness, const QString &plasmaShieldGases,
                         QSqlDatabase *db)
{
    const cutcharts_cfg_t cfg = storeSelection();
    return getCutchartProcessId(cfg.technology, cfg.process, cfg.vendor, cfg.revision, torchType,
                                materialType, specificMaterial, processCurrent,
                                materialThickness, plasmaShieldGases, db);
}

int getCutchartProcessId(const QString &torchType, const QString &materialType,
                         const QString &processCurrent, const QString &materialThickness,
                         const QString &plasmaShieldGases, QSqlDatabase *db)
{
    return getCutchartProcessId(torchType, materialType, QStringLiteral("*"), processCurrent,
                                materialThickness, plasmaShieldGases, db);
}

int getCutchartProcessId_wproc(const QString &process, const QString &torchType,
                               const QString &materialType, const QString &,
                               const QString &processCurrent, const QString &materialThickness,
                               const QString &plasmaShieldGases, QSqlDatabase *db)
{
    const cutcharts_cfg_t cfg = storeSelection();
    return getCutchartProcessId(cfg.technology, process, cfg.vendor, cfg.revision, torchType,
                                materialType, QStringLiteral("*"), processCurrent,
                                materialThickness, plasmaShieldGases, db);
}

int getCutchartProcessIdExact(const QString &technology, const QString &process,
                              const QString &vendor, const QString &revision,
                              const QString &torchType, const QString &materialType,
                              const QString &processCurrent, const QString &materialThickness,
                              const QString &plasmaShieldGases, QSqlDatabase *db)
{
    if (!db)
        return -1;
    QString statement = QStringLiteral("SELECT id FROM TableCutProcess WHERE");
    QVariantList values;
    const struct {
        const char *column;
        QString value;
    } texts[] = {{"Technology", technology.simplified()},
                 {"Process", process.simplified()},
                 {"Vendor", vendor.simplified()},
                 {"Revision", revision.simplified()},
                 {"TorchType", torchType.simplified()},
                 {"MaterialType", materialType.simplified()},
                 {"MaterialThickness", cutchartThicknessKey(materialThickness)},
                 {"PlasmaShieldGases", plasmaShieldGases.simplified()}};
    // An empty key is bound as empty text, not NULL, so that it equals an empty column.
    auto text = [](const QString &value) { return value.isEmpty() ? QStringLiteral("") : value; };
    for (const auto &key : texts) {
        statement += QString::asprintf(" ifnull(%s,'')=? AND", key.column);
        values << text(key.value);
    }
    // The current column holds integers: compared as a number, so "130" finds 130.
    bool whole = false;
    const QString current = processCurrent.simplified();
    const int amperes = current.toInt(&whole);
    if (whole) {
        statement += QLatin1String(" ProcessCurrent=?;");
        values << amperes;
    } else {
        statement += QLatin1String(" ifnull(ProcessCurrent,'')=?;");
        values << text(current);
    }
    return lastProcessId(db, statement, values, "getCutchartProcessIdExact:");
}

int addCutchartProcessId(const QString &technology, const QString &process, const QString &vendor,
                         const QString &revision, const QString &torchType,
                         const QString &materialType, const QString &specificMaterial,
                         const QString &processCurrent, const QString &materialThickness,
                         const QString &plasmaShieldGases, QSqlDatabase *db)
{
    if (!db)
        return -1;
    const QString statement = QStringLiteral(
        "INSERT INTO TableCutProcess(Technology,Process,Vendor,Revision,TorchType,MaterialType,"
        "SpecificMaterial,ProcessCurrent,MaterialThickness,PlasmaShieldGases) "
        "VALUES(:Technology,:Process,:Vendor,:Revision,:TorchType,:MaterialType,"
        ":SpecificMaterial,:ProcessCurrent,:MaterialThickness,:PlasmaShieldGases);");
    // The current as its integer; a whole thickness in the form the lookup searches, so that
    // the new row is found again.
    const int current = processCurrent.simplified().toInt();
    const QString thickness = cutchartThicknessKey(materialThickness);
    QSqlQuery query(*db);
    bool ok = query.prepare(statement);
    if (ok) {
        query.bindValue(QStringLiteral(":Technology"), technology);
        query.bindValue(QStringLiteral(":Process"), process);
        query.bindValue(QStringLiteral(":Vendor"), vendor);
        query.bindValue(QStringLiteral(":Revision"), revision);
        query.bindValue(QStringLiteral(":TorchType"), torchType);
        query.bindValue(QStringLiteral(":MaterialType"), materialType);
        query.bindValue(QStringLiteral(":SpecificMaterial"), specificMaterial);
        query.bindValue(QStringLiteral(":ProcessCurrent"), current);
        query.bindValue(QStringLiteral(":MaterialThickness"), thickness);
        query.bindValue(QStringLiteral(":PlasmaShieldGases"), plasmaShieldGases);
        ok = query.exec();
    }
    if (!ok) {
        qDebug().noquote() << "INSERT-TableCutProcess-FAILED:" << statement
                           << query.lastError().text();
        return -1;
    }
    return getCutchartProcessId(technology, process, vendor, revision, torchType, materialType,
                                specificMaterial, QString::number(current), thickness,
                                plasmaShieldGases, db);
}

int removeCutchartById(int id)
{
    KCutchartsBase *store = cutchartStore();
    if (!store || store->uiConfig().db_filename.isEmpty())
        return -1;
    if (!kdb.isOpen() && !kdb.open())
        return -1;
    static const char *const tables[] = {"CutCharts", "PlasmaGasesAuto", "PlasmaGasesManual",
                                         "TableCutProcess"};
    // All four or none: a failed delete leaves the process whole.
    bool ok = kdb.transaction();
    if (!ok)
        qDebug().noquote() << "DELETE FROM Cutcharts: Error:" << kdb.lastError().text();
    {
        QSqlQuery query(kdb);
        for (const char *table : tables) {
            if (!ok)
                break;
            const QString statement = QString::asprintf("DELETE FROM %s WHERE ( id=%d);", table, id);
            if (!query.exec(statement)) {
                qDebug().noquote() << "DELETE FROM Cutcharts: Error:" << query.lastError().text();
                ok = false;
            }
        }
    }
    if (ok && !kdb.commit()) {
        qDebug().noquote() << "DELETE FROM Cutcharts: Error:" << kdb.lastError().text();
        ok = false;
    }
    if (!ok)
        kdb.rollback();
    kdb.close();
    return ok ? 0 : -1;
}

int getMaterialAlias(QString material)
{
    auto is = [&material](std::initializer_list<const char *> names) {
        for (const char *name : names)
            if (material == QLatin1String(name))
                return true;
        return false;
    };
    auto contains = [&material](const char *part) {
        return material.contains(QLatin1String(part));
    };
    if (contains("1.0037 S235") || is({"MS", "Mild Steel"}))
        return 1;
    if (contains("1.4301 CrNi") || is({"SS", "Ssteel", "SSteel", "Stainless Steel"}))
        return 2;
    if (contains("1.4571 CrNiTi"))
        return 2;
    if (contains("3.3535 AlMg3") || is({"Al", "Aluminium", "Aluminum"}))
        return 3;
    return 0;
}

QStringList sortedWholeNumbers(const QStringList &texts)
{
    std::vector<int> numbers;
    for (const QString &text : texts) {
        bool ok = false;
        const int number = text.toInt(&ok, 10);
        if (ok)
            numbers.push_back(number);
    }
    std::sort(numbers.begin(), numbers.end());
    QStringList out;
    for (int number : numbers)
        out << QString::number(number);
    return out;
}
