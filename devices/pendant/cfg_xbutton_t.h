#pragma once

class KSvgButton;
class KomboBox;
class QHBoxLayout;
class QLineEdit;
class QSpinBox;

// cfg_xbutton_t: one binding row of the wireless pendant settings page (K2TabXHC): the
// parameter text, the action chosen from the catalogue, the row's remove button, the row's
// layout inside the page's rows layout, and the pendant key 0 to 63. The widgets belong to the
// page's content; the page deletes them when it drops the row. GUI thread.
struct cfg_xbutton_t {
    QLineEdit *parameter_edit = nullptr;
    KomboBox *slot_combo = nullptr;
    KSvgButton *remove_button = nullptr;
    QHBoxLayout *row_layout = nullptr;
    QSpinBox *key_spin = nullptr;
};
