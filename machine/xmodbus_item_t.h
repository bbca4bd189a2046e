#pragma once

#include <QString>

class KXmlItem;

// xmodbus_item_t: the attributes of the profile item "cnc-xmodbus-cfg" as the profile loader
// and the Host Modbus settings page both read them, with the defaults both give a text that is
// not a number. Parity and stop bits stay as stored: the loader maps them itself, the page
// selects them in its lists.
struct xmodbus_item_t {
    // "enabled" equals "yes" (case-sensitive).
    bool enabled = false;
    QString port;
    int baud = 115200;
    int bits = 8;
    int timeout = 50;
    int retries = 5;
    QString parity;
    QString stops;

    static xmodbus_item_t read(const KXmlItem &item);
    // The loader's parity: "O" 1, "E" 2, anything else 0 (case-sensitive).
    int parityByLetter() const;
    // The loader's stop bits: the number, 0 when not a number.
    int stopsNumber() const;
};
