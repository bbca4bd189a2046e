#pragma once

#include <core/kmessage.h>

#include <QMutex>
#include <QStringList>

// Installs itself as the operator message sink for its lifetime and keeps what is posted.
class MessageCollector
{
public:
    struct Message
    {
        QString text;
        int level;
        bool delayed;
    };

    MessageCollector();
    ~MessageCollector();
    MessageCollector(const MessageCollector &) = delete;
    MessageCollector &operator=(const MessageCollector &) = delete;

    QList<Message> messages() const;
    QStringList texts() const;
    void clear();

private:
    mutable QMutex m_mutex;
    QList<Message> m_messages;
    KMessageSink m_previous;
};
