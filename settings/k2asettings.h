#pragma once

#include <screen/lockwidget.h>
#include <screen/loginwidget.h>
#include <screen/nwidget.h>

#include <QPointer>

class K2TabSettings;
class KSvgButton;
class QBoxLayout;

// K2ASettings: the settings tab of the configuration screen, the settings window
// (K2TabSettings) behind the settings password. Until the core object reports the password
// accepted, the window is disabled and the login panel (840 x 350 px) stands in the middle of
// the tab; the right password enables the window. A Save button, the tab's own ("_save",
// below the window) or one handed in with addSave, has the page shown store itself and the
// profile documents saved. The tab does not pass NWidget::accept on, so the screen's own
// accept of the tab shown stores nothing twice. The login and lock panels (the lock panel
// 840 x 400 px, hidden) are made at the first show. Owned by the configuration screen. GUI
// thread.
class K2ASettings : public NWidget
{
    Q_OBJECT

public:
    K2ASettings(QWidget *parent, bool ownSaveButton);

    K2TabSettings *settings() const { return m_settings; }
    KSvgButton *saveButton() const { return m_save; }
    LoginWidget *loginPanel() const { return m_login; }
    LockWidget *lockPanel() const { return m_lock; }

    // `button` becomes the Save button: its release saves.
    void addSave(KSvgButton *button);

public slots:
    // The settings window's accept; nothing while the window is locked.
    void save();
    // The window enabled and the panels hidden when no password is required or it has been
    // accepted; otherwise the window disabled behind the login panel.
    void showCfg();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void build();
    void placePanels();

    QBoxLayout *m_layout = nullptr;
    K2TabSettings *m_settings = nullptr;
    KSvgButton *m_save = nullptr;
    bool m_passwordRequired = false;
    // Null before the first show; the lock panel, a popup, deletes itself when it is rejected
    // (Escape).
    QPointer<LoginWidget> m_login;
    QPointer<LockWidget> m_lock;
    bool m_ownSaveButton = false;
};
