// The core object's plasma cut chart list: loaded from a cut chart database made from SQL, then
// the custom file of a temporary profile, and the lookups over it.
#include "plasmachartsrig.h"

#include <support/debugcollector.h>
#include <support/testfiles.h>

#include <QtTest>
#include <atomic>
#include <thread>

using namespace CutchartFixture;

namespace
{

// The custom file holding one record of mode Standard / Mild Steel / 6.0 / 130.
const QByteArray OneCustomRecord =
    R"({"cutchart_modes": [{"Process": "Standard", "MaterialName": "Mild Steel",
        "MaterialThickness": "6.0", "ProcessCurrent": "130", "CutSpeed": "1800"}]})";

// Matches the start of a line, case included, so a caller can leave out a tail that varies, such
// as the text of a database error. No lines at all gives false.
bool hasLine(const QStringList &lines, const QString &start)
{
    for (const QString &line : lines)
        if (line.startsWith(start))
            return true;
    return false;
}

} // namespace

// Each test builds its own PlasmaChartsRig and fills its database before it calls the loader. The
// connection kdb is shared with the code under test, which is why tests check that it is closed
// again after a call. A slot ending in _data supplies the rows for the slot of the same name
// without that ending.
class TstPlasmaCutcharts : public QObject
{
    Q_OBJECT

private slots:
    void loadsEveryTableOfEachId();
    void reloadWithoutIdsKeepsTheRecords_data();
    void reloadWithoutIdsKeepsTheRecords();
    void findsTheFirstMatchingRecord_data();
    void findsTheFirstMatchingRecord();
    void currentsAreSortedWholeNumbers();
    void thicknessLabelsOfTheUnits_data();
    void thicknessLabelsOfTheUnits();
    void modesOfASelection();
    void unknownProcessBecomesTheFirst_data();
    void unknownProcessBecomesTheFirst();
    void storeListsMergeTheCustomRecords();
    void readerOnAnotherThreadTakesCopies();
};

void TstPlasmaCutcharts::loadsEveryTableOfEachId()
{
    // The fixture calls return an error text, and an empty text means success. Checking them first
    // keeps a broken fixture from looking like a fault of the loader.
    PlasmaChartsRig rig;
    QCOMPARE(rig.databaseError, QString());
    QCOMPARE(runSqlFile(rig.database(), ZEL_TEST_DATA "/plasmacharts.sql"), QString());
    // Written before the load because the load reads both sources in one go. The database gives
    // ids 1 to 4, so the custom record is numbered 5.
    QVERIFY(writeTestFile(rig.customFile(), OneCustomRecord));

    // Created before the load so that it holds the messages the load writes, which are checked at
    // the end of the test.
    DebugCollector log;
    rig.core->loadPlasmaCutcharts();
    // The loader has to close the connection itself; the test never touches it between the load
    // and this check.
    QVERIFY(!kdb.isOpen());
    // The database's ids in the id query's order (5 has no CutCharts row), then the custom one.
    QCOMPARE(rig.ids(), (QList<int>{1, 2, 3, 4, 5}));
    // A local vector, so the references taken into it below stay valid whatever the core object
    // does with its own list. The id check above leaves the test on a mismatch, so at(0) to at(4)
    // exist here.
    const std::vector<CCutprocessData> list = rig.core->plasmaCutchartRecords();

    const CCutprocessData &first = list.at(0);
    QCOMPARE(first.origin, QString("factory"));
    // Ten columns are compared as one list. The values all differ, so two columns swapped in the
    // loader show up as a mismatch at their index.
    const QStringList values{first.cutSpeed,      first.kerf,           first.pierceTime,
                             first.cutHeightDelay, first.creepTime,     first.creepSpeed,
                             first.cutHeight,     first.transferHeight, first.pierceHeight,
                             first.setArcVoltage};
    QCOMPARE(values, (QStringList{"2540", "1.7", "0.5", "0.3", "0.2", "50", "1.6", "3.2", "4.5",
                                  "128"}));
    // The process row's current replaces SetArcCurrent; the columns the loader does not read
    // keep the new record's values.
    QCOMPARE(first.processCurrent, QString("130"));
    QCOMPARE(first.setArcCurrent, QString());
    QCOMPARE(first.cutSpeedLow, QString());
    QCOMPARE(first.mixGas1, QString());
    QCOMPARE(first.cornerReduction, QString("100"));
    // The values k1 to k14 number the consumables in the order of this list, so a part read into
    // the wrong member is seen from its number.
    const QStringList parts{first.shieldRetainingCap, first.shield,      first.nozzleRetainingCap,
                            first.nozzle,             first.swirlRing,   first.electrode,
                            first.waterTube,          first.shieldRetainer, first.shieldCup,
                            first.shieldCap,          first.shieldGasDistributor, first.tip,
                            first.plasmaGasDistributor, first.cartridge};
    QCOMPARE(parts, (QStringList{"k1", "k2", "k3", "k4", "k5", "k6", "k7", "k8", "k9", "k10",
                                 "k11", "k12", "k13", "k14"}));
    const QStringList identity{first.technology, first.process,      first.vendor,
                               first.revision,   first.torchType,    first.materialType,
                               first.specificMaterial, first.materialThickness,
                               first.plasmaShieldGases};
    QCOMPARE(identity, (QStringList{"Plasma", "Standard", "Hyp", "R1", "HPR", "Mild Steel", "S235",
                                    "10 GA", "O2/Air"}));

    QCOMPARE(list.at(1).materialThickness, QString("1/4 in"));
    QCOMPARE(list.at(1).nozzle, QString());
    QCOMPARE(list.at(2).materialThickness, QString("6.0"));
    QCOMPARE(list.at(2).specificMaterial, QString());
    // Without its process row a record has no process, material or thickness, and holds the
    // SetArcCurrent value as its current.
    const CCutprocessData &orphan = list.at(3);
    QCOMPARE(orphan.process, QString());
    QCOMPARE(orphan.materialType, QString());
    QCOMPARE(orphan.materialThickness, QString());
    QCOMPARE(orphan.processCurrent, QString("200"));
    QCOMPARE(orphan.nozzle, QString("220990"));
    QCOMPARE(orphan.cutSpeed, QString("900"));
    QCOMPARE(list.at(4).origin, QString("CUSTOM"));
    QCOMPARE(list.at(4).cutSpeed, QString("1800"));

    // Record 4 is the one without a process row. It stays in the list and is reported by id as
    // Err2, and the last check makes sure that such a gap is not logged as an SQL error.
    QVERIFY(hasLine(log.lines(),
                    "::loadPlasmaCutcharts()::Err2::NOT Found TableCutProcess RECORD 4"));
    QVERIFY(hasLine(log.lines(), "::loadPlasmaCutcharts()::Err1:"));
    QVERIFY(!hasLine(log.lines(), "SQL ERROR:"));
}

// The two rows separate two ways of getting no ids. An id query without rows is logged as "SQL
// ERROR:" although the database opened, while a database that fails to open gives no such line.
void TstPlasmaCutcharts::reloadWithoutIdsKeepsTheRecords_data()
{
    QTest::addColumn<bool>("openable");
    QTest::addColumn<bool>("sqlError");
    QTest::newRow("empty CutCharts") << true << true;
    QTest::newRow("database cannot be opened") << false << false;
}

// Loads once with good data, takes the ids away, loads again and expects the list of the first
// load. An implementation that cleared its list before it knew the new ids would fail here.
void TstPlasmaCutcharts::reloadWithoutIdsKeepsTheRecords()
{
    QFETCH(bool, openable);
    QFETCH(bool, sqlError);
    PlasmaChartsRig rig;
    // processSql takes the current before the thickness: id, process, material, current,
    // thickness. A cut speed may follow as the last argument.
    QCOMPARE(rig.sql(processSql(2, "Standard", "Mild Steel", "130", "6.0") +
                     processSql(3, "Fine", "Mild Steel", "45", "3.0")),
             QString());
    QVERIFY(writeTestFile(rig.customFile(), OneCustomRecord));
    rig.core->loadPlasmaCutcharts();
    // The database ids start at 2 on purpose. The custom record becomes 4, one past the last id,
    // and not 3, which counting the two records would give.
    QCOMPARE(rig.ids(), (QList<int>{2, 3, 4}));

    if (openable) {
        // Empties only the table the ids come from. The rows of TableCutProcess stay, so the
        // second load still finds a valid database.
        QCOMPARE(rig.sql("DELETE FROM CutCharts;"), QString());
    } else {
        // A folder in place of the database file.
        QVERIFY(QDir().mkpath(rig.path("folder.sqlite")));
        // SQLite cannot open a folder as a database file, so this makes the opening itself fail.
        rig.core->store()->setDatabasePath(rig.path("folder.sqlite"));
    }
    // Created after the first load, so only lines of the second one can satisfy or break the check
    // on "SQL ERROR:".
    DebugCollector log;
    rig.core->loadPlasmaCutcharts();
    QVERIFY(!kdb.isOpen());
    QCOMPARE(hasLine(log.lines(), "SQL ERROR:"), sqlError);
    // The earlier records stay and the custom file's record merges into its earlier one.
    QCOMPARE(rig.ids(), (QList<int>{2, 3, 4}));
    // Index 1 is the record with id 3. Its process shows that the contents were kept too, and not
    // just the ids.
    QCOMPARE(rig.core->plasmaCutchartRecords().at(1).process, QString("Fine"));
}

// An empty selector matches every record, and the selectors that are set must all match the same
// record. The column id is the expected record, with -1 for a miss.
void TstPlasmaCutcharts::findsTheFirstMatchingRecord_data()
{
    QTest::addColumn<QString>("process");
    QTest::addColumn<QString>("material");
    QTest::addColumn<QString>("thickness");
    QTest::addColumn<QString>("current");
    QTest::addColumn<int>("id");

    // The list: 1 Standard Mild Steel 6.0 130, 2 Fine Brass 3.0 45, 3 Fine Stainless Steel
    // 3.0 45, 4 Standard Mild Steel 6.0 130 (a second match of 1). -1: none.
    QTest::newRow("no selector: the first") << "" << "" << "" << "" << 1;
    QTest::newRow("equal matches: the first") << "Standard" << "Mild Steel" << "6.0" << "130"
                                              << 1;
    QTest::newRow("copper is of brass's class") << "" << "Copper" << "" << "" << 2;
    QTest::newRow("SS is stainless steel") << "Fine" << "SS" << "" << "" << 3;
    // Mild steel is in the list only at 6.0 (records 1 and 4), and 3.0 only with other materials
    // (2 and 3). Each selector alone would match, but together they match nothing.
    QTest::newRow("MS is mild steel") << "" << "MS" << "3.0" << "" << -1;
    // Thickness is compared as text: "6" and the stored "6.0" are the same number but not the same
    // string.
    QTest::newRow("thickness compared exactly") << "" << "" << "6" << "" << -1;
    QTest::newRow("current compared exactly") << "Fine" << "" << "" << "45A" << -1;
    QTest::newRow("process compared exactly") << "fine" << "" << "" << "" << -1;
}

void TstPlasmaCutcharts::findsTheFirstMatchingRecord()
{
    QFETCH(QString, process);
    QFETCH(QString, material);
    QFETCH(QString, thickness);
    QFETCH(QString, current);
    QFETCH(int, id);
    PlasmaChartsRig rig;
    // The cut speed is 1111 times the id, so it identifies a record. Records 1 and 4 agree in all
    // four selectors, and only "1111" against "4444" tells which of them was copied.
    QCOMPARE(rig.sql(processSql(1, "Standard", "Mild Steel", "130", "6.0", "1111") +
                     processSql(2, "Fine", "Brass", "45", "3.0", "2222") +
                     processSql(3, "Fine", "Stainless Steel", "45", "3.0", "3333") +
                     processSql(4, "Standard", "Mild Steel", "130", "6.0", "4444")),
             QString());
    rig.core->loadPlasmaCutcharts();

    // No record has the id 99. If it is still there after a miss, the lookup has left its output
    // argument alone.
    int found = 99;
    const std::optional<CCutprocessData> record =
        rig.core->getJsonPlasmaCutchart(found, process, material, thickness, current);
    QCOMPARE(record.has_value(), id > 0);
    QCOMPARE(found, id > 0 ? id : 99);
    if (record)
        QCOMPARE(record->cutSpeed, QString("%1").arg(id * 1111));

    // By id: a copy of the record, or none.
    QCOMPARE(rig.core->getJsonPlasmaCutchartById(3)->materialType, QString("Stainless Steel"));
    // The list ends at 4 because this test writes no custom file.
    QVERIFY(!rig.core->getJsonPlasmaCutchartById(5));
}

// Of the eight rows, "45A" and "30.5" are dropped as they are not whole numbers, and the two rows
// of 45 give one entry. The order is numeric: sorted as text, "130" would come before "45".
void TstPlasmaCutcharts::currentsAreSortedWholeNumbers()
{
    PlasmaChartsRig rig;
    QCOMPARE(rig.sql(processSql(1, "Standard", "Mild Steel", "260", "6.0") +
                     processSql(2, "Standard", "Mild Steel", "45", "6.0") +
                     processSql(3, "Standard", "Mild Steel", "130", "6.0") +
                     processSql(4, "Standard", "Mild Steel", "45A", "6.0") +
                     processSql(5, "Standard", "Mild Steel", "30.5", "6.0") +
                     processSql(6, "Standard", "Mild Steel", "45", "6.0") +
                     processSql(7, "Standard", "Mild Steel", "400", "8.0") +
                     processSql(8, "Standard", "Aluminum", "300", "6.0")),
             QString());
    rig.core->loadPlasmaCutcharts();
    QCOMPARE(rig.core->getJsonListCurrent("Standard", "Mild Steel", "6.0"),
             (QStringList{"45", "130", "260"}));
    // With open selectors the 400 of thickness 8.0 and the 300 of aluminum join in; the first call
    // had filtered them out. No matching record, as for "Fine" next, gives an empty list.
    QCOMPARE(rig.core->getJsonListCurrent("", "", ""),
             (QStringList{"45", "130", "260", "300", "400"}));
    QCOMPARE(rig.core->getJsonListCurrent("Fine", "", ""), QStringList());
}

void TstPlasmaCutcharts::thicknessLabelsOfTheUnits_data()
{
    QTest::addColumn<int>("inches");
    QTest::addColumn<QStringList>("labels");
    QTest::newRow("millimetres") << 0 << QStringList{"6.0"};
    QTest::newRow("inches") << 1 << QStringList{"10 GA", "1/4 in"};
}

// Compares two lists over the same records: getJsonListThickness returns the labels of both units
// whatever the setting, and getSelectedThicknessList only those of the unit chosen in inches.
void TstPlasmaCutcharts::thicknessLabelsOfTheUnits()
{
    QFETCH(int, inches);
    QFETCH(QStringList, labels);
    PlasmaChartsRig rig;
    rig.core->inches = inches;
    // The labels are mixed on purpose: two units, odd capitals, a repeated "6.0" and a "6" of the
    // same size. The 8.0 belongs to another process and must not appear.
    QCOMPARE(rig.sql(processSql(1, "Standard", "Mild Steel", "130", "1/4 In") +
                     processSql(2, "Standard", "Mild Steel", "130", "6.0") +
                     processSql(3, "Standard", "Mild Steel", "130", "6") +
                     processSql(4, "Standard", "Mild Steel", "130", "10 Ga") +
                     processSql(5, "Standard", "Mild Steel", "130", "6.0") +
                     processSql(6, "Fine", "Mild Steel", "130", "8.0")),
             QString());
    rig.core->loadPlasmaCutcharts();
    // Labels stand in the order of the records, and repeats are found by text: the second "6.0" is
    // dropped, but "6" stays. Capitals are evened out, "1/4 In" to "1/4 in" and "10 Ga" to "10
    // GA". The short name MS selects Mild Steel here as well.
    QCOMPARE(rig.core->getJsonListThickness("Standard", "MS"),
             (QStringList{"1/4 in", "6.0", "6", "10 GA"}));
    // This list has an order of its own: in inches "10 GA" (record 4) comes before "1/4 in"
    // (record 1). In millimetres just "6.0" is left of "6.0" and "6".
    QCOMPARE(rig.core->getSelectedThicknessList("Standard", "Mild Steel"), labels);
    QCOMPARE(rig.core->getSelectedThicknessList("Standard", "Aluminum"), QStringList());
}

void TstPlasmaCutcharts::modesOfASelection()
{
    PlasmaChartsRig rig;
    QCOMPARE(rig.sql(processSql(1, "Standard", "Mild Steel", "130", "6.0") +
                     processSql(2, "Standard", "Mild Steel", "45", "6.0") +
                     processSql(3, "Standard", "Mild Steel", "260", "6.0") +
                     processSql(4, "Standard", "Mild Steel", "130", "8.0") +
                     processSql(5, "Standard", "Mild Steel", "130", "6.0")),
             QString());
    rig.core->loadPlasmaCutcharts();
    // Reduces the records to their ids without sorting, so the comparisons below check the order
    // of the result as well.
    auto ids = [](const std::vector<CCutprocessData> &modes) {
        QList<int> out;
        for (const CCutprocessData &mode : modes)
            out << mode.id;
        return out;
    };
    // The result follows the list and not the order of the currents asked for: 45 is named last,
    // yet record 2 stands between 1 and 5. Record 3 fails on its current, record 4 on its
    // thickness.
    QCOMPARE(ids(rig.core->getSelectedCutchartModes("6.0", "Standard", "Mild Steel",
                                                    {"130", "45"})),
             (QList<int>{1, 2, 5}));
    QCOMPARE(ids(rig.core->getSelectedCutchartModes("", "", "", {"130"})), (QList<int>{1, 4, 5}));
    // An empty list of currents selects nothing, unlike an empty text for the other selectors,
    // which leaves them open.
    QCOMPARE(ids(rig.core->getSelectedCutchartModes("6.0", "Standard", "Mild Steel", {})),
             QList<int>());
}

// The column validated is what the process argument holds after the call, and variable is the
// expected content of string variable 7684. The value "before" there means that the call did not
// write it.
void TstPlasmaCutcharts::unknownProcessBecomesTheFirst_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("process");
    QTest::addColumn<QString>("validated");
    QTest::addColumn<QString>("variable");
    const QString two = processSql(1, "Standard", "Mild Steel", "130", "6.0") +
                        processSql(2, "Fine", "Mild Steel", "45", "3.0");
    QTest::newRow("unknown") << two << "Bevel" << "Standard" << "Standard";
    QTest::newRow("another case") << two << "fine" << "Standard" << "Standard";
    QTest::newRow("known") << two << "Fine" << "Fine" << "before";
    // Without any process there is no first one to fall back on, so both the argument and the
    // variable keep what they had.
    QTest::newRow("empty database") << QString() << "Bevel" << "Bevel" << "before";
}

void TstPlasmaCutcharts::unknownProcessBecomesTheFirst()
{
    QFETCH(QString, sql);
    QFETCH(QString, process);
    QFETCH(QString, validated);
    QFETCH(QString, variable);
    PlasmaChartsRig rig;
    // The row for the empty database has no SQL to run. No chart list is loaded in this test
    // either, so the valid names come from the database.
    if (!sql.isEmpty())
        QCOMPARE(rig.sql(sql), QString());
    rig.core->setSVariable(7684, "before");
    // The argument is changed in place. QFETCH made process a local copy, so the test row itself
    // is not altered.
    rig.core->validateCutchartProcess(process);
    QCOMPARE(process, validated);
    QCOMPARE(rig.core->getSVariable(7684), variable);
    QVERIFY(!kdb.isOpen());
}

// Shows which lists combine database and custom file: the store's current list does, its thickness
// list does not. The extra spaces in ' Mild  Steel ' must not keep that row from counting as Mild
// Steel.
void TstPlasmaCutcharts::storeListsMergeTheCustomRecords()
{
    PlasmaChartsRig rig;
    // Process rows alone: the store's lists read TableCutProcess, the core object's list only
    // has what CutCharts names.
    QCOMPARE(rig.sql("INSERT INTO TableCutProcess (id, Process, MaterialType, ProcessCurrent, "
                     "MaterialThickness) VALUES (1, 'Standard', 'Mild Steel', 130, '6.0'), "
                     "(2, 'Standard', ' Mild  Steel ', 45, '8.0'), "
                     "(3, 'Fine', 'Aluminum', 45, '6.0'), (4, 'Fine', 'Aluminum', 80, '6.0');"),
             QString());
    QVERIFY(writeTestFile(rig.customFile(),
                          R"({"cutchart_modes": [{"Process": "Standard", "ProcessCurrent": "260",
                              "MaterialName": "Mild Steel", "MaterialThickness": "9.0"},
                              {"Process": "Standard", "ProcessCurrent": "130",
                              "MaterialName": "Brass", "MaterialThickness": "12.0"}]})"));
    rig.core->loadPlasmaCutcharts();
    // CutCharts is empty, so the core object's list holds just the two custom records, numbered
    // from 1.
    QCOMPARE(rig.ids(), (QList<int>{1, 2}));

    KCutcharts *store = rig.core->store();
    // 45 and 130 each occur twice, the 130 once in the database and once in the custom file, and
    // are listed once. 80 comes from the database alone, 260 from the custom file alone. The order
    // is numeric.
    QCOMPARE(store->getCurrentList("", "", ""), (QStringList{"45", "80", "130", "260"}));
    // 130 comes from row 1, 45 from the row with the extra spaces and 260 from the custom file.
    // The 80 belongs to Fine and is left out.
    QCOMPARE(store->getCurrentList("Standard", "Mild Steel", ""),
             (QStringList{"45", "130", "260"}));
    QCOMPARE(store->getCurrentList("Fine", "", "6.0"), (QStringList{"45", "80"}));
    QVERIFY(!kdb.isOpen());

    // The thickness list is the database's alone; the custom one goes to the log.
    {
        DebugCollector log;
        // The custom 9.0 is mild steel too, so its absence here is not the work of the material
        // selector; it turns up only in the log.
        QCOMPARE(store->getThicknessList("", "Mild Steel"), (QStringList{"6.0", "8.0"}));
        QVERIFY(hasLine(log.lines(), "L1"));
        QVERIFY(log.lines().join('\n').contains("\"9.0\""));
    }
    // "*" leaves a selector open just as an empty text does. The custom 12.0 of the brass record
    // stays out as well.
    QCOMPARE(store->getThicknessList("*", "*"), (QStringList{"6.0", "8.0"}));
    QCOMPARE(store->getThicknessList("Fine", ""), QStringList{"6.0"});
    QVERIFY(!kdb.isOpen());
}

void TstPlasmaCutcharts::readerOnAnotherThreadTakesCopies()
{
    PlasmaChartsRig rig;
    QCOMPARE(rig.sql(processSql(1, "Standard", "Mild Steel", "130", "6.0", "2540")), QString());
    rig.core->loadPlasmaCutcharts();
    // The custom record made by takeCustomCutchart gets its values from these variables: the line
    // removed in the loop carries the 3.0 and the 45 set here.
    rig.core->setSVariable(7684, "Fine");
    rig.core->setSVariable(7681, "Mild Steel");
    rig.core->setSVariable(7602, "3.0");
    rig.core->setSVariable(7675, "45");

    // The reader copies record 1 and the newest custom record while the GUI thread reloads,
    // takes and removes records.
    std::atomic<bool> stop{false};
    // The reader only counts what it finds wrong, and the GUI thread compares the counts after the
    // join. Atomics are needed because both threads use these variables.
    std::atomic<int> reads{0};
    std::atomic<int> wrong{0};
    std::thread reader([&] {
        while (!stop.load()) {
            // Record 1 must be found at every moment. A reload that emptied the shared list before
            // filling it again would show up here as a missing record.
            const std::optional<CCutprocessData> record = rig.core->getJsonPlasmaCutchartById(1);
            if (!record || record->cutSpeed != QLatin1String("2540"))
                wrong.fetch_add(1);
            // Record 2 comes and goes with the loop below, so its absence is no error; when it is
            // there, it must be a complete custom record.
            if (const std::optional<CCutprocessData> custom = rig.core->getJsonPlasmaCutchartById(2))
                if (custom->origin != QLatin1String("CUSTOM"))
                    wrong.fetch_add(1);
            reads.fetch_add(1);
        }
    });
    int wrongLists = 0;
    for (int i = 0; i < 20; ++i) {
        // The first half of a round takes a record and removes it before any save. The second half
        // takes it again, saves it and reloads, so the copy from the file has to merge with the
        // one in the list: 1 and 2, never a 3.
        rig.core->takeCustomCutchart();
        rig.core->removeLineCustomCutchart("002-3.0-45A-0-CUSTOM");
        rig.core->loadPlasmaCutcharts();
        rig.core->takeCustomCutchart();
        rig.core->jsonPlasmaCutchartSave();
        rig.core->loadPlasmaCutcharts();
        // Counted instead of compared on the spot, since a failing QCOMPARE returns from the test.
        // The reader would then still be joinable, and destroying a joinable std::thread ends the
        // program.
        if (rig.ids() != QList<int>{1, 2})
            ++wrongLists;
        rig.core->removeLineCustomCutchart("002-3.0-45A-0-CUSTOM");
    }
    QTRY_VERIFY(reads.load() > 0);
    stop.store(true);
    reader.join();
    // Read after the join, when the count can no longer change.
    QCOMPARE(wrong.load(), 0);
    QCOMPARE(wrongLists, 0);
    // The last step of each round removed the custom record, so only the database's record is
    // left.
    QCOMPARE(rig.ids(), QList<int>{1});
}

ZEL_TEST(TstPlasmaCutcharts)
#include "tst_zelcnc_plasmacharts.moc"
