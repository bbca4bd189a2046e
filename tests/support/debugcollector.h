#pragma once

#include <QStringList>
#include <QtGlobal>

// Collects the debug-log lines written while it lives (one collector at a time), so a test
// can check that a line was written, or that none was.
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

private:
    static void handler(QtMsgType, const QMessageLogContext &, const QString &message)
    {
        lines().append(message);
    }

    QtMessageHandler m_previous;
};
