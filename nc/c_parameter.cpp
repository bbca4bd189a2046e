/*
 * Replaces the popped number, rounded, with that variable's value; the index pushed alongside
 * tells C_Set where to store.
 */
#include <core/numeric.h>
#include <nc/c_parameter.h>
#include <nc/cprogram.h>

C_Parameter::C_Parameter(const char *name_, int priority_) : CCmdNode(name_, priority_) {}

int C_Parameter::Exec(CProgram *program)
{
    const Var_t n = PopVar(program);
    const int number = iround(n.value);
    program->pushWork(program->getFVariable(number), number);
    return 0;
}
