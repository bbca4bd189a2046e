/*
 * Builds a tabbed screen in timed steps and keeps one of its pages on view with the keyboard
 * focus. The constructor starts a repeating timer; each tick runs one numbered step, which may
 * create a page, add it to the bar or wire the bar's buttons, and the last step stops the timer.
 * Page pointers stay null until their step has run, so page selection tests them, and selectCnc
 * tries again later while neither of its pages exists. Each show goes through selectCnc, while key
 * presses go first to the core's hot keys.
 */
#include <settings/ktabconfig.h>

#include <machine/zelcnc.h>
#include <screen/hmistyle.h>
#include <screen/ksvgbutton.h>
#include <screen/messagewidget.h>
#include <screen/reportwidget.h>
#include <screen/zeltabbar.h>
#include <screen/zelviewfactories.h>
#include <settings/infowidget.h>
#include <settings/k2asettings.h>
#include <settings/ktabsupport.h>

#include <QKeyEvent>

KTabConfig::KTabConfig(QWidget *parent)
    : ZelTabWidget(parent, 0, 1, true), m_buildTimer(this), m_retry(this)
{
    setFocusPolicy(Qt::NoFocus);
    tabBar()->setFocusPolicy(Qt::NoFocus);
    tabBar()->setStyleSheet(HMIStyle);
    tabBar()->setFont(QFont(QStringLiteral("Arial"), 12, QFont::Bold));
    // Single shot: selectCnc arms it again itself after each failed try.
    m_retry.setSingleShot(true);
    m_retry.setInterval(RetryMs);
    connect(&m_retry, &QTimer::timeout, this, &KTabConfig::selectCnc);
    connect(&m_buildTimer, &QTimer::timeout, this, &KTabConfig::initTabConfig);
    m_buildTimer.start(StepMs);
}

// The timers are members: they stop before the pages go, so no step or retry runs on a
// screen half destroyed.
KTabConfig::~KTabConfig()
{
    m_buildTimer.stop();
    m_retry.stop();
}

KSvgButton *KTabConfig::saveButton() const
{
    return tabBar()->saveButton();
}

KSvgButton *KTabConfig::operateButton() const
{
    return tabBar()->menuButton();
}

QWidget *KTabConfig::currentPage() const
{
    return tabBar()->currentWidget();
}

void KTabConfig::initTabConfig()
{
    ZelCNC *cnc = zelCore();
    // Steps run in number order, and a number without a case just lets one tick pass. The log,
    // statistics and information pages are made in steps 3 to 5 and added in steps 9 to 11, so
    // those pairs must keep their order.
    switch (++m_step) {
    case 1:
        if (cnc)
            setIconSize(QSize(cnc->tab_width, cnc->tab_height), -1);
        break;
    case 3:
        if (cnc && cnc->tabs_config.tab_log) {
            m_log = new MessageWidget(this, 10, nullptr);
            connect(m_log, &MessageWidget::go2work, cnc, &ZelCNC::slotShowWork);
        }
        break;
    case 4:
        // A profile without the interface item gets the statistics tab.
        if (cnc && cnc->show_stattab) {
            m_stat = new ReportWidget(this);
            connect(m_stat, SIGNAL(go2work()), cnc, SLOT(slotShowWork()));
        }
        break;
    case 5:
        m_info = new InfoWidget(this);
        m_info->hide();
        break;
    case 9:
        addTab(m_log, QStringLiteral("config/log"), false, 0);
        break;
    case 10:
        addTab(m_stat, QStringLiteral("config/stat"), false, 0);
        break;
    case 11:
        addTab(m_info, QStringLiteral("config/info"), false, 0);
        break;
    case 12:
        if (cnc && cnc->tabs_config.tab_support && cnc->hmiStyle() != 1) {
            m_support = new KTabSupport(this);
            addTab(m_support, QStringLiteral("config/support"), false, 0);
            if (currentPage() != m_support)
                m_support->hide();
        }
        break;
    case 13: {
        QXmlStreamAttributes none;
        m_camera = ZelViewFactories::make(QLatin1String(CameraPageName), this, none, nullptr);
        addTab(m_camera, QStringLiteral("tabs/camera-01"), false, 0);
        break;
    }
    case 15:
        m_settings = new K2ASettings(this, false);
        m_settings->setObjectName(QLatin1String(SettingsPageName));
        addTab(m_settings, QStringLiteral("config/cfg"), false, 0);
        break;
    case 16: {
        // Step 15 has made m_settings, so selectCnc finds its first choice and addSave can use the
        // pointer without a test.
        selectCnc();
        m_settings->addSave(tabBar()->addSaveButton());
        KSvgButton *operate = tabBar()->addOperateButton();
        if (cnc)
            connect(operate, &QAbstractButton::pressed, cnc, &ZelCNC::slotShowWork);
        break;
    }
    case LastStep:
        m_buildTimer.stop();
        break;
    default:
        break;
    }
}

bool KTabConfig::showPage(QWidget *page)
{
    if (!page)
        return false;
    tabBar()->setCurrentWidget(page);
    focusShown();
    return true;
}

void KTabConfig::focusShown()
{
    if (QWidget *shown = currentPage())
        shown->setFocus(Qt::OtherFocusReason);
}

void KTabConfig::selectCnc()
{
    m_retry.stop();
    // The || stops at the first page that exists, so the support page is chosen only while there
    // is no settings container.
    if (showPage(m_settings) || showPage(m_support))
        return;
    m_retry.start();
}

void KTabConfig::selectPlc()
{
    focusShown();
}

void KTabConfig::selectLog()
{
    if (!showPage(m_log))
        focusShown();
}

void KTabConfig::showEvent(QShowEvent *event)
{
    ZelTabWidget::showEvent(event);
    selectCnc();
}

void KTabConfig::keyPressEvent(QKeyEvent *event)
{
    // An ignored event goes on to the parent widget.
    if (!isVisible()) {
        event->ignore();
        return;
    }
    if (ZelCNC *cnc = zelCore(); cnc && cnc->checkHotKeys(event)) {
        event->accept();
        return;
    }
    // Focus stays put while the settings container is on view; moving it to the container would
    // take it from the field being edited.
    if (currentPage() != m_settings)
        focusShown();
}
