#pragma once

#include <QtGlobal>

// The plasma cut charts' vocabulary beside material_thickness_array: names and currents that
// small integer codes stand for outside the cut chart database. Constant data, read by
// position.

constexpr int TorchTypeCount = 87;
constexpr int PlasmaShieldGasesCount = 27;
constexpr int PlasmaCurrentCount = 36;

// The torch type names by torch type code 0 to 86, the makers' names letter for letter; codes
// 55 to 83 hold the placeholders "Reserved2" to "Reserved30", and "PAC620" stands at 14 and 53.
extern const char *const TorchTypes[TorchTypeCount];
// The plasma/shield gas pairs by gas pair code 0 to 26 ("O2/Air"; a few name one gas only).
extern const char *const PlasmaShieldGasesArray[PlasmaShieldGasesCount];
// The standard process currents in amperes, ascending.
extern const qint32 plasma_current_array[PlasmaCurrentCount];
