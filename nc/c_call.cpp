/*
 * Sets call mode 2 and returns the popped target, rounded, as the node's result.
 */
#include <core/numeric.h>
#include <nc/c_call.h>
#include <nc/cprogram.h>

C_Call::C_Call(const char *name_, int priority_) : CCmdNode(name_, priority_) {}

int C_Call::Exec(CProgram *program)
{
    const Var_t target = PopVar(program);
    program->nextCadrMode = 2;
    return iround(target.value);
}
