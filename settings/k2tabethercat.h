#pragma once

#include <screen/swidget.h>

#include <QTimer>

class QCheckBox;
class QLabel;
class QPushButton;
class QTableWidget;

// K2TabEtherCAT: the settings page "EtherCAT" of the fieldbus master unit. It switches EtherCAT
// operation, the master's scope mode and the laser head as a station (item
// "cnc-ethercat-cfg"), shows the stations the master reported and saves them as the expected
// list ("cnc-ethercat-slaves"), shows whether they match it ("OK" or "FAILED"), and keeps a
// table of the eight drives (status word, position, deviation, error code) fresh every 100 ms
// while shown. Live values come from the core object, which fills them from the master's
// packets; the page talks to the master only through the core object's command 71.
//
// Built on the first show, which then calls init; later shows only restart the refresh.
// accept (only while shown) writes the item and the core object's state and sends command 71
// only when the scope mode changed. GUI thread.
class K2TabEtherCAT : public SWidget
{
    Q_OBJECT

public:
    // The stations the page lists at most; the check reads no more from the saved list.
    static constexpr int MaxStations = 64;
    static constexpr int Drives = 8;
    static constexpr int RefreshMs = 100;

    explicit K2TabEtherCAT(QWidget *parent = nullptr);

    void init() override;
    void accept() override;

    // The drive table's columns 1 to 4 from the core object's drive values.
    void updateServoList();
    // The slave table's rows from the reported stations, and its height.
    void updateSlaveList();
    // The text the expected list stores for one id: the id as a signed 32-bit number in
    // lower-case hexadecimal after "0x", a minus sign in front when its top bit is set.
    static QString signedHex(quint32 id);

    QTimer refreshTimer;
    // Null until the first show.
    QCheckBox *enableBox = nullptr;
    QCheckBox *toolpathScopeBox = nullptr;
    QCheckBox *toolpathScope10Box = nullptr;
    QCheckBox *deviationScopeBox = nullptr;
    QCheckBox *laserHeadBox = nullptr;
    QTableWidget *slaveTable = nullptr;
    QTableWidget *driveTable = nullptr;
    QPushButton *saveButton = nullptr;
    QLabel *checkupLabel = nullptr;
    // The core object's slaves-match flag as the checkup label last showed it.
    bool lastMatch = false;

public slots:
    // The refresh: the drive table, and the check label and slave table once the match
    // changed.
    void timerHandler();
    // Saves the reported stations as the expected list; does not check them again.
    void acceptECAT();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void build();
    void paintCheckup();
};
