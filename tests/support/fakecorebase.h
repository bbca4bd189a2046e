#pragma once

#include <core/zelcncbase.h>

#include <QHash>
#include <QString>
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

    // Profile items: the calls recorded, the state set by the tests.
    int attributeNumberToInt(const QString &text, bool *ok) const override;
    void updateXmlCncVar(int device, int number, int value) override;
    void setSenError(unsigned code) override { senErrorCalls.append({code, true}); }
    void clearSenError(unsigned code) override { senErrorCalls.append({code, false}); }
    void setScreenMessage(int number, const QString &text) override
    {
        shownScreenMessages.append({number, text});
    }
    void clearScreenMessage(int number) override { clearedScreenMessages.append(number); }
    void hotKeyChanged(KXmlItem *item, int state) override;
    void addGamepadItem(KXmlItem *item) override { gamepadItems.append(item); }
    void setLogView(bool on) override { logView = on; }
    QString languageCode() const override { return language; }
    int angularSpeedRpm() const override { return rpm; }
    double arcVoltageFactor() const override { return arcFactor; }
    void setArcVoltageFactor(double factor) override { arcFactor = factor; }
    bool notConfigured() const override { return controllerNotConfigured; }
    quint64 previousInputWord(int range) const override;
    void clearReservedCopy() override { ++clearReservedCopyCalls; }
    bool plcBuilder() const override { return plcBuilderMode; }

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

    struct CncVarCall
    {
        int device;
        int number;
        int value;
    };
    // The pins table of "#" numbers.
    QHash<QString, int> pins;
    QVector<CncVarCall> updateXmlCncVarCalls;
    // (code, true) for a raised alarm, (code, false) for a cleared one.
    QVector<std::pair<unsigned, bool>> senErrorCalls;
    QVector<std::pair<int, QString>> shownScreenMessages;
    QVector<int> clearedScreenMessages;
    QVector<std::pair<KXmlItem *, int>> hotKeyCalls;
    QVector<KXmlItem *> gamepadItems;
    bool logView = false;
    QString language;
    int rpm = 0;
    double arcFactor = 1.0;
    bool controllerNotConfigured = false;
    quint64 previousInputs[3] = {0, 0, 0};
    // Profile documents.
    int clearReservedCopyCalls = 0;
    bool plcBuilderMode = false;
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
