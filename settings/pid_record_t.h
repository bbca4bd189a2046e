#pragma once

class KSvgButton;
class KomboBox;
class QLineEdit;
class QSpinBox;

// pid_record_t: one row of the plasma page's automatic gas console, a gas PID task record. The
// twelve widgets are children of the page; the record owns none of them, and whoever takes the
// row off the page deletes them. GUI thread.
struct pid_record_t {
    QSpinBox *modeBox = nullptr;
    KomboBox *flowBox = nullptr;
    QSpinBox *pidBox = nullptr;
    KomboBox *gasBox = nullptr;
    KomboBox *channelBox = nullptr;
    KSvgButton *removeButton = nullptr;
    QLineEdit *valueEdit = nullptr;
    QLineEdit *commentEdit = nullptr;
    QLineEdit *minEdit = nullptr;
    QLineEdit *maxEdit = nullptr;
    QLineEdit *stepEdit = nullptr;
    QLineEdit *timeEdit = nullptr;

    // Where the record was loaded from: its PID channel and variable address as the item's name
    // gives them (-1 for a row the operator added). The PID box holds 0 to 4 and the page one
    // address for all rows, so a record of channel 5, of an address the box cannot show or of
    // a second address is saved back under its own name until the operator changes the row's
    // PID box (`pidEdited`) or the page's address.
    int loadedPid = -1;
    int loadedAddress = -1;
    bool pidEdited = false;
};
