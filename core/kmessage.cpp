#include <core/kmessage.h>

#include <core/zelcncbase.h>
#include <core/zelmessage.h>

#include <QDebug>
#include <QMutex>
#include <QMutexLocker>

#include <atomic>

static QMutex s_sinkMutex;
static KMessageSink s_sink;
static std::atomic<KMessageClock> s_clock{nullptr};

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

void queueKMessage(const QString &text, int level, bool delayed)
{
    ZelCNCBase *core = nullptr;
    QString line;
    {
        QMutexLocker lock(&MessageMutex);
        if (delayed) {
            messages_delayed.append(text);
            return;
        }
        const QDateTime now = kmessageNow();
        if (!messages.isEmpty() && messages.last().text == text) {
            ZelMessage &last = messages.last();
            ++last.repeatCount;
            last.time = now.time();
            last.unseen = true;
            return;
        }
        messages.append(ZelMessage(text, level, true, now.date(), now.time()));
        core = zelcnc;
        if (!core)
            return;
        line = now.time().toString(QStringLiteral("hh-mm-ss: ")) + text;
    }
    core->zelmessage(line);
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
