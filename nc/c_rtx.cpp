/*
 * Sets mode 6 for the parser; it pops no operand and returns 0.
 */
#include <nc/c_rtx.h>
#include <nc/cprogram.h>

C_Rtx::C_Rtx(const char *name_, int priority_) : CCmdNode(name_, priority_) {}

int C_Rtx::Exec(CProgram *program)
{
    program->nextCadrMode = 6;
    return 0;
}
