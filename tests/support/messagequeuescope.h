#pragma once

#include <core/kmessage.h>
#include <core/zelmessage.h>

#include <QDateTime>
#include <QList>
#include <QMutexLocker>

// Installs the operator message queue as the sink for its lifetime, on an empty queue and a
// clock that the test sets (`now`, 09:05:07 on a fixed day to begin with). The queue is
// emptied again and the earlier sink and clock come back at the end.
class MessageQueueScope
{
public:
    MessageQueueScope()
    {
        clear();
        now = QDateTime(QDate(2026, 3, 4), QTime(9, 5, 7));
        m_previousClock = setKMessageClock(&clock);
        m_previousSink = installKMessageQueue();
    }
    ~MessageQueueScope()
    {
        setKMessageSink(std::move(m_previousSink));
        setKMessageClock(m_previousClock);
        clear();
    }
    MessageQueueScope(const MessageQueueScope &) = delete;
    MessageQueueScope &operator=(const MessageQueueScope &) = delete;

    static void clear()
    {
        QMutexLocker lock(&MessageMutex);
        messages.clear();
        messages_delayed.clear();
    }
    // A copy of the queue.
    static QList<ZelMessage> queue()
    {
        QMutexLocker lock(&MessageMutex);
        return messages;
    }
    static QStringList delayed()
    {
        QMutexLocker lock(&MessageMutex);
        return messages_delayed;
    }
    static void advance(int ms) { now = now.addMSecs(ms); }

    // The queue's clock. Set it while no other thread queues messages.
    inline static QDateTime now;

private:
    static QDateTime clock() { return now; }
    KMessageClock m_previousClock = nullptr;
    KMessageSink m_previousSink;
};
