#pragma once

#include <settings/kscrolledpage.h>

#include <QList>
#include <QStringList>
#include <array>

class KomboBox;
class QCheckBox;
class QGridLayout;
class QLineEdit;
class QSpinBox;
class SLabel;

// K2TabTHC: the settings page "THC" of the torch height control, for up to four height
// controllers ("units" 1 to 4): whether height control is on and how many units there are,
// each unit's feedback input and arc-voltage reference (V), the ADC/voltage ratio (V per input
// count), the height axis' maximum speed and acceleration ratio, the suspension at low feed
// (percent of the feed) and on small arcs (the OFF radius, length units), the kerf alarms (V),
// the start and restart delays (s), the PI gains per direction, the pre-off times (s), jogging
// while a job runs, the height axis as a DC motor, the extra axes for height control and the
// PID dead zone.
//
// The controls are built on the first show and loaded from the profile and the core object on
// every show (k2tabthc_store.cpp), so edits not accepted are dropped when the operator comes
// back; the enable state is applied after each load. accept (only while shown) writes the
// items, G-variables and the core object's height-control settings, then pushes the whole
// height-control configuration to the board. Owned by the settings window; GUI thread.
class K2TabTHC : public KScrolledPage
{
    Q_OBJECT

public:
    static constexpr const char *PageName = "THC";
    static constexpr int Units = 4;

    explicit K2TabTHC(QWidget *parent = nullptr);
    ~K2TabTHC() override;

    // Loads every control from the profile, the G-variables and the core object, and sets the
    // core object's height-control fields that the load names (k2tabthc_store.cpp).
    void init();
    void accept() override;

    // The choices of every feedback-channel box: "ADC0" to "ADC7" and "(FREQ)".
    QStringList channelNames;
    // The controls and labels the THC-enabled box switches besides those named in
    // checkTHCEnabled: every label of rows 1 to 20 and the four feedback-channel boxes.
    QList<QWidget *> switched;

    // The controls, null until the first show.
    QGridLayout *grid = nullptr;
    QCheckBox *thcEnabled = nullptr;
    QSpinBox *unitCount = nullptr;
    std::array<KomboBox *, Units> feedbackChannel{};
    std::array<QLineEdit *, Units> arcVoltageRef{};
    QLineEdit *voltageRatio = nullptr;
    QLineEdit *maxSpeed = nullptr;
    QLineEdit *accelRatio = nullptr;
    QCheckBox *lowSpeedEnabled = nullptr;
    QLineEdit *lowSpeed = nullptr;
    QSpinBox *lowSpeedPort = nullptr;
    QLineEdit *offRadius = nullptr;
    SLabel *alarmDifferenceLabel = nullptr;
    QLineEdit *alarmDifference = nullptr;
    SLabel *alarmRiseLabel = nullptr;
    QLineEdit *alarmRise = nullptr;
    QLineEdit *startDelay = nullptr;
    QLineEdit *restartDelay = nullptr;
    QCheckBox *pidSync = nullptr;
    QLineEdit *pPos = nullptr;
    QLineEdit *pNeg = nullptr;
    QLineEdit *iPos = nullptr;
    QLineEdit *iNeg = nullptr;
    QLineEdit *thcPreOff = nullptr;
    QLineEdit *cuttingPreOff = nullptr;
    QCheckBox *jogAccepted = nullptr;
    QSpinBox *jogRatio = nullptr;
    KomboBox *jogBase = nullptr;
    QSpinBox *measureStep = nullptr;
    QCheckBox *dcMotor = nullptr;
    QSpinBox *pwmOutput = nullptr;
    QSpinBox *dirOutput = nullptr;
    QCheckBox *axisPlus0 = nullptr;
    QCheckBox *axisPlus1 = nullptr;
    QSpinBox *deadZone = nullptr;

public slots:
    // Enables or disables the controls that only matter with height control on.
    void checkTHCEnabled();
    // PID sync on: the downward gains follow the upward ones and their fields are hidden.
    void syncPIDchanged(int state);
    // Copies the ratio to the custom screen's displays of unit 1's feedback input. Nothing
    // connects it; it is reached by name.
    void syncVoltageRatio();

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void build();
    // The controls checkTHCEnabled switches, besides the switched list.
    QList<QWidget *> enableSet() const;
};
