#pragma once

#include <QTabWidget>

class MessageWidget;

// KTabConfig: the settings page of the screen container. So far it holds its log tab, a
// MessageWidget, and the settings pages that later folders register with ZelViewFactories:
// "Cutcharts" (of the group "Technology", after "Gas/Oxyfuel"), "Hypertherm Communication" and
// "Hypertherm Diagnostics", each on a tab of its name. selectCnc and selectPlc have
// no tab of their own yet and show the first tab. GUI thread.
class KTabConfig : public QTabWidget
{
    Q_OBJECT

public:
    // The factory name of the cut chart settings page, also its tab's title.
    static constexpr const char *CutchartsPageName = "Cutcharts";
    // The factory names and tab titles of the power-supply pages.
    static constexpr const char *HyperthermComPageName = "Hypertherm Communication";
    static constexpr const char *HyperthermDiagnosePageName = "Hypertherm Diagnostics";

    // The log tab, then a tab for each registered settings page.
    explicit KTabConfig(QWidget *parent = nullptr);

    MessageWidget *logView() const { return m_log; }

public slots:
    void selectCnc();
    void selectPlc();
    void selectLog();

protected:
    // A key press of the settings tab goes to the profile's hot keys first; one they take
    // goes no further.
    void keyPressEvent(QKeyEvent *event) override;

private:
    MessageWidget *m_log = nullptr;
};
