/*
 * Keeps one process-wide set of helper factories, swapped as a whole, and defines two global
 * helper pointers that start null.
 */
#include <machine/cplccompilerbase.h>
#include <machine/kplcbuilderbase.h>
#include <machine/zelhelperfactories.h>

CPLCCompilerBase *PLC_Compiler = nullptr;
KPLCBuilderBase *PLCBuilder = nullptr;

static ZelHelperFactories &installedFactories()
{
    static ZelHelperFactories factories;
    return factories;
}

ZelHelperFactories setZelHelperFactories(const ZelHelperFactories &factories)
{
    // Copied before the assignment below overwrites the set.
    ZelHelperFactories previous = installedFactories();
    installedFactories() = factories;
    return previous;
}

const ZelHelperFactories &zelHelperFactories()
{
    return installedFactories();
}
