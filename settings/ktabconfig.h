#pragma once

#include <QTabWidget>

class KSvgButton;
class MessageWidget;

// KTabConfig: the settings page of the screen container. So far it holds its log tab, a
// MessageWidget, while a camera exists the camera page registered with ZelViewFactories as
// "Camera", and the tab "Settings" (K2ASettings: the settings window, which makes every
// settings page, behind the settings password). A Save button in the tab bar's corner has the
// page shown write itself back (the settings window's shown page through K2ASettings::save,
// once). selectCnc shows the settings tab; selectPlc leaves the tab shown as it is (the PLC
// pages are the settings window's) and gives it the keyboard focus. GUI thread.
class KTabConfig : public QTabWidget
{
    Q_OBJECT

public:
    // The tab title (and object name) of the settings window.
    static constexpr const char *SettingsPageName = "Settings";
    // The factory name and tab title of the camera page (made only while a camera exists).
    static constexpr const char *CameraPageName = "Camera";

    // The log tab, the camera tab when its page is registered, the settings tab; the Save
    // button in the corner of the tab bar.
    explicit KTabConfig(QWidget *parent = nullptr);

    MessageWidget *logView() const { return m_log; }
    // The Save button ("save-cfg", as high as the tab bar, at most the core object's tab icon
    // size). A settings window that takes the tab over takes this button with it.
    KSvgButton *saveButton() const { return m_save; }

public slots:
    void selectCnc();
    void selectPlc();
    void selectLog();
    // The page shown writes itself back (NWidget::accept; a page of another kind has nothing
    // to write), then the profile documents are flagged for saving. The Save button's release.
    void save();

protected:
    // A key press of the settings tab goes to the profile's hot keys first; one they take
    // goes no further.
    void keyPressEvent(QKeyEvent *event) override;

private:
    MessageWidget *m_log = nullptr;
    QWidget *m_settings = nullptr;
    KSvgButton *m_save = nullptr;
};
