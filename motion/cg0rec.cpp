#include <core/numeric.h>
#include <motion/cg0rec.h>
#include <motion/cmdnodecomplex_t.h>
#include <motion/criticalcompilerstop.h>
#include <motion/motionshared.h>
#include <motion/work_mode_t.h>

#include <QDebug>
#include <algorithm>
#include <climits>
#include <cmath>

static const qint64 RampLimit = 62000;

// The nearest whole step of a target, held to the board's 32-bit range; NaN gives 0. A target
// scaled between units (25.4 mm on an inch machine is 0.99999999999999989 in) lands a hair
// below its step: cutting the fraction off would leave the axis one step short.
static qint32 targetSteps(double steps)
{
    return steps == steps ? qint32(std::round(qBound(double(INT_MIN), steps, double(INT_MAX))))
                          : 0;
}

CG0Rec::CG0Rec(const cmdNodeComplex_t *node) : CPrivodRec(node)
{
    DriveCmd = CadrRapid;
    m_bytes.header.type = CadrRapid;
    m_bytes.word = quint16(node->header.nodeFlags);
    endAbsolute = (node->header.nodeFlags & RapidAbsolute) != 0;
    for (int j = 0; j < CFC::Axes; ++j)
        if (const PLpointSingle_t *entry = node->entry(j))
            rapidAccel[j] = entry->accel;
    nstep = -1;
}

int CG0Rec::Compile()
{
    const int mask = entryMask & EntryAxes;
    const bool absolute = (m_bytes.word & S_cg0_t::Absolute) != 0;
    const double period = WorkMode.stepPeriod;
    double distance[CFC::Axes] = {0, 0, 0, 0, 0, 0, 0, 0};
    double time[CFC::Axes] = {0, 0, 0, 0, 0, 0, 0, 0};
    int axes = 0;
    for (int j = 0; j < CFC::Axes; ++j) {
        if (!(mask & (1 << j)))
            continue;
        const double k = WorkMode.stepsPerUnit[j];
        const PLpoint_t &end = endPoint.point[j];
        m_bytes.target[axes++] = targetSteps(end.position * k);
        const double move = absolute ? end.position - startPoint.point[j].position : end.position;
        distance[j] = std::fabs(move * k);
        if (!std::isfinite(distance[j])) {
            // Sent as a target of 0 the axis would run there: the job stops instead.
            qWarning() << "G0: no target on axis" << j << "num" << nodeNumber;
            setCriticalCompilerStop(256 * j + 8);
            distance[j] = 0.0;
        }
        // An axis that does not move takes no time whatever its speed; one that moves at no
        // speed takes for ever, which leaves the leading axis no speed and stops the job.
        const double speed = std::fabs(end.speed);
        if (distance[j] > 0.0)
            time[j] = speed > 0.0 ? distance[j] / (k * speed) : HUGE_VAL;
    }

    int f = -1;
    double longest = 0.0;
    double slowest = 0.0;
    for (int j = 0; j < CFC::Axes; ++j) {
        if (!(mask & (1 << j)))
            continue;
        if (f < 0 || distance[j] > longest) {
            f = j;
            longest = distance[j];
        }
        if (time[j] > slowest)
            slowest = time[j];
    }
    const double own = f >= 0 ? time[f] : 0.0;
    double ratio = 1.0;
    if (slowest > own)
        ratio = std::isfinite(slowest) ? own / slowest : 0.0;
    if (!std::isfinite(ratio))
        ratio = 0.0;
    leadingAxis = qMax(f, 0);
    speedRatio = ratio;

    qint64 bd = 0;
    qint64 ad = 0;
    if (f < 0) {
        setCriticalCompilerStop(6);
        bd = 20;
        ad = 1000;
    } else {
        // The other axes follow the leading one in proportion to their travel, so the
        // leading axis accelerates no harder than the weakest of them allows.
        const double k = WorkMode.stepsPerUnit[f];
        double leadAccel = rapidAccel[f] * k;
        for (int j = 0; j < CFC::Axes && leadAccel > 0.0; ++j) {
            if (j == f || !(mask & (1 << j)) || distance[j] <= 0.0 || rapidAccel[j] <= 0.0)
                continue;
            const double allowed = rapidAccel[j] * WorkMode.stepsPerUnit[j] * longest / distance[j];
            if (std::isfinite(allowed) && allowed > 0.0)
                leadAccel = std::min(leadAccel, std::fabs(allowed));
        }
        ad = iround(TwoPow24 * leadAccel * period * period);
        bd = iround(TwoPow16 * endPoint.point[f].speed * k * period * ratio);
        bool changed = false;
        qint64 q = 0;
        if (ad <= 3) {
            ad = 4;
            q = bd * 64;
            changed = true;
        } else {
            q = (bd * 65536) / (ad * 256);
        }
        if (q > RampLimit) {
            ad *= q / RampLimit;
            changed = true;
            qDebug() << "G0: ramp of" << q << "steps, acceleration word" << ad;
        }
        const auto report = [&](int c) {
            setCriticalCompilerStop(256 * f + c);
            qDebug() << "G0-VALIDATE::: bd=" << double(bd) / TwoPow16
                     << "ad=" << double(ad) / TwoPow24 << criticalCompilerStop();
        };
        // The board's field is 32 bits: a word pushed past it would wrap to a negative one.
        if (changed && (ad <= 0 || ad > INT_MAX))
            report(7);
        if (bd <= 0)
            report(8);
        if (bd / 65536 > qint64(MaxBDelta))
            report(9);
        if (ad / 16777216 > qint64(MaxADelta))
            report(10);
    }
    if (bd == 0) {
        bd = 20;
        ad = 1000;
    }
    m_bytes.peakVelocity = qint32(qBound<qint64>(INT_MIN, bd, INT_MAX));
    m_bytes.acceleration = qint32(qBound<qint64>(INT_MIN, ad, INT_MAX));
    m_bytes.mask = quint8(mask);
    m_bytes.header.type = CadrRapid;
    m_bytes.header.length = quint8(S_cg0_t::length(axes));
    return 0;
}
