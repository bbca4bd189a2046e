#include <machine/cplccompilerbase.h>
#include <machine/kplcbuilderbase.h>
#include <machine/zelhelperfactories.h>

CPLCCompilerBase *PLC_Compiler = nullptr;
KPLCBuilderBase *PLCBuilder = nullptr;

static ZelHelperFactories &installed()
{
    static ZelHelperFactories factories;
    return factories;
}

ZelHelperFactories setZelHelperFactories(const ZelHelperFactories &factories)
{
    ZelHelperFactories previous = installed();
    installed() = factories;
    return previous;
}

const ZelHelperFactories &zelHelperFactories()
{
    return installed();
}
