#pragma once

#include <machine/ccutprocessdata.h>

#include <QPair>
#include <QString>
#include <QStringList>
#include <QVector>

// Every text field of the cut process record with its name, for comparing whole records.
inline const QVector<QPair<const char *, QString CCutprocessData::*>> &recordFields()
{
    static const QVector<QPair<const char *, QString CCutprocessData::*>> fields{
        {"materialThickness", &CCutprocessData::materialThickness},
        {"origin", &CCutprocessData::origin},
        {"reserved1", &CCutprocessData::reserved1},
        {"reserved2", &CCutprocessData::reserved2},
        {"reserved3", &CCutprocessData::reserved3},
        {"extraValue1", &CCutprocessData::extraValue1},
        {"extraValue2", &CCutprocessData::extraValue2},
        {"shieldRetainingCap", &CCutprocessData::shieldRetainingCap},
        {"shield", &CCutprocessData::shield},
        {"nozzleRetainingCap", &CCutprocessData::nozzleRetainingCap},
        {"nozzle", &CCutprocessData::nozzle},
        {"swirlRing", &CCutprocessData::swirlRing},
        {"electrode", &CCutprocessData::electrode},
        {"waterTube", &CCutprocessData::waterTube},
        {"shieldRetainer", &CCutprocessData::shieldRetainer},
        {"shieldCup", &CCutprocessData::shieldCup},
        {"shieldCap", &CCutprocessData::shieldCap},
        {"shieldGasDistributor", &CCutprocessData::shieldGasDistributor},
        {"tip", &CCutprocessData::tip},
        {"plasmaGasDistributor", &CCutprocessData::plasmaGasDistributor},
        {"cartridge", &CCutprocessData::cartridge},
        {"reserved4", &CCutprocessData::reserved4},
        {"timePreheat", &CCutprocessData::timePreheat},
        {"timeSoftOxyStart", &CCutprocessData::timeSoftOxyStart},
        {"agcIgnitionFuel", &CCutprocessData::agcIgnitionFuel},
        {"agcIgnitionOxyHeat", &CCutprocessData::agcIgnitionOxyHeat},
        {"agcPreheatFuel", &CCutprocessData::agcPreheatFuel},
        {"agcPreheatOxyHeat", &CCutprocessData::agcPreheatOxyHeat},
        {"agcPierceFuel", &CCutprocessData::agcPierceFuel},
        {"agcPierceOxyHeat", &CCutprocessData::agcPierceOxyHeat},
        {"agcPierceOxyCut", &CCutprocessData::agcPierceOxyCut},
        {"agcCuttingFuel", &CCutprocessData::agcCuttingFuel},
        {"agcCuttingOxyHeat", &CCutprocessData::agcCuttingOxyHeat},
        {"agcCuttingOxyCut", &CCutprocessData::agcCuttingOxyCut},
        {"agcPilotFuel", &CCutprocessData::agcPilotFuel},
        {"agcPilotOxyHeat", &CCutprocessData::agcPilotOxyHeat},
        {"mgcFuelPressure", &CCutprocessData::mgcFuelPressure},
        {"mgcFuelFlowrate", &CCutprocessData::mgcFuelFlowrate},
        {"mgcOxyHeatPressure", &CCutprocessData::mgcOxyHeatPressure},
        {"mgcOxyHeatFlowrate", &CCutprocessData::mgcOxyHeatFlowrate},
        {"mgcOxyCutPressure", &CCutprocessData::mgcOxyCutPressure},
        {"cutSpeedLow", &CCutprocessData::cutSpeedLow},
        {"kerf", &CCutprocessData::kerf},
        {"creepTime", &CCutprocessData::creepTime},
        {"creepSpeed", &CCutprocessData::creepSpeed},
        {"transferHeight", &CCutprocessData::transferHeight},
        {"pierceHeight", &CCutprocessData::pierceHeight},
        {"cutHeight", &CCutprocessData::cutHeight},
        {"pierceHeightFactor", &CCutprocessData::pierceHeightFactor},
        {"pierceTime", &CCutprocessData::pierceTime},
        {"setArcVoltage", &CCutprocessData::setArcVoltage},
        {"cutHeightDelay", &CCutprocessData::cutHeightDelay},
        {"technology", &CCutprocessData::technology},
        {"process", &CCutprocessData::process},
        {"vendor", &CCutprocessData::vendor},
        {"revision", &CCutprocessData::revision},
        {"torchType", &CCutprocessData::torchType},
        {"materialType", &CCutprocessData::materialType},
        {"specificMaterial", &CCutprocessData::specificMaterial},
        {"processCurrent", &CCutprocessData::processCurrent},
        {"setArcCurrent", &CCutprocessData::setArcCurrent},
        {"cornerReduction", &CCutprocessData::cornerReduction},
        {"plasmaShieldGases", &CCutprocessData::plasmaShieldGases},
        {"mixGas1", &CCutprocessData::mixGas1},
        {"mixGas2", &CCutprocessData::mixGas2},
        {"autoPreflowPlasma", &CCutprocessData::autoPreflowPlasma},
        {"autoPreflowShield", &CCutprocessData::autoPreflowShield},
        {"autoCutflowPlasma", &CCutprocessData::autoCutflowPlasma},
        {"autoCutflowShield", &CCutprocessData::autoCutflowShield},
        {"manualPreflowPlasma", &CCutprocessData::manualPreflowPlasma},
        {"manualPreflowShield", &CCutprocessData::manualPreflowShield},
        {"manualCutflowPlasma", &CCutprocessData::manualCutflowPlasma},
        {"manualCutflowShield", &CCutprocessData::manualCutflowShield},
        {"markingDataset", &CCutprocessData::markingDataset},
        {"reserved5", &CCutprocessData::reserved5},
        {"reserved6", &CCutprocessData::reserved6},
        {"reserved7", &CCutprocessData::reserved7},
        {"reserved8", &CCutprocessData::reserved8},
        {"reserved9", &CCutprocessData::reserved9},
        {"reserved10", &CCutprocessData::reserved10},
        {"reserved11", &CCutprocessData::reserved11},
        {"cutSpeed", &CCutprocessData::cutSpeed},
    };
    return fields;
}

// The fields (and the id) in which `actual` differs from `expected`, as
// "name: actual != expected".
inline QStringList recordDifferences(const CCutprocessData &actual, const CCutprocessData &expected)
{
    QStringList out;
    if (actual.id != expected.id)
        out << QStringLiteral("id: %1 != %2").arg(actual.id).arg(expected.id);
    for (const auto &field : recordFields())
        if (actual.*field.second != expected.*field.second)
            out << QStringLiteral("%1: \"%2\" != \"%3\"")
                       .arg(QLatin1String(field.first), actual.*field.second,
                            expected.*field.second);
    return out;
}
