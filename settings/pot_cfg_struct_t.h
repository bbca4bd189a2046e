#pragma once

class KomboBox;
class KSvgButton;
class QCheckBox;
class QLabel;
class QLineEdit;
class QSpinBox;

// pot_cfg_struct_t: the widgets of one pot's row on the tool changer page (K2TabATC), which
// owns them and deletes them when it rebuilds its rows. GUI thread.
struct pot_cfg_struct_t {
    // Pot position, machine units.
    QLineEdit *potX = nullptr;
    QLineEdit *potY = nullptr;
    QLineEdit *potZ = nullptr;
    // The last length recorded for the pot's tool.
    QLabel *lastLength = nullptr;
    // Installs a new tool: asks, then clears the broken flag, the lengths and the work time.
    KSvgButton *reset = nullptr;
    QLabel *potLabel = nullptr;
    QLineEdit *tool = nullptr;
    // Shown only; the pot's broken flag is set elsewhere.
    QCheckBox *broken = nullptr;
    // Accumulated work time, "%2d:%02d:%02d".
    QLabel *workTime = nullptr;
    // Maximum work time, hours.
    QSpinBox *maxTime = nullptr;
    KomboBox *tip = nullptr;
    KomboBox *material = nullptr;
    QLineEdit *toolId = nullptr;
    QLineEdit *diameter = nullptr;
};
