#pragma once

#include <QString>

// xmodbus_t: the host's own Modbus serial port as the hardware reader of the core object fills
// it; the Modbus link opens the port from it. GUI thread.
struct xmodbus_t {
    bool xmodbus_enabled = false;
    QString xmodbus_port;
    // 0 none, 1 odd, 2 even.
    int xmodbus_parity = 0;
    int xmodbus_baud = 115200;
    int xmodbus_bits = 8;
    int xmodbus_stops = 0;
    // ms.
    int xmodbus_timeout = 50;
    int xmodbus_retries = 5;
};

// The one host Modbus port.
extern xmodbus_t xmodbus;
