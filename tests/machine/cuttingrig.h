#pragma once

#include <support/devicerig.h>

#include <support/messagecollector.h>

#include <QStringList>

// The recording core with a variable-write recorder: every G-variable and string variable write
// that reaches the core object from outside its own effects is kept in order as "G7605=2540"
// or "S7684=Standard" (writes that an effect makes while another write runs are left out),
// and every stop point as "saveCurrentPoint kind keep after n messages".
class CuttingCore : public RecordingCore
{
public:
    ~CuttingCore() override { stopCoreThreads(*this); }

    void setGVariable(int n, double value) override
    {
        if (m_depth == 0)
            variableWrites << QStringLiteral("G%1=%2").arg(n).arg(value);
        ++m_depth;
        RecordingCore::setGVariable(n, value);
        --m_depth;
    }
    void setSVariable(int n, const QString &text) override
    {
        if (m_depth == 0)
            variableWrites << QStringLiteral("S%1=%2").arg(n).arg(text);
        ++m_depth;
        RecordingCore::setSVariable(n, text);
        --m_depth;
    }
    void saveCurrentPoint(int kind, bool keep) override
    {
        stops << QStringLiteral("saveCurrentPoint %1 %2 after %3 messages")
                     .arg(kind)
                     .arg(keep)
                     .arg(messages ? messages->messages().size() : -1);
    }

    QStringList variableWrites;
    QStringList stops;
    // The collector whose count the stop points note.
    const MessageCollector *messages = nullptr;

private:
    int m_depth = 0;
};
