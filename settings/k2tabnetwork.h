#pragma once

#include <screen/swidget.h>

#include <QList>

class KomboBox;
class QCheckBox;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTimer;
class SLabel;
class SPlotWidget;

// K2TabNetwork: the settings page "Network", the link to the motion board. It edits the
// protocol, the board's address, the program's command server port, the period of the board's
// UDP status messages, the skipping of the PLC ROM burn, the acceptance of command-buffer
// lags, the job-started time-out and the (stored only) polling profile; it shows the core
// object's five link counters every 500 ms while shown, and a running plot of the board's free
// command-buffer space, fed through plotFreeSize while the page exists and is shown.
//
// Built on the first show, which then calls init; accept (only while shown) writes the items
// and the core object's copies, sends the UDP period to the board (device command 400) and
// re-sets the link once when the protocol, address or server port changed. At most one page
// exists at a time (`tabNetwork`). GUI thread.
class K2TabNetwork : public SWidget
{
    Q_OBJECT

public:
    // The plot's history length.
    static constexpr int PlotPoints = 700;

    explicit K2TabNetwork(QWidget *parent = nullptr);
    ~K2TabNetwork() override;

    void init() override;
    void accept() override;

    // Appends one free-size value to the plot, dropping the oldest past PlotPoints, and repaints
    // it at once; ignored while the page is hidden.
    void appendFreeSize(int value);
    const QList<double> &freeSizeHistory() const { return m_history; }

    KomboBox *protocol = nullptr;
    QLineEdit *address = nullptr;
    QCheckBox *server = nullptr;
    QLineEdit *serverPort = nullptr;
    QSpinBox *udpPeriod = nullptr;
    // UDP messages, resends, ingoing and outgoing packets lost, ROM CRC errors.
    SLabel *counters[5] = {};
    QCheckBox *skipBurn = nullptr;
    QCheckBox *bufferLags = nullptr;
    QSpinBox *jobTimeout = nullptr;
    KomboBox *pollingProfile = nullptr;
    QPushButton *defaults = nullptr;
    SPlotWidget *plot = nullptr;
    QTimer *refreshTimer() const { return m_timer; }

public slots:
    void timerHandler();
    void loadDefaultWindows();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void build();
    void resetPlotRange();
    // setCoreConfig then reinitMaster.
    void resetLink();

    QTimer *m_timer = nullptr;
    QList<double> m_history;
};

// The page that exists, or null.
extern K2TabNetwork *tabNetwork;
// The chosen polling profile (0..3); only the network page reads or writes it.
extern int __MasterProfile;
