-- Processes for the lookups and lists: 1 and 2 differ in thickness only; 3 and 4 share every
-- key; 7 has a row in each of the seven tables.
INSERT INTO TableCutProcess (id, Technology, Process, Vendor, Revision, TorchType, MaterialType,
    SpecificMaterial, ProcessCurrent, MaterialThickness, PlasmaShieldGases) VALUES
    (1, 'Plasma', 'Standard', 'Hyp', 'R1', 'HPR', 'Mild Steel', 'S235', 130, '10.0', 'O2/Air'),
    (2, 'Plasma', 'Standard', 'Hyp', 'R1', 'HPR', 'Mild Steel', '', 130, '10.5', 'O2/Air'),
    (3, 'Plasma', 'Fine', 'hyp', 'R2', 'HPR', 'Stainless Steel', '1.4301', 45, '6.0', 'Air/Air'),
    (4, 'Plasma', 'Fine', 'hyp', 'R2', 'HPR', 'Stainless Steel', '1.4571', 45, '6.0', 'Air/Air'),
    (5, 'Laser', 'Standard', 'Hyp', 'R1', 'MAX200', 'Aluminum', NULL, 200, '3.0', 'N2/N2'),
    (7, 'Plasma', 'Bevel', 'Hyp', 'R1', 'HPR', 'Mild Steel', '', 260, '20.0', 'O2/Air');
INSERT INTO CutCharts (id, CutSpeed, CutSpeed_mid) VALUES (7, '1200', '900');
INSERT INTO PlasmaGasesAuto (id, PreflowPlasma) VALUES (7, '20');
INSERT INTO PlasmaGasesManual (id, PreflowPlasma) VALUES (7, '21');
INSERT INTO TableConsumables (id, Nozzle) VALUES (1, '220646'), (3, ''), (7, '220990'), (4, '220646');
INSERT INTO OxyfuelGasesAuto (id, TimePreheat) VALUES (7, '1.0');
INSERT INTO OxyfuelGasesManual (id, TimePreheat) VALUES (7, '2.0');
