#pragma once

#include <screen/zeltabwidget.h>

#include <QTimer>

class InfoWidget;
class K2ASettings;
class KSvgButton;
class KTabSupport;
class MessageWidget;
class ReportWidget;

// KTabConfig: the configuration screen, a tab widget (bar above the pages) whose pages are
// built a step at a time on a 30 ms timer, so loading a profile does not stall: the log page
// (interface flag "log"), the statistics page ("stattab"), the information page, the support
// page ("support", not in screen style 1), the camera page (while a camera exists: the page
// registered with ZelViewFactories as "Camera") and the settings container (the settings
// window behind the settings password). The last step adds the Save button, whose release
// saves the settings window's page on view, and the operate button, whose press shows the work
// screen. Every page is a child of the screen and dies with it; so does the selectCnc retry.
// GUI thread.
class KTabConfig : public ZelTabWidget
{
    Q_OBJECT

public:
    // The object name of the settings container.
    static constexpr const char *SettingsPageName = "Settings";
    // The factory name of the camera page (registered only while a camera exists).
    static constexpr const char *CameraPageName = "Camera";
    // The step after which the screen is complete; the build timer stops at it.
    static constexpr int LastStep = 17;
    static constexpr int StepMs = 30;
    static constexpr int RetryMs = 300;

    explicit KTabConfig(QWidget *parent = nullptr);
    ~KTabConfig() override;

    int buildStep() const { return m_step; }
    QTimer *buildTimer() { return &m_buildTimer; }
    QTimer *retryTimer() { return &m_retry; }
    MessageWidget *logView() const { return m_log; }
    ReportWidget *statView() const { return m_stat; }
    InfoWidget *infoView() const { return m_info; }
    KTabSupport *supportView() const { return m_support; }
    QWidget *cameraView() const { return m_camera; }
    K2ASettings *settingsView() const { return m_settings; }
    // The tab bar's Save and operate buttons; null before the last build step but one.
    KSvgButton *saveButton() const;
    KSvgButton *operateButton() const;
    // The page on view; null before the first page enters the bar.
    QWidget *currentPage() const;
    // `page`, one of the screen's, on view with the keyboard focus; false for a null page.
    bool showPage(QWidget *page);

public slots:
    // One build step.
    void initTabConfig();
    // The settings container on view, else the support page; with neither, again in 300 ms.
    void selectCnc();
    void selectPlc();
    void selectLog();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void focusShown();

    int m_step = 0;
    QTimer m_buildTimer;
    // A child of the screen, so a retry pending when the screen goes dies with it.
    QTimer m_retry;
    MessageWidget *m_log = nullptr;
    ReportWidget *m_stat = nullptr;
    InfoWidget *m_info = nullptr;
    KTabSupport *m_support = nullptr;
    QWidget *m_camera = nullptr;
    K2ASettings *m_settings = nullptr;
};
