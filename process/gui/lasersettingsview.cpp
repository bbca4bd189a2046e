#include <process/gui/lasersettingsview.h>

#include <core/kxmlitem.h>
#include <core/numeric.h>
#include <machine/zelcnc.h>

#include <QDebug>
#include <QHideEvent>
#include <QResizeEvent>
#include <QShowEvent>
#include <QTimer>
#include <QTimerEvent>

namespace
{

// The number of the mode the machine cuts with and of the mode being edited.
constexpr int CurrentModeVariable = 8470;
constexpr int EditedModeVariable = 8472;

QTimer *s_saveTimer = nullptr;

} // namespace

LaserSettingsView::LaserSettingsView(QWidget *parent, KXmlItem *item)
    : ZelItemsWidget(parent, item)
{
    if (s_saveTimer)
        connect(s_saveTimer, &QTimer::timeout, this, &LaserSettingsView::writeLaserCfg);
}

LaserSettingsView::~LaserSettingsView() = default;

void LaserSettingsView::setSaveTimer(QTimer *timer) { s_saveTimer = timer; }

QTimer *LaserSettingsView::saveTimer() { return s_saveTimer; }

void LaserSettingsView::findPiercePanels()
{
    const QString names[PiercePanels] = {QStringLiteral("laser-pierce1"),
                                         QStringLiteral("laser-pierce2"),
                                         QStringLiteral("laser-pierce3")};
    for (const FlexItem &placed : flexList()) {
        auto *panel = qobject_cast<ZelItemsWidget *>(placed.widget);
        if (!panel)
            continue;
        for (int n = 0; n < PiercePanels; ++n)
            if (panel->name == names[n])
                m_pierce[n] = panel;
    }
}

void LaserSettingsView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    ZelCNC *c = zelCore();
    if (!c)
        return;
    qDebug().noquote() << "showEvent(QShowEvent*)  GVAR_LASER_PRESET_TAB="
                       << c->getIVariable(EditedModeVariable);
    m_loadCountSeen = c->laserLoadCounter();
    if (!m_pierce[0])
        findPiercePanels();
    c->readLaserMode();
    if (m_timer <= 0)
        m_timer = startTimer(TimerPeriodMs, Qt::CoarseTimer);
    if (s_saveTimer)
        s_saveTimer->stop();
}

void LaserSettingsView::timerEvent(QTimerEvent *event)
{
    if (event->timerId() != m_timer) {
        ZelItemsWidget::timerEvent(event);
        return;
    }
    ZelCNC *c = zelCore();
    if (!c)
        return;
    if (m_pierce[0] && m_pierce[1] && m_pierce[2]) {
        for (const QPointer<ZelItemsWidget> &panel : m_pierce)
            panel->refreshView();
        if (KXmlItem *type = c->getItem(QStringLiteral("preset-laser-cut-pierce-type"))) {
            const int stages = iround(type->Value);
            if (stages != m_pierceStagesShown) {
                m_pierceStagesShown = stages;
                if (stages >= 0 && stages <= PiercePanels)
                    for (int n = 0; n < PiercePanels; ++n)
                        m_pierce[n]->setVisible(n < stages);
            }
        }
    }
    if (c->getIVariable(CurrentModeVariable) == 0)
        c->setVariable(CurrentModeVariable, 1);
    const int edited = c->getIVariable(EditedModeVariable);
    if (c->laserLoadCounter() != m_loadCountSeen) {
        m_loadCountSeen = c->laserLoadCounter();
        qDebug().noquote()
            << "(LoadCounter!=zelcnc->LaserCutchart->LoadCounter)  zelcnc->readLaserMode()";
        if (c->getLaserMode(edited))
            c->saveLaserMode2Preset(c->getOrCreateLaserMode(edited));
        refreshView();
    }
}

void LaserSettingsView::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    if (ZelCNC *c = zelCore()) {
        c->writeLaserMode();
        const int edited = c->getIVariable(EditedModeVariable);
        if (c->getLaserMode(edited)) {
            c->updateCutProcessLaserVars(c->getOrCreateLaserMode(edited));
            qDebug().noquote() << "LaserSettingsView::::hideEvent(QShowEvent*)  mode=" << edited;
        }
    }
    if (m_timer > 0)
        killTimer(m_timer);
    m_timer = -1;
    if (s_saveTimer)
        s_saveTimer->start(SaveDelayMs);
}

// The widgets keep the places they were given.
void LaserSettingsView::resizeEvent(QResizeEvent *event) { QWidget::resizeEvent(event); }

void LaserSettingsView::writeLaserCfg()
{
    qDebug().noquote() << "void LaserSettingsView::writeLaserCfg()";
    if (s_saveTimer)
        s_saveTimer->stop();
    if (ZelCNC *c = zelCore()) {
        c->lasersettings_save();
        c->saveXmlXConfig();
    }
}
