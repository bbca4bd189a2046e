/*
 * Logs and counts without touching the stack; nodes after it still run.
 */
#include <nc/c_warning.h>
#include <nc/cprogram.h>

#include <QDebug>

C_Warning::C_Warning(const char *name_, int priority_) : CCmdNode(name_, priority_) {}

int C_Warning::Exec(CProgram *program)
{
    qWarning("Warning");
    ++program->warningCount;
    return 0;
}
