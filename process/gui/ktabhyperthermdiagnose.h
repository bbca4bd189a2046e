#pragma once

#include <screen/swidget.h>

#include <QStringList>

class KFrame;
class KHyperthermCom;
class QGridLayout;
class QPushButton;
class QTextBrowser;
class SLabel;

// KTabHyperthermDiagnose: the settings page "Hypertherm Diagnostics". While shown it polls the
// Hypertherm power supply through the core object's link (KHyperthermCom) every 800 ms and
// decodes the replies the link keeps into its labels: status and currents, temperatures, inlet
// gases, software revisions, manual and automatic gas pressures and the last error codes; the
// received frames go to its reply log. A reply of unexpected shape leaves its labels as they
// were. Space replays recorded supply output (test000) in debug builds or when the developer
// folder ZEL_DEV_DIR is set. GUI thread.
class KTabHyperthermDiagnose : public SWidget
{
    Q_OBJECT

public:
    static constexpr int RefreshMs = 800;
    // The developer setting naming the folder of the replay file "hpr-data/hpr-to.txt".
    static constexpr const char *DevDirVariable = "ZEL_DEV_DIR";

    explicit KTabHyperthermDiagnose(QWidget *parent = nullptr);

    // The power-supply state names, by state code 0 to 18, and the gas names, by code 0 to 8.
    static const QStringList &stateNames();
    static const QStringList &gasNames();
    // The replay file, empty where Space does not replay (a production build without the
    // developer setting).
    static QString replayFile();

    int refreshTimer() const { return m_timer; }
    // One poll: queues the requests, takes the reply log, decodes the stored replies and shows
    // the link's state (the values greyed while the supply does not reply).
    void refresh();
    // Hands every line of the replay file to the link as received text.
    void test000();

    // The frames, in the order of the page's grid.
    KFrame *statusFrame = nullptr;
    KFrame *temperaturesFrame = nullptr;
    KFrame *gasTypesFrame = nullptr;
    KFrame *revisionsFrame = nullptr;
    KFrame *pressuresFrame = nullptr;
    KFrame *statisticsFrame = nullptr;
    // "Power Supply Status"
    SLabel *lineVoltage = nullptr;
    SLabel *currentSetpoint = nullptr;
    SLabel *cornerCurrent = nullptr;
    SLabel *chopperACurrent = nullptr;
    SLabel *chopperBCurrent = nullptr;
    SLabel *pwmA = nullptr;
    SLabel *pwmB = nullptr;
    SLabel *workLead = nullptr;
    SLabel *coolantFlow = nullptr;
    SLabel *stateCode = nullptr;
    SLabel *lastErrorCodes = nullptr;
    // "Temperatures"
    SLabel *chopperATemperature = nullptr;
    SLabel *chopperBTemperature = nullptr;
    SLabel *coolantTemperature = nullptr;
    SLabel *transformerTemperature = nullptr;
    // "Gas Types"
    SLabel *plasmaInletGas = nullptr;
    SLabel *shieldInletGas = nullptr;
    // "Software Revisions"
    SLabel *supplyRevision = nullptr;
    SLabel *gasConsoleRevision = nullptr;
    // "Gas Pressures (Manual)" and "Gas Pressures (Auto)"
    SLabel *manualPlasmaCutflow = nullptr;
    SLabel *manualPlasmaPreflow = nullptr;
    SLabel *manualShieldCutflow = nullptr;
    SLabel *manualShieldPreflow = nullptr;
    SLabel *autoPlasmaCutflow = nullptr;
    SLabel *autoPlasmaPreflow = nullptr;
    SLabel *autoShieldCutflow = nullptr;
    SLabel *autoShieldPreflow = nullptr;
    // "Power Supply Statistics"
    SLabel *arcOnTime = nullptr;
    SLabel *systemOnTime = nullptr;
    SLabel *totalStarts = nullptr;
    SLabel *totalStartErrors = nullptr;
    SLabel *totalRampErrors = nullptr;

    QPushButton *cutflowOnButton = nullptr;
    QPushButton *cutflowOffButton = nullptr;
    QPushButton *preflowOnButton = nullptr;
    QPushButton *preflowOffButton = nullptr;
    QTextBrowser *replyLog = nullptr;
    // The link's state: "No reply from the power supply" or empty, and the checksum errors.
    SLabel *linkState = nullptr;
    SLabel *checksumErrors = nullptr;

public slots:
    void testCutflowGasesOn();
    void testCutflowGasesOff();
    void testPreflowGasesOn();
    void testPreflowGasesOff();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void timerEvent(QTimerEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void build();
    // A styled frame of `width` with its bold title over both columns of its grid.
    KFrame *makeFrame(int width, const QString &title, QGridLayout *&frameGrid);
    // The next row of `frameGrid`: `caption` and a new value label.
    SLabel *addValue(QGridLayout *frameGrid, const QString &caption);
    void queuePolls(KHyperthermCom *link);
    void showReplies(KHyperthermCom *link);
    void showControlData(const QString &reply);
    void showPSInfo(const QString &reply);

    int m_timer = 0;
};
