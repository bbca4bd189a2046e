#pragma once

#include <core/qcmdrec.h>
#include <motion/zelinterpreter.h>
#include <support/coremetatypes.h>
#include <support/fakecorebase.h>

#include <QMetaType>
#include <cmath>
#include <memory>

// The look-ahead and the splitter on their own: a core object with speeds per second, every
// axis at `accel` units/s², no motor smoothing and a 0.25 ms controller cycle, so that the
// longest piece lasts 15 s. The interpreter is never started; its work list is the test's.
class PlannerRig
{
public:
    explicit PlannerRig(double accel = 1000.0)
    {
        core.setMetricModes();
        core.variables[7003] = 1;
        core.variables[7030] = 100.0;
        core.cycleTime = 0.00025;
        core.smoothLevel = 0;
        for (int axis = 0; axis < 8; ++axis)
            core.setAcceleration(axis, accel);
        interpreter.reset(new ZelInterpreter);
        interpreter->splitDirection = 1;
        interpreter->runDirection = 1;
    }
    ~PlannerRig() { interpreter.reset(); }
    PlannerRig(const PlannerRig &) = delete;
    PlannerRig &operator=(const PlannerRig &) = delete;

    FakeCoreBase core;

private:
    ScopedCoreObject m_scope{&core};

public:
    std::unique_ptr<ZelInterpreter> interpreter;
};

// A programmed move at `feed` units per second over X, Y, Z (and the axes of `mask`).
inline QCmdRec *plannedMove(int code, const ZelXPoint &start, const ZelXPoint &end, double feed,
                            quint16 mask = 0x7)
{
    QCmdRec *r = new QCmdRec(code);
    r->start = start;
    r->end = end;
    r->axisMask = mask;
    r->state.absolute = 1;
    r->state.feed = feed;
    r->state.feedSet = feed > 0.001;
    return r;
}

// An XY arc about `center` in direction `dir` (+1 counter-clockwise).
inline QCmdRec *plannedArc(const ZelXPoint &start, const ZelXPoint &end, const ZelXPoint &center,
                           int dir, double feed)
{
    QCmdRec *r = plannedMove(QCmdRec::CodeArc, start, end, feed);
    r->center = center;
    r->arcDir = dir;
    r->state.plane = 0;
    return r;
}

inline double pathLength(const QCmdRec *r)
{
    if (r->code == QCmdRec::CodeArc)
        return r->getArcLength();
    double s = 0.0;
    for (int i = 0; i < 3; ++i)
        s += std::pow(r->end.get(i) - r->start.get(i), 2);
    return std::sqrt(s);
}
