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
    if (QWidget *camera = ZelViewFactories::make(QLatin1String(CameraPageName), this, none, nullptr))
        addTab(camera, tr(CameraPageName));
    // The settings window behind the settings password, saved by the corner button.
    auto *settings = new K2ASettings(this, false);
    settings->setObjectName(QLatin1String(SettingsPageName));
    addTab(settings, tr(SettingsPageName));
    m_settings = settings;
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
    setCurrentWidget(m_settings);
}

void KTabConfig::selectPlc()
{
    if (QWidget *shown = currentWidget())
        shown->setFocus();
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
