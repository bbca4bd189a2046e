/*
 * Runs the main window around one screen container and one core object, which are built and torn
 * down together. Construction and init only set up the window; addAppContent, run from the event
 * loop, builds the container, starts the title clock and arms the shared resize timer. Profile
 * change and restore share one path: a delayed slot tears both objects down, the event loop runs
 * for a second, and a finish slot picks the profile and builds again. In that gap the container
 * pointer and the core pointer are null, so slots and handlers test them before use. Keys go
 * through the hot key table first and reach the container only when the table leaves them.
 */
#include <app/zelcncapp.h>

#include <app/textentryfocus.h>

#include <app/cncview.h>
#include <app/quitapplication.h>
#include <app/workview.h>
#include <core/crc.h>
#include <core/kglobal.h>
#include <core/kmessage.h>
#include <core/profilearchive.h>
#include <core/version.h>
#include <machine/interface_state_t.h>
#include <machine/zelcnc.h>
#include <machine/zeldialogsbase.h>
#include <machine/zelguineighbours.h>
#include <motion/csoftlimitschecker.h>
#include <process/kcutcharts.h>
#include <screen/kmessagebox.h>
#include <screen/zelitemswidget.h>
#include <settings/ktabconfig.h>
#include <views/nceditor.h>

#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDebug>
#include <QDesktopWidget>
#include <QFileInfo>
#include <QIcon>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScreen>
#include <QSystemTrayIcon>
#include <QTextEdit>
#include <QTime>
#include <QTimer>
#include <QWindow>

QTimer ResizeTimer;
QString Title_ZelCNC;
int ReloadStyleCount = 0;

// Starting a running QTimer begins its interval again, so a burst of calls ends in a single
// timeout after the last one.
static void restartResizeTimer(int ms)
{
    ResizeTimer.start(ms);
}

// Null both when no core object exists and when zelcnc points to another type, so callers must
// test the result each time rather than keep it across a teardown.
static ZelCNC *coreObject()
{
    return dynamic_cast<ZelCNC *>(zelcnc);
}

ZelCNCApp::ZelCNCApp(const QString &iconPath, QWidget *parent) : QMainWindow(parent)
{
    ZelItemsWidget::restartResizeTimer = restartResizeTimer;
    const QString path = iconPath.isEmpty() ? QStringLiteral(":/icons/zelcnc.ico") : iconPath;
    qDebug() << "ICON:" << path;
    const QIcon icon(path);
    if (gp.trayIcon) {
        // The actions, the menu and the tray icon are children of the window and are deleted with
        // it.
        m_minimize = new QAction(tr("Mi&nimize"), this);
        connect(m_minimize, &QAction::triggered, this, &QWidget::hide);
        m_maximize = new QAction(tr("Ma&ximize"), this);
        connect(m_maximize, &QAction::triggered, this, &QWidget::showMaximized);
        m_quit = new QAction(tr("&Quit"), this);
        connect(m_quit, &QAction::triggered, this, &ZelCNCApp::slotFileQuit);
        m_trayMenu = new QMenu(this);
        m_trayMenu->addAction(m_minimize);
        m_trayMenu->addAction(m_maximize);
        m_trayMenu->addSeparator();
        m_trayMenu->addAction(m_quit);
        m_tray = new QSystemTrayIcon(this);
        m_tray->setContextMenu(m_trayMenu);
        m_tray->setIcon(icon);
        m_tray->setVisible(true);
        m_minimize->setEnabled(true);
        m_maximize->setEnabled(false);
    }
    if (gp.showWindow)
        setWindowIcon(icon);
    else
        hide();
    generateCRC32tab();
}

ZelCNCApp::~ZelCNCApp()
{
    // The hook goes first, so that panels destroyed by the teardown below cannot start the timer
    // again. The timer itself is a global that outlives this window.
    ZelItemsWidget::restartResizeTimer = nullptr;
    ResizeTimer.stop();
    disconnect(&ResizeTimer, nullptr, this, nullptr);
    if (SoftLimitsChecker)
        SoftLimitsChecker->Stop();
    tearDown();
}

void ZelCNCApp::init()
{
    ProfilesArchive = QStringLiteral("db/profiles.sqlite");
    // The screens are built from a running event loop, after zelStart has entered exec. With the
    // window as context object, the call is dropped if the window is destroyed first.
    QTimer::singleShot(10, this, &ZelCNCApp::addAppContent);
    // zelStart calls show before init, so a start without a window has to hide it again here.
    if (gp.showWindow == 0)
        hide();
}

void ZelCNCApp::buildMainView()
{
    // What the profile load says before the screens exist reaches every log view they make,
    // the work screen's included; then the views take the messages as they come.
    keepEarlyMessageLines();
    m_view = new CNCView(this);
    setCentralWidget(m_view);
    // Only containers built before the first frame was logged are watched; one built by a later
    // profile change gets no filter.
    if (!m_firstFrameLogged)
        m_view->installEventFilter(this);
    m_view->setFocus(Qt::OtherFocusReason);
    m_view->go2work();
    // Looked up after the container is made and connected at each build, because a teardown
    // deletes the previous sender along with its connections.
    if (ZelCNC *cnc = coreObject()) {
        connect(cnc, &ZelCNC::signalChangeProfile, this, &ZelCNCApp::scheduleChangeProfile);
        connect(cnc, &ZelCNC::signalRestoreProfile, this, &ZelCNCApp::scheduleRestoreProfile);
    }
    takeEarlyMessageLines();
}

void ZelCNCApp::addAppContent()
{
    ReloadStyleCount = 0;
    zelcnc = nullptr;
    qDebug() << "ZelCNCApp::addAppContent()";
    buildMainView();
    // A timer id is never 0, so 0 means that the clock is not running yet; a second call keeps the
    // one clock.
    if (!m_clock)
        m_clock = startTimer(1000, Qt::CoarseTimer);
    if (gp.showWindow)
        showAndResize();
    ResizeTimer.start(500);
    connect(&ResizeTimer, &QTimer::timeout, this, &ZelCNCApp::resize2, Qt::UniqueConnection);
}

void ZelCNCApp::timerEvent(QTimerEvent *event)
{
    if (event->timerId() != m_clock)
        return QMainWindow::timerEvent(event);
    ZelCNC *cnc = coreObject();
    // Between a teardown and the next build the title keeps its last text.
    if (!cnc || !m_view)
        return;
    const QTime now = QTime::currentTime();
    // At 9:05:07 this gives "(09:05:07)   ", then the product text, the version and the core
    // object's title. A title prefix goes in front of the clock.
    QString title =
        QString::asprintf("(%02d:%02d:%02d)   ", now.hour(), now.minute(), now.second());
    Title_ZelCNC = QStringLiteral("zelCNC control software.");
    title +=
        Title_ZelCNC + QLatin1Char(' ') + getVersion() + QStringLiteral("-   ") + cnc->getTitle();
    if (!cnc->title_prefix.isEmpty())
        title = cnc->title_prefix + QLatin1Char(' ') + title;
    setWindowTitle(title);
    m_view->setTitle(title);
}

// Full screen wins over maximized, and the profile's own size counts only when both are off. A
// full screen state of 2 does not match here, so showAndResize turns it back to 1 before calling.
void ZelCNCApp::resizeScreen()
{
    ZelCNC *cnc = coreObject();
    if (!cnc) {
        qDebug() << "zelcnc==nullptr >>> resizeScreenSkipped;";
        return;
    }
    if (gp.fullScreenState == 1) {
        showFullScreen();
        return;
    }
    if (gp.maximizedState != 0) {
        qDebug() << "showMaximized();";
        showMaximized();
        return;
    }
    showNormal();
    QSize size(cnc->xml_cfg.screen_width, cnc->xml_cfg.screen_height);
    // Only the width is capped: a profile width of 1920 on a primary screen 1280 wide becomes
    // 1280, while the height is taken as given.
    if (QScreen *screen = QGuiApplication::primaryScreen())
        size.setWidth(qMin(size.width(), screen->geometry().width()));
    // A fixed size also stops the operator from dragging the window border; resize leaves it free.
    if (cnc->xml_cfg.screen_geometry_enabled)
        setFixedSize(size);
    else
        resize(size);
    moveScreen();
}

void ZelCNCApp::moveScreen()
{
    ZelCNC *cnc = coreObject();
    if (cnc && cnc->xml_cfg.screen_position_enabled)
        move(cnc->xml_cfg.screen_x, cnc->xml_cfg.screen_y);
}

bool ZelCNCApp::eventFilter(QObject *watched, QEvent *event)
{
    // The screen container's first paint on the exposed window: the paint is flushed to the
    // window before the loop's next turn.
    if (!m_firstFrameLogged && watched == m_view && event->type() == QEvent::Paint &&
        windowHandle() && windowHandle()->isExposed()) {
        m_firstFrameLogged = true;
        m_view->removeEventFilter(this);
        QTimer::singleShot(0, this, [] { qDebug() << "ZelCNCApp: first frame shown"; });
    }
    // The base filter lets the event through, so the container still paints.
    return QMainWindow::eventFilter(watched, event);
}

void ZelCNCApp::showAndResize()
{
    // Showing the window in any mode would bring it back from the task bar, so a resize pass that
    // comes while it is minimized does nothing.
    if (!gp.showWindow || isMinimized())
        return;
    if (gp.fullScreenState > 1)
        gp.fullScreenState = 1;
    if (gp.maximizedState > 1)
        gp.maximizedState = 1;
    resizeScreen();
}

// State 2 remembers a mode across minimizing: full screen 1 becomes 2 here, and showAndResize
// makes it 1 again once the window is back. A state of 0 stays 0.
void ZelCNCApp::minimizeScreen()
{
    if (gp.fullScreenState > 0)
        gp.fullScreenState = 2;
    if (gp.maximizedState > 0)
        gp.maximizedState = 2;
    showMinimized();
}

// The timer repeats, so an early return while the container is absent or hidden means another try
// at the next timeout. The stop comes after the pass and also cancels a restart that panels made
// during it.
void ZelCNCApp::resize2()
{
    if (!m_view || !m_view->isVisible())
        return;
    if (gp.showWindow)
        showAndResize();
    ResizeTimer.stop();
}

// Alt+W: the cut charts imported from the CSV file of the screen settings, under the progress
// box, 100 ms after the box is shown (as the cut chart settings page starts it).
static void importCutchartsCSV(ZelCNC *cnc)
{
    auto *charts = dynamic_cast<KCutcharts *>(cnc->cutcharts());
    if (!charts) {
        kmessage(QObject::tr("Cut charts cannot be imported from CSV: no cut chart store."), 1);
        return;
    }
    if (ZelDialogsBase *dialogs = zelGuiNeighbours().dialogs) {
        dialogs->openProgressBox(QStringLiteral("\nImport Cutcharts from CSV...\n"));
        charts->progressBox = true;
    }
    // The store is the context object, so the import is dropped if the store is destroyed within
    // the 100 ms.
    QTimer::singleShot(100, charts, [charts] { charts->importCSV(); });
}

bool ZelCNCApp::commonKeyPress(QKeyEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    ZelCNC *cnc = coreObject();
    if (!cnc)
        return false;
    // Without the keypad flag, the equality tests below compare just the modifier keys held.
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    const bool typing = textEntryFocused();
    // A held key starts one jog: its auto-repeat presses are ignored, and so are all presses while
    // a text field has the focus. Numbers come in pairs per axis, 1 and 2 for Left and Right up to
    // 9 and 10 for F7 and F8.
    auto jog = [&](int key) {
        if (!event->isAutoRepeat() && !typing)
            cnc->jogHotkey(key);
    };
    switch (event->key()) {
    case Qt::Key_A:
        if (!typing && cnc->workStatus() == 0)
            cnc->playerNcReset(); // resetProgramState(true) at work status 0
        return true;
    case Qt::Key_E:
        if (!typing)
            cnc->moveProgramToPoint();
        return true;
    case Qt::Key_G:
        if (!typing)
            cnc->goProgram(0);
        return true;
    case Qt::Key_K:
        if (mods & Qt::ControlModifier)
            cnc->toggleVKeyboard();
        return true;
    case Qt::Key_Q:
        // Equality demands Ctrl alone, so Ctrl+Shift+Q does nothing, yet it still counts as taken.
        // The keys tested with & accept further modifiers.
        if (mods == Qt::ControlModifier) {
            qDebug() << "Ctrl+Q";
            event->accept();
            quitApplication();
        }
        return true;
    case Qt::Key_S:
        if (!(mods & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) && !typing)
            cnc->stopProgram(2);
        return true;
    case Qt::Key_V:
        if (mods == Qt::AltModifier)
            cnc->printRotXYZ();
        return true;
    case Qt::Key_L:
        if (mods & Qt::ControlModifier)
            cnc->loadProfile();
        return true;
    case Qt::Key_W:
        if (mods & Qt::AltModifier)
            importCutchartsCSV(cnc);
        return true;
    case Qt::Key_X:
        if (mods & Qt::ControlModifier)
            cnc->reloadProfile();
        return true;
    case Qt::Key_Y:
        // A capital Y typed into a text field is no firmware update.
        if (mods == Qt::ShiftModifier && !typing)
            cnc->updateKFirmware();
        return true;
    case Qt::Key_Z:
        // Ctrl is tested first, so Ctrl+Alt+Z saves the profile and only plain Alt+Z changes the
        // zoom centre.
        if (mods & Qt::ControlModifier)
            cnc->saveProfile();
        else if (mods == Qt::AltModifier)
            cnc->changeZoomCenter();
        return true;
    // Taken without effect, which keeps the key from being forwarded to the container.
    case Qt::Key_F11:
        return true;
    case Qt::Key_Left:
        // Here auto-repeat is let through, unlike in jog, so holding the arrow keeps stepping.
        if (cnc->playerFakeMoving()) {
            if (!typing)
                cnc->fakeMove(-1);
        } else {
            jog(1);
        }
        return true;
    case Qt::Key_Right:
        if (cnc->playerFakeMoving()) {
            if (!typing)
                cnc->fakeMove(1);
        } else {
            jog(2);
        }
        return true;
    case Qt::Key_Up:
        jog(4);
        return true;
    case Qt::Key_Down:
        jog(3);
        return true;
    case Qt::Key_PageUp:
        jog(6);
        return true;
    case Qt::Key_PageDown:
        jog(5);
        return true;
    case Qt::Key_F5:
    case Qt::Key_F6:
    case Qt::Key_F7:
    case Qt::Key_F8:
        // F5 to F8 have consecutive key codes: F5 gives 7 + 0 = 7, F7 gives 7 + 2 = 9 and F8 gives
        // 10.
        jog(7 + event->key() - Qt::Key_F5);
        return true;
    case Qt::Key_Shift:
    case Qt::Key_Control:
        cnc->repeatJogHotKey();
        return true;
    case Qt::Key_F10:
        if (mods == Qt::AltModifier) {
            qDebug() << "Alt+F10";
            event->accept();
            quitApplication();
        }
        return true;
    default:
        return false;
    }
}

bool ZelCNCApp::commonKeyRelease(QKeyEvent *event)
{
    // A held key can deliver auto-repeat releases as well; acting on them would end the jog while
    // the key is still down.
    if (event->type() != QEvent::KeyRelease || event->isAutoRepeat())
        return false;
    ZelCNC *cnc = coreObject();
    if (!cnc)
        return false;
    // Each stop passes the lower number of the pair, so either key of an axis ends its jog. Text
    // focus is not tested: it may have moved into a field while the key was held, and the stop
    // must still go out.
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Right:
        cnc->jogHotStop(1);
        return true;
    case Qt::Key_Up:
    case Qt::Key_Down:
        cnc->jogHotStop(3);
        return true;
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        cnc->jogHotStop(5);
        return true;
    case Qt::Key_F5:
    case Qt::Key_F6:
        cnc->jogHotStop(7);
        return true;
    case Qt::Key_F7:
    case Qt::Key_F8:
        cnc->jogHotStop(9);
        return true;
    case Qt::Key_Shift:
    case Qt::Key_Control:
        cnc->repeatJogHotKey();
        return true;
    default:
        return false;
    }
}

void ZelCNCApp::keyPressEvent(QKeyEvent *event)
{
    qDebug() << "void ZelCNCApp::keyPressEvent()" << event->key();
    // The hot keys first, as the work screen and the settings tab do; a press they take goes
    // no further. A key that reached the work screen never gets here: the screen container
    // takes every key its pages leave.
    ZelCNC *cnc = coreObject();
    if (cnc && cnc->checkHotKeys(event)) {
        event->accept();
        return;
    }
    // sendEvent offers an ignored key to the parent widget, which is this window. The container
    // taking each key is what keeps this from calling itself again.
    if (m_view && !commonKeyPress(event))
        QCoreApplication::sendEvent(m_view, event);
    event->accept();
}

void ZelCNCApp::keyReleaseEvent(QKeyEvent *event)
{
    if (m_view && !commonKeyRelease(event))
        QCoreApplication::sendEvent(m_view, event);
    event->accept();
}

void ZelCNCApp::closeEvent(QCloseEvent *event)
{
    qDebug() << "ZelCNCApp::closeEvent(QCloseEvent *)";
    if (ZelCNC *cnc = coreObject()) {
        // Saving must come before the teardown, which deletes the core object. zelStart then finds
        // zelcnc null and does not save a second time; a quit without a close is saved there
        // instead.
        cnc->saveAll();
        tearDown();
    }
    qDebug() << ">>>>ZelCNCApp::closeEvent(QCloseEvent *)";
    event->accept();
}

// Can be called repeatedly, since both pointers end up null: closing the window runs it, and the
// destructor runs it again. The checker stops before anything is deleted. takeCentralWidget hands
// the container's ownership back, so deleting it here is the only delete.
void ZelCNCApp::tearDown()
{
    if (SoftLimitsChecker)
        SoftLimitsChecker->Stop();
    if (m_view) {
        takeCentralWidget();
        delete m_view;
        m_view = nullptr;
    }
    delete coreObject();
    zelcnc = nullptr;
}

// The request comes from a signal of the core object, which the teardown deletes. The delay lets
// that emission return before its sender goes.
void ZelCNCApp::scheduleChangeProfile()
{
    QTimer::singleShot(50, this, &ZelCNCApp::changeProfile);
}

void ZelCNCApp::changeProfile()
{
    qDebug() << "void ZelCNCApp::changeProfile()" << centralWidget();
    tearDown();
    // The event loop runs on for a second, so pending events and deferred deletes are handled
    // before the new objects are made.
    QTimer::singleShot(1000, this, &ZelCNCApp::finishChangeProfile);
}

// The teardown's survivors logged.
static void logSurvivors(CNCView *view)
{
    // Only logged; the rebuild goes on either way.
    if (zelcnc || view)
        qDebug() << "ZelCNC or MainView objects wasn't deleted:" << zelcnc << view;
}

void ZelCNCApp::finishChangeProfile()
{
    logSurvivors(m_view);
    // The next profile becomes current only as a profile folder that exists: a name that
    // leads elsewhere ("../x") or to nothing keeps the profile that ran.
    const QString next = kglobal.pendingProfile;
    // An empty name is not a refusal: it simply loads the current profile again. The name is
    // checked before the folder, so "../x" is refused even if such a folder exists.
    const bool refused = !next.isEmpty() && (!isProfileFolderName(next) ||
                                             !QFileInfo(kglobal.profileFolder(next)).isDir());
    if (!next.isEmpty() && !refused)
        kglobal.currentProfile = next;
    clearMessageBoxContent();
    buildMainView();
    // Reported after the build, when the new log views are there to take the message.
    if (refused)
        kmessage(tr("There is no profile \"%1\": the profile \"%2\" is loaded again.")
                     .arg(next, kglobal.currentProfile),
                 1);
}

// Delayed for the same reason as a profile change: the sender is deleted by the teardown.
void ZelCNCApp::scheduleRestoreProfile()
{
    QTimer::singleShot(300, this, &ZelCNCApp::restoreProfile);
}

void ZelCNCApp::restoreProfile()
{
    tearDown();
    QTimer::singleShot(1000, this, &ZelCNCApp::finishRestoreProfile);
}

void ZelCNCApp::finishRestoreProfile()
{
    logSurvivors(m_view);
    // A refused restore (DB2profile tells the operator why) keeps the profile that ran, so the
    // interface never comes up on a folder that was not restored.
    const QString next =
        kglobal.pendingProfile.isEmpty() ? kglobal.currentProfile : kglobal.pendingProfile;
    // The archive is unpacked after the teardown and before the build. With no pending name and
    // "mill" running, it is restored onto "mill" itself.
    if (DB2profile(kglobal.archiveProfileId, next))
        kglobal.currentProfile = next;
    buildMainView();
}

void ZelCNCApp::slotFileQuit()
{
    quitApplication();
}

// This slot and those below do nothing while no container exists, as during a profile change.
void ZelCNCApp::openFile()
{
    if (m_view && m_view->workView)
        m_view->workView->slotFileOpen(0);
}

void ZelCNCApp::editFile()
{
    if (m_view && m_view->editView)
        m_view->editView->slotFileOpen();
}

void ZelCNCApp::selectCnc()
{
    if (m_view && m_view->cfgView) {
        // The settings page is brought to the front before its tab is selected.
        m_view->go2cfg();
        m_view->cfgView->selectCnc();
    }
}

void ZelCNCApp::selectPlc()
{
    if (m_view && m_view->cfgView) {
        m_view->go2cfg();
        m_view->cfgView->selectPlc();
    }
}

void ZelCNCApp::selectLog()
{
    if (m_view && m_view->cfgView) {
        m_view->go2cfg();
        m_view->cfgView->selectLog();
    }
}
