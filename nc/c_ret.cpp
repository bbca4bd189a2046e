/*
 * Sets return mode 3; it pops no operand and its result is 0.
 */
#include <nc/c_ret.h>
#include <nc/cprogram.h>

C_Ret::C_Ret(const char *name_, int priority_) : CCmdNode(name_, priority_) {}

int C_Ret::Exec(CProgram *program)
{
    program->nextCadrMode = 3;
    return 0;
}
