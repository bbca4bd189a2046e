#pragma once

#include <machine/cplccompilerbase.h>
#include <plc/engine/cplccompiler.h>

class ZelCNC;

// The PLC compiler the core object holds: the calls of CPLCCompilerBase over one engine
// compiler. The core object owns it (made through the plcCompiler factory); GUI thread.
class ZelPLCCompiler : public CPLCCompilerBase
{
public:
    ZelPLCCompiler() = default;

    int CompilePrg(const QStringList &lines) override;
    QByteArray GetArray() const override;
    int getErrors() const override;
    int errorLine() const override;

    void setFlagDisasm(bool on) override;
    void setFlagWriteInclude(bool on) override;
    void setFlagShowVarList(bool on) override;
    void setFlagShowFunctionList(bool on) override;
    void setFlagWriteByteCode(bool on) override;
    void setOutFile(const QString &baseName) override;

    QStringList messages() const override;
    void ErrorSummaryJump() override;

    int functionCounter() const override;
    void resetFunctionCounter() override;

    // The factory the application installs for the core object.
    static CPLCCompilerBase *make(ZelCNC *core);

private:
    CPLCCompiler m_compiler;
};
