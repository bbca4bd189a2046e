#include <core/zelmessage.h>

#include <core/kmessage.h>

QList<ZelMessage> messages;
QMutex MessageMutex;
QStringList messages_delayed;

ZelMessage::ZelMessage(const QString &text, int level, bool flag)
    : ZelMessage(text, level, flag, QDate(), QTime())
{
    const QDateTime now = kmessageNow();
    date = now.date();
    time = now.time();
}

ZelMessage::ZelMessage(const QString &text, int level, bool flag, const QDate &date,
                       const QTime &when)
    : text(text), level(level), flag(flag), date(date), time(when)
{
}
