/*
 * Turns per-axis speed and acceleration settings into limits on path speed, change time and
 * acceleration overrun. The two lookups at the top feed the first three functions, which break the
 * path down to axes 0 to 7 and let the most restrictive one decide. The last function uses only
 * its arguments and the override ratio. Some results return through reference arguments, so a
 * caller's speeds may be lower after the call.
 */
#include <core/kinematicsmodel.h>
#include <core/qcmdrec.h>
#include <core/zelcncbase.h>
#include <motion/speedlimits.h>

#include <algorithm>
#include <cmath>

std::atomic<double> AccelerationOverrideRatio{1.0};

static double maxSpeedOf(int axis)
{
    return zelcnc ? zelcnc->maxSpeed(axis) : 0.0;
}

static double accelerationOf(int axis)
{
    return zelcnc ? zelcnc->acceleration(axis) : 0.0;
}

void checkMaxSpeedP(ZelXPoint d, double t, double &v)
{
    if (!(t > 0.0))
        return;
    double a = 1.0;
    for (int i = 0; i < 8; ++i) {
        const double travel = std::fabs(d.get(i));
        const double max = maxSpeedOf(i);
        // Travel 30 in 0.5 s against a maximum of 40 gives 60 / 40 = 1.5, so a v of 90 drops to
        // 60.
        if (travel > 0.001 && max > 0.001)
            a = std::max(a, travel / t / max);
    }
    if (a > 1.0)
        v /= a;
}

double getAccelTime(QCmdRec *rec, double len, double &vA, double &vB, double &acc)
{
    const double a0 = accelerationOf(0);
    double t = a0 > 0.0 ? std::fabs(vB - vA) / a0 : 0.0;
    if (!rec)
        return t;
    // Along an arc the axes share its path acceleration by the tangent, not by the chord the
    // loop below measures: the arc's own acceleration holds.
    if (rec->code == QCmdRec::CodeArc && acc > 0.0)
        t = std::max(t, std::fabs(vB - vA) / acc);
    const double length = std::max(getLineLengthXYZBC(rec), len);
    if (length < 1e-6)
        return t;
    double fA = 1.0, fB = 1.0;
    for (int i = 0; i < 8; ++i) {
        const double d = rec->end.get(i) - rec->start.get(i);
        if (!(rec->axisMask & (1u << i)) || std::fabs(d) <= 0.00001)
            continue;
        const double g = std::fabs(d / length);
        const double max = maxSpeedOf(i);
        if (max > 0.001) {
            // The loop keeps using the speeds as passed in, so t covers the unreduced change; the
            // lowering waits until every axis has been measured.
            fA = std::max(fA, std::fabs(vA * g / max));
            fB = std::max(fB, std::fabs(vB * g / max));
        }
        const double a = accelerationOf(i);
        if (a > 0.0)
            t = std::max(t, std::fabs(vA * g - vB * g) / a);
    }
    if (fA > 1.0)
        vA /= fA;
    if (fB > 1.0)
        vB /= fB;
    return t;
}

double checkDownAcceleration(QCmdRec *rec, double vA, double vB)
{
    if (!rec || rec->code != QCmdRec::CodeLine || !zelcnc)
        return 1.0;
    QCmdRec line(rec);
    const double length = zelcnc->getCmdLength(rec, 1);
    for (int i = 0; i < 6; ++i) {
        line.startSpeeds[i] = vA;
        line.endSpeeds[i] = vB;
    }
    double speed = vA;
    double ends[8];
    if (zelcnc->getAxesConfig() == 2)
        line.fillLineSpeedTube(ends, speed);
    else
        line.fillLineSpeed_x5(ends, speed);
    const double sum = vA + vB;
    if (!(std::fabs(sum) > 0.0))
        return 1.0;
    const double t = 2 * length / sum;
    double f = 1.0;
    if (!(t > 0.001))
        return f;
    for (int i = 0; i < 8; ++i) {
        const double acceleration = accelerationOf(i);
        if (std::fabs(line.end.get(i) - line.start.get(i)) <= 0.0005 || acceleration <= 0.0)
            continue;
        const double a = (line.endSpeeds[i] - line.startSpeeds[i]) / t;
        // A rise counts above 1.2 times the limit, a fall only above twice it: with a limit of
        // 100, +150 gives 1.5 while -150 leaves 1.
        if (a > 1.2 * acceleration)
            f = std::max(f, a / acceleration);
        if (a < 0 && -a > 2 * acceleration)
            f = std::max(f, -a / acceleration);
    }
    return f;
}

double getAccelerationOverride(double v, double dv)
{
    const double ratio = (AccelerationOverrideRatio.load(std::memory_order_relaxed) - 99) / 100;
    const double k = ratio * ratio;
    const double speed = std::fabs(v);
    // A ratio setting of 199 gives k = 1, so v 10 and dv 4 make d = 6 + 10 = 16 and the factor
    // 0.625. A dv of at least v gives 1.
    const double d = (speed - std::min(speed, std::fabs(dv))) * k + speed;
    return d < 1e-9 ? 1e-9 : speed / d;
}
