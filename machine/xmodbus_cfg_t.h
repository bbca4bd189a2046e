#pragma once

#include <QString>

// xmodbus_cfg_t: the settings record of the host's own Modbus serial port, shared by the Modbus
// engine, its front end, the settings page, the profile loader and the G-variables 5750 to 5764
// (the unit a G-code request goes to, the value a write sends and the G-variable a read fills).
// Only `port`, `baud` and `bits` reach the serial port; parity, stop bits, time-out and retries
// are kept and logged when the port opens. GUI thread.
struct xmodbus_cfg_t {
    // Open the port at program start; the Modbus front end sets it when it is made.
    bool enabled = false;
    // Compared with each available port's system location; the front end names its default.
    QString port;
    // 0 none, 1 odd, 2 even.
    int parity = 0;
    int baud = 19200;
    // 8; any other value opens the port with 7.
    int bits = 8;
    int stops = 1;
    int timeout = 50;
    int retries = 5;
    int server = 0;
    int value = 0; // sent as 16 bits
    // The G-variable that receives a read's results.
    int result = 0;
};

// The one host Modbus settings record.
extern xmodbus_cfg_t xmodbus;
