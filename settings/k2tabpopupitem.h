#pragma once

#include <QList>

class KSvgButton;
class QHBoxLayout;
class QLineEdit;
class QSpacerItem;
class QSpinBox;
class SLabel;

// K2TabPopupItem: the widgets of one popup message row of the popup messages page: a 20 × 30
// spacing and six lines (number, position and size; header; message; footer; button; timeout,
// watched variable and K), each field with its caption. The widgets belong to the page's inner
// page; the page's row list deletes them, the captions and the lines with the row. A plain
// record owned by the page. Sizes in pixels.
struct K2TabPopupItem {
    // The spacing's line first, then the six lines.
    QList<QHBoxLayout *> lines;
    QSpinBox *number = nullptr;
    QLineEdit *header = nullptr;
    QLineEdit *headerWidth = nullptr;
    QLineEdit *headerHeight = nullptr;
    QLineEdit *headerFontSize = nullptr;
    QLineEdit *k = nullptr;
    QLineEdit *message = nullptr;
    QLineEdit *messageHeight = nullptr;
    QLineEdit *messageFontSize = nullptr;
    QLineEdit *messageWidth = nullptr;
    QLineEdit *footer = nullptr;
    QLineEdit *footerHeight = nullptr;
    QLineEdit *footerWidth = nullptr;
    QLineEdit *footerFontSize = nullptr;
    QLineEdit *buttonImage = nullptr;
    QLineEdit *buttonWidth = nullptr;
    QLineEdit *buttonHeight = nullptr;
    QLineEdit *buttonAction = nullptr;
    QLineEdit *positionX = nullptr;
    QLineEdit *positionY = nullptr;
    QLineEdit *popupWidth = nullptr;
    QLineEdit *popupHeight = nullptr;
    QLineEdit *timeout = nullptr;
    QLineEdit *variable = nullptr;
    QSpacerItem *spacing = nullptr;
    // The 24 captions, line by line.
    QList<SLabel *> labels;
    KSvgButton *removeButton = nullptr;
};
