#include <core/kmessage.h>

#include <QDebug>
#include <QMutex>
#include <QMutexLocker>

static QMutex s_sinkMutex;
static KMessageSink s_sink;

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
