#pragma once

#include <QtGlobal>

// g10l80_value_t: one value of a G10 record whose Q field travels to the board as an id. The
// interpreter stores the value under the id it sends; the board reports the id back when it
// executes the record, and the core object looks the value up.
struct g10l80_value_t {
    // The id sent in place of the value.
    quint16 id = 0;
    // The Q value.
    double value = 0.0;
};
