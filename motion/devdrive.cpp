#include <motion/devdrive.h>

#include <core/zelcncbase.h>

#include <QMutexLocker>
#include <chrono>

DevDrive *devdrive = nullptr;

// The delay of the position save after a change, ms.
static const int PositionSaveDelayMs = 2000;

static qint64 monotonicMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

DevDrive::DevDrive(QObject *parent) : QObject(parent)
{
    refreshStartTime();
}

ZelXPoint DevDrive::machinePosition() const
{
    QMutexLocker lock(&m_positionLock);
    return m_machinePosition;
}

void DevDrive::setMachinePosition(const ZelXPoint &position)
{
    {
        QMutexLocker lock(&m_positionLock);
        if (position == m_machinePosition)
            return;
        m_machinePosition = position;
    }
    if (zelcnc)
        zelcnc->saveXmlPConfigDelayed(PositionSaveDelayMs);
}

void DevDrive::setWorkPosition(const ZelXPoint &position)
{
    QMutexLocker lock(&m_positionLock);
    m_workPosition = position;
}

ZelXPoint DevDrive::wposition2() const
{
    ZelXPoint position;
    {
        QMutexLocker lock(&m_positionLock);
        position = m_workPosition;
    }
    if (zelcnc && zelcnc->machineType() == 1 && zelcnc->latheXDiameter())
        position.x *= 0.5;
    return position;
}

void DevDrive::setBoardState(int state)
{
    m_boardState.store(state);
}

int DevDrive::code() const
{
    return m_boardState.load();
}

void DevDrive::refreshStartTime()
{
    m_startMs.store(monotonicMs());
}

qint64 DevDrive::startElapsed() const
{
    return monotonicMs() - m_startMs.load();
}
