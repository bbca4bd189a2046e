#include <settings/ktabconfig.h>

#include <screen/messagewidget.h>

KTabConfig::KTabConfig(QWidget *parent) : QTabWidget(parent)
{
    m_log = new MessageWidget(this, 10, nullptr);
    addTab(m_log, tr("Log"));
}

void KTabConfig::selectCnc()
{
    setCurrentIndex(0);
}

void KTabConfig::selectPlc()
{
    setCurrentIndex(0);
}

void KTabConfig::selectLog()
{
    setCurrentWidget(m_log);
}
