/*
 * Keeps a single process-wide code, so a second store before the first is taken replaces it.
 */
#include <motion/criticalcompilerstop.h>

#include <QtGlobal>
#include <atomic>

static std::atomic<qint32> Critical_Compiler_Stop{0};

void setCriticalCompilerStop(int code)
{
    Critical_Compiler_Stop.store(code);
}

int criticalCompilerStop()
{
    return Critical_Compiler_Stop.load();
}

void clearCriticalCompilerStop()
{
    Critical_Compiler_Stop.store(0);
}

int takeCriticalCompilerStop()
{
    return Critical_Compiler_Stop.exchange(0);
}
