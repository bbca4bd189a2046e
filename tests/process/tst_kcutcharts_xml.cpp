// The XML import of the cut chart store on a fresh database in a temporary folder, which is the
// working folder while a test runs, so that the file name "cc.xml" is found there.
#include "cutchartimportrig.h"

#include <core/cutchart_tables.h>
#include <core/material_thickness_array.h>

#include <support/debugcollector.h>
#include <support/messagecollector.h>
#include <support/zeltestregistry.h>

#include <QDir>
#include <QtTest>

using namespace CutchartFixture;

static QString xmlFixture(const char *name)
{
    // ZEL_TEST_DATA has to be a string literal, since it is joined with the "/" during
    // compilation.
    return QStringLiteral(ZEL_TEST_DATA "/") + QLatin1String(name);
}

// Every process: its identity in the order of the lookup, then its cut speed.
static const char *const XmlProcessRows =
    "SELECT p.id, ifnull(p.Technology, 'NULL'), ifnull(p.Process, 'NULL'), "
    "ifnull(p.Vendor, 'NULL'), ifnull(p.Revision, 'NULL'), ifnull(p.TorchType, 'NULL'), "
    "ifnull(p.MaterialType, 'NULL'), ifnull(p.SpecificMaterial, 'NULL'), "
    "ifnull(p.ProcessCurrent, 'NULL'), ifnull(p.MaterialThickness, 'NULL'), "
    "ifnull(p.PlasmaShieldGases, 'NULL'), ifnull(c.CutSpeed, 'none') "
    "FROM TableCutProcess p LEFT JOIN CutCharts c ON c.id = p.id ORDER BY p.id;";

// The tables that an import may write to. Loops over them build queries that use the column "id",
// so a table added here needs one.
static const char *const XmlImportTables[] = {"TableCutProcess",   "CutCharts",
                                        "TableConsumables",  "PlasmaGasesManual",
                                        "PlasmaGasesAuto",   "OxyfuelGasesAuto",
                                        "OxyfuelGasesManual"};

// Tests of the XML import from the file to the stored rows. One rig serves them all; init gives
// every test and every data row a fresh database, so process ids start at 1 again. Most tests go
// through importText, which writes the file, runs the import and reads the processes back.
class TstKCutchartsXml : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void sameIdentityUpdates();
    void recordValues_data();
    void recordValues();
    void thicknessFindsStoredProcess_data();
    void thicknessFindsStoredProcess();
    void reimportAddsNoProcess();
    void recordElements_data();
    void recordElements();
    void consumablesOnlyWithAPart();
    void fileFailuresTouchNothing_data();
    void fileFailuresTouchNothing();
    void brokenFileKeepsEarlierRecords();
    void boxStepsOncePerToken();
    void failedRecordIsUndoneAlone_data();
    void failedRecordIsUndoneAlone();
    void namesAreTheVocabulary_data();
    void namesAreTheVocabulary();
    void inchLabelBetweenNeighbours();
    void importSaysWhatItDid_data();
    void importSaysWhatItDid();
    void newDatabaseGetsItsTables();

private:
    // The import helpers return one line per stored process, with the columns joined by "|".
    // Processes from earlier imports in the same test are included, so the sizes compared in a
    // test add up.
    QStringList importText(const QByteArray &xml);
    QStringList importFile(const QString &fixture);
    int count(const char *table);
    QStringList debugLinesStarting(const QString &start);

    // Shared by all tests, so whatever a test changes in the rig has to be put back by cleanup or
    // init.
    CutchartImportRig m_rig;
};

void TstKCutchartsXml::initTestCase()
{
    m_rig.start();
}

void TstKCutchartsXml::cleanupTestCase()
{
    m_rig.stop();
}

// Qt Test calls this before each test function and again before each row of a data-driven one.
void TstKCutchartsXml::init()
{
    QCOMPARE(m_rig.freshDatabase(), QString());
    // A bare file name, which is resolved against the working folder.
    m_rig.store()->uiConfig().import_filename = QStringLiteral("cc.xml");
}

void TstKCutchartsXml::cleanup()
{
    m_rig.clear();
}

// Writes `xml` as "cc.xml" in the working folder, imports it and returns the processes.
QStringList TstKCutchartsXml::importText(const QByteArray &xml)
{
    // Failures in this helper are returned as a line of text in place of the rows, so that a
    // comparison with the expected rows prints the reason. A QCOMPARE here would leave the helper
    // but not the test that called it.
    if (!writeTestFile(m_rig.dir->filePath("cc.xml"), xml))
        return {QStringLiteral("cannot write cc.xml")};
    m_rig.store()->importCutcharts();
    // Checked after every import because the connection is shared: if it stayed open, later steps
    // would run on it.
    if (kdb.isOpen())
        return {QStringLiteral("the connection was left open")};
    if (m_rig.store()->progressBox)
        return {QStringLiteral("the progress box is still set")};
    // Read from the file after the import has closed its connection, so the rows are what was
    // really stored.
    return rows(m_rig.file, XmlProcessRows);
}

QStringList TstKCutchartsXml::importFile(const QString &fixture)
{
    const QByteArray xml = readTestFile(fixture);
    if (xml.isNull())
        return {QStringLiteral("cannot read ") + fixture};
    return importText(xml);
}

int TstKCutchartsXml::count(const char *table)
{
    // SQL cannot bind a table name as a parameter, so it is put into the text. The names come from
    // this file.
    const QStringList counted =
        rows(m_rig.file, QStringLiteral("SELECT count(*) FROM %1;").arg(QLatin1String(table)));
    // A query that does not give exactly one row yields -1, which cannot be mistaken for the 0 of
    // an empty table.
    return counted.size() == 1 ? counted.first().toInt() : -1;
}

// Reads the lines gathered by DebugCollector, so a test creates a collector before the import
// whose lines it wants to see.
QStringList TstKCutchartsXml::debugLinesStarting(const QString &start)
{
    QStringList found;
    for (const QString &line : DebugCollector::lines())
        if (line.startsWith(start))
            found << line;
    return found;
}

// Two records with the same identity end as one process. The second must not add rows in the
// tables that belong to it either.
void TstKCutchartsXml::sameIdentityUpdates()
{
    // Thickness "10" is stored as "10.0"; the second record finds the first one's process and
    // rewrites its cut values.
    QCOMPARE(importFile(xmlFixture("xml-one-table.xml")),
             QStringList{"1|Plasma||V|3|HPR|Mild Steel|None|130|10.0|O2/Air|2500"});
    QCOMPARE(count("CutCharts"), 1);
    // The joined row shows 130 the same way for a number and for a text; typeof tells them apart.
    QCOMPARE(rows(m_rig.file, "SELECT Kerf, SetArcVoltage, SetArcCurrent, typeof(SetArcCurrent) "
                          "FROM CutCharts;"),
             QStringList{"2.2|142|130|integer"});
    // Both gas rows exist, once each, with every flow 0 (no gas attribute).
    QCOMPARE(rows(m_rig.file, "SELECT * FROM PlasmaGasesManual UNION ALL "
                          "SELECT * FROM PlasmaGasesAuto;"),
             (QStringList{"1|0.0|0.0|0.0|0.0", "1|0.0|0.0|0.0|0.0"}));
    QCOMPARE(count("TableConsumables"), 0);
    QCOMPARE(count("OxyfuelGasesAuto"), 0);
}

// Each row gives attributes for one record, a query and the line it must return. The rows pin down
// which attribute wins when several could supply a value, and how blanks and malformed numbers are
// treated.
void TstKCutchartsXml::recordValues_data()
{
    QTest::addColumn<QString>("attributes");
    QTest::addColumn<QString>("select");
    QTest::addColumn<QString>("stored");
    const QString pierce = "SELECT PierceHeight FROM CutCharts;";
    // The factor is a percentage of the cut distance: 150 of 2 gives 3.
    QTest::newRow("height factor") << R"(HC_PierceHeightFactor="150" HC_CutDistance="2")"
                                   << pierce << "3";
    // 200 percent of 1.2345678 is 2.4691356, which is stored with six significant digits as
    // 2.46914.
    QTest::newRow("height factor, six digits")
        << R"(HC_PierceHeightFactor="200" HC_CutDistance="1.2345678")" << pierce << "2.46914";
    // An empty factor counts as absent. The pierce distance comes next and goes before the
    // ignition distance of 3.8, with its outer blanks removed.
    QTest::newRow("pierce distance")
        << R"(HC_PierceHeightFactor="" HC_PierceDistance=" 4.5 " HC_IgnitionDistance="3.8")"
        << pierce << "4.5";
    QTest::newRow("ignition distance") << R"(HC_IgnitionDistance="3.8")" << pierce << "3.8";
    // A factor that is present decides even without a cut distance: 150 percent of nothing is 0,
    // and the pierce distance 4.5 is not used instead.
    QTest::newRow("factor with no cut distance")
        << R"(HC_PierceHeightFactor="150" HC_PierceDistance="4.5")" << pierce << "0";
    const QString creep = "SELECT CreepTime, CreepSpeed, CutHeight, TransferHeight FROM CutCharts;";
    // No creep attribute is given, so time 0 and speed 100 are the import's own defaults. The
    // ignition distance becomes the transfer height.
    QTest::newRow("creep values") << R"(HC_CutDistance=" 1.5" HC_IgnitionDistance="3 ")" << creep
                                  << "0|100|1.5|3";
    const QString cut = "SELECT CutSpeed, Kerf, PierceTime, CutHeightDelay, SetArcVoltage, "
                        "MixGas1, MixGas2, CornerReduction FROM CutCharts;";
    // Blanks are removed at the ends but kept inside, so " 2 500 " is stored as "2 500" and not as
    // 2500.
    QTest::newRow("cut values")
        << R"(CNC_Speed=" 2 500 " CNC_KerfWidth="1.9" HC_PierceDelay="0.5" HC_ControlDelay="0.2" )"
           R"(HC_ArcVoltage="128" Mix_Gas1="30" Mix_Gas2="70" PS_CornerCurrentReduction="60")"
        << cut << "2 500|1.9|0.5|0.2|128|30|70|60";
    const QString gases = "SELECT PlasmaShieldGases FROM TableCutProcess;";
    QTest::newRow("gas pair") << R"(Plasma_Gas="O2" Shield_Gas="Air")" << gases << "O2/Air";
    QTest::newRow("plasma gas alone") << R"(Plasma_Gas="N2")" << gases << "N2";
    // A shield gas of blanks counts as none, so no "/" is added after the plasma gas.
    QTest::newRow("blank shield gas") << R"(Plasma_Gas=" H35 " Shield_Gas="  ")" << gases << "H35";
    const QString torch = "SELECT TorchType FROM TableCutProcess;";
    QTest::newRow("Straight") << R"(Type="Straight")" << torch << "HPR";
    QTest::newRow("Bevel") << R"(Type=" Bevel")" << torch << "HPR Bevel";
    QTest::newRow("Marking") << R"(Type="Marking")" << torch << "ArcWriter";
    // The type is matched with its case: "straight" is not "Straight", and the torch type stays
    // empty.
    QTest::newRow("straight") << R"(Type="straight")" << torch << "";
    const QString manual = "SELECT PreflowPlasma, PreflowShield, CutflowPlasma, CutflowShield "
                           "FROM PlasmaGasesManual;";
    // A gas flow can come under two names. The first one is used unless it is empty: the empty
    // MGC_PlasmaPreflow gives way to 1.2, while MGC_PlasmaCutflow="3" goes before the 9.
    QTest::newRow("manual second names")
        << R"(MGC_PlasmaPreflow="" MGC_PreflowPlasma="1.2" MGC_PreflowShield="2.5" )"
           R"(MGC_PlasmaCutflow="3" MGC_CutflowPlasma="9" MGC_CutflowShield="4.25")"
        << manual << "1.2|2.5|3.0|4.25";
    const QString automatic = "SELECT PreflowPlasma, PreflowShield, CutflowPlasma, CutflowShield "
                              "FROM PlasmaGasesAuto;";
    // The whole value has to be a number. A decimal comma or a unit after the digits turns it into
    // 0, so "7 bar" does not become 7.
    QTest::newRow("automatic, not a number")
        << R"(AGC_PlasmaPreflow="0.8" AGC_ShieldPreflow="1,5" AGC_PlasmaCutflow="7 bar" )"
           R"(AGC_ShieldCutflow="x")"
        << automatic << "0.8|0.0|0.0|0.0";
    const QString material = "SELECT MaterialType, SpecificMaterial FROM TableCutProcess;";
    QTest::newRow("MS") << R"(Material="MS")" << material << "Mild Steel|None";
    // This material number is recognized as stainless steel, while a name such as "Copper" is
    // stored as it stands.
    QTest::newRow("number") << R"(Material="1.4301 CrNi")" << material << "Stainless Steel|None";
    QTest::newRow("other") << R"(Material="Copper")" << material << "Copper|None";
    const QString thickness = "SELECT MaterialThickness FROM TableCutProcess;";
    QTest::newRow("2.5") << R"(Thickness="2.5")" << thickness << "2.5";
    QTest::newRow("10.0") << R"(Thickness=" 10.0 ")" << thickness << "10.0";
    // With no process of 3.0 in the database the thickness is stored as given and not rounded to
    // 3.
    QTest::newRow("near 3") << R"(Thickness="2.9995")" << thickness << "2.9995";
    // Runs of blanks inside shrink to one, so differently spaced gauge texts lead to the same
    // process.
    QTest::newRow("gauge") << R"(Thickness="16   GA")" << thickness << "16 GA";
    const QString current = "SELECT ProcessCurrent, typeof(ProcessCurrent) FROM TableCutProcess;";
    QTest::newRow("current") << R"(Current=" 260 ")" << current << "260|integer";
}

void TstKCutchartsXml::recordValues()
{
    QFETCH(QString, attributes);
    QFETCH(QString, select);
    QFETCH(QString, stored);
    // The identity's other values, unless the row sets them itself.
    QByteArray record = "<Tabelle Vendor=\"V\" Technology=\"Plasma\" FileRev=\"3\"><Row ";
    // The part before "=" is the attribute name. A fixed value is left out when the row brings its
    // own, because XML does not allow the same attribute twice in one element.
    for (const char *fixed : {"Material=\"MS\"", "Current=\"130\"", "Thickness=\"6\""})
        if (!attributes.contains(QString(fixed).section('=', 0, 0) + "="))
            record += QByteArray(fixed) + " ";
    record += attributes.toUtf8() + "/></Tabelle>";
    // The queries of the data rows have no WHERE clause, so there must be exactly one process for
    // them to read.
    QCOMPARE(importText(record).size(), 1);
    QCOMPARE(rows(m_rig.file, select), QStringList{stored});
}

// A near match counts as the same thickness: 2.9995 and 3.0005 are 0.0005 away from 3.0 and find
// it, 2.998 is 0.002 away and does not.
void TstKCutchartsXml::thicknessFindsStoredProcess_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("thickness");
    QTest::addColumn<bool>("found");
    QTest::newRow("3.0 by 2.9995") << "3.0" << "2.9995" << true;
    QTest::newRow("3.0 by 3.0005") << "3.0" << "3.0005" << true;
    QTest::newRow("3.0 not by 2.998") << "3.0" << "2.998" << false;
    QTest::newRow("10.0 by 10") << "10.0" << "10" << true;
    // The near match needs the stored form "3.0"; a process stored as "3" is not found by 2.9995.
    QTest::newRow("3 not by 2.9995") << "3" << "2.9995" << false;
    QTest::newRow("2.5 by 2.5") << "2.5" << "2.5" << true;
    QTest::newRow("16 GA by 16 GA") << "16 GA" << "16 GA" << true;
}

// Puts process 7 in place and imports a record that differs from it at most in the thickness.
// Whether the import updates process 7 or adds another shows whether the thickness was matched.
void TstKCutchartsXml::thicknessFindsStoredProcess()
{
    QFETCH(QString, stored);
    QFETCH(QString, thickness);
    QFETCH(bool, found);
    // The values are those that the record below is turned into: "MS" becomes "Mild Steel",
    // "Straight" becomes "HPR", and O2 with Air becomes "O2/Air". Any other difference would
    // prevent a match whatever the thickness.
    QCOMPARE(runSql(m_rig.file, QString("INSERT INTO TableCutProcess(id, Technology, Process, "
                                    "Vendor, Revision, TorchType, MaterialType, "
                                    "SpecificMaterial, ProcessCurrent, MaterialThickness, "
                                    "PlasmaShieldGases) VALUES(7, 'Plasma', '', 'V', '3', "
                                    "'HPR', 'Mild Steel', 'None', 130, '%1', 'O2/Air');")
                                .arg(stored)),
             QString());
    const QStringList processes = importText(
        QString("<Tabelle Vendor=\"V\" Technology=\"Plasma\" FileRev=\"3\"><Row Material=\"MS\" "
                "Current=\"130\" Type=\"Straight\" Plasma_Gas=\"O2\" Shield_Gas=\"Air\" "
                "CNC_Speed=\"1000\" Thickness=\"%1\"/></Tabelle>")
            .arg(thickness)
            .toUtf8());
    QCOMPARE(processes.size(), found ? 1 : 2);
    // Process 7 starts without cut values, so the single row here names the process that the
    // import wrote to: 7 if it was found, otherwise the next id, 8.
    QCOMPARE(rows(m_rig.file, "SELECT id FROM CutCharts;"),
             QStringList{found ? "7" : "8"});
    // A thickness that found no process is stored as it was given.
    if (!found)
        QCOMPARE(rows(m_rig.file, "SELECT MaterialThickness FROM TableCutProcess WHERE id = 8;"),
                 QStringList{thickness});
}

// Importing the same identities again changes the speeds, 3000 to 3100 and 2800 to 2900, and adds
// no process. The thickness 2.9995 is close to 3 and still has to find its own stored text.
void TstKCutchartsXml::reimportAddsNoProcess()
{
    const QStringList first = importFile(xmlFixture("xml-reimport-1.xml"));
    QCOMPARE(first, (QStringList{"1|Plasma||V|3|HPR|Mild Steel|None|45|16 GA|Air|3000",
                                 "2|Plasma||V|3|HPR|Mild Steel|None|45|2.9995|Air|2800"}));
    QCOMPARE(importFile(xmlFixture("xml-reimport-2.xml")),
             (QStringList{"1|Plasma||V|3|HPR|Mild Steel|None|45|16 GA|Air|3100",
                          "2|Plasma||V|3|HPR|Mild Steel|None|45|2.9995|Air|2900"}));
    QCOMPARE(count("CutCharts"), 2);
    QCOMPARE(count("PlasmaGasesManual"), 2);
}

// A row gives either a fixture file or the XML itself. The expected lines show which elements are
// taken as records and which header values apply to them.
void TstKCutchartsXml::recordElements_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<QStringList>("processes");
    // Before the first "Tabelle" no vendor, technology or revision; "Rows" and "Row12" are
    // records, "row" is not; header and material blanks are simplified.
    QTest::newRow("structure") << xmlFixture("xml-structure.xml") << QByteArray()
                               << QStringList{"1||||||Mild Steel|None|45|1.0||",
                                              "2|Plasma||V|3||Mild Steel|None|45|2.0||",
                                              "3|Plasma||W X|4||Stainless Steel|None|65|4.0||"};
    // The document element is not taken as a record, even when it is called "Row".
    QTest::newRow("Row as document element")
        << QString() << QByteArray("<Row Material=\"MS\" Thickness=\"5\"/>") << QStringList();
    // The outer Row is the document element and is passed over; the inner one is imported. With no
    // current given, 0 is stored.
    QTest::newRow("Row inside a Row element")
        << QString()
        << QByteArray("<Row Material=\"MS\" Thickness=\"5\"><Row Material=\"SS\" Thickness=\"6\"/>"
                      "</Row>")
        << QStringList{"1||||||Stainless Steel|None|0|6.0||"};
    // An inner "Tabelle" replaces the header values and its end does not bring the outer ones
    // back, so the second Row belongs to vendor B. The two have the same thickness but differ in
    // vendor and therefore become two processes.
    QTest::newRow("Tabelle inside Tabelle")
        << QString()
        << QByteArray("<Tabelle Vendor=\"A\"><Row Thickness=\"1\"/><Tabelle Vendor=\"B\" "
                      "FileRev=\"9\"/><Row Thickness=\"1\"/></Tabelle>")
        << QStringList{"1|||A||||None|0|1.0||", "2|||B|9|||None|0|1.0||"};
}

void TstKCutchartsXml::recordElements()
{
    QFETCH(QString, fixture);
    QFETCH(QByteArray, xml);
    QFETCH(QStringList, processes);
    QCOMPARE(fixture.isEmpty() ? importText(xml) : importFile(fixture), processes);
}

void TstKCutchartsXml::consumablesOnlyWithAPart()
{
    // A part that holds just a blank counts as empty, so the record gets no row among the
    // consumables.
    QCOMPARE(importText("<Tabelle Vendor=\"V\"><Row Thickness=\"1\" ShieldRetainingCap=\" \"/>"
                        "</Tabelle>")
                 .size(),
             1);
    QCOMPARE(count("TableConsumables"), 0);
    QCOMPARE(importText("<Tabelle Vendor=\"V\"><Row Thickness=\"2\" ShieldRetainingCap=\"220637\" "
                        "Shield=\"220747\" NozzleRetainingCap=\"220756\" Nozzle=\"220354\" "
                        "SwirlRing=\"220353\" Electrode=\" 220352 \" WaterTube=\"220340\"/>"
                        "</Tabelle>")
                 .size(),
             2);
    // The id and the seven parts are followed by seven empty columns, which the import has no
    // attributes for. The electrode has lost its outer blanks.
    QCOMPARE(rows(m_rig.file, "SELECT * FROM TableConsumables;"),
             QStringList{"2|220637|220747|220756|220354|220353|220352|220340|||||||"});
    // An update writes the seven again, the others empty.
    QCOMPARE(runSql(m_rig.file, "UPDATE TableConsumables SET Tip = 'T1';"), QString());
    QCOMPARE(importText("<Tabelle Vendor=\"V\"><Row Thickness=\"2\" Nozzle=\"n2\"/></Tabelle>")
                 .size(),
             2);
    QCOMPARE(rows(m_rig.file, "SELECT * FROM TableConsumables;"), QStringList{"2||||n2||||||||||"});
}

// "fixture" is empty for a missing file, one of the words "folder" and "text" for a case the test
// sets up itself, and otherwise the path of a file to copy.
void TstKCutchartsXml::fileFailuresTouchNothing_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<bool>("box");
    QTest::addColumn<QString>("line");
    QTest::newRow("missing") << QString() << true << "Error: XML Import file: cc.xml";
    QTest::newRow("missing, no box") << QString() << false << "Error: XML Import file: cc.xml";
    QTest::newRow("a folder in its place") << "folder" << true << "Error opening file: cc.xml";
    QTest::newRow("empty") << xmlFixture("xml-empty.xml") << true << "xml Error=";
    // This file has an XML declaration but no element, so it opens and then fails in the parser.
    QTest::newRow("no element") << "text" << true << "xml Error=";
}

// Whatever the reason for the failure, the import must log it once, close the progress box if
// there is one, reset the flag, close the connection and leave the tables empty.
void TstKCutchartsXml::fileFailuresTouchNothing()
{
    QFETCH(QString, fixture);
    QFETCH(bool, box);
    QFETCH(QString, line);
    // A folder called "cc.xml" exists but cannot be opened for reading as a file, which separates
    // this case from the missing one.
    if (fixture == "folder")
        QVERIFY(QDir(m_rig.dir->path()).mkdir("cc.xml"));
    else if (fixture == "text")
        QVERIFY(writeTestFile(m_rig.dir->filePath("cc.xml"), "<?xml version=\"1.0\"?>\n"));
    else if (!fixture.isEmpty())
        QVERIFY(QFile::copy(fixture, m_rig.dir->filePath("cc.xml")));
    DebugCollector log;
    m_rig.store()->progressBox = box;
    m_rig.store()->importCutcharts();
    QCOMPARE(debugLinesStarting(line).size(), 1);
    if (fixture.isEmpty())
        QVERIFY(debugLinesStarting(line).first().endsWith("isn't found!"));
    // A single "close" without any "inc" before it: the box is closed without having taken a step.
    QCOMPARE(m_rig.dialogs.calls, box ? QStringList{"close"} : QStringList());
    QVERIFY(!m_rig.store()->progressBox);
    QVERIFY(!kdb.isOpen());
    // The tables themselves are there from init, so a count of 0 means empty; an absent table
    // would give -1.
    for (const char *table : XmlImportTables)
        QCOMPARE(count(table), 0);
}

// The file breaks off after two good records. These stay stored, so an import that ends with a
// parser error can still have changed the database.
void TstKCutchartsXml::brokenFileKeepsEarlierRecords()
{
    DebugCollector log;
    m_rig.store()->progressBox = true;
    QCOMPARE(importFile(xmlFixture("xml-broken.xml")),
             (QStringList{"1|Plasma||V|3||Mild Steel|None|45|1.0||100",
                          "2|Plasma||V|3||Mild Steel|None|45|2.0||200"}));
    const QStringList errors = debugLinesStarting("<1>XML Reader: error:");
    QCOMPARE(errors.size(), 1);
    QVERIFY2(errors.first().startsWith("<1>XML Reader: error: 3 Invalid false false"),
             qPrintable(errors.first()));
    // An error in the middle of the file must not skip the closing of the box or close it twice,
    // and no step may follow the close.
    QCOMPARE(m_rig.dialogs.calls.count("close"), 1);
    QCOMPARE(m_rig.dialogs.calls.last(), QString("close"));
}

void TstKCutchartsXml::boxStepsOncePerToken()
{
    // After the document element: the Row's start and end, the Tabelle's end and the end of
    // the document.
    const QByteArray xml = "<Tabelle Vendor=\"V\"><Row Thickness=\"1\"/></Tabelle>";
    // The import resets this flag when it ends, so it has to be set again before each import that
    // should show a box.
    m_rig.store()->progressBox = true;
    QCOMPARE(importText(xml).size(), 1);
    QCOMPARE(m_rig.dialogs.calls, (QStringList{"inc", "inc", "inc", "inc", "close"}));
    // A declaration, a comment and white space before the document element take no step; the
    // white space between the elements does: six tokens.
    m_rig.dialogs.calls.clear();
    m_rig.store()->progressBox = true;
    QCOMPARE(importText("<?xml version=\"1.0\"?>\n<!-- c -->\n<Tabelle Vendor=\"V\">\n"
                        "<Row Thickness=\"2\"/>\n</Tabelle>")
                 .size(),
             2);
    // The six are the white space before the Row, the Row's start and end, the white space after
    // it, the end of the Tabelle and the end of the document.
    QCOMPARE(m_rig.dialogs.calls,
             (QStringList{"inc", "inc", "inc", "inc", "inc", "inc", "close"}));
    // Without a box the import runs the same and steps nothing.
    m_rig.dialogs.calls.clear();
    QCOMPARE(importText("<Tabelle Vendor=\"V\"><Row Thickness=\"3\"/></Tabelle>").size(), 3);
    QCOMPARE(m_rig.dialogs.calls, QStringList());
}

// "condition" makes a trigger on "table" refuse a write, "refused" holds the attributes that meet
// the condition, and "failureLine" is how the logged line begins.
void TstKCutchartsXml::failedRecordIsUndoneAlone_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("condition");
    QTest::addColumn<QString>("refused");
    QTest::addColumn<QString>("failureLine");
    QTest::newRow("cut values") << "CutCharts" << "NEW.CutSpeed = '666'"
                                << "CNC_Speed=\"666\""
                                << "Error: Update/Insert to CutCharts:";
    // The last statement of a record: the process, its cut values, consumables and manual gases
    // are written by then.
    QTest::newRow("automatic gases") << "PlasmaGasesAuto" << "CAST(NEW.PreflowPlasma AS REAL) = 666"
                                     << "CNC_Speed=\"100\" AGC_PlasmaPreflow=\"666\""
                                     << "A:GASES-RESULT:";
}

// A record is stored completely or not at all, and a refused one does not stop those after it.
// Triggers cause the failure at a chosen statement, first for a new process and then for an
// existing one.
void TstKCutchartsXml::failedRecordIsUndoneAlone()
{
    QFETCH(QString, table);
    QFETCH(QString, condition);
    QFETCH(QString, refused);
    QFETCH(QString, failureLine);
    // The triggers' own ";" keeps them out of runSql, which splits statements there.
    QString error = "cannot open";
    // The callback clears the error text first. If the database does not open, "cannot open"
    // remains and the check below fails.
    withDatabase(m_rig.file, [&](QSqlDatabase &db) {
        error.clear();
        // Both kinds are needed, because a record may reach a table as an insert for a new process
        // or as an update for a known one.
        for (const char *when : {"INSERT", "UPDATE"}) {
            QSqlQuery query(db);
            if (!query.exec(QString("CREATE TRIGGER refuse_%1 BEFORE %1 ON %2 WHEN %3 BEGIN "
                                    "SELECT RAISE(ABORT, 'refused'); END;")
                                .arg(when, table, condition)))
                error += query.lastError().text();
        }
    });
    QCOMPARE(error, QString());
    DebugCollector log;
    // The manual gas flow and the nozzle would leave rows behind in two more tables if the record
    // were not undone as a whole.
    const QByteArray refusedRow = "<Row Thickness=\"1\" " + refused.toUtf8() +
                                  " MGC_PlasmaPreflow=\"2\" Nozzle=\"n1\"/>";
    // The accepted second record gets id 1, so the refused one before it has not used up an id.
    QCOMPARE(importText("<Tabelle Vendor=\"V\">" + refusedRow +
                        "<Row Thickness=\"2\" CNC_Speed=\"200\" Nozzle=\"n2\"/></Tabelle>"),
             QStringList{"1|||V||||None|0|2.0||200"});
    QCOMPARE(debugLinesStarting(failureLine).size(), 1);
    // Nothing of the refused record stays in any table.
    for (const char *name : XmlImportTables)
        QCOMPARE(rows(m_rig.file, QString("SELECT count(*) FROM %1 WHERE id NOT IN "
                                          "(SELECT id FROM TableCutProcess);")
                                      .arg(name)),
                 QStringList{"0"});
    // The one row belongs to the accepted record, which gives no flow. The 2 of the refused record
    // is gone.
    QCOMPARE(rows(m_rig.file, "SELECT id, PreflowPlasma FROM PlasmaGasesManual;"),
             QStringList{"1|0.0"});
    QCOMPARE(rows(m_rig.file, "SELECT Nozzle FROM TableConsumables;"), QStringList{"n2"});

    // A refused update of a process that is there keeps its values as they were.
    QCOMPARE(importText("<Tabelle Vendor=\"V\"><Row Thickness=\"1\" CNC_Speed=\"150\"/>"
                        "</Tabelle>"),
             (QStringList{"1|||V||||None|0|2.0||200", "2|||V||||None|0|1.0||150"}));
    // Thickness 1 now exists as process 2, so this time the refused record is an update.
    QCOMPARE(importText("<Tabelle Vendor=\"V\">" + refusedRow + "</Tabelle>").size(), 2);
    // In the row for the automatic gases, speed 100 was already written when the last statement
    // failed. Reading 150 shows that the earlier write was undone too.
    QCOMPARE(rows(m_rig.file, "SELECT CutSpeed FROM CutCharts WHERE id = 2;"),
             QStringList{"150"});
    QCOMPARE(rows(m_rig.file, "SELECT count(*) FROM PlasmaGasesManual WHERE id = 2 AND "
                              "PreflowPlasma = 2;"),
             QStringList{"0"});
}

// The expected names are taken from the program's tables by index instead of being typed out, so
// the import and the tables cannot drift apart in spelling unnoticed.
void TstKCutchartsXml::namesAreTheVocabulary_data()
{
    QTest::addColumn<QString>("attributes");
    QTest::addColumn<QString>("torch");
    QTest::addColumn<QString>("gases");
    // The names stand at the codes that the G59 process variables give.
    QTest::newRow("HPR, O2/Air") << R"(Type="Straight" Plasma_Gas="O2" Shield_Gas="Air")"
                                 << QString(TorchTypes[20]) << QString(PlasmaShieldGasesArray[1]);
    QTest::newRow("HPR Bevel, N2/Air") << R"(Type="Bevel" Plasma_Gas="N2" Shield_Gas="Air")"
                                       << QString(TorchTypes[30])
                                       << QString(PlasmaShieldGasesArray[3]);
    QTest::newRow("ArcWriter, Air/Air") << R"(Type="Marking" Plasma_Gas="Air" Shield_Gas="Air")"
                                        << QString(TorchTypes[13])
                                        << QString(PlasmaShieldGasesArray[0]);
}

void TstKCutchartsXml::namesAreTheVocabulary()
{
    QFETCH(QString, attributes);
    QFETCH(QString, torch);
    QFETCH(QString, gases);
    QCOMPARE(importText("<Tabelle><Row Thickness=\"1\" " + attributes.toUtf8() + "/></Tabelle>")
                 .size(),
             1);
    // Both names are compared in full, so a difference in case or blanks fails as well.
    QCOMPARE(rows(m_rig.file, "SELECT TorchType, PlasmaShieldGases FROM TableCutProcess;"),
             QStringList{torch + "|" + gases});
}

// An inch label "W-N/D in." as the number it reads; -1 when it is no such label.
static double inchLabelValue(const QString &label)
{
    if (!label.endsWith(QLatin1String(" in.")))
        return -1;
    // Removes the four characters of " in.", which leaves "5-1/8" of "5-1/8 in.".
    const QString number = label.chopped(4);
    const QString whole = number.section(QLatin1Char('-'), 0, 0);
    // What follows the first "-": "1/8" in the example, from which 1 and 8 are read. A label
    // without "-" leaves this empty; the conversions then fail and the result is -1.
    const QString fraction = number.section(QLatin1Char('-'), 1);
    bool wholeOk = false;
    bool numeratorOk = false;
    bool denominatorOk = false;
    const int w = whole.toInt(&wholeOk);
    const int n = fraction.section(QLatin1Char('/'), 0, 0).toInt(&numeratorOk);
    const int d = fraction.section(QLatin1Char('/'), 1).toInt(&denominatorOk);
    // The check of the denominator also keeps the division below from dividing by zero.
    if (!wholeOk || !numeratorOk || !denominatorOk || d <= 0)
        return -1;
    // The conversion to double keeps the fraction, since 1 / 8 in whole numbers would be 0. The
    // example gives 5 + 0.125 = 5.125.
    return w + double(n) / d;
}

void TstKCutchartsXml::inchLabelBetweenNeighbours()
{
    // Row 80 pairs 135.0 mm with 5-1/4 in.: between 5-1/8 in. (5.125) and 5-1/2 in. (5.5).
    QCOMPARE(QString(material_thickness_array[79].label), QString("5-1/8 in."));
    // The index counts from 0, and the row numbers in these comments are such indexes.
    QCOMPARE(QString(material_thickness_array[80].label), QString("5-1/4 in."));
    QCOMPARE(QString(material_thickness_array[81].label), QString("5-1/2 in."));
    QCOMPARE(inchLabelValue(material_thickness_array[79].label), 5.125);
    QCOMPARE(inchLabelValue(material_thickness_array[80].label), 5.25);
    QCOMPARE(inchLabelValue(material_thickness_array[81].label), 5.5);
    // The labels do not ascend throughout: rows 63 and 64 read 2-9/32 in. and 2-1/4 in.
    QVERIFY(inchLabelValue(material_thickness_array[64].label) <
            inchLabelValue(material_thickness_array[63].label));
}

// The same two records are given in several encodings, followed by files without any record.
// "message" is the expected start of what the user is told.
void TstKCutchartsXml::importSaysWhatItDid_data()
{
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<int>("processes");
    QTest::addColumn<QString>("message");
    const QString two = QStringLiteral(
        "<Tabelle Vendor=\"V\" Technology=\"Plasma\">\n"
        "<Row Material=\"MS\" Thickness=\"10\" Current=\"130\" Type=\"Straight\" "
        "CNC_Speed=\"1\"/>\n"
        "<Row Material=\"SS\" Thickness=\"6\" Current=\"80\" Type=\"Straight\" CNC_Speed=\"2\"/>\n"
        "</Tabelle>\n");
    const QString imported = QStringLiteral("2 processes imported from cc.xml.");
    QTest::newRow("UTF-8") << ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + two).toUtf8() << 2
                           << imported;
    // Little-endian UTF-16 with its mark and CR LF line ends.
    QByteArray utf16("\xFF\xFE");
    // The declaration names the encoding that the bytes below really have.
    const QString text =
        QString("<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n" + two).replace("\n", "\r\n");
    // Writes the low byte first: "<" is 0x3C and becomes 3C 00. Building the bytes by hand keeps
    // the order the same on every machine.
    for (const QChar c : text)
        utf16.append(char(c.unicode() & 0xFF)).append(char(c.unicode() >> 8));
    QTest::newRow("UTF-16 with its mark") << utf16 << 2 << imported;
    QTest::newRow("UTF-8 with its mark")
        << QByteArray("\xEF\xBB\xBF") + two.toUtf8() << 2 << imported;
    // This is well-formed XML, so the message gives the lack of records as the reason and not a
    // parser error.
    QTest::newRow("no record") << QByteArray("<Tabelle Vendor=\"V\"/>") << 0
                               << "No processes imported from cc.xml: the file holds no record.";
    // Stops at the colon because the reason that follows is not fixed by this test.
    QTest::newRow("no XML") << QByteArray("Vendor;Material\n") << 0
                            << "No processes imported from cc.xml: ";
}

// An import ends with exactly one message, whether it stored something or not.
void TstKCutchartsXml::importSaysWhatItDid()
{
    QFETCH(QByteArray, xml);
    QFETCH(int, processes);
    QFETCH(QString, message);
    // Created before the import, so that the message is collected when it is sent.
    MessageCollector messages;
    importText(xml);
    QCOMPARE(count("TableCutProcess"), processes);
    QCOMPARE(count("CutCharts"), processes);
    const QStringList texts = messages.texts();
    QCOMPARE(texts.size(), 1);
    QVERIFY2(texts.first().startsWith(message), qPrintable(texts.first()));
}

void TstKCutchartsXml::newDatabaseGetsItsTables()
{
    // An empty file and a folder that does not exist yet: both get their tables first.
    for (const char *name : {"empty.sqlite", "Cutcharts/new.sqlite"}) {
        const QString database = m_rig.dir->filePath(name);
        // For the other name nothing is prepared, neither the file nor its folder, so the import
        // has to create both.
        if (QByteArray(name) == "empty.sqlite")
            QVERIFY(writeTestFile(database, QByteArray()));
        // Leads the import away from the database that init prepared. For the same reason the test
        // does not use importText, which would read the rows from the rig's own file.
        m_rig.store()->setDatabasePath(database);
        QVERIFY(writeTestFile(m_rig.dir->filePath("cc.xml"),
                              "<Tabelle Vendor=\"V\"><Row Material=\"MS\" Thickness=\"10\" "
                              "Current=\"130\" CNC_Speed=\"2500\"/></Tabelle>"));
        MessageCollector messages;
        m_rig.store()->importCutcharts();
        QVERIFY(!kdb.isOpen());
        // The join returns a row only if both the process and its cut values were stored under the
        // same id.
        QCOMPARE(rows(database, "SELECT p.Vendor, p.ProcessCurrent, c.CutSpeed FROM "
                                "TableCutProcess p JOIN CutCharts c ON c.id = p.id;"),
                 QStringList{"V|130|2500"});
        // Other messages may come along here, so the test looks for this one among them. Its
        // wording stays "processes" even for a count of 1.
        QVERIFY2(messages.texts().contains("1 processes imported from cc.xml."),
                 qPrintable(messages.texts().join('\n')));
    }
}

ZEL_TEST(TstKCutchartsXml)
#include "tst_kcutcharts_xml.moc"
