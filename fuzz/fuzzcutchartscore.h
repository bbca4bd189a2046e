#pragma once

// For a target on the cut chart store: the core object holding a `KCutcharts` store, made on
// the first call and kept for every input after it.
#include <machine/zelcnc.h>
#include <machine/zelhelperfactories.h>
#include <process/kcutcharts.h>

inline ZelCNC *zelFuzzCutchartsCore()
{
    static ZelCNC *core = [] {
        ZelHelperFactories factories;
        factories.cutcharts = [](ZelCNC *) -> KCutchartsBase * { return new KCutcharts; };
        const ZelHelperFactories previous = setZelHelperFactories(factories);
        auto *made = new ZelCNC;
        setZelHelperFactories(previous);
        return made;
    }();
    return core;
}
