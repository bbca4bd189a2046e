/*
 * Splits the motion event's text and converts its delay to ticks.
 */
#include <machine/zelmotionevent.h>

#include <QStringList>
#include <algorithm>
#include <cmath>

bool ZelMotionEvent::split(const QString &text, QString &code, QString &delay)
{
    const QStringList parts = text.split(QLatin1Char(';'));
    if (parts.size() != 2)
        return false;
    code = parts.at(0);
    delay = parts.at(1);
    return true;
}

qint32 ZelMotionEvent::ticks(double seconds)
{
    if (!std::isfinite(seconds))
        return 0;
    // Limiting first keeps the conversion in range: 34359738 x 62.5 = 2147483625.
    const double limited = std::clamp(seconds, -MaxDelay, MaxDelay);
    return qint32(std::round(limited * TicksPerSecond));
}
