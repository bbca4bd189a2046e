#pragma once

// CPLCCompilerBase: the PLC language compiler as the core object holds it. The PLC folder
// implements it; the core object makes it through ZelHelperFactories, owns it and publishes it
// in the global PLC_Compiler.
class CPLCCompilerBase
{
public:
    virtual ~CPLCCompilerBase() = default;
};

// The compiler of the current core object; null while none exists or no factory is installed.
extern CPLCCompilerBase *PLC_Compiler;
