#include <motion/zelinterpreter.h>

#include <core/qcmdrec.h>
#include <core/zelcncbase.h>

#include <QDebug>
#include <cmath>

// The profile's creep settings as the core object keeps them in G-variables: percent and
// seconds.
static const int CreepTimeVariable = 7650;
static const int CreepSpeedVariable = 7651;
// A creep shorter than this changes nothing; a creep feed below it leaves the feed alone.
static const double NoCreep = 0.001;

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

// The speed group of a move without a programmed feed: that of its lowest axis by the axis
// mapping (y1 and b1 1, z1 and c1 2, a2 and the rotary "a" mapping 3, b2 4, c2 5, others 0).
static int speedGroup(const QCmdRec *cmd)
{
    if (cmd->code == QCmdRec::CodeArc || !cmd->axisMask)
        return 0;
    int axis = 0;
    while (!(cmd->axisMask & (1u << axis)))
        ++axis;
    const int kind = zelcnc->axisType(axis);
    switch (kind) {
    case 1:
    case 4:
        return 1;
    case 2:
    case 5:
        return 2;
    case 6:
    case 10:
        return 3;
    case 7:
        return 4;
    case 8:
        return 5;
    default:
        if (kind > 10) {
            qDebug() << "(*2)Unknown axes mapping";
            return axis;
        }
        return 0;
    }
}

// The creep feed in machine units per minute. The record's feed is kept in machine units
// already: it is not converted from the program's units again.
static void setCreepFeed(QCmdRec *cmd, double feed)
{
    cmd->state.feed = feed;
    cmd->state.feedSet = true;
}

void ZelInterpreter::performCreepStage(QCmdRec *cmd, double &speed)
{
    Q_UNUSED(speed);
    if (!cmd)
        return;
    const bool line = cmd->code == QCmdRec::CodeLine;
    const bool arc = cmd->code == QCmdRec::CodeArc;
    if (!zelcnc || (!line && !arc)) {
        workList.append(cmd);
        return;
    }
    double length = 0.0;
    if (line) {
        length = zelcnc->getCmdLength(cmd, splitDirection);
    } else {
        const double rs = cmd->getSRadius1();
        const double re = cmd->getERadius1();
        length = std::fabs(((re - rs) / 2 + rs) * cmd->getDeltaAn());
    }

    int group = 0;
    double feed = 0.0;
    if (cmd->state.feedSet) {
        feed = cmd->state.feed;
    } else {
        group = speedGroup(cmd);
        feed = zelcnc->convertSpeedBack(cmd, group, zelcnc->feedSpeed(group));
    }
    const double creepFeed = feed * creepSpeed();
    const double creepRate = zelcnc->convertSpeed(group, creepFeed);
    const double distance = creepTime() * creepRate;

    if (distance <= NoCreep) {
        workList.append(cmd);
        return;
    }
    // A creep that reaches the end runs the whole move; cut there it would leave a piece of
    // no length.
    if (distance >= length) {
        if (creepFeed > NoCreep)
            setCreepFeed(cmd, creepFeed);
        workList.append(cmd);
        return;
    }
    const double fraction = distance / length;
    QCmdRec *rest = new QCmdRec(cmd);
    if (line) {
        ZelXPoint cut = cmd->start;
        for (int i = 0; i < NUM_AXES_XPOINT; ++i)
            if (cmd->axisMask & (1u << i))
                cut.set(i, cmd->start.get(i) + (cmd->end.get(i) - cmd->start.get(i)) * fraction);
        cmd->end = cut;
        rest->start = cut;
    } else {
        divideArc(cmd, rest, fraction);
    }
    if (creepFeed > NoCreep)
        setCreepFeed(cmd, creepFeed);
    cmd->endSpeeds[0] = creepRate;
    rest->startSpeeds[0] = creepRate;
    workList.append(cmd);
    workList.append(rest);
}
