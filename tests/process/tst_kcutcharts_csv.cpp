// The CSV import of the cut chart store on a fresh database in a temporary folder, which is the
// working folder while a test runs, so that the file name "cc.csv" is found there.
#include "cutchartimportrig.h"

#include <machine/zelguineighbours.h>
#include <support/debugcollector.h>
#include <support/testfiles.h>
#include <support/zeltestregistry.h>
#include <tests/machine/quietdialogs.h>

#include <QDir>
#include <QTemporaryDir>
#include <support/messagecollector.h>

#include <QtTest>
#include <memory>

using namespace CutchartFixture;

// Feeds CSV text to the cut chart import and reads the resulting database rows back with SQL.
// importFile loads a fixture and hands it to importText, which writes "cc.csv", runs the import
// and returns the processes, or a single text naming the step that failed. The tests share one
// rig, but init gives each test function and data row a fresh database; imports made within one
// test add up. Tests of single values call KCutcharts::fillCsvRecord directly and need no file.
// Collectors for log lines and messages must exist before the import they observe.
static QString data(const char *name)
{
    return QStringLiteral(ZEL_TEST_DATA "/") + QLatin1String(name);
}

// The process identity and the cut speed of each process, in id order.
static const char *const ProcessRows =
    "SELECT ifnull(p.Vendor, ''), ifnull(p.Technology, ''), ifnull(p.MaterialType, ''), "
    "ifnull(p.MaterialThickness, ''), ifnull(p.ProcessCurrent, ''), ifnull(c.CutSpeed, '') "
    "FROM TableCutProcess p LEFT JOIN CutCharts c ON c.id = p.id ORDER BY p.id;";

class TstKCutchartsCsv : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void importsFixtures_data();
    void importsFixtures();
    void nothingToImport_data();
    void nothingToImport();
    void missingFileClosesTheBox_data();
    void missingFileClosesTheBox();
    void valueTreatments_data();
    void valueTreatments();
    void currentWithBlankStoredAsNumber();
    void splitsWithoutQuoting();
    void oxyfuelPierceKeepsBothFields();
    void unhandledTitlesAreLogged();
    void boxStepsOncePerDataLine();
    void longLinesAreReadWhole();
    void blankAndEmptyLinesSaveNothing();
    void failedRecordIsUndoneAlone();
    void crLfAndInvalidUtf8();
    void importSaysWhatItDid_data();
    void importSaysWhatItDid();
    void newDatabaseGetsItsFolderAndTables();

private:
    QStringList importText(const QByteArray &csv);
    QStringList importFile(const QString &fixture);

    // Lives for the whole run: started once before the first test and stopped after the last,
    // while init and cleanup renew what a test changes.
    CutchartImportRig m_rig;
};

void TstKCutchartsCsv::initTestCase()
{
    m_rig.start();
}

void TstKCutchartsCsv::cleanupTestCase()
{
    m_rig.stop();
}

// Qt Test calls this before each data row too. A text from freshDatabase fails the comparison, and
// the test function is then not run.
void TstKCutchartsCsv::init()
{
    QCOMPARE(m_rig.freshDatabase(), QString());
    m_rig.store()->uiConfig().csv_filename = QStringLiteral("cc.csv");
}

void TstKCutchartsCsv::cleanup()
{
    m_rig.clear();
}

// Writes `csv` as "cc.csv" in the working folder, imports it and returns the processes.
QStringList TstKCutchartsCsv::importText(const QByteArray &csv)
{
    // Failures come back as a one-entry list, so the caller's comparison with the expected rows
    // prints the reason.
    if (!writeTestFile(m_rig.dir->filePath("cc.csv"), csv))
        return {QStringLiteral("cannot write cc.csv")};
    // True does not mean that something was imported: a missing file and an unusable database
    // return true as well, as tests further down show.
    if (!m_rig.store()->importCSV())
        return {QStringLiteral("importCSV refused")};
    // The import has to close its connection by itself on the way out; this is checked before the
    // file is queried.
    if (kdb.isOpen())
        return {QStringLiteral("the connection was left open")};
    return rows(m_rig.file, ProcessRows);
}

QStringList TstKCutchartsCsv::importFile(const QString &fixture)
{
    const QByteArray csv = readTestFile(fixture);
    // Only a null array counts as unreadable; an empty one that is not null goes on to the import.
    if (csv.isNull())
        return {QStringLiteral("cannot read ") + fixture};
    return importText(csv);
}

// The expected texts hold the six columns of ProcessRows separated by bars. A value the process
// lacks leaves its place empty: without a cut speed the text ends in a bar, and without a current
// two bars stand together.
void TstKCutchartsCsv::importsFixtures_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<QStringList>("processes");
    // Titles on line 1; "MS" becomes "Mild Steel", 10 becomes 10.0, 200A becomes 200.
    QTest::newRow("titles first") << data("csv-titles.csv")
                                  << QStringList{"Hyp|Plasma|Mild Steel|10.0|130|",
                                                 "Hyp|Plasma|Mild Steel|12.0|200|"};
    // "Plasma,Cutcharts" is a heading: titles from line 2, "SS" and "Al" aliased.
    QTest::newRow("heading") << data("csv-heading.csv")
                             << QStringList{"Kjel|Plasma|Stainless Steel|5.0||1800",
                                            "Kjel|Plasma|Aluminum|8.0||2400"};
    // The only current column is "Current": two processes apart, not one overwritten.
    QTest::newRow("current column") << data("csv-current.csv")
                                    << QStringList{"Hyp|Plasma|Mild Steel|10.0|130|3000",
                                                   "Hyp|Plasma|Mild Steel|10.0|260|2000"};
}

void TstKCutchartsCsv::importsFixtures()
{
    QFETCH(QString, fixture);
    QFETCH(QStringList, processes);
    QCOMPARE(importFile(fixture), processes);
}

// Files without a usable data line must leave the tables empty. The values are split at
// semicolons, so the comma file offers no title that the import knows.
void TstKCutchartsCsv::nothingToImport_data()
{
    QTest::addColumn<QByteArray>("csv");
    QTest::newRow("empty file") << QByteArray();
    QTest::newRow("title line only") << QByteArray("Vendor;Technology;Material;Thickness\n");
    QTest::newRow("heading and titles only")
        << QByteArray("Plasma,Cutcharts\nVendor;Technology;Material;Thickness\n");
    QTest::newRow("comma file") << readTestFile(data("csv-commas.csv"));
}

void TstKCutchartsCsv::nothingToImport()
{
    QFETCH(QByteArray, csv);
    QCOMPARE(importText(csv), QStringList());
    // ProcessRows starts from TableCutProcess, so a row left in CutCharts without its process
    // would not show up there and is counted separately.
    QCOMPARE(rows(m_rig.file, "SELECT count(*) FROM CutCharts;"), QStringList{"0"});
}

void TstKCutchartsCsv::missingFileClosesTheBox_data()
{
    QTest::addColumn<bool>("directory");
    QTest::newRow("no file") << false;
    QTest::newRow("a folder in its place") << true;
}

void TstKCutchartsCsv::missingFileClosesTheBox()
{
    QFETCH(bool, directory);
    // A folder with the expected name exists but cannot be read as a file, so it takes the same
    // way out as a missing file.
    if (directory)
        QVERIFY(QDir(m_rig.dir->path()).mkdir("cc.csv"));
    // Pretends that the progress box is open. The import must close it and clear the flag even
    // when it ends before the first line; no "inc" may come before the "close".
    m_rig.store()->progressBox = true;
    QVERIFY(m_rig.store()->importCSV());
    QCOMPARE(m_rig.dialogs.calls, QStringList{"close"});
    QVERIFY(!m_rig.store()->progressBox);
    QCOMPARE(rows(m_rig.file, "SELECT count(*) FROM TableCutProcess;"), QStringList{"0"});
    QVERIFY(!kdb.isOpen());
}

// A whole thickness gains ".0", while fractions and decimals stay as written. Outer blanks are
// removed and runs of inner blanks shrink to one.
void TstKCutchartsCsv::valueTreatments_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("stored");
    QTest::newRow("whole thickness") << "Thickness" << " 16 " << "16.0";
    QTest::newRow("fraction thickness") << "Thickness" << "1/4" << "1/4";
    QTest::newRow("decimal thickness") << "MaterialThickness" << "10.5" << "10.5";
    QTest::newRow("current with unit") << "ProcessCurrent" << "260A" << "260";
    // Only the unit at the end is cut off, so the blank before it stays in the record: "260 A"
    // becomes "260 ". With the unit in front, as in the next row, nothing is cut.
    QTest::newRow("current, blank before unit") << "ProcessCurrent" << "260 A" << "260 ";
    QTest::newRow("unit first") << "ProcessCurrent" << "A260" << "A260";
    // The number at the start is enough to recognise the material; the words after it are dropped
    // with it.
    QTest::newRow("material number") << "Material" << "1.4571 CrNiTi rolled"
                                     << "Stainless Steel";
    // The text keeps its small letters and is not turned into the "Mild Steel" that "MS" gives.
    QTest::newRow("small letters") << "MaterialType" << "mild steel" << "mild steel";
    QTest::newRow("inner blanks") << "Vendor" << "Hyp   Therm" << "Hyp Therm";
}

void TstKCutchartsCsv::valueTreatments()
{
    QFETCH(QString, title);
    QFETCH(QString, value);
    QFETCH(QString, stored);
    CCutprocessData record;
    // The result is the number of values stored in the record, here the single one.
    QCOMPARE(KCutcharts::fillCsvRecord({title}, {value}, record), 1);
    // Thickness has to be asked for first: "MaterialThickness" also contains "Material" and would
    // otherwise be compared with the material type.
    const QString field = title.contains("Thickness") ? record.materialThickness
                          : title.contains("Current") ? record.processCurrent
                          : title.contains("Material") ? record.materialType
                                                       : record.vendor;
    QCOMPARE(field, stored);
}

void TstKCutchartsCsv::currentWithBlankStoredAsNumber()
{
    // The record holds "260 " with its blank, and SQLite's column affinity turns that into the
    // integer 260 when it is stored.
    QCOMPARE(importText("Vendor;ProcessCurrent;CutSpeed\nHyp;260 A;900\n"),
             QStringList{"Hyp||||260|900"});
    QCOMPARE(rows(m_rig.file, "SELECT typeof(ProcessCurrent) FROM TableCutProcess;"),
             QStringList{"integer"});
}

void TstKCutchartsCsv::splitsWithoutQuoting()
{
    CCutprocessData record;
    // A quote protects no separator; a short line fills what it has; extra values are dropped.
    QCOMPARE(KCutcharts::fillCsvRecord({"Vendor", "TorchType", "Nozzle"}, {"\"b", "c\""}, record),
             2);
    QCOMPARE(record.vendor, QString("\"b"));
    QCOMPARE(record.torchType, QString("c\""));
    QCOMPARE(record.nozzle, QString());
    // The values 7 and 8 have no title and are not counted. The record is the one already used
    // above; a call fills fields without clearing the others.
    QCOMPARE(KCutcharts::fillCsvRecord({"Kerf"}, {"1.5", "7", "8"}, record), 1);
    QCOMPARE(record.kerf, QString("1.5"));

    // In a whole file: the quoted pair gives two values; the later speed column wins, an empty
    // one overwrites nothing; both oxy-fuel pierce values keep their own fields.
    QCOMPARE(importText("Vendor;TorchType;CutSpeed;CNC_Speed\n\"b;c\";1000;2000\n"
                        "Hyp;HPR;1500;\n"),
             (QStringList{"\"b|||||2000", "Hyp|||||1500"}));
}

void TstKCutchartsCsv::oxyfuelPierceKeepsBothFields()
{
    QCOMPARE(importFile(data("csv-oxyfuel.csv")), QStringList{"Koike|Oxyfuel|Mild Steel|20.0|0|"});
    // Joined by id, so the gas row must carry the number of its process; a row under another id
    // would give no result.
    QCOMPARE(rows(m_rig.file, "SELECT o.AGC_Pierce_OxyHeat, o.AGC_Pierce_OxyCut FROM OxyfuelGasesAuto "
                          "o JOIN TableCutProcess p ON p.id = o.id;"),
             QStringList{"3.1|4.2"});
}

// A title without a handler is skipped and logged along with its value, and the rest of the record
// is still filled. Of the four values only the vendor is stored, hence the result 1.
void TstKCutchartsCsv::unhandledTitlesAreLogged()
{
    DebugCollector log;
    CCutprocessData record;
    QCOMPARE(KCutcharts::fillCsvRecord({"SpecificMaterial", "AGC_Preheat_OxyHeat", "CutSpeed_mid",
                                        "Vendor"},
                                       {"1.4301", "7", "3000", "Hyp"}, record),
             1);
    QCOMPARE(record.specificMaterial, QString());
    QCOMPARE(record.agcPreheatOxyHeat, QString());
    QStringList unhandled;
    // Other log lines may be collected as well, so only those with this prefix are kept, in the
    // order of the titles.
    for (const QString &line : DebugCollector::lines())
        if (line.startsWith("IMPORT-RECORD:: No handler for Title:"))
            unhandled << line;
    QCOMPARE(unhandled,
             (QStringList{"IMPORT-RECORD:: No handler for Title: SpecificMaterial 1.4301",
                          "IMPORT-RECORD:: No handler for Title: AGC_Preheat_OxyHeat 7",
                          "IMPORT-RECORD:: No handler for Title: CutSpeed_mid 3000"}));
}

void TstKCutchartsCsv::boxStepsOncePerDataLine()
{
    m_rig.store()->progressBox = true;
    // Two processes come from three lines after the titles.
    QCOMPARE(importText("Vendor;Thickness\nHyp;1\n\nHyp;2\n").size(), 2);
    // The empty line between the two records steps the box too, which makes three steps; the title
    // line makes none. The box is closed once, at the end.
    QCOMPARE(m_rig.dialogs.calls, (QStringList{"inc", "inc", "inc", "close"}));
    QVERIFY(!m_rig.store()->progressBox);
    // Without a box the import steps nothing.
    m_rig.dialogs.calls.clear();
    // The count is 3 because the two processes of the first import are still in this test's
    // database. The first import has cleared the box flag, so no call is expected now.
    QCOMPARE(importText("Vendor;Thickness\nHyp;3\n").size(), 3);
    QCOMPARE(m_rig.dialogs.calls, QStringList());
}

void TstKCutchartsCsv::longLinesAreReadWhole()
{
    // 1,500 characters: one record, its last value (the torch) beyond the first 1,022 bytes.
    const QByteArray nozzle(1484, 'N');
    // The length adds up as 4 for the vendor with its separator, 1484 for the nozzle and 12 for
    // the separator and torch, 1500 in all.
    const QByteArray line = "Hyp;" + nozzle + ";T1234567890";
    QCOMPARE(line.size(), 1500);
    QCOMPARE(importText("Vendor;Nozzle;TorchType\n" + line + "\n"), QStringList{"Hyp|||||"});
    QCOMPARE(rows(m_rig.file, "SELECT p.TorchType, length(c.Nozzle) FROM TableCutProcess p "
                          "JOIN TableConsumables c ON c.id = p.id;"),
             QStringList{"T1234567890|1484"});

    // A line beyond 64 KiB is skipped; the lines around it are imported.
    DebugCollector log;
    // 5 + 65536 = 65541 bytes, just over the limit of 65536.
    const QByteArray huge = "Kjel;" + QByteArray(64 * 1024, 'x');
    // "Hyp" is left from the import above, and the new processes follow it in id order.
    QCOMPARE(importText("Vendor;Nozzle\nA1;n\n" + huge + "\nB2;n\n"),
             (QStringList{"Hyp|||||", "A1|||||", "B2|||||"}));
    QVERIFY(DebugCollector::lines().contains(
        "KCutcharts::importCSV: line 3 longer than 65536 bytes, skipped"));
}

void TstKCutchartsCsv::blankAndEmptyLinesSaveNothing()
{
    DebugCollector log;
    // The empty line, the line of blanks and the line of bare separators each end without a value,
    // and the import goes on to the last line.
    QCOMPARE(importText("Vendor;Thickness\n\n   \n;;\nHyp;4\n"), QStringList{"Hyp|||4.0||"});
    int nothing = 0;
    for (const QString &line : DebugCollector::lines())
        nothing += line == "IMPORT-RECORD:: no value under a known title, nothing saved";
    QCOMPARE(nothing, 3);
}

// Each process is saved on its own: when one of its inserts fails, its rows in the other tables
// must go as well, while the processes before and after it stay.
void TstKCutchartsCsv::failedRecordIsUndoneAlone()
{
    // The trigger's own ";" keeps it out of runSql, which splits statements there.
    QString error = "cannot open";
    // The error starts as "cannot open", so the text survives if the callback is never run, and
    // the check below fails.
    withDatabase(m_rig.file, [&error](QSqlDatabase &db) {
        QSqlQuery query(db);
        // The trigger aborts the insert into CutCharts for a cut speed of 666 only, so the second
        // of the three lines below is refused.
        error = query.exec("CREATE TRIGGER refuse BEFORE INSERT ON CutCharts WHEN "
                           "NEW.CutSpeed = '666' BEGIN SELECT RAISE(ABORT, 'refused'); END;")
                    ? QString()
                    : query.lastError().text();
    });
    QCOMPARE(error, QString());
    QCOMPARE(importText("Vendor;Thickness;CutSpeed;Nozzle\nHyp;1;100;n1\nHyp;2;666;n2\n"
                        "Hyp;3;300;n3\n"),
             (QStringList{"Hyp|||1.0||100", "Hyp|||3.0||300"}));
    // No row of the refused process stays in any table.
    for (const char *table : {"TableConsumables", "PlasmaGasesManual", "PlasmaGasesAuto",
                              "OxyfuelGasesAuto", "OxyfuelGasesManual"}) {
        // Counts rows whose id has no process. CutCharts is not in the list, since the trigger
        // itself keeps the row out of it.
        QCOMPARE(rows(m_rig.file, QString("SELECT count(*) FROM %1 WHERE id NOT IN "
                                      "(SELECT id FROM TableCutProcess);")
                                  .arg(table)),
                 QStringList{"0"});
    }
    // The nozzles show that the third line kept its own consumables after the failure: n2 is gone
    // and n3 is there.
    QCOMPARE(rows(m_rig.file, "SELECT Nozzle FROM TableConsumables ORDER BY id;"),
             (QStringList{"n1", "n3"}));
}

void TstKCutchartsCsv::crLfAndInvalidUtf8()
{
    // Carriage returns go with the outer white space; a byte that is no UTF-8 becomes U+FFFD.
    QCOMPARE(importText("Vendor;Material;Thickness\r\nK\xc3\xbcnzli;SS;2\r\nBad\xff;Al;3\r\n"),
             (QStringList{QString::fromUtf8("K\u00fcnzli||Stainless Steel|2.0||"),
                          QString::fromUtf8("Bad\ufffd||Aluminum|3.0||")}));
}

namespace
{

// `text` in UTF-16 of the given byte order, its byte-order mark first.
QByteArray encoded(const char *order, const QString &text)
{
    // Any order other than "UTF-16BE" is written with the low byte first.
    const bool big = qstrcmp(order, "UTF-16BE") == 0;
    QByteArray bytes = big ? QByteArray("\xFE\xFF") : QByteArray("\xFF\xFE");
    for (const QChar c : text) {
        const char high = char(c.unicode() >> 8);
        const char low = char(c.unicode() & 0xFF);
        // The bytes are appended singly, so zero bytes are kept. U+0160 becomes 01 60 with the
        // high byte first and 60 01 otherwise.
        bytes.append(big ? high : low).append(big ? low : high);
    }
    return bytes;
}

} // namespace

// The import reports its outcome in one message: level 0 with the number of processes, or level 1
// with the reason why there are none. The number is put into a fixed text, hence "1 processes".
void TstKCutchartsCsv::importSaysWhatItDid_data()
{
    QTest::addColumn<QByteArray>("csv");
    QTest::addColumn<QStringList>("processes");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("level");
    // "MS" becomes "Mild Steel", while "Edelstahl" has no alias and is stored as it stands. The
    // same text is used in several encodings and must give the same processes each time.
    const QString two = QStringLiteral("Vendor;Material;Thickness;ProcessCurrent\n"
                                       "Hyp;MS;10;130A\nHyp;Edelstahl;6;80\n");
    const QStringList both{"Hyp||Mild Steel|10.0|130|", "Hyp||Edelstahl|6.0|80|"};
    const QString imported = QStringLiteral("2 processes imported from cc.csv.");
    QTest::newRow("UTF-8") << two.toUtf8() << both << imported << 0;
    QTest::newRow("UTF-8 with its mark")
        << QByteArray("\xEF\xBB\xBF") + two.toUtf8() << both << imported << 0;
    // The mark is written by the codec; the text holds a character beyond Latin-1.
    const QString umlaut = QStringLiteral("Vendor;Material\nH\u00fcp;\u0160tahl\n");
    QTest::newRow("UTF-16 LE") << encoded("UTF-16LE", two) << both << imported << 0;
    // The second character has a high byte other than zero, so a decoder that kept only the low
    // bytes would fail here.
    QTest::newRow("UTF-16 BE") << encoded("UTF-16BE", umlaut)
                               << QStringList{QStringLiteral("H\u00fcp||\u0160tahl|||")}
                               << "1 processes imported from cc.csv." << 0;
    // In this byte order the line feed is 0A 00. Splitting the raw bytes at 0A would leave the
    // zero at the start of the next line and shift every character after it.
    QTest::newRow("UTF-16 with CR LF")
        << encoded("UTF-16LE", QString(two).replace("\n", "\r\n")) << both << imported << 0;
    // An overlong data line is merely skipped, but without its titles no line can be assigned, so
    // the whole import gives nothing.
    QTest::newRow("title line over 64 KiB")
        << QByteArray("Vendor;") + QByteArray(64 * 1024, 'T') + "\nHyp;x\n"
        << QStringList()
        << "No processes imported from cc.csv: its title line is longer than 65536 bytes." << 1;
    QTest::newRow("titles only") << QByteArray("Vendor;Material\n") << QStringList()
                                 << "No processes imported from cc.csv: the file holds no data "
                                    "line."
                                 << 1;
    QTest::newRow("empty") << QByteArray() << QStringList()
                           << "No processes imported from cc.csv: the file is empty." << 1;
    // Unlike the file with titles only, this one has a data line; it yields no process because
    // neither title is known, and the reason given differs accordingly.
    QTest::newRow("no known title") << QByteArray("Colour;Size\nred;4\n") << QStringList()
                                    << "No processes imported from cc.csv: no line gives a "
                                       "process."
                                    << 1;
}

void TstKCutchartsCsv::importSaysWhatItDid()
{
    QFETCH(QByteArray, csv);
    QFETCH(QStringList, processes);
    QFETCH(QString, message);
    QFETCH(int, level);
    MessageCollector messages;
    QCOMPARE(importText(csv), processes);
    // The whole list is compared, so a second message would fail as well.
    QCOMPARE(messages.texts(), QStringList{message});
    // A failed comparison returns from the test, so the list is known to hold one message when
    // first() is called.
    QCOMPARE(messages.messages().first().level, level);
}

void TstKCutchartsCsv::newDatabaseGetsItsFolderAndTables()
{
    // A profile's first database: neither its folder nor its tables exist yet.
    const QString database = m_rig.dir->filePath("Cutcharts/cutchart.sqlite");
    // The configured name is relative to the working folder, and the path set next is its absolute
    // form; both mean the same file.
    m_rig.store()->uiConfig().db_filename = QStringLiteral("Cutcharts/cutchart.sqlite");
    m_rig.store()->setDatabasePath(database);
    QVERIFY(writeTestFile(m_rig.dir->filePath("cc.csv"),
                          "Vendor;Material;Thickness;ProcessCurrent;CutSpeed\n"
                          "Hyp;MS;10;130;2500\n"));
    MessageCollector messages;
    // Called directly, because importText would read the rows from the rig's usual database file
    // and not from this one.
    QVERIFY(m_rig.store()->importCSV());
    QVERIFY(!kdb.isOpen());
    // An inner join, so the row appears only if both tables were made and filled under the same
    // id.
    QCOMPARE(rows(database, "SELECT p.Vendor, p.ProcessCurrent, c.CutSpeed FROM TableCutProcess "
                            "p JOIN CutCharts c ON c.id = p.id;"),
             QStringList{"Hyp|130|2500"});
    QVERIFY(messages.texts().contains("1 processes imported from cc.csv."));

    // A folder that cannot be made: one message names the file and the reason.
    QVERIFY(writeTestFile(m_rig.dir->filePath("blocker"), "x"));
    const QString blocked = m_rig.dir->filePath("blocker/Cutcharts/cutchart.sqlite");
    m_rig.store()->setDatabasePath(blocked);
    // Drops the messages of the successful import, so the three counted below belong to the
    // blocked one.
    messages.clear();
    QVERIFY(m_rig.store()->importCSV());
    const QStringList texts = messages.texts();
    // The order is fixed: first the start of the database setup, then the open error with the path
    // and the folder's reason, and last the import's own conclusion. importCSV still returns true.
    QCOMPARE(texts.size(), 3);
    QVERIFY(texts.first().startsWith("Init cutcharts database:"));
    QVERIFY2(texts.at(1).startsWith("Error Open Cutcharts database:" + blocked + " (the folder "),
             qPrintable(texts.at(1)));
    QCOMPARE(texts.last(),
             QString("No processes imported from cc.csv: the cut chart database cannot be used."));
}

ZEL_TEST(TstKCutchartsCsv)
#include "tst_kcutcharts_csv.moc"
