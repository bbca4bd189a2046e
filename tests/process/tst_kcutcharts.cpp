/*
 * Runs the cut chart store on SQLite files in a temporary folder and checks what it leaves there,
 * what it reports and what settings it keeps. Most cases prepare a file, point the store at it
 * with useDatabase(), call initDB(), then read the file back and compare it with the column lists
 * below. The store and the tests share one global connection, kdb, registered as "db_cutcharts",
 * so a case has to leave it closed and the store has to be destroyed before the next case begins.
 * The record cases need no database: they walk one list of member pointers to check defaults,
 * copying and clearing.
 */
#include "cutchartrig.h"

#include <core/kglobal.h>
#include <machine/cutchartqueries.h>
#include <process/kcutcharts.h>
#include <support/debugcollector.h>
#include <support/messagecollector.h>
#include <support/testfiles.h>
#include <support/zeltestregistry.h>

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

using namespace CutchartFixture;

// The columns of the eight tables as the store makes them, "name type" in file order (SQLite
// reports the type integer as INTEGER).
static const QStringList CutChartsSchema{
    "id INTEGER",           "CutSpeed nchar",       "CutSpeed_mid nchar",   "CutSpeed_low nchar",
    "Kerf nchar",           "PierceTime nchar",     "CutHeightDelay nchar", "CreepTime nchar",
    "CreepSpeed nchar",     "CutHeight nchar",      "TransferHeight nchar", "PierceHeight nchar",
    "SetArcVoltage nchar",  "SetArcCurrent INTEGER", "MixGas1 nchar",       "MixGas2 nchar",
    "CornerReduction nchar"};
// The lists are compared whole and by position, so a column added to the store has to be added
// here at the same place. SQLite's ADD COLUMN appends, which means an upgraded file matches a new
// one only if its missing columns come last.
static const QStringList TableCutProcessSchema{
    "id INTEGER",           "Technology nchar",     "Process nchar",          "Vendor nchar",
    "Revision nchar",       "TorchType nchar",      "MaterialType nchar",     "SpecificMaterial nchar",
    "ProcessCurrent INTEGER", "MaterialThickness nchar", "PlasmaShieldGases nchar"};
static const QStringList TableConsumablesSchema{
    "id INTEGER",          "ShieldRetainingCap nchar", "Shield nchar",
    "NozzleRetainingCap nchar", "Nozzle nchar",        "SwirlRing nchar",
    "Electrode nchar",     "WaterTube nchar",          "ShieldRetainer nchar",
    "ShieldCup nchar",     "ShieldCap nchar",          "ShieldGasDistributor nchar",
    "Tip nchar",           "PlasmaGasDistributor nchar", "Cartridge nchar"};
// Serves both PlasmaGasesAuto and PlasmaGasesManual, which is why seven lists cover eight tables.
static const QStringList PlasmaGasesSchema{"id INTEGER", "PreflowPlasma nchar",
                                           "PreflowShield nchar", "CutflowPlasma nchar",
                                           "CutflowShield nchar"};
static const QStringList OxyfuelGasesAutoSchema{
    "id INTEGER",                "TimePreheat nchar",         "TimeSoftOxyStart nchar",
    "AGC_Ignition_Fuel nchar",   "AGC_Ignition_OxyHeat nchar", "AGC_Preheat_Fuel nchar",
    "AGC_Preheat_OxyHeat nchar", "AGC_Pierce_Fuel nchar",     "AGC_Pierce_OxyHeat nchar",
    "AGC_Pierce_OxyCut nchar",   "AGC_Cutting_Fuel nchar",    "AGC_Cutting_OxyHeat nchar",
    "AGC_Cutting_OxyCut nchar",  "AGC_Pilot_Fuel nchar",      "AGC_Pilot_OxyHeat nchar"};
static const QStringList OxyfuelGasesManualSchema{
    "id INTEGER",           "TimePreheat nchar",          "TimeSoftOxyStart nchar",
    "MGC_Fuel_Pressure nchar", "MGC_Fuel_Flowrate nchar", "MGC_OxyHeat_Pressure nchar",
    "MGC_OxyHeat_Flowrate nchar", "MGC_OxyCut_Pressure nchar"};
static const QStringList TorchImagesSchema{
    "id INTEGER",                "TorchType INTEGER",         "MaterialType INTEGER",
    "SpecificMaterial INTEGER",  "ProcessCurrentMin INTEGER", "ProcessCurrentMax INTEGER",
    "PlasmaShieldGases INTEGER", "Image BLOB"};

// The schema statements the store ran while `log` collected.
static QStringList cutchartSchemaWrites(const QStringList &log)
{
    // Matches the words anywhere in a line, so a logged failure such as "ALTER TABLE ERROR: ALTER
    // TABLE ..." counts as well. An empty result therefore means that no such statement was
    // logged, not even one that failed.
    QStringList out;
    for (const QString &line : log)
        if (line.contains("CREATE TABLE") || line.contains("ALTER TABLE"))
            out << line;
    return out;
}

// Qt Test runs init() and cleanup() around each test function, and around each data row of
// refusedFileStaysAsItWas(). Because Q_OBJECT stands in a .cpp file, the .moc include at the end
// is needed for the class to link.
class TstKCutcharts : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void emptyFileGetsEveryTable();
    void oldFileGainsItsMissingColumns();
    void failedProcessColumnStopsTheSteps();
    void refusedFileStaysAsItWas_data();
    void refusedFileStaysAsItWas();
    void newRecord();
    void clearAndLoadRecord();
    void databasePathFollowsTheProfile();

private:
    QString path(const QString &name) const { return m_dir->filePath(name); }
    QString data(const QString &name) const { return QStringLiteral(ZEL_TEST_DATA "/") + name; }
    // The store on the database file `file`, named `configured` in its settings.
    void useDatabase(const QString &file, const QString &configured = "Cutcharts/test.sqlite");

    // Declared before m_store so that it is destroyed after it: members go in reverse order, and
    // the store should let go of its database file before the folder is deleted.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<KCutcharts> m_store;
};

void TstKCutcharts::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_store = std::make_unique<KCutcharts>();
}

void TstKCutcharts::cleanup()
{
    // The destructor resets kdb and removes the connection: the next case starts afresh.
    m_store.reset();
    // Checked here because a connection left registered would carry its file name and connect
    // options into the next case.
    QVERIFY(!QSqlDatabase::contains("db_cutcharts"));
    m_dir.reset();
}

void TstKCutcharts::useDatabase(const QString &file, const QString &configured)
{
    // The two names are kept apart on purpose: the configured one turns up in the "Init cutcharts
    // database:" message, while `file` is what gets opened and what the error message names.
    m_store->uiConfig().db_filename = configured;
    m_store->setDatabasePath(file);
}

void TstKCutcharts::emptyFileGetsEveryTable()
{
    const QString file = path("empty.sqlite");
    // A file of zero bytes is a valid empty database to SQLite, so the store has to fill it
    // instead of refusing it.
    QVERIFY(writeTestFile(file, QByteArray()));
    useDatabase(file);
    MessageCollector messages;
    m_store->initDB();
    // Comparing the whole list also proves that no error message followed the first one.
    QCOMPARE(messages.texts(), QStringList{"Init cutcharts database:Cutcharts/test.sqlite"});
    QVERIFY(!kdb.isOpen());

    QCOMPARE(columns(file, "CutCharts"), CutChartsSchema);
    QCOMPARE(columns(file, "TableCutProcess"), TableCutProcessSchema);
    QCOMPARE(columns(file, "TableConsumables"), TableConsumablesSchema);
    QCOMPARE(columns(file, "PlasmaGasesAuto"), PlasmaGasesSchema);
    QCOMPARE(columns(file, "PlasmaGasesManual"), PlasmaGasesSchema);
    QCOMPARE(columns(file, "OxyfuelGasesAuto"), OxyfuelGasesAutoSchema);
    QCOMPARE(columns(file, "OxyfuelGasesManual"), OxyfuelGasesManualSchema);
    QCOMPARE(columns(file, "TorchImages"), TorchImagesSchema);
    // Counts every table in the file, including any that SQLite adds for itself, such as
    // sqlite_sequence for AUTOINCREMENT. Eight means the tables checked above and nothing else.
    QCOMPARE(rows(file, "SELECT count(*) FROM sqlite_master WHERE type='table';"),
             QStringList{"8"});

    // An up-to-date file: no statement that changes the schema.
    DebugCollector log;
    // The collector is created after the first initDB(), so the CREATE TABLE lines of that run are
    // not in it and only the second run is judged.
    m_store->initDB();
    QCOMPARE(cutchartSchemaWrites(log.lines()), QStringList());
    QVERIFY(!kdb.isOpen());

    // A missing file is made by the open.
    const QString missing = path("missing.sqlite");
    useDatabase(missing);
    m_store->initDB();
    QCOMPARE(columns(missing, "TorchImages"), TorchImagesSchema);
}

void TstKCutcharts::oldFileGainsItsMissingColumns()
{
    const QString file = path("old.sqlite");
    // runSqlFile() hands back its error text, so an empty string means the script ran through. A
    // null and an empty QString compare equal here.
    QCOMPARE(runSqlFile(file, data("old-schema.sql")), QString());
    useDatabase(file);
    m_store->initDB();
    QVERIFY(!kdb.isOpen());

    QCOMPARE(columns(file, "CutCharts"), CutChartsSchema);
    QCOMPARE(columns(file, "TableConsumables"), TableConsumablesSchema);
    QCOMPARE(columns(file, "TableCutProcess"), TableCutProcessSchema);
    QCOMPARE(columns(file, "TorchImages"), TorchImagesSchema);
    // The old name stays the one table of that name.
    QCOMPARE(rows(file, "SELECT name FROM sqlite_master WHERE lower(name)='cutcharts';"),
             QStringList{"cutcharts"});
    // SQLite ignores case in table names, so CutCharts reaches the table stored as cutcharts. The
    // row must come through the upgrade with its values intact, and a column added without a
    // default reads as NULL in rows that were already there.
    QCOMPARE(rows(file, "SELECT id, CutSpeed, CutSpeed_mid, Kerf, SetArcCurrent, "
                        "CornerReduction FROM CutCharts;"),
             QStringList{"3|2540|2000|1.7|130|NULL"});
    QCOMPARE(rows(file, "SELECT id, Shield, Nozzle, Electrode, ShieldRetainer, Cartridge "
                        "FROM TableConsumables;"),
             QStringList{"3|220747|220646|220669|NULL|NULL"});
    QCOMPARE(rows(file, "SELECT id, Process, MaterialThickness FROM TableCutProcess;"),
             QStringList{"3|Standard|10.0"});
}

void TstKCutcharts::failedProcessColumnStopsTheSteps()
{
    const QString file = path("readonly.sqlite");
    QCOMPARE(runSqlFile(file, data("no-process-column.sql")), QString());
    // Taken before the store touches the file, so that the comparison at the end covers every
    // byte, not just the schema.
    const QByteArray before = readTestFile(file);
    useDatabase(file);
    // A read-only connection, opened here: the store takes it as it is.
    kdb.setConnectOptions("QSQLITE_OPEN_READONLY");
    QVERIFY(kdb.open());

    DebugCollector log;
    m_store->initDB();
    QVERIFY(log.lines().contains(
        "ALTER TABLE ERROR: ALTER TABLE TableCutProcess ADD COLUMN Process nchar;"));
    // Nothing after: TableConsumables keeps its seven part columns untried.
    for (const QString &line : cutchartSchemaWrites(log.lines()))
        QVERIFY2(!line.contains("TableConsumables"), qPrintable(line));
    // initDB() leaves open a connection that it did not open itself, whereas in the other cases it
    // closes its own. The test must therefore close this one.
    QVERIFY(kdb.isOpen());
    kdb.close();
    QCOMPARE(readTestFile(file), before);
}

void TstKCutcharts::refusedFileStaysAsItWas_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    QTest::newRow("text file") << "text" << "not a cut chart database";
    QTest::newRow("another program's database") << "foreign" << "not a cut chart database";
    QTest::newRow("truncated database") << "truncated" << "the file is truncated";
    QTest::newRow("folder in place of the file") << "folder" << "a folder, not a file";
    QTest::newRow("path under a regular file") << "under file" << "";
}

void TstKCutcharts::refusedFileStaysAsItWas()
{
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    QString file = path("db.sqlite");
    if (kind == "text") {
        QVERIFY(writeTestFile(file, "Vendor;Process\nHyp;Standard\n"));
    } else if (kind == "foreign") {
        QCOMPARE(runSqlFile(file, data("foreign.sql")), QString());
    } else if (kind == "truncated") {
        const QString whole = path("whole.sqlite");
        QCOMPARE(runSqlFile(whole, data("old-schema.sql")), QString());
        QByteArray bytes = readTestFile(whole);
        // Makes sure there is enough to cut. SQLite's header sits in the first 100 bytes, so the
        // half that is kept still looks like a database: 8192 bytes would become 4096, with the
        // header still counting the pages that are gone.
        QVERIFY(bytes.size() > 4096);
        QVERIFY(writeTestFile(file, bytes.left(bytes.size() / 2)));
    } else if (kind == "folder") {
        QVERIFY(QDir().mkpath(file));
    } else {
        QVERIFY(writeTestFile(path("plain"), "x"));
        // A regular file stands where a folder is needed, so SQLite can neither open nor create
        // this path.
        file = path("plain/db.sqlite");
    }
    // The folder and the path under a file have no bytes to read. They leave this empty and get
    // checks of their own below.
    const QByteArray before = QFileInfo(file).isFile() ? readTestFile(file) : QByteArray();
    useDatabase(file);
    // Values set by hand, so that a refusal which reset or reloaded the settings would show at the
    // end.
    m_store->uiConfig().image_height = 77;
    m_store->config().vendor = "kept";

    MessageCollector messages;
    DebugCollector log;
    m_store->initDB();
    // The first message is the usual "Init" line and the second is the refusal. The size is
    // checked first because at(1) needs two entries.
    QCOMPARE(messages.texts().size(), 2);
    const QString error = messages.texts().at(1);
    QVERIFY2(error.startsWith("Error Open Cutcharts database:" + file), qPrintable(error));
    QVERIFY2(error.contains(reason), qPrintable(error));
    QCOMPARE(cutchartSchemaWrites(log.lines()), QStringList());
    QVERIFY(!kdb.isOpen());
    if (kind == "folder")
        QVERIFY(QDir(file).isEmpty());
    else if (kind == "under file")
        QCOMPARE(readTestFile(path("plain")), QByteArray("x"));
    else
        QCOMPARE(readTestFile(file), before);
    QCOMPARE(m_store->uiConfig().image_height, 77);
    QCOMPARE(m_store->config().vendor, QString("kept"));
}

// Every text field of the record, in its order.
static QList<QString CCutprocessData::*> cutchartRecordTexts()
{
    using R = CCutprocessData;
    // Pointers to members let one loop reach the fields by position. The list is kept by hand: a
    // text field that is not in it goes unchecked in both record cases.
    return {&R::materialThickness, &R::origin, &R::reserved1, &R::reserved2, &R::reserved3,
            &R::extraValue1, &R::extraValue2, &R::shieldRetainingCap, &R::shield,
            &R::nozzleRetainingCap, &R::nozzle, &R::swirlRing, &R::electrode, &R::waterTube,
            &R::shieldRetainer, &R::shieldCup, &R::shieldCap, &R::shieldGasDistributor, &R::tip,
            &R::plasmaGasDistributor, &R::cartridge, &R::reserved4, &R::timePreheat,
            &R::timeSoftOxyStart, &R::agcIgnitionFuel, &R::agcIgnitionOxyHeat,
            &R::agcPreheatFuel, &R::agcPreheatOxyHeat, &R::agcPierceFuel, &R::agcPierceOxyHeat,
            &R::agcPierceOxyCut, &R::agcCuttingFuel, &R::agcCuttingOxyHeat, &R::agcCuttingOxyCut,
            &R::agcPilotFuel, &R::agcPilotOxyHeat, &R::mgcFuelPressure, &R::mgcFuelFlowrate,
            &R::mgcOxyHeatPressure, &R::mgcOxyHeatFlowrate, &R::mgcOxyCutPressure,
            &R::cutSpeedLow, &R::kerf, &R::creepTime, &R::creepSpeed, &R::transferHeight,
            &R::pierceHeight, &R::cutHeight, &R::pierceHeightFactor, &R::pierceTime,
            &R::setArcVoltage, &R::cutHeightDelay, &R::technology, &R::process, &R::vendor,
            &R::revision, &R::torchType, &R::materialType, &R::specificMaterial,
            &R::processCurrent, &R::setArcCurrent, &R::cornerReduction, &R::plasmaShieldGases,
            &R::mixGas1, &R::mixGas2, &R::autoPreflowPlasma, &R::autoPreflowShield,
            &R::autoCutflowPlasma, &R::autoCutflowShield, &R::manualPreflowPlasma,
            &R::manualPreflowShield, &R::manualCutflowPlasma, &R::manualCutflowShield,
            &R::markingDataset, &R::reserved5, &R::reserved6, &R::reserved7, &R::reserved8,
            &R::reserved9, &R::reserved10, &R::reserved11, &R::cutSpeed};
}

void TstKCutcharts::newRecord()
{
    const CCutprocessData record;
    QCOMPARE(record.id, -1);
    for (QString CCutprocessData::*field : cutchartRecordTexts()) {
        // Only origin and cornerReduction start with a value; the other listed fields must be
        // empty.
        if (field == &CCutprocessData::origin)
            QCOMPARE(record.*field, QString("factory"));
        else if (field == &CCutprocessData::cornerReduction)
            QCOMPARE(record.*field, QString("100"));
        else
            QVERIFY(record.*field == QString());
    }
}

void TstKCutcharts::clearAndLoadRecord()
{
    const auto texts = cutchartRecordTexts();
    CCutprocessData full;
    for (int i = 0; i < texts.size(); ++i)
        full.*texts[i] = QStringLiteral("v%1").arg(i);
    full.origin = "CUSTOM";
    full.id = 12;

    CCutprocessData copy;
    copy.load(&full);
    QCOMPARE(copy.id, 12);
    for (QString CCutprocessData::*field : texts)
        QCOMPARE(copy.*field, full.*field);

    // Clearing is not the same as making a new record: id and origin keep their values, and
    // cornerReduction ends up empty, not at its initial "100".
    full.clearRecord();
    QCOMPARE(full.origin, QString("CUSTOM"));
    QCOMPARE(full.id, 12);
    for (QString CCutprocessData::*field : texts)
        if (field != &CCutprocessData::origin)
            QVERIFY(full.*field == QString());
}

void TstKCutcharts::databasePathFollowsTheProfile()
{
    // The core below brings its own store, which registers the same connection name, so the
    // fixture's store has to give it up first.
    m_store.reset();
    const kglobal_t savedGlobal = kglobal;
    kglobal.profilesRoot = path("profiles");
    kglobal.currentProfile = "P1";
    // SQLite creates a missing file but not missing folders, so the profile's folder must exist
    // before initDB().
    QVERIFY(QDir().mkpath(path("profiles/P1/Cutcharts")));
    {
        MessageCollector messages;
        auto core = CutchartsStoreCore::make();
        CutchartsStoreCore &cnc = *core;
        KCutchartsBase *store = cnc.cutcharts();
        QVERIFY(store);
        QVERIFY(QSqlDatabase::contains("db_cutcharts"));
        store->config().vendor = "Hyp";
        store->uiConfig().image_height = 64;

        // A relative name is resolved as profilesRoot, then currentProfile, then the name, giving
        // profiles/P1/Cutcharts/a.sqlite under the temporary folder. The settings keep the name as
        // it was passed.
        cnc.absoluteCutchartsPath("Cutcharts/a.sqlite");
        QCOMPARE(store->uiConfig().db_filename, QString("Cutcharts/a.sqlite"));
        QCOMPARE(kdb.databaseName(), path("profiles/P1/Cutcharts/a.sqlite"));
        store->initDB();
        QVERIFY(QFileInfo(path("profiles/P1/Cutcharts/a.sqlite")).isFile());

        // An open connection is closed and renamed; an absolute name is taken as given.
        QVERIFY(kdb.open());
        cnc.absoluteCutchartsPath(path("elsewhere.sqlite"));
        QVERIFY(!kdb.isOpen());
        QCOMPARE(kdb.databaseName(), path("elsewhere.sqlite"));
        QCOMPARE(store->uiConfig().db_filename, path("elsewhere.sqlite"));
        // Changing the path must touch only db_filename; the vendor and image height set before
        // the first change are still there after the second.
        QCOMPARE(store->config().vendor, QString("Hyp"));
        QCOMPARE(store->uiConfig().image_height, 64);
    }
    kglobal = savedGlobal;
    // The core went out of scope with the block above, and its store must have taken the
    // connection with it.
    QVERIFY(!QSqlDatabase::contains("db_cutcharts"));
    m_store = std::make_unique<KCutcharts>();
}

ZEL_TEST(TstKCutcharts)
#include "tst_kcutcharts.moc"
