#pragma once

#include <QString>
#include <QtGlobal>

// ZelMotionEvent: the text of the profile item "event-manager-motion" ("65;" and the delay in
// seconds) as the profile loader and the stepper current page both read it, and the delay in
// the board's 16 ms ticks that the motion event of the PLC event list carries.
class ZelMotionEvent
{
public:
    // The event's code: 'A', the drivers' switch to their stand-by current.
    static constexpr int Code = 65;
    static constexpr double TicksPerSecond = 62.5;
    // The longest delay whose ticks fit the event's signed 32-bit value.
    static constexpr double MaxDelay = 34359738.0;

    // Splits the text at ";" (empty parts kept): true, with `code` and `delay` the two parts as
    // stored, when there are exactly two; false, with both untouched, otherwise.
    static bool split(const QString &text, QString &code, QString &delay);
    // The delay in ticks, rounded half away from zero; a delay beyond MaxDelay either way
    // gives the ticks of MaxDelay, and one that is not finite 0.
    static qint32 ticks(double seconds);
};
