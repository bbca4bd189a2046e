/*
 * Converts a constant surface speed into spindle values. getG96SpindleSpeed gives the speed at the
 * start x of a record, capped by its limit; getG96SpindleSpeedRatio gives a scaled factor together
 * with a divider and an x offset in steps. Both return 0 for a null record, and the second then
 * leaves its output arguments unset.
 */
#include <core/zelcncbase.h>

#include <core/debuglog.h>
#include <core/numeric.h>
#include <core/qcmdrec.h>

#include <QDebug>
#include <cmath>

double ZelCNCBase::getG96SpindleSpeed(QCmdRec *rec)
{
    if (!rec)
        return 0.0;
    const double s = rec->state.spindleSpeed;
    const double limit = rec->state.spindleLimit;
    const double k = g96FeetPerMinute() ? 304.8 : 1000.0;
    const double x = rec->start.get(0);
    double result;
    // On the spindle axis the surface speed asks for an endless turn: the limit stands.
    if (x == 0.0)
        result = s > 0.0 ? limit : 0.0;
    else
        result = std::min(limit, s / (TwoPi * x) * k);
    // Called for every record: the line is made only when the log writes debug lines.
    if (FilterMode & 1)
        qDebug() << "++G86-SS=" << result;
    return result;
}

double ZelCNCBase::getG96SpindleSpeedRatio(QCmdRec *rec, int &divider, int &offsetSteps)
{
    if (!rec)
        return 0.0;
    const bool lathe = machineType() == 1;
    const bool diameter = lathe && latheXDiameter();
    const double kX = axisDimension(0);
    const double sValue = rec->state.spindleSpeed;
    double s = 60.0 * sValue * kX;
    if (!diameter)
        s *= 2.0;
    qDebug() << "getG96SpindleSpeedRatio() s=" << s << "=" << sValue << "*60*dim2step(AXISX)";
    s /= TwoPi;
    qDebug() << "s/=M_2PI  (2PI*D ) " << s;

    const int w = rec->state.tool;
    // 305 means tool 3 with wear entry 5, and 120305 gives the same pair. A number below 100 is
    // the tool itself, and on a lathe its wear entry too.
    int t = w < 100 ? w : w / 100;
    if (w > 9999)
        t = (w / 100) % 100;
    // The total X offset: entry 0 plus the tool.
    const double o = toolLengthX0(t >= 1 && t <= 99 ? t : 0);
    const int u = iround(o * kX);
    int wear = 0;
    if (lathe)
        wear = w % 100;
    else if (w >= 1 && w <= 99)
        wear = w;
    double e = -u;
    if (wear != 0) {
        double c = getFVariable(4600 + wear);
        if (diameter)
            c /= 2.0;
        e -= c;
    }
    int offset = int(e - currentWorkOffset(0) * kX);
    if (diameter)
        offset /= 2;
    offsetSteps = offset;

    s *= g96FeetPerMinute() ? 5.08 : 16.0;
    qDebug() << "gcodes_option.g96_s   s=" << s;
    const bool gear = rec->state.m41State;
    const double gearRatio = gear ? spindleGearRatio() : 1.0;
    if (spindleDirectDrive()) {
        s *= spindleDriveRatio() * gearRatio;
    } else {
        const double maxSpeed = spindleMaxSpeed();
        // With ratios of 1, a value equal to maxSpeed gives 4095 plus the offset. A maximum of 0
        // gives 0 instead of a division by zero.
        s = maxSpeed > 0.0 ? s * spindleAnalogueRatio() * gearRatio * 4095.0 / maxSpeed +
                                 spindleAnalogueOffset()
                           : 0.0;
    }
    qDebug() << "convert   s=" << s << "cmd->state()->lathe_gears=" << gear << gearRatio;
    divider = 1;
    if (s > 1e9) {
        // A large factor is split in two: 4e9 gives divider 63246 and a returned 63245.1, whose
        // product is s again.
        divider = iround(std::sqrt(s));
        return s / divider;
    }
    return s;
}
