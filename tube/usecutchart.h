#pragma once

#include <QString>

#include <vector>

class CCutprocessData;

// The cut chart record's cut speed, cut height, kerf (the outside kerf at least 0.0004),
// current (truncated) and pierce height and time copied into the tube CAD settings, unless
// they are in custom mode. True when the cut height or either kerf changed by more than
// 0.001; false in custom mode. Texts that are not numbers read as 0. GUI thread.
bool useCutchart(const CCutprocessData *record);

// The loaded cut chart records of `thickness` for the machine's cut process (string variable
// 7684), material (7681) and current (string variable 7675, or G-variable 7675 while that is
// empty), in the core object's order; none without a core object. GUI thread.
std::vector<CCutprocessData> tubeCutModes(const QString &thickness);

// A cut chart record's text as a number (0 when it is not a finite one), and as a current in
// whole amperes (truncated towards zero; 0 beyond the range of an int).
double cutchartNumber(const QString &text);
int cutchartCurrent(const QString &text);

// The name of the loaded cut charts' thickness nearest `thickness` (millimetres) for the
// machine's process and material (ZelCNC::getCutchartGauge); empty without a core object or
// when none is thick enough. GUI thread.
QString getCutchartGauge(double thickness);
