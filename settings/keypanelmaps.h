#pragma once

#include <settings/keypanel_row_t.h>

#include <QList>

// KeyPanelMaps: the key panel page's three built-in key maps, in map order. Every row acts on
// a press; a row with a release action acts on the release too; no row has a release
// parameter. Pure data; any thread.
class KeyPanelMaps
{
public:
    // "Load Default Keys #1": 53 rows.
    static QList<keypanel_row_t> defaultKeys1();
    // "Load Default Keys #2": 77 rows; twelve keys carry a digit or sign without Shift and a
    // letter with it.
    static QList<keypanel_row_t> defaultKeys2();
    // "Load Nar Keys": 21 rows.
    static QList<keypanel_row_t> narKeys();
};
