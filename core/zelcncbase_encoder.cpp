#include <core/zelcncbase.h>

#include <QDebug>
#include <algorithm>
#include <cmath>

int ZelCNCBase::convertSpindleSpeed(double rpm, int gear)
{
    const double gearRatio = gear ? spindleGearRatio() : 1.0;
    if (spindleDirectDrive()) {
        const double v = std::round(rpm * spindleDriveRatio() * gearRatio);
        // Negative values and those that are no number (no int either) drive nothing.
        return !(v > 0.0) ? 0 : int(std::min(v, 2147483647.0));
    }
    const double maxSpeed = spindleMaxSpeed();
    if (maxSpeed <= 0.0) {
        qDebug() << "convertSpindleSpeed: spindle maximum speed" << maxSpeed << ", drive value 0";
        return 0;
    }
    const double minimum = spindleMinSpeed() * getFVariable(7073) / 100.0;
    const double v = std::max(minimum, rpm) * spindleAnalogueRatio() * gearRatio;
    const double value = std::round(v * 4095.0 / maxSpeed + spindleAnalogueOffset());
    return std::isnan(value) ? 0 : int(std::clamp(value, 0.0, 4095.0));
}

double ZelCNCBase::convertSpindleSpeed2Double(double rpm, int gear)
{
    const double gearRatio = gear ? spindleGearRatio() : 1.0;
    if (spindleDirectDrive())
        return rpm * spindleDriveRatio() * gearRatio;
    const double maxSpeed = spindleMaxSpeed();
    if (maxSpeed <= 0.0)
        return 0.0;
    const double value =
        rpm * spindleAnalogueRatio() * gearRatio * 4095.0 / maxSpeed + spindleAnalogueOffset();
    return std::clamp(value, 0.0, 4095.0);
}
