#pragma once

class KSvgButton;
class KomboBox;
class QCheckBox;
class QHBoxLayout;
class QLineEdit;
class QSpinBox;

// k2tabhardkey_item_t: the widgets of one row of the Hardkeys page. The widgets belong to the
// page's inner page; the page's row list deletes them with the row. A plain record owned by the
// page.
struct k2tabhardkey_item_t {
    QHBoxLayout *line = nullptr;
    // Board input 0 to 159.
    QSpinBox *input = nullptr;
    QCheckBox *pressed = nullptr;
    QCheckBox *released = nullptr;
    QCheckBox *autorepeat = nullptr;
    KomboBox *action = nullptr;
    // Shown only while Pressed and Released are both on.
    KomboBox *action2 = nullptr;
    QLineEdit *parameter = nullptr;
    QLineEdit *parameter2 = nullptr;
    // Milliseconds from the press to the first action.
    QSpinBox *delay = nullptr;
    KSvgButton *removeButton = nullptr;
};
