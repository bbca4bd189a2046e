#pragma once

#include <QString>

// keypanel_row_t: the values of one key row of the key panel page, as a default map lists it
// and as the key exchange file carries it: the key code (-1 for a row not in use), when the
// row acts, the press and release action strings of the action catalogue ("fake" for none)
// with their parameters, and the Shift flag. A plain value.
struct keypanel_row_t {
    int code = -1;
    bool pressed = false;
    bool released = false;
    QString pressAction;
    QString pressParam;
    QString releaseAction;
    QString releaseParam;
    bool shift = false;

    bool operator==(const keypanel_row_t &other) const
    {
        return code == other.code && pressed == other.pressed && released == other.released &&
               pressAction == other.pressAction && pressParam == other.pressParam &&
               releaseAction == other.releaseAction && releaseParam == other.releaseParam &&
               shift == other.shift;
    }
    bool operator!=(const keypanel_row_t &other) const { return !(*this == other); }
};
