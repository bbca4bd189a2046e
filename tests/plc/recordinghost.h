#pragma once

#include <plc/engine/vmachinehost.h>

#include <QHash>
#include <QStringList>

// A host that answers from words and values the test sets and keeps every call as text:
// "output 9 on", "get 7184", "set 50 3".
class RecordingHost : public VMachineHost
{
public:
    quint32 inputWord(int index) const override { return inputs[index]; }
    quint32 outputWord(int index) const override { return outputs[index]; }
    void switchOutput(int n, bool on) override
    {
        calls << QStringLiteral("output %1 %2").arg(n).arg(on ? "on" : "off");
    }
    int GVarGet(unsigned n) override
    {
        calls << QStringLiteral("get %1").arg(n);
        return variables.value(n);
    }
    void GVarSet(unsigned n, int v) override
    {
        calls << QStringLiteral("set %1 %2").arg(n).arg(v);
        variables[n] = v;
    }

    quint32 inputs[4] = {0, 0, 0, 0};
    quint32 outputs[2] = {0, 0};
    QHash<unsigned, int> variables;
    QStringList calls;
};
