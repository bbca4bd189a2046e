-- Processes for the cut chart editor: 1 and 2 differ in the specific material only, 2 holds
-- every cut value and both gas rows; 3 has no CutCharts row; 4 differs in every key.
INSERT INTO TableCutProcess (id, Technology, Process, Vendor, Revision, TorchType, MaterialType,
    SpecificMaterial, ProcessCurrent, MaterialThickness, PlasmaShieldGases) VALUES
    (1, 'Plasma', 'Standard', 'Hyp', 'R1', 'HPR', 'Mild Steel', 'Accurate Hole', 130, '6.0', 'O2/Air'),
    (2, 'Plasma', 'Standard', 'Hyp', 'R1', 'HPR', 'Mild Steel', '', 130, '6.0', 'O2/Air'),
    (3, 'Plasma', 'Standard', 'Hyp', 'R1', 'HPR', 'Mild Steel', '', 130, '10.0', 'O2/Air'),
    (4, 'Plasma', 'Fine', 'Hyp', 'R2', 'MAX200', 'Stainless Steel', '', 45, '1.5', 'Air/Air'),
    (5, 'Plasma', 'Standard', 'Hyp', 'R1', 'HPR', 'Mild Steel', '', 130, '12.0', 'O2/Air');
INSERT INTO CutCharts (id, CutSpeed, Kerf, PierceTime, CutHeightDelay, CreepTime, CreepSpeed,
    CutHeight, TransferHeight, PierceHeight, SetArcVoltage, SetArcCurrent) VALUES
    (1, '1800', '2.0', '0.4', '0.2', '0.1', '40', '2.5', '5.0', '6.0', '120', '130'),
    (2, '2180', '2.3', '0.5', '0.3', '0.2', '50', '2.8', '5.6', '7.0', '132', '130'),
    (4, '3300', '1.1', '0.1', '0.0', '0.0', '60', '1.5', '3.0', '3.8', '98', '45'),
    (5, '1500', '2.6', '0.9', '0.5', '0.3', '55', '3.0', '6.0', '7.5', '140', '130');
INSERT INTO PlasmaGasesAuto (id, PreflowPlasma, PreflowShield, CutflowPlasma, CutflowShield)
    VALUES (2, '20', '31', '42', '53');
INSERT INTO PlasmaGasesManual (id, PreflowPlasma, PreflowShield, CutflowPlasma, CutflowShield)
    VALUES (2, '24', '35', '46', '57');
