#pragma once

class KSvgButton;
class KomboBox;
class QHBoxLayout;
class QLineEdit;

// k2tabconnection_item_t: the widgets of one row of the connections page: the source kind and
// its number or name, the destination kind and its number or name, K0, K and the remove
// button, on one line. The widgets belong to the page's inner page; the page's row list deletes
// them with the row. A plain record owned by the page.
struct k2tabconnection_item_t {
    QHBoxLayout *line = nullptr;
    KomboBox *sourceKind = nullptr;
    KomboBox *destinationKind = nullptr;
    QLineEdit *sourceParameter = nullptr;
    QLineEdit *destinationParameter = nullptr;
    QLineEdit *k0 = nullptr;
    QLineEdit *k = nullptr;
    KSvgButton *removeButton = nullptr;
};
