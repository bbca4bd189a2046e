#pragma once

#include <machine/zelserialport.h>

#include <QString>
#include <QStringList>
#include <array>
#include <memory>
#include <set>

class KXmlItem;

// ZelPanelCfg: the serial key panel's settings from "cnc-zelpanel-serial" (written by the
// key-panel page), its port and what the link keeps between ticks. Held by value in ZelCNC;
// GUI thread.
struct ZelPanelCfg {
    // The longest receive buffer kept (characters) and the number of message lines kept.
    static constexpr int RxTextLimit = 1024;
    static constexpr int MessageLimit = 200;
    // The encoder channels "0".."9" and ":".
    static constexpr int Encoders = 11;
    // The wheel axis of no axis position.
    static constexpr int NoWheelAxis = 255;

    // The settings of `item` ("cnc-zelpanel-serial"): "enabled" and "debug" ("yes" sets
    // them), "baudrate" (DefaultBaudrate when it is no decimal number) and "port".
    void readSettings(const KXmlItem &item);

    static constexpr int DefaultBaudrate = 115200;
    bool panel_enabled = false;
    // The port is opened also when only this is set.
    bool panel_debug = false;
    int baudrate = DefaultBaudrate;
    // As the port list shows it: a description in parentheses may follow the location.
    QString port_name;
    // The port layer; the core object makes the system's port at construction.
    std::unique_ptr<ZelSerialPort> port;
    // Open and close reports, decoded events and CRC errors, the last MessageLimit lines.
    QStringList messages;
    // The power-supply link found the port closed and said so; cleared when the port opens.
    bool supply_port_reported = false;
    // Characters received and not yet decoded, at most RxTextLimit.
    QString rx_text;
    // From the last switch frame: the hand wheel's axis (0..5, NoWheelAxis) and the step
    // position.
    int wheel_axis = NoWheelAxis;
    int step_position = 0;
    // The keys pressed on the panel and not released (code + bank x 1000).
    std::set<int> keys_held;
    // Per encoder channel: the last raw 8-bit count and the sum of the count changes.
    std::array<int, Encoders> encoder_counts{};
    std::array<qint32, Encoders> encoder_sums{};
};
