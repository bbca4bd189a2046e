-- A cut chart database of an older program version: CutCharts under its old small-letter
-- name and without CornerReduction, TableConsumables with the first seven part columns only.
CREATE TABLE cutcharts (id integer primary key, CutSpeed nchar, CutSpeed_mid nchar,
    CutSpeed_low nchar, Kerf nchar, PierceTime nchar, CutHeightDelay nchar, CreepTime nchar,
    CreepSpeed nchar, CutHeight nchar, TransferHeight nchar, PierceHeight nchar,
    SetArcVoltage nchar, SetArcCurrent integer, MixGas1 nchar, MixGas2 nchar);
CREATE TABLE TableCutProcess (id integer primary key, Technology nchar, Process nchar,
    Vendor nchar, Revision nchar, TorchType nchar, MaterialType nchar, SpecificMaterial nchar,
    ProcessCurrent integer, MaterialThickness nchar, PlasmaShieldGases nchar);
CREATE TABLE TableConsumables (id integer primary key, ShieldRetainingCap nchar, Shield nchar,
    NozzleRetainingCap nchar, Nozzle nchar, SwirlRing nchar, Electrode nchar, WaterTube nchar);
INSERT INTO cutcharts (id, CutSpeed, CutSpeed_mid, Kerf, SetArcCurrent) VALUES (3, '2540', '2000', '1.7', 130);
INSERT INTO TableCutProcess (id, Technology, Process, Vendor, TorchType, MaterialType,
    ProcessCurrent, MaterialThickness, PlasmaShieldGases)
    VALUES (3, 'Plasma', 'Standard', 'Hyp', 'HPR', 'Mild Steel', 130, '10.0', 'O2/Air');
INSERT INTO TableConsumables (id, Shield, Nozzle, Electrode) VALUES (3, '220747', '220646', '220669');
