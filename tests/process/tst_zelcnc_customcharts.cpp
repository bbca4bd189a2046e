// The custom plasma cut charts: the JSON form of a record, the profile's custom file, taking a
// record from the present settings, merging and removing custom records.
#include "plasmachartsrig.h"

#include <support/messagecollector.h>
#include <support/testfiles.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

namespace
{

using R = CCutprocessData;
using Field = QString CCutprocessData::*;

// The 45 fields of the file, each with its key.
const QList<QPair<QString, Field>> FileFields{
    {"Process", &R::process},
    {"MaterialName", &R::materialType},
    {"MaterialThickness", &R::materialThickness},
    {"ProcessCurrent", &R::processCurrent},
    {"CutSpeed", &R::cutSpeed},
    {"CutSpeedLow", &R::cutSpeedLow},
    {"Kerf", &R::kerf},
    {"HC_PierceDelay", &R::pierceTime},
    {"HC_ControlDelay", &R::cutHeightDelay},
    {"CreepTime", &R::creepTime},
    {"CreepSpeed", &R::creepSpeed},
    {"HC_CutHeight", &R::cutHeight},
    {"HC_IgnitionHeight", &R::transferHeight},
    {"HC_PierceHeight", &R::pierceHeight},
    {"HC_ArcVoltage", &R::setArcVoltage},
    {"ShieldRetainingCap", &R::shieldRetainingCap},
    {"Shield", &R::shield},
    {"NozzleRetainingCap", &R::nozzleRetainingCap},
    {"Nozzle", &R::nozzle},
    {"SwirlRing", &R::swirlRing},
    {"Electrode", &R::electrode},
    {"WaterTube", &R::waterTube},
    {"ShieldRetainer", &R::shieldRetainer},
    {"ShieldCup", &R::shieldCup},
    {"ShieldCap", &R::shieldCap},
    {"ShieldGasDistributor", &R::shieldGasDistributor},
    {"Tip", &R::tip},
    {"PlasmaGasDistributor", &R::plasmaGasDistributor},
    {"Cartridge", &R::cartridge},
    {"TorchType", &R::torchType},
    {"SpecificMaterial", &R::specificMaterial},
    {"PlasmaShieldGases", &R::plasmaShieldGases},
    {"MGC_PlasmaPreflow", &R::manualPreflowPlasma},
    {"MGC_ShieldPreflow", &R::manualPreflowShield},
    {"MGC_PlasmaCutflow", &R::manualCutflowPlasma},
    {"MGC_ShieldCutflow", &R::manualCutflowShield},
    {"AGC_PlasmaPreflow", &R::autoPreflowPlasma},
    {"AGC_ShieldPreflow", &R::autoPreflowShield},
    {"AGC_PlasmaCutflow", &R::autoCutflowPlasma},
    {"AGC_ShieldCutflow", &R::autoCutflowShield},
    {"MGC_Fuel_Pressure", &R::mgcFuelPressure},
    {"MGC_Fuel_Flowrate", &R::mgcFuelFlowrate},
    {"MGC_OxyHeat_Pressure", &R::mgcOxyHeatPressure},
    {"MGC_OxyHeat_Flowrate", &R::mgcOxyHeatFlowrate},
    {"MGC_OxyCut_Pressure", &R::mgcOxyCutPressure}};

// Parse errors are not reported here: text that is not JSON, or whose root is not an object, gives
// an empty object, so a caller sees missing keys instead.
QJsonObject readFile(const QString &path)
{
    return QJsonDocument::fromJson(readTestFile(path)).object();
}

// A custom record of one mode.
CCutprocessData *customRecord(const QString &thickness, const QString &current,
                              const QString &cutSpeed = QString())
{
    // The caller gets a bare pointer and hands it to appendUniqueCustomMode; no test deletes a
    // record after that call.
    auto *record = new CCutprocessData;
    // The origin tells custom records from those of the database, which read "factory". Only
    // custom records go into the custom file.
    record->origin = "CUSTOM";
    record->process = "Standard";
    record->materialType = "Mild Steel";
    record->materialThickness = thickness;
    record->processCurrent = current;
    record->cutSpeed = cutSpeed;
    return record;
}

// The mode variables of Standard / Mild Steel / 6.0 / 130 and the settings a record takes.
void setMode(PlasmaChartsCore &cnc)
{
    // A take reads the mode from these four: 7684 the process, 7681 the material, 7602 the
    // thickness and 7675 the current. They spell the same mode as customRecord("6.0", "130"), so a
    // take after setMode meets such a record instead of adding a second one.
    cnc.setSVariable(7684, "Standard");
    cnc.setSVariable(7681, "Mild Steel");
    cnc.setSVariable(7602, "6.0");
    cnc.setSVariable(7675, "130");
}

} // namespace

// Each test that needs a core builds its own PlasmaChartsRig, whose list starts empty, so the
// expected ids and list sizes don't depend on the other tests. Qt Test calls a slot once per row
// of the slot with the same name and _data at its end.
class TstCustomCutcharts : public QObject
{
    Q_OBJECT

private slots:
    void savedFileReadsBack();
    void onlyStringValuesAreTaken();
    void oneRecordPerMode();
    void modesAreToldApartWhole();
    void badFilesAddNothing_data();
    void badFilesAddNothing();
    void noCustomRecordsWriteAnEmptyArray();
    void failedSaveKeepsTheOldFile_data();
    void failedSaveKeepsTheOldFile();
    void newIdsAreAboveEveryListedId_data();
    void newIdsAreAboveEveryListedId();
    void takesThePresentSettings();
    void takeReadsTheModeVariables();
    void plcTimingsFallBackToThePlainItems_data();
    void plcTimingsFallBackToThePlainItems();
    void removesTheRecordOfAModeLine_data();
    void removesTheRecordOfAModeLine();
};

// A round trip: every file field gets a text of its own (v0 to v44), the record is saved, the JSON
// is checked key by key, then a new load must put each text back in its field. As all the texts
// differ, two swapped keys would show.
void TstCustomCutcharts::savedFileReadsBack()
{
    PlasmaChartsRig rig;
    // This row gives the second load below a database id to find. It also takes id 1, which is why
    // the record read back from the file gets id 2.
    QCOMPARE(rig.sql(processSql(1, "Standard", "Mild Steel", "130", "6.0")), QString());
    rig.core->loadPlasmaCutcharts();
    // The thickness and current given here don't matter: the loop overwrites them with v2 and v3,
    // and the mode the record is listed under is made of such texts too.
    CCutprocessData *record = customRecord("", "");
    for (int i = 0; i < FileFields.size(); ++i)
        record->*FileFields.at(i).second = QStringLiteral("v%1").arg(i);
    // These four fields have no key in FileFields. They are filled so that the test can show they
    // are neither written (the object keeps 45 keys) nor brought back by the load.
    record->technology = "Plasma";
    record->vendor = "Hyp";
    record->cornerReduction = "60";
    record->setArcCurrent = "125";
    rig.core->appendUniqueCustomMode(record);
    rig.core->jsonPlasmaCutchartSave();

    const QJsonObject root = readFile(rig.customFile());
    QCOMPARE(root.keys(), QStringList{"cutchart_modes"});
    const QJsonArray modes = root.value("cutchart_modes").toArray();
    QCOMPARE(modes.size(), 1);
    const QJsonObject object = modes.at(0).toObject();
    // The count catches a key too many; the loop after it catches a missing or misplaced one.
    QCOMPARE(object.size(), 45);
    for (int i = 0; i < FileFields.size(); ++i)
        QCOMPARE(object.value(FileFields.at(i).first).toString(), QStringLiteral("v%1").arg(i));

    // A load that finds database ids empties the list; the file brings the record back.
    rig.core->loadPlasmaCutcharts();
    const std::vector<CCutprocessData> list = rig.core->plasmaCutchartRecords();
    QCOMPARE(list.size(), size_t(2));
    const CCutprocessData &read = list.at(1);
    for (int i = 0; i < FileFields.size(); ++i)
        QCOMPARE(read.*FileFields.at(i).second, QStringLiteral("v%1").arg(i));
    // Neither the origin nor the id is in the file: the load marks the record as custom itself and
    // gives it the next id above the database's 1.
    QCOMPARE(read.origin, QString("CUSTOM"));
    QCOMPARE(read.id, 2);
    QCOMPARE(read.technology, QString());
    QCOMPARE(read.vendor, QString());
    QCOMPARE(read.cornerReduction, QString());
    QCOMPARE(read.setArcCurrent, QString());
}

// Reads one object straight into a record, with no core or file. A number, null, a boolean, an
// array and an object each leave their field empty, an unknown key is passed over, and only the
// text "1.5" arrives.
void TstCustomCutcharts::onlyStringValuesAreTaken()
{
    const QJsonObject object =
        QJsonDocument::fromJson(R"({"CutSpeed": 120, "Kerf": "1.5", "Nozzle": null,
            "Shield": true, "Tip": ["x"], "Electrode": {"a": "b"}, "Unknown": "u"})")
            .object();
    CCutprocessData record;
    // The id and origin are set beforehand to show that reading an object leaves both alone; the
    // callers that list a record settle them.
    record.id = 7;
    // An earlier value shows that a key with a value of the wrong type empties its field: 120 is a
    // JSON number, so the result is neither "120" nor "999".
    record.cutSpeed = "999";
    record.origin = "CUSTOM";
    ZelCNC::jsonPlasmaCutchartLoad(object, &record);
    QCOMPARE(record.cutSpeed, QString());
    QCOMPARE(record.kerf, QString("1.5"));
    QCOMPARE(record.nozzle, QString());
    QCOMPARE(record.shield, QString());
    QCOMPARE(record.tip, QString());
    QCOMPARE(record.electrode, QString());
    QCOMPARE(record.cornerReduction, QString());
    QCOMPARE(record.id, 7);
    QCOMPARE(record.origin, QString("CUSTOM"));
}

// A mode is process, material, thickness and current together. Three objects with two modes must
// give two records, and reading the same file again must add none.
void TstCustomCutcharts::oneRecordPerMode()
{
    PlasmaChartsRig rig;
    QVERIFY(writeTestFile(rig.customFile(),
                          R"({"cutchart_modes": [
        {"Process": "Standard", "MaterialName": "Mild Steel", "MaterialThickness": "6.0",
         "ProcessCurrent": "130", "CutSpeed": "1000", "Kerf": "1.1"},
        {"Process": "Standard", "MaterialName": "Mild Steel", "MaterialThickness": "8.0",
         "ProcessCurrent": "130", "CutSpeed": "1500"},
        {"Process": "Standard", "MaterialName": "Mild Steel", "MaterialThickness": "6.0",
         "ProcessCurrent": "130", "CutSpeed": "2000"}]})"));
    // No database load comes first, so the list is empty and the ids start at 1.
    rig.core->jsonPlasmaCutchartLoad();
    std::vector<CCutprocessData> list = rig.core->plasmaCutchartRecords();
    QCOMPARE(rig.ids(), (QList<int>{1, 2}));
    // The second object of a mode replaces the first's values at the first's place.
    QCOMPARE(list.at(0).cutSpeed, QString("2000"));
    // The replacement is whole, not field by field: the third object has no Kerf, so the 1.1 of
    // the first is gone.
    QCOMPARE(list.at(0).kerf, QString());
    QCOMPARE(list.at(1).cutSpeed, QString("1500"));

    // Read again while listed: one record per mode, each with its earlier id.
    rig.core->jsonPlasmaCutchartLoad();
    // The vector is a copy made before the second read, so it has to be fetched again to show the
    // list as it is now.
    list = rig.core->plasmaCutchartRecords();
    QCOMPARE(rig.ids(), (QList<int>{1, 2}));
    QCOMPARE(list.at(0).materialThickness, QString("6.0"));
    QCOMPARE(list.at(1).materialThickness, QString("8.0"));

    // Texts are taken as written: the file's thickness keeps its case.
    QVERIFY(writeTestFile(rig.customFile(), R"({"cutchart_modes": [{"MaterialThickness": "10 Ga"}]})"));
    rig.core->jsonPlasmaCutchartLoad();
    // Index 2 also shows that a load only adds or replaces: the records 6.0 and 8.0 stay listed
    // although the file no longer names them. A take differs in the case of the text, as it turns
    // "10 Ga" into "10 GA".
    QCOMPARE(rig.core->plasmaCutchartRecords().at(2).materialThickness, QString("10 Ga"));
}

void TstCustomCutcharts::badFilesAddNothing_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // How many records the load adds to the one that is listed beforehand.
    QTest::addColumn<int>("records");
    QTest::newRow("not JSON") << QByteArray("{\"cutchart_modes\": [{\"Process\": ") << 0;
    QTest::newRow("no cutchart_modes") << QByteArray(R"({"modes": [{"Process": "A"}]})") << 0;
    QTest::newRow("not an array") << QByteArray(R"({"cutchart_modes": {"Process": "A"}})") << 0;
    QTest::newRow("a root array") << QByteArray(R"([{"cutchart_modes": []}])") << 0;
    // Elements that are not objects read as empty objects: all of one mode.
    QTest::newRow("not objects") << QByteArray(R"({"cutchart_modes": ["x", 5, null, {}]})") << 1;
}

// The load must cope with each file without a message, without losing the record already listed
// and without writing to the file.
void TstCustomCutcharts::badFilesAddNothing()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, records);
    PlasmaChartsRig rig;
    // This record has to survive the load, hence the 1 + records below. Its mode differs from the
    // mode of empty texts, so the last row adds a second record and does not replace this one.
    rig.core->appendUniqueCustomMode(customRecord("6.0", "130"));
    QVERIFY(writeTestFile(rig.customFile(), bytes));
    // Created only now, so that it collects what the load reports and nothing from the set-up.
    MessageCollector messages;
    rig.core->jsonPlasmaCutchartLoad();
    QCOMPARE(int(rig.core->plasmaCutchartRecords().size()), 1 + records);
    QCOMPARE(messages.texts(), QStringList());
    if (records)
        QCOMPARE(rig.core->plasmaCutchartRecords().at(1).origin, QString("CUSTOM"));
    QCOMPARE(readTestFile(rig.customFile()), bytes);
}

// The list is not empty here: it holds a database record, which must stay out of the custom file.
// The file is still written, with its key and an empty array.
void TstCustomCutcharts::noCustomRecordsWriteAnEmptyArray()
{
    PlasmaChartsRig rig;
    QCOMPARE(rig.sql(processSql(1, "Standard", "Mild Steel", "130", "6.0")), QString());
    rig.core->loadPlasmaCutcharts();
    rig.core->jsonPlasmaCutchartSave();
    // Both sides are parsed before they are compared, so line breaks and indents in the written
    // file don't matter.
    QCOMPARE(QJsonDocument::fromJson(readTestFile(rig.customFile())),
             QJsonDocument::fromJson(R"({"cutchart_modes": []})"));
}

void TstCustomCutcharts::failedSaveKeepsTheOldFile_data()
{
    // The path, relative to the profile, of what blocks the save; the second column tells whether
    // to make it a folder or a plain file.
    QTest::addColumn<QString>("inTheWay");
    QTest::addColumn<bool>("folder");
    QTest::newRow("a folder in place of the file") << "Cutcharts/JSON/PlasmaCustom.json" << true;
    // Here the folder JSON can't be made, because a plain file already has its name.
    QTest::newRow("a file in place of its folder") << "Cutcharts/JSON" << false;
}

// A save that can't open its file gives one message with the full path, doesn't call the view and
// leaves what blocks it untouched.
void TstCustomCutcharts::failedSaveKeepsTheOldFile()
{
    QFETCH(QString, inTheWay);
    QFETCH(bool, folder);
    PlasmaChartsRig rig;
    RecordingCutchartView view;
    rig.core->cutchartView = &view;
    const QString blocker = rig.profile(inTheWay);
    // The inner folder proves afterwards that the blocking folder was left with its contents; for
    // a plain file its bytes "old" do the same.
    if (folder)
        QVERIFY(QDir().mkpath(blocker + "/inside"));
    else
        QVERIFY(writeTestFile(blocker, "old"));
    rig.core->appendUniqueCustomMode(customRecord("6.0", "130"));

    MessageCollector messages;
    rig.core->jsonPlasmaCutchartSave();
    QCOMPARE(messages.messages().size(), 1);
    QCOMPARE(messages.messages().at(0).text,
             QString("Couldn't open save file: ") + rig.customFile());
    QCOMPARE(messages.messages().at(0).level, 1);
    // The view is attached before the save, so an empty call list means that a failed save did not
    // reach it. The removal test below shows the call that a successful one comes with.
    QCOMPARE(view.calls, QStringList());
    if (folder)
        QVERIFY(QFileInfo(blocker + "/inside").isDir());
    else
        QCOMPARE(readTestFile(blocker), QByteArray("old"));
}

void TstCustomCutcharts::modesAreToldApartWhole()
{
    // Texts that run together alike are other modes; a database record of the same mode is
    // not a custom one.
    PlasmaChartsRig rig;
    QCOMPARE(rig.sql(processSql(5, "Standard", "Mild Steel", "130", "6.0")), QString());
    rig.core->loadPlasmaCutcharts();
    // Each object is built to match the first if texts were simply joined: "6.0" + "Mild Steel"
    // equals "6.0Mild " + "Steel", and "130" + "Standard" equals "130Stan" + "dard". The four
    // texts must therefore be compared one by one, or kept apart in a key.
    QVERIFY(writeTestFile(rig.customFile(),
                          R"({"cutchart_modes": [
        {"Process": "Standard", "MaterialName": "Mild Steel", "MaterialThickness": "6.0",
         "ProcessCurrent": "130", "CutSpeed": "1000"},
        {"Process": "Standard", "MaterialName": "Steel", "MaterialThickness": "6.0Mild ",
         "ProcessCurrent": "130", "CutSpeed": "1100"},
        {"Process": "dard", "MaterialName": "Mild Steel", "MaterialThickness": "6.0",
         "ProcessCurrent": "130Stan", "CutSpeed": "1200"}]})"));
    rig.core->jsonPlasmaCutchartLoad();
    const std::vector<CCutprocessData> list = rig.core->plasmaCutchartRecords();
    // All three objects are added after database id 5. The first has the very mode of that record
    // and still gets an entry of its own, and the database record stays as it was.
    QCOMPARE(rig.ids(), (QList<int>{5, 6, 7, 8}));
    QCOMPARE(list.at(0).origin, QString("factory"));
    QCOMPARE(list.at(1).cutSpeed, QString("1000"));
    QCOMPARE(list.at(2).cutSpeed, QString("1100"));
    QCOMPARE(list.at(3).cutSpeed, QString("1200"));
}

void TstCustomCutcharts::newIdsAreAboveEveryListedId_data()
{
    // The order matters as well as the values. For 3, 2 the last id plus one would be 3, which is
    // already listed; the highest plus one is 4 in both orders.
    QTest::addColumn<QList<int>>("databaseIds");
    // Chooses how the custom record comes in: by a take from the present settings, or by a read of
    // the custom file. Both ways must give the same new id.
    QTest::addColumn<bool>("taken");
    QTest::newRow("ids 2, 3, taken") << QList<int>{2, 3} << true;
    QTest::newRow("ids 3, 2, taken") << QList<int>{3, 2} << true;
    QTest::newRow("ids 2, 3, read") << QList<int>{2, 3} << false;
    QTest::newRow("ids 3, 2, read") << QList<int>{3, 2} << false;
}

void TstCustomCutcharts::newIdsAreAboveEveryListedId()
{
    QFETCH(QList<int>, databaseIds);
    QFETCH(bool, taken);
    PlasmaChartsRig rig;
    // A CutCharts table without a key gives its ids in the order of their rows.
    QCOMPARE(rig.sql("DROP TABLE CutCharts; CREATE TABLE CutCharts (id integer, CutSpeed nchar,"
                     " Kerf nchar, PierceTime nchar, CutHeightDelay nchar, CreepTime nchar,"
                     " CreepSpeed nchar, CutHeight nchar, TransferHeight nchar,"
                     " PierceHeight nchar, SetArcVoltage nchar, SetArcCurrent integer);"),
             QString());
    // Each row gets a speed made from its id, such as 200 for id 2.
    for (int id : databaseIds)
        QCOMPARE(rig.sql(QStringLiteral("INSERT INTO CutCharts (id, CutSpeed) VALUES (%1, '%2');")
                             .arg(id)
                             .arg(id * 100)),
                 QString());
    rig.core->loadPlasmaCutcharts();
    // Checks that the ids reached the list in the order of the rows; without that the 3, 2 rows
    // would test no more than the 2, 3 rows.
    QCOMPARE(rig.ids(), databaseIds);

    if (taken) {
        setMode(*rig.core);
        rig.core->takeCustomCutchart();
    } else {
        QVERIFY(writeTestFile(rig.customFile(),
                              R"({"cutchart_modes": [{"ProcessCurrent": "130"}]})"));
        rig.core->jsonPlasmaCutchartLoad();
    }
    // With a second 3 in the list, a lookup by id could no longer tell the database record from
    // the custom one.
    QCOMPARE(rig.ids(), databaseIds + QList<int>{4});
    // Each id finds its own record.
    QCOMPARE(rig.core->getJsonPlasmaCutchartById(3)->origin, QString("factory"));
    QCOMPARE(rig.core->getJsonPlasmaCutchartById(4)->origin, QString("CUSTOM"));
}

// Sets the variables, takes a record, compares its fields, then changes two settings and takes
// again to see the same record updated in place.
void TstCustomCutcharts::takesThePresentSettings()
{
    PlasmaChartsRig rig;
    PlasmaChartsCore &cnc = *rig.core;
    setMode(cnc);
    // Speeds and the arc voltage are stored as whole numbers: 2540.4 becomes "2540", 1799.5
    // becomes "1800" and 127.5 becomes "128". The kerf is not rounded, so a very small one keeps
    // its value in exponent form.
    cnc.setVariable(7605, 2540.4);
    cnc.setVariable(7606, 1799.5);
    cnc.setVariable(7601, 1.5e-05);
    cnc.setVariable(7644, 0.3);
    cnc.setVariable(7645, 127.5);
    // Stays without effect in the first take, where the delay of 0.3 s is not below 0.05 s; the
    // second take, with 0.01, uses it.
    cnc.thc_on_delay = 0.25;
    // The text variables and the field each one fills. Every variable gets its own number as its
    // text, such as s7680, so a field filled from the wrong variable shows.
    const QList<QPair<int, Field>> texts{
        {7680, &R::torchType},          {7682, &R::specificMaterial},
        {7683, &R::plasmaShieldGases},  {7670, &R::manualPreflowPlasma},
        {7671, &R::manualPreflowShield}, {7672, &R::manualCutflowPlasma},
        {7673, &R::manualCutflowShield}, {7660, &R::autoPreflowPlasma},
        {7661, &R::autoPreflowShield},  {7662, &R::autoCutflowPlasma},
        {7663, &R::autoCutflowShield},  {7664, &R::mgcFuelPressure},
        {7665, &R::mgcFuelFlowrate},    {7666, &R::mgcOxyHeatPressure},
        {7667, &R::mgcOxyHeatFlowrate}, {7668, &R::mgcOxyCutPressure},
        {7630, &R::shieldRetainingCap}, {7631, &R::shield},
        {7632, &R::nozzleRetainingCap}, {7633, &R::nozzle},
        {7634, &R::swirlRing},          {7635, &R::electrode},
        {7636, &R::waterTube},          {7637, &R::shieldRetainer},
        {7626, &R::shieldCup},          {7625, &R::shieldCap},
        {7629, &R::shieldGasDistributor}, {7638, &R::tip},
        {7628, &R::plasmaGasDistributor}, {7627, &R::cartridge}};
    for (const auto &text : texts)
        cnc.setSVariable(text.first, QStringLiteral("s%1").arg(text.first));
    cnc.takeCustomCutchart();

    std::vector<CCutprocessData> list = cnc.plasmaCutchartRecords();
    QCOMPARE(list.size(), size_t(1));
    CCutprocessData record = list.at(0);
    QCOMPARE(record.origin, QString("CUSTOM"));
    QCOMPARE(record.id, 1);
    QCOMPARE(record.cutSpeed, QString("2540"));
    QCOMPARE(record.cutSpeedLow, QString("1800"));
    QCOMPARE(record.kerf, QString("1.5e-05"));
    QCOMPARE(record.cutHeightDelay, QString("0.3"));
    // The test sets no creep time or speed; these are the values a take gives in that case.
    QCOMPARE(record.creepTime, QString("0"));
    QCOMPARE(record.creepSpeed, QString("100"));
    QCOMPARE(record.setArcVoltage, QString("128"));
    for (const auto &text : texts)
        QCOMPARE(record.*text.second, QStringLiteral("s%1").arg(text.first));

    // The same mode again: the one record takes the new values; below 0.05 s the control
    // delay is the height control's on delay.
    cnc.setVariable(7605, 3000);
    cnc.setVariable(7644, 0.01);
    // The mode variables still hold their texts from setMode, so this take finds the record of the
    // first one: same id 1, new speed and delay.
    cnc.takeCustomCutchart();
    list = cnc.plasmaCutchartRecords();
    QCOMPARE(list.size(), size_t(1));
    QCOMPARE(list.at(0).id, 1);
    QCOMPARE(list.at(0).cutSpeed, QString("3000"));
    QCOMPARE(list.at(0).cutHeightDelay, QString("0.25"));
    QCOMPARE(list.at(0).materialThickness, QString("6.0"));
}

void TstCustomCutcharts::takeReadsTheModeVariables()
{
    PlasmaChartsRig rig;
    PlasmaChartsCore &cnc = *rig.core;
    cnc.setSVariable(7684, "Fine");
    cnc.setSVariable(7681, "Stainless Steel");
    cnc.setSVariable(7602, "10 Ga");
    cnc.setSVariable(7675, "");
    // The expected current is this number rounded to a whole one, 129.6 to "130"; the other tests
    // give the current as text.
    cnc.setVariable(7675, 129.6);
    cnc.takeCustomCutchart();
    const CCutprocessData record = cnc.plasmaCutchartRecords().at(0);
    QCOMPARE(record.process, QString("Fine"));
    QCOMPARE(record.materialType, QString("Stainless Steel"));
    // A take puts the thickness in capitals, while the file's text is kept as written.
    QCOMPARE(record.materialThickness, QString("10 GA"));
    QCOMPARE(record.processCurrent, QString("130"));
}

void TstCustomCutcharts::plcTimingsFallBackToThePlainItems_data()
{
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<int>("heightAxis");
    QTest::addColumn<QString>("pierceTime");
    QTest::addColumn<QString>("cutHeight");
    // What the G-variables 7640 and 7643 read after the take, which writes the timings it finds
    // back to them.
    QTest::addColumn<QString>("pierceTimeVariable");
    QTest::addColumn<QString>("cutHeightVariable");

    // Items as "name=value"; the G-variables 7640 and 7643 start at 7 and 9.
    QTest::newRow("height-control items")
        << QStringList{"plc-var-ihc-pierce-time=500", "plc-var-pierce-time=400",
                       "plc-var-ihc-cutting-height=150"}
        << 0 << "0.5" << "1.5" << "0.5" << "1.5";
    QTest::newRow("plain items") << QStringList{"plc-var-pierce-time=400",
                                                "plc-var-cutting-height=250"}
                                 << 0 << "0.4" << "2.5" << "0.4" << "2.5";
    // With the extra axis a height of 1500 gives the same 1.5 that 150 gives without it; the
    // pierce time is divided by 1000 either way.
    QTest::newRow("heights in thousandths on the extra axis")
        << QStringList{"plc-var-ihc-pierce-time=500", "plc-var-ihc-cutting-height=1500"} << 1
        << "0.5" << "1.5" << "0.5" << "1.5";
    // With no item to read, both variables must keep their starting values.
    QTest::newRow("neither") << QStringList{} << 0 << "" << "" << "7" << "9";
}

void TstCustomCutcharts::plcTimingsFallBackToThePlainItems()
{
    QFETCH(QStringList, items);
    QFETCH(int, heightAxis);
    QFETCH(QString, pierceTime);
    QFETCH(QString, cutHeight);
    QFETCH(QString, pierceTimeVariable);
    QFETCH(QString, cutHeightVariable);
    PlasmaChartsRig rig;
    PlasmaChartsCore &cnc = *rig.core;
    // Must be set before the take, as it decides whether a height item is divided by 100 or by
    // 1000.
    cnc.thc_axis_plus0 = heightAxis;
    // Keeps the values given to the items, to compare them once the take has written its
    // variables.
    QMap<QString, double> values;
    for (const QString &item : items) {
        const QStringList parts = item.split('=');
        values[parts.at(0)] = parts.at(1).toDouble();
        cnc.addPItem(parts.at(0), parts.at(1).toDouble());
    }
    setMode(cnc);
    cnc.setVariable(7640, 7);
    cnc.setVariable(7643, 9);
    // A record of the mode that already holds timings: the take replaces them.
    CCutprocessData *listed = customRecord("6.0", "130");
    listed->pierceTime = "3";
    listed->cutHeight = "4";
    cnc.appendUniqueCustomMode(listed);
    cnc.takeCustomCutchart();

    const CCutprocessData record = cnc.plasmaCutchartRecords().at(0);
    QCOMPARE(record.pierceTime, pierceTime);
    QCOMPARE(record.cutHeight, cutHeight);
    // No row has an item for the ignition height, so the record has none, and the checks below
    // make sure that the take did not create one.
    QCOMPARE(record.transferHeight, QString());
    // Compared as text, since QString::number gives the short form: 0.5 reads "0.5" and 7 reads
    // "7".
    QCOMPARE(QString::number(cnc.getFVariable(7640)), pierceTimeVariable);
    QCOMPARE(QString::number(cnc.getFVariable(7643)), cutHeightVariable);
    // The writes carry the items' own values back: no item changes, none is made.
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        QCOMPARE(cnc.getPItemValue(it.key()), it.value());
    QVERIFY(!cnc.getPItem("plc-var-ignition-height"));
    QVERIFY(!cnc.getPItem("plc-var-ihc-ignition-height"));
    if (items.isEmpty())
        QVERIFY(!cnc.getPItem("plc-var-pierce-time"));
}

void TstCustomCutcharts::removesTheRecordOfAModeLine_data()
{
    QTest::addColumn<QString>("line");
    // The ids that must be left. Only the first row removes a record.
    QTest::addColumn<QList<int>>("ids");
    // The parts of a line are the id padded with zeros, the thickness, the current with an A, the
    // speed and the origin; 012 stands for id 12.
    QTest::newRow("its mode line") << "012-6.0-130A-1800-CUSTOM" << QList<int>{11, 13};
    QTest::newRow("four parts") << "012-6.0-130A-1800" << QList<int>{11, 12, 13};
    QTest::newRow("no number first") << "x12-6.0-130A-1800-CUSTOM" << QList<int>{11, 12, 13};
    // Id 11 is the database record. Its thickness and current fit the line, yet it stays, and so
    // does custom record 12, whose id differs.
    QTest::newRow("another id") << "011-6.0-130A-1800-CUSTOM" << QList<int>{11, 12, 13};
    // A fitting id is not enough: record 12 has 130, so a line with 45A leaves it.
    QTest::newRow("another current") << "012-6.0-45A-1800-CUSTOM" << QList<int>{11, 12, 13};
}

void TstCustomCutcharts::removesTheRecordOfAModeLine()
{
    QFETCH(QString, line);
    QFETCH(QList<int>, ids);
    PlasmaChartsRig rig;
    // Database record 11 has the custom record's thickness and current.
    QCOMPARE(rig.sql(processSql(11, "Standard", "Mild Steel", "130", "6.0")), QString());
    rig.core->loadPlasmaCutcharts();
    // The custom records follow database id 11, so this one gets 12 and the next 13, the ids that
    // the lines and the expected lists are written for.
    rig.core->appendUniqueCustomMode(customRecord("6.0", "130", "1800"));
    rig.core->appendUniqueCustomMode(customRecord("8.0", "130", "1500"));
    QCOMPARE(rig.ids(), (QList<int>{11, 12, 13}));
    // Held by a unique_ptr so that the test can delete the view further down while the core lives
    // on.
    auto view = std::make_unique<RecordingCutchartView>();
    rig.core->cutchartView = view.get();

    rig.core->removeLineCustomCutchart(line);
    QCOMPARE(rig.ids(), ids);
    // The file is written in every case, with the custom records left.
    QStringList thicknesses;
    for (const QJsonValue mode : readFile(rig.customFile()).value("cutchart_modes").toArray())
        thicknesses << mode.toObject().value("MaterialThickness").toString();
    // Record 11 also has thickness 6.0, so a file with "8.0" alone shows both that 12 is gone and
    // that the database record was not written.
    QCOMPARE(thicknesses, (ids.contains(12) ? QStringList{"6.0", "8.0"} : QStringList{"8.0"}));
    // The view is told exactly once, even when the line matched nothing.
    QCOMPARE(view->calls, QStringList{"updateRecordEdit"});

    // A view the work screen deleted is no longer reached.
    view.reset();
    // The core's pointer must turn null by itself when the view is deleted, as nothing here resets
    // it. The save after it would otherwise call into a deleted object.
    QVERIFY(!rig.core->cutchartViewBase());
    rig.core->jsonPlasmaCutchartSave();
    QVERIFY(QFileInfo(rig.customFile()).isFile());
}

ZEL_TEST(TstCustomCutcharts)
#include "tst_zelcnc_customcharts.moc"
