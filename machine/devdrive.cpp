/*
 * Keeps the last decoded machine position under a mutex, so one thread can copy it whole while
 * another stores a new one.
 */
#include <machine/devdrive.h>
#include <machine/zelcnc.h>

#include <QMutexLocker>

DevDrive::DevDrive(ZelCNC *core) : m_core(core) {}

ZelXPoint DevDrive::machinePosition() const
{
    QMutexLocker lock(&m_mutex);
    return m_position;
}

void DevDrive::setMachinePosition(const ZelXPoint &position)
{
    {
        QMutexLocker lock(&m_mutex);
        if (position == m_position)
            return;
        m_position = position;
    }
    // The inner block has released the mutex by now, so a save that calls machinePosition() cannot
    // deadlock here.
    if (m_core)
        m_core->saveXmlPConfigDelayed(2000);
}
