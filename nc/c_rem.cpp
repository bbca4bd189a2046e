/*
 * Subtracts the whole multiples of the right operand from the left: 7 REM 2 is 7 - 3 * 2 = 1.
 */
#include <nc/c_rem.h>
#include <nc/cprogram.h>

C_Rem::C_Rem(const char *name_, int priority_) : CCmdNode(name_, priority_) {}

int C_Rem::Exec(CProgram *program)
{
    Pop2Vars(program);
    program->pushWork(left.value - program->integerQuotient(left.value, right.value) * right.value,
                      -1);
    return 0;
}
