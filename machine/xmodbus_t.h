#pragma once

#include <QString>

// xmodbus_t: the host's own Modbus serial port as the hardware reader of the core object fills
// it (the Modbus link opens the port from it), and the direct Modbus access of the G-variables
// 5750 to 5764: the slave, the value a write sends and the G-variable a read fills. GUI thread.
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
    int slave = 0;
    int value = 0; // sent as 16 bits
    int destination = 0;
};

// The one host Modbus port and direct access record.
extern xmodbus_t xmodbus;
