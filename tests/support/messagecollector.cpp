#include <support/messagecollector.h>

#include <QMutexLocker>

MessageCollector::MessageCollector()
{
    m_previous = setKMessageSink([this](const QString &text, int level, bool delayed) {
        QMutexLocker lock(&m_mutex);
        m_messages.append({text, level, delayed});
    });
}

MessageCollector::~MessageCollector()
{
    setKMessageSink(std::move(m_previous));
}

QList<MessageCollector::Message> MessageCollector::messages() const
{
    QMutexLocker lock(&m_mutex);
    return m_messages;
}

QStringList MessageCollector::texts() const
{
    QStringList list;
    for (const Message &m : messages())
        list << m.text;
    return list;
}

void MessageCollector::clear()
{
    QMutexLocker lock(&m_mutex);
    m_messages.clear();
}
