#include <app/cncview.h>

#include <app/quitapplication.h>
#include <app/workview.h>
#include <app/zelcncapp.h>
#include <cam/gui/flipwidget.h>
#include <cam/gui/libapp.h>
#include <core/kglobal.h>
#include <machine/interface_state_t.h>
#include <machine/zelcnc.h>
#include <machine/zelguineighbours.h>
#include <motion/cmd2core_t.h>
#include <motion/cmoving.h>
#include <motion/devdrive.h>
#include <nc/zeljob.h>
#include <process/gui/ktabcutchart.h>
#include <screen/gvarsview.h>
#include <screen/hmistyle.h>
#include <screen/messagewidget.h>
#include <screen/reportwidget.h>
#include <screen/zelitemswidget.h>
#include <screen/zelscreenengine.h>
#include <screen/zeltabbar.h>
#include <settings/ktabconfig.h>
#include <settings/ktabsupport.h>
#include <views/nceditor.h>

#include <QDebug>
#include <QKeyEvent>
#include <QLabel>
#include <QTimer>

QStringList aDebug;
CSoftLimitsChecker *SoftLimitsChecker = nullptr;

bool TogglePressAndHold(void *window, bool enable)
{
    (void)window;
    (void)enable;
    return false;
}

static ZelScreenEngine *screenEngine()
{
    return dynamic_cast<ZelScreenEngine *>(zelGuiNeighbours().screens);
}

CNCView::CNCView(QWidget *parent) : ZelTabWidget(parent, 4, 1, false)
{
    setFocusPolicy(Qt::NoFocus);
    if (gp.cursorMode == 0)
        setCursor(Qt::BlankCursor);
    KJob = new ZelJob(nullptr, false);
    initMainview();
    initMoving();
}

CNCView::~CNCView()
{
    clearMainview();
    if (KJob) {
        KJob->jExit();
        delete KJob;
        KJob = nullptr;
    }
}

ZelCNC *CNCView::core() const
{
    return dynamic_cast<ZelCNC *>(zelcnc);
}

void CNCView::initMainview()
{
    auto *cnc = new ZelCNC(this);
    zelcnc = cnc;
    SoftLimitsChecker = cnc->softLimitsChecker();
    ZelScreenEngine *engine = screenEngine();
    if (engine)
        engine->setContainer(this);
    while (!aDebug.isEmpty())
        qDebug().noquote() << aDebug.takeFirst();
    cnc->initInterpreter();

    if (QWidget *window = parentWidget()) {
        connect(cnc, SIGNAL(signalAppMinimize()), window, SLOT(minimizeScreen()));
        connect(cnc, SIGNAL(signalResizeScreen()), window, SLOT(resizeScreen()));
        connect(cnc, SIGNAL(signalMoveScreen()), window, SLOT(moveScreen()));
    }
    connect(cnc, &ZelCNC::showWork, this, &CNCView::go2work);
    connect(cnc, &ZelCNC::showEdit, this, &CNCView::go2edit);
    connect(cnc, &ZelCNC::showLib, this, &CNCView::go2lib);
    connect(cnc, &ZelCNC::showRotation, this, &CNCView::go2rotation);
    connect(cnc, &ZelCNC::showVars, this, &CNCView::go2vars);
    connect(cnc, &ZelCNC::showTools, this, &CNCView::go2tools);
    connect(cnc, &ZelCNC::showCutcharts, this, &CNCView::go2cutcharts);
    connect(cnc, &ZelCNC::showDiag, this, &CNCView::go2diag);
    connect(cnc, &ZelCNC::showCfg, this, &CNCView::go2cfg);
    // The log, report and support pages exist only where the tab list asks for them; the
    // switches leave the page as it is without one.
    connect(cnc, &ZelCNC::showLog, this, &CNCView::go2log);
    connect(cnc, &ZelCNC::showReport, this, &CNCView::go2report);
    connect(cnc, &ZelCNC::showSupport, this, &CNCView::go2support);
    connect(cnc, SIGNAL(toggleCfg()), this, SLOT(toggle2cfg()));
    connect(cnc, SIGNAL(showUser()), this, SLOT(go2user()));
    connect(cnc, SIGNAL(showUser(QString)), this, SLOT(go2user(QString)));

    workView = new WorkView(this);
    connect(cnc, &ZelCNC::programStopChanged, workView, &WorkView::slotProgramStopped);
    connect(cnc->devDrive(),
            QOverload<ZelXPoint, uint32_t, int>::of(&DevDrive::positionChanged), workView,
            &WorkView::positionChanged);
    if (engine)
        engine->setWorkView(workView);
    else
        cnc->workview = workView;
    if (WorkViewBase *work = workView)
        connect(cnc, &ZelCNC::showCentring, this, [work] { work->showCentringView(); });

    cnc->loadXMLs();
    cnc->initGstate();
    updateStyleSheet();
    cnc->setMarkerConfig();

    const tabs_config_t &flags = cnc->tabs_config;
    if (flags.tab_diagnose) {
        diagView = new WorkView(this);
        diagView->hide();
        if (engine)
            engine->setDiagnoseView(diagView);
    }
    if (flags.tab_editor) {
        editView = new NCEditor(this);
        editView->hide();
        if (engine)
            engine->setEditor(editView);
    }
    if (flags.tab_cutcharts) {
        cutchartView = new KTabCutchart(this);
        cutchartView->setStyleSheet(HMIStyle);
        cutchartView->hide();
        cnc->cutchartsPage = cutchartView;
    }
    if (flags.tab_library)
        libView = new LibApp(this);
    if (flags.tab_vars) {
        varsView = new GVarsView(this, nullptr);
        connect(varsView, SIGNAL(go2work()), this, SLOT(go2work()));
    }
    if (flags.tab_flip)
        flipView = new FlipWidget(this);

    cnc->loadXmlLayouts();
    for (const QString &name : QStringList(cnc->includeList))
        cnc->includeXml(name);

    if (!cnc->no_tabbar) {
        addTabBar(2, 1);
        tabBar()->setFocusPolicy(Qt::NoFocus);
        setIconSize(QSize(cnc->tab_icon_size, cnc->tab_icon_size), -1);
        if (cnc->xml_cfg.tabs_hide > 0)
            tabBar()->hide();
    }
    addTab(workView, QStringLiteral("tabs/operate"), false, 0);
    if (flags.tab_editor)
        addTab(editView, QStringLiteral("tabs/doc-edit"), false, 0);
    addTab(libView, QStringLiteral("tabs/library"), false, 0);
    addTab(cutchartView, QStringLiteral("tabs/cutchart"), false, 0);
    addTab(toolsView, QStringLiteral("tabs/spindle"), false, 0);
    addTab(varsView, QStringLiteral("tabs/vars"), false, 0);

    cnc->sensorsErrorsReset();
    if (cnc->ShowPopupMessages)
        workView->appendMessagesView();
    addTab(flipView, QStringLiteral("tabs/rotate"), false, 0);
    cfgView = new KTabConfig(this);
    cfgView->setStyleSheet(HMIStyle);
    if (flags.tab_settings)
        addTab(cfgView, QStringLiteral("tabs/tools"), false, 0);
    else
        cfgView->hide();
    if (flags.tab_diagnose)
        addTab(diagView, QStringLiteral("tabs/microchip"), false, 0);
    if (!m_quickTabs.isEmpty())
        addQuickList();

    cnc->loadJobLastTimer()->start(1000);
    cnc->initTimers();
    qDebug() << "PressAndHold=" << TogglePressAndHold(nullptr, false);
    qDebug() << "PressAndHold Desktop=" << TogglePressAndHold(nullptr, false);
    cnc->loadPositionData();
    cnc->handlerControlStart();
}

int CNCView::linkModeOfProtocol(int protocol)
{
    switch (protocol) {
    case 0:
        return CMoving::ModeProcess;
    case 1:
        return 3; // a TCP link, which the coordinator replaces by UDP
    case 2:
        return CMoving::ModeUdp;
    default:
        return -1;
    }
}

void CNCView::initMoving()
{
    ZelCNC *cnc = core();
    if (kglobal.linkMode < 0 && cnc)
        kglobal.linkMode = linkModeOfProtocol(cnc->controllerProtocol);
    Moving = new CMoving(kglobal.linkMode);
    if (cnc)
        connect(cnc, &ZelCNC::ToCoreSend, Moving, &CMoving::DoCmd);
    Moving->CreateObjects();
    if (cnc)
        cnc->givePositionToSimulator();
}

void CNCView::addQuickTab(QBoxLayout *layout, const QString &name, const QString &image,
                          bool separator)
{
    auto *page = new WorkView(this);
    page->setLayout(layout);
    if (ZelCNC *cnc = core())
        connect(cnc->devDrive(),
                QOverload<ZelXPoint, uint32_t, int>::of(&DevDrive::positionChanged), page,
                &WorkView::positionChanged);
    m_quickTabs.append({layout, page, name, quickTabIcon(image), separator});
}

ZelItemsWidget *CNCView::addQuickPopup(QBoxLayout *layout, const QString &name,
                                       const QString &wa, const QString &skin)
{
    ZelItemsWidget *panel = ZelItemsWidget::makeQuickPopup(this, layout, name, wa, skin);
    m_quickPopups.append(panel);
    return panel;
}

void CNCView::addQuickList()
{
    bool stretched = false;
    for (const QuickTabItem_t &tab : qAsConst(m_quickTabs)) {
        if (tab.separator) {
            tabBar()->addStretch();
            stretched = true;
        }
        addTab(tab.page->pageWidget(), tab.icon, false, 0);
    }
    if (!stretched)
        tabBar()->addStretch();
}

QWidget *CNCView::currentPage() const
{
    return tabBar() ? tabBar()->currentWidget() : nullptr;
}

void CNCView::setCurrentWidget(QWidget *page)
{
    if (tabBar())
        tabBar()->setCurrentWidget(page);
}

// A page made current, focused too when `focus` is set; false when it does not exist.
static bool showPage(CNCView *view, QWidget *page, bool focus)
{
    if (!page)
        return false;
    view->setCurrentWidget(page);
    if (focus)
        page->setFocus(Qt::OtherFocusReason);
    return true;
}

void CNCView::go2work()
{
    showPage(this, workView, true);
}

// The log, statistics and support pages are the configuration screen's: it is shown, then the
// page in it (the page on view stays while the page is not built or not configured).
void CNCView::go2log()
{
    if (!cfgView)
        return;
    go2cfg();
    cfgView->selectLog();
}

void CNCView::go2support()
{
    if (!cfgView)
        return;
    go2cfg();
    cfgView->showPage(cfgView->supportView());
}

void CNCView::go2report()
{
    if (!cfgView)
        return;
    go2cfg();
    cfgView->showPage(cfgView->statView());
}

void CNCView::go2cfg()
{
    showPage(this, cfgView, true);
}

void CNCView::go2diag()
{
    showPage(this, diagView, false);
}

void CNCView::go2lib()
{
    if (!showPage(this, libView, false))
        go2work();
}

void CNCView::go2rotation()
{
    if (!showPage(this, flipView, false))
        go2work();
}

void CNCView::rotateNC()
{
    if (flipView)
        flipView->extRotate();
}

void CNCView::go2tools()
{
    if (!showPage(this, toolsView, false))
        go2work();
}

void CNCView::go2vars()
{
    if (!showPage(this, varsView, false))
        go2work();
}

void CNCView::go2edit()
{
    if (!showPage(this, editView, false))
        go2work();
}

void CNCView::go2cutcharts()
{
    if (!showPage(this, cutchartView, false))
        go2work();
}

void CNCView::toggle2cfg()
{
    if (!cfgView)
        return;
    if (currentPage() == cfgView)
        setCurrentWidget(workView);
    else
        setCurrentWidget(cfgView);
}

void CNCView::go2user()
{
    for (const QuickTabItem_t &tab : qAsConst(m_quickTabs))
        setCurrentWidget(tab.page->pageWidget());
}

void CNCView::go2user(const QString &name)
{
    if (name.isEmpty()) {
        go2user();
        return;
    }
    for (const QuickTabItem_t &tab : qAsConst(m_quickTabs)) {
        if (tab.name == name) {
            setCurrentWidget(tab.page->pageWidget());
            return;
        }
    }
}

void CNCView::toggleUser(const QString &name)
{
    if (name.isEmpty())
        return;
    for (const QuickTabItem_t &tab : qAsConst(m_quickTabs)) {
        if (tab.name != name)
            continue;
        if (tab.page->pageWidget()->isVisible())
            go2work();
        else
            setCurrentWidget(tab.page->pageWidget());
        return;
    }
}

void CNCView::removeToolsView()
{
    if (!toolsView)
        return;
    tabBar()->removeTab(toolsView);
    delete toolsView;
    toolsView = nullptr;
}

bool CNCView::hasLogScreen() const
{
    return cfgView && cfgView->logView();
}

void CNCView::clearLogList()
{
    if (MessageWidget *log = cfgView ? cfgView->logView() : nullptr)
        log->clearList();
}

void CNCView::setTitle(const QString &text)
{
    if (workView && workView->titleLabel())
        workView->titleLabel()->setText(text);
}

void CNCView::clearPages()
{
    workView = diagView = nullptr;
    editView = nullptr;
    libView = nullptr;
    varsView = nullptr;
    toolsView = nullptr;
    cutchartView = nullptr;
    flipView = nullptr;
    cfgView = nullptr;
}

void CNCView::clearMainview()
{
    if (ZelScreenEngine *engine = screenEngine()) {
        engine->setWorkView(nullptr);
        engine->setDiagnoseView(nullptr);
        engine->setEditor(nullptr);
        engine->setContainer(nullptr);
    }
    // The core object takes the motion core down with it.
    delete core();
    zelcnc = nullptr;
    SoftLimitsChecker = nullptr;
    clearTabs();
    m_quickTabs.clear();
    clearPages();
}

void CNCView::clearUpdate()
{
    clearMainview();
    initMainview();
}

void CNCView::keyPressEvent(QKeyEvent *event)
{
    qDebug() << "CNCView::keyPressEvent()" << event->key() << currentPage();
    ZelCNC *cnc = core();
    // Every page's key that the page left comes here: the profile's hot keys and the settings
    // keys first, as on the work screen and in the main window; a press they take goes no
    // further. The settings tab asks them itself, so a key it left is not asked twice.
    const bool settingsAsked = cfgView && currentPage() == cfgView;
    if (cnc && event->type() == QEvent::KeyPress && !settingsAsked && cnc->checkHotKeys(event)) {
        event->accept();
        return;
    }
    if (cnc && !cnc->xml_cfg.disable_keyboard && event->type() == QEvent::KeyPress) {
        const Qt::KeyboardModifiers mods = event->modifiers();
        switch (event->key()) {
        case Qt::Key_K:
            if (mods & Qt::ControlModifier)
                cnc->toggleVKeyboard();
            if (mods & Qt::ShiftModifier)
                updateStyleSheet();
            break;
        case Qt::Key_Q:
            if (mods & Qt::ControlModifier)
                quitApplication();
            break;
        case Qt::Key_S:
            qDebug() << "S-button" << bool(mods & Qt::ControlModifier);
            if (mods & Qt::ControlModifier)
                cnc->saveXmlSConfig();
            break;
        case Qt::Key_L:
            if (mods & Qt::ControlModifier)
                cnc->loadProfile();
            break;
        case Qt::Key_X:
            if (mods & Qt::ControlModifier)
                cnc->reloadProfile();
            break;
        case Qt::Key_Z:
            if (mods & Qt::ControlModifier)
                cnc->saveProfile();
            else if (mods == Qt::AltModifier)
                cnc->changeZoomCenter();
            break;
        case Qt::Key_F10:
            if (mods & (Qt::ShiftModifier | Qt::AltModifier))
                quitApplication();
            break;
        default:
            // The main window's common keys (Alt+W and the others) work from every page.
            if (auto *window = qobject_cast<ZelCNCApp *>(this->window()))
                window->commonKeyPress(event);
            break;
        }
    }
    event->accept();
}

void CNCView::keyReleaseEvent(QKeyEvent *event)
{
    event->accept();
}

void CNCView::closeEvent(QCloseEvent *event)
{
    if (QWidget *window = parentWidget())
        window->close();
    event->accept();
}

void CNCView::tabletEvent(QTabletEvent *event)
{
    qDebug() << "CNCView::tabletEvent(QTabletEvent * t)" << event->type();
    event->accept();
}

void CNCView::showEvent(QShowEvent *event)
{
    ZelTabWidget::showEvent(event);
    if (QWidget *page = currentPage())
        page->setFocus(Qt::OtherFocusReason);
}
