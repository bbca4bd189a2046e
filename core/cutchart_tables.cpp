#include <core/cutchart_tables.h>

const char *const TorchTypes[TorchTypeCount] = {
    "MAX200", "SE200", "HT4400", "FineLine200", "FineLine100", "LH2100S", "LH2100T", "LH2125S",
    "LH2125T", "PAC186", "T80M", "MAX100", "MAX100D", "ArcWriter", "PAC620", "PAC123", "PAC125",
    "T60M", "T100M", "HySpeed", "HPR", "LH1510S", "LH1510T", "LH1575S", "LH1575T", "FineLine260",
    "FineCut", "Spirit275", "HSD", "Spirit400", "HPR Bevel", "TDC XT300", "TDC XT301", "HPRXD",
    "HPRXD Bevel", "T45M", "HPRXD Thick Pierce", "LF150", "HyPro2000", "TDC XT300 Bevel",
    "Powermax45", "Powermax65", "Powermax85", "HyPro2000(Silver)", "Duramax", "Harris Model 80",
    "Marris Model 98", "Victor MT 200", "Victor MT 300", "Powermax105", "Low Speed FineCut",
    "MAXPRO200", "Duramax Hyapm", "PAC620", "FlexCut 125", "Reserved2", "Reserved3", "Reserved4",
    "Reserved5", "Reserved6", "Reserved7", "Reserved8", "Reserved9", "Reserved10", "Reserved11",
    "Reserved12", "Reserved13", "Reserved14", "Reserved15", "Reserved16", "Reserved17",
    "Reserved18", "Reserved19", "Reserved20", "Reserved21", "Reserved22", "Reserved23",
    "Reserved24", "Reserved25", "Reserved26", "Reserved27", "Reserved28", "Reserved29",
    "Reserved30", "APR150K/APR150KM", "APR200", "APR400"};

const char *const PlasmaShieldGasesArray[PlasmaShieldGasesCount] = {
    "Air/Air", "O2/Air", "O2/O2", "N2/Air", "N2/CO2", "None/N2", "O2/N2", "CH4/N2", "H35/N2",
    "H5/N2", "Air/N2", "N2/N2", "CO2/N2", "None/Air", "CH4/Air", "O2-N2/Air", "O2-N2/O2", "O2",
    "N2", "N2/None", "Air", "F5/N2", "H35&N2/N2", "H17/N2", "Ar/Ar", "Air/Ar", "Ar/Air"};

const qint32 plasma_current_array[PlasmaCurrentCount] = {
    5, 7, 8, 9, 10, 15, 18, 20, 22, 25, 30, 35, 40, 45, 50, 55, 60, 65, 70, 85, 100, 105, 125, 130,
    150, 200, 260, 275, 300, 340, 400, 500, 600, 760, 800, 1000};
