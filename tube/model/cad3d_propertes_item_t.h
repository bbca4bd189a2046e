#pragma once

#include <QString>

// cad3d_propertes_item_t: one parameter of a node of the tube part's property tree: its id,
// the label shown, its number (a length in tube units, an angle in degrees, a choice or a
// count) and its text (the tube's name only). A plain value. GUI thread.
struct cad3d_propertes_item_t {
    int type = 0;
    QString name;
    double value = 0.0;
    QString text_value;
};
