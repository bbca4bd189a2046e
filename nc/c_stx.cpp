/*
 * Sets mode 5 for the parser; it pops no operand and returns 0.
 */
#include <nc/c_stx.h>
#include <nc/cprogram.h>

C_Stx::C_Stx(const char *name_, int priority_) : CCmdNode(name_, priority_) {}

int C_Stx::Exec(CProgram *program)
{
    program->nextCadrMode = 5;
    return 0;
}
