-- The cut chart list page's database: TableCutProcess is made here with a text id, so that a
-- row of id 'x1' can stand between the others (the store keeps a table it finds). Four
-- processes of two materials, 60 an oxy-fuel one; 59 repeats 57's nozzle.
DROP TABLE TableCutProcess;
CREATE TABLE TableCutProcess (id nchar, Technology nchar, Process nchar, Vendor nchar,
    Revision nchar, TorchType nchar, MaterialType nchar, SpecificMaterial nchar,
    ProcessCurrent integer, MaterialThickness nchar, PlasmaShieldGases nchar);
INSERT INTO TableCutProcess (id, Technology, Process, Vendor, Revision, TorchType, MaterialType,
    SpecificMaterial, ProcessCurrent, MaterialThickness, PlasmaShieldGases) VALUES
    ('57', 'Plasma', 'Standard', 'V', 'R1', 'HPR', 'Mild Steel', 'S235', 130, '10', 'O2/Air'),
    ('58', 'Plasma', 'Standard', 'V', 'R1', 'HPR', 'Stainless Steel', NULL, 80, '6', 'N2/N2'),
    ('x1', 'Plasma', 'Standard', 'V', 'R1', 'HPR', 'Mild Steel', NULL, 130, '10', 'O2/Air'),
    ('59', 'Plasma', 'Fine', 'W', NULL, 'MAX200', 'Mild Steel', NULL, 45, '3', 'Air/Air'),
    ('60', 'Oxy-Fuel', 'Standard', 'V', NULL, 'OXY', 'Mild Steel', NULL, 0, '20', 'O2/Propane');
INSERT INTO CutCharts (id, CutSpeed, CutSpeed_low, Kerf, PierceTime, CutHeightDelay, CreepTime,
    CreepSpeed, CutHeight, TransferHeight, PierceHeight, SetArcVoltage, SetArcCurrent,
    CornerReduction) VALUES
    (57, '2500', '1800', '1.7', '0.5', '0.05', '0.3', '60', '3.5', '4.0', '5.5', '120', 130, '80'),
    (58, '1900', NULL, '1.4', '0.4', NULL, NULL, NULL, '3.0', '3.5', '5.0', '140', 80, NULL),
    (59, '3000', NULL, '1.0', NULL, NULL, NULL, NULL, '1.5', '2.0', '3.0', '100', 45, NULL),
    (60, '450', NULL, '2.0', '30', NULL, NULL, NULL, '6.0', '7.0', '8.0', NULL, NULL, NULL);
INSERT INTO TableConsumables (id, ShieldRetainingCap, Shield, NozzleRetainingCap, Nozzle,
    SwirlRing, Electrode, WaterTube, ShieldRetainer, ShieldCup, ShieldCap, ShieldGasDistributor,
    Tip, PlasmaGasDistributor, Cartridge) VALUES
    (57, 'C01', 'C02', 'C03', 'N1', 'C05', 'C06', 'C07', 'C08', 'C09', 'C10', 'C11', 'C12',
     'C13', 'C14'),
    (58, NULL, NULL, NULL, 'N2', NULL, 'E58', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL),
    (59, NULL, NULL, NULL, 'N1', NULL, 'E59', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL),
    (60, NULL, NULL, NULL, 'HN60', 'CS60', 'CN60', 'HS60', NULL, NULL, NULL, NULL, NULL, NULL,
     NULL);
INSERT INTO PlasmaGasesManual (id, PreflowPlasma, PreflowShield, CutflowPlasma, CutflowShield)
    VALUES (57, '31', '32', '33', '34');
INSERT INTO OxyfuelGasesManual (id, TimePreheat, TimeSoftOxyStart, MGC_Fuel_Pressure,
    MGC_Fuel_Flowrate, MGC_OxyHeat_Pressure, MGC_OxyHeat_Flowrate, MGC_OxyCut_Pressure) VALUES
    (60, '12', '2', '0.5', '61', '62', '63', '64');
