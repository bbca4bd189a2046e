#pragma once

#include <QString>

class QSqlDatabase;

// CCutprocessData: one plasma cut process, every value held as the text the cut chart database
// stores, plus the process id that the seven cut chart tables share (-1: none). A plain value:
// whoever makes one owns it (the core object holds its selection record, the cut chart store
// its current record). Used on the GUI thread.
class CCutprocessData
{
public:
    CCutprocessData();

    // Empties every text; `origin` and `id` keep their values (`cornerReduction` is emptied
    // too).
    void clearRecord();
    // Clears the record, then copies every field of `other`, `origin` and `id` included.
    void load(const CCutprocessData *other);

    // Reads process `id` from the open connection `db` (neither opened nor closed): the record
    // is cleared, takes `id`, then each table's row of that id fills its fields (NULL gives
    // empty text); a row of OxyfuelGasesManual replaces the two oxy-fuel times.
    void loadRecord(int id, QSqlDatabase *db);
    // The same on the store's connection `kdb`, opened when closed and left open; when it cannot
    // be opened the record stays as it was.
    void loadRecord(int id);
    // Writes the record into the cut chart database of `kdb` in one transaction: normalises
    // the record (identity texts simplified, decimal commas made points), finds or adds the
    // process by its identity and writes its rows; the record's own `id` is not used. True
    // when the process was written; on any failed write nothing of it stays. Opens `kdb` when
    // closed and closes it after; when it cannot be opened nothing happens (false).
    // How the save finds the process: by the keys the record gives (an empty key matches any
    // value), or by its whole identity (an empty key only an empty column).
    enum class Identity { GivenKeys, AllKeys };
    bool saveRecord(Identity match = Identity::GivenKeys);
    // The steps of saveRecord on the open connection `db`, with no transaction and no close:
    // the import runs it inside its own savepoints. False at the first failed write (the
    // caller rolls back) or when no process id was found or added.
    bool writeRecord(QSqlDatabase *db, Identity match = Identity::GivenKeys);
    // Publishes the record as the cut process variables from 7600 + `offset`.
    void copy2vars(int offset);
    // Fills the cut values from the machine's present settings (ccutprocessdata_snapshot.cpp):
    // the cut speeds, kerf, torch height control times and heights, creep time and percentage,
    // arc voltage, G-variable 7156 as the current, the process identity texts and consumables
    // of string variables 7684 to 7687 and 7625 to 7638. Numbers are written with six
    // significant digits; a field whose setting does not exist keeps its text. PLC values are
    // divided by their item's numeric, non-zero "KX", the factor applying a record multiplies
    // by (else the pierce time in ms, the heights in 1/100 or, with axis-plus0, 1/1000). The
    // thickness, torch type, material, gases, origin and id are not touched. GUI thread.
    void snapshot();

    QString materialThickness;
    QString origin;
    QString reserved1;
    QString reserved2;
    QString reserved3;
    QString extraValue1;
    QString extraValue2;
    // The torch consumables' part numbers.
    QString shieldRetainingCap;
    QString shield;
    QString nozzleRetainingCap;
    QString nozzle;
    QString swirlRing;
    QString electrode;
    QString waterTube;
    QString shieldRetainer;
    QString shieldCup;
    QString shieldCap;
    QString shieldGasDistributor;
    QString tip;
    QString plasmaGasDistributor;
    QString cartridge;
    QString reserved4;
    // Oxy-fuel: the two times serve the automatic and the manual gas control alike.
    QString timePreheat;
    QString timeSoftOxyStart;
    QString agcIgnitionFuel;
    QString agcIgnitionOxyHeat;
    QString agcPreheatFuel;
    QString agcPreheatOxyHeat;
    QString agcPierceFuel;
    QString agcPierceOxyHeat;
    QString agcPierceOxyCut;
    QString agcCuttingFuel;
    QString agcCuttingOxyHeat;
    QString agcCuttingOxyCut;
    QString agcPilotFuel;
    QString agcPilotOxyHeat;
    QString mgcFuelPressure;
    QString mgcFuelFlowrate;
    QString mgcOxyHeatPressure;
    QString mgcOxyHeatFlowrate;
    QString mgcOxyCutPressure;
    int id;
    QString cutSpeedLow;
    QString kerf;
    QString creepTime;
    QString creepSpeed;
    QString transferHeight;
    QString pierceHeight;
    QString cutHeight;
    // The pierce height in percent of the cut height; when set, saveRecord stores the pierce
    // height made from it.
    QString pierceHeightFactor;
    QString pierceTime;
    QString setArcVoltage;
    QString cutHeightDelay;
    // The process identity.
    QString technology;
    QString process;
    QString vendor;
    QString revision;
    QString torchType;
    QString materialType;
    QString specificMaterial;
    QString processCurrent;
    QString setArcCurrent;
    QString cornerReduction;
    QString plasmaShieldGases;
    QString mixGas1;
    QString mixGas2;
    // The plasma gas console flows, automatic and manual.
    QString autoPreflowPlasma;
    QString autoPreflowShield;
    QString autoCutflowPlasma;
    QString autoCutflowShield;
    QString manualPreflowPlasma;
    QString manualPreflowShield;
    QString manualCutflowPlasma;
    QString manualCutflowShield;
    QString markingDataset;
    QString reserved5;
    QString reserved6;
    QString reserved7;
    QString reserved8;
    QString reserved9;
    QString reserved10;
    QString reserved11;
    QString cutSpeed;
};
