// The cut process variables: a plasma cut process record published into the G-variables and
// string variables of the 7600 block (the active process, offset 0) or of the 7700 block (the
// preview of the work screen's cut chart view, offset 100). GUI thread.
#include <machine/zelcnc.h>

#include <machine/ccutprocessdata.h>

#include <QDebug>

namespace
{

using R = CCutprocessData;
using Field = QString CCutprocessData::*;

// A variable of the 7600 block and the record's field it takes.
struct ProcessVariable {
    int number;
    Field field;
};

// The numbers written before the id, in their order.
const ProcessVariable NumbersBeforeId[] = {
    {7605, &R::cutSpeed},           {7606, &R::cutSpeedLow},
    {7601, &R::kerf},               {7602, &R::materialThickness},
    {7603, &R::timePreheat},        {7604, &R::timeSoftOxyStart},
    {7610, &R::agcIgnitionFuel},    {7611, &R::agcIgnitionOxyHeat},
    {7612, &R::agcPreheatFuel},     {7688, &R::agcPreheatOxyHeat},
    {7613, &R::agcPierceFuel},      {7614, &R::agcPierceOxyCut},
    {7615, &R::agcPierceOxyHeat},   {7616, &R::agcCuttingFuel},
    {7617, &R::agcCuttingOxyHeat},  {7618, &R::agcCuttingOxyCut},
    {7619, &R::agcPilotFuel},       {7620, &R::agcPilotOxyHeat}};

// The numbers written after the id, in their order.
const ProcessVariable NumbersAfterId[] = {
    {7664, &R::mgcFuelPressure},     {7665, &R::mgcFuelFlowrate},
    {7666, &R::mgcOxyHeatPressure},  {7667, &R::mgcOxyHeatFlowrate},
    {7668, &R::mgcOxyCutPressure},   {7640, &R::pierceTime},
    {7641, &R::transferHeight},      {7642, &R::pierceHeight},
    {7643, &R::cutHeight},           {7644, &R::cutHeightDelay},
    {7645, &R::setArcVoltage},       {7650, &R::creepTime},
    {7651, &R::creepSpeed},          {7652, &R::mixGas1},
    {7653, &R::mixGas2},             {7660, &R::autoPreflowPlasma},
    {7661, &R::autoPreflowShield},   {7662, &R::autoCutflowPlasma},
    {7663, &R::autoCutflowShield},   {7670, &R::manualPreflowPlasma},
    {7671, &R::manualPreflowShield}, {7672, &R::manualCutflowPlasma},
    {7673, &R::manualCutflowShield}, {7675, &R::processCurrent},
    {7676, &R::setArcCurrent},       {7677, &R::cornerReduction}};

// The texts written before the gas pair code. The material comes before the thickness, so the
// process title 7690 that the core object makes of the two ends with the new pair.
const ProcessVariable TextsBeforeGasCode[] = {
    {7680, &R::torchType},           {7681, &R::materialType},
    {7602, &R::materialThickness},   {7682, &R::specificMaterial},
    {7683, &R::plasmaShieldGases},   {7670, &R::manualPreflowPlasma},
    {7671, &R::manualPreflowShield}, {7672, &R::manualCutflowPlasma},
    {7673, &R::manualCutflowShield}, {7660, &R::autoPreflowPlasma},
    {7661, &R::autoPreflowShield},   {7662, &R::autoCutflowPlasma},
    {7663, &R::autoCutflowShield},   {7664, &R::mgcFuelPressure},
    {7665, &R::mgcFuelFlowrate},     {7666, &R::mgcOxyHeatPressure},
    {7667, &R::mgcOxyHeatFlowrate},  {7668, &R::mgcOxyCutPressure}};

// The process name.
const int ProcessVariableNumber = 7684;
const int GasPairVariable = 7683;
const int IdVariable = 7600;

// The texts written after the process name: the identity, then the torch consumables.
const ProcessVariable TextsAfterProcess[] = {
    {7685, &R::vendor},
    {7686, &R::technology},
    {7687, &R::revision},
    {7630, &R::shieldRetainingCap},
    {7631, &R::shield},
    {7632, &R::nozzleRetainingCap},
    {7633, &R::nozzle},
    {7634, &R::swirlRing},
    {7635, &R::electrode},
    {7636, &R::waterTube},
    {7625, &R::shieldCap},
    {7626, &R::shieldCup},
    {7627, &R::cartridge},
    {7628, &R::plasmaGasDistributor},
    {7629, &R::shieldGasDistributor},
    {7637, &R::shieldRetainer},
    {7638, &R::tip}};

// The code of one gas name; exact, case-sensitive names, 0 for "None" and any other text.
int gasCode(const QString &gas)
{
    static const struct {
        const char *name;
        int code;
    } Gases[] = {{"O2", 1}, {"CO2", 2}, {"H35", 3}, {"H35 N2", 4}, {"Air", 5},
                 {"N2", 6}, {"CH4", 7}, {"F5", 8},  {"H5", 9}};
    for (const auto &g : Gases) {
        if (gas == QLatin1String(g.name))
            return g.code;
    }
    return 0;
}

} // namespace

int ZelCNC::gasPairCode(const QString &gases)
{
    const QStringList parts = gases.split(QLatin1Char('/'));
    if (parts.size() != 2)
        return 0;
    return 256 * gasCode(parts.at(0)) + gasCode(parts.at(1));
}

void ZelCNC::cutprocess2vars(int offset, CCutprocessData *process)
{
    if (!process) {
        qDebug() << "ZelCNC::cutprocess2vars: no record";
        return;
    }
    const CCutprocessData &r = *process;
    for (const ProcessVariable &v : NumbersBeforeId)
        addGVariable(v.number + offset, r.*v.field);
    addGVariable(IdVariable + offset, double(r.id));
    for (const ProcessVariable &v : NumbersAfterId)
        addGVariable(v.number + offset, r.*v.field);
    for (const ProcessVariable &v : TextsBeforeGasCode)
        setSVariable(v.number + offset, r.*v.field);
    addGVariable(GasPairVariable + offset, double(gasPairCode(r.plasmaShieldGases)));
    setSVariable(ProcessVariableNumber + offset, r.process);
    if (offset == 0)
        qDebug() << "copy2vars:::setSVariable(GVAR_CUTPROCESS_PROCESS)" << r.process;
    for (const ProcessVariable &v : TextsAfterProcess)
        setSVariable(v.number + offset, r.*v.field);
}
