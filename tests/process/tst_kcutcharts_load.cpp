// Loading a cut chart process: by id into the current or a given record (database, custom
// records, misses and broken files), the full lookup, the take-over into the current record and
// the speed and kerf by id, on the fixture database tests/process/data/loadprocess.sql.
#include "loadingrig.h"
#include "recordfields.h"

#include <support/debugcollector.h>
#include <support/messagecollector.h>
#include <support/testfiles.h>
#include <support/zeltestregistry.h>

#include <QtTest>

using namespace CutchartFixture;

namespace
{

// Process 5 as the load by id gives it: the identity as stored, the corner reduction read,
// the arc current field left empty.
CCutprocessData process5Loaded()
{
    // Expected result for a load by id of process 5. It is built from a cleared record, not a
    // prefilled one, because the load leaves nothing of the target's earlier texts.
    CCutprocessData r;
    r.clearRecord();
    fillFixtureProcess5(r);
    // The load by id keeps the stored blanks, while the full lookup gives "S235 JR" for the same
    // process. These lines follow the fill so that the fill cannot overwrite them.
    r.specificMaterial = "  S235   JR ";
    r.cornerReduction = "80";
    r.id = 5;
    return r;
}

// A record with texts of its own in every field, origin "CUSTOM" and id 12.
CCutprocessData filledRecord(const QString &prefix)
{
    CCutprocessData r;
    // An entry pairs a field name with a pointer to that member, so the prefix "old " puts "old
    // cutSpeed" into cutSpeed. Since the texts differ from field to field, a value copied into the
    // wrong field shows up as a difference.
    for (const auto &field : recordFields())
        r.*field.second = prefix + QLatin1String(field.first);
    // Set after the loop, so these two hold fixed values whatever the loop wrote.
    r.origin = "CUSTOM";
    r.id = 12;
    return r;
}

} // namespace

// Tests of the ways a cut process gets into a record. The slots build their own LoadingRig, so
// records, items and recorded calls do not carry over from one test to the next. What they share
// is the connection kdb, which has to be closed again after a load, whether it succeeded or
// failed.
class TstKCutchartsLoad : public QObject
{
    Q_OBJECT

private slots:
    void loadByIdIntoTheCurrentRecord();
    void loadByIdIntoAGivenRecordAppliesNothing();
    void customRecordLoadsWhole();
    // Qt Test pairs a slot with the one of the same name plus "_data" and runs it once for each
    // row added there.
    void missLeavesTheTargetCleared_data();
    void missLeavesTheTargetCleared();
    void fullLookupOfACompleteProcess();
    void fullLookupWithoutIdentity();
    void fullLookupChangesNothing_data();
    void fullLookupChangesNothing();
    void takeOverCopiesTheProcessFields();
    void speedAndKerfById();
};

// Fills the store's current record by id, first with the id given and then with the id that the
// record itself holds.
void TstKCutchartsLoad::loadByIdIntoTheCurrentRecord()
{
    LoadingRig rig;
    QCOMPARE(rig.fixtureError, QString());
    KCutcharts *store = rig.core->store();
    // Texts in the fields beforehand make leftovers visible: a field that the load neither writes
    // nor clears would still read "old ...".
    store->currentRecord() = filledRecord("old ");
    store->currentRecord().origin = "factory";

    // A null target selects the store's current record.
    rig.core->loadCutchartProcess(5, nullptr);
    CCutprocessData expected = process5Loaded();
    QCOMPARE(recordDifferences(store->currentRecord(), expected), QStringList());
    // The list holds one entry for each time a process current was set, so this also checks that
    // the load sets it once and not twice.
    QCOMPARE(rig.core->processCurrents(), QList<int>{130});
    QVERIFY(!kdb.isOpen());

    // A negative id stands for the record's own.
    store->currentRecord().cutSpeed = "1";
    // The first load left id 5 in the record, so -1 loads process 5 again. The cut speed "1"
    // written just before has to give way to the stored one, which shows that the second call
    // really read the database.
    store->loadCutchartProcess(-1, nullptr);
    QCOMPARE(recordDifferences(store->currentRecord(), expected), QStringList());
}

// Loading into the caller's record must not move values to the machine. Items and variables are
// preset to numbers that neither the loaded nor the current record holds, so that a write from
// either one can be seen.
void TstKCutchartsLoad::loadByIdIntoAGivenRecordAppliesNothing()
{
    LoadingRig rig;
    QCOMPARE(rig.fixtureError, QString());
    LoadingCore &cnc = *rig.core;
    // Process 5 has cut speed 2500 and the current record gets 4000 below. If 100 is still there
    // after the load, neither speed was written.
    rig.item("motion-feed-speed-xy", 100);
    rig.plcItem("plc-var-ihc-pierce-time", 7);
    rig.item("cnc-plasma-cutting-cfg");
    cnc.setItemAttribute("cnc-plasma-cutting-cfg", "control", "3");
    rig.item("cnc-variable-0xa3", 9);
    cnc.setVariable(7605, 100);
    CCutprocessData current = filledRecord("current ");
    current.cutSpeed = "4000";
    current.pierceTime = "2";
    cnc.store()->currentRecord() = current;
    // Setting up the items and the record may already have produced frames, so the later check
    // compares with this count and not with zero.
    const int framesBefore = cnc.processFrames().size();

    CCutprocessData record;
    cnc.loadCutchartProcess(5, &record);
    QCOMPARE(recordDifferences(record, process5Loaded()), QStringList());
    // Neither the loaded record nor the store's current one reached the machine.
    QCOMPARE(rig.value("motion-feed-speed-xy"), 100.0);
    QCOMPARE(rig.plcValue("plc-var-ihc-pierce-time"), 7.0);
    QCOMPARE(rig.value("cnc-variable-0xa3"), 9.0);
    QCOMPARE(cnc.getFVariable(7605), 100.0);
    QCOMPARE(cnc.events, QList<int>());
    QCOMPARE(cnc.cncVariables, QStringList());
    QCOMPARE(cnc.published, QList<int>());
    QCOMPARE(cnc.plcFunctions, 0);
    QCOMPARE(cnc.processFrames().size(), framesBefore);
    // The current record only takes the process current that was set.
    current.processCurrent = "130";
    // The comparison covers the other fields as well: cut speed 4000 and pierce time 2 must still
    // be there although the loaded process has its own.
    QCOMPARE(recordDifferences(cnc.store()->currentRecord(), current), QStringList());
    // Setting the process current is the one effect that a load into a given record shares with a
    // load into the current record.
    QCOMPARE(cnc.processCurrents(), QList<int>{130});
}

// Id 900 is missing from the database but present among the custom records. The load logs the
// database miss first and then still fills the record, so that log line alone does not mean that
// the load failed.
void TstKCutchartsLoad::customRecordLoadsWhole()
{
    LoadingRig rig;
    QCOMPARE(rig.fixtureError, QString());
    // Fetched directly from the custom records, this is the reference that the loaded record has
    // to match.
    const std::optional<CCutprocessData> custom = rig.core->getJsonPlasmaCutchartById(900);
    QVERIFY(custom);
    QCOMPARE(custom->origin, QString("CUSTOM"));

    CCutprocessData record = filledRecord("old ");
    record.origin = "factory";
    DebugCollector log;
    rig.core->loadCutchartProcess(900, &record);
    QVERIFY(log.lines().contains("Cutchart-ID not found: 900"));
    QCOMPARE(recordDifferences(record, *custom), QStringList());
    // Spelled out so that the test does not rest on the comparison alone, which two equally empty
    // records would pass too.
    QCOMPARE(record.cutSpeed, QString("3100"));
    QCOMPARE(record.id, 900);
    // A custom record sets no process current, unlike a process found in the database.
    QCOMPARE(rig.core->processCurrents(), QList<int>());
    QVERIFY(!kdb.isOpen());
}

// "kind" chooses the database file. An empty "message" demands that no message appears, whereas an
// empty "logged" just skips the check of the log.
void TstKCutchartsLoad::missLeavesTheTargetCleared_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("logged");
    QTest::addColumn<QString>("message");
    QTest::newRow("absent id") << "fixture" << 77 << "Cutchart-ID not found: 77"
                               << "";
    QTest::newRow("file under a regular file") << "unopenable" << 5 << ""
                                               << "";
    QTest::newRow("CutCharts without Kerf") << "no kerf" << 5 << ""
                                            << "Error Open Cutcharts database:";
    QTest::newRow("older file without CornerReduction") << "old schema" << 3 << ""
                                                        << "Error Open Cutcharts database:";
}

// A load by id that finds nothing or cannot read its file still clears the target. A caller
// therefore never keeps the old process under the new id, but its previous values are lost.
void TstKCutchartsLoad::missLeavesTheTargetCleared()
{
    QFETCH(QString, kind);
    QFETCH(int, id);
    QFETCH(QString, logged);
    QFETCH(QString, message);
    LoadingRig rig;
    QCOMPARE(rig.fixtureError, QString());
    KCutcharts *store = rig.core->store();
    QString file = rig.database();
    if (kind == "unopenable") {
        QVERIFY(writeTestFile(rig.path("plain.txt"), "text"));
        // plain.txt is a regular file, so nothing can exist below it and the database can be
        // neither opened nor created there.
        file = rig.path("plain.txt/cc.sqlite");
    } else if (kind == "no kerf") {
        file = rig.path("nokerf.sqlite");
        // Row 5 does exist here with speed 2500. The cleared target thus comes from the query
        // failing on the absent columns and not from an absent id.
        QCOMPARE(runSql(file, "CREATE TABLE CutCharts (id integer primary key, CutSpeed nchar);"
                              "INSERT INTO CutCharts VALUES (5, '2500');"),
                 QString());
    } else if (kind == "old schema") {
        file = rig.path("old.sqlite");
        QCOMPARE(runSqlFile(file, QStringLiteral(ZEL_TEST_DATA "/old-schema.sql")), QString());
    }
    store->setDatabasePath(file);

    CCutprocessData record = filledRecord("old ");
    DebugCollector log;
    MessageCollector messages;
    store->loadCutchartProcess(id, &record);
    // The expectation comes from clearRecord on an equally filled record, not from a new one, so
    // whatever clearRecord leaves in place is expected to remain.
    CCutprocessData cleared = filledRecord("old ");
    cleared.clearRecord();
    QCOMPARE(recordDifferences(record, cleared), QStringList());
    QCOMPARE(record.origin, QString("CUSTOM"));
    QVERIFY(!kdb.isOpen());
    if (!logged.isEmpty())
        QVERIFY(log.lines().contains(logged));
    if (message.isEmpty()) {
        QCOMPARE(messages.texts(), QStringList());
    } else {
        QCOMPARE(messages.texts().size(), 1);
        // Just the start is compared: the text, the file path and the opening bracket. What
        // follows in the brackets is left open.
        QVERIFY2(messages.texts().at(0).startsWith(message + file + " ("),
                 qPrintable(messages.texts().at(0)));
    }
    QCOMPARE(rig.core->processCurrents(), QList<int>());

    // The same through the current record.
    store->currentRecord() = filledRecord("old ");
    // Here the target is the store's own record, and it must end up the same as the caller's
    // record did.
    store->loadCutchartProcess(id, nullptr);
    QCOMPARE(recordDifferences(store->currentRecord(), cleared), QStringList());
}

// The full lookup takes the id from the record and writes over it without clearing it first.
// Fields that it does not read keep their "old " texts, which is why the expected record starts
// from filledRecord and not from a cleared one.
void TstKCutchartsLoad::fullLookupOfACompleteProcess()
{
    LoadingRig rig;
    QCOMPARE(rig.fixtureError, QString());
    CCutprocessData record = filledRecord("old ");
    record.id = 5;
    // Starts as the opposite of the expected answer, so the value checked has to come from the
    // call.
    bool found = false;
    rig.core->store()->getCutchartProcess(&record, &found);
    QVERIFY(found);
    CCutprocessData expected = filledRecord("old ");
    fillFixtureProcess5(expected);
    expected.id = 5;
    // Simplified identity; the arc current field is not read.
    expected.specificMaterial = "S235 JR";
    expected.cornerReduction = "80";
    QCOMPARE(recordDifferences(record, expected), QStringList());
    QVERIFY(!kdb.isOpen());
    // Looking a process up sets no process current; loading by id does.
    QCOMPARE(rig.core->processCurrents(), QList<int>());
}

// Process 6 yields cut values, gases and consumables but no identity fields. The lookup then
// answers false although it has filled much of the record, so a false result does not promise an
// untouched record.
void TstKCutchartsLoad::fullLookupWithoutIdentity()
{
    LoadingRig rig;
    QCOMPARE(rig.fixtureError, QString());
    // An empty record as the start makes every field that the lookup fills stand out against the
    // expected one.
    CCutprocessData record;
    record.id = 6;
    bool found = true;
    rig.core->store()->getCutchartProcess(&record, &found);
    QVERIFY(!found);
    CCutprocessData expected;
    expected.id = 6;
    expected.cutSpeed = "1500";
    expected.cutSpeedLow = "1300";
    expected.kerf = "1.2";
    expected.pierceTime = "0.2";
    expected.cutHeightDelay = "0.4";
    expected.creepTime = "0.1";
    expected.creepSpeed = "50";
    expected.cutHeight = "2.5";
    expected.transferHeight = "3.0";
    expected.pierceHeight = "4.5";
    expected.setArcVoltage = "110";
    expected.processCurrent = "45";
    expected.mixGas1 = "11";
    expected.mixGas2 = "12";
    expected.cornerReduction = "";
    expected.autoPreflowPlasma = "11";
    expected.autoPreflowShield = "12";
    expected.autoCutflowPlasma = "13";
    expected.autoCutflowShield = "14";
    // The automatic oxy-fuel row's gases stay; its two times go with the missing manual row.
    expected.agcIgnitionFuel = "71";
    expected.agcIgnitionOxyHeat = "72";
    expected.agcPreheatFuel = "73";
    expected.agcPreheatOxyHeat = "74";
    expected.agcPierceFuel = "75";
    expected.agcPierceOxyHeat = "76";
    expected.agcPierceOxyCut = "77";
    expected.agcCuttingFuel = "78";
    expected.agcCuttingOxyHeat = "79";
    expected.agcCuttingOxyCut = "80";
    expected.agcPilotFuel = "81";
    expected.agcPilotOxyHeat = "82";
    expected.shieldRetainingCap = "D01";
    expected.shield = "D02";
    expected.nozzleRetainingCap = "D03";
    expected.nozzle = "D04";
    expected.swirlRing = "D05";
    expected.electrode = "D06";
    expected.waterTube = "D07";
    expected.shieldRetainer = "D08";
    expected.shieldCup = "D09";
    expected.shieldCap = "D10";
    expected.shieldGasDistributor = "D11";
    expected.tip = "D12";
    expected.plasmaGasDistributor = "D13";
    expected.cartridge = "D14";
    QCOMPARE(recordDifferences(record, expected), QStringList());
    QVERIFY(record.timePreheat.isEmpty());
    QVERIFY(record.timeSoftOxyStart.isEmpty());

    // Loading by id takes the same process with its cut values.
    CCutprocessData loaded;
    // In contrast to the lookup above, this load accepts process 6 and sets its current. The
    // single entry 45 at the end also shows that the lookup before it had set none.
    rig.core->loadCutchartProcess(6, &loaded);
    QCOMPARE(loaded.cutSpeed, QString("1500"));
    QCOMPARE(loaded.processCurrent, QString("45"));
    // QString compares null and empty as equal, so this accepts either form.
    QCOMPARE(loaded.cornerReduction, QString());
    QCOMPARE(loaded.id, 6);
    QCOMPARE(rig.core->processCurrents(), QList<int>{45});
}

void TstKCutchartsLoad::fullLookupChangesNothing_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("reported");
    QTest::newRow("file under a regular file") << "unopenable" << false;
    // The older file has no gas tables and fewer consumable columns.
    QTest::newRow("older file without gas tables") << "old schema" << true;
}

// When the file cannot be read, the full lookup leaves the texts of the record alone. The load by
// id clears them in the same situation, so the two cannot be exchanged without regard to what the
// caller keeps in the record.
void TstKCutchartsLoad::fullLookupChangesNothing()
{
    QFETCH(QString, kind);
    QFETCH(bool, reported);
    LoadingRig rig;
    QString file = rig.path("old.sqlite");
    if (kind == "unopenable") {
        QVERIFY(writeTestFile(rig.path("plain.txt"), "text"));
        file = rig.path("plain.txt/cc.sqlite");
    } else {
        QCOMPARE(runSqlFile(file, QStringLiteral(ZEL_TEST_DATA "/old-schema.sql")), QString());
    }
    rig.core->store()->setDatabasePath(file);
    CCutprocessData record = filledRecord("old ");
    // The id tells the lookup which process to read; the other fields are there to be found
    // unchanged.
    record.id = 3;
    bool found = true;
    MessageCollector messages;
    rig.core->store()->getCutchartProcess(&record, &found);
    QVERIFY(!found);
    CCutprocessData unchanged = filledRecord("old ");
    unchanged.id = 3;
    QCOMPARE(recordDifferences(record, unchanged), QStringList());
    if (reported) {
        QCOMPARE(messages.texts().size(), 1);
        QVERIFY(messages.texts().at(0).startsWith("Error Open Cutcharts database:" + file));
    } else {
        QCOMPARE(messages.texts(), QStringList());
    }
    QVERIFY(!kdb.isOpen());
}

// The overload that takes a record alone copies a fixed set of fields into the current record. It
// reads no database and applies nothing, and the fields outside that set keep what they had.
void TstKCutchartsLoad::takeOverCopiesTheProcessFields()
{
    LoadingRig rig;
    KCutcharts *store = rig.core->store();
    store->currentRecord() = filledRecord("current ");
    CCutprocessData given = filledRecord("given ");
    given.origin = "factory";
    given.id = 33;
    store->loadCutchartProcess(&given);

    // These names are matched against the ones from recordFields. When the take-over starts or
    // stops copying a field, the list has to follow, or the comparison below reports that field.
    const QStringList taken{"cutSpeed",
                            "cutSpeedLow",
                            "process",
                            "kerf",
                            "creepTime",
                            "creepSpeed",
                            "pierceTime",
                            "cutHeightDelay",
                            "cutHeight",
                            "transferHeight",
                            "pierceHeight",
                            "setArcVoltage",
                            "processCurrent",
                            "setArcCurrent",
                            "cornerReduction",
                            "technology",
                            "vendor",
                            "revision",
                            "torchType",
                            "materialType",
                            "specificMaterial",
                            "materialThickness",
                            "plasmaShieldGases",
                            "autoPreflowPlasma",
                            "autoPreflowShield",
                            "autoCutflowPlasma",
                            "autoCutflowShield",
                            "manualPreflowPlasma",
                            "manualPreflowShield",
                            "manualCutflowPlasma",
                            "manualCutflowShield",
                            "mgcFuelPressure",
                            "mgcFuelFlowrate",
                            "mgcOxyHeatPressure",
                            "mgcOxyHeatFlowrate",
                            "mgcOxyCutPressure",
                            "shieldRetainingCap",
                            "shield",
                            "nozzleRetainingCap",
                            "nozzle",
                            "swirlRing",
                            "electrode",
                            "waterTube"};
    CCutprocessData expected = filledRecord("current ");
    // The id is taken over although the origin is not, so the current record ends with id 33 and
    // origin "CUSTOM".
    expected.id = 33;
    // Builds the expectation field by field: cutSpeed is in the list and becomes "given cutSpeed",
    // mixGas1 is not and stays "current mixGas1".
    for (const auto &field : recordFields())
        if (taken.contains(QLatin1String(field.first)))
            expected.*field.second = given.*field.second;
    QCOMPARE(recordDifferences(store->currentRecord(), expected), QStringList());
    // Spelled out: what stays.
    QCOMPARE(store->currentRecord().origin, QString("CUSTOM"));
    QCOMPARE(store->currentRecord().mixGas1, QString("current mixGas1"));
    QCOMPARE(store->currentRecord().shieldRetainer, QString("current shieldRetainer"));
    QCOMPARE(store->currentRecord().cartridge, QString("current cartridge"));
    QCOMPARE(store->currentRecord().timePreheat, QString("current timePreheat"));
    QCOMPARE(store->currentRecord().agcPilotOxyHeat, QString("current agcPilotOxyHeat"));
    QCOMPARE(store->currentRecord().markingDataset, QString("current markingDataset"));
    // Nothing applied.
    QCOMPARE(rig.core->processCurrents(), QList<int>());
    QCOMPARE(rig.core->published, QList<int>());
}

// Reads two numbers by id into the caller's variables without going through a record. What happens
// to the variables on a miss matters to callers that pass in values of their own.
void TstKCutchartsLoad::speedAndKerfById()
{
    LoadingRig rig;
    QCOMPARE(rig.fixtureError, QString());
    KCutcharts *store = rig.core->store();
    // No process used here has -1 as speed or kerf, so -1 afterwards means that the variable was
    // not written.
    double speed = -1;
    double kerf = -1;
    store->loadCutchartProcessX(5, speed, kerf);
    QCOMPARE(speed, 2500.0);
    QCOMPARE(kerf, 1.7);
    QVERIFY(!kdb.isOpen());
    // Process 899 has no kerf: 0; an absent process and a negative id change nothing.
    store->loadCutchartProcessX(899, speed, kerf);
    QCOMPARE(speed, 900.0);
    QCOMPARE(kerf, 0.0);
    // Reset once for two calls: neither may write, so a single check after both covers them.
    speed = kerf = -1;
    store->loadCutchartProcessX(77, speed, kerf);
    // A negative id does not stand for the current record's own id here, as it does in
    // loadCutchartProcess.
    store->loadCutchartProcessX(-5, speed, kerf);
    QCOMPARE(speed, -1.0);
    QCOMPARE(kerf, -1.0);
}

ZEL_TEST(TstKCutchartsLoad)
#include "tst_kcutcharts_load.moc"
