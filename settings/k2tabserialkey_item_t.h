#pragma once

#include <QString>

class KomboBox;
class KSvgButton;
class QCheckBox;
class QHBoxLayout;
class QLineEdit;
class QSpinBox;

// k2tabserialkey_item_t: one key row of the key panel page: its widgets (children of the
// page), the catalogue action strings its selectors showed at the last parse with the action
// numbers and data they gave (-1 and empty until a parse). Owned by the page's row list.
struct k2tabserialkey_item_t {
    QHBoxLayout *layout = nullptr;
    QCheckBox *pressed = nullptr;
    QCheckBox *released = nullptr;
    // -1 (not in use) to 10000.
    QSpinBox *code = nullptr;
    KomboBox *pressSlot = nullptr;
    // Shown only while Pressed and Released are both checked, with releaseParam.
    KomboBox *releaseSlot = nullptr;
    QString pressAction;
    QString releaseAction;
    QString pressData;
    QString releaseData;
    QCheckBox *shift = nullptr;
    QLineEdit *pressParam = nullptr;
    QLineEdit *releaseParam = nullptr;
    KSvgButton *removeButton = nullptr;
    int pressNumber = -1;
    int releaseNumber = -1;
};
