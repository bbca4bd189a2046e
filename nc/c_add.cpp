/*
 * Adds two operands that Pop2Vars takes into left and right, then pushes the sum.
 */
#include <nc/c_add.h>
#include <nc/cprogram.h>

C_Add::C_Add(const char *name_, int priority_) : CCmdNode(name_, priority_) {}

int C_Add::Exec(CProgram *program)
{
    Pop2Vars(program);
    program->pushWork(left.value + right.value, -1);
    return 0;
}
