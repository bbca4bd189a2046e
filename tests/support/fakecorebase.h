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
    // The modal G-variables of a machine in G1 G17 G21 G90 with G54 active.
    void setMetricModes();
    double circleClosingTolerance() const override { return circleTolerance; }
    int defaultAngularUnit() const override { return angularUnit; }
    int configuredAxes() const override { return axesMask; }
    int machineType() const override { return machine; }
    bool latheXDiameter() const override { return xDiameter; }
    int multicamConvert() const override { return multicam; }
    bool directRunActive() const override { return directRun; }
    bool printer3dEnabled() const override { return printer3d; }
    int defaultArcMode() const override { return arcMode; }
    double constantVelocityTolerance() const override { return velocityTolerance; }
    double spindleDefaultSpeed() const override { return spindleDefault; }
    double g96MaxSpeed() const override { return g96Max; }
    bool knifeGcodeForced() const override { return knifeForced; }
    int m6Option() const override { return m6; }
    int feedFromVariablesFlags() const override { return feedFlags; }
    bool configurationPushActive() const override { return configPush; }
    int cutProcessIndex() const override { return processIndex; }
    int getAxesConfig() const override { return axesConfig; }
    double markingSpeed() const override { return marking; }
    const KFlipTransformation *jobTransform() const override { return transform; }
    double toolLengthX0(int tool) const override { return toolTable(toolX, tool); }
    double toolLengthY0(int tool) const override { return toolTable(toolY, tool); }
    double toolLengthZ0(int tool) const override { return toolTable(toolZ, tool); }
    double toolOffsetC(int tool) const override { return toolTable(toolC, tool); }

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
    int axesMask = 0x1ff;
    int machine = 0;
    bool xDiameter = false;
    int multicam = 0;
    bool directRun = false;
    bool printer3d = false;
    int arcMode = 0;
    double velocityTolerance = 0.0;
    double spindleDefault = 3000.0;
    double g96Max = 0.0;
    bool knifeForced = false;
    int m6 = 0;
    int feedFlags = 0;
    bool configPush = false;
    int processIndex = 0;
    int axesConfig = 0;
    double marking = 0.0;
    const KFlipTransformation *transform = nullptr;
    // Tool table, entries 0 to 100.
    QVector<double> toolX = QVector<double>(101, 0.0);
    QVector<double> toolY = QVector<double>(101, 0.0);
    QVector<double> toolZ = QVector<double>(101, 0.0);
    QVector<double> toolC = QVector<double>(101, 0.0);

private:
    static double toolTable(const QVector<double> &table, int tool)
    {
        return (tool >= 0 && tool < table.size()) ? table[tool] : 0.0;
    }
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
