#pragma once

#include <core/profile_name_t.h>
#include <machine/zelserialport.h>
#include <settings/kscrolledpage.h>

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <memory>

class KDownload;
class KLPC;
class KMessageBox;
class KSvgButton;
class KWidget;
class KomboBox;
class QCheckBox;
class QLineEdit;
class QProcess;
class QProgressBar;
class QPushButton;
class QTextBrowser;
class QTextEdit;
class SLabel;
class SoftwareUpdate;

// KTabSupport: the support page, one scrollable page of what a technician needs at the
// machine: the switch that opens remote access for the support team (two ssh tunnel
// processes driven by the one-second tunnel timer), saving the profile to the support server
// and loading one from it, reflashing a board through a serial port, updating the program,
// and a hidden administrator section that sends a board model code to the board's boot
// loader. Three places build one each (the configuration screen, the screen container, the
// work screen); every instance reads the item "cnc-tech-support-config" on each show and never
// writes it. The page owns its two tunnel processes and the flasher; the tunnels end with the
// page. GUI thread.
class KTabSupport : public KScrolledPage
{
    Q_OBJECT

public:
    // The serial ports default to the system's; a test hands in its own list.
    explicit KTabSupport(QWidget *parent = nullptr, std::unique_ptr<ZelSerialPort> ports = {});
    ~KTabSupport() override;

    // Reads the item: the host field gets "host" (or the default host), the switch is on
    // exactly when "enabled" is "yes"; then the tunnel timer starts when it should run and does
    // not. Without the item nothing changes.
    void init();
    // Nothing to store: the page never writes its item.
    void accept() override;
    void writeRsaFiles();

    // The board list entry the board's identity text preselects ("QX006R04" gives
    // "QX6-R4/R5/R6 (QX8)"); empty when no code of the table is in the text, and the
    // selection then stays.
    static QString preselectedBoard(const QString &identity);
    // The model code a board-name text asks for ("setboardname:5" gives 0x850), 0 when the
    // text is none of the table's.
    static int boardNameModel(const QString &text);

    // Access.
    SLabel *accessLabel = nullptr;
    QCheckBox *accessSwitch = nullptr;
    QLineEdit *supportHostField = nullptr;
    QTextBrowser *tunnelView = nullptr;
    QPushButton *defaultSettingButton = nullptr;
    // The 1000 ms tunnel timer; -1 while it does not run.
    int tunnelTimerId = -1;
    int tunnelState = 1;
    // Server ports of the two tunnels.
    int sshPort = 42000;
    int noMachinePort = 41000;
    // Owned; standard error merged into standard output.
    QProcess *sshProcess = nullptr;
    QProcess *noMachineProcess = nullptr;
    QString identityFile;
    QString destination1;
    QString destination2;

    // Profile.
    QPushButton *storeProfileButton = nullptr;
    QLineEdit *profileNameField = nullptr;
    QLineEdit *controllerUIDField = nullptr;
    KomboBox *dateList = nullptr;
    QCheckBox *screenBox = nullptr;
    QCheckBox *macrosBox = nullptr;
    QCheckBox *plcBox = nullptr;
    QCheckBox *variablesBox = nullptr;
    QPushButton *loadProfileButton = nullptr;
    // The list file's and an archive's downloads, each replaced on the next request.
    KDownload *listDownload = nullptr;
    KDownload *archiveDownload = nullptr;
    // The message box the profile load showed last.
    QPointer<KMessageBox> profileBox;
    // The entries of the last list file, in its order.
    QList<profile_name_t> profileEntries;

    // The date selector refilled with the dates of the entries whose profile name and
    // identifier are the two fields' (simplified); an identifier "*" also offers every default
    // content (sixteen "-").
    void filterProfiles();
    // The question the load asks for the checked parts, as the box shows it.
    QString loadQuestion() const;
    // The archive's name for the fields and the chosen date; empty when the name cannot name a
    // profile folder, the identifier is neither 16 lower-case hexadecimal digits nor "*", or
    // the date is not "dddd-dddd-dddddd".
    QString chosenArchiveName() const;

    // Firmware.
    KomboBox *boardList = nullptr;
    KomboBox *firmwareChannel = nullptr;
    // The locations of the ports found at the last refresh, in the combo's order.
    QStringList serialPorts;
    KomboBox *serialPortBox = nullptr;
    KomboBox *baudRate = nullptr;
    QTextEdit *firmwareLog = nullptr;
    QPushButton *updateFirmwareButton = nullptr;
    // 100 ms while the page is shown.
    QTimer firmwareTimer;
    int reflashLines = 0;
    // The serial flasher, owned; made by the first reflash, its result connected once.
    KLPC *flasher = nullptr;
    // The reflash's download, replaced by the next request.
    KDownload *firmwareDownload = nullptr;
    // Divides the flasher's receive time-outs (1; a test of a silent line passes more).
    int flasherTimeoutDivisor = 1;

    // Administrator section, hidden at construction.
    QLineEdit *boardNameField = nullptr;
    QPushButton *sendBoardNameButton = nullptr;
    KSvgButton *adminToggle = nullptr;

    // Software.
    QPushButton *checkUpdatesButton = nullptr;
    SLabel *versionLabel = nullptr;
    SLabel *buildLabel = nullptr;
    QTextEdit *softwareLog = nullptr;
    QProgressBar *downloadBar = nullptr;
    int downloadPercent = 0;
    QPushButton *updateSoftwareButton = nullptr;
    KDownload *lastbuildDownload = nullptr;
    KDownload *softwareDownload = nullptr;
    // The downloaded program's test run and install while it runs (a child), else none.
    SoftwareUpdate *softwareInstall = nullptr;
    bool updateRequested = false;
    // The open download question, or none.
    QPointer<KMessageBox> questionBox;

public slots:
    void loadDefault();
    void updateUartList();
    void refreshUARTList(int);
    void toggleAdminSection();
    void sendBoardName();
    void techSupportChanged(int state);
    void modify_etc();

    // Software update (ktabsupport_software.cpp). Reads the update server's "lastbuild" file
    // afresh: the version label gets its version, the build label the build's name, and with
    // the update request set and a size above 0 the program's download starts.
    void checkUpdates();
    void lastbuildReady();
    // Asks "Download and Install the last version of zelCNC binary?" unless the question is
    // open or a download runs; OK reads "lastbuild", then downloads and installs.
    void updateSoftware();
    void updateCancel();
    void updateSoftware01();
    // Downloads the program file (the bar shows the percent) unless a download runs.
    void updateSoftware2();
    void downloadProgress(double k);
    // Checks, test-runs and installs the downloaded program (SoftwareUpdate, support mode),
    // every step written into the software log view; the download is released in every case.
    void usoftwareReady();
    // Profile exchange with the support server.
    void checkLoadList();
    void profileNameFinished();
    void controllerUIDFinished();
    void ftp2profile_ask();
    void profileListReady();
    // Fetches the chosen archive (after the operator confirmed).
    void ftp2profile();
    // Restores the checked parts from the fetched archive: nothing changes unless the whole
    // archive reads and every record stays inside its profile folder.
    void profileReady();
    // Firmware reflash (ktabsupport_firmware.cpp): the request fetches the board's file for
    // the channel over https; a whole, error-free download goes to the flasher on the chosen
    // port and rate; the flasher's messages move into the log view every 100 ms while the page
    // shows, and its result opens a box.
    void updateFirmware();
    void ufDownloadReady();
    void checkFirmwareDebug();
    void firmwareFinished(int result);

protected:
    void timerEvent(QTimerEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    // Keeps Return and Escape from closing a block (see the constructor).
    bool eventFilter(QObject *watched, QEvent *event) override;

    // Starts the ssh tunnel (server port `port` advanced first, local port 22) on its process,
    // ending the client that ran there; the tunnel state becomes 2.
    void startSSH(int &port);
    // The same for the remote-desktop tunnel (local port 4000); the tunnel state becomes 5.
    void startNoMachine(int &port);
    // Shows what the client wrote (its port-refusal warning aside, which ends it), closes a
    // client that met a host key other than the known one, and sets the tunnel state to 1
    // when the client does not run. `port` is not used.
    void checkSSH(QProcess *process, int port);

private:
    // One tick of the tunnel timer.
    void tunnelStep();
    // A tunnel client runs: the state moves on and the view says which port is forwarded.
    void tunnelForwarded(int nextState, const QString &message);
    // Starts one tunnel client: `port` advanced (wrapping from `last` to `first`), the client
    // on `process` forwarding it to `localPort`, when the installation's login and host make a
    // destination; otherwise a log line and no client.
    void startTunnel(QProcess *process, int &port, int first, int last, int localPort);
    // Fills the identity file and the two destination arguments from the installation's
    // endpoints and the support host field; false (with a log line) when the login, the host
    // or the known-hosts file could change what the client does.
    bool prepareTunnelCommand();
    KWidget *buildAccessBlock();
    KWidget *buildProfileBlock();
    KWidget *buildFirmwareBlock();
    KWidget *buildSoftwareBlock();
    void preselectBoard();
    // A box of the profile exchange (style 1 OK, 0 Cancel/OK) kept as profileBox.
    KMessageBox *showProfileBox(const QString &text, int style, int width, int height);
    // Text at the end of the software log view, line feeds as given.
    void writeSoftwareLog(const QString &text);
    // A line at the end of the firmware log view (a line end added when the text has none).
    void firmwareLogLine(const QString &text);
    KLPC *serialFlasher();

    std::unique_ptr<ZelSerialPort> m_ports;
};
