#pragma once

#include <core/zelcncbase.h>

#include <vector>

// The core objects of the benchmarks: G-variables in a table, the rest neutral.
class BenchCore : public ZelCNCBase
{
public:
    BenchCore() : m_variables(16000, 0.0)
    {
        m_variables[4001] = 1;  // G1
        m_variables[4003] = 90; // G90
        m_variables[4006] = 21; // G21
        m_variables[5220] = 1;  // G54
    }
    double getFVariable(int n) override { return valid(n) ? m_variables[size_t(n)] : 0.0; }
    int getIVariable(int n) override { return int(getFVariable(n)); }
    void setGVariable(int n, double value) override { setVariable(n, value); }
    void setVariable(int n, double value) override
    {
        if (valid(n))
            m_variables[size_t(n)] = value;
    }

private:
    static bool valid(int n) { return n >= 0 && n < 16000; }
    std::vector<double> m_variables;
};

// The mill profile of the motion benchmarks: every entry of the acceleration table set.
class BenchMotionCore : public BenchCore
{
public:
    BenchMotionCore() { setVariable(4002, 17); } // G17
    double accelerationEntry(int index) const override
    {
        return index >= 0 && index < 27 ? 1000.0 : 0.0;
    }
    bool accelerationSet(int axis) const override { return axis >= 0 && axis < 9; }
};
