#pragma once

#include <machine/zelcnc.h>
#include <support/corethreads.h>

#include <atomic>

// A core object that counts the writes of its main and PLC documents on the writer's thread, so
// a test sees that a save it asked for has run.
class DocumentWritesCore : public ZelCNC
{
public:
    ~DocumentWritesCore() override { stopCoreThreads(*this); }
    void saveXmlXConfig_thread(bool reserve) override
    {
        ZelCNC::saveXmlXConfig_thread(reserve);
        mainWrites.fetch_add(1);
    }
    void saveXmlFConfig_thread() override
    {
        ZelCNC::saveXmlFConfig_thread();
        plcWrites.fetch_add(1);
    }
    std::atomic<int> mainWrites{0};
    std::atomic<int> plcWrites{0};
};
