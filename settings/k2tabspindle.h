#pragma once

#include <settings/inverterpresets.h>
#include <settings/kscrolledpage.h>

#include <QList>
#include <QStringList>
#include <array>
#include <limits>

class KScreenMessages;
class KSvgDisplay;
class KomboBox;
class QCheckBox;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTextEdit;
class SLabel;
class SPlotWidget;
struct device_var_array_t;

// K2TabSpindle: the settings page "Spindle": the speed limits (rpm) and the overspeed range (%),
// the spindle encoder, the analogue output (DAC channel, voltage offset in DAC units of
// 10 V / 4096 and voltage ratio, with a plot of the output voltage over the speed range), the
// kind of speed output (0 to 10 V, an inverter on the RS485/Modbus line, a servo spindle), the
// RS485 bus, the Modbus addresses of up to four inverters and their eight register slots, and
// the inverters' test and diagnostics panel.
//
// The controls are built on the first show, with a 500 ms timer that polls the inverters, and
// loaded from the profile on every show, so edits not accepted are dropped when the operator
// comes back. accept (only while shown) writes the items "spindle-max-encoder",
// "cnc-spindle-config", "spindle-max-speed", "spindle-default-speed", "spindle-speed" (only when
// present), "cnc-gvariable-7073", "cnc-gvariable-7371", "spindle-voltage-offset",
// "spindle-voltage-ratio" and "spindle-modbus-config", copies them into the core object and
// sends the DAC channel and the Modbus configuration to the board. GUI thread.
class K2TabSpindle : public KScrolledPage
{
    Q_OBJECT

public:
    static constexpr const char *PageName = "Spindle";
    static constexpr int Inverters = 4;
    static constexpr int RegisterSlots = 8;
    // The write slots 0 and 1 have a value field and a "Send" button.
    static constexpr int WriteSlots = 2;
    static constexpr int PollPeriodMs = 500;
    // The speed the page assumes when the profile has no "spindle-max-speed", rpm.
    static constexpr int DefaultMaxSpeed = 24000;

    explicit K2TabSpindle(QWidget *parent = nullptr);
    ~K2TabSpindle() override;

    // Loads the profile items into the controls and the core object, then redraws the plot.
    void init();
    void accept() override;

    // The record of inverter n's reported values in the core object's list, found by the
    // device number the page keeps for it (the list may grow and move its records); null while
    // the page knows no record of that inverter or the list has none of that device.
    device_var_array_t *inverterRecord(int n) const;
    // The device number of each inverter's record; NoDevice while none is known. A record,
    // once known, stays with its inverter when the address changes later.
    static constexpr int NoDevice = std::numeric_limits<int>::min();
    std::array<int, Inverters> inverterDevices{{NoDevice, NoDevice, NoDevice, NoDevice}};

    // The operator's errors (a refused manual write) over the page while it shows: the settings
    // screen shows no message log beside its pages.
    KScreenMessages *messages = nullptr;
    // The voltage curve: the points (rpm, V) the plot's one curve refers to.
    SPlotWidget *plot = nullptr;
    QList<double> xValues;
    QList<double> yValues;
    // Activity counters of inverter 0: messages and exception replies.
    KSvgDisplay *messagesDisplay = nullptr;
    KSvgDisplay *exceptionsDisplay = nullptr;

    // The controls in screen order, null until the first show.
    QSpinBox *minSpeed = nullptr;
    QSpinBox *maxSpeed = nullptr;
    QSpinBox *speedStep = nullptr;
    QSpinBox *overspeedMin = nullptr;
    QSpinBox *overspeedMax = nullptr;
    QSpinBox *overspeedStep = nullptr;
    KomboBox *encoderChannel = nullptr;
    QSpinBox *encoderPulses = nullptr;
    QSpinBox *dacChannel = nullptr;
    QLineEdit *voltageOffset = nullptr;
    QLineEdit *voltageRatio = nullptr;
    KomboBox *output = nullptr;
    QLineEdit *speedRatio = nullptr;
    KomboBox *busSpeed = nullptr;
    KomboBox *dataBits = nullptr;
    KomboBox *parity = nullptr;
    KomboBox *stopBits = nullptr;
    std::array<QCheckBox *, Inverters> inverterBoxes{};
    std::array<QSpinBox *, Inverters> addressBoxes{};
    SLabel *note = nullptr;
    SLabel *status = nullptr;
    std::array<QCheckBox *, RegisterSlots> slotBoxes{};
    std::array<QSpinBox *, RegisterSlots> registerBoxes{};
    std::array<SLabel *, RegisterSlots> valueLabels{};
    std::array<QLineEdit *, WriteSlots> writeValues{};
    std::array<QPushButton *, WriteSlots> sendButtons{};
    // "Delta/VFD", "Mitsubishi/VR-D700", "Lenze", "Fuling/DZB", "Yaskawa/v1000", "Yaskawa/v7".
    std::array<QPushButton *, 6> presetButtons{};
    QCheckBox *diagnostics = nullptr;
    QTextEdit *diagnosticsText = nullptr;

public slots:
    // The register presets of the inverter families: they fill the register slots.
    void setYaskawaV1000();
    void setYaskawaV7();
    void setDelta();
    void setMitsubishi();
    void setLenze();
    void setFuling();
    // Inverter check box n clicked; the "Send" button of write slot n; a change of state of
    // any inverter check box (the argument is the box's state); the diagnostics switch (s its
    // state).
    void headEnableClicked(int n);
    void sendClicked(int n);
    void checkEnabled(int n);
    void modbusDebugChanged(int s);
    // Redraws the voltage curve from the maximum speed, the offset and the ratio.
    void updatePlot();

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    // The inverters' poll, every 500 ms from the first show (any timer event of the page is a
    // tick): while shown with the Modbus output, the board's diagnostic lines move from the core
    // object's list into the text box, one selected inverter without a record is given one,
    // inverter 0's counters and every selected inverter's register values are shown.
    void timerEvent(QTimerEvent *event) override;

private:
    void build();
    // The preset's register numbers into the slots, the slots of the bits of `onSlots` on and the
    // others off; with `bus` 0 or more the Modbus output and that bus speed entry.
    void applyPreset(const InverterRegisters &registers, unsigned onSlots, int bus);
    // Takes every line from the front of `lines` into the text box: red a received frame
    // ("<"), blue a sent one.
    void showDiagnosticLines(QStringList &lines);
    // Finds or makes the record of the first selected inverter that has none; true when every
    // selected inverter has one.
    bool resolveInverterRecord();
    void showCoreSettings();
    void loadModbus();
    void acceptModbus();
    // One of the two analogue settings: the line edit's number goes to `item` and, returned
    // true, to `value`; the older name `olderItem` is taken over.
    bool acceptVoltageSetting(const QLineEdit *edit, const char *item, const char *olderItem,
                              double &value);

    int m_pollTimer = 0;
};
