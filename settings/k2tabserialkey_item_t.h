#pragma once

#include <QString>

// k2tabserialkey_item_t: one key row of the key panel page: what its widgets show (the key
// number, the three boxes, the catalogue position of each selector and the parameter texts),
// and the catalogue action strings its selectors showed at the last parse with the action
// numbers and data they gave (-1 and empty until a parse). The widgets are a
// KeyPanelRowEditor's while the row is in view; every edit there lands here at once. Owned
// by the page's row list. A plain value.
struct k2tabserialkey_item_t {
    bool pressed = false;
    bool released = false;
    // -1 (not in use) to 10000.
    int code = -1;
    // Positions in the catalogue; 0 is "Not defined". The release selector is shown only while
    // Pressed and Released are both checked, with releaseParam.
    int pressSlot = 0;
    int releaseSlot = 0;
    QString pressAction;
    QString releaseAction;
    QString pressData;
    QString releaseData;
    bool shift = false;
    QString pressParam;
    QString releaseParam;
    int pressNumber = -1;
    int releaseNumber = -1;
};
