#pragma once

class KSvgButton;
class KomboBox;
class QCheckBox;
class QHBoxLayout;
class QLineEdit;
class SLabel;

// k2tabhotkey_item_t: the widgets of one binding row of the Hotkeys page. The widgets belong to
// the page's inner page; the page's row list deletes them with the row. A plain record owned by
// the page.
struct k2tabhotkey_item_t {
    QHBoxLayout *line = nullptr;
    QCheckBox *ctrl = nullptr;
    QCheckBox *shift = nullptr;
    QCheckBox *alt = nullptr;
    QCheckBox *pressed = nullptr;
    QCheckBox *released = nullptr;
    KomboBox *key = nullptr;
    KomboBox *action = nullptr;
    // Shown only while Pressed and Released are both on.
    KomboBox *action2 = nullptr;
    QLineEdit *parameter = nullptr;
    QLineEdit *parameter2 = nullptr;
    SLabel *sequence = nullptr;
    KSvgButton *removeButton = nullptr;
};
