// The CSV import of cut charts: a title line of ";"-separated column names, one record a line.
#include <process/kcutcharts.h>

#include <machine/cutchartqueries.h>
#include <machine/zeldialogsbase.h>
#include <machine/zelguineighbours.h>
#include <process/processshared.h>

#include <QBuffer>
#include <QDebug>
#include <QFile>
#include <QHash>
#include <QSqlError>
#include <QSqlQuery>
#include <QTextCodec>

namespace {

// Reads a semicolon-separated text file and writes one database process for each line that yields
// a value. importCSV chooses the byte source through csvText, finds the title line and hands each
// later line to writeCsvRecord, which lets fillCsvRecord place the values by title and then writes
// the record. The lines share one transaction on kdb, with a savepoint around each record, so a
// failed record is undone without losing those before it. m_csvImporting tells writeCsvRecord that
// this transaction is open. Each way out of importCSV calls reportImport first and
// endImportProgress last.
enum class Treatment { None, Material, Thickness, Current };

// Ties a title to a text member of the record through a member pointer, so a single assignment in
// fillCsvRecord serves the whole table. Several titles may share a field: "Kerf" and
// "CNC_KerfWidth" both fill kerf.
struct CsvColumn {
    const char *title;
    Field field;
    // Chooses the conversion fillCsvRecord applies before it stores the value; None stores the
    // simplified text as it is.
    Treatment treatment;
};

// Every title the import understands and the record field it fills. A title not listed has no
// handler; the file's titles never reach SQL but through this table.
const CsvColumn CsvColumns[] = {
    {"CutSpeed", &R::cutSpeed, Treatment::None},
    {"CNC_Speed", &R::cutSpeed, Treatment::None},
    {"CutSpeed_low", &R::cutSpeedLow, Treatment::None},
    {"Kerf", &R::kerf, Treatment::None},
    {"CNC_KerfWidth", &R::kerf, Treatment::None},
    {"PierceTime", &R::pierceTime, Treatment::None},
    {"PierceDelay", &R::pierceTime, Treatment::None},
    {"HC_PierceTime", &R::pierceTime, Treatment::None},
    {"HC_PierceDelay", &R::pierceTime, Treatment::None},
    {"HCControlDelay", &R::cutHeightDelay, Treatment::None},
    {"CreepTime", &R::creepTime, Treatment::None},
    {"CreepSpeed", &R::creepSpeed, Treatment::None},
    {"CutHeight", &R::cutHeight, Treatment::None},
    {"HC_CutDistance", &R::cutHeight, Treatment::None},
    {"HC_CutHeight", &R::cutHeight, Treatment::None},
    {"TransferHeight", &R::transferHeight, Treatment::None},
    {"HC_IgnitionDistance", &R::transferHeight, Treatment::None},
    {"HC_IgnitionHeight", &R::transferHeight, Treatment::None},
    {"PierceHeight", &R::pierceHeight, Treatment::None},
    {"SetArcCurrent", &R::setArcCurrent, Treatment::None},
    {"Current", &R::setArcCurrent, Treatment::None},
    {"SetArcVoltage", &R::setArcVoltage, Treatment::None},
    {"HC_ArcVoltage", &R::setArcVoltage, Treatment::None},
    {"MixGas1", &R::mixGas1, Treatment::None},
    {"MixGas2", &R::mixGas2, Treatment::None},
    {"CornerReduction", &R::cornerReduction, Treatment::None},
    {"Technology", &R::technology, Treatment::None},
    {"Process", &R::process, Treatment::None},
    {"Vendor", &R::vendor, Treatment::None},
    {"Revision", &R::revision, Treatment::None},
    {"TorchType", &R::torchType, Treatment::None},
    {"MaterialType", &R::materialType, Treatment::Material},
    {"Material", &R::materialType, Treatment::Material},
    {"MaterialThickness", &R::materialThickness, Treatment::Thickness},
    {"Thickness", &R::materialThickness, Treatment::Thickness},
    {"ProcessCurrent", &R::processCurrent, Treatment::Current},
    {"PlasmaShieldGases", &R::plasmaShieldGases, Treatment::None},
    {"ShieldRetainingCap", &R::shieldRetainingCap, Treatment::None},
    {"Shield", &R::shield, Treatment::None},
    {"NozzleRetainingCap", &R::nozzleRetainingCap, Treatment::None},
    {"Nozzle", &R::nozzle, Treatment::None},
    {"SwirlRing", &R::swirlRing, Treatment::None},
    {"CuttingNozzleSize", &R::swirlRing, Treatment::None},
    {"Electrode", &R::electrode, Treatment::None},
    {"CuttingNozzle", &R::electrode, Treatment::None},
    {"WaterTube", &R::waterTube, Treatment::None},
    {"HeatingNozzleSize", &R::waterTube, Treatment::None},
    {"ShieldRetainer", &R::shieldRetainer, Treatment::None},
    {"ShieldCup", &R::shieldCup, Treatment::None},
    {"ShieldCap", &R::shieldCap, Treatment::None},
    {"ShieldGasDistributor", &R::shieldGasDistributor, Treatment::None},
    {"Tip", &R::tip, Treatment::None},
    {"PlasmaGasDistributor", &R::plasmaGasDistributor, Treatment::None},
    {"Cartridge", &R::cartridge, Treatment::None},
    {"AGC_PlasmaPreflow", &R::autoPreflowPlasma, Treatment::None},
    {"AGC_ShieldPreflow", &R::autoPreflowShield, Treatment::None},
    {"AGC_PlasmaCutflow", &R::autoCutflowPlasma, Treatment::None},
    {"Pressure", &R::autoCutflowPlasma, Treatment::None},
    {"AGC_ShieldCutflow", &R::autoCutflowShield, Treatment::None},
    {"MGC_PlasmaPreflow", &R::manualPreflowPlasma, Treatment::None},
    {"MGC_PreflowPlasma", &R::manualPreflowPlasma, Treatment::None},
    {"MGC_ShieldPreflow", &R::manualPreflowShield, Treatment::None},
    {"MGC_PreflowShield", &R::manualPreflowShield, Treatment::None},
    {"MGC_PlasmaCutflow", &R::manualCutflowPlasma, Treatment::None},
    {"MGC_CutflowPlasma", &R::manualCutflowPlasma, Treatment::None},
    {"MGC_ShieldCutflow", &R::manualCutflowShield, Treatment::None},
    {"MGC_CutflowShield", &R::manualCutflowShield, Treatment::None},
    {"TimePreheat", &R::timePreheat, Treatment::None},
    {"TimeSoftOxyStart", &R::timeSoftOxyStart, Treatment::None},
    {"AGC_Ignition_Fuel", &R::agcIgnitionFuel, Treatment::None},
    {"AGC_Ignition_OxyHeat", &R::agcIgnitionOxyHeat, Treatment::None},
    {"AGC_Preheat_Fuel", &R::agcPreheatFuel, Treatment::None},
    {"AGC_Pierce_Fuel", &R::agcPierceFuel, Treatment::None},
    {"AGC_Pierce_OxyHeat", &R::agcPierceOxyHeat, Treatment::None},
    {"AGC_Pierce_OxyCut", &R::agcPierceOxyCut, Treatment::None},
    {"AGC_Cutting_Fuel", &R::agcCuttingFuel, Treatment::None},
    {"AGC_Cutting_OxyHeat", &R::agcCuttingOxyHeat, Treatment::None},
    {"AGC_Cutting_OxyCut", &R::agcCuttingOxyCut, Treatment::None},
    {"AGC_Pilot_Fuel", &R::agcPilotFuel, Treatment::None},
    {"AGC_Pilot_OxyHeat", &R::agcPilotOxyHeat, Treatment::None},
    {"MGC_Fuel_Pressure", &R::mgcFuelPressure, Treatment::None},
    {"MGC_Fuel_Flowrate", &R::mgcFuelFlowrate, Treatment::None},
    {"MGC_OxyHeat_Pressure", &R::mgcOxyHeatPressure, Treatment::None},
    {"MGC_OxyHeat_Flowrate", &R::mgcOxyHeatFlowrate, Treatment::None},
    {"MGC_OxyCut_Pressure", &R::mgcOxyCutPressure, Treatment::None},
    {"PS_MarkingDataset", &R::markingDataset, Treatment::None},
};

// Index over CsvColumns by title, built at the first call and kept for the rest of the run. The
// match is exact and case-sensitive: "Kerf" is found, "kerf" is not.
const QHash<QString, const CsvColumn *> &csvColumns()
{
    static const QHash<QString, const CsvColumn *> columns = [] {
        QHash<QString, const CsvColumn *> hash;
        // The loop variable has to be a reference: the hash keeps the address of the table's own
        // element, and a copy would be gone after its turn of the loop.
        for (const CsvColumn &column : CsvColumns)
            hash.insert(QLatin1String(column.title), &column);
        return hash;
    }();
    return columns;
}

// A current that ends in "A" loses every "A" in it ("130A" becomes "130").
QString currentWithoutUnit(QString value)
{
    // A capital "A" at the end is the trigger, so "130a" and "A130" pass unchanged. Empty text
    // passes too, which lets fillCsvRecord call this without checking for a current first.
    if (value.endsWith(QLatin1Char('A')))
        value.remove(QLatin1Char('A'));
    return value;
}

// The longest line the import reads, without its line feed; a longer line is skipped.
constexpr qint64 MaxLineBytes = 64 * 1024;

// Reads the next line of `file` without its line feed. False at the end of the file; `tooLong`
// tells that the line was longer than MaxLineBytes (its bytes are read past and dropped).
bool readCsvLine(QIODevice &file, QString &line, bool &tooLong)
{
    // Both results are reset first because importCSV passes the same variables for each line; a
    // leftover flag would make it skip the next good line.
    tooLong = false;
    line.clear();
    // Testing the end before reading keeps an empty line (true, with empty text) apart from the
    // end of the file (false).
    if (file.atEnd())
        return false;
    // The limit is 64 * 1024 = 65536 bytes, so at most 65538 are read: room for a full line and a
    // line end of two bytes.
    QByteArray bytes = file.readLine(MaxLineBytes + 2);
    if (bytes.endsWith('\n')) {
        // A last line without a line feed takes neither branch and is still decoded below, so a
        // file need not end in a line break.
        bytes.chop(1);
    } else if (bytes.size() > MaxLineBytes) {
        tooLong = true;
        // Reads on in pieces until one ends in a line feed or the data runs out. Otherwise the
        // rest of the long line would come back as the next record.
        while (!file.atEnd() && !file.readLine(MaxLineBytes).endsWith('\n')) {
        }
        // True with empty text: the caller can count the line, see the flag and go on with the
        // next one.
        return true;
    }
    line = QString::fromUtf8(bytes);
    return true;
}

// The import's text as UTF-8 lines: a file with a UTF-16 byte-order mark is decoded into
// `decoded` and read from there, a UTF-8 byte-order mark is passed over. The device to read.
QIODevice *csvText(QFile &file, QBuffer &decoded)
{
    // Peeking leaves the read position at the start, so a file without a mark loses no bytes. A
    // file shorter than three bytes gives a shorter array and simply fails the comparisons.
    const QByteArray head = file.peek(3);
    if (head.startsWith("\xEF\xBB\xBF")) {
        // Left in place, the mark would become part of the first title, which would then match no
        // entry of CsvColumns.
        file.read(3);
        return &file;
    }
    if (!head.startsWith("\xFF\xFE") && !head.startsWith("\xFE\xFF"))
        return &file;
    // Text mode would look for line ends among the bytes of the UTF-16 characters.
    file.setTextModeEnabled(false);
    // The peek consumed nothing, so these bytes still begin with the mark, from which the codec
    // and its byte order are chosen on the next line.
    const QByteArray bytes = file.readAll();
    QTextCodec *codec = QTextCodec::codecForUtfText(bytes);
    QString text = codec->toUnicode(bytes);
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    // The data has to be set before the buffer is opened, as QBuffer ignores setData while open.
    // The caller owns the buffer and must keep it alive as long as it reads from the returned
    // device.
    decoded.setData(text.toUtf8());
    // Text mode gives the decoded text the same line ends as a file read directly: a carriage
    // return before the line feed is dropped.
    decoded.open(QIODevice::ReadOnly | QIODevice::Text);
    return &decoded;
}

} // namespace

// Pairs titles and values by position and returns how many values were stored. Zero is the sign
// for writeCsvRecord to save nothing.
int KCutcharts::fillCsvRecord(const QStringList &titles, const QStringList &values,
                              CCutprocessData &record)
{
    int filled = 0;
    // The shorter list sets the end: with five titles and three values the last two columns stay
    // unset, and values beyond the last title are ignored.
    for (int i = 0; i < titles.size() && i < values.size(); ++i) {
        // An empty title comes from a trailing ";" or from two in a row; its column is passed over
        // without a log line.
        if (titles.at(i).isEmpty())
            continue;
        // Blanks around a title are removed before the lookup, so " Kerf " still finds "Kerf".
        const QString title = titles.at(i).simplified();
        QString value = values.at(i).simplified();
        // An empty value is no assignment. With "Kerf" at 1.5 and an empty "CNC_KerfWidth" further
        // right, the 1.5 stays.
        if (value.isEmpty())
            continue;
        // The hash gives a null pointer for a title it does not hold, which the next test turns
        // into a log line and a skipped column.
        const CsvColumn *column = csvColumns().value(title);
        if (!column) {
            qDebug().noquote() << "IMPORT-RECORD:: No handler for Title:" << title << value;
            continue;
        }
        switch (column->treatment) {
        case Treatment::Material:
            aliasMaterial(value);
            break;
        case Treatment::Thickness: {
            bool whole = false;
            // The number itself is dropped; the conversion just tells whether the text is a whole
            // number. "10" becomes "10.0", while "12.5" and "1/2" stay as they are.
            value.toLongLong(&whole, 10);
            if (whole)
                value += QLatin1String(".0");
            break;
        }
        case Treatment::Current:
            value = currentWithoutUnit(value);
            break;
        case Treatment::None:
            break;
        }
        // When two filled columns share a field, the one further right wins.
        record.*(column->field) = value;
        ++filled;
    }
    // The save stores the process current only; a file that names the current "Current" or
    // "SetArcCurrent" alone gives it that.
    if (record.processCurrent.isEmpty())
        record.processCurrent = currentWithoutUnit(record.setArcCurrent);
    return filled;
}

// Takes one record from a caller that needs no result; whether it was written is not passed on.
void KCutcharts::importRecord(const QStringList &titles, QStringList &values)
{
    writeCsvRecord(titles, values);
}

// Writes one line as a process by one of two routes: saveRecord for a single record, or
// writeRecord under a savepoint while importCSV runs. The result decides whether importCSV counts
// the line.
bool KCutcharts::writeCsvRecord(const QStringList &titles, const QStringList &values)
{
    CCutprocessData record;
    // A blank line, or one with values under unknown titles alone, ends here before the database
    // is touched.
    if (fillCsvRecord(titles, values, record) == 0) {
        qDebug().noquote() << "IMPORT-RECORD:: no value under a known title, nothing saved";
        return false;
    }
    if (!m_csvImporting)
        return record.saveRecord();
    // Inside the import's transaction: a record that fails is undone alone.
    QSqlQuery query(kdb);
    if (!query.exec(QStringLiteral("SAVEPOINT csv_record;"))) {
        qDebug().noquote() << "IMPORT-RECORD:: no savepoint:" << query.lastError().text();
        return false;
    }
    // The record is written through kdb, the connection that holds the savepoint; a write on
    // another connection would not be covered by the rollback below.
    const bool written = record.writeRecord(&kdb);
    if (!written) {
        qDebug().noquote() << "IMPORT-RECORD:: process not written, rolled back:"
                           << record.technology << record.process << record.vendor
                           << record.torchType << record.materialType << record.processCurrent
                           << record.materialThickness;
        // Rolling back to a savepoint undoes the changes but leaves the savepoint in place, so the
        // release below is needed after a failure too. Without it the savepoints would pile up
        // from one failed record to the next.
        query.exec(QStringLiteral("ROLLBACK TO csv_record;"));
    }
    // Releasing merges the record into the outer transaction; it becomes permanent with the commit
    // in importCSV.
    if (!query.exec(QStringLiteral("RELEASE csv_record;"))) {
        qDebug().noquote() << "IMPORT-RECORD:: savepoint not released:"
                           << query.lastError().text();
        return false;
    }
    return written;
}

void KCutcharts::endImportProgress()
{
    // Every import ends here, whatever it found: the pages that list the store read it again.
    emit importEnded();
    if (!progressBox)
        return;
    // Cleared before the close and even when there is no dialog object, so a second call does not
    // close the box again.
    progressBox = false;
    if (ZelDialogsBase *dialogs = zelGuiNeighbours().dialogs)
        dialogs->closeProgressBox();
}

// Returns true on each path, also when the file cannot be read. The outcome travels through
// reportImport as a count, the file name and a reason.
bool KCutcharts::importCSV()
{
    const QString name = cutcharts_ui_cfg.csv_filename;
    QFile file(name);
    // Text mode turns line ends of carriage return and line feed into a plain line feed; csvText
    // switches it off again for UTF-16.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        qDebug().noquote() << "KCutcharts::importCSV: cannot read" << file.fileName()
                           << file.errorString();
        reportImport(0, name, file.errorString());
        endImportProgress();
        return true;
    }
    // Declared here because the device chosen on the next line may be this buffer, which has to
    // live until the last line is read.
    QBuffer decoded;
    QIODevice &text = *csvText(file, decoded);
    // Counts lines of the file, headings and skipped lines included, so that the log messages name
    // the line as an editor shows it.
    int lineNumber = 0;
    QString line;
    bool tooLong = false;
    QString reason;
    // The title line; a first line with a "," is a heading above it.
    QStringList titles;
    if (readCsvLine(text, line, tooLong)) {
        ++lineNumber;
        // A heading such as "Charts, plasma" splits at the comma into two parts, so the next line
        // is read as the titles. That read sets tooLong anew, which is why the length is checked
        // after it.
        if (!tooLong && line.simplified().split(QLatin1Char(',')).size() >= 2 &&
            readCsvLine(text, line, tooLong))
            ++lineNumber;
        if (tooLong) {
            qDebug().noquote() << "KCutcharts::importCSV: title line" << lineNumber
                               << "longer than" << MaxLineBytes << "bytes, nothing imported";
            reason = QStringLiteral("its title line is longer than %1 bytes").arg(MaxLineBytes);
        } else {
            // Splitting an empty line still gives one empty title, so the list is not empty here.
            // An empty list means that an earlier step failed.
            titles = line.simplified().split(QLatin1Char(';'));
        }
    } else {
        reason = QStringLiteral("the file is empty");
    }
    // The tables are made first: a new database has none.
    if (!titles.isEmpty() && !prepareDatabase()) {
        reason = QStringLiteral("the cut chart database cannot be used");
        // Clearing the titles is how a failed step stops the import: the steps after it test the
        // list and are skipped, while closing and reporting still run.
        titles.clear();
    }
    // Noted before the open, so that the end closes a connection opened here and leaves one that
    // was open already.
    const bool opened = !titles.isEmpty() && !kdb.isOpen();
    if (!titles.isEmpty() && !kdb.isOpen() && !kdb.open()) {
        qDebug().noquote() << "KCutcharts::importCSV: no database:" << kdb.lastError().text();
        reason = kdb.lastError().text();
        titles.clear();
    }
    if (!titles.isEmpty() && !kdb.transaction()) {
        qDebug().noquote() << "KCutcharts::importCSV: no transaction:" << kdb.lastError().text();
        reason = kdb.lastError().text();
        titles.clear();
    }
    int imported = 0;
    int dataLines = 0;
    if (!titles.isEmpty()) {
        // Each record looks its process up by torch, material and current before it is
        // written; without an index that lookup walks every process of the table, so a large
        // import into a fresh database would slow with the square of its lines.
        QSqlQuery index(kdb);
        // The index is made inside the transaction and is committed with the records. Its failure
        // is logged and the import goes on, since the lookups work without it.
        if (!index.exec(QStringLiteral("CREATE INDEX IF NOT EXISTS TableCutProcessLookup ON "
                                       "TableCutProcess(TorchType, MaterialType, "
                                       "ProcessCurrent);")))
            qDebug().noquote() << "KCutcharts::importCSV: no lookup index:"
                               << index.lastError().text();
        // Set once the transaction is open and cleared right after the loop, because
        // writeCsvRecord takes it as proof that a savepoint may be used.
        m_csvImporting = true;
        ZelDialogsBase *dialogs = zelGuiNeighbours().dialogs;
        while (readCsvLine(text, line, tooLong)) {
            ++lineNumber;
            if (tooLong) {
                qDebug().noquote() << "KCutcharts::importCSV: line" << lineNumber << "longer than"
                                   << MaxLineBytes << "bytes, skipped";
            } else {
                // Empty parts are kept, so the positions still match the titles: "10;;1.5" gives
                // three values with an empty second one.
                const QStringList values = line.simplified().split(QLatin1Char(';'));
                // Counts blank lines too and leaves out overlong ones. It serves the choice
                // between the two messages for an import that wrote nothing.
                ++dataLines;
                if (writeCsvRecord(titles, values))
                    ++imported;
            }
            if (progressBox && dialogs)
                dialogs->incProgress();
        }
        m_csvImporting = false;
        if (!kdb.commit()) {
            qDebug().noquote() << "KCutcharts::importCSV: commit failed, nothing imported:"
                               << kdb.lastError().text();
            reason = kdb.lastError().text();
            // The records counted so far were part of the transaction that failed, so the count
            // returns to zero before the report.
            imported = 0;
            kdb.rollback();
        } else if (imported == 0) {
            reason = dataLines == 0 ? QStringLiteral("the file holds no data line")
                                    : QStringLiteral("no line gives a process");
        }
    }
    if (opened)
        kdb.close();
    file.close();
    // Reported after the commit and the close, so that listeners to importEnded, emitted by the
    // next call, read the finished state.
    reportImport(imported, name, reason);
    endImportProgress();
    return true;
}
