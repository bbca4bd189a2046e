#pragma once

#include <QMutex>
#include <QStringList>
#include <QtGlobal>
#include <atomic>
#include <functional>

// Keeps the log lines of every thread while it exists; onLine runs on the logging thread.
class LogCapture
{
public:
    LogCapture()
    {
        m_previous = qInstallMessageHandler(handler);
        s_current = this;
    }
    ~LogCapture()
    {
        qInstallMessageHandler(m_previous);
        s_current = nullptr;
    }
    LogCapture(const LogCapture &) = delete;
    LogCapture &operator=(const LogCapture &) = delete;

    QStringList lines() const
    {
        QMutexLocker lock(&m_mutex);
        return m_lines;
    }

    // Lines containing `part`.
    int count(const QString &part) const
    {
        int n = 0;
        for (const QString &line : lines())
            n += line.contains(part) ? 1 : 0;
        return n;
    }
    bool contains(const QString &part) const { return count(part) > 0; }

    std::function<void(const QString &)> onLine;

private:
    static void handler(QtMsgType type, const QMessageLogContext &context, const QString &text)
    {
        LogCapture *self = s_current;
        if (!self)
            return;
        {
            QMutexLocker lock(&self->m_mutex);
            self->m_lines << text;
        }
        if (self->onLine)
            self->onLine(text);
        if (self->m_previous)
            self->m_previous(type, context, text);
    }

    static inline std::atomic<LogCapture *> s_current{nullptr};
    mutable QMutex m_mutex;
    QStringList m_lines;
    QtMessageHandler m_previous = nullptr;
};
