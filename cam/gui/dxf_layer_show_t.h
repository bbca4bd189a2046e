#pragma once

#include <QString>

class KomboBox;
class QHBoxLayout;
class QSpinBox;
class SLabel;

// dxf_layer_show_t: one row of the drawing-import settings page's layer table: the layer's
// name, its tool number and its technology, laid out left to right. The page owns the row and
// its widgets. The row keeps the tool it was built from, which it hands back while the
// operator has not changed the spin box (a stored tool may lie outside the box's range).
struct dxf_layer_show_t {
    QHBoxLayout *layout = nullptr;
    SLabel *name_label = nullptr;
    QSpinBox *tool_spin = nullptr;
    KomboBox *technology_combo = nullptr;
    int stored_tool = 0;
    bool tool_edited = false;
};
