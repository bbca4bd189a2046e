#pragma once

#include <motion/cprivodcore.h>
#include <motion/cprivodrec.h>
#include <motion/criticalcompilerstop.h>
#include <motion/work_mode_t.h>
#include <support/fakecorebase.h>

#include <QByteArray>
#include <QVector>

// The link configuration and the class-wide limits a block test sets, restored when the test
// ends. The step period of 2^-10 s makes 1024 steps per unit exactly one step per step at a
// speed of one unit per second, so fixed-point values in the tests can be worked out by hand.
class BlockRig
{
public:
    static constexpr double Period = 1.0 / 1024.0;
    static constexpr double TwoPow32 = 4294967296.0;

    BlockRig() : m_saved(WorkMode)
    {
        WorkMode.stepPeriod = Period;
        for (double &k : WorkMode.stepsPerUnit)
            k = 1024.0;
        CPrivodRec::setStepMode(false);
        clearCriticalCompilerStop();
    }
    ~BlockRig()
    {
        WorkMode = m_saved;
        CPrivodRec::setStepMode(false);
        clearCriticalCompilerStop();
    }
    BlockRig(const BlockRig &) = delete;
    BlockRig &operator=(const BlockRig &) = delete;

private:
    work_mode_t m_saved;
};

// A model's surroundings: 1000 steps per unit on every axis (per radian on rotary axes) and a
// recording core object installed as `zelcnc`.
class ModelRig : public BlockRig
{
public:
    ModelRig() : m_scope(&core)
    {
        for (double &k : WorkMode.stepsPerUnit)
            k = 1000.0;
    }

    FakeCoreBase core;

private:
    ScopedCoreObject m_scope;
};

inline QByteArray rawBytes(const void *data, int n)
{
    return QByteArray(static_cast<const char *>(data), n);
}

// First arc axis, second arc axis and normal axis of the model's plane.
inline QVector<int> arcIndexes(const CPrivodCore &model)
{
    int first = -1, second = -1, normal = -1;
    model.SetArcIndexes(&first, &second, &normal);
    return {first, second, normal};
}
