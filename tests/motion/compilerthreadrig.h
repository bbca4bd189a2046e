#pragma once

#include "programlistrig.h"

#include <motion/ccompiler.h>
#include <motion/cprivodcore.h>
#include <support/fakecorebase.h>

#include <QtTest>

// A compiler thread with its device, fed through ToCompiler, on the rig's machine: 1024 steps
// per unit, a step period of 2^-10 s, a recording core object. The thread is asked to quit and
// waited for when the rig goes.
class CompilerThreadRig : public ListRig
{
public:
    static constexpr int WatchdogMs = 20000;

    CompilerThreadRig() : m_scope(&core) { core.setMetricModes(); }
    ~CompilerThreadRig()
    {
        stop();
        ImageToLaser = nullptr;
    }

    // Starts the thread; true once it takes records.
    bool start()
    {
        compiler.start();
        return QTest::qWaitFor([this] { return compiler.isReady(); }, WatchdogMs);
    }
    void stop()
    {
        if (!compiler.isRunning())
            return;
        push(cmd2core_t::create(C_stop));
        compiler.wait(WatchdogMs);
    }

    void push(cmd2core_t *record)
    {
        ++m_pushed;
        ToCompiler.append(record, true);
    }
    void push(quint16 code) { push(cmd2core_t::create(RecordCompiler, code, 4)); }
    void push(const cmdNodeComplex_t &node) { push(cmd2core_t::newMotionNode(node)); }
    void pushRaw(const void *node, int length) { push(cmd2core_t::newRawNode(node, length)); }

    // True once the thread has handled every record pushed so far.
    bool settle()
    {
        return QTest::qWaitFor([this] { return compiler.handledRecords() == m_pushed; },
                               WatchdogMs);
    }

    FakeCoreBase core;
    CPrivod device;
    CCompiler compiler{&device};

private:
    ScopedCoreObject m_scope;
    int m_pushed = 0;
};
