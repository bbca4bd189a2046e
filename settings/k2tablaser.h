#pragma once

#include <array>

#include <screen/swidget.h>

#include <QList>

class KFrame;
class KomboBox;
class QCheckBox;
class QLineEdit;
class QPushButton;
class QSpinBox;
class SLabel;

// K2TabLaser: the settings page "Laser control" of the group "Technology": laser cutting
// control on or off, the board outputs of the laser and gas signals, the three assist gases
// (air, oxygen, nitrogen: output, pressure channel, pressure ratio), the nominal laser power
// (G-variable 8295), die board cutting, the RAMP power control and its channels, the focus axis
// (the second extra axis, item "cnc-controller-axes-plus1-configuration") and the laser head's
// height control, all in item "cnc-laser-control-config" but the focus axis's own settings.
//
// The controls are built on the first show and loaded from the core object's laser settings on
// every show, so edits not accepted are dropped when the operator comes back. accept (only while
// shown) writes the items and the core object's settings and sends the laser configuration to
// the board. A text that does not read takes the value its editor names (a fixed replacement
// shown in the box, 1 for a ratio, 0 for a height or reference); focus pulses per unit that do
// not read as a usable scale keep the scale in force. GUI thread.
class K2TabLaser : public SWidget
{
    Q_OBJECT

public:
    static constexpr const char *PageName = "Laser control";
    static constexpr const char *ConfigItem = "cnc-laser-control-config";
    static constexpr const char *FocusAxisItem = "cnc-controller-axes-plus1-configuration";
    static constexpr int PowerVariable = 8295;

    explicit K2TabLaser(QWidget *parent = nullptr);
    ~K2TabLaser() override;

    void init() override;
    void accept() override;

    // One assist gas: its output number, the analogue channel of its pressure and the ratio.
    struct Gas {
        QSpinBox *output = nullptr;
        KomboBox *channel = nullptr;
        QLineEdit *ratio = nullptr;
    };

    // The controls in screen order, null until the first show.
    QCheckBox *laserCutting = nullptr;
    QSpinBox *laserOn = nullptr;
    QSpinBox *laserBeam = nullptr;
    QSpinBox *laserGas1 = nullptr;
    QSpinBox *laserGas2 = nullptr;
    Gas air;
    Gas oxygen;
    Gas nitrogen;
    QSpinBox *nominalPower = nullptr;
    QCheckBox *dieBoard = nullptr;
    QCheckBox *rampEnabled = nullptr;
    KomboBox *rampPwmChannel = nullptr;
    KomboBox *rampDacChannel = nullptr;

    KFrame *focusFrame = nullptr;
    QCheckBox *focusEnabled = nullptr;
    QLineEdit *focusPulses = nullptr;
    QSpinBox *focusLimitMinus = nullptr;
    QSpinBox *focusLimitPlus = nullptr;
    // The focus axis's hard-limit inputs as the last show loaded them (lower, upper), and
    // whether the operator changed each box since: "none" (-1) lies outside the boxes' range.
    std::array<int, 2> m_loadedFocusLimit{{-1, -1}};
    std::array<bool, 2> m_focusLimitEdited{};
    QLineEdit *focusSoftMin = nullptr;
    QLineEdit *focusSoftMax = nullptr;
    QLineEdit *focusSpeed = nullptr;
    QLineEdit *focusAccelerationTime = nullptr;
    QPushButton *focusCalibration = nullptr;

    KFrame *heightFrame = nullptr;
    QSpinBox *hcChannel = nullptr;
    QLineEdit *hcInitialRef = nullptr;
    QLineEdit *hcInitialHeight = nullptr;
    QLineEdit *probeSpeed = nullptr;
    QLineEdit *hcKpMinus = nullptr;
    QLineEdit *hcKpPlus = nullptr;
    QLineEdit *hcKiMinus = nullptr;
    QLineEdit *hcKiPlus = nullptr;
    QLineEdit *hcSpeed = nullptr;
    QLineEdit *hcAcceleration = nullptr;

    // The labels whose enabled state follows the RAMP check box, in the order they were made:
    // the two RAMP channels, lines 2 to 6 of the focus frame, every line of the height control.
    QList<SLabel *> rampLabels;

public slots:
    // The RAMP channel choices and the labels of rampLabels are enabled while RAMP control is.
    void checkEnabled();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void build();
};
