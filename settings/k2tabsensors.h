#pragma once

#include <screen/nwidget.h>

#include <array>

class KomboBox;
class QCheckBox;
class QLineEdit;
class QScrollArea;
class QSpinBox;
class SLabel;

// K2TabSensors: the settings page "Alarms": the machine's 19 alarm sensors (emergency button,
// collision sensors, servo-ready signals per axis, pressures, coolant, safety switch, motor
// short circuit, spindle ready, servo alarm), one row each in the order of the core object's
// sensor list. Per sensor: watched or not, the input (0 to 159), normally opened or closed, and
// the soft-PLC handler run when its alarm is raised; the servo alarm also has "Homing".
//
// The widgets are built and loaded on the first show only, so edits not accepted stay on view
// until the window is rebuilt. Each enable box writes its G-variable (12300 + row) at once.
// accept (only while shown) writes the sensor items, the core object's handler table, homing
// flag and action-item copies, the emergency-stop event item and event, then sends the event
// table once. GUI thread.
class K2TabSensors : public NWidget
{
    Q_OBJECT

public:
    static constexpr const char *PageName = "Alarms";
    static constexpr int Sensors = 19;
    // G-variable 12300 + k mirrors whether sensor k is watched.
    static constexpr int EnableVariable = 12300;

    explicit K2TabSensors(QWidget *parent = nullptr);

    void init();
    void accept() override;

    QScrollArea *scrollArea = nullptr;
    NWidget *page = nullptr;
    // The widgets, null until the first show.
    std::array<SLabel *, Sensors> label{};
    std::array<QCheckBox *, Sensors> enabled{};
    std::array<KomboBox *, Sensors> level{};
    std::array<QSpinBox *, Sensors> input{};
    std::array<QLineEdit *, Sensors> handler{};
    QCheckBox *homing = nullptr;

public slots:
    void checkEnabled();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void build();
};
