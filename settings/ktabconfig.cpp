#include <settings/ktabconfig.h>

#include <machine/zelcnc.h>
#include <screen/messagewidget.h>
#include <screen/zelviewfactories.h>

#include <QKeyEvent>

KTabConfig::KTabConfig(QWidget *parent) : QTabWidget(parent)
{
    m_log = new MessageWidget(this, 10, nullptr);
    addTab(m_log, tr("Log"));
    QXmlStreamAttributes none;
    if (QWidget *page =
            ZelViewFactories::make(QLatin1String(CutchartsPageName), this, none, nullptr))
        addTab(page, tr("Cutcharts"));
    for (const char *name : {HyperthermComPageName, HyperthermDiagnosePageName, AdcJogPageName,
                             HardPlcPageName, HardPlcTemplatesPageName, SoftPlcPageName,
                             KeyPanelPageName, GamepadPageName, MacroWizardPageName}) {
        QWidget *page = ZelViewFactories::make(QLatin1String(name), this, none, nullptr);
        if (!page)
            continue;
        addTab(page, tr(name));
        if (name == HardPlcPageName)
            m_plcPage = page;
    }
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
