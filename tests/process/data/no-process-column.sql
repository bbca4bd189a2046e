-- Every table and CutCharts.CornerReduction, but TableCutProcess without its Process column
-- and TableConsumables with the first seven part columns only.
CREATE TABLE CutCharts (id integer primary key, CutSpeed nchar, CutSpeed_mid nchar,
    CutSpeed_low nchar, Kerf nchar, PierceTime nchar, CutHeightDelay nchar, CreepTime nchar,
    CreepSpeed nchar, CutHeight nchar, TransferHeight nchar, PierceHeight nchar,
    SetArcVoltage nchar, SetArcCurrent integer, MixGas1 nchar, MixGas2 nchar,
    CornerReduction nchar);
CREATE TABLE TableCutProcess (id integer primary key, Technology nchar, Vendor nchar,
    Revision nchar, TorchType nchar, MaterialType nchar, SpecificMaterial nchar,
    ProcessCurrent integer, MaterialThickness nchar, PlasmaShieldGases nchar);
CREATE TABLE TableConsumables (id integer primary key, ShieldRetainingCap nchar, Shield nchar,
    NozzleRetainingCap nchar, Nozzle nchar, SwirlRing nchar, Electrode nchar, WaterTube nchar);
CREATE TABLE PlasmaGasesAuto (id integer primary key, PreflowPlasma nchar, PreflowShield nchar,
    CutflowPlasma nchar, CutflowShield nchar);
CREATE TABLE PlasmaGasesManual (id integer primary key, PreflowPlasma nchar,
    PreflowShield nchar, CutflowPlasma nchar, CutflowShield nchar);
CREATE TABLE OxyfuelGasesAuto (id integer primary key, TimePreheat nchar);
CREATE TABLE OxyfuelGasesManual (id integer primary key, TimePreheat nchar);
CREATE TABLE TorchImages (id integer primary key, Image BLOB);
