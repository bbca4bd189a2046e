#include "cutchartrig.h"

#include <support/testfiles.h>
#include <support/zeltestregistry.h>

#include <QTemporaryDir>
#include <QtTest>

using namespace CutchartFixture;

// A plasma process as an operator enters it: blanks and a decimal comma in the thickness.
static CCutprocessData enteredCutchartRecord()
{
    CCutprocessData r;
    r.technology = " Plasma ";
    r.process = "Standard";
    r.vendor = "Hyp";
    r.revision = "R1";
    r.torchType = "HPR";
    r.materialType = "Mild  Steel";
    r.specificMaterial = "S235";
    r.processCurrent = "130";
    r.materialThickness = " 1,5 ";
    r.plasmaShieldGases = "O2/Air";
    r.cutSpeed = "2540";
    r.cutSpeedLow = "1800";
    r.kerf = "1,7";
    r.cutHeight = "3.2";
    r.transferHeight = "4.5";
    r.pierceHeightFactor = "50";
    r.pierceTime = "0.3";
    r.setArcVoltage = "128";
    r.cornerReduction = "80";
    r.nozzle = "220646";
    r.electrode = "220669";
    r.autoPreflowPlasma = "21";
    r.manualCutflowShield = "33";
    r.agcPierceOxyCut = "4,5";
    return r;
}

// The number of rows each of the seven tables holds, joined.
static QString cutchartRowCounts(const QString &file)
{
    QStringList counts;
    for (const char *table : {"CutCharts", "TableCutProcess", "TableConsumables",
                              "PlasmaGasesManual", "PlasmaGasesAuto", "OxyfuelGasesAuto",
                              "OxyfuelGasesManual"})
        counts << rows(file, QString("SELECT count(*) FROM %1;").arg(table)).join("");
    return counts.join(" ");
}

class TstCutchartRecordDb : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void saveNormalisesAndWritesEveryTable();
    void pierceHeightWithoutFactor_data();
    void pierceHeightWithoutFactor();
    void secondSaveUpdatesTheSameProcess();
    void wholeThicknessIsFoundAgain();
    void failedWriteLeavesNoProcess();
    void savedRecordLoadsBack();
    void loadWithoutRows();
    void manualOxyfuelTimesWin();
    void unopenableDatabaseChangesNothing();

private:
    std::unique_ptr<CutchartsStoreCore> m_core;
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_file;
};

void TstCutchartRecordDb::initTestCase()
{
    m_core = CutchartsStoreCore::make();
}

void TstCutchartRecordDb::cleanupTestCase()
{
    m_core.reset();
}

void TstCutchartRecordDb::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_file = m_dir->filePath("cc.sqlite");
    QCOMPARE(m_core->useNewDatabase(m_file), QString());
}

void TstCutchartRecordDb::cleanup()
{
    kdb.close();
    m_dir.reset();
}

void TstCutchartRecordDb::saveNormalisesAndWritesEveryTable()
{
    CCutprocessData record = enteredCutchartRecord();
    QVERIFY(record.saveRecord());
    QVERIFY(!kdb.isOpen());
    // The record keeps its normalised texts and its own id.
    QCOMPARE(record.materialThickness, QString("1.5"));
    QCOMPARE(record.technology, QString("Plasma"));
    QCOMPARE(record.materialType, QString("Mild Steel"));
    QCOMPARE(record.kerf, QString("1.7"));
    QCOMPARE(record.id, -1);

    QCOMPARE(rows(m_file, "SELECT id, Technology, Process, Vendor, Revision, TorchType, "
                          "MaterialType, SpecificMaterial, typeof(ProcessCurrent), "
                          "ProcessCurrent, MaterialThickness, PlasmaShieldGases "
                          "FROM TableCutProcess;"),
             QStringList{"1|Plasma|Standard|Hyp|R1|HPR|Mild Steel||integer|130|1.5|O2/Air"});
    QCOMPARE(rows(m_file, "SELECT id, CutSpeed, CutSpeed_low, Kerf, PierceTime, CutHeight, "
                          "TransferHeight, PierceHeight, SetArcVoltage, typeof(SetArcCurrent), "
                          "SetArcCurrent, CornerReduction FROM CutCharts;"),
             QStringList{"1|2540|1800|1.7|0.3|3.2|4.5|1.6|128|integer|130|80"});
    QCOMPARE(rows(m_file, "SELECT id, Nozzle, Electrode, Shield FROM TableConsumables;"),
             QStringList{"1|220646|220669|NULL"});
    QCOMPARE(rows(m_file, "SELECT id, PreflowPlasma FROM PlasmaGasesAuto;"),
             QStringList{"1|21"});
    QCOMPARE(rows(m_file, "SELECT id, CutflowShield FROM PlasmaGasesManual;"),
             QStringList{"1|33"});
    // Oxy-fuel values go in as numbers: an empty one as 0.
    QCOMPARE(rows(m_file, "SELECT id, TimePreheat, AGC_Pierce_OxyCut FROM OxyfuelGasesAuto;"),
             QStringList{"1|0.0|4.5"});
    QCOMPARE(rows(m_file, "SELECT id, TimePreheat, MGC_OxyCut_Pressure FROM OxyfuelGasesManual;"),
             QStringList{"1|0.0|0.0"});
}

void TstCutchartRecordDb::pierceHeightWithoutFactor_data()
{
    QTest::addColumn<QString>("pierceHeight");
    QTest::addColumn<QString>("stored");
    QTest::newRow("own pierce height") << " 2.5 " << "2.5";
    QTest::newRow("transfer height in its place") << "" << "4.5";
}

void TstCutchartRecordDb::pierceHeightWithoutFactor()
{
    QFETCH(QString, pierceHeight);
    QFETCH(QString, stored);
    CCutprocessData record = enteredCutchartRecord();
    record.pierceHeightFactor = " ";
    record.pierceHeight = pierceHeight;
    QVERIFY(record.saveRecord());
    QCOMPARE(rows(m_file, "SELECT PierceHeight FROM CutCharts;"), QStringList{stored});
    QCOMPARE(record.pierceHeight, pierceHeight.simplified());
}

void TstCutchartRecordDb::secondSaveUpdatesTheSameProcess()
{
    CCutprocessData record = enteredCutchartRecord();
    QVERIFY(record.saveRecord());
    const QString counts = cutchartRowCounts(m_file);
    QCOMPARE(counts, QString("1 1 1 1 1 1 1"));
    record.cutSpeed = "3000";
    record.nozzle.clear();
    record.electrode.clear();
    QVERIFY(record.saveRecord());
    QCOMPARE(cutchartRowCounts(m_file), counts);
    QCOMPARE(rows(m_file, "SELECT id, CutSpeed FROM CutCharts;"), QStringList{"1|3000"});
    // No part numbers: the consumables row keeps its own.
    QCOMPARE(rows(m_file, "SELECT Nozzle FROM TableConsumables;"), QStringList{"220646"});
}

void TstCutchartRecordDb::wholeThicknessIsFoundAgain()
{
    CCutprocessData record = enteredCutchartRecord();
    record.materialThickness = "10";
    QVERIFY(record.saveRecord());
    QVERIFY(record.saveRecord());
    QCOMPARE(rows(m_file, "SELECT id, MaterialThickness FROM TableCutProcess;"),
             QStringList{"1|10.0"});
    QCOMPARE(record.materialThickness, QString("10"));
    QCOMPARE(cutchartRowCounts(m_file), QString("1 1 1 1 1 1 1"));
}

void TstCutchartRecordDb::failedWriteLeavesNoProcess()
{
    // The fifth table refuses its row.
    QVERIFY(withDatabase(m_file, [](QSqlDatabase &db) {
        QSqlQuery(db).exec("CREATE TRIGGER refuse BEFORE INSERT ON PlasmaGasesAuto "
                           "BEGIN SELECT RAISE(ABORT, 'refused'); END;");
    }));
    CCutprocessData record = enteredCutchartRecord();
    QVERIFY(!record.saveRecord());
    QVERIFY(!kdb.isOpen());
    QCOMPARE(cutchartRowCounts(m_file), QString("0 0 0 0 0 0 0"));
}

void TstCutchartRecordDb::savedRecordLoadsBack()
{
    const QString hostile = "x'); DROP TABLE CutCharts;--";
    CCutprocessData saved = enteredCutchartRecord();
    saved.process = hostile;
    saved.shieldCap = "a\"b;c";
    QVERIFY(saved.saveRecord());

    CCutprocessData loaded;
    loaded.origin = "CUSTOM";
    loaded.loadRecord(1);
    QVERIFY(kdb.isOpen());
    QCOMPARE(loaded.id, 1);
    QCOMPARE(loaded.origin, QString("CUSTOM"));
    QCOMPARE(loaded.process, hostile);
    QCOMPARE(loaded.shieldCap, QString("a\"b;c"));
    QCOMPARE(loaded.materialThickness, QString("1.5"));
    QCOMPARE(loaded.materialType, QString("Mild Steel"));
    QCOMPARE(loaded.specificMaterial, QString());
    QCOMPARE(loaded.processCurrent, QString("130"));
    QCOMPARE(loaded.setArcCurrent, QString("130"));
    QCOMPARE(loaded.pierceHeight, QString("1.6"));
    QCOMPARE(loaded.kerf, QString("1.7"));
    QCOMPARE(loaded.cornerReduction, QString("80"));
    QCOMPARE(loaded.nozzle, QString("220646"));
    QCOMPARE(loaded.shield, QString());
    QCOMPARE(loaded.autoPreflowPlasma, QString("21"));
    QCOMPARE(loaded.manualCutflowShield, QString("33"));
    QCOMPARE(loaded.agcPierceOxyCut, QString("4.5"));
    // An empty oxy-fuel value was stored as the number 0.
    QCOMPARE(loaded.timePreheat, QString("0.0"));
    QCOMPARE(loaded.mgcFuelPressure, QString("0.0"));
    // Not stored: the factor.
    QCOMPARE(loaded.pierceHeightFactor, QString());
    kdb.close();
    QCOMPARE(rows(m_file, "SELECT count(*) FROM sqlite_master WHERE name='CutCharts';"),
             QStringList{"1"});
}

void TstCutchartRecordDb::loadWithoutRows()
{
    CCutprocessData record = enteredCutchartRecord();
    record.origin = "CUSTOM";
    record.id = 5;
    QVERIFY(kdb.open());
    record.loadRecord(999, &kdb);
    QVERIFY(kdb.isOpen());
    QCOMPARE(record.id, 999);
    QCOMPARE(record.origin, QString("CUSTOM"));
    QCOMPARE(record.technology, QString());
    QCOMPARE(record.cutSpeed, QString());
    QCOMPARE(record.cornerReduction, QString());
}

void TstCutchartRecordDb::manualOxyfuelTimesWin()
{
    QCOMPARE(runSql(m_file,
                    "INSERT INTO CutCharts (id, CutSpeed, CutSpeed_mid, Kerf) "
                    "VALUES (5, '900', '700', NULL);"
                    "INSERT INTO OxyfuelGasesAuto (id, TimePreheat, TimeSoftOxyStart, "
                    "AGC_Ignition_Fuel) VALUES (5, '1.0', '2.0', '3');"
                    "INSERT INTO OxyfuelGasesManual (id, TimePreheat, TimeSoftOxyStart, "
                    "MGC_Fuel_Pressure) VALUES (5, '7.5', '8.5', '9');"),
             QString());
    CCutprocessData record;
    record.loadRecord(5);
    QCOMPARE(record.id, 5);
    QCOMPARE(record.cutSpeed, QString("900"));
    QCOMPARE(record.kerf, QString());
    QCOMPARE(record.timePreheat, QString("7.5"));
    QCOMPARE(record.timeSoftOxyStart, QString("8.5"));
    QCOMPARE(record.agcIgnitionFuel, QString("3"));
    QCOMPARE(record.mgcFuelPressure, QString("9"));
    QCOMPARE(record.technology, QString());
}

void TstCutchartRecordDb::unopenableDatabaseChangesNothing()
{
    QVERIFY(writeTestFile(m_dir->filePath("plain"), "x"));
    m_core->store()->setDatabasePath(m_dir->filePath("plain/cc.sqlite"));
    CCutprocessData record = enteredCutchartRecord();
    record.id = 12;
    record.loadRecord(5);
    QCOMPARE(record.id, 12);
    QCOMPARE(record.technology, QString(" Plasma "));
    // Not saved, not normalised.
    QVERIFY(!record.saveRecord());
    QCOMPARE(record.materialThickness, QString(" 1,5 "));
}

ZEL_TEST(TstCutchartRecordDb)
#include "tst_ccutprocessdata_db.moc"
