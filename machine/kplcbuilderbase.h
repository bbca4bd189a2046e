#pragma once

// KPLCBuilderBase: the PLC builder as the core object holds it. The PLC folder implements it;
// the core object makes it through ZelHelperFactories, owns it and publishes it in the global
// PLCBuilder.
class KPLCBuilderBase
{
public:
    virtual ~KPLCBuilderBase() = default;
};

// The builder of the current core object; null while none exists or no factory is installed.
extern KPLCBuilderBase *PLCBuilder;
