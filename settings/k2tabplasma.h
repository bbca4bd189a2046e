#pragma once

#include <settings/kscrolledpage.h>

class KomboBox;
class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QLineEdit;
class QSpinBox;
class SLabel;

// K2TabPlasma: the settings page "Plasma Settings": the slow-down on small arcs (G-variables
// 9790, 9791 and the cut-chart speeds 7605, 7606), how the process current reaches the power
// source (DAC, PWM, a Modbus register or the serial link to a Hypertherm supply, one of them,
// in item "cnc-plasma-cutting-cfg"), the process current (7156) and the kerf compensation
// method ("cnc-trc-algorithm").
//
// The controls are built on the first show and loaded from the profile on every show, so edits
// not accepted are dropped when the operator comes back. Texts that do not parse never reach
// the core object: its previous ratio, address or register stays in force. accept (only while
// shown) writes the items, G-variables and the core object's plasma settings. GUI thread.
class K2TabPlasma : public KScrolledPage
{
    Q_OBJECT

public:
    static constexpr const char *PageName = "Plasma Settings";
    static constexpr const char *ConfigItem = "cnc-plasma-cutting-cfg";
    static constexpr int MaxProcessCurrent = 400;

    explicit K2TabPlasma(QWidget *parent = nullptr);
    ~K2TabPlasma() override;

    // Copies the controls into the core object's plasma settings.
    void updateValues();
    void accept() override;

    // The exclusive group of the four control kinds, and the automatic gas console's remove
    // buttons.
    QButtonGroup *controlGroup = nullptr;
    QButtonGroup *removeGroup = nullptr;

    // The controls in screen order, null until the first show.
    QCheckBox *arcSlowEnabled = nullptr;
    QLineEdit *arcDiameter = nullptr;
    QSpinBox *cuttingSpeed = nullptr;
    QSpinBox *arcCuttingSpeed = nullptr;
    QCheckBox *dacControl = nullptr;
    QLineEdit *dacRatio = nullptr;
    QCheckBox *pwmControl = nullptr;
    QLineEdit *pwmRatio = nullptr;
    QCheckBox *modbusControl = nullptr;
    QLineEdit *modbusAddress = nullptr;
    QLineEdit *modbusRegister = nullptr;
    QSpinBox *modbusOn = nullptr;
    QSpinBox *modbusOff = nullptr;
    QLineEdit *modbusRatio = nullptr;
    KomboBox *connectedTo = nullptr;
    QCheckBox *hyperthermControl = nullptr;
    QCheckBox *hostToHt = nullptr;
    QSpinBox *processCurrent = nullptr;
    KomboBox *kerfMethod = nullptr;
    SLabel *processCurrentTitle = nullptr;
    SLabel *kerfMethodTitle = nullptr;

public slots:
    // Loads the controls from the profile and the core object.
    void init();

    // The automatic gas console: its record scan, rows and connection choice.
    void readAutogasCfg(const QString &prefix);
    void readAutogasCfg_1();
    void addRecord();
    void removeRecord(QAbstractButton *button);
    void updateAutogas(int index);

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void build();
    // The control kind of the checked box, -1 when none is checked.
    int checkedControl() const;
    // The automatic gas console's load, save and send.
    void loadAutogas();
    void saveAutogas();
    void sendAutogas();
};
