#include <support/fakecorebase.h>

#include <cmath>

FakeCoreBase::FakeCoreBase() : variables(16000, 0.0)
{
}

double FakeCoreBase::getFVariable(int n)
{
    return (n >= 0 && n < variables.size()) ? variables[n] : 0.0;
}

int FakeCoreBase::getIVariable(int n)
{
    return int(std::lround(getFVariable(n)));
}

void FakeCoreBase::setGVariable(int n, double value)
{
    setGVariableCalls.append({n, value});
    setVariable(n, value);
}

void FakeCoreBase::setVariable(int index, double value)
{
    if (index >= 0 && index < variables.size())
        variables[index] = value;
}

int FakeCoreBase::axisType(int axis) const
{
    return (axis >= 0 && axis < 9) ? axisTypes[axis] : 0;
}

int FakeCoreBase::attributeNumberToInt(const QString &text, bool *ok) const
{
    if (text.startsWith(QLatin1Char('#')) && pins.contains(text.mid(1))) {
        if (ok)
            *ok = true;
        return pins.value(text.mid(1));
    }
    return decimalAttributeNumber(text, ok);
}

void FakeCoreBase::updateXmlCncVar(int device, int number, int value)
{
    updateXmlCncVarCalls.append({device, number, value});
}

void FakeCoreBase::hotKeyChanged(KXmlItem *item, int state)
{
    hotKeyCalls.append({item, state});
}

quint64 FakeCoreBase::previousInputWord(int range) const
{
    return (range >= 0 && range < 3) ? previousInputs[range] : 0;
}
