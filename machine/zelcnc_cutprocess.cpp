// The cut process variables: a plasma cut process record published into the G-variables and
// string variables of the 7600 block (the active process, offset 0) or of the 7700 block (the
// preview of the work screen's cut chart view, offset 100). GUI thread.
#include <machine/machineshared.h>
#include <machine/zelcnc.h>

#include <machine/ccutprocessdata.h>

#include <QDebug>

namespace
{

// A variable of the 7600 block and the record's field it takes.
struct ProcessVariable {
    // The number is that of the 7600 block; cutprocess2vars adds the offset when it writes, so one
    // table serves both blocks: 7605 stays 7605 at offset 0 and becomes 7705 at offset 100.
    int number;
    // Numbers and texts share this one pointer-to-member type, which lets a field such as
    // materialThickness stand both in a number table and in a text table.
    ChartField field;
};

// The numbers written before the id, in their order.
const ProcessVariable NumbersBeforeId[] = {{7605, &Chart::cutSpeed},
                                           {7606, &Chart::cutSpeedLow},
                                           {7601, &Chart::kerf},
                                           {7602, &Chart::materialThickness},
                                           {7603, &Chart::timePreheat},
                                           {7604, &Chart::timeSoftOxyStart},
                                           {7610, &Chart::agcIgnitionFuel},
                                           {7611, &Chart::agcIgnitionOxyHeat},
                                           {7612, &Chart::agcPreheatFuel},
                                           {7688, &Chart::agcPreheatOxyHeat},
                                           {7613, &Chart::agcPierceFuel},
                                           {7614, &Chart::agcPierceOxyCut},
                                           {7615, &Chart::agcPierceOxyHeat},
                                           {7616, &Chart::agcCuttingFuel},
                                           {7617, &Chart::agcCuttingOxyHeat},
                                           {7618, &Chart::agcCuttingOxyCut},
                                           {7619, &Chart::agcPilotFuel},
                                           {7620, &Chart::agcPilotOxyHeat}};

// The numbers written after the id, in their order.
const ProcessVariable NumbersAfterId[] = {{7664, &Chart::mgcFuelPressure},
                                          {7665, &Chart::mgcFuelFlowrate},
                                          {7666, &Chart::mgcOxyHeatPressure},
                                          {7667, &Chart::mgcOxyHeatFlowrate},
                                          {7668, &Chart::mgcOxyCutPressure},
                                          {7640, &Chart::pierceTime},
                                          {7641, &Chart::transferHeight},
                                          {7642, &Chart::pierceHeight},
                                          {7643, &Chart::cutHeight},
                                          {7644, &Chart::cutHeightDelay},
                                          {7645, &Chart::setArcVoltage},
                                          {7650, &Chart::creepTime},
                                          {7651, &Chart::creepSpeed},
                                          {7652, &Chart::mixGas1},
                                          {7653, &Chart::mixGas2},
                                          {7660, &Chart::autoPreflowPlasma},
                                          {7661, &Chart::autoPreflowShield},
                                          {7662, &Chart::autoCutflowPlasma},
                                          {7663, &Chart::autoCutflowShield},
                                          {7670, &Chart::manualPreflowPlasma},
                                          {7671, &Chart::manualPreflowShield},
                                          {7672, &Chart::manualCutflowPlasma},
                                          {7673, &Chart::manualCutflowShield},
                                          {7675, &Chart::processCurrent},
                                          {7676, &Chart::setArcCurrent},
                                          {7677, &Chart::cornerReduction}};

// The texts written before the gas pair code. The material comes before the thickness, so the
// process title 7690 that the core object makes of the two ends with the new pair.
const ProcessVariable TextsBeforeGasCode[] = {
    {7680, &Chart::torchType},           {7681, &Chart::materialType},
    {7602, &Chart::materialThickness},   {7682, &Chart::specificMaterial},
    {7683, &Chart::plasmaShieldGases},   {7670, &Chart::manualPreflowPlasma},
    {7671, &Chart::manualPreflowShield}, {7672, &Chart::manualCutflowPlasma},
    {7673, &Chart::manualCutflowShield}, {7660, &Chart::autoPreflowPlasma},
    {7661, &Chart::autoPreflowShield},   {7662, &Chart::autoCutflowPlasma},
    {7663, &Chart::autoCutflowShield},   {7664, &Chart::mgcFuelPressure},
    {7665, &Chart::mgcFuelFlowrate},     {7666, &Chart::mgcOxyHeatPressure},
    {7667, &Chart::mgcOxyHeatFlowrate},  {7668, &Chart::mgcOxyCutPressure}};

// The process name.
const int ProcessVariableNumber = 7684;
// The number is used twice: TextsBeforeGasCode puts the gas names into string variable 7683, and
// G-variable 7683 takes the code that gasPairCode makes of those names.
const int GasPairVariable = 7683;
const int IdVariable = 7600;

// The texts written after the process name: the identity, then the torch consumables.
const ProcessVariable TextsAfterProcess[] = {{7685, &Chart::vendor},
                                             {7686, &Chart::technology},
                                             {7687, &Chart::revision},
                                             {7630, &Chart::shieldRetainingCap},
                                             {7631, &Chart::shield},
                                             {7632, &Chart::nozzleRetainingCap},
                                             {7633, &Chart::nozzle},
                                             {7634, &Chart::swirlRing},
                                             {7635, &Chart::electrode},
                                             {7636, &Chart::waterTube},
                                             {7625, &Chart::shieldCap},
                                             {7626, &Chart::shieldCup},
                                             {7627, &Chart::cartridge},
                                             {7628, &Chart::plasmaGasDistributor},
                                             {7629, &Chart::shieldGasDistributor},
                                             {7637, &Chart::shieldRetainer},
                                             {7638, &Chart::tip}};

// The code of one gas name; exact, case-sensitive names, 0 for "None" and any other text.
int gasCode(const QString &gas)
{
    // Codes start at 1 because 0 stands for no match, and each must stay below 256 so that it fits
    // its byte of the pair code. A new gas needs a code not yet used, or two different pairs would
    // get the same number.
    static const struct {
        const char *name;
        int code;
    } Gases[] = {{"O2", 1}, {"CO2", 2}, {"H35", 3}, {"H35 N2", 4}, {"Air", 5},
                 {"N2", 6}, {"CH4", 7}, {"F5", 8},  {"H5", 9}};
    for (const auto &g : Gases) {
        // The whole name is compared, so "H35" does not match the entry "H35 N2" and the order of
        // the table has no effect on the result.
        if (gas == QLatin1String(g.name))
            return g.code;
    }
    return 0;
}

} // namespace

// Packs two gas names separated by "/" into one number, the first in the high byte and the second
// in the low byte: "O2/Air" gives 256 * 1 + 5 = 261, and "Air/O2" gives 256 * 5 + 1 = 1281.
int ZelCNC::gasPairCode(const QString &gases)
{
    // Empty parts are kept and blanks are not trimmed: "O2/" still has two parts and gives 256,
    // while in "O2 / Air" neither part matches a name and the result is 0. A text without "/" or
    // with two of them also gives 0.
    const QStringList parts = gases.split(QLatin1Char('/'));
    if (parts.size() != 2)
        return 0;
    return 256 * gasCode(parts.at(0)) + gasCode(parts.at(1));
}

// The sequence of writes is fixed: numbers, id, further numbers, texts, pair code, process name,
// remaining texts. The record is only read, and the offset shifts every number alike, so both
// blocks keep the same layout.
void ZelCNC::cutprocess2vars(int offset, CCutprocessData *process)
{
    // A null record leaves the variables of the block as they were; nothing is cleared.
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
    // Several fields come here a second time: materialThickness went into G-variable 7602 above
    // and now goes into string variable 7602, so a changed number has to be changed in both
    // tables.
    for (const ProcessVariable &v : TextsBeforeGasCode)
        setSVariable(v.number + offset, r.*v.field);
    // The code is made from the record's text, not read back from string variable 7683. A text
    // that is no valid pair is published too, as 0, rather than skipped.
    addGVariable(GasPairVariable + offset, double(gasPairCode(r.plasmaShieldGases)));
    setSVariable(ProcessVariableNumber + offset, r.process);
    // The preview at offset 100 is not logged, so the log shows changes of the active process
    // alone.
    if (offset == 0)
        qDebug() << "copy2vars:::setSVariable(GVAR_CUTPROCESS_PROCESS)" << r.process;
    for (const ProcessVariable &v : TextsAfterProcess)
        setSVariable(v.number + offset, r.*v.field);
}
