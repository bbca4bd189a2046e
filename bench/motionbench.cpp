/*
 * Sets up the surroundings the motion benchmarks run in and gives them a yardstick for the result.
 * The constructor points the global core, drive and job at benchmark objects, each load method
 * generates a program and has loadFile() parse it whole, and moveTimeBound() then walks the parsed
 * records for the least time their feed moves need.
 */
#include "motionbench.h"
#include "jobprograms.h"

#include <core/planeaxes.h>
#include <core/qcmdrec.h>
#include <core/zelcncbase.h>
#include <motion/work_mode_t.h>

#include <QMutexLocker>
#include <algorithm>
#include <cmath>

MotionBench::MotionBench()
{
    zelcnc = benchMotionCore();
    WorkMode.stepPeriod = StepPeriod;
    for (double &k : WorkMode.stepsPerUnit)
        k = 1000.0;
    m_previousDrive = devdrive;
    devdrive = &drive;
    m_previousJob = KJob;
    KJob = &job;
}

MotionBench::~MotionBench()
{
    // Runs before the members are destroyed, so the globals never point at a dead job or drive.
    KJob = m_previousJob;
    devdrive = m_previousDrive;
}

bool MotionBench::loadSurfacing(int lines, double step)
{
    const QString path = m_dir.filePath(QStringLiteral("surfacing.nc"));
    if (!writeSurfacingProgram(path, lines, step))
        return false;
    loadFile(path);
    return true;
}

bool MotionBench::loadHoles(const QString &kind, int lines)
{
    const QString path = m_dir.filePath(kind + QStringLiteral(".nc"));
    // Any kind other than "bolt" gets the helix program.
    const bool written = kind == QLatin1String("bolt") ? writeBoltCircleProgram(path, lines)
                                                       : writeHelixProgram(path, lines);
    if (!written)
        return false;
    loadFile(path);
    return true;
}

bool MotionBench::loadArcChain(int lines, bool helical)
{
    const QString path = m_dir.filePath(QStringLiteral("arcs.nc"));
    if (!writeArcChainProgram(path, lines, helical))
        return false;
    loadFile(path);
    return true;
}

bool MotionBench::loadPlasma(int lines)
{
    const QString path = m_dir.filePath(QStringLiteral("plasma.nc"));
    if (!writePlasmaProgram(path, lines))
        return false;
    loadFile(path);
    return true;
}

// The travel of the plane axes along an arc: the sum of their moves between the points where
// one of them turns back (every quarter turn from the plane's first axis).
static void arcPlaneTravel(const QCmdRec *rec, const PlaneAxes &ax, double &first, double &second)
{
    const double r = std::hypot(rec->start.get(ax.first) - rec->center.get(ax.first),
                                rec->start.get(ax.second) - rec->center.get(ax.second));
    const double a0 = rec->getStartAn();
    const double a1 = a0 + rec->getDeltaAn();
    // Travel does not depend on direction, so a clockwise arc is walked from its lower angle too.
    const double lo = std::min(a0, a1), hi = std::max(a0, a1);
    first = second = 0.0;
    double from = lo;
    // Starts at the first quarter-turn boundary strictly above lo. From 45 to 135 degrees the
    // stops are 90 and 135: the second axis gains 0.293 r twice, though its end points are level.
    // A full circle gives 4 r on each axis.
    for (double k = std::floor(lo / M_PI_2) + 1; from < hi; k += 1) {
        const double to = std::min(hi, k * M_PI_2);
        first += r * std::fabs(std::cos(to) - std::cos(from));
        second += r * std::fabs(std::sin(to) - std::sin(from));
        from = to;
    }
}

double MotionBench::moveTimeBound(bool centripetal) const
{
    double total = 0.0;
    for (QCmdRec *rec : *job.jobRecords) {
        double travel[8];
        for (int i = 0; i < 8; ++i)
            travel[i] = std::fabs(rec->end.get(i) - rec->start.get(i));
        double length = 0.0;
        switch (rec->code) {
        case QCmdRec::CodeLine:
            length =
                std::sqrt(travel[0] * travel[0] + travel[1] * travel[1] + travel[2] * travel[2]);
            break;
        case QCmdRec::CodeArc: {
            length = rec->getArcLength();
            const PlaneAxes ax = planeAxes(rec->state.plane);
            // Replaces the end-to-start differences, which are zero for a full circle.
            arcPlaneTravel(rec, ax, travel[ax.first], travel[ax.second]);
            break;
        }
        default:
            // Continues the record loop, so rapids and other records add no time.
            continue;
        }
        double speed = zelcnc->getFeedSpeed(rec, 0);
        if (centripetal && rec->code == QCmdRec::CodeArc) {
            const double a = rec->planeAcceleration();
            const double r = std::min(std::fabs(rec->getSRadius1()), std::fabs(rec->getERadius1()));
            // From v * v / r = a: with a = 1000 and r = 2.5 the speed is capped at 50.
            if (a > 0.0 && r > 0.0)
                speed = std::min(speed, std::sqrt(a * r));
        }
        double t = speed > 0.0 ? length / speed : 0.0;
        for (int i = 0; i < 8; ++i) {
            const double v = zelcnc->maxSpeed(i);
            // The slowest axis sets the time: 10 mm at feed speed 50 takes 0.2 s, but 0.5 s if an
            // axis travelling all 10 mm is limited to 20.
            if (travel[i] > 1e-9 && v > 0.0)
                t = std::max(t, travel[i] / v);
        }
        total += t;
    }
    return total;
}

void MotionBench::loadFile(const QString &path)
{
    job.loadFileNow(path);
    QMutexLocker locker(&job.jobLock);
    // loadFileNow() may leave blocks unparsed, and the bound and the interpreter need all the
    // records, so the rest is read here under the job's lock.
    while (job.parseProgress < 1.0)
        job.readFileBlock(job.blockSize);
}
