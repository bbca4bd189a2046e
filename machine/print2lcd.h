#pragma once

#include <QString>

// The number formats of the wireless pendant's text display, shared by the stand-alone menus
// (XStandAlone) and the pendant drivers. Pure functions, any thread.

// `prefix` and `x` in at most about eight characters: above 10000 and at -1000 and below the
// whole number (halves away from zero), then one decimal above 1000 and above -1000 (down to
// -100), two above 100 and above -100 (down to -10), three above 0, and three with a blank
// behind above -10 up to 0; padded with blanks at the end to eight characters.
QString print2lcd(const QString &prefix, double x);
// `prefix` and `n` right-aligned in three places, not padded.
QString print3Int2lcd(const QString &prefix, int n);
// `prefix` and `n` right-aligned in five places, padded with blanks to eight characters.
QString print5Int2lcd(const QString &prefix, int n);
