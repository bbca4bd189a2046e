#pragma once

#include <QtGlobal>

// cnc_var_t: a board variable bound to a profile item named "cnc-variable-" and a number: the
// board (slave) it lives on, its number and the value last given to it. A number from 0xD40000
// to 0xD42000 is a mailbox setting: the upper 16 bits are the first variable (212), the lower
// 16 bits the setting code.
struct cnc_var_t {
    quint8 slave = 0;
    qint32 number = 0;
    qint32 value = 0;
};
