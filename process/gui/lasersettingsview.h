#pragma once

#include <screen/zelitemswidget.h>

#include <QPointer>

class KXmlItem;
class QHideEvent;
class QResizeEvent;
class QShowEvent;
class QTimer;
class QTimerEvent;

// LaserSettingsView: the panel of a "lasersettingsview" item on which the operator edits the
// laser mode G-variable 8472 names through the preset items ("preset-laser-"), its pierce
// stages in the sub-panels the profile places in it as "laser-pierce1" to "laser-pierce3".
// A show loads the edited mode into the preset items; while shown a 200 ms tick refreshes the
// sub-panels, shows as many of them as "preset-laser-cut-pierce-type" says (0 to 3; another
// number changes nothing), keeps G-variable 8470 off 0 and pushes the edited mode to the preset
// items again after each laser cut chart load. A hide writes the preset items back into the
// mode, applies it and starts the program's one save timer (20 ms); a show stops it, so that
// leaving and coming back at once saves nothing. Every view is connected to that timer, so one
// timeout saves once per view. Show, hide and resize replace the panel base's handlers; a
// resize re-places nothing. The sub-panels are not owned. GUI thread.
class LaserSettingsView : public ZelItemsWidget
{
    Q_OBJECT

public:
    static constexpr int TimerPeriodMs = 200;
    static constexpr int SaveDelayMs = 20;
    static constexpr int PiercePanels = 3;

    // Connected to the save timer when there is one.
    LaserSettingsView(QWidget *parent, KXmlItem *item);
    ~LaserSettingsView() override;

    // The program's save timer: the application makes it at start (no parent) and sets it
    // here before any view is made, and clears it at exit; null in tests that set none.
    static void setSaveTimer(QTimer *timer);
    static QTimer *saveTimer();

    // The tick timer's id while shown, -1 otherwise.
    int timerId() const { return m_timer; }
    // The pierce stage count last applied to the sub-panels, -1 before the first.
    int pierceStagesShown() const { return m_pierceStagesShown; }
    // Sub-panel "laser-pierce<n + 1>", null until found.
    ZelItemsWidget *piercePanel(int n) const { return m_pierce[n]; }
    int loadCountSeen() const { return m_loadCountSeen; }

public slots:
    // Stops the save timer, saves the laser settings into the preset items and flags the
    // variables document for saving.
    void writeLaserCfg();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void timerEvent(QTimerEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // The placed panels named "laser-pierce1" to "laser-pierce3", a later one of a name
    // replacing an earlier.
    void findPiercePanels();

    int m_timer = -1;
    int m_pierceStagesShown = -1;
    QPointer<ZelItemsWidget> m_pierce[PiercePanels];
    int m_loadCountSeen = 0;
};
