// The XML import of cut charts: "Tabelle" headers and one record an element named "Row...".
#include <process/kcutcharts.h>

#include <core/numeric.h>
#include <machine/cutchartqueries.h>
#include <machine/zeldialogsbase.h>
#include <machine/zelguineighbours.h>

#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <QXmlStreamReader>

#include <cmath>

namespace {

// The header of the records that follow it.
struct XmlHeader {
    QString vendor = QStringLiteral("");
    QString technology = QStringLiteral("");
    QString revision = QStringLiteral("");
};

// The CutCharts columns the import writes, in the order of their values.
const char *const CutChartsColumns[] = {"CutSpeed",      "Kerf",           "PierceTime",
                                        "CutHeightDelay", "CreepTime",     "CreepSpeed",
                                        "CutHeight",     "TransferHeight", "PierceHeight",
                                        "SetArcVoltage", "SetArcCurrent",  "MixGas1",
                                        "MixGas2",       "CornerReduction"};

// The consumable columns: the first seven have attributes of the same names, the last seven are
// written empty.
const char *const ConsumableColumns[] = {
    "ShieldRetainingCap", "Shield",    "NozzleRetainingCap",   "Nozzle",    "SwirlRing",
    "Electrode",          "WaterTube", "ShieldRetainer",       "ShieldCup", "ShieldCap",
    "ShieldGasDistributor", "Tip",     "PlasmaGasDistributor", "Cartridge"};
constexpr int XmlConsumables = 7;

// The plasma gas attributes of the automatic console.
const char *const AutoGasAttributes[] = {"AGC_PlasmaPreflow", "AGC_ShieldPreflow",
                                         "AGC_PlasmaCutflow", "AGC_ShieldCutflow"};
// The manual console's attributes, each with the name read when the first gives no text.
const char *const ManualGasAttributes[][2] = {{"MGC_PlasmaPreflow", "MGC_PreflowPlasma"},
                                              {"MGC_ShieldPreflow", "MGC_PreflowShield"},
                                              {"MGC_PlasmaCutflow", "MGC_CutflowPlasma"},
                                              {"MGC_ShieldCutflow", "MGC_CutflowShield"}};

// An attribute of the element, simplified; empty when it is missing.
QString attributeText(const QXmlStreamAttributes &attributes, const char *name)
{
    const QString text = attributes.value(QLatin1String(name)).toString().simplified();
    return text.isNull() ? QString(QLatin1String("")) : text;
}

// A number in the C locale; 0 for a text that is none.
double numberOf(const QString &text)
{
    double value = 0;
    return readFiniteNumber(text, value) ? value : 0.0;
}

void readHeader(const QXmlStreamReader &xml, XmlHeader &header)
{
    // Simplified as the record's own texts: the lookups compare simplified values, so a vendor
    // stored with its blanks would never be found again, not even for the record just added.
    const QXmlStreamAttributes attributes = xml.attributes();
    header.vendor = attributeText(attributes, "Vendor");
    header.technology = attributeText(attributes, "Technology");
    header.revision = attributeText(attributes, "FileRev");
    qDebug().noquote() << "Vendor:" << header.vendor << header.technology << header.revision;
}

// The torch type of a record's "Type"; any other text, in any other case, has none.
QString torchTypeOf(const QString &type)
{
    if (type == QLatin1String("Straight"))
        return QStringLiteral("HPR");
    if (type == QLatin1String("Bevel"))
        return QStringLiteral("HPR Bevel");
    if (type == QLatin1String("Marking"))
        return QStringLiteral("ArcWriter");
    return QStringLiteral("");
}

// The pierce height: the cut distance times the factor in percent, when there is a factor; else
// the pierce distance; else the ignition distance.
QString pierceHeightOf(const QXmlStreamAttributes &attributes)
{
    const QString factor = attributeText(attributes, "HC_PierceHeightFactor");
    if (!factor.isEmpty())
        return QString::number(
            numberOf(attributeText(attributes, "HC_CutDistance")) * numberOf(factor) / 100.0, 'g',
            6);
    const QString pierce = attributeText(attributes, "HC_PierceDistance");
    if (!pierce.isEmpty())
        return pierce;
    return attributeText(attributes, "HC_IgnitionDistance");
}

// Whether a row of `id` is in `table`: 1 yes, 0 no, -1 the statement failed.
int rowExists(QSqlDatabase &db, const char *table, int id)
{
    QSqlQuery query(db);
    if (!query.exec(QString::asprintf("SELECT id FROM %s WHERE ( id=%d);", table, id))) {
        qDebug().noquote() << "SELECT" << table << "failed:" << query.lastError().text();
        return -1;
    }
    return query.next() ? 1 : 0;
}

// The process of the record: found by its identity, or added. Negative when neither works.
int processIdOf(QSqlDatabase &db, const XmlHeader &header, const QString &torchType,
                const QString &material, const QString &current, const QString &thickness,
                const QString &gases)
{
    const QString process(QLatin1String(""));
    const QString specific = QStringLiteral("None");
    auto lookup = [&](const QString &key) {
        return getCutchartProcessId(header.technology, process, header.vendor, header.revision,
                                    torchType, material, specific, current, key, gases, &db);
    };
    double x = 0;
    int id = -1;
    bool ownText = true;
    if (readFiniteNumber(thickness, x) && std::fabs(x - std::round(x)) <= 0.001) {
        // Near a whole number: as that number ("3", compared as "3.0"), then in one decimal,
        // unless that is the text the first lookup compared already (it nearly always is).
        const QString whole = QString::asprintf("%d", iround(x));
        id = lookup(whole);
        const QString oneDecimal = QString::asprintf("%5.1f", x).simplified();
        if (id < 0 && oneDecimal != cutchartThicknessKey(whole))
            id = lookup(oneDecimal);
        ownText = thickness != whole;
    }
    // A thickness that is no number, or no whole one, was added under its own text: a second
    // import finds it there.
    if (id < 0 && ownText)
        id = lookup(thickness);
    if (id >= 0)
        return id;
    id = addCutchartProcessId(header.technology, process, header.vendor, header.revision,
                              torchType, material, specific, current, thickness, gases, &db);
    qDebug().noquote() << "ADD-ID" << id << thickness;
    return id;
}

// True when the row was written.
bool writeCutCharts(QSqlDatabase &db, int id, const QXmlStreamAttributes &attributes)
{
    const int exists = rowExists(db, "CutCharts", id);
    if (exists < 0)
        return false;
    const QStringList values{attributeText(attributes, "CNC_Speed"),
                             attributeText(attributes, "CNC_KerfWidth"),
                             attributeText(attributes, "HC_PierceDelay"),
                             attributeText(attributes, "HC_ControlDelay"),
                             QStringLiteral("0"),
                             QStringLiteral("100"),
                             attributeText(attributes, "HC_CutDistance"),
                             attributeText(attributes, "HC_IgnitionDistance"),
                             pierceHeightOf(attributes),
                             attributeText(attributes, "HC_ArcVoltage"),
                             attributeText(attributes, "Current"),
                             attributeText(attributes, "Mix_Gas1"),
                             attributeText(attributes, "Mix_Gas2"),
                             attributeText(attributes, "PS_CornerCurrentReduction")};
    QStringList sets;
    QStringList names;
    QStringList marks;
    for (const char *column : CutChartsColumns) {
        sets << QLatin1String(column) + QStringLiteral("=?");
        names << QLatin1String(column);
        marks << QStringLiteral("?");
    }
    const QString statement =
        exists ? QStringLiteral("UPDATE CutCharts SET %1 WHERE id=%2;")
                     .arg(sets.join(QLatin1Char(',')))
                     .arg(id)
               : QStringLiteral("INSERT INTO CutCharts(%1,id) VALUES(%2,%3);")
                     .arg(names.join(QLatin1Char(',')), marks.join(QLatin1Char(',')))
                     .arg(id);
    QSqlQuery query(db);
    bool ok = query.prepare(statement);
    for (const QString &value : values)
        query.addBindValue(value);
    if (!ok || !query.exec()) {
        qDebug().noquote() << "Error: Update/Insert to CutCharts:" << query.lastError().text();
        return false;
    }
    return true;
}

// True when the record has no consumables or they were written.
bool writeConsumables(QSqlDatabase &db, int id, const QXmlStreamAttributes &attributes)
{
    QStringList values;
    bool any = false;
    for (int i = 0; i < XmlConsumables; ++i) {
        values << attributeText(attributes, ConsumableColumns[i]);
        any = any || !values.last().isEmpty();
    }
    if (!any)
        return true;
    const int exists = rowExists(db, "TableConsumables", id);
    if (exists < 0)
        return false;
    QStringList sets;
    QStringList names;
    QStringList parameters;
    for (const char *column : ConsumableColumns) {
        sets << QLatin1String(column) + QStringLiteral("=:") + QLatin1String(column);
        names << QLatin1String(column);
        parameters << QStringLiteral(":") + QLatin1String(column);
    }
    const QString statement =
        exists ? QStringLiteral("UPDATE TableConsumables SET %1 WHERE id=:id;")
                     .arg(sets.join(QLatin1Char(',')))
               : QStringLiteral("INSERT INTO TableConsumables(%1,id) VALUES(%2,:id);")
                     .arg(names.join(QLatin1Char(',')), parameters.join(QLatin1Char(',')));
    QSqlQuery query(db);
    bool ok = query.prepare(statement);
    int i = 0;
    for (const char *column : ConsumableColumns) {
        query.bindValue(QStringLiteral(":") + QLatin1String(column),
                        i < XmlConsumables ? values.at(i) : QString(QLatin1String("")));
        ++i;
    }
    query.bindValue(QStringLiteral(":id"), id);
    if (!ok || !query.exec()) {
        qDebug().noquote() << "ERROR:: TableConsumables:" << query.lastError().text();
        return false;
    }
    return true;
}

// One gas console's row: the four flows bound as numbers. `marker` begins the failure line.
bool writeGases(QSqlDatabase &db, int id, const char *table, const double (&flows)[4],
                const char *marker)
{
    const int exists = rowExists(db, table, id);
    if (exists < 0)
        return false;
    const QString statement =
        exists ? QString::asprintf("UPDATE %s SET PreflowPlasma=?,PreflowShield=?,"
                                   "CutflowPlasma=?,CutflowShield=? WHERE id=%d;",
                                   table, id)
               : QString::asprintf("INSERT INTO %s(PreflowPlasma,PreflowShield,CutflowPlasma,"
                                   "CutflowShield,id) VALUES(?,?,?,?,%d);",
                                   table, id);
    QSqlQuery query(db);
    bool ok = query.prepare(statement);
    for (double flow : flows)
        query.addBindValue(flow);
    if (!ok || !query.exec()) {
        qDebug().noquote() << marker << false << query.lastError().text();
        return false;
    }
    return true;
}

// The process and its values; false when a statement failed (what it wrote stays).
bool writeXmlRecord(QSqlDatabase &db, const XmlHeader &header,
                    const QXmlStreamAttributes &attributes)
{
    QString material = attributeText(attributes, "Material");
    KCutcharts::aliasMaterial(material);
    QString thickness = attributeText(attributes, "Thickness");
    double x = 0;
    if (readFiniteNumber(thickness, x) && std::fabs(x - std::round(x)) < 1e-6)
        thickness = QString::asprintf("%d", iround(x));
    const QString current = attributeText(attributes, "Current");
    const QString torchType = torchTypeOf(attributeText(attributes, "Type"));
    QString gases = attributeText(attributes, "Plasma_Gas");
    const QString shieldGas = attributeText(attributes, "Shield_Gas");
    if (!shieldGas.isEmpty())
        gases += QLatin1Char('/') + shieldGas;

    const int id = processIdOf(db, header, torchType, material, current, thickness, gases);
    if (id < 0)
        return false;
    if (!writeCutCharts(db, id, attributes) || !writeConsumables(db, id, attributes))
        return false;
    double manual[4];
    double automatic[4];
    for (int i = 0; i < 4; ++i) {
        QString text = attributeText(attributes, ManualGasAttributes[i][0]);
        if (text.isEmpty())
            text = attributeText(attributes, ManualGasAttributes[i][1]);
        manual[i] = numberOf(text);
        automatic[i] = numberOf(attributeText(attributes, AutoGasAttributes[i]));
    }
    return writeGases(db, id, "PlasmaGasesManual", manual, "M:GASES-RESULT:") &&
           writeGases(db, id, "PlasmaGasesAuto", automatic, "A:GASES-RESULT:");
}

// One record, all or nothing, as the CSV import writes its records: a record whose values
// fail to write leaves no process behind. True when the record was written.
bool importXmlRecord(QSqlDatabase &db, const XmlHeader &header,
                     const QXmlStreamAttributes &attributes)
{
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("SAVEPOINT xml_record;"))) {
        qDebug().noquote() << "XML-RECORD:: no savepoint, record not imported:"
                           << query.lastError().text();
        return false;
    }
    const bool written = writeXmlRecord(db, header, attributes);
    if (!written) {
        qDebug().noquote() << "XML-RECORD:: record not written, rolled back:"
                           << attributeText(attributes, "Material")
                           << attributeText(attributes, "Thickness")
                           << attributeText(attributes, "Current");
        query.exec(QStringLiteral("ROLLBACK TO xml_record;"));
    }
    if (!query.exec(QStringLiteral("RELEASE xml_record;")))
        qDebug().noquote() << "XML-RECORD:: savepoint not released:" << query.lastError().text();
    return written;
}

} // namespace

void KCutcharts::importCutcharts()
{
    const QString fileName = cutcharts_ui_cfg.import_filename;
    if (!QFileInfo::exists(fileName)) {
        qDebug().noquote() << "Error: XML Import file:" << fileName << " isn't found!";
        reportImport(0, fileName, QStringLiteral("the file does not exist"));
        endImportProgress();
        return;
    }
    // Not in text mode: the reader takes every line end and the encoding itself (UTF-16 too).
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        qDebug().noquote() << "Error opening file:" << fileName << file.errorString();
        reportImport(0, fileName, file.errorString());
        endImportProgress();
        return;
    }
    // No entity resolver is set: external entities stay unresolved, and the reader's own limit
    // on entity expansion holds.
    QXmlStreamReader xml(&file);
    XmlHeader header;
    while (!xml.atEnd() && xml.readNext() != QXmlStreamReader::StartElement) {
    }
    if (!xml.isStartElement()) {
        qDebug().noquote() << "xml Error=" << xml.error() << xml.errorString();
        reportImport(0, fileName,
                     xml.errorString().isEmpty() ? QStringLiteral("no XML element")
                                                 : xml.errorString());
        file.close();
        endImportProgress();
        return;
    }
    if (xml.name() == QLatin1String("Tabelle"))
        readHeader(xml, header);
    // The tables are made first: a new database has none.
    if (!prepareDatabase()) {
        reportImport(0, fileName, QStringLiteral("the cut chart database cannot be used"));
        file.close();
        endImportProgress();
        return;
    }
    if (!kdb.isOpen() && !kdb.open()) {
        qDebug().noquote() << "KCutcharts::importCutcharts: no database:"
                           << kdb.lastError().text();
        reportImport(0, fileName, kdb.lastError().text());
        file.close();
        endImportProgress();
        return;
    }
    // One transaction: a record costs up to nine statements, each of which would otherwise be
    // a transaction and a file sync of its own. A record that fails is undone alone.
    const bool transaction = kdb.transaction();
    if (!transaction)
        qDebug().noquote() << "KCutcharts::importCutcharts: no transaction:"
                           << kdb.lastError().text();
    ZelDialogsBase *dialogs = zelGuiNeighbours().dialogs;
    int imported = 0;
    QString reason;
    while (!xml.atEnd()) {
        if (progressBox && dialogs)
            dialogs->incProgress();
        xml.readNext();
        if (xml.isStartElement()) {
            if (xml.name() == QLatin1String("Tabelle"))
                readHeader(xml, header);
            else if (xml.name().startsWith(QLatin1String("Row")) &&
                     importXmlRecord(kdb, header, xml.attributes()))
                ++imported;
        }
        if (xml.hasError()) {
            qDebug().noquote() << "<1>XML Reader: error:" << xml.error() << xml.tokenString()
                               << xml.isStartElement() << xml.isEndElement() << xml.name();
            reason = QStringLiteral("line %1: %2").arg(xml.lineNumber()).arg(xml.errorString());
            break;
        }
    }
    if (transaction && !kdb.commit()) {
        qDebug().noquote() << "KCutcharts::importCutcharts: commit failed, nothing imported:"
                           << kdb.lastError().text();
        reason = kdb.lastError().text();
        imported = 0;
        kdb.rollback();
    }
    if (imported == 0 && reason.isEmpty())
        reason = QStringLiteral("the file holds no record");
    kdb.close();
    file.close();
    reportImport(imported, fileName, reason);
    endImportProgress();
}
