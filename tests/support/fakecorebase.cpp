#include <support/fakecorebase.h>

#include <cmath>

FakeCoreBase::FakeCoreBase() : variables(16000, 0.0) {}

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

void FakeCoreBase::setMetricModes()
{
    variables[4001] = 1;
    variables[4002] = 17;
    variables[4003] = 90;
    variables[4006] = 21;
    variables[5220] = 1;
}
