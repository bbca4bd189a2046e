/*
 * Pops target, then condition; when the condition fails, nextCadrMode stays untouched and the
 * result is 0.
 */
#include <core/numeric.h>
#include <nc/c_if.h>
#include <nc/cprogram.h>

C_If::C_If(const char *name_, int priority_) : CCmdNode(name_, priority_) {}

int C_If::Exec(CProgram *program)
{
    Pop2Vars(program);
    if (left.value > 0.5) {
        program->nextCadrMode = 1;
        return iround(right.value);
    }
    return 0;
}
