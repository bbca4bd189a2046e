#pragma once

#include <QString>

// dxf_layer_cfg_t: one drawing layer's technology, an entry of the core object's layer table.
struct dxf_layer_cfg_t {
    bool enable = false;
    // The layer name, the key of the table.
    QString label;
    QString layer_text;
    int tool = 0;
    QString technology;
    int priority = 0;
    // "+" when true, "-" when false.
    bool k45_direction = false;
    bool k45_doublepass = false;
};
