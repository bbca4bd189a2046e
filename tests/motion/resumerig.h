#pragma once

#include "interpreterrig.h"

#include <QVector>
#include <cmath>

// A job stopped at a record: the interpreter rig with steps per unit on the axes x to c, the NC
// pointer and line set, the stop point in G-variables 5461..5468 and the machine standing where
// the test says.
class ResumeRig : public InterpreterRig
{
public:
    explicit ResumeRig(int machineType = 0, double stepsPerUnit = 1000.0)
    {
        core.machine = machineType;
        for (int axis = 0; axis < 6; ++axis)
            core.variables[5530 + axis] = stepsPerUnit;
    }

    // The job stopped at record `pointer` of source line `line`, at `point`, where the
    // machine now stands.
    void stopAt(int pointer, int line, const ZelXPoint &point)
    {
        core.ncPointer = pointer;
        core.ncPointerLine = line;
        for (int axis = 0; axis < 8; ++axis)
            core.variables[5461 + axis] = point.get(axis);
        drive.setWorkPosition(point);
    }
};

// An XY arc about `center` from `start` to `end`, counter-clockwise for `dir` 1.
inline QCmdRec *makeArc(const ZelXPoint &start, const ZelXPoint &end, const ZelXPoint &center,
                        int dir, int srcLine)
{
    QCmdRec *r = makeRecord(QCmdRec::CodeArc, start, end, srcLine);
    r->center = center;
    r->arcDir = dir;
    r->state.plane = 0;
    return r;
}

// The point at `angle` (radians) on the XY circle of `radius` about the origin.
inline ZelXPoint onCircle(double radius, double angle)
{
    return ZelXPoint(radius * std::cos(angle), radius * std::sin(angle), 0.0);
}
