#include <motion/zelinterpreter.h>

#include <core/qcmdrec.h>

// Every junction is a stop: each move starts and ends at rest.
void ZelInterpreter::fillCurrentSpeed(QCmdRec *rec, QCmdRec *next, QCmdRec *copy, double &speed)
{
    Q_UNUSED(next);
    speed = 0.0;
    if (copy)
        copy->startSpeeds[0] = copy->endSpeeds[0] = 0.0;
    if (rec)
        rec->endSpeeds[0] = 0.0;
}
