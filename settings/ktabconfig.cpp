#include <settings/ktabconfig.h>

#include <machine/zelcnc.h>
#include <screen/ksvgbutton.h>
#include <screen/messagewidget.h>
#include <screen/nwidget.h>
#include <screen/zelviewfactories.h>
#include <settings/k2asettings.h>

#include <QKeyEvent>
#include <QTabBar>

// The tab icon size without a core object.
static constexpr int DefaultTabIconSize = 80;

KTabConfig::KTabConfig(QWidget *parent) : QTabWidget(parent)
{
    m_log = new MessageWidget(this, 10, nullptr);
    addTab(m_log, tr("Log"));
    QXmlStreamAttributes none;
    K2ASettings *settings = nullptr;
    if (QWidget *page =
            ZelViewFactories::make(QLatin1String(CutchartsPageName), this, none, nullptr))
        addTab(page, tr("Cutcharts"));
    for (const char *name : {HyperthermComPageName, HyperthermDiagnosePageName, AdcJogPageName,
                             HardPlcPageName, HardPlcTemplatesPageName, SoftPlcPageName,
                             KeyPanelPageName, GamepadPageName, MacroWizardPageName,
                             DxfImportSettingsPageName, CameraPageName}) {
        if (name == MacroWizardPageName) {
            // The settings window behind the settings password, saved by the corner button.
            settings = new K2ASettings(this, false);
            settings->setObjectName(QLatin1String(name));
            addTab(settings, tr(name));
            continue;
        }
        QWidget *page = ZelViewFactories::make(QLatin1String(name), this, none, nullptr);
        if (!page)
            continue;
        addTab(page, tr(name));
        if (name == HardPlcPageName)
            m_plcPage = page;
    }
    // As high as the tab bar, or the button would cover the pages' top.
    const ZelCNC *cnc = dynamic_cast<ZelCNC *>(zelcnc);
    const int iconSize = cnc ? cnc->tab_icon_size : DefaultTabIconSize;
    const int side = qMin(iconSize, qMax(24, tabBar()->sizeHint().height()));
    m_save = new KSvgButton(this, QStringLiteral("save-cfg"), side);
    m_save->setFixedSize(side, side);
    setCornerWidget(m_save, Qt::TopRightCorner);
    settings->addSave(m_save);
    connect(m_save, &KSvgButton::released, this, &KTabConfig::save);
}

void KTabConfig::save()
{
    if (auto *page = qobject_cast<NWidget *>(currentWidget()))
        page->accept();
    if (auto *cnc = dynamic_cast<ZelCNC *>(zelcnc))
        cnc->saveXml(true);
}

void KTabConfig::selectCnc()
{
    setCurrentIndex(0);
}

void KTabConfig::selectPlc()
{
    if (m_plcPage)
        setCurrentWidget(m_plcPage);
    else
        setCurrentIndex(0);
}

void KTabConfig::selectLog()
{
    setCurrentWidget(m_log);
}

void KTabConfig::keyPressEvent(QKeyEvent *event)
{
    auto *cnc = dynamic_cast<ZelCNC *>(zelcnc);
    if (cnc && cnc->checkHotKeys(event)) {
        event->accept();
        return;
    }
    QTabWidget::keyPressEvent(event);
}
