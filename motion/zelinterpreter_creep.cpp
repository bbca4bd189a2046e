#include <motion/zelinterpreter.h>

#include <core/qcmdrec.h>
#include <core/zelcncbase.h>

// The profile's creep settings as the core object keeps them in G-variables: percent and
// seconds.
static const int CreepTimeVariable = 7650;
static const int CreepSpeedVariable = 7651;

double ZelInterpreter::creepSpeed()
{
    const double percent = creepSpeedOverride > 0.0
                               ? creepSpeedOverride
                               : (zelcnc ? zelcnc->getFVariable(CreepSpeedVariable) : 0.0);
    return percent / 100.0;
}

double ZelInterpreter::creepTime()
{
    if (creepTimeOverride > 0.0)
        return creepTimeOverride;
    return zelcnc ? zelcnc->getFVariable(CreepTimeVariable) : 0.0;
}

// The move runs as it is.
void ZelInterpreter::performCreepStage(QCmdRec *cmd, double &speed)
{
    Q_UNUSED(speed);
    if (cmd)
        workList.append(cmd);
}
