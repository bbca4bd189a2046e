#pragma once

#include "plasmachartsrig.h"

#include <core/kxmlitem.h>
#include <process/khyperthermcom.h>

#include <QMutex>
#include <QStringList>
#include <atomic>

// The core object with the cut chart store and the real power-supply link: what the loading
// and applying reach of it is kept (process currents, turn-on delays, PLC sends, controller
// variables, publications, variables writes); the link's frames stay queued, nothing goes to a
// board.
class LoadingCore : public PlasmaChartsCore
{
public:
    ~LoadingCore() override { stopCoreThreads(*this); }

    static ZelHelperFactories factories()
    {
        ZelHelperFactories made;
        made.hyperthermCom = [](ZelCNC *core) -> KHyperthermComBase * {
            return new KHyperthermCom(core);
        };
        return made;
    }
    KHyperthermCom *link() { return static_cast<KHyperthermCom *>(hyperthermCom()); }
    // The cut process frames the link holds.
    QStringList processFrames() const
    {
        QStringList frames;
        for (const QString &text : static_cast<KHyperthermCom *>(hyperthermCom())->queuedTexts())
            if (text.startsWith(QLatin1String(">095")))
                frames << text;
        return frames;
    }

    void setPlasmaProcessCurrent(int current) override
    {
        {
            QMutexLocker lock(&m_callsLock);
            currents << current;
        }
        ZelCNC::setPlasmaProcessCurrent(current);
    }
    QList<int> processCurrents() const
    {
        QMutexLocker lock(&m_callsLock);
        return currents;
    }
    void sendTHC_OnDelay(double delay) override { delays << delay; }
    void sendPLCEvents(int feed) override { events << feed; }
    void sendPLCFunctions() override { ++plcFunctions; }
    void updateXmlCncVar(int slave, int number, int value) override
    {
        cncVariables << QStringLiteral("%1 %2 %3").arg(slave).arg(number).arg(value);
    }
    void cutprocess2vars(int offset, CCutprocessData *process) override
    {
        published << offset;
        ZelCNC::cutprocess2vars(offset, process);
    }
    void saveXmlXConfig_thread(bool) override { ++variablesWrites; }
    void send2Message(quint16, const QString &) override {}
    // The controller's report that the running program changed to `process`.
    void reportProcess(int process)
    {
        const unsigned char message[2] = {'>', static_cast<unsigned char>(process)};
        messageData(message, 2);
    }

    QList<double> delays;
    QList<int> events;
    int plcFunctions = 0;
    QStringList cncVariables;
    QList<int> published;
    std::atomic<int> variablesWrites{0};

private:
    mutable QMutex m_callsLock;
    QList<int> currents;
};

// A profile rig with the loading core, its database holding tests/process/data/loadprocess.sql
// and the custom record 900 in the plasma cut chart list.
class LoadingRig : public CutchartsProfileRig<LoadingCore>
{
public:
    LoadingRig() : CutchartsProfileRig<LoadingCore>(LoadingCore::factories())
    {
        core->xml_cfg.profile_type = 2;
        fixtureError = databaseError;
        if (fixtureError.isEmpty())
            fixtureError = CutchartFixture::runSqlFile(
                database(), QStringLiteral(ZEL_TEST_DATA "/loadprocess.sql"));
        core->loadPlasmaCutcharts();
        core->appendUniqueCustomMode(customRecord().release());
    }

    // The custom record the list gives the id 900.
    static std::unique_ptr<CCutprocessData> customRecord()
    {
        auto record = std::make_unique<CCutprocessData>();
        record->origin = QStringLiteral("CUSTOM");
        record->process = QStringLiteral("Standard");
        record->materialType = QStringLiteral("Stainless Steel");
        record->materialThickness = QStringLiteral("4.0");
        record->processCurrent = QStringLiteral("80");
        record->cutSpeed = QStringLiteral("3100");
        record->kerf = QStringLiteral("1.1");
        record->nozzle = QStringLiteral("N900");
        return record;
    }
    // A fresh PLC item or profile item with its value.
    void plcItem(const QString &pname, double value = 0) { core->addPItem(pname, value); }
    void item(const QString &name, double value = 0) { core->addItem(name, value); }
    double value(const QString &name) { return core->getItemValue(name); }
    double plcValue(const QString &pname) { return core->getPItemValue(pname); }

    QString fixtureError;
};

// Applies `record` by the full load (as the store's current record) or as a given record.
inline void applyRecord(LoadingCore &core, const CCutprocessData &record, bool full)
{
    if (full) {
        core.store()->currentRecord() = record;
        core.store()->loadCutchartProcess2();
    } else {
        CCutprocessData given = record;
        core.store()->loadCutchartProcess3(&given);
    }
}

// The values for a failure message, headed by the way they were applied.
inline QByteArray shownValues(bool full, const QList<double> &values)
{
    QStringList shown{QLatin1String(full ? "full load:" : "given record:")};
    for (double v : values)
        shown << QString::number(v);
    return shown.join(QLatin1Char(' ')).toUtf8();
}

// Process 5's cut values, gas flows, oxy-fuel fields and consumables as the fixture holds them
// (the manual oxy-fuel row's times replace the automatic row's).
inline void fillFixtureProcess5(CCutprocessData &r)
{
    r.cutSpeed = "2500";
    r.kerf = "1.7";
    r.pierceTime = "0.5";
    r.cutHeightDelay = "0.05";
    r.creepTime = "0.3";
    r.creepSpeed = "60";
    r.cutHeight = "3.5";
    r.transferHeight = "4.0";
    r.pierceHeight = "5.5";
    r.setArcVoltage = "120";
    r.cutSpeedLow = "1800";
    r.mixGas1 = "10";
    r.mixGas2 = "20";
    r.autoPreflowPlasma = "21";
    r.autoPreflowShield = "22";
    r.autoCutflowPlasma = "23";
    r.autoCutflowShield = "24";
    r.manualPreflowPlasma = "31";
    r.manualPreflowShield = "32";
    r.manualCutflowPlasma = "33";
    r.manualCutflowShield = "34";
    r.timePreheat = "3.5";
    r.timeSoftOxyStart = "4.5";
    const QStringList agc{"41", "42", "43", "44", "45", "46", "47", "48", "49", "50", "51", "52"};
    QString CCutprocessData::*const agcFields[] = {
        &CCutprocessData::agcIgnitionFuel,   &CCutprocessData::agcIgnitionOxyHeat,
        &CCutprocessData::agcPreheatFuel,    &CCutprocessData::agcPreheatOxyHeat,
        &CCutprocessData::agcPierceFuel,     &CCutprocessData::agcPierceOxyHeat,
        &CCutprocessData::agcPierceOxyCut,   &CCutprocessData::agcCuttingFuel,
        &CCutprocessData::agcCuttingOxyHeat, &CCutprocessData::agcCuttingOxyCut,
        &CCutprocessData::agcPilotFuel,      &CCutprocessData::agcPilotOxyHeat};
    for (int i = 0; i < 12; ++i)
        r.*agcFields[i] = agc.at(i);
    r.mgcFuelPressure = "61";
    r.mgcFuelFlowrate = "62";
    r.mgcOxyHeatPressure = "63";
    r.mgcOxyHeatFlowrate = "64";
    r.mgcOxyCutPressure = "65";
    const QStringList parts{"C01", "C02", "C03", "C04", "C05", "C06", "C07",
                            "C08", "C09", "C10", "C11", "C12", "C13", "C14"};
    QString CCutprocessData::*const partFields[] = {&CCutprocessData::shieldRetainingCap,
                                                    &CCutprocessData::shield,
                                                    &CCutprocessData::nozzleRetainingCap,
                                                    &CCutprocessData::nozzle,
                                                    &CCutprocessData::swirlRing,
                                                    &CCutprocessData::electrode,
                                                    &CCutprocessData::waterTube,
                                                    &CCutprocessData::shieldRetainer,
                                                    &CCutprocessData::shieldCup,
                                                    &CCutprocessData::shieldCap,
                                                    &CCutprocessData::shieldGasDistributor,
                                                    &CCutprocessData::tip,
                                                    &CCutprocessData::plasmaGasDistributor,
                                                    &CCutprocessData::cartridge};
    for (int i = 0; i < 14; ++i)
        r.*partFields[i] = parts.at(i);
    r.technology = "Plasma";
    r.process = "Standard";
    r.vendor = "Hypertherm";
    r.revision = "R7";
    r.torchType = "HPR";
    r.materialType = "Mild Steel";
    r.materialThickness = "10.0";
    r.plasmaShieldGases = "O2/Air";
    // TableCutProcess's current, not the arc current 130.
    r.processCurrent = "125";
}
