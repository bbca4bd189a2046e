#pragma once

#include <QList>
#include <QStringList>
#include <QWidget>
#include <array>

class KDeviceIOView;
struct zelcnc_hw_t;
class KomboBox;
class NWidget;
class QCheckBox;
class QHBoxLayout;
class QLineEdit;
class QScrollArea;
class SLabel;

// K2TabMultiDevice: the extra devices page: the multi-device master switch, the number of
// devices, one row per device "Head 1" to "Head 8" (enabled, network address, PLC ROM image,
// five PID channels) and one live I/O view per counted device, refreshed every 200 ms while
// the page is shown.
//
// Every show re-reads the profile; accept (only while shown) writes the switch, the count and
// all eight device items whatever the count, sets G-variables 7101 to 7108 after the rows and
// has the core object build its units again. A stored ROM name that is not in the profile's
// "plc.data" folder stays the row's choice, shown as missing, so that a save never swaps in
// another image for the unit to be written with. GUI thread.
class K2TabMultiDevice : public QWidget
{
    Q_OBJECT

public:
    static constexpr int Devices = 8;
    static constexpr int PidChannels = 5;
    static constexpr int EnableVariable = 7100;
    static constexpr int RefreshMs = 200;
    // What every remembered view value starts at, so that a device's first record paints all.
    static constexpr quint32 Unseen = 0xABCDEF01;

    explicit K2TabMultiDevice(QWidget *parent = nullptr);

    // The PID names the channels can be tied to; "NotUsed" ties nothing.
    static QStringList pidNames();
    // The folder of the ROM images: the current profile's "plc.data".
    static QString romFolder();

    QScrollArea *scrollArea = nullptr;
    NWidget *content = nullptr;
    QCheckBox *master = nullptr;
    KomboBox *count = nullptr;
    QList<QWidget *> followers;
    std::array<SLabel *, Devices> rowLabel{};
    std::array<QCheckBox *, Devices> enabled{};
    std::array<QLineEdit *, Devices> address{};
    std::array<KomboBox *, Devices> rom{};
    std::array<std::array<KomboBox *, PidChannels>, Devices> pid{};
    QList<KDeviceIOView *> views;
    QStringList romFiles;
    int refreshTimer = 0;

public slots:
    void init();
    void accept();
    void checkEnabled();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void timerEvent(QTimerEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    struct Seen {
        quint32 in = Unseen;
        quint32 out = Unseen;
        std::array<quint32, 4> pwm;
        std::array<quint32, 6> adc;
        std::array<quint32, 2> dac;
        Seen()
        {
            pwm.fill(Unseen);
            adc.fill(Unseen);
            dac.fill(Unseen);
        }
    };
    void fillRom(int row, const QString &stored);
    // The row's address as it is to be stored; false for text that is no dotted address.
    bool storedAddress(int row, QString *text) const;
    void refresh(int device);
    static void paint(KDeviceIOView *view, Seen &seen, const zelcnc_hw_t &record);

    QHBoxLayout *m_viewRow = nullptr;
    std::array<Seen, Devices> m_seen;
};
