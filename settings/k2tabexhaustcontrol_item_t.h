#pragma once

class KSvgButton;
class KomboBox;
class QCheckBox;
class QHBoxLayout;
class QLineEdit;
class QSpinBox;

// k2tabexhaustcontrol_item_t: the widgets of one section row of the exhaust page: the axis, the
// window's ends (machine units, texts as typed), the output and the inversion. The widgets
// belong to the page's content; the page frees the record and its widgets with the row. A
// plain record owned by the page.
struct k2tabexhaustcontrol_item_t {
    QHBoxLayout *line = nullptr;
    KomboBox *axis = nullptr;
    QLineEdit *minimum = nullptr;
    QLineEdit *maximum = nullptr;
    QSpinBox *output = nullptr;
    QCheckBox *inversion = nullptr;
    KSvgButton *removeButton = nullptr;
};
