-- The plasma cut chart list's loading: 1 has a row in CutCharts, TableConsumables and
-- TableCutProcess; 2 and 3 lack their consumables row; 4 has no TableCutProcess row; 5 has no
-- CutCharts row and stays out of the list.
INSERT INTO TableCutProcess (id, Technology, Process, Vendor, Revision, TorchType, MaterialType,
    SpecificMaterial, ProcessCurrent, MaterialThickness, PlasmaShieldGases) VALUES
    (1, 'Plasma', 'Standard', 'Hyp', 'R1', 'HPR', 'Mild Steel', 'S235', 130, '10 Ga', 'O2/Air'),
    (2, 'Plasma', 'Standard', 'Hyp', 'R1', 'HPR', 'Stainless Steel', '1.4301', 45, '1/4 In',
     'Air/Air'),
    (3, 'Plasma', 'Fine', 'Hyp', 'R2', 'HPR', 'Brass', NULL, 260, '6.0', 'N2/N2'),
    (5, 'Plasma', 'Bevel', 'Hyp', 'R1', 'HPR', 'Mild Steel', '', 200, '20.0', 'O2/Air');
INSERT INTO CutCharts (id, CutSpeed, CutSpeed_mid, CutSpeed_low, Kerf, PierceTime,
    CutHeightDelay, CreepTime, CreepSpeed, CutHeight, TransferHeight, PierceHeight,
    SetArcVoltage, SetArcCurrent, MixGas1, MixGas2, CornerReduction) VALUES
    (1, '2540', '2000', '1800', '1.7', '0.5', '0.3', '0.2', '50', '1.6', '3.2', '4.5', '128',
     125, '7', '8', '60'),
    (2, '3000', NULL, NULL, '1.2', '0.1', '0.2', '0.1', '60', '1.0', '2.0', '3.0', '110', 40,
     NULL, NULL, NULL),
    (3, '1500', NULL, NULL, '2.0', '0.9', '0.4', '0.3', '70', '2.5', '4.0', '5.0', '150', 250,
     NULL, NULL, NULL),
    (4, '900', NULL, NULL, '2.2', '1.0', '0.5', '0.4', '80', '3.0', '5.0', '6.0', '160', 200,
     NULL, NULL, NULL);
INSERT INTO TableConsumables (id, ShieldRetainingCap, Shield, NozzleRetainingCap, Nozzle,
    SwirlRing, Electrode, WaterTube, ShieldRetainer, ShieldCup, ShieldCap,
    ShieldGasDistributor, Tip, PlasmaGasDistributor, Cartridge) VALUES
    (1, 'k1', 'k2', 'k3', 'k4', 'k5', 'k6', 'k7', 'k8', 'k9', 'k10', 'k11', 'k12', 'k13', 'k14'),
    (4, NULL, NULL, NULL, '220990', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL);
