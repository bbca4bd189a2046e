#pragma once

#include <devices/pendant/cfg_xbutton_t.h>
#include <devices/pendant/xhcdefaultmaps.h>
#include <screen/nwidget.h>
#include <settings/krowlist.h>

#include <QList>
#include <QString>

class KSvgButton;
class KSvgDisplay;
class QAbstractButton;
class QButtonGroup;
class QPushButton;
class QScrollArea;
class QTextEdit;
class QVBoxLayout;
class SkinWidget;
class ZelCNC;

// K2TabXHC: the settings page "Wireless Pendant/XHC" (group "Panel/Pendant") of the USB
// wireless pendant. It edits the key map, one row per binding (pendant key, action of the
// core object's catalogue, parameter text), stored as the items "xhc-pendant-key-" followed
// by the key, and rebuilds the core object's binding list from them on init and accept. Six
// buttons replace the map by a pendant model's built-in one at once.
//
// While it is visible the page is the pendant's test bench: the record's test mode is on (the
// pendant thread logs events as messages instead of queueing them, so keys do not act on the
// machine), and a 200 ms timer shows the USB device list once per show, the thread's messages
// and the held key on a grid of 64 LEDs. Hiding or destroying the page ends the test mode.
//
// The widgets are built on the first show; accept acts only while the page is visible. The
// core object defaults to the running one. GUI thread.
class K2TabXHC : public NWidget
{
    Q_OBJECT

public:
    // The page's name in the settings window, under which app/ registers it.
    static constexpr const char *PageName = "Wireless Pendant/XHC";
    static constexpr int Keys = 64;

    explicit K2TabXHC(QWidget *parent = nullptr, ZelCNC *core = nullptr);
    ~K2TabXHC() override;

    // The rows into the items "xhc-pendant-key-0" to "-63" and the binding list; only while
    // the page is visible.
    void accept() override;
    // Creates (or takes) the item of `key` with value 0 and sets its slot and parameter.
    void addButtonData(int key, const QString &slot, const QString &parameter);

    // The page's rows, top to bottom, and its widgets (null before the first show).
    QList<cfg_xbutton_t> rows;
    QButtonGroup *removeGroup = nullptr;
    KSvgDisplay *leds[Keys] = {};
    QTextEdit *deviceView = nullptr;
    QTextEdit *messageView = nullptr;
    KSvgButton *undoButton = nullptr;
    KSvgButton *plusButton = nullptr;
    // In the order of the page: WHB02, PHB02B, PHB03S, WHB04L, PHB04B, WHB04S.
    QPushButton *mapButtons[6] = {};
    QScrollArea *scrollArea = nullptr;
    SkinWidget *content = nullptr;
    // Set by each show; the next tick that gets XHCMutex shows the device list and clears it.
    bool refreshDevices = false;

public slots:
    void addButton();
    void removeButton(QAbstractButton *b);
    void init();
    void loadDefaultPHB03S();
    void loadDefaultWHB04L();
    void loadDefaultWHB04S();
    void loadDefaultWHB02();
    void loadDefaultPHB02B();
    void loadDefaultPHB04B();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void timerEvent(QTimerEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void build();
    // A row for `key` with the catalogue entry `index` and `parameter`, its remove button
    // aligned as `removeAlignment`.
    void addRow(int key, int index, const QString &parameter, Qt::Alignment removeAlignment);
    void loadDefaultMap(const XhcDefaultMap &map);
    void endTestMode();

    ZelCNC *m_core;
    KRowList m_rowList;
    QVBoxLayout *m_mainLayout = nullptr;
    QVBoxLayout *m_rowsLayout = nullptr;
    int m_timerId = 0;
    bool m_undoRowAdded = false;
    // Whether this page turned the record's test mode on and has not ended it yet.
    bool m_testMode = false;
    int m_lastAxis = 0;
    int m_lastKey = 0;
    int m_lastWheel = 0;
};
