#pragma once

#include <settings/kscrolledpage.h>
#include <settings/pid_record_t.h>

#include <QList>
#include <QStringList>

class KSvgButton;
class KFrame;
class KomboBox;
class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QGridLayout;
class QLineEdit;
class QSpinBox;
class QVBoxLayout;
class SLabel;

// K2TabPlasma: the settings page "Plasma Settings": the slow-down on small arcs (G-variables
// 9790, 9791 and the cut-chart speeds 7605, 7606), how the process current reaches the power
// source (DAC, PWM, a Modbus register or the serial link to a Hypertherm supply, one of them,
// in item "cnc-plasma-cutting-cfg"), the process current (7156) and the kerf compensation
// method ("cnc-trc-algorithm"), and the automatic gas console: the gas PID task records of the
// main controller ("autogas-pid-task-P-A-M") or of external unit 1 ("multidev-pid-task-1-P-A-M")
// as rows, found by a scan that looks up one name per pass of the event loop.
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

    // The automatic gas console ("cnc-autogas-cfg" and its records), null until the first
    // show; the undo and add buttons come with the first load.
    static constexpr const char *AutogasItem = "cnc-autogas-cfg";
    static constexpr const char *MainPrefix = "autogas-pid-task-";
    static constexpr const char *SlavePrefix = "multidev-pid-task-1-";
    // The scan's bounds: PID channels 0 to 5, modes and addresses 0 to 23.
    static constexpr int ScanPids = 6;
    static constexpr int ScanModes = 24;
    static constexpr int ScanAddresses = 24;
    KFrame *autogasFrame = nullptr;
    SLabel *autogasTitle = nullptr;
    QCheckBox *autogasEnabled = nullptr;
    KomboBox *autogasConnectedTo = nullptr;
    QSpinBox *autogasAddress = nullptr;
    QGridLayout *recordTable = nullptr;
    KSvgButton *undoButton = nullptr;
    KSvgButton *addButton = nullptr;
    // The rows in the order they were added.
    QList<pid_record_t> records;
    QStringList gasList;
    QStringList channelList;
    QStringList flowList;

    // The scan in progress: its prefix and the next name's numbers, and the table row of the
    // next record found.
    QString scanPrefix;
    int scanPid = 0;
    int scanMode = 0;
    int scanAddress = 0;
    int scanRow = 1;
    bool scanning() const { return m_scanning; }
    // Runs the scan in progress (and the one a load chains to it) to its end at once.
    void finishScan();
    // The record prefix of the console's connection choice.
    QString autogasPrefix() const;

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
    void buildAutogas(QVBoxLayout *column);
    void loadAutogas();
    void saveAutogas();
    void sendAutogas();
    void removeAllRows();
    void dropRow(const pid_record_t &record);
    pid_record_t makeRow(int tableRow);
    // A new scan under `prefix`, abandoning the one in progress; no step queued yet.
    void beginScan(const QString &prefix);
    // One scan step; false once the scan has ended.
    bool scanStep();
    void queueScanStep();
    void scanEnded();
    // The name a row is saved under.
    QString recordName(const QString &prefix, const pid_record_t &record) const;

    bool m_scanning = false;
    // Every queued step carries the number of its scan: a step of an abandoned scan does
    // nothing.
    unsigned m_scanSerial = 0;
    // What the end of a scan leads to while the profile has no console item: the records of
    // external unit 1 first, then those of the main controller.
    enum class ScanThen { Nothing, SlaveOrMain, Main };
    ScanThen m_scanThen = ScanThen::Nothing;
    // Whether the operator changed the page's address since the last load.
    bool m_addressEdited = false;
    // Set while the page itself sets the address box.
    bool m_settingAddress = false;
};
