#pragma once

#include <QMutex>
#include <QMutexLocker>
#include <QStringList>
#include <QtGlobal>

// Collects the debug-log lines written while it lives (one collector at a time), so a test
// can check that a line was written, or that none was. Lines may come from any thread; while
// another thread may still write, read them through linesSoFar().
class DebugCollector
{
public:
    DebugCollector() : m_previous(qInstallMessageHandler(&DebugCollector::handler))
    {
        lines().clear();
    }
    ~DebugCollector() { qInstallMessageHandler(m_previous); }
    DebugCollector(const DebugCollector &) = delete;
    DebugCollector &operator=(const DebugCollector &) = delete;

    static QStringList &lines()
    {
        static QStringList collected;
        return collected;
    }

    // A copy of the lines collected so far, taken while no thread adds one.
    static QStringList linesSoFar()
    {
        QMutexLocker lock(&linesMutex());
        return lines();
    }

private:
    static QMutex &linesMutex()
    {
        static QMutex mutex;
        return mutex;
    }

    static void handler(QtMsgType, const QMessageLogContext &, const QString &message)
    {
        QMutexLocker lock(&linesMutex());
        lines().append(message);
    }

    QtMessageHandler m_previous;
};
