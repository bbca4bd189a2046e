#pragma once

#include <QSerialPort>
#include <QString>
#include <QStringList>

// ZelPanelCfg: the serial key panel's settings from "cnc-zelpanel-serial" and its open port.
// Held by value in ZelCNC; GUI thread.
struct ZelPanelCfg {
    bool panel_enabled = false;
    bool panel_debug = false;
    int baudrate = 115200;
    QString port_name;
    QSerialPort port;
    QStringList key_names;
    QString rx_text;
};
