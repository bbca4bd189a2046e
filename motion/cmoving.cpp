#include <motion/cmoving.h>

#include <motion/cmd2core_t.h>

#include <QDebug>

CMoving *Moving = nullptr;

void CMoving::DeviceUpEvent()
{
    record(QStringLiteral("DeviceUpEvent"));
    coreState = StateIdle;
}

void CMoving::DeviceDownEventReal()
{
    record(QStringLiteral("DeviceDownEventReal"));
}

void CMoving::ControllerStarted()
{
    record(QStringLiteral("ControllerStarted"));
    coreState = StateRunning;
}

void CMoving::PrivodOff()
{
    record(QStringLiteral("PrivodOff"));
    coreState = StateIdle;
}

void CMoving::ProcessStop(int reason)
{
    qDebug() << "ProcessStop " << reason;
    record(QStringLiteral("ProcessStop(%1)").arg(reason));
    coreState = reason == 5 ? StateConfigure : StateIdle;
}

void CMoving::DoCmd(cmd2core_t *c)
{
    delete c;
}
