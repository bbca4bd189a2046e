#pragma once

#include <core/zelcncbase.h>

#include <QVector>
#include <utility>

// A recording stand-in for the core object: G-variables in a plain table, every
// setGVariable call recorded, settings that tests set directly. Install it with
// ScopedCoreObject so `zelcnc` points at it for the test's scope.
class FakeCoreBase : public ZelCNCBase
{
public:
    FakeCoreBase();

    double getFVariable(int n) override;
    int getIVariable(int n) override;
    void setGVariable(int n, double value) override;
    void setVariable(int index, double value) override;

    double airRatio() const override { return ratioAir; }
    double nitrogenRatio() const override { return ratioN2; }
    double oxygenRatio() const override { return ratioO2; }
    double arcOverrideRatio() const override { return arcOverride; }
    int inchDisplay() const override { return inch; }
    int axisType(int axis) const override;
    double circleClosingTolerance() const override { return circleTolerance; }
    int defaultAngularUnit() const override { return angularUnit; }

    QVector<double> variables;
    QVector<std::pair<int, double>> setGVariableCalls;
    double ratioAir = 1.0;
    double ratioN2 = 1.0;
    double ratioO2 = 1.0;
    double arcOverride = 1.0;
    int inch = 0;
    int axisTypes[9] = {0, 0, 0, 0, 0, 0, 0, 0, 0};
    double circleTolerance = 0.00001;
    int angularUnit = 0;
};

// Points `zelcnc` at a core object for its lifetime and restores the previous one after.
class ScopedCoreObject
{
public:
    explicit ScopedCoreObject(ZelCNCBase *core) : m_previous(zelcnc) { zelcnc = core; }
    ~ScopedCoreObject() { zelcnc = m_previous; }
    ScopedCoreObject(const ScopedCoreObject &) = delete;
    ScopedCoreObject &operator=(const ScopedCoreObject &) = delete;

private:
    ZelCNCBase *m_previous;
};
