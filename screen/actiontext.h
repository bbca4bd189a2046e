#pragma once

#include <QLatin1String>
#include <QString>

// The reading rules that the two button action procedures (the panel's and the skinned
// button's own) share: which press signal an item's "event" attribute picks, how a keyword is
// taken out of an action text, and how a number is read from one.
namespace actiontext
{

// Released unless the event is empty or "pressed" (most key actions).
inline bool releasedUnlessPressed(const QString &event)
{
    return !event.isEmpty() && event != QLatin1String("pressed");
}

// Released only for the event "released" (the player's run keys).
inline bool releasedOnlyWhenReleased(const QString &event)
{
    return event == QLatin1String("released");
}

// The two rules above as the name of the signal to bind.
inline const char *signalUnlessPressed(const QString &event)
{
    return releasedUnlessPressed(event) ? "released" : "pressed";
}

inline const char *signalOnlyWhenReleased(const QString &event)
{
    return releasedOnlyWhenReleased(event) ? "released" : "pressed";
}

// Every occurrence of `word` taken out, not only the first: an action may repeat it.
inline QString withoutEvery(QString text, const char *word)
{
    return text.remove(QLatin1String(word));
}

// An integer in C notation ("0x" hexadecimal, a leading "0" octal, else decimal); `ok` false
// when the text is no number.
inline int readCNumber(const QString &text, bool &ok)
{
    return text.toInt(&ok, 0);
}

// The hold delay of an event "pressed-delay-<ms>": `isHold` tells whether the event has that
// form, `ok` whether the milliseconds read.
inline int holdDelay(const QString &event, bool &isHold, bool &ok)
{
    static const QLatin1String prefix("pressed-delay-");
    isHold = event.startsWith(prefix);
    ok = false;
    return isHold ? readCNumber(event.mid(prefix.size()), ok) : 0;
}

// The speed items whose keys step the item named by the action without "-inc" or "-dec".
inline const char *const speedPrefixes[] = {
    "motion-jog-speed-",    "motion-jogspeed-",    "motion-feed-speed-",   "motion-feedspeed-",
    "motion-rapidspeed-",   "motion-rapid-speed-", "motion-cutting-speed-", "motion-cuttingspeed-",
};

} // namespace actiontext
