#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// CPLCCompilerBase: the PLC language compiler as the core object holds it. The PLC folder
// implements it; the core object makes it through ZelHelperFactories, owns it and publishes it
// in the global PLC_Compiler. The build pipeline and the builder pages call it on the GUI
// thread, one compilation at a time.
class CPLCCompilerBase
{
public:
    virtual ~CPLCCompilerBase() = default;

    // Compiles the lines of one program: 0 on success, the error count when it failed, -1
    // when the program has no function main. The bytecode stays for GetArray() until the
    // next compilation that lays a program out.
    virtual int CompilePrg(const QStringList &lines) = 0;
    // The bytecode of the last program laid out.
    virtual QByteArray GetArray() const = 0;
    // The errors of the last compilation.
    virtual int getErrors() const = 0;
    // The line of the given lines (from 0) where the first error of the last compilation
    // stands, which may differ from the line its message counted; -1 without one.
    virtual int errorLine() const { return -1; }

    // What a compilation adds to its messages or writes beside them.
    virtual void setFlagDisasm(bool on) = 0;
    virtual void setFlagWriteInclude(bool on) = 0;
    virtual void setFlagShowVarList(bool on) = 0;
    virtual void setFlagShowFunctionList(bool on) = 0;
    virtual void setFlagWriteByteCode(bool on) = 0;
    // The base name of the ".h" and ".bytecode" files.
    virtual void setOutFile(const QString &baseName) = 0;

    // The messages of the last compilation: errors, listings, summaries.
    virtual QStringList messages() const = 0;
    // Appends "Found %d FAR jump(s). PLC version 2 required!" when the last program has far
    // jumps.
    virtual void ErrorSummaryJump() = 0;

    // Call instructions compiled since the last reset (a program with calls needs a board
    // firmware that runs them).
    virtual int functionCounter() const = 0;
    virtual void resetFunctionCounter() = 0;
};

// The compiler of the current core object; null while none exists or no factory is installed.
extern CPLCCompilerBase *PLC_Compiler;
