// G-variable writes with an effect on the cutting processes: arc voltage and height control,
// the plasma supply, the PLC's timings and heights, laser focus limits, spindle and coolant,
// the height map and the delayed job operations.
#include <support/devicerig.h>
#include "quietcutcharts.h"
#include "quietsupplylink.h"

#include <core/kxmlitem.h>
#include <machine/zelhelperfactories.h>
#include <support/messagecollector.h>
#include <support/zeltestregistry.h>

#include <QtTest>

namespace
{

QStringList supplyCalls;

class SupplyRecorder : public QuietSupplyLink
{
public:
    void testCutflowGasesOn() override { supplyCalls << "cutflow on"; }
    void testCutflowGasesOff() override { supplyCalls << "cutflow off"; }
    void testPreflowGasesOn() override { supplyCalls << "preflow on"; }
    void testPreflowGasesOff() override { supplyCalls << "preflow off"; }
    void getErrorCode() override { supplyCalls << "error code"; }
    void getStatusCode() override { supplyCalls << "status code"; }
    void getFirmwareVersion() override { supplyCalls << "firmware"; }
};

QStringList storePaths;

class CutchartsStore : public QuietCutcharts
{
public:
    void setDatabasePath(const QString &path) override { storePaths << path; }
};

class ProcessCore : public RecordingCore
{
public:
    ~ProcessCore() override { stopCoreThreads(*this); }
    void updateArcVoltageRef(double voltage, bool, int controller) override
    {
        steps << QStringLiteral("ref %1 %2").arg(voltage).arg(controller);
    }
    void updateArcVoltageAdj(double adjustment) override
    {
        steps << QStringLiteral("adj %1").arg(adjustment);
    }
    void loadZMap() override { steps << "loadZMap"; }
    void clearZMap() override { steps << "clearZMap"; }
    void loadPlasmaCutcharts() override { steps << "loadPlasmaCutcharts"; }
    void updateCutProcess() override { steps << "updateCutProcess"; }
    QStringList steps;
};

} // namespace

class TstZelCNCProcessEffects : public QObject
{
    Q_OBJECT

private slots:
    void heightControlSwitch();
    void referenceVoltageClearsTheAdjustment();
    void adjustmentMovesTheDividedReferences();
    void divisorZeroDividesNothing();
    void alarmReference();
    void serialSupplyRequests();
    void cutchartProcessTexts();
    void cutchartPreset();
    void plcHeights_data();
    void plcHeights();
    void arcOnSignal();
    void heightMapCommandRunsEveryTime();
    void delayedOperations();
    void focusLimits();
    void spindleAndCoolant();
};

void TstZelCNCProcessEffects::heightControlSwitch()
{
    // The enabled state reaches the item and the register, so that switching the height
    // control off and on again takes effect each time.
    ProcessCore cnc;
    const double states[] = {1, 0, 1};
    for (double state : states) {
        cnc.setGVariable(5702, state);
        QCOMPARE(cnc.thcEnabled(), int(state));
        QCOMPARE(cnc.getFVariable(5702), state);
        QVERIFY(cnc.getItem("cnc-gvariable-5702"));
        QCOMPARE(cnc.getItem("cnc-gvariable-5702")->Value, state);
    }
}

void TstZelCNCProcessEffects::referenceVoltageClearsTheAdjustment()
{
    ProcessCore cnc;
    cnc.setVariable(7012, 4);
    cnc.setGVariable(7011, 120);
    QCOMPARE(cnc.getFVariable(7011), 120.0);
    QCOMPARE(cnc.getFVariable(7012), 0.0);
    QCOMPARE(cnc.steps, QStringList{"ref 120 0"});
    // The same value again: nothing.
    cnc.setVariable(7012, 4);
    cnc.setGVariable(7011, 120);
    QCOMPARE(cnc.getFVariable(7012), 4.0);
}

void TstZelCNCProcessEffects::adjustmentMovesTheDividedReferences()
{
    ProcessCore cnc;
    cnc.thc_arc_voltage_kv = 50;
    cnc.setVariable(7011, 150);
    cnc.setVariable(7014, 100);
    cnc.setGVariable(7012, 5);
    QCOMPARE(cnc.getFVariable(7013), 8.0);
    QCOMPARE(cnc.getFVariable(7015), 7.0);
    QCOMPARE(cnc.getFVariable(7017), 5.0);
    QCOMPARE(cnc.getFVariable(7012), 5.0);
    QCOMPARE(cnc.steps, QStringList{"adj 5"});

    // The second controller's reference: its divided value with the adjustment.
    cnc.setGVariable(7014, 200);
    QCOMPARE(cnc.getFVariable(7015), 9.0);
    QCOMPARE(cnc.steps.last(), QString("ref 200 1"));
    QCOMPARE(cnc.getFVariable(7014), 200.0);
}

void TstZelCNCProcessEffects::divisorZeroDividesNothing()
{
    ProcessCore cnc;
    cnc.setNotConfigured(false);
    cnc.thc_arc_voltage_kv = 0;
    cnc.setVariable(7014, 100);
    cnc.setVariable(7015, 3);
    cnc.setGVariable(7012, 5);
    QCOMPARE(cnc.getFVariable(7015), 3.0);
    QCOMPARE(cnc.getFVariable(7012), 5.0);
    cnc.setGVariable(7016, 80);
    QCOMPARE(cnc.getFVariable(7017), 0.0);
    QCOMPARE(cnc.getFVariable(7016), 80.0);
    cnc.clear();
    cnc.setGVariable(7593, 20);
    QCOMPARE(cnc.getFVariable(7593), 20.0);
    QVERIFY(cnc.mailbox().isEmpty());

    cnc.thc_arc_voltage_kv = 8;
    cnc.setGVariable(7593, 20);
    QCOMPARE(cnc.mailbox(), (QList<QVector<quint16>>{{4320, 3, 0}}));
}

void TstZelCNCProcessEffects::alarmReference()
{
    ProcessCore cnc;
    cnc.thc_kerf_ref = 10;
    cnc.setGVariable(7594, 10.005);
    QCOMPARE(cnc.getFVariable(7594), 1000.0);
    QCOMPARE(cnc.thc_kerf_ref, 10.0);
    cnc.setGVariable(7594, 12);
    QCOMPARE(cnc.getFVariable(7594), 12.0);
    QCOMPARE(cnc.thc_kerf_ref, 12.0);
}

void TstZelCNCProcessEffects::serialSupplyRequests()
{
    ZelHelperFactories factories;
    factories.hyperthermCom = [](ZelCNC *) { return new SupplyRecorder; };
    const ZelHelperFactories previous = setZelHelperFactories(factories);
    ProcessCore cnc;
    setZelHelperFactories(previous);
    supplyCalls.clear();

    // Another control kind: nothing at all, not even the store.
    cnc.plasma_control = 1;
    cnc.setGVariable(7467, 999999);
    cnc.setGVariable(7468, 5);
    QCOMPARE(cnc.getFVariable(7467), 0.0);
    QCOMPARE(cnc.getFVariable(7468), 0.0);
    QVERIFY(supplyCalls.isEmpty());

    cnc.plasma_control = 3;
    cnc.setGVariable(7467, 999999);
    cnc.setGVariable(7469, 999999);
    cnc.setGVariable(7471, 4);
    cnc.setGVariable(7472, 1);
    cnc.setGVariable(7473, 0);
    QCOMPARE(supplyCalls, (QStringList{"cutflow off", "status code", "cutflow on", "preflow off"}));
    QCOMPARE(cnc.getFVariable(7467), 0.0);
    QCOMPARE(cnc.getFVariable(7471), 4.0);
    QCOMPARE(cnc.getFVariable(7472), 1.0);
}

// A core object holding a recording cut-chart store.
static std::unique_ptr<ProcessCore> coreWithCutcharts()
{
    ZelHelperFactories factories;
    factories.cutcharts = [](ZelCNC *) { return new CutchartsStore; };
    const ZelHelperFactories previous = setZelHelperFactories(factories);
    auto cnc = std::make_unique<ProcessCore>();
    setZelHelperFactories(previous);
    storePaths.clear();
    return cnc;
}

void TstZelCNCProcessEffects::cutchartProcessTexts()
{
    auto cnc = coreWithCutcharts();
    const CCutprocessData &record = cnc->cutcharts()->currentRecord();

    cnc->setGVariable(7660, 1.5);
    cnc->setGVariable(7663, 123.4567891);
    QCOMPARE(record.autoPreflowPlasma, QString("1.5"));
    QCOMPARE(record.autoCutflowShield, QString("123.457"));
    QCOMPARE(cnc->getFVariable(7663), 123.4567891);
    // Not the serial protocol: the cut process is not updated.
    QVERIFY(cnc->steps.isEmpty());

    // The same rounded value keeps the text but stores the new value.
    cnc->setGVariable(7660, 2.2);
    QCOMPARE(record.autoPreflowPlasma, QString("1.5"));
    QCOMPARE(cnc->getFVariable(7660), 2.2);

    cnc->plasma_control = 3;
    // 0.25 rounds to the 0 held: no text and no update.
    cnc->setGVariable(7661, 0.25);
    QCOMPARE(record.autoPreflowShield, QString());
    QCOMPARE(cnc->getFVariable(7661), 0.25);
    QVERIFY(cnc->steps.isEmpty());
    cnc->setGVariable(7662, 45);
    QCOMPARE(record.autoCutflowPlasma, QString("45"));
    QCOMPARE(cnc->steps, QStringList{"updateCutProcess"});

    // Without a store the values are still kept.
    ProcessCore bare;
    bare.setGVariable(7660, 7);
    QCOMPARE(bare.getFVariable(7660), 7.0);
}

void TstZelCNCProcessEffects::cutchartPreset()
{
    MessageCollector messages;
    auto cnc = coreWithCutcharts();
    cutcharts_ui_cfg_t &store = cnc->cutcharts()->uiConfig();
    KXmlItem *preset = cnc->addItem("cnc-cutchart-preset-2", QString());
    preset->setAttribute("file", "steel.db");
    cnc->addItem("cnc-cutchart-preset-3", QString());

    cnc->setGVariable(8272, 2);
    QCOMPARE(preset->attribute("db_filename"), QString("Cutcharts/steel.db"));
    QCOMPARE(store.db_filename, QString("Cutcharts/steel.db"));
    QCOMPARE(storePaths.size(), 1);
    QVERIFY(QDir::isAbsolutePath(storePaths.first()));
    QVERIFY(storePaths.first().endsWith("/Cutcharts/steel.db"));
    QCOMPARE(messages.texts(), QStringList{"Cutcharts::" + storePaths.first()});
    QCOMPARE(cnc->steps, QStringList{"loadPlasmaCutcharts"});
    QCOMPARE(cnc->getFVariable(8272), 2.0);

    // The store already points at that database: nothing is loaded again.
    cnc->setGVariable(8272, 0);
    cnc->setGVariable(8272, 2);
    QCOMPARE(cnc->steps, QStringList{"loadPlasmaCutcharts"});

    // A preset without a file, a missing preset, a preset below 1: the store stays.
    cnc->setGVariable(8272, 3);
    cnc->setGVariable(8272, 9);
    cnc->setGVariable(8272, -1);
    QCOMPARE(storePaths.size(), 1);
    QCOMPARE(cnc->getFVariable(8272), -1.0);
    // The preset number is kept rounded.
    cnc->setGVariable(8272, 8.6);
    QCOMPARE(cnc->getFVariable(8272), 9.0);
    cnc->setGVariable(8272, 9.2);
    QCOMPARE(cnc->getFVariable(8272), 9.0);

    // A laser machine keeps its store.
    store.db_filename.clear();
    cnc->laser_cutting = true;
    cnc->setGVariable(8272, 2);
    QCOMPARE(storePaths.size(), 1);
    cnc->laser_cutting = false;
    cnc->xml_cfg.profile_type = 4;
    cnc->setGVariable(8272, 0);
    cnc->setGVariable(8272, 2);
    QCOMPARE(storePaths.size(), 1);
}

void TstZelCNCProcessEffects::plcHeights_data()
{
    QTest::addColumn<bool>("extraAxis");
    QTest::addColumn<bool>("ihc");
    QTest::addColumn<QString>("kx");
    QTest::addColumn<double>("expected");
    QTest::newRow("extra axis") << true << false << "" << 2500.0;
    QTest::newRow("board axis") << false << false << "" << 250.0;
    QTest::newRow("ihc item first") << false << true << "" << 250.0;
    QTest::newRow("KX 10 in place of 1/100") << false << true << "10" << 25.0;
    QTest::newRow("KX 40 in place of 1/1000") << true << false << "40" << 100.0;
    QTest::newRow("KX that is no number") << false << true << "mm" << 250.0;
}

void TstZelCNCProcessEffects::plcHeights()
{
    QFETCH(bool, extraAxis);
    QFETCH(bool, ihc);
    QFETCH(QString, kx);
    QFETCH(double, expected);
    ProcessCore cnc;
    cnc.thc_axis_plus0 = extraAxis ? 1 : 0;
    KXmlItem *plain = cnc.addPItem("plc-var-ignition-height", 0);
    KXmlItem *first = ihc ? cnc.addPItem("plc-var-ihc-ignition-height", 0) : nullptr;
    if (!kx.isEmpty()) {
        QMutexLocker lock(cnc.registry().documentLock());
        (ihc ? first : plain)->setAttribute(QStringLiteral("KX"), kx);
    }
    cnc.setGVariable(7641, 2.5);
    QCOMPARE((ihc ? first : plain)->Value, expected);
    if (ihc)
        QCOMPARE(plain->Value, 0.0);
    QCOMPARE(cnc.getFVariable(7641), 2.5);
}

void TstZelCNCProcessEffects::arcOnSignal()
{
    ProcessCore cnc;
    cnc.setVariable(9800, 1);
    KXmlItem *item = cnc.addItem("cnc-gvariable-9800", 1.0);
    cnc.setGVariable(9800, 0.4);
    QCOMPARE(cnc.getFVariable(9800), 0.0);
    QCOMPARE(item->Value, 1.0);
    item->setValue(0);
    cnc.setGVariable(9800, 0.7);
    QCOMPARE(cnc.getFVariable(9800), 1.0);
    QCOMPARE(item->Value, 1.0);
}

void TstZelCNCProcessEffects::heightMapCommandRunsEveryTime()
{
    ProcessCore cnc;
    cnc.setGVariable(5740, 100);
    QCOMPARE(cnc.getFVariable(5740), -1.0);
    cnc.setGVariable(5740, 100);
    cnc.setGVariable(5740, 101);
    cnc.setGVariable(5740, 55);
    QCOMPARE(cnc.steps, (QStringList{"loadZMap", "loadZMap", "clearZMap"}));
    QCOMPARE(cnc.getFVariable(5740), -1.0);
}

void TstZelCNCProcessEffects::delayedOperations()
{
    ProcessCore cnc;
    cnc.setGVariable(9390, 2000);
    cnc.setGVariable(9390, 500);
    QVERIFY(!cnc.pierceArrayTimer()->isActive());
    cnc.setGVariable(9390, 1999.9);
    QVERIFY(cnc.pierceArrayTimer()->isActive());
    QVERIFY(cnc.pierceArrayTimer()->isSingleShot());
    QCOMPARE(cnc.pierceArrayTimer()->interval(), 1999);
    QCOMPARE(cnc.getFVariable(9390), 0.0);

    cnc.setGVariable(9391, 750.5);
    QCOMPARE(cnc.refreshJobTimer()->interval(), 750);
    QVERIFY(cnc.refreshJobTimer()->isActive());

    cnc.setGVariable(9394, 98);
    QVERIFY(!cnc.zPathTimer()->isActive());
    cnc.setGVariable(9394, 99);
    QVERIFY(cnc.zPathTimer()->isActive());
    QCOMPARE(cnc.zPathTimer()->interval(), 300);
    cnc.pierceArrayTimer()->stop();
    cnc.refreshJobTimer()->stop();
    cnc.zPathTimer()->stop();
}

void TstZelCNCProcessEffects::focusLimits()
{
    ProcessCore cnc;
    KXmlItem *item = cnc.addItem("cnc-laser-control-config", QString());
    // No pulses per unit on the extra axis: nothing divided, the value stored.
    cnc.setGVariable(8503, 5000);
    QCOMPARE(cnc.xml_cfg.laser_max_position, 0.0);
    QCOMPARE(item->attribute("max-position"), QString());
    QCOMPARE(cnc.getFVariable(8503), 5000.0);

    cnc.axes_plus[0].plus_pulses_per_unit = 400;
    cnc.setGVariable(8503, 5100);
    QCOMPARE(cnc.xml_cfg.laser_max_position, 12.75);
    QCOMPARE(item->attribute("max-position"), QString("12"));
    cnc.setGVariable(8504, -1000);
    QCOMPARE(cnc.xml_cfg.laser_min_position, -2.5);
    QCOMPARE(item->attribute("min-position"), QString("-2"));
}

void TstZelCNCProcessEffects::spindleAndCoolant()
{
    ProcessCore cnc;
    cnc.setVariable(7073, 50);
    cnc.setVariable(7371, 3000);
    cnc.setGVariable(7370, 1);
    QCOMPARE(cnc.spindle_state, 1);
    QCOMPARE(cnc.getFVariable(8640), 1500.0);
    cnc.setGVariable(7370, 0.2);
    QCOMPARE(cnc.spindle_state, 0);
    QCOMPARE(cnc.getFVariable(8640), 0.0);
    QCOMPARE(cnc.getFVariable(7370), 0.2);
    cnc.setGVariable(7372, 3);
    QCOMPARE(cnc.coolant_flood, 1);
    QCOMPARE(cnc.getFVariable(7372), 1.0);
    cnc.setGVariable(7373, 0.4);
    QCOMPARE(cnc.coolant_mist, 0);
    QCOMPARE(cnc.getFVariable(7373), 0.0);
}

ZEL_TEST(TstZelCNCProcessEffects)
#include "tst_zelcnc_processeffects.moc"
