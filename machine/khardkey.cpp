#include <machine/khardkey.h>

#include <core/kxmlitem.h>

KHardKey::KHardKey(KXmlItem *key, const QString &text, int keyValue, int delay, int repeat,
                   int autoRepeatMs, qint64 now)
    : item(key), value(keyValue), firstDelay(delay), firstRepeat(repeat),
      autoRepeat(autoRepeatMs), clockMs(now)
{
    action = text + (key ? key->attribute(QStringLiteral("data")) : QString());
    if (action.startsWith(QLatin1String("cnc-action:"))) {
        action.remove(QLatin1String("cnc-action:"));
        action = action.simplified();
    }
    if (firstDelay > 0)
        repeatState = 0;
    else if (firstRepeat > 0)
        repeatState = 1;
    else if (autoRepeat > 0)
        repeatState = 2;
}
