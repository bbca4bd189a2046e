#pragma once

class KSvgButton;
class KomboBox;
class QHBoxLayout;
class QLineEdit;
class QSpinBox;
class SLabel;

// ktabxsensor_item_t: the widgets of one row of the extra alarm inputs page, two lines on
// screen: the input, contact type, blocking, the two handler names and the remove button, then
// the message under its caption. The widgets belong to the page's inner page; the page's row
// list deletes them with the row. A plain record owned by the page.
struct ktabxsensor_item_t {
    QHBoxLayout *firstLine = nullptr;
    QHBoxLayout *secondLine = nullptr;
    // 0 normally opened, 1 normally closed.
    KomboBox *type = nullptr;
    // Board input 0 to 159.
    QSpinBox *input = nullptr;
    QLineEdit *message = nullptr;
    SLabel *messageLabel = nullptr;
    QLineEdit *softHandler = nullptr;
    QLineEdit *hardHandler = nullptr;
    // What the alarm blocks: 0 nothing to 6 jog, job and PLC.
    KomboBox *blocking = nullptr;
    KSvgButton *removeButton = nullptr;
};
