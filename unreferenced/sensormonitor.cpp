#include <unreferenced/sensormonitor.h>

#include <QTimerEvent>

// How often the word is looked at; coarse, since only a change between looks matters.
static const int SensorMonitorPeriodMs = 100;

SensorMonitor::SensorMonitor(long long &word) : m_word(word), m_lastSeen(word)
{
    m_timerId = startTimer(SensorMonitorPeriodMs, Qt::CoarseTimer);
}

SensorMonitor::~SensorMonitor() = default;

int SensorMonitor::sensors()
{
    return int(quint32(quint64(m_lastSeen) & 0xffffffffu));
}

void SensorMonitor::timerEvent(QTimerEvent *event)
{
    if (event->timerId() != m_timerId)
        return;
    const long long now = m_word;
    if (now == m_lastSeen)
        return;
    m_lastSeen = now;
    emit signalSensorMonitor();
}
