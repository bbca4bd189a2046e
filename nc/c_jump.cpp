/*
 * Sets jump mode 1 and returns the popped target, rounded, as the node's result.
 */
#include <core/numeric.h>
#include <nc/c_jump.h>
#include <nc/cprogram.h>

C_Jump::C_Jump(const char *name_, int priority_) : CCmdNode(name_, priority_) {}

int C_Jump::Exec(CProgram *program)
{
    const Var_t target = PopVar(program);
    program->nextCadrMode = 1;
    return iround(target.value);
}
