#pragma once

#include <machine/ccutprocessdata.h>

// One column of a cut chart table and the record's field it goes to (null: passed over).
struct CutchartColumn {
    const char *column;
    QString CCutprocessData::*field;
};

// The identity columns of TableCutProcess, in the table's order.
extern const CutchartColumn TableCutProcessColumns[10];
// The 14 part columns of TableConsumables, in the table's order; the custom cut chart file
// names the parts by the same keys.
extern const CutchartColumn ConsumableColumns[14];
// The columns of OxyfuelGasesAuto and OxyfuelGasesManual, in the tables' order.
extern const CutchartColumn OxyfuelAutoColumns[14];
extern const CutchartColumn OxyfuelManualColumns[7];
// The fields of the flow columns PreflowPlasma, PreflowShield, CutflowPlasma, CutflowShield of
// PlasmaGasesAuto and PlasmaGasesManual.
extern QString CCutprocessData::*const PlasmaAutoFields[4];
extern QString CCutprocessData::*const PlasmaManualFields[4];
