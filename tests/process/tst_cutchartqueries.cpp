/*
 * Runs the cut chart queries against a real SQLite file: finding a process by its keys, adding
 * one, removing one, listing the distinct names and mapping material names to their aliases. One
 * core object with its store lives through the whole class, while each test gets a new folder and
 * a database filled from the same SQL script. The lookups and the add work on the shared
 * connection `kdb`, which the test opens and closes; the removal and the lists leave it closed.
 * Results are read back from the file itself, in most tests after `kdb` has been closed.
 */
#include "cutchartrig.h"

#include <support/debugcollector.h>
#include <support/testfiles.h>
#include <support/zeltestregistry.h>

#include <QTemporaryDir>
#include <QtTest>

using namespace CutchartFixture;

// The ten identity keys of a lookup, in argument order.
struct CutchartKeys {
    // All ten are strings, so the compiler cannot notice two that are swapped. A brace list has to
    // follow this order exactly.
    QString technology, process, vendor, revision, torchType, materialType, specificMaterial,
        processCurrent, materialThickness, plasmaShieldGases;
};
// QtTest keeps the cells of a data table as meta types, so addColumn and QFETCH need this
// declaration for a type of our own.
Q_DECLARE_METATYPE(CutchartKeys)

static int lookupCutchartKeys(const CutchartKeys &k)
{
    // The lookup uses `kdb` as it is, so a test must open it before calling this helper.
    return getCutchartProcessId(k.technology, k.process, k.vendor, k.revision, k.torchType,
                                k.materialType, k.specificMaterial, k.processCurrent,
                                k.materialThickness, k.plasmaShieldGases, &kdb);
}

// The rows of process 7 in the seven tables, each "table count".
static QStringList cutchartRowsOfSeven(const QString &file)
{
    // A list of texts instead of seven numbers lets a failed comparison name the table that
    // differs.
    QStringList out;
    for (const char *table : {"CutCharts", "TableCutProcess", "TableConsumables",
                              "PlasmaGasesAuto", "PlasmaGasesManual", "OxyfuelGasesAuto",
                              "OxyfuelGasesManual"})
        out << QString("%1 %2").arg(table).arg(
                   rows(file, QString("SELECT count(*) FROM %1 WHERE id=7;").arg(table)).join(""));
    return out;
}

class TstCutchartQueries : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void tenKeyLookup_data();
    void tenKeyLookup();
    void lookupConditionOrder();
    void shortLookupsTakeTheSettings();
    void addedProcessIsFoundAgain();
    void quotedKeysAreValues();
    void removeLeavesConsumablesAndOxyfuel();
    void removeIsAllOrNothing();
    void listsInFirstAppearanceOrder();
    void aliases_data();
    void aliases();

private:
    // Made once for the class; the folder and the file below are replaced for each test.
    std::unique_ptr<CutchartsStoreCore> m_core;
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_file;
};

void TstCutchartQueries::initTestCase()
{
    m_core = CutchartsStoreCore::make();
    QVERIFY(m_core->store());
}

void TstCutchartQueries::cleanupTestCase()
{
    // Destroying the core object must also remove the named connection from Qt's list, otherwise a
    // later core in the same program would meet the old one.
    m_core.reset();
    QVERIFY(!QSqlDatabase::contains("db_cutcharts"));
}

void TstCutchartQueries::init()
{
    // Assigning the new folder deletes a previous one with its files. The database is filled from
    // the script anew, so the ids and row counts the tests expect hold in whatever order they run.
    m_dir = std::make_unique<QTemporaryDir>();
    m_file = m_dir->filePath("cc.sqlite");
    QFile fixture(ZEL_TEST_DATA "/processes.sql");
    QVERIFY(fixture.open(QIODevice::ReadOnly));
    QCOMPARE(m_core->useNewDatabase(m_file, QString::fromUtf8(fixture.readAll())), QString());
    // The store outlives the test, so the vendor, process and technology set by one test would
    // otherwise narrow the short lookups of the next.
    m_core->store()->config() = cutcharts_cfg_t();
}

void TstCutchartQueries::cleanup()
{
    // The connection is closed before its folder goes, as an open database file cannot be deleted
    // on every platform.
    kdb.close();
    m_dir.reset();
}

// Most rows change one key of a set that finds process 1, so a different result can be put down to
// that key. An id of -1 means that nothing was found.
void TstCutchartQueries::tenKeyLookup_data()
{
    QTest::addColumn<CutchartKeys>("keys");
    QTest::addColumn<int>("id");
    const CutchartKeys mild{"Plasma", "Standard", "Hyp", "R1", "HPR", "Mild Steel",
                            "None", "130", "10", "O2/Air"};
    QTest::newRow("whole thickness as .0") << mild << 1;
    CutchartKeys k = mild;
    // Blanks are trimmed before the ".0" is added, so " 10 " and "10" both search for "10.0",
    // while "10.5" below is searched as it stands.
    k.materialThickness = " 10 ";
    QTest::newRow("thickness with blanks") << k << 1;
    k.materialThickness = "10.5";
    QTest::newRow("decimal thickness as given") << k << 2;
    // Starts again from the full set; without this the thickness "10.5" would stay in the rows
    // below and they would find process 2 or nothing.
    k = mild;
    k.specificMaterial = "S235";
    QTest::newRow("specific material") << k << 1;
    k.specificMaterial = "S355";
    QTest::newRow("other specific material") << k << -1;
    k.specificMaterial = "*";
    QTest::newRow("any specific material") << k << 1;
    k = mild;
    k.revision = "R9";
    QTest::newRow("revision takes no part") << k << 1;
    k = mild;
    k.vendor = "hyp";
    QTest::newRow("vendor compared in its case") << k << -1;
    k = mild;
    k.technology = "  Plasma ";
    k.torchType = "*";
    QTest::newRow("simplified key, wildcard torch") << k << 1;
    // Processes 3 and 4 both fit these keys, and the later row is the one returned. The short
    // lookups below tell the two apart by the specific material.
    QTest::newRow("equal keys: the last row")
        << CutchartKeys{"Plasma", "Fine", "hyp", "", "HPR", "Stainless Steel",
                        "None", "45", "6", "Air/Air"}
        << 4;
    // Empty keys and wildcards add no condition. With no condition left the answer is -1, not the
    // last row of the table.
    QTest::newRow("all keys empty") << CutchartKeys{} << -1;
    QTest::newRow("all keys wildcards")
        << CutchartKeys{"*", "*", "*", "*", "*", "*", "*", "*", "*", "*"} << -1;
}

void TstCutchartQueries::tenKeyLookup()
{
    QFETCH(CutchartKeys, keys);
    QFETCH(int, id);
    QVERIFY(kdb.open());
    QCOMPARE(lookupCutchartKeys(keys), id);
    // The lookup neither opens nor closes the connection.
    QVERIFY(kdb.isOpen());
}

void TstCutchartQueries::lookupConditionOrder()
{
    // A file whose TableCutProcess lacks Process: the statement fails and is logged whole.
    const QString file = m_dir->filePath("old.sqlite");
    // This table has no Process column, so preparing the statement fails. The failure is what
    // brings the statement's text into the log, where its order of conditions can be read.
    QCOMPARE(runSqlFile(file, ZEL_TEST_DATA "/no-process-column.sql"), QString());
    m_core->store()->setDatabasePath(file);
    QVERIFY(kdb.open());
    DebugCollector log;
    QCOMPARE(lookupCutchartKeys({"T", "P", "V", "R", "Torch", "M", "S", "130", "2", "G"}), -1);
    // Ten keys go in but nine conditions come out, as the revision is left out. The order is not
    // that of the arguments, so the values must be bound in the order shown here.
    const QString statement =
        "SELECT id FROM TableCutProcess WHERE (  TorchType=? AND MaterialType=? AND "
        "ProcessCurrent=? AND MaterialThickness=? AND Vendor=? AND SpecificMaterial=? AND "
        "PlasmaShieldGases=? AND Technology=? AND Process=? );";
    QVERIFY2(log.lines().join("\n").contains(statement), qPrintable(log.lines().join("\n")));
}

// The shorter forms take technology, process and vendor from the store's settings. The revision is
// set to a value no process needs to have, and the processes are still found. The last call passes
// its own process, "Standard", although the settings say "Fine".
void TstCutchartQueries::shortLookupsTakeTheSettings()
{
    cutcharts_cfg_t &cfg = m_core->store()->config();
    cfg.technology = "Plasma";
    cfg.process = "Fine";
    cfg.vendor = "hyp";
    cfg.revision = "ignored";
    QVERIFY(kdb.open());
    // Given "None", the lookup does not compare the specific material and ends at the last fitting
    // row, 4. With "1.4301" in the next call it is compared and picks 3.
    QCOMPARE(getCutchartProcessId("HPR", "Stainless Steel", "None", "45", "6", "Air/Air", &kdb), 4);
    QCOMPARE(getCutchartProcessId("HPR", "Stainless Steel", "1.4301", "45", "6", "Air/Air", &kdb),
             3);
    QCOMPARE(getCutchartProcessId("HPR", "Stainless Steel", "45", "6.0", "Air/Air", &kdb), 4);
    cfg.vendor = "Hyp";
    QCOMPARE(getCutchartProcessId("HPR", "Stainless Steel", "45", "6.0", "Air/Air", &kdb), -1);
    // The process given, the settings' process not used.
    QCOMPARE(getCutchartProcessId_wproc("Standard", "HPR", "Mild Steel", "unused", "130", "10",
                                        "O2/Air", &kdb),
             1);
}

void TstCutchartQueries::addedProcessIsFoundAgain()
{
    QVERIFY(kdb.open());
    // The current is deliberately no number, to show what the column makes of it: the integer 0.
    // That is why the second lookup has to ask for "0".
    const CutchartKeys added{"Plasma", "New", "Hyp", "R1", "HPR", "Mild Steel",
                             "None", "abc", "12", "O2/Air"};
    const int id = addCutchartProcessId(added.technology, added.process, added.vendor,
                                        added.revision, added.torchType, added.materialType,
                                        added.specificMaterial, added.processCurrent,
                                        added.materialThickness, added.plasmaShieldGases, &kdb);
    // The highest id of the script's processes is 7, so the new one gets 8.
    QCOMPARE(id, 8);
    kdb.close();
    QCOMPARE(rows(m_file, "SELECT typeof(ProcessCurrent), ProcessCurrent, MaterialThickness, "
                          "SpecificMaterial FROM TableCutProcess WHERE id=8;"),
             QStringList{"integer|0|12.0|None"});
    // The whole thickness as the lookups search it: the new process is found by "12".
    QVERIFY(kdb.open());
    CutchartKeys again = added;
    again.processCurrent = "0";
    QCOMPARE(lookupCutchartKeys(again), 8);
}

void TstCutchartQueries::quotedKeysAreValues()
{
    // The quote and the bracket would end the string and the statement if the name were pasted
    // into the SQL text. Bound as a value, it is stored and found again letter for letter.
    const QString hostile = "x'); DROP TABLE CutCharts;--";
    QVERIFY(kdb.open());
    const int id = addCutchartProcessId("Plasma", hostile, "Hyp\"; DELETE FROM TableCutProcess;",
                                        "", "HPR", "Mild Steel", "None", "130", "1.5", "O2/Air",
                                        &kdb);
    QCOMPARE(id, 8);
    QCOMPARE(getCutchartProcessId("Plasma", hostile, "Hyp\"; DELETE FROM TableCutProcess;", "",
                                  "HPR", "", "", "", "", "", &kdb),
             8);
    kdb.close();
    QCOMPARE(rows(m_file, "SELECT Process FROM TableCutProcess WHERE id=8;"), QStringList{hostile});
    // The script's six processes plus the new one: neither of the statements inside the names has
    // run.
    QCOMPARE(rows(m_file, "SELECT count(*) FROM TableCutProcess;"), QStringList{"7"});
    QCOMPARE(rows(m_file, "SELECT count(*) FROM CutCharts;"), QStringList{"1"});
}

void TstCutchartQueries::removeLeavesConsumablesAndOxyfuel()
{
    // Starts with `kdb` closed: the removal opens the connection itself, returns 0 on success and
    // closes it again.
    QCOMPARE(removeCutchartById(7), 0);
    QVERIFY(!kdb.isOpen());
    QCOMPARE(cutchartRowsOfSeven(m_file),
             QStringList({"CutCharts 0", "TableCutProcess 0", "TableConsumables 1",
                          "PlasmaGasesAuto 0", "PlasmaGasesManual 0", "OxyfuelGasesAuto 1",
                          "OxyfuelGasesManual 1"}));
    // One of the six processes is gone, so the deletion was limited to the given id.
    QCOMPARE(rows(m_file, "SELECT count(*) FROM TableCutProcess;"), QStringList{"5"});
}

void TstCutchartQueries::removeIsAllOrNothing()
{
    const QStringList whole{"CutCharts 1",         "TableCutProcess 1",  "TableConsumables 1",
                            "PlasmaGasesAuto 1",   "PlasmaGasesManual 1", "OxyfuelGasesAuto 1",
                            "OxyfuelGasesManual 1"};
    // No database configured.
    m_core->store()->uiConfig().db_filename.clear();
    QCOMPARE(removeCutchartById(7), -1);
    QCOMPARE(cutchartRowsOfSeven(m_file), whole);

    // The last delete refused: the first three are undone.
    m_core->store()->uiConfig().db_filename = m_file;
    // The trigger lets the deletes in the other tables pass and refuses the one in
    // TableCutProcess. ABORT undoes just the failing statement, so the earlier deletes come back
    // only if the removal rolls back its transaction. The trigger is made on a connection of its
    // own.
    QVERIFY(withDatabase(m_file, [](QSqlDatabase &db) {
        QSqlQuery(db).exec("CREATE TRIGGER keep BEFORE DELETE ON TableCutProcess "
                           "BEGIN SELECT RAISE(ABORT, 'kept'); END;");
    }));
    QCOMPARE(removeCutchartById(7), -1);
    QVERIFY(!kdb.isOpen());
    QCOMPARE(cutchartRowsOfSeven(m_file), whole);

    // A database that cannot be opened.
    QVERIFY(writeTestFile(m_dir->filePath("plain"), "x"));
    // "plain" is a regular file and cannot serve as a folder. A merely missing file would not do,
    // since SQLite creates it on opening.
    m_core->store()->setDatabasePath(m_dir->filePath("plain/cc.sqlite"));
    QCOMPARE(removeCutchartById(7), -1);
}

void TstCutchartQueries::listsInFirstAppearanceOrder()
{
    KCutcharts *store = m_core->store();
    // "Hyp" and "hyp" stay two entries, in keeping with the lookup, which compares the vendor in
    // its case.
    QCOMPARE(store->getVendorList(), QStringList({"Hyp", "hyp"}));
    QVERIFY(!kdb.isOpen());
    QCOMPARE(store->getProcessList(), QStringList({"Standard", "Fine", "Bevel"}));
    QCOMPARE(store->getTorchList(), QStringList({"HPR", "MAX200"}));
    QCOMPARE(store->getTechnologyList(), QStringList({"Plasma", "Laser"}));
    QCOMPARE(store->getNozzleList(), QStringList({"220646", "220990"}));
    // An open connection is closed after too.
    QVERIFY(kdb.open());
    QCOMPARE(store->getVendorList().size(), 2);
    QVERIFY(!kdb.isOpen());

    QVERIFY(writeTestFile(m_dir->filePath("plain"), "x"));
    store->setDatabasePath(m_dir->filePath("plain/cc.sqlite"));
    QVERIFY(store->getVendorList().isEmpty());
    QVERIFY(store->getProcessList().isEmpty());
    QVERIFY(store->getNozzleList().isEmpty());
    QVERIFY(store->getTorchList().isEmpty());
    QVERIFY(store->getTechnologyList().isEmpty());
}

// The class is 1 for mild steel, 2 for stainless steel, 3 for aluminum and 0 for a name that is
// not known. An unknown name, like "Copper", is its own alias.
void TstCutchartQueries::aliases_data()
{
    QTest::addColumn<QString>("material");
    QTest::addColumn<QString>("alias");
    QTest::addColumn<int>("materialClass");
    QTest::newRow("SS") << "SS" << "Stainless Steel" << 2;
    QTest::newRow("ss in small letters") << "ss" << "ss" << 0;
    QTest::newRow("SSteel") << "SSteel" << "Stainless Steel" << 2;
    QTest::newRow("Aluminium") << "Aluminium" << "Aluminum" << 3;
    QTest::newRow("Aluminum") << "Aluminum" << "Aluminum" << 3;
    QTest::newRow("Al") << "Al" << "Aluminum" << 3;
    QTest::newRow("CrNiTi with more text") << "1.4571 CrNiTi x" << "Stainless Steel" << 2;
    QTest::newRow("CrNi") << "1.4301 CrNi" << "Stainless Steel" << 2;
    QTest::newRow("S235 sheet") << "1.0037 S235 sheet" << "Mild Steel" << 1;
    QTest::newRow("MS") << "MS" << "Mild Steel" << 1;
    QTest::newRow("AlMg3") << "3.3535 AlMg3" << "Aluminum" << 3;
    QTest::newRow("empty") << "" << "" << 0;
    QTest::newRow("Copper") << "Copper" << "Copper" << 0;
    QTest::newRow("Brass") << "Brass" << "Brass" << 0;
}

void TstCutchartQueries::aliases()
{
    QFETCH(QString, material);
    QFETCH(QString, alias);
    QFETCH(int, materialClass);
    QCOMPARE(getMaterialAlias(material), materialClass);
    // aliasMaterial() changes its argument in place, so the class of the original name has to be
    // asked for before this line. The last check makes sure the alias falls into the same class as
    // the name it replaces.
    KCutcharts::aliasMaterial(material);
    QCOMPARE(material, alias);
    QCOMPARE(getMaterialAlias(alias), materialClass);
}

ZEL_TEST(TstCutchartQueries)
#include "tst_cutchartqueries.moc"
