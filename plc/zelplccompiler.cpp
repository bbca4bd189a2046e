/*
 * Passes the core object's compile calls and output flags on to one engine compiler; the messages
 * and the function count come from CompilatorMessages and _PLCFunctionCounter instead.
 */
#include "zelplccompiler.h"

int ZelPLCCompiler::CompilePrg(const QStringList &lines)
{
    return m_compiler.CompilePrg(lines);
}

QByteArray ZelPLCCompiler::GetArray() const
{
    return m_compiler.GetArray();
}

int ZelPLCCompiler::getErrors() const
{
    return m_compiler.getErrors();
}

int ZelPLCCompiler::errorLine() const
{
    return m_compiler.getErrorLine();
}

void ZelPLCCompiler::setFlagDisasm(bool on)
{
    m_compiler.setFlagDisasm(on);
}

void ZelPLCCompiler::setFlagWriteInclude(bool on)
{
    m_compiler.setFlagWriteInclude(on);
}

void ZelPLCCompiler::setFlagShowVarList(bool on)
{
    m_compiler.setFlagShowVarList(on);
}

void ZelPLCCompiler::setFlagShowFunctionList(bool on)
{
    m_compiler.setFlagShowFunctionList(on);
}

void ZelPLCCompiler::setFlagWriteByteCode(bool on)
{
    m_compiler.setFlagWriteByteCode(on);
}

void ZelPLCCompiler::setOutFile(const QString &baseName)
{
    // The local 8-bit text is a temporary that ends with this statement, so its pointer is good
    // for the length of the call.
    m_compiler.setOutFile(baseName.toLocal8Bit().constData());
}

QStringList ZelPLCCompiler::messages() const
{
    return CompilatorMessages;
}

void ZelPLCCompiler::ErrorSummaryJump()
{
    m_compiler.ErrorSummaryJump();
}

int ZelPLCCompiler::functionCounter() const
{
    return _PLCFunctionCounter;
}

void ZelPLCCompiler::resetFunctionCounter()
{
    // Clears the same counter that functionCounter reads, not a state of m_compiler.
    _PLCFunctionCounter = 0;
}

CPLCCompilerBase *ZelPLCCompiler::make(ZelCNC *)
{
    return new ZelPLCCompiler;
}
