#pragma once

#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <QTimer>

class CNCView;
class QAction;
class QKeyEvent;
class QMenu;
class QSystemTrayIcon;

// The main window's resize timer: the screen panels restart it at 500 ms whenever they place a
// flex child (through the hook the main window installs), so that a burst of placements ends
// in one pass. Made before main runs; GUI thread.
extern QTimer ResizeTimer;
// The product part of the window title, rewritten every second.
extern QString Title_ZelCNC;
// 0 until the first screen container loaded its style sheet.
extern int ReloadStyleCount;

// ZelCNCApp: the program's main window. init builds the screen container 10 ms later; the
// window then keeps the title clock, applies the profile's size and position, offers the tray
// icon, runs the common hot keys, saves the core object when closed and builds a new container
// when the core object asks for a profile change or restore. GUI thread.
class ZelCNCApp : public QMainWindow
{
    Q_OBJECT

public:
    // `iconPath`: the window icon given on the command line, or empty for the built-in one.
    // Installs the panels' restart of ResizeTimer.
    explicit ZelCNCApp(const QString &iconPath, QWidget *parent = nullptr);
    ~ZelCNCApp() override;

    CNCView *mainView() const { return m_view; }
    QSystemTrayIcon *trayIcon() const { return m_tray; }
    // The common keys; true when the key is one of the table (with or without effect).
    bool commonKeyPress(QKeyEvent *event);
    bool commonKeyRelease(QKeyEvent *event);
    bool queryExit() { return true; }

public slots:
    void resize2();
    void addAppContent();
    void scheduleChangeProfile();
    void changeProfile();
    void finishChangeProfile();
    void scheduleRestoreProfile();
    void restoreProfile();
    void finishRestoreProfile();
    void moveScreen();
    void resizeScreen();
    void minimizeScreen();
    void init();
    void slotFileQuit();
    void openFile();
    void editFile();
    void selectCnc();
    void selectPlc();
    void selectLog();
    void showAndResize();

protected:
    void timerEvent(QTimerEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // A new screen container as the central widget, focused, on its work page, its core
    // object's profile signals connected.
    void buildMainView();
    void tearDown();

    CNCView *m_view = nullptr;
    QMenu *m_trayMenu = nullptr;
    QSystemTrayIcon *m_tray = nullptr;
    QAction *m_minimize = nullptr;
    QAction *m_maximize = nullptr;
    QAction *m_quit = nullptr;
    int m_clock = 0;
    // The first frame of the screen container shown: logged once, the start's end marker.
    bool m_firstFrameLogged = false;
};
