#include <core/kmessage.h>

#include <core/kmessagenotifier.h>
#include <core/zelcncbase.h>
#include <core/zelmessage.h>

#include <QDebug>
#include <QMutex>
#include <QMutexLocker>

#include <atomic>

static QMutex s_sinkMutex;
static KMessageSink s_sink;
static std::atomic<KMessageClock> s_clock{nullptr};
// Under MessageMutex: whether the lines of new messages are kept for the first log view.
static bool s_keepEarly = false;
static QStringList s_earlyLines;

KMessageSink setKMessageSink(KMessageSink sink)
{
    QMutexLocker lock(&s_sinkMutex);
    KMessageSink old = std::move(s_sink);
    s_sink = std::move(sink);
    return old;
}

static void post(const QString &text, int level, bool delayed)
{
    KMessageSink sink;
    {
        QMutexLocker lock(&s_sinkMutex);
        sink = s_sink;
    }
    if (sink)
        sink(text, level, delayed);
    else
        qWarning().noquote() << "kmessage:" << level << text;
}

void kmessage(const QString &text, int level)
{
    post(text, level, false);
}

void kmessage_delayed(const QString &text, int level)
{
    post(text, level, true);
}

KMessageClock setKMessageClock(KMessageClock clock)
{
    return s_clock.exchange(clock);
}

QDateTime kmessageNow()
{
    const KMessageClock clock = s_clock.load();
    return clock ? clock() : QDateTime::currentDateTime();
}

// The local date and time for the queue, under MessageMutex. The system's local time is worked
// out once a minute (each conversion asks the C library for the time zone, which costs more
// than the rest of a message); within the minute the milliseconds since its start are added.
// Offsets and their changes fall on whole minutes.
static qint64 s_minuteStart = -1;
static QDate s_minuteDate;
static QTime s_minuteTime;

static void queueNow(QDate &date, QTime &time)
{
    if (const KMessageClock clock = s_clock.load()) {
        const QDateTime now = clock();
        date = now.date();
        time = now.time();
        return;
    }
    const qint64 ms = QDateTime::currentMSecsSinceEpoch();
    if (s_minuteStart < 0 || ms < s_minuteStart || ms >= s_minuteStart + 60000) {
        s_minuteStart = ms - ms % 60000;
        const QDateTime local = QDateTime::fromMSecsSinceEpoch(s_minuteStart, Qt::LocalTime);
        s_minuteDate = local.date();
        s_minuteTime = local.time();
    }
    date = s_minuteDate;
    time = s_minuteTime.addMSecs(int(ms - s_minuteStart));
}

void queueKMessage(const QString &text, int level, bool delayed)
{
    ZelCNCBase *core = nullptr;
    QString line;
    bool repeated = false;
    int shownLevel = level;
    {
        QMutexLocker lock(&MessageMutex);
        if (delayed) {
            messages_delayed.append(text);
            return;
        }
        QDate date;
        QTime time;
        queueNow(date, time);
        if (!messages.isEmpty() && messages.last().text == text) {
            ZelMessage &last = messages.last();
            ++last.repeatCount;
            last.time = time;
            last.unseen = true;
            repeated = true;
            shownLevel = last.level;
        } else {
            messages.append(ZelMessage(text, level, true, date, time));
            line = time.toString(QStringLiteral("hh-mm-ss: ")) + text;
            if (s_keepEarly) {
                s_earlyLines.append(line);
                if (s_earlyLines.size() > MaxEarlyMessageLines)
                    s_earlyLines.removeFirst();
            }
            core = zelcnc;
        }
    }
    if (!repeated && core)
        core->zelmessage(line);
    // A repeat is news to a screen whose user closed the first one; it keeps the level its
    // record was queued with.
    KMessageNotifier::announce(text, shownLevel);
}

KMessageSink installKMessageQueue()
{
    return setKMessageSink(&queueKMessage);
}

QString kmessage_last()
{
    QMutexLocker lock(&MessageMutex);
    return messages.isEmpty() ? QString() : messages.last().text;
}

void keepEarlyMessageLines()
{
    QMutexLocker lock(&MessageMutex);
    s_keepEarly = true;
}

QStringList earlyMessageLines()
{
    QMutexLocker lock(&MessageMutex);
    return s_earlyLines;
}

QStringList takeEarlyMessageLines()
{
    QMutexLocker lock(&MessageMutex);
    s_keepEarly = false;
    QStringList lines;
    lines.swap(s_earlyLines);
    return lines;
}

void moveDelayedMessages()
{
    QStringList texts;
    {
        QMutexLocker lock(&MessageMutex);
        texts.swap(messages_delayed);
    }
    for (const QString &text : texts)
        queueKMessage(text, 1, false);
}
