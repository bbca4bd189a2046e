#include <machine/zelcnc.h>

#include <core/debuglog.h>
#include <core/kdiskmanager.h>
#include <core/numeric.h>
#include <core/qcmdrec.h>
#include <motion/criticalcompilerstop.h>
#include <motion/csoftlimitschecker.h>
#include <motion/devdrive.h>
#include <motion/zelinterpreter.h>
#include <nc/kprgstate.h>
#include <nc/macrolist.h>

#include <QDebug>
#include <QMutexLocker>
#include <QThread>
#include <cmath>

ZelXPoint ZelCNC::machinePosition() const
{
    return m_devDrive ? m_devDrive->machinePosition() : ZelXPoint();
}

ZelXPoint ZelCNC::workPosition() const
{
    return m_devDrive ? m_devDrive->workPosition() : ZelXPoint();
}

int ZelCNC::prgStateFeedVariable(const QCmdRec *rec) const
{
    return (rec && rec->state.prgState) ? rec->state.prgState->feedVariable : 0;
}

int ZelCNC::prgStateMachineAxes(const QCmdRec *rec) const
{
    return (rec && rec->state.prgState) ? rec->state.prgState->absoluteMask : 0;
}

QStringList ZelCNC::macroText(char letter, int number) const
{
    return m_macroList ? m_macroList->macroText(letter, number) : QStringList();
}

void ZelCNC::stopWriter()
{
    if (!m_diskManager)
        return;
    m_diskManager->stop();
    m_diskManager->thread()->wait();
    m_diskManager.reset();
}

void ZelCNC::stopSaveTimers()
{
    m_variablesSaveTimer.stop();
    m_positionSaveTimer.stop();
    m_progressSaveTimer.stop();
    m_registry.toolsSaveTimer()->stop();
}

void ZelCNC::itemSlotChanged(KXmlItem *item)
{
    if (item)
        announceItemChange(item->message());
}

void ZelCNC::setThcEnabled(int state)
{
    m_thcEnabled = state;
    sendTHC_enabled();
}

void ZelCNC::announceItemChange(const QString &message)
{
    emit itemValueChanged(message);
}

void ZelCNC::announcePlcItemChange(const QString &message)
{
    emit itemPlcValueChanged(message);
}

const laser_cutting_mode_t *ZelCNC::getLaserMode(int n)
{
    QMutexLocker lock(&m_laserModesLock);
    const auto it = LaserCutchart.modes.find(n);
    return it == LaserCutchart.modes.end() ? nullptr : &it->second;
}

laser_cutting_mode_t *ZelCNC::getOrCreateLaserMode(int n)
{
    QMutexLocker lock(&m_laserModesLock);
    const auto made = LaserCutchart.modes.try_emplace(n);
    laser_cutting_mode_t *mode = &made.first->second;
    // In the die-board layout a head without a focus axis cuts at focus 0.
    if (!made.second && laser_die_board != 0 && !m_laserFocusAxis) {
        mode->cut.focus = 0.0;
        mode->cut.end_focus = 0.0;
        mode->pierce[0].focus = 0.0;
        mode->pierce[0].end_focus = 0.0;
    }
    if (made.second) {
        mode->ModeId = n;
        lock.unlock();
        qDebug() << "CREATE Laser Mode//" << n;
    }
    return mode;
}
