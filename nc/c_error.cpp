/*
 * Logs and counts without touching the stack; nodes after it still run.
 */
#include <nc/c_error.h>
#include <nc/cprogram.h>

#include <QDebug>

C_Error::C_Error(const char *name_, int priority_) : CCmdNode(name_, priority_) {}

int C_Error::Exec(CProgram *program)
{
    qWarning("Error");
    ++program->errorCount;
    return 0;
}
