-- Processes for loading and applying: 5 has a row in each of the seven tables (its arc current
-- 130 differs from its identity's current 125); 6 has CutCharts, TableConsumables,
-- PlasmaGasesAuto and OxyfuelGasesAuto rows only, no identity, no corner reduction; 899 only
-- its cut speed, so that the next custom record takes the id 900.
INSERT INTO TableCutProcess (id, Technology, Process, Vendor, Revision, TorchType, MaterialType,
    SpecificMaterial, ProcessCurrent, MaterialThickness, PlasmaShieldGases) VALUES
    (5, 'Plasma', 'Standard', 'Hypertherm', 'R7', 'HPR', 'Mild Steel', '  S235   JR ', 125,
     '10.0', 'O2/Air');
INSERT INTO CutCharts (id, CutSpeed, CutSpeed_mid, CutSpeed_low, Kerf, PierceTime,
    CutHeightDelay, CreepTime, CreepSpeed, CutHeight, TransferHeight, PierceHeight,
    SetArcVoltage, SetArcCurrent, MixGas1, MixGas2, CornerReduction) VALUES
    (5, '2500', '2000', '1800', '1.7', '0.5', '0.05', '0.3', '60', '3.5', '4.0', '5.5', '120',
     130, '10', '20', '80'),
    (6, '1500', '1400', '1300', '1.2', '0.2', '0.4', '0.1', '50', '2.5', '3.0', '4.5', '110',
     45, '11', '12', NULL),
    (899, '900', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL,
     NULL, NULL);
INSERT INTO TableConsumables (id, ShieldRetainingCap, Shield, NozzleRetainingCap, Nozzle,
    SwirlRing, Electrode, WaterTube, ShieldRetainer, ShieldCup, ShieldCap, ShieldGasDistributor,
    Tip, PlasmaGasDistributor, Cartridge) VALUES
    (5, 'C01', 'C02', 'C03', 'C04', 'C05', 'C06', 'C07', 'C08', 'C09', 'C10', 'C11', 'C12',
     'C13', 'C14'),
    (6, 'D01', 'D02', 'D03', 'D04', 'D05', 'D06', 'D07', 'D08', 'D09', 'D10', 'D11', 'D12',
     'D13', 'D14');
INSERT INTO PlasmaGasesAuto (id, PreflowPlasma, PreflowShield, CutflowPlasma, CutflowShield)
    VALUES (5, '21', '22', '23', '24'), (6, '11', '12', '13', '14');
INSERT INTO PlasmaGasesManual (id, PreflowPlasma, PreflowShield, CutflowPlasma, CutflowShield)
    VALUES (5, '31', '32', '33', '34');
INSERT INTO OxyfuelGasesAuto (id, TimePreheat, TimeSoftOxyStart, AGC_Ignition_Fuel,
    AGC_Ignition_OxyHeat, AGC_Preheat_Fuel, AGC_Preheat_OxyHeat, AGC_Pierce_Fuel,
    AGC_Pierce_OxyHeat, AGC_Pierce_OxyCut, AGC_Cutting_Fuel, AGC_Cutting_OxyHeat,
    AGC_Cutting_OxyCut, AGC_Pilot_Fuel, AGC_Pilot_OxyHeat) VALUES
    (5, '1.5', '2.5', '41', '42', '43', '44', '45', '46', '47', '48', '49', '50', '51', '52'),
    (6, '7.5', '8.5', '71', '72', '73', '74', '75', '76', '77', '78', '79', '80', '81', '82');
INSERT INTO OxyfuelGasesManual (id, TimePreheat, TimeSoftOxyStart, MGC_Fuel_Pressure,
    MGC_Fuel_Flowrate, MGC_OxyHeat_Pressure, MGC_OxyHeat_Flowrate, MGC_OxyCut_Pressure) VALUES
    (5, '3.5', '4.5', '61', '62', '63', '64', '65');
