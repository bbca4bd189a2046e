#pragma once

#include <QString>
#include <QStringList>

class ZelSettingsReader;

// DrivesCfgFormat: how the profile writes the axes and motors settings, read the same way by
// the profile loader (ZelCNC::tabdrivescfg_init) and by the axes and motors page, so what the
// page shows is what the machine runs with after a load. Stateless; GUI thread.
class DrivesCfgFormat
{
public:
    // Mapping codes of an axis: the stored names, index = code ("x1" 0 ... "c2" 8, "linear" 9,
    // "rotational" 10). A name not among them, or none, reads as code 0.
    static const QStringList &mappingNames();
    static int mappingCode(const QString &name);

    // Motor axis codes: the fourteen texts, index = code ("X" 0 ... "E" 11, "X-Y" 12, "X+Y" 13).
    static const QStringList &motorAxisNames();
    // The code of a motor text by its beginning ("X-Y" and "X+Y" before "X"); no match gives
    // 0 ("X"). Inverted when the text ends with "-".
    static int motorAxisCode(const QString &text);
    static bool motorInverted(const QString &text);
    // The motor byte of a text: the code in bits 0 to 3, 16 when inverted.
    static int motorByte(const QString &text);
    // The stored text: the axis text followed by "-" (inverted) or "+".
    static QString motorText(int code, bool inverted);

    // A backlash text as a number, 0 when it does not read as one; a negative backlash is
    // kept in the profile as typed and drives as 0 (units).
    static double backlashNumber(const QString &text);
    static double backlashDriven(double number) { return number < 0 ? 0.0 : number; }

    // Pulses per unit of axis row `row` (0 to 7) from its own item, else from the units per
    // pulse of its step item, else from the common linear (rows 0 to 2) or angular step divided
    // by the row's gear ratio. False, with `pulses` untouched, when the profile has none of
    // them. A division by 0 and a result of 0 both give 1, so no axis drives with 0 pulses.
    static bool readPulses(const ZelSettingsReader &reader, int row, double &pulses);
    // 0 pulses per unit counts as 1.
    static double pulsesOrOne(double pulses) { return pulses == 0.0 ? 1.0 : pulses; }
};
