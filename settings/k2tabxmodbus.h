#pragma once

#include <settings/kscrolledpage.h>

#include <memory>

class KomboBox;
class QCheckBox;
class QSpinBox;
class ZelCNC;
class ZelSerialPort;

// K2TabXModbus: the settings page "Host Modbus": the host computer's own Modbus serial port
// (the profile item "cnc-xmodbus-cfg"): enabled, port, rate, data bits, parity, stop bits,
// time-out and retries. Every value it reads or writes also goes into the Modbus settings
// record `xmodbus`; it never opens or reopens the port, so a change takes effect when the port
// next opens. Built and loaded on the first show; every show lists the ports again and
// selects the record's. A configured port the system does not list stays in the list, marked
// absent, so that a save keeps the machine's Modbus on its device. accept (only while shown)
// writes the item and the record. The settings window makes it. GUI thread.
class K2TabXModbus : public KScrolledPage
{
    Q_OBJECT

public:
    // The core object defaults to the running one, the ports to the system's.
    explicit K2TabXModbus(QWidget *parent = nullptr, std::unique_ptr<ZelSerialPort> ports = {},
                          ZelCNC *core = nullptr);
    ~K2TabXModbus() override;

    void init();
    void accept() override;

    // Null until the first show. The port list's entries carry the location as their data.
    QCheckBox *enabledBox = nullptr;
    KomboBox *portBox = nullptr;
    KomboBox *baudBox = nullptr;
    KomboBox *bitsBox = nullptr;
    KomboBox *parityBox = nullptr;
    KomboBox *stopsBox = nullptr;
    QSpinBox *timeoutBox = nullptr;
    QSpinBox *retriesBox = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void build();
    // The available ports, the record's port marked absent after them when they lack it, and
    // the record's port selected.
    void listPorts();

    std::unique_ptr<ZelSerialPort> m_ports;
    ZelCNC *m_core;
};
